/*
 * Draws the plot marker symbols, ids 0 to 59, and converts marker ids to positions and back.
 * drawPlotMarker rounds the centre, deals with dots and tiny squares first, then turns size and
 * scale into whole-unit half extents from which a switch on the id builds the shape. Shapes of
 * several colours are painted in steps whose order matters, since later steps cover earlier ones.
 * The caller's pen, brush and antialiasing are put back on return.
 */
#include "plot/picture/MarkerSymbols.h"

#include "core/PictureWriters.h"
#include "plot/settings/DefaultPlotSettings.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{

enum { MarkerCount = 60, BarChoice = 21, DotMarker = 11 };

// Sizes up to 27: k x 0.86603 rounded, k = (size - 1) div 3.
const int triangleHeights[9] = {0, 1, 2, 3, 3, 4, 5, 6, 7};

// Helpers bound to one marker: points passed in are offsets from the centre p, with y growing
// downwards. A pen or brush they set stays on the painter until Restore in drawPlotMarker runs.
struct Shape {
    QPainter *painter;
    QPointF p;
    QPen outline;
    QPen fillPen;

    QPolygonF poly(std::initializer_list<QPointF> points) const
    {
        // The first point is repeated at the end, so the same list also gives drawPolyline a
        // closed outline. The list must hold at least one point, as first() needs one.
        QPolygonF polygon;
        polygon.reserve(int(points.size()) + 1);
        for (const QPointF &q : points)
            polygon.append(p + q);
        polygon.append(polygon.first());
        return polygon;
    }
    QRectF square(double h) const { return QRectF(p.x() - h, p.y() - h, 2 * h, 2 * h); }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(p.x() + x, p.y() + y, w, h); }

    void outlined(const QBrush &brush) const
    {
        painter->setPen(outline);
        painter->setBrush(brush);
    }
    void filledOnly(const QColor &colour) const
    {
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
    }
    void polygon(const QPolygonF &polygon) const { painter->drawPolygon(polygon, Qt::OddEvenFill); }
    void lines(std::initializer_list<QPointF> ends) const
    {
        QVector<QLineF> list;
        const QPointF *q = ends.begin();
        for (; q + 1 < ends.end(); q += 2)
            list.append(QLineF(p + q[0], p + q[1]));
        painter->setPen(outline);
        painter->drawLines(list);
    }
    void rects(const QRectF &r) const { painter->drawRects(&r, 1); }
    void centreDot(const QPen &pen) const
    {
        painter->setPen(pen);
        painter->drawPoints(&p, 1);
    }
};

} // namespace

bool isFilledMarker(int id)
{
    // These shapes take the fill colour when drawn as a dot or a tiny square, the others the line
    // colour. An id out of range counts as not filled.
    switch (id) {
    case 6: case 7: case 8: case 9: case 22: case 26: case 27: case 28: case 31: case 33: case 36: case 37:
    case 38: case 39: case 42: case 43: case 44: case 45: case 57: case 58: case 59:
        return true;
    default:
        return id >= 48 && id <= 55;
    }
}

