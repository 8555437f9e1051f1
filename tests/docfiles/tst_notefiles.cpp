// Note files: the open and save commands in their three encodings, the
// writer's atomic replacement, and the editor panel that saves and reopens
// a note through them.
#include "shell/FileSettings.h"
#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "docfiles/FileFilters.h"
#include "docfiles/NoteFiles.h"
#include "core/TextCodecList.h"
#include "import/TextFormatRecord.h"
#include "SaveAnswer.h"
#include "support/FailingDevice.h"
#include "support/MPTestMain.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
MPApplication *app()
{
    return MPApplication::instance();
}

// Answers the note open dialog with a path and an entry index (-1 none).
struct NoteOpenAnswer {
    // Installs itself as the dialog's answer for as long as it lives. There is one global hook, so
    // two of these must not overlap: the first to be destroyed would also remove the other's
    // answer. Tests put them in blocks for that reason.
    QString path;
    int entry;
    int asked = 0;
    QString folder;
    NoteOpenAnswer(const QString &path, int entry) : path(path), entry(entry)
    {
        setNoteOpenDialogHook([this](const QString &start, const QString &, QString &selected) {
            ++asked;
            folder = start;
            // The members are named through this because the constructor's parameters have the
            // same names and are not captured by the lambda. With -1 the chosen entry comes back
            // empty, as if the dialog had reported none.
            selected = this->entry >= 0 ? buildNoteVectorList().at(this->entry) : QString();
            return this->path;
        });
    }
    ~NoteOpenAnswer() { setNoteOpenDialogHook(nullptr); }
    // The hook holds this object's address. A copy would not be the one that answers, yet its
    // destructor would still remove the hook.
    NoteOpenAnswer(const NoteOpenAnswer &) = delete;
    NoteOpenAnswer &operator=(const NoteOpenAnswer &) = delete;
};

QString saveEntry(int index)
{
    return buildNoteSaveList().at(index);
}

// A file that is missing or cannot be opened reads as empty, so expected bytes are better not
// empty themselves.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// "Grüße ∑" with a character outside the basic plane.
const QString WideText = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e \xe2\x88\x91 \xf0\x9d\x84\x9e\nline 2");

// The preferences' encodings and the file folders, put back after each test.
struct NoteSettings {
    // Both members copy the program's settings when the object is made, so it has to be declared
    // before a test changes them. The destructor runs on an early return too, which keeps a failed
    // check from changing the settings of later tests.
    TextFormatRecord format = app()->getTextFormatRecord();
    FileSettings files = GetConstFileSettings();
    ~NoteSettings()
    {
        app()->getTextFormatRecord() = format;
        GetFileSettings() = files;
    }
};

// The preferences hold a position in the codec list and not a codec id, so the id is looked up
// instead of relying on the list's order.
int latin1Index()
{
    return app()->getTextCodecList()->getIndexFromCodecId(TextCodecList::Latin1Mib);
}
} // namespace

class tst_NoteFiles : public QObject
{
    Q_OBJECT

private slots:
    void savedBytesPerEntry_data();
    void savedBytesPerEntry();
    void roundTripInEveryEncoding_data();
    void roundTripInEveryEncoding();
    void byteOrderMarkWins_data();
    void byteOrderMarkWins();
    void utf16WithoutMarkNeedsItsEntry();
    void lineEndsComeBackAsLf_data();
    void lineEndsComeBackAsLf();
    void readTakesAtMostTheLimit();
    void refusedReadsKeepTheText_data();
    void refusedReadsKeepTheText();
    void cancelChangesNothing();
    void foldersAreRememberedEvenOnFailure();
    void saveOffersUntitledTextInTheSaveFolder();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void editorPanelSavesAndReopensANote();
    void editorOpenStopsWhenTheSaveFails_data();
    void editorOpenStopsWhenTheSaveFails();
};

void tst_NoteFiles::savedBytesPerEntry_data()
{
    // The same four characters in each row. The accented letter tells the encodings apart: 00 e9
    // in UTF-16, c3 a9 in UTF-8 and e9 in Latin-1. The UTF-16 row gives its length, 8, because its
    // first byte is zero and would otherwise end the literal.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QByteArray>("bytes");
    // Big-endian and no byte-order mark: the file starts with the first character.
    QTest::newRow("UTF-16") << 2 << QByteArray("\0A\0\xe9\0\n\0b", 8);
    QTest::newRow("UTF-8") << 1 << QByteArray("A\xc3\xa9\nb");
    // The default entry takes the preferences' saving encoding, here Latin-1.
    QTest::newRow("default") << 0 << QByteArray("A\xe9\nb");
}

