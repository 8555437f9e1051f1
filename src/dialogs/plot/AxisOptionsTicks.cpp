// The Ticks & Grids, Colors and Labels pages and the All tab of the axis
// options dialog.

#include "dialogs/plot/AxisOptionsDialog.h"

#include "core/Accessors.h"
#include "resources/MenuStrings.h"
#include "core/NumberText.h"
#include "core/ValueLists.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/pickers/LinePickers.h"
#include "widgets/pickers/PatternPickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <QVector>

namespace
{
// Both flags must be tested before either one alone, since a tick drawn on both sides would
// otherwise be reported as inside only. The indexes 0 to 3 stand for inside, outside, both and
// none, and comboToTics reads them back in the same order.
int ticsToCombo(const ATics &t)
{
    if (t.inside && t.outside)
        return 2;
    if (t.inside)
        return 0;
    return t.outside ? 1 : 3;
}

void comboToTics(int index, ATics &t)
{
    switch (index) {
    case 0: t.inside = true, t.outside = false; break;
    case 1: t.inside = false, t.outside = true; break;
    case 2: t.inside = true, t.outside = true; break;
    case 3: t.inside = false, t.outside = false; break;
    // An index outside 0 to 3, such as the -1 of a combo with no selection, leaves both flags as
    // they were.
    default: break;
    }
}

// Clearing a combo and adding its first item both move the current index, so connected change
// handlers can run in the middle of a refill. Callers here raise updatingControls first and set
// the real index afterwards.
void fill(QComboBox *combo, const QVector<QString> &items)
{
    combo->clear();
    for (const QString &s : items)
        combo->addItem(s);
}
} // namespace

// ---- maps

bool AxisOptionsDialog::typedTickCount(const QString &text, short &mode)
{
    // Empty text counts as numeric because all_of is true for an empty range, so clearing the
    // field in Automatic mode also selects FixedCount.
    const bool numeric = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace() || c.isDigit(); });
    if (!numeric && mode != ATics::FixedStep) {
        mode = ATics::FixedStep;
        return true;
    }
    if (numeric && mode == ATics::Automatic) {
        mode = ATics::FixedCount;
        return true;
    }
    return false;
}

// The table swaps 0 with 2 and keeps 1 and 3, so it is its own inverse. That is why loading uses
// it from stored notation to combo index and doLabelsNumberFormatChanged uses it the other way. A
// change to one entry must keep this symmetry.
int AxisOptionsDialog::mapNumberFormat(int value)
{
    switch (value) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 0;
    case 3: return 3;
    default: return 0;
    }
}

// The first matching bit wins, so if several style bits are set the order of these tests decides
// which entry is shown. With none set the result is entry 0.
int AxisOptionsDialog::mapNotationFormat(int options)
{
    if (options & LabelFormat::TimesTenSpaced)
        return 1;
    if (options & LabelFormat::TimesTen)
        return 2;
    if (options & LabelFormat::LowerE)
        return 3;
    if (options & LabelFormat::UpperE)
        return 4;
    return 0;
}

int AxisOptionsDialog::mapNotationComboToBit(int index)
{
    switch (index) {
    case 1: return LabelFormat::TimesTenSpaced;
    case 2: return LabelFormat::TimesTen;
    case 3: return LabelFormat::LowerE;
    case 4: return LabelFormat::UpperE;
    default: return 0;
    }
}

// Ranges of stored digits collapse onto one entry: 1 and 2 give entry 0, 3 and 4 give entry 1.
// mapDateComboToDigits returns one value from each range (1, 3, 5, 6), so a stored 4 shows as
// entry 1 and becomes 3 only if the user picks that entry again.
int AxisOptionsDialog::mapDateDigitsToCombo(int digits, int dateFormat)
{
    if (digits <= 2)
        return 0;
    if (digits <= 4)
        return 1;
    if (digits == 5)
        return 2;
    // Entry 3 is used only for formats 4 to 7 and 11 to 13. For the other formats 6 or more digits
    // fall back to entry 2, so 6 digits give 3 with format 5 but 2 with format 8.
    const bool withTime = (dateFormat >= 4 && dateFormat <= 7) || (dateFormat >= 11 && dateFormat <= 13);
    return withTime ? 3 : 2;
}

int AxisOptionsDialog::mapDateComboToDigits(int index)
{
    static const int digits[] = {1, 3, 5, 6};
    return index >= 0 && index <= 3 ? digits[index] : 0;
}

