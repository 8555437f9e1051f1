/*
 * Checks the texts that AnovaText writes for analysis of variance, Kruskal-Wallis and Friedman
 * results against literal strings. Each test fills an AnovaResults record by hand, passes it to a
 * builder of titles or tables, and compares the joined text, so tabs, line ends and rounding all
 * count. Further tests compare whole reports with one another: the text written from the record
 * against Report::plainText(), and the rich text in a QTextDocument against the plain tables. The
 * records share one DataWindow, made in initTestCase before the first test runs, whose title
 * appears as the data table's name in the expected texts.
 */
#include "data/window/DataWindow.h"
#include "statistics/AnovaResults.h"
#include "statistics/AnovaText.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest>

#include <memory>

// QVector<FResults> and QVector<POSTdata> are used as test data columns, which travel as QVariant.
// Declaring the element types is enough for Qt to handle the vectors as well. The macro has to
// stand at global scope and ahead of the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(FResults)
Q_DECLARE_METATYPE(POSTdata)

// The result texts of the three analysis modes, from records made by hand so
// that every branch is reached without the engine.
class TestAnovaText : public QObject
{
    Q_OBJECT
private slots:
    // QtTest finds these slots by name: initTestCase runs once before the tests, and a slot ending
    // in _data runs before the test it is named after to fill its table. The two names of a pair
    // must change together, or QFETCH finds no data.
    void initTestCase();
    void varianceTable_data();
    void varianceTable();
    void titles_data();
    void titles();
    void comparisonTables_data();
    void comparisonTables();
    void postTestEnd_data();
    void postTestEnd();
    void recordTextMatchesTableText_data();
    void recordTextMatchesTableText();
    void richTextMatchesPlain_data();
    void richTextMatchesPlain();
    void rankTables_data();
    void rankTables();
    void rankTitles_data();
    void rankTitles();
    void friedmanLabelsOnScreen();

private:
    // Created once and lent to each record as a raw pointer through get(). It stays owned here, so
    // it outlives the records, which are local to the test functions.
    std::unique_ptr<DataWindow> window;
};

namespace {

// A finite double just below the largest one, used by the cases as the mark for an undefined
// number. Being finite, it would be printed as an ordinary value if the text code did not look for
// it. The negative of it is tried too, and the variance table shows that as an empty cell.
const double NA = 1.79e308;

// The status decides how F and P are shown. In the cases below 0 prints them, 2 leaves both cells
// empty as for total and error, and 3 prints a dot in each; the rank tables also use 1, which
// blanks the values. F and P default to 0 because rows of status 2 do not show them.
FResults row(int status, int df, double ss, double ms, double f = 0, double p = 0)
{
    FResults r;
    r.status = status;
    r.df = df;
    r.ss = ss;
    r.ms = ms;
    r.f = f;
    r.p = p;
    return r;
}

// A one-way record of three groups whose rows the cases change.
AnovaResults oneWay(DataWindow *window)
{
    AnovaResults r(window, AnovaResults::AnovaMode);
    r.testType = AnovaResults::OneWay;
    r.resultsValid = true;
    r.factorAName = "Dose";
    r.numLevelsA = 3;
    r.levelNamesA = {"ctrl", "trt1", "trt2"};
    // The numbers agree with each other: 3.76634 + 10.49209 = 14.25843 for the sums of squares, 27
    // + 2 = 29 for the degrees of freedom, and F = 1.88317 / 0.38859593 = 4.8460879. Other cases
    // use rows that do not add up, since the table prints what the record holds and calculates
    // nothing anew.
    r.totalRow = row(2, 29, 14.25843, 0.49166999);
    r.factorARow = row(0, 2, 3.76634, 1.88317, 4.8460879, 0.01591);
    r.errorRow = row(2, 27, 10.49209, 0.38859593);
    return r;
}

// The meaning of limit depends on the post test. For tests with a confidence interval it is the
// half width around the difference d, and for Holm it is the adjusted alpha that P is compared
// with. The flags are bits that replace single cells by a star or a blank.
POSTdata comparison(const QString &label, double d, double q, double p, double limit, int flags = 0)
{
    return POSTdata(label, d, q, p, limit, flags);
}

// A row as the tests make it: named by its pair of groups, without text.
POSTdata pairRow(int first, int second, double d, double q, double p, double limit, int flags = 0)
{
    // The empty label makes the table build the name from first and second, which are zero-based
    // indexes into levelNamesA. With the levels of oneWay, the pair 2, 1 reads "trt2 vs trt1".
    POSTdata row(QString(), d, q, p, limit, flags);
    row.first = first;
    row.second = second;
    return row;
}

// Reads a table back from the document in the form of the plain text: cells joined by tabs, one
// string for each row. The rows carry no line end, so callers join them with '\n' and add a last
// one before comparing with outputTableAsText.
QStringList tableOf(const QTextTable *table)
{
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            QTextCursor cursor(table->document());
            // Selecting from the first to the last position of the cell takes its text without the
            // markers that separate cells. Formatting is lost here, so a subscript comes back as
            // plain letters.
            cursor.setPosition(cell.firstPosition());
            cursor.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
            cells << cursor.selectedText();
        }
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

// Looks at direct children of the root frame, in document order, so a table nested in another
// would not be found. The pointers belong to the document and must not be used after it is gone.
QList<QTextTable *> tablesOf(QTextDocument &document)
{
    QList<QTextTable *> tables;
    for (QTextFrame *frame : document.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables << table;
    return tables;
}

// The document's text outside its tables, line by line.
QStringList linesOutsideTables(QTextDocument &document)
{
    QStringList lines;
    // Walking the blocks visits table cells too, because each cell holds at least one block of its
    // own. The cursor's currentTable() tells them apart. Empty blocks are kept as empty strings.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (!cursor.currentTable())
            lines << block.text();
    }
    return lines;
}

} // namespace

