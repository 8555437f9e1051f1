#include "legacy/plot42/OldPlotTypeRecords.h"

#include "legacy/plot42/OldRecordIO.h"

using namespace OldRecordIO;

// ---- function plots ----

Carbon_FunctionPlotOptions::Carbon_FunctionPlotOptions() : formula(FormulaBytes, '\0') {}

Carbon_FunctionPlotOptions::Carbon_FunctionPlotOptions(const FunctionPlotOptions &o)
    : xMin(o.xMin), xMax(o.xMax), points(o.points), option(o.reserved), angleFlag(o.degrees),
      formula(FormulaBytes, '\0')
{
    const QByteArray text = convFromUnicodeWithDefaultCodec(o.function);
    copyByteArrayToBuffer(formula.data(), text, FormulaBytes);
}

FunctionPlotOptions Carbon_FunctionPlotOptions::getFunctionPlotOptions() const
{
    FunctionPlotOptions o;
    o.xMin = xMin;
    o.xMax = xMax;
    o.points = points;
    o.reserved = option;
    o.degrees = angleFlag;
    const int end = formula.indexOf('\0');
    o.function = convToUnicodeWithDefaultCodec(formula.left(end < 0 ? formula.size() : end));
    return o;
}

bool Carbon_FunctionPlotOptions::hasFunction() const
{
    return formula.contains('\0') && !formula.isEmpty() && formula.at(0) != '\0';
}

QDataStream &Carbon_FunctionPlotOptions::writeToStream(QDataStream &stream) const
{
    writeDouble(stream, xMin);
    writeDouble(stream, xMax);
    stream << points << option << angleFlag;
    writeByteArray(stream, formula.constData(), FormulaBytes);
    return stream;
}

QDataStream &Carbon_FunctionPlotOptions::readFromStream(QDataStream &stream)
{
    getDouble(stream, xMin);
    getDouble(stream, xMax);
    get(stream, points);
    get(stream, option);
    get(stream, angleFlag);
    formula.resize(FormulaBytes);
    getBytes(stream, formula.data(), FormulaBytes);
    return stream;
}

// ---- dot plots ----

Carbon_DotPlotOptions::Carbon_DotPlotOptions(const GeneralPlotOptions &o)
    : value(o.dotOffset),
      flags{short(o.dotScatterOverlapping ? 1 : 0), short(o.dotScatterDuplicates ? 1 : 0),
            short(o.dotDuplicatesAsLine ? 1 : 0), short(o.dotShowMean ? 1 : 0)}
{
}

void Carbon_DotPlotOptions::getDotPlotOptions(GeneralPlotOptions &o) const
{
    o.dotOffset = value;
    o.dotScatterOverlapping = flags[0] != 0;
    o.dotScatterDuplicates = flags[1] != 0;
    o.dotDuplicatesAsLine = flags[2] != 0;
    o.dotShowMean = flags[3] != 0;
}

QDataStream &Carbon_DotPlotOptions::writeToStream(QDataStream &stream) const
{
    stream << value;
    for (const short flag : flags)
        stream << qint16(flag != 0 ? 1 : 0);
    return stream;
}

QDataStream &Carbon_DotPlotOptions::readFromStream(QDataStream &stream)
{
    get(stream, value);
    getArray(stream, flags, 4);
    return stream;
}

// ---- drop lines ----

Carbon_MPv42VDropSettings::Carbon_MPv42VDropSettings()
{
    for (auto &array : values)
        std::fill(array, array + Slots, short(0));
}

Carbon_MPv42VDropSettings::Carbon_MPv42VDropSettings(const QVector<VariableSettings> &variables)
    : Carbon_MPv42VDropSettings()
{
    const int count = std::min(int(Slots), variables.size());
    for (int i = 0; i < count; ++i) {
        const VariableSettings &v = variables[i];
        values[0][i] = v.xDrop.style;
        values[1][i] = v.xDrop.width;
        values[2][i] = v.xDrop.color;
        values[3][i] = v.yDrop.style;
        values[4][i] = v.yDrop.width;
        values[5][i] = v.yDrop.color;
    }
}

