/*
 * Drives the plot canvas with synthesised mouse, key and focus events and checks what comes of
 * them: selection, item frames, undo steps, tool, cursor and action state. Most tests build a
 * Fixture, which opens a plot window holding two boxes at known places, then send a press, moves
 * and a release through drag() and read the canvas back. Snapshot captures the order list and item
 * frames before and after an edit, so that one undo and one redo can be compared with them. The
 * pie and axis tests at the end use a window with plotted data and install the real rebuild for
 * their lifetime. Application-wide settings that tests change are put back by init().
 */
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "plot/objects/ArcObject.h"
#include "plot/objects/BezierObject.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/windows/DataMouseWindow.h"
#include "plot/objects/PolygonObject.h"
#include "plot/windows/PlotWindow.h"
#include "richtext/LabelEditor.h"
#include "richtext/TableEditor.h"
#include "support/MPTestMain.h"
#include "widgets/tools/Readouts.h"

#include <QApplication>
#include <QDataStream>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QTableWidget>
#include <QTextEdit>
#include <QUndoStack>
#include <QtTest>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// The order list and what its object and label entries hold.
struct Snapshot {
    // Runs parallel to items: index i in both belongs to entry i of the order list. An empty entry
    // gives a default PListObject here and an empty byte array there.
    QVector<PListObject> list;
    QVector<QByteArray> items;
    explicit Snapshot(Plot &plot)
    {
        for (int i = 0; i < plot.getOrderList().size(); ++i) {
            const PListObject &entry = plot.getOrderList().at(i);
            // An emptied slot is replaced by a default entry, so whatever a removed item left
            // behind in its slot cannot make two snapshots differ.
            list.append(entry.isEmpty() ? PListObject() : entry);
            // Where each item lies, to a thousandth of a point: a move and its
            // undo pass through two mappings.
            QString where;
            if (!entry.isEmpty()) {
                // The object type is stored with the frame, so an entry that comes back as another
                // kind of object at the same place is noticed too. Rounding makes 130.00004 and
                // 130 both read as 130.000.
                const QRectF r = plot.getListItemFrame(i, 5, false);
                where = QString::asprintf("%d %.3f %.3f %.3f %.3f", plot.getOrderListObjectType(i), r.x(), r.y(),
                                          r.width(), r.height());
            }
            items.append(where.toUtf8());
        }
    }
    // Both halves are needed: an entry refers to its object by index, so a moved object can leave
    // the entry as it was while its frame differs.
    bool operator==(const Snapshot &o) const { return list == o.list && items == o.items; }
};

// Box A and box B lie on the page (low = screen at 100 %, origin 0); the
// window's palette is stood in for by taking every requested tool.
struct Fixture {
    // Must stay declared before plot. Members are initialised in declaration order, and plot is
    // fetched from the window.
    PlotWindow *window;
    Plot *plot;
    // Order list indices, not object indices. The label keeps -1 when the fixture is built without
    // one, and since no entry has that index, added() then filters nothing by it.
    int a = -1, b = -1, label = -1;
    // Counts from the end of the constructor onwards. A test that selects items as preparation
    // resets it to 0 before the action it measures.
    int selectionSignals = 0;
    explicit Fixture(bool withLabel = false)
        : window(app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 2, true,
                                         false)),
          plot(window->getPlot())
    {
        // Undo stays off while the items are put on the page, so that a test's single undo()
        // reverts the action under test and not the set-up.
        window->setNoUndo(true);
        // In page coordinates A covers x 100 to 200 and y 100 to 150, B covers x 300 to 380 and y
        // 300 to 340. The click points, bands and expected frames in the data rows rest on these
        // numbers.
        a = window->buildAddObject(box(QRectF(100, 100, 100, 50)), 1, -1, false, false);
        b = window->buildAddObject(box(QRectF(300, 300, 80, 40)), 1, -1, false, false);
        if (withLabel) {
            PlotLabel text;
            text.init();
            text.setText(QStringLiteral("Label"));
            // The label stores its position in the reference mapping, so the page point is
            // converted first, as box() does for its rectangle.
            text.position = plot->MapPtLowToRef(QPointF(100, 400));
            label = window->buildAddLabel(text, 1, -1, false, false);
        }
        window->setNoUndo(false);
        // The window's tool palette answers the canvas's tool requests.
        QObject::connect(plot, &Plot::selectionChanged, plot, [this] { ++selectionSignals; });
    }
    ~Fixture()
    {
        // The window goes with the fixture, so the pointers and entry numbers a test took from it
        // must not be used after the fixture's scope ends.
        window->doClose(true);
        // Deferred deletes normally wait for the event loop. Delivering them here means that
        // objects handed to deleteLater() during the close are gone before the next fixture opens
        // its window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Takes the rectangle in page coordinates and converts it, because the object holds reference
    // coordinates.
    PlotObject box(const QRectF &low) { return PlotObject(new BoxObject(plot->MapRectLowToRef(low), Attributes())); }
    // Page coordinates, as opposed to the screen frame that a last argument of true gives. With
    // the page at 100 % and origin 0 the two agree, which is why tests can press at the centre of
    // this frame.
    QRectF frame(int entry) const { return plot->getListItemFrame(entry, 0, false); }
    // Comparisons with this list depend on order as well as content, so the expected lists name A
    // before B.
    QVector<int> selected() const { return plot->getSelectedItemList(1); }
    // QUndoStack::count() includes commands that have been undone and can still be redone, so the
    // count has to be checked before a test calls undo().
    int steps() const { return window->undoStack()->count(); }
    // Stands in for a click in the tool palette. With the 20 ms interval that init() sets, each
    // call waits 25 ms; without the wait, choosing the same tool again would count as a double
    // choice, which selects everything or unzooms.
    void choose(int tool)
    {
        plot->receiveCurrentToolChanged(tool);
        // Past the double-click interval, so that the next choice is a new one.
        QTest::qWait(QApplication::doubleClickInterval() + 5);
    }
    // The entries added since the fixture was made.
    QVector<int> added() const
    {
        QVector<int> out;
        // Entries 0 and 1 are passed over, as are empty slots and the fixture's own items. An
        // object that was added and then undone leaves nothing in the result.
        for (int i = 2; i < plot->getOrderList().size(); ++i)
            if (!plot->getOrderList().at(i).isEmpty() && i != a && i != b && i != label)
                out.append(i);
        return out;
    }
};

// Builds the event by hand because QTest::mouseMove() has no parameters for held buttons or
// modifiers, and a drag needs both.
void move(Plot *plot, const QPointF &pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // A move is caused by no button, hence NoButton as the event's button, while the buttons held
    // during it go in the following argument.
    QMouseEvent event(QEvent::MouseMove, pos, plot->mapToGlobal(pos.toPoint()), Qt::NoButton, buttons, modifiers);
    QApplication::sendEvent(plot, &event);
}

// Press at the first point, move through the others, release at the last.
void drag(Plot *plot, const QVector<QPoint> &path, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The path needs at least one point. The loop also sends a move to the last point, so the
    // release comes where the canvas already knows the mouse to be.
    QTest::mousePress(plot, Qt::LeftButton, modifiers, path.first());
    for (int i = 1; i < path.size(); ++i)
        move(plot, path.at(i), Qt::LeftButton, modifiers);
    QTest::mouseRelease(plot, Qt::LeftButton, modifiers, path.last());
}

// Gives steps + 1 points including both ends, so steps must be above 0. From (150,125) to
// (180,145) in 4 steps the second point is (150 + 30/4, 125 + 20/4), rounded to (158,130), and the
// last is exactly the end point.
QVector<QPoint> line(const QPoint &from, const QPoint &to, int steps = 4)
{
    QVector<QPoint> path;
    for (int i = 0; i <= steps; ++i)
        path.append(from + (to - from) * i / steps);
    return path;
}

// Travels through the data tables as an int and is cast back where it is used.
enum Target { OnA, OnB, OnNothing };

// The first two points are the centres of boxes A and B, far from their corner handles. The third
// lies to the right of A and above B, so it hits neither.
QPoint pointOf(Target target)
{
    switch (target) {
    case OnA: return QPoint(150, 125);
    case OnB: return QPoint(340, 320);
    default: return QPoint(450, 100);
    }
}

} // namespace

// QtTest runs the private slots as tests in the order declared here. A slot ending in _data fills
// the table for the test of the same name, which then runs once per row, with init() called before
// each run.
class tst_PlotMouse : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void clickSelection_data();
    void clickSelection();
    void bandSelection_data();
    void bandSelection();
    void dragsAreOneUndoStep_data();
    void dragsAreOneUndoStep();
    void liveDragPaintsAsAFullPaint_data();
    void liveDragPaintsAsAFullPaint();
    void commandClickReturnsToThePreviousTool();
    void textToolOptionDragMovesTheLabel();
    void drawingTools_data();
    void drawingTools();
    void polygonsAndCurves_data();
    void polygonsAndCurves();
    void bezierByPressAndDrag();
    void frameOffsetReadoutInPageUnits();
    void frameMoveShowsTheSizeReadout();
    void keys_data();
    void keys();
    void dataToolKeysNeedPlottedData();
    void escapeUnselectsAndTells();
    void deleteRemovesTheSelection();
    void toolChosenTwice_data();
    void toolChosenTwice();
    void cursors_data();
    void cursors();
    void zoomCursorFollowsOption();
    void handleDrags_data();
    void handleDrags();
    void pageGrowBox_data();
    void pageGrowBox();
    void pageStaysOnThePaperAt200Percent();
    void plotFrameResizeIsUndone();
    void axisColourSlot_data();
    void axisColourSlot();
    void editorsOfTheTextAndArrowTools_data();
    void editorsOfTheTextAndArrowTools();
    void pieSliceDrag();
    void axisMove_data();
    void axisMove();
    void focusLoss_data();
    void focusLoss();
};

