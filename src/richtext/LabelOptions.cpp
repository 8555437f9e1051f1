/*
 * Saves and restores the options as one tagged record and gives access to the master options
 * through an installed function. The reader must take the fields in the order the writer put them.
 */
#include "richtext/LabelOptions.h"
#include "core/streams/StreamBounds.h"

#include "richtext/MPStyleRun.h"

#include "core/StreamHelpers.h"

#include <QDataStream>

void LabelOptions::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    stream << linkTextToVariableColor;
    writeDouble(stream, superscriptOffset);
    writeDouble(stream, subscriptOffset);
    writeDouble(stream, subSuperSize);
    stream << alternateFont;
}

void LabelOptions::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // Fields go into a local first; a throw on the way leaves this object untouched.
    LabelOptions r;
    stream >> r.linkTextToVariableColor;
    r.superscriptOffset = readDouble(stream);
    r.subscriptOffset = readDouble(stream);
    r.subSuperSize = readDouble(stream);
    readBoundedString(stream, r.alternateFont);
    checkReadStatus(stream);
    *this = r;
}

namespace
{
LabelOptionsSource masterSource = nullptr;
} // namespace

void setMasterLabelOptionsSource(LabelOptionsSource source)
{
    masterSource = source;
}

const LabelOptions *masterLabelOptions()
{
    // The source is asked on each call, so no pointer is cached here.
    return masterSource ? masterSource() : nullptr;
}
