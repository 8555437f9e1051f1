/*
 * Saves a plot window in the native plot format and reads it back, on paths as well as on open
 * streams. A version word leads the stream and picks the way: old versions go through the hooks,
 * later ones through doSaveAsPlotVersion and doReadPlotFormatGTEv50, which must keep the same
 * parts in the same order. Wrappers around these turn exceptions into failure results, and the
 * path-based functions add the atomic replacement, the window's state and the messages. The hook
 * slots live in one static object that reading and writing share.
 */
#include "docfiles/PlotFile.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/ProgramFault.h"
#include "core/ImageSettings.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "data/window/DataWindow.h"
#include "core/AtomicSave.h"
#include "docfiles/DataFile.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/NativeHeader.h"
#include "plot/canvas/LegendFitFlag.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/Attributes.h"
#include "plot/windows/PlotWindow.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
// Every native stream of this program is written in this version.
constexpr int BodyStreamVersion = 18;
// The fewest kind-specific bytes a plot header holds: the three flags.
constexpr int LeastKindBytes = 3;
// Sizes of the two optional header parts. With the three flags they give 3 + 8 + 59 = 70, which is
// PlotFile::KindBytes; if one side changes alone, reader and writer disagree on where the fill
// ends.
constexpr int ResolutionBytes = 8;
constexpr int ExportSettingsBytes = 59;

// Writer and reader both take the kind string from here, so they cannot drift apart. The built-in
// string serves when there is no application or its setting is empty.
QByteArray plotFileKind()
{
    MPApplication *app = MPApplication::instance();
    const QString kind = app ? GetDataStreams().plotFileKind : QString();
    return kind.isEmpty() ? QByteArrayLiteral("marigoldPlot/plot-file-binary") : kind.toLatin1();
}

// The highest stream version the reader lets through; 19 when there is no application to ask.
int maxStreamVersion()
{
    MPApplication *app = MPApplication::instance();
    return app ? GetDataStreams().maxStreamVersion : 19;
}

bool ok(const QDataStream &stream)
{
    return stream.status() == QDataStream::Ok;
}

// True for 7 to 20, the versions whose body only the read hook can take; 6 and 21 both fall
// outside.
bool isOldVersion(int version)
{
    return version >= PlotFile::FirstVersion && version <= PlotFile::LastOldVersion;
}

// Export settings from a file, each field kept only within what the export
// settings dialog offers; anything else takes its default.
ImageSettings boundedImageSettings(const ImageSettings &read)
{
    // Starting from the defaults means a rejected field needs no handling: a scalePercent of 2000
    // fails its test below and the default simply stays.
    ImageSettings bounded;
    SetDefaultImageExportSettings(bounded, 0);
    const auto sizeOk = [](const QSizeF &size) {
        // A side of zero passes. One bad side, be it negative, not finite or too long, rejects the
        // whole size, so a stored width is never paired with a default height.
        return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() >= 0 &&
               size.height() >= 0 && size.width() <= MaxImageSideHundredths &&
               size.height() <= MaxImageSideHundredths;
    };
    bounded.sameAsPlotWindow = read.sameAsPlotWindow;
    bounded.useFrameSize = read.useFrameSize;
    if (sizeOk(read.axisSize))
        bounded.axisSize = read.axisSize;
    if (sizeOk(read.frameSize))
        bounded.frameSize = read.frameSize;
    if (read.scalePercent >= 100 && read.scalePercent <= 1944)
        bounded.scalePercent = read.scalePercent;
    bounded.minimizeWhiteSpace = read.minimizeWhiteSpace;
    bounded.imageHasColor = read.imageHasColor;
    bounded.isTransparent = read.isTransparent;
    if (read.screenRatio >= 0 && read.screenRatio <= 7)
        bounded.screenRatio = read.screenRatio;
    if (read.dpiIndex >= 0 && read.dpiIndex <= 13)
        bounded.dpiIndex = read.dpiIndex;
    if (read.jpegQuality >= 0 && read.jpegQuality <= 4)
        bounded.jpegQuality = read.jpegQuality;
    if (read.compression >= 0 && read.compression <= 1)
        bounded.compression = read.compression;
    return bounded;
}

// The embedded data windows of a plot record, written and read here for
// the canvas, which stands below the document files.
void writeEmbeddedData(QDataStream &stream, DataWindow *window)
{
    // Stream errors surface through the stream's status.
    saveAsBinaryVersion(stream, window, DataFile::CurrentVersion);
}

// The start-up installs the older layout's writers; without them (only a
// bare test application runs so) nothing is written.
bool oldLayoutWriterMissing()
{
    ProgramFault::report(QStringLiteral("no writer of older plot files is installed"));
    return true;
}

