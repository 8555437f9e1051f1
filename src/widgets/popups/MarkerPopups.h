#pragma once

#include "core/MenuBuilders.h"
#include "widgets/controls/GridPopup.h"

// Marker symbols by marker-menu position. The dialogs' popup lays the menu out
// column by column; the tool panel's popup picks symbol, size and count in one
// grid with a label column and reports each through its own signal.

class VSMarkerWidget : public GridPopupWidget
{
    Q_OBJECT
public:
    VSMarkerWidget(int cell, const QString &title, QWidget *parent);

protected:
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;
    void beginPaint(QPainter &painter) override;

private:
    QString barText;
};

class VSMarkerWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    VSMarkerWidgetAction(int cell, const QString &title, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;
};

class PlotVarMarkerWidget : public GridPopupWidget
{
    Q_OBJECT
public:
    PlotVarMarkerWidget(int markerCell, int size, int count, QWidget *parent);

    int getSizeIndex() const { return sizeIndex; }
    int getCountIndex() const { return countIndex; }

signals:
    void markerValueChanged(int value);
    void markerSizeChanged(int value);
    void markerNumChanged(int value);

protected:
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;
    void chooseCell(int cell) override;
    // With neither hover nor default the keys start from the last marker cell.
    int noneReference() const override { return 59; }
    void beginPaint(QPainter &painter) override;

private:
    QString markerLabel;
    QString sizeLabel;
    QString numLabel;
    QString barText;
    int sizeIndex;
    int countIndex;
    MenuValueList sizes;
    MenuValueList counts;
};

class PlotVarMarkerWidgetAction : public QWidgetAction
{
    Q_OBJECT
public:
    PlotVarMarkerWidgetAction(int markerCell, int size, int count, QObject *parent);

    void setMarkerValue(int value) { marker = value; }
    void setSizeValue(int value) { size = value; }
    void setNumValue(int value) { count = value; }

signals:
    void markerValueChanged(int value);
    void markerSizeChanged(int value);
    void markerNumChanged(int value);

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    int marker;
    int size;
    int count;
};
