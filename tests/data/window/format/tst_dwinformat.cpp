/*
 * Checks how a data window changes column formats, column widths and row heights, and how wide it
 * makes a column to fit its texts. The format tests select columns, send a CFData whose
 * changeFlags name the fields to apply, then read back the columns, the selection and the undo
 * stack, often comparing a FullState taken before with one taken after. The width tests hold
 * getColumnWidth, autoAdjustColumnRange and WidestText against a plain measurement with
 * QFontMetrics. Random data comes from fixed seeds, so each run sees the same cells. Undo has to
 * be switched on before a change whose steps are counted, and several tests switch it off while
 * they fill the window.
 */
#include "data/window/datawindow/Fixture.h"
#include "data/window/datawindow/WindowState.h"
#include "shell/DataWindowSettings.h"
#include "core/Accessors.h"
#include "data/columns/CellText.h"
#include "data/grid/DataTable.h"
#include "data/grid/WidestText.h"
#include "data/window/CFData.h"
#include "support/MPTestMain.h"

#include <QFontMetrics>
#include <QUndoStack>

#include <functional>

using Operation = std::function<void(DataWindow &)>;
// Lets QTest::addColumn and QFETCH carry a std::function through QVariant. It has to stand at
// global scope and ahead of the first use of the type in a data table.
Q_DECLARE_METATYPE(Operation)

namespace {

// Builds a settings object in which the flags decide what applies. The flags are written after the
// setter has run, so whatever the setter does to changeFlags is overwritten. A setter may fill
// more fields than the flags name; otherChangesStartNewSteps relies on that.
CFData changeOf(quint32 flags, const std::function<void(CFData &)> &set)
{
    CFData settings;
    set(settings);
    settings.changeFlags = flags;
    return settings;
}

// Selects rows 0 to 4 of the columns firstColumn to lastColumn, both included, and makes the top
// left cell the current one. The range takes its arguments as top row, left column, bottom row,
// right column.
void select(DataWindow &w, int firstColumn, int lastColumn)
{
    w.setSelectionRangeCmd(DataTableCellRange(0, firstColumn, 4, lastColumn), DataTableCell(0, firstColumn), false);
}

} // namespace

// Qt Test runs each private slot as a test, but calls a slot ending in _data first, to fill the
// table for the slot of the same name without that ending. A renamed test therefore needs its
// _data slot renamed too, or its QFETCH finds no data.
class TestDWinFormat : public QObject
{
    Q_OBJECT
private slots:
    void doUndoRedo_data();
    void doUndoRedo();
    void fontSizeRunIsOneStep();
    void otherChangesStartNewSteps_data();
    void otherChangesStartNewSteps();
    void typeChangeNeverMerges();
    void widthRunIsOneStep();
    void widthRangeIsClampedBeforeReading();
    void vectorHeightsOfWrongLengthOnlySelect();
    void commonFlagsOfUnderlineDifference();
    void differentTypesClearNumberCommons();
    void columnSettingsMapping();
    void applyClearsChangeFlags();
    void fittedWidths();
    void maskedOnlyColumnIsMeasured();
    void defaultWidthKeepsPresentWidths();
    void fittedWidthEqualsEveryTextMeasured_data();
    void titleWidthEqualsTheTitleMeasured_data();
    void titleWidthEqualsTheTitleMeasured();
    void fittedWidthEqualsEveryTextMeasured();
    void widestTextEqualsEveryTextMeasured_data();
    void widestTextEqualsEveryTextMeasured();
    void shiftingPairsNeverHideAWiderText_data();
    void shiftingPairsNeverHideAWiderText();
    void laterColumnsMeasureAsTheFirst_data();
    void laterColumnsMeasureAsTheFirst();
    void boundedFitOfManyColumnsMeasuresEachAlone_data();
    void boundedFitOfManyColumnsMeasuresEachAlone();
    void laterColumnsFindTheirOwnRowsBelowAPowerOfTen_data();
    void laterColumnsFindTheirOwnRowsBelowAPowerOfTen();
};

// Each row holds one operation for doUndoRedo. An operation added here must really change the
// window and leave exactly one step on the undo stack, however many calls it makes.
void TestDWinFormat::doUndoRedo_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::newRow("width of selection") << Operation([](DataWindow &w) {
        select(w, 1, 2);
        w.setColumnWidth(133);
    });
    QTest::newRow("fit widths") << Operation([](DataWindow &w) { w.autoAdjustColumnRange(0, 4, true); });
    QTest::newRow("fit selected widths in a macro") << Operation([](DataWindow &w) {
        select(w, 0, 2);
        int width = 0;
        bool equal = false;
        w.autoAdjustColumnWidth(width, equal, true);
    });
    QTest::newRow("row heights from a file") << Operation([](DataWindow &w) {
        // The old heights are read for rows 2 to 4, three rows starting at row 2, so that they
        // match the count of 3 and the three new heights: row 2 gets 31, row 3 gets 42 and row 4
        // gets 53.
        w.buildVectorRowHeightChange(2, 3, w.getDataTable()->getRowSizes(2, 4), {31, 42, 53},
                                     DataTableCellRange(0, 0, 3, 3), DataTableCell(1, 1));
    });
    QTest::newRow("point size and bold") << Operation([](DataWindow &w) {
        select(w, 0, 3);
        CFData s = changeOf(CFData::PointSize | CFData::Bold, [](CFData &d) {
            d.pointSize = 21;
            d.bold = true;
        });
        w.applyColumnFormatSettings(s);
    });
    QTest::newRow("colours and alignment") << Operation([](DataWindow &w) {
        select(w, 1, 2);
        CFData s = changeOf(CFData::TextColor | CFData::BackgroundColor | CFData::Alignment, [](CFData &d) {
            d.textColor = Qt::red;
            d.backgroundColor = Qt::yellow;
            d.alignLeft = true;
            d.alignRight = false;
        });
        w.applyColumnFormatSettings(s);
    });
    QTest::newRow("number format") << Operation([](DataWindow &w) {
        select(w, 0, 0);
        // The number format, digits and trailing zeros are sent together with the NumberGroup bit;
        // applyClearsChangeFlags shows a number type being ignored when that bit is absent.
        const quint32 flags = CFData::NumberGroup | CFData::NumberFormatBit | CFData::Digits |
                              CFData::ShowTrailingZeros;
        CFData s = changeOf(flags, [](CFData &d) {
            d.numberFormat = CFData::CFFixed;
            d.digits = 3;
            d.showTrailingZeros = true;
        });
        w.applyColumnFormatSettings(s);
    });
    QTest::newRow("type change of numbers and text") << Operation([](DataWindow &w) {
        select(w, 0, 2);
        CFData s = changeOf(CFData::NumberGroup | CFData::NumberType, [](CFData &d) { d.numberType = CFData::CFInteger; });
        w.applyColumnFormatSettings(s);
    });
    QTest::newRow("to time and the range beyond the window") << Operation([](DataWindow &w) {
        CFData s = changeOf(CFData::NumberGroup | CFData::NumberType, [](CFData &d) { d.numberType = CFData::CFTime; });
        // The range reaches to row 50 and column 40, past the end of the window. The change must
        // still apply to the columns that exist and be undone without a trace.
        w.buildApplyColumnFormatSettings(s, DataTableCellRange(0, 3, 50, 40), DataTableCell(0, 3));
    });
}

