/*
 * Draws polygons over small scatter plots and checks which worksheet cells end up masked. The
 * Masking fixture joins a sheet to a plot window with fixed axes, so a polygon given in fractions
 * of the frame encloses known points. The tests call maskDataValues directly or send clicks and
 * keys to the plot, then read the mask bits back from the sheet's columns. Without alt, points
 * outside the polygon are masked and those inside are shown; with alt, the inside is masked and
 * the rest stays as it was. The masking step lands on the data window's undo stack, while the plot
 * window's own stack must not grow.
 */
#include "plot/windows/DataMouseWindow.h"

#include "core/Accessors.h"
#include "data/window/DataWindowCommands.h"
#include "plot/objects/PlotObject.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QtTest>

#include <cmath>

using namespace DataMouse;

namespace
{

// Ten points (i, 2i + 1) on a scatter plot of X 0..10 and Y 0..20: point i
// lies i / 10 across and (2i + 1) / 20 up the axis frame.
struct Masking {
    // Declared before the plot window, so the sheet is built first and outlives the window that
    // plots it.
    Sheet sheet;
    Window w;
    // An emptyRow of -1 matches no row and leaves every Y cell filled.
    explicit Masking(int emptyRow = -1, int rows = 10)
        : sheet(columns(emptyRow), rows), w(2)
    {
        addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
        fixAxis(w.settings().axisOptions.x, 0, 10);
        fixAxis(w.settings().axisOptions.y, 0, 20);
    }
    static QVector<QVector<double>> columns(int emptyRow)
    {
        QVector<double> x, y;
        for (int i = 0; i < 10; ++i) {
            x << i;
            y << (i == emptyRow ? Empty : 2 * i + 1);
        }
        return {x, y};
    }
    // The polygon by fractions of the axis frame, in high resolution.
    QVector<QPointF> polygon(const QVector<QPointF> &fractions)
    {
        // Page coordinates grow downward, so the up fraction is taken off the bottom edge: 0.4 up
        // lies at bottom - 0.4 * height.
        const QRectF f = w.settings().getHiResAxis();
        QVector<QPointF> out;
        for (const QPointF &p : fractions)
            out << QPointF(f.left() + p.x() * f.width(), f.bottom() - p.y() * f.height());
        return out;
    }
    // Rows come out in ascending order, so the expected lists must be ascending too.
    QVector<int> masked(int column) const
    {
        QVector<int> rows;
        for (int r = 0; r < 10; ++r)
            if (sheet.window->getColumn(column)->isMasked(r))
                rows << r;
        return rows;
    }
    // QUndoStack::count() includes steps that were undone, so the tests compare it with an earlier
    // count.
    int undoSteps() const { return sheet.window->undoStack()->count(); }
};

// Around points 4 and 5.
const QVector<QPointF> AroundTwo{{0.35, 0.4}, {0.55, 0.4}, {0.55, 0.6}, {0.35, 0.6}, {0.35, 0.4}};
const QVector<int> AllBut45{0, 1, 2, 3, 6, 7, 8, 9};

} // namespace

class tst_DataMasking : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installPlotRebuild(); }
    // The short interval lets drawingWithTheMouse() wait it out between clicks without slowing the
    // run.
    void init() { QApplication::setDoubleClickInterval(20); }
    void cases_data();
    void cases();
    void aGroupPastItsWindowChangesNothing();
    void undoAndClearingTheSelection();
    void theUndoRecordCoversTheChangedCells();
    void drawingWithTheMouse_data();
    void drawingWithTheMouse();
};

void tst_DataMasking::cases_data()
{
    QTest::addColumn<QVector<QPointF>>("fractions");
    // Becomes the alt modifier, which turns the masking from outside the polygon to inside.
    QTest::addColumn<bool>("option");
    QTest::addColumn<int>("emptyRow");
    QTest::addColumn<QVector<int>>("premasked"); // Y cells masked before
    QTest::addColumn<QVector<int>>("maskedY");
    QTest::addColumn<QVector<int>>("maskedX");
    QTest::newRow("around two of ten") << AroundTwo << false << -1 << QVector<int>{} << AllBut45 << AllBut45;
    // Y cell 4 starts masked but lies inside, at (0.4, 0.45), so it must come back.
    QTest::newRow("inside shown again") << AroundTwo << false << -1 << QVector<int>{4} << AllBut45 << AllBut45;
    QTest::newRow("option masks inside") << AroundTwo << true << -1 << QVector<int>{} << QVector<int>{4, 5}
                                         << QVector<int>{4, 5};
    // Row 8 starts masked in Y alone. It lies outside and keeps its mask, and its X cell is
    // expected to take one as well.
    QTest::newRow("option keeps the others") << AroundTwo << true << -1 << QVector<int>{8} << QVector<int>{4, 5, 8}
                                             << QVector<int>{4, 5, 8};
    // A triangle, closed: four points.
    QTest::newRow("triangle masks") << QVector<QPointF>{{0.05, 0.0}, {0.6, 0.0}, {0.05, 0.5}, {0.05, 0.0}} << false
                                    << -1 << QVector<int>{} << QVector<int>{0, 3, 4, 5, 6, 7, 8, 9}
                                    << QVector<int>{0, 3, 4, 5, 6, 7, 8, 9};
    // The closing point repeats the first, so three entries are only two corners and enclose
    // nothing; no undo step is expected either.
    QTest::newRow("two points do nothing") << QVector<QPointF>{{0.05, 0.0}, {0.6, 0.0}, {0.05, 0.0}} << false << -1
                                           << QVector<int>{} << QVector<int>{} << QVector<int>{};
    // Row 4 has no Y value and so no point to enclose. Its X cell is masked with the outsiders,
    // but the empty Y cell takes no mask.
    QTest::newRow("an empty Y cell") << AroundTwo << false << 4 << QVector<int>{} << QVector<int>{0, 1, 2, 3, 6, 7, 8, 9}
                                     << QVector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9};
}

