#pragma once

#include "plot/canvas/PlotSelection.h"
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

// The canvas of a plot window and the owner of the plot's model: what it
// shows, how it is drawn, its palette and the layout defaults of its type.
// Coordinates live in five spaces: reference (0..6000 across the plot
// rectangle), high resolution (the port scaled to about 6000 units), low
// (points on the page), screen (widget pixels at the current resolution
// less the scroll origin) and local (any target frame of a painter).
class Plot : public QWidget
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
    PlotSettings &getPlotSettings() { return m_plotSettings; }
    const PlotSettings &getPlotSettings() const { return m_plotSettings; }
    PlotSelection &getPlotSelection() { return m_plotSelection; }
    const PlotSelection &getPlotSelection() const { return m_plotSelection; }
    const PlotDefaults &getPlotDefaults() const { return m_plotDefaults; }
    // The present geometry, frame attributes and display flags as defaults.
    PlotDefaults getCurrentPlotDefaults() const;
    const QVector<QColor> &getColorTable() const { return m_colorTable; }
    double getResolution() const { return m_resolution; }
    QPointF getOrigin() const { return m_origin; }
    void setOrigin(const QPointF &origin) { m_origin = origin; }
    bool getShowGrid() const { return m_showGrid; }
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
    QPointF MapPtRefToLow(const QPointF &p) const;
    QPointF MapPtLowToRef(const QPointF &p) const;
    QVector<QPointF> MapVectorRefToLow(const QVector<QPointF> &v) const;
    QVector<QPointF> MapVectorLowToRef(const QVector<QPointF> &v) const;
    QRectF MapRectRefToLow(const QRectF &r) const;
    QRectF MapRectLowToRef(const QRectF &r) const;
    QPointF MapPtScreenToLow(const QPointF &p) const;
    QPointF MapPtLowToScreen(const QPointF &p) const;
    QVector<QPointF> MapVectorScreenToLow(const QVector<QPointF> &v) const;
    QVector<QPointF> MapVectorLowToScreen(const QVector<QPointF> &v) const;
    QRectF MapRectScreenToLow(const QRectF &r) const;
    QRectF MapRectLowToScreen(const QRectF &r) const;
    QPointF MapPtHiToLocal(const QPointF &p, const QRectF &frame) const;
    QRectF MapRectHiToLocal(const QRectF &r, const QRectF &frame) const;
    QPointF MapPtRefToLocal(const QPointF &p, const QRectF &frame) const;
    QVector<QPointF> MapVectorRefToLocal(const QVector<QPointF> &v, const QRectF &frame) const;
    QRectF MapRectRefToLocal(const QRectF &r, const QRectF &frame) const;

    // The port in screen pixels.
    QRectF getScreenPort() const;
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
    bool drawPlotPic(QPainter *painter, const QRectF &target, double resolution);
    // The marker and bubble symbols over the replayed picture.
    void drawPlotSymbols(QPainter *painter, const QRectF &target, double resolution) const;
    void drawBubbleSymbols(QPainter *painter, const QRectF &target, double resolution) const;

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
    void updateMasterPlotSettings();
    // What a build resets before it records the plot anew.
    void clearPlot();

public slots:
    // Dots per inch of the screen view; 72 is 100 %. A value that is not a
    // positive finite number is ignored.
    void ChangePlotResolution(double value);
    void setShowGrid(bool value);

signals:
    // The page geometry or the resolution changed.
    void plotRulersChanged();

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
};
