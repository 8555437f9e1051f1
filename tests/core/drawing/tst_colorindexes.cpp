/*
 * Checks how colour indexes are resolved to colours, and colours mapped back to indexes, on a
 * table whose entries 0 to 7 are basic colours and 8 to 71 a grid. The table is a member refilled
 * with the default colours before each test, so a test may overwrite entries to build its case.
 * Lookups clamp their index, while the reverse searches favour the grid and fall back to a basic
 * entry, a default or the index they were given. The white, black and pen tests then rely on the
 * same lookup rules.
 */
#include "core/ColorIndexes.h"
#include "core/DefaultColors.h"

#include <QtTest>

class tst_ColorIndexes : public QObject
{
    Q_OBJECT

    QVector<QColor> palette;

    // QColor stores 16 bits per channel and compares all of them, so the exact table values can
    // only be written this way. The 8-bit constructor repeats its byte: 0x2D is stored as 0x2D2D.
    static QColor rgb16(quint16 r, quint16 g, quint16 b) { return QColor::fromRgba64(r, g, b, 0xFFFF); }

private slots:
    // QtTest calls this before each test function and again before each data row, so changes to
    // the palette never reach the next case.
    void init() { SetDefaultColorValues(palette); }

    void getColorResolvesEveryIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("defaultIndex");
        QTest::addColumn<QColor>("expected");
        const QColor black = rgb16(0, 0, 0);
        const QColor white = rgb16(0xFFFF, 0xFFFF, 0xFFFF);
        QTest::newRow("basic red") << 2 << 7 << rgb16(0xDDDD, 0x0808, 0x0606);
        QTest::newRow("grid entry 9") << 9 << 7 << rgb16(0xCD96, 0xEF27, 0xECDE);
        QTest::newRow("last grid entry") << 71 << 0 << black;
        QTest::newRow("72 gives entry 71") << 72 << 0 << black;
        QTest::newRow("1000 gives entry 71") << 1000 << 0 << black;
        QTest::newRow("largest int") << std::numeric_limits<int>::max() << 0 << black;
        // A negative index yields the entry named by the default: 7 is black and 0 is white.
        // Indexes above 71 ignore the default, which is why the rows above pass 0 (white) and
        // still expect black.
        QTest::newRow("-1 with default black") << -1 << 7 << black;
        QTest::newRow("-1 with default white") << -1 << 0 << white;
        QTest::newRow("smallest int") << std::numeric_limits<int>::min() << 0 << white;
    }

    void getColorResolvesEveryIndex()
    {
        QFETCH(int, index);
        QFETCH(int, defaultIndex);
        QFETCH(QColor, expected);
        QCOMPARE(getColor(palette, index, MP::ColorDefs(defaultIndex)), expected);
    }

    void negativeIndexUsesTheDefaultEntryOfTheTable()
    {
        // Turning entry 7 red shows that the default is read from the table passed in and is not a
        // fixed black.
        palette[7] = QColor(Qt::red);
        QCOMPARE(getColor(palette, -5, MP::BlackColor), QColor(Qt::red));
    }

    void shortOrEmptyTableReadsTheBuiltInPalette()
    {
        // A damaged file may hand over fewer than 72 colours.
        QVector<QColor> shortTable = palette.mid(0, 10);
        // Entries the short table does have must win over the built-in ones, so one of its ten is
        // made different.
        shortTable[3] = QColor(Qt::green);
        QCOMPARE(getColor(shortTable, 3, MP::BlackColor), QColor(Qt::green));
        QCOMPARE(getColor(shortTable, 50, MP::BlackColor), palette.at(50));
        QCOMPARE(getColor(QVector<QColor>(), 1, MP::BlackColor), rgb16(0, 0, 0xD4D4));
        // Index 200 is first clamped to 71, which the ten-entry table lacks, so the built-in entry
        // 71 answers.
        QCOMPARE(getColor(shortTable, 200, MP::BlackColor), palette.at(71));
    }

    void mapColorToIndexPrefersTheGrid_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("defaultIndex");
        QTest::addColumn<int>("expected");
        // White is both entry 0 and entry 8, and black both 7 and 71. The grid index is expected
        // even when the default names the other kind of entry.
        QTest::newRow("white") << QColor(Qt::white) << 7 << 8;
        QTest::newRow("black") << QColor(Qt::black) << 0 << 71;
        QTest::newRow("blue of entry 1") << rgb16(0, 0, 0xD4D4) << 7 << 15;
        QTest::newRow("red of entry 2") << rgb16(0xDDDD, 0x0808, 0x0606) << 7 << 55;
        QTest::newRow("grid only") << rgb16(0x2D00, 0x2D00, 0x2D00) << 7 << 70;
        QTest::newRow("absent, default 7") << QColor(1, 2, 3) << 7 << 7;
        QTest::newRow("absent, default 0") << QColor(1, 2, 3) << 0 << 0;
        // 0x2D00 is not an 8-bit value repeated in both bytes.
        QTest::newRow("8-bit near miss") << QColor(0x2D, 0x2D, 0x2D) << 0 << 0;
    }

    void mapColorToIndexPrefersTheGrid()
    {
        QFETCH(QColor, color);
        QFETCH(int, defaultIndex);
        QFETCH(int, expected);
        QCOMPARE(mapColorToIndex(palette, color, MP::ColorDefs(defaultIndex)), expected);
    }

    void mapColorToIndexFallsBackToBasicEntries()
    {
        // No grid entry holds this colour at first, so basic entry 3 is found. Once entry 40 holds
        // it too, the grid wins although its index is higher.
        palette[3] = QColor(10, 20, 30);
        QCOMPARE(mapColorToIndex(palette, QColor(10, 20, 30), MP::BlackColor), 3);
        palette[40] = QColor(10, 20, 30);
        QCOMPARE(mapColorToIndex(palette, QColor(10, 20, 30), MP::BlackColor), 40);
    }

    void bestColorMatchOfTheDefaultPalette()
    {
        // Position i holds the grid entry closest to basic colour i, for example 15 for the blue
        // of entry 1.
        const int expected[8] = {8, 15, 55, 39, 65, 13, 48, 71};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(bestColorMatch(palette, i), expected[i]);
        // Only indexes 0 to 7 are matched against the grid. Others come back unchanged, even -1
        // and 500, with no clamping as in getColor.
        QCOMPARE(bestColorMatch(palette, 9), 9);
        QCOMPARE(bestColorMatch(palette, 71), 71);
        QCOMPARE(bestColorMatch(palette, -1), -1);
        QCOMPARE(bestColorMatch(palette, 500), 500);
    }

    void bestColorMatchDistanceLimit_data()
    {
        QTest::addColumn<QColor>("basicWhite");
        QTest::addColumn<int>("expected");
        // Distance is the largest difference in one channel. Here the channels differ from white
        // by 8, 5 and 0, which counts as 8 and is accepted, though the sum is 13.
        QTest::newRow("within 8 of white") << QColor(247, 250, 255) << 8;
        QTest::newRow("9 away keeps its own index") << QColor(246, 255, 255) << 0;
        QTest::newRow("far from every grid colour") << QColor(128, 0, 255) << 0;
    }

    void bestColorMatchDistanceLimit()
    {
        QFETCH(QColor, basicWhite);
        QFETCH(int, expected);
        palette[0] = basicWhite;
        QCOMPARE(bestColorMatch(palette, 0), expected);
    }

    void bestColorMatchTiesGoToTheLowerIndex()
    {
        // Entries 20 and 30 both lie 4 away from entry 1, in different channels, so only the index
        // can decide between them.
        palette[1] = QColor(100, 100, 100);
        palette[30] = QColor(104, 100, 100);
        palette[20] = QColor(100, 96, 100);
        QCOMPARE(bestColorMatch(palette, 1), 20);
        // At distance 1 entry 25 beats entry 20: the lower index matters only between equal
        // distances.
        palette[25] = QColor(101, 100, 100);
        QCOMPARE(bestColorMatch(palette, 1), 25);
    }

    void whiteAndBlackTests_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("white");
        QTest::addColumn<bool>("black");
        QTest::newRow("0") << 0 << true << false;
        QTest::newRow("7") << 7 << false << true;
        QTest::newRow("grid white 8") << 8 << true << false;
        QTest::newRow("grid black 71") << 71 << false << true;
        QTest::newRow("blue") << 1 << false << false;
        QTest::newRow("negative is entry 7") << -1 << false << true;
        QTest::newRow("above 71 is entry 71") << 300 << false << true;
    }

    void whiteAndBlackTests()
    {
        QFETCH(int, index);
        QFETCH(bool, white);
        QFETCH(bool, black);
        QCOMPARE(isWhiteColor(palette, index), white);
        QCOMPARE(isBlackColor(palette, index), black);
    }

    void whiteAndBlackCompareColoursNotIndexes()
    {
        // Copying the basic white and black into grid positions that normally hold other colours
        // shows that the position plays no part in the answer.
        palette[20] = palette[0];
        palette[21] = palette[7];
        QVERIFY(isWhiteColor(palette, 20));
        QVERIFY(isBlackColor(palette, 21));
    }

    void defaultPenIsASolidPenOfEntry7()
    {
        QPen pen = getDefaultPen(palette);
        QCOMPARE(pen.color(), palette.at(7));
        QCOMPARE(pen.style(), Qt::SolidLine);
        // The width must stay that of a default QPen, so the comparison is with a fresh one and
        // not a number.
        QCOMPARE(pen.widthF(), QPen().widthF());
        palette[7] = QColor(Qt::red);
        QCOMPARE(getDefaultPen(palette).color(), QColor(Qt::red));
    }
};

QTEST_APPLESS_MAIN(tst_ColorIndexes)
#include "tst_colorindexes.moc"
