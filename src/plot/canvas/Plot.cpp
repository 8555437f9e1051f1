/*
 * Holds the state of a plot's canvas widget, runs its builds through an installed hook and maps
 * coordinates between reference, high-resolution, page and screen space. Build requests pass
 * through buildPlot(), which merges those that arrive during a build and runs them afterwards.
 * Mapping from reference to page space goes by way of the high-resolution rectangles, cached under
 * a stamp until the geometry, origin or resolution changes; screen space comes from the page's
 * port, the origin and the resolution. Both constructors must set the dimensions before
 * initialise(), which sizes the widget from them.
 */
#include "plot/canvas/Plot.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/Geometry.h"
#include "core/GeometryInline.h"
#include "data/columns/RegInfo.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/objects/FrameMemo.h"
#include "plot/objects/GroupObject.h"
#include "plot/picture/PlotSymbols.h"
#include "plot/settings/DefaultPlotSettings.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

namespace
{

// WidgetMargin is added once to the width and once to the height, not on both sides.
enum { DefaultsRows = 29, WidgetMargin = 200 };

// The tolerance is relative: near 72 it is about 7e-11, so a resolution that went through
// arithmetic still takes the 72 dpi path. Two zeros are equal, and NaN equals nothing.
bool sameResolution(double a, double b)
{
    return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

// Halves upward; beyond an int (or not a number) saturates.
int roundToInt(double v)
{
    // 2.5 gives 3, and -2.5 gives -2.
    const double r = std::floor(v + 0.5);
    // Written as a negation so that NaN, for which the comparison is false, ends here and never
    // reaches the cast, where it would be undefined.
    if (!(r > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(r);
}

// The linear mapping of one rectangle onto another as scale and offset per
// axis, so that a vector of points costs one multiply-add per coordinate. A
// source extent within 1e-12 of 0 maps that coordinate to 0.
struct AxisMap {
    // A coordinate v maps to v * s + t; the initial values are the identity.
    double sx = 1, tx = 0, sy = 1, ty = 0;

    // Applies this map first and b second, multiplied out. Scale 2 and offset 1 followed by scale
    // 3 and offset 5 give scale 6 and offset 8.
    AxisMap then(const AxisMap &b) const { return {sx * b.sx, tx * b.sx + b.tx, sy * b.sy, ty * b.sy + b.ty}; }
};

// For x from 10 to 30 onto 0 to 100, sx is 5 and tx is -50, so 20 lands on 50.
AxisMap rectMap(const QRectF &from, const QRectF &to)
{
    AxisMap m;
    if (std::fabs(from.width()) <= 1e-12) {
        m.sx = 0;
        m.tx = 0;
    } else {
        m.sx = to.width() / from.width();
        m.tx = to.x() - from.x() * m.sx;
    }
    if (std::fabs(from.height()) <= 1e-12) {
        m.sy = 0;
        m.ty = 0;
    } else {
        m.sy = to.height() / from.height();
        m.ty = to.y() - from.y() * m.sy;
    }
    return m;
}

// At 72 dpi the screen is the page less the origin; otherwise the port
// scaled onto its screen rectangle.
AxisMap screenAxisMap(const QRectF &port, const QRectF &screenPort, const QPointF &origin, double resolution,
                      bool toLow)
{
    if (sameResolution(resolution, 72)) {
        // With an origin x of 30, page x 100 lies at screen x 70; the way back adds the 30 again.
        const double sign = toLow ? 1 : -1;
        return {1, sign * origin.x(), 1, sign * origin.y()};
    }
    return toLow ? rectMap(screenPort, port) : rectMap(port, screenPort);
}

QVector<QPointF> mapAll(const QVector<QPointF> &points, const AxisMap &m)
{
    QVector<QPointF> out(points.size());
    const QPointF *in = points.constData();
    // Taken once before the loop, since the non-const operator[] of QVector checks for shared data
    // at each access.
    QPointF *to = out.data();
    const int n = points.size();
    for (int i = 0; i < n; ++i)
        to[i] = QPointF(in[i].x() * m.sx + m.tx, in[i].y() * m.sy + m.ty);
    return out;
}

} // namespace

// One hook serves all plots; until one is set, buildPlot() does no more than mark the plot as
// built.
Plot::BuildHook &buildHookSlot()
{
    static Plot::BuildHook hook;
    return hook;
}

// Makes a new plot. Colours, tool attributes and layout defaults come from the application;
// without one, those members keep their initial values.
Plot::Plot(const PlotSettings &settings, int plotType, QWidget *window)
    : QWidget(window), m_plotWindow(window), m_plotSettings(settings)
{
    if (MPApplication::instance()) {
        m_colorTable = GetDefaultColors();
        m_toolAttributes = GetDefaultToolAttributes();
        const QVector<PlotDefaults> &rows = GetPlotLayoutDefaults();
        // The row is clamped to DefaultsRows, not to the table's real length, so the size is still
        // checked before the access.
        const int row = defaultsRow(plotType);
        if (row < rows.size())
            m_plotDefaults = rows.at(row);
    }
    m_plotSettings.setPlotType(plotType);
    m_plotSettings.initDimensions(m_plotDefaults);
    startStores();
    initialise();
}

// Takes over the settings, stores, picture and points, so the copy counts as built. The archived
// data list is not copied: with it, both plots would close the same windows.
Plot::Plot(const Plot &source, QWidget *window)
    : QWidget(window), m_plotNotBuilt(false), m_plotWindow(window), m_plotSettings(source.m_plotSettings),
      m_colorTable(source.m_colorTable), m_showGrid(source.m_showGrid), m_showRulers(source.m_showRulers),
      m_plotPic(source.m_plotPic), m_markerPts(source.m_markerPts), m_bubblePts(source.m_bubblePts),
      m_toolAttributes(source.m_toolAttributes), m_orderList(source.m_orderList), m_objects(source.m_objects),
      m_labels(source.m_labels)
{
    m_plotSettings.setPlotType(source.m_plotSettings.plotType);
    // Read from the source as it stands now, so that titles and legends that were moved stay where
    // they are, rather than going back to the defaults the source began with.
    m_plotDefaults = source.getCurrentPlotDefaults();
    m_plotSettings.initDimensions(m_plotDefaults);
    initialise();
}

// Archived data windows belong to the plot and close with it.
Plot::~Plot()
{
    if (hasArchivedData())
        closeArchivedData();
}

// Replaces the three stores with fresh ones of the starting sizes, so indexes into the old ones no
// longer hold. startUpOrderList() runs when all three are in place.
void Plot::startStores()
{
    m_orderList = QVector<PListObject>(OrderListStart);
    m_objects = QVector<PlotObject>(ObjectStoreStart);
    m_labels = QVector<PlotLabel>(LabelStoreStart);
    startUpOrderList();
}

void Plot::initialise()
{
    // With this policy Qt emits customContextMenuRequested instead of calling the widget's
    // contextMenuEvent().
    setContextMenuPolicy(Qt::CustomContextMenu);
    resize(getPlotWidgetSize());
    // Direct on the one GUI thread: the build has run when the emission returns.
    connect(this, &Plot::rebuildThePlot, this, &Plot::receivePlotRebuild);
    if (MPApplication *app = MPApplication::instance()) {
        connect(app, &MPApplication::unitSystemChanged, this, &Plot::receivePlotUpdate);
        connect(app, &MPApplication::sendPlotUpdate, this, &Plot::receivePlotUpdate);
    }
}

// The dimensions survive the reset, so the page keeps its size and place. The recorded picture and
// the points are not touched here.
void Plot::resetToDefaults()
{
    const PlotDimensions kept = m_plotSettings.dimensions;
    SetDefaultPlotSettings(m_plotSettings);
    m_plotSettings.dimensions = kept;
    if (MPApplication::instance())
        m_colorTable = GetDefaultColors();
    startStores();
    // Overflows noted so far concerned the stores just replaced, so they must not be reported for
    // the new ones.
    clearOrderListErrors();
}

void Plot::setBuildHook(BuildHook hook)
{
    buildHookSlot() = std::move(hook);
}

namespace
{
// Which of two build modes does more: 1 (a new plot) over 4 (a new plot in
// its window's size) over 3 over 2 over 0.
int modeStrength(int mode)
{
    // Mode numbers do not run in order of strength, hence the ranks: a pending mode 3 (rank 2)
    // gives way to mode 4 (rank 3). Unknown modes rank with 0.
    switch (mode) {
    case 1: return 4;
    case 4: return 3;
    case 3: return 2;
    case 2: return 1;
    default: return 0;
    }
}
} // namespace

// Runs the hook, then again for requests made meanwhile, and returns whether the first run failed;
// results of the later runs are dropped. The false a nested call gets says only that its request
// was kept, not that a build succeeded.
bool Plot::buildPlot(int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags)
{
    if (m_buildingPlot) {
        // Asked while a build runs: kept, and run once the running build ends.
        if (!m_buildPending || modeStrength(mode) > modeStrength(m_pendingMode))
            m_pendingMode = mode;
        // Flags add up while the strongest mode wins: mode 2 with recalcFits and then mode 4
        // without it become one build of mode 4 with recalcFits.
        m_pendingRecalcFits = m_pendingRecalcFits || recalcFits;
        m_pendingNoTitle = m_pendingNoTitle || noTitle;
        m_pendingIsTemplate = m_pendingIsTemplate || isTemplate;
        m_pendingScriptFlags |= scriptFlags;
        m_buildPending = true;
        return false;
    }
    m_buildingPlot = true;
    bool failed = false;
    // Requests made during one pass are gathered into a single further pass. The loop ends with
    // the first pass that leaves nothing pending, so a hook must not ask for a build on each run.
    for (bool first = true; first || m_buildPending; first = false) {
        if (!first) {
            mode = m_pendingMode;
            recalcFits = m_pendingRecalcFits;
            noTitle = m_pendingNoTitle;
            isTemplate = m_pendingIsTemplate;
            scriptFlags = m_pendingScriptFlags;
            // Reset before the hook runs, so that what it requests now is told apart from what
            // this pass has taken up.
            m_buildPending = m_pendingRecalcFits = m_pendingNoTitle = m_pendingIsTemplate = false;
            m_pendingMode = m_pendingScriptFlags = 0;
        }
        bool result = false;
        // True from the hook means failure. With a hook installed, m_plotNotBuilt is not changed
        // here.
        if (const BuildHook &hook = buildHookSlot())
            result = hook(*this, mode, recalcFits, noTitle, isTemplate, scriptFlags);
        else
            m_plotNotBuilt = false;
        if (first)
            failed = result;
    }
    // Dropped before the signal, so that a slot of plotBuilt asking for another build has it run
    // at once. With the flag still up, the request would stay pending with no loop left to take
    // it.
    m_buildingPlot = false;
    emit plotBuilt();
    checkAndReportErrors();
    return failed;
}

// A request that arrives during a build is merely handed on to be kept; the refresh flag, the
// selection signal and the repaint are skipped, since its build has not run yet.
void Plot::receivePlotRebuild(int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags)
{
    if (m_buildingPlot) {
        buildPlot(mode, recalcFits, noTitle, isTemplate, scriptFlags);
        return;
    }
    buildPlot(mode, recalcFits, noTitle, isTemplate, scriptFlags);
    if (MPApplication *app = MPApplication::instance())
        app->setPlotNeedsRefresh(false);
    emit selectionChanged();
    update();
}

// Repaints what is already built. The rulers are told as well, because a change of the unit system
// arrives here too.
void Plot::receivePlotUpdate()
{
    emit plotRulersChanged();
    update();
}

void Plot::setShowRulers(bool value)
{
    // The signal goes out on a real change only, so a control connected both ways does not set off
    // a loop.
    if (value == m_showRulers)
        return;
    m_showRulers = value;
    emit showRulersChanged(value);
}

void Plot::toggleShowRulers()
{
    setShowRulers(!m_showRulers);
}

// Without a window link the depth is 0, so errors are then reported without delay.
int Plot::undoMacroDepth() const
{
    return m_windowLink ? m_windowLink->getUndoMacroDepth() : 0;
}

// However many objects did not fit, one message appears. Inside an undo macro the flag stays up,
// and the report comes with the first check after the macro has ended.
void Plot::reportTooManyObjects()
{
    if (!m_tooManyObjects || undoMacroDepth() > 0)
        return;
    // Cleared before the message, so that a check made while it is showing does not bring up a
    // second one. Without an application the flag is cleared silently.
    m_tooManyObjects = false;
    if (MPApplication::instance())
        ShowErrorMessage(ErrorStrings::Err133);
}

// Follows the same rules as reportTooManyObjects() with a flag of its own, so one check can show
// both messages.
void Plot::reportTooManyLabels()
{
    if (!m_tooManyLabels || undoMacroDepth() > 0)
        return;
    m_tooManyLabels = false;
    if (MPApplication::instance())
        ShowErrorMessage(ErrorStrings::Err134);
}

void Plot::checkAndReportErrors()
{
    reportTooManyObjects();
    reportTooManyLabels();
}

void Plot::clearOrderListErrors()
{
    m_tooManyObjects = false;
    m_tooManyLabels = false;
}

// Hands the data window with this id to the plot, which closes it in closeArchivedData(), at the
// latest from the destructor.
void Plot::addWinToArchiveList(int id)
{
    m_archiveDataList.append(id);
    m_hasArchivedData = true;
}

// Forgets the archived windows without closing them, unlike closeArchivedData().
void Plot::clearArchivedData()
{
    m_archiveDataList.clear();
    m_hasArchivedData = false;
}

void Plot::closeArchivedData()
{
    // Taken out first, so that the plot has no copies while they close.
    const QVector<int> copies = std::exchange(m_archiveDataList, {});
    // Falls together with the list, so that code reached from a closing window finds no archived
    // data.
    m_hasArchivedData = false;
    MPApplication *app = MPApplication::instance();
    for (const int id : copies) {
        // An id that no longer leads to a window is passed over, and the others still close.
        if (DataWindow *copy = app ? GetDataWindowFromId(id) : nullptr)
            copy->doClose(true);
    }
    // The selection names its columns through data window ids, which may be those of the windows
    // just closed.
    m_plotSelection.clear();
}

namespace
{

// Each column the selection names, in the data window it names.
template <typename Visit> void forEachPlottedColumn(const PlotSelection &selection, Visit visit)
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    const int groups = selection.groupCount();
    for (int g = 0; g < groups; ++g) {
        // A group whose window is gone is skipped; the groups after it are still visited.
        DataWindow *window = GetDataWindowFromId(selection.m_dataWindowId[g]);
        if (!window)
            continue;
        const int columns = selection.columnCount(g);
        for (int c = 0; c < columns; ++c) {
            const int column = selection.m_columns[g][c];
            // The selection keeps plain column numbers, which may not fit the window's present
            // columns: in a window of five, 0 to 4 are visited and 5 is passed over.
            if (column >= 0 && column < window->getColumnCount())
                visit(*window, column);
        }
    }
}

} // namespace

// Fits are deleted in the data windows, reached through the plot's selection. A column selected
// twice is visited twice.
void Plot::clearPlotFits(bool removeLabels)
{
    forEachPlottedColumn(m_plotSelection, [removeLabels](DataWindow &window, int column) {
        window.deleteColumnCurveFits(column, removeLabels);
    });
}

// Returns true when the drawing is incomplete: either the replay stopped, or the picture's
// recording had failed earlier. The second case still draws what was recorded.
bool Plot::drawPlotPic(QPainter *painter, const QRectF &target, double resolution)
{
    const bool stopped = m_plotPic.drawPPic(painter, m_plotSettings, m_colorTable, target, resolution);
    return stopped || m_plotPic.hasRecordingFailed();
}

void Plot::drawPlotSymbols(QPainter *painter, const QRectF &target, double resolution) const
{
    // A build records the picture as it makes the markers. Both counts only
    // grow, so their sum changes with either and never comes back.
    const quint64 key = m_plotPic.modificationCount() + m_markerEdits;
    ::drawPlotSymbols(painter, m_plotSettings, m_colorTable, m_markerPts, target, resolution, &m_markerRuns, key);
}

// Takes no kept runs and no key, unlike the markers.
void Plot::drawBubbleSymbols(QPainter *painter, const QRectF &target, double resolution) const
{
    ::drawBubbleSymbols(painter, m_plotSettings, m_colorTable, m_bubblePts.bubbles, target, resolution);
}

// Types count from 1 and rows from 0: type 1 gives row 0, as do 0 and negative types, and types
// from 29 up give row 28.
int Plot::defaultsRow(int plotType)
{
    return qBound(0, plotType - 1, DefaultsRows - 1);
}

// Gathers the present layout in the form initDimensions() takes, which is how the copy constructor
// carries it over. A title or legend the plot lacks leaves its field at the value PlotDefaults
// starts with.
PlotDefaults Plot::getCurrentPlotDefaults() const
{
    PlotDefaults d;
    d.plotRect = m_plotSettings.dimensions.plotRect;
    d.portRect = m_plotSettings.dimensions.portRect;
    d.windowFrame = m_plotSettings.dimensions.windowFrame;
    d.frameAttributes = m_plotSettings.frameAttributes;
    d.displayTitle = m_plotSettings.displayTitle;
    d.displayLegend = m_plotSettings.displayLegend;
    d.addValues = m_plotSettings.addValues;
    const int plotTitle = findLbl(PlotLabel::TitleKind, 0);
    if (plotTitle >= 0)
        d.refs.titlePos = m_labels.at(plotTitle).position;
    const int plotGroup = findPlotGroupIndex();
    const auto legendFrame = [&](int groupClass, QRectF &frame) {
        const int group = findNthObjectOfType(plotGroup, GroupObjectType, groupClass, 1);
        // Finding the entry is not enough: it must also refer to a group in the store, and an
        // index of 0 or below counts as none.
        if (group < 0 || getGroupIndex(group) <= 0)
            return false;
        if (const GroupObject *g = getGroupObject(group))
            frame = g->frame;
        return true;
    };
    QRectF frame;
    if (plotGroup > 0 && legendFrame(GroupObject::LegendGroup, frame)) {
        d.refs.legendPos = frame.topLeft();
        // The width kept is 50 more than the frame's: a frame 120 wide gives 170.
        d.refs.legendWidth = frame.width() + 50;
    }
    if (plotGroup > 0 && legendFrame(GroupObject::SecondLegendGroup, frame)) {
        // Anchored by its top right corner, where the first legend uses its top left.
        d.refs.y2LegendPos = frame.topRight();
        d.refs.y2LegendWidth = frame.width() + 50;
    }
    const bool swapped = m_plotSettings.CheckAxisSwap();
    // Stores a title's position under the side it is on: plain with the axes in place, exchanged
    // with them swapped. A label that is not found changes neither.
    const auto title = [&](short id, QPointF &plain, QPointF &exchanged) {
        const int index = findLblById(PlotLabel::StandardKind, id);
        if (index >= 0)
            (swapped ? exchanged : plain) = m_labels.at(index).position;
    };
    // Label 125 fills the bottom title's position, or the left one's when swapped; 126 does the
    // reverse. 124 and 127 pair top and right in the same way.
    title(125, d.refs.bottomTitlePos, d.refs.leftTitlePos);
    title(124, d.refs.topTitlePos, d.refs.rightTitlePos);
    title(126, d.refs.leftTitlePos, d.refs.bottomTitlePos);
    title(127, d.refs.rightTitlePos, d.refs.topTitlePos);
    return d;
}

// Beside the maps, so that they inline it: every frame query maps through
// these rectangles. Equal bits give equal rectangles and equal maps. The
// stamps count over all plots, so that no two page geometries share one.
const Plot::HiResRects &Plot::hiResRects() const
{
    // Incremented before use, so the first stamp is 1. That leaves 0 to mean a cache not yet
    // filled here, and a mapping under which LabelFrameCache keeps nothing.
    static std::atomic<quint64> lastStamp{0};
    const PlotDimensions &d = m_plotSettings.dimensions;
    HiResRects &c = m_hiResRects;
    if (c.stamp == 0 || !RectFrameMemo::sameBits(c.port, d.portRect) ||
        !RectFrameMemo::sameBits(c.plot, d.plotRect) || !RectFrameMemo::sameBits(c.ref, d.refRect) ||
        !RectFrameMemo::sameBits(c.origin, m_origin) ||
        !RectFrameMemo::sameBits(c.resolution, m_resolution)) {
        c.ref = d.refRect;
        c.port = d.portRect;
        c.plot = d.plotRect;
        // Origin and resolution do not enter the two rectangles computed below; they are compared
        // for the stamp's sake, which must change when the screen mapping does.
        c.origin = m_origin;
        c.resolution = m_resolution;
        c.hiPort = d.getHiResPort();
        c.hiPlot = d.getHiResPlot();
        c.stamp = ++lastStamp;
    }
    return c;
}

// A nonzero m_walkMappingStamp goes first and spares the comparison of rectangles. It must not
// outlive a change of geometry, or frames measured under the old mapping would be found again.
quint64 Plot::getMappingStamp() const
{
    return m_walkMappingStamp != 0 ? m_walkMappingStamp : hiResRects().stamp;
}

// Reference coordinates lie in refRect, whose counterpart is the high-resolution plot rectangle.
QPointF Plot::MapPtRefToHi(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapPoint(p, d.refRect, hiResPlot());
}

QPointF Plot::MapPtHiToRef(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapPoint(p, hiResPlot(), d.refRect);
}

// Scale and offset are worked out once for the whole vector, not for each point.
QVector<QPointF> Plot::MapVectorRefToHi(const QVector<QPointF> &v) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return mapAll(v, rectMap(d.refRect, hiResPlot()));
}

QVector<QPointF> Plot::MapVectorHiToRef(const QVector<QPointF> &v) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return mapAll(v, rectMap(hiResPlot(), d.refRect));
}

