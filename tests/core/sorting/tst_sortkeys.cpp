/*
 * Checks how worksheet rows are ordered by one or more sort keys. A Column owns cell values and
 * fill words, its key method wraps pointers to them in a SortKey, and a KeyListSorter compares two
 * row numbers by trying the keys in turn until one tells them apart. Small hand-made columns pin
 * down the order of empty cells, NaN, masked cells and texts, while random columns check the rules
 * a comparison must obey and that sortRows gives the same result as a stable sort with that
 * comparison. Keys do not copy cell data, so the columns have to outlive the keys and sorters made
 * from them.
 */
#include "core/Accessors.h"
#include "core/MPDefs.h"
#include "core/NumberSettings.h"
#include "core/SortKeys.h"
#include "support/MPTestMain.h"

#include <QCollator>

#include <algorithm>
#include <random>

namespace {
// A fill word of 0 marks an empty cell. The masked value 3 contains the bit of the filled value 1,
// and such cells still take part in the sort with their values.
const quint16 Filled = 1;
const quint16 FilledMasked = 3;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// One worksheet column as the sort sees it: values and fill words.
struct Column
{
    // Decides which of the vectors below is handed to the sort; the others may stay empty. The
    // fill words need one entry per row whatever the type.
    int type = MP::DoubleType;
    QVector<quint16> fills;
    QVector<double> doubles;
    QVector<float> floats;
    QVector<qint32> ints;
    QVector<QString> texts;

    // The pointer leads into the vector's own buffer, so it holds only while the column lives and
    // that vector is not changed.
    const void *values() const
    {
        switch (type) {
        case MP::FloatType: return floats.constData();
        case MP::IntegerType: return ints.constData();
        case MP::TextType: return texts.constData();
        default: return doubles.constData();
        }
    }

    // The first argument is the key's empty flag and the second its direction. The key stores the
    // two pointers as they are, so a column must be complete before its key is taken.
    SortKey key(bool ascending) const
    {
        SortKey k(false, ascending, 0, QString());
        k.setColumnData(type, fills.constData(), values());
        return k;
    }
};

// Doubles with NaN standing for an empty cell.
Column doubleColumn(std::initializer_list<double> values, quint16 fill = Filled)
{
    Column c;
    for (double v : values) {
        c.doubles.append(v);
        // NaN is the one value that does not equal itself, so it gets the fill word 0. To have a
        // NaN in a filled cell, a test has to replace the fill words afterwards.
        c.fills.append(v == v ? fill : 0);
    }
    return c;
}

// Texts with a null string standing for an empty cell.
Column textColumn(std::initializer_list<const char *> values)
{
    Column c;
    c.type = MP::TextType;
    for (const char *v : values) {
        // A null pointer means an empty cell, whereas "" would be a filled cell holding an empty
        // text.
        c.texts.append(v ? QString::fromUtf8(v) : QString());
        c.fills.append(v ? Filled : 0);
    }
    return c;
}

// Starts from rows 0, 1, 2 and so on and sorts them stably, so rows that tie on every key stay in
// ascending order and the expected result is unambiguous.
QVector<int> sortedRows(const QVector<SortKey> &keys, int rowCount, bool localeAware)
{
    QVector<int> rows(rowCount);
    std::iota(rows.begin(), rows.end(), 0);
    KeyListSorter sorter(keys);
    sorter.setLocaleAwareSort(localeAware);
    std::stable_sort(rows.begin(), rows.end(), sorter);
    return rows;
}

Column randomColumn(std::mt19937 &gen, int type, int rows, int distinct)
{
    Column c;
    c.type = type;
    // Both ends are included, which leaves two numbers beyond the ordinary values: distinct + 1
    // for NaN and distinct + 2 for an empty cell. With distinct 6, the numbers 0 to 6 give doubles
    // from -1.5 to 1.5, 7 gives NaN and 8 an empty cell.
    std::uniform_int_distribution<int> pick(0, distinct + 2);
    // Chosen to disagree between code unit order and collation: case pairs, accents, a hyphen, a
    // space, digits and the empty text.
    static const char *const words[] = {"apple", "Apple", "banana", "Banana", "b\xc3\xa4r", "bar", "",
                                        "r\xc3\xa9sum\xc3\xa9", "resume", "Zebra", "zebra", "co-op", "coop", "10",
                                        "9", "x y"};
    for (int r = 0; r < rows; ++r) {
        const int v = pick(gen);
        const bool empty = v == distinct + 2;
        c.fills.append(empty ? 0 : (v % 5 == 0 ? FilledMasked : Filled));
        const double d = v == distinct + 1 ? NaN : (v - distinct / 2) * 0.5;
        // Every vector is filled for every row, so the same drawing of numbers works for each
        // type.
        c.doubles.append(d);
        c.floats.append(float(d));
        c.ints.append(v - distinct / 2);
        // The sixteen words repeat from 16 on, and a number is added above that: 16 is "apple"
        // again and ties with 0, while 17 becomes "Apple17".
        c.texts.append(QString::fromUtf8(words[v % 16]) + (v > 16 ? QString::number(v) : QString()));
    }
    return c;
}
} // namespace

