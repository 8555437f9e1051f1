/*
 * Builds the filter texts of the file dialogs and reads a chosen filter back. Each entry is a name
 * from the string table followed by a pattern section that buildFilterSection makes from file
 * types. The open builders join their entries into one text through mergeFilterList, while the
 * save builders return a vector, so that the entry picked can be found again by index with
 * matchSelectedFilter. The last functions go the other way, from a shown name to its entry and
 * from an entry to the extension a typed file name needs.
 */
#include "docfiles/FileFilters.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <initializer_list>

namespace {
using T = FileTypes::FileTypeId;

QString misc(int id)
{
    return GetMiscString(MiscStrings::MiscStringId(id));
}

QString entry(int nameId, std::initializer_list<T> types)
{
    return misc(nameId) + buildFilterSection(types.begin(), int(types.size()));
}

const std::initializer_list<T> TextTypes = {FileTypes::Text, FileTypes::CommaSeparated, FileTypes::TextData};
const std::initializer_list<T> ExcelTypes = {FileTypes::Excel,  FileTypes::Excel3, FileTypes::Excel4,
                                             FileTypes::Excel5, FileTypes::Excel8, FileTypes::ExcelXlsx};
const std::initializer_list<T> PictureTypes = {FileTypes::Bmp, FileTypes::Jpg,  FileTypes::Jpeg,
                                               FileTypes::Tif, FileTypes::Tiff, FileTypes::Png,
                                               FileTypes::Pict, FileTypes::Pct, FileTypes::Svg};
const std::initializer_list<T> NativeTypes = {FileTypes::DataFile,   FileTypes::PlotFile,       FileTypes::MacroFile,
                                              FileTypes::LayoutFile, FileTypes::PlotScriptFile, FileTypes::StyleFile};

// The plot and layout save lists share their image entries.
void appendImageEntries(QVector<QString> &list)
{
    // The six entries here come first, so their indexes are the same on every platform. The
    // metafile entries push back whatever the caller appends: in the plot list, entry 192 has
    // index 8 without them and 10 with them.
    list << entry(194, {FileTypes::Bmp}) << entry(195, {FileTypes::Jpeg}) << entry(196, {FileTypes::Png})
         << entry(197, {FileTypes::Tiff}) << entry(200, {FileTypes::Svg}) << entry(201, {FileTypes::Pdf});
    if (isWinOS())
        list << entry(198, {FileTypes::Wmf}) << entry(199, {FileTypes::Emf});
}
} // namespace

// String 161 opens the section, 163 parts the types and 162 closes it. Each type gives 165, then
// 166 and its extension if it has one. Two types with extensions a and b give 161 165 166 a 163
// 165 166 b 162.
QString buildFilterSection(const FileTypes::FileTypeId *types, int count)
{
    MPApplication *app = MPApplication::instance();
    QString section = misc(161);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            section += misc(163);
        section += misc(165);
        const QString extension = app->getFileExtension(types[i]);
        if (!extension.isEmpty())
            section += misc(166) + extension;
    }
    return section + misc(162);
}

QString buildAllFilesFilter()
{
    return entry(173, {FileTypes::NoFileType});
}

QString buildTextOpenFilterList()
{
    return entry(170, TextTypes);
}

QString buildMacroOpenFilterList()
{
    return entry(174, {FileTypes::MacroFile});
}

QString buildStyleOpenFilterList()
{
    return entry(175, {FileTypes::StyleFile});
}

QString buildScriptOpenFilterList()
{
    return entry(176, {FileTypes::PlotScriptFile});
}

QString buildColorPaletteFilterList()
{
    return entry(178, {FileTypes::ColorPaletteFile});
}

QString buildMergeDataFilterList()
{
    return mergeFilterList({entry(168, {FileTypes::Text, FileTypes::CommaSeparated, FileTypes::TextData,
                                        FileTypes::DataFile}),
                            entry(169, {FileTypes::DataFile}), entry(170, TextTypes), buildAllFilesFilter()});
}

QString buildDefaultOpenFilterList()
{
    // The first entry covers 24 types: 3 text, 6 native, 6 Excel and 9 picture types. The narrower
    // entries after it reuse the same lists, so a type added to a list appears in both places.
    QVector<T> readable(TextTypes);
    readable += QVector<T>(NativeTypes);
    readable += QVector<T>(ExcelTypes);
    readable += QVector<T>(PictureTypes);
    return mergeFilterList({misc(168) + buildFilterSection(readable.constData(), readable.size()),
                            entry(169, NativeTypes), entry(170, TextTypes), entry(171, ExcelTypes),
                            entry(172, PictureTypes), buildAllFilesFilter()});
}