// Low coordinates lie in portRect, whose counterpart is the high-resolution port, not the plot
// rectangle used for reference ones.
QPointF Plot::MapPtLowToHi(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapPoint(p, d.portRect, hiResPort());
}

QPointF Plot::MapPtHiToLow(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return MapPoint(p, hiResPort(), d.portRect);
}

QVector<QPointF> Plot::MapVectorLowToHi(const QVector<QPointF> &v) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return mapAll(v, rectMap(d.portRect, hiResPort()));
}

QVector<QPointF> Plot::MapVectorHiToLow(const QVector<QPointF> &v) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    return mapAll(v, rectMap(hiResPort(), d.portRect));
}

// The two-step maps below take the page's high-resolution rectangles once.
QPointF Plot::MapPtRefToLow(const QPointF &p) const
{
    // High resolution is the space both sides share: refRect goes onto the plot rectangle there,
    // and the port there goes onto portRect.
    const PlotDimensions &d = m_plotSettings.dimensions;
    const HiResRects &hi = hiResRects();
    return GeometryInline::mapPoint(GeometryInline::mapPoint(p, d.refRect, hi.hiPlot), hi.hiPort, d.portRect);
}

QPointF Plot::MapPtLowToRef(const QPointF &p) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    const HiResRects &hi = hiResRects();
    return GeometryInline::mapPoint(GeometryInline::mapPoint(p, d.portRect, hi.hiPort), hi.hiPlot, d.refRect);
}

