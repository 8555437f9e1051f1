#include "plot/picture/PlotPic.h"

#include "shell/MPApplication.h"
#include "core/DefaultColors.h"
#include "core/FillPatterns.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QBuffer>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QTransform>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define MP_PIC_AVX2 1
#endif

namespace
{

// A QByteArray holds a little under 2 GB; a recording stops before that.
const qint64 MaxPicBytes = qint64(std::numeric_limits<int>::max()) - 4096;
const int GrowStep = 8192;
// A picture read of at least this many bytes is written past the caches.
const qint64 StreamingBytes = qint64(4) << 20;

void storeShort(char *at, short v)
{
    qToLittleEndian<qint16>(v, at);
}

void storeInt(char *at, qint32 v)
{
    qToLittleEndian<qint32>(v, at);
}

short loadShort(const char *at)
{
    return qFromLittleEndian<qint16>(at);
}

qint32 loadInt(const char *at)
{
    return qFromLittleEndian<qint32>(at);
}

double loadDouble(const char *at)
{
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Points stored as two doubles each, low byte first.
void readPoints(const char *bytes, QPointF *points, qint64 count)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    static_assert(sizeof(QPointF) == 16, "a point is two doubles");
    if (count > 0)
        std::memcpy(static_cast<void *>(points), bytes, size_t(16 * count));
#else
    for (qint64 i = 0; i < count; ++i, bytes += 16)
        points[i] = QPointF(loadDouble(bytes), loadDouble(bytes + 8));
#endif
}

[[noreturn]] void throwSizeMismatch()
{
    throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
}

} // namespace

