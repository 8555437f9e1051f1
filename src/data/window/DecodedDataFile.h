#pragma once

#include "data/columns/AbstractDataColumn.h"
#include "data/grid/DataTableCell.h"
#include "data/window/DWinView.h"

#include <QSize>
#include <QVector>

class DataWindow;

// Columns and a view state decoded whole from a file, and where they go in a
// window. Every reader that brings whole columns into a window goes through
// these, so that a file that cannot fit, or fails half way, leaves the window
// as it was.
struct DecodedDataFile {
    // The data-file version the columns were read in; columns the program
    // makes itself are placed as if read in the newest.
    enum { NewestVersion = 14 };
    short version = 0;
    QVector<DataColumnPtr> columns;
    DWinView view;
    int r0 = 0;
    int c0 = 0;
    int c1 = 0;
    int w = -1;
    int h = 0;
    bool insert = false;
    qint64 needed = 0;
};

// Where a decoded file goes in the window, from position; true when it cannot
// fit (after the message), which changes nothing.
bool placeDecoded(const DataWindow *window, const DataTableCell &position, bool merge, bool &report,
                  DecodedDataFile &decoded);
// The placed file into the window, through its build operations; true on failure.
bool applyDecoded(DataWindow *window, DecodedDataFile &decoded, short version, bool merge, bool &report);
// A decoded file into the window: a new window's contents are replaced (not
// undoable), or with merge the file goes in at the window's current cell as
// one undo step, which a failure takes back; 0 or 12.
int loadDecodedDataFile(DataWindow *window, DecodedDataFile &decoded, bool &report, bool merge);

// Takes a failed merge back: the undo macro just closed is undone and dropped
// from the history, so that neither Undo nor Redo offers it. countBefore is
// the stack's count before the macro was opened.
// The size a read gives a window stored with this size: at least 100 by
// 100, at most the screen, as for a file from a larger screen.
QSize clampedWindowSize(const QSize &stored);

void dropFailedMerge(DataWindow *window, int countBefore);