QVector<QPointF> Plot::MapVectorRefToLow(const QVector<QPointF> &v) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    // Both steps are merged before the loop, so a point still costs one multiply-add per
    // coordinate. Rounding happens at other places than in MapPtRefToLow(), so the last bits may
    // differ.
    return mapAll(v, rectMap(d.refRect, hiResPlot()).then(rectMap(hiResPort(), d.portRect)));
}

QVector<QPointF> Plot::MapVectorLowToRef(const QVector<QPointF> &v) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    // The order matters, as then() gives another map when its two sides are exchanged.
    return mapAll(v, rectMap(d.portRect, hiResPort()).then(rectMap(hiResPlot(), d.refRect)));
}

QRectF Plot::MapRectRefToLow(const QRectF &r) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    const HiResRects &hi = hiResRects();
    return GeometryInline::mapRect(GeometryInline::mapRect(r, d.refRect, hi.hiPlot), hi.hiPort, d.portRect);
}

QRectF Plot::MapRectLowToRef(const QRectF &r) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    const HiResRects &hi = hiResRects();
    return GeometryInline::mapRect(GeometryInline::mapRect(r, d.portRect, hi.hiPort), hi.hiPlot, d.refRect);
}

// Takes the origin off first and scales afterwards. At 144 dpi k is 2: a port x of 100 with an
// origin of 30 gives 140, and a width of 500 becomes 1000.
QRectF Plot::screenPortAt(double resolution) const
{
    const QRectF &port = m_plotSettings.dimensions.portRect;
    const double k = resolution / 72.0;
    return QRectF((port.x() - m_origin.x()) * k, (port.y() - m_origin.y()) * k, port.width() * k,
                  port.height() * k);
}

