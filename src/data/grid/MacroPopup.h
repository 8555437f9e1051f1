#pragma once

#include <QPoint>

#include <functional>

// A control-click in the grid or its headers pops up the Macros menu. The
// application installs the popup at start-up; without it the click does
// nothing.
namespace MacroPopup {

using Popup = std::function<void(QPoint globalPosition)>;
void install(Popup popup);
void show(QPoint globalPosition);

} // namespace MacroPopup
