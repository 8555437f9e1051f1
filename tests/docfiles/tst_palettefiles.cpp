// Colour palette files: the bytes of a saved palette, what the reader
// refuses and says, the writer's atomic replacement, and the remembered
// folders of the two dialogs.
#include "shell/FileSettings.h"
#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/PaletteFiles.h"
#include "SaveAnswer.h"
#include "support/FailingDevice.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// Red climbs from 0 to 213, green falls from 255 to 42 and alpha runs from 128 to 199, so no
// channel leaves 0 to 255 and no two entries are equal. A swapped, dropped or opaque colour
// therefore shows up in a comparison.
QVector<QColor> testPalette()
{
    QVector<QColor> colors;
    for (int i = 0; i < 72; ++i)
        colors << QColor::fromRgb(i * 3, 255 - i * 3, (i * 37) % 256, 128 + i);
    return colors;
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// against bytes they know to be there.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper only. The failure is recorded, but the calling test
// runs on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// A valid palette file's bytes, built by hand from the layout.
QByteArray paletteBytes(int count = 72, qint32 streamVersion = 18)
{
    const QByteArray kind("marigoldPlot/plotcolorpalette-file-binary");
    QByteArray header;
    {
        QDataStream out(&header, QIODevice::WriteOnly);
        // QDataStream writes big-endian by default: the version word takes bytes 0 to 1, the
        // signature 2 to 5 and the kind's length 6 to 9, so the kind string starts at byte 10. The
        // refusal rows patch bytes by these offsets.
        out << qint16(1) << quint32(0xAB00EF00) << qint32(kind.size());
        // Raw, because the length has just been written by hand.
        out.writeRawData(kind.constData(), kind.size());
        out << streamVersion << qint8(1);
    }
    // The 41-character kind brings the fields to 56 bytes, so 456 zeros follow and the body starts
    // at byte 512 whatever the kind's length.
    header.append(QByteArray(512 - header.size(), '\0'));
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        // The count sits at bytes 512 to 515 and the colours start at 516, 11 bytes each: a model
        // byte, then alpha, red, green, blue and padding as 16-bit words. Multiplying by 257
        // repeats a byte in both halves of the word, so colour 3 has red 771, or 0x0303.
        out << qint32(count);
        for (int i = 0; i < count; ++i)
            out << qint8(1) << quint16(0xffff) << quint16(i * 257) << quint16(0x1234) << quint16(0xfedc)
                << quint16(0);
    }
    return header + body;
}

// Answers the open dialog for as long as it lives. The hook holds this object's address, so it
// must not be copied or outlive its scope, and since the destructor clears the hook whoever set
// it, one answer has to be gone before the next is made.
struct OpenAnswer {
    int asked = 0;
    QString folder;
    explicit OpenAnswer(const QString &path)
    {
        setOpenFileDialogHook([this, path](MP::FileGroups group, const QString &start) {
            ++asked;
            folder = start;
            // Another file group gets an empty path, so a test that expects a palette to be read
            // also checks which group the command asked for.
            return group == MP::ColorPaletteFiles ? path : QString();
        });
    }
    ~OpenAnswer() { setOpenFileDialogHook(nullptr); }
};

// Takes a copy of the settings when made and puts it back when destroyed, which also happens when
// a failed check returns early from the test.
struct FolderGuard {
    FileSettings files = GetConstFileSettings();
    ~FolderGuard() { GetFileSettings() = files; }
};
} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills the table for its namesake,
// which then runs once per row.
class tst_PaletteFiles : public QObject
{
    Q_OBJECT

private slots:
    void savedPaletteBytes();
    void roundTripKeepsAlpha();
    void everyStrictPrefixIsRefused();
    void refusedFiles_data();
    void refusedFiles();
    void olderStreamVersionIsRead();
    void onlySeventyTwoColoursAreSaved();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void dialogsRememberTheirFolders();
    void fuzzFindingsAreRefusedOrRead();
};

void tst_PaletteFiles::savedPaletteBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.qct"));
    QVector<QColor> colors;
    for (int i = 0; i < 72; ++i)
        colors << QColor(QRgba64::fromRgba64(quint16(i * 257), 0x1234, 0xfedc, 0xffff));
    // The palette functions return true on failure, so the negation means the write succeeded.
    QVERIFY(!writeColorPaletteFile(path, colors));
    const QByteArray bytes = fileBytes(path);
    // 512 header bytes, 4 for the count and 72 times 11 for the colours make 1308.
    QCOMPARE(bytes.size(), 1308);
    QCOMPARE(bytes, paletteBytes());
}

void tst_PaletteFiles::roundTripKeepsAlpha()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.qct"));
    QVERIFY(!writeColorPaletteFile(path, testPalette()));
    QVector<QColor> read;
    QVERIFY(!readColorPaletteFile(path, read, true));
    QCOMPARE(read, testPalette());
    QCOMPARE(read.at(71).alpha(), 128 + 71);
    // Written again, the same bytes.
    const QString again = dir.filePath(QStringLiteral("again.qct"));
    QVERIFY(!writeColorPaletteFile(again, read));
    QCOMPARE(fileBytes(again), fileBytes(path));
}

