// The plot window as a document window: its geometry, placement, closing,
// menu states, re-plotting, the Plot-menu routing and printing.

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "core/ColorIndexes.h"
#include "core/ImageSettings.h"
#include "data/columns/RegInfo.h"
#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DataWindow.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/PlotFile.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "plot/objects/PlotLabel.h"
#include "plot/objects/BoxObject.h"
#include "plot/windows/LayoutRecords.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotToolPanel.h"
#include "plot/windows/PlotWindow.h"
#include "plot/windows/PlotWindowRouting.h"
#include "support/FailingDevice.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"
#include "widgets/tools/PlotWindowBars.h"
#include "widgets/tools/Readouts.h"

#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

QAction *action(MenuActionIds::IdList id)
{
    return app()->getMenuItemAction(id);
}

// The keyboard state the window reads, held for as long as this lives.
struct HeldKeys {
    // The keys are captured by value, so the query still answers after the constructor's argument
    // is gone. The window must read its keys while this object lives, so a test wraps it in a
    // block together with the call it is meant for.
    explicit HeldKeys(Modifiers keys)
    {
        PlotWindow::setModifierQuery([keys] { return keys; });
    }
    // Clears the query and does not put back an earlier one, so two HeldKeys must not overlap: the
    // end of the inner one would also end the outer one's keys.
    ~HeldKeys() { PlotWindow::setModifierQuery(nullptr); }
};

Modifiers shift()
{
    Modifiers m;
    m.shift = true;
    return m;
}

// A shown plot window of a type, in front of the other windows.
PlotWindow *newPlot(int type = 1)
{
    // The window is brought to the front by calling receiveWindowActivation directly, so the tests
    // need not wait for the platform to hand over the focus. The type is also written straight to
    // the plot's settings, which makes it hold whatever the creation did with its own type
    // argument.
    PlotWindow *window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), type,
                                                 true, false);
    window->getPlot()->getPlotSettings().plotType = type;
    app()->receiveWindowActivation(window);
    return window;
}

// A shown data window of two columns of numbers.
DataWindow *newData(int rows = 10)
{
    // The new window is not reported as the front one here. A test that depends on which window is
    // in front has to call receiveWindowActivation after its last newData.
    DataWindow *data = app()->createNewDataWindow(2, rows, true, false);
    for (int r = 0; r < rows; ++r) {
        // Column 0 gets the row number and column 1 its square, so row 3 holds 3 and 9, and the
        // last of ten rows holds 9 and 81.
        data->buildCellDataChange(r, 0, r, true);
        data->buildCellDataChange(r, 1, r * r, true);
    }
    return data;
}

// The plot shows the two columns of the data window as one group.
void plotData(PlotWindow &window, const DataWindow &data)
{
    // A reference, so the window's own selection is filled in. Nothing is rebuilt here; a test
    // that needs the plot drawn calls doUpdatePlotNow afterwards.
    PlotSelection &sel = window.getPlotSelection();
    sel.init();
    sel.m_numGroups = 1;
    sel.m_dataWindowId[0] = sel.m_winRef[0] = data.getWindowId();
    sel.m_numColumns[0] = 2;
    sel.m_columns[0][0] = 0;
    sel.m_columns[0][1] = 1;
    // Start and end row are both left at 0, a single row. Several tests rely on this: an end row
    // of getMaxRows() - 1 later on proves that an update has read the rows again from the data
    // window.
    sel.m_startRow[0] = 0;
    sel.m_endRow[0] = 0;
}

// One state of the nine fit commands, Linear to Interpolate, as 1 and 0.
QString fitStates(bool (QAction::*state)() const)
{
    using namespace MenuActionIds;
    // Position in the result is position in this list, so "101000000" means that the state holds
    // for Linear and Exponential and for none of the other seven. The member pointer lets
    // isEnabled and isChecked share the loop.
    QString seen;
    for (IdList id : {FitLinear, FitPolynomial, FitExponential, FitLogarithmic, FitPower, FitWeighted, FitSpline,
                      FitSmooth, FitInterpolate})
        seen += (action(id)->*state)() ? QLatin1Char('1') : QLatin1Char('0');
    return seen;
}

// Returns the number that getListItemFrame takes as the item's entry. With select true the new box
// joins the boxes already selected, which is how menuStates gets two selected objects. The
// rectangle is the one that close() expects to read back from the saved file.
int addBox(PlotWindow &window, bool select)
{
    return window.buildAddObject(PlotObject(new BoxObject(QRectF(10, 10, 300, 200), Attributes())), 1, -1, select,
                                 false);
}

// The frames of the boxes on a plot.
QVector<QRectF> boxesOn(const Plot &plot)
{
    // Objects of other kinds fail the cast and are skipped, so a plot without boxes gives an empty
    // list. The order is that of getObjects.
    QVector<QRectF> boxes;
    for (const PlotObject &holder : plot.getObjects())
        if (const auto *box = dynamic_cast<const BoxObject *>(holder.getObject()))
            boxes << box->getBox();
    return boxes;
}

QSize windowFrameSize(const PlotWindow &window)
{
    // toSize rounds to whole pixels. This is the visible plot area, which the tests expect to stay
    // the same when rulers or the tool panel change the size of the window around it.
    return window.getPlotSettings().dimensions.windowFrame.size().toSize();
}

// Every operation handed on to a plot, while this lives.
struct Routed {
    struct Call {
        QString operation;
        Plot *plot;
        int argument;
    };
    // Calls in the order they were made. The plot is kept as a bare address for comparing, so a
    // list read after a window has closed may hold pointers that must not be followed.
    QVector<Call> calls;
    // The observer holds this object's address, so it must be taken away before the object goes,
    // which the destructor does. The operation's name is copied into a string and does not depend
    // on how long the caller keeps its text.
    Routed()
    {
        PlotWindowRouting::setObserver([this](const char *operation, Plot &plot, int argument) {
            calls.append({QString::fromLatin1(operation), &plot, argument});
        });
    }
    ~Routed() { PlotWindowRouting::setObserver(nullptr); }
};

// Answers the plot dialogs' runner for as long as it lives.
struct DialogAnswer {
    PlotOptionDialogs::Runner previous;
    // Counts every request that reaches the runner, also those the answer turns down, so a test
    // can tell a dialog that was cancelled from one that was not opened.
    int runs = 0;
    explicit DialogAnswer(std::function<bool(PlotOptionDialogs::Request &)> answer)
    {
        // setRunner hands back the runner it replaces, and the destructor puts that one back.
        // Nested answers therefore unwind correctly as long as they end in reverse order. The
        // answer's result stands for the button: true for OK, false for Cancel.
        previous = PlotOptionDialogs::setRunner([this, answer](PlotOptionDialogs::Request &r) {
            ++runs;
            return answer(r);
        });
    }
    ~DialogAnswer() { PlotOptionDialogs::setRunner(previous); }
};

using Step = std::function<void(PlotWindow &)>;

QString picturesFolder()
{
    return KeptPictures::folder();
}


