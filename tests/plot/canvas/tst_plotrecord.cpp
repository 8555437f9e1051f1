/*
 * Builds plots in memory, writes them to bytes as a plot record and reads them back, checking that
 * good records restore the whole plot and that damaged ones are refused. Most checks take one
 * path: a fixture plot goes through recordOf, the bytes may then be altered at a computed place,
 * and a second plot reads them. Reads that may fail go through PlotRecordFuzzing::readRecord,
 * which reports whether the read succeeded and whether its promise held, or through readFromStream
 * directly when the exception or the stream position matters. The altered places follow the
 * record's layout, so a change of layout has to be matched in the offsets computed here.
 */
#include "PlotFixtures.h"
#include "PlotRecordFuzzing.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotDataObject.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtTest>

using PlotRecordFuzzing::FitBytesWindow;

namespace
{

PlotLabel textLabel(const QString &text, const QPointF &at)
{
    PlotLabel label;
    label.init();
    label.setText(text);
    label.position = at;
    return label;
}

// Nested groups, labels, objects, a picture, marker and bubble points, and
// every flag the record holds away from its default.
std::unique_ptr<Plot> fullPlot()
{
    auto plot = makePlot(2);
    const int plotGroup = plot->initPlotGroup();
    const int outer = plot->AddGroup(1, -1, GroupObject::UserGroup, -1);
    // The legend group sits inside the user group, which itself hangs under entry 1, the root, so
    // the record holds chains two levels below the root.
    const int inner = plot->AddGroup(outer, -1, GroupObject::LegendGroup, -1);
    plot->doAddObject(PlotObject(new LegendBoxObject(QRectF(100, 200, 1500, 900), Attributes())), inner, -1, -1);
    plot->doAddLabel(textLabel(QStringLiteral("inner"), QPointF(300, 400)), inner, -1, -1);
    const int first = plot->doAddLabel(textLabel(QStringLiteral("outer"), QPointF(10, 20)), outer, -1, -1);
    // The index returned for the "outer" label is passed in place of a -1, so this label is placed
    // relative to an existing sibling.
    plot->doAddLabel(textLabel(QStringLiteral("before"), QPointF(30, 40)), outer, first, -1);
    plot->doAddLabel(textLabel(QStringLiteral("in the plot"), QPointF(3000, 100)), plotGroup, -1, -1);
    PlotPic &pic = plot->getPlotPic();
    pic.initPlotPic(QRectF(0, 0, 6000, 6000));
    pic.PicMoveTo(10, 10);
    pic.PicLineTo(500, 700);
    pic.PicFrameRect(QRectF(20, 20, 300, 400));
    pic.closePlotPic();
    plot->getMarkerPts() = {MarkerPt(QPointF(1, 2), short(0)), MarkerPt(QPointF(30, 40), short(5))};
    plot->getBubblePts().bubbles = {BubblePt(MarkerPt(QPointF(7, 8), short(1)), 2.5)};
    plot->getBubblePts().scaleValues = {1, 10, 100};
    plot->setShowGrid(true);
    plot->setShowRulers(true);
    plot->setOrigin(QPointF(12.5, -3));
    // Flipped rather than set to a fixed value, so it differs from the default whichever way the
    // default stands.
    plot->getPlotSettings().displayTitle = !plot->getPlotSettings().displayTitle;
    QVector<QColor> colors = plot->getColorTable();
    // The alpha of 40 makes the colour's fourth channel differ from the opaque 255 as well, so a
    // record that dropped it would be noticed.
    colors[3] = QColor(10, 20, 30, 40);
    plot->setColorTable(colors);
    emit plot->rebuildThePlot();
    return plot;
}

// The stream writes straight into the array, so the bytes are complete on return. Comparing two
// such arrays is how the tests decide that two plots hold the same record.
QByteArray recordOf(const Plot &plot)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    plot.writeToStream(out, 0, false);
    return bytes;
}

// Objects sit behind holders, so two of them are compared by what they write: separate instances
// count as equal when their bytes match.
QByteArray holderBytes(const PlotObject &holder)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    holder.writeToStream(out, 0);
    return bytes;
}

