// Feeds the whole input to the plot record reader. A record that reads must
// leave an order list that passes its check, with every walk ending; one
// that does not must leave the plot as it was.

#include "FuzzReaders.h"
#include "plot/canvas/PlotRecordFuzzing.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Plot *plot = [] {
        auto *p = new Plot(MPApplication::instance()->getMasterPlotSettings(), 1, nullptr);
        static PlotRecordFuzzing::FitBytesWindow window;
        p->setWindowLink(&window);
        return p;
    }();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    if (!PlotRecordFuzzing::readRecord(*plot, bytes).promiseKept)
        std::abort();
    return 0;
}