void TestAnovaText::initTestCase()
{
    // The title set here is what the expected texts show after "Data Table:", so changing it
    // breaks nearly every literal that contains the heading.
    window.reset(new DataWindow(3, 10, nullptr));
    window->setWindowTitle("Plant Growth");
}

void TestAnovaText::varianceTable_data()
{
    QTest::addColumn<int>("testType");
    QTest::addColumn<QVector<FResults>>("rows"); // total, A, B, interaction, subjects, error
    QTest::addColumn<QString>("expected");
    // A default-constructed record stands for a source that the analysis does not have. Its row is
    // left out of the table altogether, unlike status 3, which keeps the row and puts dots in it.
    const FResults none;
    const FResults total = row(2, 29, 14.25843, 0.49166999);
    const FResults error = row(2, 27, 10.49209, 0.38859593);
    QTest::newRow("one way: absent sources left out, total and error end in two tabs")
        << 1 << QVector<FResults>{total, row(0, 2, 3.76634, 1.88317, 4.8460879, 0.01591), none, none, none, error}
        << "Source\tDF\tSS\tMS\tF\tP\n"
           "Total\t29\t14.25843\t0.49166999\t\t\n"
           "Dose\t2\t3.76634\t1.88317\t4.8460879\t0.01591\n"
           "Error\t27\t10.49209\t0.38859593\t\t\n";
    QTest::newRow("status 3 shows dots")
        << 1 << QVector<FResults>{total, row(3, 2, 3.76634, 1.88317, 0, 0), none, none, none, error}
        << "Source\tDF\tSS\tMS\tF\tP\n"
           "Total\t29\t14.25843\t0.49166999\t\t\n"
           "Dose\t2\t3.76634\t1.88317\t.\t.\n"
           "Error\t27\t10.49209\t0.38859593\t\t\n";
    // The next cases fix the edge of the P format. A value under 0.0001 becomes "< .0001", as
    // 0.00005 does, while exactly 0.0001 is printed as a number. Larger values are rounded to five
    // significant digits, so 0.123456789 gives 0.12346.
    QTest::newRow("P below the threshold")
        << 1 << QVector<FResults>{none, row(0, 2, 1, 0.5, 30, 0.00005), none, none, none, none}
        << "Source\tDF\tSS\tMS\tF\tP\nDose\t2\t1\t0.5\t30\t< .0001\n";
    QTest::newRow("P at the threshold")
        << 1 << QVector<FResults>{none, row(0, 2, 1, 0.5, 9, 0.0001), none, none, none, none}
        << "Source\tDF\tSS\tMS\tF\tP\nDose\t2\t1\t0.5\t9\t0.0001\n";
    QTest::newRow("P with five digits")
        << 1 << QVector<FResults>{none, row(0, 2, 1, 0.5, 2.2, 0.123456789), none, none, none, none}
        << "Source\tDF\tSS\tMS\tF\tP\nDose\t2\t1\t0.5\t2.2\t0.12346\n";
    // The positive mark gives "NA" and the negative one an empty cell, here for MS. In the error
    // row status 2 still rules F and P: they stay empty although SS is NA.
    QTest::newRow("undefined numbers are NA or empty, never 1.79e308")
        << 1 << QVector<FResults>{none, row(0, 2, NA, -NA, NA, NA), none, none, none, row(2, 3, NA, 1, 0, 0)}
        << "Source\tDF\tSS\tMS\tF\tP\nDose\t2\tNA\t\tNA\tNA\nError\t3\tNA\t1\t\t\n";
    QTest::newRow("two way with interaction and subjects in order")
        << 4
        << QVector<FResults>{row(2, 17, 100, 5.8823529), row(0, 1, 10, 10, 5, 0.04),
                             row(0, 2, 20, 10, 5, 0.03), row(0, 2, 30, 15, 7.5, 0.02),
                             row(0, 3, 6, 2, 1, 0.45), row(2, 8, 16, 2)}
        << "Source\tDF\tSS\tMS\tF\tP\n"
           "Total\t17\t100\t5.8823529\t\t\n"
           "Dose\t1\t10\t10\t5\t0.04\n"
           "Time\t2\t20\t10\t5\t0.03\n"
           "Interaction\t2\t30\t15\t7.5\t0.02\n"
           "Subjects (matching)\t3\t6\t2\t1\t0.45\n"
           "Error\t8\t16\t2\t\t\n";
}

