#pragma once

#include "shell/MenuActionIds.h"

// A folder below the commands runs a menu command by its id. The command's
// handler is called as the menu's own connection calls it, with the caller's
// check state for a toggle, whatever the front window's menu shows enabled
// or checked: a popup offers its own state of the command.
using MenuCommandRunner = bool (*)(MenuActionIds::IdList id, bool checked);

// Installed once at start-up by the commands' table.
void SetMenuCommandRunner(MenuCommandRunner runner);

// False when no runner is installed or the id names no command of the table.
bool RunMenuCommand(MenuActionIds::IdList id, bool checked = false);
