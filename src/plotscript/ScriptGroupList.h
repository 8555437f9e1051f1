#pragma once

#include "plot/canvas/PlotSelection.h"

#include <initializer_list>
#include <vector>

// The selections of a plot-script document. A selection of a script group
// uses one or a few of its 40 groups, and a script may have tens of thousands
// of groups, so each selection keeps only its groups up to the last one that
// holds anything; the others are zero. A selection is rebuilt whole, field
// for field as it was appended, when it is asked for.
class ScriptGroupList
{
public:
    ScriptGroupList() = default;
    ScriptGroupList(std::initializer_list<PlotSelection> selections);

    int size() const { return int(entries.size()); }
    bool isEmpty() const { return entries.empty(); }
    void clear();
    // Returns how many of its groups were kept: those after them are zero.
    int append(const PlotSelection &selection);
    PlotSelection at(int index) const;
    PlotSelection operator[](int index) const { return at(index); }
    bool operator==(const ScriptGroupList &o) const;
    bool operator!=(const ScriptGroupList &o) const { return !(*this == o); }

    class const_iterator
    {
    public:
        const_iterator(const ScriptGroupList *list, int index) : list(list), index(index) {}
        PlotSelection operator*() const { return list->at(index); }
        const_iterator &operator++()
        {
            ++index;
            return *this;
        }
        bool operator!=(const const_iterator &o) const { return index != o.index || list != o.list; }
        bool operator==(const const_iterator &o) const { return !(*this != o); }

    private:
        const ScriptGroupList *list;
        int index;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    // One group's fields of a selection, without padding: lists compare bytes.
    struct Group {
        qint32 dataWindowId;
        qint32 startRow;
        qint32 endRow;
        qint32 winRef;
        qint32 groupFlags;
        qint16 numColumns;
        qint16 selStartColumn;
        qint16 selEndColumn;
        qint16 hasCellSelection;
        qint16 columns[PlotSelection::MaxColumns];
        qint16 roleFlags[PlotSelection::MaxColumns];
        bool operator==(const Group &o) const;
    };
    struct Entry {
        qint16 numGroups;
        int first;
        int count;
    };
    std::vector<Entry> entries;
    std::vector<Group> groups;
    static_assert(sizeof(Group) == 428, "a group's fields leave no padding");
};
