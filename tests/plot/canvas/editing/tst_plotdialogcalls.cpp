/*
 * Runs a plot's dialog commands with scripted answers in place of the dialogs, then checks what is
 * left behind: the model, the resolution, the signals sent and the undo stack. A data row pairs a
 * command with a callback that fills in the dialog's request, and DialogAnswers notes the kinds of
 * dialog asked for. EditModel snapshots from before and after a command show whether anything
 * changed and whether undo and redo are exact. The answers must be in place before the command
 * runs, since it asks for them while running. The application's master settings outlive a test, so
 * a saved copy is put back.
 */
#include "EditingFixtures.h"
#include "plot/build/DialogAnswers.h"
#include "plot/windows/EditWindow.h"

#include "plot/objects/LineObject.h"
#include "support/MPTestMain.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace
{

using Kind = PlotOptionDialogs::Kind;
using Answer = std::function<bool(PlotOptionDialogs::Request &)>;
using Call = std::function<bool(EditWindow &)>;
using Check = std::function<void(EditWindow &)>;

// Looks the line up again at each call, so no pointer has to be kept over an edit or an undo. The
// cast is unchecked: w.line must still be the entry of a LineObject.
const LineObject *lineOf(EditWindow &w)
{
    return static_cast<const LineObject *>(w.plot->getOrderListObject(w.line));
}

} // namespace

// QFETCH and addColumn carry these types through QVariant, which needs them declared as metatypes.
// The macro has to stand at global scope, hence after the unnamed namespace closes.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(PlotOptionDialogs::Kind)

class tst_PlotDialogCalls : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs a slot ending in _data first and then its namesake once for each row that was
    // added; a slot without such a partner runs once.
    void editIsOneUndoStep_data();
    void editIsOneUndoStep();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void plotViewClamps_data();
    void plotViewClamps();
    void lineWithoutArrowHeadOpensNothing();
    void removeFitWithoutVariableDoesNothing();
    void styleKeepsTheFunction();
    void rulersShownAgainSayNothing();
};

