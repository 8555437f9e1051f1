#pragma once

#include "widgets/controls/GridPopup.h"

#include <QVector>

// One-column popups of line attributes: dash styles, and thicknesses with or
// without the shadow and double lines. Each row shows a sample of its choice.

class QPainter;
class QPointF;
class QRectF;

// A sample of a line style and thickness in black, drawn as a drawing object
// draws it: a line between two points with flat ends, so that its length
// does not grow with its width; the shadow thickness as the shadowed frame
// of a box.
void drawLineSample(QPainter &painter, int style, int thickness, const QPointF &from, const QPointF &to,
                    const QRectF &shadowBox);

class PlotLineStyleWidget : public GridPopupWidget
{
    Q_OBJECT
public:
    PlotLineStyleWidget(int lineStyle, const QString &title, QWidget *parent);

    // Style 8, no line, sits in the last row, styles 9 and 10 in rows 8 and 9.
    static int mapLineStyleToMenu(int style);
    static int mapMenuToLineStyle(int row);

protected:
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;
    void chooseCell(int cell) override;
    void beginPaint(QPainter &painter) override;

private:
    QString noneText;
};

class PlotLineStyleWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    PlotLineStyleWidgetAction(int lineStyle, const QString &title, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;
};

// The width popups report the row, which is the thickness index.
class PlotLineWidthWidget : public GridPopupWidget
{
    Q_OBJECT
public:
    PlotLineWidthWidget(int thicknessIndex, const QString &title, QWidget *parent);

protected:
    PlotLineWidthWidget(int rows, int thicknessIndex, const QString &title, QWidget *parent);
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;
    void beginPaint(QPainter &painter) override;

private:
    QVector<QString> labels;
};

// The ten plain thicknesses only.
class PlotLineWidthWidget2 : public PlotLineWidthWidget
{
    Q_OBJECT
public:
    PlotLineWidthWidget2(int thicknessIndex, const QString &title, QWidget *parent);
};

class PlotLineWidthWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    PlotLineWidthWidgetAction(int thicknessIndex, const QString &title, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;
};

class PlotLineWidthWidget2Action : public GridPopupAction
{
    Q_OBJECT
public:
    PlotLineWidthWidget2Action(int thicknessIndex, const QString &title, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;
};
