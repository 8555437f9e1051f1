/*
 * Moves one record of preferences between the live settings, a binary stream and the dialog. A
 * record starts from built-in defaults, is filled by getCurrentValues or readFromStream, and
 * reaches the application through updateNewValues, which compares values with the live ones before
 * storing them so that most window updates run for real changes alone. Reading a stream does not
 * check ranges; clampToControls is the separate step for that. A process-wide observer can watch
 * the notices sent while applying.
 */
#include "prefs/PrefValues.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "core/TextCodecList.h"
#include "import/TextFormatRecord.h"

#include <QMetaObject>
#include <algorithm>

namespace {
PrefValues::NoticeObserver &noticeObserver()
{
    static PrefValues::NoticeObserver observer;
    return observer;
}

// An empty observer is skipped, because calling an empty std::function throws. Each notice goes
// out just before the application call it announces.
void notice(PrefValues::Notice which, int value = 0)
{
    if (noticeObserver())
        noticeObserver()(which, value);
}

// The lower bound is applied last: with limits 10 and 500, a value of 5 gives 10 and 900 gives
// 500.
int clampTo(int value, int low, int high)
{
    return std::max(low, std::min(high, value));
}

// Leaves out common, changeFlags and numericType, which setCFValues resets or works out rather
// than copies. A new format field has to be added here too, or operator== would miss a change in
// it.
bool sameCFData(const CFData &a, const CFData &b)
{
    return a.fontFamily == b.fontFamily && a.pointSize == b.pointSize && a.textColor == b.textColor &&
           a.bold == b.bold && a.underline == b.underline && a.italic == b.italic && a.columnWidth == b.columnWidth &&
           a.alignLeft == b.alignLeft && a.alignCentre == b.alignCentre && a.alignRight == b.alignRight &&
           a.backgroundColor == b.backgroundColor && a.numberType == b.numberType &&
           a.numberFormat == b.numberFormat && a.dateFormat == b.dateFormat && a.timeFormat == b.timeFormat &&
           a.digits == b.digits && a.showThousands == b.showThousands && a.showTrailingZeros == b.showTrailingZeros;
}
} // namespace

// The column format keeps one stream form; the preferences file embeds it.
void WriteCFDataRecord(QDataStream &stream, const CFData &d)
{
    stream << d;
}

// Out-of-range values are brought into range with the other preferences.
void ReadCFDataRecord(QDataStream &stream, CFData &data)
{
    ReadCFDataFields(stream, data);
}

void PrefValues::setNoticeObserver(NoticeObserver observer)
{
    noticeObserver() = std::move(observer);
}

PrefValues::PrefValues()
{
    resetDefaultValues(GeneralGroup);
    resetDefaultValues(FileGroup);
    resetDefaultValues(ColumnGroup);
}

// Covers all members. A new member belongs here as well as in the defaults, getCurrentValues,
// updateNewValues and both stream methods.
bool PrefValues::operator==(const PrefValues &o) const
{
    return dateOrder == o.dateOrder && decimalSeparator == o.decimalSeparator && showDWToolBar == o.showDWToolBar &&
           showDWColumnNumbers == o.showDWColumnNumbers && promote2DigitDates == o.promote2DigitDates &&
           autoHideOldPlots == o.autoHideOldPlots && autoDisposePlots == o.autoDisposePlots &&
           showPlotPaperBoundary == o.showPlotPaperBoundary &&
           limitPlotSizeToPaperBoundary == o.limitPlotSizeToPaperBoundary &&
           defaultOpenAllFiles == o.defaultOpenAllFiles && localeAwareSorting == o.localeAwareSorting &&
           showPlotRulers == o.showPlotRulers && showPlotGrid == o.showPlotGrid &&
           showRowNumbers == o.showRowNumbers && editorFontFamily == o.editorFontFamily &&
           editorFontSize == o.editorFontSize && defaultFolder == o.defaultFolder &&
           builtInDefaultFolder == o.builtInDefaultFolder && readCodec == o.readCodec && saveCodec == o.saveCodec &&
           std::equal(std::begin(exitSaveChoices), std::end(exitSaveChoices), std::begin(o.exitSaveChoices)) &&
           sameCFData(columnFormat, o.columnFormat) && rowHeight == o.rowHeight &&
           titleFontFamily == o.titleFontFamily;
}

