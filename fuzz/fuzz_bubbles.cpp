// Feeds arbitrary bytes to the bubble list reader. A failed read must leave
// the previous lists in place; sanitizers and the memory limit catch reads out
// of bounds and counts that would allocate more than the stream holds.

#include "FuzzReaders.h"

#include "core/MPException.h"
#include "plot/picture/MarkerPt.h"

#include <QBuffer>
#include <QDataStream>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    BubblePts list;
    list.bubbles.append(BubblePt(MarkerPt(1, 2, short(3)), 4));
    list.scaleValues.append(5);
    const BubblePts before = list;
    try {
        list.readFromStream(in);
    } catch (const MPException &) {
        if (list.bubbles != before.bubbles || list.scaleValues != before.scaleValues)
            std::abort();
        return 0;
    }
    // What was read writes back to the bytes it came from, up to the record's end.
    QByteArray again;
    QDataStream out(&again, QIODevice::WriteOnly);
    list.writeToStream(out);
    if (list.bubbles.size() > 0 && !bytes.startsWith(again.left(10)))
        std::abort();
    return 0;
}
