// Keeping windows on the screen: the size and position corrections, the
// position test, the cascade constants, and the single windows shown and
// hidden through the Windows menu.
#include "data/window/DataWindow.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"
#include "plotscript/PlotScriptWindow.h"
#include "prefs/PreferencesFile.h"
#include "support/MPTestMain.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

using namespace MenuActionIds;

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// A plain window of the program, placed by the test.
class PlacedWindow : public WindowBase
{
public:
    // Without a parent this is a top-level window, so it has a frame of its own and pos() is in
    // screen coordinates.
    PlacedWindow() : WindowBase(nullptr, DataWindowType) {}
};

// Expected places and sizes are computed from this rectangle at run time, so the tests do not
// depend on one screen size. QRect::right() and bottom() are the last column and row inside it:
// 1919 and 1079 for a 1920 by 1080 area at 0, 0.
QRect area()
{
    return app()->defaultScreenFrame();
}

// Shows the window with its frame at the geometry.
void showAt(QWidget &window, const QRect &frame)
{
    // This first size is provisional. The thickness of the title bar and borders can be measured
    // only once the window is on the screen.
    window.resize(frame.size());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("window not exposed");
    // resize() sets the inner size, so the decoration is taken off first: with a title bar of 28
    // pixels, a frame of 300 by 200 needs an inner size of 300 by 172.
    window.resize(frame.size() - (window.frameGeometry().size() - window.size()));
    window.move(frame.topLeft());
}
} // namespace

