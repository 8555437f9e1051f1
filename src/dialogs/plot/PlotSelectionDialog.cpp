/*
 * Lets the user tick data columns into groups and turns the list of groups into the caller's plot
 * selection. Ticks go to m_rules, which decides what they mean, and syncChecks() makes the table
 * mirror it. Finished groups live in the group list itself: makeGroupItem() writes them into item
 * data and getGroupDataFromItem() reads them back. A group in edit mode is replaced by the next
 * Add, not joined by another. Table and window list changes made by the code run under m_busy, so
 * that the slots ignore them. Only Plot and Replot write the selection.
 */
#include "dialogs/plot/PlotSelectionDialog.h"

#include "shell/HelpTopics.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/ValueLists.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/PlotSettings.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Static, so the window position and both splitter layouts carry over from one dialog to the next.
// accept() updates them; a Cancel does not.
QByteArray PlotSelectionDialog::m_geometry;
QVector<int> PlotSelectionDialog::m_leftRightSizes{120, 380};
QVector<int> PlotSelectionDialog::m_upperLowerSizes{300, 100};

void NoFocusCheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // The option arrives const, so the focus flag is cleared on a copy. The cell is then drawn
    // without a focus frame, while the real focus stays where it is.
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
}

// The selection and the result code are kept as pointers to the caller's variables, which must
// outlive the dialog. Of the settings only polarThetaR is used.
PlotSelectionDialog::PlotSelectionDialog(int plotType, const QVector<int> &windowIds, PlotSelection &selection,
                                         const PlotSettings &settings, int &resultCode, bool plotAllowed,
                                         bool replotAllowed, bool templateInUse, bool scriptMode, QWidget *parent)
    : QDialog(parent), m_plotType(plotType), m_resultCode(&resultCode), m_plotAllowed(plotAllowed),
      m_replotAllowed(replotAllowed), m_templateInUse(templateInUse), m_scriptMode(scriptMode),
      m_selection(&selection), m_rules(plotType, settings.generalOptions.polarThetaR)
{
    // Made before init(), which fills the table and assigns this delegate to the check box
    // columns.
    m_checkBoxDelegate = new NoFocusCheckBoxDelegate(this);
    buildForm();
    installEventFilter(this);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    // Only ids whose window exists get a list entry, and list entry and id
    // keep the same index.
    for (int id : windowIds) {
        // With ids 4, 9 and 12 and no window for 9, the four lists hold two entries each and index
        // 1 means id 12. Groups refer to their window by this index, so the lists must always grow
        // together.
        if (DataWindow *window = GetDataWindowFromId(id)) {
            m_windowIds.append(id);
            m_dataWindows.append(window);
            m_windowNames.append(window->getWindowName());
            m_windowHasSelection.append(window->hasSelection());
        }
    }
    init();
}

PlotSelectionDialog::~PlotSelectionDialog() = default;

