/*
 * Checks the format record: its defaults, its exact stream form, the refusal of damaged or
 * out-of-range streams, and the maps between its codes and the program's data types and decimal
 * formats. Records are compared through their streamed bytes, which bytesOf produces, while
 * readInto reads bytes back and turns a thrown error into an id. The change word and the
 * common-value flags are not part of the stream, so they are checked directly.
 */
#include "core/MPException.h"
#include "data/window/CFData.h"
#include "support/MPTestMain.h"

#include <QDataStream>

#include <functional>

using Change = std::function<void(CFData &)>;
// Lets a row of test data carry a function, which rangeEdgesAreTaken applies to a fresh record.
Q_DECLARE_METATYPE(Change)

namespace {

// The stream form of the default record, field by field.
const char defaultRecordHex[] = "f000004d"
                                "0001"
                                "0000000a004100720069006100" "6c"
                                "0000000c"
                                "01ffff0000000000000000"
                                "000000"
                                "0000005a"
                                "000000"
                                "01ffffffffffffffff0000"
                                "00000001"
                                "00000000"
                                "00000005"
                                "00000000"
                                "00000005"
                                "0000";

QByteArray bytesOf(const CFData &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << record;
    return bytes;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A record read back from the bytes; the error id when the read throws, else -1.
int readInto(const QByteArray &bytes, CFData &record, int *message = nullptr)
{
    // The message argument is written only when the read throws, so a caller that wants to detect
    // this sets it beforehand. Exceptions of other types are not caught here and fail the test.
    QDataStream in(bytes);
    try {
        in >> record;
    } catch (const MPException &e) {
        if (message)
            *message = int(e.errorStringId);
        return int(e.errorId);
    }
    return -1;
}

} // namespace

class TestCFData : public QObject
{
    Q_OBJECT
private slots:
    void defaultRecord()
    {
        const CFData record;
        QCOMPARE(record.fontFamily, QStringLiteral("Arial"));
        QCOMPARE(record.pointSize, 12);
        // With no alignment chosen, none of the three flags is set; left is not an implied
        // default.
        QVERIFY(!record.alignLeft && !record.alignCentre && !record.alignRight);
        QCOMPARE(record.dateFormat, 5);
        QCOMPARE(record.digits, 5);
        QCOMPARE(record.changeFlags, 0u);
    }

    void defaultRecordStreamsByteExact()
    {
        QCOMPARE(bytesOf(CFData()).toHex(), hex(defaultRecordHex).toHex());
    }

    // Both the change word and the common flags are altered here, and the bytes must still equal
    // those of a default record.
    void changeWordAndFlagsAreNotWritten()
    {
        CFData changed;
        changed.changeFlags = CFData::FontFamily | CFData::NumberGroup | CFData::Digits;
        changed.initAllCommonValueFlags(false);
        QCOMPARE(bytesOf(changed), bytesOf(CFData()));
    }

    void readBackKeepsFlagsOfTheRecordReadInto()
    {
        CFData written;
        written.fontFamily = QStringLiteral("Courier");
        // Several values lie on the edge of their range: size 999, width 10, date format 13, time
        // format 9 and 16 digits are accepted, while 1000, 9, 14, 10 and 17 are refused further
        // down.
        written.pointSize = 999;
        written.textColor = QColor(10, 20, 30);
        written.bold = written.italic = true;
        written.columnWidth = 10;
        written.alignCentre = true;
        written.backgroundColor = QColor(200, 100, 0);
        written.numberType = CFData::CFText;
        written.numberFormat = CFData::CFEngineering;
        written.dateFormat = 13;
        written.timeFormat = 9;
        written.digits = 16;
        written.showTrailingZeros = true;
        CFData read;
        // Set on the target before the read, which must replace the streamed fields and leave
        // these two as they are.
        read.changeFlags = CFData::Bold;
        read.common.digits = false;
        QCOMPARE(readInto(bytesOf(written), read), -1);
        QCOMPARE(bytesOf(read), bytesOf(written));
        QCOMPARE(read.changeFlags, quint32(CFData::Bold));
        QVERIFY(!read.common.digits);
    }

