// Runs a general fit on arbitrary pairs, weights, curve ranges and scales
// (tests/curvefit/GeneralFitFuzzBody.h): a success stores only finite numbers
// or the undefined marker, a failure leaves the fit as it was. A fit here
// ends after MaxPasses passes: every pass runs the same step, so the fits
// that would take the full limit (each some seconds under the sanitizers)
// reach the limit's failure sooner and reach nothing more on the way; the
// test replaying the stored inputs gives them the full limit.

#include "FuzzReaders.h"
#include "curvefit/GeneralFitFuzzBody.h"

namespace {
constexpr int MaxPasses = 50;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GeneralFitFuzz::runFit(data, size, MaxPasses);
    return 0;
}