void PlotSelectionDialog::buildForm()
{
    setObjectName(QStringLiteral("PlotSelectionDialog"));
    // Only a starting size; the constructor restores a stored geometry over it.
    resize(500, 450);
    setWindowTitle(QString());
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    upperLowerSplitter = new QSplitter(Qt::Vertical, this);
    upperLowerSplitter->setObjectName(QStringLiteral("upperLowerSplitter"));
    // Keeps a pane from being dragged down to nothing; the inner splitter is set the same way.
    upperLowerSplitter->setChildrenCollapsible(false);
    auto *upper = new QWidget(upperLowerSplitter);
    upper->setObjectName(QStringLiteral("layoutWidget"));
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setObjectName(QStringLiteral("verticalLayout"));
    upperLayout->setContentsMargins(0, 0, 0, 0);
    auto *typeRow = new QHBoxLayout;
    typeRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    plotIconLabel = new QLabel(upper);
    plotIconLabel->setObjectName(QStringLiteral("plotIconLabel"));
    plotIconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    plotIconLabel->setPixmap(QPixmap(QStringLiteral(":/menu_icons/resources/gallery_menu/Linear_Group.png")));
    plotTypeLabel = new QLabel(tr("Plot Type"), upper);
    plotTypeLabel->setObjectName(QStringLiteral("plotTypeLabel"));
    typeRow->addWidget(plotIconLabel);
    typeRow->addWidget(plotTypeLabel);
    upperLayout->addLayout(typeRow);
    leftRightSplitter = new QSplitter(Qt::Horizontal, upper);
    leftRightSplitter->setObjectName(QStringLiteral("leftRightSplitter"));
    leftRightSplitter->setChildrenCollapsible(false);
    windowList = new QListWidget(leftRightSplitter);
    windowList->setObjectName(QStringLiteral("windowList"));
    windowList->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    windowList->setMinimumWidth(60);
    columnList = new QTableWidget(leftRightSplitter);
    columnList->setObjectName(QStringLiteral("columnList"));
    columnList->horizontalHeader()->setMinimumSectionSize(30);
    columnList->horizontalHeader()->setDefaultSectionSize(100);
    columnList->verticalHeader()->setVisible(false);
    upperLayout->addWidget(leftRightSplitter, 1);
    auto *tableButtons = new QHBoxLayout;
    tableButtons->setObjectName(QStringLiteral("horizontalLayout_3"));
    deleteButton = new QPushButton(tr("Delete"), upper);
    deleteButton->setObjectName(QStringLiteral("deleteButton"));
    editButton = new QPushButton(tr("Edit"), upper);
    editButton->setObjectName(QStringLiteral("editButton"));
    newButton = new QPushButton(tr("New"), upper);
    newButton->setObjectName(QStringLiteral("newButton"));
    addButton = new QPushButton(tr("Add"), upper);
    addButton->setObjectName(QStringLiteral("addButton"));
    tableButtons->addWidget(deleteButton);
    tableButtons->addWidget(editButton);
    tableButtons->addStretch();
    tableButtons->addWidget(newButton);
    tableButtons->addWidget(addButton);
    upperLayout->addLayout(tableButtons);
    groupList = new QTreeWidget(upperLowerSplitter);
    groupList->setObjectName(QStringLiteral("groupList"));
    // A double click starts editing the group, so it must not fold or unfold the item as well.
    groupList->setExpandsOnDoubleClick(false);
    groupList->setHeaderHidden(true);
    outer->addWidget(upperLowerSplitter);
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("horizontalLayout"));
    helpButton = new QPushButton(tr("Help"), this);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    upButton = new QToolButton(this);
    upButton->setObjectName(QStringLiteral("upButton"));
    upButton->setArrowType(Qt::UpArrow);
    upButton->setText(QStringLiteral("..."));
    downButton = new QToolButton(this);
    downButton->setObjectName(QStringLiteral("downButton"));
    downButton->setArrowType(Qt::DownArrow);
    downButton->setText(QStringLiteral("..."));
    // The box holds just Cancel. Plot and Replot stand outside it with slots of their own, because
    // each closes the dialog with a different result code.
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &PlotSelectionDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    replotButton = new QPushButton(tr("Replot"), this);
    replotButton->setObjectName(QStringLiteral("replotButton"));
    plotButton = new QPushButton(tr("Plot"), this);
    plotButton->setObjectName(QStringLiteral("plotButton"));
    bottom->addWidget(helpButton);
    bottom->addStretch();
    bottom->addWidget(upButton);
    bottom->addWidget(downButton);
    bottom->addWidget(buttonBox);
    bottom->addWidget(replotButton);
    bottom->addWidget(plotButton);
    outer->addLayout(bottom);
    QWidget::setTabOrder(windowList, columnList);
    QWidget::setTabOrder(columnList, deleteButton);
    QWidget::setTabOrder(deleteButton, editButton);
    QWidget::setTabOrder(editButton, newButton);
    QWidget::setTabOrder(newButton, addButton);
    QWidget::setTabOrder(addButton, groupList);
    QWidget::setTabOrder(groupList, upButton);
    QWidget::setTabOrder(upButton, downButton);
    QWidget::setTabOrder(downButton, replotButton);
    QWidget::setTabOrder(replotButton, plotButton);
}

