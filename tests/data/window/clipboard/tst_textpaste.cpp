/*
 * Feeds tab-separated strings to ParseTextTable and checks the PasteBlock that comes back, so no
 * window is involved. Small helpers turn a block into lists of type names and cell strings, which
 * lets a data row state its whole expectation as plain text. The parser reads the global number
 * settings, so the decimal comma test changes them for one parse and puts them back.
 */
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "data/window/TextPaste.h"
#include "support/MPTestMain.h"

#include <QDate>

// Tab-separated text parsed into typed columns, before any window: the
// shape, the type each column takes and what each cell holds.
class TestTextPaste : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs parses() once for each row that parses_data() adds, pairing the two by the
    // _data suffix.
    void parses_data();
    void parses();
    void decimalComma_data();
    void decimalComma();
    void textColumnsKeepTheirTokens();
    void columnsPastTheLimitAreNotMade();
    void namesFromTheTitleLine();
    void datesAndTimesTakeTheirFormat();
};

namespace
{

// Names instead of enum numbers make a failed list comparison readable. The "?" covers a value
// outside the switch.
QString typeName(MP::DataTypes type)
{
    switch (type) {
    case MP::FloatType:
        return "float";
    case MP::TextType:
        return "text";
    case MP::DateTimeType:
        return "date";
    case MP::DoubleType:
        return "double";
    case MP::IntegerType:
        return "integer";
    }
    return "?";
}

// Row by row, "-" for an empty cell, a text as it is, a number by %g.
QStringList cellsOf(const PasteBlock &block)
{
    // Twelve digits keep dates whole: seconds since 1904 run to ten digits, which %g at its
    // default six would print in exponent form.
    QStringList cells;
    for (int r = 0; r < block.rows; ++r) {
        for (const DataColumnPtr &column : block.columns) {
            if (!column->isFilled(r))
                cells << "-";
            else if (column->getDataType() == MP::TextType)
                cells << column->getStringValue(r);
            else
                cells << QString::number(column->getDataValue(r), 'g', 12);
        }
    }
    return cells;
}

QStringList typesOf(const PasteBlock &block)
{
    QStringList types;
    for (const DataColumnPtr &column : block.columns)
        types << typeName(column->getDataType());
    return types;
}

// A failed parse gives just a warning here, because QCOMPARE returns without a value and cannot
// stand in a function that returns one. The caller's comparisons then show what the block holds.
PasteBlock parse(const QString &text, bool titles = false, int maxColumns = 1000)
{
    PasteBlock block;
    const TextTableResult result = ParseTextTable(text, titles, maxColumns, nullptr, block);
    if (result != TextTableResult::Parsed)
        qWarning("text not parsed");
    return block;
}

// Day 0 is 1 January 1904, so 2 January 1904 gives 86400.
double secondsSince1904(int year, int month, int day)
{
    return QDate(1904, 1, 1).daysTo(QDate(year, month, day)) * 86400.0;
}

} // namespace

void TestTextPaste::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QStringList>("cells");
    const QStringList two = {"double", "double"};
    QTest::newRow("no final line end") << "1\t2\n3\t4" << 2 << two << QStringList{"1", "2", "3", "4"};
    QTest::newRow("final line end") << "1\t2\n3\t4\n" << 2 << two << QStringList{"1", "2", "3", "4"};
    QTest::newRow("CR LF") << "1\t2\r\n3\t4\r\n" << 2 << two << QStringList{"1", "2", "3", "4"};
    QTest::newRow("lone CR") << "1\t2\r3\t4" << 2 << two << QStringList{"1", "2", "3", "4"};
    QTest::newRow("CR LF and lone CR mixed")
        << "1\t2\r\n3\t4\r5\t6" << 3 << two << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("ragged lines") << "1\t2\t3\n4\n5\t6" << 3 << QStringList{"double", "double", "double"}
                                  << QStringList{"1", "2", "3", "4", "-", "-", "5", "6", "-"};
    QTest::newRow("empty cells") << "1\t\t3\n\t5\t" << 2 << QStringList{"double", "double", "double"}
                                 << QStringList{"1", "-", "3", "-", "5", "-"};
    // Neither cell counts as the first value of its column, so the 2 and 3 below them still make
    // both columns double.
    QTest::newRow("lone point and missing-value mark are empty")
        << QString("%1\t.\n2\t3").arg(QChar(0x2022)) << 2 << two << QStringList{"-", "-", "2", "3"};
    QTest::newRow("blank line is a row of empty cells")
        << "1\n\n2" << 3 << QStringList{"double"} << QStringList{"1", "-", "2"};
    // With no filled cell to decide the type, a column stays float, as the next row also shows for
    // a column beside a filled one.
    QTest::newRow("empty text is one empty cell") << "" << 1 << QStringList{"float"} << QStringList{"-"};
    QTest::newRow("all-empty column stays float")
        << "\t1\n\t2" << 2 << QStringList{"float", "double"} << QStringList{"-", "1", "-", "2"};
    QTest::newRow("signs and exponents")
        << "-2.5\t1e3\n+4\t-1.5E-2" << 2 << two << QStringList{"-2.5", "1000", "4", "-0.015"};
    // The type is settled per column by its first filled cell. Under "1" the word "x" becomes a
    // filled 0, not an empty cell, while the 2 under "abc" is kept as text.
    QTest::newRow("first cell decides: word")
        << "abc\t1\n2\tx" << 2 << QStringList{"text", "double"} << QStringList{"abc", "1", "2", "0"};
    QTest::newRow("first cell decides: number then word")
        << "5\nfive" << 2 << QStringList{"double"} << QStringList{"5", "0"};
    QTest::newRow("spaces inside a text cell")
        << "two words\t3" << 1 << QStringList{"text", "double"} << QStringList{"two words", "3"};
    QTest::newRow("date") << "3/14/2025\n1/2/1904" << 2 << QStringList{"date"}
                          << QStringList{QString::number(secondsSince1904(2025, 3, 14), 'g', 12),
                                         QString::number(secondsSince1904(1904, 1, 2), 'g', 12)};
    // 12 * 3600 + 30 * 60 + 15 = 45015 seconds. A relative time shares the date type and differs
    // in its column info.
    QTest::newRow("relative time h:m:s")
        << "12:30:15\n0:01:00" << 2 << QStringList{"date"} << QStringList{"45015", "60"};
}

