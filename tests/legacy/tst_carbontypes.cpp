/*
 * Checks the stream layout, the conversions and the code tables of the Carbon record types with Qt
 * Test. Small helpers write a record to a byte array or read one back together with the stream's
 * status, and the tests compare the result with fixed hex strings or records. A slot with a _data
 * partner runs once for each row of that table, so the column names and types there must match its
 * QFETCH lines.
 */
#include "core/CarbonTypes.h"

#include <QtTest>


// Keeps no state between slots. Qt Test pairs a test with its table by the _data suffix, so both
// have to be renamed together.
class tst_CarbonTypes : public QObject
{
    Q_OBJECT
private slots:
    void pointTakesHorizontalFirst();
    void bytes_data();
    void bytes();
    void shortStreamGivesZeros_data();
    void shortStreamGivesZeros();
    void carbonArrays();
    void rectangles_data();
    void rectangles();
    void colours_data();
    void colours();
    void codeMaps_data();
    void codeMaps();
    void volumeAndFixed();
};

namespace
{

// Sets the byte order explicitly, so one helper serves both the big-endian and the little-endian
// rows.
template <typename Record>
QByteArray bytesOf(const Record &record, QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(order);
    out << record;
    return bytes;
}

// Takes the record by value as the starting content. A caller can pass values that differ from the
// expected ones, so that a field the read leaves alone shows up. status must not be null.
template <typename Record>
Record readBack(const QByteArray &bytes, Record record, QDataStream::Status *status,
                QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QDataStream in(bytes);
    in.setByteOrder(order);
    in >> record;
    *status = in.status();
    return record;
}

// For functions that write to a stream themselves, such as the array writers; the stream keeps
// QDataStream's default big-endian order.
template <typename Write> QByteArray written(Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

void tst_CarbonTypes::pointTakesHorizontalFirst()
{
    const Carbon_Point point(3, 7);
    QCOMPARE(point.h, qint16(3));
    QCOMPARE(point.v, qint16(7));
    // The constructor takes h before v but the stream holds v first, so (3, 7) is written as 0007
    // 0003.
    QCOMPARE(bytesOf(point).toHex(), QByteArray("00070003"));
    QCOMPARE(Carbon_Point().v, qint16(0));
    QCOMPARE(Carbon_Point().h, qint16(0));
}

void tst_CarbonTypes::bytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("littleEndian");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("rect top, left, bottom, right") << 0 << false << QByteArray::fromHex("00010002fffd8000");
    // Little-endian order swaps the bytes inside each field and leaves the order of the fields
    // alone.
    QTest::newRow("rect little-endian") << 0 << true << QByteArray::fromHex("01000200fdff0080");
    QTest::newRow("point v, h") << 1 << false << QByteArray::fromHex("7ffffff6");
    QTest::newRow("colour red, green, blue") << 2 << false << QByteArray::fromHex("12ffabcdffff");
}

void tst_CarbonTypes::bytes()
{
    QFETCH(int, kind);
    QFETCH(bool, littleEndian);
    QFETCH(QByteArray, bytes);
    const auto order = littleEndian ? QDataStream::LittleEndian : QDataStream::BigEndian;
    QDataStream::Status status = QDataStream::Ok;
    // The kind selects the record type: 0 rectangle, 1 point, anything else colour. The values
    // built here must match the hex strings in the table.
    switch (kind) {
    case 0: {
        const Carbon_Rect rect(1, 2, -3, -32768);
        QCOMPARE(bytesOf(rect, order).toHex(), bytes.toHex());
        QVERIFY(readBack(bytes, Carbon_Rect(0, 0, 0, 0), &status, order) == rect);
        break;
    }
    case 1: {
        const Carbon_Point point(-10, 32767);
        QCOMPARE(bytesOf(point, order).toHex(), bytes.toHex());
        QVERIFY(readBack(bytes, Carbon_Point(), &status, order) == point);
        break;
    }
    default: {
        const Carbon_RGBColor color(0x12FF, 0xABCD, 0xFFFF);
        QCOMPARE(bytesOf(color, order).toHex(), bytes.toHex());
        QVERIFY(readBack(bytes, Carbon_RGBColor(0, 0, 0), &status, order) == color);
        break;
    }
    }
    QCOMPARE(status, QDataStream::Ok);
}

void tst_CarbonTypes::shortStreamGivesZeros_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    // One byte short of the eight a rectangle needs, so three edges are complete and the fourth is
    // cut.
    QTest::newRow("rect of seven bytes") << 0 << QByteArray::fromHex("00010002000300");
    QTest::newRow("rect of nothing") << 0 << QByteArray();
    QTest::newRow("point of three bytes") << 1 << QByteArray::fromHex("000100");
    QTest::newRow("colour of four bytes") << 2 << QByteArray::fromHex("00010002");
}

