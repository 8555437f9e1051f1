/*
 * Tests a Plot canvas from construction through rebuild requests, coordinate mapping, page resizes
 * and error reports to the clearing of curve fits. Most tests come in pairs: a slot ending in
 * _data fills a table, and the slot of the same name fetches one row at a time and checks it on a
 * plot it builds itself. FakeWindow answers the questions a plot asks its window and carries out
 * the resizes it requests, while BuildCounter takes the place of plot building through a hook
 * shared by all plots. The application object is also shared, so a test that opens a data window
 * or installs a hook has to undo that before the next one runs.
 */
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "shell/MessageCatcher.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/GroupObject.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "support/MPTestMain.h"

#include <QSignalSpy>

#include <tuple>
#include <QtTest>

#include <tuple>

#include <cmath>
#include <memory>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// A window that is inside a number of undo macros and applies page
// resizes at once.
class FakeWindow : public PlotWindowLink
{
public:
    // Stores the pointer and nothing more. The plot learns of the window only when the test also
    // calls setWindowLink, so both steps are needed before resizes arrive here.
    explicit FakeWindow(Plot *p) : plot(p) {}
    int getUndoMacroDepth() const override { return depth; }
    bool isLayoutWindow() const override { return layout; }
    void buildResizePlot(const PlotDimensions &, const PlotDimensions &newDims) override
    {
        // The count lets a test prove that the plot asked its window for the resize instead of
        // changing its own port.
        ++resizes;
        plot->doResizePlot(newDims, false);
    }
    QByteArray saveGeneralFits() const override { return fits; }
    void loadGeneralFits(const QByteArray &bytes) override { fits = bytes; }

    Plot *plot;
    int depth = 0;
    bool layout = false;
    int resizes = 0;
    QByteArray fits;
};

// Builds counted by a stand-in for plot building.
struct BuildCounter {
    // A bare emission is expected to deliver 0 and false, so starting from -1 and true shows that
    // the hook really wrote these values.
    int calls = 0;
    int mode = -1;
    bool recalcFits = true, noTitle = true, isTemplate = true;
    int scriptFlags = -1;
    int pendingMode = -1;
    // The lambda captures this, so a counter must stay where it was built for as long as the hook
    // is installed.
    BuildCounter()
    {
        Plot::setBuildHook([this](Plot &plot, int m, bool r, bool n, bool t, int s) {
            // Later calls record only their mode and return before the emissions below, which is
            // what ends the recursion.
            if (++calls > 1) {
                pendingMode = m;
                return false;
            }
            mode = m;
            recalcFits = r;
            noTitle = n;
            isTemplate = t;
            scriptFlags = s;
            // A request made while a build runs waits for it and runs once after it.
            emit plot.rebuildThePlot(2);
            // Requests 2 and 0 are both made while the first build is still running. The test
            // expects one further call with mode 2, so the two merge into one build and the later
            // 0 does not replace the 2.
            emit plot.rebuildThePlot(0);
            return false;
        });
    }
    // The hook is static and would otherwise outlive the object its lambda points to. Removing it
    // also lets a later test rebuild with no hook installed.
    ~BuildCounter() { Plot::setBuildHook(nullptr); }
};

// Travels through the data tables as int, so the type needs no metatype registration.
enum Making { NewPlot, CopiedPlot, ResetPage };

// A plot whose every copied member differs from a new plot's.
std::unique_ptr<Plot> busyPlot()
{
    // Nothing is built here; members are set one by one. A member added to Plot's copying or
    // resetting needs a non-default value in this function, or construction() cannot tell whether
    // it was carried over.
    auto plot = std::make_unique<Plot>(GetMasterPlotSettings(), 10, nullptr);
    plot->getPlotSelection().m_numGroups = 2;
    plot->getPlotSettings().displayLegend = !plot->getPlotSettings().displayLegend;
    plot->getPlotSettings().dimensions.portRect = QRectF(0, 0, 300, 200);
    plot->getPlotSettings().dimensions.plotRect = QRectF(20, 20, 200, 150);
    plot->setShowGrid(true);
    plot->setShowRulers(true);
    plot->ChangePlotResolution(144);
    plot->setOrigin(QPointF(5, 5));
    plot->getMarkerPts().append(MarkerPt(QPointF(10, 20), short(3)));
    plot->getBubblePts().bubbles.append(BubblePt(MarkerPt(QPointF(1, 2), short(0)), 4.5));
    // The picture is recorded between initPlotPic and closePlotPic, so the line has to be drawn
    // between these two calls.
    plot->getPlotPic().initPlotPic(QRectF(0, 0, 100, 100));
    plot->getPlotPic().PicLineTo(10, 10);
    plot->getPlotPic().closePlotPic();
    PlotLabel label;
    label.init();
    label.setText(QStringLiteral("kept"));
    // This label and the sixty added by the loop make 61, more than the 50 slots that
    // construction() expects of a started store.
    plot->doAddLabel(label, 1, -1, -1);
    // More labels than a started store holds, so that it has grown.
    for (int i = 0; i < 60; ++i)
        plot->doAddLabel(label, 1, -1, -1);
    plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    plot->addWinToArchiveList(999999);
    plot->setActivePlot(true);
    plot->markGenFitTablePrivate();
    plot->getToolAttributes().setAttributeValue(1, 5);
    plot->setLineToolArrowStyle(3);
    // The palette is a local copy, so the changed entry reaches the plot only through
    // setColorTable.
    QVector<QColor> palette = plot->getColorTable();
    palette[0] = QColor(1, 2, 3);
    plot->setColorTable(palette);
    return plot;
}

