/*
 * Generates repeatable pseudo-random numbers from one shared 48-bit state, which each draw
 * advances and seeding replaces.
 */
#include "formula/CalcRandom.h"

#include <QtGlobal>

namespace {
constexpr quint64 Multiplier = 0x5DEECE66DULL;
constexpr quint64 Increment = 0xB;
constexpr quint64 Mask48 = (quint64(1) << 48) - 1;

quint64 randomState = 0x1234ABCD330EULL;
} // namespace

double myrand()
{
    randomState = (Multiplier * randomState + Increment) & Mask48;
    const double low = double(randomState & 0xFFFF);
    const double middle = double((randomState >> 16) & 0xFFFF);
    const double high = double((randomState >> 32) & 0xFFFF);
    // Equals the state divided by 2 to the 48th, so the result is at least 0 and below 1.
    return ((low * (1.0 / 65536.0) + middle) * (1.0 / 65536.0) + high) * (1.0 / 65536.0);
}

void mysrand(long seed)
{
    randomState = ((quint64(seed) & 0xFFFFFFFFULL) << 16) | 0x330EULL;
}
