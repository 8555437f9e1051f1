// Set Plot Size, Set Plot View, Ruler & Grids and Save Layout over a real
// plot: what they show, what OK hands back or changes, and that Cancel
// changes nothing.

#include "TextFormatFixtures.h"

#include "dialogs/plot/PlotBuildDialogs.h"
#include "core/HundredthsText.h"
#include "dialogs/plot/PlotSizeDialogs.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "plot/settings/PlotDefaults.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QUndoStack>

namespace
{

using Record = PlotOptionDialogs::PlotSizeRecord;

// Lengths here are hundredths of an inch: opensWithAutoAndZero sets an origin of 150 and reads it
// as "1.5". The two set flags stay at their defaults, so the tests that check them see what the
// run left there.
Record record(QPointF origin, QSizeF axis, QSizeF frame)
{
    Record r;
    r.axisOffset = origin;
    r.axisSize = axis;
    r.pageSize = frame;
    return r;
}

// The dialog over a record and plot type through the runner.
bool runSize(Record &rec, int plotType, std::function<void(PlotSize &)> act)
{
    // The type is assigned again after construction, so the run sees exactly the requested type
    // whatever the constructor makes of its argument.
    PlotSettings settings(plotType);
    settings.plotType = plotType;
    // Must exist before run() is called, because the callback acts on the dialog while run() is
    // still busy. The callbacks capture the tests' locals by reference and are finished when this
    // function returns.
    Answer answer(on<PlotSize>(std::move(act)));
    PlotOptionDialogs::Request r;
    r.kind = PlotOptionDialogs::Kind::PlotSize;
    r.settings = &settings;
    // The request holds a pointer, so an accepted dialog writes straight into the caller's record.
    // The settings are a local and are dropped on return.
    r.plotSize = &rec;
    return PlotOptionDialogs::run(r);
}

// The program's unit and paper as a test found them, put back at its end.
struct KeepUnitAndPaper {
    // Both values are taken when the object is constructed, so a test must declare it before it
    // touches the unit or the paper.
    bool metric = MPApplication::instance()->isMetricUnits();
    PaperSize paper = MPApplication::instance()->getPageSetup(0);
    ~KeepUnitAndPaper()
    {
        MPApplication::instance()->setEnglishOrMetric(metric);
        // getPageSetup() is assigned through, so this writes the program's own entry. Being a
        // destructor, it also runs when a failed QCOMPARE or QVERIFY returns early from the test.
        MPApplication::instance()->getPageSetup(0) = paper;
    }
};

} // namespace

