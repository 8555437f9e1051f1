// Runs a general fit on arbitrary pairs, weights, curve ranges and scales
// (tests/curvefit/GeneralFitFuzzBody.h): a success stores only finite numbers
// or the undefined marker, a failure leaves the fit as it was.

#include "FuzzReaders.h"
#include "curvefit/GeneralFitFuzzBody.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GeneralFitFuzz::runFit(data, size);
    return 0;
}
