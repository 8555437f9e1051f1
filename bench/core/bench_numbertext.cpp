// Number, date and duration text over a million-row column: every cell a
// worksheet shows, pastes or imports goes through these conversions. Each
// benchmark converts 1,000,000 values per iteration; the Qt rows do the same
// work with QString::number, QString::toDouble and QDateTime for comparison.

#include "core/AutoType.h"
#include "core/DateTimeText.h"
#include "core/NumberText.h"
#include "core/RelativeTimeText.h"
#include "data/columns/CellText.h"
#include "core/NumberFormat.h"

#include "support/MPBenchMain.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <cmath>
#include <random>
#include <vector>

namespace
{

// Also the divisor behind the items rate and the per value counter, so a vector passed to
// formatAll or parseAll must hold exactly this many elements for those figures to be right.
constexpr int Rows = 1000000;

// Values over twelve decades with both signs, as measured data spreads.
const std::vector<double> &sampleValues()
{
    // Built on the first call and kept for the whole run. The seed is fixed, so repeated runs and
    // the rows being compared work on the same numbers.
    static const std::vector<double> values = [] {
        std::mt19937_64 random(20240105);
        std::uniform_real_distribution<double> decade(-6.0, 6.0);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<double> v(Rows);
        // One draw picks the sign and another the exponent: a decade of 2 gives 100 or -100, a
        // decade of -6 gives a magnitude of 0.000001. Drawing the exponent evenly gives small and
        // large magnitudes equal shares.
        for (double &x : v)
            x = (unit(random) < 0.5 ? -1 : 1) * std::pow(10.0, decade(random));
        return v;
    }();
    return values;
}

// Instants between 1990 and 2030, whole seconds.
const std::vector<double> &sampleDates()
{
    static const std::vector<double> dates = [] {
        std::mt19937_64 random(19040101);
        // The bounds count seconds from the 1904 instant in reference(). They lie far below 2^53,
        // so the cast to double keeps the whole second exactly.
        std::uniform_int_distribution<qint64> seconds(Q_INT64_C(2713910400), Q_INT64_C(3976214400));
        std::vector<double> v(Rows);
        for (double &x : v)
            x = static_cast<double>(seconds(random));
        return v;
    }();
    return dates;
}

const QDateTime &reference()
{
    // Zero point of the date column: a value of 3600 stands for 01:00 on 1 January 1904. UTC keeps
    // daylight saving changes out of addSecs and secsTo.
    static const QDateTime r(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    return r;
}

// Times convert over the whole column. The text lengths are added up and the sum handed to
// DoNotOptimize, so the compiler cannot drop conversions whose text nobody reads.
template <class Convert>
void formatAll(benchmark::State &state, const std::vector<double> &values, Convert convert)
{
    for (auto _ : state) {
        qint64 characters = 0;
        for (double v : values)
            characters += convert(v).size();
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    // A rate divides the value count by the elapsed time and the inversion turns that into seconds
    // per value: 10 iterations in 2 s are 5,000,000 values a second, shown as 200 ns.
    state.counters["per value"] = benchmark::Counter(
        double(state.iterations()) * Rows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Counterpart of formatAll for reading text. The results of parse are summed as doubles, so it
// must return a number; the sum serves only to keep the calls alive.
template <class Parse> void parseAll(benchmark::State &state, const std::vector<QString> &texts, Parse parse)
{
    for (auto _ : state) {
        double sum = 0;
        for (const QString &t : texts)
            sum += parse(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
    state.counters["per value"] = benchmark::Counter(
        double(state.iterations()) * Rows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

NumberFormat generalFormat()
{
    NumberFormat f;
    f.setDecimalFormat(2);
    // The same 6 is passed to myFtoa and QString::number in the neighbouring rows; change them
    // together or the rows stop being comparable.
    f.setDigits(6);
    return f;
}

NumberFormat dateFormat()
{
    NumberFormat f;
    // The same 5 is an argument of DoubleToTimeDate and TimeDateToDouble in the direct date rows.
    f.setDateFormat(5);
    return f;
}

// Converts a column ahead of the parse benchmarks, keeping the order of the values. The caches
// below run it once, so the cost of writing the texts stays out of the parse timings.
template <class Convert> std::vector<QString> textsOf(const std::vector<double> &values, Convert convert)
{
    std::vector<QString> texts;
    texts.reserve(values.size());
    for (double v : values)
        texts.push_back(convert(v));
    return texts;
}

const std::vector<QString> &numberTexts()
{
    // The number parsers share these strings, so they differ only in how they read them.
    static const std::vector<QString> texts =
        textsOf(sampleValues(), [](double v) { return myFtoa(v, 6, GeneralNotation); });
    return texts;
}

const std::vector<QString> &dateTexts()
{
    static const std::vector<QString> texts =
        textsOf(sampleDates(), [](double v) { return DoubleToTimeDate(v, 10, 5, false); });
    return texts;
}

const std::vector<QString> &isoDateTexts()
{
    // Qt's date parser gets its own ISO texts, written from the same instants as dateTexts().
    static const std::vector<QString> texts = textsOf(sampleDates(), [](double v) {
        return reference().addSecs(static_cast<qint64>(v)).toString(Qt::ISODate);
    });
    return texts;
}

void BM_myFtoa(benchmark::State &state)
{
    // The sample column is an argument, so it is built before formatAll enters its timed loop.
    formatAll(state, sampleValues(), [](double v) { return myFtoa(v, 6, GeneralNotation); });
}

void BM_QStringNumber(benchmark::State &state)
{
    formatAll(state, sampleValues(), [](double v) { return QString::number(v, 'g', 6); });
}

void BM_MPDoubleToString(benchmark::State &state)
{
    // Built once outside the loop, so the row measures conversion and not the setup of the format.
    const NumberFormat format = generalFormat();
    formatAll(state, sampleValues(), [&](double v) { return MPDoubleToString(v, format, MP::DoubleType); });
}

void BM_smartAtof(benchmark::State &state)
{
    parseAll(state, numberTexts(), [](const QString &t) { return smartAtof(t); });
}

void BM_IntlAtof(benchmark::State &state)
{
    parseAll(state, numberTexts(), [](const QString &t) { return IntlAtof(t); });
}

void BM_MPStringToDouble(benchmark::State &state)
{
    const NumberFormat format = generalFormat();
    parseAll(state, numberTexts(),
             [&](const QString &t) { return MPStringToDouble(t, format, MP::DoubleType); });
}

void BM_QStringToDouble(benchmark::State &state)
{
    parseAll(state, numberTexts(), [](const QString &t) { return t.toDouble(); });
}

void BM_DoubleToTimeDate(benchmark::State &state)
{
    formatAll(state, sampleDates(), [](double v) { return DoubleToTimeDate(v, 10, 5, false); });
}

void BM_MPDoubleToStringDate(benchmark::State &state)
{
    const NumberFormat format = dateFormat();
    formatAll(state, sampleDates(), [&](double v) { return MPDoubleToString(v, format, MP::DateTimeType); });
}

void BM_QDateTimeToString(benchmark::State &state)
{
    formatAll(state, sampleDates(),
              [](double v) { return reference().addSecs(static_cast<qint64>(v)).toString(Qt::ISODate); });
}

void BM_TimeDateToDouble(benchmark::State &state)
{
    parseAll(state, dateTexts(), [](const QString &t) { return TimeDateToDouble(t, 5); });
}

void BM_QDateTimeFromString(benchmark::State &state)
{
    parseAll(state, isoDateTexts(), [](const QString &t) {
        QDateTime d = QDateTime::fromString(t, Qt::ISODate);
        // setTimeSpec keeps the date and clock fields as parsed and only sets how they are read,
        // so the difference from the UTC reference holds no zone offset.
        d.setTimeSpec(Qt::UTC);
        return static_cast<double>(reference().secsTo(d));
    });
}

void BM_DoubleToRelativeTime(benchmark::State &state)
{
    // The samples carry both signs; fabs makes them durations and the factor widens their range,
    // so -2.5 becomes 2500 and the largest come near 1e9.
    formatAll(state, sampleValues(),
              [](double v) { return DoubleToRelativeTime(std::fabs(v) * 1000, 2, 0); });
}

void BM_AutoTypeString(benchmark::State &state)
{
    parseAll(state, numberTexts(), [](const QString &t) {
        // Both variables start afresh for each text, so nothing found for one cell carries over to
        // the next. The returned value is cast only so that parseAll can add it up.
        int format = 0;
        bool relative = false;
        return static_cast<double>(AutoTypeString(t, format, relative));
    });
}

} // namespace

// An iteration covers a million values, so 1 ms in the time column equals 1 ns per value.
BENCHMARK(BM_myFtoa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QStringNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MPDoubleToString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_smartAtof)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntlAtof)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MPStringToDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QStringToDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleToTimeDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MPDoubleToStringDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDateTimeToString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeDateToDouble)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QDateTimeFromString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoubleToRelativeTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoTypeString)->Unit(benchmark::kMillisecond);

// The conversions read the application's number settings.
MP_BENCH_MAIN()