PlotPic::PlotPic() : byteLimit(MaxPicBytes)
{
    if (const auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        palette = app->getDefaultColors();
    if (palette.size() < DefaultColorCount)
        SetDefaultColorValues(palette);
    normalPen = QPen(QBrush(Qt::black), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

PlotPic::~PlotPic() = default;

// ---------------------------------------------------------------- lifecycle

void PlotPic::initPlotPic(const QRectF &frame)
{
    ++modifications;
    // A picture recorded again writes into the room it already has, so a
    // rebuild of a large plot neither copies nor touches new memory. Room
    // shared with a copy is left to the copy; a recording into new room
    // takes as much as the last one took at once, rather than doubling its
    // way there and copying its bytes each time.
    if (picBytes.isDetached() && picBytes.capacity() > 0) {
        picBytes.reserve(std::max(picBytes.capacity(), lastLength));
        picBytes.resize(0);
    } else {
        picBytes.clear();
        if (lastLength > 0) {
            try {
                picBytes.reserve(lastLength);
            } catch (const std::bad_alloc &) {
                // The recording grows as it goes instead.
            }
        }
    }
    recordingFailed = false;
    writePos = 0;
    resetPoly();
    growPlotPic(GrowStep);
    recordShort(Header, 2);
    recordRect(Frame, frame);
}

bool PlotPic::closePlotPic()
{
    ++modifications;
    if (writePos > 0) {
        lastLength = int(std::min<qint64>(byteLimit + 1, qint64(writePos) + GrowStep));
        picBytes.truncate(writePos);
        // Room kept for the next recording, unless most of it would lie idle.
        if (picBytes.capacity() > 4 * qint64(writePos) + GrowStep)
            picBytes.squeeze();
        writePos = 0;
        resetPoly();
    }
    return !recordingFailed;
}

void PlotPic::setByteLimit(qint64 limit)
{
    byteLimit = std::max<qint64>(PlotPic::HeaderBytes, std::min(MaxPicBytes, limit));
}

void PlotPic::clearPlotPic()
{
    ++modifications;
    picBytes.clear();
    writePos = 0;
    recordingFailed = false;
    resetPoly();
}

void PlotPic::growPlotPic(int n)
{
    // Spare room only: it never takes the recording past its limit.
    const qint64 spare = std::min<qint64>(n, byteLimit - std::max(0, writePos));
    if (spare > 0)
        makeRoom(spare);
}

void PlotPic::setPicBytes(const QByteArray &bytes)
{
    ++modifications;
    picBytes = bytes;
    lastLength = int(std::min<qint64>(byteLimit + 1, qint64(bytes.size()) + GrowStep));
    writePos = 0;
    recordingFailed = false;
    resetPoly();
}

int PlotPic::recordedLength() const
{
    return writePos > 0 ? std::min(writePos, int(picBytes.size())) : int(picBytes.size());
}

bool PlotPic::makeRoom(qint64 length)
{
    if (writePos < 0 || recordingFailed)
        return false;
    const qint64 needed = qint64(writePos) + length;
    if (needed > byteLimit || !growTo(needed)) {
        recordingFailed = true;
        updateOpenEnd();
        return false;
    }
    return true;
}

// The byte array grows by doubling, so a long recording copies its bytes a
// logarithmic number of times; only the bytes before writePos count.
bool PlotPic::growTo(qint64 needed)
{
    if (needed >= picBytes.size()) {
        const qint64 doubled = std::min(byteLimit + 1, qint64(picBytes.size()) * 2);
        qint64 size = std::max(std::min(byteLimit + 1, needed + GrowStep), doubled);
        // Room the recording already holds is filled before more is asked
        // for: doubling past it would move the bytes once more after all.
        if (needed <= picBytes.capacity())
            size = std::min<qint64>(size, picBytes.capacity());
        try {
            picBytes.resize(int(size));
        } catch (const std::bad_alloc &) {
            return false;
        }
        updateOpenEnd();
    }
    return true;
}

char *PlotPic::roomSlowly(qint64 length)
{
    // Another command takes the place of staged polygon points.
    if (polyStaged)
        unstagePoly();
    if (writePos < 0 || qint64(writePos) + length >= picBytes.size()) {
        if (!makeRoom(length))
            return nullptr;
    } else if (recordingFailed) {
        return nullptr;
    }
    char *at = picBytes.data() + writePos;
    writePos += qint32(length);
    return at;
}

// ---------------------------------------------------------------- recording

void PlotPic::recordOpcode(unsigned char opcode)
{
    if (char *at = room(1))
        *at = char(opcode);
}

void PlotPic::recordShort(unsigned char opcode, short value)
{
    if (char *at = room(3)) {
        *at = char(opcode);
        storeShort(at + 1, value);
    }
}

void PlotPic::recordRect(unsigned char opcode, const QRectF &r)
{
    if (char *at = room(33)) {
        *at = char(opcode);
        WriteQRectF(at + 1, r);
    }
}

void PlotPic::recordShorts(unsigned char opcode, short a, short b)
{
    if (char *at = room(5)) {
        *at = char(opcode);
        storeShort(at + 1, a);
        storeShort(at + 3, b);
    }
}

void PlotPic::recordRectShorts(unsigned char opcode, const QRectF &r, int count, short a, short b)
{
    if (char *at = room(33 + 2 * count)) {
        *at = char(opcode);
        at = WriteQRectF(at + 1, r);
        storeShort(at, a);
        if (count > 1)
            storeShort(at + 2, b);
    }
}

void PlotPic::recordPoly(unsigned char opcode, bool withPattern, short pattern)
{
    const qint64 n = polyCount;
    if (polyStaged) {
        // The points are in place already; the staged room holds the
        // pattern too. They stay the polygon's points, now recorded.
        ++modifications;
        polyStaged = false;
        if (!recordingFailed) {
            char *at = picBytes.data() + writePos;
            *at = char(opcode);
            storeInt(at + 1, qint32(n));
            at += 5 + 16 * n;
            if (withPattern)
                storeShort(at, pattern);
            writePos = qint32(polyStage + 16 * n + (withPattern ? 2 : 0));
            polyRoom = 0;
        } else {
            unstagePoly();
        }
        updateOpenEnd();
        return;
    }
    const qint64 length = 5 + 16 * n + (withPattern ? 2 : 0);
    if (polyStage >= 0) {
        // The points of the command recorded last, again.
        if (char *at = room(length)) {
            *at = char(opcode);
            storeInt(at + 1, qint32(n));
            std::memcpy(at + 5, picBytes.constData() + polyStage, size_t(16 * n));
            if (withPattern)
                storeShort(at + 5 + 16 * n, pattern);
        }
        return;
    }
    polyPoints.resize(polyCount);
    polyRoom = polyCount;
    if (char *at = room(length)) {
        *at = char(opcode);
        at = WritePoly(at + 1, polyPoints);
        if (withPattern)
            storeShort(at, pattern);
    }
}


void PlotPic::PicPenSize(short size)
{
    recordShorts(PenSize, size, size);
}

void PlotPic::PicPenMode(short mode) { recordShort(PenMode, mode); }
void PlotPic::PicPenPat(short pattern) { recordShort(PenPat, pattern); }
void PlotPic::PicPenNormal() { recordOpcode(PenNormal); }
void PlotPic::PicForeColor(short color) { recordShort(ForeColor, color); }
void PlotPic::PicBackColor(short color) { recordShort(BackColor, color); }
void PlotPic::PicFrameRect(const QRectF &r) { recordRect(FrameRect, r); }
void PlotPic::PicPaintRect(const QRectF &r) { recordRect(PaintRect, r); }
void PlotPic::PicEraseRect(const QRectF &r) { recordRect(EraseRect, r); }
void PlotPic::PicFillRect(const QRectF &r, short pattern) { recordRectShorts(FillRect, r, 1, pattern, 0); }

void PlotPic::PicPolyCmd(short opcode)
{
    // Only the three polygon commands without operands of their own.
    if (opcode == FramePoly || opcode == PaintPoly || opcode == ErasePoly)
        recordPoly((unsigned char)opcode, false, 0);
}

void PlotPic::PicFillPoly(short pattern) { recordPoly(FillPoly, true, pattern); }
void PlotPic::PicBeginGroup() { recordOpcode(BeginGroup); }
void PlotPic::PicEndGroup() { recordOpcode(EndGroup); }
void PlotPic::PicLinePat(short style) { recordShort(LinePat, style); }
void PlotPic::PicGetPen() { recordOpcode(GetPen); }
void PlotPic::PicSetPen() { recordOpcode(SetPen); }

void PlotPic::PicPenSet(short size, short thickness)
{
    recordShorts(PenSet, size, thickness);
}

void PlotPic::PicALinePat(short style) { recordShort(ALinePat, style); }
void PlotPic::Picf_rect(const QRectF &r, short variable) { recordRectShorts(f_rect, r, 1, variable, 0); }
void PlotPic::PicAColor(short color) { recordShort(AColor, color); }
void PlotPic::PicBColor() { recordOpcode(BColor); }
void PlotPic::PicBColor2() { recordOpcode(BColor2); }
void PlotPic::PicSavePatOffset() { recordOpcode(SavePatOffset); }
void PlotPic::PicRestorePatOffset() { recordOpcode(RestorePatOffset); }
void PlotPic::PicFrameOval(const QRectF &r) { recordRect(FrameOval, r); }
void PlotPic::PicPaintOval(const QRectF &r) { recordRect(PaintOval, r); }
void PlotPic::PicEraseOval(const QRectF &r) { recordRect(EraseOval, r); }
void PlotPic::PicFillOval(const QRectF &r, short pattern) { recordRectShorts(FillOval, r, 1, pattern, 0); }
void PlotPic::PicLineClip(const QRectF &r) { recordRect(LineClip, r); }
void PlotPic::Pice_rect(const QRectF &r, short color) { recordRectShorts(e_rect, r, 1, color, 0); }
void PlotPic::PicFrameArc(const QRectF &r, short start, short arc) { recordRectShorts(FrameArc, r, 2, start, arc); }
void PlotPic::PicPaintArc(const QRectF &r, short start, short arc) { recordRectShorts(PaintArc, r, 2, start, arc); }
void PlotPic::PicEraseArc(const QRectF &r, short start, short arc) { recordRectShorts(EraseArc, r, 2, start, arc); }
void PlotPic::PicSaveClip() { recordOpcode(SaveClip); }
void PlotPic::PicRestoreClip() { recordOpcode(RestoreClip); }
void PlotPic::PicClipRect(const QRectF &r) { recordRect(ClipRect, r); }
void PlotPic::PicSetSolidLineEndCap(short cap) { recordShort(SetSolidLineEndCap, cap); }

void PlotPic::PicInitPoly(double x, double y)
{
    startPoly();
    PicAddPolyPt(x, y);
}

void PlotPic::startPoly()
{
    polyCount = 0;
    polyStage = qint64(writePos) + 5;
    // Only inside a recording: a closed picture's bytes stay as they are.
    polyStaged = writePos > 0 && !recordingFailed && growStage(0);
    if (!polyStaged) {
        polyStage = -1;
        polyRoom = polyPoints.size();
    }
    updateOpenEnd();
}

// Room for `count` staged points and the largest polygon command's own
// bytes around them, within the limit; the points that fit are polyRoom.
bool PlotPic::growStage(qint64 count)
{
    const qint64 needed = polyStage + 16 * count + 2;
    if (needed > byteLimit || !growTo(needed))
        return false;
    // room() leaves the byte at its end unwritten: so does a staged command.
    polyRoom = int(std::min<qint64>(MaxPolyPoints, std::max<qint64>(0, (picBytes.size() - polyStage - 3) / 16)));
    return polyRoom >= count;
}

void PlotPic::unstagePoly()
{
    if (polyStage >= 0) {
        if (polyPoints.size() < polyCount)
            polyPoints.resize(polyCount);
        readPoints(picBytes.constData() + polyStage, polyPoints.data(), polyCount);
    }
    resetPoly(polyCount);
}

void PlotPic::resetPoly(int count)
{
    polyCount = count;
    polyStage = -1;
    polyStaged = false;
    polyRoom = polyPoints.size();
    updateOpenEnd();
}

void PlotPic::addPolyPoint(double x, double y)
{
    if (polyCount >= MaxPolyPoints)
        return;
    if (polyStaged && growStage(qint64(polyCount) + 1)) {
        PicAddPolyPt(x, y);
        return;
    }
    // Past the limit, or after the points were recorded: gathered apart.
    if (polyStage >= 0)
        unstagePoly();
    if (polyCount >= polyPoints.size())
        polyPoints.resize(std::min(int(MaxPolyPoints), std::max(128, 2 * polyCount)));
    polyPoints[polyCount++] = QPointF(x, y);
    polyRoom = polyPoints.size();
}

void PlotPic::PicClearPoly()
{
    startPoly();
}

const QVector<QPointF> &PlotPic::getPolyPoints() const
{
    if (polyStage >= 0) {
        polyPoints.resize(polyCount);
        readPoints(picBytes.constData() + polyStage, polyPoints.data(), polyCount);
    } else {
        polyPoints.resize(polyCount);
        polyRoom = polyCount;
    }
    return polyPoints;
}

// ---------------------------------------------------------------- operand codecs

const char *PlotPic::ReadQRectF(const char *bytes, QRectF &r)
{
    const double top = loadDouble(bytes);
    const double left = loadDouble(bytes + 8);
    const double bottom = loadDouble(bytes + 16);
    const double right = loadDouble(bytes + 24);
    r = QRectF(left, top, right - left, bottom - top);
    return bytes + 32;
}

char *PlotPic::WriteQRectF(char *bytes, const QRectF &r)
{
    storeDouble(bytes, r.y());
    storeDouble(bytes + 8, r.x());
    storeDouble(bytes + 16, r.y() + r.height());
    storeDouble(bytes + 24, r.x() + r.width());
    return bytes + 32;
}

const char *PlotPic::ReadXY(const char *bytes, double *x, double *y)
{
    *x = loadDouble(bytes);
    *y = loadDouble(bytes + 8);
    return bytes + 16;
}

char *PlotPic::WriteXY(char *bytes, const double *x, const double *y)
{
    storeDouble(bytes, *x);
    storeDouble(bytes + 8, *y);
    return bytes + 16;
}

const char *PlotPic::ReadShortXY(const char *bytes, short *x, short *y)
{
    *x = loadShort(bytes);
    *y = loadShort(bytes + 2);
    return bytes + 4;
}

char *PlotPic::WriteShortXY(char *bytes, const short *x, const short *y)
{
    storeShort(bytes, *x);
    storeShort(bytes + 2, *y);
    return bytes + 4;
}

const char *PlotPic::ReadShortPt(const char *bytes, QPointF &p)
{
    short x = 0;
    short y = 0;
    const char *next = ReadShortXY(bytes, &x, &y);
    p = QPointF(x, y);
    return next;
}

const char *PlotPic::ReadPoly(const char *bytes, QVector<QPointF> &points)
{
    const qint32 n = loadInt(bytes);
    bytes += 4;
    points.resize(n > 0 ? n : 0);
    if (n <= 0)
        return bytes;
    for (QPointF &p : points) {
        p = QPointF(loadDouble(bytes), loadDouble(bytes + 8));
        bytes += 16;
    }
    return bytes;
}

char *PlotPic::WritePoly(char *bytes, const QVector<QPointF> &points)
{
    storeInt(bytes, points.size());
    bytes += 4;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // The points' own doubles are already in the stored order.
    static_assert(sizeof(QPointF) == 16, "a point is two doubles");
    std::memcpy(bytes, points.constData(), 16 * size_t(points.size()));
    return bytes + 16 * qint64(points.size());
#else
    for (const QPointF &p : points) {
        storeDouble(bytes, p.x());
        storeDouble(bytes + 8, p.y());
        bytes += 16;
    }
    return bytes;
#endif
}

int PlotPic::operandBytes(unsigned char opcode)
{
    switch (opcode) {
    case Header: case PenMode: case PenPat: case ForeColor: case BackColor: case LinePat: case ALinePat:
    case AColor: case SetSolidLineEndCap:
        return 2;
    case PenSize: case PenSet: case DataBlock:
        return 4;
    case Frame: case FrameRect: case PaintRect: case EraseRect: case FrameOval: case PaintOval: case EraseOval:
    case LineClip: case ClipRect:
        return 32;
    case FillRect: case f_rect: case FillOval: case e_rect:
        return 34;
    case FrameArc: case PaintArc: case EraseArc:
        return 36;
    case MoveTo: case LineTo: case M_off: case L_off: case ClipL_off: case CClipL_off:
        return 16;
    case FramePoly: case PaintPoly: case ErasePoly: case FillPoly:
        return -1;
    default:
        return 0; // no operands, also for bytes that are no command
    }
}

namespace
{

// The operand bytes of every opcode, looked up rather than switched on in the
// loops over a whole picture.
using OperandTable = std::array<signed char, 256>;

const OperandTable &operandTable()
{
    static const OperandTable table = [] {
        OperandTable t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = (signed char)PlotPic::operandBytes((unsigned char)i);
        return t;
    }();
    return table;
}

inline qint64 commandBytes(const OperandTable &table, const char *bytes, qint64 length, qint64 pos)
{
    if (pos < 0 || pos >= length)
        return -1;
    const unsigned char opcode = (unsigned char)bytes[pos];
    const int fixed = table[opcode];
    qint64 total = 1 + fixed;
    if (fixed < 0) {
        if (length - pos < 5)
            return -1;
        const qint32 n = loadInt(bytes + pos + 1);
        if (n < 0)
            return -1;
        total = 5 + 16 * qint64(n) + (opcode == PlotPic::FillPoly ? 2 : 0);
    }
    return total <= length - pos ? total : -1;
}

} // namespace

qint64 PlotPic::commandLength(const char *bytes, qint64 length, qint64 pos)
{
    return commandBytes(operandTable(), bytes, length, pos);
}

// ---------------------------------------------------------------- patterns

const QBitmap &PlotPic::patternBitmap(bool horizontal)
{
    QBitmap &bitmap = horizontal ? hPatBitmap : vPatBitmap;
    if (bitmap.isNull() && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        bitmap = QBitmap(horizontal ? QStringLiteral(":/patterns/resources/patterns/HPat32.png")
                                    : QStringLiteral(":/patterns/resources/patterns/VPat32.png"));
    return bitmap;
}

QBrush PlotPic::getFillPattern(int pattern, double resolution, const QRectF &r)
{
    if (pattern >= 0)
        return getVarFillPattern(pattern, currentForeColor, currentBackColor, resolution, r);
    QBrush brush;
    switch (pattern) {
    case -1: brush = QBrush(currentBackColor); break;
    case -3: brush = QBrush(currentForeColor, Qt::Dense4Pattern); break;
    case -4: brush = QBrush(currentForeColor, Qt::Dense6Pattern); break;
    case -5: brush = QBrush(currentForeColor, Qt::Dense3Pattern); break;
    case -6:
    case -7: {
        const QBitmap &bitmap = patternBitmap(pattern == -6);
        brush = bitmap.isNull() ? QBrush(currentForeColor) : QBrush(currentForeColor, bitmap);
        break;
    }
    default: brush = QBrush(currentForeColor); break;
    }
    const double scale = resolution / 72.0;
    if (scale > 1 && std::isfinite(scale))
        brush.setTransform(QTransform::fromScale(scale, scale));
    return brush;
}

// ---------------------------------------------------------------- stream record

namespace
{

// Operands travel in the stream's byte order; doubles always take eight
// bytes whatever precision the stream is set to.
template <bool Big> struct StreamOrder {
    static void put16(char *at, qint16 v)
    {
        if (Big)
            qToBigEndian<qint16>(v, at);
        else
            qToLittleEndian<qint16>(v, at);
    }
    static void put32(char *at, qint32 v)
    {
        if (Big)
            qToBigEndian<qint32>(v, at);
        else
            qToLittleEndian<qint32>(v, at);
    }
    static void putDouble(char *at, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        if (Big)
            qToBigEndian<quint64>(bits, at);
        else
            qToLittleEndian<quint64>(bits, at);
    }
    static qint16 get16(const char *at) { return Big ? qFromBigEndian<qint16>(at) : qFromLittleEndian<qint16>(at); }
    static qint32 get32(const char *at) { return Big ? qFromBigEndian<qint32>(at) : qFromLittleEndian<qint32>(at); }
    static double getDouble(const char *at)
    {
        const quint64 bits = Big ? qFromBigEndian<quint64>(at) : qFromLittleEndian<quint64>(at);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
};

// Collects encoded bytes and hands them to the stream a block at a time, so a
// large picture needs neither one call per operand nor a second full copy.
class BlockWriter
{
public:
    // Into a plain memory buffer the commands are encoded in place, as many
    // bytes as expected made room for at once; any other device gets them
    // through a block.
    BlockWriter(QDataStream &s, qint64 expected) : stream(s)
    {
        auto *buffer = qobject_cast<QBuffer *>(s.device());
        if (buffer && expected > 0 && expected <= MaxDirectBytes && buffer->isWritable() &&
            !(buffer->openMode() & QIODevice::Append) && !buffer->isTransactionStarted() &&
            s.status() == QDataStream::Ok) {
            direct = buffer;
            start = buffer->pos();
            keptSize = buffer->buffer().size();
            grow(expected);
        } else {
            // Room for what is to be written, no more than one block: a small
            // picture (or an empty one) should not cost a large allocation on
            // every save and copy.
            resizeBlock(std::min<qint64>(std::max<qint64>(expected, MinBlockBytes), BlockBytes));
        }
    }
    // Room for n bytes, n no more than one command's fixed part or one point.
    char *take(int n)
    {
        if (used + n > capacity)
            flush();
        if (used + n > capacity) {
            if (direct)
                grow(used + std::max<qint64>(n, BlockBytes));
            else
                resizeBlock(std::max<qint64>(n, std::min<qint64>(2 * capacity, BlockBytes)));
        }
        char *at = base + used;
        used += n;
        return at;
    }
    void flush()
    {
        if (direct) {
            if (capacity - used < BlockBytes)
                grow(used + BlockBytes);
            return;
        }
        const bool full = capacity - used < MinBlockBytes;
        writeBlock();
        // More is coming than the block was sized for: let it grow as it fills.
        if (full && capacity < BlockBytes)
            resizeBlock(std::min<qint64>(2 * capacity, BlockBytes));
    }
    // Ends the writing: the buffer's end and position follow what was put.
    void finish()
    {
        if (!direct) {
            writeBlock();
            return;
        }
        QByteArray &bytes = direct->buffer();
        const qint64 end = start + used;
        if (bytes.size() > end && end >= keptSize)
            bytes.resize(int(end));
        if (!direct->seek(end))
            stream.setStatus(QDataStream::WriteFailed);
        direct = nullptr;
    }
    // Where the next bytes go and how many fit before the block is full.
    char *next() { return base + used; }
    int room() const { return int(std::min<qint64>(capacity - used, BlockBytes)); }
    void commit(int n) { used += n; }

private:
    void grow(qint64 bytesFromStart)
    {
        QByteArray &bytes = direct->buffer();
        if (start + bytesFromStart > bytes.size())
            bytes.resize(int(start + bytesFromStart));
        base = bytes.data() + start;
        capacity = bytes.size() - start;
    }

    void writeBlock()
    {
        if (used > 0)
            stream.writeRawData(block.get(), int(used));
        used = 0;
    }
    // Only called with the block empty (written out), so nothing is copied.
    void resizeBlock(qint64 bytes)
    {
        block.reset(new char[size_t(bytes)]);
        base = block.get();
        capacity = bytes;
    }

    static const int BlockBytes = 1 << 18;
    // At least the largest fixed command, so one always fits.
    static const int MinBlockBytes = 64;
    static constexpr qint64 MaxDirectBytes = std::numeric_limits<int>::max() / 2;
    QDataStream &stream;
    std::unique_ptr<char[]> block;
    QBuffer *direct = nullptr;
    qint64 start = 0;
    qint64 keptSize = 0;
    char *base = nullptr;
    qint64 capacity = 0;
    qint64 used = 0;
};

// Commands of two doubles, the most common kind (lines, moves, points), come
// in long runs of one opcode: a run is converted in one tight loop. Returns
// the bytes converted from `from`, whole commands of that opcode only.
template <class From, class To>
qint64 convertDoubleRun(const char *from, qint64 available, char *to, qint64 room)
{
    constexpr int Bytes = 17;
    const char opcode = *from;
    const qint64 limit = std::min(available, room) / Bytes * Bytes;
    qint64 done = 0;
    while (done < limit && from[done] == opcode) {
        to[done] = opcode;
        To::putDouble(to + done + 1, From::getDouble(from + done + 1));
        To::putDouble(to + done + 9, From::getDouble(from + done + 9));
        done += Bytes;
    }
    return done;
}

#if defined(MP_PIC_AVX2)
// Long runs of two-double commands are turned around 32 output bytes at a
// time. A block's bytes come from the 32 bytes that start 7 before it and
// the 32 that start 7 after it (no byte of a double moves further), each
// put in place by one byte shuffle within its 16-byte lanes. The shuffles
// depend only on where the block starts in its command (its offset mod 17);
// the 17 blocks of 544 bytes hold exactly 32 commands, so a group of 17
// blocks repeats.
struct RunBlock {
    alignas(32) unsigned char before[32];
    alignas(32) unsigned char after[32];
    quint32 starts = 0; // bit i: byte i of the block begins a command
};

// Entry j is for the blocks starting at offset (-2j) mod 17 of a command;
// each next block starts 32 = 2 * 17 - 2 bytes on, two earlier in its
// command, so a group takes 17 entries in a row. The table repeats once
// so that every group's entries lie in one piece.
struct RunShuffles {
    RunBlock blocks[34];
};

RunShuffles makeRunShuffles(bool swap)
{
    RunShuffles table;
    for (int j = 0; j < 34; ++j) {
        const int phase = (17 - (2 * j) % 17) % 17;
        RunBlock &block = table.blocks[j];
        for (int i = 0; i < 32; ++i) {
            const int inCommand = (phase + i) % 17;
            if (inCommand == 0)
                block.starts |= 1u << i;
            int from = i;
            if (swap && inCommand != 0) {
                const int operandByte = (inCommand - 1) % 8;
                from = i - operandByte + (7 - operandByte);
            }
            // Relative to the two loads of this lane.
            const int lane = i / 16 * 16;
            const int before = from - (lane - 7);
            const int after = from - (lane + 7);
            const bool fromBefore = before >= 0 && before < 16;
            block.before[i] = fromBefore ? (unsigned char)before : 0x80;
            block.after[i] = fromBefore ? 0x80 : (unsigned char)after;
        }
    }
    return table;
}

const RunShuffles &runShuffles(bool swap)
{
    static const RunShuffles swapped = makeRunShuffles(true);
    static const RunShuffles kept = makeRunShuffles(false);
    return swap ? swapped : kept;
}

// Converts whole groups of the run of the opcode at from[0], from offset at
// (a 32-byte boundary of to, at least 7 bytes in) while every command start
// of a group holds the opcode and its loads stay within available; returns
// the offset it stopped at. Streaming stores keep a picture larger than the
// caches from pushing the stream's bytes out of them.
template <bool Streaming>
__attribute__((target("avx2"))) qint64 convertRunGroups(const RunShuffles &table, const char *from,
                                                       qint64 available, char *to, qint64 at)
{
    constexpr qint64 GroupBytes = 17 * 32;
    const __m256i opcode = _mm256_set1_epi8(*from);
    const RunBlock *blocks = table.blocks + (8 * (at % 17)) % 17;
    for (; at + GroupBytes + 7 <= available; at += GroupBytes) {
        const char *in = from + at;
        quint32 wrong = 0;
#pragma GCC unroll 17
        for (int k = 0; k < 17; ++k) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + 32 * k));
            const quint32 same = quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, opcode)));
            wrong |= (same & blocks[k].starts) ^ blocks[k].starts;
        }
        if (wrong != 0)
            break;
        char *out = to + at;
#pragma GCC unroll 17
        for (int k = 0; k < 17; ++k) {
            const __m256i before = _mm256_shuffle_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + 32 * k - 7)),
                _mm256_load_si256(reinterpret_cast<const __m256i *>(blocks[k].before)));
            const __m256i after = _mm256_shuffle_epi8(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + 32 * k + 7)),
                _mm256_load_si256(reinterpret_cast<const __m256i *>(blocks[k].after)));
            auto *block = reinterpret_cast<__m256i *>(out + 32 * k);
            if constexpr (Streaming)
                _mm256_stream_si256(block, _mm256_or_si256(before, after));
            else
                _mm256_store_si256(block, _mm256_or_si256(before, after));
        }
    }
    if constexpr (Streaming)
        _mm_sfence();
    return at;
}
#endif