void TestTextPaste::parses()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(QStringList, types);
    QFETCH(QStringList, cells);
    const PasteBlock block = parse(text);
    QCOMPARE(block.rows, rows);
    QCOMPARE(block.source, PasteBlock::FromText);
    QCOMPARE(typesOf(block), types);
    QCOMPARE(cellsOf(block), cells);
    // Short lines must not leave short columns: each one is as long as the block has rows.
    for (const DataColumnPtr &column : block.columns)
        QCOMPARE(column->getColumnSize(), rows);
}

void TestTextPaste::decimalComma_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("decimal comma") << "1,5\t-0,25" << QStringList{"1.5", "-0.25"};
    QTest::newRow("point groups thousands") << "2.000,25\t1.234.567" << QStringList{"2000.25", "1234567"};
}

void TestTextPaste::decimalComma()
{
    QFETCH(QString, text);
    QFETCH(QStringList, cells);
    // ns refers to the shared settings and saved is a copy. They are restored before the first
    // QCOMPARE, because a failing one returns at once and would leave the comma on for later
    // tests.
    NumberSettings &ns = GetNumberSettings();
    const NumberSettings saved = ns;
    ns.decimalComma = true;
    const PasteBlock block = parse(text);
    ns = saved;
    QCOMPARE(typesOf(block), QStringList({"double", "double"}));
    QCOMPARE(cellsOf(block), cells);
}

void TestTextPaste::textColumnsKeepTheirTokens()
{
    // The callback receives a column index and answers whether that column is to be text. Column 0
    // therefore keeps "007" and "1e3" letter by letter, while the same tokens in column 1 become 7
    // and 1000.
    PasteBlock block;
    QCOMPARE(ParseTextTable(
                 "007\t007\n1e3\t1e3", false, 1000, [](int k) { return k == 0; }, block),
             TextTableResult::Parsed);
    QCOMPARE(typesOf(block), QStringList({"text", "double"}));
    QCOMPARE(cellsOf(block), QStringList({"007", "7", "1e3", "1000"}));
}

void TestTextPaste::columnsPastTheLimitAreNotMade()
{
    // The limit of 2 drops the cells 3 and 4; the short second line is still filled up with an
    // empty cell.
    const PasteBlock block = parse("1\t2\t3\t4\n5", false, 2);
    QCOMPARE(block.columnCount(), 2);
    QCOMPARE(cellsOf(block), QStringList({"1", "2", "5", "-"}));
}

void TestTextPaste::namesFromTheTitleLine()
{
    // The title line is wider than the data line. The name "Extra" alone is enough to make a third
    // column, whose one cell is empty, and the title line itself is not counted in rows.
    PasteBlock block = parse("Time\tSpeed\tExtra\n1\t2", true);
    QVERIFY(block.titles);
    QCOMPARE(block.rows, 1);
    QCOMPARE(block.columns[0]->getColumnName(), QString("Time"));
    QCOMPARE(block.columns[1]->getColumnName(), QString("Speed"));
    QCOMPARE(block.columns[2]->getColumnName(), QString("Extra"));
    QCOMPARE(cellsOf(block), QStringList({"1", "2", "-"}));

    // A title line alone gives names and no rows.
    block = parse("A\tB\r\n", true);
    QCOMPARE(block.rows, 0);
    QCOMPARE(block.columnCount(), 2);
    QCOMPARE(block.columns[1]->getColumnName(), QString("B"));
}

void TestTextPaste::datesAndTimesTakeTheirFormat()
{
    // Both cells give columns of the date type, so the format number and the relative flag are
    // what tell a calendar date from a time span.
    const PasteBlock block = parse("3/14/2025\t12:30:15");
    const ColumnInfo &date = block.columns[0]->getColumnInfo();
    const ColumnInfo &time = block.columns[1]->getColumnInfo();
    // m/d/y with a four-digit year is date format 1; h:m:s relative-time format 1.
    QCOMPARE(date.getDateFormat(), short(1));
    QVERIFY(!date.isRelativeTime());
    QCOMPARE(time.getTimeFormat(), short(1));
    QVERIFY(time.isRelativeTime());
}

MP_TEST_MAIN(TestTextPaste)
#include "tst_textpaste.moc"
