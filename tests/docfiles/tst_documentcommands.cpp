/*
 * Checks how data windows, macro files and text files are saved, opened, merged and reopened, with
 * the dialogs answered by hooks instead of a user. A typical test builds a small window, installs
 * an answer for the save or open dialog, runs the command, then reads back the bytes on disk and
 * the window's flags, path and name. The save, open and insert commands return true for failure or
 * cancel, so success reads as QVERIFY(!...), while saveAsText() and saveAsBinary() return 0 on
 * success. The hooks, settings, default codec and text format record outlive a single test, so a
 * test that changes one has to put it back.
 */
#include "DataFileSupport.h"

#include "shell/DataDialogRunner.h"
#include "shell/FileSettings.h"
#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "docfiles/OpenDocuments.h"
#include "core/TextCodecList.h"
#include "import/TextExport.h"
#include "import/TextFormatRecord.h"
#include "SaveAnswer.h"
#include "support/MPTestMain.h"

#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUndoStack>
#include <QtTest>

#include <cerrno>
#include <cstring>

using namespace DataFileTest;

namespace
{
MPApplication *app()
{
    return MPApplication::instance();
}

// Answers the open file dialog with a fixed path for as long as the object lives. The hook
// captures this, so the object must stay where it was built, and a second one alive at the same
// time would replace the first one's answer.
struct OpenAnswer {
    QString path;
    explicit OpenAnswer(const QString &path) : path(path)
    {
        setOpenFileDialogHook([this](MP::FileGroups, const QString &) { return this->path; });
    }
    // The hook points into this object; left installed, the next open dialog would read a
    // destroyed path.
    ~OpenAnswer() { setOpenFileDialogHook(nullptr); }
};

// A file that can't be opened gives an empty array, the same as an empty file, so tests that care
// about the difference also ask QFile::exists().
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from this helper alone: the test is marked as failed, but its body goes on after
// the call. The QFile destructor closes and flushes the file, so the bytes are on disk when the
// helper returns.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A message as the user reads it: paths are shown as escaped rich text.
QString plainText(const QString &text)
{
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

// Gives null when no data window is found, which is why callers check the result before using it
// or compare it with a window they know.
DataWindow *frontData()
{
    return qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
}

// A changed window: 1.5 and 2.5 in rows 0 and 1 of column A, "x,y" in row 1 of B.
DataWindow *smallWindow()
{
    // The arguments of the cell changes are row, then column, then value;
    // columnRef(c).getDataValue(r) reads them back the other way round.
    DataWindow *w = newWindow(2, 100);
    // Column B becomes text before the string goes in. Its row 0 stays empty, which the text
    // export tests see as an empty last field.
    w->changeDataType(1, MP::TextType, false);
    w->buildCellDataChange(0, 0, 1.5, true);
    w->buildCellDataChange(1, 0, 2.5, true);
    w->buildCellStringChange(1, 1, QStringLiteral("x,y"), true);
    // Row 1 of column A is masked; closeWithSaveAndReopen() looks for this bit to prove that masks
    // survive the data file.
    w->getColumn(0)->setMaskBit(1);
    return w;
}

// Deletions posted with deleteLater() would otherwise wait for an event loop. Running them here
// means no half-closed window is left for the next window search or window count.
void closeAllData()
{
    app()->closeAllDataWindows(MP::DiscardChanges);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills the table
// for the slot of the same name, which then runs once per row and reads its values with QFETCH.
class tst_DocumentCommands : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, also when a check failed and returned
    // early, so windows need no closing at the end of a test.
    void cleanup() { closeAllData(); }

    // Follows the macro file from having no known location to being saved and unmodified. The
    // first save has to ask for a name and record the folder and base name: "lib.eqn" is kept as
    // "lib". The second save must find that record and leave answer.asked at 1.
    void saveMacroFileRecordsItsFile()
    {
        QTemporaryDir dir;
        FileSettings &files = GetFileSettings();
        // A copy, not a reference: files refers to the live settings that SaveMacroFile() changes,
        // and the last line of the test writes this copy back.
        const FileSettings saved = files;
        app()->setMacroFileModified(true);
        // Without a known location the save has to go through the dialog, even though a name may
        // already be set.
        files.macroFileHasLocation = false;
        SaveAnswer answer(dir.filePath("lib.eqn"), QString());
        QVERIFY(!SaveMacroFile(true));
        QCOMPARE(answer.asked, 1);
        QVERIFY(fileBytes(dir.filePath("lib.eqn")).size() > 512);
        QCOMPARE(files.macroFileName, QStringLiteral("lib"));
        QCOMPARE(QDir(files.macroFolder), QDir(dir.path()));
        QVERIFY(files.macroFileHasLocation && !files.macroFileModified);
        // Known now: written again without a dialog; unmodified, nothing is asked.
        QVERIFY(!SaveMacroFile(false));
        QCOMPARE(answer.asked, 1);
        QVERIFY(!AskSaveCurrentMacroFile());
        files = saved;
    }

    // Pins the open list and the positions of entries in the save lists. A position has meaning
    // only together with its list: the same UTF-8 entry is number 3 among the data entries and
    // number 1 among the note entries.
    void filterFacts()
    {
        const QStringList open = buildDefaultOpenFilterList().split(QStringLiteral(";;"));
        QCOMPARE(open.size(), 6);
        QCOMPARE(open.first(), QStringLiteral("All Readable Documents (*.txt *.csv *.dat *.qda *.qpc *.eqn *.qpl *.qsc "
                                              "*.qst *.xls *.xl3 *.xl4 *.xl5 *.xl8 *.xlsx *.bmp *.jpg *.jpeg *.tif "
                                              "*.tiff *.png *.pict *.pct *.svg)"));
        // One asterisk per pattern, so a pattern added to or dropped from the first entry changes
        // this count.
        QCOMPARE(open.first().count(QLatin1Char('*')), 24);
        QCOMPARE(open.last(), QStringLiteral("All Documents (*)"));
        // A null selection matches nothing, not even the null entry at position 0, so "nothing
        // chosen" can't be taken for the first entry.
        QCOMPARE(matchSelectedFilter(QString(), {QString(), QStringLiteral("a")}), -1);
        QCOMPARE(matchSelectedFilter(QStringLiteral("Unicode UTF-8 (*.txt)"), buildSaveDataFilterList()), 3);
        QCOMPARE(matchSelectedFilter(QStringLiteral("Unicode UTF-8 (*.txt)"), buildNoteSaveList()), 1);
        QCOMPARE(matchSelectedFilter(QStringLiteral("PNG (*.png)"), buildSavePlotFilterList()), 4);
        QCOMPARE(matchSelectedFilter(QStringLiteral("Marigoldplot 4.5 Plot (*.qpc)"), buildSavePlotFilterList()), 9);
    }

    // The save dialog names its entries without their patterns: the whole
    // entry is found again, and gives the extension a typed name takes.
    void entryByItsShownName_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("extension");
        const QVector<QString> data = buildSaveDataFilterList();
        const QVector<QString> plot = buildSavePlotFilterList();
        // Cuts at the last " (", so "Marigoldplot Data (*.qda)" becomes "Marigoldplot Data".
        // Searching from the end keeps a parenthesis inside the name itself.
        const auto name = [](const QString &entry) { return entry.left(entry.lastIndexOf(QLatin1String(" ("))); };
        QTest::newRow("data, by its name") << name(data.first()) << data.first() << "qda";
        QTest::newRow("comma text, whole") << data.at(2) << data.at(2) << "csv";
        QTest::newRow("plot") << name(plot.first()) << plot.first() << "qpc";
        QTest::newRow("picture") << name(plot.at(4)) << plot.at(4) << "png";
        // A name found in no list comes back unchanged and has no extension, so a typed path then
        // stays as it is.
        QTest::newRow("an entry of no list") << "Something Else" << "Something Else" << "";
    }

    // Goes through the three steps a chosen entry takes: the shown name is turned into the whole
    // entry, the entry into its extension, and the extension is added to a typed path. For
    // "Marigoldplot Data" that gives the full entry, then "qda", then "/d/name.qda".
    void entryByItsShownName()
    {
        QFETCH(QString, shown);
        QFETCH(QString, entry);
        QFETCH(QString, extension);
        // Both lists are joined with the ";;" that separates entries inside each of them, so a
        // single search has to tell data entries from plot entries.
        const QString filters = mergeFilterList(buildSaveDataFilterList()) + QStringLiteral(";;") +
                                mergeFilterList(buildSavePlotFilterList());
        QCOMPARE(filterEntryNamed(filters, shown), entry);
        QCOMPARE(filterExtension(entry), extension);
        QCOMPARE(withFilterExtension(QStringLiteral("/d/name"), entry),
                 extension.isEmpty() ? QStringLiteral("/d/name") : QStringLiteral("/d/name.") + extension);
        // A typed extension stays, whatever the entry.
        QCOMPARE(withFilterExtension(QStringLiteral("/d/name.txt"), entry), QStringLiteral("/d/name.txt"));
    }

    // The group is a plain number that filterStrings() casts to MP::FileGroups. This lets a row
    // ask for a value the function has no filter for.
    void filterStrings_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("filters");
        const QString notes = QStringLiteral("Default Encoding (*.txt *.csv *.dat);;Unicode UTF-8 (*.txt *.csv *.dat);;"
                                             "Unicode UTF-16 (*.txt *.csv *.dat)");
        QTest::newRow("text") << 0 << QStringLiteral("Text Documents (*.txt *.csv *.dat)");
        QTest::newRow("macros") << 1 << QStringLiteral("Macro Documents (*.eqn)");
        QTest::newRow("append macros") << 2 << QStringLiteral("Macro Documents (*.eqn)");
        QTest::newRow("notes") << 3 << notes;
        QTest::newRow("style") << 4 << QStringLiteral("Style Documents (*.qst)");
        QTest::newRow("script") << 5 << QStringLiteral("Plot Script Documents (*.qsc)");
        QTest::newRow("merge") << 6
                               << QStringLiteral("All Readable Documents (*.txt *.csv *.dat *.qda);;Marigoldplot "
                                                 "Documents (*.qda);;Text Documents (*.txt *.csv *.dat);;All "
                                                 "Documents (*)");
        QTest::newRow("notes again") << 7 << notes;
        QTest::newRow("palette") << 8 << QStringLiteral("Plot Color Palette Documents (*.qct)");
        // A group without a filter gives an empty string rather than a catch-all entry.
        QTest::newRow("beyond") << 10 << QString();
    }

