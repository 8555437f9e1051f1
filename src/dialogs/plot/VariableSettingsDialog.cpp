/*
 * Edits the markers, lines, fills, fit lines and drop lines of a plot's variables, for one or
 * several list rows at once. Each picker is tied to a code; field turns the code into a member of
 * a variable's record, and the shared read and write methods work on the selected rows through it.
 * Edits gather in a working copy. Preview and OK copy that into the live settings, and Cancel
 * after a preview puts the original copy back. The pickers are loaded with the updating flag
 * raised, so that loading does not count as editing.
 */
#include "dialogs/plot/VariableSettingsDialog.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/FontSizeCombo.h"
#include "widgets/pickers/LinePickers.h"
#include "widgets/pickers/MarkerPickers.h"
#include "widgets/pickers/PatternPickers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

QByteArray VariableSettingsDialog::m_geometry;

namespace
{

// Which columns of a group name a list row, by plot type.
enum class RowRule { EveryColumn, None, SkipX };

// Types not listed skip the first column of each group, which is the X column and has no row of
// its own.
RowRule rowRule(int plotType)
{
    switch (plotType) {
    case 3:  // histogram
    case 4:  // box
    case 5:  // probability
    case 12: // percentile
    case 24: // dot
    case 25: // summary column
        return RowRule::EveryColumn;
    case 6: // pie
        return RowRule::None;
    default:
        return RowRule::SkipX;
    }
}

// Plot types that can draw a drop line to the X axis; for the others the style picker on the Drop
// Line tab is disabled.
bool xDropAllowed(int type)
{
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 7:
    case 13:
    case 18:
    case 19:
    case 21:
    case 28:
    case 29:
        return true;
    default:
        return false;
    }
}

// Takes in the types with X drop lines and adds four that have Y drop lines only.
bool yDropAllowed(int type)
{
    return xDropAllowed(type) || type == 10 || type == 14 || type == 22 || type == 23;
}

} // namespace

// Two copies are taken at the start: one to edit and one to go back to after a preview. The
// settings and mode are references to the caller's objects and must outlive the dialog.
VariableSettingsDialog::VariableSettingsDialog(PlotSettings &s, int &mode, int variable, Plot *p, QWidget *parent,
                                               PlotDialogSession *ses)
    : QDialog(parent), settings(s), originalSettings(s), workingSettings(s), rebuildMode(mode),
      variableIndex(variable), plot(p), session(ses), hasPlot(p != nullptr)
{
    // The colors must be known before buildForm, which hands them to each color picker as it is
    // made. With neither a plot nor an application object the list stays empty.
    if (plot)
        colorList = plot->getColorTable();
    else if (MPApplication::instance())
        colorList = GetDefaultColors();
    buildForm();
    installEventFilter(this);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    init();
}

VariableSettingsDialog::~VariableSettingsDialog() = default;

