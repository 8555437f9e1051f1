/*
 * Checks the state of one data window view: its defaults, what init and clear reset, the decoding
 * of a split code, copying, and the reading of row heights. Several tests start from filledView,
 * whose values differ from the defaults, and judge the result field by field through compareViews
 * or checkScalarDefaults. Two of the defaults come from settings shared by the whole application,
 * so a test that needs known values sets them through a scoped guard before it builds or resets a
 * view.
 */
#include "shell/DataWindowSettings.h"
#include "core/Accessors.h"
#include "data/window/DWinView.h"
#include "support/MPTestMain.h"

#include <QtTest>

namespace
{

// A view state with every field away from its default.
DWinView filledView()
{
    DWinView view(4);
    view.note = QStringLiteral("a note");
    view.windowRect = QRect(QPoint(0, 0), QSize(640, 480));
    view.columnCount = 3;
    view.rowCount = 2;
    view.horizontalSplit = true;
    view.verticalSplit = true;
    view.toolStripShown = false;
    view.expandedHeaders = true;
    view.horizontalSplitSize = 120;
    view.verticalSplitSize = 80;
    view.viewAnchors = {QPoint(1, 2), QPoint(3, 4), QPoint(5, 6), QPoint(7, 8)};
    view.columnWidths = {90, 60, 45};
    view.rowHeights = {20, 30};
    // The run of equal rows follows the listed heights, so the view has 2 + 3 = 5 row heights: 20,
    // 30, 25, 25, 25.
    view.sameRowHeight = 25;
    view.sameHeightRows = 3;
    view.fontList.addFontListItem(QStringLiteral("Helvetica"));
    view.currentCell = DataTableCell(1, 2);
    return view;
}

// A failing QCOMPARE returns from this helper only: the test is marked as failed, but its caller
// carries on with the next statement. A field added to the view state has to be added here too, or
// the copy, assignment and clear tests will not notice it.
void compareViews(const DWinView &a, const DWinView &b)
{
    QCOMPARE(a.firstColumn, b.firstColumn);
    QCOMPARE(a.note, b.note);
    QCOMPARE(a.windowRect, b.windowRect);
    QCOMPARE(a.columnCount, b.columnCount);
    QCOMPARE(a.rowCount, b.rowCount);
    QCOMPARE(a.horizontalSplit, b.horizontalSplit);
    QCOMPARE(a.verticalSplit, b.verticalSplit);
    QCOMPARE(a.toolStripShown, b.toolStripShown);
    QCOMPARE(a.expandedHeaders, b.expandedHeaders);
    QCOMPARE(a.horizontalSplitSize, b.horizontalSplitSize);
    QCOMPARE(a.verticalSplitSize, b.verticalSplitSize);
    QCOMPARE(a.viewAnchors, b.viewAnchors);
    QCOMPARE(a.columnWidths, b.columnWidths);
    QCOMPARE(a.rowHeights, b.rowHeights);
    QCOMPARE(a.sameRowHeight, b.sameRowHeight);
    QCOMPARE(a.sameHeightRows, b.sameHeightRows);
    QVERIFY(a.fontList == b.fontList);
    QCOMPARE(a.currentCell, b.currentCell);
}

// The defaults of every field but the first column, the lists, the font
// list and the current cell, with the application's view flags as given.
void checkScalarDefaults(const DWinView &view, bool toolStrip, bool expanded)
{
    QVERIFY(view.note.isEmpty());
    QVERIFY(view.windowRect.isNull());
    // isNull holds for an empty rectangle at any position; one at (5, 5) would have right() equal
    // to 4. Both edges at -1 pin the rectangle to the origin: 0 + 0 - 1 = -1.
    QCOMPARE(view.windowRect.right(), -1);
    QCOMPARE(view.windowRect.bottom(), -1);
    QCOMPARE(view.columnCount, 0);
    QCOMPARE(view.rowCount, 0);
    QCOMPARE(view.horizontalSplit, false);
    QCOMPARE(view.verticalSplit, false);
    QCOMPARE(view.toolStripShown, toolStrip);
    QCOMPARE(view.expandedHeaders, expanded);
    QCOMPARE(view.horizontalSplitSize, 0);
    QCOMPARE(view.verticalSplitSize, 0);
}

// Sets the two view defaults of the application for a scope.
class ViewDefaults
{
public:
    // Binds to the application's own settings object, not to a copy, so a view built afterwards
    // sees the new flags. The old values are saved before they are overwritten.
    ViewDefaults(bool toolStrip, bool expanded) : settings(MPApplication::instance()->dataWindowDefaults())
    {
        savedToolStrip = settings.showToolBar;
        savedExpanded = settings.showColumnNumbers;
        settings.showToolBar = toolStrip;
        settings.showColumnNumbers = expanded;
    }
    // A failed check leaves the test function early, but the destructor still runs, so the next
    // row or test finds the settings as they were.
    ~ViewDefaults()
    {
        settings.showToolBar = savedToolStrip;
        settings.showColumnNumbers = savedExpanded;
    }

private:
    DataWindowSettings &settings;
    bool savedToolStrip;
    bool savedExpanded;
};

} // namespace

