// A full table, 64 rows of 16 columns whose cells each draw in three pieces
// (text, a superscript, text), laid out and drawn onto an image, beside Qt's
// own drawText of the same 1,024 plain strings on the same image. Drawing is
// asked to lay the table out, as a plot's repaint does.

#include "richtext/MPStyleRun.h"
#include "richtext/MPTable.h"
#include "support/MPBenchMain.h"

#include <QImage>
#include <QPainter>
#include <vector>

namespace
{

constexpr int Rows = 64;
constexpr int Columns = 16;

QImage &canvas()
{
    static QImage image = [] {
        QImage i(1600, 1400, QImage::Format_ARGB32_Premultiplied);
        i.fill(Qt::white);
        return i;
    }();
    return image;
}

QString cellText(int i) { return QStringLiteral("R\\u%1\\n=0.%2").arg(i % 9 + 1).arg(i, 3, 10, QLatin1Char('0')); }
QString plainText(int i) { return QStringLiteral("R%1=0.%2").arg(i % 9 + 1).arg(i, 3, 10, QLatin1Char('0')); }

MPTable fullTable()
{
    MPTable table;
    table.setTableSize(Rows, Columns, true);
    table.applyTableDefaults(MPTableDefaults());
    table.setTextFont(GetDefaultLabelFont().family());
    table.setTextSize(10);
    for (int i = 0; i < Rows * Columns; ++i)
        table.setCellText(i / Columns, i % Columns, cellText(i));
    return table;
}

// Qt's own call: one drawText per string, at the places of a grid.
void BM_QtDrawTextOfTheCells(benchmark::State &state)
{
    std::vector<QString> strings;
    for (int i = 0; i < Rows * Columns; ++i)
        strings.push_back(plainText(i));
    QPainter painter(&canvas());
    painter.setFont(QFont(GetDefaultLabelFont().family(), 10));
    for (auto _ : state) {
        for (int i = 0; i < Rows * Columns; ++i)
            painter.drawText(QPointF(4 + (i % Columns) * 96, 14 + (i / Columns) * 20), strings[i]);
    }
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}

void BM_TableLayout(benchmark::State &state)
{
    MPTable table = fullTable();
    const TableLabelOptions options;
    QPainter painter(&canvas());
    for (auto _ : state)
        benchmark::DoNotOptimize(table.calcTableFrame(options, 72, 1, &painter));
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}

void BM_TableLayoutAndDraw(benchmark::State &state)
{
    MPTable table = fullTable();
    const TableLabelOptions options;
    const QVector<QColor> colors = MPApplication::instance()->getDefaultColors();
    QPainter painter(&canvas());
    for (auto _ : state)
        table.drawTable(&painter, colors, QPointF(0, 0), options, 72, 1, true);
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}

// A table keeps its layout from one drawing to the next while nothing it is
// made of changes: here one cell's text changes before every drawing, so that
// each lays the whole table out again, as after an edit.
void BM_TableEditAndDraw(benchmark::State &state)
{
    MPTable table = fullTable();
    const TableLabelOptions options;
    const QVector<QColor> colors = MPApplication::instance()->getDefaultColors();
    const QString texts[2] = {cellText(0), cellText(1)};
    QPainter painter(&canvas());
    int edits = 0;
    for (auto _ : state) {
        table.setCellText(0, 0, texts[++edits % 2]);
        table.drawTable(&painter, colors, QPointF(0, 0), options, 72, 1, true);
    }
    state.SetItemsProcessed(state.iterations() * Rows * Columns);
}

} // namespace

BENCHMARK(BM_QtDrawTextOfTheCells)->Unit(benchmark::kMillisecond)->MinTime(2.0)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableLayout)->Unit(benchmark::kMillisecond)->MinTime(2.0)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableLayoutAndDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0)->ReportAggregatesOnly(true);
BENCHMARK(BM_TableEditAndDraw)->Unit(benchmark::kMillisecond)->MinTime(2.0)->ReportAggregatesOnly(true);
MP_BENCH_MAIN();
