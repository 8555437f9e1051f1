// The Curve Fit command of a plot window, end to end through the real
// selections dialog and its order and smoothing dialogs.

#include "PlotFitFixtures.h"

#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "curvefit/LeastSquares.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"
#include "docfiles/OpenDocuments.h"
#include "docfiles/PlotFile.h"
#include "plot/build/RebuildFixtures.h"

#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>


using namespace PlotFitFixture;

namespace
{

// The tests compare messages with the application's own texts, looked up by id, so a changed
// wording does not break them.
QString errorText(ErrorStrings::ErrorStringId id)
{
    return MPApplication::instance()->getErrorString(id);
}

// The plot as the window shows it, kept for looking at.
void renderPlot(Plot &plot, const QString &name)
{
    // The larger of the hint and 640 x 480 is taken for width and height separately: a hint of 500
    // x 600 gives 640 x 600.
    plot.resize(plot.sizeHint().expandedTo(QSize(640, 480)));
    // The result of saving is not looked at, so a picture that cannot be written fails no test.
    plot.grab().save(KeptPictures::path(name));
}

// The abort check's clock, which asks for the abort at a chosen moment of a
// run: at its abortAtPoll-th look at the clock, or at the first look once the
// sheet's first smoothed column holds its fit.
struct AbortMoment {
    // The clock is handed over as a plain function and has no object of its own, so its settings
    // are static and last from one data row to the next. A test sets all four before it installs
    // the clock. An abortAtPoll of 0 matches no look, since the first one already counts as 1.
    static inline int abortAtPoll = 0;
    static inline bool afterFirstFit = false;
    // Not owned. The clock follows this pointer at each look, in both modes, so it must be set
    // before the clock is installed, and the clock must be taken out before the sheet goes.
    static inline const Sheet *sheet = nullptr;
    static inline int polls = 0;
    static qint64 clock(const QElapsedTimer &)
    {
        ++polls;
        const RegInfo *first = fitOf(*sheet, 1, RegInfo::Weighted);
        // A fit that is listed but has no points yet does not count as finished. By number the
        // abort is asked for once, at the matching look; after the first fit it is asked for at
        // each look that follows.
        const bool now = afterFirstFit ? first && first->pointCount > 0 : polls == abortAtPoll;
        if (now)
            MPApplication::instance()->setAbortState();
        // The reading stays 0, so the moment of the abort hangs on the count of looks or on the
        // first fit, not on the speed of the machine.
        return 0;
    }
};

} // namespace

