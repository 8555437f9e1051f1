#pragma once

#include "data/columns/RegInfo.h"
#include "plot/canvas/LabelFrameCache.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/Attributes.h"
#include "plot/objects/PListObject.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/PlotLabel.h"
#include "plot/objects/PlotObject.h"
#include "plot/picture/MarkerPt.h"
#include "plot/picture/PlotSymbols.h"
#include "plot/picture/PlotPic.h"
#include "plot/settings/CatInfo.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/PlotSettings.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DataWindow;
struct IdentifyMemo;
class GeneralFit;
class LayoutObject;
class PlotArrangment;
class RegInfo;
class GroupObject;
class PlotWindowLink;
class QUndoCommand;
class QDataStream;
class QPrinter;
class QRubberBand;
class QLineF;
struct Modifiers;

// The canvas of a plot window and the owner of the plot's model: what it
// shows, how it is drawn, its palette and the layout defaults of its type.
// Coordinates live in five spaces: reference (0..6000 across the plot
// rectangle), high resolution (the port scaled to about 6000 units), low
// (points on the page), screen (widget pixels at the current resolution
// less the scroll origin) and local (any target frame of a painter).
class Plot : public QWidget, public PlotHost
{
    Q_OBJECT
public:
    // window is the owning plot window, also the parent. It keeps the
    // plot's general fits: the curve fits sit above the canvas.
    Plot(const PlotSettings &settings, int plotType, QWidget *window);
    // A copy for another window: settings, palette and grid flag of
    // the source, an empty selection, resolution 72, not marked unbuilt.
    Plot(const Plot &source, QWidget *window);
    // Closes the data windows archived with the plot.
    ~Plot() override;
    // A page-layout window's reset: program settings and palette, empty
    // stores; the page geometry stays.
    void resetToDefaults();
    // The window that holds the plot answers what the canvas asks of it;
    // without one, edits apply directly and nothing is inside a macro.
    void setWindowLink(PlotWindowLink *link) { m_windowLink = link; }
    PlotWindowLink *getWindowLink() const { return m_windowLink; }

    // The record of the plot in plot and layout files. The file's version
    // passes through; with saveData the data windows the plot shows follow.
    static const qint32 m_classHeader;
    static const qint16 m_classVersion;
    void writeToStream(QDataStream &stream, int version, bool saveData) const;
    // Throws MPException on damaged bytes; the plot is then unchanged and no
    // data window the read made is left open.
    void readFromStream(QDataStream &stream, int version);
    // What a plot record holds, as its read gives it to the plot once all of
    // it has been read. A window kept across documents (the fuzz targets'
    // hidden one) takes its first record back whole, without a stream.
    struct Record {
        bool notBuilt = true;
        bool showRulers = false;
        bool showGrid = false;
        QPointF origin;
        PlotSettings settings;
        QVector<PListObject> orderList;
        QVector<PlotObject> objects;
        QVector<PlotLabel> labels;
        QVector<QColor> colors;
        PlotDefaults defaults;
        PlotPic picture;
        QVector<MarkerPt> markers;
        BubblePts bubbles;
        bool fitTablePrivate = false;
    };
    Record record() const;
    // Forgets the archived data and empties the selection, which a record
    // with data sets after it.
    void takeRecord(Record record);
    // --- Plot files (docfiles/) ---
    // The data-file streams that a record embeds are written and read by
    // the document files above the canvas, which install them here. Without
    // them a plot is written without its data, and a record with data is
    // refused.
    struct EmbeddedDataStreams {
        std::function<void(QDataStream &stream, DataWindow *window)> write;
        // True on failure.
        std::function<bool(QDataStream &stream, DataWindow *window)> read;
    };
    static void setEmbeddedDataStreams(EmbeddedDataStreams streams);
    enum { MaxEmbeddedWindows = 40, MaxFitsPerColumn = 100 };
    // The distinct font families the plot uses, in the order they are met.
    QVector<QString> buildFontFamilyList() const;
    // --- end of plot files ---

    // Full stores are reported once, outside the window's undo macros.
    void reportTooManyObjects();
    void reportTooManyLabels();
    void checkAndReportErrors();
    void clearOrderListErrors();

    // Data windows archived with the plot, and the live-plot mark.
    bool hasArchivedData() const { return m_hasArchivedData && !m_archiveDataList.isEmpty(); }
    void addWinToArchiveList(int id);
    const QVector<int> &getArchiveDataList() const { return m_archiveDataList; }
    // Forgets the copies without closing them.
    void clearArchivedData();
    // Closes the copies and empties the selection that named them.
    void closeArchivedData();
    bool isActivePlot() const { return m_activePlot; }
    void setActivePlot(bool on) { m_activePlot = on; }
    void markGenFitTablePrivate() { m_genFitTablePrivate = true; }
    bool isGenFitTablePrivate() const { return m_genFitTablePrivate; }

    // The fits of the plotted columns.
    void clearPlotFits(bool removeLabels);
    void clearRegId(int slot, bool table);
    void doRecalcDirtyCurveFits(bool recalc);

    // The build runs through a hook that plot building installs; without it
    // a build only clears the plot's unbuilt mark. True on failure.
    using BuildHook = std::function<bool(Plot &, int mode, bool recalcFits, bool noTitle, bool isTemplate,
                                         int scriptFlags)>;
    static void setBuildHook(BuildHook hook);
    bool buildPlot(int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags);
    bool isBuildingPlot() const { return m_buildingPlot; }

    // --- Axis options dialog (src/plot/build/PlotAxisOptionsCall.cpp) ---
    // Opens the axis options over this plot on the tab of a canvas axis id
    // (0 X, 1 Y, 2 Y2, 3 X2); true when the user pressed OK.
    bool CallAxisOptionsDialog(int axisId);
    // --- end of axis options dialog ---

    // --- Plot dialog callers ---
    // Each opens its dialog through PlotOptionDialogs::run and answers true
    // when the user pressed OK; Cancel changes nothing. The settings dialogs
    // (plot options, variable settings, error bars) make their own undo step
    // and rebuild; the other results become one undo step here.
    bool CallPlotOptionsDialog();
    bool CallVariableSettingsDialog(int variable);
    bool CallErrorBarDialog();
    bool callTextOptionsDialog();
    bool ValueLabelFormatDialog();
    bool EqnLabelFormatDialog();
    bool PlotSizeDialog();
    bool ShowPlotViewDialog();
    bool RulerGridDialog();
    bool saveLayoutDialog();
    // The arrow-head editor of a line with an arrow head, and the size of a
    // plot placed on the layout page; other entries open nothing.
    bool editArrowObject(int entry);
    bool editLayoutObject(int entry);
    // The text options' change mask of each generated label kind onto the
    // labels of that kind, from the attributes in settings; one undo step.
    void applyTextOptionMasks(const QVector<int> &masks, const PlotSettings &settings);
    // The plot size dialog's choices remembered between uses: set the axis
    // offset, the axis size, the page size.
    static bool plotSizeFlags[3];

public slots:
    void showRulerGridDialog() { RulerGridDialog(); }
    void doVariableSettings(int varId = -1) { CallVariableSettingsDialog(varId); }
    // Deletes the variable's curve fit and rebuilds; nothing for -1.
    void doRemoveCurveFit(int varId = -1);

public:
    // --- end of plot dialog callers ---

    // --- Editing items (editing/) ---
    // Grouping, alignment and z-order of the selection (PlotArrange.cpp),
    // each one undo step of the window.
    void GroupSelection();
    void UnGroupSelection();
    // Modes: 0 left, 1 right, 2 top, 3 bottom edges, 4 vertical, 5
    // horizontal, 6 both centres. The plot frame, when selected, is the
    // target and stays; otherwise the selection's frame is.
    void AlignSelection(int mode);
    int AlignSelectedObjects(int group, const QRectF &target, int mode);
    void AlignObject(int entry, const QRectF &target, int mode);
    static QPointF calcAlignOffset(int mode, const QRectF &target, const QRectF &item);
    // Only direct members of the root group move; front is the chain's end.
    void ShiftObjectsUp();
    void ShiftObjectsDown();
    void SendObjectsToFront();
    void SendObjectsToBack();
    bool ShiftSelectedObjects(int group, bool up, bool toEnd);
    // Whether a selected item may be deleted (type 0 for labels); the
    // title, the legend and fit equations are hidden instead, as undo steps.
    bool checkDeleteAllowed(int type, const PListObject &entry);
    // A value label keeps its place with an empty text, as an undo step.
    void SetEmptyLabel(int entry);

    // Item editors (PlotItemEditors.cpp); true when something changed.
    void doEditSelectedObject();
    void editObject(int entry, const QPointF &point);
    bool editTextObject(int entry, bool textEditable, bool groupAttributes);
    bool editTableObject(int entry);
    bool editPlotObject(int entry);
    // The text and table tools: point in low (text) or screen (table)
    // coordinates. Both end with the arrow tool.
    bool addTextObject(const QPointF &point, int group, int position);
    bool addTableObject(const QPointF &point, int group, int position);

    // Context menus (PlotContextMenus.cpp). A hook installed by a test gets
    // each menu in place of its modal run.
    using ContextMenuHook = std::function<void(class QMenu &)>;
    static ContextMenuHook setContextMenuHook(ContextMenuHook hook);
    void doContextMenu(const QPoint &position);
    class QMenu *buildBasicContextMenu(bool selection);
    class QMenu *buildObjectContextMenu(bool editable, bool text, bool multi);
    class QMenu *buildLabelGroupContextMenu();
    class QMenu *buildLegendContextMenu();
    class QMenu *buildCurveFitContextMenu(int entry);
    class QMenu *buildLayoutContextMenu(bool selection);

    // Pictures of the page, the selection and one item (PlotPictures.cpp),
    // recorded without handles or grid. The tables measure again at the
    // screen resolution afterwards.
    class QPicture drawPlotToPicture(class ImageSettings &settings, int unused = 0);
    void getDrawPlotToPictureFrames(class ImageSettings &settings, QRectF &clip, QRectF &bounds, QRectF &draw);
    class QPicture drawSelectionToPicture(double resolution, bool fitToSelection);
    class QPicture drawItemAsPicture(int index, double resolution);
    // An outline no one sees that makes a picture's extent hold rect.
    static void drawTransparentBox(QPainter *painter, const QRectF &rect);
    // Halves rounded upward; right and bottom are the last pixels inside.
    static QRect roundPictureBounds(const QRectF &rect);
    // The page as an image at the settings' resolution. 0, or error 4 (not
    // enough memory) when the image cannot be allocated; the user is told.
    int exportPlotImage(class ImageSettings &settings, class QImage &image);
    // All tables of a group and its subgroups laid out at a resolution.
    void layoutAllTables(int group, double resolution);

