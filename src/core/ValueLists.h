#pragma once

#include "core/MenuBuilders.h"

#include <QIcon>
#include <QPair>
#include <QString>
#include <QVector>

class QComboBox;

// Fixed choices of dialogs and pickers, built anew at every call.

// Marker display choices: (menu text id, value).
MenuValueList getMarkerFixedNumValues();
// "N" (-1) and "All" (-2), then the fixed numbers.
MenuValueList getMarkerFixedNumValues2();
// Percent of the points in hundredths of a percent.
MenuValueList getMarkerPctValues();
MenuValueList getMarkerNthValues();

// Plot type codes 1..29 (0: none): display name, short name and gallery icon.
// Empty texts and a null icon outside the codes (the short name and icon of 0
// too); getPlotTypeIconId gives -1 there.
QString getPlotTypeName(int plotType);
QString getShortPlotTypeName(int plotType);
int getPlotTypeIconId(int plotType);
QIcon getPlotTypeIcon(int plotType);

// Texts for combo boxes, index = code.
QVector<QString> getNumberFormatList();
QVector<QString> getNumberPrecisionList();
QVector<QString> getNumberNotationList();
QVector<QString> getDateFormatList();
QVector<QString> getDatePrecisionList1();
QVector<QString> getDatePrecisionList2();
QVector<QString> getDatePrecisionList3();
QVector<QString> getDatePrecisionList4();
QVector<QString> getDatePrecisionList5();
QVector<QString> getDatePrecisionList6();
QVector<QString> getTimeFormatList();
QVector<QString> getTimePrecisionList();

// Probability axis ticks: (interface text id, percent).
QVector<QPair<int, double>> getProbPlotTicValues();

// Appends the texts to a combo box, each item's data its position in the list.
void FillComboBox(QComboBox *combo, const QVector<QString> &texts);
// Appends the menu texts of the pairs, each item's data the pair's value.
void FillComboBox(QComboBox *combo, const MenuValueList &pairs);
// Appends plot types 1..29 with their names and gallery icons, data the code.
void FillPlotTypeComboBox(QComboBox *combo);

// Greys out (or enables) one item of a combo box's own item model; anything
// else is left alone.
void SetComboBoxItemEnabled(QComboBox *combo, int row, bool enabled);

// Line-width index 0..9 and thickness percentage 100..1000.
int mapScaleToLineWidth(int percentage);
int mapLineWidthToScale(int lineWidth);