void VariableSettingsDialog::buildForm()
{
    setObjectName(QStringLiteral("VariableSettings"));
    setWindowTitle(tr("Variable Settings"));
    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(tr("Plot Variable:"), this));
    ui.variableList = new QListWidget(this);
    // Several rows can be selected together; a pick is then written to each of them.
    ui.variableList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui.variableList->setMinimumSize(130, 290);
    left->addWidget(ui.variableList);
    top->addLayout(left);
    ui.tabs = new QTabWidget(this);
    top->addWidget(ui.tabs, 1);
    outer->addLayout(top);

    // Gives a picker its minimum width and returns it, so that the call can stand inside addRow.
    const auto picker = [](QWidget *w) {
        w->setMinimumWidth(150);
        return w;
    };
    const auto colorPicker = [&](QWidget *parent, MenuStrings::MenuStringId title) {
        auto *c = new ColorCombo(parent);
        c->setMinimumWidth(150);
        c->setTitle(GetMenuString(title));
        c->setColorList(colorList);
        return c;
    };

    {
        auto *w = new QWidget(ui.tabs);
        auto *f = new QFormLayout(w);
        ui.markerCombo = new MarkerTypeCombo(w);
        ui.sizeCombo = new MarkerSizeCombo(w);
        ui.numMarkersCombo = new ShowMarkersCombo(w);
        ui.fillPatternCombo = new VariablePatternCombo(w);
        ui.lineStyleCombo = new LineStyleCombo(w);
        ui.lineWidthCombo = new LineWidthCombo(w);
        ui.lineColorCombo = colorPicker(w, MenuStrings::Menu271);
        ui.fillColorCombo = colorPicker(w, MenuStrings::Menu272);
        f->addRow(tr("Marker:"), picker(ui.markerCombo));
        f->addRow(tr("Marker Size:"), picker(ui.sizeCombo));
        f->addRow(tr("Show Markers:"), picker(ui.numMarkersCombo));
        f->addRow(tr("Fill Pattern:"), picker(ui.fillPatternCombo));
        f->addRow(tr("Line Style:"), picker(ui.lineStyleCombo));
        f->addRow(tr("Line Width:"), picker(ui.lineWidthCombo));
        f->addRow(tr("Line Color:"), ui.lineColorCombo);
        f->addRow(tr("Fill Color:"), ui.fillColorCombo);
        ui.tabs->addTab(w, tr("Variable"));
    }
    {
        auto *w = new QWidget(ui.tabs);
        auto *v = new QVBoxLayout(w);
        auto *f = new QFormLayout;
        ui.fitLineStyleCombo = new LineStyleCombo(w);
        ui.fitLineWidthCombo = new LineWidthCombo(w);
        ui.fitLineColorCombo = colorPicker(w, MenuStrings::Menu273);
        f->addRow(tr("Line Style:"), picker(ui.fitLineStyleCombo));
        f->addRow(tr("Line Width:"), picker(ui.fitLineWidthCombo));
        f->addRow(tr("Color:"), ui.fitLineColorCombo);
        v->addLayout(f);
        ui.linkFitToVarColorCheck = new QCheckBox(tr("Link to Variable Color"), w);
        v->addWidget(ui.linkFitToVarColorCheck);
        v->addStretch();
        ui.tabs->addTab(w, tr("Curve Fit"));
    }
    {
        auto *w = new QWidget(ui.tabs);
        auto *v = new QVBoxLayout(w);
        // The combos are passed as references to pointers, so one helper can fill the X fields of
        // ui on the first call and the Y fields on the second.
        const auto dropRows = [&](const QString &axis, LineStyleCombo *&style, LineWidthCombo *&width,
                                  ColorCombo *&color) {
            v->addWidget(new QLabel(axis, w));
            auto *f = new QFormLayout;
            style = new LineStyleCombo(w);
            width = new LineWidthCombo(w);
            color = colorPicker(w, MenuStrings::Menu271);
            f->addRow(tr("Line Style:"), picker(style));
            f->addRow(tr("Line Width:"), picker(width));
            f->addRow(tr("Line Color:"), color);
            v->addLayout(f);
        };
        dropRows(tr("X"), ui.xDropStyleCombo, ui.xDropWidthCombo, ui.xDropColorCombo);
        auto *line = new QFrame(w);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        v->addWidget(line);
        dropRows(tr("Y"), ui.yDropStyleCombo, ui.yDropWidthCombo, ui.yDropColorCombo);
        ui.linkDropToVarColorCheck = new QCheckBox(tr("Link To Variable Color"), w);
        v->addWidget(ui.linkDropToVarColorCheck);
        v->addStretch();
        ui.tabs->addTab(w, tr("Drop Line"));
    }
    ui.tabs->setCurrentIndex(0);

    ui.buttonBox = addSettingsButtonRow(*this, outer, ui.defaultsButton, ui.previewButton);
}

// Starts with numbered generic names and replaces them by column names as far as the selection
// reaches. Under the rule that skips X, a first group with columns X, A and B names rows 0 and 1
// after A and B, and the next group goes on at row 2.
QStringList VariableSettingsDialog::rowNames(const PlotSelection &selection, int plotType)
{
    QStringList names;
    const QString generic = GetMiscString(MiscStrings::Misc648);
    for (int r = 0; r < VariableCount; ++r)
        names << generic + QString::number(r + 1);
    const RowRule rule = rowRule(plotType);
    MPApplication *app = MPApplication::instance();
    // Pie plots keep the generic names, and so does a run without an application object.
    if (rule == RowRule::None || !app)
        return names;
    int k = 0;
    for (int g = 0; g < selection.groupCount() && k < VariableCount; ++g) {
        // Only named here: a stale selection is the plot's own to mend.
        const DataWindow *window = GetDataWindowFromId(selection.m_dataWindowId[g]);
        if (!window)
            continue;
        for (int c = 0; c < selection.columnCount(g) && k < VariableCount; ++c) {
            // Type 29 also leaves out columns marked as Y2, so these take no row.
            if (rule == RowRule::SkipX && (c == 0 || (plotType == 29 && selection.isY2(g, c))))
                continue;
            const int column = selection.m_columns[g][c];
            if (column >= 0 && column < window->getColumnCount())
                names[k] = window->getColumnName(column);
            // Counts a column even when its index is out of range. Its row then keeps the generic
            // name, and the names after it stay on their own rows.
            ++k;
        }
    }
    return names;
}

