/*
 * Checks how a plot style (colours, window layouts, master settings, tool attributes) is written
 * to a style file and read back. One set of helpers puts the application in a known default or
 * unusual style, and another builds file images by hand, so that the tests can vary version,
 * counts and flags. The style lives in the shared application object, so the tests overwrite it
 * and compare it with copies or byte snapshots taken beforehand. Failures are produced by
 * truncated files, altered headers and a failing output device. Afterwards the tests check that
 * the style, the recorded file name and the modified mark agree with the outcome.
 */
#include "support/MPTestMain.h"

#include "plot/windows/PlotLayoutDefaults.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "core/MPException.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "prefs/StyleFile.h"
#include "prefs/support/PrefsFixtures.h"

#include <QMessageBox>
#include <QTemporaryDir>

using namespace PrefsFixtures;

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

const QByteArray Kind("marigoldPlot/style-file-binary");
constexpr int HeaderSize = 512;

// Besides the style itself this resets the record of which file it came from. The modified mark
// starts as true, so a read or save that clears it can be seen, and one that is refused must leave
// it set.
void restoreDefaultStyle()
{
    restoreDefaultPlotStyle();
    FileSettings &files = app()->fileSettings();
    files.styleFileName = QStringLiteral("MP Style");
    files.styleFileModified = true;
    files.styleFileHasLocation = false;
}

// Gives the entries values that depend on their index, so a lost, swapped or shifted record shows
// up in a comparison. Layout 4, for example, gets the frame (4, 8, 304, 204) and shows its title,
// while layout 5 hides it.
void setUnusualStyle()
{
    QVector<QColor> colors = app()->getDefaultColors();
    // With 72 colours the components stay within 0 to 255: red ends at 213 and green at 184. Blue
    // wraps, so index 37 gives 259 % 256 = 3.
    for (int i = 0; i < colors.size(); ++i)
        colors[i] = QColor(i * 3, 255 - i, (i * 7) % 256);
    app()->setDefaultColors(colors);
    QVector<PlotDefaults> &layouts = app()->plotLayoutDefaults();
    for (int i = 0; i < layouts.size(); ++i) {
        layouts[i].windowFrame = QRectF(i, 2 * i, 300 + i, 200 + i);
        layouts[i].displayTitle = i % 2 == 0;
    }
    app()->getMasterPlotSettings().setPlotType(5);
    Attributes &tools = app()->getDefaultToolAttributes();
    tools.foreColor = 3;
    tools.fillPattern = 4;
    app()->setDefaultToolArrowStyle(0x01020304);
}

// The bytes the writer gives for the application's present style.
QByteArray styleBytes()
{
    // The result has the length of a whole style file, header included, so comparing two such
    // snapshots compares the written style in one step.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    doSaveMPStyle(out);
    return bytes;
}

// A version-7 file with the given numbers of colours and layouts, from the present style.
QByteArray styleFile(int colors, int layouts, bool tools, bool enlarged)
{
    // The counts must not exceed the application's present lists, because the entries are fetched
    // with at(). Bytes come out big-endian, the QDataStream default, which is what the be16 and
    // be32 values in the header test rely on.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint16(7) << quint32(0xAB00EF00u) << qint32(Kind.size());
    out.writeRawData(Kind.constData(), Kind.size());
    // The two flags land at offsets 44 and 45: 2 + 4 + 4 + 30 + 4 bytes come before them. The 466
    // zero bytes then fill the header up to 512.
    out << qint32(18) << quint8(tools ? 1 : 0) << quint8(enlarged ? 1 : 0);
    out.writeRawData(QByteArray(466, '\0').constData(), 466);
    out << qint32(colors);
    for (int i = 0; i < colors; ++i)
        out << app()->getDefaultColors().at(i);
    out << qint32(layouts);
    for (int i = 0; i < layouts; ++i)
        app()->plotLayoutDefaults().at(i).writeToStream(out);
    // The master settings have neither a count nor a flag, so they are present even with 0 colours
    // and 0 layouts. The tool attributes and the arrow style come and go together under one flag.
    app()->getMasterPlotSettings().writeToStream(out);
    if (tools) {
        app()->getDefaultToolAttributes().writeToStream(out);
        out << qint32(app()->getDefaultToolArrowStyle());
    }
    return bytes;
}
} // namespace

