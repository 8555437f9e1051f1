/*
 * Supports a running import: an ImportScope holds the abort check and wait cursor while it lives,
 * its abortedAt tells the one shared watcher the progress before polling for a stop, and
 * fitImportedColumns sets the widths of the filled window's columns.
 */
#include "import/ImportedWindow.h"

#include "core/Accessors.h"
#include "data/window/DataWindow.h"

#include <QApplication>

void fitImportedColumns(DataWindow *window)
{
    if (!window || window->getColumnCount() < 1)
        return;
    // The widths belong to the new window, not to an undoable step.
    DataWindowNoUndo off(window);
    int firstWidth = 0;
    window->autoAdjustColumnRange(0, window->getColumnCount() - 1, firstWidth, false, FitImportedExactRows);
}

namespace {
ImportProgressWatcher &progressWatcher()
{
    static ImportProgressWatcher watcher;
    return watcher;
}
} // namespace

void setImportProgressWatcher(ImportProgressWatcher watcher)
{
    progressWatcher() = std::move(watcher);
}

ImportScope::ImportScope(QObject *window)
{
    check.start();
    check.protect(window);
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

ImportScope::~ImportScope()
{
    // Qt stacks override cursors, so this must pop exactly the one the constructor pushed.
    QApplication::restoreOverrideCursor();
    check.stop();
}

bool ImportScope::aborted()
{
    QCoreApplication::processEvents();
    return CheckAbortState();
}

bool ImportScope::abortedAt(qint64 done, qint64 total)
{
    // An empty std::function tests false here; calling one would throw.
    if (const ImportProgressWatcher &watcher = progressWatcher())
        watcher(done, total);
    return aborted();
}
