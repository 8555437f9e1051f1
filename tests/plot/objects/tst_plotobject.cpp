/*
 * Checks how plot objects and the holder around them behave in memory and as bytes on a stream.
 * Slots ending in _data feed rows to the slot of the same stem, while the helpers before the class
 * make filled holders, turn them into bytes and try shortened records. The byte tests lead from
 * known fields to expected hex, back into a fresh holder, and on to cuts and altered headers that
 * have to raise MPException. List entries get the same treatment, and the last tests check hit
 * testing and line snapping with plain numbers.
 */
#include "plot/canvas/Plot.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PListObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PlotObject.h"
#include "plot/settings/RecordBytes.h"
#include "support/MPTestMain.h"

#include <QtTest>

#include <functional>
#include <memory>

using RecordBytes::hex;
using RecordBytes::written;

namespace
{

std::unique_ptr<Plot> plotAt(double resolution)
{
    auto plot = std::make_unique<Plot>(MPApplication::instance()->getMasterPlotSettings(), 1, nullptr);
    plot->ChangePlotResolution(resolution);
    return plot;
}

// All six values differ, so a write or read that swaps two fields changes the bytes or fails the
// comparison. attributesHex spells out the same values and has to be changed together with them.
Attributes someAttributes()
{
    Attributes a;
    a.fillPattern = 3;
    a.penPattern = 2;
    a.foreColor = 9;
    a.backColor = 4;
    a.lineThickness = 5;
    a.lineStyle = 6;
    return a;
}

// What someAttributes() looks like on a big-endian stream: a four-byte tag, the word 0001, then
// fillPattern 3, penPattern 2, foreColor 9, backColor 4, lineThickness 5 and lineStyle 6 in two
// bytes each, 18 bytes in all.
const char attributesHex[] = "F000001B 0001 0003 0002 0009 0004 0005 0006";

// The records a holder carries, each made with its fields set.
PlotObject holderOf(int type)
{
    PlotObject holder;
    // The code picks the object's class, which the static casts below rely on. Codes such as 13
    // and 14 make no object, and then just the flags are set.
    holder.setObjectData(type);
    AbstractPObject *object = holder.getObject();
    if (object)
        object->setAttributes(someAttributes());
    if (type == GroupObjectType) {
        auto *g = static_cast<GroupObject *>(object);
        g->frame = QRectF(1.5, 2, 300, 40);
        g->setValues(7, GroupObject::LegendGroup, 9, -1);
    } else if (type == LegendBoxObjectType) {
        static_cast<LegendBoxObject *>(object)->setBox(10, 20, 30, 40);
    } else if (type == PlotDataObjectType) {
        auto *d = static_cast<PlotDataObject *>(object);
        d->axisId = 2;
        d->nextId = -1;
    }
    // Has to come after setObjectData(), which sets the flags to 0.
    holder.setFlags(4);
    return holder;
}

// A QDataStream writes big-endian numbers and 64-bit doubles unless told otherwise, and the
// expected hex strings are built on those defaults.
QByteArray holderBytes(const PlotObject &holder)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    holder.writeToStream(out, 0);
    return bytes;
}

// Throws on every cut of bytes, reading each into a fresh record.
bool everyCutRefused(const QByteArray &bytes, const std::function<void(QDataStream &)> &read, int &failedAt)
{
    // Runs from the empty record to the one that lacks its last byte; the whole record is not
    // tried. failedAt is written only when a cut was accepted.
    for (int n = 0; n < bytes.size(); ++n) {
        QDataStream in(bytes.left(n));
        try {
            read(in);
        } catch (const MPException &) {
            continue;
        }
        failedAt = n;
        return false;
    }
    return true;
}

} // namespace

// QtTest calls the private slots in the order they are declared and runs a slot once for each row
// of its _data partner. The class has no fields, so a slot can run alone.
class tst_PlotObject : public QObject
{
    Q_OBJECT
private slots:
    void newHolderIsEmpty();
    void factoryByTypeCode_data();
    void factoryByTypeCode();
    void factoryReplacesTheHeldObject();
    void copiesAreDeep();
    void copyOfEmptyHolderKeepsFlags();
    void selfAssignmentKeepsObject();
    void setEmptyDeletesObject();
    void attributeValues();
    void holderRecordBytes_data();
    void holderRecordBytes();
    void holderRoundTrips_data();
    void holderRoundTrips();
    void holderCutsRefused_data();
    void holderCutsRefused();
    void unknownCodeReadsAsObjectlessHolder();
    void holderRefusesOtherTagAndVersion();
    void entryRecordBytes();
    void entryCutsRefused();
    void entryListReadsAsEntryByEntry_data();
    void entryListReadsAsEntryByEntry();
    void entrySelectionLevel_data();
    void entrySelectionLevel();
    void entryFlagSetters();
    void rectPtInCorner_data();
    void rectPtInCorner();
    void ptInLine_data();
    void ptInLine();
    void constrainLine_data();
    void constrainLine();
};

