// Feeds arbitrary bytes to the shared stream record readers. The first byte
// picks the reader; the rest is the stream. A reader that reads out of
// bounds is caught by the sanitizers; one that breaks its promise on failure
// (a record changed by a read that threw, success from a failed stream)
// stops the run here.

#include "StreamReaders.h"
#include "app/MPApplication.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The readers decode 8-bit text through the application's codec list.
    static int argc = 1;
    static char name[] = "fuzz_streams";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static MPApplication *app = new MPApplication(argc, argv, MPApplication::StartupMode::InitOnly);
    Q_UNUSED(app)
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int reader = data[0] % StreamReaders::ReaderCount;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (!StreamReaders::run(reader, bytes).promiseKept)
        std::abort();
    return 0;
}