// The tolerance is absolute, inclusive and applied to each axis. A coordinate that is not a number
// makes the comparison false, so such a point never counts as near.
bool near(const QPointF &a, const QPointF &b, double tolerance = 1e-9)
{
    return std::fabs(a.x() - b.x()) <= tolerance && std::fabs(a.y() - b.y()) <= tolerance;
}

// Comparing opposite corners covers position and size together, and a rectangle with a negative
// width or height matches only one that is turned the same way.
bool nearRect(const QRectF &a, const QRectF &b, double tolerance)
{
    return near(a.topLeft(), b.topLeft(), tolerance) && near(a.bottomRight(), b.bottomRight(), tolerance);
}

bool isFinite(const QRectF &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

// Qt Test runs the private slots in the order declared here and finds a table by adding _data to
// the slot's name, so both halves of a pair must be renamed together.
class tst_PlotCanvas : public QObject
{
    Q_OBJECT
private slots:
    void construction_data();
    void construction();
    void rebuildRunsBeforeTheEmissionReturns_data();
    void rebuildRunsBeforeTheEmissionReturns();
    void rebuildWithoutBuilderClearsUnbuilt();
    void coordinateEdges_data();
    void coordinateEdges();
    void roundTripsOverAGrid_data();
    void roundTripsOverAGrid();
    void fullStoresReportedOutsideMacros_data();
    void fullStoresReportedOutsideMacros();
    void piePageResizeKeepsThePlotOnThePage_data();
    void piePageResizeKeepsThePlotOnThePage();
    void framesWithoutAreaStayFinite_data();
    void framesWithoutAreaStayFinite();
    void resizingThePortGoesThroughTheWindow();
    void shadowStrips_data();
    void shadowStrips();
    void fitsOfThePlottedColumns_data();
    void fitsOfThePlottedColumns();
};

void tst_PlotCanvas::construction_data()
{
    QTest::addColumn<int>("making");
    QTest::addColumn<int>("type");
    // A zero-based index into GetPlotLayoutDefaults(), whereas the row names count from 1. The
    // type is limited to 1 to 29 and then lowered by one, so 6 gives 5 and 35 gives 28. Copies and
    // resets do not read it and carry -1.
    QTest::addColumn<int>("defaultsRow");
    QTest::newRow("new plot of type 0 takes row 1") << int(NewPlot) << 0 << 0;
    QTest::newRow("new line plot") << int(NewPlot) << 1 << 0;
    QTest::newRow("new pie plot") << int(NewPlot) << 6 << 5;
    QTest::newRow("new plot above 29 takes row 29") << int(NewPlot) << 35 << 28;
    QTest::newRow("copy") << int(CopiedPlot) << 10 << -1;
    QTest::newRow("reset layout page") << int(ResetPage) << 10 << -1;
}

void tst_PlotCanvas::construction()
{
    QFETCH(int, making);
    QFETCH(int, type);
    QFETCH(int, defaultsRow);
    std::unique_ptr<Plot> source = busyPlot();
    std::unique_ptr<Plot> plot;
    if (making == NewPlot)
        plot = std::make_unique<Plot>(GetMasterPlotSettings(), type, nullptr);
    else if (making == CopiedPlot)
        plot = std::make_unique<Plot>(*source, nullptr);
    else {
        // A second busy plot is reset, so that source stays untouched and can still supply the
        // dimensions expected after the reset.
        plot = busyPlot();
        plot->resetToDefaults();
    }
    const bool copy = making == CopiedPlot;

    // What a plot never takes from elsewhere.
    QCOMPARE(plot->getPlotSelection().m_numGroups, qint16(making == ResetPage ? 2 : 0));
    // A reset keeps the selection, resolution, origin, archive list, active mark and arrow style
    // that busyPlot() set, while a copy starts these afresh like a new plot. The mouse, drag and
    // tool state checked further down is at its start value in all three cases.
    QCOMPARE(plot->getResolution(), making == ResetPage ? 144.0 : 72.0);
    QCOMPARE(plot->getOrigin(), making == ResetPage ? QPointF(5, 5) : QPointF(0, 0));
    QCOMPARE(plot->hasArchivedData(), making == ResetPage);
    QCOMPARE(plot->getArchiveDataList().isEmpty(), making != ResetPage);
    QCOMPARE(plot->isActivePlot(), making == ResetPage);
    QCOMPARE(plot->isGenFitTablePrivate(), making == ResetPage);
    QVERIFY(!plot->isBuildingPlot());
    QVERIFY(!plot->hasTooManyObjects());
    QVERIFY(!plot->hasTooManyLabels());
    QVERIFY(plot->getOldPlotPicture().isEmpty());
    QVERIFY(plot->getOldFPicture().isEmpty());
    QVERIFY(!plot->isOldPictureInPlotRect());
    QCOMPARE(plot->getCurrentTool(), 0);
    QCOMPARE(plot->getPreviousTool(), 0);
    QCOMPARE(plot->getClickedItem(), -1);
    QCOMPARE(plot->getClickedPart(), -1);
    QCOMPARE(plot->getDragRect(), QRectF());
    QCOMPARE(plot->getCursorId(), 0);
    QVERIFY(!plot->isMouseDown());
    QCOMPARE(plot->getNewItem(), -1);
    QCOMPARE(plot->getActionState(), 0);
    QCOMPARE(plot->getPressPoint(), QPointF(0, 0));
    QCOMPARE(plot->getResizeFlags(), 0);
    QCOMPARE(plot->getArcQuadrant(), -1);
    QCOMPARE(plot->getLineToolArrowStyle(), making == ResetPage ? 3 : 0);
    QVERIFY(plot->checkOrderList().isEmpty());

    if (making == NewPlot) {
        const PlotDefaults &row = GetPlotLayoutDefaults().at(defaultsRow);
        QVERIFY(plot->isPlotNotBuilt());
        QVERIFY(plot->getPlotDefaults() == row);
        // The stored type is limited to 0 to 29, unlike the defaults row, which starts at 1. Type
        // 0 therefore stays 0 but uses the first row, and type 35 is stored as 29.
        QCOMPARE(plot->getPlotSettings().plotType, qBound(0, type, 29));
        QCOMPARE(plot->getPlotSettings().dimensions.portRect, row.portRect);
        QCOMPARE(plot->getPlotSettings().dimensions.plotRect, row.plotRect);
        QCOMPARE(plot->getColorTable(), GetDefaultColors());
        QVERIFY(plot->getToolAttributes() == GetDefaultToolAttributes());
        QVERIFY(!plot->getShowGrid());
        QVERIFY(!plot->getShowRulers());
    }
    if (copy) {
        // A copy counts as built at once, whereas a new plot waits for its first rebuild.
        QVERIFY(!plot->isPlotNotBuilt());
        QCOMPARE(plot->getPlotSettings().plotType, 10);
        QCOMPARE(plot->getPlotSettings().displayLegend, source->getPlotSettings().displayLegend);
        QCOMPARE(plot->getPlotSettings().dimensions.portRect, QRectF(0, 0, 300, 200));
        // The expected value comes from the source's getCurrentPlotDefaults, not from the
        // getPlotDefaults used on the copy.
        QVERIFY(plot->getPlotDefaults() == source->getCurrentPlotDefaults());
        QCOMPARE(plot->getColorTable(), source->getColorTable());
        QVERIFY(plot->getToolAttributes() == source->getToolAttributes());
        QVERIFY(plot->getShowGrid());
        QVERIFY(plot->getShowRulers());
        QCOMPARE(plot->getPlotPic().bytes(), source->getPlotPic().bytes());
        QCOMPARE(plot->getMarkerPts(), source->getMarkerPts());
        QCOMPARE(plot->getBubblePts().bubbles, source->getBubblePts().bubbles);
        QCOMPARE(plot->getOrderList(), source->getOrderList());
        QCOMPARE(plot->getLabels(), source->getLabels());
        QCOMPARE(plot->getObjects().size(), source->getObjects().size());
        for (int i = 0; i < plot->getObjects().size(); ++i)
            QCOMPARE(plot->getObjects().at(i).getType(), source->getObjects().at(i).getType());
    } else {
        // A new or reset plot has the started stores: the root group alone.
        QCOMPARE(plot->getOrderList().size(), 100);
        // For a reset plot this also shows that stores which had grown are brought back to their
        // starting size: 61 labels were added, yet 50 slots remain.
        QCOMPARE(plot->getObjects().size(), 50);
        QCOMPARE(plot->getLabels().size(), 50);
        QCOMPARE(plot->getOrderList().at(0), PListObject(0, 0, 0, 0, 0));
        // Entry 0 is all zeros and entry 1 is the root group, which is why the search for
        // leftovers begins at entry 2.
        QVERIFY(plot->isValidGroupIndex(1));
        QCOMPARE(plot->getGroupIndex(1), -1);
        for (int e = 2; e < plot->getOrderList().size(); ++e)
            QVERIFY(plot->getOrderList().at(e).isEmpty());
        // Every label blank and free, every object but the root group empty.
        const PlotLabel blank;
        // The alternative font family is compared separately, so a difference there is caught
        // whether or not the equality operator looks at it.
        for (const PlotLabel &l : plot->getLabels())
            QVERIFY(l == blank && l.isFree() && l.label.getAltFontFamily() == blank.label.getAltFontFamily());
        int held = 0;
        for (const PlotObject &o : plot->getObjects()) {
            held += o.hasData() ? 1 : 0;
            // hasData and isEmpty must be exact opposites for each slot, otherwise the count of
            // held objects would depend on which of them is asked.
            QVERIFY(o.hasData() != o.isEmpty());
        }
        QCOMPARE(held, 1);
        // Only new and reset plots get here: a new one has no marker points, and a reset one still
        // has the point added by busyPlot().
        QVERIFY(plot->getMarkerPts().isEmpty() == (making == NewPlot));
    }
    if (making == ResetPage) {
        PlotSettings defaults;
        SetDefaultPlotSettings(defaults);
        // A reset restores the settings but not the page geometry, so the 300 x 200 port has to be
        // put into the expected defaults before comparing.
        defaults.dimensions = source->getPlotSettings().dimensions;
        QVERIFY(plot->getPlotSettings() == defaults);
        QCOMPARE(plot->getColorTable(), GetDefaultColors());
        QVERIFY(plot->getShowGrid());
    }
}

void tst_PlotCanvas::rebuildRunsBeforeTheEmissionReturns_data()
{
    // The bare row checks the signal's default arguments, which must come out as 0, false, false,
    // false and 0.
    QTest::addColumn<bool>("bare");
    QTest::newRow("bare emission") << true;
    QTest::newRow("all arguments") << false;
}

void tst_PlotCanvas::rebuildRunsBeforeTheEmissionReturns()
{
    QFETCH(bool, bare);
    // Declared before the plot, so the hook is in place when the plot is constructed and is
    // removed only after the plot is destroyed.
    BuildCounter counter;
    Plot plot(GetMasterPlotSettings(), 1, nullptr);
    QSignalSpy selection(&plot, &Plot::selectionChanged);
    // Raised beforehand so that finding it lowered afterwards proves the rebuild cleared it.
    app()->setPlotNeedsRefresh(true);
    if (bare)
        emit plot.rebuildThePlot();
    else
        emit plot.rebuildThePlot(4, true, true, true, 6);
    // One call for the emission itself and one for the merged nested requests. No event loop runs
    // in between, so both must have finished before emit returned.
    QCOMPARE(counter.calls, 2);
    QCOMPARE(counter.pendingMode, 2);
    QCOMPARE(counter.mode, bare ? 0 : 4);
    QCOMPARE(counter.recalcFits, !bare);
    QCOMPARE(counter.noTitle, !bare);
    QCOMPARE(counter.isTemplate, !bare);
    QCOMPARE(counter.scriptFlags, bare ? 0 : 6);
    // The selection change is announced once for the whole chain, not once per build.
    QCOMPARE(selection.count(), 1);
    QVERIFY(!app()->getPlotNeedsRefresh());
    QVERIFY(!plot.isBuildingPlot());
}

void tst_PlotCanvas::rebuildWithoutBuilderClearsUnbuilt()
{
    // Relies on no hook being installed, so a BuildCounter must not be alive here.
    Plot plot(GetMasterPlotSettings(), 1, nullptr);
    QVERIFY(plot.isPlotNotBuilt());
    emit plot.rebuildThePlot();
    QVERIFY(!plot.isPlotNotBuilt());
}

void tst_PlotCanvas::coordinateEdges_data()
{
    // Selects the branch of coordinateEdges() and with it the meaning of the rectangles. The
    // screen and ref rows use only the top left as a point, high puts the scale in x and the port
    // size in width and height, and widget reads only the expected size.
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QRectF>("port");
    QTest::addColumn<QRectF>("given");
    QTest::addColumn<QRectF>("expected");
    const QRectF plotRect(40, 30, 400, 300);
    // The origin is subtracted before scaling by 144 / 72 = 2: (110 - 10) * 2 = 200 and (220 - 20)
    // * 2 = 400.
    QTest::newRow("low to screen at 144 dpi, origin 10, 20")
        << "screen" << 1 << QRectF(0, 0, 500, 400) << QRectF(110, 220, 0, 0) << QRectF(200, 400, 0, 0);
    // Reference units divide the plot rectangle, not the page, into 6000 steps each way. The far
    // corner is 40 + 400 = 440 and 30 + 300 = 330, and the wide port two rows down must not change
    // that.
    QTest::newRow("reference 0, 0 at the plot's top left")
        << "ref" << 1 << QRectF(0, 0, 500, 400) << QRectF(0, 0, 0, 0) << QRectF(plotRect.topLeft(), QSizeF());
    QTest::newRow("reference 6000, 6000 at the plot's bottom right")
        << "ref" << 1 << QRectF(0, 0, 500, 400) << QRectF(6000, 6000, 0, 0)
        << QRectF(plotRect.bottomRight(), QSizeF());
    QTest::newRow("reference corners on a wide port")
        << "ref" << 1 << QRectF(0, 0, 7000, 100) << QRectF(6000, 6000, 0, 0)
        << QRectF(plotRect.bottomRight(), QSizeF());
    // The longer side of the port is scaled to 6000: 6000 / 500 = 12, and the other side becomes
    // 400 * 12 = 4800.
    QTest::newRow("high factor 12 for 500 x 400")
        << "high" << 1 << QRectF(0, 0, 500, 400) << QRectF() << QRectF(12, 0, 6000, 4800);
    // Here the factor is 6000 / 7000, about 0.857, which whole-number arithmetic would turn into 0
    // and so collapse the port.
    QTest::newRow("high factor below 1 not truncated")
        << "high" << 1 << QRectF(0, 0, 7000, 100) << QRectF() << QRectF(6000.0 / 7000, 0, 6000, 600.0 / 7);
    // Each axis takes the larger of frame and screen port and adds 200: 800 + 200 = 1000 across
    // from the frame, 200 + 200 = 400 down from the port.
    QTest::newRow("widget follows a larger frame")
        << "widget" << 1 << QRectF(0, 0, 300, 200) << QRectF(0, 0, 800, 150) << QRectF(0, 0, 1000, 400);
    QTest::newRow("widget follows a larger screen port")
        << "widget" << 1 << QRectF(0, 0, 300, 200) << QRectF(0, 0, 100, 100) << QRectF(0, 0, 500, 400);
    // Height decides the scale: 200 / 300 = 2/3, so the width becomes 66.7 and the frame starts at
    // 200 - 33.3 to sit in the middle of the port.
    QTest::newRow("tall frame into a wide port")
        << "rescale" << 1 << QRectF(0, 0, 400, 200) << QRectF(0, 0, 100, 300)
        << QRectF(200 - 100.0 / 3, 0, 200.0 / 3, 200);
    QTest::newRow("fitting frame centred on request")
        << "rescale-centre" << 1 << QRectF(0, 0, 400, 200) << QRectF(0, 0, 100, 50) << QRectF(150, 75, 100, 50);
    QTest::newRow("fitting frame inside the port stays")
        << "rescale" << 1 << QRectF(0, 0, 400, 200) << QRectF(10, 10, 100, 50) << QRectF(10, 10, 100, 50);
    // This frame spans -10 to 90 across, so it still overlaps the port, and it is expected at 50,
    // 25. The frame at 900, 900 in the next row does not touch the port and is centred at 150, 75
    // instead.
    QTest::newRow("fitting frame above the port moves to 50, 25")
        << "rescale" << 1 << QRectF(0, 0, 400, 200) << QRectF(-10, 10, 100, 50) << QRectF(50, 25, 100, 50);
    QTest::newRow("fitting frame outside the port is centred")
        << "rescale" << 1 << QRectF(0, 0, 400, 200) << QRectF(900, 900, 100, 50) << QRectF(150, 75, 100, 50);
    QTest::newRow("small page grows to 50 x 50")
        << "pagesize" << 1 << QRectF(0, 0, 400, 200) << QRectF(0, 0, 20, 30) << QRectF(0, 0, 50, 50);
    QTest::newRow("small pie page is 150 x 50")
        << "pagesize" << 6 << QRectF(0, 0, 400, 200) << QRectF(0, 0, 20, 30) << QRectF(0, 0, 150, 50);
    // The requested width of 300 is ignored, since the width follows from the height: 120 + 50 =
    // 170.
    QTest::newRow("polar page is its height plus 50 wide")
        << "pagesize" << 8 << QRectF(0, 0, 400, 200) << QRectF(0, 0, 300, 120) << QRectF(0, 0, 170, 120);
}

void tst_PlotCanvas::coordinateEdges()
{
    QFETCH(QString, what);
    QFETCH(int, plotType);
    QFETCH(QRectF, port);
    QFETCH(QRectF, given);
    QFETCH(QRectF, expected);
    Plot plot(GetMasterPlotSettings(), plotType, nullptr);
    PlotDimensions &d = plot.getPlotSettings().dimensions;
    d.portRect = port;
    d.plotRect = QRectF(40, 30, 400, 300);
    d.windowFrame = QRectF(0, 0, 10, 10);
    if (what == "screen") {
        plot.ChangePlotResolution(144);
        plot.setOrigin(QPointF(10, 20));
        QVERIFY(near(plot.MapPtLowToScreen(given.topLeft()), expected.topLeft()));
        QVERIFY(near(plot.MapPtScreenToLow(expected.topLeft()), given.topLeft()));
        const QVector<QPointF> screen = plot.MapVectorLowToScreen({given.topLeft()});
        QVERIFY(near(screen.at(0), expected.topLeft()));
        QVERIFY(near(plot.MapVectorScreenToLow(screen).at(0), given.topLeft()));
    } else if (what == "ref") {
        QVERIFY(near(plot.MapPtRefToLow(given.topLeft()), expected.topLeft(), 1e-9));
        QVERIFY(near(plot.MapVectorRefToLow({given.topLeft()}).at(0), expected.topLeft(), 1e-9));
    } else if (what == "high") {
        QCOMPARE(d.getHiResScale(), expected.x());
        QVERIFY(nearRect(d.getHiResPort(), QRectF(0, 0, expected.width(), expected.height()), 1e-9));
    } else if (what == "widget") {
        plot.SetWindowFrame(given);
        // The computed size, the size hint and the widget's real size must agree after the frame
        // changes.
        QCOMPARE(plot.getPlotWidgetSize(), expected.size().toSize());
        QCOMPARE(plot.sizeHint(), expected.size().toSize());
        QCOMPARE(plot.size(), expected.size().toSize());
    } else if (what.startsWith("rescale")) {
        QVERIFY(nearRect(plot.RescaleFrameToFit(given, what.endsWith("centre")), expected, 1e-9));
    } else if (what == "pagesize") {
        // The call writes the adjusted page back into its first argument, so the row's rectangles
        // are copied into variables first. The old port is compared afterwards to show that it was
        // left alone.
        QRectF page = given;
        QRectF oldPort = port;
        plot.SetPlotFrameSize(page, oldPort);
        QCOMPARE(page, expected);
        QCOMPARE(d.portRect, expected);
        QCOMPARE(oldPort, port);
    } else {
        // A misspelt name in the table fails here instead of passing without any check.
        QFAIL("unknown row");
    }
}

void tst_PlotCanvas::roundTripsOverAGrid_data()
{
    QTest::addColumn<double>("percent");
    for (double p : {50.0, 100.0, 144.0, 400.0})
        QTest::newRow(qPrintable(QStringLiteral("%1 %").arg(p))) << p;
}

void tst_PlotCanvas::roundTripsOverAGrid()
{
    QFETCH(double, percent);
    Plot plot(GetMasterPlotSettings(), 1, nullptr);
    PlotDimensions &d = plot.getPlotSettings().dimensions;
    d.portRect = QRectF(0, 0, 612, 792);
    d.plotRect = QRectF(72.5, 90.25, 430, 333.3);
    // The percentage is relative to 72, so 50 gives 36 and 400 gives 288.
    plot.ChangePlotResolution(72 * percent / 100);
    plot.setOrigin(QPointF(-13.5, 27.25));
    QVector<QPointF> low;
    QVector<QPointF> ref;
    // Running from -2 to 12 takes the points past the page and the plot on both sides. Low x goes
    // from -122.6 to 735.6 on a page 612 wide, and reference x from -1101.4 to 6608.4 where the
    // plot spans 0 to 6000, so clamping in a mapping would break the round trip.
    for (int i = -2; i <= 12; ++i)
        for (int j = -2; j <= 12; ++j) {
            low.append(QPointF(i * 61.3, j * 79.1));
            ref.append(QPointF(i * 550.7, j * 600.3));
        }
    const QVector<QPointF> screen = plot.MapVectorLowToScreen(low);
    const QVector<QPointF> lowBack = plot.MapVectorScreenToLow(screen);
    const QVector<QPointF> refBack = plot.MapVectorLowToRef(plot.MapVectorRefToLow(ref));
    for (int k = 0; k < low.size(); ++k) {
        QVERIFY(near(plot.MapPtScreenToLow(plot.MapPtLowToScreen(low.at(k))), low.at(k)));
        QVERIFY(near(plot.MapPtLowToRef(plot.MapPtRefToLow(ref.at(k))), ref.at(k)));
        QVERIFY(near(lowBack.at(k), low.at(k)));
        QVERIFY(near(refBack.at(k), ref.at(k)));
        // The vector forms give what the point forms give.
        QVERIFY(near(screen.at(k), plot.MapPtLowToScreen(low.at(k))));
        // The local mapping has no inverse checked here, so only the agreement of its vector and
        // point forms is tested.
        QVERIFY(near(plot.MapVectorRefToLocal({ref.at(k)}, QRectF(5, 6, 300, 200)).at(0),
                     plot.MapPtRefToLocal(ref.at(k), QRectF(5, 6, 300, 200))));
    }
}

void tst_PlotCanvas::fullStoresReportedOutsideMacros_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("inside a macro") << 1 << QStringList();
    // The texts are compared as a list, so their order counts as well as their presence.
    QTest::newRow("outside") << 0
                             << QStringList{GetErrorString(ErrorStrings::Err133),
                                            GetErrorString(ErrorStrings::Err134)};
}