void tst_CarbonTypes::shortStreamGivesZeros()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QDataStream::Status status = QDataStream::Ok;
    switch (kind) {
    case 0:
        // The starting fives must be gone, and so must the edges that were read whole: the seven
        // bytes 0001 0002 0003 00 give 0, 0, 0, 0 and not 1, 2, 3, 0.
        QVERIFY(readBack(bytes, Carbon_Rect(5, 5, 5, 5), &status) == Carbon_Rect(0, 0, 0, 0));
        break;
    case 1:
        QVERIFY(readBack(bytes, Carbon_Point(5, 5), &status) == Carbon_Point(0, 0));
        break;
    default:
        QVERIFY(readBack(bytes, Carbon_RGBColor(5, 5, 5), &status) == Carbon_RGBColor(0, 0, 0));
        break;
    }
    QCOMPARE(status, QDataStream::ReadPastEnd);
}

void tst_CarbonTypes::carbonArrays()
{
    const Carbon_Rect rects[] = {Carbon_Rect(1, 2, 3, 4), Carbon_Rect(-1, 0, 32767, -32768)};
    // The arrays carry no count of their own, only the records one after another, so the reader
    // has to be told how many to expect.
    QCOMPARE(written([&](QDataStream &s) { writeCarbonRectArray(s, rects, 2); }).toHex(),
             QByteArray("0001000200030004ffff00007fff8000"));
    const Carbon_Point points[] = {Carbon_Point(3, 7), Carbon_Point(-2, 1)};
    QCOMPARE(written([&](QDataStream &s) { writeCarbonPointArray(s, points, 2); }).toHex(),
             QByteArray("000700030001fffe"));

    QDataStream rectsIn(hex("0001000200030004ffff00007fff8000"));
    Carbon_Rect readRects[2] = {Carbon_Rect(9, 9, 9, 9), Carbon_Rect(9, 9, 9, 9)};
    readCarbonRectArray(rectsIn, readRects, 2);
    QCOMPARE(rectsIn.status(), QDataStream::Ok);
    QVERIFY(readRects[0] == rects[0]);
    QVERIFY(readRects[1] == rects[1]);

    // The second point is cut short: all of it reads as zero.
    QDataStream pointsIn(hex("000700030001"));
    Carbon_Point readPoints[2] = {Carbon_Point(5, 5), Carbon_Point(5, 5)};
    readCarbonPointArray(pointsIn, readPoints, 2);
    QCOMPARE(pointsIn.status(), QDataStream::ReadPastEnd);
    // The first point was complete before the stream ran out and keeps its values.
    QVERIFY(readPoints[0] == Carbon_Point(3, 7));
    QVERIFY(readPoints[1] == Carbon_Point(0, 0));
}

// No application object is created. The moc file is included after the class because the class is
// declared in this source file; the slots defined below still belong to it.
QTEST_APPLESS_MAIN(tst_CarbonTypes)
#include "tst_carbontypes.moc"