// Both settings belong to the application and outlive a test. toolChosenTwice() raises the
// interval to 10000 ms and pageStaysOnThePaperAt200Percent() turns the paper limit on; without the
// reset, later tests would wait for seconds in choose() or have their page sizes cut.
void tst_PlotMouse::init()
{
    QApplication::setDoubleClickInterval(20);
    app()->setLimitPlotSizeToPaperBoundary(false);
}

// The rows name the boxes as 0 and 1 because their order list entries are not known until the test
// has built its fixture.
void tst_PlotMouse::clickSelection_data()
{
    QTest::addColumn<QVector<int>>("before"); // 0 stands for A, 1 for B
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QVector<int>>("after");
    QTest::newRow("click selects") << QVector<int>{} << int(OnA) << int(Qt::NoModifier) << QVector<int>{0};
    QTest::newRow("click replaces") << QVector<int>{0} << int(OnB) << int(Qt::NoModifier) << QVector<int>{1};
    QTest::newRow("shift adds") << QVector<int>{0} << int(OnB) << int(Qt::ShiftModifier) << QVector<int>{0, 1};
    QTest::newRow("shift drops") << QVector<int>{0, 1} << int(OnA) << int(Qt::ShiftModifier) << QVector<int>{1};
    QTest::newRow("empty canvas clears") << QVector<int>{0, 1} << int(OnNothing) << int(Qt::NoModifier)
                                         << QVector<int>{};
    // The selection stays as it is, so this row also demands that no selectionChanged is sent.
    QTest::newRow("shift on empty canvas keeps") << QVector<int>{0} << int(OnNothing) << int(Qt::ShiftModifier)
                                                 << QVector<int>{0};
    // A press on one of several selected items must not reduce the selection to that item, or
    // dragging a group by one of its members, as dragsAreOneUndoStep() does, could not work.
    QTest::newRow("click on a selected item keeps it") << QVector<int>{0, 1} << int(OnA) << int(Qt::NoModifier)
                                                       << QVector<int>{0, 1};
}

void tst_PlotMouse::clickSelection()
{
    QFETCH(QVector<int>, before);
    QFETCH(int, target);
    QFETCH(int, modifiers);
    QFETCH(QVector<int>, after);
    Fixture f;
    const int entries[2] = {f.a, f.b};
    QVector<int> initial, expected;
    // Translates the row's 0 and 1 into this fixture's entries.
    for (int i : before)
        initial.append(entries[i]);
    for (int i : after)
        expected.append(entries[i]);
    f.plot->doSelectItems(initial, false);
    const QRectF a = f.frame(f.a), b = f.frame(f.b);
    const int stepsBefore = f.steps();
    // The preparing doSelectItems() may have signalled, and that must not count for the click.
    f.selectionSignals = 0;
    QTest::mouseClick(f.plot, Qt::LeftButton, Qt::KeyboardModifiers(modifiers), pointOf(Target(target)));
    QCOMPARE(f.selected(), expected);
    // The signal is demanded exactly where the row changes the selection. How often it comes is
    // left open here; escapeUnselectsAndTells() tests for a single one.
    QCOMPARE(f.selectionSignals > 0, before != after);
    // Selecting is no edit: nothing moved, nothing pushed.
    QCOMPARE(f.steps(), stepsBefore);
    QCOMPARE(f.frame(f.a), a);
    QCOMPARE(f.frame(f.b), b);
}

// Each band starts on empty canvas: (90,90) is outside A, and (400,360) is beyond B's corner at
// (380,340). A start inside a box would drag the box instead of opening a band.
void tst_PlotMouse::bandSelection_data()
{
    QTest::addColumn<QVector<int>>("before");
    QTest::addColumn<QRect>("band");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QVector<int>>("after");
    QTest::newRow("band around A") << QVector<int>{} << QRect(QPoint(90, 90), QPoint(220, 170))
                                   << int(Qt::NoModifier) << QVector<int>{0};
    // QRect keeps the two points as given unless it is normalised, so topLeft() is (400,360) here
    // and the drag really runs up and to the left.
    QTest::newRow("band around both, drawn backwards") << QVector<int>{} << QRect(QPoint(400, 360), QPoint(90, 90))
                                                       << int(Qt::NoModifier) << QVector<int>{0, 1};
    QTest::newRow("band replaces") << QVector<int>{1} << QRect(QPoint(90, 90), QPoint(220, 170))
                                   << int(Qt::NoModifier) << QVector<int>{0};
    // A was selected and is dropped, B was not and is added, so with Shift the band inverts what
    // it covers.
    QTest::newRow("shift band toggles") << QVector<int>{0} << QRect(QPoint(90, 90), QPoint(400, 360))
                                        << int(Qt::ShiftModifier) << QVector<int>{1};
}

void tst_PlotMouse::bandSelection()
{
    QFETCH(QVector<int>, before);
    QFETCH(QRect, band);
    QFETCH(int, modifiers);
    QFETCH(QVector<int>, after);
    Fixture f;
    const int entries[2] = {f.a, f.b};
    QVector<int> initial, expected;
    for (int i : before)
        initial.append(entries[i]);
    for (int i : after)
        expected.append(entries[i]);
    f.plot->doSelectItems(initial, false);
    const QRectF a = f.frame(f.a), b = f.frame(f.b);
    drag(f.plot, line(band.topLeft(), band.bottomRight()), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.selected(), expected);
    // A drag that began on a box by mistake would move it; these two checks tell such a drag from
    // a real band.
    QCOMPARE(f.frame(f.a), a);
    QCOMPARE(f.frame(f.b), b);
    // The band's widget must be gone from the canvas after the release, not merely unused.
    QVERIFY(!f.plot->findChild<QRubberBand *>());
}

using Path = QVector<QPoint>;

// The moves are given in page points, which equal screen pixels at 100 %. The expected shift is
// therefore the last path point minus the first: (180,145) - (150,125) = (30,20).
void tst_PlotMouse::dragsAreOneUndoStep_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("selectBoth");
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QPointF>("moveA");      // how far A moved
    QTest::addColumn<QPointF>("moveB");
    QTest::addColumn<int>("copies");         // entries added by the drag
    QTest::addColumn<QString>("stepText");   // empty: any
    QTest::newRow("one box live") << 0 << false << line(QPoint(150, 125), QPoint(180, 145), 6)
                                  << int(Qt::NoModifier) << QPointF(30, 20) << QPointF(0, 0)
                                  << 0 << QString();
    QTest::newRow("two boxes as an outline")
        << 0 << true << line(QPoint(150, 125), QPoint(180, 145)) << int(Qt::NoModifier)
        << QPointF(30, 20) << QPointF(30, 20) << 0 << QStringLiteral("Move Selection");
    // The originals stay and two copies appear where the drag ended, so both expected moves are
    // zero while the copies column is 2.
    QTest::newRow("option drag duplicates") << 0 << true << line(QPoint(150, 125), QPoint(180, 145))
                                            << int(Qt::AltModifier) << QPointF(0, 0)
                                            << QPointF(0, 0) << 2 << QString();
    // The first move is (1,10), yet the drag is held horizontal: a first move with some sideways
    // part decides for that direction although the vertical part is larger. At the end, of the
    // full (20,40) just (20,0) is applied. With Shift added, Option no longer duplicates.
    QTest::newRow("option shift keeps the first direction, horizontal")
        << 0 << false << Path{QPoint(150, 125), QPoint(151, 135), QPoint(170, 165)}
        << int(Qt::AltModifier | Qt::ShiftModifier) << QPointF(20, 0) << QPointF(0, 0) << 0
        << QString();
    // The first move is (0,5) with no sideways part, so the direction is vertical, and the later
    // 40 to the right is dropped.
    QTest::newRow("option shift keeps the first direction, vertical")
        << 0 << false << Path{QPoint(150, 125), QPoint(150, 130), QPoint(190, 165)}
        << int(Qt::AltModifier | Qt::ShiftModifier) << QPointF(0, 40) << QPointF(0, 0) << 0
        << QString();
}

