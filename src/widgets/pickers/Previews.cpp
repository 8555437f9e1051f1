/*
 * Paints two small previews, a histogram of bin counts and a sample of a step-plot line. In both
 * widgets a setter stores the values and calls update, and paintEvent then draws everything afresh
 * from the stored state and the current widget size.
 */
#include "widgets/pickers/Previews.h"

#include "core/Accessors.h"

#include <QPaintEvent>
#include <QPainter>

histogram::histogram(QWidget *parent)
    : QWidget(parent)
{
    setContentsMargins(1, 1, 1, 1);
}

void histogram::setValues(int binCount, int outsideCount, QVector<double> binLimits, QVector<int> binCounts,
                          int position)
{
    bins = binCount;
    outside = outsideCount;
    limits = std::move(binLimits);
    counts = std::move(binCounts);
    samplePosition = position;
    update();
}

void histogram::paintEvent(QPaintEvent *event)
{
    if (!event->rect().isValid())
        return;
    const QRect r = rect();
    const int left = r.left();
    const int top = r.top();
    const int right = r.right();
    const int bottom = r.bottom();
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    const int lineSpacing = painter.fontMetrics().lineSpacing();
    // Room for a text line is set aside just when there is an outside count to show, so that the
    // tallest bar stays below it.
    const int textHeight = outside != 0 ? lineSpacing : 0;
    painter.setPen(QPen(Qt::black, 1));
    painter.setClipRect(r);
    painter.eraseRect(r);

    painter.setPen(QPen(Qt::red, 3));
    painter.drawLine(left + 6, bottom - 6, right - 9, bottom - 6);
    painter.setPen(QPen(Qt::red, 1));

    const int n = counts.size();
    const int width = right - left - 15;
    int largest = 0;
    for (int count : counts)
        largest = qMax(largest, count);
    // Both divisions below depend on this test: no bins, or bins that are all empty, leave the
    // bare baseline.
    if (n > 0 && largest > 0) {
        int x0 = left + 8;
        if (samplePosition == 2)
            x0 += width / n;
        else if (samplePosition == 1)
            x0 += (width / n) / 2;
        // The step is held in hundredths of a pixel so that rounding does not pile up. With a
        // width of 100 and 8 bins it is 1250, which puts bar 3 at 3750 / 100 = 37 pixels, where
        // whole steps of 12 would give 36.
        const int step = width * 100 / n;
        // The scale is hundredths of a pixel per sample. With 89 pixels free and a largest count
        // of 50 it is 178, so a count of 25 draws a bar of 44 pixels.
        const double scale = double(bottom - top - textHeight - 11) * 100.0 / largest;
        for (int j = 0; j < n; ++j) {
            const int x = x0 + (j * step) / 100;
            painter.drawLine(x, bottom - 6, x, bottom - 6 - int(counts.at(j) * scale / 100.0));
        }
    }
    if (outside != 0) {
        painter.setPen(Qt::black);
        painter.drawText(QPoint(left + 4, top + lineSpacing + 1),
                         GetMiscString(MiscStrings::Misc459).arg(outside));
    }
}

StepPlotStyle::StepPlotStyle(QWidget *parent)
    : QWidget(parent)
{
}

void StepPlotStyle::setCurrentStyle(int value)
{
    // Out-of-range values are clamped, so 7 becomes 3 and -2 becomes 0.
    style = qBound(0, value, 3);
    update();
}

void StepPlotStyle::paintEvent(QPaintEvent *event)
{
    if (!event->rect().isValid())
        return;
    const QRect r = rect();
    const int left = r.left();
    const int top = r.top();
    const int right = r.right();
    const int bottom = r.bottom();
    QPainter painter(this);
    const QPen thick(QBrush(Qt::black), 2);
    painter.setPen(thick);
    painter.setClipRect(r);
    painter.eraseRect(r);
    QPen dotted(QBrush(Qt::black), 0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin);
    dotted.setCosmetic(true);
    painter.setPen(dotted);
    painter.drawRect(QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom - 1)));
    painter.setPen(thick);

    const QPoint a(left + 20, bottom - 20);
    const QPoint b(right - 20, top + 20);
    const int xm = (left + right) / 2;
    const int ym = (top + bottom) / 2;
    QVector<QPoint> points{a};
    // The cases add the corners between a, at the lower left, and b, at the upper right. In a 100
    // by 80 widget style 2 runs (20,59), (20,39), (79,39), (79,20).
    switch (style) {
    case 0:
        points << QPoint(right - 20, bottom - 20);
        break;
    case 1:
        points << QPoint(left + 20, top + 20);
        break;
    case 2:
        points << QPoint(left + 20, ym) << QPoint(right - 20, ym);
        break;
    default:
        points << QPoint(xm, bottom - 20) << QPoint(xm, top + 20);
        break;
    }
    points << b;
    painter.drawPolyline(points.constData(), points.size());
}
