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

#include <QtGlobal>

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plainnumbers {
// Eight digit values, the first in the lowest byte, as one number.
Q_ALWAYS_INLINE std::uint64_t eightDigits(std::uint64_t w)
{
    w = w * 10 + (w >> 8);
    return (((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
}
// The n (at most 8) digits at s as a number; s has 8 bytes to read.
Q_ALWAYS_INLINE std::uint64_t someDigits(const char *s, int n)
{
    if (n == 0)
        return 0;
    std::uint64_t w;
    std::memcpy(&w, s, 8);
    return eightDigits((w - 0x3030303030303030ull) << (8 * (8 - n)));
}
Q_ALWAYS_INLINE std::uint64_t digits(const char *s, int n)
{
    static const std::uint64_t powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    return n <= 8 ? someDigits(s, n) : someDigits(s, 8) * powers[n - 8] + someDigits(s + 8, n - 8);
}
} // namespace plainnumbers

// A short decimal at p, as std::from_chars (general format) reads it, in
// the cases where its value is exact arithmetic: at most 15 significant
// digits and a power of ten of at most 22, whose product or quotient in
// double is correctly rounded. Answers the position after the number, or
// nullptr for every other case (the caller then asks std::from_chars). At
// least 40 bytes from p on are readable.
Q_ALWAYS_INLINE const char *shortDecimalAt(const char *p, double &value)
{
#if defined(__SSE2__)
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static const std::uint64_t scale[] = {1,           10,           100,           1000,           10000,
                                          100000,      1000000,      10000000,      100000000,      1000000000,
                                          10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
                                          1000000000000000};
    const bool negative = *p == '-';
    p += negative;
    // Two blocks: fifteen digits and a point still end inside them.
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
    // Signed compares: bytes from 0x80 on are below '0'.
    const __m128i below = _mm_set1_epi8('0' - 1), above = _mm_set1_epi8('9' + 1);
    const std::uint64_t digitMask =
        std::uint64_t(unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(low, below), _mm_cmplt_epi8(low, above))))) |
        std::uint64_t(unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(high, below), _mm_cmplt_epi8(high, above)))))
            << 16;
    const int whole = __builtin_ctzll(~digitMask);
    if (whole > 15)
        return nullptr;
    const char *q = p + whole;
    int fraction = 0;
    std::uint64_t mantissa;
    if (*q == '.') {
        fraction = __builtin_ctzll(~(digitMask >> (whole + 1)));
        if (whole + fraction > 15 || whole + fraction == 0)
            return nullptr;
        mantissa = plainnumbers::digits(p, whole) * scale[fraction] + plainnumbers::digits(q + 1, fraction);
        q += 1 + fraction;
    } else {
        if (whole == 0)
            return nullptr;
        mantissa = plainnumbers::digits(p, whole);
    }
    int exponent = -fraction;
    if ((*q | 0x20) == 'e') {
        const char *e = q + 1;
        const bool smaller = *e == '-';
        e += *e == '-' || *e == '+';
        const char *first = e;
        int n = 0;
        while (e - first < 3 && unsigned(*e - '0') < 10)
            n = n * 10 + (*e++ - '0');
        if (e == first || unsigned(*e - '0') < 10)
            return nullptr;
        exponent += smaller ? -n : n;
        q = e;
    }
    if (exponent < -22 || exponent > 22)
        return nullptr;
    const double m = double(std::int64_t(mantissa));
    const double v = exponent < 0 ? m / powers[-exponent] : m * powers[exponent];
    value = negative ? -v : v;
    return q;
#else
    (void)p;
    (void)value;
    return nullptr;
#endif
}