void TestDWinFormat::doUndoRedo()
{
    QFETCH(Operation, operation);
    auto w = makeFixtureWindow();
    // Without this the operation would not be recorded and the count of steps below would fail.
    w->setNoUndo(false);
    const FullState before = FullState::of(*w);
    operation(*w);
    const FullState after = FullState::of(*w);
    // Guards the rest of the test: an operation without effect would pass the comparisons after
    // undo and redo trivially.
    QVERIFY2(!after.differenceFrom(before).isEmpty(), "the operation changed nothing");
    // The count also shows that the selection made inside an operation adds no step of its own.
    QCOMPARE(w->undoStack()->count(), 1);
    w->undoStack()->undo();
    // The selection the operation made is not part of what the undo gives back.
    FullState undone = FullState::of(*w);
    // Selection and current cell are copied over from the earlier state, so that the comparison
    // looks at everything else FullState holds.
    undone.window.selection = before.window.selection;
    undone.window.current = before.window.current;
    QVERIFY2(undone.differenceFrom(before).isEmpty(), qPrintable(undone.differenceFrom(before)));
    // Here the selection is not evened out: after the redo it has to be the one the operation
    // left, as is everything else in the state.
    w->undoStack()->redo();
    QVERIFY2(FullState::of(*w).differenceFrom(after).isEmpty(), qPrintable(FullState::of(*w).differenceFrom(after)));
}

// Three size changes in a row on the same selection merge into one undo step. Undoing it must lead
// back to the size before the first of them, not to the size before the last.
void TestDWinFormat::fontSizeRunIsOneStep()
{
    auto w = makeFixtureWindow();
    w->setNoUndo(false);
    const int original = w->getColumnInfo(1).getFont().pointSize();
    select(*w, 1, 2);
    for (int size : {original + 2, original + 4, original + 6}) {
        // The settings are built anew for each size, because applyColumnFormatSettings clears
        // changeFlags in the object it is given.
        CFData s = changeOf(CFData::PointSize, [size](CFData &d) { d.pointSize = size; });
        w->applyColumnFormatSettings(s);
    }
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(w->getColumnInfo(2).getFont().pointSize(), original + 6);
    w->undoStack()->undo();
    QCOMPARE(w->getColumnInfo(1).getFont().pointSize(), original);
    QCOMPARE(w->getColumnInfo(2).getFont().pointSize(), original);
}

// The first change is always the point size of columns 1 to 2. Each row departs from it in one
// respect that must prevent merging: another property, another range, or a further property beside
// the size.
void TestDWinFormat::otherChangesStartNewSteps_data()
{
    QTest::addColumn<quint32>("secondFlags");
    QTest::addColumn<int>("secondLastColumn");
    QTest::newRow("colour after size") << quint32(CFData::TextColor) << 2;
    QTest::newRow("size of another range") << quint32(CFData::PointSize) << 3;
    QTest::newRow("size and italic") << quint32(CFData::PointSize | CFData::Italic) << 2;
}

void TestDWinFormat::otherChangesStartNewSteps()
{
    QFETCH(quint32, secondFlags);
    QFETCH(int, secondLastColumn);
    auto w = makeFixtureWindow();
    w->setNoUndo(false);
    const FullState before = FullState::of(*w);
    select(*w, 1, 2);
    CFData first = changeOf(CFData::PointSize, [](CFData &d) { d.pointSize = 30; });
    w->applyColumnFormatSettings(first);
    select(*w, 1, secondLastColumn);
    // Three fields are filled whichever row runs, and only those named in secondFlags take effect.
    // In the row "colour after size" the 31 is carried along but not applied.
    CFData second = changeOf(secondFlags, [](CFData &d) {
        d.pointSize = 31;
        d.textColor = Qt::blue;
        d.italic = true;
    });
    w->applyColumnFormatSettings(second);
    QCOMPARE(w->undoStack()->count(), 2);
    w->undoStack()->undo();
    // One undo takes back the second change alone, so column 1 has the 30 of the first change
    // again.
    QCOMPARE(w->getColumnInfo(1).getFont().pointSize(), 30);
    w->undoStack()->undo();
    FullState undone = FullState::of(*w);
    undone.window.selection = before.window.selection;
    undone.window.current = before.window.current;
    QVERIFY2(undone.differenceFrom(before).isEmpty(), qPrintable(undone.differenceFrom(before)));
}