// Fills local settings objects with the defaults and copies from those, so the live settings stay
// as they are. Members of the other two groups keep their values, which lets the dialog reset one
// group at a time.
void PrefValues::resetDefaultValues(int group)
{
    const DefaultFonts &fonts = GetDefaultFonts();
    switch (group) {
    case GeneralGroup: {
        DataWindowSettings data;
        SetDefaultDataWindowSettings(data, fonts);
        NumberSettings numbers;
        SetDefaultNumberSettings(numbers);
        FileSettings files;
        SetDefaultFileSettings(files);
        MiscSettings misc;
        SetDefaultMiscSettings(misc, fonts);
        dateOrder = data.dateOrder;
        decimalSeparator = data.decimalSeparatorMode;
        showDWToolBar = data.showToolBar;
        showDWColumnNumbers = data.showColumnNumbers;
        promote2DigitDates = numbers.promoteTwoDigitDates;
        localeAwareSorting = numbers.localeAwareSorting;
        defaultOpenAllFiles = files.defaultOpenFileType;
        showRowNumbers = misc.showEditorLineNumbers;
        editorFontFamily = misc.editorFontFamily;
        editorFontSize = misc.editorFontSize;
        autoHideOldPlots = false;
        autoDisposePlots = false;
        showPlotPaperBoundary = true;
        limitPlotSizeToPaperBoundary = false;
        showPlotRulers = false;
        showPlotGrid = false;
        break;
    }
    case FileGroup: {
        FileSettings files;
        SetDefaultFileSettings(files);
        defaultFolder = files.userDefaultFolder;
        builtInDefaultFolder = files.defaultFolder;
        // This order (data, plot, layout, macro, plot script, style) is the index order of
        // exitSaveChoices, which the other methods, the stream and the dialog's combo boxes share.
        const short choices[6] = {files.dataExitOption,  files.plotExitOption,       files.layoutExitOption,
                                  files.macroExitOption, files.plotScriptExitOption, files.styleExitOption};
        std::copy(std::begin(choices), std::end(choices), std::begin(exitSaveChoices));
        const TextCodecList *codecs = GetTextCodecList();
        readCodec = codecs ? codecs->platformDefaultIndex : 0;
        saveCodec = codecs ? codecs->getSystemCodec() : 0;
        break;
    }
    case ColumnGroup: {
        DataWindowSettings data;
        SetDefaultDataWindowSettings(data, fonts);
        setCFValues(data);
        rowHeight = data.rowHeight;
        titleFontFamily = data.columnTitleFont.family();
        break;
    }
    default:
        break;
    }
}