// The start of a long run of two-double commands converted from source
// into target (apart) in blocks where the processor can; returns the bytes
// of whole commands converted, 0 where it left the run to the command loop.
template <bool Big> qint64 convertLongDoubleRun(const char *from, qint64 available, char *to, bool streaming)
{
#if defined(MP_PIC_AVX2)
    // Below a few groups the blocks are not worth their start.
    constexpr qint64 LeastBytes = 4 * 17 * 32;
    if (available < LeastBytes || !processorHasAvx2())
        return 0;
    using Order = StreamOrder<Big>;
    using Stored = StreamOrder<false>;
    // The commands before the first 32-byte boundary of the output at
    // least 7 bytes in (at most three) go one by one.
    const qint64 at = 7 + qint64((32 - (quintptr(to + 7) & 31)) & 31);
    const qint64 head = convertDoubleRun<Order, Stored>(from, available, to, (at + 16) / 17 * 17);
    if (head < at)
        return head;
    // The picture keeps its operands low byte first.
    const RunShuffles &table = runShuffles(Big);
    const qint64 end = streaming ? convertRunGroups<true>(table, from, available, to, at)
                                 : convertRunGroups<false>(table, from, available, to, at);
    // The command cut by the last group's end is converted again whole.
    return std::max(head, end / 17 * 17);
#else
    Q_UNUSED(from)
    Q_UNUSED(available)
    Q_UNUSED(to)
    Q_UNUSED(streaming)
    return 0;
#endif
}

