// Row sorting of a data window: KeyListSorter::sortRows beside std::stable_sort
// on the same values, for 1,000,000 rows.
#include "shell/MPApplication.h"
#include "core/MPDefs.h"
#include "core/SortKeys.h"
#include "support/BenchDefaults.h"

#include <QCollator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

namespace {
// Length of the value columns, the fill arrays and the row lists alike; the sorters index all of
// them by row number without a bounds check here.
const int RowCount = 1000000;

// Owns the arrays that a SortKey is pointed at. Its users keep it in a function static, so the
// storage lasts as long as the benchmarks run.
struct DoubleColumn
{
    QVector<double> values;
    // Runs parallel to values, one entry per row; makeColumn sets all of them to 1.
    QVector<quint16> fills;

    // Hands over raw pointers into the two vectors, so the column must not be destroyed, resized
    // or written to while the key is in use.
    SortKey key(bool ascending) const
    {
        SortKey k(false, ascending, 0, QString());
        k.setColumnData(MP::DoubleType, fills.constData(), values.constData());
        return k;
    }
};

// Uniform values with `distinct` different ones (0 for continuous values).
DoubleColumn makeColumn(unsigned seed, int distinct)
{
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> real(-1e6, 1e6);
    // qMax keeps the range valid when distinct is 0, since an upper bound of -1 would break the
    // distribution's precondition. With distinct 100 the values run from 0 to 99.
    std::uniform_int_distribution<int> whole(0, qMax(distinct - 1, 0));
    DoubleColumn c;
    c.values.resize(RowCount);
    c.fills.fill(1, RowCount);
    for (int i = 0; i < RowCount; ++i)
        c.values[i] = distinct > 0 ? whole(gen) : real(gen);
    return c;
}

const DoubleColumn &firstColumn()
{
    static const DoubleColumn c = makeColumn(1, 0);
    return c;
}

// Three keys with many ties on the first two: 100 groups, 1000 subgroups.
const QVector<DoubleColumn> &threeColumns()
{
    // Different seeds make the columns independent. About 10,000 rows share a value in the first
    // and about 10 share a pair in the first two, so the third column is often needed to decide.
    static const QVector<DoubleColumn> c{makeColumn(2, 100), makeColumn(3, 1000), makeColumn(4, 0)};
    return c;
}

const QVector<QString> &words()
{
    static const QVector<QString> w = [] {
        std::mt19937 gen(5);
        // The escapes are UTF-8 pairs that decode to one character each, giving 57 characters.
        // letter takes its upper bound from the decoded size, so letters has to be declared first.
        const QString letters = QString::fromUtf8("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\xc3\xa9\xc3\xa4\xc3\xb6 -");
        std::uniform_int_distribution<int> length(3, 12), letter(0, letters.size() - 1);
        QVector<QString> list(RowCount);
        for (QString &s : list) {
            const int n = length(gen);
            for (int i = 0; i < n; ++i)
                s += letters.at(letter(gen));
        }
        return list;
    }();
    return w;
}

QVector<int> allRows()
{
    QVector<int> rows(RowCount);
    // Rows start as 0, 1, 2 and so on, so a stable sort leaves tied rows in rising row number.
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// Runs both contenders on the same keys: stdSort true uses the sorter as a comparator on row
// numbers, false calls its own sortRows.
void sortRowsBy(benchmark::State &state, const QVector<SortKey> &keys, bool stdSort)
{
    KeyListSorter sorter(keys);
    for (auto _ : state) {
        // A fresh unsorted list is needed in each iteration, or the second one would sort rows
        // already in order. Filling it happens while the clock is stopped.
        state.PauseTiming();
        QVector<int> rows = allRows();
        state.ResumeTiming();
        if (stdSort)
            std::stable_sort(rows.begin(), rows.end(), sorter);
        else
            sorter.sortRows(rows);
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_StdStableSort_OneDouble(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QVector<double> values = firstColumn().values;
        // The assignment only shares the buffer. Without this call the first non-const begin()
        // would copy a million doubles inside the timed part.
        values.detach();
        state.ResumeTiming();
        std::stable_sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_SortRows_OneDouble(benchmark::State &state)
{
    sortRowsBy(state, {firstColumn().key(true)}, false);
}

void BM_StableSortWithKeyListSorter_OneDouble(benchmark::State &state)
{
    sortRowsBy(state, {firstColumn().key(true)}, true);
}

// Row numbers ordered by their values through a plain comparator: the
// indirect sort a comparator on rows does, without the keys' checks.
void BM_StdStableSort_RowsByValue_OneDouble(benchmark::State &state)
{
    // The lambda captures this bare pointer, so a comparison costs two indexed reads and nothing
    // else.
    const double *values = firstColumn().values.constData();
    for (auto _ : state) {
        state.PauseTiming();
        QVector<int> rows = allRows();
        state.ResumeTiming();
        std::stable_sort(rows.begin(), rows.end(), [values](int a, int b) { return values[a] < values[b]; });
        benchmark::DoNotOptimize(rows.data());
    }
}

void BM_StdStableSort_ThreeDoubles(benchmark::State &state)
{
    const QVector<DoubleColumn> &c = threeColumns();
    // Tuples compare element by element, so the second and third values count only on ties, and
    // the sort moves the values themselves instead of row numbers.
    std::vector<std::tuple<double, double, double>> source(RowCount);
    for (int i = 0; i < RowCount; ++i)
        source[i] = std::make_tuple(c[0].values[i], c[1].values[i], c[2].values[i]);
    for (auto _ : state) {
        state.PauseTiming();
        auto values = source;
        state.ResumeTiming();
        std::stable_sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}

QVector<SortKey> threeKeys()
{
    const QVector<DoubleColumn> &c = threeColumns();
    // Coarsest column first, the same order as in the tuples of the direct sort.
    return {c[0].key(true), c[1].key(true), c[2].key(true)};
}

void BM_SortRows_ThreeDoubles(benchmark::State &state)
{
    sortRowsBy(state, threeKeys(), false);
}

void BM_StableSortWithKeyListSorter_ThreeDoubles(benchmark::State &state)
{
    sortRowsBy(state, threeKeys(), true);
}

QVector<SortKey> textKey()
{
    // Static because the returned key is given a pointer to it; a local vector would be gone
    // before the sort reads it. words() is static too.
    static const QVector<quint16> fills(RowCount, 1);
    SortKey k(false, true, 0, QString());
    k.setColumnData(MP::TextType, fills.constData(), words().constData());
    return {k};
}

void BM_StdStableSort_TextByCodeUnit(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QVector<QString> values = words();
        // Copies the string handles while the clock is stopped; the characters themselves stay
        // shared with words().
        values.detach();
        state.ResumeTiming();
        // QString's operator< compares code units, so Z (0x5A) sorts before a (0x61), unlike in a
        // dictionary.
        std::stable_sort(values.begin(), values.end());
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_StdStableSort_TextLocaleAwareCompare(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QVector<QString> values = words();
        values.detach();
        state.ResumeTiming();
        // localeAwareCompare works on the two texts afresh at each comparison, with no key kept
        // between calls.
        std::stable_sort(values.begin(), values.end(),
                         [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
        benchmark::DoNotOptimize(values.data());
    }
}

void BM_CollationKeysOnly(benchmark::State &state)
{
    // Only the making of the keys is measured here, with no sort, which shows how much a sort by
    // precomputed keys would spend before its first comparison.
    const QCollator collator;
    for (auto _ : state) {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(RowCount);
        for (const QString &w : words())
            keys.push_back(collator.sortKey(w));
        benchmark::DoNotOptimize(keys.data());
    }
}

void BM_SortRows_TextLocaleAware(benchmark::State &state)
{
    sortRowsBy(state, textKey(), false);
}
} // namespace

BENCHMARK(BM_StdStableSort_OneDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRows_OneDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StableSortWithKeyListSorter_OneDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_RowsByValue_OneDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_ThreeDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRows_ThreeDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StableSortWithKeyListSorter_ThreeDoubles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_TextByCodeUnit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdStableSort_TextLocaleAwareCompare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollationKeysOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortRows_TextLocaleAware)->Unit(benchmark::kMillisecond);

// The order matters: Qt reads the platform variable while the application object is constructed,
// and the locale and defaults must be in place before the first benchmark builds its data. The
// offscreen platform lets the run do without a display.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    MPApplication app(argc, argv, MPApplication::StartupMode::InitOnly);
    // Texts collate as for an English-speaking user whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    InitializeWithDefaults(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
