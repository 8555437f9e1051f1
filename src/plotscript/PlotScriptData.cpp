/*
 * Holds the defaults of a plot-script record, turns its save type into a file type and moves the
 * record to and from a QDataStream. Writer and reader share one layout: a tagged header, the flags
 * and numbers, the file prefix, two counted text lists, then the counted selections. A change of
 * order or width must be made on both sides.
 */
#include "plotscript/PlotScriptData.h"

#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "plot/settings/SettingsStream.h"

#include <QDataStream>
#include <utility>

void PlotScriptData::resetDefaults()
{
    autoPrint = false;
    autoSave = false;
    plotAttached = false;
    saveType = 0;
    printMode = 0;
    templatePlotType = -1;
    attachedPlotId = -1;
    filePrefix.clear();
    titles.clear();
    legends.clear();
    groups.clear();
}

FileTypes::FileTypeId PlotScriptData::getFileTypeId() const
{
    // Types 0 and 1, and values outside the list, give the plot file. Off Windows 6 and 7 become
    // TIFF, the same type that 4 gives.
    switch (saveType) {
    case 2: return FileTypes::Bmp;
    case 3: return FileTypes::Jpeg;
    case 4: return FileTypes::Tiff;
    case 5: return FileTypes::Png;
    case 6: return isWinOS() ? FileTypes::Wmf : FileTypes::Tiff;
    case 7: return isWinOS() ? FileTypes::Emf : FileTypes::Tiff;
    case 8: return FileTypes::Svg;
    case 9: return FileTypes::Pdf;
    default: return FileTypes::PlotFile;
    }
}

void PlotScriptData::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << autoPrint << autoSave << plotAttached << saveType << printMode << templatePlotType << attachedPlotId
           << filePrefix;
    for (const QStringList *list : {&titles, &legends}) {
        stream << qint32(list->size());
        for (const QString &text : *list)
            stream << text;
    }
    stream << qint32(groups.size());
    for (const PlotSelection &group : groups)
        group.writeToStream(stream, 23);
}

namespace {

// A counted list of strings; each takes at least its 4-byte length.
QStringList readStrings(QDataStream &stream)
{
    // The count is checked against the bytes left before reserve uses it, so a damaged count
    // cannot ask for a huge allocation.
    const qint32 count = readListCount(stream, 4);
    QStringList list;
    list.reserve(count);
    for (qint32 i = 0; i < count; ++i) {
        QString text;
        stream >> text;
        checkReadStatus(stream);
        list.append(text);
    }
    return list;
}

} // namespace

void PlotScriptData::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Everything is read into a local record and moved over at the very end, so an exception on
    // the way leaves this one as it was.
    PlotScriptData r;
    stream >> r.autoPrint >> r.autoSave >> r.plotAttached >> r.saveType >> r.printMode >> r.templatePlotType >>
        r.attachedPlotId >> r.filePrefix;
    checkReadStatus(stream);
    // Metafiles are written only where they can be drawn.
    if (!isWinOS() && (r.saveType == 6 || r.saveType == 7))
        r.saveType = 4;
    r.titles = readStrings(stream);
    r.legends = readStrings(stream);
    // A selection block is at least its 8-byte header.
    const qint32 count = readListCount(stream, 8);
    for (qint32 i = 0; i < count; ++i) {
        PlotSelection group;
        group.readFromStream(stream);
        r.groups.append(group);
    }
    *this = std::move(r);
}
