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
// The n (at most 19) digits at s; s has n + 7 bytes to read.
Q_ALWAYS_INLINE std::uint64_t digits(const char *s, int n)
{
    static const std::uint64_t powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    if (n <= 8)
        return someDigits(s, n);
    if (n <= 16)
        return someDigits(s, 8) * powers[n - 8] + someDigits(s + 8, n - 8);
    return (someDigits(s, 8) * 100000000 + someDigits(s + 8, 8)) * powers[n - 16] +
           someDigits(s + 16, n - 16);
}

constexpr int SmallestPowerOfFive = -342;
constexpr int PowersOfFive = 308 - SmallestPowerOfFive + 1;
extern const std::uint64_t powersOfFive[PowersOfFive][2];

// The double nearest to w * 10^q (w not 0, q from -342 to 308), rounded to
// even as std::from_chars rounds, by one or two 64-bit products with the
// leading 128 bits of 5^q: the decimal's power of two is exact, and the
// bits of 5^q that the products leave out can move the result only where
// the low word of the product is all ones, which is answered as unsure.
// False then, and for results below the normal range or past the largest
// double: the caller asks std::from_chars.
Q_ALWAYS_INLINE bool nearestDouble(std::uint64_t w, int q, double &value)
{
    const int zeros = __builtin_clzll(w);
    w <<= zeros;
    const std::uint64_t *five = powersOfFive[q - SmallestPowerOfFive];
    unsigned __int128 product = static_cast<unsigned __int128>(w) * five[0];
    std::uint64_t high = std::uint64_t(product >> 64), low = std::uint64_t(product);
    // 55 bits are kept: when the 9 below them are all ones, a carry from the
    // next word could reach them.
    if ((high & 0x1FF) == 0x1FF) {
        const std::uint64_t next = std::uint64_t((static_cast<unsigned __int128>(w) * five[1]) >> 64);
        low += next;
        high += low < next;
        if (low == ~std::uint64_t(0) && (q < -27 || q > 55))
            return false;
    }
    const int top = int(high >> 63);
    const int shift = top + 9;
    std::uint64_t mantissa = high >> shift;
    // The power of two of 10^q's leading bits, floor(q * log2(10)) + 63, biased.
    int power2 = ((217706 * q) >> 16) + 63 + top - zeros + 1023;
    if (power2 <= 0)
        return false;
    // A tie in the products is a true tie only for these powers, whose 5^q
    // the 128 bits hold whole; it then rounds to even.
    if (low <= 1 && q >= -4 && q <= 23 && (mantissa & 3) == 1 && (mantissa << shift) == high)
        mantissa &= ~std::uint64_t(1);
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >= (std::uint64_t(2) << 52)) {
        mantissa = std::uint64_t(1) << 52;
        ++power2;
    }
    if (power2 >= 0x7FF)
        return false;
    const std::uint64_t bits = (mantissa & ~(std::uint64_t(1) << 52)) | (std::uint64_t(power2) << 52);
    std::memcpy(&value, &bits, sizeof value);
    return true;
}
} // namespace plainnumbers

// A decimal of at most 19 digits at p (sign, digits with one optional
// point, an exponent of at most three digits), as std::from_chars (general
// format) reads it, with the same bits: in exact arithmetic where the digits
// and the power of ten are exact doubles, else by nearestDouble's exact
// rounding. Answers the position after the number, or nullptr for every
// other case and where nearestDouble is unsure (the caller then asks
// std::from_chars). At least 40 bytes from p on are readable.
Q_ALWAYS_INLINE const char *shortDecimalAt(const char *p, double &value)
{
#if defined(__SSE2__) && defined(__SIZEOF_INT128__)
    static const double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static const std::uint64_t scale[] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000,
                                          10000000000000000000u};
    const bool negative = *p == '-';
    p += negative;
    // Two blocks: nineteen digits and a point still end inside them.
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
    // Signed compares: bytes from 0x80 on are below '0'.
    const __m128i below = _mm_set1_epi8('0' - 1), above = _mm_set1_epi8('9' + 1);
    const std::uint64_t digitMask =
        std::uint64_t(unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(low, below), _mm_cmplt_epi8(low, above))))) |
        std::uint64_t(unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(high, below), _mm_cmplt_epi8(high, above)))))
            << 16;
    const int whole = __builtin_ctzll(~digitMask);
    if (whole > 19)
        return nullptr;
    const char *q = p + whole;
    int fraction = 0;
    std::uint64_t mantissa;
    if (*q == '.') {
        fraction = __builtin_ctzll(~(digitMask >> (whole + 1)));
        if (whole + fraction > 19 || whole + fraction == 0)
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
    double v;
    if (whole + fraction <= 15 && exponent >= -22 && exponent <= 22) {
        // Both the digits and the power of ten are exact doubles: one
        // product or quotient rounds once, correctly, and costs less here
        // than the products of nearestDouble. (The count of digits, not the
        // value, chooses: a column's numbers then keep to one road.)
        const double m = double(std::int64_t(mantissa));
        v = exponent < 0 ? m / powers[-exponent] : m * powers[exponent];
    } else if (mantissa == 0) {
        v = 0.0;
    } else if (exponent < plainnumbers::SmallestPowerOfFive ||
               exponent >= plainnumbers::SmallestPowerOfFive + plainnumbers::PowersOfFive) {
        return nullptr;
    } else if (!plainnumbers::nearestDouble(mantissa, exponent, v)) {
        return nullptr;
    }
    value = negative ? -v : v;
    return q;
#else
    (void)p;
    (void)value;
    return nullptr;
#endif
}
