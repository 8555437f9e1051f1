// Feeds the curve-fit numerics arbitrary pairs (NaN, infinities, huge and
// tiny values, the undefined marker, repeated x), orders, curve-point counts,
// scales and LOWESS parameters (tests/curvefit/FitFuzzBody.h). Every routine
// must either refuse or leave coefficients and curve values that are finite
// (undefined ones as the marker).

#include "FuzzReaders.h"
#include "curvefit/FitFuzzBody.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    // Curves of more points run the same loops, slower; the count clamps
    // are tested apart.
    FitFuzz::pointCountLimit() = 1000;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FitFuzz::runOne(data, size);
    return 0;
}
