/*
 * Saves preferences files, alters or cuts their bytes, reads them back and checks which live
 * settings follow the file, which fall to their defaults and which stay as they were. The usual
 * path is that setUnusualSettings fills the settings, savedBytes writes them, restoreDefaults and
 * disturbKeptSettings move them away again, and OpenMPPreferencesFile reads the file. The tests
 * share one MPApplication object, one folder and one file path, so init has to put all of that
 * back before each test. OpenMPPreferencesFile and SaveMPPreferencesFile both return true when
 * they fail, so a negated call is the one that expects success.
 */
#include "support/MPTestMain.h"

#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "core/TextCodecList.h"
#include "prefs/PreferencesFile.h"
#include "prefs/support/PrefsFixtures.h"

#include <QAction>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>

using namespace PrefsFixtures;

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// Stored in the header behind its length, 36, as a four-byte number. The text takes bytes 10 to
// 45, after two bytes of version, four of signature and four of length, and the tests derive the
// later header offsets from Kind.size().
const QByteArray Kind("marigoldPlot/preferences-file-binary");
// The body starts at this offset. Searches for a record inside a file begin here, so bytes of the
// header cannot be taken for the record.
constexpr int HeaderSize = 512;

// The state the program has before any preferences file was read.
void restoreDefaults()
{
    // The lines after this call put back by hand what a test may have changed, among them the
    // note, the table defaults and the key table, which a failed read leaves alone. A setting
    // missed here would carry over into the next test.
    app()->resetPreferenceFileDefaults();
    restoreDefaultKeys();
    app()->tableDefaults() = MPTableDefaults();
    app()->getNoteText().clear();
    MiscSettings &misc = app()->miscSettings();
    misc.otherTextSize = 36;
    misc.otherMarkerSize = 5;
    misc.fixedMarkerCount = 25;
    misc.macroResultsDataOnly = false;
    misc.textImportShowControlChars = true;
    misc.textImportShowLineNumbers = false;
    misc.plotSizeAxisOrigin = misc.plotSizeAxisSize = false;
    misc.plotSizeFrameSize = true;
    app()->defaultWindowPositions() = DefaultWindowPositions();
}

// Every section holds something that neither the defaults nor a reset give.
void setUnusualSettings(const QTemporaryDir &dir)
{
    MPApplication *a = app();
    MiscSettings &misc = a->miscSettings();
    // Inverts whichever unit is in force, so the stored value differs from the one before in
    // either case.
    a->setEnglishOrMetric(!a->isMetricUnits());
    misc.binaryClipboard = false;
    misc.overwriteMode = true;
    misc.otherTextSize = 48;
    misc.otherMarkerSize = 9;
    misc.fixedMarkerCount = 33;
    misc.series = {2.5, 0.5, 3.0, 99.0, 1};
    misc.slice = {false, true, false, true};
    misc.binData = {1, 2, 1};
    misc.macroResultsDataOnly = true;
    a->getTextFormatRecord().delimiter = TextFormatRecord::Comma;
    a->getTextFormatRecord().linesSkipped = 3;
    a->getRecentFiles().list = {NamePathPair(dir.filePath(QStringLiteral("one.qpw"))),
                                NamePathPair(dir.filePath(QStringLiteral("two.qpw")))};
    a->getRecentLayouts().list = {NamePathPair(dir.filePath(QStringLiteral("page.qpl")))};
    PrefValues prefs;
    // updateNewValues applies the whole record, so the record has to start from the live values. A
    // fresh PrefValues holds the built-in defaults and would push those for every field not set
    // below.
    prefs.getCurrentValues();
    prefs.dateOrder = 1;
    prefs.showDWColumnNumbers = true;
    prefs.autoHideOldPlots = true;
    prefs.editorFontSize = 15;
    prefs.defaultFolder = dir.path();
    prefs.exitSaveChoices[5] = 2;
    prefs.rowHeight = 31;
    prefs.columnFormat.numberType = CFData::CFInteger;
    prefs.columnFormat.columnWidth = 140;
    prefs.updateNewValues();
    a->getPageSetup(0) = PaperSize(QPageSize::A4, QPageLayout::Landscape, QMargins(10, 20, 30, 40));
    a->getPageSetup(1) = PaperSize(QPageSize::Legal, QPageLayout::Portrait, QMargins(5, 5, 5, 5));
    a->defaultWindowPositions().formulaEntryPosition = QPoint(40, 50);
    a->defaultWindowPositions().layoutPosition = QPoint(70, 80);
    a->imageSettings(0).scalePercent = 150;
    a->imageSettings(1).jpegQuality = 80;
    a->imageSettings(1).frameSize = QSizeF(612.5, 300.25);
    a->getRecentFonts() = QStringList{QStringLiteral("Font A"), QStringLiteral("Font B")};
    a->tableDefaults().bodyCellStyle.textSize = 19;
    a->getNoteText() = QStringLiteral("a note\nof two lines");
    MenuCmdKeys keys(nullptr);
    // The table holds the default keys and one more, FileMerge with key 100, which has no key in
    // the default table. The number of stored pairs therefore depends on the defaults, and tests
    // that need it ask getCmdKeyAssignmentList.
    keys.setToDefaults();
    keys.addMenuId(MenuActionIds::FileMerge, 100);
    a->setMenuCmdKeyTable(keys);
    misc.textImportShowControlChars = false;
    misc.textImportShowLineNumbers = true;
    misc.plotSizeAxisOrigin = true;
}

