// Where a data window appears when it is first shown, the cascade of later
// windows and its wrap at the screen's edges, the size that counts as a
// change, and the status bar that names the current cell.

#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"
#include "support/MPTestMain.h"
#include "shell/editor_area.h"

#include <QModelIndex>
#include <QPointer>
#include <QStatusBar>
#include <QTableView>

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QRect area()
{
    return app()->defaultScreenFrame();
}

// The area's first column and row past its right and bottom edges.
int areaEndX()
{
    // QRect::right() would be one less: with x 0 and width 1000 it gives 999, while this sum gives
    // 1000.
    return area().x() + area().width();
}

int areaEndY()
{
    return area().y() + area().height();
}

// Waits for exposure because placement belongs to the first show. A timeout gives a warning and
// still returns the window, leaving the failure to the caller's checks. The window is not the
// caller's to delete; cleanup() closes it.
DataWindow *shownWindow()
{
    DataWindow *window = app()->createNewDataWindow(3, 10, true, false);
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the data window was not exposed");
    return window;
}

// Includes the title bar and borders. pos() of a top-level window is also measured at the frame,
// so the two can be used in one sum.
QSize frameOf(const QWidget *window)
{
    return window->frameGeometry().size();
}

enum LastY { RoomBelow, NextPassesBottom, AboveTop, Middle };
// Told apart from the real offsets in the table by being negative.
enum { Beyond = -1 };

QString statusOf(const DataWindow *window)
{
    return window->getStatusBar()->currentMessage();
}
} // namespace