void PlotSelectionDialog::init()
{
    // Replot answers the Enter key when it is allowed, except in script mode, where Plot is the
    // default either way.
    QPushButton *defaultButton = m_replotAllowed && !m_scriptMode ? replotButton : plotButton;
    defaultButton->setDefault(true);
    if (m_scriptMode) {
        plotButton->setText(GetMiscString(MiscStrings::Misc852));
        replotButton->setText(GetMiscString(MiscStrings::Misc853));
    }
    replotButton->setEnabled(m_replotAllowed);
    plotButton->setEnabled(m_plotAllowed);
    m_busy = true;
    for (int i = 0; i < m_windowNames.size(); ++i) {
        auto *item = new QListWidgetItem(m_windowNames.at(i), windowList);
        // An underline marks the windows that reported a selection when the dialog was built.
        if (m_windowHasSelection.at(i)) {
            QFont font = item->font();
            font.setUnderline(true);
            item->setFont(font);
        }
    }
    if (windowList->count() > 0)
        windowList->setCurrentRow(0);
    m_busy = false;
    leftRightSplitter->setSizes(m_leftRightSizes.toList());
    upperLowerSplitter->setSizes(m_upperLowerSizes.toList());
    QString name = getPlotTypeName(m_plotType);
    if (m_templateInUse)
        name += GetMiscString(MiscStrings::Misc649);
    plotTypeLabel->setText(name);
    // A type without an icon keeps the picture set in buildForm().
    const QIcon icon = getPlotTypeIcon(m_plotType);
    if (!icon.isNull())
        plotIconLabel->setPixmap(icon.pixmap(32, 32));
    clearColumnVariableData();
    // Groups already in the selection become list entries. The connections follow further down, so
    // none of this filling reaches a slot.
    setGroupList(groupsFromSelection(*m_selection, m_rules.family(), m_windowIds));
    setVariableColumnListData(0);

    connect(columnList, &QTableWidget::cellChanged, this, &PlotSelectionDialog::doVariableCellChanged);
    connect(windowList, &QListWidget::itemSelectionChanged, this, &PlotSelectionDialog::doWindowListSelectionChanged);
    connect(windowList, &QListWidget::currentRowChanged, this, &PlotSelectionDialog::doWindowListRowChanged);
    connect(groupList, &QTreeWidget::itemDoubleClicked, this, &PlotSelectionDialog::doGroupItemDblClicked);
    connect(groupList, &QTreeWidget::itemCollapsed, this, &PlotSelectionDialog::doGroupItemCollapsed);
    connect(groupList, &QTreeWidget::itemSelectionChanged, this, &PlotSelectionDialog::doGroupSelectionChanged);
    connect(deleteButton, &QPushButton::clicked, this, &PlotSelectionDialog::doDeleteClicked);
    connect(editButton, &QPushButton::clicked, this, &PlotSelectionDialog::doEditClicked);
    connect(newButton, &QPushButton::clicked, this, &PlotSelectionDialog::doNewClicked);
    connect(addButton, &QPushButton::clicked, this, &PlotSelectionDialog::doAddUpdateClicked);
    connect(upButton, &QToolButton::clicked, this, &PlotSelectionDialog::doGroupMoveItemUp);
    connect(downButton, &QToolButton::clicked, this, &PlotSelectionDialog::doGroupMoveItemDown);
    connect(plotButton, &QPushButton::clicked, this, &PlotSelectionDialog::doPlotClicked);
    connect(replotButton, &QPushButton::clicked, this, &PlotSelectionDialog::doReplotClicked);
    connect(helpButton, &QPushButton::clicked, this, &PlotSelectionDialog::doHelpClicked);

    // With groups present, the first one opens in edit mode straight away. Its columns are ticked,
    // and a change followed by Update or Plot alters that group and does not add another.
    if (groupList->topLevelItemCount() == 0) {
        checkAddUpdateButtonStatus();
        checkAddUpdateButtonText();
    } else {
        clearEditMode();
        QTreeWidgetItem *first = groupList->topLevelItem(0);
        groupList->setCurrentItem(first);
        groupItemSetEditMode(first, true);
        loadGroupIntoVariableColumnList(first);
    }
}

bool PlotSelectionDialog::oneGroupFamily() const
{
    // For such a family the next Add replaces the existing group whether or not it is marked as
    // being edited.
    return m_rules.family().flags & PlotFamily::OneGroup;
}

// ---- The column table

void PlotSelectionDialog::setVariableColumnListData(int index)
{
    // Rebuilds the table for one window. Each table row stands for one column of the data window,
    // with the check boxes first, then the name and its position. A bad index leaves the table and
    // m_currentWindowIndex as they were.
    if (index < 0 || index >= m_dataWindows.size() || !m_dataWindows.at(index))
        return;
    const DataWindow *window = m_dataWindows.at(index);
    const PlotFamily &family = m_rules.family();
    // Filling the cells below emits cellChanged(), which would otherwise be taken for clicks. The
    // flag is simply lowered at the end and not restored, so a caller must not count on holding it
    // across this call.
    m_busy = true;
    m_currentWindowIndex = index;
    columnList->clear();
    // A window with more columns than MaxColumns shows just the first ones, and a family without
    // table columns gets no rows.
    const int rows = family.tableColumns() > 0 ? std::min(window->getColumnCount(), int(PlotSelectionRules::MaxColumns)) : 0;
    columnList->setColumnCount(family.tableColumns());
    columnList->setRowCount(rows);
    // The rules have to agree with the table on the number of rows before syncChecks() asks them
    // about each one.
    m_rules.setRowCount(rows);
    columnList->setHorizontalHeaderLabels(family.headings);
    QHeaderView *header = columnList->horizontalHeader();
    for (int c = 0; c < family.tableColumns(); ++c) {
        const bool name = c == family.nameColumn();
        header->setSectionResizeMode(c, name ? QHeaderView::Interactive : QHeaderView::Fixed);
        if (c < family.roleColumns)
            columnList->setItemDelegateForColumn(c, m_checkBoxDelegate);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < family.roleColumns; ++c) {
            auto *item = new QTableWidgetItem;
            // Check boxes and positions cannot be selected. The table's selection is therefore
            // made of names alone, and those are the rows handed to setCheckBoxControl().
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Unchecked);
            columnList->setItem(r, c, item);
        }
        auto *name = new QTableWidgetItem(window->getColumnName(r));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        columnList->setItem(r, family.nameColumn(), name);
        // Positions count from 0, like the column numbers stored in a group.
        auto *position = new QTableWidgetItem(QString::number(r));
        position->setFlags(Qt::ItemIsEnabled);
        position->setTextAlignment(Qt::AlignCenter);
        columnList->setItem(r, family.nameColumn() + 1, position);
    }
    columnList->resizeColumnsToContents();
    // Comes after the automatic sizing, which would otherwise override the width of the name
    // column.
    if (family.tableColumns() > 0)
        columnList->setColumnWidth(family.nameColumn(), 200);
    syncChecks();
    m_busy = false;
}

