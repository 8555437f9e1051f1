/*
 * Reads and writes layout files: a version number, a body that starts with the page's settings or
 * an older tag, the page itself, and then the plots it shows if they were saved with it. Reading
 * goes from readLayoutFile through readLayoutFileFormat to one of three body readers, and the
 * writers put out the same parts in the same order, so a change on one side needs its match on the
 * other. Functions returning bool answer true for failure, apart from a few small local helpers;
 * those returning int answer MP::NoError or an error code. openLayoutDocument reads into a scratch
 * window first and passes the page on through memory. Plots travel as LayoutPlotListItem entries
 * whose key changes its meaning between writing and reading.
 */
#include "docfiles/LayoutFile.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/ProgramFault.h"
#include "core/DataStreams.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "core/AtomicSave.h"
#include "docfiles/NativeHeader.h"
#include "docfiles/PlotFile.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutRecords.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"

#include <QBuffer>
#include <QDataStream>
#include <QFileInfo>
#include <QPointer>
#include <QTextCodec>

#include <exception>

namespace
{

// The writers' codes beside MP::ErrorId's.
enum : int { WriteFailed = 13, CannotOpen = 14 };

MPApplication *app()
{
    return MPApplication::instance();
}

// The writer and the reader both take the kind text from here, so the header written is the one
// readStart expects.
QByteArray layoutKind()
{
    return GetDataStreams().layoutFileKind.toLatin1();
}

// Stands right after the version in an older layout. The reader looks for it to tell a layout body
// from a bare plot page.
const QByteArray oldLayoutTag("LAYOUT");

// The plot windows a read has made so far; a failed read closes them all.
class MadeWindows
{
public:
    void add(PlotWindow *window) { windows.append(window); }
    void closeAll()
    {
        // A window may have been deleted since it was added; its QPointer is then null and is
        // passed over.
        for (const QPointer<PlotWindow> &window : qAsConst(windows))
            if (window)
                window->closeWindow(MP::DiscardChanges);
        windows.clear();
    }

private:
    QVector<QPointer<PlotWindow>> windows;
};

// The plots the page shows, as the writers list them: one entry per
// layout object whose plot window exists.
QVector<LayoutPlotListItem> buildPlotList(LayoutWindow *window, bool savePlots)
{
    // The list stays empty when the plots are not to be saved, and the writers then store a count
    // of 0 and no plots.
    QVector<LayoutPlotListItem> list;
    if (!savePlots)
        return list;
    Plot *page = window->getPlot();
    const int count = page->countLayoutObjects();
    // Layout objects are numbered from 1, and that number is stored in the entry to find the
    // object again on reading.
    for (int n = 1; n <= count; ++n) {
        const LayoutObject *object = page->getNthLayoutObject(n);
        if (!object)
            continue;
        // Only a plot still open goes with the layout; a closed one's last
        // position may name another window by now.
        PlotWindow *plot = GetPlotWindowFromId(object->getPlotWindowId());
        // While writing, an entry's key is the plot's end position, which the writers turn back
        // into a window with GetPlotWindowFromEndPosition. While reading, the same field holds a
        // window id.
        const int position = GetPlotEndPositionOfWindow(object->getPlotWindowId());
        if (plot && position >= 0)
            list.append(LayoutPlotListItem(n, position, plot->getWindowName()));
    }
    return list;
}

// The next int16 of the stream without taking it; false when there is none.
bool peekVersion(QDataStream &stream, int &version)
{
    QIODevice *device = stream.device();
    if (!device)
        return false;
    // Peeking leaves the two bytes in the stream, so the plot reader still finds the version at
    // the start of its data.
    const QByteArray bytes = device->peek(2);
    if (bytes.size() != 2)
        return false;
    // The high byte comes first, as QDataStream writes it by default: bytes 1 and 2 give 258. The
    // cast to qint16 keeps the sign, so two bytes of 255 give -1, which the range check can
    // refuse.
    version = qint16((quint8(bytes.at(0)) << 8) | quint8(bytes.at(1)));
    return true;
}

// Reads the plots of the list into new hidden windows; on success the
// entries' keys are the new windows' ids. Stops at the first plot that
// cannot be read.
bool readListedPlots(QDataStream &stream, QVector<LayoutPlotListItem> &list, int firstVersion, int lastVersion,
                     bool &report, MadeWindows &made)
{
    for (LayoutPlotListItem &entry : list) {
        int version = 0;
        // The version is checked before the plot is read, so a plot of the wrong format makes no
        // window.
        if (stream.status() != QDataStream::Ok || !peekVersion(stream, version) || version < firstVersion ||
            version > lastVersion)
            return false;
        int versionRead = 0;
        int result = 0;
        PlotWindow *plot = readPlotWindowFromStream(stream, report, versionRead, result);
        if (!plot)
            return false;
        // Recorded before anything else is done with it, so that a failure at a later plot closes
        // this window too.
        made.add(plot);
        // The id replaces the -1 the body reader put there; repointLayoutObjects looks the plot up
        // by it.
        entry.m_plotKey = plot->getWindowId();
        plot->setWindowTitle(entry.m_title);
        plot->setWindowChanged(false);
    }
    // Catches a stream that ran out while the last plot was read, which no further pass of the
    // loop would notice.
    return stream.status() == QDataStream::Ok;
}

// The layout objects show the plots read with them.
void repointLayoutObjects(LayoutWindow *window, const QVector<LayoutPlotListItem> &list)
{
    Plot *page = window->getPlot();
    // Objects keep a plot's position, not its id, so each id is turned into a position once all
    // the plots are open. An entry whose number matches no object is passed over.
    for (const LayoutPlotListItem &entry : list)
        if (LayoutObject *object = page->getNthLayoutObject(entry.m_layoutObjectNumber))
            object->setPlotIndex(app()->getPlotPositionFromLayoutList(entry.m_plotKey));
}

// After the page: the listed plots, the layout objects pointed at them and
// the rulers; true on failure, with every window the read made closed.
// Only the current layout keeps its plots for the next Save.
bool readPlotsAfterPage(QDataStream &stream, LayoutWindow *window, QVector<LayoutPlotListItem> &list, bool current,
                        bool &report)
{
    MadeWindows made;
    if (!list.isEmpty()) {
        // A current layout holds plots of the current formats and an older one plots of the old
        // formats; a mixture is refused.
        const int first = current ? int(PlotFile::FirstCurrentVersion) : int(PlotFile::FirstVersion);
        const int last = current ? int(PlotFile::CurrentVersion) : int(PlotFile::LastOldVersion);
        if (!readListedPlots(stream, list, first, last, report, made)) {
            made.closeAll();
            return true;
        }
        repointLayoutObjects(window, list);
        // readLayoutFile cleared this flag at its start, so an older layout, or one without plots,
        // leaves it off.
        if (current)
            window->setSavePlotsWithLayout(true);
    }
    window->setRulersVisible(window->getPlot()->getShowRulers());
    // The plots may be open by now, so a failure found this late has to close them as well.
    if (stream.status() != QDataStream::Ok) {
        made.closeAll();
        return true;
    }
    return false;
}

bool oldPlotStreamsAvailable()
{
    return bool(oldPlotFileHooks().read);
}

} // namespace