void drawPlotMarker(QPainter *painter, int id, int size, const QPointF &centre, int scalePercent, QColor lineColour,
                    QColor fillColour, QColor contrastColour, bool smoothSmallCircles)
{
    if (painter == nullptr || !std::isfinite(centre.x()) || !std::isfinite(centre.y()))
        return;
    // Halves go up: 10.5 becomes 11 and -0.5 becomes 0. MarkerStamps rounds its centres by the
    // same rule to place its copies, so the two must stay alike.
    const QPointF p(std::floor(centre.x() + 0.5), std::floor(centre.y() + 0.5));
    const bool filled = isFilledMarker(id);
    const QPen callerPen = painter->pen();
    const QBrush callerBrush = painter->brush();
    const QPainter::RenderHints callerHints = painter->renderHints();
    const qint64 scale = scalePercent;

    // The state is put back by hand: a save and restore per marker would
    // cost more than most symbols.
    struct Restore {
        QPainter *painter;
        const QPen &pen;
        const QBrush &brush;
        QPainter::RenderHints hints;
        ~Restore()
        {
            painter->setPen(pen);
            painter->setBrush(brush);
            painter->setRenderHints(QPainter::Antialiasing, hints.testFlag(QPainter::Antialiasing));
        }
    } restore{painter, callerPen, callerBrush, callerHints};

    QPen fillPen = callerPen;
    fillPen.setColor(filled ? fillColour : lineColour);
    if (id == DotMarker || size == 0 || size == 1) {
        painter->setPen(fillPen);
        painter->drawPoints(&p, 1);
        return;
    }
    if ((size == 2 || size == 3) && scalePercent < 300) {
        // Size 2 is 2 units wide at these scales; size 3 grows by whole hundreds, so 250 percent
        // gives 2 x (250 / 100) = 4.
        const double w = size == 2 ? 2 : 2 * std::max<qint64>(1, scale / 100);
        painter->fillRect(QRectF(p.x() - w / 2, p.y() - w / 2, w, w), filled ? fillColour : lineColour);
        return;
    }
    // This test comes after the small sizes, so id 21 or an unknown id still shows as a dot at
    // sizes 0 and 1 and as a square at 2 and 3 below 300 percent.
    if (id < 0 || id >= MarkerCount || id == BarChoice)
        return;

    qint64 u;
    qint64 H;
    qint64 V;
    // Sizes 2 and 3 get here from 300 percent up. The general rule divides before it scales and
    // would give 0 for both, so these scale first, and adding half the divisor rounds H and V:
    // size 3 at 300 percent gives u 2, H 750 / 300 = 2 and V 2.23, cut to 2.
    if (size == 2) {
        u = scale / 300;
        H = (scale + 150) / 300;
        V = qint64(std::trunc((866.0 * scale + 150000) / 300000));
    } else if (size == 3) {
        u = scale / 150;
        H = (2 * scale + 150) / 300;
        V = qint64(std::trunc((1732.0 * scale + 150000) / 300000));
    } else {
        // Each division drops its fraction: size 13 at 200 percent gives 1250 / 300 = 4 and so u =
        // 8; k = 4 gives H = 8, and the table height 3 gives V = 6.
        u = ((100 * qint64(size) - 50) / 300) * scale / 100;
        const qint64 k = std::max<qint64>(0, (qint64(size) - 1) / 3);
        const qint64 v0 = size <= 27 ? triangleHeights[std::min<qint64>(k, 8)]
                                     : qint64(std::trunc((size - 1) * 0.86603 / 3));
        H = k * scale / 100;
        V = v0 * scale / 100;
    }
    // At least 1, so a negative size or a low scale still leaves squares, circles and diamonds an
    // extent. H and V have no such limit and can be 0.
    const double h = double(std::max<qint64>(1, u));
    const double d = 2 * h;
    const double tH = double(H);
    const double tV = double(V);

    QPen outline = callerPen;
    outline.setColor(lineColour);
    QPen centrePen = callerPen;
    centrePen.setColor(fillColour);
    painter->setPen(centrePen);
    const Shape s{painter, p, outline, centrePen};
    // Ids 0, 1, 2 and 5 are filled with the caller's brush, so they are hollow when it is NoBrush.
    const QBrush current = callerBrush;
    const QColor F = fillColour;
    const QColor C = contrastColour;

    // Diameters 2 to 8 are smoothed on request, 10 and up are not. The hint stays on until Restore
    // runs. Ids 10 and 28 draw their ellipses without this lambda and keep the caller's hint.
    auto circle = [&](const QBrush &brush) {
        if (smoothSmallCircles && d < 10)
            painter->setRenderHint(QPainter::Antialiasing, true);
        s.outlined(brush);
        painter->drawEllipse(s.square(h));
    };
    auto square = [&](const QBrush &brush) {
        s.outlined(brush);
        s.rects(s.square(h));
    };
    auto diamond = [&](const QBrush &brush) {
        s.outlined(brush);
        s.polygon(s.poly({{-h, 0}, {0, -h}, {h, 0}, {0, h}}));
    };
    auto upTriangle = [&](const QBrush &brush) {
        s.outlined(brush);
        s.polygon(s.poly({{-tH, tV}, {0, -tV}, {tH + 1, tV}}));
    };
    auto downTriangle = [&](const QBrush &brush) {
        s.outlined(brush);
        s.polygon(s.poly({{-tH, -tV}, {0, tV}, {tH, -tV}}));
    };
    // Background, coloured part, outline: the two-colour shapes.
    auto threeSteps = [&](const QPolygonF &whole, const QColor &back, const QPolygonF &part, const QColor &partColour) {
        // Fills without a pen stop a pixel short of their right and lower edges; the outline comes
        // last to cover those pixels, with no brush so that the colours inside stay.
        s.filledOnly(back);
        s.polygon(whole);
        s.filledOnly(partColour);
        s.polygon(part);
        s.outlined(Qt::NoBrush);
        s.polygon(whole);
    };
    auto squareSteps = [&](const QRectF &part) {
        s.filledOnly(C);
        painter->drawRect(s.square(h));
        s.filledOnly(F);
        painter->drawRect(part);
        s.outlined(Qt::NoBrush);
        s.rects(s.square(h));
    };
    auto squareWithLines = [&](std::initializer_list<QPointF> ends) {
        square(C);
        s.lines(ends);
    };
    // Background, centre line, then the outline over both.
    auto squareWithLine = [&](std::initializer_list<QPointF> ends) {
        s.filledOnly(C);
        painter->drawRect(s.square(h));
        s.lines(ends);
        s.outlined(Qt::NoBrush);
        s.rects(s.square(h));
    };
    const double r = h + 1;
    const QPolygonF D = s.poly({{-r, 0}, {0, -r}, {r, 0}, {0, r}});
    auto diamondSteps = [&](const QPolygonF *part, std::initializer_list<QPointF> centreLine) {
        s.filledOnly(C);
        s.polygon(D);
        if (part) {
            s.filledOnly(F);
            s.polygon(*part);
        }
        painter->setBrush(Qt::NoBrush);
        painter->setPen(outline);
        if (centreLine.size() == 2)
            painter->drawPolyline(s.poly(centreLine).mid(0, 2));
        painter->drawPolyline(D);
    };
    // g shrinks the two-colour triangles to about four fifths: h 10 gives g 8, base half width W
    // 16, base distance B 7 and tip distance A 9. A + B is W, so each triangle is half as high as
    // its base is long.
    const double g = h <= 3 ? h : std::trunc((4 * h + 0.5) / 5);
    const double W = 2 * g;
    const double B = g > 2 ? g - 1 : g;
    const double A = W - B;
    auto triangleSteps = [&](const QPolygonF &whole, const QPolygonF &part) { threeSteps(whole, C, part, F); };
    const QPolygonF X = s.poly({{-h, h}, {h, h}, {2 * h, 0}, {h, -h}, {-h, -h}, {-2 * h, 0}});
    const QPolygonF Q = s.poly({{-h + 0.5, h - 0.5}, {h, h - 0.5}, {h, -h}, {-h + 0.5, -h}});
    const double top = d < 7 ? -std::floor(3 * h / 2) : -h;
    // The upright leg of ids 30 to 33 stands a third of d off the centre, so that the corners' x
    // values average to the centre: h 3 gives -2, -2 and 4.
    const double xl = -std::floor(2 * h / 3);
    const double xr = std::floor(2 * h / 3);

    const auto shape = [&]() {
        switch (id) {
        case 0: circle(current); break;
        case 1: square(current); break;
        case 2: diamond(current); break;
        case 3: s.lines({{-h, -h}, {h, h}, {h, -h}, {-h, h}}); break;
        case 4: s.lines({{-h, 0}, {h, 0}, {0, -h}, {0, h}}); break;
        case 5: upTriangle(current); break;
        case 6: circle(F); break;
        case 7: square(F); break;
        case 8: diamond(F); break;
        case 9: upTriangle(F); break;
        case 10:
            s.outlined(C);
            painter->drawEllipse(s.square(h));
            s.centreDot(centrePen);
            break;
        case 12: squareWithLines({{-h, -h}, {h, h}}); break;
        case 13: squareWithLines({{-h, 0}, {h, 0}, {0, -h}, {0, h}}); break;
        case 14: s.lines({{-h, 0}, {h, 0}}); break;
        case 15:
            square(C);
            s.centreDot(outline);
            break;
        case 16: circle(C); break;
        case 17: square(C); break;
        case 18: diamond(C); break;
        case 19: upTriangle(C); break;
        case 20: s.lines({{0, -h}, {0, h}}); break;
        case 22: downTriangle(F); break;
        case 23: downTriangle(C); break;
        case 24: squareWithLines({{h, -h}, {-h, h}}); break;
        case 25: squareWithLines({{-h, -h}, {h, h}, {h, -h}, {-h, h}}); break;
        case 26: threeSteps(s.poly({{-h, -h}, {h, -h}, {h, h}, {-h, h}}), C,
                            s.poly({{-h, h}, {h, h}, {h, -h}}), F);
            break;
        case 27: threeSteps(s.poly({{-h, -h}, {h, -h}, {h, h}, {-h, h}}), C,
                            s.poly({{-h, -h}, {-h, h}, {h, -h}}), F);
            break;
        case 28:
            square(F);
            s.outlined(C);
            painter->drawEllipse(QRectF(p.x() - (h - 1), p.y() - (h - 1), d - 2, d - 2));
            break;
        case 29: {
            s.outlined(C);
            if (h < 2) {
                s.polygon(s.poly({{-1, 1}, {-1, -1}, {1, -1}, {1, 1}}));
                break;
            }
            // The arms have half width t and reach a, so h 7 gives 2 and 6, and h 2 gives 1 and 2;
            // at h 1 the cross is a plain square.
            const double t = h < 3 ? 1 : std::floor(h / 3);
            const double a = h < 3 ? 2 : 3 * t;
            s.polygon(s.poly({{-a, t}, {-a, -t}, {-t, -t}, {-t, -a}, {t, -a}, {t, -t}, {a, -t}, {a, t}, {t, t}, {t, a},
                              {-t, a}, {-t, t}}));
            break;
        }
        case 30:
        case 31:
            s.outlined(id == 30 ? C : F);
            s.polygon(s.poly({{xl, top}, {xl, top + d}, {xl + d, top + d}}));
            break;
        case 32:
        case 33:
            s.outlined(id == 32 ? C : F);
            s.polygon(s.poly({{xr, top}, {xr, top + d}, {xr - d, top + d}}));
            break;
        case 34:
            s.outlined(C);
            s.polygon(s.poly({{tH, tV + 1}, {-tH, 0}, {tH, -tV}}));
            break;
        case 35:
            s.outlined(C);
            s.polygon(s.poly({{-tH, tV + 1}, {tH, 0}, {-tH, -tV}}));
            break;
        case 36: { const QPolygonF part = s.poly({{-r, 0}, {0, -r}, {0, r}}); diamondSteps(&part, {}); break; }
        case 37: { const QPolygonF part = s.poly({{0, -r}, {r, 0}, {0, r}}); diamondSteps(&part, {}); break; }
        case 38: { const QPolygonF part = s.poly({{-r, 0}, {0, -r}, {r, 0}}); diamondSteps(&part, {}); break; }
        case 39: { const QPolygonF part = s.poly({{-r, 0}, {r, 0}, {0, r}}); diamondSteps(&part, {}); break; }
        case 40: diamondSteps(nullptr, {{0, -r}, {0, r}}); break;
        case 41: diamondSteps(nullptr, {{-r, 0}, {r, 0}}); break;
        // The coloured halves take the centre column or row with them: h + 1 covers -h to 0, while
        // id 43 covers 0 to h - 1 and the outline supplies h.
        case 42: squareSteps(s.rect(-h, -h, h + 1, d)); break;
        case 43: squareSteps(s.rect(0, -h, h, d)); break;
        case 44: squareSteps(s.rect(-h, -h, d, h + 1)); break;
        case 45: squareSteps(s.rect(-h, 0, d, h)); break;
        case 46: squareWithLine({{0, -h}, {0, h}}); break;
        case 47: squareWithLine({{-h, 0}, {h, 0}}); break;
        case 48: triangleSteps(s.poly({{-W, B}, {W, B}, {0, -A}}), s.poly({{-W, B}, {0, B}, {0, -A}})); break;
        case 49: triangleSteps(s.poly({{-W, B}, {W, B}, {0, -A}}), s.poly({{0, B}, {W, B}, {0, -A}})); break;
        case 50: triangleSteps(s.poly({{-W, -B}, {W, -B}, {0, A}}), s.poly({{-W, -B}, {0, -B}, {0, A}})); break;
        case 51: triangleSteps(s.poly({{-W, -B}, {W, -B}, {0, A}}), s.poly({{0, -B}, {W, -B}, {0, A}})); break;
        case 52: triangleSteps(s.poly({{-B, -W}, {-B, W}, {A, 0}}), s.poly({{-B, -W}, {-B, 0}, {A, 0}})); break;
        case 53: triangleSteps(s.poly({{-B, -W}, {-B, W}, {A, 0}}), s.poly({{-B, 0}, {-B, W}, {A, 0}})); break;
        case 54: triangleSteps(s.poly({{B, -W}, {B, W}, {-A, 0}}), s.poly({{B, -W}, {B, 0}, {-A, 0}})); break;
        case 55: triangleSteps(s.poly({{B, -W}, {B, W}, {-A, 0}}), s.poly({{B, 0}, {B, W}, {-A, 0}})); break;
        case 56: s.outlined(C); s.polygon(X); break;
        case 57: s.outlined(F); s.polygon(X); break;
        case 58: threeSteps(X, C, Q, F); break;
        case 59: threeSteps(X, F, Q, C); break;
        default: break;
        }
    };
    // The window draws a one-pixel outline through whole coordinates on the
    // pixels right of and below them; an SVG reader would shade the two
    // pixels either side half, and markers a pixel or two apart would run
    // into one band. The outline is moved onto the window's pixels, as
    // lines and frames are. Smoothed circles are the window's own shading.
    if (!smoothSmallCircles && movesStrokesOnScreenPixels(*painter))
        strokeOnScreenPixels(*painter, outline, p, shape);
    else
        shape();
}

int getPositionToMarker(int position)
{
    // Positions below 10, negative ones too, are their own marker ids; from 60 on the answer is 0,
    // the same as for position 0.
    if (position < 10)
        return position;
    return position < 60 ? mapPositionToMarker(position) : 0;
}

int getMarkerToPosition(int markerId)
{
    // Only ids 10 to 23 go through the map function; from 24 on a position is one less than its
    // id, so 24 gives 23 and 59 gives 58.
    if (markerId < 10 || markerId >= 24)
        return markerId < 10 ? markerId : markerId - 1;
    return mapMarkerToPosition(markerId);
}

int getVSPositionToMarker(int cell)
{
    // Cells count along rows of 5, markers down columns of 12: cell 7 is column 2, row 1, hence 2
    // x 12 + 1 = 25. A cell out of range gives 0, as cell 0 does.
    return cell >= 0 && cell < 60 ? (cell % 5) * 12 + cell / 5 : 0;
}

int getVSMarkerToPosition(int position)
{
    // The inverse of getVSPositionToMarker: 25 is row 1, column 2, hence 1 x 5 + 2 = 7.
    return position >= 0 && position < 60 ? (position % 12) * 5 + position / 12 : 0;
}
