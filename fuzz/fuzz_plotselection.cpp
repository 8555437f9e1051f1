// Feeds arbitrary bytes to the plot selection reader. A read that does not
// throw leaves at most 40 groups of at most 100 columns, and what it read
// writes back to bytes that read again to the same record. A refused read
// leaves the selection as it was, and one that fails verification is empty.

#include "FuzzReaders.h"

#include "core/MPException.h"
#include "plot/canvas/PlotSelection.h"

#include <QDataStream>

#include <cstdlib>
#include <cstring>

namespace
{

QByteArray written(const PlotSelection &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    s.writeToStream(out, 0);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    static PlotSelection before;
    before.m_numGroups = 1;
    before.m_numColumns[0] = 2;
    before.m_columns[0][1] = 7;
    PlotSelection s = before;
    QDataStream in(bytes);
    try {
        s.readFromStream(in);
    } catch (const MPException &) {
        if (written(s) != written(before))
            std::abort();
        return 0;
    }
    if (s.m_numGroups < 0 || s.m_numGroups > PlotSelection::MaxGroups)
        std::abort();
    for (int g = 0; g < s.m_numGroups; ++g)
        if (s.m_numColumns[g] < 0 || s.m_numColumns[g] > PlotSelection::MaxColumns)
            std::abort();
    const QByteArray again = written(s);
    PlotSelection back;
    QDataStream in2(again);
    back.readFromStream(in2);
    if (written(back) != again)
        std::abort();
    // A selection that fails verification is left empty.
    if (s.verifyPlotSelection(false) && s.groupCount() != 0)
        std::abort();
    return 0;
}
