#pragma once

#include <QChar>

class NumberSettings;

// A field of plain decimal text converted as the cell readers convert it:
// optional sign, digits with one optional point, optional exponent. False
// when the bytes are anything else or out of the double range.
bool plainDecimalValue(const char *begin, const char *end, double &value);

// Whether under the number settings plain decimal text reads as
// plainDecimalValue reads it, and the delimiter (an ASCII character) can
// never be part of such a number.
bool plainNumberSettings(const NumberSettings &numbers, QChar delimiter);
