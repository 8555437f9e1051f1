#pragma once

#include <QChar>

class QTextCodec;
class TextImportSteps;

// The delimited import of a file whose data fields are all plain decimal
// numbers (or empty): the bytes are read in large blocks, split and converted
// with std::from_chars straight into the staging columns, with the cells,
// types and messages the line-by-line reader gives. True when it took the
// import; false, with nothing changed and the device back at 0, when the file
// holds anything else, which the line-by-line reader then reads.
bool readPlainNumbers(TextImportSteps &steps, QChar delimiter, QTextCodec *codec);

// A field of plain decimal text converted as the cell readers convert it:
// optional sign, digits with one optional point, optional exponent. False
// when the bytes are anything else or out of the double range.
bool plainDecimalValue(const char *begin, const char *end, double &value);
