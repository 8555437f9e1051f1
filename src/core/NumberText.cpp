#include "core/NumberText.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace
{

// 5 x 10^-k: adding it rounds the k-th digit of a mantissa in 1..10.
const double RoundingTable[17] = {5.0,  0.5,   0.05,  5e-3,  5e-4,  5e-5,  5e-6,  5e-7, 5e-8,
                                  5e-9, 5e-10, 5e-11, 5e-12, 5e-13, 5e-14, 5e-15, 5e-16};

// Digit counts beyond any double's worth are cut here so that the counting
// below cannot overflow.
constexpr int MaxFormatDigits = 1000;

// Only the first 16 significant digits of a value are computed.
constexpr int ComputedDigits = 16;

inline bool isSettingsDigit(QChar c, const NumberSettings &ns)
{
    return c >= ns.zeroDigit && c <= ns.nineDigit;
}

inline int floorDiv3(int n)
{
    return n >= 0 ? n / 3 : -((-n + 2) / 3);
}

// The digits of a mantissa m in 0..10 as the general path reads them: each
// the whole part of m, m then becomes (m - digit) * 10 in doubles.
struct DoubleDigits {
    double m = 0;
    static constexpr bool lost = false;
    void start(double mantissa) { m = mantissa; }
    int next()
    {
        int d = static_cast<int>(m);
        // Rounding in the scaling can leave m a hair outside 0..10.
        if (d > 9)
            d = 9;
        else if (d < 0)
            d = 0;
        m = (m - d) * 10;
        return d;
    }
    template <class Put>
    void write(const Put &put, int count, ushort zero)
    {
        for (int i = 0; i < count; ++i)
            put(i, static_cast<ushort>(zero + next()));
    }
};

// The tens and units of 0..99.
constexpr unsigned char DigitPairs[200] = {
#define MP_PAIRS(t) t, 0, t, 1, t, 2, t, 3, t, 4, t, 5, t, 6, t, 7, t, 8, t, 9
    MP_PAIRS(0), MP_PAIRS(1), MP_PAIRS(2), MP_PAIRS(3), MP_PAIRS(4),
    MP_PAIRS(5), MP_PAIRS(6), MP_PAIRS(7), MP_PAIRS(8), MP_PAIRS(9)
#undef MP_PAIRS
};

// The same digits from the mantissa's bits: m is F / 2^s exactly, m - digit
// is exact, and (m - digit) * 10 is 10F / 2^s rounded to 53 significant bits
// as the double product is, so the integer steps repeat the double ones
// bit for bit with a shift and a mask in place of two conversions.
struct IntegerDigits {
    quint64 f = 0;
    quint64 mask = 0;
    int s = 0;
    // A product 10F / 2^s is a multiple of 2^i at the i-th step and below
    // 2^(s + 4), so it can need more than 53 bits only in the first s - 50
    // steps (none for m from 4 up, two for m below 2).
    int roundingSteps = 0;
    bool zero = false;
    bool first = true;
    // Set where a digit came out above 9, which the double steps clamp and
    // these do not follow.
    bool lost = false;
    void start(double mantissa)
    {
        // Below 1 only for a zero value, whose c digits stay below 1 as
        // 5 x 10^-c is multiplied up: all zeros.
        zero = !(mantissa >= 1);
        if (zero)
            return;
        quint64 bits = 0;
        std::memcpy(&bits, &mantissa, sizeof bits);
        const int exponent = int((bits >> 52) & 0x7ff) - 1023; // 0..3 for 1 <= m < 10
        s = 52 - exponent;
        mask = (quint64(1) << s) - 1;
        f = (bits & ((quint64(1) << 52) - 1)) | (quint64(1) << 52);
        roundingSteps = s - 50;
        first = true;
    }
    int next()
    {
        if (zero)
            return 0;
        if (!first) {
            quint64 p = f * 10; // below 10 x 2^s < 2^56
            const int length = roundingSteps-- > 0 ? 64 - __builtin_clzll(p | 1) : 0;
            if (length > 53) {
                const int cut = length - 53;
                const quint64 half = quint64(1) << (cut - 1);
                const quint64 rest = p & ((half << 1) - 1);
                p -= rest;
                if (rest > half || (rest == half && (p & (half << 1))))
                    p += half << 1;
            }
            f = p;
        }
        first = false;
        const quint64 d = f >> s;
        lost |= d > 9;
        f &= mask;
        return int(d);
    }
    // Past the rounding steps every product is exact, so the digits that
    // follow are those of the remaining fraction F / 2^s, read two at a time
    // as the whole parts of a 64-bit fraction times 100.
    template <class Put>
    void write(const Put &put, int count, ushort zeroDigit)
    {
        int i = 0;
        for (; i < count && (first || roundingSteps > 0); ++i)
            put(i, static_cast<ushort>(zeroDigit + next()));
        if (i == count)
            return;
        if (zero) {
            for (; i < count; ++i)
                put(i, zeroDigit);
            return;
        }
        quint64 fraction = f << (64 - s); // f is below 2^s
        for (; count - i >= 2; i += 2) {
            const unsigned __int128 product = static_cast<unsigned __int128>(fraction) * 100;
            const unsigned pair = static_cast<unsigned>(product >> 64);
            fraction = static_cast<quint64>(product);
            put(i, static_cast<ushort>(zeroDigit + DigitPairs[2 * pair]));
            put(i + 1, static_cast<ushort>(zeroDigit + DigitPairs[2 * pair + 1]));
        }
        if (i < count)
            put(i, static_cast<ushort>(zeroDigit + static_cast<unsigned>(
                                                      (static_cast<unsigned __int128>(fraction) * 10) >> 64)));
    }
};

// The characters of one number text, written straight into a string's
// storage, which holds room for the longest.
struct DirectText {
    enum { Capacity = 64 };
    QChar *text = nullptr;
    int size = 0;
    void append(QChar c) { text[size++] = c; }
};

// The fast path takes digit counts up to this and magnitudes in
// [FastSmallest, FastLargest), where the scaling takes a few steps and no
// text outgrows a DirectText.
constexpr int FastMaxDigits = 20;
constexpr double FastSmallest = 1e-12;
constexpr double FastLargest = 1e15;

// Returns false where the digit source lost its way (never for the double
// steps).
template <class Sink, class Digits = DoubleDigits>
bool formatNumber(Sink &out, double value, int digits, int notation, const NumberSettings &ns)
{
    if (!std::isfinite(value))
        value = NonFiniteStandIn;
    if (digits > MaxFormatDigits)
        digits = MaxFormatDigits;
    else if (digits < -MaxFormatDigits)
        digits = -MaxFormatDigits;

    double m = value;
    if (value < 0) { // -0 is not below zero and gets no sign
        out.append(ns.minusSign);
        m = -value;
    }

    int n = 0;
    if (m > 0) {
        while (m < 1) {
            m *= 10;
            --n;
        }
        while (m >= 10) {
            m /= 10;
            ++n;
        }
    }

    int mode =
        (notation >= ScientificNotation && notation <= EngineeringNotation) ? notation : GeneralNotation;
    if (mode == FixedNotation && digits + n >= 20)
        mode = GeneralNotation;

    int c;
    switch (mode) {
    case ScientificNotation:
        c = digits + 1;
        break;
    case FixedNotation:
        c = digits + n + 1;
        break;
    case EngineeringNotation: {
        const int d = digits < 1 ? 1 : digits;
        const int r = n - 3 * floorDiv3(n);
        c = d > r ? d : r + 1;
        break;
    }
    default:
        c = digits < 1 ? 1 : digits;
        if (n >= c || n <= -5)
            mode = ScientificNotation;
        break;
    }

    if (c >= 0) {
        m += RoundingTable[c < ComputedDigits ? c : ComputedDigits];
        if (m >= 10) {
            ++n;
            if (mode != ScientificNotation)
                ++c;
            m = 1;
        }
    }

    int p;
    bool withExponent = false;
    int exponent = n;
    if (mode == ScientificNotation) {
        p = 1;
        withExponent = true;
    } else if (mode == EngineeringNotation) {
        exponent = 3 * floorDiv3(n);
        p = n - exponent + 1;
        withExponent = true;
    } else if (n >= 0) {
        p = n + 1;
    } else {
        out.append(ns.zeroDigit);
        out.append(ns.decimalPoint);
        const int zeros = c > 0 ? -n - 1 : digits;
        for (int i = 0; i < zeros; ++i)
            out.append(ns.zeroDigit);
        p = 0;
    }

    const ushort zero = ns.zeroDigit.unicode();
    Digits source;
    source.start(m);
    // c digits, the first ComputedDigits computed and zeros after them, with
    // the point after the first p when p falls inside them.
    const int made = c < ComputedDigits ? c : ComputedDigits;
    const int pointAt = p > 0 && p < c ? p : c;
    if constexpr (std::is_same_v<Sink, DirectText>) {
        // Each digit straight to its place: no run is copied, so no wide
        // read waits on the narrow writes before it.
        QChar *d = out.text + out.size;
        const auto put = [d, pointAt](int i, ushort digit) { d[i + (i >= pointAt)] = QChar(digit); };
        if (made > 0)
            source.write(put, made, zero);
        for (int i = made; i < c; ++i)
            put(i, zero);
        if (pointAt < c)
            d[pointAt] = ns.decimalPoint;
        if (c > 0)
            out.size += c + (pointAt < c);
    } else {
        ushort computed[ComputedDigits];
        if (made > 0)
            source.write([&computed](int i, ushort digit) { computed[i] = digit; }, made, zero);
        for (int i = 0; i < c; ++i) {
            out.append(i < made ? QChar(computed[i]) : ns.zeroDigit);
            if (i + 1 == pointAt && pointAt < c)
                out.append(ns.decimalPoint);
        }
    }

    if (withExponent) {
        out.append(ns.exponentChar);
        out.append(exponent >= 0 ? ns.plusSign : ns.minusSign);
        const int a = exponent >= 0 ? exponent : -exponent;
        if (a >= 100)
            out.append(QChar(static_cast<ushort>(zero + (a / 100) % 10)));
        out.append(QChar(static_cast<ushort>(zero + (a / 10) % 10)));
        out.append(QChar(static_cast<ushort>(zero + a % 10)));
    }
    return !source.lost;
}

const QLocale &parsingLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

// The plain form [sign] digits [point digits] [e [sign] digits] that nearly
// every number text takes, read without the locale's copy of the text into
// bytes and its checks. from_chars rounds correctly, as the locale's reader
// does, so the value is the same to the bit; false for any other text, for
// a value that overflows or underflows to zero, and for texts longer than
// the buffer, all of which the locale reads as before.
bool readPlainNumber(QStringView text, double &value)
{
    enum { Longest = 64 };
    const int n = int(text.size());
    if (n == 0 || n > Longest)
        return false;
    const QChar *s = text.data();
    char bytes[Longest];
    int at = 0;
    int i = 0;
    const auto digits = [&](bool &nonZero) {
        const int start = i;
        for (; i < n; ++i) {
            const ushort u = s[i].unicode();
            if (u < '0' || u > '9')
                break;
            nonZero |= u != '0';
            bytes[at++] = char(u);
        }
        return i > start;
    };
    if (s[0] == QLatin1Char('-'))
        bytes[at++] = '-', ++i;
    else if (s[0] == QLatin1Char('+'))
        ++i; // from_chars takes no plus sign
    bool nonZero = false;
    if (!digits(nonZero))
        return false;
    if (i < n && s[i] == QLatin1Char('.')) {
        bytes[at++] = '.';
        ++i;
        if (!digits(nonZero))
            return false;
    }
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        bytes[at++] = 'e';
        ++i;
        if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
            bytes[at++] = char(s[i++].unicode());
        bool ignored = false;
        if (!digits(ignored))
            return false;
    }
    if (i != n)
        return false;
    double parsed = 0;
    const std::from_chars_result result = std::from_chars(bytes, bytes + at, parsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != bytes + at || !std::isfinite(parsed) ||
        (parsed == 0 && nonZero))
        return false;
    value = parsed;
    return true;
}

