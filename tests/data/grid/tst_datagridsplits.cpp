/*
 * Drives a real grid window through splitting, scrolling, resizing, focusing, copying and row
 * growth, and checks the result through the grid's getters, the panes' own widgets and rendered
 * pixels. Private slots are run by Qt Test, and a slot ending in _data fills the table that its
 * namesake reads with QFETCH, one run per row. The tests build their own windows, so no state
 * passes from one to the next. A horizontal split sets panes side by side and a vertical split
 * sets one above the other; with both there are four panes. Cells are written as row then column,
 * while anchor points hold the column in x and the row in y.
 */
#include "support/MPTestMain.h"

#include "GridFixture.h"
#include "data/window/DWinView.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTemporaryDir>

// Split panes, their coupling, the saved view state the window reads and
// writes, and what the grid looks like.
class TestDataGridSplits : public QObject
{
    Q_OBJECT

private:
    // Finds the splitter sitting directly under the grid. The search stays at direct children so
    // that a splitter nested inside it is not returned instead. The result is null while the grid
    // has no such child.
    static QSplitter *outerSplitter(const ShownWindow &s)
    {
        return s.grid->findChild<QSplitter *>(QString(), Qt::FindDirectChildrenOnly);
    }

private slots:
    void addingASplitTwiceKeepsOne()
    {
        ShownWindow s(6, 100);
        s.grid->addHSplit();
        // The second call must change nothing. Counting all views under the grid catches a surplus
        // pane that a lookup by id would not show.
        s.grid->addHSplit();
        QVERIFY(s.grid->hasHSplit());
        QVERIFY(s.pane(DataTable::UpperRightView));
        QVERIFY(!s.pane(DataTable::LowerLeftView));
        QCOMPARE(s.grid->findChildren<DataTableView *>().size(), 2);
        QVERIFY(s.window->isWindowChanged());
        // Removing a split that is not there leaves the other one and its panes alone.
        s.grid->removeVSplit();
        QVERIFY(s.grid->hasHSplit());
        QCOMPARE(s.grid->findChildren<DataTableView *>().size(), 2);
    }

