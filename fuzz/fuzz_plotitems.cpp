// Feeds bytes to the reader of the plot-items clipboard record (what any
// program may put on the clipboard under that form) and, with the first byte
// odd, to the reader of one entry's undo record. Both must end at the bytes'
// end or at the first damaged item and leave a sound order list.

#include "FuzzReaders.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    Plot plot(MPApplication::instance()->getMasterPlotSettings(), 16, nullptr);
    plot.getPlotSettings().initDimensions(QRectF(0, 0, 600, 600));
    if (data[0] & 1)
        plot.readUndoObjectFromStream(bytes, 1, -1);
    else
        PlotClipboardRecords::addObjectsFromBuffer(plot, bytes, 1, true);
    if (!plot.checkOrderList().isEmpty())
        std::abort();
    return 0;
}
