/*
 * Turns the bytes of a recorded picture into text lines that tests can compare. list() walks the
 * commands from the end of the header, lets PlotPic measure each one and formats its operands;
 * path() is the same walk with a filter that keeps the drawing and drops pens and colours. The
 * exact text matters, because expected lines are written by hand or by helpers that use the same
 * number format.
 */
#pragma once

// Lists a recorded picture as one line a command: the opcode's name and
// its operands, so that a test compares what a builder recorded with the
// sequence it expects.

#include "plot/picture/PlotPic.h"

#include <QStringList>

#include <functional>

namespace PicLister
{

// Reads a signed 16-bit operand with its low byte first, at any alignment. The quint8 casts stop a
// byte above 127 from spreading its sign: FE FF gives 0xFFFE, which is -2.
inline short lowFirst(const char *p)
{
    return short(quint16(quint8(p[0])) | quint16(quint8(p[1]) << 8));
}

inline QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// Every command from the first after the header, or only those whose
// opcode the filter accepts.
inline QStringList list(const QByteArray &bytes, const std::function<bool(unsigned char)> &accept = {})
{
    QStringList out;
    const char *data = bytes.constData();
    const qint64 size = bytes.size();
    // Bytes that end within the header give an empty list, since the loop is not entered.
    qint64 pos = PlotPic::HeaderBytes;
    while (pos < size) {
        const qint64 n = PlotPic::commandLength(data, size, pos);
        // Without a positive length the next command cannot be found and the loop would not move
        // on. The listing ends with a "damaged" line, which is added whatever the filter accepts.
        if (n <= 0) {
            out << QStringLiteral("damaged");
            break;
        }
        const unsigned char op = (unsigned char)data[pos];
        const char *operands = data + pos + 1;
        // Moves on before the filter is asked, since its continue would otherwise read the same
        // command again for ever.
        pos += n;
        if (accept && !accept(op))
            continue;
        QString line;
        double x = 0, y = 0;
        QRectF r;
        switch (op) {
        case PlotPic::M_off: PlotPic::ReadXY(operands, &x, &y); line = "M " + number(x) + " " + number(y); break;
        case PlotPic::ClipL_off:
            PlotPic::ReadXY(operands, &x, &y);
            line = "L " + number(x) + " " + number(y);
            break;
        case PlotPic::LinePat: line = "LinePat " + QString::number(lowFirst(operands)); break;
        case PlotPic::AColor: line = "AColor " + QString::number(lowFirst(operands)); break;
        case PlotPic::PenPat: line = "PenPat " + QString::number(lowFirst(operands)); break;
        case PlotPic::PenSize: line = "PenSize " + QString::number(lowFirst(operands)); break;
        case PlotPic::PenSet:
            line = "PenSet " + QString::number(lowFirst(operands)) + " " + QString::number(lowFirst(operands + 2));
            break;
        case PlotPic::SetSolidLineEndCap: line = "EndCap " + QString::number(lowFirst(operands)); break;
        case PlotPic::LineClip:
        case PlotPic::ClipRect:
            // Both clips carry only a rectangle, printed as left, top, width and height.
            PlotPic::ReadQRectF(operands, r);
            line = QString(op == PlotPic::LineClip ? "LineClip " : "ClipRect ") + number(r.left()) + " " +
                   number(r.top()) + " " + number(r.width()) + " " + number(r.height());
            break;
        case PlotPic::FrameArc: {
            // ReadQRectF() returns the position after the rectangle, where the two 16-bit operands
            // of the arc follow.
            const char *p = PlotPic::ReadQRectF(operands, r);
            line = "FrameArc " + number(r.left()) + " " + number(r.top()) + " " + number(r.width()) + " " +
                   number(r.height()) + " " + QString::number(lowFirst(p)) + " " + QString::number(lowFirst(p + 2));
            break;
        }
        case PlotPic::PaintPoly:
        case PlotPic::FramePoly: {
            QVector<QPointF> points;
            PlotPic::ReadPoly(operands, points);
            line = op == PlotPic::PaintPoly ? "PaintPoly" : "FramePoly";
            // A point is written as "x,y" with a space before it, so a polygon without points is
            // just its name.
            for (const QPointF &p : points)
                line += " " + number(p.x()) + "," + number(p.y());
            break;
        }
        case PlotPic::f_rect: {
            const char *p = PlotPic::ReadQRectF(operands, r);
            line = "FRect " + number(r.left()) + " " + number(r.top()) + " " + number(r.width()) + " " +
                   number(r.height()) + " " + QString::number(lowFirst(p));
            break;
        }
        case PlotPic::BeginGroup: line = "Begin"; break;
        case PlotPic::EndGroup: line = "End"; break;
        case PlotPic::SaveClip: line = "SaveClip"; break;
        case PlotPic::RestoreClip: line = "RestoreClip"; break;
        // An opcode without a case keeps its number, so an unexpected command still shows up in a
        // comparison.
        default: line = "op" + QString::number(op); break;
        }
        out << line;
    }
    return out;
}

// Moves, lines, line patterns, clips, groups, arcs and polygons: the shape
// of what was drawn without the pens and colours.
inline QStringList path(const QByteArray &bytes)
{
    // ClipRect, SaveClip and RestoreClip are dropped too; of the clips only LineClip is kept.
    return list(bytes, [](unsigned char op) {
        switch (op) {
        case PlotPic::M_off: case PlotPic::ClipL_off: case PlotPic::LinePat: case PlotPic::LineClip:
        case PlotPic::BeginGroup: case PlotPic::EndGroup: case PlotPic::FrameArc: case PlotPic::PaintPoly:
        case PlotPic::FramePoly: case PlotPic::f_rect: return true;
        default: return false;
        }
    });
}

} // namespace PicLister
