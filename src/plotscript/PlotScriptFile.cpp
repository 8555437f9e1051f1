#include "plotscript/PlotScriptFile.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "core/MPDefs.h"
#include "core/NumberSettings.h"
#include "core/StreamHelpers.h"
#include "core/TextHelpers.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/NativeHeader.h"
#include "docfiles/PlotFile.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/PlotScriptData.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"

#include <QDataStream>
#include <QFile>
#include <QPointer>
#include <QTextCodec>

#include <exception>

namespace
{

enum : int { NoError = 0, ReadError = 12, WriteFailed = 13, UnsupportedVersion = 16 };

// Bytes of the volume record of the older files, read and ignored.
constexpr int OldVolumeBytes = 64 + 4 + 2 + 4 + 2;
constexpr int OldTemplateNameBytes = 256;
constexpr int OldPrefixBytes = 40;
constexpr int OldReservedBytes = 17;

MPApplication *app()
{
    return MPApplication::instance();
}

QByteArray scriptKind()
{
    return GetDataStreams().plotScriptFileKind.toLatin1();
}

OldScriptSelectionReader &oldSelectionReader()
{
    static OldScriptSelectionReader reader;
    return reader;
}

PlotWindow *newTemplateWindow()
{
    return app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 0, false, true);
}

// The next int16 of the stream without taking it; false when there is none.
bool peekVersion(QDataStream &stream, int &version)
{
    QIODevice *device = stream.device();
    if (!device || stream.status() != QDataStream::Ok)
        return false;
    const QByteArray bytes = device->peek(2);
    if (bytes.size() != 2)
        return false;
    version = qint16((quint8(bytes.at(0)) << 8) | quint8(bytes.at(1)));
    return true;
}

// A counted text of the older files; false when the count is more than the
// stream holds, so that no count is ever allocated unread.
bool readOldText(QDataStream &stream, QStringList &lines)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (count <= 0)
        return true;
    if (count > NativeHeader::bytesLeft(stream)) {
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    QByteArray bytes(count, '\0');
    readByteArray(stream, bytes.data(), count);
    if (stream.status() != QDataStream::Ok)
        return false;
    QTextCodec *codec = GetApplicationDefaultCodec();
    QString text = codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
    normalizeEOL(text);
    const QStringList split = text.split(GetConstNumberSettings().lfChar);
    lines.clear();
    for (const QString &line : split)
        lines.append(line.trimmed());
    return true;
}

// A fixed-size text field of the older files, ended by its first zero byte.
QString readOldName(QDataStream &stream, int size)
{
    QByteArray bytes(size, '\0');
    readByteArray(stream, bytes.data(), size);
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    QTextCodec *codec = GetApplicationDefaultCodec();
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

int oldSaveType(int mode)
{
    switch (mode) {
    case 0: return 0;
    case 1: return 1;
    case 3: return isWinOS() ? 7 : 4;
    case 4: return 2;
    case 5:
    case 8: return 5;
    case 6: return 3;
    default: return 4;
    }
}

// The template plot file of an older script, beside it; a template that is
// missing or fails to read leaves the script without it.
void readOldTemplate(PlotScriptData &script, const QString &path, bool &report)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    PlotWindow *window = newTemplateWindow();
    if (!window)
        return;
    int version = 0;
    if (readPlotFile(file, window, report, version) != NoError) {
        window->closeWindow(MP::DiscardChanges);
    } else {
        window->setFilePath(path);
        // Saved again only through Save As, in the current version.
        window->setSaveToFilePath(false);
        script.plotAttached = true;
        script.attachedPlotId = window->getWindowId();
        script.templatePlotType = window->getPlotType();
        window->adjustMenuState();
    }
    app()->setLayoutNeedsUpdate(true);
}

