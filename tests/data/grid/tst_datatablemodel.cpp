/*
 * Runs Qt Test cases against DataTableModel, the item model that presents a DataWindow's cells and
 * headers to Qt views. Before each test function, and each row of a data-driven one, a fresh 20 by
 * 5 fixture window and a connected model are built; tests needing another size call make() again.
 * Edits enter through the model or the window, and results are read back from the columns, the
 * undo stack, the status bar and recorded signals. A larger window and model last the whole run
 * and only lend out indexes.
 */
#include "support/MPTestMain.h"

#include "data/window/datawindow/Fixture.h"

#include "shell/DataWindowSettings.h"
#include "core/Accessors.h"
#include "data/columns/CellText.h"
#include "data/grid/DataTableCellRange.h"
#include "data/grid/DataTableModel.h"
#include "data/window/DataWindow.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QUndoStack>

#include <memory>

class TestDataTableModel : public QObject
{
    Q_OBJECT

private:
    // Declared before the model, so the model, which was given a raw pointer to this window, is
    // destroyed first.
    std::unique_ptr<DataWindow> window;
    std::unique_ptr<DataTableModel> model;

    // Takes ownership of the window. The old model goes before the old window is replaced, because
    // the assignment destroys the window that model points to.
    void make(std::unique_ptr<DataWindow> w)
    {
        model.reset();
        window = std::move(w);
        model.reset(new DataTableModel(window.get()));
        model->connectWindow();
    }
    QString text(int row, int column, int role = Qt::DisplayRole) const
    {
        return model->data(model->index(row, column), role).toString();
    }
    // An index past this model's counts, as a view of a larger window could hand in.
    std::unique_ptr<DataWindow> big;
    std::unique_ptr<DataTableModel> bigModel;
    // The big window has 40 rows and 10 columns, so (20, 0), (0, 5) and (25, 0) are real cells
    // there while lying past the 20 by 5 fixture. The returned index is therefore valid but
    // belongs to another model.
    QModelIndex outside(int row, int column) const { return bigModel->index(row, column); }
    int undoCount() const { return window->undoStack()->count(); }

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as QVariants, so the orientation carried by
        // headerDataChanged must be a registered type before a spy records it.
        qRegisterMetaType<Qt::Orientation>("Qt::Orientation");
        big.reset(new DataWindow(10, 40, nullptr));
        bigModel.reset(new DataTableModel(big.get()));
    }
    void cleanupTestCase()
    {
        bigModel.reset();
        big.reset();
    }
    // A new window also means a new undo stack, which is why tests can compare undoCount() with
    // absolute numbers.
    void init() { make(makeFixtureWindow()); }
    void cleanup()
    {
        model.reset();
        window.reset();
    }

    // A cell has no child rows, as this is a table and not a tree. Index validity alone does not
    // protect data(): it must answer an index beyond its own counts with an invalid variant.
    void countsAndFlags()
    {
        QCOMPARE(model->rowCount(), 20);
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(model->rowCount(model->index(0, 0)), 0);
        QVERIFY(model->flags(model->index(19, 4)) & Qt::ItemIsEditable);
        QVERIFY(!model->data(QModelIndex()).isValid());
        QVERIFY(!model->data(outside(20, 0)).isValid());
        QVERIFY(!model->data(outside(0, 5)).isValid());
    }

    // Covers the numeric and date columns; the text column is left to textAndEmptyCells because
    // its cells are read as strings.
    void cellText_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("double") << 0;
        QTest::newRow("float") << 2;
        QTest::newRow("integer") << 3;
        QTest::newRow("date") << 4;
    }
    void cellText()
    {
        QFETCH(int, column);
        const DataColumnPtr c = window->getColumn(column);
        const QString shown = text(5, column);
        QVERIFY(!shown.isEmpty());
        // The expected text is computed from the column's own format and type, so this checks that
        // the model applies them and does not fix a literal that depends on the fixture's formats.
        QCOMPARE(shown, MPDoubleToString(c->getDataValue(5), c->getColumnInfo().getNumberFormat(), c->getDataType()));
        QCOMPARE(text(5, column, Qt::EditRole), shown);
        // Past the filled rows the cell shows nothing, whatever its type.
        QCOMPARE(text(16, column), QString());
    }

    // Changes the format of column 0 only. The integer column must go on showing 20 with no
    // decimals, which proves the format is looked up per column.
    void cellsFollowTheColumnFormat()
    {
        NumberFormat f;
        f.setDecimalFormat(1);
        f.setDigits(2);
        f.setFlags(NumberFormat::ShowTrailingZeros);
        window->getColumnInfo(0).setNumberFormat(f);
        // Row 9 holds 9.25; row 2 of the integer column holds 20.
        QCOMPARE(text(9, 0), QString("9.25"));
        // The shown text differs from the typed text: with two digits and trailing zeros kept, 2.5
        // is padded to 2.50.
        model->setData(model->index(9, 0), QString("2.5"), Qt::EditRole);
        QCOMPARE(text(9, 0), QString("2.50"));
        QCOMPARE(text(2, 3), QString("20"));
        // Typed text is read by the column's format: grouping commas are accepted.
        model->setData(model->index(2, 3), QString("12,345"), Qt::EditRole);
        QCOMPARE(window->getColumn(3)->getDataValue(2), 12345.0);
    }

    void textAndEmptyCells()
    {
        QCOMPARE(text(5, 1), QString("t5"));
        QCOMPARE(text(16, 1), QString());
        // Row 7 of the float column was never written.
        QCOMPARE(text(7, 2), QString());
    }

    // Masking is reported through a role of its own and does not blank the cell. In the fixture,
    // row 3 of column 0 is masked and row 4 is not.
    void maskedCellShowsItsValue()
    {
        QCOMPARE(model->data(model->index(3, 0), DataTableModel::MaskedRole).toBool(), true);
        QCOMPARE(model->data(model->index(4, 0), DataTableModel::MaskedRole).toBool(), false);
        QVERIFY(!text(3, 0).isEmpty());
        QCOMPARE(text(3, 0), text(3, 0, Qt::EditRole));
    }

    // Expected values are Qt alignment flags: vertical centre (0x80) combined with left (0x01),
    // right (0x02) or horizontal centre (0x04). A code outside the known ones, here 7, falls back
    // to centre.
    void alignment_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("expected");
        QTest::newRow("left") << 0 << 0x81;
        QTest::newRow("right") << 1 << 0x82;
        QTest::newRow("centre") << 2 << 0x84;
        QTest::newRow("unknown") << 7 << 0x84;
    }
    void alignment()
    {
        QFETCH(int, code);
        QFETCH(int, expected);
        window->getColumnInfo(0).setAlignment(short(code));
        QCOMPARE(model->data(model->index(0, 0), Qt::TextAlignmentRole).toInt(), expected);
    }

    // Colours and font are set on the column, and any cell in it reports them through the standard
    // roles. The tool tip role has to give an invalid variant for this cell.
    void coloursAndFont()
    {
        window->getColumnInfo(2).setTextColor(QColor(10, 20, 30));
        window->getColumnInfo(2).setBackgroundColor(QColor(200, 210, 220));
        QFont f("Serif", 17);
        window->getColumnInfo(2).setFont(f);
        QCOMPARE(model->data(model->index(1, 2), Qt::ForegroundRole).value<QColor>(), QColor(10, 20, 30));
        QCOMPARE(model->data(model->index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(200, 210, 220));
        QCOMPARE(model->data(model->index(1, 2), Qt::FontRole).value<QFont>().pointSize(), 17);
        QVERIFY(!model->data(model->index(1, 2), Qt::ToolTipRole).isValid());
    }

    // One typed value has to be one command on the stack. Undo brings back the fixture's 4.25, and
    // redo stores 12.5 again.
    void typingANumberIsOneUndoStep()
    {
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        QVERIFY(model->setData(model->index(4, 0), QString("12.5"), Qt::EditRole));
        QCOMPARE(undoCount(), 1);
        QCOMPARE(window->getColumn(0)->getDataValue(4), 12.5);
        QVERIFY(window->getColumn(0)->isFilled(4));
        QVERIFY(!changed.isEmpty());
        const QModelIndex tl = changed.last().at(0).value<QModelIndex>();
        const QModelIndex br = changed.last().at(1).value<QModelIndex>();
        // Accepts any rectangle that contains cell (4, 0), so the model may announce a wider area
        // than the one edited.
        QVERIFY(tl.row() <= 4 && br.row() >= 4 && tl.column() <= 0 && br.column() >= 0);
        window->undoStack()->undo();
        QCOMPARE(window->getColumn(0)->getDataValue(4), 4.25);
        window->undoStack()->redo();
        QCOMPARE(window->getColumn(0)->getDataValue(4), 12.5);
    }

    void typedTextGoesThroughTheCellReader_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<double>("value");
        // The value is what a stored text gives; refused text leaves the cell's own.
        QTest::newRow("leading number of a word") << 0 << "12abc" << true << 12.0;
        // Reading stops at the decimal point, so 7.9 gives 7 and is not rounded to 8.
        QTest::newRow("integer read up to its point") << 3 << "7.9" << true << 7.0;
        // In the refused rows the last field is not compared; the test uses the cell's earlier
        // value in its place.
        QTest::newRow("a word in a double column") << 0 << "abc" << false << 0.0;
        QTest::newRow("a word in an integer column") << 3 << "n/a" << false << 0.0;
        QTest::newRow("a sign alone") << 0 << "-" << false << 0.0;
        QTest::newRow("a word in a date column") << 4 << "soon" << false << 0.0;
    }
    void typedTextGoesThroughTheCellReader()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        QFETCH(double, value);
        QStatusBar *status = window->getStatusBar();
        QVERIFY(status);
        // Starts from an empty status bar, so a message found afterwards can only come from this
        // edit.
        status->clearMessage();
        // Read before the edit, since a refused text must leave exactly this value behind.
        const double before = window->getColumn(column)->getDataValue(4);
        model->setData(model->index(4, column), typed, Qt::EditRole);
        QCOMPARE(window->getColumn(column)->getDataValue(4), stored ? value : before);
        // Holds in both cases: refused text neither overwrites the cell nor empties it.
        QVERIFY(window->getColumn(column)->isFilled(4));
        QCOMPARE(undoCount(), stored ? 1 : 0);
        // Nothing stored: the status bar says so and names the text.
        QCOMPARE(status->currentMessage().contains(typed), !stored);
    }

    // Row 18 is empty at the start, so this writes beyond the filled part of the column, and undo
    // has to make the cell empty again.
    void typingIntoTextColumn()
    {
        QVERIFY(model->setData(model->index(18, 1), QString("hello"), Qt::EditRole));
        QCOMPARE(window->getColumn(1)->getStringValue(18), QString("hello"));
        QCOMPARE(text(18, 1), QString("hello"));
        QCOMPARE(undoCount(), 1);
        window->undoStack()->undo();
        QCOMPARE(text(18, 1), QString());
    }

    void emptyTextClearsTheCell_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("double") << 0;
        QTest::newRow("text") << 1;
        QTest::newRow("integer") << 3;
    }
    // Empty text is a real edit, unlike a refused word: it pushes one step and marks the cell as
    // not filled instead of storing a zero. Undo has to restore the filled state.
    void emptyTextClearsTheCell()
    {
        QFETCH(int, column);
        model->setData(model->index(6, column), QString(), Qt::EditRole);
        QVERIFY(!window->getColumn(column)->isFilled(6));
        QCOMPARE(text(6, column), QString());
        QCOMPARE(undoCount(), 1);
        window->undoStack()->undo();
        QVERIFY(window->getColumn(column)->isFilled(6));
    }

    // Three calls that must do nothing: a role other than EditRole, an index from the larger
    // model, and an invalid index. Any of them reaching the window would show up as an undo step.
    void otherRolesAndCellsAreIgnored()
    {
        model->setData(model->index(4, 0), QString("9"), Qt::DisplayRole);
        model->setData(outside(25, 0), QString("9"), Qt::EditRole);
        model->setData(QModelIndex(), QString("9"), Qt::EditRole);
        QCOMPARE(undoCount(), 0);
        QCOMPARE(window->getColumn(0)->getDataValue(4), 4.25);
    }

    void renamingAColumn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pushes");
        QTest::newRow("new name") << "Weight" << true;
        QTest::newRow("empty") << "" << false;
        // The asterisk is a marker that the test swaps for the column's current name. Qt Test
        // calls the _data function before init(), so the fixture window does not exist yet and its
        // name cannot be read here.
        QTest::newRow("same name") << "*" << false;
    }
    void renamingAColumn()
    {
        QFETCH(QString, name);
        QFETCH(bool, pushes);
        const QString old = window->getColumnName(2);
        if (name == "*")
            name = old;
        model->setHeaderData(2, Qt::Horizontal, name, Qt::EditRole);
        // An empty name and an unchanged name are both dropped without a step, so undo never has
        // an entry with no visible effect.
        QCOMPARE(undoCount(), pushes ? 1 : 0);
        QCOMPARE(window->getColumnName(2), pushes ? name : old);
        if (pushes) {
            QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), name);
            window->undoStack()->undo();
            QCOMPARE(window->getColumnName(2), old);
        }
        // Rows, other roles and columns outside the window never rename.
        model->setHeaderData(2, Qt::Vertical, QString("X"), Qt::EditRole);
        model->setHeaderData(9, Qt::Horizontal, QString("X"), Qt::EditRole);
        model->setHeaderData(2, Qt::Horizontal, QString("X"), Qt::DisplayRole);
        // QUndoStack::count() includes commands that have been undone, so the pushing case still
        // expects 1 here.
        QCOMPARE(undoCount(), pushes ? 1 : 0);
    }

    // Row labels are the zero-based row numbers. They offer nothing for EditRole, as rows cannot
    // be renamed, and are right-aligned (0x02), while column names are centred (0x84). A section
    // outside the window yields an invalid variant.
    void columnHeaderText()
    {
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), window->getColumnName(1));
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::EditRole).toString(), window->getColumnName(1));
        QVERIFY(!model->headerData(5, Qt::Horizontal).isValid());
        QVERIFY(!model->headerData(-1, Qt::Horizontal).isValid());
        QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QString("0"));
        QCOMPARE(model->headerData(12, Qt::Vertical).toString(), QString("12"));
        QVERIFY(!model->headerData(0, Qt::Vertical, Qt::EditRole).isValid());
        QCOMPARE(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(), 0x02);
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 0x84);
    }

    // The tool tip repeats the column name only when the name does not fit the column. "A" fits
    // the default width and sixty W characters do not. The width comes from a callback once one is
    // installed, so reporting 5000 for the same name makes the tip vanish.
    void headerToolTip()
    {
        window->getColumnInfo(0).setColumnName("A");
        const QString longName(60, QChar('W'));
        window->getColumnInfo(1).setColumnName(longName);
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), QString());
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), longName);
        // A column made wide enough no longer needs the tip.
        model->setColumnWidthSource([](int) { return 5000; });
        QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QString());
    }

    // In id mode a header shows its distance from the anchor column. With the anchor at 3, column
    // 3 is C0 and column 5 is C2, since 5 - 3 = 2; columns left of the anchor show nothing. Ids
    // are left-aligned (0x81), and leaving the mode brings the names back.
    void columnIdsCountFromTheAnchor()
    {
        make(std::unique_ptr<DataWindow>(new DataWindow(6, 10, nullptr)));
        model->setHeaderIsExpanded(true);
        model->setFormulaAnchor(3);
        QCOMPARE(model->getFormulaAnchor(), 3);
        model->setColumnIdMode(true);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), QString());
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString("C0"));
        QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QString("C2"));
        QCOMPARE(model->headerData(5, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 0x81);
        model->setColumnIdMode(false);
        QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), window->getColumnName(5));
    }

    void anchorRefreshesHeadersOnlyWhenExpanded()
    {
        make(std::unique_ptr<DataWindow>(new DataWindow(6, 10, nullptr)));
        QSignalSpy spy(model.get(), &QAbstractItemModel::headerDataChanged);
        model->setFormulaAnchor(2);
        // While the header is collapsed the anchor is stored but not announced. Expanding then
        // sends one signal by itself, which is why the count is already 1 before the next anchor
        // change.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(model->getFormulaAnchor(), 2);
        model->setHeaderIsExpanded(true);
        QCOMPARE(spy.count(), 1);
        model->setFormulaAnchor(4);
        QCOMPARE(spy.count(), 2);
        // The refresh covers every column, 0 to 5 in this window of six, because moving the anchor
        // can change the ids on both sides of it.
        QCOMPARE(spy.last().at(1).toInt(), 0);
        QCOMPARE(spy.last().at(2).toInt(), 5);
        // The same anchor again, and one clamped to the same column, change nothing.
        model->setFormulaAnchor(4);
        QCOMPARE(spy.count(), 2);
        model->setFormulaAnchor(99);
        // Column numbers are clamped to the window: 99 becomes the last column, 5, and -3 becomes
        // 0.
        QCOMPARE(model->getFormulaAnchor(), 5);
        model->setFormulaAnchor(-3);
        QCOMPARE(model->getFormulaAnchor(), 0);
        // A range gives its left column as the anchor, here 4. The single-cell range that follows
        // does not count as a selection for this purpose and puts the anchor back to 0.
        model->setFormulaAnchor(DataTableCellRange(1, 4, 6, 5));
        QCOMPARE(model->getFormulaAnchor(), 4);
        model->setFormulaAnchor(DataTableCellRange(1, 4, 1, 4));
        QCOMPARE(model->getFormulaAnchor(), 0);
        // Moves the anchor away from 0 first, otherwise the clear would have nothing to show.
        model->setFormulaAnchor(4);
        model->clearFormulaAnchor();
        QCOMPARE(model->getFormulaAnchor(), 0);
    }

    // The width hint follows the default settings in both states; only the height changes, from 28
    // to 46, when the header is expanded.
    void columnHeaderSizes()
    {
        const DataWindowSettings &d = GetDataWindowDefaults();
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(d.columnWidth, 28));
        model->setHeaderIsExpanded(true);
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize(), QSize(d.columnWidth, 46));
        QCOMPARE(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>(), d.columnTitleFont);
        QCOMPARE(model->headerData(0, Qt::Vertical, Qt::FontRole).value<QFont>(), d.numberFont);
    }

    // The width depends on the digits of the last label, which is one less than the row count.
    // 10000 rows end at 9999 and need 48; 10001 rows end at 10000, one digit more, and need 58.
    // The same step comes between 100000 and 100001 rows.
    void rowHeaderWidth_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::newRow("10000") << 10000 << 48;
        QTest::newRow("10001") << 10001 << 58;
        QTest::newRow("100000") << 100000 << 58;
        QTest::newRow("100001") << 100001 << 68;
    }
    void rowHeaderWidth()
    {
        QFETCH(int, rows);
        QFETCH(int, width);
        make(std::unique_ptr<DataWindow>(new DataWindow(2, rows, nullptr)));
        const QSize hint = model->headerData(0, Qt::Vertical, Qt::SizeHintRole).toSize();
        QCOMPARE(hint.width(), width);
        QCOMPARE(hint.height(), int(GetDataWindowDefaults().rowHeight));
    }

    // The arguments are top, left, bottom and right. Rows -4 to 500 become 0 to 19 and columns 2
    // to 40 become 2 to 4, sent as a single signal. The plot flag lives on the application, not
    // the window, so it is lowered first to show that this call raises it.
    void dataModifiedIsClamped()
    {
        QSignalSpy spy(model.get(), &QAbstractItemModel::dataChanged);
        MPApplication::instance()->setPlotNeedsRefresh(false);
        model->dataModified(-4, 2, 500, 40);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QModelIndex>(), model->index(0, 2));
        QCOMPARE(spy.at(0).at(1).value<QModelIndex>(), model->index(19, 4));
        QVERIFY(MPApplication::instance()->getPlotNeedsRefresh());
    }

    // With no rows there is no cell to clamp to, so neither the signal nor the plot refresh may
    // happen.
    void dataModifiedOnAnEmptyWindow()
    {
        make(std::unique_ptr<DataWindow>(new DataWindow(3, 0, nullptr)));
        QSignalSpy spy(model.get(), &QAbstractItemModel::dataChanged);
        MPApplication::instance()->setPlotNeedsRefresh(false);
        model->dataModified(0, 0, 5, 2);
        QCOMPARE(spy.count(), 0);
        QVERIFY(!MPApplication::instance()->getPlotNeedsRefresh());
    }

    void followsRowAndColumnChanges()
    {
        // The tester listens to the model for the rest of the function and reports inconsistent
        // insert or remove notifications as test failures.
        QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy rowsIn(model.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy colsIn(model.get(), &QAbstractItemModel::columnsInserted);
        QSignalSpy colsOut(model.get(), &QAbstractItemModel::columnsRemoved);
        QSignalSpy rowsOut(model.get(), &QAbstractItemModel::rowsRemoved);
        window->buildSetMaxRows(120, 20);
        QCOMPARE(model->rowCount(), 120);
        QCOMPARE(rowsIn.count(), 1);
        QCOMPARE(rowsIn.at(0).at(1).toInt(), 20);
        // Growing from 20 to 120 rows inserts rows 20 to 119, both ends included.
        QCOMPARE(rowsIn.at(0).at(2).toInt(), 119);
        window->buildInsertColumnsAt(1, 2);
        QCOMPARE(model->columnCount(), 7);
        QCOMPARE(colsIn.count(), 1);
        // Two columns inserted at 1 push the text column from 1 to 3.
        QCOMPARE(text(5, 3), QString("t5"));
        window->undoStack()->undo();
        QCOMPARE(model->columnCount(), 5);
        QCOMPARE(colsOut.count(), 1);
        QCOMPARE(text(5, 1), QString("t5"));
        // The stack unwinds in reverse: the first undo removed the columns, and this one removes
        // the rows.
        window->undoStack()->undo();
        QCOMPARE(model->rowCount(), 20);
        QCOMPARE(rowsOut.count(), 1);
    }

    // Uses the view and model that the window creates for itself, not the fixture's model. The
    // header counts show that the view really follows the window's size, also after it grows to
    // 150 rows.
    void windowShowsItsCellsInAView()
    {
        std::unique_ptr<DataWindow> w(new DataWindow(10, 100, nullptr));
        QTableView *view = w->getTableView();
        QVERIFY(view);
        QAbstractItemModel *m = view->model();
        QCOMPARE(m, static_cast<QAbstractItemModel *>(w->getTableModel()));
        QCOMPARE(m->rowCount(), 100);
        QCOMPARE(m->columnCount(), 10);
        QCOMPARE(view->horizontalHeader()->count(), 10);
        QCOMPARE(view->verticalHeader()->count(), 100);
        QVERIFY(m->flags(m->index(99, 9)) & Qt::ItemIsEditable);
        // A view edit is one step on the window's own stack.
        m->setData(m->index(99, 9), QString("7"), Qt::EditRole);
        QVERIFY(w->getColumn(9)->isFilled(99));
        QCOMPARE(w->getColumn(9)->getDataValue(99), 7.0);
        // One step also means the window's own model does not push the edit twice.
        QCOMPARE(w->undoStack()->count(), 1);
        w->doUndo();
        QVERIFY(!w->getColumn(9)->isFilled(99));
        w->buildSetMaxRows(150, 100);
        QCOMPARE(view->verticalHeader()->count(), 150);
        // A copy of the window gets a view of its own with the copied size.
        DataWindow copy(*w, nullptr);
        QCOMPARE(copy.getTableView()->verticalHeader()->count(), 150);
        QCOMPARE(copy.getTableView()->horizontalHeader()->count(), 10);
    }

    // The check functions only report whether a position exists; the bound functions change their
    // arguments in place. Row 57 becomes 19 and column -2 becomes 0, and cell (-9, 12) becomes (0,
    // 4).
    void indexHelpers()
    {
        QVERIFY(model->checkRowColumnIndex(19, 4));
        QVERIFY(!model->checkRowColumnIndex(20, 4));
        QVERIFY(!model->checkRowColumnIndex(DataTableCell(0, -1)));
        int row = 57, column = -2;
        model->boundRowColumnIndex(row, column);
        QCOMPARE(row, 19);
        QCOMPARE(column, 0);
        DataTableCell cell(-9, 12);
        model->boundRowColumnIndex(cell);
        QCOMPARE(cell.row, 0);
        QCOMPARE(cell.column, 4);
        make(std::unique_ptr<DataWindow>(new DataWindow(2, 0, nullptr)));
        row = 5;
        model->boundRowIndex(row);
        // In a window with no rows the bound result is 0, although row 0 does not exist, so a
        // bounded index must still pass checkRowIndex before it is used.
        QCOMPARE(row, 0);
        QVERIFY(!model->checkRowIndex(0));
    }

    // Emits the window's signal directly. The model must pass it on as a horizontal header change
    // with the columns cut from -2..30 to 0..4.
    void headerSignalIsClamped()
    {
        QSignalSpy spy(model.get(), &QAbstractItemModel::headerDataChanged);
        emit window->DWinColumnHeaderModified(-2, 30);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), int(Qt::Horizontal));
        QCOMPARE(spy.at(0).at(1).toInt(), 0);
        QCOMPARE(spy.at(0).at(2).toInt(), 4);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
MP_TEST_MAIN(TestDataTableModel)
#include "tst_datatablemodel.moc"
