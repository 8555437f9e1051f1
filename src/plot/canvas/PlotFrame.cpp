/*
 * Draws the axis lines of a plot, with the gap and end caps of a broken axis. buildFrame sets the
 * pen and gives each axis a frame and an orientation, drawAxisLine splits the frame where there is
 * a break, and the other methods draw a straight edge, the caps and their curves. The orientation
 * is 0 for the bottom edge, 1 left, 2 top and 3 right, with y growing downwards. Colour is set per
 * axis before its lines, so the order of the drawing calls matters.
 */
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotTypes.h"

#include <cmath>

void Plot::buildFrame(PlotPic &pic, const PlotSettings &settings)
{
    QRectF frame = settings.getHiResAxis();
    // These are copies, so the polar branch can switch breaks off without changing the settings.
    Axis x = settings.axisOptions.x, y = settings.axisOptions.y;
    Axis x2 = settings.axisOptions.x2, y2 = settings.axisOptions.y2;
    // Swapped axes exchange edges through the low bit: Y uses swap ^ 1, which is 1 (left) normally
    // and 0 (bottom) when swapped, and its partner swap ^ 3 goes from 3 (right) to 2 (top). X and
    // X2 do the reverse with swap and swap | 2.
    const int swap = settings.CheckAxisSwap() ? 1 : 0;
    const QPointF none(0, 0);
    const short thickness = settings.axisOptions.axisThickness;
    pic.PicPenNormal();
    pic.PicPenSet(100, false);
    pic.PicALinePat(0);
    pic.PicPenSet(thickness, thickness >= 101);
    if (settings.plotType == PlotTypes::Polar) {
        for (Axis *a : {&x, &y, &x2, &y2})
            a->breakInfo.enabled = false;
        const double w = frame.width();
        // The polar area is square and takes its side from the frame's width alone; the frame's
        // height plays no part.
        const QRectF square(settings.dimensions.axisOffsetX, settings.dimensions.axisOffsetY, w, w);
        if (settings.generalOptions.polarCircleGrid == 1) {
            pic.PicAColor(y.axisColor);
            if (!x.noAxis())
                pic.PicFrameOval(square);
            // The radius scale: from the centre up the left edge.
            QRectF radius = square;
            // Half the height ends the left edge at the centre's level: a square at y 50 with side
            // 200 gives a line from 150 up to 50.
            radius.setHeight(w / 2);
            drawAxisLine(pic, settings, radius, y, swap ^ 1, none);
        } else {
            // Without the circle grid the square gets all four sides, Y drawing the left and
            // bottom and Y2 the right and top when the axes are not swapped.
            drawAxisLine(pic, settings, square, y, swap ^ 1, none);
            drawAxisLine(pic, settings, square, y2, swap ^ 3, none);
            drawAxisLine(pic, settings, square, y, swap, none);
            drawAxisLine(pic, settings, square, y2, swap | 2, none);
        }
    } else {
        drawAxisLine(pic, settings, frame, y, swap ^ 1, y.position.offset);
        // A bubble plot's right-hand line belongs to Y.
        drawAxisLine(pic, settings, frame, settings.plotType == PlotTypes::Bubble ? y : y2, swap ^ 3,
                     y2.position.offset);
        drawAxisLine(pic, settings, frame, x, swap, x.position.offset);
        drawAxisLine(pic, settings, frame, x2, swap | 2, x2.position.offset);
    }
    // Colour and pen are set again here, so the last axis's colour and the axis thickness do not
    // carry over into what is drawn next.
    pic.PicAColor(7);
    pic.PicPenNormal();
}

void Plot::drawAxisLine(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                        int orientation, const QPointF &offset)
{
    pic.PicAColor(axis.axisColor);
    if (!axis.breakInfo.enabled) {
        drawAxisLine1(pic, frame, axis, orientation, offset);
        return;
    }
    QRectF part1, part2;
    // The frame is divided along the axis into the parts before and after the gap. Each part is
    // then drawn like a whole axis, and the caps go between them.
    settings.CalculateBrokenAxisFrames(frame, part1, part2, axis, orientation, false);
    drawAxisLine1(pic, part1, axis, orientation, offset);
    drawAxisEndCap(pic, settings, part1, part2, axis, orientation, offset);
    drawAxisLine1(pic, part2, axis, orientation, offset);
}

void Plot::drawAxisLine1(PlotPic &pic, const QRectF &frame, const Axis &axis, int orientation, const QPointF &offset)
{
    if (axis.noAxis())
        return;
    const QRectF r = frame.translated(offset);
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (orientation) {
    case 0:
        pic.PicM_off(x, y + h);
        pic.PicL_off(x + w, y + h);
        break;
    case 1:
        pic.PicM_off(x, y + h);
        pic.PicL_off(x, y);
        break;
    case 2:
        pic.PicM_off(x, y);
        pic.PicL_off(x + w, y);
        break;
    case 3:
        pic.PicM_off(x + w, y + h);
        pic.PicL_off(x + w, y);
        break;
    default: break;
    }
}