// The order matters: the list must have its selected row before setAllControls reads the
// selection, and the pickers are connected last so that the first loading writes nothing.
void VariableSettingsDialog::init()
{
    ui.previewButton->setEnabled(hasPlot);
    // The caller's index may be out of range; it is brought to a valid row, so -1 selects the
    // first variable.
    variableIndex = std::clamp(variableIndex, 0, VariableCount - 1);
    const QStringList names = plot ? rowNames(plot->getPlotSelection(), originalSettings.plotType)
                                   : rowNames(PlotSelection(), 0);
    ui.variableList->addItems(names);
    ui.variableList->setCurrentRow(variableIndex);
    ui.linkFitToVarColorCheck->setChecked(workingSettings.linkFitColor);
    ui.linkDropToVarColorCheck->setChecked(workingSettings.linkDropColor);
    setAllControls();
    connectPickers();
}

// Ties each picker to the code of the value it edits, so one write method serves them all.
void VariableSettingsDialog::connectPickers()
{
    // Makes a handler for one code. The handler holds its own copy of the code, so it stays valid
    // after this method returns, and it ignores changes made while the controls are loaded.
    const auto write = [this](int code) {
        return [this, code](int value) {
            if (!updating)
                setCurrentVariableSettings(code, value);
        };
    };
    connect(ui.fillPatternCombo, &VariablePatternCombo::currentPatternChanged, this, write(FillPattern));
    connect(ui.markerCombo, &MarkerTypeCombo::currentMarkerChanged, this, write(Marker));
    // This combo edits two values, the number of markers and the way they are shown, and reports
    // each by its own signal.
    connect(ui.numMarkersCombo, &ShowMarkersCombo::numValueChanged, this, write(MarkerNumber));
    connect(ui.numMarkersCombo, &ShowMarkersCombo::typeValueChanged, this, write(MarkerKind));
    connect(ui.sizeCombo, &MarkerSizeCombo::markerSizeChanged, this, write(MarkerSize));
    const auto styles = {std::make_pair(ui.lineStyleCombo, LineStyle), std::make_pair(ui.fitLineStyleCombo, FitStyle),
                         std::make_pair(ui.xDropStyleCombo, XDropStyle),
                         std::make_pair(ui.yDropStyleCombo, YDropStyle)};
    for (const auto &[combo, code] : styles)
        connect(combo, &LineStyleCombo::currentStyleChanged, this, write(code));
    const auto widths = {std::make_pair(ui.lineWidthCombo, LineWidth), std::make_pair(ui.fitLineWidthCombo, FitWidth),
                         std::make_pair(ui.xDropWidthCombo, XDropWidth),
                         std::make_pair(ui.yDropWidthCombo, YDropWidth)};
    // The index in a width combo is itself the stored width.
    for (const auto &[combo, code] : widths)
        connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, write(code));
    const auto colors = {std::make_pair(ui.lineColorCombo, LineColor), std::make_pair(ui.fillColorCombo, FillColor),
                         std::make_pair(ui.fitLineColorCombo, FitColor),
                         std::make_pair(ui.xDropColorCombo, XDropColor),
                         std::make_pair(ui.yDropColorCombo, YDropColor)};
    for (const auto &[combo, code] : colors)
        connect(combo, &ColorCombo::currentColorChanged, this, write(code));
    // The clicked signal comes from the user only, not from setChecked. So init and the defaults
    // can set these boxes without copying colors over the variables.
    connect(ui.linkFitToVarColorCheck, &QCheckBox::clicked, this, &VariableSettingsDialog::doFitLinkToVarColorClicked);
    connect(ui.linkDropToVarColorCheck, &QCheckBox::clicked, this,
            &VariableSettingsDialog::doDropLinkToVarColorClicked);
    connect(ui.variableList, &QListWidget::itemSelectionChanged, this,
            &VariableSettingsDialog::doVariableListSelectionChanged);
    connect(ui.defaultsButton, &QPushButton::clicked, this, &VariableSettingsDialog::doSetDefaultsClicked);
    connect(ui.previewButton, &QPushButton::clicked, this, &VariableSettingsDialog::doPreviewClicked);
}