void tst_NoteFiles::savedBytesPerEntry()
{
    QFETCH(int, entry);
    QFETCH(QByteArray, bytes);
    NoteSettings settings;
    app()->getTextFormatRecord().saveCodec = latin1Index();
    QTemporaryDir dir;
    // The suffix does not change the format.
    const QString path = dir.filePath(QStringLiteral("note.csv"));
    SaveAnswer answer(path, saveEntry(entry));
    QString name = QStringLiteral("first");
    // SaveNoteFile returns true for failure or cancel. The name is passed in as the suggestion and
    // comes back as the saved file's name without its suffix, so "first" becomes "note".
    QVERIFY(!SaveNoteFile(QString::fromUtf8("A\xc3\xa9\nb"), name));
    QCOMPARE(fileBytes(path), bytes);
    QCOMPARE(name, QStringLiteral("note"));
}

void tst_NoteFiles::roundTripInEveryEncoding_data()
{
    QTest::addColumn<int>("entry");
    QTest::newRow("default") << 0;
    QTest::newRow("UTF-8") << 1;
    QTest::newRow("UTF-16") << 2;
}

void tst_NoteFiles::roundTripInEveryEncoding()
{
    QFETCH(int, entry);
    NoteSettings settings;
    // A default that can hold every character.
    app()->getTextFormatRecord().saveCodec = app()->getTextCodecList()->utf8Index;
    // Reading and saving preferences must agree for the default entry, as this file has no mark to
    // say how it was written. Latin-1 would not do, since it has no summation sign.
    app()->getTextFormatRecord().readCodec = app()->getTextCodecList()->utf8Index;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.txt"));
    {
        SaveAnswer answer(path, saveEntry(entry));
        QVERIFY(!SaveNoteFile(WideText));
    }
    // Starts with other text, so the comparison fails if the open succeeds without replacing it.
    QString text = QStringLiteral("before");
    QString name;
    NoteOpenAnswer open(path, entry);
    QVERIFY(!OpenNoteFile(text, 1000, name));
    QCOMPARE(text, WideText);
    QCOMPARE(name, QStringLiteral("wide"));
}

void tst_NoteFiles::byteOrderMarkWins_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("entry");
    // Each mark is paired with an entry that names another encoding or none, so a reader that
    // trusted the entry would get different text. Lengths are given where the bytes contain zeros.
    QTest::newRow("UTF-16BE mark, default entry") << QByteArray("\xfe\xff\0h\0\xe9", 6) << 0;
    QTest::newRow("UTF-16LE mark, UTF-8 entry") << QByteArray("\xff\xfeh\0\xe9\0", 6) << 1;
    QTest::newRow("UTF-8 mark, UTF-16 entry") << QByteArray("\xef\xbb\xbfh\xc3\xa9") << 2;
    QTest::newRow("UTF-8 mark, no entry") << QByteArray("\xef\xbb\xbfh\xc3\xa9") << -1;
}

void tst_NoteFiles::byteOrderMarkWins()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, entry);
    NoteSettings settings;
    // Latin-1 as the reading preference would turn the mark's bytes into visible letters, so the
    // default row can pass only if the mark is recognised.
    app()->getTextFormatRecord().readCodec = latin1Index();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marked.txt"));
    writeBytes(path, bytes);
    QString text;
    NoteOpenAnswer open(path, entry);
    QVERIFY(!OpenNoteFile(text, 100));
    // The mark itself is not part of the text.
    QCOMPARE(text, QString::fromUtf8("h\xc3\xa9"));
}

void tst_NoteFiles::utf16WithoutMarkNeedsItsEntry()
{
    NoteSettings settings;
    app()->getTextFormatRecord().readCodec = latin1Index();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain16.txt"));
    writeBytes(path, QByteArray("\0h\0i", 4));
    QString text;
    {
        // The block ends before the second opener is made; otherwise this one would outlive it and
        // the second answer would replace the first while both were in use.
        NoteOpenAnswer open(path, 2);
        QVERIFY(!OpenNoteFile(text, 100));
        QCOMPARE(text, QStringLiteral("hi"));
    }
    // Read as Latin-1 it is no text: refused.
    MessageCatcher catcher;
    NoteOpenAnswer open(path, 0);
    QVERIFY(OpenNoteFile(text, 100));
    // The text still holds "hi" from the first read, which shows that the refused read left the
    // caller's string alone.
    QCOMPARE(text, QStringLiteral("hi"));
    QCOMPARE(catcher.texts.size(), 1);
}

