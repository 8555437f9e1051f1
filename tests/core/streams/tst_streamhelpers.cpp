/*
 * Checks the stream helpers byte by byte: number arrays, raw and padded byte fields, Pascal
 * strings, text conversion with the default codec, font records, byte swaps and record headers.
 * Many tests are tables: written() runs a writer against an empty byte array, and the result is
 * compared as hex with the bytes spelled out in the row. Several reading tests fill their targets
 * with 11 or x beforehand, so a value that was never written shows up. The codec tests change the
 * default in the application's shared codec list and put the saved one back.
 */
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "core/TextCodecList.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QFont>
#include <QTextCodec>

#include <functional>
#include <initializer_list>
#include <vector>

namespace
{

using Writer = std::function<void(QDataStream &)>;

// Gives the exact bytes a writer produces. The byte order is set before the writer runs, and
// big-endian, QDataStream's own default, applies unless a caller asks otherwise.
QByteArray written(const Writer &write, QDataStream::ByteOrder order = QDataStream::BigEndian)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(order);
    write(stream);
    return bytes;
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Writes the values with one of the array writers.
template <typename T>
Writer writesArray(void (*write)(QDataStream &, const T *, int), std::initializer_list<T> values)
{
    // The array behind an initializer_list lives only until the end of the row's statement, while
    // the writer runs later in the test, so the values are copied into the closure.
    const std::vector<T> copy(values);
    return [write, copy](QDataStream &s) { write(s, copy.data(), int(copy.size())); };
}

// Reads three values into a buffer that starts as 11s.
using ArrayReader = std::function<QVector<double>(QDataStream &)>;

// Turns a typed array reader into one that returns doubles, so that short, int and float readers
// share one column type. An element the reader leaves alone comes back as 11, which a test
// expecting zeros reports.
template <typename T> ArrayReader readsThree(void (*read)(QDataStream &, T *, int))
{
    return [read](QDataStream &in) {
        T values[3] = {11, 11, 11};
        read(in, values, 3);
        return QVector<double>{double(values[0]), double(values[1]), double(values[2])};
    };
}

} // namespace

// QTest stores column values by metatype, so both aliases must be declared, at global scope and
// ahead of the first addColumn that uses them.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(ArrayReader)

class tst_StreamHelpers : public QObject
{
    Q_OBJECT
private slots:
    void writers_data();
    void writers();
    void floatWidthsIgnorePrecision_data();
    void floatWidthsIgnorePrecision();
    void readDoubleArrayAsFloatConsumesFourBytesEach();
    void integerReaders();
    void longArraysMatchValueByValue_data();
    void longArraysMatchValueByValue();
    void truncatedArraysGiveZerosAndStatus_data();
    void truncatedArraysGiveZerosAndStatus();
    void readByteArrayZeroesMissingBytes();
    void emptyBytes();
    void paddedByteArrays_data();
    void paddedByteArrays();
    void writePaddedByteArray_data();
    void writePaddedByteArray();
    void copyByteArrayToBuffer_data();
    void copyByteArrayToBuffer();
    void pascalStrings();
    void pascalStringsAreCutAt255Bytes();
    void defaultCodecConversions();
    void defaultCodecEncodesAsTheCodec_data();
    void defaultCodecEncodesAsTheCodec();
    void fontInfoBytes_data();
    void fontInfoBytes();
    void fontInfoReadsBack();
    void truncatedFontLeavesFontUnchanged();
    void swaps_data();
    void swaps();
    void swapsOnByteArraysStayInside();
    void recordHeader();
};

