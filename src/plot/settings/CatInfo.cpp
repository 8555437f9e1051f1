/*
 * Resets category grouping and fill points; dataWindow is dropped, not deleted.
 */
#include "plot/settings/CatInfo.h"

void CatInfo::clear()
{
    variableCount = 0;
    groupCount = 0;
    rows.clear();
    groups.clear();
    dataWindow = nullptr;
}

void FillData::clear()
{
    count = 0;
    pairs.clear();
}
