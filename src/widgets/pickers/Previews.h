#pragma once

#include <QVector>
#include <QWidget>

// The bin counts of the Bin Data dialog as bars over a red baseline, with the
// number of samples outside the bins.
class histogram : public QWidget
{
    Q_OBJECT
public:
    explicit histogram(QWidget *parent = nullptr);

    // samplePosition: 0 the bin's left edge, 1 its centre, 2 its right edge.
    void setValues(int bins, int outside, QVector<double> limits, QVector<int> counts, int samplePosition);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int bins = 0;
    int outside = 0;
    int samplePosition = 0;
    QVector<double> limits;
    QVector<int> counts;
};

// One of the four step-plot styles: 0 horizontal start, 1 vertical start,
// 2 horizontal middle, 3 vertical middle.
class StepPlotStyle : public QWidget
{
    Q_OBJECT
public:
    explicit StepPlotStyle(QWidget *parent = nullptr);

    void setCurrentStyle(int value);
    int getCurrentStyle() const { return style; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int style = 0;
};
