// Feeds arbitrary bytes to the plot settings reader, which reaches every
// record nested in it. A read that does not throw must leave the stream
// intact, and a failed read must leave each list whole: the old one or a
// complete new one. Sanitizers catch reads out of bounds.

#include "FuzzReaders.h"

#include "core/MPException.h"
#include "plot/settings/PlotSettings.h"

#include <QDataStream>

#include <cstdlib>

namespace
{

bool listsWhole(const PlotSettings &after, const PlotSettings &before)
{
    return after.variables.size() == PlotSettings::VariableSlots &&
           after.errorBars.size() == PlotSettings::VariableSlots &&
           after.labelAttributes.size() == PlotSettings::LabelKinds &&
           after.arrowHeads.size() == ArrowHead::StyleCount &&
           (after.buildLabelAttributes.size() == PlotSettings::LabelKinds ||
            after.buildLabelAttributes == before.buildLabelAttributes);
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
    static const PlotSettings before(0);
    PlotSettings settings = before;
    QDataStream in(bytes);
    bool threw = false;
    try {
        settings.readFromStream(in);
    } catch (const MPException &) {
        threw = true;
    }
    if (!threw && in.status() != QDataStream::Ok)
        std::abort();
    if (!listsWhole(settings, before))
        std::abort();
    return 0;
}
