/*
 * Runs two nested dialogs for a plot's error bars: a table with one row per plotted column and
 * check boxes for its bars, and a settings form that opens when a box is checked. Both work on
 * copies. The settings form writes its copy into the table dialog's list on OK, and the table
 * dialog writes that list to the plot on its own OK, so cancelling the outer dialog also drops
 * settings accepted in the inner one. Signals are connected after the widgets are filled, and
 * later programmatic changes are guarded, so that filling a control is not mistaken for a user's
 * edit.
 */
#include "dialogs/plot/ErrorBarDialogs.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "data/window/DataWindow.h"
#include "dialogs/plot/HeaderProxyStyles.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "dialogs/plot/PlotSelectionDialog.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotSelection.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/pickers/ErrorBarCombo.h"
#include "widgets/pickers/LinePickers.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Each dialog class remembers its own geometry for the life of the process; it is stored on OK, so
// a cancelled dialog leaves the earlier one in place.
QByteArray ErrorSettingsDialog::m_geometry;
QByteArray ErrorBarVariableDialog::m_geometry;

namespace
{
// Lists the column names in column order, so an index in the list is the column number. Without an
// application object or a window of that id the list is empty.
QVector<QString> columnNamesOf(int dataWindowId)
{
    QVector<QString> names;
    MPApplication *app = MPApplication::instance();
    if (const DataWindow *window = app ? GetDataWindowFromId(dataWindowId) : nullptr)
        for (int c = 0; c < window->getColumnCount(); ++c)
            names << window->getColumnName(c);
    return names;
}

// Plot types that get a check column for the y bar alone; any other type gets x and y.
bool yOnlyType(int type)
{
    return type == 5 || type == 10 || type == 14 || type == 22 || type == 23 || type == 24 || type == 25;
}
} // namespace

// ---- the settings of one error bar

