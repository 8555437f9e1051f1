// Saving a 1,000,000 x 10 double window as a version 14 data file and opening
// it into a new window (its view state applied at the first show), beside
// the same doubles and fill words written through a committed QSaveFile and
// read into plain vectors: value by value through the stream, and as one
// writeRawData / readRawData block each, with and without the turn between
// the file's big-endian order and the machine's that the save and open
// make. The peak resident memory of the process after the open is reported
// with the open.
#include "support/MPBenchMain.h"

#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <vector>

namespace {
constexpr int Rows = 1000000;
constexpr int Columns = 10;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString filePath()
{
    return folder().filePath(QStringLiteral("bench.qda"));
}

QString rawPath()
{
    return folder().filePath(QStringLiteral("raw.bin"));
}

std::unique_ptr<DataWindow> makeWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(Columns, Rows, nullptr));
    DataWindowNoUndo off(w.get());
    for (int c = 0; c < Columns; ++c) {
        w->changeDataTypeCmd(c, MP::DoubleType, false);
        for (int r = 0; r < Rows; ++r)
            w->setDataValueFM(r, c, r * 0.5 + c);
        for (int r = 0; r < Rows; r += 97)
            w->getColumn(c)->setMaskBit(r);
    }
    w->clearUndoStack();
    return w;
}

DataWindow &window()
{
    static DataWindow &w = keepForRun(makeWindow());
    return w;
}

void BM_SaveVersion14(benchmark::State &state)
{
    DataWindow &w = window();
    for (auto _ : state) {
        w.setWindowChanged(true);
        if (saveAsBinary(&w, filePath(), 14, false) != 0)
            state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(filePath()).size());
}
BENCHMARK(BM_SaveVersion14)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same values and fill words through a QDataStream onto a committed QSaveFile.
bool writeRawFile(const DataWindow &w)
{
    QSaveFile file(rawPath());
    file.open(QIODevice::WriteOnly);
    QDataStream stream(&file);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (int c = 0; c < Columns; ++c) {
        const AbstractDataColumn &column = w.columnRef(c);
        const double *values = static_cast<const double *>(column.getDataPtr());
        for (int r = 0; r < Rows; ++r)
            stream << values[r];
        const short *fill = column.getFillPtr();
        for (int r = 0; r < Rows; ++r)
            stream << fill[r];
    }
    return file.commit();
}

