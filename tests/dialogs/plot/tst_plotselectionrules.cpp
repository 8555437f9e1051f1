// The column layouts of the plot families, the check-box rules, reading a
// group from the ticks and turning groups into a checked plot selection.

#include "dialogs/plot/PlotSelectionRules.h"
#include "plot/canvas/PlotSelection.h"
#include "support/MPTestMain.h"

namespace
{

using Rows = QVector<int>;

// A tick action: the row, the table column, on or off, and the rows whose
// names are selected at the time.
struct Tick {
    int row;
    int column;
    bool on;
    // In the order of selection, not of rows. The rules may change this list, so the expected list
    // after the ticks is tested too.
    Rows selected;
};

// Builds a group by hand with lists, counts and flags that agree. A negative x means no X column,
// and y2 also carries the markers of box plots.
PS_GroupData group(int index, int x, const Rows &y, const Rows &y2 = {}, bool x2 = false)
{
    PS_GroupData g;
    g.windowIndex = index;
    // Matches the ids 100 and 101 in refusals(), so the index and the id name the same window.
    g.windowId = 100 + index;
    if (x >= 0) {
        g.xColumn = qint16(x);
        g.flags |= PS_GroupData::HasX | (x2 ? PS_GroupData::XIsX2 : 0);
    }
    for (int c : y)
        g.y.append(qint16(c));
    for (int c : y2)
        g.y2.append(qint16(c));
    // Y2 columns alone also set HasY, so a group with nothing but markers still counts as having
    // Y.
    if (!y.isEmpty() || !y2.isEmpty())
        g.flags |= PS_GroupData::HasY;
    if (!y2.isEmpty())
        g.flags |= PS_GroupData::HasY2;
    g.numY = qint16(g.y.size());
    g.numY2 = qint16(g.y2.size());
    return g;
}

// Consecutive numbers from first: range(60, 39) is 60 to 98.
Rows range(int first, int count)
{
    Rows out;
    for (int i = 0; i < count; ++i)
        out << first + i;
    return out;
}

// Rows holding a role flag, in stamp order.
Rows rowsWith(const PlotSelectionRules &rules, int flag)
{
    QVector<QPair<int, int>> pairs;
    // The stamp comes first in the pair so that sorting follows the order of ticking; the row only
    // breaks ties.
    for (int r = 0; r < rules.rowCount(); ++r)
        if (rules.role(r).flags & flag)
            pairs.append({rules.role(r).stamp, r});
    std::sort(pairs.begin(), pairs.end());
    Rows out;
    for (const auto &p : pairs)
        out << p.second;
    return out;
}

} // namespace

// Lets QTest::addColumn and QFETCH carry these types. The macro must stand at global scope, hence
// after the unnamed namespace.
Q_DECLARE_METATYPE(QVector<Tick>)
Q_DECLARE_METATYPE(QVector<PS_GroupData>)

