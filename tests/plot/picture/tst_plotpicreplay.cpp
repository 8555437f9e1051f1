/*
 * Checks how a recorded PlotPic is replayed onto a QPainter, by comparing pixels, line counts and
 * painter state with values worked out by hand or drawn directly. Most tests take a lambda that
 * records commands into a PlotPic; the picture is closed, drawn by drawPPic into a small white
 * image without antialiasing, and then sampled. Others feed raw bytes or stored files to the
 * replay, or call the dash and clip helpers behind it. The palette and settings are filled once by
 * initTestCase and read by the tests that replay a picture. Expected images come from plain
 * QPainter calls whose pens must match what the replay chooses, so a change to the replay's
 * default pen shows up in several tests together.
 */
#include "support/MPTestMain.h"
#include "support/SilentPaintDevice.h"

#include "core/DefaultColors.h"
#include "core/MPException.h"
#include "core/PictureWriters.h"
#include "plot/picture/LinePatInfo.h"
#include "plot/picture/PlotPic.h"
#include "plot/settings/PlotSettings.h"

#include <QDataStream>
#include <QDir>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QSvgRenderer>
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

using Recorder = std::function<void(PlotPic &)>;
// A type has to be known to Qt's meta-type system before it can be a test data column and be read
// back with QFETCH; this lets a row carry the commands to record as a lambda.
Q_DECLARE_METATYPE(Recorder)

// A pixel that must hold a colour (palette index) after the replay.
struct PixelCheck {
    // Image coordinates, not frame units. The two agree in the pixel tests because the frame, the
    // target and the image there are all 60 by 60.
    int x;
    int y;
    // Looked up with palette.at(), so it must be a valid index of the palette; the rows use 0 to
    // 71.
    int color;
};
Q_DECLARE_METATYPE(QVector<PixelCheck>)

class tst_PlotPicReplay : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase before the other slots, and calls a slot named like a test plus
    // "_data" first to supply that test's rows. A data slot whose name does not match its test
    // would leave the test without rows.
    void initTestCase();
    void pixels_data();
    void pixels();
    void results_data();
    void results();
    void penSetWidths_data();
    void penSetWidths();
    void specialPatterns_data();
    void specialPatterns();
    void clipStateAfterReplay_data();
    void clipStateAfterReplay();
    void dashesContinueAcrossSegments();
    void dashOfNoLengthKeepsPhase();
    void dashPhaseSkipsWhatLiesOffTheDevice();
    void dashesIntoAPictureAreAllKept_data();
    void dashesIntoAPictureAreAllKept();
    void svgLinesCoverTheScreensPixels_data();
    void svgLinesCoverTheScreensPixels();
    void farCoordinatesReplayAtOnce();
    void storedPicturesDrawBoundedWork_data();
    void storedPicturesDrawBoundedWork();
    void solidRunsDrawTheSamePixels();
    void linesDrawAsEachAlone_data();
    void linesDrawAsEachAlone();
    void mappedPointsRoundHalfUp_data();
    void mappedPointsRoundHalfUp();
    void looks();
    void segmentsBeyondOneSideClipToNothing();
    void repeatedPointsClipAsLines_data();
    void repeatedPointsClipAsLines();

private:
    // Filled in initTestCase and passed to drawPPic, which turns the colour numbers of a picture
    // into colours; the pixel checks look up their expected colours in the same table.
    QVector<QColor> palette;
    // Supplies what a picture does not store itself, such as the fill of a variable for Picf_rect
    // and the interior colour for PicBColor.
    PlotSettings settings;
};

namespace
{

// Palette indices, not colours: they are used both in recorded commands and in expected pixels.
// The helpers that look for black compare with Qt::black instead, so they rely on palette entry 7
// being exactly that colour.
const int White = 0, Blue = 1, Red = 2, Black = 7;
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Records on the frame (0, 0, 60, 60) and replays at 72 onto a 60 x 60 image.
QImage replayed(const Recorder &record, const PlotSettings &settings, const QVector<QColor> &palette,
                bool *result = nullptr, double resolution = 72, int size = 60, QRectF frame = QRectF(0, 0, 60, 60),
                QRectF target = QRectF(0, 0, 60, 60))
{
    // The order is fixed: the frame opens the recording, the commands follow, and the picture is
    // closed before it is drawn. The frame gives the units of the recorded commands and the target
    // says where that frame lands on the image.
    PlotPic pic;
    pic.initPlotPic(frame);
    record(pic);
    pic.closePlotPic();
    QImage image(size, size, QImage::Format_ARGB32);
    // White stands for "not drawn" in the checks, so the image must be filled before the painter
    // starts; a fresh QImage has undefined contents.
    image.fill(Qt::white);
    QPainter painter(&image);
    // With antialiasing the edges would be blends of two colours, and the tests compare for exact
    // equality.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // True means that the replay stopped before the end of the picture, as for an unknown opcode
    // or operands that are cut off. It does not mean that nothing was drawn.
    const bool stopped = pic.drawPPic(&painter, settings, palette, target, resolution);
    // The painter has to let go of the image before the image is returned.
    painter.end();
    if (result)
        *result = stopped;
    return image;
}

// Counts the black pixels of the whole column, adjacent or not. The result is the thickness of a
// line only if the column crosses a single horizontal line, away from its ends.
int blackRunInColumn(const QImage &image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixelColor(x, y) == Qt::black;
    return n;
}

// The x of every black pixel of a row.
QVector<int> blackInRow(const QImage &image, int y)
{
    QVector<int> xs;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == Qt::black)
            xs.append(x);
    return xs;
}

// The black runs of a row as "first-last" pairs, for messages that show them.
QString runs(const QImage &image, int y)
{
    QStringList out;
    int start = -1;
    // Goes one step past the last column, where black is false, so that a run touching the right
    // edge is closed too. In a row of 60 pixels that is black from 50 on, x = 60 yields "50-59".
    for (int x = 0; x <= image.width(); ++x) {
        const bool black = x < image.width() && image.pixelColor(x, y) == Qt::black;
        if (black && start < 0)
            start = x;
        if (!black && start >= 0) {
            out << QStringLiteral("%1-%2").arg(start).arg(x - 1);
            start = -1;
        }
    }
    return out.join(QLatin1Char(' '));
}

// A device that draws nothing and keeps the lines it is given, so a test can
// see how much a replay draws and where.
class LineCountingEngine : public SilentPaintEngine
{
public:
    // Takes the coordinates as the engine receives them and keeps the largest absolute value, so
    // one line reaching far off the device is enough to raise farthest for good.
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            ++lineCount;
            for (const QPointF &p : {lines[i].p1(), lines[i].p2()})
                farthest = std::max({farthest, std::fabs(p.x()), std::fabs(p.y())});
        }
    }
    // Integer lines go through the floating-point overload so that counting happens in one place.
    // The temporary vector lives until the end of the call, which keeps its pointer valid there.
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            drawLines(QVector<QLineF>{QLineF(lines[i])}.constData(), 1);
    }
    qint64 lineCount = 0;
    double farthest = 0;
};

using LineCountingDevice = SilentPaintDevice<LineCountingEngine>;

// Each line in a call of its own, in the background mode the replay draws in.
QImage linesEachAlone(const QVector<QLineF> &lines, const QPen &pen, bool antialiased, const QTransform &transform)
{
    // The reference that replays are compared with. The size is fixed at 60 by 60, so the replayed
    // image must have that size and format, or the comparison fails whatever the pixels are.
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    // The transform applies to the pen's width as well as to the points, since a pen of width 1 is
    // not cosmetic; a replay under the same transform has to thin or thicken its lines alike.
    painter.setTransform(transform);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setPen(pen);
    // A call with several lines may be rasterised differently from single calls, for example where
    // lines join or overlap. One call for each line gives a reference free of that.
    for (const QLineF &l : lines)
        painter.drawLines(&l, 1);
    painter.end();
    return image;
}