// Each dialog test hands a callback to an Answer, opens the dialog through the runner or a plot,
// and checks afterwards. Values are copied out to locals because QCOMPARE and QVERIFY work by
// returning: inside a callback they would leave only the callback, with the dialog still
// unanswered.
class tst_PlotSizeDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt Test calls initTestCase() once before the first test, so both installs are in place
        // for every test below.
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    // ---- Set Plot Size

    void opensWithAutoAndZero()
    {
        KeepUnitAndPaper keep;
        MPApplication::instance()->setEnglishOrMetric(false);
        // A zero means different things by field: the frame width of 0 must read "auto", while the
        // x origin of 0 is a real position and must read "0". The rest is divided by 100, so 400
        // reads "4".
        Record rec = record(QPointF(0, 150), QSizeF(400, 300), QSizeF(0, 500));
        QString frameX, originX, originY, axisX;
        runSize(rec, 1, [&](PlotSize &d) {
            frameX = d.xFrameSizeEdit->text();
            originX = d.xOriginEdit->text();
            originY = d.yOriginEdit->text();
            axisX = d.xAxisSizeEdit->text();
            d.reject();
        });
        QCOMPARE(frameX, QStringLiteral("auto"));
        QCOMPARE(originX, QStringLiteral("0"));
        QCOMPARE(originY, QStringLiteral("1.5"));
        QCOMPARE(axisX, QStringLiteral("4"));
    }

    // The stored column is in hundredths of an inch whatever unit is typed. 2 cm is 200 / 2.54,
    // about 78.74, and 3.5 in is 350. "AUTO" in capitals and a negative length both store 0, the
    // value for auto. A million inches would be 1e8 hundredths, so the limit is stored instead.
    void typedLengths_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<int>("entry"); // 0 axis height, 1 frame width
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("stored");
        QTest::newRow("AUTO") << false << 0 << "AUTO" << 0.0;
        QTest::newRow("negative") << false << 0 << "-2" << 0.0;
        QTest::newRow("2 cm") << true << 1 << "2" << 200 / 2.54;
        QTest::newRow("3.5 in") << false << 1 << "3.5" << 350.0;
        QTest::newRow("a million inches") << false << 1 << "1e6" << PlotSize::MaxHundredths;
    }

    // Types one length into a record that already has every size set, so a stored value can only
    // come from the typed text.
    void typedLengths()
    {
        QFETCH(bool, metric);
        QFETCH(int, entry);
        QFETCH(QString, text);
        QFETCH(double, stored);
        KeepUnitAndPaper keep;
        MPApplication::instance()->setEnglishOrMetric(metric);
        Record rec = record(QPointF(100, 100), QSizeF(400, 300), QSizeF(600, 500));
        bool checked = false;
        QVERIFY(runSize(rec, 1, [&](PlotSize &d) {
            QLineEdit *edit = entry == 0 ? d.yAxisSizeEdit : d.xFrameSizeEdit;
            type(edit, text);
            // Read before accept(), which shows that typing alone ticks the box beside the entry;
            // the test never clicks it.
            checked = (entry == 0 ? d.axisSizeCheckBox : d.frameSizeCheckBox)->isChecked();
            d.accept();
        }));
        QVERIFY(checked);
        const double value = entry == 0 ? rec.axisSize.height() : rec.pageSize.width();
        // A tolerance is needed because the centimetre row has no exact binary value. The text
        // given to QVERIFY2 prints the value found when a row fails.
        QVERIFY2(std::fabs(value - stored) < 1e-6, qPrintable(QString::number(value)));
        // The flag tells the caller which size was set, so it must be true even in the rows that
        // store 0.
        QVERIFY(entry == 0 ? rec.setAxisSize : rec.setPageSize);
    }

    // The limit has to be visible in the entry while the dialog is open, not just applied to the
    // record on OK.
    void clampedValueIsShown()
    {
        KeepUnitAndPaper keep;
        MPApplication::instance()->setEnglishOrMetric(false);
        Record rec = record(QPointF(100, 100), QSizeF(400, 300), QSizeF(600, 500));
        QString shown;
        runSize(rec, 1, [&](PlotSize &d) {
            type(d.xAxisSizeEdit, QStringLiteral("999999"));
            // Qt sends editingFinished on Return or loss of focus, and neither happens here, so
            // the signal is emitted by hand to make the entry rewrite its text.
            emit d.xAxisSizeEdit->editingFinished();
            shown = d.xAxisSizeEdit->text();
            d.reject();
        });
        // The expected text is made by the same formatter instead of being spelled out, so the
        // test holds if the limit's value changes.
        QCOMPARE(shown, DBL100ToString(PlotSize::MaxHundredths, false, true, false));
    }

    // "1e999" is too large for a double and "inf" names infinity outright. Unlike the finite 1e6
    // in typedLengths, which is cut to the limit, these are refused.
    void infiniteEntryKeepsDialogOpen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("1e999") << "1e999";
        QTest::newRow("inf") << "inf";
    }

    void infiniteEntryKeepsDialogOpen()
    {
        QFETCH(QString, text);
        KeepUnitAndPaper keep;
        Record rec = record(QPointF(100, 100), QSizeF(400, 300), QSizeF(600, 500));
        const Record before = rec;
        // Collects the message texts raised while it lives, so that the checks below can ask for
        // exactly one message and for the name of the field at fault.
        MessageCatcher catcher;
        bool stayedOpen = false;
        QVERIFY(!runSize(rec, 1, [&](PlotSize &d) {
            // The dialog is shown so that isVisible() has meaning: after a refused accept() it
            // must still be visible and must not have the Accepted result.
            d.show();
            type(d.yOriginEdit, text);
            d.accept();
            stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
            // accept() was refused, so the dialog still needs an answer. This one makes the run
            // return false, which the surrounding QVERIFY expects.
            d.reject();
        }));
        QVERIFY(stayedOpen);
        QCOMPARE(catcher.texts.size(), 1);
        QVERIFY(catcher.texts.first().contains(QStringLiteral("Axis Origin")));
        QCOMPARE(rec.axisOffset, before.axisOffset);
    }

    void unitSwitch_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }

    // Switching the unit converts only the text: 500 hundredths reads "5" in inches and 5 * 2.54 =
    // "12.7" in centimetres, while the working record keeps 500.
    void unitSwitch()
    {
        QFETCH(bool, ok);
        KeepUnitAndPaper keep;
        MPApplication::instance()->setEnglishOrMetric(false);
        Record rec = record(QPointF(500, 100), QSizeF(400, 300), QSizeF(600, 500));
        QString before, after;
        double storedWhileShown = 0;
        runSize(rec, 1, [&](PlotSize &d) {
            before = d.xOriginEdit->text();
            d.cmButton->click();
            after = d.xOriginEdit->text();
            storedWhileShown = d.working().axisOffset.x();
            grabTo(d, QStringLiteral("plot-size-cm"));
            ok ? d.accept() : d.reject();
        });
        QCOMPARE(before, QStringLiteral("5"));
        QCOMPARE(after, QStringLiteral("12.7"));
        QCOMPARE(storedWhileShown, 500.0);
        // The program's unit follows the dialog only on OK. With Cancel it must still be inches,
        // although the entries already showed centimetres.
        QCOMPARE(MPApplication::instance()->isMetricUnits(), ok);
        QCOMPARE(rec.axisOffset.x(), 500.0);
    }

    // Types 6 and 8 hide the width entries, so their rows can type only the height.
    void autoSizesGiveCallersBack_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<bool>("bothEntries");
        QTest::addColumn<bool>("xHidden");
        QTest::newRow("line, both auto") << 1 << true << false;
        QTest::newRow("pie, height auto") << 6 << false << true;
        QTest::newRow("polar, height auto") << 8 << false << true;
    }

    // When no size is left to go by, the caller's 400 x 300 comes back. This differs from the
    // "AUTO" row of typedLengths, where a line plot has only its height on auto and 0 is stored
    // for it.
    void autoSizesGiveCallersBack()
    {
        QFETCH(int, plotType);
        QFETCH(bool, bothEntries);
        QFETCH(bool, xHidden);
        KeepUnitAndPaper keep;
        Record rec = record(QPointF(100, 100), QSizeF(400, 300), QSizeF(600, 500));
        bool hidden = false;
        QVERIFY(runSize(rec, plotType, [&](PlotSize &d) {
            // Children of a dialog that was never shown report isVisible() as false, so without
            // show() the entries would look hidden for the line plot too.
            d.show();
            hidden = !d.xAxisSizeEdit->isVisible() && !d.xFrameSizeEdit->isVisible();
            if (bothEntries)
                type(d.xAxisSizeEdit, QStringLiteral("auto"));
            type(d.yAxisSizeEdit, QStringLiteral("auto"));
            if (plotType == 6)
                grabTo(d, QStringLiteral("plot-size-pie"));
            d.accept();
        }));
        QCOMPARE(hidden, xHidden);
        QCOMPARE(rec.axisSize, QSizeF(400, 300));
        // The flag is set although the size is unchanged: the axis size was still entered by the
        // user.
        QVERIFY(rec.setAxisSize);
    }

    void paperOrientation()
    {
        KeepUnitAndPaper keep;
        MPApplication *app = MPApplication::instance();
        app->setEnglishOrMetric(false);
        // Letter is 8.5 x 11 inches, and the labels are expected to show 0.75 less each way: 7.75
        // x 10.25. Landscape swaps the two.
        app->getPageSetup(0) = PaperSize(QPageSize::Letter, QPageLayout::Portrait, QMargins());
        Record rec = record(QPointF(100, 100), QSizeF(400, 300), QSizeF(600, 500));
        QString portrait, landscape;
        // Starts as the opposite of what is expected, so the check below fails if the callback
        // never ran.
        QPageLayout::Orientation whileOpen = QPageLayout::Landscape;
        // Cancel has to come first. It leaves the paper upright for the second round, whereas OK
        // turns it and the next opening would no longer show the portrait size.
        for (const bool ok : {false, true}) {
            runSize(rec, 1, [&](PlotSize &d) {
                portrait = d.xSizeLbl->text() + QLatin1Char('x') + d.ySizeLbl->text();
                d.landscapeButton->click();
                landscape = d.xSizeLbl->text() + QLatin1Char('x') + d.ySizeLbl->text();
                // Read after the click but before the answer, to show that the button changes only
                // the dialog's own copy of the paper.
                whileOpen = app->getPageSetup(0).getOrientation();
                ok ? d.accept() : d.reject();
            });
            QCOMPARE(portrait, QStringLiteral("7.75x10.25"));
            QCOMPARE(landscape, QStringLiteral("10.25x7.75"));
            QCOMPARE(whileOpen, QPageLayout::Portrait);
            QCOMPARE(app->getPageSetup(0).getOrientation(), ok ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
    }

    void plotSizeThroughThePlot_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Cancel") << false;
        QTest::newRow("OK") << true;
    }

    // OK resizes the page as one undo step that gives the page back; Cancel
    // changes nothing.
    void plotSizeThroughThePlot()
    {
        QFETCH(bool, ok);
        KeepUnitAndPaper keep;
        MPApplication::instance()->setEnglishOrMetric(false);
        PlotWin w(1);
        Plot *plot = w.plot();
        // A copy, not a reference: the settings change in place, and a reference would compare
        // equal to itself whatever the dialog did.
        const PlotSettings before = plot->getPlotSettings();
        Answer answer(on<PlotSize>([ok](PlotSize &d) {
            type(d.xFrameSizeEdit, QStringLiteral("5"));
            ok ? d.accept() : d.reject();
        }));
        QCOMPARE(plot->PlotSizeDialog(), ok);
        QCOMPARE(plot->getPlotSettings() == before, !ok);
        QCOMPARE(w.window->undoStack()->count(), ok ? 1 : 0);
        QCOMPARE(w.window->isWindowChanged(), ok);
        if (ok) {
            w.window->undoStack()->undo();
            // Undo rebuilds at the old size: the page and plot come back
            // (computed tick steps may differ from the first build).
            QVERIFY(plot->getPlotSettings().dimensions == before.dimensions);
            QVERIFY(plot->getPlotSettings().variables == before.variables);
        }
    }

    // ---- Set Plot View

    void viewPercent_data()
    {
        // In the typed column -1 means nothing is typed. The 1600 row shows that a zoom above the
        // spin box's range opens at 1000 and that a plain OK then hands back 1000, not the
        // starting value.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("result");
        QTest::newRow("100") << 100 << -1 << 100 << 100;
        QTest::newRow("30 typed") << 100 << 30 << 100 << 30;
        QTest::newRow("above 1000") << 1600 << -1 << 1000 << 1000;
    }

    void viewPercent()
    {
        QFETCH(int, start);
        QFETCH(int, typed);
        QFETCH(int, shown);
        QFETCH(int, result);
        int opened = 0;
        QStringList checked;
        Answer answer(on<PlotViewDialog>([&](PlotViewDialog &d) {
            opened = d.plotViewSpin->value();
            // The hook receives the context menu when the signal below is emitted, and the ticked
            // entries are noted before any typing. That is why the "30 typed" row still expects
            // "100%".
            PlotViewDialog::setMenuHook([&](QMenu &menu, const QPoint &) {
                for (QAction *a : menu.actions())
                    if (a->isChecked())
                        checked << a->text();
            });
            emit d.plotViewSpin->customContextMenuRequested(QPoint(2, 2));
            // The hook is static and captures this test's locals by reference, so it must not
            // outlive the callback.
            PlotViewDialog::setMenuHook(nullptr);
            if (typed > 0) {
                // Selecting first makes the digits replace the old number; otherwise 30 would be
                // inserted into the 100 already there.
                d.plotViewSpin->selectAll();
                QTest::keyClicks(d.plotViewSpin, QString::number(typed));
            }
            d.accept();
        }));
        PlotOptionDialogs::Request r;
        r.kind = PlotOptionDialogs::Kind::PlotView;
        r.code = start;
        QVERIFY(PlotOptionDialogs::run(r));
        QCOMPARE(opened, shown);
        // The code field carries the percentage both ways: the starting value in and the chosen
        // one out.
        QCOMPARE(r.code, result);
        if (shown == 100)
            QCOMPARE(checked, QStringList{QStringLiteral("100%")});
    }

    void viewMenuThenCancel()
    {
        int picked = 0;
        Answer answer(on<PlotViewDialog>([&](PlotViewDialog &d) {
            d.show();
            PlotViewDialog::setMenuHook([&](QMenu &menu, const QPoint &at) {
                // popup() returns at once, where exec() would wait for a choice. The events are
                // processed next so that the menu is drawn before the pictures are taken.
                menu.popup(at);
                QCoreApplication::processEvents();
                grabTo(d, QStringLiteral("plot-view"));
                grabTo(menu, QStringLiteral("plot-view-menu"));
                for (QAction *a : menu.actions())
                    if (a->text() == QLatin1String("800%"))
                        a->trigger();
                menu.hide();
            });
            emit d.plotViewSpin->customContextMenuRequested(QPoint(2, 2));
            PlotViewDialog::setMenuHook(nullptr);
            picked = d.plotViewSpin->value();
            d.reject();
        }));
        PlotOptionDialogs::Request r;
        r.kind = PlotOptionDialogs::Kind::PlotView;
        r.code = 150;
        // The pick of 800 reached the spin box, but after Cancel the request must still hold the
        // 150 it came with.
        QVERIFY(!PlotOptionDialogs::run(r));
        QCOMPARE(picked, 800);
        QCOMPARE(r.code, 150);
    }

    // 100 % corresponds to a resolution of 72, so 150 % gives 72 * 1.5 = 108, and Cancel leaves
    // 72.
    void viewThroughTheWindow_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("resolution");
        QTest::newRow("150 %, OK") << true << 108.0;
        QTest::newRow("150 %, Cancel") << false << 72.0;
    }

    void viewThroughTheWindow()
    {
        QFETCH(bool, ok);
        QFETCH(double, resolution);
        PlotWin w(1);
        Plot *plot = w.plot();
        QCOMPARE(plot->getResolution(), 72.0);
        Answer answer(on<PlotViewDialog>([ok](PlotViewDialog &d) {
            d.plotViewSpin->setValue(150);
            ok ? d.accept() : d.reject();
        }));
        QCOMPARE(plot->ShowPlotViewDialog(), ok);
        QCOMPARE(plot->getResolution(), resolution);
        // The view is no edit to undo, but the zoom is kept with the plot.
        QCOMPARE(w.window->undoStack()->count(), 0);
        QCOMPARE(w.window->isWindowChanged(), ok);
    }

    // ---- Ruler & Grids

    void rulerGrid_data()
    {
        QTest::addColumn<bool>("toMetric");
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK unchanged") << false << true;
        QTest::newRow("centimetres, OK") << true << true;
        QTest::newRow("centimetres, Cancel") << true << false;
    }

    void rulerGrid()
    {
        QFETCH(bool, toMetric);
        QFETCH(bool, ok);
        KeepUnitAndPaper keep;
        MPApplication *app = MPApplication::instance();
        app->setEnglishOrMetric(false);
        PlotWin w(1);
        Plot *plot = w.plot();
        const bool rulers = plot->getShowRulers(), grid = plot->getShowGrid();
        // OK makes the plot's style the master style, which marks the style
        // file to be saved.
        const PlotSettings master = app->getMasterPlotSettings();
        // Cleared first, so that a mark found afterwards was made by this dialog.
        app->fileSettings().styleFileModified = false;
        // Two different thicknesses tell the styles apart: the master ends at 3 if the plot's
        // style was copied over it and stays at 7 if not.
        app->getMasterPlotSettings().generalOptions.lineThickness = 7;
        plot->getPlotSettings().generalOptions.lineThickness = 3;
        // Each starts as the opposite of the expected value, so a callback that never ran cannot
        // pass the checks.
        bool shownRulers = !rulers, shownGrid = !grid, shownInches = false;
        Answer answer(on<RulerAndGridDialog>([&](RulerAndGridDialog &d) {
            shownRulers = d.showRuler->isChecked();
            shownGrid = d.showGrids->isChecked();
            shownInches = d.engishRadioButton->isChecked();
            if (toMetric)
                d.metriRadioButton->click();
            // Only the Cancel row flips the ruler box, to show that the change is dropped. The OK
            // rows leave both boxes alone, so one comparison with the old state fits every row.
            if (!ok)
                d.showRuler->setChecked(!rulers);
            grabTo(d, QStringLiteral("ruler-grids"));
            ok ? d.accept() : d.reject();
        }));
        QCOMPARE(plot->RulerGridDialog(), ok);
        QCOMPARE(shownRulers, rulers);
        QCOMPARE(shownGrid, grid);
        QVERIFY(shownInches);
        QCOMPARE(plot->getShowRulers(), rulers);
        QCOMPARE(plot->getShowGrid(), grid);
        QCOMPARE(app->isMetricUnits(), toMetric && ok);
        QCOMPARE(w.window->undoStack()->count(), 0);
        // Mark and thickness are read before the master style is put back, since that would
        // overwrite the thickness. They are compared only afterwards, so a failure there cannot
        // skip the restoring.
        const bool marked = app->fileSettings().styleFileModified;
        const int thickness = app->getMasterPlotSettings().generalOptions.lineThickness;
        app->getMasterPlotSettings() = master;
        QCOMPARE(marked, ok);
        QCOMPARE(thickness, ok ? 3 : 7);
    }

    // ---- Save Layout

    void layoutSlot_data()
    {
        // The row is the plot type less one: 16 goes to row 15 and 1 to row 0. Type 0 has no row
        // before the first and goes to row 0 as well.
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("slot");
        QTest::newRow("text plot") << 16 << 15;
        QTest::newRow("type 0") << 0 << 0;
        QTest::newRow("line") << 1 << 0;
    }

    void layoutSlot()
    {
        QFETCH(int, plotType);
        QFETCH(int, slot);
        PlotWin w(1);
        Plot *plot = w.plot();
        plot->getPlotSettings().plotType = plotType;
        // The rows are the program's own, changed through the reference. The copy taken next is
        // what puts them back.
        QVector<PlotDefaults> &rows = MPApplication::instance()->plotLayoutDefaults();
        const QVector<PlotDefaults> keep = rows;
        // Every row gets the same filler, so a layout written to a wrong row stands out. The check
        // further down that the current layout differs from the filler keeps the loop from passing
        // for nothing.
        for (PlotDefaults &row : rows)
            row = getPlotDefaults(27);
        Answer answer(on<SaveLayoutDialog>([](SaveLayoutDialog &d) { d.accept(); }));
        QVERIFY(plot->saveLayoutDialog());
        const PlotDefaults current = plot->getCurrentPlotDefaults();
        QVERIFY(!(current == getPlotDefaults(27)));
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY2(rows.at(i) == (i == slot ? current : getPlotDefaults(27)), qPrintable(QString::number(i)));
        rows = keep;
    }

    void okTwiceStoresSameLayout()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        QVector<PlotDefaults> &rows = MPApplication::instance()->plotLayoutDefaults();
        const QVector<PlotDefaults> keep = rows;
        int rebuilds = 0;
        // The lambda counts into a local while the connection's context is the test object, which
        // lives on after this test. Hence the disconnect further down.
        connect(plot, &Plot::rebuildThePlot, this, [&] { ++rebuilds; });
        // One Answer serves both openings of the dialog.
        Answer answer(on<SaveLayoutDialog>([](SaveLayoutDialog &d) {
            grabTo(d, QStringLiteral("save-layout"));
            d.accept();
        }));
        QVERIFY(plot->saveLayoutDialog());
        const PlotDefaults first = rows.at(0);
        QVERIFY(plot->saveLayoutDialog());
        QVERIFY(rows.at(0) == first);
        QVERIFY(rows.at(0) == plot->getCurrentPlotDefaults());
        QCOMPARE(rebuilds, 0);
        // Only the style changes: no undo step, the plot is not marked.
        QCOMPARE(w.window->undoStack()->count(), 0);
        QVERIFY(!w.window->isWindowChanged());
        disconnect(plot, &Plot::rebuildThePlot, this, nullptr);
        rows = keep;
    }

    void resetDefaultsRebuildsKeepingItems()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        QVector<PlotDefaults> &rows = MPApplication::instance()->plotLayoutDefaults();
        const QVector<PlotDefaults> keep = rows;
        MPApplication::instance()->setStyleFileModified(false);
        PlotLabel note;
        note.init();
        note.setText(QStringLiteral("my note"));
        note.position = QPointF(300, 300);
        // Added straight to the plot, not through a dialog. The single undo step expected below
        // covers this call and the reset together.
        QVERIFY(plot->doAddLabel(note, 1, -1, -1) > 0);
        QVector<int> kinds;
        connect(plot, &Plot::rebuildThePlot, this, [&](int kind) { kinds << kind; });
        // No accept() follows: resetDefaults() ends the dialog itself, and the opener must report
        // that as OK.
        Answer answer(on<SaveLayoutDialog>([](SaveLayoutDialog &d) { d.resetDefaults(); }));
        QVERIFY(plot->saveLayoutDialog());
        disconnect(plot, &Plot::rebuildThePlot, this, nullptr);
        // Exactly one rebuild, with the value 1; a second signal would make the list longer.
        QCOMPARE(kinds, QVector<int>{1});
        QVERIFY(rows.at(0) == getPlotDefaults(0));
        QVERIFY(MPApplication::instance()->fileSettings().styleFileModified);
        QCOMPARE(w.window->undoStack()->count(), 1);
        QVERIFY(w.window->isWindowChanged());
        // The note is searched for by its text because the rebuild may give it another index. Free
        // slots are skipped, as their old text says nothing about what is on the plot.
        const auto hasNote = [plot] {
            for (const PlotLabel &l : plot->getLabels())
                if (!l.isFree() && l.getText() == QLatin1String("my note"))
                    return true;
            return false;
        };
        QVERIFY(hasNote());
        rows = keep;
    }

    void saveLayoutCancel()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        QVector<PlotDefaults> &rows = MPApplication::instance()->plotLayoutDefaults();
        const QVector<PlotDefaults> keep = rows;
        Answer answer(on<SaveLayoutDialog>([](SaveLayoutDialog &d) { d.reject(); }));
        QVERIFY(!plot->saveLayoutDialog());
        // The sizes are compared first, since the loop indexes both vectors with the same counter.
        QCOMPARE(rows.size(), keep.size());
        for (int i = 0; i < rows.size(); ++i)
            QVERIFY(rows.at(i) == keep.at(i));
        QCOMPARE(w.window->undoStack()->count(), 0);
    }
};

MP_TEST_MAIN(tst_PlotSizeDialogs)
#include "tst_plotsizedialogs.moc"