    void splitPositions_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("left of the middle") << 150 << 150 << 250;
        QTest::newRow("right of the middle") << 260 << 260 << 140;
        // A position of -1 asks for equal halves, so a 400 pixel width is expected as 200 and 200.
        QTest::newRow("no position halves") << -1 << 200 << 200;
    }

    void splitPositions()
    {
        QFETCH(int, pos);
        QFETCH(int, left);
        QFETCH(int, right);
        ShownWindow s(6, 100, QSize(400, 300));
        const int width = s.main()->width();
        // The expected parts in the data rows add up to 400, so they hold only if the main pane
        // has this width before the split.
        QCOMPARE(width, 400);
        s.grid->addHSplitPos(pos, true);
        // Lets the pending layout work finish before the sizes are read.
        QCoreApplication::processEvents();
        const QList<int> sizes = outerSplitter(s)->sizes();
        QCOMPARE(sizes.size(), 2);
        // The splitter fits the parts into the room left beside its handle;
        // their proportion is the one asked for.
        const double asked = double(left) / (left + right);
        // Proportions are compared because the handle takes some of the width. For position 150
        // the asked share is 150 / 400 = 0.375, and a share between 0.355 and 0.395 passes.
        const double got = double(sizes[0]) / (sizes[0] + sizes[1]);
        QVERIFY2(qAbs(asked - got) < 0.02, qPrintable(QString("%1 vs %2 of %3").arg(got).arg(asked).arg(width)));
        QCOMPARE(s.grid->getHSplitSize(), sizes[0]);
        QCOMPARE(s.grid->getVSplitSize(), 0);
    }

    // Side by side panes are coupled in rows, in both directions, while each keeps its own
    // horizontal position.
    void sideBySidePanesShareRows()
    {
        ShownWindow s(30, 500);
        s.grid->addHSplitPos(-1, true);
        DataTableView *right = s.pane(DataTable::UpperRightView);
        s.main()->verticalScrollBar()->setValue(120);
        QCOMPARE(right->verticalScrollBar()->value(), 120);
        s.main()->horizontalScrollBar()->setValue(7);
        // Columns are not coupled here: the main pane moved to 7 and the right one stays at 0.
        QCOMPARE(right->horizontalScrollBar()->value(), 0);
        right->verticalScrollBar()->setValue(40);
        QCOMPARE(s.main()->verticalScrollBar()->value(), 40);
        // Keys in the right pane move the one current cell.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(right));
        // The cell is set through the grid, not through a pane, so the key sent next shows that
        // the focused right pane works on the shared current cell: Down takes row 3 to row 4.
        s.grid->setCurrentCell(DataTableCell(3, 3), true, false);
        s.key(Qt::Key_Down);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(4, 3));
    }

    // With four panes the upper pair and the lower pair each share a vertical position, and the
    // left pair and the right pair each share a horizontal one. Each scroll below is checked in
    // the partner pane, and the first two also in a pane that must stay put.
    void fourPanesScrollInStep()
    {
        ShownWindow s(30, 500);
        s.grid->addVSplitPos(-1, true);
        s.grid->addHSplitPos(-1, true);
        for (int id = 0; id < DataTable::ViewCount; ++id)
            QVERIFY(s.pane(id));
        DataTableView *lowerLeft = s.pane(DataTable::LowerLeftView);
        DataTableView *upperRight = s.pane(DataTable::UpperRightView);
        DataTableView *lowerRight = s.pane(DataTable::LowerRightView);
        s.main()->verticalScrollBar()->setValue(50);
        QCOMPARE(upperRight->verticalScrollBar()->value(), 50);
        QCOMPARE(lowerLeft->verticalScrollBar()->value(), 0);
        s.main()->horizontalScrollBar()->setValue(4);
        QCOMPARE(lowerLeft->horizontalScrollBar()->value(), 4);
        QCOMPARE(upperRight->horizontalScrollBar()->value(), 0);
        lowerLeft->verticalScrollBar()->setValue(200);
        QCOMPARE(lowerRight->verticalScrollBar()->value(), 200);
        upperRight->horizontalScrollBar()->setValue(9);
        QCOMPARE(lowerRight->horizontalScrollBar()->value(), 9);
        // A row height or column width set in any pane is the same in all.
        lowerRight->setRowHeight(210, 37);
        lowerLeft->setColumnWidth(5, 140);
        for (int id = 0; id < DataTable::ViewCount; ++id) {
            QCOMPARE(s.pane(id)->rowHeight(210), 37);
            QCOMPARE(s.pane(id)->columnWidth(5), 140);
        }
        // The list runs in view id order: main, lower-left, upper-right, lower-right. The left
        // panes stand at column 4 and the right ones at 9, the upper panes at row 50 and the lower
        // ones at 200, which gives the four points.
        QCOMPARE(s.grid->getViewAnchorList(),
                 QVector<QPoint>({QPoint(4, 50), QPoint(4, 200), QPoint(9, 50), QPoint(9, 200)}));
    }

    // Checks which pane carries the headers, scroll bars and split button. In the four-pane layout
    // the main pane gives up its scroll bars and the lower-right pane has both, while the headers
    // not needed between panes are hidden.
    void paneStatesFollowTheSplit()
    {
        ShownWindow s(10, 100);
        QVERIFY(s.main()->hSplitButton()->isVisibleTo(s.main()));
        s.grid->addHVSplit(200, 150, true);
        QCOMPARE(s.main()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(s.main()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // isVisibleTo asks whether the widget would show if the window did, so the answer depends
        // on explicit hiding inside the window and not on the window being on screen.
        QVERIFY(!s.pane(DataTable::LowerLeftView)->horizontalHeader()->isVisibleTo(s.window.get()));
        QVERIFY(!s.pane(DataTable::UpperRightView)->verticalHeader()->isVisibleTo(s.window.get()));
        QCOMPARE(s.pane(DataTable::LowerRightView)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(s.pane(DataTable::LowerRightView)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!s.main()->hSplitButton()->isVisibleTo(s.main()));
        // Turning both splits off in one call must bring back the single pane with its scroll bars
        // and its column header.
        s.grid->setSplitState(false, 0, false, 0);
        QVERIFY(!s.grid->hasHSplit() && !s.grid->hasVSplit());
        QCOMPARE(s.main()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(s.main()->horizontalHeader()->isVisibleTo(s.window.get()));
        QCOMPARE(s.grid->findChildren<DataTableView *>().size(), 1);
    }

    // Removing the side by side split takes away both right panes, so focus has to pass to the
    // left neighbour in the same row: upper-right to main, lower-right to lower-left.
    void removingASplitKeepsTheOtherAndMovesFocus_data()
    {
        QTest::addColumn<int>("focused");
        QTest::addColumn<int>("after");
        QTest::newRow("upper-right had focus") << int(DataTable::UpperRightView) << int(DataTable::MainView);
        QTest::newRow("lower-right had focus") << int(DataTable::LowerRightView) << int(DataTable::LowerLeftView);
    }

    void removingASplitKeepsTheOtherAndMovesFocus()
    {
        QFETCH(int, focused);
        QFETCH(int, after);
        ShownWindow s(10, 300);
        s.grid->addHVSplit(250, 200, true);
        QCoreApplication::processEvents();
        // Read after the events are processed, so that the height is the settled one. Removing the
        // other split must leave it exactly as it was.
        const int vSize = s.grid->getVSplitSize();
        s.pane(focused)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(s.grid->getCurrentFocusViewId(), focused);
        s.grid->removeHSplit();
        QCoreApplication::processEvents();
        QVERIFY(!s.grid->hasHSplit() && s.grid->hasVSplit());
        QVERIFY(!s.pane(DataTable::UpperRightView) && !s.pane(DataTable::LowerRightView));
        QCOMPARE(s.grid->findChildren<DataTableView *>().size(), 2);
        QCOMPARE(s.grid->getVSplitSize(), vSize);
        QCOMPARE(s.grid->getCurrentFocusViewId(), after);
    }

    void splitsKeepSizesAndSelection()
    {
        ShownWindow s(12, 400);
        s.main()->setColumnWidth(3, 150);
        s.main()->setRowHeight(7, 33);
        s.select(5, 2, 9, 6, 8, 4);
        s.grid->addHVSplit(250, 200, true);
        s.grid->removeVSplit();
        s.grid->removeHSplit();
        // This split creates a new lower pane after the earlier ones are gone, so its sizes must
        // come from what the grid still holds. Column 2 was never resized and shows that the
        // default of 90 survives beside the changed widths.
        s.grid->addVSplit();
        QCOMPARE(s.grid->getSelectionRange(), DataTableCellRange(5, 2, 9, 6));
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(8, 4));
        for (DataTableView *pane : {s.main(), s.pane(DataTable::LowerLeftView)}) {
            QCOMPARE(pane->columnWidth(3), 150);
            QCOMPARE(pane->rowHeight(7), 33);
            QCOMPARE(pane->columnWidth(2), 90);
        }
    }

    void doubleClickOnTheHandleClosesTheSplit()
    {
        ShownWindow s(8, 100);
        s.grid->addVSplitPos(-1, true);
        // Clears the changed flag after the split is added, so that the check at the end reports
        // on the closing alone.
        s.window->setWindowChanged(false);
        QSplitter *splitter = outerSplitter(s);
        QVERIFY(splitter && splitter->orientation() == Qt::Vertical);
        // QSplitter numbers a handle by the widget after it, and handle 0 stays hidden. The one
        // between two panes is therefore handle 1.
        QTest::mouseDClick(splitter->handle(1), Qt::LeftButton);
        // Polls while events run, so the split may close after the double click has returned. The
        // checks that follow rely on it being gone.
        QTRY_VERIFY(!s.grid->hasVSplit());
        QVERIFY(s.window->isWindowChanged());
        QCOMPARE(s.grid->findChildren<DataTableView *>().size(), 1);
    }

    void splitButtonsSplit()
    {
        ShownWindow s(8, 100);
        QTest::mouseClick(s.main()->hSplitButton(), Qt::LeftButton);
        QVERIFY(s.grid->hasHSplit());
        // The button pressed is the one in the pane the first click created, so an added pane must
        // be wired to the grid as the main one is. Splitting from there completes the set of four.
        QTest::mouseClick(s.pane(DataTable::UpperRightView)->vSplitButton(), Qt::LeftButton);
        QVERIFY(s.grid->hasVSplit());
        QVERIFY(s.pane(DataTable::LowerRightView));
    }

    // A split button is its image alone beside the scroll bar, in the main
    // pane and in a pane a split added: not the style's frame or bevel, and
    // the image at its own size, pixel for pixel (the bar is a pixel thinner
    // than the image, which cuts its edge rather than shrinking it to a blur).
    void splitButtonsAreDrawnWithoutFrame_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("main pane, beside the rows") << false << false;
        QTest::newRow("main pane, above the columns") << false << true;
        QTest::newRow("added pane, above the columns") << true << true;
    }

    void splitButtonsAreDrawnWithoutFrame()
    {
        QFETCH(bool, split);
        QFETCH(bool, vertical);
        ShownWindow s(8, 100);
        if (split)
            s.grid->addHSplit();
        QCoreApplication::processEvents();
        DataTableView *pane = s.pane(split ? DataTable::UpperRightView : DataTable::MainView);
        // The two buttons are cast to their common base because both branches of the conditional
        // must have one type.
        QToolButton *button = vertical ? static_cast<QToolButton *>(pane->vSplitButton())
                                       : static_cast<QToolButton *>(pane->hSplitButton());
        QVERIFY(button->isVisible());
        // Drawn on a colour no style paints, so that only what the button draws shows.
        QImage drawn(button->size(), QImage::Format_ARGB32);
        drawn.fill(QColor(255, 0, 255));
        // Only DrawChildren is passed, which leaves out the window background that render would
        // otherwise paint over the fill colour.
        button->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        QImage expected(button->size(), QImage::Format_ARGB32);
        expected.fill(QColor(255, 0, 255));
        {
            QPainter painter(&expected);
            const QImage image =
                button->icon().pixmap(button->icon().actualSize(button->iconSize())).toImage();
            // Centres the image using integer division, which rounds towards zero. If the button
            // is 16 pixels wide and the image 17, the offset is (16 - 17) / 2 = 0, so drawing
            // starts at the edge and the last pixel column is cut off. The block ends the painter
            // before the image is compared.
            painter.drawImage((expected.width() - image.width()) / 2,
                              (expected.height() - image.height()) / 2, image);
        }
        QCOMPARE(drawn, expected);
    }

    // The ids are 0 main, 1 lower-left, 2 upper-right and 3 lower-right. A missing pane falls back
    // to one that exists: with panes side by side 3 becomes 2, with one above the other 3 becomes
    // 1, and without a split it becomes 0. An id outside this range gives -1.
    void focusRules_data()
    {
        QTest::addColumn<bool>("hSplit");
        QTest::addColumn<bool>("vSplit");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("lands");
        QTest::newRow("lower-left missing falls back to main") << true << false << 1 << 0;
        QTest::newRow("lower-right missing, side by side") << true << false << 3 << 2;
        QTest::newRow("lower-right missing, one above the other") << false << true << 3 << 1;
        QTest::newRow("lower-right missing, no split") << false << false << 3 << 0;
        QTest::newRow("unknown id") << true << true << 4 << -1;
    }

    void focusRules()
    {
        QFETCH(bool, hSplit);
        QFETCH(bool, vSplit);
        QFETCH(int, asked);
        QFETCH(int, lands);
        ShownWindow s(8, 100);
        s.grid->setSplitState(hSplit, 200, vSplit, 150);
        QCOMPARE(s.grid->validateFocusView(asked), lands);
        // An id that validates to -1 must leave focus where it is, so the pane focused beforehand
        // is the expected answer in that case.
        const int before = s.grid->getCurrentFocusViewId();
        s.grid->setFocusView(asked);
        QCOMPARE(s.grid->getCurrentFocusViewId(), lands == -1 ? before : lands);
    }

    // A copied window holds the source's view as pending until it is shown, then takes over the
    // split, the scroll places and the current cell.
    void copiedWindowShowsTheSourceView()
    {
        ShownWindow source(30, 2000, QSize(640, 420));
        source.grid->setSplitState(true, 250, false, 0);
        source.grid->setViewAnchor(DataTable::MainView, 500, 3, false);
        // The two panes share rows, so this call also moves the main pane from row 500 to 700. The
        // expected anchors are therefore read back from the source and not written out as numbers.
        source.grid->setViewAnchor(DataTable::UpperRightView, 700, 6, false);
        source.grid->setCurrentCell(DataTableCell(510, 4), true, false);
        const QVector<QPoint> anchors = source.grid->getViewAnchorList();
        DataWindow copy(*source.window, nullptr);
        QVERIFY(copy.isDFileViewPending());
        copy.show();
        QVERIFY(!copy.isDFileViewPending());
        DataTable *grid = copy.getDataTable();
        QVERIFY(grid->hasHSplit());
        QVERIFY(!grid->hasVSplit());
        // Polled because the copy may reach its scroll places some time after show has returned.
        QTRY_COMPARE(grid->getViewAnchorList(), anchors);
        QCOMPARE(copy.getCurrentCell(), DataTableCell(510, 4));
    }

    void fileViewStateAppliesAtFirstShowOnly()
    {
        DataWindow w(10, 3000, nullptr);
        w.resize(640, 420);
        DWinView view(0);
        view.verticalSplit = true;
        view.verticalSplitSize = 150;
        view.viewAnchors = {QPoint(2, 1200), QPoint(), QPoint(2, 40), QPoint()};
        // One width for each of the ten columns. Only column 3 differs, which lets the check below
        // tell a stored width from the common one.
        view.columnWidths = QVector<int>(10, 90);
        view.columnWidths[3] = 140;
        w.setDFileView(view);
        w.show();
        QVERIFY(!w.isDFileViewPending());
        DataTable *grid = w.getDataTable();
        QVERIFY(grid->hasVSplit());
        QCOMPARE(grid->getColumnWidth(3), 140);
        QTRY_COMPARE(grid->getView(DataTable::MainView)->verticalScrollBar()->value(), 1200);
        // A later show leaves the user's layout alone.
        grid->setSplitState(false, 0, false, 0);
        w.hide();
        // The same view is handed over again before the second show. The split must stay off,
        // since the view state is applied at the first show only.
        w.setDFileView(view);
        w.show();
        QVERIFY(!grid->hasVSplit());
    }

    // A delayed anchor is kept as pending and takes effect once the event loop has run, while one
    // without delay moves the scroll bars before the call returns.
    void delayedAnchorsWaitForPaint()
    {
        ShownWindow s(30, 2000);
        s.grid->setSplitState(true, 250, false, 0);
        // The points are indexed by view id, so entries 1 and 3 are empty for the panes that this
        // split does not create. Both used points name row 500 because the two panes share their
        // rows.
        s.grid->setViewAnchors({QPoint(3, 500), QPoint(), QPoint(6, 500), QPoint()}, true);
        // Checked before any event runs; polling at this point would let the anchor take effect
        // and hide the delay.
        QCOMPARE(s.main()->verticalScrollBar()->value(), 0);
        QVERIFY(s.main()->isAnchorPending());
        QTRY_COMPARE(s.main()->verticalScrollBar()->value(), 500);
        QTRY_VERIFY(!s.pane(DataTable::UpperRightView)->isAnchorPending());
        QCOMPARE(s.pane(DataTable::UpperRightView)->verticalScrollBar()->value(), 500);
        QCOMPARE(s.main()->horizontalScrollBar()->value(), 3);
        QCOMPARE(s.pane(DataTable::UpperRightView)->horizontalScrollBar()->value(), 6);
        // The arguments here are row then column, the reverse of the points above: 10 goes to the
        // vertical bar and 1 to the horizontal one.
        s.grid->setViewAnchor(DataTable::MainView, 10, 1, false);
        QCOMPARE(s.main()->verticalScrollBar()->value(), 10);
        QCOMPARE(s.main()->horizontalScrollBar()->value(), 1);
    }

    void changedSizesOnlyForAMillionRows()
    {
        ShownWindow s(10, DataWindow::MaxRows);
        // The far row is set before the near one, yet the list must come back in row order: 12
        // first, then 999998.
        s.main()->setRowHeight(999998, 40);
        s.main()->setRowHeight(12, 31);
        const QVector<QPoint> changed = s.grid->getChangedRowSizes();
        QCOMPARE(changed, QVector<QPoint>({QPoint(12, 31), QPoint(999998, 40)}));
        s.grid->addHVSplit(300, 200, true);
        QCOMPARE(s.pane(DataTable::LowerRightView)->rowHeight(999998), 40);
        // The last row was never resized, so the new pane shows it at the default of 20, right
        // beside the changed row 999998.
        QCOMPARE(s.pane(DataTable::LowerRightView)->rowHeight(999999), 20);
        // The end of the table is reachable and editable at once.
        s.main()->verticalScrollBar()->setValue(s.main()->verticalScrollBar()->maximum());
        s.grid->setCurrentCell(DataTableCell(999999, 9), true, true);
        s.type("5");
        // Leaving the cell with Up both stores the typed value in row 999999 and moves the current
        // cell to 999998, the cell the copy must show later.
        s.key(Qt::Key_Up);
        QCOMPARE(s.window->getColumn(9)->getDataValue(999999), 5.0);
        QCOMPARE(s.grid->getCurrentCell(), DataTableCell(999998, 9));
        // A copy of the window gets the changed sizes and the selection.
        DataWindow copy(*s.window, nullptr);
        QCOMPARE(copy.getDataTable()->getRowHeight(999998), 40);
        QCOMPARE(copy.getDataTable()->getRowHeight(13), 20);
        QCOMPARE(copy.getCurrentCell(), DataTableCell(999998, 9));
    }

    // Each way a size can change, and the changed sizes a copy is made from:
    // they must be what the header holds section by section.
    void changedSizesFollowEverySizeChange_data()
    {
        QTest::addColumn<bool>("columns");
        QTest::addColumn<QVector<QPoint>>("resizes"); // (section, size); section -1 sets the default
        QTest::addColumn<QVector<QPoint>>("changed");
        using Sizes = QVector<QPoint>;
        QTest::newRow("rows untouched") << false << Sizes() << Sizes();
        QTest::newRow("one row taller") << false << Sizes{{7, 33}} << Sizes{{7, 33}};
        // A row set back to the default counts as unchanged and must drop out of the list.
        QTest::newRow("row back to the default") << false << Sizes{{7, 33}, {7, 20}} << Sizes();
        QTest::newRow("two rows, one back") << false << Sizes{{30, 12}, {3, 44}, {30, 20}} << Sizes{{3, 44}};
        QTest::newRow("a new default resets rows") << false << Sizes{{7, 33}, {-1, 25}} << Sizes();
        // Setting a default clears individual sizes even when its value does not change: row 7
        // goes from 33 to 20.
        QTest::newRow("the same default again resets rows") << false << Sizes{{7, 33}, {-1, 20}} << Sizes();
        // The comparison is with the default in force. After the default becomes 25, a row of 20
        // counts as changed, although 20 was the default before.
        QTest::newRow("row resized after a new default") << false << Sizes{{-1, 25}, {9, 20}} << Sizes{{9, 20}};
        QTest::newRow("columns untouched") << true << Sizes() << Sizes();
        QTest::newRow("one column wider") << true << Sizes{{2, 150}} << Sizes{{2, 150}};
        // Column 1 is set to 90, which is already the new default, so it is not listed; column 0
        // at 60 is.
        QTest::newRow("column at the new default") << true << Sizes{{-1, 90}, {1, 90}, {0, 60}} << Sizes{{0, 60}};
    }

    void changedSizesFollowEverySizeChange()
    {
        QFETCH(bool, columns);
        QFETCH(QVector<QPoint>, resizes);
        QFETCH(QVector<QPoint>, changed);
        ShownWindow s(4, 50);
        for (const QPoint &r : resizes) {
            if (r.x() < 0)
                columns ? s.grid->setDefaultColumnWidth(r.y()) : s.grid->setDefaultRowHeight(r.y());
            else
                columns ? s.main()->setColumnWidth(r.x(), r.y()) : s.main()->setRowHeight(r.x(), r.y());
        }
        const QHeaderView *header = columns ? s.main()->horizontalHeader() : s.main()->verticalHeader();
        // Builds the expected list straight from the header by comparing each section with the
        // default. Checking it against the data row first shows that the resizes had the intended
        // effect before the grid's own list is judged.
        QVector<QPoint> held;
        for (int i = 0; i < header->count(); ++i) {
            if (header->sectionSize(i) != header->defaultSectionSize())
                held.append(QPoint(i, header->sectionSize(i)));
        }
        QCOMPARE(held, changed);
        QCOMPARE(columns ? s.grid->getChangedColumnSizes() : s.grid->getChangedRowSizes(), changed);
        DataWindow copy(*s.window, nullptr);
        for (int i = 0; i < header->count(); ++i) {
            // Every section is compared, not just the changed ones. With a new default of 25 and
            // an empty list, the copy is right only if it took over the default too.
            const int size = columns ? copy.getDataTable()->getColumnWidth(i) : copy.getDataTable()->getRowHeight(i);
            QCOMPARE(size, header->sectionSize(i));
        }
    }

    // Many rows added at the end reach the panes at once, as a reset, where
    // the grid has no current cell or selection for a reset to drop; a grid
    // that has one gets them inserted and keeps it. Both show the same grid
    // afterwards: the sizes set, the places scrolled to, the row header's
    // width, each pixel.
    void manyRowsAddedShowTheSameGrid()
    {
        const QSize size(700, 460);
        ShownWindow reset(6, 300, size);
        ShownWindow inserted(6, 300, size);
        // Both windows get the same split, sizes and value, so that any later difference comes
        // from the way the rows were added.
        for (const ShownWindow *s : {&reset, &inserted}) {
            s->grid->addHVSplit(330, 220, true);
            s->main()->setColumnWidth(3, 150);
            s->main()->setRowHeight(7, 33);
            s->window->setDataValueFM(4, 1, 12.5);
        }
        // This window has to be without a current cell and selection before the rows are added, as
        // that decides between reset and insertion. The other window gets both.
        reset.grid->clearSelection();
        reset.grid->clearCurrentCell();
        inserted.select(5, 2, 9, 4, 8, 3);
        for (const ShownWindow *s : {&reset, &inserted}) {
            s->main()->verticalScrollBar()->setValue(3);
            s->main()->horizontalScrollBar()->setValue(1);
            s->pane(DataTable::LowerRightView)->verticalScrollBar()->setValue(250);
            s->pane(DataTable::LowerRightView)->horizontalScrollBar()->setValue(2);
        }
        QCoreApplication::processEvents();
        // The spies must exist before AddRows is called, since they count only signals sent after
        // they are connected.
        QSignalSpy resets(reset.model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(inserted.model(), &QAbstractItemModel::rowsInserted);
        // Goes 700 rows past the model's ResetRows constant, so that the number added is clearly
        // large enough for the reset.
        const int added = DataTableModel::ResetRows + 700;
        QCOMPARE(reset.window->AddRows(added), 0);
        QCOMPARE(inserted.window->AddRows(added), 0);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 1);
        const int rows = reset.window->getRowCount();
        // Only a lower bound is required of the row count. The actual count is kept and used for
        // the last row below.
        QVERIFY(rows >= 300 + added);
        QCOMPARE(inserted.window->getRowCount(), rows);
        QCOMPARE(inserted.grid->getSelectionRange(), DataTableCellRange(5, 2, 9, 4));
        QCOMPARE(inserted.grid->getCurrentCell(), DataTableCell(8, 3));
        // The selection has done its work and would show up in the picture, so it is cleared
        // before the two windows are compared pixel by pixel.
        inserted.grid->clearSelection();
        inserted.grid->clearCurrentCell();
        QCoreApplication::processEvents();
        for (int id = 0; id < DataTable::ViewCount; ++id) {
            DataTableView *pane = reset.pane(id);
            QVERIFY(pane);
            QCOMPARE(pane->verticalHeader()->count(), rows);
            QCOMPARE(pane->columnWidth(3), 150);
            QCOMPARE(pane->rowHeight(7), 33);
            QCOMPARE(pane->rowHeight(rows - 1), inserted.pane(id)->rowHeight(rows - 1));
            QCOMPARE(pane->verticalHeader()->width(), inserted.pane(id)->verticalHeader()->width());
            QCOMPARE(pane->verticalScrollBar()->value(), inserted.pane(id)->verticalScrollBar()->value());
            QCOMPARE(pane->verticalScrollBar()->maximum(), inserted.pane(id)->verticalScrollBar()->maximum());
            QCOMPARE(pane->horizontalScrollBar()->value(), inserted.pane(id)->horizontalScrollBar()->value());
        }
        // The comparisons above would also pass if both grids had jumped to the same wrong place,
        // so one position is checked against the number set earlier.
        QCOMPARE(reset.pane(DataTable::LowerRightView)->verticalScrollBar()->value(), 250);
        const QImage shown = reset.window->grab().toImage();
        const QImage expected = inserted.window->grab().toImage();
        QVERIFY(!shown.isNull());
        if (shown != expected) {
            QTemporaryDir dir;
            // Keeps the folder after the test ends, so that both pictures can be looked at; the
            // failure message gives its path.
            dir.setAutoRemove(false);
            shown.save(dir.filePath("reset.png"));
            expected.save(dir.filePath("inserted.png"));
            QFAIL(qPrintable("the grids differ: " + dir.path()));
        }
        // The last row is reached and takes a value.
        inserted.window->hide();
        // The other window is hidden and this one made active and focused before keys are sent,
        // because keyboard focus belongs to the active window.
        QApplication::setActiveWindow(reset.window.get());
        reset.main()->setFocus(Qt::OtherFocusReason);
        QVERIFY(QTest::qWaitForWindowActive(reset.window.get()));
        reset.grid->setCurrentCell(DataTableCell(rows - 1, 5), true, true);
        reset.type("7");
        reset.key(Qt::Key_Return);
        QCOMPARE(reset.window->getColumn(5)->getDataValue(rows - 1), 7.0);
    }

    // Fills a small sheet with values, a masked cell, a renamed column, a split and a selection,
    // saves the picture and samples one pixel of it.
    void screenshotLooksLikeAWorksheet()
    {
        ShownWindow s(6, 100, QSize(700, 460));
        s.type("1.5");
        s.key(Qt::Key_Return);
        s.type("2.25");
        s.key(Qt::Key_Return);
        s.type("-3");
        s.key(Qt::Key_Tab);
        s.window->getColumn(0)->setMaskBit(1);
        s.window->getColumn(1)->setMaskBit(0);
        s.window->getColumn(1)->setFillBit(0);
        s.window->buildColumnNameChange(0, "Time");
        s.grid->addHSplitPos(330, true);
        // The selection covers rows 4 to 6, which keeps its highlight away from the masked cell in
        // row 1 that is sampled below.
        s.grid->setSelectionRange(DataTableCellRange(4, 1, 6, 2), DataTableCell(5, 2), true);
        QCoreApplication::processEvents();
        const QImage image = s.window->grab().toImage();
        QVERIFY(!image.isNull());
        QTemporaryDir dir;
        // If the variable is set, the picture is written to that path and stays there. Otherwise
        // it goes into the temporary folder, which is deleted when the test ends.
        const QString keep = qEnvironmentVariable("MP_GRID_SCREENSHOT");
        const QString path = keep.isEmpty() ? dir.filePath("grid.png") : keep;
        QVERIFY(image.save(path, "PNG"));
        // The masked cell of row 1 carries its red frame.
        const QRect masked = s.main()->visualRect(s.model()->index(1, 0));
        // Takes the middle of the cell's top edge, one pixel down, where the frame runs and the
        // cell's text does not get in the way. The point is mapped from viewport to window
        // coordinates because the picture shows the whole window.
        const QPoint inWindow = s.main()->viewport()->mapTo(s.window.get(), masked.topLeft() + QPoint(masked.width() / 2, 1));
        const qreal dpr = image.devicePixelRatio();
        // The grabbed image is in device pixels while widget positions are not. At a ratio of 2,
        // the point (100, 50) is read at pixel (200, 100).
        const QColor frame = image.pixelColor(int(inWindow.x() * dpr), int(inWindow.y() * dpr));
        // A range is accepted instead of one exact red, so that a slightly different shade still
        // passes.
        QVERIFY2(frame.red() > 180 && frame.green() < 120 && frame.blue() < 120, qPrintable(frame.name()));
    }
};

MP_TEST_MAIN(TestDataGridSplits)
#include "tst_datagridsplits.moc"