bool readPlotScriptFormatOld(QDataStream &stream, PlotScriptWindow *window, int version, bool &report,
                             const QFileInfo &info)
{
    const OldScriptSelectionReader &readSelection = oldSelectionReader();
    if (!readSelection || version < PlotScriptFile::FirstVersion || version > PlotScriptFile::LastOldVersion)
        return true;
    PlotScriptData script;
    qint16 attached = 0;
    stream >> attached;
    if (stream.skipRawData(OldVolumeBytes) != OldVolumeBytes)
        return true;
    const QString templateName = readOldName(stream, OldTemplateNameBytes);
    qint16 autoSave = 0, saveMode = 0, autoPrint = 0, printMode = 0, templateType = 0;
    stream >> autoSave >> saveMode >> autoPrint >> printMode >> templateType;
    script.autoSave = autoSave != 0;
    script.saveType = oldSaveType(saveMode);
    script.autoPrint = autoPrint != 0;
    script.printMode = printMode != 0 ? 1 : 0;
    script.templatePlotType = templateType;
    script.filePrefix = readOldName(stream, OldPrefixBytes);
    if (!readOldText(stream, script.titles) || !readOldText(stream, script.legends))
        return true;
    qint16 groups = 0;
    stream >> groups;
    if (stream.status() != QDataStream::Ok)
        return true;
    if (groups > 0) {
        script.groups.clear();
        const int form = version == 1 ? 2 : version == 2 ? 1 : 0;
        for (int g = 0; g < groups; ++g) {
            PlotSelection selection;
            if (readSelection(stream, form, selection) || stream.status() != QDataStream::Ok)
                return true;
            script.groups.append(selection);
        }
    }
    if (stream.skipRawData(OldReservedBytes) != OldReservedBytes)
        return true;
    // The template sits beside the script: a name that would lead elsewhere
    // is no template of it.
    const bool plainName = !templateName.isEmpty() && !templateName.contains(QLatin1Char('/')) &&
                           !templateName.contains(QLatin1Char('\\')) && templateName != QLatin1String("..");
    if (attached != 0 && plainName)
        readOldTemplate(script, info.path() + GetMiscString(MiscStrings::Misc167) + templateName, report);
    window->getScriptWidget()->setAllValues(script, true);
    return false;
}

// The embedded template: a plot-file stream of the current versions. Null
// with failed clear when no window could be made for it (the script then
// loads without it); null with failed set when the template cannot be read,
// every window it made closed again.
PlotWindow *readEmbeddedTemplate(QDataStream &stream, bool &report, bool &failed)
{
    failed = true;
    int version = 0;
    if (!peekVersion(stream, version) || version < PlotFile::FirstCurrentVersion || version > PlotFile::CurrentVersion)
        return nullptr;
    int versionRead = 0;
    int result = 0;
    PlotWindow *window = readPlotWindowFromStream(stream, report, versionRead, result);
    failed = !window && result != MP::NoWindow;
    return window;
}

bool readPlotScriptFormatGTE50(QDataStream &stream, PlotScriptWindow *window, bool &report, const QFileInfo &info)
{
    const QByteArray kind = scriptKind();
    int kindLength = 0;
    if (!NativeHeader::readStart(stream, kind, PlotScriptFile::KindBytes, GetDataStreams().maxStreamVersion,
                                 kindLength))
        return true;
    qint8 attached = 0;
    stream >> attached;
    NativeHeader::skipFill(stream, kindLength, PlotScriptFile::KindBytes);
    if (stream.status() != QDataStream::Ok)
        return true;
    PlotScriptData script;
    script.readFromStream(stream);
    // A stored id names a window of the run that wrote the file: without
    // the template read here it would point at whichever window has it now.
    script.attachedPlotId = -1;
    QPointer<PlotWindow> plot;
    if (attached != 0) {
        bool failed = false;
        plot = readEmbeddedTemplate(stream, report, failed);
        if (failed)
            return true;
        if (plot) {
            plot->setWindowTitle(info.completeBaseName());
            plot->resetWindowSize(false);
            plot->setWindowChanged(false);
            script.attachedPlotId = plot->getWindowId();
        }
    }
    if (stream.status() != QDataStream::Ok) {
        if (plot)
            plot->closeWindow(MP::DiscardChanges);
        return true;
    }
    window->getScriptWidget()->setAllValues(script, true);
    return false;
}