// The single table from code to member, used for both reading and writing. It returns null for a
// code without one member of its own, such as ShowMarkers, which stands for two. The pointer
// reaches into the record passed in and is valid only as long as that record.
short *VariableSettingsDialog::field(VariableSettings &v, int code) const
{
    switch (code) {
    case FillPattern:
        return &v.main.fillPattern;
    case Marker:
        return &v.main.marker;
    case MarkerNumber:
        return &v.main.markerCount;
    case LineColor:
        return &v.main.lineColor;
    case LineStyle:
        return &v.main.lineStyle;
    case LineWidth:
        return &v.main.lineWidth;
    case MarkerKind:
        return &v.main.markerShow;
    case MarkerSize:
        return &v.main.markerSize;
    case FitColor:
        return &v.fit.lineColor;
    case FitStyle:
        return &v.fit.lineStyle;
    case FitWidth:
        return &v.fit.lineWidth;
    case XDropStyle:
        return &v.xDrop.style;
    case XDropWidth:
        return &v.xDrop.width;
    case XDropColor:
        return &v.xDrop.color;
    case YDropStyle:
        return &v.yDrop.style;
    case YDropWidth:
        return &v.yDrop.width;
    case YDropColor:
        return &v.yDrop.color;
    case FillColor:
        return &v.main.fillColor;
    default:
        return nullptr;
    }
}

// Answers for the two style codes only and is false for any other, so callers test the code first.
bool VariableSettingsDialog::isDropLineAllowed(int code) const
{
    const int type = workingSettings.plotType;
    if (code == XDropStyle)
        return xDropAllowed(type);
    if (code == YDropStyle)
        return yDropAllowed(type);
    return false;
}

// Returns 0 when the selected variables agree, 1 when they differ and 2 when the value does not
// apply or nothing is selected. The value is -1 except with 0. Widths 1, 1 and 3 give status 1 and
// value -1.
int VariableSettingsDialog::getCurrentVariableSettings(int code, short &value) const
{
    value = -1;
    const QList<QListWidgetItem *> selected = ui.variableList->selectedItems();
    if (selected.isEmpty())
        return 2;
    // A linked color follows the variable's line color and cannot be picked by itself, and a drop
    // line style needs a plot type that draws such lines. Status 2 makes setControls disable the
    // picker.
    if ((code == FitColor && workingSettings.linkFitColor) ||
        ((code == XDropColor || code == YDropColor) && workingSettings.linkDropColor) ||
        ((code == XDropStyle || code == YDropStyle) && !isDropLineAllowed(code)))
        return 2;
    bool first = true;
    for (const QListWidgetItem *item : selected) {
        const int row = ui.variableList->row(item);
        if (row < 0 || row >= workingSettings.variables.size())
            continue;
        // Works on a copy because field needs a record it may change, while this method is const.
        VariableSettings v = workingSettings.variables.at(row);
        const short *f = field(v, code);
        if (!f)
            return 2;
        if (first) {
            value = *f;
            first = false;
        } else if (*f != value) {
            value = -1;
            return 1;
        }
    }
    // If no selected row had a record, nothing was read and the value does not apply.
    return first ? 2 : 0;
}

// Writes one value to the selected variables in the working copy. Values on which they differed
// become equal only for the code that was picked; the others stay as they are.
void VariableSettingsDialog::setCurrentVariableSettings(int code, int value)
{
    const QList<QListWidgetItem *> selected = ui.variableList->selectedItems();
    for (const QListWidgetItem *item : selected) {
        const int row = ui.variableList->row(item);
        if (row < 0 || row >= workingSettings.variables.size())
            continue;
        VariableSettings &v = workingSettings.variables[row];
        short *f = field(v, code);
        if (!f)
            return;
        *f = short(value);
        // Keeps the link rule while editing: with both links on, a new line color also goes to the
        // fit line and both drop lines. The linked pickers are disabled and show no color, so they
        // need no reload here.
        if (code == LineColor && workingSettings.linkFitColor)
            v.fit.lineColor = short(value);
        if (code == LineColor && workingSettings.linkDropColor)
            v.xDrop.color = v.yDrop.color = short(value);
        // The fill color follows the fit link in the same way but has no part in the drop lines.
        if (code == FillColor && workingSettings.linkFitColor)
            v.fit.fillColor = short(value);
    }
}

