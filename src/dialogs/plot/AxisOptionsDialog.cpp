/*
 * Edits the four axes of a plot and the settings common to them, with a preview. One set of pages
 * serves all axes: the current axis is copied from workingSettings into workingAxis, shown, and
 * stored back before another tab is loaded. Preview and OK read the fields, let getRebuildMode()
 * check the result and choose the kind of rebuild, and then write to the live settings. Cancel
 * writes the opening settings back if a preview has changed the live ones. The runner passes the
 * rebuild mode on to its caller.
 */
#include "dialogs/plot/AxisOptionsDialog.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/DateTimeValues.h"
#include "core/MPDefs.h"
#include "core/NumberText.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "formula/numerics/SpecialFunctions.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/AxisLabelText.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/pickers/LinePickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Geometry of the last accepted dialog, shared by all instances.
QByteArray AxisOptionsDialog::m_geometry;

namespace
{
bool typeIn(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Y2 and X2 with data of their own.
bool y2HasOwnData(int type) { return typeIn(type, {7, 19, 22, 23, 29}); }
bool x2HasOwnData(int type) { return typeIn(type, {18, 19}); }

// Compares the two bounds only; anchor and option flags do not count here.
bool limitsDiffer(const ALimits &a, const ALimits &b)
{
    return plotValuesDiffer(a.min, b.min) || plotValuesDiffer(a.max, b.max);
}
// One fixed bound is enough. getRebuildMode() ignores differences between limits that are both
// automatic.
bool hasFixedBound(const ALimits &l) { return l.isFixMin() || l.isFixMax(); }
} // namespace

// Three states are held: settings refers to the live object, openingSettings is the snapshot that
// Cancel restores and changes are measured against, and workingSettings takes the edits.
AxisOptionsDialog::AxisOptionsDialog(PlotSettings &s, int &mode, int axis, Plot *p, QWidget *parent,
                                     PlotDialogSession *sess)
    : QDialog(parent), plot(p), settings(s), openingSettings(s), workingSettings(s), rebuildMode(&mode),
      session(sess), hasPlot(p != nullptr)
{
    setObjectName(QStringLiteral("AxisOptions"));
    // The colours are fetched before init(), which hands them to the colour boxes.
    if (plot)
        palette = plot->getColorTable();
    else if (MPApplication::instance())
        palette = GetDefaultColors();
    buildForm();
    installEventFilter(this);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    init();
    // A code outside the tabs is moved to the nearest one, so 7 opens All. The switch comes after
    // init(), once the X axis is loaded and the controls are connected.
    const int tab = std::clamp(axis, 0, 4);
    if (tab != 0)
        ui.axisAllTabs->setCurrentIndex(tab);
    // The focus follows the limits page on show: bubble size on Y2 of type 29, bin size on X of a
    // histogram by size, otherwise the maximum.
    if (tab == 3 && plotType() == 29)
        ui.bubbleAxisMaxEdit->setFocus();
    else if (tab < 1 && plotType() == 3 && (workingSettings.generalOptions.histogramOptions.bits & HistogramOptions::BySize))
        ui.histAxisBinSizeEdit->setFocus();
    else
        ui.axisMaxValueEdit->setFocus();
}

AxisOptionsDialog::~AxisOptionsDialog() = default;

void AxisOptionsDialog::buildForm()
{
    setWindowTitle(tr("Axis Options"));
    auto *layout = new QVBoxLayout(this);
    ui.axisAllTabs = new QTabBar(this);
    ui.axisAllTabs->setObjectName(QStringLiteral("axisAllTabs"));
    for (const QString &t : {tr("X"), tr("Y"), tr("X2"), tr("Y2"), tr("All")})
        ui.axisAllTabs->addTab(t);
    ui.axisAllTabs->setExpanding(false);
    layout->addWidget(ui.axisAllTabs);
    auto *row = new QHBoxLayout;
    ui.itemGroupList = new QListWidget(this);
    ui.itemGroupList->setObjectName(QStringLiteral("itemGroupList"));
    // Wide enough for the longest row of either list.
    int rowWidth = 100;
    // The ids run over both lists, six axis rows and then three All rows, so the width stays the
    // same when the tab changes from one list to the other.
    for (int id = MiscStrings::Misc558; id <= MiscStrings::Misc566; ++id)
        rowWidth = std::max(rowWidth, fontMetrics().horizontalAdvance(GetMiscString(MiscStrings::MiscStringId(id))));
    ui.itemGroupList->setFixedWidth(rowWidth + 3 * ui.itemGroupList->frameWidth() + 16);
    ui.itemGroupList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(ui.itemGroupList);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line);
    ui.itemStack = new QStackedWidget(this);
    ui.axisStack = new QStackedWidget(ui.itemStack);
    ui.axisStack->setObjectName(QStringLiteral("axisStack"));
    ui.allStack = new QStackedWidget(ui.itemStack);
    ui.allStack->setObjectName(QStringLiteral("allStack"));
    ui.itemStack->addWidget(ui.axisStack);
    ui.itemStack->addWidget(ui.allStack);
    // The pages are added in the order of the list rows, because a row number is used directly as
    // the page index. A new page needs its row at the same position and a wider range in
    // doGroupListRowChanged().
    ui.axisStack->addWidget(buildLimitsPage());
    ui.axisStack->addWidget(buildPositionPage());
    ui.axisStack->addWidget(buildBreaksPage());
    ui.axisStack->addWidget(buildTicksPage());
    ui.axisStack->addWidget(buildLabelsPage());
    ui.axisStack->addWidget(buildColorsPage());
    ui.allStack->addWidget(buildAllColorsPage());
    ui.allStack->addWidget(buildAllLengthPage());
    ui.allStack->addWidget(buildAllThicknessPage());
    row->addWidget(ui.itemStack, 1);
    layout->addLayout(row, 1);
    auto *buttons = new QHBoxLayout;
    ui.defaultsButton = new QPushButton(tr("Defaults"), this);
    ui.defaultsButton->setObjectName(QStringLiteral("defaultsButton"));
    // Like Preview below, this button must not become the one that Enter presses; that is left to
    // the button box.
    ui.defaultsButton->setAutoDefault(false);
    ui.previewButton = new QPushButton(tr("Preview"), this);
    ui.previewButton->setObjectName(QStringLiteral("previewButton"));
    ui.previewButton->setAutoDefault(false);
    ui.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ui.buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttons->addWidget(ui.defaultsButton);
    buttons->addWidget(ui.previewButton);
    buttons->addStretch();
    buttons->addWidget(ui.buttonBox);
    layout->addLayout(buttons);
    // Typing marks a field to be read back; loading (setText) does not.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { editedFields.insert(edit); });
}

