#pragma once

#include "import/TextFormatRecord.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/ABreakInfo.h"
#include "plotscript/PlotScriptData.h"

#include <QString>
#include <QVector>

// Bits of ScriptParserData::exportFlags.
namespace ScriptExportFlags {
enum : quint32 {
    FileGiven = 1u << 0,
    PostPict = 1u << 1,
    HiRes = 1u << 2,
    MinWhiteSpace = 1u << 3,
    NoColor = 1u << 4,
    Cmyk = 1u << 5,
    NoWidth = 1u << 6,
    NoHeight = 1u << 7,
    Centimeters = 1u << 8,
    Transparent = 1u << 9
};
}

// Bits of ScriptParserData::windowFlags.
namespace ScriptWindowFlags {
enum : quint32 { FileOrSave = 1u << 0, PlotWindows = 1u << 1, DataWindows = 1u << 2 };
}

// The overrides a script gives one axis; element 0 of the four also carries
// the plot-wide ones. A value counts only while its bit is set.
class SCPAXIS
{
public:
    SCPAXIS() : breakInfo(defaultBreak()) {}
    void resetToDefaults() { *this = SCPAXIS(); }
    // Not shown, both modes automatic, width 20, gap 10, counts 1.
    static ABreakInfo defaultBreak();

    quint32 axisBits = 0;
    quint32 tickBits = 0;
    quint32 labelBits = 0;
    double minimum = 0;
    double maximum = 0;
    double anchor = 0;
    double position = 0;
    double majorValue = 1.0;
    double minorCount = 1.0;
    double linkFrom = 0;
    double linkTo = 0;
    qint16 axisType = 0;
    qint16 axisColor = 0;
    qint16 majorTickColor = 0;
    qint16 minorTickColor = 0;
    qint16 majorGridColor = 0;
    qint16 minorGridColor = 0;
    qint16 labelEveryNth = 1;
    qint16 labelDigits = 7;
    qint16 labelNotation = 0;
    qint16 dateFormat = 0;
    qint16 timeFormat = 0;
    qint16 intervalUnit = 0;
    qint16 interiorColor = 0;
    qint16 backgroundColor = 0;
    qint16 majorInsideLength = 0;
    qint16 majorOutsideLength = 0;
    qint16 minorInsideLength = 0;
    qint16 minorOutsideLength = 0;
    qint16 tickThickness = 0;
    qint16 gridThickness = 0;
    qint16 axisThickness = 0;
    ABreakInfo breakInfo;
    QString labelPrefix;
    QString labelSuffix;
    QString title;
};

// Style overrides of one plotted variable.
class SCPVAR
{
public:
    void resetToDefaults() { *this = SCPVAR(); }

    quint32 setBits = 0;
    qint16 fillPattern = 0;
    qint16 marker = 0;
    qint16 markerCount = 0;
    qint16 color = 0;
    qint16 fillColor = 0;
    qint16 lineStyle = 0;
    qint16 lineWidth = 0;
    qint16 markerMode = 0;
    qint16 markerSize = 0;
    qint16 fitLineStyle = 0;
    qint16 fitLineWidth = 0;
    qint16 fitColor = 0;
    qint16 dropXLineStyle = 0;
    qint16 dropXLineWidth = 0;
    qint16 dropXColor = 0;
    qint16 dropYLineStyle = 0;
    qint16 dropYLineWidth = 0;
    qint16 dropYColor = 0;
};

class SCPVariables
{
public:
    enum { Count = 99 };
    SCPVariables() : vars(Count) {}
    void resetToDefaults();

    quint32 flags = 0;
    qint16 fixedMarkerCount = 0;
    QVector<SCPVAR> vars;
};

// Curve fits requested for one variable.
class SCPFIT
{
public:
    void resetToDefaults() { *this = SCPFIT(); }

    quint32 fitBits = 0;
    quint32 generalFits = 0;
    qint16 polynomialOrder = 0;
    qint16 generalParam = 0;
    double weight = 0;
};

// The bit of general fit n (1 to 30) in SCPFIT::generalFits, given n - 1.
constexpr quint32 IS_FITLIST_GENERAL_N(int bit)
{
    return 1u << bit;
}

class SCPCurveFits
{
public:
    enum { Count = 99 };
    SCPCurveFits() : fits(Count) {}
    void resetToDefaults();

    quint32 counter = 0;
    QVector<SCPFIT> fits;
};

// What the last plot-script command set: the file-command options, the
// document of a script and the overrides its plots take.
class ScriptParserData
{
public:
    void resetPlotScript();
    // The axis, variable and fit overrides and the bubble and histogram
    // options; the document and the export fields stay.
    void resetAxisVarFits();