// Makes the check boxes show what m_rules holds. One click may change more than the clicked box,
// so the whole table is compared, and only boxes that differ are written.
void PlotSelectionDialog::syncChecks()
{
    // std::exchange() remembers the earlier flag, so a call from inside another busy stretch does
    // not end that one too soon.
    const bool wasBusy = std::exchange(m_busy, true);
    const int roles = m_rules.family().roleColumns;
    for (int r = 0; r < columnList->rowCount(); ++r)
        for (int c = 0; c < roles; ++c)
            if (QTableWidgetItem *item = columnList->item(r, c)) {
                const Qt::CheckState state = m_rules.isTicked(r, c) ? Qt::Checked : Qt::Unchecked;
                if (item->checkState() != state)
                    item->setCheckState(state);
            }
    m_busy = wasBusy;
}

// The rows come in the order in which selectedItems() reports the cells, which need not be from
// top to bottom.
QVector<int> PlotSelectionDialog::selectedNameRows() const
{
    QVector<int> rows;
    const int name = m_rules.family().nameColumn();
    for (const QTableWidgetItem *item : columnList->selectedItems())
        if (item->column() == name)
            rows.append(item->row());
    return rows;
}

// Replaces the whole selection; a row without a name item is skipped.
void PlotSelectionDialog::selectNameRows(const QVector<int> &rows)
{
    const bool wasBusy = std::exchange(m_busy, true);
    const int name = m_rules.family().nameColumn();
    columnList->clearSelection();
    for (int r : rows)
        if (QTableWidgetItem *item = columnList->item(r, name))
            item->setSelected(true);
    m_busy = wasBusy;
}

void PlotSelectionDialog::clearColumnVariableData()
{
    m_rules.clearColumnVariableData();
    syncChecks();
}

void PlotSelectionDialog::doVariableCellChanged(int row, int column)
{
    if (m_busy)
        return;
    const QTableWidgetItem *item = columnList->item(row, column);
    if (!item || column >= m_rules.family().roleColumns)
        return;
    // The box has already changed when the signal arrives, so its new state is what goes to
    // m_rules, along with the selected rows. Afterwards the selection is set from that list and
    // the boxes from the rules, so a tick that the rules do not accept disappears again.
    QVector<int> selected = selectedNameRows();
    m_rules.setCheckBoxControl(row, column, item->checkState() == Qt::Checked, selected);
    selectNameRows(selected);
    syncChecks();
    checkAddUpdateButtonStatus();
}

// ---- The window list

void PlotSelectionDialog::doWindowListSelectionChanged()
{
    if (m_busy)
        return;
    // A Ctrl-click can empty the selection. The window whose columns are on show is then marked
    // again, so that list and table keep agreeing.
    if (windowList->selectedItems().isEmpty() && m_currentWindowIndex >= 0)
        if (QListWidgetItem *item = windowList->item(m_currentWindowIndex))
            item->setSelected(true);
}

void PlotSelectionDialog::doWindowListRowChanged(int row)
{
    if (m_busy)
        return;
    // Without a current row the first window is taken. The guard stops setCurrentRow() from
    // calling back into this slot.
    if (row < 0) {
        row = 0;
        const bool wasBusy = std::exchange(m_busy, true);
        windowList->setCurrentRow(0);
        m_busy = wasBusy;
    }
    // Going to the window already shown keeps the ticks and the edit mode.
    if (row == m_currentWindowIndex)
        return;
    // Ticks belong to the window they were made in. Another window therefore ends the edit mode
    // and drops them before the table is rebuilt.
    clearEditMode();
    // Cleared on the rules alone, because setVariableColumnListData() ends with syncChecks()
    // anyway.
    m_rules.clearColumnVariableData();
    setVariableColumnListData(row);
    checkAddUpdateButtonStatus();
}

// ---- The group list