// Applying the same type change twice gives two steps, unlike a run of point sizes. The two undos
// must also bring back the cells themselves, since turning numbers into text replaces the column's
// data.
void TestDWinFormat::typeChangeNeverMerges()
{
    auto w = makeFixtureWindow();
    w->setNoUndo(false);
    select(*w, 0, 0);
    CFData s = changeOf(CFData::NumberGroup | CFData::NumberType, [](CFData &d) { d.numberType = CFData::CFText; });
    w->applyColumnFormatSettings(s);
    QCOMPARE(w->getColumnDataType(0), MP::TextType);
    // The first call has cleared the flags; without setting them again the second call would ask
    // for no change and the test would prove nothing about merging.
    s.changeFlags = CFData::NumberGroup | CFData::NumberType;
    w->applyColumnFormatSettings(s);
    QCOMPARE(w->undoStack()->count(), 2);
    w->undoStack()->undo();
    w->undoStack()->undo();
    QCOMPARE(w->getColumnDataType(0), MP::DoubleType);
    // A value with a fraction and a masked row are checked, so that both the numbers and the mask
    // are known to have survived the way to text and back.
    QCOMPARE(w->getColumn(0)->getDataValue(4), 4.25);
    QVERIFY(w->getColumn(0)->isMasked(3));
}

// Width changes merge as long as the column range stays the same. The test then changes the range
// to see a new step begin.
void TestDWinFormat::widthRunIsOneStep()
{
    auto w = makeFixtureWindow();
    w->setNoUndo(false);
    const QVector<int> before = w->getDataTable()->getColumnSizes();
    select(*w, 1, 3);
    w->setColumnWidth(120);
    w->setColumnWidth(150);
    QCOMPARE(w->undoStack()->count(), 1);
    QCOMPARE(w->getDataTable()->getColumnWidth(2), 150);
    select(*w, 0, 1);
    w->setColumnWidth(60);
    QCOMPARE(w->undoStack()->count(), 2);
    w->undoStack()->undo();
    // Column 1 lies in both ranges and went from 120 to 150 to 60. The first undo must stop at
    // 150, the end of the merged run; the second skips 120 and restores the starting width.
    QCOMPARE(w->getDataTable()->getColumnWidth(1), 150);
    w->undoStack()->undo();
    QCOMPARE(w->getDataTable()->getColumnSizes(), before);
}

void TestDWinFormat::widthRangeIsClampedBeforeReading()
{
    auto w = makeFixtureWindow();
    w->setNoUndo(false);
    const QVector<int> before = w->getDataTable()->getColumnSizes();
    // Columns 3 to 40 are asked for, but the window ends long before 40. Those present from column
    // 3 on take the new width, column 2 stays as it was, and the undo must find a correct old
    // width for each column it touched.
    w->buildChangeColumnWidth(77, DataTableCellRange(0, 3, 2, 40), DataTableCell(0, 3));
    QCOMPARE(w->getDataTable()->getColumnWidth(3), 77);
    QCOMPARE(w->getDataTable()->getColumnWidth(4), 77);
    QCOMPARE(w->getDataTable()->getColumnWidth(2), before.at(2));
    w->undoStack()->undo();
    QCOMPARE(w->getDataTable()->getColumnSizes(), before);
}

void TestDWinFormat::vectorHeightsOfWrongLengthOnlySelect()
{
    auto w = makeFixtureWindow();
    w->setNoUndo(false);
    const QVector<int> before = w->getDataTable()->getRowSizes();
    // Three old heights are given but only two new ones. The lists do not match, so no height
    // changes and the window is not marked as changed, yet the selection passed along is still
    // set.
    w->buildVectorRowHeightChange(0, 3, {1, 2, 3}, {40, 41}, DataTableCellRange(1, 1, 2, 2), DataTableCell(1, 1));
    QCOMPARE(w->getDataTable()->getRowSizes(), before);
    QCOMPARE(w->getSelectionRange(), DataTableCellRange(1, 1, 2, 2));
    QVERIFY(!w->isWindowChanged());
}

// When a selection spans columns, the common flags say which settings the columns share. Two
// numeric columns that differ only in underline must lose that one flag and no other.
void TestDWinFormat::commonFlagsOfUnderlineDifference()
{
    DataWindow w(3, 10, nullptr);
    w.setNoUndo(true);
    QFont font = w.getColumnInfo(1).getFont();
    // The underline is inverted rather than set, so that the two columns differ whatever the
    // default font has.
    font.setUnderline(!font.underline());
    w.getColumnInfo(1).setFont(font);
    select(w, 0, 1);
    CFData s;
    w.getColumnFormatSettings(s);
    CFData::Common expected;
    // Comparing with a whole Common object checks the other flags as well: one wrongly cleared in
    // the result fails the test just as a missing underline difference would.
    expected.underline = false;
    QVERIFY(s.common == expected);
    QVERIFY(s.numericType);
}

void TestDWinFormat::differentTypesClearNumberCommons()
{
    auto w = makeFixtureWindow();
    select(*w, 0, 1); // double and text
    CFData s;
    w->getColumnFormatSettings(s);
    QVERIFY(!s.common.numberType);
    QVERIFY(!s.numericType);
    QVERIFY(!s.common.numberFormat);
    QVERIFY(!s.common.digits);
    QVERIFY(!s.common.dateFormat);
    select(*w, 0, 0);
    // The same settings object is used again on purpose. The flags cleared by the mixed selection
    // must be set again when a single column is read, so nothing may linger from the earlier call.
    w->getColumnFormatSettings(s);
    QVERIFY(s.common.numberType);
    QCOMPARE(s.numberType, int(CFData::CFDouble));
}

