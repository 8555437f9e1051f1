#pragma once

class DataWindow;

// The Data-menu commands that change the shape of the front data window or
// move in it. Each does nothing for a null window; each undoable one is a
// single undo step.
void doDWInsertRow(DataWindow *window);
void doDWDeleteRow(DataWindow *window);
void doDWInsertColumn(DataWindow *window);
void doDWDeleteColumn(DataWindow *window);
void doDWCompressRows(DataWindow *window);
void doDWAddRows(DataWindow *window);
void doDWAppendColumns(DataWindow *window);
void doDWGoToCell(DataWindow *window);
// Stores the insert/overwrite flag and checks the matching menu item.
void doDWSetInsertOverwrite(bool overwrite);
