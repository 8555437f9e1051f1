// Plot-script files: the version-4 bytes, a round trip with an embedded
// template plot, refused files (wrong kind, embedded plot of an old version,
// every cut file, kind lengths), the older versions, the save question, the
// atomic write and the load-script command.

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/OpenDocuments.h"
#include "docfiles/PlotFileSupport.h"
#include "legacy/OldPlotScriptFile.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "shell/MessageCatcher.h"
#include "plotscript/PlotScriptCommands.h"
#include "plotscript/PlotScriptFile.h"
#include "plotscript/PlotScriptParser.h"
#include "plotscript/PlotScriptRecordBytes.h"
#include "plotscript/PlotScriptWidget.h"
#include "plotscript/PlotScriptWindow.h"
#include "support/FailingDevice.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// Returns a window from initTestCase() onwards, which creates it; init() and the tests use the
// result without a null check.
PlotScriptWindow *scriptWindow()
{
    return app()->getPlotScriptWindow();
}

PlotScriptWidget *widget()
{
    return scriptWindow()->getScriptWidget();
}

QByteArray recordBytes(const PlotScriptData &script)
{
    return scriptRecordBytes(script);
}

// Taken from a fresh widget rather than from stored bytes, so the expected record follows the
// widget's own defaults. Tests compare it with the window's widget to see that a refused read left
// the default script behind.
QByteArray defaultRecord()
{
    PlotScriptWidget fresh;
    return recordBytes(fresh.getScriptData());
}

// A script of two titles and one group of column 1 against column 0.
PlotScriptData sampleScript(int dataWindowId)
{
    PlotScriptData script;
    script.filePrefix = QStringLiteral("run_");
    script.autoSave = true;
    script.saveType = 5;
    // The empty middle title has to survive a save and load as an entry of its own, so three
    // titles must come back, not two.
    script.titles = QStringList({QStringLiteral("First"), QString(), QStringLiteral("Third")});
    // One legend with a comma inside it, not two legends.
    script.legends = QStringList({QStringLiteral("a, b")});
    PlotSelection group;
    group.init();
    group.m_numGroups = 1;
    // The id goes into both arrays. It need not belong to an open window: several tests pass
    // made-up ids such as 5 or 77.
    group.m_dataWindowId[0] = group.m_winRef[0] = dataWindowId;
    group.m_numColumns[0] = 2;
    group.m_columns[0][0] = 0;
    group.m_columns[0][1] = 1;
    group.m_endRow[0] = 3;
    script.groups.append(group);
    return script;
}

// A file that can't be opened gives an empty array, the same as an empty file. The empty path that
// save() returns on failure therefore shows up as a size or content mismatch in the caller.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because the QtTest check macros leave the function with a plain return. A failed
// check here is recorded as a test failure but ends this helper only, not the test that called it.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Builds a list of its own, so callers can close windows while they walk through it. The cast of a
// null or non-plot entry gives null, which drops deleted windows and windows of other kinds.
QList<PlotWindow *> plotWindows()
{
    QList<PlotWindow *> list;
    for (const QPointer<QWidget> &w : app()->getPlotWindowList())
        if (auto *plot = qobject_cast<PlotWindow *>(w.data()))
            list << plot;
    return list;
}

