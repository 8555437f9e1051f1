#pragma once

class ALink;
class Axis;
class Plot;
class SCPAXIS;
class SCPFIT;
class SCPVAR;
class VariableSettings;

// The settings of the last parsed script, written into a plot a script run
// makes: everything but the axis titles before the build, and the titles
// after it. fitOption is the value the run hands to Plot::buildPlot.
// Values the axis and histogram dialogs would refuse (intervals of zero or
// less, numbers that are not finite, fixed limits that cross) are not
// applied; counts are held to the dialogs' ranges.
void checkScriptCmdSettings(Plot *plot, int &fitOption);
void checkScriptTitles(Plot *plot);

// One axis record; link is null where the plot type gives the axis no link.
// zoomChanged is set when the record fixes both limits.
void checkScriptAxis(const SCPAXIS &record, Axis &axis, ALink *link, bool allowCustomLink, bool &zoomChanged);
// One variable record, with the plot's fit-line and drop-line colour links.
void checkScriptVariables(VariableSettings &variable, const SCPVAR &record, bool fitLinkColour,
                          bool dropLinkColour);
// The fits one record asks for on the plotted variable of that index.
void checkScriptCurveFits(Plot *plot, int variable, const SCPFIT &record, int &fitOption);
// Stores a fit of the kind on the data column of the plotted variable; an
// existing fit of that kind takes the new parameters.
void addScriptCurveFit(Plot *plot, int variable, int kind, double value);
