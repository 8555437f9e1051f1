// Archived copies of a plot's data, extracting them, passing template fits
// and function plots with their hidden data window.

#include "plot/build/RebuildFixtures.h"

#include "core/Accessors.h"
#include "core/DashPatterns.h"
#include "shell/MenuActionIds.h"
#include "data/columns/RegInfo.h"
#include "formula/Calculator.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/windows/PlotWindow.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "support/MPTestMain.h"

#include <cmath>

using namespace AxisFixture;
using namespace RebuildFixture;

namespace
{

// Returns a bare pointer and deletes nothing. Tests get their windows through PlotWindows::make,
// so that they are closed even when a check fails halfway. The window starts from the master plot
// settings and has no data groups until the test adds them.
PlotWindow *newPlotWindow(int type)
{
    MPApplication *app = MPApplication::instance();
    return app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), type, false, false);
}

// Closes every plot window a test made.
struct PlotWindows {
    // Guarded pointers, because a test may close a window itself before the end. The destructor
    // doesn't walk this list.
    QVector<QPointer<PlotWindow>> made;
    PlotWindow *make(int type)
    {
        made << newPlotWindow(type);
        return made.last();
    }
    // Goes through the application's list rather than made, so plots created by the code under
    // test, such as those from buildFunctionPlot, are closed as well. Changes are discarded, so
    // edits made in a test don't matter. Locals are destroyed in reverse order: where PlotWindows
    // is declared first, the plots close after the sheets and dialog answers are gone.
    ~PlotWindows()
    {
        // A value, not a reference, so closing windows inside the loop can't disturb the
        // iteration.
        const auto all = MPApplication::instance()->getPlotWindowList();
        for (const auto &p : all)
            if (auto *w = qobject_cast<PlotWindow *>(p.data()))
                w->closeWindow(MP::DiscardChanges);
    }
};

// Compared before and after a failed build to show that no data window was left over.
int dataWindowCount()
{
    return MPApplication::instance()->getDataWindowList().size();
}

// Answers the function dialog with these options and this action.
struct FunctionAnswer {
    FunctionPlotOptions options;
    // With 1 the build makes a new plot window; with 0 it replots into the window whose id the
    // caller passes. The replot tests switch it to 0 after the first build.
    int action = 1;
    // False plays the user cancelling: the runner returns false and leaves the request's options
    // and action as they were.
    bool accept = true;
    // Counts function dialogs, cancelled ones included; requests of another kind are not counted.
    int asked = 0;
    PlotOptionDialogs::Runner previous;
    FunctionAnswer()
    {
        // The runner captures this, so the object must stay where it is while installed. Options,
        // action and accept are read at the time of the request, which lets a test change them
        // between two builds.
        previous = PlotOptionDialogs::setRunner([this](PlotOptionDialogs::Request &r) {
            // A request for another dialog gets the same answer as a cancel, so an unexpected
            // dialog makes the build fail instead of waiting for input.
            if (r.kind != PlotOptionDialogs::Kind::FunctionPlot)
                return false;
            ++asked;
            if (!accept)
                return false;
            *r.function = options;
            *r.action = action;
            return true;
        });
    }
    // Puts back the runner found at construction. Answers that overlap must therefore end in
    // reverse order of creation, which local variables do by themselves.
    ~FunctionAnswer() { PlotOptionDialogs::setRunner(previous); }
};

// The bounds are passed on unsorted: from goes to xMin even when it is the larger one, which the
// descending case (5 to 1) relies on.
FunctionPlotOptions function(const QString &text, double from, double to, int points, bool degrees = false)
{
    FunctionPlotOptions o;
    o.function = text;
    o.xMin = from;
    o.xMax = to;
    o.points = points;
    o.degrees = degrees ? 1 : 0;
    return o;
}

// The texts and ids of the labels in the plot's legend group.
QVector<QPair<QString, int>> legendEntries(const Plot &plot)
{
    QVector<QPair<QString, int>> out;
    // Looks below the plot group for the first legend group. A result of 0 or less counts as not
    // found and gives an empty list.
    const int group =
        plot.findNthObjectOfType(plot.findPlotGroupIndex(), GroupObjectType, GroupObject::LegendGroup, 1);
    // Follows the next links from the group's first entry; an index of 0 or less ends the chain.
    // Entries without a label are skipped. The number paired with each text is the label's id,
    // which the tests expect to match the variable's index, so the order and the assignment are
    // both checked.
    for (int e = group > 0 ? plot.getGroupIndex(group) : -1; e > 0; e = plot.getOrderList().at(e).next)
        if (const PlotLabel *label = plot.getOrderListLabel(e))
            out.append({label->getText(), label->labelId});
    return out;
}

