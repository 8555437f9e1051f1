/*
 * Exercises the controls around a plot canvas: the horizontal and vertical bars, the size and
 * identify readouts, and the rulers. The tests build their own widgets, drive them by simulated
 * keys, clicks or direct calls, and read back label texts, emitted signals or pixels of a grabbed
 * picture. Ruler tests go through a fixture that ties a plot to a ruler, and helpers turn the
 * picture into mark positions and tick counts. The measuring unit belongs to the whole
 * application, so a test whose result depends on it holds a guard from before the widget is drawn
 * until the test ends.
 */
#include "ToolTestSupport.h"
#include "core/Accessors.h"
#include "plot/settings/PlotDimensions.h"
#include "support/MPTestMain.h"
#include "widgets/tools/PlotWindowBars.h"
#include "widgets/tools/Readouts.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <cmath>
#include <limits>

namespace
{

// Sets the application's unit for as long as it lives.
class UnitGuard
{
public:
    // The old unit is read in the initialiser, before the body changes it. Reading it afterwards
    // would save the new unit and restore nothing.
    explicit UnitGuard(bool centimetres) : saved(MPApplication::instance()->isMetricUnits())
    {
        MPApplication::instance()->setEnglishOrMetric(centimetres);
    }
    // Runs also when a failing QVERIFY or QCOMPARE returns early, so a failed row does not hand
    // its unit to the next one. Nested guards unwind from the inside out.
    ~UnitGuard() { MPApplication::instance()->setEnglishOrMetric(saved); }

private:
    bool saved;
};

// Columns of a horizontal ruler that are black over the whole height: the
// unit marks.
QList<int> majorColumns(const QImage &image)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        bool full = true;
        // Stops at the first white pixel. The bottom row is not looked at: in a picture 21 high,
        // rows 0 to 19 must be inked. Any colour other than pure white counts as ink.
        for (int y = 0; y < image.height() - 1 && full; ++y)
            full = image.pixel(x, y) != qRgb(255, 255, 255);
        if (full)
            columns << x;
    }
    return columns;
}

// Columns with ink in the row just above the bottom line, left of the
// first unit mark: the ticks between 0 and 1.
int ticksInFirstUnit(const QImage &image, int unit)
{
    int ticks = 0;
    // In a ruler 21 high this is row 18, low enough to meet even short ticks.
    const int y = image.height() - 3;
    bool inTick = false;
    // Starts at 1 and ends at unit - 2, so that neither the mark at 0 nor the one at 1 is counted.
    // With 72 pixels to the unit, columns 1 to 70 are read.
    for (int x = 1; x < unit - 1; ++x) {
        const bool ink = image.pixel(x, y) != qRgb(255, 255, 255);
        // Counts the change from blank to ink, not the inked columns, so a tick two pixels wide
        // still counts once.
        if (ink && !inTick)
            ++ticks;
        inTick = ink;
    }
    return ticks;
}

