#pragma once

#include <QString>

// The group statements of a script: begin_group opens a selection in the
// parse result, the column statements fill it and end_group checks it
// against the template's plot type and appends it to the document. The
// functions that return bool give true on failure, which ends the parse.

// Plot-type sets.
bool XPlot(int plotType);
bool X2Plot(int plotType);
bool Y2Plot(int plotType);
bool oneDataGroupPlot(int plotType);
bool windowStartsDataGroup(int plotType);

void NewScriptGroup();
// Starts a new data group; true when the selection has no room for one.
bool InitNewGPage();
bool SetGWinPos(int position);
bool AddGroupTitle(const QString &title);
bool AddGroupLegend(const QString &legend);
// kind 0 X, 1 Y, 2 Y2, 3 X2.
bool AddGroupVar(int kind, int column);
bool AddGroupVarRange(int kind, int first, int last);
bool CloseScriptGroup();