// The bounding box of the pixels that pass, in image pixels.
QRect inkWhere(const QImage &image, const std::function<bool(QRgb)> &pass)
{
    // In this format each pixel is one 32-bit QRgb whatever the image had before, which is what
    // allows the scan line to be read through a QRgb pointer.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Starts as a null rectangle, and uniting with a null rectangle gives the other one, so the
    // first passing pixel sets the box. Pixels at (3, 4) and (7, 9) give QRect(3, 4, 5, 6); with
    // no passing pixel the result stays null, 0 wide and 0 high.
    QRect ink;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (pass(line[x]))
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

// Of the colours a plot draws by default, green only in the title.
bool isGreen(QRgb c)
{
    // Black fails on its green part and white on its red and blue. Half-blended edge pixels such
    // as (128, 255, 128) fail too, so the box found covers the solid part of the letters, in the
    // printed page as in the exported image.
    return qGreen(c) > 120 && qRed(c) < 100 && qBlue(c) < 100;
}

// Anything but the paper: a quarter-point line is a full pixel of the
// exported image but a faint one of the printed page seen at 72 dots.
bool isInk(QRgb c)
{
    // White paper has grey 255 and does not count. A black line that covers a quarter of a white
    // pixel comes out near 191 and does. Pure green has grey 127, so the title is part of the ink
    // as well.
    return qGray(c) < 230;
}

// A plot of data with its title, axis titles and legend; the title in
// large green type, so that its ink can be told from the rest.
PlotWindow *titledPlot(const DataWindow &sheet)
{
    // Gives back null when the build fails or no title is found, because QVERIFY returns without a
    // value and cannot be used in a function that returns a pointer. Callers have to check the
    // result.
    PlotWindow *window = newPlot(1);
    plotData(*window, sheet);
    Plot *plot = window->getPlot();
    // A new plot's build, the one that adds the title and legend.
    if (plot->buildPlot(1, false, false, false, 0))
        return nullptr;
    // The build ran with the single row that plotData sets; this update takes in all rows of the
    // sheet. The title is restyled after it, so its text and colour are the last thing written.
    window->doUpdatePlotNow();
    const int entry = plot->findPlotTitle();
    if (entry <= 0)
        return nullptr;
    // The entry found is a place in the drawing order, not in the list of labels. The order list's
    // index leads from one to the other, and the reference changes the plot's own label.
    PlotLabel &title = plot->getLabels()[plot->getOrderList().at(entry).index];
    title.setText(QStringLiteral("Large Title"));
    title.setFontSize(36);
    title.setFontColor(MP::GreenColor);
    return window;
}

} // namespace

// Lets a Step be stored in a QVariant, which the test data table needs for addColumn and QFETCH.
// The macro has to stand at global scope, outside the unnamed namespace above.
Q_DECLARE_METATYPE(Step)

class tst_PlotWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Sets the build hook that re-plots go through. It is installed once for the whole run, so
        // a test that takes the hook away, as histogramBySizeKeepsItsSize does, has to install it
        // again.
        installPlotRebuild();
        installPlotFiles();
        // The layout window is made at start-up, before any plot window.
        QVERIFY(app()->createNewLayoutWin(false));
    }
    void cleanup();
    void geometry_data();
    void geometry();
    void zoomIsClamped_data();
    void zoomIsClamped();
    void scaleControlDpiDoesNotResize();
    void titleNumbersFollowTheIds();
    void layoutWindowIsNotCounted();
    void placementCascades();
    void arrowKeysScrollWithoutASelection();
    void close_data();
    void close();
    void acceptedCloseLeavesTheLists();
    void closeWithTheModifierDiscards();
    void menuStates_data();
    void menuStates();
    void curveFitStates_data();
    void curveFitStates();
    void exportCurveFits_data();
    void exportCurveFits();
    void displaySwitchesCheckThePlotMenu();
    void refresh_data();
    void refresh();
    void dataWindowRoadsRefreshTheFrontPlot_data();
    void dataWindowRoadsRefreshTheFrontPlot();
    void histogramBySizeKeepsItsSize();
    void modifiersReReadTheSelection_data();
    void modifiersReReadTheSelection();
    void closedDataWindowEmptiesTheSelection();
    void routing_data();
    void routing();
    void editColors_data();
    void editColors();
    void editArrowHeadsStartsAtTheToolStyle();
    void typeDefaultsResizeTheWindow_data();
    void typeDefaultsResizeTheWindow();
    void printsToPdf();
    void printMatchesTheExport_data();
    void printMatchesTheExport();
    void pageSetupSendsThePlotUpdate();
    void pictures();
};

// Qt Test calls this after each data row, also when a check failed and the test function returned
// early. Windows are closed with DiscardChanges, so that a changed one does not put up the save
// question.
void tst_PlotWindow::cleanup()
{
    // Plots go first: closing a data window that a plot is drawn from archives the plot, and with
    // the plots gone there is none left to archive. An entry whose window is already deleted gives
    // a null pointer and is skipped by the cast.
    for (const QPointer<QWidget> &widget : GetPlotWindowList())
        if (auto *window = qobject_cast<PlotWindow *>(widget.data()))
            window->closeWindow(MP::DiscardChanges);
    for (const QPointer<QWidget> &widget : GetDataWindowList())
        if (auto *window = qobject_cast<DataWindow *>(widget.data()))
            window->closeWindow(MP::DiscardChanges);
    // Windows that delete themselves later are deleted now, without waiting for an event loop, so
    // that the next row does not start with the remains of this one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_PlotWindow::geometry_data()
{
    QTest::addColumn<Step>("step");
    // The growth of the window: fixed pixels plus tool panels' widths.
    QTest::addColumn<QSize>("growth");
    // How many tool panel widths the window gains, -1 for a panel that goes away. The width is not
    // known when the table is built, so geometry() multiplies it in.
    QTest::addColumn<int>("toolPanels");
    QTest::newRow("hide the tools") << Step([](PlotWindow &w) { w.togglePlotTools(); }) << QSize(0, 0) << -1;
    QTest::newRow("hide and show the tools") << Step([](PlotWindow &w) {
        w.setPlotToolVisible(false);
        w.setPlotToolVisible(true);
    }) << QSize(0, 0) << 0;
    QTest::newRow("tools already shown") << Step([](PlotWindow &w) { w.setPlotToolVisible(true); }) << QSize(0, 0)
                                         << 0;
    // The rulers take 21 pixels in each direction and the window grows by as much: 500 x 400
    // becomes 521 x 421.
    QTest::newRow("show the rulers") << Step([](PlotWindow &w) { w.getPlot()->setShowRulers(true); })
                                     << QSize(21, 21) << 0;
    QTest::newRow("rulers without tools") << Step([](PlotWindow &w) {
        w.getPlot()->setShowRulers(true);
        w.togglePlotTools();
    }) << QSize(21, 21) << -1;
}

void tst_PlotWindow::geometry()
{
    QFETCH(Step, step);
    QFETCH(QSize, growth);
    QFETCH(int, toolPanels);
    PlotWindow *window = newPlot();
    window->resize(500, 400);
    // The size is read back, not taken to be 500 x 400, because a window may refuse a size it was
    // asked for.
    const QSize before = window->size();
    const QSize area = windowFrameSize(*window);
    // Read before the step, which may hide the panel. A width of 0 would make the rows that hide
    // the tools pass without showing anything, hence the check that follows.
    const int toolWidth = window->getPlotToolWidgetWidth();
    QVERIFY(toolWidth > 0);
    step(*window);
    QCOMPARE(window->size(), before + growth + QSize(toolPanels * toolWidth, 0));
    // The visible plot area stays as it was.
    QCOMPARE(windowFrameSize(*window), area);
    // The size the window works out from its parts has to agree with the size it really has, with
    // or without tools and rulers.
    QCOMPARE(window->getPlotWindowSize(false), window->size());
}

void tst_PlotWindow::zoomIsClamped_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("shown");
    // Zoom is held between 25 and 1000 percent. Each limit has a row that lies outside it, and the
    // rows for 25 and 150 must come through unchanged.
    QTest::newRow("10 %") << 10 << 25;
    QTest::newRow("25 %") << 25 << 25;
    QTest::newRow("150 %") << 150 << 150;
    QTest::newRow("2000 %") << 2000 << 1000;
}

void tst_PlotWindow::zoomIsClamped()
{
    QFETCH(int, asked);
    QFETCH(int, shown);
    PlotWindow *window = newPlot();
    // Creating the plot may have marked the window as changed; clearing the flag makes the later
    // check speak for the zoom alone.
    window->setWindowChanged(false);
    window->setPlotZoom(asked);
    QCOMPARE(window->getPlotZoom(), double(shown));
    // 100 percent is 72 dots an inch, so 150 percent gives 108, and a request for 10 percent, held
    // at 25, gives 18.
    QCOMPARE(window->getPlot()->getResolution(), shown * 72.0 / 100.0);
    QCOMPARE(window->getHBar()->plotScale(), shown);
    QVERIFY(window->isWindowChanged());
    // The bar's own spin box reaches the same place.
    window->getHBar()->scaleBox()->setValue(100);
    // The spin box reports a value only when it differs from the one it shows. No row ends at 100
    // percent, so setting 100 is a real change in each of them.
    QCOMPARE(window->getPlotZoom(), 100.0);
}