// The older layout to a path through the hook's stream writer.
int writeOldThroughStream(PlotWindow *window, const QString &path, int version, bool withData)
{
    AtomicSave target(path);
    if (!target.open())
        return 14;
    QDataStream stream(target.device());
    const int result = saveAsOldPlotVersion(stream, window, version, withData, false);
    // commit is called after a failed write too, with false, so that the existing file is not
    // replaced. The writer's own code is kept; 13 is used only when the writer succeeded and the
    // commit did not.
    if (!target.commit(result == 0 && ok(stream)) && result == 0)
        return 13;
    return result;
}
} // namespace

double PlotFile::boundedResolution(double stored)
{
    // The finite test has to come first, because std::clamp would hand a NaN back. A stored 10
    // becomes 18, 1000 becomes 720, and 0 or -5 becomes 72.
    if (!std::isfinite(stored) || stored <= 0)
        return 72.0;
    return std::clamp(stored, MinResolution, MaxResolution);
}

OldPlotFileHooks &oldPlotFileHooks()
{
    // Built on first use, so code that fills the slots early does not depend on the order of
    // static initialisation.
    static OldPlotFileHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- writing

int doSaveAsPlotVersion(QDataStream &stream, PlotWindow *window, int version, bool withData)
{
    if (!window)
        return 13;
    Plot *plot = window->getPlot();
    stream << qint16(version);
    if (!ok(stream))
        return 13;
    const QByteArray kind = plotFileKind();
    NativeHeader::writeStart(stream, kind, BodyStreamVersion);
    // This flag announces the resolution. The pair after it announces the tool attributes, which
    // come near the end of the stream, and the export settings, which come next. All three are set
    // here, so the reader takes each of its optional branches.
    stream << qint8(1);
    writeDouble(stream, plot->getResolution());
    stream << qint8(1) << qint8(1);
    WriteImageExportSettings(stream, window->getImageSettings(), 2);
    // The kind's length enters the fill because a longer kind string leaves less to pad before the
    // tools byte at PlotFile::BodyOffset.
    NativeHeader::writeFill(stream, kind.size(), PlotFile::KindBytes);
    stream << qint8(window->areToolsShown());
    // Opened without its data, the plot still knows which legend entries draw a fit's line.
    rememberLegendFits(*plot);
    plot->writeToStream(stream, version, withData);
    plot->getToolAttributes().writeToStream(stream, version);
    stream << qint32(plot->getLineToolArrowStyle());
    return ok(stream) ? 0 : 13;
}

int saveAsPlotVersion(QDataStream &stream, PlotWindow *window, int version, bool withData)
{
    try {
        return doSaveAsPlotVersion(stream, window, version, withData);
    } catch (...) {
        // The stream may hold part of a plot by now. saveAsBinaryPlot then commits with false, so
        // the partial data does not replace the file.
        return 13;
    }
}

int saveAsOldPlotVersion(QDataStream &stream, PlotWindow *window, int version, bool withData, bool isLayoutPage)
{
    const auto &writer = oldPlotFileHooks().writeStream;
    // Versions 18 and 20 are readable through the hook but not writable, so they give 16 even with
    // a writer installed.
    if (!writer || (version != 17 && version != 19))
        return 16;
    try {
        return writer(stream, window, version, withData, isLayoutPage);
    } catch (...) {
        return 13;
    }
}

int saveAsBinaryPlot(PlotWindow *window, const QString &path, int version, bool withData, bool report)
{
    if (!window)
        return 13;
    int result = 13;
    if (version == 17 || version == 19) {
        const OldPlotFileHooks &hooks = oldPlotFileHooks();
        // Either slot is enough: write deals with the path itself, while writeStream is wrapped by
        // writeOldThroughStream. When both are filled, write is preferred.
        if (!hooks.write && !hooks.writeStream) {
            oldLayoutWriterMissing();
            return 16;
        }
        try {
            result = hooks.write ? hooks.write(window, path, version, withData)
                                 : writeOldThroughStream(window, path, version, withData);
        } catch (...) {
            result = 13;
        }
        // The older layout keeps the window's changes and history.
    } else {
        AtomicSave target(path);
        if (!target.open()) {
            result = 14;
        } else {
            QDataStream stream(target.device());
            result = saveAsPlotVersion(stream, window, version, withData);
            if (!target.commit(result == 0 && ok(stream)) && result == 0)
                result = 13;
        }
        // Only a file in place takes the window's changes.
        if (result == 0 && version == PlotFile::CurrentVersion) {
            window->setWindowChanged(false);
            window->clearUndoStack();
            window->getPlot()->clearOrderListErrors();
        }
    }
    if (result != 0 && report)
        ShowErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
    return result;
}

// ---------------------------------------------------------------- reading

bool readEmbededDataFile(QDataStream &stream, DataWindow *window)
{
    if (!window || !ok(stream))
        return true;
    qint16 version = 0;
    stream >> version;
    if (!ok(stream) || version < DataFile::FirstVersion || version > DataFile::CurrentVersion)
        return true;
    window->setUpdatesEnabled(false);
    bool failed = true;
    {
        // The guard has its own block so that it is gone before clearUndoStack runs. The catch
        // inside keeps an exception from leaving the window with its updates switched off.
        DataWindowNoUndo noUndo(window, true);
        // A local flag: whatever the data reader sets in it is dropped, and the caller learns only
        // whether the read failed.
        bool report = false;
        try {
            failed = readBinaryDataFile(stream, window, DataTableCell(0, 0), version, false, report);
        } catch (...) {
            failed = true;
        }
        if (!failed)
            emit window->DWPostedNoteChanged(!window->getPostedNoteText().isEmpty());
    }
    window->clearUndoStack();
    window->setUpdatesEnabled(true);
    window->setWindowChanged(false);
    return failed;
}

bool doReadPlotFormatGTEv50(QDataStream &stream, PlotWindow *window, int version, bool &report)
{
    Q_UNUSED(report)
    if (!window || version <= PlotFile::LastOldVersion)
        return true;
    Plot *plot = window->getPlot();
    int kindLength = 0;
    if (!NativeHeader::readStart(stream, plotFileKind(), LeastKindBytes, maxStreamVersion(), kindLength))
        return true;
    // The flags are not adjacent: the resolution sits between the first and the second, so it has
    // to be read before the other two. The status test after them keeps a short stream from
    // steering the optional parts.
    const bool hasResolution = readUByte(stream) != 0;
    // Used as it stands when the file has no resolution. The value is held back until the plot
    // record has been read, and then goes to the window's scale control.
    double resolution = 72.0;
    if (hasResolution)
        resolution = PlotFile::boundedResolution(readDouble(stream));
    const bool hasToolAttributes = readUByte(stream) != 0;
    const bool hasExportSettings = readUByte(stream) != 0;
    if (!ok(stream))
        return true;
    if (hasExportSettings) {
        const ImageSettings read = ReadImageExportSettings(stream, 2);
        if (!ok(stream))
            return true;
        window->setImageSettings(boundedImageSettings(read));
    }
    // The bytes consumed so far must be counted exactly, or the body is read from the wrong place.
    // With both optional parts that is 3 + 8 + 59 = 70, with the resolution alone 11.
    NativeHeader::skipFill(stream, kindLength,
                           LeastKindBytes + (hasResolution ? ResolutionBytes : 0) +
                               (hasExportSettings ? ExportSettingsBytes : 0));
    const bool toolsShown = readUByte(stream) != 0;
    if (!ok(stream))
        return true;
    window->setPlotToolVisible(toolsShown, true);

    // A failure in this read shows only in the stream's status, which the return statement tests,
    // or as an exception, which readPlotFileFormat catches.
    plot->readFromStream(stream, version);
    if (hasToolAttributes) {
        // Read into a local object and applied together with the arrow style only when both
        // arrived whole. A file cut off here does not replace the plot's tool attributes, and the
        // function still reports failure.
        Attributes attributes;
        attributes.readFromStream(stream);
        qint32 arrowStyle = 0;
        stream >> arrowStyle;
        if (ok(stream)) {
            plot->getToolAttributes() = attributes;
            plot->setLineToolArrowStyle(arrowStyle);
            window->setArrowHeadStyle(arrowStyle);
        }
    }
    window->setPlotScaleControlDPI(resolution);
    window->setRulersShown(plot->getShowRulers());
    window->refreshToolValues();
    return !ok(stream);
}

bool doReadPlotFormatOld(QDataStream &stream, PlotWindow *window, int version, bool &report)
{
    const auto &reader = oldPlotFileHooks().read;
    if (!window || !isOldVersion(version) || !reader)
        return true;
    // No tools byte is read on this path, so the tool panel is switched on before the hook runs.
    window->setPlotToolVisible(true, true);
    // The hook can fail by its answer or by leaving the stream in error; either one counts.
    const bool failed = reader(stream, window, version, report) || !ok(stream);
    window->setRulersShown(window->getPlot()->getShowRulers());
    return failed;
}

bool readPlotFileFormat(QDataStream &stream, PlotWindow *window, short version, bool &report)
{
    try {
        return version <= PlotFile::LastOldVersion ? doReadPlotFormatOld(stream, window, version, report)
                                                   : doReadPlotFormatGTEv50(stream, window, version, report);
    } catch (...) {
        return true;
    }
}

int readPlotFileStream(QDataStream &stream, PlotWindow *window, bool &report, int &versionRead)
{
    if (!window)
        return 12;
    qint16 version = 0;
    stream >> version;
    // Set before the checks, so the caller sees the number even when it is refused. Versions 6 and
    // 24 both give 16, before anything on the window is touched.
    versionRead = version;
    if (!ok(stream))
        return 12;
    if (version < PlotFile::FirstVersion || version > PlotFile::CurrentVersion)
        return 16;
    // Until the older layouts have their reader, they count as unknown.
    if (isOldVersion(version) && !oldPlotFileHooks().read)
        return 16;
    // Undo and updates stay off for the whole read. readPlotFileFormat lets no exception out,
    // which is why the calls that switch them on again need no guard.
    window->setNoUndo(true);
    window->setUpdatesEnabled(false);
    const bool failed = readPlotFileFormat(stream, window, version, report);
    window->setUpdatesEnabled(true);
    if (failed) {
        // The copies of its data go at once: they can never be shown.
        window->closeArchivedData();
    } else {
        window->resetWindowSize();
    }
    // Done on success and failure alike, so that loading does not count as an edit that could be
    // undone or would ask to be saved.
    window->setWindowChanged(false);
    window->setNoUndo(false);
    window->clearUndoStack();
    return failed ? 12 : 0;
}

int readPlotFile(QIODevice &file, PlotWindow *window, bool &report, int &versionRead)
{
    QDataStream stream(&file);
    // readPlotWindowFromStream has no such step and relies on the version its caller gave the
    // stream.
    stream.setVersion(BodyStreamVersion);
    return readPlotFileStream(stream, window, report, versionRead);
}

namespace {
// Null without an application or when no window could be made; both callers turn that into
// MP::NoWindow.
PlotWindow *newHiddenPlotWindow()
{
    MPApplication *app = MPApplication::instance();
    if (!app)
        return nullptr;
    const PlotSettings &settings = GetMasterPlotSettings();
    return app->createNewPlotWin(settings, GetGeneralFitTable(), settings.plotType, false, true);
}
} // namespace

PlotWindow *readPlotWindowFromStream(QDataStream &stream, bool &report, int &versionRead, int &result)
{
    PlotWindow *window = newHiddenPlotWindow();
    if (!window) {
        result = MP::NoWindow;
        return nullptr;
    }
    result = readPlotFileStream(stream, window, report, versionRead);
    if (result == 0)
        return window;
    // Only the plot window is left to close, since readPlotFileStream has already dropped the data
    // windows of a failed read.
    window->closeWindow(MP::DiscardChanges);
    return nullptr;
}

bool OpenPlotFile(const QString &path, bool &report, int &error, bool printIt)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = 14;
        return true;
    }
    PlotWindow *window = newHiddenPlotWindow();
    if (!window) {
        // The window limit has said so already.
        report = false;
        error = MP::NoWindow;
        return true;
    }
    int version = 0;
    error = readPlotFile(file, window, report, version);
    if (error != 0) {
        window->closeWindow(MP::DiscardChanges);
        return true;
    }
    // The path is attached only after a good read. A version 19 file keeps its path but is not
    // saved straight back to it; a version 21 file is.
    window->setFilePath(path);
    // Older layouts are saved again through Save As.
    window->setSaveToFilePath(version >= PlotFile::FirstCurrentVersion);
    window->showTheWindow();
    if (printIt)
        window->doPrint();
    return false;
}

void installPlotFiles()
{
    // saveAsBinaryPlot answers with a code and this slot with true for failure, so any code but 0
    // becomes true. The report argument is set, so the save warning is shown from there.
    documentWriters().plot = [](PlotWindow *window, const QString &path, int version, bool withData) {
        return saveAsBinaryPlot(window, path, version, withData, true) != 0;
    };
    // File > Save and Save As of a plot window, and the saves of closing,
    // quitting and the plot-window limit, which all go through its doSave.
    PlotWindow::setSaveHooks({SavePlot, SavePlotAs});
    // Writer first, reader second. The writer uses the current data version, and the reader takes
    // DataFile::FirstVersion up to that one, so raising the current version keeps older embedded
    // data within the accepted range.
    Plot::setEmbeddedDataStreams({writeEmbeddedData, readEmbededDataFile});
}