// The data types have to be known before setAxisControlGroups() picks pages and text formats by
// them, and that has to run before any value is shown. Connecting comes last, so the first loading
// does not run the slots.
void AxisOptionsDialog::init()
{
    ui.previewButton->setEnabled(hasPlot);
    buildAxisGroupList();
    setPositionLabels();
    getAxisDataTypes();
    setAxisControlGroups();
    for (ColorCombo *c : {static_cast<ColorCombo *>(ui.allColorsInteriorCombo),
                          static_cast<ColorCombo *>(ui.allColorsBackgroundCombo), ui.axisColorsAxisCombo,
                          ui.axisColorsMajorTickCombo, ui.axisColorsMinorTickCombo, ui.axisColorsMajorGridCombo,
                          ui.axisColorsMinorGridCombo})
        c->setColorList(palette);
    ui.allColorsInteriorCombo->setTitle(GetMenuString(MenuStrings::Menu269));
    ui.allColorsBackgroundCombo->setTitle(GetMenuString(MenuStrings::Menu258));
    ui.axisColorsAxisCombo->setTitle(GetMenuString(MenuStrings::Menu266));
    ui.axisColorsMajorTickCombo->setTitle(GetMenuString(MenuStrings::Menu267));
    ui.axisColorsMinorTickCombo->setTitle(GetMenuString(MenuStrings::Menu267));
    ui.axisColorsMajorGridCombo->setTitle(GetMenuString(MenuStrings::Menu268));
    ui.axisColorsMinorGridCombo->setTitle(GetMenuString(MenuStrings::Menu268));
    setAllTabControlValues();
    setCurrentAxisControlValues();
    connectControls();
}

// The kinds are 0 for numbers, 1 for dates and times, 2 for relative times. The All tab falls
// under the default and gets the kind of X.
int AxisOptionsDialog::dataTypeOf(int tab) const
{
    switch (tab) {
    case 1: return yDataType;
    case 2: return x2DataType;
    case 3: return y2DataType;
    default: return xDataType;
    }
}

