#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class AbstractPObject;
class PListObject;
class PlotLabel;
class PlotSettings;
class QPainter;

// What the drawing objects and labels need of the plot that holds them: its
// settings, palette and coordinate mappings, its order list and the drawing
// of its picture and symbols. The plot canvas implements it; the objects sit
// below the canvas and reach it only through this interface.
class PlotHost
{
public:
    virtual ~PlotHost() = default;

    virtual PlotSettings &getPlotSettings() = 0;
    virtual const PlotSettings &getPlotSettings() const = 0;
    virtual const QVector<QColor> &getColorTable() const = 0;
    virtual double getResolution() const = 0;
    virtual bool getShowGrid() const = 0;
    // The page grid in centimetres rather than inches.
    virtual bool isMetricGrid() const = 0;
    virtual QColor getPlotBackColor() const = 0;

    virtual QPointF MapPtRefToLow(const QPointF &p) const = 0;
    virtual QPointF MapPtLowToRef(const QPointF &p) const = 0;
    virtual QRectF MapRectRefToLow(const QRectF &r) const = 0;
    virtual QRectF MapRectLowToRef(const QRectF &r) const = 0;
    virtual QPointF MapPtScreenToLow(const QPointF &p) const = 0;
    virtual QPointF MapPtLowToScreen(const QPointF &p) const = 0;
    virtual QRectF MapRectLowToScreen(const QRectF &r) const = 0;
    virtual QRectF MapRectScreenToLow(const QRectF &r) const = 0;
    virtual QPointF MapPtRefToLocal(const QPointF &p, const QRectF &frame) const = 0;
    virtual QRectF MapRectRefToLocal(const QRectF &r, const QRectF &frame) const = 0;
    virtual QRectF MapRectHiToLocal(const QRectF &r, const QRectF &frame) const = 0;
    // Each point mapped; order and length kept.
    virtual QVector<QPointF> MapVectorRefToLow(const QVector<QPointF> &v) const = 0;
    virtual QVector<QPointF> MapVectorLowToRef(const QVector<QPointF> &v) const = 0;
    virtual QVector<QPointF> MapVectorRefToLocal(const QVector<QPointF> &v, const QRectF &frame) const = 0;
    virtual QRectF getScreenPort() const = 0;
    // Changes whenever any of the maps above may give another result, and
    // never takes the same value twice, across plots too: a frame kept with
    // the stamp it was mapped under holds while the stamp stays the same.
    virtual quint64 getMappingStamp() const = 0;

    // The recorded picture and the symbols over it.
    virtual bool drawPlotPic(QPainter *painter, const QRectF &target, double resolution) = 0;
    virtual void drawPlotSymbols(QPainter *painter, const QRectF &target, double resolution) const = 0;
    virtual void drawBubbleSymbols(QPainter *painter, const QRectF &target, double resolution) const = 0;
    virtual void drawPieChart(QPainter *painter, const QRectF &target, double resolution) = 0;
    virtual void drawOldMPPlotPicture(QPainter *painter, const QRectF &target, double resolution,
                                      double pictScale) = 0;
    virtual void drawOldMPFPicture(QPainter *painter, const QRectF &target, double resolution,
                                   double pictScale) = 0;

    // Legend and equation symbols.
    virtual double getMarkerRadius(short variable, short size) const = 0;
    virtual bool varCurveFitHere(short variable) const = 0;
    virtual void drawMarkerSymbol(QPainter *painter, int markerId, int size, const QPointF &centre,
                                  int scalePercent, const QColor &line, const QColor &fill,
                                  const QColor &contrast) const = 0;
    // A dashed line of a style with the painter's pen, the pattern from 0.
    virtual void drawDashedLine(QPainter *painter, int style, double resolution, const QPointF &from,
                                const QPointF &to) const = 0;
    virtual double getScaledPenSet(int percent, int thicknessCode, double resolution) const = 0;
    // The plot-area colour that legend swatches are drawn on.
    virtual QColor getSymbolBackColor() const = 0;

    // The order list.
    virtual void drawOrderList(QPainter *painter, const QRectF &frame, double resolution, double scale, int first,
                               bool onScreen, int outputKind) = 0;
    virtual int getOrderListObjectType(int entry) const = 0;
    virtual int getOrderListSize() const = 0;
    // The label an entry names, null for any other entry.
    virtual const PlotLabel *getOrderListLabel(int entry) const = 0;
    virtual QRectF getListFrame(int first, int kind) const = 0;
    virtual void moveListOfItems(int first, const QPointF &delta, bool relative) = 0;
    virtual void resizeListOfItems(int first, const QRectF &oldFrame, const QRectF &newFrame, bool scale) = 0;
    virtual int findBaseGroup(int entry) const = 0;
    // The object an entry holds, null for any other entry.
    virtual AbstractPObject *getOrderListObject(int entry) = 0;
    // The entry itself, null outside the list.
    virtual const PListObject *getOrderListEntry(int entry) const = 0;

    // Tables are laid out anew for an output resolution: the one an entry
    // holds, or those in a group entry's subtree.
    void recalcTableFrame(int entry, double resolution);
    void recalcAllTables(int group, double resolution);

    // The plot of the plot window at a position counted from the end of the
    // application's list of plot windows, with the window's name; null when
    // no window is there.
    virtual PlotHost *getPlotFromEndPosition(int position, QString &windowName) const = 0;
    // The same for the plot window with this id; null once it is closed.
    virtual PlotHost *getPlotFromWindowId(int windowId, QString &windowName) const = 0;
    // The plot widget is to be painted again.
    virtual void requestRepaint() = 0;

    // Legends.
    virtual QRectF getLegendBox(int entry) const = 0;
    virtual void setLegendBox(int entry, const QRectF &frame) = 0;
    virtual QRectF calcLegendBox(QPainter *painter, int entry, double resolution, double scale,
                                 const QRectF &frame) = 0;
    virtual void setLegend(const QRectF &rect, int group) = 0;
    virtual void findAndResetLegend(int legendClass, bool reset) = 0;

    // The settings became the style; the plot is to be built anew.
    virtual void updateMasterPlotSettings() = 0;
    virtual void requestRebuild() = 0;
};