void tst_PlotObject::newHolderIsEmpty()
{
    const PlotObject holder;
    QCOMPARE(holder.getFlags(), short(1));
    QVERIFY(!holder.hasData());
    QCOMPARE(holder.getType(), short(-1));
}

void tst_PlotObject::factoryByTypeCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("type");
    QTest::newRow("negative") << -3 << -1;
    QTest::newRow("zero") << 0 << -1;
    QTest::newRow("line") << 1 << 1;
    QTest::newRow("table") << 8 << 8;
    QTest::newRow("group") << 10 << 10;
    QTest::newRow("plot frame") << 11 << 11;
    QTest::newRow("legend box") << 12 << 12;
    QTest::newRow("13 names nothing") << 13 << -1;
    QTest::newRow("14 names nothing") << 14 << -1;
    QTest::newRow("above 17") << 18 << -1;
    QTest::newRow("far above") << 32000 << -1;
}

void tst_PlotObject::factoryByTypeCode()
{
    QFETCH(int, code);
    QFETCH(int, type);
    PlotObject holder;
    holder.setObjectData(code);
    QCOMPARE(int(holder.getType()), type);
    QCOMPARE(holder.hasData(), type != -1);
    // Flags are 0 after the call whether or not an object was made, unlike the 1 of a new holder.
    QCOMPARE(holder.getFlags(), short(0));
    if (holder.hasData())
        QCOMPARE(holder.getObject()->getAttributes(), Attributes());
}

// setObjectData() on a filled holder drops the old object even if the new code names nothing: with
// 13 the legend box is gone and the flags fall from 5 to 0.
void tst_PlotObject::factoryReplacesTheHeldObject()
{
    PlotObject holder(new LegendBoxObject(QRectF(1, 2, 3, 4), someAttributes()));
    holder.setFlags(5);
    holder.setObjectData(13);
    QVERIFY(!holder.hasData());
    QCOMPARE(holder.getFlags(), short(0));
    holder.setObjectData(11);
    const auto *frame = static_cast<const PlotDataObject *>(holder.getObject());
    QCOMPARE(frame->axisId, short(0));
    QCOMPARE(frame->nextId, short(0));
    QVERIFY(frame->drawEnabled);
}

void tst_PlotObject::copiesAreDeep()
{
    PlotObject original(new LegendBoxObject(QRectF(1, 2, 3, 4), someAttributes()));
    original.setFlags(4);
    PlotObject copy(original);
    PlotObject assigned;
    assigned = original;
    // Changed after both copies were made: a copy that shared the object would now show the new
    // box instead of its own.
    static_cast<LegendBoxObject *>(original.getObject())->setBox(9, 9, 9, 9);
    // Pointers, because a braced list of holders would copy them once more and test those copies.
    for (const PlotObject *h : {&copy, &assigned}) {
        QVERIFY(h->getObject() != original.getObject());
        QCOMPARE(h->getFlags(), short(4));
        QCOMPARE(static_cast<const LegendBoxObject *>(h->getObject())->getFrame(), QRectF(1, 2, 3, 4));
        QCOMPARE(h->getObject()->getAttributes(), someAttributes());
    }
}

// Flags belong to the holder and not to the object, so the constructor and the assignment both
// copy them when there is no object.
void tst_PlotObject::copyOfEmptyHolderKeepsFlags()
{
    PlotObject empty;
    empty.setFlags(5);
    const PlotObject copy(empty);
    QVERIFY(!copy.hasData());
    QCOMPARE(copy.getFlags(), short(5));
    PlotObject full(new GroupObject(Attributes()));
    full = empty;
    QVERIFY(!full.hasData());
    QCOMPARE(full.getFlags(), short(5));
}

void tst_PlotObject::selfAssignmentKeepsObject()
{
    PlotObject holder(new GroupObject(3, 2, someAttributes()));
    const AbstractPObject *before = holder.getObject();
    PlotObject &same = holder;
    // Assigns the holder to itself. An operator= that deleted its object before copying the source
    // would lose the group here.
    holder = same;
    QCOMPARE(holder.getObject(), before);
    QCOMPARE(static_cast<const GroupObject *>(holder.getObject())->groupClass, short(2));
}

