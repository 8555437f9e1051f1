/*
 * Checks the string comparison functions in their plain, locale-aware and array-with-indexes forms
 * against one another and against QString's own comparisons. The data-driven test looks only at
 * signs, the others at exact return values: 1 or -1 when length decides, Qt's own value when the
 * text decides.
 */
#include "core/StringCompare.h"

#include <QtTest>

class tst_StringCompare : public QObject
{
    Q_OBJECT

    static int sign(int v) { return (v > 0) - (v < 0); }

private slots:
    void compareStrings_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("lengthFirst");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<int>("expectedSign");
        QTest::newRow("shorter first") << "zz" << "aaa" << true << true << -1;
        QTest::newRow("letters decide") << "zz" << "aaa" << false << true << 1;
        QTest::newRow("longer second") << "a" << "" << true << true << 1;
        QTest::newRow("equal length, letters") << "abd" << "abc" << true << true << 1;
        QTest::newRow("case folded") << "abc" << "ABC" << false << false << 0;
        QTest::newRow("case kept") << "abc" << "ABC" << false << true << 1;
        QTest::newRow("upper before lower") << "Banana" << "apple" << false << true << -1;
        QTest::newRow("equal") << "sin" << "sin" << true << true << 0;
    }

    void compareStrings()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, lengthFirst);
        QFETCH(bool, caseSensitive);
        QFETCH(int, expectedSign);
        const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // The leading :: is needed because the test slot of the same name hides the function
        // inside this class. Only the sign is compared, as the size of QString's result is not
        // fixed.
        QCOMPARE(sign(::compareStrings(a, b, lengthFirst, cs)), expectedSign);
        const QString texts[2] = {a, b};
        QCOMPARE(sign(::compareStrings(texts, 0, 1, lengthFirst, cs)), expectedSign);
        QCOMPARE(sign(::compareStrings(texts, 1, 0, lengthFirst, cs)), -expectedSign);
        QCOMPARE(sign(stringSortCompare(a, b, false, lengthFirst, cs)), expectedSign);
    }

    void lengthRuleAnswersExactlyOne()
    {
        QCOMPARE(::compareStrings(QStringLiteral("z"), QStringLiteral("aaaaaa"), true, Qt::CaseSensitive), -1);
        // The lengths differ by five, yet the answer is 1 and not 5.
        QCOMPARE(::compareStrings(QStringLiteral("aaaaaa"), QStringLiteral("z"), true, Qt::CaseSensitive), 1);
        QCOMPARE(localeCompareStrings(QStringLiteral("aaaaaa"), QStringLiteral("z"), true), 1);
    }

    void textComparisonValueIsPassedOn()
    {
        const QString a = QStringLiteral("az"), b = QStringLiteral("aa");
        // Both texts have two letters, so the length rule has no say and the text comparison's own
        // value comes back unchanged.
        QCOMPARE(::compareStrings(a, b, true, Qt::CaseSensitive), QString::compare(a, b));
        QCOMPARE(localeCompareStrings(a, b, true), QString::localeAwareCompare(a, b));
        const QString texts[2] = {a, b};
        QCOMPARE(localeCompareStrings(texts, 0, 1, false), QString::localeAwareCompare(a, b));
    }

    void localeAwareIgnoresCaseSensitivity()
    {
        const QString a = QStringLiteral("abc"), b = QStringLiteral("ABC");
        const int locale = QString::localeAwareCompare(a, b);
        // If the locale took abc and ABC as equal, the checks below could not tell ignoring the
        // case argument from obeying it, so a difference is required first.
        QVERIFY(locale != 0);
        QCOMPARE(stringSortCompare(a, b, true, false, Qt::CaseInsensitive), locale);
        QCOMPARE(stringSortCompare(a, b, true, false, Qt::CaseSensitive), locale);
        const QString texts[2] = {a, b};
        QCOMPARE(stringSortCompare(texts, 0, 1, true, false, Qt::CaseInsensitive), locale);
        // With the locale switch off the case argument counts again.
        QCOMPARE(stringSortCompare(texts, 0, 1, false, false, Qt::CaseInsensitive), 0);
    }
};

QTEST_APPLESS_MAIN(tst_StringCompare)
#include "tst_stringcompare.moc"
