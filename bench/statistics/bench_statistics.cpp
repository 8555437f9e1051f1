// The statistics engine on large data windows, each beside a reference that
// does the least the same work needs, in the same run: sorting and ranking
// the values, or the bare distribution calls of a post test.
#include "support/MPBenchMain.h"

#include "data/window/DataWindow.h"
#include "statistics/DataWindowStatistics.h"
#include "formula/numerics/Distributions.h"
#include "formula/numerics/Dunnett.h"
#include "statistics/AnovaResults.h"
#include "formula/numerics/BasicStats.h"
#include "statistics/DunnetControl.h"
#include "statistics/RankTests.h"
#include "statistics/TTest.h"

#include <QCollator>
#include <QMessageBox>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int Rows = 100000;
constexpr int BigRows = 1000000;

// Ten double columns of 100,000 rows.
DataWindow &columnsWindow()
{
    static DataWindow *w = [] {
        auto *made = new DataWindow(10, Rows, nullptr);
        DataWindowNoUndo off(made);
        std::mt19937_64 gen(5);
        std::normal_distribution<double> normal(50, 10);
        for (int c = 0; c < 10; ++c) {
            made->changeDataTypeCmd(c, MP::DoubleType, false);
            for (int r = 0; r < Rows; ++r)
                made->setDataValueFM(r, c, std::round(normal(gen) * 100) / 100 + c * 0.1);
        }
        return made;
    }();
    return *w;
}

// 1,000,000 rows: a numeric factor of 100 levels, a text factor of 100
// levels, two crossed numeric factors of 10 levels and the values.
DataWindow &factorWindow()
{
    static DataWindow *w = [] {
        auto *made = new DataWindow(5, BigRows, nullptr);
        DataWindowNoUndo off(made);
        std::mt19937_64 gen(7);
        std::normal_distribution<double> normal(0, 1);
        made->changeDataTypeCmd(0, MP::IntegerType, false);
        made->changeDataTypeCmd(1, MP::TextType, false);
        made->changeDataTypeCmd(2, MP::IntegerType, false);
        made->changeDataTypeCmd(3, MP::IntegerType, false);
        made->changeDataTypeCmd(4, MP::DoubleType, false);
        for (int r = 0; r < BigRows; ++r) {
            const int level = int(gen() % 100);
            made->setDataValueFM(r, 0, level);
            made->setStringValueFM(r, 1, QStringLiteral("Level %1").arg(level));
            // The two-way factors cross evenly: 10,000 rows in each cell.
            made->setDataValueFM(r, 2, r % 10);
            made->setDataValueFM(r, 3, r / 10 % 10);
            made->setDataValueFM(r, 4, normal(gen) + level * 0.01);
        }
        return made;
    }();
    return *w;
}

// Double columns of normal values, column c with mean base + c * step.
DataWindow *normalColumns(int columns, int rows, unsigned seed, double base, double sd, double step)
{
    auto *made = new DataWindow(columns, rows, nullptr);
    DataWindowNoUndo off(made);
    std::mt19937_64 gen(seed);
    std::normal_distribution<double> normal(base, sd);
    for (int c = 0; c < columns; ++c) {
        made->changeDataTypeCmd(c, MP::DoubleType, false);
        for (int r = 0; r < rows; ++r)
            made->setDataValueFM(r, c, normal(gen) + c * step);
    }
    return made;
}

// Three columns of 333,333 (means 0, 0.01 and 0.02), the data of
// oneway_scipy.py; and one column of 1,000,000.
DataWindow &threeGroupsWindow()
{
    static DataWindow *w = normalColumns(3, 333333, 11, 0, 1, 0.01);
    return *w;
}

DataWindow &millionWindow()
{
    static DataWindow *w = normalColumns(1, BigRows, 13, 1000, 10, 0);
    return *w;
}

// A run that stops at a message has measured nothing: the message is
// answered at once and the benchmark reports it instead of a figure.
class MessageWatch
{
public:
    MessageWatch()
    {
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            text = box.text().toStdString();
            return int(QMessageBox::Ok);
        });
    }
    ~MessageWatch() { MPApplication::setMessageBoxHook(nullptr); }
    bool stopped(benchmark::State &state) const
    {
        if (text.empty())
            return false;
        state.SkipWithError(text.c_str());
        return true;
    }

