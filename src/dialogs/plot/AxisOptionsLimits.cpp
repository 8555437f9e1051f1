// The Limits, Position and Breaks pages of the axis options dialog.

#include "dialogs/plot/AxisOptionsDialog.h"

#include "core/Accessors.h"
#include "core/MPDefs.h"
#include "core/NumberText.h"
#include "dialogs/plot/AxisFormulaDialog.h"
#include "shell/DataDialogRunner.h"
#include "plot/settings/AxisLabelText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{
// Tests whether a plot type is in a short list written at the place of use. The lists below decide
// which controls a plot type may use, so a new plot type has to be checked against each of them.
bool typeIn(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Sets state and access together, so that a control that does not apply is shown both cleared and
// disabled. It emits no clicked signal, so the slots do not write the cleared state into the
// working settings.
void setChecked(QAbstractButton *b, bool on, bool enabled)
{
    b->setChecked(on);
    b->setEnabled(enabled);
}

// Drops the fraction, then limits the result: with 0 and 400, "12.9" gives 12 and "900" gives 400.
// Text that yields no finite number gives low.
int readInteger(const QString &text, int low, int high)
{
    const double v = IntlAtof(text);
    // The clamp works on the double, before the conversion to int, because converting a number too
    // large for int is undefined.
    return std::isfinite(v) ? int(std::clamp(std::trunc(v), double(low), double(high))) : low;
}

// The post-break scale in the codes of the axis scale.
short postScaleCode(short postScale, short axisScale)
{
    // Codes 1 to 4 of the post-break combo become 0 to 3, so Ln goes from 3 to 2. Anything else,
    // above all 0 for Auto, takes the scale of the axis.
    return postScale >= 1 && postScale <= 4 ? short(postScale - 1) : axisScale;
}
} // namespace

// Translates a spacing method into a row of the Auto, Fixed #, Interval combos: 1 gives row 0, 0
// gives row 1 and 2 stays 2. Unknown codes show as Auto.
int AxisOptionsDialog::mapTicIntervalToCombo(int mode)
{
    switch (mode) {
    case 1: return 0;
    case 0: return 1;
    case 2: return 2;
    default: return 0;
    }
}

// The inverse of mapTicIntervalToCombo for the three known codes. An index of -1, sent when a
// combo has no current row, falls to the default and means automatic.
int AxisOptionsDialog::mapTicIntervalComboToValue(int index)
{
    switch (index) {
    case 1: return 0;
    case 2: return 2;
    default: return 1;
    }
}

// Gives the three position buttons captions that name the side the axis belongs to. Plot types in
// the bars list exchange the horizontal and vertical side names.
void AxisOptionsDialog::setPositionLabels()
{
    // The table below has four rows, so a higher axis number keeps the general captions and must
    // not reach the lookup.
    if (currentAxis > 3)
        return;
    const bool bars = typeIn(plotType(), {14, 15, 23, 27});
    using M = MiscStrings;
    // Bottom, Left, Top, Right and their percentages; At Y and At X.
    const M::MiscStringId side[4][2] = {{M::Misc567, M::Misc570}, {M::Misc570, M::Misc567},
                                         {M::Misc573, M::Misc575}, {M::Misc575, M::Misc573}};
    const M::MiscStringId base = side[currentAxis][bars ? 1 : 0];
    // Relies on the id of each percentage string coming directly after the id of its side. Axis 0
    // without bars takes Misc567 and the id after it; with bars it takes Misc570 and the id after
    // that.
    const M::MiscStringId percent = M::MiscStringId(base + 1);
    // The caption for a value depends on the axis number alone and is not exchanged for the bar
    // types.
    const M::MiscStringId at = (currentAxis == 0 || currentAxis == 2) ? M::Misc569 : M::Misc572;
    ui.axisPositionAtBaseButton->setText(GetMiscString(base));
    ui.axisPositionAtPercentButton->setText(GetMiscString(percent));
    ui.axisPositionAtValueButton->setText(GetMiscString(at));
}

