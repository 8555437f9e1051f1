/*
 * Shows one table row per plotted Y variable, lets the user tick which ones get a fit of a given
 * kind and set its parameters, and stores the choices on OK. Setup collects the rows into parallel
 * arrays; ticking changes these arrays, and accepting hands them to CurveFitChoices::apply. A flag
 * keeps bulk changes of the ticks from opening a parameter dialog for each row. The last-used
 * order and smoothing go back into the plot's options on OK, whereas an edited function definition
 * reaches the plot at once.
 */
#include "curvefit/CurveFitDialog.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "curvefit/CurveFitChoices.h"
#include "curvefit/FitOptionDialogs.h"
#include "curvefit/GeneralFitDialog.h"
#include "plot/settings/GeneralFitTable.h"
#include "curvefit/PlotFitWalk.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/windows/PlotWindow.h"
#include "widgets/controls/ValuePicker.h"

#include <QDataStream>

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Saved on OK and restored by the constructor, so it carries over from one dialog to the next.
QByteArray CurveFitDialog::m_geometry;
// The Shift checks for ticking and selecting all go through this pointer; the Ctrl+A test reads
// the key event instead.
CurveFitDialog::ModifierQuery CurveFitDialog::queryModifiers = &QGuiApplication::queryKeyboardModifiers;

namespace
{

// Halves go up: 12.5 gives 13 and -2.5 gives -2.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

// A kind without a label gives -1, which init tests before looking up the text and shows as an
// empty label.
MiscStrings::MiscStringId kindLabelId(int kind)
{
    switch (kind) {
    case RegInfo::Linear: return MiscStrings::Misc717;
    case RegInfo::Polynomial: return MiscStrings::Misc718;
    case RegInfo::Exponential: return MiscStrings::Misc719;
    case RegInfo::Logarithmic: return MiscStrings::Misc720;
    case RegInfo::Power: return MiscStrings::Misc721;
    case RegInfo::Weighted: return MiscStrings::Misc724;
    case RegInfo::CubicSpline: return MiscStrings::Misc723;
    case RegInfo::Smooth: return MiscStrings::Misc722;
    case RegInfo::Interpolate: return MiscStrings::Misc725;
    default: return MiscStrings::MiscStringId(-1);
    }
}

} // namespace

