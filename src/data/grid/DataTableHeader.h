#pragma once

#include "data/grid/DataTableCell.h"

#include <QHeaderView>
#include <QProxyStyle>
#include <QVector>

class DataTableModel;
class DataTableView;
class QItemSelectionModel;

// True when the position along the header lies within the grip margin of a
// section boundary; orientation 1 horizontal, 2 vertical.
bool IsPositionAtSectionHandle(QHeaderView *header, int orientation, int position);

// Header labels: right edge kept clear of the border; column names are
// shortened in the middle when they do not fit.
class DTHeaderLabelStyle : public QProxyStyle
{
public:
    explicit DTHeaderLabelStyle(bool elide) : elide(elide) {}
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;

private:
    bool elide;
};

class DTRowHeaderProxyStyle : public DTHeaderLabelStyle
{
public:
    DTRowHeaderProxyStyle() : DTHeaderLabelStyle(false) {}
};

class DTColumnHeaderProxyStyle : public DTHeaderLabelStyle
{
public:
    DTColumnHeaderProxyStyle() : DTHeaderLabelStyle(true) {}
};

// What the row and column headers of a pane share: Shift-click selection that
// keeps the current cell, the boundary-press report that ends a resize drag,
// Control-click for the Macros menu and the data context menu.
class DataTableHeader : public QHeaderView
{
    Q_OBJECT
public:
    DataTableHeader(DataTableModel *model, QItemSelectionModel *selectionModel, Qt::Orientation orientation,
                    DataTableView *pane, QProxyStyle *labelStyle);
    ~DataTableHeader() override;

signals:
    void changeCurrentIndex(int row, int column, bool clearSelection, bool scrollToVisible);
    void clickInSectionHandleFinished();
    void adjustMenus();
    void doCntrlClick(QPoint position);

public slots:
    void mousePressInHeader(int section);
    virtual void doContextMenu(QPoint pos) = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    int positionAlong(const QPoint &p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }

    DataTableView *pane;
    DataTableModel *tableModel;
    QItemSelectionModel *tableSelectionModel;
    bool pressRecorded = false;
    DataTableCell pressCell;
    bool handlePressed = false;
    bool selectionModeChanged = false;
    int savedSelectionMode;
    QProxyStyle *style;
};

// The row numbers at the left of a pane.
class DataTableRowHeader : public DataTableHeader
{
    Q_OBJECT
public:
    DataTableRowHeader(DataTableModel *model, QItemSelectionModel *selectionModel, Qt::Orientation orientation,
                       DataTableView *pane);

public slots:
    void doContextMenu(QPoint pos) override;
};