DropSettings Carbon_MPv42VDropSettings::getXDropSettings(int i) const
{
    DropSettings d;
    if (i >= 0 && i < Slots) {
        d.style = values[0][i];
        d.width = values[1][i];
        d.color = values[2][i];
    }
    return d;
}

DropSettings Carbon_MPv42VDropSettings::getYDropSettings(int i) const
{
    DropSettings d;
    if (i >= 0 && i < Slots) {
        d.style = values[3][i];
        d.width = values[4][i];
        d.color = values[5][i];
    }
    return d;
}

QDataStream &Carbon_MPv42VDropSettings::writeToStream(QDataStream &stream, int shortForm) const
{
    for (const auto &array : values)
        writeInt16Array(stream, array, shortForm != 0 ? ShortSlots : Slots);
    return stream;
}

QDataStream &Carbon_MPv42VDropSettings::readFromStream(QDataStream &stream, int shortForm)
{
    for (auto &array : values)
        getArray(stream, array, shortForm != 0 ? ShortSlots : Slots);
    return stream;
}

// ---- bubbles ----

Carbon_BubblePlotData::Carbon_BubblePlotData(const BubblePts &bubbles, const GeneralPlotOptions &options)
    : secondOption(options.bubbleSizeByArea), firstOption(options.maxBubbleSize), scaleValues(bubbles.scaleValues)
{
    const int n = bubbles.bubbles.size();
    x.reserve(n);
    y.reserve(n);
    variable.reserve(n);
    size.reserve(n);
    for (const BubblePt &b : bubbles.bubbles) {
        x.append(short(roundHalfUp(b.pt.x())));
        y.append(short(roundHalfUp(b.pt.y())));
        variable.append(b.varIndex);
        size.append(short(roundHalfUp(b.size)));
    }
}

BubblePts Carbon_BubblePlotData::getBubblePts() const
{
    BubblePts pts;
    const int n = std::min({x.size(), y.size(), variable.size(), size.size()});
    pts.bubbles.reserve(n);
    for (int i = 0; i < n; ++i) {
        BubblePt b;
        b.pt = QPointF(x[i], y[i]);
        b.varIndex = variable[i];
        b.size = size[i];
        pts.bubbles.append(b);
    }
    pts.scaleValues = scaleValues;
    return pts;
}

void Carbon_BubblePlotData::getBubbleOptions(GeneralPlotOptions &options) const
{
    options.maxBubbleSize = firstOption;
    options.bubbleSizeByArea = secondOption;
}

QDataStream &Carbon_BubblePlotData::writeToStream(QDataStream &stream) const
{
    const int n = std::min({x.size(), y.size(), variable.size(), size.size()});
    stream << secondOption << firstOption << qint32(n);
    if (n <= 0)
        return stream;
    writeInt16Array(stream, x.constData(), n);
    writeInt16Array(stream, y.constData(), n);
    writeInt16Array(stream, variable.constData(), n);
    writeInt16Array(stream, size.constData(), n);
    stream << qint32(scaleValues.size());
    writeDoubleArray(stream, scaleValues.constData(), scaleValues.size());
    return stream;
}

namespace {
bool readShorts(QDataStream &stream, QVector<short> &list, int count)
{
    QVector<short> values(count, 0);
    getArray(stream, values.data(), count);
    if (!good(stream))
        return false;
    list = values;
    return true;
}
} // namespace

QDataStream &Carbon_BubblePlotData::readFromStream(QDataStream &stream)
{
    get(stream, secondOption);
    get(stream, firstOption);
    qint32 n = 0;
    get(stream, n);
    if (!good(stream) || n <= 0)
        return stream;
    // Four 16-bit values per bubble must be there before the lists are sized.
    if (!countFits(stream, n, 8))
        return stream;
    QVector<short> lists[4];
    for (QVector<short> &list : lists)
        if (!readShorts(stream, list, n))
            return stream;
    x = lists[0];
    y = lists[1];
    variable = lists[2];
    size = lists[3];
    qint32 m = 0;
    get(stream, m);
    if (!good(stream) || m <= 0 || !countFits(stream, m, 8))
        return stream;
    QVector<double> scales(m, 0.0);
    for (double &v : scales)
        getDouble(stream, v);
    if (good(stream))
        scaleValues = scales;
    return stream;
}

