// Feeds a type code and a drawing-object holder record behind it: what reads
// must write back the same bytes, is drawn, hit-tested, moved and resized,
// edited through the operations of its kind and drawn for a printer.

#include "FuzzReaders.h"
#include "plot/canvas/DrawObjectFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::useDejaVuFontsOnly();
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DrawObjectFuzzing::exerciseInput(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
