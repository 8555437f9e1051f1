#pragma once

#include <QSizeF>
#include <QWidget>

class PlotSizes;
class QFrame;
class QGridLayout;
class QLabel;

// Floating panel over the plot's scroll area while the plot is moved or
// resized: its offset, axis size and frame size in the current unit.
class PlotSizeWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlotSizeWidget(QWidget *parent);
    QSizeF offset() const { return m_offset; }
    QSizeF axisSize() const { return m_axis; }
    QSizeF frameSize() const { return m_frame; }
    bool isCentimetres() const { return m_centimetres; }
    bool isShownFlag() const { return m_visible; }
    QLabel *label(const char *name) const;
    // 2 digits fixed, trailing zeros removed.
    static QString numberText(double value);

public slots:
    void receiveOffset(const QSizeF &offset, bool updateWindowSize);
    void receiveAxis(const QSizeF &axis, bool updateWindowSize);
    void receiveFrame(const QSizeF &frame, bool updateWindowSize);
    // Offset from the axis left and top, axis from its width and height,
    // frame from the port's width and height.
    void receiveOffsetAxisFrame(const PlotSizes &sizes, bool updateWindowSize);
    void receiveSetVisible(bool isVisible);
    void receivePosition(const QPoint &loc) { move(loc); }
    void updateSize();

private:
    void setRow(QLabel *x, QLabel *y, const QSizeF &value);

    QLabel *m_units, *m_xOffset, *m_yOffset, *m_xAxis, *m_yAxis, *m_xFrame, *m_yFrame;
    bool m_centimetres = false;
    bool m_visible = false;
    QSizeF m_offset{-1, -1}, m_axis{-1, -1}, m_frame{-1, -1};
};

// Floating panel with the values of the identified point.
class PlotIdentWidget : public QWidget
{
    Q_OBJECT
public:
    enum Row { X = 0, Y, R, Theta, Pct, Pie, X2, Y2, RowCount };
    explicit PlotIdentWidget(QWidget *parent);
    QLabel *nameLabel(int row) const { return m_names[row]; }
    QLabel *valueLabel(int row) const { return m_values[row]; }
    bool isShownFlag() const { return m_visible; }

    void setXValue(const QString &text, bool resize) { setValue(X, text, resize); }
    void setYValue(const QString &text, bool resize) { setValue(Y, text, resize); }
    void setX2Value(const QString &text, bool resize) { setValue(X2, text, resize); }
    void setY2Value(const QString &text, bool resize) { setValue(Y2, text, resize); }
    void setRValue(const QString &text, bool resize) { setValue(R, text, resize); }
    void setThetaValue(const QString &text, bool resize) { setValue(Theta, text, resize); }
    void setPctValue(const QString &text, bool resize) { setValue(Pct, text, resize); }
    void setPieValue(const QString &text, bool resize) { setValue(Pie, text, resize); }
    void setAllValues(const QString &x, const QString &y, const QString &x2, const QString &y2, const QString &r,
                      const QString &theta, const QString &pct, const QString &pie, bool resize);
    void setItemsVisible(bool x, bool y, bool x2, bool y2, bool r, bool theta, bool pct, bool pie);
    void setAllVisible(bool on);
    void updateSize();

public slots:
    void receiveSetVisible(bool isVisible);
    void receivePosition(const QPoint &loc) { move(loc); }

private:
    void setValue(int row, const QString &text, bool resize);

    QLabel *m_names[RowCount];
    QLabel *m_values[RowCount];
    bool m_visible = false;
};

// A ruler beside the plot's scroll area in inches or centimetres, following
// the plot's zoom and the scroll position. Kinds: 0 corner, 1 vertical
// ruler, 2 vertical strip, 3 horizontal ruler, 4 horizontal strip.
class RulerWidget : public QWidget
{
    Q_OBJECT
public:
    RulerWidget(const class Plot *plot, int kind, QWidget *parent);
    QSize sizeHint() const override { return QSize(21, 21); }
    int kind() const { return m_kind; }
    double offset() const { return m_offset; }

    // The scale of a resolution: pixels per unit and parts per unit; false,
    // with nothing to draw, for a resolution that is not a positive finite
    // number.
    static bool rulerScale(double resolution, bool centimetres, double &unit, int &parts);

public slots:
    void offsetChanged(int value);
    void rulersChanged() { update(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const class Plot *m_plot;
    int m_kind;
    double m_offset = 0;
};
