#pragma once

#include "shell/WindowBase.h"

#include <functional>

// Services of the application's commands that windows and lists below the
// commands ask for. The commands install them once at start-up; until then
// each does nothing.
struct ServiceHooks
{
    // Brings the menus up to what the front window and the lists offer.
    std::function<void()> refreshMenus;
    // Shows or hides the floating window of that kind (the formula entry,
    // the calculator, the plot script window).
    std::function<void(MPWinType type, bool show)> showHideFloating;
    // Closes every visible window, as a script's close-all asks.
    std::function<void()> closeAllVisible;
};

void InstallServiceHooks(ServiceHooks hooks);

void RefreshMenus();
void ShowHideFloating(MPWinType type, bool show);
void CloseAllVisibleWindows();