// Writes the commands from the start of bytes up to the first one cut short;
// returns the bytes written, as many as they took in the picture.
template <bool Big>
qint64 encodeCommands(const OperandTable &table, const char *bytes, qint64 length, BlockWriter &out)
{
    using Order = StreamOrder<Big>;
    using Stored = StreamOrder<false>; // the picture's own order
    qint64 pos = 0;
    while (pos < length) {
        const unsigned char opcode = (unsigned char)bytes[pos];
        const char *at = bytes + pos + 1;
        const int fixed = table[opcode];
        if (fixed == 16) {
            if (out.room() < 17)
                out.flush();
            const qint64 n = convertDoubleRun<Stored, Order>(bytes + pos, length - pos, out.next(), out.room());
            if (n == 0)
                break;
            out.commit(int(n));
            pos += n;
            continue;
        }
        if (fixed < 0) {
            if (length - pos < 5)
                break;
            const qint32 n = loadInt(at);
            if (n < 0 || 5 + 16 * qint64(n) + (opcode == PlotPic::FillPoly ? 2 : 0) > length - pos)
                break;
            char *head = out.take(5);
            *head = char(opcode);
            Order::put32(head + 1, n);
            at += 4;
            for (qint32 i = 0; i < n; ++i, at += 16) {
                char *point = out.take(16);
                Order::putDouble(point, loadDouble(at));
                Order::putDouble(point + 8, loadDouble(at + 8));
            }
            const bool tail = opcode == PlotPic::FillPoly;
            if (tail)
                Order::put16(out.take(2), loadShort(at));
            pos += 5 + 16 * qint64(n) + (tail ? 2 : 0);
            continue;
        }
        if (1 + fixed > length - pos)
            break;
        pos += 1 + fixed;
        char *o = out.take(1 + fixed);
        *o++ = char(opcode);
        switch (fixed) {
        case 2: Order::put16(o, loadShort(at)); break;
        case 4:
            if (opcode == PlotPic::DataBlock) {
                Order::put32(o, 0);
            } else {
                Order::put16(o, loadShort(at));
                Order::put16(o + 2, loadShort(at + 2));
            }
            break;
        case 16:
            Order::putDouble(o, loadDouble(at));
            Order::putDouble(o + 8, loadDouble(at + 8));
            break;
        case 32:
        case 34:
        case 36: {
            QRectF r;
            at = PlotPic::ReadQRectF(at, r);
            Order::putDouble(o, r.x());
            Order::putDouble(o + 8, r.y());
            Order::putDouble(o + 16, r.width());
            Order::putDouble(o + 24, r.height());
            for (int k = 32; k < fixed; k += 2, at += 2)
                Order::put16(o + k, loadShort(at));
            break;
        }
        default: break;
        }
    }
    return pos;
}

