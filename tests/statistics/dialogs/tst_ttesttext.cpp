/*
 * Checks the texts and the document output made from a t-test record, without running a t test.
 * Each test starts from the same hand-filled record(), changes the switches or values it is about,
 * and compares what TTestText returns or writes. The plain text is compared as one whole string,
 * so order, tabs and blank lines count as well as the numbers. The display test writes into a
 * QTextDocument through a cursor and then reads back its titles, tables and fonts.
 */
#include "statistics/TTest.h"
#include "statistics/TTestText.h"
#include "support/MPTestMain.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

// The t-test result text from records made by hand.
class TestTTestText : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data before its namesake and then runs the namesake once per
    // row, where QFETCH reads the columns by name.
    void text_data();
    void text();
    void probability_data();
    void probability();
    void display_data();
    void display();
};

namespace {

// Marks an undefined result: it is shown as "NA", while its negative gives an empty text.
const double NA = 1.79e308;

// The numbers agree with each other: the difference is 0.75 - 2.33 = -1.58 and F is 4.009 /
// 3.2005556 = 1.252595. The four display switches are left for the caller to set.
TTestResults record(int type)
{
    TTestResults r;
    r.InitTTestResults(TTestResults::TTestMode, type);
    r.resultsValid = true;
    r.group1Name = "sleep1";
    r.group2Name = "sleep2";
    r.group1 = {10, 0.75, 3.2005556, 1.7890097, 0.56573184, 0, 0};
    r.group2 = {10, 2.33, 4.0090000, 2.0022487, 0.63317543, 0, 0};
    r.degreesOfFreedom = 9;
    r.testValue = 0.5;
    r.difference = -1.58;
    r.tValue = -4.0621277;
    r.tProbability = 0.0028329;
    r.correlation = 0.79517021;
    r.corrProbability = 0.005965;
    r.fValue = 1.25259504;
    r.fProbability = 0.74272;
    return r;
}

} // namespace

void TestTTestText::text_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("correlation");
    QTest::addColumn<bool>("fTest");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<int>("discarded");
    QTest::addColumn<QString>("expected");
    const QString groupTable = "\tsleep1\tsleep2\nCount\t10\t10\nMean\t0.75\t2.33\nVariance\t3.20056\t4.009\n"
                               "Std. Dev.\t1.78901\t2.00225\nStd. Err\t0.565732\t0.633175\n\n\n";
    // Numbers are cut to six significant digits and lose trailing zeros, so -4.0621277 reads
    // -4.06213 here and 0.79517021 reads 0.79517 below.
    const QString base = "Mean Difference\t-1.58\nDegrees of Freedom\t9\nt Value\t-4.06213\nt Probability\t0.0028329";
    QTest::newRow("paired with correlation and discarded points")
        << 0 << true << true << true << 3
        << "Student t Test for paired data\nGroup 1:  sleep1\nGroup 2:  sleep2\nDiscarded points:  3\n\n" +
               groupTable + base + "\nCorrelation\t0.79517\nCorr. Probability\t0.005965\n";
    // The F test switch is on but must add nothing for paired data. The discarded line is left out
    // as well when the count is 0.
    QTest::newRow("paired without correlation ignores F")
        << 0 << false << true << false << 0
        << "Student t Test for paired data\nGroup 1:  sleep1\nGroup 2:  sleep2\n\n" + base + "\n";
    QTest::newRow("unpaired with F test ignores correlation")
        << 1 << true << true << false << 0
        << "Student t Test for unpaired data with equal variance\nGroup 1:  sleep1\nGroup 2:  sleep2\n\n" + base +
               "\nF Value\t1.2526\nF Probability\t0.74272\n";
    QTest::newRow("unequal variances without F test")
        << 2 << true << false << false << 0
        << "Student t Test for unpaired data with unequal variance\nGroup 1:  sleep1\nGroup 2:  sleep2\n\n" +
               base + "\n";
    // Type 3 has no second group, so its name, its column, the correlation, the F test and the 4
    // discarded points must all stay out of the text.
    QTest::newRow("single group: one group column, test value")
        << 3 << true << true << true << 4
        << "Student t Test for a single group\nGroup 1:  sleep1\nTest Value:  0.5\n\n"
           "\tsleep1\nCount\t10\nMean\t0.75\nVariance\t3.20056\nStd. Dev.\t1.78901\nStd. Err\t0.565732\n\n\n" +
               base + "\n";
}