// A file that cannot be read leaves the default script, never part of one.
void resetScript(PlotScriptWindow &window)
{
    window.getScriptWidget()->resetDefaults();
    window.getScriptWidget()->updateAllControls();
}

} // namespace

void setOldScriptSelectionReader(OldScriptSelectionReader reader)
{
    oldSelectionReader() = std::move(reader);
}

int readPlotScriptFile(QIODevice &file, const QFileInfo &info, PlotScriptWindow *window, bool &report,
                       int &version)
{
    if (!window || !window->getScriptWidget())
        return ReadError;
    QDataStream stream(&file);
    stream.setVersion(GetDataStreams().streamVersion);
    qint16 fileVersion = 0;
    stream >> fileVersion;
    if (stream.status() != QDataStream::Ok) {
        resetScript(*window);
        return ReadError;
    }
    version = fileVersion;
    // The older versions come with the legacy selection records.
    if (fileVersion < PlotScriptFile::FirstVersion || fileVersion > PlotScriptFile::CurrentVersion ||
        (fileVersion <= PlotScriptFile::LastOldVersion && !oldSelectionReader())) {
        resetScript(*window);
        return UnsupportedVersion;
    }
    const bool failed = readPlotScriptFileFormat(stream, window, fileVersion, report, info);
    if (failed)
        resetScript(*window);
    window->setWindowChanged(false);
    return failed ? ReadError : NoError;
}

bool readPlotScriptFileFormat(QDataStream &stream, PlotScriptWindow *window, short version, bool &report,
                              const QFileInfo &info)
{
    if (!window || !window->getScriptWidget())
        return true;
    try {
        if (version == PlotScriptFile::CurrentVersion)
            return readPlotScriptFormatGTE50(stream, window, report, info);
        return readPlotScriptFormatOld(stream, window, version, report, info);
    } catch (const std::exception &) {
        return true;
    }
}

bool doSavePlotScriptFile(PlotScriptWindow *window, QDataStream &stream)
{
    const PlotScriptWidget *widget = window ? window->getScriptWidget() : nullptr;
    if (!widget)
        return true;
    stream << qint16(PlotScriptFile::CurrentVersion);
    if (stream.status() != QDataStream::Ok)
        return true;
    const QByteArray kind = scriptKind();
    NativeHeader::writeStart(stream, kind, GetDataStreams().plotScriptFileVersion);
    const bool attached = widget->hasAttachedPlot();
    stream << qint8(attached ? 1 : 0);
    NativeHeader::writeFill(stream, kind.size(), PlotScriptFile::KindBytes);
    widget->getScriptData().writeToStream(stream, PlotScriptFile::CurrentVersion);
    int result = NoError;
    if (attached) {
        PlotWindow *plot = GetPlotWindowFromId(widget->getAttachedPlotId());
        result = plot ? saveAsPlotVersion(stream, plot, MP::PlotFileV23, true) : int(WriteFailed);
    }
    return result != NoError || stream.status() != QDataStream::Ok;
}

bool savePlotScriptFile(PlotScriptWindow *window, const QString &path)
{
    if (!window)
        return true;
    // Only a complete file replaces the one there.
    return !AtomicSave::saveStream(path, [window](QDataStream &stream) {
        stream.setVersion(GetDataStreams().streamVersion);
        return doSavePlotScriptFile(window, stream);
    });
}

void installPlotScriptFiles()
{
    documentWriters().plotScript = savePlotScriptFile;
    documentReaders().plotScript = openPlotScriptInWindow;
}
