/*
 * Runs the dialog in which the user sorts a data window's columns into dependents and factors,
 * picks options and gets an analysis of variance as text. Columns move between lists by hiding and
 * showing rows of the variable list, with dependentColumns and factorColumns mirroring the two
 * target lists row for row. Calculate copies the controls into results, lets selectAnovaTest()
 * choose or refuse a test, runs it and, on success, builds the report. Screen, clipboard and
 * printer output come from that one report, so copying and printing need a successful run first.
 */
#include "statistics/AnovaDialog.h"

#include "core/Accessors.h"
#include "core/TextHelpers.h"
#include "data/window/DataWindow.h"
#include "statistics/AnovaText.h"
#include "statistics/StatsClipboard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>

// Shared by the dialogs of all modes and written in accept() alone, so closing in another way
// leaves the last saved geometry in force.
QByteArray Anova::m_geometry;
StatsResultText::PrintDialogHook Anova::printDialogHook;

namespace {

// Tells selectionChanged() and setAddRemoveState() which of the three lists a handler speaks for.
enum ListId { VariableList = 0, DependentList = 1, FactorList = 2 };

} // namespace

void Ui_Anova::setupUi(QDialog *dialog)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("Anova", text); };
    // Returns the object with its own type, so creation, naming and assignment fit in one
    // expression.
    const auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };
    dialog->setObjectName(QStringLiteral("Anova"));
    dialog->resize(775, 502);
    dialog->setWindowTitle(tr("ANOVA"));
    gridLayout = named(new QGridLayout(dialog), "gridLayout");
    columnLabel = named(new QLabel(tr("Select Variables:"), dialog), "columnLabel");
    dependentLabel = named(new QLabel(tr("Dependent(s):"), dialog), "dependentLabel");
    const auto columnList = [&](const char *name) {
        QListWidget *list = named(new QListWidget(dialog), name);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return list;
    };
    varGroupList = columnList("varGroupList");
    varGroupList->setMinimumSize(200, 200);
    // The inner layouts are made without a parent; adding them to gridLayout or to another layout
    // below gives them their owner.
    verticalLayout = named(new QVBoxLayout, "verticalLayout");
    dependentAdd = named(new QPushButton(tr("Add  >>"), dialog), "dependentAdd");
    dependentRemove = named(new QPushButton(tr("<<  Remove"), dialog), "dependentRemove");
    factorAdd = named(new QPushButton(tr("Add  >>"), dialog), "factorAdd");
    factorRemove = named(new QPushButton(tr("<<  Remove"), dialog), "factorRemove");
    verticalLayout->addWidget(dependentAdd);
    verticalLayout->addWidget(dependentRemove);
    verticalLayout->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));
    verticalLayout->addWidget(factorAdd);
    verticalLayout->addWidget(factorRemove);
    dependentList = columnList("dependentList");
    dependentList->setMinimumWidth(200);
    verticalLayout_4 = named(new QVBoxLayout, "verticalLayout_4");
    verticalLayout_2 = named(new QVBoxLayout, "verticalLayout_2");
    repeatCheck = named(new QCheckBox(tr("Repeating Measures"), dialog), "repeatCheck");
    repeatTitle = named(new QLabel(tr("Repeating Factor Name:"), dialog), "repeatTitle");
    repeatTitleEdit = named(new QLineEdit(dialog), "repeatTitleEdit");
    verticalLayout_2->addWidget(repeatCheck);
    verticalLayout_2->addWidget(repeatTitle);
    verticalLayout_2->addWidget(repeatTitleEdit);
    verticalLayout_4->addLayout(verticalLayout_2);
    verticalLayout_4->addItem(new QSpacerItem(20, 18, QSizePolicy::Minimum, QSizePolicy::Expanding));
    factorLabel = named(new QLabel(tr("Factor(s):"), dialog), "factorLabel");
    postHocLabel = named(new QLabel(tr("Post Hoc Test:"), dialog), "postHocLabel");
    alphaLabel = named(new QLabel(tr("Alpha:"), dialog), "alphaLabel");
    factorList = columnList("factorList");
    factorList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    factorList->setMaximumHeight(42);
    postHocCombo = named(new QComboBox(dialog), "postHocCombo");
    // The order is fixed: the index goes unchanged into results.postTest, which doCalculate()
    // bounds to 0 to 7 for these eight entries.
    postHocCombo->addItems({tr("No Post Test"), tr("Tukey HSD"), tr("S-N-K"), tr("Bonferroni"), tr("Holm"),
                            tr("Scheffe"), QCoreApplication::translate("Anova", "Fisher's LSD"), tr("Dunnett")});
    alphaCombo = named(new QComboBox(dialog), "alphaCombo");
    // Here too the index is what gets stored: .05 is alphaLevel 1. A new entry needs a wider bound
    // in doCalculate().
    alphaCombo->addItems({tr(".1"), tr(".05"), tr(".01")});
    results = named(new QTextEdit(dialog), "results");
    results->setMinimumHeight(200);
    // The user can't select or edit text here; copying goes through the button, which takes the
    // text from the report and not from this view.
    results->setTextInteractionFlags(Qt::NoTextInteraction);
    results->setUndoRedoEnabled(false);
    horizontalLayout_2 = named(new QHBoxLayout, "horizontalLayout_2");
    copyToClipButton = named(new QPushButton(tr("Copy To Clipboard"), dialog), "copyToClipButton");
    printButton = named(new QPushButton(tr("Print Results"), dialog), "printButton");
    okButton = named(new QPushButton(tr("OK"), dialog), "okButton");
    calculateButton = named(new QPushButton(tr("Calculate"), dialog), "calculateButton");
    horizontalLayout_2->addWidget(copyToClipButton);
    horizontalLayout_2->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_2->addWidget(printButton);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout_2->addWidget(okButton);
    horizontalLayout_2->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    horizontalLayout_2->addWidget(calculateButton);

    // The grid has five columns. The variable list spans rows 1 to 3 beside the dependents above
    // and the factors below, and the results span the full width of row 4.
    gridLayout->addWidget(columnLabel, 0, 0);
    gridLayout->addWidget(dependentLabel, 0, 2);
    gridLayout->addWidget(varGroupList, 1, 0, 3, 1);
    gridLayout->addLayout(verticalLayout, 1, 1, 3, 1);
    gridLayout->addWidget(dependentList, 1, 2);
    gridLayout->addLayout(verticalLayout_4, 1, 3, 1, 2);
    gridLayout->addWidget(factorLabel, 2, 2);
    gridLayout->addWidget(postHocLabel, 2, 3);
    gridLayout->addWidget(alphaLabel, 2, 4);
    gridLayout->addWidget(factorList, 3, 2);
    gridLayout->addWidget(postHocCombo, 3, 3, Qt::AlignTop);
    gridLayout->addWidget(alphaCombo, 3, 4, Qt::AlignTop);
    gridLayout->addWidget(results, 4, 0, 1, 5);
    gridLayout->addLayout(horizontalLayout_2, 5, 0, 1, 5);
    // Extra height is shared one to three between the dependent list's row and the results; extra
    // width goes evenly to the two list columns.
    gridLayout->setRowStretch(1, 1);
    gridLayout->setRowStretch(4, 3);
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(2, 1);
}

