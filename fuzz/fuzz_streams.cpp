// Feeds arbitrary bytes to the shared stream record readers. A reader that
// reads out of bounds is caught by the sanitizers; one that breaks its
// promise on failure (a record changed by a read that threw, success from a
// failed stream) stops the run.

#include "FuzzReaders.h"
#include "StreamReaders.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzReaders::runOneInput(data, size, StreamReaders::ReaderCount, StreamReaders::run);
}