// Rebuilds the entries of the link combo for the current axis and plot type. The row number
// doubles as the link type, so the order of the strings is fixed, and the custom entry has to come
// last because it can be absent.
void AxisOptionsDialog::fillLinkCombo()
{
    // clear and addItem move the current row and would otherwise run doAxisLinkingChanged with
    // rows that the user never chose. The earlier blocking state is put back at the end.
    const bool was = ui.axisLinkCombo->blockSignals(true);
    ui.axisLinkCombo->clear();
    if (linkedAxis) {
        for (MiscStrings::MiscStringId id : {MiscStrings::Misc579, MiscStrings::Misc580, MiscStrings::Misc581})
            ui.axisLinkCombo->addItem(GetMiscString(id));
        const int type = plotType();
        const bool noCustomX2 = currentAxis == 2 && ((typeIn(type, {5, 13}) && workingSettings.isNormalProbScale()) ||
                                                     typeIn(type, {4, 9, 10, 12, 14, 15, 22, 23, 24, 25, 26, 27}));
        // Where the second X axis cannot have a custom link, the working link itself is changed to
        // ticks and labels, so the data agrees with the shorter list.
        if (noCustomX2 && workingLink.type == ALink::Custom)
            workingLink.type = ALink::TicksAndLabels;
        if (!noCustomX2 && !typeIn(type, {6, 8}))
            ui.axisLinkCombo->addItem(GetMiscString(MiscStrings::Misc583));
        ui.axisLinkCombo->setEnabled(true);
        // The clamp keeps the row inside the list when an entry is absent: type 3 with three
        // entries shows row 2.
        ui.axisLinkCombo->setCurrentIndex(std::clamp<int>(workingLink.type, 0, ui.axisLinkCombo->count() - 1));
    } else {
        ui.axisLinkCombo->setEnabled(false);
        ui.axisLinkCombo->setCurrentIndex(-1);
    }
    ui.axisLinkCombo->blockSignals(was);
}

// Decides whether the automatic anchor may be chosen. When locked, the box is cleared and disabled
// but limits.autoAnchor keeps its value, so the earlier choice shows again once the lock ends, for
// instance after a return to a linear scale.
void AxisOptionsDialog::setAnchorAutoEnable()
{
    const bool locked = workingAxis.isScaleLogType() ||
                        (typeIn(plotType(), {5, 13}) && workingSettings.isNormalProbScale()) ||
                        (currentAxis == 0 && plotType() == 8);
    setChecked(ui.axisAnchorAutoCheck, locked ? false : workingAxis.limits.autoAnchor, !locked);
}

// Fills the layouts whose flags are set; the three blocks are independent of each other. Setting a
// combo here emits currentIndexChanged, and the slots ignore it only while updatingControls is on,
// which this method does not switch on by itself.
void AxisOptionsDialog::loadLimitsPages()
{
    const ALimits &l = workingAxis.limits;
    const int type = plotType();
    if (basicLimitsShown) {
        ui.axisMinValueEdit->setText(limitText(l.min));
        ui.axisMaxValueEdit->setText(limitText(l.max));
        ui.axisAnchorValueEdit->setText(valueText(l.anchor));
        // A linked axis takes its range from the other axis, so its limits can be read here but
        // not typed.
        for (QLineEdit *e : {ui.axisMinValueEdit, ui.axisMaxValueEdit, ui.axisAnchorValueEdit})
            e->setReadOnly(linkedAxis);
        // A box is ticked when the limit is not fixed. Where automatic limits do not apply, the
        // boxes are cleared and locked while the stored flags stay as they are.
        const bool noAuto = linkedAxis ||
                            (currentAxis == 0 && typeIn(type, {4, 8, 9, 10, 12, 14, 15, 22, 23, 24, 25, 26, 27}));
        setChecked(ui.axisMinAutoCheck, !noAuto && !l.isFixMin(), !noAuto);
        setChecked(ui.axisMaxAutoCheck, !noAuto && !l.isFixMax(), !noAuto);
        setAnchorAutoEnable();
        const bool noReverse = linkedAxis || type == 8;
        setChecked(ui.axisReverseDirectionCheck, !noReverse && workingAxis.reversed, !noReverse);
        ui.axisScaleCombo->setCurrentIndex(std::clamp<int>(workingAxis.scale, 0, 3));
        // Only axes 0 and 1 ask whether the plot type allows a logarithmic scale; for higher axis
        // numbers the link alone decides.
        bool scaleOn = !linkedAxis;
        if (currentAxis == 0)
            scaleOn = scaleOn && workingSettings.PlotTypeAllowsLogAxis(0);
        else if (currentAxis == 1)
            scaleOn = scaleOn && workingSettings.PlotTypeAllowsLogAxis(1);
        ui.axisScaleCombo->setEnabled(scaleOn);
    }
    fillLinkCombo();
    if (histogramLimitsShown) {
        GeneralPlotOptions &g = workingSettings.generalOptions;
        HistogramOptions &h = g.histogramOptions;
        // Loading can change the working settings here: if neither reference bit is set, the edge
        // is chosen, so that one radio button of the pair is always selected.
        if (!(h.bits & (HistogramOptions::ReferenceIsMiddle | HistogramOptions::ReferenceIsEdge)))
            h.setBit(HistogramOptions::ReferenceIsEdge);
        ui.histAxisRefLocMiddleButton->setChecked(h.bits & HistogramOptions::ReferenceIsMiddle);
        ui.histAxisRefLocEdgeButton->setChecked(h.bits & HistogramOptions::ReferenceIsEdge);
        if (shownDataType == 1) {
            // For this data type the bin size is a span of time, so it is shown as relative time
            // on a copy of the label format. storeLimitsPages builds the same format; the two have
            // to stay alike or the text would be read differently from how it was written.
            LabelFormat f = workingAxis.labelFormat;
            f.setIsRelativeTime(true);
            f.timeFormat = 0;
            f.digits = 5;
            ui.histAxisBinSizeEdit->setText(mpf2a(g.binSize, f, MP::DateTimeType, true, true, false));
        } else {
            ui.histAxisBinSizeEdit->setText(IntlFtoa(g.binSize, 12, 2, false));
        }
        ui.histAxisRefValueEdit->setText(IntlFtoa(g.binReference, 12, 2, false));
        ui.histAxisExpandYesButton->setChecked(h.bits & HistogramOptions::ExpandAxis);
        // Both buttons are set because the checked button of an exclusive group cannot be cleared
        // by setChecked(false); only checking the other one moves the choice.
        ui.histAxisExpandNoButton->setChecked(!(h.bits & HistogramOptions::ExpandAxis));
        ui.histAxisBinsAddMaxEdit->setText(QString::number(g.binsAddedToMax));
        ui.histAxisBinsSubMinEdit->setText(QString::number(g.binsSubtractedFromMin));
        ui.histAxisReverseDirectionCheck->setChecked(workingAxis.reversed);
    }
    if (bubbleLimitsShown) {
        ui.bubbleAxisMinEdit->setText(valueText(l.min));
        ui.bubbleAxisMaxEdit->setText(valueText(l.max));
        ui.bubbleAxisAnchorEdit->setText(valueText(l.anchor));
        ui.bubbleAxisMaxSizeEdit->setText(QString::number(workingSettings.generalOptions.maxBubbleSize));
        setChecked(ui.bubbleAxisMaxAutoCheck, !l.isFixMax(), true);
        setChecked(ui.bubbleAxisMinAutoCheck, !l.isFixMin(), true);
        setChecked(ui.bubbleAxisAnchorAutoCheck, l.autoAnchor, true);
        setChecked(ui.bubbleAxisReverseDirectionCheck, workingAxis.reversed, true);
        ui.bubbleAxisLevelsCombo->setCurrentIndex(mapTicIntervalToCombo(workingAxis.majorTics.spacingMethod));
        ui.bubbleAxisScaleCombo->setCurrentIndex(workingSettings.generalOptions.bubbleSizeByArea == 1 ? 0 : 1);
    }
}

