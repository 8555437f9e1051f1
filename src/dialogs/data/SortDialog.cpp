/*
 * Edits a column selection and up to three sort keys on copies, and hands them back to the
 * caller's lists on OK. The constructor pads the key copy to one entry per tool box page, then
 * initSortDialog() fills the list and connects the slots. After a key is added or deleted, the
 * page states are refreshed first, then the enabling of the pages, and last selectionChanged(),
 * which decides where the next key can be added. Rows of the list and entries of the column vector
 * share one order, and adding a key and accept() both depend on it.
 */
#include "dialogs/data/SortDialog.h"

#include "core/Accessors.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBox>
#include <QVBoxLayout>

// Shared by all instances: the geometry at the last OK. It is empty until then, and the
// constructor restores it only if it is not.
QByteArray SortDialog::m_geometry;

SortDialog::SortDialog(QVector<ColumnSelectionInfo> &columnList, QVector<SortKey> &keyList, QWidget *parent)
    : QDialog(parent), columns(columnList), keys(keyList), working(keyList)
{
    setWindowTitle(tr("Sort"));
    auto *layout = new QVBoxLayout(this);
    auto *mainLabel = new QLabel(tr("Select Column Names For Sorting:"), this);
    mainLabel->setObjectName("MainLabel");
    layout->addWidget(mainLabel);
    sortColumnList = new QListWidget(this);
    sortColumnList->setObjectName("sortColumnList");
    layout->addWidget(sortColumnList);
    toolBox = new QToolBox(this);
    toolBox->setObjectName("toolBox");
    layout->addWidget(toolBox);
    for (int i = 0; i < KeyCount; ++i) {
        KeyPage &p = pages[i];
        const QString prefix = QString("sk%1").arg(i + 1);
        p.page = new QWidget(toolBox);
        p.page->setObjectName(QString("sortKey%1").arg(i + 1));
        auto *row = new QHBoxLayout(p.page);
        p.ascending = new QRadioButton(tr("Ascending"), p.page);
        p.ascending->setObjectName(prefix + "AscendingButton");
        p.descending = new QRadioButton(tr("Descending"), p.page);
        p.descending->setObjectName(prefix + "DescendingButton");
        p.addKey = new QPushButton(tr("Add Key"), p.page);
        p.addKey->setObjectName(prefix + "AddKeyButton");
        p.deleteKey = new QPushButton(tr("Delete Key"), p.page);
        p.deleteKey->setObjectName(prefix + "DeleteKeyButton");
        row->addWidget(p.ascending);
        row->addWidget(p.descending);
        row->addWidget(p.addKey);
        row->addWidget(p.deleteKey);
        toolBox->addItem(p.page, tr("Sort Key %1: ").arg(i + 1));
    }
    selectAll = new QPushButton(tr("All"), this);
    selectAll->setObjectName("SelectAll");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttonBox");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(selectAll);
    bottom->addStretch();
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &SortDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SortDialog::reject);

    // Each page needs a working key, because the page code indexes working[0] to working[2]
    // without looking at the size. accept() drops the empty entries again.
    while (working.size() < KeyCount)
        working.append(SortKey());
    // The bare titles are kept because setKeyGroupState() appends the key's text to them. Starting
    // from the title on show would pile one text on another.
    for (int i = 0; i < KeyCount; ++i)
        pageTitles.append(toolBox->itemText(i));
    initSortDialog();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

// Brings list, selection and pages into their opening state before connecting anything, so that
// the filling does not run the slots on a half-built dialog.
void SortDialog::initSortDialog()
{
    sortColumnList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const ColumnSelectionInfo &info : qAsConst(columns))
        sortColumnList->addItem(info.getName());
    sortColumnList->clearSelection();
    QListWidgetItem *first = nullptr;
    for (int i = 0; i < columns.size(); ++i) {
        if (!columns[i].isSelected())
            continue;
        QListWidgetItem *item = sortColumnList->item(i);
        // Add Key works from the current item, so the first selected column is made current as
        // well. Without a selected column no item is made current here.
        if (!first) {
            first = item;
            sortColumnList->setCurrentItem(item, QItemSelectionModel::Current);
        }
        item->setSelected(true);
    }
    setAllKeyGroupStates();
    enableKeyGroups();
    selectionChanged();
    toolBox->setCurrentIndex(0);

    connect(sortColumnList, &QListWidget::itemSelectionChanged, this, &SortDialog::selectionChanged);
    connect(sortColumnList, &QListWidget::currentItemChanged, this, &SortDialog::currentItemChanged);
    // The buttons emit clicked on a user's click but not on setChecked(), so showing a key on its
    // page does not write its direction back.
    for (KeyPage &p : pages) {
        connect(p.addKey, &QPushButton::clicked, this, &SortDialog::addKeyButton);
        connect(p.deleteKey, &QPushButton::clicked, this, &SortDialog::deleteKeyButton);
        connect(p.ascending, &QRadioButton::clicked, this, &SortDialog::ascendingKeyButton);
        connect(p.descending, &QRadioButton::clicked, this, &SortDialog::descendingKeyButton);
    }
    connect(selectAll, &QPushButton::clicked, this, &SortDialog::selectAllButton);
}

