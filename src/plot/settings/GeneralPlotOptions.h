/*
 * Holds option values for plots as plain public fields with defaults, plus bit words for histogram
 * binning and curve fitting. The plot-wide options contain the histogram word and the function
 * plot's settings by value, so copying, comparing or loading them takes these along; the two inner
 * classes have no stream methods of their own. The curve fit options form a separate record with
 * its own tag. Nothing here checks a value's range when it is set.
 */
#pragma once

#include <QString>

class QDataStream;

// Histogram binning choices as one bit word.
class HistogramOptions
{
public:
    // The bits are independent, and setting one clears no other. Going from ByNumber to BySize
    // takes a clearBit(ByNumber) too, or the word holds 0x030 and both style tests below return
    // true.
    enum Bits : qint32 {
        FixedBinCount = 0x001,
        ScriptBinSize = 0x002,
        ByNumber = 0x010,
        BySize = 0x020,
        SizeChosen = 0x100,
        ReferenceIsMiddle = 0x200,
        ReferenceIsEdge = 0x400,
        ExpandAxis = 0x800
    };

    void setBit(qint32 b) { bits |= b; }
    // Takes a mask, so several bits can go at once: 0x130 with 0x030 cleared leaves 0x100.
    void clearBit(qint32 b) { bits &= ~b; }
    // Drops bits outside the enum too.
    void clearAllFlags() { bits = 0; }
    bool isSableStyle() const { return bits & BySize; }
    bool isOldStyle() const { return bits & ByNumber; }

    bool operator==(const HistogramOptions &o) const { return bits == o.bits; }
    bool operator!=(const HistogramOptions &o) const { return bits != o.bits; }

    qint32 bits = 0;
};

// The function of a function plot.
class FunctionPlotOptions
{
public:
    // The reserved value counts as well, so two functions that look alike can still compare
    // unequal.
    bool operator==(const FunctionPlotOptions &o) const
    {
        return xMin == o.xMin && xMax == o.xMax && points == o.points && reserved == o.reserved &&
               degrees == o.degrees && function == o.function;
    }
    bool operator!=(const FunctionPlotOptions &o) const { return !(*this == o); }

    double xMin = 0;
    double xMax = 0;
    qint32 points = 0;
    short reserved = 0; // carried only
    short degrees = 0;  // non-zero: the formula's angles are degrees
    QString function;
};

// The plot-wide options that belong to no axis and no variable.
class GeneralPlotOptions
{
public:
    // The literal is too large for a positive qint32; the cast keeps its 32 bits and gives a
    // negative tag.
    enum : qint32 { StreamTag = qint32(0xF000003Au) };
    enum : qint16 { StreamVersion = 1 };

    GeneralPlotOptions() = default;
    GeneralPlotOptions(const GeneralPlotOptions &) = default;
    GeneralPlotOptions &operator=(const GeneralPlotOptions &) = default;
    virtual ~GeneralPlotOptions() = default;

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const GeneralPlotOptions &o) const;
    bool operator!=(const GeneralPlotOptions &o) const { return !(*this == o); }

    short backgroundColor = 0; // -1 transparent
    short interiorColor = 0;   // -1 transparent
    short defaultMarkerSize = 12;
    short lineThickness = 100; // percent
    short markerThickness = 100;
    short errorBarLength = 2; // cap size in points; 0 no caps
    bool missingDataBreaks = false;
    short columnOffset = 0;
    short summaryStatistic = 0;
    bool drawColumnFrame = true;
    bool adjustLogBaseline = false;
    bool blackColumnFrame = true;
    HistogramOptions histogramOptions;
    short fixedBinCount = 0;
    short binCount = 0;
    double binSize = 0;
    double binReference = 0;
    short binsAddedToMax = 0;
    short binsSubtractedFromMin = 0;
    bool drawPieFrame = false;
    bool showPieValues = false;
    short polarClockwise = 0;
    short polarCircleGrid = 0;
    short polarThetaR = 0;
    short polarReferenceAngle = 0;
    short probabilityScale = 0;
    short stepStyle = 0;
    short dotOffset = 0;
    bool dotScatterOverlapping = false;
    bool dotScatterDuplicates = false;
    bool dotDuplicatesAsLine = false;
    bool dotShowMean = false;
    bool dotShowMedian = false;
    short maxBubbleSize = 0;
    short bubbleSizeByArea = 0;
    FunctionPlotOptions function;
};

// How fitted curves are drawn and reported.
class CFitOptions
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000041u) };
    enum : qint16 { StreamVersion = 1 };
    enum Bits : qint32 { ExtendedFit = 0x1, RSquared = 0x2, ForceZero = 0x4 };

    CFitOptions() = default;
    CFitOptions(qint32 numPoints, qint32 options, qint32 smoothing, qint32 polynomialOrder)
        : numPoints(numPoints), options(options), smoothing(smoothing), polynomialOrder(polynomialOrder)
    {
    }

    // Leaves smoothing and polynomialOrder alone, so a cleared object equals a default one only if
    // these still hold 666 and 2.
    void clear()
    {
        numPoints = 100;
        options = 0;
    }
    bool isExtendedFit() const { return options & ExtendedFit; }
    bool isRSquared() const { return options & RSquared; }
    bool isForceZero() const { return options & ForceZero; }
    void setExtendedFit(bool on) { setBit(ExtendedFit, on); }
    void setRSquared(bool on) { setBit(RSquared, on); }
    void setForceZero(bool on) { setBit(ForceZero, on); }

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    // Compares the whole option word, including bits that the accessors do not test.
    bool operator==(const CFitOptions &o) const
    {
        return numPoints == o.numPoints && options == o.options && smoothing == o.smoothing &&
               polynomialOrder == o.polynomialOrder;
    }
    bool operator!=(const CFitOptions &o) const { return !(*this == o); }

    qint32 numPoints = 100;
    qint32 options = 0;
    // The default thus means 66.6 percent.
    qint32 smoothing = 666; // tenths of a percent
    qint32 polynomialOrder = 2;

private:
    // Changes just the given bit: options 0x3 with ExtendedFit turned off becomes 0x2, and
    // RSquared stays on.
    void setBit(qint32 bit, bool on) { options = on ? (options | bit) : (options & ~bit); }
};
