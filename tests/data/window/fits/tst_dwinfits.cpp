/*
 * Checks how a data window holds curve fits per column: finding, counting, evaluating and deleting
 * them, and writing fitted values into new columns. The fit tests share the window built by
 * makeFitWindow, whose fits are chosen so that kind, position in the list and computed state can
 * be told apart. The tests of addFittedValues take a snapshot of the whole window before the call
 * and compare it after an undo or a refusal. Message boxes are caught by a scoped hook, which lets
 * a test check their text and answers them without a user.
 */
#include "data/window/datawindow/WindowState.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "plot/settings/GeneralFitTable.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"
#include "formula/CalcDataLink.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QUndoStack>

#include <memory>

namespace {

// Expected exactly once when a lookup is refused, and not at all when the fit is found.
const QString NoFitText = QStringLiteral("This column does not contain a curve fit");

// Keeps the text of every message box shown while it lives.
struct Messages {
    QStringList texts;
    Messages()
    {
        // The hook captures this, so the object must stay at one address while it is installed;
        // that is why copying is deleted. Each box is answered with Ok.
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            texts.append(box.text());
            return int(QMessageBox::Ok);
        });
    }
    // Installs a null hook, not the one that was there before, so two of these objects must not
    // overlap: the end of one would also stop the other from collecting.
    ~Messages() { MPApplication::setMessageBoxHook(nullptr); }
    Messages(const Messages &) = delete;
    Messages &operator=(const Messages &) = delete;
};

// The point count is taken from the x values alone, so both vectors must have the same length.
// Empty vectors give a count of 0, which stands for a fit that is not computed yet.
RegInfo fitOf(int kind, const QVector<double> &xs, const QVector<double> &ys, int label = -1)
{
    RegInfo fit(kind);
    fit.xPoints = xs;
    fit.yPoints = ys;
    fit.pointCount = xs.size();
    fit.displayId = label;
    return fit;
}

// Column 0 holds, in this order: a computed linear fit through (1, 2) and
// (3, 6); the general fit of id 3 through (0, 0), (1, 10), (2, 20); a cubic
// spline not computed yet; the general fit of id 1 through (0, 5), (2, 9).
// Column 2 holds one computed power fit. Column 1 has none.
std::unique_ptr<DataWindow> makeFitWindow()
{
    std::unique_ptr<DataWindow> w(new DataWindow(3, 10, nullptr));
    // A reference to the window's own list: appending here adds the fits to the window.
    QVector<RegInfo> &fits = w->getCurveFitList(0);
    fits.append(fitOf(RegInfo::Linear, {1, 3}, {2, 6}, 4));
    // The kind of a general fit is 10 plus its id, so id 3 is 13 and id 1 is 11. The higher kind
    // comes first in the list, which lets a search for the lowest kind be told from one that takes
    // the first match.
    fits.append(fitOf(13, {0, 1, 2}, {0, 10, 20}));
    fits.append(fitOf(RegInfo::CubicSpline, {}, {}, 7));
    fits.append(fitOf(11, {0, 2}, {5, 9}));
    w->getCurveFitList(2).append(fitOf(RegInfo::Power, {1, 2}, {1, 4}));
    return w;
}

// Reduces a list of fits to their kinds, so that one comparison checks which fits are left and
// their order.
QVector<int> kindsOf(const QVector<RegInfo> &fits)
{
    QVector<int> kinds;
    for (const RegInfo &fit : fits)
        kinds.append(fit.type);
    return kinds;
}

// Fills from row 0 with 0.5, 1.5, 2.5 and so on; the rows below stay empty.
void fillRows(DataWindow &w, int column, int rows)
{
    for (int r = 0; r < rows; ++r)
        w.setDataValueFM(r, column, r + 0.5);
}

using Values = QVector<QVector<double>>;
using Skips = QVector<QVector<bool>>;

} // namespace

// The macro specialises a Qt template, which is not allowed inside the unnamed namespace that
// holds the aliases, so both declarations stand after its end.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Skips)