// The length validateDoubleString cuts a number text to.
int validatedLength(const QChar *s, int len, const NumberSettings &ns)
{
    bool seenPoint = false;
    for (int i = 0; i < len; ++i) {
        if (s[i] == ns.decimalPoint) {
            if (seenPoint) {
                len = i;
                break;
            }
            seenPoint = true;
        }
    }
    for (int i = len - 1; i >= 0; --i) {
        if (s[i].isDigit())
            return i + 1;
    }
    return len;
}

double convertBuffer(const NumberTextBuffer &b, const NumberSettings &ns)
{
    const int len = validatedLength(b.constData(), b.size(), ns);
    return CLocaleToDouble(QStringView(b.constData(), len));
}

// The character walk of checkAtof (floating) and checkAtol (integer).
bool checkNumberText(const QString &input, bool floating)
{
    if (input.isEmpty())
        return false;
    const QString text = input.trimmed();
    if (text.isEmpty())
        return false;
    const NumberSettings &ns = GetConstNumberSettings();

    bool error = false, point = false, sign = false, exponent = false, space = false, digitAfterSpace = false,
         slash = false;
    const int len = text.size();
    for (int i = 0; i < len && !error; ++i) {
        const QChar c = text.at(i);
        if (isSettingsDigit(c, ns)) {
            if (space)
                digitAfterSpace = true;
        } else if (c == ns.decimalPoint) {
            if (!floating || point)
                error = true;
            point = true;
        } else if (c == ns.minusSign || c == ns.plusSign) {
            if (sign)
                error = true;
            sign = true;
        } else if (c == ns.exponentChar || c == ns.upperExponentChar || c == ns.dayChar ||
                   c == ns.upperDayChar) {
            if (!floating || exponent)
                error = true;
            exponent = true;
            sign = false;
        } else if (c.isSpace()) {
            space = true;
        } else if (c == ns.groupSeparator || c == ns.currencySymbol) {
            // allowed anywhere
        } else if (c == ns.dateSeparator) {
            if (!floating || slash)
                error = true;
            slash = true;
            space = false;
            digitAfterSpace = false;
            while (i + 1 < len && text.at(i + 1).isSpace())
                ++i;
        } else {
            error = true;
        }
    }
    if (error || digitAfterSpace) {
        MPBeep();
        return true;
    }
    return false;
}

} // namespace