// Reads single columns back as CFData and checks how column types, the decimal format, the
// alignment and the flag bits are translated, and what an index outside the window gives.
void TestDWinFormat::columnSettingsMapping()
{
    auto w = makeFixtureWindow();
    ColumnInfo &info = w->getColumnInfo(4);
    info.setAlignment(ColumnInfo::AlignCentre);
    // A decimal format of 0 comes back as CFScientific below.
    info.setDecimalFormat(0);
    info.setFlags(NumberFormat::RelativeTime | NumberFormat::ShowThousands);
    const CFData s = w->getColumnSettings(4);
    QCOMPARE(s.numberType, int(CFData::CFTime));
    QCOMPARE(s.numberFormat, int(CFData::CFScientific));
    QVERIFY(s.alignCentre && !s.alignLeft && !s.alignRight);
    QVERIFY(s.showThousands && !s.showTrailingZeros);
    QVERIFY(!s.numericType);
    // Settings that were read ask for no change; a caller has to set flags before applying them.
    QCOMPARE(s.changeFlags, quint32(0));
    QCOMPARE(w->getColumnSettings(3).numberType, int(CFData::CFInteger));
    QCOMPARE(w->getColumnSettings(2).numberType, int(CFData::CFFloat));
    // A column that does not exist yields usable default settings instead of a failure, and a type
    // change for it is reported as not needed.
    const CFData outside = w->getColumnSettings(99);
    QCOMPARE(outside.fontFamily, QStringLiteral("Arial"));
    QCOMPARE(outside.columnWidth, 90);
    QVERIFY(!w->checkDataColumnTypeChange(s, 99));
}

void TestDWinFormat::applyClearsChangeFlags()
{
    auto w = makeFixtureWindow();
    select(*w, 2, 2);
    CFData s = changeOf(CFData::NumberGroup | CFData::NumberType, [](CFData &d) { d.numberType = CFData::CFTime; });
    w->applyColumnFormatSettings(s);
    // The flags are cleared in the caller's own object, so applying it a second time does nothing
    // until they are set again.
    QCOMPARE(s.changeFlags, quint32(0));
    QCOMPARE(w->getColumnDataType(2), MP::DateTimeType);
    // CFTime is stored as the date and time type plus a relative time flag, so both must be
    // checked; the data type alone would not tell a time from a date.
    QVERIFY(w->getColumnInfo(2).isRelativeTime());
    // Without the group bit the number type does not apply.
    CFData t = changeOf(CFData::NumberType, [](CFData &d) { d.numberType = CFData::CFText; });
    QVERIFY(!w->checkDataColumnTypeChange(t, 2));
    w->applyColumnFormatSettings(t);
    QCOMPARE(w->getColumnDataType(2), MP::DateTimeType);
}

