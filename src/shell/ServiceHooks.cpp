/*
 * Keeps one static set of callbacks, replaced whole at each installation; every service tests its
 * own callback, so a partly filled set works.
 */
#include "shell/ServiceHooks.h"

namespace
{
ServiceHooks &hooks()
{
    static ServiceHooks installed;
    return installed;
}
} // namespace

void InstallServiceHooks(ServiceHooks installed)
{
    hooks() = std::move(installed);
}

void RefreshMenus()
{
    if (hooks().refreshMenus)
        hooks().refreshMenus();
}

void ShowHideFloating(MPWinType type, bool show)
{
    if (hooks().showHideFloating)
        hooks().showHideFloating(type, show);
}

void CloseAllVisibleWindows()
{
    if (hooks().closeAllVisible)
        hooks().closeAllVisible();
}