QPointF Plot::MapPtScreenToLow(const QPointF &p) const
{
    // At 72 dpi a pixel is a page point, so a shift is enough; it also works for a port without
    // extent, which could not be scaled from.
    if (sameResolution(m_resolution, 72))
        return p + m_origin;
    return MapPoint(p, screenPortAt(m_resolution), m_plotSettings.dimensions.portRect);
}

QPointF Plot::MapPtLowToScreen(const QPointF &p) const
{
    if (sameResolution(m_resolution, 72))
        return p - m_origin;
    return MapPoint(p, m_plotSettings.dimensions.portRect, screenPortAt(m_resolution));
}

QVector<QPointF> Plot::MapVectorScreenToLow(const QVector<QPointF> &v) const
{
    // Chooses between shift and scaling once for the vector, by the same test as the point
    // version.
    return mapAll(v, screenAxisMap(m_plotSettings.dimensions.portRect, screenPortAt(m_resolution), m_origin, m_resolution, true));
}

QVector<QPointF> Plot::MapVectorLowToScreen(const QVector<QPointF> &v) const
{
    return mapAll(v, screenAxisMap(m_plotSettings.dimensions.portRect, screenPortAt(m_resolution), m_origin, m_resolution, false));
}

QRectF Plot::MapRectScreenToLow(const QRectF &r) const
{
    if (sameResolution(m_resolution, 72))
        return GeometryInline::normalizedRect(r.x() + m_origin.x(), r.y() + m_origin.y(), r.width(), r.height());
    return GeometryInline::mapRect(r, screenPortAt(m_resolution), m_plotSettings.dimensions.portRect);
}

