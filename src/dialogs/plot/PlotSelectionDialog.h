/*
 * Couples three views: a window list, a table of that window's columns and a tree of finished
 * groups. Groups travel both ways as PS_GroupData: they are added to the tree from the table's
 * ticks, and loaded back into the table for editing. The tree items carry their state in custom
 * item roles, so a group can be read back from its item alone. The outcome leaves through the
 * selection and result code that the caller passes in.
 */
#pragma once

#include "dialogs/plot/PlotSelectionRules.h"

#include <QByteArray>
#include <QDialog>
#include <QStyledItemDelegate>
#include <QVector>

class DataWindow;
class PlotSelection;
class PlotSettings;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// Paints check boxes without the focus frame.
class NoFocusCheckBoxDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The option arrives const, so a change to its state flags has to be made on a local copy
    // before drawing.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// Chooses the data windows and columns of a plot of one type: role ticks in
// the column table collect into groups, which Plot or Replot writes into the
// caller's selection. Cancel leaves it untouched.
class PlotSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    enum GroupRoles {
        // Counting runs on from FlagsRole, which puts ColumnRole at Qt::UserRole + 9, directly
        // below the fixed EditModeRole at + 10. A role inserted anywhere before EditModeRole would
        // therefore share its value with another one, and the two would overwrite each other on an
        // item. New roles belong after EditModeRole.
        FlagsRole = Qt::UserRole + 1, WindowIndexRole, WindowIdRole, NumYRole, NumY2Role, IsXRole, IsYRole,
        IsY2Role, ColumnRole, EditModeRole = Qt::UserRole + 10
    };

    // The class has pointer members for both selection and resultCode, so the caller's objects
    // must outlive the dialog.
    PlotSelectionDialog(int plotType, const QVector<int> &windowIds, PlotSelection &selection,
                        const PlotSettings &settings, int &resultCode, bool plotAllowed, bool replotAllowed,
                        bool templateInUse, bool scriptMode, QWidget *parent = nullptr);
    ~PlotSelectionDialog() override;

    // True when the groups are refused, after the message.
    bool updatePlotSelection();

    QListWidget *windowList = nullptr;
    QTableWidget *columnList = nullptr;
    QTreeWidget *groupList = nullptr;
    QPushButton *deleteButton = nullptr, *editButton = nullptr, *newButton = nullptr, *addButton = nullptr;
    QPushButton *helpButton = nullptr, *replotButton = nullptr, *plotButton = nullptr;
    QToolButton *upButton = nullptr, *downButton = nullptr;
    QSplitter *upperLowerSplitter = nullptr, *leftRightSplitter = nullptr;
    QLabel *plotTypeLabel = nullptr, *plotIconLabel = nullptr;
    // The reference points into the dialog itself and must not be kept after the dialog is
    // destroyed.
    const PlotSelectionRules &rules() const { return m_rules; }

    // The group at a top-level index as the dialog reads it.
    PS_GroupData getGroupDataFromItem(int index) const;
    PS_GroupData getGroupDataFromItem(const QTreeWidgetItem *item) const;
    int groupItemEditModeIndex() const;

    // Kept for the next dialog until the program quits.
    static QByteArray m_geometry;
    static QVector<int> m_leftRightSizes;
    static QVector<int> m_upperLowerSizes;

public slots:
    // The base accept is a virtual slot, so a default button or a connection to accept() arrives
    // here too.
    void accept() override;
    // The defaulted argument lets the slot match clicked(bool) and still be called directly
    // without one.
    void doPlotClicked(bool = false);
    void doReplotClicked(bool = false);
    void doHelpClicked(bool = false);
    void doDeleteClicked(bool = false);
    void doEditClicked(bool = false);
    void doNewClicked(bool = false);
    void doAddUpdateClicked(bool = false);
    // QTableWidget emits cellChanged for changes made by code as well as by the user, so filling
    // or correcting cells can re-enter a connected slot.
    void doVariableCellChanged(int row, int column);
    void doWindowListRowChanged(int row);
    void doWindowListSelectionChanged();
    void doGroupSelectionChanged();
    // Expanding a group needs no work, unlike collapsing it.
    void doGroupItemExpanded(QTreeWidgetItem *) {}
    void doGroupItemCollapsed(QTreeWidgetItem *item);
    void doGroupItemDblClicked(QTreeWidgetItem *item, int);
    void doGroupMoveItemUp();
    void doGroupMoveItemDown();

protected:
    // Sees events only of objects on which the dialog was installed as a filter; returning true
    // keeps the event from its target.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void init();
    void setVariableColumnListData(int index);
    void syncChecks();
    QVector<int> selectedNameRows() const;
    void selectNameRows(const QVector<int> &rows);
    void clearColumnVariableData();
    void setGroupList(const QVector<PS_GroupData> &groups);
    QTreeWidgetItem *makeGroupItem(const PS_GroupData &group, bool editMode) const;
    void addGroupToList(const PS_GroupData &group, int index, bool replace);
    void loadGroupIntoVariableColumnList(const PS_GroupData &group);
    void loadGroupIntoVariableColumnList(QTreeWidgetItem *item);
    void groupItemSetEditMode(QTreeWidgetItem *item, bool on);
    void clearEditMode();
    void checkAddUpdateButtonStatus();
    void checkAddUpdateButtonText();
    void setMoveButtonsOff();
    void moveGroupItem(QTreeWidgetItem *item, bool up);
    void unselectGroupChildren(QTreeWidgetItem *item);
    bool closeWith(int code);
    bool oneGroupFamily() const;

    int m_plotType;
    int *m_resultCode;
    bool m_plotAllowed, m_replotAllowed, m_templateInUse, m_scriptMode;
    PlotSelection *m_selection;
    QVector<int> m_windowIds;
    QVector<DataWindow *> m_dataWindows;
    QVector<QString> m_windowNames;
    QVector<bool> m_windowHasSelection;
    // Starts at -1 because 0 is already a valid index.
    int m_currentWindowIndex = -1;
    PlotSelectionRules m_rules;
    NoFocusCheckBoxDelegate *m_checkBoxDelegate = nullptr;
    bool m_busy = false;
};
