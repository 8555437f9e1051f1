/*
 * Counts the values of a window's selected columns into equal-width bins, previews one column at a
 * time and exports the result as tab-separated text. The constructor builds the widgets first,
 * then fixes the cell range, finds the data limits and bins with automatic settings. Recalculate
 * reads the three edit fields into limits and flags, and recalculateBins turns those into counts,
 * X positions, table and preview. The table model holds no data and reads the dialog's vectors on
 * demand, so it has to be reset after they change. Unit, edge and export choices alter how the
 * finished counts are shown or written, without counting again.
 */
#include "dialogs/data/BinData.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "data/window/DataWindow.h"
#include "plot/settings/AxisScaling.h"
#include "statistics/StatsClipboard.h"
#include "widgets/pickers/Previews.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

// Shared by successive dialogs of the run. It is written in accept alone, so a dialog closed in
// another way leaves the earlier geometry in place.
QByteArray BinData::m_geometry;

namespace {

// The two start values are deliberately inverted: the first finite cell is below one and above the
// other and so replaces both. If dataMin is still greater than dataMax after the scan, no finite
// value was found.
constexpr double NoMinimum = 1.79e308;
constexpr double NoMaximum = -1.79e308;
// Upper limit for data that is zero throughout. Zero needs a constant of its own because
// multiplying it by EqualLimitsFactor would leave it zero.
constexpr double ZeroRangeTop = 0.00001;
constexpr double EqualLimitsFactor = 1.00001;
// Limits used when the selection has nothing to bin, so that the bin width stays positive and the
// table still has rows.
constexpr double NoDataMinimum = 0.05;
constexpr double NoDataMaximum = 0.95;
// A field that starts with this letter asks for the automatic value.
constexpr char AutoLetter = 'a';
enum { LimitDigits = 5, PercentDigits = 4, LimitEditWidth = 85, CountEditWidth = 40, TableMinWidth = 270 };
// Room for a limit of five digits with its sign and exponent.
enum { LimitEditMinWidth = 72 };

// Scroll bars beside the cells, never over them.
class BDProxyStyle : public QProxyStyle
{
public:
    // Both overrides change a single answer and pass other queries on to the base style, so the
    // bars keep their usual look.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ScrollView_ScrollBarOverlap)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_ScrollBar_Transient)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// True for blank text and for text whose first letter is a or A, so "auto", "Automatic" and an
// emptied field count alike. The rest of the word is not checked.
bool asksForAuto(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed.at(0).toLower() == QLatin1Char(AutoLetter);
}

// Parse results stand for infinities with the largest double.
bool usableLimit(double v)
{
    return std::isfinite(v) && std::fabs(v) < NonFiniteStandIn;
}

QString xText(double v)
{
    return IntlFtoa(v, LimitDigits, GeneralNotation, true);
}

QRadioButton *radio(const char *name, const QString &text)
{
    auto *button = new QRadioButton(text);
    button->setObjectName(QLatin1String(name));
    return button;
}

// The layout makes the group box the parent of the buttons, and Qt keeps radio buttons exclusive
// among siblings. Each group therefore has its own choice, apart from the units pair, whose parent
// is the dialog itself.
QGroupBox *flatGroup(const char *name, const QString &title, std::initializer_list<QRadioButton *> buttons)
{
    auto *group = new QGroupBox(title);
    group->setObjectName(QLatin1String(name));
    group->setFlat(true);
    auto *layout = new QVBoxLayout(group);
    for (QRadioButton *button : buttons)
        layout->addWidget(button);
    return group;
}

QLabel *label(const char *name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// ---- The table model

BinTableModel::BinTableModel(const BinData &dialog, QObject *parent)
    : QAbstractTableModel(parent), dialog(dialog)
{
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0. The row count
// follows sampleX, which has one entry per bin.
int BinTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dialog.sampleXValues().size();
}

int BinTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : dialog.columnCount();
}

QVariant BinTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    const int column = index.column();
    // Text columns keep their place in the table and show one fixed string in each row, so that
    // table columns and selected columns share the same index.
    if (dialog.isText(column))
        return GetMiscString(MiscStrings::Misc44);
    const QVector<int> &counts = dialog.countsOf(column);
    // A row beyond the column's counts reads as 0 rather than going past the end of the vector.
    const int count = index.row() < counts.size() ? counts.at(index.row()) : 0;
    return dialog.getValueString(count, column, GetMiscString(MiscStrings::Misc43));
}

QVariant BinTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section < dialog.sampleXValues().size() ? xText(dialog.sampleXValues().at(section)) : QVariant();
    return section < dialog.columnCount() ? dialog.columnLabel(section) : QVariant();
}