ErrorSettingsDialog::ErrorSettingsDialog(const QVector<QColor> &colors, ErrOptions &o, int windowId,
                                         QWidget *parent)
    : QDialog(parent), options(o), workingOptions(o), colorList(colors), dataWindowId(windowId)
{
    // The order matters: init fills and connects widgets that buildForm creates.
    buildForm();
    // The filter is set on the dialog itself, so it sees wheel events that reach the dialog, not
    // those a child widget handles.
    installEventFilter(this);
    init();
    ui.pctValueEdit->setFocus();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

ErrorSettingsDialog::~ErrorSettingsDialog() = default;

void ErrorSettingsDialog::buildForm()
{
    setObjectName(QStringLiteral("ErrorSettingsDialog"));
    setWindowTitle(tr("Error Bar Settings"));
    resize(422, 311);
    auto *outer = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *pictureRow = new QHBoxLayout;
    ui.imageLabel = new QLabel(this);
    ui.imageLabel->setPixmap(QPixmap(QStringLiteral(":/dialogs/resources/dialogs/ErrorBarImage.png")));
    ui.imageLabel->setMinimumSize(55, 166);
    ui.imageLabel->setAlignment(Qt::AlignCenter);
    pictureRow->addWidget(ui.imageLabel);
    auto *pickers = new QVBoxLayout;
    ui.upperErrorCombo = new ErrorBarCombo(this);
    ui.linkCheckBox = new QCheckBox(tr("Link Error Bars"), this);
    ui.lowerErrorCombo = new ErrorBarCombo(this);
    ui.upperErrorCombo->setMinimumWidth(150);
    ui.lowerErrorCombo->setMinimumWidth(150);
    // The pickers sit at the picture's upper and lower bars.
    pickers->addWidget(ui.upperErrorCombo);
    pickers->addStretch();
    pickers->addWidget(ui.linkCheckBox);
    pickers->addStretch();
    pickers->addWidget(ui.lowerErrorCombo);
    pictureRow->addLayout(pickers);
    left->addLayout(pictureRow);
    auto *grid = new QGridLayout;
    ui.colorCombo = new ColorCombo(this);
    ui.colorCombo->setMinimumWidth(100);
    ui.lineWidthCombo = new LineWidthCombo(this);
    ui.lineWidthCombo->setMinimumWidth(150);
    grid->addWidget(new QLabel(tr("Color"), this), 0, 0);
    grid->addWidget(new QLabel(tr("Width"), this), 0, 1);
    grid->addWidget(ui.colorCombo, 1, 0);
    grid->addWidget(ui.lineWidthCombo, 1, 1);
    left->addLayout(grid);
    columns->addLayout(left);
    columns->addSpacing(20);
    auto *right = new QVBoxLayout;
    // Adds a caption with its edit below and hands both back through the reference parameters;
    // accept later uses the caption's text to name the field it checks.
    const auto valueField = [&](const QString &text, QLabel *&label, QLineEdit *&edit) {
        label = new QLabel(text, this);
        edit = new QLineEdit(this);
        right->addWidget(label);
        right->addWidget(edit);
    };
    valueField(tr("% of Value"), ui.pctValueLabel, ui.pctValueEdit);
    valueField(tr("Fixed Error"), ui.fixedValueLabel, ui.fixedValueEdit);
    valueField(tr("# Standard Dev"), ui.numStdDevLabel, ui.numStdDevEdit);
    ui.centerTextCheckBox = new QCheckBox(tr("Center Text"), this);
    ui.drawCapOnlyCheckBox = new QCheckBox(tr("Draw Cap Only"), this);
    ui.drawErrorArcCheckBox = new QCheckBox(tr("Draw Error Arc"), this);
    right->addWidget(ui.centerTextCheckBox);
    right->addWidget(ui.drawCapOnlyCheckBox);
    right->addWidget(ui.drawErrorArcCheckBox);
    right->addStretch();
    columns->addLayout(right);
    outer->addLayout(columns);
    ui.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    outer->addWidget(ui.buttonBox);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &ErrorSettingsDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Without this chain Tab would follow creation order and start at the pickers. It runs from
    // the field that gets the first focus down the right column, then to the pickers, colour and
    // width.
    setTabOrder(ui.pctValueEdit, ui.fixedValueEdit);
    setTabOrder(ui.fixedValueEdit, ui.numStdDevEdit);
    setTabOrder(ui.numStdDevEdit, ui.centerTextCheckBox);
    setTabOrder(ui.centerTextCheckBox, ui.drawCapOnlyCheckBox);
    setTabOrder(ui.drawCapOnlyCheckBox, ui.drawErrorArcCheckBox);
    setTabOrder(ui.drawErrorArcCheckBox, ui.upperErrorCombo);
    setTabOrder(ui.upperErrorCombo, ui.linkCheckBox);
    setTabOrder(ui.linkCheckBox, ui.lowerErrorCombo);
    setTabOrder(ui.lowerErrorCombo, ui.colorCombo);
    setTabOrder(ui.colorCombo, ui.lineWidthCombo);
}

// Loads the working copy into the widgets and then connects them. It runs once, from the
// constructor; a second run would connect each signal twice.
void ErrorSettingsDialog::init()
{
    updating = true;
    ErrOptions &o = workingOptions;
    ui.colorCombo->setTitle(GetMenuString(MenuStrings::Menu257));
    ui.colorCombo->setColorList(colorList);
    ui.colorCombo->initValues(o.color, true);
    ui.lineWidthCombo->setCurrentIndex(o.lineWidth);
    ui.pctValueEdit->setText(IntlFtoa(o.percent, 5, 2, false));
    ui.fixedValueEdit->setText(IntlFtoa(o.fixedValue, 5, 2, false));
    ui.numStdDevEdit->setText(IntlFtoa(o.stdDevCount, 5, 2, false));
    ui.linkCheckBox->setChecked(checkLink());
    const QVector<QString> names = columnNamesOf(dataWindowId);
    ui.upperErrorCombo->setDataColumnNames(names);
    ui.upperErrorCombo->setErrorType(o.upperType);
    ui.upperErrorCombo->setDataColumn(o.upperColumn);
    // Linked bars start out equal, with the upper one leading. The lower column is overwritten
    // when the type is a data column; for other types it keeps its own value. The change is made
    // in the working copy, so Cancel discards it.
    if (checkLink()) {
        o.lowerType = o.upperType;
        if (o.lowerType == ErrOptions::DataColumn)
            o.lowerColumn = o.upperColumn;
    }
    ui.lowerErrorCombo->setDataColumnNames(names);
    ui.lowerErrorCombo->setErrorType(o.lowerType);
    ui.lowerErrorCombo->setDataColumn(o.lowerColumn);
    ui.centerTextCheckBox->setChecked(o.flags & ErrOptions::CentreText);
    ui.drawCapOnlyCheckBox->setChecked(o.flags & ErrOptions::CapOnly);
    ui.drawErrorArcCheckBox->setChecked(o.flags & ErrOptions::ErrorArc);
    connect(ui.colorCombo, &ColorCombo::currentColorChanged, this, &ErrorSettingsDialog::doCurrentColorChanged);
    connect(ui.lineWidthCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ErrorSettingsDialog::doLineWidthChanged);
    // The clicked signal comes from the user's action and not from setChecked, so setting a box in
    // code does not run these handlers.
    connect(ui.linkCheckBox, &QCheckBox::clicked, this, &ErrorSettingsDialog::doLinkErrorBarsClicked);
    connect(ui.centerTextCheckBox, &QCheckBox::clicked, this,
            [this](bool on) { setFlag(ErrOptions::CentreText, on); });
    connect(ui.drawCapOnlyCheckBox, &QCheckBox::clicked, this, [this](bool on) { setFlag(ErrOptions::CapOnly, on); });
    connect(ui.drawErrorArcCheckBox, &QCheckBox::clicked, this,
            [this](bool on) { setFlag(ErrOptions::ErrorArc, on); });
    connect(ui.upperErrorCombo, &ErrorBarCombo::errorTypeChanged, this, &ErrorSettingsDialog::doUpperTypeChanged);
    connect(ui.upperErrorCombo, &ErrorBarCombo::dataColumnChanged, this,
            &ErrorSettingsDialog::doUpperDColumnChanged);
    connect(ui.lowerErrorCombo, &ErrorBarCombo::errorTypeChanged, this, &ErrorSettingsDialog::doLowerTypeChanged);
    connect(ui.lowerErrorCombo, &ErrorBarCombo::dataColumnChanged, this,
            &ErrorSettingsDialog::doLowerDColumnChanged);
    updating = false;
}

// Sets or clears one bit and leaves the others: with flags 6 and bit 2, off gives 4 and on leaves
// 6. The operators promote to int, hence the cast back to short.
void ErrorSettingsDialog::setFlag(short bit, bool on)
{
    if (updating)
        return;
    workingOptions.flags = short(on ? (workingOptions.flags | bit) : (workingOptions.flags & ~bit));
}

void ErrorSettingsDialog::doCurrentColorChanged(int color)
{
    // An index of -1 means no current choice and must not overwrite the stored colour.
    if (!updating && color != -1)
        workingOptions.color = short(color);
}

void ErrorSettingsDialog::doLineWidthChanged(int width)
{
    // The combo's index is itself the stored width, as in init; -1 is what a combo box reports
    // when nothing is selected.
    if (!updating && width != -1)
        workingOptions.lineWidth = short(width);
}

// Copies the bar just edited onto the other one while the two are linked, in the working copy and
// in the picker. If the upper bar becomes a data column with column 3, the lower gets that type
// and column 3; for other types the target's column is left alone.
void ErrorSettingsDialog::follow(bool fromUpper)
{
    ErrOptions &o = workingOptions;
    if (!checkLink())
        return;
    // Setting the other picker may emit its change signals. Their handlers return while this is
    // set; otherwise they would call follow back in the opposite direction.
    updating = true;
    if (fromUpper) {
        o.lowerType = o.upperType;
        ui.lowerErrorCombo->setErrorType(o.lowerType);
        if (o.upperType == ErrOptions::DataColumn) {
            o.lowerColumn = o.upperColumn;
            ui.lowerErrorCombo->setDataColumn(o.lowerColumn);
        }
    } else {
        o.upperType = o.lowerType;
        ui.upperErrorCombo->setErrorType(o.upperType);
        if (o.lowerType == ErrOptions::DataColumn) {
            o.upperColumn = o.lowerColumn;
            ui.upperErrorCombo->setDataColumn(o.upperColumn);
        }
    }
    updating = false;
}

// Linking makes the lower bar take over the upper one's values at once. Unlinking clears the flag
// and leaves both bars as they are.
void ErrorSettingsDialog::doLinkErrorBarsClicked(bool on)
{
    if (updating)
        return;
    setFlag(ErrOptions::Linked, on);
    if (on)
        follow(true);
}

// The new type must be stored before follow runs, since follow copies from workingOptions and not
// from the pickers. The three handlers below keep the same order.
void ErrorSettingsDialog::doUpperTypeChanged(int kind)
{
    if (updating)
        return;
    workingOptions.upperType = short(kind);
    follow(true);
}

void ErrorSettingsDialog::doUpperDColumnChanged(int column)
{
    if (updating)
        return;
    workingOptions.upperColumn = short(column);
    follow(true);
}

// When linked, an edit of the lower bar leads and the upper one follows.
void ErrorSettingsDialog::doLowerTypeChanged(int kind)
{
    if (updating)
        return;
    workingOptions.lowerType = short(kind);
    follow(false);
}

void ErrorSettingsDialog::doLowerDColumnChanged(int column)
{
    if (updating)
        return;
    workingOptions.lowerColumn = short(column);
    follow(false);
}

// The three number fields are read here and nowhere earlier. The first one that fails its check
// ends the method, with the dialog still open and the caller's options untouched.
void ErrorSettingsDialog::accept()
{
    // A bar of an endless length cannot be drawn: refuse it by field.
    if (!checkFiniteText(ui.pctValueEdit->text(), ui.pctValueLabel->text()) ||
        !checkFiniteText(ui.fixedValueEdit->text(), ui.fixedValueLabel->text()) ||
        !checkFiniteText(ui.numStdDevEdit->text(), ui.numStdDevLabel->text()))
        return;
    const double percent = IntlAtof(ui.pctValueEdit->text());
    const double fixed = IntlAtof(ui.fixedValueEdit->text());
    const double deviations = IntlAtof(ui.numStdDevEdit->text());
    // The sign is dropped, so -5 is stored as 5.
    workingOptions.percent = std::fabs(percent);
    workingOptions.fixedValue = std::fabs(fixed);
    workingOptions.stdDevCount = std::fabs(deviations);
    // Up to here the caller's structure is unchanged, which is what makes Cancel work.
    options = workingOptions;
    m_geometry = saveGeometry();
    QDialog::accept();
}

// Returning true ends the event here, so turning the wheel over the dialog has no effect; other
// events take the normal path.
bool ErrorSettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched && event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}