void tst_PlotWindow::scaleControlDpiDoesNotResize()
{
    PlotWindow *window = newPlot();
    window->resize(520, 410);
    const QSize before = window->size();
    // The argument is a resolution, not a percentage: 36 dots an inch out of 72 is a zoom of 50
    // percent, which both the bar and the window must then show.
    window->setPlotScaleControlDPI(36);
    QCOMPARE(window->getHBar()->plotScale(), 50);
    QCOMPARE(window->getPlotZoom(), 50.0);
    QCOMPARE(window->size(), before);
}

void tst_PlotWindow::titleNumbersFollowTheIds()
{
    PlotWindow *first = newPlot();
    // The pattern has a place for a number, and the number is one less than the window's id: a
    // plot window with id 2 is numbered 1.
    const QString title = GetMiscString(MiscStrings::Misc0);
    QCOMPARE(first->getWindowName(), title.arg(first->getWindowId() - 1));
    PlotWindow *clone = app()->clonePlotWindow(first, true, false);
    QVERIFY(clone);
    // Ids are given out one after another, so a clone made straight after the first window gets
    // the next id and with it the next number in its title.
    QCOMPARE(clone->getWindowId(), first->getWindowId() + 1);
    QCOMPARE(clone->getWindowName(), title.arg(clone->getWindowId() - 1));
    QVERIFY(clone->getWindowName() != first->getWindowName());
    // The layout window took an id before every plot window.
    QVERIFY(GetLayoutWindow());
    QVERIFY(GetLayoutWindow()->getWindowId() < first->getWindowId());
}

void tst_PlotWindow::layoutWindowIsNotCounted()
{
    // The count is shared by all plot windows, so the test compares with the value found at the
    // start and does not expect a fixed number.
    const int count = PlotWindow::m_plotWinCount;
    PlotWindow *plot = newPlot();
    QCOMPARE(PlotWindow::m_plotWinCount, count + 1);
    {
        // A local object, so its destructor runs at the end of the block. The count is checked
        // inside and after the block because a destructor that counted down without a matching
        // step up would show just there.
        LayoutWindow layout(nullptr);
        QCOMPARE(PlotWindow::m_plotWinCount, count + 1);
    }
    QCOMPARE(PlotWindow::m_plotWinCount, count + 1);
    // The count has to fall with the close itself: it is compared before any deferred deletion is
    // delivered.
    plot->closeWindow(MP::DiscardChanges);
    QCOMPARE(PlotWindow::m_plotWinCount, count);
}

void tst_PlotWindow::placementCascades()
{
    int h = 0, v = 0;
    app()->getWindowPadding(h, v);
    int oh = 0, ov = 0;
    app()->getWindowOffsets(oh, ov);
    const QRect screen = app()->defaultScreenFrame();
    // Makes the next new window start from the default position, whatever earlier tests left as
    // the last one. The default is the screen's corner plus the padding.
    PlotWindow::m_initWindowPosition = true;
    PlotWindow *first = newPlot();
    first->resize(300, 200);
    QCOMPARE(first->pos(), screen.topLeft() + QPoint(h, v));

    // The next window starts one offset step below and right of the one
    // that moved last, so that it does not hide it.
    PlotWindow *second = newPlot();
    second->resize(300, 200);
    first->move(screen.topLeft() + QPoint(150, 120));
    // The last position is recorded when the window learns that it moved, which may come a little
    // after move() returns. Without the wait the next placement could still start from the old
    // position.
    QTRY_COMPARE(PlotWindow::m_lastWindowPosition, screen.topLeft() + QPoint(150, 120));
    // With false the cascade goes on from the last position; with true, at the end of this test,
    // it begins again at the default.
    second->adjustWindowPosition(false);
    QCOMPARE(second->pos(), screen.topLeft() + QPoint(150 + oh, 120 + ov));

    // Off the bottom right: back to the top, and to the left by the offset.
    second->move(screen.topLeft() + QPoint(screen.width() - 100, screen.height() - 50));
    // This point leaves 100 pixels of width and 50 of height to the screen's edges, too little for
    // the next window, so the cascade has to wrap.
    QTRY_COMPARE(PlotWindow::m_lastWindowPosition,
                 screen.topLeft() + QPoint(screen.width() - 100, screen.height() - 50));
    // (Placed when it is first shown.)
    PlotWindow *third = newPlot();
    // The two directions differ here: across, the window stands one offset from the left edge,
    // while down, it stands at the padding from the top.
    QCOMPARE(third->pos(), QPoint(screen.left() + oh, screen.top() + v));
    third->resize(300, 200);

    // Left of the screen: against the right edge, less the offset.
    PlotWindow::m_lastWindowPosition = QPoint(screen.left() - 40, screen.top() + 30);
    third->adjustWindowPosition(false);
    // The frame's width counts, not the content's. On a screen 1000 wide starting at 0, with a
    // frame of 300 and an offset of 20, the window lands at 680. Downwards the cascade goes on as
    // usual, one offset below the last position.
    QCOMPARE(third->pos(), QPoint(screen.left() + screen.width() - third->frameGeometry().width() - oh,
                                  screen.top() + 30 + ov));

    // A reset starts from the default position again.
    third->adjustWindowPosition(true);
    QCOMPARE(third->pos(), screen.topLeft() + QPoint(h, v));
}

void tst_PlotWindow::arrowKeysScrollWithoutASelection()
{
    PlotWindow *window = newPlot();
    window->resize(300, 250);
    window->setPlotZoom(400);
    // The size is set again because zooming may have changed it. The canvas at 400 percent has to
    // be wider than the view, or there would be nothing to scroll.
    window->resize(300, 250);
    QScrollBar *bar = window->getScrollArea()->horizontalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    // From the middle the bar can move to the right; at its maximum the key press would leave it
    // where it was.
    bar->setValue(bar->maximum() / 2);
    const int start = bar->value();
    QTest::keyClick(window->getScrollArea(), Qt::Key_Right);
    QVERIFY(bar->value() > start);
    QCOMPARE(window->undoStack()->count(), 0);

    // With a selection the key moves the item and the canvas stays.
    const int entry = addBox(*window, true);
    // Adding the box is a step of its own. With the stack emptied, the count of 1 at the end
    // belongs to the move by key.
    window->undoStack()->clear();
    const QRectF frame = window->getPlot()->getListItemFrame(entry, 0, false);
    const int scrolled = bar->value();
    QTest::keyClick(window->getScrollArea(), Qt::Key_Right);
    QCOMPARE(bar->value(), scrolled);
    // The item moves by one unit of the plot's own coordinates, and not by one screen pixel,
    // although the window is at 400 percent.
    QCOMPARE(window->getPlot()->getListItemFrame(entry, 0, false), frame.translated(1, 0));
    QCOMPARE(window->undoStack()->count(), 1);
}

void tst_PlotWindow::close_data()
{
    QTest::addColumn<bool>("shiftHeld");
    // Passed to closeWindow as its save option. The rows show its effect when Shift is not held: 0
    // asks, 1 saves without asking, 2 closes without asking or saving.
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("answer");
    // How the save goes: "file" the save dialog names a plot file, "cancel"
    // the dialog is cancelled, "write error" the file takes no byte.
    QTest::addColumn<QString>("save");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    // Rows that expect no question still carry Cancel as the answer. If a question did come up, it
    // would keep the window open and the row would fail.
    QTest::newRow("shift held") << true << 0 << int(QMessageBox::Cancel) << "file" << false << true;
    QTest::newRow("save option 2") << false << 2 << int(QMessageBox::Cancel) << "file" << false << true;
    QTest::newRow("save option 1, saved") << false << 1 << int(QMessageBox::Cancel) << "file" << false << true;
    QTest::newRow("save option 1, the save dialog cancelled")
        << false << 1 << int(QMessageBox::Cancel) << "cancel" << false << false;
    QTest::newRow("save option 1, the write fails")
        << false << 1 << int(QMessageBox::Cancel) << "write error" << false << false;
    QTest::newRow("ask, cancel") << false << 0 << int(QMessageBox::Cancel) << "file" << true << false;
    QTest::newRow("ask, discard") << false << 0 << int(QMessageBox::Discard) << "file" << true << true;
    QTest::newRow("ask, save") << false << 0 << int(QMessageBox::Save) << "file" << true << true;
    QTest::newRow("ask, save, the write fails")
        << false << 0 << int(QMessageBox::Save) << "write error" << true << false;
}