void tst_PaletteFiles::everyStrictPrefixIsRefused()
{
    const QByteArray whole = paletteBytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.qct"));
    MessageCatcher catcher;
    // Lengths 0 to 1307 cover cuts inside each header field, the fill, the count and each colour.
    for (int length = 0; length < whole.size(); ++length) {
        writeBytes(path, whole.left(length));
        // Filled afresh on each pass, so a reader that stored part of a cut palette before failing
        // is caught by the comparison below.
        QVector<QColor> colors = testPalette();
        if (!readColorPaletteFile(path, colors, true))
            QFAIL(qPrintable(QStringLiteral("a prefix of %1 bytes was read").arg(length)));
        QCOMPARE(colors, testPalette());
        // One message per refusal: after the empty prefix there is 1, after the prefix of 5 bytes
        // there are 6.
        QCOMPARE(catcher.texts.size(), length + 1);
    }
    QVERIFY(catcher.texts.last().contains(QFileInfo(path).absoluteFilePath()));
    // The uncut bytes must read, which shows that the refusals above come from the cut and not
    // from the hand-built layout.
    writeBytes(path, whole);
    QVector<QColor> colors;
    QVERIFY(!readColorPaletteFile(path, colors, true));
    QCOMPARE(colors.size(), 72);
}

void tst_PaletteFiles::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("message");
    QByteArray signature = paletteBytes();
    // Byte 2 is the signature's highest byte, 0xAB before the change.
    signature[2] = '\x12';
    QByteArray kind = paletteBytes();
    kind[10] = 'X';
    QByteArray version = paletteBytes();
    // The low byte of the big-endian version word, which turns 1 into 2.
    version[1] = '\2';
    QByteArray badModel = paletteBytes();
    // Offset 571 is the model byte of the sixth colour, so five good colours come before the bad
    // one and must not reach the caller's palette.
    badModel[516 + 11 * 5] = '\x40';
    // The count in the file agrees with the colours that follow, so the refusal is for the number
    // itself and not for missing data.
    QTest::newRow("71 colours") << paletteBytes(71) << true << true;
    QTest::newRow("73 colours") << paletteBytes(73) << true << true;
    QTest::newRow("64 colours, not reported") << paletteBytes(64) << false << false;
    QTest::newRow("version 2") << version << true << true;
    // A wrong signature or kind is said too.
    QTest::newRow("signature") << signature << true << true;
    QTest::newRow("kind string") << kind << true << true;
    QTest::newRow("kind string, not reported") << kind << false << false;
    QTest::newRow("unknown colour model") << badModel << true << true;
    // The length is passed because the literal contains zero bytes, at which a plain conversion
    // would stop. The signature matches a palette's, but the version word is 14.
    QTest::newRow("data file under a palette name") << QByteArray("\0\x0e\xab\0\xef\0 data", 10) << true << true;
}

void tst_PaletteFiles::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, report);
    QFETCH(bool, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refused.qct"));
    writeBytes(path, bytes);
    MessageCatcher catcher;
    QVector<QColor> colors = testPalette();
    {
        // The block ends this answer before the one for the missing file installs its own hook.
        OpenAnswer open(path);
        QVERIFY(OpenColorPalette(colors, report));
    }
    QCOMPARE(colors, testPalette());
    QCOMPARE(catcher.texts.size(), message ? 1 : 0);
    if (message) {
        QVERIFY(catcher.texts.first().contains(QStringLiteral("attempting to read the file")));
        QVERIFY(catcher.texts.first().contains(QFileInfo(path).absoluteFilePath()));
    }
    // A missing file is refused without a word.
    catcher.texts.clear();
    OpenAnswer open(dir.filePath(QStringLiteral("missing.qct")));
    QVERIFY(OpenColorPalette(colors, true));
    QVERIFY(catcher.texts.isEmpty());
}

void tst_PaletteFiles::olderStreamVersionIsRead()
{
    // Only the stream version field differs from a current file; the colour records are laid out
    // the same.
    QByteArray bytes = paletteBytes(72, 17);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVector<QColor> colors;
    QVERIFY(!PaletteFiles::readPalette(buffer, colors));
    QCOMPARE(colors.size(), 72);
    QCOMPARE(colors.at(3).rgba64(), QRgba64::fromRgba64(3 * 257, 0x1234, 0xfedc, 0xffff));
}