// Asks the plot which kind of data each axis carries. Without a plot the kinds stay at their
// initial values.
void AxisOptionsDialog::getAxisDataTypes()
{
    if (!plot)
        return;
    AxisOptions &a = workingSettings.axisOptions;
    // The canvas numbers the axes 0 X, 1 Y, 2 Y2, 3 X2.
    const auto ask = [this](int canvasAxis, Axis &axis) {
        // Besides returning the kind, this records in the axis's label format whether its time is
        // relative. For plain numbers the format is not touched.
        int format = 0;
        bool relative = false;
        if (!plot->isAxisDataTimeType(canvasAxis, format, relative))
            return 0;
        axis.labelFormat.setIsRelativeTime(relative);
        return relative ? 2 : 1;
    };
    const int type = plotType();
    // For these plot types X counts as numeric without asking the plot.
    xDataType = typeIn(type, {9, 10, 14, 15, 22, 23, 26, 27}) ? 0 : ask(0, a.x);
    yDataType = ask(1, a.y);
    // A second axis without data of its own takes the kind of its first axis. Note the numbering:
    // Y2 is asked for as 2 and X2 as 3, the reverse of the tab order.
    y2DataType = y2HasOwnData(type) ? ask(2, a.y2) : yDataType;
    x2DataType = x2HasOwnData(type) ? ask(3, a.x2) : xDataType;
}

// Tells whether a second axis may follow its first by a formula. For type 7, X2 may and Y2 may
// not; for type 6, neither. X and Y themselves give false.
bool AxisOptionsDialog::axisAllowsLinking(int type, int axis)
{
    if (axis == 2)
        return !typeIn(type, {6, 18, 19});
    if (axis == 3)
        return !typeIn(type, {6, 7, 19, 22, 23, 29});
    return false;
}

// Loads the current axis from workingSettings and chooses the pages that fit it. This overwrites
// workingAxis, so edits have to be stored by getCurrentAxisControlValues() beforehand. On the All
// tab workingAxis keeps the axis loaded last.
void AxisOptionsDialog::setAxisControlGroups()
{
    basicLimitsShown = true;
    histogramLimitsShown = false;
    bubbleLimitsShown = false;
    AxisOptions &a = workingSettings.axisOptions;
    int kind = 0;
    switch (currentAxis) {
    case 0:
        linkedAxis = false;
        workingAxis = a.x;
        if (plotType() == 3 && (workingSettings.generalOptions.histogramOptions.bits & HistogramOptions::BySize)) {
            basicLimitsShown = false;
            histogramLimitsShown = true;
        }
        kind = xDataType;
        break;
    case 1:
        linkedAxis = false;
        workingAxis = a.y;
        kind = yDataType;
        break;
    case 2:
        workingAxis = a.x2;
        // The link is loaded only where the plot type allows one, and stored back under the same
        // condition, so an axis without a link does not receive that of another.
        linkedAxis = axisAllowsLinking(plotType(), 2);
        if (linkedAxis)
            workingLink = a.x2Link;
        kind = x2DataType;
        break;
    case 3:
        workingAxis = a.y2;
        linkedAxis = axisAllowsLinking(plotType(), 3);
        if (linkedAxis)
            workingLink = a.y2Link;
        if (plotType() == 29) {
            basicLimitsShown = false;
            bubbleLimitsShown = true;
        }
        kind = y2DataType;
        break;
    default:
        linkedAxis = false;
        kind = 0;
        break;
    }
    // Page 0 holds the ordinary limits, 1 the histogram bins, 2 the bubble size.
    ui.limitsStack->setCurrentIndex(histogramLimitsShown ? 1 : bubbleLimitsShown ? 2 : 0);
    if (currentAxis < 4)
        ui.labelFormatStack->setCurrentIndex(kind == 0 ? 0 : 1);
    // The conversions between values and texts go by this kind, so it has to be set before the
    // fields are loaded or read.
    shownDataType = kind;
    ui.axisLabelsShowThousandsCheck->setVisible(kind == 0);
    ui.axisLabelsShortYearCheck->setVisible(kind == 1);
    ui.labelPrefixFrame->setVisible(kind == 0);
}

// ---- group lists and tabs

void AxisOptionsDialog::fillGroupList(int firstRow, int lastRow, int &leavingRow, int row, QStackedWidget *pages,
                                      int page)
{
    // The row of the list being left is kept for its tab's return.
    if (ui.itemGroupList->count() > 0) {
        // No current row is reported as -1 and is kept as 0, so that a later return still finds a
        // row to select.
        leavingRow = std::max(0, ui.itemGroupList->currentRow());
        ui.itemGroupList->clear();
    }
    // The row signal is held back while the list is refilled, so the matching page is set by hand
    // below.
    const bool was = ui.itemGroupList->blockSignals(true);
    for (int id = firstRow; id <= lastRow; ++id)
        ui.itemGroupList->addItem(GetMiscString(MiscStrings::MiscStringId(id)));
    ui.itemGroupList->setCurrentRow(row);
    ui.itemGroupList->blockSignals(was);
    pages->setCurrentIndex(row);
    ui.itemStack->setCurrentIndex(page);
}