void TestTTestText::text()
{
    QFETCH(int, type);
    QFETCH(bool, correlation);
    QFETCH(bool, fTest);
    QFETCH(bool, groups);
    QFETCH(int, discarded);
    QFETCH(QString, expected);
    TTestResults r = record(type);
    r.doCorrelation = correlation;
    r.doFTest = fTest;
    r.showGroupInfo = groups;
    r.discardedPoints = discarded;
    QCOMPARE(TTestText::resultsText(r), expected);
}

void TestTTestText::probability_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("expected");
    QTest::newRow("below") << 0.00005 << "< .0001";
    // The limit itself is still printed as a number; only values below it become "< .0001".
    QTest::newRow("at") << 0.0001 << "0.0001";
    QTest::newRow("six digits") << 0.123456789 << "0.123457";
    QTest::newRow("undefined") << NA << "NA";
    QTest::newRow("nothing") << -NA << "";
}

void TestTTestText::probability()
{
    QFETCH(double, p);
    QFETCH(QString, expected);
    QCOMPARE(TTestText::probValueToText(p, 6, 0.0001), expected);
    // The same rule reaches the table, with an undefined t beside it.
    TTestResults r = record(0);
    r.tProbability = p;
    r.tValue = NA;
    TextGrid table;
    TTestText::buildResultsTableArray(r, table);
    // The grid is indexed column first: table[1] holds the values, row 2 is t and row 3 its
    // probability.
    QCOMPARE(table[1][2], QString("NA"));
    QCOMPARE(table[1][3], expected);
}

void TestTTestText::display_data()
{
    QTest::addColumn<bool>("groups");
    QTest::addColumn<int>("tables");
    QTest::newRow("with group table") << true << 2;
    QTest::newRow("results only") << false << 1;
}

void TestTTestText::display()
{
    QFETCH(bool, groups);
    QFETCH(int, tables);
    TTestResults r = record(0);
    r.showGroupInfo = groups;
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontPointSize(12);
    cursor.setCharFormat(format);
    TTestText::addResultsToDisplay(r, cursor, Qt::AlignHCenter);
    QCOMPARE(document.begin().text(), QString("Student t Test for paired data"));
    QTextCursor first(document.begin());
    first.movePosition(QTextCursor::NextCharacter);
    // Bold is 75 on the weight scale of Qt 5 and 700 on that of Qt 6, so this bound accepts both.
    QVERIFY(first.charFormat().fontWeight() >= 75);
    QCOMPARE(first.charFormat().fontPointSize(), 12.0);
    QList<QTextTable *> found;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            found << table;
    QCOMPARE(found.size(), tables);
    // The group table, when shown, comes before the results, so the last table is the results
    // table in both rows.
    QTextTable *results = found.last();
    QCOMPARE(results->rows(), 4);
    QCOMPARE(results->columns(), 2);
    QTextCursor cell = results->cellAt(2, 1).firstCursorPosition();
    // Keeping the anchor at the start of the cell selects its whole text for the comparison.
    cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QCOMPARE(cell.selectedText(), QString("-4.06213"));
    QTextCursor inside = results->cellAt(2, 1).firstCursorPosition();
    inside.movePosition(QTextCursor::NextCharacter);
    // The tables are smaller than the titles.
    QCOMPARE(inside.charFormat().fontPointSize(), 10.0);
    QCOMPARE(results->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

MP_TEST_MAIN(TestTTestText)
#include "tst_ttesttext.moc"