void tst_CarbonTypes::rectangles_data()
{
    QTest::addColumn<QVector<int>>("rect");
    QTest::addColumn<QVector<int>>("edges");
    // The edges are taken while the table is built, so the conversions run here and rectangles()
    // only compares the two lists.
    const auto edgesOf = [](const Carbon_Rect &r) { return QVector<int>{r.top, r.left, r.bottom, r.right}; };
    // Left 0.5 becomes 1 and top -0.5 becomes 0. Right is 0.5 + 10.5 = 11 and bottom is -0.5 + 2.5
    // = 2.
    QTest::newRow("QRectF rounds each edge") << edgesOf(Carbon_Rect(QRectF(0.5, -0.5, 10.5, 2.5))) << QVector<int>{0, 1, 2, 11};
    // Rounding goes towards positive infinity, not away from zero: -2.5 becomes -2 and -3.5
    // becomes -3.
    QTest::newRow("halves go upwards") << edgesOf(Carbon_Rect(QRectF(-2.5, -3.5, 0, 0))) << QVector<int>{-3, -2, -3, -2};
    // QRect's right and bottom are the last pixels inside: 10 + 30 - 1 = 39 and 20 + 40 - 1 = 59.
    QTest::newRow("QRect keeps right and bottom") << edgesOf(Carbon_Rect(QRect(10, 20, 30, 40))) << QVector<int>{20, 10, 59, 39};
    QTest::newRow("QSize") << edgesOf(Carbon_Rect(QSize(7, 9))) << QVector<int>{0, 0, 9, 7};
    // 65539 does not fit 16 bits and wraps to 3 instead of being clamped to 32767.
    QTest::newRow("low 16 bits") << edgesOf(Carbon_Rect(QRectF(65536 + 3, 0, 0, 0))) << QVector<int>{0, 3, 0, 3};
    // The right edge is computed from the NaN left edge, so both become 0, while top 1 and bottom
    // 1 + 3 = 4 are unaffected.
    QTest::newRow("not a number") << edgesOf(Carbon_Rect(QRectF(qQNaN(), 1, 2, 3))) << QVector<int>{1, 0, 4, 0};
    QTest::newRow("CRect") << edgesOf(Carbon_Rect(CRect{1, 2, 3, 4})) << QVector<int>{1, 2, 3, 4};
}

void tst_CarbonTypes::rectangles()
{
    QFETCH(QVector<int>, rect);
    QFETCH(QVector<int>, edges);
    QCOMPARE(rect, edges);
    const QRect r(10, 20, 30, 40);
    const Carbon_Rect c(r);
    // getRect() treats right and bottom as inclusive and restores the QRect. The next two use
    // plain differences, 39 - 10 = 29 and 59 - 20 = 39, and come out one smaller each way.
    QCOMPARE(c.getRect(), r);
    QCOMPARE(c.getRectF(), QRectF(10, 20, 29, 39));
    QCOMPARE(c.getSize(), QSize(29, 39));
    QCOMPARE(Carbon_Point(QPointF(2.5, -2.5)), Carbon_Point(3, -2));
    QCOMPARE(Carbon_Point(QSizeF(1.4, 1.6)).getQSize(), QSize(1, 2));
    QCOMPARE(Carbon_Point(CPoint{7, 3}).getPoint(), QPoint(3, 7));
}

void tst_CarbonTypes::colours_data()
{
    QTest::addColumn<QVector<int>>("components");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<uint>("asLong");
    // An 8-bit component sits in the high byte of the 16-bit one, and the long value holds red in
    // bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
    QTest::newRow("from a QColor") << QVector<int>{0xFF00, 0x8000, 0x0100} << QColor(255, 128, 1) << 0xFF8001u;
    QTest::newRow("high bytes only") << QVector<int>{0x12FF, 0, 0xFFFF} << QColor(0x12, 0, 0xFF) << 0x1200FFu;
}

void tst_CarbonTypes::colours()
{
    QFETCH(QVector<int>, components);
    QFETCH(QColor, colour);
    const Carbon_RGBColor rgb{quint16(components[0]), quint16(components[1]), quint16(components[2])};
    QFETCH(uint, asLong);
    QCOMPARE(rgb.getColor(), colour);
    QCOMPARE(uint(rgb.getAsLONG()), asLong);
    QCOMPARE(Carbon_RGBColor(QColor(255, 128, 1)), Carbon_RGBColor(0xFF00, 0x8000, 0x0100));
    // Going through QColor drops the low bytes, 0x12FF becoming 0x1200, but the colour itself must
    // not change.
    QCOMPARE(Carbon_RGBColor(rgb.getColor()).getColor(), colour);
}

