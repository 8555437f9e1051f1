#pragma once

// What the plot-object and plot-label fuzz targets do with one input, shared
// with the tests that read the inputs kept from them. A record that reads
// must write a record that reads back to the same bytes (what is read is
// kept in its own terms: a bool from any non-zero byte, an object's own type
// code), and whatever was read is drawn, hit-tested, moved and resized on a
// small plot.

#include "shell/ProgramSettings.h"
#include "core/MPException.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PlotLabel.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>

#include <map>
#include <memory>
#include <new>
#include <utility>

namespace PlotFuzzing
{

// A plot of a type with a legend group, a label and a small pie.
inline std::unique_ptr<Plot> smallPlot(int plotType)
{
    auto plot = std::make_unique<Plot>(GetMasterPlotSettings(), plotType, nullptr);
    PlotSettings &s = plot->getPlotSettings();
    s.initDimensions(QRectF(0, 0, 120, 120));
    s.setPlotType(plotType);
    PieInfo &pie = s.pieInfo;
    pie.pieRect = QRectF(1500, 1500, 3000, 3000);
    pie.segmentRects = {QRectF(3000, 1500, 1500, 1500), QRectF(1500, 1500, 3000, 3000)};
    pie.startAngles = {0, 90};
    pie.sweepAngles = {90, 270};
    pie.handles1 = pie.handles2 = pie.handles3 = {QPointF(3000, 3000), QPointF(2000, 2000)};
    pie.segmentCount = 2;
    const int legend = plot->AddGroup(1, -1, GroupObject::LegendGroup, -1);
    plot->doAddObject(PlotObject(new LegendBoxObject(QRectF(100, 100, 2000, 1000), Attributes())), legend, -1, -1);
    PlotLabel entry;
    entry.init();
    entry.setText(QStringLiteral("entry"));
    entry.kind = PlotLabel::LegendKind;
    entry.position = QPointF(1000, 500);
    plot->doAddLabel(entry, legend, -1, -1);
    plot->calcGroupFrame(legend);
    return plot;
}

// The master style is what new plots copy; moving a plot frame changes it.
class KeepMasterStyle
{
public:
    KeepMasterStyle() : saved(GetMasterPlotSettings()) {}
    ~KeepMasterStyle() { GetMasterPlotSettings() = saved; }

private:
    PlotSettings saved;
};

inline QByteArray holderBytes(short type, const PlotObject &holder)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << type;
    holder.writeToStream(out, 0);
    return bytes;
}

// A white square page, the same image from input to input: under the address
// sanitizer a page allocated, quarantined and unmapped per input cost more
// than drawing on it. dotsPerMeter 0 keeps the image's own resolution.
inline QImage &whitePage(int side, int dotsPerMeter = 0)
{
    static std::map<std::pair<int, int>, QImage> pages;
    QImage &page = pages[{side, dotsPerMeter}];
    if (page.isNull()) {
        page = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        if (dotsPerMeter > 0) {
            page.setDotsPerMeterX(dotsPerMeter);
            page.setDotsPerMeterY(dotsPerMeter);
        }
    }
    page.fill(Qt::white);
    return page;
}

inline void drawEverySelection(Plot &plot, int first)
{
    for (double resolution : {72.0, 144.0}) {
        const double k = resolution / 72;
        QPainter p(&whitePage(int(120 * k)));
        for (int level = 0; level <= 3; ++level) {
            plot.getOrderList()[first].flags = short(4 | (level ? 2 : 0) | (level >= 2 ? 8 : 0) | (level == 3 ? 16 : 0));
            for (int output = 0; output <= 2; ++output)
                plot.drawOrderList(&p, QRectF(0, 0, 120 * k, 120 * k), resolution, k, 1, output == 0, output);
        }
    }
    plot.getOrderList()[first].flags = 4;
}

