#pragma once

#include "core/Accessors.h"
#include "resources/ErrorStrings.h"
#include "resources/MiscStrings.h"

class QString;
class QWidget;

// The program's message boxes, for code that needs nothing else of the
// application: no title, no icon, run through the application's test hook.
// The error box by string id is core's ShowErrorMessage, declared beside
// these so that both forms are at hand.
void ShowErrorMessage(const QString &text);
void ShowErrorMessage1Arg(ErrorStrings::ErrorStringId id, const QString &arg);
void GeneralInfoMsg(const QString &text);
bool ShowOkCancelMsg(const QString &text, QWidget *parent = nullptr);
bool ShowYesNoMsg(const QString &text, QWidget *parent = nullptr);
// Save questions answer 0 save, 1 cancel, 2 discard.
int ShowSaveWindowMessage(MiscStrings::MiscStringId id, const QString &name, QWidget *parent = nullptr);
QString GetErrorString(ErrorStrings::ErrorStringId id);
// An error message with a path in it. A path may hold characters that a
// message box would take as markup, so it is shown as literal text.
void showPathErrorMessage(ErrorStrings::ErrorStringId id, const QString &path);
