// Plot files: the header bytes, round trips with and without the data
// windows a plot shows, the optional header parts, bounds on what a file
// may claim, damaged and cut files, atomic saves, the save commands' plot
// entries and a plot saved, closed and opened again through the commands.

#include "PlotFileSupport.h"
#include "SaveAnswer.h"
#include "shell/MessageCatcher.h"
#include "core/StreamHelpers.h"
#include "core/AtomicSave.h"
#include "docfiles/DataFile.h"
#include "docfiles/DocumentWriters.h"
#include "docfiles/FileFilters.h"
#include "docfiles/OpenDocuments.h"
#include "support/FailingDevice.h"
#include "support/FaultCatcher.h"
#include "support/MPTestMain.h"
#include "widgets/tools/PlotToolGroup.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <cmath>
#include <limits>

using namespace PlotFileTest;

namespace
{
// Header offsets of a written plot file.
enum {
    KindAt = 10,
    KindLength = 29,
    StreamVersionAt = KindAt + KindLength,
    ResolutionFlagAt = StreamVersionAt + 4,
    ResolutionAt = ResolutionFlagAt + 1,
    ToolFlagAt = ResolutionAt + 8,
    ExportFlagAt = ToolFlagAt + 1,
    ExportAt = ExportFlagAt + 1,
    FillAt = ExportAt + 59,
    BodyAt = 512
};

const QString ReadWarning = QStringLiteral("Warning, an error occurred while attempting to read the file:");
const QString SaveWarning = QStringLiteral("Warning, an error occurred while attempting to save the file:");
const QString VersionMessage = QStringLiteral(
    "Sorry, this file contains an unknown version number. It may be from a later version of Marigoldplot or the file "
    "may be damaged.");

QByteArray imageSettingsBytes(const ImageSettings &settings)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(18);
    WriteImageExportSettings(out, settings, 2);
    return bytes;
}

QByteArray doubleBytes(double value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeDouble(out, value);
    return bytes;
}

// The same file with the resolution or the export settings left out of the
// header, the fill grown so that the body still starts at byte 512.
QByteArray withoutHeaderParts(const QByteArray &file, bool resolution, bool exportSettings)
{
    QByteArray header = file.left(ResolutionFlagAt);
    header += char(resolution ? 1 : 0);
    if (resolution)
        header += file.mid(ResolutionAt, 8);
    header += file.at(ToolFlagAt);
    header += char(exportSettings ? 1 : 0);
    if (exportSettings)
        header += file.mid(ExportAt, 59);
    header += QByteArray(BodyAt - header.size(), '\0');
    return header + file.mid(BodyAt);
}

int dataWindowCount()
{
    return app()->getDataWindowList().size();
}

int plotWindowCount()
{
    return app()->getPlotWindowList().size();
}

QVector<DataWindow *> archivedWindows(const PlotWindow *window)
{
    QVector<DataWindow *> windows;
    for (const int id : window->getArchiveDataList())
        windows.append(app()->getDataWindowFromId(id));
    return windows;
}

QByteArray fitBytes(const DataWindow *w)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (int c = 0; c < w->getColumnCount(); ++c) {
        out << qint32(c) << qint32(w->getCurveFitList(c).size());
        for (const RegInfo &fit : w->getCurveFitList(c))
            fit.writeToStream(out);
    }
    return bytes;
}

// A copy that a read restored holds what the saved window held.
void compareDataWindows(const DataWindow *saved, const DataWindow *copy)
{
    QVERIFY(copy);
    QVERIFY(copy->isArchived());
    QVERIFY(!copy->isVisible());
    QVERIFY(!copy->isWindowChanged());
    QCOMPARE(copy->getColumnCount(), saved->getColumnCount());
    for (int c = 0; c < saved->getColumnCount(); ++c) {
        QCOMPARE(copy->getColumnName(c), saved->getColumnName(c));
        QCOMPARE(copy->getColumnDataType(c), saved->getColumnDataType(c));
        for (int r = 0; r < saved->getRowCount(); ++r)
            QCOMPARE(copy->getColumn(c)->getDataValue(r), saved->getColumn(c)->getDataValue(r));
    }
    QCOMPARE(copy->getPostedNoteText(), saved->getPostedNoteText());
    QCOMPARE(fitBytes(copy), fitBytes(saved));
    QCOMPARE(copy->isToolWidgetShown(), saved->isToolWidgetShown());
}

