// Drawing objects on a 1200 x 900 image, each beside the plain Qt work it
// stands for: a filled and outlined polygon of 100,000 vertices beside
// drawPolygon and drawPolyline of the same points; a Bezier curve of 10,000
// anchors, flattened on every draw, beside drawPolyline of its flattened
// points; a layout page of four placed plots, each showing a 100,000-segment
// picture, beside replaying the four pictures into the same rectangles.

#include "plot/canvas/Plot.h"
#include "plot/objects/BezierObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/PolygonObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPBenchMain.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int PolygonVertices = 100000;
constexpr int CurveAnchors = 10000;
constexpr int PictureSegments = 100000;
// At 72 dpi one point is one pixel, so this rectangle covers the whole 1200 x 900 image.
const QRectF Page(0, 0, 1200, 900);

QImage &canvas()
{
    static QImage image = [] {
        QImage i(1200, 900, QImage::Format_ARGB32_Premultiplied);
        // QImage stores its resolution in dots per metre: 72 / 0.0254 is 2834.6, rounded to 2835.
        // Text and pens measured in points depend on it.
        const int dotsPerMeter = qRound(72 / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        i.fill(Qt::white);
        return i;
    }();
    return image;
}

// A plot whose page is the image at 72 dpi.
Plot &pagePlot()
{
    static Plot &plot = keepForRun([] {
        auto p = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), 1, nullptr);
        p->getPlotSettings().initDimensions(Page);
        return p;
    }());
    return plot;
}

// Colour index 1 here is the entry that the plain Qt version looks up in the plot's colour table,
// so change both together.
Attributes filledAndOutlined()
{
    Attributes a;
    a.fillPattern = 1;
    a.penPattern = 1;
    a.foreColor = 1;
    a.lineThickness = 2;
    return a;
}

// Points on the page, low-resolution units (the image's pixels).
const QVector<QPointF> &polygonPoints()
{
    static const QVector<QPointF> points = [] {
        QVector<QPointF> v;
        v.reserve(PolygonVertices);
        for (int i = 0; i < PolygonVertices; ++i) {
            // The angle goes once round without repeating the first point. The radius swings
            // between 200 and 400 in 40 lobes, so the shape stays within x 200 to 1000 and y 50 to
            // 850, inside the page.
            const double t = 2 * M_PI * i / PolygonVertices;
            const double r = 300 + 100 * std::sin(40 * t);
            v.append(QPointF(600 + r * std::cos(t), 450 + r * std::sin(t)));
        }
        return v;
    }();
    return points;
}

// Built once and drawn by reference, so the mapping and finalizing below are not part of the
// measured time.
PolygonObject &polygonObject()
{
    static PolygonObject polygon = [] {
        PolygonObject p(filledAndOutlined());
        // The object takes reference units while polygonPoints() gives page pixels. The mapping
        // goes through pagePlot(), whose dimensions are set when it is first made.
        p.setPolyPoints(pagePlot().MapVectorLowToRef(polygonPoints()));
        p.setIsClosedCurve(true);
        // Finalizing comes last, after the points and the closed flag are in place.
        p.finalizeBuildPolygon();
        return p;
    }();
    return polygon;
}

// Builds a wave of 10,000 anchors from page coordinates and keeps it for the run. The object and
// its flattened reference both start from this curve.
BezierObject &curveObject()
{
    static BezierObject curve = [] {
        QVector<QPointF> triples;
        triples.reserve(3 * CurveAnchors);
        for (int i = 0; i < CurveAnchors; ++i) {
            // x runs from 20 to just under 1180 in steps of 0.116, and y stays between 150 and
            // 750, so the anchors lie on the page.
            const QPointF a(20 + 1160.0 * i / CurveAnchors, 450 + 300 * std::sin(i * 0.01));
            // Each anchor goes in as three points: incoming control, anchor, outgoing control. The
            // two controls lie opposite each other, 0.05 across and 20 down, so the curve passes
            // smoothly through the anchor. 10,000 anchors give 30,000 points.
            triples << a - QPointF(0.05, 20) << a << a + QPointF(0.05, 20);
        }
        Attributes line;
        line.lineThickness = 2;
        BezierObject c(line);
        c.setBezierPoints(pagePlot().MapVectorLowToRef(triples));
        c.finalizeBuildBezier();
        return c;
    }();
    return curve;
}

