#pragma once

#include "resources/MenuStrings.h"

class QMenu;

// Helpers of the menus the application fills from its lists.

// A menu string by its number in the menu string table.
MenuStrings::MenuStringId menuText(int id);

// Removes every entry of a list submenu.
void clearListMenu(QMenu *menu);
