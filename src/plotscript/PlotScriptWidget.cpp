/*
 * Builds the plot-script form and edits the record behind it, in which each group is one plot
 * selection made from a template. User edits arrive through the slots, which write to the record
 * and emit scriptModified; going the other way, updateAllControls() copies the record into the
 * controls. The updating flag separates the two directions: while it is set the slots return at
 * once, so filling a control is not taken for an edit. Changes to groups are made on a copied
 * vector that then replaces the list, after which the list rows are rebuilt and
 * updateScriptState() sets the buttons and moves groups off closed data windows.
 */
#include "plotscript/PlotScriptWidget.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "shell/ShellServices.h"
#include "core/Accessors.h"
#include "core/TextHelpers.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/windows/PlotWindow.h"
#include "plotscript/ScriptCombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpacerItem>

#include <algorithm>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// The live data windows, front first; archived copies are no script's data.
QVector<int> liveDataWindowIds()
{
    QVector<int> ids;
    for (const NameIdPair &window : app()->buildDataWindowList())
        ids << window.id;
    return ids;
}

} // namespace

// ---------------------------------------------------------------- form

void Ui_PlotScriptWidget::setupUi(QWidget *widget)
{
    widget->setObjectName(QStringLiteral("PlotScriptWidget"));
    widget->resize(431, 337);
    gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // Returns the widget it names, so a control gets its object name in the same expression that
    // places it in the grid.
    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    templateCombo = new ScriptTemplateCombo(widget);
    gridLayout->addWidget(named(templateCombo, "templateCombo"), 0, 0);
    groupList = new QListWidget(widget);
    // Starts in column 1 and spans seven rows and three columns, which leaves column 0 to the
    // combos and check boxes and rows 7 to 9 to the buttons.
    gridLayout->addWidget(named(groupList, "groupList"), 0, 1, 7, 3);
    dataCombo = new ScriptDataCombo(widget);
    gridLayout->addWidget(named(dataCombo, "dataCombo"), 1, 0);
    autoPrintCheckBox = new QCheckBox(widget);
    gridLayout->addWidget(named(autoPrintCheckBox, "autoPrintCheckBox"), 2, 0);
    printCombo = new QComboBox(widget);
    gridLayout->addWidget(named(printCombo, "printCombo"), 3, 0);
    autoSaveCheckBox = new QCheckBox(widget);
    gridLayout->addWidget(named(autoSaveCheckBox, "autoSaveCheckBox"), 4, 0);
    saveCombo = new QComboBox(widget);
    gridLayout->addWidget(named(saveCombo, "saveCombo"), 5, 0);
    // Takes up the spare height in row 6, so the controls above stay together at the top of column
    // 0 when the form grows.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);
    prefixLbl = new QLabel(widget);
    gridLayout->addWidget(named(prefixLbl, "prefixLbl"), 7, 0);
    changeButton = new QPushButton(widget);
    gridLayout->addWidget(named(changeButton, "changeButton"), 7, 2);
    setTitlesButton = new QPushButton(widget);
    gridLayout->addWidget(named(setTitlesButton, "setTitlesButton"), 7, 3);
    prefixEditor = new QLineEdit(widget);
    gridLayout->addWidget(named(prefixEditor, "prefixEditor"), 8, 0);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 8, 1);
    removeButton = new QPushButton(widget);
    gridLayout->addWidget(named(removeButton, "removeButton"), 8, 2);
    setLegendButton = new QPushButton(widget);
    gridLayout->addWidget(named(setLegendButton, "setLegendButton"), 8, 3);
    addButton = new QPushButton(widget);
    gridLayout->addWidget(named(addButton, "addButton"), 9, 0);
    clearAllButton = new QPushButton(widget);
    gridLayout->addWidget(named(clearAllButton, "clearAllButton"), 9, 2);
    runButton = new QPushButton(widget);
    gridLayout->addWidget(named(runButton, "runButton"), 9, 3);
    // Has to come last, because it uses the controls through their pointers, which are null until
    // created above.
    retranslateUi(widget);
}

