// Excel imports beside plain readings of the same bytes, in the same run:
// - xlsx: 1,000,000 rows x 5 columns (an integer, two doubles, a text from
//   1000 shared strings, a date with a date format), written by the test's
//   package writer; beside inflating every part of the same package with
//   minizip and parsing it with expat and empty handlers (the same bytes and
//   the same tokenising, none of the cells' work). MP_BENCH_XLSX names a
//   workbook to read in its place, such as LibreOffice's of the peers. The import's peak resident memory
//   above what the process held before it is reported beside the finished
//   window's column bytes; the peak is started anew after the writer ran.
// - BIFF8: 65,536 rows x 16 columns in a compound file with DIFAT sectors;
//   beside reading the workbook stream through the compound reader into
//   memory and walking its records, summing the NUMBER and RK values.
// - BIFF4: the same table as a worksheet file, beside the same walk, and
//   beside that walk storing the values into arrays of the table's shape.
// - The window of that table alone, made and closed: the part of both BIFF
//   imports that is memory rather than reading; and made with fresh pages,
//   as the BIFF4 import's is.
// - Both BIFF imports followed by their windows' grids, which an import's
//   window makes when it is first shown: the BIFF8 one against the figures
//   of before, when the window made its grid at once.
// - xlsx of long texts: 17,939 inline texts of about 3,200 bytes in two
//   columns (a 57 MB sheet part), read and its columns fitted as File > Open
//   does; beside inflating and parsing the same package.
#include "support/MPBenchMain.h"

#include "ExcelWriters.h"

#include "data/window/DataWindow.h"
#include "import/CompoundFile.h"
#include "import/ExcelCells.h"
#include "import/ExcelImport.h"
#include "import/ImportedWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <expat.h>
#include <unzip.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>

using namespace ExcelTest;

namespace {
constexpr int XlsxRows = 1000000;
constexpr int BiffRows = 65536;
constexpr int BiffColumns = 16;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// MP_BENCH_XLSX names another workbook to read in its place (the peers'
// script gives its own, so that both sides read the same file).
const QString &xlsxPath()
{
    static const QString path = [] {
        if (qEnvironmentVariableIsSet("MP_BENCH_XLSX"))
            return qEnvironmentVariable("MP_BENCH_XLSX");
        const QString p = folder().filePath(QStringLiteral("big.xlsx"));
        QStringList strings;
        for (int i = 0; i < 1000; ++i)
            strings << QStringLiteral("text %1").arg(i);
        QByteArray rows;
        rows.reserve(360 * 1000 * 1000);
        const auto col = [](int c) { return QByteArray(1, char('A' + c)); };
        for (int r = 1; r <= XlsxRows; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<row r=\"" + n + "\" spans=\"1:5\">";
            rows += "<c r=\"" + col(0) + n + "\"><v>" + n + "</v></c>";
            rows += "<c r=\"" + col(1) + n + "\"><v>" + QByteArray::number(r * 0.25, 'g', 15) + "</v></c>";
            rows += "<c r=\"" + col(2) + n + "\"><v>" + QByteArray::number(r / 7.0, 'g', 15) + "</v></c>";
            rows += "<c r=\"" + col(3) + n + "\" t=\"s\"><v>" + QByteArray::number(r % 1000) + "</v></c>";
            rows += "<c r=\"" + col(4) + n + "\" s=\"1\"><v>" + QByteArray::number(36526 + r % 5000) + "</v></c>";
            rows += "</row>";
        }
        const QByteArray sheet = xmlSheet("A1:E" + QByteArray::number(XlsxRows), rows);
        rows.clear();
        writePackage(p, package({QStringLiteral("Big")}, {sheet}, strings, xmlStyles({}, {"0", "14"})));
        return p;
    }();
    return path;
}

constexpr int LongTexts = 17939;
const QString &longTextsPath()
{
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("long.xlsx"));
        QByteArray words;
        for (int i = 0; words.size() < 3200; ++i)
            words += "word" + QByteArray::number(i * 7919 % 1000) + (i % 9 == 8 ? ". " : " ");
        QByteArray rows;
        rows.reserve(LongTexts * 3300);
        for (int r = 1; r <= (LongTexts + 1) / 2; ++r) {
            const QByteArray n = QByteArray::number(r);
            rows += "<row r=\"" + n + "\">";
            for (const char column : {'A', 'B'})
                if ((r - 1) * 2 + (column - 'A') < LongTexts)
                    rows += "<c r=\"" + QByteArray(1, column) + n + "\" t=\"inlineStr\"><is><t>" + n + " " +
                            words.mid(r % 100) + "</t></is></c>";
            rows += "</row>";
        }
        const QByteArray sheet = xmlSheet("A1:B" + QByteArray::number((LongTexts + 1) / 2), rows);
        rows.clear();
        writePackage(p, package({QStringLiteral("Long")}, {sheet}, {}, xmlStyles({}, {"0"})));
        return p;
    }();
    return path;
}