// Index 0 and anything out of range, including -1, give 100, so a combo without a selection still
// yields a usable scale.
int AxisOptionsDialog::mapLineWidthToScale(int index)
{
    static const int scales[] = {100, 150, 200, 300, 400, 500, 600, 700, 800, 1000};
    return index >= 1 && index <= 9 ? scales[index] : 100;
}

// Scales 100 and 150 would both divide down to 1, so the midpoint 125 separates them first. From
// there the hundreds digit is the index: 150 gives 1, 300 gives 3, 850 gives 8. The last entry
// jumps from 800 to 1000, hence the cut at 900.
int AxisOptionsDialog::mapScaleToLineWidth(int scale)
{
    if (scale < 125)
        return 0;
    if (scale >= 900)
        return 9;
    return scale / 100;
}

// ---- Ticks & Grids and Colors

bool AxisOptionsDialog::ticksOpen() const
{
    return (!linkedAxis || workingLink.type == ALink::Custom) && !(currentAxis == 3 && plotType() == 29) &&
           plotType() != 6;
}

namespace
{
bool circleGrid(const PlotSettings &s) { return s.plotType == 8 && s.generalOptions.polarCircleGrid == 1; }
// With a circle grid the gray entry is not offered, so a stored GrayGrid is shown as entry 1,
// solid. Any kind other than solid or gray shows as entry 2, none.
int gridToCombo(int kind, bool circle)
{
    if (kind == ATics::SolidGrid)
        return 1;
    if (kind == ATics::GrayGrid)
        return circle ? 1 : 0;
    return 2;
}
// Reverse of gridToCombo. Index 0 under a circle grid is stored as solid, matching how gray is
// displayed there, and every index other than 0 and 1 gives NoGrid, -1 included.
short comboToGrid(int index, bool circle)
{
    if (index == 0)
        return circle ? ATics::SolidGrid : ATics::GrayGrid;
    return index == 1 ? ATics::SolidGrid : ATics::NoGrid;
}
} // namespace

void AxisOptionsDialog::setAxisTicksGroupEnable()
{
    const bool open = ticksOpen();
    for (QComboBox *c : {ui.axisTicksMajorTickCombo, ui.axisTicksMajorGridCombo, ui.axisTicksMinorTickCombo,
                         ui.axisTicksMinorGridCombo})
        c->setEnabled(open);
    // The interval fields can be closed while the rest of the group is open. A log scale closes
    // both major and minor, and the histogram limits close only the major one. The edits become
    // read-only instead of disabled, so their text can still be selected and copied.
    bool major = open, minor = open;
    if (open && workingAxis.isScaleLogType())
        major = minor = false;
    else if (open && histogramLimitsShown)
        major = false;
    ui.axisTicksMajorNumCombo->setEnabled(major);
    ui.axisTicksMajorNumEdit->setReadOnly(!major);
    ui.axisTicksMinorNumCombo->setEnabled(minor);
    ui.axisTicksMinorNumEdit->setReadOnly(!minor);
}

// Refills each colour combo from workingAxis and sets its enabled state. The minor combos need
// both an open page and an unlinked colour, because a linked minor colour follows the major one.
// Call it after the link flags in workingAxis are up to date.
void AxisOptionsDialog::setAxisColorGroupEnable()
{
    const bool open = ticksOpen();
    const Axis &a = workingAxis;
    ui.axisColorsAxisCombo->initValues(a.axisColor, open);
    ui.axisColorsMajorTickCombo->initValues(a.majorTickColor, open);
    ui.axisColorsMajorGridCombo->initValues(a.majorGridColor, open);
    ui.axisColorsMinorTickCombo->initValues(a.minorTickColor, open && !a.linkTickColors);
    ui.axisColorsMinorGridCombo->initValues(a.minorGridColor, open && !a.linkGridColors);
    ui.axisColorsAxisCombo->setEnabled(open);
    ui.axisColorsMajorTickCombo->setEnabled(open);
    ui.axisColorsMajorGridCombo->setEnabled(open);
    ui.axisColorsMinorTickCombo->setEnabled(open && !a.linkTickColors);
    ui.axisColorsMinorGridCombo->setEnabled(open && !a.linkGridColors);
    ui.axisColorsLinkTicksCheck->setEnabled(open);
    ui.axisColorsLinkGridsCheck->setEnabled(open);
}