void TestAnovaText::varianceTable()
{
    QFETCH(int, testType);
    QFETCH(QVector<FResults>, rows);
    QFETCH(QString, expected);
    AnovaResults r = oneWay(window.get());
    r.testType = testType;
    // Set in every case, also for one way, where the factor B row is absent and the name must
    // therefore not turn up in the text.
    r.factorBName = "Time";
    r.totalRow = rows[0];
    r.factorARow = rows[1];
    r.factorBRow = rows[2];
    r.interactionRow = rows[3];
    r.subjectsRow = rows[4];
    r.errorRow = rows[5];
    TextGrid table;
    AnovaText::buildAnovaTableArray(r, table);
    QCOMPARE(outputTableAsText(table, true), expected);
}

void TestAnovaText::titles_data()
{
    QTest::addColumn<int>("testType");
    QTest::addColumn<int>("groups");
    QTest::addColumn<int>("discarded");
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("expected");
    // The line before this already ends in a line feed, so the two at the front leave two empty
    // lines above the results heading.
    const QString end = "\n\nAnalysis of Variance Results\n";
    QTest::newRow("one way") << 1 << 3 << 0 << QString()
                             << "One Way ANOVA\nData Table:  Plant Growth\nFactor Dose:  3 Groups\n"
                                "g1, g2, g3\n" + end;
    QTest::newRow("repeated with a response and discarded points")
        << 2 << 2 << 4 << "weight"
        << "One Way ANOVA --- Repeated Measures\nData Table:  Plant Growth\nResponse:  weight\n"
           "Factor Dose:  2 Groups\ng1, g2\nDiscarded Points:  4\n" + end;
    QTest::newRow("two way lists factor B")
        << 3 << 2 << 0 << "weight"
        << "Two Way ANOVA\nData Table:  Plant Growth\nResponse:  weight\nFactor Dose:  2 Groups\ng1, g2\n"
           "Factor Time:  2 Groups\nearly, late\n" + end;
    QTest::newRow("two way repeated") << 4 << 1 << 0 << QString()
                                      << "Two Way ANOVA --- Repeated Measures\nData Table:  Plant Growth\n"
                                         "Factor Dose:  1 Groups\ng1\nFactor Time:  2 Groups\nearly, late\n" + end;
    // Builds "g1, g2, ... g99" with the separator in front of each name but the first. It has to
    // match the names that titles() generates for numLevelsA. 99 is the largest count whose names
    // are listed; from 100 on one fixed line takes their place.
    QString names;
    for (int i = 1; i <= 99; ++i)
        names += (i > 1 ? ", g" : "g") + QString::number(i);
    QTest::newRow("99 groups are listed") << 1 << 99 << 0 << QString()
                                          << "One Way ANOVA\nData Table:  Plant Growth\nFactor Dose:  99 Groups\n" +
                                                 names + "\n" + end;
    QTest::newRow("100 groups are too many") << 1 << 100 << 0 << QString()
                                             << "One Way ANOVA\nData Table:  Plant Growth\n"
                                                "Factor Dose:  100 Groups\nToo many Groups to list\n" + end;
}

void TestAnovaText::titles()
{
    QFETCH(int, testType);
    QFETCH(int, groups);
    QFETCH(int, discarded);
    QFETCH(QString, response);
    QFETCH(QString, expected);
    AnovaResults r = oneWay(window.get());
    r.testType = testType;
    r.numLevelsA = groups;
    r.levelNamesA.clear();
    for (int i = 1; i <= groups; ++i)
        r.levelNamesA << "g" + QString::number(i);
    // Factor B is filled in for every test type. The one way cases, 1 and 2, expect no line about
    // it, which shows that the type and not the presence of names decides whether it is listed.
    r.factorBName = "Time";
    r.numLevelsB = 2;
    r.levelNamesB = {"early", "late"};
    r.discardedPoints = discarded;
    r.responseName = response;
    QVector<QString> titles;
    AnovaText::buildAnovaTitleList(r, titles);
    QString text;
    for (const QString &t : titles) {
        // Each title must bring its own line end, since the entries are joined without a
        // separator. Checking them one by one catches a missing line end at the entry where it
        // occurs.
        QVERIFY(t.endsWith('\n'));
        text += t;
    }
    QCOMPARE(text, expected);
}