Anova::Anova(DataWindow *window, int mode, QWidget *parent)
    : QDialog(parent), ui(new Ui_Anova), dataWindow(window), results(window, mode)
{
    ui->setupUi(this);
    // Enter calculates instead of closing the dialog.
    ui->calculateButton->setDefault(true);
    // Without a window there are no columns to offer, so init() is skipped: the lists stay empty
    // and the buttons unconnected.
    if (!dataWindow) {
        reject();
        return;
    }
    init();
    // Empty until a dialog has been closed with OK; until then the size from setupUi() holds.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

Anova::~Anova()
{
    // Frees just the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void Anova::setPrintDialogHook(StatsResultText::PrintDialogHook hook)
{
    printDialogHook = std::move(hook);
}

// The highest number of factor columns, which both the Add button's state and addTo() go by.
// Friedman gets 2 as well, but its factor controls are hidden.
int Anova::factorLimit() const
{
    return results.mode == AnovaResults::KruskalWallisMode ? 1 : 2;
}

void Anova::applyMode()
{
    // setupUi() already laid the form out for ANOVA, so this mode changes one label and keeps all
    // controls.
    if (results.mode == AnovaResults::AnovaMode) {
        ui->columnLabel->setText(GetMiscString(MiscStrings::Misc369));
        return;
    }
    const bool friedman = results.mode == AnovaResults::FriedmanMode;
    setWindowTitle(GetMiscString(friedman ? MiscStrings::Misc368 : MiscStrings::Misc367));
    ui->columnLabel->setText(GetMiscString(friedman ? MiscStrings::Misc371 : MiscStrings::Misc370));
    ui->factorLabel->setText(GetMiscString(MiscStrings::Misc442));
    // The casts give the list one element type, which the loop over a braced list needs. Hidden
    // controls keep their values, and doCalculate() still reads them.
    for (QWidget *widget : {static_cast<QWidget *>(ui->repeatCheck), static_cast<QWidget *>(ui->repeatTitle),
                            static_cast<QWidget *>(ui->repeatTitleEdit), static_cast<QWidget *>(ui->postHocLabel),
                            static_cast<QWidget *>(ui->postHocCombo), static_cast<QWidget *>(ui->alphaLabel),
                            static_cast<QWidget *>(ui->alphaCombo)})
        widget->hide();
    // Friedman works on dependent columns alone; selectAnovaTest() doesn't look at the factor
    // count in that mode.
    if (friedman)
        for (QWidget *widget : {static_cast<QWidget *>(ui->factorLabel), static_cast<QWidget *>(ui->factorList),
                                static_cast<QWidget *>(ui->factorAdd), static_cast<QWidget *>(ui->factorRemove)})
            widget->hide();
}

// Loads the controls from the defaults in results, fits the form to the mode and lists the
// columns. The signals are connected after the filling, so the loop at the end is what sets the
// buttons' first state.
void Anova::init()
{
    ui->repeatCheck->setChecked(results.repeatedMeasures);
    ui->repeatTitleEdit->setText(results.userFactorName);
    ui->postHocCombo->setCurrentIndex(results.postTest);
    ui->alphaCombo->setCurrentIndex(results.alphaLevel);
    ui->results->document()->setUndoRedoEnabled(false);
    applyMode();

    // Read once. Row numbers of varGroupList index this list in addTo(), so the two must keep the
    // same order and length.
    columnInfoList = dataWindow->getInfoList(0, -1);
    StatsResultText::fillColumnList(ui->varGroupList, columnInfoList, *dataWindow);

    connect(ui->okButton, &QPushButton::clicked, this, &Anova::accept);
    connect(ui->copyToClipButton, &QPushButton::clicked, this, &Anova::copyToClipboard);
    connect(ui->printButton, &QPushButton::clicked, this, &Anova::printResults);
    connect(ui->calculateButton, &QPushButton::clicked, this, &Anova::doCalculate);
    connect(ui->dependentAdd, &QPushButton::clicked, this, &Anova::dependentAdd);
    connect(ui->dependentRemove, &QPushButton::clicked, this, &Anova::dependentRemove);
    connect(ui->factorAdd, &QPushButton::clicked, this, &Anova::factorAdd);
    connect(ui->factorRemove, &QPushButton::clicked, this, &Anova::factorRemove);
    connect(ui->varGroupList, &QListWidget::itemSelectionChanged, this, &Anova::VSelectionChanged);
    connect(ui->varGroupList, &QListWidget::currentItemChanged, this, &Anova::VCurrentItemChanged);
    connect(ui->dependentList, &QListWidget::itemSelectionChanged, this, &Anova::DSelectionChanged);
    connect(ui->dependentList, &QListWidget::currentItemChanged, this, &Anova::DCurrentItemChanged);
    connect(ui->factorList, &QListWidget::itemSelectionChanged, this, &Anova::FSelectionChanged);
    connect(ui->factorList, &QListWidget::currentItemChanged, this, &Anova::FCurrentItemChanged);
    for (int list : {VariableList, DependentList, FactorList})
        selectionChanged(list);
}

void Anova::selectionChanged(int list)
{
    const QListWidget *widget = list == VariableList    ? ui->varGroupList
                                : list == DependentList ? ui->dependentList
                                                        : ui->factorList;
    // Asks the widget for its selection instead of trusting the signal's arguments, so the
    // selection and current-item handlers can share this path.
    setAddRemoveState(list, !widget->selectedItems().isEmpty());
}

void Anova::setAddRemoveState(int list, bool hasSelection)
{
    switch (list) {
    case VariableList:
        ui->dependentAdd->setEnabled(hasSelection);
        // Adding a factor also needs a free place: with a limit of 2 and two factors chosen, the
        // button stays off whatever is selected.
        ui->factorAdd->setEnabled(hasSelection && factorColumns.size() < factorLimit());
        break;
    case DependentList: ui->dependentRemove->setEnabled(hasSelection); break;
    case FactorList: ui->factorRemove->setEnabled(hasSelection); break;
    default: break;
    }
}

void Anova::VSelectionChanged()
{
    selectionChanged(VariableList);
}

void Anova::VCurrentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    selectionChanged(VariableList);
}

void Anova::DSelectionChanged()
{
    selectionChanged(DependentList);
}

void Anova::DCurrentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    selectionChanged(DependentList);
}