void tst_DataMasking::cases()
{
    QFETCH(QVector<QPointF>, fractions);
    QFETCH(bool, option);
    QFETCH(int, emptyRow);
    QFETCH(QVector<int>, premasked);
    QFETCH(QVector<int>, maskedY);
    QFETCH(QVector<int>, maskedX);
    Masking m(emptyRow);
    QVERIFY(!m.w.build());
    // Done before the undo count is read, so a step made here cannot be taken for one of
    // maskDataValues().
    for (int r : premasked)
        m.sheet.mask(1, r);
    Modifiers modifiers;
    modifiers.alt = option;
    const int steps = m.undoSteps();
    m.w.plot->maskDataValues(m.polygon(fractions), modifiers);
    QCOMPARE(m.masked(1), maskedY);
    QCOMPARE(m.masked(0), maskedX);
    const bool changed = maskedY != premasked;
    // Four entries are the least that enclose an area: three corners and the repeated first one.
    QCOMPARE(m.undoSteps(), steps + (fractions.size() >= 4 ? 1 : 0));
    // The plot is rebuilt from the points left shown.
    if (changed)
        QCOMPARE(m.w.plot->getMarkerPts().size(), 10 - maskedX.size());
}

void tst_DataMasking::aGroupPastItsWindowChangesNothing()
{
    // The first group is sound and its polygon would mask eight rows, yet its sheet must stay
    // untouched too: one bad group stops the whole masking.
    Masking m;
    QVERIFY(!m.w.build());
    Sheet shorter(Masking::columns(-1));
    // The second group's window lost rows after the plot was made.
    addGroup(m.w.plot->getPlotSelection(), shorter, {0, 1}, {}, false, 0, 40);
    const int steps = m.undoSteps();
    m.w.plot->maskDataValues(m.polygon(AroundTwo), Modifiers());
    QVERIFY(m.masked(1).isEmpty());
    QVERIFY(m.masked(0).isEmpty());
    QCOMPARE(m.undoSteps(), steps);
}

void tst_DataMasking::undoAndClearingTheSelection()
{
    Masking m;
    QVERIFY(!m.w.build());
    // A mask set by hand on a cell that the polygon will show again. After the undo it must be
    // back, which proves that undo restores the old bits and does not merely clear them.
    m.sheet.mask(0, 4);
    m.w.plot->maskDataValues(m.polygon(AroundTwo), Modifiers());
    QCOMPARE(m.masked(1), AllBut45);
    m.sheet.window->undoStack()->undo();
    QVERIFY(m.masked(1).isEmpty());
    QCOMPARE(m.masked(0), QVector<int>{4});
    m.sheet.window->undoStack()->redo();
    QCOMPARE(m.masked(1), AllBut45);
    // The data-selection tool's double click: everything plotted is shown
    // again, also cells masked by other means.
    m.sheet.mask(1, 4);
    m.w.plot->receiveDataSelectionDblClick();
    QVERIFY(m.masked(1).isEmpty());
    QVERIFY(m.masked(0).isEmpty());
    QCOMPARE(m.w.plot->getMarkerPts().size(), 10);
    // Takes back only the clearing: the eight rows from the polygon return together with row 4,
    // masked by hand.
    m.sheet.window->undoStack()->undo();
    QCOMPARE(m.masked(1), (QVector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9}));
}