QTreeWidgetItem *PlotSelectionDialog::makeGroupItem(const PS_GroupData &g, bool editMode) const
{
    // The item is both the display and the record of the group: flags, window and counts go into
    // its own data, the column numbers into its children. It has no parent yet, so the caller owns
    // it until it is placed in the tree.
    auto *item = new QTreeWidgetItem;
    // A window index outside the list gives an empty name and does not fail.
    const QString name = g.windowIndex >= 0 && g.windowIndex < m_windowNames.size() ? m_windowNames.at(g.windowIndex)
                                                                                    : QString();
    QString title = tr("Window Name:") + name;
    if (editMode)
        title += QStringLiteral("  ") + tr("(Edit Mode)");
    item->setText(0, title);
    item->setData(0, FlagsRole, g.flags);
    item->setData(0, WindowIndexRole, g.windowIndex);
    item->setData(0, WindowIdRole, g.windowId);
    item->setData(0, NumYRole, int(g.numY));
    item->setData(0, NumY2Role, int(g.numY2));
    // The edit mark sits in column 1, while the group's own data sits in column 0; code that tests
    // the mark has to read it there.
    item->setData(1, EditModeRole, editMode);
    const DataWindow *window =
        g.windowIndex >= 0 && g.windowIndex < m_dataWindows.size() ? m_dataWindows.at(g.windowIndex) : nullptr;
    const QString space = GetConstNumberSettings().spaceChar.isNull() ? QStringLiteral(" ")
                                                                      : QString(GetConstNumberSettings().spaceChar);
    // Each child carries one role flag, by which getGroupDataFromItem() later tells X, Y and Y2
    // apart. A column beyond the end of the window still gets its child, but with an empty name.
    const auto child = [&](const QString &label, int column, int role) {
        auto *c = new QTreeWidgetItem(item);
        c->setText(0, label + space + QString::number(column));
        QString columnName;
        if (window && column >= 0 && column < window->getColumnCount())
            columnName = window->getColumnName(column);
        c->setText(1, tr("Name =") + space + columnName);
        c->setData(0, role, true);
        c->setData(0, ColumnRole, column);
    };
    // X has to be the first child: moveGroupItem() and the arrow buttons take position 0 for X
    // whenever HasX is set.
    if (g.flags & PS_GroupData::HasX) {
        QString label = tr("X, Position =");
        if (g.flags & PS_GroupData::XIsX1)
            label = tr("X1, Position =");
        else if (g.flags & PS_GroupData::XIsX2)
            label = tr("X2, Position");
        else if (g.flags & PS_GroupData::XIsAngle)
            label = tr("Theta, Position =");
        child(label, g.xColumn, IsXRole);
    }
    const QString yLabel = (g.flags & PS_GroupData::YIsY1)       ? tr("Y1, Position =")
                           : (g.flags & PS_GroupData::YIsRadius) ? tr("R, Position =")
                                                                 : tr("Y, Position =");
    // Limited by the count and by the vector, so a count larger than the list of columns does not
    // read past its end.
    for (int k = 0; k < std::min(int(g.numY), int(g.y.size())); ++k)
        child(yLabel, g.y.at(k), IsYRole);
    const QString y2Label = (g.flags & PS_GroupData::Y2IsMarker) ? tr("Marker, Position =") : tr("Y2, Position =");
    for (int k = 0; k < std::min(int(g.numY2), int(g.y2.size())); ++k)
        child(y2Label, g.y2.at(k), IsY2Role);
    return item;
}

void PlotSelectionDialog::setGroupList(const QVector<PS_GroupData> &groups)
{
    groupList->clear();
    groupList->setColumnCount(2);
    groupList->setHeaderLabels({QString(), QString()});
    for (const PS_GroupData &g : groups)
        addGroupToList(g, -1, false);
    groupList->setColumnWidth(0, 200);
    // Called by hand, because the first filling from init() happens before the selection signal is
    // connected.
    doGroupSelectionChanged();
}

void PlotSelectionDialog::addGroupToList(const PS_GroupData &group, int index, bool replace)
{
    QTreeWidgetItem *item = makeGroupItem(group, false);
    // An index past the end appends, even with replace set.
    if (index == -1 || index >= groupList->topLevelItemCount()) {
        groupList->addTopLevelItem(item);
    } else if (replace) {
        QTreeWidgetItem *old = groupList->topLevelItem(index);
        const bool expanded = old->isExpanded();
        const bool selected = old->isSelected();
        // The new item goes in before the old one, which moves on by one and is deleted there:
        // replacing index 2 inserts at 2 and deletes 3. The expanded and selected states have to
        // be read earlier, since the old item is gone afterwards.
        groupList->insertTopLevelItem(index, item);
        delete groupList->takeTopLevelItem(index + 1);
        item->setExpanded(expanded);
        if (selected) {
            groupList->clearSelection();
            item->setSelected(true);
        }
    } else {
        groupList->insertTopLevelItem(index, item);
    }
    // Expansion and column span belong to the tree, so they can be set only once the item is in
    // it. Spanning lets the title run across both columns.
    item->setFirstColumnSpanned(true);
}

