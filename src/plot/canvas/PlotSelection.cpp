/*
 * Keeps, checks and streams the record of which window columns and rows a plot shows. Windows are
 * held by id and looked up at each use; a group whose window is not found is left out of the text
 * and row work, while verifyPlotSelection empties the whole selection for it. Loops over the
 * groups in use run to groupCount() and columnCount(), which clamp the public count fields to the
 * arrays. The update functions take row ranges from the windows, and verifyPlotSelection brings
 * stored ones within the present rows.
 */
#include "plot/canvas/PlotSelection.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/MPException.h"
#include "core/Accessors.h"
#include "core/StreamHelpers.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/DataWindow.h"

#include <QDataStream>
#include <algorithm>

void PlotSelection::init()
{
    // Field by field, without a temporary record of 17 kB.
    m_numGroups = 0;
    std::fill_n(&m_dataWindowId[0], MaxGroups, 0);
    std::fill_n(&m_numColumns[0], MaxGroups, 0);
    // A two-dimensional array lies in one run, so a single fill covers its 40 * 100 = 4000 values.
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
    // The clamped count goes out, so the number written always matches the groups that follow.
    // Each takes 428 bytes: 28 for the single fields and 2 * 200 for the two column arrays.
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
    // Read into a separate record and assigned at the end, so that a throw part way leaves this
    // one untouched. The field order must be that of writeToStream.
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
    // A negative count passes the test above, runs no loop turn and is stored as 0.
    r.m_numGroups = count > 0 ? count : 0;
    *this = r;
}

bool PlotSelection::matchDataWindowID(int refNum) const
{
    // A count read from a damaged file never takes the walk past the groups.
    const int groups = std::clamp(int(m_numGroups), 0, int(MaxGroups));
    return std::find(m_dataWindowId, m_dataWindowId + groups, refNum) != m_dataWindowId + groups;
}

// m_numGroups is a public field that can hold any value: -3 gives 0 and 50 gives 40. Loops bounded
// by the result stay within the arrays.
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
    // Converted to unsigned because bit 31 is the sign bit of the qint32 field: a flag value of -1
    // has it set, 0x7FFFFFFF does not.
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
        const DataWindow *window = GetDataWindowFromId(m_dataWindowId[g]);
        if (!window || window->getColumnCount() < 1 || columnCount(g) < 1)
            continue;
        // An index beyond the window is pulled to its last column: a stored 9 in a window of 5
        // columns tests column 4.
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

namespace
{

// The group is not checked here; callers keep it below groupCount(). The result can be null, and
// each caller tests for that.
DataWindow *windowOf(const PlotSelection &sel, int group)
{
    return GetDataWindowFromId(sel.m_dataWindowId[group]);
}

// The type of a slot's column, the index kept within the window.
bool slotIsText(const DataWindow &window, const PlotSelection &sel, int group, int slot)
{
    if (window.getColumnCount() < 1)
        return false;
    const int column = std::clamp(int(sel.m_columns[group][slot]), 0, window.getColumnCount() - 1);
    return window.getColumn(column)->getDataType() == MP::TextType;
}

} // namespace

bool PlotSelection::isYText() const
{
    for (int g = 0; g < groupCount(); ++g) {
        const DataWindow *window = windowOf(*this, g);
        if (!window)
            continue;
        // Starts at 1 because slot 0 holds the X column, which isXText covers.
        for (int k = 1; k < columnCount(g); ++k)
            if (slotIsText(*window, *this, g, k))
                return true;
    }
    return false;
}

bool PlotSelection::hasMarkerVariable() const
{
    for (int g = 0; g < groupCount(); ++g)
        for (int k = 0; k < columnCount(g); ++k)
            if (m_roleFlags[g][k] & 1)
                return true;
    return false;
}

int PlotSelection::findIndexFromDataWindowId(int refNum) const
{
    for (int g = 0; g < groupCount(); ++g)
        if (m_dataWindowId[g] == refNum)
            return g;
    return -1;
}

void PlotSelection::updateSelectionInfo()
{
    for (int g = 0; g < groupCount(); ++g) {
        const DataWindow *window = windowOf(*this, g);
        if (!window)
            continue;
        if (window->hasSelection()) {
            const DataTableCellRange r = window->getSelectionRange();
            m_startRow[g] = r.startRow;
            m_endRow[g] = r.endRow;
            m_selStartColumn[g] = qint16(r.startColumn);
            m_selEndColumn[g] = qint16(r.endColumn);
            m_hasCellSelection[g] = 1;
        } else {
            m_startRow[g] = 0;
            // Rows count from 0 and the end row is included, so a window with 100 rows and no
            // selection gives 0 to 99.
            m_endRow[g] = window->getMaxRows() - 1;
            m_selStartColumn[g] = m_selEndColumn[g] = 0;
            m_hasCellSelection[g] = 0;
        }
    }
}

