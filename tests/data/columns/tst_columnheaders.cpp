/*
 * Tests the stored records of a number format and of a column header, byte for byte, and how their
 * readers refuse bad input. A header record ends with a nested number format record, so the format
 * tests come first and the header tests build on the same tags and error codes. Good records are
 * written, compared with fixed hex and read back into an object holding other values. Bad ones go
 * through readThrows, after which the object must equal a copy taken before the read. The
 * remaining tests cover defaults, changing the format alone and the alignment codes.
 */
#include "ColumnTestHelpers.h"
#include "data/columns/ColumnInfo.h"
#include "core/NumberFormat.h"
#include "support/MPTestMain.h"

using namespace ColumnTest;

namespace
{

// The arguments follow the order of the fields in the record: decimal, date, time, digits, flags.
// A call can thus be compared with the hex from left to right, after the 4-byte tag and the 2-byte
// version.
NumberFormat makeFormat(short decimal, short date, short time, short digits, unsigned short flags)
{
    NumberFormat format;
    format.setDecimalFormat(decimal);
    format.setDateFormat(date);
    format.setTimeFormat(time);
    format.setDigits(digits);
    format.setFlags(flags);
    return format;
}

// Name "Ab", red on white, Helvetica 12 bold, centred, general notation with
// 4 digits and trailing zeros.
ColumnInfo sampleHeader()
{
    // The background colour is never set, so the white in the record below is the default of a new
    // header.
    ColumnInfo info(makeFormat(2, 0, 0, 4, NumberFormat::ShowTrailingZeros), QStringLiteral("Ab"));
    info.setTextColor(QColor(255, 0, 0));
    QFont font(QStringLiteral("Helvetica"), 12);
    font.setBold(true);
    info.setFont(font);
    info.setAlignment(2);
    return info;
}

// The record of sampleHeader, field by field.
const char *const SampleHeaderHex = "f0000002 0001"
                                    "00000004 0041 0062"                      // name
                                    "01 ffff ffff 0000 0000 0000"             // red, opaque
                                    "01 ffff ffff ffff ffff 0000"             // white, opaque
                                    "00000012 0048 0065 006c 0076 0065 0074 0069 0063 0061" // family
                                    "000c 01 00 00"                           // 12 points, bold
                                    "0002"                                    // alignment
                                    "f0000001 0001 0002 0000 0000 0004 0001"; // number format

// Compares just the font properties the record keeps, as a font read back need not match in the
// others. A failed QCOMPARE leaves this helper but not the test that called it, so both tests call
// it as their last step.
void compareHeaders(const ColumnInfo &a, const ColumnInfo &b)
{
    QCOMPARE(a.getColumnName(), b.getColumnName());
    QCOMPARE(a.getTextColor(), b.getTextColor());
    QCOMPARE(a.getBackgroundColor(), b.getBackgroundColor());
    QCOMPARE(a.getFont().family(), b.getFont().family());
    QCOMPARE(a.getFont().pointSize(), b.getFont().pointSize());
    QCOMPARE(a.getFont().bold(), b.getFont().bold());
    QCOMPARE(a.getFont().italic(), b.getFont().italic());
    QCOMPARE(a.getFont().underline(), b.getFont().underline());
    QCOMPARE(a.getAlignment(), b.getAlignment());
    QVERIFY(a.getNumberFormat() == b.getNumberFormat());
}

} // namespace

class tst_ColumnHeaders : public QObject
{
    Q_OBJECT
private slots:
    void numberFormatRecord_data();
    void numberFormatRecord();
    void numberFormatRefusesBadRecords_data();
    void numberFormatRefusesBadRecords();
    void columnInfoDefaults();
    void columnInfoRecordBytes();
    void columnInfoRoundTrip_data();
    void columnInfoRoundTrip();
    void columnInfoRefusesBadRecords_data();
    void columnInfoRefusesBadRecords();
    void columnInfoRefusesEveryCut();
    void setNumberFormatChangesOnlyTheFormat();
    void alignmentCodes_data();
    void alignmentCodes();
};