// Scans row by row and reports the topmost, then leftmost, differing pixel; equal images give an
// empty string. Both images must have the same size, because the loop bounds come from the first
// one.
QString firstDifference(const QImage &a, const QImage &b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x).arg(y).arg(QColor(a.pixel(x, y)).name(), QColor(b.pixel(x, y)).name());
    return QString();
}

} // namespace

void tst_PlotPicReplay::initTestCase()
{
    // Must come before the replays and the palette.at() lookups, which need the table filled.
    SetDefaultColorValues(palette);
    for (VariableSettings &v : settings.variables) {
        // Set for each variable, so that Picf_rect with variable 0 gives plain red and a check
        // need not know about a pattern.
        v.main.fillPattern = 9; // solid in the fill colour
        v.main.fillColor = Red;
    }
    // Differs from both the white image and the black pen, so a pixel coloured by PicBColor can be
    // told from one left alone.
    settings.generalOptions.interiorColor = Blue;
}

void tst_PlotPicReplay::pixels_data()
{
    QTest::addColumn<Recorder>("record");
    QTest::addColumn<QVector<PixelCheck>>("checks");

    // The end point belongs to the line: pixel 40 is black and 41 is not. An exporter or pen with
    // flat ends would lose that last pixel.
    QTest::newRow("solid line to the rounded end")
        << Recorder([](PlotPic &p) { p.PicMoveTo(5, 10); p.PicLineTo(40, 10); })
        << QVector<PixelCheck>{{5, 10, Black}, {40, 10, Black}, {41, 10, White}, {20, 11, White}};
    QTest::newRow("colour above 71 draws as 71, negative as black")
        << Recorder([](PlotPic &p) {
               p.PicForeColor(500);
               p.PicMoveTo(0, 1); p.PicLineTo(59, 1);
               p.PicForeColor(-4);
               p.PicMoveTo(0, 3); p.PicLineTo(59, 3);
           })
        << QVector<PixelCheck>{{10, 1, 71}, {10, 3, Black}};
    // PicGetPen stores the red pen, the blue is then set on top, and PicSetPen brings back the
    // stored one, so the line comes out red.
    QTest::newRow("GetPen and SetPen bracket a change")
        << Recorder([](PlotPic &p) {
               p.PicForeColor(Red);
               p.PicGetPen();
               p.PicForeColor(Blue);
               p.PicSetPen();
               p.PicMoveTo(0, 20); p.PicLineTo(59, 20);
           })
        << QVector<PixelCheck>{{30, 20, Red}};
    QTest::newRow("SetPen without GetPen is a black pen")
        << Recorder([](PlotPic &p) {
               p.PicForeColor(Red);
               p.PicSetPen();
               p.PicMoveTo(0, 20); p.PicLineTo(59, 20);
           })
        << QVector<PixelCheck>{{30, 20, Black}, {30, 21, White}};
    // A painted rectangle is half open: from 10 with a width of 10 it covers pixels 10 to 19, and
    // 20 stays white. The clamped fills below behave differently at their far edge.
    QTest::newRow("paint rect in the pen pattern")
        << Recorder([](PlotPic &p) { p.PicForeColor(Red); p.PicPaintRect(QRectF(10, 10, 10, 10)); })
        << QVector<PixelCheck>{{10, 10, Red}, {19, 19, Red}, {20, 20, White}, {9, 9, White}};
    QTest::newRow("erase rect in the background colour")
        << Recorder([](PlotPic &p) {
               p.PicPaintRect(QRectF(0, 0, 60, 60));
               p.PicBackColor(Blue);
               p.PicEraseRect(QRectF(10, 10, 10, 10));
           })
        << QVector<PixelCheck>{{15, 15, Blue}, {25, 25, Black}};
    // The part shared with the line clip (10 to 30) is filled including its far edge, so pixel 30
    // is red and 31 white. PicPaintRect would stop at 29. The red comes from the fill of variable
    // 0 in the settings.
    QTest::newRow("f_rect clamped to the line clip")
        << Recorder([](PlotPic &p) { p.PicLineClip(QRectF(10, 10, 20, 20)); p.Picf_rect(QRectF(0, 0, 60, 60), 0); })
        << QVector<PixelCheck>{{10, 10, Red}, {30, 30, Red}, {31, 31, White}, {9, 20, White}};
    QTest::newRow("f_rect outside the line clip fills nothing")
        << Recorder([](PlotPic &p) { p.PicLineClip(QRectF(10, 10, 20, 20)); p.Picf_rect(QRectF(40, 40, 10, 10), 0); })
        << QVector<PixelCheck>{{45, 45, White}, {30, 30, White}};
    // The variable number is stored in the picture and may be out of range; such a fill is left
    // out, and no other variable is used in its place.
    QTest::newRow("f_rect of variable 99 or -1 fills nothing")
        << Recorder([](PlotPic &p) {
               p.PicLineClip(QRectF(0, 0, 60, 60));
               p.Picf_rect(QRectF(0, 0, 60, 60), 99);
               p.Picf_rect(QRectF(0, 0, 60, 60), -1);
           })
        << QVector<PixelCheck>{{30, 30, White}};
    // Three clamped fills on a clip from 10 to 30. The first keeps rows 10 to 20 in red, the
    // second starts at row 40 and is dropped, and the third, with colour -1, takes the background
    // blue from row 25 on. Row 24 stays white between them.
    QTest::newRow("e_rect clamped, in a colour and erased")
        << Recorder([](PlotPic &p) {
               p.PicLineClip(QRectF(10, 10, 20, 20));
               p.Pice_rect(QRectF(0, 0, 60, 20), Red);
               p.PicBackColor(Blue);
               p.Pice_rect(QRectF(0, 40, 60, 20), Red);
               p.Pice_rect(QRectF(0, 25, 60, 30), -1);
           })
        << QVector<PixelCheck>{{10, 10, Red}, {30, 19, Red}, {31, 15, White}, {5, 5, White}, {20, 28, Blue},
                               {20, 24, White}, {20, 35, White}};
    // Clipping cuts what is drawn, not where the pen goes. After the clipped line the position is
    // its full end (59, 20), so the plain line that follows runs down column 59 and blackens (59,
    // 40).
    QTest::newRow("line clip: through the rectangle from outside to outside")
        << Recorder([](PlotPic &p) {
               p.PicLineClip(QRectF(10, 10, 20, 20));
               p.PicM_off(0, 20);
               p.PicClipL_off(59, 20);
               p.PicL_off(59, 50);
           })
        << QVector<PixelCheck>{{10, 20, Black}, {30, 20, Black}, {9, 20, White}, {31, 20, White}, {59, 40, Black}};
    QTest::newRow("line clip: inside to outside and outside to inside")
        << Recorder([](PlotPic &p) {
               p.PicLineClip(QRectF(10, 10, 20, 20));
               p.PicM_off(20, 15);
               p.PicClipL_off(50, 15);
               p.PicM_off(20, 0);
               p.PicClipL_off(20, 25);
           })
        << QVector<PixelCheck>{{20, 15, Black}, {30, 15, Black}, {32, 15, White}, {20, 9, White}, {20, 10, Black},
                               {20, 25, Black}};
    // The edge belongs to the clip: a line exactly on x = 10 is drawn from y = 10 to y = 30. A
    // strict comparison with the edge would drop it.
    QTest::newRow("line clip: along the left edge draws its part")
        << Recorder([](PlotPic &p) { p.PicLineClip(QRectF(10, 10, 20, 20)); p.PicM_off(10, 0); p.PicClipL_off(10, 59); })
        << QVector<PixelCheck>{{10, 10, Black}, {10, 30, Black}, {10, 5, White}, {10, 35, White}, {9, 20, White}};
    // The first line is left of the clip and draws nothing, but must still move the position to
    // (5, 59). The second then passes y = 25 at x = 5 + 15 * 34 / 39, about 18, which is the pixel
    // checked. From the old position (0, 0) it would miss that pixel.
    QTest::newRow("line clip: a line beyond one side, then one from its end into the rectangle")
        << Recorder([](PlotPic &p) {
               p.PicLineClip(QRectF(10, 10, 20, 20));
               p.PicM_off(0, 0);
               p.PicClipL_off(5, 59);
               p.PicClipL_off(20, 20);
           })
        << QVector<PixelCheck>{{20, 20, Black}, {18, 25, Black}, {5, 50, White}, {3, 20, White}, {14, 35, White}};
    QTest::newRow("line clip: parallel outside draws nothing")
        << Recorder([](PlotPic &p) { p.PicLineClip(QRectF(10, 10, 20, 20)); p.PicM_off(0, 5); p.PicClipL_off(59, 5); })
        << QVector<PixelCheck>{{0, 5, White}, {20, 5, White}, {59, 5, White}};
    // The line clip rectangle serves here as the bounding box of a circle with centre (30, 30) and
    // radius 20. The chord at y = 30 runs from x = 10 to 50; the checks stay a pixel or two away
    // from those ends.
    QTest::newRow("circle clip: a chord through the circle")
        << Recorder([](PlotPic &p) { p.PicLineClip(QRectF(10, 10, 40, 40)); p.PicM_off(0, 30); p.PicCClipL_off(59, 30); })
        << QVector<PixelCheck>{{11, 30, Black}, {49, 30, Black}, {30, 30, Black}, {8, 30, White}, {52, 30, White}};
    QTest::newRow("circle clip: both ends inside")
        << Recorder([](PlotPic &p) { p.PicLineClip(QRectF(10, 10, 40, 40)); p.PicM_off(25, 30); p.PicCClipL_off(35, 30); })
        << QVector<PixelCheck>{{25, 30, Black}, {35, 30, Black}, {36, 30, White}};
    // The line touches the circle in the single point (30, 10). A part without length counts as
    // nothing, so not even a dot may appear there.
    QTest::newRow("circle clip: tangent draws nothing")
        << Recorder([](PlotPic &p) { p.PicLineClip(QRectF(10, 10, 40, 40)); p.PicM_off(0, 10); p.PicCClipL_off(59, 10); })
        << QVector<PixelCheck>{{30, 10, White}, {30, 9, White}};
    // The box is 40 wide and 20 high, so the clip is an ellipse and each axis needs its own
    // radius: at x = 30 the line is kept from y = 20 to 40. With the radius 20 of the width it
    // would reach from 10 to 50 and blacken (30, 17).
    QTest::newRow("ellipse clip: flat ellipse")
        << Recorder([](PlotPic &p) {
               p.PicLineClip(QRectF(10, 20, 40, 20));
               p.PicM_off(30, 0);
               p.PicCClipL_off(30, 59);
           })
        << QVector<PixelCheck>{{30, 21, Black}, {30, 39, Black}, {30, 17, White}, {30, 43, White}};
    QTest::newRow("filled polygon, then framed")
        << Recorder([](PlotPic &p) {
               p.PicForeColor(Red);
               p.PicInitPoly(10, 10);
               p.PicAddPolyPt(50, 10);
               p.PicAddPolyPt(50, 50);
               p.PicAddPolyPt(10, 50);
               p.PicPolyCmd(PlotPic::PaintPoly);
               p.PicForeColor(Black);
               // The points remain after PaintPoly, so the same polygon can be framed next. The
               // frame joins the points in order and does not close the shape: the left side, from
               // (10, 50) back to (10, 10), stays red at (10, 30).
               p.PicPolyCmd(PlotPic::FramePoly);
           })
        << QVector<PixelCheck>{{30, 30, Red}, {10, 30, Red}, {9, 30, White}, {30, 10, Black}, {50, 30, Black}, {30, 50, Black}};
    QTest::newRow("fill oval with a recorded pattern")
        << Recorder([](PlotPic &p) { p.PicForeColor(Red); p.PicFillOval(QRectF(10, 10, 40, 40), 9); })
        << QVector<PixelCheck>{{30, 30, Red}, {12, 12, White}};
    // Angles start at the top and grow clockwise, unlike QPainter, which starts at three o'clock
    // and goes the other way. From 0 over 90 degrees is the upper right quarter: (40, 20) is
    // inside, (20, 20) and (40, 40) are not.
    QTest::newRow("pie from twelve o'clock clockwise")
        << Recorder([](PlotPic &p) { p.PicForeColor(Red); p.PicPaintArc(QRectF(10, 10, 40, 40), 0, 90); })
        << QVector<PixelCheck>{{40, 20, Red}, {20, 20, White}, {40, 40, White}};
    // The second rectangle lies outside the clip and shows that PicRestoreClip really lifts it:
    // (2, 2) turns red.
    QTest::newRow("a clip region bounds fills")
        << Recorder([](PlotPic &p) {
               p.PicSaveClip();
               p.PicClipRect(QRectF(20, 20, 10, 10));
               p.PicPaintRect(QRectF(0, 0, 60, 60));
               p.PicRestoreClip();
               p.PicForeColor(Red);
               p.PicPaintRect(QRectF(0, 0, 5, 5));
           })
        << QVector<PixelCheck>{{25, 25, Black}, {15, 25, White}, {2, 2, Red}};
    // Pattern -1 consists of background alone, so the fill shows the colour that PicBColor took
    // from the settings, here blue.
    QTest::newRow("BColor takes the interior colour for pattern gaps")
        << Recorder([](PlotPic &p) { p.PicBColor(); p.PicFillRect(QRectF(0, 0, 20, 20), -1); })
        << QVector<PixelCheck>{{5, 5, Blue}};
    // Each dropped command leaves the state as it was. The line starts at (5, 40) because the move
    // to NaN did not count, and without its infinite corner the polygon has two points left and
    // encloses no area.
    QTest::newRow("operands that are not finite are dropped")
        << Recorder([](PlotPic &p) {
               p.PicMoveTo(5, 40);
               p.PicMoveTo(NaN, 0);
               p.PicLineTo(50, 40);
               p.PicPaintRect(QRectF(0, 0, NaN, 10));
               p.PicInitPoly(0, 0);
               p.PicAddPolyPt(std::numeric_limits<double>::infinity(), 0);
               p.PicAddPolyPt(0, 30);
               p.PicPolyCmd(PlotPic::PaintPoly);
           })
        << QVector<PixelCheck>{{5, 40, Black}, {30, 40, Black}, {2, 2, White}, {1, 20, White}};
}

