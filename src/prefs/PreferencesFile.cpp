/*
 * Moves the application's settings between memory and a versioned binary stream, with
 * PreferencesContents as the halfway record. Saving fills the record with takeCurrent and writes
 * it field by field through AtomicSave. Opening fills it the same way, reads the file over it, and
 * calls apply only when the whole body was read. The body has no field tags, so reader and writer
 * must keep the same fields, order and widths. The functions that read and save return true for
 * failure, and reading may also throw MPException, which OpenMPPreferencesFile treats alike.
 */
#include "prefs/PreferencesFile.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "shell/MenuCmdKeys.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "core/AtomicSave.h"
#include "docfiles/NativeHeader.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace {
// Goes out as the first word of the file. OpenMPPreferencesFile takes only 1 and 2, so a higher
// number here needs a wider test there, or the program would refuse its own file.
constexpr qint16 WrittenVersion = 2;
// The number of single bytes that follow the header start. Reader and writer both pass it to the
// fill functions, so a fifth byte has to be added to both and counted here.
constexpr int HeaderFlagBytes = 4;
// Has to stay a version that readImageSettings accepts, at present 1 or 2.
constexpr int ImageSettingsVersion = 2;

MPApplication *app()
{
    return MPApplication::instance();
}

// Latin-1 gives one byte for each character, so the array's size is also the length in the file
// that the fill is worked out from.
QByteArray kindBytes()
{
    return GetDataStreams().preferencesFileKind.toLatin1();
}

// NoCommand is the first value out of range. Ids that pass are later cast to MenuActionIds::IdList
// in apply.
bool validCommand(int id)
{
    return id >= 0 && id < MenuActionIds::NoCommand;
}

// Key 122 is refused although the range alone may admit it; a pair that carries it is dropped and
// the rest of the list stands.
bool validKey(int id)
{
    return id >= 0 && id < MenuCmdKeys::NoKey && id != 122;
}

// A position stored on a larger screen would put the window out of reach.
QPoint onScreen(const QPoint &point)
{
    // The pair (-1, -1) passes through as it is; held to a screen it would turn into an ordinary
    // corner position.
    if (point == QPoint(-1, -1))
        return point;
    // Gives null for a point on no screen, and the primary screen then supplies the bounds. With
    // no screen at all the point stays unchanged.
    const QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return point;
    // With an area of 1920 by 1040 at the origin, a stored (2500, -30) becomes (1919, 0), as
    // QRect::right is left plus width minus one.
    const QRect area = screen->availableGeometry();
    return QPoint(std::max(area.left(), std::min(point.x(), area.right())),
                  std::max(area.top(), std::min(point.y(), area.bottom())));
}

// The record's own version word decides its layout; one this program does
// not know makes the whole file unreadable rather than misreading the rest.
ImageSettings readImageSettings(QDataStream &stream, int fileVersion)
{
    // Peeking leaves both bytes in the stream, so ReadImageExportSettings still begins at the
    // record's first byte.
    QIODevice *device = stream.device();
    const QByteArray peeked = device ? device->peek(2) : QByteArray();
    if (peeked.size() < 2)
        throw MPException(MP::ReadError, ErrorStrings::Err14);
    // High byte first, as QDataStream writes by default: 00 02 gives 2. The uchar casts keep a
    // byte of 0x80 or more from spreading its sign over the other one, and qint16 turns FF FF into
    // -1, which the next test refuses.
    const int recordVersion = qint16((uchar(peeked[0]) << 8) | uchar(peeked[1]));
    if (recordVersion != 1 && recordVersion != 2)
        throw MPException(MP::UnsupportedRecordVersion, ErrorStrings::Err15);
    // Held to the sizes the settings dialog takes, as every later copy and
    // export draws at them.
    ImageSettings settings = ReadImageExportSettings(stream, fileVersion);
    settings.axisSize = boundedImageSide(settings.axisSize);
    settings.frameSize = boundedImageSide(settings.frameSize);
    return settings;
}

// A count that the bytes left cannot hold is damage, not a long list.
qint32 readCount(QDataStream &stream, int bytesPerEntry)
{
    // bytesPerEntry is the least room one entry can take. A count of 1000 at 8 bytes needs 8000,
    // so with 100 bytes left it is refused before any list grows. The product is taken in 64 bits
    // because 536870912 times 8 would wrap to 0 in 32.
    qint32 count = 0;
    stream >> count;
    checkReadStatus(stream);
    if (count < 0 || qint64(count) * bytesPerEntry > NativeHeader::bytesLeft(stream))
        throw MPException(MP::InconsistentContents, ErrorStrings::Err14);
    return count;
}

