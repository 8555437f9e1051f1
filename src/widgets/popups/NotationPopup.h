#pragma once

#include "widgets/controls/GridPopup.h"

#include <QVector>

// The rows of a notation combo drawn as rich-text labels, sized from the
// widest and tallest text. The texts are the caller's and must outlive the popup.
class NotationWidget : public GridPopupWidget
{
    Q_OBJECT
public:
    NotationWidget(const QVector<QString> &texts, int defaultRow, QWidget *parent);

    int rowWidth() const { return gridLayout().cellWidth; }
    int rowHeight() const { return gridLayout().cellHeight; }
    // The labels' font: the title font at 12 points.
    static QFont labelFont();

protected:
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;

private:
    const QVector<QString> &texts;
    QFont font;
    QVector<QColor> colors;
};

class NotationWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    NotationWidgetAction(const QVector<QString> &texts, int defaultRow, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;

private:
    // The notation popup has no title.
    using GridPopupAction::setTitle;

    const QVector<QString> &texts;
};