// Moves the settings that a reset keeps away from what the file holds.
void disturbKeptSettings()
{
    // Has to run after restoreDefaults, which would wipe these values out. They let a test tell
    // three outcomes apart: a text size of 19 came from the file, 7 was kept, and anything else
    // was reset.
    app()->tableDefaults().bodyCellStyle.textSize = 7;
    app()->getNoteText() = QStringLiteral("other");
    restoreDefaultKeys();
    app()->miscSettings().plotSizeAxisOrigin = false;
}

// The bytes of a file written now.
QByteArray savedBytes(const QString &path)
{
    // An empty array stands for a failed save, which is why callers check isEmpty before they rely
    // on the bytes.
    if (SaveMPPreferencesFile(path, true))
        return QByteArray();
    return readAll(path);
}

// Offsets of the sections at the end of a written file.
int geometryStart(const QByteArray &file)
{
    // The last 17 bytes are the geometry. The helpers below count back from the end because the
    // sections in front, with their strings and lists, vary in length.
    return file.size() - 17;
}
int flagsStart(const QByteArray &file)
{
    return geometryStart(file) - 5;
}
int keysStart(const QByteArray &file, int pairs)
{
    // A count of four bytes and then eight bytes for each pair. With one pair the section starts
    // 17 + 5 + 12 = 34 bytes before the end of the file. A wrong number of pairs gives a wrong
    // offset, so it must match the table that was saved.
    return flagsStart(file) - 4 - 8 * pairs;
}
} // namespace

