#pragma once

#include <QFont>
#include <QFontMetricsF>

// Metrics of a font in points: measured on a 72 dots-per-inch device, as
// plot units are points.
QFontMetricsF pointMetrics(const QFont &font);