void tst_PlotMouse::dragsAreOneUndoStep()
{
    QFETCH(int, tool);
    QFETCH(bool, selectBoth);
    QFETCH(Path, path);
    QFETCH(int, modifiers);
    QFETCH(QPointF, moveA);
    QFETCH(QPointF, moveB);
    QFETCH(int, copies);
    QFETCH(QString, stepText);
    Fixture f;
    f.choose(tool);
    // Building the fixture may have marked the window as changed. It is cleared so that the check
    // after the drag speaks for the drag alone.
    f.window->setWindowChanged(false);
    f.plot->doSelectItems(selectBoth ? QVector<int>{f.a, f.b} : QVector<int>{f.a}, false);
    // Taken after the selection is made, so that it describes the page as it was right before the
    // press.
    const Snapshot before(*f.plot);
    const QRectF a = f.frame(f.a), b = f.frame(f.b);
    const int steps = f.steps();
    drag(f.plot, path, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.frame(f.a), a.translated(moveA));
    QCOMPARE(f.frame(f.b), b.translated(moveB));
    QCOMPARE(f.added().size(), copies);
    // The copies are expected at (30,20) from their originals whatever the path says, so a new
    // duplicating row has to drag by that distance or this check must learn the row's own.
    if (copies == 2) {
        QCOMPARE(f.frame(f.added().at(0)), a.translated(30, 20));
        QCOMPARE(f.frame(f.added().at(1)), b.translated(30, 20));
    }
    // The drag sends between two and six moves, and they have to be gathered into a single
    // command.
    QCOMPARE(f.steps(), steps + 1);
    // Commands are numbered from 0, so the old count is the index of the newly pushed one.
    if (!stepText.isEmpty())
        QCOMPARE(f.window->undoStack()->text(steps), stepText);
    QVERIFY(f.window->isWindowChanged());
    const Snapshot changed(*f.plot);
    f.window->undoStack()->undo();
    QVERIFY(Snapshot(*f.plot) == before);
    f.window->undoStack()->redo();
    QVERIFY(Snapshot(*f.plot) == changed);
}

void tst_PlotMouse::liveDragPaintsAsAFullPaint_data()
{
    // Box B was added after box A and is therefore painted over it. The column picks which of them
    // is dragged, the one on top or the one partly hidden.
    QTest::addColumn<bool>("drawnLast");
    QTest::addColumn<bool>("newPicture");
    // The item drawn last is repainted over an image of the rest of the page.
    QTest::newRow("box drawn last") << true << false;
    QTest::newRow("box under another") << false << false;
    // A rebuild in the middle of the drag that records a picture of the
    // same length in another colour.
    QTest::newRow("new picture of the same length") << true << true;
}

// Records a filled rectangle over the plot's axis frame in the given colour.
static void recordFilledAxis(Plot *plot, short color)
{
    // Both calls in a test record the same operations and differ in the colour argument alone,
    // which is what keeps the recorded length equal. The picture has to be initialised before
    // anything is recorded and closed afterwards.
    PlotSettings &settings = plot->getPlotSettings();
    PlotPic &pic = plot->getPlotPic();
    pic.initPlotPic(settings.dimensions.getHiResPort());
    pic.PicPenNormal();
    pic.PicAColor(color);
    pic.PicPaintRect(settings.getHiResAxis());
    pic.closePlotPic();
}

// What the canvas paints during a live drag is what a full paint of the
// same page gives once the drag has ended there.
void tst_PlotMouse::liveDragPaintsAsAFullPaint()
{
    QFETCH(bool, drawnLast);
    QFETCH(bool, newPicture);
    Fixture f;
    f.choose(0);
    // Box A overlaps box B, so that the one on top hides part of the other.
    int item = drawnLast ? f.b : f.a;
    if (newPicture) {
        // A plot frame drawing the picture, under a box added last.
        f.plot->initPlotGroup();
        recordFilledAxis(f.plot, 4);
        // The extra box is preparation, not an edit under test, so it is added with undo off like
        // the fixture's own items.
        f.window->setNoUndo(true);
        item = f.window->buildAddObject(f.box(QRectF(150, 120, 60, 40)), 1, -1, false, false);
        f.window->setNoUndo(false);
    }
    f.plot->doSelectItems({item}, false);
    // The frame is asked for in screen coordinates, since its centre is where the mouse goes down.
    const QPoint start = f.plot->getListItemFrame(item, 0, true).center().toPoint();
    // Four such steps bring the dragged box over the other. B travels (-160,-180) to (140,120),
    // which overlaps A; A travels (180,192) to (280,292), which overlaps B. The box over the plot
    // frame moves by (40,48).
    const QPoint step = newPicture ? QPoint(10, 12) : drawnLast ? QPoint(-40, -45) : QPoint(45, 48);
    QTest::mousePress(f.plot, Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= 4; ++i) {
        move(f.plot, start + step * i, Qt::LeftButton, Qt::NoModifier);
        // Lets queued updates run between the moves, so the canvas goes through its intermediate
        // paints as it would under a real mouse.
        QApplication::processEvents();
    }
    // The grab below is worth something only while the drag is still going on: the state reads 50
    // during it and 0 after the release.
    QCOMPARE(f.plot->getActionState(), 50);
    // Without an overlap the image comparison would pass even if the stacking order were painted
    // wrongly.
    QVERIFY(newPicture || f.frame(f.a).intersects(f.frame(f.b)));
    // Replaces the picture in the middle of the drag. Because the recorded length is the same, it
    // cannot tell the new picture from the old one, so the grab must show that the new colour
    // reached the canvas and that no stored image of the page was reused.
    if (newPicture) {
        const int length = f.plot->getPlotPic().recordedLength();
        const QImage before = f.plot->grab().toImage();
        recordFilledAxis(f.plot, 2);
        QCOMPARE(f.plot->getPlotPic().recordedLength(), length);
        f.plot->update();
        QVERIFY(f.plot->grab().toImage() != before);
    }
    // Grabbed before the release, while the live painting is in effect; the second grab, after it,
    // is the ordinary full paint of the same positions.
    const QImage live = f.plot->grab().toImage();
    QTest::mouseRelease(f.plot, Qt::LeftButton, Qt::NoModifier, start + step * 4);
    QCOMPARE(f.plot->getActionState(), 0);
    QCOMPARE(live, f.plot->grab().toImage());
}

void tst_PlotMouse::commandClickReturnsToThePreviousTool()
{
    Fixture f(true);
    // Chosen in this order the text tool becomes the previous tool, the one a Command click with
    // the arrow goes back to.
    f.choose(1);
    f.choose(0);
    QCOMPARE(f.plot->getPreviousTool(), 1);
    // Command is Qt's Control; the press goes on with the text tool, which
    // selects the label under it.
    const QPoint onLabel = f.frame(f.label).center().toPoint();
    QTest::mouseClick(f.plot, Qt::LeftButton, Qt::ControlModifier, onLabel);
    QCOMPARE(f.plot->getCurrentTool(), 1);
    // Shows that the click was not used up by the change of tool: the same press also selected the
    // label.
    QCOMPARE(f.selected(), QVector<int>{f.label});
}

void tst_PlotMouse::textToolOptionDragMovesTheLabel()
{
    Fixture f(true);
    f.choose(1);
    const QRectF start = f.frame(f.label);
    const QPoint from = start.center().toPoint();
    // The label is selected before the snapshot is taken, so the selection is part of the state
    // that undo must bring back.
    f.plot->doSelectItems({f.label}, false);
    const Snapshot before(*f.plot);
    const int steps = f.steps();
    drag(f.plot, line(from, from + QPoint(40, 30), 5), Qt::AltModifier);
    QCOMPARE(f.frame(f.label), start.translated(40, 30));
    // With the text tool Option moves the label, whereas the same modifier with the arrow tool
    // leaves the originals and makes copies.
    QVERIFY(f.added().isEmpty());
    QCOMPARE(f.steps(), steps + 1);
    const Snapshot moved(*f.plot);
    f.window->undoStack()->undo();
    QVERIFY(Snapshot(*f.plot) == before);
    f.window->undoStack()->redo();
    QVERIFY(Snapshot(*f.plot) == moved);
}

// Frames are the expected result in page coordinates, and an empty one means that the gesture must
// add nothing. The quadrant is -1 for everything but arcs, which switches that check off.
void tst_PlotMouse::drawingTools_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QRectF>("frame"); // empty: nothing is added
    QTest::addColumn<int>("quadrant"); // arcs only
    // From (300,250) to (220,200) the width and height would be negative. The stored frame must
    // start at the smaller coordinates and measure 80 by 50.
    QTest::newRow("box drawn backwards ends normalised")
        << 10 << line(QPoint(300, 250), QPoint(220, 200)) << int(Qt::NoModifier) << QRectF(220, 200, 80, 50) << -1;
    QTest::newRow("rounded box") << 11 << line(QPoint(20, 20), QPoint(60, 50)) << int(Qt::NoModifier)
                                 << QRectF(20, 20, 40, 30) << -1;
    // The mouse travels 40 across and 20 down; the larger distance is used for both sides, giving
    // 40 by 40.
    QTest::newRow("shift draws a circle of the larger distance")
        << 12 << line(QPoint(250, 250), QPoint(290, 270)) << int(Qt::ShiftModifier) << QRectF(250, 250, 40, 40)
        << -1;
    // The press point becomes the centre: 250 - 40 and 250 - 20 give the corner (210,230), and the
    // size doubles to 80 by 40.
    QTest::newRow("option draws about the press point")
        << 12 << line(QPoint(250, 250), QPoint(290, 270)) << int(Qt::AltModifier) << QRectF(210, 230, 80, 40) << -1;
    // The arc's quadrant follows from the direction of the drag: up and left gives 1, down and
    // left 2, up and right 3.
    QTest::newRow("arc up and left") << 14 << line(QPoint(250, 250), QPoint(210, 220)) << int(Qt::NoModifier)
                                     << QRectF(210, 220, 40, 30) << 1;
    QTest::newRow("arc down and left") << 14 << line(QPoint(250, 250), QPoint(210, 280)) << int(Qt::NoModifier)
                                       << QRectF(210, 250, 40, 30) << 2;
    QTest::newRow("arc up and right") << 14 << line(QPoint(250, 250), QPoint(290, 220)) << int(Qt::NoModifier)
                                      << QRectF(250, 220, 40, 30) << 3;
    // A movement of 2 by 1 pixels still counts as a click, so an accidental twitch of the hand
    // leaves no tiny box behind.
    QTest::newRow("a click adds no box") << 10 << Path{QPoint(250, 250), QPoint(252, 251)} << int(Qt::NoModifier)
                                         << QRectF() << -1;
    QTest::newRow("a click adds no line") << 2 << Path{QPoint(250, 250), QPoint(250, 250)} << int(Qt::NoModifier)
                                          << QRectF() << -1;
}