    // The clipboard (PlotClipboard.cpp). Copy writes the picture forms of
    // the selection, or of the whole page without one.
    bool doCopy();
    bool doCut();
    bool doPaste();
    // Placing (PlotPlacing.cpp): an image fitted into the page, a table
    // made of text lines (tab separated cells); the entry added or -1.
    int addImageObject(const QImage &image, int position, bool select);
    // A recorded picture as a picture object: its bounding rectangle, in
    // points, kept where it lies on the page and moved or scaled into it
    // when it does not fit; the entry added or -1 for an empty picture.
    int addPictureObject(const QPicture &picture, int position, bool select);
    int addTableFromText(const QString &text, int position, bool select);
    // --- end of editing items ---

    // --- Curve fit commands (src/curvefit/PlotFitCommands.cpp) ---
    // The Curve Fit menu of the plot window: the selections dialog for one
    // fit kind, the fit options, the general-fit library and the export of
    // all fits.
    void selectCurveFit(int kind);
    void editFitOptions();
    void editGeneralFitLibrary();
    void exportFitTable();
    // --- end of curve fit commands ---
    // --- Fits on a plot (curvefit/) ---
    // The fits of one kind for the plotted variables whose columns carry
    // one; true when a fit was refused, failed or a window has gone. The
    // build entries prepare and release the category list of column plots.
    bool buildLeastSquaredFit(PlotSettings &settings, PlotSelection &selection, int kind);
    bool buildLowessFit(PlotSettings &settings, PlotSelection &selection);
    bool buildSplineFitFit(PlotSettings &settings, PlotSelection &selection, int kind);
    bool call_LeastSquared(const PlotSettings &settings, const PlotSelection &selection, int kind);
    bool call_LowessFit(const PlotSettings &settings, const PlotSelection &selection);
    bool call_SplineFit(const PlotSettings &settings, const PlotSelection &selection, int kind);
    // The coefficient table of a fit, new or refreshed: its object slot, or
    // -1 when there is nothing to show.
    int doCoeffToPlotTable(const PlotSettings &settings, const RegInfo &fit, const LabelFormat &format,
                           int variableIndex);
    // The display of a deleted fit goes: its table, or its equation label.
    void clearCurveFitLabels(int kind, int displayId);
    void clearCurveFitTables(int group, int objectSlot);
    // Deletes the empty fits of a kind (-1 every kind) of the plotted columns.
    void doClearEmptyFits(int kind);
    // --- General fits on a plot (curvefit/PlotGeneralFits.cpp) ---
    // The general fit of kind 10 + id for every plotted variable whose column
    // carries one without a current curve, from the plot's own library.
    // True when an axis refused, a window has gone or the last fit computed
    // failed; buildGeneralFit then removes the kind's fits left empty.
    bool buildGeneralFit(PlotSettings &settings, PlotSelection &selection, int kind);
    bool call_generalFit(const PlotSettings &settings, const PlotSelection &selection, GeneralFit &fit, int kind);
    // --- end of general fits on a plot ---
    // Empties the curve points of the fits of a kind (-1 every kind).
    void doMarkCurveFitDirty(int kind);
    // After a rebuild that recomputed the fits: the equation labels and fit
    // tables that no fit refreshed go.
    void markFitDisplays();
    void clearUnrefreshedFitDisplays();
    // The fits of the plotted columns, the plot's items and its fit options:
    // what a fit command changes, for its undo.
    struct FitColumnState {
        int windowId = -1;
        int column = -1;
        QVector<RegInfo> fits;
    };
    struct FitState {
        QVector<FitColumnState> columns;
        QVector<PListObject> orderList;
        QVector<PlotObject> objects;
        QVector<PlotLabel> labels;
        CFitOptions options;
    };
    FitState getFitState() const;
    // Installs the state, marks the data windows whose fits differ changed
    // and rebuilds without recomputing fits.
    void setFitState(const FitState &state);
    // One undo step of the window around change, which edits fits, items
    // and options; nothing is pushed when nothing changed.
    void pushFitStep(const std::function<void()> &change);
    // --- end of fits on a plot ---

    const QByteArray &getOldPlotPicture() const { return m_oldPlotPicture; }
    const QByteArray &getOldFPicture() const { return m_oldFPicture; }
    bool isOldPictureInPlotRect() const { return m_oldPictureInPlotRect; }
    Attributes &getToolAttributes() { return m_toolAttributes; }
    int getLineToolArrowStyle() const { return m_lineToolArrowStyle; }
    void setLineToolArrowStyle(int style) { m_lineToolArrowStyle = style; }
    int getCurrentTool() const { return m_currentTool; }
    int getPreviousTool() const { return m_previousTool; }
    bool getShowRulers() const { return m_showRulers; }
    int getClickedItem() const { return m_clickedItem; }
    int getClickedPart() const { return m_clickedPart; }
    QRectF getDragRect() const { return m_dragRect; }
    int getCursorId() const { return m_cursorId; }
    bool isMouseDown() const { return m_mouseDown; }
    int getNewItem() const { return m_newItem; }
    int getActionState() const { return m_actionState; }
    QPointF getPressPoint() const { return m_pressPoint; }
    int getResizeFlags() const { return m_resizeFlags; }
    int getArcQuadrant() const { return m_arcQuadrant; }

    QWidget *getPlotWindow() const { return m_plotWindow; }
    PlotSettings &getPlotSettings() override { return m_plotSettings; }
    const PlotSettings &getPlotSettings() const override { return m_plotSettings; }
    PlotSelection &getPlotSelection() { return m_plotSelection; }
    const PlotSelection &getPlotSelection() const { return m_plotSelection; }
    const PlotDefaults &getPlotDefaults() const { return m_plotDefaults; }
    // The present geometry, frame attributes and display flags as defaults.
    PlotDefaults getCurrentPlotDefaults() const;
    const QVector<QColor> &getColorTable() const override { return m_colorTable; }
    void setColorTable(const QVector<QColor> &colors) { m_colorTable = colors; }
    double getResolution() const override { return m_resolution; }
    QPointF getOrigin() const { return m_origin; }
    void setOrigin(const QPointF &origin) { m_origin = origin; }
    bool getShowGrid() const override { return m_showGrid; }
    bool isPlotNotBuilt() const { return m_plotNotBuilt; }

    // The row of the application's defaults table for a plot type: type - 1
    // limited to the 29 rows.
    static int defaultsRow(int plotType);

    // Mappings between the coordinate spaces.
    QPointF MapPtRefToHi(const QPointF &p) const;
    QPointF MapPtHiToRef(const QPointF &p) const;
    QVector<QPointF> MapVectorRefToHi(const QVector<QPointF> &v) const;
    QVector<QPointF> MapVectorHiToRef(const QVector<QPointF> &v) const;
    QPointF MapPtLowToHi(const QPointF &p) const;
    QPointF MapPtHiToLow(const QPointF &p) const;
    QVector<QPointF> MapVectorLowToHi(const QVector<QPointF> &v) const;
    QVector<QPointF> MapVectorHiToLow(const QVector<QPointF> &v) const;
    QPointF MapPtRefToLow(const QPointF &p) const override;
    QPointF MapPtLowToRef(const QPointF &p) const override;
    QVector<QPointF> MapVectorRefToLow(const QVector<QPointF> &v) const override;
    QVector<QPointF> MapVectorLowToRef(const QVector<QPointF> &v) const override;
    QRectF MapRectRefToLow(const QRectF &r) const override;
    QRectF MapRectLowToRef(const QRectF &r) const override;
    QPointF MapPtScreenToLow(const QPointF &p) const override;
    QPointF MapPtLowToScreen(const QPointF &p) const override;
    QVector<QPointF> MapVectorScreenToLow(const QVector<QPointF> &v) const;
    QVector<QPointF> MapVectorLowToScreen(const QVector<QPointF> &v) const;
    QRectF MapRectScreenToLow(const QRectF &r) const override;
    QRectF MapRectLowToScreen(const QRectF &r) const override;
    QPointF MapPtHiToLocal(const QPointF &p, const QRectF &frame) const;
    QRectF MapRectHiToLocal(const QRectF &r, const QRectF &frame) const override;
    QPointF MapPtRefToLocal(const QPointF &p, const QRectF &frame) const override;
    QVector<QPointF> MapVectorRefToLocal(const QVector<QPointF> &v, const QRectF &frame) const override;
    QRectF MapRectRefToLocal(const QRectF &r, const QRectF &frame) const override;

    // The port in screen pixels.
    QRectF getScreenPort() const override;
    quint64 getMappingStamp() const override;
    // The rectangle at an export resolution; unchanged at 72.
    static QRectF scaleRectForExport(const QRectF &rect, double resolution);
    // The screen port or the window frame, whichever is larger, plus 200.
    QSize getPlotWidgetSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The window was resized; only the stored frame and the widget's size
    // follow, unless the port is to follow the frame too.
    void SetWindowFrame(const QRectF &frame, bool resizePort = false);
    // A new page size (at least 50 x 50; a pie or polar page keeps its width
    // rule) through the window's page-resize step.
    void SetPlotFrameSize(QRectF &pageRect, QRectF &oldPort);
    // New page geometry: the action of the page-resize step.
    void doResizePlot(const PlotDimensions &dims, bool rebuild);
    // A new item's frame fitted into the port. A frame without area that does
    // not fit has no shape to keep: its sides are cut to the port.
    QRectF RescaleFrameToFit(const QRectF &frame, bool centre) const;
    // The two strips of the page shadow.
    QRectF getPortBottomFrame(const QRectF &port) const;
    QRectF getPortRectRightFrame(const QRectF &port) const;

    // The recorded drawing and the points whose symbols are drawn over it.
    PlotPic &getPlotPic() { return m_plotPic; }
    const PlotPic &getPlotPic() const { return m_plotPic; }
    // Whoever takes the list to change it changes what the marker runs were made for.
    QVector<MarkerPt> &getMarkerPts()
    {
        ++m_markerEdits;
        return m_markerPts;
    }
    const QVector<MarkerPt> &getMarkerPts() const { return m_markerPts; }
    BubblePts &getBubblePts() { return m_bubblePts; }
    const BubblePts &getBubblePts() const { return m_bubblePts; }
    // Replays the picture onto target; true when what it drew is not the
    // whole plot: it stopped at a damaged command, or the recording ran out
    // of room and kept only its beginning. No painter state is saved around it.
    bool drawPlotPic(QPainter *painter, const QRectF &target, double resolution) override;
    // The marker and bubble symbols over the replayed picture.
    void drawPlotSymbols(QPainter *painter, const QRectF &target, double resolution) const override;
    void drawBubbleSymbols(QPainter *painter, const QRectF &target, double resolution) const override;