void tst_PlotWindow::close()
{
    QFETCH(bool, shiftHeld);
    QFETCH(int, option);
    QFETCH(int, answer);
    QFETCH(QString, save);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    PlotWindow *window = newPlot();
    addBox(*window, false);
    QVERIFY(window->isWindowChanged());
    // Becomes null when the window is deleted, so the test can see whether the window is gone
    // without touching a pointer that may be dead.
    QPointer<PlotWindow> alive(window);
    const int count = PlotWindow::m_plotWinCount;
    const QString name = window->getWindowName();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("closed.qpc"));
    // An empty path is how the hook says that the save dialog was cancelled. Any other path is
    // used as the file to write.
    setSaveFileDialogHook([&](const QString &, const QString &, QString &) {
        return save == QLatin1String("cancel") ? QString() : path;
    });
    if (save == QLatin1String("write error"))
        AtomicSave::setDeviceHook([](QIODevice *file) { return new FailingDevice(file, 600); });
    QStringList questions;
    QStringList told;
    // Tells the two kinds of box apart by their buttons: one with Discard is the save question and
    // gets the row's answer, any other is a notice, which is noted and answered with OK.
    MPApplication::setMessageBoxHook([&](QMessageBox &box) {
        if (box.standardButtons() & QMessageBox::Discard) {
            questions << box.text();
            return answer;
        }
        told << box.text();
        return int(QMessageBox::Ok);
    });
    bool result = false;
    {
        // The keys are held just for this call. The block ends before the file is opened again and
        // the reopened window is closed, so neither of those sees Shift.
        HeldKeys keys(shiftHeld ? shift() : Modifiers());
        result = window->closeWindow(MP::SaveOptions(option));
    }
    // The hooks use local variables by reference, so they are removed before the first check. A
    // failing QCOMPARE returns from the function at once and would leave them pointing at
    // variables that no longer exist.
    MPApplication::setMessageBoxHook(nullptr);
    setSaveFileDialogHook(nullptr);
    AtomicSave::setDeviceHook(nullptr);
    QCOMPARE(result, closed);
    QCOMPARE(!questions.isEmpty(), asked);
    if (asked)
        QVERIFY(questions.first().contains(name));
    // A plot closed after Save is in its file, whole; a failed write is told
    // and leaves no file behind.
    const bool saved = closed && !shiftHeld && option != 2 && answer != int(QMessageBox::Discard);
    // For "ask, save" the window closes, the answer is Save and the file must exist. For "save
    // option 1, saved" the unused answer is Cancel, which is not Discard, so the file must exist
    // too. With a failed write closed is false, and no file may be left.
    QCOMPARE(QFileInfo::exists(path), saved);
    if (save == QLatin1String("write error")) {
        QCOMPARE(told.size(), 1);
        QVERIFY(told.first().contains(QStringLiteral("closed.qpc")));
    } else {
        QVERIFY(told.isEmpty());
    }
    // The closed window is deleted when this event is delivered; before that the guarded pointer
    // would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(alive.isNull(), closed);
    QCOMPARE(PlotWindow::m_plotWinCount, closed ? count - 1 : count);
    // The window is still alive on this path. A close that was refused or failed must leave it as
    // it was: still changed, and back to asking, so that the next close cannot pass without the
    // question.
    if (!closed) {
        QCOMPARE(window->getCloseSaveOption(), MP::AskSave);
        QVERIFY(window->isWindowChanged());
    }
    if (saved) {
        bool report = true;
        int error = -1;
        // OpenPlotFile gives a false value on success. The reopened window must know its path and
        // hold the one box that addBox made.
        QVERIFY(!OpenPlotFile(path, report, error, false));
        auto *reopened = qobject_cast<PlotWindow *>(FindFrontWindowOfType(PlotWindowType, false, false));
        QVERIFY(reopened);
        QCOMPARE(reopened->getFilePath(), path);
        QCOMPARE(boxesOn(*reopened->getPlot()), QVector<QRectF>{QRectF(10, 10, 300, 200)});
        reopened->doClose(true);
    }
}

void tst_PlotWindow::acceptedCloseLeavesTheLists()
{
    PlotWindow *window = newPlot();
    DataWindow *data = newData();
    const int archive = app()->cloneDataWindow(data, false, false)->getWindowId();
    // The plot owns its archived copy of the data but not the live window. After the close the
    // archive's id must lead nowhere, while the original data window is still found.
    window->addWinToArchiveList(archive);
    addBox(*window, false);
    // Kept in a variable because the window itself is deleted before the id is looked up again.
    const int id = window->getWindowId();
    QVERIFY(GetPlotWindowFromId(id));
    // The window is changed; the user discards the changes.
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Discard); });
    QVERIFY(window->doClose(false));
    MPApplication::setMessageBoxHook(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!GetPlotWindowFromId(id));
    QVERIFY(!GetDataWindowFromId(archive));
    QVERIFY(GetDataWindowFromId(data->getWindowId()));
}

void tst_PlotWindow::closeWithTheModifierDiscards()
{
    PlotWindow *window = newPlot();
    addBox(*window, false);
    QPointer<PlotWindow> alive(window);
    int asked = 0;
    // Cancel is the answer that would stop a close. A window that closes all the same cannot have
    // waited for this question.
    MPApplication::setMessageBoxHook([&asked](QMessageBox &) {
        ++asked;
        return int(QMessageBox::Cancel);
    });
    // File > Close with the modifier, and the window's own close button.
    const bool closed = window->doClose(true);
    PlotWindow *second = newPlot();
    addBox(*second, false);
    // QWidget::close gives false when the close event is refused. This is the close that has to
    // ask, so together with the silent one before it the total is exactly one question.
    const bool refused = !second->close();
    MPApplication::setMessageBoxHook(nullptr);
    QVERIFY(closed);
    QCOMPARE(asked, 1);
    QVERIFY(refused);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive.isNull());
    QVERIFY(second->isVisible());
}

void tst_PlotWindow::menuStates_data()
{
    QTest::addColumn<int>("selected");
    QTest::newRow("nothing selected") << 0;
    QTest::newRow("one selected") << 1;
    QTest::newRow("two selected") << 2;
}

void tst_PlotWindow::menuStates()
{
    QFETCH(int, selected);
    PlotWindow *window = newPlot();
    // The first boxes are the selected ones: for a row of 1 the first is added selected and the
    // second is not.
    for (int i = 0; i < 2; ++i)
        addBox(*window, i < selected);
    window->adjustMenuState();
    using namespace MenuActionIds;
    // Aligning and grouping need at least two objects; the commands of the next list need one.
    // Ungroup belongs to the second list and is enabled for a plain box as well.
    for (IdList id : {AlignLeft, AlignTop, AlignHCenter, AlignVCenter, AlignBottom, AlignRight, Group})
        QCOMPARE(action(id)->isEnabled(), selected >= 2);
    for (IdList id : {Cut, Clear, Duplicate, ShiftUp, BringToFront, ShiftDown, SendToBack, UnGroup, EditObject})
        QCOMPARE(action(id)->isEnabled(), selected >= 1);
    QVERIFY(!action(ClearData)->isEnabled());
    QCOMPARE(action(HidePlotTools)->text(), GetMenuString(MenuStrings::Menu127));
    // The menu text follows the panel without a call to adjustMenuState from the test.
    window->togglePlotTools();
    QCOMPARE(action(HidePlotTools)->text(), GetMenuString(MenuStrings::Menu128));

    // Another document in front: the window leaves the menus alone.
    DataWindow *data = newData();
    app()->receiveWindowActivation(data);
    // Set after the data window has come to the front, since that may change the menus itself. In
    // the rows with fewer than two boxes the plot would switch Group off, so finding it still on
    // shows that the plot did not touch it.
    action(Group)->setEnabled(true);
    window->adjustMenuState();
    QVERIFY(action(Group)->isEnabled());
}