void tst_NoteFiles::lineEndsComeBackAsLf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n");
    QTest::newRow("CR") << QByteArray("one\rtwo\r");
    QTest::newRow("mixed") << QByteArray("one\r\ntwo\n");
}

void tst_NoteFiles::lineEndsComeBackAsLf()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ends.txt"));
    writeBytes(path, bytes);
    QString text;
    {
        NoteOpenAnswer open(path, 1);
        QVERIFY(!OpenNoteFile(text, 100));
    }
    // CR LF must count as one line end: "one\r\ntwo\r\n" gives two line feeds and not four.
    QCOMPARE(text, QStringLiteral("one\ntwo\n"));
    // Saved again, the platform's line ends.
    SaveAnswer answer(path, saveEntry(1));
    QVERIFY(!SaveNoteFile(text));
#ifdef Q_OS_WIN
    QCOMPARE(fileBytes(path), QByteArray("one\r\ntwo\r\n"));
#else
    QCOMPARE(fileBytes(path), QByteArray("one\ntwo\n"));
#endif
}

void tst_NoteFiles::readTakesAtMostTheLimit()
{
    // Several read chunks long; only the limit is decoded and kept.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    // 3 * 1024 * 1024 is 3145728 letters, more than the limit of 2500000 used below. The "tail"
    // therefore lies wholly past the limit, and a t in the result would mean that the reader went
    // too far.
    writeBytes(path, QByteArray(3 * 1024 * 1024, 'a') + "tail");
    QString text;
    NoteOpenAnswer open(path, 1);
    QVERIFY(!OpenNoteFile(text, 2500000));
    QCOMPARE(text.size(), 2500000);
    QVERIFY(!text.contains(QLatin1Char('t')));
}

void tst_NoteFiles::refusedReadsKeepTheText_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    // 0 sets no special limit. The last row allows 32 bytes for a file of 64, which brings about
    // the memory message without a huge file.
    QTest::addColumn<qint64>("byteLimit");
    QTest::addColumn<QString>("message");
    const QString unreadable = QStringLiteral("an error occurred while attempting to read the file");
    QTest::newRow("empty file") << true << QByteArray() << qint64(0) << unreadable;
    QTest::newRow("missing file") << false << QByteArray() << qint64(0) << unreadable;
    QTest::newRow("not text") << true << QByteArray("PK\x03\x04\x00\x00\x01\x02", 8) << qint64(0) << unreadable;
    QTest::newRow("larger than memory allows") << true << QByteArray(64, 'a') << qint64(32)
                                               << QStringLiteral("not enough memory");
}

void tst_NoteFiles::refusedReadsKeepTheText()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, byteLimit);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nothing.txt"));
    if (exists)
        writeBytes(path, bytes);
    QString text = QStringLiteral("kept");
    QString name = QStringLiteral("old name");
    MessageCatcher catcher;
    MPApplication::setNoteFileByteLimit(byteLimit);
    NoteOpenAnswer open(path, 0);
    const bool refused = OpenNoteFile(text, 100, name);
    // The limit is global to the program, so it is put back before the checks, any of which may
    // leave the test early.
    MPApplication::setNoteFileByteLimit(0);
    QVERIFY(refused);
    QCOMPARE(text, QStringLiteral("kept"));
    QCOMPARE(name, QStringLiteral("old name"));
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY(catcher.texts.first().contains(message));
    // The rows without a byte limit must also name the file in their message; the memory message
    // is not held to that.
    if (byteLimit == 0)
        QVERIFY(catcher.texts.first().contains(QStringLiteral("nothing.txt")));
}