void TestAnovaText::comparisonTables_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QVector<POSTdata>>("rows");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("warnings");
    // The statistic is rounded to five significant digits, so 3.4856789 gives 3.4857 and 1234.5678
    // gives 1234.6. The limits are difference minus and plus half width: 0.865 - 0.69121605 =
    // 0.17378 and 0.865 + 0.69121605 = 1.5562. In the second row 0.494 - 0.5 gives a negative
    // lower limit.
    const QVector<POSTdata> two{comparison("trt2 vs trt1", 0.865, 3.4856789, 0.0012, 0.69121605),
                                comparison("trt2 vs ctrl", 0.494, 1234.5678, 0.123456789, 0.5)};
    const QString rowsWithLimits = "trt2 vs trt1\t0.865\t3.4857\t0.0012\t0.17378 to 1.5562\n"
                                   "trt2 vs ctrl\t0.494\t1234.6\t0.1235\t-0.006 to 0.994\n";
    const QString rowsWithout = "trt2 vs trt1\t0.865\t3.4857\t0.0012\n"
                                "trt2 vs ctrl\t0.494\t1234.6\t0.1235\n";
    QTest::newRow("Tukey at .1") << 1 << 0 << two
                                 << "Comparison\tMean Difference\t|q|\tP\t90% CL\n" + rowsWithLimits << 0;
    // The same numbers as above, but with group indexes instead of labels. The expected text is
    // the same string, so both ways of naming a row must give identical output.
    const QVector<POSTdata> pairs{pairRow(2, 1, 0.865, 3.4856789, 0.0012, 0.69121605),
                                  pairRow(2, 0, 0.494, 1234.5678, 0.123456789, 0.5)};
    QTest::newRow("Tukey, rows named by their groups")
        << 1 << 0 << pairs << "Comparison\tMean Difference\t|q|\tP\t90% CL\n" + rowsWithLimits << 0;
    // Student-Newman-Keuls here and Fisher's LSD below have no column for confidence limits. The
    // half width in the record is then ignored. The level index selects the heading for the
    // others: 0 is 90%, 1 is 95% and 2 is 99%.
    QTest::newRow("S-N-K") << 2 << 1 << two << "Comparison\tMean Difference\t|q|\tP\n" + rowsWithout << 0;
    QTest::newRow("Bonferroni at .05") << 3 << 1 << two
                                       << "Comparison\tMean Difference\t|t|\tP\t95% CL\n" + rowsWithLimits << 0;
    QTest::newRow("Scheffe at .01") << 5 << 2 << two
                                    << "Comparison\tMean Difference\tS\tP\t99% CL\n" + rowsWithLimits << 0;
    QTest::newRow("Fisher's LSD") << 6 << 2 << two << "Comparison\tMean Difference\t|t|\tP\n" + rowsWithout << 0;
    QTest::newRow("Dunnett at .01") << 7 << 2 << two
                                    << "Comparison\tMean Difference\t|q|\tP\t99% CL\n" + rowsWithLimits << 0;
    QTest::newRow("statistic with four decimals, zeros dropped")
        << 1 << 1 << QVector<POSTdata>{comparison("a vs b", -1.5, 12.3, 0.5, 1)}
        << "Comparison\tMean Difference\t|q|\tP\t95% CL\na vs b\t-1.5\t12.3\t0.5\t-2.5 to -0.5\n" << 0;
    // Flags 1 and 2 together put stars in the statistic and P cells, and 4 puts one in the limits.
    // The first row has no flag 4, so its zero half width gives "2 to 2". Three stars in the table
    // still yield a warning value of 1, as it is a mark and not a count.
    QTest::newRow("values not available show stars")
        << 1 << 1
        << QVector<POSTdata>{comparison("a vs b", 2, 0, 0, 0, 1 | 2), comparison("a vs c", 1, 2, 0.3, 0, 4)}
        << "Comparison\tMean Difference\t|q|\tP\t95% CL\na vs b\t2\t*\t*\t2 to 2\na vs c\t1\t2\t0.3\t*\n" << 1;
    // NA is a value of the record and not a flag, so it raises no warning and the note below the
    // table does not appear.
    QTest::newRow("undefined statistic and P")
        << 2 << 1 << QVector<POSTdata>{comparison("a vs b", NA, NA, NA, 0)}
        << "Comparison\tMean Difference\t|q|\tP\na vs b\tNA\tNA\tNA\n" << 0;
    // A comparison is significant when P is strictly below its alpha: 0.001 against 0.01667 gives
    // yes, 0.025 against 0.025 gives no. Flag 8 marks a comparison that was not tested, with a
    // single space for alpha and the answer no. Without a P the last cell is a space, because
    // neither answer can be given.
    QTest::newRow("Holm: tested, equal alpha, not tested, no P")
        << 4 << 1
        << QVector<POSTdata>{comparison("a vs b", 3, 4.5, 0.001, 0.016666667),
                             comparison("a vs c", 2, 2.5, 0.025, 0.025),
                             comparison("b vs c", 1, 1.2, 0.3, 0, 8),
                             comparison("c vs d", 1, 0, 0, 0, 1 | 2 | 4)}
        << "Comparison\tMean Difference\t|t|\t2-P\tadjusted Alpha\tSignificant?\n"
           "a vs b\t3\t4.5\t0.001\t0.01667\tyes\n"
           "a vs c\t2\t2.5\t0.025\t0.025\tno\n"
           "b vs c\t1\t1.2\t0.3\t \tno\n"
           "c vs d\t1\t*\t*\t*\t \n"
        << 1;
    QTest::newRow("Holm, rows named by their groups")
        << 4 << 1
        << QVector<POSTdata>{pairRow(0, 2, 3, 4.5, 0.001, 0.016666667), pairRow(1, 0, 1, 1.2, 0.3, 0, 8)}
        << "Comparison\tMean Difference\t|t|\t2-P\tadjusted Alpha\tSignificant?\n"
           "ctrl vs trt2\t3\t4.5\t0.001\t0.01667\tyes\n"
           "trt1 vs ctrl\t1\t1.2\t0.3\t \tno\n"
        << 0;
    // An empty list of comparisons is not a failure: the builder still returns true and delivers
    // the header row.
    QTest::newRow("no comparisons: the header alone")
        << 1 << 1 << QVector<POSTdata>() << "Comparison\tMean Difference\t|q|\tP\t95% CL\n" << 0;
}