void tst_PlotWindow::curveFitStates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("data");
    // Linear, Polynomial, Exponential, Logarithmic, Power, Weighted, Spline, Smooth, Interpolate.
    QTest::addColumn<QString>("enabled");
    for (int type : {1, 2, 7, 10, 14, 17, 18, 19, 20, 21, 22, 23})
        QTest::addRow("type %d", type) << type << true << "111111111";
    // Types 5 and 13 allow just Linear and Exponential, the first and third places of the string.
    QTest::newRow("type 5") << 5 << true << "101000000";
    QTest::newRow("type 13") << 13 << true << "101000000";
    for (int type : {3, 4, 6, 8, 29})
        QTest::addRow("type %d", type) << type << true << "000000000";
    QTest::newRow("line without data") << 1 << false << "000000000";
}

void tst_PlotWindow::curveFitStates()
{
    QFETCH(int, type);
    QFETCH(bool, data);
    QFETCH(QString, enabled);
    PlotWindow *window = newPlot(type);
    DataWindow *sheet = newData();
    if (data)
        plotData(*window, *sheet);
    // The data window was made after the plot, and a plot that is not in front leaves the menus
    // alone, so it is brought forward again before the states are read.
    app()->receiveWindowActivation(window);
    window->adjustMenuState();
    QCOMPARE(fitStates(&QAction::isEnabled), enabled);
    // The general fits stay available in every row, also for types without the nine built-in fits
    // and for a plot without data.
    QVERIFY(action(MenuActionIds::GeneralFitMenu)->isEnabled());
}

void tst_PlotWindow::exportCurveFits_data()
{
    QTest::addColumn<QVector<int>>("kinds");
    QTest::addColumn<bool>("exportable");
    QTest::addColumn<QString>("checked");
    QTest::newRow("no fits") << QVector<int>{} << false << "000000000";
    QTest::newRow("linear") << QVector<int>{0} << true << "100000000";
    // The numbers are kinds of fit and not places in the string. They agree up to Spline, 6, but
    // Smooth is 8 and Interpolate 9, so these two land one place earlier: 6 and 9 give
    // "000000101".
    QTest::newRow("power") << QVector<int>{4} << true << "000010000";
    QTest::newRow("smooth alone") << QVector<int>{8} << false << "000000010";
    QTest::newRow("spline and interpolate") << QVector<int>{6, 9} << false << "000000101";
    // One fit that can be exported is enough: Polynomial enables the command although Smooth alone
    // does not.
    QTest::newRow("smooth and polynomial") << QVector<int>{8, 1} << true << "010000010";
}

void tst_PlotWindow::exportCurveFits()
{
    QFETCH(QVector<int>, kinds);
    QFETCH(bool, exportable);
    QFETCH(QString, checked);
    PlotWindow *window = newPlot(1);
    DataWindow *sheet = newData();
    // Fits are kept by the data window under the column they belong to. Column 1 is the second
    // column that plotData puts on the plot, so the plot finds them there.
    for (int kind : kinds)
        sheet->getCurveFitList(1).append(RegInfo(kind));
    plotData(*window, *sheet);
    app()->receiveWindowActivation(window);
    window->adjustMenuState();
    QCOMPARE(fitStates(&QAction::isChecked), checked);
    QCOMPARE(action(MenuActionIds::ExportCurveFits)->isEnabled(), exportable);
}

void tst_PlotWindow::displaySwitchesCheckThePlotMenu()
{
    PlotWindow *window = newPlot();
    window->doSetDisplayTitle(false);
    window->adjustMenuState();
    QVERIFY(!action(MenuActionIds::DisplayTitle)->isChecked());
    // Through the menu: the command is undoable and the check follows.
    action(MenuActionIds::DisplayTitle)->trigger();
    // The check is the opposite of the setting: the item is checked while displayTitle is false
    // and unchecked while it is true.
    QVERIFY(!window->getPlotSettings().displayTitle);
    QVERIFY(action(MenuActionIds::DisplayTitle)->isChecked());
    QCOMPARE(window->undoStack()->text(window->undoStack()->count() - 1), QStringLiteral("Display Title"));
    // Both the setting and the check must come back, and the test does not call adjustMenuState
    // after the undo.
    window->doUndo();
    QVERIFY(window->getPlotSettings().displayTitle);
    QVERIFY(!action(MenuActionIds::DisplayTitle)->isChecked());
}

void tst_PlotWindow::refresh_data()
{
    QTest::addColumn<bool>("autoLink");
    QTest::addColumn<bool>("dataChanged");
    QTest::addColumn<bool>("now");
    QTest::addColumn<bool>("otherWindow");
    QTest::addColumn<bool>("rebuilt");
    // A plot is rebuilt when the given window is one it is drawn from and, besides that, either
    // now is set or auto link is on and the data have changed. The last row has all three switches
    // on and still expects nothing, because the window is not plotted.
    QTest::newRow("auto link off, data change") << false << true << false << false << false;
    QTest::newRow("auto link off, update now") << false << true << true << false << true;
    QTest::newRow("auto link on, data change") << true << true << false << false << true;
    QTest::newRow("auto link on, nothing changed") << true << false << false << false << false;
    QTest::newRow("a data window not plotted") << true << true << true << true << false;
}

void tst_PlotWindow::refresh()
{
    QFETCH(bool, autoLink);
    QFETCH(bool, dataChanged);
    QFETCH(bool, now);
    QFETCH(bool, otherWindow);
    QFETCH(bool, rebuilt);
    const bool link = app()->getAutoLink();
    PlotWindow *window = newPlot(1);
    DataWindow *sheet = newData();
    DataWindow *other = newData();
    plotData(*window, *sheet);
    app()->setAutoLink(autoLink);
    // Set after the data windows have been filled, since filling cells may itself touch this flag.
    app()->setPlotNeedsRefresh(dataChanged);
    QSignalSpy builds(window->getPlot(), &Plot::rebuildThePlot);
    window->auto_refresh((otherWindow ? other : sheet)->getWindowId(), now, false);
    // The link setting belongs to the program and outlives the test, so it is put back before the
    // first check that could return early.
    app()->setAutoLink(link);
    QCOMPARE(builds.count(), rebuilt ? 1 : 0);
    // The re-read takes in every row of the window.
    if (rebuilt)
        QCOMPARE(window->getPlotSelection().m_endRow[0], sheet->getMaxRows() - 1);

    // Update Plot with a data window in front re-plots the front plot too.
    if (!otherWindow) {
        // From here on the command is tested, not the flags: it has to rebuild once whatever the
        // row said about auto link or changed data. The spy is cleared so that an earlier rebuild
        // is not counted again.
        app()->receiveWindowActivation(sheet);
        builds.clear();
        app()->Plot_UpdatePlot();
        QCOMPARE(builds.count(), 1);
    }
}

// The data window's Update Plot tool re-plots the front plot drawn from it
// at once; a change of its data does when the plots follow their data.
void tst_PlotWindow::dataWindowRoadsRefreshTheFrontPlot_data()
{
    QTest::addColumn<bool>("tool");
    QTest::addColumn<bool>("autoLink");
    QTest::addColumn<int>("rebuilt");
    QTest::newRow("Update Plot tool") << true << false << 1;
    QTest::newRow("data change, plots follow their data") << false << true << 1;
    QTest::newRow("data change, plots do not follow") << false << false << 0;
}