void tst_PlotMouse::drawingTools()
{
    QFETCH(int, tool);
    QFETCH(Path, path);
    QFETCH(int, modifiers);
    QFETCH(QRectF, frame);
    QFETCH(int, quadrant);
    Fixture f;
    // A is selected first so that the later check for {entry} proves that the new object replaces
    // the selection and is not added to it.
    f.plot->doSelectItems({f.a}, false);
    f.choose(tool);
    const int steps = f.steps();
    drag(f.plot, path, Qt::KeyboardModifiers(modifiers));
    // The canvas returns to the arrow tool after one use, also when the gesture drew nothing.
    QCOMPARE(f.plot->getCurrentTool(), 0);
    QCOMPARE(f.plot->getActionState(), 0);
    // A default QRectF is null, which marks the rows where neither an object nor an undo step may
    // appear.
    if (frame.isNull()) {
        QVERIFY(f.added().isEmpty());
        QCOMPARE(f.steps(), steps);
        return;
    }
    QCOMPARE(f.added().size(), 1);
    const int entry = f.added().first();
    QCOMPARE(f.plot->getOrderListObjectType(entry), Plot::toolObjectType(tool));
    // getObjectFrame() wants the object's own index, which is read from the order list entry; the
    // entry number itself would address another object.
    QCOMPARE(f.plot->getObjectFrame(f.plot->getOrderList().at(entry).index, 5), frame);
    // The cast is valid because rows with a quadrant of 0 or more use the arc tool.
    if (quadrant >= 0)
        QCOMPARE(static_cast<ArcObject *>(f.plot->getOrderListObject(entry))->getArcQuad(), quadrant);
    QCOMPARE(f.selected(), QVector<int>{entry});
    // The object is marked as being created while it is drawn, and the mark must be gone once the
    // mouse is released.
    QVERIFY(!f.plot->getObjects().at(f.plot->getOrderList().at(entry).index).isCreating());
    QCOMPARE(f.steps(), steps + 1);
    const Snapshot drawn(*f.plot);
    f.window->undoStack()->undo();
    QVERIFY(f.added().isEmpty());
    f.window->undoStack()->redo();
    // Redo has to restore the object's entry and frame, and the check after it demands that the
    // object is selected again as well.
    QVERIFY(Snapshot(*f.plot) == drawn);
    QCOMPARE(f.selected(), QVector<int>{entry});
}

using Points = QVector<QPoint>;

// A press and a release on each point in turn.
static void clickEach(Plot *plot, const Points &clicks)
{
    // Sends no moves, so a curve anchor placed this way is a plain click without a drag to pull
    // its handles out.
    for (const QPoint &p : clicks) {
        QTest::mousePress(plot, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(plot, Qt::LeftButton, Qt::NoModifier, p);
    }
}

// A points value of -2 marks the row where the key does not end the polygon, so the test takes a
// separate path for it.
void tst_PlotMouse::polygonsAndCurves_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<Points>("clicks"); // press and release on each
    QTest::addColumn<int>("endKey");    // 0: none
    QTest::addColumn<int>("points");    // -1: nothing added
    QTest::addColumn<bool>("closed");
    // The fourth click is 3 and 2 pixels from the first point. It closes the polygon and is not
    // stored, so four clicks give three points.
    QTest::newRow("closed near the first point")
        << 13 << Points{{100, 250}, {200, 250}, {150, 320}, {103, 252}} << 0 << 3 << true;
    // The repeated click at (200,250) is ignored, so four clicks give three points here too;
    // Return ends the polygon without closing it.
    QTest::newRow("two clicks on one spot are one point")
        << 13 << Points{{100, 250}, {200, 250}, {200, 250}, {150, 320}} << int(Qt::Key_Return) << 3 << false;
    QTest::newRow("return with two points is a polyline")
        << 13 << Points{{100, 250}, {200, 250}} << int(Qt::Key_Return) << 2 << false;
    // Deleting the single point leaves nothing to build, so the polygon is discarded with no undo
    // step and the arrow tool comes back.
    QTest::newRow("delete with one point left discards") << 13 << Points{{100, 250}} << int(Qt::Key_Delete) << -1
                                                         << false;
    QTest::newRow("delete drops the last point") << 13 << Points{{100, 250}, {200, 250}, {150, 320}}
                                                 << int(Qt::Key_Backspace) << -2 << false;
}

void tst_PlotMouse::polygonsAndCurves()
{
    QFETCH(int, tool);
    QFETCH(Points, clicks);
    QFETCH(int, endKey);
    QFETCH(int, points);
    QFETCH(bool, closed);
    Fixture f;
    f.choose(tool);
    const int steps = f.steps();
    clickEach(f.plot, clicks);
    if (points == -2) {
        // Still building: the key takes one point away and the polygon goes on.
        QTest::keyClick(f.plot, Qt::Key(endKey));
        QCOMPARE(f.plot->getActionState(), 80);
        // While the polygon is being built, getNewItem() holds its order list entry; it is -1 when
        // nothing is under construction. The cast relies on a polygon being the thing under
        // construction.
        auto *poly = static_cast<PolygonObject *>(f.plot->getOrderListObject(f.plot->getNewItem()));
        QCOMPARE(poly->getPolyPoints().size(), clicks.size() - 1);
        // Return proves that building really went on: the two points that are left still make one
        // finished object.
        QTest::keyClick(f.plot, Qt::Key_Return);
        QCOMPARE(f.added().size(), 1);
        return;
    }
    // With an endKey of 0 the clicks themselves must have finished the polygon.
    if (endKey)
        QTest::keyClick(f.plot, Qt::Key(endKey));
    QCOMPARE(f.plot->getActionState(), 0);
    QCOMPARE(f.plot->getNewItem(), -1);
    QCOMPARE(f.plot->getCurrentTool(), 0);
    if (points < 0) {
        QVERIFY(f.added().isEmpty());
        QCOMPARE(f.steps(), steps);
        return;
    }
    QCOMPARE(f.added().size(), 1);
    const int entry = f.added().first();
    auto *poly = static_cast<PolygonObject *>(f.plot->getOrderListObject(entry));
    QCOMPARE(poly->getPolyPoints().size(), points);
    QCOMPARE(poly->getIsClosedCurve(), closed);
    // However many clicks it took, the finished polygon is a single undo step, and one undo
    // removes it whole.
    QCOMPARE(f.steps(), steps + 1);
    f.window->undoStack()->undo();
    QVERIFY(f.added().isEmpty());
    f.window->undoStack()->redo();
    QCOMPARE(f.selected(), QVector<int>{entry});
}

void tst_PlotMouse::bezierByPressAndDrag()
{
    Fixture f;
    f.choose(15);
    const int steps = f.steps();
    // Each anchor is a press, its handles the drag from it.
    drag(f.plot, line(QPoint(100, 250), QPoint(130, 230)));
    // State 100 after the second drag shows that the curve stays open for further anchors until a
    // key ends it.
    drag(f.plot, line(QPoint(250, 250), QPoint(280, 280)));
    QCOMPARE(f.plot->getActionState(), 100);
    QTest::keyClick(f.plot, Qt::Key_Return);
    QCOMPARE(f.plot->getCurrentTool(), 0);
    QCOMPARE(f.added().size(), 1);
    const int entry = f.added().first();
    auto *curve = static_cast<BezierObject *>(f.plot->getOrderListObject(entry));
    QCOMPARE(curve->getAnchors().size(), 2);
    // The curve keeps its points in reference coordinates, so they are mapped back to the page
    // before being compared with the mouse positions. The second press gives the anchor, the end
    // of its drag gives the outgoing handle.
    QCOMPARE(f.plot->MapPtRefToLow(curve->getAnchors().at(1)), QPointF(250, 250));
    QCOMPARE(f.plot->MapPtRefToLow(curve->getOutControls().at(1)), QPointF(280, 280));
    QCOMPARE(f.steps(), steps + 1);
    f.window->undoStack()->undo();
    QVERIFY(f.added().isEmpty());
    f.window->undoStack()->redo();
    QCOMPARE(f.selected(), QVector<int>{entry});
}