void tst_PlotPicReplay::pixels()
{
    QFETCH(Recorder, record);
    QFETCH(QVector<PixelCheck>, checks);
    const QImage image = replayed(record, settings, palette);
    for (const PixelCheck &c : checks)
        QVERIFY2(image.pixelColor(c.x, c.y) == palette.at(c.color),
                 qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(c.x).arg(c.y).arg(image.pixelColor(c.x, c.y).name())));
}

// The pictures are given as bytes, since the recording methods would not write broken commands. A
// stopped replay keeps what it drew before the fault: the rows with the line first expect it to be
// drawn, and the one with a bad byte in front of it does not.
void tst_PlotPicReplay::results_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("lineDrawn");
    // The frame (0, 0, 60, 60) and a line from (0, 30) to (59, 30).
    const QByteArray frame =
        QByteArray::fromHex("02 0000000000000000 0000000000000000 0000000000004E40 0000000000004E40");
    const QByteArray line = QByteArray::fromHex("03 0000000000000000 0000000000003E40 04 0000000000804D40 0000000000003E40");
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("only the frame") << frame << false << false;
    QTest::newRow("a line") << frame + line << false << true;
    QTest::newRow("opcode 50 after the line") << frame + line + char(50) << true << true;
    QTest::newRow("a byte above 49 before it") << frame + char(0xFF) + line << true << false;
    QTest::newRow("operands past the end") << frame + line + QByteArray::fromHex("0B00000000") << true << true;
    // The count comes from the data and must be checked against the bytes that remain before it is
    // used for reading or allocating; the negative count in the next row needs the same care.
    QTest::newRow("polygon count past the end") << frame + line + QByteArray::fromHex("0F FFFFFF7F") << true << true;
    QTest::newRow("negative polygon count") << frame + line + QByteArray::fromHex("10FFFFFFFF") << true << true;
    QTest::newRow("command cut inside its opcode's operands") << frame + QByteArray::fromHex("03 00") << true << false;
}

