// Create Series, the three mask commands and Clear Data.
#include "data/window/DataWindowContent.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "data/window/DataWindowContentTypes.h"
#include "data/window/DataWindowServices.h"
#include "resources/ErrorStrings.h"

#include <algorithm>
#include <cmath>

// Corners are put in order first and then fitted to the window, so callers can loop from start to
// end in both directions.
DataTableCellRange boundedBlock(const DataWindow &window, const DataTableCellRange &range)
{
    DataTableCellRange block = range.ordered();
    window.boundCellRange(block);
    return block;
}

// Answers false for a null or empty window and for an empty selection; out may then be partly
// filled and must not be used. On success it holds both the selection as the user made it, for
// restoring, and the ordered, bounded range to work on.
bool readBlockSelection(const DataWindow *window, BlockSelection &out)
{
    if (!window || window->getColumnCount() == 0 || window->getRowCount() == 0)
        return false;
    out.selection = window->getSelectionRange();
    out.cell = window->getCurrentCell();
    if (out.selection.isEmpty())
        return false;
    out.range = boundedBlock(*window, out.selection);
    return true;
}

namespace {
void showError(ErrorStrings::ErrorStringId id)
{
    if (MPApplication *app = MPApplication::instance())
        app->showErrorMessage(id);
}

// Judges by column type alone, so a text column counts even when its cells in the block are empty.
bool rangeHoldsText(const DataWindow &window, const DataTableCellRange &block)
{
    for (int c = block.startColumn; c <= block.endColumn; ++c) {
        if (window.isColumnTextType(c))
            return true;
    }
    return false;
}
} // namespace

// ---------------------------------------------------------------- series

double nextSeriesValue(double value, const SeriesSettings &settings)
{
    // With a multiplier of 2 and an increment of 1, 3 is followed by 3 * 2 + 1 = 7.
    return settings.multiplier == 1.0 ? value + settings.increment : value * settings.multiplier + settings.increment;
}

// The last step gives the direction, so rising and falling series share one test. The half step of
// slack keeps a final value that rounding has slightly overshot. It also admits a real overshoot
// of up to half a step: from 0 by 2 towards 5, the value 6 passes because 5 + 1 = 6, while towards
// 4.5 it does not.
bool seriesValueReachesFinal(double value, double previous, double finalValue)
{
    const double halfStep = (value - previous) * 0.5;
    return value >= previous ? value <= finalValue + halfStep : value >= finalValue + halfStep;
}

// Counts the values including the initial one, which counts even when it already lies past the
// final value. From 1 by 2 to 7 the accepted values are 3, 5 and 7, and 9 exceeds 7 + 1, so the
// answer is 4. A series that does not move, or starts with a NaN, counts as 1. The flag capped is
// set only when a further value would still have been accepted at the limit.
int countSeriesValues(const SeriesSettings &settings, int limit, bool *capped)
{
    if (capped)
        *capped = false;
    limit = std::max(limit, 1);
    double previous = settings.initialValue;
    double value = nextSeriesValue(previous, settings);
    if (value == previous || std::isnan(previous) || std::isnan(value))
        return 1;
    int count = 1;
    while (seriesValueReachesFinal(value, previous, settings.finalValue)) {
        if (count == limit) {
            // A series may never reach its final value, or swing about it for
            // ever (a multiplier of -1): it ends at the limit.
            if (capped)
                *capped = true;
            break;
        }
        ++count;
        const double next = nextSeriesValue(value, settings);
        // A value that no longer changes, such as one that has shrunk to its limit or grown to
        // infinity, would otherwise repeat until the cap.
        if (next == value)
            break;
        previous = value;
        value = next;
    }
    return count;
}

void doDWCreateSeries(DataWindow *window)
{
    if (!window)
        return;
    const DataTableCellRange selection = window->getSelectionRange();
    const DataTableCell cell = window->getCurrentCell();
    if (selection.isEmpty() || window->getColumnCount() == 0 || window->getRowCount() == 0)
        return;
    DataTableCellRange range = selection;
    window->boundCellRange(range);
    const DataTableCellRange block = boundedBlock(*window, range);
    const auto &ask = dataWindowServices().askSeries;
    if (!ask || !ask(window->getColumnNumberFormat(block.startColumn), window->getColumnDataType(block.startColumn),
                     window))
        return;
    // Checked after the dialog and before any undo step is opened, so a refusal leaves no trace in
    // the window.
    if (rangeHoldsText(*window, block)) {
        showError(ErrorStrings::Err6);
        return;
    }
    // Read only now, because accepting the dialog is what puts the new values there.
    const SeriesSettings settings = GetMiscSettings().series;
    CreateSeriesCmd(window, settings, range, cell);
}

