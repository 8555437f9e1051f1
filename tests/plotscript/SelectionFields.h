/*
 * Writes a selection's group count and then all its group fields in a fixed order, so two
 * selections can be compared as byte arrays.
 */
#pragma once

#include "plot/canvas/PlotSelection.h"

#include <QByteArray>
#include <QDataStream>

// Every field of every one of a selection's 40 groups, in use or not.
inline QByteArray allSelectionFields(const PlotSelection &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << s.m_numGroups;
    for (int g = 0; g < PlotSelection::MaxGroups; ++g) {
        out << s.m_dataWindowId[g] << s.m_numColumns[g] << s.m_startRow[g] << s.m_endRow[g] << s.m_selStartColumn[g]
            << s.m_selEndColumn[g] << s.m_hasCellSelection[g] << s.m_winRef[g] << s.m_groupFlags[g];
        // Slots past m_numColumns are written too, so leftovers in them count as a difference.
        for (int c = 0; c < PlotSelection::MaxColumns; ++c)
            out << s.m_columns[g][c] << s.m_roleFlags[g][c];
    }
    return bytes;
}