    // Plot building helpers.
    static double checkZero(double a, double b);
    static double limitValueRange(double x);

    // Axis limits from the plotted data. rows is the build's row-count table:
    // per group, per data-window column, the rows to read from the group's
    // start row. Axis codes: 0 X, 1 Y, 2 Y2, 3 X2. The checks return true on
    // failure.
    static QVector<QVector<int>> makeRowCounts(const PlotSelection &sel);
    void GetLimits(PlotSelection &sel, QVector<QVector<int>> &rows, int mode, Limits &lim, bool absolute);
    // True when CheckLimits puts the bounds of an axis fixed at both ends in
    // place of target, one of lim's four, before anything reads it: its
    // columns need no scan (a zoomed plot's axes).
    bool axisBoundsReplaceData(const Limits &lim, const ALimits *target) const;
    bool CheckLimitsSetup(Axis &axis, ALimits &lim);
    bool CheckLimits1(Axis &axis, ALimits &lim, bool text, bool time, bool elapsed, short options);
    bool CheckSpecificAxisLimits(Axis &axis, ALimits &lim, bool text, bool time, bool elapsed, short options,
                                 bool allowLogAfterBreak);
    void SetUpAxisLink(const ALink &link, const Axis &first, Axis &second);
    static double DoLinkScale(const ALink &link, bool logarithmic, double &value);
    bool CheckLimits(PlotSelection &sel, Limits &lim, QVector<QVector<int>> &rows, int &count,
                     QVector<QVector<int>> &groupValues, int &groupCount, QVector<QVector<double>> &statistics,
                     int buildMode, bool keepBins);
    bool isAxisDataTimeType(int axis, int &dateFormat, bool &relative) const;

    // Counts and ranges of the plot types that take them from the data.
    void hcount(PlotSelection &sel, QVector<QVector<int>> &columnCounts, double xMin, double xMax, short bins,
                QVector<QVector<int>> &counts, int pass, double &maxCount, int &variableCount);
    bool summary_count(PlotSelection &sel, QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats,
                       int &columns, ALimits &valueLimits);
    void bcount(PlotSelection &sel, QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats, int &boxes,
                int &markers);
    void pcount(PlotSelection &sel, QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats, int &boxes,
                int &markers);
    void dot_count(PlotSelection &sel, int &columns);
    bool GetFillPlotData(PlotSelection &sel, QVector<QVector<int>> &rows, FillData &fill, int &count);
    bool GetFillLimits(PlotSelection &sel, QVector<QVector<int>> &rows, Limits &lim, FillData &fill, int &count);

    // The plot's settings, without its automatic, break, error-bar and build
    // state, become the application's style, and its palette the default colours.
    void updateMasterPlotSettings() override;
    // What a build resets before it records the plot anew.
    void clearPlot();

    // --- The plot style (PlotStyle.cpp) ---
    // The plot's tool attributes and line-tool arrow style become the
    // application's defaults for new tools.
    void updateDefaultPlotToolAttributes();
    // The application's style replaces the plot's palette, tool attributes,
    // layout defaults and settings; the plot keeps its type, and a function
    // plot its function. One undo step of the window; then a rebuild.
    void applyStyleUpdate();
    // What applying a style replaces, for its undo.
    struct StyleState {
        PlotSettings settings;
        QVector<QColor> colors;
        PlotDefaults defaults;
        Attributes toolAttributes;
        int lineToolArrowStyle = 0;
    };
    StyleState getStyleState() const;
    // Installs the state and rebuilds as a style change does.
    void setStyleState(const StyleState &state);
    // One undo step of the window around apply, which changes the style
    // state and rebuilds; undo and redo install the states before and after.
    void pushStyleStateStep(std::function<void()> apply);
    // --- end of the plot style ---

    // --- Order list, object store and label store (PlotOrderList.cpp) ---
    // Entries name labels and objects by store index; groups head chains of
    // members whose last next link (and first previous link) is minus the
    // group's entry. Entry 0 is never used, entry 1 is the root group.
    enum {
        OrderListStart = 100, OrderListStep = 100, OrderListMax = 1200,
        ObjectStoreStart = 50, ObjectStoreStep = 50, ObjectStoreMax = 500,
        LabelStoreStart = 50, LabelStoreStep = 50, LabelStoreMax = 500
    };
    QVector<PListObject> &getOrderList() { return m_orderList; }
    const QVector<PListObject> &getOrderList() const { return m_orderList; }
    QVector<PlotObject> &getObjects() { return m_objects; }
    const QVector<PlotObject> &getObjects() const { return m_objects; }
    QVector<PlotLabel> &getLabels() { return m_labels; }
    const QVector<PlotLabel> &getLabels() const { return m_labels; }
    bool hasTooManyObjects() const { return m_tooManyObjects; }
    bool hasTooManyLabels() const { return m_tooManyLabels; }

    // Where the searches of a run of adds go on: every object slot below
    // objectFrom, label slot below labelFrom and entry below entryFrom is in
    // use, and lastOf[g], when above 0, is the entry that ends the chain of
    // group g. A run passed to the adds below takes the same slots, entries
    // and links as adding one by one without it, as long as nothing frees a
    // slot or an entry or unlinks one while the run is used.
    struct AppendRun {
        int objectFrom = 0;
        int labelFrom = 0;
        int entryFrom = 1;
        QVector<int> lastOf;
        int chainEnd(int group) const { return group >= 0 && group < lastOf.size() ? lastOf.at(group) : 0; }
        void setChainEnd(int group, int last);
    };

    void startUpOrderList();
    int initPlotGroup();
    int nextObject(AppendRun *run = nullptr);
    int nextPlotLabel(AppendRun *run = nullptr);
    int nextOrderListItem(AppendRun *run = nullptr);
    bool isValidOrderListIndex(int entry) const;
    bool isValidGroupIndex(int entry) const;
    // The group object of an entry, null when it holds none.
    GroupObject *getGroupObject(int entry);
    const GroupObject *getGroupObject(int entry) const;
    AbstractPObject *getOrderListObject(int entry) override;
    const PListObject *getOrderListEntry(int entry) const override;
    int AddGroup(int parent, int position, int groupClass, int entry, AppendRun *run = nullptr);
    int InsertObjectToOrderList(int group, int position, int slot, int kind, int entry, AppendRun *run = nullptr);
    void LinkOrderListItem(int group, int position, int entry, AppendRun *run = nullptr);
    void UnlinkOrderListItem(int entry);
    void EraseOrderListItem(int entry);
    void DeleteOrderListItem(int entry);
    void ClearOrderList(int first);
    void EraseObject(int slot);
    void EraseLabel(int slot);
    // A deep copy of the object or the label, linked into a group.
    int doAddObject(const PlotObject &object, int group, int position, int entry, bool select = false,
                    AppendRun *run = nullptr);
    // As doAddObject(object, group, -1, -1) for each object in turn, in one
    // run: the stores and the group's chain are not searched from their
    // start again for each one.
    void appendObjects(const QVector<PlotObject> &objects, int group);
    int doAddLabel(const PlotLabel &label, int group, int position, int entry, bool select = false);
    // As doAddLabel, in the given label slot when it is free.
    int doAddLabelAtLblIndex(const PlotLabel &label, int labelSlot, int group, int position, int entry,
                             bool select = false, AppendRun *run = nullptr);
    // Grow a store by n; true, with nothing changed, when it is at its maximum.
    bool moreObjects(int n);
    bool morePlotLabels(int n);
    bool moreOrderListItems(int n);
    void ClearGroupList(int group);
    int countObjectsInGroup(int group) const;
    // The first fault of an order list and its stores, empty when it has
    // none: every link in range, every chain closed by minus its group in both
    // directions, no entry in two chains, in-use entries and slots one to one.
    static QString checkOrderList(const QVector<PListObject> &list, const QVector<PlotObject> &objects,
                                  const QVector<PlotLabel> &labels);
    QString checkOrderList() const { return checkOrderList(m_orderList, m_objects, m_labels); }
    // Installs whole stores read from outside; refused with MPException (9, 14),
    // the plot unchanged, when they fail the check.
    void replaceOrderList(QVector<PListObject> list, QVector<PlotObject> objects, QVector<PlotLabel> labels);
    int findOrderListEnd(int entry) const;
    int findNthObjectOfType(int group, int objectType, int groupClass, int n) const;
    int findPlotGroupIndex() const;
    int getGroupIndex(int entry) const;
    int findBaseGroup(int entry) const override;
    int getOrderListObjectType(int entry) const override;
    int getOrderListSize() const override { return m_orderList.size(); }
    const PlotLabel *getOrderListLabel(int entry) const override;
    bool isGroupEmpty(int group) const;
    void calcGroupFrame(int group);
    // The bounding rectangle of an entry of a kind, low-resolution units.
    QRectF getItemFrame(int entry, int kind) const;
    QRectF getListFrame(int first, int kind) const override;
    void moveListOfItems(int first, const QPointF &delta, bool relative) override;
    void resizeListOfItems(int first, const QRectF &oldFrame, const QRectF &newFrame, bool scale) override;
    void drawOrderList(QPainter *painter, const QRectF &frame, double resolution, double scale, int first,
                       bool onScreen, int outputKind) override;

    // Legend boxes until the legend layout arrives: the stored box is the
    // laid-out one.
    QRectF getLegendBox(int entry) const override;
    void setLegendBox(int entry, const QRectF &frame) override;
    QRectF calcLegendBox(QPainter *painter, int entry, double resolution, double scale,
                         const QRectF &frame) override;
    void setLegend(const QRectF &rect, int group) override;
    void findAndResetLegend(int legendClass, bool reset) override;

    double getMarkerRadius(short variable, short size) const override;
    bool varCurveFitHere(short variable) const override;
    bool isMetricGrid() const override;
    QColor getPlotBackColor() const override;
    void drawPieChart(QPainter *painter, const QRectF &target, double resolution) override;
    void drawOldMPPlotPicture(QPainter *painter, const QRectF &target, double resolution, double pictScale) override;
    void drawOldMPFPicture(QPainter *painter, const QRectF &target, double resolution, double pictScale) override;
    void drawMarkerSymbol(QPainter *painter, int markerId, int size, const QPointF &centre, int scalePercent,
                          const QColor &line, const QColor &fill, const QColor &contrast) const override;
    void drawDashedLine(QPainter *painter, int style, double resolution, const QPointF &from,
                        const QPointF &to) const override;
    double getScaledPenSet(int percent, int thicknessCode, double resolution) const override;
    QColor getSymbolBackColor() const override;
    void requestRebuild() override;
    void requestRepaint() override { update(); }
    PlotHost *getPlotFromEndPosition(int position, QString &windowName) const override;
    PlotHost *getPlotFromWindowId(int windowId, QString &windowName) const override;
    // --- end of the order list ---