void tst_NoteFiles::cancelChangesNothing()
{
    NoteSettings settings;
    const QString openFolder = GetConstFileSettings().openFolder;
    const QString saveFolder = GetConstFileSettings().saveFolder;
    MessageCatcher catcher;
    QString text = QStringLiteral("kept");
    QString name = QStringLiteral("name");
    {
        // An empty path is how the dialog reports a cancel. The count of one shows that the dialog
        // was reached, so the unchanged values below do not come from a call that gave up earlier.
        NoteOpenAnswer open(QString(), 1);
        QVERIFY(OpenNoteFile(text, 100, name));
        QCOMPARE(open.asked, 1);
    }
    {
        SaveAnswer answer(QString(), saveEntry(1));
        QVERIFY(SaveNoteFile(text, name));
        QCOMPARE(answer.asked, 1);
    }
    QCOMPARE(text, QStringLiteral("kept"));
    QCOMPARE(name, QStringLiteral("name"));
    QVERIFY(catcher.texts.isEmpty());
    QCOMPARE(GetConstFileSettings().openFolder, openFolder);
    QCOMPARE(GetConstFileSettings().saveFolder, saveFolder);
}

void tst_NoteFiles::foldersAreRememberedEvenOnFailure()
{
    NoteSettings settings;
    QTemporaryDir dir;
    MessageCatcher catcher;
    QString text;
    {
        NoteOpenAnswer open(dir.filePath(QStringLiteral("missing.txt")), 0);
        QVERIFY(OpenNoteFile(text, 100));
    }
    // The file was missing, yet its folder is kept: the choice of folder counts once the dialog is
    // answered, whatever becomes of the read.
    QCOMPARE(GetConstFileSettings().openFolder, QFileInfo(dir.path()).absoluteFilePath());
    // The next open starts there.
    NoteOpenAnswer open(QString(), 0);
    OpenNoteFile(text, 100);
    QCOMPARE(open.folder, QFileInfo(dir.path()).absoluteFilePath());

    // A folder that exists, and a name that cannot be written there: a folder.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("saves/taken")));
    const QString unwritable = dir.filePath(QStringLiteral("saves/taken"));
    SaveAnswer answer(unwritable, saveEntry(1));
    QVERIFY(SaveNoteFile(QStringLiteral("x")));
    // The chosen path is itself the folder "taken", so the folder to remember is its parent,
    // "saves".
    QCOMPARE(GetConstFileSettings().saveFolder, QFileInfo(unwritable).absolutePath());
}

void tst_NoteFiles::saveOffersUntitledTextInTheSaveFolder()
{
    NoteSettings settings;
    QTemporaryDir dir;
    GetFileSettings().saveFolder = dir.path();
    // Each save is cancelled through the empty path and nothing is written. What counts is the
    // path that the dialog was offered.
    SaveAnswer answer(QString(), saveEntry(0));
    SaveNoteFile(QStringLiteral("text"));
    QCOMPARE(answer.startPath, QDir(dir.path()).filePath(QStringLiteral("Untitled Text")));
    QString name = QStringLiteral("my note");
    SaveNoteFile(QStringLiteral("text"), name);
    QCOMPARE(answer.startPath, QDir(dir.path()).filePath(QStringLiteral("my note")));
}

void tst_NoteFiles::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("injected");
    QTest::addColumn<bool>("underAFile");
    QTest::newRow("write error part way") << true << false;
    QTest::newRow("unwritable folder") << false << false;
    // Nothing can be made below a file, whoever runs the test.
    QTest::newRow("folder is a file") << false << true;
}

void tst_NoteFiles::failedWriteKeepsTheOldFile()
{
    QFETCH(bool, injected);
    QFETCH(bool, underAFile);
    QTemporaryDir dir;
    QString folder = dir.path();
    // The row with both flags false is the locked folder, so the three rows exclude one another.
    const bool locked = !injected && !underAFile;
    if (locked) {
        // A folder without write permission: nothing can be made beside the file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        folder = dir.filePath(QStringLiteral("locked"));
    }
    const QString old = QDir(folder).filePath(QStringLiteral("old.txt"));
    // Written before the permissions change, since afterwards the folder would take no new file.
    writeBytes(old, "the old text");
    // In the last row the target is old.txt/new.txt, a path that treats a file as a folder and so
    // cannot be created.
    const QString target = underAFile ? old + QStringLiteral("/new.txt") : old;
    if (locked) {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // An account such as root may write in spite of the missing permission bit. The save would
        // then succeed, so the row is skipped.
        if (QFileInfo(folder).isWritable())
            QSKIP("running with permission to write anywhere");
    }
    if (injected)
        AtomicSave::setDeviceHook([](QIODevice *file) { return new FailingDevice(file, 5); });
    MessageCatcher catcher;
    SaveAnswer answer(target, saveEntry(1));
    QString name = QStringLiteral("kept");
    // 200000 characters are far more than the 5 that the failing device is given, so the injected
    // error comes part way through the text.
    const bool failed = SaveNoteFile(QString(200000, QLatin1Char('n')), name);
    AtomicSave::setDeviceHook(nullptr);
    // Write permission comes back before the first check, so the temporary folder can be removed
    // even when a check returns early.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(failed);
    QCOMPARE(name, QStringLiteral("kept"));
    QCOMPARE(fileBytes(old), QByteArray("the old text"));
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY(catcher.texts.first().contains(QStringLiteral("attempting to save the file")));
    QVERIFY(catcher.texts.first().contains(QFileInfo(target).fileName()));
    // Nothing but the old file may remain: a temporary file left beside it by the failed save
    // would show up in this list.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")});
}