// Loads one picker from the selected variables and enables it if the value applies. It must run
// again whenever the selection, a link or the working values change from outside the picker.
void VariableSettingsDialog::setControls(int code)
{
    // The earlier state is put back at the end instead of false, so that a caller which raised the
    // flag itself keeps it raised.
    const bool wasUpdating = updating;
    updating = true;
    // One combo shows two members, so this code is handled apart. The status of the marker kind
    // decides whether the combo is usable; the number is only displayed, as -1 if the variables
    // differ.
    if (code == ShowMarkers) {
        short kind = -1, number = -1;
        const int status = getCurrentVariableSettings(MarkerKind, kind);
        getCurrentVariableSettings(MarkerNumber, number);
        ShowMarkersCombo *c = ui.numMarkersCombo;
        if (status == 2) {
            c->setEnabled(false);
            c->initValues(-1, number, false, false);
        } else {
            switch (settings.plotType) {
            case 2:
            case 24:
            case 29:
                // Shown only: these types draw every marker.
                c->initValues(2, number, true, false);
                c->setEnabled(false);
                break;
            case 17:
                // This type knows two choices only, so any kind other than 2 is shown as 0,
                // including the -1 of differing variables.
                c->initValues(kind == 2 ? 2 : 0, number, true, true);
                c->setEnabled(true);
                break;
            case 4:
            case 12:
            case 20:
            case 25:
                // These types show the stored choice but do not let the user change it.
                c->initValues(kind, number, true, false);
                c->setEnabled(false);
                break;
            default:
                c->initValues(kind, number, true, false);
                c->setEnabled(true);
            }
        }
        updating = wasUpdating;
        return;
    }
    short value = -1;
    const int status = getCurrentVariableSettings(code, value);
    // Differing variables, status 1, keep the picker enabled but without a value, so that the user
    // can give them all the same one. Only status 2 disables it.
    const bool show = status != 2;
    QWidget *picker = nullptr;
    // The three helpers load a picker of their sort and note it in the shared pointer, which
    // leaves the enabling to one place after the switch.
    const auto color = [&](ColorCombo *c) {
        c->initValues(value, show);
        picker = c;
    };
    const auto style = [&](LineStyleCombo *c) {
        c->setCurrentStyle(value);
        picker = c;
    };
    const auto width = [&](LineWidthCombo *c) {
        // Index -1 clears the combo, which is how differing widths are shown.
        c->setCurrentIndex(value);
        picker = c;
    };
    switch (code) {
    case FillPattern:
        ui.fillPatternCombo->initValues(value, show);
        picker = ui.fillPatternCombo;
        break;
    case Marker:
        ui.markerCombo->initValues(value, show);
        picker = ui.markerCombo;
        break;
    case MarkerSize:
        ui.sizeCombo->setMarkerSize(value);
        picker = ui.sizeCombo;
        break;
    case LineColor:
        color(ui.lineColorCombo);
        break;
    case FillColor:
        color(ui.fillColorCombo);
        break;
    case FitColor:
        color(ui.fitLineColorCombo);
        break;
    case XDropColor:
        color(ui.xDropColorCombo);
        break;
    case YDropColor:
        color(ui.yDropColorCombo);
        break;
    case LineStyle:
        style(ui.lineStyleCombo);
        break;
    case FitStyle:
        style(ui.fitLineStyleCombo);
        break;
    case XDropStyle:
        style(ui.xDropStyleCombo);
        break;
    case YDropStyle:
        style(ui.yDropStyleCombo);
        break;
    case LineWidth:
        width(ui.lineWidthCombo);
        break;
    case FitWidth:
        width(ui.fitLineWidthCombo);
        break;
    case XDropWidth:
        width(ui.xDropWidthCombo);
        break;
    case YDropWidth:
        width(ui.yDropWidthCombo);
        break;
    default:
        break;
    }
    // A code without a picker leaves the pointer null and changes no control.
    if (picker)
        picker->setEnabled(show);
    updating = wasUpdating;
}

void VariableSettingsDialog::setAllControls()
{
    // ShowMarkers stands for both the marker kind and the marker number, so those two codes are
    // not listed. A new code with a picker has to be added here, or its picker would not follow
    // the selection.
    for (int code : {FillPattern, Marker, ShowMarkers, LineColor, LineStyle, LineWidth, MarkerSize, FitColor,
                     FitStyle, FitWidth, XDropStyle, XDropWidth, XDropColor, YDropStyle, YDropWidth, YDropColor,
                     FillColor})
        setControls(code);
}