// Flags are passed as int because 0xffff does not fit in a short. Negative fields are stored in
// two's complement: -300 is 65536 - 300 = 65236, or fed4.
void tst_ColumnHeaders::numberFormatRecord_data()
{
    QTest::addColumn<short>("decimal");
    QTest::addColumn<short>("date");
    QTest::addColumn<short>("time");
    QTest::addColumn<short>("digits");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("default") << short(0) << short(0) << short(0) << short(0) << 0
                             << hex("f0000001 0001 0000 0000 0000 0000 0000");
    QTest::newRow("fixed, date 13, time 9, 6 digits, relative")
        << short(1) << short(13) << short(9) << short(6) << 0x4 << hex("f0000001 0001 0001 000d 0009 0006 0004");
    QTest::newRow("negative fields, every flag bit")
        << short(-1) << short(-300) << short(32767) << short(-32768) << 0xffff
        << hex("f0000001 0001 ffff fed4 7fff 8000 ffff");
}

// The record is 16 bytes and gives back all five fields.
void tst_ColumnHeaders::numberFormatRecord()
{
    QFETCH(short, decimal);
    QFETCH(short, date);
    QFETCH(short, time);
    QFETCH(short, digits);
    QFETCH(int, flags);
    QFETCH(QByteArray, bytes);
    const NumberFormat format = makeFormat(decimal, date, time, digits, (unsigned short)flags);
    QCOMPARE(bytes.size(), 16);
    // The second argument must leave no trace in the bytes: with 7 the record still holds version
    // 0001 and equals what the stream operator writes.
    QCOMPARE(written([&](QDataStream &s) { format.writeToStream(s, 7); }), bytes);
    QCOMPARE(written([&](QDataStream &s) { s << format; }), bytes);

    // All fields start at 9, so a field the reader skipped would show up in the row of zeros.
    NumberFormat read = makeFormat(9, 9, 9, 9, 9);
    QDataStream in(bytes);
    in >> read;
    QVERIFY(in.status() == QDataStream::Ok);
    // The reader must use up exactly its 16 bytes, since in files other data can follow the record
    // directly.
    QVERIFY(in.atEnd());
    QCOMPARE(read.getDecimalFormat(), decimal);
    QCOMPARE(read.getDateFormat(), date);
    QCOMPARE(read.getTimeFormat(), time);
    QCOMPARE(read.getDigits(), digits);
    QCOMPARE(int(read.getFlags()), flags);
}

// The codes tell the failures apart: a wrong tag gives 9 and 14, any version but 1 gives 10 and
// 15, and a record that ends after a good tag and version gives 12 and 14.
void tst_ColumnHeaders::numberFormatRefusesBadRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("message");
    QTest::newRow("header tag") << hex("f0000002 0001 0001 0002 0003 0004 0005") << 9 << 14;
    QTest::newRow("version 2") << hex("f0000001 0002 0001 0002 0003 0004 0005") << 10 << 15;
    QTest::newRow("version 0") << hex("f0000001 0000 0001 0002 0003 0004 0005") << 10 << 15;
    QTest::newRow("flags cut") << hex("f0000001 0001 0001 0002 0003 0004 00") << 12 << 14;
    // QDataStream delivers 0 when it has no bytes left, so an empty record fails as a wrong tag
    // and not as a short one.
    QTest::newRow("empty") << QByteArray() << 9 << 14;
}

// A refused record leaves the format as it was.
void tst_ColumnHeaders::numberFormatRefusesBadRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(int, message);
    // Each of these values differs from the field at the same place in the bad records (3 against
    // 1, 4 against 2 and so on), so even a partly applied read would be noticed.
    const NumberFormat before = makeFormat(3, 4, 5, 6, 7);
    NumberFormat format = before;
    MP_COMPARE_THROWN(readThrows(bytes, [&](QDataStream &s) { format.readFromStream(s); }), error, message);
    QVERIFY(format == before);
}

