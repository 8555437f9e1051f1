// Feeds a plot label record to its reader; what reads must write back the
// same bytes and is drawn with its symbol, measured, hit-tested, moved and
// resized on a small plot.

#include "FuzzReaders.h"
#include "LeakCheckAtExit.h"
#include "plot/canvas/PlotFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzLeaks::checkAtExitUnlessAsked(argc, argv);
    FuzzReaders::useDejaVuFontsOnly();
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PlotFuzzing::exerciseLabel(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