// Clears and refills both combos with the basic entries only. init() appends more save entries and
// the Add key afterwards, so the order has to be this one first, then init().
void Ui_PlotScriptWidget::retranslateUi(QWidget *widget)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("PlotScriptWidget", text); };
    widget->setWindowTitle(tr("Form"));
    autoPrintCheckBox->setText(tr("Auto Print"));
    printCombo->clear();
    printCombo->addItems({tr("Print Graphics"), tr("Print Layout")});
    autoSaveCheckBox->setText(tr("Auto Save"));
    saveCombo->clear();
    // The order is meaningful: positions 0 to 5 are themselves the save types stored in the
    // record, on every platform.
    saveCombo->addItems({tr("with data"), tr("without data"), tr("Windows BMP"), tr("JPEG"), tr("TIFF"), tr("PNG")});
    prefixLbl->setText(tr("Plot File Prefix:"));
    changeButton->setText(tr("Change"));
    setTitlesButton->setText(tr("Set Titles"));
    removeButton->setText(tr("Remove"));
    setLegendButton->setText(tr("Set Legends"));
    addButton->setText(tr("Add"));
    clearAllButton->setText(tr("Clear All"));
    runButton->setText(tr("Run"));
}

// ---------------------------------------------------------------- widget

PlotScriptWidget::PlotScriptWidget(QWidget *parent) : QWidget(parent), ui(new Ui_PlotScriptWidget)
{
    ui->setupUi(this);
    // Set before init(), which reaches buildSelectionList(), where this text begins each row.
    groupLabel = GetMiscString(MiscStrings::Misc854);
    init();
}

PlotScriptWidget::~PlotScriptWidget()
{
    // Frees only the struct of pointers. The controls are children of this widget, and QWidget's
    // destructor deletes them.
    delete ui;
}

void PlotScriptWidget::init()
{
    resetDefaults();
    ui->groupList->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The key in the platform's own writing (Ctrl+A here, the command sign
    // on macOS), as the menus show theirs.
    ui->addButton->setText(ui->addButton->text() + QLatin1Char(' ') +
                           QKeySequence(Qt::CTRL | Qt::Key_A).toString(QKeySequence::NativeText));
    // With these two entries the combo has ten positions, and Misc200 and Misc201 stand at 8 and
    // 9. Without them those two stand at 6 and 7, a shift that mapSaveTypeToCombo() and
    // mapComboToSaveType() even out. Adding or reordering entries means changing both functions
    // too.
    if (isWinOS())
        ui->saveCombo->addItems({GetMiscString(MiscStrings::Misc198), GetMiscString(MiscStrings::Misc199)});
    ui->saveCombo->addItems({GetMiscString(MiscStrings::Misc200), GetMiscString(MiscStrings::Misc201)});
    ui->dataCombo->setEnabled(false);
    // Fills the controls before the connections are made. It also calls updateScriptState()
    // directly, so the buttons start in the right state without any signal.
    updateAllControls();
    connect(ui->prefixEditor, &QLineEdit::textChanged, this, &PlotScriptWidget::doPrefixChanged);
    connect(ui->autoPrintCheckBox, &QCheckBox::toggled, this, &PlotScriptWidget::doAutoPrintClicked);
    connect(ui->autoSaveCheckBox, &QCheckBox::toggled, this, &PlotScriptWidget::doAutoSaveClicked);
    connect(ui->addButton, &QPushButton::clicked, this, &PlotScriptWidget::doAddGroup);
    connect(ui->changeButton, &QPushButton::clicked, this, &PlotScriptWidget::doChangeCurrentGroup);
    connect(ui->removeButton, &QPushButton::clicked, this, &PlotScriptWidget::doRemoveCurrentSelection);
    connect(ui->clearAllButton, &QPushButton::clicked, this, &PlotScriptWidget::doClearAll);
    connect(ui->setTitlesButton, &QPushButton::clicked, this, &PlotScriptWidget::doSetTitles);
    connect(ui->setLegendButton, &QPushButton::clicked, this, &PlotScriptWidget::doSetLegends);
    connect(ui->runButton, &QPushButton::clicked, this, &PlotScriptWidget::doRunScript);
    connect(ui->printCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PlotScriptWidget::doPrintComboChanged);
    connect(ui->saveCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PlotScriptWidget::doSaveComboChanged);
    connect(ui->templateCombo, &ScriptTemplateCombo::templateChanged, this, &PlotScriptWidget::doTemplateChanged);
    connect(ui->dataCombo, &ScriptDataCombo::groupChanged, this, &PlotScriptWidget::doGroupDataChanged);
    connect(ui->groupList, &QListWidget::itemSelectionChanged, this, &PlotScriptWidget::updateScriptState);
    connect(ui->groupList, &QListWidget::itemDoubleClicked, this, &PlotScriptWidget::doItemDoubleClicked);
    ui->runButton->setDefault(true);
}

