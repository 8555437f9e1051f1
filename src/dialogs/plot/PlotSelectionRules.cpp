/*
 * Turns ticks in a table of data columns into plot groups, and converts groups to and from a
 * PlotSelection. PlotFamily::of gives the role columns and limits of a plot type, and
 * PlotSelectionRules applies those limits as boxes are ticked. Y and Y2 ticks take a stamp from a
 * shared counter; getGroupData reads the stamps to list columns in ticking order, and loadGroup
 * recreates them by ticking a group's columns in sequence. The row count starts at 0 and ticks
 * outside it are dropped, so setRowCount must run before any tick or load.
 */
#include "dialogs/plot/PlotSelectionRules.h"

#include "plot/canvas/PlotSelection.h"

#include <QCoreApplication>

#include <algorithm>

namespace
{
// The context name is part of the lookup key, so it has to match the one in the translation files;
// a string without a translation comes back unchanged.
QString text(const char *source)
{
    return QCoreApplication::translate("PlotSelectionDialog", source);
}
} // namespace

// A plot type without a case keeps the defaults: no flags, every role column -1 and no headings,
// so its table has no columns.
PlotFamily PlotFamily::of(int plotType, int polarForm)
{
    PlotFamily f;
    QStringList roles;
    // The four numbers are table positions in the order of the headings, with -1 for a role the
    // family lacks. Flags, headings and positions must agree, since later code tests the flags for
    // a role but finds its box by position.
    const auto layout = [&](int flags, QStringList headings, int x, int x2, int y, int y2) {
        f.flags = flags;
        roles = headings;
        f.xColumn = x;
        f.x2Column = x2;
        f.yColumn = y;
        f.y2Column = y2;
    };
    switch (plotType) {
    case 1: case 2: case 13: case 17: case 20: layout(0x0005, {text("X"), text("Y")}, 0, -1, 1, -1); break;
    case 9: case 10: case 14: case 15: case 28: layout(0x0105, {text("X"), text("Y")}, 0, -1, 1, -1); break;
    // 0x0305 is XRole, YRole, OneGroup and OneY together: a single group with a single Y column.
    case 6: layout(0x0305, {text("X"), text("Y")}, 0, -1, 1, -1); break;
    // 0x8105 swaps OneY for TwoY, so getGroupData refuses a group with fewer than two Y columns.
    case 26: case 27: layout(0x8105, {text("X"), text("Y")}, 0, -1, 1, -1); break;
    case 8:
        if (polarForm == 1)
            layout(0x0045, {text("Theta"), text("R")}, 0, -1, 1, -1);
        else
            layout(0x0005, {text("X"), text("Y")}, 0, -1, 1, -1);
        break;
    case 3: case 5: case 24: case 25: layout(0x0004, {text("Y")}, -1, -1, 0, -1); break;
    // 0x080C is YRole, Y2Role and MarkerY2: there is no X, and the Y2 role holds the marker
    // column.
    case 4: case 12: layout(0x080C, {text("Y"), text("Marker")}, -1, -1, 0, 1); break;
    case 7: layout(0x000D, {text("X"), text("Y1"), text("Y2")}, 0, -1, 1, 2); break;
    case 22: case 23: layout(0x010D, {text("X"), text("Y1"), text("Y2")}, 0, -1, 1, 2); break;
    case 29: layout(0x040D, {text("X"), text("Y1"), text("Y2")}, 0, -1, 1, 2); break;
    case 18: layout(0x0007, {text("X1"), text("X2"), text("Y")}, 0, 1, 2, -1); break;
    case 19: layout(0x000F, {text("X1"), text("X2"), text("Y1"), text("Y2")}, 0, 1, 2, 3); break;
    default: break;
    }
    // Counted before Name and Position are appended, because nameColumn() returns this number.
    // Type 7 has three roles, so Name is column 3 and the table has five columns.
    f.roleColumns = roles.size();
    if (!roles.isEmpty())
        f.headings = roles << text("Name") << text("Position");
    return f;
}

// The role table has its full MaxColumns size from the start. As setRowCount clamps to the same
// limit, a row below m_rows is a valid index without resizing.
PlotSelectionRules::PlotSelectionRules(int plotType, int polarForm)
    : m_type(plotType), m_family(PlotFamily::of(plotType, polarForm)), m_roles(MaxColumns)
{
}

void PlotSelectionRules::clearColumnVariableData()
{
    // Covers the whole table, not just the rows shown, so that old ticks do not come back when the
    // row count grows later.
    std::fill(m_roles.begin(), m_roles.end(), RoleData());
    m_counter = 0;
}