class tst_PlotSelectionRules : public QObject
{
    Q_OBJECT

private slots:
    void families_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("polarForm");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QVector<int>>("columns"); // x, x2, y, y2
        const QStringList xy{"X", "Y"}, y{"Y"}, xyy{"X", "Y1", "Y2"};
        // Each entry is the table column of a role, in the order X, X2, Y, Y2, and -1 where the
        // family lacks that role.
        const QVector<int> xyCols{0, -1, 1, -1}, yCols{-1, -1, 0, -1}, xyyCols{0, -1, 1, 2};
        // The low four bits of the flags follow the roles: 1 for X, 2 for X2, 4 for Y and 8 for
        // Y2. So 0x5 is X with Y, and the 0xD of type 7 is X, Y and Y2.
        const QVector<QPair<int, int>> xyTypes{{1, 0x5}, {2, 0x5}, {13, 0x5}, {17, 0x5}, {20, 0x5},
                                               {9, 0x105}, {10, 0x105}, {14, 0x105}, {15, 0x105}, {28, 0x105},
                                               {6, 0x305}, {26, 0x8105}, {27, 0x8105}};
        for (const auto &t : xyTypes)
            QTest::addRow("type %d", t.first) << t.first << 0 << xy << t.second << xyCols;
        QTest::newRow("polar pairs") << 8 << 0 << xy << 0x5 << xyCols;
        // The second data form of type 8 changes the headings and one flag; the columns stay where
        // they are.
        QTest::newRow("polar angle and radius") << 8 << 1 << QStringList{"Theta", "R"} << 0x45 << xyCols;
        for (int t : {3, 5, 24, 25})
            QTest::addRow("type %d", t) << t << 0 << y << 0x4 << yCols;
        // Marker takes the place of Y2 in table column 1, so code that handles Y2 also handles
        // markers.
        for (int t : {4, 12})
            QTest::addRow("type %d", t) << t << 0 << QStringList{"Y", "Marker"} << 0x80C << QVector<int>{-1, -1, 0, 1};
        QTest::newRow("type 7") << 7 << 0 << xyy << 0xD << xyyCols;
        QTest::newRow("type 22") << 22 << 0 << xyy << 0x10D << xyyCols;
        QTest::newRow("type 23") << 23 << 0 << xyy << 0x10D << xyyCols;
        QTest::newRow("type 29") << 29 << 0 << xyy << 0x40D << xyyCols;
        // An X2 column moves Y one place to the right, to table column 2.
        QTest::newRow("type 18") << 18 << 0 << QStringList{"X1", "X2", "Y"} << 0x7 << QVector<int>{0, 1, 2, -1};
        QTest::newRow("type 19") << 19 << 0 << QStringList{"X1", "X2", "Y1", "Y2"} << 0xF
                                 << QVector<int>{0, 1, 2, 3};
        // These types have no roles, and so no table at all: no headings, no columns.
        for (int t : {11, 16, 21})
            QTest::addRow("type %d", t) << t << 0 << QStringList{} << 0 << QVector<int>{-1, -1, -1, -1};
    }

    void families()
    {
        QFETCH(int, type);
        QFETCH(int, polarForm);
        QFETCH(QStringList, roles);
        QFETCH(int, flags);
        QFETCH(QVector<int>, columns);
        const PlotFamily f = PlotFamily::of(type, polarForm);
        QStringList headings = roles;
        // Name and Position follow the roles only where there are roles: X and Y give four table
        // columns, of which two are role columns.
        if (!roles.isEmpty())
            headings << "Name" << "Position";
        QCOMPARE(f.headings, headings);
        QCOMPARE(f.roleColumns, int(roles.size()));
        QCOMPARE(f.tableColumns(), roles.isEmpty() ? 0 : int(roles.size()) + 2);
        QCOMPARE(f.flags, flags);
        QCOMPARE((QVector<int>{f.xColumn, f.x2Column, f.yColumn, f.y2Column}), columns);
    }

    void checkBoxRules_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<Tick>>("ticks");
        QTest::addColumn<Rows>("x");
        QTest::addColumn<Rows>("x2");
        QTest::addColumn<Rows>("y"); // in stamp order
        QTest::addColumn<Rows>("y2");
        QTest::addColumn<Rows>("selectedAfter");
        // X is exclusive, so row 1 loses it when row 3 gets it. Ticking X leaves the selected
        // names alone, while ticking Y on an unselected row selects that row, as the later cases
        // show.
        QTest::newRow("line: X moves to the newly ticked row")
            << 1 << QVector<Tick>{{1, 0, true, {}}, {3, 0, true, {}}} << Rows{3} << Rows{} << Rows{} << Rows{} << Rows{};
        QTest::newRow("double X: ticking X2 clears X1")
            << 18 << QVector<Tick>{{0, 0, true, {}}, {2, 1, true, {}}} << Rows{} << Rows{2} << Rows{} << Rows{}
            << Rows{};
        QTest::newRow("Y on an X row moves the row to Y")
            << 2 << QVector<Tick>{{4, 0, true, {}}, {4, 1, true, {}}} << Rows{} << Rows{} << Rows{4} << Rows{}
            << Rows{4};
        // The stamps run 2, 5, 7 by row although the names were selected as 5, 2, 7, and the
        // selection itself keeps its order.
        QTest::newRow("one of several selected names ticks them all in row order")
            << 1 << QVector<Tick>{{2, 1, true, {5, 2, 7}}} << Rows{} << Rows{} << Rows{2, 5, 7} << Rows{}
            << Rows{5, 2, 7};
        // Row 3 is not among the selected 5 and 2, so it is ticked alone and becomes the
        // selection.
        QTest::newRow("a row outside the selected names ticks alone")
            << 1 << QVector<Tick>{{3, 1, true, {5, 2}}} << Rows{} << Rows{} << Rows{3} << Rows{} << Rows{3};
        QTest::newRow("unticking one of the selected names unticks them all")
            << 1 << QVector<Tick>{{2, 1, true, {5, 2, 7}}, {7, 1, false, {5, 2, 7}}} << Rows{} << Rows{} << Rows{}
            << Rows{} << Rows{5, 2, 7};
        QTest::newRow("pie keeps a single Y")
            << 6 << QVector<Tick>{{1, 1, true, {}}, {2, 1, true, {}}} << Rows{} << Rows{} << Rows{2} << Rows{}
            << Rows{2};
        // Y2 holds the size column here. Ticking row 3 takes it away from row 2, while the Y on
        // row 1 is not touched.
        QTest::newRow("bubble keeps a single size column")
            << 29 << QVector<Tick>{{1, 1, true, {}}, {2, 2, true, {}}, {3, 2, true, {}}} << Rows{} << Rows{}
            << Rows{1} << Rows{3} << Rows{3};
        QTest::newRow("box: Y and marker rows")
            << 4 << QVector<Tick>{{0, 0, true, {}}, {1, 1, true, {}}, {2, 0, true, {}}} << Rows{} << Rows{}
            << Rows{0, 2} << Rows{1} << Rows{2};
        QTest::newRow("text plots have no boxes")
            << 16 << QVector<Tick>{{0, 0, true, {}}} << Rows{} << Rows{} << Rows{} << Rows{} << Rows{};
    }

    void checkBoxRules()
    {
        QFETCH(int, type);
        QFETCH(QVector<Tick>, ticks);
        QFETCH(Rows, x);
        QFETCH(Rows, x2);
        QFETCH(Rows, y);
        QFETCH(Rows, y2);
        QFETCH(Rows, selectedAfter);
        PlotSelectionRules rules(type, 0);
        // The rules need their row count before any tick; ten rows cover the highest row used, 7.
        rules.setRowCount(10);
        Rows selected;
        for (const Tick &t : ticks) {
            // Each tick starts from its own selection, so only the selection after the last tick
            // is compared.
            selected = t.selected;
            rules.setCheckBoxControl(t.row, t.column, t.on, selected);
        }
        // The role bits are 1 for X, 2 for X2, 4 for Y and 8 for Y2.
        QCOMPARE(rowsWith(rules, 1), x);
        QCOMPARE(rowsWith(rules, 2), x2);
        QCOMPARE(rowsWith(rules, 4), y);
        QCOMPARE(rowsWith(rules, 8), y2);
        QCOMPARE(selected, selectedAfter);
        for (int r = 0; r < 10; ++r) // one role a row, and the boxes show it
            QVERIFY(qPopulationCount(quint32(rules.role(r).flags)) <= 1);
        if (!y.isEmpty())
            QVERIFY(rules.isTicked(y.first(), rules.family().yColumn));
    }

    void groupFromTicks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<Rows>("xRows");
        QTest::addColumn<Rows>("yTickOrder");
        QTest::addColumn<Rows>("y2TickOrder");
        QTest::addColumn<bool>("invalid");
        QTest::addColumn<int>("flags");
        QTest::addColumn<Rows>("y");
        QTest::addColumn<Rows>("y2");
        QTest::newRow("tick order C, A, B is the plot order")
            << 1 << 5 << Rows{0} << Rows{3, 1, 2} << Rows{} << false << 0x003 << Rows{3, 1, 2} << Rows{};
        // Rows 10 to 129 are ticked, which is why 130 rows are needed; the first 99 ticks are rows
        // 10 to 108.
        QTest::newRow("120 ticked columns keep the first 99")
            << 3 << 130 << Rows{} << range(10, 120) << Rows{} << false << 0x002 << range(10, 99) << Rows{};
        QTest::newRow("no X") << 1 << 5 << Rows{} << Rows{1} << Rows{} << true << 0x002 << Rows{1} << Rows{};
        QTest::newRow("no Y") << 1 << 5 << Rows{0} << Rows{} << Rows{} << true << 0x001 << Rows{} << Rows{};
        // One Y is refused for this type, and two are taken in the order of ticking.
        QTest::newRow("floating columns need two Y")
            << 26 << 5 << Rows{0} << Rows{1} << Rows{} << true << 0x001 << Rows{} << Rows{};
        QTest::newRow("floating columns with two Y")
            << 26 << 5 << Rows{0} << Rows{2, 1} << Rows{} << false << 0x003 << Rows{2, 1} << Rows{};
        QTest::newRow("double Y marks Y1 and Y2")
            << 7 << 5 << Rows{0} << Rows{1} << Rows{2} << false << 0x0C3 << Rows{1} << Rows{2};
        // Markers land in y2, and the group is valid even with y empty. A plot made of such groups
        // alone is refused later, as error 121 in refusals() shows.
        QTest::newRow("box markers only") << 4 << 5 << Rows{} << Rows{} << Rows{2} << false << 0x882 << Rows{}
                                          << Rows{2};
        QTest::newRow("polar angle and radius")
            << 8 << 5 << Rows{0} << Rows{1} << Rows{} << false << 0x203 << Rows{1} << Rows{};
    }

    void groupFromTicks()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(Rows, xRows);
        QFETCH(Rows, yTickOrder);
        QFETCH(Rows, y2TickOrder);
        QFETCH(bool, invalid);
        QFETCH(int, flags);
        QFETCH(Rows, y);
        QFETCH(Rows, y2);
        // Polar reads angle and radius only in that data form.
        PlotSelectionRules rules(type, type == 8 ? 1 : 0);
        rules.setRowCount(rows);
        for (int r : xRows)
            rules.setColumnVariable(PlotSelectionRules::X, r, true);
        // Ticks go straight to the rows, without the selected-names handling of
        // setCheckBoxControl. The order of these calls is the order of the stamps, and so of the
        // plot.
        for (int r : yTickOrder)
            rules.setColumnVariable(PlotSelectionRules::Y, r, true);
        for (int r : y2TickOrder)
            rules.setColumnVariable(PlotSelectionRules::Y2, r, true);
        PS_GroupData g;
        // Returns true when the group is not usable, so the result reads as invalid and not as
        // success.
        QCOMPARE(rules.getGroupData(2, 42, g), invalid);
        if (invalid)
            return;
        // Bit 0x400 is left out of the comparison.
        QCOMPARE(g.flags & ~0x400, flags);
        QCOMPARE(g.windowIndex, 2);
        QCOMPARE(g.windowId, 42);
        QCOMPARE(g.xColumn, qint16(xRows.isEmpty() ? -1 : xRows.first()));
        // The group stores qint16, and QCOMPARE needs the same type on both sides, so the columns
        // are copied into int lists.
        Rows gotY, gotY2;
        for (qint16 c : g.y)
            gotY << c;
        for (qint16 c : g.y2)
            gotY2 << c;
        QCOMPARE(gotY, y);
        QCOMPARE(gotY2, y2);
        QCOMPARE(int(g.numY), int(y.size()));
        // Loading the group back ticks it in its own order.
        rules.loadGroup(g);
        // Loading replaces the ticks already there: after the case with 120 ticks only the 99 rows
        // of the group still hold Y.
        QCOMPARE(rowsWith(rules, 4), y);
    }

    // The expected value is the error number, and 0 means the groups were accepted.
    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<PS_GroupData>>("groups");
        QTest::addColumn<int>("error");
        QTest::newRow("117 no group") << 1 << QVector<PS_GroupData>{} << 117;
        QTest::newRow("118 double X without an X2 group") << 18 << QVector<PS_GroupData>{group(0, 0, {1})} << 118;
        // Double X is checked over the whole list: one group uses X1, the other is marked as X2,
        // and together they pass.
        QTest::newRow("double X with both")
            << 18 << QVector<PS_GroupData>{group(0, 0, {1}), group(0, 2, {3}, {}, true)} << 0;
        QTest::newRow("120 no X") << 1 << QVector<PS_GroupData>{group(0, -1, {1})} << 120;
        QTest::newRow("121 markers without Y") << 4 << QVector<PS_GroupData>{group(0, -1, {}, {1})} << 121;
        QTest::newRow("box Y without markers") << 4 << QVector<PS_GroupData>{group(0, -1, {1, 2})} << 0;
        // Y and markers count together: 60 + 40 = 100 is refused, while the 60 + 39 = 99 of the
        // next case passes.
        QTest::newRow("123 box 60 Y and 40 markers")
            << 4 << QVector<PS_GroupData>{group(0, -1, range(0, 60), range(60, 40))} << 123;
        QTest::newRow("box 60 Y and 39 markers")
            << 4 << QVector<PS_GroupData>{group(0, -1, range(0, 60), range(60, 39))} << 0;
        QTest::newRow("122 double Y without Y2") << 7 << QVector<PS_GroupData>{group(0, 0, {1})} << 122;
        // The limit holds for all groups together: 60 + 60 = 120 is refused although either group
        // alone would pass.
        QTest::newRow("123 two groups of 60 Y")
            << 1 << QVector<PS_GroupData>{group(0, 0, range(1, 60)), group(1, 0, range(1, 60))} << 123;
        QTest::newRow("one group of 60 Y") << 1 << QVector<PS_GroupData>{group(0, 0, range(1, 60))} << 0;
        QTest::newRow("124 no Y") << 3 << QVector<PS_GroupData>{group(0, -1, {})} << 124;
    }

    void refusals()
    {
        QFETCH(int, type);
        QFETCH(QVector<PS_GroupData>, groups);
        QFETCH(int, error);
        PlotSelection selection;
        // A value no case here would produce, so finding it afterwards shows that the refusal
        // wrote nothing.
        selection.m_numGroups = 3; // untouched on a refusal
        const QVector<int> ids{100, 101};
        QCOMPARE(selectionFromGroups(type, PlotFamily::of(type, 0), groups, ids, selection), error);
        if (error != 0) {
            QCOMPARE(int(selection.m_numGroups), 3);
            return;
        }
        QCOMPARE(int(selection.m_numGroups), int(groups.size()));
        for (int g = 0; g < groups.size(); ++g) {
            // The window index of a group is a position in the ids, and the selection stores the
            // id found there.
            QCOMPARE(selection.m_dataWindowId[g], ids.at(groups.at(g).windowIndex));
            QCOMPARE(selection.isX2(g), bool(groups.at(g).flags & PS_GroupData::XIsX2));
            // X takes slot 0 when there is one and moves the Y slots up by one.
            const int x = groups.at(g).xColumn >= 0 ? 1 : 0;
            QCOMPARE(int(selection.m_numColumns[g]), x + groups.at(g).y.size() + groups.at(g).y2.size());
            if (!groups.at(g).y2.isEmpty()) {
                // Columns are packed as X, then Y, then Y2. In the box case with 60 Y and no X,
                // the first marker is in slot 60.
                QVERIFY(selection.isY2(g, x + int(groups.at(g).y.size())));
                QVERIFY(!selection.isY2(g, x));
            }
        }
    }

    // A selection becomes groups and back again; a group of a window that
    // is not offered is left out instead of landing on another window.
    void groupsFromASelection()
    {
        PlotSelection sel;
        // Done before any group is added, because add() counts up from m_numGroups and sets only
        // the Y2 role flags.
        sel.init();
        // Appends one group. The entries of y2Slots are positions in columns, not column numbers:
        // slot 2 of 0, 2, 1 makes column 1 the Y2.
        const auto add = [&](int id, QVector<int> columns, QVector<int> y2Slots) {
            const int g = sel.m_numGroups++;
            sel.m_dataWindowId[g] = sel.m_winRef[g] = id;
            sel.m_numColumns[g] = qint16(columns.size());
            for (int k = 0; k < columns.size(); ++k)
                sel.m_columns[g][k] = qint16(columns[k]);
            for (int k : y2Slots)
                sel.m_roleFlags[g][k] = 1;
        };
        add(7, {0, 2, 1}, {2});
        add(99, {0, 1}, {});
        add(8, {1, 3}, {});
        const PlotFamily family = PlotFamily::of(7, 0);
        // The ids are in another order than the groups. The groups keep the order of the
        // selection, so window 7 comes first with index 1 and window 8 second with index 0.
        const QVector<int> ids{8, 7};
        const QVector<PS_GroupData> groups = groupsFromSelection(sel, family, ids);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).windowIndex, 1);
        // The same flags that getGroupData() gives for double Y ticks, so both ways of making a
        // group agree.
        QCOMPARE(groups.at(0).flags, 0x0C3);
        QCOMPARE(groups.at(0).y, QVector<qint16>{2});
        QCOMPARE(groups.at(0).y2, QVector<qint16>{1});
        QCOMPARE(groups.at(1).windowIndex, 0);
        PlotSelection back;
        // The group of window 8 has no Y2 and still passes, since one group with Y2 is enough for
        // type 7.
        QCOMPARE(selectionFromGroups(7, family, groups, ids, back), 0);
        QCOMPARE(int(back.m_numGroups), 2);
        QCOMPARE(back.m_dataWindowId[0], 7);
        QCOMPARE(back.m_dataWindowId[1], 8);
        // X, Y1 and Y2 of the first group must return to the same slots with the same roles.
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(back.m_columns[0][k], sel.m_columns[0][k]);
            QCOMPARE(back.isY2(0, k), sel.isY2(0, k));
        }
        // A one-group family takes only the first group.
        QCOMPARE(groupsFromSelection(sel, PlotFamily::of(10, 0), ids).size(), 1);
    }
};

MP_TEST_MAIN(tst_PlotSelectionRules)
#include "tst_plotselectionrules.moc"