QRectF Plot::MapRectLowToScreen(const QRectF &r) const
{
    if (sameResolution(m_resolution, 72))
        return GeometryInline::normalizedRect(r.x() - m_origin.x(), r.y() - m_origin.y(), r.width(), r.height());
    return GeometryInline::mapRect(r, m_plotSettings.dimensions.portRect, screenPortAt(m_resolution));
}

// Puts frame in the place of portRect, so that the page fills whatever rectangle is being drawn
// into.
QPointF Plot::MapPtHiToLocal(const QPointF &p, const QRectF &frame) const
{
    return MapPoint(p, hiResPort(), frame);
}

QRectF Plot::MapRectHiToLocal(const QRectF &r, const QRectF &frame) const
{
    return MapRect(r, hiResPort(), frame);
}

QPointF Plot::MapPtRefToLocal(const QPointF &p, const QRectF &frame) const
{
    const HiResRects &hi = hiResRects();
    return GeometryInline::mapPoint(GeometryInline::mapPoint(p, m_plotSettings.dimensions.refRect, hi.hiPlot), hi.hiPort, frame);
}

QVector<QPointF> Plot::MapVectorRefToLocal(const QVector<QPointF> &v, const QRectF &frame) const
{
    const PlotDimensions &d = m_plotSettings.dimensions;
    // The same chain as in MapVectorRefToLow(), ending in frame instead of the page's port.
    return mapAll(v, rectMap(d.refRect, hiResPlot()).then(rectMap(hiResPort(), frame)));
}