// ---- the variables

ErrorBarVariableDialog::ErrorBarVariableDialog(Plot *p, QWidget *parent)
    : QDialog(parent), plot(p), workingErrorBars(p ? p->getPlotSettings().errorBars : QVector<EBar>())
{
    setObjectName(QStringLiteral("ErrorBarVariableDialog"));
    setWindowTitle(tr("Error Bar Variables"));
    resize(334, 140);
    checkBoxDelegate = new NoFocusCheckBoxDelegate(this);
    // A child object, so that it outlives the header it may be set on.
    headerStyle = new ColumnHeaderProxyStyle;
    // QWidget::setStyle does not take ownership, so the dialog as parent is what deletes the
    // style, also where it is never set on the header.
    headerStyle->setParent(this);
    auto *layout = new QVBoxLayout(this);
    ui.columnList = new QTableWidget(this);
    if (isWinOS())
        ui.columnList->horizontalHeader()->setStyle(headerStyle);
    ui.columnList->verticalHeader()->hide();
    ui.columnList->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(ui.columnList);
    auto *bottom = new QHBoxLayout;
    ui.deselectButton = new QPushButton(tr("Deselect"), this);
    // Keeps Enter from pressing Deselect instead of OK.
    ui.deselectButton->setAutoDefault(false);
    bottom->addWidget(ui.deselectButton);
    bottom->addStretch();
    ui.buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottom->addWidget(ui.buttonBox);
    layout->addLayout(bottom);
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &ErrorBarVariableDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    installEventFilter(this);
    // Must come before init: fitHeight reads the restored height to decide how many rows to show,
    // and keeps the restored width.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    init();
}

