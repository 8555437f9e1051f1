/*
 * Searches a small data window for text, first through searchData and then through doFind with its
 * dialog, and reads the outcome from the current cell: a hit moves it, a miss leaves it at the
 * start. The test functions build the same window, so the expected cells can be worked out from
 * its few values. The dialog test answers the dialog through a hook and works on settings that
 * outlive the window, so it resets them before searching and takes the hook away at the end.
 */
#include "shell/MiscSettings.h"
#include "shell/ProgramSettings.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"
#include "shell/DataDialogRunner.h"
#include "dialogs/data/FindText.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

// Column 0 doubles 1.5, 25, 3, 45 (rows 0-3) shown fixed with two digits and
// trailing zeros; column 1 texts "Alpha", "beta", "", "gamma 5"; column 2 empty.
std::unique_ptr<DataWindow> makeSearchWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(3, 6, nullptr));
    // Keeps the type changes and cell writes off the undo stack. It is declared after w, so it
    // ends while the window still exists.
    DataWindowNoUndo off(w.get());
    w->changeDataTypeCmd(0, MP::DoubleType, false);
    w->changeDataTypeCmd(1, MP::TextType, false);
    ColumnInfo &info = w->getColumnInfo(0);
    info.setDecimalFormat(1);
    info.setDigits(2);
    // With two digits and trailing zeros 1.5 is shown as "1.50" and 25 as "25.00"; the cases that
    // tell shown text from stored value rest on this.
    info.setFlagBit(NumberFormat::ShowTrailingZeros);
    const double values[4] = {1.5, 25, 3, 45};
    for (int r = 0; r < 4; ++r)
        w->setDataValueFM(r, 0, values[r]);
    w->setStringValueFM(0, 1, QStringLiteral("Alpha"));
    w->setStringValueFM(1, 1, QStringLiteral("beta"));
    w->setStringValueFM(3, 1, QStringLiteral("gamma 5"));
    return w;
}

} // namespace

class TestDWinSearch : public QObject
{
    Q_OBJECT
private slots:
    void search_data();
    void search();
    void emptyCellsNeverMatch();
    void findCommandUsesTheDialogAndAgain();
};

void TestDWinSearch::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("startColumn");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeCell");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("found");
    // The expected current cell; for a search that finds nothing it repeats the start cell.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Start cells are skipped; forward goes across a row, then down.
    QTest::newRow("shown text matches whole") << "1.50" << 5 << 2 << true << true << false << true << true << 0 << 0;
    QTest::newRow("stored value is not the shown text") << "1.5" << 5 << 2 << true << true << false << true << false << 5 << 2;
    QTest::newRow("part of the shown text") << "1.5" << 5 << 2 << true << false << false << true << true << 0 << 0;
    QTest::newRow("wrap finds the first 5") << "5" << 5 << 2 << true << false << false << true << true << 0 << 0;
    QTest::newRow("no wrap from the last cell") << "5" << 5 << 2 << true << false << false << false << false << 5 << 2;
    // "1.50" in the start cell holds a 5 too but is passed over; "Alpha" and the empty (0, 2)
    // follow, then "25.00" in row 1 matches.
    QTest::newRow("forward skips the start") << "5" << 0 << 0 << true << false << false << false << true << 1 << 0;
    // From (3, 0) the search goes through row 2, where "3.00" has no 5, then from (1, 2) leftwards
    // past "beta" to "25.00".
    QTest::newRow("backward across then up") << "5" << 3 << 0 << true << false << true << false << true << 1 << 0;
    QTest::newRow("backward wraps to the end") << "gamma" << 0 << 0 << true << false << true << true << true << 3 << 1;
    QTest::newRow("case insensitive") << "ALPHA" << 5 << 2 << false << true << false << true << true << 0 << 1;
    QTest::newRow("case sensitive misses") << "ALPHA" << 5 << 2 << true << true << false << true << false << 5 << 2;
    QTest::newRow("whole cell needs all of it") << "gamma" << 0 << 0 << true << true << false << true << false << 0 << 0;
}

void TestDWinSearch::search()
{
    QFETCH(QString, text);
    QFETCH(int, startRow);
    QFETCH(int, startColumn);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeCell);
    QFETCH(bool, backward);
    QFETCH(bool, wrap);
    QFETCH(bool, found);
    QFETCH(int, row);
    QFETCH(int, column);
    auto w = makeSearchWindow();
    // This form of searchData gets no start cell and begins at the current one, so the cell has to
    // be set first.
    w->getDataTable()->setCurrentCell(startRow, startColumn, true, false);
    QCOMPARE(w->searchData(text, caseSensitive, wholeCell, backward, wrap, false), found);
    QCOMPARE(w->getCurrentCell(), DataTableCell(row, column));
}

void TestDWinSearch::emptyCellsNeverMatch()
{
    auto w = makeSearchWindow();
    // An empty text is contained in every text, but only filled cells count.
    QVERIFY(w->searchData(QString(), 1, 1, true, false, false, false, 2, 1, 3, 2, false));
    // Of rows 2-3 and columns 1-2 only (3, 1) is filled, so the empty text can stop nowhere else.
    QCOMPARE(w->getCurrentCell(), DataTableCell(3, 1));
    // A range reaching beyond the window is clamped; the start is moved into it.
    QVERIFY(w->searchData(QStringLiteral("beta"), 40, 40, true, true, true, false, -5, -5, 99, 99, false));
    QCOMPARE(w->getCurrentCell(), DataTableCell(1, 1));
}

void TestDWinSearch::findCommandUsesTheDialogAndAgain()
{
    auto w = makeSearchWindow();
    FindDialogSettings &stored = GetMiscSettings().find;
    // `stored` refers to the live settings; the reset keeps earlier values out of the dialog.
    stored = FindDialogSettings();
    int shown = 0;
    DataDialogRunner::setHook([&shown](QDialog &dialog) {
        ++shown;
        auto &find = static_cast<FindText &>(dialog);
        find.textEdit()->setText(QStringLiteral("5"));
        // As a part of the shown text "5" is found in "25.00"; as a whole cell it would match
        // nothing here.
        find.wholeBox()->setChecked(false);
        find.wrapBox()->setChecked(false);
        dialog.accept();
    });
    w->getDataTable()->setCurrentCell(0, 0, true, false);
    w->doFind(false);
    QCOMPARE(shown, 1);
    QCOMPARE(stored.findText, QStringLiteral("5"));
    QCOMPARE(w->getCurrentCell(), DataTableCell(1, 0));
    // Searching again takes the stored text and opens no dialog, so the counter stays at 1. From
    // (1, 0) the next 5 is in "45.00".
    w->doFind(true);
    QCOMPARE(shown, 1);
    QCOMPARE(w->getCurrentCell(), DataTableCell(3, 0));
    w->doFind(true);
    QCOMPARE(w->getCurrentCell(), DataTableCell(3, 1));
    // A cancelled dialog searches nothing and keeps the stored settings.
    DataDialogRunner::setHook([](QDialog &dialog) {
        static_cast<FindText &>(dialog).textEdit()->setText(QStringLiteral("beta"));
        dialog.reject();
    });
    w->getDataTable()->setCurrentCell(0, 0, true, false);
    w->doFind(false);
    QCOMPARE(w->getCurrentCell(), DataTableCell(0, 0));
    QCOMPARE(stored.findText, QStringLiteral("5"));
    DataDialogRunner::setHook(nullptr);
}

MP_TEST_MAIN(TestDWinSearch)
#include "tst_dwinsearch.moc"