// Turns the streamed commands around from source into target, which may be
// the same bytes; they take as many bytes in the stream as in the picture.
// Throws on a command that runs past count.
template <bool Big> void decodeCommands(const OperandTable &table, const char *source, char *bytes, qint64 count)
{
    using Order = StreamOrder<Big>;
    using Stored = StreamOrder<false>; // the picture's own order
    const bool apart = source != bytes;
    const bool streaming = count >= StreamingBytes;
    qint64 pos = 0;
    while (pos < count) {
        const unsigned char opcode = (unsigned char)source[pos];
        const int fixed = table[opcode];
        if (fixed == 16 && count - pos >= 17) {
            // Apart, a long run goes in blocks first; the rest command by
            // command, which works in place as well.
            qint64 n = apart ? convertLongDoubleRun<Big>(source + pos, count - pos, bytes + pos, streaming) : 0;
            if (n < count - pos && source[pos + n] == source[pos])
                n += convertDoubleRun<Order, Stored>(source + pos + n, count - pos - n, bytes + pos + n,
                                                     count - pos - n);
            pos += n;
            continue;
        }
        // The other commands are rare: copied whole, then turned in place.
        // A polygon's count is copied even when it is damaged, since the
        // checks below read it from the copy.
        if (apart) {
            qint64 length = 1 + std::max(fixed, 0);
            if (fixed < 0) {
                length = 5;
                const qint32 n = count - pos >= 5 ? Order::get32(source + pos + 1) : -1;
                const qint64 tail = opcode == PlotPic::FillPoly ? 2 : 0;
                if (n >= 0)
                    length = 5 + 16 * qint64(n) + tail;
            }
            std::memcpy(bytes + pos, source + pos, size_t(std::min(length, count - pos)));
        }
        pos += 1;
        char *at = bytes + pos;
        if (fixed < 0) {
            if (4 > count - pos)
                throwSizeMismatch();
            const qint32 n = Order::get32(at);
            const qint64 tail = opcode == PlotPic::FillPoly ? 2 : 0;
            if (n < 0 || 4 + 16 * qint64(n) + tail > count - pos)
                throwSizeMismatch();
            storeInt(at, n);
            at += 4;
            for (qint32 i = 0; i < n; ++i, at += 16) {
                Stored::putDouble(at, Order::getDouble(at));
                Stored::putDouble(at + 8, Order::getDouble(at + 8));
            }
            if (tail)
                storeShort(at, Order::get16(at));
            pos += 4 + 16 * qint64(n) + tail;
            continue;
        }
        if (fixed > count - pos)
            throwSizeMismatch();
        switch (fixed) {
        case 2: storeShort(at, Order::get16(at)); break;
        case 4:
            if (opcode == PlotPic::DataBlock) {
                storeInt(at, 0);
            } else {
                storeShort(at, Order::get16(at));
                storeShort(at + 2, Order::get16(at + 2));
            }
            break;
        case 16:
            Stored::putDouble(at, Order::getDouble(at));
            Stored::putDouble(at + 8, Order::getDouble(at + 8));
            break;
        case 32:
        case 34:
        case 36: {
            const QRectF r(Order::getDouble(at), Order::getDouble(at + 8), Order::getDouble(at + 16),
                           Order::getDouble(at + 24));
            char *next = PlotPic::WriteQRectF(at, r);
            for (int k = 32; k < fixed; k += 2, next += 2)
                storeShort(next, Order::get16(next));
            break;
        }
        default: break;
        }
        pos += fixed;
    }
}

} // namespace