    // --- Axis drawing: ticks, grids, frame, tick labels and titles ---
    // Axis codes 0 X, 1 Y, 2 Y2, 3 X2; orientations 0 bottom, 1 left,
    // 2 top, 3 right. Geometry in high-resolution units.
    void buildTics(PlotPic &pic, const PlotSettings &settings);
    void drawAxisTics(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                      int orientation, int axisCode, const QPointF &offset);
    void drawAxisTics1(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                       int orientation, int axisCode, const QPointF &offset, double originX, double originY);
    static void drawTicLine(PlotPic &pic, double position, int orientation, bool reversed, double length,
                            double across, double along, double originX, double originY);
    void buildGrids(PlotPic &pic, const PlotSettings &settings);
    void drawAxisGrid(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                      int orientation, int axisCode, const Axis &otherAxis, int otherOrientation);
    void drawAxisGrid1(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                       int orientation, int axisCode, const QPointF &origin);
    static void drawGridLine(PlotPic &pic, double position, int orientation, bool reversed, double length,
                             double along, double originX, double originY);
    void drawCircleGrid(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &radiusAxis,
                        const Axis &angleAxis, double originX, double originY);
    void drawPolarCenter(PlotPic &pic, const PlotSettings &settings, short colour);
    void buildFrame(PlotPic &pic, const PlotSettings &settings);
    void drawAxisLine(PlotPic &pic, const PlotSettings &settings, const QRectF &frame, const Axis &axis,
                      int orientation, const QPointF &offset);
    static void drawAxisLine1(PlotPic &pic, const QRectF &frame, const Axis &axis, int orientation,
                              const QPointF &offset);
    static void drawAxisEndCap(PlotPic &pic, const PlotSettings &settings, const QRectF &part1, const QRectF &part2,
                               const Axis &axis, int orientation, const QPointF &offset);
    static void picDrawBCurve(PlotPic &pic, const QPointF *p0, const QPointF *p1, const QPointF *p2,
                              const QPointF *p3, int steps);
    // Tick labels as label groups; a moved group goes back where the user put it.
    void buildLabels(PlotPic &pic, PlotSettings &settings, const PlotSelection &selection, int plotGroup);
    QPointF setAxisLabelOffset(PlotSettings &settings, int side, int kind);
    void drawAxisLabels(PlotSettings &settings, const PlotSelection &selection, const QRectF &frame,
                        const Axis &axis, int orientation, int axisCode, int group, const QPointF &offset);
    // False when the label store filled up and the axis stopped.
    bool drawAxisLabels1(const PlotSettings &settings, const PlotSelection &selection, const QRectF &frame,
                         const Axis &axis, int orientation, int axisCode, int group, const QPointF &offset,
                         double originX, double originY, bool first);
    QString getALabel(int axisCode, const PlotSettings &settings, const PlotSelection &selection, int dataKind,
                      int logarithmic, const LabelFormat &format, double value);
    // The order index of the new label or -1.
    int drawALabel(const PlotSettings &settings, double position, QPointF offset, int orientation, bool reversed,
                   double across, double along, int axisCode, int group, const QString &text, double originX,
                   double originY);
    static PlotLabel makeLabel(const PlotSettings &settings, const QString &text, const QPointF &position,
                               short rotation, short attributeIndex, short kind);
    // The high-resolution point of a tick label at a position along its axis.
    static QPointF tickLabelPoint(double position, const QPointF &offset, int orientation, bool reversed,
                                  double across, double along, double originX, double originY);
    // The data row of category n; false when the category list has no such entry.
    bool getGRow(int n, int &row) const;
    // Generated labels and the label list.
    int addLbl(const PlotSettings &settings, const QString &text, const QPointF &position, short rotation,
               short attributeIndex, short kind);
    int addLbl(const PlotSettings &settings, const QString &text, double x, double y, short rotation,
               short attributeIndex, short kind);
    int hAddLbl(const PlotSettings &settings, const QString &text, int group, double x, double y, short rotation,
                short attributeIndex, short kind);
    // The low-resolution frame a label made by hAddLbl would have, without
    // making it.
    QRectF hLabelFrame(const PlotSettings &settings, const QString &text, double x, double y, short rotation,
                       short attributeIndex, short kind) const;
    int findLbl(int kind, int n) const;
    int findLblById(int kind, short id) const;
    QString findVName(const PlotSelection &selection, int n, int role) const;
    void buildAxisTitles(const PlotSelection &selection, const PlotSettings &settings);
    int findPlotTitle() const;
    void replacePlotTitle(const QString &text);
    void replaceLabel(int labelIndex, const QString &text);
    // --- end of the axis drawing ---
    // Edits that the window's undo steps call in redo and undo (PlotEdits.cpp).
    void moveListItem(int entry, const QPointF &offset, bool relative, bool repaint, bool recalcGroups);
    void doResizeListItem(int entry, const QRectF &frame, bool repaintAll, bool recalcGroups);
    // Moves an entry one place (or to the end) towards the front (up) or the
    // back of its chain; returns the member it stood before, -1 at the front.
    int doShiftListOrderItem(int group, int entry, bool up, bool toEnd);
    // Puts the entry back before position (-1: at the front) in the group.
    void doSetListOrderItemPosition(int group, int entry, int position);
    // Frames of a group and the groups holding it, or of all groups under one.
    void recalcGroupList(int group);
    void recalcAllGroups(int group);
    void setDisplayLegend(bool on);
    void setDisplayTitle(bool on);
    void setDisplayFitEqn(bool on);
    void MovePieSeg(int entry, int segment, const QPointF &offset, bool repaint, bool recalc);
    void doSetPlotObject(int entry, const PlotObject &object);
    void doSetPlotLabel(int entry, const PlotLabel &label);
    // An item with its members in stream form, and back at the entries and
    // slots it had, before position in the group. False when the bytes are
    // damaged or the places are taken; the plot is then unchanged.
    QByteArray writeUndoObjectToStream(int entry) const;
    bool readUndoObjectFromStream(const QByteArray &bytes, int group, int position);
    // The in-use entries, holders and labels with their indexes replace the
    // stores; refused, the plot unchanged, when they do not form a sound list.
    bool restoreOrderListState(const QVector<int> &entryIndexes, const QVector<PListObject> &entries,
                               const QVector<int> &objectIndexes, const QVector<PlotObject> &objects,
                               const QVector<int> &labelIndexes, const QVector<PlotLabel> &labels);

    // --- Painting and printing (PlotPaint.cpp) ---
    // Draws one entry of the order list; index names the entry, mode is the
    // output: 0 screen, 1 picture, 2 printer.
    void drawListItem(QPainter *painter, const QRectF &frame, double resolution, double scale, int index,
                      bool showSelection, int mode);
    // The selected members of a group, and its plot group when asked for,
    // without handles, background or page.
    void drawSelectedItems(QPainter *painter, const QRectF &frame, bool withPlotGroup, double resolution,
                           double scale, int group, int mode);
    QColor getBackColor() const;
    // The page on the printer at its resolution. False, with nothing
    // printed, when no painter can begin on the printer.
    bool printPlot(QPrinter *printer);
    void markPlotChanged(bool changed);
    // The desk colour around the page.
    static QColor deskColor() { return QColor(178, 178, 178); }
    // The PICT pictures of a plot from an older file, drawn by the plot frame
    // over the whole port or into the plot rectangle.
    void setOldPictures(const QByteArray &plotPicture, const QByteArray &fPicture, bool inPlotRect);
    // --- Older plot files (legacy/) ---
    // Entries naming an empty object holder become free and leave their
    // chain; labels are not examined. No chain is walked.
    void checkOrderListForEmpties();
    // A plot read from an old file that asked not to be built: marked
    // unbuilt, its recorded picture cleared and the plot cleared.
    void abortGTE12();
    // --- end of older plot files ---

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // During a live drag of the item drawn last, the rest of the page does
    // not change: it is rendered once into an image that each step's
    // repaint copies, and only the dragged item is drawn again.
    struct DragBackdrop {
        QImage image;
        int item = -1;
        QSize size;
        qreal pixelRatio = 1;
        double resolution = 0;
        QPointF origin;
        // The picture's and markers' change counts, never their lengths: a
        // rebuild can record a new picture of the same length.
        quint64 pictureEdits = ~quint64(0);
        int markers = -1;
        int entries = -1;
    };
    bool isDrawnLast(int entry) const;
    bool paintDragBackdrop(QPainter &painter, const QRect &exposed);
    void paintPage(QPainter &painter, const QRectF &port);
    DragBackdrop m_dragBackdrop;
    int m_skippedEntry = -1;

public:
    // --- end of painting and printing ---

public:
    // --- Selection, frames, hit testing, marks, grouping and keys ---
    // Selection (PlotSelect.cpp): bits of the entries only, never an edit.
    // Counts are of the entries whose state changed.
    void doSelectListItem(int entry, bool repaint);
    void doUnselectListItem(int entry, bool repaint);
    int selectListItem(int entry, bool repaint);
    int unselectListItem(int entry, bool levelsOnly, bool repaint);
    // mode 0 unselects, 1 selects, 2 toggles.
    void setItemSelectionMode(int entry, int mode, bool levelsOnly, bool repaint);
    int selectOrderListItems(int group, int entry, bool repaint);
    int unselectOrderListItems(int group, int entry, bool levelsOnly, bool repaint);
    void doClearSelection(int group, bool repaint);
    void doSelectItems(const QVector<int> &entries, bool repaint);
    int unselectGroupInteriorItems(int group, bool repaint);
    int unselectNotObjectType(int group, int type, bool repaint);
    // A selected item stands for its members; unselected groups are entered.
    QVector<int> getSelectedItemList(int group) const;
    int countSelectedObjects(int group, int limit) const;
    int findFirstSelectedItem(int group) const;
    int findSelectedObject(int group, int type, int groupClass) const;
    bool isPlotGroupSelected(int group) const;
    bool isSelectionAvailable(int n) const;
    void SelectAll();
    // Repaints of an item's area; a low rectangle becomes whole screen pixels.
    void InvalObject(int slot);
    void InvalLabel(int slot);
    void InvalOrderListItem(int entry);
    void updateLowRect(const QRectF &low);

