#pragma once

#include "statistics/TTest.h"

class DataWindow;

// The t and Wilcoxon tests on data-window columns, by the record's mode (0 t
// test, 1 Wilcoxon), group columns, test type and options. True when the test
// failed: a missing window or group column returns at once, every other
// failure shows its message and leaves resultsValid false. The window is only
// read.
bool TestSingleGroup(DataWindow *window, TTestResults &results);
bool TestPairedGroups(DataWindow *window, TTestResults &results);
// Group 1 may be a text column of two labels that split group 2's values.
bool TestUnPairedGroups(DataWindow *window, TTestResults &results);
