#pragma once

#include "core/MPDefs.h"

#include <QString>

class NumberFormat;

// A worksheet cell's value as the text its column shows, by the column's
// number format and data type, and typed text back into a value.
QString MPDoubleToString(double value, const NumberFormat &format, MP::DataTypes type);
// The same text written over text, reusing its storage: a loop over many
// cells makes no string a cell.
void MPDoubleToText(QString &text, double value, const NumberFormat &format, MP::DataTypes type);
double MPStringToDouble(QString text, const NumberFormat &format, MP::DataTypes type);
// Whether typed text gives the cell reader anything to read: it holds a digit.
// The reader makes a value of any text, so text without one would only ever
// become a zero the user never typed.
bool CellTextHoldsValue(const QString &text);