void tst_PlotDialogCalls::editIsOneUndoStep_data()
{
    // kind is the dialog expected, answer plays the user, call runs the command and check inspects
    // the plot afterwards. The answer's result stands for OK or Cancel. Names and types must match
    // the QFETCH lines of the test.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<Call>("call");
    QTest::addColumn<Check>("check");

    QTest::newRow("text options: family of plain labels")
        << Kind::TextOptions
        << Answer([](PlotOptionDialogs::Request &r) {
               // One family is changed, and of the eleven masks just the matching first one is
               // set, so the check can expect the font in the settings as well as on the label
               // already in the plot.
               r.settings->labelAttributes[0].family = QStringLiteral("Courier");
               *r.labelMasks = QVector<int>(11, 0);
               (*r.labelMasks)[0] = 1;
               return true;
           })
        << Call([](EditWindow &w) { return w.plot->callTextOptionsDialog(); })
        << Check([](EditWindow &w) {
               const PlotLabel *label = w.plot->getOrderListLabel(w.label);
               QCOMPARE(label->getLabelAttributes().family, QStringLiteral("Courier"));
               QCOMPARE(w.plot->getPlotSettings().labelAttributes.at(0).family, QStringLiteral("Courier"));
           });

    QTest::newRow("value label format")
        << Kind::NumberFormat
        << Answer([](PlotOptionDialogs::Request &r) {
               r.format->setShowTrailingZeros(!r.format->showTrailingZeros());
               return true;
           })
        << Call([](EditWindow &w) {
               // The callbacks share nothing but the window, so the old state is left on it as a
               // property for the check to read.
               w.window->setProperty("zeros", w.plot->getPlotSettings().valueLabelFormat.showTrailingZeros());
               return w.plot->ValueLabelFormatDialog();
           })
        << Check([](EditWindow &w) {
               QCOMPARE(w.plot->getPlotSettings().valueLabelFormat.showTrailingZeros(),
                        !w.window->property("zeros").toBool());
           });

    // A page of height 5 inches with width 0 keeps the page's proportions.
    QTest::newRow("plot size: page width 0")
        << Kind::PlotSize
        << Answer([](PlotOptionDialogs::Request &r) {
               *r.plotSize = PlotOptionDialogs::PlotSizeRecord();
               r.plotSize->setPageSize = true;
               // Sizes are given in hundredths of an inch: 500 is 5 inches, and 5 x 72 gives the
               // 360 points checked below.
               r.plotSize->pageSize = QSizeF(0, 500);
               return true;
           })
        << Call([](EditWindow &w) {
               const QRectF port = w.plot->getPlotSettings().dimensions.portRect;
               w.window->setProperty("ratio", port.width() / port.height());
               return w.plot->PlotSizeDialog();
           })
        << Check([](EditWindow &w) {
               const QRectF port = w.plot->getPlotSettings().dimensions.portRect;
               QCOMPARE(port.height(), 360.0);
               QVERIFY(std::fabs(port.width() / port.height() - w.window->property("ratio").toDouble()) < 1e-9);
           });

    // The page is set too: a page scaled with a 30-point axis would be
    // below its smallest size.
    QTest::newRow("plot size: axis 10 x 10 is at least 30 points")
        << Kind::PlotSize
        << Answer([](PlotOptionDialogs::Request &r) {
               *r.plotSize = PlotOptionDialogs::PlotSizeRecord();
               r.plotSize->setPageSize = true;
               r.plotSize->pageSize = QSizeF(1000, 1000);
               r.plotSize->setAxisSize = true;
               // 10 hundredths of an inch are 7.2 points, under the limit, so both sides come out
               // as 30. The page of 1000 is 10 inches, or 720 points.
               r.plotSize->axisSize = QSizeF(10, 10);
               return true;
           })
        << Call([](EditWindow &w) { return w.plot->PlotSizeDialog(); })
        << Check([](EditWindow &w) {
               const QRectF axis = w.plot->getPlotSettings().getLoResAxis();
               QVERIFY2(std::fabs(axis.width() - 30) < 1e-6, qPrintable(QString::number(axis.width())));
               QVERIFY2(std::fabs(axis.height() - 30) < 1e-6, qPrintable(QString::number(axis.height())));
           });

    QTest::newRow("arrow head")
        << Kind::EditArrowHeads
        << Answer([](PlotOptionDialogs::Request &r) {
               // A request of the wrong shape is answered as a cancel; the command then returns
               // false and the test fails at that point.
               if (r.arrowHeads->size() != 1 || r.arrowIndex != -1)
                   return false;
               (*r.arrowHeads)[0].length = 77;
               return true;
           })
        << Call([](EditWindow &w) { return w.plot->editArrowObject(w.line); })
        << Check([](EditWindow &w) { QCOMPARE(int(lineOf(w)->getArrowData().length), 77); });
}

void tst_PlotDialogCalls::editIsOneUndoStep()
{
    QFETCH(Kind, kind);
    QFETCH(Answer, answer);
    QFETCH(Call, call);
    QFETCH(Check, check);
    // The block below ends the window's life before this copy is put back.
    const PlotSettings master = MPApplication::instance()->getMasterPlotSettings();
    {
        EditWindow w;
        const EditModel before(*w.plot);
        DialogAnswers answers(answer);
        QVERIFY(call(w));
        QCOMPARE(answers.kinds, QVector<Kind>{kind});
        check(w);
        // A failed QCOMPARE inside check leaves just the lambda, not this function, so the failure
        // has to be asked for here.
        if (QTest::currentTestFailed())
            return;
        const EditModel after(*w.plot);
        QVERIFY(after != before);
        // A count of 1 means that one undo must give back everything the dialog changed, settings
        // and items together.
        QCOMPARE(w.window->undoStack()->count(), 1);
        w.window->undoStack()->undo();
        QVERIFY(EditModel(*w.plot) == before);
        w.window->undoStack()->redo();
        QVERIFY(EditModel(*w.plot) == after);
    }
    MPApplication::instance()->getMasterPlotSettings() = master;
}

