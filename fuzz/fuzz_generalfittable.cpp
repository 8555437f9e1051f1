// Reads arbitrary bytes as a general-fit library record
// (tests/curvefit/GeneralFitFuzzBody.h): the reader throws or leaves at most
// 30 fits with 30 slots that hold valid indexes or nothing.

#include "FuzzReaders.h"
#include "curvefit/GeneralFitFuzzBody.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GeneralFitFuzz::runTable(data, size);
    return 0;
}