// ---------------------------------------------------------------- reading

int readLayoutFile(QIODevice &file, LayoutWindow *window, bool &report, int &version)
{
    // The window must exist before anything is touched. Past this check every path runs to the
    // end, where updates and the undo state are restored.
    if (!window)
        return MP::ReadError;
    QDataStream stream(&file);
    // Must be the same stream version the writers set, or Qt types would be read in another layout
    // than they were written.
    stream.setVersion(GetDataStreams().streamVersion);
    // The former state is kept rather than assumed, so a window that already had undo switched
    // off, such as a scratch one might, keeps it off.
    const bool wasNoUndo = window->isNoUndo();
    window->setNoUndo(true);
    window->setUpdatesEnabled(false);
    int result = MP::NoError;
    qint16 fileVersion = 0;
    stream >> fileVersion;
    if (stream.status() != QDataStream::Ok) {
        result = MP::ReadError;
    } else {
        window->setSavePlotsWithLayout(false);
        // Handed out before the range check, so the caller learns the number of an unsupported
        // file too. It stays as it was when not even the version could be read.
        version = fileVersion;
        // Versions in this range have bodies made of older plot streams, which need the read hook
        // installed.
        const bool plotBody = fileVersion >= LayoutFile::FirstVersion && fileVersion <= LayoutFile::LastOldLayoutVersion;
        if (fileVersion < LayoutFile::FirstVersion || fileVersion > LayoutFile::CurrentVersion) {
            result = MP::UnsupportedFileVersion;
        } else if (plotBody && !oldPlotStreamsAvailable()) {
            // The older plot streams come with the legacy readers.
            result = MP::UnsupportedFileVersion;
        } else {
            result = readLayoutFileFormat(stream, window, fileVersion, report) ? MP::ReadError : MP::NoError;
            // The copies of the data a failed page read restored go at once:
            // they can never be shown.
            if (result != MP::NoError)
                window->closeArchivedData();
            window->setWindowChanged(false);
        }
    }
    window->setUpdatesEnabled(true);
    window->takePageSize();
    window->setNoUndo(wasNoUndo);
    return result;
}

