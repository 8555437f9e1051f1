#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>

#include <cmath>

// Where the ink of an exported or read-back picture lies: the rectangle of
// its opaque pixels darker than a gray level, in pixels of the image.
inline QRect inkBounds(const QImage &image, int darkerThan = 96)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRect ink;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) > 128 && qGray(line[x]) < darkerThan)
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

// The same rectangle as fractions of the image's size.
inline QRectF relative(const QRect &r, const QSize &size)
{
    return QRectF(double(r.x()) / size.width(), double(r.y()) / size.height(), double(r.width()) / size.width(),
                  double(r.height()) / size.height());
}

inline bool near(const QRectF &a, const QRectF &b, double by)
{
    return std::fabs(a.x() - b.x()) <= by && std::fabs(a.y() - b.y()) <= by &&
           std::fabs(a.width() - b.width()) <= by && std::fabs(a.height() - b.height()) <= by;
}

// How many pixels of two pictures differ; more than either has when their
// sizes differ.
inline int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}