class TestDWinFits : public QObject
{
    Q_OBJECT
private slots:
    void findFits_data();
    void findFits();
    void fitCounts();
    void fitValue_data();
    void fitValue();
    void calculatorReadsTheWindowsFits();
    void deleteFits_data();
    void deleteFits();
    void deleteOneFit();
    void fitListOutsideTheWindowStaysEmpty();
    void addFittedValues_data();
    void addFittedValues();
    void titlesWithoutValuesMakeEmptyNamedColumns();
    void refusedFittedValues_data();
    void refusedFittedValues();
    void tooManyRowsIsReported();
    void columnLimit_data();
    void columnLimit();
};

// The index is a position in the column's list, with -1 for no match. Together with emptyOnly, a
// type of -1 accepts any kind, so column 0 answers 2, the position of its spline without points.
void TestDWinFits::findFits_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("emptyOnly");
    QTest::addColumn<int>("index");
    QTest::newRow("linear") << 0 << 0 << false << 0;
    QTest::newRow("general fit of id 1") << 0 << 11 << false << 3;
    QTest::newRow("kind not held") << 0 << 4 << false << -1;
    // Kind 0 is at position 0 but has two points, so a search for empty fits passes over it.
    QTest::newRow("computed fit is not empty") << 0 << 0 << true << -1;
    QTest::newRow("empty spline") << 0 << 6 << true << 2;
    QTest::newRow("any empty kind") << 0 << -1 << true << 2;
    QTest::newRow("any empty kind, all computed") << 2 << -1 << true << -1;
    QTest::newRow("column without fits") << 1 << 0 << false << -1;
    // The window has columns 0 to 2, so 3 is the first index past the end.
    QTest::newRow("column past the end") << 3 << 0 << false << -1;
    QTest::newRow("negative column") << -1 << -1 << true << -1;
}

void TestDWinFits::findFits()
{
    QFETCH(int, column);
    QFETCH(int, type);
    QFETCH(bool, emptyOnly);
    QFETCH(int, index);
    auto w = makeFitWindow();
    QCOMPARE(w->findCurveFitOfType(column, type, emptyOnly), index);
    // columnHasCurveFitOfType does not take emptyOnly. For kind 0 in column 0 it would find the
    // computed fit although the empty search gives -1, so the two are compared only for searches
    // over all fits.
    if (!emptyOnly)
        QCOMPARE(w->columnHasCurveFitOfType(column, type), index != -1);
}

void TestDWinFits::fitCounts()
{
    auto w = makeFitWindow();
    QCOMPARE(w->countColumnsWithFits(), 2);
    // Four fits in column 0 and one in column 2.
    QCOMPARE(w->countTotalNumberOfFits(), 5);
    QVERIFY(w->columnHasCurveFit(0));
    QVERIFY(!w->columnHasCurveFit(1));
    QVERIFY(w->columnHasCurveFit(2));
    QVERIFY(!w->columnHasCurveFit(3));
    QVERIFY(!w->columnHasCurveFitOfType(-1, 0));
    // Access through a const reference selects the const overload, which must also answer for a
    // column outside the window, here 5, with an empty list.
    const DataWindow &constWindow = *w;
    QCOMPARE(kindsOf(constWindow.getCurveFitList(0)), QVector<int>({0, 13, 6, 11}));
    QVERIFY(constWindow.getCurveFitList(5).isEmpty());
}