// The two builders exchange the row variables: each saves the row of the other list and restores
// its own. Leaving X on row 3 for All and coming back to Y shows row 3 again.
void AxisOptionsDialog::buildAxisGroupList()
{
    fillGroupList(MiscStrings::Misc558, MiscStrings::Misc563, allTabRow, axisTabRow, ui.axisStack, 0);
}

void AxisOptionsDialog::buildAllGroupList()
{
    fillGroupList(MiscStrings::Misc564, MiscStrings::Misc566, axisTabRow, allTabRow, ui.allStack, 1);
}

// Rebuilds the list only on a change between an axis and All; from X to Y the rows stay. It also
// sets currentAxis, so the old axis has to be stored before this call.
void AxisOptionsDialog::setGroupListTable(int tab)
{
    if (tab == 4) {
        if (axisListShown) {
            buildAllGroupList();
            axisListShown = false;
        }
    } else if (!axisListShown) {
        buildAxisGroupList();
        axisListShown = true;
    }
    currentAxis = tab;
}

void AxisOptionsDialog::doGroupListRowChanged(int row)
{
    // Without a current row the first one is chosen, and the signal from that brings up its page.
    if (row < 0) {
        ui.itemGroupList->setCurrentRow(0);
        return;
    }
    if (axisListShown && row <= 5)
        ui.axisStack->setCurrentIndex(row);
    else if (!axisListShown && row <= 2)
        ui.allStack->setCurrentIndex(row);
}

void AxisOptionsDialog::doGroupListSelectionChanged()
{
    // Keeps the row of the visible page marked if the list loses its selection.
    if (ui.itemGroupList->selectedItems().isEmpty() && ui.itemGroupList->currentItem())
        ui.itemGroupList->currentItem()->setSelected(true);
}

void AxisOptionsDialog::doTabBarChanged(int index)
{
    if (index > 4 || index < 0 || index == currentAxis)
        return;
    // Stores under the old currentAxis. Only if this succeeds are the new axis selected, its pages
    // chosen and its values shown, in that order.
    if (!getCurrentAxisControlValues()) {
        // A field the user must mend first: stay on the axis.
        const bool was = ui.axisAllTabs->blockSignals(true);
        ui.axisAllTabs->setCurrentIndex(currentAxis);
        ui.axisAllTabs->blockSignals(was);
        return;
    }
    setGroupListTable(index);
    setPositionLabels();
    setAxisControlGroups();
    setCurrentAxisControlValues();
}

// ---- loading and storing one axis

void AxisOptionsDialog::setCurrentAxisControlValues()
{
    // Tells the slots that the changes now coming from the controls are loading and not the
    // user's.
    updatingControls = true;
    // Loaded texts count as unedited. They may be rounded, and reading them back would replace the
    // exact stored value with the rounded one.
    editedFields.clear();
    if (currentAxis < 4) {
        loadLimitsPages();
        loadPositionPage();
        loadBreaksPage();
        loadTicksPage();
        loadLabelsPage();
    }
    updatingControls = false;
}

// Stores the fields into workingAxis and that into workingSettings. A refused field returns false
// before anything has been stored; on the All tab there is no axis to store.
bool AxisOptionsDialog::getCurrentAxisControlValues()
{
    if (currentAxis >= 4)
        return true;
    // The check covers all edited fields first, so that no store function runs on half of a bad
    // entry.
    if (!checkEditedFields())
        return false;
    storeLimitsPages();
    storePositionPage();
    storeBreaksPage();
    // The tick counts are left alone while Y2 shows the bubble size in place of ordinary limits.
    if (!bubbleLimitsShown)
        storeTickCounts();
    storeLabelsPage();
    AxisOptions &a = workingSettings.axisOptions;
    switch (currentAxis) {
    case 0:
        a.x = workingAxis;
        // Where X2 has no separate range it follows X: if X now runs from 0 to 10, so does X2.
        // Minimum, maximum and anchor are copied, the option flags are not. Y and Y2 are handled
        // alike below, with their own list of types.
        if (!typeIn(plotType(), {6, 18, 19})) {
            a.x2.limits.min = a.x.limits.min;
            a.x2.limits.max = a.x.limits.max;
            a.x2.limits.anchor = a.x.limits.anchor;
        }
        break;
    case 1:
        a.y = workingAxis;
        if (!typeIn(plotType(), {6, 7, 19, 22, 23, 29})) {
            a.y2.limits.min = a.y.limits.min;
            a.y2.limits.max = a.y.limits.max;
            a.y2.limits.anchor = a.y.limits.anchor;
        }
        break;
    case 2:
        a.x2 = workingAxis;
        if (linkedAxis)
            a.x2Link = workingLink;
        break;
    case 3:
        a.y2 = workingAxis;
        if (linkedAxis)
            a.y2Link = workingLink;
        break;
    default: break;
    }
    editedFields.clear();
    return true;
}