namespace
{

// The walk of one whole number text. The characters of the number are
// gathered in the C locale's form as they are read, so that the value
// comes from the same walk: a mantissa, and for a fraction its numerator
// and denominator.
class WholeNumberWalk
{
public:
    WholeNumberWalk(QStringView text, const NumberSettings &ns, NumberTextForms forms)
        : text(text), ns(ns), cellForms(forms == NumberTextForms::CellText), end(int(text.size()))
    {
        point = ns.decimalComma && cellForms ? ns.groupSeparator : ns.decimalPoint;
        group = ns.decimalComma && cellForms ? ns.decimalPoint : ns.groupSeparator;
    }

    bool read(double &value)
    {
        while (i < end && text.at(i).isSpace())
            ++i;
        while (end > i && text.at(end - 1).isSpace())
            --end;
        bool currency = false;
        bool sign = false;
        bool negative = false;
        for (int k = 0; k < 2 && i < end; ++k) {
            if (cellForms && !currency && text.at(i) == ns.currencySymbol) {
                currency = true;
                ++i;
            } else if (!sign && isSign(text.at(i))) {
                sign = true;
                negative = IsMinusSign(text.at(i), ns);
                ++i;
            }
        }
        NumberTextBuffer first;
        if (negative)
            first.append(QLatin1Char('-'));
        bool fraction = false;
        if (!mantissa(cellForms, fraction, first))
            return false;
        if (i == end)
            return finish(first, value);
        const QChar c = text.at(i);
        if (c == ns.exponentChar || c == ns.upperExponentChar ||
            (cellForms && (c == ns.dayChar || c == ns.upperDayChar))) {
            first.append(QLatin1Char('e'));
            ++i;
            if (i < end && isSign(text.at(i))) {
                if (IsMinusSign(text.at(i), ns))
                    first.append(QLatin1Char('-'));
                ++i;
            }
            const int digitsFrom = i;
            while (i < end && isDigit(text.at(i)))
                appendDigit(first, text.at(i++));
            return i > digitsFrom && i == end && finish(first, value);
        }
        if (!cellForms)
            return false;
        // A fraction, or a whole number, white space and a fraction; the
        // sign belongs to the first number, and to all of a mixed one.
        skipSpaces();
        NumberTextBuffer numerator;
        bool mixed = false;
        if (!fraction && at(i) != ns.dateSeparator) {
            bool part = false;
            if (!mantissa(false, part, numerator))
                return false;
            mixed = true;
            skipSpaces();
        }
        if (at(i) != ns.dateSeparator)
            return false;
        ++i;
        skipSpaces();
        NumberTextBuffer denominator;
        bool part = false;
        if (!mantissa(false, part, denominator) || i != end)
            return false;
        const double whole = mixed ? convert(first) : 0.0;
        const double top = convert(mixed ? numerator : first);
        const double bottom = convert(denominator);
        if (bottom == 0) {
            value = whole;
        } else {
            const double share = top / bottom;
            value = std::signbit(whole) ? whole - std::fabs(share) : whole + share;
        }
        return true;
    }

private:
    QChar at(int k) const { return k < end ? text.at(k) : QChar(); }
    bool isSign(QChar c) const { return c == ns.plusSign || IsMinusSign(c, ns); }
    bool isDigit(QChar c) const { return isSettingsDigit(c, ns); }
    void appendDigit(NumberTextBuffer &out, QChar c) const
    {
        out.append(QChar(ushort('0' + (c.unicode() - ns.zeroDigit.unicode()))));
    }
    void skipSpaces()
    {
        while (i < end && text.at(i).isSpace())
            ++i;
    }
    // Digits, group separators between them when allowed, one decimal
    // point; true when at least one digit was read.
    bool mantissa(bool grouped, bool &fraction, NumberTextBuffer &out)
    {
        int digits = 0;
        fraction = false;
        while (i < end) {
            const QChar c = text.at(i);
            const bool groupMark = grouped && c == group && !fraction && digits > 0 && isDigit(at(i + 1));
            if (isDigit(c)) {
                ++digits;
                appendDigit(out, c);
            } else if (c == point && !fraction) {
                fraction = true;
                out.append(QLatin1Char('.'));
            } else if (!groupMark) {
                break;
            }
            ++i;
        }
        return digits > 0;
    }
    // As the cell text reads it: a point with no digit after it ends nothing.
    static double convert(const NumberTextBuffer &b)
    {
        const int size = b.size() > 0 && b.at(b.size() - 1) == QLatin1Char('.') ? b.size() - 1 : b.size();
        return CLocaleToDouble(QStringView(b.constData(), size));
    }
    static bool finish(const NumberTextBuffer &b, double &value)
    {
        value = convert(b);
        return true;
    }