// Reads back only fields the user has edited. The text of an untouched field can be a rounded form
// of the stored value, and parsing it again would lose digits.
void AxisOptionsDialog::storeLimitsPages()
{
    ALimits &l = workingAxis.limits;
    if (basicLimitsShown) {
        if (edited(ui.axisMinValueEdit))
            l.min = limitValue(ui.axisMinValueEdit->text());
        if (edited(ui.axisMaxValueEdit))
            l.max = limitValue(ui.axisMaxValueEdit->text());
        if (edited(ui.axisAnchorValueEdit))
            l.anchor = textValue(ui.axisAnchorValueEdit->text());
    }
    if (histogramLimitsShown) {
        GeneralPlotOptions &g = workingSettings.generalOptions;
        if (edited(ui.histAxisBinSizeEdit)) {
            double size = 0;
            if (shownDataType == 1) {
                LabelFormat f = workingAxis.labelFormat;
                f.setIsRelativeTime(true);
                f.timeFormat = 0;
                f.digits = 5;
                size = mpa2f(ui.histAxisBinSizeEdit->text(), f, MP::DateTimeType);
            } else {
                size = IntlAtof(ui.histAxisBinSizeEdit->text());
            }
            // The sign is dropped and zero becomes 1, so "-0.5" stores 0.5 and "0" stores 1. The
            // branch below gives a stored zero the same treatment when the field was not edited.
            g.binSize = std::fabs(size) == 0 ? 1 : std::fabs(size);
        } else if (g.binSize == 0) {
            g.binSize = 1;
        }
        if (edited(ui.histAxisRefValueEdit))
            g.binReference = IntlAtof(ui.histAxisRefValueEdit->text());
        // Saturated into 16 bits; a negative count is none.
        if (edited(ui.histAxisBinsAddMaxEdit))
            g.binsAddedToMax = short(readInteger(ui.histAxisBinsAddMaxEdit->text(), 0, 32767));
        if (edited(ui.histAxisBinsSubMinEdit))
            g.binsSubtractedFromMin = short(readInteger(ui.histAxisBinsSubMinEdit->text(), 0, 32767));
        // Set whenever the histogram page is stored, even if no field was edited.
        g.histogramOptions.setBit(HistogramOptions::SizeChosen);
    }
    if (bubbleLimitsShown) {
        if (edited(ui.bubbleAxisMinEdit))
            l.min = textValue(ui.bubbleAxisMinEdit->text());
        if (edited(ui.bubbleAxisMaxEdit))
            l.max = textValue(ui.bubbleAxisMaxEdit->text());
        if (edited(ui.bubbleAxisAnchorEdit))
            l.anchor = textValue(ui.bubbleAxisAnchorEdit->text());
        if (edited(ui.bubbleAxisNumLevelsEdit)) {
            ATics &t = workingAxis.majorTics;
            // The count is kept as a 32-bit integer but readTickNumber works on a double, so it
            // passes through a local variable and is copied back.
            double count = t.intervalCount;
            readTickNumber(ui.bubbleAxisNumLevelsEdit->text(), t.spacingMethod, t.step, count, l.stepUnit);
            t.intervalCount = qint32(count);
        }
        // Sizes outside the range are moved to its ends: 1 becomes 3 and 500 becomes 300.
        if (edited(ui.bubbleAxisMaxSizeEdit))
            workingSettings.generalOptions.maxBubbleSize = short(readInteger(ui.bubbleAxisMaxSizeEdit->text(), 3, 300));
    }
}

