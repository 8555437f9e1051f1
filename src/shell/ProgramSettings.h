#pragma once

#include <QColor>
#include <QVector>

class Attributes;
class CalcEqnList;
class Calculator;
class DataStreams;
class DefaultFonts;
class DefaultWindowPositions;
class GeneralFitTable;
class ImageSettings;
class MPTableDefaults;
class MiscSettings;
class PaperSize;
class PlotDefaults;
class PlotSettings;
class TextCodecList;
class TextFormatRecord;

// The program-wide settings records the application owns, for code that
// needs nothing else of the application. The records live as long as the
// application; callers include the record's own header to use it.
MiscSettings &GetMiscSettings();
DataStreams &GetDataStreams();
const DefaultFonts &GetDefaultFonts();
const QVector<QColor> &GetDefaultColors();
// The two page set-ups of the program (0 and 1).
PaperSize &GetPageSetup(int which);
ImageSettings &GetImageSettings(int which = 0);
bool IsMetricUnits();
const DefaultWindowPositions &GetDefaultWindowPositions();
PlotSettings &GetMasterPlotSettings();
GeneralFitTable &GetGeneralFitTable();
TextFormatRecord &GetTextFormatRecord();
MPTableDefaults &GetTableDefaults();
QVector<PlotDefaults> &GetPlotLayoutDefaults();
Attributes &GetDefaultToolAttributes();
TextCodecList *GetTextCodecList();
Calculator *GetCalculator();
CalcEqnList *GetMacroList();