void tst_PlotCanvas::fullStoresReportedOutsideMacros()
{
    QFETCH(int, depth);
    QFETCH(QStringList, shown);
    Plot plot(GetMasterPlotSettings(), 1, nullptr);
    FakeWindow window(&plot);
    window.depth = depth;
    plot.setWindowLink(&window);
    // Each call uses up a slot until the store cannot give another and returns a negative index.
    // Reaching that end is what raises the flag checked below.
    while (plot.nextObject() >= 0) {
    }
    while (plot.nextPlotLabel() >= 0) {
    }
    QVERIFY(plot.hasTooManyObjects());
    QVERIFY(plot.hasTooManyLabels());
    MessageCatcher messages;
    plot.checkAndReportErrors();
    QCOMPARE(messages.texts, shown);
    // Inside a macro nothing is shown and the flags stay raised, so a later check at depth 0 can
    // still report them. Outside, reporting lowers them, and the same problem is not shown twice.
    QCOMPARE(plot.hasTooManyObjects(), depth > 0);
    QCOMPARE(plot.hasTooManyLabels(), depth > 0);
}

void tst_PlotCanvas::piePageResizeKeepsThePlotOnThePage_data()
{
    QTest::addColumn<int>("plotType");
    QTest::addColumn<QRectF>("page");
    QTest::newRow("pie") << 6 << QRectF(0, 0, 200, 200);
    QTest::newRow("polar") << 8 << QRectF(0, 0, 300, 260);
    QTest::newRow("pie page at an offset") << 6 << QRectF(30, 40, 250, 180);
}

