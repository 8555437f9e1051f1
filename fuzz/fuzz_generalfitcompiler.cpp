// Compiles arbitrary general-fit equation and partial texts
// (tests/curvefit/GeneralFitFuzzBody.h): the compiler fails or leaves a
// program that fits its steps, with parameter fields that agree.

#include "FuzzReaders.h"
#include "curvefit/GeneralFitFuzzBody.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    GeneralFitFuzz::runCompiler(data, size);
    return 0;
}