void PlotPic::writeToStream(QDataStream &stream, int option) const
{
    writeCurrentVersion(stream, option);
}

void PlotPic::writeCurrentVersion(QDataStream &stream, int) const
{
    const OperandTable &table = operandTable();
    const char *bytes = picBytes.constData();
    const qint64 length = recordedLength();
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // Only whole commands are written, so the count always matches. A device
    // that can go back gets the count after the commands are written in one
    // pass; on any other the commands are counted first.
    QIODevice *device = stream.device();
    const bool patch = device && !device->isSequential() && !(device->openMode() & QIODevice::Append);
    const qint64 countAt = patch ? device->pos() : 0;
    qint64 whole = length;
    if (!patch) {
        whole = 0;
        for (qint64 n; (n = commandBytes(table, bytes, length, whole)) > 0;) {
            // The rest of a run of one fixed-size opcode.
            const char opcode = bytes[whole];
            whole += n;
            if (table[(unsigned char)opcode] >= 0)
                while (length - whole >= n && bytes[whole] == opcode)
                    whole += n;
        }
    }
    stream << qint32(whole);
    BlockWriter out(stream, whole);
    if (stream.byteOrder() == QDataStream::BigEndian)
        whole = encodeCommands<true>(table, bytes, whole, out);
    else
        whole = encodeCommands<false>(table, bytes, whole, out);
    out.finish();
    if (patch && stream.status() == QDataStream::Ok) {
        const qint64 end = device->pos();
        if (!device->seek(countAt)) {
            stream.setStatus(QDataStream::WriteFailed);
            return;
        }
        stream << qint32(whole);
        if (!device->seek(end))
            stream.setStatus(QDataStream::WriteFailed);
    }
}