void tst_StreamHelpers::writers_data()
{
    QTest::addColumn<Writer>("write");
    QTest::addColumn<int>("byteOrder");
    QTest::addColumn<QByteArray>("bytes");
    const int big = QDataStream::BigEndian;
    const int little = QDataStream::LittleEndian;

    QTest::newRow("float") << Writer([](QDataStream &s) { writeFloat(s, 1.5f); }) << big << hex("3fc00000");
    QTest::newRow("double") << Writer([](QDataStream &s) { writeDouble(s, 0.1); }) << big
                            << hex("3fb999999999999a");
    QTest::newRow("double little-endian")
        << Writer([](QDataStream &s) { writeDouble(s, 1.5); }) << little << hex("000000000000f83f");
    QTest::newRow("float array") << writesArray<float>(writeFloatArray, {1.5f, -2.0f, 0.1f}) << big
                                 << hex("3fc00000c00000003dcccccd");
    QTest::newRow("double array") << writesArray<double>(writeDoubleArray, {-2.0, 1.5}) << big
                                  << hex("c0000000000000003ff8000000000000");
    QTest::newRow("doubles as floats") << writesArray<double>(writeDoubleArrayAsFloat, {1.5, -2.0, 0.1})
                                       << big << hex("3fc00000c00000003dcccccd");
    QTest::newRow("int16 array") << writesArray<short>(writeInt16Array, {1, -2, 32767}) << big
                                 << hex("0001fffe7fff");
    QTest::newRow("int16 array little-endian")
        << writesArray<short>(writeInt16Array, {1, -2}) << little << hex("0100feff");
    QTest::newRow("uint16 array") << writesArray<unsigned short>(writeUInt16Array, {65535, 4660}) << big
                                  << hex("ffff1234");
    QTest::newRow("int32 array") << writesArray<int>(writeInt32Array, {1, -2}) << big
                                 << hex("00000001fffffffe");
    QTest::newRow("uint32 array") << writesArray<unsigned int>(writeUInt32Array, {0xDEADBEEFu}) << big
                                  << hex("deadbeef");
    // 70000 is 0x11170, of which the low 16 bits 1170 are written; -1 gives ffff and 32768 gives
    // 8000. Nothing is clamped, and the unsigned writer in the next row has to give the same
    // bytes.
    QTest::newRow("int32 as int16 keeps the low bits")
        << writesArray<int>(writeInt32ArrayAsInt16, {70000, -1, 32768}) << big << hex("1170ffff8000");
    QTest::newRow("int32 as uint16 writes the same bytes")
        << writesArray<int>(writeInt32ArrayAsUInt16, {70000, -1, 32768}) << big << hex("1170ffff8000");
    QTest::newRow("raw bytes") << Writer([](QDataStream &s) { writeByteArray(s, "ab\0c", 4); }) << big
                               << hex("61620063");
    QTest::newRow("unsigned raw bytes")
        << writesArray<unsigned char>(writeUByteArray, {0xFF, 0x00, 0x80}) << big << hex("ff0080");
    // A count of zero or less writes nothing, and a null pointer writes nothing even with a count
    // of 5.
    QTest::newRow("count zero writes nothing") << Writer([](QDataStream &s) {
        const double v[] = {1.0};
        writeDoubleArray(s, v, 0);
        writeInt32Array(s, nullptr, 5);
        writeByteArray(s, "abc", -1);
    }) << big << QByteArray();
    // The last two arguments are the first index and the number of strings. Index 1 gives bc as a
    // byte length of 4 and two UTF-16 units; index 2 is past the end and becomes a null string,
    // which QDataStream stores as ffffffff. Starting from index -1, the next row gets the null
    // string first.
    QTest::newRow("string array with a null past the end") << Writer([](QDataStream &s) {
        writeQStringArray(s, {QStringLiteral("a"), QStringLiteral("bc")}, 1, 2);
    }) << big << hex("0000000400620063ffffffff");
    QTest::newRow("string array before the start")
        << Writer([](QDataStream &s) { writeQStringArray(s, {QStringLiteral("a")}, -1, 2); }) << big
        << hex("ffffffff000000020061");
}

void tst_StreamHelpers::writers()
{
    QFETCH(Writer, write);
    QFETCH(int, byteOrder);
    QFETCH(QByteArray, bytes);
    QCOMPARE(written(write, QDataStream::ByteOrder(byteOrder)).toHex(), bytes.toHex());
}

void tst_StreamHelpers::floatWidthsIgnorePrecision_data()
{
    QTest::addColumn<int>("precision");
    QTest::newRow("single") << int(QDataStream::SinglePrecision);
    QTest::newRow("double") << int(QDataStream::DoublePrecision);
}

// QDataStream's own operators write float and double at the width of the precision setting. These
// helpers must use 4 and 8 bytes under either setting and leave the setting as they found it,
// since other code on the same stream may depend on it.
void tst_StreamHelpers::floatWidthsIgnorePrecision()
{
    QFETCH(int, precision);
    const auto setting = QDataStream::FloatingPointPrecision(precision);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setFloatingPointPrecision(setting);
        writeFloat(out, -2.0f);
        writeDouble(out, 1.5);
        QCOMPARE(out.floatingPointPrecision(), setting);
    }
    QCOMPARE(bytes.toHex(), hex("c00000003ff8000000000000").toHex());

    QDataStream in(bytes);
    in.setFloatingPointPrecision(setting);
    QCOMPARE(readFloat(in), -2.0f);
    QCOMPARE(in.device()->pos(), qint64(4));
    QCOMPARE(readDouble(in), 1.5);
    QCOMPARE(in.device()->pos(), qint64(12));
    QCOMPARE(in.floatingPointPrecision(), setting);
    QCOMPARE(in.status(), QDataStream::Ok);
}

void tst_StreamHelpers::readDoubleArrayAsFloatConsumesFourBytesEach()
{
    // Sixteen bytes are on offer and only twelve may be taken. Reading eight bytes per double
    // would need 24 and fail.
    const QByteArray bytes = hex("3fc00000c00000003dcccccd00000000");
    QDataStream in(bytes);
    double values[3] = {};
    readDoubleArrayAsFloat(in, values, 3);
    QCOMPARE(in.device()->pos(), qint64(12));
    QCOMPARE(values[0], 1.5);
    QCOMPARE(values[1], -2.0);
    // 0.1 was narrowed to a float when stored, so it comes back as double(0.1f), which is not the
    // double 0.1.
    QCOMPARE(values[2], double(0.1f));
    QCOMPARE(in.status(), QDataStream::Ok);
}