void PlotSelectionRules::setColumnVariable(int role, int row, bool set)
{
    if (row < 0 || row >= m_rows)
        return;
    RoleData &r = m_roles[row];
    // Dropping the old role first is what keeps a row to one role. It also means that an untick
    // removes whatever role the row has, whichever role was passed.
    r.flags = 0;
    if (!set)
        return;
    switch (role) {
    case X: r.flags = 1; break;
    case X2: r.flags = 2; break;
    // Y and Y2 share the counter. Ticking row 5 and then row 2 gives stamps 0 and 1, so row 5 is
    // plotted first; ticking row 5 again moves it behind row 2.
    case Y: r.flags = 4; r.stamp = m_counter++; break;
    case Y2: r.flags = 8; r.stamp = m_counter++; break;
    default: break;
    }
}

void PlotSelectionRules::clearAllCheckBoxControls(int role)
{
    // A role's number is its bit position: Y is 2, so its mask is 1 << 2 = 4. All gives the four
    // bits together, and any other number gives 0, which clears nothing.
    const int mask = role == All ? 0xF : role >= X && role <= Y2 ? 1 << role : 0;
    for (int row = 0; row < m_rows; ++row)
        m_roles[row].flags &= ~mask;
}

void PlotSelectionRules::tickY(int role, int row, bool on, bool single, QVector<int> &selectedRows)
{
    // A family with one Y loses its earlier tick here, and the emptied selection keeps the new
    // tick from spreading to other rows.
    if (single) {
        clearAllCheckBoxControls(role);
        selectedRows.clear();
    }
    if (row >= 0 && row < m_rows) {
        // A tick on a selected row spreads to the whole selection; a tick elsewhere replaces the
        // selection with that row. With rows 7, 2 and 4 selected, ticking 4 sets all three, while
        // ticking 5 sets row 5 alone.
        if (!selectedRows.contains(row)) {
            selectedRows.clear();
        }
        if (!selectedRows.contains(row))
            selectedRows.append(row);
    }
    // A sorted copy makes the stamps follow table order, whatever order the names were selected
    // in: 7, 2, 4 is stamped as 2, 4, 7. The caller's list keeps its own order.
    QVector<int> rows = selectedRows;
    std::sort(rows.begin(), rows.end());
    for (int r : rows)
        setColumnVariable(role, r, on);
}

void PlotSelectionRules::setCheckBoxControl(int row, int column, bool on, QVector<int> &selectedRows)
{
    const PlotFamily &f = m_family;
    if (column < 0 || column >= f.roleColumns)
        return;
    if (column == f.xColumn || column == f.x2Column) {
        // A group has one X column, so a new tick removes the previous one. Where the family has
        // X2 as well, both roles are cleared, since the group's X is either an X or an X2.
        if (on) {
            clearAllCheckBoxControls(X);
            if (f.flags & PlotFamily::X2Role)
                clearAllCheckBoxControls(X2);
        }
        // The row leaves the name selection because a later Y tick spreading over the selection
        // would otherwise replace its X role.
        selectedRows.removeAll(row);
        setColumnVariable(column == f.xColumn ? X : X2, row, on);
    } else if (column == f.yColumn) {
        tickY(Y, row, on, f.flags & PlotFamily::OneY, selectedRows);
    } else if (column == f.y2Column) {
        tickY(Y2, row, on, f.flags & PlotFamily::OneY2, selectedRows);
    }
}

bool PlotSelectionRules::isTicked(int row, int column) const
{
    if (row < 0 || row >= m_rows)
        return false;
    const int flags = m_roles.at(row).flags;
    return (column == m_family.xColumn && (flags & 1)) || (column == m_family.x2Column && (flags & 2)) ||
           (column == m_family.yColumn && (flags & 4)) || (column == m_family.y2Column && (flags & 8));
}

// Returns the rows in ticking order, not table order. It is meant for flags 4 and 8, as X ticks
// get no stamp.
QVector<int> PlotSelectionRules::rowsWithRole(int flag) const
{
    QVector<QPair<int, int>> pairs; // (stamp, row)
    for (int row = 0; row < m_rows; ++row)
        if (m_roles.at(row).flags & flag)
            pairs.append({m_roles.at(row).stamp, row});
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const QPair<int, int> &a, const QPair<int, int> &b) { return a.first < b.first; });
    QVector<int> rows;
    for (const auto &p : pairs)
        rows.append(p.second);
    return rows;
}