private:
    std::string text;
};

// The ANOVA dialog's one-way run on a column per group.
void OneWayColumns(benchmark::State &state)
{
    DataWindow &w = threeGroupsWindow();
    AnovaResults r(&w, AnovaResults::AnovaMode);
    MessageWatch messages;
    for (auto _ : state) {
        r.ClearResults();
        r.testType = AnovaResults::OneWay;
        CallOneWay(r, {0, 1, 2});
        if (messages.stopped(state))
            break;
        benchmark::DoNotOptimize(r.factorARow.f);
    }
}

// The summary statistics table of one column of 1,000,000 rows.
void SummaryTable1M(benchmark::State &state)
{
    DataWindow &w = millionWindow();
    for (auto _ : state) {
        DataTableCellRange range;
        QVector<QVector<double>> table;
        computeSummaryTable(w, range, table);
        benchmark::DoNotOptimize(table.data());
    }
}

// The least that table needs: the values gathered into a buffer of room for
// every row, with one pass of plain sums (minimum, maximum, sum, squares,
// cubes, fourth powers) on the way, and the median by nth_element. The
// values are read as the table reads them, a row at a time without a
// virtual call: the window's gatherDataValues, a virtual call a row into a
// growing vector, made the reference most of its own time and no measure
// of the table.
void SummaryTable1MReference(benchmark::State &state)
{
    const DataWindow &w = millionWindow();
    for (auto _ : state) {
        const DataColumnRowReader cells(w.columnRef(0));
        std::vector<double> values;
        values.reserve(BigRows);
        double lo = cells.getDataValue(0), hi = lo, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        for (int r = 0; r < BigRows; ++r) {
            if (!cells.isFilledNotMasked(r))
                continue;
            const double x = cells.getDataValue(r);
            values.push_back(x);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
            const double xx = x * x;
            s1 += x;
            s2 += xx;
            s3 += xx * x;
            s4 += xx * xx;
        }
        const auto middle = values.begin() + values.size() / 2;
        std::nth_element(values.begin(), middle, values.end());
        benchmark::DoNotOptimize(lo + hi + s1 + s2 + s3 + s4 + *middle);
    }
}


QVector<double> allValues(const DataWindow &w, int columns)
{
    QVector<double> values;
    for (int c = 0; c < columns; ++c)
        w.gatherDataValues(values, 0, w.getRowCount() - 1, c);
    return values;
}

// Mid-ranks of sorted values, summed per group.
double midRankPass(const QVector<double> &sorted)
{
    double sum = 0.0;
    for (int s = 0; s < sorted.size();) {
        int e = s;
        while (e + 1 < sorted.size() && sorted[e + 1] == sorted[s])
            ++e;
        sum += (s + e + 2) * 0.5 * (e - s + 1);
        s = e + 1;
    }
    return sum;
}