void tst_StreamHelpers::integerReaders()
{
    const QByteArray bytes = hex("ffff"
                                 "ffff"
                                 "ff"
                                 "fffe8000"
                                 "ffff8000"
                                 "0000000180000000");
    QDataStream in(bytes);
    QCOMPARE(readUInt16(in), (unsigned short)65535);
    QCOMPARE(readInt16(in), short(-1));
    QCOMPARE(readUByte(in), (unsigned char)255);
    // The bytes fffe and 8000 are sign-extended to -2 and -32768 here, while the unsigned reader
    // below widens ffff and 8000 with zeros to 65535 and 32768.
    int asSigned[2] = {};
    readInt32ArrayAsInt16(in, asSigned, 2);
    QCOMPARE(asSigned[0], -2);
    QCOMPARE(asSigned[1], -32768);
    int asUnsigned[2] = {};
    readInt32ArrayAsUInt16(in, asUnsigned, 2);
    QCOMPARE(asUnsigned[0], 65535);
    QCOMPARE(asUnsigned[1], 32768);
    int wide[2] = {};
    readInt32Array(in, wide, 2);
    QCOMPARE(wide[0], 1);
    QCOMPARE(wide[1], int(0x80000000u));
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(in.atEnd());
}

void tst_StreamHelpers::longArraysMatchValueByValue_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("byteOrder");
    // Around the few values of a buffer of their own (32), the short arrays
    // kept on the stack (4 KB) and the 1 MB blocks.
    for (int count : {1, 2, 32, 33, 511, 512, 513, 2049, 131071, 131072, 131073, 524288, 700001}) {
        // In doubles, 512 values are exactly 4 KB and 131072 exactly 1 MB; in shorts, 524288
        // values are 1 MB. The counts one below and one above test both sides of a limit, and
        // 700001 takes more than one block for each of the three types.
        QTest::addRow("%d big-endian", count) << count << int(QDataStream::BigEndian);
        QTest::addRow("%d little-endian", count) << count << int(QDataStream::LittleEndian);
    }
}

// Arrays of every length give the bytes QDataStream gives value by value and
// read back to the same values; a stream cut inside the last block leaves
// zeros from the first missing value on.
void tst_StreamHelpers::longArraysMatchValueByValue()
{
    QFETCH(int, count);
    QFETCH(int, byteOrder);
    const auto order = QDataStream::ByteOrder(byteOrder);
    std::vector<double> doubles(count);
    std::vector<short> shorts(count);
    std::vector<int> ints(count);
    for (int i = 0; i < count; ++i) {
        doubles[i] = i * 1.000001 - 1e9 / (i + 1);
        // Products in 64 bits: the int products overflow past 20,000 values.
        shorts[i] = short(qint64(i) * 7919 % 65536 - 32768);
        // In C++ the remainder takes the sign of the left operand, so these values are zero or
        // negative and stay above -2147483647, which fits an int.
        ints[i] = int(qint64(i) * -104729 % 2147483647);
    }
    // The three arrays share one stream, so the reads further down must follow the same order:
    // doubles, shorts, ints.
    const QByteArray arrays = written(
        [&](QDataStream &s) {
            writeDoubleArray(s, doubles.data(), count);
            writeInt16Array(s, shorts.data(), count);
            writeInt32Array(s, ints.data(), count);
        },
        order);
    const QByteArray valueByValue = written(
        [&](QDataStream &s) {
            s.setFloatingPointPrecision(QDataStream::DoublePrecision);
            for (double v : doubles)
                s << v;
            for (short v : shorts)
                s << qint16(v);
            for (int v : ints)
                s << qint32(v);
        },
        order);
    QCOMPARE(arrays.size(), valueByValue.size());
    QVERIFY(arrays == valueByValue);

    QDataStream in(arrays);
    in.setByteOrder(order);
    std::vector<double> backDoubles(count, 11);
    std::vector<short> backShorts(count, 11);
    std::vector<int> backInts(count, 11);
    readDoubleArray(in, backDoubles.data(), count);
    readInt16Array(in, backShorts.data(), count);
    readInt32Array(in, backInts.data(), count);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(backDoubles == doubles);
    QVERIFY(backShorts == shorts);
    QVERIFY(backInts == ints);

    // Cut three bytes into the last double.
    const QByteArray cut = arrays.left(8 * count - 5);
    // The cut leaves 8 * (count - 1) + 3 bytes. All values before the last are intact, and the
    // last must be 0.0, not something built from its three bytes or the 11 put there before. With
    // count 1 nothing precedes it and the range given to std::equal is empty.
    QDataStream short_(cut);
    short_.setByteOrder(order);
    std::vector<double> partial(count, 11);
    readDoubleArray(short_, partial.data(), count);
    QCOMPARE(short_.status(), QDataStream::ReadPastEnd);
    QVERIFY(std::equal(partial.begin(), partial.end() - 1, doubles.begin()));
    QCOMPARE(partial.back(), 0.0);
}