// The defaults matter to callers that set just a name or a format: black on white, solid brushes,
// the application's default font and alignment 1, which is right-aligned.
void tst_ColumnHeaders::columnInfoDefaults()
{
    const ColumnInfo info(QStringLiteral("Time"));
    QCOMPARE(info.getColumnName(), QStringLiteral("Time"));
    QVERIFY(info.getNumberFormat() == NumberFormat());
    QCOMPARE(info.getTextColor(), QColor(Qt::black));
    QCOMPARE(info.getBackgroundColor(), QColor(Qt::white));
    QCOMPARE(info.getTextBrush().style(), Qt::SolidPattern);
    QCOMPARE(info.getBackgroundBrush().style(), Qt::SolidPattern);
    QCOMPARE(info.getAlignment(), short(1));
    QCOMPARE(info.getFont(), QFont());

    // Passing a format to the constructor must not disturb the other defaults, so the alignment is
    // checked again.
    const NumberFormat format = makeFormat(1, 2, 3, 4, 5);
    const ColumnInfo formatted(format, QStringLiteral("x"));
    QVERIFY(formatted.getNumberFormat() == format);
    QCOMPARE(formatted.getColumnName(), QStringLiteral("x"));
    QCOMPARE(formatted.getAlignment(), short(1));
}

void tst_ColumnHeaders::columnInfoRecordBytes()
{
    const ColumnInfo info = sampleHeader();
    const QByteArray expected = hex(SampleHeaderHex);
    // As with the number format, the second argument does not change the bytes, and both ways of
    // writing must agree.
    QCOMPARE(written([&](QDataStream &s) { info.writeToStream(s, 3); }), expected);
    QCOMPARE(written([&](QDataStream &s) { s << info; }), expected);

    // The name starts as "old", so the comparison at the end shows that the read replaced it.
    ColumnInfo read(QStringLiteral("old"));
    QDataStream in(expected);
    in >> read;
    QVERIFY(in.status() == QDataStream::Ok);
    QVERIFY(in.atEnd());
    compareHeaders(read, info);
}

// Covers what the fixed sample leaves out: null and empty names, italic and underline, other
// backgrounds, letters outside ASCII and an alignment without a meaning of its own.
void tst_ColumnHeaders::columnInfoRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<short>("alignment");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("background");
    QTest::newRow("null name") << QString() << short(0) << false << false << QColor(Qt::white);
    QTest::newRow("empty name") << QStringLiteral("") << short(1) << true << false << QColor(1, 2, 3);
    QTest::newRow("alignment 2") << QStringLiteral("Dose (mg)") << short(2) << false << true << QColor(Qt::yellow);
    QTest::newRow("alignment -7") << QStringLiteral("\u00e9t\u00e9 \u03bb") << short(-7) << true << true
                                  << QColor(Qt::black);
}

// An empty or null name reads back empty; an unusual alignment comes back
// unchanged.
void tst_ColumnHeaders::columnInfoRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(short, alignment);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    QFETCH(QColor, background);
    // The format, font and text colour differ from the defaults, so a field lost on the way would
    // not be hidden by a default value.
    ColumnInfo info(makeFormat(3, 7, 2, 9, NumberFormat::ShowThousands), name);
    QFont font(QStringLiteral("Courier"), 9);
    font.setItalic(italic);
    font.setUnderline(underline);
    info.setFont(font);
    info.setAlignment(alignment);
    info.setBackgroundColor(background);
    info.setTextColor(QColor(10, 20, 30));

    const QByteArray bytes = written([&](QDataStream &s) { s << info; });
    ColumnInfo read(QStringLiteral("before"));
    QDataStream in(bytes);
    in >> read;
    QVERIFY(in.status() == QDataStream::Ok);
    // Just emptiness is compared, because null and empty strings are equal to QString's ==;
    // compareHeaders therefore also accepts either one for the null name.
    QVERIFY(read.getColumnName().isEmpty() == name.isEmpty());
    compareHeaders(read, info);
}

// The bad records are made from the good one by changing single bytes. It is 81 bytes long and its
// last 16 are the nested number format, which starts at byte 65.
void tst_ColumnHeaders::columnInfoRefusesBadRecords_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("message");
    const QByteArray good = hex(SampleHeaderHex);
    QByteArray nestedTag = good;
    // Numbers are stored high byte first, so offset 3 is the low byte of the 4-byte tag: f0000001
    // becomes f0000002.
    nestedTag[good.size() - 16 + 3] = '\x02'; // the nested record claims to be a header
    QByteArray nestedVersion = good;
    // Offset 5 is the low byte of the version that follows the tag, so 0001 becomes 0003. The same
    // offset from the front of the record changes the header's own version.
    nestedVersion[good.size() - 16 + 5] = '\x03';
    QByteArray ownVersion = good;
    ownVersion[5] = '\x02';
    // Swaps the first 6 bytes, tag and version, for those of a number format; the rest of the
    // header is intact.
    QTest::newRow("number format tag") << hex("f0000001 0001") + good.mid(6) << 9 << 14;
    QTest::newRow("version 2") << ownVersion << 10 << 15;
    QTest::newRow("nested tag") << nestedTag << 9 << 14;
    QTest::newRow("nested version") << nestedVersion << 10 << 15;
    // Cut just before the nested record, the format reader finds no bytes and reports a wrong tag,
    // as it does for an empty record of its own.
    QTest::newRow("no nested record") << good.left(good.size() - 16) << 9 << 14;
}