void closeAllPlots()
{
    for (PlotWindow *plot : plotWindows())
        plot->closeWindow(MP::DiscardChanges);
    // Deferred deletes wait for an event loop, which a running test does not return to. Sending
    // them here makes the windows really go, so the window lists checked next hold no leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The header of version 4 with a given kind and attached-plot byte.
QByteArray header(const QByteArray &kind, qint8 attached, qint32 kindLength)
{
    // Fixed places: version at 0, signature at 2, kind length at 6, kind at 10, then a 32-bit
    // number and the attached byte. The kind length is a parameter apart from the kind, so a
    // caller can make the two disagree.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint16(4) << quint32(0xAB00EF00u) << kindLength;
    stream.writeRawData(kind.constData(), kind.size());
    stream << qint32(18) << attached;
    // Zeros fill the header to 512 bytes, where the record starts. With the 35-byte script kind,
    // 50 bytes are in use and 462 are filled. The kind may have at most 497 bytes, or no fill is
    // left to compute.
    bytes.append(QByteArray(512 - bytes.size(), '\0'));
    return bytes;
}

QByteArray scriptKind()
{
    return QByteArrayLiteral("marigoldPlot/plotscript-file-binary");
}

// An older file: fields in the order of versions 1 to 3.
QByteArray oldFile(int version, qint16 saveMode, const QByteArray &titles, int groups, qint16 attached,
                   const QByteArray &templateName)
{
    // The layout has no signature or kind: after the version and the attached flag come
    // fixed-width blocks, and the titles are the one part whose length is stored in front of it.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint16(version) << attached;
    stream.writeRawData(QByteArray(76, '\0').constData(), 76);
    QByteArray name = templateName;
    // The name takes exactly 256 bytes whatever its length, since the fields behind it are found
    // by position. A name longer than that would be cut by the raw write.
    name.append(QByteArray(256 - name.size(), '\0'));
    stream.writeRawData(name.constData(), 256);
    // Five settings in a row. After a load, olderVersions() expects auto save on, the save type
    // that belongs to the save mode, auto print off, print mode 1 and template plot type 2.
    stream << qint16(1) << saveMode << qint16(0) << qint16(3) << qint16(2);
    QByteArray prefix("old_");
    prefix.append(QByteArray(40 - prefix.size(), '\0'));
    stream.writeRawData(prefix.constData(), 40);
    stream << qint32(titles.size());
    stream.writeRawData(titles.constData(), titles.size());
    // The zero is the length of an empty legend text, followed by the number of groups.
    stream << qint32(0) << qint16(groups);
    // The layout of a group depends on the file version: version 1 uses form 2, version 2 form 1
    // and version 3 form 0.
    const int form = version == 1 ? 2 : version == 2 ? 1 : 0;
    for (int g = 0; g < groups; ++g) {
        PlotSelection selection;
        selection.init();
        selection.m_numGroups = 1;
        // Ids 900, 901 and so on differ for each group, so a reader that steps over a group by the
        // wrong size or mixes up the order is noticed.
        selection.m_dataWindowId[0] = 900 + g;
        selection.m_numColumns[0] = 2;
        selection.m_columns[0][1] = 1;
        Carbon_MPv42VSelect(selection).writeToStream(stream, form);
    }
    stream.writeRawData(QByteArray(17, '\0').constData(), 17);
    return bytes;
}

} // namespace

// QtTest runs the private slots in the order declared, with initTestCase() once at the start and
// init() and cleanup() around each test or data row. A slot ending in _data supplies the rows for
// the slot named before it. The tests share one script window and one folder, so each sets up the
// script it needs and uses file names of its own.
class tst_PlotScriptFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionFourBytes();
    void roundTripWithTemplate();
    void refusedFiles_data();
    void refusedFiles();
    void everyCutFileIsRefused();
    void cutTemplateIsRefused();
    void kindLengthBounded_data();
    void kindLengthBounded();
    void olderVersions_data();
    void olderVersions();
    void olderVersionTemplateBesideIt();
    void cancelAtSaveQuestion();
    void failedSaveKeepsOldFile();
    void loadScriptCommand();
    void loadInsideParse();
    void storedFailures_data();
    void storedFailures();

private:
    // Lives as long as the test object and is removed with its contents when that is destroyed.
    QTemporaryDir folder;
    QString path(const QString &name) const { return QDir(folder.path()).filePath(name); }
    // Saves the window's script under the name; the path.
    QString save(const QString &name)
    {
        const QString file = path(name);
        // A true result means the save failed; the caller then gets an empty path. The save is
        // made directly under the given name, without going through SaveScriptFile().
        if (savePlotScriptFile(scriptWindow(), file))
            return QString();
        return file;
    }
};

void tst_PlotScriptFile::initTestCase()
{
    QVERIFY(folder.isValid());
    PlotFileTest::installOnce();
    installPlotScriptFiles();
    installPlotScriptCommands();
    OldPlotScriptFile::installOldPlotScriptHooks();
    // The window has to exist before init() runs for the first time, since init() resets it
    // unconditionally.
    app()->createNewPlotScriptWin(false);
    QVERIFY(scriptWindow());
}

