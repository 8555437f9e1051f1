#pragma once

// Reads a recorded plot picture back into what a reader of the test wants
// to compare: the line segments with the colour, patterns and clip that
// were in effect when each was recorded, and the ovals and rectangles.

#include "plot/picture/PlotPic.h"

#include <QRectF>
#include <QVector>

#include <algorithm>

struct PicSegment {
    QPointF from;
    QPointF to;
    bool clipped = false; // recorded for clipping to the line clip at replay
    short colour = 7;     // the last AColor
    short foreColour = -1; // the last ForeColor, unless an AColor came after it
    short linePattern = 0; // the last ALinePat
    short penPattern = -2;
    QRectF clip;
    int group = 0; // how many picture groups were open
};

struct PicShape {
    unsigned char opcode;
    QRectF rect;
    short colour;
};

struct DecodedPic {
    QVector<PicSegment> segments;
    QVector<PicShape> shapes;
    QVector<unsigned char> opcodes;
    int groupsOpened = 0;
    int unbalancedGroups = 0;
    bool whole = true;

    int count(unsigned char opcode) const { return int(std::count(opcodes.begin(), opcodes.end(), opcode)); }
};

inline short readLowFirst(const char *p)
{
    return short(quint16(quint8(p[0])) | quint16(quint8(p[1]) << 8));
}

inline DecodedPic decodePic(const QByteArray &bytes, qint64 from = 0)
{
    DecodedPic out;
    const char *data = bytes.constData();
    const qint64 size = bytes.size();
    QPointF pen;
    short colour = 7, fore = -1, linePat = 0, penPat = -2;
    QRectF clip;
    int depth = 0;
    qint64 pos = from;
    while (pos < size) {
        const qint64 n = PlotPic::commandLength(data, size, pos);
        if (n <= 0) {
            out.whole = false;
            break;
        }
        const unsigned char op = (unsigned char)data[pos];
        const char *operands = data + pos + 1;
        out.opcodes.append(op);
        double x = 0, y = 0;
        QRectF r;
        switch (op) {
        case PlotPic::M_off:
        case PlotPic::MoveTo:
            PlotPic::ReadXY(operands, &x, &y);
            pen = QPointF(x, y);
            break;
        case PlotPic::L_off:
        case PlotPic::LineTo:
        case PlotPic::ClipL_off:
        case PlotPic::CClipL_off: {
            PlotPic::ReadXY(operands, &x, &y);
            PicSegment s;
            s.from = pen;
            s.to = QPointF(x, y);
            s.clipped = op == PlotPic::ClipL_off || op == PlotPic::CClipL_off;
            s.colour = colour;
            s.foreColour = fore;
            s.linePattern = linePat;
            s.penPattern = penPat;
            s.clip = clip;
            s.group = depth;
            out.segments.append(s);
            pen = s.to;
            break;
        }
        case PlotPic::AColor:
            colour = readLowFirst(operands);
            fore = -1; // the later colour command wins
            break;
        case PlotPic::ForeColor:
            fore = readLowFirst(operands);
            break;
        case PlotPic::ALinePat:
            linePat = readLowFirst(operands);
            break;
        case PlotPic::PenPat:
            penPat = readLowFirst(operands);
            break;
        case PlotPic::PenNormal: penPat = -2; break;
        case PlotPic::LineClip:
            PlotPic::ReadQRectF(operands, r);
            clip = r;
            break;
        case PlotPic::BeginGroup:
            ++depth;
            ++out.groupsOpened;
            break;
        case PlotPic::EndGroup:
            if (depth == 0)
                ++out.unbalancedGroups;
            else
                --depth;
            break;
        case PlotPic::FrameOval:
        case PlotPic::PaintOval:
        case PlotPic::EraseOval:
        case PlotPic::FrameRect:
        case PlotPic::PaintRect:
        case PlotPic::EraseRect:
            PlotPic::ReadQRectF(operands, r);
            out.shapes.append({op, r, colour});
            break;
        default: break;
        }
        pos += n;
    }
    out.unbalancedGroups += depth;
    return out;
}

// Records what the callback draws into a picture of the 6000-unit port and
// decodes it.
template <typename F> DecodedPic recordAndDecode(F draw)
{
    PlotPic pic;
    pic.initPlotPic(QRectF(0, 0, 6000, 6000));
    const int start = pic.getWritePos();
    draw(pic);
    pic.closePlotPic();
    return decodePic(pic.bytes(), start);
}
