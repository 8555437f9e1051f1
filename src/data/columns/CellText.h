#pragma once

#include "core/MPDefs.h"

#include <QString>

class NumberFormat;

// A worksheet cell's value as the text its column shows, by the column's
// number format and data type, and typed text back into a value.
QString MPDoubleToString(double value, const NumberFormat &format, MP::DataTypes type);
double MPStringToDouble(QString text, const NumberFormat &format, MP::DataTypes type);