class tst_SortKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A collating locale, set before the first locale-aware comparison.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // By code unit "B" comes before "a", so a negative result shows that real collation is in
        // effect. Without it the locale rows below would have other orders.
        QVERIFY(QString::localeAwareCompare(QStringLiteral("apple"), QStringLiteral("Banana")) < 0);
    }

    void sortKeyConstruction()
    {
        const SortKey plain;
        QVERIFY(plain.isEmpty() && plain.isAscending() && plain.getIndex() == 0 && plain.getText().isNull());
        QVERIFY(plain.getDataType() == 0 && !plain.getFillWords() && !plain.getValues());
        // A single bool sets the direction, not the empty flag: the key is still empty.
        const SortKey descending(false);
        QVERIFY(descending.isEmpty() && !descending.isAscending());
        const SortKey full(false, false, 4, QStringLiteral("Mass"));
        QVERIFY(!full.isEmpty() && !full.isAscending() && full.getIndex() == 4 && full.getText() == "Mass");
        QVERIFY(!full.getFillWords() && !full.getValues());
    }

    void clearKeyKeepsDirectionAndColumn()
    {
        const quint16 fills[1] = {1};
        const double values[1] = {1};
        SortKey key(false, false, 3, QStringLiteral("x"));
        key.setColumnData(MP::DoubleType, fills, values);
        // Clearing resets the empty flag, the index and the text. The direction and the column
        // pointers stay, so a cleared key still refers to its data.
        key.clearKey();
        QVERIFY(key.isEmpty() && key.getIndex() == 0 && key.getText().isNull());
        QVERIFY(!key.isAscending());
        QCOMPARE(key.getDataType(), int(MP::DoubleType));
        // Compares addresses, not contents: the key refers to the caller's arrays, and a copy of
        // the key refers to the same ones.
        QCOMPARE(key.getFillWords(), fills);
        QCOMPARE(key.getValues(), static_cast<const void *>(values));
        SortKey copy = key;
        QCOMPARE(copy.getFillWords(), fills);
        QVERIFY(!copy.isAscending());
    }

    void sorterTakesTheApplicationsFlag()
    {
        const QVector<SortKey> keys(1);
        // A reference to the setting shared by the whole program, so the old value is put back at
        // the end. A sorter picks the flag up when it is constructed; sortedRows sets its own
        // choice afterwards and does not depend on it.
        bool &flag = GetNumberSettings().localeAwareSorting;
        const bool saved = flag;
        flag = false;
        QVERIFY(!KeyListSorter(keys).isLocaleAwareSort());
        flag = true;
        QVERIFY(KeyListSorter(keys).isLocaleAwareSort());
        flag = saved;
    }

    void orders_data()
    {
        QTest::addColumn<QVector<int>>("columns"); // 0: doubles, 1: second doubles, 2: texts
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("localeAware");
        QTest::addColumn<QVector<int>>("expected");
        // The doubles are 2, 1.5, empty, empty. Turning the direction round swaps rows 0 and 1 but
        // leaves the empty rows last.
        QTest::newRow("ascending, empty last") << QVector<int>{0} << true << false << QVector<int>{1, 0, 2, 3};
        QTest::newRow("descending, empty still last") << QVector<int>{0} << false << false << QVector<int>{0, 1, 2, 3};
        // Rows 2 and 3 are both empty on the first key, so the second decides: 3 comes before 5,
        // which puts row 3 ahead of row 2.
        QTest::newRow("empty on both goes to the next key") << QVector<int>{0, 1} << true << false
                                                            << QVector<int>{1, 0, 3, 2};
        // Capitals have lower code units, giving Banana, apple, banana. The locale puts the two
        // bananas together, lower case first, after apple.
        QTest::newRow("texts by code unit") << QVector<int>{2} << true << false << QVector<int>{1, 0, 3, 2};
        QTest::newRow("texts by the locale") << QVector<int>{2} << true << true << QVector<int>{0, 3, 1, 2};
        QTest::newRow("texts descending") << QVector<int>{2} << false << true << QVector<int>{1, 3, 0, 2};
    }

    void orders()
    {
        QFETCH(QVector<int>, columns);
        QFETCH(bool, ascending);
        QFETCH(bool, localeAware);
        QFETCH(QVector<int>, expected);
        // These columns stay alive until the comparison at the end, as the keys point into them.
        const Column data[3] = {doubleColumn({2.0, 1.5, NaN, NaN}), doubleColumn({9, 9, 5, 3}),
                                textColumn({"apple", "Banana", nullptr, "banana"})};
        QVector<SortKey> keys;
        for (int c : columns)
            keys.append(data[c].key(ascending));
        QCOMPARE(sortedRows(keys, 4, localeAware), expected);
    }

    void maskedCellsSortLikeOthers()
    {
        Column c = doubleColumn({2.0, 1.0});
        // Row 1 holds the smaller value and is masked. It must still come first, neither skipped
        // nor moved to the end like an empty cell.
        c.fills[1] = FilledMasked;
        const QVector<SortKey> keys{c.key(true)};
        const KeyListSorter sorter(keys);
        QVERIFY(sorter(1, 0));
        QVERIFY(!sorter(0, 1));
    }

    void equalRowsAreNotOrdered()
    {
        const Column a = doubleColumn({1, 1});
        const Column b = textColumn({"x", "x"});
        // One key runs each way, because reversing a comparison by negating it would make equal
        // values count as ordered in both directions.
        const QVector<SortKey> keys{a.key(true), b.key(false)};
        const KeyListSorter sorter(keys);
        QVERIFY(!sorter(0, 1));
        QVERIFY(!sorter(1, 0));
        QVERIFY(!sorter(0, 0));
    }

    void notANumberSortsAfterNumbersBeforeEmpty()
    {
        const Column c = [] {
            Column col = doubleColumn({NaN, 1, 0, -Inf, Inf, NaN});
            // doubleColumn marked the NaN rows as empty; this makes them filled and leaves row 2
            // as the single empty cell, so the two cases can be told apart.
            col.fills = {Filled, Filled, 0, Filled, Filled, Filled};
            return col;
        }();
        const Column tie = doubleColumn({2, 0, 0, 0, 0, 1});
        QCOMPARE(sortedRows({c.key(true)}, 6, false), (QVector<int>{3, 1, 4, 0, 5, 2}));
        // Numbers are reversed to Inf, 1, -Inf, but NaN stays behind them and the empty cell stays
        // last, as in the ascending order.
        QCOMPARE(sortedRows({c.key(false)}, 6, false), (QVector<int>{4, 1, 3, 0, 5, 2}));
        // Two NaNs are equal on the key and go to the next one.
        QCOMPARE(sortedRows({c.key(true), tie.key(true)}, 6, false), (QVector<int>{3, 1, 4, 5, 0, 2}));
    }

    void floatAndIntegerColumns()
    {
        Column f;
        f.type = MP::FloatType;
        // Negative and positive zero compare equal, so rows 1 and 2 keep their order.
        f.floats = {0.5f, -0.0f, 0.0f, -3.25f};
        f.fills = {Filled, Filled, Filled, Filled};
        QCOMPARE(sortedRows({f.key(true)}, 4, false), (QVector<int>{3, 1, 2, 0}));
        Column n;
        n.type = MP::IntegerType;
        // The smallest integer catches a comparison done by subtracting or negating, which would
        // overflow on it.
        n.ints = {3, -2, 7, std::numeric_limits<qint32>::min()};
        n.fills = {Filled, Filled, Filled, Filled};
        QCOMPARE(sortedRows({n.key(false)}, 4, false), (QVector<int>{2, 0, 1, 3}));
    }

    void keysWithoutColumnDataOrEmptyFlag()
    {
        const Column c = doubleColumn({3, 1, 2});
        // With no column behind it, this key finds every pair of rows equal and passes the
        // decision to the next key, which sorts 3, 1, 2 into rows 1, 2, 0.
        SortKey unset;
        SortKey flaggedEmpty = c.key(true);
        flaggedEmpty.setEmpty(true);
        // A key without data holds no values; the empty flag is not consulted.
        QCOMPARE(sortedRows({unset, flaggedEmpty}, 3, false), (QVector<int>{1, 2, 0}));
    }

    void comparisonIsAStrictWeakOrdering_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("localeAware");
        QTest::newRow("double") << int(MP::DoubleType) << false;
        QTest::newRow("float") << int(MP::FloatType) << false;
        QTest::newRow("text by code unit") << int(MP::TextType) << false;
        QTest::newRow("text by the locale") << int(MP::TextType) << true;
    }

    void comparisonIsAStrictWeakOrdering()
    {
        QFETCH(int, type);
        QFETCH(bool, localeAware);
        // A fixed seed repeats the same columns on each run, so a failure can be reproduced.
        std::mt19937 gen(7);
        const int n = 40;
        const Column first = randomColumn(gen, type, n, 6);
        // Few distinct values and the opposite direction, so that ties on the first key are often
        // settled, and sometimes left open, by the second.
        const Column second = randomColumn(gen, MP::DoubleType, n, 3);
        for (bool ascending : {true, false}) {
            const QVector<SortKey> keys{first.key(ascending), second.key(!ascending)};
            KeyListSorter less(keys);
            less.setLocaleAwareSort(localeAware);
            auto equivalent = [&less](int a, int b) { return !less(a, b) && !less(b, a); };
            for (int a = 0; a < n; ++a) {
                // Standard sorting algorithms rely on four rules, checked here for every triple of
                // rows: no row precedes itself, no two precede each other, and both precedence and
                // equivalence carry over from a to b to c.
                QVERIFY(!less(a, a));
                for (int b = 0; b < n; ++b) {
                    QVERIFY(!(less(a, b) && less(b, a)));
                    for (int c = 0; c < n; ++c) {
                        if (less(a, b) && less(b, c))
                            QVERIFY(less(a, c));
                        // This is where a NaN treated as equal to every number would fail: 1 and 2
                        // would each match it, yet not each other.
                        if (equivalent(a, b) && equivalent(b, c))
                            QVERIFY(equivalent(a, c));
                    }
                }
            }
        }
    }

    void collationKeysAgreeWithLocaleAwareCompare()
    {
        // The last sharp s is followed by a separate literal, because a hexadecimal escape would
        // otherwise take in the letter e as another digit.
        const QStringList words{"", "a", "A", "\xc3\xa1", "b", "r\xc3\xa9sum\xc3\xa9", "resume", "Resume", "co-op",
                                "coop", "x y", "xy", "Zebra", "zebra", "10", "9", "stra\xc3\x9f" "e", "strasse"};
        const QCollator collator;
        for (const QString &a : words)
            for (const QString &b : words) {
                const int direct = QString::localeAwareCompare(a, b);
                const int keyed = collator.sortKey(a).compare(collator.sortKey(b));
                // Only the signs are compared, as neither function promises particular magnitudes.
                // If they differed, sorting by keys and comparing texts directly would give
                // different orders.
                QVERIFY2((direct < 0) == (keyed < 0) && (direct > 0) == (keyed > 0), qPrintable(a + " / " + b));
            }
    }

    void sortRowsMatchesStableSort_data()
    {
        QTest::addColumn<QVector<int>>("types");
        QTest::addColumn<int>("distinct");
        QTest::addColumn<bool>("localeAware");
        // The number beside each list of types controls the ties: 1000 leaves few, while 2 to 4
        // leave many and push the decision to later keys.
        const int d = MP::DoubleType, t = MP::TextType, f = MP::FloatType, i = MP::IntegerType;
        QTest::newRow("one double key") << QVector<int>{d} << 1000 << false;
        QTest::newRow("three keys with ties") << QVector<int>{i, d, d} << 4 << false;
        QTest::newRow("text first, by code unit") << QVector<int>{t, d} << 20 << false;
        QTest::newRow("text first, by the locale") << QVector<int>{t, f} << 20 << true;
        QTest::newRow("text in the middle") << QVector<int>{d, t, i} << 3 << true;
        QTest::newRow("six keys") << QVector<int>{i, f, t, d, i, d} << 2 << true;
    }

    void sortRowsMatchesStableSort()
    {
        QFETCH(QVector<int>, types);
        QFETCH(int, distinct);
        QFETCH(bool, localeAware);
        std::mt19937 gen(11);
        const int n = 3000;
        QVector<Column> columns;
        for (int type : types)
            columns.append(randomColumn(gen, type, n, distinct));
        // The second pass reverses each key's direction, so a single key is tried both ways and
        // several keys alternate.
        for (int pass = 0; pass < 2; ++pass) {
            QVector<SortKey> keys;
            for (int k = 0; k < columns.size(); ++k)
                keys.append(columns[k].key((k + pass) % 2 == 0));
            KeyListSorter sorter(keys);
            sorter.setLocaleAwareSort(localeAware);
            // A selection of rows in no particular order.
            QVector<int> rows;
            // Every third row from 2999 down to 2 makes 1000 rows, so row numbers are not
            // positions in the list being sorted.
            for (int r = n - 1; r >= 0; r -= 3)
                rows.append(r);
            // Stability refers to the order passed in. After shuffling, breaking ties by row
            // number would give another result than keeping the given order.
            std::shuffle(rows.begin(), rows.end(), gen);
            QVector<int> expected = rows;
            // Uses the sorter's own comparison, so this checks that sortRows agrees with it;
            // whether the comparison is right is left to the other tests.
            std::stable_sort(expected.begin(), expected.end(), sorter);
            sorter.sortRows(rows);
            QCOMPARE(rows, expected);
        }
    }

    void sortRowsOfNothing()
    {
        const Column c = doubleColumn({1});
        const QVector<SortKey> keys{c.key(true)};
        QVector<int> none;
        KeyListSorter(keys).sortRows(none);
        QVERIFY(none.isEmpty());
        QVector<int> rows{0};
        // Without keys no row precedes another, so the selection comes back as it was.
        KeyListSorter(QVector<SortKey>()).sortRows(rows);
        QCOMPARE(rows, QVector<int>{0});
    }
};

MP_TEST_MAIN(tst_SortKeys)
#include "tst_sortkeys.moc"
