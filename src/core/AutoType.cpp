/*
 * Guesses the data type of a cell's text by reducing it to a string of class characters and
 * comparing that with fixed patterns. classify builds this shape for both ClassifyString and
 * AutoTypeString. AutoTypeString then tries dates, relative times, fractions and plain numbers in
 * that order, and what fits none of them is text. The order matters because patterns need to match
 * only the beginning of a shape. The separators and class characters come from the number
 * settings, while the patterns spell them out, so the two have to agree.
 */
#include "core/AutoType.h"

#include "core/Accessors.h"
#include "core/DateTimeValues.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"

#include <QVarLengthArray>

namespace
{

using Shape = QVarLengthArray<QChar, 64>;

// Length of the month abbreviation starting at i plus the letters after it, or 0.
int monthWordLength(const QChar *s, int size, int i, const NumberSettings &ns)
{
    const QStringView text(s, size);
    for (int m = 0; m < 12; ++m) {
        const QString &name = ns.dateWords[NumberSettings::FirstMonth + m];
        if (!WordMatchesAt(text, i, name))
            continue;
        // Further letters belong to the word: where the abbreviation is "Jan", "January" gives 7,
        // not 3.
        int end = i + name.size();
        while (end < size) {
            const QChar c = s[end];
            const bool letter = c.unicode() < 0x80 ? ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                                                      (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
                                                   : c.isLetter();
            if (!letter)
                break;
            ++end;
        }
        return end - i;
    }
    return 0;
}

// Appends the shape of s; true when it stopped at a character of no class.
bool classify(const QChar *s, int size, Shape &shape, const NumberSettings &ns)
{
    int i = 0;
    while (i < size) {
        const QChar c = s[i];
        if (c == ns.plusSign || c == ns.dateSeparator || c == ns.timeSeparator || c == ns.currencySymbol) {
            shape.append(c);
            ++i;
        } else if (IsMinusSign(c, ns)) {
            // The different minus characters become one, so the patterns need a single spelling.
            shape.append(ns.minusSign);
            ++i;
        } else if (c == ns.decimalPoint || c == ns.groupSeparator) {
            // Group separators share the decimal point's class, so with a comma as separator
            // "1,234.5" becomes "#.#.#".
            shape.append(ns.decimalPoint);
            ++i;
        } else if (c.isSpace()) {
            // Dropping spaces leaves digit runs side by side: "1 1/2" becomes "##/#", which the
            // fraction patterns rely on.
            ++i;
        } else if (c.isDigit()) {
            int end = i + 1;
            while (end < size && s[end].isDigit())
                ++end;
            // Exactly four digits may be a year: "2024" gives the year code, "123" and "12345" the
            // number code.
            shape.append(end - i == 4 ? ns.yearShapeCode : ns.numberShapeCode);
            i = end;
        } else if (c == ns.exponentChar || c == ns.upperExponentChar) {
            shape.append(ns.exponentChar);
            // The month is tried before the single day character, so a month name beginning with
            // that letter is still taken whole.
            ++i;
        } else if (const int month = monthWordLength(s, size, i, ns)) {
            shape.append(ns.monthShapeCode);
            i += month;
        } else if (c == ns.dayChar || c == ns.upperDayChar) {
            shape.append(ns.dayChar);
            ++i;
        } else {
            shape.append(ns.wordShapeCode);
            return true;
        }
    }
    return false;
}

// The shape begins with pattern at offset k (the patterns are plain Latin-1 texts).
bool startsWith(const Shape &shape, int k, const char *pattern)
{
    int i = k;
    for (const char *p = pattern; *p; ++p, ++i) {
        if (i >= shape.size() || shape.at(i) != QLatin1Char(*p))
            return false;
    }
    return true;
}

struct DatePattern {
    // The list ends at a null pointer or, when all four places are used, at the end of the array.
    const char *patterns[4];
    int format;
    int formatWithTime;
    int yearFirstFormat; // date order year-month-day; -1 when the order does not matter
    int yearFirstFormatWithTime;
};

// No pattern here is the beginning of another, so the order of the rows does not affect the
// result. Keep it that way when adding one, or put the longer pattern first.
const DatePattern DatePatterns[] = {
    {{"m#.#", "m#.y", nullptr}, 0, 4, -1, -1},
    {{"m##", "m#y", nullptr}, 0, 4, -1, -1},
    {{"m/#/#", "m-#-#", "m/#/y", "m-#-y"}, 0, 4, -1, -1},
    {{"#/#/#", nullptr}, 1, 5, 8, 11},
    {{"#-#-#", nullptr}, 3, 7, 8, 11},
    {{"#/#/y", nullptr}, 1, 5, -1, -1},
    {{"#-#-y", nullptr}, 3, 7, -1, -1},
    {{"y/#/#", "y-#-#", nullptr}, 8, 11, -1, -1},
    {{"y/m/#", nullptr}, 9, 12, -1, -1},
    {{"y-m-#", nullptr}, 10, 13, -1, -1},
    {{"#m#", nullptr}, 2, 6, 9, 12},
    {{"#my", nullptr}, 2, 6, -1, -1},
    {{"ym#", nullptr}, 9, 12, -1, -1},
    {{"#-m-#", nullptr}, 2, 6, 10, 13},
    {{"#/m/#", nullptr}, 2, 6, 9, 12},
    {{"#-m-y", "#/m/y", nullptr}, 2, 6, -1, -1},
};

// The date format of the first date pattern the shape begins with at k, or -1.
int matchDate(const Shape &shape, int k, bool yearFirstOrder)
{
    for (const DatePattern &d : DatePatterns) {
        for (const char *pattern : d.patterns) {
            if (!pattern)
                break;
            if (!startsWith(shape, k, pattern))
                continue;
            const int after = k + static_cast<int>(qstrlen(pattern));
            // Spaces are gone from the shape, so a digit run directly after the date starts a
            // time: "3/4/24 10:30" is "#/#/##:#" and gives format 5, or 11 with the year-first
            // order.
            const bool time = after < shape.size() && shape.at(after) == QLatin1Char('#');
            if (yearFirstOrder && d.yearFirstFormat >= 0)
                return time ? d.yearFirstFormatWithTime : d.yearFirstFormat;
            return time ? d.formatWithTime : d.format;
        }
    }
    return -1;
}

} // namespace

bool ClassifyString(QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    const QString simple = text.simplified();
    Shape shape;
    const bool stopped = classify(simple.constData(), simple.size(), shape, ns);
    text = QString(shape.constData(), shape.size());
    return stopped;
}

bool compareSubString(const QString &text, int position, const QString &pattern)
{
    // A range outside the text counts as a difference. With a pattern longer than the text the
    // right side is negative, so every position ends here.
    if (position < 0 || position > text.size() - pattern.size())
        return true;
    return QStringView(text).mid(position, pattern.size()) != QStringView(pattern);
}

MP::DataTypes AutoTypeString(QString text, int &format, bool &relativeTime)
{
    format = 0;
    relativeTime = false;
    const NumberSettings &ns = GetConstNumberSettings();
    // Single precision is used only when it is the default for new columns; a default of text or
    // date also gives double.
    const MP::DataTypes numberType = GetDefaultColumnType() != MP::FloatType ? MP::DoubleType : MP::FloatType;

    // White space only separates classes, so the text is classified as it stands.
    Shape shape;
    if (classify(text.constData(), text.size(), shape, ns))
        return MP::TextType;
    // Blank text does not force a column to become text.
    if (shape.isEmpty())
        return numberType;

    const QChar first = shape.at(0);
    // One leading currency symbol or sign is skipped. With "$" as the symbol, "$-5" is a number
    // because the later minus is dropped below, but "-$5" leaves the symbol in front and ends as
    // text.
    const int k = (first == ns.currencySymbol || first == ns.plusSign || first == ns.minusSign) ? 1 : 0;

    // Dates come before the steps below, which would drop the dashes of "3-4-24" and take the
    // start of "3/4/24" for a fraction.
    const int date = matchDate(shape, k, GetDefaultDateOrder() == 2);
    if (date >= 0) {
        format = date;
        return MP::DateTimeType;
    }

    // The rest from k: years count as digit runs, signs are dropped.
    Shape rest;
    for (int i = k; i < shape.size(); ++i) {
        QChar c = shape.at(i);
        if (c == ns.yearShapeCode)
            c = ns.numberShapeCode;
        // "1e-5" thus arrives as "#e#", while "5-3" becomes "##" and is refused below as a doubled
        // run.
        if (c == ns.minusSign || c == ns.plusSign)
            continue;
        rest.append(c);
    }

    static const struct {
        const char *pattern;
        // Longest first, since "#:#" also begins "#:#:#": "1:02:03" must give format 1, not 2.
        int format;
    } relativeTimes[] = {{"#:#:#:#", 0}, {"#:#:#", 1}, {"#:#", 2}};
    for (const auto &r : relativeTimes) {
        if (startsWith(rest, 0, r.pattern)) {
            format = r.format;
            relativeTime = true;
            return MP::DateTimeType;
        }
    }

    static const char *const fractions[] = {"#/#",  "#.#/#",  "#/#.#",  "#.#/#.#",
                                            "##/#", "##.#/#", "##/#.#", "##.#/#.#"};
    for (const char *f : fractions) {
        if (startsWith(rest, 0, f))
            return numberType;
    }

    const QChar digit = QLatin1Char('#');
    const QChar point = QLatin1Char('.');
    // A lone sign leaves nothing here and is text, as is a rest that starts with an exponent.
    if (rest.isEmpty() || (rest.at(0) != digit && rest.at(0) != point))
        return MP::TextType;
    int i = 0;
    while (i < rest.size()) {
        const QChar c = rest.at(i);
        // Digit runs and points must alternate; two of the same class in a row end the number. For
        // "1.5e3", or "#.#e#", the loop stops at 3 and the exponent is checked there.
        const bool repeated = i + 1 < rest.size() && rest.at(i + 1) == c;
        if ((c != digit && c != point) || repeated)
            break;
        ++i;
    }
    if (i == rest.size())
        return numberType;
    if (startsWith(rest, i, "e#") || startsWith(rest, i, "e-#") || startsWith(rest, i, "e+#"))
        return numberType;
    if (startsWith(rest, i, "d#") || startsWith(rest, i, "d-#") || startsWith(rest, i, "d+#"))
        return MP::DoubleType;
    // An exponent written with the day character, as in "1d5", has given double above whatever the
    // default column type.
    return MP::TextType;
}

// The result does not depend on which argument is which: text wins over date, then double, integer
// and float. Float comes last, so integers arriving in a float column make it an integer column.
MP::DataTypes CheckDataPriority(MP::DataTypes incoming, MP::DataTypes existing)
{
    if (incoming == MP::TextType || existing == MP::TextType)
        return MP::TextType;
    if (incoming == MP::DateTimeType || existing == MP::DateTimeType)
        return MP::DateTimeType;
    if (incoming == MP::DoubleType || existing == MP::DoubleType)
        return MP::DoubleType;
    if (incoming == MP::IntegerType || existing == MP::IntegerType)
        return MP::IntegerType;
    return MP::FloatType;
}

bool isEmptyCell(QString text, const NumberSettings &settings)
{
    if (text.isEmpty())
        return true;
    // A single space is not empty here; the text is not trimmed.
    return text.size() == 1 &&
           (text.at(0) == settings.decimalPoint || text.at(0) == settings.missingValueChar);
}