void tst_PlotScriptFile::init()
{
    // Window and widget are reset separately: one holds the file path and the changed flag, the
    // other the script values.
    scriptWindow()->resetToDefaults();
    widget()->resetDefaults();
}

void tst_PlotScriptFile::cleanup()
{
    // A failed check leaves its test at once, before the test can take its own hook away. Clearing
    // it here keeps the failing device out of the next test's saves.
    AtomicSave::setDeviceHook(nullptr);
    // Plots go first, while the data windows they draw from are still open.
    closeAllPlots();
    for (const QPointer<QWidget> &w : app()->getDataWindowList())
        if (auto *data = qobject_cast<DataWindow *>(w.data()))
            data->closeWindow(MP::DiscardChanges);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_PlotScriptFile::versionFourBytes()
{
    widget()->setAllValues(sampleScript(77), false);
    const QString file = save(QStringLiteral("bytes.qsc"));
    QVERIFY(!file.isEmpty());
    const QByteArray bytes = readAll(file);
    // Spelled out by hand instead of calling header(), so that a mistake in that helper can't hide
    // one in the writer. The numbers are big-endian: 0x23 is 35, the length of the kind. 10 + 35 +
    // 5 + 462 bytes make 512.
    QByteArray expected = QByteArray::fromHex("0004" "AB00EF00" "00000023");
    expected += scriptKind();
    expected += QByteArray::fromHex("00000012" "00");
    expected += QByteArray(462, '\0');
    QCOMPARE(expected.size(), 512);
    // Nothing but the header and the record: no template is attached.
    QCOMPARE(bytes, expected + recordBytes(widget()->getScriptData()));
}

void tst_PlotScriptFile::roundTripWithTemplate()
{
    DataWindow *data = PlotFileTest::dataWindow(2, 4, QStringLiteral("n"));
    PlotWindow *plot = PlotFileTest::linePlot({data});
    PlotScriptData script = sampleScript(data->getWindowId());
    script.plotAttached = true;
    script.attachedPlotId = plot->getWindowId();
    widget()->setAllValues(script, false);
    QVERIFY(widget()->hasAttachedPlot());
    const QString file = save(QStringLiteral("My Runs.qsc"));
    QVERIFY(!file.isEmpty());
    const QByteArray bytes = readAll(file);
    // The attached byte follows version (2), signature (4), kind length (4), kind (35) and a
    // 32-bit number (4), hence offset 49.
    QCOMPARE(bytes.at(49), char(1));
    const QByteArray record = recordBytes(widget()->getScriptData());
    QCOMPARE(bytes.mid(512, record.size()), record);
    // The embedded plot starts right behind the record with its own 16-bit version, high byte
    // first: 0x00 0x17 is 23. Without the quint8 casts a signed char of 0x80 or more would spoil
    // the sum.
    QCOMPARE(qint16((quint8(bytes.at(512 + record.size())) << 8) | quint8(bytes.at(513 + record.size()))),
             qint16(23));

    // The saved plot and script are cleared away first, so whatever is found after the load can
    // have come from the file alone.
    closeAllPlots();
    scriptWindow()->resetToDefaults();
    widget()->resetDefaults();
    bool report = true;
    MP::ErrorId error = MP::NoError;
    // The open functions return true for failure, so the negated result stands for success.
    QVERIFY(!OpenPlotScriptFile(file, report, error, false));
    const QList<PlotWindow *> plots = plotWindows();
    QCOMPARE(plots.size(), 1);
    PlotWindow *read = plots.first();
    // The template window is named after the script file, without its suffix.
    QCOMPARE(read->getWindowName(), QStringLiteral("My Runs"));
    QVERIFY(!read->isWindowChanged());
    QVERIFY(widget()->hasAttachedPlot());
    // The script must point at the window just created, whatever id the plot had when it was
    // saved.
    QCOMPARE(widget()->getAttachedPlotId(), read->getWindowId());
    QCOMPARE(widget()->getScriptData().titles, script.titles);
    QCOMPARE(widget()->getScriptData().filePrefix, script.filePrefix);
    QCOMPARE(widget()->getScriptData().groups.size(), 1);
    QCOMPARE(scriptWindow()->getFilePath(), file);
    QVERIFY(scriptWindow()->getSaveToFilePath());
    QVERIFY(!scriptWindow()->isWindowChanged());
    // The template's data came back with it.
    QCOMPARE(read->getPlot()->getPlotSelection().groupCount(), 1);
}

void tst_PlotScriptFile::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // True where the message must speak of an unknown version; the other rows must get a message
    // that names the file.
    QTest::addColumn<bool>("versionMessage");
    const QByteArray record = defaultRecord();
    const QByteArray plotKind("marigoldPlot/plot-file-binary");
    // The length given is that of the plot kind itself, so the header is consistent and the kind
    // string is the one thing wrong with it.
    QTest::newRow("plot kind string") << header(plotKind, 0, plotKind.size()) + record << false;
    QByteArray oldPlot;
    {
        // The version is followed by 600 zero bytes, so the plot is refused with data still behind
        // its version number, not for ending right after it.
        QDataStream stream(&oldPlot, QIODevice::WriteOnly);
        stream << qint16(20);
        stream.writeRawData(QByteArray(600, '\0').constData(), 600);
    }
    QTest::newRow("embedded plot of version 20") << header(scriptKind(), 1, 35) + record + oldPlot << false;
    // The file ends exactly where the embedded plot should begin.
    QTest::newRow("attached byte without a plot") << header(scriptKind(), 1, 35) + record << false;
    // Replaces the first six bytes, version and signature, and keeps the header from the kind
    // length on.
    QTest::newRow("wrong signature") << QByteArray::fromHex("0004ABCDEF00") + header(scriptKind(), 0, 35).mid(6)
                                     << false;
    // Apart from the two version bytes this is a valid version-4 file, so the number alone must
    // cause the refusal.
    QTest::newRow("version 5") << QByteArray::fromHex("0005") + header(scriptKind(), 0, 35).mid(2) + record << true;
    QTest::newRow("version 0") << QByteArray::fromHex("0000") + record << true;
}