// Copies workingAxis into the controls without raising updatingControls itself. The caller must
// hold that flag, or connected handlers could write half-loaded values back into workingAxis.
void AxisOptionsDialog::loadTicksPage()
{
    const bool circle = circleGrid(workingSettings);
    for (QComboBox *c : {ui.axisTicksMajorGridCombo, ui.axisTicksMinorGridCombo})
        SetComboBoxItemEnabled(c, 0, !circle);
    // The reference is not const because loading a log axis also changes the working copy further
    // down.
    Axis &a = workingAxis;
    ui.axisTicksMajorTickCombo->setCurrentIndex(ticsToCombo(a.majorTics));
    ui.axisTicksMajorGridCombo->setCurrentIndex(gridToCombo(a.majorTics.gridKind, circle));
    ui.axisTicksMajorNumCombo->setCurrentIndex(mapTicIntervalToCombo(a.majorTics.spacingMethod));
    const QString major = tickNumberText(a.majorTics, a.limits.stepUnit);
    ui.axisTicksMajorNumEdit->setText(major);
    // The bubble page has its own edit for the same major value, so both show the same text.
    if (bubbleLimitsShown)
        ui.bubbleAxisNumLevelsEdit->setText(major);
    ui.axisTicksMinorTickCombo->setCurrentIndex(ticsToCombo(a.minorTics));
    ui.axisTicksMinorGridCombo->setCurrentIndex(gridToCombo(a.minorTics.gridKind, circle));
    ui.axisTicksMinorNumCombo->setCurrentIndex(mapTicIntervalToCombo(a.minorTics.spacingMethod));
    // A log axis gets 10 minor intervals in the working copy itself, not just on screen. The field
    // is read-only in that case, so this value must be set before the text is written.
    if (a.isScaleLogType())
        a.minorTics.intervalCount = 10;
    ui.axisTicksMinorNumEdit->setText(QString::number(a.minorTics.intervalCount));
    setAxisTicksGroupEnable();
    ui.axisColorsLinkTicksCheck->setChecked(a.linkTickColors);
    ui.axisColorsLinkGridsCheck->setChecked(a.linkGridColors);
    setAxisColorGroupEnable();
}

// Turns the typed tick numbers into workingAxis values. Major comes first because the limit on
// minor intervals depends on the new major count. Fields that were not edited keep their stored
// values, which avoids rounding them through their displayed text.
void AxisOptionsDialog::storeTickCounts()
{
    Axis &a = workingAxis;
    if (edited(ui.axisTicksMajorNumEdit)) {
        // readTickNumber takes the count as a double by reference, so a local stands in for the
        // qint32 field and is converted back afterwards.
        double count = a.majorTics.intervalCount;
        readTickNumber(ui.axisTicksMajorNumEdit->text(), a.majorTics.spacingMethod, a.majorTics.step, count,
                       a.limits.stepUnit);
        a.majorTics.intervalCount = qint32(count);
    }
    // A change to major alone also runs this block, since more major ticks can push an untouched
    // minor count over the limit.
    if (edited(ui.axisTicksMinorNumEdit) || edited(ui.axisTicksMajorNumEdit)) {
        double minor = a.minorTics.intervalCount;
        if (edited(ui.axisTicksMinorNumEdit)) {
            const double v = IntlAtof(ui.axisTicksMinorNumEdit->text());
            // The fraction is dropped and the range limited before the later conversion to qint32,
            // which could not hold an arbitrary double. Unreadable input that is not finite
            // becomes 0 and is raised to 1 at the end.
            minor = std::isfinite(v) ? std::clamp(std::trunc(v), 0.0, 1e9) : 0;
        }
        // At least 1, so the division below cannot be by zero.
        const double major = std::max(1, a.majorTics.intervalCount);
        // Keeps the total of minor intervals at about 1000. With 3 major and 400 minor the product
        // is 1200, so minor becomes round(333.3) = 333. With 300 major and 5 minor it becomes 3.
        if (minor * major > 1000)
            minor = std::round(1000 / major);
        // Over 2000 major ticks the share rounds to 0; one interval is the least.
        a.minorTics.intervalCount = qint32(std::max(1.0, minor));
    }
}

// Like the other change handlers here, it ignores changes made while updatingControls is set, so
// filling the controls in code does not alter the working copy.
void AxisOptionsDialog::doMajorTicDisplayChanged(int index)
{
    if (!updatingControls)
        comboToTics(index, workingAxis.majorTics);
}