// A plot frame added to the fixture's page, shown at the resolution and
// selected, with no axis picked in it, so that a drag from inside it moves
// the whole frame.
static void selectNewPlotFrame(Fixture &f, double resolution = 72)
{
    // Undo is off for the insertion alone; the moves that the callers make afterwards are recorded
    // as usual.
    f.window->setNoUndo(true);
    const int frame = f.window->buildAddObject(PlotObject(new PlotDataObject(Attributes())), 1, 0, false, false);
    f.window->setNoUndo(false);
    // A resolution of 72 shows the page at 100 %, and 144 shows it at 200 %.
    f.plot->ChangePlotResolution(resolution);
    // Selected, with no axis picked in it.
    auto *plotFrame = static_cast<PlotDataObject *>(f.plot->getOrderListObject(frame));
    // -1 stands for no inner element. With an axis id here the same drag would act on that axis,
    // as axisMove() does, and not on the frame.
    plotFrame->axisId = plotFrame->nextId = -1;
    f.plot->doSelectItems({frame}, false);
}

// The readout of a frame move at 200 % equals the one at 100 % for the same
// distance in points.
static QSizeF frameMoveReadout(double resolution)
{
    Fixture f;
    selectNewPlotFrame(f, resolution);
    QSizeF readout;
    QObject::connect(f.plot, &Plot::offsetReadoutChanged, f.plot, [&readout](const QSizeF &s) { readout = s; });
    // At 144 the scale is 2, so the mouse has to travel (60,40) pixels for the same (30,20)
    // points.
    const double scale = resolution / 72;
    // The press point is fixed on the page and mapped to the screen, so the same spot in the frame
    // is hit at either resolution.
    const QPoint from = f.plot->MapPtLowToScreen(QPointF(450, 450)).toPoint();
    const QPoint by(int(30 * scale), int(20 * scale));
    QTest::mousePress(f.plot, Qt::LeftButton, Qt::NoModifier, from);
    move(f.plot, from + by / 2, Qt::LeftButton, Qt::NoModifier);
    move(f.plot, from + by, Qt::LeftButton, Qt::NoModifier);
    // Read before the release, which ends the action and resets the state.
    const int state = f.plot->getActionState();
    QTest::mouseRelease(f.plot, Qt::LeftButton, Qt::NoModifier, from + by);
    // If the drag did not become a frame move, state 51, the result is (-1,-1), which no correct
    // readout can equal.
    return state == 51 ? readout : QSizeF(-1, -1);
}

void tst_PlotMouse::frameOffsetReadoutInPageUnits()
{
    const QSizeF atFull = frameMoveReadout(72);
    // Without this check two runs that both failed with (-1,-1) would compare equal and pass.
    QVERIFY(atFull.width() > 0 && atFull.height() > 0);
    QCOMPARE(frameMoveReadout(144), atFull);
}

// The window shows the plot's size readout while the frame moves, with the
// offset the canvas reports, and hides it when the button is released.
void tst_PlotMouse::frameMoveShowsTheSizeReadout()
{
    Fixture f;
    // The window has to be on screen, because isVisible() is false for a child widget as long as
    // one of its parents is hidden.
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    selectNewPlotFrame(f);
    QSizeF reported;
    QObject::connect(f.plot, &Plot::offsetReadoutChanged, f.plot, [&reported](const QSizeF &s) { reported = s; });
    const QPoint from = f.plot->MapPtLowToScreen(QPointF(450, 450)).toPoint();
    QTest::mousePress(f.plot, Qt::LeftButton, Qt::NoModifier, from);
    move(f.plot, from + QPoint(15, 10), Qt::LeftButton, Qt::NoModifier);
    move(f.plot, from + QPoint(30, 20), Qt::LeftButton, Qt::NoModifier);
    // Fetched while the button is still down, since the readout is hidden again by the release.
    PlotSizeWidget *readout = f.window->getSizeReadout();
    QVERIFY(readout->isVisible());
    QVERIFY(reported.width() > 0 && reported.height() > 0);
    QCOMPARE(readout->offset(), reported);
    // The labels are compared through the widget's own number format, so the test does not depend
    // on how many decimals it shows.
    QCOMPARE(readout->label("xOffsetLabel")->text(), PlotSizeWidget::numberText(reported.width()));
    QCOMPARE(readout->label("yOffsetLabel")->text(), PlotSizeWidget::numberText(reported.height()));
    QTest::mouseRelease(f.plot, Qt::LeftButton, Qt::NoModifier, from + QPoint(30, 20));
    QVERIFY(!readout->isVisible());
}

void tst_PlotMouse::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("tool"); // the tool afterwards; the plot starts with the box tool
    // The keys 1 to 6 choose tools 10 to 15, from the box to the curve.
    for (int i = 0; i < 6; ++i)
        QTest::addRow("%d", i + 1) << int(Qt::Key_1 + i) << 0 << 10 + i;
    const struct {
        int key, tool;
    } letters[] = {{Qt::Key_T, 1}, {Qt::Key_L, 2}, {Qt::Key_O, 10}, {Qt::Key_A, 4}, {Qt::Key_E, 5},
                   {Qt::Key_I, 6}, {Qt::Key_S, 8}, {Qt::Key_Z, 9}};
    for (const auto &l : letters)
        QTest::addRow("%c", char(l.key)) << l.key << 0 << l.tool;
    QTest::newRow("shifted letter") << int(Qt::Key_L) << int(Qt::ShiftModifier) << 2;
    QTest::newRow("0 is the arrow") << int(Qt::Key_0) << 0 << 0;
    QTest::newRow("7 is the arrow") << int(Qt::Key_7) << 0 << 0;
    QTest::newRow("other letter") << int(Qt::Key_Q) << 0 << 0;
    QTest::newRow("punctuation") << int(Qt::Key_Comma) << 0 << 0;
    // A modifier pressed alone leaves the box tool in place, in contrast to an unassigned key such
    // as Q or a comma, which falls back to the arrow.
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << 10;
    QTest::newRow("alt alone") << int(Qt::Key_Alt) << int(Qt::AltModifier) << 10;
    QTest::newRow("control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 10;
    QTest::newRow("meta alone") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << 10;
    QTest::newRow("command with a letter") << int(Qt::Key_T) << int(Qt::ControlModifier) << 10;
}

void tst_PlotMouse::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, tool);
    Fixture f;
    // Starts from the box tool so that a key that does nothing (10) can be told from one that
    // returns to the arrow (0).
    f.choose(10);
    // The palette enables identify, data selection and zoom only for a plot
    // that shows data; this one shows none.
    for (const int dataTool : {6, 8, 9})
        emit f.plot->setPlotToolEnableState(dataTool, true);
    // The mask is tested before the &&, so this reads as Control held with some other key. Control
    // pressed on its own goes through the normal key event in the other branch.
    if (modifiers & Qt::ControlModifier && key != Qt::Key_Control) {
        // Command and a letter is a menu shortcut before it is a key.
        Modifiers command;
        command.control = true;
        // Called directly with Control set, so the canvas's own handling is tested whether or not
        // a menu shortcut would take the key first.
        f.plot->doKeyPress(key, command);
    } else {
        QTest::keyClick(f.plot, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(f.plot->getCurrentTool(), tool);
}

void tst_PlotMouse::dataToolKeysNeedPlottedData()
{
    Fixture f;
    f.choose(10);
    // Here the tools have not been enabled, and the keys must leave the box tool alone, not drop
    // to the arrow as an unassigned letter does.
    for (const Qt::Key key : {Qt::Key_I, Qt::Key_S, Qt::Key_Z}) {
        QTest::keyClick(f.plot, key);
        QCOMPARE(f.plot->getCurrentTool(), 10);
    }
}

void tst_PlotMouse::escapeUnselectsAndTells()
{
    Fixture f;
    f.plot->doSelectItems({f.a, f.b}, false);
    // The selection made above may have signalled; counting starts with the key.
    f.selectionSignals = 0;
    QTest::keyClick(f.plot, Qt::Key_Escape);
    QVERIFY(f.selected().isEmpty());
    // One signal for the whole change, although two boxes are unselected.
    QCOMPARE(f.selectionSignals, 1);
    // Nothing left to unselect: no news.
    QTest::keyClick(f.plot, Qt::Key_Escape);
    QCOMPARE(f.selectionSignals, 1);
}

void tst_PlotMouse::deleteRemovesTheSelection()
{
    Fixture f;
    f.plot->doSelectItems({f.a, f.b}, false);
    const Snapshot before(*f.plot);
    const int steps = f.steps();
    QTest::keyClick(f.plot, Qt::Key_Delete);
    QVERIFY(!f.plot->isValidOrderListIndex(f.a));
    QVERIFY(!f.plot->isValidOrderListIndex(f.b));
    // Both boxes go in one command, so a single undo brings the two of them back with their
    // entries and frames.
    QCOMPARE(f.steps(), steps + 1);
    f.window->undoStack()->undo();
    QVERIFY(Snapshot(*f.plot) == before);
}

// An interval of 10000 ms makes the second choice count as a double one however slow the machine
// is, and 1 ms makes it come too late after the short wait.
void tst_PlotMouse::toolChosenTwice_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("arrow twice selects all") << 0 << 10000 << true;
    QTest::newRow("arrow twice after the interval") << 0 << 1 << false;
    QTest::newRow("zoom twice unzooms") << 9 << 10000 << true;
    QTest::newRow("zoom twice after the interval") << 9 << 1 << false;
}

