/*
 * Collects a test type, one or two columns and some options, runs a Student t test on them and
 * shows, copies or prints the outcome. The results record is the shared state: the button slots
 * write choices into it, doCalculate hands it to the test drivers, and the display, clipboard and
 * print paths read it back through TTestText. The settings object seeds the record in init and
 * gets the choices back in accept. Copying and printing do nothing useful until a calculation has
 * set resultsValid.
 */
#include "statistics/TTestDialog.h"

#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "data/columns/ColumnSelectionInfo.h"
#include "data/window/DataWindow.h"
#include "statistics/StatsClipboard.h"
#include "statistics/TTestText.h"
#include "statistics/TestDrivers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>

// Static, so the size and place stored by accept carry over to the next dialog of the same run.
// Until the first accept it is empty and the constructor keeps the form's own size.
QByteArray StudentT::m_geometry;
StatsResultText::PrintDialogHook StudentT::printDialogHook;

void Ui_StudentT::setupUi(QDialog *dialog)
{
    // The order of the entries fixes the indexes read back below: kinds.at(0) is the
    // equal-variance button and options.at(1) the F test box. Reordering a list here without
    // changing those lines would swap the widgets.
    const FormContents contents{"StudentT",
                    QSize(551, 522),
                    "Student t Test",
                    {{"UPDEVButton", "unpaired data with equal variance"},
                     {"UPDUVButton", "unpaired data with unequal variance"}},
                    {{"CorrCheck", "Correlation"}, {"FTestCheck", "F Test"}},
                    // The results take the width the choices leave.
                    260,
                    1};
    QVector<QRadioButton *> kinds;
    QVector<QCheckBox *> options;
    setupForm(dialog, contents, kinds, options);
    UPDEVButton = kinds.at(0);
    UPDUVButton = kinds.at(1);
    CorrCheck = options.at(0);
    FTestCheck = options.at(1);
}