// All six visibility marks go first, then all six positions, in the same window order. A QPoint
// goes out as two 32-bit numbers, which readWindows takes back as x and y.
void writeWindows(QDataStream &stream, const DefaultWindowPositions &w)
{
    stream << w.formulaEntryVisible << w.macroCalculatorVisible << w.clipboardVisible << w.historyVisible
           << w.plotScriptVisible << w.layoutVisible;
    stream << w.formulaEntryPosition << w.macroCalculatorPosition << w.clipboardPosition << w.historyPosition
           << w.plotScriptPosition << w.layoutPosition;
}

void readWindows(QDataStream &stream, DefaultWindowPositions &w)
{
    stream >> w.formulaEntryVisible >> w.macroCalculatorVisible >> w.clipboardVisible >> w.historyVisible >>
        w.plotScriptVisible >> w.layoutVisible;
    // This order is the order in the file; swapping two entries would exchange the places of two
    // windows without any error.
    QPoint *points[] = {&w.formulaEntryPosition, &w.macroCalculatorPosition, &w.clipboardPosition,
                        &w.historyPosition,      &w.plotScriptPosition,      &w.layoutPosition};
    for (QPoint *point : points) {
        qint32 x = 0, y = 0;
        // The status is not looked at here, and a short stream leaves zeros; the caller checks it
        // right after this function.
        stream >> x >> y;
        *point = onScreen(QPoint(x, y));
    }
}
} // namespace

// Made on the first call and shared from then on. The reference is not const so that the functions
// can be assigned through it.
PreferenceCommands &preferenceCommands()
{
    static PreferenceCommands installed;
    return installed;
}

// Serves both directions: it is what a save writes, and the base that a read is laid over, so a
// part that the file lacks keeps its present value.
void PreferencesContents::takeCurrent()
{
    MPApplication *a = app();
    const MiscSettings &misc = a->miscSettings();
    metricUnits = a->isMetricUnits();
    binaryMode = misc.binaryClipboard;
    overwriteMode = misc.overwriteMode;
    otherTextSize = misc.otherTextSize;
    otherMarkerSize = misc.otherMarkerSize;
    fixedMarkerCount = misc.fixedMarkerCount;
    series = misc.series;
    slice = misc.slice;
    binData = misc.binData;
    textFormat = a->getTextFormatRecord();
    recentFiles = a->getRecentFiles();
    recentLayouts = a->getRecentLayouts();
    preferences.getCurrentValues();
    pages[0] = a->getPageSetup(0);
    pages[1] = a->getPageSetup(1);
    getWindowStateAndPosition(windows);
    images[0] = a->imageSettings(0);
    images[1] = a->imageSettings(1);
    recentFonts = a->getRecentFonts();
    tableDefaults = a->tableDefaults();
    note = a->getNoteText();
    macroResultsDataOnly = misc.macroResultsDataOnly;
    hasCommandKeys = true;
    commandKeys.clear();
    for (const auto &pair : a->getCmdKeyAssignmentList())
        commandKeys.append(qMakePair(int(pair.first), int(pair.second)));
    // The table keeps no order of its own; files of the same settings stay alike.
    std::sort(commandKeys.begin(), commandKeys.end());
    // The slot numbers are shared with apply and with the order of bytes in the file, so a flag
    // can't move in one place alone.
    hasDialogFlags = true;
    dialogFlags[0] = misc.textImportShowControlChars;
    dialogFlags[1] = misc.textImportShowLineNumbers;
    dialogFlags[2] = misc.plotSizeAxisOrigin;
    dialogFlags[3] = misc.plotSizeAxisSize;
    dialogFlags[4] = misc.plotSizeFrameSize;
    hasGeometry = true;
    geometry = a->getMdiWindowGeometry();
    // A QRect without width or height is not valid and counts as no geometry.
    geometryStored = geometry.isValid();
}

