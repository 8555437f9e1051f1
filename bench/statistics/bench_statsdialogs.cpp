// The statistics dialogs' result texts and opening, each beside a reference
// that does the least the same work needs, in the same run: the comparison
// rows inserted as one HTML table, the bare tab-separated table, a list of
// the column names.
#include "support/MPBenchMain.h"

#include "core/TextTables.h"
#include "data/window/DataWindow.h"
#include "statistics/AnovaDialog.h"
#include "statistics/AnovaResults.h"
#include "statistics/AnovaText.h"

#include <QListWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Groups = 250;

// A finished 250-group one-way result with Tukey's 31,125 comparisons.
const AnovaResults &tukeyResult()
{
    static AnovaResults *made = [] {
        auto *r = new AnovaResults(nullptr, AnovaResults::AnovaMode);
        r->testType = AnovaResults::OneWay;
        r->postTest = AnovaResults::TukeyHSD;
        r->resultsValid = true;
        r->factorAName = "A";
        r->numLevelsA = Groups;
        for (int g = 0; g < Groups; ++g)
            r->levelNamesA.append("Group " + QString::number(g + 1));
        r->totalRow = {2, 2499, 2603.1234, 1.04166};
        r->factorARow = {0, 249, 310.5, 1.2469879, 1.3571, 0.0002};
        r->errorRow = {2, 2250, 2292.6234, 1.018944};
        for (int hi = Groups - 1; hi >= 1; --hi)
            for (int lo = 0; lo < hi; ++lo)
                r->postRows.append(POSTdata(r->levelNamesA[hi] + " vs " + r->levelNamesA[lo],
                                            0.001234 * (hi - lo), 0.0173 * (hi - lo), 1.0 / (1 + hi - lo),
                                            0.6912160514, 0));
        return r;
    }();
    return *made;
}

TextGrid tukeyTable()
{
    TextGrid table;
    int flags = 0;
    AnovaText::buildPostHocTable(tukeyResult(), table, flags);
    return table;
}

void ResultsView(benchmark::State &state)
{
    const AnovaResults &results = tukeyResult();
    for (auto _ : state) {
        QTextEdit view;
        QTextCursor cursor = view.textCursor();
        cursor.beginEditBlock();
        AnovaText::displayAnovaResults(results, cursor, Qt::AlignLeft);
        cursor.endEditBlock();
        benchmark::DoNotOptimize(view.document()->characterCount());
    }
    state.counters["rows"] = results.postRows.size();
}

void ResultsViewReference(benchmark::State &state)
{
    const TextGrid table = tukeyTable();
    QString html = QStringLiteral("<table border=\"0\" cellpadding=\"8\">");
    for (const QVector<QString> &row : table) {
        html += QStringLiteral("<tr>");
        for (const QString &cell : row)
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    for (auto _ : state) {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertHtml(html);
        benchmark::DoNotOptimize(document.characterCount());
    }
}

// The dialog builds a result's texts once, for its view; the copy writes
// them out.
void ClipboardText(benchmark::State &state)
{
    const AnovaText::Report report(tukeyResult());
    for (auto _ : state) {
        QString text = report.plainText();
        benchmark::DoNotOptimize(text.size());
    }
}

// The texts built from the record as well.
void ClipboardTextFromRecord(benchmark::State &state)
{
    const AnovaResults &results = tukeyResult();
    for (auto _ : state) {
        QString text = AnovaText::getAnovaResults(results);
        benchmark::DoNotOptimize(text.size());
    }
}

void ClipboardTextReference(benchmark::State &state)
{
    const TextGrid table = tukeyTable();
    for (auto _ : state) {
        QString text = outputTableAsText(table, true);
        benchmark::DoNotOptimize(text.size());
    }
}

// Text from the same record plainly: each comparison's name and its four
// numbers by QString::number, a tab between fields, a line a comparison.
// The reference above joins texts made before its timer; the record's own
// copy must make them too.
void ClipboardTextFromRecordReference(benchmark::State &state)
{
    const AnovaResults &results = tukeyResult();
    for (auto _ : state) {
        QString text;
        for (const POSTdata &row : results.postRows) {
            text += row.comparison;
            for (double v : {row.meanDiff, row.statistic, row.pValue, row.critValue}) {
                text += QLatin1Char('\t');
                text += QString::number(v, 'g', 6);
            }
            text += QLatin1Char('\n');
        }
        benchmark::DoNotOptimize(text.size());
    }
}

DataWindow &wideWindow()
{
    static DataWindow *w = new DataWindow(1000, 10, nullptr);
    return *w;
}

void OpenOnWideWindow(benchmark::State &state)
{
    DataWindow &window = wideWindow();
    for (auto _ : state) {
        Anova dialog(&window, AnovaResults::AnovaMode, nullptr);
        benchmark::DoNotOptimize(dialog.form().varGroupList->count());
    }
}

void OpenOnWideWindowReference(benchmark::State &state)
{
    DataWindow &window = wideWindow();
    for (auto _ : state) {
        QListWidget list;
        for (int c = 0; c < window.getColumnCount(); ++c)
            list.addItem(window.getColumnName(c));
        benchmark::DoNotOptimize(list.count());
    }
}

} // namespace

BENCHMARK(ResultsView)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ResultsViewReference)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ClipboardText)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ClipboardTextFromRecord)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ClipboardTextReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ClipboardTextFromRecordReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OpenOnWideWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OpenOnWideWindowReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);

MP_BENCH_MAIN();