void TestAnovaText::comparisonTables()
{
    QFETCH(int, test);
    QFETCH(int, alpha);
    QFETCH(QVector<POSTdata>, rows);
    QFETCH(QString, expected);
    QFETCH(int, warnings);
    AnovaResults r = oneWay(window.get());
    r.postTest = test;
    r.alphaLevel = alpha;
    r.postRows = rows;
    TextGrid table;
    int flags = 0;
    QVERIFY(AnovaText::buildPostHocTable(r, table, flags));
    QCOMPARE(outputTableAsText(table, true), expected);
    QCOMPARE(flags, warnings);
    // The whole text carries the title, the table and the note when a star shows.
    const QString text = AnovaText::getAnovaResults(r);
    // Just the end of the report is compared, since postTestEnd checks the part before it. The
    // empty line after the table is there with or without the note.
    const QString tail = AnovaText::postHocTitle(test) + "\n" + expected + "\n" +
                         (warnings ? "Note: An error occured in computing one or more values for this test.\n" : "");
    QVERIFY2(text.endsWith(tail), qPrintable(text));
}

void TestAnovaText::postTestEnd_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<QString>("expected");
    // The complete report for the unchanged oneWay record, up to the point where a post test would
    // begin. The two empty lines at its end are present even if no post test follows.
    const QString start = "One Way ANOVA\nData Table:  Plant Growth\nFactor Dose:  3 Groups\nctrl, trt1, trt2\n"
                          "\n\nAnalysis of Variance Results\n"
                          "Source\tDF\tSS\tMS\tF\tP\n"
                          "Total\t29\t14.25843\t0.49166999\t\t\n"
                          "Dose\t2\t3.76634\t1.88317\t4.8460879\t0.01591\n"
                          "Error\t27\t10.49209\t0.38859593\t\t\n\n\n";
    QTest::newRow("no post test") << 0 << start;
    // Negative numbers in postTest stand for a post test that could not be carried out. A warning
    // line then replaces title and table.
    QTest::newRow("out of memory")
        << -1 << start + "Warning, Insufficient memory to complete the Post Hoc test.\n";
    QTest::newRow("too many groups")
        << -2 << start + "Warning, the Post Hoc tests are limited to a maximum of 250 groups.\n";
    // The test does not set alphaLevel, so the 95% heading also fixes the level that a new record
    // starts with.
    QTest::newRow("Tukey without rows")
        << 1 << start + "Tukey's All Pairs Comparison\nComparison\tMean Difference\t|q|\tP\t95% CL\n\n";
}

void TestAnovaText::postTestEnd()
{
    QFETCH(int, test);
    QFETCH(QString, expected);
    AnovaResults r = oneWay(window.get());
    r.postTest = test;
    QCOMPARE(AnovaText::getAnovaResults(r), expected);
    // For a record in AnovaMode, resultsText must give the same text as the direct call.
    // rankTitles does the matching check for the other two modes.
    QCOMPARE(AnovaText::resultsText(r), expected);
}