void tst_DataMasking::theUndoRecordCoversTheChangedCells()
{
    // A window far wider and longer than what is plotted.
    QVector<QVector<double>> columns(20);
    // Values repeat every ten rows, so rows far below the plotted ones hold the same coordinates
    // as rows 0 to 9.
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 2000; ++r)
            columns[c] << r % 10;
    Sheet sheet(columns);
    Window w(2);
    addGroup(w.plot->getPlotSelection(), sheet, {0, 1}, {}, false, 0, 9);
    fixAxis(w.settings().axisOptions.x, 0, 10);
    fixAxis(w.settings().axisOptions.y, 0, 10);
    QVERIFY(!w.build());
    QUndoStack *stack = sheet.window->undoStack();
    const int steps = stack->count();
    // Around the points 2, 3 and 4 of (i, i).
    const QRectF f = w.settings().getHiResAxis();
    const auto at = [&f](double across, double up) {
        return QPointF(f.left() + across * f.width(), f.bottom() - up * f.height());
    };
    w.plot->maskDataValues({at(0.15, 0.15), at(0.45, 0.15), at(0.45, 0.45), at(0.15, 0.45), at(0.15, 0.15)},
                           Modifiers());
    QCOMPARE(stack->count(), steps + 1);
    int records = 0;
    // The old count is the index of the command just pushed. Its children are walked because the
    // mask changes sit inside that one step.
    const QUndoCommand *macro = stack->command(steps);
    for (int i = 0; i < macro->childCount(); ++i)
        if (auto *cells = DWin_PgmCells::ofKind(const_cast<QUndoCommand *>(macro->child(i)),
                                                DWin_PgmCommand::SetMaskBitId))
            records += cells->recordCount();
    // Seven Y cells and seven X cells changed; nothing else is kept.
    QCOMPARE(records, 14);
    QCOMPARE(sheet.window->getColumn(2)->isMasked(0), false);
    // Row 10 holds 0 like row 0, which is masked, but it lies past the last plotted row 9 and must
    // be left alone.
    QCOMPARE(sheet.window->getColumn(1)->isMasked(10), false);
}

void tst_DataMasking::drawingWithTheMouse_data()
{
    QTest::addColumn<int>("ending"); // 0 double click at C, 1 click near A, 2 Escape after two, 3 Delete after one
    QTest::addColumn<QVector<int>>("maskedY");
    const QVector<int> outsideTriangle{0, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("double click at the last point") << 0 << outsideTriangle;
    QTest::newRow("click near the first point") << 1 << outsideTriangle;
    QTest::newRow("escape after two points") << 2 << QVector<int>{};
    QTest::newRow("delete after one point") << 3 << QVector<int>{};
}

void tst_DataMasking::drawingWithTheMouse()
{
    QFETCH(int, ending);
    QFETCH(QVector<int>, maskedY);
    Masking m;
    QVERIFY(!m.w.build());
    Plot *plot = m.w.plot;
    plot->receiveCurrentToolChanged(8);
    // Waiting past the double-click interval keeps the next click from being paired with the one
    // before it.
    QTest::qWait(QApplication::doubleClickInterval() + 5);
    // The corners of the triangle in cases_data(): points 1 and 2 lie inside it.
    const QPoint a = m.w.screen(0.05, 0.0), b = m.w.screen(0.6, 0.0), c = m.w.screen(0.05, 0.5);
    const int plotSteps = m.w.steps();
    QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, a);
    QCOMPARE(plot->getActionState(), 160);
    QVERIFY(plot->getNewItem() > 0);
    if (ending == 3) {
        QTest::keyClick(plot, Qt::Key_Delete);
    } else {
        QTest::qWait(QApplication::doubleClickInterval() + 5);
        QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, b);
        if (ending == 2) {
            QTest::keyClick(plot, Qt::Key_Escape);
        } else {
            QTest::qWait(QApplication::doubleClickInterval() + 5);
            QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, c);
            QTest::qWait(QApplication::doubleClickInterval() + 5);
            // Ending 1 clicks two pixels off the first corner on both axes, so closing has to
            // accept a near hit.
            if (ending == 0)
                QTest::mouseDClick(plot, Qt::LeftButton, Qt::NoModifier, c);
            else
                QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, a + QPoint(2, -2));
        }
    }
    // Escape and Delete drop the unfinished polygon, so no cell may be masked, and all four
    // endings must return to the idle state with the tool still chosen.
    QCOMPARE(m.masked(1), maskedY);
    QCOMPARE(plot->getActionState(), 0);
    QCOMPARE(plot->getNewItem(), -1);
    QCOMPARE(plot->getCurrentTool(), 8);
    // The polygon never stays on the plot, nor in the plot's undo.
    for (int e = 1; e < plot->getOrderList().size(); ++e)
        QVERIFY(plot->getOrderListObjectType(e) != PolygonObjectType);
    QCOMPARE(m.w.steps(), plotSteps);
}

// Q_OBJECT is used in this source file, so the moc output has to be included after the class.
MP_TEST_MAIN(tst_DataMasking)
#include "tst_datamasking.moc"