// A failing QCOMPARE or QVERIFY returns from this helper only. The failure is recorded against the
// running test, but the caller still goes on to its next line.
void compareModels(const Plot &a, const Plot &b)
{
    QCOMPARE(a.isPlotNotBuilt(), b.isPlotNotBuilt());
    QCOMPARE(a.getShowRulers(), b.getShowRulers());
    QCOMPARE(a.getShowGrid(), b.getShowGrid());
    QCOMPARE(a.getOrigin(), b.getOrigin());
    QVERIFY(a.getPlotSettings() == b.getPlotSettings());
    QCOMPARE(a.getOrderList(), b.getOrderList());
    QCOMPARE(a.getLabels(), b.getLabels());
    // The sizes come first because a mismatch returns here, which keeps the index into b's objects
    // within range in the loop.
    QCOMPARE(a.getObjects().size(), b.getObjects().size());
    for (int i = 0; i < a.getObjects().size(); ++i)
        QCOMPARE(holderBytes(a.getObjects().at(i)), holderBytes(b.getObjects().at(i)));
    QCOMPARE(a.getColorTable(), b.getColorTable());
    QVERIFY(a.getPlotDefaults() == b.getPlotDefaults());
    QCOMPARE(a.getPlotPic().bytes(), b.getPlotPic().bytes());
    QCOMPARE(a.getMarkerPts(), b.getMarkerPts());
    QCOMPARE(a.getBubblePts().bubbles, b.getBubblePts().bubbles);
    QCOMPARE(a.getBubblePts().scaleValues, b.getBubblePts().scaleValues);
}

// Where the order list's count lies in a record: after the header, three
// flag bytes, the origin and the settings.
int orderListCountOffset(const Plot &plot)
{
    QByteArray settings;
    QDataStream out(&settings, QIODevice::WriteOnly);
    plot.getPlotSettings().writeToStream(out, 0);
    // Six bytes of header are a 4-byte tag and a 2-byte version, and 16 are the origin's two
    // 8-byte doubles. The settings vary in length, so they are written out and measured: settings
    // of 200 bytes would put the count at 225.
    return 6 + 3 + 16 + settings.size();
}

// Writes big-endian, the default byte order of QDataStream: 1201 becomes 00 00 04 B1. The cast to
// unsigned gives a negative count its two's complement bytes, so -5 becomes FF FF FF FB. The four
// bytes must already exist, since they are overwritten and not inserted.
void putInt32(QByteArray &bytes, int at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((quint32(value) >> (24 - 8 * i)) & 0xFF);
}

// Saves a record as a .bin file when the environment variable names a directory, and does nothing
// when it is unset or empty. A file that cannot be opened is passed over silently, so the tests'
// results do not depend on it.
void writeSeedIfAsked(const QString &name, const QByteArray &bytes)
{
    const QByteArray dir = qgetenv("MP_PLOTRECORD_SEED_DIR");
    if (dir.isEmpty())
        return;
    QFile file(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".bin")));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// The values travel through the test table as int and also end up in the seed file names,
// "damaged-0" for Cycle, so reordering them renames the seeds.
enum Damage { Cycle, LinkOutOfRange, EntryInTwoChains, GroupAtIndex0, SlotBeyondStore, RootNotAGroup };

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot it is named after, which then runs once per row.
class tst_PlotRecord : public QObject
{
    Q_OBJECT
private slots:
    void headerBytes();
    void roundTrip_data();
    void roundTrip();
    void aRecordAmidOtherBytes_data();
    void aRecordAmidOtherBytes();
    void wrongHeaderThrowsFirst_data();
    void wrongHeaderThrowsFirst();
    void damagedStoresAreRefused_data();
    void damagedStoresAreRefused();
    void countsAreCheckedBeforeSizing_data();
    void countsAreCheckedBeforeSizing();
    void everyCutRecordIsRefused();
    void keptFailingInputs_data();
    void keptFailingInputs();
    void colourKindsOutsideTheEnumAreRefused_data();
    void colourKindsOutsideTheEnumAreRefused();
    void aKeptRecordComesBackWhole_data();
    void aKeptRecordComesBackWhole();
};

// The bytes are spelled out apart from the constants, so changing the tag, the version or the byte
// order fails here even if writer and reader still agree with each other.
void tst_PlotRecord::headerBytes()
{
    const QByteArray bytes = recordOf(*makePlot(1));
    QCOMPARE(bytes.left(6), QByteArray::fromHex("f00000430001"));
    QCOMPARE(Plot::m_classHeader, qint32(0xF0000043u));
    QCOMPARE(Plot::m_classVersion, qint16(1));
}

void tst_PlotRecord::roundTrip_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("new plot") << false;
    QTest::newRow("nested groups, labels, objects, picture and points") << true;
}