void tst_PlotWindow::dataWindowRoadsRefreshTheFrontPlot()
{
    QFETCH(bool, tool);
    QFETCH(bool, autoLink);
    QFETCH(int, rebuilt);
    const bool link = app()->getAutoLink();
    // The data window is made first and the plot second, so the plot is the front plot while the
    // data window does the asking.
    DataWindow *sheet = newData();
    PlotWindow *window = newPlot(1);
    plotData(*window, *sheet);
    app()->setAutoLink(autoLink);
    app()->setPlotNeedsRefresh(true);
    QSignalSpy builds(window->getPlot(), &Plot::rebuildThePlot);
    if (tool) {
        DataTool *update = sheet->getToolWidget()->getTool(DataToolWidget::PlotUpdateTool);
        QVERIFY(update);
        update->click();
    } else {
        // The edit goes through the data window, and callAutoRefresh then passes the change on.
        // The plot is not called directly, so the whole way from the cell to the rebuild is
        // tested.
        sheet->buildCellDataChange(0, 0, 5, true);
        sheet->callAutoRefresh();
    }
    app()->setAutoLink(link);
    QCOMPARE(builds.count(), rebuilt);
}

void tst_PlotWindow::histogramBySizeKeepsItsSize()
{
    PlotWindow *window = newPlot(3);
    DataWindow *sheet = newData();
    plotData(*window, *sheet);
    // A reference to the live settings, so the values written here are what the update sees, and
    // what it leaves in the word can be read back.
    HistogramOptions &bins = window->getPlot()->getPlotSettings().generalOptions.histogramOptions;
    // The word as the rebuild gets it: without a builder the build reads nothing.
    Plot::setBuildHook(nullptr);
    bins.bits = HistogramOptions::BySize;
    window->doUpdatePlotNow();
    const qint32 bySize = bins.bits;
    // Writes the whole word, which drops the extra bit the first update added. The second update
    // must not add it again for ByNumber.
    bins.bits = HistogramOptions::ByNumber;
    window->doUpdatePlotNow();
    const qint32 byNumber = bins.bits;
    // Puts the builder back before the comparisons: a failed one returns at once, and later tests
    // would then run without a builder.
    installPlotRebuild();
    QCOMPARE(bySize, qint32(HistogramOptions::BySize | 256));
    QCOMPARE(byNumber, qint32(HistogramOptions::ByNumber));
}

void tst_PlotWindow::modifiersReReadTheSelection_data()
{
    QTest::addColumn<bool>("shiftKey");
    QTest::addColumn<bool>("altKey");
    QTest::addColumn<bool>("cellRows");
    QTest::newRow("no key: every row") << false << false << false;
    QTest::newRow("shift: the cell selection") << true << false << true;
    QTest::newRow("option: the cell selection") << false << true << true;
}

void tst_PlotWindow::modifiersReReadTheSelection()
{
    QFETCH(bool, shiftKey);
    QFETCH(bool, altKey);
    QFETCH(bool, cellRows);
    PlotWindow *window = newPlot(1);
    DataWindow *sheet = newData();
    plotData(*window, *sheet);
    // Rows 2 to 4 of both columns. The plot was set up with row 0 alone, so each expected range, 2
    // to 4 or all rows, differs from what it starts with.
    sheet->setSelectionRangeCmd(DataTableCellRange(2, 0, 4, 1), DataTableCell(2, 0), false);
    Modifiers keys;
    keys.shift = shiftKey;
    keys.alt = altKey;
    {
        // The update reads the keys while it runs, so they have to be held around it.
        HeldKeys held(keys);
        window->doUpdatePlotNow();
    }
    const PlotSelection &sel = window->getPlotSelection();
    QCOMPARE(sel.m_startRow[0], cellRows ? 2 : 0);
    QCOMPARE(sel.m_endRow[0], cellRows ? 4 : sheet->getMaxRows() - 1);
}

void tst_PlotWindow::closedDataWindowEmptiesTheSelection()
{
    PlotWindow *window = newPlot(1);
    DataWindow *sheet = newData();
    DataWindow *gone = newData();
    // Taken while the window still exists; afterwards the number is all that is left of it.
    const int id = gone->getWindowId();
    // Closing a plotted window archives the plot, so the plot names the
    // window only once it has gone, as a plot read from a file may.
    QVERIFY(gone->closeWindow(MP::DiscardChanges));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!GetDataWindowFromId(id));
    plotData(*window, *sheet);
    // plotData fills in a valid group from the live sheet, and then its two ids are pointed at the
    // closed window. The rest of the group stays well formed, so the missing window is the one
    // thing wrong with it.
    window->getPlotSelection().m_dataWindowId[0] = window->getPlotSelection().m_winRef[0] = id;
    app()->receiveWindowActivation(window);
    // A precondition: adjustMenuState does nothing for a plot that is not in front, and the
    // selection would then stay as it is.
    QCOMPARE(FindFrontWindowOfType(AnyWindowType, true, true), window);
    const int beeps = GetBeepCount();
    window->adjustMenuState();
    // The menu update notices that the window cannot be found, empties the selection and beeps
    // once.
    QCOMPARE(window->getPlotSelection().groupCount(), 0);
    QCOMPARE(GetBeepCount(), beeps + 1);
    // Without groups there is nothing to re-plot.
    QSignalSpy builds(window->getPlot(), &Plot::rebuildThePlot);
    window->doUpdatePlotNow();
    window->auto_refresh(-1, true, false);
    QCOMPARE(builds.count(), 0);
}

void tst_PlotWindow::routing_data()
{
    QTest::addColumn<QString>("front");
    QTest::addColumn<Step>("command");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("argument");
    // Turns a command of the application into a Step. The plot passed in is ignored, because these
    // commands have to find their target from the window in front.
    auto slot = [](void (MPApplication::*command)()) {
        return Step([command](PlotWindow &) { (app()->*command)(); });
    };
    QTest::newRow("Left on the layout") << "layout" << slot(&MPApplication::Plot_AlignLeft) << "alignSelection" << 0;
    QTest::newRow("Left on a plot") << "plot" << slot(&MPApplication::Plot_AlignLeft) << "alignSelection" << 0;
    // The argument tells the alignments apart: Left arrives as 0 and Horizontal Center as 5.
    QTest::newRow("Horizontal Center") << "plot" << slot(&MPApplication::Plot_AlignHCenter) << "alignSelection"
                                       << 5;
    QTest::newRow("Group on the layout") << "layout" << slot(&MPApplication::Plot_GroupSelection)
                                         << "groupSelection" << 0;
    QTest::newRow("Bring To Front") << "plot" << slot(&MPApplication::Plot_ShiftToFront) << "sendObjectsToFront"
                                    << 0;
    QTest::newRow("Plot Options on a plot") << "plot" << slot(&MPApplication::Plot_PlotOptions)
                                            << "plotOptionsDialog" << 0;
    // An empty operation means that nothing may reach a plot. Value Label Format differs from Plot
    // Options here: with a data window in front it still goes to the plot.
    QTest::newRow("Plot Options on data") << "data" << slot(&MPApplication::Plot_PlotOptions) << "" << 0;
    QTest::newRow("Value Label Format with data in front")
        << "data" << slot(&MPApplication::Plot_EditValueLabelFormat) << "valueLabelFormatDialog" << 0;
    QTest::newRow("Smooth") << "plot" << slot(&MPApplication::Fit_Smooth) << "selectCurveFit" << 8;
    QTest::newRow("Weighted") << "plot" << slot(&MPApplication::Fit_Weighted) << "selectCurveFit" << 5;
    // The menu item's data counts from 0, so the third fit carries 2, and it reaches the plot ten
    // higher, as 12. An item with -1 stands for editing the library. The actions here are locals
    // that carry nothing but this number.
    QTest::newRow("third general fit") << "plot" << Step([](PlotWindow &) {
        QAction fit;
        fit.setData(2);
        app()->Fit_GeneralMenu(&fit);
    }) << "selectCurveFit" << 12;
    QTest::newRow("Edit General") << "plot" << Step([](PlotWindow &) {
        QAction edit;
        edit.setData(-1);
        app()->Fit_GeneralMenu(&edit);
    }) << "editGeneralFitLibrary" << 0;
    QTest::newRow("Export All Curve Fits") << "plot" << slot(&MPApplication::Fit_ExportAll) << "exportFitTable"
                                           << 0;
    QTest::newRow("Cut") << "plot" << slot(&MPApplication::Edit_Cut) << "cut" << 0;
}