bool readLayoutFileFormat(QDataStream &stream, LayoutWindow *window, short version, bool &report)
{
    try {
        // The version picks the body: current layouts go to the first reader, older ones with the
        // tag to the second, and everything else is read as a bare plot page. Each reader starts
        // just after the file's version number.
        if (version >= LayoutFile::FirstCurrentVersion)
            return doReadLayoutFormatGTEv50(stream, window, version, report);
        if (version >= LayoutFile::FirstOldLayoutVersion) {
            QIODevice *device = stream.device();
            // The tag is only peeked at, because without it these same bytes belong to the plot
            // page read below.
            if (device && device->peek(oldLayoutTag.size()) == oldLayoutTag) {
                // The offset counts from the start of the file, and the version has already taken
                // 2 bytes, hence the - 2. The tag lies within the part skipped.
                if (stream.skipRawData(LayoutFile::OldBodyOffset - 2) != LayoutFile::OldBodyOffset - 2)
                    return true;
                return doReadLayoutFormatOld(stream, window, version, report);
            }
        }
        return doReadPlotFormatOld(stream, window, version, report);
    } catch (const std::exception &) {
        // A std::exception thrown anywhere in the body readers ends here as a plain failure, so
        // readLayoutFile can still restore the window.
        return true;
    }
}

// Takes the parts in the order doSaveAsLayoutVersion writes them: header, tools byte, arrangement,
// background, plot list, page, plots. Settings are applied to the window as they are read, so a
// failure part way leaves it partly changed.
bool doReadLayoutFormatGTEv50(QDataStream &stream, LayoutWindow *window, int version, bool &report)
{
    if (version < LayoutFile::FirstCurrentVersion || !window)
        return true;
    int kindLength = 0;
    if (!NativeHeader::readStart(stream, layoutKind(), 0, GetDataStreams().maxStreamVersion, kindLength))
        return true;
    NativeHeader::skipFill(stream, kindLength, 0);
    qint8 tools = 0;
    stream >> tools;
    if (stream.status() != QDataStream::Ok)
        return true;
    window->setPlotToolVisible(tools != 0, true);
    PlotArrangment arrangement(2, 1, 25, 25, true);
    arrangement.readFromStream(stream);
    checkReadStatus(stream);
    window->setPlotArrangment(arrangement);
    Attributes background;
    background.readFromStream(stream);
    window->setBackground(background);
    qint32 count = 0;
    stream >> count;
    // Checked before any window is made: never more plots than windows.
    if (stream.status() != QDataStream::Ok || count < 0 || count > LayoutFile::MaxPlots)
        return true;
    QVector<LayoutPlotListItem> list;
    for (qint32 i = 0; i < count; ++i) {
        LayoutPlotListItem entry;
        entry.readFromStream(stream);
        // The stored key is a position from the session that saved the file and means nothing now.
        // It stays -1 until readListedPlots sets the new window's id.
        entry.m_plotKey = -1;
        list.append(entry);
    }
    checkReadStatus(stream);
    // The page has a version of its own, apart from the layout's. It is taken here because the
    // page reader expects it as an argument.
    qint16 pageVersion = 0;
    stream >> pageVersion;
    if (stream.status() != QDataStream::Ok || doReadPlotFormatGTEv50(stream, window, pageVersion, report))
        return true;
    // The plots come after the page, since their layout objects must exist before they can be
    // pointed at them.
    return readPlotsAfterPage(stream, window, list, true, report);
}