QRectF Plot::MapRectRefToLocal(const QRectF &r, const QRectF &frame) const
{
    const HiResRects &hi = hiResRects();
    return GeometryInline::mapRect(GeometryInline::mapRect(r, m_plotSettings.dimensions.refRect, hi.hiPlot), hi.hiPort, frame);
}

QRectF Plot::getScreenPort() const
{
    return MapRectLowToScreen(m_plotSettings.dimensions.portRect);
}

// Scales without taking off the canvas origin, unlike screenPortAt(). At 300 dpi a width of 72
// becomes 300.
QRectF Plot::scaleRectForExport(const QRectF &rect, double resolution)
{
    if (sameResolution(resolution, 72))
        return rect;
    return ScaleRect(rect, resolution / 72.0);
}

// Takes the larger of page and window frame per direction, then adds the margin: a page of 612 by
// 792 pixels in a frame of 800 by 600 gives 1000 by 992.
QSize Plot::getPlotWidgetSize() const
{
    const QRectF screen = getScreenPort();
    const QRectF &frame = m_plotSettings.dimensions.windowFrame;
    const double w = std::max(screen.width(), frame.width());
    const double h = std::max(screen.height(), frame.height());
    const auto withMargin = [](double v) {
        const int r = roundToInt(v);
        // Compared with the margin already taken off the limit, because adding it to a size that
        // roundToInt() has saturated would overflow.
        return r > std::numeric_limits<int>::max() - WidgetMargin ? std::numeric_limits<int>::max() : r + WidgetMargin;
    };
    return QSize(withMargin(w), withMargin(h));
}