    // Frames (PlotFrames.cpp), low coordinates unless screen is asked for.
    QRectF getLabelFrame(int slot, int kind) const;
    QRectF getObjectFrame(int slot, int kind) const;
    QRectF getListItemFrame(const PListObject &entry, int kind, bool screen) const;
    QRectF getListItemFrame(int entry, int kind, bool screen) const;
    // As getListItemFrame, a group's frame taken from its members.
    QRectF calcListItemFrame(int entry, int kind, bool screen) const;
    int recalcGroupFrame(int group, QRectF &frame, int kind) const;
    int getSelectionFrame(int group, QRectF &frame, int kind) const;
    void calcPlotGroupFrame();
    void calcAllFrames(int group);
    void moveOrderListItems(int group, const QPointF &offset, bool repaint);
    // Through the window's undo steps; the plot frame, when selected, alone.
    void moveSelectedOrderListItems(int group, const QPointF &offset, bool repaint);
    void resizeListItem(int entry, const QRectF &newFrame, bool repaintAll, bool recalcGroups);
    void doSetLinePosition(int entry, const QLineF &line);
    void duplicateSelectedOrderListItems(int group, const QPointF &offset);
    void DuplicateSelection();

    // Hit testing (PlotHitTest.cpp), low coordinates, front to back. part
    // takes the handle hit, -1 for a body. typeFilter -1 takes everything, 0
    // labels and groups, another code that object type and groups.
    int ptInOrderList(int group, const QPointF &point, int &part, bool descend, int typeFilter);
    int rectInOrderList(int group, const QRectF &rect, bool descend, int mode, int typeFilter);

    // Generated texts and fit tables that a rebuild replaces (PlotSnapshots.cpp).
    void markTextInGroup(int group);
    int findMarkedText(int group) const;
    // A generated label about to be made again keeps the look the user gave
    // the one before: the attributes of the group's marked text (which is
    // deleted) or of its first label. 2 marked, 3 first label, 0 none
    // (attributes unchanged).
    int takeReusedLabelAttributes(int group, LAttributes &attributes);
    void clearMarkedText(int group);
    void markOldFitTables(int group);
    void clearOldFitTables(int group);

    // Grouping (PlotGrouping.cpp): the new group's entry, or the former members.
    int doGroupIndexList(int parent, int entry, const QVector<int> &items, bool unselect, bool select);
    QVector<int> doUngroupIndex(int group, bool select);

    // Keys (PlotKeys.cpp); key is a Qt key code.
    void doKeyPress(int key, const Modifiers &modifiers);
    void NudgeSelection(int dx, int dy, bool large);
    void MoveSelectedItems(const QPointF &offset, bool duplicate);
    bool IsPlotAxisSelected(int entry) const;

private:
    // The high-resolution port and plot rectangle of the page geometry,
    // kept until the page geometry changes: every frame query maps through
    // them. The stamp is new whenever any input of the maps changed.
    struct HiResRects {
        QRectF ref, port, plot;
        QPointF origin;
        double resolution = 0;
        QRectF hiPort, hiPlot;
        quint64 stamp = 0;
    };
    const HiResRects &hiResRects() const;
    QRectF hiResPort() const { return hiResRects().hiPort; }
    QRectF hiResPlot() const { return hiResRects().hiPlot; }
    mutable HiResRects m_hiResRects;
    // Tick label frames measured by hLabelFrame in earlier rebuilds.
    mutable LabelFrameCache m_labelFrames;
    // Set by a point hit test for its walk, which changes no page geometry:
    // the items then read the stamp without checking the geometry again.
    quint64 m_walkMappingStamp = 0;

    // The last member of the group chains hit tests walked, found in the
    // order list as it is copied here; any change to the list drops them.
    struct ChainEnds {
        std::vector<PListObject> list;
        std::vector<std::pair<int, int>> firstToLast;
    };
    int hitWalkStart(int first);
    ChainEnds m_chainEnds;

    // The item an entry names whose index a member walk has checked.
    const PlotLabel *walkedLabel(const PListObject &item) const
    {
        return item.kind == PListObject::LabelKind && item.index >= 0 && item.index < m_labels.size()
                   ? &m_labels.at(item.index)
                   : nullptr;
    }
    AbstractPObject *walkedObject(const PListObject &item)
    {
        return item.kind == PListObject::ObjectKind && item.index >= 0 && item.index < m_objects.size()
                   ? m_objects[item.index].getObject()
                   : nullptr;
    }

public:
    // --- end of selection, frames, hit testing, marks, grouping and keys ---

    // --- Plot building: data mapping (PlotMapping.cpp), the rebuild, label
    // positions, the line family and error bars (plot/build) ---
    // Plot coordinates from data are whole numbers, halves towards plus
    // infinity, within plus or minus 10,000,000. Axis selector: bit 8 X2,
    // bit 0 Y2. lin_xy is true when an offset had to be clamped.
    // Inline: it runs twice for every plotted point.
    static double roundPlotCoordinate(double v)
    {
        if (v >= 0)
            return double(qint64(v + 0.5));
        const qint64 n = qint64(v - 1);
        return double(n + qint64(v - double(n) + 0.5));
    }
    static bool lin_xy(const PlotSettings &s, double &x, double &y, double xValue, double yValue, double xBase,
                       double xFactor, double yBase, double yFactor, int axisSelector);
    static double col_scale(double value, double base, double factor, int scale);
    static void swap_xy(const PlotSettings &s, double &x, double &y);
    static void Cswap_xy(const PlotSettings &s, double &x, double &y, bool swap, bool xReversed, bool yReversed);
    static void mapFrom(const PlotSettings &s, double &x, double &y, bool useX2, bool useY2);
    static bool limitXYRange(double &x, double &y);

    // The rebuild that plot building installs as the build hook.
    bool rebuildPlot(int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags);
    void countColumnPoints(PlotSelection &sel, QVector<QVector<int>> &counts) const;
    void clearPlot(int mode, int scriptFlags);
    void clearThisPlot();
    // Types whose groups begin with an X column.
    static bool hasXVariable(int plotType);
    void clearAllErrorBars();
    void saveAxisLabelPositions(PlotSettings &s, int mode, int plotGroup);
    void swapXYLabel(PlotSettings &s, int labelIndex, short labelId);
    void applyPlotTypeDefaults(int mode);
    void buildPieLabel(PlotSettings &s, const PlotSelection &sel, int plotGroup);
    // The title and legend steps of the rebuild (PlotTitleLegend.cpp); the
    // counters tell which rebuild modes reach them.
    void buildPlotTitle(const PlotSelection &sel, PlotSettings &s, int plotGroup, int mode);
    void buildPlotLegend(const PlotSelection &sel, PlotSettings &s, Limits &lim, int count, int mode, int plotGroup);
    int titleStepCalls() const { return m_titleStepCalls; }
    int legendStepCalls() const { return m_legendStepCalls; }
    // The builder a plot type's rebuild reached last: 1 line family, 0 none.
    int lastBuilderFamily() const { return m_lastBuilder; }

