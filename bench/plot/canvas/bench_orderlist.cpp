// A plot's order list painted onto a 1200 x 900 image: 500 labels, 480 of
// them tick labels in two axis-label groups and 20 legend entries with their
// line samples and markers in a legend group with its box, beside 500
// QPainter::drawText calls of the same texts in the same fonts at the same
// places.

#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "support/MPBenchMain.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <vector>

namespace
{

// One set of 500 texts feeds both benchmarks: buildPlot() turns them into labels of a plot, which
// drawOrderList paints, and BM_QtDrawText draws them directly onto the same image. TickLabels
// counts one axis, so the total is 2 * 240 + 20. A text's index decides its kind: 0 to 239 are x
// ticks, 240 to 479 y ticks and 480 to 499 legend entries, so the fill order in texts() and the
// tests in buildPlot() must change together.
constexpr int TickLabels = 240;
constexpr int LegendEntries = 20;

struct Text {
    QString text;
    QFont font;
    // The same point goes to drawText unchanged and to the plot through MapPtLowToRef.
    QPointF position; // low-resolution units, the image's pixels at 72 dpi
};

QImage &canvas()
{
    // Shared by both benchmarks and filled white only here, so each pass paints over the one
    // before. Each benchmark's painter ends with its function, which frees the image for the next
    // painter.
    static QImage image = [] {
        QImage i(1200, 900, QImage::Format_ARGB32_Premultiplied);
        // 72 / 0.0254 is 2834.6, rounded to 2835. At 72 dots per inch a point is a pixel, so a 10
        // point font has the same scale as the positions.
        const int dotsPerMeter = qRound(72 / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        i.fill(Qt::white);
        return i;
    }();
    return image;
}

std::vector<Text> &texts()
{
    static std::vector<Text> all = [] {
        std::vector<Text> t;
        const QFont tickFont(GetDefaultLabelFont().family(), 10);
        const QFont legendFont(GetDefaultLabelFont().family(), 12);
        // Rows of 24, stacked upwards 4 pixels apart: i = 25 gives "6.25" at (105, 856).
        for (int i = 0; i < TickLabels; ++i)
            t.push_back({QString::number(i * 0.25, 'f', 2), tickFont, QPointF(60 + (i % 24) * 45, 860 - i / 24 * 4)});
        // Columns of 40, each 8 pixels further right: i = 41 gives "512.5" at (28, 79).
        for (int i = 0; i < TickLabels; ++i)
            t.push_back({QString::number(i * 12.5, 'f', 1), tickFont, QPointF(20 + i / 40 * 8, 60 + (i % 40) * 19)});
        for (int i = 0; i < LegendEntries; ++i)
            t.push_back({QStringLiteral("Variable %1").arg(i + 1), legendFont, QPointF(1000, 80 + i * 18)});
        return t;
    }();
    return all;
}

std::unique_ptr<Plot> buildPlot()
{
    auto plot = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), 1, nullptr);
    PlotSettings &settings = plot->getPlotSettings();
    settings.initDimensions(QRectF(0, 0, 1200, 900));
    settings.setPlotType(1);
    if (GroupObject *root = plot->getGroupObject(1))
        root->frame = plot->MapRectLowToRef(settings.dimensions.windowFrame);
    // The three label groups are added under this group, so its index is needed first.
    const int plotGroup = plot->initPlotGroup();
    const int xTicks = plot->AddGroup(plotGroup, -1, GroupObject::XTickLabelGroup, -1);
    const int yTicks = plot->AddGroup(plotGroup, -1, GroupObject::YTickLabelGroup, -1);
    const int legend = plot->AddGroup(plotGroup, -1, GroupObject::LegendGroup, -1);
    plot->doAddObject(PlotObject(new LegendBoxObject(plot->MapRectLowToRef(QRectF(950, 60, 200, 380)), Attributes())),
                      legend, -1, -1);
    const std::vector<Text> &all = texts();
    for (int i = 0; i < int(all.size()); ++i) {
        const bool entry = i >= 2 * TickLabels;
        PlotLabel label;
        label.init();
        label.label.checkForEmptyStyleList();
        label.label.getStyleRun(0).setFont(all[i].font);
        label.setText(all[i].text);
        label.kind = entry ? PlotLabel::LegendKind : (i < TickLabels ? PlotLabel::XTickKind : PlotLabel::YTickKind);
        // Legend entries are numbered from 0, so text 485 gets 5, and the ids run over the same 0
        // to 19 as the variables set up below.
        label.labelId = short(entry ? i - 2 * TickLabels : 0);
        label.position = plot->MapPtLowToRef(all[i].position);
        plot->doAddLabel(label, entry ? legend : (i < TickLabels ? xTicks : yTicks), -1, -1);
    }
    // Markers repeat after 12 entries and colours after 7: v = 13 gets marker 1 and colour 7.
    for (int v = 0; v < LegendEntries; ++v) {
        VariableSettings &var = settings.variables[v];
        var.main.marker = short(v % 12);
        var.main.markerSize = 20;
        var.main.markerShow = 2;
        var.main.lineColor = short(1 + v % 7);
        var.main.fillColor = short(1 + v % 7);
    }
    return plot;
}

void BM_DrawOrderList(benchmark::State &state)
{
    // Built before the loop, so only the drawing is timed.
    const auto plot = buildPlot();
    QPainter painter(&canvas());
    const QRectF frame(0, 0, 1200, 900);
    for (auto _ : state)
        plot->drawOrderList(&painter, frame, 72, 1, 1, false, 1);
}
BENCHMARK(BM_DrawOrderList)->Unit(benchmark::kMillisecond);

void BM_QtDrawText(benchmark::State &state)
{
    const std::vector<Text> &all = texts();
    QPainter painter(&canvas());
    painter.setPen(Qt::black);
    for (auto _ : state) {
        // The font is set for each text, also where it equals the last one, so its cost is part of
        // the figure.
        for (const Text &t : all) {
            painter.setFont(t.font);
            painter.drawText(t.position, t.text);
        }
    }
}
BENCHMARK(BM_QtDrawText)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
