#pragma once

#include "plotscript/ScriptGroupList.h"
#include "resources/FileTypes.h"

#include <QString>
#include <QStringList>

class QDataStream;

// A plot-script document: the selections to plot one after the other, the
// template they are plotted with and what happens to each plot once built.
class PlotScriptData
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000049u) };
    enum : qint16 { StreamVersion = 1 };

    PlotScriptData() { resetDefaults(); }

    void resetDefaults();
    // The file type that saveType writes.
    FileTypes::FileTypeId getFileTypeId() const;
    bool isImageExport() const { return saveType > 1; }

    // The int argument is not used.
    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag or version, on counts the stream
    // cannot hold and on a cut record; the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool autoPrint = false;
    bool autoSave = false;
    bool plotAttached = false;
    // 0 plot file with data, 1 without, 2 BMP, 3 JPEG, 4 TIFF, 5 PNG,
    // 6 Windows metafile, 7 enhanced metafile, 8 SVG, 9 PDF.
    qint32 saveType = 0;
    // 0 print each plot, 1 print the page layout once its cells are filled.
    qint32 printMode = 0;
    qint32 templatePlotType = -1;
    qint32 attachedPlotId = -1;
    QString filePrefix;
    QStringList titles;
    QStringList legends;
    ScriptGroupList groups;
};