void AxisOptionsDialog::doMinorTicDisplayChanged(int index)
{
    if (!updatingControls)
        comboToTics(index, workingAxis.minorTics);
}

// The circle state is read at the time of the change, so the index is decoded under the same rule
// that loadTicksPage used to show it.
void AxisOptionsDialog::doMajorGridDisplayChanged(int index)
{
    if (!updatingControls)
        workingAxis.majorTics.gridKind = comboToGrid(index, circleGrid(workingSettings));
}

void AxisOptionsDialog::doMinorGridDisplayChanged(int index)
{
    if (!updatingControls)
        workingAxis.minorTics.gridKind = comboToGrid(index, circleGrid(workingSettings));
}

void AxisOptionsDialog::doMajorTicNumberCombo(int index)
{
    if (!updatingControls)
        workingAxis.majorTics.spacingMethod = short(mapTicIntervalComboToValue(index));
}

void AxisOptionsDialog::doMinorTicNumberCombo(int index)
{
    if (!updatingControls)
        workingAxis.minorTics.spacingMethod = short(mapTicIntervalComboToValue(index));
}

void AxisOptionsDialog::doMajorTicNumberEdited(const QString &text)
{
    if (updatingControls)
        return;
    // A reference, so typedTickCount changes the stored spacing method directly and the combo
    // below is set from the new value.
    short &mode = workingAxis.majorTics.spacingMethod;
    if (!typedTickCount(text, mode))
        return;
    // The mode is already stored, so the flag keeps the combo's own change handler from storing it
    // a second time. Plain false is right afterwards because the method returned early if the flag
    // was set.
    updatingControls = true;
    ui.axisTicksMajorNumCombo->setCurrentIndex(mapTicIntervalToCombo(mode));
    updatingControls = false;
}

// Unlike the major field, the text is not examined: a minor number is always a count, so typing
// only moves Automatic to FixedCount and leaves other modes alone.
void AxisOptionsDialog::doMinorTicNumberEdited(const QString &)
{
    if (updatingControls || workingAxis.minorTics.spacingMethod != ATics::Automatic)
        return;
    workingAxis.minorTics.spacingMethod = ATics::FixedCount;
    updatingControls = true;
    ui.axisTicksMinorNumCombo->setCurrentIndex(1);
    updatingControls = false;
}

void AxisOptionsDialog::axisColorChanged(int index)
{
    if (!updatingControls)
        workingAxis.axisColor = short(index);
}

// While the colours are linked, the minor colour is overwritten with the major one and its combo
// is redrawn with false, since the user cannot edit it. Grid colours work the same way in
// majorGridColorChanged.
void AxisOptionsDialog::majorTickColorChanged(int index)
{
    if (updatingControls)
        return;
    workingAxis.majorTickColor = short(index);
    if (workingAxis.linkTickColors) {
        workingAxis.minorTickColor = short(index);
        ui.axisColorsMinorTickCombo->initValues(index, false);
    }
}

void AxisOptionsDialog::minorTickColorChanged(int index)
{
    if (!updatingControls)
        workingAxis.minorTickColor = short(index);
}

void AxisOptionsDialog::majorGridColorChanged(int index)
{
    if (updatingControls)
        return;
    workingAxis.majorGridColor = short(index);
    if (workingAxis.linkGridColors) {
        workingAxis.minorGridColor = short(index);
        ui.axisColorsMinorGridCombo->initValues(index, false);
    }
}

void AxisOptionsDialog::minorGridColorChanged(int index)
{
    if (!updatingControls)
        workingAxis.minorGridColor = short(index);
}

void AxisOptionsDialog::linkTickColorsClicked(bool ticked)
{
    if (updatingControls)
        return;
    workingAxis.linkTickColors = ticked;
    // After unlinking, the minor colour starts from the current major colour, and the user can
    // then change it separately.
    if (!ticked)
        workingAxis.minorTickColor = workingAxis.majorTickColor;
    ui.axisColorsMinorTickCombo->initValues(workingAxis.minorTickColor, !ticked);
    ui.axisColorsMinorTickCombo->setEnabled(!ticked);
}

void AxisOptionsDialog::linkGridColorsClicked(bool ticked)
{
    if (updatingControls)
        return;
    workingAxis.linkGridColors = ticked;
    if (!ticked)
        workingAxis.minorGridColor = workingAxis.majorGridColor;
    ui.axisColorsMinorGridCombo->initValues(workingAxis.minorGridColor, !ticked);
    ui.axisColorsMinorGridCombo->setEnabled(!ticked);
}