void CreateSeriesCmd(DataWindow *window, const SeriesSettings &settings, DataTableCellRange range,
                     const DataTableCell &cell)
{
    if (!window || window->getColumnCount() == 0)
        return;
    // The selection comes back as it was given; the series fills it from its top.
    window->boundCellRange(range);
    window->beginUndoMacro(MiscStrings::Misc112);
    window->buildCallAutoRefreshUndo();
    window->buildSaveSelectionRange(range, cell);
    // From here on the range is ordered; the one saved above keeps the user's direction.
    range = boundedBlock(*window, range);
    if (settings.useFinalValue != 0) {
        // Counting past the rows the window can ever have stops one beyond
        // them, so that growing the window reports the limit.
        const int room = DataWindow::MaxRows - range.startRow;
        const int count = countSeriesValues(settings, room + 1);
        // Starting at row 10 with four values, the series fills rows 10 to 13 and target is 14,
        // one past the last value.
        int target = range.startRow + count;
        if (target >= window->getRowCount())
            window->AddRows(target - window->getRowCount());
        // Growing may have fallen short, so target is brought back to a row that exists before it
        // is used as an end.
        window->boundRowIndex(target);
        // The range only ever grows here. Selected rows below the series stay in it, and the fill
        // decides row by row what to write.
        range.endRow = std::max(range.endRow, target);
    }
    window->buildFillSeries(settings, range);
    window->buildSetSelectionRange(range, cell, true);
    window->buildCallAutoRefresh();
    window->endUndoMacro();
}

// Writes straight into the column storage and records no undo step itself. Each column starts
// again from the initial value, so a block of several columns holds the same series side by side.
void FillSeriesCmd(DataWindow *window, const SeriesSettings &settings, DataTableCellRange range)
{
    if (!window || window->getColumnCount() == 0 || window->getRowCount() == 0)
        return;
    range = boundedBlock(*window, range);
    window->setWindowChanged(true);
    const bool useFinal = settings.useFinalValue != 0;
    const int top = range.startRow;
    const int bottom = range.endRow;
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        AbstractDataColumn &column = *window->getColumn(c);
        short *fill = column.getFillPtr();
        ContentTypes::withNumbers(column, [&](auto *values, auto store) {
            double value = settings.initialValue;
            double previous = value;
            for (int r = top; r <= bottom; ++r) {
                if (r > top) {
                    previous = value;
                    value = nextSeriesValue(value, settings);
                }
                // The top row is written whatever the final value is, since one value gives no
                // direction to test. Rows past the final value keep both their old value and their
                // flags.
                if (r == top || !useFinal || seriesValueReachesFinal(value, previous, settings.finalValue)) {
                    // Marks the cell filled and unmasked while leaving its other flag bits alone.
                    fill[r] = short((fill[r] & ~AbstractDataColumn::FillAndMaskBits) | AbstractDataColumn::FillBit);
                    values[r] = store(value);
                }
            }
        });
    }
    emit window->DWinDataModified(top, range.startColumn, bottom, range.endColumn);
}

// ---------------------------------------------------------------- masks

namespace {
enum class MaskChange { Set, Clear, Invert };

// Only the mask bit changes. Values and the filled flag stay, so unmasking brings a cell back as
// it was, and inverting twice restores the block.
void changeMasks(DataWindow *window, DataTableCellRange range, MaskChange change)
{
    if (!window || window->getColumnCount() == 0 || window->getRowCount() == 0)
        return;
    range = boundedBlock(*window, range);
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        short *fill = window->getColumn(c)->getFillPtr();
        for (int r = range.startRow; r <= range.endRow; ++r) {
            switch (change) {
            case MaskChange::Set: fill[r] = short(fill[r] | AbstractDataColumn::MaskBit); break;
            case MaskChange::Clear: fill[r] = short(fill[r] & ~AbstractDataColumn::MaskBit); break;
            case MaskChange::Invert: fill[r] = short(fill[r] ^ AbstractDataColumn::MaskBit); break;
            }
        }
    }
    window->setWindowChanged(true);
    emit window->DWinDataModified(range.startRow, range.startColumn, range.endRow, range.endColumn);
}

using MaskBuild = void (DataWindow::*)(const DataTableCellRange &, const DataTableCell &);

// Takes the range from the selection and hands it with the current cell to the window's build
// method. The three menu commands differ only in the method they pass.
void runMaskCommand(DataWindow *window, MaskBuild build)
{
    if (!window || window->getColumnCount() == 0 || window->getRowCount() == 0)
        return;
    DataTableCellRange range = window->getSelectionRange();
    window->boundCellRange(range);
    (window->*build)(range, window->getCurrentCell());
}
} // namespace

void doDWMask(DataWindow *window)
{
    runMaskCommand(window, &DataWindow::buildMaskCmd);
}

void doDWUnmask(DataWindow *window)
{
    runMaskCommand(window, &DataWindow::buildUnMaskCmd);
}

void doDWInvertMask(DataWindow *window)
{
    runMaskCommand(window, &DataWindow::buildInvertMaskCmd);
}

// Works on the range it is given and not on the selection, and records no undo step of its own, as
// do the two below.
void doDWMaskCmd(DataWindow *window, DataTableCellRange range)
{
    changeMasks(window, range, MaskChange::Set);
}

void doDWUnmaskCmd(DataWindow *window, DataTableCellRange range)
{
    changeMasks(window, range, MaskChange::Clear);
}

void doDWInvertMaskCmd(DataWindow *window, DataTableCellRange range)
{
    changeMasks(window, range, MaskChange::Invert);
}

void doDWClearData(DataWindow *window)
{
    if (window)
        window->clearDataInSelection();
}
