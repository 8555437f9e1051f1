// Feeds arbitrary bytes to the label and style-run readers (first byte even:
// a label, odd: a run). A reader that breaks its promise on failure stops the
// run; the sanitizers catch reads out of bounds in the reader and in the
// measuring and drawing of what it read.

#include "FuzzReaders.h"
#include "LabelReaders.h"
#include "LeakCheckAtExit.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzLeaks::checkAtExitUnlessAsked(argc, argv);
    FuzzReaders::useDejaVuFontsOnly();
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzReaders::runOneInput(data, size, LabelReaders::ReaderCount, LabelReaders::run);
}