void Plot::drawAxisEndCap(PlotPic &pic, const PlotSettings &settings, const QRectF &part1, const QRectF &part2,
                          const Axis &axis, int orientation, const QPointF &offset)
{
    if (axis.noAxis())
        return;
    QPointF p1 = part1.topLeft() + offset, p2 = part2.topLeft() + offset;
    // Move both points to the ends that face the gap.
    switch (orientation) {
    // Unreversed, part 1 is on the left: with parts from 100 to 180 and 200 to 300 the caps stand
    // at 180 and 200. Reversed, part 1 is on the right, so part 2's right end faces the gap
    // instead.
    case 0:
    case 2:
        if (!axis.reversed)
            p1.rx() += part1.width();
        else
            p2.rx() += part2.width();
        // Both points start at the top left, which already lies on the top edge; the bottom edge
        // is a height further down.
        if (orientation == 0) {
            p1.ry() += part1.height();
            p2.ry() += part2.height();
        }
        break;
    case 1:
    case 3:
        // Unreversed, part 1 is the lower one, so its top and the bottom of part 2 face the gap.
        if (!axis.reversed)
            p2.ry() += part2.height();
        else
            p1.ry() += part1.height();
        if (orientation == 3) {
            p1.rx() += part1.width();
            p2.rx() += part2.width();
        }
        break;
    default: return;
    }
    const bool horizontal = orientation == 0 || orientation == 2;
    // The cap length is scaled for the direction of the axis. The strokes reach s to both sides of
    // the line, so a straight cap is 2s long.
    const double s = settings.dimensions.PScale(axis.breakInfo.capLength, horizontal);
    const double q = s / 4;
    for (const QPointF &p : {p1, p2}) {
        const double x = p.x(), y = p.y();
        switch (axis.breakInfo.gapStyle) {
        case 1:
            if (horizontal) {
                pic.PicM_off(x, y + s);
                pic.PicL_off(x, y - s);
            } else {
                pic.PicM_off(x + s, y);
                pic.PicL_off(x - s, y);
            }
            break;
        case 2:
            if (horizontal) {
                pic.PicM_off(x - s, y + s);
                pic.PicL_off(x + s, y - s);
            } else {
                pic.PicM_off(x + s, y - s);
                pic.PicL_off(x - s, y + s);
            }
            break;
        case 3: {
            // Two cubic curves form an S that passes through the axis at c[3]. c[2], c[3] and c[4]
            // lie on one straight line at equal distances, so the halves join without a corner.
            QPointF c[7];
            if (horizontal) {
                c[0] = QPointF(x, y + s);
                c[1] = QPointF(x + q, y + s - q);
                c[2] = QPointF(x + q, y + q);
                c[4] = QPointF(x - q, y - q);
                c[5] = QPointF(x - q, y - s + q);
                c[6] = QPointF(x, y - s);
            } else {
                c[0] = QPointF(x - s, y);
                c[1] = QPointF(x - s + q, y + q);
                c[2] = QPointF(x - q, y + q);
                c[4] = QPointF(x + q, y - q);
                c[5] = QPointF(x + s - q, y - q);
                c[6] = QPointF(x + s, y);
            }
            c[3] = QPointF(x, y);
            // picDrawBCurve only draws lines and never moves the pen, so the start is set here and
            // the second curve goes on from the end of the first.
            pic.PicM_off(c[0].x(), c[0].y());
            picDrawBCurve(pic, &c[0], &c[1], &c[2], &c[3], 40);
            picDrawBCurve(pic, &c[3], &c[4], &c[5], &c[6], 40);
            break;
        }
        default: break;
        }
    }
}

void Plot::picDrawBCurve(PlotPic &pic, const QPointF *p0, const QPointF *p1, const QPointF *p2, const QPointF *p3,
                         int steps)
{
    if (steps <= 0 || !p0 || !p1 || !p2 || !p3)
        return;
    const double n = steps;
    const double cube = n * n * n;
    const double half = std::floor(cube / 2);
    // The cubic weights are kept as whole numbers and divided by steps cubed at the end. With 40
    // steps, k = 20 gives 8000, 24000, 24000 and 8000, which add up to 64000. The loop begins at 1
    // because the pen already stands at p0.
    for (int k = 1; k <= steps; ++k) {
        const double a = steps - k;
        const double w0 = a * a * a, w1 = 3 * a * a * k, w2 = 3 * a * k * k, w3 = double(k) * k * k;
        const double x = (w0 * p0->x() + w1 * p1->x() + w2 * p2->x() + w3 * p3->x() + half) / cube;
        const double y = (w0 * p0->y() + w1 * p1->y() + w2 * p2->y() + w3 * p3->y() + half) / cube;
        pic.PicL_off(x, y);
    }
}
