/*
 * Draws data columns as lines and markers around a centre point. buildPolarPlot works out the
 * radius factor and the centre once, then sends each drawable row through its place lambda:
 * PolarScale turns the pair into offsets from the centre, AngleMemo supplies the cosine and sine,
 * and place adds the centre, clamps and rounds. Lines go to the picture while the rows are read;
 * ordinary markers are collected in m_markerPts, and bar markers are drawn once the column's line
 * is finished. The variable number v runs on across the groups and ties a column to its settings
 * and markers.
 */
#include "shell/WindowLookup.h"
#include "core/Geometry.h"
#include "data/window/DataWindow.h"
#include "plot/build/BuildSections.h"
#include "plot/canvas/Plot.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{

constexpr int LastVariable = 98;

// Base 2 is the default, so callers must sort out linear scales first. A zero or negative argument
// gives minus infinity or NaN.
double logOf(double v, int scale)
{
    switch (scale) {
    case Axis::Log10: return std::log10(v);
    case Axis::NaturalLog: return std::log(v);
    default: return std::log2(v);
    }
}

} // namespace

namespace
{

// The cosine and sine of each angle seen, for data whose angles repeat
// (fixed directions, several radius columns over one angle column): a
// repeated angle costs a lookup in place of its trigonometry, with the very
// same results. Angles that do not repeat soon switch it off.
class AngleMemo
{
public:
    AngleMemo() : table(Size) {}
    // p_to_r(angle, radius).
    void turn(double &angle, double &radius)
    {
        if (!active) {
            p_to_r(angle, radius);
            return;
        }
        // The bit pattern is the key, so only an exactly equal angle hits: 90 and 450 take
        // separate slots.
        quint64 key;
        std::memcpy(&key, &angle, sizeof key);
        Slot *slot = find(key);
        // Outside the branch: with the table half full the slot is this one,
        // read below.
        Slot made;
        if (slot->key != key) {
            // p_to_r of a unit radius gives the factors p_to_r multiplies by.
            made = Slot{key, angle, 1.0};
            p_to_r(made.cosine, made.sine);
            // Storing stops at 4096 of the 8192 slots, so find still meets an unused slot and
            // ends. Later new angles are worked out in made and not kept.
            if (stored < Size / 2) {
                *slot = made;
                ++stored;
            } else {
                slot = &made;
            }
            ++misses;
        }
        // The verdict falls once, at lookup 8192: up to 4096 misses keep the memo on, one more
        // turns it off for good.
        if (++looked == Trial)
            active = misses <= Trial / 2;
        angle = slot->cosine * radius;
        // The radius is overwritten last because both products need it.
        radius = slot->sine * radius;
    }

private:
    static constexpr int Bits = 13, Size = 1 << Bits, Trial = 8192;
    // No angle arrives with these bits: they are those of no computed number.
    static constexpr quint64 Unused = ~quint64(0);
    struct Slot {
        quint64 key = Unused;
        double cosine = 0, sine = 0;
    };
    // Returns the slot that holds key, or the unused slot where it belongs; the caller tells them
    // apart by comparing keys.
    Slot *find(quint64 key)
    {
        // The top 13 bits of the product choose the first slot, 0 to 8191. Occupied slots are
        // stepped over, with 0 following 8191.
        unsigned i = unsigned((key * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
        while (table[i].key != key && table[i].key != Unused)
            i = (i + 1) & (Size - 1);
        return &table[i];
    }
    std::vector<Slot> table;
    int stored = 0, looked = 0, misses = 0;
    bool active = true;
};

// scale_polar with the settings read once: one point costs its arithmetic.
class PolarScale
{
public:
    // Clockwise plots negate the reference angle because place also mirrors the vertical offset,
    // and for angle 0 the two cancel. With a reference of 90, angle 0 points to the top in either
    // direction.
    PolarScale(const PlotSettings &s, const Limits &lim, double factor)
        : fromXY(s.generalOptions.polarThetaR == 0), scale(s.axisOptions.y.scale),
          linear(Axis::isScaleLinearType(scale)), minimum(lim.y.min), factor(factor),
          outside(-2 * s.dimensions.yAxisLength),
          turn(s.generalOptions.polarClockwise ? -s.generalOptions.polarReferenceAngle
                                               : s.generalOptions.polarReferenceAngle)
    {
    }
    // On return angle holds the horizontal and radius the vertical offset from the centre.
    void apply(double &angle, double &radius, AngleMemo *memo = nullptr) const
    {
        if (fromXY)
            r_to_p(angle, radius);
        double r = radius;
        if (linear) {
            // The lower limit lands on the centre. Limits 0 to 10 on an axis length of 200 give a
            // factor of 10, so radius 10 ends 100 out, at the rim. A radius below the limit turns
            // negative and falls on the opposite side.
            r = (r - minimum) * factor;
        } else if (r > 0) {
            r = logOf(r / minimum, scale) * factor;
        } else if (r < 0) {
            // A logarithm needs a positive value, so a negative radius is plotted by its size in
            // the opposite direction: -100 at 30 degrees is drawn as 100 at 210.
            angle += 180;
            r = logOf(-r / minimum, scale) * factor;
        } else {
            // Far outside: clamped and clipped away.
            r = outside;
        }
        if (turn != 0)
            angle += turn;
        if (memo)
            memo->turn(angle, r);
        else
            p_to_r(angle, r);
        radius = r;
    }

private:
    bool fromXY;
    // Must stay declared before linear, whose initializer reads it.
    int scale;
    bool linear;
    double minimum, factor, outside;
    int turn;
};

// Well inside the plot's coordinate limit: such points need no clamping.
constexpr double SurelyInside = 1e6;

} // namespace

void Plot::scale_polar(const PlotSettings &s, double &angle, double &radius, const Limits &lim, double factor)
{
    PolarScale(s, lim, factor).apply(angle, radius);
}

// Returns true, with nothing drawn and v untouched, when the limits leave no usable span;
// otherwise false, with v at the number of variable slots passed, at most 99.
bool Plot::buildPolarPlot(PlotPic &pic, PlotSettings &s, const PlotSelection &sel,
                          QVector<QVector<int>> &columnCounts, Limits &lim, int &v)
{
    const PlotDimensions &d = s.dimensions;
    const GeneralPlotOptions &go = s.generalOptions;
    const int scale = s.axisOptions.y.scale;
    const bool logarithmic = !Axis::isScaleLinearType(scale);
    // On a logarithmic axis a zero limit, or limits of opposite sign, make this infinite or NaN,
    // which the test below turns away before it can reach the factor.
    const double span =
        logarithmic ? logOf(lim.y.max / lim.y.min, scale) : std::fabs(lim.y.max - lim.y.min);
    if (span == 0 || !std::isfinite(span))
        return true;
    const QRectF hi = s.getHiResAxis();
    const QRectF frame(QPointF(roundPlotCoordinate(hi.left()), roundPlotCoordinate(hi.top())),
                       QPointF(roundPlotCoordinate(hi.right()), roundPlotCoordinate(hi.bottom())));
    pic.PicLineClip(frame);
    const QRectF markerRect = frame.adjusted(-1, -1, 1, 1);
    const int barScale = int(std::lround(d.getHiResScale() * 100));
    pic.PicPenNormal();
    v = 0;
    const double factor = d.yAxisLength / (2 * span);
    const double cx = frame.left() + d.yAxisLength / 2, cy = frame.top() + d.yAxisLength / 2;
    const bool clockwise = go.polarClockwise != 0;
    const bool circle = go.polarCircleGrid != 0;
    const PolarScale polar(s, lim, factor);
    AngleMemo memo;
    const auto place = [&](double angle, double radius, double &x, double &y, bool clamp) {
        polar.apply(angle, radius, &memo);
        x = cx + angle;
        y = clockwise ? cy + radius : cy - radius;
        // Written as a negation so that NaN, which fails both comparisons, also goes through
        // limitXYRange.
        if (clamp && !(std::fabs(x) < SurelyInside && std::fabs(y) < SurelyInside))
            limitXYRange(x, y);
        x = roundPlotCoordinate(x);
        y = roundPlotCoordinate(y);
    };
    const BuildSections::MarkerArea area(markerRect, circle);
    const auto inside = [&](double x, double y) { return area.contains(x, y); };
    for (int g = 0; g < sel.groupCount(); ++g) {
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window || sel.columnCount(g) < 2)
            continue;
        const int xIndex = sel.m_columns[g][0];
        if (!window->checkColumnIndex(xIndex))
            continue;
        const AbstractDataColumn &xColumn = *window->getColumn(xIndex);
        const int xCount = g < columnCounts.size() && xIndex < columnCounts[g].size() ? columnCounts[g][xIndex] : 0;
        const int begin = std::max(0, int(sel.m_startRow[g]));
        // Added in 64 bits, since a large start row plus the count could overflow an int.
        const int end = int(std::min<qint64>(xColumn.getColumnSize(), qint64(begin) + xCount));
        // Variable settings hold 99 entries: the last variable is 98.
        for (int k = 1; k < sel.columnCount(g) && v <= LastVariable; ++k, ++v) {
            // A column that is skipped here still uses up its v, so the columns after it keep
            // their own settings.
            const int yIndex = sel.m_columns[g][k];
            if (!window->checkColumnIndex(yIndex))
                continue;
            const AbstractDataColumn &yColumn = *window->getColumn(yIndex);
            const VSettings m = v < s.variables.size() ? s.variables.at(v).main : VSettings();
            const BuildSections::CellReader xCells(xColumn), yCells(yColumn);
            // The angle and radius of a row that both columns draw.
            const auto plotted = [&](int row, double &a, double &r) {
                return xCells.read(row, a) && yCells.read(row, r);
            };
            pic.PicAColor(m.lineColor);
            pic.PicPenSet(go.lineThickness, m.lineWidth);
            pic.PicBeginGroup();
            pic.PicSetSolidLineEndCap(1);
            const int n = std::max(1, int(m.markerCount));
            // Starts half a step in, so the first marker does not sit on the first point: with n =
            // 5 the count begins at 3 and the third point inside is marked, then every fifth.
            int counter = m.markerShow == 4 ? (n + 1) / 2 : 0;
            QVector<QPointF> bars;
            const auto addMarker = [&](double x, double y) {
                if (m.marker == 21)
                    bars.append(QPointF(x, y));
                else
                    m_markerPts.append(MarkerPt(x, y, short(v)));
            };
            if (m.lineStyle != 8)
                BuildSections::roomForLine(pic, end - begin);
            // Markers of every point go straight into room made for them.
            const int marked = m_markerPts.size();
            MarkerPt *next = nullptr;
            if (m.markerShow == 2 && m.marker != 21) {
                // A row yields at most one marker, so this room suffices. next points into the
                // vector's storage, so nothing may append to m_markerPts until it is trimmed after
                // the loop.
                m_markerPts.resize(marked + (end - begin));
                next = m_markerPts.data() + marked;
            }
            bool runStart = true;
            int withBoth = 0;
            for (int row = begin; row < end; ++row) {
                double a = 0, r = 0;
                if (!plotted(row, a, r)) {
                    // Without this setting the line runs straight on from the last drawable point
                    // to the next one.
                    if (go.missingDataBreaks)
                        runStart = true;
                    continue;
                }
                // Counts points outside the plot too; the marker spacing below is based on this
                // total.
                ++withBoth;
                double x = 0, y = 0;
                place(a, r, x, y, true);
                if (m.lineStyle != 8) {
                    if (runStart) {
                        pic.PicM_off(x, y);
                        pic.PicLinePat(m.lineStyle);
                    } else if (circle) {
                        pic.PicCClipL_off(x, y);
                    } else {
                        pic.PicClipL_off(x, y);
                    }
                }
                runStart = false;
                if ((m.markerShow == 2 || m.markerShow == 4) && inside(x, y)) {
                    if (next)
                        *next++ = MarkerPt(x, y, short(v));
                    else if (m.markerShow == 2 || counter % n == 0)
                        addMarker(x, y);
                    ++counter;
                }
            }
            // Gives back the room of rows that were skipped or fell outside.
            if (next)
                m_markerPts.resize(int(next - m_markerPts.constData()));
            pic.PicSetSolidLineEndCap(0);
            pic.PicEndGroup();
            pic.PicPenSize(1);
            // These show types need the total number of points before the first marker can be
            // placed, hence a second pass over the rows.
            if ((m.markerShow == 1 || m.markerShow == 3) && withBoth > 0) {
                int spacing;
                if (m.markerShow == 1) {
                    spacing = std::max(1, (100 * withBoth + n / 2) / n);
                } else {
                    const int per = std::max(1, (n * withBoth + 500) / 1000);
                    spacing = std::max(1, (1000 * withBoth + per / 2) / per);
                }
                // p and the spacing count in hundredths of a point. With 50 points and 10 markers
                // the spacing is 500 and p starts at -150, so the third point (p = 50) is marked,
                // then the eighth (p = 550 against t = 500), and so on to the 48th.
                long long p = 100 - (spacing + 1) / 2, t = 0;
                for (int row = begin; row < end; ++row) {
                    double a = 0, r = 0;
                    if (!plotted(row, a, r))
                        continue;
                    double x = 0, y = 0;
                    place(a, r, x, y, true);
                    if (!inside(x, y))
                        continue;
                    if (p >= t) {
                        addMarker(x, y);
                        t += spacing;
                    }
                    p += 100;
                }
            }
            if (!bars.isEmpty()) {
                // Bars grow from zero, or from the limit nearest to zero when the axis does not
                // include it: limits 2 to 10 give base 2, which is the centre.
                const double b = lim.y.min > 0 ? lim.y.min : lim.y.max < 0 ? lim.y.max : 0;
                double bx = 0, by = 0;
                place(0, b, bx, by, false);
                draw_Bsymbols(pic, s, bars, m, barScale, QPointF(bx, by));
            }
        }
    }
    return false;
}