// Equality is checked twice: field by field through the model, then byte for byte by writing the
// target again. The second check also covers whatever the record holds that compareModels does not
// look at.
void tst_PlotRecord::roundTrip()
{
    QFETCH(bool, full);
    std::unique_ptr<Plot> source = full ? fullPlot() : makePlot(1);
    // The settings reader fills short fixed lists to their length; once read
    // they stay the same, so the settings are taken as read.
    QByteArray settings;
    QDataStream out(&settings, QIODevice::WriteOnly);
    source->getPlotSettings().writeToStream(out, 0);
    QDataStream in(settings);
    source->getPlotSettings().readFromStream(in);
    FitBytesWindow sourceWindow;
    source->setWindowLink(&sourceWindow);
    const QByteArray bytes = recordOf(*source);
    writeSeedIfAsked(full ? QStringLiteral("full") : QStringLiteral("new"), bytes);

    // Made with a different argument from either source, so that what matches afterwards is less
    // likely to have been there from the start.
    auto target = makePlot(10);
    FitBytesWindow targetWindow;
    target->setWindowLink(&targetWindow);
    const PlotRecordFuzzing::Outcome outcome = PlotRecordFuzzing::readRecord(*target, bytes);
    QVERIFY(outcome.read);
    QVERIFY(outcome.promiseKept);
    compareModels(*source, *target);
    // The fits belong to the windows, not to the plots, so compareModels does not reach them.
    QCOMPARE(targetWindow.fits, sourceWindow.fits);
    const QByteArray again = recordOf(*target);
    // Finds the first differing byte for the failure message. If one array is a prefix of the
    // other, this is the shorter length. Set beside the end of the settings, it tells whether the
    // difference lies before or after the order list begins.
    int differ = 0;
    while (differ < std::min(again.size(), bytes.size()) && again.at(differ) == bytes.at(differ))
        ++differ;
    QVERIFY2(again == bytes, qPrintable(QStringLiteral("first difference at %1 of %2, settings end at %3")
                                            .arg(differ)
                                            .arg(bytes.size())
                                            .arg(orderListCountOffset(*source))));
}

// A record read from the middle of a device leaves it just past the record,
// with the plot read whole, whichever way the device is opened.
void tst_PlotRecord::aRecordAmidOtherBytes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("transaction");
    QTest::newRow("buffer") << int(QIODevice::ReadOnly) << false;
    QTest::newRow("unbuffered buffer") << int(QIODevice::ReadOnly | QIODevice::Unbuffered) << false;
    QTest::newRow("buffer open to read and write") << int(QIODevice::ReadWrite) << false;
    QTest::newRow("inside a read transaction") << int(QIODevice::ReadOnly) << true;
}

void tst_PlotRecord::aRecordAmidOtherBytes()
{
    QFETCH(int, mode);
    QFETCH(bool, transaction);
    std::unique_ptr<Plot> source = fullPlot();
    FitBytesWindow sourceWindow;
    source->setWindowLink(&sourceWindow);
    // The settings are settled by one write and read, as in roundTrip, because compareModels would
    // otherwise set unfilled lists against filled ones.
    QByteArray settings;
    QDataStream settingsOut(&settings, QIODevice::WriteOnly);
    source->getPlotSettings().writeToStream(settingsOut, 0);
    QDataStream settingsIn(settings);
    source->getPlotSettings().readFromStream(settingsIn);
    QByteArray bytes("pre");
    bytes += recordOf(*source);
    // Append makes the stream start at the end; without it, writing would begin at position 0,
    // over the prefix and the record.
    QDataStream tail(&bytes, QIODevice::WriteOnly | QIODevice::Append);
    tail << qint32(0x1234567) << QStringLiteral("after");

    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::OpenMode(mode)));
    QDataStream in(&buffer);
    // Consuming the prefix first makes the record start at position 3, so a reader that took
    // positions from the start of the device would go wrong.
    char pre[3];
    QCOMPARE(in.readRawData(pre, 3), 3);
    if (transaction)
        in.startTransaction();
    auto target = makePlot(10);
    FitBytesWindow window;
    target->setWindowLink(&window);
    target->readFromStream(in, 0);
    // These values can only come out right if the record's reader stopped exactly at its end: one
    // byte too few or too many would shift both. The atEnd check below then shows that nothing is
    // left over.
    qint32 value = 0;
    QString text;
    in >> value >> text;
    if (transaction)
        QVERIFY(in.commitTransaction());
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(value, qint32(0x1234567));
    QCOMPARE(text, QStringLiteral("after"));
    QVERIFY(buffer.atEnd());
    compareModels(*source, *target);
    QCOMPARE(recordOf(*target), recordOf(*source));
}