// The clipboard text written from the record is the text of the table the
// view shows, character for character, for every post test, level and
// kind of cell, with either decimal separator.
void TestAnovaText::recordTextMatchesTableText_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("comma");
    // An empty string means that the case has no literal to look for and relies on comparing the
    // two texts with each other. The literals that are given guard against both texts changing in
    // the same way.
    QTest::addColumn<QString>("firstRow");
    const QString tukey = "trt2 vs trt1\t0.865\t3.4857\t0.0012\t0.17378 to 1.5562\n";
    QTest::newRow("Tukey at .1") << 1 << 0 << false << tukey;
    QTest::newRow("Tukey at .1, decimal comma")
        << 1 << 0 << true << "trt2 vs trt1\t0,865\t3,4857\t0,0012\t0,17378 to 1,5562\n";
    QTest::newRow("S-N-K") << 2 << 1 << false << "trt2 vs trt1\t0.865\t3.4857\t0.0012\n";
    QTest::newRow("Bonferroni, decimal comma") << 3 << 1 << true << QString();
    // For Holm the fifth column is the limit itself as alpha, with four significant digits:
    // 0.69121605 becomes 0.6912. P is 0.0012 and so below it, which gives yes.
    QTest::newRow("Holm") << 4 << 1 << false << "trt2 vs trt1\t0.865\t3.4857\t0.0012\t0.6912\tyes\n";
    QTest::newRow("Holm, decimal comma") << 4 << 1 << true << QString();
    QTest::newRow("Scheffe at .01") << 5 << 2 << false << QString();
    QTest::newRow("Fisher's LSD") << 6 << 2 << true << QString();
    QTest::newRow("Dunnett at .05") << 7 << 1 << false << QString();
    // No heading for the limits: the table drops them.
    QTest::newRow("Tukey at an unknown level") << 1 << 3 << false << "trt2 vs trt1\t0.865\t3.4857\t0.0012\n";
}

void TestAnovaText::recordTextMatchesTableText()
{
    QFETCH(int, test);
    QFETCH(int, alpha);
    QFETCH(bool, comma);
    QFETCH(QString, firstRow);
    // The guard is created before the separator is changed and lives until the function returns,
    // so both texts below are written under the same setting.
    SettingsGuard settings;
    SettingsGuard::setDecimalComma(comma);
    AnovaResults r = oneWay(window.get());
    r.postTest = test;
    r.alphaLevel = alpha;
    // Rows with and without labels are mixed with values at the edges of number formatting. With
    // 1e-7 and a half width of 1e20 the difference vanishes in the limits; with 123456.789 and
    // 1e-13 the half width vanishes, and both limits come out equal. The first row must stay first
    // in content, as the firstRow literals are made from it.
    r.postRows = {pairRow(2, 1, 0.865, 3.4856789, 0.0012, 0.69121605),
                  comparison("trt2 vs ctrl", -0.494, 1234.5678, 0.00001, 0.5),
                  pairRow(1, 0, 1e-7, 0.5, 0.999999, 1e20),
                  comparison("a vs b", NA, NA, NA, 0),
                  comparison("a vs c", -NA, 2, -NA, 3),
                  comparison("b vs c", 2, 0, 0, 0, 1 | 2),
                  comparison("c vs d", 1, 2, 0.3, 0, 4),
                  comparison("d vs e", 1, 1.2, 0.3, 0, 8),
                  comparison("e vs f", 3, 4.5, 0.001, 0.016666667),
                  comparison("f vs g", 123456.789, 0.00012345, 0.5, 1e-13),
                  comparison("g vs h", 1e-300, 999.99999, 1e-4, 2.5e-5, 16)};
    const QString fromRecord = AnovaText::getAnovaResults(r);
    QCOMPARE(fromRecord, AnovaText::Report(r).plainText());
    if (!firstRow.isEmpty())
        QVERIFY2(fromRecord.contains(AnovaText::postHocTitle(test) + "\n") && fromRecord.contains(firstRow),
                 qPrintable(fromRecord));
}

void TestAnovaText::richTextMatchesPlain_data()
{
    QTest::addColumn<int>("test");
    QTest::addColumn<int>("tables");
    QTest::addColumn<QString>("lastLine");
    QTest::newRow("Holm with a star") << 4 << 2
                                      << "Note: An error occured in computing one or more values for this test.";
    QTest::newRow("too many groups") << -2 << 1
                                     << "Warning, the Post Hoc tests are limited to a maximum of 250 groups.";
}

void TestAnovaText::richTextMatchesPlain()
{
    QFETCH(int, test);
    QFETCH(int, tables);
    QFETCH(QString, lastLine);
    AnovaResults r = oneWay(window.get());
    r.postTest = test;
    r.postRows = {comparison("trt2 vs trt1", 0.865, 3.4856789, 0.0012, 0.025),
                  comparison("trt2 vs ctrl", 0.494, 0, 0, 0, 1 | 2 | 4)};
    QTextDocument document;
    QTextCursor cursor(&document);
    // The caller's character format is set on the cursor before the call, because
    // displayAnovaResults receives its font through the cursor and has no parameter for it.
    QTextCharFormat format;
    format.setFontPointSize(12);
    cursor.setCharFormat(format);
    AnovaText::displayAnovaResults(r, cursor, Qt::AlignLeft);

    QCOMPARE(document.begin().text(), QString("One Way ANOVA"));
    QTextCursor first(document.begin());
    // charFormat() describes the character before the cursor, so one step forward makes it report
    // on the first letter of the line. On the weight scale used here 75 is bold: the title must
    // reach it and the line after it must stay below.
    first.movePosition(QTextCursor::NextCharacter);
    QVERIFY(first.charFormat().fontWeight() >= 75);
    QTextCursor second(document.begin().next());
    second.movePosition(QTextCursor::NextCharacter);
    QVERIFY(second.charFormat().fontWeight() < 75);

    const QList<QTextTable *> found = tablesOf(document);
    QCOMPARE(found.size(), tables);
    TextGrid grid;
    AnovaText::buildAnovaTableArray(r, grid);
    QCOMPARE(tableOf(found[0]).join('\n') + '\n', outputTableAsText(grid, true));
    QCOMPARE(found[0]->format().border(), 1.0);
    if (tables > 1) {
        int flags = 0;
        // The grid still holds the variance table. The comparison can succeed only if the builder
        // replaces the old content instead of adding to it.
        AnovaText::buildPostHocTable(r, grid, flags);
        QCOMPARE(tableOf(found[1]).join('\n') + '\n', outputTableAsText(grid, true));
        QCOMPARE(found[1]->format().border(), 0.0);
        QCOMPARE(found[1]->format().cellPadding(), 8.0);
    }
    QStringList lines = linesOutsideTables(document);
    // Empty blocks at the end of the document are dropped to reach the last line with text. The
    // loop cannot use up the list, because the title checked above is one of its lines.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(lines.last(), lastLine);
}

