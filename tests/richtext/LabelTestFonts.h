#pragma once

#include "richtext/MPLabel.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QtTest>

// Label metrics in tests come from fonts of a Debian package that the set-up
// installs, loaded by path, so that they do not depend on the machine's own
// font choices.
namespace LabelTestFonts {

inline const char *sansPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }
inline const char *monoPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"; }

// The two families, or empty strings when a file is missing.
inline bool load(QString &sans, QString &mono)
{
    const int sansId = QFontDatabase::addApplicationFont(QString::fromLatin1(sansPath()));
    const int monoId = QFontDatabase::addApplicationFont(QString::fromLatin1(monoPath()));
    if (sansId < 0 || monoId < 0)
        return false;
    sans = QFontDatabase::applicationFontFamilies(sansId).value(0);
    mono = QFontDatabase::applicationFontFamilies(monoId).value(0);
    return !sans.isEmpty() && !mono.isEmpty();
}

inline QFont font(const QString &family, int points, bool bold = false, bool italic = false)
{
    QFont f(family, points);
    f.setWeight(bold ? 75 : 50);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A white image of the given size at a resolution in dots per inch.
inline QImage page(int width, int height, double dpi)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    return image;
}

// Bounding box of the pixels that pass a test; null when none does.
template <class Test> QRect inkBox(const QImage &image, Test inked)
{
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inked(image.pixelColor(x, y)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Every pixel that is not white.
inline QRect inkBox(const QImage &image)
{
    return inkBox(image, [](const QColor &c) { return c.rgb() != QColor(Qt::white).rgb(); });
}

} // namespace LabelTestFonts
