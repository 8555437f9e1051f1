#pragma once

// The program's value for a missing, invalid or undefined number; its negative
// stands for minus infinity. Numerical routines return it instead of infinities
// and NaNs, so callers test for one finite value only.
constexpr double MPLargeNumber = 1.79e308;