void tst_PlotObject::setEmptyDeletesObject()
{
    PlotObject holder(new GroupObject(Attributes()));
    holder.setFlags(6);
    holder.setEmpty();
    QVERIFY(!holder.hasData());
    QCOMPARE(holder.getFlags(), short(1));
}

// Attributes are also reached by number: 3 is foreColor, which someAttributes() sets to 9, and 6
// is lineStyle. 0 and 7 name no attribute; they read as -1, and writing to 0 changes nothing.
void tst_PlotObject::attributeValues()
{
    LegendBoxObject box(someAttributes());
    QCOMPARE(box.getAttributeValue(3), 9);
    QCOMPARE(box.getAttributeValue(7), -1);
    QCOMPARE(box.getAttributeValue(0), -1);
    box.setAttributeValue(0, 5);
    QCOMPARE(box.getAttributes(), someAttributes());
    box.setAttributeValue(6, 8);
    QCOMPARE(box.getAttributes().lineStyle, short(8));
}

void tst_PlotObject::holderRecordBytes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray head = hex("F000000E 0001 0004");
    const QByteArray attrs = hex(attributesHex);
    // Without an object the record ends after the head, and nothing in it tells that one is
    // absent.
    QTest::newRow("no object") << 13 << head;
    QTest::newRow("plot frame") << 11 << (head + hex("F000001F 0001 0002 FFFF 000B") + attrs);
    QTest::newRow("legend box") << 12
                                << (head + hex("F0000028 0001 4024000000000000 4034000000000000"
                                               "403E000000000000 4044000000000000 000C") +
                                    attrs);
    // The frame's 1.5, 2, 300 and 40 come first as doubles, so 4072C00000000000 is 300. Then
    // follow the four values of setValues(), with -1 as FFFF, and the type code 10 as 000A.
    QTest::newRow("group") << 10
                           << (head + hex("F0000012 0001 3FF8000000000000 4000000000000000"
                                          "4072C00000000000 4044000000000000 0007 0007 0009 FFFF 000A") +
                               attrs);
}

void tst_PlotObject::holderRecordBytes()
{
    QFETCH(int, type);
    QFETCH(QByteArray, expected);
    QCOMPARE(holderBytes(holderOf(type)).toHex(' '), expected.toHex(' '));
}

// There is no row without an object, because the test asks the object it read for its attributes.
void tst_PlotObject::holderRoundTrips_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("plot frame") << 11;
    QTest::newRow("legend box") << 12;
    QTest::newRow("group") << 10;
}

void tst_PlotObject::holderRoundTrips()
{
    QFETCH(int, type);
    const QByteArray bytes = holderBytes(holderOf(type));
    PlotObject read;
    // An object of the right class has to be in place before readFromStream(), since a holder
    // without one takes just its own fields. The call also zeroes the flags, so the 4 checked
    // below can only come from the stream.
    read.setObjectData(type);
    QDataStream in(bytes);
    read.readFromStream(in);
    QVERIFY(in.atEnd());
    QCOMPARE(read.getFlags(), short(4));
    QCOMPARE(read.getObject()->getAttributes(), someAttributes());
    QCOMPARE(holderBytes(read), bytes);
}

void tst_PlotObject::holderCutsRefused_data()
{
    holderRoundTrips_data();
    QTest::newRow("no object") << 14;
}

void tst_PlotObject::holderCutsRefused()
{
    QFETCH(int, type);
    const QByteArray bytes = holderBytes(holderOf(type));
    int failedAt = -1;
    // Kept in a variable so that failedAt has its value by the time the message is built.
    const bool refused = everyCutRefused(
        bytes,
        [type](QDataStream &in) {
            PlotObject read;
            read.setObjectData(type);
            read.readFromStream(in);
        },
        failedAt);
    QVERIFY2(refused, qPrintable(QStringLiteral("a cut to %1 bytes was read").arg(failedAt)));
}

void tst_PlotObject::unknownCodeReadsAsObjectlessHolder()
{
    // A legend box record behind a code that names nothing: only the
    // holder's own fields are taken.
    const QByteArray bytes = holderBytes(holderOf(12));
    PlotObject read;
    read.setObjectData(14);
    QDataStream in(bytes);
    read.readFromStream(in);
    QVERIFY(!read.hasData());
    QCOMPARE(read.getType(), short(-1));
    QCOMPARE(read.getFlags(), short(4));
}