void tst_PlotPicReplay::results()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, stopped);
    QFETCH(bool, lineDrawn);
    PlotPic pic;
    pic.setPicBytes(bytes);
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool result = pic.drawPPic(&painter, settings, palette, QRectF(0, 0, 60, 60), 72);
    painter.end();
    QCOMPARE(result, stopped);
    // The pixel halfway along the line tells whether the line command ran at all.
    QCOMPARE(image.pixelColor(30, 30) == Qt::black, lineDrawn);
}

// At 72 dots per inch a point is a pixel, so the widths read as points. At 288 it is four pixels:
// the same 0.5 point gives 2 pixels, and the minimum of 1 no longer matters. A size of 0 therefore
// does not scale the width away. Otherwise the size is a percentage: 50 of the 4 points of code 8
// leaves 2.
void tst_PlotPicReplay::penSetWidths_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<int>("width");
    QTest::newRow("0.5 raised to 1") << 0 << 1 << 72.0 << 1;
    QTest::newRow("the same at 288") << 0 << 1 << 288.0 << 2;
    QTest::newRow("code 9 is 5 points") << 100 << 9 << 72.0 << 5;
    QTest::newRow("code 4 at 100 %") << 100 << 4 << 72.0 << 2;
    QTest::newRow("code 8 at 50 %") << 50 << 8 << 72.0 << 2;
    QTest::newRow("code 12 counts 1 point") << 100 << 12 << 72.0 << 1;
    QTest::newRow("negative size counts 100 %") << -5 << 6 << 72.0 << 3;
}

void tst_PlotPicReplay::penSetWidths()
{
    QFETCH(int, size);
    QFETCH(int, code);
    QFETCH(double, resolution);
    QFETCH(int, width);
    const QImage image = replayed(
        [&](PlotPic &p) {
            p.PicPenSet(short(size), short(code));
            p.PicSetSolidLineEndCap(2);
            p.PicMoveTo(0, 30);
            p.PicLineTo(59, 30);
        },
        settings, palette, nullptr, resolution);
    // Column 30 is in the middle of the line, where its ends have no influence.
    QCOMPARE(blackRunInColumn(image, 30), width);
}

void tst_PlotPicReplay::specialPatterns_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("minRed");
    QTest::addColumn<int>("maxRed");
    // Red foreground over a blue background, counted over 32 x 32 pixels.
    QTest::newRow("-1 background") << -1 << 0 << 0;
    QTest::newRow("-2 foreground") << -2 << 1024 << 1024;
    // Patterns with an exact share are tested exactly: half of 1024 pixels is 512. Sparse and
    // dense get a range, and for the line patterns the range only says that both colours occur;
    // their direction is tested separately.
    QTest::newRow("-3 half") << -3 << 512 << 512;
    QTest::newRow("-4 sparse") << -4 << 100 << 160;
    QTest::newRow("-5 dense") << -5 << 600 << 700;
    QTest::newRow("-6 horizontal lines") << -6 << 1 << 1023;
    QTest::newRow("-7 vertical lines") << -7 << 1 << 1023;
    QTest::newRow("-9 counts as foreground") << -9 << 1024 << 1024;
}

void tst_PlotPicReplay::specialPatterns()
{
    QFETCH(int, pattern);
    QFETCH(int, minRed);
    QFETCH(int, maxRed);
    const QImage image = replayed(
        [&](PlotPic &p) {
            p.PicForeColor(Red);
            p.PicBackColor(Blue);
            p.PicPenPat(short(pattern));
            p.PicPaintRect(QRectF(0, 0, 32, 32));
        },
        settings, palette);
    int red = 0;
    bool rowsUniform = true;
    bool columnsUniform = true;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QColor c = image.pixelColor(x, y);
            // The gaps of a pattern must be painted too: a pixel left white means the background
            // colour was not applied.
            QVERIFY(c == palette.at(Red) || c == palette.at(Blue));
            red += c == palette.at(Red);
            // Compares each pixel with the first one of its row, and the next line with the first
            // one of its column. Horizontal stripes make rows uniform and columns not, vertical
            // ones the reverse; a plain area would make both uniform, so the final checks ask for
            // both conditions.
            rowsUniform = rowsUniform && c == image.pixelColor(0, y);
            columnsUniform = columnsUniform && c == image.pixelColor(x, 0);
        }
    QVERIFY2(red >= minRed && red <= maxRed, qPrintable(QString::number(red)));
    if (pattern == -6)
        QVERIFY(rowsUniform && !columnsUniform);
    if (pattern == -7)
        QVERIFY(columnsUniform && !rowsUniform);
}

void tst_PlotPicReplay::clipStateAfterReplay_data()
{
    QTest::addColumn<Recorder>("record");
    QTest::addColumn<bool>("clipped");
    QTest::addColumn<QRectF>("clip");
    // A restore without a save must leave the painter without clipping, and not switch on an empty
    // clip that would hide whatever is drawn next.
    QTest::newRow("restore with nothing saved")
        << Recorder([](PlotPic &p) { p.PicRestoreClip(); }) << false << QRectF();
    QTest::newRow("saved, clipped, restored to the whole target")
        << Recorder([](PlotPic &p) { p.PicSaveClip(); p.PicClipRect(QRectF(100, 100, 1000, 1000)); p.PicRestoreClip(); })
        << true << QRectF(10, 20, 300, 200);
    // The 6000 x 4000 frame goes into 300 x 200 at (10, 20), so 20 units make a pixel. The left
    // edge becomes 10 + 600 / 20 = 40, the width 600 / 20 = 30 and the height 1200 / 20 = 60.
    QTest::newRow("a clip rect left on") << Recorder([](PlotPic &p) { p.PicClipRect(QRectF(600, 0, 600, 1200)); })
                                         << true << QRectF(40, 20, 30, 60);
}

void tst_PlotPicReplay::clipStateAfterReplay()
{
    QFETCH(Recorder, record);
    QFETCH(bool, clipped);
    QFETCH(QRectF, clip);
    PlotPic pic;
    pic.initPlotPic(QRectF(0, 0, 6000, 4000));
    record(pic);
    pic.closePlotPic();
    QImage image(400, 300, QImage::Format_ARGB32);
    // Only the painter's clip is looked at, so the image is not filled. The painter must still be
    // active when it is asked, which is why it is not ended first.
    QPainter painter(&image);
    pic.drawPPic(&painter, settings, palette, QRectF(10, 20, 300, 200), 72);
    QCOMPARE(painter.hasClipping(), clipped);
    if (clipped)
        QCOMPARE(painter.clipBoundingRect(), clip);
}

