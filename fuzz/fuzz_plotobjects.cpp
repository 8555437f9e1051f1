// Feeds a type code and a drawing-object holder record to the holder's
// factory and reader; what reads must write back the same bytes and is drawn,
// hit-tested, moved and resized on a small plot.

#include "FuzzReaders.h"
#include "plot/canvas/PlotFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PlotFuzzing::exerciseHolder(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