void tst_PlotScriptFile::refusedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, versionMessage);
    // Starts from a script that is not the default one. Finding the default record at the end then
    // shows that the refused read reset the widget, not that nothing had happened.
    widget()->setAllValues(sampleScript(5), false);
    const QString file = path(QStringLiteral("refused.qsc"));
    writeAll(file, bytes);
    MessageCatcher messages;
    QVERIFY(OpenAFile(file, false, false, false));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.first().contains(versionMessage ? QStringLiteral("unknown version")
                                                            : QStringLiteral("refused.qsc")),
             qPrintable(messages.texts.first()));
    // No template window is left behind, and the script is the default one.
    QVERIFY(plotWindows().isEmpty());
    QCOMPARE(recordBytes(widget()->getScriptData()), defaultRecord());
    QVERIFY(!scriptWindow()->isWindowChanged());
}

void tst_PlotScriptFile::everyCutFileIsRefused()
{
    widget()->setAllValues(sampleScript(5), false);
    const QByteArray whole = readAll(save(QStringLiteral("whole.qsc")));
    // Also catches a failed save, whose empty path reads as no bytes. The cuts below must reach
    // the record, not just the header.
    QVERIFY(whole.size() > 512);
    const QString file = path(QStringLiteral("cut.qsc"));
    // Sizes 0 and 1 cut the version number itself; even these must be reported as a read error and
    // not as an unknown version.
    for (int size = 0; size < whole.size(); ++size) {
        // Set again in each pass, because the refusal before it left the default script, with
        // which the last check of the loop would pass for nothing.
        widget()->setAllValues(sampleScript(5), false);
        writeAll(file, whole.left(size));
        // A new catcher for each size, so that exactly one message is counted per attempt.
        MessageCatcher messages;
        QVERIFY2(OpenAFile(file, false, false, false), qPrintable(QString::number(size)));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(QStringLiteral("error occurred while attempting to read")),
                 qPrintable(QString::number(size)));
        QCOMPARE(recordBytes(widget()->getScriptData()), defaultRecord());
    }
    QVERIFY(plotWindows().isEmpty());
    // The uncut file opens, which shows that the refusals came from the missing bytes and not from
    // the script itself.
    writeAll(file, whole);
    QVERIFY(!OpenAFile(file, false, false, false));
}