void AxisOptionsDialog::loadPositionPage()
{
    const AxisPosition &p = workingAxis.position;
    ui.axisPositionNoAxisButton->setChecked(workingAxis.noAxis());
    ui.axisPositionAtBaseButton->setChecked(p.mode == 0);
    ui.axisPositionAtPercentButton->setChecked(p.mode == 1);
    ui.axisPositionAtValueButton->setChecked(p.mode == 2);
    LabelFormat f = displayFormat();
    f.notation = 1;
    f.digits = 5;
    ui.axisPositionPercentEdit->setText(mpf2a(p.percent, f, MP::DoubleType, false, true, true));
    // The percentage has already been written, so these changes affect only the value field, which
    // gets another notation and one more digit on a normal probability axis.
    if (isNormalProbAxis()) {
        f.notation = 2;
        f.digits = 6;
    }
    ui.axisPositionAtValueEdit->setText(mpf2a(p.value, f, conversionKind(), false, true, true));
    // Exchanging the axes is not offered for a linked axis or these plot types; the box is then
    // cleared, but swapAxes itself is not touched.
    const bool noSwap = linkedAxis || typeIn(plotType(), {6, 7, 8, 9, 10, 14, 15, 18, 19, 22, 23, 26, 27, 29});
    setChecked(ui.axisPositionExchangeXYButton, !noSwap && workingSettings.axisOptions.swapAxes, !noSwap);
}

void AxisOptionsDialog::storePositionPage()
{
    AxisPosition &p = workingAxis.position;
    if (edited(ui.axisPositionPercentEdit))
        p.percent = std::clamp(mpa2f(ui.axisPositionPercentEdit->text(), parseFormat(), MP::DoubleType), -200.0, 200.0);
    if (edited(ui.axisPositionAtValueEdit)) {
        p.value = textValue(ui.axisPositionAtValueEdit->text());
        // On a normal probability scale 0 and 100 percent lie infinitely far out, so a typed 100
        // is stored as 99.9999.
        if (isNormalProbAxis())
            p.value = std::clamp(p.value, 0.0001, 99.9999);
    }
}

// ---- limits slots

void AxisOptionsDialog::doAxisScaleChanged(int index)
{
    // The index test stops both the -1 of an empty selection and the repeat of the current scale,
    // which would otherwise reset tick settings for nothing.
    if (updatingControls || index < 0 || index == workingAxis.scale)
        return;
    const bool wasLog = workingAxis.isScaleLogType();
    const bool nowLog = Axis::isScaleLogType(index);
    ABreakInfo &b = workingAxis.breakInfo;
    const bool was = updatingControls;
    updatingControls = true;
    if (!wasLog && nowLog) {
        // Tick spacing is reset only when the kind of scale changes. Going from linear to Log
        // fixes the counts, with ten minor intervals; going from Log to Ln touches neither branch
        // and keeps the ticks.
        workingAxis.majorTics.spacingMethod = ATics::FixedCount;
        workingAxis.minorTics.spacingMethod = ATics::FixedCount;
        workingAxis.minorTics.intervalCount = 10;
        ui.axisTicksMinorNumEdit->setText(QStringLiteral("10"));
        // The new text comes from the program and matches the stored count, so the field no longer
        // counts as edited and the store step need not parse it.
        editedFields.remove(ui.axisTicksMinorNumEdit);
        // A post-break scale of 0 follows the axis, so that part becomes logarmithic too and its
        // ticks start afresh. A scale chosen explicitly keeps its own ticks.
        if (b.postScale == 0) {
            b.postMajorMethod = ATics::Automatic;
            b.postMinorMethod = ATics::Automatic;
            b.postMinorIntervals = 10;
            ui.axisBreakMinorTickEdit->setText(QStringLiteral("10"));
            editedFields.remove(ui.axisBreakMinorTickEdit);
            ui.axisBreakMajorTickCombo->setCurrentIndex(0);
            ui.axisBreakMinorTickCombo->setCurrentIndex(0);
        }
    } else if (wasLog && !nowLog) {
        workingAxis.majorTics.spacingMethod = ATics::Automatic;
        workingAxis.minorTics.spacingMethod = ATics::Automatic;
    }
    workingAxis.scale = short(index);
    // Has to follow the assignment of the new scale, because an automatic post-break scale copies
    // its code from the axis.
    b.postScaleCode = postScaleCode(b.postScale, workingAxis.scale);
    ui.axisTicksMajorNumCombo->setCurrentIndex(mapTicIntervalToCombo(workingAxis.majorTics.spacingMethod));
    ui.axisTicksMinorNumCombo->setCurrentIndex(mapTicIntervalToCombo(workingAxis.minorTics.spacingMethod));
    updatingControls = was;
    setAxisTicksGroupEnable();
    setBreakTickLock();
    const int type = plotType();
    // The scale is carried over to the opposite axis, Y to y2 and X to x2, except for the plot
    // types listed.
    if (currentAxis == 1 && !typeIn(type, {7, 19, 22, 23, 29}))
        workingSettings.axisOptions.y2.scale = short(index);
    else if (currentAxis == 0 && !typeIn(type, {18, 19}))
        workingSettings.axisOptions.x2.scale = short(index);
    setAnchorAutoEnable();
}

