/*
 * Feeds a statistics window ready-made columns of twelve values, then reads back its two tables
 * and the text its clipboard button copies. The helpers supply values and expected strings in one
 * fixed order of statistics, and window_data joins them into whole clipboard texts. The window
 * test runs once per data row; keptAfterOkOnly opens three windows in turn to see what passes from
 * one to the next. Accepting a window leaves its size and transposed choice behind for later ones,
 * so the tests share that state.
 */
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "statistics/SummaryStats.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The summary statistics window against what it must show and copy.
class TestSummaryWindow : public QObject
{
    Q_OBJECT
private slots:
    void window_data();
    void window();
    void keptAfterOkOnly();
};

namespace {

// The sign matters: a column of +NA is expected to read "NA", one of -NA to read blank.
const double NA = 1.79e308;

// The order must match Labels, Shown and Copied, since all four are paired by index.
QVector<double> numbers()
{
    return {1.234567891, 98765.4321, 123456.789012, 12, 10.28806584, 9.5, 11.1111111, 3.33333333, 11.1111111,
            0.962250449, -0.123456789, 2.5};
}

QVector<double> textColumn()
{
    return QVector<double>(12, NA);
}

QVector<double> emptyColumn()
{
    QVector<double> v(12, -NA);
    // Index 3 is "Points", a count that is known even without data, so it is 0 rather than blank.
    v[3] = 0;
    return v;
}

const char *Labels[] = {"Minimum", "Maximum", "Sum",      "Points",    "Mean",     "Median",
                        "RMS",     "Std Deviation", "Variance", "Std Error", "Skewness", "Kurtosis"};
// Five significant digits: 98765.4321 becomes 98765, while 123456.789012 has six digits before the
// point and so turns to 1.2346e+05.
const char *Shown[] = {"1.2346", "98765", "1.2346e+05", "12", "10.288", "9.5",
                       "11.111", "3.3333", "11.111",     "0.96225", "-0.12346", "2.5"};
// Eight significant digits of the same values, so 123456.789012 now fits without an exponent as
// 123456.79.
const char *Copied[] = {"1.2345679", "98765.432", "123456.79", "12", "10.288066", "9.5",
                        "11.111111", "3.3333333", "11.111111", "0.96225045", "-0.12345679", "2.5"};

} // namespace

void TestSummaryWindow::window_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QVector<QVector<double>>>("values");
    QTest::addColumn<bool>("transposed");
    QTest::addColumn<bool>("rightShown");
    QTest::addColumn<QStringList>("shownColumn0");
    QTest::addColumn<QString>("copied");
    QStringList shown, blanks;
    // The corner cell is a single space here, but the word "Variable" in the transposed text.
    QString oneColumn = " \ta";
    QString transposedText = "Variable";
    QString aLine = "a", textLine = "t";
    // One pass builds both layouts: oneColumn gains a line per statistic, the transposed strings
    // gain a tab-separated cell per statistic.
    for (int s = 0; s < 12; ++s) {
        shown << Shown[s];
        blanks << (s == 3 ? "0" : " ");
        oneColumn += QString("\n%1\t%2").arg(Labels[s], Copied[s]);
        transposedText += QString("\t") + Labels[s];
        aLine += QString("\t") + Copied[s];
        textLine += "\tNA";
    }
    QString twoColumns = " \ta\tt";
    QString emptyText = " \te";
    for (int s = 0; s < 12; ++s) {
        twoColumns += QString("\n%1\t%2\tNA").arg(Labels[s], Copied[s]);
        emptyText += QString("\n%1\t%2").arg(Labels[s], s == 3 ? "0" : " ");
    }
    QTest::newRow("one column: five digits shown, eight copied, the right table hidden")
        << QStringList{"a"} << QVector<QVector<double>>{numbers()} << false << false << shown << oneColumn;
    QTest::newRow("a text column is NA twelve times")
        << QStringList{"a", "t"} << QVector<QVector<double>>{numbers(), textColumn()} << false << true << shown
        << twoColumns;
    QTest::newRow("an empty column is blank with no points")
        << QStringList{"e"} << QVector<QVector<double>>{emptyColumn()} << false << false << blanks << emptyText;
    // The expected on-screen cells stay those of the plain layout, because window compares the
    // tables before it sets the check box.
    QTest::newRow("transposed: one line per column")
        << QStringList{"a", "t"} << QVector<QVector<double>>{numbers(), textColumn()} << true << true << shown
        << transposedText + "\n" + aLine + "\n" + textLine;
}