StudentT::StudentT(DataWindow *window, TTestDialogSettings &settings, QWidget *parent)
    : QDialog(parent), ui(new Ui_StudentT), dataWindow(window), settings(&settings)
{
    ui->setupUi(this);
    ui->CalculateButton->setDefault(true);
    connect(ui->OKButton, &QPushButton::clicked, this, &StudentT::accept);
    // init dereferences the window for its column list, so a null window has to leave before that
    // call.
    if (!dataWindow) {
        reject();
        return;
    }
    init();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

StudentT::~StudentT()
{
    delete ui;
}

void StudentT::setPrintDialogHook(StatsResultText::PrintDialogHook hook)
{
    printDialogHook = std::move(hook);
}

void StudentT::init()
{
    StatsResultText::fillColumnList(ui->VarGroupList, dataWindow->getInfoList(0, -1), *dataWindow);
    results.InitTTestResults(TTestResults::TTestMode, settings->testType);
    results.testValue = settings->testValue;
    results.showGroupInfo = settings->showGroupStatistics;
    results.doFTest = settings->fTest;
    results.doCorrelation = settings->correlationTest;
    ui->G1Label->clear();
    ui->G2Label->clear();
    testTypeChanged(results.testType);
    ui->TestValueEdit->setText(IntlFtoa(results.testValue, 6, GeneralNotation, false));
    ui->CorrCheck->setChecked(results.doCorrelation);
    ui->FTestCheck->setChecked(results.doFTest);
    ui->ShowGroupCheck->setChecked(results.showGroupInfo);

    // The slots hang on clicked, which setChecked does not emit, so the checks set by
    // testTypeChanged and by the lines above do not call them.
    connect(ui->SGButton, &QRadioButton::clicked, this, &StudentT::singleClicked);
    connect(ui->PDButton, &QRadioButton::clicked, this, &StudentT::pairedClicked);
    connect(ui->UPDEVButton, &QRadioButton::clicked, this, &StudentT::unPairedEqualClicked);
    connect(ui->UPDUVButton, &QRadioButton::clicked, this, &StudentT::unPairedUnEqualClicked);
    connect(ui->CorrCheck, &QCheckBox::clicked, this, &StudentT::cTestClicked);
    connect(ui->FTestCheck, &QCheckBox::clicked, this, &StudentT::fTestClicked);
    connect(ui->ShowGroupCheck, &QCheckBox::clicked, this, &StudentT::showGroupClicked);
    connect(ui->G1Button, &QPushButton::clicked, this, &StudentT::G1Clicked);
    connect(ui->G2Button, &QPushButton::clicked, this, &StudentT::G2Clicked);
    connect(ui->CalculateButton, &QPushButton::clicked, this, &StudentT::doCalculate);
    connect(ui->CopyToClipButton, &QPushButton::clicked, this, &StudentT::copyToClipboard);
    connect(ui->PrintResultsButton, &QPushButton::clicked, this, &StudentT::printResults);
    connect(ui->VarGroupList, &QListWidget::itemDoubleClicked, this, &StudentT::itemDoubleClicked);
}

// Keeps the record, the radio buttons and the visible fields on one test type. An unknown value is
// still stored, but the switch returns before visibility or options change, and doCalculate then
// runs no test for it.
void StudentT::testTypeChanged(int which)
{
    for (QRadioButton *button : {ui->SGButton, ui->PDButton, ui->UPDEVButton, ui->UPDUVButton})
        button->setChecked(false);
    results.testType = which;
    QRadioButton *checked = nullptr;
    switch (which) {
    case TTestResults::Paired: checked = ui->PDButton; break;
    case TTestResults::Unpaired: checked = ui->UPDEVButton; break;
    case TTestResults::UnpairedUnequal: checked = ui->UPDUVButton; break;
    case TTestResults::SingleGroup: checked = ui->SGButton; break;
    default: return;
    }
    checked->setChecked(true);
    const bool single = which == TTestResults::SingleGroup;
    ui->G2Button->setVisible(!single);
    ui->G2Label->setVisible(!single);
    ui->TestValueLabel->setVisible(single);
    ui->TestValueEdit->setVisible(single);
    // Disabling a box leaves its check mark and its flag in the record alone, so a correlation
    // chosen for pairs is back after a detour through another type. The drivers and the result
    // tables look at the type as well as the flag.
    ui->CorrCheck->setEnabled(which == TTestResults::Paired);
    ui->FTestCheck->setEnabled(which == TTestResults::Unpaired || which == TTestResults::UnpairedUnequal);
}

void StudentT::singleClicked()
{
    testTypeChanged(TTestResults::SingleGroup);
}

void StudentT::pairedClicked()
{
    testTypeChanged(TTestResults::Paired);
}

void StudentT::unPairedEqualClicked()
{
    testTypeChanged(TTestResults::Unpaired);
}

void StudentT::unPairedUnEqualClicked()
{
    testTypeChanged(TTestResults::UnpairedUnequal);
}

void StudentT::showGroupClicked(bool value)
{
    results.showGroupInfo = value;
}

void StudentT::fTestClicked(bool value)
{
    results.doFTest = value;
}

void StudentT::cTestClicked(bool value)
{
    results.doCorrelation = value;
}

void StudentT::G1Clicked()
{
    groupButtonClicked(true);
}

void StudentT::G2Clicked()
{
    groupButtonClicked(false);
}

void StudentT::itemDoubleClicked()
{
    // nextGroupIsOne starts true, so a double click before any other assignment fills group one.
    groupButtonClicked(nextGroupIsOne);
}

void StudentT::groupButtonClicked(bool groupOne)
{
    GroupTest::assignGroup(*ui, *dataWindow, results, groupOne, nextGroupIsOne);
}

bool StudentT::getTestValue(double &value) const
{
    return StatsResultText::readTestValue(ui->TestValueEdit->text(), value);
}

bool StudentT::groupsChosen() const
{
    return GroupTest::groupsChosen(results);
}

void StudentT::doCalculate()
{
    // The view is emptied before any check, so a refused calculation does not leave the previous
    // figures on the screen.
    ui->ResultsTextEdit->clear();
    results.ClearTTestResults();
    if (!groupsChosen()) {
        MPBeep();
        return;
    }
    double value = 0.0;
    // An unreadable value stops only the single group test, the one that compares against it. The
    // other types go on with 0.0 in the record.
    const bool valueRead = getTestValue(value);
    if (!valueRead && results.testType == TTestResults::SingleGroup) {
        MPBeep();
        return;
    }
    results.testValue = valueRead ? value : 0.0;
    // The drivers return true for failure. Starting from true means a type outside the cases
    // displays nothing.
    bool failed = true;
    switch (results.testType) {
    case TTestResults::Unpaired:
    case TTestResults::UnpairedUnequal: failed = TestUnPairedGroups(dataWindow, results); break;
    case TTestResults::SingleGroup: failed = TestSingleGroup(dataWindow, results); break;
    case TTestResults::Paired: failed = TestPairedGroups(dataWindow, results); break;
    default: break;
    }
    if (!failed && results.resultsValid)
        displayResults();
}

void StudentT::displayResults()
{
    QTextCursor cursor = ui->ResultsTextEdit->textCursor();
    // addResultsToDisplay takes its base font from the cursor, so the label format has to be in
    // place before it is called.
    cursor.setCharFormat(StatsResultText::labelFormat(cursor.charFormat(), StatsResultText::labelPointSize()));
    // The edit block makes the titles and tables one step for the document instead of one per
    // insertion.
    cursor.beginEditBlock();
    TTestText::addResultsToDisplay(results, cursor, Qt::AlignHCenter);
    cursor.endEditBlock();
    StatsResultText::fitViewToResults(ui->ResultsTextEdit);
    // The view opens on the titles, not on the last row.
    ui->ResultsTextEdit->moveCursor(QTextCursor::Start);
}

QString StudentT::resultsText() const
{
    QString text = TTestText::resultsText(results);
    removeFinalEOL(text);
    return text;
}

void StudentT::copyToClipboard()
{
    if (!results.resultsValid)
        return;
    copyTextTableToClipboard(resultsText());
}

void StudentT::printResults()
{
    if (!results.resultsValid) {
        MPBeep();
        return;
    }
    // The pages are built anew from the record, not copied from the view, with the tables at the
    // left where the view centres them.
    StatsResultText::print(
        this, [this](QTextCursor &cursor) { TTestText::addResultsToDisplay(results, cursor, Qt::AlignLeft); },
        printDialogHook);
}

void StudentT::accept()
{
    // value starts from the stored number, and an unreadable field keeps that number instead of
    // holding the dialog open.
    double value = results.testValue;
    if (getTestValue(value))
        results.testValue = value;
    // The settings and the geometry are written only here, so leaving the dialog by another way
    // keeps the earlier ones.
    settings->testType = results.testType;
    settings->testValue = results.testValue;
    settings->showGroupStatistics = results.showGroupInfo;
    settings->fTest = results.doFTest;
    settings->correlationTest = results.doCorrelation;
    m_geometry = saveGeometry();
    QDialog::accept();
}