// For int16, 0007 gives 7 and the lone ff must not show in the result. Zeros in the other places,
// where readsThree had put 11, mean that the reader clears whatever it cannot fill.
void tst_StreamHelpers::truncatedArraysGiveZerosAndStatus_data()
{
    QTest::addColumn<ArrayReader>("read");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVector<double>>("expected");
    // Three values asked for each time; the stream holds one and a part.
    QTest::newRow("int16") << readsThree<short>(readInt16Array) << hex("0007ff") << QVector<double>{7, 0, 0};
    QTest::newRow("int32") << readsThree<int>(readInt32Array) << hex("00000009000102")
                           << QVector<double>{9, 0, 0};
    QTest::newRow("float") << readsThree<float>(readFloatArray) << hex("3fc00000c000")
                           << QVector<double>{1.5, 0, 0};
    QTest::newRow("double") << readsThree<double>(readDoubleArray) << hex("3ff8000000000000c0000000")
                            << QVector<double>{1.5, 0, 0};
    QTest::newRow("empty stream") << readsThree<double>(readDoubleArrayAsFloat) << QByteArray()
                                  << QVector<double>{0, 0, 0};
}

void tst_StreamHelpers::truncatedArraysGiveZerosAndStatus()
{
    QFETCH(ArrayReader, read);
    QFETCH(QByteArray, bytes);
    QFETCH(QVector<double>, expected);
    QDataStream in(bytes);
    QCOMPARE(read(in), expected);
    QCOMPARE(in.status(), QDataStream::ReadPastEnd);
}

void tst_StreamHelpers::readByteArrayZeroesMissingBytes()
{
    const QByteArray bytes("ab");
    QDataStream in(bytes);
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    // Four bytes are asked for and two exist, so positions 2 and 3 become zero. The fifth x lies
    // past the count and must survive.
    readByteArray(in, buffer, 4);
    QCOMPARE(QByteArray(buffer, 5), QByteArray("ab\0\0x", 5));
    QCOMPARE(in.status(), QDataStream::ReadPastEnd);
}

void tst_StreamHelpers::emptyBytes()
{
    QCOMPARE(written([](QDataStream &s) { writeEmptyBytes(s, 3); }).toHex(), QByteArray("000000"));
    QCOMPARE(written([](QDataStream &s) {
                 writeEmptyBytes(s, 0);
                 writeEmptyBytes(s, -4);
             }),
             QByteArray());
    QCOMPARE(written([](QDataStream &s) { writeEmptyBytes(s, 40000); }), QByteArray(40000, '\0'));

    const QByteArray bytes("abc");
    QDataStream in(bytes);
    readEmptyBytes(in, 2);
    QCOMPARE(in.device()->pos(), qint64(2));
    QCOMPARE(in.status(), QDataStream::Ok);
    readEmptyBytes(in, 5);
    QCOMPARE(in.status(), QDataStream::ReadPastEnd);
}

// For any size above zero the last byte of the result is the zero, so at most size - 1 bytes of
// text fit: with size 5, abc is followed by one blank and the zero; with size 4, abcd loses its d.
// Size 1 leaves room for the zero alone, and size 0 or less gives no bytes.
void tst_StreamHelpers::paddedByteArrays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pad");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("padded with blanks") << "abc" << 5 << 32 << hex("6162632000");
    QTest::newRow("cut to leave the zero") << "abcdef" << 4 << 0 << hex("61626300");
    QTest::newRow("exact fit loses the last byte") << "abcd" << 4 << 32 << hex("61626300");
    QTest::newRow("size one is the zero alone") << "abc" << 1 << 32 << hex("00");
    QTest::newRow("size zero is empty") << "abc" << 0 << 32 << QByteArray();
    QTest::newRow("negative size is empty") << "abc" << -3 << 32 << QByteArray();
    QTest::newRow("negative pad byte") << "" << 3 << -1 << hex("ffff00");
}

void tst_StreamHelpers::paddedByteArrays()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(int, pad);
    QFETCH(QByteArray, bytes);
    QCOMPARE(buildPaddedByteArray(text, size, static_cast<signed char>(pad)).toHex(), bytes.toHex());
}

void tst_StreamHelpers::writePaddedByteArray_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pad");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("long data keeps size - 1 bytes")
        << QByteArray("0123456789") << 10 << 4 << 0 << hex("30313200");
    // Unlike buildPaddedByteArray, this writer pads short data right up to the end with no closing
    // zero: ab in 4 bytes is followed by two blanks.
    QTest::newRow("short data is padded") << QByteArray("ab") << 2 << 4 << 32 << hex("61622020");
    QTest::newRow("negative pad") << QByteArray("a") << 1 << 3 << -128 << hex("618080");
    QTest::newRow("negative length is no data") << QByteArray("ab") << -5 << 2 << 0 << hex("0000");
    QTest::newRow("size zero writes nothing") << QByteArray("ab") << 2 << 0 << 0 << QByteArray();
}