// Qt Test runs the private slots in turn, and runs a slot once per row of the slot that has the
// same name plus _data.
class tst_DWinView : public QObject
{
    Q_OBJECT

private slots:
    void constructorDefaults_data();
    void constructorDefaults();
    void initKeepsListsAndCell();
    void clearResetsEverything();
    void splitState_data();
    void splitState();
    void copiesAreIndependent();
    void selfAssignmentKeepsFields();
    void fontListSkipsFamiliesPresent();
    void rowHeightsFrom_data();
    void rowHeightsFrom();
};

void tst_DWinView::rowHeightsFrom_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<QVector<int>>("expected");
    // The list 20, 30, then three rows of 25.
    QTest::newRow("all") << 0 << 5 << QVector<int>{20, 30, 25, 25, 25};
    // Nine heights are asked for but five exist: the answer is cut short, not padded.
    QTest::newRow("more than there are") << 0 << 9 << QVector<int>{20, 30, 25, 25, 25};
    // Starting at 1 takes 30, the last listed height, and then the first 25 of the run.
    QTest::newRow("the list's end into the run") << 1 << 2 << QVector<int>{30, 25};
    QTest::newRow("inside the run") << 3 << 2 << QVector<int>{25, 25};
    QTest::newRow("the list alone") << 0 << 2 << QVector<int>{20, 30};
    // Index 5 equals the height count, the first position past the end, and gives an empty list.
    QTest::newRow("past the end") << 5 << 2 << QVector<int>{};
    QTest::newRow("none") << 0 << 0 << QVector<int>{};
}

// A list of heights followed by a run of one height reads as one list.
void tst_DWinView::rowHeightsFrom()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(QVector<int>, expected);
    const DWinView view = filledView();
    QCOMPARE(view.rowHeightCount(), 5);
    QCOMPARE(view.rowHeightsFrom(first, count), expected);
}

// The second row inverts both flags, so a constructor with fixed values could pass the first row
// but not this one.
void tst_DWinView::constructorDefaults_data()
{
    QTest::addColumn<bool>("toolStrip");
    QTest::addColumn<bool>("expanded");
    QTest::newRow("shipped defaults") << true << false;
    QTest::newRow("changed defaults") << false << true;
}

void tst_DWinView::constructorDefaults()
{
    QFETCH(bool, toolStrip);
    QFETCH(bool, expanded);
    // Has to come before the view, which takes the two flags while it is being constructed.
    ViewDefaults defaults(toolStrip, expanded);
    const DWinView view(7);
    QCOMPARE(view.firstColumn, 7);
    checkScalarDefaults(view, toolStrip, expanded);
    QVERIFY(view.viewAnchors.isEmpty());
    QVERIFY(view.columnWidths.isEmpty());
    QVERIFY(view.rowHeights.isEmpty());
    QVERIFY(view.fontList.isEmpty());
    QCOMPARE(view.currentCell, DataTableCell(0, 0));
}