QByteArray biffCells(bool biff4)
{
    QByteArray cells;
    for (int r = 0; r < BiffRows; ++r)
        for (int c = 0; c < BiffColumns; ++c)
            cells += (c % 2) ? Biff::rk(r, c, 0, qint32(((r + c) << 2) | 2)) : Biff::number(r, c, 0, r * 0.5 + c);
    return biff4 ? Biff4::bof() + Biff4::dimensions(0, BiffRows, 0, BiffColumns) + cells + Biff::eof()
                 : Biff::workbook({QStringLiteral("Big")}, QByteArray(),
                                  {Biff::dimensions(0, BiffRows, 0, BiffColumns) + cells});
}

const QByteArray &compoundFile()
{
    static const QByteArray file = writeCompound({{QStringLiteral("Workbook"), biffCells(false)}}).file;
    return file;
}

const QByteArray &biff4File()
{
    static const QByteArray file = biffCells(true);
    return file;
}

struct BenchSink : ExcelImport::Sink {
    BenchSink()
    {
        createWindow = []() { return MPApplication::instance()->createNewDataWindow(2, 100, false, false); };
    }
};

// A field of /proc/self/status in kB: VmHWM is the peak resident size,
// VmRSS the present one.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts a new peak of the resident size, so that the writer's memory does
// not count as the import's.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double columnBytes(const QVector<DataWindow *> &windows)
{
    double bytes = 0;
    for (const DataWindow *w : windows)
        for (int c = 0; c < w->getColumnCount(); ++c)
            bytes += double(w->getRowCount()) * (w->getColumnDataType(c) == MP::TextType ? 8 + 2 : 8 + 2);
    return bytes;
}

void BM_XlsxImport(benchmark::State &state)
{
    const QString path = xlsxPath();
    double windowBytes = 0;
    long extraKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool reset = resetPeak();
        const long before = statusKb("VmRSS:");
        state.ResumeTiming();
        QFile file(path);
        BenchSink sink;
        if (ExcelImport::readPackage(file, sink) != ExcelImport::Succeeded)
            state.SkipWithError("import failed");
        state.PauseTiming();
        const long peak = statusKb("VmHWM:");
        if (!reset || before < 0 || peak < 0)
            state.SkipWithError("no peak resident size");
        extraKb = std::max(extraKb, peak - before);
        windowBytes = columnBytes(sink.made);
        sink.discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // The import's own peak, above what the process held before it.
    state.counters["import_peak_MB"] = double(extraKb) / 1024.0;
    state.counters["window_columns_MB"] = windowBytes / 1024.0 / 1024.0;
    state.counters["peak_per_columns"] = windowBytes > 0 ? double(extraKb) * 1024.0 / windowBytes : 0;
}
// The import inflates a large part on a thread of its own: the CPU time is
// the whole process's, so that it counts the inflating as the reference's
// does, and the wall time is kept beside it.
BENCHMARK(BM_XlsxImport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->MeasureProcessCPUTime()->UseRealTime();

void XMLCALL emptyStart(void *, const XML_Char *, const XML_Char **) {}
void XMLCALL emptyEnd(void *, const XML_Char *) {}
void XMLCALL emptyText(void *, const XML_Char *, int) {}

void inflateAndParse(const QString &path)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
        unzOpenCurrentFile(zip);
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, emptyStart, emptyEnd);
        XML_SetCharacterDataHandler(parser, emptyText);
        int got = 0;
        while ((got = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()))) > 0)
            XML_Parse(parser, buffer.constData(), got, XML_FALSE);
        XML_Parse(parser, nullptr, 0, XML_TRUE);
        XML_ParserFree(parser);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
}