void tst_PlotPicReplay::dashesContinueAcrossSegments()
{
    QImage image(40, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Flat ends keep each dash to its exact length; square or round ones would add half the pen's
    // width at both ends and change the runs that are compared.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    LinePatInfo info;
    info.setValue(2, 72);
    // Set after setValue, so that the test's own lengths hold whatever the style brings. They add
    // up to a period of 32, with 15 on.
    info.dashes = {15, 17};
    QPointF from(0, 5);
    mpDrawDashLine(&painter, info, from, QPointF(10, 5));
    QCOMPARE(info.phase, 10.0);
    QCOMPARE(from, QPointF(10, 5));
    // Starts at phase 10, with 5 of the 15 left to draw, so black ends at pixel 14. If the phase
    // began anew at each segment, the row would read "0-19". The call also moves the start point
    // to the segment's end, ready for the next one.
    mpDrawDashLine(&painter, info, from, QPointF(20, 5));
    painter.end();
    QCOMPARE(info.phase, 20.0);
    QCOMPARE(runs(image, 5), QStringLiteral("0-14"));
}

void tst_PlotPicReplay::dashOfNoLengthKeepsPhase()
{
    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    LinePatInfo info;
    info.setValue(2, 72);
    info.dashes = {15, 17};
    info.phase = 7;
    QPointF from(3, 3);
    // Start and end coincide, so there is no direction to divide by a length for; the phase must
    // come out as it went in, and not as NaN or 0.
    mpDrawDashLine(&painter, info, from, QPointF(3, 3));
    QCOMPARE(info.phase, 7.0);
}

void tst_PlotPicReplay::dashPhaseSkipsWhatLiesOffTheDevice()
{
    // The part left of the image is not walked, yet the dashes on the image
    // land where a walk from the far start puts them.
    QImage walked(60, 10, QImage::Format_ARGB32);
    walked.fill(Qt::white);
    QImage skipped = walked;
    auto draw = [](QImage &image, double startX) {
        QPainter painter(&image);
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
        LinePatInfo info;
        info.setValue(2, 72);
        info.dashes = {15, 17};
        QPointF from(startX, 5);
        mpDrawDashLine(&painter, info, from, QPointF(160, 5));
        return info.phase;
    };
    // 160 is five periods of 32. The phase is left at the full period and not wrapped to 0, a
    // value the comparison depends on.
    QCOMPARE(draw(walked, 0), 32.0);
    // The start is a whole number of periods to the left, so the dashes on the image must match
    // those of the near start. The skipped stretch has to be taken off as a remainder of the
    // period; leaving it out of the phase would do no harm here only because the remainder is 0.
    const double phase = draw(skipped, -100000 * 32.0);
    QCOMPARE(phase, 32.0);
    QCOMPARE(runs(walked, 5), QStringLiteral("0-14 32-46"));
    QCOMPARE(runs(skipped, 5), runs(walked, 5));
}

void tst_PlotPicReplay::dashesIntoAPictureAreAllKept_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<bool>("clipped");
    QTest::newRow("long line") << QLineF(0, 5, 150, 5) << false;
    QTest::newRow("starting far right, drawn leftwards") << QLineF(150, 5, 2, 5) << false;
    QTest::newRow("under a clip") << QLineF(0, 5, 150, 5) << true;
}

// A picture being recorded is as large as what it holds so far; the dashes
// beyond that are still its to keep.
void tst_PlotPicReplay::dashesIntoAPictureAreAllKept()
{
    QFETCH(QLineF, line);
    QFETCH(bool, clipped);
    const auto draw = [&](QPainter &painter) {
        // The same drawing code runs on an image and on a picture; the pen, the clip and the dash
        // state are set up inside it, so both start alike.
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
        if (clipped)
            painter.setClipRect(QRectF(10, 0, 120, 10));
        LinePatInfo info;
        info.setValue(2, 72);
        info.dashes = {6, 4};
        QPointF from = line.p1();
        mpDrawDashLine(&painter, info, from, line.p2());
    };
    QImage direct(160, 10, QImage::Format_ARGB32);
    direct.fill(Qt::white);
    QImage fromPicture = direct;
    {
        QPainter painter(&direct);
        draw(painter);
    }
    QPicture picture;
    {
        // The recorder has to be finished before the picture is played, hence the block around it.
        QPainter recorder(&picture);
        draw(recorder);
    }
    {
        QPainter painter(&fromPicture);
        picture.play(&painter);
    }
    // Three spaces mean at least four separate dashes. Without this check two empty rows would
    // compare equal and the test would pass with nothing drawn.
    QVERIFY2(runs(direct, 5).count(QLatin1Char(' ')) >= 3, qPrintable(runs(direct, 5)));
    QCOMPARE(runs(fromPicture, 5), runs(direct, 5));
}

void tst_PlotPicReplay::svgLinesCoverTheScreensPixels_data()
{
    QTest::addColumn<Recorder>("record");
    QTest::newRow("horizontal line") << Recorder([](PlotPic &p) {
        p.PicMoveTo(5, 20);
        p.PicLineTo(50, 20);
    });
    QTest::newRow("vertical line") << Recorder([](PlotPic &p) {
        p.PicMoveTo(30, 5);
        p.PicLineTo(30, 50);
    });
    QTest::newRow("frame") << Recorder([](PlotPic &p) { p.PicFrameRect(QRectF(10, 12, 30, 25)); });
    QTest::newRow("dashed grid line") << Recorder([](PlotPic &p) {
        p.PicLinePat(2);
        p.PicMoveTo(2, 40);
        p.PicLineTo(58, 40);
    });
}

// Thin lines of an SVG document land on the pixels the screen gives them,
// not half a pixel off, where a viewer greys the two pixels beside them.
void tst_PlotPicReplay::svgLinesCoverTheScreensPixels()
{
    QFETCH(Recorder, record);
    const QImage screen = replayed(record, settings, palette);
    PlotPic pic;
    pic.initPlotPic(QRectF(0, 0, 60, 60));
    record(pic);
    pic.closePlotPic();
    QByteArray svg;
    {
        // The buffer writes straight into the byte array; the block ends its use before the
        // renderer parses the document.
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(writeDrawingAsSVG(QRect(0, 0, 59, 59), 72, &buffer, QString(), QString(), [&](QPainter &painter) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            pic.drawPPic(&painter, settings, palette, QRectF(0, 0, 60, 60), 72);
        }));
    }
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QImage shown(60, 60, QImage::Format_ARGB32);
    shown.fill(Qt::white);
    {
        QPainter painter(&shown);
        renderer.render(&painter, QRectF(0, 0, 60, 60));
    }
    int inked = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const int want = qGray(screen.pixel(x, y)), got = qGray(shown.pixel(x, y));
            inked += want < 128;
            // A smear is a half-tone on two pixels; corners may blend a little.
            QVERIFY2(std::abs(want - got) < 100, qPrintable(QStringLiteral("(%1, %2): %3, not %4")
                                                                .arg(x).arg(y).arg(got).arg(want)));
        }
    // Asks for some dark pixels on the screen side, so that an empty drawing cannot pass by
    // matching an empty document.
    QVERIFY(inked > 20);
}

void tst_PlotPicReplay::farCoordinatesReplayAtOnce()
{
    // Starts as true, so the later check holds only if the replay really reported that it ran to
    // the end.
    bool stopped = true;
    const QImage image = replayed(
        [](PlotPic &p) {
            p.PicLinePat(2);
            p.PicM_off(0, 30);
            // Dashes of a few pixels on a line of this length could not be walked one by one; the
            // replay has to cut the line to the device first and still begin the pattern at x = 0.
            p.PicL_off(1e300, 30);
            p.PicL_off(-1e300, -1e300);
            p.PicLinePat(0);
            p.PicM_off(0, 10);
            p.PicL_off(1e300, 10);
            p.PicFrameOval(QRectF(-1e300, -1e300, 2e300, 2e300));
            // Beyond the precision of doubles the shape is lost, not the replay.
            p.PicInitPoly(-1e300, -1e300);
            p.PicAddPolyPt(1e300, -1e300);
            p.PicAddPolyPt(1e300, 1e300);
            // The fill is white and comes after the lines, and row 10 is later expected to be
            // black over its full width, so no part of this shape may land on it.
            p.PicForeColor(White);
            p.PicFillPoly(9);
            p.PicForeColor(Black);
            // Far corners within their precision: below y = x + 40.
            p.PicInitPoly(-1e7, -1e7 + 40);
            p.PicAddPolyPt(-1e7, 1e7);
            p.PicAddPolyPt(1e7 - 40, 1e7);
            p.PicFillPoly(9);
        },
        settings, palette, &stopped);
    QVERIFY(!stopped);
    // Style 2 is 9 on, 7 off at 72 dots per inch, with round caps.
    QCOMPARE(runs(image, 30).left(15), QStringLiteral("0-9 16-25 32-41"));
    QCOMPARE(blackInRow(image, 10).size(), 60);
    QCOMPARE(image.pixelColor(1, 59), Qt::black);
    QCOMPARE(image.pixelColor(5, 55), Qt::black);
    QCOMPARE(image.pixelColor(20, 50), Qt::white);
    QCOMPARE(image.pixelColor(59, 1), Qt::white);
}

void tst_PlotPicReplay::storedPicturesDrawBoundedWork_data()
{
    QTest::addColumn<QString>("path");
    for (const char *folder : {"seeds", "fail"}) {
        // A row is made for each .bin file found, so a new stored picture is tested once it is in
        // one of the two folders.
        const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/plotpic/%1").arg(QLatin1String(folder)));
        for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(folder), file.fileName())))
                << file.filePath();
    }
}

