/*
 * Draws the labels of a pane's headers and turns mouse presses on them into a cursor position, a
 * report that a boundary press has ended, or a menu. A press leaves its result in flags and
 * pressCell, partly through mousePressInHeader, which QHeaderView's own press handling triggers.
 * The release lets QHeaderView finish first, then uses up the flags and emits the signals. A
 * Control press sets no flag and only emits doCntrlClick.
 */
#include "data/grid/DataTableHeader.h"

#include "shell/MenuActionIds.h"
#include "core/Accessors.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/grid/MacroPopup.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

bool IsPositionAtSectionHandle(QHeaderView *header, int orientation, int position)
{
    if (!header)
        return false;
    // The lookup gives a visual index, while the position and size calls below take a logical one;
    // the two differ once sections have been moved.
    const int visual = header->visualIndexAt(position);
    if (visual == -1)
        return false;
    const int section = header->logicalIndex(visual);
    const int start = header->sectionViewportPosition(section);
    const int size = header->sectionSize(section);
    const int grip = header->style() ? header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header) : 1;
    // With a section starting at 100, a size of 80 and a grip of 4, positions below 104 or above
    // 176 count as the boundary.
    bool atLeading = position < start + grip;
    bool atTrailing = position > start + size - grip;
    if (orientation == 1 && QApplication::layoutDirection() == Qt::RightToLeft)
        std::swap(atLeading, atTrailing);
    return atLeading || atTrailing;
}

void DTHeaderLabelStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                     const QWidget *widget) const
{
    const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option);
    // Everything but a header label goes to the base style. For a label only the text is painted
    // here, so an icon in the option would not appear.
    if (element != CE_HeaderLabel || !header) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    painter->save();
    QRect rect = header->rect;
    QString text = header->text;
    // Shortening in the middle keeps the start and end of a long name readable; the other labels
    // keep 3 pixels free at the right instead.
    if (elide)
        text = painter->fontMetrics().elidedText(text, Qt::ElideMiddle, rect.width());
    else
        rect.setRight(rect.right() - 3);
    drawItemText(painter, rect, int(header->textAlignment | Qt::AlignVCenter), header->palette,
                 header->state & State_Enabled, text, QPalette::ButtonText);
    painter->restore();
}

// ---------------------------------------------------------------- shared header

DataTableHeader::DataTableHeader(DataTableModel *model, QItemSelectionModel *selectionModel,
                                 Qt::Orientation orientation, DataTableView *pane, QProxyStyle *labelStyle)
    : QHeaderView(orientation, pane), pane(pane), tableModel(model), tableSelectionModel(selectionModel),
      savedSelectionMode(pane->selectionMode()), style(labelStyle)
{
    setStyle(style);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // doContextMenu is virtual, so the connection made here reaches the derived header's version
    // when the signal comes.
    connect(this, &QWidget::customContextMenuRequested, this, &DataTableHeader::doContextMenu);
    connect(this, &QHeaderView::sectionPressed, this, &DataTableHeader::mousePressInHeader);
    connect(this, &DataTableHeader::doCntrlClick, this, &MacroPopup::show);
}

DataTableHeader::~DataTableHeader()
{
    // QWidget::setStyle does not take ownership, so the header deletes the style it was given.
    // Each header therefore needs a style of its own, made with new.
    delete style;
}

void DataTableHeader::mousePressEvent(QMouseEvent *event)
{
    Modifiers m;
    SplitKeyBoardModifiers(event->modifiers(), m);
    const bool atHandle =
        IsPositionAtSectionHandle(this, orientation() == Qt::Horizontal ? 1 : 2, positionAlong(event->pos()));
    if (!m.shift && !m.control && !m.meta && !m.alt) {
        if (atHandle)
            handlePressed = true;
        QHeaderView::mousePressEvent(event);
    } else if (m.shift && !m.control && !m.meta && !m.alt) {
        if (atHandle) {
            handlePressed = true;
        } else {
            // The cursor is noted before QHeaderView extends the selection. Setting pressRecorded
            // here also keeps mousePressInHeader, which runs during the base call, from replacing
            // it with the pressed section.
            const QModelIndex current = tableSelectionModel->currentIndex();
            pressCell = current.isValid() ? DataTableCell(current) : DataTableCell(0, 0);
            selectionModeChanged = true;
            savedSelectionMode = pane->selectionMode();
            // The pane's own mode is saved above and comes back on release, so Shift can extend a
            // selection whatever that mode is.
            pane->setSelectionMode(QAbstractItemView::ExtendedSelection);
            pressRecorded = true;
        }
        QHeaderView::mousePressEvent(event);
    } else if (m.control && !m.shift && !m.meta && !m.alt) {
        // The base class never sees this press, so no section is selected by it.
        emit doCntrlClick(event->globalPos());
    }
}

void DataTableHeader::mousePressInHeader(int section)
{
    const bool rows = orientation() == Qt::Vertical;
    if (pressRecorded || !(rows ? tableModel->checkRowIndex(section) : tableModel->checkColumnIndex(section)))
        return;
    pressRecorded = true;
    // A press on row 7 records cell (7, 0), and one on column 3 records (0, 3).
    pressCell = rows ? DataTableCell(section, 0) : DataTableCell(0, section);
}

void DataTableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The base call comes first so that the selection read below is the finished one.
    QHeaderView::mouseReleaseEvent(event);
    if (!pressRecorded && !handlePressed)
        return;
    if (pressRecorded) {
        pressRecorded = false;
        DataTableCell cell = pressCell;
        tableModel->boundRowColumnIndex(cell);
        const QItemSelection selection = tableSelectionModel->selection();
        if (!selection.isEmpty()) {
            const QItemSelectionRange &first = selection.first();
            // The recorded cell is pulled into the first selected range: with the cursor at (5, 1)
            // and columns 3 to 4 selected, it becomes (5, 3). The product is taken in 64 bits
            // because a tall and wide range can exceed an int.
            if (first.height() * qint64(first.width()) > 1) {
                cell.row = std::max(first.top(), std::min(first.bottom(), cell.row));
                cell.column = std::max(first.left(), std::min(first.right(), cell.column));
            }
        }
        if (selectionModeChanged) {
            selectionModeChanged = false;
            pane->setSelectionMode(QAbstractItemView::SelectionMode(savedSelectionMode));
        }
        // Sent without clearing, so the selection just made stays and only the cursor is placed.
        emit changeCurrentIndex(cell.row, cell.column, false, false);
    }
    if (handlePressed) {
        handlePressed = false;
        emit clickInSectionHandleFinished();
    }
    emit adjustMenus();
}

// ---------------------------------------------------------------- row header

DataTableRowHeader::DataTableRowHeader(DataTableModel *model, QItemSelectionModel *selectionModel,
                                       Qt::Orientation orientation, DataTableView *pane)
    : DataTableHeader(model, selectionModel, orientation, pane, new DTRowHeaderProxyStyle)
{
}

void DataTableRowHeader::doContextMenu(QPoint pos)
{
    // The menu opens 10 pixels to the right of and below the requested point.
    ExecDataContextMenu(this, mapToGlobal(pos) + QPoint(10, 10),
                        {MenuActionIds::Cut, MenuActionIds::Copy, MenuActionIds::Paste, MenuActionIds::Clear, -1,
                         MenuActionIds::ClearData, -1, MenuActionIds::InsertRow, MenuActionIds::DeleteRow,
                         MenuActionIds::AddRows, -1, MenuActionIds::PopupSummaryStats});
}