// The tests share one application object with its Formula Entry, calculator and Plot Script
// windows. Each test that shows one of them hides it again before it ends, so that a later test
// can start from a hidden window.
class tst_WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The rows place windows of 300 by 200 relative to the area. On a smaller area the
        // expected places would contradict each other, so the whole run stops here.
        QVERIFY(area().width() > 300 && area().height() > 300);
    }

    // Qt Test calls the function with the _data suffix first, then runs the test of the same name
    // once for each row.
    void aWindowLargerThanTheAreaShrinks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("fitted");
        const QRect a = area();
        // The limits are the area's width less 20 and its height less 24, the same numbers
        // getWindowOffsets() gives in screenFrames(). On a 1920 pixel wide area a frame of 3480
        // shrinks to 1900, and the height, which fits, stays at 200.
        QTest::newRow("too wide") << QSize(a.width() + 1560, 200) << QSize(a.width() - 20, 200);
        QTest::newRow("too tall") << QSize(200, a.height() + 5) << QSize(200, a.height() - 24);
        QTest::newRow("both") << QSize(a.width(), a.height()) << QSize(a.width() - 20, a.height() - 24);
        // A frame exactly at both limits must come through unchanged.
        QTest::newRow("exactly fits") << QSize(a.width() - 20, a.height() - 24)
                                      << QSize(a.width() - 20, a.height() - 24);
        QTest::newRow("small") << QSize(250, 150) << QSize(250, 150);
    }

    void aWindowLargerThanTheAreaShrinks()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, fitted);
        PlacedWindow window;
        showAt(window, QRect(area().topLeft(), size));
        app()->validateWindowSize(&window);
        // The limits apply to the outer frame. Comparing the inner size would be off by the title
        // bar and borders.
        QCOMPARE(window.frameGeometry().size(), fitted);
    }

    void aWindowOffTheAreaMovesBack_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QPoint>("placed");
        const QRect a = area();
        const int w = 300;
        const int h = 200;
        QTest::newRow("inside") << QPoint(a.left() + 40, a.top() + 40) << QPoint(a.left() + 40, a.top() + 40);
        // A window above the area is put 24 pixels below the top edge, not on the edge: with an
        // area starting at 0, a top of -50 becomes 24.
        QTest::newRow("top above the area") << QPoint(a.left() + 40, a.top() - 50)
                                            << QPoint(a.left() + 40, a.top() + 24);
        // With the last row at 1079 the window starts at 979 and is moved to 1079 - 200 = 879, so
        // its frame ends on row 1078.
        QTest::newRow("bottom below the area") << QPoint(a.left() + 40, a.bottom() - 100)
                                               << QPoint(a.left() + 40, a.bottom() - h);
        // The left side has no margin: the window goes to the first column of the area.
        QTest::newRow("left of the area") << QPoint(a.left() - 70, a.top() + 40) << QPoint(a.left(), a.top() + 40);
        // The right side keeps 20 pixels free. With the last column at 1919 the limit is 1919 - 20
        // - 300 = 1599, so 1600 is one too many and comes back to 1599. The next row starts on
        // 1599 and stays there.
        QTest::newRow("into the right margin") << QPoint(a.right() - 20 - w + 1, a.top() + 40)
                                               << QPoint(a.right() - 20 - w, a.top() + 40);
        QTest::newRow("at the right margin") << QPoint(a.right() - 20 - w, a.top() + 40)
                                             << QPoint(a.right() - 20 - w, a.top() + 40);
    }

    void aWindowOffTheAreaMovesBack()
    {
        QFETCH(QPoint, position);
        QFETCH(QPoint, placed);
        PlacedWindow window;
        showAt(window, QRect(position, QSize(300, 200)));
        // The expected places were computed for a frame of exactly 300 by 200, so another size
        // would make the comparison below meaningless.
        QCOMPARE(window.frameGeometry().size(), QSize(300, 200));
        // The window is moved again after the check of its size, so that the correction starts
        // from the row's position.
        window.move(position);
        app()->validateWindowPosition(&window);
        QCOMPARE(window.pos(), placed);
    }

    // Aligning the bottom edge alone would hide the title bar: on an area of rows 0 to 1079 the
    // frame is 1180 high, and 1079 - 1180 gives a top of -101. The top edge has priority, so the
    // window lands on the first row and its x stays as it was.
    void aWindowTallerThanTheAreaKeepsItsTitleOnScreen()
    {
        PlacedWindow window;
        showAt(window, QRect(area().topLeft(), QSize(300, area().height() + 100)));
        window.move(area().left() + 10, area().top() + 30);
        app()->validateWindowPosition(&window);
        QCOMPARE(window.pos(), QPoint(area().left() + 10, area().top()));
    }

    void positionTest_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("valid");
        const QRect a = area();
        const int w = 300;
        const int h = 200;
        QTest::newRow("inside") << QPoint(a.left() + 10, a.top() + 10) << true;
        // The limit is the one the correction uses: 1919 - 20 - 300 = 1599 is valid and 1600 in
        // the next row is not. The area's first row also counts as valid here, although the
        // correction would choose a place 24 pixels lower for a window above it.
        QTest::newRow("20 pixels from the right edge") << QPoint(a.right() - 20 - w, a.top()) << true;
        QTest::newRow("19 pixels from the right edge") << QPoint(a.right() - 19 - w, a.top()) << false;
        QTest::newRow("left of the area") << QPoint(a.left() - 1, a.top()) << false;
        QTest::newRow("above the area") << QPoint(a.left(), a.top() - 1) << false;
        // The last valid top for a height of 200 is 1079 - 200 = 879, and the next row tries 880.
        QTest::newRow("bottom on the last row") << QPoint(a.left(), a.bottom() - h) << true;
        QTest::newRow("bottom below it") << QPoint(a.left(), a.bottom() - h + 1) << false;
    }

    void positionTest()
    {
        QFETCH(QPoint, position);
        QFETCH(bool, valid);
        PlacedWindow window;
        showAt(window, QRect(area().topLeft(), QSize(300, 200)));
        // The position is a candidate passed as an argument. The window stays at the area's corner
        // and supplies its size.
        QCOMPARE(app()->isValidWindowPosition(&window, position), valid);
        // With no window to measure, any position is accepted, including those of the rows that
        // are invalid for a real window.
        QVERIFY(app()->isValidWindowPosition(nullptr, position));
    }

    void screenFrames()
    {
        QCOMPARE(app()->getScreenFrameFromWidget(nullptr), area());
        QCOMPARE(app()->getScreenFrame(area().center()), area());
        // A point on no screen answers the primary screen's area.
        QCOMPARE(app()->getScreenFrame(QPoint(-100000, -100000)), area());
        QVERIFY(!app()->getMdiFrame().isValid());
        int h = 0;
        int v = 0;
        app()->getWindowPadding(h, v);
        // Both calls write through reference parameters, horizontal first. Packing the pair into a
        // QPoint checks the two values in one comparison.
        QCOMPARE(QPoint(h, v), QPoint(20, 20));
        app()->getWindowOffsets(h, v);
        QCOMPARE(QPoint(h, v), QPoint(20, 24));
    }

    void theFormulaEntryIsShownOnScreen()
    {
        app()->do_showHideFormulaEntry(false);
        FormulaEntry *entry = app()->getFormulaEntryWindow();
        QVERIFY(entry);
        // The first show puts the window at its own default place and size;
        // this is about a later one.
        app()->do_showHideFormulaEntry(true);
        app()->do_showHideFormulaEntry(false);
        // Left far too wide and half off the area at the last quit.
        entry->resize(area().width() + 1000, 200);
        entry->move(area().left() - 400, area().top() + 50);
        // Going through the menu action tests the path a user takes, where showing the window also
        // has to correct it.
        app()->getMenuItemAction(ShowFormulaEntry)->trigger();
        QVERIFY(entry->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(entry));
        // The width has to be corrected before the position. On a 1920 pixel wide area 2920
        // becomes 1900, for which the right margin would allow 1919 - 20 - 1900 = -1. The left
        // edge wins over that, so x is the area's first column.
        QCOMPARE(entry->frameGeometry().width(), area().width() - 20);
        QCOMPARE(entry->pos().x(), area().left());
        QVERIFY(area().contains(entry->frameGeometry()));
        app()->do_showHideFormulaEntry(false);
    }

    void theCalculatorTakesItsStoredPlaceOrTheLowerLeft_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("lowerLeft");
        const QRect a = area();
        // A stored position of -1, -1 stands for none.
        QTest::newRow("none stored") << QPoint(-1, -1) << true;
        QTest::newRow("stored, fits") << QPoint(a.left() + 60, a.top() + 50) << false;
        QTest::newRow("stored right of the area") << QPoint(a.right() + 100, a.top() + 50) << true;
        QTest::newRow("stored above the area") << QPoint(a.left() + 60, a.top() - 30) << true;
    }

    void theCalculatorTakesItsStoredPlaceOrTheLowerLeft()
    {
        QFETCH(QPoint, stored);
        QFETCH(bool, lowerLeft);
        app()->do_showHideMacroCalc(false);
        MacroCalculator *calculator = app()->getMacroCalculatorWindow();
        QVERIFY(calculator);
        // As before its first show.
        calculator->setPositionPending(true);
        // The centre is neither of the expected places, so a show that moves nothing fails the
        // test.
        calculator->move(area().center());
        app()->defaultWindowPositions().macroCalculatorPosition = stored;
        app()->do_showHideMacroCalc(true);
        // The setting belongs to the whole application. It is put back before the next check,
        // because a failing QVERIFY leaves the function at once.
        app()->defaultWindowPositions().macroCalculatorPosition = QPoint(-1, -1);
        QVERIFY(QTest::qWaitForWindowExposed(calculator));
        // A frame whose top is at the area's bottom() - 20 - height has its own bottom() one row
        // less, at area bottom - 21. That is why the comparison below expects 21 for a gap of
        // twenty.
        const QRect frame = MPApplication::windowFrameGeometry(calculator);
        // The outer frame twenty pixels in from the left and bottom edges, or at the stored point.
        if (lowerLeft)
            QCOMPARE(QPoint(frame.left(), area().bottom() - frame.bottom()), QPoint(area().left() + 20, 21));
        else
            QCOMPARE(frame.topLeft(), stored);
        // The first show uses up the pending flag, and with the flag gone the next show leaves the
        // window where it is.
        QVERIFY(!calculator->isPositionPending());
        // A later show keeps where the user left it.
        app()->do_showHideMacroCalc(false);
        // The shift of 5 and 7 pixels keeps the window inside the area, so no correction
        // interferes with the comparison.
        calculator->move(frame.topLeft() - QPoint(5, 7));
        app()->do_showHideMacroCalc(true);
        QCOMPARE(MPApplication::windowFrameGeometry(calculator).topLeft(), frame.topLeft() - QPoint(5, 7));
        app()->do_showHideMacroCalc(false);
    }

    // The Plot Script window's home is well above the lower right corner,
    // clear of Formula Entry; on a screen too low for that it is shown with
    // its title bar on the screen, where the user can reach it, and stays
    // where it was shown: preferences saved at once hold the place it keeps.
    void thePlotScriptWindowIsShownOnScreenAndStays()
    {
        if (!app()->getPlotScriptWindow())
            app()->createNewPlotScriptWin(false);
        PlotScriptWindow *script = app()->getPlotScriptWindow();
        QVERIFY(script);
        QVERIFY(!script->isVisible());
        app()->defaultWindowPositions().plotScriptPosition = QPoint(-1, -1);
        // Tall enough that its home would put its top above the area.
        script->resize(440, area().height() - 250);
        app()->getMenuItemAction(ShowPlotScript)->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(script));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("MP Prefs.qprf"));
        // Saving and reading answer with a zero or false value on success, hence the negation here
        // and below. The file is written before the wait, so it holds the place the window had
        // right after it was shown.
        QVERIFY(!SaveMPPreferencesFile(path, true));
        // Long enough for the frame's watch to have made every correction.
        QTest::qWait(1500);
        const QRect frame = MPApplication::windowFrameGeometry(script);
        QVERIFY2(area().contains(frame), qPrintable(QStringLiteral("the frame at %1, %2 of %3 by %4")
                                                         .arg(frame.x())
                                                         .arg(frame.y())
                                                         .arg(frame.width())
                                                         .arg(frame.height())));
        // Its bottom stays clear of the corner Formula Entry has.
        QVERIFY(frame.bottom() < area().bottom() - 20);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDataStream stream(&file);
        qint16 version = 0;
        // The version number leads the file and has to be taken off the stream first, since the
        // reader receives it as an argument.
        stream >> version;
        PreferencesContents stored;
        QVERIFY(!readMPPreferences(stream, version, stored));
        // This compares the place saved before the wait with the one measured after it, so a late
        // move of the window shows up as a difference.
        QCOMPARE(stored.windows.plotScriptPosition, frame.topLeft());
        app()->do_showHidePlotScriptWindow(false);
    }

    void hidingAFloatingWindowHandsTheKeyboardBack()
    {
        DataWindow *data = app()->createNewDataWindow(2, 3, true, false);
        // The data window must be active before Formula Entry opens, so that there is a definite
        // window for the keyboard to return to.
        QVERIFY(QTest::qWaitForWindowActive(data));
        app()->getMenuItemAction(ShowFormulaEntry)->trigger();
        FormulaEntry *entry = app()->getFormulaEntryWindow();
        QVERIFY(QTest::qWaitForWindowActive(entry));
        // Its close button only hides it.
        entry->close();
        QVERIFY(!entry->isVisible());
        QVERIFY(app()->getFormulaEntryWindow());
        QVERIFY(QTest::qWaitForWindowActive(data));
        data->closeWindow(MP::DiscardChanges);
    }

    void theFrontWindowReturnsToItsNormalState()
    {
        DataWindow *data = app()->createNewDataWindow(2, 3, true, false);
        // SetFrontVisibleWindowStateNormal() takes no window and works on the front one, so this
        // window has to be in front first.
        QVERIFY(QTest::qWaitForWindowActive(data));
        data->setWindowStateLarge();
        QVERIFY(data->isWindowStateLarge());
        app()->SetFrontVisibleWindowStateNormal();
        QVERIFY(!data->isWindowStateLarge());
        data->closeWindow(MP::DiscardChanges);
    }
};

// The test class carries Q_OBJECT and is defined in a .cpp, so the output of moc is included after
// it.
MP_TEST_MAIN(tst_WindowPlacement)
#include "tst_windowplacement.moc"