void tst_PlotWindow::routing()
{
    QFETCH(QString, front);
    QFETCH(Step, command);
    QFETCH(QString, operation);
    QFETCH(int, argument);
    PlotWindow *plot = newPlot();
    LayoutWindow *layout = GetLayoutWindow();
    QVERIFY(layout);
    DataWindow *data = newData();
    if (front == QLatin1String("layout")) {
        layout->showTheWindow();
        app()->receiveWindowActivation(layout);
    } else if (front == QLatin1String("plot")) {
        app()->receiveWindowActivation(plot);
    } else {
        app()->receiveWindowActivation(data);
    }
    // The catcher and the observer are set up after the windows are in place, so they record what
    // the command does and nothing from the preparation.
    MessageCatcher messages;
    Routed routed;
    // The library command opens its dialog now: answered, never waited on.
    DataDialogRunner::setHook([](QDialog &dialog) { dialog.reject(); });
    command(*plot);
    DataDialogRunner::setHook(nullptr);
    // The layout window is shared by all tests and is not closed by cleanup's plot of this row, so
    // it is hidden again before the checks, any of which may return early.
    layout->hideTheWindow();
    if (operation.isEmpty()) {
        QVERIFY(routed.calls.isEmpty());
        return;
    }
    QCOMPARE(routed.calls.size(), 1);
    QCOMPARE(routed.calls.first().operation, operation);
    QCOMPARE(routed.calls.first().argument, argument);
    // With the layout in front the layout's own plot is the target. In the other rows, also the
    // one with data in front, it is the plot window's.
    Plot *expected = front == QLatin1String("layout") ? layout->getPlot() : plot->getPlot();
    QCOMPARE(routed.calls.first().plot, expected);
    // Aligning is done on the canvas without a word.
    if (operation == QLatin1String("alignSelection"))
        QVERIFY(messages.texts.isEmpty());
}

void tst_PlotWindow::editColors_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("edit");
    QTest::newRow("cancel") << false << true;
    QTest::newRow("OK, unchanged") << true << false;
    QTest::newRow("OK, one colour changed") << true << true;
}

void tst_PlotWindow::editColors()
{
    QFETCH(bool, accept);
    QFETCH(bool, edit);
    PlotWindow *window = newPlot();
    Plot *plot = window->getPlot();
    window->setWindowChanged(false);
    app()->setStyleFileModified(false);
    const QVector<QColor> palette = plot->getColorTable();
    const QVector<QColor> defaults = GetDefaultColors();
    QVERIFY(!palette.isEmpty());
    // Other requests, or one without colours, are turned down. The colour is changed also in the
    // row that cancels, which shows that an edit in the dialog reaches the plot's palette just
    // when it is accepted.
    DialogAnswer answer([&](PlotOptionDialogs::Request &r) {
        if (r.kind != PlotOptionDialogs::Kind::EditColorPalette || !r.colors)
            return false;
        if (edit)
            (*r.colors)[0] = QColor(1, 2, 3);
        return accept;
    });
    app()->receiveWindowActivation(window);
    app()->Plot_EditColorPalette();
    QCOMPARE(answer.runs, 1);
    QVector<QColor> expected = palette;
    if (accept && edit)
        expected[0] = QColor(1, 2, 3);
    QCOMPARE(plot->getColorTable(), expected);
    // OK counts as a change even when no colour was edited: the window and the style file are
    // marked, and an undo step is made.
    QCOMPARE(window->isWindowChanged(), accept);
    QCOMPARE(GetFileSettings().styleFileModified, accept);
    // The default colours follow the plot's palette when both have the same number of colours;
    // otherwise they must stay as they were.
    if (accept && expected.size() == defaults.size())
        QCOMPARE(GetDefaultColors(), expected);
    else
        QCOMPARE(GetDefaultColors(), defaults);
    // OK is one undo step, which gives back the palette, the default colours
    // and the style flag.
    QCOMPARE(window->undoStack()->count(), accept ? 1 : 0);
    if (accept) {
        window->undoStack()->undo();
        QCOMPARE(plot->getColorTable(), palette);
        QCOMPARE(GetDefaultColors(), defaults);
        QVERIFY(!GetFileSettings().styleFileModified);
    }
    // The default colours belong to the program and not to the window, so closing the windows in
    // cleanup would not bring them back.
    app()->setDefaultColors(defaults);
}

void tst_PlotWindow::editArrowHeadsStartsAtTheToolStyle()
{
    PlotWindow *window = newPlot();
    Plot *plot = window->getPlot();
    window->setArrowHeadStyle(2);
    window->setWindowChanged(false);
    // Not a style the test sets, so if the dialog is not opened the comparison with 2 fails.
    int shownFirst = -1;
    DialogAnswer answer([&](PlotOptionDialogs::Request &r) {
        if (r.kind != PlotOptionDialogs::Kind::EditArrowHeads || !r.arrowHeads)
            return false;
        shownFirst = r.arrowIndex;
        return false;
    });
    // A copy, taken before the dialog runs, to show that a cancelled dialog leaves the arrow heads
    // and the changed flag alone.
    const QVector<ArrowHead> heads = plot->getPlotSettings().arrowHeads;
    app()->Plot_EditArrowHeads();
    QCOMPARE(shownFirst, 2);
    QVERIFY(plot->getPlotSettings().arrowHeads == heads);
    QVERIFY(!window->isWindowChanged());
}

void tst_PlotWindow::typeDefaultsResizeTheWindow_data()
{
    QTest::addColumn<bool>("replot");
    QTest::newRow("new plot") << false;
    QTest::newRow("replot") << true;
}

void tst_PlotWindow::typeDefaultsResizeTheWindow()
{
    QFETCH(bool, replot);
    PlotWindow *window = newPlot(1);
    window->resize(333, 222);
    // Written straight to the settings, so the window keeps its size until finishPlotBuild. A new
    // plot then becomes 400 x 300 plus the width of the tool panel; a replot keeps the size the
    // user gave the window.
    window->getPlot()->getPlotSettings().dimensions.windowFrame = QRectF(0, 0, 400, 300);
    const QSize before = window->size();
    finishPlotBuild(window, false, replot);
    if (!replot)
        QCOMPARE(window->size(), QSize(400, 300) + QSize(window->getPlotToolWidgetWidth(), 0));
    else
        QCOMPARE(window->size(), before);
}