void tst_PlotObject::holderRefusesOtherTagAndVersion()
{
    PlotObject holder;
    QCOMPARE(RecordBytes::readError(hex("F000000F 0001 0000"), holder), int(MP::ErrorId(9)));
    QCOMPARE(RecordBytes::readError(hex("F000000E 0002 0000"), holder), int(MP::ErrorId(10)));
    // Braces, because with parentheses this line would declare a function.
    PlotDataObject frame{Attributes()};
    QCOMPARE(RecordBytes::readError(hex("F000001F 0002 0000 0000 000B") + hex(attributesHex), frame),
             int(MP::ErrorId(10)));
}

void tst_PlotObject::entryRecordBytes()
{
    const PListObject fresh;
    QCOMPARE(written(fresh), hex("F0000019 0001 0001 0002 FFFF FFFF FFFF"));
    const PListObject entry(6, 1, 12, -3, 40);
    PListObject read;
    QDataStream in(written(entry));
    read.readFromStream(in);
    QCOMPARE(read, entry);
    // StreamBytes has to match what writeToStream() puts out: 4 bytes for the tag, 2 for the
    // version and 5 values of 2 make 16.
    QCOMPARE(written(entry).size(), int(PListObject::StreamBytes));
}

void tst_PlotObject::entryCutsRefused()
{
    const QByteArray bytes = written(PListObject(6, 1, 12, -3, 40));
    int failedAt = -1;
    QVERIFY2(everyCutRefused(bytes, [](QDataStream &in) { PListObject().readFromStream(in); }, failedAt),
             qPrintable(QString::number(failedAt)));
    // Twelve bytes hold tag, version and the first three values. Even so the entry keeps all five
    // old values: a refused read changes nothing.
    PListObject kept(4, 2, 3, 5, 6);
    QVERIFY(RecordBytes::readError(bytes.left(12), kept) != 0);
    QCOMPARE(kept, PListObject(4, 2, 3, 5, 6));
}

void tst_PlotObject::entryListReadsAsEntryByEntry_data()
{
    QTest::addColumn<int>("order");
    // The byte changed in the third entry's record (-1: none) and its value.
    QTest::addColumn<int>("damagedByte");
    QTest::addColumn<int>("value");
    for (const int order : {int(QDataStream::BigEndian), int(QDataStream::LittleEndian)}) {
        const char *name = order == QDataStream::BigEndian ? "big-endian" : "little-endian";
        const auto row = [&](const char *what, int byte, int value) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(what, name))) << order << byte << value;
        };
        // The low byte of the version comes first in the little-endian order.
        const int versionByte = order == QDataStream::BigEndian ? 5 : 4;
        row("whole", -1, 0);
        row("another tag", 0, 0x7F);
        row("another version", versionByte, 2);
        row("version 0", versionByte, 0);
        // Byte 13 lies in the fourth value, behind tag and version, so the record stays readable
        // and just the value changes: 7 becomes 0x55 in big-endian order.
        row("another link", 13, 0x55);
    }
}

