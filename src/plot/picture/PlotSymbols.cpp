/*
 * Paints the symbols of plotted points, either markers of a size fixed per variable or bubbles
 * with a size of their own, and supplies helpers for scale, pen width and background colour. Both
 * passes map each point from the port to the target, drop a point that repeats the one before it,
 * skip what cannot reach the painted area and hand the rest to MarkerStamps. The marker pass can
 * also keep bounding boxes of marker runs between calls, so that a repaint of a small area jumps
 * over whole runs.
 */
#include "plot/picture/PlotSymbols.h"

#include "plot/picture/MarkerStamps.h"
#include "plot/picture/MarkerSymbols.h"

#include "core/ColorIndexes.h"
#include "core/DashPatterns.h"
#include "core/Geometry.h"
#include "core/GeometryInline.h"
#include "plot/settings/PlotSettings.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Index 99 is kept for outliers, so variables can only use 0 to 98, even when the settings hold
// more.
enum { OutlierIndex = 99, LastVariable = 98 };

// What both symbol passes start with: the scale, the port, and the painter
// saved with the outline pen set.
struct SymbolPass {
    // The painter must not be null. The passes read the pen width back from the painter, so a
    // SymbolPass has to exist before they compute any reach.
    SymbolPass(QPainter *painter, const PlotSettings &settings, const QRectF &target, double resolution)
        : painter(painter), scale(getSymbolScalePercent(settings.dimensions.portRect, target)),
          port(settings.dimensions.getHiResPort())
    {
        painter->save();
        painter->setPen(QPen(QBrush(Qt::black),
                             getScaledMarkerThickness(settings.generalOptions.markerThickness, resolution),
                             Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    }
    ~SymbolPass() { painter->restore(); }
    // A copy would restore the painter a second time for a single save.
    SymbolPass(const SymbolPass &) = delete;
    SymbolPass &operator=(const SymbolPass &) = delete;

    QPainter *painter;
    int scale;
    QRectF port;
};

// Halves go up, so 2.5 gives 3 and -2.5 gives -2. Values beyond int are clamped, since converting
// them would be undefined.
int roundHalfUp(double v)
{
    const double r = std::floor(v + 0.5);
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(r > -2147483648.0))
        return std::numeric_limits<int>::min();
    return r >= 2147483647.0 ? std::numeric_limits<int>::max() : int(r);
}

// Half the side of a square around a marker's centre that holds all of it,
// with room to spare: no symbol reaches beyond its size at its scale.
double markerReach(int size, int scale, double penWidth)
{
    // A scale below 100 counts as 100, which keeps the reach generous for shrunken plots. Size 10
    // at scale 250 with a pen of 1 gives 25 + 1 + 4 = 30.
    return std::abs(double(size)) * std::max(scale, 100) / 100.0 + penWidth + 4;
}

// A NaN coordinate makes all four comparisons false, so such a point counts as not outside and is
// still handed on for drawing.
bool outside(const QRectF &area, const QPointF &q, double reach)
{
    return q.x() + reach < area.left() || q.x() - reach > area.right() || q.y() + reach < area.top() ||
           q.y() - reach > area.bottom();
}

bool outsideBox(const QRectF &area, const QRectF &box, double reach)
{
    return box.right() + reach < area.left() || box.left() - reach > area.right() ||
           box.bottom() + reach < area.top() || box.top() - reach > area.bottom();
}

enum { MarkerRunLength = 256 };

// Runs of markers with the box of their finite positions; a run with a
// position that is not finite is left out and so always drawn.
void makeMarkerRuns(MarkerRuns &runs, const QVector<MarkerPt> &markers, quint64 key)
{
    runs.runs.clear();
    const MarkerPt *m = markers.constData();
    const int n = markers.size();
    for (int begin = 0; begin < n; begin += MarkerRunLength) {
        const int end = std::min(n, begin + MarkerRunLength);
        double l = m[begin].pt.x();
        double r = l;
        double t = m[begin].pt.y();
        double b = t;
        bool usable = true;
        for (int i = begin; i < end; ++i) {
            const QPointF &p = m[i].pt;
            usable = usable && std::isfinite(p.x()) && std::isfinite(p.y());
            l = std::min(l, p.x());
            r = std::max(r, p.x());
            t = std::min(t, p.y());
            b = std::max(b, p.y());
        }
        // Leaving a run out makes a gap in the list, but the remaining runs stay in ascending
        // order of begin, which the drawing loop relies on.
        if (usable)
            runs.runs.append({begin, end, l, t, r, b});
    }
    runs.key = key;
    runs.built = true;
}

} // namespace