void tst_PlotMouse::toolChosenTwice()
{
    QFETCH(int, tool);
    QFETCH(int, interval);
    QFETCH(bool, doubleClick);
    Fixture f;
    Axis &x = f.plot->getPlotSettings().axisOptions.x;
    // Both ends of the X axis are fixed beforehand so that unzooming has something to release:
    // isFixBoth() turns false when the double choice took effect and stays true when it did not.
    x.limits.setFixBoth();
    QApplication::setDoubleClickInterval(interval);
    // The slot is called directly because choose() would wait until the double-click interval has
    // passed, which is the very thing under test.
    f.plot->receiveCurrentToolChanged(tool);
    if (!doubleClick) {
        QTest::qWait(interval + 20);
        // On a loaded machine the wait can end in its sleep, past the timer
        // without having run it.
        QCoreApplication::processEvents();
    }
    f.plot->receiveCurrentToolChanged(tool);
    // An arrow double choice selects the two boxes of the fixture, hence 2. The boxes are
    // unselected at the start, so a late second choice leaves 0.
    if (tool == 0)
        QCOMPARE(f.selected().size(), doubleClick ? 2 : 0);
    else
        QCOMPARE(x.limits.isFixBoth(), !doubleClick);
    QCOMPARE(f.plot->getPreviousTool(), tool);
}

void tst_PlotMouse::cursors_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("cursor");
    // Indexed by tool number: tool 9, for example, must show cursor 3, the one
    // zoomCursorFollowsOption() starts from.
    const int ids[16] = {-1, -2, 5, 5, 5, 1, 2, -1, 6, 3, 5, 5, 5, 5, 5, 5};
    for (int t = 0; t < 16; ++t)
        QTest::addRow("tool %d", t) << t << ids[t];
}

void tst_PlotMouse::cursors()
{
    QFETCH(int, tool);
    QFETCH(int, cursor);
    Fixture f;
    // Another tool is chosen first so that the one under test is a real change. Tool 1 is preceded
    // by 2, the others by 1.
    f.choose(tool == 1 ? 2 : 1);
    f.choose(tool);
    QCOMPARE(f.plot->getCursorId(), cursor);
    // Checks that the widget really got the cursor. Cursors made from pixmaps all report the same
    // shape in Qt, so the id compared above is the sharper test.
    QCOMPARE(f.plot->cursor().shape(),
             app()->getMPCursor(MPCursors::CursorId(cursor)).shape());
}

void tst_PlotMouse::zoomCursorFollowsOption()
{
    Fixture f;
    f.choose(9);
    // A widget receives moves without a pressed button only while mouse tracking is on, and the
    // zoom cursor has to follow Option with no button down.
    QVERIFY(f.plot->hasMouseTracking());
    QCOMPARE(f.plot->getCursorId(), 3);
    // The live modifiers follow the key events here, as the GUI tests need.
    QTest::keyPress(f.plot, Qt::Key_Alt, Qt::AltModifier);
    move(f.plot, QPointF(200, 200), Qt::NoButton, Qt::AltModifier);
    QCOMPARE(f.plot->getCursorId(), 4);
    QTest::keyRelease(f.plot, Qt::Key_Alt, Qt::NoModifier);
    move(f.plot, QPointF(210, 200), Qt::NoButton, Qt::NoModifier);
    QCOMPARE(f.plot->getCursorId(), 3);
    f.choose(0);
    // Tracking is wanted for the zoom tool and must end with it.
    QVERIFY(!f.plot->hasMouseTracking());
}

void tst_PlotMouse::handleDrags_data()
{
    QTest::addColumn<int>("kind"); // 0 box corner, 1 line end with Shift, 2 polygon point
    QTest::addColumn<Path>("path");
    QTest::addColumn<int>("modifiers");
    // A's lower right corner goes from (200,150) to (230,160) while the opposite corner stays at
    // (100,100), so the frame becomes 130 by 60.
    QTest::newRow("box corner") << 0 << line(QPoint(200, 150), QPoint(230, 160)) << int(Qt::NoModifier);
    // The line runs from (200,100) to (300,100). With its end at (340,104) it would slope by less
    // than 2 degrees, so the nearest step of 45 degrees is the horizontal.
    QTest::newRow("line end with shift") << 1 << line(QPoint(300, 100), QPoint(340, 104)) << int(Qt::ShiftModifier);
    QTest::newRow("polygon point") << 2 << line(QPoint(400, 200), QPoint(420, 230)) << int(Qt::NoModifier);
}

void tst_PlotMouse::handleDrags()
{
    QFETCH(int, kind);
    QFETCH(Path, path);
    QFETCH(int, modifiers);
    Fixture f;
    int entry = f.a;
    f.window->setNoUndo(true);
    if (kind == 1)
        entry = f.window->buildAddObject(PlotObject(new LineObject(QLineF(f.plot->MapPtLowToRef(QPointF(200, 100)),
                                                                          f.plot->MapPtLowToRef(QPointF(300, 100))),
                                                                   Attributes())),
                                         1, -1, false, false);
    if (kind == 2) {
        auto *poly = new PolygonObject(Attributes());
        poly->setPolyPoints(f.plot->MapVectorLowToRef({QPointF(400, 200), QPointF(480, 200), QPointF(440, 260)}));
        // The polygon is built from bare attributes, so its frame has to be derived from the
        // points by hand before it is added.
        poly->setFrame(PolygonObject::getVectorFrame(poly->getPolyPoints()));
        entry = f.window->buildAddObject(PlotObject(poly), 1, -1, false, false);
    }
    f.window->setNoUndo(false);
    f.plot->doSelectItems({entry}, false);
    // Puts the polygon in the inner selection level, where its points and not its outer frame
    // answer the mouse.
    if (kind == 2)
        f.plot->getOrderList()[entry].setSelLevel1(true);
    const Snapshot before(*f.plot);
    const int steps = f.steps();
    drag(f.plot, path, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.steps(), steps + 1);
    if (kind == 0) {
        QCOMPARE(f.plot->getObjectFrame(f.plot->getOrderList().at(entry).index, 5), QRectF(100, 100, 130, 60));
    } else if (kind == 1) {
        // Held to steps of 45 degrees: the end stays on the line's level.
        const QLineF l = static_cast<LineObject *>(f.plot->getOrderListObject(entry))->getLine();
        QCOMPARE(f.plot->MapPtRefToLow(l.p1()), QPointF(200, 100));
        QCOMPARE(f.plot->MapPtRefToLow(l.p2()).y(), 100.0);
        // The end lies 140 points across but about 140.06 along the slope, so the exact x depends
        // on which length is kept when the angle is held. A lower bound is enough to show that the
        // end followed the mouse.
        QVERIFY(f.plot->MapPtRefToLow(l.p2()).x() > 330);
    } else {
        auto *poly = static_cast<PolygonObject *>(f.plot->getOrderListObject(entry));
        QCOMPARE(f.plot->MapPtRefToLow(poly->getPolyPoints().at(0)), QPointF(420, 230));
    }
    f.window->undoStack()->undo();
    QVERIFY(Snapshot(*f.plot) == before);
}

// The page measures 540 by 540 points, and the presses at 543 and 546 fall on the strip just
// outside its edge. The expected size is the old one plus the distance dragged: 540 + (603 - 543)
// = 600.
void tst_PlotMouse::pageGrowBox_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QSizeF>("page"); // invalid: unchanged and not marked changed
    // The mouse also moves 40 to the right, which the bottom strip ignores.
    QTest::newRow("bottom strip: height only") << QPoint(300, 543) << QPoint(340, 603) << 0 << QSizeF(540, 600);
    QTest::newRow("right strip: width only") << QPoint(543, 300) << QPoint(603, 340) << 0 << QSizeF(600, 540);
    QTest::newRow("corner") << QPoint(543, 543) << QPoint(603, 583) << 0 << QSizeF(600, 580);
    QTest::newRow("outer border of the strip") << QPoint(300, 546) << QPoint(300, 606) << 0 << QSizeF(540, 600);
    // Dragging up by 540 would leave a page of height 0. The size must stay as it was and the
    // window must not be marked as changed.
    QTest::newRow("zero area applies nothing") << QPoint(300, 543) << QPoint(300, 3) << 0 << QSizeF();
}

void tst_PlotMouse::pageGrowBox()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(int, modifiers);
    QFETCH(QSizeF, page);
    Fixture f;
    f.window->setWindowChanged(false);
    const QRectF port = f.plot->getPlotSettings().dimensions.portRect;
    // Guards the numbers in the data rows, which are meaningless for any other starting size.
    QCOMPARE(port, QRectF(0, 0, 540, 540));
    drag(f.plot, line(press, release), Qt::KeyboardModifiers(modifiers));
    const QRectF after = f.plot->getPlotSettings().dimensions.portRect;
    // A default QSizeF is invalid, which marks the row where nothing may be applied.
    if (!page.isValid()) {
        QCOMPARE(after, port);
        QVERIFY(!f.window->isWindowChanged());
        return;
    }
    QCOMPARE(after.size(), page);
    QVERIFY(f.window->isWindowChanged());
    f.window->undoStack()->undo();
    QCOMPARE(f.plot->getPlotSettings().dimensions.portRect, port);
}