void tst_PlotObject::entryListReadsAsEntryByEntry()
{
    QFETCH(int, order);
    QFETCH(int, damagedByte);
    QFETCH(int, value);
    const auto byteOrder = QDataStream::ByteOrder(order);
    const QVector<PListObject> entries = {PListObject(6, 1, 12, -3, 40), PListObject(), PListObject(-1, 2, 300, 7, -9),
                                          PListObject(0x1234, 0, 0x7FFF, -32768, 1)};
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setByteOrder(byteOrder);
        for (const PListObject &entry : entries)
            entry.writeToStream(out);
    }
    // Two records of 16 bytes come before the third, so damagedByte 5 means byte 37 of the list.
    if (damagedByte >= 0)
        bytes[2 * PListObject::StreamBytes + damagedByte] = char(value);
    struct Read {
        QVector<PListObject> entries;
        int error = 0;
        int message = 0;
        int afterEntries = 0;
    };
    const auto read = [&](const QByteArray &record, bool asList) {
        Read result;
        result.entries = QVector<PListObject>(entries.size(), PListObject(4, 2, 3, 5, 6));
        QDataStream in(record);
        in.setByteOrder(byteOrder);
        try {
            if (asList) {
                PListObject::readList(in, result.entries.data(), result.entries.size());
            } else {
                // Reads into a copy and takes it over only when all entries went through. A
                // failure skips the assignment, so readList() is held to the same rule: a refused
                // list leaves its target as it was.
                QVector<PListObject> oneByOne = result.entries;
                for (PListObject &entry : oneByOne)
                    entry.readFromStream(in);
                result.entries = oneByOne;
            }
        } catch (const MPException &e) {
            result.error = e.errorId;
            result.message = e.errorStringId;
        }
        char next = 0;
        result.afterEntries = in.readRawData(&next, 1) == 1 && next == 'a';
        return result;
    };
    // Every cut of the list, and the list whole with bytes after it.
    for (int length = 0; length <= bytes.size(); ++length) {
        const QByteArray record = length < bytes.size() ? bytes.left(length) : bytes + QByteArray("after");
        const Read list = read(record, true);
        const Read single = read(record, false);
        const QString where = QStringLiteral("cut at %1").arg(length);
        QVERIFY2(list.error == single.error, qPrintable(where));
        QVERIFY2(list.message == single.message, qPrintable(where));
        QVERIFY2(list.entries == single.entries, qPrintable(where));
        if (length == bytes.size()) {
            // Bytes 0 to 5 are tag and version, where a change is refused; from byte 6 on there
            // are values, where it is not.
            QCOMPARE(list.error == 0, damagedByte < 0 || damagedByte >= 6);
            // Asked of the list alone: readList() moves past all 64 bytes even when it refuses the
            // third entry, while reading one by one stops at that entry.
            QVERIFY(list.afterEntries);
            if (damagedByte < 0)
                QCOMPARE(list.entries, entries);
        } else {
            QVERIFY2(list.error != 0, qPrintable(where));
        }
    }
}

// Bit 2 marks the entry as selected and counts 1; bits 8 and 16 add 1 each, so 2|8|16 gives 3.
// Without bit 2 the level is 0 even with both of them set.
void tst_PlotObject::entrySelectionLevel_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("level");
    QTest::newRow("unselected") << 4 << 0;
    QTest::newRow("unselected with level bits") << (4 | 8 | 16) << 0;
    QTest::newRow("selected") << (2 | 4) << 1;
    QTest::newRow("level 1 bit") << (2 | 8) << 2;
    QTest::newRow("level 2 bit") << (2 | 16) << 2;
    QTest::newRow("both bits") << (2 | 8 | 16) << 3;
}

void tst_PlotObject::entrySelectionLevel()
{
    QFETCH(int, flags);
    QFETCH(int, level);
    QCOMPARE(PListObject(short(flags), 2, 0, -1, -1).getSelectionLevel(), level);
}

// Each flag setter touches its own bit: 6 loses 4 and becomes 2, gains 16 to make 18, then loses 2
// and ends at 16. initToEmpty() and setValues() leave the last two values in place.
void tst_PlotObject::entryFlagSetters()
{
    PListObject entry(6, 2, 7, 3, -1);
    entry.setVisible(false);
    QCOMPARE(entry.flags, short(2));
    entry.setSelLevel2(true);
    entry.setSelected(false);
    QCOMPARE(entry.flags, short(16));
    entry.initToEmpty();
    QCOMPARE(entry, PListObject(1, 0, -1, 3, -1));
    entry.setValues(4, 1, 9);
    QCOMPARE(entry, PListObject(4, 1, 9, 3, -1));
}

// Codes 0 to 3 are the corners, clockwise from the top left, 4 to 7 the edges from the top in the
// same direction, and -1 is a miss. A corner wins over the edges that meet there: (100, 100) lies
// on two edges and gives 0.
void tst_PlotObject::rectPtInCorner_data()
{
    QTest::addColumn<double>("resolution");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<int>("code");
    // rect (100, 100, 200, 100), a hairline: one unit of band.
    QTest::newRow("100 % corner over band") << 72.0 << QPointF(100, 100) << 0;
    QTest::newRow("100 % corner square edge") << 72.0 << QPointF(103.5, 103.5) << 0;
    QTest::newRow("100 % top right") << 72.0 << QPointF(297, 103) << 1;
    QTest::newRow("100 % bottom right") << 72.0 << QPointF(303, 197) << 2;
    QTest::newRow("100 % bottom left") << 72.0 << QPointF(97, 203) << 3;
    QTest::newRow("100 % top band") << 72.0 << QPointF(150, 101.5) << 4;
    QTest::newRow("100 % right band") << 72.0 << QPointF(299, 150) << 5;
    QTest::newRow("100 % bottom band") << 72.0 << QPointF(150, 199) << 6;
    QTest::newRow("100 % left band") << 72.0 << QPointF(99.2, 150) << 7;
    QTest::newRow("100 % inside") << 72.0 << QPointF(150, 150) << -1;
    // The reach shrinks as the resolution grows: 3.5 from the corner hits at 72 and misses at 144,
    // where 1.9 still hits. Outside the left edge, 0.8 hits at 72 and misses at 144, where 0.4
    // hits.
    QTest::newRow("200 % small corners") << 144.0 << QPointF(103.5, 103.5) << -1;
    QTest::newRow("200 % corner") << 144.0 << QPointF(101.9, 101.9) << 0;
    QTest::newRow("200 % top band") << 144.0 << QPointF(150, 101.4) << 4;
    QTest::newRow("200 % narrower band") << 144.0 << QPointF(99.2, 150) << -1;
    QTest::newRow("200 % left band") << 144.0 << QPointF(99.6, 150) << 7;
}

