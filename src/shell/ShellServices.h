#pragma once

#include "shell/WindowBase.h"

#include <QVector>

class DataWindow;
class QString;
class QWidget;

// Shell services for the parts of the program above the shell, kept out of
// the application's header.

// The window types that show the menus in a bar of their own.
bool carriesMenuBar(MPWinType type);

// Drops the curve fits stored on the window's columns; a window that loses
// any is marked changed.
void ClearDataWindowFits(DataWindow *window, bool undoable);
// The same for the given columns only; numbers outside the window are skipped.
void ClearColumnFits(DataWindow *window, const QVector<int> &columns, bool undoable);

// The library text dialog on a copy of the text, which OK writes back; an
// empty title keeps the dialog's own. True after OK.
bool RunLibraryTextDialog(QString &text, const QString &title, QWidget *parent);
