/*
 * Draws a ring of lines around a centre and moves the brightest one on by one line at each timer
 * tick, with the others fading behind it. The setters clamp their values and then refresh what
 * depends on them: the size and position, the timer interval or just the painting. start() and
 * stop() tie the timer, the visibility and the parent's enabled state together, and an event
 * filter on the parent keeps the ring centred when the parent is resized.
 */
#include "widgets/WaitingSpinnerWidget.h"

#include <QEvent>
#include <QPainter>
#include <QtMath>

WaitingSpinnerWidget::WaitingSpinnerWidget(QWidget *parent, bool centerOnParent, bool disableParentWhenSpinning)
    : QWidget(parent), centerOnParent(centerOnParent), disableParent(disableParentWhenSpinning)
{
    // A disabled parent must not grey out the indicator that explains why.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&timer, &QTimer::timeout, this, &WaitingSpinnerWidget::rotate);
    updateSize();
    updateTimer();
    hide();
    if (parent)
        parent->installEventFilter(this);
}

WaitingSpinnerWidget::~WaitingSpinnerWidget()
{
    // Deleting the indicator while it spins must not leave the parent disabled; stop() does
    // nothing if it is not spinning.
    stop();
}

void WaitingSpinnerWidget::start()
{
    updatePosition();
    spinning = true;
    show();
    // Raised above its siblings, which could otherwise cover it.
    raise();
    if (disableParent && parentWidget()) {
        parentWasEnabled = parentWidget()->isEnabled();
        parentWidget()->setEnabled(false);
    }
    if (!timer.isActive()) {
        timer.start();
        current = 0;
    }
}

void WaitingSpinnerWidget::stop()
{
    if (!spinning)
        return;
    spinning = false;
    hide();
    if (disableParent && parentWidget())
        parentWidget()->setEnabled(parentWasEnabled);
    timer.stop();
    current = 0;
}

void WaitingSpinnerWidget::setColor(const QColor &color)
{
    lineColor = color;
    update();
}

void WaitingSpinnerWidget::setRoundness(qreal percent)
{
    roundnessPercent = qBound<qreal>(0.0, percent, 100.0);
    update();
}

void WaitingSpinnerWidget::setMinimumTrailOpacity(qreal percent)
{
    minimumOpacity = qBound<qreal>(0.0, percent, 100.0);
    update();
}

void WaitingSpinnerWidget::setTrailFadePercentage(qreal percent)
{
    trailFade = qBound<qreal>(0.0, percent, 100.0);
    update();
}

void WaitingSpinnerWidget::setRevolutionsPerSecond(qreal value)
{
    // Zero or a negative speed is ignored and the old one kept, because stepInterval() divides by
    // it.
    if (value > 0.0)
        revolutions = value;
    updateTimer();
}

void WaitingSpinnerWidget::setNumberOfLines(int lines)
{
    // At least one line, since the count is a divisor in stepInterval() and the modulus in
    // rotate().
    lineCount = qMax(1, lines);
    // The old position could lie beyond the end of a smaller ring.
    current = 0;
    updateTimer();
    update();
}

void WaitingSpinnerWidget::setLineLength(int value)
{
    lineSpan = qMax(1, value);
    updateSize();
}

void WaitingSpinnerWidget::setLineWidth(int value)
{
    lineThickness = qMax(1, value);
    updateSize();
}

void WaitingSpinnerWidget::setInnerRadius(int value)
{
    ringRadius = qMax(0, value);
    updateSize();
}

int WaitingSpinnerWidget::stepInterval() const
{
    // With 20 lines and about 1.57 turns a second this is 1000 / 31.4, rounded to 32 ms. The lower
    // bound matters at high speeds, where rounding to 0 would make the timer fire as fast as the
    // event loop allows.
    return qMax(1, qRound(1000.0 / (lineCount * revolutions)));
}

qreal WaitingSpinnerWidget::lineOpacity(int distance, int lines, qreal trailFadePercent, qreal minimumOpacityPercent)
{
    const qreal minimum = minimumOpacityPercent / 100.0;
    if (distance <= 0)
        return 1.0;
    // The trail covers that share of the ring and fades from full to the minimum.
    const int trail = qMax(1, int(qCeil((lines - 1) * trailFadePercent / 100.0)));
    if (distance > trail)
        return minimum;
    const qreal step = (1.0 - minimum) / (trail + 1);
    return qMax(minimum, 1.0 - distance * step);
}

void WaitingSpinnerWidget::rotate()
{
    current = (current + 1) % lineCount;
    update();
}

void WaitingSpinnerWidget::updateSize()
{
    // The square encloses the circle through the outer line ends: radius 10 and length 10 give a
    // side of 40.
    const int side = (ringRadius + lineSpan) * 2;
    setFixedSize(side, side);
    updatePosition();
}

void WaitingSpinnerWidget::updateTimer()
{
    timer.setInterval(stepInterval());
}

void WaitingSpinnerWidget::updatePosition()
{
    if (centerOnParent && parentWidget())
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
}

bool WaitingSpinnerWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        updatePosition();
    // The resize is only observed, not consumed, so the parent still handles it.
    return QWidget::eventFilter(watched, event);
}

void WaitingSpinnerWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // At 100 percent the corner radius is half the thickness, which makes the line ends fully
    // round.
    const qreal corner = roundnessPercent / 100.0 * lineThickness / 2.0;
    for (int i = 0; i < lineCount; ++i) {
        painter.save();
        // The origin moves to the centre, turns by the line's share of the circle and then moves
        // out to the inner radius, so each line can be drawn along the x axis. save() and
        // restore() keep these steps from adding up over the lines.
        painter.translate(ringRadius + lineSpan, ringRadius + lineSpan);
        painter.rotate(360.0 * i / lineCount);
        painter.translate(ringRadius, 0);
        // Lines behind the brightest one, in the direction of turning.
        const int distance = (current - i + lineCount) % lineCount;
        QColor color = lineColor;
        color.setAlphaF(lineOpacity(distance, lineCount, trailFade, minimumOpacity));
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(0, -lineThickness / 2.0, lineSpan, lineThickness), corner, corner);
        painter.restore();
    }
}
