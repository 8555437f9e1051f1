/*
 * Four plot option dialogs, for size, view magnification, rulers and grids, and saving a layout,
 * each with a run function that fills it from a Request. The dialogs hold references to the
 * caller's data and write to it when they are accepted, so cancelling leaves it as it was. The run
 * functions return false both for a cancelled dialog and for a request that lacks the data they
 * need. PlotSize is the involved one: it edits a working copy whose unit never changes, and the
 * inch and centimetre buttons affect only how its values are shown and read.
 */
#include "dialogs/plot/PlotSizeDialogs.h"

#include "shell/DataDialogRunner.h"
#include "dialogs/plot/OkCancelBox.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/HundredthsText.h"
#include "core/MenuBuilders.h"
#include "core/NumberText.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/PlotDefaults.h"
#include "plot/settings/PlotSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Each geometry is shared by all instances of its class and filled when a dialog is accepted, so
// the next one opens in the same place. It is empty until then, hence the isEmpty tests in the
// constructors; a cancelled dialog does not record its position.
QByteArray PlotSize::m_geometry;
QByteArray PlotViewDialog::m_geometry;
PlotViewDialog::MenuHook PlotViewDialog::menuHook;
QByteArray RulerAndGridDialog::m_geometry;
QByteArray SaveLayoutDialog::m_geometry;

namespace
{

enum { PieType = 6, PolarType = 8 };

// Compares with a tolerance, so that a tiny remainder such as 1e-13 still counts as no size. NaN
// does not count as zero.
bool nearZero(double v)
{
    return std::fabs(v) <= 1e-12;
}

// Text that reads as an infinite or undefined number ("inf", "1e999").
bool isNonFiniteText(const QString &text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    if (bytes.isEmpty())
        return false;
    // strtod reads the longest numeric start of the text. "5 in" gives 5 and is finite, "1e999"
    // overflows to infinity, and for "abc" end stays at the start, so the text is not reported as
    // infinite.
    char *end = nullptr;
    const double value = std::strtod(bytes.constData(), &end);
    return end != bytes.constData() && !std::isfinite(value);
}

} // namespace

