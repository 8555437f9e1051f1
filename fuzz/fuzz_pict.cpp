// Feeds arbitrary bytes to the PICT renderer: the first three bytes give the
// target's width and height (signed, so zero and negative sizes come up) and
// the text scale, the rest is the picture, drawn onto a 64 x 64 image. The
// painter must come back as it was. An input that fails belongs in
// tests/legacy/fixtures/fail/ as pict-*.bin, whole.

#include "FuzzReaders.h"
#include "legacy/LegacyFuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startApplication();
    if (!LegacyFuzzInputs::drawPictInput(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size))))
        std::abort();
    return 0;
}