void tst_PlotMouse::pageStaysOnThePaperAt200Percent()
{
    Fixture f;
    // Switched on for this test; init() turns it off again before the next one.
    app()->setLimitPlotSizeToPaperBoundary(true);
    const QRect paper = GetPageSetup(0).getRect();
    f.plot->ChangePlotResolution(144);
    // Taken after the resolution change, so its corner is the page's corner in pixels at 200 %.
    // The press 3 pixels beyond it lands on the grow box.
    const QRectF screen = f.plot->getScreenPort();
    // Far beyond the paper: the page stops at the paper's size in points.
    const QPoint press(int(screen.right()) + 3, int(screen.bottom()) + 3);
    drag(f.plot, line(press, press + QPoint(4000, 4000)));
    const QSizeF size = f.plot->getPlotSettings().dimensions.portRect.size();
    // The 4000 pixels dragged are 2000 points at this scale. The limit has to be applied in
    // points: a mix-up with pixels would give a size off by a factor of two.
    QCOMPARE(size, QSizeF(paper.width(), paper.height()));
}

void tst_PlotMouse::plotFrameResizeIsUndone()
{
    Fixture f;
    f.window->setNoUndo(true);
    const int frame = f.window->buildAddObject(PlotObject(new PlotDataObject(Attributes())), 1, 0, false, false);
    f.window->setNoUndo(false);
    f.plot->doSelectItems({frame}, false);
    const QRectF plotRect = f.plot->getPlotSettings().dimensions.plotRect;
    const QRectF handles = f.plot->getListItemFrame(frame, 5, true);
    // One pixel inside the frame's lower right corner, so that the press hits the resize handle.
    const QPoint corner = handles.bottomRight().toPoint() - QPoint(1, 1);
    const int steps = f.steps();
    drag(f.plot, line(corner, corner - QPoint(100, 60)));
    // The new rectangle is only required to differ; what the test pins down is the single undo
    // step and the exact return to the old rectangle.
    QVERIFY(f.plot->getPlotSettings().dimensions.plotRect != plotRect);
    QCOMPARE(f.steps(), steps + 1);
    f.window->undoStack()->undo();
    QCOMPARE(f.plot->getPlotSettings().dimensions.plotRect, plotRect);
}

void tst_PlotMouse::axisColourSlot_data()
{
    QTest::addColumn<int>("whichAxis");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("changedAxis"); // index into X, Y, X2, Y2; -1 none
    // Axis codes and records are ordered differently: code 2 means Y2, the fourth record, and code
    // 3 means X2, the third. Using the code as an index would colour the wrong axis in both rows.
    QTest::newRow("Y2 is the fourth record") << 2 << 5 << 3;
    QTest::newRow("X2 is the third record") << 3 << 5 << 2;
    QTest::newRow("X") << 0 << 4 << 0;
    // The axes start with colour 1, so asking for 1 changes nothing and must cause neither a
    // signal nor a rebuild.
    QTest::newRow("the colour it has") << 1 << 1 << -1;
    QTest::newRow("no such axis") << 4 << 5 << -1;
    QTest::newRow("no axis") << -1 << 5 << -1;
}

void tst_PlotMouse::axisColourSlot()
{
    QFETCH(int, whichAxis);
    QFETCH(int, value);
    QFETCH(int, changedAxis);
    Fixture f;
    AxisOptions &axes = f.plot->getPlotSettings().axisOptions;
    // A common starting colour makes a change to any of the four visible, including one to an axis
    // that was not meant.
    for (Axis *axis : {&axes.x, &axes.y, &axes.x2, &axes.y2})
        axis->axisColor = 1;
    // A copy of the master settings, to show later that a call which changes no axis leaves them
    // alone too.
    const PlotSettings style = GetMasterPlotSettings();
    QStringList news;
    QObject::connect(f.plot, &Plot::rebuildThePlot, f.plot, [&news] { news << "rebuild"; });
    QObject::connect(f.plot, &Plot::selectionChanged, f.plot, [&news] { news << "selection"; });
    f.plot->receiveAxisColorChanged(whichAxis, value);
    Axis *records[4] = {&axes.x, &axes.y, &axes.x2, &axes.y2};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(records[i]->axisColor), i == changedAxis ? value : 1);
    // The panels hear of the change before the rebuild, which tells them again.
    QCOMPARE(news.value(0), changedAxis >= 0 ? QStringLiteral("selection") : QString());
    QCOMPARE(news.contains("rebuild"), changedAxis >= 0);
    if (changedAxis < 0)
        QVERIFY(GetMasterPlotSettings() == style);
}

MP_TEST_MAIN(tst_PlotMouse)
// The label and table editors answer with a text; each run counts the
// editors that were opened.
struct EditorAnswers {
    // Counted inside the hooks, so the numbers say how many editors were run and not merely how
    // many items changed.
    int labels = 0, tables = 0;
    EditorAnswers()
    {
        // The hook runs in place of the modal dialog, which would otherwise wait for a user. It
        // captures this, so the object has to stay alive while editors can open, and its
        // destructor takes the hooks out again.
        LabelEditor::setExecHook([this](LabelEditor &editor) {
            ++labels;
            editor.textEdit()->setPlainText(QStringLiteral("typed"));
            editor.accept();
            return editor.result();
        });
        TableEditor::setExecHook([this](TableEditor &editor) {
            ++tables;
            QTableWidget *grid = editor.grid();
            // A table without rows or columns would not take the cell, so the grid is grown to at
            // least 1 by 1 before the item is set.
            grid->setRowCount(qMax(1, grid->rowCount()));
            grid->setColumnCount(qMax(1, grid->columnCount()));
            grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("cell")));
            editor.accept();
            return editor.result();
        });
    }
    ~EditorAnswers()
    {
        // Left in place, the hooks would point at counters that no longer exist.
        LabelEditor::setExecHook(nullptr);
        TableEditor::setExecHook(nullptr);
    }
};

// The real rebuild for as long as this lives; the other tests' plots have no
// data and are never built.
struct RealRebuild {
    // The build hook is shared by all plots, so it is removed again when the scope ends. Tests
    // declare this object before their window, which makes the window go first.
    RealRebuild() { installPlotRebuild(); }
    ~RealRebuild() { Plot::setBuildHook(nullptr); }
};

// The built plot frame of a plot window, selected with its inner element
// (axis or pie slice) `id` picked.
static int pickFrameElement(Plot *plot, int id)
{
    const int frame = plot->findNthObjectOfType(plot->findPlotGroupIndex(), PlotDataObjectType, -1, 1);
    // No usable frame gives -1, and callers check for a result above 0 before they go on.
    if (frame <= 0)
        return -1;
    plot->doSelectItems({frame}, false);
    // Marks the frame as selected at the inner level, which goes together with the id set below:
    // the mouse then acts on the axis or slice and not on the whole frame.
    plot->getOrderList()[frame].setSelLevel1(true);
    auto *object = static_cast<PlotDataObject *>(plot->getOrderListObject(frame));
    object->axisId = object->nextId = short(id);
    return frame;
}

// A slice dragged out along its radius with the mouse: its steps are one
// undo step, and undo puts it back.
void tst_PlotMouse::pieSliceDrag()
{
    RealRebuild rebuild;
    // The equal values 1 and 1 divide the pie into two halves.
    Sheet sheet({{1, 2}, {1, 1}});
    DataMouse::Window w(PlotTypes::Pie);
    addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
    // build() gives a value that counts as false when it succeeds, hence the negation.
    QVERIFY(!w.build());
    QCOMPARE(int(w.settings().pieInfo.segmentCount), 2);
    QVERIFY(pickFrameElement(w.plot, 0) > 0);
    w.window->setWindowChanged(false);
    // A copy, since the drag changes the live settings and the old rectangles and handles are
    // needed for comparison afterwards.
    const PieInfo before = w.settings().pieInfo;
    // The first slice is the right half: press inside it, drag to the right.
    const QRectF pie = w.plot->MapRectLowToScreen(w.plot->MapRectRefToLow(before.segmentRects.at(0)));
    // A quarter of the width to the right of the centre is halfway out to the edge, well within
    // the right half of the pie.
    const QPoint press = QPointF(pie.center().x() + pie.width() / 4, pie.center().y()).toPoint();
    const int steps = w.steps();
    drag(w.plot, line(press, press + QPoint(40, 0)));
    QCOMPARE(w.plot->getActionState(), 0);
    QCOMPARE(w.steps(), steps + 1);
    QVERIFY(w.window->isWindowChanged());
    const QRectF moved = w.settings().pieInfo.segmentRects.at(0);
    // Compares page coordinates for the direction alone; how far the slice slides along its radius
    // for a 40 pixel drag is left open.
    QVERIFY(w.plot->MapRectRefToLow(moved).center().x() > w.plot->MapRectRefToLow(before.segmentRects.at(0)).center().x());
    // The other slice stays.
    QCOMPARE(w.settings().pieInfo.segmentRects.at(1), before.segmentRects.at(1));
    w.window->undoStack()->undo();
    QCOMPARE(w.settings().pieInfo.segmentRects.at(0), before.segmentRects.at(0));
    // The slice's handles move along with it, so undo has to restore them together with the
    // rectangle.
    QCOMPARE(w.settings().pieInfo.handles1.at(0), before.handles1.at(0));
    w.window->undoStack()->redo();
    QCOMPARE(w.settings().pieInfo.segmentRects.at(0), moved);
}

