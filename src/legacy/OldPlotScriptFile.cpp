/*
 * Registers a callback that turns an old selection record into a PlotSelection.
 */
#include "legacy/OldPlotScriptFile.h"

#include "legacy/plot42/OldPlotTypeRecords.h"
#include "plotscript/PlotScriptFile.h"

#include <QDataStream>

namespace OldPlotScriptFile {

void installOldPlotScriptHooks()
{
    setOldScriptSelectionReader([](QDataStream &stream, int form, PlotSelection &selection) {
        Carbon_MPv42VSelect record;
        record.readFromStream(stream, form);
        // True reports failure to the caller, and selection then keeps what it held before.
        if (stream.status() != QDataStream::Ok)
            return true;
        selection = record.getPlotSelection();
        return false;
    });
}

} // namespace OldPlotScriptFile