// Placement goes through two static members of DataWindow, the flag for a first placement and the
// last position, so what one window does decides where the next one appears. Positions are
// compared with the QTRY macros because a move may take effect after the call that asked for it.
class tst_DWinPlacement : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Static, and cleared once a window has been placed, so without this line a test would go
        // on with the cascade of the test before it.
        DataWindow::m_initWindowPosition = true;
    }

    void cleanup()
    {
        // Changed windows are dropped without a question, which would otherwise block the run.
        app()->closeAllDataWindows(MP::DiscardChanges);
        flushDeletes();
    }

    void firstWindowGoesToTheTopRight()
    {
        DataWindow *window = shownWindow();
        // The frame's width decides the expected x: in an area starting at 0 and 1000 wide, a
        // frame of 300 goes to 1000 - 20 - 300 = 680.
        const QSize frame = frameOf(window);
        // 20 pixels free between the window and the area's right edge, and above it.
        QTRY_COMPARE(window->pos(), QPoint(areaEndX() - 20 - frame.width(), area().top() + 20));
        QVERIFY(!window->isPositionPending());
        QVERIFY(!DataWindow::m_initWindowPosition);
        // Being placed is no change of the data.
        QVERIFY(!window->isWindowChanged());
    }

    void nextWindowCascadesDownAndLeft()
    {
        DataWindow *first = shownWindow();
        // The place is stored in the next line and used for two later comparisons, so the move
        // must have arrived before it is read.
        QTRY_VERIFY(first->pos().y() == area().top() + 20);
        const QPoint firstPlace = first->pos();
        DataWindow *second = shownWindow();
        QTRY_COMPARE(second->pos(), firstPlace + QPoint(-20, 24));
        DataWindow *third = shownWindow();
        // Two steps of 20 to the left and 24 down, which shows that the third window follows the
        // second and not the first.
        QTRY_COMPARE(third->pos(), firstPlace + QPoint(-40, 48));
    }

    void cascadeFollowsTheLastWindowMoved()
    {
        DataWindow *first = shownWindow();
        DataWindow *second = shownWindow();
        QTRY_COMPARE(second->pos(), first->pos() + QPoint(-20, 24));
        // The user drags the first window: the next one follows it, not the newest.
        first->move(area().left() + 100, area().top() + 100);
        QTRY_COMPARE(DataWindow::m_lastWindowPosition, QPoint(area().left() + 100, area().top() + 100));
        // One step from the dragged window: 100 - 20 = 80 across and 100 + 24 = 124 down.
        DataWindow *third = shownWindow();
        QTRY_COMPARE(third->pos(), QPoint(area().left() + 80, area().top() + 124));
    }

    void resetGoesBackToTheTopRight()
    {
        shownWindow();
        DataWindow *second = shownWindow();
        // With true the window leaves the cascade and takes the place of a first window, although
        // it was already placed as the second one.
        second->adjustWindowPosition(true);
        QTRY_COMPARE(second->pos(), QPoint(areaEndX() - 20 - frameOf(second).width(), area().top() + 20));
    }

    // The last position is set as if a window had been moved there, so the
    // edges are reached on any screen. Its x is an offset from the area's
    // left (Beyond: past the right edge); its y is one of the LastY kinds.
    void cascadeWrapsAtTheEdges_data()
    {
        QTest::addColumn<int>("lastX");
        QTest::addColumn<int>("lastY");
        QTest::addColumn<bool>("toRightSide");
        QTest::addColumn<bool>("toTop");
        QTest::newRow("room below: 24 lower") << 100 << int(RoomBelow) << false << false;
        QTest::newRow("past the bottom: back to the top") << 100 << int(NextPassesBottom) << false << true;
        QTest::newRow("above the top: back to the top") << 100 << int(AboveTop) << false << true;
        // The edge itself counts as reached: 20 - 20 = 0 sends the window back to the right, while
        // an offset of 21 leaves 1 and the step is kept.
        QTest::newRow("reaching the left edge: back to the right") << 20 << int(Middle) << true << false;
        QTest::newRow("past the left edge: back to the right") << 5 << int(Middle) << true << false;
        QTest::newRow("one pixel inside the left edge: 20 further left") << 21 << int(Middle) << false << false;
        QTest::newRow("past the right edge: pulled in") << int(Beyond) << int(Middle) << true << false;
    }

    void cascadeWrapsAtTheEdges()
    {
        QFETCH(int, lastX);
        QFETCH(int, lastY);
        QFETCH(bool, toRightSide);
        QFETCH(bool, toTop);
        DataWindow *first = shownWindow();
        const QSize frame = frameOf(first);
        // The next window would end 30 pixels above the area's bottom, or pass it by 10.
        const int fits = areaEndY() - frame.height() - 24 - 30;
        // With the area ending at 800 and a frame 300 high, fits is 446 and passes is 486. One
        // step of 24 lower the windows would end at 770 and 810, on either side of the bottom
        // edge.
        const int passes = areaEndY() - frame.height() - 24 + 10;
        const int y0 = lastY == RoomBelow ? fits
                       : lastY == NextPassesBottom ? passes
                       : lastY == AboveTop ? area().top() - 100
                                           : area().top() + 100;
        const int x0 = lastX == Beyond ? areaEndX() + 100 : area().left() + lastX;
        // Set after the first window is on screen, since placing that window changes both members
        // as well.
        DataWindow::m_lastWindowPosition = QPoint(x0, y0);
        DataWindow::m_initWindowPosition = false;
        // Created hidden so that it can take the first window's size before it is placed. The
        // expected position is worked out from the first window's frame and holds for an equal
        // size.
        DataWindow *window = app()->createNewDataWindow(3, 10, false, false);
        window->resize(first->size());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The two directions wrap separately: a window sent back to the right still goes 24 lower,
        // and one sent back to the top still goes 20 to the left.
        const int x = toRightSide ? areaEndX() - 20 - frame.width() : x0 - 20;
        const int y = toTop ? area().top() + 20 : y0 + 24;
        QTRY_COMPARE(window->pos(), QPoint(x, y));
    }

    void aMaximisedWindowIsNotPlaced()
    {
        // The flag and the last position are set so that a normal window would join the cascade
        // here.
        DataWindow::m_initWindowPosition = false;
        DataWindow::m_lastWindowPosition = QPoint(area().left() + 400, area().top() + 100);
        DataWindow *window = app()->createNewDataWindow(3, 10, false, false);
        window->setWindowStateLarge();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The position stays pending after the show, where a normal window has it cleared.
        QVERIFY(window->isPositionPending());
    }

    void firstShowKeepsTheFileTitleAndSaveInPlace_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("saved in place") << true;
        QTest::newRow("save as") << false;
    }

    void firstShowKeepsTheFileTitleAndSaveInPlace()
    {
        QFETCH(bool, inPlace);
        DataWindow *window = app()->createNewDataWindow(3, 10, false, false);
        // Path, title and save mode are set before the show, because the first show is the step
        // that must leave them alone.
        window->setFilePath(QStringLiteral("/tmp/results.mpd"));
        window->setWindowTitle(QStringLiteral("Results of May"));
        window->setSaveToFilePath(inPlace);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->getHasFilePath());
        QCOMPARE(window->getFilePath(), QStringLiteral("/tmp/results.mpd"));
        // This is Qt's own property, kept in step with the window's path. Qt makes a title from it
        // when none has been set, so the title is compared as well.
        QCOMPARE(window->windowFilePath(), QStringLiteral("/tmp/results.mpd"));
        QCOMPARE(window->getWindowName(), QStringLiteral("Results of May"));
        QCOMPARE(window->getSaveToFilePath(), inPlace);
    }

    void resizeAfterTheFirstShowIsAChange()
    {
        QPointer<DataWindow> hidden = app()->createNewDataWindow(3, 10, false, false);
        // A size given before the first show is not a change by the user, so the window must stay
        // unchanged.
        hidden->resize(600, 400);
        QVERIFY(!hidden->isWindowChanged());
        DataWindow *window = shownWindow();
        QVERIFY(!window->isWindowChanged());
        // One direction is enough to count. The check waits because the resize event may arrive
        // later.
        window->resize(window->width() + 30, window->height());
        QTRY_VERIFY(window->isWindowChanged());
    }

    void statusBarNamesTheCurrentCell()
    {
        DataWindow *window = shownWindow();
        QVERIFY(window->getStatusBar()->isVisible());
        QCOMPARE(statusOf(window), QStringLiteral("Row: 0    Column: 0"));
        QCOMPARE(window->getAnchorCell(), DataTableCell(0, 0));
        // The row comes first and the column second, both counted from 0, so (7, 2) lies inside
        // the 10 rows and 3 columns.
        window->setCurrentCellCmd(DataTableCell(7, 2), true, false);
        QCOMPARE(statusOf(window), QStringLiteral("Row: 7    Column: 2"));
        QCOMPARE(window->getAnchorCell(), DataTableCell(7, 2));
        // No current cell: an empty text, and the anchor stays where it was.
        window->changeAnchorCell(QModelIndex(), QModelIndex());
        QCOMPARE(statusOf(window), QString());
        QCOMPARE(window->getAnchorCell(), DataTableCell(7, 2));
    }

    void statusBarFollowsTheCursorKeys()
    {
        DataWindow *window = shownWindow();
        // Key presses reach the grid's cursor only with the focus in place, so the test waits for
        // it before sending any.
        QApplication::setActiveWindow(window);
        window->getTableView()->setFocus();
        QTRY_VERIFY(window->getTableView()->hasFocus());
        QTest::keyClick(window->getTableView(), Qt::Key_Down);
        QTest::keyClick(window->getTableView(), Qt::Key_Right);
        // The cursor starts at row 0, column 0; Down adds one to the row and Right one to the
        // column.
        QCOMPARE(statusOf(window), QStringLiteral("Row: 1    Column: 1"));
    }

    void statusBarStaysUnderTheGridWithTheNote()
    {
        DataWindow *window = shownWindow();
        QWidget *grid = window->getDataTable();
        const QStatusBar *bar = window->getStatusBar();
        // Gives a widget's top edge in window coordinates, so that widgets with different parents
        // can be compared.
        auto top = [](const QWidget *w) { return w->mapTo(w->window(), QPoint(0, 0)).y(); };
        QVERIFY(top(bar) >= top(grid) + grid->height());
        window->showEditArea();
        QTRY_VERIFY(window->getEditArea()->isVisible());
        QVERIFY(bar->isVisible());
        QVERIFY(top(bar) >= top(grid) + grid->height());
        // With the note open the order from top to bottom is grid, status bar, note. Each check
        // compares a top edge with the bottom edge of the widget above, so an overlap fails too.
        QVERIFY(top(window->getEditArea()) >= top(bar) + bar->height());
        window->hideEditArea();
        QVERIFY(bar->isVisible());
        QVERIFY(top(bar) >= top(grid) + grid->height());
    }
};

// The moc output is included after this line because the Q_OBJECT class above is declared in a
// .cpp file.
MP_TEST_MAIN(tst_DWinPlacement)
#include "tst_dwinplacement.moc"
