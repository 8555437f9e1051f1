/*
 * Pins down the defaults of LabelFormat, the bit that each of its switches uses, and the bytes of
 * its stored record. The bit tests go through the setters and getters and then look at flags and
 * options directly, so both views must agree. The stream tests compare against fixed bytes, read a
 * written record back, and feed in headers that the reader must refuse without touching the
 * target.
 */
#include "core/MPException.h"
#include "plot/settings/LabelFormat.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

class tst_LabelFormat : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void bits_data();
    void bits();
    void optionBits();
    void streamLayout();
    void streamRoundTrip();
    void emptyTextsStillWritten();
    void wrongTag();
    void wrongVersion();
};

void tst_LabelFormat::defaults()
{
    const LabelFormat f;
    QCOMPARE(f.notation, short(2));
    QCOMPARE(f.dateFormat, short(0));
    QCOMPARE(f.timeFormat, short(0));
    QCOMPARE(f.digits, short(4));
    QCOMPARE(f.flags, short(0));
    QCOMPARE(f.options, short(0));
    QVERIFY(f.prefix.isEmpty());
    QVERIFY(f.suffix.isEmpty());
    QVERIFY(!f.showTrailingZeros() && !f.showThousnads() && !f.isRelativeTime() && !f.isIntlNumber());
    QVERIFY(!f.showPrefix() && !f.showSuffix() && !f.useShortYear());
}

void tst_LabelFormat::bits_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("options");

    QTest::newRow("trailing zeros") << 0 << 0x1 << 0;
    QTest::newRow("thousands") << 1 << 0x2 << 0;
    QTest::newRow("relative time") << 2 << 0x4 << 0;
    QTest::newRow("international number") << 3 << 0x8 << 0;
    QTest::newRow("prefix") << 4 << 0 << 0x1;
    QTest::newRow("suffix") << 5 << 0 << 0x2;
    QTest::newRow("short year") << 6 << 0 << 0x4;
}

// The row number picks the setter and the getter at the same place in the two arrays, so rows and
// both arrays must stay in one order.
void tst_LabelFormat::bits()
{
    QFETCH(int, which);
    QFETCH(int, flags);
    QFETCH(int, options);

    using Setter = void (LabelFormat::*)(bool);
    using Getter = bool (LabelFormat::*)() const;
    const Setter setters[] = {&LabelFormat::setShowTrailingZeros, &LabelFormat::setShowThousnads,
                              &LabelFormat::setIsRelativeTime,    &LabelFormat::setIsIntlNumber,
                              &LabelFormat::setShowPrefix,        &LabelFormat::setShowSuffix,
                              &LabelFormat::setUseShortYear};
    const Getter getters[] = {&LabelFormat::showTrailingZeros, &LabelFormat::showThousnads,
                              &LabelFormat::isRelativeTime,    &LabelFormat::isIntlNumber,
                              &LabelFormat::showPrefix,        &LabelFormat::showSuffix,
                              &LabelFormat::useShortYear};

    LabelFormat f;
    // Bits outside the tested ones are set beforehand to show that a setter leaves its neighbours
    // alone. For the prefix row options goes from 0x100 to 0x101 and back, and flags stays 0x70.
    f.flags = 0x70;
    f.options = 0x100;
    (f.*setters[which])(true);
    QVERIFY((f.*getters[which])());
    QCOMPARE(int(f.flags), 0x70 | flags);
    QCOMPARE(int(f.options), 0x100 | options);
    (f.*setters[which])(false);
    QVERIFY(!(f.*getters[which])());
    QCOMPARE(int(f.flags), 0x70);
    QCOMPARE(int(f.options), 0x100);
}

void tst_LabelFormat::optionBits()
{
    LabelFormat f;
    // ShowPrefix is 0x01 and LowerE 0x40. Clearing the styles leaves 0x01, and UpperE adds 0x80 to
    // give 0x81, so the prefix bit survives the switch.
    f.setOptionsBit(LabelFormat::ShowPrefix | LabelFormat::LowerE);
    QCOMPARE(int(f.options), 0x41);
    // The dialogs switch the exponent style by clearing all four and setting one.
    f.clearOptionsBit(LabelFormat::ExponentStyles);
    f.setOptionsBit(LabelFormat::UpperE);
    QCOMPARE(int(f.options), 0x81);
    QVERIFY(f.showPrefix());
}