// Rebuilds a group from its item. Y and Y2 columns come in the order of the children, so moving a
// child changes the order in the selection: the children X 0, Y 3 and Y 1 give xColumn 0 and y
// with 3, 1. A null item gives a default group.
PS_GroupData PlotSelectionDialog::getGroupDataFromItem(const QTreeWidgetItem *item) const
{
    PS_GroupData g;
    if (!item)
        return g;
    g.flags = item->data(0, FlagsRole).toInt();
    // Missing data would read as 0, which is the first window, so it is turned into -1.
    g.windowIndex = item->data(0, WindowIndexRole).isValid() ? item->data(0, WindowIndexRole).toInt() : -1;
    g.windowId = item->data(0, WindowIdRole).isValid() ? item->data(0, WindowIdRole).toInt() : -1;
    g.numY = qint16(item->data(0, NumYRole).toInt());
    g.numY2 = qint16(item->data(0, NumY2Role).toInt());
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem *c = item->child(i);
        const qint16 column = qint16(c->data(0, ColumnRole).toInt());
        if (c->data(0, IsXRole).toBool())
            g.xColumn = column;
        else if (c->data(0, IsYRole).toBool())
            g.y.append(column);
        else if (c->data(0, IsY2Role).toBool())
            g.y2.append(column);
    }
    return g;
}

PS_GroupData PlotSelectionDialog::getGroupDataFromItem(int index) const
{
    return getGroupDataFromItem(groupList->topLevelItem(index));
}

// Answers the index of the group that the next Add replaces, or -1 when it is to append.
int PlotSelectionDialog::groupItemEditModeIndex() const
{
    if (oneGroupFamily())
        return groupList->topLevelItemCount() > 0 ? 0 : -1;
    for (int i = 0; i < groupList->topLevelItemCount(); ++i)
        if (groupList->topLevelItem(i)->data(1, EditModeRole).toBool())
            return i;
    return -1;
}

// The title is built afresh from the stored window index, so switching the mode on and off leaves
// no old text behind. The Add button's text follows the mode. A child carries no edit mark and is
// ignored.
void PlotSelectionDialog::groupItemSetEditMode(QTreeWidgetItem *item, bool on)
{
    if (!item || item->parent())
        return;
    const PS_GroupData g = getGroupDataFromItem(item);
    const QString name =
        g.windowIndex >= 0 && g.windowIndex < m_windowNames.size() ? m_windowNames.at(g.windowIndex) : QString();
    item->setText(0, tr("Window Name:") + name + (on ? QStringLiteral("  ") + tr("(Edit Mode)") : QString()));
    item->setData(1, EditModeRole, on);
    if (on)
        addButton->setText(tr("Update"));
    else
        checkAddUpdateButtonText();
}

// The ticks stay as they are; callers clear them afterwards or load another group.
void PlotSelectionDialog::clearEditMode()
{
    for (int i = 0; i < groupList->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = groupList->topLevelItem(i);
        if (item->data(1, EditModeRole).toBool())
            groupItemSetEditMode(item, false);
    }
}

void PlotSelectionDialog::loadGroupIntoVariableColumnList(const PS_GroupData &g)
{
    // A group whose window is not in the list cannot be shown, so table and ticks stay unchanged.
    if (g.windowIndex < 0 || g.windowIndex >= m_windowIds.size())
        return;
    m_rules.clearColumnVariableData();
    // Without the guard, doWindowListRowChanged() would run, and its clearEditMode() would end the
    // edit that is just beginning.
    const bool wasBusy = std::exchange(m_busy, true);
    windowList->setCurrentRow(g.windowIndex);
    m_busy = wasBusy;
    setVariableColumnListData(g.windowIndex);
    // Comes after the table is rebuilt, when m_rules has the row count of the group's window. A
    // second syncChecks() is then needed to show the loaded ticks.
    m_rules.loadGroup(g);
    syncChecks();
    checkAddUpdateButtonStatus();
}

void PlotSelectionDialog::loadGroupIntoVariableColumnList(QTreeWidgetItem *item)
{
    // The edit mark has to be set first, otherwise nothing is loaded.
    if (!item || !item->data(1, EditModeRole).toBool())
        return;
    loadGroupIntoVariableColumnList(getGroupDataFromItem(item));
}

void PlotSelectionDialog::checkAddUpdateButtonStatus()
{
    PS_GroupData g;
    const int id = m_currentWindowIndex >= 0 && m_currentWindowIndex < m_windowIds.size()
                       ? m_windowIds.at(m_currentWindowIndex)
                       : -1;
    // getGroupData() answers 0 when the ticks make up a valid group, hence the negation.
    const bool valid = !m_rules.getGroupData(m_currentWindowIndex, id, g);
    addButton->setEnabled(valid && groupList->topLevelItemCount() < PlotSelectionRules::MaxGroups);
}

