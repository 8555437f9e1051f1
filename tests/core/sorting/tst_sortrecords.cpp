/*
 * Checks the sort records, their comparators and the sort functions built on them, along with near
 * equality and truncation. Two kinds of ordering are kept apart: the comparators must be strict
 * weak orderings, which a plain tolerance would break, while the sort functions gather a chain of
 * near-equal values into one run ordered by index. The tests sort small vectors with known
 * indexes, then compare the sequence of indexes and, for category records, the duplicate marks
 * that sorting leaves behind. NaN is expected last wherever values are sorted.
 */
#include "core/SortRecords.h"

#include <QtTest>

#include <algorithm>
#include <limits>

namespace {
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

QVector<int> indexesOf(const QVector<LDPair> &pairs)
{
    QVector<int> result;
    for (const LDPair &p : pairs)
        result.append(p.index);
    return result;
}

// Numbers the records 0, 1, 2 and so on in argument order, so an index after sorting tells where
// the record started and can serve as a position in marksByIndex.
QVector<CategorySet> categories(std::initializer_list<double> values)
{
    QVector<CategorySet> result;
    int index = 0;
    for (double v : values)
        result.append(CategorySet(index++, v));
    return result;
}

// Marks by index, in index order, and the order of the indexes.
QVector<int> marksByIndex(const QVector<CategorySet> &sets)
{
    QVector<int> marks(sets.size());
    for (const CategorySet &c : sets)
        marks[c.index] = c.duplicate;
    return marks;
}

QVector<int> indexOrder(const QVector<CategorySet> &sets)
{
    QVector<int> result;
    for (const CategorySet &c : sets)
        result.append(c.index);
    return result;
}

// Tries every triple of items, so the cost is cubic: the 12 awkward values give 1,728 triples.
// Asymmetry needs no check of its own, because with c equal to a, less(a, b) and less(b, a)
// together demand less(a, a), which is refused first.
template <typename T, typename Less>
bool isStrictWeakOrdering(const QVector<T> &items, Less less)
{
    auto equivalent = [&less](const T &a, const T &b) { return !less(a, b) && !less(b, a); };
    for (const T &a : items) {
        if (less(a, a))
            return false;
        for (const T &b : items)
            for (const T &c : items) {
                if (less(a, b) && less(b, c) && !less(a, c))
                    return false;
                // Being unordered must carry over too. With a tolerance and no tie-break, 1.0
                // matches 1.0 + 6e-13 and that matches 1.0 + 1.2e-12, yet 1.0 sorts before the
                // last one, so such a comparator fails here.
                if (equivalent(a, b) && equivalent(b, c) && !equivalent(a, c))
                    return false;
            }
    }
    return true;
}

// Values that break a tolerance comparator: a chain of near-equal neighbours
// whose ends are not near-equal, zeros of both signs, NaNs and infinities.
const double awkward[] = {1.0, 1.0 + 6e-13, 1.0 + 1.2e-12, 0.0, -0.0, NaN, NaN, Inf, -Inf, 2.0, 2.0, 1e-300};
} // namespace

class tst_SortRecords : public QObject
{
    Q_OBJECT

private slots:
    void recordsStartEmpty()
    {
        const LDPair ld;
        QVERIFY(ld.index == 0 && ld.value == 0.0);
        const Rank2Data r(3, 2, 1.5);
        QVERIFY(r.index == 3 && r.group == 2 && r.value == 1.5);
        const StringPair s;
        QVERIFY(s.name.isNull() && s.value.isNull());
        const CategorySet byValue(4, 2.5);
        QVERIFY(byValue.index == 4 && byValue.value == 2.5 && byValue.text.isNull() && byValue.duplicate == 0);
        const CategorySet byText(5, QStringLiteral("x"));
        QVERIFY(byText.index == 5 && byText.value == 0.0 && byText.text == "x" && byText.duplicate == 0);
        LPair l;
        l.setPair(7, 8);
        QVERIFY(l.index == 7 && l.value == 8);
    }