// A bad nested number format fails the whole header, which stays unchanged.
void tst_ColumnHeaders::columnInfoRefusesBadRecords()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(int, message);
    // Name, alignment and format all differ from the sample header, so fields read before the
    // failure would be seen if they had been stored.
    ColumnInfo header(makeFormat(1, 1, 1, 1, 1), QStringLiteral("kept"));
    header.setAlignment(0);
    const ColumnInfo before = header;
    MP_COMPARE_THROWN(readThrows(bytes, [&](QDataStream &s) { header.readFromStream(s); }), error, message);
    QVERIFY(header == before);
}

// Tries each length from 0 to 80 bytes, so a cut can fall inside any field. Just the throw is
// checked and not its codes, as these depend on where the cut falls.
void tst_ColumnHeaders::columnInfoRefusesEveryCut()
{
    const QByteArray good = hex(SampleHeaderHex);
    for (int size = 0; size < good.size(); ++size) {
        // A new header for each length keeps a change made by one cut from carrying over into the
        // next check.
        ColumnInfo header(QStringLiteral("kept"));
        const ColumnInfo before = header;
        const Thrown thrown = readThrows(good.left(size), [&](QDataStream &s) { header.readFromStream(s); });
        QVERIFY2(thrown.threw, qPrintable(QStringLiteral("cut at %1 was read").arg(size)));
        // The size in the message points to the field where reading stopped, which the loop alone
        // would not reveal.
        QVERIFY2(header == before, qPrintable(QStringLiteral("cut at %1 changed the header").arg(size)));
    }
}

void tst_ColumnHeaders::setNumberFormatChangesOnlyTheFormat()
{
    ColumnInfo info = sampleHeader();
    const ColumnInfo before = info;
    // Digits of -3 and date format 11 must come back as set, since the setter is expected to store
    // the format unchecked.
    const NumberFormat format = makeFormat(0, 11, 6, -3, 0x6);
    info.setNumberFormat(format);
    QVERIFY(info.getNumberFormat() == format);
    QCOMPARE(info.getColumnName(), before.getColumnName());
    QCOMPARE(info.getTextBrush(), before.getTextBrush());
    QCOMPARE(info.getBackgroundBrush(), before.getBackgroundBrush());
    // No record lies between the two fonts here, so they can be compared whole.
    QCOMPARE(info.getFont(), before.getFont());
    QCOMPARE(info.getAlignment(), before.getAlignment());
}

// Just 0 and 1 have a side of their own. The codes 2 and -1 both centre, so centring is not tied
// to the value 2.
void tst_ColumnHeaders::alignmentCodes_data()
{
    QTest::addColumn<short>("code");
    QTest::addColumn<int>("alignment");
    QTest::newRow("0 left") << short(0) << int(Qt::AlignLeft);
    QTest::newRow("1 right") << short(1) << int(Qt::AlignRight);
    QTest::newRow("2 centred") << short(2) << int(Qt::AlignHCenter);
    QTest::newRow("-1 centred") << short(-1) << int(Qt::AlignHCenter);
}

void tst_ColumnHeaders::alignmentCodes()
{
    QFETCH(short, code);
    QFETCH(int, alignment);
    ColumnInfo info;
    // The code must be set explicitly in every row, as a new header already has alignment 1.
    info.setAlignment(code);
    QCOMPARE(int(info.getHorizontalAlignment()), alignment);
}

MP_TEST_MAIN(tst_ColumnHeaders)
#include "tst_columnheaders.moc"
