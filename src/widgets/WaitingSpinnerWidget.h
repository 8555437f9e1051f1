#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A busy indicator: a ring of short lines whose brightness runs round while a
// long operation works on the GUI thread. It turns only when events are
// processed, which the operations' abort checks do at their intervals.
//
// Shown over its parent (centred on it when asked), it can disable the parent
// for the time it spins. Stopping gives back exactly the enabled state the
// parent had at the start.
class WaitingSpinnerWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WaitingSpinnerWidget(QWidget *parent = nullptr, bool centerOnParent = true,
                                  bool disableParentWhenSpinning = true);
    ~WaitingSpinnerWidget() override;

    void setColor(const QColor &color);
    void setRoundness(qreal percent);
    void setMinimumTrailOpacity(qreal percent);
    void setTrailFadePercentage(qreal percent);
    void setRevolutionsPerSecond(qreal revolutions);
    void setNumberOfLines(int lines);
    void setLineLength(int length);
    void setLineWidth(int width);
    void setInnerRadius(int radius);

    QColor color() const { return lineColor; }
    qreal roundness() const { return roundnessPercent; }
    qreal minimumTrailOpacity() const { return minimumOpacity; }
    qreal trailFadePercentage() const { return trailFade; }
    qreal revolutionsPersSecond() const { return revolutions; }
    int numberOfLines() const { return lineCount; }
    int lineLength() const { return lineSpan; }
    int lineWidth() const { return lineThickness; }
    int innerRadius() const { return ringRadius; }
    bool isSpinning() const { return spinning; }
    // The line drawn brightest, 0 .. numberOfLines() - 1.
    int currentLine() const { return current; }
    // Milliseconds from one line to the next.
    int stepInterval() const;

    // The opacity of a line (0 to 1) that is distance lines behind the brightest.
    static qreal lineOpacity(int distance, int lines, qreal trailFadePercent, qreal minimumOpacityPercent);

public slots:
    void start();
    void stop();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rotate();
    void updateSize();
    void updateTimer();
    void updatePosition();

    QTimer timer;
    QColor lineColor = Qt::black;
    qreal roundnessPercent = 100.0;
    qreal minimumOpacity = 3.14159265358979;
    qreal trailFade = 80.0;
    qreal revolutions = 1.57079632679489661923;
    int lineCount = 20;
    int lineSpan = 10;
    int lineThickness = 2;
    int ringRadius = 10;
    int current = 0;
    bool centerOnParent;
    bool disableParent;
    bool spinning = false;
    bool parentWasEnabled = true;
};