// A plot and a ruler on it. The plot is declared first because the ruler is built from its
// pointer, and members are destroyed in reverse, so the ruler goes before the plot it points to.
// Kind 3 lies flat, 21 pixels high; another kind is set upright, 21 pixels wide.
struct Ruler {
    std::unique_ptr<Plot> plot = makePlot(1);
    RulerWidget ruler;
    explicit Ruler(double resolution, int kind = 3, int length = 400) : ruler(plot.get(), kind, nullptr)
    {
        // The resolution is pixels per inch, with 72 standing for 100 %. It is set after the ruler
        // exists, so the ruler has to follow the plot's present value.
        plot->ChangePlotResolution(resolution);
        ruler.resize(kind == 3 ? QSize(length, 21) : QSize(21, length));
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself but fills the rows for the slot of the same name.
class tst_BarsReadouts : public QObject
{
    Q_OBJECT
private slots:
    void everyExtractButtonShowsTheExtractPicture();
    void typedScaleIsKeptInRange_data();
    void typedScaleIsKeptInRange();
    void presets_data();
    void presets();
    void setPlotScaleEmitsOnce();
    void toggleIconFollowsTheState();
    void barsReport();
    void sizeNumbers_data();
    void sizeNumbers();
    void sizeReadoutKeepsTextsWhenHidden();
    void sizeReadoutUnits();
    void identRowsShrinkThePanel();
    void rulerParts_data();
    void rulerParts();
    void centimetreNumbers_data();
    void centimetreNumbers();
    void zeroMarkHasNumberButNoTick();
    void scrollingShiftsMarks();
    void unusableResolutionsDrawNothing_data();
    void unusableResolutionsDrawNothing();
    void lookAtIt();
};

// The range is 25 to 1000, both ends allowed: 10 is raised to 25, 2000 is lowered to 1000, and 300
// stays as typed.
void tst_BarsReadouts::typedScaleIsKeptInRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::newRow("below") << "10" << 25;
    // A stock QSpinBox with this maximum refuses the last digit and is left with 200. The row
    // expects 1000, so the box has to accept text above its range and clamp it afterwards.
    QTest::newRow("above") << "2000" << 1000;
    QTest::newRow("inside") << "300" << 300;
}

void tst_BarsReadouts::typedScaleIsKeptInRange()
{
    QFETCH(QString, typed);
    QFETCH(int, value);
    PlotHBarControls bar(nullptr);
    bar.show();
    QSpinBox *box = bar.scaleBox();
    // The keys are sent to the line edit inside the spin box. It is checked for null first, since
    // sending keys to a missing widget would end the whole run.
    auto *edit = box->findChild<QLineEdit *>();
    QVERIFY(edit);
    box->setFocus();
    // With the old number selected, the typed digits replace it; otherwise they would be inserted
    // beside it.
    box->selectAll();
    QTest::keyClicks(edit, typed);
    // Return ends the editing, and this is the point where the value has to be brought into range.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(bar.plotScale(), value);
    QCOMPARE(box->singleStep(), 25);
}

// Choosing the scale already in force emits nothing. A scale of 110 is no preset, so no entry is
// checked and the expected mark is -1.
void tst_BarsReadouts::presets_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("checked");
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("the value itself") << 100 << 100 << 100 << QList<int>{};
    QTest::newRow("another preset") << 100 << 400 << 100 << QList<int>{400};
    QTest::newRow("between presets") << 110 << 25 << -1 << QList<int>{25};
}

void tst_BarsReadouts::presets()
{
    QFETCH(int, current);
    QFETCH(int, chosen);
    QFETCH(int, checked);
    QFETCH(QList<int>, emitted);
    PlotHBarControls bar(nullptr);
    // Set before the spy exists, so that the signal of this call is not among the counted ones.
    bar.setPlotScale(current);
    QSignalSpy spy(&bar, &PlotHBarControls::plotScaleChanged);
    // The caller owns the menu. It is never opened: its entries are read and triggered directly.
    std::unique_ptr<QMenu> menu(bar.buildScaleMenu());
    QCOMPARE(menu->actions().size(), 11);
    // Keeps -1 when no entry is checked, which is what the row with 110 expects.
    int found = -1;
    QAction *choice = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->isChecked())
            found = a->data().toInt();
        if (a->data().toInt() == chosen)
            choice = a;
    }
    QCOMPARE(found, checked);
    QVERIFY(choice);
    choice->trigger();
    QList<int> values;
    for (const auto &args : spy)
        values << args.at(0).toInt();
    // Comparing the whole list checks the values and their number at once: an extra or a missing
    // signal fails as well.
    QCOMPARE(values, emitted);
}

void tst_BarsReadouts::setPlotScaleEmitsOnce()
{
    PlotHBarControls bar(nullptr);
    QSignalSpy spy(&bar, &PlotHBarControls::plotScaleChanged);
    bar.setPlotScale(150);
    // The second call brings no new value and must stay silent. Otherwise two controls that set
    // each other could go round in circles.
    bar.setPlotScale(150);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 150);
}

