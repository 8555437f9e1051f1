// Paints every icon, cursor and the splash picture of the program and writes
// them as PNG files beside the resource tables, together with the .qrc file
// that compiles them in. Run it after changing any artwork:
//
//     icongen [resource folder]        (default: the source tree's src/resources)
//
// Everything is drawn with QPainter so the artwork can be reviewed and changed
// as code; the output is identical on every run on the same machine.

#include "resources/MPCursors.h"
#include "resources/MPIcons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>
#include <QTextStream>
#include <QVector>
#include <QtMath>

#include <cstdio>
#include <functional>

#ifndef MP_RESOURCE_DIR
// Used when the build does not define the folder. The path is relative, so it then depends on the
// directory the program is started from.
#define MP_RESOURCE_DIR "src/resources"
#endif

namespace
{

using Painter = std::function<void(QPainter &)>;

namespace Colour
{
// The palette shared by all the artwork. A Light tone usually fills a shape and the base or Dark
// tone of the same family outlines it, as in BlueLight with Blue or MarigoldLight with
// MarigoldDark, so changing one entry recolours many icons at once.
const QColor Ink(43, 47, 54);
const QColor Axis(74, 80, 90);
const QColor Marigold(242, 156, 31);
const QColor MarigoldDark(194, 110, 0);
const QColor MarigoldLight(249, 208, 138);
const QColor Blue(47, 111, 192);
const QColor BlueDark(31, 77, 140);
const QColor BlueLight(169, 200, 238);
const QColor BluePale(221, 235, 250);
const QColor Red(208, 69, 58);
const QColor RedLight(241, 160, 152);
const QColor Green(52, 150, 88);
const QColor GreenLight(191, 227, 200);
const QColor Grid(213, 217, 223);
const QColor Header(227, 231, 236);
const QColor Paper(255, 255, 255);
const QColor Note(255, 226, 122);
const QColor NoteEdge(190, 150, 30);
const QColor NoteFold(232, 194, 80);
} // namespace Colour

// Round caps reach half the pen width past both end points and joins are rounded. That suits
// curves and free strokes; for lines that must end on an exact pixel use FlatPen.
QPen Pen(const QColor &colour, qreal width = 1.0, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(colour, width, style, Qt::RoundCap, Qt::RoundJoin);
}

QPen FlatPen(const QColor &colour, qreal width = 1.0)
{
    return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// The colour is taken by value, so the palette constant passed in stays opaque.
QColor WithAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// Sets up the image and painter for every picture except the line patterns. The painter function
// runs before this returns, so callers may capture their own locals by reference.
QImage Render(const QSize &size, const Painter &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the parts that a glyph leaves alone must come out
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paint(p);
    // Ends painting before the image is handed out; copying an image that still has an active
    // painter would force a deep copy.
    p.end();
    return image;
}

// Disabled and unavailable states: pale and colourless, same shape.
void GreyOut(QImage &image)
{
    // The colours are rewritten without touching alpha, which only works on plain ARGB. In the
    // premultiplied format a channel may not exceed its alpha, so a half transparent edge pixel
    // could end up with an invalid value.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Keeps 42 percent of the distance from white. Black (0) becomes 255 - 107 = 148 and
            // white stays 255, so a greyed picture uses only the range 148 to 255. Alpha is passed
            // through, which keeps the antialiased outline.
            const int grey = 255 - (255 - qGray(c)) * 42 / 100;
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
}

// The size is rounded because setPixelSize takes whole pixels: 7.5 is drawn as 8 and 8.5 as 9.
// Changing a size by a few tenths may therefore change nothing.
QFont Font(const QString &family, qreal pixelSize, bool bold = false, bool italic = false)
{
    QFont font(family);
    // The hint guides the choice of a substitute when the family is not installed, so a serif
    // letter is at least replaced by another serif one. It is derived from the family name alone.
    font.setStyleHint(family.contains(QLatin1String("Serif")) ? QFont::Serif : QFont::SansSerif);
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont Sans(qreal pixelSize, bool bold = false, bool italic = false)
{
    return Font(QStringLiteral("DejaVu Sans"), pixelSize, bold, italic);
}

QFont Serif(qreal pixelSize, bool bold = false, bool italic = false)
{
    return Font(QStringLiteral("DejaVu Serif"), pixelSize, bold, italic);
}

// Draws text whose inked shape, not its line box, is centred on the point.
void TextAt(QPainter &p, const QPointF &centre, const QString &text, const QFont &font, const QColor &colour)
{
    p.save();
    p.setFont(font);
    p.setPen(colour);
    // The rectangle is relative to the start of the baseline, with negative y above it. If the ink
    // runs from (1, -11) to (11, 0), its centre is (6, -5.5); to centre it on (12, 12) the
    // baseline must start at (6, 17.5), which is rounded to (6, 18). Whole pixels keep the letters
    // crisp, at the cost of up to half a pixel of centring.
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    p.drawText(QPointF(qRound(centre.x() - ink.center().x()), qRound(centre.y() - ink.center().y())), text);
    p.restore();
}

// The angle is measured in painter coordinates, where y grows downwards: 0 points right, 90 down
// and 180 left. For tip (8.5, 13), angle 0 and length 4 the other corners are (4.5, 15.2) and
// (4.5, 10.8), so the base is 1.1 times the length.
void Arrowhead(QPainter &p, const QPointF &tip, qreal angleDegrees, qreal length, const QColor &colour)
{
    const qreal a = qDegreesToRadians(angleDegrees);
    const QPointF back(-qCos(a) * length, -qSin(a) * length);
    const QPointF side(-qSin(a) * length * 0.55, qCos(a) * length * 0.55);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({tip, tip + back + side, tip + back - side}));
    p.restore();
}

// A smooth curve through steps + 1 points of a function of s from 0 to 1.
QPainterPath Curve(int steps, const std::function<QPointF(qreal)> &pointAt)
{
    // The curve is a chain of straight pieces, so steps must be high enough for the size of the
    // drawing. Dividing as qreal matters: with integers every point but the last would fall on s =
    // 0.
    QPainterPath path(pointAt(0));
    for (int i = 1; i <= steps; ++i)
        path.lineTo(pointAt(qreal(i) / steps));
    return path;
}

// Leaves its pen and brush set on the painter, unlike Bar and Polyline, which restore them. Code
// that draws after a marker has to choose its own pen and brush again.
void Marker(QPainter &p, const QPointF &centre, qreal radius, const QColor &fill, const QColor &edge)
{
    p.setPen(Pen(edge, 1.0));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

// ---------------------------------------------------------------------------
// Button faces

enum class Face { Normal, Pressed, Disabled, Selected };

// Paints the background of a button: the gradient, the border and the light or shadow inside it.
// The painter is restored at the end, so the glyph that follows starts from a clean state.
void DrawFace(QPainter &p, const QRectF &area, Face face, qreal radius)
{
    // Moving the edges in by half a pixel puts the one pixel border on pixel centres. For a 24 by
    // 24 face it runs from 0.5 to 23.5 and fills the outermost pixels.
    const QRectF box = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    QColor border;
    switch (face) {
    case Face::Pressed:
        fill.setColorAt(0, QColor(178, 186, 197));
        fill.setColorAt(1, QColor(210, 215, 222));
        border = QColor(98, 106, 117);
        break;
    case Face::Selected:
        fill.setColorAt(0, QColor(170, 202, 242));
        fill.setColorAt(1, QColor(214, 231, 251));
        border = Colour::Blue;
        break;
    // Disabled looks like Normal here because its paleness is not part of the face: Button greys
    // the finished picture, glyph included.
    case Face::Normal:
    case Face::Disabled:
        fill.setColorAt(0, QColor(252, 252, 253));
        fill.setColorAt(1, QColor(222, 226, 231));
        border = QColor(150, 157, 168);
        break;
    }
    p.save();
    p.setPen(FlatPen(border));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
    // A sunken face casts a shadow along its top edge; a raised one catches light there.
    const bool sunken = face == Face::Pressed || face == Face::Selected;
    p.setPen(FlatPen(sunken ? QColor(0, 0, 0, 55) : QColor(255, 255, 255, 220)));
    // The edge line stops short of rounded corners. With radius 0 it still keeps one pixel away,
    // so it does not run over the border at the sides.
    const qreal inset = qMax(radius, 1.0);
    p.drawLine(QPointF(box.left() + inset, box.top() + 1), QPointF(box.right() - inset, box.top() + 1));
    if (sunken)
        p.drawLine(QPointF(box.left() + 1, box.top() + inset), QPointF(box.left() + 1, box.bottom() - inset));
    p.restore();
}

// A face with a glyph drawn from the given origin; a pressed glyph sinks by a pixel.
QImage Button(const QSize &size, Face face, qreal radius, const QPointF &origin, const Painter &glyph)
{
    // The face is drawn first and the painter moved afterwards, so only the glyph shifts when
    // pressed. The glyph works in coordinates that start at origin.
    QImage image = Render(size, [&](QPainter &p) {
        DrawFace(p, QRectF(QPointF(0, 0), size), face == Face::Disabled ? Face::Normal : face, radius);
        p.translate(origin + (face == Face::Pressed ? QPointF(1, 1) : QPointF(0, 0)));
        glyph(p);
    });
    // Greying comes after the glyph is on the image, so face and glyph fade together and a glyph
    // needs no disabled variant of its own.
    if (face == Face::Disabled)
        GreyOut(image);
    return image;
}

// A glyph of the 16 by 16 design grid centred in a face of the given size.
QImage CentredButton(const QSize &size, Face face, qreal radius, const Painter &glyph)
{
    // A 24 by 24 face gives the origin (4, 4). The divisions are on integers, so an odd margin
    // would lose its half pixel and the glyph would stay aligned to whole pixels.
    return Button(size, face, radius, QPointF((size.width() - 16) / 2, (size.height() - 16) / 2), glyph);
}

// For pictures without a button face, which draw all they need themselves on the transparent
// image.
QImage Plain(const QSize &size, const Painter &paint)
{
    return Render(size, paint);
}

// ---------------------------------------------------------------------------
// Plot pieces shared by the gallery, tools and pictures

// Maps unit coordinates (u right, v up) into a pixel rectangle.
struct PlotBox {
    // Lets the same data be drawn into cards, dialog pictures and the splash picture at different
    // sizes. The rectangle is usually inset from the axes so markers do not touch them.
    QRectF area;
    qreal x(qreal u) const { return area.left() + u * area.width(); }
    // Painter y grows downwards, so v is measured up from the bottom edge. In a box from (8, 6.5)
    // to (26, 23.5) the point at(0.5, 1) is (17, 6.5), the middle of the top edge.
    qreal y(qreal v) const { return area.bottom() - v * area.height(); }
    QPointF at(qreal u, qreal v) const { return QPointF(x(u), y(v)); }
    // Converts a whole series, keeping its order. Values outside 0 to 1 are not clipped; they land
    // outside the rectangle.
    QPolygonF polyline(const QVector<QPointF> &unitPoints) const
    {
        QPolygonF points;
        for (const QPointF &u : unitPoints)
            points << at(u.x(), u.y());
        return points;
    }
};

// Separate bits, so sides combine with | and DrawAxes tests each with &. LeftAxis | BottomAxis is
// 3; the next value added would have to be 16.
enum AxisSide { LeftAxis = 1, BottomAxis = 2, RightAxis = 4, TopAxis = 8 };

// By default all sides share one colour. Plots with a second axis recolour pairs of sides so that
// each axis matches a series.
struct AxisColours {
    QColor left = Colour::Axis, bottom = Colour::Axis, right = Colour::Axis, top = Colour::Axis;
};

// Axes on the chosen sides of a rectangle whose edges lie on pixel centres.
void DrawAxes(QPainter &p, const QRectF &r, int sides, const AxisColours &colours = AxisColours(),
              qreal width = 1)
{
    p.save();
    // The lines run half a pixel past the corners because flat caps would otherwise leave the
    // corner pixel partly filled. With the left axis at x = 5.5 and the bottom axis at y = 26.5,
    // one line ends at y = 27 and the other starts at x = 5, so both cover the pixel where they
    // meet.
    if (sides & LeftAxis) {
        p.setPen(FlatPen(colours.left, width));
        p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom() + 0.5));
    }
    if (sides & BottomAxis) {
        p.setPen(FlatPen(colours.bottom, width));
        p.drawLine(QPointF(r.left() - 0.5, r.bottom()), QPointF(r.right(), r.bottom()));
    }
    if (sides & RightAxis) {
        p.setPen(FlatPen(colours.right, width));
        p.drawLine(QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom() + 0.5));
    }
    if (sides & TopAxis) {
        p.setPen(FlatPen(colours.top, width));
        p.drawLine(QPointF(r.left() - 0.5, r.top()), QPointF(r.right() + 0.5, r.top()));
    }
    p.restore();
}

// Restores the painter afterwards, so a caller's pen and brush survive the call.
void Polyline(QPainter &p, const QPolygonF &points, const QPen &pen)
{
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points);
    p.restore();
}

// The rectangle should have its corners on half pixels. The outline straddles it, so the painted
// bar is one pixel larger each way than the rectangle: a width of 4 and height of 3 starting at
// 1.5 covers 5 by 4 pixels.
void Bar(QPainter &p, const QRectF &r, const QColor &fill, const QColor &edge)
{
    p.save();
    p.setPen(FlatPen(edge));
    p.setBrush(fill);
    p.drawRect(r);
    p.restore();
}

// A column from unit value v0 to v1 at centre u, width w in units.
void Column(QPainter &p, const PlotBox &b, qreal u, qreal w, qreal v0, qreal v1, const QColor &fill,
            const QColor &edge)
{
    // Each edge is rounded by itself and then moved to a pixel centre, so bars have sharp sides.
    // In the single card box, u = 0.1, w = 0.17 and values 0 to 0.55 give x from 8.27 to 11.33 and
    // y from 14.15 to 23.5, which snap to the rectangle (8.5, 14.5) to (11.5, 24.5). v1 must not
    // be below v0, or the rectangle has a negative height.
    Bar(p,
        QRectF(QPointF(qRound(b.x(u - w / 2)) + 0.5, qRound(b.y(v1)) + 0.5),
               QPointF(qRound(b.x(u + w / 2)) + 0.5, qRound(b.y(v0)) + 0.5)),
        fill, edge);
}

// A horizontal bar from unit value u0 to u1 at height v, thickness h in units.
void HBar(QPainter &p, const PlotBox &b, qreal v, qreal h, qreal u0, qreal u1, const QColor &fill,
          const QColor &edge)
{
    // The upper edge comes from v + h / 2, because a larger v means a smaller y on the painter. u1
    // must not be below u0.
    Bar(p,
        QRectF(QPointF(qRound(b.x(u0)) + 0.5, qRound(b.y(v + h / 2)) + 0.5),
               QPointF(qRound(b.x(u1)) + 0.5, qRound(b.y(v - h / 2)) + 0.5)),
        fill, edge);
}

