#pragma once

#include <QtGlobal>

// Which data a plot shows: up to 40 groups, each naming one data window by
// its reference number, up to 100 of its columns and the rows to plot. A
// plain value record, zero when made: copying copies every field.
class PlotSelection
{
public:
    enum { MaxGroups = 40, MaxColumns = 100 };

    // The group count becomes 0; the group fields stay as they are.
    void clear() { m_numGroups = 0; }
    // True when a group in use takes its data from that window.
    bool matchDataWindowID(int refNum) const;

    qint16 m_numGroups = 0;
    qint32 m_dataWindowId[MaxGroups] = {};
    qint16 m_numColumns[MaxGroups] = {};
    // Slot 0 is the group's X column where the plot type has one.
    qint16 m_columns[MaxGroups][MaxColumns] = {};
    qint32 m_startRow[MaxGroups] = {};
    qint32 m_endRow[MaxGroups] = {};
    // Always the same id as m_dataWindowId.
    qint32 m_winRef[MaxGroups] = {};
    // Bit 31 puts the group's X column on the X2 axis.
    qint32 m_groupFlags[MaxGroups] = {};
};
