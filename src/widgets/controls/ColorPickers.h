#pragma once

#include <QColor>
#include <QComboBox>
#include <QToolButton>
#include <QVector>

#include <functional>

// Pickers of a colour: palette indexes through the colour palette popup, or a
// free colour through the colour dialog. Each can stand for several objects
// whose colours differ: with the show-value flag off it draws nothing.

class ColorCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ColorCombo(QWidget *parent = nullptr);

    void setColorList(const QVector<QColor> &colors) { palette = colors; }
    void setTitle(const QString &text) { title = text; }
    void setShowValue(bool show);
    // A basic colour 0..7 is shown as its close twin in the palette grid.
    void initValues(int index, bool show);
    int getColorValue() const { return colorIndex; }
    bool getShowValue() const { return showValue; }

    void showPopup() override;

public slots:
    void receiveSelectionChanged(int index);

signals:
    void currentColorChanged(int index);
    void showValueChanged(bool show);

protected:
    ColorCombo(const QString &title, QWidget *parent);
    void paintEvent(QPaintEvent *event) override;
    // Draws index -1; the plain combo draws nothing for it.
    virtual void paintNone(QPainter &, const QRect &) {}

private:
    QVector<QColor> palette;
    QString title;
    bool showValue = false;
    int colorIndex = -1;
};

// The same for a colour that may be transparent (-1).
class ColorCombo2 : public ColorCombo
{
    Q_OBJECT
public:
    explicit ColorCombo2(QWidget *parent = nullptr);

protected:
    void paintNone(QPainter &painter, const QRect &field) override;

private:
    QString transparentText;
};

// A well button with the palette colour inside; pressing it pops the palette up at once.
class PlotColorWell : public QToolButton
{
    Q_OBJECT
public:
    explicit PlotColorWell(QWidget *parent = nullptr);
    PlotColorWell(const QVector<QColor> &palette, int index, bool show, QWidget *parent);

    void setColorPallet(const QVector<QColor> &colors) { palette = colors; }
    void setShowValue(bool show);
    void initValues(int index, bool show);
    int getColorValue() const { return index; }
    int colorIndex() const { return index; }
    bool isUniform() const { return showValue; }
    // Chooses an index as a pick in the popup does, signals included.
    void chooseColor(int value) { receiveColorValueChanged(value); }

public slots:
    void setColorValue(int value);
    void selectColor();
    void setColorWellIcon(bool pressed);
    void setColorWellPressed();
    void setColorWellReleased();
    void receiveColorValueChanged(int value);

signals:
    void colorValueChanged(int index);
    void showValueChanged(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<QColor> palette;
    int index = 7;
    bool showValue = true;
};

// A well button with a free colour inside; a click opens the colour dialog.
class ColorWell : public QToolButton
{
    Q_OBJECT
public:
    // Asks for a colour from the given one; an invalid colour is a cancel.
    using ColorDialogRunner = std::function<QColor(const QColor &initial)>;

    explicit ColorWell(QWidget *parent = nullptr);

    void setShowValue(bool show);
    void initValues(const QColor &value, bool show);
    QColor getColorValue() const { return colour; }
    bool getShowValue() const { return showValue; }

    // Replaces the colour dialog, for tests; null restores it.
    static void setColorDialogRunner(ColorDialogRunner runner);

public slots:
    void setColorValue(const QColor &value);
    void selectColor();
    void setColorWellIcon(bool pressed);
    void setColorWellPressed();
    void setColorWellReleased();

signals:
    void colorValueChanged(const QColor &colour);
    void showValueChanged(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour = Qt::white;
    bool showValue = true;
};

// Draws a well: its icon over the whole button, and with the flag on the
// colour inside it.
void paintColorWell(QToolButton *well, QPaintEvent *event, bool show, const QColor &colour);
