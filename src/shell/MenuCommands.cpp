/*
 * Keeps one runner pointer for the whole program; RunMenuCommand passes its arguments on and
 * returns the runner's answer.
 */
#include "shell/MenuCommands.h"

namespace
{
MenuCommandRunner &runner()
{
    static MenuCommandRunner installed = nullptr;
    return installed;
}
} // namespace

void SetMenuCommandRunner(MenuCommandRunner installed)
{
    runner() = installed;
}

bool RunMenuCommand(MenuActionIds::IdList id, bool checked)
{
    return runner() && runner()(id, checked);
}
