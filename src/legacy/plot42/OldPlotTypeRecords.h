#pragma once

#include "data/columns/RegInfo.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/picture/MarkerPt.h"
#include "plot/settings/ALimits.h"
#include "plot/settings/GeneralPlotOptions.h"
#include "plot/settings/VariableSettings.h"

#include <QByteArray>
#include <QDataStream>
#include <QVector>

// Plot-type, selection, data-limit and curve-fit records of the version-4.2
// plot layout. Counts read from a file are checked against the bytes left
// before anything is sized by them. Every field has a value after
// construction; a cut read keeps the values it could not read.

class Carbon_FunctionPlotOptions
{
public:
    enum { FormulaBytes = 300 };

    Carbon_FunctionPlotOptions();
    explicit Carbon_FunctionPlotOptions(const FunctionPlotOptions &options);

    FunctionPlotOptions getFunctionPlotOptions() const;
    // The formula field ends with a NUL and does not begin with one.
    bool hasFunction() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    double xMin = 1.0;
    double xMax = 10.0;
    qint32 points = 200;
    short option = 0;
    short angleFlag = 1;
    QByteArray formula; // always FormulaBytes long
};

// The dot-plot offset and its first four flags.
class Carbon_DotPlotOptions
{
public:
    Carbon_DotPlotOptions() = default;
    explicit Carbon_DotPlotOptions(const GeneralPlotOptions &options);

    void getDotPlotOptions(GeneralPlotOptions &options) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short value = 0;
    short flags[4] = {0, 0, 0, 0};
};

// The drop lines of the 99 variables: X style, width, colour, then Y.
class Carbon_MPv42VDropSettings
{
public:
    enum { Slots = 99, ShortSlots = 20 };

    Carbon_MPv42VDropSettings();
    explicit Carbon_MPv42VDropSettings(const QVector<VariableSettings> &variables);

    DropSettings getXDropSettings(int i) const;
    DropSettings getYDropSettings(int i) const;

    // A non-zero flag streams 20 entries per array.
    QDataStream &writeToStream(QDataStream &stream, int shortForm) const;
    QDataStream &readFromStream(QDataStream &stream, int shortForm);

    short values[6][Slots];
};

class Carbon_BubblePlotData
{
public:
    Carbon_BubblePlotData() = default;
    Carbon_BubblePlotData(const BubblePts &bubbles, const GeneralPlotOptions &options);

    BubblePts getBubblePts() const;
    void getBubbleOptions(GeneralPlotOptions &options) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short secondOption = 100;
    short firstOption = 60;
    QVector<short> x;
    QVector<short> y;
    QVector<short> variable;
    QVector<short> size;
    QVector<double> scaleValues;
};

// The plotted data groups, each field stored for all 40 groups in turn.
// Selector 0 is the full form, 1 and 2 the short forms (21 columns, packed
// role flags; 2 also 16-bit rows); any other selector streams nothing.
class Carbon_MPv42VSelect
{
public:
    enum { Groups = PlotSelection::MaxGroups, Columns = PlotSelection::MaxColumns, ShortColumns = 21 };

    Carbon_MPv42VSelect() = default;
    explicit Carbon_MPv42VSelect(const PlotSelection &selection);

    // The group count clamped to 0..40, the window id widened with its sign.
    PlotSelection getPlotSelection() const;

    QDataStream &writeToStream(QDataStream &stream, int selector) const;
    QDataStream &readFromStream(QDataStream &stream, int selector);

    short groupCount = 0;
    short windowId[Groups] = {};
    short variableCount[Groups] = {};
    short columns[Groups][Columns] = {};
    qint32 startRow[Groups] = {};
    qint32 endRow[Groups] = {};
    short range[3][Groups] = {};
    qint32 firstFlags[Groups] = {};
    qint32 secondFlags[Groups] = {};
    short roleFlags[Groups][Columns] = {};
};

class Carbon_LAxis
{
public:
    Carbon_LAxis() = default;
    Carbon_LAxis(double minimum, double maximum, short options) : minimum(minimum), maximum(maximum), options(options)
    {
    }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    double minimum = 0;
    double maximum = 0;
    short options = 0;
};

// The data limits of the four axes, in the order X, Y, Y2, X2.
class Carbon_LAxisInfo
{
public:
    Carbon_LAxisInfo() = default;
    explicit Carbon_LAxisInfo(const Limits &limits);

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    Carbon_LAxis axes[4];
};

// One curve fit of a column. Selector 2 stores the point count in 16 bits.
class Carbon_RegInfo
{
public:
    enum { Coefficients = 11, SecondCoefficients = 10 };

    Carbon_RegInfo();
    explicit Carbon_RegInfo(const RegInfo &fit);

    RegInfo getRegInfo() const;

    QDataStream &writeToStream(QDataStream &stream, int selector) const;
    QDataStream &readFromStream(QDataStream &stream, int selector);
    // The oldest form: 16-bit count, float points, the tail only when asked.
    QDataStream &readFromStreamLT306(QDataStream &stream, bool withTail);

    short type = 0;
    short values = 2; // low byte the first value, high byte the general fit's second
    double coefficients[Coefficients];
    // Type 5: fraction, iterations, delta; other types five 16-bit parameters.
    float smoothFraction = 0;
    float smoothDelta = 0;
    short parameters[5] = {0, 0, 0, 0, 0};
    short objectId = -1;
    QVector<double> xPoints;
    QVector<double> yPoints;
    short plotReference = 0;
    double secondCoefficients[SecondCoefficients];

private:
    void readFitParameters(QDataStream &stream);
    void readPoints(QDataStream &stream, qint32 count, bool asFloat);
};

QDataStream &operator<<(QDataStream &stream, const Carbon_FunctionPlotOptions &record);
QDataStream &operator>>(QDataStream &stream, Carbon_FunctionPlotOptions &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_DotPlotOptions &record);
QDataStream &operator>>(QDataStream &stream, Carbon_DotPlotOptions &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42VDropSettings &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42VDropSettings &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_BubblePlotData &record);
QDataStream &operator>>(QDataStream &stream, Carbon_BubblePlotData &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42VSelect &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42VSelect &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_LAxis &record);
QDataStream &operator>>(QDataStream &stream, Carbon_LAxis &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_LAxisInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_LAxisInfo &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_RegInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_RegInfo &record);
