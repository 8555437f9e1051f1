// The Data and Functions menu commands and the column-format palette switch.
// Each command acts on the front data window; the window carries the work.
#include "shell/MPApplication.h"

#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "data/window/DataWindowRowColumnCommands.h"
#include "dialogs/data/ColumnFormat.h"

using namespace MenuActionIds;

DataWindow *MPApplication::frontDataWindowForCommand()
{
    auto *data = qobject_cast<DataWindow *>(findFrontWindowOfType(DataWindowType, true, false));
    // Without a data window, or while a program works on it, the command is refused.
    if (!data || AbortCheck::isInUse(data)) {
        MPBeep();
        return nullptr;
    }
    return data;
}

void MPApplication::runDataCommand(MenuActionIds::IdList command)
{
    DataWindow *data = frontDataWindowForCommand();
    // A window that does not take the command refuses it like a busy one.
    if (data && !data->doDataCommand(command))
        MPBeep();
}

void MPApplication::Data_OverwriteMode()
{
    doDWSetInsertOverwrite(true);
}

void MPApplication::Data_InsertMode()
{
    doDWSetInsertOverwrite(false);
}

void MPApplication::Data_AppendColumns() { runDataCommand(AppendColumns); }
void MPApplication::Data_InsertColumn() { runDataCommand(InsertColumn); }
void MPApplication::Data_DeleteColumn() { runDataCommand(DeleteColumn); }
void MPApplication::Data_InsertRow() { runDataCommand(InsertRow); }
void MPApplication::Data_DeleteRow() { runDataCommand(DeleteRow); }
void MPApplication::Data_AddRows() { runDataCommand(AddRows); }
void MPApplication::Data_CompressRows() { runDataCommand(CompressRows); }
void MPApplication::Data_GoToCell() { runDataCommand(GoToCell); }
void MPApplication::Data_ShowHidePostedNote() { runDataCommand(ShowPostedNote); }
void MPApplication::Data_ShowHideDataTools() { runDataCommand(ShowDataTools); }

// The sort direction is the command: Ascending or Descending Sort.
void MPApplication::Function_AscendingSort() { runDataCommand(AscendingSort); }
void MPApplication::Function_DescendingSort() { runDataCommand(DescendingSort); }
void MPApplication::Function_CreateSeries() { runDataCommand(CreateSeries); }
void MPApplication::Function_Transpose() { runDataCommand(Transpose); }
void MPApplication::Function_Slice() { runDataCommand(SliceData); }
void MPApplication::Function_BinData() { runDataCommand(BinData); }
void MPApplication::Function_SummaryStats() { runDataCommand(Statistics); }
void MPApplication::Function_StudentT() { runDataCommand(StudentT); }
void MPApplication::Function_Anova() { runDataCommand(Anova); }
void MPApplication::Function_Wilcoxon() { runDataCommand(Wilcoxon); }
void MPApplication::Function_KW() { runDataCommand(KruskalWallis); }
void MPApplication::Function_Friedman() { runDataCommand(Friedman); }
void MPApplication::Function_Mask() { runDataCommand(Mask); }
void MPApplication::Function_Unmask() { runDataCommand(Unmask); }
void MPApplication::Function_InvertMask() { runDataCommand(InvertMask); }

void MPApplication::Data_ShowHideColumnFormat(bool checked)
{
    auto *palette = qobject_cast<ColumnFormat *>(getWindowBase(columnFormatPalette));
    if (!palette) {
        // Switching off what was never shown only gives the front window the keyboard back.
        if (!checked) {
            setActiveWindow(frontCommandWindow());
            return;
        }
        palette = new ColumnFormat(nullptr);
        palette->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint |
                                Qt::WindowCloseButtonHint);
        addNewWindow(palette, false);
    }
    palette->checkColumnFormatMenu(checked);
    if (checked) {
        if (isWinOS()) {
            if (WindowBase *front = frontCommandWindow())
                front->restoreNormalState();
        }
        palette->showTheWindow();
        palette->doUpdateAllControls();
        return;
    }
    palette->hideTheWindow();
    setActiveWindow(frontCommandWindow());
}

void MPApplication::updateColumnFormatPalette()
{
    if (auto *palette = qobject_cast<ColumnFormat *>(getWindowBase(columnFormatPalette)))
        palette->doUpdateAllControls();
}