void PlotScriptWidget::resetDefaults()
{
    data.resetDefaults();
    // Follows the record's own reset, so that the widget's prefix is the one that remains.
    data.filePrefix = GetMiscString(MiscStrings::Misc857);
}

void PlotScriptWidget::setAllValues(const PlotScriptData &script, bool resetWindows)
{
    // The groups are re-pointed before the controls are filled, so the combo shows the new
    // windows. If no data window is open the re-pointing does nothing, but updateScriptState()
    // then sets dataWindowsReset and it is done on a later call, once a window exists.
    data = script;
    if (resetWindows)
        resetAllGroupDataWindows();
    updateAllControls();
}

void PlotScriptWidget::updateAllControls()
{
    {
        // The guard's scope ends before updateScriptState() is called below, since that method
        // returns at once while updating is set.
        QScopedValueRollback<bool> guard(updating, true);
        ui->prefixEditor->setText(data.filePrefix);
        ui->prefixEditor->selectAll();
        ui->autoPrintCheckBox->setChecked(data.autoPrint);
        ui->autoSaveCheckBox->setChecked(data.autoSave);
        ui->printCombo->setCurrentIndex(std::clamp(int(data.printMode), 0, 1));
        ui->saveCombo->setCurrentIndex(mapSaveTypeToCombo(data.saveType));
        ui->templateCombo->setPlotType(data.templatePlotType, data.plotAttached, data.attachedPlotId);
        buildSelectionList();
    }
    updateScriptState();
}

bool PlotScriptWidget::hasAttachedPlot() const
{
    // The window is looked up again on each call, so the answer can turn false while plotAttached
    // stays set in the record.
    return data.plotAttached && GetPlotWindowFromId(data.attachedPlotId);
}

bool PlotScriptWidget::isPlotAttached(int plotId) const
{
    return hasAttachedPlot() && plotId == data.attachedPlotId;
}

// Turns a stored type into a combo position, clamped so that a value out of range still selects an
// entry. Off Windows type 8 gives position 6 and type 9 gives 7; a type of 12 also ends at 7, and
// -1 becomes 0.
int PlotScriptWidget::mapSaveTypeToCombo(int saveType) const
{
    if (isWinOS())
        return std::clamp(saveType, 0, 9);
    if (saveType == 8)
        return 6;
    if (saveType == 9)
        return 7;
    return std::clamp(saveType, 0, 7);
}

// The way back: off Windows positions 6 and 7 are stored as 8 and 9, so a record keeps the same
// number for the same entry on either platform. Other positions pass unchanged.
int PlotScriptWidget::mapComboToSaveType(int index) const
{
    if (!isWinOS() && (index == 6 || index == 7))
        return index + 2;
    return index;
}

// ---------------------------------------------------------------- groups

QVector<PlotSelection> PlotScriptWidget::groupVector() const
{
    // The result is a copy. Edits to it have no effect on the record until replaceGroups() is
    // called.
    QVector<PlotSelection> out;
    out.reserve(data.groups.size());
    for (const PlotSelection &s : data.groups)
        out << s;
    return out;
}

void PlotScriptWidget::replaceGroups(const QVector<PlotSelection> &groups)
{
    ScriptGroupList list;
    for (const PlotSelection &s : groups)
        list.append(s);
    data.groups = std::move(list);
}

void PlotScriptWidget::buildSelectionList()
{
    QListWidget *list = ui->groupList;
    // Clearing the list loses the current row, so it is kept here and set again at the end.
    const int current = list->currentRow();
    list->setUpdatesEnabled(false);
    {
        // Clearing and selecting would otherwise emit itemSelectionChanged and run
        // updateScriptState() on a half-filled list. Callers therefore refresh the state
        // themselves where it is needed.
        const QSignalBlocker blocker(list);
        list->clear();
        QStringList items;
        items.reserve(data.groups.size());
        for (int n = 1; n <= data.groups.size(); ++n) {
            // Rows count from 1, titles from 0. Titles go with the position and not with the
            // group: when the first group is removed, the next one moves up and shows the first
            // title. An empty title adds no quotes.
            QString text = groupLabel + QString::number(n);
            if (n <= data.titles.size() && !data.titles.at(n - 1).isEmpty())
                text += QStringLiteral(" \"") + data.titles.at(n - 1) + QLatin1Char('"');
            items << text;
        }
        list->addItems(items);
        // Keeps the selection near its old place: if row 4 was current and three rows remain, row
        // 2 is selected. With no current row before, none is selected now.
        if (current >= 0 && list->count() > 0)
            list->setCurrentRow(std::max(0, std::min(current, list->count() - 1)));
    }
    list->setUpdatesEnabled(true);
}