void tst_BarsReadouts::toggleIconFollowsTheState()
{
    PlotHBarControls bar(nullptr);
    TogglePlotTools *toggle = bar.toggleButton();
    const QSize size(19, 13);
    // Icon 188 belongs to tools that are shown, 187 to tools that are hidden. QIcon has no
    // comparison of its own, so both are drawn at one size and compared as pictures.
    const QImage hide = iconImage(GetMPIcon(MPIcons::IconId(188)), size);
    const QImage show = iconImage(GetMPIcon(MPIcons::IconId(187)), size);
    // If both icons came out alike, for instance both blank, the comparisons below would pass
    // whatever the button showed.
    QVERIFY(hide != show);
    // A new bar starts in the shown state, before any call to setShowOrHide.
    QCOMPARE(iconImage(toggle->icon(), size), hide);
    bar.setShowOrHide(false);
    QCOMPARE(iconImage(toggle->icon(), size), show);
    bar.setShowOrHide(true);
    QCOMPARE(iconImage(toggle->icon(), size), hide);
    QCOMPARE(toggle->toolTip(), GetMiscString(MiscStrings::MiscStringId(469)));
}

void tst_BarsReadouts::barsReport()
{
    PlotHBarControls hbar(nullptr);
    PlotVBarControls vbar(nullptr);
    hbar.show();
    vbar.show();
    // Each bar passes the click of its button on as a signal of its own, so a listener connects to
    // the bar and need not know the button.
    QSignalSpy toggles(&hbar, &PlotHBarControls::togglePlotToolsClicked);
    QSignalSpy extracts(&vbar, &PlotVBarControls::extractDataClicked);
    QTest::mouseClick(hbar.toggleButton(), Qt::LeftButton);
    QTest::mouseClick(vbar.extractButton(), Qt::LeftButton);
    QCOMPARE(toggles.count(), 1);
    QCOMPARE(extracts.count(), 1);
}

// The picture is decoded once and shared: the bars of a later window, made
// after the first is gone, still show the whole picture.
void tst_BarsReadouts::everyExtractButtonShowsTheExtractPicture()
{
    // QImage compares the format too, so the file's picture is brought to a fixed one before it is
    // set against the icon's.
    const QImage picture =
        QImage(QStringLiteral(":/plot_window/resources/plot_window/ExtractData.png")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!picture.isNull());
    for (int window = 0; window < 2; ++window) {
        // Lives for one pass of the loop, so the first bar is destroyed before the second is
        // built.
        PlotVBarControls vbar(nullptr);
        const QIcon icon = vbar.extractButton()->icon();
        QCOMPARE(iconImage(icon, picture.size()), picture);
    }
}

// Numbers are rounded to two places after the point and lose trailing zeros: 3.14159 gives 3.14,
// and 2.0 gives 2 rather than 2.00.
void tst_BarsReadouts::sizeNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("one decimal") << 1.5 << "1.5";
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("negative") << -0.25 << "-0.25";
    QTest::newRow("rounded to two digits") << 3.14159 << "3.14";
}

void tst_BarsReadouts::sizeNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    PlotSizeWidget readout(nullptr);
    // The width of the size goes to the x label and the height, fixed at 1, to the y label.
    readout.receiveOffset(QSizeF(value, 1), false);
    QCOMPARE(readout.label("xOffsetLabel")->text(), text);
    QCOMPARE(readout.label("yOffsetLabel")->text(), QStringLiteral("1"));
    // The value under test goes into the top offset and the port width, and the neighbouring
    // fields get other numbers. A label fed from the wrong field then shows a wrong text in most
    // rows.
    PlotSizes sizes;
    sizes.axisLeft = 0.5;
    sizes.axisTop = value;
    sizes.axisWidth = 4;
    sizes.axisHeight = 3;
    sizes.portWidth = value;
    sizes.portHeight = 8;
    // Taken after the first numbers are in, so it shows whether new texts of another length make
    // the readout jump in size.
    const QSize before = readout.size();
    readout.receiveOffsetAxisFrame(sizes, false);
    QCOMPARE(readout.label("xOffsetLabel")->text(), QStringLiteral("0.5"));
    QCOMPARE(readout.label("yOffsetLabel")->text(), text);
    QCOMPARE(readout.label("xAxisLabel")->text(), QStringLiteral("4"));
    QCOMPARE(readout.label("xFrameLabel")->text(), text);
    QCOMPARE(readout.label("yFrameLabel")->text(), QStringLiteral("8"));
    QCOMPARE(readout.size(), before);
}