    QStringView text;
    const NumberSettings &ns;
    const bool cellForms;
    int i = 0;
    int end;
    QChar point;
    QChar group;
};

// The C locale's characters, for the plain form of text other programs wrote.
const NumberSettings &plainSettings()
{
    static const NumberSettings settings = [] {
        NumberSettings s;
        s.decimalPoint = QLatin1Char('.');
        s.groupSeparator = QLatin1Char(',');
        s.plusSign = QLatin1Char('+');
        s.minusSign = QLatin1Char('-');
        s.exponentChar = QLatin1Char('e');
        s.upperExponentChar = QLatin1Char('E');
        s.zeroDigit = QLatin1Char('0');
        s.oneDigit = QLatin1Char('1');
        s.nineDigit = QLatin1Char('9');
        return s;
    }();
    return settings;
}

} // namespace

bool ReadWholeNumberText(QStringView text, const NumberSettings &settings, NumberTextForms forms, double &value)
{
    WholeNumberWalk walk(text, forms == NumberTextForms::Plain ? plainSettings() : settings, forms);
    double read = 0;
    if (!walk.read(read))
        return false;
    value = read;
    return true;
}

bool IsWholeNumberText(QStringView text, const NumberSettings &settings)
{
    double ignored = 0;
    return ReadWholeNumberText(text, settings, NumberTextForms::CellText, ignored);
}