    void nearEquality_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("near");
        QTest::newRow("equal") << 5.0 << 5.0 << true;
        QTest::newRow("thirteenth digit") << 1.0 << 1.0 + 1e-14 << true;
        QTest::newRow("tenth digit") << 1.0 << 1.0 + 1e-10 << false;
        // The gap of 1e7 is only 1e-13 of the value, so the tolerance has to be relative, which is
        // also why 0.0 and 1e-300 are not near.
        QTest::newRow("large") << 1e20 << 1e20 + 1e7 << true;
        QTest::newRow("zero and zero") << 0.0 << -0.0 << true;
        QTest::newRow("zero and tiny") << 0.0 << 1e-300 << false;
        QTest::newRow("opposite signs") << -1.0 << 1.0 << false;
        // Inf - Inf is NaN, so a test of the difference alone would say false here; equal values
        // have to be accepted as such.
        QTest::newRow("infinities") << Inf << Inf << true;
        QTest::newRow("NaN") << NaN << NaN << false;
        QTest::newRow("NaN and number") << NaN << 1.0 << false;
    }

    void nearEquality()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, near);
        QCOMPARE(NearlyEqualValues(a, b), near);
        QCOMPARE(NearlyEqualValues(b, a), near);
    }

    void ldPairSortTiesNearEqualValuesByIndex()
    {
        // The values differ by 1e-14, so the index decides: 1 before 3, and 3 before 1 once the
        // third argument is true. With 1.001 as the second value that argument changes nothing,
        // because it turns round ties only.
        QVector<LDPair> pairs{{3, 1.0}, {1, 1.0 + 1e-14}};
        SortLDPairsOnValue(pairs.begin(), pairs.end());
        QCOMPARE(indexesOf(pairs), (QVector<int>{1, 3}));
        SortLDPairsOnValue(pairs.begin(), pairs.end(), true);
        QCOMPARE(indexesOf(pairs), (QVector<int>{3, 1}));
        pairs = {{3, 1.0}, {1, 1.001}};
        SortLDPairsOnValue(pairs.begin(), pairs.end());
        QCOMPARE(indexesOf(pairs), (QVector<int>{3, 1}));
        SortLDPairsOnValue(pairs.begin(), pairs.end(), true);
        QCOMPARE(indexesOf(pairs), (QVector<int>{3, 1}));
    }

    void ldPairSortOfAChainAndNaN()
    {
        // 1.0 and 1.0 + 1.2e-12 are not near-equal, but each is near the middle one.
        QVector<LDPair> pairs{{3, 1.0}, {6, NaN}, {2, 1.0 + 6e-13}, {5, -0.0}, {1, 1.0 + 1.2e-12}, {4, 0.0}, {0, NaN}};
        // Records 1, 2 and 3 come out in index order although their values fall from 1.0 + 1.2e-12
        // to 1.0: the whole chain counts as one run. The two zeros tie whatever their sign, giving
        // 4 before 5.
        SortLDPairsOnValue(pairs.begin(), pairs.end());
        QCOMPARE(indexesOf(pairs), (QVector<int>{4, 5, 1, 2, 3, 0, 6}));
    }

    void comparatorsOrderEqualValuesByIndex()
    {
        const LDPairBiLevelOnValueSorter ascending;
        const LDPairBiLevelOnValueSorterIndexDescending descending;
        QVERIFY(ascending(LDPair(1, 2.0), LDPair(3, 2.0)));
        QVERIFY(descending(LDPair(3, 2.0), LDPair(1, 2.0)));
        QVERIFY(ascending(LDPair(3, 1.0), LDPair(1, 1.001)));
        QVERIFY(ascending(LDPair(9, 5.0), LDPair(1, NaN)));
        // The same record twice.
        QVERIFY(!ascending(LDPair(2, 1.0), LDPair(2, 1.0)));
        QVERIFY(!descending(LDPair(2, 1.0), LDPair(2, 1.0)));
        CategorySet c(2, 1.0);
        QVERIFY(!CategorySetValueSorter()(c, c));
        QVERIFY(!CategorySetTextSorter(Qt::CaseSensitive, true)(c, c));
        QCOMPARE(c.duplicate, 0);
    }

    void comparatorsAreStrictWeakOrderings()
    {
        QVector<LDPair> pairs;
        QVector<CategorySet> sets;
        QVector<DataPair> points;
        QVector<FillDataPair> fills;
        int index = 0;
        for (double v : awkward) {
            pairs.append(LDPair(index, v));
            sets.append(CategorySet(index, v));
            points.append(DataPair(v, -v));
            fills.append(FillDataPair(v, 0, index % 2 == 0));
            ++index;
        }
        QVERIFY(isStrictWeakOrdering(pairs, LDPairBiLevelOnValueSorter()));
        // A tolerance that breaks ties by falling index would fail here: index 2 goes before 1 and
        // 1 before 0 as near-equal neighbours, yet 0 goes before 2 because 1.0 and 1.0 + 1.2e-12
        // differ.
        QVERIFY(isStrictWeakOrdering(pairs, LDPairBiLevelOnValueSorterIndexDescending()));
        // The records are taken by value, so a mark set while comparing lands on a copy and the
        // shared items stay unchanged for later triples.
        QVERIFY(isStrictWeakOrdering(sets, [](CategorySet a, CategorySet b) { return CategorySetValueSorter()(a, b); }));
        QVERIFY(isStrictWeakOrdering(points, DataPairSortByX()));
        QVERIFY(isStrictWeakOrdering(points, DataPairSortByY()));
        QVERIFY(isStrictWeakOrdering(fills, FillDataPairSortByX()));
    }

    void categoryValuesMarkDuplicates()
    {
        QVector<CategorySet> sets = categories({5, 2, 5, 5});
        SortCategorySetsOnValue(sets.begin(), sets.end());
        QCOMPARE(indexOrder(sets), (QVector<int>{1, 0, 2, 3}));
        // The three fives hold indexes 0, 2 and 3. All but the last of an equal run are marked, so
        // 0 and 2 carry 1, while 3 and the single value 2 at index 1 stay at 0.
        QCOMPARE(marksByIndex(sets), (QVector<int>{1, 0, 1, 0}));

        // The same through a plain sort with the comparator.
        sets = categories({5, 2, 5, 5});
        // Neighbours in a sorted result must have been compared directly, since nothing else could
        // settle their order. A comparator that marks the lower index of an equal pair therefore
        // marks every member of the run but its last.
        std::sort(sets.begin(), sets.end(), CategorySetValueSorter());
        QCOMPARE(indexOrder(sets), (QVector<int>{1, 0, 2, 3}));
        QCOMPARE(marksByIndex(sets), (QVector<int>{1, 0, 1, 0}));
    }

    void categoryValuesMarkNearEqualRuns()
    {
        QVector<CategorySet> sets = categories({1.0 + 1.2e-12, 7, 1.0 + 6e-13, NaN, 1.0, NaN, 7 + 1e-13});
        SortCategorySetsOnValue(sets.begin(), sets.end());
        QCOMPARE(indexOrder(sets), (QVector<int>{0, 2, 4, 1, 6, 3, 5}));
        // Read by index: 0 and 2 are marked in the run 0, 2, 4, and 1 in the run 1, 6. The NaNs at
        // 3 and 5 equal nothing, not even each other, so neither is marked.
        QCOMPARE(marksByIndex(sets), (QVector<int>{1, 1, 1, 0, 0, 0, 0}));
    }

    void categoryTexts()
    {
        CategorySet z(0, QStringLiteral("Z")), aa(1, QStringLiteral("AA"));
        QVERIFY(CategorySetTextSorter(Qt::CaseSensitive, true)(z, aa));
        QVERIFY(!CategorySetTextSorter(Qt::CaseSensitive, false)(z, aa));

        CategorySet lower(4, QStringLiteral("abc")), upper(2, QStringLiteral("ABC"));
        // Ignoring case the texts are equal, so index 2 goes before index 4, and this single call
        // also writes the mark into upper, the record with the lower index.
        QVERIFY(!CategorySetTextSorter(Qt::CaseInsensitive, false)(lower, upper));
        QCOMPARE(upper.duplicate, 1);
        QCOMPARE(lower.duplicate, 0);

        QVector<CategorySet> sets;
        const char *texts[] = {"b", "ABC", "a", "abc", "B", "Abc"};
        for (int i = 0; i < 6; ++i)
            sets.append(CategorySet(i, QString::fromLatin1(texts[i])));
        SortCategorySetsOnText(sets.begin(), sets.end(), Qt::CaseInsensitive, true);
        QCOMPARE(indexOrder(sets), (QVector<int>{2, 0, 4, 1, 3, 5}));
        QCOMPARE(marksByIndex(sets), (QVector<int>{1, 1, 0, 1, 0, 0}));
    }

    void stringPairs()
    {
        const StringPair sinPair(QStringLiteral("sin"), QStringLiteral("Z"));
        const StringPair sqrtPair(QStringLiteral("SQRT"), QStringLiteral("a"));
        QVERIFY(StringPairNameSorter(Qt::CaseInsensitive, false)(sinPair, sqrtPair));
        QVERIFY(!StringPairNameSorter(Qt::CaseInsensitive, false)(sqrtPair, sinPair));
        QVERIFY(StringPairNameSorter(Qt::CaseSensitive, false)(sqrtPair, sinPair));
        QVERIFY(StringPairNameSorter(Qt::CaseSensitive, true)(sinPair, sqrtPair));
        QVERIFY(StringPairValueSorter(Qt::CaseSensitive, false)(sinPair, sqrtPair));
        QVERIFY(StringPairValueSorter(Qt::CaseInsensitive, false)(sqrtPair, sinPair));
    }

    void pointsAndIndexes()
    {
        QVector<DataPair> points{{3, 0}, {NaN, 5}, {-1, 9}, {2, NaN}};
        std::sort(points.begin(), points.end(), DataPairSortByX());
        QVERIFY(points[0].x == -1 && points[1].x == 2 && points[2].x == 3 && std::isnan(points[3].x));
        std::sort(points.begin(), points.end(), DataPairSortByY());
        QVERIFY(points[0].y == 0 && points[1].y == 5 && points[2].y == 9 && std::isnan(points[3].y));
        QVector<FillDataPair> fills{{2, 0, true}, {NaN, 0, false}, {1, 0, false}};
        std::sort(fills.begin(), fills.end(), FillDataPairSortByX());
        QVERIFY(fills[0].x == 1 && fills[1].x == 2 && fills[1].flag && std::isnan(fills[2].x));
        QVector<CategorySet> sets = categories({9, 8, 7});
        std::reverse(sets.begin(), sets.end());
        std::sort(sets.begin(), sets.end(), CategorySetIndexSorter());
        QCOMPARE(indexOrder(sets), (QVector<int>{0, 1, 2}));
    }

    void truncation()
    {
        QCOMPARE(MPtrunc(-2.7), -2.0);
        QCOMPARE(MPtrunc(2.7), 2.0);
        QCOMPARE(MPtrunc(1e300), 1e300);
        QCOMPARE(MPtrunc(-0.5), 0.0);
        // QCOMPARE cannot tell -0.0 from 0.0, as the two compare equal, so the kept sign is tested
        // by itself.
        QVERIFY(std::signbit(MPtrunc(-0.5)));
    }
};

QTEST_APPLESS_MAIN(tst_SortRecords)
#include "tst_sortrecords.moc"