void tst_BarsReadouts::sizeReadoutKeepsTextsWhenHidden()
{
    QWidget area;
    area.resize(300, 300);
    // isVisible() is true only when all parents are visible too, so the area must be shown first.
    area.show();
    PlotSizeWidget readout(&area);
    readout.receiveSetVisible(true);
    readout.receiveAxis(QSizeF(4.25, 3), true);
    QVERIFY(readout.isVisible());
    readout.receiveSetVisible(false);
    QVERIFY(!readout.isVisible());
    // Hiding keeps both the text and the stored size. The position set below is likewise taken
    // while the readout is hidden.
    QCOMPARE(readout.label("xAxisLabel")->text(), QStringLiteral("4.25"));
    QCOMPARE(readout.axisSize(), QSizeF(4.25, 3));
    readout.receivePosition(QPoint(30, 40));
    QCOMPARE(readout.pos(), QPoint(30, 40));
}

void tst_BarsReadouts::sizeReadoutUnits()
{
    QWidget area;
    PlotSizeWidget readout(&area);
    {
        // The inner block ends this guard before the next one starts, so the unit changes twice
        // while the readout keeps its old text.
        UnitGuard cm(true);
        readout.receiveSetVisible(true);
        QCOMPARE(readout.label("unitsLabel")->text(), GetMiscString(MiscStrings::MiscStringId(481)));
    }
    UnitGuard inches(false);
    // A change of unit shows only at the next showing.
    QCOMPARE(readout.label("unitsLabel")->text(), GetMiscString(MiscStrings::MiscStringId(481)));
    // The readout was not hidden in between: a repeated call with true is enough to make it read
    // the unit again.
    readout.receiveSetVisible(true);
    QCOMPARE(readout.label("unitsLabel")->text(), GetMiscString(MiscStrings::MiscStringId(480)));
}

void tst_BarsReadouts::identRowsShrinkThePanel()
{
    QWidget area;
    area.resize(400, 400);
    area.show();
    PlotIdentWidget readout(&area);
    readout.receiveSetVisible(true);
    readout.setAllVisible(true);
    const int all = readout.height();
    // One flag for each row, in row order; the second flag is the Y row, as the checks below show.
    readout.setItemsVisible(true, true, false, false, false, false, false, false);
    const int two = readout.height();
    readout.setItemsVisible(false, true, false, false, false, false, false, false);
    const int one = readout.height();
    QVERIFY2(all > two && two > one, qPrintable(QStringLiteral("%1 %2 %3").arg(all).arg(two).arg(one)));
    // isVisibleTo asks whether a label would show if the readout did, so the answer concerns the
    // row itself. Name and value have to come and go together.
    for (int row = 0; row < PlotIdentWidget::RowCount; ++row) {
        QCOMPARE(readout.nameLabel(row)->isVisibleTo(&readout), row == PlotIdentWidget::Y);
        QCOMPARE(readout.valueLabel(row)->isVisibleTo(&readout), row == PlotIdentWidget::Y);
    }
    // One row and its frame: less than two label heights.
    QVERIFY(one < 2 * readout.nameLabel(PlotIdentWidget::Y)->sizeHint().height() + 8);
    // Measured with the one short row left, so any growth comes from the twenty digits set next.
    const int before = readout.width();
    readout.setYValue(QStringLiteral("12345678901234567890"), true);
    QVERIFY(readout.width() > before);
    QCOMPARE(readout.valueLabel(PlotIdentWidget::Y)->text(), QStringLiteral("12345678901234567890"));
}