void AppendFtoa(QString &out, double value, int digits, int notation, const NumberSettings &settings)
{
    formatNumber(out, value, digits, notation, settings);
}

void AppendFtoa(NumberTextBuffer &out, double value, int digits, int notation, const NumberSettings &settings)
{
    formatNumber(out, value, digits, notation, settings);
}

bool FastFtoa(QString &out, double value, int digits, int notation, const NumberSettings &settings)
{
    const double magnitude = std::fabs(value);
    if (digits < 0 || digits > FastMaxDigits || !(magnitude < FastLargest) ||
        (magnitude != 0 && !(magnitude >= FastSmallest)))
        return false;
    // Written over the string's own storage when it is not shared.
    out.reserve(DirectText::Capacity);
    DirectText text;
    text.text = out.data();
    const bool made = formatNumber<DirectText, IntegerDigits>(text, value, digits, notation, settings);
    // A text of the old length leaves the old terminator where it was.
    if (text.size != out.size())
        out.resize(text.size);
    return made;
}

void AssignFtoa(QString &out, double value, int digits, int notation, const NumberSettings &settings)
{
    if (FastFtoa(out, value, digits, notation, settings))
        return;
    out.resize(0); // keeps the storage
    formatNumber(out, value, digits, notation, settings);
}

QString myFtoa(double value, int digits, int notation)
{
    QString out;
    out.reserve(32);
    formatNumber(out, value, digits, notation, GetConstNumberSettings());
    return out;
}

