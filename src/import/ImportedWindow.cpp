#include "import/ImportedWindow.h"

#include "data/window/DataWindow.h"

void fitImportedColumns(DataWindow *window)
{
    if (!window || window->getRowCount() > FitImportedRowLimit || window->getColumnCount() < 1)
        return;
    // The widths belong to the new window, not to an undoable step.
    DataWindowNoUndo off(window);
    window->autoAdjustColumnRange(0, window->getColumnCount() - 1, false);
}
