#pragma once

#include "plot/canvas/PlotSelection.h"
#include "plot/objects/PListObject.h"
#include "plot/objects/PlotHost.h"
#include "plot/objects/PlotLabel.h"
#include "plot/objects/PlotObject.h"
#include "plot/picture/MarkerPt.h"
#include "plot/picture/PlotPic.h"
#include "plot/settings/CatInfo.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/PlotSettings.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <QWidget>

class GroupObject;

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
    ~Plot() override;

    QWidget *getPlotWindow() const { return m_plotWindow; }
    PlotSettings &getPlotSettings() override { return m_plotSettings; }
    const PlotSettings &getPlotSettings() const override { return m_plotSettings; }
    PlotSelection &getPlotSelection() { return m_plotSelection; }
    const PlotSelection &getPlotSelection() const { return m_plotSelection; }
    const PlotDefaults &getPlotDefaults() const { return m_plotDefaults; }
    // The present geometry, frame attributes and display flags as defaults.
    PlotDefaults getCurrentPlotDefaults() const;
    const QVector<QColor> &getColorTable() const override { return m_colorTable; }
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
    // The rectangle at an export resolution; unchanged at 72.
    static QRectF scaleRectForExport(const QRectF &rect, double resolution);
    // The screen port or the window frame, whichever is larger, plus 200.
    QSize getPlotWidgetSize() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The window was resized; only the stored frame and the widget's size follow.
    void SetWindowFrame(const QRectF &frame);

    // The recorded drawing and the points whose symbols are drawn over it.
    PlotPic &getPlotPic() { return m_plotPic; }
    const PlotPic &getPlotPic() const { return m_plotPic; }
    QVector<MarkerPt> &getMarkerPts() { return m_markerPts; }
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

    void startUpOrderList();
    int initPlotGroup();
    int nextObject();
    int nextPlotLabel();
    int nextOrderListItem();
    bool isValidOrderListIndex(int entry) const;
    bool isValidGroupIndex(int entry) const;
    // The group object of an entry, null when it holds none.
    GroupObject *getGroupObject(int entry);
    const GroupObject *getGroupObject(int entry) const;
    AbstractPObject *getOrderListObject(int entry) override;
    const PListObject *getOrderListEntry(int entry) const override;
    int AddGroup(int parent, int position, int groupClass, int entry);
    int InsertObjectToOrderList(int group, int position, int slot, int kind, int entry);
    void LinkOrderListItem(int group, int position, int entry);
    void UnlinkOrderListItem(int entry);
    void EraseOrderListItem(int entry);
    void DeleteOrderListItem(int entry);
    void ClearOrderList(int first);
    void EraseObject(int slot);
    void EraseLabel(int slot);
    // A deep copy of the object or the label, linked into a group.
    int doAddObject(const PlotObject &object, int group, int position, int entry);
    int doAddLabel(const PlotLabel &label, int group, int position, int entry);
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
    // --- end of the order list ---

public slots:
    // Dots per inch of the screen view; 72 is 100 %. A value that is not a
    // positive finite number is ignored.
    void ChangePlotResolution(double value);
    void setShowGrid(bool value);

signals:
    // The page geometry or the resolution changed.
    void plotRulersChanged();
    // Asks the canvas to build the plot anew.
    void rebuildThePlot(int mode, bool a, bool b, bool c, int d);

private:
    void initialise();
    QRectF screenPortAt(double resolution) const;

    bool m_plotNotBuilt = true;
    QWidget *m_plotWindow = nullptr;
    PlotSelection m_plotSelection;
    PlotSettings m_plotSettings;
    QVector<QColor> m_colorTable;
    PlotDefaults m_plotDefaults;
    QPointF m_origin;
    double m_resolution = 72;
    bool m_showGrid = false;
    PlotPic m_plotPic;
    QVector<MarkerPt> m_markerPts;
    BubblePts m_bubblePts;

    // Order list stores.
    int countChainMembers(int first) const;
    QVector<PListObject> m_orderList;
    QVector<PlotObject> m_objects;
    QVector<PlotLabel> m_labels;
    bool m_tooManyObjects = false;
    bool m_tooManyLabels = false;
    // The groups a recursive walk is inside, so that a damaged link that
    // makes a group its own member is not followed again.
    mutable QVector<int> m_groupWalk;
};