void PlotSelectionDialog::checkAddUpdateButtonText()
{
    const int n = groupList->topLevelItemCount();
    const bool update = n >= PlotSelectionRules::MaxGroups || (oneGroupFamily() && n >= 1);
    addButton->setText(update ? tr("Update") : tr("Add"));
}

void PlotSelectionDialog::setMoveButtonsOff()
{
    upButton->setEnabled(false);
    downButton->setEnabled(false);
}

void PlotSelectionDialog::doAddUpdateClicked(bool)
{
    PS_GroupData g;
    // The group is filled in by the condition itself. A nonzero answer means that the ticks make
    // no valid group, and the list is left alone without a message; updatePlotSelection() needs
    // this quiet return when nothing is waiting to be added.
    if (m_currentWindowIndex < 0 || m_currentWindowIndex >= m_windowIds.size() ||
        m_rules.getGroupData(m_currentWindowIndex, m_windowIds.at(m_currentWindowIndex), g))
        return;
    const int editIndex = groupItemEditModeIndex();
    if (editIndex >= 0)
        addGroupToList(g, editIndex, true);
    else if (groupList->topLevelItemCount() < PlotSelectionRules::MaxGroups)
        addGroupToList(g, -1, false);
    clearEditMode();
    // Once stored, the ticks have to go: updatePlotSelection() calls this method again on closing
    // and would otherwise add the same group twice.
    clearColumnVariableData();
    checkAddUpdateButtonStatus();
    checkAddUpdateButtonText();
    // A new or replaced group can change which moves are possible even when the selection stays
    // the same.
    doGroupSelectionChanged();
}

void PlotSelectionDialog::doNewClicked(bool)
{
    clearEditMode();
    clearColumnVariableData();
    checkAddUpdateButtonStatus();
    checkAddUpdateButtonText();
}

void PlotSelectionDialog::doEditClicked(bool)
{
    const QList<QTreeWidgetItem *> selected = groupList->selectedItems();
    // Only whole groups can be edited; a selected column entry is ignored.
    if (selected.isEmpty() || selected.first()->parent())
        return;
    // Other groups leave edit mode first, as groupItemEditModeIndex() stops at the first marked
    // one it finds.
    clearEditMode();
    groupItemSetEditMode(selected.first(), true);
    loadGroupIntoVariableColumnList(selected.first());
}

void PlotSelectionDialog::doGroupItemDblClicked(QTreeWidgetItem *item, int)
{
    if (!item || item->parent())
        return;
    clearEditMode();
    groupItemSetEditMode(item, true);
    loadGroupIntoVariableColumnList(item);
}

void PlotSelectionDialog::doDeleteClicked(bool)
{
    const QList<QTreeWidgetItem *> selected = groupList->selectedItems();
    if (selected.isEmpty() || selected.first()->parent())
        return;
    QTreeWidgetItem *item = selected.first();
    // These ticks belong to the group about to be deleted. Left in place, they would come back as
    // a new group when Plot or Replot stores pending ticks.
    if (item->data(1, EditModeRole).toBool()) {
        groupItemSetEditMode(item, false);
        clearColumnVariableData();
        checkAddUpdateButtonStatus();
    }
    // takeTopLevelItem() hands the item over without deleting it, so the delete is needed.
    delete groupList->takeTopLevelItem(groupList->indexOfTopLevelItem(item));
    checkAddUpdateButtonText();
    doGroupSelectionChanged();
}

// Moves a group among the groups, or a column entry among those of its own group; an entry does
// not change groups.
void PlotSelectionDialog::moveGroupItem(QTreeWidgetItem *item, bool up)
{
    if (!item)
        return;
    QTreeWidgetItem *parent = item->parent();
    const int count = parent ? parent->childCount() : groupList->topLevelItemCount();
    const int position = parent ? parent->indexOfChild(item) : groupList->indexOfTopLevelItem(item);
    // With an X column, child 0 is X and stays there: X itself cannot move, and child 1 cannot go
    // above it.
    if (parent && (getGroupDataFromItem(parent).flags & PS_GroupData::HasX) && (position == 0 || (position == 1 && up)))
        return;
    if ((up && position == 0) || (!up && position >= count - 1))
        return;
    const bool expanded = item->isExpanded();
    // clone() copies the data and the children, so an edit mark moves along. The expanded state is
    // not copied and has to be read from the old item.
    QTreeWidgetItem *copy = item->clone();
    // The target counts after the removal: in a list of three, moving position 1 down takes it out
    // and inserts it at 2, the new end.
    const int target = up ? position - 1 : position + 1;
    if (parent) {
        delete parent->takeChild(position);
        parent->insertChild(target, copy);
    } else {
        delete groupList->takeTopLevelItem(position);
        groupList->insertTopLevelItem(target, copy);
        copy->setFirstColumnSpanned(true);
    }
    copy->setExpanded(expanded);
    // Makes the copy current, so another click on the arrow moves the same entry and the buttons
    // are set for its new place.
    groupList->setCurrentItem(copy);
}