void tst_PlotRecord::wrongHeaderThrowsFirst_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("consumed");
    // The tag is checked before the version is read, so a wrong tag consumes 4 bytes and a wrong
    // version 6.
    QTest::newRow("wrong tag") << QByteArray::fromHex("f00000420001") << int(MP::WrongRecordTag) << 14 << 4;
    QTest::newRow("version 2") << QByteArray::fromHex("f00000430002") << int(MP::UnsupportedRecordVersion) << 15
                               << 6;
    QTest::newRow("version 0") << QByteArray::fromHex("f00000430000") << int(MP::UnsupportedRecordVersion) << 15
                               << 6;
}

// The body behind the header is that of a good record, so the header alone can cause the refusal.
// The error, the number of bytes consumed and an unchanged order list together show that reading
// stopped there, before the plot's list was touched.
void tst_PlotRecord::wrongHeaderThrowsFirst()
{
    QFETCH(QByteArray, header);
    QFETCH(int, error);
    QFETCH(int, message);
    QFETCH(int, consumed);
    QByteArray bytes = recordOf(*fullPlot());
    // Six bytes replace six, so the rest of the record keeps its place.
    bytes.replace(0, 6, header);
    auto plot = makePlot(1);
    const QVector<PListObject> before = plot->getOrderList();
    QDataStream in(bytes);
    try {
        plot->readFromStream(in, 0);
        QFAIL("read");
    } catch (const MPException &e) {
        QCOMPARE(int(e.errorId), error);
        QCOMPARE(int(e.errorStringId), message);
    }
    QCOMPARE(int(in.device()->pos()), consumed);
    QCOMPARE(plot->getOrderList(), before);
}

void tst_PlotRecord::damagedStoresAreRefused_data()
{
    QTest::addColumn<int>("damage");
    QTest::newRow("cycle") << int(Cycle);
    QTest::newRow("link out of range") << int(LinkOutOfRange);
    QTest::newRow("entry in two chains") << int(EntryInTwoChains);
    QTest::newRow("group at index 0") << int(GroupAtIndex0);
    QTest::newRow("slot beyond its store") << int(SlotBeyondStore);
    QTest::newRow("root is no group") << int(RootNotAGroup);
}

// Builds a small tree, labels a and b in a user group and c in the root group, then spoils one
// entry of the source's own order list before writing it. The header and layout stay right, so the
// refusal has to come from checking how the entries link together.
void tst_PlotRecord::damagedStoresAreRefused()
{
    QFETCH(int, damage);
    auto source = makePlot(1);
    const int group = source->AddGroup(1, -1, GroupObject::UserGroup, -1);
    const int a = source->doAddLabel(textLabel(QStringLiteral("a"), QPointF()), group, -1, -1);
    const int b = source->doAddLabel(textLabel(QStringLiteral("b"), QPointF()), group, -1, -1);
    const int c = source->doAddLabel(textLabel(QStringLiteral("c"), QPointF()), 1, -1, -1);
    QVector<PListObject> &list = source->getOrderList();
    switch (damage) {
    case Cycle:
        // With a linked on to b, pointing b back at a closes a loop that a walk along next would
        // not leave.
        list[b].next = short(a);
        break;
    case LinkOutOfRange:
        // 32000 still fits in a short but lies past the end of an order list, for which a count of
        // 1201 is already too many.
        list[a].next = 32000;
        break;
    case EntryInTwoChains:
        // b already belongs to the user group's chain, and c, in the root group's chain, now leads
        // to it as well.
        list[c].next = short(b);
        break;
    case GroupAtIndex0:
        list[b].next = 0;
        break;
    case SlotBeyondStore:
        // Valid slots run from 0 to size - 1, so size + 3 is out of range however many labels
        // there are: with 3 labels it is slot 6.
        list[c].index = short(source->getLabels().size() + 3);
        break;
    case RootNotAGroup:
        // Entry 1 is the root that the other entries hang from, so it has to be a group.
        list[1].kind = PListObject::LabelKind;
        break;
    }
    const QByteArray bytes = recordOf(*source);
    writeSeedIfAsked(QStringLiteral("damaged-%1").arg(damage), bytes);
    auto plot = makePlot(1);
    const PlotRecordFuzzing::Outcome outcome = PlotRecordFuzzing::readRecord(*plot, bytes);
    QVERIFY(!outcome.read);
    QVERIFY(outcome.promiseKept);
    // The outcome above tells only that the record was refused. A second, direct read reaches the
    // exception itself: damaged links are reported with the same error and message number as a
    // wrong tag.
    QDataStream in(bytes);
    try {
        plot->readFromStream(in, 0);
    } catch (const MPException &e) {
        QCOMPARE(int(e.errorId), int(MP::WrongRecordTag));
        QCOMPARE(int(e.errorStringId), 14);
    }
}