// The tests share one path and one message list. init() empties both and restores the default
// style before each test, so no test depends on the order in which they run.
class tst_StyleFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString path;
    QStringList messages;

private slots:
    void initTestCase()
    {
        path = dir.filePath(QStringLiteral("look.qst"));
        // Installed once for the whole run. It records the text and answers Ok, so a message box
        // does not wait for a user and the tests can count what was shown.
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
    }

    void init()
    {
        restoreDefaultStyle();
        messages.clear();
        QFile::remove(path);
        AtomicSave::setDeviceHook(nullptr);
    }

    void cleanup()
    {
        // The hooks are global and outlive the test that set them. The dialog hook also captures
        // this object, so it must not stay installed.
        AtomicSave::setDeviceHook(nullptr);
        setSaveFileDialogHook(nullptr);
    }

    void writesTheHeader()
    {
        QVERIFY(saveMPStyleFile(path) == 0);
        const QByteArray file = readAll(path);
        // The header is spelled out with literal numbers, independently of the constants in
        // styleFile(), and adds up to 2 + 4 + 4 + 30 + 4 + 2 + 466 = 512 bytes.
        const QByteArray expected =
            be16(7) + be32(0xAB00EF00u) + be32(30) + Kind + be32(18) + QByteArray("\x01\x01", 2) + QByteArray(466, '\0');
        QCOMPARE(expected.size(), HeaderSize);
        QCOMPARE(file.left(HeaderSize).toHex(), expected.toHex());
        // Shows that styleFile() gives the same bytes as the real writer for a full style. The
        // tests that alter or cut its output build on this.
        QCOMPARE(file, styleFile(72, 29, true, true));
    }

    void readsBackWhatItWrote()
    {
        setUnusualStyle();
        const QVector<QColor> colors = app()->getDefaultColors();
        const QVector<PlotDefaults> layouts = app()->plotLayoutDefaults();
        const PlotSettings master = app()->getMasterPlotSettings();
        const Attributes tools = app()->getDefaultToolAttributes();
        QVERIFY(saveMPStyleFile(path) == 0);
        // The application must be moved away from the saved style first; otherwise a read that did
        // nothing would pass the comparisons below.
        restoreDefaultStyle();
        QCOMPARE(readMPStyleFile(path), 0);
        QCOMPARE(app()->getDefaultColors(), colors);
        QVERIFY(app()->plotLayoutDefaults() == layouts);
        // The build copy of the label attributes is not a setting of the style;
        // the record does not bring it back as it was.
        PlotSettings read = app()->getMasterPlotSettings();
        read.buildLabelAttributes = master.buildLabelAttributes;
        QVERIFY(read == master);
        QVERIFY(app()->getDefaultToolAttributes() == tools);
        QCOMPARE(app()->getDefaultToolArrowStyle(), 0x01020304);
        const FileSettings &files = GetConstFileSettings();
        QCOMPARE(files.styleFileName, QStringLiteral("look"));
        QVERIFY(files.styleFileHasLocation && !files.styleFileModified);
        // Canonical paths are compared because the temporary directory may be reached through a
        // symbolic link.
        QCOMPARE(QDir(files.styleFolder).canonicalPath(), QDir(dir.path()).canonicalPath());
    }

    void readsPartialFiles_data()
    {
        QTest::addColumn<int>("colors");
        QTest::addColumn<int>("layouts");
        QTest::addColumn<bool>("tools");
        QTest::addColumn<bool>("enlarged");
        QTest::newRow("all") << 72 << 29 << true << true;
        QTest::newRow("20 colours, 10 layouts") << 20 << 10 << true << true;
        QTest::newRow("layouts to enlarge") << 72 << 29 << true << false;
        QTest::newRow("no tool attributes") << 72 << 29 << false << true;
        QTest::newRow("nothing but settings") << 0 << 0 << false << false;
    }

    void readsPartialFiles()
    {
        QFETCH(int, colors);
        QFETCH(int, layouts);
        QFETCH(bool, tools);
        QFETCH(bool, enlarged);
        setUnusualStyle();
        const QVector<QColor> storedColors = app()->getDefaultColors();
        const QVector<PlotDefaults> storedLayouts = app()->plotLayoutDefaults();
        // The file has to be built before the tool values change. It then holds colour 3 and arrow
        // style 0x01020304, while the application holds 6 and 9, so the result tells which source
        // was used.
        QVERIFY(writeAll(path, styleFile(colors, layouts, tools, enlarged)));
        // What is not in the file comes from the built-in style, the tools from before.
        app()->getDefaultToolAttributes().foreColor = 6;
        app()->setDefaultToolArrowStyle(9);
        QCOMPARE(readMPStyleFile(path), 0);
        QVector<QColor> builtInColors;
        SetDefaultColorValues(builtInColors);
        QVector<PlotDefaults> builtInLayouts;
        SetDefaultPlotLayoutValues(builtInLayouts);
        for (int i = 0; i < 72; ++i)
            QCOMPARE(app()->getDefaultColors().at(i), i < colors ? storedColors.at(i) : builtInColors.at(i));
        for (int i = 0; i < 29; ++i) {
            PlotDefaults expected = i < layouts ? storedLayouts.at(i) : builtInLayouts.at(i);
            // Only layouts that come from a file without the enlarged flag grow by 15 each way:
            // stored layout 4 goes from 304 x 204 to 319 x 219. Built-in layouts keep their size.
            if (i < layouts && !enlarged)
                expected.windowFrame.setSize(expected.windowFrame.size() + QSizeF(15, 15));
            QVERIFY2(app()->plotLayoutDefaults().at(i) == expected, qPrintable(QString::number(i)));
        }
        QCOMPARE(app()->getDefaultToolAttributes().foreColor, short(tools ? 3 : 6));
        QCOMPARE(app()->getDefaultToolArrowStyle(), tools ? 0x01020304 : 9);
    }

    void versionOneIsAnsweredWithAMessage()
    {
        setUnusualStyle();
        const QByteArray before = styleBytes();
        QVERIFY(writeAll(path, be16(1) + QByteArray(600, '\x55')));
        // Version 1 counts as handled: the result is 0, one message appears, and the file's name
        // is recorded with the modified mark cleared, yet the style itself stays as it was.
        QCOMPARE(readMPStyleFile(path), 0);
        QCOMPARE(messages, QStringList{app()->getErrorString(ErrorStrings::Err146)});
        QCOMPARE(styleBytes(), before);
        QCOMPARE(GetConstFileSettings().styleFileName, QStringLiteral("look"));
        QVERIFY(!GetConstFileSettings().styleFileModified);
    }

    void otherVersionsChangeNothing_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("0") << 0;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
        QTest::newRow("8") << 8;
    }

    void otherVersionsChangeNothing()
    {
        QFETCH(int, version);
        setUnusualStyle();
        const QByteArray before = styleBytes();
        QByteArray file = styleFile(72, 29, true, true);
        // The version is the first two bytes, so the rest remains a complete version-7 file and
        // only the number can cause the refusal.
        file.replace(0, 2, be16(version));
        QVERIFY(writeAll(path, file));
        QVERIFY(readMPStyleFile(path) != 0);
        QCOMPARE(styleBytes(), before);
        QCOMPARE(GetConstFileSettings().styleFileName, QStringLiteral("MP Style"));
        QVERIFY(GetConstFileSettings().styleFileModified);
        QVERIFY(messages.isEmpty());
    }

    void refusesAnotherKind()
    {
        QByteArray file = styleFile(72, 29, true, true);
        // The kind string starts at offset 10, so this changes its eleventh character and leaves
        // the lengths intact. The file carries the default style, so loading it over the unusual
        // one would show in the snapshot.
        file[20] = 'X';
        QVERIFY(writeAll(path, file));
        setUnusualStyle();
        const QByteArray before = styleBytes();
        QVERIFY(readMPStyleFile(path) != 0);
        QCOMPARE(styleBytes(), before);
    }

    void everyStrictPrefixIsRefused()
    {
        setUnusualStyle();
        const QByteArray file = styleFile(72, 29, true, true);
        restoreDefaultStyle();
        const QVector<QColor> colors = app()->getDefaultColors();
        const QVector<PlotDefaults> layouts = app()->plotLayoutDefaults();
        const Attributes tools = app()->getDefaultToolAttributes();
        // Every prefix is refused by the body reader; through the whole file
        // reader, a spread of them shows that a refused file changes nothing.
        for (int size = 2; size < file.size(); ++size) {
            // fromRawData() does not copy, so file must stay alive and unchanged while the prefix
            // is in use.
            QByteArray prefix = QByteArray::fromRawData(file.constData() + 2, size - 2);
            QDataStream in(prefix);
            PlotStyle style;
            // A refusal may be a nonzero result or an MPException. Starting from true makes a
            // throw count as refused, since the assignment is then skipped.
            bool failed = true;
            try {
                failed = readMPStyleV5(in, 7, style);
            } catch (const MPException &) {
            }
            QVERIFY2(failed, qPrintable(QString::number(size)));
        }
        // Steps by one byte up to 576, just past the header, then by 211 (787, 998 and so on), as
        // each pass writes and reads a real file.
        for (int size = 0; size < file.size(); size += size < HeaderSize + 64 ? 1 : 211) {
            QVERIFY(writeAll(path, file.left(size)));
            QVERIFY2(readMPStyleFile(path) != 0, qPrintable(QString::number(size)));
            QVERIFY(app()->getDefaultColors() == colors);
            QVERIFY(app()->plotLayoutDefaults() == layouts);
            QVERIFY(app()->getDefaultToolAttributes() == tools);
            // The cut file carries plot type 5 and the restored default is 0, so a partly applied
            // style would be noticed here.
            QCOMPARE(app()->getMasterPlotSettings().plotType, 0);
            QCOMPARE(GetConstFileSettings().styleFileName, QStringLiteral("MP Style"));
        }
        QCOMPARE(styleBytes().size(), file.size());
    }

    void aFailedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::newRow("at once") << 0;
        QTest::newRow("in the header") << 200;
        QTest::newRow("in the layouts") << 2000;
    }

    void aFailedWriteLeavesTheOldFile()
    {
        QFETCH(int, failAt);
        QVERIFY(saveMPStyleFile(path) == 0);
        const QByteArray old = readAll(path);
        // Changing the style after the first save makes the second save's content differ from the
        // old file, so equal bytes mean the old file survived.
        setUnusualStyle();
        AtomicSave::setDeviceHook([failAt](QIODevice *file) { return new FailingDevice(file, failAt); });
        QVERIFY(saveMPStyleFile(path) != 0);
        QCOMPARE(readAll(path), old);
    }

    void theSaveCommandClearsTheMarkOnlyAfterTheCommit_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::newRow("written") << false;
        QTest::newRow("failed") << true;
    }

    void theSaveCommandClearsTheMarkOnlyAfterTheCommit()
    {
        QFETCH(bool, fail);
        // Supplies the path in place of the file dialog, so the command runs through without a
        // user.
        setSaveFileDialogHook([this](const QString &, const QString &, QString &) { return path; });
        if (fail)
            AtomicSave::setDeviceHook([](QIODevice *file) { return new FailingDevice(file, 300); });
        app()->setStyleFileModified(true);
        // SaveStyleFile() returns true on failure, so its result, the remaining modified mark and
        // the single message all follow fail. As init() removed the file, a failed first save must
        // also leave nothing at the path.
        QCOMPARE(SaveStyleFile(true), fail);
        QCOMPARE(GetConstFileSettings().styleFileModified, fail);
        QCOMPARE(QFileInfo::exists(path), !fail);
        QCOMPARE(messages.size(), fail ? 1 : 0);
        if (!fail)
            QCOMPARE(GetConstFileSettings().styleFileName, QStringLiteral("look"));
    }
};

MP_TEST_MAIN(tst_StyleFile)
#include "tst_stylefile.moc"
