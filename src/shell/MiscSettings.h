/*
 * Holds the values that small dialogs and a few program switches remember between uses, as plain
 * records with public fields. The dialog groups are nested by value in one record, so copying that
 * record copies them all. The initializers give a new record its starting values, while the
 * functions at the end work on an existing record or group passed by reference.
 */
#pragma once

#include "core/DataStreams.h"

#include <QString>

class DefaultFonts;

class SeriesSettings
{
public:
    double initialValue = 1.0;
    double increment = 1.0;
    double multiplier = 1.0;
    double finalValue = 10.0;
    // Zero by default, so the final value of 10 is present but switched off.
    short useFinalValue = 0;
};

class SliceDialogSettings
{
public:
    bool showSummary = true;
    bool autoSize = true;
    bool minimizeEmptyColumns = true;
    bool useFactorNameInOutput = true;
};

class TTestDialogSettings
{
public:
    int testType = 0; // 0 paired, 1 unpaired equal variance, 2 unequal variance, 3 single group
    bool showGroupStatistics = true;
    bool fTest = true;
    bool correlationTest = true;
    double testValue = 0.0;
};

class BinDataSettings
{
public:
    int binEdge = 0;    // 0 left, 1 centre, 2 right
    int exportType = 0; // 0 histogram, 1 step, 2 spike
    int units = 0;      // 0 bin counts, 1 percent
};

class FindDialogSettings
{
public:
    QString findText;
    bool matchCase = true;
    bool wholeWord = true;
    bool searchBack = false;
    bool wrapSearch = true;
};

// Remembered values of small dialogs, switches and the stream identity.
class MiscSettings
{
public:
    // The add counts start at 1, whereas the go-to positions below start at 0.
    int addRowsCount = 1;
    int addColumnsCount = 1;
    int goToRow = 0;
    int goToColumn = 0;
    bool overwriteMode = false;
    bool binaryClipboard = true;
    SeriesSettings series;
    SliceDialogSettings slice;
    TTestDialogSettings tTest;
    BinDataSettings binData;
    bool macroResultsDataOnly = false;
    FindDialogSettings find;
    bool textImportShowControlChars = true;
    bool textImportShowLineNumbers = false;
    bool plotSizeAxisOrigin = false;
    bool plotSizeAxisSize = false;
    // Of the three plot size switches only this one starts on; they are separate flags, and
    // nothing in the record makes them exclude one another.
    bool plotSizeFrameSize = true;
    bool showEditorLineNumbers = true;
    int otherTextSize = 36;
    int otherMarkerSize = 5;
    int fixedMarkerCount = 25;
    // Starts empty, unlike the size beside it.
    QString editorFontFamily;
    int editorFontSize = 12;
    DataStreams streams;
};

// A field added above may need its default both in its initializer and in the function for its
// group.
void SetDefaultMiscSettings(MiscSettings &settings, const DefaultFonts &fonts);
void SetDefaultSeriesValues(SeriesSettings &settings);
void SetDefaultSliceDialogValues(SliceDialogSettings &settings);
void SetDefaultTTestDialogSettings(TTestDialogSettings &settings);
void SetDefaultBinDataDialogSettings(BinDataSettings &settings);
void SetDefaultFindDialogValues(FindDialogSettings &settings);
void SetDefaultDataStreamsValues(DataStreams &streams);