void Anova::FSelectionChanged()
{
    selectionChanged(FactorList);
}

void Anova::FCurrentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    selectionChanged(FactorList);
}

// Copies the selected columns to the end of entries and list together, which keeps their row
// numbers equal; removeFrom() depends on that. The limit is for the total: with limit 2, one
// factor present and three columns selected, one is added and the other two stay in the variable
// list.
void Anova::addTo(QVector<ColumnSelectionInfo> &entries, QListWidget *list, int limit)
{
    for (QListWidgetItem *item : ui->varGroupList->selectedItems()) {
        if (entries.size() >= limit)
            break;
        const int row = ui->varGroupList->row(item);
        // A range selection can take in rows already moved out; each column
        // sits in one list only.
        if (row < 0 || row >= columnInfoList.size() || ui->varGroupList->isRowHidden(row))
            continue;
        entries.append(columnInfoList.at(row));
        list->addItem(columnInfoList.at(row).getName());
        // Hidden, not taken out, so the rows below keep matching columnInfoList.
        ui->varGroupList->setRowHidden(row, true);
    }
    list->clearSelection();
    ui->varGroupList->clearSelection();
    selectionChanged(VariableList);
}

void Anova::removeFrom(QVector<ColumnSelectionInfo> &entries, QListWidget *list)
{
    // Taken from the bottom up, so the rows still to come keep their places.
    QVector<int> rows;
    for (QListWidgetItem *item : list->selectedItems())
        rows.append(list->row(item));
    // With rows 1 and 3 selected, 3 goes first; removing 1 first would turn 3 into 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows) {
        if (row < 0 || row >= entries.size())
            continue;
        // Read before the entry is removed, as it is needed afterwards to bring the column back.
        const int column = entries.at(row).getIndex();
        entries.remove(row);
        // takeItem() gives up ownership of the item, so it has to be deleted here.
        delete list->takeItem(row);
        // The column index serves as the row in varGroupList; the column reappears in its old
        // place, not at the end.
        if (column >= 0 && column < ui->varGroupList->count())
            ui->varGroupList->setRowHidden(column, false);
    }
    ui->varGroupList->clearSelection();
    list->clearSelection();
    // The factor count may have dropped without any change of selection in the variable list, so
    // the Add buttons are brought up to date directly.
    selectionChanged(VariableList);
}