void tst_PlotScriptFile::cutTemplateIsRefused()
{
    DataWindow *data = PlotFileTest::dataWindow(2, 4, QStringLiteral("n"));
    PlotWindow *plot = PlotFileTest::linePlot({data});
    PlotScriptData script = sampleScript(data->getWindowId());
    script.plotAttached = true;
    script.attachedPlotId = plot->getWindowId();
    widget()->setAllValues(script, false);
    const QByteArray whole = readAll(save(QStringLiteral("template.qsc")));
    closeAllPlots();
    // Counted after the plots are closed but with the source data window still open, so this is
    // the number each refused read has to come back to.
    const int dataWindows = app()->getDataWindowList().size();
    // Cuts within the embedded plot, at a stride and through its last bytes.
    QVector<int> sizes;
    // The first cut, at 512, leaves the header alone; the next are at 643, 774 and so on. The
    // stride keeps the number of reads small for a large plot.
    for (int size = 512; size < whole.size(); size += 131)
        sizes << size;
    // Tries each of the last 40 lengths up to one byte short of the whole. The lower bound of 512
    // keeps the cuts behind the header; a size that is in both loops is merely read twice.
    for (int size = std::max(512, int(whole.size()) - 40); size < whole.size(); ++size)
        sizes << size;
    for (int size : sizes) {
        QByteArray bytes = whole.left(size);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        bool report = false;
        int version = 0;
        // The bytes come from the buffer, and the file info only supplies a name. A refused read
        // returns 12.
        QCOMPARE(readPlotScriptFile(buffer, QFileInfo(QStringLiteral("t.qsc")), scriptWindow(), report, version), 12);
        // Windows made for a half-read template may still be waiting for their deletion, and would
        // be counted below if it were not carried out first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(plotWindows().isEmpty(), qPrintable(QString::number(size)));
        QCOMPARE(app()->getDataWindowList().size(), dataWindows);
    }
}

void tst_PlotScriptFile::kindLengthBounded_data()
{
    QTest::addColumn<qint32>("kindLength");
    QTest::addColumn<bool>("refusedAtLength");
    // Of the 512 header bytes, 10 stand before the kind and 5 must follow it, which leaves 497. A
    // kind of 498 would end the header at byte 513.
    QTest::newRow("one past the room") << qint32(498) << true;
    QTest::newRow("huge") << qint32(0x7fffffff) << true;
    // The length is stored as a signed number, so a check against the upper limit alone would let
    // this through.
    QTest::newRow("negative") << qint32(-1) << true;
    // This length and 0 are within range, so the reader gets as far as comparing the kind, and
    // refuses the file there.
    QTest::newRow("largest, but not the kind") << qint32(497) << false;
    QTest::newRow("none") << qint32(0) << false;
}

void tst_PlotScriptFile::kindLengthBounded()
{
    QFETCH(qint32, kindLength);
    QFETCH(bool, refusedAtLength);
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << qint16(4) << quint32(0xAB00EF00u) << kindLength;
    }
    // A header whose claimed kind covers the fill and the record behind it.
    bytes += QByteArray(512 - bytes.size(), 'k') + defaultRecord();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    bool report = false;
    int version = 0;
    QCOMPARE(readPlotScriptFile(buffer, QFileInfo(QStringLiteral("k.qsc")), scriptWindow(), report, version), 12);
    // Refused at the length: nothing past the kind's place was taken.
    if (refusedAtLength)
        QVERIFY(buffer.pos() <= 10);
    QCOMPARE(recordBytes(widget()->getScriptData()), defaultRecord());
}