// Picking a colour means the interior is no longer transparent, so the tick box is cleared. If
// that reaches transparentInteriorClicked, it returns at once for false and the new colour stays.
void AxisOptionsDialog::interiorColorChanged(int index)
{
    if (updatingControls)
        return;
    workingSettings.generalOptions.interiorColor = short(index);
    ui.allColorsTransparentInteriorCheck->setChecked(false);
}

void AxisOptionsDialog::backgroundColorChanged(int index)
{
    if (updatingControls)
        return;
    workingSettings.generalOptions.backgroundColor = short(index);
    ui.allColorsTransparentBackgroundCheck->setChecked(false);
}

// The value -1 stands for transparent. Only ticking has an effect: unticking leaves -1 in place
// until a colour is picked in the combo.
void AxisOptionsDialog::transparentInteriorClicked(bool ticked)
{
    if (updatingControls || !ticked)
        return;
    workingSettings.generalOptions.interiorColor = -1;
    ui.allColorsInteriorCombo->initValues(-1, true);
}

void AxisOptionsDialog::transparentBackgroundClicked(bool ticked)
{
    if (updatingControls || !ticked)
        return;
    workingSettings.generalOptions.backgroundColor = -1;
    ui.allColorsBackgroundCombo->initValues(-1, true);
}

void AxisOptionsDialog::tickThicknessChanged(int index)
{
    if (!updatingControls)
        workingSettings.axisOptions.tickThickness = short(mapLineWidthToScale(index));
}

void AxisOptionsDialog::gridThicknessChanged(int index)
{
    if (!updatingControls)
        workingSettings.axisOptions.gridThickness = short(mapLineWidthToScale(index));
}

void AxisOptionsDialog::axisThicknessChanged(int index)
{
    if (!updatingControls)
        workingSettings.axisOptions.axisThickness = short(mapLineWidthToScale(index));
}

// ---- Labels

void AxisOptionsDialog::doBuildDateFormatMenu()
{
    // The old flag is saved and put back instead of being set to false, because loading may call
    // this with the flag already raised. Clearing it here would let handlers fire during the rest
    // of the load.
    const bool was = updatingControls;
    updatingControls = true;
    fill(ui.dateFormatCombo, getDateFormatList());
    ui.dateFormatCombo->setCurrentIndex(workingAxis.labelFormat.dateFormat);
    updatingControls = was;
}

// The precision choices depend on the date format, so this must run again whenever the format
// changes. The stored digits are only displayed here, not altered.
void AxisOptionsDialog::doBuildDateDigitsMenu(int format)
{
    const bool was = updatingControls;
    updatingControls = true;
    QVector<QString> items;
    switch (format) {
    case 0: case 1: items = getDatePrecisionList1(); break;
    case 2: case 3: items = getDatePrecisionList3(); break;
    case 4: case 5: items = getDatePrecisionList2(); break;
    case 6: case 7: items = getDatePrecisionList4(); break;
    case 8: case 9: case 10: items = getDatePrecisionList5(); break;
    case 11: case 12: case 13: items = getDatePrecisionList6(); break;
    // An unknown format leaves the list empty, and the limit below then becomes -1, which means no
    // selection.
    default: break;
    }
    fill(ui.datePrecisionCombo, items);
    ui.datePrecisionCombo->setCurrentIndex(
        std::min(mapDateDigitsToCombo(workingAxis.labelFormat.digits, format), ui.datePrecisionCombo->count() - 1));
    ui.datePrecisionCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    updatingControls = was;
}

// Time labels reuse the date combos: the format combo gets the time formats and the precision
// combo gets the plain number precisions. Here digits is the combo index itself, 0 to 16, without
// the mapping that dates need.
void AxisOptionsDialog::doBuildTimeFormatMenu()
{
    const bool was = updatingControls;
    updatingControls = true;
    fill(ui.dateFormatCombo, getTimeFormatList());
    ui.dateFormatCombo->setCurrentIndex(workingAxis.labelFormat.timeFormat);
    fill(ui.datePrecisionCombo, getNumberPrecisionList());
    ui.datePrecisionCombo->setCurrentIndex(std::clamp<int>(workingAxis.labelFormat.digits, 0, 16));
    updatingControls = was;
}