void tst_PlotRecord::countsAreCheckedBeforeSizing_data()
{
    QTest::addColumn<qint32>("count");
    QTest::newRow("largest count") << qint32(0x7FFFFFFF);
    QTest::newRow("negative count") << qint32(-5);
    QTest::newRow("beyond the list's limit") << qint32(1201);
    // 1100 is below the 1201 refused as over the limit, so this row relies on the count being
    // weighed against the bytes that remain.
    QTest::newRow("more than the bytes left") << qint32(1100);
}

// Overwrites only the order list's count and expects the refusal with the stream just past those
// four bytes, before any entry is read. A reader that sized its list first could be made to ask
// for an enormous allocation by the largest count.
void tst_PlotRecord::countsAreCheckedBeforeSizing()
{
    QFETCH(qint32, count);
    auto source = makePlot(1);
    QByteArray bytes = recordOf(*source);
    const int at = orderListCountOffset(*source);
    // Confirms that the computed offset really points at the count, 100 in this plot, before it is
    // overwritten. If the layout moves, the test stops here instead of damaging some other field.
    QCOMPARE(bytes.mid(at, 4), QByteArray::fromHex("00000064"));
    putInt32(bytes, at, count);
    // Cut after a few entries, so that no count above them can be met.
    if (count == 1100)
        bytes.truncate(at + 4 + 20 * PListObject::StreamBytes);
    auto plot = makePlot(1);
    QDataStream in(bytes);
    try {
        plot->readFromStream(in, 0);
        QFAIL("read");
    } catch (const MPException &e) {
        QCOMPARE(int(e.errorId), int(MP::InconsistentContents));
    }
    // Refused at the count itself.
    QCOMPARE(int(in.device()->pos()), at + 4);
}

// Cuts the record at each length from 0 to 16 and then at widening steps, 18 after 16 and 171
// after 160, which keeps the number of reads small for a long record. The full length is left out,
// as that would read. One plot takes all the reads, so it has to stay usable after each refusal.
void tst_PlotRecord::everyCutRecordIsRefused()
{
    const QByteArray bytes = recordOf(*fullPlot());
    auto plot = makePlot(1);
    for (int length = 0; length < bytes.size(); length += 1 + length / 16) {
        const PlotRecordFuzzing::Outcome outcome = PlotRecordFuzzing::readRecord(*plot, bytes.left(length));
        QVERIFY2(!outcome.read, qPrintable(QString::number(length)));
        QVERIFY2(outcome.promiseKept, qPrintable(QString::number(length)));
    }
}

void tst_PlotRecord::keptFailingInputs_data()
{
    // Inputs that once broke the reader: each must be refused or read soundly.
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/plotrecord/fail"));
    // A .bin file added to the directory becomes a row of its own, named after the file.
    for (const QString &name : dir.entryList({QStringLiteral("*.bin")}, QDir::Files))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void tst_PlotRecord::keptFailingInputs()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    auto plot = makePlot(1);
    // Whether the record was read is not checked, since either result is allowed; what must hold
    // is the promise.
    QVERIFY(PlotRecordFuzzing::readRecord(*plot, file.readAll()).promiseKept);
}

void tst_PlotRecord::colourKindsOutsideTheEnumAreRefused_data()
{
    QTest::addColumn<int>("kind");
    // How many bytes of the record are kept after the byte of the colour's kind;
    // -1 keeps them all.
    QTest::addColumn<int>("kept");
    QTest::addColumn<bool>("reads");
    QTest::newRow("rgb") << int(QColor::Rgb) << -1 << true;
    QTest::newRow("invalid colour") << int(QColor::Invalid) << -1 << true;
    // The last kind accepted; the row made from this value plus one marks the upper edge of the
    // range, and minus one the lower.
    QTest::newRow("extended rgb") << int(QColor::ExtendedRgb) << -1 << true;
    QTest::newRow("minus one") << -1 << -1 << false;
    QTest::newRow("past the last") << int(QColor::ExtendedRgb) + 1 << -1 << false;
    // A streamed QColor is one byte for its kind and five 16-bit values, 11 bytes in all. After
    // the kind byte, 0 therefore keeps none of the values, 5 ends in the middle of the third, and
    // 10 keeps the whole first colour but none of the other 71.
    QTest::newRow("cut after the kind byte") << int(QColor::Rgb) << 0 << false;
    QTest::newRow("cut inside the colour") << int(QColor::Rgb) << 5 << false;
    QTest::newRow("cut in a refused colour") << -1 << 5 << false;
    QTest::newRow("cut after the colour") << int(QColor::Rgb) << 10 << false;
}