void PlotScriptWidget::setDataComboEnabled(bool on)
{
    ui->dataCombo->setEnabled(on);
}

int PlotScriptWidget::getDataWindowId() const
{
    const QVector<int> ids = liveDataWindowIds();
    return ids.isEmpty() ? -1 : ids.first();
}

bool PlotScriptWidget::isDataWindowIdValid(int id) const
{
    return id >= 0 && GetDataWindowFromId(id);
}

bool PlotScriptWidget::hasDataWindows() const
{
    return getDataWindowId() != -1;
}

void PlotScriptWidget::updateDataWindowCombo(int index)
{
    // A row outside the group list leaves the combo as it is.
    if (index >= 0 && index < data.groups.size())
        ui->dataCombo->setSelGroupInfo(data.groups.at(index));
}

void PlotScriptWidget::updateScriptState()
{
    if (updating)
        return;
    // Remembers that all windows were gone. When some open again, the groups are then spread over
    // them by resetAllGroupDataWindows(). Groups on windows 3 and 5 go to 11 and 12, for example,
    // where checkScriptDataWindows() would put both on the front window 11.
    if (!hasDataWindows())
        dataWindowsReset = true;
    if (data.groups.isEmpty()) {
        ui->dataCombo->setEnabled(false);
        ui->dataCombo->clearSelGroupInfo();
        for (QPushButton *button : {ui->changeButton, ui->removeButton, ui->clearAllButton, ui->runButton})
            button->setEnabled(false);
        return;
    }
    // The flag is cleared inside resetAllGroupDataWindows(), and only if a window is open, so
    // without one the request stays pending.
    if (dataWindowsReset)
        resetAllGroupDataWindows();
    else
        checkScriptDataWindows(data);
    const QList<QListWidgetItem *> selected = ui->groupList->selectedItems();
    if (selected.isEmpty()) {
        ui->removeButton->setEnabled(false);
        ui->dataCombo->setEnabled(false);
        ui->dataCombo->clearSelGroupInfo();
        ui->changeButton->setEnabled(false);
    } else {
        // selectedItems() promises no order, so the topmost selected row is searched for. The
        // search starts at the group count, which is above any row; the combo shows the group
        // found.
        int lowest = data.groups.size();
        for (const QListWidgetItem *item : selected)
            lowest = std::min(lowest, ui->groupList->row(item));
        ui->removeButton->setEnabled(true);
        ui->dataCombo->setEnabled(hasDataWindows());
        updateDataWindowCombo(lowest);
        // Change edits a single group in the dialog, while Remove and the data combo work on the
        // whole selection.
        ui->changeButton->setEnabled(selected.size() == 1);
    }
    ui->clearAllButton->setEnabled(true);
    ui->runButton->setEnabled(true);
}

bool PlotScriptWidget::checkScriptDataWindows(PlotScriptData &script)
{
    const int front = getDataWindowId();
    if (front == -1)
        return true;
    // Most scripts point at open windows: the groups are rebuilt only when one does not.
    QVector<PlotSelection> groups;
    // An empty groups vector means that nothing has been moved so far. If only the fourth of five
    // groups names a closed window, the first three are copied when it is found, then the fourth
    // goes in changed and the fifth as it is. The order stays the same, and a script with no
    // closed windows is not rewritten.
    for (int i = 0; i < script.groups.size(); ++i) {
        PlotSelection s = script.groups.at(i);
        bool moved = false;
        for (int g = 0; g < s.groupCount(); ++g) {
            if (!isDataWindowIdValid(s.m_dataWindowId[g])) {
                // m_dataWindowId and m_winRef are written together here and wherever this code
                // re-points a group, so they name the same window.
                s.m_dataWindowId[g] = s.m_winRef[g] = front;
                moved = true;
            }
        }
        if (moved && groups.isEmpty())
            for (int k = 0; k < i; ++k)
                groups << script.groups.at(k);
        if (moved || !groups.isEmpty())
            groups << s;
    }
    if (!groups.isEmpty()) {
        ScriptGroupList list;
        for (const PlotSelection &s : groups)
            list.append(s);
        script.groups = std::move(list);
    }
    return false;
}