// The dialog has already replaced its vectors when this is called. The pair of calls makes the
// view drop its state and ask for sizes and cells again.
void BinTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

// Announces new header texts without a reset, so the current cell and scroll position survive a
// change of sample edge.
void BinTableModel::relabelRows()
{
    const int rows = rowCount();
    if (rows > 0)
        emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

// ---- The dialog

BinData::BinData(DataWindow *window, BinDataSettings &settings, QWidget *parent)
    : QDialog(parent), window(window), settings(settings), sampleAt(settings.binEdge),
      exportFormat(settings.exportType), yUnits(settings.units), minValue(NoMinimum), maxValue(NoMaximum),
      dataMin(NoMinimum), dataMax(NoMaximum), model(new BinTableModel(*this, this))
{
    // The form has to exist before init, which sets buttons and fills fields. Stored geometry
    // comes last so that it overrides the default size set in buildForm.
    buildForm();
    init();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

BinData::~BinData()
{
    // The view outlives this part of the dialog; it must not read the counts any more.
    BinTable->setModel(nullptr);
}

void BinData::buildForm()
{
    setObjectName(QStringLiteral("BinData"));
    setWindowTitle(tr("Bin Data"));
    resize(599, 400);
    setMinimumHeight(300);

    ColumnNameLabel = label("ColumnNameLabel", tr("Column_Name"));
    BinTable = new QTableView;
    BinTable->setObjectName(QStringLiteral("BinTable"));
    BinTable->setMinimumWidth(TableMinWidth);
    BinTable->setModel(model);
    BinTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BinTable->setSelectionMode(QAbstractItemView::NoSelection);
    // With per-item scrolling the bar's value is a column index, not a pixel offset.
    // doChangeCurrentColumn relies on this, so per-pixel scrolling would make it pick wrong
    // columns.
    BinTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    BinTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BinTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHeaderView *columns = BinTable->horizontalHeader();
    columns->setDefaultSectionSize(BinColumnWidth);
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setStretchLastSection(true);
    columns->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QHeaderView *rows = BinTable->verticalHeader();
    rows->setDefaultSectionSize(RowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setFixedWidth(RowLabelWidth);
    rows->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);

    MinValueEdit = new QLineEdit;
    MinValueEdit->setObjectName(QStringLiteral("MinValueEdit"));
    MinValueEdit->setMaximumWidth(LimitEditWidth);
    MinValueEdit->setMinimumWidth(LimitEditMinWidth);
    MaxValueEdit = new QLineEdit;
    MaxValueEdit->setObjectName(QStringLiteral("MaxValueEdit"));
    MaxValueEdit->setMaximumWidth(LimitEditWidth);
    MaxValueEdit->setMinimumWidth(LimitEditMinWidth);
    BinCountEdit = new QLineEdit;
    BinCountEdit->setObjectName(QStringLiteral("BinCountEdit"));
    BinCountEdit->setMaximumWidth(CountEditWidth);
    BinCountEdit->setPlaceholderText(QString::number(MaxBins));
    RecalculateButton = new QPushButton(tr("Recalculate"));
    RecalculateButton->setObjectName(QStringLiteral("RecalculateButton"));
    // With auto-default off, Enter goes to the default button, OKButton, even while this button
    // has the focus.
    RecalculateButton->setAutoDefault(false);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(label("BinDataLabel", tr("Bin Data:")));
    nameRow->addWidget(ColumnNameLabel, 1);
    auto *limits = new QGridLayout;
    limits->addWidget(label("MinValueLabel", tr("Min:")), 0, 0, Qt::AlignRight);
    limits->addWidget(MinValueEdit, 0, 1);
    limits->addWidget(label("MaxValueLabel", tr("Max:")), 0, 2, Qt::AlignRight);
    limits->addWidget(MaxValueEdit, 0, 3);
    limits->addWidget(label("BinCountLabel", tr("# of Bins:")), 1, 0, 1, 3, Qt::AlignRight);
    limits->addWidget(BinCountEdit, 1, 3);
    limits->addWidget(RecalculateButton, 1, 4);
    auto *left = new QVBoxLayout;
    left->addLayout(nameRow);
    left->addWidget(BinTable, 1);
    left->addLayout(limits);

    histogramWidget = new histogram;
    histogramWidget->setObjectName(QStringLiteral("histogramWidget"));
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("histogramFrame"));
    frame->setFrameShape(QFrame::NoFrame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(histogramWidget);

    BinCountsButton = radio("BinCountsButton", tr("Bin Counts"));
    PercentButton = radio("PercentButton", tr("Percent"));
    auto *units = new QHBoxLayout;
    units->addWidget(label("YUnitsLabel", tr("Y Units:")));
    units->addWidget(BinCountsButton);
    units->addWidget(PercentButton);
    units->addStretch();

    LeftEdgeButton = radio("LeftEdgeButton", tr("Left Bin Edge"));
    CenterEdgeButton = radio("CenterEdgeButton", tr("Center of Bin"));
    RightEdgeButton = radio("RightEdgeButton", tr("Right Bin Edge"));
    QGroupBox *sample =
        flatGroup("ShowSampleBox", tr("Show Sample At:"), {LeftEdgeButton, CenterEdgeButton, RightEdgeButton});
    HistogramButton = radio("HistogramButton", tr("Histogram"));
    StepButton = radio("StepButton", tr("Step Plot"));
    SpikeButton = radio("SpikeButton", tr("Spike Plot"));
    QGroupBox *shape = flatGroup("ExportFormatBox", tr("Export Format:"), {HistogramButton, StepButton, SpikeButton});
    auto *groups = new QHBoxLayout;
    groups->addWidget(sample);
    groups->addWidget(shape);

    ClipboardButton = new QPushButton(tr("Clipboard"));
    ClipboardButton->setObjectName(QStringLiteral("ClipboardButton"));
    ClipboardButton->setAutoDefault(false);
    OKButton = new QPushButton(tr("OK"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(label("CopyToLabel", tr("Copy to")));
    bottom->addWidget(ClipboardButton);
    bottom->addStretch();
    bottom->addWidget(OKButton);

    auto *right = new QVBoxLayout;
    right->addWidget(label("DistributionLabel", tr("Distribution:")));
    right->addWidget(frame, 1);
    right->addLayout(units);
    right->addLayout(groups);
    right->addLayout(bottom);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    // setTabOrder needs both widgets in the same window, so this comes after the layouts have
    // given them the dialog as their common ancestor.
    QWidget *order[] = {MinValueEdit,  MaxValueEdit,     BinCountEdit,    RecalculateButton, BinCountsButton,
                        PercentButton, LeftEdgeButton,   CenterEdgeButton, RightEdgeButton,  HistogramButton,
                        StepButton,    SpikeButton,      ClipboardButton,  OKButton,         BinTable};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(RecalculateButton, &QPushButton::clicked, this, &BinData::recalculate);
    connect(ClipboardButton, &QPushButton::clicked, this, &BinData::clipboard);
    connect(OKButton, &QPushButton::clicked, this, &BinData::accept);
    // The radio buttons are connected through clicked, which setChecked does not emit. The doSet
    // methods can therefore check buttons themselves without being called again.
    connect(BinCountsButton, &QRadioButton::clicked, this, &BinData::doBinCounts);
    connect(PercentButton, &QRadioButton::clicked, this, &BinData::doPercent);
    connect(LeftEdgeButton, &QRadioButton::clicked, this, &BinData::doLeftEdge);
    connect(CenterEdgeButton, &QRadioButton::clicked, this, &BinData::doCenterEdge);
    connect(RightEdgeButton, &QRadioButton::clicked, this, &BinData::doRightEdge);
    connect(HistogramButton, &QRadioButton::clicked, this, &BinData::doExportHistogram);
    connect(StepButton, &QRadioButton::clicked, this, &BinData::doExportStep);
    connect(SpikeButton, &QRadioButton::clicked, this, &BinData::doExportSpike);
}

void BinData::init()
{
    const int rowsInWindow = window->getRowCount();
    const int columnsInWindow = window->getColumnCount();
    range = window->getSelectionRange().ordered();
    // An empty selection stands for the whole window.
    if (range.isEmpty())
        range = DataTableCellRange(0, 0, rowsInWindow - 1, columnsInWindow - 1);
    window->boundCellRange(range);
    // Trims the range to its filled rows. A failed search for the first row gives MaxRows instead
    // of a negative index, and a failed search for the last row falls back to the first.
    int first = window->FindFirstFilledRow(range);
    if (first < 0 || first > range.endRow)
        first = DataWindow::MaxRows;
    int last = window->FindLastFilledRow(range, false);
    if (last < 0)
        last = first;
    range.startRow = first;
    range.endRow = last;
    // From here on, index i in the name, type and count vectors means window column
    // range.startColumn + i. Text columns are entered too, or the indexes would drift apart.
    for (int c = range.startColumn; c <= range.endColumn; ++c) {
        columnNames.append(window->getColumnName(c));
        isTextColumn.append(window->isColumnTextType(c));
    }
    calculateMinMax();
    // These three apply the stored choices before any bins exist. sampleX is still empty, so no
    // edge is computed from the placeholder limits, and the preview receives zero counts.
    doSetUnits(yUnits);
    doSetEdge(sampleAt);
    doSetExportType(exportFormat);

    // QWidget::setStyle does not take ownership, so the dialog is made the parent and deletes the
    // style with its other children.
    auto *style = new BDProxyStyle;
    style->setParent(this);
    BinTable->horizontalScrollBar()->setStyle(style);
    BinTable->verticalScrollBar()->setStyle(style);
    // Scrolling doubles as column selection: the leftmost visible column is the one previewed. A
    // drag can emit both signals, which merely repeats the same update.
    connect(BinTable->horizontalScrollBar(), &QScrollBar::sliderMoved, this, &BinData::doChangeCurrentColumn);
    connect(BinTable->horizontalScrollBar(), &QScrollBar::valueChanged, this, &BinData::doChangeCurrentColumn);
    // QTableView has no accessor for its corner button, so it is looked up by type among the
    // children. The label placed on it ignores the mouse, leaving clicks to the button.
    auto *corner = BinTable->findChild<QAbstractButton *>();
    if (corner) {
        auto *cornerLabel = new QLabel(GetMiscString(MiscStrings::Misc457) + GetMiscString(MiscStrings::Misc34));
        cornerLabel->setObjectName(QStringLiteral("SampledXLabel"));
        cornerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cornerLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        cornerLabel->setStyleSheet(QStringLiteral("color: black; font: 10pt"));
        auto *cornerLayout = new QVBoxLayout(corner);
        cornerLayout->setContentsMargins(2, 2, 2, 2);
        cornerLayout->setSpacing(0);
        cornerLayout->addWidget(cornerLabel);
    }
    MinValueEdit->selectAll();
    MinValueEdit->setFocus();
    // The first binning sets the flags directly and skips getMinMaxBins, because the edit fields
    // have not been filled yet.
    autoMinMax = autoNumBins = true;
    recalculateBins();
}

// Finds one pair of limits across the numeric columns, so that their bins line up and can share
// the X values. Masked and empty cells are skipped.
void BinData::calculateMinMax()
{
    maxColumnCount = 0;
    dataMin = NoMinimum;
    dataMax = NoMaximum;
    for (int i = 0; i < columnNames.size(); ++i) {
        if (isTextColumn.at(i))
            continue;
        const DataColumnRowReader column(window->columnRef(range.startColumn + i));
        const int last = std::min(range.endRow, column.getColumnSize() - 1);
        int count = 0;
        double low = dataMin, high = dataMax;
        for (int r = range.startRow; r <= last; ++r) {
            if (!column.isFilledNotMasked(r))
                continue;
            // Counted before the finite test, so infinities and NaN add to maxColumnCount, which
            // steers the automatic bin count, though they never move the limits.
            ++count;
            const double v = column.getDataValue(r);
            // Infinities and NaN would make every bin meaningless; they count as outside.
            if (!std::isfinite(v))
                continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        dataMin = low;
        dataMax = high;
        maxColumnCount = std::max(maxColumnCount, count);
    }
    // The second test covers columns whose filled cells are all infinite or NaN: the count is
    // positive, yet the limits still hold their inverted start values.
    if (maxColumnCount == 0 || dataMin > dataMax) {
        dataMin = NoDataMinimum;
        dataMax = NoDataMaximum;
    }
}

// Turns the field texts into numBins, the limits and the two flags, which recalculateBins then
// acts on. Nothing is counted or redrawn here.
void BinData::getMinMaxBins()
{
    autoMinMax = autoNumBins = false;
    const QString count = BinCountEdit->text();
    if (asksForAuto(count)) {
        autoNumBins = true;
    } else {
        bool ok = false;
        const qlonglong typed = count.trimmed().toLongLong(&ok);
        // Clamped as a 64-bit number before the narrowing to int. For example, "-3" becomes 0 and
        // "12.5" fails to parse, and both end up automatic; "5000" passes here and is cut to
        // MaxBins in recalculateBins.
        numBins = !ok ? 0 : int(std::min<qlonglong>(std::max<qlonglong>(typed, 0), 1000000));
        if (numBins < 1)
            autoNumBins = true;
    }
    // Limits are automatic as a pair: if either field asks for it, the number typed in the other
    // is dropped.
    bool automatic = asksForAuto(MinValueEdit->text());
    if (!automatic) {
        minValue = IntlAtof(MinValueEdit->text());
        automatic = asksForAuto(MaxValueEdit->text());
        if (!automatic) {
            maxValue = IntlAtof(MaxValueEdit->text());
            // A limit that is not finite falls back as limits out of order do.
            if (!(maxValue > minValue) || !usableLimit(minValue) || !usableLimit(maxValue))
                autoMinMax = true;
            return;
        }
    }
    autoMinMax = true;
    minValue = NoMinimum;
    maxValue = NoMaximum;
}

// Rebuilds everything that depends on limits or bin count. It expects calculateMinMax to have run
// and the two flags to be set.
void BinData::recalculateBins()
{
    // Resetting the table can move the scroll bar and so call doChangeCurrentColumn. The flag
    // makes those calls return early until the vectors, labels and fields agree again.
    building = true;
    // Runs if either part is automatic and then sets both limits and the count from the axis
    // scaling. Typed limits are therefore kept only together with a typed count.
    if (autoNumBins || autoMinMax) {
        ALimits limits;
        limits.min = dataMin;
        limits.max = dataMin == 0 && dataMax == 0 ? ZeroRangeTop : dataMax;
        // The limits record holds a 16-bit count.
        limits.majorIntervals = short(std::min(std::max(numBins, 1), int(MaxBins)));
        if (autoNumBins) {
            AdjustAxis(limits, 0, 1, false);
            // Aims at about the square root of the largest column's count, scaling the axis
            // intervals by a round factor. With 10000 values r is 100; if the axis gave 5
            // intervals, q is 20, the factor is 10 and 50 intervals are requested.
            const int r = int(std::sqrt(double(maxColumnCount)));
            if (limits.majorIntervals > 0 && limits.majorIntervals < r) {
                const int q = r / limits.majorIntervals;
                const int factor = q >= 101 ? 100 : q >= 51 ? 50 : q >= 21 ? 20 : q >= 11 ? 10 : q >= 6 ? 5 : 2;
                limits.majorIntervals = short(limits.majorIntervals * factor);
                // The first call worked on this same record, so the data limits are put back
                // before the axis is fitted to the larger interval count.
                limits.min = dataMin;
                limits.max = dataMax;
                AdjustAxis(limits, 0, 0, false);
            }
        } else {
            AdjustAxis(limits, 0, 0, false);
        }
        minValue = limits.min;
        maxValue = limits.max;
        numBins = limits.majorIntervals;
    }
    // Equal limits would give zero width and put every value outside. One limit is moved away from
    // zero: 5 to 5 becomes 5 to 5.00005, and -5 to -5 becomes -5.00005 to -5.
    if (minValue == maxValue) {
        if (minValue == 0)
            maxValue = ZeroRangeTop;
        else if (minValue < 0)
            minValue *= EqualLimitsFactor;
        else
            maxValue *= EqualLimitsFactor;
    }
    // Applies to typed and automatic counts alike. The limits stay as they are, so a capped count
    // means wider bins, not a shorter range.
    numBins = std::min(std::max(numBins, 1), int(MaxBins));

    binCounts.clear();
    binnedCounts.clear();
    outsideCounts.clear();
    sampleX.fill(0.0, numBins);
    const double width = (maxValue - minValue) / numBins;
    const double lastBin = numBins - 1;
    for (int i = 0; i < columnNames.size(); ++i) {
        QVector<int> counts(numBins, 0);
        int binned = 0, outside = 0;
        if (!isTextColumn.at(i)) {
            const DataColumnRowReader column(window->columnRef(range.startColumn + i));
            const int last = std::min(range.endRow, column.getColumnSize() - 1);
            int *bins = counts.data();
            for (int r = range.startRow; r <= last; ++r) {
                if (!column.isFilledNotMasked(r))
                    continue;
                const double v = column.getDataValue(r);
                // NaN fails both comparisons and so counts as outside.
                if (!(v >= minValue && v < maxValue)) {
                    // The range is half open: a value equal to maxValue lands here, not in the
                    // last bin.
                    ++outside;
                    continue;
                }
                // Bounded as a double: a tiny width gives indices past any integer, or NaN.
                double index = (v - minValue) / width;
                if (!(index > 0))
                    index = 0;
                else if (index > lastBin)
                    index = lastBin;
                // The index is not negative, so the cast rounds down. With limits 0 to 10 and 5
                // bins the width is 2: 3.9 gives 1.95 and goes to bin 1, while 4 gives 2 and goes
                // to bin 2.
                ++bins[int(index)];
                ++binned;
            }
        }
        // Text columns append zeros as well, which keeps these vectors parallel to columnNames;
        // the model takes its column count from binnedCounts.
        binnedCounts.append(binned);
        outsideCounts.append(outside);
        binCounts.append(counts);
    }
    // The X values come first because the table's row labels read them as soon as the view is
    // reset.
    calculateBinEdges();
    buildBinTable();
    setMinMaxBins();
    building = false;
    doChangeCurrentColumn(BinTable->horizontalScrollBar()->value());
}

// With limits 0 to 10 and 5 bins, bin 1 gives 2, 3 or 4 for left, center or right; other values of
// sampleAt act as left. An index equal to numBins is allowed and gives the position one bin past
// the last.
double BinData::binX(int i) const
{
    const int n = std::max(numBins, 1);
    const double width = (maxValue - minValue) / n;
    double a = minValue;
    if (sampleAt == 1)
        a += width / 2;
    else if (sampleAt == 2)
        a += width;
    return i * width + a;
}

void BinData::calculateBinEdges()
{
    const int n = std::max(numBins, 1);
    for (int i = 0; i < sampleX.size() && i < n + 1; ++i)
        sampleX[i] = binX(i);
}

// Besides refreshing the cells this makes the top left cell current, which can scroll the table
// and so change the previewed column.
void BinData::buildBinTable()
{
    model->reset();
    if (model->rowCount() > 0 && model->columnCount() > 0)
        BinTable->setCurrentIndex(model->index(0, 0));
}

void BinData::setRowLabels()
{
    model->relabelRows();
}

void BinData::setColumnLabels()
{
    const int columns = model->columnCount();
    if (columns > 0)
        emit model->headerDataChanged(Qt::Horizontal, 0, columns - 1);
}

// The number shown is the count of values inside the limits; those outside are left out. The
// column must be a valid index, as the vectors are read unchecked here.
QString BinData::columnLabel(int column) const
{
    if (isTextColumn.at(column))
        return QString();
    const QString space = GetMiscString(MiscStrings::Misc34);
    return GetMiscString(MiscStrings::Misc458) + space + QString::number(binnedCounts.at(column)) + space;
}

// Writes results back as ordinary numbers. The next Recalculate parses these texts, so automatic
// values are then treated as typed ones, at the precision shown, unless a field is cleared or
// starts with the auto letter.
void BinData::setMinMaxBins()
{
    BinCountEdit->setText(QString::number(numBins));
    MinValueEdit->setText(xText(minValue));
    MaxValueEdit->setText(xText(maxValue));
}

// Percentages are relative to the column's binned values, not to all its cells: 3 of 8 binned
// values gives 37.5 whatever lies outside the limits. A column with nothing binned gives 0 instead
// of dividing by zero.
QString BinData::getValueString(int count, int column, const QString &suffix) const
{
    if (yUnits == 0)
        return QString::number(count);
    const int total = column >= 0 && column < binnedCounts.size() ? binnedCounts.at(column) : 0;
    const double percent = total == 0 ? 0.0 : double(count) / total * 100.0;
    return IntlFtoa(percent, PercentDigits, FixedNotation, true) + suffix;
}

void BinData::doChangeCurrentColumn(int index)
{
    if (building || columnNames.isEmpty())
        return;
    // Clamped because the scroll bar's value is taken as it comes. The value() lookups below
    // return zero or an empty vector while no counts exist.
    currentColumn = std::min(std::max(index, 0), columnNames.size() - 1);
    histogramWidget->setValues(binnedCounts.value(currentColumn), outsideCounts.value(currentColumn), sampleX,
                               binCounts.value(currentColumn), sampleAt);
    ColumnNameLabel->setText(columnNames.at(currentColumn));
}

void BinData::doSetUnits(int units)
{
    // Set before the table is rebuilt, since the cells are formatted through getValueString, which
    // reads it.
    yUnits = units;
    BinCountsButton->setChecked(units == 0);
    PercentButton->setChecked(units == 1);
    buildBinTable();
}

// Moves the reported X position within each bin; limits and counts stay untouched. An edge outside
// 0 to 2 leaves the buttons as they are.
void BinData::doSetEdge(int edge)
{
    sampleAt = edge;
    if (edge >= 0 && edge <= 2) {
        LeftEdgeButton->setChecked(edge == 0);
        CenterEdgeButton->setChecked(edge == 1);
        RightEdgeButton->setChecked(edge == 2);
    }
    calculateBinEdges();
    setRowLabels();
    doChangeCurrentColumn(BinTable->horizontalScrollBar()->value());
}

// Affects exportText alone, so nothing on screen besides the buttons needs an update.
void BinData::doSetExportType(int type)
{
    exportFormat = type;
    if (type >= 0 && type <= 2) {
        HistogramButton->setChecked(type == 0);
        StepButton->setChecked(type == 1);
        SpikeButton->setChecked(type == 2);
    }
}

void BinData::recalculate()
{
    getMinMaxBins();
    recalculateBins();
}

// Text columns are left out, and k remains the index into the full vectors, not the position
// within kept.
QString BinData::exportText() const
{
    const QString tab = GetConstNumberSettings().tabChar;
    const QString end = GetConstNumberSettings().lfChar;
    QVector<int> kept;
    for (int k = 0; k < columnNames.size(); ++k) {
        if (!isTextColumn.at(k))
            kept.append(k);
    }
    // Indexed by exportFormat in the order histogram, step, spike, which is not the numeric order
    // of the string ids. Other values use the first title.
    const MiscStrings::MiscStringId titles[] = {MiscStrings::Misc460, MiscStrings::Misc462, MiscStrings::Misc461};
    QString text = GetMiscString(titles[exportFormat >= 0 && exportFormat <= 2 ? exportFormat : 0]);
    for (int k : kept)
        text += tab + columnNames.at(k);
    if (exportFormat == 2)
        text += tab + GetMiscString(MiscStrings::Misc463);
    text += end;
    // Writes one row: the X value, then a count or percentage per kept column. The empty suffix
    // leaves percentages as bare numbers, and zero adds the constant last column that goes with
    // the extra spike title.
    const auto line = [&](double x, const std::function<int(int)> &countOf, bool zero) {
        text += xText(x);
        for (int k : kept)
            text += tab + getValueString(countOf(k), k, QString());
        if (zero)
            text += tab + QLatin1String("0");
        text += end;
    };
    const int n = sampleX.size();
    // Each bin gives two rows at the same X, the previous height and then its own, which draws the
    // vertical riser. With limits 0 to 2, left edges and counts 2 and 5, the rows are (0,0),
    // (0,2), (1,2), (1,5), (2,5), (2,0).
    if (exportFormat == 1) {
        QVector<int> previous(columnNames.size(), 0);
        for (int j = 0; j < n; ++j) {
            line(sampleX.at(j), [&](int k) { return previous.at(k); }, false);
            line(sampleX.at(j), [&](int k) { return binCounts.at(k).value(j); }, false);
            for (int k : kept)
                previous[k] = binCounts.at(k).value(j);
        }
        // The outline has to be closed one bin past the last sample, a position sampleX does not
        // hold, so it is computed from binX.
        const double closing = binX(std::max(numBins, 1));
        line(closing, [&](int k) { return previous.at(k); }, false);
        line(closing, [](int) { return 0; }, false);
    } else {
        for (int j = 0; j < n; ++j)
            line(sampleX.at(j), [&](int k) { return binCounts.at(k).value(j); }, exportFormat == 2);
    }
    removeFinalEOL(text);
    return text;
}

// Copies the bins as last calculated; edits in the fields have no effect until Recalculate. The
// dialog stays open.
void BinData::clipboard()
{
    copyTextTableToClipboard(exportText());
    RecalculateButton->setFocus();
}

void BinData::accept()
{
    // The settings object belongs to the caller and is changed here alone, so leaving the dialog
    // any other way discards the choices. Limits and bin count are not kept.
    settings.binEdge = sampleAt;
    settings.units = yUnits;
    settings.exportType = exportFormat;
    m_geometry = saveGeometry();
    QDialog::accept();
}

void doDWBinData(DataWindow *window)
{
    if (!window)
        return;
    MPApplication *app = MPApplication::instance();
    // Static so that, without an application object, accepted choices still last from one call to
    // the next. The dialog stores a reference to the settings, so they must outlive it.
    static BinDataSettings fallback;
    BinData dialog(window, app ? GetMiscSettings().binData : fallback, window);
    DataDialogRunner::exec(dialog);
}