bool doReadLayoutFormatOld(QDataStream &stream, LayoutWindow *window, int version, bool &report)
{
    if (version < LayoutFile::FirstOldLayoutVersion || version > LayoutFile::LastOldLayoutVersion || !window)
        return true;
    // The older body has no byte for the tools, so they are simply shown.
    window->setPlotToolVisible(true, true);
    qint16 count = 0;
    // The count has 16 bits here and 32 in the current format.
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0 || count > LayoutFile::MaxPlots)
        return true;
    QTextCodec *codec = GetApplicationDefaultCodec();
    QVector<LayoutPlotListItem> list;
    for (int i = 0; i < count; ++i) {
        qint16 number = 0;
        stream >> number;
        // Each title fills a fixed number of bytes with its length in the first, whatever the
        // text's length, so the next entry starts at a known place.
        char title[LayoutFile::OldTitleBytes] = {};
        readByteArray(stream, title, LayoutFile::OldTitleBytes);
        const QByteArray text = p2cString(title, LayoutFile::OldTitleBytes);
        // Older entries hold no key at all, only the object's number and the title. Without a
        // codec the bytes are taken as Latin-1.
        list.append(LayoutPlotListItem(number, -1, codec ? codec->toUnicode(text) : QString::fromLatin1(text)));
    }
    qint16 pageVersion = 0;
    stream >> pageVersion;
    if (stream.status() != QDataStream::Ok || doReadPlotFormatOld(stream, window, pageVersion, report))
        return true;
    return readPlotsAfterPage(stream, window, list, false, report);
}

// ---------------------------------------------------------------- writing

int doSaveAsLayoutVersion(QDataStream &stream, LayoutWindow *window, int version, bool savePlots)
{
    if (!window)
        return WriteFailed;
    // These are the two bytes readLayoutFile takes before it chooses a body reader.
    stream << qint16(version);
    if (stream.status() != QDataStream::Ok)
        return WriteFailed;
    const QByteArray kind = layoutKind();
    NativeHeader::writeStart(stream, kind, GetDataStreams().layoutFileVersion);
    NativeHeader::writeFill(stream, kind.size(), 0);
    stream << qint8(window->areToolsShown() ? 1 : 0);
    const PlotArrangment arrangement = window->getPlotArrangment();
    arrangement.writeToStream(stream, version);
    window->getBackground().writeToStream(stream);
    // Built once and used for the count, the entries and the plots, so that all three agree in
    // number and order.
    const QVector<LayoutPlotListItem> list = buildPlotList(window, savePlots);
    stream << qint32(list.size());
    for (const LayoutPlotListItem &entry : list)
        entry.writeToStream(stream, version);
    int result = saveAsPlotVersion(stream, window, PlotFile::CurrentVersion, false);
    // Stops at the first plot that fails. A plot that can no longer be found is a failure too,
    // because the entries already written promise it to the reader.
    for (int i = 0; result == MP::NoError && i < list.size(); ++i) {
        PlotWindow *plot = GetPlotWindowFromEndPosition(list.at(i).m_plotKey);
        result = plot ? saveAsPlotVersion(stream, plot, PlotFile::CurrentVersion, true) : int(WriteFailed);
    }
    // A broken stream overrides whatever the plot writers answered.
    if (stream.status() != QDataStream::Ok)
        return WriteFailed;
    return result;
}

int doSaveAsOldLayoutVersion(QDataStream &stream, LayoutWindow *window, int version, bool savePlots)
{
    if (version != MP::LayoutFileV16 && version != MP::LayoutFileV17)
        return MP::UnsupportedFileVersion;
    if (!window)
        return WriteFailed;
    stream << qint16(version);
    writeByteArray(stream, oldLayoutTag.constData(), oldLayoutTag.size());
    // Fills up to the body's offset: 2 bytes of version, 6 of tag, and OldBodyOffset - 8 of
    // filling. The reader skips to the same place.
    writeEmptyBytes(stream, LayoutFile::OldBodyOffset - 2 - oldLayoutTag.size());
    const QVector<LayoutPlotListItem> list = buildPlotList(window, savePlots);
    stream << qint16(list.size());
    QTextCodec *codec = GetApplicationDefaultCodec();
    for (const LayoutPlotListItem &entry : list) {
        stream << qint16(entry.m_layoutObjectNumber);
        QByteArray text = codec ? codec->fromUnicode(entry.m_title) : entry.m_title.toLatin1();
        // One byte of the field is kept for the length, so a longer title is cut to OldTitleBytes
        // - 1 bytes. What a shorter one leaves over stays zero.
        text.truncate(LayoutFile::OldTitleBytes - 1);
        char title[LayoutFile::OldTitleBytes] = {};
        title[0] = char(text.size());
        std::copy(text.cbegin(), text.cend(), title + 1);
        writeByteArray(stream, title, LayoutFile::OldTitleBytes);
    }
    // The page and its plots share one older plot version: layout V17 goes with plot V19, and
    // layout V16 with plot V17.
    const int plotVersion = version == MP::LayoutFileV17 ? MP::PlotFileV19 : MP::PlotFileV17;
    int result = saveAsOldPlotVersion(stream, window, plotVersion, false, true);
    for (int i = 0; result == MP::NoError && i < list.size(); ++i) {
        PlotWindow *plot = GetPlotWindowFromEndPosition(list.at(i).m_plotKey);
        result = plot ? saveAsOldPlotVersion(stream, plot, plotVersion, true, false) : int(WriteFailed);
    }
    // A stream that failed on the way is no success.
    if (result == MP::NoError && stream.status() != QDataStream::Ok)
        return WriteFailed;
    return result;
}

