/*
 * Holds one callback for the whole program, empty until installed; a later install replaces the
 * earlier.
 */
#include "data/grid/MacroPopup.h"

namespace {

MacroPopup::Popup &installed()
{
    static MacroPopup::Popup popup;
    return popup;
}

} // namespace

void MacroPopup::install(Popup popup)
{
    installed() = std::move(popup);
}

void MacroPopup::show(QPoint globalPosition)
{
    if (installed())
        installed()(globalPosition);
}