// Takes a combo index, not the stored notation. Only formats 1 and 2 allow digits entry 0. For the
// others the selection moves to entry 1 before entry 0 is disabled, so a disabled entry is never
// left selected.
void AxisOptionsDialog::setLabelNumberFormatDigitsText(int index)
{
    if (index == 1 || index == 2) {
        ui.axisLabelsDigitsLabel->setText(GetMenuString(MenuStrings::Menu461));
        SetComboBoxItemEnabled(ui.axisLabelsDigitsCombo, 0, true);
        return;
    }
    ui.axisLabelsDigitsLabel->setText(GetMenuString(MenuStrings::Menu460));
    if (ui.axisLabelsDigitsCombo->currentIndex() == 0)
        ui.axisLabelsDigitsCombo->setCurrentIndex(1);
    SetComboBoxItemEnabled(ui.axisLabelsDigitsCombo, 0, false);
}

void AxisOptionsDialog::setLabelNumberGroupEnable()
{
    // Nearly the condition of ticksOpen, but without the exception for axis 3 of plot type 29, so
    // the labels there stay editable although its ticks are closed.
    const bool open = (!linkedAxis || workingLink.type == ALink::Custom) && plotType() != 6;
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui.axisLabelsPlacementCombo, ui.axisLabelsFormatCombo, ui.axisLabelsDigitsCombo,
             ui.axisLabelsNotationCombo, ui.dateFormatCombo, ui.datePrecisionCombo, ui.axisLabelsShowZerosCheck,
             ui.axisLabelsShowThousandsCheck, ui.axisLabelsShortYearCheck, ui.axisLabelsPrefixCheck,
             ui.axisLabelsSuffixCheck})
        w->setEnabled(open);
    for (QLineEdit *e : {ui.axisLabelsPlacmentEdit, ui.axisLabelsPrefixEdit, ui.axisLabelsSuffixEdit})
        e->setReadOnly(!open);
}

void AxisOptionsDialog::loadLabelsPage()
{
    const Axis &a = workingAxis;
    const LabelFormat &f = a.labelFormat;
    ui.axisLabelsPlacementCombo->setCurrentIndex(mapTicIntervalToCombo(a.labelPlacement));
    ui.axisLabelsPlacmentEdit->setText(QString::number(a.labelEveryN));
    // The data type picks the controls to fill: 2 is time, 1 is date, anything else is a number.
    // All three share the one digits field but read it differently. Short year and trailing zeros
    // are set for every type.
    if (shownDataType == 2) {
        doBuildTimeFormatMenu();
    } else if (shownDataType == 1) {
        doBuildDateFormatMenu();
        doBuildDateDigitsMenu(f.dateFormat);
    } else {
        const int format = mapNumberFormat(f.notation);
        ui.axisLabelsFormatCombo->setCurrentIndex(format);
        ui.axisLabelsDigitsCombo->setCurrentIndex(std::clamp<int>(f.digits, 0, 16));
        // Must follow the digits combo being set, because it checks that combo's current entry
        // before it disables entry 0.
        setLabelNumberFormatDigitsText(format);
        ui.axisLabelsNotationCombo->setCurrentIndex(mapNotationFormat(f.options));
        ui.axisLabelsShowThousandsCheck->setChecked(f.showThousnads());
        ui.axisLabelsPrefixCheck->setChecked(f.showPrefix());
        ui.axisLabelsSuffixCheck->setChecked(f.showSuffix());
        ui.axisLabelsPrefixEdit->setText(f.prefix);
        ui.axisLabelsSuffixEdit->setText(f.suffix);
    }
    ui.axisLabelsShortYearCheck->setChecked(f.useShortYear());
    ui.axisLabelsShowZerosCheck->setChecked(f.showTrailingZeros());
    setLabelNumberGroupEnable();
}

// The label interval is read only here, not on each keystroke, and only if the user edited it. A
// typed 2.7 is stored as 2 and 40000 as 32767.
void AxisOptionsDialog::storeLabelsPage()
{
    if (!edited(ui.axisLabelsPlacmentEdit))
        return;
    const double v = IntlAtof(ui.axisLabelsPlacmentEdit->text());
    // Saturated into 16 bits instead of wrapping; below 2 is every label.
    workingAxis.labelEveryN = short(std::isfinite(v) ? std::clamp(std::trunc(v), 1.0, 32767.0) : 1.0);
}

void AxisOptionsDialog::doLabelsNumberPlacementChanged(int index)
{
    if (!updatingControls)
        workingAxis.labelPlacement = short(mapTicIntervalComboToValue(index));
}

