/*
 * Gives access to a variable's drawing settings by numeric attribute code and stores them as one
 * run of 24 shorts. The values method lists the fields in stream order, and writing, reading and
 * outside callers all go through it, so the layout is defined in one place.
 */
#include "plot/settings/VariableSettings.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

int VSettings::getAttribute(int code) const
{
    switch (code) {
    case 1: return fillPattern;
    case 2: return lineWidth;
    case 3: return lineColor;
    case 4: return fillColor;
    case 5:
    case 8: return markerSize;
    case 6: return lineStyle;
    case 7: return marker;
    case 9: return markerShow;
    // Code 10 folds visibility and count into one number: a positive result is the count, a
    // negative one a display mode. With markerShow 1 and markerCount 5 it gives 5.
    case 10:
        switch (markerShow) {
        case 0: return -1;
        case 1: return markerCount;
        case 2: return -2;
        default: return -3;
        }
    default: return -1;
    }
}

void VSettings::setAttribute(int code, short value)
{
    switch (code) {
    case 1: fillPattern = value; break;
    case 2: lineWidth = value; break;
    case 3: lineColor = value; break;
    case 4: fillColor = value; break;
    case 5:
    case 8: markerSize = value; break;
    case 6: lineStyle = value; break;
    case 7: marker = value; break;
    case 9: markerShow = value; break;
    // The negative modes leave markerCount alone, so an earlier count survives. Zero and values
    // below -3 change nothing.
    case 10:
        if (value > 0) {
            markerCount = value;
            markerShow = 1;
        } else if (value == -1) {
            markerShow = 0;
        } else if (value == -2) {
            markerShow = 2;
        } else if (value == -3) {
            markerShow = 4;
        }
        break;
    default: break;
    }
}

bool VariableSettings::operator==(const VariableSettings &o) const
{
    return this == &o || (main == o.main && fit == o.fit && xDrop == o.xDrop && yDrop == o.yDrop);
}

// Hands out pointers into this object, valid only while it lives. Moving an entry changes the
// record format.
void VariableSettings::values(short *out[24])
{
    short *fields[24] = {&main.fillPattern, &main.marker,    &main.lineColor,  &main.fillColor,  &main.lineStyle,
                         &main.lineWidth,   &main.markerShow, &main.markerSize, &main.markerCount, &fit.fillPattern,
                         &fit.marker,       &fit.lineColor,   &fit.fillColor,   &fit.lineStyle,   &fit.lineWidth,
                         &fit.markerShow,   &fit.markerSize,  &fit.markerCount, &xDrop.style,     &xDrop.width,
                         &xDrop.color,      &yDrop.style,     &yDrop.width,     &yDrop.color};
    for (int i = 0; i < 24; ++i)
        out[i] = fields[i];
}

void VariableSettings::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    short *fields[24];
    // The cast is needed because values is not const; the fields are only read here.
    const_cast<VariableSettings *>(this)->values(fields);
    // One run of shorts, written in one piece.
    short run[24];
    for (int i = 0; i < 24; ++i)
        run[i] = *fields[i];
    writeInt16Array(stream, run, 24);
}

void VariableSettings::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // The shorts land in a local record, so a failed read leaves this one unchanged.
    VariableSettings r;
    short *fields[24];
    r.values(fields);
    short run[24];
    readInt16Array(stream, run, 24);
    for (int i = 0; i < 24; ++i)
        *fields[i] = run[i];
    checkReadStatus(stream);
    *this = r;
}
