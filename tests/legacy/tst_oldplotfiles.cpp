// Plot streams of the older file layouts: the bytes the writer of versions
// 17 and 19 produces, what a plot keeps through them, the readers' rules on
// fixtures assembled field by field, and damaged or cut streams.
#include "OldPlotStreamFixtures.h"
#include "richtext/TableStyles.h"

#include "plot/settings/GeneralFitTable.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/PlotFile.h"
#include "legacy/OldPlotFile.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/ImageObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"
#include "support/SequentialBytes.h"

#include <QBuffer>
#include <QMessageBox>
#include <QPicture>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <limits>

// Checks the writer and the readers of the older plot layouts against each other and against bytes
// assembled by hand. In the round trips a plot goes through writeOld into a byte array and through
// readOld into the plot of another window, and the two are then compared. Rules a round trip
// cannot reach are driven by two fixtures, Gte12Stream for versions from 12 up and Lt12Stream for
// the ones below, whose fields are set before bytes() lays them out. The readers return true on
// failure, so a good read appears as QVERIFY(!readOld(...)). Windows register with the one
// MPApplication, and cleanup closes them after each row so that counts start from zero. The
// metatype declaration lets a whole order list be a data column.
Q_DECLARE_METATYPE(QVector<PListObject>)

namespace {

MPApplication *app() { return MPApplication::instance(); }

// The plot starts from the master plot settings, so whatever a test leaves unset has the
// application's value. Tests that need to know what an unread field looks like compare with the
// settings of another window made here.
PlotWindow *newPlotWindow(int type = 1)
{
    return app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), type, false, false);
}

// Returns the bytes with the version word at the front. The writer's return code is handed out
// through result alone, so a caller that omits it sees a refusal as an empty array.
QByteArray writeOld(const Plot &plot, int version, bool withData = false, bool windowSettings = false,
                    int *result = nullptr)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    const int r = OldPlotFile::writeVersion42(stream, plot, version, withData, windowSettings);
    if (result)
        *result = r;
    return bytes;
}

// The stream after its version word into the plot of a new window.
bool readOld(const QByteArray &bytes, PlotWindow *&window, int version = -1, bool reuse = false)
{
    // QBuffer takes a pointer to a byte array it may change, which the const argument cannot
    // supply. The copy lives until the read is over.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    // Two kinds of bytes arrive here. Output of writeOld begins with the version word, which has
    // to be consumed before the reader runs, while the fixtures' bytes begin just after it, so
    // their callers pass the version. Leaving the version out for a fixture would eat its first
    // header field.
    if (version < 0) {
        qint16 word = 0;
        stream >> word;
        version = word;
    }
    // With reuse set, the first call still makes a window, as the pointer is null then, and later
    // calls read into that same plot. The window is handed back even when the read fails, so that
    // a caller can look at what the failure left behind.
    if (!reuse || !window)
        window = newPlotWindow();
    return OldPlotFile::readOldPlotStream(stream, *window->getPlot(), version);
}

int openDataWindows() { return app()->getDataWindowList().size(); }
int openPlotWindows() { return app()->getPlotWindowList().size(); }

// Closes data windows first, then plot windows, and destroys them before returning.
void closeAll()
{
    // Answers any message box a closing window raises with Discard. Without the hook a modified
    // window would wait for a user and the run would hang.
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Discard); });
    // The braces hold copies of both lists, so windows that leave the application's lists while
    // closing do not disturb the loops. The entries are guarded pointers, which turn null if
    // closing one window destroys another.
    for (const auto &list : {app()->getDataWindowList(), app()->getPlotWindowList()})
        for (const QPointer<QWidget> &entry : list)
            if (entry)
                entry->close();
    // Windows deleted through deleteLater stay alive until their deferred delete event is
    // delivered, and no event loop runs between tests. Sending these events here makes the windows
    // go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MPApplication::setMessageBoxHook(nullptr);
}

QVector<double> columnValues(const DataWindow *w, int column)
{
    QVector<double> values;
    w->gatherDataValues(values, 0, 2, column);
    return values;
}

// The 2 in each sum is the version word, so the offsets fit the output of writeOld and not the
// bytes of a fixture. Field 26, for instance, lies 89 bytes into the header and so at index 91 of
// the array. A field without a case gives -1, which must not be used as an index.
int offsetOf(int headerField)
{
    // Offsets after the version word of the header fields the tests read.
    switch (headerField) {
    case 12: return 2 + 64; // plot type
    case 26: return 2 + 89; // display byte
    case 27: return 2 + 90;
    case 28: return 2 + 91;
    case 33: return 2 + 115;
    case 38: return 2 + 160;
    case 39: return 2 + 162;
    case 40: return 2 + 163;
    default: return -1;
    }
}

// QDataStream writes the high byte first, so the bytes 00 13 in hex give 19. The casts to quint8
// matter where char is signed: a low byte of FE would otherwise widen to a negative number and set
// the whole upper half. Both at and at + 1 must lie inside the array.
short int16At(const QByteArray &bytes, int at) { return short((quint8(bytes[at]) << 8) | quint8(bytes[at + 1])); }

} // namespace

