#pragma once

// The window classes of the folders above the shell, which the registry
// hands out by pointer only.
class DataWindow;
class FormulaEntry;
class LayoutWindow;
class MacroCalculator;
class PlotScriptWindow;
class PlotWindow;