void tst_PaletteFiles::onlySeventyTwoColoursAreSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.qct"));
    QVERIFY(!writeColorPaletteFile(path, testPalette()));
    const QByteArray before = fileBytes(path);
    MessageCatcher catcher;
    QVERIFY(writeColorPaletteFile(path, testPalette().mid(0, 64)));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY(catcher.texts.first().contains(QStringLiteral("keep.qct")));
    // The save command refuses before it asks for a file.
    const int beeps = GetBeepCount();
    SaveAnswer answer(path, QString());
    QVERIFY(SavePlotColorPalette(testPalette().mid(0, 71)));
    QCOMPARE(answer.asked, 0);
    // Compared with the count taken before, since earlier tests may have beeped too.
    QCOMPARE(GetBeepCount(), beeps + 1);
    QCOMPARE(fileBytes(path), before);
}

void tst_PaletteFiles::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("injected");
    QTest::addColumn<bool>("underAFile");
    QTest::newRow("write error part way") << true << false;
    QTest::newRow("unwritable folder") << false << false;
    // Nothing can be made below a file, whoever runs the test.
    QTest::newRow("folder is a file") << false << true;
}

void tst_PaletteFiles::failedWriteKeepsTheOldFile()
{
    QFETCH(bool, injected);
    QFETCH(bool, underAFile);
    QTemporaryDir dir;
    QString folder = dir.path();
    // The row with both flags false is the unwritable folder.
    const bool locked = !injected && !underAFile;
    if (locked) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        folder = dir.filePath(QStringLiteral("locked"));
    }
    const QString old = QDir(folder).filePath(QStringLiteral("old.qct"));
    writeBytes(old, "old bytes");
    const QString target = underAFile ? old + QStringLiteral("/new.qct") : old;
    if (locked) {
        // Without write permission no file can be created or replaced in the folder, while the old
        // one can still be reached and read.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (QFileInfo(folder).isWritable())
            QSKIP("running with permission to write anywhere");
    }
    // 600 lies beyond the 512-byte header and well short of the 1308 bytes of a full palette.
    if (injected)
        AtomicSave::setDeviceHook([](QIODevice *file) { return new FailingDevice(file, 600); });
    MessageCatcher catcher;
    const bool failed = writeColorPaletteFile(target, testPalette());
    // The hook and the permissions are reset before the first check, because a failing check
    // returns at once and would leave the hook set for later tests and the folder locked against
    // removal.
    AtomicSave::setDeviceHook(nullptr);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(failed);
    QCOMPARE(fileBytes(old), QByteArray("old bytes"));
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY(catcher.texts.first().contains(QStringLiteral("attempting to save the file")));
    QVERIFY(catcher.texts.first().contains(QFileInfo(target).fileName()));
    // No second file, such as a partly written replacement, may be listed beside the old one.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("old.qct")});
}

void tst_PaletteFiles::dialogsRememberTheirFolders()
{
    // Must come before the settings are changed below, or the changed folder would be what is
    // restored.
    FolderGuard guard;
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("saved")));
    const QString saved = dir.filePath(QStringLiteral("saved/colours.qct"));
    GetFileSettings().saveFolder = dir.path();
    {
        SaveAnswer answer(saved, QString());
        QVERIFY(!SavePlotColorPalette(testPalette()));
        // The chosen file lies in a subfolder, so the start path here and the one after the save
        // differ.
        QCOMPARE(answer.startPath, QDir(dir.path()).filePath(QStringLiteral("Untitled")));
    }
    const QString savedFolder = QFileInfo(saved).absolutePath();
    QCOMPARE(GetConstFileSettings().saveFolder, savedFolder);
    {
        // The next save starts where the last one went.
        SaveAnswer answer{QString(), QString()};
        QVERIFY(SavePlotColorPalette(testPalette()));
        QCOMPARE(answer.startPath, QDir(savedFolder).filePath(QStringLiteral("Untitled")));
    }
    QVector<QColor> colors;
    {
        OpenAnswer open(saved);
        QVERIFY(!OpenColorPalette(colors, true));
    }
    QCOMPARE(colors, testPalette());
    QCOMPARE(GetConstFileSettings().openFolder, savedFolder);
    // Braces are needed: with parentheses this line would declare a function. The empty answer
    // opens nothing; the call is made only to record the folder the dialog starts in.
    OpenAnswer open{QString()};
    OpenColorPalette(colors, true);
    QCOMPARE(open.folder, savedFolder);
}

void tst_PaletteFiles::fuzzFindingsAreRefusedOrRead()
{
    // Inputs at the reader's edges, made by hand, and those the palette
    // fuzzer found (named fuzz-*), kept as files.
    QDirIterator files(QStringLiteral(MP_TEST_DATA_DIR "/palette"), QDir::Files);
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVector<QColor> colors = testPalette();
        // Either outcome is accepted, but a refusal must leave the palette untouched and a read
        // must give exactly 72 colours.
        if (PaletteFiles::readPalette(file, colors))
            QCOMPARE(colors, testPalette());
        else
            QCOMPARE(colors.size(), 72);
        ++seen;
    }
    // An empty or misplaced data folder would otherwise pass without testing anything.
    QVERIFY(seen > 0);
}

MP_TEST_MAIN(tst_PaletteFiles)
#include "tst_palettefiles.moc"