void Anova::dependentAdd()
{
    addTo(dependentColumns, ui->dependentList, std::numeric_limits<int>::max());
}

void Anova::factorAdd()
{
    // Returning here leaves the user's selection alone; addTo() would clear it even when it adds
    // nothing.
    if (factorColumns.size() >= factorLimit())
        return;
    addTo(factorColumns, ui->factorList, factorLimit());
}

void Anova::dependentRemove()
{
    removeFrom(dependentColumns, ui->dependentList);
}

void Anova::factorRemove()
{
    removeFrom(factorColumns, ui->factorList);
}

void Anova::doCalculate()
{
    // Must come before the controls are read: it also wipes repeatedMeasures and userFactorName,
    // which are set just below.
    results.ClearResults();
    // With the old report gone, a refused or failed run leaves nothing to copy or print.
    report.reset();
    ui->results->clear();
    results.repeatedMeasures = ui->repeatCheck->isChecked();
    results.userFactorName = ui->repeatTitleEdit->text().trimmed();
    // A combo box without a current entry reports -1, which the bound turns into the first choice.
    results.alphaLevel = qBound(0, ui->alphaCombo->currentIndex(), 2);
    results.postTest = qBound(0, ui->postHocCombo->currentIndex(), 7);
    // Kept for comparison after the run, since results can come back with other settings than the
    // user chose.
    const int chosenPostTest = results.postTest;
    const bool chosenRepeated = results.repeatedMeasures;
    QVector<int> dependents, factors;
    for (const ColumnSelectionInfo &info : dependentColumns)
        dependents.append(info.getIndex());
    for (const ColumnSelectionInfo &info : factorColumns)
        factors.append(info.getIndex());

    // Just the numbers of columns, the mode and the check box decide the test; the data isn't
    // looked at yet.
    const AnovaSelection choice =
        selectAnovaTest(results.mode, factors.size(), dependents.size(), results.repeatedMeasures);
    bool failed = true;
    if (choice.entry == AnovaSelection::Refused) {
        // An errorId of 0 means there is no message for this combination, and the dialog then
        // stays quiet.
        if (choice.errorId != 0)
            ShowErrorMessage(ErrorStrings::ErrorStringId(choice.errorId));
    } else {
        results.testType = choice.testType;
        results.repeatedMeasures = choice.repeatedMeasures;
        // The two entries report differently: CallOneWay() gives true for failure,
        // CallOneWayTwoWay() a nonzero value.
        failed = choice.entry == AnovaSelection::CallOneWayEntry ? CallOneWay(results, dependents)
                                                                 : CallOneWayTwoWay(results, factors, dependents) != 0;
    }
    if (!failed && results.resultsValid)
        displayResults();
    // Any change of the post test during the run puts the combo back on its first entry, No Post
    // Test.
    if (results.postTest != chosenPostTest)
        ui->postHocCombo->setCurrentIndex(0);
    // In a Friedman run selectAnovaTest() forces repeated measures on, so an unticked box, hidden
    // in that mode, gets ticked here.
    if (results.repeatedMeasures != chosenRepeated)
        ui->repeatCheck->setChecked(results.repeatedMeasures);
}

