/*
 * Builds the eight option pages in code and moves values between their controls and a working copy
 * of the general options. setAllControlValues() fills the controls from that copy;
 * getAllControlValues() reads them back, limits them and answers how much of the plot has to be
 * rebuilt. Preview, OK and a Cancel after a Preview all go through that reading before they write
 * the settings. Two change flags stay set once raised, so a later reading still asks for the
 * larger rebuild. runPlotOptionsDialog() wraps the dialog in a session and passes the mode on to
 * its caller.
 */
#include "dialogs/plot/PlotOptionsDialog.h"

#include "shell/MPApplication.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "widgets/pickers/Previews.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

// Shared by all instances, so the dialog reopens where the last OK left it for as long as the
// program runs.
QByteArray PlotOptionsDialog::m_geometry;

namespace
{

// A field without a validator: text that is not a base-10 integer is 0, and
// the value saturates at the field's bounds.
short readClamped(const QLineEdit *edit, qint64 low, qint64 high)
{
    // toLongLong() also fails on fractions, on an empty field and on numbers beyond 64 bits, and
    // these count as 0 as well. The clamp then lifts 0 to the lower bound: with bounds 1 and
    // 10000, the text 2.5 gives 1 and 20000 gives 10000. Callers must keep both bounds within the
    // range of a short, or the cast would change the value.
    bool ok = false;
    qint64 v = edit->text().trimmed().toLongLong(&ok, 10);
    if (!ok)
        v = 0;
    return short(std::clamp(v, low, high));
}

// The edit is created with the page as its parent, but adding it to the row's layout moves it into
// the row, which then owns it.
QWidget *percentField(QLineEdit *edit, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    edit->setMaximumWidth(80);
    h->addWidget(edit);
    h->addWidget(new QLabel(QStringLiteral("%"), row));
    h->addStretch();
    return row;
}

// Puts the new button into the group, which makes it exclusive with the others there, and into the
// layout. The group does not own its buttons; the parent widget does.
QRadioButton *radio(const QString &text, QButtonGroup *group, QLayout *layout, QWidget *parent)
{
    auto *b = new QRadioButton(text, parent);
    group->addButton(b);
    layout->addWidget(b);
    return b;
}

} // namespace

// The settings and the mode are held by reference, so both must outlive the dialog.
// originalOptions serves to detect a new histogram method or probability scale, and is what Cancel
// restores after a Preview. originalSettings is kept as well because a rebuild can change the X
// axis options, which lie outside the general options.
PlotOptionsDialog::PlotOptionsDialog(PlotSettings &s, int &mode, Plot *p, QWidget *parent, PlotDialogSession *ses)
    : QDialog(parent), settings(s), rebuildMode(mode), plot(p), session(ses), originalSettings(s),
      hasPlot(p != nullptr), workingOptions(s.generalOptions), originalOptions(s.generalOptions)
{
    buildForm();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    init();
}

PlotOptionsDialog::~PlotOptionsDialog() = default;

