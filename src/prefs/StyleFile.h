#pragma once

#include "plot/settings/Attributes.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/PlotSettings.h"

#include <QColor>
#include <QString>
#include <QVector>

class QDataStream;

// The plot style that new plots start from, as a style file holds it.
struct PlotStyle
{
    QVector<QColor> colors;
    QVector<PlotDefaults> layouts;
    PlotSettings master;
    bool hasToolAttributes = false;
    Attributes toolAttributes;
    int arrowStyle = 0;
    // Old files may carry the count of the fixed-number marker choice.
    bool hasFixedMarkerCount = false;
    int fixedMarkerCount = 25;

    // The application's present style.
    void takeCurrent();
    // Puts it in force; the tool attributes only when the file held them.
    void apply() const;
};

// Style files: 0 on success. Version 1 is answered with a message and
// changes only the current style file's name; versions 4 to 7 are read.
// Nothing changes on failure.
int readMPStyleFile(const QString &path);
// A version-7 body after the version word into style; true on failure.
bool readMPStyleV5(QDataStream &stream, int version, PlotStyle &style);
// A version-4..6 body after the version word into style; non-zero on failure.
int readMPStyleCarbonOther(QDataStream &stream, PlotStyle &style);
// Written beside the target and moved over it only when complete.
int saveMPStyleFile(const QString &path);
// The whole file, version word included; non-zero when the stream failed.
int doSaveMPStyle(QDataStream &stream);
