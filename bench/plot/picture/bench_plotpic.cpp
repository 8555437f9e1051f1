// Recording, replay, symbols and the stream record of a 1,000,000-point
// plot picture, each beside the plain Qt or memory work it stands for.

#include "support/MPBenchMain.h"

#include "core/DefaultColors.h"
#include "plot/picture/PlotPic.h"
#include "plot/picture/PlotSymbols.h"
#include "plot/settings/PlotSettings.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>

#include <sys/mman.h>
#include <sys/resource.h>

namespace
{

const int PointCount = 1000000;
// Recordings use this frame and replays draw into Target. Both have the same proportions, so the
// scale is one third in x and in y.
const QRectF Frame(0, 0, 6000, 4500);
const QRectF Target(0, 0, 2000, 1500);

// A sine of about 159 waves over the full width, with y between 250 and 4250. It is built once, so
// recordings, copies and references all work from the same values.
const QVector<QPointF> &linePoints()
{
    static const QVector<QPointF> points = [] {
        QVector<QPointF> v;
        v.reserve(PointCount);
        for (int i = 0; i < PointCount; ++i)
            v.append(QPointF(6000.0 * i / PointCount, 2250 + 2000 * std::sin(i * 0.001)));
        return v;
    }();
    return points;
}

// The points as the replay maps them onto the target.
const QVector<QPointF> &mappedPoints()
{
    static const QVector<QPointF> points = [] {
        QVector<QPointF> v;
        v.reserve(PointCount);
        // Adding 0.5 and taking the floor rounds to whole pixels: y = 2250 scales to 750 and stays
        // 750. Neighbours are only 0.002 pixels apart in x, so some 500 points share a pixel
        // column.
        for (const QPointF &p : linePoints())
            v.append(QPointF(std::floor(p.x() * Target.width() / Frame.width() + 0.5),
                             std::floor(p.y() * Target.height() / Frame.height() + 0.5)));
        return v;
    }();
    return points;
}

// One move is followed by a line to every point, the first included, so the recording holds
// 1,000,001 commands and its first line has no length. CommandBytes counts on this number.
void recordSegments(PlotPic &pic)
{
    const QVector<QPointF> &points = linePoints();
    pic.initPlotPic(Frame);
    pic.PicM_off(points.first().x(), points.first().y());
    for (const QPointF &p : points)
        pic.PicL_off(p.x(), p.y());
    pic.closePlotPic();
}

// The first point opens the polygon, so the loop starts at 1 and the total is exactly PointCount.
// The drawing command comes after the points and before the picture is closed.
void recordPolygon(PlotPic &pic)
{
    const QVector<QPointF> &points = linePoints();
    pic.initPlotPic(Frame);
    pic.PicInitPoly(points.first().x(), points.first().y());
    for (int i = 1; i < points.size(); ++i)
        pic.PicAddPolyPt(points.at(i).x(), points.at(i).y());
    pic.PicPolyCmd(PlotPic::FramePoly);
    pic.closePlotPic();
}

// One object serves the whole run. BM_DrawMarkers changes its dimensions and markers, and those
// changes remain for any code that uses it later.
PlotSettings &settings()
{
    static PlotSettings s;
    return s;
}

const QVector<QColor> &palette()
{
    static const QVector<QColor> p = [] {
        QVector<QColor> v;
        SetDefaultColorValues(v);
        return v;
    }();
    return p;
}

// The pixels are not set when the image is made, so each user fills it with white before drawing.
QImage &canvas()
{
    static QImage image(int(Target.width()), int(Target.height()), QImage::Format_ARGB32);
    return image;
}

// The pages the process touched for the first time while the loop ran, per
// iteration: shown beside the times, they tell what fresh memory costs.
class PageFaults
{
public:
    // Counting starts at construction, so the object is declared after the setup and right before
    // the loop. Its destructor reports the difference when the benchmark function ends.
    explicit PageFaults(benchmark::State &state) : state(state), start(minorFaults()) {}
    ~PageFaults()
    {
        // kAvgIterations divides by the number of iterations: 8000 faults in 4 passes are shown as
        // 2000.
        state.counters["faults"] = benchmark::Counter(double(minorFaults() - start), benchmark::Counter::kAvgIterations);
    }
    // A copy would report to the same counter a second time when destroyed, so copying is ruled
    // out.
    PageFaults(const PageFaults &) = delete;
    PageFaults &operator=(const PageFaults &) = delete;

private:
    static long minorFaults()
    {
        // Minor faults are those served without disk access. The count is for the whole process
        // and never resets, which is why a start value is subtracted.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_minflt;
    }
    benchmark::State &state;
    long start;
};

// A first recording: a new picture takes new memory and touches every page
// of it for the first time.
void BM_RecordSegments(benchmark::State &state)
{
    const PageFaults faults(state);
    for (auto _ : state) {
        // The picture is created inside the loop, so each pass begins without memory. Giving that
        // memory back at the end of the pass is timed too.
        PlotPic pic;
        recordSegments(pic);
        benchmark::DoNotOptimize(pic.bytes().constData());
    }
}
BENCHMARK(BM_RecordSegments)->Unit(benchmark::kMillisecond);

void BM_RecordPolygon(benchmark::State &state)
{
    const PageFaults faults(state);
    for (auto _ : state) {
        PlotPic pic;
        recordPolygon(pic);
        benchmark::DoNotOptimize(pic.bytes().constData());
    }
}
BENCHMARK(BM_RecordPolygon)->Unit(benchmark::kMillisecond);

// A rebuild: the plot records its picture again into the one it keeps.
void BM_RerecordSegments(benchmark::State &state)
{
    // The first recording is made before the fault counter starts, so the loop measures recording
    // into a picture that has already reached its full size.
    PlotPic pic;
    recordSegments(pic);
    const PageFaults faults(state);
    for (auto _ : state) {
        recordSegments(pic);
        benchmark::DoNotOptimize(pic.bytes().constData());
    }
}
BENCHMARK(BM_RerecordSegments)->Unit(benchmark::kMillisecond);

void BM_RerecordPolygon(benchmark::State &state)
{
    PlotPic pic;
    recordPolygon(pic);
    const PageFaults faults(state);
    for (auto _ : state) {
        recordPolygon(pic);
        benchmark::DoNotOptimize(pic.bytes().constData());
    }
}
BENCHMARK(BM_RerecordPolygon)->Unit(benchmark::kMillisecond);

// The references: the same bytes copied into an array sized once. The
// allocator hands such an array memory it has used before, so it stands
// beside a rebuild; the copy into pages mapped afresh stands beside a first
// recording.
char *copyCommands(char *at)
{
    for (const QPointF &p : linePoints()) {
        // A command is one byte for the kind and two doubles, 17 bytes in all. The doubles
        // therefore fall on odd addresses, such as offset 1 and then 18, and have to be copied
        // with memcpy.
        const double xy[2] = {p.x(), p.y()};
        *at = char(PlotPic::L_off);
        std::memcpy(at + 1, xy, 16);
        at += 17;
    }
    return at;
}

// The size of a segment recording: the header, one move and a million lines, 17,000,017 bytes
// after the header. The sum is made in 64 bits and fits the int that QByteArray takes.
const qint64 CommandBytes = PlotPic::HeaderBytes + 17 * qint64(PointCount + 1);

void BM_CopyCommandBytes(benchmark::State &state)
{
    const PageFaults faults(state);
    for (auto _ : state) {
        // Left uninitialized so that the copy is the first write, with no pass of zeroing before
        // it.
        QByteArray bytes(int(CommandBytes), Qt::Uninitialized);
        copyCommands(bytes.data() + PlotPic::HeaderBytes);
        benchmark::DoNotOptimize(bytes.constData());
        // Nobody reads the bytes afterwards, so this keeps the compiler from dropping the writes.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyCommandBytes)->Unit(benchmark::kMillisecond);

// The copy into pages mapped for it and given back after it, each time.
template <typename Copy> void copyToNewPages(benchmark::State &state, qint64 length, Copy copy)
{
    const PageFaults faults(state);
    for (auto _ : state) {
        // An anonymous private mapping gets its pages from the system at the first write to each,
        // so the copy pays the cost of fresh memory.
        void *pages = mmap(nullptr, size_t(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // mmap reports failure with MAP_FAILED and not with null. SkipWithError does not leave the
        // loop by itself, so the break is needed to keep the copy from writing there.
        if (pages == MAP_FAILED) {
            state.SkipWithError("no memory");
            break;
        }
        // The copy starts behind the space of a header, as in the array version, so both write the
        // same layout.
        copy(static_cast<char *>(pages) + PlotPic::HeaderBytes);
        benchmark::DoNotOptimize(pages);
        benchmark::ClobberMemory();
        // Unmapping within the loop makes the next pass start on untouched pages again, and its
        // cost is part of the time.
        munmap(pages, size_t(length));
    }
}

void BM_CopyCommandBytesToNewPages(benchmark::State &state)
{
    copyToNewPages(state, CommandBytes, copyCommands);
}
BENCHMARK(BM_CopyCommandBytesToNewPages)->Unit(benchmark::kMillisecond);

// The polygon's own bytes: one count and 16 bytes a point.
void copyPolygon(char *at)
{
    // The count is a 32-bit value at offset 1, right after the command byte, so the points start
    // at offset 5.
    const qint32 n = PointCount;
    *at = char(PlotPic::FramePoly);
    std::memcpy(at + 1, &n, 4);
    // The points go over in one block, which relies on QPointF being two doubles, 16 bytes, with
    // nothing between them.
    std::memcpy(at + 5, linePoints().constData(), 16 * size_t(PointCount));
}

const qint64 PolygonBytes = PlotPic::HeaderBytes + 5 + 16 * qint64(PointCount);

void BM_CopyPolygonBytes(benchmark::State &state)
{
    const PageFaults faults(state);
    for (auto _ : state) {
        QByteArray bytes(int(PolygonBytes), Qt::Uninitialized);
        copyPolygon(bytes.data() + PlotPic::HeaderBytes);
        benchmark::DoNotOptimize(bytes.constData());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPolygonBytes)->Unit(benchmark::kMillisecond);

void BM_CopyPolygonBytesToNewPages(benchmark::State &state)
{
    copyToNewPages(state, PolygonBytes, copyPolygon);
}
BENCHMARK(BM_CopyPolygonBytesToNewPages)->Unit(benchmark::kMillisecond);

// Filling the image and starting and ending the painter are inside the timed loop. drawReference
// does the same, so the extra work cancels out when the two are compared.
void replay(benchmark::State &state, PlotPic &pic)
{
    for (auto _ : state) {
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        painter.setRenderHint(QPainter::Antialiasing, false);
        benchmark::DoNotOptimize(pic.drawPPic(&painter, settings(), palette(), Target, 72));
    }
}

void BM_ReplaySegments(benchmark::State &state)
{
    PlotPic pic;
    recordSegments(pic);
    replay(state, pic);
}
BENCHMARK(BM_ReplaySegments)->Unit(benchmark::kMillisecond);

void BM_ReplayPolygon(benchmark::State &state)
{
    PlotPic pic;
    recordPolygon(pic);
    replay(state, pic);
}
BENCHMARK(BM_ReplayPolygon)->Unit(benchmark::kMillisecond);

void BM_ReplayDashedSegments(benchmark::State &state)
{
    const QVector<QPointF> &points = linePoints();
    PlotPic pic;
    pic.initPlotPic(Frame);
    // The pattern is recorded ahead of the move and the lines, so it is in force when the replay
    // reaches them.
    pic.PicLinePat(2);
    pic.PicM_off(points.first().x(), points.first().y());
    for (const QPointF &p : points)
        pic.PicL_off(p.x(), p.y());
    pic.closePlotPic();
    replay(state, pic);
}
BENCHMARK(BM_ReplayDashedSegments)->Unit(benchmark::kMillisecond);

// Takes points that are already mapped and rounded, so the time is that of Qt's drawing alone,
// without the mapping that a replay has to do.
void drawReference(benchmark::State &state, const QPen &pen)
{
    const QVector<QPointF> &points = mappedPoints();
    for (auto _ : state) {
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(pen);
        painter.drawPolyline(points.constData(), points.size());
    }
}

// The references: Qt's own polyline of the mapped points, solid and dashed.
void BM_QtPolyline(benchmark::State &state)
{
    drawReference(state, QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}
BENCHMARK(BM_QtPolyline)->Unit(benchmark::kMillisecond);

void BM_QtDashedPolyline(benchmark::State &state)
{
    QPen pen(Qt::black, 1, Qt::CustomDashLine, Qt::RoundCap, Qt::BevelJoin);
    // Qt measures dashes in pen widths, and with a width of 1 these are pixels: 9 drawn and 7 left
    // out, a period of 16.
    pen.setDashPattern({9, 7, 9, 7});
    drawReference(state, pen);
}
BENCHMARK(BM_QtDashedPolyline)->Unit(benchmark::kMillisecond);

QVector<MarkerPt> markerPoints()
{
    QVector<MarkerPt> markers;
    markers.reserve(PointCount);
    // The port comes from the shared settings, so BM_DrawMarkers has to set the dimensions before
    // it calls this function.
    const QRectF port = settings().dimensions.getHiResPort();
    // 997 and 991 share no factor, so a position repeats only after 988,027 points and nearly all
    // markers have a place of their own. The last value alternates between 0 and 1, matching the
    // two variables that get a marker below.
    for (int i = 0; i < PointCount; ++i)
        markers.append(MarkerPt(port.x() + port.width() * (i % 997) / 997.0,
                                port.y() + port.height() * (i % 991) / 991.0, short(i % 2)));
    return markers;
}

void BM_DrawMarkers(benchmark::State &state)
{
    PlotSettings &s = settings();
    s.dimensions.portRect = Target;
    s.dimensions.windowFrame = Target;
    s.variables[0].main.marker = 6;
    s.variables[1].main.marker = 1;
    s.variables[0].main.markerSize = s.variables[1].main.markerSize = 12;
    const QVector<MarkerPt> markers = markerPoints();
    for (auto _ : state) {
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        painter.setRenderHint(QPainter::Antialiasing, false);
        drawPlotSymbols(&painter, s, palette(), markers, Target, 72);
    }
}
BENCHMARK(BM_DrawMarkers)->Unit(benchmark::kMillisecond);

// The reference: the same circles and squares with pen and brush set once.
void BM_QtEllipsesAndRects(benchmark::State &state)
{
    QVector<QPointF> centres;
    centres.reserve(PointCount);
    // The positions follow the markers' formula, scaled to the target and rounded: i = 500 gives
    // (1003, 757).
    for (int i = 0; i < PointCount; ++i)
        centres.append(QPointF(std::floor(Target.width() * (i % 997) / 997.0 + 0.5),
                               std::floor(Target.height() * (i % 991) / 991.0 + 0.5)));
    for (auto _ : state) {
        canvas().fill(Qt::white);
        QPainter painter(&canvas());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::red);
        for (int i = 0; i < PointCount; ++i) {
            // The 6 x 6 box is centred on the point. Even points become circles and odd ones
            // squares, so the shape changes from point to point as it does with the markers.
            const QRectF r(centres.at(i).x() - 3, centres.at(i).y() - 3, 6, 6);
            if (i % 2 == 0)
                painter.drawEllipse(r);
            else
                painter.drawRect(r);
        }
    }
}
BENCHMARK(BM_QtEllipsesAndRects)->Unit(benchmark::kMillisecond);

void BM_StreamPictureRecord(benchmark::State &state)
{
    PlotPic pic;
    recordSegments(pic);
    for (auto _ : state) {
        QByteArray bytes;
        {
            // The inner block ends the writing stream before the same bytes are opened for
            // reading.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            pic.writeToStream(out);
        }
        QDataStream in(bytes);
        // The record is read into a new picture each time, so the pass covers writing, reading and
        // the memory for both.
        PlotPic back;
        back.readFromStream(in);
        benchmark::DoNotOptimize(back.bytes().constData());
    }
}
BENCHMARK(BM_StreamPictureRecord)->Unit(benchmark::kMillisecond);

// The reference: the same values through a plain QDataStream.
void BM_StreamRawValues(benchmark::State &state)
{
    const QVector<QPointF> &points = linePoints();
    for (auto _ : state) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            for (const QPointF &p : points)
                out << qint8(PlotPic::L_off) << p.x() << p.y();
        }
        QDataStream in(bytes);
        // The vector has its full length before reading, so the loop assigns to existing points
        // and never grows it.
        QVector<QPointF> back(points.size());
        for (QPointF &p : back) {
            // The types must match what was written, a qint8 and two doubles, or the following
            // values would be read from the wrong place. The command byte is read to step over it
            // and is not used.
            qint8 op;
            double x;
            double y;
            in >> op >> x >> y;
            p = QPointF(x, y);
        }
        benchmark::DoNotOptimize(back.constData());
    }
}
BENCHMARK(BM_StreamRawValues)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN();