ErrorBarVariableDialog::~ErrorBarVariableDialog() = default;

// Builds the rows from the plot's selection, brings the working bars into line with them, then
// fills the table and connects it. Without a plot the dialog stays empty.
void ErrorBarVariableDialog::init()
{
    if (!plot)
        return;
    const PlotSelection &sel = plot->getPlotSelection();
    const int type = plot->getPlotSettings().plotType;
    // For such types the first column of each group holds the X variable and gets no row.
    const bool skipX = Plot::hasXVariable(type);
    // Counts rows across all groups and is the index shared by workingErrorBars, columnNames and
    // the table; 99 is the most it reaches.
    int f = 0;
    for (int g = 0; g < sel.groupCount() && f < 99; ++g) {
        // A group whose window cannot be found uses up no row numbers, so the rows of later groups
        // move up.
        const DataWindow *window = GetDataWindowFromId(sel.m_dataWindowId[g]);
        if (!window)
            continue;
        const int last = window->getColumnCount() - 1;
        for (int c = 0; c < sel.columnCount(g) && f < 99; ++c) {
            if ((c == 0 && skipX) || (type == 29 && sel.isY2(g, c)))
                continue;
            const int column = sel.m_columns[g][c];
            // The list grows and is never cut: bars beyond the last row stay in it and go back to
            // the plot on OK.
            if (f >= workingErrorBars.size())
                workingErrorBars.resize(f + 1);
            EBar &bar = workingErrorBars[f];
            bar.dataWindowId = sel.m_dataWindowId[g];
            // A column outside the window still adds an empty name; skipping it would shift the
            // names against their rows.
            columnNames << (column >= 0 && column <= last ? window->getColumnName(column) : QString());
            // An unset error column defaults to the one right of the data column, and every value
            // is limited to the window's last column. For data column 2 in a five-column window,
            // -1 becomes 3 and a stored 7 becomes 4; in a three-column window -1 becomes 3 and
            // then 2.
            for (ErrOptions *o : {&bar.x, &bar.y})
                for (short *data : {&o->upperColumn, &o->lowerColumn}) {
                    // Below -1 is as unset as -1.
                    if (*data < 0)
                        *data = short(column + 1);
                    *data = short(std::min<int>(*data, last));
                }
            ++f;
        }
    }
    rowCount = f;
    // Leaves before the table is set up or connected; runErrorBarDialog then asks hasRows and does
    // not run the dialog.
    if (rowCount == 0) {
        ShowErrorMessage(ErrorStrings::Err129);
        return;
    }
    // Fixes the column layout that the other methods rely on: x, y, name or just y, name. The name
    // column's index therefore equals errorColumnCount.
    hasXColumn = !yOnlyType(type);
    errorColumnCount = hasXColumn ? 2 : 1;
    QTableWidget *table = ui.columnList;
    table->setRowCount(rowCount);
    table->setColumnCount(errorColumnCount + 1);
    QStringList headers;
    if (hasXColumn)
        headers << GetMiscString(MiscStrings::Misc681);
    headers << GetMiscString(MiscStrings::Misc682) << GetMiscString(MiscStrings::Misc683);
    table->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rowCount; ++r) {
        const EBar &bar = workingErrorBars.at(r);
        for (int c = 0; c < errorColumnCount; ++c) {
            auto *item = new QTableWidgetItem;
            // Leaving out the editable and selectable flags means a cell can be checked but not
            // typed into or selected.
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            // Column 0 is x when there is an x column and y otherwise.
            const bool on = (hasXColumn && c == 0) ? bar.xOn : bar.yOn;
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            table->setItem(r, c, item);
        }
        auto *name = new QTableWidgetItem(columnNames.at(r));
        name->setFlags(Qt::ItemIsEnabled);
        table->setItem(r, errorColumnCount, name);
    }
    for (int c = 0; c < errorColumnCount; ++c) {
        table->setItemDelegateForColumn(c, checkBoxDelegate);
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    }
    table->horizontalHeader()->setSectionResizeMode(errorColumnCount, QHeaderView::Interactive);
    table->resizeColumnsToContents();
    table->setColumnWidth(errorColumnCount, 160);
    // Needs the rows in place, because it measures the height of row 0.
    fitHeight();
    // Connected after the cells are filled: setting a check state emits cellChanged, and each bar
    // already on would open its settings dialog.
    connect(table, &QTableWidget::cellChanged, this, &ErrorBarVariableDialog::doVariableCellChanged);
    connect(ui.deselectButton, &QPushButton::clicked, this, &ErrorBarVariableDialog::doDeselect);
}