CurveFitDialog::CurveFitDialog(Plot *p, int kind, bool &changed, QWidget *parent)
    : QDialog(parent), plot(p), fitType(kind), fitsChanged(changed)
{
    setObjectName(QStringLiteral("CurveFitDialog"));
    setWindowTitle(tr("Curve Fit Selections"));
    resize(425, 192);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(layout->contentsMargins().left(), 6, layout->contentsMargins().right(),
                               layout->contentsMargins().bottom());
    auto *top = new QHBoxLayout;
    fitLabel = new QLabel(tr("CurveFit:"), this);
    fitLabel->setObjectName(QStringLiteral("fitLabel"));
    defineButton = new QPushButton(tr("Define Function..."), this);
    defineButton->setObjectName(QStringLiteral("defineButton"));
    top->addWidget(fitLabel);
    top->addStretch(1);
    top->addWidget(defineButton);
    layout->addLayout(top);
    variableTable = new QTableWidget(this);
    variableTable->setObjectName(QStringLiteral("variableTable"));
    variableTable->setSelectionMode(QAbstractItemView::SingleSelection);
    variableTable->verticalHeader()->hide();
    variableTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(variableTable);
    auto *bottom = new QHBoxLayout;
    deselectButton = new QPushButton(tr("Deselect"), this);
    deselectButton->setObjectName(QStringLiteral("deselectButton"));
    selectButton = new QPushButton(tr("Select All"), this);
    selectButton->setObjectName(QStringLiteral("selectButton"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    bottom->addWidget(deselectButton);
    bottom->addWidget(selectButton);
    bottom->addWidget(buttonBox);
    layout->addLayout(bottom);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CurveFitDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    installEventFilter(this);
    // The table needs the filter as well as the dialog: with the focus it gets the key press
    // first, and as an item view it would take Ctrl+A for its own selection.
    variableTable->installEventFilter(this);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    // Runs after the geometry is restored, because it ends by fitting the height to the rows while
    // keeping the width.
    init();
}

CurveFitDialog::~CurveFitDialog() = default;

// The steps build on each other: the plot's options must be read before the default parameters are
// made from them, and the rows must be known before the table is sized and filled.
void CurveFitDialog::init()
{
    isGeneralFit = RegInfo::isGenFitType(fitType);
    defineButton->setVisible(isGeneralFit);
    if (isGeneralFit) {
        const auto *window = plot ? qobject_cast<const PlotWindow *>(plot->getPlotWindow()) : nullptr;
        const int id = RegInfo::getGenFitId(fitType);
        QString text = GetMiscString(MiscStrings::Misc726);
        // Without a plot window, or with an id its table does not hold, the general label stays
        // and the fit is not marked as weighted here.
        if (window && window->getGeneralFitTable().isValidFitId(id)) {
            const GeneralFit &fit = window->getGeneralFitTable().getFitFromId(id);
            weightedGeneralFit = fit.weightData;
            const QString name = fit.name;
            if (!name.isEmpty())
                text = name + GetMiscString(MiscStrings::Misc36);
        }
        fitLabel->setText(text);
    } else {
        const MiscStrings::MiscStringId id = kindLabelId(fitType);
        fitLabel->setText(int(id) < 0 ? QString() : GetMiscString(id));
    }
    if (plot) {
        polyOrder = plot->getPlotSettings().fitOptions.polynomialOrder;
        smoothingValue = plot->getPlotSettings().fitOptions.smoothing;
    }
    // These three are sized to MaxRows whatever the number of rows, and the rows are requested
    // with the same limit, so indexing by rowCount stays in range. rowVariables and columnNames
    // grow with each row instead.
    hasFit = QVector<bool>(MaxRows, false);
    rowEdited = QVector<bool>(MaxRows, false);
    fitParams = QVector<RListInfo>(MaxRows, RListInfo(fitType, polyOrder, smoothingValue));

    if (plot) {
        const QVector<CurveFitRow> rows = CurveFitChoices::rows(*plot, fitType, polyOrder, smoothingValue, MaxRows);
        for (const CurveFitRow &row : rows) {
            rowVariables.append(row.variable);
            columnNames.append(row.name);
            fitParams[rowCount] = row.params;
            hasFit[rowCount] = row.hasFit;
            ++rowCount;
        }
    }
    // Setup goes on after the message and leaves an empty table, so the cell handlers have to
    // check rowCount before they index.
    if (rowCount == 0)
        ShowErrorMessage(ErrorStrings::Err132);

    variableTable->setColumnCount(2);
    variableTable->setHorizontalHeaderLabels({GetMiscString(MiscStrings::Misc727), GetMiscString(MiscStrings::Misc728)});
    variableTable->setIconSize(QSize(25, 18));
    variableTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    variableTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    variableTable->setRowCount(rowCount);
    const QIcon view(QStringLiteral(":/dialogs/resources/dialogs/CFitView.png"));
    for (int r = 0; r < rowCount; ++r) {
        auto *viewItem = new QTableWidgetItem;
        // Column 0 opens the menu for an existing fit, so only a row that has one gets an enabled
        // cell with the icon.
        if (hasFit.at(r)) {
            viewItem->setFlags(Qt::ItemIsEnabled);
            viewItem->setIcon(view);
        } else {
            viewItem->setFlags(Qt::NoItemFlags);
        }
        variableTable->setItem(r, 0, viewItem);
        auto *name = new QTableWidgetItem(columnNames.at(r));
        name->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        name->setCheckState(hasFit.at(r) ? Qt::Checked : Qt::Unchecked);
        variableTable->setItem(r, 1, name);
    }
    variableTable->resizeColumnsToContents();
    variableTable->setColumnWidth(1, 160);
    // Connected only once the cells are filled, because filling a QTableWidget emits cellChanged;
    // for rows that start ticked the handler would then ask for parameters.
    connect(variableTable, &QTableWidget::cellChanged, this, &CurveFitDialog::doVariableCellChanged);
    connect(variableTable, &QTableWidget::cellPressed, this, &CurveFitDialog::doVariableCellPressed);
    connect(deselectButton, &QPushButton::clicked, this, &CurveFitDialog::doDeselect);
    connect(selectButton, &QPushButton::clicked, this, &CurveFitDialog::doSelectAll);
    connect(defineButton, &QPushButton::clicked, this, &CurveFitDialog::doDefineFunction);

    int visible = std::min(rowCount, int(VisibleRows));
    // Without rows there is no row 0 to measure, so the header's default height is used.
    const int rowHeight = rowCount > 0 ? variableTable->rowHeight(0) : variableTable->verticalHeader()->defaultSectionSize();
    int h = heightFor(rowHeight, visible);
    const int extra = height() - h;
    // Spare height in the dialog goes to more rows. If h is 300, the dialog is 400 high and a row
    // takes 30, then 100 / 30 adds three rows, as far as rowCount allows.
    if (extra > 0 && visible < rowCount && rowHeight > 0) {
        visible = std::min(rowCount, visible + extra / rowHeight);
        h = heightFor(rowHeight, visible);
    }
    resize(width(), h);
}

// Gives 0 when there are no rows, so a caller still has to rule out an empty table itself.
int CurveFitDialog::clampRow(int row) const
{
    return std::clamp(row, 0, std::max(0, rowCount - 1));
}

// Ticking a row asks for the parameters its kind needs; unticking asks nothing. Either way the row
// then counts as edited. Cancelling the parameter dialog leaves the row ticked with the parameters
// it had, and accept will still give it a fit.
void CurveFitDialog::doVariableCellChanged(int row, int column)
{
    // Column 1 holds the checkable name; changes of the icon column do not matter.
    if (column != 1 || updatingChecks || rowCount == 0)
        return;
    const QTableWidgetItem *item = variableTable->item(row, column);
    if (!item)
        return;
    const int index = clampRow(row);
    if (item->checkState() == Qt::Checked) {
        // For polynomial and weighted fits, Shift skips the dialog and takes the last-used value.
        const bool shift = queryModifiers().testFlag(Qt::ShiftModifier);
        if (fitType == RegInfo::Polynomial) {
            if (shift) {
                fitParams[index].order = polyOrder;
            } else {
                // A row with a fit starts ticked, so it must be unticked first, which marks it
                // edited; ticking it again then offers that fit's own order. A row ticked for the
                // first time without a fit is offered the last-used order.
                int order = rowEdited.at(index) ? int(fitParams.at(index).order) : polyOrder;
                PolynomialOrder dialog(order, this);
                if (DataDialogRunner::exec(dialog) == QDialog::Accepted) {
                    fitParams[index].order = order;
                    // Also becomes the starting value for the rows ticked next.
                    polyOrder = order;
                }
            }
        } else if (fitType == RegInfo::Weighted) {
            if (shift) {
                // smoothingValue counts thousandths, while the row holds a fraction of 1: 666
                // becomes 0.666.
                fitParams[index].weightInfo.smoothFraction = smoothingValue / 1000.0;
            } else {
                // The dialog works in whole percent, so a smoothingValue of 666 is offered as 67.
                // Accepting that stores 0.67 in the row and 670 as the last-used value.
                int percent = rowEdited.at(index) ? roundHalfUp(fitParams.at(index).weightInfo.smoothFraction * 100)
                                                  : roundHalfUp(smoothingValue / 10.0);
                WgtSmoothValue dialog(percent, this);
                if (DataDialogRunner::exec(dialog) == QDialog::Accepted) {
                    fitParams[index].weightInfo.smoothFraction = percent / 100.0;
                    smoothingValue = percent * 10;
                }
            }
        } else if (isGeneralFit && weightedGeneralFit) {
            // Shift makes no difference here: the weight column is asked for at each tick.
            getWeightColumn(index);
        }
    }
    rowEdited[index] = true;
}

// Offers the names of all columns in the row's window. When the window is not found, no chooser is
// installed or the choice is cancelled, the row keeps its present weight column.
void CurveFitDialog::getWeightColumn(int index)
{
    const MPApplication *app = MPApplication::instance();
    const DataWindow *window = app ? GetDataWindowFromId(rowVariables.at(index).dataWindowId) : nullptr;
    // The column selection dialog sits above this subsystem; the pickers'
    // dialog table installed at start-up reaches it.
    const auto &choose = ValuePicker::dialogs().columnSelection;
    if (!window || !choose)
        return;
    QVector<QString> names;
    names.reserve(window->getColumnCount());
    for (int c = 0; c < window->getColumnCount(); ++c)
        names.append(window->getColumnName(c));
    int chosen = fitParams.at(index).weightColumn;
    // The chooser's result comes back through chosen, and only an index within the listed names is
    // kept; -1 leaves the row as it was.
    if (choose(chosen, names, GetMiscString(MiscStrings::Misc843), this) && chosen >= 0 && chosen < names.size())
        fitParams[index].weightColumn = chosen;
}

// hasFit tells what was found when the dialog was set up and ticking does not change it, so a
// newly ticked row has no menu.
void CurveFitDialog::doVariableCellPressed(int row, int column)
{
    if (column == 0 && !updatingChecks && rowCount > 0 && hasFit.at(clampRow(row)))
        doPopViewMenu(row);
}

void CurveFitDialog::doPopViewMenu(int row)
{
    QMenu menu(this);
    // Entries for results and parameters appear for the kinds from Linear to Power and for general
    // fits; the other kinds get only the entries that copy to a data window.
    const bool equationKind = (fitType >= RegInfo::Linear && fitType <= RegInfo::Power) || isGeneralFit;
    const auto add = [&](MiscStrings::MiscStringId id, void (CurveFitDialog::*slot)(int)) {
        // slot and row are captured by value, because the parameters of add are gone by the time
        // the action runs.
        menu.addAction(GetMiscString(id), this, [this, slot, row] { (this->*slot)(row); });
    };
    if (equationKind) {
        add(MiscStrings::Misc765, &CurveFitDialog::doViewResults);
        add(MiscStrings::Misc766, &CurveFitDialog::doCopyParamToClip);
        add(MiscStrings::Misc767, &CurveFitDialog::doCopyParamToCalc);
    }
    add(MiscStrings::Misc768, &CurveFitDialog::doCopyFitToDataWindow);
    add(MiscStrings::Misc769, &CurveFitDialog::doCopyResidualsToDataWindow);
    if (fitType == RegInfo::Linear)
        add(MiscStrings::Misc770, &CurveFitDialog::doCopyConfToDataWindow);
    add(MiscStrings::Misc771, &CurveFitDialog::doCopyPredictedToDataWindow);
    // The cell's rectangle is in viewport coordinates, so the viewport must do the mapping to the
    // screen; the table itself would be off by its header.
    const QRect cell = variableTable->visualItemRect(variableTable->item(row, 0));
    menu.exec(variableTable->viewport()->mapToGlobal(cell.topLeft() + QPoint(8, 5)));
}

// Ticks all rows and gives them one common order or smoothing value. The parameter dialog opens
// once for the whole table, or not at all with Shift. Cancelling it still applies the last-used
// value to all rows, replacing values set row by row. For a weighted general fit no weight columns
// are asked for, so the rows keep theirs.
void CurveFitDialog::doSelectAll()
{
    // Must be set before the first setCheckState, which emits cellChanged and would run the
    // single-row handler with its dialog. It must be cleared afterwards, or later ticks would be
    // ignored.
    updatingChecks = true;
    std::fill(rowEdited.begin(), rowEdited.end(), true);
    const bool shift = queryModifiers().testFlag(Qt::ShiftModifier);
    for (int r = 0; r < rowCount; ++r)
        variableTable->item(r, 1)->setCheckState(Qt::Checked);
    if (fitType == RegInfo::Polynomial) {
        if (!shift) {
            int order = polyOrder;
            PolynomialOrder dialog(order, this);
            if (DataDialogRunner::exec(dialog) == QDialog::Accepted)
                polyOrder = order;
        }
        for (int r = 0; r < rowCount; ++r)
            fitParams[r].order = polyOrder;
    } else if (fitType == RegInfo::Weighted) {
        if (!shift) {
            int percent = roundHalfUp(smoothingValue / 10.0);
            WgtSmoothValue dialog(percent, this);
            if (DataDialogRunner::exec(dialog) == QDialog::Accepted)
                smoothingValue = percent * 10;
        }
        // With 25 percent accepted, smoothingValue is 250 and each row gets 0.25. After a cancel,
        // a value such as 666 is used without rounding, as 0.666.
        for (int r = 0; r < rowCount; ++r)
            fitParams[r].weightInfo.smoothFraction = smoothingValue / 1000.0;
    }
    updatingChecks = false;
    if (QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

// Only the ticks and the edited marks change here. Existing fits stay in their windows until
// accept, where an unticked row loses its fit.
void CurveFitDialog::doDeselect()
{
    updatingChecks = true;
    for (int r = 0; r < rowCount; ++r)
        variableTable->item(r, 1)->setCheckState(Qt::Unchecked);
    std::fill(rowEdited.begin(), rowEdited.end(), true);
    updatingChecks = false;
    if (QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

// Edits the definition of the general fit itself, not the parameters of a row. The change is
// loaded into the plot's window at once, so cancelling this dialog afterwards does not take it
// back.
void CurveFitDialog::doDefineFunction()
{
    if (!isGeneralFit) {
        MPBeep();
        return;
    }
    auto *window = plot ? qobject_cast<const PlotWindow *>(plot->getPlotWindow()) : nullptr;
    PlotWindowLink *link = plot ? plot->getWindowLink() : nullptr;
    const int id = RegInfo::getGenFitId(fitType);
    if (!window || !link || !window->getGeneralFitTable().isValidFitId(id))
        return;
    // The plot's own copy of the fit is edited, in place of its id.
    GeneralFitTable library = window->getGeneralFitTable();
    GeneralFit fit = library.getFitFromId(id);
    GeneralFitDialog dialog(fit, this);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    // The fit goes back to the same index under the same id, so fitType, from which the id is
    // taken, still leads to it.
    library.setFit(library.getFitIndexFromId(id), fit, id);
    // loadGeneralFits takes the table in its written form, so the whole library is streamed into
    // bytes, not just the edited fit.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    library.writeToStream(out);
    link->loadGeneralFits(bytes);
    // When the fit begins to use weights, all rows are unticked, so that ticking one again asks
    // for its weight column. The old flag has to be compared before the next statement overwrites
    // it.
    if (!weightedGeneralFit && fit.weightData)
        doDeselect();
    weightedGeneralFit = fit.weightData;
    // Rows still ticked now count as edited, so accept sets their fits again and reports a change
    // even if no tick was touched.
    std::fill(rowEdited.begin(), rowEdited.end(), true);
    plot->markPlotChanged(true);
}

bool CurveFitDialog::eventFilter(QObject *object, QEvent *event)
{
    if ((object == this || object == variableTable) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only the Ctrl flag is tested, so Ctrl+Shift+A also gets here; Shift then makes
        // doSelectAll skip its parameter dialog.
        if (key->key() == Qt::Key_A && key->modifiers().testFlag(Qt::ControlModifier)) {
            doSelectAll();
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

void CurveFitDialog::accept()
{
    // Has rowCount entries, as rowVariables does, and apply counts by the latter. fitParams and
    // rowEdited are MaxRows long, and their unused tail is not read.
    QVector<bool> ticked(rowCount);
    for (int i = 0; i < rowCount; ++i)
        ticked[i] = variableTable->item(i, 1)->checkState() == Qt::Checked;
    const bool changed = CurveFitChoices::apply(fitType, rowVariables, fitParams, ticked, rowEdited);
    if (plot) {
        // The last-used values are stored even when no fit was added or changed.
        CFitOptions &options = plot->getPlotSettings().fitOptions;
        options.polynomialOrder = polyOrder;
        options.smoothing = smoothingValue;
    }
    // True when fits were added or set and have yet to be computed, which is not done here;
    // removals alone leave it false.
    fitsChanged = changed;
    m_geometry = saveGeometry();
    QDialog::accept();
}