bool AxisOptionsDialog::checkEditedFields()
{
    // Every number field the user typed into; a text that names no finite
    // number is refused before anything is stored.
    for (const QLineEdit *edit : std::as_const(editedFields)) {
        // Prefix and suffix are free text and need not name a number.
        if (edit == ui.axisLabelsPrefixEdit || edit == ui.axisLabelsSuffixEdit)
            continue;
        // A position text for which AxisBreakPositionToNum() gives 0 is accepted without the
        // number check.
        if (edit == ui.axisBreakPositionEdit && AxisBreakPositionToNum(edit->text()) == 0)
            continue;
        if (!checkFiniteText(edit->text(), edit->property("fieldName").toString()))
            return false;
    }
    return true;
}

// ---- values as texts

LabelFormat AxisOptionsDialog::displayFormat() const
{
    // Works on a copy, so the axis's own label format stays as chosen. Numbers get at least 5
    // digits: 3 becomes 5, 8 stays 8.
    LabelFormat f = workingAxis.labelFormat;
    switch (shownDataType) {
    case 0: f.digits = std::max<short>(f.digits, 5); break;
    // Relative times are shown in one of a few layouts: formats 4 to 6 use 0, 7 and 8 use 1, and 9
    // uses 2.
    case 2:
        if (f.timeFormat >= 4 && f.timeFormat <= 6)
            f.timeFormat = 0;
        else if (f.timeFormat == 7 || f.timeFormat == 8)
            f.timeFormat = 1;
        else if (f.timeFormat == 9)
            f.timeFormat = 2;
        break;
    default:
        f.digits = 10;
        f.dateFormat = short(MaxDateFormat(f.dateFormat));
        break;
    }
    return f;
}

// Relative times are read in the same reduced layout that displayFormat() shows them in; with the
// axis's own format, a text could be read differently from how it was written. Other kinds use the
// axis format as it is.
LabelFormat AxisOptionsDialog::parseFormat() const
{
    LabelFormat f = workingAxis.labelFormat;
    if (shownDataType == 2)
        f.timeFormat = displayFormat().timeFormat;
    return f;
}

// Dates and relative times share one conversion type; the label format tells them apart.
int AxisOptionsDialog::conversionKind() const
{
    return shownDataType == 0 ? MP::DoubleType : MP::DateTimeType;
}

QString AxisOptionsDialog::valueText(double value) const
{
    return mpf2a(value, displayFormat(), conversionKind(), false, true, true);
}

double AxisOptionsDialog::textValue(const QString &text) const
{
    return mpa2f(text, parseFormat(), conversionKind());
}

// True on X and X2 of plot types 5 and 13 when the normal probability scale is on. The limits are
// then stored as z values but shown and typed as percentages.
bool AxisOptionsDialog::isNormalProbAxis() const
{
    return (currentAxis == 0 || currentAxis == 2) && typeIn(plotType(), {5, 13}) && workingSettings.isNormalProbScale();
}

QString AxisOptionsDialog::limitText(double z) const
{
    if (!isNormalProbAxis())
        return valueText(z);
    // The percentage gets a fixed notation and 6 digits, whatever the label format of the axis
    // says.
    LabelFormat f = displayFormat();
    f.notation = 2;
    f.digits = 6;
    return mpf2a(inorm(z) * 100, f, MP::DoubleType, false, true, true);
}

// The reverse of limitText(). On a probability axis a typed 100 is cut to 99.9999 and stored as
// norm(0.999999), which is finite.
double AxisOptionsDialog::limitValue(const QString &text) const
{
    if (!isNormalProbAxis())
        return textValue(text);
    // 0 and 100 % lie at infinity; keep the percentage inside the axis.
    const double p = std::clamp(mpa2f(text, parseFormat(), MP::DoubleType), 0.0001, 99.9999);
    return norm(p / 100);
}

// The same field shows a step or a number of intervals, depending on the spacing method. On a date
// axis the step is a whole number with its unit, and steps above 1 ask for the plural.
QString AxisOptionsDialog::tickNumberText(const ATics &tics, short dateUnit) const
{
    if (tics.spacingMethod == ATics::FixedStep) {
        if (shownDataType == 1) {
            LabelFormat f;
            QString text = mpf2a(tics.step, f, MP::IntegerType, false, true, true);
            AddDateUnit(text, dateUnit, tics.step > 1);
            return text;
        }
        return valueText(tics.step);
    }
    return QString::number(tics.intervalCount);
}