// The unit is the distance between two marks in pixels: the resolution for inches, and the
// resolution / 2.54 for centimetres, so 72 gives about 28.3. The number of parts depends on the
// room: 144 pixels per inch give 56.7 per centimetre, split into 5 parts of about 11 pixels. In
// these rows a part is at least 7 pixels wide.
void tst_BarsReadouts::rulerParts_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<bool>("centimetres");
    QTest::addColumn<double>("unit");
    QTest::addColumn<int>("parts");
    QTest::newRow("inches at 100 %") << 72.0 << false << 72.0 << 8;
    QTest::newRow("inches at 50 %") << 36.0 << false << 36.0 << 4;
    QTest::newRow("inches at 25 %") << 18.0 << false << 18.0 << 2;
    QTest::newRow("inches at 200 %") << 144.0 << false << 144.0 << 8;
    QTest::newRow("centimetres at 100 %") << 72.0 << true << 72.0 / 2.54 << 4;
    QTest::newRow("centimetres at 200 %") << 144.0 << true << 144.0 / 2.54 << 5;
    QTest::newRow("centimetres at 50 %") << 36.0 << true << 36.0 / 2.54 << 2;
}

void tst_BarsReadouts::rulerParts()
{
    QFETCH(double, resolution);
    QFETCH(bool, centimetres);
    QFETCH(double, unit);
    QFETCH(int, parts);
    UnitGuard units(centimetres);
    Ruler r(resolution);
    const QImage image = grabImage(&r.ruler);
    const QList<int> majors = majorColumns(image);
    // Guards the two reads by index that follow.
    QVERIFY(majors.size() >= 2);
    // The first full column is the mark at 1, because the zero mark has no full line. One pixel of
    // tolerance covers rounding: 28.35 may be drawn in column 28 or 29.
    QVERIFY(std::abs(majors.at(0) - unit) <= 1);
    QVERIFY(std::abs(majors.at(1) - 2 * unit) <= 1);
    // A unit of n parts has n - 1 ticks inside it: 8 parts show 7 ticks.
    QCOMPARE(ticksInFirstUnit(image, int(unit)), parts - 1);
}

void tst_BarsReadouts::centimetreNumbers_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<bool>("numbers");
    QTest::newRow("100 %") << 72.0 << true;
    QTest::newRow("25 %") << 18.0 << false;
}

void tst_BarsReadouts::centimetreNumbers()
{
    QFETCH(double, resolution);
    QFETCH(bool, numbers);
    UnitGuard cm(true);
    Ruler r(resolution);
    const QImage image = grabImage(&r.ruler);
    // The numbers stand in the upper part, above the longest minor tick.
    const int unit = int(resolution / 2.54);
    // Starts at 2 and ends before unit - 2, clear of the marks on both sides. At 100 % the unit is
    // 28 pixels and the strip 24 wide; at 25 % it is 7 and the strip 3, where no number may stand.
    QCOMPARE(inkCount(image, QRect(2, 0, unit - 4, 6)) > 0, numbers);
}

void tst_BarsReadouts::zeroMarkHasNumberButNoTick()
{
    UnitGuard inches(false);
    Ruler r(72);
    const QImage image = grabImage(&r.ruler);
    QVERIFY(!majorColumns(image).contains(0));
    // The number 0 stands to the right of its mark's place, within columns 2 to 9.
    QVERIFY(inkCount(image, QRect(2, 0, 8, 10)) > 0);
    Ruler v(72, 1);
    const QImage column = grabImage(&v.ruler);
    // No line across the whole width at the top row.
    QVERIFY(inkCount(column, QRect(0, 0, 19, 1)) < 19);
}