void tst_PlotPicReplay::storedPicturesDrawBoundedWork()
{
    // What a stored picture, however damaged, draws on a small device stays
    // near the device, and each command gives at most a few pieces: dashes
    // on lines far longer than the device are not walked beyond it.
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDataStream in(file.readAll());
    PlotPic pic;
    // A damaged file may make the reading throw. That is accepted, and whatever the picture holds
    // afterwards is replayed, since the test is about drawing.
    try {
        pic.readFromStream(in);
    } catch (const MPException &) {
    }
    // Sends the picture through the old format and back, so that what the conversion makes of
    // damaged data is replayed as well, with another target and resolution.
    PlotPic old;
    old.convertFromOldMPPict(pic.convertToOldMPPict());
    const struct {
        PlotPic *pic;
        QRectF target;
        double resolution;
    } replays[] = {{&pic, QRectF(2, 3, 60, 40), 144}, {&old, QRectF(0, 0, 64, 48), 72}};
    for (const auto &r : replays) {
        LineCountingDevice device(64, 48);
        QPainter painter(&device);
        r.pic->drawPPic(&painter, settings, palette, r.target, r.resolution);
        painter.end();
        qint64 commands = 0;
        // Steps from command to command by their lengths; a length of 0 or less ends the walk, be
        // it at the end of the data or at something that cannot be read.
        for (qint64 pos = 0, n; (n = PlotPic::commandLength(r.pic->bytes().constData(), r.pic->bytes().size(), pos)) > 0;
             pos += n)
            ++commands;
        // The limit grows with the number of commands and not with the length of their lines.
        // Adding 1 keeps it above zero for a picture without a readable command.
        QVERIFY2(device.engine.lineCount <= 64 * (commands + 1),
                 qPrintable(QStringLiteral("%1 lines from %2 commands").arg(device.engine.lineCount).arg(commands)));
        // The device is 64 by 48, so lines may reach past it by pen width or rounding, but ends
        // far outside must have been clipped before they get to the engine.
        QVERIFY2(device.engine.farthest < 1000, qPrintable(QString::number(device.engine.farthest)));
    }
}

void tst_PlotPicReplay::solidRunsDrawTheSamePixels()
{
    QVector<QPointF> points;
    for (int i = 0; i <= 40; ++i)
        points.append(QPointF(5 + (i * 37) % 50, 5 + (i * i) % 50));
    const QImage run = replayed(
        [&](PlotPic &p) {
            p.PicM_off(points.first().x(), points.first().y());
            // The first line leads from the first point to itself. Its dot is covered by the next
            // line, so the reference below can begin with the second point.
            for (const QPointF &q : points)
                p.PicL_off(q.x(), q.y());
        },
        settings, palette);
    QImage single(60, 60, QImage::Format_ARGB32);
    single.fill(Qt::white);
    QPainter painter(&single);
    // Must equal the pen a replay uses when the picture sets none: 1 wide, square ends, mitred
    // joins.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (int i = 1; i < points.size(); ++i)
        painter.drawLine(points.at(i - 1), points.at(i));
    painter.end();
    for (int y = 0; y < 60; ++y)
        QCOMPARE(runs(run, y), runs(single, y));
}

void tst_PlotPicReplay::linesDrawAsEachAlone_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("thickness");
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<QTransform>("transform");
    const struct {
        const char *name;
        int cap;
    } caps[] = {{"square", 0}, {"round", 1}, {"flat", 2}};
    for (const auto &c : caps) {
        // The thickness is a code: 0 gives a pen 1 wide and 4 one 2 wide. The test body picks its
        // reference pen by that rule, so a row with another thickness needs a change there too.
        QTest::newRow(qPrintable(QStringLiteral("%1 thin").arg(QLatin1String(c.name)))) << c.cap << 0 << false << QTransform();
        QTest::newRow(qPrintable(QStringLiteral("%1 2 wide").arg(QLatin1String(c.name)))) << c.cap << 4 << false << QTransform();
        QTest::newRow(qPrintable(QStringLiteral("%1 antialiased").arg(QLatin1String(c.name))))
            << c.cap << 0 << true << QTransform();
        QTest::newRow(qPrintable(QStringLiteral("%1 moved").arg(QLatin1String(c.name))))
            << c.cap << 0 << false << QTransform::fromTranslate(3, -2);
        QTest::newRow(qPrintable(QStringLiteral("%1 scaled").arg(QLatin1String(c.name))))
            << c.cap << 0 << false << QTransform::fromScale(0.5, 0.75);
    }
}

void tst_PlotPicReplay::linesDrawAsEachAlone()
{
    // However the replay gathers solid lines into calls, the pixels are those
    // of each line drawn alone, lines of no length and nearly none among them.
    QFETCH(int, cap);
    QFETCH(int, thickness);
    QFETCH(bool, antialiased);
    QFETCH(QTransform, transform);
    QVector<QPointF> curve{{20, 20}};
    for (int i = 1; i < 400; ++i) {
        const QPointF last = curve.last();
        // Mixes the cases that gathering can get wrong. Remainder 0 repeats a point, 1 moves it by
        // some 1e-12, 2 jumps as far as just outside the image, and the rest step by -1 to 1 in
        // both directions; i = 3 steps by (-1, 0), i = 4 not at all.
        switch (i % 7) {
        case 0: curve.append(last); break;
        case 1: curve.append(last + QPointF(last.x() * 1e-13, 0)); break;
        case 2: curve.append(QPointF((i * 37) % 64 - 2, (i * i) % 63 - 1)); break;
        default: curve.append(last + QPointF(i % 3 - 1, (i / 3) % 3 - 1)); break;
        }
    }
    // Each run starts with a move; the last two stand alone.
    const QVector<QVector<QPointF>> runs{curve, {{50, 50}, {50, 50}}, {{40, 8}, {40 + 4e-12, 8}}};
    // A run that consists solely of a line without length still has to leave its dot, as there is
    // no neighbouring line to cover it.
    PlotPic pic;
    pic.initPlotPic(QRectF(0, 0, 60, 60));
    pic.PicPenSet(100, short(thickness));
    pic.PicSetSolidLineEndCap(short(cap));
    QVector<QLineF> lines;
    for (const QVector<QPointF> &run : runs) {
        pic.PicM_off(run.first().x(), run.first().y());
        for (int i = 1; i < run.size(); ++i) {
            pic.PicL_off(run.at(i).x(), run.at(i).y());
            // The replay rounds points to whole pixels, so the reference must as well; x = 40 +
            // 4e-12 becomes 40 and the line loses its length. The y values are whole from the
            // start and need no rounding.
            lines.append(QLineF(QPointF(std::floor(run.at(i - 1).x() + 0.5), run.at(i - 1).y()),
                                QPointF(std::floor(run.at(i).x() + 0.5), run.at(i).y())));
        }
    }
    pic.closePlotPic();
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    // Set on the painter before the replay, which has to draw under it and not reset it.
    painter.setTransform(transform);
    QVERIFY(!pic.drawPPic(&painter, settings, palette, QRectF(0, 0, 60, 60), 72));
    painter.end();

    const Qt::PenCapStyle style = cap == 2 ? Qt::FlatCap : cap == 1 ? Qt::RoundCap : Qt::SquareCap;
    // Repeats the replay's choice of pen by hand: cap 2 is flat, 1 round and anything else square.
    const QImage alone = linesEachAlone(lines, QPen(Qt::black, thickness == 0 ? 1 : 2, Qt::SolidLine, style, Qt::MiterJoin),
                                        antialiased, transform);
    QVERIFY2(image == alone, qPrintable(firstDifference(image, alone)));
}

