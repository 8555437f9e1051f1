#pragma once

// The set-up the stacked and floating column drawings share.

#include "plot/canvas/Plot.h"
#include "plot/picture/PlotPic.h"

#include <QRectF>

// Sets the frame pen and clip, draws the zero line where zero lies inside
// the value limits (rounded like the columns on request), and maps values
// along the value axis and points through the axes' swap and reversal.
class ColumnStrokes
{
public:
    ColumnStrokes(PlotPic &pic, const PlotSettings &settings, const Limits &limits, const QRectF &clip, bool swap,
                  bool roundZeroLine)
        : m_settings(settings), m_limits(limits), m_swap(swap), m_xReversed(settings.axisOptions.x.reversed),
          m_yReversed(settings.axisOptions.y.reversed), m_ySpan(limits.y.max - limits.y.min)
    {
        pic.PicPenNormal();
        pic.PicPenSet(settings.generalOptions.lineThickness, 0);
        pic.PicLinePat(0);
        pic.PicLineClip(clip);
        if (limits.y.min < 0 && 0 < limits.y.max) {
            double zero = Plot::limitValueRange(-limits.y.min * settings.dimensions.yAxisLength / m_ySpan);
            if (roundZeroLine)
                zero = Plot::roundPlotCoordinate(zero);
            double px = 0, py = 0, qx = 0, qy = 0;
            place(0, zero, px, py);
            place(settings.dimensions.xAxisLength, zero, qx, qy);
            pic.PicM_off(px, py);
            pic.PicL_off(qx, qy);
        }
    }

    // The offset of a value along the value axis.
    double offset(double v) const
    {
        return Plot::roundPlotCoordinate(
            Plot::limitValueRange((v - m_limits.y.min) * m_settings.dimensions.yAxisLength / m_ySpan));
    }
    void place(double x, double y, double &px, double &py) const
    {
        px = x;
        py = y;
        Plot::Cswap_xy(m_settings, px, py, m_swap, m_xReversed, m_yReversed);
    }
    bool yReversed() const { return m_yReversed; }

private:
    const PlotSettings &m_settings;
    const Limits &m_limits;
    bool m_swap, m_xReversed, m_yReversed;
    double m_ySpan;
};