void PlotSelectionDialog::doGroupMoveItemUp()
{
    const QList<QTreeWidgetItem *> selected = groupList->selectedItems();
    if (!selected.isEmpty())
        moveGroupItem(selected.first(), true);
}

void PlotSelectionDialog::doGroupMoveItemDown()
{
    const QList<QTreeWidgetItem *> selected = groupList->selectedItems();
    if (!selected.isEmpty())
        moveGroupItem(selected.first(), false);
}

void PlotSelectionDialog::doGroupSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = groupList->selectedItems();
    if (selected.isEmpty()) {
        setMoveButtonsOff();
        deleteButton->setEnabled(false);
        editButton->setEnabled(false);
        return;
    }
    QTreeWidgetItem *item = selected.first();
    QTreeWidgetItem *parent = item->parent();
    deleteButton->setEnabled(!parent);
    editButton->setEnabled(!parent);
    if (!parent && groupList->topLevelItemCount() == 1) {
        setMoveButtonsOff();
        return;
    }
    // Columns of a group in edit mode cannot be reordered here. Update builds the whole item anew
    // from the ticks, and the new order would be lost.
    if (parent && parent->data(1, EditModeRole).toBool()) {
        setMoveButtonsOff();
        return;
    }
    const int n = parent ? parent->childCount() : groupList->topLevelItemCount();
    const int p = parent ? parent->indexOfChild(item) : groupList->indexOfTopLevelItem(item);
    const bool underX = parent && (getGroupDataFromItem(parent).flags & PS_GroupData::HasX);
    // The limits match those in moveGroupItem() and have to change together with them. With X and
    // two Y columns, X gets no arrow, child 1 only down and child 2 only up; with X and one Y,
    // neither can move.
    if (p == 0) {
        upButton->setEnabled(false);
        downButton->setEnabled(n > 1 && !underX);
    } else if (p == 1 && underX) {
        upButton->setEnabled(false);
        downButton->setEnabled(n > 2);
    } else {
        upButton->setEnabled(true);
        downButton->setEnabled(p != n - 1);
    }
}

// Children of a folded group must not stay selected, or the arrows would act on an entry that is
// out of sight.
void PlotSelectionDialog::unselectGroupChildren(QTreeWidgetItem *item)
{
    if (!item)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        item->child(i)->setSelected(false);
}

void PlotSelectionDialog::doGroupItemCollapsed(QTreeWidgetItem *item)
{
    if (!m_busy)
        unselectGroupChildren(item);
}

// ---- Closing

bool PlotSelectionDialog::updatePlotSelection()
{
    // Ticks not yet added count too. They are stored as if Add had been clicked, so ticking
    // columns and pressing Plot at once is enough.
    doAddUpdateClicked();
    QVector<PS_GroupData> groups;
    for (int i = 0; i < std::min(groupList->topLevelItemCount(), int(PlotSelectionRules::MaxGroups)); ++i)
        groups.append(getGroupDataFromItem(i));
    const int error = selectionFromGroups(m_plotType, m_rules.family(), groups, m_windowIds, *m_selection);
    // True stands for failure: the message has been shown, and the dialog has to stay open.
    if (error != 0) {
        ShowErrorMessage(ErrorStrings::ErrorStringId(error));
        return true;
    }
    return false;
}

bool PlotSelectionDialog::closeWith(int code)
{
    // On an error the result code is not written and the dialog stays open, so the groups can be
    // corrected.
    if (updatePlotSelection())
        return false;
    *m_resultCode = code;
    accept();
    return true;
}

void PlotSelectionDialog::doPlotClicked(bool)
{
    // The result code is 0 for Plot and 1 for Replot.
    closeWith(0);
}

void PlotSelectionDialog::doReplotClicked(bool)
{
    closeWith(1);
}

void PlotSelectionDialog::doHelpClicked(bool)
{
    OpenHelpTopic(HelpTopic::VariableSelection);
}

void PlotSelectionDialog::accept()
{
    // The sizes are read while the splitters are still on screen, before QDialog::accept() hides
    // the window.
    const QList<int> leftRight = leftRightSplitter->sizes();
    const QList<int> upperLower = upperLowerSplitter->sizes();
    if (leftRight.size() >= 2)
        m_leftRightSizes = {leftRight.at(0), leftRight.at(1)};
    if (upperLower.size() >= 2)
        m_upperLowerSizes = {upperLower.at(0), upperLower.at(1)};
    m_geometry = saveGeometry();
    QDialog::accept();
}

bool PlotSelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on the dialog itself, so it sees the wheel events that the child
    // widgets did not use and stops them here. The lists can still scroll, because they handle
    // theirs first.
    if (watched && event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}