void tst_PlotPicReplay::mappedPointsRoundHalfUp_data()
{
    QTest::addColumn<QRectF>("frame");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QLine>("line");
    // Halves round up, below zero too; a stored point too far to map whole
    // still takes its place on the line.
    QTest::newRow("halves") << QRectF(0, 0, 120, 120) << QRectF(0, 0, 60, 60) << QPointF(11, 21) << QPointF(81, 21)
                            << QLine(6, 11, 41, 11);
    QTest::newRow("just below halves") << QRectF(0, 0, 120, 120) << QRectF(0, 0, 60, 60) << QPointF(10.98, 20.98)
                                       << QPointF(80.98, 20.98) << QLine(5, 10, 40, 10);
    QTest::newRow("below zero") << QRectF(0, 0, 60, 60) << QRectF(0, 0, 60, 60) << QPointF(-5.7, -13.2)
                                << QPointF(50.3, 40.6) << QLine(-6, -13, 50, 41);
    // Here -6.5 becomes -6 and -12.5 becomes -12, as floor(v + 0.5) gives. Rounding halves away
    // from zero would give -7 and -13 and shift the line.
    QTest::newRow("halves below zero") << QRectF(0, 0, 60, 60) << QRectF(0, 0, 60, 60) << QPointF(-6.5, -12.5)
                                       << QPointF(50.5, 40.5) << QLine(-6, -12, 51, 41);
    // The frame's origin is taken off before scaling by 4: (-6.875 + 7) * 4 = 0.5 rounds to 1, and
    // (12.875 - 5) * 4 = 31.5 rounds to 32.
    QTest::newRow("a frame from its own origin")
        << QRectF(-7, 5, 14, 10) << QRectF(0, 0, 56, 40) << QPointF(-6.875, 5.125) << QPointF(5.125, 12.875)
        << QLine(1, 1, 49, 32);
    // Expected to look like a line that ends in the last column, 59; where it is cut beyond the
    // image does not show.
    QTest::newRow("a point far beyond") << QRectF(0, 0, 60, 60) << QRectF(0, 0, 60, 60) << QPointF(10, 30)
                                        << QPointF(1e12, 30) << QLine(10, 30, 59, 30);
}

void tst_PlotPicReplay::mappedPointsRoundHalfUp()
{
    // As one segment and as a polygon's side: the same rounded ends.
    QFETCH(QRectF, frame);
    QFETCH(QRectF, target);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QLine, line);
    const QPen pen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    const QImage expected = linesEachAlone({QLineF(line)}, pen, false, QTransform());
    // The lambdas hold references to the fetched values, so they may be used only within this
    // function.
    const Recorder recorders[] = {[&](PlotPic &p) {
                                      p.PicM_off(from.x(), from.y());
                                      p.PicL_off(to.x(), to.y());
                                  },
                                  [&](PlotPic &p) {
                                      p.PicInitPoly(from.x(), from.y());
                                      p.PicAddPolyPt(to.x(), to.y());
                                      // Framing two points gives a single segment, which is why
                                      // the polygon can be compared with the same expected line.
                                      p.PicPolyCmd(PlotPic::FramePoly);
                                  }};
    for (const Recorder &record : recorders) {
        const QImage image = replayed(record, settings, palette, nullptr, 72, 60, frame, target);
        QVERIFY2(image == expected, qPrintable(firstDifference(image, expected)));
    }
}

void tst_PlotPicReplay::looks()
{
    // A picture of every kind of command, saved at 72 and 300 dots per inch
    // for a look; its dashes grow with the resolution.
    const Recorder record = [](PlotPic &p) {
        p.PicAColor(7);
        p.PicPenSet(100, 2);
        for (int style = 0; style <= 10; ++style) {
            p.PicLinePat(short(style));
            // The start for style 2 is (100, 400), the point where the dash is measured at the end
            // of the test. Moving these lines, or drawing over that spot, means changing the
            // measurement too.
            p.PicM_off(100, 100 + 150 * style);
            p.PicL_off(1500, 100 + 150 * style);
            p.PicL_off(2500, 400 + 150 * style);
        }
        p.PicLineClip(QRectF(3000, 100, 1500, 1500));
        p.PicLinePat(0);
        p.PicFrameRect(QRectF(3000, 100, 1500, 1500));
        for (int i = 0; i < 8; ++i) {
            p.PicM_off(2800, 50 + 200 * i);
            p.PicClipL_off(4700, 300 + 200 * i);
        }
        // A new line clip replaces the former one; for the circle-clipped lines below it is the
        // box around the circle, the same box the oval is framed with.
        p.PicLineClip(QRectF(4700, 100, 1200, 1200));
        p.PicFrameOval(QRectF(4700, 100, 1200, 1200));
        p.PicLinePat(2);
        for (int i = 0; i < 6; ++i) {
            p.PicM_off(4600, 150 + 220 * i);
            p.PicCClipL_off(6000, 400 + 220 * i);
        }
        for (int c = 0; c < 72; ++c) {
            // Colours 0 to 71, the whole valid range, in four rows of 18.
            p.PicForeColor(short(c));
            p.PicPaintRect(QRectF(100 + (c % 18) * 100, 1900 + (c / 18) * 100, 90, 90));
        }
        p.PicForeColor(7);
        p.PicBackColor(5);
        // The negative numbers are the special patterns. With 31 patterns 180 apart the last one
        // ends at 5670, still inside the 6000 wide frame.
        for (int pat = -7; pat <= 23; ++pat)
            p.PicFillRect(QRectF(100 + (pat + 7) * 180, 2400, 170, 300), short(pat));
        p.PicForeColor(2);
        p.PicPaintOval(QRectF(100, 2900, 700, 500));
        p.PicFrameOval(QRectF(900, 2900, 700, 500));
        p.PicFrameArc(QRectF(1700, 2900, 600, 600), 0, 135);
        p.PicPaintArc(QRectF(2400, 2900, 600, 600), 45, 270);
        // The sides of this polygon cross, so the picture also shows how the fill treats areas
        // that are enclosed twice.
        p.PicInitPoly(3200, 3400);
        p.PicAddPolyPt(3600, 2900);
        p.PicAddPolyPt(4000, 3400);
        p.PicAddPolyPt(3400, 3100);
        p.PicAddPolyPt(3800, 3100);
        p.PicFillPoly(4);
        p.PicPolyCmd(PlotPic::FramePoly);
        p.PicSaveClip();
        p.PicClipRect(QRectF(4200, 2900, 800, 500));
        p.PicForeColor(4);
        p.PicPaintOval(QRectF(4000, 2700, 1200, 900));
        p.PicRestoreClip();
        p.PicForeColor(7);
        p.PicFrameRect(QRectF(4200, 2900, 800, 500));
    };
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder with the images is removed at the end unless the environment variable is set to
    // something, in which case its path is printed.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_LOOKS"));
    int firstDash[2] = {0, 0};
    const double resolutions[2] = {72, 300};
    for (int i = 0; i < 2; ++i) {
        // 500 pixels at 72 and 2083 at 300, so that the picture keeps its physical size and the
        // dashes are expected to grow with the image.
        const int side = int(500 * resolutions[i] / 72);
        bool stopped = true;
        const QImage image = replayed(record, settings, palette, &stopped, resolutions[i], side, QRectF(0, 0, 6000, 6000),
                                      QRectF(0, 0, side, side));
        QVERIFY(!stopped);
        QVERIFY(image.save(dir.filePath(QStringLiteral("picture-%1.png").arg(int(resolutions[i])))));
        // Style 2 starts at (100, 400) in the frame: its first dash.
        const int y = int(400 * side / 6000.0 + 0.5);
        int x = int(100 * side / 6000.0 + 0.5);
        while (image.pixelColor(x, y) == Qt::black)
            ++x, ++firstDash[i];
    }
    if (!dir.autoRemove())
        qInfo("looks kept in %s", qPrintable(dir.path()));
    // The resolutions differ by a factor of about 4.2; the bounds leave room for rounding and
    // caps. A first dash of 10 pixels at 72 allows 36 to 48 at 300.
    QVERIFY2(firstDash[1] >= 4 * firstDash[0] - 4 && firstDash[1] <= 4 * firstDash[0] + 8,
             qPrintable(QStringLiteral("%1 %2").arg(firstDash[0]).arg(firstDash[1])));
}