// Overwrites the whole record from the live settings. Call it before editing a few members,
// because updateNewValues writes the rest back too, and a member left at its default would replace
// the user's setting.
void PrefValues::getCurrentValues()
{
    MPApplication *app = MPApplication::instance();
    const DataWindowSettings &data = GetConstDataWindowDefaults();
    const NumberSettings &numbers = GetConstNumberSettings();
    const FileSettings &files = GetConstFileSettings();
    const MiscSettings &misc = GetMiscSettings();
    dateOrder = data.dateOrder;
    decimalSeparator = data.decimalSeparatorMode;
    showDWToolBar = data.showToolBar;
    showDWColumnNumbers = data.showColumnNumbers;
    promote2DigitDates = numbers.promoteTwoDigitDates;
    localeAwareSorting = numbers.localeAwareSorting;
    defaultOpenAllFiles = files.defaultOpenFileType;
    autoHideOldPlots = app->getHidePlotOnArchive();
    // The application stores the opposite sense, so the flag is inverted here and inverted back in
    // updateNewValues: a live value of true gives false.
    autoDisposePlots = !app->getOfferCloseAtPlotLimit();
    showPlotPaperBoundary = app->getShowPlotPaperBoundary();
    limitPlotSizeToPaperBoundary = app->getLimitPlotSizeToPaperBoundary();
    showPlotRulers = app->getShowPlotRulers();
    showPlotGrid = app->getShowPlotGrid();
    showRowNumbers = misc.showEditorLineNumbers;
    editorFontFamily = misc.editorFontFamily;
    editorFontSize = misc.editorFontSize;
    defaultFolder = files.userDefaultFolder;
    builtInDefaultFolder = files.defaultFolder;
    const short choices[6] = {files.dataExitOption,  files.plotExitOption,       files.layoutExitOption,
                              files.macroExitOption, files.plotScriptExitOption, files.styleExitOption};
    std::copy(std::begin(choices), std::end(choices), std::begin(exitSaveChoices));
    readCodec = GetTextFormatRecord().readCodec;
    saveCodec = GetTextFormatRecord().saveCodec;
    setCFValues(data);
    rowHeight = data.rowHeight;
    titleFontFamily = data.columnTitleFont.family();
}

// Translates the data window settings into the column format's own codes. updateNewValues holds
// the reverse mapping, so a code changed in one has to change in the other.
void PrefValues::setCFValues(const DataWindowSettings &settings)
{
    CFData &cf = columnFormat;
    cf.common = CFData::Common();
    cf.changeFlags = 0;
    cf.fontFamily = settings.dataFont.family();
    cf.pointSize = settings.dataFont.pointSize();
    // The weight is reduced to a yes or no: 63 counts as bold, 57 does not. updateNewValues writes
    // back 75 or 50, so in-between weights do not survive a round trip.
    cf.bold = settings.dataFont.weight() > 57;
    cf.italic = settings.dataFont.style() != QFont::StyleNormal;
    cf.underline = settings.dataFont.underline();
    cf.textColor = settings.textColor;
    cf.backgroundColor = settings.backgroundColor;
    cf.columnWidth = settings.columnWidth;
    // The settings use 0 for left, 1 for right and 2 for centre. The dialog numbers its alignment
    // buttons differently, with centre second.
    cf.alignLeft = settings.alignment == 0;
    cf.alignCentre = settings.alignment == 2;
    cf.alignRight = settings.alignment == 1;
    const NumberFormat &format = settings.numberFormat;
    cf.numberFormat = CFData::mapMPDecimalFormatToCFNumberFormat(format.getDecimalFormat());
    cf.dateFormat = format.getDateFormat();
    cf.timeFormat = format.getTimeFormat();
    cf.digits = format.getDigits();
    // Dates and times share one column type in the settings and differ by the RelativeTime flag,
    // so the mapping needs both. The numeric flags below depend on the result and must follow it.
    cf.numberType = CFData::mapMPDataTypeToCFNumberType(MP::DataTypes(settings.columnType),
                                                        (format.getFlags() & NumberFormat::RelativeTime) != 0);
    cf.common.digits = CFData::isNumericType(cf.numberType);
    cf.numericType = CFData::isNumericType(cf.numberType);
    cf.showThousands = (format.getFlags() & NumberFormat::ShowThousands) != 0;
    cf.showTrailingZeros = (format.getFlags() & NumberFormat::ShowTrailingZeros) != 0;
}