void tst_CarbonTypes::codeMaps_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<int>("thickness");
    // The index and pattern columns belong to the colour constant, the last two columns to the
    // row's position: 30 is in row 0, so old code 0 must give index 2 and thickness 0.
    QTest::newRow("white 30, 0") << 30 << 0 << 11 << 2 << 0;
    QTest::newRow("blue 409, 1") << 409 << 1 << 12 << 1 << 3;
    QTest::newRow("red 205, 2") << 205 << 2 << 15 << 4 << 6;
    QTest::newRow("magenta 137, 3") << 137 << 3 << 8 << 0 << 8;
    QTest::newRow("green 341, 4") << 341 << 4 << 3 << 3 << 2;
    QTest::newRow("cyan 273, 5") << 273 << 5 << 4 << 5 << 4;
    QTest::newRow("yellow 69, 6") << 69 << 6 << 7 << 6 << 5;
    QTest::newRow("black 33, 7") << 33 << 7 << 1 << 7 << 7;
    // Codes outside the tables fall back to index 7, pattern 1, old index 7 and thickness 0.
    QTest::newRow("-1") << -1 << 7 << 1 << 7 << 0;
    QTest::newRow("8") << 8 << 7 << 1 << 7 << 0;
}

void tst_CarbonTypes::codeMaps()
{
    QFETCH(int, code);
    QFETCH(int, index);
    QFETCH(int, pattern);
    QFETCH(int, oldIndex);
    QFETCH(int, thickness);
    // The colour constants in the first column; the small codes 0 to 8 go by the row's order.
    static const int small[] = {30, 409, 205, 137, 341, 273, 69, 33};
    int order = -1;
    for (int i = 0; i < 8; ++i)
        if (small[i] == code)
            order = i;
    QCOMPARE(int(Carbon_ConvertIndexColor(short(code))), index);
    QCOMPARE(int(Carbon_MapColorIndexToPatternIndex(short(code))), pattern);
    // A colour constant is replaced by its position, 341 by 4 for example; -1 and 8 are not in the
    // list and are passed on unchanged.
    const short smallCode = short(order >= 0 ? order : code);
    QCOMPARE(int(Carbon_ConvertOldMPIndexColor(smallCode)), oldIndex);
    QCOMPARE(int(Carbon_ConvertOldPThick(smallCode)), thickness);
}

void tst_CarbonTypes::volumeAndFixed()
{
    // A default record is 76 bytes: 64 zero bytes of name, then 12 bytes of 0xFF.
    QCOMPARE(bytesOf(Carbon_VolInfo()).toHex(), (QByteArray(64, '\0') + QByteArray(12, char(0xFF))).toHex());
    QDataStream::Status status = QDataStream::Ok;
    Carbon_VolInfo read = readBack(QByteArray(76, 'a'), Carbon_VolInfo(), &status);
    QCOMPARE(status, QDataStream::Ok);
    QCOMPARE(read.name, QByteArray(64, 'a'));
    QCOMPARE(read.fourth, qint16(0x6161));
    // One byte less than the full record must be reported as a read past the end.
    readBack(QByteArray(75, 'a'), Carbon_VolInfo(), &status);
    QCOMPARE(status, QDataStream::ReadPastEnd);

    const Carbon_Fixed fixed(0x00480000);
    // A fixed number is its 32-bit value divided by 65536: 0x00480000 is 72 * 65536.
    QCOMPARE(fixed.toDouble(), 72.0);
    QCOMPARE(bytesOf(fixed).toHex(), QByteArray("00480000"));
    // The value is signed: 0xFFFF8000 is -32768, and -32768 / 65536 = -0.5.
    QCOMPARE(readBack(hex("FFFF8000"), Carbon_Fixed(), &status).toDouble(), -0.5);
    const Carbon_ColorSpec spec(-2, Carbon_RGBColor(1, 2, 3));
    // The value comes first, -2 as fffe, followed by red, green and blue.
    QCOMPARE(bytesOf(spec).toHex(), QByteArray("fffe000100020003"));
    QVERIFY(readBack(bytesOf(spec), Carbon_ColorSpec(), &status) == spec);
}