// Sizes the dialog for up to ten rows plus a header line and a fixed extra. With 30-pixel rows on
// Windows, 4 rows give 30 * 5 + 50 = 200.
void ErrorBarVariableDialog::fitHeight()
{
    // At least 1, since the height is used as a divisor below.
    const int rowHeight = std::max(1, ui.columnList->rowHeight(0));
    const int extra = isWinOS() ? 50 : 85;
    int shown = std::min(rowCount, 10);
    int h = rowHeight * (shown + 1) + extra;
    // A dialog already taller uses the spare space for rows still hidden: with 20 such rows and a
    // height of 500, h is 380, (500 - 380) / 30 adds 4 rows, and 14 rows give 500 again. If no row
    // is hidden, the dialog shrinks to h.
    if (height() > h && rowCount > shown) {
        shown = std::min(rowCount, shown + (height() - h) / rowHeight);
        h = rowHeight * (shown + 1) + extra;
    }
    resize(width(), h);
}

// Returns true on OK alone. The options belong to the working list, so accepted settings do not
// reach the plot until this dialog is accepted too. Without a plot the colour list is empty.
bool ErrorBarVariableDialog::CallErrorBarSettings(ErrOptions &options, int dataWindowId)
{
    ErrorSettingsDialog dialog(plot ? plot->getColorTable() : QVector<QColor>(), options, dataWindowId, this);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

// Runs on every change of a check box, by the user or by code. Switching a bar on opens its
// settings at once; switching it off keeps the settings for later.
void ErrorBarVariableDialog::doVariableCellChanged(int row, int column)
{
    // Ignores the name column, which lies just past the check columns.
    if (column >= errorColumnCount || row < 0 || row >= rowCount)
        return;
    QTableWidgetItem *item = ui.columnList->item(row, column);
    const bool on = item && item->checkState() == Qt::Checked;
    // The reference is used again after the nested dialog returns, so the list must not be resized
    // meanwhile; init does its resizing before this slot is connected.
    EBar &bar = workingErrorBars[row];
    const bool y = !hasXColumn || column == 1;
    (y ? bar.yOn : bar.xOn) = on;
    if (!on)
        return;
    // A declined error bar stays off.
    if (!CallErrorBarSettings(y ? bar.y : bar.x, bar.dataWindowId)) {
        (y ? bar.yOn : bar.xOn) = false;
        // Unchecking would emit cellChanged and enter this slot again; the blocker holds that back
        // until the block ends.
        const QSignalBlocker blocker(ui.columnList);
        item->setCheckState(Qt::Unchecked);
    }
}

void ErrorBarVariableDialog::doDeselect(bool)
{
    for (int r = 0; r < rowCount; ++r) {
        // Both flags are cleared directly, as x has no cell to clear it through when the table
        // shows y alone.
        workingErrorBars[r].xOn = workingErrorBars[r].yOn = false;
        // Each box that changes still runs doVariableCellChanged, but with an off state, which
        // returns before opening any settings.
        for (int c = 0; c < errorColumnCount; ++c)
            if (QTableWidgetItem *item = ui.columnList->item(r, c))
                item->setCheckState(Qt::Unchecked);
    }
    focusOkButton(ui.buttonBox);
}

// The one place where the edited list reaches the plot's settings. It replaces the whole list,
// including the window ids and column limits that init adjusted.
void ErrorBarVariableDialog::accept()
{
    if (plot)
        plot->getPlotSettings().errorBars = workingErrorBars;
    m_geometry = saveGeometry();
    QDialog::accept();
}

bool ErrorBarVariableDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched && event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}

// The session is created ahead of the dialog and later runs it. With no rows the dialog's init has
// already shown an error message, so this returns false without running anything.
bool runErrorBarDialog(Plot &plot, QWidget *parent)
{
    PlotDialogSession session(&plot, ErrorBarVariableDialog::tr("Error Bars"));
    ErrorBarVariableDialog dialog(&plot, parent);
    if (!dialog.hasRows())
        return false;
    const int mode = 1;
    session.setRebuild(0, false);
    return session.run(dialog, mode);
}