    void filterStrings()
    {
        QFETCH(int, group);
        QFETCH(QString, filters);
        QCOMPARE(buildOpenFileFilterList(MP::FileGroups(group)), filters);
    }

    // The order matters as well as the text: matchSelectedFilter() answers with positions in this
    // list, and typedDataNameTakesTheEntrysExtension() picks entries 0, 1, 2 and the last one by
    // number.
    void saveLists()
    {
        QCOMPARE(mergeFilterList(buildSaveDataFilterList()),
                 QStringLiteral("Marigoldplot Data (*.qda);;Tab Delimited Text (*.txt);;Comma Delimited Text "
                                "(*.csv);;Unicode UTF-8 (*.txt);;Unicode UTF-16 (*.txt);;Marigoldplot 4.x Data "
                                "(*.qda)"));
        QCOMPARE(mergeFilterList({}), QString());
    }

    // A slash and a colon each become one underscore, so the length stays the same; a space is
    // kept.
    void validateFileNameReplaces()
    {
        QCOMPARE(validateFileName(QStringLiteral("a/b:c")), QStringLiteral("a_b_c"));
        QCOMPARE(validateFileName(QStringLiteral("plain name")), QStringLiteral("plain name"));
    }

    // The expected bytes all come from smallWindow(): numbers are written with four decimals, so
    // 1.5 is "1.5000", and the empty cell in row 0 of B leaves its delimiter at the end of the
    // line. The cell "x,y" is quoted when the comma is the delimiter and left bare when the tab
    // is.
    void textExportBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("comma") << "notes.csv" << "Comma Delimited Text (*.csv)" << "notes.csv"
                               << QByteArray("A,B\n1.5000,\n2.5000,\"x,y\"\n");
        // A typed name without a suffix takes the entry's.
        QTest::newRow("tab, no suffix") << "x" << "Tab Delimited Text (*.txt)" << "x.txt"
                                        << QByteArray("A\tB\n1.5000\t\n2.5000\tx,y\n");
        QTest::newRow("comma, no suffix") << "x" << "Comma Delimited Text (*.csv)" << "x.csv"
                                          << QByteArray("A,B\n1.5000,\n2.5000,\"x,y\"\n");
        QTest::newRow("no entry, no suffix") << "x" << "" << "x" << QByteArray("A\tB\n1.5000\t\n2.5000\tx,y\n");
        // QTextCodec puts a byte order mark in front when it converts a whole string, so the first
        // two bytes are cut off here. textExportBytes() does the same to the written file, and the
        // comparison is of the text alone.
        QTest::newRow("UTF-16") << "u.txt" << "Unicode UTF-16 (*.txt)" << "u.txt"
                                << QTextCodec::codecForName("UTF-16BE")
                                       ->fromUnicode(QStringLiteral("A\tB\n1.5000\t\n2.5000\tx,y\n"))
                                       .mid(2);
    }

    // Save As by suffix and entry: text keeps the window changed and not native.
    void textExportBytes()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        DataWindow *w = smallWindow();
        SaveAnswer answer(dir.filePath(name), entry);
        QVERIFY(!SaveDataAs(w));
        QCOMPARE(w->getFilePath(), dir.filePath(file));
        QByteArray written = fileBytes(dir.filePath(file));
        // The mark is removed only if present, so a UTF-16 file passes with or without it, while
        // the byte order of the text itself still has to be big-endian.
        if (written.startsWith("\xfe\xff"))
            written = written.mid(2);
        QCOMPARE(written, bytes);
        QVERIFY(w->isWindowChanged());
        QVERIFY(!w->getSaveToFilePath());
        // The window is named after the file without its suffix: "notes.csv" gives "notes", and a
        // typed "x" stays "x" although the file is "x.txt" or "x.csv".
        QCOMPARE(w->getWindowName(), QFileInfo(name).completeBaseName());
    }

    // With no cell filled, the export ends after the column names; the 100 in newWindow(3, 100)
    // must not turn into empty lines.
    void textOfAnEmptyWindowIsItsTitleLine()
    {
        QTemporaryDir dir;
        WindowHandle w(newWindow(3, 100));
        QCOMPARE(saveAsText(w.get(), dir.filePath("e.txt"), QLatin1Char('\t'), app()->getTextCodecList()->utf8Index,
                            false),
                 0);
        QCOMPARE(fileBytes(dir.filePath("e.txt")), QByteArray("A\tB\tC\n"));
    }

    // Both entries share the suffix qda, so the suffix alone can't decide the layout. The entry
    // does: the 4.x one writes version 13 and leaves the window changed and without a native path,
    // while the other one, or no entry, writes version 14 and marks the window as saved.
    void saveAsDataFile_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("changedAfter");
        QTest::addColumn<bool>("native");
        QTest::newRow("data entry") << "Marigoldplot Data (*.qda)" << 14 << false << true;
        QTest::newRow("4.x data entry") << "Marigoldplot 4.x Data (*.qda)" << 13 << true << false;
        QTest::newRow("no entry") << "" << 14 << false << true;
    }

    void saveAsDataFile()
    {
        QFETCH(QString, entry);
        QFETCH(int, version);
        QFETCH(bool, changedAfter);
        QFETCH(bool, native);
        QTemporaryDir dir;
        DataWindow *w = smallWindow();
        SaveAnswer answer(dir.filePath("x.qda"), entry);
        QVERIFY(!SaveDataAs(w));
        const QByteArray bytes = fileBytes(dir.filePath("x.qda"));
        // The second byte of the file holds the version, 14 or 13 here;
        // saveWritesOnlyWhatChanged() expects the same place to read 0e.
        QCOMPARE(int(bytes.at(1)), version);
        QCOMPARE(w->isWindowChanged(), changedAfter);
        QCOMPARE(w->getSaveToFilePath(), native);
        QCOMPARE(w->getWindowName(), QStringLiteral("x"));
        QCOMPARE(w->getFilePath(), dir.filePath("x.qda"));
        // The entry is remembered as it was given, also when it was empty.
        QCOMPARE(GetConstFileSettings().lastDataSaveFilter, entry);
        // The recent list stores absolute paths with the newest file first, so the path is made
        // absolute before the comparison.
        QCOMPARE(app()->getRecentFiles().list.first().getFileName(), QFileInfo(dir.filePath("x.qda")).absoluteFilePath());
    }

    // A name typed without an extension takes the chosen entry's, and the
    // entry's kind of file is written under it.
    void typedDataNameTakesTheEntrysExtension_data()
    {
        // A position in buildSaveDataFilterList(), not the entry's text, so the rows depend on the
        // order checked in saveLists().
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("binary");
        QTest::newRow("data") << 0 << "x.qda" << true;
        QTest::newRow("tab text") << 1 << "x.txt" << false;
        QTest::newRow("comma text") << 2 << "x.csv" << false;
        QTest::newRow("older data") << buildSaveDataFilterList().size() - 1 << "x.qda" << true;
    }

    void typedDataNameTakesTheEntrysExtension()
    {
        QFETCH(int, entry);
        QFETCH(QString, written);
        QFETCH(bool, binary);
        QTemporaryDir dir;
        DataWindow *w = smallWindow();
        SaveAnswer answer(dir.filePath("x"), buildSaveDataFilterList().at(entry));
        MessageCatcher messages;
        QVERIFY(!SaveDataAs(w));
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
        // Comparing the whole folder listing also proves that no file under the bare name "x" was
        // left beside the one with the extension.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        QCOMPARE(w->getFilePath(), dir.filePath(written));
        QCOMPARE(w->getWindowName(), QStringLiteral("x"));
        const QByteArray bytes = fileBytes(dir.filePath(written));
        // The data file is binary from its version word on; text holds the
        // cells as typed.
        QCOMPARE(bytes.contains('\0'), binary);
        if (!binary)
            QVERIFY2(bytes.contains("1.5") && bytes.contains("2.5"), bytes.constData());
    }

    // An older-layout text cell holds 50 bytes: a longer text loses whole
    // characters at the end, never half of one, which would open as another
    // character and be saved so again.
    void olderDataCellsEndOnAWholeCharacter_data()
    {
        QTest::addColumn<QString>("codecName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        // The fillers put the next character right at the limit of 50 bytes. After 49 letters a
        // two-byte character would end at byte 51, so it is dropped and 49 letters remain. After
        // 48 letters it ends exactly at 50 and is kept, and the "b" behind it is dropped.
        const QString a49(49, QLatin1Char('a'));
        const QString a48(48, QLatin1Char('a'));
        const QString two = QString::fromUtf8("\xc3\x98");
        const QString three = QString::fromUtf8("\xe2\x82\xac");
        const QString four = QString::fromUtf8("\xf0\x9f\x8c\xbc");
        QTest::newRow("UTF-8, two bytes across the end") << "UTF-8" << a49 + two + "b" << a49;
        QTest::newRow("UTF-8, three bytes across the end") << "UTF-8" << a48 + three << a48;
        QTest::newRow("UTF-8, four bytes across the end") << "UTF-8" << a48 + four << a48;
        QTest::newRow("UTF-8, two bytes ending at the end") << "UTF-8" << a48 + two + "b" << a48 + two;
        const QString kana = QString::fromUtf8("\xe3\x81\x82");
        // The limit counts bytes in the default codec, not in UTF-8: this character takes two
        // bytes in EUC-JP and three in UTF-8. In EUC-JP it would end at byte 51, so the 49 letters
        // stay.
        QTest::newRow("EUC-JP, two bytes across the end") << "EUC-JP" << a49 + kana << a49;
    }

    // Saves the long text in the 4.x layout, opens the file again, checks what is left of the text
    // and saves once more. Equal bytes in both files show that the cut is stable: reading and
    // writing a shortened cell doesn't shorten or change it further.
    void olderDataCellsEndOnAWholeCharacter()
    {
        QFETCH(QString, codecName);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        TextCodecList *codecs = app()->getTextCodecList();
        const int codec = codecs->getIndexFromCodecName(codecName);
        QVERIFY2(codec >= 0, qPrintable(codecName));
        const int before = codecs->getDefaultMPIndex();
        codecs->setDefaultMPCodec(codec);
        // The default codec belongs to the application, and a failed check returns from the middle
        // of the test. The guard puts the codec back on each of these ways out, so later tests
        // don't run with EUC-JP.
        const auto restore = qScopeGuard([&] { codecs->setDefaultMPCodec(before); });
        QTemporaryDir dir;
        DataWindow *w = smallWindow();
        // Row 0 of column B, the cell smallWindow() leaves empty. Its neighbour "x,y" in row 1 is
        // checked later to show that the cut didn't spill into the next cell.
        w->buildCellStringChange(0, 1, text, true);
        SaveAnswer answer(dir.filePath("old.qda"), buildSaveDataFilterList().last());
        QVERIFY(!SaveDataAs(w));
        const QByteArray saved = fileBytes(dir.filePath("old.qda"));
        QCOMPARE(int(saved.at(1)), 13);
        w->setWindowChanged(false);
        closeAllData();
        OpenAnswer open(dir.filePath("old.qda"));
        app()->File_Open();
        DataWindow *reopened = frontData();
        QVERIFY(reopened);
        QCOMPARE(reopened->columnRef(1).getStringValue(0), kept);
        QCOMPARE(reopened->columnRef(1).getStringValue(1), QStringLiteral("x,y"));
        // Saved again in the same layout, the file does not change.
        SaveAnswer again(dir.filePath("again.qda"), buildSaveDataFilterList().last());
        QVERIFY(!SaveDataAs(reopened));
        QCOMPARE(fileBytes(dir.filePath("again.qda")), saved);
    }

    void saveAsOtherSuffixSaysSo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("dat") << "x.dat";
        QTest::newRow("jpg") << "x.jpg";
        QTest::newRow("tif") << "x.tif";
    }

    // A suffix that data can't be saved under is refused with one message naming both the file and
    // qda. Title, path and changed mark have to be as before the attempt, since a window that took
    // the new name would claim a file that doesn't exist.
    void saveAsOtherSuffixSaysSo()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        DataWindow *w = smallWindow();
        const QString title = w->getWindowName();
        SaveAnswer answer(dir.filePath(name), QString());
        MessageCatcher messages;
        QVERIFY(SaveDataAs(w));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.first().contains(name));
        QVERIFY(messages.texts.first().contains(QStringLiteral("qda")));
        QVERIFY(!QFile::exists(dir.filePath(name)));
        QVERIFY(w->isWindowChanged());
        QCOMPARE(w->getWindowName(), title);
        QVERIFY(!w->getHasFilePath());
    }

    // Takes one window through the cases of SaveData(): no file yet, unchanged, changed with its
    // file in place, and changed with its file gone. answer.asked counts the dialogs, so it must
    // go from 0 to 1, stay there for the two middle cases and reach 2 at the end.
    void saveWritesOnlyWhatChanged()
    {
        QTemporaryDir dir;
        DataWindow *w = smallWindow();
        SaveAnswer answer(dir.filePath("s.qda"), QStringLiteral("Marigoldplot Data (*.qda)"));
        QVERIFY(!SaveData(w));
        QCOMPARE(answer.asked, 1);
        QVERIFY(!w->isWindowChanged());
        // Unchanged: nothing is written.
        QFile::remove(dir.filePath("s.qda"));
        QVERIFY(!SaveData(w));
        QVERIFY(!QFile::exists(dir.filePath("s.qda")));
        // Changed, file in place: written there without a dialog.
        w->buildCellDataChange(5, 0, 9.0, true);
        // The placeholder text stands in the way of the save: if the file were left alone it would
        // still begin with "old" and the check on the header would fail.
        writeBytes(dir.filePath("s.qda"), "old");
        QVERIFY(!SaveData(w));
        QCOMPARE(answer.asked, 1);
        QVERIFY(fileBytes(dir.filePath("s.qda")).startsWith(QByteArray::fromHex("000eab00ef00")));
        // Changed, file deleted: Save As, starting at the file's name.
        w->buildCellDataChange(6, 0, 9.0, true);
        QFile::remove(dir.filePath("s.qda"));
        QVERIFY(!SaveData(w));
        QCOMPARE(answer.asked, 2);
        // The dialog starts at the name without its extension, "s" rather than "s.qda", so the
        // chosen entry can supply the extension.
        QCOMPARE(answer.startPath, dir.filePath("s"));
    }

    // Follows a window from the close question through the save dialog to disk, then opens it by
    // dialog and by the recent list. The note, a value and a mask bit are compared, as each could
    // be lost separately.
    void closeWithSaveAndReopen()
    {
        QTemporaryDir dir;
        DataWindow *w = smallWindow();
        w->getPostedNoteText() = QStringLiteral("note");
        w->setEditAreaText();
        const QByteArray expected = writeWindow(w, 14);
        SaveAnswer answer(dir.filePath("closed.qda"), QString());
        // The close question answered Save.
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Save); });
        QVERIFY(w->closeWindow(MP::AskSave));
        MPApplication::setMessageBoxHook(nullptr);
        // The closed window has to be gone before the file is opened, or frontData() could find
        // the old window instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(QFile::exists(dir.filePath("closed.qda")));
        // File > Open through its dialog, then the recent files.
        OpenAnswer open(dir.filePath("closed.qda"));
        app()->File_Open();
        DataWindow *reopened = frontData();
        QVERIFY(reopened);
        QCOMPARE(reopened->getWindowName(), QStringLiteral("closed"));
        QCOMPARE(reopened->getPostedNoteText(), QStringLiteral("note"));
        QCOMPARE(reopened->columnRef(0).getDataValue(1), 2.5);
        QVERIFY(reopened->columnRef(0).isMasked(1));
        QCOMPARE(app()->getRecentFiles().list.first().getFileName(),
                 QFileInfo(dir.filePath("closed.qda")).absoluteFilePath());
        closeAllData();
        // Entry 0 is the file just opened, as the check on the list above shows.
        app()->File_OpenRecentFile(0);
        QVERIFY(frontData());
        QCOMPARE(frontData()->getWindowName(), QStringLiteral("closed"));
    }

    // The folder "missing" doesn't exist, so opening the file for writing fails with ENOENT. The
    // expected text takes the reason from strerror(), which keeps the test independent of the
    // system's wording, and names the file without its folder.
    void saveFailureKeepsPathAndFlags()
    {
        QTemporaryDir dir;
        DataWindow *w = smallWindow();
        SaveAnswer answer(dir.filePath("missing/none.qda"), QString());
        MessageCatcher messages;
        QVERIFY(SaveDataAs(w));
        QCOMPARE(messages.texts, QStringList(QStringLiteral("Warning, an error occurred while attempting to save the "
                                                            "file: \"none.qda\": %1.")
                                                 .arg(QString::fromLocal8Bit(std::strerror(ENOENT)))));
        QVERIFY(w->isWindowChanged());
        QVERIFY(!w->getHasFilePath());
    }

    void openBySuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        const QByteArray text("A\tB\n1\t2\n3\t4\n");
        QTest::newRow("txt") << "t.txt" << text << true << QString();
        QTest::newRow("csv") << "c.csv" << QByteArray("A,B\n1,2\n3,4\n") << true << QString();
        QTest::newRow("log as text, no question") << "l.log" << text << true << QString();
        // These suffixes are refused whatever the dialogs say: each row expects a message with its
        // own name, for example "p.gif", and no window.
        for (const char *suffix : {"gif", "eps", "wmf", "emf", "pdf", "qct"})
            QTest::newRow(suffix) << QStringLiteral("p.") + suffix << QByteArray("junk") << false
                                  << QStringLiteral("Warning, an error occurred while attempting to read the file: "
                                                    "\"p.%1\"")
                                         .arg(suffix);
        // Excel files are read by their content: junk is no workbook.
        // Not text (a text named as a workbook opens as text), nor a workbook.
        QTest::newRow("xls") << "w.xls" << QByteArray("\x01\x02junk") << false
                             << QStringLiteral("Warning, an error occurred while attempting to read the file: \"w.xls\"");
        // A picture needs a plot window to go into, so with a data window in front the message is
        // a request to select one, not a read error.
        QTest::newRow("png with a data window in front") << "i.png" << QByteArray("junk") << false
                                                         << QStringLiteral("Please select a Plot Window first.");
    }

    // One body for both outcomes. A file that opens must show no message and bring a new window to
    // the front; a file that doesn't must show exactly the expected message.
    void openBySuffix()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        QTemporaryDir dir;
        writeBytes(dir.filePath(name), bytes);
        WindowHandle front(newWindow(2, 100));
        front->showTheWindow();
        MessageCatcher messages;
        // Without the dialog a csv file is read with the record's delimiter.
        TextFormatRecord &record = MPApplication::instance()->getTextFormatRecord();
        const int delimiter = record.delimiter;
        if (name.endsWith(QLatin1String(".csv")))
            record.delimiter = TextFormatRecord::Comma;
        const bool failed = OpenAFile(dir.filePath(name), false, true, false);
        record.delimiter = delimiter;
        QCOMPARE(failed, !opens);
        QStringList shown;
        for (const QString &text : qAsConst(messages.texts))
            shown << plainText(text);
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList(message));
        if (opens) {
            DataWindow *w = frontData();
            QVERIFY(w && w != front.get());
            // The first line of the file gives the column names, so "1, 2" is row 0 and "3, 4" is
            // row 1; row 1 of the second column is therefore 4.
            QCOMPARE(w->columnRef(1).getDataValue(1), 4.0);
            QCOMPARE(w->getColumnName(0), QStringLiteral("A"));
            QVERIFY(!w->getSaveToFilePath());
        }
    }

    // A name without a suffix is questioned once and then read as text. The window's path gets the
    // suffix, "notes.txt", while its name stays "notes".
    void openWithoutSuffixAsks()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("notes"), "A\n1\n");
        QStringList asked;
        MPApplication::setMessageBoxHook([&](QMessageBox &box) {
            asked << box.text();
            return int(QMessageBox::Ok);
        });
        QVERIFY(!OpenAFile(dir.filePath("notes"), false, true, false));
        MPApplication::setMessageBoxHook(nullptr);
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().contains(QStringLiteral("does not contain a file name extension")));
        QCOMPARE(frontData()->getFilePath(), dir.filePath("notes.txt"));
        QCOMPARE(frontData()->getWindowName(), QStringLiteral("notes"));
    }

    // File 1 of the five is never written, so the batch opens file 0 and fails on file 1. Files 2
    // to 4 exist and could be read; a window count of one more than before, together with a single
    // message, shows that they weren't tried.
    void batchStopsAtTheFirstFailure()
    {
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < 5; ++i) {
            const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(i));
            paths << path;
            if (i != 1)
                writeBytes(path, "A\n1\n");
        }
        const int before = DataWindow::m_dataWinCount;
        MessageCatcher messages;
        // Only the first file of a batch asks for the text format.
        int dialogs = 0;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            ++dialogs;
            dialog.accept();
        });
        QVERIFY(OpenFileList(paths, false));
        // The hook holds references to local variables, so it must be gone before the test
        // returns; clearing it ahead of the checks covers a failed check as well.
        DataDialogRunner::setHook(nullptr);
        QCOMPARE(dialogs, 1);
        QCOMPARE(DataWindow::m_dataWinCount, before + 1);
        QCOMPARE(messages.texts.size(), 1);
    }

    void cancelledTextFormatOpensNothing_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QString>("name");
        QTest::newRow("open a text file") << false << QStringLiteral("numbers.txt");
        QTest::newRow("open a comma file") << false << QStringLiteral("numbers.csv");
        QTest::newRow("insert into the front window") << true << QStringLiteral("numbers.txt");
    }

    // Cancel in the text format dialog: no window is left behind, none is
    // reported and the front window keeps its cells and its unchanged mark.
    void cancelledTextFormatOpensNothing()
    {
        QFETCH(bool, insert);
        QFETCH(QString, name);
        QTemporaryDir dir;
        writeBytes(dir.filePath(name), "1\t2\n3\t4\n");
        DataWindow *front = smallWindow();
        // The edits in smallWindow() leave the window marked as changed. The mark is cleared here
        // so that the check at the end can tell whether the cancelled import set it.
        front->setWindowChanged(false);
        const int windows = DataWindow::m_dataWinCount;
        MessageCatcher messages;
        int dialogs = 0;
        DataDialogRunner::setHook([&](QDialog &dialog) {
            ++dialogs;
            dialog.reject();
        });
        const bool failed =
            insert ? InsertDataFile(dir.filePath(name), true) : OpenAFile(dir.filePath(name), true, false, false);
        DataDialogRunner::setHook(nullptr);
        // A window built for the import and then given up may still wait for its deletion; the
        // count below is taken after that has run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A cancel is reported with the same true as a failure. What tells them apart is that no
        // message is shown.
        QVERIFY(failed);
        QCOMPARE(dialogs, 1);
        QCOMPARE(DataWindow::m_dataWinCount, windows);
        QVERIFY(messages.texts.isEmpty());
        QVERIFY(!app()->getRecentFiles().isInList(NamePathPair(dir.filePath(name))));
        QVERIFY(!front->isWindowChanged());
        QCOMPARE(front->getColumn(0)->getDataValue(1), 2.5);
    }

    // The file is placed with its first cell at the current cell, row 3 of column 1. The 2.5 from
    // row 1 of column A therefore lands in row 3 + 1 = 4 of column 0 + 1 = 1. The untitled window
    // takes the name "m" but no native path, so a later save won't silently overwrite the merged
    // file.
    void mergeDataIntoAnUntitledWindow()
    {
        QTemporaryDir dir;
        DataWindow *source = smallWindow();
        QCOMPARE(saveAsBinary(source, dir.filePath("m.qda"), 14, false), 0);
        closeAllData();
        DataWindow *target = newWindow(3, 100);
        target->showTheWindow();
        target->buildCellDataChange(0, 2, 7.0, true);
        target->setCurrentCellCmd(DataTableCell(3, 1), true, false);
        const int history = target->undoStack()->count();
        OpenAnswer open(dir.filePath("m.qda"));
        app()->File_MergeData();
        QCOMPARE(target->getWindowName(), QStringLiteral("m"));
        QVERIFY(!target->getSaveToFilePath());
        QCOMPARE(target->columnRef(1).getDataValue(4), 2.5);
        // The whole merge is one entry on the undo stack. A single undo must empty the merged
        // cells and leave the 7.0 that was typed before.
        QCOMPARE(target->undoStack()->count(), history + 1);
        target->doUndo();
        QVERIFY(!target->columnRef(1).isFilled(4));
        QCOMPARE(target->columnRef(2).getDataValue(0), 7.0);
    }

    // A saved split window with a note and custom widths looks the same reopened.
    void reopenedWindowLooksTheSame()
    {
        QTemporaryDir dir;
        DataWindow *w = newWindow(5, 100);
        fillFiveTypes(w);
        w->getPostedNoteText() = QStringLiteral("a posted note");
        w->setEditAreaText();
        w->setPostedNoteState();
        w->resize(640, 480);
        w->showTheWindow();
        // Lets the pending show, resize and layout events run before column widths and the split
        // are set; the second wait does the same before the picture is taken.
        QTest::qWait(30);
        w->getDataTable()->setColumnWidth(1, 140);
        w->getDataTable()->setColumnWidth(3, 50);
        w->getDataTable()->addHVSplit(200, 150, true);
        QTest::qWait(30);
        settle(w);
        const QImage before = w->grab().toImage();
        before.save(dir.filePath("before.png"));
        QCOMPARE(saveAsBinary(w, dir.filePath("look.qda"), 14, false), 0);
        // The window's position is noted before closing and set again after opening, so both
        // pictures are taken at the same place.
        const QPoint place = w->pos();
        w->closeWindow(MP::DiscardChanges);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OpenAFile(dir.filePath("look.qda"), false, false, false));
        DataWindow *reopened = frontData();
        QVERIFY(reopened);
        reopened->move(place);
        QTest::qWait(30);
        // The size is compared first because it has to come from the file: the test moves the
        // reopened window but never resizes it.
        QCOMPARE(reopened->size(), QSize(640, 480));
        // The title carries the file's name; the pictures are of the same window otherwise.
        const QImage after = reopened->grab().toImage();
        after.save(dir.filePath("after.png"));
        QCOMPARE(after.size(), before.size());
        // An exact comparison, pixel by pixel, so a column width, split position or note that came
        // back differently and shows in the window fails the test.
        QCOMPARE(after, before);
    }
};

// A class with Q_OBJECT declared in a .cpp file needs its moc output included after the class
// definition; without the include below, the meta-object code would be missing when linking.
MP_TEST_MAIN(tst_DocumentCommands)
#include "tst_documentcommands.moc"