void TestAnovaText::rankTables_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("statusA");
    QTest::addColumn<int>("statusB");
    QTest::addColumn<QString>("expected");
    // The Kruskal-Wallis table draws on factorARow alone, so the status of row B is of no effect
    // in these cases.
    QTest::newRow("Kruskal-Wallis") << 1 << 0 << 1
                                    << "Kruskal-Wallis statistic\t7.9882287\n"
                                       "P value\t0.018424\n"
                                       "Method\tChiSquared approximation\n";
    QTest::newRow("Kruskal-Wallis not available") << 1 << 3 << 1
                                                  << "Kruskal-Wallis statistic\t.\nP value\t.\n"
                                                     "Method\tChiSquared approximation\n";
    QTest::newRow("Kruskal-Wallis absent") << 1 << 1 << 1 << "Kruskal-Wallis statistic\t \nP value\t \nMethod\t \n";
    QTest::newRow("Friedman") << 2 << 0 << 0
                              << "Friedman statistic\t11.142857\nP value\t< .0001\n"
                                 "Method\tChiSquared approximation\n"
                                 "FsubF statistic\t7.1217391\nFsubF P Value\t0.0021713\nDF\t2, 12\n"
                                 "Kendall’s Concordance\t0.25324675\n";
    // The two forms of the Friedman statistic fail separately. Status 3 in row A puts dots in the
    // first statistic and its P, while the F form, the degrees of freedom and the concordance are
    // still shown; the next case is the reverse.
    QTest::newRow("Friedman, chi-squared form not available")
        << 2 << 3 << 0
        << "Friedman statistic\t.\nP value\t.\nMethod\tChiSquared approximation\n"
           "FsubF statistic\t7.1217391\nFsubF P Value\t0.0021713\nDF\t2, 12\nKendall’s Concordance\t0.25324675\n";
    QTest::newRow("Friedman, F form not available")
        << 2 << 0 << 3
        << "Friedman statistic\t11.142857\nP value\t< .0001\nMethod\tChiSquared approximation\n"
           "FsubF statistic\t.\nFsubF P Value\t.\nDF\t2, 12\nKendall’s Concordance\t0.25324675\n";
    QTest::newRow("Friedman absent") << 2 << 1 << 1
                                     << "Friedman statistic\t \nP value\t \nMethod\t \nFsubF statistic\t \n"
                                        "FsubF P Value\t \nDF\t \nKendall’s Concordance\t \n";
}

void TestAnovaText::rankTables()
{
    QFETCH(int, mode);
    QFETCH(int, statusA);
    QFETCH(int, statusB);
    QFETCH(QString, expected);
    AnovaResults r(window.get(), mode);
    r.testType = mode == 1 ? AnovaResults::KruskalWallis : AnovaResults::Friedman;
    // Friedman results are spread over two rows. Row A holds the first statistic in f, its P in p
    // and the concordance in ms; row B holds the F form. "DF 2, 12" is put together from the df of
    // both. Statistics get eight significant digits, P five.
    r.factorARow = mode == 1 ? row(statusA, 2, 0, 0, 7.988228749, 0.0184237557)
                             : row(statusA, 2, 0, 0.25324675324, 11.142857142, 0.00003);
    r.factorBRow = row(statusB, 12, 0, 0, 7.12173913, 0.0021712983876);
    TextGrid table;
    if (mode == 1)
        AnovaText::buildKWTableArray(r, table);
    else
        AnovaText::buildFRTableArray(r, table, true);
    QCOMPARE(outputTableAsText(table, false), expected);
}

