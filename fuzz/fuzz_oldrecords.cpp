// Feeds arbitrary bytes to the old table and label records and the old font
// list: the first byte picks the reader (a table block in the newer or the
// older layout, then its conversion; one of the four label forms, then its
// conversion; the font list). A table's grid stays whole and the stream's
// byte order comes back whatever happens. An input that fails belongs in
// tests/legacy/fixtures/fail/ as records-*.bin, whole.

#include "FuzzReaders.h"
#include "legacy/LegacyFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startApplication();
    if (!LegacyFuzzInputs::readRecordInput(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size))))
        std::abort();
    return 0;
}
