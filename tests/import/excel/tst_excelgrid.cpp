// An import's hidden window makes its grid only when it is first shown or
// asked about. Each case reads one file twice: into a window whose grid was
// made before the import, as every window's was, and into the hidden window
// the import makes; whatever follows the import must find the two alike.
#include "ExcelWriters.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "data/window/DataWindow.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "docfiles/SaveAnswer.h"
#include "import/ExcelImport.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

using namespace ExcelTest;
namespace B = ExcelTest::Biff;
namespace B4 = ExcelTest::Biff4;

namespace {
// Selects the reader that import() goes through: a compound workbook, a bare worksheet read into a
// given window, or a zipped package.
enum class Kind { Biff8, Biff4, Xlsx };
// What is done to both windows after the import. Only Show and Scroll bring them on screen; the
// others work on a deferred window that was never shown.
enum class Then { Show, Scroll, Edit, Save, Close };

// More rows than a new window's 100 and more columns than its 2, so that the
// import grows the window after a grid made at once would have been made.
constexpr int Rows = 300;

// Numbers, dates and RK integers stand in columns 0, 1 and 3, and every seventh row has a text in
// column 2. The gaps make the reader grow past columns that stay empty.
QByteArray biff8Book()
{
    QByteArray cells;
    for (int r = 0; r < Rows; ++r) {
        // Bit 1 marks the RK value as an integer: row 5 stores (5 << 2) | 2 = 22, which reads back
        // as 5. The dates run on from serial 36526, 1 January 2000 in the 1900 system.
        cells += B::number(r, 0, 0, r * 1.5) + B::number(r, 1, 1, 36526 + r) + B::rk(r, 3, 0, qint32((r << 2) | 2));
        if (r % 7 == 0)
            cells += B::label(r, 2, QStringLiteral("n%1").arg(r));
    }
    // The only cell in column 6, so it alone widens the sheet to seven columns. It comes after the
    // records of row 299, so the window has to gain columns once its rows are already there.
    cells += B::number(250, 6, 0, 6.5);
    return writeCompound({{QStringLiteral("Workbook"),
                           B::workbook({QStringLiteral("Grown")}, B::xf(0) + B::xf(14), {cells})}})
        .file;
}

// Row 0 holds the labels x and day above the columns, so the numbers start at row 1.
QByteArray biff4Sheet()
{
    QByteArray cells;
    for (int r = 1; r < Rows; ++r) {
        cells += B4::number(r, 0, 0, r * 0.25) + B4::number(r, 1, 1, 36526 + r);
        if (r % 5 == 0)
            cells += B4::label(r, 2, QStringLiteral("t%1").arg(r));
    }
    // The cells refer to the XF records by position, and those refer to the format records
    // likewise, so the order within each group matters. The row and column ends given to the
    // dimensions are exclusive: 300 rows, 3 columns.
    return B4::bof() + B4::format(QStringLiteral("General")) + B4::format(QStringLiteral("yyyy-mm-dd")) +
           B4::xf(0) + B4::xf(1) + B4::dimensions(0, Rows, 0, 3) + B4::label(0, 0, QStringLiteral("x")) +
           B4::label(0, 1, QStringLiteral("day")) + cells + B::eof();
}

// Sheet rows count from 1 here, unlike in the BIFF builders. Row 9, for example, has 2.25 in A9,
// 36535 in B9 and the text s9 in E9; C and D stay empty.
QByteArray xlsxRows()
{
    QByteArray rows;
    for (int r = 1; r <= Rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>" + QByteArray::number(r / 4.0) + "</v></c><c r=\"B" +
                n + "\" s=\"1\"><v>" + QByteArray::number(36526 + r) + "</v></c>";
        if (r % 9 == 0)
            rows += "<c r=\"E" + n + "\" t=\"inlineStr\"><is><t>s" + n + "</t></is></c>";
        rows += "</row>";
    }
    return rows;
}

DataWindow *hiddenWindow(bool gridFirst)
{
    // Made with the size of a default window, so that both variants have to grow during the
    // import.
    DataWindow *w = MPApplication::instance()->createNewDataWindow(2, 100, false, false);
    // Asking for the grid makes it at once, as before the import.
    if (w && gridFirst)
        w->getDataTable();
    return w;
}

// Owns the windows of one import until the test row ends, however it ends. The pointers are
// guarded because the Close case deletes windows while they are still listed here; the destructor
// then skips them.
struct Imported {
    QVector<QPointer<DataWindow>> windows;
    bool plotRefresh = false;
    bool deferredAfterRead = false;
    ~Imported()
    {
        for (const QPointer<DataWindow> &w : qAsConst(windows))
            if (w)
                ExcelImport::discardWindow(w);
        // Delivers the pending deletions now, so that no window is left to disturb the window
        // count of the next row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Null when the import made no window, since value() returns a default entry for an index out
    // of range.
    DataWindow *first() const { return windows.value(0); }
};

void import(Kind kind, bool gridFirst, const QTemporaryDir &dir, Imported &out)
{
    // The flag belongs to the application and outlives an import. Cleared here, its later value
    // tells only what this import did.
    MPApplication::instance()->setPlotNeedsRefresh(false);
    ExcelImport::Result result = ExcelImport::ReadFailed;
    if (kind == Kind::Biff4) {
        DataWindow *w = hiddenWindow(gridFirst);
        // Listed before the read, so that the window is discarded even when reading fails.
        out.windows.append(w);
        result = ExcelImport::readWorksheet(biff4Sheet(), w, 0, 0);
    } else {
        ExcelImport::Sink sink;
        // Workbook readers make their windows through this callback, which is how gridFirst
        // reaches them; the windows made are then taken from the sink.
        sink.createWindow = [gridFirst] { return hiddenWindow(gridFirst); };
        if (kind == Kind::Biff8) {
            QByteArray file = biff8Book();
            // The buffer works on the byte array itself, so the array has to live as long as the
            // buffer.
            QBuffer buffer(&file);
            result = ExcelImport::readCompoundWorkbook(buffer, sink);
        } else {
            // The range A1:E300 below repeats Rows by hand and has to change along with it. The
            // second import of a test row writes the same path again.
            const QString path = dir.filePath(QStringLiteral("grown.xlsx"));
            QVERIFY(writePackage(path, package({QStringLiteral("Grown")}, {xmlSheet("A1:E300", xlsxRows())}, {},
                                               xmlStyles({}, {"0", "14"}))));
            QFile file(path);
            result = ExcelImport::readPackage(file, sink);
        }
        // Handed over before the result is checked, because a failing check leaves this function
        // and the windows would be left behind.
        for (DataWindow *w : qAsConst(sink.made))
            out.windows.append(w);
    }
    QCOMPARE(int(result), int(ExcelImport::Succeeded));
    QCOMPARE(out.windows.size(), 1);
    // Without growth past the initial 100 rows and 2 columns the comparison would prove nothing
    // about a grid made late.
    QVERIFY(out.first()->getRowCount() > 100 && out.first()->getColumnCount() > 2);
    out.plotRefresh = MPApplication::instance()->getPlotNeedsRefresh();
    // Recorded at once, since a later question about the grid would make it and lose the answer.
    out.deferredAfterRead = out.first()->isGridDeferred();
}

// What the grid shows and holds, read through the grid itself.
QString gridState(DataWindow *w)
{
    // Asking for the model makes a deferred grid, so this function changes the window it
    // describes. Anything that must happen while the grid is deferred has to come before the first
    // call.
    const DataTableModel *model = w->getTableModel();
    const QTableView *view = w->getTableView();
    QStringList s;
    // The window's own counts stand beside those of the model and the headers, so a grid that
    // missed the growth shows up as a difference.
    s << QStringLiteral("%1x%2 model %3x%4 headers %5x%6")
             .arg(w->getRowCount())
             .arg(w->getColumnCount())
             .arg(model->rowCount())
             .arg(model->columnCount())
             .arg(view->verticalHeader()->count())
             .arg(view->horizontalHeader()->count());
    // The last row and column exist only through growth, so their sizes show whether late sections
    // got the same ones as the rest.
    s << QStringLiteral("sizes %1 %2 %3 %4")
             .arg(view->verticalHeader()->defaultSectionSize())
             .arg(view->horizontalHeader()->defaultSectionSize())
             .arg(w->getDataTable()->getRowHeight(w->getRowCount() - 1))
             .arg(w->getDataTable()->getColumnWidth(w->getColumnCount() - 1));
    for (int c = 0; c < model->columnCount(); ++c) {
        s << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Row 99 is the last one of a new window and 100 the first one added by the import; the
        // others sample the grown part up to its end.
        for (int r : {0, 1, 99, 100, 150, 250, model->rowCount() - 1})
            s << model->data(model->index(r, c), Qt::DisplayRole).toString();
    }
    s << model->headerData(model->rowCount() - 1, Qt::Vertical, Qt::DisplayRole).toString();
    const DataTableCell current = w->getCurrentCell();
    const DataTableCellRange selection = w->getSelectionRange();
    s << QStringLiteral("current %1,%2 selection %3,%4-%5,%6 anchor %7,%8")
             .arg(current.row)
             .arg(current.column)
             .arg(selection.startRow)
             .arg(selection.startColumn)
             .arg(selection.endRow)
             .arg(selection.endColumn)
             .arg(w->getAnchorCell().row)
             .arg(w->getAnchorCell().column);
    // A new window's title holds its number, which differs between the two.
    s << w->getStatusBar()->currentMessage()
      << w->getWindowName().replace(QString::number(w->getWindowId()), QStringLiteral("#"));
    // The step count of an undo stack includes steps already undone, so it stays the same after
    // undo(); the changed flag is compared on its own.
    s << QStringLiteral("changed %1 steps %2 size %3x%4")
             .arg(w->isWindowChanged())
             .arg(w->undoStack()->count())
             .arg(w->width())
             .arg(w->height());
    return s.join(QLatin1Char('|'));
}

} // namespace

class TestExcelGrid : public QObject
{
    Q_OBJECT
private slots:
    void followsTheImportAsAGridMadeAtOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("then");
        const QVector<QPair<const char *, Kind>> kinds{
            {"BIFF8", Kind::Biff8}, {"BIFF4", Kind::Biff4}, {"xlsx", Kind::Xlsx}};
        const QVector<QPair<const char *, Then>> thens{{"shown", Then::Show},
                                                       {"scrolled", Then::Scroll},
                                                       {"edited unshown", Then::Edit},
                                                       {"saved unshown", Then::Save},
                                                       {"closed unshown", Then::Close}};
        // Three kinds times five follow-ups give 15 rows, each with two imports of its own.
        for (const auto &k : kinds)
            for (const auto &t : thens)
                QTest::addRow("%s, %s", k.first, t.first) << int(k.second) << int(t.second);
    }
    void followsTheImportAsAGridMadeAtOnce()
    {
        QFETCH(int, kind);
        QFETCH(int, then);
        // Declared before the imports, so it is destroyed after them and the directory outlives
        // their windows.
        QTemporaryDir dir;
        Imported atOnce;
        Imported deferred;
        import(Kind(kind), true, dir, atOnce);
        import(Kind(kind), false, dir, deferred);
        // A failed check inside import() returns only from import(), so the row has to stop here
        // before it uses windows that may be missing.
        if (QTest::currentTestFailed())
            return;
        // Confirms the premise of the row: one grid existed during the import and the other did
        // not. If both were made at once, every comparison below would hold trivially.
        QVERIFY(!atOnce.deferredAfterRead);
        QVERIFY(deferred.deferredAfterRead);
        QCOMPARE(deferred.plotRefresh, atOnce.plotRefresh);
        DataWindow *a = atOnce.first();
        DataWindow *d = deferred.first();
        switch (Then(then)) {
        case Then::Show:
        case Then::Scroll:
            for (DataWindow *w : {a, d}) {
                w->showTheWindow();
                QVERIFY(QTest::qWaitForWindowExposed(w));
            }
            // Has to come before the calls for the view and the model, which would make the grid
            // themselves and hide that showing had failed to do so.
            QVERIFY(!d->isGridDeferred());
            QVERIFY(d->getTableView()->isVisible());
            QCOMPARE(d->getTableModel()->rowCount(), d->getRowCount());
            QCOMPARE(d->getTableModel()->columnCount(), d->getColumnCount());
            QCOMPARE(gridState(d), gridState(a));
            if (Then(then) == Then::Scroll) {
                for (DataWindow *w : {a, d}) {
                    w->getTableView()->scrollToBottom();
                    QCoreApplication::processEvents();
                }
                const QScrollBar *bar = d->getTableView()->verticalScrollBar();
                // Equal positions would also result if neither view had anything to scroll, so a
                // real movement is required first.
                QVERIFY(bar->value() > 0);
                QCOMPARE(bar->value(), a->getTableView()->verticalScrollBar()->value());
                QCOMPARE(bar->maximum(), a->getTableView()->verticalScrollBar()->maximum());
                const QTableView *view = d->getTableView();
                // The row at the lowest pixel of the viewport shows that the same rows are in
                // view, which equal scroll bar values alone do not prove.
                QCOMPARE(view->rowAt(view->viewport()->height() - 1),
                         a->getTableView()->rowAt(a->getTableView()->viewport()->height() - 1));
            }
            break;
        case Then::Edit:
            // A column put in before the first moves the current cell of a
            // grid that exists; the deferred one must end up where it would.
            for (DataWindow *w : {a, d}) {
                // The deferred window takes both changes before anything asks for its grid. Row
                // 120 exists only because the import grew the window, and column 1 is the former
                // column 0, moved by the insertion.
                w->buildInsertColumnsAt(0, 1);
                w->buildCellDataChange(120, 1, 42.0, true);
            }
            QCOMPARE(gridState(d), gridState(a));
            // The comparison would also pass if neither current cell had moved, so the expected
            // place is checked literally: row 0, column 1.
            QVERIFY(gridState(d).contains(QStringLiteral("current 0,1")));
            // By now the grid of the deferred window exists, made by gridState, so this undoes one
            // step on two live grids.
            for (DataWindow *w : {a, d})
                w->undoStack()->undo();
            QCOMPARE(gridState(d), gridState(a));
            break;
        case Then::Save: {
            // Supplies the path and filter that saving asks for, and counts how often it was
            // asked. The path is set anew before each save.
            SaveAnswer answer(QString(), buildSaveDataFilterList().first());
            QByteArray saved[2];
            int i = 0;
            for (DataWindow *w : {a, d}) {
                answer.path = dir.filePath(QStringLiteral("saved%1.qda").arg(i));
                // False means that the file was saved; the changed flag must be cleared by it as
                // well.
                QVERIFY(!SaveData(w));
                QVERIFY(!w->isWindowChanged());
                QFile file(answer.path);
                QVERIFY(file.open(QIODevice::ReadOnly));
                saved[i++] = file.readAll();
            }
            QCOMPARE(answer.asked, 2);
            // 300 rows of 8 bytes are 2400, the size of a single column of doubles. Two empty or
            // cut-off files would be equal too, and this rules them out.
            QVERIFY(saved[1].size() > Rows * 8);
            QCOMPARE(saved[1], saved[0]);
            break;
        }
        case Then::Close: {
            // Counts all open data windows, including both of this row, hence one less after the
            // first close and two less after the second.
            const int open = DataWindow::m_dataWinCount;
            // Read before closing, because d points to a deleted object afterwards.
            const int id = d->getWindowId();
            QVERIFY(d->closeWindow(MP::DiscardChanges));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The guarded pointer turning null proves that the window was really deleted and not
            // just hidden.
            QVERIFY(deferred.windows.first().isNull());
            QCOMPARE(DataWindow::m_dataWinCount, open - 1);
            QVERIFY(!GetDataWindowFromId(id));
            QVERIFY(a->closeWindow(MP::DiscardChanges));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(DataWindow::m_dataWinCount, open - 2);
            break;
        }
        }
    }
};

MP_TEST_MAIN(TestExcelGrid)
#include "tst_excelgrid.moc"