void BM_PolygonObject(benchmark::State &state)
{
    PolygonObject &polygon = polygonObject();
    // The painter is opened once, before the loop, here and in the Qt counterpart, so neither time
    // includes starting one. The image is not cleared between passes.
    QPainter p(&canvas());
    for (auto _ : state)
        polygon.draw(&p, &pagePlot(), 72, 1, Page, 0, false, 1, false);
}
BENCHMARK(BM_PolygonObject)->Unit(benchmark::kMillisecond);

// The same fill and outline with the painter's own polygon calls.
void BM_QtPolygonAndPolyline(benchmark::State &state)
{
    const QVector<QPointF> &points = polygonPoints();
    const QColor colour = pagePlot().getColorTable().at(1);
    QPainter p(&canvas());
    for (auto _ : state) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(points.constData(), points.size());
        p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(points.constData(), points.size());
        // drawPolyline leaves the outline open, and this line draws the missing edge from the last
        // vertex back to the first.
        p.drawLine(points.last(), points.first());
    }
}
BENCHMARK(BM_QtPolygonAndPolyline)->Unit(benchmark::kMillisecond);

void BM_BezierObject(benchmark::State &state)
{
    BezierObject &curve = curveObject();
    QPainter p(&canvas());
    for (auto _ : state)
        curve.draw(&p, &pagePlot(), 72, 1, Page, 0, false, 1, false);
}
BENCHMARK(BM_BezierObject)->Unit(benchmark::kMillisecond);

