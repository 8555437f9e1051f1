#include "core/PointMetrics.h"

#include <QImage>

QFontMetricsF pointMetrics(const QFont &font)
{
    // One device for every measurement: builders measure a label per value.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return QFontMetricsF(font, const_cast<QImage *>(&device));
}