QVector<QString> buildNoteVectorList()
{
    return {entry(179, TextTypes), entry(180, TextTypes), entry(181, TextTypes)};
}

QString buildNoteFilterList()
{
    return mergeFilterList(buildNoteVectorList());
}

// The three entries share one extension, so it cannot tell them apart; the choice has to be known
// by the entry's text or index.
QVector<QString> buildNoteSaveList()
{
    return {entry(179, {FileTypes::Text}), entry(183, {FileTypes::Text}), entry(184, {FileTypes::Text})};
}

QVector<QString> buildSaveDataFilterList()
{
    // The order must match DataSaveEntry: entry 183 stands at index 3 (DataSaveUtf8) and 184 at
    // index 4 (DataSaveUtf16).
    return {entry(187, {FileTypes::DataFile}), entry(185, {FileTypes::Text}),
            entry(186, {FileTypes::CommaSeparated}), entry(183, {FileTypes::Text}),
            entry(184, {FileTypes::Text}), entry(189, {FileTypes::DataFile})};
}

QVector<QString> buildSavePlotFilterList()
{
    QVector<QString> list{entry(190, {FileTypes::PlotFile}), entry(193, {FileTypes::PlotFile})};
    appendImageEntries(list);
    list << entry(192, {FileTypes::PlotFile}) << entry(191, {FileTypes::PlotFile});
    return list;
}

QVector<QString> buildSaveLayoutFilterList()
{
    QVector<QString> list{entry(202, {FileTypes::LayoutFile}), entry(203, {FileTypes::LayoutFile})};
    appendImageEntries(list);
    list << entry(205, {FileTypes::LayoutFile}) << entry(204, {FileTypes::LayoutFile});
    return list;
}

QString buildOpenFileFilterList(MP::FileGroups group)
{
    // Groups are matched by number, so renumbering MP::FileGroups changes which list a dialog
    // gets. An unknown group gives an empty text.
    switch (int(group)) {
    case 0: return buildTextOpenFilterList();
    case 1:
    case 2: return buildMacroOpenFilterList();
    case 3:
    case 7: return buildNoteFilterList();
    case 4: return buildStyleOpenFilterList();
    case 5: return buildScriptOpenFilterList();
    case 6: return buildMergeDataFilterList();
    case 8: return buildColorPaletteFilterList();
    case 9: return buildDefaultOpenFilterList();
    default: return QString();
    }
}

QString mergeFilterList(const QVector<QString> &list)
{
    QString joined;
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            joined += misc(164);
        joined += list.at(i);
    }
    return joined;
}

int matchSelectedFilter(const QString &selected, const QVector<QString> &list)
{
    if (selected.isEmpty())
        return -1;
    int found = -1;
    // The loop runs on after a match, so a repeated entry gives its last index: "A" in A, B, A
    // gives 2.
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i) == selected)
            found = i;
    return found;
}

QString filterEntryNamed(const QString &filters, const QString &shown)
{
    const QStringList entries = filters.split(QStringLiteral(";;"));
    for (const QString &entry : entries) {
        // The last " (" is taken, so a name may hold parentheses itself: "Data (old) (*.qda)" is
        // found under "Data (old)".
        const int open = entry.lastIndexOf(QLatin1String(" ("));
        if (entry == shown || (open > 0 && entry.endsWith(QLatin1Char(')')) && entry.left(open) == shown))
            return entry;
    }
    return shown;
}

QString filterExtension(const QString &filter)
{
    // A space or closing parenthesis must follow the extension, so "*.*" and "*.tar.gz" do not
    // match. "Text (*.txt *.csv)" gives "txt".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)[\\s)]"));
    const int open = filter.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return QString();
    const QRegularExpressionMatch first = pattern.match(filter, open);
    return first.hasMatch() ? first.captured(1) : QString();
}

QString withFilterExtension(const QString &path, const QString &filter)
{
    // Whatever follows the last dot of the file name counts as its extension: "run.v2" stays as it
    // is, while "run" with "Data (*.qda)" becomes "run.qda".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    const QString extension = filterExtension(filter);
    return extension.isEmpty() ? path : path + QLatin1Char('.') + extension;
}
