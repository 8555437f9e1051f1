#pragma once

#include "data/window/DataWindowCommands.h"
#include "data/window/CFData.h"

#include <QVector>

class QUndoStack;

// Palette settings applied to the columns of a range. A run of font-size
// changes of one range is one step going back to the sizes before the first.
class DWin_FormatChange : public DWin_Command
{
public:
    enum { MergeId = 1 };
    DWin_FormatChange(DataWindow *w, const CFData &settings, const DataTableCellRange &range,
                      const DataTableCell &cell);
    void redo() override;
    void undo() override;
    int id() const override { return MergeId; }
    bool mergeWith(const QUndoCommand *other) override;
    // A column's type change failed on the last redo.
    bool hasFailed() const { return failed; }
    // Lets go of the converted columns an undone step keeps for its redo.
    void releaseConverted();

private:
    struct SavedColumn {
        bool typeChanged = false;
        // Only when the type changes: the column before the change, and the
        // converted one while the step is undone.
        DataColumnPtr original;
        DataColumnPtr converted;
        ColumnInfo info;
        CFData settings;    // the column's settings before, flagged as the change
    };
    void finish();
    CFData settings;
    DataTableCellRange range;
    DataTableCell cell;
    bool typeChange = false;
    bool failed = false;
    QVector<SavedColumn> saved;
};

// Undoes the last step of the stack and leaves nothing of it to redo.
void dropLastUndoStep(QUndoStack *stack);