void PreferencesContents::apply() const
{
    MPApplication *a = app();
    MiscSettings &misc = a->miscSettings();
    misc.macroResultsDataOnly = macroResultsDataOnly;
    a->setEnglishOrMetric(metricUnits);
    misc.binaryClipboard = binaryMode;
    misc.overwriteMode = overwriteMode;
    // Calling an empty std::function throws, hence the test. The call comes after the units,
    // clipboard and overwrite modes are set, so that the menus show the new values.
    if (preferenceCommands().setAllMenuStates)
        preferenceCommands().setAllMenuStates();
    misc.otherTextSize = otherTextSize;
    misc.otherMarkerSize = otherMarkerSize;
    misc.fixedMarkerCount = fixedMarkerCount;
    misc.series = series;
    misc.slice = slice;
    misc.binData = binData;
    a->getTextFormatRecord() = textFormat;
    a->getRecentFiles() = recentFiles;
    a->getRecentLayouts() = recentLayouts;
    preferences.updateNewValues();
    a->getPageSetup(0) = pages[0];
    a->getPageSetup(1) = pages[1];
    a->defaultWindowPositions() = windows;
    a->imageSettings(0) = images[0];
    a->imageSettings(1) = images[1];
    // Each family added goes to the front: the stored list, most recent
    // first, is added from its end so that it comes back in its own order.
    for (auto family = recentFonts.crbegin(); family != recentFonts.crend(); ++family)
        a->AddRecentFont(*family, false);
    a->RebuildRecentFontMenu();
    a->tableDefaults() = tableDefaults;
    // An empty stored note leaves the present one in place.
    if (!note.isEmpty())
        a->getNoteText() = note;
    if (hasCommandKeys) {
        // Built from nothing rather than from the live table, so an assignment that is not among
        // the pairs does not linger. It replaces the live table only after the macOS check has run
        // on the full set.
        MenuCmdKeys table(nullptr);
        for (const auto &pair : commandKeys)
            table.addMenuId(MenuActionIds::IdList(pair.first), pair.second);
        if (isMacOS())
            table.checkMacOSRequired();
        a->setMenuCmdKeyTable(table);
    }
    if (hasDialogFlags) {
        misc.textImportShowControlChars = dialogFlags[0];
        misc.textImportShowLineNumbers = dialogFlags[1];
        misc.plotSizeAxisOrigin = dialogFlags[2];
        misc.plotSizeAxisSize = dialogFlags[3];
        misc.plotSizeFrameSize = dialogFlags[4];
    }
    // The first flag says that the file had the field, the second that the field held a real
    // rectangle; the window moves only when both do.
    if (hasGeometry && geometryStored)
        a->setMdiWindowGeometry(geometry);
}

QString PreferencesFileName()
{
    return GetMiscString(MiscStrings::Misc19) + QLatin1Char('.') +
           app()->getFileExtension(FileTypes::PreferencesFile);
}

QString UnreadablePreferencesPath(const QString &path)
{
    return AtomicSave::damagedCopyPath(path);
}

// Holds the path of the last copy kept. OpenMPPreferencesFile assigns it and
// PreferencesResetMessage picks its text by whether it is empty.
QString &KeptPreferencesCopy()
{
    static QString kept;
    return kept;
}

QString PreferencesResetMessage(const QString &path)
{
    // Both paths go into one arg call, so a %1 or %2 inside a folder name is not taken for a
    // placeholder, as it could be with two calls in a row.
    const QString &kept = KeptPreferencesCopy();
    return kept.isEmpty() ? GetMiscString(MiscStrings::Misc1210).arg(path)
                          : GetMiscString(MiscStrings::Misc1209).arg(path, kept);
}

