// Slice: one output column per combination of factor levels.
#include "data/window/DataWindowContent.h"

#include "resources/MiscStrings.h"
#include "shell/Messages.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/SortKeys.h"
#include "core/StringCompare.h"
#include "data/columns/CellText.h"
#include "data/columns/ColumnSelectionInfo.h"
#include "data/window/DataWindowServices.h"
#include "resources/ErrorStrings.h"

#include <algorithm>
#include <vector>
#include <QStringList>
#include <QVector>

// A null column or a row outside it gives an empty text. Numbers are written in the column's own
// number format, so titles, summary and search agree with each other.
QString GetSplitValueAsText(const DataColumnPtr &column, int row)
{
    if (column.isNull() || row < 0 || row >= column->getColumnSize())
        return QString();
    if (column->getDataType() == MP::TextType)
        return column->getStringValue(row);
    return MPDoubleToString(column->getDataValue(row), column->getColumnInfo().getNumberFormat(),
                            MP::DataTypes(column->getDataType()));
}

// Answers true on failure, before anything is written, when the columns would not fit from
// topLeft. The sums are made in 64 bits so that they cannot overflow. Headers are replaced along
// with the data.
bool SliceCmd(DataWindow *window, const DataTableCell &topLeft, const QVector<DataColumnPtr> &columns)
{
    if (!window || topLeft.column < 0 || topLeft.row < 0 ||
        qint64(topLeft.column) + columns.size() > window->getColumnCount())
        return true;
    for (int i = 0; i < columns.size(); ++i) {
        const DataColumnPtr &given = columns[i];
        // A null column, or one that would run past the last row, is passed over. The others keep
        // their own places, as the target depends on i alone.
        if (given.isNull() || qint64(topLeft.row) + given->getColumnSize() > window->getRowCount())
            continue;
        const DataColumnPtr target = window->getColumn(topLeft.column + i);
        target->setColumnInfo(given->getColumnInfo());
        DataWindow::replaceColumnData(target, topLeft.row, given);
    }
    window->setWindowChanged(true);
    return false;
}

namespace {
struct Factor {
    int column = 0;
    QString name;
    // The representative row of each level, in ascending order.
    QVector<int> levels;
};

// Gives each kept row its level of the key's factor (levelOf[j] for
// kept[j]) and answers the representative rows of the levels, in order.
QVector<int> findLevels(const SortKey &key, const AbstractDataColumn &column, const QVector<int> &kept,
                        std::vector<int> &levelOf)
{
    // Sorting by this one key brings equal values together, so each level is one run of rows. If
    // kept is 2, 5, 7 with values B, A, B and A sorts first, row 5 represents level 0, one of the
    // B rows represents level 1, and levelOf becomes 1, 0, 1.
    const QVector<SortKey> single{key};
    KeyListSorter sorter(single);
    QVector<int> sorted = kept;
    sorter.sortRows(sorted);
    const bool text = key.isTextKey();
    const bool localeAware = sorter.isLocaleAwareSort();
    QVector<int> representatives;
    levelOf.assign(size_t(kept.size()), 0);
    int previous = -1;
    for (int row : qAsConst(sorted)) {
        bool differs = previous < 0;
        // Texts must be compared with the sorter's own locale setting, or rows it treats as equal
        // could be split into several levels. Case counts, so a and A are two levels.
        if (!differs)
            differs = text ? stringSortCompare(key.textAt(previous), key.textAt(row), localeAware, false,
                                               Qt::CaseSensitive) != 0
                           : column.compare(previous, row) != 0;
        if (differs)
            representatives.append(row);
        // The kept rows are ascending, so a row's place among them is found by halving.
        const auto place = std::lower_bound(kept.begin(), kept.end(), row) - kept.begin();
        levelOf[size_t(place)] = representatives.size() - 1;
        previous = row;
    }
    return representatives;
}

QString summaryText(std::initializer_list<QString> parts)
{
    QString text;
    for (const QString &part : parts)
        text += part;
    return text;
}
} // namespace

