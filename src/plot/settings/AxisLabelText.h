#pragma once

#include <QString>

class LabelFormat;

// Numbers, dates and durations of axis ticks, value labels, readouts and fit
// coefficients, shown by a LabelFormat. Label texts are rich-text strings, so
// an exponent can be written as a raised power of ten ("10\u5\n").

// The value's text; labelPrecision uses the format's digits (and short year)
// for dates and times, removeZeros drops trailing zeros, applyDecimalComma
// exchanges point and comma when the number settings ask for it.
QString mpf2a(double value, const LabelFormat &format, int dataType, bool labelPrecision, bool removeZeros,
              bool applyDecimalComma);
// Reads a label or dialog text back; with the decimal comma in use the
// caller's text itself is exchanged.
double mpa2f(QString &text, const LabelFormat &format, int dataType);
double mpa2f(const QString &text, const LabelFormat &format, int dataType);
// Finishes a text made by mpf2a into its label form.
void ParseLbl(QString &text, const LabelFormat &format, int dataType, bool dropUnitMantissa);
// Rewrites a formatted number's exponent in the format's exponent style.
void ParseNotation(QString &text, const LabelFormat &format, bool dropUnitMantissa);
// Trailing zeros and decimal comma only.
void ParseLbl2(QString &text, const LabelFormat &format);
// The text of mpf2a(value, f, dataType, true, false, false) finished by
// ParseLbl2(text, f) for a number type (neither integer nor date and time),
// where f is format with the given digits and its trailing zeros shown:
// written over text, whose storage is reused where it is not shared.
void AssignReadoutNumber(QString &text, double value, const LabelFormat &format, int digits);
// Finishes a coefficient already formatted by myFtoa.
void AddLblOptions(QString &text, const LabelFormat &format, bool withAffixes);
