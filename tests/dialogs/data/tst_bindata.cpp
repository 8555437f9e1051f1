/*
 * Checks the binning dialog on small sheets whose counts can be worked out by hand. Most tests
 * build a sheet with windowOf, construct BinData directly on it, type limits and press Recalculate
 * through typeLimits, then read counts, table cells, exported text or a grabbed picture of the
 * preview. One test goes through doDWBinData with a hook that operates the dialog, because it
 * checks what is stored in the program's own settings. The sheet's column types, names and
 * selection have to be in place before the dialog is built on it. The clipboard and the program's
 * settings are shared by the whole process, so a test writes them itself before it reads them.
 */
#include "shell/DataDialogRunner.h"
#include "shell/MiscSettings.h"
#include "core/NumberText.h"
#include "data/window/DataWindow.h"
#include "dialogs/data/BinData.h"
#include "plot/settings/AxisScaling.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"
#include "widgets/pickers/Previews.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using Values = QVector<double>;
using Act = std::function<void(BinData &)>;
// QFETCH and addColumn carry values through QVariant, which needs these two types declared; Act
// lets a data row hold the clicks to be made on the dialog.
Q_DECLARE_METATYPE(Act)
Q_DECLARE_METATYPE(DataTableCellRange)

namespace {

MPApplication *app() { return MPApplication::instance(); }

// One column per list, filled from row 0; NaN in a list leaves that cell empty.
std::unique_ptr<DataWindow> windowOf(const QVector<Values> &columns, int rows = 20)
{
    // The sheet has at least the asked number of rows and grows for a longer list: the 1,000,000
    // values of automaticCount get a sheet of 1,000,000 rows.
    int longest = rows;
    for (const Values &c : columns)
        longest = std::max(longest, c.size());
    // At least two columns are made, so a single list leaves an empty second column beside it;
    // tests that must bin only the first one select it.
    std::unique_ptr<DataWindow> w(new DataWindow(std::max(2, columns.size()), longest, nullptr));
    DataWindowNoUndo off(w.get());
    for (int c = 0; c < columns.size(); ++c) {
        w->changeDataTypeCmd(c, MP::DoubleType, false);
        for (int r = 0; r < columns.at(c).size(); ++r) {
            if (!std::isnan(columns.at(c).at(r)))
                w->setDataValueFM(r, c, columns.at(c).at(r));
        }
    }
    return w;
}

// Has to run after windowOf, which sets the listed columns to numbers, and before the dialog is
// built. The first rows are filled with t0, t1 and so on, so the column has content but no number
// to bin.
void makeText(DataWindow &w, int column, int rows)
{
    DataWindowNoUndo off(&w);
    w.changeDataTypeCmd(column, MP::TextType, false);
    for (int r = 0; r < rows; ++r)
        w.setStringValueFM(r, column, QStringLiteral("t%1").arg(r));
}

// The range takes its arguments as first row, first column, last row, last column; the selection
// starts at row 0.
void selectColumns(DataWindow &w, int first, int last, int lastRow)
{
    w.setSelectionRangeCmd(DataTableCellRange(0, first, lastRow, last), DataTableCell(0, first), false);
}

// The three fields are filled before the one click, so Recalculate finds them as a set. The texts
// are passed on as typed, which lets tests hand in words, empty fields and numbers out of range.
void typeLimits(BinData &d, const QString &min, const QString &max, const QString &bins)
{
    d.MinValueEdit->setText(min);
    d.MaxValueEdit->setText(max);
    d.BinCountEdit->setText(bins);
    d.RecalculateButton->click();
}

// Reads the display text, so the number format, the percent sign and NA are compared as the user
// sees them.
QString cell(const BinData &d, int row, int column)
{
    return d.BinTable->model()->index(row, column).data().toString();
}

// A bar stands for a tab, so {"X|A", "0|1"} becomes two lines of two tab-separated fields. No line
// break follows the last line.
QString lines(std::initializer_list<const char *> rows)
{
    QStringList list;
    for (const char *row : rows)
        list << QString::fromLatin1(row).replace(QLatin1Char('|'), QLatin1Char('\t'));
    return list.join(QLatin1Char('\n'));
}

// Line ends are brought to a plain newline, so expected texts hold on platforms whose clipboard
// text uses a carriage return as well.
QString clipboardText()
{
    return QGuiApplication::clipboard()->mimeData()->text().replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Columns of the preview that hold red above the baseline: one per spike.
QVector<int> spikeColumns(const QImage &image)
{
    QVector<int> found;
    // One row is probed, 12 pixels up from the image's height: row 108 in a picture 120 high. A
    // spike is found only if it reaches that row, so an empty bin adds nothing, and a spike two
    // pixels wide would be found twice.
    const int probeRow = image.height() - 12;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, probeRow);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
            found.append(x);
    }
    return found;
}