void TestDWinFormat::fittedWidths()
{
    DataWindow w(3, 10, nullptr);
    w.setNoUndo(false);
    {
        // The setup is kept off the undo stack for the length of this block. Only then do the two
        // fits further down count as two steps, and only then do two undos end at the default
        // widths.
        DataWindowNoUndo off(&w);
        w.changeDataTypeCmd(0, MP::TextType, false);
        w.setStringValueFM(2, 0, QStringLiteral("a"));
        w.setStringValueFM(5, 0, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
    }
    const QFontMetrics cells(w.getColumnInfo(0).getFont());
    const QFontMetrics titles(GetConstDataWindowDefaults().columnTitleFont);
    // The expected width is the wider of the widest cell and the title, each measured in its own
    // font, plus a margin of 20 pixels.
    const int textWidth = std::max(cells.boundingRect(QStringLiteral("WWWWWWWWWWWWWWWWWWWW")).width(),
                                   titles.boundingRect(w.getColumnName(0)).width()) + 20;
    bool empty = true;
    QCOMPARE(w.getColumnWidth(0, empty), textWidth);
    QVERIFY(!empty);
    // With no filled cell the title alone decides, and the empty flag tells the caller so.
    const int emptyWidth = titles.boundingRect(w.getColumnName(1)).width() + 20;
    QCOMPARE(w.getColumnWidth(1, empty), emptyWidth);
    QVERIFY(empty);

    int first = 0;
    // The three columns come out unequal, at textWidth, 40 and 40, and the call returns false; for
    // one column alone it returns true below. The width of the first column is handed back through
    // the reference.
    QVERIFY(!w.autoAdjustColumnRange(0, 2, first, true));
    QCOMPARE(first, textWidth);
    QCOMPARE(w.getDataTable()->getColumnSizes(), QVector<int>({textWidth, 40, 40}));
    // An empty first column gets the title width, not 40.
    QVERIFY(w.autoAdjustColumnRange(1, 1, first, true));
    QCOMPARE(first, emptyWidth);
    QCOMPARE(w.getDataTable()->getColumnWidth(1), emptyWidth);
    QCOMPARE(w.undoStack()->count(), 2);
    w.undoStack()->undo();
    w.undoStack()->undo();
    // The two steps undone were the fits, so each column has its default width again.
    QCOMPARE(w.getDataTable()->getColumnSizes(), QVector<int>(3, GetConstDataWindowDefaults().columnWidth));
}

void TestDWinFormat::maskedOnlyColumnIsMeasured()
{
    DataWindow w(2, 5, nullptr);
    DataWindowNoUndo off(&w);
    const QString wide = QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    w.changeDataTypeCmd(1, MP::TextType, false);
    w.setStringValueFM(0, 1, wide);
    // The only filled cell is masked. The column must still count as filled, and the masked text
    // must still set the width.
    w.getColumn(1)->setMaskBit(0);
    bool empty = true;
    const int width = w.getColumnWidth(1, empty);
    QVERIFY(!empty);
    QCOMPARE(width, QFontMetrics(w.getColumnInfo(1).getFont()).boundingRect(wide).width() + 20);
    // The window has two columns, so index 7 lies outside and gives the default width.
    QCOMPARE(w.getColumnWidth(7, empty), int(GetConstDataWindowDefaults().columnWidth));
}

void TestDWinFormat::defaultWidthKeepsPresentWidths()
{
    auto w = makeFixtureWindow();
    DataWindowNoUndo off(w.get());
    select(*w, 1, 1);
    w->setColumnWidth(140);
    const QVector<int> widths = w->getDataTable()->getColumnSizes();
    const QVector<int> heights = w->getDataTable()->getRowSizes();
    // New defaults must leave existing columns and rows alone, both column 1, whose width was set
    // by hand, and the others, which were never resized.
    w->setDefaultColumnWidth(55);
    w->setDefaultRowHeight(33);
    QCOMPARE(w->getDataTable()->getColumnSizes(), widths);
    QCOMPARE(w->getDataTable()->getRowSizes(), heights);
}

namespace {

// The width fit the plain way: the title and every filled cell measured.
int measuredEveryCell(const DataWindow &w, int column)
{
    // Serves as the reference for getColumnWidth, so it shares none of its shortcuts. Masked cells
    // are measured, since only isFilled is asked. A column without filled cells gives the title
    // width plus the margin.
    const DataColumnPtr data = w.getColumn(column);
    const QFontMetrics cells(data->getColumnInfo().getFont());
    int width = QFontMetrics(GetConstDataWindowDefaults().columnTitleFont).boundingRect(data->getColumnName()).width();
    for (int r = 0; r < data->getColumnSize(); ++r) {
        if (!data->isFilled(r))
            continue;
        // Numbers are measured as they are displayed, formatted with the column's own number
        // format and type, because the width depends on the text and not on the value.
        const QString shown = data->getDataType() == MP::TextType
                                  ? data->getStringValue(r)
                                  : MPDoubleToString(data->getDataValue(r), data->getColumnInfo().getNumberFormat(),
                                                     MP::DataTypes(data->getDataType()));
        width = std::max(width, cells.boundingRect(shown).width());
    }
    // The margin must equal the one getColumnWidth adds, as the two results are compared for
    // equality.
    return width + 20;
}

// Texts whose width cannot be told from their length: wide and narrow letters, kerned pairs,
// spaces at either end, a tab, non-ASCII characters and an empty string. The first three also
// serve as title prefixes in titleWidthEqualsTheTitleMeasured. In the escaped strings a hex escape
// swallows every hex digit after it, so the character following one must not be a digit or a
// letter from a to f.
const QStringList mixedTexts{QStringLiteral("1111"),
                             QStringLiteral("WWW"),
                             QStringLiteral("iiiiiiiiiiii"),
                             QStringLiteral("row 12"),
                             QStringLiteral("AVAVAVAV"),
                             QStringLiteral("To fix office"),
                             QStringLiteral(" lead"),
                             QStringLiteral("trail   "),
                             QStringLiteral("tab\tstop"),
                             QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
                             QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"),
                             QString::fromUtf8("\xe2\x82\xac 12"),
                             QStringLiteral("1111111111111"),
                             QStringLiteral("WW"),
                             QString()};

} // namespace

// Crosses four fonts with six kinds of column, 24 rows in all. The font's description is part of
// each row name to tell the rows apart. As the names say, notation 0 is scientific, 1 fixed and 2
// general.
void TestDWinFormat::fittedWidthEqualsEveryTextMeasured_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("notation");
    QTest::addColumn<QFont>("font");
    QFont italic = GetConstDataWindowDefaults().dataFont;
    italic.setItalic(true);
    italic.setPointSize(17);
    QFont bold = GetConstDataWindowDefaults().dataFont;
    bold.setWeight(75);
    QFont mono(QStringLiteral("Monospace"), 9);
    for (const QFont &font : {GetConstDataWindowDefaults().dataFont, italic, bold, mono}) {
        const QByteArray name = font.toString().toLatin1();
        QTest::newRow("text " + name) << int(MP::TextType) << 2 << font;
        QTest::newRow("double general " + name) << int(MP::DoubleType) << 2 << font;
        QTest::newRow("double scientific " + name) << int(MP::DoubleType) << 0 << font;
        QTest::newRow("float fixed " + name) << int(MP::FloatType) << 1 << font;
        QTest::newRow("integer " + name) << int(MP::IntegerType) << 2 << font;
        QTest::newRow("date " + name) << int(MP::DateTimeType) << 2 << font;
    }
}