void BM_XlsxInflateAndParse(benchmark::State &state)
{
    const QString path = xlsxPath();
    for (auto _ : state)
        inflateAndParse(path);
}
BENCHMARK(BM_XlsxInflateAndParse)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->MeasureProcessCPUTime()->UseRealTime();

void BM_XlsxLongTextsImport(benchmark::State &state)
{
    const QString path = longTextsPath();
    for (auto _ : state) {
        QFile file(path);
        BenchSink sink;
        if (ExcelImport::readPackage(file, sink) != ExcelImport::Succeeded || sink.made.size() != 1)
            state.SkipWithError("import failed");
        for (DataWindow *window : qAsConst(sink.made))
            fitImportedColumns(window);
        state.PauseTiming();
        sink.discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_XlsxLongTextsImport)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_XlsxLongTextsInflateAndParse(benchmark::State &state)
{
    const QString path = longTextsPath();
    for (auto _ : state)
        inflateAndParse(path);
}
BENCHMARK(BM_XlsxLongTextsInflateAndParse)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// With thenGrid the windows' grids are made after the import, as their
// first show makes them: the import's windows make their grids only then.
void biff8Import(benchmark::State &state, bool thenGrid)
{
    QByteArray file = compoundFile();
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        QBuffer buffer(&file);
        BenchSink sink;
        if (ExcelImport::readCompoundWorkbook(buffer, sink) != ExcelImport::Succeeded)
            state.SkipWithError("import failed");
        if (thenGrid)
            for (DataWindow *w : qAsConst(sink.made))
                benchmark::DoNotOptimize(w->getDataTable());
        state.PauseTiming();
        faults += minorFaults() - before;
        sink.discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(file.size()) / 1024.0 / 1024.0;
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

void BM_Biff8Import(benchmark::State &state)
{
    biff8Import(state, false);
}
BENCHMARK(BM_Biff8Import)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_Biff8ImportThenGrid(benchmark::State &state)
{
    biff8Import(state, true);
}
BENCHMARK(BM_Biff8ImportThenGrid)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The records' NUMBER and RK values summed, a plain walk of the same bytes.
double walkRecords(const QByteArray &stream)
{
    double sum = 0;
    const char *p = stream.constData();
    qint64 at = 0;
    while (stream.size() - at >= 4) {
        const quint16 type = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p + at));
        const quint16 length = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p + at + 2));
        const char *data = p + at + 4;
        if (type == 0x0203 && length >= 14) {
            double v;
            std::memcpy(&v, data + 6, 8);
            sum += v;
        } else if (type == 0x027E && length >= 10) {
            double v = 0;
            const qint32 rk = qFromLittleEndian<qint32>(reinterpret_cast<const uchar *>(data + 6));
            v = (rk & 2) ? double(rk >> 2) : 0.0;
            sum += v;
        }
        at += 4 + length;
    }
    return sum;
}

void BM_Biff8StreamWalk(benchmark::State &state)
{
    QByteArray file = compoundFile();
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        QBuffer buffer(&file);
        MPIStorage storage(buffer);
        StgOpenStorage(&storage, QIODevice::ReadOnly);
        MPIStream *raw = nullptr;
        storage.OpenStream("Workbook", raw);
        std::unique_ptr<MPIStream> stream(raw);
        QByteArray bytes;
        stream->readAll(bytes);
        benchmark::DoNotOptimize(walkRecords(bytes));
        faults += minorFaults() - before;
    }
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Biff8StreamWalk)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// What the BIFF imports spend on the window alone: one of the table's size,
// made, filled with nothing and closed, for the share of memory in them.
void BM_BiffWindowOnly(benchmark::State &state)
{
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        BenchSink sink;
        DataWindow *w = sink.newWindow();
        ExcelWindowGrowth growth(w);
        growth.reserve(BiffRows, BiffColumns);
        benchmark::DoNotOptimize(w->getRowCount());
        state.PauseTiming();
        faults += minorFaults() - before;
        sink.discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BiffWindowOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// Times `body` on a fresh window a pass: what a pass frees is given back
// with the timer paused, so that each pass is given fresh pages as the
// import's window is; the page faults a pass are reported.
template <class Body>
void onFreshWindow(benchmark::State &state, Body body)
{
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        DataWindow *w = MPApplication::instance()->createNewDataWindow(2, 100, false, false);
        const long before = minorFaults();
        state.ResumeTiming();
        body(w);
        state.PauseTiming();
        faults += minorFaults() - before;
        ExcelImport::discardWindow(w);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        releaseFreedMemory();
        state.ResumeTiming();
    }
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}