// A positive sign draws a plus, a negative one a minus and 0 leaves the lens empty. radius, handle
// and handleWidth are in pixels, so toolbar and palette can use different sizes.
void MagnifierGlyph(QPainter &p, const QPointF &centre, qreal radius, qreal handle, qreal handleWidth,
                    int sign)
{
    p.save();
    // 0.72 of the radius in both directions lies just on the rim of the circle (1.02 radii out
    // along the diagonal). The handle starts there and is drawn before the lens, which covers its
    // round cap.
    const QPointF d(radius * 0.72, radius * 0.72);
    p.setPen(Pen(Colour::Ink, handleWidth));
    p.drawLine(centre + d, centre + d + QPointF(handle, handle));
    p.setPen(Pen(Colour::Ink, qMax(1.2, radius / 3.5)));
    QRadialGradient glass(centre - QPointF(radius / 3, radius / 3), radius * 1.3);
    glass.setColorAt(0, Qt::white);
    glass.setColorAt(1, Colour::BlueLight);
    p.setBrush(glass);
    p.drawEllipse(centre, radius, radius);
    if (sign != 0) {
        const qreal s = radius * 0.5;
        p.setPen(Pen(Colour::Ink, qMax(1.2, radius / 4)));
        p.drawLine(centre - QPointF(s, 0), centre + QPointF(s, 0));
        if (sign > 0)
            p.drawLine(centre - QPointF(0, s), centre + QPointF(0, s));
    }
    p.restore();
}

// A posted note with a folded corner, optionally written on; drawn in a square.
void NoteGlyph(QPainter &p, const QRectF &r, bool withText)
{
    // The fold takes 30 percent of the width. The outline goes around the sheet and cuts the lower
    // right corner by that length; the flap is a second triangle laid into the same corner with
    // the same pen.
    const qreal fold = r.width() * 0.3;
    QPainterPath note;
    note.moveTo(r.topLeft());
    note.lineTo(r.topRight());
    note.lineTo(r.right(), r.bottom() - fold);
    note.lineTo(r.right() - fold, r.bottom());
    note.lineTo(r.bottomLeft());
    note.closeSubpath();
    p.save();
    p.setPen(FlatPen(Colour::NoteEdge));
    p.setBrush(Colour::Note);
    p.drawPath(note);
    QPainterPath flap;
    flap.moveTo(r.right(), r.bottom() - fold);
    flap.lineTo(r.right() - fold, r.bottom() - fold);
    flap.lineTo(r.right() - fold, r.bottom());
    flap.closeSubpath();
    p.setBrush(Colour::NoteFold);
    p.drawPath(flap);
    if (withText) {
        p.setPen(FlatPen(QColor(112, 92, 30)));
        // Three lines at fifths of the height, snapped to pixel centres. For a square from 7.5 to
        // 24.5 the step is 3.4 and the lines fall on 11.5, 14.5 and 18.5. The last one ends at
        // 18.4 instead of 22.5 so that it stays clear of the fold.
        const qreal step = r.height() / 5;
        for (int i = 1; i <= 3; ++i) {
            const qreal y = qRound(r.top() + i * step) + 0.5;
            const qreal right = i == 3 ? r.right() - fold - 1 : r.right() - 2;
            p.drawLine(QPointF(r.left() + 2, y), QPointF(right, y));
        }
    }
    p.restore();
}

// ---------------------------------------------------------------------------
// Gallery menu (32 by 32)

struct Card {
    QRectF axes; // axis lines on pixel centres
    PlotBox box; // where the data goes
};

// Sets the pen and brush without restoring them, so whatever is drawn next on the card must choose
// its own.
void CardPaper(QPainter &p, const QRectF &r, const QColor &fill,
               const QPen &edge = FlatPen(QColor(176, 182, 191)))
{
    p.setPen(edge);
    p.setBrush(fill);
    p.drawRoundedRect(r, 2.5, 2.5);
}

// Draws only the paper and returns where things belong on it. The axes are left to the caller,
// since some plots need other sides, dashes or crossing axes.
Card SingleCard(QPainter &p, bool dashed = false)
{
    if (dashed)
        CardPaper(p, QRectF(0.5, 0.5, 31, 31), Colour::Paper, QPen(QColor(140, 147, 158), 1, Qt::DashLine));
    else
        CardPaper(p, QRectF(0.5, 0.5, 31, 31), Colour::Paper);
    // The data rectangle starts 2.5 pixels right of the left axis and ends 3 pixels above the
    // bottom one, which leaves room for markers at unit coordinate 0.
    return Card{QRectF(QPointF(5.5, 4.5), QPointF(27.5, 26.5)),
                PlotBox{QRectF(QPointF(8, 6.5), QPointF(26, 23.5))}};
}

// The group icons show a stack of plots: the submenu holds several kinds.
Card StackedCard(QPainter &p)
{
    // The sheets are painted from back to front, each two pixels further left and down, so only
    // the edges of the rear ones remain visible. The returned rectangles belong to the front
    // sheet.
    CardPaper(p, QRectF(4.5, 0.5, 27, 27), QColor(232, 235, 239));
    CardPaper(p, QRectF(2.5, 2.5, 27, 27), QColor(244, 245, 247));
    CardPaper(p, QRectF(0.5, 4.5, 27, 27), Colour::Paper);
    return Card{QRectF(QPointF(4.5, 8.5), QPointF(24.5, 27.5)),
                PlotBox{QRectF(QPointF(7, 10.5), QPointF(23.5, 25))}};
}

void LineSeries(QPainter &p, const PlotBox &b, const QVector<QPointF> &pts, const QColor &colour,
                bool markers, qreal markerRadius = 1.9)
{
    // The points are mapped once and used for both line and markers, so they cannot drift apart.
    // Markers come second and their paper fill hides the line inside them.
    const QPolygonF line = b.polyline(pts);
    Polyline(p, line, Pen(colour, 1.5));
    if (markers) {
        for (const QPointF &pt : line)
            Marker(p, pt, markerRadius, Colour::Paper, colour);
    }
}

const QVector<QPointF> &LinePoints()
{
    // The same five points serve the line plot, the template and the plot sizing picture. They
    // live as long as the program, so returning a reference is valid.
    static const QVector<QPointF> points{{0, 0.12}, {0.25, 0.5}, {0.5, 0.32}, {0.75, 0.78}, {1, 0.62}};
    return points;
}

void PaintLinePlot(QPainter &p, const PlotBox &b)
{
    LineSeries(p, b, LinePoints(), Colour::Blue, true);
}

void PaintScatter(QPainter &p, const PlotBox &b)
{
    static const QVector<QPointF> points{{0.02, 0.12}, {0.2, 0.42},  {0.3, 0.08}, {0.48, 0.3},
                                         {0.55, 0.68}, {0.78, 0.45}, {0.8, 0.95}, {1, 0.72}};
    for (const QPointF &u : points)
        Marker(p, b.at(u.x(), u.y()), 1.8, Colour::Marigold, Colour::MarigoldDark);
}

void PaintTwoCurves(QPainter &p, const PlotBox &b)
{
    LineSeries(p, b, {{0, 0.1}, {0.33, 0.42}, {0.66, 0.55}, {1, 0.92}}, Colour::Blue, true);
    LineSeries(p, b, {{0, 0.85}, {0.33, 0.52}, {0.66, 0.4}, {1, 0.12}}, Colour::MarigoldDark, true);
}

void PaintHighLow(QPainter &p, const PlotBox &b)
{
    static const qreal lows[] = {0.08, 0.3, 0.22, 0.5};
    static const qreal highs[] = {0.55, 0.75, 0.62, 0.98};
    for (int i = 0; i < 4; ++i) {
        // The stem is snapped to a pixel centre, and the ticks use the same x so that they meet
        // it.
        const qreal x = qRound(b.x(0.08 + i * 0.28)) + 0.5;
        const qreal lo = b.y(lows[i]);
        const qreal hi = b.y(highs[i]);
        p.setPen(FlatPen(Colour::Blue, 1.5));
        p.drawLine(QPointF(x, lo), QPointF(x, hi));
        p.setPen(FlatPen(Colour::Blue, 1));
        // lo is the larger y, so a share of hi - lo moves upwards. The left tick sits 30 percent
        // and the right one 70 percent of the way from low to high. For the first bar lo is 22.14
        // and hi 14.15, which puts the ticks at 20.5 and 17.5.
        p.drawLine(QPointF(x - 2.5, qRound(lo + (hi - lo) * 0.3) + 0.5),
                   QPointF(x, qRound(lo + (hi - lo) * 0.3) + 0.5));
        p.drawLine(QPointF(x, qRound(lo + (hi - lo) * 0.7) + 0.5),
                   QPointF(x + 2.5, qRound(lo + (hi - lo) * 0.7) + 0.5));
    }
}

void PaintStep(QPainter &p, const PlotBox &b)
{
    // Neighbouring points share either u or v, so each piece is level or upright. The flat pen
    // with its mitred joins keeps the corners square.
    Polyline(p,
             b.polyline({{0, 0.1},
                         {0.22, 0.1},
                         {0.22, 0.48},
                         {0.46, 0.48},
                         {0.46, 0.3},
                         {0.7, 0.3},
                         {0.7, 0.82},
                         {1, 0.82}}),
             FlatPen(Colour::Blue, 1.5));
}

void PaintFill(QPainter &p, const PlotBox &b)
{
    const QVector<QPointF> top{{0, 0.3}, {0.25, 0.58}, {0.5, 0.42}, {0.75, 0.85}, {1, 0.66}};
    // The curve becomes a closed area by adding a point on the baseline at each end. Only the
    // upper edge is stroked afterwards, so the sides and the base get no outline.
    QPolygonF area = b.polyline(top);
    area.prepend(b.at(0, 0));
    area.append(b.at(1, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::MarigoldLight);
    p.drawPolygon(area);
    Polyline(p, b.polyline(top), Pen(Colour::MarigoldDark, 1.5));
}

// The radii are pixels multiplied by scale, not unit coordinates, so bubbles do not grow with the
// box. The translucent fill lets whatever lies beneath show through.
void PaintBubbles(QPainter &p, const PlotBox &b, qreal scale)
{
    struct Bubble {
        qreal u, v, r;
        bool blue;
    };
    static const Bubble bubbles[] = {
        {0.15, 0.25, 3, true}, {0.45, 0.6, 5.5, false}, {0.78, 0.3, 4, true}, {0.88, 0.85, 2.5, false}};
    for (const Bubble &bubble : bubbles) {
        const QColor colour = bubble.blue ? Colour::Blue : Colour::Marigold;
        p.setPen(Pen(bubble.blue ? Colour::BlueDark : Colour::MarigoldDark, 1));
        p.setBrush(WithAlpha(colour, 140));
        p.drawEllipse(b.at(bubble.u, bubble.v), bubble.r * scale, bubble.r * scale);
    }
}

// Probability paper: grid lines at 1, 10, 25, 50, 75, 90 and 99 percent.
const qreal probabilityLevels[] = {-2.33, -1.28, -0.67, 0, 0.67, 1.28, 2.33};

// Spreads -2.6 to 2.6 over 0 to 1, a little wider than the outermost level. So -2.33 lands at
// 0.05, 0 at 0.5 and 2.33 at 0.95, and the outer grid lines stay inside the box.
qreal ProbabilityUnit(qreal z)
{
    return (z + 2.6) / 5.2;
}

// With bothAxes the grid and the marker positions use the probability scale across as well as up;
// without it the horizontal axis is treated as linear.
void PaintProbability(QPainter &p, const PlotBox &b, bool bothAxes)
{
    p.setPen(FlatPen(Colour::Grid));
    for (qreal z : probabilityLevels) {
        const qreal y = qRound(b.y(ProbabilityUnit(z))) + 0.5;
        p.drawLine(QPointF(b.area.left() - 1, y), QPointF(b.area.right() + 1, y));
        if (bothAxes) {
            const qreal x = qRound(b.x(ProbabilityUnit(z))) + 0.5;
            p.drawLine(QPointF(x, b.area.top() - 1), QPointF(x, b.area.bottom() + 1));
        }
    }
    p.setPen(Pen(Colour::Ink, 1));
    p.drawLine(b.at(0, 0.04), b.at(1, 0.96));
    static const qreal offsets[] = {0.05, -0.04, 0.03, -0.03, 0.04, -0.05, 0.02};
    for (int i = 0; i < 7; ++i) {
        // On a linear axis the seven points are evenly spaced in the middle of their slots, from
        // 0.07 to 0.93. Their heights follow the levels, shifted by a small offset so that they
        // scatter around the straight line. The count 7 must match both arrays.
        const qreal u = bothAxes ? ProbabilityUnit(probabilityLevels[i]) : (i + 0.5) / 7.0;
        const qreal v = ProbabilityUnit(probabilityLevels[i]) + offsets[i];
        Marker(p, b.at(u, v), 1.8, Colour::Marigold, Colour::MarigoldDark);
    }
}

void PaintHistogram(QPainter &p, const PlotBox &b)
{
    static const qreal heights[] = {0.14, 0.4, 0.76, 0.96, 0.68, 0.34, 0.12};
    // Must equal the number of heights. Each column is as wide as its slot, so the columns touch,
    // unlike those of the bar charts.
    const int n = 7;
    for (int i = 0; i < n; ++i) {
        const qreal u0 = qreal(i) / n, u1 = qreal(i + 1) / n;
        Column(p, b, (u0 + u1) / 2, u1 - u0, 0, heights[i], Colour::BlueLight, Colour::Blue);
    }
}

// q holds five values in ascending order: lower whisker end, lower box edge, middle line, upper
// box edge and upper whisker end. u is the centre and w the full width of the box, both in unit
// coordinates.
void PaintBoxPlot(QPainter &p, const PlotBox &b, qreal u, qreal w, const qreal (&q)[5], const QColor &fill,
                  const QColor &edge)
{
    const qreal x = qRound(b.x(u)) + 0.5;
    p.setPen(FlatPen(edge));
    // The whisker is drawn in one piece through the full range; the box painted later covers its
    // middle part.
    p.drawLine(QPointF(x, b.y(q[0])), QPointF(x, b.y(q[4])));
    // The half width is rounded to whole pixels so both sides stay sharp. For w = 0.36 in a box 18
    // pixels wide it is 3.24, rounded to 3, and the end caps reach half as far.
    const qreal hw = qRound(b.area.width() * w / 2);
    p.drawLine(QPointF(x - hw / 2, qRound(b.y(q[0])) + 0.5), QPointF(x + hw / 2, qRound(b.y(q[0])) + 0.5));
    p.drawLine(QPointF(x - hw / 2, qRound(b.y(q[4])) + 0.5), QPointF(x + hw / 2, qRound(b.y(q[4])) + 0.5));
    Bar(p, QRectF(QPointF(x - hw, qRound(b.y(q[3])) + 0.5), QPointF(x + hw, qRound(b.y(q[1])) + 0.5)), fill,
        edge);
    // Drawn after the box, whose fill would otherwise hide the middle line.
    p.setPen(FlatPen(Colour::Ink, 1.5));
    p.drawLine(QPointF(x - hw, qRound(b.y(q[2]))), QPointF(x + hw, qRound(b.y(q[2]))));
}

void PaintBoxes(QPainter &p, const PlotBox &b)
{
    const qreal first[5] = {0.05, 0.3, 0.45, 0.62, 0.85};
    const qreal second[5] = {0.2, 0.45, 0.62, 0.78, 1.0};
    PaintBoxPlot(p, b, 0.25, 0.36, first, Colour::MarigoldLight, Colour::MarigoldDark);
    PaintBoxPlot(p, b, 0.75, 0.36, second, Colour::BlueLight, Colour::Blue);
}

void PaintPercentile(QPainter &p, const PlotBox &b)
{
    p.setPen(QPen(Colour::Grid, 1, Qt::DashLine));
    for (qreal v : {0.25, 0.5, 0.75}) {
        const qreal y = qRound(b.y(v)) + 0.5;
        p.drawLine(QPointF(b.area.left() - 1, y), QPointF(b.area.right() + 1, y));
    }
    QVector<QPointF> points;
    for (int i = 0; i <= 5; ++i) {
        const qreal u = i / 5.0;
        // An S-shaped curve through six points, symmetric about u = 0.5. It starts at 0.02, passes
        // 0.32 at u = 0.4 and 0.68 at u = 0.6, and ends at 0.98, so it stays inside the box
        // without clipping.
        points << QPointF(u, 1.0 / (1.0 + qExp(-(u - 0.5) * 7.5)));
    }
    LineSeries(p, b, points, Colour::Blue, true);
}

void PaintDots(QPainter &p, const PlotBox &b)
{
    static const qreal values[3][4] = {
        {0.05, 0.33, 0.6, 0.85}, {0.25, 0.5, 0.75, 1.0}, {0.0, 0.25, 0.5, 0.72}};
    for (int c = 0; c < 3; ++c) {
        const qreal u = 0.12 + c * 0.38;
        // Each value adds a quarter, so the 4 must match the row length. The first group gives
        // 1.83 / 4 = 0.46. The line at the mean goes down before the dots, which then lie on top
        // of it.
        qreal mean = 0;
        for (qreal v : values[c])
            mean += v / 4;
        p.setPen(FlatPen(Colour::MarigoldDark, 1.5));
        p.drawLine(b.at(u - 0.14, mean), b.at(u + 0.14, mean));
        for (qreal v : values[c])
            Marker(p, b.at(u, v), 1.4, Colour::Blue, Colour::BlueDark);
    }
}

void PaintSummaryColumns(QPainter &p, const PlotBox &b)
{
    static const qreal means[] = {0.45, 0.72, 0.55};
    for (int i = 0; i < 3; ++i) {
        const qreal u = 0.17 + i * 0.33;
        Column(p, b, u, 0.22, 0, means[i], Colour::BlueLight, Colour::Blue);
        const qreal x = qRound(b.x(u)) + 0.5;
        // The error bar reaches 0.16 above the column and 0.1 down into it, with a cap at the
        // upper end only. The tallest column ends at 0.72 + 0.16 = 0.88, which still fits in the
        // box.
        const qreal top = qRound(b.y(means[i] + 0.16)) + 0.5;
        p.setPen(FlatPen(Colour::Ink));
        p.drawLine(QPointF(x, top), QPointF(x, b.y(means[i] - 0.1)));
        p.drawLine(QPointF(x - 2, top), QPointF(x + 2, top));
    }
}

// The order matters: GalleryIcon casts (id - 19) % 4 to this type. Inserting or moving a kind
// would change which picture eight icon ids show.
enum class BarKind { Plain, Stacked, TwoSeries, Floating };

// Four bars of a bar chart: columns rise from the bottom axis, horizontal bars
// grow from the left one.
void PaintBars(QPainter &p, const PlotBox &b, BarKind kind, bool horizontal)
{
    // lengths holds the value at the end of each bar, starts where a floating bar begins and
    // splits where a stacked bar changes colour. Each start and split must stay below the length
    // at the same index, or the segment turns inside out.
    static const qreal lengths[] = {0.55, 0.95, 0.4, 0.75};
    static const qreal starts[] = {0.2, 0.4, 0.1, 0.3};
    static const qreal splits[] = {0.3, 0.55, 0.2, 0.45};
    // Takes values along the bar, whatever its direction, so the kinds below are described once
    // for both orientations. The flag second picks the marigold colours.
    const auto segment = [&](qreal at, qreal from, qreal to, bool second) {
        const QColor fill = second ? Colour::MarigoldLight : Colour::BlueLight;
        const QColor edge = second ? Colour::MarigoldDark : Colour::Blue;
        if (horizontal)
            HBar(p, b, at, 0.17, from, to, fill, edge);
        else
            Column(p, b, at, 0.17, from, to, fill, edge);
    };
    for (int i = 0; i < 4; ++i) {
        // The four centres are spread so that bars 0.17 thick keep a gap: 0.1, 0.365, 0.63 and
        // 0.895 for columns, and nearly the same for horizontal bars.
        const qreal at = horizontal ? 0.12 + i * 0.255 : 0.1 + i * 0.265;
        switch (kind) {
        case BarKind::Stacked:
            segment(at, 0, splits[i], false);
            segment(at, splits[i], lengths[i], true);
            break;
        case BarKind::TwoSeries:
            // Two series are shown by alternating colours, so the bars with index 1 and 3 are
            // marigold. All of them start at the axis.
            segment(at, 0, lengths[i], i % 2 == 1);
            break;
        case BarKind::Floating:
            segment(at, starts[i], lengths[i], false);
            break;
        case BarKind::Plain:
            segment(at, 0, lengths[i], false);
            break;
        }
    }
}

void PaintPolar(QPainter &p)
{
    const QPointF c(16, 16);
    CardPaper(p, QRectF(0.5, 0.5, 31, 31), Colour::Paper);
    p.setBrush(Qt::NoBrush);
    p.setPen(FlatPen(Colour::Grid));
    for (qreal r : {4.5, 9.0, 13.5})
        p.drawEllipse(c, r, r);
    // Four diameters at 0, 45, 90 and 135 degrees make the eight spokes of the polar grid.
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(45.0 * i);
        const QPointF d(qCos(a) * 13.5, qSin(a) * 13.5);
        p.drawLine(c - d, c + d);
    }
    // The absolute value of cos 2t gives four petals, along the horizontal and vertical spokes.
    // They reach 12.5 pixels and so stay inside the outer grid circle of 13.5. The y part is
    // negated because painter y grows downwards; 180 steps put a point every 2 degrees.
    const QPainterPath rose = Curve(180, [c](qreal s) {
        const qreal t = s * 2 * M_PI;
        const qreal r = 12.5 * qAbs(qCos(2 * t));
        return c + QPointF(r * qCos(t), -r * qSin(t));
    });
    p.setPen(Pen(Colour::Blue, 1.3));
    p.setBrush(WithAlpha(Colour::Blue, 50));
    p.drawPath(rose);
}

