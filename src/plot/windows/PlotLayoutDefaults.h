#pragma once

#include "plot/settings/PlotDefaults.h"

#include <QVector>

class Attributes;

enum { PlotDefaultsCount = 29 };

// 29 entries, entry i the default geometry of plot type i + 1.
void SetDefaultPlotLayoutValues(QVector<PlotDefaults> &defaults);
// Refreshes every existing entry without changing the length.
void ResetDefaultPlotLayoutValues(QVector<PlotDefaults> &defaults);
// The background attributes of a new layout page.
void SetDefaultLayoutBackground(Attributes &background);
