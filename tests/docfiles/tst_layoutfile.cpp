// Layout files: the header, round trips with and without plots, Save As by
// entry, the changed mark, the older layout's frame, and damaged files.

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "docfiles/LayoutFile.h"
#include "docfiles/OpenDocuments.h"
#include "docfiles/PlotFile.h"
#include "docfiles/SaveAnswer.h"
#include "plot/build/PlotRebuild.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/FailingDevice.h"
#include "support/FaultCatcher.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

LayoutWindow *layout()
{
    return GetLayoutWindow();
}

// A window that has been destroyed leaves a null QPointer in the program's list, and qobject_cast
// of null gives null, so such entries are skipped. The result is a list of its own, which lets
// callers close windows while they walk it.
QList<PlotWindow *> plotWindows()
{
    QList<PlotWindow *> list;
    for (const QPointer<QWidget> &w : GetPlotWindowList())
        if (auto *plot = qobject_cast<PlotWindow *>(w.data()))
            list << plot;
    return list;
}

PlotWindow *newPlot(const QString &name)
{
    PlotWindow *window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1,
                                                 false, false);
    window->setWindowTitle(name);
    // As a built plot has them: an unbuilt plot's empty build copy reads
    // back as the full list, which is the plot record's own matter.
    PlotSettings &settings = window->getPlot()->getPlotSettings();
    settings.buildLabelAttributes = settings.labelAttributes;
    // Cleared last, after the title and the settings have been touched, so a mark found later
    // comes from the call under test. everyPrefixIsRefused ends by checking that this window is
    // still unmarked.
    window->setWindowChanged(false);
    return window;
}

// A file that cannot be opened gives the same empty array as an empty file, so the callers compare
// against content that is known not to be empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because QVERIFY and QCOMPARE leave the enclosing function with a bare return. A
// failure here is recorded for the running test but ends just this helper.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Where two files first differ, -1 when they are the same.
int firstDifference(const QByteArray &a, const QByteArray &b)
{
    // Comparing stops at the shorter length, so an array that is the beginning of the other
    // differs where it ends: "abc" against "abcd" gives 3. Tests compare the result with -1, and a
    // failure then prints an offset instead of two long dumps.
    for (int i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a.at(i) != b.at(i))
            return i;
    return a.size() == b.size() ? -1 : std::min(a.size(), b.size());
}

// The open layout's page as a file holds it, written without touching its
// changed mark or undo steps.
QByteArray pageBytes()
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The stream gets the version the program itself writes with, so two snapshots of the same
    // page come out byte for byte alike and firstDifference can compare them.
    stream.setVersion(GetDataStreams().streamVersion);
    return saveAsLayoutVersion(stream, layout(), LayoutFile::CurrentVersion, false) == MP::NoError ? bytes
                                                                                                  : QByteArray();
}

// Reads into the one open layout window, so a successful call replaces its page. The result is the
// reader's error number, 0 for success, and version receives what the file's first bytes said. The
// bytes are copied because QBuffer takes a pointer to an array it may change.
int readBytes(const QByteArray &bytes, int &version)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    bool report = true;
    return readLayoutFile(buffer, layout(), report, version);
}

// The older plot streams, as the legacy code will provide them: the test's
// stand-ins record what they were asked.
struct OldStreams {
    // Both hooks capture this object's address and append to its two lists, so it has to stay in
    // place and alive while layouts are read or written. Tests hold it as a local at their top.
    QVector<int> read;
    QVector<int> written;
    OldStreams()
    {
        // The version is handed over as an argument and is not read here: the stream must already
        // stand just behind it. The hook takes four bytes and reports an error, true, when they
        // are cut short or are not the marker that writeStream puts down.
        oldPlotFileHooks().read = [this](QDataStream &stream, PlotWindow *, int version, bool &) {
            read << version;
            qint32 body = 0;
            stream >> body;
            return stream.status() != QDataStream::Ok || body != 0x42;
        };
        // Each record is six bytes, a two-byte version and a four-byte marker. olderLayoutFrame
        // counts on that size when it adds up the length of the whole file.
        oldPlotFileHooks().writeStream = [this](QDataStream &stream, PlotWindow *, int version, bool, bool) {
            written << version;
            stream << qint16(version) << qint32(0x42);
            return 0;
        };
    }
    // Assigning default hooks empties both at once, so a later test runs without the older streams
    // unless it makes its own OldStreams. olderLayoutsWaitForTheirStreams depends on that.
    ~OldStreams() { oldPlotFileHooks() = OldPlotFileHooks(); }
};

} // namespace