void tst_NoteFiles::editorPanelSavesAndReopensANote()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept note.txt"));
    editor_area writer(true, false, false, QString(), nullptr);
    // Inserted through the editor as typing would be, which marks the panel as modified; the save
    // has to clear that mark.
    writer.getEditor()->insertPlainText(WideText);
    QVERIFY(writer.modified());
    {
        SaveAnswer answer(path, saveEntry(2));
        QVERIFY(!writer.savefile());
        QVERIFY(answer.startPath.endsWith(QStringLiteral("/Untitled Text")));
    }
    QVERIFY(!writer.modified());
    QCOMPARE(writer.getFileName(), QStringLiteral("kept note"));
    // 00 47 is a big-endian G, so the panel saved in the chosen UTF-16 entry and without a
    // byte-order mark.
    QCOMPARE(fileBytes(path).left(2), QByteArray("\0G", 2));

    editor_area reader(true, false, false, QStringLiteral("unsaved"), nullptr);
    NoteOpenAnswer open(path, 2);
    QVERIFY(!reader.openfile());
    QCOMPARE(reader.getText(), WideText);
    QVERIFY(!reader.modified());
    QCOMPARE(reader.getFileName(), QStringLiteral("kept note"));
    // The opened text came in as one edit.
    reader.undo();
    QCOMPARE(reader.getText(), QStringLiteral("unsaved"));
}

void tst_NoteFiles::editorOpenStopsWhenTheSaveFails_data()
{
    QTest::addColumn<bool>("cancelSave");
    QTest::newRow("save dialog cancelled") << true;
    QTest::newRow("write failed") << false;
}

void tst_NoteFiles::editorOpenStopsWhenTheSaveFails()
{
    QFETCH(bool, cancelSave);
    QTemporaryDir dir;
    const QString note = dir.filePath(QStringLiteral("other.txt"));
    writeBytes(note, "from the file");
    editor_area area(false, false, false, QString(), nullptr);
    area.getEditor()->insertPlainText(QStringLiteral("unsaved work"));
    int questions = 0;
    MPApplication::setMessageBoxHook([&questions](QMessageBox &box) {
        // The save question answered Save; the write failure's message OK.
        return box.standardButtons() & QMessageBox::Save ? (++questions, int(QMessageBox::Save))
                                                           : int(QMessageBox::Ok);
    });
    // Both rows make the save fail after the user has chosen Save: an empty path cancels the
    // dialog, and a folder that does not exist makes the write fail.
    SaveAnswer answer(cancelSave ? QString() : dir.filePath(QStringLiteral("missing folder/n.txt")), saveEntry(1));
    NoteOpenAnswer open(note, 1);
    // true means that the open did not take place. The order is question, save, then open dialog,
    // and a failed save ends it there, or the unsaved text would be lost.
    QVERIFY(area.openfile());
    // The hook counts in a local variable, so it is removed before the checks can leave the test.
    MPApplication::setMessageBoxHook(nullptr);
    QCOMPARE(questions, 1);
    QCOMPARE(answer.asked, 1);
    // The open dialog was not even shown, so the note on disk had no chance to replace the text.
    QCOMPARE(open.asked, 0);
    QCOMPARE(area.getText(), QStringLiteral("unsaved work"));
    QVERIFY(area.modified());
}

MP_TEST_MAIN(tst_NoteFiles)
#include "tst_notefiles.moc"