void tst_PlotRecord::colourKindsOutsideTheEnumAreRefused()
{
    QFETCH(int, kind);
    QFETCH(int, kept);
    QFETCH(bool, reads);
    auto source = makePlot(1);
    FitBytesWindow window;
    source->setWindowLink(&window);
    QVector<QColor> colors = source->getColorTable();
    // The search pattern below begins with this number, so a palette of another size is caught
    // here and not as a pattern that cannot be found.
    QCOMPARE(colors.size(), 72);
    colors[0] = QColor(1, 2, 3);
    source->setColorTable(colors);
    QByteArray bytes = recordOf(*source);
    // The palette's first colour follows the order list and the two stores.
    QByteArray colour;
    QDataStream out(&colour, QIODevice::WriteOnly);
    // The count followed by the first colour makes a 15-byte pattern, long enough to pick out the
    // palette without working out the sizes of the stores before it.
    out << qint32(72) << QColor(1, 2, 3);
    const int at = bytes.indexOf(colour);
    QVERIFY(at > 0);
    // Skips the palette's 4-byte count to land on the kind of its first colour. Minus one is
    // stored as the byte FF. The cut below counts from the byte after it, hence at + 5.
    bytes[at + 4] = char(qint8(kind));
    if (kept >= 0)
        bytes.truncate(at + 5 + kept);
    auto plot = makePlot(1);
    plot->setWindowLink(&window);
    const PlotRecordFuzzing::Outcome outcome = PlotRecordFuzzing::readRecord(*plot, bytes);
    QCOMPARE(outcome.read, reads);
    QVERIFY(outcome.promiseKept);
    if (reads)
        QCOMPARE(plot->getColorTable().at(0).spec(), QColor::Spec(kind));
}

// A record kept whole and taken back gives the plot what it held then,
// whatever it held in between, and the kept copy is the plot's own: editing
// the plot's stores afterwards (a label linked into the root group, whose
// object the plot reaches through its group access) leaves it as it was.
void tst_PlotRecord::aKeptRecordComesBackWhole_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("new plot, a full one between") << false;
    QTest::newRow("full plot, a new one between") << true;
}

void tst_PlotRecord::aKeptRecordComesBackWhole()
{
    QFETCH(bool, full);
    std::unique_ptr<Plot> plot = full ? fullPlot() : makePlot(1);
    const QByteArray bytes = recordOf(*plot);
    const Plot::Record kept = plot->record();
    // Takes the record of the opposite sort of plot, so that nearly everything the plot held is
    // replaced. The check that follows makes sure there is a real difference for the restore to
    // undo.
    plot->takeRecord(full ? makePlot(1)->record() : fullPlot()->record());
    QVERIFY(recordOf(*plot) != bytes);

    plot->takeRecord(kept);
    QCOMPARE(recordOf(*plot), bytes);
    plot->doAddLabel(textLabel(QStringLiteral("after"), QPointF(50, 60)), 1, -1, -1);
    plot->getPlotSettings().displayTitle = !plot->getPlotSettings().displayTitle;
    // Changes the objects through the pointers their holders give out. If the kept record shared
    // those objects with the plot, the thicker lines would show up in it and the last comparison
    // would fail. Holders without an object are skipped.
    for (PlotObject &holder : plot->getObjects())
        if (AbstractPObject *object = holder.getObject()) {
            Attributes attributes = object->getAttributes();
            attributes.lineThickness = short(attributes.lineThickness + 1);
            object->setAttributes(attributes);
        }
    QVERIFY(recordOf(*plot) != bytes);
    // Taking the same record a second time also shows that the first taking did not use it up.
    plot->takeRecord(kept);
    QCOMPARE(recordOf(*plot), bytes);
}

// The test class is declared in a source file and not in a header, so its moc output has to be
// included here for its meta-object code to be compiled.
MP_TEST_MAIN(tst_PlotRecord)
#include "tst_plotrecord.moc"