int saveAsLayoutVersion(QDataStream &stream, LayoutWindow *window, int version, bool savePlots)
{
    try {
        return doSaveAsLayoutVersion(stream, window, version, savePlots);
    } catch (const std::exception &) {
        // Turned into a code, so the caller still reaches its commit and can tell it that the
        // write failed.
        return WriteFailed;
    }
}

int saveAsOldLayoutVersion(QDataStream &stream, LayoutWindow *window, int version, bool savePlots)
{
    try {
        return doSaveAsOldLayoutVersion(stream, window, version, savePlots);
    } catch (const std::exception &) {
        return WriteFailed;
    }
}

int saveAsBinaryLayout(LayoutWindow *window, const QString &path, MP::SaveLayoutVersions version, bool savePlots,
                       bool reportErrors)
{
    if (!window)
        return WriteFailed;
    // Decides both the writer used and whether the older plot streams are needed; any other
    // version goes to the current writer.
    const bool old = version == MP::LayoutFileV16 || version == MP::LayoutFileV17;
    if (old && !oldPlotFileHooks().writeStream) {
        // The start-up installs the older plot streams; without them nothing
        // is written, not even an empty file.
        ProgramFault::report(QStringLiteral("an older layout was saved without the older plot streams"));
        return MP::UnsupportedFileVersion;
    }
    AtomicSave save(path);
    int result = MP::NoError;
    if (!save.open()) {
        result = CannotOpen;
    } else {
        QDataStream stream(save.device());
        stream.setVersion(GetDataStreams().streamVersion);
        result = old ? saveAsOldLayoutVersion(stream, window, version, savePlots)
                     : saveAsLayoutVersion(stream, window, version, savePlots);
        // commit is called after a failed write too, with false, so an incomplete file does not
        // replace the target. Its own failure counts only if the writing went well, which keeps
        // the first error code.
        if (!save.commit(result == MP::NoError) && result == MP::NoError)
            result = WriteFailed;
    }
    // Saving in an older version leaves the changed mark and the undo steps alone; only a V20 save
    // counts as saving the layout.
    if (result == MP::NoError && version == MP::LayoutFileV20) {
        window->setWindowChanged(false);
        window->clearUndoStack();
    }
    // The code is returned either way; reportErrors decides only whether the user sees a message.
    if (result != MP::NoError && reportErrors)
        ShowErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
    return result;
}

// ---------------------------------------------------------------- commands

QStringList missingLayoutPlots(LayoutWindow *window)
{
    QStringList names;
    Plot *page = window ? window->getPlot() : nullptr;
    const int count = page ? page->countLayoutObjects() : 0;
    for (int n = 1; n <= count; ++n) {
        const LayoutObject *object = page->getNthLayoutObject(n);
        // getShownPlot fills this in, but the list names a missing plot by its index, put into
        // string 847.
        QString name;
        // An object placed without a plot misses nothing.
        if (object && object->getPlotIndex() >= 0 && !object->getShownPlot(page, name))
            names << GetMiscString(MiscStrings::Misc847).arg(object->getPlotIndex());
    }
    return names;
}

QStringList unsavedLayoutPlots(LayoutWindow *window)
{
    QStringList names;
    Plot *page = window ? window->getPlot() : nullptr;
    const int count = page ? page->countLayoutObjects() : 0;
    for (int n = 1; n <= count; ++n) {
        const LayoutObject *object = page->getNthLayoutObject(n);
        const PlotWindow *plot = object ? GetPlotWindowFromId(object->getPlotWindowId()) : nullptr;
        // A plot shown by several layout objects is named once. One whose window is closed is not
        // listed here, as there is nothing left to save.
        if (plot && !plot->getHasFilePath() && !names.contains(plot->getWindowName()))
            names << plot->getWindowName();
    }
    return names;
}