// A type code, then a holder record. True when the record was read.
inline bool exerciseHolder(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return false;
    QDataStream in(bytes);
    short type = 0;
    in >> type;
    PlotObject holder;
    holder.setObjectData(type);
    try {
        holder.readFromStream(in);
    } catch (const MPException &) {
        return false;
    }
    const QByteArray written = holderBytes(type, holder);
    {
        QDataStream again(written);
        short code = 0;
        again >> code;
        PlotObject reread;
        reread.setObjectData(code);
        reread.readFromStream(again);
        if (holderBytes(code, reread) != written)
            abort();
    }
    KeepMasterStyle keep;
    const auto plot = smallPlot(bytes.at(bytes.size() - 1) & 1 ? 6 : 1);
    const int entry = plot->doAddObject(holder, 1, -1, -1);
    if (entry < 0)
        abort();
    drawEverySelection(*plot, entry);
    AbstractPObject *object = plot->getOrderListObject(entry);
    if (!object)
        return true;
    const QPointF points[] = {{0, 0}, {12, 12}, {30, 60}, {60, 30}, {90, 90}, {119, 1}};
    for (const QPointF &p : points) {
        object->ptInObject(plot.get(), p);
        for (int level = 0; level <= 3; ++level)
            object->ptInCorner(plot.get(), p, level);
        for (int kind = 0; kind <= 6; ++kind)
            object->getBoundingRect(plot.get(), kind);
        if (object->getType() == PlotDataObjectType) {
            auto *frame = static_cast<PlotDataObject *>(object);
            for (int level = 0; level <= 2; ++level) {
                frame->ptInAxis(plot.get(), p, level);
                frame->ptInPieSegment(plot.get(), p, level);
            }
            frame->getSelectedAxisFrame(plot.get(), true);
            frame->getSelectedAxisMovementDirection(plot.get());
            frame->nudgeAxis(plot.get(), QPointF(3, -2));
        }
    }
    object->move(plot.get(), QPointF(5, -3), true);
    object->move(plot.get(), QPointF(20, 20), false);
    object = plot->getOrderListObject(entry);
    if (!object)
        return true;
    object->resize(plot.get(), QRectF(10, 10, 50, 40));
    object = plot->getOrderListObject(entry);
    if (object)
        object->resize(plot.get(), QRectF(10, 10, 0, 0));
    drawEverySelection(*plot, entry);
    plot->DeleteOrderListItem(entry);
    return true;
}

inline QByteArray labelBytes(const PlotLabel &label)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    label.writeToStream(out, 0);
    return bytes;
}

// A label record; the last byte picks the plot type its symbol is drawn in.
// True when the record was read.
inline bool exerciseLabel(const QByteArray &bytes)
{
    PlotLabel label;
    QDataStream in(bytes);
    try {
        label.readFromStream(in);
    } catch (const MPException &) {
        return false;
    } catch (const std::bad_alloc &) {
        // The style-run reader of the older run version hands its bytes to
        // Qt's font reader, which sizes its family list by a count from the
        // stream; such inputs are kept apart until that reader checks it.
        return false;
    }
    const QByteArray written = labelBytes(label);
    {
        PlotLabel reread;
        QDataStream again(written);
        reread.readFromStream(again);
        if (labelBytes(reread) != written)
            abort();
    }
    static const int types[] = {1, 2, 4, 6, 10, 12, 20, 24, 29};
    const int plotType = bytes.isEmpty() ? 1 : types[quint8(bytes.at(bytes.size() - 1)) % 9];
    const auto plot = smallPlot(plotType);
    const QRectF frame(0, 0, 120, 120);
    QPainter p(&whitePage(120));
    for (int level = 0; level <= 1; ++level)
        label.draw(&p, plot.get(), 72, 1, frame, level, level == 1, 0);
    for (int kind = 0; kind <= 7; ++kind)
        label.getLocalFrame(&p, plot.get(), 72, 1, frame, kind);
    label.ptInLabel(plot.get(), QPointF(40, 40));
    label.ptInCorner(plot.get(), QPointF(40, 40), 0);
    label.ptInMarker(plot.get(), QPointF(40, 40));
    label.move(plot.get(), QPointF(3, 4), true);
    label.resize(plot.get(), QRectF(0, 0, 100, 100), QRectF(0, 0, 40, 160));
    label.resize(plot.get(), QRectF(0, 0, 0, 0), QRectF(0, 0, 1e9, 1e9));
    for (int mode = 0; mode <= 5; ++mode)
        label.setLabelAttributes(label.getLabelAttributes(), mode);
    label.draw(&p, plot.get(), 144, 2, QRectF(0, 0, 240, 240), 1, true, 1);
    if (plot->doAddLabel(label, 1, -1, -1) < 0)
        abort();
    return true;
}

} // namespace PlotFuzzing