void PlotScriptWidget::resetAllGroupDataWindows()
{
    const QVector<int> live = liveDataWindowIds();
    // Returns before the flag is cleared, so the groups keep their old ids and the next call can
    // try again.
    if (live.isEmpty())
        return;
    dataWindowsReset = false;
    // Maps each old id to one live window, so groups that shared a window still share one. Old ids
    // 7, 9, 7, 4 with live windows 2 and 5 become 2, 5, 2, 5: the third distinct id finds no
    // window left and takes the last. Ids that are still open are dealt out again like the rest.
    QHash<int, int> given;
    int next = 0;
    QVector<PlotSelection> groups = groupVector();
    for (PlotSelection &s : groups) {
        for (int g = 0; g < s.groupCount(); ++g) {
            const int old = s.m_dataWindowId[g];
            if (!given.contains(old)) {
                given.insert(old, live.at(std::min(next, int(live.size()) - 1)));
                ++next;
            }
            s.m_dataWindowId[g] = s.m_winRef[g] = given.value(old);
        }
    }
    replaceGroups(groups);
}

bool PlotScriptWidget::nextScriptSelection(PlotSelection &selection) const
{
    const int count = data.groups.size();
    // Emptying the selection goes with the result true, which here means that there is no next
    // selection.
    const auto fail = [&selection] {
        selection.m_numGroups = 0;
        return true;
    };
    if (count < 2)
        return fail();
    const PlotSelection last = data.groups.at(count - 1);
    const PlotSelection before = data.groups.at(count - 2);
    const int groups = last.groupCount();
    // A step can be read only from two groups of the same shape: equal group counts, and for each
    // group the same window and the same number of columns.
    if (groups == 0 || groups != before.groupCount())
        return fail();
    for (int g = 0; g < groups; ++g)
        if (last.m_dataWindowId[g] != before.m_dataWindowId[g] || last.columnCount(g) != before.columnCount(g))
            return fail();
    PlotSelection next = last;
    bool grew = false;
    bool limited = false;
    for (int g = 0; g < groups; ++g) {
        const DataWindow *window = GetDataWindowFromId(last.m_dataWindowId[g]);
        // Leaves without fail(), so the caller's selection is untouched.
        if (!window)
            return true;
        const int lastColumn = window->getColumnCount() - 1;
        for (int j = 0; j < last.columnCount(g); ++j) {
            const int e = last.m_columns[g][j];
            const int f = before.m_columns[g][j];
            // Continues the last step for each column. Columns 0 and 2 after 0 and 1 give 0 and 3:
            // the first did not move and stays, the second goes on by one. A column that went down
            // is held at its last value.
            int column = e < f ? e : 2 * e - f;
            grew = grew || f < e;
            if (column > lastColumn) {
                column = lastColumn;
                limited = true;
            }
            next.m_columns[g][j] = qint16(column);
        }
    }
    // At least one column must have risen, or the next group would never get further. One column
    // past the window's end rejects the whole selection: in a window of 10 columns, 6 then 8 asks
    // for 10, beyond the last index 9. Repeated calls therefore come to an end.
    if (!grew || limited)
        return fail();
    selection = next;
    return false;
}

int PlotScriptWidget::getScriptSelection(int plotType, PlotSelection &selection, bool repeatAllowed)
{
    const QVector<int> ids = liveDataWindowIds();
    if (ids.isEmpty()) {
        MPBeep();
        return -1;
    }
    // A local copy for the dialog; nothing here writes it back to the master settings. The request
    // holds pointers to it, to ids and to the caller's selection, so these have to outlive the
    // run() call.
    PlotSettings settings = GetMasterPlotSettings();
    PlotOptionDialogs::Request request;
    request.kind = PlotOptionDialogs::Kind::PlotSelection;
    request.plotType = plotType;
    request.windowIds = &ids;
    request.selection = &selection;
    request.settings = &settings;
    request.plotAllowed = true;
    request.replotAllowed = repeatAllowed;
    request.scriptMode = true;
    request.parent = this;
    if (!PlotOptionDialogs::run(request))
        return -1;
    return request.code == 1 ? 1 : 0;
}

