// The old plot records of one full plot built from the current settings and
// objects, written, read back and converted: the 99-variable block, the four
// axes, 99 error bars, the pie block, 500 drawing objects (100 polygons of
// 100 points and 50 tables of 10 x 10 cells among them) and a full
// selection. Beside it, a raw QDataStream write and read of the same number
// of bytes as 16-bit values. Argument 0 puts boxes in the tables' places, to
// show what the tables' layout costs.

#include "legacy/OldPlotRecordFixtures.h"
#include "legacy/plot42/OldObjectRecords.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/TableObject.h"
#include "richtext/MPTable.h"
#include "richtext/TableStyles.h"
#include "support/MPBenchMain.h"

#include <QBuffer>

using namespace OldPlotFixtures;

namespace
{

// One set of source data for the whole benchmark. It is built once and then only read: writeAll
// takes its records from it, and readAll takes the font list and the number of objects from it.
struct FullPlot {
    QVector<VariableSettings> variables = OldPlotFixtures::variables();
    AxisOptions axes = axisOptions();
    QVector<EBar> bars = QVector<EBar>(99, errorBar());
    PieInfo pie;
    QVector<PlotObject> objects;
    PlotSelection selection;
    OldMPFontList fonts;
    TableLabelOptions tableOptions;

    explicit FullPlot(bool withTables)
    {
        // The list holds the one font that the table's cells name, and the same list serves both
        // the writing and the reading of the objects.
        fonts.addFontListItem(OldMPFontListItem(QStringLiteral("Courier"), 22));
        MPTable table;
        table.setTableSize(10, 10, true);
        MPTableCellStyle style;
        style.textFont = QStringLiteral("Courier");
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                table.setCell(r, c, style, QStringLiteral("%1.%2").arg(r).arg(c));
        QVector<QPointF> points;
        // 37 shares no factor with 100, so the hundred y values are all different: 0, 37, 74, 11
        // and so on. The outline jumps up and down instead of being a smooth curve.
        for (int i = 0; i < 100; ++i)
            points.append(QPointF(i, (i * 37) % 100));
        // The order of the tests fixes the mix. Multiples of 5 go to polygons first, so the even
        // branch gets only the i that end in 2, 4, 6 or 8, which makes 200 lines. The i that end
        // in 1 become tables, and those that end in 3, 7 or 9 become 150 boxes. Without tables,
        // the i that end in 1 fall through to the last branch, and there are 200 boxes.
        for (int i = 0; i < 500; ++i) {
            const Attributes a = attributes(short(i % 20), 1, short(i % 200), 0, 2, 0);
            if (i % 5 == 0) {
                auto *polygon = new PolygonObject(a);
                polygon->setPolyPoints(points);
                polygon->setFrame(QRectF(0, 0, 100, 100));
                objects.append(PlotObject(polygon));
            } else if (i % 10 == 1 && withTables) {
                objects.append(PlotObject(new TableObject(QPointF(i, i), table, a)));
            } else if (i % 2 == 0) {
                objects.append(PlotObject(new LineObject(QLineF(i, 0, 0, i), a)));
            } else {
                objects.append(PlotObject(new BoxObject(QRectF(i, i, 40, 30), a)));
            }
        }
        selection.m_numGroups = 40;
        for (int g = 0; g < 40; ++g) {
            // The ids run from 1 to 40 and are only numbers for the record: this benchmark makes
            // no data windows to go with them.
            selection.m_dataWindowId[g] = selection.m_winRef[g] = g + 1;
            selection.m_numColumns[g] = 100;
            for (int c = 0; c < 100; ++c)
                selection.m_columns[g][c] = short(c);
            selection.m_endRow[g] = 1000000;
        }
    }
};

// With the 50 tables, or with boxes in their place (range 0).
FullPlot &plot(bool withTables)
{
    // Both plots are built on the first call, whichever one is asked for. The benchmarks call this
    // before their timed loops, so the building is not measured.
    static FullPlot full(true);
    static FullPlot noTables(false);
    return withTables ? full : noTables;
}

// The order of the records here is the format that readAll relies on. This function puts no count
// or marker between them, so a change of order or number has to be made in both functions.
QByteArray writeAll(const FullPlot &p)
{
    // QBuffer writes straight into the array, so the bytes are complete at the return even though
    // the buffer is still open.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << Carbon_MPv42VariableSettings(p.variables);
    // The second y axis comes before the second x axis, and readAll takes its four axis records in
    // this same order.
    out << Carbon_MPv42Axis(p.axes.x) << Carbon_MPv42Axis(p.axes.y) << Carbon_MPv42Axis(p.axes.y2)
        << Carbon_MPv42Axis(p.axes.x2);
    for (const EBar &bar : p.bars)
        out << Carbon_MPv42ErrInfo(bar);
    out << Carbon_MPv42PieInfo(p.pie);
    // The number of objects is not written ahead of them, so the reader must know it from the same
    // FullPlot.
    for (const PlotObject &object : p.objects)
        writeOldPlotObject(out, object, p.fonts, p.tableOptions);
    out << Carbon_MPv42VSelect(p.selection);
    return bytes;
}

// Reads the records back and converts them; the count of objects read.
int readAll(const QByteArray &bytes, const FullPlot &p, QVector<VariableSettings> &variables, AxisOptions &axes,
            QVector<EBar> &bars, PieInfo &pie, QVector<PlotObject> &objects, PlotSelection &selection)
{
    QDataStream in(bytes);
    Carbon_MPv42VariableSettings styles;
    in >> styles;
    styles.getVariables(variables, 0);
    Carbon_MPv42Axis axis[4];
    in >> axis[0] >> axis[1] >> axis[2] >> axis[3];
    // Each axis is passed in as well as assigned, so the caller's axes go into the conversion and
    // carry over from one iteration to the next.
    axes.x = axis[0].getAxis(axes.x);
    axes.y = axis[1].getAxis(axes.y);
    axes.y2 = axis[2].getAxis(axes.y2);
    axes.x2 = axis[3].getAxis(axes.x2);
    // The size of the caller's vector decides how many error-bar records are taken. It must equal
    // the number written, 99, or the pie record would be read from the wrong place in the stream.
    for (EBar &bar : bars) {
        Carbon_MPv42ErrInfo record;
        in >> record;
        bar = record.getEBar();
    }
    Carbon_MPv42PieInfo pieRecord;
    in >> pieRecord;
    pie = pieRecord.getCurrentPieInfo();
    // The caller keeps this vector across iterations. Without the clear it would hold 1,000
    // objects after the second pass and the returned count would be wrong.
    objects.clear();
    for (int i = 0; i < p.objects.size(); ++i)
        objects.append(readOldPlotObject(in, p.fonts));
    Carbon_MPv42VSelect select;
    in >> select;
    selection = select.getPlotSelection();
    // QDataStream keeps its first error until it is reset, so one test at the end covers all the
    // reads above.
    return in.status() == QDataStream::Ok ? objects.size() : -1;
}

// Each iteration times the full round trip: current settings to records, records to bytes, and
// back again.
void BM_OldPlotRecords(benchmark::State &state)
{
    const FullPlot &p = plot(state.range(0) != 0);
    // The two vectors must have 99 entries before the loop, as readAll is handed them already
    // sized.
    QVector<VariableSettings> variables(99);
    AxisOptions axes;
    QVector<EBar> bars(99);
    PieInfo pie;
    QVector<PlotObject> objects;
    PlotSelection selection;
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray bytes = writeAll(p);
        size = bytes.size();
        benchmark::DoNotOptimize(readAll(bytes, p, variables, axes, bars, pie, objects, selection));
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_OldPlotRecords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_RawDataStreamSameBytes(benchmark::State &state)
{
    // The records are written once, untimed, just to learn their size. The halving rounds down, so
    // 1,001 bytes would give 500 values and a reported 1,000 bytes.
    const int values = writeAll(plot(state.range(0) != 0)).size() / 2;
    for (auto _ : state) {
        QByteArray bytes;
        {
            // The inner block ends the writing stream and its buffer before the array is read.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            QDataStream out(&buffer);
            // The values wrap round in 16 bits, 32768 being written as -32768. Only their number
            // matters here.
            for (int i = 0; i < values; ++i)
                out << qint16(i);
        }
        QDataStream in(bytes);
        // The sum uses every value read, so the compiler can't drop the read loop.
        qint64 sum = 0;
        for (int i = 0; i < values; ++i) {
            qint16 v = 0;
            in >> v;
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["bytes"] = double(2 * values);
}
// The arguments match those of the record benchmark, so each run here has a partner of the same
// size there.
BENCHMARK(BM_RawDataStreamSameBytes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
