#pragma once

#include <QPainter>
#include <QPaintEvent>
#include <QWidget>

// The square between a pane's two scroll bars, painted like the cells' ground.
class DataTableCorner : public QWidget
{
    Q_OBJECT
public:
    explicit DataTableCorner(QWidget *parent = nullptr) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize minimumSizeHint() const override { return QSize(5, 5); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().brush(QPalette::Base));
    }
};