void tst_StreamHelpers::writePaddedByteArray()
{
    QFETCH(QByteArray, data);
    QFETCH(int, length);
    QFETCH(int, size);
    QFETCH(int, pad);
    QFETCH(QByteArray, bytes);
    // The :: reaches the helper past the test slot of the same name. The length is passed apart
    // from the data, so a negative one can be tried; it counts as no data and leaves only pad
    // bytes.
    const QByteArray got = written([&](QDataStream &s) {
        ::writePaddedByteArray(s, data.constData(), length, size, static_cast<signed char>(pad));
    });
    QCOMPARE(got.toHex(), bytes.toHex());
}

void tst_StreamHelpers::copyByteArrayToBuffer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("buffer");
    // The buffer starts as five 'x' bytes; what lies past size stays.
    QTest::newRow("cut") << QByteArray("abcdef") << 4 << QByteArray("abc\0x", 5);
    // After ab comes one zero and nothing more: the rest of the four bytes is not padded and still
    // holds x.
    QTest::newRow("short") << QByteArray("ab") << 4 << QByteArray("ab\0xx", 5);
    QTest::newRow("exact fit loses the last byte") << QByteArray("abcd") << 4 << QByteArray("abc\0x", 5);
    QTest::newRow("size one") << QByteArray("abc") << 1 << QByteArray("\0xxxx", 5);
    QTest::newRow("size zero touches nothing") << QByteArray("abc") << 0 << QByteArray("xxxxx");
}

void tst_StreamHelpers::copyByteArrayToBuffer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, size);
    QFETCH(QByteArray, buffer);
    char target[5] = {'x', 'x', 'x', 'x', 'x'};
    ::copyByteArrayToBuffer(target, bytes, size);
    QCOMPARE(QByteArray(target, 5), buffer);
}

void tst_StreamHelpers::pascalStrings()
{
    QCOMPARE(c2pString(QByteArray()).toHex(), QByteArray("00"));
    QCOMPARE(c2pString(QByteArray("abc")).toHex(), QByteArray("03616263"));
    QCOMPARE(c2pString(static_cast<const char *>(nullptr)).toHex(), QByteArray("00"));
    QCOMPARE(c2pString("xy").toHex(), QByteArray("027879"));

    QCOMPARE(p2cString(static_cast<const char *>(nullptr)), QByteArray());
    // A length byte of zero gives an empty result whatever follows, and in the next line a length
    // of 3 takes abc and leaves def behind.
    QCOMPARE(p2cString("\0abc"), QByteArray());
    QCOMPARE(p2cString("\003abcdef"), QByteArray("abc"));
    // A length byte that claims more than the field holds takes only the field.
    QCOMPARE(p2cString(QByteArray("\005ab")), QByteArray("ab"));
    // The field size counts the length byte, so 3 leaves room for two characters although the
    // length byte claims five.
    QCOMPARE(p2cString("\005abcdef", 3), QByteArray("ab"));
    QCOMPARE(p2cString(QByteArray()), QByteArray());

    // 255 is the largest length a single byte can hold. Read as a signed char it would be -1, so
    // the helper has to treat it as unsigned.
    QByteArray full(256, 'q');
    full[0] = char(255);
    QCOMPARE(p2cString(full.constData()), QByteArray(255, 'q'));
}

void tst_StreamHelpers::pascalStringsAreCutAt255Bytes()
{
    // Of 300 bytes 255 are kept, behind one length byte, 256 in all. The overload for a
    // zero-terminated string has the same limit.
    const QByteArray pascal = c2pString(QByteArray(300, 'z'));
    QCOMPARE(pascal.size(), 256);
    QCOMPARE(quint8(pascal.at(0)), quint8(255));
    QCOMPARE(pascal.mid(1), QByteArray(255, 'z'));

    const QByteArray longText(400, 'k');
    const QByteArray fromText = c2pString(longText.constData());
    QCOMPARE(fromText.size(), 256);
    QCOMPARE(quint8(fromText.at(0)), quint8(255));
}

