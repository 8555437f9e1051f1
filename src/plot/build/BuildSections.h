#pragma once

// Helpers that the distribution and XY builders share: which cells they
// draw, plot units per scale unit, and the walk over the sections of broken
// axes.

#include "plot/canvas/PlotCells.h"
#include "plot/picture/PlotPic.h"
#include "plot/settings/PlotSettings.h"

#include <QRectF>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace BuildSections
{

// Room for a line of points (17 bytes each) taken at once, so that a line of
// many points grows the recording once rather than by doublings.
inline void roomForLine(PlotPic &pic, qint64 points)
{
    pic.growPlotPic(int(std::min<qint64>(points * 17 + 64, std::numeric_limits<int>::max())));
}

using PlotCells::CellReader;
using PlotCells::usable;

// Standard error, deviation and mean of the plotted values of one direction.
struct Moments {
    double sum = 0, squares = 0;
    int n = 0;
    void add(double v)
    {
        sum += v;
        squares += v * v;
        ++n;
    }
    double deviation() const
    {
        if (n <= 1)
            return 0;
        const double var = (squares * n - sum * sum) / (double(n - 1) * n);
        return var > 0 ? std::sqrt(var) : 0;
    }
    double error() const { return n <= 1 ? 0 : deviation() / std::sqrt(double(n)); }
    double mean() const { return n <= 1 ? sum : sum / n; }
};

// QRectF::contains and PtInCircle of one rectangle, with its edges found once.
class MarkerArea
{
public:
    explicit MarkerArea(const QRectF &rect, bool circle = false)
        : left(std::min(rect.left(), rect.right())), right(std::max(rect.left(), rect.right())),
          top(std::min(rect.top(), rect.bottom())), bottom(std::max(rect.top(), rect.bottom())),
          empty(rect.width() == 0 || rect.height() == 0), circle(circle), radius(rect.width() / 2),
          cx(rect.x() + radius), cy(rect.y() + radius)
    {
    }
    bool contains(double x, double y) const
    {
        if (empty || x < left || x > right || y < top || y > bottom)
            return false;
        if (!circle)
            return true;
        const double dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= radius * radius;
    }

private:
    double left, right, top, bottom;
    bool empty, circle;
    double radius, cx, cy;
};

// Records a polyline clipped to a rectangle (M_off, then ClipL_off) without
// the inner points of stretches that lie wholly beyond one side of it: the
// replay draws nothing there and starts no dash there, so the picture looks
// the same from far fewer commands. A zoomed plot of many points keeps only
// what it shows. "Beyond" is more than half the rectangle's size past its
// edge, which stays outside once the replay rounds to device pixels for any
// rectangle drawn at least two pixels wide and high.
class ClippedPolyline
{
public:
    ClippedPolyline(PlotPic &pic, const QRectF &clip)
        : pic(pic), left(std::min(clip.left(), clip.right()) - std::fabs(clip.width()) / 2),
          right(std::max(clip.left(), clip.right()) + std::fabs(clip.width()) / 2),
          top(std::min(clip.top(), clip.bottom()) - std::fabs(clip.height()) / 2),
          bottom(std::max(clip.top(), clip.bottom()) + std::fabs(clip.height()) / 2)
    {
    }
    void moveTo(double x, double y)
    {
        finish();
        pic.PicM_off(x, y);
        lastSides = sides(x, y);
    }
    void lineTo(double x, double y)
    {
        const int q = sides(x, y);
        if (pending) {
            // The held point, the last recorded one and this one beyond one
            // side: the held one adds nothing.
            if (lastSides & heldSides & q) {
                hold(x, y, q);
                return;
            }
            pic.PicClipL_off(heldX, heldY);
            lastSides = heldSides;
            pending = false;
        }
        if (lastSides & q) {
            hold(x, y, q);
            return;
        }
        pic.PicClipL_off(x, y);
        lastSides = q;
    }
    // Records the point held back, so that the pen ends where it should.
    void finish()
    {
        if (pending)
            pic.PicClipL_off(heldX, heldY);
        pending = false;
    }

private:
    void hold(double x, double y, int q)
    {
        pending = true;
        heldX = x;
        heldY = y;
        heldSides = q;
    }
    int sides(double x, double y) const
    {
        return (x < left ? 1 : 0) | (x > right ? 2 : 0) | (y < top ? 4 : 0) | (y > bottom ? 8 : 0);
    }
    PlotPic &pic;
    double left, right, top, bottom;
    int lastSides = 0, heldSides = 0;
    bool pending = false;
    double heldX = 0, heldY = 0;
};

// The span of an axis side in scale units: the logarithm of max / min for
// the logarithmic codes, else max - min.
double span(double min, double max, int scale);
// Plot units per scale unit; 1 for a span that is zero or not a number, so
// that nothing divides by zero.
double factor(double length, double min, double max, int scale);

// Builders that cannot draw a fill pattern of 23 or the bar marker 21 save
// them back as 0 in the plot's variable settings: in every one, or in the
// first `variables` of them.
inline void clearUndrawnStyles(PlotSettings &s, bool fillPattern, bool barMarker, int variables = -1)
{
    const int n = variables < 0 ? int(s.variables.size()) : std::min(variables, int(s.variables.size()));
    for (int i = 0; i < n; ++i) {
        VariableSettings &v = s.variables[i];
        if (fillPattern && v.main.fillPattern == 23)
            v.main.fillPattern = 0;
        if (barMarker && v.main.marker == 21)
            v.main.marker = 0;
    }
}

// One section of a broken value axis.
struct ValueSection {
    double min = 0, max = 0;
    int scale = 0;
    QRectF frame;
};
// The parts of the Y axis from min to max: the whole axis frame, or the
// parts before and after its break.
QVector<ValueSection> valueSections(const PlotSettings &s, double min, double max, int scale);

// Runs draw once per section of the X and Y breaks. Before each, both axes
// and lim are restored and narrowed to the section, and the axis frame is
// set to its frame; afterwards they are restored and the whole frame set.
// draw returns true to stop. Returns what the last call returned.
bool forEachXYSection(PlotSettings &s, Limits &lim, const std::function<bool(const QRectF &frame, int index)> &draw);

} // namespace BuildSections