QString IntlFtoa(double value, int digits, int notation, bool keepTrailingZeros)
{
    QString out = myFtoa(value, digits, notation);
    if (!keepTrailingZeros)
        RemoveTrailingZeros(out);
    if (GetConstNumberSettings().decimalComma)
        ExchangeCommaPeriod(out);
    return out;
}

void AddGroupSeparator(QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    const int size = text.size();
    int first = 0;
    while (first < size && !isSettingsDigit(text.at(first), ns))
        ++first;
    if (first == size)
        return;
    int end = first;
    while (end < size && isSettingsDigit(text.at(end), ns))
        ++end;
    const int separators = (end - first - 1) / 3;
    if (separators == 0)
        return;

    text.resize(size + separators);
    QChar *d = text.data();
    std::memmove(d + end + separators, d + end, static_cast<size_t>(size - end) * sizeof(QChar));
    int dst = end + separators - 1;
    int fromEnd = 0;
    for (int src = end - 1; src >= first; --src) {
        d[dst--] = d[src];
        if (++fromEnd % 3 == 0 && src > first)
            d[dst--] = ns.groupSeparator;
    }
}

void TrailingZeroRange(QStringView text, const NumberSettings &settings, int &start, int &end)
{
    const int size = static_cast<int>(text.size());
    start = end = size;
    if (!text.contains(settings.decimalPoint))
        return;
    for (int i = size - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == settings.exponentChar || c == settings.upperExponentChar) {
            start = end = i;
            break;
        }
    }
    while (start > 0 && text.at(start - 1) == settings.zeroDigit)
        --start;
    if (start > 0 && text.at(start - 1) == settings.decimalPoint)
        --start;
}

