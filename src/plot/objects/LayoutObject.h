#pragma once

#include "plot/objects/PlotObject.h"
#include "plot/settings/PlotDimensions.h"

#include <QPointF>
#include <QSizeF>

// Where a plot placed on a layout page goes and how large it is, in
// hundredths of an inch: at its own window's size or fixed, measured on its
// whole frame or on its axis frame. A size component of 0 follows the
// plot's proportions.
struct LayoutObjSizeRecord {
    bool sameAsPlotWindow = true;
    bool useFrameSize = false;
    QPointF origin{-1, -1};
    QSizeF axisSize{-1, -1};
    QSizeF frameSize{-1, -1};

    bool operator==(const LayoutObjSizeRecord &o) const
    {
        return sameAsPlotWindow == o.sameAsPlotWindow && useFrameSize == o.useFrameSize && origin == o.origin &&
               axisSize == o.axisSize && frameSize == o.frameSize;
    }
};

// The record's sizes in inches, or centimetres, for the plot size dialog.
PlotSizes getLayoutObjSizes(const LayoutObjSizeRecord &record, bool centimetres);

// A live view of another plot window on the layout page: that plot's order
// list is drawn into the object's rectangle on every paint.
class LayoutObject : public AbstractPObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000046u) };
    enum : qint16 { StreamVersion = 2 };
    enum : short { DoNotDrawFlag = 0x1 };

    explicit LayoutObject(const Attributes &attributes);
    LayoutObject(const QRectF &box, int plotIndex, const Attributes &attributes);
    LayoutObject(const QRectF &box, int plotIndex, const LayoutObjSizeRecord &record, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *page, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    QRectF getBoundingRect(const PlotHost *page, int kind) const override;
    bool ptInObject(const PlotHost *page, const QPointF &point) const override;
    int ptInCorner(const PlotHost *page, const QPointF &point, int selectionLevel) override;
    void move(PlotHost *page, const QPointF &point, bool relative) override;
    // Makes the object fixed-size.
    void resize(PlotHost *page, const QRectF &rect) override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    // Reads versions 1 (sizes as QSize) and 2.
    QDataStream &readFromStream(QDataStream &stream) override;

    // The object shows the plot window at this position counted from the
    // newest (0) and follows that window from then on, whatever plots are
    // made or closed afterwards.
    void setPlotIndex(int index);
    void setPlotIndex(PlotHost *page, int index);
    // The shown window's position now, the form files keep; for a closed
    // window the position it had when last noted.
    int getPlotIndex() const;
    // Remembers the shown window's position now, for the placeholder it
    // leaves once closed: noted just before a plot window closes.
    void notePlotIndex();
    // The registry id of the window followed, -1 for none.
    int getPlotWindowId() const { return plotWindowId; }
    // The position a file names: none once the plot followed has closed,
    // whose last position names another plot by then.
    int getStoredPlotIndex() const;
    void setPlotWindowId(int id) { plotWindowId = id; }
    // The plot shown, with its window's name; null when there is none.
    PlotHost *getShownPlot(const PlotHost *page, QString &name) const;
    void setLayoutFlags(int flags) { layoutFlags = short(flags); }
    int getLayoutFlags() const { return layoutFlags; }
    void setDoNotDraw(bool on);
    void setSizeRecord(const LayoutObjSizeRecord &record) { sizeRecord = record; }
    void setSizeRecord(PlotHost *page, const LayoutObjSizeRecord &record);
    const LayoutObjSizeRecord &getSizeRecord() const { return sizeRecord; }
    const QRectF &getBox() const { return box; }

    // The shown plot's own axis frame and frame, in its window's points;
    // true (and a 3-inch frame round a centred 1.5-inch axis frame) when no
    // plot is shown.
    bool getPlotAxisFrame(const PlotHost *page, QRectF &axis, QRectF &frame) const;
    // Where the shown plot's axis frame and frame lie on the page (points);
    // returns useFrameSize.
    bool getPLObjFrame(const PlotHost *page, QRectF &axis, QRectF &frame) const;
    // Stores page rectangles: mode 0 sets sameAsPlotWindow, -1 keeps it,
    // any other clears it.
    void setPLObjFrame(const QRectF &axis, const QRectF &frame, int mode, bool keepDerived);
    double getPLObjRatio(const PlotHost *page) const;
    // Pie and polar plots keep their proportions on the page.
    bool checkForceRatio(const PlotHost *page) const;
    QRectF getSelectionRect(const PlotHost *page, int kind) const;
    void recalcBox(const PlotHost *page);

private:
    // The shown plot, null for none or for one that is already being drawn
    // further up (a page that shows itself).
    PlotHost *shownPlot(const PlotHost *page, QString &name) const;
    void bindToPosition(int index);
    QRectF kindOf(const PlotHost *page, const QRectF &r, int kind) const;

    QRectF box;
    // The last position noted of the window followed, so that a closed
    // window's placeholder names it.
    short plotIndex = -1;
    // Not stored: a file names the plot by its position (plotIndex).
    int plotWindowId = -1;
    short layoutFlags = 0;
    LayoutObjSizeRecord sizeRecord;
};
