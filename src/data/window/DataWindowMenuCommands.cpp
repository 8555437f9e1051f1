// The Data and Functions menu commands as this window carries them.

#include "data/window/DataWindow.h"

#include "data/window/DataWindowContent.h"
#include "data/window/DataWindowRowColumnCommands.h"
#include "data/window/DataWindowServices.h"

using namespace MenuActionIds;

// Maps a menu id to the function that carries it out, handing this window to the free functions
// and calling its own methods for the note and the tool widget. True means only that the id was
// recognised: no outcome is checked, so a command that changed nothing still returns true.
bool DataWindow::doDataCommand(IdList command)
{
    switch (command) {
    // Class members are looked up before names from a using directive, so the prefix makes certain
    // the menu id is meant; AddRows below does the same.
    case MenuActionIds::AppendColumns: doDWAppendColumns(this); return true;
    case InsertColumn: doDWInsertColumn(this); return true;
    case DeleteColumn: doDWDeleteColumn(this); return true;
    case InsertRow: doDWInsertRow(this); return true;
    case DeleteRow: doDWDeleteRow(this); return true;
    case MenuActionIds::AddRows: doDWAddRows(this); return true;
    case CompressRows: doDWCompressRows(this); return true;
    case GoToCell: doDWGoToCell(this); return true;
    // One id both shows and hides the note, depending on noteShown; the toggle also refreshes the
    // menu state.
    case ShowPostedNote: toggleEditArea(); return true;
    case ShowDataTools: showToolWidget(!isToolWidgetShown()); return true;
    case AscendingSort: doDWSort(this, true); return true;
    case DescendingSort: doDWSort(this, false); return true;
    case CreateSeries: doDWCreateSeries(this); return true;
    case Transpose: doDWTRanspose(this); return true;
    case SliceData: doDWSlice(this); return true;
    // The statistics and the binning are wholly their dialogs' own work.
    case Statistics:
    case BinData:
    case StudentT:
    case Wilcoxon:
    case Anova:
    case KruskalWallis:
    // Seven ids share this call, so the id is passed on to tell them apart.
    case Friedman: runDataWindowCommand(command, this); return true;
    case Mask: doDWMask(this); return true;
    case Unmask: doDWUnmask(this); return true;
    case InvertMask: doDWInvertMask(this); return true;
    default: return false;
    }
}