// Black text in the band above the spikes: the note of values outside.
bool hasDarkPixelsNearTop(const QImage &image)
{
    // Only the top 16 rows are searched, fewer if the image is lower. A pixel must be dark in all
    // three channels, so the red of a spike does not pass for text.
    for (int y = 0; y < 16 && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 100 && c.green() < 100 && c.blue() < 100)
                return true;
        }
    return false;
}

// Automatic limits of the values, as the axis rules choose them.
short automaticIntervals(double min, double max)
{
    // Asks the axis rules directly, without the dialog, so a test can confirm the interval count
    // that its expected bin count starts from.
    ALimits limits;
    limits.min = min;
    limits.max = max;
    AdjustAxis(limits, 0, 1, false);
    return limits.majorIntervals;
}

} // namespace

// In these tests the dialog is declared after the sheet and the settings it was given. Locals are
// destroyed in reverse order, so the dialog goes first and is not left holding a deleted window;
// keep that order in new tests.
class TestBinData : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after each test function and data row, also after a failed one, so a hook
    // set by one test cannot operate a dialog of the next.
    void cleanup() { DataDialogRunner::setHook(nullptr); }

    // The filled cells are rows 1 to 2, rows 2 to 3 and row 6 of the three columns. The whole
    // sheet therefore gives rows 1 to 6, and the last two columns give rows 2 to 6 although rows 0
    // to 15 were selected.
    void rangeFollowsTheSelection_data()
    {
        QTest::addColumn<DataTableCellRange>("selection");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::newRow("no selection: the whole sheet") << DataTableCellRange() << 3 << 1 << 6;
        QTest::newRow("one cell: the whole sheet") << DataTableCellRange(4, 1, 4, 1) << 3 << 1 << 6;
        QTest::newRow("a range: its columns, filled rows")
            << DataTableCellRange(0, 1, 15, 2) << 2 << 2 << 6;
    }

    void rangeFollowsTheSelection()
    {
        QFETCH(DataTableCellRange, selection);
        QFETCH(int, columns);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        const double e = std::nan("");
        auto w = windowOf({{e, 1, 2}, {e, e, 3, 4}, {e, e, e, e, e, e, 7}});
        // A default range stands for no selection and must not be set on the sheet, so that row
        // leaves the new window as it is.
        if (!(selection == DataTableCellRange()))
            w->setSelectionRangeCmd(selection, selection.topLeft(), false);
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        QCOMPARE(d.columnCount(), columns);
        QCOMPARE(d.binnedRange().startRow, firstRow);
        QCOMPARE(d.binnedRange().endRow, lastRow);
    }

    // The lower limit belongs to the first bin and the upper limit to none. With three bins from 0
    // to 3, the values 0, 1 and 2.5 land in bins 0, 1 and 2, while 3 counts as outside. A value on
    // an inner edge, here 1, goes to the bin above it.
    void valuesAtTheLimits()
    {
        auto w = windowOf({{0, 1, 2.5, 3}});
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        typeLimits(d, "0", "3", "3");
        QCOMPARE(d.countsOf(0), QVector<int>({1, 1, 1}));
        QCOMPARE(d.outsideCount(0), 1);
        QCOMPARE(d.binnedCount(0), 3);
    }

    // The ceiling of 400 bins is the same one that typedCounts meets with typed numbers.
    void automaticCount_data()
    {
        QTest::addColumn<int>("values");
        QTest::addColumn<int>("bins");
        QTest::newRow("10,000 values: 5 intervals become 50") << 10000 << 50;
        QTest::newRow("1,000,000 values: 500 cut to 400") << 1000000 << 400;
    }

    void automaticCount()
    {
        QFETCH(int, values);
        QFETCH(int, bins);
        Values column(values);
        // Spreads the values evenly from 1 to 9, both ends included. At least two values are
        // needed, since the step divides by the count less one.
        for (int i = 0; i < values; ++i)
            column[i] = 1 + i * 8.0 / (values - 1);
        // The expected bin counts rest on the axis rules giving 5 intervals for 1 to 9. Checked
        // first, a change in those rules shows here and not as a puzzling bin count.
        QCOMPARE(automaticIntervals(column.first(), column.last()), short(5));
        auto w = windowOf({column});
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        QCOMPARE(d.binCount(), bins);
        QCOMPARE(d.BinCountEdit->text(), QString::number(bins));
        QCOMPARE(d.sampleXValues().size(), bins);
        // Binned and outside values must add up to the column, so no value is lost or counted
        // twice.
        int total = d.outsideCount(0);
        for (int count : d.countsOf(0))
            total += count;
        QCOMPARE(total, values);
        // The maximum must lie strictly above the largest value, because a value equal to it would
        // count as outside.
        QVERIFY(d.minimum() <= column.first() && d.maximum() > column.last());
    }

    // One unusable field brings back both limits: with A and 7 the typed 7 is dropped too, and a
    // count of 0 drops the limits 1 and 2. A usable count, the 4 in the last three rows, is kept.
    void automaticRequestsComeBack_data()
    {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("bins");
        QTest::newRow("auto") << "auto" << "auto" << "auto";
        QTest::newRow("A") << "A" << "7" << "A";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("count 0") << "1" << "2" << "0";
        QTest::newRow("count not a number") << "1" << "2" << "x";
        QTest::newRow("maximum not above the minimum") << "5" << "5" << "4";
        QTest::newRow("maximum below the minimum") << "5" << "1" << "4";
        QTest::newRow("a limit past the doubles") << "0" << "1e999" << "4";
    }

    void automaticRequestsComeBack()
    {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, bins);
        auto w = windowOf({{0.3, 1.7, 2.2, 9.6, 4.4}});
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        // A usable typed count stays; the rest is chosen as when asked for outright.
        const bool countTyped = bins.toInt() > 0;
        // The reference must be taken with the same count. toInt gives 0 for auto, A, x and the
        // empty text, so only the rows with 4 set up the reference with a typed count.
        if (countTyped)
            typeLimits(d, "auto", "auto", bins);
        const double autoMin = d.minimum(), autoMax = d.maximum();
        const int autoBins = d.binCount();
        // Moves the dialog away from the automatic state first; otherwise the comparison below
        // would also pass if Recalculate did nothing.
        typeLimits(d, "2", "3", "7");
        QCOMPARE(d.binCount(), 7);
        typeLimits(d, min, max, bins);
        QCOMPARE(d.minimum(), autoMin);
        QCOMPARE(d.maximum(), autoMax);
        QCOMPARE(d.binCount(), autoBins);
        // 1e999 is beyond the largest double, so an infinite maximum must not get through.
        QVERIFY(std::isfinite(d.maximum()));
    }

    // Counts above 400 are cut to 400, even 99999999999, which does not fit a 32-bit integer and
    // must not be taken for a missing count. 12 is kept as typed.
    void typedCounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("bins");
        QTest::newRow("1000") << "1000" << 400;
        QTest::newRow("past 16 bits") << "70000" << 400;
        QTest::newRow("past 32 bits") << "99999999999" << 400;
        QTest::newRow("12") << "12" << 12;
    }

    void typedCounts()
    {
        QFETCH(QString, typed);
        QFETCH(int, bins);
        auto w = windowOf({{0.5, 1.5, 2.5, 3.5}});
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        // The typed count must hold both with automatic limits and with limits typed as 0 and 4.
        // The four values lie inside either way, and the field must show the count in use, not the
        // one typed.
        for (const QString &limit : {QStringLiteral("auto"), QStringLiteral("0")}) {
            typeLimits(d, limit, "4", typed);
            QCOMPARE(d.binCount(), bins);
            QCOMPARE(d.BinCountEdit->text(), QString::number(bins));
            QCOMPARE(d.binnedCount(0), 4);
        }
    }

    void equalValuesWidenTheLimits()
    {
        auto w = windowOf({{7, 7, 7}});
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        // Equal values span no range, and limits at 7 and 7 would give bins of no width, so room
        // is needed on both sides.
        QVERIFY(d.minimum() < 7 && d.maximum() > 7);
        QCOMPARE(d.binnedCount(0), 3);
    }

    void infiniteCellsCountOutside()
    {
        const double inf = std::numeric_limits<double>::infinity();
        auto w = windowOf({{1, inf, 2, std::numeric_limits<double>::quiet_NaN(), -inf, 3}});
        {
            // The NaN row is left empty by the fixture; fill it in as NaN.
            DataWindowNoUndo off(w.get());
            w->setDataValueFM(3, 0, std::numeric_limits<double>::quiet_NaN());
        }
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        // Only 1, 2 and 3 may shape the automatic limits; one infinity among them would make the
        // bin width infinite. The two infinities and the NaN then make up the 3 outside.
        QVERIFY(std::isfinite(d.minimum()) && std::isfinite(d.maximum()));
        QVERIFY(d.minimum() <= 1 && d.maximum() > 3);
        QCOMPARE(d.binnedCount(0), 3);
        QCOMPARE(d.outsideCount(0), 3);
    }

    void aVanishingBinWidthStaysInTheBins()
    {
        auto w = windowOf({{0, 0, 0}});
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        // 4.9e-324 is the smallest positive double, and a 400th of it rounds to 0. Dividing the
        // value 0 by such a width gives NaN, which is no bin index; the zeros must still land in
        // the first bin.
        typeLimits(d, "0", "4.9e-324", "400");
        QVERIFY(d.maximum() > 0);
        QCOMPARE(d.binCount(), 400);
        QCOMPARE(d.binnedCount(0), 3);
        QCOMPARE(d.countsOf(0).at(0), 3);
    }

    void textColumnShowsNA()
    {
        auto w = windowOf({{0.5, 1.5}, {}, {2.5}});
        makeText(*w, 1, 2);
        selectColumns(*w, 0, 2, 5);
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        QCOMPARE(d.columnCount(), 3);
        for (int row = 0; row < d.binCount(); ++row)
            QCOMPARE(cell(d, row, 1), QStringLiteral("NA"));
        // The text column's heading stays empty. The trailing blank in the other heading is part
        // of the text compared.
        QCOMPARE(d.BinTable->model()->headerData(1, Qt::Horizontal).toString(), QString());
        QCOMPARE(d.BinTable->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Counts: 2 "));
        d.doChangeCurrentColumn(1);
        // grab paints the widget without the dialog being shown, so the size has to be set by
        // hand.
        d.histogramWidget->resize(200, 120);
        QVERIFY(spikeColumns(d.histogramWidget->grab().toImage()).isEmpty());
        d.clipboard();
        // The export leaves a text column out altogether, where the table keeps it with NA. The
        // check needs a column name that is not empty, since any text contains the empty one.
        QVERIFY(!clipboardText().contains(w->getColumnName(1)));
        QVERIFY(clipboardText().startsWith(QStringLiteral("Histogram X\t") + w->getColumnName(0) + "\t" +
                                           w->getColumnName(2) + "\n"));
    }

    void percentOfTheBinnedValues()
    {
        auto w = windowOf({{0.5, 1.5, 1.6, 1.7, 9}});
        selectColumns(*w, 0, 0, 4);
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        // The bins hold 1, 3 and 0 values, and 9 lies outside. The shares are of the 4 binned
        // values, so 25 and 75; counted over all 5 they would be 20 and 60.
        typeLimits(d, "0", "3", "3");
        d.PercentButton->click();
        QCOMPARE(cell(d, 0, 0), QStringLiteral("25.0000%"));
        QCOMPARE(cell(d, 1, 0), QStringLiteral("75.0000%"));
        d.clipboard();
        // This is the second line, the first bin. The exported share carries no percent sign,
        // unlike the table's cell.
        QCOMPARE(clipboardText().section('\n', 1, 1), QStringLiteral("0.0000\t25.0000"));
    }

    void okStoresTheChoicesEscapeNot_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Escape") << false;
    }

    void okStoresTheChoicesEscapeNot()
    {
        QFETCH(bool, ok);
        auto w = windowOf({{1, 2, 3}});
        // A reference to the program's own settings, so the dialog's result shows here. They are
        // reset first because a failed comparison leaves the function before the reset at its end.
        BinDataSettings &settings = app()->miscSettings().binData;
        settings = BinDataSettings();
        // The cast is unchecked: it relies on doDWBinData running a BinData dialog through the
        // runner. The three clicks choose values that differ from the defaults, so zeros after
        // Escape show that nothing was stored.
        DataDialogRunner::setHook([ok](QDialog &dialog) {
            auto &d = static_cast<BinData &>(dialog);
            d.PercentButton->click();
            d.RightEdgeButton->click();
            d.SpikeButton->click();
            if (ok)
                d.OKButton->click();
            else
                QTest::keyClick(&d, Qt::Key_Escape);
        });
        doDWBinData(w.get());
        QCOMPARE(settings.units, ok ? 1 : 0);
        QCOMPARE(settings.binEdge, ok ? 2 : 0);
        QCOMPARE(settings.exportType, ok ? 2 : 0);
        settings = BinDataSettings();
    }

    // ---- The clipboard text

    void workedExample_data()
    {
        // The rows share one sheet with three bins from 0 to 3: A holds 0.5, 1.2 and 1.7, counting
        // 1, 2, 0, and B holds 1.5 and 2.5, counting 0, 1, 1.
        QTest::addColumn<Act>("choose");
        QTest::addColumn<QString>("text");
        QTest::newRow("histogram") << Act([](BinData &d) { d.HistogramButton->click(); })
                                   << lines({"Histogram X|A|B", "0.0000|1|0", "1.0000|2|1", "2.0000|0|1"});
        // Each edge comes twice, first with the height before it and then with the height after
        // it. The outline starts and ends at zero, so three bins give 2 x 3 + 2 = 8 lines under
        // the heading.
        QTest::newRow("step") << Act([](BinData &d) { d.StepButton->click(); })
                              << lines({"Step X|A|B", "0.0000|0|0", "0.0000|1|0", "1.0000|1|0", "1.0000|2|1",
                                        "2.0000|2|1", "2.0000|0|1", "3.0000|0|1", "3.0000|0|0"});
        QTest::newRow("spike") << Act([](BinData &d) { d.SpikeButton->click(); })
                               << lines({"Spike X|A|B|Zero", "0.0000|1|0|0", "1.0000|2|1|0", "2.0000|0|1|0"});
        // The shares are of each column's own binned values: 1 of 3 is 33.3333 in A, 1 of 2 is
        // 50.0000 in B. The opening and closing zeros take the same four decimals.
        QTest::newRow("percent step closes with zeros")
            << Act([](BinData &d) {
                   d.StepButton->click();
                   d.PercentButton->click();
               })
            << lines({"Step X|A|B", "0.0000|0.0000|0.0000", "0.0000|33.3333|0.0000", "1.0000|33.3333|0.0000",
                      "1.0000|66.6667|50.0000", "2.0000|66.6667|50.0000", "2.0000|0.0000|50.0000",
                      "3.0000|0.0000|50.0000", "3.0000|0.0000|0.0000"});
        // The Zero column is the baseline of the spikes and not a share, so it stays a bare 0.
        QTest::newRow("percent spike keeps a plain zero")
            << Act([](BinData &d) {
                   d.SpikeButton->click();
                   d.PercentButton->click();
               })
            << lines({"Spike X|A|B|Zero", "0.0000|33.3333|0.0000|0", "1.0000|66.6667|50.0000|0",
                      "2.0000|0.0000|50.0000|0"});
        // Centres lie half a bin on, at 0.5, 1.5 and 2.5. The closing edge is one bin width
        // further, at 3.5, although the upper limit is 3. Sample positions are written with five
        // significant digits, hence 0.50000 beside 1.5000.
        QTest::newRow("centre samples, step closes a bin past the last")
            << Act([](BinData &d) {
                   d.StepButton->click();
                   d.CenterEdgeButton->click();
               })
            << lines({"Step X|A|B", "0.50000|0|0", "0.50000|1|0", "1.5000|1|0", "1.5000|2|1", "2.5000|2|1",
                      "2.5000|0|1", "3.5000|0|1", "3.5000|0|0"});
    }

    void workedExample()
    {
        QFETCH(Act, choose);
        QFETCH(QString, text);
        auto w = windowOf({{0.5, 1.2, 1.7}, {1.5, 2.5}});
        {
            DataWindowNoUndo off(w.get());
            // The names become the headings of the export, so they are set before the dialog is
            // built.
            w->getColumnInfo(0).setColumnName(QStringLiteral("A"));
            w->getColumnInfo(1).setColumnName(QStringLiteral("B"));
        }
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        typeLimits(d, "0", "3", "3");
        // Later choices reach the next export without another Recalculate.
        choose(d);
        QCOMPARE(d.exportText(), text);
        d.ClipboardButton->click();
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(clipboardText(), text);
        // Beside the plain text, the clipboard must carry an entry of the program's own kind whose
        // data is a single blank.
        QCOMPARE(mime->data(app()->dataStreams().textTableKind), QByteArray(" "));
        QVERIFY(!text.endsWith('\n'));
    }

    // Without a number column the export keeps its sample positions, and for spikes the Zero
    // column. The last column is the number of lines per bin.
    void textColumnsOnly_data()
    {
        QTest::addColumn<Act>("choose");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("histogram") << Act([](BinData &d) { d.HistogramButton->click(); }) << "Histogram X" << 1;
        QTest::newRow("spike") << Act([](BinData &d) { d.SpikeButton->click(); }) << "Spike X\tZero" << 1;
        QTest::newRow("step") << Act([](BinData &d) { d.StepButton->click(); }) << "Step X" << 2;
    }

    void textColumnsOnly()
    {
        QFETCH(Act, choose);
        QFETCH(QString, first);
        QFETCH(int, lineCount);
        auto w = windowOf({{}, {}});
        makeText(*w, 0, 3);
        makeText(*w, 1, 3);
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        choose(d);
        const QStringList text = d.exportText().split('\n');
        QCOMPARE(text.first(), first);
        const int bins = d.binCount();
        // The heading, the lines of the bins and, for steps only, the opening and closing lines.
        // The bin count is asked of the dialog, since no limits are typed here.
        QCOMPARE(text.size(), 1 + bins * lineCount + (lineCount == 2 ? 2 : 0));
        const bool spike = first.contains("Zero");
        for (int i = 1; i < text.size(); ++i)
            QCOMPARE(text.at(i).count('\t'), spike ? 1 : 0);
    }

    // ---- The preview

    void previewSpikesSitInTheirSlots()
    {
        // The bins hold 1, 2, 1 and 1 values, so none is empty and four spikes must show.
        auto w = windowOf({{0.5, 1.5, 1.6, 2.5, 3.5}});
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        typeLimits(d, "0", "4", "4");
        d.histogramWidget->resize(215, 120);
        QVector<int> firsts;
        for (QRadioButton *edge : {d.LeftEdgeButton, d.CenterEdgeButton, d.RightEdgeButton}) {
            edge->click();
            const QImage image = d.histogramWidget->grab().toImage();
            const QVector<int> spikes = spikeColumns(image);
            // Stops the test unless there are four spikes; the indexes below count on them.
            QCOMPARE(spikes.size(), 4);
            // Slots of equal width, one spike each.
            const int slot = spikes.at(1) - spikes.at(0);
            QVERIFY(slot > 10);
            // Positions are whole pixels, so slots of equal width may differ by one.
            QVERIFY(std::abs(spikes.at(3) - spikes.at(2) - slot) <= 1);
            firsts.append(spikes.first());
            // Even when moved to the right edge, the last spike must stay clear of the picture's
            // border.
            for (int x : spikes)
                QVERIFY(x > 0 && x < image.width() - 1);
            QVERIFY(!hasDarkPixelsNearTop(image));
        }
        // Left edge, then half a slot on, then a whole slot on.
        const int slot = (firsts.at(2) - firsts.at(0));
        QVERIFY(slot > 10);
        // Compares twice the half step with the whole one to stay in whole numbers, which doubles
        // the rounding too, hence the 2 pixels allowed.
        QVERIFY(std::abs(2 * (firsts.at(1) - firsts.at(0)) - slot) <= 2);
    }

    void previewTellsOfValuesOutside()
    {
        auto w = windowOf({{0.5, 1.5, 2.5, 9}});
        BinDataSettings settings;
        BinData d(w.get(), settings, nullptr);
        d.histogramWidget->resize(215, 120);
        // Automatic limits take in 9 as well, so no note may show yet. Without this check, dark
        // pixels that are there anyway would pass for the note.
        QVERIFY(!hasDarkPixelsNearTop(d.histogramWidget->grab().toImage()));
        typeLimits(d, "0", "3", "3");
        QCOMPARE(d.outsideCount(0), 1);
        QVERIFY(hasDarkPixelsNearTop(d.histogramWidget->grab().toImage()));
    }

    void looksOfTheDialog()
    {
        // The first column swings between 0 and 10, so the limits 1 and 9 leave some values out:
        // at i = 5 it is about 0.2.
        Values a, b;
        for (int i = 0; i < 40; ++i) {
            a.append(std::sin(i) * 5 + 5);
            b.append(i * 0.3);
        }
        auto w = windowOf({a, {}, b}, 40);
        makeText(*w, 1, 10);
        BinDataSettings settings;
        // The same value the Percent button stores, set before the dialog is built so that it
        // opens showing shares.
        settings.units = 1;
        BinData d(w.get(), settings, nullptr);
        typeLimits(d, "1", "9", "8");
        d.show();
        // The header widths below are read from a dialog that has really been shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QImage image = d.grab().toImage();
        QVERIFY(image.save(KeptPictures::path(QStringLiteral("bin-data.png"))));
        QVERIFY(d.outsideCount(0) > 0);
        // The row labels fit beside the corner label's text.
        const QHeaderView *rows = d.BinTable->verticalHeader();
        QCOMPARE(rows->width(), BinData::getRowColumnWidth());
        QCOMPARE(d.BinTable->horizontalHeader()->sectionSize(0), BinData::getBinColumnWidth());
    }
};

MP_TEST_MAIN(TestBinData)
#include "tst_bindata.moc"
