#pragma once

#include "data/grid/DataTableButtons.h"
#include "resources/MPIcons.h"

#include <QHash>
#include <QScrollArea>
#include <QToolButton>
#include <QWidget>

class DataWindow;
class QHBoxLayout;

// The three images of a data tool: normal, disabled and pressed.
struct DTIcons {
    MPIcons::IconId normal;
    MPIcons::IconId disabled;
    MPIcons::IconId pressed;
};

// One small image button of the data tool strip.
class DataTool : public IconOnlyButton
{
    Q_OBJECT
public:
    DataTool(const DTIcons &icons, QWidget *parent);
    ~DataTool() override;

    const DTIcons &getIcons() const { return icons; }
    void setIcons(const DTIcons &newIcons) { icons = newIcons; }
    // New images, shown at once.
    void changeIcons(const DTIcons &newIcons);
    // The pressed image when pressed, else the disabled or the normal one.
    void setToolIcon(bool pressed);
    // The icon id now shown.
    MPIcons::IconId shownIcon() const { return shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setToolPressed();
    void setToolReleased();

private:
    DTIcons icons;
    MPIcons::IconId shown;
};

// The strip of data tools above a data window's grid.
class DataToolWidget : public QWidget
{
    Q_OBJECT
public:
    enum DTWidgetIds {
        PostedNoteTool = 0,
        PlotUpdateTool = 2,
        InspectorTool = 3,
        InsertColumnTool = 4,
        AppendColumnsTool = 5,
        InsertRowTool = 6,
        AppendRowsTool = 7,
        MaskTool = 8,
        UnmaskTool = 9,
        InvertMaskTool = 10,
        AscendingSortTool = 11,
        DescendingSortTool = 12,
        SummaryStatsTool = 13,
        ToolIdCount = 14
    };

    // Placed in area before its tools are made, so that they are made in
    // their window and not moved into it afterwards.
    DataToolWidget(DataWindow *window, QScrollArea *area);
    ~DataToolWidget() override;

    DataTool *getTool(DTWidgetIds id) const { return tools.value(id, nullptr); }
    void setToolEnableState(DTWidgetIds id, bool enabled);
    bool isToolEnabled(DTWidgetIds id) const;
    // The note button shows whether the window's note has text.
    void EditTextModified(bool hasText);

public slots:
    void doEditText();
    void doPlotUpdate();
    void doInspector();
    void doInsertColumn();
    void doAppendColumns();
    void doInsertRow();
    void doAppendRows();
    void doMask();
    void doUnMask();
    void doInvertMask();
    void doAscendingSort();
    void doDescendingSort();
    void doSummaryStats();

private:
    void addTool(DTWidgetIds id, const DTIcons &icons, int tooltip, void (DataToolWidget::*slot)());

    DataWindow *window;
    QHash<DTWidgetIds, DataTool *> tools;
    QHBoxLayout *toolLayout;
};

// The scroll area of the strip, so that a narrow window can scroll its tools.
class DataToolScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit DataToolScrollArea(QWidget *parent);
    ~DataToolScrollArea() override;

    QSize minimumSizeHint() const override;
    // The context menu, filled but not shown; the caller owns it.
    QMenu *buildContextMenu() const;

public slots:
    void doContextMenu(const QPoint &point);
    void hScrollRangeChanged(int min, int max);

private:
    // -1 not known yet, 1 the horizontal bar has a range, 0 it has not.
    int hasScrollRange = -1;
};