// A clipped line whose two ends lie beyond one side of the clip is left out
// of a replay without the clip: that the clip itself keeps no part of it
// (no answer with t1 > t0), down to ends one rounding step past the edge,
// on fractional, huge and tiny rectangles, in every direction.
void tst_PlotPicReplay::segmentsBeyondOneSideClipToNothing()
{
    // A fixed seed repeats the same segments from run to run, so a failure can be studied again.
    std::mt19937_64 random(17);
    // Chosen for rounding trouble: ordinary, fractional and very flat, huge, close to the smallest
    // doubles, and one without any extent, whose opposite edges coincide.
    const QRectF rects[] = {QRectF(10, 10, 40, 40), QRectF(0.1, 0.3, 0.7, 1e-9), QRectF(-3e8, 2e7, 7.3e9, 1e-3),
                            QRectF(1e-300, -1e-300, 3e-300, 5e-301), QRectF(0, 0, 0, 0)};
    std::uniform_real_distribution<double> unit(0, 1);
    // Gives a coordinate beyond the edge, with direction -1 or 1 pointing away from the rectangle.
    // The 1e-300 keeps the small step from vanishing at an edge of 0, and the 0.01 does the same
    // for the far one, whose size spans some 200 powers of two.
    const auto past = [&](double edge, double direction) {
        // One step, a few steps, or far past the edge.
        switch (random() % 3) {
        case 0: return std::nextafter(edge, direction * std::numeric_limits<double>::infinity());
        case 1: return edge + direction * (std::fabs(edge) * 1e-15 + 1e-300) * double(1 + random() % 8);
        default: return edge + direction * std::ldexp(unit(random) + 0.01, int(random() % 200) - 100);
        }
    };
    for (const QRectF &r : rects)
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < 4000; ++k) {
                const auto along = [&](bool horizontal) {
                    const double lo = horizontal ? r.left() : r.top(), extent = horizontal ? r.width() : r.height();
                    // The free coordinate runs from one extent before the rectangle to one after
                    // it, and in half of the cases is moved by up to 2 to the power of 60, so
                    // nearly parallel and extremely long segments occur as well.
                    return lo + extent * (unit(random) * 3 - 1) + (random() % 2 ? 0 : std::ldexp(unit(random), 60));
                };
                QPointF a, b;
                if (side < 2) {
                    const double edge = side == 0 ? r.left() : r.right(), dir = side == 0 ? -1 : 1;
                    a = QPointF(past(edge, dir), along(false));
                    b = QPointF(past(edge, dir), along(false));
                } else {
                    const double edge = side == 2 ? r.top() : r.bottom(), dir = side == 2 ? -1 : 1;
                    a = QPointF(along(true), past(edge, dir));
                    b = QPointF(along(true), past(edge, dir));
                }
                // A step too small for a far coordinate can land on the edge.
                const bool beyond = side == 0   ? a.x() < r.left() && b.x() < r.left()
                                    : side == 1 ? a.x() > r.right() && b.x() > r.right()
                                    : side == 2 ? a.y() < r.top() && b.y() < r.top()
                                                : a.y() > r.bottom() && b.y() > r.bottom();
                if (!beyond)
                    continue;
                // The call narrows this range, so it has to start as the full segment for each
                // pair of points.
                double t0 = 0, t1 = 1;
                const bool kept = clipSegmentToRect(a, b, r, t0, t1) && t1 > t0;
                // 17 significant digits are enough to get the exact double back, which matters
                // when a failure hangs on a single rounding step.
                QVERIFY2(!kept, qPrintable(QStringLiteral("%1, %2 to %3, %4: %5 .. %6")
                                               .arg(a.x(), 0, 'g', 17).arg(a.y(), 0, 'g', 17)
                                               .arg(b.x(), 0, 'g', 17).arg(b.y(), 0, 'g', 17)
                                               .arg(t0, 0, 'g', 17).arg(t1, 0, 'g', 17)));
            }
}

// A dense curve inside its clip whose points fall many to a device pixel:
// as clipped lines it gives the pixels of the same curve as plain lines, in
// every pen, cap, pattern and mode, the lines of no length included.
void tst_PlotPicReplay::repeatedPointsClipAsLines_data()
{
    QTest::addColumn<short>("pattern");
    QTest::addColumn<short>("thickness");
    QTest::addColumn<short>("cap");
    QTest::addColumn<bool>("antialiased");
    // Qt Test compares the type of each value with that of its column, so the literals have to be
    // cast to short.
    QTest::newRow("solid, thin") << short(0) << short(0) << short(1) << false;
    QTest::newRow("solid, thin, square ends") << short(0) << short(0) << short(0) << false;
    QTest::newRow("solid, thin, flat ends") << short(0) << short(0) << short(2) << false;
    QTest::newRow("solid, wide") << short(0) << short(3) << short(1) << false;
    // A line of no length is a square dot here, beyond the turned end of a
    // slanted line: it must still be drawn.
    QTest::newRow("solid, wide, square ends") << short(0) << short(9) << short(0) << false;
    QTest::newRow("solid, wide, flat ends") << short(0) << short(9) << short(2) << false;
    QTest::newRow("solid, wide, antialiased") << short(0) << short(9) << short(0) << true;
    QTest::newRow("solid, antialiased") << short(0) << short(0) << short(1) << true;
    QTest::newRow("dashed") << short(2) << short(0) << short(1) << false;
    QTest::newRow("dotted, wide") << short(-1) << short(2) << short(1) << false;
    QTest::newRow("no line") << short(8) << short(0) << short(1) << false;
}

void tst_PlotPicReplay::repeatedPointsClipAsLines()
{
    QFETCH(short, pattern);
    QFETCH(short, thickness);
    QFETCH(short, cap);
    QFETCH(bool, antialiased);
    // 40 units make a pixel on the 150 x 120 image. The curve stays between about 400 and 4600
    // across and 600 and 4230 down, well inside the clip, so clipping has nothing to cut and both
    // pictures must be equal.
    const QRectF port(0, 0, 6000, 4800), clip(300, 240, 5400, 4320);
    const auto record = [&](PlotPic &pic, bool clipped) {
        pic.initPlotPic(port);
        pic.PicPenSet(100, thickness);
        pic.PicSetSolidLineEndCap(cap);
        // Recorded in both pictures, so that they differ in the line command alone.
        pic.PicLineClip(clip);
        for (int run = 0; run < 3; ++run) {
            pic.PicM_off(400 + 1500 * run, 2400);
            pic.PicLinePat(pattern);
            for (int i = 1; i < 3000; ++i) {
                // Steps of 0.4 unit rounded to whole units repeat many x values, and about 100
                // points fall on one pixel column. The y offset of up to 28 units adds a jitter of
                // less than a pixel, so the path turns back on itself all the time.
                const double x = std::floor(400 + 1500 * run + i * 0.4 + 0.5);
                const double y = std::floor(2400 + 1800 * std::sin(i * 0.004 + run) + (i % 5) * 7 + 0.5);
                if (clipped)
                    pic.PicClipL_off(x, y);
                else
                    pic.PicL_off(x, y);
            }
            pic.PicLinePat(0);
        }
        pic.closePlotPic();
    };
    const auto drawn = [&](PlotPic &pic) {
        QImage image(150, 120, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        pic.drawPPic(&painter, settings, palette, QRectF(0, 0, 150, 120), 72);
        painter.end();
        return image;
    };
    PlotPic lines, clippedLines;
    record(lines, false);
    record(clippedLines, true);
    const QImage expected = drawn(lines);
    QImage blank(expected.size(), expected.format());
    blank.fill(Qt::white);
    // Pattern 8 draws no line, and the others must leave something. Without this check a pattern
    // that drew nothing in either picture would pass.
    QCOMPARE(expected != blank, pattern != 8);
    const QImage image = drawn(clippedLines);
    QVERIFY2(image == expected, qPrintable(firstDifference(image, expected)));
}

// The class with Q_OBJECT is declared in this source and not in a header, so the code moc
// generates for it has to be included here, after the class; without it the test would not link.
MP_TEST_MAIN(tst_PlotPicReplay)
#include "tst_plotpicreplay.moc"