void KruskalWallis(benchmark::State &state)
{
    DataWindow &w = columnsWindow();
    AnovaResults r(&w, AnovaResults::KruskalWallisMode);
    MessageWatch messages;
    for (auto _ : state) {
        r.ClearResults();
        r.testType = AnovaResults::KruskalWallis;
        CallOneWay(r, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        if (messages.stopped(state))
            break;
        benchmark::DoNotOptimize(r.factorARow.f);
    }
}

void KruskalWallisReference(benchmark::State &state)
{
    const QVector<double> values = allValues(columnsWindow(), 10);
    for (auto _ : state) {
        QVector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        benchmark::DoNotOptimize(midRankPass(sorted));
    }
}

void OneWayFromFactor(benchmark::State &state)
{
    const int factor = int(state.range(0));
    DataWindow &w = factorWindow();
    AnovaResults r(&w, AnovaResults::AnovaMode);
    MessageWatch messages;
    for (auto _ : state) {
        r.ClearResults();
        r.testType = AnovaResults::OneWay;
        CallOneWayTwoWay(r, {factor}, {4});
        if (messages.stopped(state))
            break;
        benchmark::DoNotOptimize(r.factorARow.f);
    }
}

// Sort (factor, value) pairs with a plain comparator, then one sums pass.
void OneWayFromFactorReference(benchmark::State &state)
{
    const DataWindow &w = factorWindow();
    QVector<double> factors, values;
    w.gatherDataValues(factors, 0, BigRows - 1, 0);
    w.gatherDataValues(values, 0, BigRows - 1, 4);
    for (auto _ : state) {
        std::vector<std::pair<double, double>> pairs(BigRows);
        for (int i = 0; i < BigRows; ++i)
            pairs[i] = {factors[i], values[i]};
        std::sort(pairs.begin(), pairs.end());
        double sum = 0, squares = 0;
        for (const auto &p : pairs) {
            sum += p.second;
            squares += p.second * p.second;
        }
        benchmark::DoNotOptimize(sum + squares);
    }
}

// The text factor: sort by precomputed collation keys, then the sums.
void OneWayFromTextFactorReference(benchmark::State &state)
{
    const DataWindow &w = factorWindow();
    const AbstractDataColumn &labels = w.columnRef(1);
    QVector<double> values;
    w.gatherDataValues(values, 0, BigRows - 1, 4);
    QCollator collator;
    for (auto _ : state) {
        std::vector<std::pair<QCollatorSortKey, int>> keys;
        keys.reserve(BigRows);
        for (int i = 0; i < BigRows; ++i)
            keys.emplace_back(collator.sortKey(labels.getStringValue(i)), i);
        std::sort(keys.begin(), keys.end(),
                  [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
        double sum = 0;
        for (const auto &k : keys)
            sum += values[k.second];
        benchmark::DoNotOptimize(sum);
    }
}

void TwoWay(benchmark::State &state)
{
    DataWindow &w = factorWindow();
    AnovaResults r(&w, AnovaResults::AnovaMode);
    MessageWatch messages;
    for (auto _ : state) {
        r.ClearResults();
        r.testType = AnovaResults::TwoWay;
        CallOneWayTwoWay(r, {2, 3}, {4});
        if (messages.stopped(state))
            break;
        benchmark::DoNotOptimize(r.factorARow.f);
    }
}

// The two factors and the values sorted as triples, then one sums pass.
void TwoWayReference(benchmark::State &state)
{
    const DataWindow &w = factorWindow();
    QVector<double> a, b, values;
    w.gatherDataValues(a, 0, BigRows - 1, 2);
    w.gatherDataValues(b, 0, BigRows - 1, 3);
    w.gatherDataValues(values, 0, BigRows - 1, 4);
    for (auto _ : state) {
        std::vector<std::tuple<double, double, double>> triples(BigRows);
        for (int i = 0; i < BigRows; ++i)
            triples[i] = {a[i], b[i], values[i]};
        std::sort(triples.begin(), triples.end());
        double sum = 0, squares = 0;
        for (const auto &t : triples) {
            sum += std::get<2>(t);
            squares += std::get<2>(t) * std::get<2>(t);
        }
        benchmark::DoNotOptimize(sum + squares);
    }
}

void Friedman(benchmark::State &state)
{
    DataWindow &w = columnsWindow();
    AnovaResults r(&w, AnovaResults::FriedmanMode);
    MessageWatch messages;
    for (auto _ : state) {
        r.ClearResults();
        r.testType = AnovaResults::Friedman;
        r.repeatedMeasures = true;
        CallOneWay(r, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        if (messages.stopped(state))
            break;
        benchmark::DoNotOptimize(r.factorARow.f);
    }
}

// A plain loop that ranks each row of ten values.
void FriedmanReference(benchmark::State &state)
{
    const DataWindow &w = columnsWindow();
    std::vector<double> table(size_t(Rows) * 10);
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < Rows; ++r)
            table[size_t(r) * 10 + c] = w.columnRef(c).getDataValue(r);
    for (auto _ : state) {
        double sums[10] = {};
        for (int r = 0; r < Rows; ++r) {
            const double *row = &table[size_t(r) * 10];
            int order[10];
            for (int i = 0; i < 10; ++i)
                order[i] = i;
            std::sort(order, order + 10, [row](int a, int b) { return row[a] < row[b]; });
            for (int i = 0; i < 10; ++i)
                sums[order[i]] += i + 1;
        }
        benchmark::DoNotOptimize(sums);
    }
}

// A record of k groups of 5 values for the post tests alone.
void postRecord(AnovaResults &r, QVector<double> &means, int k)
{
    r.ClearResults();
    r.numLevelsA = k;
    r.numLevelsB = 1;
    r.sizeNumInCell();
    means.resize(k);
    for (int i = 0; i < k; ++i) {
        r.setNumInCell(i, 0, 5);
        r.levelNamesA << QString::number(i);
        means[i] = i * 0.01;
    }
    r.errorRow.df = 4 * k;
    r.errorRow.ms = 1.0;
    r.factorARow.df = k - 1;
}

// Dunnett's control-group dialog answered at once with the first group.
void acceptFirstGroupAsControl()
{
    DunnetControl::setExecHook([](DunnetControl &dialog) {
        dialog.accept();
        return dialog.result();
    });
}

void PostTest(benchmark::State &state)
{
    const int test = int(state.range(0));
    const int k = test == AnovaResults::Dunnett ? 50 : 250;
    AnovaResults r(nullptr, 0);
    QVector<double> means;
    postRecord(r, means, k);
    acceptFirstGroupAsControl();
    for (auto _ : state) {
        r.postRows.clear();
        switch (test) {
        case AnovaResults::TukeyHSD: TukeyHSDPostTest(r, means); break;
        case AnovaResults::NewmanKeuls: NewmanKeulsPostTest(r, means); break;
        case AnovaResults::Holm: HolmTest(r, means); break;
        default: DunnettTest(r, means); break;
        }
        benchmark::DoNotOptimize(r.postRows.data());
    }
    DunnetControl::setExecHook(nullptr);
}

// The same distribution calls in a bare loop (Holm: with a std::sort by p of
// the least rows the test must give, its p and its pair of groups). The
// critical value's quantile call is made once on both sides, and Dunnett's
// control group is chosen through the same dialog and hook on both sides, so
// that only the rows' own work differs.
void PostTestReference(benchmark::State &state)
{
    const int test = int(state.range(0));
    const int k = test == AnovaResults::Dunnett ? 50 : 250;
    const double nu = 4 * k;
    const double se = std::sqrt(2.0 / 5.0);
    AnovaResults r(nullptr, 0);
    QVector<double> means;
    postRecord(r, means, k);
    acceptFirstGroupAsControl();
    struct PairRow {
        double p;
        int first;
        int second;
    };
    for (auto _ : state) {
        std::vector<double> p;
        std::vector<PairRow> rows;
        if (test == AnovaResults::Dunnett) {
            benchmark::DoNotOptimize(DunnetControl::chooseControlGroup(r));
            int quantileError = 0;
            p.push_back(QDunnett(0.95, k, nu, 1, 0.0, &quantileError));
            for (int i = 1; i < k; ++i) {
                int error = 0;
                p.push_back(1.0 - PDunnett(i * 0.01 / se, k, nu, 1, 0.0, &error));
            }
        } else {
            // Sized once, as the test sizes its rows.
            if (test == AnovaResults::Holm)
                rows.reserve(size_t(k * (k - 1) / 2));
            else
                p.reserve(size_t(k * (k - 1) / 2 + 1));
            if (test == AnovaResults::TukeyHSD)
                p.push_back(qtukey(0.95, 1, k, nu, 1, 0, nullptr));
            for (int hi = k - 1; hi >= 1; --hi)
                for (int lo = 0; lo < hi; ++lo) {
                    const double d = (hi - lo) * 0.01;
                    if (test == AnovaResults::Holm)
                        rows.push_back({2 * pt(d / se, nu, 0, 0, nullptr), lo, hi});
                    else
                        p.push_back(ptukey(std::sqrt(2.0) * d / se, 1, test == AnovaResults::TukeyHSD ? k : hi - lo + 1,
                                           nu, 0, 0, nullptr));
                }
            if (test == AnovaResults::Holm)
                std::sort(rows.begin(), rows.end(), [](const PairRow &x, const PairRow &y) { return x.p < y.p; });
        }
        benchmark::DoNotOptimize(p.data());
        benchmark::DoNotOptimize(rows.data());
    }
    DunnetControl::setExecHook(nullptr);
}

// Holm's rows made plainly with their texts at once, the labels joined with
// +, the rows sorted with POSTdataSorter: what the rows cost when every text
// is made with its row rather than when the table is shown.
void HolmRowsReference(benchmark::State &state)
{
    const int k = 250;
    const double nu = 4 * k;
    const double se = std::sqrt(2.0 / 5.0);
    QStringList names;
    for (int i = 0; i < k; ++i)
        names << QString::number(i);
    const QString separator = QStringLiteral(" vs ");
    for (auto _ : state) {
        QVector<POSTdata> rows;
        for (int i = 0; i + 1 < k; ++i)
            for (int j = i + 1; j < k; ++j) {
                const double d = (i - j) * 0.01;
                const double t = std::fabs(d) / se;
                rows.append(POSTdata(names[i] + separator + names[j], d, t, 2 * pt(t, nu, 0, 0, nullptr), 0.0, 0));
            }
        std::sort(rows.begin(), rows.end(), POSTdataSorter());
        benchmark::DoNotOptimize(rows.data());
    }
}

QVector<double> halfMillion(int seed)
{
    std::mt19937_64 gen(seed);
    std::normal_distribution<double> normal(seed, 1);
    QVector<double> values(500000);
    for (double &v : values)
        v = normal(gen);
    return values;
}

void TwoGroupTests(benchmark::State &state)
{
    const int kind = int(state.range(0));
    QVector<double> a = halfMillion(1), b = halfMillion(2);
    for (auto _ : state) {
        TTestResults results;
        bool error = false;
        if (kind == 0) {
            ttest(a, b, results, error);
            ftest(a, b, results.fValue, results.fProbability, error);
        } else if (kind == 1) {
            WilcoxnRankSum(a, b, results, error);
        } else {
            WilcoxnRankSign(a, b, results, error);
        }
        benchmark::DoNotOptimize(results.pValue + results.tProbability);
    }
}

// Two-pass means and variances; or a sort of the values and a rank pass.
void TwoGroupReference(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QVector<double> a = halfMillion(1), b = halfMillion(2);
    for (auto _ : state) {
        if (kind == 0) {
            double result = 0;
            for (const QVector<double> *v : {&a, &b}) {
                double sum = 0;
                for (double x : *v)
                    sum += x;
                const double mean = sum / v->size();
                double squares = 0;
                for (double x : *v)
                    squares += (x - mean) * (x - mean);
                result += squares;
            }
            benchmark::DoNotOptimize(result);
        } else {
            QVector<double> values = kind == 1 ? a + b : a;
            if (kind == 2)
                for (int i = 0; i < values.size(); ++i)
                    values[i] = std::fabs(a[i] - b[i]);
            std::sort(values.begin(), values.end());
            benchmark::DoNotOptimize(midRankPass(values));
        }
    }
}

} // namespace

BENCHMARK(OneWayColumns)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SummaryTable1M)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SummaryTable1MReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(KruskalWallis)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(KruskalWallisReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OneWayFromFactor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OneWayFromFactorReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OneWayFromTextFactorReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TwoWay)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TwoWayReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Friedman)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FriedmanReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// A 250-group Tukey or Newman-Keuls run takes seconds, one iteration a
// repetition: nine repetitions give a median that one slow run cannot move.
BENCHMARK(PostTest)->Arg(AnovaResults::TukeyHSD)->Arg(AnovaResults::NewmanKeuls)->Arg(AnovaResults::Holm)
    ->Arg(AnovaResults::Dunnett)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(9);
BENCHMARK(PostTestReference)->Arg(AnovaResults::TukeyHSD)->Arg(AnovaResults::NewmanKeuls)->Arg(AnovaResults::Holm)
    ->Arg(AnovaResults::Dunnett)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(9);
BENCHMARK(HolmRowsReference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TwoGroupTests)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TwoGroupReference)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

MP_BENCH_MAIN()