void RemoveTrailingZeros(QString &text)
{
    int start = 0, end = 0;
    TrailingZeroRange(text, GetConstNumberSettings(), start, end);
    if (start < end)
        text.remove(start, end - start);
}

void ExchangeCommaPeriod(QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    const QChar point = ns.decimalPoint;
    const QChar group = ns.groupSeparator;
    const int size = text.size();
    const QChar *s = text.constData();
    int i = 0;
    while (i < size && s[i] != point && s[i] != group)
        ++i;
    if (i == size)
        return;
    QChar *d = text.data();
    for (; i < size; ++i) {
        if (d[i] == point)
            d[i] = group;
        else if (d[i] == group)
            d[i] = point;
    }
}

QString &validateDoubleString(QString &text, const NumberSettings &settings)
{
    text.truncate(validatedLength(text.constData(), text.size(), settings));
    return text;
}

double CLocaleToDouble(QStringView text)
{
    double value = 0;
    if (readPlainNumber(text, value))
        return value;
    return parsingLocale().toDouble(text);
}

double CLocaleToLong(QStringView text)
{
    return static_cast<double>(parsingLocale().toLongLong(text));
}

double FiniteOrStandIn(double value)
{
    return std::isfinite(value) ? value : NonFiniteStandIn;
}

int ClampToInt(double value)
{
    value = FiniteOrStandIn(value);
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

void AppendInteger(QString &out, double value)
{
    const qint64 v = ClampToInt(value);
    if (v < 0)
        out.append(QLatin1Char('-'));
    quint64 magnitude = static_cast<quint64>(v < 0 ? -v : v);
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        out.append(QLatin1Char(digits[--count]));
}

double IntlAtof(QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    if (ns.decimalComma)
        ExchangeCommaPeriod(text);
    text.remove(ns.groupSeparator);
    validateDoubleString(text, ns);
    return FiniteOrStandIn(CLocaleToDouble(text));
}

double IntlAtof(const QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    NumberTextBuffer b;
    for (QChar c : text) {
        if (ns.decimalComma) {
            if (c == ns.decimalPoint)
                c = ns.groupSeparator;
            else if (c == ns.groupSeparator)
                c = ns.decimalPoint;
        }
        if (c != ns.groupSeparator)
            b.append(c);
    }
    return FiniteOrStandIn(convertBuffer(b, ns));
}

double smartAtof(const QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    enum { Start = 0, WholeRead = 1, NumeratorRead = 3 };
    NumberTextBuffer b;
    int s = Start;
    double w = 0;
    double u = 0;
    const ushort zero = ns.zeroDigit.unicode(), nine = ns.nineDigit.unicode(), point = ns.decimalPoint.unicode(),
                 minus = ns.minusSign.unicode(), plus = ns.plusSign.unicode(), exponent = ns.exponentChar.unicode(),
                 upperExponent = ns.upperExponentChar.unicode();
    for (const QChar c : text) {
        // The characters of a number, which nearly every text holds alone,
        // in one test: no branch to guess at each change from digits.
        const ushort k = c.unicode();
        if (((k >= zero) & (k <= nine)) | (k == point) | (k == minus) | (k == plus) | (k == exponent) |
            (k == upperExponent)) {
            b.append(c);
        } else if (c == ns.dayChar || c == ns.upperDayChar) {
            b.append(ns.exponentChar);
        } else if (c == ns.groupSeparator || c == ns.currencySymbol) {
            continue;
        } else if (c == ns.dateSeparator) {
            if (s == NumeratorRead)
                continue;
            u = s == WholeRead ? w : 0;
            if (!b.isEmpty()) {
                w = u;
                u = convertBuffer(b, ns);
            } else {
                w = 0;
            }
            b.clear();
            s = NumeratorRead;
        } else if (s == Start && !b.isEmpty()) {
            w = convertBuffer(b, ns);
            b.clear();
            s = WholeRead;
        }
    }

    double result;
    if (s == Start) {
        result = b.isEmpty() ? 0 : convertBuffer(b, ns);
    } else if (s == WholeRead || b.isEmpty()) {
        result = w;
    } else {
        const double d = convertBuffer(b, ns);
        if (d == 0) {
            result = w;
        } else {
            // The sign of a mixed number belongs to all of it: -3 1/4 is -3.25.
            const double fraction = u / d;
            result = std::signbit(w) ? w - std::fabs(fraction) : w + fraction;
        }
    }
    return FiniteOrStandIn(result);
}

double smartAtol(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const NumberSettings &ns = GetConstNumberSettings();
    NumberTextBuffer b;
    for (const QChar c : text) {
        if (c == ns.decimalPoint)
            break;
        if (c != ns.groupSeparator && c != ns.currencySymbol)
            b.append(c);
    }
    if (b.isEmpty())
        return 0;
    return CLocaleToLong(QStringView(b.constData(), b.size()));
}

bool checkAtof(QString text)
{
    return checkNumberText(text, true);
}

bool checkAtol(QString text)
{
    return checkNumberText(text, false);
}

bool CheckNumberFormat(QString text, MP::DataTypes type)
{
    if (GetConstNumberSettings().decimalComma)
        ExchangeCommaPeriod(text);
    switch (type) {
    case MP::DateTimeType:
        return false;
    case MP::IntegerType:
        return checkAtol(text);
    default:
        return checkAtof(text);
    }
}

bool IsNumberValid(QString text, MP::DataTypes type)
{
    return CheckNumberFormat(text, type);
}

void AppendUnsigned(QString &out, quint32 value, int minDigits, const NumberSettings &settings)
{
    // A 32-bit value has at most ten digits.
    char digits[10];
    int own = 0;
    for (quint32 v = value; v != 0; v /= 10)
        digits[own++] = static_cast<char>(v % 10);
    const int count = qMin(qMax(own, minDigits), 10);
    const ushort zero = settings.zeroDigit.unicode();
    for (int i = count - 1; i >= 0; --i)
        out.append(QChar(static_cast<ushort>(zero + (i < own ? digits[i] : 0))));
}

QString mpui2a(unsigned int value, int minDigits)
{
    QString out;
    out.reserve(10);
    AppendUnsigned(out, value, minDigits, GetConstNumberSettings());
    return out;
}

QString mpui2a(int value, int minDigits)
{
    return mpui2a(static_cast<unsigned int>(value), minDigits);
}

int DigitValue(QChar digit, const NumberSettings &settings)
{
    return isSettingsDigit(digit, settings) ? digit.unicode() - settings.zeroDigit.unicode()
                                            : digit.digitValue();
}

double ReadDigitRun(QStringView text, int &position, int &count, const NumberSettings &settings)
{
    const int size = static_cast<int>(text.size());
    // A position outside the text would read outside it.
    int pos = qBound(0, position, size);
    count = 0;
    while (pos < size && !text.at(pos).isDigit())
        ++pos;
    double value = 0;
    while (pos < size) {
        const QChar c = text.at(pos);
        if (!c.isDigit())
            break;
        value = value * 10 + DigitValue(c, settings);
        ++pos;
        ++count;
    }
    position = pos;
    return value;
}

double mpa2d(const QString &text, int &position, int &count)
{
    if (text.isEmpty())
        return 0;
    return FiniteOrStandIn(ReadDigitRun(text, position, count, GetConstNumberSettings()));
}

int mpa2i(const QString &text, int &position, int &count)
{
    return ClampToInt(mpa2d(text, position, count));
}

void ExchangeLatin1Char(unsigned char *text, unsigned char from, unsigned char to)
{
    if (!text)
        return;
    for (; *text; ++text) {
        if (*text == from)
            *text = to;
    }
}