void TestDWinFormat::fittedWidthEqualsEveryTextMeasured()
{
    QFETCH(int, type);
    QFETCH(int, notation);
    QFETCH(QFont, font);
    const int rows = 600;
    DataWindow w(2, rows, nullptr);
    DataWindowNoUndo off(&w);
    w.changeDataTypeCmd(1, MP::DataTypes(type), false);
    ColumnInfo &info = w.getColumnInfo(1);
    info.setFont(font);
    info.setDecimalFormat(short(notation));
    // A title of one letter keeps the cells, not the title, in charge of the width.
    info.setColumnName(QStringLiteral("x"));
    quint32 seed = 7;
    for (int r = 0; r < rows; ++r) {
        // A linear congruential step; unsigned arithmetic wraps around without undefined
        // behaviour. The seed is always shifted right before it is cast to int, so the value is
        // never negative and the remainders below are valid indexes and lengths.
        seed = seed * 1103515245u + 12345u;
        if (r % 7 == 3)
            continue; // empty cells are not measured
        if (type == MP::TextType) {
            // Mixed texts, and runs of wide and narrow characters of every length.
            QString text = mixedTexts[int(seed >> 8) % mixedTexts.size()];
            // Every fifth row holds a run of 0 to 29 equal characters, W in odd rows and 1 in even
            // ones, so a long text can be narrower than a short one.
            if (r % 5 == 0)
                text = QString(int(seed >> 20) % 30, r % 2 ? QChar('W') : QChar('1'));
            w.setStringValueFM(r, 1, text);
        } else {
            // The exponent runs from -9 to 9. Dividing by 7 gives most values a long fraction, so
            // the formatting has to round.
            const double magnitude = std::pow(10.0, int(seed >> 16) % 19 - 9);
            const double value = (int(seed >> 4) % 20001 - 10000) * magnitude / 7.0;
            // Dates are taken from 3.0e9 upwards; fabs keeps the random part from pulling them
            // below that.
            w.setDataValueFM(r, 1, type == MP::DateTimeType ? 3.0e9 + std::fabs(value) : value);
        }
        // Masks some filled cells. They count for the width like the others, in the window and in
        // measuredEveryCell.
        if (r % 11 == 0)
            w.getColumn(1)->setMaskBit(r);
    }
    bool empty = true;
    QCOMPARE(w.getColumnWidth(1, empty), measuredEveryCell(w, 1));
    QVERIFY(!empty);
}

void TestDWinFormat::titleWidthEqualsTheTitleMeasured_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("filled");
    // Each title is tried on a column without data and on one with a single short number. With the
    // empty title and a filled cell, the cell decides instead.
    for (const QString &title : mixedTexts + QStringList{DataWindow::BuildDefaultColumnName(701), QStringLiteral("VAT")}) {
        QTest::newRow(("empty column, " + title).toUtf8()) << title << false;
        QTest::newRow(("one narrow cell, " + title).toUtf8()) << title << true;
    }
}

// The title sets the width of a column whose cells are narrower, measured in
// the title font, the same for every column of a window.
void TestDWinFormat::titleWidthEqualsTheTitleMeasured()
{
    QFETCH(QString, title);
    QFETCH(bool, filled);
    DataWindow w(4, 5, nullptr);
    DataWindowNoUndo off(&w);
    // Other titles measured first must not change what this one measures.
    for (int c = 0; c < 3; ++c)
        w.getColumnInfo(c).setColumnName(mixedTexts.at(c) + title);
    // The title under test goes into the last column, so it is measured after three longer titles
    // that end in the same text.
    w.getColumnInfo(3).setColumnName(title);
    if (filled)
        w.setDataValueFM(0, 3, 1);
    bool empty = false;
    for (int c = 0; c < 4; ++c)
        QCOMPARE(w.getColumnWidth(c, empty), measuredEveryCell(w, c));
    // The loop ends with column 3, so the flag tells of the column that may have been given a
    // cell.
    QCOMPARE(empty, !filled);
}

void TestDWinFormat::widestTextEqualsEveryTextMeasured_data()
{
    QTest::addColumn<QFont>("font");
    QFont italic(QStringLiteral("Arial"), 23);
    italic.setItalic(true);
    QTest::newRow("data font") << GetConstDataWindowDefaults().dataFont;
    QTest::newRow("large italic") << italic;
    QTest::newRow("serif") << QFont(QStringLiteral("Serif"), 11);
    QTest::newRow("small") << QFont(QStringLiteral("Arial"), 6);
}

void TestDWinFormat::widestTextEqualsEveryTextMeasured()
{
    QFETCH(QFont, font);
    // Random texts from wide, narrow, kerned, ligature-forming and non-Latin
    // characters; after every text the running widest must agree.
    const QString pool = QString::fromUtf8("WAVTo1iIl.,-+ rfé\xe2\x82\xac\xe6\x97\xa5\tyLj0e");
    const QFontMetrics metrics(font);
    // One object takes the whole series of texts in one font. Its width must at each point be the
    // largest bounding box seen so far, starting from 0.
    WidestText widest(font);
    int expected = 0;
    quint32 seed = 11;
    for (int i = 0; i < 3000; ++i) {
        QString text;
        seed = seed * 1103515245u + 12345u;
        // Lengths run from 0 to 13, so empty texts occur as well.
        const int length = int(seed >> 16) % 14;
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            text.append(pool.at(int(seed >> 12) % pool.size()));
        }
        widest.add(text);
        expected = std::max(expected, metrics.boundingRect(text).width());
        // Compared after each text rather than once at the end, where a wider text could cover up
        // an earlier miss.
        QCOMPARE(widest.width(), expected);
    }
}

void TestDWinFormat::shiftingPairsNeverHideAWiderText_data()
{
    QTest::addColumn<QFont>("font");
    // Whether a pair of letters is kerned or joined depends on the font, so several are tried.
    QTest::newRow("data font") << GetConstDataWindowDefaults().dataFont;
    QTest::newRow("sans") << QFont(QStringLiteral("Sans"), 12);
    QTest::newRow("serif") << QFont(QStringLiteral("Serif"), 11);
}

