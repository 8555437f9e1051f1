/*
 * Asks a plot which commands it allows, for types 1 to 29, and compares the answers with hand-kept
 * lists of types. Each row starts with nothing plotted, then gains one group, then a marker
 * variable, then broken axes. The state builds up on one plot, so the order of these steps
 * matters. A second test covers the error bar check mark, which depends on the bars switched on
 * and on how many variables are plotted.
 */
#include "PlotFixtures.h"
#include "support/MPTestMain.h"

#include <QtTest>

namespace
{

using TypeSet = QVector<int>;

// The types a command applies to, as the tool panel and menus show them.
const TypeSet identifyTypes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23,
                               24, 25, 26, 27, 28, 29};
// Zooming leaves out 6, 9 and 15, which identifying accepts.
const TypeSet zoomTypes = {1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                           27, 28, 29};
const TypeSet dataSelectionTypes = {1, 2, 7, 13, 18, 19, 20, 21, 29};
const TypeSet xVariableTypes = {1, 2, 6, 7, 8, 9, 10, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
const TypeSet errorBarTypes = {1, 2, 5, 7, 10, 13, 14, 17, 18, 19, 20, 21, 22, 23, 24, 25, 29};
const TypeSet addValuesTypes = {3, 6, 9, 10, 14, 15, 22, 23, 25, 26, 27};
const TypeSet overlayTypes = {4, 12, 25};

void plotOneGroup(Plot &plot, bool marker)
{
    // The role flag on column 2, the last of the three, is written for both values of marker, so a
    // second call on the same plot replaces the first setting.
    PlotSelection &sel = plot.getPlotSelection();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = 1;
    sel.m_numColumns[0] = 3;
    sel.m_roleFlags[0][2] = marker ? 1 : 0;
}

} // namespace

class tst_PlotCommandStates : public QObject
{
    Q_OBJECT
private slots:
    void statesByType_data();
    void statesByType();
    void errorBarCheckedCountsPlottedVariables();
};

void tst_PlotCommandStates::statesByType_data()
{
    QTest::addColumn<int>("type");
    // newRow copies the name, so the temporary string may end with the statement.
    for (int type = 1; type <= 29; ++type)
        QTest::newRow(qPrintable(QString::number(type))) << type;
}

void tst_PlotCommandStates::statesByType()
{
    QFETCH(int, type);
    auto plot = makePlot(type);
    plot->getPlotSettings().plotType = short(type);

    // Nothing plotted: only the queries without a data condition answer.
    QVERIFY(!plot->enableIdentifyTool());
    QVERIFY(!plot->enableZoomTool());
    QVERIFY(!plot->enableDataSelectionTool());
    QVERIFY(!plot->isUpdatePlotEnabled());
    QVERIFY(!plot->isErrorBarEnabled());
    QCOMPARE(plot->hasXVariable(), xVariableTypes.contains(type));
    QCOMPARE(plot->isAddValuesEnabled(), addValuesTypes.contains(type));
    QCOMPARE(plot->isOverlayMarkersEnabled(), overlayTypes.contains(type));

    plotOneGroup(*plot, false);
    QCOMPARE(plot->enableIdentifyTool(), identifyTypes.contains(type));
    QCOMPARE(plot->enableZoomTool(), zoomTypes.contains(type));
    QCOMPARE(plot->enableDataSelectionTool(), dataSelectionTypes.contains(type));
    // Type 16 stands in none of the lists, and it refuses updating even with a group plotted.
    QCOMPARE(plot->isUpdatePlotEnabled(), type != 16);
    QCOMPARE(plot->isErrorBarEnabled(), errorBarTypes.contains(type));
    QCOMPARE(plot->isOverlayMarkersEnabled(), overlayTypes.contains(type));

    // A marker variable takes the overlay markers' place.
    plotOneGroup(*plot, true);
    QVERIFY(!plot->isOverlayMarkersEnabled());

    // A broken axis stops zooming and data selection where the type breaks axes.
    plot->getPlotSettings().axisOptions.y.breakInfo.enabled = true;
    plot->getPlotSettings().axisOptions.x.breakInfo.enabled = true;
    plot->getPlotSettings().axisOptions.y2.breakInfo.enabled = true;
    // All three breaks are on, yet a type may still report no broken axis; such a type skips these
    // two checks. Identifying is compared for both cases.
    if (plot->getPlotSettings().AreAnyAxisBroken()) {
        QVERIFY(!plot->enableZoomTool());
        QVERIFY(!plot->enableDataSelectionTool());
    }
    QCOMPARE(plot->enableIdentifyTool(), identifyTypes.contains(type));
}

void tst_PlotCommandStates::errorBarCheckedCountsPlottedVariables()
{
    auto plot = makePlot(1);
    plot->getPlotSettings().plotType = 1;
    plotOneGroup(*plot, false); // X and two Y: variables 0 and 1
    auto &bars = plot->getPlotSettings().errorBars;
    QVERIFY(bars.size() >= 3);
    QVERIFY(!plot->isErrorBarChecked());
    bars[2].yOn = true; // beyond the plotted variables
    QVERIFY(!plot->isErrorBarChecked());
    // One bar in one direction on a plotted variable is enough; index 1 is the last plotted one.
    bars[1].xOn = true;
    QVERIFY(plot->isErrorBarChecked());
    plot->clearAllErrorBars();
    QVERIFY(!plot->isErrorBarChecked());
}

MP_TEST_MAIN(tst_PlotCommandStates)
#include "tst_plotcommandstates.moc"