// May return true or throw with the record half filled, so a caller has to drop the record on any
// failure.
bool readMPPreferences(QDataStream &stream, int version, PreferencesContents &c)
{
    if (version < 1)
        return true;
    int kindLength = 0;
    const DataStreams &streams = GetDataStreams();
    if (!NativeHeader::readStart(stream, kindBytes(), HeaderFlagBytes, streams.maxStreamVersion, kindLength))
        return true;
    // Read in the order written: keys, data only, dialog flags, geometry. The second byte is a
    // setting in itself; the other three say whether a section follows further down.
    const bool keysPresent = readUByte(stream) != 0;
    const bool dataOnly = readUByte(stream) != 0;
    const bool flagsPresent = readUByte(stream) != 0;
    const bool geometryPresent = readUByte(stream) != 0;
    // Skips by the kind length found in the file, which has to mirror the writeFill call of the
    // writer, or everything after it would be read from the wrong place.
    NativeHeader::skipFill(stream, kindLength, HeaderFlagBytes);
    if (stream.status() != QDataStream::Ok)
        return true;
    c.macroResultsDataOnly = dataOnly;

    stream >> c.metricUnits >> c.binaryMode >> c.overwriteMode;
    // Taken as 32-bit numbers, the width in the file, and then bounded: a text size of 0 becomes 1
    // and 5000 becomes 999. The marker count has a lower bound only.
    qint32 textSize = 0, markerSize = 0, markerCount = 0;
    stream >> textSize >> markerSize >> markerCount;
    c.otherTextSize = std::max(1, std::min(999, int(textSize)));
    c.otherMarkerSize = std::max(1, std::min(999, int(markerSize)));
    c.fixedMarkerCount = std::max(1, int(markerCount));
    c.series.initialValue = readDouble(stream);
    c.series.increment = readDouble(stream);
    c.series.multiplier = readDouble(stream);
    c.series.finalValue = readDouble(stream);
    c.series.useFinalValue = readInt16(stream);
    stream >> c.slice.showSummary >> c.slice.autoSize >> c.slice.minimizeEmptyColumns >>
        c.slice.useFactorNameInOutput;
    qint32 bins[3] = {0, 0, 0};
    stream >> bins[0] >> bins[1] >> bins[2];
    // Stored values of 7, -1 and 3 come out as 2, 0 and 1, so an odd number is pulled to the
    // nearest choice instead of failing the file.
    c.binData.binEdge = std::max(0, std::min(2, int(bins[0])));
    c.binData.exportType = std::max(0, std::min(2, int(bins[1])));
    c.binData.units = std::max(0, std::min(1, int(bins[2])));
    checkReadStatus(stream);

    c.textFormat.readFromStream(stream);
    c.recentFiles.readFromStream(stream);
    c.recentLayouts.readFromStream(stream);
    c.preferences.readFromStream(stream);
    c.preferences.clampToControls();
    c.pages[0].readFromStream(stream);
    c.pages[1].readFromStream(stream);
    checkReadStatus(stream);
    readWindows(stream, c.windows);
    checkReadStatus(stream);
    c.images[0] = readImageSettings(stream, version);
    c.images[1] = readImageSettings(stream, version);
    checkReadStatus(stream);

    // A QString takes at least 4 bytes in the stream, its length word, so three empty names need
    // 12.
    const qint32 fontCount = readCount(stream, 4);
    c.recentFonts.clear();
    for (qint32 i = 0; i < fontCount; ++i) {
        QString family;
        stream >> family;
        // Checked in each round, so a list that breaks off ends at the first bad name and does not
        // fill up with empty ones.
        checkReadStatus(stream);
        c.recentFonts.append(family);
    }
    c.tableDefaults.readFromStream(stream);
    // Read into a string of its own: the record's note shares the live one,
    // and reading over it would first copy all of it.
    QString note;
    stream >> note;
    checkReadStatus(stream);
    c.note = std::move(note);

    c.hasCommandKeys = keysPresent;
    // Without the mark not even a count is stored, so reading one here would eat into the next
    // section.
    if (keysPresent) {
        // Each pair is two 32-bit numbers, 8 bytes.
        const qint32 pairs = readCount(stream, 8);
        c.commandKeys.clear();
        for (qint32 i = 0; i < pairs; ++i) {
            qint32 command = 0, key = 0;
            stream >> command >> key;
            // Both numbers are already consumed, so a refused pair leaves the next one in step.
            if (validCommand(command) && validKey(key))
                c.commandKeys.append(qMakePair(int(command), int(key)));
        }
        checkReadStatus(stream);
    }
    c.hasDialogFlags = flagsPresent;
    if (flagsPresent) {
        for (bool &flag : c.dialogFlags)
            flag = readUByte(stream) != 0;
    }
    c.hasGeometry = geometryPresent;
    if (geometryPresent) {
        c.geometryStored = readUByte(stream) != 0;
        stream >> c.geometry;
    }
    // The geometry has no check of its own; this one covers it.
    return stream.status() != QDataStream::Ok;
}