void tst_PlotCanvas::piePageResizeKeepsThePlotOnThePage()
{
    QFETCH(int, plotType);
    QFETCH(QRectF, page);
    Plot plot(GetMasterPlotSettings(), plotType, nullptr);
    FakeWindow window(&plot);
    plot.setWindowLink(&window);
    PlotDimensions &d = plot.getPlotSettings().dimensions;
    d.portRect = QRectF(page.topLeft(), QSizeF(500, 400));
    // At 400 x 300 the plot is larger than the 200 x 200 pie page, so keeping its old rectangle
    // would leave it hanging over the edge. Everything is placed relative to the page's corner,
    // which makes the offset row test positions that do not start at zero.
    d.plotRect = QRectF(page.x() + 50, page.y() + 40, 400, 300);
    QRectF newPage = page;
    // A separate copy is needed because the call changes d.portRect, and the old port must keep
    // its value throughout.
    QRectF oldPort = d.portRect;
    const QRectF kept = oldPort;
    plot.SetPlotFrameSize(newPage, oldPort);
    QCOMPARE(window.resizes, 1);
    QCOMPARE(oldPort, kept);
    QCOMPARE(newPage.x(), page.x());
    // The port is compared with the adjusted page, not the requested one: the polar row asks for
    // 300 x 260 and gets a width of 260 + 50 = 310.
    QCOMPARE(d.portRect, newPage);
    QVERIFY2(d.portRect.contains(d.plotRect), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                             .arg(d.plotRect.x())
                                                             .arg(d.plotRect.y())
                                                             .arg(d.plotRect.width())
                                                             .arg(d.plotRect.height())));
}

