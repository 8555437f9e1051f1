/*
 * Fills the settings objects with their start-up values, some of which depend on the platform.
 * SetDefaultFonts has to run before SetDefaultDataWindowSettings and SetDefaultMiscSettings,
 * because both copy from the DefaultFonts they are given. The dialog settings are reset by
 * assigning a freshly constructed object, so their defaults live in their own classes. Each
 * function overwrites what the caller's object held, except CheckDefaultDateFormat, which may
 * leave a date format alone.
 */
#include "shell/DataWindowSettings.h"
#include "shell/DefaultFonts.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"

#include <QFontDatabase>

// Strips one dot per pass until the name starts with something else: "..Sans" becomes ".Sans",
// then "Sans". A name that is empty or made of dots alone runs out of characters, and the copy
// keeps its original family.
QFont ValidateSystemFont(const QFont &font)
{
    QFont result(font);
    QString family = font.family();
    while (!family.isEmpty()) {
        if (!family.startsWith(QLatin1Char('.'))) {
            result.setFamily(family);
            break;
        }
        family.remove(0, 1);
    }
    return result;
}

void SetDefaultFonts(DefaultFonts &fonts)
{
    fonts.fonts[DefaultFonts::General] = ValidateSystemFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    fonts.fonts[DefaultFonts::Title] = ValidateSystemFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // On Windows the fixed font is chosen by family name instead of being asked of the system.
    fonts.fonts[DefaultFonts::Fixed] =
        isWinOS() ? ValidateSystemFont(QFont(GetMiscString(MiscStrings::Misc477)))
                  : ValidateSystemFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    fonts.fonts[DefaultFonts::SmallestReadable] =
        ValidateSystemFont(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont));
    fonts.fonts[DefaultFonts::Symbol] = QFont(QStringLiteral("Symbol"));
    fonts.fonts[DefaultFonts::Alternate] =
        QFont(GetMiscString(isMacOS() ? MiscStrings::Misc473 : MiscStrings::Misc474));
    fonts.fonts[DefaultFonts::Arial] = QFont(GetMiscString(MiscStrings::Misc470));
}

short GetDefaultDateFormat(short dateOrder)
{
    switch (dateOrder) {
    case 2:
        return 8;
    case 1:
        return 3;
    default:
        return 1;
    }
}

// Brings the date format back in line with dateOrder. With column type 3 and dateOrder 2 the
// format becomes 8; with column type 2 and no relative time it stays as it is.
void CheckDefaultDateFormat(DataWindowSettings &settings)
{
    // A user's own date layout for date columns survives unless they hold durations.
    if (settings.columnType == 2 && !settings.numberFormat.isRelativeTime())
        return;
    settings.numberFormat.setDateFormat(GetDefaultDateFormat(settings.dateOrder));
}

void SetDefaultDataWindowSettings(DataWindowSettings &settings, const DefaultFonts &fonts)
{
    const bool win = isWinOS();
    settings.columnType = 3;
    settings.dateOrder = 0;
    settings.decimalSeparatorMode = 0;
    settings.numberFormat.setDecimalFormat(2);
    // Reads the dateOrder set just above, so that assignment must come first; order 0 gives format
    // 1.
    settings.numberFormat.setDateFormat(GetDefaultDateFormat(settings.dateOrder));
    settings.numberFormat.setTimeFormat(0);
    settings.numberFormat.setDigits(5);
    settings.numberFormat.setFlags(NumberFormat::ShowTrailingZeros);
    settings.columnWidth = 90;
    settings.rowHeight = 20;
    settings.textColor = QColor(Qt::black);
    settings.backgroundColor = QColor(Qt::white);
    settings.alignment = 1;
    // These are copies, so the weights and sizes set below do not reach the shared DefaultFonts.
    // The data and number fonts start from the same fixed font and differ only through those
    // calls: the number font is heavier and two points smaller.
    settings.dataFont = fonts.font(DefaultFonts::Fixed);
    settings.columnTitleFont = fonts.font(DefaultFonts::Title);
    settings.numberFont = fonts.font(DefaultFonts::Fixed);
    settings.plainFont = fonts.font(DefaultFonts::General);
    settings.columnTitleFont.setWeight(75);
    settings.numberFont.setWeight(75);
    settings.dataFont.setPointSize(win ? 10 : 12);
    settings.columnTitleFont.setPointSize(win ? 10 : 12);
    settings.numberFont.setPointSize(win ? 8 : 10);
    settings.plainFont.setPointSize(win ? 10 : 12);
    settings.showToolBar = true;
    settings.showColumnNumbers = false;
}