void PlotPic::readFromStream(QDataStream &stream)
{
    const qint16 version = readRecordHeader(stream, StreamTag, 1, StreamVersion);
    clearPlotPic();
    readCurrentVersion(stream, (unsigned short)version);
}

void PlotPic::readCurrentVersion(QDataStream &stream, unsigned short)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0)
        throwSizeMismatch();
    QIODevice *device = stream.device();
    const bool knowsEnd = device && !device->isSequential();
    if (knowsEnd && qint64(count) > device->bytesAvailable())
        throwSizeMismatch();

    // A buffer in memory is converted straight from its bytes, without
    // copying them out first.
    auto *buffer = qobject_cast<QBuffer *>(device);
    if (buffer && !buffer->isTransactionStarted() && (buffer->openMode() & QIODevice::ReadOnly)) {
        const QByteArray &data = buffer->data();
        const qint64 at = buffer->pos();
        if (at >= 0 && at <= data.size() && qint64(count) <= data.size() - at) {
            QByteArray out(count, Qt::Uninitialized);
            // Past the commands first, as a read would leave the stream.
            if (!buffer->seek(at + count))
                throwSizeMismatch();
            if (stream.byteOrder() == QDataStream::BigEndian)
                decodeCommands<true>(operandTable(), data.constData() + at, out.data(), count);
            else
                decodeCommands<false>(operandTable(), data.constData() + at, out.data(), count);
            setPicBytes(out);
            return;
        }
    }

    // Read in one piece; a stream that cannot tell its end gets room as its
    // bytes arrive.
    QByteArray out;
    for (qint64 got = 0; got < count;) {
        const qint64 want = knowsEnd ? count : std::min<qint64>(count, std::max<qint64>(2 * got, 1 << 20));
        out.resize(int(want));
        const qint64 n = want - got;
        if (stream.readRawData(out.data() + got, int(n)) != n || stream.status() != QDataStream::Ok)
            throwSizeMismatch();
        got = want;
    }
    if (stream.byteOrder() == QDataStream::BigEndian)
        decodeCommands<true>(operandTable(), out.data(), out.data(), count);
    else
        decodeCommands<false>(operandTable(), out.data(), out.data(), count);
    setPicBytes(out);
}

// ---------------------------------------------------------------- older format

namespace
{

// Big-endian reader of the older format that never reads past its bytes.
class OldReader
{
public:
    explicit OldReader(const QByteArray &bytes) : data(bytes.constData()), size(bytes.size()) {}
    bool atEnd() const { return pos >= size; }
    bool has(qint64 n) const { return n >= 0 && size - pos >= n; }
    unsigned char byte() { return (unsigned char)data[pos++]; }
    short int16()
    {
        const short v = qFromBigEndian<qint16>(data + pos);
        pos += 2;
        return v;
    }
    qint32 int32()
    {
        const qint32 v = qFromBigEndian<qint32>(data + pos);
        pos += 4;
        return v;
    }
    QRectF rect()
    {
        const short top = int16();
        const short left = int16();
        const short bottom = int16();
        const short right = int16();
        return QRectF(left, top, right - left, bottom - top);
    }
    QPointF point()
    {
        const short v = int16();
        const short h = int16();
        return QPointF(h, v);
    }
    void skip(qint64 n) { pos += n; }

private:
    const char *data;
    qint64 size;
    qint64 pos = 0;
};

// The older operand bytes of a command after its opcode; -1 for the counted ones.
int oldOperandBytes(unsigned char opcode)
{
    switch (opcode) {
    case 1: case 6: case 7: case 9: case 10: case 24: case 28: case 30:
        return 2;
    case 2: case 11: case 12: case 13: case 35: case 36: case 37: case 39: case 46:
        return 8;
    case 3: case 4: case 5: case 21: case 22: case 23: case 48: case 27:
        return 4;
    case 14: case 29: case 38: case 40:
        return 10;
    case 41: case 42: case 43:
        return 12;
    case 15: case 16: case 17: case 18: case 47:
        return -1;
    default:
        return 0;
    }
}

// An older integer coordinate; false when the value is not finite.
bool toOldShort(double v, qint16 &out)
{
    if (!std::isfinite(v))
        return false;
    const double r = std::floor(v + 0.5);
    out = qint16(std::max(-32768.0, std::min(32767.0, r)));
    return true;
}

} // namespace