void BM_QtPolylineOfFlattenedCurve(benchmark::State &state)
{
    BezierObject &curve = curveObject();
    // The flattening is done once, ahead of the loop, from the object's own controls and anchors
    // mapped into the page. The loop then times plain line drawing, so the gap to BM_BezierObject
    // includes the flattening done on each draw.
    const QVector<QPointF> flat = BezierObject::generateBezier(
        pagePlot().MapVectorRefToLocal(curve.getInControls(), Page), pagePlot().MapVectorRefToLocal(curve.getAnchors(), Page),
        pagePlot().MapVectorRefToLocal(curve.getOutControls(), Page));
    const QColor colour = pagePlot().getColorTable().at(7);
    QPainter p(&canvas());
    for (auto _ : state) {
        p.setPen(QPen(colour, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPolyline(flat.constData(), flat.size());
    }
}
BENCHMARK(BM_QtPolylineOfFlattenedCurve)->Unit(benchmark::kMillisecond);

// Four plot windows of 600 x 450 points, each with a 100,000-segment picture,
// placed at their own size in the four quarters of a layout page.
struct LayoutPage {
    // The windows are owned here, while the application's lists are only told about them. Members
    // are destroyed in reverse order, so the page with its layout objects goes before the windows
    // it shows.
    std::vector<std::unique_ptr<PlotWindow>> windows;
    std::unique_ptr<Plot> page;
    QVector<QRectF> frames;

    LayoutPage()
    {
        MPApplication *app = MPApplication::instance();
        for (int w = 0; w < 4; ++w) {
            auto window = std::make_unique<PlotWindow>(app->getMasterPlotSettings(), GeneralFitTable(), 1, nullptr);
            Plot *plot = window->getPlot();
            plot->getPlotSettings().initDimensions(QRectF(0, 0, 600, 450));
            plot->initPlotGroup();
            PlotPic &pic = plot->getPlotPic();
            // The picture is recorded in the high-resolution port, so the curve below is scaled
            // from this rectangle and not from the 600 x 450 points.
            const QRectF hi = plot->getPlotSettings().dimensions.getHiResPort();
            pic.initPlotPic(hi);
            // The curve starts at mid-height on the left edge and swings a third of the height up
            // and down, so it stays inside the frame. The factor w + 1 gives each window its own
            // number of waves, about 16 for the first and 64 for the last.
            pic.PicM_off(0, hi.height() / 2);
            for (int i = 0; i < PictureSegments; ++i)
                pic.PicL_off(hi.width() * i / PictureSegments,
                             hi.height() / 2 + hi.height() / 3 * std::sin(i * 0.001 * (w + 1)));
            pic.closePlotPic();
            // The layout objects are given a position and not a pointer, so the window has to be
            // in the application's lists to be found. The raw pointer is passed before ownership
            // moves into the vector.
            app->addWindowToLists(window.get(), PlotWindowType);
            windows.push_back(std::move(window));
        }
        page = std::make_unique<Plot>(app->getMasterPlotSettings(), 1, nullptr);
        page->getPlotSettings().initDimensions(Page);
        Attributes none;
        none.penPattern = 0;
        for (int q = 0; q < 4; ++q) {
            LayoutObjSizeRecord record;
            record.useFrameSize = true;
            // q counts row by row: 0 is at (0, 0), 1 at (600, 0), 2 at (0, 450) and 3 at (600,
            // 450). The integer division q / 2 picks the row.
            const QPointF corner((q % 2) * 600, (q / 2) * 450);
            // The record's origin counts 100 units to the inch where the page has 72 points, so
            // 600 becomes 833.3 and 450 becomes 625. The frames kept for the replay stay in
            // points.
            record.origin = QPointF(corner.x() * 100 / 72, corner.y() * 100 / 72);
            page->doAddObject(PlotObject(new LayoutObject(QRectF(), q, record, none)), 1, -1, -1);
            frames.append(QRectF(corner, QSizeF(600, 450)));
        }
    }
    // The body runs while the windows still exist, so their ids can be read and their entries
    // removed before the vector deletes them.
    ~LayoutPage()
    {
        for (const auto &w : windows)
            MPApplication::instance()->removePlotWindowFromAllLists(w->getWindowId());
    }
    // The window a layout object at position q shows.
    Plot *shown(int q) const { return windows.at(windows.size() - 1 - q)->getPlot(); }
};

LayoutPage &layoutPage()
{
    // The page is kept for the run and shared, so the layout drawing and the plain replay show the
    // same four pictures.
    static LayoutPage &page = keepForRun(std::make_unique<LayoutPage>());
    return page;
}

// One drawOrderList call draws the whole page, so the time covers finding the four windows and
// placing them as well as replaying their pictures.
void BM_LayoutPageOfFourPlots(benchmark::State &state)
{
    LayoutPage &layout = layoutPage();
    QPainter p(&canvas());
    for (auto _ : state)
        layout.page->drawOrderList(&p, Page, 72, 1, 1, false, 1);
}
BENCHMARK(BM_LayoutPageOfFourPlots)->Unit(benchmark::kMillisecond);

void BM_FourPicturesReplayed(benchmark::State &state)
{
    LayoutPage &layout = layoutPage();
    QPainter p(&canvas());
    for (auto _ : state) {
        // Frame q gets the picture of the window at index 3 - q, because shown() counts from the
        // end of the vector. This puts the same picture in the same quarter as on the layout page.
        for (int q = 0; q < 4; ++q) {
            p.save();
            // The clip holds the picture to its own quarter. The surrounding save and restore drop
            // it, with whatever pen and brush the replay set, before the next quarter.
            p.setClipRect(layout.frames.at(q));
            layout.shown(q)->drawPlotPic(&p, layout.frames.at(q), 72);
            p.restore();
        }
    }
}
BENCHMARK(BM_FourPicturesReplayed)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