// The area being repainted, in the painter's logical coordinates. A null rectangle means that it
// is not known, and callers must then draw everything instead of nothing.
QRectF paintedArea(const QPainter *painter)
{
    const QPaintEngine *engine = painter ? painter->paintEngine() : nullptr;
    if (!engine)
        return QRectF();
    const QRegion clip = engine->systemClip();
    if (clip.isEmpty())
        return QRectF();
    bool invertible = false;
    const QTransform back = painter->deviceTransform().inverted(&invertible);
    if (!invertible)
        return QRectF();
    // Under a rotation this is the box around the mapped clip, so it can be larger than the clip
    // but does not cut any of it off.
    return back.mapRect(QRectF(clip.boundingRect()));
}

int getSymbolScalePercent(const QRectF &portRect, const QRectF &target)
{
    // Equal sizes answer exactly 100, without going through scaling and rounding.
    if (qFuzzyCompare(target.width(), portRect.width()) && qFuzzyCompare(target.height(), portRect.height()))
        return 100;
    const QPointF s = ScalePoint(QPointF(100, 100), portRect, target, true);
    // Symbols have one scale for both axes, so uneven stretching is averaged: a scaled point of
    // (150, 100) gives 125.
    return roundHalfUp((s.x() + s.y()) / 2);
}

double getScaledPenSet(int percent, int code, double resolution)
{
    double m;
    if (code == 0)
        m = 1;
    else if (code <= 8)
        m = 2.0 * code;
    else if (code == 9)
        m = 20;
    else
        m = 4;
    const double p = percent > 0 ? percent : 100;
    // At 100 percent, code 2 and resolution 288 this is 100 * 4 * 288 / 28800 = 4. Code 0 at
    // resolution 72 gives 0.25, which is raised to 1.
    const double width = p * m * resolution / 28800.0;
    return width > 1 ? width : 1.0;
}

QColor getBackColor(const PlotSettings &settings, const QVector<QColor> &palette)
{
    int index = settings.generalOptions.interiorColor;
    // -1 stands for no colour chosen: the interior falls back to the background, and that to index
    // 0.
    if (index == -1)
        index = settings.generalOptions.backgroundColor;
    if (index == -1)
        index = 0;
    return getColor(palette, index, MP::WhiteColor);
}

