#pragma once

#include <QString>

// The identity written into every native file header and binary clipboard
// buffer, and the MIME names of the clipboard forms. Nothing else spells them.
class DataStreams
{
public:
    int maxStreamVersion = 19;
    int streamVersion = 18;
    unsigned int signature = 0xAB00EF00u;
    QString dataWindowKind;
    QString dataFileKind;
    QString textTableKind;
    int dataFileVersion = 18;
    QString macroFileKind;
    int macroFileVersion = 18;
    QString colorPaletteKind;
    int colorPaletteVersion = 18;
    QString plotObjectsKind;
    int plotObjectsVersion = 18;
    QString plotFileKind;
    int plotFileVersion = 18;
    QString layoutFileKind;
    int layoutFileVersion = 18;
    QString plotScriptFileKind;
    int plotScriptFileVersion = 18;
    QString preferencesFileKind;
    int preferencesFileVersion = 18;
    QString styleFileKind;
    int styleFileVersion = 18;
    QString pictureMime;
    QString pdfMime;
    QString svgMime;
    QString tableCellsMime;
    QString tableStylesMime;
    QString plotPointMime;
    QString tiffMime;
    QString emfMime;
};