// data is kept by reference and must outlive the dialog. The entries change workingSize, and
// accept copies it back.
PlotSize::PlotSize(PlotOptionDialogs::PlotSizeRecord &data, const PlotSettings &settings, QWidget *parent)
    : QDialog(parent), sizeData(data), workingSize(data), plotType(settings.plotType)
{
    // The orientation chosen in the dialog is kept in paper until accept passes it on to the page
    // setup.
    paper = GetPageSetup(0);
    metric = IsMetricUnits();
    setWindowTitle(tr("Set Plot Size"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Units:"), this), 0, 0);
    inchButton = new QRadioButton(tr("in."), this);
    cmButton = new QRadioButton(tr("cm."), this);
    // Radio buttons with the same parent exclude one another by default. The units and the
    // orientation both have the dialog as parent, so each pair needs its own group, or choosing
    // Landscape would uncheck the unit.
    auto *units = new QButtonGroup(this);
    units->addButton(inchButton);
    units->addButton(cmButton);
    grid->addWidget(inchButton, 0, 1);
    grid->addWidget(cmButton, 0, 2);
    grid->addWidget(new QLabel(tr("X:"), this), 1, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(tr("Y:"), this), 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(tr("Paper:"), this), 2, 0);
    xSizeLbl = new QLabel(this);
    ySizeLbl = new QLabel(this);
    grid->addWidget(xSizeLbl, 2, 1, Qt::AlignHCenter);
    grid->addWidget(ySizeLbl, 2, 2, Qt::AlignHCenter);
    // Takes the pointers by reference, so that one call creates a check box with its X and Y
    // entries and stores them in the members.
    auto row = [this, grid](int r, const QString &text, QCheckBox *&box, QLineEdit *&x, QLineEdit *&y) {
        box = new QCheckBox(text, this);
        x = new QLineEdit(this);
        y = new QLineEdit(this);
        x->setMaximumWidth(80);
        y->setMaximumWidth(80);
        grid->addWidget(box, r, 0);
        grid->addWidget(x, r, 1);
        grid->addWidget(y, r, 2);
    };
    row(3, tr("Axis Origin:"), axisOriginCheckBox, xOriginEdit, yOriginEdit);
    row(4, tr("Axis Size:"), axisSizeCheckBox, xAxisSizeEdit, yAxisSizeEdit);
    row(5, tr("Frame Size:"), frameSizeCheckBox, xFrameSizeEdit, yFrameSizeEdit);
    pictureLbl = new QLabel(this);
    pictureLbl->setFixedSize(138, 92);
    pictureLbl->setPixmap(QPixmap(QStringLiteral(":/dialogs/resources/dialogs/PlotSizing.png")));
    pictureLbl->setScaledContents(true);
    // Spans four grid rows from row 2, next to the paper, origin, axis and frame rows.
    grid->addWidget(pictureLbl, 2, 3, 4, 1, Qt::AlignTop);

    auto *bottom = new QHBoxLayout;
    portraitButton = new QRadioButton(tr("Portrait"), this);
    landscapeButton = new QRadioButton(tr("Landscape"), this);
    auto *orientation = new QButtonGroup(this);
    orientation->addButton(portraitButton);
    orientation->addButton(landscapeButton);
    bottom->addWidget(portraitButton);
    bottom->addWidget(landscapeButton);
    bottom->addStretch();
    bottom->addWidget(okCancelBox(this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(bottom);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);

    setPaperSizeValues();
    (paper.getOrientation() == QPageLayout::Landscape ? landscapeButton : portraitButton)->setChecked(true);
    (metric ? cmButton : inchButton)->setChecked(true);
    axisOriginCheckBox->setChecked(workingSize.setAxisOffset);
    axisSizeCheckBox->setChecked(workingSize.setAxisSize);
    frameSizeCheckBox->setChecked(workingSize.setPageSize);
    // Polar and pie plots are sized by height alone, so their width entries are hidden. accept
    // relies on this when it tests only the height for these types.
    if (plotType == PolarType || plotType == PieType) {
        xAxisSizeEdit->hide();
        xFrameSizeEdit->hide();
    }
    setEditValues();
    xFrameSizeEdit->setFocus();

    // clicked also fires for the button that is already chosen, so the test avoids rewriting the
    // entries for nothing. metric has to change first, because both setters read it.
    connect(cmButton, &QRadioButton::clicked, this, [this] {
        if (!metric) {
            metric = true;
            setPaperSizeValues();
            setEditValues();
        }
    });
    connect(inchButton, &QRadioButton::clicked, this, [this] {
        if (metric) {
            metric = false;
            setPaperSizeValues();
            setEditValues();
        }
    });
    auto turn = [this](QPageLayout::Orientation o) {
        if (paper.getOrientation() != o) {
            paper.setOrientation(o);
            setPaperSizeValues();
        }
    };
    // turn is captured by value because it is a local of the constructor and is gone by the time a
    // button is clicked.
    connect(portraitButton, &QRadioButton::clicked, this, [turn] { turn(QPageLayout::Portrait); });
    connect(landscapeButton, &QRadioButton::clicked, this, [turn] { turn(QPageLayout::Landscape); });
    for (int which = 0; which < EntryCount; ++which) {
        // textEdited reports typing but not setText. Text written by setEditValues therefore does
        // not come back through entryEdited, where it would replace the stored value with its
        // rounded display and tick the box.
        connect(entry(which), &QLineEdit::textEdited, this,
                [this, which](const QString &text) { entryEdited(which, text); });
        // A clamped length is shown as stored once the entry is left.
        connect(entry(which), &QLineEdit::editingFinished, this, [this, which] {
            // Infinite text is left standing, so that the user can see it and accept can still
            // find and refuse it.
            if (!isNonFiniteText(entry(which)->text()))
                entry(which)->setText(DBL100ToString(valueOf(which), metric, which >= XAxis, false));
        });
    }
}

PlotSize::~PlotSize() = default;

// The array must follow the order of the entry enum, which valueOf, the "which >= XAxis" tests and
// the row lookup in accept also depend on.
QLineEdit *PlotSize::entry(int which) const
{
    QLineEdit *const entries[EntryCount] = {xOriginEdit, yOriginEdit, xAxisSizeEdit,
                                            yAxisSizeEdit, xFrameSizeEdit, yFrameSizeEdit};
    return entries[which];
}

// Returns a reference into workingSize, so the same function serves for reading a value and for
// storing one.
double &PlotSize::valueOf(int which)
{
    // Gives the default case something to refer to; an unknown index never reaches workingSize.
    static double none = 0;
    switch (which) {
    case XOrigin: return workingSize.axisOffset.rx();
    case YOrigin: return workingSize.axisOffset.ry();
    case XAxis: return workingSize.axisSize.rwidth();
    case YAxis: return workingSize.axisSize.rheight();
    case XFrame: return workingSize.pageSize.rwidth();
    case YFrame: return workingSize.pageSize.rheight();
    default: return none;
    }
}

void PlotSize::setPaperSizeValues()
{
    // The page setup reports inches, so a width of 8.5 is shown as 21.59 in centimetres.
    const double factor = metric ? 2.54 : 1.0;
    xSizeLbl->setText(IntlFtoa(paper.getWidthInches() * factor, 2, FixedNotation, false));
    ySizeLbl->setText(IntlFtoa(paper.getHeightInches() * factor, 2, FixedNotation, false));
}

void PlotSize::setEditValues()
{
    for (int which = 0; which < EntryCount; ++which)
        entry(which)->setText(DBL100ToString(valueOf(which), metric, which >= XAxis, false));
}

void PlotSize::entryEdited(int which, const QString &text)
{
    const bool length = which >= XAxis;
    double value = StrToDBL100(text, metric, length, length);
    // Infinity skips the clamp on purpose: clamped, it would become MaxHundredths and pass the
    // finite test in accept. A finite origin may be negative, while a negative length becomes 0.
    if (std::isfinite(value))
        value = std::clamp(value, length ? 0.0 : -MaxHundredths, MaxHundredths);
    valueOf(which) = value;
    QCheckBox *box = which <= YOrigin ? axisOriginCheckBox : which <= YAxis ? axisSizeCheckBox : frameSizeCheckBox;
    // Typing in either entry of a row switches that setting on; the user can still untick the box
    // afterwards.
    box->setChecked(true);
}

void PlotSize::accept()
{
    // An infinite number keeps the dialog open, as in the other plot dialogs.
    const QCheckBox *rows[3] = {axisOriginCheckBox, axisSizeCheckBox, frameSizeCheckBox};
    // All six entries are checked before anything is written, so a refused value leaves the page
    // setup, the units and the caller's record alone.
    for (int which = 0; which < EntryCount; ++which) {
        const QString text = entry(which)->text();
        if (isNonFiniteText(text) || !std::isfinite(valueOf(which))) {
            // Passes infinity itself because the text can be infinite while the stored value is
            // finite. Two entries share a row, so which / 2 finds its label: the Y axis size is
            // entry 3 and belongs to row 1, "Axis Size:".
            checkFiniteField(std::numeric_limits<double>::infinity(), rows[which / 2]->text());
            entry(which)->setFocus();
            return;
        }
    }
    MPApplication *app = MPApplication::instance();
    // The orientation and the units go to program-wide settings, not into the size record.
    GetPageSetup(0).setOrientation(paper.getOrientation());
    app->setEnglishOrMetric(metric);
    workingSize.setAxisOffset = axisOriginCheckBox->isChecked();
    workingSize.setAxisSize = axisSizeCheckBox->isChecked();
    workingSize.setPageSize = frameSizeCheckBox->isChecked();
    // A size with both sides zero counts as not given, and the former size is put back. One zero
    // side alone is kept here.
    if (workingSize.axisSize.width() == 0 && workingSize.axisSize.height() == 0)
        workingSize.axisSize = sizeData.axisSize;
    if (workingSize.pageSize.width() == 0 && workingSize.pageSize.height() == 0)
        workingSize.pageSize = sizeData.pageSize;
    // With the width hidden, clearing the height turns 500 x 400 into 500 x 0, which the tests
    // above let through. The height alone therefore decides whether the former size returns.
    if (plotType == PolarType || plotType == PieType) {
        if (nearZero(workingSize.axisSize.height()))
            workingSize.axisSize = sizeData.axisSize;
        if (nearZero(workingSize.pageSize.height()))
            workingSize.pageSize = sizeData.pageSize;
    }
    sizeData = workingSize;
    m_geometry = saveGeometry();
    QDialog::accept();
}

PlotViewDialog::PlotViewDialog(int &p, QWidget *parent) : QDialog(parent), percent(p)
{
    setWindowTitle(tr("Set Plot View"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Set the Plot Magnification:"), this));
    plotViewSpin = new QSpinBox(this);
    // The range must be set before the value: a new spin box ends at 99 and would cut 200 down to
    // 99. A percent below 25 is shown as 25, and accepting the dialog then stores 25.
    plotViewSpin->setRange(25, 1000);
    plotViewSpin->setSingleStep(25);
    plotViewSpin->setSuffix(QStringLiteral("%"));
    plotViewSpin->setValue(percent);
    // With this policy a right click emits customContextMenuRequested instead of opening the spin
    // box's own edit menu.
    plotViewSpin->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plotViewSpin, &QWidget::customContextMenuRequested, this, &PlotViewDialog::doContextMenu);
    row->addWidget(plotViewSpin);
    layout->addLayout(row);
    layout->addWidget(okCancelBox(this));
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

PlotViewDialog::~PlotViewDialog() = default;

// The hook is static and so applies to every instance. An empty hook brings back the normal menu.
void PlotViewDialog::setMenuHook(MenuHook hook)
{
    menuHook = std::move(hook);
}

void PlotViewDialog::doContextMenu(const QPoint &)
{
    // The menu lives on the stack, so a hook must be done with it before it returns.
    QMenu menu(this);
    buildPlotScaleValueMenu(&menu, plotViewSpin->value());
    connect(&menu, &QMenu::triggered, this, &PlotViewDialog::menuTriggered);
    // The click position is ignored; the menu opens just below the lower left corner of the spin
    // box.
    const QPoint at = plotViewSpin->mapToGlobal(plotViewSpin->rect().bottomLeft()) + QPoint(-1, 1);
    if (menuHook)
        menuHook(menu, at);
    else
        menu.exec(at);
}

void PlotViewDialog::menuTriggered(QAction *action)
{
    // The percentage travels in the action's data, and setValue keeps it within 25 to 1000.
    if (action)
        plotViewSpin->setValue(action->data().toInt());
}

void PlotViewDialog::accept()
{
    percent = plotViewSpin->value();
    m_geometry = saveGeometry();
    QDialog::accept();
}

RulerAndGridDialog::RulerAndGridDialog(RulerGridData &d, QWidget *parent) : QDialog(parent), data(d)
{
    setWindowTitle(tr("Ruler & Grids"));
    auto *layout = new QVBoxLayout(this);
    showRuler = new QCheckBox(tr("Display Ruler"), this);
    showGrids = new QCheckBox(tr("Display Grids"), this);
    engishRadioButton = new QRadioButton(tr("inches"), this);
    metriRadioButton = new QRadioButton(tr("centimeters"), this);
    auto *units = new QButtonGroup(this);
    units->addButton(engishRadioButton);
    units->addButton(metriRadioButton);
    layout->addWidget(showRuler);
    layout->addWidget(showGrids);
    layout->addWidget(engishRadioButton);
    layout->addWidget(metriRadioButton);
    layout->addWidget(okCancelBox(this));
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    showGrids->setChecked(data.showGrid);
    showRuler->setChecked(data.showRulers);
    (data.metric ? metriRadioButton : engishRadioButton)->setChecked(true);
}

RulerAndGridDialog::~RulerAndGridDialog() = default;

void RulerAndGridDialog::accept()
{
    data.showGrid = showGrids->isChecked();
    data.showRulers = showRuler->isChecked();
    data.metric = metriRadioButton->isChecked();
    m_geometry = saveGeometry();
    QDialog::accept();
}

// defaults and choice are references through which the result is returned; a cancelled dialog
// changes neither.
SaveLayoutDialog::SaveLayoutDialog(Plot *p, int slot, PlotDefaults &d, int &c, QWidget *parent)
    : QDialog(parent), plot(p), layoutSlot(slot), defaults(d), choice(c)
{
    setWindowTitle(tr("Save Layout"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Do you want to save the layout for this graph?"), this), 0, Qt::AlignHCenter);
    auto *row = new QHBoxLayout;
    resetDefaultsButton = new QPushButton(tr("Reset Defaults"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter could trigger a
    // reset while this button has the focus.
    resetDefaultsButton->setAutoDefault(false);
    row->addWidget(resetDefaultsButton);
    row->addStretch();
    row->addWidget(okCancelBox(this));
    layout->addLayout(row);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    connect(resetDefaultsButton, &QPushButton::clicked, this, &SaveLayoutDialog::resetDefaults);
}

SaveLayoutDialog::~SaveLayoutDialog() = default;

void SaveLayoutDialog::accept()
{
    // 0 reports that the layout was to be saved. Without a plot there is nothing to read, and
    // defaults keeps the values it came with.
    choice = 0;
    if (plot)
        defaults = plot->getCurrentPlotDefaults();
    m_geometry = saveGeometry();
    QDialog::accept();
}

void SaveLayoutDialog::resetDefaults()
{
    choice = 1;
    // Slots outside 0 to 28 are moved to the nearest end: -1 reads slot 0 and 40 reads slot 28.
    defaults = getPlotDefaults(std::clamp(layoutSlot, 0, 28));
    m_geometry = saveGeometry();
    // Calls the base class because this class's own accept would set choice back to 0 and
    // overwrite the defaults just loaded.
    QDialog::accept();
}

bool runPlotSizeDialog(PlotOptionDialogs::Request &request)
{
    // Settings given in the request take precedence over those of the plot; with neither, the
    // dialog is not shown.
    const PlotSettings *settings = request.settings ? request.settings
                                   : request.plot   ? &request.plot->getPlotSettings()
                                                    : nullptr;
    if (!request.plotSize || !settings)
        return false;
    PlotSize dialog(*request.plotSize, *settings, request.parent);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

bool runPlotViewDialog(PlotOptionDialogs::Request &request)
{
    // code carries the magnification in both directions, and is replaced only after OK.
    int percent = request.code;
    PlotViewDialog dialog(percent, request.parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    request.code = percent;
    return true;
}

bool runRulerGridDialog(PlotOptionDialogs::Request &request)
{
    if (!request.showRulers || !request.showGrid || !request.metric)
        return false;
    // The values are given by position, so their order must match the field order of
    // RulerGridData. The dialog works on this copy, which is written back after OK.
    RulerGridData data{*request.showRulers, *request.showGrid, *request.metric};
    RulerAndGridDialog dialog(data, request.parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    *request.showRulers = data.showRulers;
    *request.showGrid = data.showGrid;
    *request.metric = data.metric;
    return true;
}

// code changes its meaning during the call: it goes in as the layout slot and comes out as the
// choice, 0 for save and 1 for reset. A caller that still needs the slot has to keep it elsewhere.
bool runSaveLayoutDialog(PlotOptionDialogs::Request &request)
{
    if (!request.defaults)
        return false;
    int choice = 0;
    SaveLayoutDialog dialog(request.plot, request.code, *request.defaults, choice, request.parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    request.code = choice;
    return true;
}