// ---- selection ----

Carbon_MPv42VSelect::Carbon_MPv42VSelect(const PlotSelection &s) : groupCount(s.m_numGroups)
{
    for (int g = 0; g < Groups; ++g) {
        windowId[g] = short(s.m_dataWindowId[g] & 0xFFFF);
        variableCount[g] = s.m_numColumns[g];
        std::copy(s.m_columns[g], s.m_columns[g] + Columns, columns[g]);
        startRow[g] = s.m_startRow[g];
        endRow[g] = s.m_endRow[g];
        range[0][g] = s.m_selStartColumn[g];
        range[1][g] = s.m_selEndColumn[g];
        range[2][g] = s.m_hasCellSelection[g];
        firstFlags[g] = s.m_winRef[g];
        secondFlags[g] = s.m_groupFlags[g];
        std::copy(s.m_roleFlags[g], s.m_roleFlags[g] + Columns, roleFlags[g]);
    }
}

PlotSelection Carbon_MPv42VSelect::getPlotSelection() const
{
    PlotSelection s;
    // The selection's loops run over this many of its 40 groups.
    s.m_numGroups = std::max<short>(0, std::min<short>(groupCount, Groups));
    for (int g = 0; g < Groups; ++g) {
        s.m_dataWindowId[g] = windowId[g];
        s.m_numColumns[g] = variableCount[g];
        std::copy(columns[g], columns[g] + Columns, s.m_columns[g]);
        s.m_startRow[g] = startRow[g];
        s.m_endRow[g] = endRow[g];
        s.m_selStartColumn[g] = range[0][g];
        s.m_selEndColumn[g] = range[1][g];
        s.m_hasCellSelection[g] = range[2][g];
        // The selection keeps its window reference equal to the group's window id.
        s.m_winRef[g] = windowId[g];
        s.m_groupFlags[g] = secondFlags[g];
        std::copy(roleFlags[g], roleFlags[g] + Columns, s.m_roleFlags[g]);
    }
    return s;
}

namespace {
qint32 packedRoleWord(qint32 second, const short *roles)
{
    quint32 word = quint32(second) & 0x80000000u;
    for (int j = 0; j < Carbon_MPv42VSelect::ShortColumns; ++j)
        if (roles[j] & 1)
            word |= 1u << j;
    return qint32(word);
}
} // namespace

QDataStream &Carbon_MPv42VSelect::writeToStream(QDataStream &stream, int selector) const
{
    if (selector < 0 || selector > 2)
        return stream;
    const int width = selector == 0 ? Columns : ShortColumns;
    stream << groupCount;
    writeInt16Array(stream, windowId, Groups);
    writeInt16Array(stream, variableCount, Groups);
    for (const auto &group : columns)
        writeInt16Array(stream, group, width);
    if (selector == 2) {
        writeInt32ArrayAsInt16(stream, startRow, Groups);
        writeInt32ArrayAsInt16(stream, endRow, Groups);
    } else {
        writeInt32Array(stream, startRow, Groups);
        writeInt32Array(stream, endRow, Groups);
    }
    for (const auto &values : range)
        writeInt16Array(stream, values, Groups);
    writeInt32Array(stream, firstFlags, Groups);
    if (selector == 0) {
        writeInt32Array(stream, secondFlags, Groups);
        for (const auto &group : roleFlags)
            writeInt16Array(stream, group, Columns);
    } else {
        for (int g = 0; g < Groups; ++g)
            stream << packedRoleWord(secondFlags[g], roleFlags[g]);
    }
    return stream;
}

