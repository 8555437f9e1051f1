/*
 * Gives access to the application's settings without its header, each function forwarding to the
 * single application object. That object must exist before any call. Nothing is cached or copied
 * here, so a change made through a non-const reference is a change to the program's own record.
 */
#include "shell/ProgramSettings.h"

#include "shell/MPApplication.h"

MiscSettings &GetMiscSettings()
{
    return MPApplication::instance()->miscSettings();
}

DataStreams &GetDataStreams()
{
    return MPApplication::instance()->dataStreams();
}

const DefaultFonts &GetDefaultFonts()
{
    return MPApplication::instance()->defaultFonts();
}

const QVector<QColor> &GetDefaultColors()
{
    return MPApplication::instance()->getDefaultColors();
}

PaperSize &GetPageSetup(int which)
{
    // The index is passed on as it is; this function makes no range check.
    return MPApplication::instance()->getPageSetup(which);
}

ImageSettings &GetImageSettings(int which)
{
    // The header's default argument makes a call without an index ask for record 0.
    return MPApplication::instance()->imageSettings(which);
}

bool IsMetricUnits()
{
    return MPApplication::instance()->isMetricUnits();
}

const DefaultWindowPositions &GetDefaultWindowPositions()
{
    return MPApplication::instance()->getDefaultWindowPositions();
}

PlotSettings &GetMasterPlotSettings()
{
    return MPApplication::instance()->getMasterPlotSettings();
}

GeneralFitTable &GetGeneralFitTable()
{
    return MPApplication::instance()->getGeneralFitTable();
}

TextFormatRecord &GetTextFormatRecord()
{
    return MPApplication::instance()->getTextFormatRecord();
}

MPTableDefaults &GetTableDefaults()
{
    return MPApplication::instance()->tableDefaults();
}

QVector<PlotDefaults> &GetPlotLayoutDefaults()
{
    return MPApplication::instance()->plotLayoutDefaults();
}

Attributes &GetDefaultToolAttributes()
{
    return MPApplication::instance()->getDefaultToolAttributes();
}

TextCodecList *GetTextCodecList()
{
    // This accessor and the two below hand on the application's pointer untested, so a null would
    // reach the caller.
    return MPApplication::instance()->getTextCodecList();
}

Calculator *GetCalculator()
{
    return MPApplication::instance()->getCalculator();
}

CalcEqnList *GetMacroList()
{
    return MPApplication::instance()->getMacroList();
}
