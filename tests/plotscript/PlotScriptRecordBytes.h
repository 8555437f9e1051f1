#pragma once

#include "core/DataStreams.h"
#include "shell/ProgramSettings.h"
#include "plotscript/PlotScriptData.h"

#include <QByteArray>
#include <QDataStream>

// A script record as a plot-script file holds it, for comparing scripts.
inline QByteArray scriptRecordBytes(const PlotScriptData &script)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(GetDataStreams().plotScriptFileVersion);
    script.writeToStream(stream, 4);
    return bytes;
}