void tst_PlotDialogCalls::cancelChangesNothing_data()
{
    QTest::addColumn<Call>("call");
    QTest::newRow("plot options") << Call([](EditWindow &w) { return w.plot->CallPlotOptionsDialog(); });
    QTest::newRow("variable settings") << Call([](EditWindow &w) { return w.plot->CallVariableSettingsDialog(0); });
    QTest::newRow("error bars") << Call([](EditWindow &w) { return w.plot->CallErrorBarDialog(); });
    QTest::newRow("text options") << Call([](EditWindow &w) { return w.plot->callTextOptionsDialog(); });
    QTest::newRow("value format") << Call([](EditWindow &w) { return w.plot->ValueLabelFormatDialog(); });
    QTest::newRow("equation format") << Call([](EditWindow &w) { return w.plot->EqnLabelFormatDialog(); });
    QTest::newRow("plot size") << Call([](EditWindow &w) { return w.plot->PlotSizeDialog(); });
    QTest::newRow("plot view") << Call([](EditWindow &w) { return w.plot->ShowPlotViewDialog(); });
    QTest::newRow("rulers and grid") << Call([](EditWindow &w) { return w.plot->RulerGridDialog(); });
    QTest::newRow("save layout") << Call([](EditWindow &w) { return w.plot->saveLayoutDialog(); });
    QTest::newRow("arrow head") << Call([](EditWindow &w) { return w.plot->editArrowObject(w.line); });
}

// The dialog changes its records and then is cancelled: the plot, its
// resolution and the undo stack stay as they were, and nothing is rebuilt.
void tst_PlotDialogCalls::cancelChangesNothing()
{
    QFETCH(Call, call);
    EditWindow w;
    const EditModel before(*w.plot);
    const double resolution = w.plot->getResolution();
    const bool rulers = w.plot->getShowRulers();
    const bool grid = w.plot->getShowGrid();
    QSignalSpy rebuilds(w.plot, &Plot::rebuildThePlot);
    // Every record the request may carry is changed before the refusal, so a command that wrote
    // its records back without looking at the answer would be caught. A dialog fills in just its
    // own pointers, hence the null tests.
    DialogAnswers answers([](PlotOptionDialogs::Request &r) {
        r.code = 3;
        if (r.plotSize) {
            r.plotSize->setPageSize = true;
            r.plotSize->pageSize = QSizeF(100, 100);
        }
        if (r.showRulers)
            *r.showRulers = !*r.showRulers;
        if (r.showGrid)
            *r.showGrid = !*r.showGrid;
        if (r.arrowHeads && !r.arrowHeads->isEmpty())
            (*r.arrowHeads)[0].length = 5;
        if (r.labelMasks)
            *r.labelMasks = QVector<int>(11, 127);
        return false;
    });
    QVERIFY(!call(w));
    // Shows that a dialog was really asked for; otherwise a command that returned false at once
    // would pass too.
    QCOMPARE(answers.kinds.size(), 1);
    QVERIFY(EditModel(*w.plot) == before);
    QCOMPARE(w.plot->getResolution(), resolution);
    QCOMPARE(w.plot->getShowRulers(), rulers);
    QCOMPARE(w.plot->getShowGrid(), grid);
    QCOMPARE(rebuilds.count(), 0);
    QCOMPARE(w.window->undoStack()->count(), 0);
}

void tst_PlotDialogCalls::plotViewClamps_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<double>("dpi");
    // The resolution is 72 dpi times the percentage after clamping: 10 is raised to 25, giving 72
    // x 0.25 = 18, while 5000 is cut to 1000, giving 720. 150 lies within the range and gives 108.
    QTest::newRow("10 % is 25 %") << 10 << 18.0;
    QTest::newRow("150 %") << 150 << 108.0;
    QTest::newRow("5000 % is 1000 %") << 5000 << 720.0;
}