void TestAnovaText::rankTitles_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("response");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Kruskal-Wallis on three columns")
        << 1 << 3 << QString()
        << "Kruskal-Wallis Rank Sum Test\nData Table:  Plant Growth\nFactor A:  3 Groups\nctrl, trt1, trt2\n"
           "\n\nResults:\n";
    QTest::newRow("Kruskal-Wallis with a factor column")
        << 1 << 3 << "weight"
        << "Kruskal-Wallis Rank Sum Test\nData Table:  Plant Growth\nResponse:  weight\nFactor A:  3 Groups\n"
           "ctrl, trt1, trt2\n\n\nResults:\n";
    QTest::newRow("Friedman, one space before the subjects")
        << 2 << 3 << QString()
        << "Friedman ANOVA by ranks for repeated measures\nData Table:  Plant Growth\nFactor A:  3 Groups\n"
           "ctrl, trt1, trt2\nNumber of subjects: 7\n\n\nResults:\n";
    // The record holds three level names although numLevelsA is 100. That is enough, since the
    // names are not read once the count is too large to list.
    QTest::newRow("Kruskal-Wallis, 100 groups") << 1 << 100 << QString()
                                                << "Kruskal-Wallis Rank Sum Test\nData Table:  Plant Growth\n"
                                                   "Factor A:  100 Groups\nToo many Groups to list\n\n\nResults:\n";
}

void TestAnovaText::rankTitles()
{
    QFETCH(int, mode);
    QFETCH(int, groups);
    QFETCH(QString, response);
    QFETCH(QString, expected);
    AnovaResults r(window.get(), mode);
    r.factorAName = "A";
    r.responseName = response;
    r.numLevelsA = groups;
    r.levelNamesA = {"ctrl", "trt1", "trt2"};
    // Set for both modes, but just the Friedman titles have a line for the number of subjects.
    r.maxInCell = 7;
    QVector<QString> titles;
    if (mode == 1)
        AnovaText::buildKWTitleList(r, titles);
    else
        AnovaText::buildFRTitleList(r, titles);
    QString text;
    for (const QString &t : titles)
        text += t;
    QCOMPARE(text, expected);
    // The plain text is the titles, the table and one line end.
    r.factorARow = row(0, 2, 0, 0.5, 4, 0.1);
    r.factorBRow = row(0, 12, 0, 0, 3, 0.2);
    TextGrid table;
    if (mode == 1)
        AnovaText::buildKWTableArray(r, table);
    else
        AnovaText::buildFRTableArray(r, table, true);
    // testType is left unset here, so resultsText has to choose the report by the mode given to
    // the constructor. For Friedman its labels are those built with true, without HTML tags.
    QCOMPARE(AnovaText::resultsText(r), expected + outputTableAsText(table, false) + "\n");
}

void TestAnovaText::friedmanLabelsOnScreen()
{
    AnovaResults r(window.get(), AnovaResults::FriedmanMode);
    r.factorAName = "A";
    r.numLevelsA = 3;
    r.levelNamesA = {"a", "b", "c"};
    r.maxInCell = 7;
    r.factorARow = row(0, 2, 0, 0.25, 11.14, 0.0038);
    r.factorBRow = row(0, 12, 0, 0, 7.12, 0.0022);
    TextGrid table;
    // The last argument selects the labels: false gives HTML with a subscript for the screen, true
    // the plain "FsubF" for text output. The grid is indexed by column first, so table[0][3] is
    // the label in the fourth row.
    AnovaText::buildFRTableArray(r, table, false);
    QCOMPARE(table[0][3], QString("F<sub>F</sub> statistic"));
    QCOMPARE(table[0][4], QString("F<sub>F</sub> P Value"));
    QTextDocument document;
    QTextCursor cursor(&document);
    AnovaText::displayFriedmanResults(r, cursor, Qt::AlignLeft);
    const QList<QTextTable *> tables = tablesOf(document);
    QCOMPARE(tables.size(), 1);
    const QStringList cells = tableOf(tables[0]);
    // The label column is HTML: the subscript shows as text without its tags.
    QCOMPARE(cells[3], QString("FF statistic\t7.12"));
    QCOMPARE(cells[5], QString("DF\t2, 12"));
    QTextCursor sub(document.findBlock(tables[0]->cellAt(3, 0).firstPosition()));
    // Two positions into "FF statistic" the cursor stands behind the second F, and charFormat()
    // reports on that letter. At one position it would describe the first F, which is not lowered.
    sub.setPosition(tables[0]->cellAt(3, 0).firstPosition() + 2);
    QCOMPARE(sub.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
    const QStringList lines = linesOutsideTables(document);
    QCOMPARE(lines.first(), QString("Friedman ANOVA by ranks for repeated measures"));
    QVERIFY(lines.contains("Number of subjects: 7"));
    QVERIFY(lines.contains("Results:"));
}

// The class with Q_OBJECT is declared in this source and not in a header, so the moc output is
// included after it. Without that include the meta-object code would be missing at link time, and
// the included name has to follow the name of the source.
MP_TEST_MAIN(TestAnovaText)
#include "tst_anovatext.moc"
