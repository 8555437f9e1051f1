// Runs a general fit on arbitrary pairs, weights, curve ranges and scales
// (tests/curvefit/GeneralFitFuzzBody.h): a success stores only finite numbers
// or the undefined marker, a failure leaves the fit as it was. A fit here
// ends after MaxPasses passes: every pass runs the same step, so the fits
// that would take the full limit (each some seconds under the sanitizers)
// reach the limit's failure sooner and reach nothing more on the way; the
// test replaying the stored inputs gives them the full limit. A fit's time
// is its passes times its pairs times 2 x parameters + 1 model runs, so most
// inputs (a count byte below 200) take at most 16 pairs and 25 passes: past
// the 9 pairs that 9 parameters need, more pairs run the same loops, and
// passes after 25 the same step (a stalled fit meets the damping bound by
// its 18th); the inputs of the whole form reach the rest.

#include "FuzzReaders.h"
#include "curvefit/GeneralFitFuzzBody.h"

namespace {
constexpr int MaxPasses = 50;
constexpr GeneralFitFuzz::FitBounds MostInputs{16, 25};
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GeneralFitFuzz::runFit(data, size, MaxPasses, MostInputs);
    return 0;
}