void tst_PlotScriptFile::olderVersions_data()
{
    // The save mode stored in old files and the save type used now are numbered differently: 6
    // becomes 3, 3 becomes 4, 8 becomes 5 and 4 becomes 2. An unknown mode such as 42 falls back
    // to 4, the same as TIFF.
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("saveMode");
    QTest::addColumn<int>("saveType");
    QTest::addColumn<int>("groups");
    QTest::newRow("v2 JPEG") << 2 << 6 << 3 << 0;
    QTest::newRow("v2 mode 3 is TIFF") << 2 << 3 << 4 << 1;
    QTest::newRow("v1 PNG, short groups") << 1 << 8 << 5 << 2;
    QTest::newRow("v3 BMP, full groups") << 3 << 4 << 2 << 3;
    QTest::newRow("v3 unknown mode") << 3 << 42 << 4 << 0;
}

void tst_PlotScriptFile::olderVersions()
{
    QFETCH(int, version);
    QFETCH(int, saveMode);
    QFETCH(int, saveType);
    QFETCH(int, groups);
    // Titles are split at line ends and trimmed, but an empty line still counts: this text gives
    // "one", an empty title and "three".
    const QByteArray titles("one\r\n\r\n three ");
    // A missing template leaves the script without one.
    const QString file = path(QStringLiteral("old.qsc"));
    // The attached flag is set although the named template does not exist; the load must still
    // succeed.
    writeAll(file, oldFile(version, qint16(saveMode), titles, groups, 1, "missing.qpc"));
    bool report = true;
    MP::ErrorId error = MP::NoError;
    QVERIFY(!OpenPlotScriptFile(file, report, error, false));
    const PlotScriptData &read = widget()->getScriptData();
    QCOMPARE(read.saveType, saveType);
    QVERIFY(read.autoSave);
    QVERIFY(!read.autoPrint);
    QCOMPARE(read.printMode, 1);
    QCOMPARE(read.templatePlotType, 2);
    QCOMPARE(read.filePrefix, QStringLiteral("old_"));
    QCOMPARE(read.titles, QStringList({QStringLiteral("one"), QString(), QStringLiteral("three")}));
    QVERIFY(read.legends.isEmpty());
    QVERIFY(!widget()->hasAttachedPlot());
    QCOMPARE(read.groups.size(), groups);
    for (int g = 0; g < groups; ++g)
        QCOMPARE(read.groups.at(g).m_dataWindowId[0], 900 + g);
    QVERIFY(plotWindows().isEmpty());
}

// The template plot file of an older script sits in the script's folder; it
// opens as the script's template, to be saved again only under a new name.
void tst_PlotScriptFile::olderVersionTemplateBesideIt()
{
    DataWindow *data = PlotFileTest::dataWindow(2, 4, QStringLiteral("n"));
    PlotWindow *plot = PlotFileTest::linePlot({data});
    QCOMPARE(saveAsBinaryPlot(plot, path(QStringLiteral("tmpl.qpc")), MP::PlotFileV23, true, false), 0);
    closeAllPlots();
    // Cleared so that the flag found set after the load can be put down to the load.
    app()->setLayoutNeedsUpdate(false);
    const QString file = path(QStringLiteral("oldwith.qsc"));
    writeAll(file, oldFile(2, 0, QByteArray(), 1, 1, "tmpl.qpc"));
    bool report = true;
    MP::ErrorId error = MP::NoError;
    QVERIFY(!OpenPlotScriptFile(file, report, error, false));
    const QList<PlotWindow *> plots = plotWindows();
    QCOMPARE(plots.size(), 1);
    PlotWindow *read = plots.first();
    QVERIFY(widget()->hasAttachedPlot());
    QCOMPARE(widget()->getAttachedPlotId(), read->getWindowId());
    // Checked against the plot that was opened, since oldFile() writes a fixed type of its own.
    QCOMPARE(widget()->getScriptData().templatePlotType, read->getPlotType());
    QCOMPARE(read->getFilePath(), path(QStringLiteral("tmpl.qpc")));
    QVERIFY(!read->getSaveToFilePath());
    QVERIFY(app()->isLayoutUpdateNeeded());
    app()->setLayoutNeedsUpdate(false);

    // A stored name never leads out of the script's folder.
    closeAllPlots();
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("inner")));
    const QString inner = path(QStringLiteral("inner/oldwith.qsc"));
    // From the inner folder this name leads to the template saved above, which does exist. So the
    // plot stays closed because the name is refused, not because the file is missing. The script
    // itself still loads.
    writeAll(inner, oldFile(2, 0, QByteArray(), 0, 1, "../tmpl.qpc"));
    QVERIFY(!OpenPlotScriptFile(inner, report, error, false));
    QVERIFY(plotWindows().isEmpty());
    QVERIFY(!widget()->hasAttachedPlot());
}