void tst_PlotWindow::printsToPdf()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    PlotWindow *window = newPlot(1);
    DataWindow *sheet = newData(50);
    plotData(*window, *sheet);
    window->doUpdatePlotNow();
    const QString pdf = folder.filePath(QStringLiteral("plot.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(window->printPlotWindow(&printer));
    QProcess info;
    // The tests that read a PDF start pdfinfo and pdftoppm as programs of their own. If one cannot
    // be started, or takes longer than 30 seconds, waitForFinished gives false and the test fails.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    // The line end right after the 1 matters: without it a count of 12 pages would match as well.
    QVERIFY(QString::fromLatin1(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    QProcess render;
    // With singlefile the picture is written as page.png, without a page number in its name.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, folder.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(30000));
    QImage page(folder.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    // Each comparison adds 0 or 1. More than 50 dark pixels at this low resolution tell a drawn
    // plot from an empty page.
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    QVERIFY2(dark > 50, qPrintable(QString::number(dark)));

    // A printer that cannot be drawn on is reported, not taken for a print.
    QPrinter broken(QPrinter::HighResolution);
    // The output folder does not exist, so the file cannot be opened. The print must give false
    // and put up exactly one message.
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(folder.filePath(QStringLiteral("missing/folder/plot.pdf")));
    MessageCatcher messages;
    QVERIFY(!window->printPlotWindow(&broken));
    QCOMPARE(messages.texts.size(), 1);
}

void tst_PlotWindow::printMatchesTheExport_data()
{
    QTest::addColumn<bool>("layoutPage");
    QTest::newRow("plot window") << false;
    QTest::newRow("layout page of two plots") << true;
}

// The printed page, seen at 72 dots an inch, has its text and the rest of
// the picture at the sizes of the exported image of the same page.
void tst_PlotWindow::printMatchesTheExport()
{
    QFETCH(bool, layoutPage);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    DataWindow *sheet = newData(50);
    // The first plot is needed as the second picture of the layout page; in the plain row it just
    // stands behind the one that is printed.
    QVERIFY(titledPlot(*sheet));
    PlotWindow *printed = titledPlot(*sheet);
    QVERIFY(printed);
    LayoutWindow *layout = GetLayoutWindow();
    // The layout window lives on after this test. Remembering its place in the undo stack lets
    // everything done to the page below be taken back in one go.
    const int layoutSteps = layout->undoStack()->index();
    if (layoutPage) {
        Plot *page = layout->getPlot();
        page->doClearSelection(1, false);
        page->AddPlotToLayout(1);
        page->AddPlotToLayout(0);
        QCOMPARE(page->countLayoutObjects(), 2);
        page->doArrangeLayout(PlotArrangment(2, 1, 25, 25, false));
        // A layout window is a plot window too, so from here on both rows print and export through
        // the same calls.
        printed = layout;
    }
    const QString pdf = folder.filePath(QStringLiteral("print.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFileName(pdf);
    const bool printedOk = printed->printPlotWindow(&printer);
    ImageSettings settings;
    SetDefaultImageExportSettings(settings, 0);
    // The image must be comparable with the page: full scale, and in colour, since the title is
    // found by its green. Paper that is not transparent matters because isInk looks at the colour
    // values and not at the alpha.
    settings.scalePercent = 100;
    settings.sameAsPlotWindow = true;
    settings.minimizeWhiteSpace = false;
    settings.isTransparent = false;
    settings.imageHasColor = true;
    QImage exported;
    const int exportFailed = printed->getPlot()->exportPlotImage(settings, exported);
    // Done before the first check of the results, so a failure there does not leave the two plots
    // on the shared layout page.
    layout->undoStack()->setIndex(layoutSteps);
    QVERIFY(printedOk);
    QCOMPARE(exportFailed, 0);

    QProcess render;
    // At 72 dots an inch one pixel of the page is one point, the scale of the image exported at
    // 100 percent, so the two can be measured against each other directly.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, folder.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(30000));
    const QImage page(folder.filePath(QStringLiteral("page.png")));
    QVERIFY(!page.isNull());
    // An aid for looking at a failure: the variable holds the start of the file names. With "out"
    // the plain row writes out-plot-print.png and out-plot-export.png.
    if (!qEnvironmentVariableIsEmpty("MP_KEEP_PRINT")) {
        const QString keep = qEnvironmentVariable("MP_KEEP_PRINT") +
                             (layoutPage ? QStringLiteral("-layout") : QStringLiteral("-plot"));
        page.save(keep + QStringLiteral("-print.png"));
        exported.save(keep + QStringLiteral("-export.png"));
    }

    const QRect title = inkWhere(page, isGreen);
    const QRect exportedTitle = inkWhere(exported, isGreen);
    // Well clear of the dash that text at the wrong scale comes out as.
    QVERIFY2(exportedTitle.height() >= (layoutPage ? 8 : 20), qPrintable(QString::number(exportedTitle.height())));
    const QString seen = QStringLiteral("printed %1 x %2, exported %3 x %4")
                             .arg(title.width())
                             .arg(title.height())
                             .arg(exportedTitle.width())
                             .arg(exportedTitle.height());
    // The two renderers do not place edges alike, so small differences pass: a height of 24
    // against 26 does, 24 against 27 does not.
    QVERIFY2(qAbs(title.height() - exportedTitle.height()) <= 2, qPrintable(seen));
    QVERIFY2(qAbs(title.width() - exportedTitle.width()) <= 3, qPrintable(seen));

    // The axis titles, tick labels and legend keep their sizes and places
    // round the title.
    const QRect all = inkWhere(page, isInk);
    const QRect exportedAll = inkWhere(exported, isInk);
    // Measured from the corner of all the ink and not of the page, because the plot may stand
    // elsewhere on the paper than in the image. Ink from (100, 20) and a title at (300, 40) give
    // an offset of (200, 20).
    const QPoint offset = title.topLeft() - all.topLeft();
    const QPoint exportedOffset = exportedTitle.topLeft() - exportedAll.topLeft();
    const QString whole = QStringLiteral("printed %1 x %2, title at %3,%4; exported %5 x %6, title at %7,%8")
                              .arg(all.width())
                              .arg(all.height())
                              .arg(offset.x())
                              .arg(offset.y())
                              .arg(exportedAll.width())
                              .arg(exportedAll.height())
                              .arg(exportedOffset.x())
                              .arg(exportedOffset.y());
    QVERIFY2(qAbs(all.width() - exportedAll.width()) <= 3 && qAbs(all.height() - exportedAll.height()) <= 3,
             qPrintable(whole));
    // Adds the differences across and down: 3 and 1 make 4 and pass, 3 and 2 do not.
    QVERIFY2((offset - exportedOffset).manhattanLength() <= 4, qPrintable(whole));
}

void tst_PlotWindow::pageSetupSendsThePlotUpdate()
{
    PlotWindow *window = newPlot();
    QSignalSpy updates(app(), &MPApplication::sendPlotUpdate);
    // The dialog is answered by the hook, so the test does not wait for a user. Cancelling must
    // send nothing; the same spy then has to count exactly one update after OK.
    DataDialogRunner::setHook([](QDialog &dialog) { dialog.reject(); });
    window->doPageSetup();
    QCOMPARE(updates.count(), 0);
    DataDialogRunner::setHook([](QDialog &dialog) { dialog.accept(); });
    window->doPageSetup();
    DataDialogRunner::setHook(nullptr);
    QCOMPARE(updates.count(), 1);
}

void tst_PlotWindow::pictures()
{
    PlotWindow *window = newPlot(1);
    DataWindow *sheet = newData(40);
    plotData(*window, *sheet);
    window->doUpdatePlotNow();
    window->getPlot()->setShowRulers(true);
    window->resize(640, 480);
    const QString folder = picturesFolder();
    QVERIFY(window->grab().save(folder + QStringLiteral("/plotwindow-100.png")));
    // The rulers stand beside the canvas's scroll area, the bars on its scroll bars.
    const QWidget *area = window->getScrollArea();
    // Ruler 2 starts at the canvas's left edge and ruler 1 at its top edge, so their marks line up
    // with what is drawn beside them.
    QCOMPARE(window->getRuler(2)->geometry().left(), area->geometry().left());
    QCOMPARE(window->getRuler(1)->geometry().top(), area->geometry().top());
    QVERIFY(!window->getToolArea()->geometry().intersects(area->geometry()));
    QVERIFY(window->getHBar()->isVisible());
    QVERIFY(window->getScrollArea()->horizontalScrollBar()->isVisible());
    window->setPlotZoom(200);
    // Zooming may change the window's size, so it is set again to give both pictures the same
    // dimensions.
    window->resize(640, 480);
    QVERIFY(window->grab().save(folder + QStringLiteral("/plotwindow-200.png")));
    window->togglePlotTools();
    QVERIFY(window->grab().save(folder + QStringLiteral("/plotwindow-notools.png")));
    QVERIFY(!window->getToolArea()->isVisible());
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file,
// and the generated code needs to see that definition.
MP_TEST_MAIN(tst_PlotWindow)
#include "tst_plotwindow.moc"
