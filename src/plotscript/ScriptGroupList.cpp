/*
 * Packs selections into two flat vectors and rebuilds them on request. Appending trims the
 * trailing groups that are wholly zero, records where the kept run starts and how long it is, and
 * copies the fields across; at() reverses this into a fresh selection. Entries point at groups by
 * index, not by address, so growth of the group vector does not disturb them. Groups are added at
 * the end or dropped together with the entries, so the runs lie back to back in entry order.
 */
#include "plotscript/ScriptGroupList.h"

#include <algorithm>
#include <cstring>

namespace
{

const qint16 noColumns[PlotSelection::MaxColumns] = {};

bool columnsZero(const qint16 (&columns)[PlotSelection::MaxColumns])
{
    return std::memcmp(columns, noColumns, sizeof noColumns) == 0;
}

bool groupZero(const PlotSelection &s, int g)
{
    // One set bit in any of the scalar fields survives the OR, so a single comparison covers them.
    return (s.m_dataWindowId[g] | s.m_numColumns[g] | s.m_startRow[g] | s.m_endRow[g] | s.m_selStartColumn[g] |
            s.m_selEndColumn[g] | s.m_hasCellSelection[g] | s.m_winRef[g] | s.m_groupFlags[g]) == 0 &&
           columnsZero(s.m_columns[g]) && columnsZero(s.m_roleFlags[g]);
}

// As large as the column table, the biggest block tailZero compares; a larger field array would
// make memcmp read past it.
const char zeros[sizeof PlotSelection::m_columns] = {};

template <class T, size_t N>
bool tailZero(const T (&values)[N], int from)
{
    // With from equal to N the length is 0, so an empty tail counts as zero.
    return std::memcmp(&values[from], zeros, (N - size_t(from)) * sizeof(T)) == 0;
}

// Every group from the given one on is zero. Each field array is one block.
bool groupsZeroFrom(const PlotSelection &s, int from)
{
    return tailZero(s.m_dataWindowId, from) && tailZero(s.m_numColumns, from) && tailZero(s.m_startRow, from) &&
           tailZero(s.m_endRow, from) && tailZero(s.m_selStartColumn, from) && tailZero(s.m_selEndColumn, from) &&
           tailZero(s.m_hasCellSelection, from) && tailZero(s.m_winRef, from) && tailZero(s.m_groupFlags, from) &&
           tailZero(s.m_columns, from) && tailZero(s.m_roleFlags, from);
}

// The groups up to the last one that holds a field other than zero; the
// groups in use are tried first, as they are nearly always the answer.
int storedGroups(const PlotSelection &s)
{
    // The group count is only a first guess. If it is 1 but group 3 holds a value, the tail test
    // fails, the scan starts again at MaxGroups and stops with n = 4.
    int n = s.groupCount();
    if (!groupsZeroFrom(s, n))
        n = PlotSelection::MaxGroups;
    while (n > 0 && groupZero(s, n - 1))
        --n;
    return n;
}

} // namespace

bool ScriptGroupList::Group::operator==(const Group &o) const
{
    return std::memcmp(this, &o, sizeof(Group)) == 0;
}

ScriptGroupList::ScriptGroupList(std::initializer_list<PlotSelection> selections)
{
    for (const PlotSelection &s : selections)
        append(s);
}

void ScriptGroupList::clear()
{
    entries.clear();
    groups.clear();
}

int ScriptGroupList::append(const PlotSelection &s)
{
    const int count = storedGroups(s);
    // The start index is taken before the groups are pushed. The selection's own group count is
    // kept beside the stored count because the two can differ.
    entries.push_back({s.m_numGroups, int(groups.size()), count});
    for (int g = 0; g < count; ++g) {
        groups.emplace_back();
        Group &group = groups.back();
        group.dataWindowId = s.m_dataWindowId[g];
        group.startRow = s.m_startRow[g];
        group.endRow = s.m_endRow[g];
        group.winRef = s.m_winRef[g];
        group.groupFlags = s.m_groupFlags[g];
        group.numColumns = s.m_numColumns[g];
        group.selStartColumn = s.m_selStartColumn[g];
        group.selEndColumn = s.m_selEndColumn[g];
        group.hasCellSelection = s.m_hasCellSelection[g];
        std::copy_n(s.m_columns[g], PlotSelection::MaxColumns, group.columns);
        std::copy_n(s.m_roleFlags[g], PlotSelection::MaxColumns, group.roleFlags);
    }
    return count;
}

PlotSelection ScriptGroupList::at(int index) const
{
    // Groups past the stored run are not written here, so the round trip relies on a new selection
    // being zero.
    PlotSelection s;
    const Entry &entry = entries.at(size_t(index));
    s.m_numGroups = entry.numGroups;
    for (int g = 0; g < entry.count; ++g) {
        const Group &group = groups[size_t(entry.first + g)];
        s.m_dataWindowId[g] = group.dataWindowId;
        s.m_startRow[g] = group.startRow;
        s.m_endRow[g] = group.endRow;
        s.m_winRef[g] = group.winRef;
        s.m_groupFlags[g] = group.groupFlags;
        s.m_numColumns[g] = group.numColumns;
        s.m_selStartColumn[g] = group.selStartColumn;
        s.m_selEndColumn[g] = group.selEndColumn;
        s.m_hasCellSelection[g] = group.hasCellSelection;
        std::copy_n(group.columns, PlotSelection::MaxColumns, s.m_columns[g]);
        std::copy_n(group.roleFlags, PlotSelection::MaxColumns, s.m_roleFlags[g]);
    }
    return s;
}

bool ScriptGroupList::operator==(const ScriptGroupList &o) const
{
    // The start indexes need no comparison: each is the sum of the counts before it, so equal
    // counts imply equal starts.
    if (entries.size() != o.entries.size() || groups != o.groups)
        return false;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].numGroups != o.entries[i].numGroups || entries[i].count != o.entries[i].count)
            return false;
    return true;
}