// Ligatures (ff, fi) and kerned pairs (AV, Wr, To) keep their own box to the
// pixel yet move the glyphs after them, and two spaces box wider than a
// space steps: a text holding one, measured first, must not stand for a wider
// text of the same glyph extents measured after it.
void TestDWinFormat::shiftingPairsNeverHideAWiderText()
{
    QFETCH(QFont, font);
    const QFontMetrics metrics(font);
    // The f stands twice in the pool, which makes ff and fi more frequent.
    const QString pool = QStringLiteral("ffiAVWrTo1Il.,-0eyLjP ");
    QStringList texts;
    quint32 seed = 7;
    // Collects 260 different texts of 4 to 10 characters. Duplicates are dropped, so the loop runs
    // until enough distinct ones are found.
    while (texts.size() < 260) {
        QString text;
        seed = seed * 1103515245u + 12345u;
        const int length = 4 + int(seed >> 16) % 7;
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            text.append(pool.at(int(seed >> 12) % pool.size()));
        }
        if (!texts.contains(text))
            texts << text;
    }
    QVector<int> widths;
    for (const QString &text : qAsConst(texts))
        widths << metrics.boundingRect(text).width();
    for (int a = 0; a < texts.size(); ++a) {
        for (int b = 0; b < texts.size(); ++b) {
            // Only a wider second text can be hidden by the first, so pairs with an equal or
            // narrower second are skipped. That leaves at most 33670 of the 67600 ordered pairs.
            if (widths[b] <= widths[a])
                continue;
            // A new object for each pair, so that the first text is the only one added before the
            // second.
            WidestText widest(font);
            widest.add(texts[a]);
            widest.add(texts[b]);
            QVERIFY2(widest.width() == widths[b], qPrintable(QString("\"%1\" (%2) then \"%3\" (%4): %5")
                                                                   .arg(texts[a]).arg(widths[a]).arg(texts[b])
                                                                   .arg(widths[b]).arg(widest.width())));
        }
    }
}

// The second font takes turns with the first. The rows run from equal fonts to fonts that differ
// in a single property, which a comparison of family and size alone would miss.
void TestDWinFormat::laterColumnsMeasureAsTheFirst_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QFont>("then");
    const QFont sans(QStringLiteral("Sans"), 12);
    QTest::newRow("the same font") << sans << sans;
    // "AiA" and "AWA" are as wide in the first, not in the second.
    QTest::newRow("monospace, then proportional") << QFont(QStringLiteral("Monospace"), 12) << sans;
    // Equal but for the spacing: the glyphs step apart by other advances.
    QFont spaced = sans;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    QTest::newRow("the same font, then spaced wider") << sans << spaced;
}

// Columns fitted one after another in two fonts taken in turn: each fit
// measures as if it were the first, whatever the fits before it measured in
// its own font or in the other.
void TestDWinFormat::laterColumnsMeasureAsTheFirst()
{
    QFETCH(QFont, font);
    QFETCH(QFont, then);
    const QString pool = QString::fromUtf8("WAVTo1iIl.,-+ rfé\xe2\x82\xac\tyLj0eP");
    // Texts of the same glyphs at their ends and of the same advance, the
    // narrower first: one that takes the other's measure is seen at once.
    const QStringList pairs = {"AiA", "AWA", "xix", "xWx", "1.1", "1W1"};
    const QFont fonts[2] = {font, then};
    const QFontMetrics metrics[2] = {QFontMetrics(font), QFontMetrics(then)};
    // The seed runs on from column to column, so the random texts differ while the fixed pairs
    // return in each.
    quint32 seed = 29;
    for (int column = 0; column < 20; ++column) {
        const int which = column % 2;
        // Each column gets its own object, as a separate fit would. A wrong width in a later
        // column therefore points to something kept between the objects.
        WidestText widest(fonts[which]);
        int expected = 0;
        for (int i = 0; i < 80; ++i) {
            QString text = pairs.value(i);
            // Beyond the six fixed texts, value() returns an empty string, to which the random
            // characters are then appended.
            if (i >= pairs.size()) {
                seed = seed * 1103515245u + 12345u;
                const int length = int(seed >> 16) % 10;
                for (int k = 0; k < length; ++k) {
                    seed = seed * 1103515245u + 12345u;
                    text.append(pool.at(int(seed >> 12) % pool.size()));
                }
            }
            widest.add(text);
            expected = std::max(expected, metrics[which].boundingRect(text).width());
            QCOMPARE(widest.width(), expected);
        }
    }
}

void TestDWinFormat::boundedFitOfManyColumnsMeasuresEachAlone_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("types");
    // Where the widest cells lie, as a part of the rows: a long column is
    // scanned in parts on several threads.
    QTest::addColumn<double>("place");
    // -1: a column left empty.
    QTest::newRow("numbers, text, empty, integers")
        << 1000000 << QList<int>{MP::DoubleType, MP::TextType, -1, MP::IntegerType, MP::DoubleType} << 1.0 / 3;
    // The row counts vary so that columns are fitted both alone and beside others, at different
    // lengths.
    QTest::newRow("two columns just long enough to share")
        << 150000 << QList<int>{MP::DoubleType, MP::FloatType} << 1.0 / 3;
    QTest::newRow("one long column") << 400000 << QList<int>{MP::DoubleType} << 1.0 / 3;
    QTest::newRow("the widest cells in the last rows")
        << 1000000 << QList<int>{MP::DoubleType, MP::TextType, MP::IntegerType, MP::FloatType, MP::DoubleType} << 0.999;
    QTest::newRow("the widest cells in the first rows")
        << 1000000 << QList<int>{MP::TextType, MP::DoubleType, MP::IntegerType} << 0.0;
}