void putInt32(QByteArray &bytes, int at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(value) >> (24 - 8 * i)) & 0xFF);
}

QByteArray int32Bytes(qint32 value)
{
    QByteArray bytes(4, '\0');
    putInt32(bytes, 0, value);
    return bytes;
}

// Where the embedded entries of a plot saved with the window begin: just
// past the window count, which the title (the window's name and the time)
// follows.
int entriesAt(const QByteArray &file, const DataWindow *w, int count)
{
    const QString name = w->getWindowName();
    QByteArray utf16;
    for (const QChar c : name)
        utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
    for (int i = file.size() - 8; i > BodyAt; --i) {
        if (file.mid(i, 4) == int32Bytes(count) && file.mid(i + 8, utf16.size()) == utf16)
            return i + 4;
    }
    return -1;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_PlotFile : public QObject
{
    Q_OBJECT
private slots:
    void init() { installOnce(); }
    void cleanup()
    {
        AtomicSave::setDeviceHook(nullptr);
        closeEverything();
        QCOMPARE(dataWindowCount(), 0);
    }

    void headerBytes()
    {
        PlotWindow *window = linePlot({});
        const QByteArray file = plotBytes(window, true);
        QVERIFY(file.size() > BodyAt);
        QCOMPARE(file.left(KindAt), QByteArray::fromHex("0017ab00ef000000001d"));
        QCOMPARE(file.mid(KindAt, KindLength), QByteArray("marigoldPlot/plot-file-binary"));
        QCOMPARE(file.mid(StreamVersionAt, 4), QByteArray::fromHex("00000012"));
        QCOMPARE(int(file.at(ResolutionFlagAt)), 1);
        QCOMPARE(file.mid(ResolutionAt, 8), doubleBytes(144.0));
        QCOMPARE(int(file.at(ToolFlagAt)), 1);
        QCOMPARE(int(file.at(ExportFlagAt)), 1);
        QCOMPARE(file.mid(ExportAt, 59), imageSettingsBytes(window->getImageSettings()));
        QCOMPARE(file.mid(FillAt, BodyAt - FillAt), QByteArray(399, '\0'));
        // The tools are hidden.
        QCOMPARE(int(file.at(BodyAt)), 0);
        QCOMPARE(file.mid(BodyAt + 1, 4), QByteArray::fromHex("f0000043"));
        window->setPlotToolVisible(true);
        QCOMPARE(int(plotBytes(window, true).at(BodyAt)), 1);
    }

    // Write, read into a new window, write again: the same bytes and the
    // same window, its data windows restored as hidden archived copies.
    void roundTrip_data()
    {
        QTest::addColumn<int>("windows");
        QTest::addColumn<bool>("withData");
        QTest::newRow("no data window") << 0 << true;
        QTest::newRow("one window, saved without it") << 1 << false;
        QTest::newRow("one window with fits") << 1 << true;
        QTest::newRow("two windows with fits") << 2 << true;
    }

    void roundTrip()
    {
        QFETCH(int, windows);
        QFETCH(bool, withData);
        QVector<DataWindow *> data;
        for (int i = 0; i < windows; ++i)
            data.append(dataWindow(3 + i, 12, QStringLiteral("note %1").arg(i)));
        PlotWindow *source = linePlotWithFits(data);
        QVERIFY(source);
        QCOMPARE(data.isEmpty() ? 0 : data.first()->countColumnsWithFits(), data.isEmpty() ? 0 : 1);
        const QByteArray first = plotBytes(source, withData);
        QVERIFY(!first.isEmpty());

        int result = -1;
        PlotWindow *read = readPlot(first, result);
        QCOMPARE(result, 0);
        QVERIFY(read);
        QVERIFY(!read->isVisible());
        QVERIFY(!read->isWindowChanged());
        QCOMPARE(read->undoStack()->count(), 0);
        QCOMPARE(read->getPlotZoom(), 200.0);
        QCOMPARE(read->areToolsShown(), false);
        QCOMPARE(imageSettingsBytes(read->getImageSettings()), imageSettingsBytes(source->getImageSettings()));
        QVERIFY(read->getPlot()->getToolAttributes() == source->getPlot()->getToolAttributes());
        QCOMPARE(read->getPlot()->getLineToolArrowStyle(), 3);
        QCOMPARE(read->getPlot()->getColorTable(), source->getPlot()->getColorTable());
        QCOMPARE(read->getPlot()->getOrderList(), source->getPlot()->getOrderList());
        QCOMPARE(read->getPlot()->getLabels(), source->getPlot()->getLabels());
        QCOMPARE(read->saveGeneralFits(), source->saveGeneralFits());

        const QVector<DataWindow *> copies = archivedWindows(read);
        QCOMPARE(copies.size(), withData ? windows : 0);
        QCOMPARE(read->hasArchivedData(), withData && windows > 0);
        QCOMPARE(read->getPlotSelection().groupCount(), withData ? windows : 0);
        for (int i = 0; i < copies.size(); ++i) {
            compareDataWindows(data.at(i), copies.at(i));
            // The selection names the copies, not the saved windows.
            QCOMPARE(read->getPlotSelection().m_dataWindowId[i], copies.at(i)->getWindowId());
            QCOMPARE(read->getPlotSelection().m_winRef[i], copies.at(i)->getWindowId());
        }
        QCOMPARE(dataWindowCount(), windows + copies.size());
        const QByteArray again = plotBytes(read, withData);
        int differ = 0;
        while (differ < std::min(again.size(), first.size()) && again.at(differ) == first.at(differ))
            ++differ;
        QVERIFY2(again == first, qPrintable(QStringLiteral("first difference at %1 of %2").arg(differ).arg(first.size())));
    }

    // The three header flags are honoured when zero; the body still starts
    // at byte 512.
    void headerPartsLeftOut_data()
    {
        QTest::addColumn<bool>("resolution");
        QTest::addColumn<bool>("exportSettings");
        QTest::newRow("no resolution") << false << true;
        QTest::newRow("no export settings") << true << false;
        QTest::newRow("neither") << false << false;
    }

    void headerPartsLeftOut()
    {
        QFETCH(bool, resolution);
        QFETCH(bool, exportSettings);
        PlotWindow *source = linePlot({});
        const QByteArray file = withoutHeaderParts(plotBytes(source, true), resolution, exportSettings);
        installOnce();
        PlotWindow *target =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, false);
        const QByteArray ownSettings = imageSettingsBytes(target->getImageSettings());
        QByteArray copy = file;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        bool report = true;
        int version = 0;
        QCOMPARE(readPlotFileStream(stream, target, report, version), 0);
        QVERIFY(buffer.atEnd());
        QCOMPARE(target->getPlotZoom(), resolution ? 200.0 : 100.0);
        QCOMPARE(imageSettingsBytes(target->getImageSettings()),
                 exportSettings ? imageSettingsBytes(source->getImageSettings()) : ownSettings);
        QCOMPARE(target->getPlot()->getOrderList(), source->getPlot()->getOrderList());
    }

    // A stored resolution that would stall the rulers or divide the canvas
    // by zero opens at 72 dots per inch; others are held to the zoom range.
    void resolutionIsBounded_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("zoom");
        QTest::newRow("zero") << 0.0 << 100.0;
        QTest::newRow("negative") << -144.0 << 100.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 100.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 100.0;
        QTest::newRow("below the range") << 1.0 << 25.0;
        QTest::newRow("above the range") << 1e9 << 1000.0;
        QTest::newRow("inside") << 108.0 << 150.0;
    }

    void resolutionIsBounded()
    {
        QFETCH(double, stored);
        QFETCH(double, zoom);
        QByteArray file = plotBytes(linePlot({}), true);
        file.replace(ResolutionAt, 8, doubleBytes(stored));
        int result = -1;
        PlotWindow *read = readPlot(file, result);
        QCOMPARE(result, 0);
        QCOMPARE(read->getPlotZoom(), zoom);
        QCOMPARE(read->getPlot()->getResolution(), zoom / 100.0 * 72.0);
    }

    // Export settings from a file keep only what the export dialog offers.
    void exportSettingsAreBounded_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("negative axis width") << 0;
        QTest::newRow("frame height not a number") << 1;
        QTest::newRow("percent below the dialog's") << 2;
        QTest::newRow("resolution choice past the list") << 3;
        QTest::newRow("negative quality") << 4;
        QTest::newRow("compression past the list") << 5;
    }

    void exportSettingsAreBounded()
    {
        QFETCH(int, field);
        PlotWindow *source = linePlot({});
        ImageSettings settings = source->getImageSettings();
        ImageSettings defaults;
        SetDefaultImageExportSettings(defaults, 0);
        switch (field) {
        case 0: settings.axisSize = QSizeF(-4, 2); break;
        case 1: settings.frameSize = QSizeF(3, std::numeric_limits<double>::quiet_NaN()); break;
        case 2: settings.scalePercent = 50; break;
        case 3: settings.screenRatio = 8; break;
        case 4: settings.jpegQuality = -1; break;
        case 5: settings.compression = 2; break;
        }
        source->setImageSettings(settings);
        int result = -1;
        PlotWindow *read = readPlot(plotBytes(source, true), result);
        QCOMPARE(result, 0);
        const ImageSettings &got = read->getImageSettings();
        switch (field) {
        case 0: QCOMPARE(got.axisSize, defaults.axisSize); break;
        case 1: QCOMPARE(got.frameSize, defaults.frameSize); break;
        case 2: QCOMPARE(got.scalePercent, defaults.scalePercent); break;
        case 3: QCOMPARE(got.screenRatio, defaults.screenRatio); break;
        case 4: QCOMPARE(got.jpegQuality, defaults.jpegQuality); break;
        case 5: QCOMPARE(got.compression, defaults.compression); break;
        }
        // The fields that were sound stay as saved.
        QCOMPARE(got.dpiIndex, 5);
        QCOMPARE(got.useFrameSize, true);
    }

    // Versions other than 21 to 23 are refused with the version error at
    // the version word; the older ones while their reader is not there.
    void otherVersionsAreRefusedFirst_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("24") << 24;
        QTest::newRow("6") << 6;
        QTest::newRow("7, older layout") << 7;
        QTest::newRow("20, older layout") << 20;
        QTest::newRow("negative") << -1;
    }

    void otherVersionsAreRefusedFirst()
    {
        QFETCH(int, version);
        QByteArray file = plotBytes(linePlot({}), true);
        file[0] = char((version >> 8) & 0xFF);
        file[1] = char(version & 0xFF);
        PlotWindow *target =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, false);
        const bool toolsShown = target->areToolsShown();
        QBuffer buffer(&file);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        bool report = true;
        int read = 0;
        QCOMPARE(readPlotFileStream(stream, target, report, read), 16);
        QCOMPARE(read, version);
        QCOMPARE(buffer.pos(), qint64(2));
        QCOMPARE(target->areToolsShown(), toolsShown);

        // Through File > Open: the version message, no window left.
        QTemporaryDir dir;
        writeFile(dir.filePath("v.qpc"), file);
        const int plots = plotWindowCount();
        MessageCatcher messages;
        QVERIFY(OpenAFile(dir.filePath("v.qpc"), false, false, false));
        QCOMPARE(messages.texts, QStringList{VersionMessage});
        QCOMPARE(plotWindowCount(), plots);
    }

    // Every strict prefix of a small file with one data window is refused,
    // and no window of the read is left behind.
    void everyPrefixIsRefused()
    {
        DataWindow *w = dataWindow(2, 3, QStringLiteral("n"));
        const QByteArray file = plotBytes(linePlotWithFits({w}), true);
        PlotWindow *target =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, false, false);
        const int windows = dataWindowCount();
        for (int length = 0; length < file.size(); ++length) {
            QByteArray prefix = file.left(length);
            QBuffer buffer(&prefix);
            buffer.open(QIODevice::ReadOnly);
            QDataStream stream(&buffer);
            bool report = true;
            int version = 0;
            QVERIFY2(readPlotFileStream(stream, target, report, version) == 12, qPrintable(QString::number(length)));
            QVERIFY2(dataWindowCount() == windows, qPrintable(QString::number(length)));
            QVERIFY(!target->hasArchivedData());
        }
        // The whole file still reads into that window.
        QByteArray whole = file;
        QBuffer buffer(&whole);
        buffer.open(QIODevice::ReadOnly);
        QDataStream stream(&buffer);
        bool report = true;
        int version = 0;
        QCOMPARE(readPlotFileStream(stream, target, report, version), 0);
        QCOMPARE(archivedWindows(target).size(), 1);
    }

    // File > Open of cut files: the read message with the name, and neither
    // the plot window nor its data windows stay.
    void openingCutFilesLeavesNoWindow_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("in the header") << 100;
        QTest::newRow("in the plot record") << 2000;
        QTest::newRow("in the embedded data file") << -300;
        QTest::newRow("last byte missing") << -1;
    }

    void openingCutFilesLeavesNoWindow()
    {
        QFETCH(int, cut);
        DataWindow *w = dataWindow(3, 40, QStringLiteral("n"));
        const QByteArray file = plotBytes(linePlot({w}), true);
        QTemporaryDir dir;
        writeFile(dir.filePath("cut.qpc"), file.left(cut > 0 ? cut : file.size() + cut));
        const int plots = plotWindowCount();
        const int windows = dataWindowCount();
        MessageCatcher messages;
        QVERIFY(OpenAFile(dir.filePath("cut.qpc"), false, false, false));
        QCOMPARE(messages.texts, QStringList{QStringLiteral("<qt>%1 &quot;cut.qpc&quot;</qt>").arg(ReadWarning)});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(plotWindowCount(), plots);
        QCOMPARE(dataWindowCount(), windows);
    }

    // Counts a file claims are held to their bounds before anything is made
    // for them; a refused file leaves no window.
    void claimedCountsAreBounded_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<qint32>("value");
        QTest::newRow("window count -1") << 0 << qint32(-1);
        QTest::newRow("window count 41") << 0 << qint32(41);
        QTest::newRow("window count past the entries") << 0 << qint32(2);
        QTest::newRow("fitted columns -1") << 1 << qint32(-1);
        QTest::newRow("fitted columns 1001") << 1 << qint32(1001);
        QTest::newRow("fit count -1") << 2 << qint32(-1);
        QTest::newRow("fit count 101") << 2 << qint32(101);
        QTest::newRow("fits for a column the window lacks") << 3 << qint32(5);
    }

    void claimedCountsAreBounded()
    {
        QFETCH(int, what);
        QFETCH(qint32, value);
        DataWindow *w = dataWindow(3, 4, QString());
        QByteArray file = plotBytes(linePlotWithFits({w}), true);
        const int entries = entriesAt(file, w, 1);
        QVERIFY(entries > 0);
        // The fit lists follow the data file: the fitted-column count, then
        // column 1 with its two fits.
        const QByteArray fitted = int32Bytes(1) + int32Bytes(1) + int32Bytes(2);
        const int fitsAt = file.indexOf(fitted, entries);
        QVERIFY(fitsAt > entries);
        switch (what) {
        case 0: putInt32(file, entries - 4, value); break;
        case 1: putInt32(file, fitsAt, value); break;
        case 2: putInt32(file, fitsAt + 8, value); break;
        case 3: putInt32(file, fitsAt + 4, value); break;
        }
        const int windows = dataWindowCount();
        int result = -1;
        QVERIFY(!readPlot(file, result));
        QCOMPARE(result, 12);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dataWindowCount(), windows);
    }

    // A colour table of any other size than 72 entries is refused.
    void colourTableMustHave72Entries_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("71") << 71;
        QTest::newRow("73") << 73;
        QTest::newRow("empty") << 0;
    }

    void colourTableMustHave72Entries()
    {
        QFETCH(int, size);
        PlotWindow *source = linePlot({});
        QVector<QColor> colors = source->getPlot()->getColorTable();
        colors.resize(size);
        source->getPlot()->setColorTable(colors);
        int result = -1;
        QVERIFY(!readPlot(plotBytes(source, true), result));
        QCOMPARE(result, 12);
    }

    // At the data-window limit the embedded windows cannot be made: the read
    // fails and none of the windows it restored stays open.
    void dataWindowLimitFailsTheRead()
    {
        QVector<DataWindow *> data = {dataWindow(2, 3, QString()), dataWindow(2, 3, QString())};
        const QByteArray file = plotBytes(linePlot(data), true);
        while (app()->createNewDataWindow(2, 2, false, false) && dataWindowCount() < 199) {
        }
        QCOMPARE(dataWindowCount(), 199);
        int result = -1;
        QVERIFY(!readPlot(file, result));
        QCOMPARE(result, 12);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dataWindowCount(), 199);
    }

    // A failed save leaves the earlier file as it was, says so with the file
    // name, and the window keeps its changes and its history.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("unwritableFolder");
        QTest::addColumn<int>("failAt");
        QTest::newRow("unwritable folder") << true << 0;
        QTest::newRow("write error in the header") << false << 300;
        QTest::newRow("write error in the data") << false << 4000;
    }

    void failedSaveKeepsTheOldFile()
    {
        QFETCH(bool, unwritableFolder);
        QFETCH(int, failAt);
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.qpc");
        writeFile(path, "the earlier file");
        PlotWindow *window = linePlot({dataWindow(3, 30, QString())});
        window->buildAddObject(PlotObject(new BoxObject(QRectF(1, 2, 3, 4), Attributes())), 1, -1, false, false);
        const int history = window->undoStack()->count();
        QString target = path;
        // The system's reason follows the message; a writer's own failure has none.
        QString cause;
        if (unwritableFolder) {
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            cause = QStringLiteral(": permission denied.");
            // A privileged user writes anyway; a folder that is a file stops anyone.
            if (QFileInfo(dir.path()).isWritable()) {
                target = dir.filePath("kept.qpc/inside.qpc");
                cause = QStringLiteral(": %1.").arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)));
            }
        } else {
            AtomicSave::setDeviceHook([failAt](QIODevice *file) { return new FailingDevice(file, failAt); });
        }
        MessageCatcher messages;
        QVERIFY(saveAsBinaryPlot(window, target, PlotFile::CurrentVersion, true, true) != 0);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readFile(path), QByteArray("the earlier file"));
        QCOMPARE(messages.texts,
                 QStringList(SaveWarning + QStringLiteral(" \"%1\"").arg(QFileInfo(target).fileName()) + cause));
        QVERIFY(window->isWindowChanged());
        QCOMPARE(window->undoStack()->count(), history);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.qpc")});
    }

    // A save in place marks the window unchanged and empties its history.
    void savedWindowIsUnchanged()
    {
        QTemporaryDir dir;
        PlotWindow *window = linePlot({});
        window->buildAddObject(PlotObject(new BoxObject(QRectF(1, 2, 3, 4), Attributes())), 1, -1, false, false);
        QVERIFY(window->undoStack()->count() > 0);
        QCOMPARE(saveAsBinaryPlot(window, dir.filePath("p.qpc"), PlotFile::CurrentVersion, true, true), 0);
        QVERIFY(!window->isWindowChanged());
        QCOMPARE(window->undoStack()->count(), 0);
        QCOMPARE(readFile(dir.filePath("p.qpc")), plotBytes(window, true));
    }

    // Save As: the plot entry writes with data, the picture entry without,
    // and the next Save of a picture writes the current version with data.
    // Without the older layout's writers, which the start-up installs, the
    // older entries write nothing, show the user nothing, and report the
    // internal fault the menu sweep fails on.
    void saveAsEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("written");
        QTest::newRow("plot") << 0 << 1 << true;
        QTest::newRow("picture") << 1 << 0 << true;
        QTest::newRow("4.0") << -2 << 0 << false;
        QTest::newRow("4.5") << -1 << 0 << false;
    }

    void saveAsEntries()
    {
        QFETCH(int, entry);
        QFETCH(int, copies);
        QFETCH(bool, written);
        documentWriters().plot = [](PlotWindow *window, const QString &path, int version, bool withData) {
            return saveAsBinaryPlot(window, path, version, withData, true) != 0;
        };
        const QVector<QString> list = buildSavePlotFilterList();
        QTemporaryDir dir;
        const QString path = dir.filePath("s.qpc");
        PlotWindow *window = linePlot({dataWindow(3, 5, QString())});
        MessageCatcher messages;
        FaultCatcher detector;
        {
            SaveAnswer answer(path, list.at(entry >= 0 ? entry : list.size() + entry));
            QCOMPARE(SavePlotAs(window), !written);
        }
        QCOMPARE(QFileInfo::exists(path), written);
        QCOMPARE(window->isWindowChanged(), !written);
        if (!written) {
            QVERIFY(messages.texts.isEmpty());
            QCOMPARE(detector.faults, QStringList{QStringLiteral("no writer of older plot files is installed")});
            return;
        }
        QVERIFY(detector.faults.isEmpty());
        QVERIFY(messages.texts.isEmpty());
        int result = -1;
        PlotWindow *read = readPlot(readFile(path), result);
        QCOMPARE(result, 0);
        QCOMPARE(archivedWindows(read).size(), copies);

        // The next Save writes in place, with the data.
        window->setWindowChanged(true);
        QVERIFY(!SavePlot(window));
        const QByteArray saved = readFile(path);
        QCOMPARE(saved.left(2), QByteArray::fromHex("0017"));
        read = readPlot(saved, result);
        QCOMPARE(result, 0);
        QCOMPARE(archivedWindows(read).size(), 1);
    }

    // An embedded data file of another version, or one that cannot be read,
    // fails; the window is left unchanged and without history either way.
    void embeddedDataFileVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("fails");
        QTest::newRow("14") << 14 << false;
        QTest::newRow("15") << 15 << true;
        QTest::newRow("2") << 2 << true;
    }

    void embeddedDataFileVersions()
    {
        QFETCH(int, version);
        QFETCH(bool, fails);
        DataWindow *source = dataWindow(3, 6, QStringLiteral("kept"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            QCOMPARE(saveAsBinaryVersion(out, source, 14), 0);
        }
        bytes[0] = char(version >> 8);
        bytes[1] = char(version & 0xFF);
        DataWindow *target = app()->createNewDataWindow(2, 100, false, false);
        QDataStream in(bytes);
        QCOMPARE(readEmbededDataFile(in, target), fails);
        QVERIFY(!target->isWindowChanged());
        QCOMPARE(target->undoStack()->count(), 0);
        QVERIFY(target->updatesEnabled());
        if (!fails) {
            QCOMPARE(target->getColumnCount(), 3);
            QCOMPARE(target->getPostedNoteText(), QStringLiteral("kept"));
        }
    }

    // Inputs that once broke the reader, the fuzzer's among them: each is
    // refused or read soundly, and leaves no window of its own.
    void keptFailingInputs_data()
    {
        QTest::addColumn<QString>("path");
        const QDir folder(QStringLiteral(MP_TEST_DATA_DIR "/plotfile/fail"));
        const QStringList files = folder.entryList(QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void keptFailingInputs()
    {
        QFETCH(QString, path);
        const int plots = plotWindowCount();
        const int windows = dataWindowCount();
        int result = -1;
        PlotWindow *read = readPlot(readFile(path), result);
        if (read)
            read->closeWindow(MP::DiscardChanges);
        else
            QVERIFY(result == 12 || result == 16);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(plotWindowCount(), plots);
        QCOMPARE(dataWindowCount(), windows);
    }

    // Through the commands: a plot saved with its data, every window closed,
    // and the file opened again shows the same plot, drawn from hidden
    // archived copies of its data.
    void savedPlotReopensFromItsArchivedData()
    {
        documentWriters().plot = [](PlotWindow *window, const QString &path, int version, bool withData) {
            return saveAsBinaryPlot(window, path, version, withData, true) != 0;
        };
        DataWindow *data = dataWindow(3, 25, QStringLiteral("measured"));
        PlotWindow *window = linePlot({data});
        window->getPlot()->buildPlot(1, false, false, false, 0);
        const QByteArray picture = window->getPlot()->getPlotPic().bytes();
        QVERIFY(!picture.isEmpty());
        const QVector<PListObject> list = window->getPlot()->getOrderList();
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.qpc");
        {
            SaveAnswer answer(path, buildSavePlotFilterList().first());
            QVERIFY(!SavePlotAs(window));
        }
        closeEverything();
        QCOMPARE(dataWindowCount(), 0);
        QCOMPARE(plotWindowCount(), 0);

        MessageCatcher messages;
        QVERIFY(!OpenAFile(path, false, false, false));
        QVERIFY(messages.texts.isEmpty());
        QCOMPARE(plotWindowCount(), 1);
        auto *opened = qobject_cast<PlotWindow *>(app()->getPlotWindowList().first().data());
        QVERIFY(opened);
        QVERIFY(opened->isVisible());
        QVERIFY(!opened->isWindowChanged());
        QCOMPARE(opened->getFilePath(), path);
        QVERIFY(opened->getSaveToFilePath());
        // The tools that work on its data can be chosen at once.
        const PlotToolGroup *tools = opened->findChild<PlotToolGroup *>();
        QVERIFY(tools);
        for (int tool : {6, 8, 9})
            QVERIFY2(tools->isToolEnabled(tool), qPrintable(QString::number(tool)));
        const QVector<DataWindow *> copies = archivedWindows(opened);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(dataWindowCount(), 1);
        QVERIFY(!copies.first()->isVisible());
        QCOMPARE(copies.first()->getPostedNoteText(), QStringLiteral("measured"));
        QCOMPARE(opened->getPlot()->getOrderList(), list);
        QCOMPARE(opened->getPlot()->getPlotPic().bytes(), picture);
        // Drawn again, the plot takes its points from the copy.
        opened->getPlot()->buildPlot(1, false, false, false, 0);
        QCOMPARE(opened->getPlot()->getPlotPic().bytes(), picture);
        // The copies go with their plot.
        opened->closeWindow(MP::DiscardChanges);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dataWindowCount(), 0);
    }
};

MP_TEST_MAIN(tst_PlotFile)
#include "tst_plotfile.moc"
