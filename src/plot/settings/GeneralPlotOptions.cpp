/*
 * Compares, saves and restores the plot-wide options and the curve fit options. Each class writes
 * a tagged, versioned header and then its fields one after another, with no names between them, so
 * the reader finds a field only by its place. Reading fills a fresh local object, checks the
 * stream at the end and assigns only then, which is why an exception on the way leaves the target
 * as it was.
 */
#include "plot/settings/GeneralPlotOptions.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

// A new field has to be added here by hand as well as to both stream methods, or a change in it
// goes unnoticed. Doubles are compared exactly, and a null function string equals an empty one.
bool GeneralPlotOptions::operator==(const GeneralPlotOptions &o) const
{
    return backgroundColor == o.backgroundColor && interiorColor == o.interiorColor &&
           defaultMarkerSize == o.defaultMarkerSize && lineThickness == o.lineThickness &&
           markerThickness == o.markerThickness && errorBarLength == o.errorBarLength &&
           missingDataBreaks == o.missingDataBreaks && columnOffset == o.columnOffset &&
           summaryStatistic == o.summaryStatistic && drawColumnFrame == o.drawColumnFrame &&
           adjustLogBaseline == o.adjustLogBaseline && blackColumnFrame == o.blackColumnFrame &&
           histogramOptions == o.histogramOptions && fixedBinCount == o.fixedBinCount && binCount == o.binCount &&
           binSize == o.binSize && binReference == o.binReference && binsAddedToMax == o.binsAddedToMax &&
           binsSubtractedFromMin == o.binsSubtractedFromMin && drawPieFrame == o.drawPieFrame &&
           showPieValues == o.showPieValues && polarClockwise == o.polarClockwise &&
           polarCircleGrid == o.polarCircleGrid && polarThetaR == o.polarThetaR &&
           polarReferenceAngle == o.polarReferenceAngle && probabilityScale == o.probabilityScale &&
           stepStyle == o.stepStyle && dotOffset == o.dotOffset && dotScatterOverlapping == o.dotScatterOverlapping &&
           dotScatterDuplicates == o.dotScatterDuplicates && dotDuplicatesAsLine == o.dotDuplicatesAsLine &&
           dotShowMean == o.dotShowMean && dotShowMedian == o.dotShowMedian && maxBubbleSize == o.maxBubbleSize &&
           bubbleSizeByArea == o.bubbleSizeByArea && function == o.function;
}

// The order and width of the items are the format: a short takes two bytes, a bool one and the bit
// word four, so retyping a field shifts everything behind it. The version argument has no effect.
void GeneralPlotOptions::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << backgroundColor << interiorColor << defaultMarkerSize << lineThickness << markerThickness
           << errorBarLength;
    stream << missingDataBreaks << columnOffset << summaryStatistic << drawColumnFrame << adjustLogBaseline
           << blackColumnFrame;
    // The histogram options go out as their raw word, so bits without a name in the enum survive a
    // save and a load.
    stream << histogramOptions.bits << fixedBinCount << binCount;
    writeDouble(stream, binSize);
    writeDouble(stream, binReference);
    stream << binsAddedToMax << binsSubtractedFromMin;
    stream << drawPieFrame << showPieValues;
    stream << polarClockwise << polarCircleGrid << polarThetaR << polarReferenceAngle << probabilityScale
           << stepStyle << dotOffset;
    stream << dotScatterOverlapping << dotScatterDuplicates << dotDuplicatesAsLine << dotShowMean << dotShowMedian;
    stream << maxBubbleSize << bubbleSizeByArea;
    writeDouble(stream, function.xMin);
    writeDouble(stream, function.xMax);
    stream << function.points << function.reserved << function.degrees << function.function;
}

void GeneralPlotOptions::readFromStream(QDataStream &stream)
{
    // The same constant is passed as both version bounds, so raising it alone would shut out
    // records already written with the old number.
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    GeneralPlotOptions r;
    stream >> r.backgroundColor >> r.interiorColor >> r.defaultMarkerSize >> r.lineThickness >> r.markerThickness >>
        r.errorBarLength;
    stream >> r.missingDataBreaks >> r.columnOffset >> r.summaryStatistic >> r.drawColumnFrame >>
        r.adjustLogBaseline >> r.blackColumnFrame;
    stream >> r.histogramOptions.bits >> r.fixedBinCount >> r.binCount;
    r.binSize = readDouble(stream);
    r.binReference = readDouble(stream);
    stream >> r.binsAddedToMax >> r.binsSubtractedFromMin;
    stream >> r.drawPieFrame >> r.showPieValues;
    stream >> r.polarClockwise >> r.polarCircleGrid >> r.polarThetaR >> r.polarReferenceAngle >>
        r.probabilityScale >> r.stepStyle >> r.dotOffset;
    stream >> r.dotScatterOverlapping >> r.dotScatterDuplicates >> r.dotDuplicatesAsLine >> r.dotShowMean >>
        r.dotShowMedian;
    stream >> r.maxBubbleSize >> r.bubbleSizeByArea;
    r.function.xMin = readDouble(stream);
    r.function.xMax = readDouble(stream);
    stream >> r.function.points >> r.function.reserved >> r.function.degrees >> r.function.function;
    // Reading past the end with >> only sets the stream's status and yields zeros, so this check
    // must stay ahead of the assignment.
    checkReadStatus(stream);
    *this = r;
}

void CFitOptions::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << numPoints << options << smoothing << polynomialOrder;
}

void CFitOptions::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    CFitOptions r;
    stream >> r.numPoints >> r.options >> r.smoothing >> r.polynomialOrder;
    // Without this check a cut record could pass as a fit with zero points.
    checkReadStatus(stream);
    *this = r;
}