// `runs` may be null, which turns run skipping off. Otherwise it is a cache owned by the caller,
// and `key` must change whenever the markers do, or old boxes and indexes would be applied to the
// new list.
void drawPlotSymbols(QPainter *painter, const PlotSettings &settings, const QVector<QColor> &palette,
                     const QVector<MarkerPt> &markers, const QRectF &target, double resolution,
                     MarkerRuns *runs, quint64 key)
{
    if (painter == nullptr || markers.isEmpty())
        return;
    const SymbolPass pass(painter, settings, target, resolution);
    const int scale = pass.scale;
    const QColor outlierColour = getColor(palette, settings.axisOptions.x.axisColor, MP::BlackColor);
    const int firstSize = settings.variables.isEmpty() ? 0 : settings.variables.first().main.markerSize;
    const QRectF area = paintedArea(painter);
    const double penWidth = painter->pen().widthF();
    MarkerStamps stamps(painter);
    QPointF previous;
    // Starts from the first variable's size because outliers are drawn with it.
    int previousIndex = -1;
    // The widest reach of any marker, for runs that hold several variables.
    double widest = markerReach(firstSize, scale, penWidth);
    for (const VariableSettings &variable : settings.variables)
        widest = std::max(widest, markerReach(variable.main.markerSize, scale, penWidth));
    if (runs && !area.isNull() && (!runs->built || runs->key != key))
        makeMarkerRuns(*runs, markers, key);
    // -1 marks a look not yet requested. The length is capped at 99 entries, matching the index
    // test before the lookup.
    const bool jump = runs && !area.isNull();
    // Each variable's look is found once a pass, not once a marker.
    QVector<int> looks(std::min(int(settings.variables.size()), LastVariable + 1), -1);
    int outlierLook = -1;
    int nextRun = 0;
    for (int i = 0; i < markers.size(); ++i) {
        // The index moves by single steps or to the end of a skipped run, so each run is met
        // exactly at its begin.
        if (jump && nextRun < runs->runs.size() && runs->runs.at(nextRun).begin <= i) {
            const MarkerRuns::Run &run = runs->runs.at(nextRun++);
            if (run.begin == i && run.end > i + 1) {
                // The box's corners mapped bound the mapped points: the map
                // moves each axis alone and in one direction.
                const QRectF box = QRectF(MapPoint(QPointF(run.left, run.top), pass.port, target),
                                          MapPoint(QPointF(run.right, run.bottom), pass.port, target))
                                       .normalized();
                if (outsideBox(area, box, widest)) {
                    // What the last marker of the run leaves for the next.
                    const MarkerPt &last = markers.at(run.end - 1);
                    previous = MapPoint(last.pt, pass.port, target);
                    previousIndex = quint16(last.varIndex);
                    // The loop's increment then lands on run.end: after skipping markers 0 to 255,
                    // the next one looked at is 256.
                    i = run.end - 1;
                    continue;
                }
            }
        }
        const MarkerPt &m = markers.at(i);
        const QPointF q = GeometryInline::mapPoint(m.pt, pass.port, target);
        // A negative index wraps to a large one, -1 to 65535, which is neither a variable nor the
        // outlier index and draws nothing.
        const int v = quint16(m.varIndex);
        // Only neighbours are compared: of A, A, B, A the second is dropped and the last is drawn
        // again. The position is remembered before the area test, so repeats outside the area are
        // dropped here too.
        if (i > 0 && v == previousIndex && q == previous)
            continue;
        previous = q;
        previousIndex = v;
        if (v <= LastVariable && v < settings.variables.size()) {
            const VSettings &look = settings.variables.at(v).main;
            if (!area.isNull() && outside(area, q, markerReach(look.markerSize, scale, penWidth)))
                continue;
            int &handle = looks[v];
            if (handle < 0)
                handle = stamps.look(look.marker, look.markerSize, scale, getColor(palette, look.lineColor, MP::BlackColor),
                                     getColor(palette, look.fillColor, MP::BlackColor), Qt::white);
            stamps.drawLook(handle, q);
        } else if (v == OutlierIndex) {
            if (!area.isNull() && outside(area, q, markerReach(firstSize, scale, penWidth)))
                continue;
            // Outliers share one look: the first variable's size, with the x axis colour for both
            // line and fill.
            if (outlierLook < 0)
                outlierLook = stamps.look(16, firstSize, scale, outlierColour, outlierColour, Qt::white);
            stamps.drawLook(outlierLook, q);
        }
    }
}

void drawBubbleSymbols(QPainter *painter, const PlotSettings &settings, const QVector<QColor> &palette,
                       const QVector<BubblePt> &bubbles, const QRectF &target, double resolution)
{
    if (painter == nullptr || bubbles.isEmpty())
        return;
    const SymbolPass pass(painter, settings, target, resolution);
    const QRectF area = paintedArea(painter);
    const double penWidth = painter->pen().widthF();
    MarkerStamps stamps(painter);
    QPointF previous;
    int previousIndex = -1;
    int previousSize = 0;
    for (int i = 0; i < bubbles.size(); ++i) {
        const BubblePt &b = bubbles.at(i);
        const QPointF q = MapPoint(b.pt, pass.port, target);
        const int v = quint16(b.varIndex);
        // A size from the data beyond any marker size would only stall the paint.
        const int size = std::max(-32768, std::min(32767, roundHalfUp(b.size)));
        // Size takes part in the comparison, because two bubbles of different size at one place
        // are both visible.
        if (i > 0 && v == previousIndex && size == previousSize && q == previous)
            continue;
        previous = q;
        previousIndex = v;
        previousSize = size;
        // Outliers have no bubble form, so index 99 is passed over here.
        if (v > LastVariable || v >= settings.variables.size())
            continue;
        if (!area.isNull() && outside(area, q, markerReach(size, pass.scale, penWidth)))
            continue;
        const VSettings &look = settings.variables.at(v).main;
        // The size can differ with every bubble, so no look is kept per variable as in the marker
        // pass.
        stamps.draw(look.marker, size, q, pass.scale, getColor(palette, look.lineColor, MP::BlackColor),
                    getColor(palette, look.fillColor, MP::BlackColor), Qt::white);
    }
}