// The counterpart of tickNumberText(). Only the result belonging to mode is written: interval for
// a fixed step, with dateUnit on a date axis, and count otherwise. The caller's other variables
// keep their values.
void AxisOptionsDialog::readTickNumber(const QString &source, short mode, double &interval, double &count,
                                       short &dateUnit) const
{
    QString text = source;
    if (mode == ATics::FixedStep) {
        if (shownDataType == 1) {
            GetDateInterval(text, dateUnit);
            LabelFormat f;
            // A date step is a whole number of units and at least 1, so a typed 0 becomes 1.
            interval = std::max(1.0, std::trunc(mpa2f(text, f, MP::IntegerType)));
        } else {
            interval = textValue(text);
        }
        return;
    }
    const double v = IntlAtof(text);
    // The count is cut to a whole number of at least 1: 4.9 gives 4, 0 gives 1, and a number that
    // is not finite gives 1.
    count = std::isfinite(v) ? std::clamp(std::trunc(v), 1.0, 1e9) : 1.0;
}

// ---- All tab

void AxisOptionsDialog::setAllTabControlValues()
{
    // The flag is put back to its former value, not simply cleared, so a call made during another
    // loading does not end that one's protection.
    const bool was = updatingControls;
    updatingControls = true;
    const GeneralPlotOptions &g = workingSettings.generalOptions;
    ui.allColorsInteriorCombo->initValues(g.interiorColor, true);
    // The colour value -1 means transparent and is shown by the check box.
    ui.allColorsTransparentInteriorCheck->setChecked(g.interiorColor == -1);
    ui.allColorsBackgroundCombo->initValues(g.backgroundColor, true);
    ui.allColorsTransparentBackgroundCheck->setChecked(g.backgroundColor == -1);
    const AxisOptions &a = workingSettings.axisOptions;
    ui.allTicMajorInLenEdit->setText(QString::number(a.majorTickInside));
    ui.allTicMajorOutLenEdit->setText(QString::number(a.majorTickOutside));
    ui.allTicMinorInLenEdit->setText(QString::number(a.minorTickInside));
    ui.allTicMinorOutLenEdit->setText(QString::number(a.minorTickOutside));
    // Only these four lengths were reloaded, so only their marks are removed; edits on the axis
    // pages still wait to be read.
    for (QLineEdit *e : {ui.allTicMajorInLenEdit, ui.allTicMajorOutLenEdit, ui.allTicMinorInLenEdit,
                         ui.allTicMinorOutLenEdit})
        editedFields.remove(e);
    ui.allThicknessTicCombo->setCurrentIndex(mapScaleToLineWidth(a.tickThickness));
    ui.allThicknessGridCombo->setCurrentIndex(mapScaleToLineWidth(a.gridThickness));
    ui.allThicknessAxisCombo->setCurrentIndex(mapScaleToLineWidth(a.axisThickness));
    updatingControls = was;
}

void AxisOptionsDialog::getAllTabControlValues()
{
    AxisOptions &a = workingSettings.axisOptions;
    // A length the user has not typed into keeps its stored value.
    const auto length = [this](QLineEdit *e, short &field) {
        if (!edited(e))
            return;
        const double v = IntlAtof(e->text());
        // Saturate instead of wrapping into 16 bits; below 2 is 1.
        field = short(std::isfinite(v) ? std::clamp(std::trunc(v), 1.0, 32767.0) : 1.0);
    };
    length(ui.allTicMajorInLenEdit, a.majorTickInside);
    length(ui.allTicMajorOutLenEdit, a.majorTickOutside);
    length(ui.allTicMinorInLenEdit, a.minorTickInside);
    length(ui.allTicMinorOutLenEdit, a.minorTickOutside);
    for (QLineEdit *e : {ui.allTicMajorInLenEdit, ui.allTicMajorOutLenEdit, ui.allTicMinorInLenEdit,
                         ui.allTicMinorOutLenEdit})
        editedFields.remove(e);
}

// ---- Defaults, Preview, OK, Cancel

