#include "import/ImportedWindow.h"

#include "data/window/DataWindow.h"

void fitImportedColumns(DataWindow *window)
{
    if (!window || window->getColumnCount() < 1)
        return;
    // The widths belong to the new window, not to an undoable step.
    DataWindowNoUndo off(window);
    int firstWidth = 0;
    window->autoAdjustColumnRange(0, window->getColumnCount() - 1, firstWidth, false, FitImportedExactRows);
}