void tst_PlotObject::rectPtInCorner()
{
    QFETCH(double, resolution);
    QFETCH(QPointF, point);
    QFETCH(int, code);
    const auto plot = plotAt(resolution);
    const LegendBoxObject box{Attributes()};
    QCOMPARE(box.rectPtInCorner(QRectF(100, 100, 200, 100), plot.get(), point), code);
}

// With tolerance 0 a squared distance of 2 still hits: (1, 1) seen from the origin, or (6, 4) from
// the diagonal. (1, 1.1) gives 2.21 and misses. Beside a line, 1.4 gives 1.96 and hits, 1.5 gives
// 2.25 and misses.
void tst_PlotObject::ptInLine_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("hit");
    QTest::newRow("start equals end, within") << QPointF(1, 1) << QPointF(0, 0) << QPointF(0, 0) << 0.0 << true;
    QTest::newRow("start equals end, beyond") << QPointF(1, 1.1) << QPointF(0, 0) << QPointF(0, 0) << 0.0 << false;
    QTest::newRow("squared distance compared")
        << QPointF(5, 1.4) << QPointF(0, 0) << QPointF(10, 0) << 0.0 << true;
    QTest::newRow("just off") << QPointF(5, 1.5) << QPointF(0, 0) << QPointF(10, 0) << 0.0 << false;
    QTest::newRow("tolerance widens") << QPointF(5, 1.7) << QPointF(0, 0) << QPointF(10, 0) << 1.0 << true;
    // Hits 30 units beyond the end, because the distance is taken to the endless line through both
    // points.
    QTest::newRow("past the end, not clamped")
        << QPointF(40, 0.5) << QPointF(0, 0) << QPointF(10, 0) << 0.0 << true;
    QTest::newRow("diagonal") << QPointF(6, 4) << QPointF(0, 0) << QPointF(10, 10) << 0.0 << true;
}

void tst_PlotObject::ptInLine()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(double, tolerance);
    QFETCH(bool, hit);
    const GroupObject g{Attributes()};
    QCOMPARE(g.ptInLine(point, start, end, tolerance), hit);
}

// The line from the anchor snaps to horizontal, vertical or a 45-degree diagonal. For a diagonal
// the longer leg counts for both: (110, 93) is 10 right and 7 up and becomes (110, 90), while
// (110, 103) with legs 10 and 3 becomes horizontal.
void tst_PlotObject::constrainLine_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPointF>("result");
    // Anchor (100, 100).
    QTest::newRow("near horizontal") << QPointF(110, 103) << QPointF(110, 100);
    QTest::newRow("near vertical") << QPointF(103, 90) << QPointF(100, 90);
    QTest::newRow("on the diagonal") << QPointF(110, 110) << QPointF(110, 110);
    QTest::newRow("diagonal left down") << QPointF(90, 110) << QPointF(90, 110);
    QTest::newRow("flatter diagonal up") << QPointF(110, 93) << QPointF(110, 90);
    QTest::newRow("steeper diagonal up") << QPointF(106, 90) << QPointF(110, 90);
    QTest::newRow("steeper diagonal left up") << QPointF(94, 90) << QPointF(90, 90);
}

void tst_PlotObject::constrainLine()
{
    QFETCH(QPointF, point);
    QFETCH(QPointF, result);
    QCOMPARE(AbstractPObject::constrainLine(point, QPointF(100, 100)), result);
}

MP_TEST_MAIN(tst_PlotObject)
#include "tst_plotobject.moc"