void tst_DWinView::initKeepsListsAndCell()
{
    DWinView view = filledView();
    const DWinView before = view;
    ViewDefaults defaults(false, true);
    view.init(2);
    QCOMPARE(view.firstColumn, 2);
    checkScalarDefaults(view, false, true);
    QCOMPARE(view.viewAnchors, before.viewAnchors);
    QCOMPARE(view.columnWidths, before.columnWidths);
    QCOMPARE(view.rowHeights, before.rowHeights);
    // Still 2 + 3 = 5. Had init reset the run of equal rows as well, the count would drop to 2.
    QCOMPARE(view.rowHeightCount(), before.rowHeightCount());
    QVERIFY(view.fontList == before.fontList);
    QCOMPARE(view.currentCell, DataTableCell(1, 2));
}

void tst_DWinView::clearResetsEverything()
{
    DWinView view = filledView();
    view.clear();
    // The reference view is built under the same application settings, so the two flags agree
    // whatever those settings are. The checks below name the expected values directly and so do
    // not lean on the constructor.
    compareViews(view, DWinView(0));
    QCOMPARE(view.firstColumn, 0);
    QVERIFY(view.viewAnchors.isEmpty());
    QVERIFY(view.fontList.isEmpty());
    QCOMPARE(view.currentCell, DataTableCell(0, 0));
    QCOMPARE(view.toolStripShown, GetConstDataWindowDefaults().showToolBar);
}

// Codes 0 to 3 read as two bits, 1 for horizontal and 2 for vertical, but a value outside that
// range means neither. The low two bits of both -1 and 127 are set, so a decoder that merely
// masked them would wrongly report both splits.
void tst_DWinView::splitState_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("0 none") << 0 << false << false;
    QTest::newRow("1 horizontal") << 1 << true << false;
    QTest::newRow("2 vertical") << 2 << false << true;
    QTest::newRow("3 both") << 3 << true << true;
    QTest::newRow("4 none") << 4 << false << false;
    QTest::newRow("-1 none") << -1 << false << false;
    QTest::newRow("-3 none") << -3 << false << false;
    QTest::newRow("127 none") << 127 << false << false;
}

void tst_DWinView::splitState()
{
    QFETCH(int, code);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    // From both flags set, so that a code that means neither must clear them.
    DWinView view;
    view.horizontalSplit = true;
    view.verticalSplit = true;
    view.setSplitState(static_cast<signed char>(code));
    QCOMPARE(view.horizontalSplit, horizontal);
    QCOMPARE(view.verticalSplit, vertical);
}

void tst_DWinView::copiesAreIndependent()
{
    const DWinView source = filledView();
    DWinView copy(source);
    compareViews(copy, source);
    DWinView assigned;
    assigned = source;
    compareViews(assigned, source);
    // Writes to the copy must not reach the source, whose first width stays 90.
    copy.columnWidths[0] = 1;
    copy.note = QStringLiteral("changed");
    QCOMPARE(source.columnWidths.at(0), 90);
    QCOMPARE(source.note, QStringLiteral("a note"));
}

void tst_DWinView::selfAssignmentKeepsFields()
{
    DWinView view = filledView();
    // Source and target are one object here, so an assignment that cleared its target before
    // reading the source would lose the lists. The expected state is built afresh, since the view
    // itself has been assigned to.
    DWinView &same = view;
    view = same;
    compareViews(view, filledView());
}

void tst_DWinView::fontListSkipsFamiliesPresent()
{
    OldMPFontList list;
    list.addFontListItem(QStringLiteral("Times"));
    // Times is already present and keeps its first place; Courier and Geneva are appended in the
    // order given.
    list.addFontListItem(QVector<QString>{QStringLiteral("Courier"), QStringLiteral("Times"),
                                          QStringLiteral("Geneva")});
    QCOMPARE(list.getFontFamilyList(),
             (QVector<QString>{QStringLiteral("Times"), QStringLiteral("Courier"), QStringLiteral("Geneva")}));
}

MP_TEST_MAIN(tst_DWinView)
#include "tst_dwinview.moc"
