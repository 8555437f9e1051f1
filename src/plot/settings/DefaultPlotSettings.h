#pragma once

#include <QVector>

class Axis;
class AxisOptions;
class EBar;
class LAttributes;
class LabelOptions;
class PlotSettings;
class VariableSettings;

// The defaults of a new style and of its parts, filled in place.
void SetDefaultPlotSettings(PlotSettings &settings);
void SetAxisOptionsDefaultValues(AxisOptions &options);
// axisIndex 0 X, 1 Y, 2 Y2, 3 X2.
void SetAxisDefaultValues(Axis &axis, int axisIndex);
// The list is made 99 entries long.
void SetVariableSettingsDefaults(QVector<VariableSettings> &variables, int markerSize);

LAttributes getDefaultLAttributes(int kind);
LabelOptions getDefaultLabelOptions();
EBar getDefaultEBar(int variable);

// The per-variable cycles; the remainders keep the sign of n.
int getDefaultFill(int n);
int getDefaultMarker(int n);
int getDefaultColor(int n);
int getDefaultLinePattern(int n);
// Between marker ids and their positions in the marker menu.
int mapPositionToMarker(int position);
int mapMarkerToPosition(int marker);