// Shows working[i] on its page. Add Key is left disabled here, so selectionChanged() has to run
// afterwards to enable the one that applies.
void SortDialog::setKeyGroupState(int i)
{
    updating = true;
    const SortKey &key = working[i];
    QString title = pageTitles.value(i);
    if (!key.isEmpty())
        title += GetMiscString(MiscStrings::Misc35) + key.getText();
    toolBox->setItemText(i, title);
    pages[i].ascending->setChecked(key.isAscending());
    pages[i].descending->setChecked(!key.isAscending());
    pages[i].addKey->setEnabled(false);
    pages[i].deleteKey->setEnabled(!key.isEmpty());
    updating = false;
}

void SortDialog::setAllKeyGroupStates()
{
    for (int i = 0; i < KeyCount; ++i)
        setKeyGroupState(i);
}

// A page can be opened once all keys before it are filled: with one key set, pages 0 and 1 are
// enabled and page 2 is not.
void SortDialog::enableKeyGroups()
{
    toolBox->setItemEnabled(0, true);
    toolBox->setItemEnabled(1, !working[0].isEmpty());
    toolBox->setItemEnabled(2, !working[0].isEmpty() && !working[1].isEmpty());
}

void SortDialog::setAddButtonState(int i, bool enabled)
{
    if (i >= 0 && i < KeyCount)
        pages[i].addKey->setEnabled(enabled);
}

// Enables at most one Add Key, that of the first empty page, and only while the current column is
// also selected. With one key set this is page 1; with three set there is none.
void SortDialog::selectionChanged()
{
    for (int i = 0; i < KeyCount; ++i)
        setAddButtonState(i, false);
    int firstEmpty = 0;
    while (firstEmpty < KeyCount && !working[firstEmpty].isEmpty())
        ++firstEmpty;
    if (firstEmpty == KeyCount)
        return;
    QListWidgetItem *current = sortColumnList->currentItem();
    setAddButtonState(firstEmpty, current && current->isSelected());
}

void SortDialog::currentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    selectionChanged();
}

void SortDialog::addKeyButton(bool)
{
    QListWidgetItem *current = sortColumnList->currentItem();
    const int row = sortColumnList->currentRow();
    const int i = toolBox->currentIndex();
    if (!current || !current->isSelected() || row < 0 || row >= columns.size() || i < 0 || i >= KeyCount)
        return;
    // The key takes the column's own index, not the list row. Its direction is left alone, so a
    // direction chosen on the page while it was still empty is kept.
    SortKey &key = working[i];
    key.setEmpty(false);
    key.setIndex(columns[row].getIndex());
    key.setText(columns[row].getName());
    setKeyGroupState(i);
    enableKeyGroups();
    selectionChanged();
}

void SortDialog::clearKey(SortKey &key)
{
    key.setEmpty(true);
    key.setIndex(0);
    key.setText(QString());
}

// Keys stay contiguous: the later ones move up into the gap.
void SortDialog::deleteKey(int i)
{
    if (i < 0 || i >= KeyCount)
        return;
    // With keys A, B, C and i = 0 this leaves B, C, C: the old last key is now there twice.
    for (int k = i; k + 1 < KeyCount && !working[k + 1].isEmpty(); ++k)
        working[k] = working[k + 1];
    // The search ends at the last filled entry, 2 in that example, and clearing it gives B, C,
    // empty. If no filled key follows i, i itself is cleared.
    int last = i;
    while (last + 1 < KeyCount && !working[last + 1].isEmpty())
        ++last;
    clearKey(working[last]);
    setAllKeyGroupStates();
    enableKeyGroups();
    selectionChanged();
}

void SortDialog::deleteKeyButton(bool)
{
    deleteKey(toolBox->currentIndex());
}

void SortDialog::changeSortDirection(bool ascending)
{
    const int i = toolBox->currentIndex();
    if (!updating && i >= 0 && i < KeyCount)
        working[i].setDirection(ascending);
}

void SortDialog::ascendingKeyButton(bool checked)
{
    changeSortDirection(checked);
}

void SortDialog::descendingKeyButton(bool checked)
{
    // A click leaves the radio button checked, so Descending passes false for ascending.
    changeSortDirection(!checked);
}

void SortDialog::selectAllButton(bool)
{
    sortColumnList->selectAll();
    sortColumnList->setFocus();
    // If every row was selected already, the list reports no change; the direct call updates Add
    // Key all the same.
    selectionChanged();
}

void SortDialog::accept()
{
    for (int i = 0; i < columns.size(); ++i) {
        const QListWidgetItem *item = sortColumnList->item(i);
        columns[i].setSelected(item && item->isSelected());
    }
    // Runs backwards so that a removal does not shift entries still to be visited: A, empty, empty
    // loses entry 2, then entry 1, and A remains.
    for (int i = working.size() - 1; i >= 0; --i) {
        if (working[i].isEmpty())
            working.remove(i);
    }
    keys = working;
    m_geometry = saveGeometry();
    QDialog::accept();
}