    // The line family. True when adding a value label of an error bar failed.
    bool buildLinePlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &counts,
                       Limits &lim, int &variableCount);
    bool DrawBrokenLinearSections(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                                  QVector<QVector<int>> &counts, Limits &lim, int &variableCount, Axis &axisA,
                                  ALimits &limitsA, bool brokenA, QRectF &beforeA, QRectF &afterA, Axis &axisB,
                                  ALimits &limitsB, bool brokenB, QRectF beforeB, QRectF &afterB, int axisPairMask);
    bool drawLinear1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &counts,
                     Limits &lim, int &variableIndex, int axisPairMask, const QRectF &frame);
    // The fitted curves of one plotted variable, mapped as lin_xy maps its points.
    struct FitMapping {
        double xBase, xFactor, yBase, yFactor;
        int selector;
    };
    void drawFitCurves(PlotPic &pic, const PlotSettings &s, const QVector<RegInfo> &fits, int variable,
                       const VariableSettings &vs, short thickness, bool linearAxes, const FitMapping &map);

    // One error-bar anchor: bases and factors as lin_xy takes them, the data
    // point, its mapped position and the axis selector.
    struct EScale {
        double xBase = 0, yBase = 0, xFactor = 1, yFactor = 1;
        double dataX = 0, dataY = 0;
        double x = 0, y = 0;
        short selector = 0;
        short flags = 0; // category plots: bit 0, the column falls below its base
    };
    bool draw_err(DataWindow *window, PlotPic &pic, const PlotSettings &s, const EBar &bar, int variable, int row,
                  EScale &point, double xStdError, double xStdDev, double xMean, double yStdError, double yStdDev,
                  double yMean, const QRectF &frame);
    static int GetErrData(DataWindow *window, double &length, QString &text, double pointValue,
                          const ErrOptions &options, double stdError, double stdDev, int kind, int column, int row);
    static void DrawErrData(PlotPic &pic, const PlotSettings &s, double length, const EScale &from,
                            int capForHorizontalBar, int capForVerticalBar, int direction, int capsOnly);
    bool DrawErrText(const PlotSettings &s, const QString &text, int variable, int x, int y, int position,
                     int distance, int centred, int swapped, const QRectF &frame, int colour);
    static void DrawErrCircle(PlotPic &pic, const PlotSettings &s, double xLength, double yLength, int quadrant,
                              const EScale &centre, const QRectF &frame);
    static int MapQuad(double x, double y, int quadrant);
    static void draw_Bsymbols(PlotPic &pic, const PlotSettings &s, QVector<QPointF> &points, const VSettings &v,
                              int scale, QPointF base);
    // --- end of plot building ---
    // --- Distribution and other XY plots ---
    // Histograms (Histograms.cpp): bars of the counts that hcount made;
    // add_histValue gives the order index of the count label, -1 on failure.
    bool buildHistogram(PlotPic &pic, const PlotSelection &sel, PlotSettings &s, QVector<QVector<int>> counts,
                        int &variableCount, Limits &lim);
    int add_histValue(const PlotSettings &s, int colour, int variable, double count, double centre, double top);
    // Box and percentile plots (BoxPlots.cpp) from the records of bcount and
    // pcount; true when there is no box.
    bool buildBoxPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                      QVector<QVector<double>> &stats, int boxes, const ALimits &valueLimits, int scaleCode);
    bool buildPercentilePlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                             QVector<QVector<int>> &rowCounts, QVector<QVector<double>> &stats, int boxes,
                             const ALimits &valueLimits, int scaleCode);
    bool box_plot1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                   QVector<QVector<double>> &stats, int boxes, double minimum, double maximum, int scaleCode,
                   const QRectF &clip);
    bool percentile_plot1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                          QVector<QVector<double>> &stats, int boxes, double minimum, double maximum, int scaleCode,
                          const QRectF &clip);
    void dp_outlier(PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts, int boxes,
                    double slotWidth, double halfGap, double factor, double minimum, int scaleCode, int box,
                    double lowerHinge, double upperHinge, const QRectF &clip);
    void dp_sym(PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts, int boxes,
                double slotWidth, double factor, double minimum, int scaleCode, const QRectF &clip);
    // Probability plots (ProbabilityPlots.cpp). dr_prob is true when the
    // point had to be clamped.
    bool buildProbPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                       int &variableCount, Limits &lim);
    bool linprob(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                 int &variableCount, double xMin, double xMax, double yMin, double yMax, int yScale,
                 const QRectF &frame);
    static bool dr_prob(PlotPic &pic, const PlotSettings &s, double &x, double &y, double xValue, double yValue,
                        double xMin, double xFactor, double yMin, double yFactor, short lineStyle, bool connect,
                        bool &started, double &xOffset, int yScale);
    static void DrawPErrData(PlotPic &pic, const PlotSettings &s, double length, const EScale &from,
                             double capForHorizontalBar, double capForVerticalBar, int direction, bool swapOption,
                             bool capsOnly, int yScale);
    // High/low plots (HighLowPlots.cpp).
    bool buildHiLoPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                       int &variableCount, Limits &lim);
    bool hilo1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
               int &variableCount, Limits &lim, const QRectF &frame);
    // Bubble plots (BubblePlots.cpp). The builder is true when a value label
    // of an error bar failed; calcBubbleSize is true for a value outside the
    // size limits.
    bool buildBubblePlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                         Limits &lim, int &variableCount);
    bool bubble1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                 Limits &lim, int &variableCount, const QRectF &frame);
    static bool calcBubbleSize(const PlotSettings &s, const ALimits &sizeLimits, double value, short &size);
    // At most MaxBubbleScaleValues values.
    enum { MaxBubbleScaleValues = 1000 };
    static void CalcBubbleScaleValues(const Axis &sizeAxis, QVector<double> &values);
    // Polar plots (PolarPlots.cpp): true when the radius range is empty.
    bool buildPolarPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &columnCounts,
                        Limits &lim, int &variableCount);
    static void scale_polar(const PlotSettings &s, double &angle, double &radius, const Limits &lim, double factor);
    // Fill plots (FillPlots.cpp). An area is recorded as polygons that fit
    // the picture's polygon buffer.
    int buildFillPlot(PlotPic &pic, PlotSettings &s, FillData &fill, Limits &lim);
    int fillplot1(PlotPic &pic, PlotSettings &s, FillData &fill, Limits &lim, const QRectF &frame);
    static void DrawFillPlotElement(PlotPic &pic, const PlotSettings &s, const QVector<FillDataPair> &curve,
                                    const QVector<FillDataPair> &sums, int first, int last, int curveIndex,
                                    double missingY, double xFactor, double yFactor, double xBase, double yBase,
                                    const QRectF &clip);
    // Summary columns (SummaryPlots.cpp) from the records of summary_count.
    bool buildSummaryColumn(PlotPic &pic, PlotSettings &s, QVector<QVector<double>> &stats, int columns,
                            double minimum, double maximum, int scaleCode);
    bool summary_column1(PlotPic &pic, PlotSettings &s, QVector<QVector<double>> &stats, int columns, double minimum,
                         double maximum, int scaleCode, double base, const QRectF &clip);
    // Dot plots (DotPlots.cpp); overlay mode puts the values over box,
    // percentile and summary plots.
    bool buildDotPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                      int columns, double minimum, double maximum, int scaleCode, bool overlay);
    bool dot_plot1(PlotPic &pic, PlotSettings &s, const PlotSelection &sel, QVector<QVector<int>> &rowCounts,
                   int columns, double minimum, double maximum, int scaleCode, const QRectF &clip, bool overlay);
    static double GetMarkerSize(const PlotSettings &s, int marker, int markerSize, bool vertical);
    // The curves of a fill plot as the limits step collected them, handed to
    // the builder so that the rows are read once; emptied after the build.
    FillData &fillPlotData() { return m_fillPlotData; }

private:
    FillData m_fillPlotData;

public:
    // --- end of distribution and other XY plots ---
    // --- Category plots (CategoryGroups.cpp, ColumnPlots.cpp, ColumnErrorBars.cpp, StackedPlots.cpp,
    // FloatingPlots.cpp, PiePlots.cpp) ---
    // The category list of group 0 of the selection: true on failure. ask
    // puts the duplicate-category question again when duplicates exist.
    bool glistSetup(PlotSelection &sel, int rowCount, int ask, bool doubleY);
    bool completeGList(PlotSelection &sel, bool doubleY);
    bool buildGroupList(int windowId, int firstRow, int lastRow, int variableCount, int categoryColumn,
                        bool categoryIsText, QVector<int> &columns, QVector<bool> &doubleY, int ask);
    // Category n's row; true when variable 0 has no value there.
    bool getPGRow(int n, int &row) const;
    // x = n + 1 and y the value of variable v in category n; true when there
    // is none. Empty, masked and non-finite cells hold no value.
    bool getGValue(int variable, int n, double &x, double &y) const;
    bool getGDoubleYMode(int variable) const;
    bool getXY(int columnA, int row, int columnB, double &a, double &b) const;
    // The value-axis range of the category types from the category list.
    void catValueLimits(Limits &lim) const;
    bool catLimits(PlotSelection &sel, QVector<QVector<int>> &counts, Limits &lim, int mode);

    int buildColumnPlot(PlotPic &pic, PlotSettings &s, Limits &lim, int &count);
    void DrawBrokenColumnSections(PlotPic &pic, PlotSettings &s, Limits &lim, int &count, Axis &xAxis,
                                  ALimits &xLimits, bool xBroken, QRectF &xPre, QRectF &xPost, Axis &valueAxis,
                                  ALimits &valueLimits, bool valueBroken, QRectF &valuePre, QRectF &valuePost,
                                  double base, double postBreakBase, int passSelector, bool linesPass,
                                  bool columnsPass);
    void column1(PlotPic &pic, PlotSettings &s, int &count, Limits &lim, double base, int passSelector,
                 QRectF &clip, int linesPass, int columnsPass);
    // A value label; x along the category axis, y along the value axis,
    // both before the axis exchange. Its order index, or -1.
    int add_value(const PlotSettings &s, double value, double x, double y, bool horizontal, int pointsUp,
                  bool valueAxisReversed, int colour, int variable);

    // Column error bars, drop lines, line variables and fits.
    bool draw_cerr(PlotPic &pic, PlotSettings &s, int variable, int category, EScale &e, double stdError,
                   double stdDev, double mean, const CatInfo &info, bool swap, bool valueAxisReversed,
                   double columnWidth, int scaleCode, const QRectF &clip);
    static void DrawCErrData(PlotPic &pic, PlotSettings &s, double amount, EScale &e, int capVertical,
                             int capHorizontal, int direction, bool swap, bool valueAxisReversed, bool capOnly,
                             int scaleCode);
    static void DrawCErrCircle(PlotPic &pic, PlotSettings &s, double amount, short quadrant, EScale &e, bool swap,
                               bool valueAxisReversed, double columnWidth, int scaleCode, const QRectF &clip);
    void DrawCDropLines(PlotPic &pic, PlotSettings &s, int columnSlot, int category, double categoryWidth,
                        double columnWidth, int halfGap, int variable, bool swap, bool valueAxisReversed,
                        double categoryMinimum, double valueMinimum, double valueMaximum, double valueFactor,
                        int scaleCode, double base, int passSelector);
    void DrawCLine(PlotPic &pic, PlotSettings &s, const CatInfo &info, double categoryWidth, int variable, bool swap,
                   bool valueAxisReversed, double valueMinimum, double valueFactor, int scaleCode, double base,
                   double stdError, double stdDev, double mean, int passSelector, QRectF &clip, int &state);
    void DrawCReg(PlotPic &pic, PlotSettings &s, int variable, double categoryWidth, double centre, bool swap,
                  bool valueAxisReversed, double valueMinimum, double valueFactor, int scaleCode);

    // Stacked and floating columns and bars.
    int buildStackedBar(PlotPic &pic, PlotSettings &s, Limits &lim, int &count);
    void DrawBrokenBarSections(PlotPic &pic, PlotSettings &s, Limits &lim, int &count, Axis &xAxis,
                               ALimits &xLimits, bool xBroken, QRectF &xPre, QRectF &xPost, Axis &yAxis,
                               ALimits &yLimits, bool yBroken, QRectF &yPre, QRectF &yPost);
    void stacked_bar1(PlotPic &pic, PlotSettings &s, int &count, Limits &lim, QRectF &clip);
    bool buildFloatingColumn(PlotPic &pic, PlotSettings &s, Limits &lim, int &count);
    bool DrawBrokenFloatingSections(PlotPic &pic, PlotSettings &s, Limits &lim, int &count, Axis &xAxis,
                                    ALimits &xLimits, bool xBroken, QRectF &xPre, QRectF &xPost, Axis &yAxis,
                                    ALimits &yLimits, bool yBroken, QRectF &yPre, QRectF &yPost);
    bool floatingcolumn1(PlotPic &pic, PlotSettings &s, int &count, Limits &lim, QRectF &clip);

    // Pie charts. Angles in degrees clockwise from twelve o'clock; pie
    // geometry in reference units, mouse points and offsets in page units.
    bool pieLimits(PlotSelection &sel, QVector<QVector<int>> &counts, QVector<QVector<double>> &angles, int &count,
                   int mode);
    int buidPieChart(PlotSettings &s, int mode, QVector<QVector<double>> &angles, int count);
    int pie_value(const PlotSettings &s, double value, double x, double y, int id, bool percent);
    int find_seg(const QPointF &point, double &centreX, double &centreY, double &slope) const;
    double CalcPieSegSlope(const PieInfo &pie, int segment) const;
    QPointF CalcPieSegOffset(const PieInfo &pie, int segment, const QPointF &current, const QPointF &previous) const;
    void drawPieArc(QPainter *painter, const PlotSettings &s, const QRectF &frame, double start, double sweep,
                    short variable, double scale) const;
    // One mouse step of a slice drag (page units): the slice moves along its
    // radius, never past the pie's centre, as one merging step of the
    // window's undo. The offset applied, (0, 0) for no slice.
    QPointF dragPieSegment(int segment, const QPointF &current, const QPointF &previous);
    // One mouse step of the selected slice of the clicked pie.
    void stepPieSegment(const QPointF &pos);
    // --- end of category plots ---
    // --- Which commands apply to this plot (PlotCommandStates.cpp) ---
    // "Data plotted" means the selection has at least one group.
    bool enableIdentifyTool() const;
    bool enableZoomTool() const;
    bool enableDataSelectionTool() const;
    bool isUpdatePlotEnabled() const;
    bool isErrorBarEnabled() const;
    bool isAddValuesEnabled() const;
    bool isOverlayMarkersEnabled() const;
    // This plot's own type with an X column first.
    bool hasXVariable() const { return hasXVariable(m_plotSettings.plotType); }
    // An error bar is switched on for one of the plotted variables.
    bool isErrorBarChecked() const;
    // --- end of command states ---
    // --- Gallery plots: titles, legends and archived data (plot/build
    // PlotTitleLegend.cpp, GalleryPlot.cpp) ---
    // Orders a legend group's entries by variable; negative ids count from -99.
    void buildBubbleSizeLegend(PlotSettings &s, const ALimits &sizeLimits, int group, int variable, int mode,
                               QRectF &rect);
    void sortLegendText(int group);
    // Deletes the fits of a plotted variable's column; false when it has none.
    bool varCurveFitDelete(short variable, bool removeLabels);
    // The widest label (low units) of the chain of entries from first.
    double sizeLegendBox(int first) const;
    // The legend box around the entries where they stand.
    void resetLegend(int group, bool deleteIfEmpty);
    // A legend box as the group's first member; true on failure.
    bool addLegendFrame(int group);
    void setLegendVisibleState(bool hide);
    void setTitleVisibleState(bool hide);
    // Turns the archived copies into ordinary data windows; the plot becomes
    // the live one, after the live plot in front of it kept copies of its own.
    bool extractPlotDataWindows();
    void doExtractDataClicked();
    // --- end of gallery plots ---

    // --- What the tool panel reads and changes (PlotToolEdits.cpp) ---
    // Bits of the selection: 1 something selected; 2 drawing attributes
    // apply (nothing, several items, or one object or label); 4 one plotted
    // variable (a legend entry or pie section); 8 the plot frame; 16 Y axis,
    // 32 X axis, 64 second Y axis, 128 second X axis.
    int getPlotToolState() const;
    // The plotted variable that the selection stands for, or -1.
    int getSelectedVariable() const;
    // With a variable selected, its attribute by variable code; otherwise a
    // drawing attribute by index: the tool's value with nothing selected,
    // -1 for several items or a label, else the one item's own (a group's
    // through its first members).
    int getSelectionAttribute(int index) const;
    // A group's drawing attribute is its first member's, followed down
    // through member groups; -1 for a label, an empty group or no entry.
    int getGroupAttribute(int first, int index) const;
    // The selected label's text attributes, else the plot's default text.
    LAttributes getSelectionTextAttributes() const;
    // Attribute code of the text-attribute menu (1 rotation .. 7 erase
    // background) onto the selected labels, tables and groups as one undo
    // step; with nothing selected the record becomes the default text
    // attributes.
    void applyTextAttributesToSelection(int attribute, const LAttributes &attributes);
    // A variable attribute (codes of VSettings::getAttribute) onto the
    // selected variable as one undo step; nothing without a selection.
    void applyVarAttribute(int code, int value);
    // Labels that carry a marker symbol take their variable's colour.
    bool isTextColorLocked() const { return m_plotSettings.labelOptions.linkTextToVariableColor; }