void AxisOptionsDialog::doAxisLinkingChanged(int index)
{
    if (updatingControls || !linkedAxis || index < 0 || index == workingLink.type)
        return;
    workingLink.type = short(index);
    setAxisTicksGroupEnable();
    setLabelNumberGroupEnable();
    setAxisColorGroupEnable();
}

// Opens the formula dialog whenever the custom entry is picked, even if it was current already.
// The change slot is called first if the link type has not been updated yet.
void AxisOptionsDialog::doAxisLinkingActivated(int index)
{
    if (updatingControls || !linkedAxis || index != ALink::Custom)
        return;
    if (workingLink.type != ALink::Custom)
        doAxisLinkingChanged(index);
    AxisFormula formula(workingLink, currentAxis == 2, workingAxis.isScaleLinearType(), this);
    DataDialogRunner::exec(formula);
    // A custom link needs visible labels to be of use, so labels that were off return to automatic
    // placement after the dialog closes. The guard keeps the combo's own slot from running.
    if (workingAxis.labelPlacement == Axis::NoLabels) {
        workingAxis.labelPlacement = Axis::AutomaticLabels;
        const bool was = updatingControls;
        updatingControls = true;
        ui.axisLabelsPlacementCombo->setCurrentIndex(0);
        updatingControls = was;
    }
}

// The stored flag means fixed while the box means automatic, so a tick clears the flag.
void AxisOptionsDialog::doAxisMaxAutoClicked(bool ticked)
{
    if (updatingControls)
        return;
    ticked ? workingAxis.limits.clearFixMax() : workingAxis.limits.setFixMax();
}

void AxisOptionsDialog::doAxisMinAutoClicked(bool ticked)
{
    if (updatingControls)
        return;
    ticked ? workingAxis.limits.clearFixMin() : workingAxis.limits.setFixMin();
}

void AxisOptionsDialog::doAxisAnchorAutoClicked(bool ticked)
{
    if (!updatingControls)
        workingAxis.limits.autoAnchor = ticked;
}

void AxisOptionsDialog::doAxisReverseDirectionClicked(bool ticked)
{
    if (!updatingControls)
        workingAxis.reversed = ticked;
}