class tst_LayoutFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first test. The three install calls come before the layout window is
    // made, and that one window serves all the tests, which is why init() puts it back to its
    // defaults each time.
    void initTestCase()
    {
        installPlotRebuild();
        installPlotFiles();
        installLayoutFiles();
        QVERIFY(app()->createNewLayoutWin(false));
        QVERIFY(folder.isValid());
    }
    void init()
    {
        layout()->setWindowChanged(false);
        layout()->resetToDefaults();
    }
    // Runs after a test that failed as well, where a QVERIFY may have returned before the test's
    // own clean-up. The device hook is global, and left in place it would break the saves of the
    // next test. Plot windows are discarded so that closing them asks nothing.
    void cleanup()
    {
        AtomicSave::setDeviceHook(nullptr);
        for (PlotWindow *plot : plotWindows())
            plot->closeWindow(MP::DiscardChanges);
    }

    void headerBytes();
    void roundTripWithoutPlots();
    void roundTripWithTwoPlots();
    void saveAsByEntry_data();
    void saveAsByEntry();
    void olderVersionsKeepTheChangedMark();
    void olderLayoutsWaitForTheirStreams();
    void olderLayoutFrame();
    void version16WithoutTheTagIsAPlotFile();
    void storedStreamVersion25();
    void rowsFromAFileAreKept();
    void failedWriteKeepsTheOldFile();
    void plotCountIsBounded_data();
    void plotCountIsBounded();
    void everyPrefixIsRefused();
    void openingFailsWithTheMessage_data();
    void openingFailsWithTheMessage();

private:
    QString path(const QString &name) const { return folder.filePath(name); }
    // A page with two plot windows placed, the first from the older window.
    void placeTwoPlots();
    QTemporaryDir folder;
};

// Positions count from the newest window: Beta, made last, is at 0 and Alpha at 1. Adding 1 and
// then 0 makes Alpha the first object and Beta the second, the order that roundTripWithTwoPlots
// and olderLayoutFrame expect.
void tst_LayoutFile::placeTwoPlots()
{
    newPlot(QStringLiteral("Alpha"));
    newPlot(QStringLiteral("Beta"));
    Plot *page = layout()->getPlot();
    page->doClearSelection(1, false);
    page->AddPlotToLayout(1);
    page->AddPlotToLayout(0);
}

