#pragma once

#include "plot/picture/LinePatInfo.h"

#include <QBitmap>
#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <QtEndian>

#include <cstring>

class PlotSettings;
class QDataStream;
class QPainter;

// A built plot's drawing as a byte-coded command list, recorded once in the
// coordinates of a frame and replayed onto any painter and rectangle.
// Integers and doubles are stored low byte first on every host.
class PlotPic
{
public:
    enum : qint32 { StreamTag = qint32(0xF000002Du) };
    enum : qint16 { StreamVersion = 2 };
    enum { MaxPolyPoints = 1000100, HeaderBytes = 36 };

    enum Opcode : unsigned char {
        Nop = 0, Header, Frame, MoveTo, LineTo, PenSize, PenMode, PenPat, PenNormal, ForeColor, BackColor,
        FrameRect, PaintRect, EraseRect, FillRect, FramePoly, PaintPoly, ErasePoly, FillPoly, BeginGroup,
        EndGroup, M_off, L_off, ClipL_off, LinePat, GetPen, SetPen, PenSet, ALinePat, f_rect, AColor, BColor,
        BColor2, SavePatOffset, RestorePatOffset, FrameOval, PaintOval, EraseOval, FillOval, LineClip, e_rect,
        FrameArc, PaintArc, EraseArc, SaveClip, RestoreClip, ClipRect, DataBlock, CClipL_off,
        SetSolidLineEndCap, LastOpcode = SetSolidLineEndCap
    };

    PlotPic();
    ~PlotPic();
    PlotPic(const PlotPic &) = default;
    PlotPic &operator=(const PlotPic &) = default;

    // Lifecycle.
    void initPlotPic(const QRectF &frame);
    // Ends the recording; false when it failed, so that the build learns
    // that the picture holds only what was recorded before.
    bool closePlotPic();
    void clearPlotPic();
    void growPlotPic(int n);
    int getErrorState() const { return errorState; }
    // A recording that ran out of room or memory stopped there; the build
    // reports it. initPlotPic and clearPlotPic reset it.
    bool hasRecordingFailed() const { return recordingFailed; }
    // The most bytes a recording may take, below the byte array's own limit;
    // a caller with less memory to spare, or a test, sets a smaller one.
    void setByteLimit(qint64 limit);
    bool isEmpty() const { return picBytes.isEmpty(); }
    const QByteArray &bytes() const { return picBytes; }
    int getWritePos() const { return writePos; }
    // Takes command bytes as they are, as a closed picture.
    void setPicBytes(const QByteArray &bytes);
    // The bytes that hold commands: up to the write position while recording.
    int recordedLength() const;
    // Changes with every change of the recorded bytes: a key for what is
    // derived from them.
    quint64 modificationCount() const { return modifications; }

    // Recording; each appends one command. Nothing is written before a
    // recording is started or after it failed.
    // The commands of a line are written where they are called: a plot
    // records a million of them.
    void PicMoveTo(double x, double y) { recordPoint(MoveTo, x, y); }
    void PicLineTo(double x, double y) { recordPoint(LineTo, x, y); }
    void PicPenSize(short size);
    void PicPenMode(short mode);
    void PicPenPat(short pattern);
    void PicPenNormal();
    void PicForeColor(short color);
    void PicBackColor(short color);
    void PicFrameRect(const QRectF &r);
    void PicPaintRect(const QRectF &r);
    void PicEraseRect(const QRectF &r);
    void PicFillRect(const QRectF &r, short pattern);
    void PicPolyCmd(short opcode);
    void PicFillPoly(short pattern);
    void PicBeginGroup();
    void PicEndGroup();
    void PicM_off(double x, double y) { recordPoint(M_off, x, y); }
    void PicL_off(double x, double y) { recordPoint(L_off, x, y); }
    void PicClipL_off(double x, double y) { recordPoint(ClipL_off, x, y); }
    void PicLinePat(short style);
    void PicGetPen();
    void PicSetPen();
    void PicPenSet(short size, short thickness);
    void PicALinePat(short style);
    void Picf_rect(const QRectF &r, short variable);
    void PicAColor(short color);
    void PicBColor();
    void PicBColor2();
    void PicSavePatOffset();
    void PicRestorePatOffset();
    void PicFrameOval(const QRectF &r);
    void PicPaintOval(const QRectF &r);
    void PicEraseOval(const QRectF &r);
    void PicFillOval(const QRectF &r, short pattern);
    void PicLineClip(const QRectF &r);
    void Pice_rect(const QRectF &r, short color);
    void PicFrameArc(const QRectF &r, short start, short arc);
    void PicPaintArc(const QRectF &r, short start, short arc);
    void PicEraseArc(const QRectF &r, short start, short arc);
    void PicSaveClip();
    void PicRestoreClip();
    void PicClipRect(const QRectF &r);
    void PicCClipL_off(double x, double y) { recordPoint(CClipL_off, x, y); }
    void PicSetSolidLineEndCap(short cap);

