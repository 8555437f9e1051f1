// A million-row double column filled, read, written and read back as its
// stream record, each beside the plain loop it competes with: a
// std::vector<double> for filling and reading, one QDataStream operator call
// per value for the stream record.

#include "data/columns/DoubleDataColumn.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include "support/BenchDefaults.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{

constexpr int Rows = 1000000;
// The record body: 8 bytes a value and 2 a fill word.
constexpr qint64 BodyBytes = qint64(Rows) * 10;

double valueOf(int row)
{
    return row * 0.25 - 1000.0;
}

DoubleDataColumn filledColumn()
{
    DoubleDataColumn column(Rows);
    for (int row = 0; row < Rows; ++row) {
        column.setFilledNotMasked(row);
        column.setDataValue(row, valueOf(row));
    }
    column.setMaskBit(17);
    return column;
}

std::vector<double> filledVector()
{
    std::vector<double> values(Rows);
    for (int row = 0; row < Rows; ++row)
        values[size_t(row)] = valueOf(row);
    return values;
}

void BM_Fill_StdVector(benchmark::State &state)
{
    std::vector<double> values(Rows);
    for (auto _ : state) {
        for (int row = 0; row < Rows; ++row)
            values[size_t(row)] = valueOf(row);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}

// The same with the row count known only at run time, as the column's
// own loops know it: the compiler's cost model at -O2 vectorizes a loop
// only where no remainder is left over, which a constant count of a
// million proves and a run-time count does not.
void BM_Fill_StdVectorRuntimeCount(benchmark::State &state)
{
    std::vector<double> values(Rows);
    int count = Rows;
    benchmark::DoNotOptimize(count);
    for (auto _ : state) {
        for (int row = 0; row < count; ++row)
            values[size_t(row)] = valueOf(row);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
}

// What the row writer does, plainly: per row a value stored and the fill
// word's filled and masked bits set, keeping its other bits, over plain
// arrays with a run-time count.
void BM_Fill_PlainValueAndFillWord(benchmark::State &state)
{
    std::vector<double> values(Rows);
    std::vector<short> fill(Rows);
    int count = Rows;
    benchmark::DoNotOptimize(count);
    for (auto _ : state) {
        for (int row = 0; row < count; ++row) {
            fill[size_t(row)] = short((fill[size_t(row)] & ~AbstractDataColumn::FillAndMaskBits)
                                      | AbstractDataColumn::FillBit);
            values[size_t(row)] = valueOf(row);
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(fill.data());
        benchmark::ClobberMemory();
    }
}

// The typed column: fill word and value per row.
void BM_Fill_Column(benchmark::State &state)
{
    DoubleDataColumn column(Rows);
    for (auto _ : state) {
        for (int row = 0; row < Rows; ++row) {
            column.setFilledNotMasked(row);
            column.setDataValue(row, valueOf(row));
        }
        benchmark::DoNotOptimize(column.getDataPtr());
        benchmark::ClobberMemory();
    }
}

// The per-row writer of the typed column: arrays detached once, a bounds
// check per row.
void BM_Fill_ColumnRowWriter(benchmark::State &state)
{
    DoubleDataColumn column(Rows);
    for (auto _ : state) {
        DoubleDataColumn::RowWriter rows = column.rowWriter();
        // Over the column's own rows the bounds check is known to hold.
        const int count = rows.getColumnSize();
        for (int row = 0; row < count; ++row)
            rows.setValueAndMask(row, valueOf(row));
        benchmark::DoNotOptimize(column.getDataPtr());
        benchmark::ClobberMemory();
    }
}

// Through the shared column interface, one virtual call per row.
void BM_Fill_ColumnInterface(benchmark::State &state)
{
    const DataColumnPtr column(createDataColumn(MP::DoubleType, Rows));
    for (auto _ : state) {
        for (int row = 0; row < Rows; ++row)
            SetValueAndMask(column, row, valueOf(row));
        benchmark::DoNotOptimize(column->getDataPtr());
        benchmark::ClobberMemory();
    }
}

// Bulk writers through the value and fill arrays.
void BM_Fill_ColumnArrays(benchmark::State &state)
{
    DoubleDataColumn column(Rows);
    for (auto _ : state) {
        auto *values = static_cast<double *>(column.getDataPtr());
        short *fill = column.getFillPtr();
        for (int row = 0; row < Rows; ++row)
            values[row] = valueOf(row);
        std::fill(fill, fill + Rows, short(AbstractDataColumn::FillBit));
        benchmark::DoNotOptimize(values);
        benchmark::ClobberMemory();
    }
}

void BM_Read_StdVector(benchmark::State &state)
{
    const std::vector<double> values = filledVector();
    for (auto _ : state) {
        double sum = 0;
        for (int row = 0; row < Rows; ++row)
            sum += values[size_t(row)];
        benchmark::DoNotOptimize(sum);
    }
}

// Only values count, as every reader of a column does it. With the typed
// column the calls are direct; through the interface each one is virtual;
// the row reader needs none.
template <class Column> void sumValues(benchmark::State &state, const Column &column)
{
    for (auto _ : state) {
        double sum = 0;
        const int rows = column.getColumnSize();
        for (int row = 0; row < rows; ++row)
            if (column.isFilledNotMasked(row))
                sum += column.getDataValue(row);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Read_Column(benchmark::State &state)
{
    sumValues(state, filledColumn());
}

void BM_Read_ColumnInterface(benchmark::State &state)
{
    const DataColumnPtr column(filledColumn().clone());
    sumValues<AbstractDataColumn>(state, *column);
}

// The per-row reader taken from the shared interface: no virtual call per row.
void BM_Read_ColumnRowReader(benchmark::State &state)
{
    const DataColumnPtr column(filledColumn().clone());
    sumValues(state, DataColumnRowReader(*column));
}

void BM_Read_ColumnArrays(benchmark::State &state)
{
    const DoubleDataColumn column = filledColumn();
    for (auto _ : state) {
        const auto *values = static_cast<const double *>(column.getDataPtr());
        const short *fill = column.getFillPtr();
        double sum = 0;
        for (int row = 0; row < Rows; ++row)
            if ((fill[row] & AbstractDataColumn::FillAndMaskBits) == AbstractDataColumn::FillBit)
                sum += values[row];
        benchmark::DoNotOptimize(sum);
    }
}

// The bytes of the record body, one operator call per value and fill word.
void writeRawLoop(QDataStream &out, const std::vector<double> &values, const std::vector<short> &fill)
{
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    for (double value : values)
        out << value;
    for (short word : fill)
        out << qint16(word);
}

void BM_StreamWrite_RawLoop(benchmark::State &state)
{
    const std::vector<double> values = filledVector();
    const std::vector<short> fill(Rows, 1);
    QByteArray bytes;
    bytes.reserve(int(BodyBytes + 64));
    for (auto _ : state) {
        bytes.clear();
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeRawLoop(out, values, fill);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * BodyBytes);
}

void BM_StreamWrite_Column(benchmark::State &state)
{
    const DoubleDataColumn column = filledColumn();
    QByteArray bytes;
    bytes.reserve(int(BodyBytes + 64));
    for (auto _ : state) {
        bytes.clear();
        QDataStream out(&bytes, QIODevice::WriteOnly);
        column.writeToStream(out, 14);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * BodyBytes);
}

QByteArray columnRecord()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    filledColumn().writeToStream(out, 14);
    return bytes;
}

void BM_StreamRead_RawLoop(benchmark::State &state)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeRawLoop(out, filledVector(), std::vector<short>(Rows, 1));
    }
    std::vector<double> values(Rows);
    std::vector<short> fill(Rows);
    for (auto _ : state) {
        QDataStream in(bytes);
        in.setFloatingPointPrecision(QDataStream::DoublePrecision);
        for (double &value : values)
            in >> value;
        for (short &word : fill) {
            qint16 stored;
            in >> stored;
            word = stored;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::DoNotOptimize(fill.data());
    }
    state.SetBytesProcessed(state.iterations() * BodyBytes);
}

// Into a column made beforehand, as the file readers do it.
void BM_StreamRead_Column(benchmark::State &state)
{
    const QByteArray bytes = columnRecord();
    DoubleDataColumn column(Rows);
    for (auto _ : state) {
        QDataStream in(bytes);
        column.readFromStream(in, Rows);
        benchmark::DoNotOptimize(column.getDataPtr());
    }
    state.SetBytesProcessed(state.iterations() * BodyBytes);
}

// Making the column is part of the work here.
void BM_StreamRead_NewColumn(benchmark::State &state)
{
    const QByteArray bytes = columnRecord();
    const ColumnInfo header(QStringLiteral("Values"));
    for (auto _ : state) {
        QDataStream in(bytes);
        const DataColumnPtr column = ReadDataColumn(in, MP::DoubleType, header, Rows);
        benchmark::DoNotOptimize(column.data());
    }
    state.SetBytesProcessed(state.iterations() * BodyBytes);
}

} // namespace

BENCHMARK(BM_Fill_StdVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_StdVectorRuntimeCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_PlainValueAndFillWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_Column)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_ColumnRowWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_ColumnInterface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fill_ColumnArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_StdVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_Column)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_ColumnInterface)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_ColumnRowReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read_ColumnArrays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamWrite_RawLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamWrite_Column)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead_RawLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead_Column)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRead_NewColumn)->Unit(benchmark::kMillisecond);
MP_PLAIN_BENCH_MAIN()