void SetDefaultSeriesValues(SeriesSettings &settings)
{
    // A fresh object resets every member at once, so a new setting needs its default in the class
    // and no line here.
    settings = SeriesSettings();
}

void SetDefaultSliceDialogValues(SliceDialogSettings &settings)
{
    settings = SliceDialogSettings();
}

void SetDefaultTTestDialogSettings(TTestDialogSettings &settings)
{
    settings = TTestDialogSettings();
}

void SetDefaultBinDataDialogSettings(BinDataSettings &settings)
{
    settings = BinDataSettings();
}

void SetDefaultFindDialogValues(FindDialogSettings &settings)
{
    settings = FindDialogSettings();
}

// Sets the fields one by one, so a field not named here keeps its earlier value. A new field needs
// a line here or an initial value in its class.
void SetDefaultDataStreamsValues(DataStreams &d)
{
    d.maxStreamVersion = 19;
    d.streamVersion = 18;
    d.signature = 0xAB00EF00u;
    d.dataWindowKind = QLatin1String("marigoldPlot/data-window-binary");
    d.dataFileKind = QLatin1String("marigoldPlot/data-file-binary");
    d.textTableKind = QLatin1String("marigoldPlot/text-table");
    d.dataFileVersion = 18;
    d.macroFileKind = QLatin1String("marigoldPlot/macro-file-binary");
    d.macroFileVersion = 18;
    d.colorPaletteKind = QLatin1String("marigoldPlot/plotcolorpalette-file-binary");
    d.colorPaletteVersion = 18;
    d.plotObjectsKind = QLatin1String("marigoldPlot/plot-objects-binary");
    d.plotObjectsVersion = 18;
    d.plotFileKind = QLatin1String("marigoldPlot/plot-file-binary");
    d.plotFileVersion = 18;
    d.layoutFileKind = QLatin1String("marigoldPlot/layout-file-binary");
    d.layoutFileVersion = 18;
    d.plotScriptFileKind = QLatin1String("marigoldPlot/plotscript-file-binary");
    d.plotScriptFileVersion = 18;
    d.preferencesFileKind = QLatin1String("marigoldPlot/preferences-file-binary");
    d.preferencesFileVersion = 18;
    d.styleFileKind = QLatin1String("marigoldPlot/style-file-binary");
    d.styleFileVersion = 18;
    d.pictureMime = QLatin1String("marigoldPlot/qpicture");
    d.pdfMime = QLatin1String("application/pdf");
    d.svgMime = QLatin1String("image/svg+xml");
    d.tableCellsMime = QLatin1String("marigoldPlot/mptable-cells-binary");
    d.tableStylesMime = QLatin1String("marigoldPlot/mptable-styles-binary");
    d.plotPointMime = QLatin1String("marigoldPlot/plot-point-identify");
    d.tiffMime = QLatin1String("application/tiff");
    d.emfMime = QLatin1String("image/x-emf");
}

void SetDefaultMiscSettings(MiscSettings &settings, const DefaultFonts &fonts)
{
    // Must come first: assigned later, the fresh object would wipe the editor font and the stream
    // values set below.
    settings = MiscSettings();
    // Only the family name is taken from the general font; the size is set separately by platform.
    settings.editorFontFamily = fonts.font(DefaultFonts::General).family();
    settings.editorFontSize = isWinOS() ? 10 : 12;
    SetDefaultDataStreamsValues(settings.streams);
}