// Typing a limit implies that it is fixed. The flag and the box are set separately because
// setChecked emits no clicked signal and so does not reach doAxisMaxAutoClicked.
void AxisOptionsDialog::doAxisMaxEdited(const QString &)
{
    if (updatingControls)
        return;
    workingAxis.limits.setFixMax();
    ui.axisMaxAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doAxisMinEdited(const QString &)
{
    if (updatingControls)
        return;
    workingAxis.limits.setFixMin();
    ui.axisMinAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doAxisAnchorEdited(const QString &)
{
    if (updatingControls)
        return;
    workingAxis.limits.autoAnchor = false;
    ui.axisAnchorAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doBubbleMaxValueEdited(const QString &)
{
    if (updatingControls)
        return;
    workingAxis.limits.setFixMax();
    ui.bubbleAxisMaxAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doBubbleMinValueEdited(const QString &)
{
    if (updatingControls)
        return;
    workingAxis.limits.setFixMin();
    ui.bubbleAxisMinAutoCheck->setChecked(false);
}

void AxisOptionsDialog::doBubbleAnchorValueEdited(const QString &)
{
    if (updatingControls)
        return;
    workingAxis.limits.autoAnchor = false;
    ui.bubbleAxisAnchorAutoCheck->setChecked(false);
}

// The two reference bits exclude each other, so setting one has to clear the other;
// doHistRefValueEdge is the mirror image.
void AxisOptionsDialog::doHistRefValueMiddle(bool on)
{
    if (updatingControls || !on)
        return;
    HistogramOptions &h = workingSettings.generalOptions.histogramOptions;
    h.setBit(HistogramOptions::ReferenceIsMiddle);
    h.clearBit(HistogramOptions::ReferenceIsEdge);
}

void AxisOptionsDialog::doHistRefValueEdge(bool on)
{
    if (updatingControls || !on)
        return;
    HistogramOptions &h = workingSettings.generalOptions.histogramOptions;
    h.setBit(HistogramOptions::ReferenceIsEdge);
    h.clearBit(HistogramOptions::ReferenceIsMiddle);
}

void AxisOptionsDialog::doHistExpandYes(bool on)
{
    if (!updatingControls && on)
        workingSettings.generalOptions.histogramOptions.setBit(HistogramOptions::ExpandAxis);
}

void AxisOptionsDialog::doHistExpandNo(bool on)
{
    if (!updatingControls && on)
        workingSettings.generalOptions.histogramOptions.clearBit(HistogramOptions::ExpandAxis);
}

// Entering a number of extra bins makes sense only with expansion on, so the bit and the Yes
// button follow the typing. The number itself is read in storeLimitsPages.
void AxisOptionsDialog::doHistBinsEdited(const QString &)
{
    if (updatingControls)
        return;
    workingSettings.generalOptions.histogramOptions.setBit(HistogramOptions::ExpandAxis);
    ui.histAxisExpandYesButton->setChecked(true);
}

void AxisOptionsDialog::doBubbleLevelsComboChanged(int index)
{
    if (!updatingControls)
        workingAxis.majorTics.spacingMethod = short(mapTicIntervalComboToValue(index));
}

void AxisOptionsDialog::doBubbleLevelsValueEdited(const QString &text)
{
    if (updatingControls)
        return;
    // A reference into the axis, so a mode that typedTickCount changes is changed in the working
    // settings directly. If it returns false the combo is left alone.
    short &mode = workingAxis.majorTics.spacingMethod;
    if (!typedTickCount(text, mode))
        return;
    const bool was = updatingControls;
    updatingControls = true;
    ui.bubbleAxisLevelsCombo->setCurrentIndex(mapTicIntervalToCombo(mode));
    updatingControls = was;
}

void AxisOptionsDialog::doBubbleScaleComboChanged(int index)
{
    if (!updatingControls)
        workingSettings.generalOptions.bubbleSizeByArea = index == 0 ? 1 : 0;
}

void AxisOptionsDialog::doPositionClicked(int mode)
{
    if (!updatingControls)
        workingAxis.position.mode = short(mode);
}

void AxisOptionsDialog::doAxisPositionPercentEdited(const QString &)
{
    if (updatingControls)
        return;
    workingAxis.position.mode = AxisPosition::ByPercent;
    ui.axisPositionAtPercentButton->setChecked(true);
}

void AxisOptionsDialog::doAxisPositionValueEdited(const QString &)
{
    if (updatingControls)
        return;
    workingAxis.position.mode = AxisPosition::AtValue;
    ui.axisPositionAtValueButton->setChecked(true);
}

void AxisOptionsDialog::doNoAxisClicked(bool ticked)
{
    if (updatingControls)
        return;
    ticked ? workingAxis.SetNoAxis() : workingAxis.ClearNoAxis();
}

void AxisOptionsDialog::doSwapXYClicked(bool ticked)
{
    if (!updatingControls)
        workingSettings.axisOptions.swapAxes = ticked;
}

// ---- breaks

QString AxisOptionsDialog::NumToAxisBreakPosition(double value)
{
    // Zero is shown as a word and not as a number. AxisBreakPositionToNum accepts the same word in
    // any letter case, and empty text too, as 0.
    if (value == 0)
        return GetMiscString(MiscStrings::Misc577);
    LabelFormat f;
    f.notation = 1;
    f.digits = 2;
    return mpf2a(value, f, MP::DoubleType, false, true, true);
}

double AxisOptionsDialog::AxisBreakPositionToNum(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(GetMiscString(MiscStrings::Misc577), Qt::CaseInsensitive) == 0)
        return 0;
    LabelFormat f;
    f.notation = 1;
    f.digits = 2;
    return mpa2f(t, f, MP::DoubleType);
}

// Tells whether this axis can have a break at all. setShowAxisBreak and loadBreaksPage both ask
// here, so the box and the stored flag follow one rule.
bool AxisOptionsDialog::breakAllowed() const
{
    const int type = plotType();
    return !linkedAxis && !typeIn(type, {3, 6, 8}) && !(currentAxis == 3 && type == 29) &&
           !(currentAxis == 0 && typeIn(type, {4, 12, 24, 25}));
}

// Called by the break slots so that changing a setting also switches the break on. Where breaks
// are not allowed it leaves both the flag and the box alone.
void AxisOptionsDialog::setShowAxisBreak(bool on, bool tick)
{
    if (!breakAllowed())
        return;
    workingAxis.breakInfo.enabled = on;
    if (tick)
        ui.axisBreakShowBreakCheck->setChecked(on);
}

// Ticks after the break cannot be chosen when that part is logarithmic, either by its own scale or
// because scale 0 follows a logarithmic axis. It has to be called again after a change to either
// scale.
void AxisOptionsDialog::setBreakTickLock()
{
    const ABreakInfo &b = workingAxis.breakInfo;
    const bool locked = linkedAxis || plotType() == 6 || (b.postScale == 0 && workingAxis.isScaleLogType()) ||
                        b.isPostBreakScaleLogType() || (currentAxis == 3 && plotType() == 29);
    ui.axisBreakMajorTickCombo->setEnabled(!locked);
    ui.axisBreakMinorTickCombo->setEnabled(!locked);
    ui.axisBreakMajorTickEdit->setReadOnly(locked);
    ui.axisBreakMinorTickEdit->setReadOnly(locked);
}

void AxisOptionsDialog::loadBreaksPage()
{
    const ABreakInfo &b = workingAxis.breakInfo;
    const int type = plotType();
    const bool allowed = breakAllowed();
    setChecked(ui.axisBreakShowBreakCheck, allowed && b.enabled, allowed);
    ui.axisBreakOmitFromEdit->setText(limitText(b.omitFrom));
    ui.axisBreakOmitToEdit->setText(limitText(b.omitTo));
    ui.axisBreakPositionEdit->setText(NumToAxisBreakPosition(b.position));
    ui.axisBreakGapWidthEdit->setText(QString::number(qRound(b.gapWidth)));
    ui.axisBreakCapLenthEdit->setText(QString::number(qRound(b.capLength)));
    // This lock is narrower than breakAllowed: with plot type 3, for example, the box is disabled
    // but the fields can still be edited.
    const bool locked = linkedAxis || type == 6;
    for (QLineEdit *e : {ui.axisBreakOmitFromEdit, ui.axisBreakOmitToEdit, ui.axisBreakPositionEdit,
                         ui.axisBreakGapWidthEdit, ui.axisBreakCapLenthEdit})
        e->setReadOnly(locked);
    ui.axisBreakGapStyleCombo->setCurrentIndex(std::clamp<int>(b.gapStyle, 0, 3));
    ui.axisBreakGapStyleCombo->setEnabled(!locked && !(currentAxis == 3 && type == 29));
    ui.axisBreakPostBreakIntervalCombo->setCurrentIndex(std::clamp<int>(b.postScale, 0, 4));
    bool postOn = !locked;
    if (postOn) {
        switch (currentAxis) {
        case 3: postOn = type != 29; break;
        case 1: postOn = !typeIn(type, {9, 15}); break;
        case 0: postOn = !typeIn(type, {5, 9, 10, 13, 14, 15, 22, 23, 26, 27}); break;
        default: break;
        }
    }
    ui.axisBreakPostBreakIntervalCombo->setEnabled(postOn);
    ui.axisBreakMajorTickCombo->setCurrentIndex(mapTicIntervalToCombo(b.postMajorMethod));
    // The break keeps its tick values as separate members, so they are gathered in a temporary
    // ATics that tickNumberText can turn into text. The count is rounded on the way, since it is
    // stored as a double.
    ATics post;
    post.spacingMethod = b.postMajorMethod;
    post.step = b.postMajorStep;
    post.intervalCount = qint32(std::lround(b.postMajorIntervals));
    ui.axisBreakMajorTickEdit->setText(tickNumberText(post, b.postStepUnit));
    ui.axisBreakMinorTickCombo->setCurrentIndex(b.postMinorMethod == ATics::FixedCount ? 1 : 0);
    ui.axisBreakMinorTickEdit->setText(QString::number(std::lround(b.postMinorIntervals)));
    setBreakTickLock();
}

void AxisOptionsDialog::storeBreaksPage()
{
    ABreakInfo &b = workingAxis.breakInfo;
    if (edited(ui.axisBreakOmitFromEdit))
        b.omitFrom = limitValue(ui.axisBreakOmitFromEdit->text());
    if (edited(ui.axisBreakOmitToEdit))
        b.omitTo = limitValue(ui.axisBreakOmitToEdit->text());
    // The ends of the gap are put in order even if typed the wrong way round: 80 to 20 is stored
    // as 20 to 80.
    if (b.omitTo < b.omitFrom)
        std::swap(b.omitFrom, b.omitTo);
    if (edited(ui.axisBreakPositionEdit))
        b.position = std::clamp(AxisBreakPositionToNum(ui.axisBreakPositionEdit->text()), 0.0, 100.0);
    if (edited(ui.axisBreakGapWidthEdit))
        b.gapWidth = readInteger(ui.axisBreakGapWidthEdit->text(), 0, 400);
    if (edited(ui.axisBreakCapLenthEdit))
        b.capLength = readInteger(ui.axisBreakCapLenthEdit->text(), 0, 400);
    // Major ticks are read before minor ones, because the limit below uses the new major count.
    if (edited(ui.axisBreakMajorTickEdit))
        readTickNumber(ui.axisBreakMajorTickEdit->text(), b.postMajorMethod, b.postMajorStep, b.postMajorIntervals,
                       b.postStepUnit);
    if (edited(ui.axisBreakMinorTickEdit) || edited(ui.axisBreakMajorTickEdit)) {
        double minor = edited(ui.axisBreakMinorTickEdit) ? readInteger(ui.axisBreakMinorTickEdit->text(), 1, 1000000)
                                                         : b.postMinorIntervals;
        const double major = std::max(1.0, b.postMajorIntervals);
        // Keeps major times minor at about 1000 or below. With 20 major intervals, 100 minor ones
        // would make 2000, so the minor count becomes 50. Editing the major field alone can lower
        // the stored minor count in the same way.
        if (major * minor > 1000)
            minor = std::round(1000 / major);
        // Over 2000 major ticks the share rounds to 0; one minor interval is the least.
        b.postMinorIntervals = std::max(1.0, minor);
    }
}

void AxisOptionsDialog::doAxisShowBreakClicked(bool ticked)
{
    if (!updatingControls)
        workingAxis.breakInfo.enabled = ticked;
}

void AxisOptionsDialog::doAxisBreakGapStyleChanged(int index)
{
    if (updatingControls)
        return;
    workingAxis.breakInfo.gapStyle = short(index);
    setShowAxisBreak(true, true);
}

void AxisOptionsDialog::doAxisBreakPostIntervalChanged(int index)
{
    ABreakInfo &b = workingAxis.breakInfo;
    if (updatingControls || index < 0 || index == b.postScale)
        return;
    const bool was = updatingControls;
    updatingControls = true;
    // A new post-break scale starts with automatic ticks. The combos are set under the guard so
    // that their slots do not run in the middle of the change.
    b.postMajorMethod = ATics::Automatic;
    b.postMinorMethod = ATics::Automatic;
    ui.axisBreakMajorTickCombo->setCurrentIndex(0);
    ui.axisBreakMinorTickCombo->setCurrentIndex(0);
    updatingControls = was;
    b.postScale = short(index);
    b.postScaleCode = postScaleCode(b.postScale, workingAxis.scale);
    setShowAxisBreak(true, true);
    setBreakTickLock();
}

void AxisOptionsDialog::doAxisBreakMajorTickChanged(int index)
{
    if (updatingControls)
        return;
    workingAxis.breakInfo.postMajorMethod = short(mapTicIntervalComboToValue(index));
    setShowAxisBreak(true, true);
}

void AxisOptionsDialog::doAxisBreakMinorTickChanged(int index)
{
    if (updatingControls)
        return;
    workingAxis.breakInfo.postMinorMethod = short(mapTicIntervalComboToValue(index));
    setShowAxisBreak(true, true);
}

void AxisOptionsDialog::doAxisBreakFieldEdited(const QString &)
{
    // The link is tested here as well, though setShowAxisBreak would refuse a linked axis through
    // breakAllowed.
    if (updatingControls || linkedAxis)
        return;
    setShowAxisBreak(true, true);
}

void AxisOptionsDialog::doAxisBreakMajorNumEdited(const QString &text)
{
    if (updatingControls)
        return;
    short &mode = workingAxis.breakInfo.postMajorMethod;
    // The result is not needed: the combo is matched to the mode whether or not the text changed
    // it, and the break is switched on either way.
    typedTickCount(text, mode);
    const bool was = updatingControls;
    updatingControls = true;
    ui.axisBreakMajorTickCombo->setCurrentIndex(mapTicIntervalToCombo(mode));
    updatingControls = was;
    setShowAxisBreak(true, true);
}

void AxisOptionsDialog::doAxisBreakMinorNumEdited(const QString &)
{
    if (updatingControls)
        return;
    ABreakInfo &b = workingAxis.breakInfo;
    // Typing a minor count only has to leave the automatic mode; a mode that is already fixed
    // stays, and the combo is not touched.
    if (b.postMinorMethod == ATics::Automatic) {
        b.postMinorMethod = ATics::FixedCount;
        const bool was = updatingControls;
        updatingControls = true;
        ui.axisBreakMinorTickCombo->setCurrentIndex(1);
        updatingControls = was;
    }
    setShowAxisBreak(true, true);
}
