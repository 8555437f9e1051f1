#pragma once

#include "core/SortKeys.h"
#include "data/columns/ColumnSelectionInfo.h"

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <QVector>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolBox;

// "Sort": the columns whose cells are reordered and up to three sort keys,
// each a column with its own direction. It edits its caller's two lists on
// OK only: the selected flags of the columns, and the keys without the empty
// ones, in their order.
class SortDialog : public QDialog
{
    Q_OBJECT
public:
    enum { KeyCount = 3 };
    SortDialog(QVector<ColumnSelectionInfo> &columns, QVector<SortKey> &keys, QWidget *parent);

    // The working keys, always three while the dialog is open.
    const QVector<SortKey> &workingKeys() const { return working; }

public slots:
    void selectionChanged();
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void addKeyButton(bool checked);
    void deleteKeyButton(bool checked);
    void ascendingKeyButton(bool checked);
    void descendingKeyButton(bool checked);
    void selectAllButton(bool checked);
    void accept() override;

private:
    struct KeyPage {
        QWidget *page = nullptr;
        QRadioButton *ascending = nullptr;
        QRadioButton *descending = nullptr;
        QPushButton *addKey = nullptr;
        QPushButton *deleteKey = nullptr;
    };

    void initSortDialog();
    void setKeyGroupState(int key);
    void setAllKeyGroupStates();
    void enableKeyGroups();
    void deleteKey(int key);
    void changeSortDirection(bool ascending);
    void setAddButtonState(int key, bool enabled);
    static void clearKey(SortKey &key);

    QVector<ColumnSelectionInfo> &columns;
    QVector<SortKey> &keys;
    QVector<SortKey> working;
    QListWidget *sortColumnList;
    QToolBox *toolBox;
    KeyPage pages[KeyCount];
    QPushButton *selectAll;
    QStringList pageTitles;
    bool updating = false;
    static QByteArray m_geometry;
};
