#pragma once

#include "shell/MessageCatcher.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableButtons.h"
#include "data/grid/DataTableColumnHeader.h"
#include "data/grid/DataTableModel.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataWindow.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace QTest {
template <> inline char *toString(const DataTableCell &cell)
{
    return qstrdup(qPrintable(QString("(%1, %2)").arg(cell.row).arg(cell.column)));
}
template <> inline char *toString(const DataTableCellRange &r)
{
    return qstrdup(
        qPrintable(QString("(%1, %2)-(%3, %4)").arg(r.startRow).arg(r.startColumn).arg(r.endRow).arg(r.endColumn)));
}
} // namespace QTest

// A data window shown offscreen and active, so that its grid takes keys and
// clicks as a user's would.
struct ShownWindow {
    std::unique_ptr<DataWindow> window;
    DataTable *grid = nullptr;

    ShownWindow(int columns, int rows, QSize size = QSize(640, 420))
        : window(new DataWindow(columns, rows, nullptr))
    {
        grid = window->getDataTable();
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        main()->setFocus(Qt::OtherFocusReason);
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window not active");
        QCoreApplication::processEvents();
    }
    DataTableView *main() const { return grid->getView(DataTable::MainView); }
    DataTableView *pane(int id) const { return grid->getView(id); }
    DataTableModel *model() const { return grid->getModel(); }
    QUndoStack *stack() const { return window->undoStack(); }

    // Keys go to whichever widget has focus, as the keyboard's would.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : main();
        QTest::keyClick(target, k, m);
    }
    // Each character goes where the focus is then: the first one opens the
    // cell editor, the rest go into it.
    void type(const QString &text) const
    {
        for (const QChar ch : text) {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : main();
            QTest::keyClick(target, ch.toLatin1());
        }
    }
    void select(int r0, int c0, int r1, int c1, int currentRow, int currentColumn) const
    {
        grid->setSelectionRange(DataTableCellRange(r0, c0, r1, c1), DataTableCell(currentRow, currentColumn), true);
    }
    QString cellText(int row, int column) const
    {
        return model()->data(model()->index(row, column)).toString();
    }
    QPoint cellCenter(DataTableView *view, int row, int column) const
    {
        return view->visualRect(model()->index(row, column)).center();
    }
};

// Mouse events with the buttons held, sent straight to a viewport.
inline void SendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}