bool PlotPic::convertFromOldMPPict(const QByteArray &bytes)
{
    clearPlotPic();
    OldReader in(bytes);
    bool failed = false;
    bool truncated = false;
    while (!in.atEnd()) {
        const unsigned char opcode = in.byte();
        if (opcode > 48) {
            failed = true;
            continue;
        }
        const int fixed = oldOperandBytes(opcode);
        if (fixed > 0 && !in.has(fixed))
            break;
        switch (opcode) {
        case 0: break;
        case 1: in.int16(); break;
        case 2: initPlotPic(in.rect()); break;
        case 3: { const QPointF p = in.point(); PicMoveTo(p.x(), p.y()); break; }
        case 4: { const QPointF p = in.point(); PicLineTo(p.x(), p.y()); break; }
        case 5: {
            const short v = in.int16();
            const short h = in.int16();
            PicPenSize(short((int(h) + int(v) + 1) / 2));
            break;
        }
        case 6: case 9: case 10: case 24: case 28: case 30: recordShort(opcode, in.int16()); break;
        case 7: {
            const short v = in.int16();
            if (v == -7)
                recordShort(ALinePat, -2);
            else if (v == -6)
                recordShort(ALinePat, -1);
            else
                recordShort(PenPat, v >= 1 ? short(v - 1) : v);
            break;
        }
        case 8: case 19: case 20: case 25: case 26: case 31: case 32: case 33: case 34: case 44: case 45:
            recordOpcode(opcode);
            break;
        case 11: case 12: case 13: case 35: case 36: case 37: case 39: case 46: recordRect(opcode, in.rect()); break;
        case 14: case 29: case 38: case 40: {
            const QRectF r = in.rect();
            recordRectShorts(opcode, r, 1, in.int16(), 0);
            break;
        }
        case 15: case 16: case 17: case 18: {
            if (!in.has(6)) {
                truncated = true;
                break;
            }
            const short c = in.int16();
            const qint64 more = c > 1 ? c - 1 : 0;
            if (!in.has(4 * (more + 1) + (opcode == 18 ? 2 : 0))) {
                truncated = true;
                break;
            }
            const QPointF first = in.point();
            PicInitPoly(first.x(), first.y());
            for (qint64 i = 0; i < more; ++i) {
                const QPointF p = in.point();
                PicAddPolyPt(p.x(), p.y());
            }
            if (opcode == 18)
                PicFillPoly(in.int16());
            else
                PicPolyCmd(opcode);
            PicClearPoly();
            break;
        }
        case 21: { const QPointF p = in.point(); PicM_off(p.x(), p.y()); break; }
        case 22: { const QPointF p = in.point(); PicL_off(p.x(), p.y()); break; }
        case 23: { const QPointF p = in.point(); PicClipL_off(p.x(), p.y()); break; }
        case 48: { const QPointF p = in.point(); PicCClipL_off(p.x(), p.y()); break; }
        case 27: {
            const short size = in.int16();
            PicPenSet(size, in.int16());
            break;
        }
        case 41: case 42: case 43: {
            const QRectF r = in.rect();
            const short start = in.int16();
            recordRectShorts(opcode, r, 2, start, in.int16());
            break;
        }
        case 47: {
            if (!in.has(4)) {
                truncated = true;
                break;
            }
            const qint32 n = in.int32();
            if (n >= 1) {
                if (!in.has(n)) {
                    truncated = true;
                    break;
                }
                in.skip(n);
            }
            break;
        }
        default: break;
        }
        if (truncated)
            break;
    }
    // A command cut short by the end of the bytes fails the conversion too.
    failed = failed || truncated || !in.atEnd() || recordingFailed;
    // A failed conversion keeps what it recorded, closed, so no replay reads
    // the unwritten room behind it.
    if (writePos > 0)
        closePlotPic();
    else if (writePos == 0)
        picBytes.clear();
    ++modifications;
    return !failed;
}

QByteArray PlotPic::convertToOldMPPict() const
{
    QByteArray result;
    QDataStream out(&result, QIODevice::WriteOnly);
    const char *bytes = picBytes.constData();
    const qint64 length = recordedLength();
    qint64 pos = 0;
    for (qint64 n; (n = commandLength(bytes, length, pos)) > 0; pos += n) {
        const unsigned char opcode = (unsigned char)bytes[pos];
        const char *at = bytes + pos + 1;
        const int fixed = operandBytes(opcode);
        switch (opcode) {
        case Header: out << qint8(Header) << qint16(1); break;
        case Frame: case FrameRect: case PaintRect: case EraseRect: case FrameOval: case PaintOval: case EraseOval:
        case LineClip: case ClipRect: case FillRect: case f_rect: case FillOval: case e_rect: case FrameArc:
        case PaintArc: case EraseArc: {
            const double top = loadDouble(at);
            const double left = loadDouble(at + 8);
            const double bottom = loadDouble(at + 16);
            const double right = loadDouble(at + 24);
            qint16 edges[4];
            if (!toOldShort(top, edges[0]) || !toOldShort(left, edges[1]) || !toOldShort(bottom, edges[2]) ||
                !toOldShort(right, edges[3]))
                break; // a coordinate that is not a number has no older form
            out << qint8(opcode) << edges[0] << edges[1] << edges[2] << edges[3];
            for (int k = 32; k < fixed; k += 2)
                out << qint16(loadShort(at + k));
            break;
        }
        case MoveTo: case LineTo: case M_off: case L_off: case ClipL_off: case CClipL_off: {
            qint16 h = 0;
            qint16 v = 0;
            if (toOldShort(loadDouble(at), h) && toOldShort(loadDouble(at + 8), v))
                out << qint8(opcode) << v << h;
            break;
        }
        case PenSize: out << qint8(opcode) << qint16(loadShort(at + 2)) << qint16(loadShort(at)); break;
        case PenSet: out << qint8(opcode) << qint16(loadShort(at)) << qint16(loadShort(at + 2)); break;
        case PenMode: case ForeColor: case BackColor: case LinePat: case AColor:
            out << qint8(opcode) << qint16(loadShort(at));
            break;
        case PenPat: {
            const short p = loadShort(at);
            if (p < 0)
                out << qint8(PenPat) << qint16(p);
            else if (p == 20 || p == 21)
                out << qint8(PenPat) << qint16(p - 19);
            else if (p != 22 && p != 23)
                out << qint8(PenPat) << qint16(p == 32767 ? p : p + 1);
            break;
        }
        case ALinePat: {
            const short style = loadShort(at);
            if (style == -2)
                out << qint8(PenPat) << qint16(-7);
            else if (style == -1)
                out << qint8(PenPat) << qint16(-6);
            else
                out << qint8(ALinePat) << qint16(style);
            break;
        }
        case FramePoly: case PaintPoly: case ErasePoly: case FillPoly: {
            const qint32 count = loadInt(at);
            const qint32 kept = std::min<qint32>(std::max<qint32>(count, 0), 16000);
            QVector<qint16> coords(2 * kept);
            bool finite = true;
            for (qint32 i = 0; i < kept && finite; ++i) {
                const char *p = at + 4 + 16 * qint64(i);
                finite = toOldShort(loadDouble(p + 8), coords[2 * i]) && toOldShort(loadDouble(p), coords[2 * i + 1]);
            }
            if (!finite)
                break;
            out << qint8(opcode) << qint16(kept);
            for (qint16 c : coords)
                out << c;
            if (opcode == FillPoly)
                out << qint16(loadShort(at + 4 + 16 * qint64(count)));
            break;
        }
        case DataBlock: out << qint8(opcode) << qint32(0); break;
        case SetSolidLineEndCap: break;
        default: out << qint8(opcode); break;
        }
    }
    return result;
}
