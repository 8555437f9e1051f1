// Feeds arbitrary bytes to the records of the old plot and style layouts: the
// first byte picks a record family and its layout variant (the pie variants,
// the selection selectors, the short forms, the object kinds of an object
// list); the rest is read, converted to the current type, built back into a
// record and written. An input that fails belongs in
// tests/legacy/fixtures/fail/oldplot/, whole.

#include "FuzzReaders.h"
#include "legacy/OldPlotRecordInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startApplication();
    if (!OldPlotRecordInputs::runInput(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size))))
        std::abort();
    return 0;
}