void AxisOptionsDialog::doSetDefaultsClicked(bool)
{
    // Defaults go into workingSettings alone, so the live settings change only with Preview or OK,
    // and Cancel can still drop them.
    PlotSettings defaults(0);
    SetDefaultPlotSettings(defaults);
    // lastSwap belongs to the live settings and not to the defaults, so it is carried across the
    // replacement of the axis options.
    const bool lastSwap = settings.axisOptions.lastSwap;
    workingSettings.axisOptions = defaults.axisOptions;
    workingSettings.axisOptions.lastSwap = lastSwap;
    workingSettings.generalOptions.interiorColor = defaults.generalOptions.interiorColor;
    workingSettings.generalOptions.backgroundColor = defaults.generalOptions.backgroundColor;
    workingSettings.generalOptions.maxBubbleSize = defaults.generalOptions.maxBubbleSize;
    workingSettings.generalOptions.bubbleSizeByArea = defaults.generalOptions.bubbleSizeByArea;
    // Reloads workingAxis from the new defaults before the fields are shown. Without this the next
    // store would write the old axis back over them.
    setAxisControlGroups();
    setAllTabControlValues();
    setCurrentAxisControlValues();
    if (QPushButton *ok = ui.buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

// Replaces the live settings but keeps their axis reference points and lastSwap. The dialog's
// copies of these date from its opening, and a preview may have moved them on since.
void AxisOptionsDialog::writeSettings(const PlotSettings &from)
{
    const AxisRefPts points = settings.axisOptions.saveAxisRefPts();
    const bool lastSwap = settings.axisOptions.lastSwap;
    settings = from;
    settings.axisOptions.setAxisRefPts(points);
    settings.axisOptions.lastSwap = lastSwap;
}

void AxisOptionsDialog::doPreviewClicked(bool)
{
    QPushButton *ok = ui.buttonBox->button(QDialogButtonBox::Ok);
    if (!plot) {
        if (ok)
            ok->setFocus();
        return;
    }
    if (!checkEditedFields())
        return;
    // The common lengths are read first, because storing an axis ends by clearing the marks that
    // show which fields were edited.
    getAllTabControlValues();
    getCurrentAxisControlValues();
    const int mode = getRebuildMode();
    // A refused Preview writes nothing and rebuilds nothing.
    if (mode < 0)
        return;
    // The session has to be told before the live settings are overwritten; afterwards the state
    // before the preview would be gone.
    if (session)
        session->keepBeforePreview();
    // From here on the live settings differ from the opening ones, and reject() has to restore
    // them.
    previewed = true;
    writeSettings(workingSettings);
    // A plot without data groups gets the new settings but no rebuild. The second argument asks
    // for a full one.
    if (mode > 0 && plot->getPlotSelection().groupCount() > 0)
        emit plot->rebuildThePlot(0, mode == 2, false, false, 0);
    // The fields show the axis as stored.
    setCurrentAxisControlValues();
    if (ok)
        ok->setFocus();
}

// Returns 1 for a normal rebuild, 2 for a full one and -1 after showing an error. It also changes
// workingSettings, so it has to run after the fields are read and before writeSettings().
int AxisOptionsDialog::getRebuildMode()
{
    AxisOptions &w = workingSettings.axisOptions;
    const AxisOptions &o = openingSettings.axisOptions;
    const int type = plotType();
    // A histogram with bins by size does not show the ordinary X limits, so limits, anchor and
    // step are put back to their opening values and cause no rebuild or error.
    if (type == 3 && (workingSettings.generalOptions.histogramOptions.bits & HistogramOptions::BySize)) {
        w.x.limits.min = o.x.limits.min;
        w.x.limits.max = o.x.limits.max;
        w.x.limits.anchor = o.x.limits.anchor;
        w.x.limits.autoAnchor = o.x.limits.autoAnchor;
        w.x.majorTics.step = o.x.majorTics.step;
    }
    const bool x2Own = x2HasOwnData(type), y2Own = y2HasOwnData(type);
    const bool scaleChanged = w.x.scale != o.x.scale || (x2Own && w.x2.scale != o.x2.scale);
    const bool xFlagsChanged = w.x.limits.options != o.x.limits.options ||
                               (x2Own && w.x2.limits.options != o.x2.limits.options);
    const bool yFlagsChanged = w.y.limits.options != o.y.limits.options ||
                               (y2Own && w.y2.limits.options != o.y2.limits.options);
    // Different bounds count only if at least one is fixed; a second axis counts only if it has
    // its own data.
    const bool xBoundsChanged = (hasFixedBound(w.x.limits) && limitsDiffer(w.x.limits, o.x.limits)) ||
                                (x2Own && hasFixedBound(w.x2.limits) && limitsDiffer(w.x2.limits, o.x2.limits));
    const bool yBoundsChanged = (hasFixedBound(w.y.limits) && limitsDiffer(w.y.limits, o.y.limits)) ||
                                (y2Own && hasFixedBound(w.y2.limits) && limitsDiffer(w.y2.limits, o.y2.limits));
    int mode = 1;
    // Once needed, a full rebuild stays needed while the dialog is open. If a scale is changed,
    // previewed and changed back, it equals the opening state again although the plot was rebuilt
    // with the other scale.
    if (scaleChanged || fullRebuildNeeded ||
        ((xFlagsChanged || xBoundsChanged) && workingSettings.fitOptions.isExtendedFit())) {
        mode = 2;
        fullRebuildNeeded = true;
    }
    // Changed limits also become the zoom range, so that the plot shows the range just entered.
    if ((xFlagsChanged || yFlagsChanged || xBoundsChanged || yBoundsChanged) && hasPlot) {
        workingSettings.zoomLimits = w.getAxisLimits();
        workingSettings.zoomed = true;
    }
    // Equal bounds pass, and two automatic bounds are not compared at all.
    const auto minAboveMax = [](const Axis &a) { return hasFixedBound(a.limits) && a.limits.min > a.limits.max; };
    const auto zeroInterval = [](const Axis &a) {
        return a.majorTics.spacingMethod == ATics::FixedStep && a.majorTics.step == 0;
    };
    // -1 stands for no error. The first failure found is the one reported, limits before
    // intervals, and X and Y before the second axes.
    ErrorStrings::ErrorStringId error = ErrorStrings::ErrorStringId(-1);
    if (minAboveMax(w.x))
        error = ErrorStrings::Err100;
    else if (minAboveMax(w.y))
        error = ErrorStrings::Err102;
    else if (x2Own && minAboveMax(w.x2))
        error = ErrorStrings::Err101;
    else if (y2Own && minAboveMax(w.y2))
        error = ErrorStrings::Err103;
    else if (zeroInterval(w.x))
        error = ErrorStrings::Err104;
    else if (zeroInterval(w.y))
        error = ErrorStrings::Err105;
    else if ((x2Own || w.x2Link.type == ALink::Custom) && zeroInterval(w.x2))
        error = ErrorStrings::Err106;
    else if ((y2Own || w.y2Link.type == ALink::Custom) && zeroInterval(w.y2))
        error = ErrorStrings::Err107;
    if (error >= 0) {
        ShowErrorMessage(error);
        return -1;
    }
    return mode;
}

// Reads and checks in the same order as Preview. If a field or the result is refused, the live
// settings stay as they are and the dialog remains open.
void AxisOptionsDialog::accept()
{
    if (!checkEditedFields())
        return;
    getAllTabControlValues();
    getCurrentAxisControlValues();
    *rebuildMode = getRebuildMode();
    if (*rebuildMode == -1)
        return;
    writeSettings(workingSettings);
    m_geometry = saveGeometry();
    QDialog::accept();
}

// After a preview the opening settings return and mode 2 asks for a full rebuild, since the plot
// still shows the preview. Without one there is nothing to undo, and the mode is -1.
void AxisOptionsDialog::reject()
{
    if (previewed) {
        writeSettings(openingSettings);
        *rebuildMode = 2;
        // Done after the settings are restored, because that assignment would overwrite the bit.
        if (settings.plotType == 3 && (settings.generalOptions.histogramOptions.bits & HistogramOptions::BySize))
            settings.generalOptions.histogramOptions.setBit(HistogramOptions::SizeChosen);
    } else {
        *rebuildMode = -1;
    }
    QDialog::reject();
}

// Swallows wheel events and turns Ctrl+1 to Ctrl+5 into the five tabs: Ctrl+4 gives index 3, which
// is Y2. Other events take the normal way.
bool AxisOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The event's own modifiers: Control is Command on macOS.
        if ((key->modifiers() & Qt::ControlModifier) && key->key() >= Qt::Key_1 && key->key() <= Qt::Key_5) {
            ui.axisAllTabs->setCurrentIndex(key->key() - Qt::Key_1);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the runner

bool runAxisOptionsDialog(PlotOptionDialogs::Request &request)
{
    // The settings of a plot take precedence; the request's own are used only without a plot. With
    // neither there is nothing to edit.
    Plot *plot = request.plot;
    PlotSettings *target = plot ? &plot->getPlotSettings() : request.settings;
    if (!target)
        return false;
    int mode = 0;
    PlotDialogSession session(plot, MiscStrings::Misc960);
    // request.code has two uses: it names the tab to open here and carries the rebuild mode back
    // to the caller afterwards.
    AxisOptionsDialog dialog(*target, mode, request.code, plot, request.parent, &session);
    const bool accepted = session.run(dialog, mode);
    request.code = mode;
    // Without a plot the accepted change has gone into the request's settings, and the application
    // is told that its style file has changed.
    if (accepted && !plot)
        MPApplication::instance()->setStyleFileModified(true);
    return accepted;
}
