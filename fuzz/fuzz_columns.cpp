// Feeds arbitrary bytes to the column, header and curve-fit record readers.
// A reader that reads out of bounds or allocates without bound is caught by
// the sanitizers; one that breaks its promise on failure stops the run.

#include "ColumnReaders.h"
#include "FuzzReaders.h"

#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Fonts of zero or negative size are common in garbage and only warn.
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every row takes at least its two-byte fill word, so a column of more
    // rows than the bytes can only run short, as one just past them does,
    // and 4096 rows already pass the block reads' stack buffers (4096 bytes):
    // a larger count reaches nothing more. Without the bound most of the
    // time went to making columns of up to a million rows.
    return FuzzReaders::runOneInput(data, size, ColumnReaders::ReaderCount, [](int reader, const QByteArray &bytes) {
        return ColumnReaders::run(reader, bytes, std::max(4096, int(bytes.size())));
    });
}
