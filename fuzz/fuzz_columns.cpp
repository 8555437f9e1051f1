// Feeds arbitrary bytes to the column, header and curve-fit record readers.
// A reader that reads out of bounds or allocates without bound is caught by
// the sanitizers; one that breaks its promise on failure stops the run.

#include "ColumnReaders.h"
#include "FuzzReaders.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Fonts of zero or negative size are common in garbage and only warn.
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzReaders::runOneInput(data, size, ColumnReaders::ReaderCount, ColumnReaders::run);
}