class tst_PreferencesFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path;
    // The texts of the message boxes shown since init, filled by the hook from initTestCase.
    QStringList messages;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        path = dir.filePath(QStringLiteral("MP Prefs.qprf"));
        // Answers each box with Ok without showing it, so a test that provokes an error report
        // does not wait for a user, and keeps the text for the checks.
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
    }

    void init()
    {
        restoreDefaults();
        messages.clear();
        AtomicSave::setDeviceHook(nullptr);
        QFile::remove(path);
        // Every copy an earlier test's damaged file left.
        QDir folder(QFileInfo(path).absolutePath());
        // The pattern matches both "(unreadable)" and the numbered names such as "(unreadable 2)".
        // A copy left behind would shift the numbers that keepsAnUnreadableFileBesideIt expects
        // and raise the file count in aFailedWriteLeavesTheOldFile.
        for (const QString &kept : folder.entryList({QStringLiteral("MP Prefs (unreadable*")}, QDir::Files))
            folder.remove(kept);
    }

    // Runs after a failed test too. A failed check returns from the test at once and would
    // otherwise leave the failing device in place for later saves.
    void cleanup() { AtomicSave::setDeviceHook(nullptr); }

    void writesTheHeader()
    {
        app()->miscSettings().macroResultsDataOnly = true;
        const QByteArray file = savedBytes(path);
        QVERIFY(file.size() > HeaderSize);
        // Version, signature, length of the kind, the kind, stream version, four flag bytes and a
        // fill of zeros: 2 + 4 + 4 + 36 + 4 + 4 + 458 = 512. The flags stand for the key section,
        // macroResultsDataOnly, the dialog flags and the geometry, in this order.
        const QByteArray expected = be16(2) + be32(0xAB00EF00u) + be32(36) + Kind + be32(18) + QByteArray("\x01\x01\x01\x01", 4) +
                                    QByteArray(458, '\0');
        QCOMPARE(expected.size(), HeaderSize);
        QCOMPARE(file.left(HeaderSize).toHex(), expected.toHex());
        app()->miscSettings().macroResultsDataOnly = false;
        // 15 + 36 = 51 is the second of the four flag bytes at 50 to 53. It carries the setting
        // itself, while its neighbours tell whether a section is present.
        QCOMPARE(savedBytes(path).at(15 + Kind.size()), char(0));
    }

    void everySectionComesBack()
    {
        setUnusualSettings(dir);
        const QByteArray first = savedBytes(path);
        QVERIFY(!first.isEmpty());
        restoreDefaults();
        // Without this the key table, the note and the table defaults would sit at their plain
        // defaults, and a read that failed to restore one of them could be harder to tell from one
        // that reset it.
        disturbKeptSettings();
        QVERIFY(!OpenMPPreferencesFile(path, true));
        QVERIFY(messages.isEmpty());
        // The read puts the stored fonts in front in their order (a test of its own covers that).
        QCOMPARE(app()->getRecentFonts().mid(0, 2), (QStringList{QStringLiteral("Font A"), QStringLiteral("Font B")}));
        // Fonts already listed in this run stay behind the stored ones after a read. The list is
        // cut back to the two stored names so that the second file can match the first byte for
        // byte.
        app()->getRecentFonts() = QStringList{QStringLiteral("Font A"), QStringLiteral("Font B")};
        const QString again = dir.filePath(QStringLiteral("again.qprf"));
        // Saving again and comparing the bytes covers all that the file holds, including settings
        // that have no check of their own below. firstDifference gives an empty string when both
        // are equal.
        QCOMPARE(firstDifference(savedBytes(again), first), QString());
        QCOMPARE(keyOf(MenuActionIds::FileMerge), 100);
        QCOMPARE(app()->getNoteText(), QStringLiteral("a note\nof two lines"));
        QCOMPARE(app()->tableDefaults().bodyCellStyle.textSize, 19);
        QCOMPARE(app()->getRecentFiles().list.size(), 2);
        QCOMPARE(int(GetConstDataWindowDefaults().rowHeight), 31);
        QCOMPARE(app()->imageSettings(1).frameSize, QSizeF(612.5, 300.25));
    }

    // The Edit menu's binary-mode entry names the mode the read file puts
    // in force, not the one the program had before.
    void theBinaryModeEntryFollowsTheFile_data()
    {
        QTest::addColumn<bool>("binary");
        QTest::newRow("binary") << true;
        QTest::newRow("text") << false;
    }

    void theBinaryModeEntryFollowsTheFile()
    {
        QFETCH(bool, binary);
        QAction *entry = app()->getMenuItemAction(MenuActionIds::BinaryMode);
        QVERIFY(entry);
        app()->Edit_SetBinaryMode(binary);
        const QString stored = entry->text();
        QVERIFY(!savedBytes(path).isEmpty());
        // The opposite mode is put in force before the read, and the check below proves that the
        // entry's text really changed. Otherwise the final comparison would pass even if the read
        // never touched the menu.
        app()->Edit_SetBinaryMode(!binary);
        QVERIFY(entry->text() != stored);
        QVERIFY(!OpenMPPreferencesFile(path, true));
        QCOMPARE(app()->miscSettings().binaryClipboard, binary);
        QCOMPARE(entry->text(), stored);
    }

    void readsOnlyVersionsOneAndTwo_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("read");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("3") << 3 << false;
    }

    void readsOnlyVersionsOneAndTwo()
    {
        QFETCH(int, version);
        QFETCH(bool, read);
        setUnusualSettings(dir);
        QByteArray file = savedBytes(path);
        // Only the two version bytes change; the rest stays as version 2 wrote it. The body is
        // thus readable under version 1 as well, while 0 and 3 are refused on the number alone.
        file.replace(0, 2, be16(version));
        QVERIFY(writeAll(path, file));
        restoreDefaults();
        disturbKeptSettings();
        // The call returns true on failure, hence the negation. A refused file leaves the
        // defaults, such as 36 for otherTextSize, and not the stored 48.
        QCOMPARE(OpenMPPreferencesFile(path, false), !read);
        QCOMPARE(app()->miscSettings().otherTextSize, read ? 48 : 36);
        QCOMPARE(keyOf(MenuActionIds::FileMerge), read ? 100 : MenuCmdKeys::NoKey);
        QCOMPARE(app()->getRecentFiles().list.size(), read ? 2 : 0);
    }

    void acceptsAKindPaddedAfterANul()
    {
        setUnusualSettings(dir);
        QByteArray file = savedBytes(path);
        // The length grows from 36 to 39, but the kind still counts as the same because the
        // comparison ends at the NUL.
        const QByteArray padded = Kind + QByteArray("\0zz", 3);
        // The longer kind takes three bytes of the fill, so the body stays at 512.
        file.replace(6, 4 + Kind.size(), be32(quint32(padded.size())) + padded);
        // After the replacement the header is 515 bytes long, so the last three zeros of the fill
        // lie at 512 to 514. Removing them moves the body back to where the reader looks for it.
        file.remove(HeaderSize, 3);
        QCOMPARE(file.size(), savedBytes(dir.filePath(QStringLiteral("x.qprf"))).size());
        QVERIFY(writeAll(path, file));
        restoreDefaults();
        QVERIFY(!OpenMPPreferencesFile(path, false));
        QCOMPARE(app()->miscSettings().otherTextSize, 48);
    }

    void refusesAnotherKindOrSignature_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<char>("byte");
        QTest::newRow("signature") << 3 << char(0x01);
        QTest::newRow("kind") << 12 << char('X');
    }

    void refusesAnotherKindOrSignature()
    {
        QFETCH(int, offset);
        QFETCH(char, byte);
        setUnusualSettings(dir);
        QByteArray file = savedBytes(path);
        // Offset 3 lies in the signature at bytes 2 to 5, and offset 12 is the third letter of the
        // kind, which starts at 10.
        file[offset] = byte;
        QVERIFY(writeAll(path, file));
        // The unusual settings are still live here, since restoreDefaults is not called. The
        // default values checked below show that the failed read itself resets them.
        QVERIFY(OpenMPPreferencesFile(path, false));
        QCOMPARE(app()->miscSettings().binaryClipboard, true);
        QCOMPARE(app()->getRecentFiles().list.size(), 0);
    }

    void readsWithAStreamVersionTooNew()
    {
        setUnusualSettings(dir);
        QByteArray file = savedBytes(path);
        // The stream version follows the kind, at byte 46. The writer puts 18 there; a file that
        // claims 20 must still be read and not refused.
        file.replace(10 + Kind.size(), 4, be32(20));
        QVERIFY(writeAll(path, file));
        restoreDefaults();
        QVERIFY(!OpenMPPreferencesFile(path, false));
        QCOMPARE(app()->miscSettings().otherMarkerSize, 9);
    }

    void absentSectionsLeaveTheirSettings_data()
    {
        QTest::addColumn<int>("headerByte");
        QTest::newRow("keys") << 6;
        QTest::newRow("dialog flags") << 8;
        QTest::newRow("geometry") << 9;
    }

    void absentSectionsLeaveTheirSettings()
    {
        QFETCH(int, headerByte);
        setUnusualSettings(dir);
        const int pairs = app()->getCmdKeyAssignmentList().size();
        QByteArray file = savedBytes(path);
        // The header byte numbers leave out the kind and its length, so 8 + 36 has to be added: 6
        // becomes 50, 8 becomes 52 and 9 becomes 53. Clearing the flag and cutting out the bytes
        // belong together, or the reader would take the following section for the missing one.
        file[headerByte + 8 + Kind.size()] = 0;
        if (headerByte == 6)
            file.remove(keysStart(file, pairs), 4 + 8 * pairs);
        else if (headerByte == 8)
            file.remove(flagsStart(file), 5);
        else
            file.remove(geometryStart(file), 17);
        QVERIFY(writeAll(path, file));
        restoreDefaults();
        disturbKeptSettings();
        QVERIFY(!OpenMPPreferencesFile(path, false));
        QCOMPARE(keyOf(MenuActionIds::FileMerge), headerByte == 6 ? MenuCmdKeys::NoKey : 100);
        QCOMPARE(app()->miscSettings().textImportShowLineNumbers, headerByte != 8);
        // The note comes back in all three cases, so leaving out one section does not spoil the
        // rest of the read.
        QCOMPARE(app()->getNoteText(), QStringLiteral("a note\nof two lines"));
    }

    void recentFontsComeBackInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("in front of the fonts of this run")
            << QStringList{"A", "B", "C"} << QStringList{"Z"} << QStringList{"A", "B", "C", "Z"};
        QTest::newRow("one of them already listed")
            << QStringList{"A", "B", "C"} << QStringList{"B", "Z"} << QStringList{"A", "B", "C", "Z"};
        QTest::newRow("the most recent first, every start")
            << QStringList{"C", "A", "B"} << QStringList{"A", "B", "C"} << QStringList{"C", "A", "B"};
    }

    // Stored fonts go to the front in their stored order, and fonts of the running program follow
    // unless they are already among them. Saved A, B, C read over B, Z gives A, B, C, Z, with B
    // listed once.
    void recentFontsComeBackInTheirOrder()
    {
        QFETCH(QStringList, saved);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        app()->getRecentFonts() = saved;
        QVERIFY(!savedBytes(path).isEmpty());
        app()->getRecentFonts() = before;
        QVERIFY(!OpenMPPreferencesFile(path, false));
        QCOMPARE(app()->getRecentFonts(), after);
        // A second round trip changes nothing more.
        QVERIFY(!savedBytes(path).isEmpty());
        QVERIFY(!OpenMPPreferencesFile(path, false));
        QCOMPARE(app()->getRecentFonts(), after);
    }

    void anEmptyNoteKeepsTheNote()
    {
        app()->getNoteText().clear();
        QVERIFY(!savedBytes(path).isEmpty());
        app()->getNoteText() = QStringLiteral("kept");
        // An empty stored note counts as no note, so the read leaves the present text alone and
        // does not clear it.
        QVERIFY(!OpenMPPreferencesFile(path, false));
        QCOMPARE(app()->getNoteText(), QStringLiteral("kept"));
    }

    void anUnknownPictureRecordFailsTheRead()
    {
        setUnusualSettings(dir);
        QByteArray file = savedBytes(path);
        // The first picture record starts with its version word 00 02 and two flags.
        QByteArray image;
        {
            QDataStream out(&image, QIODevice::WriteOnly);
            WriteImageExportSettings(out, app()->imageSettings(0), 2);
        }
        // The record is found by writing the same settings to a buffer and searching for those
        // bytes, which spares the test a fixed offset that would move with the strings in front of
        // it.
        const int at = file.indexOf(image, HeaderSize);
        QVERIFY(at > HeaderSize);
        // The low byte of the version word, so 00 02 becomes 00 03.
        file[at + 1] = 3;
        QVERIFY(writeAll(path, file));
        restoreDefaults();
        disturbKeptSettings();
        QVERIFY(OpenMPPreferencesFile(path, false));
        QCOMPARE(app()->imageSettings(0).scalePercent, 100);
        QCOMPARE(keyOf(MenuActionIds::FileMerge), MenuCmdKeys::NoKey);
        QCOMPARE(app()->getNoteText(), QStringLiteral("other"));
    }

    // A damaged file changes nothing that the reset leaves alone.
    void everyStrictPrefixIsRefused()
    {
        setUnusualSettings(dir);
        const QByteArray file = savedBytes(path);
        restoreDefaults();
        disturbKeptSettings();
        // Covers each length from the empty file to one byte short of the whole. Even when only
        // the last byte is missing, the note, the table text size and the keys keep their
        // disturbed values, so a read may not let them take effect before the file has proved
        // complete.
        for (int size = 0; size < file.size(); ++size) {
            QVERIFY(writeAll(path, file.left(size)));
            QVERIFY2(OpenMPPreferencesFile(path, false), qPrintable(QString::number(size)));
            QCOMPARE(app()->getNoteText(), QStringLiteral("other"));
            QCOMPARE(app()->tableDefaults().bodyCellStyle.textSize, 7);
            QCOMPARE(keyOf(MenuActionIds::FileMerge), MenuCmdKeys::NoKey);
            QCOMPARE(app()->miscSettings().otherTextSize, 36);
            QCOMPARE(app()->getRecentFiles().list.size(), 0);
        }
    }

    void reportsAFailedReadWhenAsked()
    {
        // The version is valid, but the x bytes stand where the signature belongs.
        QVERIFY(writeAll(path, be16(2) + QByteArray(20, 'x')));
        QVERIFY(OpenMPPreferencesFile(path, true));
        QCOMPARE(messages.size(), 1);
        // The message names the file, says the settings were reset and where
        // the damaged file went.
        QVERIFY(messages.first().contains(path));
        QVERIFY(messages.first().contains(QStringLiteral("the settings were reset to their defaults")));
        QVERIFY(messages.first().contains(UnreadablePreferencesPath(path)));
        QCOMPARE(readAll(UnreadablePreferencesPath(path)), be16(2) + QByteArray(20, 'x'));
        // The second argument decides about the message: the read fails again, yet the count of
        // boxes stays at one.
        QVERIFY(OpenMPPreferencesFile(path, false));
        QCOMPARE(messages.size(), 1);
    }

    void aMissingFileChangesNothing()
    {
        app()->miscSettings().otherTextSize = 71;
        // Still a failure, but unlike a damaged file it brings neither a reset nor a message,
        // although one was asked for.
        QVERIFY(OpenMPPreferencesFile(dir.filePath(QStringLiteral("none.qprf")), true));
        QCOMPARE(app()->miscSettings().otherTextSize, 71);
        QVERIFY(messages.isEmpty());
    }

    void keepsAnUnreadableFileBesideIt()
    {
        const QByteArray newer = be16(3) + QByteArray("from a later program");
        QVERIFY(writeAll(path, newer));
        QVERIFY(OpenMPPreferencesFile(path, false));
        // The save replaces the file at the same path, so the unreadable bytes survive only in the
        // copy that the failed read made.
        QVERIFY(!SaveMPPreferencesFile(path, true));
        QCOMPARE(readAll(UnreadablePreferencesPath(path)), newer);
        QVERIFY(UnreadablePreferencesPath(path).endsWith(QStringLiteral("MP Prefs (unreadable).qprf")));
        // A second damaged file gets a copy of its own: the first stays.
        const QByteArray later = be16(4) + QByteArray("another");
        QVERIFY(writeAll(path, later));
        QVERIFY(OpenMPPreferencesFile(path, false));
        QCOMPARE(readAll(UnreadablePreferencesPath(path)), newer);
        const QString second = QFileInfo(path).absolutePath() + QStringLiteral("/MP Prefs (unreadable 2).qprf");
        QCOMPARE(readAll(second), later);
        // The same damage again adds no copy.
        QVERIFY(OpenMPPreferencesFile(path, false));
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath() + QStringLiteral("/MP Prefs (unreadable 3).qprf")));
        QFile::remove(second);
    }

    void clampsStoredValues()
    {
        PrefValues prefs;
        prefs.getCurrentValues();
        prefs.rowHeight = 30000;
        prefs.columnFormat.digits = 99;
        prefs.readCodec = 5000;
        // Holds the live values, because the edited record above is never applied. Its
        // out-of-range numbers get into the file only through the replacement below.
        QByteArray file = savedBytes(path);
        QByteArray goodRecord, badRecord;
        {
            PrefValues live;
            live.getCurrentValues();
            QDataStream a(&goodRecord, QIODevice::WriteOnly);
            a << live;
            QDataStream b(&badRecord, QIODevice::WriteOnly);
            b << prefs;
        }
        const int at = file.indexOf(goodRecord, HeaderSize);
        QVERIFY(at > HeaderSize);
        file.replace(at, goodRecord.size(), badRecord);
        QVERIFY(writeAll(path, file));
        QVERIFY(!OpenMPPreferencesFile(path, false));
        // 30000 is brought down to 500 and 99 digits to 16, while the codec number 5000 falls back
        // to the platform default. The read succeeds all the same.
        QCOMPARE(int(GetConstDataWindowDefaults().rowHeight), 500);
        QCOMPARE(int(GetConstDataWindowDefaults().numberFormat.getDigits()), 16);
        QCOMPARE(app()->getTextFormatRecord().readCodec, app()->getTextCodecList()->platformDefaultIndex);
    }

    void dropsKeyPairsOutsideTheTables()
    {
        MenuCmdKeys keys(nullptr);
        keys.addMenuId(MenuActionIds::FileOpen, 14);
        app()->setMenuCmdKeyTable(keys);
        QByteArray file = savedBytes(path);
        const int pairs = 1;
        const int start = keysStart(file, pairs);
        // Confirms the computed offset before anything is replaced: a count of one, then the pair
        // 6 and 14 for FileOpen.
        QCOMPARE(file.mid(start, 12).toHex(), (be32(1) + be32(6) + be32(14)).toHex());
        // Five pairs in 44 bytes, of which only the first, 6 with 14, is expected to take effect.
        // The others hold 999 or -1 in the first place, or 122 or 500 in the second. They are
        // skipped and do not fail the read.
        const QByteArray list = be32(5) + be32(6) + be32(14) + be32(999) + be32(3) + be32(7) + be32(122) +
                                be32(8) + be32(500) + be32(quint32(-1)) + be32(2);
        file.replace(start, 12, list);
        QVERIFY(writeAll(path, file));
        restoreDefaultKeys();
        QVERIFY(!OpenMPPreferencesFile(path, false));
        QCOMPARE(keyOf(MenuActionIds::FileOpen), 14);
        QCOMPARE(keyOf(MenuActionIds::FileMerge), MenuCmdKeys::NoKey);
        QCOMPARE(keyOf(MenuActionIds::FileClose), MenuCmdKeys::NoKey);
    }

    void boundsCountsByTheBytesLeft_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<quint32>("count");
        QTest::newRow("fonts, huge") << "fonts" << 0x7fffffffu;
        QTest::newRow("fonts, negative") << "fonts" << 0xffffffffu;
        // 0x10000000 pairs of eight bytes make 2^31 bytes, one more than a signed 32-bit number
        // can hold, so a check that multiplies in 32 bits would not catch this count.
        QTest::newRow("keys, huge") << "keys" << 0x10000000u;
    }

    void boundsCountsByTheBytesLeft()
    {
        QFETCH(QString, section);
        QFETCH(quint32, count);
        app()->getRecentFonts() = QStringList{QStringLiteral("Only")};
        const int pairs = app()->getCmdKeyAssignmentList().size();
        QByteArray file = savedBytes(path);
        int at = keysStart(file, pairs);
        if (section == QLatin1String("fonts")) {
            QByteArray font;
            QDataStream out(&font, QIODevice::WriteOnly);
            // A font list with one entry is its count followed by the string, so the position
            // found is that of the count, which is then overwritten.
            out << qint32(1) << QStringLiteral("Only");
            at = file.indexOf(font, HeaderSize);
            QVERIFY(at > HeaderSize);
        }
        file.replace(at, 4, be32(count));
        QVERIFY(writeAll(path, file));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(OpenMPPreferencesFile(path, false));
        // A count that is believed would show up as a long loop or a huge allocation, and the time
        // limit catches that as well as the failed result.
        QVERIFY(timer.elapsed() < 5000);
    }

    void keepsFloatingWindowsOnScreen()
    {
        app()->defaultWindowPositions().clipboardPosition = QPoint(90000, 90000);
        app()->defaultWindowPositions().historyPosition = QPoint(-500, 30);
        QVERIFY(!savedBytes(path).isEmpty());
        QVERIFY(!OpenMPPreferencesFile(path, false));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.contains(app()->getDefaultWindowPositions().clipboardPosition));
        QVERIFY(screen.contains(app()->getDefaultWindowPositions().historyPosition));
        // This position was never set in the test and comes back as (-1, -1), so it is not pulled
        // onto the screen like the two above.
        QCOMPARE(app()->getDefaultWindowPositions().formulaEntryPosition, QPoint(-1, -1));
    }

    void aFailedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::newRow("at once") << 0;
        QTest::newRow("in the header") << 100;
        QTest::newRow("in the body") << 700;
    }

    void aFailedWriteLeavesTheOldFile()
    {
        QFETCH(int, failAt);
        const QByteArray old = savedBytes(path);
        QVERIFY(!old.isEmpty());
        setUnusualSettings(dir);
        // The limits 0, 100 and 700 stop the write before the first byte, inside the 512-byte
        // header and behind it.
        AtomicSave::setDeviceHook([failAt](QIODevice *file) { return new FailingDevice(file, failAt); });
        QVERIFY(SaveMPPreferencesFile(path, true));
        AtomicSave::setDeviceHook(nullptr);
        QCOMPARE(readAll(path), old);
        // Only the old file may carry this name, so a temporary file left in the folder under a
        // similar name would fail the check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("MP Prefs")).size(), 1);
    }

    void anUnwritableFolderFails()
    {
        // A plain file stands where the path needs a folder, so the save fails whatever rights the
        // user running the test has.
        const QString notAFolder = dir.filePath(QStringLiteral("plain"));
        QVERIFY(writeAll(notAFolder, "x"));
        QVERIFY(SaveMPPreferencesFile(notAFolder + QStringLiteral("/MP Prefs.qprf"), true));
        QCOMPARE(readAll(notAFolder), QByteArray("x"));
    }
};

// The test class is defined in a source file and has Q_OBJECT, so the moc output has to be
// included below; without it the class's meta-object would be undefined when linking.
MP_TEST_MAIN(tst_PreferencesFile)
#include "tst_preferencesfile.moc"
