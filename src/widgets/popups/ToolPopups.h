#pragma once

#include "widgets/controls/GridPopup.h"

#include <QIcon>
#include <QVector>

class ArrowHead;

// Popups of the tool panel without keys: six alignments, six object shapes,
// and the arrow heads on sample lines.

// Alignment and object-shape icons; the highlight marks default and hover.
class IconGridWidget : public GridPopupWidget
{
    Q_OBJECT
protected:
    IconGridWidget(const Layout &layout, const QVector<int> &iconIds, int defaultValue, const QString &title,
                   QWidget *parent);
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;

private:
    QVector<QIcon> icons;
};

class AlignWidget : public IconGridWidget
{
    Q_OBJECT
public:
    AlignWidget(int defaultValue, const QString &title, QWidget *parent);
};

class ObjectWidget : public IconGridWidget
{
    Q_OBJECT
public:
    ObjectWidget(int defaultValue, const QString &title, QWidget *parent);
};

// The heads are the caller's list, which must outlive the popup.
class ArrowWidget : public GridPopupWidget
{
    Q_OBJECT
public:
    ArrowWidget(const QVector<ArrowHead> &heads, int defaultValue, bool reverseRow, const QString &title,
                QWidget *parent);

protected:
    void paintCell(QPainter &painter, int cell, const QRectF &drawn) override;
    void beginPaint(QPainter &painter) override;

private:
    const QVector<ArrowHead> &heads;
    QString reverseText;
};

class AlignWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    AlignWidgetAction(int defaultValue, const QString &title, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;
};

class ObjectWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    ObjectWidgetAction(int defaultValue, const QString &title, QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;
};

class ArrowWidgetAction : public GridPopupAction
{
    Q_OBJECT
public:
    ArrowWidgetAction(const QVector<ArrowHead> &heads, int defaultValue, bool reverseRow, const QString &title,
                      QObject *parent);

protected:
    GridPopupWidget *makeWidget(QWidget *parent) override;

private:
    const QVector<ArrowHead> &heads;
    bool reverseRow;
};
