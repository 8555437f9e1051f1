#include "plot/canvas/PlotSelection.h"

#include "app/MPApplication.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "data/window/DataWindow.h"

#include <QDataStream>
#include <algorithm>

void PlotSelection::init()
{
    // Field by field, without a temporary record of 17 kB.
    m_numGroups = 0;
    std::fill_n(&m_dataWindowId[0], MaxGroups, 0);
    std::fill_n(&m_numColumns[0], MaxGroups, 0);
    std::fill_n(&m_columns[0][0], MaxGroups * MaxColumns, 0);
    std::fill_n(&m_startRow[0], MaxGroups, 0);
    std::fill_n(&m_endRow[0], MaxGroups, 0);
    std::fill_n(&m_selStartColumn[0], MaxGroups, 0);
    std::fill_n(&m_selEndColumn[0], MaxGroups, 0);
    std::fill_n(&m_hasCellSelection[0], MaxGroups, 0);
    std::fill_n(&m_winRef[0], MaxGroups, 0);
    std::fill_n(&m_groupFlags[0], MaxGroups, 0);
    std::fill_n(&m_roleFlags[0][0], MaxGroups * MaxColumns, 0);
}

void PlotSelection::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    const int groups = groupCount();
    stream << qint16(groups);
    for (int g = 0; g < groups; ++g) {
        stream << m_dataWindowId[g] << m_numColumns[g];
        for (qint16 column : m_columns[g])
            stream << column;
        stream << m_startRow[g] << m_endRow[g] << m_selStartColumn[g] << m_selEndColumn[g] << m_hasCellSelection[g]
               << m_winRef[g] << m_groupFlags[g];
        for (qint16 role : m_roleFlags[g])
            stream << role;
    }
}

void PlotSelection::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    qint16 count = 0;
    stream >> count;
    checkReadStatus(stream);
    // More groups than the record holds cannot be a selection of this program.
    if (count > MaxGroups)
        throw MPException(MP::InconsistentContents, ErrorStrings::Err14);
    PlotSelection r;
    for (int g = 0; g < count; ++g) {
        stream >> r.m_dataWindowId[g] >> r.m_numColumns[g];
        for (qint16 &column : r.m_columns[g])
            stream >> column;
        stream >> r.m_startRow[g] >> r.m_endRow[g] >> r.m_selStartColumn[g] >> r.m_selEndColumn[g] >>
            r.m_hasCellSelection[g] >> r.m_winRef[g] >> r.m_groupFlags[g];
        for (qint16 &role : r.m_roleFlags[g])
            stream >> role;
        checkReadStatus(stream);
        if (r.m_numColumns[g] < 0 || r.m_numColumns[g] > MaxColumns)
            throw MPException(MP::InconsistentContents, ErrorStrings::Err14);
    }
    r.m_numGroups = count > 0 ? count : 0;
    *this = r;
}

bool PlotSelection::matchDataWindowID(int refNum) const
{
    // A count read from a damaged file never takes the walk past the groups.
    const int groups = std::clamp(int(m_numGroups), 0, int(MaxGroups));
    return std::find(m_dataWindowId, m_dataWindowId + groups, refNum) != m_dataWindowId + groups;
}

int PlotSelection::groupCount() const
{
    return std::clamp(int(m_numGroups), 0, int(MaxGroups));
}

int PlotSelection::columnCount(int group) const
{
    if (group < 0 || group >= MaxGroups)
        return 0;
    return std::clamp(int(m_numColumns[group]), 0, int(MaxColumns));
}

bool PlotSelection::isX2(int group) const
{
    return group >= 0 && group < MaxGroups && (quint32(m_groupFlags[group]) & 0x80000000u);
}

bool PlotSelection::isY2(int group, int column) const
{
    return group >= 0 && group < MaxGroups && column >= 0 && column < MaxColumns && (m_roleFlags[group][column] & 1);
}

bool PlotSelection::isXText(int axis, int &count) const
{
    count = 0;
    if (axis != 0 && axis != 1)
        return false;
    bool text = false;
    for (int g = 0; g < groupCount(); ++g) {
        if (isX2(g) != (axis == 1))
            continue;
        ++count;
        const DataWindow *window = MPApplication::instance()->getDataWindowFromId(m_dataWindowId[g]);
        if (!window || window->getColumnCount() < 1 || columnCount(g) < 1)
            continue;
        const int column = std::clamp(int(m_columns[g][0]), 0, window->getColumnCount() - 1);
        if (window->getColumn(column)->getDataType() == MP::TextType)
            text = true;
    }
    return text;
}

bool PlotSelection::isXText(int axis) const
{
    int count = 0;
    return isXText(axis, count);
}