void PaintPie(QPainter &p, const QPointF &centre, qreal radius, qreal explode)
{
    struct Slice {
        qreal share;
        QColor colour;
    };
    const Slice slices[] = {
        {0.4, Colour::Blue}, {0.25, Colour::Marigold}, {0.2, Colour::Green}, {0.15, Colour::Red}};
    // Qt counts arc angles counter-clockwise from three o'clock, so starting at 90 with negative
    // spans runs clockwise from the top. The shares add up to 1 and close the circle; the first
    // slice of 0.4 goes from 90 to -54 degrees.
    qreal start = 90;
    for (int i = 0; i < 4; ++i) {
        const qreal span = -slices[i].share * 360;
        const qreal mid = qDegreesToRadians(start + span / 2);
        // Only the second slice is pulled out, along its own middle direction. That is -54 - 45 =
        // -99 degrees, so with explode = 2 it moves by about (-0.3, 2), almost straight down.
        const QPointF shift = i == 1 ? QPointF(qCos(mid) * explode, -qSin(mid) * explode) : QPointF();
        // The whole bounding square moves with the slice, so the tip of the wedge, taken from its
        // centre, and the arc shift together.
        const QRectF r(centre + shift - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
        QPainterPath wedge;
        wedge.moveTo(r.center());
        wedge.arcTo(r, start, span);
        wedge.closeSubpath();
        p.setPen(Pen(Colour::Paper, 1));
        p.setBrush(slices[i].colour);
        p.drawPath(wedge);
        start += span;
    }
}

void PaintFunction(QPainter &p, const Card &card)
{
    const QRectF a = card.axes;
    // The axes cross in the middle of the card. For the single card the centre (16.5, 15.5) snaps
    // to (17.5, 16.5).
    const qreal cx = qRound(a.center().x()) + 0.5, cy = qRound(a.center().y()) + 0.5;
    p.setPen(FlatPen(Colour::Axis));
    p.drawLine(QPointF(a.left() - 2, cy), QPointF(a.right() + 2, cy));
    p.drawLine(QPointF(cx, a.top() - 1), QPointF(cx, a.bottom() + 2));
    // One full period spans the width of the axes plus a pixel at each end. The phase is measured
    // from cx, so the wave passes through the crossing point, and subtracting from cy makes
    // positive values go up.
    const QPainterPath wave = Curve(60, [&](qreal s) {
        const qreal x = a.left() - 1 + s * (a.width() + 2);
        return QPointF(x, cy - 8.5 * qSin((x - cx) / (a.width() + 2) * 2 * M_PI));
    });
    p.setPen(Pen(Colour::Blue, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(wave);
    TextAt(p, QPointF(8, 8), QStringLiteral("f"), Serif(12, true, true), Colour::MarigoldDark);
}

void PaintTextPlot(QPainter &p, const PlotBox &b)
{
    TextAt(p, b.at(0.1, 0.25), QStringLiteral("A"), Sans(9, true), Colour::Blue);
    TextAt(p, b.at(0.45, 0.78), QStringLiteral("B"), Sans(9, true), Colour::MarigoldDark);
    TextAt(p, b.at(0.85, 0.42), QStringLiteral("C"), Sans(9, true), Colour::Ink);
}

void PaintTemplate(QPainter &p)
{
    const Card card = SingleCard(p, true);
    // The axes are drawn by hand because DrawAxes uses solid pens only.
    p.setPen(QPen(QColor(120, 127, 138), 1, Qt::DashLine));
    p.drawLine(QPointF(card.axes.left(), card.axes.top()), QPointF(card.axes.left(), card.axes.bottom()));
    p.drawLine(QPointF(card.axes.left(), card.axes.bottom()), QPointF(card.axes.right(), card.axes.bottom()));
    QPen curve(Colour::Blue, 1.5, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
    // Dash lengths count in pen widths: at 1.5 pixels wide this gives dashes of 3 pixels and gaps
    // of 2.25. The flat cap matters, as round caps would eat into the gaps.
    curve.setDashPattern({2, 1.5});
    Polyline(p, card.box.polyline(LinePoints()), curve);
    // The blank form: empty markers waiting for data.
    for (const QPointF &pt : card.box.polyline(LinePoints()))
        Marker(p, pt, 1.9, Colour::Paper, QColor(120, 127, 138));
}

// Paints ids 0 to 31. Pictures with a layout of their own return early; the others get a single
// card, then their axes and finally the data painter chosen in the switch. An early return must
// draw its own paper, because nothing has been painted before it.
QImage GalleryIcon(int id)
{
    return Plain(QSize(32, 32), [id](QPainter &p) {
        if (id == 27) {
            PaintPolar(p);
            return;
        }
        if (id == 31) {
            PaintTemplate(p);
            return;
        }
        if (id == 0 || id == 10 || id == 18) {
            const Card card = StackedCard(p);
            DrawAxes(p, card.axes, LeftAxis | BottomAxis);
            if (id == 0)
                PaintLinePlot(p, card.box);
            else if (id == 10) {
                PaintHistogram(p, card.box);
                // The bell peaks at u = 0.46 with a height of 0.98, close to the tallest of the
                // histogram columns beneath it.
                const QPainterPath bell = Curve(
                    40, [&](qreal u) { return card.box.at(u, qExp(-qPow((u - 0.46) / 0.2, 2) / 2) * 0.98); });
                p.setPen(Pen(Colour::MarigoldDark, 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawPath(bell);
            } else
                PaintBars(p, card.box, BarKind::Plain, false);
            return;
        }
        if (id == 28) {
            CardPaper(p, QRectF(0.5, 0.5, 31, 31), Colour::Paper);
            PaintPie(p, QPointF(15.5, 16.5), 12, 2);
            return;
        }
        // A modifiable copy: the cases with extra axes move the edges of its rectangles before
        // anything is drawn with them.
        Card card = SingleCard(p);
        if (id == 29) {
            PaintFunction(p, card);
            return;
        }
        AxisColours colours;
        int sides = LeftAxis | BottomAxis;
        // The right axis goes to 26.5 and the data ends at 23.5 instead of 26, so the markers stay
        // 3 pixels clear of it. Each axis takes the colour of one of the two series.
        if (id == 3 || id == 25) { // second Y axis on the right
            sides |= RightAxis;
            colours.left = Colour::Blue;
            colours.right = Colour::MarigoldDark;
            card.axes.setRight(26.5);
            card.box.area.setRight(23.5);
        }
        // The top axis lies at 4.5, so the data is lowered from 6.5 to 7.5 to keep its distance.
        if (id == 4 || id == 21) { // second X axis at the top
            sides |= TopAxis;
            colours.bottom = Colour::Blue;
            colours.top = Colour::MarigoldDark;
            card.box.area.setTop(7.5);
        }
        if (id == 5) {
            sides |= RightAxis | TopAxis;
            colours.left = colours.bottom = Colour::Blue;
            colours.right = colours.top = Colour::MarigoldDark;
            card.axes.setRight(26.5);
            card.box.area.setRight(23.5);
            card.box.area.setTop(7.5);
        }
        // Taken by reference after the adjustments above, so the data painters and the axes agree
        // on the final layout.
        const PlotBox &b = card.box;
        DrawAxes(p, card.axes, sides, colours);
        // The kind repeats every four ids. Id 21 gives 2, two series as horizontal bars, and id 25
        // gives 2 again as columns; these are the two ids that received a second value axis above.
        if (id >= 19 && id <= 26) {
            // horizontal bars, then columns: plain, stacked, two series, floating
            const bool horizontal = id <= 22;
            // Horizontal bars grow from the left axis at 5.5, so their box starts right beside it
            // at 6 instead of leaving the usual gap. Its top stays lower for id 21, which has an
            // axis there.
            PlotBox bars = b;
            if (horizontal)
                bars.area = QRectF(QPointF(6, id == 21 ? 7.5 : 6.5), QPointF(26, 24.5));
            PaintBars(p, bars, static_cast<BarKind>((id - 19) % 4), horizontal);
            return;
        }
        switch (id) {
        case 1:
            PaintLinePlot(p, b);
            break;
        case 2:
            PaintScatter(p, b);
            break;
        case 3:
        case 4:
        case 5:
            PaintTwoCurves(p, b);
            break;
        case 6:
            PaintHighLow(p, b);
            break;
        case 7:
            PaintStep(p, b);
            break;
        case 8:
            PaintFill(p, b);
            break;
        case 9:
            PaintBubbles(p, b, 1);
            break;
        case 11:
            PaintProbability(p, b, false);
            break;
        case 12:
            PaintProbability(p, b, true);
            break;
        case 13:
            PaintHistogram(p, b);
            break;
        case 14:
            PaintBoxes(p, b);
            break;
        case 15:
            PaintPercentile(p, b);
            break;
        case 16:
            PaintDots(p, b);
            break;
        case 17:
            PaintSummaryColumns(p, b);
            break;
        case 30:
            PaintTextPlot(p, b);
            break;
        default:
            break;
        }
    });
}

// ---------------------------------------------------------------------------
// Data window (header buttons, home corner, split buttons)

QImage HeaderButton(const QSize &size, Face face, const Painter &glyph)
{
    // Square corners and no offset, so the glyph is drawn in the coordinates of the whole button,
    // not on the 16 by 16 grid.
    return Button(size, face, 0, QPointF(0, 0), glyph);
}

// The outline has the colour of the fill and makes the shape about half a pixel larger with
// softened corners. The pen and brush stay set afterwards.
void Triangle(QPainter &p, const QPointF &a, const QPointF &b, const QPointF &c, const QColor &colour)
{
    p.setPen(Pen(colour, 1));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({a, b, c}));
}

void HouseGlyph(QPainter &p, const QPointF &centre)
{
    const qreal x = centre.x(), y = centre.y();
    p.setPen(FlatPen(Colour::Ink));
    p.setBrush(Colour::Paper);
    p.drawRect(QRectF(QPointF(x - 5.5, y - 1.5), QPointF(x + 5.5, y + 6.5)));
    p.setBrush(Colour::Marigold);
    p.drawRect(QRectF(QPointF(x - 1.5, y + 1.5), QPointF(x + 1.5, y + 6.5)));
    // The roof comes last because its lower edge lies one pixel below the top edge of the wall and
    // must cover it.
    p.setPen(Pen(Colour::Ink, 1));
    p.setBrush(Colour::Red);
    p.drawPolygon(QPolygonF({QPointF(x, y - 7.5), QPointF(x + 8, y - 0.5), QPointF(x - 8, y - 0.5)}));
}

QImage DataWindowIcon(int id)
{
    // Pressed comes before Disabled in this table; the other tables of three faces in the program
    // have them the other way round. Copying one table over another would swap the two states.
    static const Face faces[] = {Face::Normal, Face::Pressed, Face::Disabled};
    // Ids 32 to 34 are the low button with the arrow down, 35 to 37 the tall one with the arrow
    // up. Id 36 gives (36 - 32) % 3 = 1, the pressed state of the tall one.
    if (id <= 37) {
        const bool expand = id < 35;
        const Face face = faces[(id - 32) % 3];
        const QSize size(15, expand ? 28 : 46);
        return HeaderButton(size, face, [expand, size](QPainter &p) {
            const qreal cy = size.height() / 2.0;
            if (expand)
                Triangle(p, QPointF(4, cy - 2), QPointF(11, cy - 2), QPointF(7.5, cy + 2.5), Colour::Ink);
            else
                Triangle(p, QPointF(4, cy + 2), QPointF(11, cy + 2), QPointF(7.5, cy - 2.5), Colour::Ink);
        });
    }
    // Home corners: 38 to 40 are 28 pixels high and 41 to 43 are 46, the same two heights as the
    // header buttons above.
    if (id <= 43) {
        const bool expanded = id >= 41;
        const Face face = faces[(id - 38) % 3];
        const QSize size(48, expanded ? 46 : 28);
        return HeaderButton(size, face,
                            [size](QPainter &p) { HouseGlyph(p, QPointF(24, size.height() / 2.0 - 0.5)); });
    }
    // The last two ids, 44 and 45, are the split buttons. They have one state each.
    const bool horizontal = id == 44;
    const QSize size = horizontal ? QSize(15, 11) : QSize(11, 15);
    return HeaderButton(size, Face::Normal, [horizontal](QPainter &p) {
        if (!horizontal) {
            // Moves and turns the painter so that (x, y) lands on (11 - y, x). The drawing made
            // for 15 by 11 then fills the 11 by 15 button; its middle (7.5, 5.5) goes to (5.5,
            // 7.5).
            p.translate(11, 0);
            p.rotate(90);
        }
        // a splitter bar with arrows pointing away from it
        p.setPen(FlatPen(Colour::Ink));
        p.drawLine(QPointF(3, 5.5), QPointF(12, 5.5));
        p.setPen(FlatPen(Colour::Axis));
        Triangle(p, QPointF(5.5, 3.5), QPointF(9.5, 3.5), QPointF(7.5, 1.5), Colour::Ink);
        Triangle(p, QPointF(5.5, 7.5), QPointF(9.5, 7.5), QPointF(7.5, 9.5), Colour::Ink);
    });
}

// ---------------------------------------------------------------------------
// Column format palette and text style buttons

void StyleLetter(QPainter &p, const QSize &size, int style)
{
    // Only the centre follows the size. The lines and the raised or lowered digits use fixed
    // coordinates that fit the 24 by 24 buttons of ColumnFormatIcon, so another size would need
    // new numbers.
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    switch (style) {
    case 0: // bold
        TextAt(p, c, QStringLiteral("B"), Sans(15, true), Colour::Ink);
        break;
    case 1: // italic
        TextAt(p, c, QStringLiteral("I"), Serif(16, true, true), Colour::Ink);
        break;
    case 2: // underline
        // The letter moves up by 1.5 pixels to make room for the line below it; the overline case
        // moves it down by the same amount.
        TextAt(p, c - QPointF(0, 1.5), QStringLiteral("U"), Sans(14), Colour::Ink);
        p.setPen(FlatPen(Colour::Ink, 1.5));
        p.drawLine(QPointF(6, 19.25), QPointF(18, 19.25));
        break;
    case 3: // overline
        TextAt(p, c + QPointF(0, 1.5), QStringLiteral("O"), Sans(14), Colour::Ink);
        p.setPen(FlatPen(Colour::Ink, 1.5));
        p.drawLine(QPointF(6, 4.75), QPointF(18, 4.75));
        break;
    case 4: // strike-out
        TextAt(p, c, QStringLiteral("S"), Sans(14), Colour::Ink);
        p.setPen(FlatPen(Colour::Red, 1.5));
        p.drawLine(QPointF(5, 12.25), QPointF(19, 12.25));
        break;
    case 5: // normal
        TextAt(p, c, QStringLiteral("A"), Serif(15), Colour::Ink);
        break;
    case 6: // superscript
        TextAt(p, QPointF(9.5, 14), QStringLiteral("x"), Sans(13), Colour::Ink);
        TextAt(p, QPointF(17, 7.5), QStringLiteral("2"), Sans(9, true), Colour::Blue);
        break;
    case 7: // subscript
        TextAt(p, QPointF(9.5, 10.5), QStringLiteral("x"), Sans(13), Colour::Ink);
        TextAt(p, QPointF(17, 17), QStringLiteral("2"), Sans(9, true), Colour::Blue);
        break;
    default: // alternate font
        TextAt(p, c, QString(QChar(0x03B1)), Serif(17), Colour::Ink);
        break;
    }
}

void AlignLines(QPainter &p, const QSize &size, int alignment)
{
    // With a width of 24 and margins of 5, the lines of 14 fill the whole space and start at 5 in
    // all three alignments. Only the short ones move: the one of 9 starts at 5, 7.5 or 10.
    static const int widths[] = {14, 9, 14, 7};
    p.setPen(FlatPen(Colour::Ink, 1.5));
    // The four lines are 3.5 pixels apart and span 10.5, so starting 5.25 above the middle centres
    // the block.
    const qreal top = size.height() / 2.0 - 5.25;
    for (int i = 0; i < 4; ++i) {
        const qreal y = top + i * 3.5;
        qreal left = 5;
        if (alignment == 1)
            left = (size.width() - widths[i]) / 2.0;
        else if (alignment == 2)
            left = size.width() - 5 - widths[i];
        p.drawLine(QPointF(left, y), QPointF(left + widths[i], y));
    }
}

QImage ColumnFormatIcon(int id)
{
    // Ids 46 to 48 are one colour button in three states. The table is indexed directly, so the
    // ids must follow its order: normal, disabled, pressed.
    if (id <= 48) {
        static const Face faces[] = {Face::Normal, Face::Disabled, Face::Pressed};
        const Face face = faces[id - 46];
        return Button(QSize(48, 26), face, 3, QPointF(0, 0), [](QPainter &p) {
            // the well, which the button fills with its colour
            p.setPen(FlatPen(QColor(98, 106, 117)));
            p.setBrush(Colour::Paper);
            p.drawRect(QRectF(QPointF(5.5, 5.5), QPointF(33.5, 19.5)));
            p.setPen(FlatPen(QColor(0, 0, 0, 40)));
            p.drawLine(QPointF(6.5, 6.5), QPointF(33, 6.5));
            Triangle(p, QPointF(37.5, 11), QPointF(42.5, 11), QPointF(40, 14), Colour::Ink);
        });
    }
    // Alignment comes as three normal buttons followed by three pressed ones, while the style
    // buttons alternate between the two states. Id 59 gives (59 - 55) % 3 = 1, centred, and is
    // pressed.
    if (id >= 55 && id <= 60) {
        const int alignment = (id - 55) % 3;
        const Face face = id < 58 ? Face::Normal : Face::Pressed;
        const QSize size(24, 26);
        return Button(size, face, 3, QPointF(0, 0), [=](QPainter &p) { AlignLines(p, size, alignment); });
    }
    // bold, italic, underline (49..54), then overline .. alternate font (61..72)
    const int index = id < 55 ? (id - 49) / 2 : 3 + (id - 61) / 2;
    const Face face = ((id < 55 ? id - 49 : id - 61) % 2) ? Face::Pressed : Face::Normal;
    const QSize size(24, 24);
    return Button(size, face, 3, QPointF(0, 0), [=](QPainter &p) { StyleLetter(p, size, index); });
}

// ---------------------------------------------------------------------------
// Posted-note buttons of the formula window (32 by 32)

QImage StickyIcon(int id)
{
    // Ids 73 to 75 show the blank note and 76 to 78 the written one, each as normal, disabled and
    // pressed. Id 77 is therefore the written note, disabled.
    static const Face faces[] = {Face::Normal, Face::Disabled, Face::Pressed};
    const bool withText = id >= 76;
    return Button(QSize(32, 32), faces[(id - 73) % 3], 4, QPointF(0, 0), [withText](QPainter &p) {
        NoteGlyph(p, QRectF(7.5, 7.5, 17, 17), withText);
        // The pin is drawn over the top edge of the note, which must already be there.
        p.setPen(Pen(QColor(140, 30, 25), 1));
        p.setBrush(Colour::Red);
        p.drawEllipse(QPointF(16, 7.5), 2.2, 2.2);
    });
}

// ---------------------------------------------------------------------------
// Data tool strip (24 by 24, glyphs on the 16 by 16 grid)

// A white sign on a blue disc in the middle of the 16 by 16 grid.
void LetterDisc(QPainter &p, qreal radius, const QString &sign, const QFont &font)
{
    p.setPen(FlatPen(Colour::BlueDark));
    p.setBrush(Colour::Blue);
    p.drawEllipse(QPointF(8, 8), radius, radius);
    TextAt(p, QPointF(8, 8), sign, font, Colour::Paper);
}

// A small worksheet with a header row; cells are cw by ch pixels with grid lines
// on pixel centres starting at (x, y).
void Sheet(QPainter &p, int x, int y, int cols, int rows, int cw, int ch,
           const std::function<QColor(int, int)> &cellColour)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The callback is asked for column and row, in that order. An invalid colour means no
            // special tint, and the cell falls back to header or paper; a valid one replaces the
            // header colour too.
            QColor fill = cellColour(c, r);
            if (!fill.isValid())
                fill = r == 0 ? Colour::Header : Colour::Paper;
            // The fill starts one pixel after the grid line and is one pixel smaller than the
            // cell. With x = 0 and cw = 4 it covers pixels 1 to 3 between the lines on 0 and 4.
            p.fillRect(QRectF(x + c * cw + 1, y + r * ch + 1, cw - 1, ch - 1), fill);
        }
    }
    p.setPen(FlatPen(Colour::Axis));
    // There is one more line than there are columns, so the sheet is cols * cw + 1 pixels wide: 13
    // for three columns of 4.
    for (int c = 0; c <= cols; ++c)
        p.drawLine(QPointF(x + c * cw + 0.5, y + 0.5), QPointF(x + c * cw + 0.5, y + rows * ch + 0.5));
    for (int r = 0; r <= rows; ++r)
        p.drawLine(QPointF(x + 0.5, y + r * ch + 0.5), QPointF(x + cols * cw + 0.5, y + r * ch + 0.5));
    p.restore();
}

// A default constructed QColor is invalid, which Sheet reads as a request for the usual cell
// colour. The name also gives both branches of the callbacks' conditional expressions the type
// QColor.
QColor NoColour()
{
    return QColor();
}

// A round green badge in the lower right corner that says what the command adds.
void Badge(QPainter &p, const QPointF &c, bool check)
{
    // The pale outline separates the badge from the sheet beneath it, so the badge has to be drawn
    // last.
    p.setPen(FlatPen(Colour::Paper, 1));
    p.setBrush(Colour::Green);
    p.drawEllipse(c, 4.5, 4.5);
    p.setBrush(Qt::NoBrush);
    if (check) {
        p.setPen(Pen(Colour::Paper, 1.5));
        p.drawPolyline(QPolygonF({c + QPointF(-2.2, 0), c + QPointF(-0.6, 1.8), c + QPointF(2.2, -1.8)}));
    } else {
        p.setPen(FlatPen(Colour::Paper, 1.6));
        p.drawLine(c - QPointF(2.6, 0), c + QPointF(2.6, 0));
        p.drawLine(c - QPointF(0, 2.6), c + QPointF(0, 2.6));
    }
}

void RefreshArrow(QPainter &p, const QPointF &c, qreal radius)
{
    // The arc is stroked twice. The first, 4 pixels wide in paper colour, clears a halo in the
    // plot underneath; the green one of 1.7 pixels then stands free of it.
    p.setPen(FlatPen(Colour::Paper, 4));
    p.setBrush(Qt::NoBrush);
    const QRectF r(c - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    QPainterPath arc;
    // Starts just left of the top and runs 270 degrees clockwise, leaving the upper left quarter
    // open. The arrowhead sits at the start of the path and points left, into the opening.
    arc.arcMoveTo(r, 100);
    arc.arcTo(r, 100, -270);
    p.drawPath(arc);
    p.setPen(QPen(Colour::Green, 1.7, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);
    Arrowhead(p, c + QPointF(-1.2, -radius), 180, 4.5, Colour::Green);
}

void SortGlyph(QPainter &p, bool ascending)
{
    static const int lengths[] = {4, 7, 10};
    for (int i = 0; i < 3; ++i) {
        // Descending order reads the same table backwards, so the bars are 4, 7, 10 long from top
        // to bottom in one icon and 10, 7, 4 in the other. The arrow points down in both.
        const int len = lengths[ascending ? i : 2 - i];
        Bar(p, QRectF(1.5, 1.5 + i * 5, len, 3), Colour::BlueLight, Colour::Blue);
    }
    p.setPen(FlatPen(Colour::Ink, 1));
    p.drawLine(QPointF(13.5, 1), QPointF(13.5, 12));
    Arrowhead(p, QPointF(13.5, 15.5), 90, 5, Colour::Ink);
}

// The insets are smaller than on the gallery cards because only a line is drawn here, without
// markers that need room.
void SmallPlotGlyph(QPainter &p, const QRectF &axes, qreal lineWidth)
{
    DrawAxes(p, axes, LeftAxis | BottomAxis);
    const PlotBox b{axes.adjusted(1.5, 1, -0.5, -1.5)};
    Polyline(p, b.polyline({{0, 0.1}, {0.35, 0.65}, {0.65, 0.4}, {1, 0.95}}), Pen(Colour::Blue, lineWidth));
}

void DataToolGlyph(QPainter &p, int glyph)
{
    // The tint tells what a command does to the cells: green for appended, marigold for inserted
    // and red for masked ones.
    const QColor added = Colour::GreenLight;
    const QColor inserted = Colour::MarigoldLight;
    const QColor masked = Colour::RedLight;
    switch (glyph) {
    case 0: // append columns
        Sheet(p, 0, 0, 3, 4, 4, 3, [&](int c, int) { return c == 2 ? added : NoColour(); });
        Badge(p, QPointF(12.5, 12.5), false);
        break;
    case 1: // append rows
        Sheet(p, 0, 0, 3, 4, 4, 3, [&](int, int r) { return r == 3 ? added : NoColour(); });
        Badge(p, QPointF(12.5, 12.5), false);
        break;
    case 2: // insert column
        Sheet(p, 1, 3, 3, 4, 4, 3, [&](int c, int) { return c == 1 ? inserted : NoColour(); });
        Triangle(p, QPointF(4.5, 0), QPointF(9.5, 0), QPointF(7, 2.5), Colour::MarigoldDark);
        break;
    case 3: // insert row
        Sheet(p, 3, 1, 3, 4, 4, 3, [&](int, int r) { return r == 2 ? inserted : NoColour(); });
        Triangle(p, QPointF(0, 5), QPointF(0, 10), QPointF(2.5, 7.5), Colour::MarigoldDark);
        break;
    case 4: // inspector
        LetterDisc(p, 7, QStringLiteral("i"), Serif(12, true));
        break;
    case 5: // invert mask
        // A chequered pattern that leaves the header row out, since r = 0 is excluded. The mask
        // glyph below excludes the first column as well and so shows one solid block.
        Sheet(p, 1, 1, 3, 4, 4, 3,
              [&](int c, int r) { return r > 0 && (c + r) % 2 == 0 ? masked : NoColour(); });
        break;
    case 6: // mask
        Sheet(p, 1, 1, 3, 4, 4, 3, [&](int c, int r) { return r > 0 && c > 0 ? masked : NoColour(); });
        p.setPen(FlatPen(Colour::Red, 1.2));
        p.drawLine(QPointF(6, 11.5), QPointF(13, 5.5));
        break;
    case 7: // plot update
        // The plot goes first: the arrow clears its halo out of the plot's lower right corner.
        SmallPlotGlyph(p, QRectF(QPointF(0.5, 0.5), QPointF(12.5, 11.5)), 1.3);
        RefreshArrow(p, QPointF(11.5, 11.5), 3.5);
        break;
    case 8:
        SortGlyph(p, true);
        break;
    case 9:
        SortGlyph(p, false);
        break;
    case 10:
    case 11:
        NoteGlyph(p, QRectF(1.5, 1.5, 13, 13), glyph == 11);
        break;
    case 12: // summary statistics
        TextAt(p, QPointF(8, 8), QString(QChar(0x03A3)), Sans(15, true), Colour::Ink);
        break;
    default: // unmask: the masked block is clear again
        Sheet(p, 0, 0, 3, 4, 4, 3, [](int, int) { return NoColour(); });
        Badge(p, QPointF(12.5, 12.5), true);
        break;
    }
}

QImage DataToolIcon(int id)
{
    static const Face faces[] = {Face::Normal, Face::Disabled, Face::Pressed};
    // Each glyph owns three ids in a row, from 79 to 120, which makes glyphs 0 to 13. Id 100 gives
    // 21 / 3 = 7, plot update, and 21 % 3 = 0, its normal state; 101 is the same glyph disabled.
    const int glyph = (id - 79) / 3;
    return CentredButton(QSize(24, 24), faces[(id - 79) % 3], 3,
                         [glyph](QPainter &p) { DataToolGlyph(p, glyph); });
}

// ---------------------------------------------------------------------------
// Calculator

QImage LampButton(const QSize &size, const QString &text, bool on, qreal pixelSize)
{
    // Plain runs the painter function before it returns, so capturing the parameters by reference
    // is enough.
    return Plain(size, [&](QPainter &p) {
        const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        if (on) {
            fill.setColorAt(0, QColor(255, 214, 128));
            fill.setColorAt(1, Colour::Marigold);
        } else {
            fill.setColorAt(0, QColor(246, 247, 249));
            fill.setColorAt(1, QColor(212, 216, 222));
        }
        p.setPen(FlatPen(on ? Colour::MarigoldDark : QColor(142, 149, 159)));
        p.setBrush(fill);
        // The radius is limited by the height so that low lamps cannot get corners that overlap.
        // The two heights in use, 16 and 19, both reach the limit of 5.
        const qreal radius = qMin(size.height() / 2.0 - 1, 5.0);
        p.drawRoundedRect(box, radius, radius);
        TextAt(p, box.center(), text, Sans(pixelSize, true), on ? QColor(70, 36, 0) : QColor(96, 102, 112));
    });
}

QImage CalculatorIcon(int id)
{
    // Lamps come in pairs, unlit and then lit. Id 124 gives 3 / 2 = 1, "trace", and 3 % 2 = 1,
    // lit.
    if (id <= 126) {
        static const char *const modes[] = {"calc", "trace", "run"};
        return LampButton(QSize(68, 16), QString::fromLatin1(modes[(id - 121) / 2]), (id - 121) % 2 == 1, 11);
    }
    // The same off and on order, told here by the id itself: 127 and 128 are Deg, 129 and 130 Rad,
    // and the even ones are lit.
    if (id <= 130)
        return LampButton(QSize(33, 19), id <= 128 ? QStringLiteral("Deg") : QStringLiteral("Rad"),
                          id % 2 == 0, 11);
    const QString letter = id == 131 ? QStringLiteral("x") : QStringLiteral("y");
    return Plain(QSize(10, 10), [letter](QPainter &p) {
        TextAt(p, QPointF(5, 5), letter, Sans(11, true, true), Colour::BlueDark);
    });
}

// The calculator face's keys: a label, an optional raised part, drawn on a
// pale key cap at the icon size of the face.
struct CalculatorKey {
    // The bare file name; main puts the resource folder in front of it. Two keys with the same
    // name would overwrite each other's picture.
    const char *file;
    QString label;
    // When empty, the label is centred alone on the key. Otherwise both parts are laid out as base
    // and exponent.
    QString raised;
    int kind; // 0 function, 1 digit, 2 operator, 3 program
};

// The table is the only place where keys are listed: main makes one PNG and one resource entry
// from each row, so a new key needs no other change here.
QVector<CalculatorKey> CalculatorKeys()
{
    const QString x = QStringLiteral("x");
    return {
        {"sqrt.png", QString(QChar(0x221A)) + x, QString(), 0},
        {"e(x).png", QStringLiteral("e"), x, 0},
        {"10(x).png", QStringLiteral("10"), x, 0},
        {"y(x).png", QStringLiteral("y"), x, 0},
        {"1overx.png", QStringLiteral("1/x"), QString(), 0},
        {"cngsign.png", QStringLiteral("CHS"), QString(), 0},
        {"num_7.png", QStringLiteral("7"), QString(), 1},
        {"num_8.png", QStringLiteral("8"), QString(), 1},
        {"num_9.png", QStringLiteral("9"), QString(), 1},
        {"div.png", QString(QChar(0x00F7)), QString(), 2},
        {"ln.png", QStringLiteral("ln"), QString(), 0},
        {"log.png", QStringLiteral("log"), QString(), 0},
        {"sine.png", QStringLiteral("SIN"), QString(), 0},
        {"cosine.png", QStringLiteral("COS"), QString(), 0},
        {"tan.png", QStringLiteral("TAN"), QString(), 0},
        {"eex.png", QStringLiteral("EEX"), QString(), 0},
        {"num_4.png", QStringLiteral("4"), QString(), 1},
        {"num_5.png", QStringLiteral("5"), QString(), 1},
        {"num_6.png", QStringLiteral("6"), QString(), 1},
        {"mult.png", QString(QChar(0x00D7)), QString(), 2},
        {"topolar.png", QString(QChar(0x2192)) + QStringLiteral("P"), QString(), 0},
        {"torect.png", QString(QChar(0x2192)) + QStringLiteral("R"), QString(), 0},
        {"xsqrd.png", x, QStringLiteral("2"), 0},
        {"exchxy.png", QStringLiteral("x") + QChar(0x2194) + QStringLiteral("y"), QString(), 0},
        {"clearentry.png", QStringLiteral("CE"), QString(), 0},
        {"enter.png", QStringLiteral("ENTER"), QString(), 2},
        {"num_1.png", QStringLiteral("1"), QString(), 1},
        {"num_2.png", QStringLiteral("2"), QString(), 1},
        {"num_3.png", QStringLiteral("3"), QString(), 1},
        {"minus.png", QString(QChar(0x2212)), QString(), 2},
        {"sci.png", QStringLiteral("SCI"), QString(), 0},
        {"fix.png", QStringLiteral("FIX"), QString(), 0},
        {"inverse.png", QStringLiteral("INV"), QString(), 0},
        {"store.png", QStringLiteral("STO"), QString(), 0},
        {"recall.png", QStringLiteral("RCL"), QString(), 0},
        {"num_0.png", QStringLiteral("0"), QString(), 1},
        {"decimal.png", QStringLiteral("."), QString(), 1},
        {"pi.png", QString(QChar(0x03C0)), QString(), 1},
        {"plus.png", QStringLiteral("+"), QString(), 2},
        {"clear_mem.png", QStringLiteral("CLM"), QString(), 3},
        {"clear_prog.png", QStringLiteral("CLP"), QString(), 3},
        {"single_step.png", QStringLiteral("SST"), QString(), 3},
        {"run_stop.png", QStringLiteral("R/S"), QString(), 3},
    };
}

QImage CalculatorKeyImage(const CalculatorKey &key)
{
    // The double height key is recognised by its label, so renaming that label would also shrink
    // the key to 31 by 19.
    const bool tall = key.label == QLatin1String("ENTER");
    const QSize size = tall ? QSize(31, 45) : QSize(31, 19);
    static const QColor inks[] = {Colour::Ink, QColor(20, 22, 26), Colour::BlueDark, Colour::MarigoldDark};
    // A kind outside 0 to 3 takes the nearest ink instead of reading past the table.
    const QColor ink = inks[qBound(0, key.kind, 3)];
    return Plain(size, [&](QPainter &p) {
        const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(box.topLeft(), box.bottomLeft());
        fill.setColorAt(0, key.kind == 1 ? QColor(255, 255, 255) : QColor(250, 250, 252));
        fill.setColorAt(1, key.kind == 1 ? QColor(226, 229, 234) : QColor(218, 222, 228));
        p.setPen(FlatPen(QColor(150, 156, 166)));
        p.setBrush(fill);
        p.drawRoundedRect(box, 3, 3);
        // Words need smaller letters to fit 31 pixels. "SIN" and "R/S" count as words and get 10
        // pixels, "ln" is too short and "1/x" starts with a digit, so both get 12. Digits and
        // operators are drawn at 14.
        const bool word = key.label.size() >= 3 && key.label.at(0).isLetter() && key.raised.isEmpty();
        const qreal pixels = key.kind == 1 || key.kind == 2 ? 14 : (word ? 10 : 12);
        // The tall key has a layout of its own, the arrow above and the word below, and returns
        // before the general cases.
        if (tall) {
            TextAt(p, QPointF(15.5, 14), QString(QChar(0x21B5)), Sans(16, true), ink);
            TextAt(p, QPointF(15.5, 33), key.label, Sans(7.5, true), ink);
            return;
        }
        if (key.raised.isEmpty()) {
            TextAt(p, box.center(), key.label, Sans(pixels, true), ink);
            return;
        }
        // A base with a raised part, centred together.
        const QFont base = Sans(12, true);
        const QFont high = Sans(8.5, true);
        // Both widths are measured with the fonts used for drawing, so the pair is centred as one
        // and the raised part starts exactly where the base ends. The two baselines, 14.5 and 9,
        // lift it by 5.5 pixels.
        const qreal baseWidth = QFontMetricsF(base).horizontalAdvance(key.label);
        const qreal highWidth = QFontMetricsF(high).horizontalAdvance(key.raised);
        const qreal left = box.center().x() - (baseWidth + highWidth) / 2;
        p.setFont(base);
        p.setPen(ink);
        p.drawText(QPointF(qRound(left), 14.5), key.label);
        p.setFont(high);
        p.drawText(QPointF(qRound(left + baseWidth), 9), key.raised);
    });
}

// ---------------------------------------------------------------------------
// Plot tool palette (26 by 20, glyphs on the 16 by 16 grid)

enum class Shape { Rectangle, RoundRectangle, Oval, Polygon, Arc, Bezier };

// Draws on the 16 by 16 grid for both the tool palette, which wants filled shapes, and the bare
// shape pictures, which want outlines.
void ShapeGlyph(QPainter &p, Shape shape, bool filled)
{
    p.save();
    p.setPen(Pen(Colour::Ink, 1.2));
    p.setBrush(filled ? QBrush(Colour::MarigoldLight) : QBrush(Qt::NoBrush));
    const QRectF r(1.5, 3.5, 13, 9);
    switch (shape) {
    case Shape::Rectangle:
        p.drawRect(r);
        break;
    case Shape::RoundRectangle:
        p.drawRoundedRect(r, 3.5, 3.5);
        break;
    case Shape::Oval:
        p.drawEllipse(r);
        break;
    case Shape::Polygon:
        p.drawPolygon(QPolygonF(
            {QPointF(1.5, 12.5), QPointF(3.5, 3), QPointF(10, 1.5), QPointF(14.5, 7.5), QPointF(9, 14.5)}));
        break;
    case Shape::Arc: {
        // The circle has its centre at (2.5, 14.5) and a radius of 12; only the quarter from the
        // top (2.5, 2.5) to the right (14.5, 14.5) is used, so most of the square lies outside the
        // icon. The wedge is filled without a pen and the arc stroked on its own, which keeps the
        // two straight sides free of lines.
        const QRectF circle(-9.5, 2.5, 24, 24);
        QPainterPath wedge;
        wedge.moveTo(circle.center());
        wedge.arcTo(circle, 90, -90);
        wedge.closeSubpath();
        p.setPen(Qt::NoPen);
        p.drawPath(wedge);
        QPainterPath arc;
        arc.arcMoveTo(circle, 90);
        arc.arcTo(circle, 90, -90);
        p.setPen(Pen(Colour::Ink, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        break;
    }
    case Shape::Bezier: {
        // a and b are the ends of the curve, c1 and c2 its control points. The handles go down
        // first, the curve over them, and the dots on the control points last. The filled flag
        // makes no difference for this shape.
        const QPointF a(1.5, 13.5), c1(3, 1), c2(13, 15), b(14.5, 2.5);
        p.setPen(FlatPen(QColor(150, 157, 168)));
        p.drawLine(a, c1);
        p.drawLine(b, c2);
        QPainterPath curve;
        curve.moveTo(a);
        curve.cubicTo(c1, c2, b);
        p.setPen(Pen(Colour::Ink, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        p.setPen(Qt::NoPen);
        p.setBrush(Colour::Blue);
        for (const QPointF &pt : {c1, c2})
            p.drawEllipse(pt, 1.3, 1.3);
        break;
    }
    }
    p.restore();
}

void ToolGlyph(QPainter &p, int tool)
{
    // The numbers are those of the tool column in PlotToolsIcon, not icon ids. Any number without
    // a case of its own is drawn as the zoom tool.
    switch (tool) {
    case 0: { // arrow
        p.setPen(Pen(Colour::Paper, 1));
        p.setBrush(Colour::Ink);
        p.drawPolygon(QPolygonF({QPointF(4.5, 1), QPointF(4.5, 13.5), QPointF(7.5, 10.5), QPointF(9.8, 15),
                                 QPointF(11.6, 14.1), QPointF(9.4, 9.7), QPointF(13.4, 9.7)}));
        break;
    }
    case 1: // line
        p.setPen(Pen(Colour::Ink, 1.6));
        p.drawLine(QPointF(2, 14), QPointF(14, 2));
        break;
    case 2: // table
        Sheet(p, 1, 1, 3, 3, 4, 4, [](int, int r) { return r == 0 ? Colour::BlueLight : NoColour(); });
        break;
    case 3: // identify: cross hairs on a data point
        p.setPen(FlatPen(Colour::Ink));
        p.drawLine(QPointF(8.5, 0.5), QPointF(8.5, 5));
        p.drawLine(QPointF(8.5, 12), QPointF(8.5, 16.5));
        p.drawLine(QPointF(0.5, 8.5), QPointF(5, 8.5));
        p.drawLine(QPointF(12, 8.5), QPointF(16.5, 8.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8.5, 8.5), 4.5, 4.5);
        Marker(p, QPointF(8.5, 8.5), 1.8, Colour::Marigold, Colour::MarigoldDark);
        break;
    case 4: { // data selection: points inside a marquee are picked
        // The dash pattern counts in pen widths, here one pixel, so the marquee has dashes of 2
        // and gaps of 1.5 pixels.
        QPen dash(Colour::Ink, 1, Qt::CustomDashLine, Qt::FlatCap);
        dash.setDashPattern({2, 1.5});
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 10, 10));
        for (const QPointF &pt : {QPointF(4.5, 8), QPointF(7, 4.5), QPointF(9, 8.5)})
            Marker(p, pt, 1.5, Colour::Red, QColor(140, 30, 25));
        Marker(p, QPointF(14, 14), 1.5, Colour::BlueLight, Colour::Blue);
        break;
    }
    case 5: // text
        TextAt(p, QPointF(8, 8), QStringLiteral("A"), Serif(15, true), Colour::Ink);
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
        // The shapes stand in the order of the tool buttons, where the oval comes before the round
        // rectangle. The enum has them the other way round, so the table cannot be replaced by a
        // cast.
        static const Shape shapes[] = {Shape::Rectangle, Shape::Oval, Shape::RoundRectangle,
                                       Shape::Polygon,   Shape::Arc,  Shape::Bezier};
        ShapeGlyph(p, shapes[tool - 6], true);
        break;
    }
    case 12: // align: objects lined up on a guide
        p.setPen(FlatPen(Colour::Red));
        p.drawLine(QPointF(2.5, 0.5), QPointF(2.5, 15.5));
        Bar(p, QRectF(3.5, 1.5, 10, 3), Colour::BlueLight, Colour::Blue);
        Bar(p, QRectF(3.5, 6.5, 6, 3), Colour::BlueLight, Colour::Blue);
        Bar(p, QRectF(3.5, 11.5, 8, 3), Colour::BlueLight, Colour::Blue);
        break;
    case 13: { // eraser
        // The four corners of the rubber, going round. Sides a to b and d to c are the same vector
        // (7, -7), so cutting both at 0.42 gives a line parallel to the front edge, from (4.44,
        // 7.56) to (10.44, 13.56). The pink and blue parts share it.
        const QPointF a(1.5, 10.5), b(8.5, 3.5), c(14.5, 9.5), d(7.5, 16.5);
        const qreal rubber = 0.42;
        p.setPen(Pen(Colour::Ink, 1));
        p.setBrush(QColor(236, 140, 160));
        p.drawPolygon(QPolygonF({a, a + (b - a) * rubber, d + (c - d) * rubber, d}));
        p.setBrush(Colour::BlueLight);
        p.drawPolygon(QPolygonF({a + (b - a) * rubber, b, c, d + (c - d) * rubber}));
        break;
    }
    default: // zoom
        MagnifierGlyph(p, QPointF(6.5, 6.5), 4.8, 4.2, 2.6, 1);
        break;
    }
}

QImage PlotToolIcon(int tool, Face face)
{
    // The offset (5, 2) centres the 16 by 16 grid in 26 by 20. The bare shapes in PlotToolsIcon
    // are moved by the same amount, so both sets of pictures line up.
    return Button(QSize(26, 20), face, 2, QPointF(5, 2), [tool](QPainter &p) { ToolGlyph(p, tool); });
}

// Align choices (32 by 32): three boxes against a guide line.
void AlignChoice(QPainter &p, int kind)
{
    // kind: 0 bottom, 1 horizontal centres, 2 left, 3 right, 4 top, 5 vertical centres
    static const int lengths[] = {18, 10, 14};
    const bool rows = kind == 1 || kind == 2 || kind == 3; // boxes stacked, aligned in x
    // A centre guide falls between two pixel columns, so it is two pixels wide and dashed.
    const bool centred = kind == 1 || kind == 5;
    // Dashes are measured in pen widths, so at 2 pixels wide the pattern below gives 3 on and 2
    // off.
    QPen guide(Colour::Red, centred ? 2 : 1, centred ? Qt::CustomDashLine : Qt::SolidLine, Qt::FlatCap);
    if (centred)
        guide.setDashPattern({1.5, 1});
    // The boxes line up on their near edge, their far edge or their middle.
    const bool nearEdge = kind == 2 || kind == 4, farEdge = kind == 3 || kind == 0;
    // The guide lies one pixel before the near edge of the boxes or exactly on their far edge.
    const qreal guideAt = nearEdge ? 6.5 : farEdge ? 25.5 : 16;
    for (int i = 0; i < 3; ++i) {
        const int len = lengths[i];
        const int across = 5 + i * 8; // position of the box across the alignment direction
        // For the far edge the length is subtracted: boxes of 18, 10 and 14 start at 7, 15 and 11
        // and all end at 25. For the middle, half the length is taken off 16.
        const int start = nearEdge ? 7 : farEdge ? 25 - len : 16 - len / 2;
        // The same two numbers serve both directions; when the boxes stand side by side, their
        // roles as x and y are exchanged.
        const QRectF r =
            rows ? QRectF(start + 0.5, across + 0.5, len, 6) : QRectF(across + 0.5, start + 0.5, 6, len);
        Bar(p, r, Colour::BlueLight, Colour::Blue);
    }
    // The guide is drawn after the boxes, because at the far edge it runs over their outline.
    p.setPen(guide);
    if (rows)
        p.drawLine(QPointF(guideAt, 2), QPointF(guideAt, 30));
    else
        p.drawLine(QPointF(2, guideAt), QPointF(30, guideAt));
}

QImage AlignChoiceIcon(int id)
{
    // Each kind has two ids, first on white and then on a transparent ground. Id 166 gives 5 / 2 =
    // 2, left, and the odd offset means transparent.
    const int kind = (id - 161) / 2;
    const bool white = (id - 161) % 2 == 0;
    return Plain(QSize(32, 32), [=](QPainter &p) {
        if (white)
            p.fillRect(QRect(0, 0, 32, 32), Colour::Paper);
        AlignChoice(p, kind);
    });
}

QImage PlotSettingToolIcon(int id)
{
    return Button(QSize(32, 19), Face::Normal, 2, QPointF(0, 0), [id](QPainter &p) {
        const QRectF axes(QPointF(9.5, 3.5), QPointF(23.5, 14.5));
        switch (id) {
        case 184: // plot interior
            p.setPen(Qt::NoPen);
            p.setBrush(Colour::MarigoldLight);
            p.drawRect(QRectF(QPointF(10, 3), QPointF(24, 14)));
            p.setPen(FlatPen(QColor(190, 140, 60)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(axes);
            // The axes are drawn after the filled interior and its thin frame, so they stay dark
            // on the left and bottom sides.
            DrawAxes(p, axes, LeftAxis | BottomAxis, AxisColours(), 1.5);
            break;
        case 185: { // swap the axes
            DrawAxes(p, axes, LeftAxis | BottomAxis, AxisColours(), 1.5);
            QPainterPath arc;
            // The curve joins the upper end of one axis to the right end of the other. It stops
            // short of both arrowheads, whose tips lie further on, so the stroke does not blunt
            // them.
            arc.moveTo(12.5, 4.5);
            arc.cubicTo(20, 4.5, 22.5, 7, 22.5, 11.8);
            p.setPen(Pen(Colour::Blue, 1.3));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            Arrowhead(p, QPointF(10.5, 4.5), 180, 3.5, Colour::Blue);
            Arrowhead(p, QPointF(22.5, 13.3), 90, 3.5, Colour::Blue);
            break;
        }
        default: { // axis options: ticks on both axes
            DrawAxes(p, axes, LeftAxis | BottomAxis, AxisColours(), 1.5);
            p.setPen(FlatPen(Colour::Ink));
            // Ticks at 13.5, 17.5 and 21.5 across and 4.5, 8.5 and 12.5 up. They start at the axes
            // and point outwards, away from the plot.
            for (int x = 13; x <= 23; x += 4)
                p.drawLine(QPointF(x + 0.5, 14.5), QPointF(x + 0.5, 17));
            for (int y = 4; y <= 12; y += 4)
                p.drawLine(QPointF(6.5, y + 0.5), QPointF(9, y + 0.5));
            break;
        }
        }
    });
}

QImage PlotToolsIcon(int id)
{
    // Tool buttons in the order of the table: which glyph, and which faces follow it.
    struct ToolRun {
        // One button: its first id, the glyph number for ToolGlyph and whether it has a disabled
        // picture. With one it owns three ids, without one two.
        int firstId;
        int tool;
        bool hasOff;
    };
    // The ids missing between 160 and 173 are the align choices, which are handled before the
    // table is searched. A new run must not overlap its neighbours, as the first match wins.
    static const ToolRun runs[] = {{133, 0, false},  {135, 1, false},  {137, 2, false},  {139, 3, true},
                                   {142, 4, true},   {145, 5, false},  {147, 6, false},  {149, 7, false},
                                   {151, 8, false},  {153, 9, false},  {155, 10, false}, {157, 11, false},
                                   {159, 12, false}, {173, 13, false}, {175, 14, true}};
    if (id >= 161 && id <= 172)
        return AlignChoiceIcon(id);
    if (id >= 178 && id <= 183) {
        // This table has its own order, which differs from the shape order of the tool buttons in
        // ToolGlyph. Each follows its own run of ids.
        static const Shape shapes[] = {Shape::Rectangle, Shape::RoundRectangle, Shape::Oval, Shape::Polygon,
                                       Shape::Arc,       Shape::Bezier};
        const Shape shape = shapes[id - 178];
        return Plain(QSize(26, 20), [shape](QPainter &p) {
            p.translate(5, 2);
            ShapeGlyph(p, shape, false);
        });
    }
    if (id >= 184)
        return PlotSettingToolIcon(id);
    for (const ToolRun &run : runs) {
        const int count = run.hasOff ? 3 : 2;
        if (id >= run.firstId && id < run.firstId + count) {
            const int k = id - run.firstId;
            // The first picture is normal and the last selected; a disabled one stands between
            // them if present. So 139, 140 and 141 are normal, disabled and selected, while 133
            // and 134 are normal and selected.
            const Face face =
                k == 0 ? Face::Normal : (run.hasOff && k == 1 ? Face::Disabled : Face::Selected);
            return PlotToolIcon(run.tool, face);
        }
    }
    // An id that belongs to no run gives a null image, which makes main stop with a message.
    return QImage();
}

// ---------------------------------------------------------------------------
// Plot window buttons

QImage PlotWindowIcon(int id)
{
    if (id == 189) {
        return Plain(QSize(14, 20), [](QPainter &p) {
            // data taken off a plot into a worksheet
            SmallPlotGlyph(p, QRectF(QPointF(1.5, 0.5), QPointF(12.5, 7.5)), 1.2);
            // The arrow runs from the small plot above to the sheet below. The sheet is drawn last
            // and starts at the row where the arrowhead ends.
            p.setPen(FlatPen(Colour::Green, 2));
            p.drawLine(QPointF(7, 8), QPointF(7, 10));
            Arrowhead(p, QPointF(7, 13.5), 90, 4, Colour::Green);
            Sheet(p, 1, 13, 3, 2, 4, 3, [](int, int) { return NoColour(); });
        });
    }
    // Ids 187 and 188 share the panel drawing and differ in its fill and in the direction of the
    // triangle.
    const bool show = id == 187;
    return Button(QSize(19, 13), Face::Normal, 2, QPointF(0, 0), [show](QPainter &p) {
        // the tool panel, and which way it goes
        p.setPen(FlatPen(Colour::Axis));
        p.setBrush(show ? Colour::Paper : Colour::BlueLight);
        p.drawRect(QRectF(QPointF(3.5, 2.5), QPointF(8.5, 10.5)));
        if (show)
            Triangle(p, QPointF(11.5, 3.5), QPointF(11.5, 9.5), QPointF(15, 6.5), Colour::Ink);
        else
            Triangle(p, QPointF(15, 3.5), QPointF(15, 9.5), QPointF(11.5, 6.5), Colour::Ink);
    });
}

// ---------------------------------------------------------------------------
// Pictures in dialogs

void DimensionArrow(QPainter &p, const QPointF &a, const QPointF &b, const QColor &colour)
{
    // The two points must differ, since the length is used as a divisor below.
    const QLineF line(a, b);
    // QLineF counts angles counter-clockwise, Arrowhead clockwise, hence the sign. A line straight
    // down has angle 270, which becomes -270, the same direction as Arrowhead's 90.
    const qreal angle = -line.angle();
    p.setPen(FlatPen(colour));
    // The line is cut by 5 pixels at each end. The heads are 6 long, so they still overlap it, but
    // the blunt line end does not show beside the sharp tip.
    p.drawLine(line.pointAt(5 / line.length()), line.pointAt(1 - 5 / line.length()));
    Arrowhead(p, b, angle, 6, colour);
    Arrowhead(p, a, angle + 180, 6, colour);
}

QImage DialogPicture(int id)
{
    switch (id) {
    case 190: // plot sizing: a page, the plot on it, and its measures
        return Plain(QSize(138, 92), [](QPainter &p) {
            // The shadow is the page moved by 2.5 pixels and must be painted before it.
            p.fillRect(QRectF(27, 5, 90, 84), QColor(0, 0, 0, 40));
            p.setPen(FlatPen(QColor(150, 157, 168)));
            p.setBrush(Colour::Paper);
            p.drawRect(QRectF(24.5, 2.5, 90, 84));
            const QRectF plot(QPointF(46.5, 12.5), QPointF(104.5, 60.5));
            p.setPen(FlatPen(Colour::Grid));
            p.setBrush(Qt::NoBrush);
            p.drawRect(plot);
            DrawAxes(p, plot, LeftAxis | BottomAxis, AxisColours(), 1);
            const PlotBox b{plot.adjusted(5, 5, -5, -5)};
            LineSeries(p, b, LinePoints(), Colour::Blue, true, 2.8);
            // extension lines and the width and height arrows
            QPen guide(QColor(150, 157, 168), 1, Qt::DotLine);
            // The dotted lines start 2 pixels off the plot and end 3.5 pixels beyond the arrows,
            // at 76 for the width arrow at 72.5 and at 32 for the height arrow at 35.5.
            p.setPen(guide);
            p.drawLine(QPointF(plot.left(), plot.bottom() + 2), QPointF(plot.left(), 76));
            p.drawLine(QPointF(plot.right(), plot.bottom() + 2), QPointF(plot.right(), 76));
            p.drawLine(QPointF(plot.left() - 2, plot.top()), QPointF(32, plot.top()));
            p.drawLine(QPointF(plot.left() - 2, plot.bottom()), QPointF(32, plot.bottom()));
            DimensionArrow(p, QPointF(plot.left(), 72.5), QPointF(plot.right(), 72.5), Colour::MarigoldDark);
            DimensionArrow(p, QPointF(35.5, plot.top()), QPointF(35.5, plot.bottom()), Colour::MarigoldDark);
        });
    case 191: // error bars: a point with its plus and minus errors
        return Plain(QSize(55, 166), [](QPainter &p) {
            // The point sits at half the height of the picture, and the bar ends at 20 and 146 are
            // both 63 pixels away. The two arrows start from the level of the point and measure
            // these halves.
            const qreal x = 20.5, y = 83;
            p.setPen(FlatPen(Colour::Ink, 1.5));
            p.drawLine(QPointF(x, 20), QPointF(x, 146));
            p.drawLine(QPointF(x - 8, 20), QPointF(x + 8, 20));
            p.drawLine(QPointF(x - 8, 146), QPointF(x + 8, 146));
            Marker(p, QPointF(x, y), 5, Colour::Blue, Colour::BlueDark);
            p.setPen(QPen(QColor(150, 157, 168), 1, Qt::DotLine));
            p.drawLine(QPointF(x + 7, y + 0.5), QPointF(48, y + 0.5));
            DimensionArrow(p, QPointF(41.5, y), QPointF(41.5, 20), Colour::MarigoldDark);
            DimensionArrow(p, QPointF(41.5, y), QPointF(41.5, 146), Colour::MarigoldDark);
            TextAt(p, QPointF(48.5, 51), QStringLiteral("+"), Sans(14, true), Colour::MarigoldDark);
            TextAt(p, QPointF(48.5, 115), QString(QChar(0x2212)), Sans(14, true), Colour::MarigoldDark);
        });
    default: // curve-fit view: points with a fitted curve
        return Plain(QSize(24, 18), [](QPainter &p) {
            const QRectF axes(QPointF(2.5, 1.5), QPointF(22.5, 15.5));
            DrawAxes(p, axes, LeftAxis | BottomAxis);
            const PlotBox b{axes.adjusted(2, 1, -1, -2)};
            // The curve is 0.9 u squared plus 0.05, and the points lie close to it: at u = 0.55
            // the curve has 0.32 and the point 0.38. It is stroked after the markers and so passes
            // over them.
            const QPainterPath fit = Curve(20, [&](qreal u) { return b.at(u, u * u * 0.9 + 0.05); });
            for (const QPointF &u : {QPointF(0.05, 0.15), QPointF(0.35, 0.1), QPointF(0.55, 0.38),
                                     QPointF(0.75, 0.5), QPointF(0.95, 0.95)})
                Marker(p, b.at(u.x(), u.y()), 1.4, Colour::BlueLight, Colour::Blue);
            p.setPen(Pen(Colour::Red, 1.3));
            p.setBrush(Qt::NoBrush);
            p.drawPath(fit);
        });
    }
}

// ---------------------------------------------------------------------------
// Application icon and patterns

QImage ApplicationIcon()
{
    return Plain(QSize(16, 16), [](QPainter &p) {
        QLinearGradient fill(0, 0, 0, 16);
        fill.setColorAt(0, QColor(250, 190, 84));
        fill.setColorAt(1, QColor(228, 128, 10));
        p.setPen(FlatPen(QColor(176, 96, 0)));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        p.setPen(FlatPen(Colour::Paper));
        p.drawLine(QPointF(3.5, 2.5), QPointF(3.5, 12.5));
        p.drawLine(QPointF(3, 12.5), QPointF(13.5, 12.5));
        // The two white dots below sit on the second and last corner of this line, so they have to
        // be moved together with it.
        Polyline(p, QPolygonF({QPointF(4.5, 10.5), QPointF(7, 6.5), QPointF(9.5, 8.5), QPointF(12.5, 3.5)}),
                 Pen(Colour::Paper, 1.5));
        p.setPen(Qt::NoPen);
        p.setBrush(Colour::Paper);
        p.drawEllipse(QPointF(7, 6.5), 1.3, 1.3);
        p.drawEllipse(QPointF(12.5, 3.5), 1.3, 1.3);
    });
}

// The plot picture turns these into bitmaps: black lines on white, no shading.
QImage LinePattern(bool horizontal)
{
    // Made without Render, because antialiasing or transparent pixels would spoil the conversion
    // to a bitmap. Every pixel is set, so no fill is needed first.
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Even rows or columns are black. The size of 32 is even, so a black line follows a
            // white one across the seam when the pattern is tiled.
            const bool ink = horizontal ? y % 2 == 0 : x % 2 == 0;
            image.setPixel(x, y, ink ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return image;
}

// ---------------------------------------------------------------------------
// Tool bar (16 by 16)

void PageShape(QPainter &p, const QRectF &r, qreal fold, const QColor &edge)
{
    // With fold 0 the two points at the upper right corner coincide and the outline is a plain
    // rectangle; the flap is then left out.
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(FlatPen(edge));
    p.setBrush(Colour::Paper);
    p.drawPath(page);
    if (fold > 0) {
        p.setBrush(Colour::Header);
        p.drawPolygon(
            QPolygonF({QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold),
                       QPointF(r.right(), r.top() + fold)}));
    }
}

// The last line ends halfway, like the end of a paragraph. From 5 to 11 with two lines, the first
// is full and the second stops at 8. A count of 0 draws nothing but still changes the pen.
void TextLines(QPainter &p, qreal left, qreal right, qreal top, int count, qreal step)
{
    p.setPen(FlatPen(QColor(140, 147, 158)));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step),
                   QPointF(i == count - 1 ? (left + right) / 2 : right, top + i * step));
}

void CurvedArrow(QPainter &p, bool back)
{
    p.save();
    if (!back) {
        // Mirrors the drawing by mapping x to 16 - x, so the arrow tip at 1 moves to 15. The save
        // and restore around it keep the mirroring away from later drawing.
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(13.5, 13.5);
    path.cubicTo(14.5, 7, 10, 5.5, 5.5, 5.5);
    p.setPen(QPen(Colour::Blue, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    Arrowhead(p, QPointF(1, 5.5), 180, 6, Colour::Blue);
    p.restore();
}

// Both points are upper left corners of 6 by 6 shapes, not centres. The circle comes second and
// covers the square where they overlap, as in the group icon.
void ObjectPair(QPainter &p, const QPointF &square, const QPointF &circle)
{
    Bar(p, QRectF(square, QSizeF(6, 6)), Colour::BlueLight, Colour::Blue);
    p.setPen(Pen(Colour::MarigoldDark, 1));
    p.setBrush(Colour::MarigoldLight);
    p.drawEllipse(QRectF(circle, QSizeF(6, 6)));
}

// The squares are 2 by 2 pixels and centred on the corners, so on a frame at half pixel positions
// they reach one pixel out and one in.
void Handles(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Colour::Ink);
    for (const QPointF &c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        p.drawRect(QRectF(c - QPointF(1, 1), QSizeF(2, 2)));
}

void ToolbarGlyph(QPainter &p, int id)
{
    switch (id) {
    case 196: // new
        PageShape(p, QRectF(3.5, 1.5, 10, 13), 4, Colour::Axis);
        p.setPen(Qt::NoPen);
        p.setBrush(Colour::Marigold);
        // A spark with four points around (4, 4), laid over the upper left corner of the page.
        p.drawPolygon(QPolygonF({QPointF(4, 0), QPointF(5, 3), QPointF(8, 4), QPointF(5, 5), QPointF(4, 8),
                                 QPointF(3, 5), QPointF(0, 4), QPointF(3, 3)}));
        break;
    case 197: // open
        p.setPen(FlatPen(Colour::MarigoldDark));
        p.setBrush(Colour::MarigoldLight);
        p.drawPolygon(QPolygonF({QPointF(0.5, 2.5), QPointF(5.5, 2.5), QPointF(7, 4.5), QPointF(13.5, 4.5),
                                 QPointF(13.5, 13.5), QPointF(0.5, 13.5)}));
        p.setBrush(Colour::Marigold);
        // The front of the folder leans to the right and is painted over the back, whose lower
        // edge it shares.
        p.drawPolygon(
            QPolygonF({QPointF(3, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(0.5, 13.5)}));
        break;
    case 198: // save
        p.setPen(FlatPen(Colour::BlueDark));
        p.setBrush(Colour::Blue);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Colour::Paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(Colour::Grid);
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        p.fillRect(QRectF(9, 10.5, 1.5, 3), Colour::BlueDark);
        break;
    case 199: // print
        // Painted from back to front: the sheet going in, the body of the printer over it, then
        // the printed sheet over the body.
        PageShape(p, QRectF(4.5, 0.5, 7, 6), 0, Colour::Axis);
        p.setPen(FlatPen(Colour::Ink));
        p.setBrush(QColor(196, 202, 211));
        p.drawRoundedRect(QRectF(0.5, 5.5, 15, 7), 1.5, 1.5);
        PageShape(p, QRectF(3.5, 9.5, 9, 6), 0, Colour::Axis);
        TextLines(p, 5, 11, 11.5, 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Colour::Green);
        p.drawEllipse(QPointF(13, 7.5), 1, 1);
        break;
    case 200: { // cut
        p.setPen(Pen(Colour::Ink, 1.4));
        p.drawLine(QPointF(5.5, 10), QPointF(11, 1));
        p.drawLine(QPointF(10.5, 10), QPointF(5, 1));
        p.setPen(Pen(Colour::Red, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
        p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
        break;
    }
    case 201: // copy
        // The rear page is drawn first and paler, and the front one with its text covers most of
        // it.
        PageShape(p, QRectF(1.5, 1.5, 8, 10), 0, QColor(140, 147, 158));
        PageShape(p, QRectF(6.5, 4.5, 8, 10), 0, Colour::Ink);
        TextLines(p, 8.5, 12.5, 7.5, 3, 2);
        break;
    case 202: // paste
        p.setPen(FlatPen(QColor(120, 80, 30)));
        p.setBrush(QColor(196, 150, 90));
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
        p.setBrush(Colour::Grid);
        p.setPen(FlatPen(Colour::Axis));
        p.drawRoundedRect(QRectF(4.5, 0.5, 4, 3), 1, 1);
        PageShape(p, QRectF(6.5, 5.5, 8, 10), 0, Colour::Ink);
        TextLines(p, 8.5, 12.5, 8.5, 3, 2);
        break;
    case 203: // delete
        p.setPen(QPen(Colour::Red, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case 204:
        CurvedArrow(p, true);
        break;
    case 205:
        CurvedArrow(p, false);
        break;
    case 206: // find
        MagnifierGlyph(p, QPointF(6.5, 6.5), 4.5, 4, 2.6, 0);
        break;
    case 207: // find again: the search and a step on
        MagnifierGlyph(p, QPointF(8.5, 5.5), 4, 3.5, 2.4, 0);
        p.setPen(FlatPen(Colour::Green, 1.6));
        p.drawLine(QPointF(0.5, 13), QPointF(5, 13));
        Arrowhead(p, QPointF(8.5, 13), 0, 4, Colour::Green);
        break;
    case 208: { // group
        ObjectPair(p, QPointF(2.5, 2.5), QPointF(7.5, 7.5));
        const QRectF frame(1.5, 1.5, 13, 13);
        p.setPen(QPen(Colour::Ink, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(frame);
        Handles(p, frame);
        break;
    }
    case 209: { // ungroup
        ObjectPair(p, QPointF(1.5, 1.5), QPointF(8.5, 8.5));
        Handles(p, QRectF(1.5, 1.5, 6, 6));
        Handles(p, QRectF(8.5, 8.5, 6, 6));
        break;
    }
    case 210: // bring to front: the blue object lies on top
        // This icon and the next use the same two squares; only the painting order decides which
        // one lies on top. The lines must not be sorted or merged.
        Bar(p, QRectF(1.5, 1.5, 8, 8), Colour::Paper, QColor(140, 147, 158));
        Bar(p, QRectF(6.5, 6.5, 8, 8), Colour::Blue, Colour::BlueDark);
        break;
    case 211: // send to back: the blue object lies underneath
        Bar(p, QRectF(6.5, 6.5, 8, 8), Colour::Blue, Colour::BlueDark);
        Bar(p, QRectF(1.5, 1.5, 8, 8), Colour::Paper, QColor(140, 147, 158));
        break;
    case 212: // help
        LetterDisc(p, 7.2, QStringLiteral("?"), Sans(12, true));
        break;
    default: // the empty icons
        break;
    }
}

QImage ToolbarIcon(int id)
{
    // Id 214 is half as wide as the others. It has no case in ToolbarGlyph, so it comes out as an
    // empty, transparent strip.
    return Plain(id == 214 ? QSize(8, 16) : QSize(16, 16), [id](QPainter &p) { ToolbarGlyph(p, id); });
}

// ---------------------------------------------------------------------------
// Cursors (32 by 32): black drawing with a white rim so it shows on any colour

void Rimmed(QPainter &p, const QPainterPath &path, qreal width, const QBrush &fill = Qt::NoBrush)
{
    // The path is stroked twice, first in white and two pixels wider, which leaves a rim of one
    // pixel on each side of the black. Square caps are needed for the ends: they carry the white
    // one pixel further than the black there too.
    p.save();
    p.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// Four separate strokes from arm to gap pixels away from the centre. A gap of 0 makes them meet in
// a full cross; a larger one leaves the target visible.
QPainterPath CrossHair(const QPointF &c, qreal arm, qreal gap)
{
    QPainterPath path;
    path.moveTo(c.x(), c.y() - arm);
    path.lineTo(c.x(), c.y() - gap);
    path.moveTo(c.x(), c.y() + gap);
    path.lineTo(c.x(), c.y() + arm);
    path.moveTo(c.x() - arm, c.y());
    path.lineTo(c.x() - gap, c.y());
    path.moveTo(c.x() + gap, c.y());
    path.lineTo(c.x() + arm, c.y());
    return path;
}

QImage CursorImage(int id)
{
    return Plain(QSize(32, 32), [id](QPainter &p) {
        switch (id) {
        case MPCursors::Eraser: {
            // the rubbing corner sits on the hot spot (11, 21); the body rises to the right
            const QPointF tip(11.5, 21.5);
            // Two unit vectors at right angles, up to the right and up to the left. The corners
            // follow from the tip: b is about (5.8, 15.8), c (17.9, 3.8) and d (23.5, 9.5), all
            // inside the 32 by 32 picture.
            const QPointF along = QPointF(1, -1) / qSqrt(2.0);
            const QPointF across = QPointF(-1, -1) / qSqrt(2.0);
            const qreal length = 17, width = 8, rubber = 6;
            const QPointF a = tip, b = tip + across * width, c = b + along * length, d = tip + along * length;
            QPainterPath body;
            body.addPolygon(QPolygonF({a, b, c, d, a}));
            // The white body with its 3 pixel stroke makes the rim. The coloured parts follow with
            // a black line of one pixel, so a white pixel remains outside them.
            p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::white);
            p.drawPath(body);
            p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(QColor(236, 140, 160));
            p.drawPolygon(QPolygonF({a, b, b + along * rubber, a + along * rubber}));
            p.setBrush(Colour::BlueLight);
            p.drawPolygon(QPolygonF({a + along * rubber, b + along * rubber, c, d}));
            break;
        }
        case MPCursors::Identify: {
            const QPointF c(15.5, 15.5);
            // The arms reach from 3.5 to 11 pixels and so cross the ring of radius 6 drawn over
            // them, while the centre stays open.
            Rimmed(p, CrossHair(c, 11, 3.5), 1);
            QPainterPath ring;
            ring.addEllipse(c, 6, 6);
            p.setRenderHint(QPainter::Antialiasing);
            Rimmed(p, ring, 1);
            break;
        }
        case MPCursors::ZoomIn:
        case MPCursors::ZoomOut: {
            const QPointF c(16.5, 16.5);
            QPainterPath handle;
            // The handle begins 7.8 pixels from the centre, just outside the lens of radius 7. It
            // is drawn first so that the rim of the lens covers its round end.
            handle.moveTo(c + QPointF(5.5, 5.5));
            handle.lineTo(c + QPointF(12, 12));
            p.setPen(QPen(Qt::white, 5.5, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(handle);
            p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(handle);
            QPainterPath lens;
            lens.addEllipse(c, 7, 7);
            // The glass is not quite opaque, so the plot under the cursor remains faintly visible
            // through it.
            Rimmed(p, lens, 1.5, QColor(255, 255, 255, 200));
            QPainterPath sign;
            sign.moveTo(c - QPointF(3.5, 0));
            sign.lineTo(c + QPointF(3.5, 0));
            // Both zoom cursors share the horizontal stroke; only zooming in adds the vertical one
            // that turns it into a plus.
            if (id == MPCursors::ZoomIn) {
                sign.moveTo(c - QPointF(0, 3.5));
                sign.lineTo(c + QPointF(0, 3.5));
            }
            p.setPen(QPen(Qt::black, 1.5, Qt::SolidLine, Qt::FlatCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(sign);
            break;
        }
        case MPCursors::CreateObject:
            Rimmed(p, CrossHair(QPointF(16.5, 16.5), 10, 0), 1);
            break;
        default: { // data selection: cross hairs with the marquee they draw
            Rimmed(p, CrossHair(QPointF(16.5, 16.5), 8, 2), 1);
            QPainterPath box;
            box.addRect(QRectF(20.5, 20.5, 8, 8));
            // A solid white frame goes under the black dashes, so the gaps appear white and the
            // marquee shows on dark ground as well.
            p.setPen(QPen(Qt::white, 3));
            p.setBrush(Qt::NoBrush);
            p.drawPath(box);
            QPen dash(Qt::black, 1, Qt::CustomDashLine, Qt::FlatCap);
            dash.setDashPattern({2, 2});
            p.setPen(dash);
            p.drawPath(box);
            break;
        }
        }
    });
}

// ---------------------------------------------------------------------------
// Splash picture. The splash screen writes the version and build date itself at
// baselines (20, 138) and (20, 162), so that band stays plain and light.

qreal SplashCurve(qreal u)
{
    // Rises steeply at first and then levels off, from 0.18 at u = 0 to about 0.73 at u = 1, with
    // a slight wave added. Line and markers both call it, so the markers lie exactly on the line.
    return 0.18 + 0.6 * (1 - qExp(-2.2 * u)) + 0.03 * qSin(u * 9);
}

QImage SplashPicture()
{
    const QSize size(480, 300);
    return Plain(size, [size](QPainter &p) {
        QLinearGradient background(0, 0, 0, size.height());
        background.setColorAt(0, QColor(255, 255, 255));
        background.setColorAt(1, QColor(255, 243, 222));
        p.fillRect(QRect(QPoint(0, 0), size), background);

        // The gradient begins and ends with the band, from 262 to the lower edge at 300. It has to
        // be changed along with the rectangle below.
        QLinearGradient band(0, 262, 0, 300);
        band.setColorAt(0, QColor(250, 184, 72));
        band.setColorAt(1, QColor(226, 124, 8));
        p.fillRect(QRectF(0, 262, 480, 38), band);
        p.fillRect(QRectF(0, 262, 480, 2), QColor(194, 110, 0));

        // the name, fitted to the left half
        QFont title = Sans(40, true);
        const QString first = QStringLiteral("Marigold"), second = QStringLiteral("plot");
        // The size drops one pixel at a time until both halves of the name fit into 262 pixels,
        // the length of the rule drawn under them. The result therefore depends on the font that
        // is actually installed.
        while (QFontMetricsF(title).horizontalAdvance(first + second) > 262)
            title.setPixelSize(title.pixelSize() - 1);
        // Measured only after the loop, because metrics belong to the font as it was when they
        // were made. The width of the first half places the second one, which has another colour.
        const QFontMetricsF fm(title);
        p.setFont(title);
        p.setPen(QColor(214, 120, 6));
        p.drawText(QPointF(20, 86), first);
        p.setPen(Colour::Ink);
        p.drawText(QPointF(20 + fm.horizontalAdvance(first), 86), second);
        p.fillRect(QRectF(20, 100, 262, 3), Colour::Marigold);

        // the plot motif: marigold columns under a fitted curve
        const QRectF card(300.5, 34.5, 156, 204);
        // The shadow is the card shifted by 3 pixels and goes below it.
        p.fillRect(card.translated(3, 3), QColor(0, 0, 0, 28));
        p.setPen(FlatPen(QColor(200, 190, 170)));
        p.setBrush(Colour::Paper);
        p.drawRoundedRect(card, 6, 6);
        const QRectF axes(QPointF(322.5, 52.5), QPointF(440.5, 216.5));
        p.setPen(FlatPen(QColor(236, 230, 218)));
        for (int i = 1; i <= 4; ++i) {
            // Lines every 164 / 4.5 = 36.4 pixels, counted up from the bottom axis and snapped to
            // pixel centres; the first falls on 180.5.
            const qreal y = qRound(axes.bottom() - i * axes.height() / 4.5) + 0.5;
            p.drawLine(QPointF(axes.left(), y), QPointF(axes.right(), y));
        }
        const PlotBox b{axes.adjusted(6, 6, -4, -1)};
        static const qreal heights[] = {0.22, 0.35, 0.48, 0.4, 0.6, 0.7};
        for (int i = 0; i < 6; ++i) {
            const qreal u = (i + 0.5) / 6.0;
            // Each column gets a gradient from its own top to the base, so short and tall columns
            // show the full range of colour.
            QLinearGradient fill(0, b.y(heights[i]), 0, b.y(0));
            fill.setColorAt(0, QColor(250, 184, 72));
            fill.setColorAt(1, QColor(232, 136, 14));
            // The feet stand on the axis line itself, not on the lower edge of the data box one
            // pixel above it. The axes are drawn afterwards and cover the joint.
            const QRectF column(QPointF(qRound(b.x(u - 0.055)) + 0.5, qRound(b.y(heights[i])) + 0.5),
                                QPointF(qRound(b.x(u + 0.055)) + 0.5, axes.bottom()));
            p.setPen(FlatPen(Colour::MarigoldDark));
            p.setBrush(fill);
            p.drawRect(column);
        }
        DrawAxes(p, axes, LeftAxis | BottomAxis, AxisColours(), 2);
        const QPainterPath curve = Curve(60, [&](qreal u) { return b.at(u, SplashCurve(u)); });
        p.setPen(Pen(Colour::Ink, 2.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
        // The same u as for the columns puts one marker above the middle of each.
        for (int i = 0; i < 6; ++i) {
            const qreal u = (i + 0.5) / 6.0;
            Marker(p, b.at(u, SplashCurve(u)), 3.6, Colour::Paper, Colour::Ink);
        }

        // a marigold flower in the corner of the plot
        const QPointF flower(428, 70);
        p.setPen(Pen(QColor(200, 110, 0), 1));
        for (int i = 0; i < 12; ++i) {
            // Every petal is turned from the upright position, so the rotation must be undone
            // before the next one; otherwise the angles would add up.
            p.save();
            p.translate(flower);
            p.rotate(i * 30);
            p.setBrush(i % 2 ? QColor(246, 166, 36) : QColor(252, 196, 70));
            // The petal reaches from 3 to 13 pixels above the turning point. The heart, with a
            // radius of 4.5, is painted last and hides the inner ends.
            p.drawEllipse(QRectF(-3.2, -13, 6.4, 10));
            p.restore();
        }
        QRadialGradient heart(flower, 5);
        heart.setColorAt(0, QColor(210, 110, 0));
        heart.setColorAt(1, QColor(160, 70, 0));
        p.setBrush(heart);
        p.drawEllipse(flower, 4.5, 4.5);
    });
}

// ---------------------------------------------------------------------------

QImage IconImage(int id)
{
    // The painter of each run of ids, by the last id of the run.
    struct Run {
        // The entries must stand in ascending order of lastId, because the first one that is not
        // below the id is taken. A run starts where the one before it ends.
        int lastId;
        QImage (*paint)(int id);
    };
    // Id 46 passes 31 and 45 and stops at 72, the column format painter. The painters work with
    // plain numbers, so inserting an id in the middle of MPIcons shifts all later pictures; the
    // limits here and the offsets inside the painters must then move too.
    static const Run runs[] = {
        {31, GalleryIcon},
        {45, DataWindowIcon},
        {72, ColumnFormatIcon},
        {78, StickyIcon},
        {120, DataToolIcon},
        {132, CalculatorIcon},
        {186, PlotToolsIcon},
        {189, PlotWindowIcon},
        {192, DialogPicture},
        {193, [](int) { return ApplicationIcon(); }},
        {195, [](int id) { return LinePattern(id == MPIcons::HorizontalPattern32); }},
        {MPIcons::IconCount - 1, ToolbarIcon},
    };
    for (const Run &run : runs) {
        if (id <= run.lastId)
            return run.paint(id);
    }
    // Reached only by an id beyond the table; the null image is reported by main.
    return QImage();
}

// A resource path ":/prefix/resources/folder/file" as its prefix and its alias.
struct ResourceName {
    QString prefix;
    QString alias;
    // Cuts the leading "resources/" from the alias and leaves the path below the resource folder.
    // It is meaningful only after SplitResourcePath has returned true, since that checks the
    // start.
    QString file() const { return alias.mid(int(qstrlen("resources/"))); }
};

bool SplitResourcePath(const QString &path, ResourceName &name)
{
    if (!path.startsWith(QLatin1String(":/")))
        return false;
    // The search begins at index 2 to skip the slash right after the colon. For
    // ":/app/resources/app/SplashScreen.png" it finds index 5, which gives the prefix "/app", the
    // alias "resources/app/SplashScreen.png" and the file "app/SplashScreen.png".
    const int slash = path.indexOf(QLatin1Char('/'), 2);
    if (slash < 0)
        return false;
    name.prefix = path.mid(1, slash - 1);
    name.alias = path.mid(slash + 1);
    // Both fields are already filled when this fails, so callers must go by the return value and
    // not by the contents.
    return name.alias.startsWith(QLatin1String("resources/"));
}

bool WriteImage(const QDir &root, const ResourceName &name, const QImage &image)
{
    const QString file = root.filePath(name.file());
    // Creates the missing folders on the way; the root itself has been checked by main.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the old picture only on commit. Each early
    // return leaves the previous PNG as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Brings the premultiplied pictures and the plain ones, such as greyed buttons and line
    // patterns, to one pixel format before encoding.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&out, "PNG"))
        return false;
    return out.commit();
}

bool WriteQrc(const QDir &root, const QVector<ResourceName> &names)
{
    QString text;
    QTextStream s(&text);
    s << "<!DOCTYPE RCC>\n<!-- Written by tools/icongen; regenerate it rather than editing it. -->\n"
      << "<RCC version=\"1.0\">\n";
    // The prefixes are collected in the order of their first appearance, so the same list of names
    // always produces the same text and the file does not change without cause.
    QStringList prefixes;
    for (const ResourceName &name : names) {
        if (!prefixes.contains(name.prefix))
            prefixes << name.prefix;
    }
    for (const QString &prefix : prefixes) {
        s << "<qresource prefix=\"" << prefix << "\">\n";
        // Goes through all names again for each prefix, which keeps every prefix in a single block
        // even when its files are scattered over the list.
        for (const ResourceName &name : names) {
            if (name.prefix == prefix)
                s << "    <file alias=\"" << name.alias << "\">" << name.file() << "</file>\n";
        }
        s << "</qresource>\n";
    }
    s << "</RCC>\n";
    // The stream buffers its output, so the string is complete only after this.
    s.flush();
    // Goes into the resource folder itself, because the file names inside are relative to where
    // the .qrc file lies.
    QSaveFile out(root.filePath(QStringLiteral("images.qrc")));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(text.toUtf8());
    return out.commit();
}

} // namespace

// The icon table registers the compiled-in images; the generator, which makes
// them, is built without them.
int qInitResources_images()
{
    return 1;
}

int main(int argc, char *argv[])
{
    // The same font rendering on every run, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen here, so the variable must be set before. The application object must
    // also exist before any font is measured or drawn.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QDir root(args.size() > 1 ? args.at(1) : QStringLiteral(MP_RESOURCE_DIR));
    // Only an existing folder is accepted, so a mistyped path ends here instead of growing a new
    // tree of pictures.
    if (!root.exists()) {
        std::fprintf(stderr, "icongen: no folder %s\n", qPrintable(root.path()));
        return 1;
    }

    struct Job {
        QString path;
        QImage image;
    };
    // Every picture is painted in memory before the first file is written. Their order here also
    // sets the order of the entries in the .qrc file.
    QVector<Job> jobs;
    const MPIcons icons;
    // The id selects both the path, from the icon table, and the picture, from IconImage. The two
    // agree only while the painters follow the numbering of MPIcons.
    for (int id = 0; id < MPIcons::IconCount; ++id)
        jobs.append({icons.getPath(static_cast<MPIcons::IconId>(id)), IconImage(id)});
    const MPCursors cursors;
    // Walks the ids as numbers, so the cursors from Eraser to DataSelect must be numbered without
    // gaps.
    for (int id = MPCursors::Eraser; id <= MPCursors::DataSelect; ++id) {
        const auto cursorId = static_cast<MPCursors::CursorId>(id);
        jobs.append({cursors.getCursorInfo(cursorId).imagePath, CursorImage(id)});
    }
    for (const CalculatorKey &key : CalculatorKeys())
        jobs.append({QStringLiteral(":/calculator_icons/resources/calculator/") + QLatin1String(key.file),
                     CalculatorKeyImage(key)});
    jobs.append({QStringLiteral(":/app/resources/app/SplashScreen.png"), SplashPicture()});

    QVector<ResourceName> names;
    for (const Job &job : jobs) {
        ResourceName name;
        // Catches an id that no painter handles and a path without a prefix or the "resources/"
        // part. Files written for earlier jobs stay in place when the run stops here.
        if (job.image.isNull() || !SplitResourcePath(job.path, name)) {
            std::fprintf(stderr, "icongen: cannot make %s\n", qPrintable(job.path));
            return 1;
        }
        if (!WriteImage(root, name, job.image)) {
            std::fprintf(stderr, "icongen: cannot write %s\n", qPrintable(root.filePath(name.file())));
            return 1;
        }
        names.append(name);
    }
    // Written last, after every picture has been saved, so a new list never names a picture that
    // this run failed to write.
    if (!WriteQrc(root, names)) {
        std::fprintf(stderr, "icongen: cannot write images.qrc\n");
        return 1;
    }
    std::printf("icongen: %d images and images.qrc written to %s\n", int(names.size()),
                qPrintable(root.path()));
    return 0;
}
