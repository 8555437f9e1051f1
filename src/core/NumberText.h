#pragma once

#include "core/MPDefs.h"
#include "core/NumberSettings.h"

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

// Numbers as text: the program's own formatter, the tolerant readers of typed
// numbers, the validators of typed fields and the digit helpers of date text.
// Every character written or recognised comes from the application's number
// settings, read anew at each call.

// Stands for infinities and not-a-number in text and in parse results.
constexpr double NonFiniteStandIn = 1.79e308;

// Notation codes of myFtoa and IntlFtoa; any other code behaves as General.
enum NumberNotation {
    ScientificNotation = 0,
    FixedNotation = 1,
    GeneralNotation = 2,
    EngineeringNotation = 3
};

QString myFtoa(double value, int digits, int notation);
QString IntlFtoa(double value, int digits, int notation, bool keepTrailingZeros);
double IntlAtof(const QString &text);
double IntlAtof(QString &text);
double smartAtof(const QString &text);
double smartAtol(const QString &text);
QString &validateDoubleString(QString &text, const NumberSettings &settings);
void AddGroupSeparator(QString &text);
void RemoveTrailingZeros(QString &text);
void ExchangeCommaPeriod(QString &text);
bool checkAtof(QString text);
bool checkAtol(QString text);
bool CheckNumberFormat(QString text, MP::DataTypes type);
// Whether all of the text (white space around it aside) is one number in a
// form the cell text reads: a sign (U+2212 too) and a currency symbol, digits
// with group separators, a decimal point, an exponent (e, E, d, D), or a
// fraction or mixed fraction. In the settings' own characters, exchanged when
// they ask for a decimal comma. "3 apples", "1.2.3", "x1" and "1e" are not.
bool IsWholeNumberText(QStringView text, const NumberSettings &settings);
// The forms a whole number text may take: the cell text's (as above), or
// the plain [sign] digits [. digits] [e or E, sign, digits] in the C
// locale's characters, as other programs write numbers into their files.
enum class NumberTextForms { CellText, Plain };
// IsWholeNumberText that also gives the value, read in the same walk: as
// the cell text reads it (a mixed fraction's sign belongs to all of it),
// an infinity where the exponent overflows. The settings are not read for
// the plain form. False, value untouched, for any text that is not wholly
// a number.
bool ReadWholeNumberText(QStringView text, const NumberSettings &settings, NumberTextForms forms, double &value);
// U+2212 MINUS SIGN, which some producers and locales write for the sign.
constexpr ushort UnicodeMinusSign = 0x2212;
inline bool IsMinusSign(QChar c, const NumberSettings &settings)
{
    return c == settings.minusSign || c.unicode() == UnicodeMinusSign;
}
bool IsNumberValid(QString text, MP::DataTypes type);
QString mpui2a(unsigned int value, int minDigits);
QString mpui2a(int value, int minDigits);
int mpa2i(const QString &text, int &position, int &count);
double mpa2d(const QString &text, int &position, int &count);
void ExchangeLatin1Char(unsigned char *text, unsigned char from, unsigned char to);

// Building blocks shared by the date, duration, cell and label texts, so that
// a whole text is built in one string without temporary ones.
using NumberTextBuffer = QVarLengthArray<QChar, 64>;
void AppendFtoa(QString &out, double value, int digits, int notation, const NumberSettings &settings);
void AppendFtoa(NumberTextBuffer &out, double value, int digits, int notation,
                const NumberSettings &settings);
// myFtoa's text with the given settings written over out, reusing its
// storage where it is not shared: the same text as AppendFtoa onto an empty
// string.
void AssignFtoa(QString &out, double value, int digits, int notation, const NumberSettings &settings);
// AssignFtoa's fast path: digit counts 0 to 20 and magnitudes from 1e-12 up
// to, not including, 1e15 (and zeros), with the digits read from the
// mantissa's bits; false for any other value, out then to be written anew.
bool FastFtoa(QString &out, double value, int digits, int notation, const NumberSettings &settings);
// The characters [start, end) of text that RemoveTrailingZeros removes.
void TrailingZeroRange(QStringView text, const NumberSettings &settings, int &start, int &end);
// mpui2a's digits appended to out.
void AppendUnsigned(QString &out, quint32 value, int minDigits, const NumberSettings &settings);
// The value truncated toward zero into the 32-bit range and written in base
// 10 as QString::number writes an int.
void AppendInteger(QString &out, double value);
// The value truncated toward zero into the 32-bit range, non-finite values
// first taken as NonFiniteStandIn.
int ClampToInt(double value);
double FiniteOrStandIn(double value);
// QString::toDouble and QString::toLong (base 10) of a view: the C locale,
// surrounding white space allowed, group separators rejected, 0 for text
// they reject (an overflowing exponent still gives an infinity).
double CLocaleToDouble(QStringView text);
double CLocaleToLong(QStringView text);
// The value of a decimal digit: its distance from zeroDigit within the
// settings' digits, and its own Unicode value for digits of other scripts.
int DigitValue(QChar digit, const NumberSettings &settings);
// Reads the digit run at or after position as mpa2i does, accumulating in a
// double so that no run overflows; count receives the number of digits.
double ReadDigitRun(QStringView text, int &position, int &count, const NumberSettings &settings);