    void refusedRecordsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("message");
        const QByteArray good = hex(defaultRecordHex);
        QByteArray tag = good;
        // The stream is big-endian, so byte 3 is the low byte of the tag and 0xF000004D becomes
        // 0xF000004C. The version takes bytes 4 and 5, so its low byte is at 5.
        tag[3] = char(0x4c);
        QByteArray version = good;
        version[5] = 2;
        QTest::newRow("tag 0xF000004C") << tag << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
        QTest::newRow("version 2") << version << int(MP::UnsupportedRecordVersion) << int(ErrorStrings::Err15);
        // QDataStream delivers 0 when the data run out. That cannot match the tag, so an empty
        // stream counts as a wrong tag and not as a read error.
        QTest::newRow("empty stream") << QByteArray() << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
        // Only the last byte is missing, yet the whole record is refused.
        QTest::newRow("ends inside the record")
            << good.left(good.size() - 1) << int(MP::ReadError) << int(ErrorStrings::Err14);
        // Six bytes are the tag of 4 and the version of 2; the first field is already missing.
        QTest::newRow("ends after the header") << good.left(6) << int(MP::ReadError) << int(ErrorStrings::Err14);
        // Offsets of the int32 fields in the default record.
        const struct {
            const char *name;
            // The tag takes 4 bytes, the version 2, the text length 4 and the five UTF-16
            // characters 10, which puts the size at 20. Size 4, colour 11 and three flags lead to
            // the width at 38. A default font name of another length would shift every offset.
            int offset;
            qint32 value;
        } outOfRange[] = {
            {"size 0", 20, 0},          {"size 1000", 20, 1000},      {"width 9", 38, 9},
            {"width 1000", 38, 1000},   {"number type 6", 56, 6},     {"number type -1", 56, -1},
            {"number format 4", 60, 4}, {"date format 14", 64, 14},   {"time format 10", 68, 10},
            {"digits 17", 72, 17},      {"digits -1", 72, -1},
        };
        for (const auto &row : outOfRange) {
            QByteArray bytes = good;
            // Writes the value with its high byte first: 1000 becomes 00 00 03 e8. The unsigned
            // cast turns -1 into four bytes of ff.
            for (int i = 0; i < 4; ++i)
                bytes[row.offset + i] = char(quint32(row.value) >> (24 - 8 * i));
            QTest::newRow(row.name) << bytes << int(MP::ReadError) << int(ErrorStrings::Err14);
        }
    }