class tst_OldPlotFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row. Checking the counts here pins a window that survives closing on
    // the row that left it, instead of letting it upset the window counts of a later one.
    void cleanup()
    {
        closeAll();
        QCOMPARE(openDataWindows(), 0);
        QCOMPARE(openPlotWindows(), 0);
    }

    // Read in pairs, the rows show which bits move. Window settings and pie values together add
    // 0x20 to option byte 2 (0x5D to 0x7D) and 0x01 to option byte 4 (0x1E to 0x1F). Going from 17
    // to 19 adds the top three bits of byte 4 (0x1E to 0xFE) and sets byte 5 to 1.
    void headerOptionBytes_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("windowSettings");
        QTest::addColumn<bool>("pieValues");
        QTest::addColumn<int>("option2");
        QTest::addColumn<int>("option4");
        QTest::addColumn<int>("option5");
        QTest::newRow("17") << 17 << false << false << 0x5D << 0x1E << 0;
        QTest::newRow("17 window settings, pie values") << 17 << true << true << 0x7D << 0x1F << 0;
        QTest::newRow("19") << 19 << false << false << 0x5D << 0xFE << 1;
        QTest::newRow("19 window settings, pie values") << 19 << true << true << 0x7D << 0xFF << 1;
    }
    void headerOptionBytes()
    {
        QFETCH(int, version);
        QFETCH(bool, windowSettings);
        QFETCH(bool, pieValues);
        PlotWindow *w = newPlotWindow();
        PlotSettings &s = w->getPlot()->getPlotSettings();
        // These options are fixed because the master settings could hold either value and the
        // expected bytes below are exact.
        s.generalOptions.showPieValues = pieValues;
        s.generalOptions.adjustLogBaseline = false;
        s.generalOptions.blackColumnFrame = true;
        const QByteArray bytes = writeOld(*w->getPlot(), version, false, windowSettings);
        QCOMPARE(int16At(bytes, 0), short(version));
        QCOMPARE(int(quint8(bytes[offsetOf(27)])), 0x7F);
        QTEST(int(quint8(bytes[offsetOf(28)])), "option2");
        // 0xAE with the adjust-baseline bit, as that field is off.
        QCOMPARE(int(quint8(bytes[offsetOf(33)])), 0xAE | 0x10);
        QTEST(int(quint8(bytes[offsetOf(39)])), "option4");
        QTEST(int(quint8(bytes[offsetOf(40)])), "option5");
        // 347 bytes after option byte 4, then the font list; the reader's padding agrees.
        for (int i = offsetOf(40) + 1; i < offsetOf(39) + 1 + 347; ++i)
            QCOMPARE(int(bytes[i]), 0);
        // Reading the list from a computed position proves the length of the padding. Option byte
        // 4 is at index 164, the 347 bytes after it fill 165 to 511, and the list has to start at
        // 512. Option byte 5 is the first of those 347, which is why the zero check begins one
        // byte later.
        OldMPFontList fonts;
        QDataStream in(bytes.mid(offsetOf(39) + 1 + 347));
        in >> fonts;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(!fonts.isEmpty());
    }

    // Mixes options that are on with options that are off, so that a bit taken from the wrong
    // option shows. The expected byte comes to 0xCD, which also demands that bits 1, 4 and 5 are
    // clear.
    void displayByteAndSelectionMarker()
    {
        PlotWindow *w = newPlotWindow();
        PlotSettings &s = w->getPlot()->getPlotSettings();
        s.displayLegend = true;
        s.displayTitle = false;
        s.displayFitEquation = true;
        s.addValues = false;
        s.generalOptions.missingDataBreaks = true;
        const QByteArray bytes = writeOld(*w->getPlot(), 19);
        // Bits 0 legend, 3 fit equation, 6 missing-data breaks; 2 and 7 always.
        QCOMPARE(int(quint8(bytes[offsetOf(26)])), 0x01 | 0x08 | 0x40 | 0x04 | 0x80);
        // Without data the stream ends with the selection marker 1.
        QCOMPARE(int16At(bytes, bytes.size() - 2), short(1));
    }

    // Version 17 stores types 26, 27 and 28 as 10, 14 and 1, whereas 19 keeps 26 and 28 as they
    // are. Type 29 becomes 2 in both. The scatter row shows that a type needing no substitute
    // passes unchanged.
    void plotTypeMapping_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("stored");
        QTest::newRow("17 floating column") << 17 << 26 << 10;
        QTest::newRow("17 floating horizontal") << 17 << 27 << 14;
        QTest::newRow("17 fill") << 17 << 28 << 1;
        QTest::newRow("17 bubble") << 17 << 29 << 2;
        QTest::newRow("17 scatter") << 17 << 2 << 2;
        QTest::newRow("19 floating column") << 19 << 26 << 26;
        QTest::newRow("19 fill") << 19 << 28 << 28;
        QTest::newRow("19 bubble") << 19 << 29 << 2;
    }
    void plotTypeMapping()
    {
        QFETCH(int, version);
        QFETCH(int, type);
        QFETCH(int, stored);
        PlotWindow *w = newPlotWindow();
        w->getPlot()->getPlotSettings().plotType = type;
        const QByteArray bytes = writeOld(*w->getPlot(), version);
        QCOMPARE(int(int16At(bytes, offsetOf(12))), stored);
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(bytes, back));
        // The reader does not undo the substitution. A type 26 plot saved as version 17 comes back
        // as type 10.
        QCOMPARE(int(back->getPlot()->getPlotSettings().plotType), stored);
    }

    // The same value goes into both offsets to show that they are converted differently. In
    // hundredths 0.125 is 12.5, which the subscript rounds to 13 and the superscript cuts to 12.
    // As 0.125 is exact in binary, the half is a true half and the result does not hang on a
    // rounding error.
    void offsetsRoundedAndTruncated()
    {
        PlotWindow *w = newPlotWindow();
        LabelOptions &options = w->getPlot()->getPlotSettings().labelOptions;
        options.subscriptOffset = 0.125;
        options.superscriptOffset = 0.125;
        const QByteArray bytes = writeOld(*w->getPlot(), 19);
        QCOMPARE(int(int16At(bytes, offsetOf(38))), 13);
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(bytes, back));
        const LabelOptions &read = back->getPlot()->getPlotSettings().labelOptions;
        QCOMPARE(read.subscriptOffset, 0.13);
        QCOMPARE(read.superscriptOffset, 0.12);
    }

    void orderListEntryZeroAndIdenticalBytes()
    {
        PlotWindow *w = newPlotWindow();
        Plot &plot = *w->getPlot();
        QVERIFY(plot.doAddObject(PlotObject(new BoxObject(Attributes())), 1, -1, -1) > 0);
        const QByteArray first = writeOld(plot, 17);
        // A second write of an unchanged plot has to match byte for byte. Memory that was never
        // set, or anything that differs between calls, would show up here.
        QCOMPARE(writeOld(plot, 17), first);
        // Builds the order list as it should appear in the stream: eight zero bytes for entry 0,
        // whatever the plot holds there, then the other entries in their stored form.
        QByteArray block(8, '\0');
        // Append places the entries after the eight zero bytes. A plain WriteOnly would start at
        // the beginning and lose them.
        QDataStream out(&block, QIODevice::Append);
        for (int e = 1; e < plot.getOrderList().size(); ++e)
            out << Carbon_OBList(plot.getOrderList().at(e));
        QVERIFY(first.contains(block));
    }

    // Version 18 can be read, as the fixtures further down do, but the writer refuses it. The
    // refusal has to come before the version word goes out, otherwise the array would not be
    // empty.
    void unsupportedVersionWritesNothing()
    {
        PlotWindow *w = newPlotWindow();
        int result = 0;
        QVERIFY(writeOld(*w->getPlot(), 18, false, false, &result).isEmpty());
        QCOMPARE(result, int(OldPlotFile::UnsupportedVersion));
    }

    void roundTripSettings_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("17") << 17;
        QTest::newRow("19") << 19;
    }
    // Writes settings with values that differ from one another, so that two swapped fields cannot
    // cancel out, and reads them back. The first checks hold for both versions, and the branch at
    // the end covers what version 17 cannot carry.
    void roundTripSettings()
    {
        QFETCH(int, version);
        PlotWindow *w = newPlotWindow();
        Plot &plot = *w->getPlot();
        PlotSettings &s = plot.getPlotSettings();
        s.plotType = 2;
        s.axisOptions.x.limits.min = -3;
        s.axisOptions.x.limits.max = 7;
        s.axisOptions.y.scale = Axis::NaturalLog;
        s.axisOptions.majorTickInside = 9;
        s.axisOptions.x.axisColor = 4;
        s.axisOptions.x.majorGridColor = 5;
        s.axisOptions.y.axisColor = 6;
        s.variables[3].main.marker = 11;
        s.variables[3].main.lineColor = 12;
        // Index 30 lies beyond the 20 variables of version 17 and within those of version 19, so
        // this one marker tells the two layouts apart.
        s.variables[30].main.marker = 13;
        s.labelAttributes[0].size = 17;
        s.generalOptions.defaultMarkerSize = 9;
        s.fitOptions.polynomialOrder = 4;
        plot.getMarkerPts().append(MarkerPt(100.75, -20.5, 2));
        const QByteArray bytes = writeOld(plot, version);
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(bytes, back));
        const PlotSettings &r = back->getPlot()->getPlotSettings();
        QCOMPARE(int(r.plotType), 2);
        QCOMPARE(r.axisOptions.x.limits.min, -3.0);
        QCOMPARE(r.axisOptions.x.limits.max, 7.0);
        QCOMPARE(r.axisOptions.majorTickInside, short(9));
        QCOMPARE(r.variables[3].main.marker, short(11));
        QCOMPARE(r.variables[3].main.lineColor, short(12));
        QCOMPARE(r.labelAttributes[0].size, short(17));
        QCOMPARE(r.generalOptions.defaultMarkerSize, short(9));
        QCOMPARE(r.fitOptions.polynomialOrder, 4);
        // Marker positions lose their fractions.
        QCOMPARE(back->getPlot()->getMarkerPts().size(), 1);
        QCOMPARE(back->getPlot()->getMarkerPts().at(0).pt, QPointF(100, -20));
        QCOMPARE(back->getPlot()->getMarkerPts().at(0).varIndex, short(2));
        // Gives the value a field has when the stream does not set it. In the version 17 case
        // variable 30 must still equal this rather than the 13 that was set before writing.
        const PlotSettings fresh = newPlotWindow()->getPlot()->getPlotSettings();
        if (version == 17) {
            // 20 variables, scale code 1 only, axis colours from the X axis's two.
            QCOMPARE(r.variables[30].main.marker, fresh.variables[30].main.marker);
            QCOMPARE(r.axisOptions.y.scale, short(Axis::Log10));
            QCOMPARE(r.axisOptions.y.axisColor, short(4));
            QCOMPARE(r.axisOptions.y.majorGridColor, short(5));
        } else {
            // Version 19 has room for what 17 drops: variable 30 keeps its marker, natural log
            // stays apart from base 10, and the Y axis keeps its own colour 6 instead of taking 4
            // from the X axis.
            QCOMPARE(r.variables[30].main.marker, short(13));
            QCOMPARE(r.axisOptions.y.scale, short(Axis::NaturalLog));
            QCOMPARE(r.axisOptions.y.axisColor, short(6));
        }
    }

    void pictureObjectBecomesEmptyHolder_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("17") << 17;
        QTest::newRow("19") << 19;
    }
    // A picture object does not survive the old layouts, but its places in the object store and in
    // the order list do. Closing the gaps instead would shift later indices and leave the
    // remaining entries pointing at the wrong objects.
    void pictureObjectBecomesEmptyHolder()
    {
        QFETCH(int, version);
        PlotWindow *w = newPlotWindow();
        Plot &plot = *w->getPlot();
        const int box = plot.doAddObject(PlotObject(new BoxObject(Attributes())), 1, -1, -1);
        const int picture = plot.doAddObject(
            PlotObject(new PictureObject(QRectF(10, 10, 50, 50), QPicture(), QRectF(0, 0, 50, 50), Attributes())), 1,
            -1, -1);
        QVERIFY(box > 0 && picture > 0);
        // doAddObject returns a position in the order list, and the entry there holds the position
        // in the object store. The store position has to be noted before writing, because the
        // entry that comes back is empty and no longer leads to it.
        const int pictureSlot = plot.getOrderList().at(picture).index;
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(writeOld(plot, version), back));
        const Plot &r = *back->getPlot();
        QVERIFY(r.getObjects().at(pictureSlot).isEmpty());
        QVERIFY(r.getOrderList().at(picture).isEmpty());
        QVERIFY(!r.getOrderList().at(box).isEmpty());
        QCOMPARE(r.getObjects().at(r.getOrderList().at(box).index).getType(), short(BoxObjectType));
        // checkOrderList reports what is wrong with the links, so an empty result means that the
        // list is still consistent with one entry emptied.
        QVERIFY(r.checkOrderList().isEmpty());
    }

    void embeddedWindowsRoundTrip_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("windows");
        QTest::newRow("17 one") << 17 << 1;
        QTest::newRow("17 two") << 17 << 2;
        QTest::newRow("19 one") << 19 << 1;
        QTest::newRow("19 two") << 19 << 2;
    }
    // Embeds one or two data windows, with the first of them selected twice, and follows them
    // through two generations of files. The windows differ in column count and values, so copies
    // in the wrong order would be noticed.
    void embeddedWindowsRoundTrip()
    {
        QFETCH(int, version);
        QFETCH(int, windows);
        QVector<DataWindow *> data;
        for (int i = 0; i < windows; ++i)
            data.append(filledDataWindow(2 + i, 100.0 * (i + 1)));
        // A curve fit on column 1 of the first window travels with the embedded data and is looked
        // for on the copy.
        RegInfo fit(RegInfo::Polynomial);
        fit.order = 3;
        data[0]->getCurveFitList(1).append(fit);
        PlotWindow *w = newPlotWindow();
        selectWindows(*w->getPlot(), data);
        // The same window used by a third group is embedded once.
        selectWindows(*w->getPlot(), data + QVector<DataWindow *>{data[0]});
        // Counted after the source windows exist, so the difference is what the read created. A
        // window used by two groups adds one copy, not two.
        const int before = openDataWindows();
        const QByteArray bytes = writeOld(*w->getPlot(), version, true);
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(bytes, back));
        QCOMPARE(openDataWindows(), before + windows);
        const QVector<int> archive = back->getPlot()->getArchiveDataList();
        QCOMPARE(archive.size(), windows);
        for (int i = 0; i < windows; ++i) {
            DataWindow *copy = app()->getDataWindowFromId(archive[i]);
            QVERIFY(copy);
            QVERIFY(copy->isArchived());
            QVERIFY(copy->isHidden());
            // A copy may come back with more columns than its source, so the count is checked as a
            // lower bound and the values are compared over the source's columns.
            QCOMPARE(copy->getColumnCount() >= data[i]->getColumnCount(), true);
            for (int c = 0; c < data[i]->getColumnCount(); ++c)
                QCOMPARE(columnValues(copy, c), columnValues(data[i], c));
        }
        DataWindow *first = app()->getDataWindowFromId(archive[0]);
        QCOMPARE(first->getCurveFitList(1).size(), 1);
        QCOMPARE(first->getCurveFitList(1).at(0).type, qint32(RegInfo::Polynomial));
        const PlotSelection &sel = back->getPlot()->getPlotSelection();
        QCOMPARE(int(sel.groupCount()), windows + 1);
        // The groups must point at the new copies and not at the source windows, which are still
        // open and could hide a wrong id. With two windows, groups 0, 1 and 2 have to give archive
        // 0, archive 1 and archive 0 again.
        for (int g = 0; g < windows; ++g)
            QCOMPARE(sel.m_dataWindowId[g], archive[g]);
        QCOMPARE(sel.m_dataWindowId[windows], archive[0]);
        // Saved again, the archive is the window list and each copy is embedded once.
        PlotWindow *again = nullptr;
        QVERIFY(!readOld(writeOld(*back->getPlot(), version, true), again));
        const QVector<int> second = again->getPlot()->getArchiveDataList();
        QCOMPARE(second.size(), windows);
        for (int i = 0; i < windows; ++i)
            QCOMPARE(columnValues(app()->getDataWindowFromId(second[i]), 1), columnValues(data[i], 1));
    }

    void embeddedWindowsWrittenAgainAlike_data()
    {
        embeddedWindowsRoundTrip_data();
    }
    // Compares the second and third files of a chain, not the first and second. The first read
    // gives a copy's title a time mark it did not have before, so the file settles from the second
    // one on.
    void embeddedWindowsWrittenAgainAlike()
    {
        QFETCH(int, version);
        QFETCH(int, windows);
        QVector<DataWindow *> data;
        for (int i = 0; i < windows; ++i)
            data.append(filledDataWindow(2 + i, 10.0 * (i + 1)));
        PlotWindow *w = newPlotWindow();
        selectWindows(*w->getPlot(), data + QVector<DataWindow *>{data[0]});
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(writeOld(*w->getPlot(), version, true), back));
        // The reference is written from a plot whose data windows are archived copies. The next
        // file is written from copies of those, which have other window ids, so equal bytes show
        // that no live id gets into the file.
        const QByteArray once = writeOld(*back->getPlot(), version, true);
        // Each read makes new windows with numbers of their own; the file
        // written from them may not change with those.
        PlotWindow *again = nullptr;
        QVERIFY(!readOld(once, again));
        QCOMPARE(again->getPlot()->getPlotSelection().m_dataWindowId[windows],
                 again->getPlot()->getArchiveDataList().at(0));
        QCOMPARE(writeOld(*again->getPlot(), version, true), once);
        closeArchived(w);
    }

    // The plain names need a time mark and the timed names already carry one. Both must come back
    // with a single mark.
    void embeddedTitleKeepsOneMark_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("name");
        QTest::newRow("17") << 17 << QStringLiteral("Results");
        QTest::newRow("19") << 19 << QStringLiteral("Results");
        // A window named after an earlier copy's title, time and all.
        QTest::newRow("17 timed name") << 17 << QStringLiteral("Results @9:15:02 AM 01/02/2026");
        QTest::newRow("19 timed name") << 19 << QStringLiteral("Results @9:15:02 AM 01/02/2026");
    }
    void embeddedTitleKeepsOneMark()
    {
        QFETCH(int, version);
        QFETCH(QString, name);
        DataWindow *data = filledDataWindow(2, 1);
        // Qt replaces the placeholder [*] in a window title with the modified mark, so it belongs
        // to the title as set but not to the name that is expected back.
        data->setWindowTitle(name + QStringLiteral("[*]"));
        PlotWindow *w = newPlotWindow();
        selectWindows(*w->getPlot(), {data});
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(writeOld(*w->getPlot(), version, true), back));
        const QVector<int> archive = back->getPlot()->getArchiveDataList();
        QCOMPARE(archive.size(), 1);
        const QString title = app()->getDataWindowFromId(archive[0])->getWindowName();
        QVERIFY2(title.startsWith(QStringLiteral("Results ")), qPrintable(title));
        // Counting the @ signs catches a mark added to a name that already had one. For the timed
        // rows that would give two.
        QCOMPARE(title.count(QLatin1Char('@')), 1);
        // Saved and read again, the copy keeps the title it came back with.
        PlotWindow *again = nullptr;
        QVERIFY(!readOld(writeOld(*back->getPlot(), version, true), again));
        const QVector<int> second = again->getPlot()->getArchiveDataList();
        QCOMPARE(second.size(), 1);
        // The whole title is compared, time included. A copy saved later therefore keeps its
        // earlier time instead of getting that of the second save.
        QCOMPARE(app()->getDataWindowFromId(second[0])->getWindowName(), title);
        closeArchived(w);
    }

    // Selects a window that is gone together with one that is still open. The dead group stays in
    // the selection while the window list leaves it out, so a group's number and a window's place
    // in the list are no longer the same.
    void closedWindowLeftOut()
    {
        DataWindow *kept = filledDataWindow(2, 1);
        DataWindow *closed = filledDataWindow(2, 2);
        // The id is taken while the window exists, since the pointer must not be used once the
        // deferred delete has run.
        const int closedId = closed->getWindowId();
        QVERIFY(closed->doClose(true));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!app()->getDataWindowFromId(closedId));
        PlotWindow *w = newPlotWindow();
        selectIds(*w->getPlot(), {closedId, kept->getWindowId()});
        const QVector<OldPlotFile::EmbeddedWindow> list = OldPlotFile::embeddedWindows(*w->getPlot());
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].window, kept);
        // The entry has list position 0 but group 1. The number is the group's place in the
        // selection and is not closed up over the missing window.
        QCOMPARE(list[0].group, 1);
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(writeOld(*w->getPlot(), 19, true), back));
        QCOMPARE(back->getPlot()->getArchiveDataList().size(), 1);
        // The group of the closed window has no window to read back.
        QCOMPARE(back->getPlot()->getPlotSelection().m_dataWindowId[0], 0);
    }

    // With 21 windows the plot is one over the limit of 20. The refusal is checked on a bare
    // stream, where no byte may be written, and on a file, where the old contents must stay.
    void moreThanTwentyWindowsRefused()
    {
        QVector<DataWindow *> data;
        for (int i = 0; i < 21; ++i)
            data.append(filledDataWindow(2, i));
        PlotWindow *w = newPlotWindow();
        selectWindows(*w->getPlot(), data);
        int result = 0;
        QVERIFY(writeOld(*w->getPlot(), 19, true, false, &result).isEmpty());
        QCOMPARE(result, int(OldPlotFile::TooManyWindows));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.plot"));
        {
            // The inner scope closes the file, so its contents are on disk before the save is
            // tried on the same path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier contents");
        }
        QString message;
        QCOMPARE(OldPlotFile::saveAsOldPlotVersion(path, *w->getPlot(), 19, true, &message),
                 int(OldPlotFile::TooManyWindows));
        QVERIFY(message.contains(QStringLiteral("20")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Opening the target for writing before counting the windows would have emptied it. The
        // contents survive because the refusal comes first.
        QCOMPARE(file.readAll(), QByteArray("earlier contents"));
        // Without data the same plot is written.
        QCOMPARE(OldPlotFile::saveAsOldPlotVersion(path, *w->getPlot(), 19, false, &message), 0);
    }

    // The folder does not exist, so the file cannot be created there. The caller gets a nonzero
    // code and also a text that can be shown.
    void saveIntoUnwritableFolderKeepsNothing()
    {
        PlotWindow *w = newPlotWindow();
        QString message;
        QVERIFY(OldPlotFile::saveAsOldPlotVersion(QStringLiteral("/nonexistent-folder/x.plot"), *w->getPlot(), 17,
                                                  false, &message) != 0);
        QVERIFY(!message.isEmpty());
    }

    // Fixtures of versions 12 to 20 assembled field by field.
    void labelCountForms_data()
    {
        // In version 12 header field 9 holds a length in bytes, and 512 / 256 gives 2 labels. In
        // version 13 it is the number itself. Both rows put two records in the stream, so a field
        // read in the wrong unit gives a wrong label count or a failed read.
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("h9");
        QTest::addColumn<int>("labels");
        QTest::newRow("12: bytes, 256 per label") << 12 << 512 << 2;
        QTest::newRow("13: a count") << 13 << 2 << 2;
    }
    void labelCountForms()
    {
        QFETCH(int, version);
        QFETCH(int, h9);
        QFETCH(int, labels);
        Gte12Stream f;
        f.version = version;
        f.labels = h9;
        f.labelBlock = [version](QDataStream &s) {
            for (int i = 0; i < 2; ++i) {
                if (version == 12) {
                    // The two versions also use different label records. Empty labels still take
                    // their places, so the count comes out as 2.
                    Carbon_OLDMPLabel2 label;
                    label.flags = 1; // empty
                    s << label;
                } else {
                    s << Carbon_OLDMPLabel3();
                }
            }
        };
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, version));
        QCOMPARE(back->getPlot()->getLabels().size(), labels);
    }

    void orderListSizes_data()
    {
        // Header field 10 is the length of the order list in bytes at 8 per entry, so 24 means
        // three. A length of 4 is less than one entry, and the plot then keeps the order list it
        // started with.
        QTest::addColumn<int>("h10");
        QTest::addColumn<int>("entries");
        QTest::newRow("4: not read") << 4 << -1;
        QTest::newRow("24: three entries") << 24 << 3;
    }
    void orderListSizes()
    {
        QFETCH(int, h10);
        QFETCH(int, entries);
        Gte12Stream f;
        f.orderBytes = h10;
        if (entries > 0) {
            f.objects = 2;
            f.orderBlock = [](QDataStream &s) {
                // The smallest useful list: the zero entry, the root group in object slot 0 and a
                // box in slot 1. The last two numbers are links to neighbouring entries, with -1
                // for none.
                s << Carbon_OBList(PListObject(0, 0, 0, 0, 0));
                s << Carbon_OBList(PListObject(0, PListObject::ObjectKind, 0, -1, -1));
                s << Carbon_OBList(PListObject(0, PListObject::ObjectKind, 1, -1, -1));
            };
            f.objectBlock = [](QDataStream &s) {
                writeOldPlotObject(s, PlotObject(new GroupObject(2, GroupObject::RootGroup, Attributes())),
                                   OldMPFontList(), TableLabelOptions());
                writeOldPlotObject(s, PlotObject(new BoxObject(Attributes())), OldMPFontList(), TableLabelOptions());
            };
        }
        PlotWindow *fresh = newPlotWindow();
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 19));
        const QVector<PListObject> &list = back->getPlot()->getOrderList();
        if (entries < 0)
            QCOMPARE(list, fresh->getPlot()->getOrderList());
        else
            QCOMPARE(list.size(), entries);
    }

    // An object the reader does not turn into anything must cost the right number of bytes and
    // leave no trace in the links. Its store slot and its order entry both end up empty.
    void unknownObjectSkippedAndUnlinked()
    {
        Gte12Stream f;
        f.orderBytes = 24;
        f.objects = 2;
        f.orderBlock = [](QDataStream &s) {
            s << Carbon_OBList(PListObject(0, 0, 0, 0, 0));
            s << Carbon_OBList(PListObject(0, PListObject::ObjectKind, 0, -1, -1));
            s << Carbon_OBList(PListObject(0, PListObject::ObjectKind, 1, -1, -1));
        };
        f.objectBlock = [](QDataStream &s) {
            writeOldPlotObject(s, PlotObject(new GroupObject(2, GroupObject::RootGroup, Attributes())),
                               OldMPFontList(), TableLabelOptions());
            // Four header bytes with type 16, then 22 zero bytes as the body. If the reader
            // skipped a different length, the fields that follow would be read out of step.
            s << qint8(0) << quint8(16) << qint8(0) << qint8(0);
            writeEmptyBytes(s, 22);
        };
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 19));
        const Plot &r = *back->getPlot();
        QCOMPARE(r.getObjects().size(), 2);
        QVERIFY(r.getObjects().at(1).isEmpty());
        QVERIFY(r.getOrderList().at(2).isEmpty());
        // The group was built with entry 2 as its first member. Once that entry is emptied the
        // group has no members, and a leftover 2 would lead into an empty entry.
        QCOMPARE(r.getGroupObject(1)->firstMember, short(-1));
    }

    // Each row breaks entry 2 of a three-entry list in one way: a link to entry 900, links from
    // entry 2 to itself, or object 9 where the store has two. Following these later would run out
    // of bounds or never end, so the read has to fail.
    void damagedOrderListRefused_data()
    {
        QTest::addColumn<QVector<PListObject>>("entries");
        const PListObject zero(0, 0, 0, 0, 0);
        const PListObject root(0, PListObject::ObjectKind, 0, -1, -1);
        QTest::newRow("link out of range") << QVector<PListObject>{zero, root, PListObject(0, 2, 1, 900, -1)};
        QTest::newRow("cycle") << QVector<PListObject>{zero, root, PListObject(0, 2, 1, 2, 2)};
        QTest::newRow("object past the store") << QVector<PListObject>{zero, root, PListObject(0, 2, 9, -1, -1)};
    }
    void damagedOrderListRefused()
    {
        QFETCH(QVector<PListObject>, entries);
        Gte12Stream f;
        // The header gives the length in bytes, so three entries are announced as 24.
        f.orderBytes = 8 * entries.size();
        f.objects = 2;
        f.orderBlock = [entries](QDataStream &s) {
            for (const PListObject &e : entries)
                s << Carbon_OBList(e);
        };
        f.objectBlock = [](QDataStream &s) {
            writeOldPlotObject(s, PlotObject(new GroupObject(2, GroupObject::RootGroup, Attributes())),
                               OldMPFontList(), TableLabelOptions());
            writeOldPlotObject(s, PlotObject(new BoxObject(Attributes())), OldMPFontList(), TableLabelOptions());
        };
        PlotWindow *back = nullptr;
        QVERIFY(readOld(f.bytes(), back, 19));
    }

    // Counts in a damaged header must not be taken at face value. A list of 501 labels, 1201 order
    // entries or 501 objects fails the read, and so does a marker count far beyond what the stream
    // holds. A negative marker count is accepted and gives no markers.
    void storeCountsBounded_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("orderBytes");
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("markers");
        QTest::newRow("labels") << 501 << 0 << 0 << 0;
        QTest::newRow("order list") << 0 << 8 * 1201 << 0 << 0;
        QTest::newRow("objects") << 0 << 0 << 501 << 0;
        QTest::newRow("markers past the end") << 0 << 0 << 0 << 0x7FFFFFF;
        QTest::newRow("negative markers do nothing") << 0 << 0 << 0 << -5;
    }
    void storeCountsBounded()
    {
        QFETCH(int, labels);
        QFETCH(int, orderBytes);
        QFETCH(int, objects);
        QFETCH(int, markers);
        Gte12Stream f;
        f.labels = labels;
        f.orderBytes = orderBytes;
        f.objects = short(objects);
        QByteArray bytes = f.bytes();
        // The marker count is set after assembly so that no markers are written.
        bytes[50] = char(markers >> 24);
        bytes[51] = char(markers >> 16);
        bytes[52] = char(markers >> 8);
        bytes[53] = char(markers);
        PlotWindow *back = nullptr;
        const bool failed = readOld(bytes, back, 19);
        // The sign of the marker count is enough to tell the rows apart, because the row with -5
        // is the one that must succeed. The first three rows have a marker count of 0 and fail
        // through their own count.
        QCOMPARE(failed, markers >= 0);
    }

    // Bit 6 of option byte 1 tells whether the stored limit flags count. The fixture stores 1 for
    // the X axis, which stays with the bit set and is replaced by 3 with it clear.
    void limitFlags_data()
    {
        QTest::addColumn<int>("option1");
        QTest::addColumn<int>("flags");
        QTest::newRow("bit 6 clear: 3") << 0x00 << 3;
        QTest::newRow("bit 6 set: kept") << 0x40 << 1;
    }
    void limitFlags()
    {
        QFETCH(int, option1);
        Gte12Stream f;
        f.option1 = quint8(option1);
        f.axes[0].limitOptions = 1;
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 19));
        QTEST(int(back->getPlot()->getPlotSettings().axisOptions.x.limits.options), "flags");
    }

    // Bit 5 of option byte 3 (0x20) selects the stored bin width. With it clear the width is the X
    // range over the bin count, where a count of 0 is taken as 1: 10 / 1 gives 10 and 10 / 4 gives
    // 2.5. A stored width of 0 becomes 1, and the count of 0 then stays as it is.
    void histogramBinWidth_data()
    {
        QTest::addColumn<int>("option3");
        QTest::addColumn<double>("h31");
        QTest::addColumn<short>("count");
        QTest::addColumn<double>("width");
        QTest::addColumn<short>("binCount");
        QTest::newRow("computed from the X axis") << 0x00 << 0.0 << short(0) << 10.0 << short(1);
        QTest::newRow("computed, four bins") << 0x00 << 0.0 << short(4) << 2.5 << short(4);
        QTest::newRow("stored 0 becomes 1") << 0x20 << 0.0 << short(0) << 1.0 << short(0);
        QTest::newRow("stored") << 0x20 << 0.75 << short(3) << 0.75 << short(3);
    }
    void histogramBinWidth()
    {
        QFETCH(int, option3);
        QFETCH(double, h31);
        QFETCH(short, count);
        Gte12Stream f;
        f.option3 = quint8(option3);
        f.binWidth = h31;
        f.axes[0].minimum = 0;
        f.axes[0].maximum = 10;
        f.histogram.binCount = count;
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 19));
        const GeneralPlotOptions &g = back->getPlot()->getPlotSettings().generalOptions;
        QTEST(g.binSize, "width");
        QTEST(g.binCount, "binCount");
    }

    // Up to version 17 one pair of header colours serves the four axes, and variable 40 gets drop
    // line style 8. Version 18 does neither and leaves these fields as a new plot has them.
    void colourDefaultsByVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("defaults");
        QTest::newRow("12") << 12 << true;
        QTest::newRow("16") << 16 << true;
        QTest::newRow("17") << 17 << true;
        QTest::newRow("18: neither default") << 18 << false;
    }
    void colourDefaultsByVersion()
    {
        QFETCH(int, version);
        QFETCH(bool, defaults);
        // H13 -1 and H14 3; the old axis records carry no colours.
        Gte12Stream f;
        f.version = version;
        // The value -1 stands for a default and comes back as colour 7 on the axis and its minor
        // ticks. The 3 is an ordinary colour and reaches both grids unchanged.
        f.axisColorA = -1;
        f.axisColorB = 3;
        const PlotSettings fresh = newPlotWindow()->getPlot()->getPlotSettings();
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, version));
        const PlotSettings &s = back->getPlot()->getPlotSettings();
        for (const Axis *axis : {&s.axisOptions.x, &s.axisOptions.y, &s.axisOptions.x2, &s.axisOptions.y2}) {
            // For version 18 the four axes are compared with the X axis of a new plot, which
            // relies on a new plot giving its axes equal colours.
            QCOMPARE(axis->axisColor, defaults ? short(7) : fresh.axisOptions.x.axisColor);
            QCOMPARE(axis->minorTickColor, defaults ? short(7) : fresh.axisOptions.x.minorTickColor);
            QCOMPARE(axis->majorGridColor, defaults ? short(3) : fresh.axisOptions.x.majorGridColor);
            QCOMPARE(axis->minorGridColor, defaults ? short(3) : fresh.axisOptions.x.minorGridColor);
        }
        QCOMPARE(s.variables[40].xDrop.style, defaults ? short(8) : fresh.variables[40].xDrop.style);
        QCOMPARE(s.variables[40].yDrop.style, defaults ? short(8) : fresh.variables[40].yDrop.style);
    }

    // The writer sets bit 7 of option byte 4 and bit 0 of option byte 5 for version 19. A stream
    // that calls itself version 18 and has either of them contradicts itself and is refused, while
    // the same bit 7 is accepted under version 19.
    void version18RefusesLaterBits_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("option4");
        QTest::addColumn<int>("option5");
        QTest::addColumn<bool>("failed");
        QTest::newRow("18 byte 4 bit 7") << 18 << 0x80 << 0 << true;
        QTest::newRow("18 byte 5 bit 0") << 18 << 0 << 1 << true;
        QTest::newRow("19 byte 4 bit 7") << 19 << 0x80 << 0 << false;
        QTest::newRow("18 plain") << 18 << 0 << 0 << false;
    }
    void version18RefusesLaterBits()
    {
        QFETCH(int, version);
        QFETCH(int, option4);
        QFETCH(int, option5);
        Gte12Stream f;
        f.version = version;
        f.option4 = quint8(option4);
        f.option5 = quint8(option5);
        PlotWindow *back = nullptr;
        QTEST(readOld(f.bytes(), back, version), "failed");
    }

    // A type 15 object leaves the plot marked as not built unless bit 2 of option byte 2 is set.
    // The writer's own values for that byte, 0x5D and 0x7D, both have the bit, so this needs a
    // fixture.
    void layoutObjectLeavesPlotUnbuilt_data()
    {
        QTest::addColumn<int>("option2");
        QTest::addColumn<bool>("unbuilt");
        QTest::newRow("bit 2 clear") << 0x00 << true;
        QTest::newRow("bit 2 set") << 0x04 << false;
    }
    void layoutObjectLeavesPlotUnbuilt()
    {
        QFETCH(int, option2);
        Gte12Stream f;
        f.option2 = quint8(option2);
        f.orderBytes = 24;
        f.objects = 2;
        f.orderBlock = [](QDataStream &s) {
            s << Carbon_OBList(PListObject(0, 0, 0, 0, 0));
            s << Carbon_OBList(PListObject(0, PListObject::ObjectKind, 0, -1, -1));
            s << Carbon_OBList(PListObject(0, PListObject::ObjectKind, 1, -1, -1));
        };
        f.objectBlock = [](QDataStream &s) {
            writeOldPlotObject(s, PlotObject(new GroupObject(2, GroupObject::RootGroup, Attributes())),
                               OldMPFontList(), TableLabelOptions());
            Carbon_Object header;
            header.flags = 0;
            header.type = 15;
            s << Carbon_LayoutObject(header);
        };
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 19));
        QTEST(back->getPlot()->isPlotNotBuilt(), "unbuilt");
        // A plot that is not built must not keep an old picture. Its picture is compared with a
        // newly constructed one, both in the old picture form.
        if (back->getPlot()->isPlotNotBuilt())
            QVERIFY(back->getPlot()->getPlotPic().convertToOldMPPict() ==
                    PlotPic().convertToOldMPPict());
    }

    // Covers how an embedded window's title, fits and stored number are matched up, in cases a
    // round trip does not produce: a selected window that is not embedded, an embedded one that no
    // group selects, and a fit on a column the window lacks.
    void embeddedEntryRules()
    {
        const int version = 14;
        DataWindow *source = filledDataWindow(3, 5);
        // The data file is saved once and its bytes are placed in both entries, so the two copies
        // differ only in what their entry heads say.
        QByteArray data;
        {
            QDataStream s(&data, QIODevice::WriteOnly);
            QCOMPARE(saveAsOldVersion(s, source, 13), 0);
        }
        Gte12Stream f;
        f.version = version;
        f.hasSelection = true;
        f.selectionBlock = [&](QDataStream &s) {
            // Groups on stored windows 7 and 9; only 7 is embedded.
            writeStoredSelection(s, version, {7, 9}, 2);
            writeEntryHead(s, version, "Data 1 12:00", "Data 1", 7);
            s.writeRawData(data.constData(), data.size());
            // The number of fits comes first, then the column and the fit record. Column 7 is past
            // the end on purpose.
            s << qint16(1) << qint16(7);
            s << Carbon_RegInfo(RegInfo(RegInfo::Linear));
            writeEntryHead(s, version, "Other", "Data 2", 8);
            s.writeRawData(data.constData(), data.size());
            s << qint16(0);
        };
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, version));
        const QVector<int> archive = back->getPlot()->getArchiveDataList();
        QCOMPARE(archive.size(), 2);
        DataWindow *first = app()->getDataWindowFromId(archive[0]);
        DataWindow *second = app()->getDataWindowFromId(archive[1]);
        // The first title begins with the window's name, so what follows the name is taken as its
        // time and gets the @ mark. The second title does not begin with its name Data 2 and stays
        // as stored.
        QCOMPARE(first->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Data 1 @12:00"));
        QCOMPARE(second->windowTitle().remove(QStringLiteral("[*]")), QStringLiteral("Other"));
        // The fit of column 7 of a 3-column window goes to column 2.
        QCOMPARE(first->getCurveFitList(2).size(), 1);
        const PlotSelection &sel = back->getPlot()->getPlotSelection();
        QCOMPARE(sel.m_dataWindowId[0], archive[0]);
        // Stored window 9 was not among the embedded ones, so its group gets 0 and not the next
        // free copy, which came from window 8.
        QCOMPARE(sel.m_dataWindowId[1], 0);
    }

    // The first of three entries is good, so a window already exists when the second one fails.
    // That window has to be withdrawn again, both from the application and from the plot's archive
    // list.
    void failedDataFileLeavesNoWindow()
    {
        const int version = 19;
        DataWindow *source = filledDataWindow(2, 5);
        QByteArray data;
        {
            QDataStream s(&data, QIODevice::WriteOnly);
            QCOMPARE(saveAsOldVersion(s, source, 13), 0);
        }
        Gte12Stream f;
        f.hasSelection = true;
        f.selectionBlock = [&](QDataStream &s) {
            writeStoredSelection(s, version, {1}, 3);
            for (int i = 0; i < 3; ++i) {
                writeEntryHead(s, version, "t", "n", short(i));
                if (i == 1)
                    s << qint16(99); // not a data-file version
                else
                    s.writeRawData(data.constData(), data.size());
                s << qint16(0);
            }
        };
        const int before = openDataWindows();
        PlotWindow *back = nullptr;
        QVERIFY(readOld(f.bytes(), back, version));
        // Windows dropped by the failed read may still be waiting for their deferred delete, so
        // this runs before they are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(openDataWindows(), before);
        QVERIFY(back->getPlot()->getArchiveDataList().isEmpty());
    }

    void recentFontsGrowOnlyOnSuccess_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("read") << false;
        QTest::newRow("failed") << true;
    }
    void recentFontsGrowOnlyOnSuccess()
    {
        QFETCH(bool, damaged);
        // The application's list of recent fonts outlives a data row. The bool turns into 0 or 1
        // in the family name, so the font from the row that succeeds cannot be mistaken for one
        // left by the row that fails.
        const QString family = QStringLiteral("Oldfamily%1").arg(damaged);
        Gte12Stream f;
        f.fonts.addFontListItem(family);
        // The selection marker comes after the font list, so with the wrong value 2 the read fails
        // when the fonts are already known. That is the case in which adding them too early would
        // show.
        f.selectionMarker = damaged ? 2 : 1;
        PlotWindow *back = nullptr;
        QCOMPARE(readOld(f.bytes(), back, 19), damaged);
        QCOMPARE(app()->getRecentFonts().contains(family), !damaged);
    }

    void everyPrefixRefused_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("19 with an embedded window") << 19;
    }
    // Tries the stream cut off at each possible length. The embedded window makes the cuts fall
    // inside the nested data file as well as in the plot's own fields.
    void everyPrefixRefused()
    {
        DataWindow *source = filledDataWindow(2, 5);
        PlotWindow *w = newPlotWindow();
        selectWindows(*w->getPlot(), {source});
        const QByteArray whole = writeOld(*w->getPlot(), 19, true);
        const int dataBefore = openDataWindows();
        const int plotsBefore = openPlotWindows();
        PlotWindow *probe = nullptr;
        // The uncut stream has to be readable, otherwise the refusals below would prove nothing.
        // Its window and archived copies are closed again so that the counts return to those taken
        // above.
        QVERIFY(!readOld(whole, probe));
        probe->doClose(true);
        closeArchived(probe);
        // Cut at every length: refused, and nothing of the read stays. The
        // plot is read again in one window, as each read starts afresh.
        PlotWindow *back = nullptr;
        // Starts at 2 because readOld takes the version word from these bytes before calling the
        // reader.
        for (int n = 2; n < whole.size(); ++n) {
            QVERIFY2(readOld(whole.left(n), back, -1, true), qPrintable(QString::number(n)));
            QCOMPARE(openDataWindows(), dataBefore);
        }
        back->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(openPlotWindows(), plotsBefore);
    }

    // Fixtures of versions 7 to 11.
    void version7Labels_data()
    {
        // The three legend labels are stored with id 0 and get their ids from their position: -98,
        // -97, -96 for plot type 10 and 1, 2, 3 for type 1.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("legendIds");
        QTest::newRow("column plot counts down") << 10 << QVector<int>{-98, -97, -96};
        QTest::newRow("line plot counts up") << 1 << QVector<int>{1, 2, 3};
    }
    void version7Labels()
    {
        QFETCH(int, type);
        QFETCH(QVector<int>, legendIds);
        Lt12Stream f;
        f.version = 7;
        f.plotType = short(type);
        // Variables 5 and 8 have value 2 at 3 modulo 10: the later one wins.
        f.secondArray[5] = 3;
        f.secondArray[8] = 13;
        f.secondArray[9] = -3;
        f.labels = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {4, 13, 0}, {4, -3, 0}};
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 7));
        const QVector<PlotLabel> &labels = back->getPlot()->getLabels();
        QVector<int> ids;
        for (int j = 0; j < 3; ++j)
            ids.append(labels.at(j).labelId);
        QCOMPARE(ids, legendIds);
        QCOMPARE(int(labels.at(3).labelId), 8);
        // A negative id takes no map entry and keeps its value.
        QCOMPARE(int(labels.at(4).labelId), -3);
    }

    // In version 9 the id 127 turns into 50 when bit 7 of b2 is clear, and the label goes into a
    // group of kind 50. With the bit set the id stays and no such group is made.
    void version9Id127_data()
    {
        QTest::addColumn<int>("b2");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("bit 7 clear: moved") << 0x00 << 50 << true;
        QTest::newRow("bit 7 set: stays") << 0x80 << 127 << false;
    }
    void version9Id127()
    {
        QFETCH(int, b2);
        Lt12Stream f;
        f.version = 9;
        f.b2 = quint8(b2);
        f.labels = {{0, 127, 0}};
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 9));
        const Plot &plot = *back->getPlot();
        QTEST(int(plot.getLabels().at(0).labelId), "id");
        const int plotGroup = plot.findPlotGroupIndex();
        const int outer = plot.findNthObjectOfType(plotGroup, GroupObjectType, 11, 1);
        // The group of kind 50 lies inside the one of kind 11, so the search goes down in two
        // steps. The first comparison keeps a failed outer search from being used as a starting
        // entry.
        QTEST(outer >= 0 && plot.findNthObjectOfType(outer, GroupObjectType, 50, 1) >= 0, "grouped");
    }

    // The fixture sets nothing but labels, yet the plot that comes back needs groups of kinds 7, 4
    // and 8 under the plot group, with the labels' types being 1, 3, 7 and 8. The final check
    // shows that building them leaves the links consistent.
    void labelsIntoGroupsByKind()
    {
        Lt12Stream f;
        f.labels = {{1, 1, 0}, {3, 0, 0}, {7, 0, 0}, {8, 0, 0}};
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 10));
        const Plot &plot = *back->getPlot();
        const int plotGroup = plot.findPlotGroupIndex();
        QVERIFY(plotGroup > 0);
        for (int kind : {7, 4, 8})
            QVERIFY2(plot.findNthObjectOfType(plotGroup, GroupObjectType, kind, 1) >= 0, qPrintable(QString::number(kind)));
        // Both legend groups got their frames.
        for (int kind : {7, 8}) {
            const int legend = plot.findNthObjectOfType(plotGroup, GroupObjectType, kind, 1);
            QVERIFY(plot.findNthObjectOfType(legend, LegendBoxObjectType, -1, 1) >= 0);
        }
        QVERIFY(plot.checkOrderList().isEmpty());
    }

    // A stored 80 is replaced by 100, while 150 goes through as the axis thickness.
    void extrasOptionFive_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("80 gives 100") << 80 << 100;
        QTest::newRow("150 stays") << 150 << 150;
    }
    void extrasOptionFive()
    {
        QFETCH(int, stored);
        Lt12Stream f;
        f.withExtras = true;
        f.extrasOption2 = short(stored);
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 11));
        QTEST(int(back->getPlot()->getPlotSettings().axisOptions.axisThickness), "expected");
    }

    // The three marker lists are read side by side where the device can
    // seek, and whole where it cannot; either way every point and what
    // follows the lists come back.
    void markerListsThroughEitherDevice_data()
    {
        QTest::addColumn<bool>("sequential");
        QTest::addColumn<int>("count");
        QTest::newRow("buffer, 3") << false << 3;
        QTest::newRow("buffer, three chunks") << false << 40000;
        QTest::newRow("sequential, 3") << true << 3;
        QTest::newRow("sequential, three chunks") << true << 40000;
        QTest::newRow("buffer, mapped ahead in huge pages") << false << 200000;
        QTest::newRow("sequential, mapped ahead in huge pages") << true << 200000;
    }
    void markerListsThroughEitherDevice()
    {
        QFETCH(bool, sequential);
        QFETCH(int, count);
        PlotWindow *w = newPlotWindow();
        Plot &plot = *w->getPlot();
        // The point is worked out from its index, so the check needs no second list. The moduli
        // 7001, 5003 and 97 are primes and the combination does not repeat within 200000 points,
        // so a chunk put in the wrong place is found. The values are whole and fit 16 bits, which
        // keeps them clear of the coordinate cut.
        auto expected = [](int i) { return MarkerPt(double(i % 7001 - 3500), double(-(i % 5003)), short(i % 97 - 1)); };
        for (int i = 0; i < count; ++i)
            plot.getMarkerPts().append(expected(i));
        // This field comes after the marker lists. Reading 6 back shows that the stream stood at
        // the right place once the lists were done.
        plot.getPlotSettings().fitOptions.polynomialOrder = 6;
        QByteArray bytes = writeOld(plot, 19);
        QBuffer buffer(&bytes);
        SequentialBytes pipe(bytes);
        QIODevice *device = sequential ? static_cast<QIODevice *>(&pipe) : &buffer;
        if (!sequential)
            buffer.open(QIODevice::ReadOnly);
        QDataStream stream(device);
        qint16 version = 0;
        // readOldPlotStream expects the version word to be gone already, so it is taken off here
        // as readOld does.
        stream >> version;
        PlotWindow *back = newPlotWindow();
        QVERIFY(!OldPlotFile::readOldPlotStream(stream, *back->getPlot(), version));
        const QVector<MarkerPt> &markers = back->getPlot()->getMarkerPts();
        QCOMPARE(markers.size(), count);
        for (int i = 0; i < count; ++i)
            if (!(markers[i] == expected(i)))
                QFAIL(qPrintable(QStringLiteral("marker %1").arg(i)));
        QCOMPARE(back->getPlot()->getPlotSettings().fitOptions.polynomialOrder, 6);
    }

    // A coordinate is cut towards zero and keeps the low 16 bits of its
    // 32-bit cut; one that is not a number or lies past 32 bits becomes 0.
    // The x cut, the y cut and the variable come back on every point of a
    // list longer than a block, whichever point holds the odd value.
    void markerCoordinatesCutTo16Bits_data()
    {
        QTest::addColumn<double>("coordinate");
        QTest::addColumn<int>("stored");
        QTest::newRow("fraction") << 100.75 << 100;
        QTest::newRow("negative fraction") << -20.5 << -20;
        // 70000 fits 32 bits but not 16, and its low 16 bits are 4464.
        QTest::newRow("past 16 bits") << 70000.0 << 70000 - 65536;
        // Cut towards zero this is 2147483646, or 7FFFFFFE in hex. Its low half FFFE reads as -2
        // in 16 bits.
        QTest::newRow("just under 32 bits") << 2147483646.9 << -2;
        // The limit itself already counts as out of range. Had it been cut like the row above, its
        // low half FFFF would have given -1.
        QTest::newRow("32-bit limit") << 2147483647.0 << 0;
        QTest::newRow("lowest 32-bit value") << -2147483648.0 << 0;
        // The cut gives -2147483647, which is 80000001 in hex, so the low half is 1. Rounding down
        // instead would reach the lowest value and give 0.
        QTest::newRow("just above the lowest") << -2147483647.5 << 1;
        QTest::newRow("far past") << 1e12 << 0;
        QTest::newRow("far below") << -1e12 << 0;
        QTest::newRow("not a number") << std::nan("") << 0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0;
    }
    void markerCoordinatesCutTo16Bits()
    {
        QFETCH(double, coordinate);
        QFETCH(int, stored);
        PlotWindow *w = newPlotWindow();
        Plot &plot = *w->getPlot();
        const int count = 5000;
        // Within 5000 points this picks 7, 2006 and 4005. At the even index only x takes the
        // special value and at the other two both coordinates do, so x and y are shown to be cut
        // independently of each other.
        const auto odd = [](int i) { return i % 1999 == 7; };
        for (int i = 0; i < count; ++i)
            plot.getMarkerPts().append(odd(i) ? MarkerPt(coordinate, i % 2 ? coordinate : double(i), short(i % 31))
                                              : MarkerPt(double(i), double(-i), short(i % 31)));
        const QByteArray bytes = writeOld(plot, 19);
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(bytes, back));
        const QVector<MarkerPt> &markers = back->getPlot()->getMarkerPts();
        QCOMPARE(markers.size(), count);
        for (int i = 0; i < count; ++i) {
            // The ordinary points around the special ones are checked as well, so a conversion
            // that handles several points at once cannot spoil its neighbours unnoticed.
            const QPointF expected = odd(i) ? QPointF(stored, i % 2 ? stored : i) : QPointF(i, -i);
            if (markers[i].pt != expected || markers[i].varIndex != short(i % 31))
                QFAIL(qPrintable(QStringLiteral("marker %1: %2, %3, %4")
                                     .arg(i)
                                     .arg(markers[i].pt.x())
                                     .arg(markers[i].pt.y())
                                     .arg(markers[i].varIndex)));
        }
    }

    // Bit 7 of b2 decides whether markers far outside the plot are dropped. With it clear the
    // point at -20000 goes and the one at 3000 stays, and with it set both remain in their stored
    // order.
    void markersOutsideTheFrame_data()
    {
        QTest::addColumn<int>("b2");
        QTest::addColumn<int>("kept");
        QTest::newRow("bit 7 clear: dropped") << 0x00 << 1;
        QTest::newRow("bit 7 set: all stay") << 0x80 << 2;
    }
    void markersOutsideTheFrame()
    {
        QFETCH(int, b2);
        Lt12Stream f;
        f.b2 = quint8(b2);
        f.markers = {QPoint(3000, 3000), QPoint(-20000, -20000)};
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 10));
        const QVector<MarkerPt> &markers = back->getPlot()->getMarkerPts();
        QTEST(int(markers.size()), "kept");
        QCOMPARE(markers.at(0).pt, QPointF(3000, 3000));
    }

    // The fixture leaves its data flag as it is by default. The plot then has no groups and no
    // archive, and not a group pointing at window 0.
    void noDataGivesEmptySelection()
    {
        Lt12Stream f;
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(f.bytes(), back, 9));
        QCOMPARE(int(back->getPlot()->getPlotSelection().groupCount()), 0);
        QVERIFY(!back->getPlot()->hasArchivedData());
    }

    // The second entry holds half a data file, so the reader runs on into the bytes of the third
    // and fails there. The window made from the first entry has to go, and the selection ends up
    // without groups.
    void damagedSecondOfThreeWindows()
    {
        DataWindow *source = filledDataWindow(2, 5);
        QByteArray data;
        {
            QDataStream s(&data, QIODevice::WriteOnly);
            QCOMPARE(saveAsOldVersion(s, source, 13), 0);
        }
        Lt12Stream f;
        f.dataPresent = true;
        f.windows = [&](QDataStream &s) {
            s << qint16(3);
            for (int i = 0; i < 3; ++i) {
                writeEntryHeadLT12(s, "t", "n", short(4 + i));
                if (i == 1)
                    s.writeRawData(data.constData(), data.size() / 2);
                else
                    s.writeRawData(data.constData(), data.size());
                s << qint16(0);
            }
        };
        const int before = openDataWindows();
        PlotWindow *back = nullptr;
        QVERIFY(readOld(f.bytes(), back, 9));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(openDataWindows(), before);
        QCOMPARE(int(back->getPlot()->getPlotSelection().groupCount()), 0);
    }

    // Reads one good embedded window in the layout before 12, then the same stream cut at each
    // length.
    void version9WindowAndPrefixes()
    {
        DataWindow *source = filledDataWindow(2, 5);
        QByteArray data;
        {
            QDataStream s(&data, QIODevice::WriteOnly);
            QCOMPARE(saveAsOldVersion(s, source, 13), 0);
        }
        Lt12Stream f;
        f.dataPresent = true;
        f.windows = [&](QDataStream &s) {
            s << qint16(1);
            writeEntryHeadLT12(s, "Data 1 9:00", "Data 1", 4);
            s.writeRawData(data.constData(), data.size());
            s << qint16(0);
        };
        const QByteArray whole = f.bytes();
        const int before = openDataWindows();
        PlotWindow *back = nullptr;
        QVERIFY(!readOld(whole, back, 9));
        const QVector<int> archive = back->getPlot()->getArchiveDataList();
        QCOMPARE(archive.size(), 1);
        QCOMPARE(back->getPlot()->getPlotSelection().m_dataWindowId[0], archive[0]);
        QCOMPARE(columnValues(app()->getDataWindowFromId(archive[0]), 1), columnValues(source, 1));
        // The copies from the good read are closed here, because the loop expects the window count
        // from before it.
        closeAllArchived();
        PlotWindow *cut = nullptr;
        // Starts at 0, unlike the version 19 case, because the version is passed in and not taken
        // from the bytes. An empty stream is therefore tried too and must be refused.
        for (int n = 0; n < whole.size(); ++n) {
            QVERIFY2(readOld(whole.left(n), cut, 9, true), qPrintable(QString::number(n)));
            QCOMPARE(openDataWindows(), before);
        }
    }

    void filesThroughThePlotFileReader_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("17") << 17;
        QTest::newRow("19") << 19;
    }
    // Goes through the general save and load functions on a real file, where the other tests call
    // the old format directly. The hooks are installed before either is used. These functions
    // return 0 for success, and the reader also reports the version it found in the file.
    void filesThroughThePlotFileReader()
    {
        QFETCH(int, version);
        OldPlotFile::installOldPlotFileHooks();
        PlotWindow *w = newPlotWindow(2);
        w->getPlot()->getPlotSettings().axisOptions.x.limits.max = 42;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.plot"));
        QCOMPARE(saveAsBinaryPlot(w, path, version, false, false), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        PlotWindow *back = newPlotWindow();
        bool report = false;
        int read = 0;
        QCOMPARE(readPlotFile(file, back, report, read), 0);
        QCOMPARE(read, version);
        QCOMPARE(back->getPlot()->getPlotSettings().axisOptions.x.limits.max, 42.0);
    }

private:
    // The argument is not used: archived windows of the whole application are closed, not just
    // those of the given plot.
    static void closeArchived(PlotWindow *window)
    {
        Q_UNUSED(window)
        closeAllArchived();
    }
    // Archived copies are hidden data windows in the application's list, next to the visible
    // source windows, which stay open. The deferred deletes are delivered at the end so that a
    // count taken right afterwards is correct.
    static void closeAllArchived()
    {
        for (const QPointer<QWidget> &entry : app()->getDataWindowList())
            if (auto *w = qobject_cast<DataWindow *>(entry.data()))
                if (w->isArchived())
                    w->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

MP_TEST_MAIN(tst_OldPlotFiles)
#include "tst_oldplotfiles.moc"