void tst_PlotCanvas::framesWithoutAreaStayFinite_data()
{
    // With a zero side, the ratio of port to frame is infinite or undefined, and one value that is
    // not a number would spread to position and size alike.
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("no width, too high") << QRectF(0, 0, 0, 900);
    QTest::newRow("no height, too wide") << QRectF(0, 0, 900, 0);
    QTest::newRow("nothing at all") << QRectF(0, 0, 0, 0);
    QTest::newRow("not a number") << QRectF(0, 0, std::nan(""), 900);
}

void tst_PlotCanvas::framesWithoutAreaStayFinite()
{
    QFETCH(QRectF, frame);
    Plot plot(GetMasterPlotSettings(), 1, nullptr);
    plot.getPlotSettings().dimensions.portRect = QRectF(0, 0, 400, 200);
    for (bool centre : {false, true}) {
        const QRectF fitted = plot.RescaleFrameToFit(frame, centre);
        QVERIFY(isFinite(fitted));
        QVERIFY(fitted.width() <= 400 && fitted.height() <= 200);
    }
}

void tst_PlotCanvas::resizingThePortGoesThroughTheWindow()
{
    Plot plot(GetMasterPlotSettings(), 1, nullptr);
    FakeWindow window(&plot);
    plot.setWindowLink(&window);
    QSignalSpy rulers(&plot, &Plot::plotRulersChanged);
    plot.SetWindowFrame(QRectF(0, 0, 415, 315), true);
    QCOMPARE(window.resizes, 1);
    // With the flag set, the port is the frame less 15 on each axis: 415 - 15 = 400 and 315 - 15 =
    // 300. The frame itself is stored in full.
    QCOMPARE(plot.getPlotSettings().dimensions.portRect.size(), QSizeF(400, 300));
    QCOMPARE(plot.getPlotSettings().dimensions.windowFrame, QRectF(0, 0, 415, 315));
    QCOMPARE(rulers.count(), 1);
    // Without the flag only the frame and the widget follow.
    plot.SetWindowFrame(QRectF(0, 0, 900, 700));
    QCOMPARE(window.resizes, 1);
    QCOMPARE(plot.getPlotSettings().dimensions.portRect.size(), QSizeF(400, 300));
    // The frame is now larger than the 400 x 300 port, so the widget is 900 + 200 by 700 + 200.
    QCOMPARE(plot.size(), QSize(1100, 900));
    // The same resolution again changes nothing.
    plot.ChangePlotResolution(72);
    // Still the one signal from the first resize: neither the frame change without the flag nor
    // the repeated 72 announced new rulers.
    QCOMPARE(rulers.count(), 1);
}

