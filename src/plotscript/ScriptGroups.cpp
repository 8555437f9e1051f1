/*
 * Builds one script group at a time in the parser data's scratch selection and hands the finished
 * ones to the script document. NewScriptGroup empties the scratch and opens the first data group;
 * window and column statements fill the last data group and open another where needed;
 * CloseScriptGroup checks the result, appends it and clears the scratch. The template plot type is
 * read afresh on each call and decides which columns are legal, so it has to be set before the
 * column statements. entryState follows the current data group: 0 for no column yet, 1 for just an
 * X column, 2 once value columns have come.
 */
#include "plotscript/ScriptGroups.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "plotscript/PlotScriptLexer.h"
#include "plotscript/ScriptParserData.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

int templateType()
{
    return getScriptParserData().scriptData.templatePlotType;
}

PlotSelection &selection()
{
    return getScriptParserData().groupSelection;
}

// The data group being filled: the last one.
int currentGroup()
{
    return std::max(selection().groupCount() - 1, 0);
}

// Returns true, the failure value of the statement functions, so a caller can report and fail in
// one return.
bool showError(ErrorStrings::ErrorStringId id)
{
    ShowErrorMessage(id);
    return true;
}

bool parserError(MiscStrings::MiscStringId id)
{
    plotScriptALG_error(GetMiscString(id));
    return true;
}

bool showText(const char *text)
{
    const QString message = QCoreApplication::translate("PlotScript", text);
    // Without an application object the text still reaches the parser's error routine.
    if (MPApplication *app = MPApplication::instance())
        app->showErrorMessage(message);
    plotScriptALG_error(message);
    return true;
}

bool badColumn(int column)
{
    return column < 0 || column > 999;
}

const char oneGroupText[] = "This plot type shows one data group: a group of the script may not start a second one "
                            "with a further X column or another window.";

} // namespace

bool XPlot(int t)
{
    switch (t) {
    case 3:
    case 4:
    case 5:
    case 12:
    case 24:
    case 25: return false;
    default: return true;
    }
}

bool X2Plot(int t)
{
    return t == 18 || t == 19;
}

bool Y2Plot(int t)
{
    return t == 7 || t == 19 || t == 22 || t == 23 || t == 29;
}

bool oneDataGroupPlot(int t)
{
    switch (t) {
    case 6:
    case 9:
    case 10:
    case 14:
    case 15:
    case 22:
    case 23:
    case 26:
    case 27: return true;
    default: return false;
    }
}

bool windowStartsDataGroup(int t)
{
    // Type 9 is a one-group type too, so for it a window statement after columns ends in
    // InitNewGPage's error.
    switch (t) {
    case 3:
    case 4:
    case 5:
    case 9:
    case 11:
    case 12:
    case 24:
    case 25: return true;
    default: return false;
    }
}

bool InitNewGPage()
{
    PlotSelection &s = selection();
    const int n = s.groupCount();
    const bool one = oneDataGroupPlot(templateType());
    // A one-group type has its data group already; a second one would drop
    // the first one's columns in silence.
    if (one && n > 0)
        return showText(oneGroupText);
    if (n >= PlotSelection::MaxGroups)
        return showText("A group of a plot script may hold at most 40 data groups.");
    s.m_numColumns[n] = 0;
    // The window position is stored negated, as in SetGWinPos: position 2 gives -2.
    s.m_dataWindowId[n] = -scriptParserState().windowPosition;
    // The window ids are filled in when the script runs.
    s.m_winRef[n] = -1;
    // Rows and flags of the new data group are not set here; they rely on the scratch selection
    // having been zeroed.
    s.m_numGroups = qint16(n + 1);
    scriptParserState().entryState = 0;
    return false;
}

namespace {

// The scratch selection back to zero; only the groups the last script group
// may have written need it.
void clearScratchSelection()
{
    PlotSelection &s = selection();
    int &cleanFrom = scriptParserState().groupsCleanFrom;
    // After a successful close the mark is the number of groups append kept, so a script group
    // that used 2 data groups costs 2 wipes here and not 40.
    if (cleanFrom >= PlotSelection::MaxGroups) {
        s.init();
    } else {
        s.m_numGroups = 0;
        for (int g = 0; g < cleanFrom; ++g) {
            s.m_dataWindowId[g] = s.m_startRow[g] = s.m_endRow[g] = s.m_winRef[g] = s.m_groupFlags[g] = 0;
            s.m_numColumns[g] = s.m_selStartColumn[g] = s.m_selEndColumn[g] = s.m_hasCellSelection[g] = 0;
            std::fill_n(s.m_columns[g], PlotSelection::MaxColumns, qint16(0));
            std::fill_n(s.m_roleFlags[g], PlotSelection::MaxColumns, qint16(0));
        }
    }
    // The group about to be filled may write anywhere.
    cleanFrom = PlotSelection::MaxGroups;
}

} // namespace

void NewScriptGroup()
{
    // Clearing comes first: a leftover data group would make InitNewGPage refuse a one-group type.
    // With the count at 0 it cannot fail, so its result is not looked at.
    clearScratchSelection();
    scriptParserState().legendCount = 0;
    InitNewGPage();
}

bool SetGWinPos(int position)
{
    if (position < 1)
        return showError(ErrorStrings::Err147);
    // Remembered before anything else, because InitNewGPage reads it for each data group opened
    // from now on.
    scriptParserState().windowPosition = position;
    PlotSelection &s = selection();
    const int c = currentGroup();
    // Once the data group has columns its window stays as it is. The new position then opens
    // another data group or, for other types, waits until an X column opens one.
    if (s.columnCount(c) > 0) {
        if (windowStartsDataGroup(templateType()))
            return InitNewGPage();
        return false;
    }
    s.m_dataWindowId[c] = -position;
    return false;
}