// The answer is 0 when a value was found, 1 when the fit is held but has no points, and -1 when no
// such fit was found. A type of -1 without a name picks the general fit of the lowest kind: kind
// 11 runs through (0, 5) and (2, 9) and gives 7 at 1, where kind 13 would give 10.
void TestDWinFits::fitValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withPlot");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("answer");
    QTest::addColumn<double>("y");

    // Must equal the start value of result in fitValue: rows without a value expect the output
    // argument to be left alone.
    const double untouched = -123.0;
    QTest::newRow("linear between its points") << 0 << 0 << QString() << false << 2.0 << 0 << 4.0;
    QTest::newRow("linear at a point") << 0 << 0 << QString() << false << 3.0 << 0 << 6.0;
    // The line through (1, 2) and (3, 6) has slope 2 and is continued past its ends: 6 + 2 * 2 =
    // 10 at 5, and 2 - 2 = 0 at 0.
    QTest::newRow("extrapolated past the last point") << 0 << 0 << QString() << false << 5.0 << 0 << 10.0;
    QTest::newRow("extrapolated before the first point") << 0 << 0 << QString() << false << 0.0 << 0 << 0.0;
    // Ids 3 and 1 are held: the lowest kind, 11, is used.
    QTest::newRow("general fit, lowest kind") << 0 << -1 << QString() << false << 1.0 << 0 << 7.0;
    // Halfway between (1, 10) and (2, 20).
    QTest::newRow("general fit by kind") << 0 << 13 << QString() << false << 1.5 << 0 << 15.0;
    // The library built in fitValue holds Decay under id 3, which leads to kind 13 and so to the
    // same value as the row above.
    QTest::newRow("general fit by name") << 0 << -1 << QString("Decay") << true << 1.5 << 0 << 15.0;
    QTest::newRow("fit without points") << 0 << 6 << QString() << false << 1.0 << 1 << untouched;
    QTest::newRow("kind not held") << 0 << 4 << QString() << false << 1.0 << -1 << untouched;
    // Column 2 holds a power fit, but here -1 asks for a general fit, so that one does not count.
    QTest::newRow("no general fit in the column") << 2 << -1 << QString() << false << 1.0 << -1 << untouched;
    QTest::newRow("name not in the library") << 0 << -1 << QString("Nothing") << true << 1.0 << -1 << untouched;
    // Growth has id 2 in the library and so kind 12, which column 0 lacks.
    QTest::newRow("named fit not in the column") << 0 << -1 << QString("Growth") << true << 1.0 << -1 << untouched;
    // A name that cannot be resolved is refused. It does not fall back to the lowest general kind,
    // which would have given 7.
    QTest::newRow("name without a plot window") << 0 << -1 << QString("Decay") << false << 1.0 << -1 << untouched;
    QTest::newRow("column outside the window") << 4 << 0 << QString() << false << 1.0 << -1 << untouched;
}

void TestDWinFits::fitValue()
{
    QFETCH(int, column);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(bool, withPlot);
    QFETCH(double, x);
    QFETCH(int, answer);
    QFETCH(double, y);

    PlotWindow *plot = nullptr;
    if (withPlot) {
        GeneralFitTable library;
        library.appendFit(GeneralFit(QStringLiteral("Growth")), 2);
        library.appendFit(GeneralFit(QStringLiteral("Decay")), 3);
        MPApplication *app = MPApplication::instance();
        // The library is filled before this call because the plot window receives it here; the
        // plot is then made active so that the lookup by name can find it.
        plot = app->createNewPlotWin(GetMasterPlotSettings(), library, 1, false, false);
        QVERIFY(plot);
        plot->setActivePlot(true);
    }
    auto w = makeFitWindow();
    double result = -123.0;
    Messages messages;
    const int got = w->getCurveFitValue(column, type, x, result, name);
    // The plot is closed before the comparisons, since a failing one returns at once and would
    // leave it open for the next row. The message hook is still installed, so a box shown while
    // closing would also fail the check of the texts.
    if (plot) {
        plot->closeWindow(MP::DiscardChanges);
        // Delivers pending deferred deletions now, so that objects released with deleteLater do
        // not wait for an event loop and live on into the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCOMPARE(got, answer);
    // QCOMPARE on doubles uses a relative tolerance, which shrinks to nothing at zero: the row
    // that expects 0 needs exactly 0.
    QCOMPARE(result, y);
    QCOMPARE(messages.texts, answer == -1 ? QStringList{NoFitText} : QStringList());
}

void TestDWinFits::calculatorReadsTheWindowsFits()
{
    auto w = makeFitWindow();
    // The link gets a plain pointer while the unique_ptr keeps ownership. The link is declared
    // later and so is destroyed first.
    CalcDataLink link(w.get());
    double y = 0;
    QCOMPARE(link.curveFitValue(0, 0, 2.0, y, QString()), int(CalcDataLink::FitValue));
    QCOMPARE(y, 4.0);
    // Kind 6 is the spline without points: it is held but cannot give a value, which is a
    // different answer from the refusal below.
    QCOMPARE(link.curveFitValue(0, 6, 2.0, y, QString()), int(CalcDataLink::FitNoValue));
    Messages messages;
    QCOMPARE(link.curveFitValue(1, 0, 2.0, y, QString()), int(CalcDataLink::FitRefused));
    QCOMPARE(messages.texts, QStringList{NoFitText});
}

// Column 0 holds four of the five fits, so clearing it leaves 1. A column without fits and one
// outside the window leave all 5.
void TestDWinFits::deleteFits_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("removeLabels");
    QTest::addColumn<int>("fitsLeft");
    QTest::newRow("with labels") << 0 << true << 1;
    QTest::newRow("without labels") << 0 << false << 1;
    QTest::newRow("column without fits") << 1 << true << 5;
    QTest::newRow("column outside the window") << 3 << true << 5;
}

