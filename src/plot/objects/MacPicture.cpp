/*
 * Replays a QuickDraw PICT, held as bytes, onto a QPainter. The constructor reads the header to
 * accept or drop the bytes; drawPicture reads it again, which brings a new stream to the first
 * opcode, then maps the source rectangle onto the target and hands the opcodes one by one to
 * handlePictOpcode. Opcodes change pens, brushes, font and positions kept in members, and later
 * opcodes draw with them, so their order matters. The stream's status is the shared stop signal:
 * helpers that run short set it, and the replay loop ends on it. Operands must be consumed even
 * when nothing is drawn.
 */
#include "plot/objects/MacPicture.h"
#include "core/streams/StreamBounds.h"

#include "core/Accessors.h"
#include "core/SteadyOutlines.h"
#include "core/StreamHelpers.h"

#include <QBitmap>
#include <QDataStream>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIODevice>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace
{

// 72.0 in 16.16 fixed point: the upper half 0x0048 is 72 and the fraction is zero.
const Carbon_Fixed resolution72(0x00480000);

QRectF rectOf(const Carbon_Rect &r)
{
    return r.getRectF();
}

} // namespace

Carbon_MacPicture::Carbon_MacPicture() = default;

// A picture whose size word or frame cannot be read drops its bytes, so isPictureValid turns
// false. One cut short later, in the version part, keeps its bytes and frame.
Carbon_MacPicture::Carbon_MacPicture(const QByteArray &pict) : pictData(pict)
{
    QDataStream in(pictData);
    in.setByteOrder(QDataStream::BigEndian);
    if (!readHeader(in)) {
        pictData.clear();
        pictSize = 0;
        pictFrame = Carbon_Rect(0, 0, 0, 0);
        srcRect = pictFrame;
    }
}

// The members get their defaults before the version is looked at, so an early return still leaves
// the frame as source rectangle and 72 for both resolutions. A version part cut short returns true
// with versionRead false; the stream's failed status then keeps drawPicture from running opcodes.
bool Carbon_MacPicture::readHeader(QDataStream &in)
{
    qint16 size = 0;
    Carbon_Rect frame(0, 0, 0, 0);
    in >> size >> frame;
    if (in.status() != QDataStream::Ok)
        return false;
    // Stored only after the status check, so a failed read leaves the members as they were.
    pictSize = size;
    pictFrame = frame;
    srcRect = frame;
    versionKind = NoVersion;
    hRes = vRes = resolution72;
    versionRead = false;

    quint8 first = 0;
    quint8 second = 0;
    in >> first >> second;
    if (in.status() != QDataStream::Ok)
        return true;
    // Version 1 is the byte opcode 0x11 with the operand 0x01. Any other pair is taken as version
    // 2, whose opcode word 0x0011 gives the bytes 0x00 and 0x11.
    if (first == 0x11 && second == 0x01) {
        versionKind = Version1;
        versionRead = true;
        return true;
    }
    // Version 2: the version operand and the header opcode stand before the
    // header's own version.
    skipBytes(in, 4);
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        return true;
    // Here the plain header goes on with 20 bytes: four 32-bit numbers and a reserved one. The
    // extended form below also has 20 (4 + 4 + 8 + 4), so both leave the stream at the first
    // opcode.
    if (version == -1) {
        qint32 box[4];
        qint32 reserved = 0;
        in >> box[0] >> box[1] >> box[2] >> box[3] >> reserved;
        if (in.status() == QDataStream::Ok) {
            versionKind = Version2;
            versionRead = true;
        }
        return true;
    }
    Carbon_Fixed h, v;
    Carbon_Rect source(0, 0, 0, 0);
    qint32 reserved = 0;
    in >> h >> v >> source >> reserved;
    if (in.status() != QDataStream::Ok)
        return true;
    versionRead = true;
    versionKind = Version2;
    // A zero resolution or a source rectangle without area makes the extended header unusable. The
    // picture then counts as plain version 2 and keeps the frame and 72 set above.
    if (version == qint32(ExtendedVersion2) && h.value != 0 && v.value != 0 && source.right != source.left
        && source.bottom != source.top) {
        versionKind = ExtendedVersion2;
        hRes = h;
        vRes = v;
        srcRect = source;
    }
    return true;
}

