#pragma once

#include "core/NumberFormat.h"

#include <QColor>
#include <QFont>

class DefaultFonts;

// Defaults given to every new data window and every new column.
class DataWindowSettings
{
public:
    NumberFormat numberFormat;
    int columnType = 3;       // MP::DataTypes of new columns
    short dateOrder = 0;      // 0 m/d/y, 1 d-m-y, 2 y/m/d
    short columnWidth = 90;
    short rowHeight = 20;
    short alignment = 1;      // 0 left, 1 right, 2 centre
    short decimalSeparatorMode = 0; // 0 system default, 1 period, 2 comma
    QColor textColor;
    QColor backgroundColor;
    QFont dataFont;
    QFont columnTitleFont;
    QFont numberFont;
    QFont plainFont;
    bool showToolBar = true;
    bool showColumnNumbers = false;
};

void SetDefaultDataWindowSettings(DataWindowSettings &settings, const DefaultFonts &fonts);
// The default date format code of a date order: 8 for y/m/d, 3 for d-m-y, else 1.
short GetDefaultDateFormat(short dateOrder);
void CheckDefaultDateFormat(DataWindowSettings &settings);