void PlotSelection::updateSelectionEndRow()
{
    for (int g = 0; g < groupCount(); ++g) {
        const DataWindow *window = windowOf(*this, g);
        // Rows taken from a cell selection stay as they were, even if the window's selection has
        // changed since; updateSelectionInfo is what takes them afresh.
        if (!window || m_hasCellSelection[g] != 0)
            continue;
        m_startRow[g] = 0;
        m_endRow[g] = window->getMaxRows() - 1;
        m_selStartColumn[g] = m_selEndColumn[g] = 0;
        m_hasCellSelection[g] = 0;
    }
}

bool PlotSelection::checkForTextData(int plotType) const
{
    // Only these two plot types keep X2 groups apart. With one plain and one X2 group, type 18
    // counts 1 and 1, so a text X column passes the group test; another type counts 2 on X, and
    // the same text column is refused.
    const bool twoXAxes = plotType == 18 || plotType == 19;
    int xGroups = 0, x2Groups = 0;
    bool xText = false, x2Text = false;
    for (int g = 0; g < groupCount(); ++g) {
        const bool onX2 = twoXAxes && isX2(g);
        ++(onX2 ? x2Groups : xGroups);
        const DataWindow *window = windowOf(*this, g);
        if (window && columnCount(g) > 0 && slotIsText(*window, *this, g, 0))
            (onX2 ? x2Text : xText) = true;
    }
    if (isYText()) {
        ShowErrorMessage(ErrorStrings::Err125);
        return true;
    }
    // A text X column is accepted only where its axis has a single group.
    if ((xText && xGroups != 1) || (x2Text && x2Groups != 1)) {
        ShowErrorMessage(ErrorStrings::Err126);
        return true;
    }
    switch (plotType) {
    case 3:
    case 4:
    case 5:
    case 8:
    case 12:
    case 13:
    case 24:
    case 25:
        // x2Text needs no test here: it can be set only for types 18 and 19.
        if (xText) {
            ShowErrorMessage(ErrorStrings::Err127);
            return true;
        }
        break;
    default: break;
    }
    return false;
}

bool PlotSelection::verifyPlotSelection(bool report)
{
    // True means trouble, so an empty selection, or a check during quitting, returns false without
    // a message.
    if (MPApplication::instance()->isQuitInProgress() || m_numGroups < 1)
        return false;
    auto fail = [this, report](ErrorStrings::ErrorStringId id) {
        // Only the count is reset, as in clear(); the group fields keep their values.
        m_numGroups = 0;
        if (report)
            ShowErrorMessage(id);
        else
            MPBeep();
        return true;
    };
    for (int g = 0; g < groupCount(); ++g) {
        const DataWindow *window = windowOf(*this, g);
        if (!window)
            return fail(ErrorStrings::Err131);
        // With 100 rows, a stored range of 20 to 250 becomes 20 to 99, and 120 to 250 becomes 0 to
        // 99.
        const int rows = window->getMaxRows();
        // A negative start, from a damaged file, would read before the first row.
        if (m_startRow[g] >= rows || m_startRow[g] < 0)
            m_startRow[g] = 0;
        if (m_endRow[g] >= rows)
            m_endRow[g] = rows - 1;
        // A negative index, from a damaged file, is as unusable as one past the end.
        for (int k = 0; k < columnCount(g); ++k)
            if (m_columns[g][k] < 0 || m_columns[g][k] >= window->getMaxColumns())
                return fail(ErrorStrings::Err130);
    }
    return false;
}

QVector<int> PlotSelection::getStartRowValues() const
{
    return QVector<int>(m_startRow, m_startRow + groupCount());
}

void PlotSelection::setStartRowValues(const QVector<int> &rows)
{
    // Surplus values are dropped, and groups without a value keep their start row. The values are
    // stored as given; verifyPlotSelection does the range check.
    const int n = std::min(int(rows.size()), groupCount());
    for (int g = 0; g < n; ++g)
        m_startRow[g] = rows.at(g);
}