    TextFormatRecord textFormat;
    QString filePath;
    qint32 loadRow = 0;
    qint32 loadColumn = 0;
    qint32 exportScale = 100;
    qint32 exportSizeMode = 0;
    double exportWidth = 0;
    double exportHeight = 0;
    qint32 exportImageType = 0;
    quint32 exportFlags = 0;
    qint32 jpegQuality = 0;
    qint32 tiffCompression = 3;
    QString exportPath;
    qint32 windowNumber = 0;
    quint32 windowFlags = 0;
    qint32 bubbleScaleType = 0;
    qint32 maxBubbleSize = 0;
    quint32 bubbleFlags = 0;
    quint32 histogramFlags = 0;
    qint16 binCount = 20;
    double binSize = 1.0;
    double binRefValue = 0;
    qint16 binsAdded = 0;
    qint16 binsSubtracted = 0;
    PlotScriptData scriptData;
    PlotSelection groupSelection;
    QVector<SCPAXIS> axes = QVector<SCPAXIS>(4);
    SCPVariables variables;
    SCPCurveFits curveFits;
};

ScriptParserData &getScriptParserData();
void setScriptParserData(const ScriptParserData &data);

// Numbers of a statement stored as integers: truncated toward zero and
// saturated at the type's range; not-a-number gives 0.
int scriptInt(double value);
qint16 scriptShort(double value);
// A script colour number as a palette index, and a script line width as a
// width index.
qint16 scriptColor(int color);
qint16 scriptLineWidth(int width);

// Setters of the global record. Axes: 0 X, 1 Y, 2 Y2, 3 X2; variables 1..99.
void SetScriptAxisLimit(int axis, bool given, double minimum = 0, double maximum = 0);
void SetScriptAxisLimitPart(int axis, int part, bool automatic, double value = 0);
void SetScriptAxisType(int axis, int type);
void SetScriptAxisReverse(int axis, int yes);
void SetScriptAxisDisplay(int axis, int yes);
void SetScriptAxisExchange(int yes);
void SetScriptAxisPosition(int axis, int kind, double value);
void SetScriptAxisTickGrid(int axis, int minor, int part, int kind, double value, QString *text);
void SetScriptAxisTickColorLink(int axis);
void SetScriptAxisGridColorLink(int axis);
void SetScriptAxisColor(int axis, int color);
void SetScriptAxisTitle(int axis, const QString &title);
void SetScriptAxisLabelPart(int axis, int part, int kind, int value, QString *text);
void SetScriptAxisBreakPart(int axis, int part, double a, double b, QString *text);
void SetScriptAllParts(int part, int value);
void SetScriptAxisLink(int axis, int kind, double a, double b = 0);
void SetScriptVariableUserFixedMarkerNum(int n);
void SetScriptLinkPlotVarColor(int yes);
void SetScriptLinkDropLineVarColor(int yes);
void SetScriptVariablePart(int n, int part, int value);
void SetScriptVariablePartLocal(int n, int part, int value);
void SetScriptCurveFitPart(int n, int part, double a, double b);
void SetScriptCurveFitPartLocal(int n, int part, double a, double b);
int SetScriptSetRangeValues(int first, int last);
void SetBubbleOptions(int part, int value);
void SetHistogramOptions(int part, double value = 0);
void SetScriptSetVariableDefaults();
void SetScriptSetAxisOptionsDefaults();
void SetUpScriptPrefix(const QString &prefix);
void SetUpSSave(int value);
void SetUpSPrint(int value);
int SetScriptSaveType(int fileType);
qint16 DPItoScale(double dpi);
void SetUserDefSepChar(const QString &text);
void SetupExportMeta();
void SetupExportPict();
void SetupSaveWindow();
void SetupCloseWithOptions();
// The script command's start: a fresh document, line plots, no overrides.
void SetUpScript();
// The "file" statement of a script; true on failure.
bool CallLoadScript(const QString &path);
bool CallSetRefDir(const QString &path);

// A limit or interval given as text.
double DateStrToNum(QString &text);
bool TimeIntervalStrToNum(QString &text, double &value, short &unit);

// The parser's state beside the record.
struct ScriptParserState {
    int windowPosition = 1;
    int rangeFirst = -1;
    int rangeLast = -1;
    int legendCount = 0;
    // 0 no column in the current data group, 1 its X given, 2 a Y given.
    int entryState = 0;
    // The groups of the scratch selection from this one on are known to be
    // zero, so that the next script group clears only those before it.
    int groupsCleanFrom = PlotSelection::MaxGroups;
};
ScriptParserState &scriptParserState();
