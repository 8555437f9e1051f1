/*
 * Builds the id-to-text table once, when the object is constructed.
 */
#include "resources/MenuStrings.h"

MenuStrings::MenuStrings(QObject *parent) : QObject(parent)
{
    table.reserve(522);
    fillTable();
}

MenuStrings::~MenuStrings() = default;