void TestDWinFits::deleteFits()
{
    QFETCH(int, column);
    QFETCH(bool, removeLabels);
    QFETCH(int, fitsLeft);
    auto w = makeFitWindow();
    w->deleteColumnCurveFits(column, removeLabels);
    QCOMPARE(w->countTotalNumberOfFits(), fitsLeft);
    QVERIFY(!w->columnHasCurveFit(column));
    // The other columns keep theirs.
    if (column != 2)
        QCOMPARE(kindsOf(w->getCurveFitList(2)), QVector<int>({4}));
}

// The list of column 0 shrinks step by step from 0, 13, 6, 11: index 1 takes out 13, 99 takes out
// 11, and -4 takes out 0.
void TestDWinFits::deleteOneFit()
{
    auto w = makeFitWindow();
    w->deleteColumnCurveFit(0, 1, true);
    QCOMPARE(kindsOf(w->getCurveFitList(0)), QVector<int>({0, 6, 11}));
    // An index past the end removes the last fit.
    w->deleteColumnCurveFit(0, 99, false);
    QCOMPARE(kindsOf(w->getCurveFitList(0)), QVector<int>({0, 6}));
    // A negative index removes the first fit.
    w->deleteColumnCurveFit(0, -4, true);
    QCOMPARE(kindsOf(w->getCurveFitList(0)), QVector<int>({6}));
    // A column without fits and one outside the window are left alone. The spline in column 0 and
    // the power fit in column 2 make up the 2 fits that remain.
    w->deleteColumnCurveFit(1, 0, true);
    w->deleteColumnCurveFit(8, 0, true);
    QCOMPARE(w->countTotalNumberOfFits(), 2);
}

void TestDWinFits::fitListOutsideTheWindowStaysEmpty()
{
    auto w = makeFitWindow();
    // The non-const call has to return a reference even for a column that does not exist. What is
    // appended to that list must not show up in the next call or in the window's count.
    w->getCurveFitList(7).append(RegInfo(RegInfo::Linear));
    QVERIFY(w->getCurveFitList(7).isEmpty());
    QCOMPARE(w->countTotalNumberOfFits(), 5);
}