void tst_StreamHelpers::defaultCodecConversions()
{
    TextCodecList *list = MPApplication::instance()->getTextCodecList();
    QVERIFY(list != nullptr);
    QVERIFY(list->getIndexFromCodecName(QStringLiteral("macintosh")) >= 0);
    QVERIFY(list->getIndexFromCodecName(QStringLiteral("ISO-8859-1")) >= 0);
    QCOMPARE(DefaultMPCodec(), list->getDefaultMPCodec());

    QVERIFY(convToUnicodeWithDefaultCodec(QByteArray()).isNull());
    // The second argument caps the number of bytes: 300 letters are cut to 255, 20 pass whole, and
    // -1 means no limit.
    QCOMPARE(convFromUnicodeWithDefaultCodec(QString(300, QLatin1Char('a')), 255), QByteArray(255, 'a'));
    QCOMPARE(convFromUnicodeWithDefaultCodec(QString(20, QLatin1Char('a')), 255), QByteArray(20, 'a'));
    QCOMPARE(convFromUnicodeWithDefaultCodec(QString(20, QLatin1Char('a')), -1), QByteArray(20, 'a'));

    // Conversions follow the list's default at every call: in the Roman codec
    // e-acute is 0x8E and the bullet 0xA5, in Latin-1 e-acute is 0xE9.
    const int saved = list->getDefaultMPIndex();
    const QString text = QString::fromUtf8("\xc3\xa9\xe2\x80\xa2");
    list->setDefaultMPCodec(list->getIndexFromCodecName(QStringLiteral("macintosh")));
    QCOMPARE(convFromUnicodeWithDefaultCodec(text).toHex(), QByteArray("8ea5"));
    QCOMPARE(convToUnicodeWithDefaultCodec(hex("8ea5")), text);
    list->setDefaultMPCodec(list->getIndexFromCodecName(QStringLiteral("ISO-8859-1")));
    QCOMPARE(convToUnicodeWithDefaultCodec(hex("e9")), QString::fromUtf8("\xc3\xa9"));
    QCOMPARE(buildPaddedByteArray(QString::fromUtf8("\xc3\xa9"), 3, 32).toHex(), QByteArray("e92000"));
    list->setDefaultMPCodec(saved);
}

void tst_StreamHelpers::defaultCodecEncodesAsTheCodec_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("text");
    const QString accented = QString::fromUtf8("caf\xc3\xa9 \xe2\x80\xa2 \xc3\x9f");
    const QString kanji = QString::fromUtf8("A\xe6\x97\xa5\xe6\x9c\xac");
    // The character in the middle lies beyond U+FFFF, so QString holds it as two surrogate units
    // that have to reach the codec together.
    const QString emoji = QString::fromUtf8("x\xf0\x9f\x98\x80y");
    const QString plain = QStringLiteral("9.9 + a-b");
    // The list mixes single-byte and multi-byte codecs with ISO-2022-JP, which switches state
    // through escape sequences. A text that a codec cannot encode is still a fair row, because the
    // expected bytes come from the codec itself.
    for (const char *codec : {"macintosh", "ISO-8859-1", "Windows-1252", "SHIFT-JIS", "GB18030", "UTF-8", "UTF-16BE",
                              "ISO-2022-JP"}) {
        const QString name = QString::fromLatin1(codec);
        QTest::newRow(qPrintable(name + QStringLiteral(" plain"))) << name << plain;
        QTest::newRow(qPrintable(name + QStringLiteral(" accented"))) << name << accented;
        QTest::newRow(qPrintable(name + QStringLiteral(" kanji"))) << name << kanji;
        QTest::newRow(qPrintable(name + QStringLiteral(" beyond the plane"))) << name << emoji;
    }
}

// Short texts pass through a table of one-byte characters; every text and
// every byte string, whatever the codec, gives what the codec itself gives.
void tst_StreamHelpers::defaultCodecEncodesAsTheCodec()
{
    QFETCH(QString, codec);
    QFETCH(QString, text);
    TextCodecList *list = MPApplication::instance()->getTextCodecList();
    const int index = list->getIndexFromCodecName(codec);
    if (index < 0)
        QSKIP("the codec is not on this system");
    const int saved = list->getDefaultMPIndex();
    list->setDefaultMPCodec(index);
    // In multi-byte codecs such as UTF-8 many of these bytes are not valid text, and the helper
    // must give the same replacements as the codec.
    QByteArray everyByte(256, '\0');
    for (int b = 0; b < 256; ++b)
        everyByte[b] = char(b);
    const QByteArray expected = DefaultMPCodec()->fromUnicode(text);
    const QString expectedText = DefaultMPCodec()->toUnicode(expected);
    const QString expectedEveryByte = DefaultMPCodec()->toUnicode(everyByte);
    const QByteArray encoded = convFromUnicodeWithDefaultCodec(text);
    const QByteArray padded = buildPaddedByteArray(text, 40, 32);
    const QString decoded = convToUnicodeWithDefaultCodec(expected);
    const QString decodedEveryByte = convToUnicodeWithDefaultCodec(everyByte);
    // The default goes back before the comparisons, because a failing QCOMPARE returns from the
    // function at once and would leave the changed codec for later tests.
    list->setDefaultMPCodec(saved);
    QCOMPARE(encoded.toHex(), expected.toHex());
    // Of the 40 bytes the last is the closing zero, so at most 39 bytes of text can be compared;
    // the minimum leaves out the blanks behind a shorter text.
    QCOMPARE(padded.left(std::min(39, expected.size())), expected.left(39));
    QCOMPARE(decoded, expectedText);
    QCOMPARE(decodedEveryByte, expectedEveryByte);
}