void Anova::displayResults()
{
    report.reset(new AnovaText::Report(results));
    QTextCursor cursor = ui->results->textCursor();
    // Set before anything is inserted, so the report's text starts from the label format.
    cursor.setCharFormat(StatsResultText::labelFormat(cursor.charFormat(), StatsResultText::labelPointSize()));
    // The edit block makes the many insertions one change, so the document isn't laid out again
    // after each.
    cursor.beginEditBlock();
    report->display(cursor, Qt::AlignLeft);
    cursor.endEditBlock();
    StatsResultText::fitViewToResults(ui->results);
    // The view opens on the titles, not on the last row.
    ui->results->moveCursor(QTextCursor::Start);
}

QString Anova::resultsText() const
{
    if (!report)
        return QString();
    QString text = report->plainText();
    // The report's closing line end is dropped, so pasted text doesn't end in an additional line
    // break.
    removeFinalEOL(text);
    return text;
}

void Anova::copyToClipboard()
{
    // Does nothing without a result, whereas printResults() beeps in the same case.
    if (!results.resultsValid || !report)
        return;
    copyTextTableToClipboard(resultsText());
}

void Anova::printResults()
{
    if (!results.resultsValid || !report) {
        MPBeep();
        return;
    }
    // The report is written anew into the cursor that print() supplies, with the same call that
    // fills the view, so paper and screen show the same content.
    StatsResultText::print(
        this, [this](QTextCursor &cursor) { report->display(cursor, Qt::AlignLeft); }, printDialogHook);
}

void Anova::accept()
{
    // OK stores the geometry and closes; it doesn't start a calculation.
    m_geometry = saveGeometry();
    QDialog::accept();
}
