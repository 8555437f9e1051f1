/*
 * Fills the id-to-text table once, when the object is constructed.
 */
#include "resources/MiscStrings.h"

MiscStrings::MiscStrings(QObject *parent) : QObject(parent)
{
    fillTable();
}

MiscStrings::~MiscStrings() = default;
