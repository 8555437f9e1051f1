#pragma once

// The calculator's uniform random numbers: the 48-bit linear congruential
// generator of the drand48 family, kept here with its own state so that the
// sequence is the same on every platform, whatever the C library does. The
// state starts at 0x1234ABCD330E and nothing seeds it, so every run of the
// program draws the same sequence.

// Advances the state; the new state as a double in [0, 1).
double myrand();
// Sets the state to (seed mod 2^32) * 2^16 + 0x330E.
void mysrand(long seed);
