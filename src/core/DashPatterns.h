#pragma once

#include <QVector>

// Line styles and line thickness codes turned into device quantities. Model
// lengths are points (72 to the inch); a resolution is device units per inch.

// Line style codes with a meaning of their own; 1..7, 9 and 10 are dashed.
enum LineStyleCode {
    SolidLineStyle = 0,
    NoLineStyle = 8,
    DottedLineStyle = -1,
    DottedLineStyle2 = -2
};

// Line thickness codes 10 and 11 stand for the shadow and the double line.
enum LineThicknessCode {
    HairlineThickness = 0,
    ShadowThickness = 10,
    DoubleThickness = 11
};

// Every dashed pattern sums to this many pattern units (points).
enum { DashPatternPeriod = 32 };

// The dash pattern of a style in the form QPen::setDashPattern takes (lengths
// in pen widths), so each dash or gap is a whole number of points long at any
// resolution and pen width; patUnit receives the length of one pattern unit
// in pen widths.
QVector<double> getLinePatternAndPatUnit(int style, double &patUnit, double resolution, double penWidth);
QVector<double> getLinePattern(int style, double resolution, double penWidth);

// Points of a thickness code (1 for an unknown code).
double getLineThicknessPoints(int thickness);

// Device widths, never below one device unit.
double getScaledPenWidth(int points, double resolution);
double getScaledLineThickness(int thickness, double resolution);
// Marker outline thickness counts in 1/400 point.
double getScaledMarkerThickness(int thickness, double resolution);
