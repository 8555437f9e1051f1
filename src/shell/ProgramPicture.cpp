/*
 * Paints the program's picture into a new pixmap: gradient background, flower, then name, with a
 * small plot mark in the About form. Positions and sizes are fractions of the requested size, so
 * the layout scales with it, while pen widths and the plotted dots stay fixed in pixels.
 */
#include "shell/ProgramPicture.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
void drawFlower(QPainter &p, const QPointF &centre, double radius)
{
    // Two rings of petals, the inner one turned half a petal, around a dark heart.
    const struct Ring {
        // Length and width are fractions of the flower's radius, turn is in degrees. Twelve petals
        // stand 30 degrees apart, so 15 is half a step. The longer ring comes first so that the
        // shorter one is painted over it.
        int petals;
        double length;
        double width;
        double turn;
        QColor color;
    } rings[] = {{14, 1.0, 0.30, 0.0, QColor(0xE8, 0x7A, 0x0C)}, {12, 0.72, 0.26, 15.0, QColor(0xF6, 0xA8, 0x1C)}};
    p.setPen(QPen(QColor(0x9A, 0x4A, 0x05), 1.0));
    for (const Ring &ring : rings) {
        p.setBrush(ring.color);
        for (int i = 0; i < ring.petals; ++i) {
            // Saving and restoring keeps each petal's shift and rotation from adding to the next
            // one's.
            p.save();
            p.translate(centre);
            p.rotate(ring.turn + 360.0 * i / ring.petals);
            const double length = radius * ring.length;
            const double width = radius * ring.width;
            QPainterPath petal;
            petal.moveTo(0, 0);
            // Two mirrored curves run from the centre to the tip and back; y is negative because
            // it grows downwards on screen.
            petal.cubicTo(width, -length * 0.35, width * 0.8, -length * 0.9, 0, -length);
            petal.cubicTo(-width * 0.8, -length * 0.9, -width, -length * 0.35, 0, 0);
            p.drawPath(petal);
            p.restore();
        }
    }
    // Painted last, so the heart hides the point where the petals meet.
    p.setBrush(QColor(0x6B, 0x33, 0x0A));
    p.drawEllipse(centre, radius * 0.22, radius * 0.22);
}

// A small rising curve of plotted points under the name.
void drawPlotMark(QPainter &p, const QRectF &area)
{
    p.setPen(QPen(QColor(0x3A, 0x5A, 0x8C), 1.5));
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    QPainterPath curve;
    const int points = 7;
    for (int i = 0; i < points; ++i) {
        const double t = double(i) / (points - 1);
        // The height follows t squared: the seven points start at 0.1 of the area, pass 0.3 at the
        // middle one and end at 0.9.
        const QPointF pt(area.left() + t * area.width(), area.bottom() - area.height() * (0.1 + 0.8 * t * t));
        if (i == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
        p.setBrush(QColor(0xE8, 0x7A, 0x0C));
        p.drawEllipse(pt, 3.0, 3.0);
    }
    // Without this the path would be filled with the dots' colour, since drawPath closes and fills
    // open paths.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}
} // namespace

QPixmap DrawProgramPicture(const QSize &size, PictureLayout layout)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xFF, 0xFB, 0xEE));
    sky.setColorAt(1, QColor(0xF4, 0xE6, 0xC8));
    // Covers the whole pixmap, whose contents are undefined when newly created.
    p.fillRect(pixmap.rect(), sky);

    const bool splash = layout == PictureLayout::Splash;
    // At 400 by 200 the height decides (72 against 80). The width limit keeps the flower clear of
    // the name: in the About form it ends at 0.44 of the width at most, and the name starts at
    // 0.47.
    const double radius = qMin(size.height() * 0.36, size.width() * 0.2);
    drawFlower(p, QPointF(size.width() * (splash ? 0.76 : 0.24), size.height() * 0.5), radius);

    const QString name = QStringLiteral("Marigoldplot");
    const QRectF nameArea = splash ? QRectF(size.width() * 0.04, size.height() * 0.12, size.width() * 0.5,
                                            size.height() * 0.25)
                                   : QRectF(size.width() * 0.47, size.height() * 0.22, size.width() * 0.5,
                                            size.height() * 0.25);
    QFont font = p.font();
    font.setBold(true);
    // The largest size at which the name fits its area.
    for (int pixels = qMax(8, size.height() / 7); pixels >= 8; --pixels) {
        // The search starts at a seventh of the height, or 8 if that is larger, and goes down a
        // pixel at a time; 8 stays in force even if the name is still too wide.
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(name) <= nameArea.width())
            break;
    }
    p.setFont(font);
    p.setPen(QColor(0x5A, 0x2E, 0x05));
    p.drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!splash)
        drawPlotMark(p, QRectF(size.width() * 0.47, size.height() * 0.55, size.width() * 0.4, size.height() * 0.28));
    return pixmap;
}