bool AddGroupTitle(const QString &title)
{
    getScriptParserData().scriptData.titles.append(title);
    return false;
}

bool AddGroupLegend(const QString &legend)
{
    QStringList &legends = getScriptParserData().scriptData.legends;
    int &count = scriptParserState().legendCount;
    // The first legend of a script group adds a list entry and later ones are joined to it, so "A"
    // and "B" become one entry with the group separator between them.
    if (count == 0 || legends.isEmpty())
        legends.append(legend);
    else
        legends.last() += GetConstNumberSettings().groupSeparator + legend;
    ++count;
    return false;
}

bool AddGroupVar(int kind, int column)
{
    const int t = templateType();
    ScriptParserState &state = scriptParserState();
    // On types with an X column, a data group must open with it; the X2 types accept either X or
    // X2 there.
    if (state.entryState == 0 &&
        ((kind != 0 && XPlot(t) && !X2Plot(t)) || (X2Plot(t) && (kind == 1 || kind == 2))))
        return showError(ErrorStrings::Err120);
    if (badColumn(column))
        return parserError(MiscStrings::Misc862);
    PlotSelection &s = selection();
    int c = currentGroup();
    const bool xKind = kind == 0 || (kind == 3 && X2Plot(t));
    if (xKind) {
        if (!XPlot(t))
            return parserError(MiscStrings::Misc863);
        // Two X columns in a row would leave the first without values.
        if (state.entryState == 1)
            return showError(ErrorStrings::Err124);
        // An X after values opens the next data group: X 1, Y 2, Y 3, X 5 gives one group with
        // columns 1, 2, 3 and another starting with 5.
        if (state.entryState == 2) {
            if (InitNewGPage())
                return true;
            c = currentGroup();
        }
        state.entryState = 1;
        s.m_columns[c][0] = qint16(column);
        // The sign bit marks the data group as one whose X column was given as X2.
        if (kind == 3)
            s.m_groupFlags[c] |= qint32(0x80000000u);
    } else {
        if (s.m_numColumns[c] >= PlotSelection::MaxColumns)
            return showError(ErrorStrings::Err123);
        state.entryState = 2;
        const int index = s.m_numColumns[c];
        s.m_columns[c][index] = qint16(column);
        s.m_roleFlags[c][index] = kind == 1 ? 0 : 1;
    }
    if (xKind && s.m_numColumns[c] >= PlotSelection::MaxColumns)
        return showError(ErrorStrings::Err123);
    // The X column is counted too, so an X with two Y columns makes 3.
    ++s.m_numColumns[c];
    return false;
}

bool AddGroupVarRange(int kind, int first, int last)
{
    if (badColumn(first) || badColumn(last))
        return parserError(MiscStrings::Misc862);
    scriptParserState().entryState = 2;
    PlotSelection &s = selection();
    const int c = currentGroup();
    const int step = last < first ? -1 : 1;
    // Both ends are included and the range may run downwards: 5 to 3 stores 5, 4, 3. When the data
    // group is full the rest of the range is dropped without an error.
    for (int column = first; s.m_numColumns[c] < PlotSelection::MaxColumns; column += step) {
        const int index = s.m_numColumns[c];
        s.m_columns[c][index] = qint16(column);
        s.m_roleFlags[c][index] = kind == 1 ? 0 : 1;
        ++s.m_numColumns[c];
        if (column == last)
            break;
    }
    return false;
}

bool CloseScriptGroup()
{
    const int t = templateType();
    PlotSelection &s = selection();
    bool failed = false;
    bool hasY2 = false;
    bool hasX2Group = false;
    bool hasX1Group = false;
    int yColumns = 0;
    for (int g = 0; g < s.groupCount(); ++g) {
        const int columns = s.columnCount(g);
        if (Y2Plot(t)) {
            // Index 0 holds the X column in these types, so the search starts after it.
            for (int i = 1; i < columns; ++i)
                hasY2 = hasY2 || s.isY2(g, i);
        }
        if (X2Plot(t))
            (s.isX2(g) ? hasX2Group : hasX1Group) = true;
        // An X column alone has nothing to plot. A data group with no columns at all passes this
        // test.
        if (XPlot(t) && columns == 1) {
            ShowErrorMessage(ErrorStrings::Err124);
            failed = true;
        }
        yColumns += XPlot(t) ? std::max(columns - 1, 0) : columns;
    }
    // The limit applies to the sum over the data groups, which can each be within their own array
    // and still exceed it together.
    if (yColumns > 100 || (yColumns == 100 && !XPlot(t))) {
        ShowErrorMessage(ErrorStrings::Err123);
        s.clear();
        return true;
    }
    if (Y2Plot(t) && !hasY2) {
        ShowErrorMessage(ErrorStrings::Err122);
        failed = true;
    } else if (X2Plot(t) && !(hasX2Group && hasX1Group)) {
        ShowErrorMessage(ErrorStrings::Err119);
        failed = true;
    } else if (!failed && yColumns > 0) {
        // A group without value columns is not appended. Paths that skip the append leave the mark
        // at MaxGroups, so the next group wipes the whole scratch.
        scriptParserState().groupsCleanFrom = getScriptParserData().scriptData.groups.append(s);
    }
    s.clear();
    return failed;
}