void tst_LayoutFile::headerBytes()
{
    const QString file = path(QStringLiteral("header.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV20, false, false), 0);
    const QByteArray bytes = readAll(file);
    const QByteArray kind("marigoldPlot/layout-file-binary");
    QCOMPARE(kind.size(), 31);
    // Numbers are big-endian: 0014 is version 20, four signature bytes follow, and 0000001f is 31,
    // the length of the kind string behind it. That string therefore fills bytes 10 to 40.
    QCOMPARE(bytes.left(10).toHex(), QByteArray("0014ab00ef000000001f"));
    QCOMPARE(bytes.mid(10, 31), kind);
    // The data stream version, 0x12 or 18, in four bytes. storedStreamVersion25 changes the last
    // of them, byte 44.
    QCOMPARE(bytes.mid(41, 4).toHex(), QByteArray("00000012"));
    // Zeros fill the header up to its fixed size, 45 + 467 = 512, so the data behind it starts at
    // the same place whatever the fields before it hold.
    QCOMPARE(bytes.mid(45, 467), QByteArray(467, '\0'));
    // Then the tool-panel byte, the arrangement and the background.
    QCOMPARE(quint8(bytes.at(512)), quint8(1));
    // The page has just been reset, so these are the default values. The tail 0002 0001 0019 0019
    // 01 holds 2, 1, 25, 25 and true, the same values that rowsFromAFileAreKept passes to
    // PlotArrangment.
    QCOMPARE(bytes.mid(513, 15).toHex(), QByteArray("f00000470001000200010019001901"));
    QCOMPARE(bytes.mid(528, 6).toHex(), QByteArray("f000001b0001"));
    // The number of plots stored with the page, 0 because the save was asked to leave them out.
    // saveAsByEntry and plotCountIsBounded use this same offset, 546.
    QCOMPARE(bytes.mid(546, 4).toHex(), QByteArray("00000000"));
    QCOMPARE(bytes.mid(550, 2).toHex(), QByteArray("0017"));
}

void tst_LayoutFile::roundTripWithoutPlots()
{
    Plot *page = layout()->getPlot();
    // -1 adds an object that shows no plot, so this page can be saved and read without any plot
    // window.
    page->AddPlotToLayout(-1);
    page->AddPlotToLayout(-1);
    layout()->setPlotArrangment(PlotArrangment(3, 2, 10, -5, false));
    Attributes background = layout()->getBackground();
    background.fillPattern = 4;
    background.lineThickness = 3;
    layout()->setBackground(background);
    const QString first = path(QStringLiteral("bare1.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), first, MP::LayoutFileV20, false, false), 0);
    // Back to the defaults first, so that the arrangement and background checked below can have
    // come from the file and from nowhere else.
    layout()->resetToDefaults();
    // A plot window that now stands at the objects' stored position is shown.
    PlotWindow *standing = newPlot(QStringLiteral("Standing"));
    QFile in(first);
    QVERIFY(in.open(QIODevice::ReadOnly));
    bool report = true;
    int version = 0;
    QCOMPARE(readLayoutFile(in, layout(), report, version), 0);
    QCOMPARE(version, 20);
    QVERIFY(!layout()->getSavePlotsWithLayout());
    QCOMPARE(page->countLayoutObjects(), 2);
    QVERIFY(layout()->getPlotArrangment() == PlotArrangment(3, 2, 10, -5, false));
    QVERIFY(layout()->getBackground() == background);
    QCOMPARE(plotWindows().size(), 1);
    QCOMPARE(page->getNthLayoutObject(1)->getPlotIndex(), -1);
    // The stored object shows no plot. Pointed at position 0, where the one open window stands, it
    // matches that window's id.
    page->getNthLayoutObject(1)->setPlotIndex(0);
    QVERIFY(page->checkLayoutForMatch(standing->getWindowId(), false));
    // The index is part of what is saved, so it goes back to -1 before the second save; otherwise
    // the two files would differ there.
    page->getNthLayoutObject(1)->setPlotIndex(-1);
    const QString second = path(QStringLiteral("bare2.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), second, MP::LayoutFileV20, false, false), 0);
    QCOMPARE(firstDifference(readAll(second), readAll(first)), -1);
}

void tst_LayoutFile::roundTripWithTwoPlots()
{
    placeTwoPlots();
    const QString first = path(QStringLiteral("group1.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), first, MP::LayoutFileV20, true, false), 0);
    // With the originals closed, the two windows counted after opening must have been made from
    // the file.
    for (PlotWindow *plot : plotWindows())
        plot->closeWindow(MP::DiscardChanges);
    layout()->resetToDefaults();
    bool report = true;
    MP::ErrorId error = MP::NoError;
    QVERIFY(!openLayoutDocument(first, report, error, false));
    const QList<PlotWindow *> made = plotWindows();
    QCOMPARE(made.size(), 2);
    QStringList names;
    for (PlotWindow *plot : made) {
        names << plot->getWindowName();
        QVERIFY(!plot->isVisible());
    }
    // The window list has an order of its own that is not under test here, so the names are sorted
    // before they are compared. Which object shows which plot is checked separately below.
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    Plot *page = layout()->getPlot();
    QCOMPARE(page->countLayoutObjects(), 2);
    QString shown;
    // The object holds a position and not a name. The lookup turns that position into the title of
    // the window that stands there now, which ties each object to the right restored plot.
    page->getPlotFromEndPosition(page->getNthLayoutObject(1)->getPlotIndex(), shown);
    QCOMPARE(shown, QStringLiteral("Alpha"));
    page->getPlotFromEndPosition(page->getNthLayoutObject(2)->getPlotIndex(), shown);
    QCOMPARE(shown, QStringLiteral("Beta"));
    QVERIFY(layout()->getSavePlotsWithLayout());
    QCOMPARE(layout()->getFilePath(), first);
    QVERIFY(!layout()->isWindowChanged());

    // Save writes the plots again, in place.
    layout()->setWindowChanged(true);
    const QByteArray before = readAll(first);
    // Save and open functions here return true for failure, so the negated call is the success
    // case. The comparison below then shows that rewriting an unchanged group gives identical
    // bytes.
    QVERIFY(!layout()->doSave());
    QCOMPARE(firstDifference(readAll(first), before), -1);
    QVERIFY(!layout()->isWindowChanged());
}

void tst_LayoutFile::saveAsByEntry_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("after");
    QTest::addColumn<bool>("older");
    // The older entries are addressed from the end of the list, so new entries in its middle do
    // not shift them. In the first two rows the flag starts opposite to its expected value, which
    // makes the change visible.
    const int entries = buildSaveLayoutFilterList().size();
    QTest::newRow("layout clears the plots flag") << 0 << true << true << false << false;
    QTest::newRow("group layout sets it") << 1 << false << true << true << false;
    QTest::newRow("4.5 group layout keeps it") << entries - 1 << true << true << true << true;
    QTest::newRow("4.0 group layout keeps it") << entries - 2 << false << true << false << true;
}

void tst_LayoutFile::saveAsByEntry()
{
    QFETCH(int, entry);
    QFETCH(bool, before);
    QFETCH(bool, saved);
    QFETCH(bool, after);
    QFETCH(bool, older);
    const OldStreams streams;
    placeTwoPlots();
    // Plots kept in files of their own: the page alone asks nothing.
    for (PlotWindow *plot : plotWindows())
        plot->setFilePath(path(plot->getWindowName() + QStringLiteral(".qpc")));
    layout()->setSavePlotsWithLayout(before);
    layout()->setWindowChanged(true);
    const QString file = path(QStringLiteral("entry%1.qpl").arg(entry));
    // The folder is shared by the whole run. An earlier file of this name would let the existence
    // check below pass without a save.
    QFile::remove(file);
    const SaveAnswer answer(file, buildSaveLayoutFilterList().at(entry));
    MessageCatcher messages;
    // doSaveAs returns true when nothing was saved, hence the negation.
    QCOMPARE(layout()->doSaveAs(), !saved);
    QCOMPARE(layout()->getSavePlotsWithLayout(), after);
    QCOMPARE(QFile::exists(file), saved);
    QCOMPARE(messages.texts, QStringList());
    // The older layouts go through the older plot streams; their bytes are
    // checked by the older-layout tests.
    QCOMPARE(streams.written.isEmpty(), !older);
    if (older)
        return;
    QByteArray bytes = readAll(file);
    QDataStream in(bytes);
    // 546 is the plot count's offset: 512 bytes of header, 1 for the tool panel, 15 for the
    // arrangement and 18 for the background. It must read 2 for the group layout and 0 for the
    // page alone.
    in.skipRawData(546);
    qint32 count = -1;
    in >> count;
    QCOMPARE(count, after ? 2 : 0);
}

void tst_LayoutFile::olderVersionsKeepTheChangedMark()
{
    const OldStreams streams;
    layout()->getPlot()->AddPlotToLayout(-1);
    QVERIFY(layout()->isWindowChanged());
    // Adding the object both marks the layout and leaves an undo step. The version 17 save must
    // keep the two, and the version 20 save after it must clear the two, so the order of the saves
    // matters.
    const int steps = layout()->undoStack()->count();
    QVERIFY(steps > 0);
    QCOMPARE(saveAsBinaryLayout(layout(), path(QStringLiteral("old.qpl")), MP::LayoutFileV17, true, false), 0);
    QVERIFY(layout()->isWindowChanged());
    QCOMPARE(layout()->undoStack()->count(), steps);
    QCOMPARE(saveAsBinaryLayout(layout(), path(QStringLiteral("new.qpl")), MP::LayoutFileV20, true, false), 0);
    QVERIFY(!layout()->isWindowChanged());
    QCOMPARE(layout()->undoStack()->count(), 0);
}

void tst_LayoutFile::olderLayoutsWaitForTheirStreams()
{
    // Without the older plot streams an older layout is refused as a version.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint16(17);
    out.writeRawData("LAYOUT", 6);
    // 2 bytes of version, 6 of tag and 504 zeros make 512, the size of a full older header. The
    // refusal is then due to the version and not to a short read.
    bytes.append(QByteArray(504, '\0'));
    int version = 0;
    QCOMPARE(readBytes(bytes, version), int(MP::UnsupportedFileVersion));
    const QString file = path(QStringLiteral("kept.qpl"));
    // The file exists beforehand so that the test can tell a refused save from one that had
    // already emptied or replaced it.
    writeAll(file, QByteArrayLiteral("earlier file"));
    const FaultCatcher catcher;
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV16, true, true), int(MP::UnsupportedFileVersion));
    QCOMPARE(readAll(file), QByteArrayLiteral("earlier file"));
    // The start-up always installs the streams: a save without them is the
    // program's own fault, not a message for the user.
    QCOMPARE(catcher.faults.size(), 1);
}

void tst_LayoutFile::olderLayoutFrame()
{
    const OldStreams streams;
    placeTwoPlots();
    layout()->setFixPlotAspectRatio(false);
    const QString file = path(QStringLiteral("frame17.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV17, true, false), 0);
    // One record for the page and one for each of the two plots, all asked for as plot version 19
    // although the layout itself is version 17.
    QCOMPARE(streams.written, QVector<int>({19, 19, 19}));
    const QByteArray bytes = readAll(file);
    QCOMPARE(bytes.left(8), QByteArray("\x00\x11LAYOUT", 8));
    QCOMPARE(bytes.mid(8, 504), QByteArray(504, '\0'));
    QCOMPARE(bytes.mid(512, 2).toHex(), QByteArray("0002"));
    // Entry: the object number and the title as a 256-byte Pascal string.
    QCOMPARE(bytes.mid(514, 2).toHex(), QByteArray("0001"));
    // The length byte is a literal of its own because A is a hexadecimal digit: written together,
    // the escape would go on into the name. The B of Beta has the same effect.
    QCOMPARE(bytes.mid(516, 6), QByteArray("\x05" "Alpha"));
    // Each entry takes 2 + 256 = 258 bytes, so the second starts at 514 + 258 = 772.
    QCOMPARE(bytes.mid(772, 2).toHex(), QByteArray("0002"));
    QCOMPARE(bytes.mid(774, 5), QByteArray("\x04" "Beta"));
    // The two entries end at 514 + 2 * 258 = 1030. The three records of six bytes from OldStreams
    // follow with nothing between or after them.
    QCOMPARE(bytes.size(), 1030 + 3 * 6);

    // Read back: the page and both plots go to the older plot reader.
    for (PlotWindow *plot : plotWindows())
        plot->closeWindow(MP::DiscardChanges);
    layout()->resetToDefaults();
    int version = 0;
    QCOMPARE(readBytes(bytes, version), 0);
    QCOMPARE(version, 17);
    QCOMPARE(streams.read, QVector<int>({19, 19, 19}));
    QCOMPARE(plotWindows().size(), 2);
    // The flag stays off even though both plots came out of the file, unlike after opening a
    // version 20 group layout.
    QVERIFY(!layout()->getSavePlotsWithLayout());
}

void tst_LayoutFile::version16WithoutTheTagIsAPlotFile()
{
    const OldStreams streams;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Six bytes in all, too few for a version and a tag. The marker stands right behind the
    // version, so whatever the reader does to look for the tag, the plot reader must still start
    // at byte 2. It is asked for version 16 itself, not for 19.
    out << qint16(16) << qint32(0x42);
    int version = 0;
    QCOMPARE(readBytes(bytes, version), 0);
    QCOMPARE(version, 16);
    QCOMPARE(streams.read, QVector<int>({16}));
}

void tst_LayoutFile::storedStreamVersion25()
{
    const QString file = path(QStringLiteral("stream25.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV20, false, false), 0);
    QByteArray bytes = readAll(file);
    // The low byte of the stored stream version, 18 as written. 25 must still be read, while 0
    // must be refused as a read error.
    bytes[44] = char(25);
    int version = 0;
    QCOMPARE(readBytes(bytes, version), 0);
    bytes[44] = char(0);
    QCOMPARE(readBytes(bytes, version), int(MP::ReadError));
}

void tst_LayoutFile::rowsFromAFileAreKept()
{
    layout()->setPlotArrangment(PlotArrangment(0, -2, 25, 25, true));
    const QString file = path(QStringLiteral("rows0.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV20, false, false), 0);
    // Different values in the open layout before reading, so the 0 and -2 checked below must come
    // from the file, unadjusted.
    layout()->setPlotArrangment(PlotArrangment(2, 1, 25, 25, true));
    int version = 0;
    QCOMPARE(readBytes(readAll(file), version), 0);
    QCOMPARE(layout()->getPlotArrangment().m_rows, short(0));
    QCOMPARE(layout()->getPlotArrangment().m_columns, short(-2));
}

void tst_LayoutFile::failedWriteKeepsTheOldFile()
{
    placeTwoPlots();
    const QString file = path(QStringLiteral("failing.qpl"));
    writeAll(file, QByteArrayLiteral("the earlier layout"));
    layout()->setWindowChanged(true);
    // The hook wraps the device that the save writes to. The limit of 700 lies beyond the 512-byte
    // header, so the failure comes after a good part of the file has gone out.
    AtomicSave::setDeviceHook([](QIODevice *target) { return new FailingDevice(target, 700); });
    MessageCatcher messages;
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV20, true, true), 13);
    QCOMPARE(readAll(file), QByteArrayLiteral("the earlier layout"));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts.first().contains(QStringLiteral("failing.qpl")));
    // A failed save must not pass for a saved layout, so the mark set before it has to be there
    // still.
    QVERIFY(layout()->isWindowChanged());
}

void tst_LayoutFile::plotCountIsBounded_data()
{
    QTest::addColumn<qint32>("count");
    QTest::newRow("negative") << qint32(-1);
    QTest::newRow("above the window limit") << qint32(51);
    QTest::newRow("huge") << qint32(0x7fffffff);
}

void tst_LayoutFile::plotCountIsBounded()
{
    QFETCH(qint32, count);
    const QString file = path(QStringLiteral("count.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV20, false, false), 0);
    QByteArray bytes = readAll(file);
    QByteArray field;
    QDataStream(&field, QIODevice::WriteOnly) << count;
    // Four bytes replace four, for example 00000033 for 51, so everything behind the count keeps
    // its place and the count is the one thing wrong with the file.
    bytes.replace(546, 4, field);
    MessageCatcher messages;
    int version = 0;
    QCOMPARE(readBytes(bytes, version), int(MP::ReadError));
    // The count is refused before a window is made for it. The reader returns the error without a
    // message box, since telling the user is left to its caller.
    QCOMPARE(plotWindows().size(), 0);
    QCOMPARE(messages.texts.size(), 0);
}

void tst_LayoutFile::everyPrefixIsRefused()
{
    PlotWindow *user = newPlot(QStringLiteral("Mine"));
    const int userId = user->getWindowId();
    layout()->getPlot()->AddPlotToLayout(0);
    const QString file = path(QStringLiteral("whole.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV20, true, false), 0);
    const QByteArray whole = readAll(file);
    QByteArray plotBytes;
    {
        QDataStream plotStream(&plotBytes, QIODevice::WriteOnly);
        plotStream.setVersion(GetDataStreams().streamVersion);
        QCOMPARE(saveAsPlotVersion(plotStream, user, PlotFile::CurrentVersion, true), 0);
    }
    const int embeddedPlotSize = plotBytes.size();
    // Proves that the plot is the last thing in the file, which the calculation of plotStart below
    // takes for granted.
    QVERIFY(whole.endsWith(plotBytes));
    int version = 0;
    // The whole file must read without error first, so that the refusals in the loop can be put
    // down to the cut. This also makes a second plot window, closed here so that the user's is
    // again the only one.
    QCOMPARE(readBytes(whole, version), 0);
    for (PlotWindow *plot : plotWindows())
        if (plot != user)
            plot->closeWindow(MP::DiscardChanges);
    // Every prefix up to the embedded plot; inside it, whose every cut makes
    // and closes a plot window, its first and last bytes one by one and the
    // rest at a stride.
    const int plotStart = whole.size() - embeddedPlotSize;
    QVERIFY(plotStart > 512);
    // With plotStart at 1000 and 5000 bytes in all, size goes one by one to 1200, then in steps of
    // 31 to 4827, the first value at or past 4800, and one by one again to 4999. The full length
    // is left out because it is a good file.
    for (int size = 0; size < whole.size(); size += size < plotStart + 200 || size >= whole.size() - 200 ? 1 : 31) {
        layout()->resetToDefaults();
        const int result = readBytes(whole.left(size), version);
        // Closed windows go at once, not at the end of the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(result == MP::ReadError, qPrintable(QStringLiteral("%1 bytes: %2").arg(size).arg(result)));
        const QList<PlotWindow *> left = plotWindows();
        QVERIFY2(left.size() == 1, qPrintable(QStringLiteral("%1 bytes: %2 windows").arg(size).arg(left.size())));
        // One window left is not enough: it must be the user's own, and not one made from the cut
        // file while the user's was closed.
        QCOMPARE(left.first()->getWindowId(), userId);
    }
    QVERIFY(!user->isWindowChanged());
}

namespace
{
// How a saved layout file is damaged before it is opened.
enum Damage { ChopEnd, KeepStart, UnknownVersion, WrongSignature };
} // namespace

void tst_LayoutFile::openingFailsWithTheMessage_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<int>("amount");   // bytes chopped off the end, or kept from the start
    QTest::addColumn<bool>("changed"); // the open layout has changes the user lets go
    // An empty message stands for the general read failure, which is checked by the file name in
    // its text. A row with a text expects exactly that text.
    QTest::addColumn<QString>("message");
    QTest::newRow("cut in its last plot") << int(ChopEnd) << 3 << false << QString();
    QTest::newRow("cut in its page, with changes kept") << int(ChopEnd) << 700 << true << QString();
    QTest::newRow("only the version") << int(KeepStart) << 2 << false << QString();
    QTest::newRow("empty") << int(KeepStart) << 0 << true << QString();
    QTest::newRow("not this program's signature") << int(WrongSignature) << 0 << false << QString();
    QTest::newRow("an unknown version") << int(UnknownVersion) << 0 << false
                                        << GetErrorString(ErrorStrings::Err20);
}

// A file that cannot be read, opened from File > Open, is told, and the open
// layout stays as it was: its page, its name, its changed mark, its undo
// steps (which still undo) and the plot windows it shows.
void tst_LayoutFile::openingFailsWithTheMessage()
{
    QFETCH(int, damage);
    QFETCH(int, amount);
    QFETCH(bool, changed);
    QFETCH(QString, message);
    PlotWindow *user = newPlot(QStringLiteral("Mine"));
    layout()->getPlot()->AddPlotToLayout(0);
    const QString file = path(QStringLiteral("cut.qpl"));
    QCOMPARE(saveAsBinaryLayout(layout(), file, MP::LayoutFileV20, true, false), 0);
    QByteArray bytes = readAll(file);
    switch (damage) {
    case ChopEnd: bytes.chop(amount); break;
    case KeepStart: bytes = bytes.left(amount); break;
    // Byte 1 is the low half of the big-endian version, so this turns 20 into 21.
    case UnknownVersion: bytes[1] = char(21); break;
    // Byte 2 is the first signature byte. XOR with a value other than zero is certain to change
    // it: ab becomes f1.
    case WrongSignature: bytes[2] = char(bytes.at(2) ^ 0x5a); break;
    }
    writeAll(file, bytes);

    // The open layout: a second object added as the user adds it, its own
    // arrangement, under a name.
    layout()->setNoUndo(false);
    // Emptied here so that the steps counted below come from the edits that follow and not from
    // setting up the file.
    layout()->undoStack()->clear();
    layout()->getPlot()->AddPlotToLayout(-1);
    layout()->setPlotArrangment(PlotArrangment(3, 2, 10, -5, false));
    layout()->setWindowTitle(QStringLiteral("Something"));
    // Set after the edits, because adding an object marks the layout by itself and would spoil the
    // rows that need it unmarked.
    layout()->setWindowChanged(changed);
    QUndoStack *undo = layout()->undoStack();
    const int stepsBefore = undo->count();
    QVERIFY(stepsBefore > 0);
    QVERIFY(undo->canUndo());
    const QByteArray pageBefore = pageBytes();

    // A changed layout asks first, and the user lets its changes go; the
    // other boxes are the failure's message.
    struct Messages {
        QStringList texts;
        int questions = 0;
    } messages;
    MPApplication::setMessageBoxHook([&messages](QMessageBox &box) {
        // The question about unsaved changes is known by its Discard button. Other boxes are taken
        // as messages: their text is kept and they are answered with OK.
        if (box.standardButtons() & QMessageBox::Discard) {
            ++messages.questions;
            return int(QMessageBox::Discard);
        }
        messages.texts.append(box.text());
        return int(QMessageBox::Ok);
    });
    setOpenFileDialogHook([&file](MP::FileGroups, const QString &) { return file; });
    app()->File_Open();
    // Both hooks refer to locals of this test, so they are taken away before the first check that
    // could return early.
    setOpenFileDialogHook(nullptr);
    MPApplication::setMessageBoxHook(nullptr);
    QCOMPARE(messages.questions, changed ? 1 : 0);
    QCOMPARE(messages.texts.size(), 1);
    if (message.isEmpty())
        QVERIFY2(messages.texts.first().contains(QStringLiteral("cut.qpl")), qPrintable(messages.texts.first()));
    else
        QCOMPARE(messages.texts.first(), message);
    // Plot windows made while reading the damaged file may still wait for deferred deletion.
    // Delivering those events first leaves just the windows that are there to stay.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(plotWindows(), QList<PlotWindow *>({user}));
    QCOMPARE(layout()->getWindowName(), QStringLiteral("Something"));
    QCOMPARE(layout()->isWindowChanged(), changed);
    QVERIFY(!layout()->getHasFilePath());
    QCOMPARE(layout()->getPlot()->countLayoutObjects(), 2);
    QVERIFY(layout()->getPlot()->checkLayoutForMatch(user->getWindowId(), false));
    QCOMPARE(firstDifference(pageBytes(), pageBefore), -1);

    // The user's steps are all there and still take the page back.
    QCOMPARE(layout()->undoStack(), undo);
    QCOMPARE(undo->count(), stepsBefore);
    QCOMPARE(undo->index(), stepsBefore);
    // One undo takes the page from 2 objects to 1, so the newest step is still the adding of the
    // second object, and redo brings it back.
    undo->undo();
    QCOMPARE(layout()->getPlot()->countLayoutObjects(), 1);
    undo->redo();
    QCOMPARE(layout()->getPlot()->countLayoutObjects(), 2);
}

// The class uses Q_OBJECT inside a source file, so the moc output has to be included here, after
// the class.
MP_TEST_MAIN(tst_LayoutFile)
#include "tst_layoutfile.moc"