    // The polygon buffer; it records nothing itself. While a recording runs
    // its points are written in the picture's room, where the polygon
    // command will hold them, so a large polygon is stored once, not
    // gathered and then copied.
    void PicInitPoly(double x, double y);
    void PicAddPolyPt(double x, double y)
    {
        if (polyCount < polyRoom) {
            if (polyStaged) {
                char *at = picBytes.data() + polyStage + 16 * qint64(polyCount);
                storeDouble(at, x);
                storeDouble(at + 8, y);
            } else {
                polyPoints.data()[polyCount] = QPointF(x, y);
            }
            ++polyCount;
        } else {
            addPolyPoint(x, y);
        }
    }
    void PicClearPoly();
    const QVector<QPointF> &getPolyPoints() const;

    // Operand codecs on raw bytes (low byte first); each returns the
    // position after what it read or wrote.
    static const char *ReadQRectF(const char *bytes, QRectF &r);
    static char *WriteQRectF(char *bytes, const QRectF &r);
    static const char *ReadXY(const char *bytes, double *x, double *y);
    static char *WriteXY(char *bytes, const double *x, const double *y);
    static const char *ReadShortXY(const char *bytes, short *x, short *y);
    static char *WriteShortXY(char *bytes, const short *x, const short *y);
    static const char *ReadShortPt(const char *bytes, QPointF &p);
    // The caller has checked that the count's points lie inside the bytes.
    static const char *ReadPoly(const char *bytes, QVector<QPointF> &points);
    static char *WritePoly(char *bytes, const QVector<QPointF> &points);

    // The operand bytes after an opcode, or -1 for the four polygon commands
    // whose length follows from their count.
    static int operandBytes(unsigned char opcode);
    // The length of the command at pos within the first `length` bytes, or
    // -1 when it runs past them.
    static qint64 commandLength(const char *bytes, qint64 length, qint64 pos);

    // Replay onto a target rectangle in the painter's coordinates. False when
    // every command was replayed; true when it stopped at a byte that is no
    // command or at a command cut short.
    bool drawPPic(QPainter *painter, const PlotSettings &settings, const QVector<QColor> &plotPalette,
                  const QRectF &target, double resolution);

    // The tagged record. Readers throw MPException on damaged input and never
    // leave more than the commands they read whole.
    void writeToStream(QDataStream &stream, int option = 0) const;
    void writeCurrentVersion(QDataStream &stream, int option) const;
    void readFromStream(QDataStream &stream);
    void readCurrentVersion(QDataStream &stream, unsigned short version);

    // The older format of the same commands: 16-bit integer operands in the
    // stream's default byte order. A failed conversion keeps the commands
    // recorded up to the failure, closed, and answers false.
    bool convertFromOldMPPict(const QByteArray &bytes);
    QByteArray convertToOldMPPict() const;