QDataStream &Carbon_MPv42VSelect::readFromStream(QDataStream &stream, int selector)
{
    if (selector < 0 || selector > 2)
        return stream;
    const int width = selector == 0 ? Columns : ShortColumns;
    get(stream, groupCount);
    getArray(stream, windowId, Groups);
    getArray(stream, variableCount, Groups);
    for (auto &group : columns)
        getArray(stream, group, width);
    if (selector == 2) {
        for (qint32 &row : startRow)
            getAs<qint16>(stream, row);
        for (qint32 &row : endRow)
            getAs<qint16>(stream, row);
    } else {
        getArray(stream, startRow, Groups);
        getArray(stream, endRow, Groups);
    }
    for (auto &values : range)
        getArray(stream, values, Groups);
    getArray(stream, firstFlags, Groups);
    if (selector == 0) {
        getArray(stream, secondFlags, Groups);
        for (auto &group : roleFlags)
            getArray(stream, group, Columns);
        return stream;
    }
    for (int g = 0; g < Groups && good(stream); ++g) {
        qint32 word = 0;
        get(stream, word);
        if (!good(stream))
            break;
        secondFlags[g] = qint32(quint32(word) & 0x80000000u);
        for (int j = 0; j < ShortColumns; ++j)
            roleFlags[g][j] = short((quint32(word) >> j) & 1u);
    }
    return stream;
}

// ---- data limits ----

QDataStream &Carbon_LAxis::writeToStream(QDataStream &stream) const
{
    writeDouble(stream, minimum);
    writeDouble(stream, maximum);
    stream << options;
    return stream;
}

QDataStream &Carbon_LAxis::readFromStream(QDataStream &stream)
{
    getDouble(stream, minimum);
    getDouble(stream, maximum);
    get(stream, options);
    return stream;
}

Carbon_LAxisInfo::Carbon_LAxisInfo(const Limits &l)
    : axes{Carbon_LAxis(l.x.adjustedMin, l.x.adjustedMax, l.x.options),
           Carbon_LAxis(l.y.adjustedMin, l.y.adjustedMax, l.y.options),
           Carbon_LAxis(l.y2.adjustedMin, l.y2.adjustedMax, l.y2.options),
           Carbon_LAxis(l.x2.adjustedMin, l.x2.adjustedMax, l.x2.options)}
{
}

QDataStream &Carbon_LAxisInfo::writeToStream(QDataStream &stream) const
{
    for (const Carbon_LAxis &axis : axes)
        axis.writeToStream(stream);
    return stream;
}

QDataStream &Carbon_LAxisInfo::readFromStream(QDataStream &stream)
{
    for (Carbon_LAxis &axis : axes)
        axis.readFromStream(stream);
    return stream;
}

// ---- curve fits ----

namespace {
const int smoothingFit = RegInfo::Weighted;
}

Carbon_RegInfo::Carbon_RegInfo()
{
    std::fill(coefficients, coefficients + Coefficients, 0.0);
    std::fill(secondCoefficients, secondCoefficients + SecondCoefficients, 0.0);
}

Carbon_RegInfo::Carbon_RegInfo(const RegInfo &fit) : Carbon_RegInfo()
{
    type = short(fit.type);
    const int second = RegInfo::isGenFitType(fit.type) ? std::max(0, std::min(255, int(fit.weightColumn))) : 0;
    values = short((second << 8) | (fit.order & 0xFF));
    for (int i = 0; i < Coefficients && i < fit.coefficients.size(); ++i)
        coefficients[i] = fit.coefficients[i];
    for (int i = 0; i < SecondCoefficients && i < fit.errors.size(); ++i)
        secondCoefficients[i] = fit.errors[i];
    smoothFraction = float(fit.weightInfo.smoothFraction);
    smoothDelta = float(fit.weightInfo.smoothDelta);
    parameters[4] = short(fit.weightInfo.smoothIterations);
    objectId = short(fit.displayId);
    const int count = std::min({int(fit.pointCount), fit.xPoints.size(), fit.yPoints.size()});
    xPoints = fit.xPoints.mid(0, std::max(0, count));
    yPoints = fit.yPoints.mid(0, std::max(0, count));
}