// Stores the values, noting changes on the way, and runs the broader window updates at the end,
// when all settings are in place. Values are taken without a range check. builtInDefaultFolder is
// not written back.
void PrefValues::updateNewValues() const
{
    MPApplication *app = MPApplication::instance();
    DataWindowSettings &data = GetDataWindowDefaults();
    NumberSettings &numbers = GetNumberSettings();
    FileSettings &files = GetFileSettings();
    MiscSettings &misc = GetMiscSettings();

    data.dateOrder = dateOrder;
    data.decimalSeparatorMode = decimalSeparator;
    data.showToolBar = showDWToolBar;
    data.showColumnNumbers = showDWColumnNumbers;

    // Must be worked out before the new value is stored; afterwards the two would be equal and the
    // editor windows would miss their update.
    const bool rowNumbersChanged = misc.showEditorLineNumbers != showRowNumbers;
    misc.showEditorLineNumbers = showRowNumbers;

    numbers.promoteTwoDigitDates = promote2DigitDates;
    numbers.localeAwareSorting = localeAwareSorting;
    files.defaultOpenFileType = defaultOpenAllFiles;
    app->setHidePlotOnArchive(autoHideOldPlots);
    app->setOfferCloseAtPlotLimit(!autoDisposePlots);

    bool paperChanged = false;
    if (showPlotPaperBoundary != app->getShowPlotPaperBoundary()) {
        app->setShowPlotPaperBoundary(showPlotPaperBoundary);
        paperChanged = true;
    }
    if (limitPlotSizeToPaperBoundary != app->getLimitPlotSizeToPaperBoundary())
        app->setLimitPlotSizeToPaperBoundary(limitPlotSizeToPaperBoundary);
    app->setShowPlotGrid(showPlotGrid);
    app->setShowPlotRulers(showPlotRulers);

    bool editorFontChanged = false;
    if (editorFontFamily != misc.editorFontFamily || editorFontSize != misc.editorFontSize) {
        misc.editorFontFamily = editorFontFamily;
        misc.editorFontSize = editorFontSize;
        editorFontChanged = true;
    }

    files.setUserDefaultFileLocation(defaultFolder);
    short *choices[6] = {&files.dataExitOption,  &files.plotExitOption,       &files.layoutExitOption,
                         &files.macroExitOption, &files.plotScriptExitOption, &files.styleExitOption};
    for (int i = 0; i < 6; ++i)
        *choices[i] = exitSaveChoices[i];

    TextFormatRecord &text = GetTextFormatRecord();
    text.readCodec = readCodec;
    text.saveCodec = saveCodec;
    if (TextCodecList *codecs = GetTextCodecList())
        codecs->setDefaultMPCodec(readCodec);

    // The settings hold a short, so the comparison is made after the cast. With 20 in force, 20
    // does nothing, while 25 is stored first and then announced to the data windows.
    if (short(rowHeight) != data.rowHeight) {
        data.rowHeight = short(rowHeight);
        notice(Notice::RowHeight, rowHeight);
        app->updateDWinDefaultRowHeight(rowHeight);
    }
    if (short(columnFormat.columnWidth) != data.columnWidth) {
        data.columnWidth = short(columnFormat.columnWidth);
        notice(Notice::ColumnWidth, columnFormat.columnWidth);
        app->updateDWinDefaultColumnWidth(columnFormat.columnWidth);
    }

    bool titleChanged = false;
    if (titleFontFamily != data.columnTitleFont.family()) {
        data.columnTitleFont.setFamily(titleFontFamily);
        titleChanged = true;
    }
    QFont dataFont(columnFormat.fontFamily, columnFormat.pointSize, columnFormat.bold ? 75 : 50,
                   columnFormat.italic);
    dataFont.setUnderline(columnFormat.underline);
    data.dataFont = dataFont;
    data.textColor = columnFormat.textColor;
    data.backgroundColor = columnFormat.backgroundColor;
    // Left is tested first and right is what remains, so a record with no alignment flag set comes
    // out as right, code 1.
    data.alignment = columnFormat.alignLeft ? 0 : (columnFormat.alignCentre ? 2 : 1);

    NumberFormat &format = data.numberFormat;
    switch (columnFormat.numberType) {
    case CFData::CFDouble:
        data.columnType = MP::DoubleType;
        break;
    case CFData::CFInteger:
        data.columnType = MP::IntegerType;
        break;
    case CFData::CFDate:
    case CFData::CFTime:
        data.columnType = MP::DateTimeType;
        break;
    case CFData::CFText:
        data.columnType = MP::TextType;
        break;
    default:
        data.columnType = MP::FloatType;
        break;
    }
    // The flag has to be cleared for the other types, or one left from an earlier time format
    // would still mark a date column as relative time.
    if (columnFormat.numberType == CFData::CFTime)
        format.setFlagBit(NumberFormat::RelativeTime);
    else
        format.clearFlagBit(NumberFormat::RelativeTime);
    // The settings' codes are 2 for general, 1 for fixed, 3 for engineering and 0 for the rest.
    // They have to agree with the CFData mapping function that setCFValues uses for the other
    // direction.
    switch (columnFormat.numberFormat) {
    case CFData::CFGeneral:
        format.setDecimalFormat(2);
        break;
    case CFData::CFFixed:
        format.setDecimalFormat(1);
        break;
    case CFData::CFEngineering:
        format.setDecimalFormat(3);
        break;
    default:
        format.setDecimalFormat(0);
        break;
    }
    format.setDateFormat(short(columnFormat.dateFormat));
    format.setTimeFormat(short(columnFormat.timeFormat));
    format.setDigits(short(columnFormat.digits));
    if (columnFormat.showThousands)
        format.setFlagBit(NumberFormat::ShowThousands);
    else
        format.clearFlagBit(NumberFormat::ShowThousands);
    if (columnFormat.showTrailingZeros)
        format.setFlagBit(NumberFormat::ShowTrailingZeros);
    else
        format.clearFlagBit(NumberFormat::ShowTrailingZeros);

    // Both calls work on what was stored above, so they follow the date order, date format and
    // separator mode. The second one's result decides whether the data windows need an update.
    CheckDefaultDateFormat(data);
    const bool commaChanged = UpdateDecimalSeparator(static_cast<unsigned short>(data.decimalSeparatorMode));

    // An open palette is refreshed on each apply, while the updates below wait for a change. The
    // call goes by method name, so the palette's class need not be known here.
    if (WindowBase *palette = app->getSingleWindow(ColumnFormatType)) {
        notice(Notice::Palette);
        // The palette reloads from the front window's selection, when it offers that.
        if (QObject *object = app->getWindowPtr(palette))
            QMetaObject::invokeMethod(object, "doUpdateAllControls");
    }
    if (commaChanged || titleChanged) {
        notice(Notice::DataWindows);
        app->updateAllDataWindows();
    }
    if (paperChanged) {
        notice(Notice::PaperBoundary);
        emit app->sendPlotUpdate();
    }
    if (rowNumbersChanged || editorFontChanged) {
        notice(Notice::EditorWindows);
        app->updateAllEditorWindows();
    }
}