void doDWSlice(DataWindow *window)
{
    BlockSelection block;
    if (!readBlockSelection(window, block))
        return;
    const DataTableCellRange &selection = block.selection;
    const DataTableCell &cell = block.cell;
    DataTableCellRange range = block.range;
    const int slicing = range.startColumn;

    // Empty cells at both ends of the slicing column are cut off first, so that the first filled
    // row becomes the top of the output. A negative answer means that nothing is filled.
    const int lastFilled = window->FindLastFilledRow(range.startRow, range.endRow, slicing, slicing, false);
    if (lastFilled < 0) {
        ShowErrorMessage(ErrorStrings::Err30);
        return;
    }
    range.truncateRowRange(lastFilled);
    const int firstFilled = window->FindFirstFilledRow(range.startRow, range.endRow, slicing, slicing);
    if (firstFilled >= range.startRow && firstFilled <= range.endRow)
        range.startRow = firstFilled;
    const int top = range.startRow;

    QVector<ColumnSelectionInfo> columns = window->getInfoList(0, -1);
    QVector<SortKey> keys{SortKey(true), SortKey(true), SortKey(true)};
    SliceDialogSettings settings = GetMiscSettings().slice;
    const auto &ask = dataWindowServices().askSlice;
    if (!ask || !ask(settings, columns, slicing, keys, window))
        return;
    // The choices are remembered once the dialog is accepted, even if a check below then ends the
    // command.
    GetMiscSettings().slice = settings;
    if (keys.isEmpty()) {
        ShowErrorMessage(ErrorStrings::Err31);
        return;
    }

    // The keys read the factor columns in place; nothing changes them until
    // the levels are found.
    attachKeyColumns(*window, keys);

    const DataColumnPtr variable = window->getColumn(slicing);
    // Looked up once, not for every row.
    QVector<const AbstractDataColumn *> keyColumns;
    // These pointers are borrowed from the window and serve only the loop below, before any column
    // is added.
    for (const SortKey &key : qAsConst(keys))
        keyColumns.append(window->getColumn(key.getIndex()).data());
    QVector<int> kept;
    for (int row = top; row <= range.endRow; ++row) {
        // A row takes part only if its slicing cell and all its factor cells are filled and
        // unmasked; one gap in any factor drops it.
        bool keep = variable->isFilledNotMasked(row);
        for (int k = 0; keep && k < keyColumns.size(); ++k)
            keep = keyColumns[k]->isFilledNotMasked(row);
        if (keep)
            kept.append(row);
    }
    if (kept.isEmpty()) {
        ShowErrorMessage(ErrorStrings::Err30);
        return;
    }

    const int n = keys.size();
    QVector<Factor> factors(n);
    std::vector<std::vector<int>> levelOf(static_cast<size_t>(n));
    qint64 combinations = 1;
    // The summary needs a title, two lines per factor, a blank, then a heading and the levels for
    // each factor with a blank between factors. For two factors with 3 and 2 levels that is 4 * 2
    // + 1 + 5 = 14 rows.
    qint64 summaryRows = 4 * n + 1;
    for (int k = 0; k < n; ++k) {
        Factor &f = factors[k];
        f.column = keys[k].getIndex();
        f.name = window->getColumnName(f.column);
        f.levels = findLevels(keys[k], *window->getColumn(f.column), kept, levelOf[size_t(k)]);
        // Capped so that the product stays in range; the growth refuses it.
        combinations = std::min<qint64>(combinations * f.levels.size(), qint64(DataWindow::MaxColumns) + 1);
        summaryRows += f.levels.size();
    }
    const bool summary = settings.showSummary;

    // Everything up to endUndoMacro is one undo step, so each early return below has to close it
    // first.
    window->beginUndoMacro(MiscStrings::Misc121);
    window->buildSaveSelectionRange(selection, cell);
    window->buildDataRestored(0, 0, window->getRowCount() - 1, window->getColumnCount() - 1);
    window->buildHeaderRestored(0, window->getColumnCount() - 1);

    int last = window->getColumnCount() - 1;
    // Output goes right after the last column that holds data. The search stops at the slicing
    // column, so the source is not overwritten.
    while (last > slicing && window->IsColumnEmpty(last))
        --last;
    const int start = last + 1;
    const qint64 outputColumns = combinations + (summary ? 1 : 0);
    const qint64 outputRows = std::max<qint64>(range.endRow - top + 1, summaryRows);
    // Only the part of the output that lands on columns already there needs saving, cut to the
    // window's present size.
    if (start < window->getColumnCount()) {
        const int lastRow = int(std::min<qint64>(top + outputRows - 1, window->getRowCount() - 1));
        const int lastColumn = int(std::min<qint64>(start + outputColumns - 1, window->getColumnCount() - 1));
        window->buildSaveRowColumnRange(top, lastRow, start, lastColumn, true, true);
    }
    bool failed = false;
    if (start + outputColumns > window->getColumnCount())
        failed = window->AddColumns(int(start + outputColumns - window->getColumnCount())) != 0;
    // The request is limited to one more than the window may ever have, which fits an int and is
    // still too large to be accepted.
    if (!failed && top + outputRows > window->getRowCount())
        failed = window->AddRows(int(std::min<qint64>(top + outputRows - window->getRowCount(),
                                                      qint64(DataWindow::MaxRows) + 1))) != 0;
    // A shortage of memory while growing leaves the window short of the output.
    failed = failed || start + outputColumns > window->getColumnCount() || top + outputRows > window->getRowCount();
    if (failed) {
        window->endUndoMacro();
        return;
    }
    const int columnCount = int(outputColumns);
    const int rows = int(outputRows);
    const int firstData = start + (summary ? 1 : 0);
    const MP::DataTypes type = MP::DataTypes(variable->getDataType());
    // A true answer from changeDataType means failure, and the first one stops the loop.
    if (summary)
        failed = window->changeDataType(start, MP::TextType, true);
    for (int c = firstData; c < start + columnCount && !failed; ++c)
        failed = window->changeDataType(c, type, true);
    if (failed) {
        ShowErrorMessage(ErrorStrings::Err32);
        window->endUndoMacro();
        return;
    }

    // The output is built in separate columns and handed over in one piece further down. Their
    // order must match the window: the summary first if wanted, then the combinations by index.
    QVector<DataColumnPtr> output;
    output.reserve(columnCount);
    if (summary) {
        const DataColumnPtr text(createDataColumn(MP::TextType, rows));
        text->getColumnInfo().setColumnName(GetMiscString(MiscStrings::Misc301));
        const QString blank = GetMiscString(MiscStrings::Misc34);
        const QString factorWord = GetMiscString(MiscStrings::Misc303);
        SetValueAndMask(text, 0,
                        summaryText({GetMiscString(MiscStrings::Misc302), GetMiscString(MiscStrings::Misc35),
                                     QString::number(n)}));
        for (int k = 0; k < n; ++k) {
            SetValueAndMask(text, 2 * k + 1,
                            summaryText({factorWord, blank, QString::number(k + 1), GetMiscString(MiscStrings::Misc36),
                                         blank, factors[k].name}));
            SetValueAndMask(text, 2 * k + 2,
                            summaryText({GetMiscString(MiscStrings::Misc304), blank,
                                         QString::number(factors[k].levels.size())}));
        }
        // Row 2 * n + 1 is left empty between the overview lines and the lists of levels.
        int row = 2 * n + 2;
        for (int k = 0; k < n; ++k) {
            SetValueAndMask(text, row++,
                            summaryText({factorWord, blank, QString::number(k + 1), blank,
                                         GetMiscString(MiscStrings::Misc305)}));
            const DataColumnPtr factorColumn = window->getColumn(factors[k].column);
            for (int representative : qAsConst(factors[k].levels))
                SetValueAndMask(text, row++, GetSplitValueAsText(factorColumn, representative));
            ++row;
        }
        output.append(text);
    }

    // Level texts once per factor; the titles combine them.
    QVector<QStringList> levelTexts(n);
    QStringList prefixes;
    for (int k = 0; k < n; ++k) {
        const DataColumnPtr factorColumn = window->getColumn(factors[k].column);
        for (int representative : qAsConst(factors[k].levels))
            levelTexts[k].append(GetSplitValueAsText(factorColumn, representative));
        // The default names are found by counting on from Misc306, so those message ids must stay
        // consecutive in factor order.
        prefixes.append(settings.useFactorNameInOutput ? factors[k].name
                                                       : GetMiscString(MiscStrings::MiscStringId(MiscStrings::Misc306 + k)));
    }
    const QString equals = QStringLiteral("=") + GetMiscString(MiscStrings::Misc34);
    const QString separator = QStringLiteral(",") + GetMiscString(MiscStrings::Misc34);
    ColumnInfo header = variable->getColumnInfo();
    for (int index = 0; index < int(combinations); ++index) {
        // The index is read as a number with one digit per factor, the last factor changing
        // fastest. With 2 and 3 levels, index 4 gives 4 % 3 = 1 for the second factor, then 4 / 3
        // = 1 for the first. The digits come out last factor first, hence the prepend.
        int rest = index;
        QStringList parts;
        for (int k = n - 1; k >= 0; --k) {
            const int count = factors[k].levels.size();
            parts.prepend(prefixes[k] + equals + levelTexts[k][rest % count]);
            rest /= count;
        }
        header.setColumnName(parts.join(separator));
        // A combination that no row has still gets its column, which stays empty; otherwise the
        // index computed below would not point at the right one.
        output.append(DataColumnPtr(createDataColumn(type, header, rows)));
    }

    for (int j = 0; j < kept.size(); ++j) {
        int index = 0;
        // Reverses the split used for the titles: levels 1 and 1 of factors with 2 and 3 levels
        // give 1 * 3 + 1 = 4. Both loops must keep the same factor order, or values land under the
        // wrong title.
        for (int k = 0; k < n; ++k)
            index = index * factors[k].levels.size() + levelOf[size_t(k)][size_t(j)];
        const DataColumnPtr &target = output[(summary ? 1 : 0) + index];
        // Each value stays on the row it came from, shifted by top, so the output lines up with
        // the source and rows of other combinations show as gaps.
        const int row = kept[j];
        if (type == MP::TextType)
            SetValueAndMask(target, row - top, variable->getStringValue(row));
        else
            SetValueAndMask(target, row - top, variable->getDataValue(row));
    }

    window->buildApplySliceData(DataTableCell(top, start), output);
    if (settings.autoSize)
        window->autoAdjustColumnRange(start, start + columnCount - 1, settings.minimizeEmptyColumns);
    window->buildSetSelectionRange(selection, cell, true);
    // The column count is read again because the window may have grown since the start.
    const int lastColumn = window->getColumnCount() - 1;
    window->buildHeaderModified(start, lastColumn);
    window->buildDataModified(0, start, window->getRowCount() - 1, lastColumn);
    window->endUndoMacro();
}