RegInfo Carbon_RegInfo::getRegInfo() const
{
    RegInfo fit(0);
    fit.order = quint8(values & 0xFF);
    fit.type = type;
    fit.weightColumn = RegInfo::isGenFitType(type) ? qint32(quint8((values >> 8) & 0xFF)) : 0;
    fit.coefficients = QVector<double>(coefficients, coefficients + Coefficients);
    fit.errors = QVector<double>(secondCoefficients, secondCoefficients + SecondCoefficients);
    if (type == smoothingFit) {
        fit.weightInfo.smoothFraction = double(smoothFraction);
        fit.weightInfo.smoothDelta = double(smoothDelta);
    }
    fit.weightInfo.smoothIterations = parameters[4];
    fit.displayId = objectId;
    fit.pointCount = std::min(xPoints.size(), yPoints.size());
    fit.xPoints = xPoints;
    fit.yPoints = yPoints;
    return fit;
}

QDataStream &Carbon_RegInfo::writeToStream(QDataStream &stream, int selector) const
{
    stream << type << values;
    writeDoubleArray(stream, coefficients, Coefficients);
    if (type == smoothingFit) {
        writeFloat(stream, smoothFraction);
        stream << parameters[4];
        writeFloat(stream, smoothDelta);
    } else {
        writeInt16Array(stream, parameters, 5);
    }
    stream << objectId;
    const int count = std::min(xPoints.size(), yPoints.size());
    if (selector == 2)
        stream << qint16(count);
    else
        stream << qint32(count);
    writeDoubleArray(stream, xPoints.constData(), count);
    writeDoubleArray(stream, yPoints.constData(), count);
    stream << plotReference;
    writeDoubleArray(stream, secondCoefficients, SecondCoefficients);
    return stream;
}

void Carbon_RegInfo::readFitParameters(QDataStream &stream)
{
    get(stream, type);
    if (type == 7)
        type = RegInfo::FirstGeneralFit;
    get(stream, values);
    for (double &c : coefficients)
        getDouble(stream, c);
    if (type == smoothingFit) {
        getFloat(stream, smoothFraction);
        get(stream, parameters[4]);
        getFloat(stream, smoothDelta);
    } else {
        getArray(stream, parameters, 5);
    }
    get(stream, objectId);
}

void Carbon_RegInfo::readPoints(QDataStream &stream, qint32 count, bool asFloat)
{
    if (!good(stream) || count <= 0) {
        if (good(stream)) {
            xPoints.clear();
            yPoints.clear();
        }
        return;
    }
    // Both lists must be in the stream before either is sized.
    if (!countFits(stream, count, asFloat ? 8 : 16))
        return;
    QVector<double> lists[2] = {QVector<double>(count, 0.0), QVector<double>(count, 0.0)};
    for (QVector<double> &list : lists) {
        for (double &v : list) {
            if (asFloat) {
                float f = 0;
                getFloat(stream, f);
                v = double(f);
            } else {
                getDouble(stream, v);
            }
        }
    }
    if (!good(stream))
        return;
    xPoints = lists[0];
    yPoints = lists[1];
}

QDataStream &Carbon_RegInfo::readFromStream(QDataStream &stream, int selector)
{
    readFitParameters(stream);
    qint32 count = 0;
    if (selector == 2)
        getAs<qint16>(stream, count);
    else
        get(stream, count);
    readPoints(stream, count, false);
    get(stream, plotReference);
    for (double &c : secondCoefficients)
        getDouble(stream, c);
    return stream;
}

QDataStream &Carbon_RegInfo::readFromStreamLT306(QDataStream &stream, bool withTail)
{
    readFitParameters(stream);
    qint32 count = 0;
    getAs<qint16>(stream, count);
    readPoints(stream, count, true);
    if (withTail) {
        get(stream, plotReference);
        for (double &c : secondCoefficients)
            getDouble(stream, c);
    }
    return stream;
}

MP_OLD_RECORD_OPERATORS(Carbon_FunctionPlotOptions)
MP_OLD_RECORD_OPERATORS(Carbon_DotPlotOptions)
MP_OLD_RECORD_OPERATORS_0(Carbon_MPv42VDropSettings)
MP_OLD_RECORD_OPERATORS(Carbon_BubblePlotData)
MP_OLD_RECORD_OPERATORS_0(Carbon_MPv42VSelect)
MP_OLD_RECORD_OPERATORS(Carbon_LAxis)
MP_OLD_RECORD_OPERATORS(Carbon_LAxisInfo)
MP_OLD_RECORD_OPERATORS_0(Carbon_RegInfo)