// A fit bounded to a sample, as an import fits its columns, gives each column
// the width it gets measured alone, and that of measuring every row.
void TestDWinFormat::boundedFitOfManyColumnsMeasuresEachAlone()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, types);
    QFETCH(double, place);
    // The bound on the sample, far below the smallest row count in the table, so that a fit cannot
    // simply read each row within it.
    constexpr int ExactRows = 2000;
    const int columns = types.size();
    DataWindow w(columns, rows, nullptr);
    {
        DataWindowNoUndo off(&w);
        for (int c = 0; c < columns; ++c) {
            // The column stays without cells; it must report itself empty and get the fixed width
            // of 40 in the range fit.
            if (types.at(c) < 0)
                continue;
            w.changeDataTypeCmd(c, MP::DataTypes(types.at(c)), false);
            // One row in each column, at a place of its own that no even
            // spread of rows meets, shows the widest cell.
            const int special = int(rows * place) + 17 * c + 1;
            for (int r = 0; r < rows; ++r) {
                if (types.at(c) == MP::TextType)
                    w.setStringValueFM(r, c, r == special ? QStringLiteral("a much longer text in one row") : QStringLiteral("ab"));
                else
                    w.setDataValueFM(r, c, r == special ? -98765432.0 - c : double(r % 7) + (c % 2) * 0.5);
            }
        }
    }
    // First each column is measured by itself, bounded and then over all rows, and the two must
    // agree. These widths are what the fit of the whole range has to reproduce.
    QVector<int> alone;
    for (int c = 0; c < columns; ++c) {
        bool empty = false;
        const int width = w.getColumnWidth(c, empty, ExactRows);
        QCOMPARE(empty, types.at(c) < 0);
        // getColumnWidth gives an empty column its title width, but in a range an empty column
        // after the first is set to 40. The first column is filled in each data row, so its
        // special case does not arise here.
        alone << (empty ? 40 : width);
        bool everyEmpty = false;
        QCOMPARE(w.getColumnWidth(c, everyEmpty, DataWindow::AllRows), width);
    }
    int first = 0;
    w.autoAdjustColumnRange(0, columns - 1, first, true, ExactRows);
    QCOMPARE(first, alone.first());
    QCOMPARE(w.getDataTable()->getColumnSizes(), alone);
}

// Each row names the ordinary values, which repeat down the column, and one value for each of the
// first two columns that lies just below a power of ten.
void TestDWinFormat::laterColumnsFindTheirOwnRowsBelowAPowerOfTen_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<double>>("common");
    // The first column's value of the place, larger than the second's: the
    // second's row must still be found there.
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    // The extremes lie in other rows, and a smaller value of the same place
    // in every part of the rows: the one below the power of ten is found by
    // its magnitude in its place alone.
    QTest::newRow("negative, on one thread") << 10000 << QList<double>{-1.5, -3.25, -8.5, -17.125} << -9.99999999 << -9.9999999;
    // Both special values lie between the extremes 0 and 250.5, so looking at the smallest and
    // largest value alone would miss them.
    QTest::newRow("positive, on one thread") << 10000 << QList<double>{1.5, 250.5, 0, 70.5} << 99.9999999 << 99.999999;
    // Scanned in parts on several threads and joined.
    QTest::newRow("negative, in parts") << 300000 << QList<double>{-1.5, -3.25, -8.5, -17.125} << -9.99999999 << -9.9999999;
    QTest::newRow("positive, in parts") << 300000 << QList<double>{1.5, 250.5, 0, 70.5} << 99.9999999 << 99.999999;
}

// Columns fitted one after another from a sample, as an import fits them,
// with trailing zeros shown: a value just below a power of ten rounds up
// to a wider text, and each column finds its own such row, though a column
// fitted before it held a larger value of the same place in another row.
void TestDWinFormat::laterColumnsFindTheirOwnRowsBelowAPowerOfTen()
{
    QFETCH(int, rows);
    QFETCH(QList<double>, common);
    QFETCH(double, first);
    QFETCH(double, second);
    constexpr int ExactRows = 2000;
    // Rows no even spread of the sample falls on, none of them an extreme.
    const int firstRow = rows / 8 + 3, secondRow = rows / 2 + 7;
    // With 10000 rows the special values stand in rows 1253 and 5007, with 300000 in rows 37503
    // and 150007.
    DataWindow w(3, rows, nullptr);
    {
        DataWindowNoUndo off(&w);
        for (int c = 0; c < 3; ++c) {
            // Showing trailing zeros makes the rounded value wider: it keeps its zeros instead of
            // shrinking to a short whole number.
            w.getColumnInfo(c).setFlagBit(NumberFormat::ShowTrailingZeros);
            for (int r = 0; r < rows; ++r) {
                double value = common.at(r % common.size());
                // Column 0 gets its special value in one row only and column 1 gets another in a
                // different row. Column 2 keeps the ordinary values throughout and serves for
                // comparison.
                if (c == 0 && r == firstRow)
                    value = first;
                if (c == 1 && r == secondRow)
                    value = second;
                w.setDataValueFM(r, c, value);
            }
        }
    }
    // The widths from reading each row are the reference for both bounded fits below.
    QVector<int> everyRow;
    for (int c = 0; c < 3; ++c) {
        bool empty = true;
        everyRow << w.getColumnWidth(c, empty, DataWindow::AllRows);
        QVERIFY(!empty);
    }
    // The third column, of the common values alone, shows that the rows
    // below the power of ten set the widths.
    QVERIFY2(everyRow.at(0) > everyRow.at(2) && everyRow.at(1) > everyRow.at(2), "no wider row below a power of ten");
    int firstWidth = 0;
    // The columns are fitted in one call, the one with the larger special value first. If the
    // second took over the first one's finding, it would miss its own row and come out too narrow.
    w.autoAdjustColumnRange(0, 2, firstWidth, false, ExactRows);
    QCOMPARE(w.getDataTable()->getColumnSizes(), everyRow);
    // And fitted alone again afterwards, as a later fit of the window does.
    for (int c = 0; c < 3; ++c) {
        // Runs after the range fit, so whatever that fit may have kept must not alter the result
        // for a single column.
        bool empty = true;
        QCOMPARE(w.getColumnWidth(c, empty, ExactRows), everyRow.at(c));
    }
}

// The moc output included after this line defines the meta-object of the Q_OBJECT class above. As
// the class is declared in a source file, the include has to follow the declaration and carry the
// name of this source file.
MP_TEST_MAIN(TestDWinFormat)
#include "tst_dwinformat.moc"
