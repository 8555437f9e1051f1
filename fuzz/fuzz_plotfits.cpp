// Builds a small plot from arbitrary bytes (plot type, selection groups with
// columns and rows outside the window, fit lists with foreign kinds, display
// ids and point counts, fit options) and runs the Curve Fit command, a
// recalculation and a rebuild (tests/curvefit/PlotFitFuzzBody.h).

#include "FuzzReaders.h"
#include "curvefit/PlotFitFuzzBody.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PlotFitFuzz::runOne(data, size);
    return 0;
}