// Drives the Curve Fit command as a user would and checks what it leaves behind. A test builds a
// sheet and a plot of some of its columns, sets up the answers for the dialogs, runs
// selectCurveFit and then reads the fits from the sheet, the labels and tables from the plot, and
// the steps from the undo stack. The answers must exist before the command runs, because the
// dialogs open inside it. Dialog rows count the Y variables from 0, so with columns {0, 1, 2, 3}
// row 0 is column 1 and row 2 is column 3.
class tst_PlotFitCommand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the plot rebuild is in place for all the
    // plots built below.
    void initTestCase() { installPlotRebuild(); }

    void linearRoad()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        QVERIFY(fp.window);
        // Cleared here so that the check further down proves that the command itself marked the
        // data window as changed, and not the building of the plot.
        sheet.window->setWindowChanged(false);
        DialogAnswers answers;
        // Rows 0 and 1 are columns 1 and 2. Column 3 has a row too but stays unticked, and must
        // come out without a fit.
        answers.tick({0, 1});
        fp.plot().selectCurveFit(RegInfo::Linear);
        QCOMPARE(answers.selectionsSeen, 1);
        QCOMPARE(answers.rowsSeen, 3);
        const RegInfo *a = fitOf(sheet, 1, RegInfo::Linear);
        const RegInfo *b = fitOf(sheet, 2, RegInfo::Linear);
        QVERIFY(a && b);
        QVERIFY(!fitOf(sheet, 3, RegInfo::Linear));
        QCOMPARE(a->pointCount, 100);
        QCOMPARE(b->pointCount, 100);
        // The index is the power of x: column 1 is fitted by 1 + 2x, and column 2 falls by 1 for
        // each step of x.
        QCOMPARE(a->coefficients.at(0), 1.0);
        QCOMPARE(a->coefficients.at(1), 2.0);
        QCOMPARE(b->coefficients.at(1), -1.0);
        // The curve stops at the data range.
        QCOMPARE(a->xPoints.first(), 0.0);
        QCOMPARE(a->xPoints.last(), 9.0);
        const auto labels = equationLabels(fp.plot());
        QCOMPARE(labels.size(), 2);
        // For a linear fit displayId is an index into the plot's labels. The second equation
        // stands 320 units below the first, 1840 against 1520, so the two do not cover each other.
        QCOMPARE(fp.plot().getLabels().at(a->displayId).position, QPointF(3200, 1520));
        QCOMPARE(fp.plot().getLabels().at(b->displayId).position, QPointF(3200, 1840));
        QCOMPARE(fp.plot().getLabels().at(a->displayId).labelId, short(0));
        QVERIFY(fp.window->isWindowChanged());
        QVERIFY(sheet.window->isWindowChanged());
        renderPlot(fp.plot(), QStringLiteral("mp_fit_linear.png"));

        // One undo step takes fits and labels back, and redo brings them.
        QUndoStack *stack = fp.window->undoStack();
        // Two fits and two labels from one run of the command make a single undo step, not one for
        // each variable.
        QCOMPARE(stack->count(), 1);
        // Undo takes the fits out of the sheet, so the pointers a and b are not used from here on;
        // each check looks its fit up again.
        stack->undo();
        QVERIFY(!fitOf(sheet, 1, RegInfo::Linear));
        QVERIFY(equationLabels(fp.plot()).isEmpty());
        stack->redo();
        QVERIFY(fitOf(sheet, 1, RegInfo::Linear));
        QCOMPARE(equationLabels(fp.plot()).size(), 2);
    }

    // A cancelled fit brings the menus back to the plot: an entry of the Fit
    // menu left checked shows again that the plot has no such fit.
    void cancelledFitLeavesTheMenuCheck()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        QVERIFY(fp.window);
        MPApplication *app = MPApplication::instance();
        // The window is shown, made active and reported to the application, so that the menus
        // follow this plot when the command brings them up to date.
        fp.window->show();
        QApplication::setActiveWindow(fp.window);
        app->receiveWindowActivation(fp.window);
        QAction *linear = app->getMenuItemAction(MenuActionIds::FitLinear);
        QVERIFY(linear && linear->isCheckable());
        // Stands in for the click: Qt flips a checkable entry before its command runs, so the
        // entry is already checked when the dialog opens.
        linear->setChecked(true);
        DialogAnswers answers;
        answers.acceptSelections = false;
        fp.plot().selectCurveFit(RegInfo::Linear);
        QCOMPARE(answers.selectionsSeen, 1);
        QVERIFY(!fitOf(sheet, 1, RegInfo::Linear));
        // No fit was made, so the check set by hand above must be gone again although the command
        // was cancelled.
        QVERIFY(!linear->isChecked());
    }

    // The columns labels and tables say how a kind shows its result: a linear fit by an equation
    // label, a polynomial by a table, the curves by neither. The weighted curve has one point for
    // each of the 10 data rows, while the other kinds take the 100 points of the fit options.
    void kindsThroughTheRoad_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("points");
        QTest::newRow("polynomial") << int(PlotTypes::Line) << int(RegInfo::Polynomial) << 0 << 1 << 100;
        QTest::newRow("weighted") << int(PlotTypes::Line) << int(RegInfo::Weighted) << 0 << 0 << 10;
        QTest::newRow("cubic spline") << int(PlotTypes::Line) << int(RegInfo::CubicSpline) << 0 << 0 << 100;
        QTest::newRow("smooth") << int(PlotTypes::Line) << int(RegInfo::Smooth) << 0 << 0 << 100;
        QTest::newRow("interpolate") << int(PlotTypes::Line) << int(RegInfo::Interpolate) << 0 << 0 << 100;
        QTest::newRow("column plot linear") << int(PlotTypes::Column) << int(RegInfo::Linear) << 1 << 0 << 100;
        QTest::newRow("probability plot linear") << int(PlotTypes::Probability) << int(RegInfo::Linear) << 1 << 0
                                                 << 100;
    }

    void kindsThroughTheRoad()
    {
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(int, labels);
        QFETCH(int, tables);
        QFETCH(int, points);
        Sheet sheet(fourColumns());
        // A probability plot has no X column.
        const QVector<int> columns = type == PlotTypes::Probability ? QVector<int>{1} : QVector<int>{0, 1};
        FitPlot fp(sheet, type, columns);
        DialogAnswers answers;
        // Row 0 is column 1 for each plot type here, with or without an X column, so the fit is
        // looked up in column 1 below.
        answers.tick({0});
        fp.plot().selectCurveFit(kind);
        const RegInfo *fit = fitOf(sheet, 1, kind);
        QVERIFY(fit);
        QCOMPARE(fit->pointCount, points);
        QCOMPARE(fit->xPoints.size(), points);
        // Each point is checked, because one undefined value inside the curve would not show in
        // the point counts.
        for (double y : fit->yPoints)
            QVERIFY(isDefinedNumber(y));
        QCOMPARE(equationLabels(fp.plot()).size(), labels);
        QCOMPARE(fitTables(fp.plot()).size(), tables);
        if (kind == RegInfo::Polynomial) {
            QCOMPARE(answers.ordersSeen, 1);
            // The order comes from the order dialog: a plot starts with 2, as cancelChangesNothing
            // shows, so 3 proves that the answer reached the fit. The plot's options must keep it
            // as well.
            QCOMPARE(fit->order, 3);
            QCOMPARE(fp.plot().getPlotSettings().fitOptions.polynomialOrder, 3);
            // For a polynomial displayId is an index into the plot's objects, not into its labels
            // as for a linear fit. Code that follows a displayId has to look at the kind first.
            QVERIFY(fp.plot().getObjects().at(fit->displayId).getObject() == fitTables(fp.plot()).first());
        }
        if (kind == RegInfo::Weighted) {
            QCOMPARE(answers.smoothingsSeen, 1);
            QCOMPARE(answers.proposedPercent, 67);
            // The same smoothing appears in two units: the fit holds a fraction and the plot's
            // options hold tenths of a percent, so 50 percent is 0.5 here and 500 there.
            QCOMPARE(fit->weightInfo.smoothFraction, 0.5);
            QCOMPARE(fp.plot().getPlotSettings().fitOptions.smoothing, 500);
        }
        QVERIFY(fp.window->isWindowChanged());
        renderPlot(fp.plot(), QStringLiteral("mp_fit_%1_%2.png").arg(type).arg(kind));
    }

    // A new fit's table goes where it covers no label or table already
    // shown: the equation of an earlier fit, an earlier table, the legend.
    void aNewFitTableStandsClearOfTheLabels_data()
    {
        QTest::addColumn<int>("firstKind");
        QTest::addColumn<int>("secondKind");
        QTest::newRow("linear, then polynomial") << int(RegInfo::Linear) << int(RegInfo::Polynomial);
        QTest::newRow("exponential, then polynomial") << int(RegInfo::Exponential) << int(RegInfo::Polynomial);
        QTest::newRow("polynomial twice") << int(RegInfo::Polynomial) << int(RegInfo::Polynomial);
    }

    void aNewFitTableStandsClearOfTheLabels()
    {
        QFETCH(int, firstKind);
        QFETCH(int, secondKind);
        Sheet sheet(fourColumns());
        // Column 2 is left out, so dialog row 1 is column 3. That is why the second fit is looked
        // up in column 3.
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 3});
        Plot &plot = fp.plot();
        {
            // Each run has its answers in a block of its own, so those of the first run are gone
            // before the second dialog opens.
            DialogAnswers answers;
            answers.tick({0});
            plot.selectCurveFit(firstKind);
        }
        {
            DialogAnswers answers;
            answers.tick({1});
            plot.selectCurveFit(secondKind);
        }
        const RegInfo *second = fitOf(sheet, 3, secondKind);
        QVERIFY(second && second->displayId >= 0);
        const QVector<PListObject> &list = plot.getOrderList();
        // Stays -1 if the second fit's table is not in the order list. The search starts at entry
        // 1, so a found table has an index above 0.
        int tableEntry = -1;
        for (int e = 1; e < list.size(); ++e)
            if (!list.at(e).isEmpty() && list.at(e).kind == PListObject::ObjectKind &&
                list.at(e).index == second->displayId)
                tableEntry = e;
        QVERIFY(tableEntry > 0);
        const QRectF table = plot.getListItemFrame(tableEntry, 0, false);
        // An empty rectangle intersects nothing, so without this check a table with no size would
        // pass the overlap test below.
        QVERIFY(!table.isEmpty());
        // Inside the plot's frame still.
        QVERIFY(plot.getPlotSettings().getLoResAxis().intersects(table));
        // Counts the entries really compared; without it the test would pass if the loop skipped
        // everything.
        int looked = 0;
        for (int e = 1; e < list.size(); ++e) {
            const PListObject &item = list.at(e);
            if (e == tableEntry || item.isEmpty() || !item.isVisible() ||
                (item.kind != PListObject::LabelKind && item.kind != PListObject::ObjectKind))
                continue;
            if (item.kind == PListObject::ObjectKind && plot.getObjects().at(item.index).getType() != TableObjectType)
                continue;
            const QRectF other = plot.getListItemFrame(e, 0, false);
            ++looked;
            // Frames that only touch at an edge do not intersect for QRectF; the test fails on a
            // shared area, however small.
            QVERIFY2(!other.intersects(table), qPrintable(QStringLiteral("entry %1 at %2,%3 %4x%5 under the table at %6,%7 %8x%9")
                                                              .arg(e).arg(other.x()).arg(other.y()).arg(other.width())
                                                              .arg(other.height()).arg(table.x()).arg(table.y())
                                                              .arg(table.width()).arg(table.height())));
        }
        QVERIFY(looked > 0);
    }

    // A scatter saved without its data and opened again (File > Open) draws
    // its legend as it did: the entries of fitted variables keep the fit's
    // line beside their marker, the others stay without one.
    void legendWithoutDataKeepsItsFitLines_data()
    {
        QTest::addColumn<QVector<int>>("fittedRows");
        QTest::newRow("the first of two fitted") << QVector<int>{0};
        QTest::newRow("the second of two fitted") << QVector<int>{1};
        QTest::newRow("both fitted") << QVector<int>{0, 1};
    }

    void legendWithoutDataKeepsItsFitLines()
    {
        QFETCH(QVector<int>, fittedRows);
        installPlotFiles();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("fitted.qpc"));
        MPApplication *app = MPApplication::instance();
        QImage before;
        QRect legend;
        {
            // The sheet, the plot and the answers end with this block, before the file is opened.
            // Only the picture and the legend's rectangle are carried over to the comparison.
            Sheet sheet(fourColumns());
            FitPlot fp(sheet, PlotTypes::Scatter, {0, 1, 2});
            QVERIFY(fp.window);
            DialogAnswers answers;
            answers.onSelections = [&fittedRows](CurveFitDialog &c) {
                for (int r : fittedRows)
                    c.table()->item(r, 1)->setCheckState(Qt::Checked);
            };
            fp.plot().selectCurveFit(RegInfo::Linear);
            const Plot &plot = fp.plot();
            const int group =
                plot.findNthObjectOfType(plot.findPlotGroupIndex(), GroupObjectType, GroupObject::LegendGroup, 1);
            QVERIFY(group > 0);
            // The legend's frame in the picture's pixels (144 dpi, twice the plot's units).
            const QRectF frame = plot.getListItemFrame(group, 0, false);
            // Left and top are cut to whole pixels and right and bottom rounded up, each with 2
            // pixels to spare, so no edge of the legend is lost. A left of 10.3 gives 20.6, then
            // 20, then 18; a right of 50.2 gives 100.4, then 101, then 103.
            legend = QRect(QPoint(int(frame.left() * 2) - 2, int(frame.top() * 2) - 2),
                           QPoint(int(std::ceil(frame.right() * 2)) + 2, int(std::ceil(frame.bottom() * 2)) + 2));
            before = RebuildFixture::render(fp.plot());
            QCOMPARE(saveAsBinaryPlot(fp.window, path, PlotFile::CurrentVersion, false, false), 0);
        }
        QVERIFY(!legend.isEmpty());
        const int plotsBefore = app->getPlotWindowList().size();
        QVERIFY(!OpenAFile(path, false, false, false));
        // The opened plot is taken as the last one in the list, which holds only if exactly one
        // window was added.
        QCOMPARE(app->getPlotWindowList().size(), plotsBefore + 1);
        auto *opened = qobject_cast<PlotWindow *>(app->getPlotWindowList().last().data());
        QVERIFY(opened);
        const QImage after = RebuildFixture::render(*opened->getPlot());
        // Closed before the pictures are compared, since a failed check leaves the function at
        // once and the window would stay open for the tests that follow.
        opened->closeWindow(MP::DiscardChanges);
        const QImage kept = before.copy(legend), shown = after.copy(legend);
        // Only the legend's part decides the test, but the whole pictures are kept when it
        // differs. This has to come before the check, which returns on failure.
        if (kept != shown) {
            RebuildFixture::keep(before, QStringLiteral("legend-with-data"));
            RebuildFixture::keep(after, QStringLiteral("legend-without-data"));
        }
        QVERIFY(kept == shown);
    }

    void curvesFollowScatteredData()
    {
        // The scatter comes from fast sine terms and not from random numbers, so each run fits the
        // same data. The x values go from 0 to 9.75 in steps of 0.25.
        QVector<double> x, a, b;
        for (int i = 0; i < 40; ++i) {
            x << i * 0.25;
            a << std::sin(i * 0.25) + 0.3 * std::sin(i * 7.3);
            b << 2 + std::cos(i * 0.25) + 0.2 * std::sin(i * 5.1);
        }
        Sheet sheet({x, a, b});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1, 2});
        {
            DialogAnswers answers;
            answers.percent = 30;
            answers.tick({0});
            fp.plot().selectCurveFit(RegInfo::Weighted);
        }
        {
            DialogAnswers answers;
            answers.tick({1});
            fp.plot().selectCurveFit(RegInfo::CubicSpline);
        }
        const RegInfo *smooth = fitOf(sheet, 1, RegInfo::Weighted);
        const RegInfo *spline = fitOf(sheet, 2, RegInfo::CubicSpline);
        QVERIFY(smooth && spline);
        // The smoothed curve has its points at the data's own x values, unlike the spline, which
        // is only held to the same two ends.
        QCOMPARE(smooth->xPoints, x);
        const auto [low, high] = std::minmax_element(a.begin(), a.end());
        for (double y : smooth->yPoints)
            QVERIFY(y >= *low - 0.5 && y <= *high + 0.5);
        // The spline runs over the data range and through the nodes.
        QCOMPARE(spline->xPoints.first(), x.first());
        QCOMPARE(spline->xPoints.last(), x.last());
        // An absolute bound is used because the spline's value at a node is computed and may
        // differ from the data in the last bits.
        QVERIFY(qAbs(spline->yPoints.first() - b.first()) < 1e-12);
        QVERIFY(qAbs(spline->yPoints.last() - b.last()) < 1e-12);
        QCOMPARE(fp.window->undoStack()->count(), 2);
        renderPlot(fp.plot(), QStringLiteral("mp_fit_scattered.png"));
    }

    void escapeDuringLowessRemovesItsFit_data()
    {
        QTest::addColumn<int>("abortAtPoll");
        QTest::addColumn<bool>("afterFirstFit");
        QTest::addColumn<bool>("firstKept");
        // The uncancelled run of both variables looks at the clock 56 times,
        // the first variable's first pass about 9 times.
        QTest::newRow("in the first pass") << 3 << false << false;
        // Look 20 lies after the roughly 9 looks of the first variable's first pass and well
        // before the 56 of the whole run. The last row leaves the count at 0 and waits for the
        // first fit instead, which is then kept.
        QTest::newRow("in a robustness pass") << 20 << false << false;
        QTest::newRow("in the second variable") << 0 << true << true;
    }

    void escapeDuringLowessRemovesItsFit()
    {
        QFETCH(int, abortAtPoll);
        QFETCH(bool, afterFirstFit);
        QFETCH(bool, firstKept);
        // So many rows make the smoothing run long enough to look at the clock many times; a short
        // run could end before the chosen look.
        enum { Rows = 3000 };
        QVector<double> x, a, b, c;
        for (int i = 0; i < Rows; ++i) {
            x << i;
            a << std::sin(i * 0.01) + 0.3 * std::sin(i * 7.3);
            b << std::cos(i * 0.01) + 0.2 * std::sin(i * 5.1);
            c << 0.5 * i + std::sin(i * 3.7);
        }
        Sheet sheet({x, a, b, c});
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        {
            DialogAnswers answers;
            answers.tick({2});
            fp.plot().selectCurveFit(RegInfo::Linear);
        }
        // A copy, not a pointer, because the aborted command works on the same sheet and the fit
        // must be compared with its state from before.
        const RegInfo linear = *fitOf(sheet, 3, RegInfo::Linear);
        const QPointF labelAt = fp.plot().getLabels().at(linear.displayId).position;
        QCOMPARE(fp.window->undoStack()->count(), 1);

        AbortMoment::abortAtPoll = abortAtPoll;
        AbortMoment::afterFirstFit = afterFirstFit;
        AbortMoment::sheet = &sheet;
        // The count is static and still holds the looks of the previous data row, so it starts
        // again here.
        AbortMoment::polls = 0;
        AbortCheck::setElapsedSource(AbortMoment::clock);
        // The beep count is a running total, so only its rise by one over the aborted run means
        // something.
        const int beeps = GetBeepCount();
        {
            DialogAnswers answers;
            answers.percent = 30;
            answers.tick({0, 1});
            fp.plot().selectCurveFit(RegInfo::Weighted);
        }
        // Taken out right after the run and before the first check: a failed check returns early,
        // and the clock would go on reading a sheet that no longer exists.
        AbortCheck::setElapsedSource(nullptr);
        // The abort came while the smoothing ran, not before it started.
        QVERIFY2(AbortMoment::polls >= std::max(abortAtPoll, 2), qPrintable(QString::number(AbortMoment::polls)));
        QCOMPARE(GetBeepCount(), beeps + 1);
        // The command must use up the abort request, or it would still be pending for the next
        // one.
        QVERIFY(!CheckAbortState());
        const RegInfo *first = fitOf(sheet, 1, RegInfo::Weighted);
        QCOMPARE(first != nullptr, firstKept);
        // A kept fit has to be complete, with one point for each row; a fit cut short may not stay
        // in the sheet.
        if (first)
            QCOMPARE(first->pointCount, int(Rows));
        QVERIFY(!fitOf(sheet, 2, RegInfo::Weighted));
        QCOMPARE(*fitOf(sheet, 3, RegInfo::Linear), linear);
        QCOMPARE(fp.plot().getLabels().at(linear.displayId).position, labelAt);
        // The one label is that of the linear fit made before, since a weighted fit adds no
        // equation.
        QCOMPARE(equationLabels(fp.plot()).size(), 1);
        // One step holds what the command left: the smoothing the user entered
        // and any fit finished before the abort.
        QCOMPARE(fp.window->undoStack()->count(), 2);
        QCOMPARE(fp.plot().getPlotSettings().fitOptions.smoothing, 300);
    }

    void cancelChangesNothing()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2});
        DialogAnswers answers;
        answers.tick({0, 1});
        answers.acceptSelections = false;
        fp.plot().selectCurveFit(RegInfo::Linear);
        // Shows that the dialog did open and was cancelled; the checks below would also hold if
        // the command had done nothing at all.
        QCOMPARE(answers.selectionsSeen, 1);
        QVERIFY(!fitOf(sheet, 1, RegInfo::Linear));
        QVERIFY(!fp.window->isWindowChanged());
        QCOMPARE(fp.window->undoStack()->count(), 0);
        QCOMPARE(fp.plot().getPlotSettings().fitOptions.polynomialOrder, 2);
    }

    void aPlotWithoutGroupsOpensNoDialog()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {});
        DialogAnswers answers;
        MessageCatcher messages;
        fp.plot().selectCurveFit(RegInfo::Linear);
        // With no group to fit the command ends before the dialog, and without a message. A group
        // that merely has no Y column takes another way, as the next test shows.
        QCOMPARE(answers.selectionsSeen, 0);
        QVERIFY(messages.texts.isEmpty());
    }

    void aPlotWithoutYVariablesShowsAnEmptyDialog()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        // The group loses its Y column after the build.
        fp.window->getPlotSelection().m_numColumns[0] = 1;
        DialogAnswers answers;
        MessageCatcher messages;
        fp.plot().selectCurveFit(RegInfo::Linear);
        // Here the dialog still opens, with no rows, and the message comes in addition to it.
        QCOMPARE(answers.selectionsSeen, 1);
        QCOMPARE(answers.rowsSeen, 0);
        QVERIFY2(messages.texts.contains(errorText(ErrorStrings::Err132)), qPrintable(messages.texts.join(QLatin1Char('|'))));
    }

    void oneRefusedVariableLeavesTheOthers()
    {
        QVector<QVector<double>> columns = fourColumns();
        columns[1][4] = 0; // no exponential through y = 0
        Sheet sheet(columns);
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2, 3});
        DialogAnswers answers;
        answers.tick({0, 1, 2});
        MessageCatcher messages;
        fp.plot().selectCurveFit(RegInfo::Exponential);
        // The whole list is compared, so the refused variable gives exactly one message and the
        // two others give none.
        QCOMPARE(messages.texts, QStringList{errorText(ErrorStrings::Err135)});
        QVERIFY(!fitOf(sheet, 1, RegInfo::Exponential));
        // The refused variable comes first, so these two fits show that the command goes on after
        // a refusal.
        QVERIFY(fitOf(sheet, 2, RegInfo::Exponential));
        QVERIFY(fitOf(sheet, 3, RegInfo::Exponential));
        QCOMPARE(fitOf(sheet, 3, RegInfo::Exponential)->pointCount, 100);
    }

    void uncheckingRemovesTheFitAndItsLabel()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1, 2});
        {
            DialogAnswers answers;
            answers.tick({0, 1});
            fp.plot().selectCurveFit(RegInfo::Linear);
        }
        QCOMPARE(equationLabels(fp.plot()).size(), 2);
        DialogAnswers answers;
        // Only row 0 is changed. Row 1 keeps the tick of its existing fit, and so its fit must
        // outlast the second run.
        answers.onSelections = [](CurveFitDialog &c) { c.table()->item(0, 1)->setCheckState(Qt::Unchecked); };
        fp.plot().selectCurveFit(RegInfo::Linear);
        QVERIFY(!fitOf(sheet, 1, RegInfo::Linear));
        QVERIFY(fitOf(sheet, 2, RegInfo::Linear));
        const auto labels = equationLabels(fp.plot());
        QCOMPARE(labels.size(), 1);
        // The label left over keeps its id 1; it does not move up to 0 when the first one goes.
        QCOMPARE(labels.first()->labelId, short(1));
        QCOMPARE(fp.window->undoStack()->count(), 2);
    }

    void fitOptionsRecomputeEveryFit()
    {
        Sheet sheet(fourColumns());
        FitPlot fp(sheet, PlotTypes::Line, {0, 1});
        {
            DialogAnswers answers;
            answers.tick({0});
            fp.plot().selectCurveFit(RegInfo::Linear);
        }
        // The hook plays the user in the options dialog. It finds the fields by their object
        // names, so renaming one in the dialog breaks this test.
        DataDialogRunner::setHook([](QDialog &d) {
            d.findChild<QSpinBox *>(QStringLiteral("numPoints"))->setValue(40);
            d.findChild<QCheckBox *>(QStringLiteral("r2CheckBox"))->setChecked(true);
            d.accept();
        });
        fp.plot().editFitOptions();
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(fp.plot().getPlotSettings().fitOptions.numPoints, 40);
        // The R squared choice lands in the application's master settings, while the number of
        // points belongs to the plot.
        QVERIFY(MPApplication::instance()->getMasterPlotSettings().fitOptions.isRSquared());
        // The fit made before with 100 points is computed again with 40; the new options do not
        // wait for the next fit. Undo must bring back both the option and the curve.
        QCOMPARE(fitOf(sheet, 1, RegInfo::Linear)->pointCount, 40);
        QVERIFY(!equationLabels(fp.plot()).first()->getText().contains(QStringLiteral("R=")));
        fp.window->undoStack()->undo();
        QCOMPARE(fp.plot().getPlotSettings().fitOptions.numPoints, 100);
        QCOMPARE(fitOf(sheet, 1, RegInfo::Linear)->pointCount, 100);
        // The master settings are shared by all plots, so the choice is set back by hand for the
        // tests that run later.
        MPApplication::instance()->getMasterPlotSettings().fitOptions.setRSquared(false);
    }

    void nistThroughThePlotAddsNoError_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("order");
        QTest::addColumn<double>("target");
        // A digit below a Householder QR in double precision on the same data.
        QTest::newRow("Norris") << QStringLiteral("Norris.dat") << int(RegInfo::Linear) << 1 << 11.5;
        QTest::newRow("Wampler2") << QStringLiteral("Wampler2.dat") << int(RegInfo::Polynomial) << 5 << 12.5;
        QTest::newRow("Wampler3") << QStringLiteral("Wampler3.dat") << int(RegInfo::Polynomial) << 5 << 8.2;
        QTest::newRow("Wampler4") << QStringLiteral("Wampler4.dat") << int(RegInfo::Polynomial) << 5 << 6.9;
    }

    // The data goes through the plot and, as pairs, straight into the fit functions. Equal
    // coefficients show that the way through the plot costs no accuracy, and the certified values
    // then show that the result itself is right.
    void nistThroughThePlotAddsNoError()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(int, order);
        QFETCH(double, target);
        QFile in(QStringLiteral(MP_TEST_DATA_DIR "/strd/linear/") + file);
        QVERIFY2(in.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(in.fileName()));
        QVector<double> x, y;
        QMap<int, double> certified;
        double certifiedRSquared = 0;
        // Splits the file in two: certified values are read only before the heading of the data
        // block, and number pairs only after it. Otherwise a two-word line of the text above could
        // be taken for a data point.
        bool data = false;
        while (!in.atEnd()) {
            const QString line = QString::fromLatin1(in.readLine()).trimmed();
            if (line.contains(QRegularExpression(QStringLiteral("^Data:\\s+y\\s+x$")))) {
                data = true;
                continue;
            }
            const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // "B0  estimate  deviation" in the certified block.
            if (!data && f.size() == 3 && f.at(0).size() == 2 && f.at(0).startsWith(QLatin1Char('B')))
                certified[f.at(0).mid(1).toInt()] = f.at(1).toDouble();
            if (!data && f.size() == 2 && f.at(0) == QLatin1String("R-Squared"))
                certifiedRSquared = f.at(1).toDouble();
            if (data && f.size() == 2) {
                // The files list y before x, while the sheet gets x as its first column.
                y << f.at(0).toDouble();
                x << f.at(1).toDouble();
            }
        }
        QVERIFY(x.size() > 10);
        // Sorted by x, as a plot reads them; the fit does not depend on order.
        Sheet sheet({x, y});
        FitPlot fp(sheet, PlotTypes::Scatter, {0, 1});
        DialogAnswers answers;
        answers.order = order;
        answers.tick({0});
        fp.plot().selectCurveFit(kind);
        const RegInfo *fit = fitOf(sheet, 1, kind);
        QVERIFY(fit);
        QVector<DataPair> pairs;
        for (int i = 0; i < x.size(); ++i)
            pairs << DataPair(x.at(i), y.at(i));
        QVector<double> expected(11, 0.0);
        // Both fit functions return false on success, hence the negation.
        QVERIFY(kind == RegInfo::Linear ? !simpleLinearFit(pairs, expected) : !polyFit(pairs, expected, order));
        for (int k = 0; k <= order; ++k)
            QCOMPARE(fit->coefficients.at(k), expected.at(k));
        // And right to the digits double precision allows.
        QCOMPARE(certified.size(), order + 1);
        // The digits are the negative decimal logarithm of the relative error, held between 0 and
        // 15: a value of 1.0001 for a true 1 has an error of 0.0001 and so 4 digits. Equal values
        // count as 15 without a division, which matters if the true value is 0.
        for (int k = 0; k <= order; ++k) {
            const double value = fit->coefficients.at(k), truth = certified.value(k);
            const double digits =
                value == truth ? 15.0 : qBound(0.0, -std::log10(std::fabs(value - truth) / std::fabs(truth)), 15.0);
            QVERIFY2(digits >= target, qPrintable(QStringLiteral("B%1: %2 digits").arg(k).arg(digits)));
        }
        // R as the label shows it, squared, against the certified R squared.
        QVERIFY(certifiedRSquared > 0);
        // The fit stores R, not its square. Squaring it also drops the sign, so a falling line
        // would be compared in the same way.
        const double r = fit->coefficients.at(CorrelationSlot);
        const double rDigits = r * r == certifiedRSquared
                                   ? 15.0
                                   : qBound(0.0, -std::log10(std::fabs(r * r - certifiedRSquared) / certifiedRSquared), 15.0);
        QVERIFY2(rDigits >= target, qPrintable(QStringLiteral("R squared: %1 digits").arg(rDigits)));
    }
};

MP_TEST_MAIN(tst_PlotFitCommand)
#include "tst_plotfitcommand.moc"
