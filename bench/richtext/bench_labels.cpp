// Labels are measured on every draw and for every table cell: 100,000 plain
// one-run labels and 100,000 labels with escapes and three runs, measured and
// drawn onto an image, beside Qt's own advance and drawText of the same plain
// strings on the same image; and 2,000 labels of 72-pixel letters, which Qt
// fills from the font file's outlines (a plot exported at 4X), beside Qt's
// drawText of the same strings.

#include "richtext/MPLabel.h"
#include "support/MPBenchMain.h"

#include <QImage>
#include <QPainter>
#include <vector>

namespace
{

constexpr int Labels = 100000;

QImage &canvas()
{
    static QImage image = [] {
        QImage i(1200, 1200, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::white);
        return i;
    }();
    return image;
}

QFont benchFont(int points)
{
    return QFont(GetDefaultLabelFont().family(), points);
}

QPointF positionOf(int i)
{
    return QPointF(10 + (i % 7) * 160, 20 + (i / 7 % 58) * 20);
}

const std::vector<QString> &plainStrings()
{
    static const std::vector<QString> strings = [] {
        std::vector<QString> s;
        s.reserve(Labels);
        for (int i = 0; i < Labels; ++i)
            s.push_back(QString("Point %1 of the data").arg(i));
        return s;
    }();
    return strings;
}

// Qt's own calls: one advance and one drawText per string.
void BM_QtAdvanceAndDrawText(benchmark::State &state)
{
    const auto &strings = plainStrings();
    QPainter painter(&canvas());
    painter.setFont(benchFont(12));
    for (auto _ : state) {
        const QFontMetricsF metrics(painter.font(), painter.device());
        double total = 0;
        for (int i = 0; i < Labels; ++i) {
            total += metrics.horizontalAdvance(strings[i]);
            painter.drawText(positionOf(i), strings[i]);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Labels);
}

std::vector<MPLabel> plainLabels()
{
    std::vector<MPLabel> labels;
    labels.reserve(Labels);
    const MPStyleRun run(benchFont(12), 7, 0);
    for (const QString &s : plainStrings())
        labels.emplace_back(s, run);
    return labels;
}

std::vector<MPLabel> escapedLabels()
{
    std::vector<MPLabel> labels;
    labels.reserve(Labels);
    for (int i = 0; i < Labels; ++i) {
        MPLabel label(QString("x\\u%1\\n = ").arg(i % 10), MPStyleRun(benchFont(12), 7, 0));
        label.addTextRun(QString("H\\d2\\nO %1").arg(i), MPStyleRun(benchFont(14), 2, 0));
        label.addTextRun(" \\fmono", MPStyleRun(benchFont(10), 1, 0));
        labels.push_back(label);
    }
    return labels;
}

// Draw only: drawLabel measures every line itself before drawing it.
template <std::vector<MPLabel> (*make)()>
void BM_LabelDraw(benchmark::State &state)
{
    std::vector<MPLabel> labels = make();
    const QVector<QColor> colors = MPApplication::instance()->getDefaultColors();
    QPainter painter(&canvas());
    for (auto _ : state) {
        for (int i = 0; i < Labels; ++i)
            labels[i].drawLabel(&painter, colors, positionOf(i), 0, 0, 1.0);
    }
    state.SetItemsProcessed(state.iterations() * Labels);
}

// A caller that wants the frame as well: measure, then draw.
template <std::vector<MPLabel> (*make)()>
void BM_LabelMeasureAndDraw(benchmark::State &state)
{
    std::vector<MPLabel> labels = make();
    const QVector<QColor> colors = MPApplication::instance()->getDefaultColors();
    QPainter painter(&canvas());
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < Labels; ++i) {
            LabelInfo info;
            total += labels[i].measureLabel(&painter, &info);
            labels[i].drawLabel(&painter, colors, positionOf(i), 0, 0, 1.0);
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Labels);
}

constexpr int LargeLabels = 2000;

QPointF largePositionOf(int i)
{
    return QPointF(10 + (i % 2) * 560, 80 + (i / 2 % 14) * 80);
}

// 54 points on the 96-dpi canvas: 72 pixels, where Qt draws outlines.
void BM_QtDrawLargeText(benchmark::State &state)
{
    const auto &strings = plainStrings();
    QPainter painter(&canvas());
    painter.setFont(benchFont(54));
    for (auto _ : state) {
        for (int i = 0; i < LargeLabels; ++i)
            painter.drawText(largePositionOf(i), strings[i]);
    }
    state.SetItemsProcessed(state.iterations() * LargeLabels);
}

void BM_LargeLabelDraw(benchmark::State &state)
{
    std::vector<MPLabel> labels;
    labels.reserve(LargeLabels);
    const MPStyleRun run(benchFont(54), 7, 0);
    for (int i = 0; i < LargeLabels; ++i)
        labels.emplace_back(plainStrings()[i], run);
    const QVector<QColor> colors = MPApplication::instance()->getDefaultColors();
    QPainter painter(&canvas());
    for (auto _ : state) {
        for (int i = 0; i < LargeLabels; ++i)
            labels[i].drawLabel(&painter, colors, largePositionOf(i), 0, 0, 1.0);
    }
    state.SetItemsProcessed(state.iterations() * LargeLabels);
}

} // namespace

BENCHMARK(BM_QtAdvanceAndDrawText)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_LabelDraw, plainLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_LabelMeasureAndDraw, plainLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_LabelDraw, escapedLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_TEMPLATE(BM_LabelMeasureAndDraw, escapedLabels)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_QtDrawLargeText)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_LargeLabelDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3)->ReportAggregatesOnly(true);
MP_BENCH_MAIN();