// Writing starts after the last column that holds data, and at column 1 at the earliest. Gaps are
// not used: with data in columns 0 and 4 the first free column is 5. An empty skip list means that
// no value is left out.
void TestDWinFits::addFittedValues_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QVector<int>>("filledColumns");
    QTest::addColumn<int>("textColumn");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Skips>("skip");
    QTest::addColumn<int>("firstFree");
    QTest::addColumn<int>("columnsAfter");
    QTest::addColumn<int>("rowsAfter");

    QTest::newRow("two titles after two data columns")
        << 10 << 100 << QVector<int>{0, 1} << -1 << QStringList{"Fit A", "Fit B"}
        << Values{{1, 2, 3}, {4, 5, 6}} << Skips{{false, true, false}, {false, false, true}} << 2 << 10 << 100;
    QTest::newRow("only the first column holds data") << 10 << 100 << QVector<int>{0} << -1 << QStringList{"Y"}
                                                       << Values{{7, 8}} << Skips{} << 1 << 10 << 100;
    QTest::newRow("an empty window still skips the first column")
        << 10 << 100 << QVector<int>{} << -1 << QStringList{"Y"} << Values{{7}} << Skips{} << 1 << 10 << 100;
    QTest::newRow("a gap before the last data column") << 10 << 100 << QVector<int>{0, 4} << -1
                                                        << QStringList{"Y"} << Values{{1, 2}} << Skips{} << 5
                                                        << 10 << 100;
    // Three titles from column 3 on need 3 + 3 = 6 columns, two more than the window has.
    QTest::newRow("columns grow") << 4 << 100 << QVector<int>{0, 1, 2} << -1 << QStringList{"P", "Q", "R"}
                                  << Values{{1}, {2}, {3}} << Skips{} << 3 << 6 << 100;
    // 250 values do not fit into 100 rows, and the row count goes up to 300, the next multiple of
    // 100.
    QTest::newRow("rows grow to the next hundred") << 10 << 100 << QVector<int>{0, 1} << -1 << QStringList{"Long"}
                                                   << Values{QVector<double>(250, 2.5)} << Skips{} << 2 << 10
                                                   << 300;
    // Column 2 has a text type but no data, so it still counts as free and is converted when it is
    // written to.
    QTest::newRow("a text column becomes double") << 10 << 100 << QVector<int>{0, 1} << 2
                                                  << QStringList{"Fit A", "Fit B"} << Values{{1}, {2}} << Skips{}
                                                  << 2 << 10 << 100;
    QTest::newRow("vectors of different lengths keep every value")
        << 10 << 100 << QVector<int>{0} << -1 << QStringList{"Short", "Long"} << Values{{1}, {1, 2, 3}} << Skips{}
        << 1 << 10 << 100;
}