void tst_PlotScriptFile::cancelAtSaveQuestion()
{
    widget()->setAllValues(sampleScript(5), false);
    const QString file = save(QStringLiteral("other.qsc"));
    PlotScriptData mine = sampleScript(6);
    // A prefix of its own tells the script being edited from the one in the file, which has
    // "run_".
    mine.filePrefix = QStringLiteral("mine_");
    widget()->setAllValues(mine, false);
    scriptWindow()->setFilePath(path(QStringLiteral("mine.qsc")));
    // The unsaved change is what makes the open ask first.
    scriptWindow()->setWindowChanged(true);
    // The file may or may not be in the recent list by now; the cancelled open just must not
    // change that.
    const bool listed = app()->getRecentFiles().isInList(NamePathPair(file));
    int asked = 0;
    // The hook answers in place of the user and counts the questions, so no message box waits for
    // a click.
    MPApplication::setMessageBoxHook([&asked](QMessageBox &) {
        ++asked;
        return int(QMessageBox::Cancel);
    });
    const bool failed = OpenAFile(file, false, false, false);
    // Removed before the first check, because a failing check would leave the test with the hook
    // still pointing at the local counter.
    MPApplication::setMessageBoxHook(nullptr);
    QVERIFY(failed);
    QCOMPARE(asked, 1);
    QCOMPARE(widget()->getScriptData().filePrefix, QStringLiteral("mine_"));
    QVERIFY(scriptWindow()->isWindowChanged());
    QCOMPARE(scriptWindow()->getFilePath(), path(QStringLiteral("mine.qsc")));
    QCOMPARE(app()->getRecentFiles().isInList(NamePathPair(file)), listed);
}

void tst_PlotScriptFile::failedSaveKeepsOldFile()
{
    widget()->setAllValues(sampleScript(5), false);
    const QString file = save(QStringLiteral("kept.qsc"));
    const QByteArray before = readAll(file);
    // save() wrote the file directly, so the path and the flag that lets SaveScriptFile() write to
    // it are set here by hand.
    scriptWindow()->setFilePath(file);
    scriptWindow()->setSaveToFilePath(true);
    PlotScriptData changed = sampleScript(5);
    // One more title makes the new record differ from the old, which the last comparison needs.
    changed.titles << QStringLiteral("new");
    widget()->setAllValues(changed, false);
    scriptWindow()->setWindowChanged(true);
    // Puts a failing device around the one the save writes to. The save must report the error and
    // leave the old file as it was, byte for byte.
    AtomicSave::setDeviceHook([](QIODevice *target) { return new FailingDevice(target, 300); });
    MessageCatcher messages;
    QVERIFY(SaveScriptFile(scriptWindow()));
    AtomicSave::setDeviceHook(nullptr);
    QCOMPARE(readAll(file), before);
    // The edits are still unsaved, so the window has to stay marked as changed.
    QVERIFY(scriptWindow()->isWindowChanged());
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts.first().contains(QStringLiteral("kept.qsc")));
    // The next save, which works, replaces it.
    scriptWindow()->setSaveToFilePath(true);
    QVERIFY(!SaveScriptFile(scriptWindow()));
    QVERIFY(!scriptWindow()->isWindowChanged());
    QVERIFY(readAll(file) != before);
}