    void refusedRecordsChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(int, message);
        CFData record;
        // Differs from the record in the stream, so that fields taken over before the error was
        // found would show. With 17 digits, for instance, the font name and size come earlier in
        // the stream and are valid.
        record.fontFamily = QStringLiteral("Times");
        record.digits = 3;
        const QByteArray before = bytesOf(record);
        int got = -1;
        QCOMPARE(readInto(bytes, record, &got), error);
        QCOMPARE(got, message);
        QCOMPARE(bytesOf(record), before);
    }

    void rangeEdgesAreTaken_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("size 1, width 999") << Change([](CFData &r) {
            r.pointSize = 1;
            r.columnWidth = 999;
        });
        QTest::newRow("float, general, date 0, digits 0") << Change([](CFData &r) {
            r.numberType = CFData::CFFloat;
            r.dateFormat = 0;
            r.digits = 0;
        });
    }

    void rangeEdgesAreTaken()
    {
        QFETCH(Change, change);
        CFData written;
        change(written);
        CFData read;
        // Neither change writes a size of 50: the streams hold 1 or the default 12, so a match
        // shows that the read replaced it.
        read.pointSize = 50;
        QCOMPARE(readInto(bytesOf(written), read), -1);
        QCOMPARE(bytesOf(read), bytesOf(written));
    }

    // The date and time type maps to two number types, and the relative flag decides between them.
    // A value outside the types gives double, whereas the map in the other direction falls back to
    // float.
    void typeMaps_data()
    {
        QTest::addColumn<int>("dataType");
        QTest::addColumn<bool>("relative");
        QTest::addColumn<int>("numberType");
        QTest::newRow("date and time") << int(MP::DateTimeType) << false << int(CFData::CFDate);
        QTest::newRow("relative time") << int(MP::DateTimeType) << true << int(CFData::CFTime);
        QTest::newRow("float") << int(MP::FloatType) << false << int(CFData::CFFloat);
        QTest::newRow("text") << int(MP::TextType) << false << int(CFData::CFText);
        QTest::newRow("outside the types") << 7 << false << int(CFData::CFDouble);
    }

    void typeMaps()
    {
        QFETCH(int, dataType);
        QFETCH(bool, relative);
        QFETCH(int, numberType);
        QCOMPARE(CFData::mapMPDataTypeToCFNumberType(MP::DataTypes(dataType), relative), numberType);
    }

    void numberTypeBackToDataType_data()
    {
        QTest::addColumn<int>("numberType");
        QTest::addColumn<int>("dataType");
        QTest::newRow("double") << int(CFData::CFDouble) << int(MP::DoubleType);
        QTest::newRow("time") << int(CFData::CFTime) << int(MP::DateTimeType);
        QTest::newRow("unknown is float") << 9 << int(MP::FloatType);
        QTest::newRow("negative is float") << -1 << int(MP::FloatType);
    }

    void numberTypeBackToDataType()
    {
        QFETCH(int, numberType);
        QFETCH(int, dataType);
        QCOMPARE(int(CFData::mapCFNumberTypeToMPDataType(numberType)), dataType);
    }

    // Codes outside 0 to 3 give format 0.
    void decimalFormatMap_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("format");
        QTest::newRow("scientific") << 0 << int(CFData::CFScientific);
        QTest::newRow("fixed") << 1 << int(CFData::CFFixed);
        QTest::newRow("general") << 2 << int(CFData::CFGeneral);
        QTest::newRow("engineering") << 3 << int(CFData::CFEngineering);
        QTest::newRow("4") << 4 << 0;
        QTest::newRow("-1") << -1 << 0;
    }

    void decimalFormatMap()
    {
        QFETCH(int, code);
        QFETCH(int, format);
        QCOMPARE(CFData::mapMPDecimalFormatToCFNumberFormat(code), format);
        // Just these four codes can be mapped back. Both 4 and -1 give 0, which no longer tells
        // which code it came from.
        if (code >= 0 && code <= 3)
            QCOMPARE(CFData::mapCFNumberFormatToMPDecimalFormat(format), code);
    }

    void initAllCommonValueFlagsReachesEveryFlag_data()
    {
        QTest::addColumn<bool>("value");
        QTest::newRow("cleared") << false;
        QTest::newRow("set") << true;
    }

    void initAllCommonValueFlagsReachesEveryFlag()
    {
        QFETCH(bool, value);
        CFData record;
        // Starts from the opposite value so that each flag has to change. One that the function
        // misses keeps its initial value through both calls and fails in one of the two rows.
        record.initAllCommonValueFlags(!value);
        record.initAllCommonValueFlags(value);
        const CFData::Common &c = record.common;
        // A flag added to the common values has to be added to this list as well, or the test will
        // not cover it.
        for (bool flag : {c.fontFamily, c.pointSize, c.textColor, c.bold, c.underline, c.italic, c.columnWidth,
                          c.alignment, c.backgroundColor, c.numberType, c.numberFormat, c.dateFormat,
                          c.timeFormat, c.digits, c.showThousands, c.showTrailingZeros})
            QCOMPARE(flag, value);
        // Belongs to the record itself and not to its common values, but the same call must set
        // it.
        QCOMPARE(record.numericType, value);
    }
};

MP_TEST_MAIN(TestCFData)
#include "tst_cfdata.moc"