void tst_PlotMouse::axisMove_data()
{
    QTest::addColumn<int>("axis"); // 0 X, 1 Y
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("key"); // an arrow key in place of the drag, 0 none
    // The X axis runs horizontally, so a vertical drag detaches it from the frame, while the
    // (40,0) of the next row lies along the axis and must leave it in place.
    QTest::newRow("X dragged down") << 0 << QPoint(0, 30) << true << 0;
    QTest::newRow("X dragged along itself") << 0 << QPoint(40, 0) << false << 0;
    QTest::newRow("Y dragged left") << 1 << QPoint(-30, 0) << true << 0;
    QTest::newRow("Y nudged left by the arrow key") << 1 << QPoint() << true << int(Qt::Key_Left);
}

// A selected axis dragged across its direction leaves the frame; along it,
// the drag is held to the axis's one direction and moves nothing. A move is
// one undo step, and undo puts the axis back.
void tst_PlotMouse::axisMove()
{
    QFETCH(int, axis);
    QFETCH(QPoint, by);
    QFETCH(bool, moves);
    QFETCH(int, key);
    RealRebuild rebuild;
    Sheet sheet(DataMouse::tenRows());
    DataMouse::Window w(PlotTypes::Line);
    addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
    // Fixed ranges keep the scales from being chosen anew from the data when the move causes a
    // rebuild.
    DataMouse::fixAxis(w.settings().axisOptions.x, 0, 10);
    DataMouse::fixAxis(w.settings().axisOptions.y, 0, 20);
    QVERIFY(!w.build());
    const int frame = pickFrameElement(w.plot, axis);
    QVERIFY(frame > 0);
    w.window->setWindowChanged(false);
    // Kept by value, because the move changes the position stored in the settings.
    const AxisPosition before = w.settings().axisFromCode(axis)->position;
    const auto *object = static_cast<PlotDataObject *>(w.plot->getOrderListObject(frame));
    // The frame is taken in screen coordinates, as the press point is computed from it.
    const QRectF band = object->getSelectedAxisFrame(w.plot, true);
    QVERIFY(band.isValid());
    // A quarter along the axis, away from the frame's middle handles.
    const QPoint press = (band.topLeft() + (band.bottomRight() - band.topLeft()) / 4).toPoint();
    // Attached after the first build, so it records just the rebuilds that the drag or the key
    // asks for.
    QSignalSpy rebuilds(w.plot, &Plot::rebuildThePlot);
    const int steps = w.steps();
    // The arrow key has to lead to the same result as a drag: a changed position, a rebuild and
    // one undo step.
    if (key) {
        QTest::keyClick(w.plot, Qt::Key(key));
    } else {
        QTest::mousePress(w.plot, Qt::LeftButton, Qt::NoModifier, press);
        move(w.plot, press + by / 2, Qt::LeftButton, Qt::NoModifier);
        // Checked in the middle of the drag: state 120 shows that the axis and not the whole frame
        // has been taken hold of, also in the row where the axis cannot move.
        QCOMPARE(w.plot->getActionState(), 120);
        move(w.plot, press + by, Qt::LeftButton, Qt::NoModifier);
        QTest::mouseRelease(w.plot, Qt::LeftButton, Qt::NoModifier, press + by);
        QCOMPARE(w.plot->getActionState(), 0);
    }
    const AxisPosition after = w.settings().axisFromCode(axis)->position;
    QCOMPARE(after == before, !moves);
    QCOMPARE(rebuilds.isEmpty(), !moves);
    // A moved axis is placed by percentage, whatever mode its position had before.
    if (moves)
        QCOMPARE(int(after.mode), int(AxisPosition::ByPercent));
    // The release marks the window changed whether or not the axis moved.
    QVERIFY(w.window->isWindowChanged());
    QCOMPARE(w.steps(), steps + (moves ? 1 : 0));
    if (!moves)
        return;
    w.window->undoStack()->undo();
    QVERIFY(w.settings().axisFromCode(axis)->position == before);
    w.window->undoStack()->redo();
    QVERIFY(w.settings().axisFromCode(axis)->position == after);
}

void tst_PlotMouse::focusLoss_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<Points>("clicks");
    QTest::addColumn<int>("state");   // the action state before the focus goes
    QTest::addColumn<int>("added");   // objects left on the plot
    // Two points already make a line worth keeping, while the single point of the next row is
    // thrown away.
    QTest::newRow("polygon of two points stays") << 13 << Points{{100, 250}, {200, 250}} << 80 << 1;
    QTest::newRow("polygon of one point goes") << 13 << Points{{100, 250}} << 80 << 0;
    QTest::newRow("curve of two anchors stays") << 15 << Points{{100, 250}, {250, 250}} << 100 << 1;
}

// Losing the focus ends what is being built and returns to the arrow tool.
void tst_PlotMouse::focusLoss()
{
    QFETCH(int, tool);
    QFETCH(Points, clicks);
    QFETCH(int, state);
    QFETCH(int, added);
    Fixture f;
    f.choose(tool);
    const int steps = f.steps();
    // No key ends the construction here, so the focus event meets a polygon or curve that is still
    // open, as the state check confirms.
    clickEach(f.plot, clicks);
    QCOMPARE(f.plot->getActionState(), state);
    // The event is sent to the canvas directly, so the test does not depend on the window having
    // the real focus.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(f.plot, &out);
    QCOMPARE(f.plot->getActionState(), 0);
    QCOMPARE(f.plot->getNewItem(), -1);
    QCOMPARE(f.plot->getCurrentTool(), 0);
    QCOMPARE(f.added().size(), added);
    // An object that is kept is one undo step and a discarded one is none, so the number of added
    // objects serves for both.
    QCOMPARE(f.steps(), steps + added);
}

void tst_PlotMouse::editorsOfTheTextAndArrowTools_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("onLabel");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("labelEditors");
    QTest::addColumn<int>("tableEditors");
    QTest::addColumn<int>("addedItems");
    QTest::newRow("arrow, double click on a label edits it") << 0 << true << true << 1 << 0 << 0;
    // The counterpart of the double click: one click on the label must open no editor and push
    // nothing on the undo stack.
    QTest::newRow("arrow, one click on a label selects") << 0 << true << false << 0 << 0 << 0;
    QTest::newRow("text, double click on a label edits it") << 1 << true << true << 1 << 0 << 0;
    QTest::newRow("text, click on the empty page adds a label") << 1 << false << false << 1 << 0 << 1;
    QTest::newRow("table, click on the empty page adds a table") << 4 << false << false << 0 << 1 << 1;
}

// The mouse reaches the item editors: a double click on the clicked item
// opens its editor, the text and table tools add an item on empty canvas;
// each change is one undo step and the tool goes back to the arrow.
void tst_PlotMouse::editorsOfTheTextAndArrowTools()
{
    QFETCH(int, tool);
    QFETCH(bool, onLabel);
    QFETCH(bool, doubleClick);
    QFETCH(int, labelEditors);
    QFETCH(int, tableEditors);
    QFETCH(int, addedItems);
    Fixture f(true);
    // The canvas asks for a tool through a signal. -1 is no tool, so it stays recognisable if the
    // request does not come.
    int requested = -1;
    QObject::connect(f.plot, &Plot::changeCurrentTool, f.plot, [&](int t) { requested = t; });
    f.choose(tool);
    // In place before the first click, because an editor opened without the hooks would block the
    // test.
    EditorAnswers answers;
    MessageCatcher messages;
    const int steps = f.steps();
    // The point (600,500) lies away from both boxes and the label, so a click there meets empty
    // canvas.
    const QPoint at = onLabel ? f.frame(f.label).center().toPoint() : QPoint(600, 500);
    // QTest's double click is the double-click event alone; the click
    // before it is the first click of the pair.
    QTest::mouseClick(f.plot, Qt::LeftButton, Qt::NoModifier, at);
    if (doubleClick)
        QTest::mouseDClick(f.plot, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(answers.labels, labelEditors);
    QCOMPARE(answers.tables, tableEditors);
    QCOMPARE(f.added().size(), addedItems);
    // None of these actions may bring up a message to the user.
    QVERIFY(messages.texts.isEmpty());
    // An editor that was opened is answered with a text, so it means exactly one change: either
    // the edited label or the item added.
    const bool changed = labelEditors + tableEditors > 0;
    QCOMPARE(f.steps(), steps + (changed ? 1 : 0));
    // The label keeps its entry when it is edited, so its new text is found at the old index; the
    // text of an added label is looked up through added().
    if (labelEditors && onLabel)
        QCOMPARE(f.plot->getOrderListLabel(f.label)->getText(), QStringLiteral("typed"));
    if (addedItems && tool == 1)
        QCOMPARE(f.plot->getOrderListLabel(f.added().first())->getText(), QStringLiteral("typed"));
    // Required just where an item was added; for editing an existing label the request is not
    // checked.
    if (addedItems)
        QCOMPARE(requested, 0);
}

#include "tst_plotmouse.moc"