void VariableSettingsDialog::doVariableListSelectionChanged()
{
    setAllControls();
}

// Linking copies the colors for all variables, not only the selected ones. Unlinking keeps the
// copied colors and does not bring the earlier ones back.
void VariableSettingsDialog::doFitLinkToVarColorClicked(bool on)
{
    workingSettings.linkFitColor = on;
    if (on)
        for (VariableSettings &v : workingSettings.variables) {
            v.fit.lineColor = v.main.lineColor;
            v.fit.fillColor = v.main.fillColor;
        }
    // Disables the picker when linked and, when unlinked, enables it again with the color now
    // stored.
    setControls(FitColor);
}

// Works like the fit link, but both drop lines take the line color and two pickers have to be
// loaded again.
void VariableSettingsDialog::doDropLinkToVarColorClicked(bool on)
{
    workingSettings.linkDropColor = on;
    if (on)
        for (VariableSettings &v : workingSettings.variables)
            v.xDrop.color = v.yDrop.color = v.main.lineColor;
    setControls(XDropColor);
    setControls(YDropColor);
}

void VariableSettingsDialog::focusOk()
{
    focusOkButton(ui.buttonBox);
}

// Resets the working copy only, so the plot stays as it is until Preview or OK. The list of all
// variables is passed on, whatever rows are selected.
void VariableSettingsDialog::doSetDefaultsClicked(bool)
{
    // This temporary object is built just to read the default state of the two links.
    PlotSettings defaults(0);
    SetDefaultPlotSettings(defaults);
    // The marker size comes from the general options the dialog was opened with.
    SetVariableSettingsDefaults(workingSettings.variables, originalSettings.generalOptions.defaultMarkerSize);
    workingSettings.linkFitColor = defaults.linkFitColor;
    workingSettings.linkDropColor = defaults.linkDropColor;
    ui.linkFitToVarColorCheck->setChecked(workingSettings.linkFitColor);
    ui.linkDropToVarColorCheck->setChecked(workingSettings.linkDropColor);
    setAllControls();
    focusOk();
}

void VariableSettingsDialog::doPreviewClicked(bool)
{
    if (plot) {
        // The session has to keep its state before the live settings are overwritten two steps
        // below.
        if (session)
            session->keepBeforePreview();
        // From here on the live settings differ from what the caller passed in, so reject must
        // know that it has to restore them.
        previewed = true;
        settings = workingSettings;
        // A plot without any column group has nothing to draw again; its settings are still
        // updated.
        if (plot->getPlotSelection().groupCount() > 0)
            emit plot->rebuildThePlot(2, false, false, false, 0);
    }
    focusOk();
}

// Reports a rebuild of 2 even if nothing was edited, as the working copy is not compared with the
// original. The session is optional and is told the same value.
void VariableSettingsDialog::accept()
{
    rebuildMode = 2;
    settings = workingSettings;
    if (session)
        session->setRebuild(2, false);
    m_geometry = saveGeometry();
    QDialog::accept();
}

// Also runs when the dialog is closed by Escape or its window button, so a preview is taken back
// on those ways out too. The mode is then 2, so the restored settings can be drawn, and -1 if the
// live settings were never touched. The window geometry is kept only by OK.
void VariableSettingsDialog::reject()
{
    if (previewed) {
        settings = originalSettings;
        rebuildMode = 2;
    } else {
        rebuildMode = -1;
    }
    QDialog::reject();
}

bool VariableSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the dialog itself, so wheel events that get as far as the dialog end
    // here.
    if (watched && event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}

// The plot's own settings win over those in the request, which serve only when there is no plot.
// The request's code goes in as the variable to select first and comes back as the rebuild mode,
// also after Cancel.
bool runVariableSettingsDialog(PlotOptionDialogs::Request &request)
{
    Plot *plot = request.plot;
    PlotSettings *target = plot ? &plot->getPlotSettings() : request.settings;
    if (!target)
        return false;
    int mode = 0;
    PlotDialogSession session(plot, VariableSettingsDialog::tr("Variable Settings"));
    VariableSettingsDialog dialog(*target, mode, request.code, plot, request.parent, &session);
    const bool accepted = session.run(dialog, mode);
    request.code = mode;
    // Without a plot the edited settings belong to the program's style, so an accepted change
    // marks the style file as modified.
    if (accepted && !plot)
        MPApplication::instance()->setStyleFileModified(true);
    return accepted;
}