void TestSummaryWindow::window()
{
    QFETCH(QStringList, titles);
    QFETCH(QVector<QVector<double>>, values);
    QFETCH(bool, transposed);
    QFETCH(bool, rightShown);
    QFETCH(QStringList, shownColumn0);
    QFETCH(QString, copied);
    SummaryStats window(titles, values, nullptr);
    window.show();
    QCOMPARE(window.rightTable()->isVisible(), rightShown);
    // The right table is filled even when it is hidden, so both are checked in every row.
    for (QTableWidget *table : {window.leftTable(), window.rightTable()}) {
        QCOMPARE(table->rowCount(), 12);
        QCOMPARE(table->columnCount(), titles.size());
        QCOMPARE(table->horizontalHeaderItem(0)->text(), titles[0]);
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);
        for (int s = 0; s < 12; ++s) {
            QCOMPARE(table->item(s, 0)->text(), shownColumn0[s]);
            QCOMPARE(table->item(s, 0)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
            if (titles.size() > 1)
                QCOMPARE(table->item(s, 1)->text(), QString("NA"));
        }
    }
    QCOMPARE(window.leftTable()->verticalHeaderItem(7)->text(), QString("Std Deviation"));
    QVERIFY(!window.rightTable()->verticalHeader()->isVisible());
    // Set explicitly in both directions, so a choice remembered from an earlier window cannot
    // change the copied text.
    window.transposedCheckBox()->setChecked(transposed);
    QString local = copied;
    local.replace('\n', GetConstNumberSettings().localLineEnd);
    // The clipboard is overwritten before each click, so the second round passes only if the
    // button copies again.
    for (int twice = 0; twice < 2; ++twice) {
        QGuiApplication::clipboard()->setText("before");
        window.clipboardButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), local);
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->data("marigoldPlot/text-table"), QByteArray(" "));
    }
    // Rejecting keeps this row's check box state from reaching the next window.
    window.reject();
}

void TestSummaryWindow::keptAfterOkOnly()
{
    const QStringList titles{"a", "b"};
    const QVector<QVector<double>> values{numbers(), numbers()};
    QSize size;
    {
        SummaryStats window(titles, values, nullptr);
        window.show();
        window.resize(520, 430);
        // The size is read back instead of assumed, as the window may not take exactly 520 by 430.
        size = window.size();
        window.transposedCheckBox()->setChecked(true);
        window.accept();
    }
    {
        SummaryStats window(titles, values, nullptr);
        QVERIFY(window.transposedCheckBox()->isChecked());
        // Compared before show, so the constructor itself must restore the size.
        QCOMPARE(window.size(), size);
        window.show();
        window.resize(600, 480);
        window.transposedCheckBox()->setChecked(false);
        window.reject();
    }
    SummaryStats window(titles, values, nullptr);
    // Still checked and still the first size: the rejected window's 600 by 480 and cleared box
    // were dropped.
    QVERIFY(window.transposedCheckBox()->isChecked());
    QCOMPARE(window.size(), size);
    // Accepting with the box cleared leaves the transposed choice off for windows opened later.
    window.transposedCheckBox()->setChecked(false);
    window.accept();
}

// Q_OBJECT in a .cpp file needs the matching .moc file included after the class is defined.
MP_TEST_MAIN(TestSummaryWindow)
#include "tst_summarywindow.moc"