void tst_PlotScriptFile::loadScriptCommand()
{
    FileSettings &files = GetFileSettings();
    const QString saved = files.scriptRefFolder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("sub")));
    // Relative script names in the load command are resolved against this folder. The setter
    // returns true on failure.
    QVERIFY(!files.setScriptRefDirDefaultLocation(folder.path()));
    widget()->setAllValues(sampleScript(5), false);
    QVERIFY(!save(QStringLiteral("sub/loaded.qsc")).isEmpty());
    widget()->resetDefaults();

    // The suffix given is replaced by the plot-script one.
    QVERIFY(!ExecuteLoadScript(QStringLiteral("sub/loaded.txt")));
    QCOMPARE(widget()->getScriptData().filePrefix, QStringLiteral("run_"));
    QCOMPARE(scriptWindow()->getFilePath(), path(QStringLiteral("sub/loaded.qsc")));

    // The count runs on through the whole program, so the check is for one beep more than before.
    const int beeps = GetBeepCount();
    MessageCatcher messages;
    // An empty name just beeps, without a message; a name in a folder that does not exist gets the
    // message instead.
    QVERIFY(ExecuteLoadScript(QString()));
    QCOMPARE(GetBeepCount(), beeps + 1);
    QVERIFY(messages.texts.isEmpty());
    QVERIFY(ExecuteLoadScript(QStringLiteral("nowhere/x.qsc")));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts.first().contains(QStringLiteral("Bad File Path")));
    files.scriptRefFolder = saved;
}

void tst_PlotScriptFile::loadInsideParse()
{
    FileSettings &files = GetFileSettings();
    const QString saved = files.scriptRefFolder;
    QVERIFY(!files.setScriptRefDirDefaultLocation(folder.path()));
    widget()->setAllValues(sampleScript(5), false);
    QVERIFY(!save(QStringLiteral("parsed.qsc")).isEmpty());
    widget()->resetDefaults();

    // The name has no suffix here; the load finds parsed.qsc.
    QString text = QStringLiteral("script file \"parsed\"");
    int position = -1;
    // The lexer is handed pointers to the text and the position, so both variables have to stay
    // alive until the parse is over.
    initPlotScriptLex(&text, &position, false);
    QCOMPARE(plotScriptALG_parse(), 0);
    // The loaded values have to reach the parser's own script data, where the rest of a parse
    // would go on from them.
    QCOMPARE(getScriptParserData().scriptData.filePrefix, QStringLiteral("run_"));
    QCOMPARE(getScriptParserData().scriptData.titles.size(), 3);

    // A load that fails ends the parse, a bad folder with its message.
    MessageCatcher messages;
    text = QStringLiteral("script file \"absent\"");
    initPlotScriptLex(&text, &position, false);
    QCOMPARE(plotScriptALG_parse(), 1);
    text = QStringLiteral("script file \"nowhere/absent\"");
    initPlotScriptLex(&text, &position, false);
    QCOMPARE(plotScriptALG_parse(), 1);
    // Two parses failed but only one message came: a missing file in an existing folder ends the
    // parse silently, a missing folder reports itself.
    QCOMPARE(messages.texts.size(), 1);
    files.scriptRefFolder = saved;
}

void tst_PlotScriptFile::storedFailures_data()
{
    QTest::addColumn<QString>("file");
    const QDir stored(QStringLiteral(MP_TEST_DATA_DIR "/plotscriptfile/fail"));
    const QStringList names = stored.entryList(QDir::Files);
    // A missing or empty folder is a failure, or the test would have nothing to check and go
    // unnoticed.
    QVERIFY(!names.isEmpty());
    // Each file becomes a row under its own name, so a new sample put into the folder is tested
    // without a change here.
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << stored.filePath(name);
}

// Files that once broke the reader, or that show how it must refuse them.
void tst_PlotScriptFile::storedFailures()
{
    QFETCH(QString, file);
    // As in refusedFiles(), a script other than the default is set first, so the last check proves
    // the reset.
    widget()->setAllValues(sampleScript(5), false);
    QFile input(file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    bool report = false;
    int version = 0;
    QCOMPARE(readPlotScriptFile(input, QFileInfo(file), scriptWindow(), report, version), 12);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(plotWindows().isEmpty());
    QCOMPARE(recordBytes(widget()->getScriptData()), defaultRecord());
}

MP_TEST_MAIN(tst_PlotScriptFile)
#include "tst_plotscriptfile.moc"