// Writes the current layout whatever the version argument says. The field order and the fixed
// widths are the file format, so readFromStream must match both. A layout change needs a higher
// StreamVersion and a version test in the reader.
QDataStream &PrefValues::writeToStream(QDataStream &stream, int) const
{
    writeRecordHeader(stream, qint32(StreamTag), StreamVersion);
    stream << qint16(dateOrder) << qint16(decimalSeparator) << showDWToolBar << showDWColumnNumbers
           << promote2DigitDates << autoHideOldPlots << autoDisposePlots << showPlotPaperBoundary
           << defaultOpenAllFiles << localeAwareSorting << showPlotRulers << showPlotGrid << editorFontFamily
           << qint32(editorFontSize) << limitPlotSizeToPaperBoundary << showRowNumbers << defaultFolder
           << builtInDefaultFolder << qint32(readCodec) << qint32(saveCodec);
    for (short choice : exitSaveChoices)
        stream << qint16(choice);
    WriteCFDataRecord(stream, columnFormat);
    stream << qint32(rowHeight) << titleFontFamily;
    return stream;
}

// Works on a copy and assigns it at the end, so an exception from this header or from the nested
// column record leaves the object unchanged. The editor font is present from version 2, the paper
// limit and row numbers from version 3; a version 1 stream goes from the plot grid straight to the
// default folder.
QDataStream &PrefValues::readFromStream(QDataStream &stream)
{
    const qint16 version = readRecordHeader(stream, qint32(StreamTag), 1, StreamVersion);
    PrefValues r = *this;
    qint16 order = 0, separator = 0;
    stream >> order >> separator >> r.showDWToolBar >> r.showDWColumnNumbers >> r.promote2DigitDates >>
        r.autoHideOldPlots >> r.autoDisposePlots >> r.showPlotPaperBoundary >> r.defaultOpenAllFiles >>
        r.localeAwareSorting >> r.showPlotRulers >> r.showPlotGrid;
    r.dateOrder = order;
    r.decimalSeparator = separator;
    if (version >= 2) {
        qint32 size = 0;
        stream >> r.editorFontFamily >> size;
        r.editorFontSize = size;
    }
    if (version >= 3)
        stream >> r.limitPlotSizeToPaperBoundary >> r.showRowNumbers;
    qint32 readCodecIndex = 0, saveCodecIndex = 0;
    stream >> r.defaultFolder >> r.builtInDefaultFolder >> readCodecIndex >> saveCodecIndex;
    r.readCodec = readCodecIndex;
    r.saveCodec = saveCodecIndex;
    for (short &choice : r.exitSaveChoices) {
        qint16 value = 0;
        stream >> value;
        choice = value;
    }
    ReadCFDataRecord(stream, r.columnFormat);
    qint32 height = 0;
    stream >> height >> r.titleFontFamily;
    r.rowHeight = height;
    *this = r;
    return stream;
}