namespace {
// Hands a page read into a scratch layout over to the open one. Its plots
// are windows of their own already, so the page alone goes across, through
// the current format that keeps everything a layout holds.
int takePage(LayoutWindow &from, LayoutWindow *to)
{
    QByteArray page;
    {
        QDataStream stream(&page, QIODevice::WriteOnly);
        stream.setVersion(GetDataStreams().streamVersion);
        // With false for the plots the list is written empty, so reading the page back opens no
        // second set of plot windows.
        const int written = saveAsLayoutVersion(stream, &from, LayoutFile::CurrentVersion, false);
        if (written != MP::NoError)
            return written;
    }
    // The open layout is reset only after the page has been written in full; a failure before this
    // point leaves it as it was.
    to->resetToDefaults();
    QBuffer buffer(&page);
    buffer.open(QIODevice::ReadOnly);
    // Local values, so the caller's version remains that of the file and not that of this copy in
    // memory.
    bool report = false;
    int version = 0;
    const int result = readLayoutFile(buffer, to, report, version);
    // Reading a page without plots has just cleared this flag, so the answer found in the file is
    // copied from the scratch window.
    to->setSavePlotsWithLayout(from.getSavePlotsWithLayout());
    return result;
}
} // namespace

bool openLayoutDocument(const QString &path, bool &report, MP::ErrorId &error, bool show)
{
    LayoutWindow *window = GetLayoutWindow();
    if (!window)
        return true;
    // Asked before the file is opened. A refusal is the user's own choice, so report is turned off
    // and the code is CancelledByUser.
    if (!window->checkForSaving()) {
        report = false;
        error = MP::CancelledByUser;
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = MP::ReadError;
        return true;
    }
    // The file is read into a page of its own, so that one that cannot be
    // read leaves the open layout untouched: its page, its name and file,
    // its changed mark and its undo steps (which point into its page).
    const QString replaced = window->getFilePath();
    int version = 0;
    int result = MP::NoError;
    {
        // The scratch window lives only in this block and is gone before the open layout gets its
        // new path and marks.
        LayoutWindow scratch{LayoutWindow::Scratch{}};
        result = readLayoutFile(file, &scratch, report, version);
        if (result == MP::NoError)
            result = takePage(scratch, window);
    }
    if (result != MP::NoError) {
        error = MP::ErrorId(result);
        return true;
    }
    // The layout replaced stays within reach among the recent layouts, as
    // a new layout leaves it.
    if (MPApplication *application = MPApplication::instance()) {
        // Opening the same file again adds nothing. Comparing as QFileInfo rather than as text
        // lets two spellings of one path count as the same file.
        if (!replaced.isEmpty() && QFileInfo(replaced) != QFileInfo(path))
            application->getRecentLayouts().addToList(NamePathPair(replaced));
    }
    window->setFilePath(path);
    // Set for the first current version and the newest one; a layout of any other version turns it
    // off.
    window->setSaveToFilePath(version == LayoutFile::CurrentVersion || version == LayoutFile::FirstCurrentVersion);
    // Cleared after the new page is in place, since the old steps belong to the page it replaced.
    window->clearUndoStack();
    window->setWindowChanged(false);
    if (show) {
        window->showTheWindow();
        // A layout saved without its plots shows empty boxes: say which, and
        // which form would have kept them.
        const QStringList missing = missingLayoutPlots(window);
        // Told only when the window is shown; a caller that passes show as false gets no message
        // about missing plots.
        if (!missing.isEmpty())
            GeneralInfoMsg(GetMiscString(MiscStrings::Misc1206).arg(missing.join(QStringLiteral(", "))));
    }
    return false;
}

void installLayoutFiles()
{
    documentWriters().layout = [](LayoutWindow *window, const QString &path, int version, bool savePlots) {
        const int result =
            saveAsBinaryLayout(window, path, MP::SaveLayoutVersions(version), savePlots, true);
        // The choice to save the plots is remembered after a successful V20 save only, so a failed
        // save or an older copy does not change what the next Save does.
        if (result == MP::NoError && version == MP::LayoutFileV20)
            window->setSavePlotsWithLayout(savePlots);
        // The hook answers true for failure, while saveAsBinaryLayout answers a code, so the
        // result is turned round here.
        return result != MP::NoError;
    };
    LayoutWindow::setSaveHooks({SaveLayout, SaveLayoutAs});
}
