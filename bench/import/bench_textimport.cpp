// Text import of a 1,000,000 x 5 comma-separated file (an integer, two
// doubles, a word and a y/m/d H:M:S date and time, about 50 MB, written in a
// temporary folder and removed at the end): delimited import into a new
// window beside a plain loop that splits the same lines and converts the
// same fields into vectors; format-string import (u,lbbar) of the same file;
// and the file merged at row 0 of a 1,000,000-row window whose other five
// columns are filled. The peak resident memory after the new-window import is
// reported beside the finished window's column bytes.
#include "support/MPBenchMain.h"

#include "data/columns/CellText.h"
#include "data/window/DataWindow.h"
#include "import/ImportedWindow.h"
#include "import/ParallelText.h"
#include "core/TextCodecList.h"
#include "import/TextFormatRecord.h"
#include "import/TextImport.h"
#include "docfiles/OpenDocuments.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int Rows = 1000000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes Rows lines made by line into the temporary folder.
template <typename Line>
QString writeRows(const char *name, Line line, int rows = Rows)
{
    const QString path = folder().filePath(QLatin1String(name));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk;
    for (int r = 0; r < rows; ++r) {
        chunk += line(r);
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

QString filePath()
{
    static const QString path = writeRows("bench.csv", [](int r) {
        return QByteArray::number(r) + ',' + QByteArray::number(r * 0.25, 'g', 10) + ',' +
               QByteArray::number(r / 7.0, 'g', 10) + ",word" + QByteArray::number(r % 100) + ',' +
               QByteArray("2020/") + QByteArray::number(1 + r % 12) + '/' + QByteArray::number(1 + r % 28) + ' ' +
               QByteArray::number(r % 24) + ':' + QByteArray::number(r % 60) + ':' + QByteArray::number((r * 7) % 60) +
               '\n';
    });
    return path;
}

// Five columns of numbers as a measuring program writes them: an index,
// readings with 6 to 17 significant digits, a signed small value and an
// exponent form.
// MP_BENCH_CSV names another such file to read in its place (the peers'
// script gives its own, so that both sides read the same file).
QByteArray numericLine(int r)
{
    return QByteArray::number(r) + ',' + QByteArray::number(r * 0.001 + 0.5, 'g', 6) + ',' +
           QByteArray::number(std::sin(r * 1e-3) * 100.0, 'g', 17) + ',' +
           QByteArray::number(-(r % 1000) / 8.0, 'f', 3) + ',' + QByteArray::number(r * 1.5e-9, 'e', 8) + '\n';
}

QString numericPath()
{
    if (qEnvironmentVariableIsSet("MP_BENCH_CSV"))
        return qEnvironmentVariable("MP_BENCH_CSV");
    static const QString path = writeRows("numeric.csv", numericLine);
    return path;
}

// The first 10,000 rows of the numeric file: an import whose fixed costs
// (the window, the record, the column widths) weigh beside its reading.
constexpr int SmallRows = 10000;
QString smallPath()
{
    static const QString path = writeRows("small.csv", numericLine, SmallRows);
    return path;
}

void setRecord(int delimiter)
{
    TextFormatRecord &record = MPApplication::instance()->getTextFormatRecord();
    record.setDefautValues();
    record.readTitles = false;
    record.delimiter = delimiter;
    record.dataFormat = QStringLiteral("u,lbbar");
}

bool importInto(DataWindow *window, bool insert)
{
    QFile file(filePath());
    file.open(QIODevice::ReadOnly);
    bool report = true;
    return readTextData(1, file, window, report, false, insert) == 0;
}

// A figure of the kernel's status of the process (VmRSS: resident now,
// VmHWM: the highest since the mark was last reset), in MB.
double statusMB(const char *field = "VmRSS:")
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    const int length = int(std::strlen(field));
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(length).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0.0;
}

double residentMB()
{
    return statusMB();
}

// Sets the high-water mark of resident memory to what is resident now.
void resetPeakResident()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

qint64 columnBytes(const DataWindow &window)
{
    qint64 bytes = 0;
    for (int c = 0; c < window.getColumnCount(); ++c)
        bytes += GetColumnMemorySize(window.getColumn(c));
    return bytes;
}

// Imports the file into new windows, one per iteration, and reports the
// peak resident memory beside the finished window's column bytes.
// A new window with the file imported into it; none when the import failed.
std::unique_ptr<DataWindow> importedWindow(const QString &path)
{
    std::unique_ptr<DataWindow> window(new DataWindow(2, 100, nullptr));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    bool report = true;
    if (readTextData(1, file, window.get(), report, false, false) != 0 || window->getRowCount() != Rows)
        window.reset();
    return window;
}

// threads as setTextImportThreads takes it. The peak is that of each
// import alone: the kernel's high-water mark is reset before it, and what
// the import adds above the memory resident then is set beside the bytes of
// the finished window's columns and of the file (peak_over_columns_and_file).
void importNewWindows(benchmark::State &state, const QString &path, int threads)
{
    setRecord(TextFormatRecord::Comma);
    setTextImportThreads(threads);
    qint64 bytes = 0;
    double added = 0.0;
    const double fileMB = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    for (auto _ : state) {
        state.PauseTiming();
        // Freed heap goes back to the system first, so that the import's
        // pages are new ones and all of them count.
        malloc_trim(0);
        resetPeakResident();
        const double before = residentMB();
        state.ResumeTiming();
        std::unique_ptr<DataWindow> window = importedWindow(path);
        if (!window) {
            state.SkipWithError("import failed");
            break;
        }
        state.PauseTiming();
        added = std::max(added, statusMB("VmHWM:") - before);
        bytes = columnBytes(*window);
        window.reset();
        state.ResumeTiming();
    }
    setTextImportThreads(0);
    const double columnMB = double(bytes) / (1024.0 * 1024.0);
    state.counters["peak_added_MB"] = added;
    state.counters["column_MB"] = columnMB;
    state.counters["file_MB"] = fileMB;
    state.counters["peak_over_columns_and_file"] = columnMB + fileMB > 0 ? added / (columnMB + fileMB) : 0.0;
}

// On one thread, as the plain loops beside it run. The CPU time is the
// process's: the width fit's scan and the unmapping of the file run on
// threads of their own, and their work counts.
void BM_DelimitedNewWindow(benchmark::State &state)
{
    importNewWindows(state, filePath(), 1);
}
BENCHMARK(BM_DelimitedNewWindow)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();

// On four threads: wall time, and the CPU time of all of them.
void BM_DelimitedNewWindowFourThreads(benchmark::State &state)
{
    importNewWindows(state, filePath(), 4);
}
BENCHMARK(BM_DelimitedNewWindowFourThreads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The same file read line by line, split at the commas and converted with
// the same reader into plain vectors.
void BM_PlainLoop(benchmark::State &state)
{
    filePath();
    NumberFormat plain;
    NumberFormat dates;
    dates.setDateFormat(11);
    setRecord(TextFormatRecord::Comma);
    for (auto _ : state) {
        QFile file(filePath());
        file.open(QIODevice::ReadOnly);
        QTextStream stream(&file);
        const TextFormatRecord &record = MPApplication::instance()->getTextFormatRecord();
        stream.setCodec(MPApplication::instance()->getTextCodecList()->getCodec(record.importCodec));
        std::vector<double> integers, first, second, when;
        std::vector<QString> words;
        QString line;
        while (stream.readLineInto(&line)) {
            const QVector<QStringRef> fields = line.splitRef(QLatin1Char(','));
            if (fields.size() < 5)
                continue;
            integers.push_back(MPStringToDouble(fields.at(0).toString(), plain, MP::IntegerType));
            first.push_back(MPStringToDouble(fields.at(1).toString(), plain, MP::DoubleType));
            second.push_back(MPStringToDouble(fields.at(2).toString(), plain, MP::DoubleType));
            words.push_back(fields.at(3).toString());
            when.push_back(MPStringToDouble(fields.at(4).toString(), dates, MP::DateTimeType));
        }
        benchmark::DoNotOptimize(when.data());
    }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(2);

// Days from 1904-01-01 to a proleptic Gregorian date (the usual
// days-from-civil reckoning, shifted to the program's reference date).
long daysSince1904(int y, int m, int d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 - (-24107);
}

// Reads digits up to the first non-digit and steps past that one character.
int digitsThen(const char *&p, const char *end)
{
    int value = 0;
    while (p < end && *p >= '0' && *p <= '9')
        value = value * 10 + (*p++ - '0');
    if (p < end)
        ++p;
    return value;
}

// The plain work of the mixed file without the program's own conversions:
// the whole file read at once, the numbers with std::from_chars, the word
// copied into a string, the date and time read in its one fixed form. Freed
// heap goes back to the system before each pass, as before each import, so
// that its pages are new ones as the import's are: kept by the allocator
// from the work that ran before, they made it a third faster or slower
// from one run to the next.
void BM_MixedPlainLoop(benchmark::State &state)
{
    filePath();
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
        QFile file(filePath());
        file.open(QIODevice::ReadOnly);
        const QByteArray all = file.readAll();
        std::vector<double> integers, first, second, when;
        std::vector<std::string> words;
        for (auto *v : {&integers, &first, &second, &when})
            v->reserve(Rows);
        words.reserve(Rows);
        const char *p = all.constData();
        const char *end = p + all.size();
        const auto number = [&](std::vector<double> &into) {
            double value = 0.0;
            p = std::from_chars(p, end, value).ptr;
            into.push_back(value);
            if (p < end)
                ++p;
        };
        while (p < end) {
            number(integers);
            number(first);
            number(second);
            const char *word = p;
            while (p < end && *p != ',')
                ++p;
            words.emplace_back(word, p);
            if (p < end)
                ++p;
            const int y = digitsThen(p, end), mo = digitsThen(p, end), d = digitsThen(p, end);
            const int h = digitsThen(p, end), mi = digitsThen(p, end), s = digitsThen(p, end);
            when.push_back(double(daysSince1904(y, mo, d)) * 86400.0 + h * 3600.0 + mi * 60.0 + s);
        }
        benchmark::DoNotOptimize(when.data());
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(BM_MixedPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(2);

// The process's CPU time, as above.
void BM_NumericCsvImport(benchmark::State &state)
{
    importNewWindows(state, numericPath(), 1);
}
BENCHMARK(BM_NumericCsvImport)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

void BM_NumericCsvImportFourThreads(benchmark::State &state)
{
    importNewWindows(state, numericPath(), 4);
}
BENCHMARK(BM_NumericCsvImportFourThreads)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The references: the whole file read at once, split at commas and line
// ends and every field converted by `read` (which returns where the field's
// number ends) into five vectors.
template <typename Read>
void splitNumericFile(benchmark::State &state, Read read, const QString &path = numericPath(), int rows = Rows)
{
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray all = file.readAll();
        std::vector<double> columns[5];
        for (auto &c : columns)
            c.reserve(size_t(rows));
        const char *p = all.constData();
        const char *end = p + all.size();
        while (p < end) {
            for (int k = 0; k < 5 && p < end; ++k) {
                double value = 0.0;
                p = read(p, end, value);
                columns[k].push_back(value);
                while (p < end && *p != ',' && *p != '\n')
                    ++p;
                if (p < end)
                    ++p;
            }
        }
        benchmark::DoNotOptimize(columns[4].data());
    }
}

// Reported beside the one below: strtod is several times slower.
void BM_NumericCsvSplitStrtod(benchmark::State &state)
{
    splitNumericFile(state, [](const char *p, const char *, double &value) {
        char *after = nullptr;
        value = std::strtod(p, &after);
        return const_cast<const char *>(after);
    });
}
BENCHMARK(BM_NumericCsvSplitStrtod)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference the import is held to: std::from_chars, the conversion the
// import itself uses for plain decimal fields.
void BM_NumericCsvSplitFromChars(benchmark::State &state)
{
    splitNumericFile(state, [](const char *p, const char *end, double &value) {
        return std::from_chars(p, end, value).ptr;
    });
}
BENCHMARK(BM_NumericCsvSplitFromChars)->Unit(benchmark::kMillisecond)->Iterations(3);

// Closes a window as the user does and deletes it at once, as the event
// loop would: a window only deleted would still count among the open ones.
// The events the window posted go too, as the event loop would have sent
// them: left queued, they would pile up over the passes, and every object
// deleted would search the whole queue.
void closeAndDelete(DataWindow *window)
{
    window->closeWindow(MP::DiscardChanges);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The small file into a new window, as the big ones above.
void BM_SmallCsvImport(benchmark::State &state)
{
    setRecord(TextFormatRecord::Comma);
    const QString path = smallPath();
    for (auto _ : state) {
        auto *window = new DataWindow(2, 100, nullptr);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bool report = true;
        if (readTextData(1, file, window, report, false, false) != 0 || window->getRowCount() != SmallRows)
            state.SkipWithError("import failed");
        state.PauseTiming();
        closeAndDelete(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SmallCsvImport)->Unit(benchmark::kMillisecond);

// The same file opened as File > Open opens it: the application's new data
// window made, filled and shown, up to the events its showing posted sent,
// as the event loop sends them; it is closed with the timer paused.
void BM_SmallCsvOpen(benchmark::State &state)
{
    setRecord(TextFormatRecord::Comma);
    const QString path = smallPath();
    const int windows = DataWindow::m_dataWinCount;
    for (auto _ : state) {
        if (OpenAFile(path, false, false, false)) {
            state.SkipWithError(DataWindow::m_dataWinCount > windows ? "windows left open" : "open failed");
            break;
        }
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        auto *window = qobject_cast<DataWindow *>(
            MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true));
        if (!window || window->getRowCount() != SmallRows) {
            state.SkipWithError("open read no window");
            break;
        }
        closeAndDelete(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SmallCsvOpen)->Unit(benchmark::kMillisecond);

void BM_SmallCsvSplitFromChars(benchmark::State &state)
{
    splitNumericFile(
        state, [](const char *p, const char *end, double &value) { return std::from_chars(p, end, value).ptr; },
        smallPath(), SmallRows);
}
BENCHMARK(BM_SmallCsvSplitFromChars)->Unit(benchmark::kMillisecond);

// The widths an import gives its new window, measured alone on the finished
// window of each file (the import's own figures above include them): the
// bounded fit, and the exact rule that formats every row for contrast.
void fitWidths(benchmark::State &state, int exactRows)
{
    const QString path = state.range(0) ? numericPath() : filePath();
    setRecord(TextFormatRecord::Comma);
    const std::unique_ptr<DataWindow> window = importedWindow(path);
    if (!window) {
        state.SkipWithError("import failed");
        return;
    }
    DataWindowNoUndo off(window.get());
    for (auto _ : state) {
        int firstWidth = 0;
        window->autoAdjustColumnRange(0, window->getColumnCount() - 1, firstWidth, false, exactRows);
        benchmark::DoNotOptimize(firstWidth);
    }
    state.counters["numeric_file"] = double(state.range(0));
}

void BM_FitImportedColumns(benchmark::State &state)
{
    fitWidths(state, FitImportedExactRows);
}
BENCHMARK(BM_FitImportedColumns)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(3);

void BM_FitEveryRow(benchmark::State &state)
{
    fitWidths(state, DataWindow::AllRows);
}
BENCHMARK(BM_FitEveryRow)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(1);

void BM_FormatStringNewWindow(benchmark::State &state)
{
    filePath();
    setRecord(TextFormatRecord::Special);
    for (auto _ : state) {
        std::unique_ptr<DataWindow> window(new DataWindow(2, 100, nullptr));
        if (!importInto(window.get(), false))
            state.SkipWithError("import failed");
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FormatStringNewWindow)->Unit(benchmark::kMillisecond)->Iterations(2);

// A merge at row 0 as one undo step, into a window whose five other columns
// hold 1,000,000 values each; the window is made outside the timing.
void BM_MergeAtRow0(benchmark::State &state)
{
    filePath();
    setRecord(TextFormatRecord::Comma);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DataWindow> window(new DataWindow(10, Rows, nullptr));
        {
            DataWindowNoUndo off(window.get());
            for (int c = 5; c < 10; ++c)
                for (int r = 0; r < Rows; ++r)
                    window->setDataValueFM(r, c, r + c);
        }
        window->setNoUndo(false);
        state.ResumeTiming();
        if (!importInto(window.get(), true))
            state.SkipWithError("merge failed");
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeAtRow0)->Unit(benchmark::kMillisecond)->Iterations(2);
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    MPApplication app(argc, argv, MPApplication::StartupMode::InitOnly);
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    InitializeWithDefaults(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