// Meant for values that come from a stream, since several of them are used directly as combo box
// indexes.
void PrefValues::clampToControls()
{
    dateOrder = short(clampTo(dateOrder, 0, 2));
    decimalSeparator = short(clampTo(decimalSeparator, 0, 2));
    editorFontSize = clampTo(editorFontSize, PrefLimits::MinFontSize, PrefLimits::MaxFontSize);
    for (short &choice : exitSaveChoices)
        choice = short(clampTo(choice, 0, 2));
    const TextCodecList *codecs = GetTextCodecList();
    if (codecs) {
        // An index outside the list is replaced rather than moved to the nearest end, which would
        // pick an unrelated encoding. Without a codec list the indexes are left alone.
        if (readCodec < 0 || readCodec >= codecs->count())
            readCodec = codecs->platformDefaultIndex;
        if (saveCodec < 0 || saveCodec >= codecs->count())
            saveCodec = codecs->getSystemCodec();
    }
    CFData &cf = columnFormat;
    cf.pointSize = clampTo(cf.pointSize, PrefLimits::MinFontSize, PrefLimits::MaxFontSize);
    cf.columnWidth = clampTo(cf.columnWidth, PrefLimits::MinColumnWidth, PrefLimits::MaxColumnWidth);
    cf.numberType = clampTo(cf.numberType, CFData::CFFloat, CFData::CFText);
    cf.numberFormat = clampTo(cf.numberFormat, CFData::CFGeneral, CFData::CFEngineering);
    // The limits match the dialog's lists of 14 date texts and 4 time texts, so a stored date
    // format of 20 becomes 13. If a list grows, its limit has to grow too.
    cf.dateFormat = clampTo(cf.dateFormat, 0, 13);
    cf.timeFormat = clampTo(cf.timeFormat, 0, 3);
    cf.digits = clampTo(cf.digits, 0, PrefLimits::MaxDigits);
    rowHeight = clampTo(rowHeight, PrefLimits::MinRowHeight, PrefLimits::MaxRowHeight);
}