public slots:
    // Drawing attributes 3, 4, 2, 1, 6, 5: with nothing selected the tool's
    // value, else the selected objects as one undo step.
    void receiveAttribForeColor(int value);
    void receiveAttribBackColor(int value);
    void receiveAttribPenPattern(int value);
    void receiveAttribFillPattern(int value);
    void receiveAttribLineStyle(int value);
    void receiveAttribLineWidth(int value);
    // The plot's own settings: each change one undo step and a rebuild.
    void receivePlotInteriorColor(int value);
    void receivePlotBackgroundColor(int value);
    void receiveShowInteriorChanged(bool value);
    void receiveShowBackgroundChanged(bool value);
    void receiveShowFrameChanged(bool value);
    void receiveAxisColorChanged(int axis, int colour);
    void receiveGridColorChanged(int axis, int colour);
    void receiveSwapXYChanged(bool value);
    void receiveNoAxisChanged(bool value, int axis);

public:
    void applyDrawingAttribute(int index, int value);
    // The line tool's arrow style (0 to 10 a head of the plot's list, 11
    // turns lines round): with nothing selected the tool's style, else every
    // selected line and the lines inside selected groups, one undo step.
    void applyLineTypeToSelection(int style);
    // The arrow style of the first selected line, the tool's with nothing
    // selected, -1 when no line is selected.
    int getSelectionLineType() const;
    // What follows a change of the plot settings: master style, changed
    // mark, rebuild.
    void settingsChangedByTool(bool selectionChanged);

    // A drag or nudge of the selected axis of the plot frame at entry, as
    // one undo step.
    void moveSelectedAxis(int entry, const QPointF &offset);

private:
    void setSelectionLineType(int group, int style);
    void setGroupLineType(int group, int style);
    void setLineType(int entry, int style);
    // The edits that an attribute makes, gathered before any is applied so
    // that a change that changes nothing leaves no undo step.
    struct SelectionEdits;
    void collectSelectionAttribute(int group, int index, short value, SelectionEdits &edits) const;
    void collectGroupAttribute(int first, int index, short value, SelectionEdits &edits) const;
    void collectObjectAttribute(int entry, int index, short value, SelectionEdits &edits) const;
    void collectSelectionText(int group, int attribute, const LAttributes &values, bool linkedColor,
                              SelectionEdits &edits) const;
    void collectGroupText(int first, int attribute, const LAttributes &values, SelectionEdits &edits) const;
    void collectItemText(int entry, int attribute, const LAttributes &values, SelectionEdits &edits) const;
    void applySelectionEdits(const SelectionEdits &edits);
    // A change of the settings as one undo step: apply runs on the first
    // redo; undo and the later redos put the settings back or forward and
    // rebuild the plot when rebuild is true.
    void pushSettingsStep(std::function<void()> apply, bool rebuild);
    // A step of the canvas into its window's undo; without a window it runs
    // at once and is gone.
    void pushCanvasStep(QUndoCommand *step);

public:
    // --- end of the tool panel's reads and changes ---

    // --- Tools, mouse and drawing ---
public slots:
    // The palette's current tool changed; the same tool again within the
    // double-click interval runs the tool's double-click action.
    void receiveCurrentToolChanged(int value);
    void receiveDblClickTimeout();
    void receiveArrowToolDblClick();
    void receiveDataSelectionDblClick();
    // Back to the saved zoom limits, or to self-scaling axes.
    void receiveZoomDblClick();
    void receiveAlignToolSelection(int value);
    // The arrow-head style of the line tool's popup.
    void receiveArrowToolSelection(int value);

signals:
    // The window's size readout: page or frame sizes, an offset, shown or not.
    void sizeReadoutChanged(const PlotSizes &sizes);
    void offsetReadoutChanged(const QSizeF &offset);
    void sizeReadoutVisible(bool visible);

public:
    void doToolDoubleClick(int tool);
    // The cursor of a tool; the zoom tool's follows the Option key.
    void doSetCurrentCursor(int value);
    void doSetCurrentCursor() { doSetCurrentCursor(m_currentTool); }
    static int toolCursorId(int tool, bool option);
    bool inObjectOperation() const { return m_actionState != 0; }
    // A polygon or Bezier curve being built is finished, a data selection
    // aborted.
    void endUnfinishedObject();

    // Mouse (PlotMouse.cpp): the selection step of a click on an entry.
    void processClickInItem(int entry, int part, const Modifiers &modifiers);
    bool IsPieSegmentSelected(int entry) const;

    // Resize geometry (PlotResizeGeometry.cpp). Points are screen pixels;
    // m_resizeFlags bits: 1 chosen, 2 keep proportions, 16 horizontal only,
    // 32 vertical only, 64 about the centre, 128 square, 256 duplicate.
    void setCmdFlagOptions(const Modifiers &modifiers, const QPointF &point, int mode, bool flag);
    int getCmdFlagResizeMode(int type) const;
    static bool useResizeSelectionFrame(int type);
    QPointF calcMoveDelta(const QPointF &point) const;
    QRectF calcResizeRect(const QPointF &point) const;
    QRectF calcCreateRect(const QPointF &point) const;
    QRectF applyDeltaToCorner(const QPointF &step) const;
    // The rectangle start with part dragged by step under flags, normalised.
    static QRectF applyDeltaToCorner(const QRectF &start, int part, const QPointF &step, int flags);
    // 2 corner, 5 right strip, 6 bottom strip, -1 outside the grow box.
    int ptInGrowPlot(const QPointF &point) const;
    void setArcQuad(int entry, const QPointF &point, bool first);
    // The quadrant of an arc that started in quadrant when its corner part
    // of start is dragged to point.
    static int arcQuadrantAfterDrag(int quadrant, int part, const QRectF &start, const QPointF &point,
                                    bool aboutCentre);
    // The largest page the paper allows, in page units; empty without a limit.
    QSizeF paperLimitSize() const;

    // Drag feedback (PlotDrag.cpp).
    void DrawDragSelection(const QPointF &point);
    void DrawMoveSelection(const QPointF &point);
    void DrawMoveObject(const QPointF &point, bool final);
    void DrawMovePlot(const QPointF &point);
    void DrawResizeObject(const QPointF &point, bool first, bool final);
    QRectF DrawResizePlotFrame(const QPointF &point, bool plotFrame);

    // Drawing new objects (PlotCreateObjects.cpp); type is the object type.
    int addNewObject(const QPointF &point, int type, int position);
    void inAddNewObject(const QPointF &point, int type, const Modifiers &modifiers, bool release);
    void inMoveMouseObject(const QPointF &point, int type, const Modifiers &modifiers);
    void finishAddNewObject(const QPointF &point, int type, const Modifiers &modifiers);
    // True when the object had too few points and was dropped.
    bool finishPolyObject();
    bool finishBezierObject();
    // True when no point is left.
    bool deletePolyPoint(int entry);
    bool deleteBezierPoint(int entry);
    // The object type a drawing tool makes; 0 for other tools.
    static int toolObjectType(int tool);
    // One undo step of the window that deletes the selected items.
    void DeleteSelection();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void pressWithTool(const Modifiers &modifiers);
    void moveWithArrow(const QPointF &pos, const Modifiers &modifiers);
    void startBodyDrag(const QPointF &pos, const Modifiers &modifiers, bool textTool);
    void startHandleDrag(const QPointF &pos, const Modifiers &modifiers);
    void releaseWithArrow(const QPointF &pos, const Modifiers &modifiers);
    void stepLine(const QPointF &pos, const Modifiers &modifiers);
    void stepControlPoint(const QPointF &pos, const Modifiers &modifiers);
    bool unselectAllAndTell();
    void showRubberBand(const QRectF &screenRect, bool lineShape);
    void setRubberBandRect(const QRectF &screenRect);
    void deleteRubberBand();
    // The window is marked changed and a layout page showing it refreshed.
    void notifyWindowChanged();
    // A live drag is one undo step: its merged steps sit in one macro.
    void beginDragMacro(int title);
    void endDragMacro();
    void reshapeNewObject(const QPointF &point, int type, const Modifiers &modifiers);
    // The finished object replaces its temporary entry through the window.
    void addFinishedNewObject();
    bool finishBuiltObject(int type);
    bool m_dragMacroOpen = false;

