// The axis options dialog over real plots: opening and switching, the
// rebuild decision and its checks, OK, Cancel, Preview and undo, and the
// master style.

#include "AxisDialogFixtures.h"

#include "dialogs/plot/PlotBuildDialogs.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "plot/objects/PlotDataObject.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QUndoStack>

#include <cmath>
#include <cstring>

namespace
{
MPApplication *app() { return MPApplication::instance(); }

// Compares the stored bytes, so unlike == it tells 0.0 from -0.0 and finds a NaN equal to an
// identical NaN. No tolerance can hide a lost last digit.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

QStringList listRows(const QListWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}
} // namespace

// Tests reach the dialog in two ways. Most build it on the stack and read the mode it reports
// through its reference argument: 1 when no full rebuild is needed, 2 for a full rebuild, -1 when
// refused or cancelled. Where the plot or the application opens the dialog itself, an Answer
// holding a callback is set up first and works the dialog from inside that call. Each test that
// needs a plot builds its own PlotWin, but the master settings belong to the application and
// outlive a test.
class tst_AxisOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test runs initTestCase once before the first test, so both installs are in place for
        // all of them.
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    // ---- opening and switching

    void canvasAxisOpensItsTab_data()
    {
        // Canvas numbers and tab numbers differ for the second axes: canvas 2 is Y2 but tab 2 is
        // X2, and canvas 3 is X2 but tab 3 is Y2. An id outside the known four, such as 7, falls
        // back to tab 0.
        QTest::addColumn<int>("canvasAxis");
        QTest::addColumn<int>("tab");
        QTest::newRow("Y") << 1 << 1;
        QTest::newRow("Y2 is canvas 2, tab 3") << 2 << 3;
        QTest::newRow("X2 is canvas 3, tab 2") << 3 << 2;
        QTest::newRow("X") << 0 << 0;
        QTest::newRow("unknown id") << 7 << 0;
    }

    void canvasAxisOpensItsTab()
    {
        QFETCH(int, canvasAxis);
        QFETCH(int, tab);
        PlotWin w(1);
        // No tab has index -1, so the comparison below also fails if the dialog never opened.
        int shown = -1;
        QString title;
        Answer answer(onAxisDialog([&](AxisOptionsDialog &d) {
            shown = d.getCurrentAxis();
            title = d.windowTitle();
            d.reject();
        }));
        // The answer has to exist before this call, which returns only once the dialog is closed.
        // After reject() it returns false.
        QVERIFY(!w.plot()->CallAxisOptionsDialog(canvasAxis));
        QCOMPARE(shown, tab);
        QCOMPARE(title, QStringLiteral("Axis Options"));
    }

    void doubleClickOnAnAxisOpensItsTab_data()
    {
        QTest::addColumn<bool>("leftEdge");
        QTest::addColumn<int>("tab");
        QTest::newRow("Y, the left edge") << true << 1;
        QTest::newRow("X, the bottom edge") << false << 0;
    }

    // The first double click on the plot frame picks the axis under the
    // mouse, the next one opens the dialog on that axis's tab.
    void doubleClickOnAnAxisOpensItsTab()
    {
        QFETCH(bool, leftEdge);
        QFETCH(int, tab);
        // The interval is cut to 20 ms so that the 30 ms wait further down is enough to end the
        // first double click. With a longer interval the second pair of clicks could be taken as a
        // continuation of the first.
        QApplication::setDoubleClickInterval(20);
        PlotWin w(1);
        Plot *plot = w.plot();
        int frame = -1;
        // Stops at the first plot data object. If there is none, frame stays -1 and the check
        // below ends the test before the cast, which relies on the type matched here.
        for (int e = 1; e < plot->getOrderList().size() && frame < 0; ++e)
            if (plot->getOrderListObjectType(e) == PlotDataObjectType)
                frame = e;
        QVERIFY(frame > 0);
        const QRectF f = static_cast<PlotDataObject *>(plot->getOrderListObject(frame))->getBoundingRect(plot, 4);
        // The middle of an edge is used because the corner belongs to both axes: halfway up the
        // left edge can only mean Y, halfway along the bottom edge only X.
        const QPointF low = leftEdge ? QPointF(f.left(), f.center().y()) : QPointF(f.center().x(), f.bottom());
        const QPoint at = plot->MapPtLowToScreen(low).toPoint();
        int shown = -1;
        Answer answer(onAxisDialog([&](AxisOptionsDialog &d) {
            shown = d.getCurrentAxis();
            d.reject();
        }));
        QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(plot, Qt::LeftButton, Qt::NoModifier, at);
        // The first double click may only select the axis; had it opened the dialog, shown would
        // already hold a tab number.
        QCOMPARE(shown, -1);
        QTest::qWait(30);
        QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(plot, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(shown, tab);
        // Neither picking an axis nor a cancelled dialog may leave an undo step.
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    void ctrl5ShowsAllRowsThenTheLastAxisPage()
    {
        PlotWin w(1);
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        // Row 3 is chosen on the X tab so that its return on the Y tab can be checked later.
        d.ui.itemGroupList->setCurrentRow(3);
        QCOMPARE(d.ui.axisStack->currentIndex(), 3);
        // The key event's own modifier counts; offscreen there is no other.
        QTest::keyClick(d.ui.axisMaxValueEdit, Qt::Key_5, Qt::ControlModifier);
        // Ctrl plus a digit goes to the tab one below that digit: Ctrl+5 gives index 4, the All
        // tab, and Ctrl+2 gives index 1.
        QCOMPARE(d.getCurrentAxis(), 4);
        QCOMPARE(listRows(d.ui.itemGroupList), (QStringList{"Colors", "Tick Length", "Thickness"}));
        // The All tab has its own stack page and a shorter list of three rows, against six on an
        // axis tab.
        QCOMPARE(d.ui.itemStack->currentIndex(), 1);
        d.ui.itemGroupList->setCurrentRow(2);
        QTest::keyClick(d.ui.axisAllTabs, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(d.getCurrentAxis(), 1);
        QCOMPARE(d.ui.itemGroupList->count(), 6);
        // The axis tabs share one remembered row. Row 3 was picked on X, and Y now shows it,
        // although row 2 was current on the All tab in between.
        QCOMPARE(d.ui.itemGroupList->currentRow(), 3);
        QCOMPARE(d.ui.axisStack->currentIndex(), 3);
        // And the All tab keeps its own page.
        d.ui.axisAllTabs->setCurrentIndex(4);
        QCOMPARE(d.ui.allStack->currentIndex(), 2);
    }

    void emptyListClickKeepsTheRow()
    {
        PlotWin w(1);
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        d.ui.itemGroupList->setCurrentRow(2);
        // Clearing the selection stands in for a click on the empty part of the list. Without a
        // guard, no row would be marked while a page was still showing.
        d.ui.itemGroupList->clearSelection();
        QCOMPARE(d.ui.itemGroupList->selectedItems().size(), 1);
        QCOMPARE(d.ui.itemGroupList->currentRow(), 2);
    }

    void wheelChangesNothing()
    {
        PlotWin w(1);
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        d.show();
        QComboBox *combo = d.ui.axisScaleCombo;
        const int before = combo->currentIndex();
        // An angle delta of -120 is one wheel notch downwards, which would normally move a combo
        // box to its next entry. The event is sent straight to the combo, so the result does not
        // depend on where the real mouse is.
        QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        QCOMPARE(combo->currentIndex(), before);
        // The working copy is checked as well, since a change could reach the settings without
        // showing in the combo.
        QCOMPARE(d.getWorkingAxis().scale, w.settings().axisOptions.x.scale);
    }

    void masterStyleHasNoPreviewAndNumbersOnly()
    {
        // This is a copy, so the OK below does not alter the application's own master settings.
        PlotSettings style = app()->getMasterPlotSettings();
        style.plotType = 1;
        // Cleared up front so that the later check means something: with a plot, a typed limit
        // turns zooming on, but a style without a plot has to keep its zoom state.
        style.zoomed = false;
        const Limits zoom = style.zoomLimits;
        int mode = 0;
        AxisOptionsDialog d(style, mode, 0, nullptr, nullptr);
        QVERIFY(!d.ui.previewButton->isEnabled());
        // With a null plot there is no column to take a data type from, so the four axis tabs all
        // report 0, plain numbers.
        for (int tab = 0; tab < 4; ++tab)
            QCOMPARE(d.dataTypeOf(tab), 0);
        type(d.ui.axisMaxValueEdit, "50");
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!style.zoomed);
        QVERIFY(style.zoomLimits == zoom);
        QCOMPARE(style.axisOptions.x.limits.max, 50.0);
    }

    void focusFollowsThePlot_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("field");
        QTest::newRow("bubble Y2") << 29 << 3 << "bubbleAxisMaxEdit";
        QTest::newRow("histogram by bin size") << 3 << 0 << "histAxisBinSizeEdit";
        QTest::newRow("line plot") << 1 << 1 << "axisMaxValueEdit";
    }

    void focusFollowsThePlot()
    {
        QFETCH(int, plotType);
        QFETCH(int, tab);
        QFETCH(QString, field);
        // The bin settings are given to all rows, but only the histogram row, type 3, expects its
        // first field to be the bin size.
        PlotWin w(plotType, 10, [](PlotSettings &s) {
            s.generalOptions.histogramOptions.bits = HistogramOptions::BySize;
            s.generalOptions.binSize = 2;
        });
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, tab, w.plot(), nullptr);
        QVERIFY(d.focusWidget());
        QCOMPARE(d.focusWidget()->objectName(), field);
    }

    void linkingOverAllTypes_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<bool>("x2");
        QTest::addColumn<bool>("y2");
        for (int t = 1; t <= 29; ++t) {
            // The exceptions are types that do not let the second axis follow the first. Type 7
            // links X2 but not Y2, type 18 links Y2 but not X2, and types 6 and 19 link neither.
            const bool x2 = t != 6 && t != 18 && t != 19;
            const bool y2 = t != 6 && t != 7 && t != 19 && t != 22 && t != 23 && t != 29;
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(t))) << t << x2 << y2;
        }
    }

    void linkingOverAllTypes()
    {
        QFETCH(int, plotType);
        QFETCH(bool, x2);
        QFETCH(bool, y2);
        QCOMPARE(AxisOptionsDialog::axisAllowsLinking(plotType, 2), x2);
        QCOMPARE(AxisOptionsDialog::axisAllowsLinking(plotType, 3), y2);
        // Only second axes can be linked, so tabs 0 and 1 are refused for all 29 types.
        QVERIFY(!AxisOptionsDialog::axisAllowsLinking(plotType, 0));
        QVERIFY(!AxisOptionsDialog::axisAllowsLinking(plotType, 1));
    }

    void kindsOfValues_data()
    {
        // The expected numbers are 0 for plain numbers, 1 for dates and 2 for relative times. Type
        // 10 gives 0 on X even though its X column holds dates.
        QTest::addColumn<int>("plotType");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("y2");
        QTest::newRow("line, dates") << 1 << false << 1 << 1 << 1;
        QTest::newRow("line, relative times") << 1 << true << 2 << 2 << 2;
        QTest::newRow("column X stays numbers") << 10 << false << 0 << 1 << 1;
    }

    void kindsOfValues()
    {
        QFETCH(int, plotType);
        QFETCH(bool, relative);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, y2);
        PlotWin w(plotType);
        // Both plotted columns become date columns, so X and Y each have a chance to report a time
        // kind.
        for (int c = 0; c < 2; ++c) {
            DataWindow *data = w.sheet->window;
            data->changeDataType(c, MP::DateTimeType, false);
            NumberFormat format = data->getColumnInfo(c).getNumberFormat();
            // The flag is set or cleared explicitly, so neither row depends on the column's
            // default format. The format is a copy and takes effect only when it is set back.
            relative ? format.setFlagBit(NumberFormat::RelativeTime) : format.clearFlagBit(NumberFormat::RelativeTime);
            data->getColumnInfo(c).setNumberFormat(format);
        }
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        QCOMPARE(d.dataTypeOf(0), x);
        QCOMPARE(d.dataTypeOf(1), y);
        QCOMPARE(d.dataTypeOf(3), y2);
        // The relative-time flag is written into the working axis format.
        QCOMPARE(d.getWorkingSettings().axisOptions.y.labelFormat.isRelativeTime(), relative);
    }

    // ---- the rebuild decision and its checks

    void valuesDiffer_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("differ");
        // The tolerance is relative and lies between 1e-13 and 1e-11. 1e7 on top of 1e20 is a
        // ratio of 1e-13 and counts as equal, while 1e-300 against zero has no size to be relative
        // to and counts as different.
        QTest::newRow("equal") << 1.0 << 1.0 << false;
        QTest::newRow("1e-13 apart") << 1.0 << 1.0 + 1e-13 << false;
        QTest::newRow("1e-11 apart") << 1.0 << 1.0 + 1e-11 << true;
        QTest::newRow("zero and tiny") << 0.0 << 1e-300 << true;
        QTest::newRow("large, relative") << 1e20 << 1e20 + 1e7 << false;
    }

    void valuesDiffer()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, differ);
        QCOMPARE(plotValuesDiffer(a, b), differ);
        // Swapping the arguments must not change the answer, whichever value the tolerance is
        // scaled by.
        QCOMPARE(plotValuesDiffer(b, a), differ);
    }

    void nothingChangedIsMode1()
    {
        PlotWin w(1);
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        d.accept();
        // Mode starts at 0, so a 1 here proves that OK wrote it.
        QCOMPARE(mode, 1);
    }

    void fullRebuildSticks()
    {
        PlotWin w(1);
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        d.ui.axisScaleCombo->setCurrentIndex(1);
        d.ui.previewButton->click();
        // The scale goes back to entry 0 before OK, yet the mode still ends at 2: a full rebuild
        // called for at the preview is not forgotten when the later state alone would not need
        // one.
        d.ui.axisScaleCombo->setCurrentIndex(0);
        d.accept();
        QCOMPARE(mode, 2);
    }

    void fixedMinimumAndExtendedFits_data()
    {
        QTest::addColumn<bool>("extended");
        QTest::addColumn<int>("expected");
        // The same fixed minimum gives mode 2 with extended fits and mode 1 with plain ones, so
        // the fit option alone decides between them.
        QTest::newRow("extended fits") << true << 2;
        QTest::newRow("plain fits") << false << 1;
    }

    void fixedMinimumAndExtendedFits()
    {
        QFETCH(bool, extended);
        QFETCH(int, expected);
        PlotWin w(1);
        w.settings().fitOptions.options = extended ? CFitOptions::ExtendedFit : 0;
        // Cleared after the plot is built, so that finding it set below can only come from the OK.
        w.settings().zoomed = false;
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        type(d.ui.axisMinValueEdit, "-3");
        d.accept();
        QCOMPARE(mode, expected);
        QVERIFY(w.settings().zoomed);
        QCOMPARE(w.settings().zoomLimits.x.min, -3.0);
    }

    void minimumAboveMaximum_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("message");
        // The check concerns fixed limits only. With 9 as minimum and 1 as maximum, the automatic
        // row is accepted because those numbers are not used.
        QTest::newRow("X automatic") << 1 << 0 << false << QString();
        QTest::newRow("X fixed") << 1 << 0 << true << "Sorry, X Min cannot be greater than X Max";
        QTest::newRow("Y fixed") << 1 << 1 << true << "Sorry, Y Min cannot be greater than Y Max";
        QTest::newRow("X2 of double X") << 18 << 2 << true << "Sorry, X2 Min cannot be greater than X2 Max";
        QTest::newRow("Y2 of double Y") << 7 << 3 << true << "Sorry, Y2 Min cannot be greater than Y2 Max";
        // X2 of a line plot follows X, so its own limits do not count, even when they are fixed
        // and the wrong way round.
        QTest::newRow("X2 of a line plot is not checked") << 1 << 2 << true << QString();
    }

    void minimumAboveMaximum()
    {
        QFETCH(int, plotType);
        QFETCH(int, tab);
        QFETCH(bool, fixed);
        QFETCH(QString, message);
        PlotWin w(plotType);
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, tab, w.plot(), nullptr);
        MessageCatcher catcher;
        if (tab == 2 && plotType == 1) {
            // A linked X2 cannot be typed into; its stored limits are checked.
            AxisOptions &a = const_cast<PlotSettings &>(d.getWorkingSettings()).axisOptions;
            // Written directly into the dialog's working settings, past the widgets, so that the
            // only thing under test is whether OK looks at these limits.
            a.x2.limits.setFixBoth();
            a.x2.limits.min = 9;
            a.x2.limits.max = 1;
        } else {
            type(d.ui.axisMinValueEdit, "9");
            type(d.ui.axisMaxValueEdit, "1");
            // Typing a number makes a limit fixed, so the automatic row has to click both boxes to
            // switch it back. A click toggles, which is why it comes after the typing.
            if (!fixed) {
                d.ui.axisMinAutoCheck->click();
                d.ui.axisMaxAutoCheck->click();
            }
        }
        d.accept();
        if (message.isEmpty()) {
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY(catcher.texts.isEmpty());
            return;
        }
        QCOMPARE(catcher.texts, QStringList{message});
        QCOMPARE(mode, -1);
        // A refused OK leaves the dialog open. Rejected is also the result a dialog has before it
        // is closed, so this shows that accept() did not go through.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The typed numbers stay in their fields, ready to be corrected.
        QCOMPARE(d.ui.axisMinValueEdit->text(), QStringLiteral("9"));
        QCOMPARE(d.ui.axisMaxValueEdit->text(), QStringLiteral("1"));
    }

    void zeroTickInterval_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("message");
        QTest::newRow("X") << 0 << "Sorry, X Axis tick interval cannot be Zero";
        QTest::newRow("X2 custom link") << 2 << "Sorry, X2 Axis tick interval cannot be Zero";
    }

    void zeroTickInterval()
    {
        QFETCH(int, tab);
        QFETCH(QString, message);
        PlotWin w(1);
        // X2 of a line plot normally follows X. A custom link makes its own tick settings count,
        // and with them the zero check.
        if (tab == 2)
            w.settings().axisOptions.x2Link.type = ALink::Custom;
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, tab, w.plot(), nullptr);
        // The row and the combo entry are chosen before typing, so that the interval field is the
        // one in use when the zero goes in.
        d.ui.itemGroupList->setCurrentRow(3);
        d.ui.axisTicksMajorNumCombo->setCurrentIndex(2);
        type(d.ui.axisTicksMajorNumEdit, "0");
        MessageCatcher catcher;
        d.accept();
        QCOMPARE(catcher.texts, QStringList{message});
        QCOMPARE(mode, -1);
    }

    void histogramBinLimitsComeBack()
    {
        PlotWin w(3, 10, [](PlotSettings &s) {
            s.generalOptions.histogramOptions.bits = HistogramOptions::BySize;
            s.generalOptions.binSize = 2;
        });
        // Taken after the build, so these are the limits the plot really has, not those of a fresh
        // settings object.
        const ALimits before = w.settings().axisOptions.x.limits;
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 1, w.plot(), nullptr);
        auto &a = const_cast<PlotSettings &>(d.getWorkingSettings()).axisOptions;
        // Widens the working X limits by 100 on each side. With bins given by size, OK must not
        // pass them on, and both limits come back exactly as they were.
        a.x.limits.min = before.min - 100;
        a.x.limits.max = before.max + 100;
        d.accept();
        QCOMPARE(w.settings().axisOptions.x.limits.min, before.min);
        QCOMPARE(w.settings().axisOptions.x.limits.max, before.max);
    }

    // ---- faults mended

    void untouchedLimitKeepsEveryBit()
    {
        PlotWin w(1, 10, [](PlotSettings &s) {
            s.axisOptions.x.limits.setFixMax();
            s.axisOptions.x.limits.max = 3.14159265;
        });
        // Set once more after the build, so the stored maximum is exactly this value when the
        // dialog opens, whatever the build did to it.
        w.settings().axisOptions.x.limits.setFixMax();
        w.settings().axisOptions.x.limits.max = 3.14159265;
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        // Leaving the X tab is the moment at which its fields could be read back. A maximum shown
        // with fewer digits than it holds would then be stored rounded.
        d.ui.axisAllTabs->setCurrentIndex(1);
        d.accept();
        // QCOMPARE on doubles allows a small relative difference and could let such a loss pass,
        // so the bits are compared.
        QVERIFY(sameBits(w.settings().axisOptions.x.limits.max, 3.14159265));
    }

    void refusedPreviewWritesNothing()
    {
        PlotWin w(1);
        // A copy, because settings() gives access to the live object that the preview might write
        // to.
        const PlotSettings before = w.settings();
        const QByteArray items = itemsOf(*w.plot());
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        type(d.ui.axisMinValueEdit, "9");
        type(d.ui.axisMaxValueEdit, "1");
        MessageCatcher catcher;
        d.ui.previewButton->click();
        QCOMPARE(catcher.texts.size(), 1);
        // The limits are checked before anything is written, so neither the settings nor the
        // plot's items may change, not even partly.
        QVERIFY(w.settings() == before);
        QCOMPARE(itemsOf(*w.plot()), items);
    }

    void nonFiniteNumbersRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("named");
        // 1e999 is past the largest double, about 1.8e308, so it cannot be stored as a finite
        // number. The words inf and nan are refused too. The last column is the field label that
        // the message has to name.
        QTest::newRow("1e999 in Maximum at OK") << "axisMaxValueEdit" << "1e999" << false << "Maximum";
        QTest::newRow("inf in Omit at Preview") << "axisBreakOmitFromEdit" << "inf" << true << "Omit";
        QTest::newRow("nan in a tick length") << "allTicMajorInLenEdit" << "nan" << false << "Inside Length";
    }

    void nonFiniteNumbersRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, preview);
        QFETCH(QString, named);
        PlotWin w(1);
        const PlotSettings before = w.settings();
        int mode = 0;
        // Fields whose names start with "all" sit on the All tab, index 4; the others are looked
        // for on the X tab.
        AxisOptionsDialog d(w.settings(), mode, field.startsWith("all") ? 4 : 0, w.plot(), nullptr);
        auto *edit = d.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        type(edit, text);
        MessageCatcher catcher;
        if (preview)
            d.ui.previewButton->click();
        else
            d.accept();
        QCOMPARE(catcher.texts.size(), 1);
        // The label is matched with its quotes, so the same word elsewhere in the message does not
        // count.
        QVERIFY2(catcher.texts.first().contains(QLatin1Char('"') + named + QLatin1Char('"')),
                 qPrintable(catcher.texts.first()));
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(w.settings() == before);
    }

    // ---- OK, Cancel, Preview and undo

    void okIsOneUndoStep()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray itemsBefore = itemsOf(*w.plot());
        Answer answer(onAxisDialog([](AxisOptionsDialog &d) {
            // Two tabs are edited in one sitting, X scale and Y maximum, and together they must
            // make a single undo step.
            d.ui.axisScaleCombo->setCurrentIndex(1);
            d.ui.axisAllTabs->setCurrentIndex(1);
            type(d.ui.axisMaxValueEdit, "40");
            d.accept();
        }));
        QVERIFY(w.plot()->CallAxisOptionsDialog(0));
        QUndoStack *stack = w.window->undoStack();
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("Axis Options"));
        QVERIFY(w.window->isWindowChanged());
        QCOMPARE(w.settings().axisOptions.x.scale, short(1));
        QCOMPARE(w.settings().axisOptions.y.limits.max, 40.0);
        // OK on a plot also carries the new axis options into the master settings.
        QCOMPARE(app()->getMasterPlotSettings().axisOptions.x.scale, short(1));
        const PlotSettings after = w.settings();
        const QByteArray itemsAfter = itemsOf(*w.plot());
        // Shows that the items really changed; otherwise the comparisons after undo and redo would
        // prove nothing.
        QVERIFY(itemsAfter != itemsBefore);
        stack->undo();
        QVERIFY(w.settings() == before);
        QCOMPARE(itemsOf(*w.plot()), itemsBefore);
        stack->redo();
        QVERIFY(w.settings() == after);
        QCOMPARE(itemsOf(*w.plot()), itemsAfter);
    }

    void okWithoutChangePushesNothing()
    {
        PlotWin w(1);
        Answer answer(onAxisDialog([](AxisOptionsDialog &d) {
            d.ui.axisAllTabs->setCurrentIndex(2);
            d.accept();
        }));
        // The call still returns true, because OK was pressed. Only the undo step and the changed
        // mark depend on a real difference.
        QVERIFY(w.plot()->CallAxisOptionsDialog(0));
        QCOMPARE(w.window->undoStack()->count(), 0);
        QVERIFY(!w.window->isWindowChanged());
    }

    void cancelWithoutPreviewChangesNothing()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray items = itemsOf(*w.plot());
        const QByteArray picture = w.plot()->getOldPlotPicture();
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        d.ui.axisScaleCombo->setCurrentIndex(1);
        d.reject();
        QCOMPARE(mode, -1);
        QVERIFY(w.settings() == before);
        QCOMPARE(itemsOf(*w.plot()), items);
        // The picture bytes are compared too, so a redraw that left the settings and items alone
        // would still be noticed if it altered the picture.
        QCOMPARE(w.plot()->getOldPlotPicture(), picture);
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    void cancelAfterPreviewsRestoresEverything()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray items = itemsOf(*w.plot());
        int builds = 0;
        // Counts the builds: one for each of the two previews and a third when Cancel restores the
        // plot.
        connect(w.plot(), &Plot::rebuildThePlot, this, [&builds] { ++builds; });
        int previewBuilds = -1;
        Answer answer(onAxisDialog([&](AxisOptionsDialog &d) {
            d.ui.axisScaleCombo->setCurrentIndex(1);
            d.ui.previewButton->click();
            d.ui.axisPositionExchangeXYButton->click();
            type(d.ui.axisMinValueEdit, "2");
            d.ui.previewButton->click();
            // Read before reject(), so that the restoring build is not counted among the previews.
            previewBuilds = builds;
            d.reject();
        }));
        QVERIFY(!w.plot()->CallAxisOptionsDialog(0));
        QCOMPARE(previewBuilds, 2);
        QCOMPARE(builds, 3);
        QVERIFY(w.settings() == before);
        // The swap state, the axis offset and the zoom limits are checked by themselves, so they
        // are covered even where the comparison of whole settings might leave one out.
        QCOMPARE(w.settings().axisOptions.lastSwap, before.axisOptions.lastSwap);
        QCOMPARE(w.settings().axisOptions.x.position.offset, before.axisOptions.x.position.offset);
        QVERIFY(w.settings().zoomLimits == before.zoomLimits);
        QCOMPARE(itemsOf(*w.plot()), items);
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    void previewThenOkStepsFromTheOpening()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray items = itemsOf(*w.plot());
        Answer answer(onAxisDialog([](AxisOptionsDialog &d) {
            type(d.ui.axisMaxValueEdit, "30");
            d.ui.previewButton->click();
            // Nothing changes between the preview and OK, yet there must be a step: the difference
            // is taken from the state at opening, and undo returns there, not to the previewed
            // state.
            d.accept();
        }));
        QVERIFY(w.plot()->CallAxisOptionsDialog(0));
        QCOMPARE(w.window->undoStack()->count(), 1);
        QCOMPARE(w.settings().axisOptions.x.limits.max, 30.0);
        w.window->undoStack()->undo();
        QVERIFY(w.settings() == before);
        QCOMPARE(itemsOf(*w.plot()), items);
    }

    void geometryKeptAfterOkOnly()
    {
        PlotWin w(1);
        QRect afterOk;
        {
            int mode = 0;
            AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
            d.setGeometry(40, 50, 520, 470);
            // Read back rather than assumed, since the dialog may not accept the requested size as
            // it is.
            afterOk = d.geometry();
            d.accept();
        }
        {
            int mode = 0;
            AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
            // Only sizes are compared. The 520 by 470 stored at OK must open here, and the 600 by
            // 560 set next must be forgotten because that dialog is cancelled.
            QCOMPARE(d.geometry().size(), afterOk.size());
            d.setGeometry(60, 70, 600, 560);
            d.reject();
        }
        int mode = 0;
        AxisOptionsDialog d(w.settings(), mode, 0, w.plot(), nullptr);
        QCOMPARE(d.geometry().size(), afterOk.size());
    }

    void menuCommandWithoutPlotEditsTheStyle()
    {
        // The accessor gives the live settings, so a copy is kept and put back at the end for the
        // tests that follow.
        const PlotSettings saved = app()->getMasterPlotSettings();
        bool previewOffered = true;
        Answer answer(onAxisDialog([&](AxisOptionsDialog &d) {
            previewOffered = d.ui.previewButton->isEnabled();
            d.ui.axisAllTabs->setCurrentIndex(1);
            type(d.ui.axisMaxValueEdit, "77");
            d.accept();
        }));
        // No PlotWin is created in this test, so the command has no plot to work on and opens the
        // dialog on the master settings, with Preview disabled.
        app()->Plot_AxisOptions();
        QVERIFY(!previewOffered);
        QCOMPARE(app()->getMasterPlotSettings().axisOptions.y.limits.max, 77.0);
        // The typed maximum must be marked as fixed; the number alone would have no effect on an
        // automatic limit.
        QVERIFY(app()->getMasterPlotSettings().axisOptions.y.limits.isFixMax());
        app()->getMasterPlotSettings() = saved;
        app()->setStyleFileModified(false);
    }

    void masterStyleMarksTheStyleFile_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }

    void masterStyleMarksTheStyleFile()
    {
        QFETCH(bool, ok);
        const PlotSettings saved = app()->getMasterPlotSettings();
        // Starts from an unmodified style file, so the mark seen later comes from this dialog
        // alone.
        app()->setStyleFileModified(false);
        Answer answer(onAxisDialog([ok](AxisOptionsDialog &d) {
            d.ui.axisReverseDirectionCheck->click();
            ok ? d.accept() : d.reject();
        }));
        PlotOptionDialogs::Request request;
        request.kind = PlotOptionDialogs::Kind::AxisOptions;
        // The address of the live settings, not of a copy, so OK changes the application's own
        // style.
        request.settings = &app()->getMasterPlotSettings();
        QCOMPARE(PlotOptionDialogs::run(request), ok);
        QCOMPARE(app()->fileSettings().styleFileModified, ok);
        // The click flips the flag, and only OK keeps the flip. With a saved value of false, OK
        // expects true and Cancel false; with a saved value of true, OK expects false and Cancel
        // true.
        QCOMPARE(app()->getMasterPlotSettings().axisOptions.x.reversed, ok != saved.axisOptions.x.reversed);
        app()->getMasterPlotSettings() = saved;
        app()->setStyleFileModified(false);
    }
};

// The test class is declared with Q_OBJECT in a source file, so its moc output has to be included
// after the class, as the last line does.
MP_TEST_MAIN(tst_AxisOptionsDialog)
#include "tst_axisoptionsdialog.moc"