// At 72 pixels to the inch the marks lie at about 72, 144, 216, 288 and 360. Scrolled by 100, the
// first leaves the picture, the second moves to about 44, and a new one comes in near 332.
void tst_BarsReadouts::scrollingShiftsMarks()
{
    UnitGuard inches(false);
    Ruler r(72, 3, 400);
    const QList<int> before = majorColumns(grabImage(&r.ruler));
    r.ruler.offsetChanged(100);
    const QList<int> after = majorColumns(grabImage(&r.ruler));
    QVERIFY(!before.isEmpty() && !after.isEmpty());
    QList<int> shifted;
    // Marks that would land left of column 0 are dropped, as they are no longer in the picture.
    for (int x : before)
        if (x - 100 >= 0)
            shifted << x - 100;
    // A mark that came in from the right has no partner in the first picture, so it is left out:
    // 332 + 100 is beyond 400.
    for (int x : after)
        if (x + 100 < 400)
            QVERIFY(shifted.contains(x));
    // The loop above also passes if it finds nothing to compare; this demands one mark that must
    // have moved by exactly 100.
    QVERIFY(after.contains(before.at(1) - 100));
}

void tst_BarsReadouts::unusableResolutionsDrawNothing_data()
{
    QTest::addColumn<double>("resolution");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -72.0;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    // Positive and finite, so a check for those alone lets it through. A ruler of 400 pixels would
    // then span 4e302 units, and a loop over the marks would not end.
    QTest::newRow("below a pixel per unit") << 1e-300;
}

void tst_BarsReadouts::unusableResolutionsDrawNothing()
{
    QFETCH(double, resolution);
    // Filled by reference when a scale is usable. Here only the refusal is checked, for both
    // units.
    double unit = -1;
    int parts = -1;
    QVERIFY(!RulerWidget::rulerScale(resolution, false, unit, parts));
    QVERIFY(!RulerWidget::rulerScale(resolution, true, unit, parts));
    // The tiny one reaches a canvas, which must still draw in no time.
    UnitGuard inches(false);
    // Starts from a usable resolution, so the ruler exists before the odd value arrives.
    Ruler r(72);
    r.plot->ChangePlotResolution(resolution);
    // The picture is checked only if the plot took the value over. Not-a-number is unequal even to
    // itself, so that row always stops here.
    if (r.plot->getResolution() == resolution) {
        const QImage image = grabImage(&r.ruler);
        QVERIFY(majorColumns(image).isEmpty());
        // Rows 0 to 18 must be blank; the lowest two are left out, as a line along the edge is no
        // mark.
        QCOMPARE(inkCount(image, QRect(0, 0, 400, 19)), 0);
    }
}

// Hands one picture of each widget to saveGrab for looking at. The checks in it are loose and
// catch little more than an empty ruler or a readout that is too narrow.
void tst_BarsReadouts::lookAtIt()
{
    PlotHBarControls hbar(nullptr);
    PlotVBarControls vbar(nullptr);
    hbar.show();
    vbar.show();
    saveGrab(&hbar, QStringLiteral("hbar"));
    saveGrab(&vbar, QStringLiteral("vbar"));
    for (double resolution : {72.0, 144.0}) {
        for (bool cm : {false, true}) {
            UnitGuard units(cm);
            Ruler h(resolution, 3, 400);
            Ruler v(resolution, 1, 300);
            // The name carries the scale in percent: 144 * 100 / 72 gives ruler_200_in or
            // ruler_200_cm, with _h or _v added for the direction.
            const QString name = QStringLiteral("ruler_%1_%2").arg(int(resolution * 100 / 72)).arg(cm ? "cm" : "in");
            saveGrab(&h.ruler, name + QStringLiteral("_h"));
            saveGrab(&v.ruler, name + QStringLiteral("_v"));
            QVERIFY(!majorColumns(grabImage(&h.ruler)).isEmpty());
        }
    }
    QWidget area;
    area.resize(300, 300);
    PlotSizeWidget size(&area);
    size.receiveSetVisible(true);
    saveGrab(&size, QStringLiteral("size_readout"));
    PlotIdentWidget ident(&area);
    ident.receiveSetVisible(true);
    saveGrab(&ident, QStringLiteral("ident_readout"));
    QVERIFY(size.width() >= 120);
}

MP_TEST_MAIN(tst_BarsReadouts)
#include "tst_barsreadouts.moc"
