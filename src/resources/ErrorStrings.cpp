/*
 * Fills the table of texts during construction, so lookups need no further setup.
 */
#include "resources/ErrorStrings.h"

ErrorStrings::ErrorStrings(QObject *parent) : QObject(parent)
{
    fillTable();
}

ErrorStrings::~ErrorStrings() = default;