bool OpenMPPreferencesFile(const QString &path, bool showError)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return true;
    QDataStream stream(&file);
    qint16 version = 0;
    stream >> version;
    bool failed = true;
    // Any other version, or a file too short for the word, skips the block with failed still true
    // and is handled as a damaged file.
    if (stream.status() == QDataStream::Ok && (version == 1 || version == 2)) {
        PreferencesContents contents;
        // Has to come before the read, which fills in only what the file holds; apply would
        // otherwise put the struct's initial values in force for the rest.
        contents.takeCurrent();
        try {
            failed = readMPPreferences(stream, version, contents);
        } catch (const MPException &) {
            failed = true;
        }
        if (!failed) {
            contents.apply();
            return false;
        }
    }
    // The stream is finished with here, and the copy is made by path. The copy comes before the
    // reset and the message last, as its text depends on the path just kept.
    file.close();
    // The quit writes over the file; a copy keeps what this program could
    // not read, beside any copy kept before.
    KeptPreferencesCopy() = AtomicSave::keepDamagedCopy(path);
    if (preferenceCommands().resetDefaults)
        preferenceCommands().resetDefaults();
    if (showError)
        ShowErrorMessage(PreferencesResetMessage(path));
    return true;
}

bool doSaveMPPrefs(QDataStream &stream)
{
    MPApplication *a = app();
    stream << WrittenVersion;
    if (stream.status() != QDataStream::Ok)
        return true;
    PreferencesContents c;
    c.takeCurrent();
    const QByteArray kind = kindBytes();
    NativeHeader::writeStart(stream, kind, a->dataStreams().preferencesFileVersion);
    // Three marks are a fixed 1 because takeCurrent has just set hasCommandKeys, hasDialogFlags
    // and hasGeometry; the sections below are written without a condition to match.
    stream << quint8(1) << quint8(c.macroResultsDataOnly ? 1 : 0) << quint8(1) << quint8(1);
    NativeHeader::writeFill(stream, kind.size(), HeaderFlagBytes);

    // The casts fix the width in the file at 32 bits, which is what the reader extracts.
    stream << c.metricUnits << c.binaryMode << c.overwriteMode << qint32(c.otherTextSize)
           << qint32(c.otherMarkerSize) << qint32(c.fixedMarkerCount);
    writeDouble(stream, c.series.initialValue);
    writeDouble(stream, c.series.increment);
    writeDouble(stream, c.series.multiplier);
    writeDouble(stream, c.series.finalValue);
    stream << qint16(c.series.useFinalValue) << c.slice.showSummary << c.slice.autoSize
           << c.slice.minimizeEmptyColumns << c.slice.useFactorNameInOutput << qint32(c.binData.binEdge)
           << qint32(c.binData.exportType) << qint32(c.binData.units);
    c.textFormat.writeToStream(stream);
    c.recentFiles.writeToStream(stream);
    c.recentLayouts.writeToStream(stream);
    c.preferences.writeToStream(stream);
    c.pages[0].writeToStream(stream);
    c.pages[1].writeToStream(stream);
    writeWindows(stream, c.windows);
    WriteImageExportSettings(stream, c.images[0], ImageSettingsVersion);
    WriteImageExportSettings(stream, c.images[1], ImageSettingsVersion);
    stream << qint32(c.recentFonts.size());
    for (const QString &family : qAsConst(c.recentFonts))
        stream << family;
    c.tableDefaults.writeToStream(stream, 0);
    stream << c.note;
    // The count is written even when the list is empty, since the mark in the header promises it.
    stream << qint32(c.commandKeys.size());
    for (const auto &pair : qAsConst(c.commandKeys))
        stream << qint32(pair.first) << qint32(pair.second);
    for (bool flag : c.dialogFlags)
        stream << quint8(flag ? 1 : 0);
    // The reader takes a rectangle whatever the mark says, so an empty one fills the place when
    // none is stored.
    stream << quint8(c.geometryStored ? 1 : 0) << (c.geometryStored ? c.geometry : QRect());
    return stream.status() != QDataStream::Ok;
}

bool SaveMPPreferencesFile(const QString &path, bool)
{
    // The callback reports failure as true, while saveStream reports success as true; the negation
    // brings the result back to true for failure.
    return !AtomicSave::saveStream(path, [](QDataStream &stream) { return doSaveMPPrefs(stream); });
}