void TestDWinFits::addFittedValues()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QVector<int>, filledColumns);
    QFETCH(int, textColumn);
    QFETCH(QStringList, titles);
    QFETCH(Values, values);
    QFETCH(Skips, skip);
    QFETCH(int, firstFree);
    QFETCH(int, columnsAfter);
    QFETCH(int, rowsAfter);

    DataWindow w(columns, rows, nullptr);
    {
        // The setup must not leave undo steps behind, because the test later expects exactly one
        // on the stack.
        DataWindowNoUndo off(&w);
        for (int c : qAsConst(filledColumns))
            fillRows(w, c, 5);
        // One of the five values in the last data column is masked; the column must still count as
        // holding data.
        if (!filledColumns.isEmpty())
            w.getColumn(filledColumns.last())->setMaskBit(0);
        if (textColumn >= 0)
            w.changeDataTypeCmd(textColumn, MP::TextType, false);
    }
    // Recording has to be on from here, since the test counts, undoes and redoes the step.
    w.setNoUndo(false);
    // Set before the snapshot and away from the first cell, so that the checks below can tell
    // whether the call moved the selection or the current cell.
    w.setSelectionRangeCmd(DataTableCellRange(1, 0, 3, 1), DataTableCell(2, 1), false);
    const FullState before = FullState::of(w);
    // The column right after the new ones must keep its name. With two titles from column 2 on,
    // that is column 4; if the window did not reach that far before, there is no name to compare.
    const int next = firstFree + titles.size();
    const QString beforeName = next < columns ? w.getColumnName(next) : QString();

    // The call returns false on success and true when it refuses with a message.
    QVERIFY(!w.addFittedValues(titles.toVector(), values, skip, MiscStrings::Misc834));
    // Growing the window, naming the columns and writing the values together make a single undo
    // step.
    QCOMPARE(w.undoStack()->count(), 1);
    QCOMPARE(w.undoStack()->text(0), QStringLiteral("Copy Fit Values"));
    QCOMPARE(w.getColumnCount(), columnsAfter);
    QCOMPARE(w.getRowCount(), rowsAfter);
    QCOMPARE(w.getSelectionRange(), DataTableCellRange(1, 0, 3, 1));
    QCOMPARE(w.getCurrentCell(), DataTableCell(2, 1));
    for (int j = 0; j < titles.size(); ++j) {
        const int c = firstFree + j;
        QCOMPARE(w.getColumnDataType(c), MP::DoubleType);
        QCOMPARE(w.getColumnName(c), titles[j]);
        const DataColumnPtr column = w.getColumn(c);
        for (int r = 0; r < w.getRowCount(); ++r) {
            // The length test comes first because the skip vector is just as long as the values,
            // and a row past its end must not be looked up. Values 1, 2, 3 with the second one
            // skipped fill rows 0 and 2 and leave row 1 empty.
            const bool written = r < values[j].size() && (skip.isEmpty() || !skip[j][r]);
            // Both checks are needed to show that a skipped row is truly empty, not filled and
            // masked.
            QCOMPARE(column->isFilledNotMasked(r), written);
            QCOMPARE(column->isFilled(r), written);
            if (written)
                QCOMPARE(column->getDataValue(r), values[j][r]);
        }
        QVERIFY(w.getDataTable()->getColumnWidth(c) > 40);
    }
    // The data columns are left as they were.
    for (int c = 0; c < firstFree; ++c)
        QCOMPARE(w.getColumn(c)->getFillSection(0, rows), before.window.fills[c]);
    if (next < columns)
        QCOMPARE(w.getColumnName(next), beforeName);
    QVERIFY(w.isWindowChanged());

    // Taken before the undo, so that the redo can be compared with the state the call first
    // produced. An empty difference means that two states match.
    const FullState after = FullState::of(w);
    w.undoStack()->undo();
    QCOMPARE(FullState::of(w).differenceFrom(before), QString());
    w.undoStack()->redo();
    QCOMPARE(FullState::of(w).differenceFrom(after), QString());
}

// Titles with an empty value list are accepted and name columns without filling them. The row
// count stays at 20: it is not rounded up to a hundred when no rows are needed.
void TestDWinFits::titlesWithoutValuesMakeEmptyNamedColumns()
{
    DataWindow w(5, 20, nullptr);
    {
        DataWindowNoUndo off(&w);
        fillRows(w, 0, 3);
        fillRows(w, 1, 3);
    }
    w.setNoUndo(false);
    QVERIFY(!w.addFittedValues({"U", "V"}, Values{}, Skips{}, MiscStrings::Misc835));
    QCOMPARE(w.getColumnName(2), QStringLiteral("U"));
    QCOMPARE(w.getColumnName(3), QStringLiteral("V"));
    QVERIFY(w.IsColumnEmpty(2));
    QVERIFY(w.IsColumnEmpty(3));
    QCOMPARE(w.getRowCount(), 20);
}

// The lists must agree in size: no value vectors or one per title, no skip vectors or one per
// value vector and of the same length, and at least one title. Each row breaks one of these rules.
void TestDWinFits::refusedFittedValues_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Skips>("skip");
    QTest::newRow("fewer value vectors than titles") << QStringList{"A", "B"} << Values{{1}} << Skips{};
    QTest::newRow("more value vectors than titles") << QStringList{"A"} << Values{{1}, {2}} << Skips{};
    QTest::newRow("skip vectors without values") << QStringList{"A"} << Values{} << Skips{{false}};
    QTest::newRow("fewer skip vectors than values") << QStringList{"A", "B"} << Values{{1}, {2}} << Skips{{false}};
    QTest::newRow("skip vector of another length") << QStringList{"A"} << Values{{1, 2}} << Skips{{false}};
    QTest::newRow("no titles") << QStringList{} << Values{} << Skips{};
}