void tst_PlotCanvas::shadowStrips_data()
{
    QTest::addColumn<bool>("layout");
    QTest::addColumn<double>("d");
    QTest::newRow("plot page") << false << 6.0;
    QTest::newRow("layout page") << true << 3.0;
}

void tst_PlotCanvas::shadowStrips()
{
    QFETCH(bool, layout);
    QFETCH(double, d);
    Plot plot(GetMasterPlotSettings(), 1, nullptr);
    FakeWindow window(&plot);
    window.layout = layout;
    plot.setWindowLink(&window);
    const QRectF page(10, 20, 300, 200);
    // The strip starts at the page's bottom, 20 + 200 = 220, and runs d past its right edge so
    // that the corner is covered too.
    QCOMPARE(plot.getPortBottomFrame(page), QRectF(10, 220, 300 + d, d));
    const QRectF right = plot.getPortRectRightFrame(page);
    QCOMPARE(right.normalized(), QRectF(310, 20, d, 200 + d));
    // The right strip is returned upside down: for d = 6 its top is 226 and its height -206. The
    // comparison above normalizes it first, so this line is what pins the raw direction.
    QCOMPARE(right.top(), 220 + d);
}

void tst_PlotCanvas::fitsOfThePlottedColumns_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QVector<int>>("tableIds");
    // The display ids left over, column 1 first and then column 2. They start as 5, 6, 5, and -1
    // marks a fit that has lost its table or label.
    QTest::addColumn<QVector<int>>("fitsLeft");
    // Id 5 occurs twice, as a table in column 1 and as a label in column 2. Deleting table 5 may
    // touch only the polynomial fit, and the fit itself stays in its list.
    QTest::newRow("a deleted table leaves its fit") << "table 5" << QVector<int>{-1, 6, 5} << QVector<int>{2, 1};
    // Only a fit shown by an equation label forgets an erased label.
    QTest::newRow("a deleted label leaves its fit") << "label 5" << QVector<int>{5, 6, -1} << QVector<int>{2, 1};
    QTest::newRow("an unknown table changes nothing") << "table 9" << QVector<int>{5, 6, 5} << QVector<int>{2, 1};
    QTest::newRow("clearing the plot's fits") << "clear" << QVector<int>{} << QVector<int>{0, 0};
}