// The texts of the labels of a kind, in label order.
QStringList labelTexts(const Plot &plot, int kind)
{
    // Free entries stay in the label vector and must be skipped, otherwise leftover texts could be
    // counted.
    QStringList out;
    for (const PlotLabel &label : plot.getLabels())
        if (!label.isFree() && label.kind == kind)
            out << label.getText();
    return out;
}

// Answers the plot selection dialog with this selection and Plot.
struct SelectionAnswer {
    PlotSelection selection;
    int asked = 0;
    PlotOptionDialogs::Runner previous;
    SelectionAnswer()
    {
        // Works like FunctionAnswer's runner, with the same need to stay in place while installed.
        // The selection is copied at the time of the request, so the test must fill it before it
        // starts the build.
        previous = PlotOptionDialogs::setRunner([this](PlotOptionDialogs::Request &r) {
            if (r.kind != PlotOptionDialogs::Kind::PlotSelection)
                return false;
            ++asked;
            *r.selection = selection;
            // Code 0 is the answer that stands for the Plot button; the return value separately
            // says that the dialog was accepted.
            r.code = 0;
            return true;
        });
    }
    ~SelectionAnswer() { PlotOptionDialogs::setRunner(previous); }
};

} // namespace

// Qt Test runs the private slots in order and feeds each test from the slot of the same name
// ending in _data, where there is one. All tests share one MPApplication, so windows, the
// calculator and the master settings outlive a single test; each test has to put back or close
// what it touches. Many of the functions tested return true for failure, hence the many negated
// checks.
class tst_GalleryPlot : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test; the buildPlot calls in the tests depend on it.
    void initTestCase() { installPlotRebuild(); }

    // Three groups use two sheets in the order a, b, a. Archiving must give two copies, with the
    // third group sent to the first copy instead of a third one.
    void groupsSharingAWindowShareOneCopy()
    {
        PlotWindows windows;
        Sheet a(tenRows()), b(tenRows());
        PlotWindow *w = windows.make(1);
        PlotSelection &sel = w->getPlotSelection();
        addGroup(sel, a, {0, 1});
        addGroup(sel, b, {0, 2});
        addGroup(sel, a, {0, 2});
        // Made live first, so that the check after archiving proves that archiving ends this
        // state.
        w->setActivePlot(true);
        // archivePlot returns false on success and true on failure.
        QVERIFY(!archivePlot(w));
        QVERIFY(!w->isActivePlot());
        QVERIFY(w->isGenFitTablePrivate());
        const QVector<int> copies = w->getArchiveDataList();
        QCOMPARE(copies.size(), 2);
        QCOMPARE(sel.m_dataWindowId[0], copies.at(0));
        QCOMPARE(sel.m_dataWindowId[1], copies.at(1));
        QCOMPARE(sel.m_dataWindowId[2], copies.at(0));
        // A group refers to its window in two fields, m_dataWindowId and m_winRef. Both must move
        // to the copy, or the group would point at two different windows.
        QCOMPARE(sel.m_winRef[2], copies.at(0));
        MPApplication *app = MPApplication::instance();
        QVERIFY(app->getDataWindowFromId(copies.at(0))->isArchived());
        // A plot that has copies keeps them.
        QVERIFY(!archivePlot(w));
        QCOMPARE(w->getArchiveDataList(), copies);
        // Closing the plot closes its copies.
        w->closeWindow(MP::DiscardChanges);
        QVERIFY(!app->getDataWindowFromId(copies.at(0)));
        QVERIFY(!app->getDataWindowFromId(copies.at(1)));
    }

    // Archiving works group by group and isn't rolled back. Group 0 already uses its copy when
    // group 1 fails, and group 2 is not reached.
    void aMissingWindowStopsTheArchiving()
    {
        PlotWindows windows;
        Sheet a(tenRows());
        PlotWindow *w = windows.make(1);
        PlotSelection &sel = w->getPlotSelection();
        addGroup(sel, a, {0, 1});
        addGroup(sel, a, {0, 2});
        // An id that no window has, set in both reference fields so that neither leads back to the
        // sheet.
        sel.m_dataWindowId[1] = sel.m_winRef[1] = 99999;
        addGroup(sel, a, {0, 2});
        QVERIFY(archivePlot(w));
        QCOMPARE(w->getArchiveDataList().size(), 1);
        QCOMPARE(sel.m_dataWindowId[0], w->getArchiveDataList().first());
        QCOMPARE(sel.m_dataWindowId[2], a.id); // after the stop: still linked
        QVERIFY(archivePlot(nullptr));
    }

    // The copy is deep: changing the live window after archiving changes
    // neither the copy nor the archived plot's picture after a refresh.
    void theCopyIsDeep()
    {
        PlotWindows windows;
        Sheet a(tenRows());
        PlotWindow *w = windows.make(1);
        addGroup(w->getPlotSelection(), a, {0, 1});
        MessageCatcher catcher;
        // buildPlot, too, returns false when it succeeds.
        QVERIFY(!w->getPlot()->buildPlot(1, false, false, false, 0));
        QVERIFY(!archivePlot(w));
        // Taken after archiving but before the live data change, so a later difference could come
        // only from the refresh.
        const QByteArray picture = w->getPlot()->getPlotPic().bytes();
        // Rows 0 to 9 of the plotted Y column become 1000 to 1009. A copy sharing its column with
        // the sheet would then show 1003 in row 3, not 7.
        for (int r = 0; r < 10; ++r)
            a.window->getColumn(1)->setDataValue(r, 1000 + r);
        DataWindow *copy = MPApplication::instance()->getDataWindowFromId(w->getArchiveDataList().first());
        QCOMPARE(copy->getColumn(1)->getDataValue(3), 7.0);
        QVERIFY(!w->getPlot()->buildPlot(0, false, false, false, 0));
        QCOMPARE(w->getPlot()->getPlotPic().bytes(), picture);
    }

    // Extracting the data while another plot is the live one archives that
    // other plot first, and the copies become ordinary, changed windows.
    void extractingArchivesTheLivePlot()
    {
        PlotWindows windows;
        Sheet a(tenRows()), b(tenRows());
        PlotWindow *old = windows.make(1);
        addGroup(old->getPlotSelection(), a, {0, 1});
        QVERIFY(!archivePlot(old));
        PlotWindow *live = windows.make(1);
        addGroup(live->getPlotSelection(), b, {0, 2});
        live->setActivePlot(true);
        // Remembered before the extraction, because the plot's list of archived copies is empty
        // afterwards.
        const int copyId = old->getArchiveDataList().first();
        // Returns true on success, the opposite of archivePlot.
        QVERIFY(old->getPlot()->extractPlotDataWindows());
        QVERIFY(old->isActivePlot());
        QVERIFY(!old->hasArchivedData());
        QVERIFY(!live->isActivePlot());
        QVERIFY(live->hasArchivedData());
        QVERIFY(live->getPlotSelection().m_dataWindowId[0] != b.id);
        DataWindow *extracted = MPApplication::instance()->getDataWindowFromId(copyId);
        QVERIFY(extracted && !extracted->isArchived());
        QVERIFY(extracted->isWindowChanged());
        QVERIFY(extracted->isVisible());
        // The copy itself becomes the ordinary window and keeps its id, so the plot's selection
        // stays valid without being redirected.
        QCOMPARE(old->getPlotSelection().m_dataWindowId[0], copyId);
        // Once extracted, the window no longer counts as the plot's archived copy, and PlotWindows
        // closes plot windows only, so the test closes it here.
        extracted->closeWindow(MP::DiscardChanges);
        // Without copies and without data: a beep only.
        PlotWindow *empty = windows.make(1);
        // The beep counter keeps running across tests, so the check compares it with its value
        // just before the click.
        const int beeps = GetBeepCount();
        empty->getPlot()->doExtractDataClicked();
        QCOMPARE(GetBeepCount(), beeps + 1);
    }

    // The template's k-th plotted variable hands its fits to the copy's k-th
    // variable; X columns and bubble sizes are no plotted variables.
    void templateFits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("templateColumns");
        QTest::addColumn<QVector<int>>("templateSecondRole");
        QTest::addColumn<int>("fitColumn");
        QTest::addColumn<QVector<int>>("targetColumns");
        QTest::addColumn<QVector<int>>("targetSecondRole");
        QTest::addColumn<int>("expected"); // the target column that gets the fit, -1 none
        QTest::newRow("first Y to first Y") << 1 << QVector<int>{0, 1, 2} << QVector<int>{} << 1
                                            << QVector<int>{2, 0, 1} << QVector<int>{} << 0;
        QTest::newRow("second Y to second Y") << 1 << QVector<int>{0, 1, 2} << QVector<int>{} << 2
                                              << QVector<int>{2, 0, 1} << QVector<int>{} << 1;
        QTest::newRow("X columns pass nothing") << 1 << QVector<int>{0, 1} << QVector<int>{} << 0
                                                << QVector<int>{1, 2} << QVector<int>{} << -1;
        QTest::newRow("bubble sizes are left out") << 29 << QVector<int>{0, 1, 2, 3} << QVector<int>{2} << 3
                                                   << QVector<int>{0, 2, 3, 1} << QVector<int>{1} << 1;
        QTest::newRow("a bubble size passes nothing") << 29 << QVector<int>{0, 1, 2} << QVector<int>{2} << 2
                                                      << QVector<int>{0, 1, 2} << QVector<int>{2} << -1;
    }

    void templateFits()
    {
        QFETCH(int, type);
        QFETCH(QVector<int>, templateColumns);
        QFETCH(QVector<int>, templateSecondRole);
        QFETCH(int, fitColumn);
        QFETCH(QVector<int>, targetColumns);
        QFETCH(QVector<int>, targetSecondRole);
        QFETCH(int, expected);
        PlotWindows windows;
        // Both sheets have the same shape and values, so only the selected columns decide where a
        // fit goes.
        Sheet source({{1, 2}, {3, 4}, {5, 6}, {7, 8}}), target({{1, 2}, {3, 4}, {5, 6}, {7, 8}});
        PlotWindow *from = windows.make(type);
        PlotWindow *to = windows.make(type);
        addGroup(from->getPlotSelection(), source, templateColumns, templateSecondRole);
        addGroup(to->getPlotSelection(), target, targetColumns, targetSecondRole);
        source.window->getCurveFitList(fitColumn).append(RegInfo(RegInfo::Power));
        // A template with no fit to hand over is a success too: the cases that expect -1 also
        // return false.
        QVERIFY(!duplicateCurveFitTemplates(from, to));
        // Checks all four columns, so a fit that lands on an additional column fails the test as
        // well.
        for (int c = 0; c < 4; ++c) {
            QCOMPARE(target.window->columnHasCurveFit(c), c == expected);
            if (c == expected)
                QCOMPARE(int(target.window->getCurveFitList(c).first().type), int(RegInfo::Power));
        }
        // A missing target window is reported.
        to->getPlotSelection().m_dataWindowId[0] = 99999;
        // The missing window is an error only if there is a fit to deliver. In the cases that
        // expect -1 nothing has to be written, and the call still succeeds.
        QCOMPARE(duplicateCurveFitTemplates(from, to), expected >= 0);
    }

    // A template plot is copied whole onto the new data: its settings and
    // items stay, the legend and title follow the new columns, and the
    // template keeps its own data.
    void templateBuildsACopyOnNewData()
    {
        PlotWindows windows;
        MPApplication *app = MPApplication::instance();
        Sheet a(tenRows()), b(tenRows());
        const QStringList names{"time", "speed", "height"};
        // The two sheets differ in both names and values: a's columns are a0, a1 and a2, while b's
        // are time, speed and height with every value raised by 100. Labels or data taken from the
        // wrong sheet therefore show up.
        for (int c = 0; c < 3; ++c) {
            a.window->getColumn(c)->getColumnInfo().setColumnName(QStringLiteral("a%1").arg(c));
            b.window->getColumn(c)->getColumnInfo().setColumnName(names.at(c));
            for (int r = 0; r < 10; ++r)
                b.window->getColumn(c)->setDataValue(r, 100 + b.window->getColumn(c)->getDataValue(r));
        }
        PlotWindow *tpl = windows.make(PlotTypes::Line);
        Plot &from = *tpl->getPlot();
        addGroup(from.getPlotSelection(), a, {0, 1, 2});
        QVERIFY(!from.buildPlot(1, false, false, false, 0));
        // The user's own look: fixed Y limits, variable styles and a note.
        PlotSettings &fs = from.getPlotSettings();
        linear(fs.axisOptions.y, 0, 50, 10);
        // The fixed bits keep a rebuild from fitting the axis to the data. The new data start
        // above 100, so limits of 0 to 50 in the copy can only come from the template.
        fs.axisOptions.y.limits.setOptionsBit(ALimits::FixedMin | ALimits::FixedMax);
        fs.variables[0].main.lineColor = 5;
        fs.variables[1].main.marker = 3;
        fs.variables[1].main.lineStyle = 2;
        const int note = from.hAddLbl(fs, QStringLiteral("note"), 1, 120, 80, 0, 0, PlotLabel::StandardKind);
        QVERIFY(note > 0);
        QVERIFY(!from.buildPlot(3, false, false, false, 0));
        tpl->setActivePlot(true);
        // Copied after the last build of the template, so that the list includes the note and
        // doesn't change with later work on the plot.
        const QVector<PListObject> templateItems = from.getOrderList();
        const QStringList templateTexts = labelTexts(from, PlotLabel::StandardKind);
        QVERIFY(templateTexts.contains(QStringLiteral("note")));

        // The dialog offers the data windows on screen.
        b.window->show();
        SelectionAnswer answer;
        // X is column 0, followed by column 2 and then column 1. The swapped order makes the
        // expected legend height for variable 0 and speed for variable 1, which a copy that
        // ignored the chosen order would miss.
        addGroup(answer.selection, b, {0, 2, 1});
        int id = tpl->getWindowId();
        QVERIFY(!getVariableSelection(PlotTypes::Line, id, true, false, true, false));
        QCOMPARE(answer.asked, 1);
        PlotWindow *copy = nullptr;
        // The copy is recognised as the plot window that isn't the template. This needs earlier
        // tests to have closed their plots.
        for (const auto &p : app->getPlotWindowList())
            if (auto *w = qobject_cast<PlotWindow *>(p.data()); w && w != tpl)
                copy = w;
        QVERIFY(copy);
        windows.made << copy;
        const Plot &to = *copy->getPlot();

        // The copy shows the new data in the template's settings.
        QVERIFY(copy->isActivePlot());
        QVERIFY(!copy->hasArchivedData());
        QCOMPARE(to.getPlotSelection().m_dataWindowId[0], b.id);
        QCOMPARE(to.getPlotSelection().m_columns[0][1], qint16(2));
        const PlotSettings &ts = to.getPlotSettings();
        QCOMPARE(ts.plotType, int(PlotTypes::Line));
        QCOMPARE(ts.axisOptions.y.limits.min, 0.0);
        QCOMPARE(ts.axisOptions.y.limits.max, 50.0);
        QCOMPARE(ts.axisOptions.y.limits.majorStep, 10.0);
        QCOMPARE(ts.variables[0].main.lineColor, fs.variables[0].main.lineColor);
        QCOMPARE(ts.variables[1].main.marker, fs.variables[1].main.marker);
        QCOMPARE(ts.variables[1].main.lineStyle, fs.variables[1].main.lineStyle);
        // Its items are the template's, item for item, the note included.
        QCOMPARE(to.getOrderList().size(), templateItems.size());
        // The sizes are compared first, so the index is valid in both lists. Kinds are compared in
        // order, which also catches items that moved.
        for (int e = 0; e < templateItems.size(); ++e)
            QCOMPARE(int(to.getOrderList().at(e).kind), int(templateItems.at(e).kind));
        QCOMPARE(labelTexts(to, PlotLabel::StandardKind), templateTexts);
        // A template keeps its own title.
        QCOMPARE(labelTexts(to, PlotLabel::TitleKind), QStringList{a.window->getWindowName()});
        QCOMPARE(legendEntries(to), (QVector<QPair<QString, int>>{{"height", 0}, {"speed", 1}}));
        QVERIFY(to.checkOrderList().isEmpty());

        // The template kept its look and its own data, now in hidden copies.
        QVERIFY(!tpl->isActivePlot());
        QVERIFY(tpl->hasArchivedData());
        // The id must differ from both sheets: the template may neither stay linked to a nor be
        // switched to the new data in b.
        const int kept = from.getPlotSelection().m_dataWindowId[0];
        QVERIFY(kept != a.id && kept != b.id);
        QVERIFY(app->getDataWindowFromId(kept)->isArchived());
        QCOMPARE(legendEntries(from), (QVector<QPair<QString, int>>{{"a1", 0}, {"a2", 1}}));
        QCOMPARE(fs.variables[0].main.lineColor, short(5));
    }

    // Each case lists the expected values for rows 0, 1 and the last point. With 2 points the last
    // point is row 1, so its value appears twice. The points are evenly spaced with both ends
    // included: from 5 to 1 with 5 points the step is (1 - 5) / 4 = -1, giving 5, 4 and finally 1.
    void functionData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("degrees");
        // The size of the data window, not the number of points: 50 points still get 100 rows, and
        // 250 points get 300.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVector<double>>("x"); // rows 0, 1 and the last point
        QTest::addColumn<QVector<double>>("y");
        QTest::newRow("2 points are exactly the ends")
            << "X + 1" << 0.1 << 0.7 << 2 << false << 100 << QVector<double>{0.1, 0.7, 0.7}
            << QVector<double>{1.1, 1.7, 1.7};
        QTest::newRow("descending") << "X" << 5.0 << 1.0 << 5 << false << 100 << QVector<double>{5, 4, 1}
                                    << QVector<double>{5, 4, 1};
        QTest::newRow("50 points keep 100 rows") << "2*X" << 0.0 << 49.0 << 50 << false << 100
                                                 << QVector<double>{0, 1, 49} << QVector<double>{0, 2, 98};
        QTest::newRow("250 points make 300 rows") << "X" << 1.0 << 250.0 << 250 << false << 300
                                                  << QVector<double>{1, 2, 250} << QVector<double>{1, 2, 250};
        QTest::newRow("only the first line") << "X*2\nX*3" << 0.0 << 2.0 << 3 << false << 100
                                             << QVector<double>{0, 1, 2} << QVector<double>{0, 2, 4};
        QTest::newRow("degrees") << "sin(X)" << 0.0 << 90.0 << 2 << true << 100 << QVector<double>{0, 90, 90}
                                 << QVector<double>{0, 1, 1};
        QTest::newRow("radians") << "sin(X)" << 0.0 << 90.0 << 2 << false << 100
                                 << QVector<double>{0, 90, 90} << QVector<double>{0, std::sin(90.0), std::sin(90.0)};
        // The last statement runs first: column 0 grows by 100 before c1 is set.
        QTest::newRow("statements run last first") << "c0*2; c0 = c0 + 100" << 0.0 << 1.0 << 2 << false << 100
                                                   << QVector<double>{100, 101, 101}
                                                   << QVector<double>{200, 202, 202};
    }

    void functionData()
    {
        QFETCH(QString, text);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, points);
        QFETCH(bool, degrees);
        QFETCH(int, rows);
        QFETCH(QVector<double>, x);
        QFETCH(QVector<double>, y);
        Calculator *calculator = MPApplication::instance()->getCalculator();
        // Each case runs with the calculator in both angle modes. The result must follow the
        // degrees option alone, and the calculator must be back in its own mode afterwards.
        for (const bool calculatorDegrees : {false, true}) {
            calculator->setDegRadMode(calculatorDegrees);
            FunctionPlotOptions options = function(text, from, to, points, degrees);
            int id = -1;
            MessageCatcher catcher;
            QVERIFY2(!buildFunctionPlotData(options, id), qPrintable(catcher.texts.join('|')));
            QCOMPARE(calculator->isDegreeMode(), calculatorDegrees);
            DataWindow *window = MPApplication::instance()->getDataWindowFromId(id);
            QVERIFY(window && window->isArchived() && !window->isVisible());
            QCOMPARE(window->getMaxRows(), rows);
            const int last = points - 1;
            const AbstractDataColumn *c0 = window->getColumn(0).data();
            const AbstractDataColumn *c1 = window->getColumn(1).data();
            const QVector<int> at{0, 1, last};
            for (int k = 0; k < 3; ++k) {
                QCOMPARE(c0->getDataValue(at.at(k)), x.at(k));
                // An absolute tolerance, because QCOMPARE compares doubles relative to their size
                // and would reject a tiny rounding error where 0 is expected.
                QVERIFY(std::abs(c1->getDataValue(at.at(k)) - y.at(k)) < 1e-9);
                QVERIFY(c0->isFilledNotMasked(at.at(k)));
            }
            // Row indexes start at 0, so row number points is the first one after the data. It and
            // the last row must be empty, or the curve would get additional points.
            QVERIFY(!c0->isFilled(points));
            QVERIFY(!c0->isFilled(rows - 1));
            // No plot has taken over this hidden window, so the test has to close it in each
            // round.
            window->closeWindow(MP::DiscardChanges);
        }
    }

    // A failing formula leaves neither a hidden data window nor a hidden,
    // unbuilt plot window behind.
    void aFailedFunctionLeavesNothing()
    {
        PlotWindows windows;
        FunctionAnswer answer;
        answer.options = function("nosuchfunction(X", 0, 1, 10);
        MPApplication *app = MPApplication::instance();
        // Counted before the build, so that windows from elsewhere don't affect the comparison.
        const int data = dataWindowCount(), plots = app->getPlotWindowListCount();
        int id = -1;
        MessageCatcher catcher;
        // Returns true when nothing was plotted, both for a formula that fails and for a cancelled
        // dialog; only the failing formula is checked for a message.
        QVERIFY(buildFunctionPlot(id));
        QCOMPARE(answer.asked, 1);
        QVERIFY(!catcher.texts.isEmpty());
        QCOMPARE(dataWindowCount(), data);
        QCOMPARE(app->getPlotWindowListCount(), plots);
        // Cancel changes nothing either.
        answer.accept = false;
        QVERIFY(buildFunctionPlot(id));
        QCOMPARE(app->getPlotWindowListCount(), plots);
    }

    void functionPlots()
    {
        PlotWindows windows;
        Sheet live(tenRows());
        PlotWindow *previous = windows.make(1);
        addGroup(previous->getPlotSelection(), live, {0, 1});
        previous->setActivePlot(true);
        live.window->getCurveFitList(1).append(RegInfo(RegInfo::Linear));
        // Cleared after the fit was added, so the changed mark seen later must come from building
        // the function plot.
        live.window->setWindowChanged(false);
        FunctionAnswer answer;
        answer.options = function("sin(X) + X/3", -5, 5, 200);
        MPApplication *app = MPApplication::instance();
        // -1 stands for no existing plot window; together with action 1 the build creates a new
        // one.
        int none = -1;
        MessageCatcher catcher;
        QVERIFY(!buildFunctionPlot(none));
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join('|')));
        // The previous live plot keeps its own copy of its data.
        QVERIFY(previous->hasArchivedData());
        QVERIFY(previous->getPlotSelection().m_dataWindowId[0] != live.id);
        // The new plot deleted the live window's fits and marked it changed;
        // the previous plot keeps its fit on its own copy.
        QVERIFY(!live.window->columnHasCurveFit(1));
        QVERIFY(live.window->isWindowChanged());
        // This depends on the order inside the build: the previous plot must be archived before
        // the live window's fits are deleted, or its copy would have lost the fit too.
        QVERIFY(app->getDataWindowFromId(previous->getPlotSelection().m_dataWindowId[0])->columnHasCurveFit(1));
        // The id variable isn't used to find the result; the new plot has become the active one
        // and is looked up that way.
        PlotWindow *made = app->getPlotWindowFromId(app->getActivePlotWindowId());
        QVERIFY(made && made != previous);
        QCOMPARE(made->getPlotType(), 21);
        QVERIFY(made->isVisible());
        QCOMPARE(made->getArchiveDataList().size(), 1);
        const int firstData = made->getArchiveDataList().first();
        QCOMPARE(made->getPlotSelection().m_dataWindowId[0], firstData);
        const int entry = made->getPlot()->findPlotTitle();
        QCOMPARE(made->getPlot()->getOrderListLabel(entry)->getText(), QStringLiteral("Y = sin(X) + X/3"));
        // A replot makes new data and keeps exactly one archived window.
        answer.action = 0;
        answer.options = function("X*X", 0, 3, 4);
        int id = made->getWindowId();
        const int plots = app->getPlotWindowListCount();
        QVERIFY(!buildFunctionPlot(id));
        QCOMPARE(app->getPlotWindowListCount(), plots);
        QCOMPARE(made->getArchiveDataList().size(), 1);
        // The replot doesn't refill the old hidden window but makes another one with a new id and
        // closes the old one, so an id kept from before a replot finds nothing.
        QVERIFY(made->getArchiveDataList().first() != firstData);
        QVERIFY(!app->getDataWindowFromId(firstData));
        DataWindow *data = app->getDataWindowFromId(made->getArchiveDataList().first());
        // Four points from 0 to 3 give X = 0, 1, 2 and 3, so row 3 holds 3 * 3 = 9.
        QCOMPARE(data->getColumn(1)->getDataValue(3), 9.0);
        QCOMPARE(made->getPlot()->getOrderListLabel(made->getPlot()->findPlotTitle())->getText(),
                 QStringLiteral("Y = X*X"));
    }

    // Gallery > Function, as the menu runs it: the plot names its curve by
    // the formula (title, Y axis and legend; X for the X axis), draws a line
    // with no markers, and leaves the user's calculator showing what it did.
    void functionPlotFromTheGalleryMenu_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("name");
        QTest::newRow("sine") << "sin(X)" << "Y = sin(X)";
        QTest::newRow("parabola") << "X*X + 1" << "Y = X*X + 1";
        QTest::newRow("damped wave") << "exp(-X/2)*cos(3*X)" << "Y = exp(-X/2)*cos(3*X)";
    }

    void functionPlotFromTheGalleryMenu()
    {
        QFETCH(QString, formula);
        QFETCH(QString, name);
        PlotWindows windows;
        MPApplication *app = MPApplication::instance();
        Calculator *calculator = GetCalculator();
        // Starts from a known stack, since the calculator is shared by all tests.
        calculator->initCStack();
        for (const double value : {12.5, -3.0, 7.25})
            calculator->pushValue(value, true);
        calculator->setAlphaRegister(QStringLiteral("mine"));
        // Records every level of the stack, not just the three pushed values, so values left
        // behind by evaluating the formula are noticed at any depth.
        QVector<double> stack;
        for (int level = 0; level < Calculator::StackSize; ++level)
            stack << calculator->getStackValue(level);
        FunctionAnswer answer;
        answer.options = function(formula, 0, 6, 200);
        MessageCatcher catcher;
        // Triggering the action runs its slots directly, so the dialog has been answered and the
        // plot built when this returns.
        app->getMenuItemAction(MenuActionIds::GalleryFunction)->trigger();
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join('|')));
        QCOMPARE(answer.asked, 1);
        PlotWindow *made = app->getPlotWindowFromId(app->getActivePlotWindowId());
        QVERIFY(made && made->getPlotType() == 21);
        const Plot &plot = *made->getPlot();
        QCOMPARE(legendEntries(plot), (QVector<QPair<QString, int>>{{name, 0}}));
        QCOMPARE(labelTexts(plot, PlotLabel::TitleKind), QStringList{name});
        // The axis titles and everything else: the formula and X, never a column's letter.
        QStringList all;
        for (const PlotLabel &label : plot.getLabels())
            if (!label.isFree())
                all << label.getText();
        // Exactly three labels carry the formula: the title, the Y axis and the legend entry. A
        // fourth would be a duplicate, and fewer would mean that one of them kept another name.
        QCOMPARE(all.count(name), 3);
        QVERIFY2(all.contains(QStringLiteral("X")), qPrintable(all.join('|')));
        // A and B would be the letters of the two data columns; finding one means that a label was
        // named after the hidden window's column instead of the formula.
        QVERIFY2(!all.contains(QStringLiteral("A")) && !all.contains(QStringLiteral("B")), qPrintable(all.join('|')));
        QVERIFY(plot.record().markers.isEmpty());
        QCOMPARE(plot.getPlotSettings().variables.at(0).main.markerShow, short(0));
        QVERIFY(plot.getPlotSettings().variables.at(0).main.lineStyle != NoLineStyle);
        QVERIFY(!plot.record().picture.isEmpty());
        for (int level = 0; level < Calculator::StackSize; ++level)
            QCOMPARE(calculator->getStackValue(level), stack.at(level));
        QCOMPARE(calculator->getAlphaRegister(), QStringLiteral("mine"));

        // Markers the user gives the plot stay through a replot.
        made->getPlot()->getPlotSettings().variables[0].main.markerShow = 2;
        // Replots with the same formula into the same window, so the marker setting is the only
        // thing that changed since the first build.
        answer.action = 0;
        int id = made->getWindowId();
        QVERIFY(!buildFunctionPlot(id));
        QVERIFY(!made->getPlot()->record().markers.isEmpty());
    }

    // A new function plot draws no markers while the default plot has the
    // built-in ones; markers the user set as the default are kept.
    void functionPlotMarkersFollowTheUsersDefault_data()
    {
        // A value of -1 isn't a setting but asks the test to put in the program's built-in marker
        // value; the other numbers are used as they are.
        QTest::addColumn<int>("masterShow");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("markers");
        QTest::newRow("built-in default") << -1 << 0 << false;
        QTest::newRow("none") << 0 << 0 << false;
        QTest::newRow("a count") << 1 << 1 << true;
        QTest::newRow("every Nth") << 4 << 4 << true;
    }

    void functionPlotMarkersFollowTheUsersDefault()
    {
        QFETCH(int, masterShow);
        QFETCH(int, shown);
        QFETCH(bool, markers);
        PlotWindows windows;
        MPApplication *app = MPApplication::instance();
        // A reference to the shared master settings that new plots start from, so writing to it
        // affects later tests until it is put back.
        VSettings &master = GetMasterPlotSettings().variables[0].main;
        const VSettings saved = master;
        QVector<VariableSettings> builtIn;
        // Reads the built-in marker value from the program instead of repeating it here, so the
        // first case stays right if the built-in value changes.
        SetVariableSettingsDefaults(builtIn, master.markerSize);
        master.markerShow = masterShow < 0 ? builtIn.at(0).main.markerShow : short(masterShow);
        master.markerCount = 10;
        FunctionAnswer answer;
        answer.options = function("sin(X)", 0, 6, 200);
        MessageCatcher catcher;
        app->getMenuItemAction(MenuActionIds::GalleryFunction)->trigger();
        // Put back before the first check, because a failing QVERIFY or QCOMPARE leaves the
        // function at once and would pass the altered defaults on to later tests.
        master = saved;
        QVERIFY2(catcher.texts.isEmpty(), qPrintable(catcher.texts.join('|')));
        PlotWindow *made = app->getPlotWindowFromId(app->getActivePlotWindowId());
        QVERIFY(made && made->getPlotType() == 21);
        const Plot &plot = *made->getPlot();
        // The built-in default turns into 0 for a function plot, while the user's own 1 and 4
        // arrive unchanged.
        QCOMPARE(int(plot.getPlotSettings().variables.at(0).main.markerShow), shown);
        QCOMPARE(!plot.record().markers.isEmpty(), markers);
        QVERIFY(!plot.record().picture.isEmpty());
    }
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file; its
// generated code needs the full class definition above it.
MP_TEST_MAIN(tst_GalleryPlot)
#include "tst_galleryplot.moc"