// Fills the group as far as the ticks allow and returns true when it is incomplete, so the result
// has to be tested before the group is used.
bool PlotSelectionRules::getGroupData(int windowIndex, int windowId, PS_GroupData &g) const
{
    const int fam = m_family.flags;
    g = PS_GroupData();
    if (windowIndex < 0)
        return true;
    g.windowIndex = windowIndex;
    g.windowId = windowId;
    bool missingX = false;
    if (fam & (PlotFamily::XRole | PlotFamily::X2Role)) {
        missingX = true;
        // Ends at the first row with an X or X2 role.
        for (int row = 0; row < m_rows && missingX; ++row) {
            const int flags = m_roles.at(row).flags;
            if (!(flags & 3))
                continue;
            missingX = false;
            g.xColumn = qint16(row);
            g.flags |= PS_GroupData::HasX;
            // Both values include HasX: 0x021 adds XIsX2 and 0x011 adds XIsX1. Families without an
            // X2 role get neither of these marks.
            if (fam & PlotFamily::X2Role)
                g.flags |= (flags & 2) ? 0x021 : 0x011;
            if (fam & PlotFamily::AngleRadius)
                g.flags |= 0x401;
        }
    }
    if (!(fam & (PlotFamily::YRole | PlotFamily::Y2Role)))
        return missingX;
    const bool twoY = fam & PlotFamily::TwoY;
    QVector<int> ys = rowsWithRole(4);
    if (twoY && ys.size() < 2)
        return true;
    if (!ys.isEmpty()) {
        g.flags |= PS_GroupData::HasY;
        if (fam & PlotFamily::Y2Role)
            g.flags |= PS_GroupData::YIsY1;
        else if (fam & PlotFamily::AngleRadius)
            g.flags |= PS_GroupData::YIsRadius;
        // The list is not empty here, so resize can only shorten it, and the row ticked earliest
        // stays.
        if (fam & PlotFamily::OneY)
            ys.resize(1);
        if (ys.size() > MaxVariables)
            ys.resize(MaxVariables);
        for (int r : ys)
            g.y.append(qint16(r));
    }
    if (fam & PlotFamily::Y2Role) {
        QVector<int> y2s = rowsWithRole(8);
        if (!y2s.isEmpty()) {
            // Both values include HasY next to HasY2, even when no Y is ticked, because
            // selectionFromGroups reads the Y2 columns only under HasY.
            g.flags |= (fam & PlotFamily::MarkerY2) ? 0x882 : 0x082;
            if (fam & PlotFamily::OneY2)
                y2s.resize(1);
            if (y2s.size() > MaxVariables)
                y2s.resize(MaxVariables);
            for (int r : y2s)
                g.y2.append(qint16(r));
        }
    }
    g.numY = qint16(g.y.size());
    g.numY2 = qint16(g.y2.size());
    if (g.y.isEmpty() && g.y2.isEmpty())
        return true;
    return missingX || (twoY && g.y.size() < 2);
}

void PlotSelectionRules::loadGroup(const PS_GroupData &g)
{
    // Restarts the stamps at 0, so a group with y = {5, 2} gets stamps 0 and 1 and getGroupData
    // returns it in the same order.
    clearColumnVariableData();
    if (g.flags & PS_GroupData::HasX)
        setColumnVariable((g.flags & PS_GroupData::XIsX2) ? X2 : X, g.xColumn, true);
    // The smaller of the count and the list length guards against a numY that disagrees with y. A
    // column that is also in y2 ends up as Y2, because the next loop replaces its role.
    for (int k = 0; k < std::min(int(g.numY), int(g.y.size())); ++k)
        setColumnVariable(Y, g.y.at(k), true);
    for (int k = 0; k < std::min(int(g.numY2), int(g.y2.size())); ++k)
        setColumnVariable(Y2, g.y2.at(k), true);
}

