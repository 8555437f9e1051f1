/*
 * Paints column names, with a second line of ids when the headers are expanded, and runs the
 * in-place name editor. One line edit is created on first use and moved from section to section,
 * and editingSection says which name is open, with -1 for none. Finishing goes through two signals
 * this object connects to itself: the first commits the text and clears editingSection, the second
 * reports the end and hides the editor. Clearing before hiding matters, because hiding moves the
 * focus and so re-enters the event filter.
 */
#include "data/grid/DataTableColumnHeader.h"

#include "shell/DataWindowSettings.h"
#include "shell/MenuActionIds.h"
#include "core/Accessors.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"

#include <QKeyEvent>
#include <QPainter>

DataTableColumnHeader::DataTableColumnHeader(DataTableModel *model, QItemSelectionModel *selectionModel,
                                             Qt::Orientation orientation, DataTableView *pane)
    : DataTableHeader(model, selectionModel, orientation, pane, new DTColumnHeaderProxyStyle)
{
    connect(this, &QHeaderView::sectionDoubleClicked, this, &DataTableColumnHeader::showEditor);
    connect(this, &DataTableColumnHeader::commitHeaderData, this, &DataTableColumnHeader::updateHeaderData);
    connect(this, &DataTableColumnHeader::hideHeaderEditor, this, &DataTableColumnHeader::hideEditor);
}

// The heights 46 and 28 match the sizes used by HeaderExpandButton and HomeButton, so all of them
// have to change together.
void DataTableColumnHeader::resizeHeader()
{
    setFixedHeight(tableModel->getHeaderIsExpanded() ? 46 : 28);
    updateGeometries();
}

void DataTableColumnHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!tableModel->getHeaderIsExpanded()) {
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        return;
    }
    // At a height of 46, half is 23: the name gets rows 0 to 22, the ids get 24 to 45, and row 23
    // stays free between them.
    const int half = rect.height() / 2;
    const QRect upper(rect.left(), rect.top(), rect.width(), half);
    const QRect lower(QPoint(rect.left(), rect.top() + half + 1), rect.bottomRight());
    painter->save();
    QHeaderView::paintSection(painter, upper, logicalIndex);
    painter->restore();
    painter->save();
    // The base class asks the model for its text while painting, so the model is switched to ids
    // for this one call. The switch is state in the model, not in this header; left on, later
    // header queries would get ids instead of names.
    tableModel->setColumnIdMode(true);
    const QVariant font = tableModel->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole);
    if (font.isValid())
        painter->setFont(font.value<QFont>());
    QHeaderView::paintSection(painter, lower, logicalIndex);
    tableModel->setColumnIdMode(false);
    painter->restore();
}

// ---------------------------------------------------------------- name editor

void DataTableColumnHeader::placeEditor()
{
    // The viewport position already allows for scrolling: a section starting at 300 in a header
    // scrolled by 120 puts the editor at 180.
    if (editor && editingSection != -1)
        editor->setGeometry(sectionViewportPosition(editingSection), 0, sectionSize(editingSection), height());
}

void DataTableColumnHeader::showEditor(int section)
{
    if (!tableModel->checkColumnIndex(section))
        return;
    // Sent before anything changes here, so a receiver still finds the previous editor state.
    emit aboutToEdit(section);
    editingSection = section;
    if (!editor) {
        editor = new QLineEdit(this);
        editor->installEventFilter(this);
        // textEdited reports typing only, so the setText() below does not count as a change of
        // title.
        connect(editor, &QLineEdit::textEdited, this, &DataTableColumnHeader::columnTitleModified);
    }
    editor->setFont(GetConstDataWindowDefaults().columnTitleFont);
    placeEditor();
    editor->setText(tableModel->headerData(section, Qt::Horizontal, Qt::EditRole).toString());
    editor->selectAll();
    editor->show();
    // The editor must hold the focus, since losing it is what commits the name when the user
    // clicks elsewhere.
    editor->setFocus(Qt::OtherFocusReason);
}

void DataTableColumnHeader::updateHeaderData()
{
    if (editingSection == -1 || !editor)
        return;
    tableModel->setHeaderData(editingSection, Qt::Horizontal, editor->text(), Qt::EditRole);
    editingSection = -1;
}

// Emits editDone after a cancel as well as a commit, so it does not mean that the name changed.
void DataTableColumnHeader::hideEditor(int section)
{
    if (section != -1)
        emit editDone(section);
    if (!editor)
        return;
    // The cells take the keys again once the name is done.
    if (editor->hasFocus())
        pane->setFocus(Qt::OtherFocusReason);
    editor->hide();
}

void DataTableColumnHeader::finishEditInProgress()
{
    if (editingSection == -1)
        return;
    // Copied first because the commit resets editingSection to -1 before the hide signal needs the
    // number. The connections are direct, so both steps are done when this returns.
    const int section = editingSection;
    emit commitHeaderData();
    emit hideHeaderEditor(section);
}

// The slider value is not needed, as placeEditor() reads the section's position afresh.
void DataTableColumnHeader::doSectionSliderChanged(int)
{
    if (editor && editor->isVisible())
        placeEditor();
}

void DataTableColumnHeader::editNextSection(bool forward)
{
    if (editingSection == -1)
        return;
    const int from = editingSection;
    // Commits without the hide signal, so the editor stays open and focused for the next column.
    // The step wraps: with 5 columns, forward from 4 gives 0 and back from 0 gives 4.
    updateHeaderData();
    const int count = tableModel->columnCount();
    int next = forward ? from + 1 : from - 1;
    if (next < 0)
        next = count - 1;
    else if (next >= count)
        next = 0;
    // Opening the editor announces the new section itself.
    showEditor(next);
}

bool DataTableColumnHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != editor)
        return QHeaderView::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        finishEditInProgress();
        // Returning false lets the line edit handle its own loss of focus too.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QHeaderView::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Escape: {
        // Cancelling drops the typed name: the section is forgotten before the
        // editor hides, so the focus change that follows commits nothing.
        const int section = editingSection;
        editingSection = -1;
        emit hideHeaderEditor(section);
        return true;
    }
    // Tab is taken here before Qt can use it to move the focus, which would close the editor.
    case Qt::Key_Tab:
        editNextSection(true);
        return true;
    case Qt::Key_Backtab:
        editNextSection(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishEditInProgress();
        return true;
    // Swallowed, since a line edit passes on keys it does not use and they would reach the header
    // behind it.
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return QHeaderView::eventFilter(watched, event);
    }
}

void DataTableColumnHeader::doContextMenu(QPoint pos)
{
    // The menu opens 10 pixels right of and below the click: (40, 12) in the header becomes (50,
    // 22) before it.
    ExecDataContextMenu(this, mapToGlobal(pos) + QPoint(10, 10),
                        {MenuActionIds::Cut, MenuActionIds::Copy, MenuActionIds::Paste, -1, MenuActionIds::ClearData,
                         -1, MenuActionIds::InsertColumn, MenuActionIds::AppendColumns, MenuActionIds::DeleteColumn,
                         MenuActionIds::AddRows, -1, MenuActionIds::ColumnFormatting, MenuActionIds::AscendingSort,
                         MenuActionIds::DescendingSort, MenuActionIds::PopupSummaryStats, -1,
                         MenuActionIds::ShowDataTools});
}