void tst_StreamHelpers::fontInfoBytes_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("labelForm");
    QTest::addColumn<QByteArray>("bytes");
    // A family name is stored as QString does it: a byte count of 4, then the UTF-16 units of H
    // and v. After it come the point size in two bytes and one byte each for bold, italic and
    // underline; the label form adds overline and strike-out.
    const QByteArray family = hex("00000004"
                                  "00480076"); // "Hv"

    QFont plain(QStringLiteral("Hv"), 12);
    // The record has one byte for bold, so the weight itself is lost: 57 is stored as not bold and
    // 63 as bold, and fontInfoReadsBack expects only Normal or Bold in return.
    plain.setWeight(57);
    QTest::newRow("weight 57 is not bold") << plain << false << family + hex("000c000000");

    QFont bold(QStringLiteral("Hv"), 9);
    bold.setWeight(63);
    bold.setStyle(QFont::StyleOblique);
    bold.setUnderline(true);
    QTest::newRow("weight 63 is bold, oblique is italic") << bold << false << family + hex("0009010101");

    QFont label(QStringLiteral("Hv"), 24);
    label.setOverline(true);
    label.setStrikeOut(true);
    QTest::newRow("label form adds overline and strike-out")
        << label << true << family + hex("00180000000101");

    // A font sized in pixels has a point size of -1, which fills the two size bytes with ffff.
    QFont pixels(QStringLiteral("Hv"));
    pixels.setPixelSize(20);
    QTest::newRow("pixel-sized font stores -1") << pixels << false << family + hex("ffff000000");
}

void tst_StreamHelpers::fontInfoBytes()
{
    QFETCH(QFont, font);
    QFETCH(bool, labelForm);
    QFETCH(QByteArray, bytes);
    const QByteArray got = written([&](QDataStream &s) {
        if (labelForm)
            writeLblFontInfoV1(s, font);
        else
            writeFontInfo(s, font);
    });
    QCOMPARE(got.toHex(), bytes.toHex());
}

void tst_StreamHelpers::fontInfoReadsBack()
{
    const QByteArray family = hex("00000004"
                                  "00480076");
    QFont font(QStringLiteral("Other"), 40);
    font.setStretch(150);
    font.setStrikeOut(true);

    QDataStream in(family + hex("000e010101"));
    readFontInfo(in, font);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(font.family(), QStringLiteral("Hv"));
    QCOMPARE(font.pointSize(), 14);
    QCOMPARE(font.weight(), int(QFont::Bold));
    QCOMPARE(font.style(), QFont::StyleItalic);
    QVERIFY(font.underline());
    QVERIFY(!font.strikeOut()); // attributes outside the record return to their defaults
    QCOMPARE(font.stretch(), int(QFont::AnyStretch));

    // The same font is read into again, still bold, italic and underlined from the first record,
    // so the zero bytes have to clear those attributes.
    QDataStream label(family + hex("00080000000100"));
    readLblFontInfoV1(label, font);
    QCOMPARE(label.status(), QDataStream::Ok);
    QCOMPARE(font.pointSize(), 8);
    QCOMPARE(font.weight(), int(QFont::Normal));
    QCOMPARE(font.style(), QFont::StyleNormal);
    QVERIFY(!font.underline());
    QVERIFY(font.overline());
    QVERIFY(!font.strikeOut());
}

void tst_StreamHelpers::truncatedFontLeavesFontUnchanged()
{
    const QFont before(QStringLiteral("Kept"), 17);
    // Each record fails at a different point. A reader that set fields as it went would already
    // have changed the font by the time the last flag turned out to be missing, so everything must
    // be read before any of it is applied. The third record is not short, but UTF-16 text needs an
    // even byte count.
    const QByteArray records[] = {
        hex("00000004"
            "00480076"
            "000e0101"), // underline missing
        hex("00000008"
            "0048"), // family cut short
        hex("00000003"
            "004800"
            "000e010101"), // odd family byte count
        hex("00000004"
            "00480076"
            "000e01010101"), // label form without strike-out
    };
    for (int i = 0; i < 4; ++i) {
        QFont font = before;
        QDataStream in(records[i]);
        if (i == 3)
            readLblFontInfoV1(in, font);
        else
            readFontInfo(in, font);
        QVERIFY2(in.status() != QDataStream::Ok, qPrintable(QString::number(i)));
        QCOMPARE(font, before);
    }
}