bool PlotScriptWidget::doChangeAdd(int index)
{
    // Without a template, or with an attached plot whose window is gone, there is nothing to base
    // a selection on. The template list is opened for the user instead, and the groups stay as
    // they are.
    if (data.templatePlotType == -1 || (data.plotAttached && !hasAttachedPlot())) {
        ui->templateCombo->setFocus();
        ui->templateCombo->showPopup();
        return false;
    }
    PlotSelection selection;
    bool repeat = false;
    if (!data.groups.isEmpty()) {
        if (index < 0) {
            selection = data.groups.at(data.groups.size() - 1);
            // When adding, the dialog opens with the extrapolated selection, and Repeat is offered
            // only if there is one. Otherwise it opens empty, since selection may still hold the
            // last group.
            repeat = !nextScriptSelection(selection);
            if (!repeat)
                selection.clear();
        } else {
            selection = data.groups.at(index);
        }
    }
    const int code = getScriptSelection(data.templatePlotType, selection, repeat);
    if (code < 0)
        return false;
    if (index < 0) {
        // A selection without variables is no plot to make.
        if (selection.groupCount() == 0)
            return false;
        data.groups.append(selection);
        if (code == 1) {
            // The group just accepted counts as the last one, so the step comes from it and the
            // group before it. With second columns 1, 2 and an accepted 3, this adds 4, 5 and so
            // on to the window's last column. If the accepted choice does not fit its predecessor,
            // nothing more is added.
            PlotSelection next;
            while (!nextScriptSelection(next))
                data.groups.append(next);
        }
    } else {
        QVector<PlotSelection> groups = groupVector();
        // Leaving the dialog with no variables for an existing group removes that group.
        if (selection.groupCount() > 0)
            groups[index] = selection;
        else
            groups.remove(index);
        replaceGroups(groups);
    }
    // Sent before addOrChangeGroup() rebuilds the rows, so a receiver should read the record and
    // not the list.
    emit scriptModified();
    return true;
}

void PlotScriptWidget::addOrChangeGroup(int index)
{
    const int before = data.groups.size();
    // std::clamp needs an upper bound of at least 0, so a row may be passed only when there are
    // groups; both callers that pass one check this first. For an add the clamp is not evaluated.
    if (!doChangeAdd(index < 0 ? -1 : std::clamp(index, 0, before - 1)))
        return;
    {
        QScopedValueRollback<bool> guard(updating, true);
        buildSelectionList();
    }
    // A new count can mean the first group or the last one gone, which switches the buttons on or
    // off.
    if (data.groups.size() != before)
        updateScriptState();
}

void PlotScriptWidget::doAddGroup()
{
    if (!updating)
        addOrChangeGroup(-1);
}

void PlotScriptWidget::doChangeCurrentGroup()
{
    if (!updating && !data.groups.isEmpty())
        addOrChangeGroup(ui->groupList->currentRow());
}

void PlotScriptWidget::doItemDoubleClicked(QListWidgetItem *current)
{
    if (!updating && current && !data.groups.isEmpty())
        addOrChangeGroup(ui->groupList->row(current));
}

void PlotScriptWidget::doRemoveCurrentSelection()
{
    if (updating)
        return;
    QVector<int> rows;
    for (const QListWidgetItem *item : ui->groupList->selectedItems())
        rows << ui->groupList->row(item);
    if (rows.isEmpty())
        return;
    // Sorted so that removal can run from the highest row down. Taking row 1 first would shift row
    // 2 to 1, and the wrong group would go next.
    std::sort(rows.begin(), rows.end());
    QVector<PlotSelection> groups = groupVector();
    for (int i = rows.size() - 1; i >= 0; --i)
        if (rows.at(i) >= 0 && rows.at(i) < groups.size())
            groups.remove(rows.at(i));
    replaceGroups(groups);
    groupsReplaced();
}

void PlotScriptWidget::doClearAll()
{
    if (updating || !ShowYesNoMsg(GetMiscString(MiscStrings::Misc864), this))
        return;
    // Only the groups go; titles and legends stay in the record and apply again by position to
    // groups added later.
    data.groups.clear();
    groupsReplaced();
}