void TestDWinFits::refusedFittedValues()
{
    QFETCH(QStringList, titles);
    QFETCH(Values, values);
    QFETCH(Skips, skip);
    DataWindow w(4, 10, nullptr);
    {
        DataWindowNoUndo off(&w);
        fillRows(w, 0, 3);
    }
    w.setNoUndo(false);
    // Clears the changed mark after the setup, so that a mark found later must come from the
    // refused call.
    w.setWindowChanged(false);
    const FullState before = FullState::of(w);
    Messages messages;
    w.addFittedValues(titles.toVector(), values, skip, MiscStrings::Misc834);
    QCOMPARE(FullState::of(w).differenceFrom(before), QString());
    QCOMPARE(w.undoStack()->count(), 0);
    QVERIFY(!w.isWindowChanged());
    // Arguments that do not match are refused without a message, unlike a window that would get
    // too large.
    QVERIFY(messages.texts.isEmpty());
}

void TestDWinFits::tooManyRowsIsReported()
{
    DataWindow w(4, 10, nullptr);
    w.setNoUndo(false);
    const FullState before = FullState::of(w);
    Messages messages;
    // One value more than the row limit. The refusal comes before anything is altered, so the
    // snapshot still matches and nothing is on the undo stack.
    QVERIFY(w.addFittedValues({"Big"}, Values{QVector<double>(DataWindow::MaxRows + 1, 1.0)}, Skips{},
                              MiscStrings::Misc834));
    QCOMPARE(messages.texts, QStringList{"Sorry, too many rows in this data window."});
    QCOMPARE(FullState::of(w).differenceFrom(before), QString());
    QCOMPARE(w.undoStack()->count(), 0);
}

// A window holds at most 999 columns. With data up to index 996, two titles make 997 + 2 = 999 and
// are accepted, while three would make 1000.
void TestDWinFits::columnLimit_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("lastFilled");
    QTest::addColumn<int>("titles");
    QTest::addColumn<bool>("refused");
    QTest::newRow("ends at column 999") << 997 << 996 << 2 << false;
    QTest::newRow("would end at column 1000") << 997 << 996 << 3 << true;
    QTest::newRow("full window") << 999 << 998 << 1 << true;
}

void TestDWinFits::columnLimit()
{
    QFETCH(int, columns);
    QFETCH(int, lastFilled);
    QFETCH(int, titles);
    QFETCH(bool, refused);
    DataWindow w(columns, 5, nullptr);
    {
        DataWindowNoUndo off(&w);
        // Filling the last column is enough, since the new columns go after the last one with
        // data, even if those before it are empty.
        fillRows(w, lastFilled, 2);
    }
    w.setNoUndo(false);
    const FullState before = FullState::of(w);
    QVector<QString> names;
    Values values;
    for (int j = 0; j < titles; ++j) {
        names.append(QString("F%1").arg(j));
        values.append(QVector<double>{double(j)});
    }
    QCOMPARE(w.addFittedValues(names, values, Skips{}, MiscStrings::Misc837), refused);
    if (refused) {
        QCOMPARE(FullState::of(w).differenceFrom(before), QString());
        QCOMPARE(w.undoStack()->count(), 0);
    } else {
        // The window grows by just what is needed: 996 + 1 + 2 = 999.
        QCOMPARE(w.getColumnCount(), lastFilled + 1 + titles);
        QCOMPARE(w.getColumnName(w.getColumnCount() - 1), names.last());
    }
}

MP_TEST_MAIN(TestDWinFits)
#include "tst_dwinfits.moc"