// The BIFF4 import's window alone, sized as the import sizes it and given
// fresh pages as the import's is: the share of the import that is the
// window's memory, made and zeroed, rather than the reading and storing of
// cells.
void BM_Biff4WindowFresh(benchmark::State &state)
{
    onFreshWindow(state, [](DataWindow *w) {
        ExcelWindowGrowth growth(w);
        growth.reserve(BiffRows, BiffColumns);
        benchmark::DoNotOptimize(w->getRowCount());
    });
}
BENCHMARK(BM_Biff4WindowFresh)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void biff4Import(benchmark::State &state, bool thenGrid)
{
    const QByteArray &file = biff4File();
    onFreshWindow(state, [&](DataWindow *w) {
        if (ExcelImport::readWorksheet(file, w, 0, 0) != ExcelImport::Succeeded)
            state.SkipWithError("import failed");
        if (thenGrid)
            benchmark::DoNotOptimize(w->getDataTable());
    });
}

void BM_Biff4Import(benchmark::State &state)
{
    biff4Import(state, false);
}
BENCHMARK(BM_Biff4Import)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_Biff4ImportThenGrid(benchmark::State &state)
{
    biff4Import(state, true);
}
BENCHMARK(BM_Biff4ImportThenGrid)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

void BM_Biff4RecordWalk(benchmark::State &state)
{
    const QByteArray &file = biff4File();
    for (auto _ : state)
        benchmark::DoNotOptimize(walkRecords(file));
}
BENCHMARK(BM_Biff4RecordWalk)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

// The same walk storing each value and a fill word at its row in arrays of
// the table's shape, made zeroed inside the timer as the import grows its
// window's columns there: a plain import into memory. What a pass frees is
// given back with the timer paused on both sides, so that the arrays here
// and the window's columns alike are fresh pages each pass.
void BM_Biff4WalkAndStore(benchmark::State &state)
{
    const QByteArray &stream = biff4File();
    long faults = 0;
    for (auto _ : state) {
        const long before = minorFaults();
        std::vector<std::vector<double>> values(BiffColumns, std::vector<double>(BiffRows));
        std::vector<std::vector<short>> fills(BiffColumns, std::vector<short>(BiffRows));
        const uchar *p = reinterpret_cast<const uchar *>(stream.constData());
        const uchar *const end = p + stream.size();
        while (end - p >= 4) {
            const quint16 type = qFromLittleEndian<quint16>(p);
            const quint16 length = qFromLittleEndian<quint16>(p + 2);
            const uchar *data = p + 4;
            const bool number = type == 0x0203 && length >= 14;
            if (number || (type == 0x027E && length >= 10)) {
                const quint16 row = qFromLittleEndian<quint16>(data);
                const quint16 column = qFromLittleEndian<quint16>(data + 2);
                double v = 0;
                if (number) {
                    std::memcpy(&v, data + 6, 8);
                } else {
                    const qint32 rk = qFromLittleEndian<qint32>(data + 6);
                    v = (rk & 2) ? double(rk >> 2) : 0.0;
                }
                if (column < BiffColumns && row < BiffRows) {
                    values[column][row] = v;
                    fills[column][row] = 1;
                }
            }
            p += 4 + length;
        }
        benchmark::DoNotOptimize(values.back().back());
        state.PauseTiming();
        faults += minorFaults() - before;
        values.clear();
        fills.clear();
        releaseFreedMemory();
        state.ResumeTiming();
    }
    state.counters["page_faults"] = benchmark::Counter(double(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Biff4WalkAndStore)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
} // namespace

MP_BENCH_MAIN()