void PlotScriptWidget::groupsReplaced()
{
    {
        QScopedValueRollback<bool> guard(updating, true);
        buildSelectionList();
    }
    // Comes after the guard has ended, as it would do nothing inside it. The signal is sent last,
    // when the list and buttons already match the record.
    updateScriptState();
    emit scriptModified();
}

bool PlotScriptWidget::editTextList(QStringList &list, MiscStrings::MiscStringId title)
{
    QString text;
    // Each entry gets its own line feed, so an empty entry shows as a blank line. The entries A,
    // empty, C become "A\n\nC\n", which splits into four parts, the last of them empty and dropped
    // below.
    for (const QString &line : list)
        text += line + QLatin1Char('\n');
    // On cancel the caller's list has not been touched.
    if (!RunLibraryTextDialog(text, GetMiscString(title), this))
        return false;
    normalizeEOL(text);
    QStringList lines = text.split(QLatin1Char('\n'));
    // The text's end stops the list: a final line feed ends the last line.
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    list.clear();
    // Blank lines are kept as empty entries because each line's position says which group it
    // belongs to.
    for (const QString &line : lines)
        list << line.trimmed();
    return true;
}

void PlotScriptWidget::doSetTitles()
{
    if (updating || !editTextList(data.titles, MiscStrings::Misc859))
        return;
    {
        QScopedValueRollback<bool> guard(updating, true);
        // The rows show the titles, so they have to be built again. Legends are not shown there,
        // and doSetLegends() needs no such step.
        buildSelectionList();
    }
    emit scriptModified();
}

void PlotScriptWidget::doSetLegends()
{
    if (updating || !editTextList(data.legends, MiscStrings::Misc860))
        return;
    emit scriptModified();
}

void PlotScriptWidget::doGroupDataChanged(int grpIndex, int winId)
{
    if (updating || grpIndex < 0 || winId < 0 || !GetDataWindowFromId(winId))
        return;
    QVector<int> rows;
    for (const QListWidgetItem *item : ui->groupList->selectedItems())
        rows << ui->groupList->row(item);
    if (rows.isEmpty())
        return;
    QVector<PlotSelection> groups = groupVector();
    // grpIndex counts the groups inside one selection, not list rows. With three rows selected and
    // index 1, the second inner group of each goes to winId; a row with only one inner group is
    // passed over.
    for (int row : rows) {
        if (row < 0 || row >= groups.size() || grpIndex >= groups[row].groupCount())
            continue;
        groups[row].m_dataWindowId[grpIndex] = groups[row].m_winRef[grpIndex] = winId;
    }
    replaceGroups(groups);
    // Shows the topmost selected row, the same choice that updateScriptState() makes.
    updateDataWindowCombo(*std::min_element(rows.begin(), rows.end()));
    emit scriptModified();
}

void PlotScriptWidget::doPrefixChanged(const QString &text)
{
    // Stops the setText() in updateAllControls() from being reported as an edit. The handlers
    // below begin with the same test.
    if (updating)
        return;
    data.filePrefix = text;
    emit scriptModified();
}

void PlotScriptWidget::doAutoPrintClicked(bool on)
{
    if (updating)
        return;
    data.autoPrint = on;
    emit scriptModified();
}

void PlotScriptWidget::doAutoSaveClicked(bool on)
{
    if (updating)
        return;
    data.autoSave = on;
    emit scriptModified();
}

void PlotScriptWidget::doPrintComboChanged(int index)
{
    if (updating)
        return;
    // A combo with no current entry reports -1, which is stored as 0.
    data.printMode = std::clamp(index, 0, 1);
    emit scriptModified();
}

void PlotScriptWidget::doSaveComboChanged(int index)
{
    if (updating)
        return;
    data.saveType = mapComboToSaveType(index);
    emit scriptModified();
}

void PlotScriptWidget::doTemplateChanged(int value, bool isPlotTemplate, int refId)
{
    if (updating)
        return;
    // All three fields are stored before the signal, because hasAttachedPlot() combines the flag
    // and the id and a receiver may ask at once.
    data.templatePlotType = value;
    data.attachedPlotId = refId;
    data.plotAttached = isPlotTemplate;
    emit scriptModified();
}

void PlotScriptWidget::doRunScript()
{
    if (updating)
        return;
    // Passes the record itself and not a copy, so changes made by the run stay in the editor.
    run_script(data, true);
    // The run may have re-pointed groups to other data windows.
    updateScriptState();
}
