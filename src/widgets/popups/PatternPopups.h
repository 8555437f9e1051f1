#pragma once

#include "widgets/controls/GridPopup.h"

// Fill patterns shown as swatches; the cell index is the pattern number.

class PlotPatternWidget : public GridPopupWidget
{
    Q_OBJECT
public:
    PlotPatternWidget(int pattern, const QString &title, QWidget *parent);

protected:
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;
    void beginPaint(QPainter &painter) override;

private:
    QString noPatternText;
};

// The fills of plotted variables: cell 22 is no fill, cell 23 a line.
class VarPatternWidget : public GridPopupWidget
{
    Q_OBJECT
public:
    VarPatternWidget(int pattern, const QString &title, QWidget *parent);

protected:
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;
    void beginPaint(QPainter &painter) override;

private:
    QString noneText;
    QString lineText;
};

class PlotPatternWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    PlotPatternWidgetAction(int pattern, const QString &title, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;
};

class VarPatternWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    VarPatternWidgetAction(int pattern, const QString &title, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;
};