void tst_StreamHelpers::swaps_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("after");
    // These values index the table of swap functions in swaps(), so both must keep the same order.
    enum { Short, Long, Double, Rect, Point };
    QTest::newRow("long at offset 2") << hex("000011223344") << int(Long) << 2 << 1 << hex("000044332211");
    QTest::newRow("two shorts") << hex("01020304") << int(Short) << 0 << 2 << hex("02010403");
    QTest::newRow("double") << hex("0102030405060708") << int(Double) << 0 << 1 << hex("0807060504030201");
    // A rect is four two-byte values, so 0102 becomes 0201 in its place and the values keep their
    // order; a double, with the same eight bytes, is reversed as a whole.
    QTest::newRow("rect swaps within each value")
        << hex("0102030405060708") << int(Rect) << 0 << 1 << hex("0201040306050807");
    QTest::newRow("point") << hex("aa01020304") << int(Point) << 1 << 1 << hex("aa02010403");
    // Past one 64-bit word, which is swapped whole, into the values after it.
    QTest::newRow("five shorts at offset 1")
        << hex("ff0102030405060708090a") << int(Short) << 1 << 5 << hex("ff02010403060508070a09");
    QTest::newRow("three longs")
        << hex("0102030405060708090a0b0c") << int(Long) << 0 << 3 << hex("04030201080706050c0b0a09");
    QTest::newRow("two doubles") << hex("0102030405060708090a0b0c0d0e0f10") << int(Double) << 0 << 2
                                 << hex("0807060504030201100f0e0d0c0b0a09");
    QTest::newRow("two rects") << hex("0102030405060708090a0b0c0d0e0f10") << int(Rect) << 0 << 2
                               << hex("02010403060508070a090c0b0e0d100f");
    QTest::newRow("count zero") << hex("0102") << int(Short) << 0 << 0 << hex("0102");
    QTest::newRow("negative count") << hex("0102") << int(Short) << 0 << -1 << hex("0102");
    QTest::newRow("negative offset") << hex("0102") << int(Short) << -1 << 1 << hex("0102");
}

void tst_StreamHelpers::swaps()
{
    QFETCH(QByteArray, before);
    QFETCH(int, kind);
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(QByteArray, after);
    using Swap = void (*)(char *, int, int);
    const Swap swaps[] = {SwapShort, SwapLong, SwapDouble, SwapCRect, SwapCPoint};
    QByteArray buffer = before;
    // The pointer form gets no length, so a row must supply at least offset + count * value size
    // bytes, unless the offset is negative or the count is zero or less.
    swaps[kind](buffer.data(), offset, count);
    QCOMPARE(buffer.toHex(), after.toHex());
}

void tst_StreamHelpers::swapsOnByteArraysStayInside()
{
    QByteArray bytes = hex("0011223344");
    SwapLong(bytes, 2, 5); // only three bytes after the offset: no whole value
    QCOMPARE(bytes.toHex(), QByteArray("0011223344"));
    // Four bytes follow offset 1, so of the five longs asked for one is swapped: 11223344 becomes
    // 44332211.
    SwapLong(bytes, 1, 5);
    QCOMPARE(bytes.toHex(), QByteArray("0044332211"));
    SwapDouble(bytes, 0, 1);
    QCOMPARE(bytes.toHex(), QByteArray("0044332211"));
    SwapShort(bytes, 9, 1);
    // Offset 9 above is past the end and has no effect. From offset 3 only the bytes 22 11 remain,
    // one short, which becomes 11 22.
    SwapShort(bytes, 3, 9);
    QCOMPARE(bytes.toHex(), QByteArray("0044331122"));
    QByteArray rect = hex("0102030405060708ff");
    SwapCRect(rect, 0, 3);
    QCOMPARE(rect.toHex(), QByteArray("0201040306050807ff"));
    QByteArray point = hex("01020304");
    SwapCPoint(point, 0, 2);
    QCOMPARE(point.toHex(), QByteArray("02010403"));
}

void tst_StreamHelpers::recordHeader()
{
    QCOMPARE(written([](QDataStream &s) { writeRecordHeader(s, qint32(0xF000004Au), 1); }).toHex(),
             QByteArray("f000004a0001"));

    struct Case {
        const char *bytes;
        int kind; // 0: accepted
        int message;
    };
    // Versions 1 to 3 are asked for below, so 2 passes while 0 and 4 are refused. In the last two
    // rows the place of the cut decides the kind: with the tag whole and the version short it is
    // ReadError, but a cut tag counts as a wrong tag.
    const Case cases[] = {
        {"f000004a0002", 0, 0},
        {"f000004b0002", MP::WrongRecordTag, ErrorStrings::Err14},
        {"f000004b0009", MP::WrongRecordTag, ErrorStrings::Err14}, // tag reported before version
        {"f000004a0004", MP::UnsupportedRecordVersion, ErrorStrings::Err15},
        {"f000004a0000", MP::UnsupportedRecordVersion, ErrorStrings::Err15},
        {"f000004a00", MP::ReadError, ErrorStrings::Err14},
        {"f000", MP::WrongRecordTag, ErrorStrings::Err14},
    };
    for (const Case &c : cases) {
        QDataStream in(hex(c.bytes));
        try {
            QCOMPARE(readRecordHeader(in, qint32(0xF000004Au), 1, 3), qint16(2));
            // Reached only when readRecordHeader returned, so a row that expects an exception
            // fails here at the latest; the catch block checks the reverse for the accepted row.
            QVERIFY2(c.kind == 0, c.bytes);
        } catch (const MPException &e) {
            QVERIFY2(c.kind != 0, c.bytes);
            QCOMPARE(int(e.errorId), c.kind);
            QCOMPARE(int(e.errorStringId), c.message);
        }
    }
}

MP_TEST_MAIN(tst_StreamHelpers)
#include "tst_streamhelpers.moc"
