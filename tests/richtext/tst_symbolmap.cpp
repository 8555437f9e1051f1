#include "richtext/SymbolMap.h"
#include "support/MPTestMain.h"

// The Symbol-font table: which codes it maps, to what, and what passes.
class TestSymbolMap : public QObject
{
    Q_OBJECT
private slots:
    void holdsBothRanges();
    void mapChar_data();
    void mapChar();
};

void TestSymbolMap::holdsBothRanges()
{
    QCOMPARE(GetSymbolMap().size(), 190);
    for (ushort code = 0x7F; code <= 0x9F; ++code)
        QCOMPARE(GetSymbolMap().mapChar(QChar(code)), QChar(code));
}

void TestSymbolMap::mapChar_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("unicode");
    QTest::newRow("space to itself") << 0x20 << 0x20;
    QTest::newRow("digit to itself") << 0x37 << 0x37;
    QTest::newRow("brace to itself") << 0x7B << 0x7B;
    QTest::newRow("underscore to itself") << 0x5F << 0x5F;
    QTest::newRow("for all") << 0x22 << 0x2200;
    QTest::newRow("minus") << 0x2D << 0x2212;
    QTest::newRow("Alpha") << 0x41 << 0x0391;
    QTest::newRow("Delta") << 0x44 << 0x0394;
    QTest::newRow("therefore") << 0x5C << 0x2234;
    QTest::newRow("grave to private use") << 0x60 << 0xF8E5;
    QTest::newRow("alpha") << 0x61 << 0x03B1;
    QTest::newRow("beta") << 0x62 << 0x03B2;
    QTest::newRow("omega") << 0x77 << 0x03C9;
    QTest::newRow("similar") << 0x7E << 0x223C;
    QTest::newRow("euro") << 0xA0 << 0x20AC;
    QTest::newRow("less or equal") << 0xA3 << 0x2264;
    QTest::newRow("registered D2") << 0xD2 << 0x00AE;
    QTest::newRow("copyright D3") << 0xD3 << 0x00A9;
    QTest::newRow("trade mark D4") << 0xD4 << 0x2122;
    QTest::newRow("registered E2") << 0xE2 << 0x00AE;
    QTest::newRow("copyright E3") << 0xE3 << 0x00A9;
    QTest::newRow("trade mark E4") << 0xE4 << 0x2122;
    QTest::newRow("F0 to private use") << 0xF0 << 0xF8FF;
    QTest::newRow("integral") << 0xF2 << 0x222B;
    QTest::newRow("last code") << 0xFE << 0x23AD;
    QTest::newRow("FF passes") << 0xFF << 0xFF;
    QTest::newRow("control passes") << 0x1F << 0x1F;
    QTest::newRow("alpha itself passes") << 0x03B1 << 0x03B1;
}

void TestSymbolMap::mapChar()
{
    QFETCH(int, code);
    QFETCH(int, unicode);
    QCOMPARE(int(GetSymbolMap().mapChar(QChar(ushort(code))).unicode()), unicode);
}

MP_TEST_MAIN(TestSymbolMap)
#include "tst_symbolmap.moc"