void tst_PlotDialogCalls::plotViewClamps()
{
    QFETCH(int, percent);
    QFETCH(double, dpi);
    EditWindow w;
    // code carries the percentage both ways: the command offers the present one, 100 for a new
    // window, and reads the chosen one back from the same field.
    int offered = -1;
    DialogAnswers answers([&](PlotOptionDialogs::Request &r) {
        offered = r.code;
        r.code = percent;
        return true;
    });
    QVERIFY(w.plot->ShowPlotViewDialog());
    QCOMPARE(offered, 100);
    QCOMPARE(w.plot->getResolution(), dpi);
}

void tst_PlotDialogCalls::lineWithoutArrowHeadOpensNothing()
{
    EditWindow w;
    auto *line = static_cast<LineObject *>(w.plot->getOrderListObject(w.line));
    line->setArrowData(ArrowHead(0));
    // The answer accepts everything, so a dialog opened by mistake would show both in the result
    // and in kinds.
    DialogAnswers answers([](PlotOptionDialogs::Request &) { return true; });
    QVERIFY(!w.plot->editArrowObject(w.line));
    QVERIFY(!w.plot->editArrowObject(w.box));
    QVERIFY(answers.kinds.isEmpty());
}

void tst_PlotDialogCalls::removeFitWithoutVariableDoesNothing()
{
    EditWindow w;
    const EditModel before(*w.plot);
    QSignalSpy rebuilds(w.plot, &Plot::rebuildThePlot);
    w.plot->doRemoveCurveFit();
    QCOMPARE(rebuilds.count(), 0);
    QVERIFY(EditModel(*w.plot) == before);
}

// The application's style goes onto a function plot without its function,
// as one undo step that gives the old settings back.
void tst_PlotDialogCalls::styleKeepsTheFunction()
{
    enum { FunctionPlot = 21 };
    EditWindow w(FunctionPlot);
    FunctionPlotOptions &function = w.plot->getPlotSettings().generalOptions.function;
    // A reference into the plot's own settings, so these lines edit the plot directly and outside
    // the undo. The copy named kept is what the later comparison needs.
    function.function = QStringLiteral("sin(x)/x");
    function.xMin = -7;
    function.xMax = 9;
    function.points = 333;
    const FunctionPlotOptions kept = function;
    const PlotSettings before = w.plot->getPlotSettings();
    PlotSettings &master = MPApplication::instance()->getMasterPlotSettings();
    const PlotSettings savedMaster = master;
    // The master gets a default function, which differs from the one set above; had the style
    // brought its function along, the comparison with kept would fail.
    master.generalOptions.function = FunctionPlotOptions();
    w.plot->applyStyleUpdate();
    // Put back before the first check, since a failing check returns from the function at once.
    master = savedMaster;
    QVERIFY(w.plot->getPlotSettings().generalOptions.function == kept);
    QCOMPARE(w.plot->getPlotSettings().plotType, qint32(FunctionPlot));
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QVERIFY(w.plot->getPlotSettings() == before);
}

void tst_PlotDialogCalls::rulersShownAgainSayNothing()
{
    EditWindow w;
    QSignalSpy changes(w.plot, &Plot::showRulersChanged);
    const bool shown = w.plot->getShowRulers();
    // Setting the value it already has must send no signal; the change that follows sends one,
    // carrying the new state.
    w.plot->setShowRulers(shown);
    QCOMPARE(changes.count(), 0);
    w.plot->setShowRulers(!shown);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toBool(), !shown);
}

// The moc file is included below because a Q_OBJECT class declared in a .cpp file needs its
// generated code in the same translation unit.
MP_TEST_MAIN(tst_PlotDialogCalls)
#include "tst_plotdialogcalls.moc"