void tst_PlotCanvas::fitsOfThePlottedColumns()
{
    QFETCH(QString, action);
    QFETCH(QVector<int>, tableIds);
    QFETCH(QVector<int>, fitsLeft);
    DataWindow *data = app()->createNewDataWindow(4, 10, false, false);
    QVERIFY(data);
    // A polynomial fit is shown by a table, a linear one by a label.
    for (const auto &[column, id, kind] : {std::tuple<int, int, int>{1, 5, RegInfo::Polynomial},
                                           {1, 6, RegInfo::Linear}, {2, 5, RegInfo::Linear}}) {
        RegInfo fit(kind);
        fit.displayId = id;
        data->getCurveFitList(column).append(fit);
    }
    // Column 3 is not plotted: its fit stays whatever the plot does.
    RegInfo other;
    other.displayId = 5;
    data->getCurveFitList(3).append(other);
    Plot plot(GetMasterPlotSettings(), 1, nullptr);
    PlotSelection &s = plot.getPlotSelection();
    s.m_numGroups = 1;
    s.m_dataWindowId[0] = data->getWindowId();
    // Only columns 0 to 2 of the four are selected, which leaves column 3 in the window but
    // outside the plot.
    s.m_numColumns[0] = 3;
    s.m_columns[0][0] = 0;
    s.m_columns[0][1] = 1;
    s.m_columns[0][2] = 2;
    // An action such as "table 5" is split into the id after the space and a flag saying whether
    // that id is a table or a label.
    if (action == "clear")
        plot.clearPlotFits(false);
    else
        plot.clearRegId(action.section(' ', 1).toInt(), action.startsWith("table"));
    QVector<int> ids;
    for (int column : {1, 2})
        for (const RegInfo &fit : data->getCurveFitList(column))
            ids.append(fit.displayId);
    QCOMPARE(ids, tableIds);
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as a
    // separator between macro arguments.
    QCOMPARE((QVector<int>{data->getCurveFitList(1).size(), data->getCurveFitList(2).size()}), fitsLeft);
    QCOMPARE(data->getCurveFitList(3).size(), 1);
    QCOMPARE(data->getCurveFitList(3).at(0).displayId, 5);
    data->doClose(true);
    // Deferred deletions otherwise wait for an event loop, so they are delivered here to keep a
    // closed window from lasting into the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The class is declared in a source file, so its generated meta-object code has to be included
// after it.
MP_TEST_MAIN(tst_PlotCanvas)
#include "tst_plotcanvas.moc"