// The pages are added in the order of the list entries and of the Page enum. groupListChanged()
// uses the list row directly as the page index, and getInitialPlotPane() returns the enum value as
// a row, so a new page has to take the same position in all three.
void PlotOptionsDialog::buildForm()
{
    setObjectName(QStringLiteral("PlotOptions"));
    setWindowTitle(tr("Plot Options"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    ui.plotGroupList = new QListWidget(this);
    ui.plotGroupList->addItems({tr("General"), tr("Bar"), tr("Histogram"), tr("Pie"), tr("Polar"), tr("Probability"),
                                tr("Step"), tr("Dot")});
    ui.plotGroupList->setFixedWidth(110);
    top->addWidget(ui.plotGroupList);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    top->addWidget(line);
    ui.controlStack = new QStackedWidget(this);
    top->addWidget(ui.controlStack, 1);
    outer->addLayout(top);

    // The stack owns the pages and numbers them in the order of these calls.
    const auto page = [this] {
        auto *w = new QWidget(ui.controlStack);
        ui.controlStack->addWidget(w);
        return w;
    };
    const auto edit = [](QWidget *parent) {
        auto *e = new QLineEdit(parent);
        e->setMaximumWidth(80);
        return e;
    };

    // General
    {
        QWidget *w = page();
        auto *v = new QVBoxLayout(w);
        ui.missingDataCheck = new QCheckBox(tr("Missing Data Breaks"), w);
        v->addWidget(ui.missingDataCheck);
        auto *f = new QFormLayout;
        ui.lineThicknessEdit = edit(w);
        ui.markerThicknessEdit = edit(w);
        ui.defaultMarkerSizeEdit = edit(w);
        ui.errorBarLengthEdit = edit(w);
        f->addRow(tr("Line Thickness:"), percentField(ui.lineThicknessEdit, w));
        f->addRow(tr("Marker Thickness:"), percentField(ui.markerThicknessEdit, w));
        f->addRow(tr("Default Marker Size:"), ui.defaultMarkerSizeEdit);
        f->addRow(tr("Error Bar Length:"), ui.errorBarLengthEdit);
        v->addLayout(f);
        v->addStretch();
    }
    // Bar
    {
        QWidget *w = page();
        auto *v = new QVBoxLayout(w);
        auto *f = new QFormLayout;
        ui.columnOffsetEdit = edit(w);
        f->addRow(tr("Column Offset:"), percentField(ui.columnOffsetEdit, w));
        v->addLayout(f);
        ui.drawColumnFrameCheck = new QCheckBox(tr("Draw Column Frame"), w);
        ui.adjustLogBaselineCheck = new QCheckBox(tr("Adjust Log Baseline"), w);
        ui.blackColumnFrameCheck = new QCheckBox(tr("Black Column Frame"), w);
        v->addWidget(ui.drawColumnFrameCheck);
        v->addWidget(ui.adjustLogBaselineCheck);
        v->addWidget(ui.blackColumnFrameCheck);
        auto *box = new QGroupBox(tr("Summary Column Plot"), w);
        auto *bf = new QFormLayout(box);
        ui.summaryCombo = new QComboBox(box);
        // The index of the entry is what goes into summaryStatistic, from 0 for Mean to 13 for
        // Kurtosis. Reordering the entries or inserting one in between would change the meaning of
        // stored values.
        ui.summaryCombo->addItems({tr("Mean"), tr("Median"), tr("First"), tr("Last"), tr("Minimum"), tr("Maximum"),
                                   tr("Sum"), tr("Count"), tr("RMS"), tr("Std Deviation"), tr("Variance"),
                                   tr("Std Error"), tr("Skewness"), tr("Kurtosis")});
        bf->addRow(tr("Display:"), ui.summaryCombo);
        v->addWidget(box);
        v->addStretch();
    }
    // Histogram
    {
        QWidget *w = page();
        auto *v = new QVBoxLayout(w);
        auto *method = new QGroupBox(tr("Create a Histogram by:"), w);
        auto *mv = new QVBoxLayout(method);
        auto *methodGroup = new QButtonGroup(w);
        ui.binSizeButton = radio(tr("Specifying the Bin Size"), methodGroup, mv, method);
        ui.numberOfBinsButton = radio(tr("Specifying the Number of Bins"), methodGroup, mv, method);
        v->addWidget(method);
        auto *count = new QGroupBox(tr("Number of Bins:"), w);
        auto *cv = new QVBoxLayout(count);
        // A second group keeps this choice independent of the method above, so one button in each
        // can be checked at the same time.
        auto *countGroup = new QButtonGroup(w);
        ui.autoNumberButton = radio(tr("Auto"), countGroup, cv, count);
        auto *fixedRow = new QHBoxLayout;
        // Made by hand and not with radio(), because the button goes into a row together with its
        // edit field.
        ui.fixedNumberButton = new QRadioButton(tr("Fixed"), count);
        countGroup->addButton(ui.fixedNumberButton);
        ui.fixedNumberEdit = edit(count);
        fixedRow->addWidget(ui.fixedNumberButton);
        fixedRow->addWidget(ui.fixedNumberEdit);
        fixedRow->addStretch();
        cv->addLayout(fixedRow);
        v->addWidget(count);
        v->addStretch();
    }
    // Pie
    {
        QWidget *w = page();
        auto *v = new QVBoxLayout(w);
        ui.drawPieFrameCheck = new QCheckBox(tr("Draw Pie Frame"), w);
        ui.showPieValuesCheck = new QCheckBox(tr("Display Pie Values"), w);
        v->addWidget(ui.drawPieFrameCheck);
        v->addWidget(ui.showPieValuesCheck);
        v->addStretch();
    }
    // Polar
    {
        QWidget *w = page();
        auto *v = new QVBoxLayout(w);
        auto *format = new QGroupBox(tr("Data Format:"), w);
        auto *fv = new QVBoxLayout(format);
        auto *formatGroup = new QButtonGroup(w);
        ui.rThetaButton = radio(tr("Theta, R"), formatGroup, fv, format);
        ui.xyButton = radio(tr("X, Y"), formatGroup, fv, format);
        v->addWidget(format);
        auto *grid = new QGroupBox(tr("Grid Type:"), w);
        auto *gv = new QVBoxLayout(grid);
        auto *gridGroup = new QButtonGroup(w);
        ui.circleGridButton = radio(tr("Circle"), gridGroup, gv, grid);
        ui.squareGridButton = radio(tr("Square"), gridGroup, gv, grid);
        v->addWidget(grid);
        auto *f = new QFormLayout;
        ui.referenceAngleEdit = edit(w);
        f->addRow(tr("Reference Angle:"), ui.referenceAngleEdit);
        v->addLayout(f);
        auto *directionGroup = new QButtonGroup(w);
        ui.clockwiseButton = radio(tr("Clockwise"), directionGroup, v, w);
        ui.counterclockwiseButton = radio(tr("Counter-Clockwise"), directionGroup, v, w);
        v->addStretch();
    }
    // Probability
    {
        QWidget *w = page();
        auto *v = new QVBoxLayout(w);
        auto *box = new QGroupBox(tr("Distribution:"), w);
        auto *bv = new QVBoxLayout(box);
        auto *group = new QButtonGroup(w);
        ui.linearProbButton = radio(tr("Linear"), group, bv, box);
        ui.normalProbButton = radio(tr("Normal"), group, bv, box);
        v->addWidget(box);
        v->addStretch();
    }
    // Step
    {
        QWidget *w = page();
        auto *h = new QHBoxLayout(w);
        ui.stepDisplayWidget = new StepPlotStyle(w);
        ui.stepDisplayWidget->setFixedSize(100, 100);
        h->addWidget(ui.stepDisplayWidget, 0, Qt::AlignTop);
        auto *v = new QVBoxLayout;
        auto *group = new QButtonGroup(w);
        ui.horizontalStepButton = radio(tr("Horizontal Start"), group, v, w);
        ui.verticalStepButton = radio(tr("Vertical Start"), group, v, w);
        ui.horizMidStepButton = radio(tr("Horizontal Midpoint"), group, v, w);
        ui.verticalMidStepButton = radio(tr("Vertical Midpoint"), group, v, w);
        v->addStretch();
        h->addLayout(v);
    }
    // Dot
    {
        QWidget *w = page();
        auto *v = new QVBoxLayout(w);
        auto *f = new QFormLayout;
        ui.dotVarOffsetEdit = edit(w);
        f->addRow(tr("Variable Offset:"), percentField(ui.dotVarOffsetEdit, w));
        v->addLayout(f);
        ui.dotScatterOverlappingButton = new QCheckBox(tr("Scatter Overlapping Points"), w);
        ui.dotScatterDuplicateButton = new QCheckBox(tr("Scatter Duplicate Points"), w);
        ui.dotDrawDupesAsLineButton = new QCheckBox(tr("Draw Duplicates as a Line"), w);
        ui.dotShowMeanButton = new QCheckBox(tr("Show Variable Mean"), w);
        ui.dotShowMedianButton = new QCheckBox(tr("Show Variable Median"), w);
        for (QCheckBox *c : {ui.dotScatterOverlappingButton, ui.dotScatterDuplicateButton,
                             ui.dotDrawDupesAsLineButton, ui.dotShowMeanButton, ui.dotShowMedianButton})
            v->addWidget(c);
        v->addStretch();
    }

    // init() connects the Defaults and Preview buttons, so both pointers must be set once this
    // call returns.
    ui.buttonBox = addSettingsButtonRow(*this, outer, ui.defaultsButton, ui.previewButton);
}

void PlotOptionsDialog::init()
{
    ui.controlStack->setCurrentIndex(0);
    ui.plotGroupList->setCurrentRow(0);
    // The controls are filled before the connections are made, so no slot reacts to it.
    setAllControlValues();
    connect(ui.plotGroupList, &QListWidget::currentRowChanged, this, &PlotOptionsDialog::groupListChanged);
    connect(ui.plotGroupList, &QListWidget::itemSelectionChanged, this,
            &PlotOptionsDialog::groupListSelectionChanged);
    connect(ui.fixedNumberEdit, &QLineEdit::textEdited, this, &PlotOptionsDialog::dofixedNumberEditChanged);
    connect(ui.dotDrawDupesAsLineButton, &QCheckBox::clicked, this, &PlotOptionsDialog::doDotDrawDupsAsLine);
    connect(ui.horizontalStepButton, &QRadioButton::toggled, this, &PlotOptionsDialog::doHorizStart);
    connect(ui.verticalStepButton, &QRadioButton::toggled, this, &PlotOptionsDialog::doVertStart);
    connect(ui.horizMidStepButton, &QRadioButton::toggled, this, &PlotOptionsDialog::doHorizMiddle);
    connect(ui.verticalMidStepButton, &QRadioButton::toggled, this, &PlotOptionsDialog::doVertMiddle);
    connect(ui.previewButton, &QPushButton::clicked, this, &PlotOptionsDialog::doPreviewClicked);
    connect(ui.defaultsButton, &QPushButton::clicked, this, &PlotOptionsDialog::doSetDefaultsClicked);
    ui.previewButton->setEnabled(hasPlot);
    // Comes after the connections, because the row change has to reach groupListChanged() to
    // switch the page. For row 0 nothing is emitted, but the stack already shows page 0.
    ui.plotGroupList->setCurrentRow(getInitialPlotPane());
}

// Runs once before the slots are connected and again after Defaults. It therefore sets dependent
// state itself, such as the step picture and the enabled state of the scatter box, and does not
// count on signals.
void PlotOptionsDialog::setAllControlValues()
{
    const GeneralPlotOptions &o = workingOptions;
    const auto number = [](QLineEdit *e, int v) { e->setText(QString::number(v)); };
    ui.missingDataCheck->setChecked(o.missingDataBreaks);
    number(ui.lineThicknessEdit, o.lineThickness);
    number(ui.markerThicknessEdit, o.markerThickness);
    number(ui.defaultMarkerSizeEdit, o.defaultMarkerSize);
    number(ui.errorBarLengthEdit, o.errorBarLength);
    number(ui.columnOffsetEdit, o.columnOffset);
    ui.drawColumnFrameCheck->setChecked(o.drawColumnFrame);
    ui.adjustLogBaselineCheck->setChecked(o.adjustLogBaseline);
    ui.blackColumnFrameCheck->setChecked(o.blackColumnFrame);
    ui.summaryCombo->setCurrentIndex(o.summaryStatistic);

    const qint32 bits = o.histogramOptions.bits;
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // both states are set. A field that holds neither 0 nor 1 leaves both buttons off, and
    // getAllControlValues() then keeps that value.
    const auto setExclusive = [](QRadioButton *on, QRadioButton *off, bool onChecked, bool offChecked) {
        // With neither state, neither button is checked.
        on->group()->setExclusive(false);
        on->setChecked(onChecked);
        off->setChecked(offChecked);
        on->group()->setExclusive(true);
    };
    // BySize wins when both bits are set: the number button is checked only if BySize is off.
    setExclusive(ui.binSizeButton, ui.numberOfBinsButton, bits & HistogramOptions::BySize,
                 !(bits & HistogramOptions::BySize) && (bits & HistogramOptions::ByNumber));
    (bits & HistogramOptions::FixedBinCount ? ui.fixedNumberButton : ui.autoNumberButton)->setChecked(true);
    number(ui.fixedNumberEdit, o.fixedBinCount);

    ui.drawPieFrameCheck->setChecked(o.drawPieFrame);
    ui.showPieValuesCheck->setChecked(o.showPieValues);
    setExclusive(ui.rThetaButton, ui.xyButton, o.polarThetaR == 1, o.polarThetaR == 0);
    setExclusive(ui.circleGridButton, ui.squareGridButton, o.polarCircleGrid == 1, o.polarCircleGrid == 0);
    number(ui.referenceAngleEdit, o.polarReferenceAngle);
    setExclusive(ui.clockwiseButton, ui.counterclockwiseButton, o.polarClockwise == 1, o.polarClockwise == 0);
    setExclusive(ui.normalProbButton, ui.linearProbButton, o.probabilityScale == 1, o.probabilityScale == 0);

    QRadioButton *steps[] = {ui.horizontalStepButton, ui.verticalStepButton, ui.horizMidStepButton,
                             ui.verticalMidStepButton};
    // A style outside 0 to 3 would index past the array, so it falls back to 0, the horizontal
    // start.
    steps[o.stepStyle >= 0 && o.stepStyle <= 3 ? o.stepStyle : 0]->setChecked(true);
    ui.stepDisplayWidget->setCurrentStyle(ui.verticalStepButton->isChecked()    ? 1
                                          : ui.horizMidStepButton->isChecked()  ? 2
                                          : ui.verticalMidStepButton->isChecked() ? 3
                                                                                : 0);

    number(ui.dotVarOffsetEdit, o.dotOffset);
    ui.dotScatterOverlappingButton->setChecked(o.dotScatterOverlapping);
    ui.dotScatterDuplicateButton->setChecked(o.dotScatterDuplicates);
    ui.dotDrawDupesAsLineButton->setChecked(o.dotDuplicatesAsLine);
    ui.dotShowMeanButton->setChecked(o.dotShowMean);
    ui.dotShowMedianButton->setChecked(o.dotShowMedian);
    // doDotDrawDupsAsLine() does the same after a click, but setChecked() does not emit clicked(),
    // so the state has to be set here too.
    ui.dotScatterDuplicateButton->setEnabled(!o.dotDuplicatesAsLine);
}

// More than a getter: it raises the change flags and can reset the X axis options in the settings.
// The working copy is updated in place, so options without a control, such as those of a function
// plot, pass through unchanged.
int PlotOptionsDialog::getAllControlValues()
{
    GeneralPlotOptions &o = workingOptions;
    o.lineThickness = readClamped(ui.lineThicknessEdit, 1, 10000);
    o.markerThickness = readClamped(ui.markerThicknessEdit, 1, 10000);
    o.defaultMarkerSize = readClamped(ui.defaultMarkerSizeEdit, 0, 127);
    // A 16-bit field: saturate rather than wrap.
    o.errorBarLength = readClamped(ui.errorBarLengthEdit, 0, 32767);
    o.columnOffset = readClamped(ui.columnOffsetEdit, 0, 100);
    o.fixedBinCount = readClamped(ui.fixedNumberEdit, 1, 200);
    o.dotOffset = readClamped(ui.dotVarOffsetEdit, 0, 100);
    {
        bool ok = false;
        // The remainder keeps the sign, so 725 becomes 5 and -450 becomes -90. Text that is not an
        // integer gives 0.
        qint64 angle = ui.referenceAngleEdit->text().trimmed().toLongLong(&ok, 10);
        o.polarReferenceAngle = short(ok ? angle % 360 : 0);
    }

    o.missingDataBreaks = ui.missingDataCheck->isChecked();
    o.drawColumnFrame = ui.drawColumnFrameCheck->isChecked();
    o.adjustLogBaseline = ui.adjustLogBaselineCheck->isChecked();
    o.blackColumnFrame = ui.blackColumnFrameCheck->isChecked();
    // A combo box without a selection answers -1, which is stored as 0.
    o.summaryStatistic = short(std::max(0, ui.summaryCombo->currentIndex()));
    o.drawPieFrame = ui.drawPieFrameCheck->isChecked();
    o.showPieValues = ui.showPieValuesCheck->isChecked();
    o.dotScatterOverlapping = ui.dotScatterOverlappingButton->isChecked();
    // The box is read even while it is disabled, so its tick survives switching the line option on
    // and off.
    o.dotScatterDuplicates = ui.dotScatterDuplicateButton->isChecked();
    o.dotDuplicatesAsLine = ui.dotDrawDupesAsLineButton->isChecked();
    o.dotShowMean = ui.dotShowMeanButton->isChecked();
    o.dotShowMedian = ui.dotShowMedianButton->isChecked();

    HistogramOptions &h = o.histogramOptions;
    // This drops SizeChosen too; it is set again at the end only if the bin size method is chosen.
    h.clearAllFlags();
    if (ui.binSizeButton->isChecked())
        h.setBit(HistogramOptions::BySize);
    if (ui.numberOfBinsButton->isChecked())
        h.setBit(HistogramOptions::ByNumber);
    if (ui.fixedNumberButton->isChecked())
        h.setBit(HistogramOptions::FixedBinCount);
    const qint32 method = HistogramOptions::BySize | HistogramOptions::ByNumber;
    // Only the two method bits are compared, so going from automatic to fixed bins is not a new
    // method. The flag is not lowered again: after a Preview by number and a return to bin size
    // the bits equal the original ones, but the plot on screen was built the other way and needs
    // the full rebuild once more.
    if ((h.bits & method) != (originalOptions.histogramOptions.bits & method))
        histogramMethodChanged = true;

    // Leaves the field alone when neither button is checked, so a value other than 0 and 1
    // survives opening and closing the dialog.
    const auto pick = [](short &field, const QRadioButton *one, const QRadioButton *zero) {
        if (one->isChecked())
            field = 1;
        else if (zero->isChecked())
            field = 0;
    };
    pick(o.polarThetaR, ui.rThetaButton, ui.xyButton);
    pick(o.polarCircleGrid, ui.circleGridButton, ui.squareGridButton);
    pick(o.polarClockwise, ui.clockwiseButton, ui.counterclockwiseButton);
    pick(o.probabilityScale, ui.normalProbButton, ui.linearProbButton);
    // Stays set for the same reason as the histogram flag.
    if (o.probabilityScale != originalOptions.probabilityScale)
        probabilityScaleChanged = true;
    o.stepStyle = ui.verticalStepButton->isChecked()      ? 1
                  : ui.horizMidStepButton->isChecked()    ? 2
                  : ui.verticalMidStepButton->isChecked() ? 3
                                                          : 0;

    // A raised flag counts only for the plot types that use the option: the probability scale for
    // 5 and 13, the histogram method for 3. On another type the new option is stored, but the
    // answer stays 1.
    int result = 1;
    const int type = settings.plotType;
    if (probabilityScaleChanged && (type == 5 || type == 13))
        result = 2;
    if (histogramMethodChanged && type == 3) {
        // A preview rebuild rescaled the X axis for the other method.
        if (hasPlot && previewed)
            settings.axisOptions.x = originalSettings.axisOptions.x;
        result = 3;
    }
    if (h.bits & HistogramOptions::BySize)
        h.setBit(HistogramOptions::SizeChosen);
    return result;
}

// The case numbers must agree with the type tests in getAllControlValues(), which takes 5 and 13
// for probability and 3 for histogram. Pie, Probability and Step have no edit field, so for them
// the focus stays where it is.
int PlotOptionsDialog::getInitialPlotPane()
{
    switch (settings.plotType) {
    case 9:
    case 10:
    case 14:
    case 15:
    case 22:
    case 23:
    case 25:
    case 26:
    case 27:
        ui.columnOffsetEdit->setFocus();
        return Bar;
    case 3:
        ui.fixedNumberEdit->setFocus();
        return Histogram;
    case 6:
        return Pie;
    case 8:
        ui.referenceAngleEdit->setFocus();
        return Polar;
    case 5:
    case 13:
        return Probability;
    case 20:
        return Step;
    case 24:
        ui.dotVarOffsetEdit->setFocus();
        return Dot;
    default:
        ui.lineThicknessEdit->setFocus();
        return General;
    }
}

void PlotOptionsDialog::groupListChanged(int row)
{
    // The list reports -1 when it has no current row; that shows the first page.
    row = std::clamp(row, 0, 7);
    if (ui.controlStack->currentIndex() != row)
        ui.controlStack->setCurrentIndex(row);
}

void PlotOptionsDialog::groupListSelectionChanged()
{
    // A Ctrl-click can take the selection off the current row, and the page would then show
    // without its entry marked. Selecting the item emits the signal again, but by then the
    // selection is not empty and the call ends.
    if (ui.plotGroupList->selectedItems().isEmpty())
        if (QListWidgetItem *item = ui.plotGroupList->currentItem())
            item->setSelected(true);
}

void PlotOptionsDialog::dofixedNumberEditChanged(const QString &text)
{
    // textEdited() comes from typing only, so filling the field in setAllControlValues() does not
    // lead here. A typed count implies a fixed number of bins and checks both buttons; clearing
    // the field leaves the choice as it was.
    if (text.isEmpty())
        return;
    ui.numberOfBinsButton->setChecked(true);
    ui.fixedNumberButton->setChecked(true);
}

void PlotOptionsDialog::doDotDrawDupsAsLine(bool checked)
{
    workingOptions.dotDuplicatesAsLine = checked;
    ui.dotScatterDuplicateButton->setEnabled(!checked);
}

void PlotOptionsDialog::doHorizStart(bool checked)
{
    // toggled() also fires for the button that is switched off. Without the test, that one could
    // overwrite the picture of the newly chosen style; the other three step slots test for the
    // same reason.
    if (checked)
        ui.stepDisplayWidget->setCurrentStyle(0);
}

void PlotOptionsDialog::doVertStart(bool checked)
{
    if (checked)
        ui.stepDisplayWidget->setCurrentStyle(1);
}

void PlotOptionsDialog::doHorizMiddle(bool checked)
{
    if (checked)
        ui.stepDisplayWidget->setCurrentStyle(2);
}

void PlotOptionsDialog::doVertMiddle(bool checked)
{
    if (checked)
        ui.stepDisplayWidget->setCurrentStyle(3);
}

void PlotOptionsDialog::focusOk()
{
    focusOkButton(ui.buttonBox);
}

void PlotOptionsDialog::doPreviewClicked(bool)
{
    // The button is disabled without a plot, but the slot is public and can be called directly.
    if (!plot) {
        focusOk();
        return;
    }
    // Must come before getAllControlValues(), which may already write to the settings.
    if (session)
        session->keepBeforePreview();
    // Set before the controls are read, because getAllControlValues() looks at it when it decides
    // about the X axis options. reject() later needs it to know that there is something to put
    // back.
    previewed = true;
    const int mode = getAllControlValues();
    settings.generalOptions = workingOptions;
    // A plot without groups is not rebuilt, though its settings are already written. Mode 1 sends
    // 0 and false, mode 2 sends 0 and true, mode 3 sends 4 and true; accept() gives the session
    // the same pairs.
    if (plot->getPlotSelection().groupCount() > 0)
        emit plot->rebuildThePlot(mode == 3 ? 4 : 0, mode >= 2, false, false, 0);
    focusOk();
}

void PlotOptionsDialog::doSetDefaultsClicked(bool)
{
    // Only the working copy and the controls change here; the settings stay as they are until
    // Preview or OK.
    PlotSettings defaults(0);
    SetDefaultPlotSettings(defaults);
    // The function of a function plot is not a plot-wide style: keep it.
    const FunctionPlotOptions function = workingOptions.function;
    workingOptions = defaults.generalOptions;
    workingOptions.function = function;
    setAllControlValues();
    focusOk();
}

void PlotOptionsDialog::accept()
{
    // The controls are read again even after a Preview, since they may have been changed in the
    // meantime.
    rebuildMode = getAllControlValues();
    settings.generalOptions = workingOptions;
    if (session)
        session->setRebuild(rebuildMode == 3 ? 4 : 0, rebuildMode >= 2);
    // Only OK stores the position; reject() leaves the stored one alone.
    m_geometry = saveGeometry();
    QDialog::accept();
}

void PlotOptionsDialog::reject()
{
    // After a Preview the plot shows the previewed options, so the controls are read once more to
    // learn how large a rebuild it takes to undo them. The working copy is then dropped in favour
    // of the opening options. Without a Preview nothing was written, and the mode is -1.
    if (previewed) {
        rebuildMode = getAllControlValues();
        settings.generalOptions = originalOptions;
    } else {
        rebuildMode = -1;
    }
    QDialog::reject();
}

bool runPlotOptionsDialog(PlotOptionDialogs::Request &request)
{
    Plot *plot = request.plot;
    // A plot's own settings win over request.settings, which is used only without a plot. With
    // neither, the request stays untouched and the answer is false.
    PlotSettings *target = plot ? &plot->getPlotSettings() : request.settings;
    if (!target)
        return false;
    int mode = 0;
    // The mode and the session are declared before the dialog, so both are still alive when the
    // dialog, which refers to them, is destroyed.
    PlotDialogSession session(plot, PlotOptionsDialog::tr("Plot Options"));
    PlotOptionsDialog dialog(*target, mode, plot, request.parent, &session);
    const bool accepted = session.run(dialog, mode);
    request.code = mode;
    if (accepted && !plot)
        MPApplication::instance()->setStyleFileModified(true);
    return accepted;
}