void tst_LabelFormat::streamLayout()
{
    LabelFormat f;
    f.notation = 1;
    f.dateFormat = 5;
    f.timeFormat = -2;
    f.digits = 3;
    f.flags = 0x3;
    // The top bit is set to show that all 16 bits reach the stream. The cast is needed because
    // 0x8001 is beyond the positive range of a short.
    f.options = short(0x8001);
    f.prefix = QStringLiteral("$");
    f.suffix = QStringLiteral("%");

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The second argument leaves no mark in the bytes: the version after the tag is still 1.
    f.writeToStream(out, 7);
    const QByteArray expected = QByteArray::fromHex("F0000038"
                                                    "0001"
                                                    "0001"
                                                    "0005"
                                                    "FFFE"
                                                    "0003"
                                                    "0003"
                                                    "8001"
                                                    "00000002"
                                                    "0024"
                                                    "00000002"
                                                    "0025");
    // Comparing hex text makes a mismatch readable in the test output.
    QCOMPARE(bytes.toHex(), expected.toHex());
}

void tst_LabelFormat::streamRoundTrip()
{
    LabelFormat f;
    f.notation = 3;
    f.dateFormat = 13;
    f.timeFormat = 9;
    f.digits = 16;
    f.setShowThousnads(true);
    f.setIsRelativeTime(true);
    f.setOptionsBit(LabelFormat::ShowSuffix | LabelFormat::TimesTen);
    // Characters beyond ASCII and the blanks at the edges must come back unchanged.
    f.prefix = QStringLiteral("≈ ");
    f.suffix = QStringLiteral(" µm");

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        f.writeToStream(out);
    }
    QDataStream in(bytes);
    LabelFormat g;
    g.readFromStream(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    // Nothing may be left over, since a record that follows in the same stream would otherwise be
    // read from the wrong place.
    QVERIFY(in.atEnd());
    QVERIFY(g == f);
}

void tst_LabelFormat::emptyTextsStillWritten()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // A string without text still takes its four-byte length, so the size is 26 bytes and the
    // reader can count on both strings being there.
    LabelFormat().writeToStream(out);
    // Tag, version, six fields, then two string records of four bytes each.
    QCOMPARE(bytes.size(), 4 + 2 + 12 + 4 + 4);
}

void tst_LabelFormat::wrongTag()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << quint32(0xF0000037) << qint16(1);
    }
    QDataStream in(bytes);
    LabelFormat f;
    // A value other than the default 4 shows both kinds of damage: a reset of the target and a
    // partly read record.
    f.digits = 9;
    try {
        f.readFromStream(in);
        QFAIL("no exception");
    } catch (const MPException &e) {
        QCOMPARE(e.errorId, MP::WrongRecordTag);
        QCOMPARE(e.errorStringId, ErrorStrings::Err14);
    }
    QCOMPARE(f.digits, short(9));
}

void tst_LabelFormat::wrongVersion()
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The extra number stands where notation would follow. A reader that went on past the
        // version would store 1 there instead of the default 2.
        out << quint32(LabelFormat::StreamTag) << qint16(2) << qint16(1);
    }
    QDataStream in(bytes);
    LabelFormat f;
    try {
        f.readFromStream(in);
        QFAIL("no exception");
    } catch (const MPException &e) {
        QCOMPARE(e.errorId, MP::UnsupportedRecordVersion);
        QCOMPARE(e.errorStringId, ErrorStrings::Err15);
    }
    QVERIFY(f == LabelFormat());
}

// These tests run without an application object, so code that needs one does not belong here.
QTEST_APPLESS_MAIN(tst_LabelFormat)
#include "tst_labelformat.moc"
