#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class QMenu;

// A menu text id and the 32-bit value of its entry.
using MenuValuePair = QPair<int, int>;
using MenuValueList = QVector<MenuValuePair>;

// The builders append entries to the caller's menu; each entry's data() holds
// the integer of its choice, -1 for an entry that asks for a custom value.

// Index of the first family equal to family ignoring case, or -1.
int IsFontInList(const QString &family, const QStringList &list);
// One checkable entry per family (data: its index; checked: current), each in
// its own typeface but the symbol font, then "More Fonts..." with data
// count + 1.
void buildRecentFontMenu(QMenu *menu, const QStringList &families, int current);
void buildRecentFontMenu(QMenu *menu, const QStringList &families, const QString &currentFamily);

// The standard sizes, a separator, a custom-size entry and "More..." /
// "Other..." (data -1). current -1 checks nothing.
void buildTextSizeMenu(QMenu *menu, int currentSize);
MenuValueList getTextSizeMenuValues();
void buildMarkerSizeMenu(QMenu *menu, int currentSize);
MenuValueList getMarkerSizeMenuValues();

// Style flags 1 bold, 2 italic, 4 underline, 8 overline, 16 strikeout; "Plain"
// (data 0) is checked only without a flag.
void buildTextStyleMenu(QMenu *menu, int flags);
// Rotation codes 0..3 (0, 90, 180, 270 degrees); justification 0 left,
// 1 right, 2 centre.
void buildTextRotationMenu(QMenu *menu, int current);
void buildTextJustificationMenu(QMenu *menu, int current);

// 800 % down to 25 %; a scale not in the list checks nothing.
void buildPlotScaleValueMenu(QMenu *menu, int currentScale);
MenuValueList getScaleValueMenuValues();
