/*
 * Compares two axis breaks value by value and moves one through a binary stream as a tagged
 * record. The reader takes the values in exactly the order the writer puts them: the flag, the six
 * shorts, then the nine doubles. A new field therefore has to enter the comparison, the writer and
 * the reader, at the same place in the last two.
 */
#include "plot/settings/ABreakInfo.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

bool ABreakInfo::operator==(const ABreakInfo &o) const
{
    // Doubles are compared exactly, so a NaN in any of them makes a break differ even from its own
    // copy.
    return enabled == o.enabled && postScale == o.postScale && postScaleCode == o.postScaleCode &&
           gapStyle == o.gapStyle && postMajorMethod == o.postMajorMethod && postMinorMethod == o.postMinorMethod &&
           postStepUnit == o.postStepUnit && omitFrom == o.omitFrom && omitTo == o.omitTo &&
           position == o.position && gapWidth == o.gapWidth && capLength == o.capLength &&
           postMajorStep == o.postMajorStep && postMajorIntervals == o.postMajorIntervals &&
           postMinorIntervals == o.postMinorIntervals && postAdjustedMin == o.postAdjustedMin;
}

void ABreakInfo::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << enabled << postScale << postScaleCode << gapStyle << postMajorMethod << postMinorMethod
           << postStepUnit;
    for (const double v : {omitFrom, omitTo, position, gapWidth, capLength, postMajorStep, postMajorIntervals,
                           postMinorIntervals, postAdjustedMin})
        writeDouble(stream, v);
}

void ABreakInfo::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Filled apart from the live object, so that a throw on the way leaves the old break whole.
    ABreakInfo r;
    stream >> r.enabled >> r.postScale >> r.postScaleCode >> r.gapStyle >> r.postMajorMethod >> r.postMinorMethod >>
        r.postStepUnit;
    for (double *v : {&r.omitFrom, &r.omitTo, &r.position, &r.gapWidth, &r.capLength, &r.postMajorStep,
                      &r.postMajorIntervals, &r.postMinorIntervals, &r.postAdjustedMin})
        *v = readDouble(stream);
    checkReadStatus(stream);
    *this = r;
}