    // The brush of a pen pattern: 0..23 the variable fill patterns, -1..-7 the
    // picture's own.
    QBrush getFillPattern(int pattern, double resolution, const QRectF &r);

private:
    bool makeRoom(qint64 length);
    bool growTo(qint64 needed);
    // Room for one command at the write position, which moves past it; null
    // when the recording is not started or has failed. One comparison with
    // openEnd tells the common case from all others.
    char *room(qint64 length)
    {
        ++modifications;
        if (qint64(writePos) + length >= openEnd)
            return roomSlowly(length);
        char *at = picBytes.data() + writePos;
        writePos += qint32(length);
        return at;
    }
    char *roomSlowly(qint64 length);
    // Where room() may hand out bytes without a further test: the room's
    // end while a recording runs, nothing before it starts, after it failed
    // or while polygon points lie at the write position.
    void updateOpenEnd()
    {
        openEnd = writePos < 0 || recordingFailed || polyStaged ? 0 : picBytes.size();
    }
    void recordShorts(unsigned char opcode, short a, short b);
    static void storeDouble(char *at, double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian<quint64>(bits, at);
    }
    void recordPoint(unsigned char opcode, double x, double y)
    {
        if (char *at = room(17)) {
            *at = char(opcode);
            storeDouble(at + 1, x);
            storeDouble(at + 9, y);
        }
    }
    void recordShort(unsigned char opcode, short value);
    void recordRect(unsigned char opcode, const QRectF &r);
    void recordOpcode(unsigned char opcode);
    void recordPoly(unsigned char opcode, bool withPattern, short pattern);
    void addPolyPoint(double x, double y);
    // A new polygon: staged at the write position when a recording runs,
    // else gathered in polyPoints.
    void startPoly();
    bool growStage(qint64 count);
    // The polygon's points into polyPoints, which holds them from then on.
    void unstagePoly();
    // No polygon staged or recorded; `count` points in polyPoints.
    void resetPoly(int count = 0);
    void recordRectShorts(unsigned char opcode, const QRectF &r, int count, short a, short b);
    const QBitmap &patternBitmap(bool horizontal);

    // A run of pen moves and lines with the box of its stored points, so that
    // a replay for a small part of the target can jump over runs that cannot
    // reach it. Nothing in a run changes the pen, the colours or the clip.
    struct LineChunk {
        qint32 start = 0;
        qint32 end = 0;
        qint32 lastPoint = 0;
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        bool lines = false;  // LineTo: solid lines in the painter's pen
        bool styled = false; // L_off: lines in the current line pattern
    };
    enum { LineChunkCommands = 256 };
    const QVector<LineChunk> &lineChunks();

    friend class PicReplay;

    QByteArray picBytes;
    qint32 writePos = -1;
    // The room the last closed recording needed, which the next one is
    // likely to need again.
    int lastLength = 0;
    QPointF penPos;
    QRectF lineClipRect;
    qint32 errorState = 0;
    QVector<QColor> palette;
    // The polygon's points are in one of three places: staged in picBytes
    // at polyStage, just after the operands of a command at the write
    // position (polyStaged); in a command already recorded at polyStage; or,
    // with polyStage -1, in polyPoints, which keeps the points of its
    // largest polygon as room. polyCount of them belong to the current
    // polygon, and PicAddPolyPt may put up to polyRoom there without a
    // further test.
    mutable QVector<QPointF> polyPoints;
    int polyCount = 0;
    mutable int polyRoom = 0;
    qint64 polyStage = -1;
    bool polyStaged = false;
    qint64 openEnd = 0;
    QPen normalPen;
    qint32 currentPenPattern = -2;
    LinePatInfo linePat;
    QColor currentForeColor = Qt::black;
    QColor currentBackColor = Qt::white;
    QBitmap hPatBitmap;
    QBitmap vPatBitmap;
    QVector<QPointF> replayPoints;
    QVector<QLineF> replayLines;
    bool recordingFailed = false;
    qint64 byteLimit;
    quint64 modifications = 0;
    QVector<LineChunk> chunks;
    quint64 chunksFor = 0;
    bool chunksBuilt = false;
};