// Agrees with the size that initialise() and ChangePlotResolution() set, so a layout following the
// hint does not undo it.
QSize Plot::sizeHint() const
{
    return getPlotWidgetSize();
}

QSize Plot::minimumSizeHint() const
{
    return QSize(100, 100);
}

void Plot::ChangePlotResolution(double value)
{
    // The negated test refuses zero, negative values and NaN, and isfinite() refuses infinity. A
    // resolution equal but for rounding causes no resize and no signal.
    if (!(value > 0) || !std::isfinite(value) || sameResolution(value, m_resolution))
        return;
    // Must be set before the resize, as getPlotWidgetSize() reads it through getScreenPort().
    m_resolution = value;
    resize(getPlotWidgetSize());
    // Tells a surrounding layout that the size hint has changed.
    updateGeometry();
    update();
    emit plotRulersChanged();
}

// Repaints even if the value is the same and sends no signal, unlike setShowRulers().
void Plot::setShowGrid(bool value)
{
    m_showGrid = value;
    update();
}

// Removes the rounding residue left where a sum should cancel out. With b at 1000 the bound is
// 1e-10: 5e-12 becomes 0 and 0.001 stays. A b of zero or less leaves a unchanged.
double Plot::checkZero(double a, double b)
{
    return std::fabs(a) < b / 1e13 ? 0 : a;
}

double Plot::limitValueRange(double x)
{
    // Not a number counts as the largest value, as in the scaling arithmetic.
    if (std::isnan(x))
        return 1e7;
    // Infinities end on the limits. They match CoordinateLimit in LinearPlacement, but
    // clampOffset() there sends NaN to the negative end, so the two do not stand in for each
    // other.
    return qBound(-1e7, x, 1e7);
}

void Plot::updateMasterPlotSettings()
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return;
    // Stripped as a copy, so that the plot keeps its own type, axis breaks and error bars while
    // the master settings receive none of them.
    PlotSettings style = m_plotSettings;
    style.plotType = 0;
    style.clearAutoSettings();
    style.clearAxisBreaks();
    style.clearErrorBarSettings();
    style.clearBuildSettings();
    GetMasterPlotSettings() = style;
    app->setDefaultColors(m_colorTable);
    app->setStyleFileModified(true);
}

// Empties the markers and bubbles and resets the settings for a build; the order list, objects and
// labels stay.
void Plot::clearPlot()
{
    m_plotSettings.clearForBuild();
    m_markerPts.clear();
    m_bubblePts.clear();
    // An emptied plot counts as built, with nothing outstanding.
    m_plotNotBuilt = false;
}