void BM_RawStreamWrite(benchmark::State &state)
{
    DataWindow &w = window();
    for (auto _ : state) {
        if (!writeRawFile(w))
            state.SkipWithError("the raw write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(rawPath()).size());
}
BENCHMARK(BM_RawStreamWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

QString blockPath()
{
    return folder().filePath(QStringLiteral("blocks.bin"));
}

// Each column's doubles and fill words as two writeRawData blocks onto a
// committed QSaveFile: the least a save of the same values can do.
bool writeRawBlocks(const DataWindow &w)
{
    QSaveFile file(blockPath());
    file.open(QIODevice::WriteOnly);
    QDataStream stream(&file);
    for (int c = 0; c < Columns; ++c) {
        const AbstractDataColumn &column = w.columnRef(c);
        stream.writeRawData(static_cast<const char *>(column.getDataPtr()), int(Rows * sizeof(double)));
        stream.writeRawData(reinterpret_cast<const char *>(column.getFillPtr()), int(Rows * sizeof(short)));
    }
    return file.commit();
}

void BM_WriteRawData(benchmark::State &state)
{
    DataWindow &w = window();
    for (auto _ : state) {
        if (!writeRawBlocks(w))
            state.SkipWithError("the raw write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(blockPath()).size());
}
BENCHMARK(BM_WriteRawData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same blocks in big-endian order, as the save writes them: each array
// swapped by a plain loop into a buffer made once, then written.
void BM_WriteRawDataSwapped(benchmark::State &state)
{
    DataWindow &w = window();
    std::vector<double> values(Rows);
    std::vector<short> fills(Rows);
    for (auto _ : state) {
        QSaveFile file(blockPath());
        file.open(QIODevice::WriteOnly);
        QDataStream stream(&file);
        for (int c = 0; c < Columns; ++c) {
            const AbstractDataColumn &column = w.columnRef(c);
            const double *from = static_cast<const double *>(column.getDataPtr());
            for (int r = 0; r < Rows; ++r)
                values[r] = qToBigEndian(from[r]);
            stream.writeRawData(reinterpret_cast<const char *>(values.data()), int(Rows * sizeof(double)));
            const short *fill = column.getFillPtr();
            for (int r = 0; r < Rows; ++r)
                fills[r] = qToBigEndian(fill[r]);
            stream.writeRawData(reinterpret_cast<const char *>(fills.data()), int(Rows * sizeof(short)));
        }
        if (!file.commit())
            state.SkipWithError("the raw write failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(blockPath()).size());
}
BENCHMARK(BM_WriteRawDataSwapped)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Those blocks read back with readRawData into arrays made once, and with
// swapped also turned into the machine's byte order by a plain loop of byte
// swaps, as the open must turn the file's big-endian values. The pages are warm, as are the open's new columns, whose pages
// the allocator has had before; both sides report the page faults of a
// pass.
// Swapped, a block of 1 MB at a time is turned while it is in the cache,
// as a careful plain reader would.
template <typename Value> void readBlock(QDataStream &stream, Value *values, qint64 count, bool swapped)
{
    if (!swapped) {
        stream.readRawData(reinterpret_cast<char *>(values), int(count * qint64(sizeof(Value))));
        return;
    }
    constexpr qint64 Block = (1 << 20) / sizeof(Value);
    for (qint64 at = 0; at < count; at += Block) {
        const qint64 n = std::min(Block, count - at);
        stream.readRawData(reinterpret_cast<char *>(values + at), int(n * qint64(sizeof(Value))));
        for (Value *v = values + at, *end = v + n; v != end; ++v)
            *v = qFromBigEndian(*v);
    }
}

void readRawBlocks(benchmark::State &state, bool swapped)
{
    if (!QFile::exists(blockPath()))
        writeRawBlocks(window());
    std::vector<std::vector<double>> values(Columns, std::vector<double>(Rows));
    std::vector<std::vector<short>> fills(Columns, std::vector<short>(Rows));
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        QFile file(blockPath());
        file.open(QIODevice::ReadOnly);
        QDataStream stream(&file);
        for (int c = 0; c < Columns; ++c) {
            readBlock(stream, values[c].data(), Rows, swapped);
            readBlock(stream, fills[c].data(), Rows, swapped);
        }
        benchmark::DoNotOptimize(values.back().back());
        benchmark::ClobberMemory();
    }
    state.counters["page_faults"] = double(minorFaults() - faultsBefore) / double(state.iterations());
}

void BM_ReadRawData(benchmark::State &state)
{
    readRawBlocks(state, false);
}
BENCHMARK(BM_ReadRawData)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReadRawDataSwapped(benchmark::State &state)
{
    readRawBlocks(state, true);
}
BENCHMARK(BM_ReadRawDataSwapped)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OpenVersion14(benchmark::State &state)
{
    if (!QFile::exists(filePath()))
        saveAsBinary(&window(), filePath(), 14, false);
    long peakKb = 0;
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        auto *w = new DataWindow(2, 100, nullptr);
        QFile file(filePath());
        file.open(QIODevice::ReadOnly);
        bool report = true;
        int version = 0;
        if (readBinaryData(file, w, report, version, false) != 0)
            state.SkipWithError("the open failed");
        w->show();
        benchmark::DoNotOptimize(w->columnRef(9).getDataValue(Rows - 1));
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        peakKb = std::max(peakKb, usage.ru_maxrss);
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    state.counters["peak_rss_MB"] = double(peakKb) / 1024.0;
    state.counters["page_faults"] = double(minorFaults() - faultsBefore) / double(state.iterations());
}
BENCHMARK(BM_OpenVersion14)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The raw file read back into plain vectors.
void BM_RawStreamRead(benchmark::State &state)
{
    if (!QFile::exists(rawPath()))
        writeRawFile(window());
    for (auto _ : state) {
        QFile file(rawPath());
        file.open(QIODevice::ReadOnly);
        QDataStream stream(&file);
        stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
        std::vector<std::vector<double>> values(Columns, std::vector<double>(Rows));
        std::vector<std::vector<short>> fills(Columns, std::vector<short>(Rows));
        for (int c = 0; c < Columns; ++c) {
            for (int r = 0; r < Rows; ++r)
                stream >> values[c][r];
            for (int r = 0; r < Rows; ++r)
                stream >> fills[c][r];
        }
        benchmark::DoNotOptimize(values.back().back());
    }
}
BENCHMARK(BM_RawStreamRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

MP_BENCH_MAIN()