// The stream's own byte order applies to the count. An empty picture writes a count of zero and no
// bytes.
QDataStream &Carbon_MacPicture::writeToStream(QDataStream &stream) const
{
    stream << qint32(pictData.size());
    stream.writeRawData(pictData.constData(), pictData.size());
    return stream;
}

QDataStream &operator<<(QDataStream &stream, const Carbon_MacPicture &picture)
{
    return picture.writeToStream(stream);
}

// The constants are the eight classic colour numbers, not RGB values: 205 gives red. For an
// unknown one such as 100 the caller's fallback decides, black for the foreground and white for
// the background.
QColor Carbon_MacPicture::mapOldColor(int constant, Qt::GlobalColor fallback)
{
    switch (constant) {
    case 30: return QColor(Qt::white);
    case 33: return QColor(Qt::black);
    case 69: return QColor(Qt::yellow);
    case 137: return QColor(Qt::magenta);
    case 205: return QColor(Qt::red);
    case 273: return QColor(Qt::cyan);
    case 341: return QColor(Qt::green);
    case 409: return QColor(Qt::blue);
    default: return QColor(fallback);
    }
}

// Several codes share a mode because the painter has no closer one here: 2, 3 and 7 all become
// Xor. Codes outside 1 to 7, such as 0 or 36, paint plainly over what is there.
QPainter::CompositionMode Carbon_MacPicture::transferMode(int mode)
{
    switch (mode) {
    case 1: return QPainter::CompositionMode_Multiply;
    case 2:
    case 3:
    case 7: return QPainter::CompositionMode_Xor;
    case 4: return QPainter::CompositionMode_DestinationOver;
    case 5: return QPainter::CompositionMode_Screen;
    case 6: return QPainter::CompositionMode_Difference;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// On Windows a size of 12 becomes 12 * 72 / 96 = 9 points; elsewhere it stays 12.
double Carbon_MacPicture::scaleFromOldTextSize(double size)
{
    return isWinOS() ? size * 72.0 / 96.0 : size;
}

double Carbon_MacPicture::textPointSize(int size, double textScale)
{
    const double points = scaleFromOldTextSize(size) * textScale;
    // A damaged size or scale would ask the font engine for any size at all.
    if (!std::isfinite(points))
        return MinTextSize;
    // The finite test has to come first, since std::clamp hands a NaN back unchanged. A size of 0
    // ends up as 1 point.
    return std::clamp(points, MinTextSize, MaxTextSize);
}

// Needs textScale set beforehand, because the default font of size 12 is already scaled by it. It
// overwrites painter settings without saving them, so drawPicture calls it after painter->save().
void Carbon_MacPicture::initPictDrawing(QPainter *painter)
{
    painter->setBackgroundMode(Qt::OpaqueMode);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    foreColor = Qt::black;
    backColor = Qt::white;
    pen = QPen(QBrush(foreColor), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter->setPen(pen);
    penBrush = QBrush(Qt::black);
    fillBrush = QBrush(Qt::black);
    backBrush = QBrush(Qt::white);
    painter->setBrush(penBrush);
    painter->setBackground(backBrush);
    const QString family = GetDefaultLabelFamily();
    textFont = family.isEmpty() ? GetApplicationFont() : QFont(family);
    textSize = 12;
    textFont.setPointSizeF(textPointSize(12, textScale));
    painter->setFont(textFont);
    textMode = QPainter::CompositionMode_SourceOver;
    defaultHiliteColor = QGuiApplication::palette().color(QPalette::HighlightedText);
    hiliteColor = defaultHiliteColor;
    penMode = QPainter::CompositionMode_SourceOver;
    penLoc = textLoc = origin = QPointF();
    lastTextWidth = 0;
    lastRect = QRectF();
    ovalXRadius = ovalYRadius = 0;
    hiliteNextText = false;
    fontList.clearFontList();
}

// Also returns true for an empty picture or a null painter. A mapping rectangle without area, or a
// picture that breaks off among its opcodes, returns false. The painter's state is saved only once
// the header has been read, and the single restore at the end matches that save.
bool Carbon_MacPicture::drawPicture(QPainter *painter, const QRectF &targetRect, double scale)
{
    if (pictData.isEmpty() || painter == nullptr)
        return true;
    QDataStream in(pictData);
    in.setByteOrder(QDataStream::BigEndian);
    if (!readHeader(in))
        return true;
    painter->save();
    textScale = scale;
    initPictDrawing(painter);
    target = targetRect;
    // Kept from before the mapping, since target is given in these coordinates; setClipBox returns
    // to them.
    baseTransform = painter->worldTransform();
    painter->setClipRect(target, Qt::ReplaceClip);

    const Carbon_Rect &m = srcRect;
    const qint16 width = qint16(m.right - m.left);
    const qint16 height = qint16(m.bottom - m.top);
    // A mapping rectangle without area has no scale: nothing is drawn.
    if (width != 0 && height != 0 && in.status() == QDataStream::Ok) {
        painter->translate(target.topLeft());
        // The calls build the mapping from the outside in. With a source from (10, 20), 200 wide,
        // and a target 400 wide, the scale is 2 and the point (10, 20) lands on the target's top
        // left corner.
        painter->scale(target.width() / width, target.height() / height);
        origin = QPointF(m.left, m.top);
        painter->translate(-origin);
        const bool version1 = versionKind == Version1;
        const quint16 endOpcode = version1 ? 0xFF : 0x00FF;
        // Version 1 opcodes are bytes, version 2 opcodes are words. Offsets count from the size
        // word at 0: when an opcode's data ends at offset 45, the byte at 45 is skipped and the
        // next word read from 46.
        auto nextOpcode = [&]() -> quint16 {
            if (version1) {
                quint8 op = 0;
                in >> op;
                return op;
            }
            // Every opcode of a version-2 picture starts at an even offset.
            if (in.device()->pos() & 1)
                skipBytes(in, 1);
            quint16 op = 0;
            in >> op;
            return op;
        };
        quint16 opcode = nextOpcode();
        while (in.status() == QDataStream::Ok && opcode != endOpcode) {
            handlePictOpcode(painter, opcode, in);
            // Data that stops without an end opcode finishes here, before another read could fail.
            if (in.status() != QDataStream::Ok || in.atEnd())
                break;
            opcode = nextOpcode();
        }
    }
    painter->restore();
    return false;
}

// The leading :: is needed: without it the member would call itself without end.
qint64 Carbon_MacPicture::bytesLeft(const QDataStream &in) const
{
    return ::bytesLeft(in);
}

// For data that is present but cannot be used, such as an image too large. A status that already
// reports a failure is kept.
void Carbon_MacPicture::stopPicture(QDataStream &in)
{
    if (in.status() == QDataStream::Ok)
        in.setStatus(QDataStream::ReadCorruptData);
}

// A count of zero or less skips nothing, so callers may pass a difference such as size - 10
// unchecked. Too large a count uses up the rest and marks the stream as read past its end, which
// stops the replay.
void Carbon_MacPicture::skipBytes(QDataStream &in, qint64 count)
{
    if (count <= 0)
        return;
    if (count > bytesLeft(in)) {
        in.skipRawData(int(bytesLeft(in)));
        in.setStatus(QDataStream::ReadPastEnd);
        return;
    }
    in.skipRawData(int(count));
}

// The length word does not count itself. It is signed, and a negative one skips nothing.
void Carbon_MacPicture::skipCounted16(QDataStream &in)
{
    qint16 length = 0;
    in >> length;
    skipBytes(in, length);
}

void Carbon_MacPicture::skipCounted32(QDataStream &in)
{
    qint32 length = 0;
    in >> length;
    skipBytes(in, length);
}

// A size of 10 skips 8 more bytes, as the two of the word itself are already read. Sizes below 2
// skip nothing.
void Carbon_MacPicture::skipSized(QDataStream &in)
{
    qint16 size = 0;
    in >> size;
    skipBytes(in, size - 2);
}

// The count is cut to what is left before the array is allocated. A short read returns the bytes
// that were there and fails the stream, so the result can be smaller than count and callers must
// not index it blindly.
QByteArray Carbon_MacPicture::getPictBytes(QDataStream &in, qint64 count)
{
    if (count <= 0)
        return QByteArray();
    const qint64 available = std::min(count, bytesLeft(in));
    QByteArray bytes(int(available), '\0');
    in.readRawData(bytes.data(), int(available));
    if (available < count)
        in.setStatus(QDataStream::ReadPastEnd);
    return bytes;
}

QRectF Carbon_MacPicture::getPictRect(QDataStream &in)
{
    Carbon_Rect r(0, 0, 0, 0);
    in >> r;
    return rectOf(r);
}

QPointF Carbon_MacPicture::getPictPoint(QDataStream &in)
{
    Carbon_Point p;
    in >> p;
    return p.getPointF();
}

// Only the brush of the pen is replaced; width, cap and join stay. Callers that must keep a width
// set on the painter copy painter->pen() into pen first.
void Carbon_MacPicture::setPainterPen(QPainter *painter)
{
    pen.setBrush(penBrush);
    painter->setPen(pen);
    painter->setBrush(penBrush);
}

// textSize keeps the picture's own number, and the scaling and clamping are done afresh here, so
// repeated calls do not add up.
void Carbon_MacPicture::updateFont(QPainter *painter)
{
    textFont.setPointSizeF(textPointSize(int(textSize), textScale));
    painter->setFont(textFont);
}

// Recolours the pen and fill brushes in place, so a bit pattern set earlier stays and takes the
// new colour. The background brush is left to setBackColor.
void Carbon_MacPicture::setForeColor(QPainter *painter, const QColor &color)
{
    foreColor = color;
    penBrush.setColor(color);
    fillBrush.setColor(color);
    setPainterPen(painter);
}

void Carbon_MacPicture::setBackColor(QPainter *painter, const QColor &color)
{
    backColor = color;
    backBrush.setColor(color);
    painter->setBackground(backBrush);
}

// Relies on the transform ending in a translation by -origin, as drawPicture sets it up. The first
// call undoes that one, the second applies the new: from (10, 20) to (0, 0) the net shift is (10,
// 20).
void Carbon_MacPicture::setOrigin(QPainter *painter, const QPointF &to)
{
    painter->translate(origin);
    origin = to;
    painter->translate(-origin);
}

void Carbon_MacPicture::setClipBox(QPainter *painter, const QRectF &box)
{
    // The region's box replaces the picture's clip, but never reaches past the target.
    const QTransform now = painter->worldTransform();
    // The target rectangle is valid only under the transform from before the mapping, so that one
    // is put back while the clip is reset. The box is in picture coordinates and needs the current
    // transform again.
    painter->setWorldTransform(baseTransform);
    painter->setClipRect(target, Qt::ReplaceClip);
    painter->setWorldTransform(now);
    painter->setClipRect(box, Qt::IntersectClip);
}

// Fewer than eight bytes, as after a short read, or a pattern with all bits set give a plain
// brush. Otherwise each byte is one row of an 8 by 8 tile whose set bits take the colour.
QBrush Carbon_MacPicture::patternBrush(const QByteArray &pattern, const QColor &color)
{
    if (pattern.size() < 8 || pattern == QByteArray(8, char(0xFF)))
        return QBrush(color);
    uchar bits[8];
    for (int i = 0; i < 8; ++i)
        bits[i] = uchar(pattern.at(i));
    QBrush brush(color, QBitmap::fromData(QSize(8, 8), bits, QImage::Format_Mono));
    return brush;
}

// The points are read only when all of them fit in the bytes left; otherwise the polygon comes
// back empty and the stream is failed. An empty polygon draws nothing in drawGeometry.
Pict_Polygon Carbon_MacPicture::buildPolygon(QDataStream &in)
{
    Pict_Polygon polygon;
    qint16 size = 0;
    in >> size;
    polygon.size = size;
    polygon.bounds = getPictRect(in);
    // The size counts its own word and the box, 10 bytes, and each point takes 4: a size of 26
    // gives 4 points. Sizes below 14 give none.
    polygon.count = std::max(0, (polygon.size - 10) / 4);
    if (qint64(polygon.count) * 4 > bytesLeft(in)) {
        skipBytes(in, qint64(polygon.count) * 4);
        polygon.count = 0;
        return polygon;
    }
    polygon.points.reserve(polygon.count);
    for (int i = 0; i < polygon.count; ++i)
        polygon.points.append(getPictPoint(in));
    return polygon;
}

void Carbon_MacPicture::drawLine(QPainter *painter, const QPointF &from, const QPointF &to)
{
    painter->drawLine(from, to);
}

// Uses whatever pen, brush and mode the painter has; drawShape sets them up first. The verb
// matters only for arcs and polygons, where Frame leaves the figure open and the others close and
// fill it.
void Carbon_MacPicture::drawGeometry(QPainter *painter, Verb verb, Shape shape, const QRectF &rect, int start,
                                     int arc, const Pict_Polygon *polygon)
{
    switch (shape) {
    case RectShape: painter->drawRect(rect); break;
    case RRectShape: painter->drawRoundedRect(rect, ovalXRadius, ovalYRadius, Qt::AbsoluteSize); break;
    case OvalShape: painter->drawEllipse(rect); break;
    // Qt counts sixteenths of a degree anticlockwise from three o'clock, hence the 90 and the
    // minus sign. Start 0 and arc 90 become 1440 and -1440: from twelve down to three o'clock.
    case ArcShape:
        // QuickDraw angles run clockwise from twelve o'clock.
        if (verb == Frame)
            painter->drawArc(rect, 16 * (90 - start), -16 * arc);
        else
            painter->drawPie(rect, 16 * (90 - start), -16 * arc);
        break;
    case PolyShape:
        if (polygon == nullptr || polygon->points.isEmpty())
            break;
        if (verb == Frame)
            painter->drawPolyline(polygon->points.constData(), polygon->points.size());
        else
            painter->drawPolygon(polygon->points.constData(), polygon->points.size(), Qt::OddEvenFill);
        break;
    }
}

// The changes to the painter hold for one shape, between save and restore, so the pen and brush
// set by earlier opcodes survive. Frame keeps the current pen and only drops the brush.
void Carbon_MacPicture::drawShape(QPainter *painter, Verb verb, Shape shape, const QRectF &rect, int start, int arc,
                                  const Pict_Polygon *polygon)
{
    painter->save();
    switch (verb) {
    case Frame: painter->setBrush(Qt::NoBrush); break;
    case Paint:
        painter->setPen(Qt::NoPen);
        painter->setBrush(penBrush);
        break;
    case Erase:
    case Fill: {
        const QBrush &brush = verb == Erase ? backBrush : fillBrush;
        // A rectangle is filled to its exact bounds without a pen, and this early way out needs
        // its own restore to match the save above.
        if (shape == RectShape) {
            painter->fillRect(rect, brush);
            painter->restore();
            return;
        }
        // For the other shapes the outline gets the same brush as the inside, so no edge in the
        // pen's old colour remains.
        QPen shapePen = painter->pen();
        shapePen.setBrush(brush);
        painter->setPen(shapePen);
        painter->setBrush(brush);
        break;
    }
    // Pen and brush stay as they are; only the mode changes, so the shape is combined with the
    // pixels below it.
    case Invert: painter->setCompositionMode(QPainter::CompositionMode_Xor); break;
    }
    drawGeometry(painter, verb, shape, rect, start, arc, polygon);
    painter->restore();
}

// Reads a count byte and the text, and draws at textLoc, which the caller has moved beforehand.
// textLoc itself does not advance by the text's width, so the next offset counts from this run's
// start.
void Carbon_MacPicture::pDTextOut(QPainter *painter, QDataStream &in)
{
    quint8 count = 0;
    in >> count;
    const QString text = convToUnicodeWithDefaultCodec(getPictBytes(in, count));
    const double advance = QFontMetricsF(painter->font()).horizontalAdvance(text);
    painter->save();
    if (hiliteNextText) {
        painter->setBackgroundMode(Qt::OpaqueMode);
        painter->setBackground(QBrush(hiliteColor));
    } else {
        painter->setBackgroundMode(Qt::TransparentMode);
    }
    painter->setCompositionMode(textMode);
    painter->setPen(QPen(foreColor));
    // A picture's mapping may stretch text to sizes or shapes that the glyph
    // cache cannot render (a glyph thousands of pixels wide and a fraction of
    // one high): such text is drawn as outlines.
    const QTransform t = painter->combinedTransform();
    // Lengths of the transformed unit vectors, so a rotation does not alter them. For 12 pixel
    // text, scales of 30 and 30 give 360 device pixels, above 256, and scales of 0.5 and 0.04 give
    // a ratio of 0.08, below 0.1: both take the outline way.
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    const double device = QFontInfo(painter->font()).pixelSize() * std::max(sx, sy);
    if (!(sx > 0.0 && sy > 0.0) || !std::isfinite(sx) || !std::isfinite(sy)) {
        // Nothing of it could show.
    } else if (device > 256.0 || std::min(sx, sy) / std::max(sx, sy) < 0.1) {
        QPainterPath outline;
        outline.addText(textLoc, painter->font(), text);
        painter->fillPath(outline, foreColor);
    } else {
        steadyOutlinesFor(*painter, text);
        painter->drawText(textLoc, text);
    }
    painter->restore();
    // Clamped before the cast, because converting a double outside the integer's range is
    // undefined.
    lastTextWidth = qint16(std::clamp(advance, -32768.0, 32767.0));
    // Highlighting holds for one run of text; opcode 0x1C has to set it again for the next.
    hiliteNextText = false;
}

// The name is read by its own count byte. A name cut short or empty is not listed, so a later
// opcode 0x03 cannot pick it up by its id.
void Carbon_MacPicture::getPicFontName(QDataStream &in)
{
    qint16 length = 0;
    qint16 id = 0;
    quint8 count = 0;
    in >> length >> id >> count;
    const QString name = convToUnicodeWithDefaultCodec(getPictBytes(in, count));
    if (in.status() == QDataStream::Ok && !name.isEmpty())
        fontList.addFontListItem(OldMPFontListItem(name, id));
}

// Reads the operands of one opcode and acts on them. An opcode that is not drawn must still skip
// its data by the right length, since the next opcode is read from wherever this leaves the
// stream.
bool Carbon_MacPicture::handlePictOpcode(QPainter *painter, quint16 opcode, QDataStream &in)
{
    const bool version2 = versionKind != Version1;
    // Up to 0x7FFF the high byte gives the number of data words: 0x0200 has 4 bytes, 0x0C00 has
    // 24. From 0x8000 to 0x80FF there is no data, and above that a 32-bit length stands first.
    if (opcode >= 0x0100) {
        if (opcode <= 0x7FFF)
            skipBytes(in, 2 * (opcode >> 8));
        else if (opcode >= 0x8100)
            skipCounted32(in);
        return true;
    }
    if (opcode >= 0x30 && opcode <= 0x7F) {
        // The high digit picks the shape and the low one the verb, both cast straight to the
        // enums, whose order must therefore stay. 0x51 gives group 2 and verb 1, a painted oval.
        const int group = (opcode - 0x30) >> 4;
        const int low = opcode & 0x0F;
        const Shape shape = Shape(group);
        if (low >= 0x05 && low <= 0x07) {
            // Reserved: the operands of the shape kind.
            if (shape == PolyShape)
                skipSized(in);
            else
                skipBytes(in, shape == ArcShape ? 12 : 8);
            return true;
        }
        // Reserved forms that reuse the last rectangle: only the arc has operands of its own, its
        // two angles.
        if (low >= 0x0D) {
            if (shape == ArcShape)
                skipBytes(in, 4);
            return true;
        }
        // Low digits from 8 on repeat the verbs for the last rectangle: 0x3A is verb 2, erasing
        // lastRect again. The polygon forms of this kind carry no data and draw nothing.
        const bool same = low >= 0x08;
        const Verb verb = Verb(low & 0x07);
        if (shape == PolyShape) {
            if (same)
                return true;
            const Pict_Polygon polygon = buildPolygon(in);
            drawShape(painter, verb, shape, polygon.bounds, 0, 0, &polygon);
            return true;
        }
        if (!same)
            lastRect = getPictRect(in);
        int start = 0;
        int arc = 0;
        // The angles are stored even when the rectangle is reused, so they are read in both cases.
        if (shape == ArcShape) {
            qint16 s = 0, a = 0;
            in >> s >> a;
            start = s;
            arc = a;
        }
        drawShape(painter, verb, shape, lastRect, start, arc);
        return true;
    }
    switch (opcode) {
    case 0x00: break;
    // A region's size counts itself and its box, 10 bytes; whatever follows is outline data, which
    // is skipped. The clip becomes the box alone, and only if the region was read whole.
    case 0x01: {
        qint16 size = 0;
        in >> size;
        const QRectF box = getPictRect(in);
        skipBytes(in, size - 10);
        if (in.status() == QDataStream::Ok)
            setClipBox(painter, box);
        break;
    }
    case 0x02:
        backBrush = patternBrush(getPictBytes(in, 8), backColor);
        painter->setBackground(backBrush);
        break;
    case 0x03: {
        qint16 id = 0;
        in >> id;
        // Resolves the id through the names that opcode 0x2C has listed so far, so that opcode has
        // to come first.
        textFont.setFamily(fontList.findFontName(id));
        updateFont(painter);
        break;
    }
    case 0x04: {
        quint8 face = 0;
        in >> face;
        textFont.setWeight(face & 1 ? QFont::Bold : QFont::Normal);
        textFont.setItalic(face & 2);
        textFont.setUnderline(face & 4);
        updateFont(painter);
        break;
    }
    case 0x05: {
        qint16 mode = 0;
        in >> mode;
        textMode = transferMode(mode);
        break;
    }
    case 0x06: skipBytes(in, 4); break;
    case 0x07: {
        const QPointF size = getPictPoint(in);
        // The painter's pen has one width, so the two sides are averaged: 3 by 5 gives 4. At least
        // 1 is kept, because Qt treats width 0 as a cosmetic pen that ignores the scale.
        const int width = std::max(1, (int(size.y()) + int(size.x())) / 2);
        pen = painter->pen();
        pen.setWidth(width);
        painter->setPen(pen);
        break;
    }
    case 0x08: {
        qint16 mode = 0;
        in >> mode;
        penMode = transferMode(mode);
        painter->setCompositionMode(penMode);
        break;
    }
    case 0x09:
        penBrush = patternBrush(getPictBytes(in, 8), foreColor);
        pen = painter->pen();
        setPainterPen(painter);
        break;
    case 0x0A: fillBrush = patternBrush(getPictBytes(in, 8), foreColor); break;
    case 0x0B: {
        const QPointF size = getPictPoint(in);
        // The operand holds the corner oval's full width and height, and drawRoundedRect wants
        // radii: 16 becomes 8.
        ovalXRadius = size.x() / 2;
        ovalYRadius = size.y() / 2;
        break;
    }
    case 0x0C: {
        qint16 dh = 0, dv = 0;
        in >> dh >> dv;
        setOrigin(painter, QPointF(dh, dv));
        break;
    }
    case 0x0D: {
        qint16 size = 0;
        in >> size;
        // Stored as read, even when zero or negative; updateFont clamps what reaches the font.
        textSize = size;
        updateFont(painter);
        break;
    }
    case 0x0E:
    case 0x0F: {
        qint32 constant = 0;
        in >> constant;
        if (opcode == 0x0E)
            setForeColor(painter, mapOldColor(constant, Qt::black));
        else
            setBackColor(painter, mapOldColor(constant, Qt::white));
        break;
    }
    case 0x10: skipBytes(in, 8); break;
    // The version opcode met again among the others: its operand is a byte in version 1 and a word
    // in version 2.
    case 0x11: skipBytes(in, version2 ? 2 : 1); break;
    case 0x12:
    case 0x13:
    case 0x14: getPixPat(painter, in, opcode); break;
    case 0x15:
    case 0x16: skipBytes(in, 2); break;
    case 0x1A:
    case 0x1B:
    case 0x1D: {
        Carbon_RGBColor rgb(0, 0, 0);
        in >> rgb;
        if (opcode == 0x1A)
            setForeColor(painter, rgb.getColor());
        else if (opcode == 0x1B)
            setBackColor(painter, rgb.getColor());
        else
            hiliteColor = rgb.getColor();
        break;
    }
    case 0x1C: hiliteNextText = true; break;
    case 0x1E: hiliteColor = defaultHiliteColor; break;
    case 0x1F: skipBytes(in, 6); break;
    case 0x20: {
        const QPointF from = getPictPoint(in);
        // The end point becomes the pen position, from which opcodes 0x21 and 0x23 go on.
        penLoc = getPictPoint(in);
        drawLine(painter, from, penLoc);
        break;
    }
    case 0x21: {
        const QPointF to = getPictPoint(in);
        drawLine(painter, penLoc, to);
        penLoc = to;
        break;
    }
    case 0x22:
    case 0x23: {
        const QPointF from = opcode == 0x22 ? getPictPoint(in) : penLoc;
        // Line offsets are signed and may go left or up; the text offsets below are unsigned
        // bytes.
        qint8 dh = 0, dv = 0;
        in >> dh >> dv;
        penLoc = from + QPointF(dh, dv);
        drawLine(painter, from, penLoc);
        break;
    }
    case 0x28:
        textLoc = getPictPoint(in);
        pDTextOut(painter, in);
        break;
    case 0x29:
    case 0x2A:
    case 0x2B: {
        // 0x29 carries only dh, 0x2A only dv and 0x2B both; the one that is absent stays 0.
        quint8 dh = 0, dv = 0;
        if (opcode != 0x2A)
            in >> dh;
        if (opcode != 0x29)
            in >> dv;
        // Each run of text moves by its own offsets.
        textLoc += QPointF(dh, dv);
        pDTextOut(painter, in);
        break;
    }
    case 0x2C: getPicFontName(in); break;
    case 0x2D: skipBytes(in, 10); break;
    case 0x90:
    case 0x91:
    case 0x98:
    case 0x99:
    case 0x9A:
    case 0x9B:
        // The opcode itself tells the layout: from 0x98 rows are packed, from 0x9A pixels are
        // direct, and an odd number adds a region. 0x99 is thus packed, indexed and with a region.
        pDirectBitsRect(painter, in, opcode >= 0x9A, opcode >= 0x98, opcode & 1);
        break;
    case 0xA0: skipBytes(in, 2); break;
    case 0xA1: {
        qint16 kind = 0;
        in >> kind;
        skipCounted16(in);
        break;
    }
    default:
        // These opcodes have no drawing here, but their range tells how long their data is. What
        // matches no range is taken to have none.
        if ((opcode >= 0x24 && opcode <= 0x27) || opcode == 0x2E || opcode == 0x2F
            || (opcode >= 0x92 && opcode <= 0x97) || (opcode >= 0x9C && opcode <= 0x9F)
            || (opcode >= 0xA2 && opcode <= 0xAF)) {
            skipCounted16(in);
        } else if (opcode >= 0x80 && opcode <= 0x87) {
            // Regions are not drawn.
            skipSized(in);
        } else if (opcode >= 0xD0 && opcode <= 0xFE) {
            skipCounted32(in);
        }
        break;
    }
    return true;
}