// Typing an interval implies placement entry 1. The flag is not raised, so a handler connected to
// the combo still runs and can store the placement; this method stores nothing itself.
void AxisOptionsDialog::doLabelsNumberPlacementEdited(const QString &)
{
    if (!updatingControls)
        ui.axisLabelsPlacementCombo->setCurrentIndex(1);
}

void AxisOptionsDialog::doLabelsNumberFormatChanged(int index)
{
    if (updatingControls)
        return;
    workingAxis.labelFormat.notation = short(mapNumberFormat(index));
    setLabelNumberFormatDigitsText(index);
}

// The index is the digit count, as in loadLabelsPage, so no mapping is needed.
void AxisOptionsDialog::doLabelsNumberDigitsChanged(int index)
{
    if (!updatingControls)
        workingAxis.labelFormat.digits = short(std::clamp(index, 0, 16));
}

void AxisOptionsDialog::doLabelsNumberNotationChanged(int index)
{
    if (updatingControls)
        return;
    LabelFormat &f = workingAxis.labelFormat;
    // The styles exclude each other, so the old bit must go before the new one is set. Going from
    // entry 2 to entry 3 without this would leave TimesTen set, and mapNotationFormat would still
    // report 2.
    f.clearOptionsBit(LabelFormat::ExponentStyles);
    f.setOptionsBit(short(mapNotationComboToBit(index)));
}

void AxisOptionsDialog::doLabelsNumberShowTrailingClicked(bool on)
{
    if (!updatingControls)
        workingAxis.labelFormat.setShowTrailingZeros(on);
}

void AxisOptionsDialog::doLabelsNumberShowThousandsClicked(bool on)
{
    if (!updatingControls)
        workingAxis.labelFormat.setShowThousnads(on);
}

void AxisOptionsDialog::doLabelsNumberShowPrefixClicked(bool on)
{
    if (!updatingControls)
        workingAxis.labelFormat.setShowPrefix(on);
}

void AxisOptionsDialog::doLabelsNumberShowSuffixClicked(bool on)
{
    if (!updatingControls)
        workingAxis.labelFormat.setShowSuffix(on);
}

// Typing a prefix also switches it on, in the working copy and in the tick box, so the text takes
// effect without a separate click. The suffix handler does the same.
void AxisOptionsDialog::doLabelsNumberPrefixEdited(const QString &text)
{
    if (updatingControls)
        return;
    workingAxis.labelFormat.prefix = text;
    workingAxis.labelFormat.setShowPrefix(true);
    ui.axisLabelsPrefixCheck->setChecked(true);
}

void AxisOptionsDialog::doLabelsNumberSuffixEdited(const QString &text)
{
    if (updatingControls)
        return;
    workingAxis.labelFormat.suffix = text;
    workingAxis.labelFormat.setShowSuffix(true);
    ui.axisLabelsSuffixCheck->setChecked(true);
}

void AxisOptionsDialog::doLabelsDateShortYearClicked(bool on)
{
    if (!updatingControls)
        workingAxis.labelFormat.setUseShortYear(on);
}

// A negative index means the combo has no selection, so it is ignored and the stored format stays.
void AxisOptionsDialog::doDateFormatChanged(int index)
{
    if (updatingControls || index < 0)
        return;
    LabelFormat &f = workingAxis.labelFormat;
    if (shownDataType == 2) {
        f.timeFormat = short(std::clamp(index, 0, 9));
        // Rebuilds the very combo whose change is being handled. The builder raises
        // updatingControls, so the nested change signals return at the top instead of recursing.
        doBuildTimeFormatMenu();
    } else if (shownDataType == 1) {
        f.dateFormat = short(std::clamp(index, 0, 13));
        // The date format list stays the same, so only the precision list, which depends on the
        // format, is rebuilt.
        doBuildDateDigitsMenu(f.dateFormat);
    }
}

// Time stores the index as the digits, while dates go through the table: entry 2 is stored as 2
// for time but as 5 for a date.
void AxisOptionsDialog::doDateDigitsChanged(int index)
{
    if (updatingControls || index < 0)
        return;
    LabelFormat &f = workingAxis.labelFormat;
    if (shownDataType == 2)
        f.digits = short(std::clamp(index, 0, 16));
    else if (shownDataType == 1)
        f.digits = short(mapDateComboToDigits(index));
}