QVector<PS_GroupData> groupsFromSelection(const PlotSelection &sel, const PlotFamily &family,
                                          const QVector<int> &windowIds)
{
    const int fam = family.flags;
    QVector<PS_GroupData> groups;
    for (int i = 0; i < sel.groupCount(); ++i) {
        const int index = windowIds.indexOf(sel.m_dataWindowId[i]);
        if (index < 0)
            continue;
        PS_GroupData g;
        g.windowIndex = index;
        g.windowId = sel.m_winRef[i];
        for (int j = 0; j < sel.columnCount(i); ++j) {
            const qint16 column = sel.m_columns[i][j];
            // The first stored column is the X if the family has an X role; otherwise it is
            // already a Y.
            if (j == 0 && (fam & (PlotFamily::XRole | PlotFamily::X2Role))) {
                g.xColumn = column;
                g.flags |= PS_GroupData::HasX;
                if (fam & PlotFamily::X2Role)
                    g.flags |= sel.isX2(i) ? PS_GroupData::XIsX2 : PS_GroupData::XIsX1;
                else if (fam & PlotFamily::AngleRadius)
                    g.flags |= 0x401;
            } else if (fam & (PlotFamily::YRole | PlotFamily::Y2Role)) {
                g.flags |= PS_GroupData::HasY;
                if ((fam & PlotFamily::Y2Role) && sel.isY2(i, j)) {
                    g.flags |= PS_GroupData::HasY2 | ((fam & PlotFamily::MarkerY2) ? PS_GroupData::Y2IsMarker : 0);
                    g.y2.append(column);
                } else {
                    if (fam & PlotFamily::Y2Role)
                        g.flags |= PS_GroupData::YIsY1;
                    else if (fam & PlotFamily::AngleRadius)
                        g.flags |= 0x202;
                    g.y.append(column);
                }
            }
        }
        g.numY = qint16(g.y.size());
        g.numY2 = qint16(g.y2.size());
        groups.append(g);
        // Stops after the first group whose window was found, which need not be the first group of
        // the selection.
        if (fam & PlotFamily::OneGroup)
            break;
    }
    return groups;
}

int selectionFromGroups(int plotType, const PlotFamily &family, const QVector<PS_GroupData> &groups,
                        const QVector<int> &windowIds, PlotSelection &selection)
{
    // Built apart from the caller's selection, which is assigned only after every check has passed
    // and so stays untouched on a refusal.
    PlotSelection made;
    made.init();
    int xGroups = 0, x2Groups = 0, totalY = 0, totalY2 = 0;
    for (const PS_GroupData &g : groups) {
        if (made.m_numGroups >= PlotSelection::MaxGroups)
            break;
        // A skipped group takes no slot, so the accepted groups stay contiguous and the skipped
        // one does not count towards the limit.
        if (g.windowIndex < 0 || g.windowIndex >= windowIds.size())
            continue;
        const int i = made.m_numGroups++;
        made.m_dataWindowId[i] = windowIds.at(g.windowIndex);
        made.m_winRef[i] = windowIds.at(g.windowIndex);
        int slot = 0;
        if (g.flags & PS_GroupData::HasX) {
            made.m_columns[i][slot++] = g.xColumn;
            if (g.flags & PS_GroupData::XIsX2) {
                // The top bit of the group's flag word marks its X column as an X2.
                made.m_groupFlags[i] = qint32(0x80000000u);
                ++x2Groups;
            } else {
                ++xGroups;
            }
        }
        if (g.flags & PS_GroupData::HasY) {
            const int ny = std::min(int(g.numY), int(g.y.size()));
            const int ny2 = (g.flags & PS_GroupData::HasY2) ? std::min(int(g.numY2), int(g.y2.size())) : 0;
            for (int k = 0; k < ny && slot < PlotSelection::MaxColumns; ++k)
                made.m_columns[i][slot++] = g.y.at(k);
            for (int k = 0; k < ny2 && slot < PlotSelection::MaxColumns; ++k) {
                // The mark must be set before the next line advances slot, or it would land on the
                // following column.
                made.m_roleFlags[i][slot] = 1;
                made.m_columns[i][slot++] = g.y2.at(k);
            }
            totalY += ny;
            totalY2 += ny2;
        }
        made.m_numColumns[i] = qint16(slot);
    }
    const int fam = family.flags;
    const bool hasY = fam & PlotFamily::YRole, hasY2 = fam & PlotFamily::Y2Role;
    if (made.m_numGroups == 0)
        return 117;
    // The two X roles come from different groups here: one group with X and one with X2 pass, but
    // two X groups are refused with 118.
    if ((fam & PlotFamily::XRole) && (fam & PlotFamily::X2Role)) {
        if (xGroups == 0 || x2Groups == 0)
            return 118;
    } else if ((fam & PlotFamily::XRole) && xGroups == 0) {
        return 120;
    }
    // For these two types Y2 may be absent, but Y2 without Y is refused. The limit applies to the
    // sum over all groups: 60 Y and 40 Y2 make 100, one more than the 99 allowed.
    if (plotType == 4 || plotType == 12) {
        if (totalY == 0 && totalY2 > 0)
            return 121;
        if (totalY + totalY2 > PlotSelectionRules::MaxVariables)
            return 123;
    } else if (hasY && hasY2) {
        if (totalY == 0 || totalY2 == 0)
            return 122;
        if (totalY + totalY2 > PlotSelectionRules::MaxVariables)
            return 123;
    } else if (hasY) {
        if (totalY == 0)
            return 124;
        if (totalY > PlotSelectionRules::MaxVariables)
            return 123;
    }
    selection = made;
    return 0;
}