public:
    // --- end of tools, mouse and drawing ---

    // --- Data mouse (datamouse/) ---
    // Screen-to-data transform. Points are page units; result -1 no value,
    // 0 X and Y set, 1 only Y (stacked), 2 only Y, a pie segment's value or
    // percentage, 3 only Y (category plots). The settings' axis frame and,
    // for a broken axis, its limits are borrowed and put back.
    struct TransPointInfo {
        TransPointInfo(const QPointF &point, double &x, double &y, bool useX2, bool useY2, bool clampLog,
                       bool linkX, bool linkY);
        QPointF point; // high resolution
        double &x;
        double &y;
        bool useX2, useY2, clampLog, linkX, linkY;
    };
    int doPointTransform(PlotSettings &s, const QPointF &point, double &x, double &y, bool useX2, bool useY2,
                         bool clampLog, bool linkX, bool linkY);
    // The frames the transform reads, made from the settings' port, plot
    // and reference rectangles, plot type, Y2 link and axis exchange only:
    // a caller that maps many points between changes of those makes them
    // once, and asks madeFrom whether they still hold.
    struct TransformFrames {
        explicit TransformFrames(const PlotSettings &s);
        // Bit for bit: a rectangle moved by any amount makes new frames.
        bool madeFrom(const PlotSettings &s) const;
        QRectF port;   // low resolution
        QRectF hiPort; // high resolution
        QRectF axis;   // the high-resolution axis frame
        QRectF loResAxis; // the same in page units
    private:
        QRectF plotRect, refRect;
        int plotType;
        int y2Link;
        bool swapAxes;
    };
    int doPointTransform(PlotSettings &s, const TransformFrames &frames, const QPointF &point, double &x, double &y,
                         bool useX2, bool useY2, bool clampLog, bool linkX, bool linkY);
    // whole is the settings' high-resolution axis frame.
    int transformCheckBrokenSections(PlotSettings &s, TransPointInfo &info, const QRectF &whole, Axis &xAxis,
                                     bool xBroken, const QRectF &x1, const QRectF &x2, Axis &yAxis, bool yBroken,
                                     const QRectF &y1, const QRectF &y2);
    int doTransform(PlotSettings &s, const QPointF &offsets, double &x, double &y, bool useX2, bool useY2,
                    bool clampLog, bool linkX, bool linkY);

    // Zoom (band in page units) and pan (point in page units); true when
    // nothing was done. The first zoom or pan keeps the limits it replaces
    // as the zoom limits, which the unzoom restores.
    bool zoomPlot(const QRectF &band, const Modifiers &modifiers);
    bool panPlot(const QPointF &point, const Modifiers &modifiers);

    // Identify: press, moves and release of the identify tool.
    void getPointValues(const QPointF &point, const Modifiers &modifiers, bool pressed, bool released);
    QString newPointText(PlotSettings &s, const QPointF &point, bool labelForm, bool xText, bool x2Text, bool,
                         bool showX2, bool, bool showY2);
    void getIdentText(double position, QString &text, int side) const;
    void addIdentArrow(const QPointF &point, int group);

    // Data selection: the temporary polygon and the masking it ends in.
    int addDataSelectionObject(const QPointF &point, int position);
    void inAddDataSelectionObject(const QPointF &point, const Modifiers &modifiers);
    void inMoveMouseDataSelectionObject(const QPointF &point, const Modifiers &modifiers);
    // True when the polygon was dropped for having fewer than two points.
    bool finishDataSelectionObject(const Modifiers &modifiers);
    void abortDataSelectionObject();
    // The polygon in high-resolution units, closed; Option masks inside.
    void maskDataValues(const QVector<QPointF> &polygon, const Modifiers &modifiers);
    void unMaskPlotSelection();

signals:
    // The identify readout: its rows (X, Y, X2, Y2, R, theta, percent, pie
    // value), their texts in the same order, and whether it is shown.
    void identRowsChanged(const QVector<bool> &rows);
    void identValuesChanged(const QStringList &texts);
    void identReadoutVisible(bool visible);

private:
    bool applyZoomSettings(PlotSettings after, bool pan);
    void takeDataSelectionPolygon(const Modifiers &modifiers);
    // The readout of one move, a step of getPointValues, which makes the
    // identify memo and its frames first.
    void doIdentifyPt(PlotSettings &s, const QPointF &point, bool xText, bool x2Text, bool x2Linked, bool y2Linked,
                      bool showX, bool showX2, bool showY, bool showY2, bool inside);

public:
    // --- end of data mouse ---

public slots:
    // Dots per inch of the screen view; 72 is 100 %. A value that is not a
    // positive finite number is ignored.
    void ChangePlotResolution(double value);
    void setShowGrid(bool value);
    void setShowRulers(bool value);
    void toggleShowRulers();
    // Builds, clears the application's refresh flag, tells the panels and repaints.
    void receivePlotRebuild(int mode, bool recalcFits, bool noTitle, bool isTemplate, int scriptFlags);
    void receivePlotUpdate();

signals:
    void selectionChanged();
    void changeCurrentTool(int value);
    void changeObjectTool(int value);
    void setPlotToolEnableState(int which, bool value);
    // Asks the canvas to build the plot anew; it runs before the emission returns.
    void rebuildThePlot(int mode = 0, bool recalcFits = false, bool noTitle = false, bool isTemplate = false,
                        int scriptFlags = 0);
    // A build ended: what the plot draws, and so which tools can work on
    // its data, may differ.
    void plotBuilt();
    // The page geometry or the resolution changed.
    void plotRulersChanged();
    void showRulersChanged(bool value);

private:
    void initialise();
    void startStores();
    QRectF screenPortAt(double resolution) const;
    int undoMacroDepth() const;

    bool m_plotNotBuilt = true;
    QWidget *m_plotWindow = nullptr;
    PlotWindowLink *m_windowLink = nullptr;
    PlotSelection m_plotSelection;
    PlotSettings m_plotSettings;
    // What identify moves keep between moves, and what it was made from.
    std::shared_ptr<IdentifyMemo> m_identMemo;
    QVector<QColor> m_colorTable;
    PlotDefaults m_plotDefaults;
    QPointF m_origin;
    double m_resolution = 72;
    bool m_showGrid = false;
    bool m_showRulers = false;
    PlotPic m_plotPic;
    QVector<MarkerPt> m_markerPts;
    // Bumped where the list is changed outside a recording of the picture.
    quint64 m_markerEdits = 0;
    mutable MarkerRuns m_markerRuns;
    BubblePts m_bubblePts;
    QVector<int> m_archiveDataList;
    bool m_hasArchivedData = false;
    bool m_activePlot = false;
    bool m_genFitTablePrivate = false;
    bool m_buildingPlot = false;
    QByteArray m_oldPlotPicture;
    QByteArray m_oldFPicture;
    bool m_oldPictureInPlotRect = false;
    Attributes m_toolAttributes;
    int m_lineToolArrowStyle = 0;
    int m_currentTool = 0;
    int m_previousTool = 0;
    bool m_toolDblClickPending = false;
    int m_clickedItem = -1;
    int m_clickedPart = -1;
    QRectF m_dragRect;
    QRubberBand *m_rubberBand = nullptr;
    int m_cursorId = 0;
    bool m_mouseDown = false;
    int m_newItem = -1;
    int m_actionState = 0;
    QPointF m_pressPoint;
    int m_resizeFlags = 0;
    int m_arcQuadrant = -1;

    // Plot building state: a rebuild asked while one runs waits here, the
    // strongest mode and the flags of all such requests together.
    bool m_buildPending = false;
    int m_pendingMode = 0;
    bool m_pendingRecalcFits = false, m_pendingNoTitle = false, m_pendingIsTemplate = false;
    int m_pendingScriptFlags = 0;
    int m_titleStepCalls = 0;
    int m_legendStepCalls = 0;
    int m_lastBuilder = 0;

    // Order list stores.
    int countChainMembers(int first) const;
    // True when entry lies in group's subtree (or is the group).
    bool isInSubtree(int entry, int group) const;
    QVector<PListObject> m_orderList;
    QVector<PlotObject> m_objects;
    QVector<PlotLabel> m_labels;
    bool m_tooManyObjects = false;
    bool m_tooManyLabels = false;
    // The groups a recursive walk is inside, so that a damaged link that
    // makes a group its own member is not followed again.
    mutable QVector<int> m_groupWalk;

public:
    // --- Layout page (PlotLayoutPage.cpp, plot/windows/LayoutArrange.cpp) ---
    // The plots placed on a layout page: their number and the n-th (from 1)
    // in order-list order through nested groups; null when there is none.
    int countLayoutObjects() const;
    LayoutObject *getNthLayoutObject(int n);
    int findNthLayoutEntry(int n) const;
    // A new layout object showing the plot window at position (counted from
    // the end of the plot-window list), or a 3-inch placeholder for -1;
    // the entry it took or -1.
    int AddLayoutObject(int position, bool select);
    // Places the plot window at position: into the selected layout object
    // when items are selected (nothing when none of them is one), else as
    // a new object.
    void AddPlotToLayout(int position);
    // The layout objects in the arrangement's grid, one undo step.
    void doArrangeLayout(const PlotArrangment &arrangement);
    // Whether the page shows the plot window with that id; the page is
    // repainted on a match when asked.
    bool checkLayoutForMatch(int plotId, bool repaint);
    // Each layout object remembers its plot's position now, which a closed
    // plot's placeholder names: called before a plot window closes.
    void noteLayoutPlotPositions();
    // The page's frame in the background's attributes, inset so that its
    // line stays on the page; mode 0 screen, 1 picture, 2 printer.
    void drawLayoutBox(QPainter *painter, const QRectF &page, const QRectF &target, double resolution, int mode);
    static QRectF adjustLayoutBox(const QRectF &rect, const Attributes &attributes);
    // The plot windows the page shows are brought forward.
    void doShowLayoutPlots();
    // --- end of layout page ---
};
