#include "statistics/TTestDialog.h"

#include "app/MiscSettings.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "data/columns/ColumnSelectionInfo.h"
#include "data/window/DataWindow.h"
#include "statistics/StatsClipboard.h"
#include "statistics/TTestText.h"
#include "statistics/TestDrivers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

QByteArray StudentT::m_geometry;
StatsResultText::PrintDialogHook StudentT::printDialogHook;

void Ui_StudentT::setupUi(QDialog *dialog)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("StudentT", text); };
    const auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };
    dialog->setObjectName(QStringLiteral("StudentT"));
    dialog->resize(551, 522);
    dialog->setWindowTitle(tr("Student t Test"));
    verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");
    horizontalLayout1 = named(new QHBoxLayout, "horizontalLayout1");
    verticalLayout1 = named(new QVBoxLayout, "verticalLayout1");
    verticalLayout1->setSpacing(4);
    GroupSelectionLabel = named(new QLabel(tr("Make Group Selections:"), dialog), "GroupSelectionLabel");
    VarGroupList = named(new QListWidget(dialog), "VarGroupList");
    VarGroupList->setSelectionMode(QAbstractItemView::SingleSelection);
    frame1 = named(new QFrame(dialog), "frame1");
    frame1->setFrameShape(QFrame::StyledPanel);
    frame1->setFrameShadow(QFrame::Raised);
    gridLayout_3 = named(new QGridLayout(frame1), "gridLayout_3");
    G1Button = named(new QPushButton(tr("Group 1:"), frame1), "G1Button");
    G1Label = named(new QLabel(tr("G1 Placeholder"), frame1), "G1Label");
    G2Button = named(new QPushButton(tr("Group 2:"), frame1), "G2Button");
    G2Label = named(new QLabel(tr("G2 Placeholder"), frame1), "G2Label");
    TestValueLabel = named(new QLabel(tr("Test Value:"), frame1), "TestValueLabel");
    TestValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TestValueEdit = named(new QLineEdit(frame1), "TestValueEdit");
    TestValueEdit->setPlaceholderText(tr("0.0"));
    SGButton = named(new QRadioButton(tr("single group"), frame1), "SGButton");
    PDButton = named(new QRadioButton(tr("paired data"), frame1), "PDButton");
    UPDEVButton = named(new QRadioButton(tr("unpaired data with equal variance"), frame1), "UPDEVButton");
    UPDUVButton = named(new QRadioButton(tr("unpaired data with unequal variance"), frame1), "UPDUVButton");
    // The dialog checks and unchecks the four itself.
    for (QRadioButton *button : {SGButton, PDButton, UPDEVButton, UPDUVButton})
        button->setAutoExclusive(false);
    gridLayout_3->addWidget(G1Button, 0, 0);
    gridLayout_3->addWidget(G1Label, 0, 1);
    gridLayout_3->addWidget(G2Button, 1, 0);
    gridLayout_3->addWidget(G2Label, 1, 1);
    gridLayout_3->addWidget(TestValueLabel, 2, 0);
    gridLayout_3->addWidget(TestValueEdit, 2, 1);
    gridLayout_3->addWidget(SGButton, 3, 0, 1, 2);
    gridLayout_3->addWidget(PDButton, 4, 0, 1, 2);
    gridLayout_3->addWidget(UPDEVButton, 5, 0, 1, 2);
    gridLayout_3->addWidget(UPDUVButton, 6, 0, 1, 2);
    frame2 = named(new QFrame(dialog), "frame2");
    frame2->setFrameShape(QFrame::StyledPanel);
    frame2->setFrameShadow(QFrame::Raised);
    gridLayout_4 = named(new QGridLayout(frame2), "gridLayout_4");
    CorrCheck = named(new QCheckBox(tr("Correlation"), frame2), "CorrCheck");
    FTestCheck = named(new QCheckBox(tr("F Test"), frame2), "FTestCheck");
    ShowGroupCheck = named(new QCheckBox(tr("Show group information"), frame2), "ShowGroupCheck");
    gridLayout_4->addWidget(CorrCheck, 0, 0);
    gridLayout_4->addWidget(FTestCheck, 0, 1);
    gridLayout_4->addWidget(ShowGroupCheck, 1, 0, 1, 2);
    verticalLayout1->addWidget(GroupSelectionLabel);
    verticalLayout1->addWidget(VarGroupList);
    verticalLayout1->addWidget(frame1);
    verticalLayout1->addWidget(frame2);
    verticalLayout2 = named(new QVBoxLayout, "verticalLayout2");
    ResultsLabel = named(new QLabel(tr("Results:"), dialog), "ResultsLabel");
    ResultsTextEdit = named(new QTextEdit(dialog), "ResultsTextEdit");
    ResultsTextEdit->setReadOnly(true);
    ResultsTextEdit->setTextInteractionFlags(Qt::NoTextInteraction);
    ResultsTextEdit->setUndoRedoEnabled(false);
    verticalLayout2->addWidget(ResultsLabel);
    verticalLayout2->addWidget(ResultsTextEdit);
    // The results take the width the choices leave.
    ResultsTextEdit->setMinimumWidth(260);
    horizontalLayout1->addLayout(verticalLayout1);
    horizontalLayout1->addLayout(verticalLayout2, 1);
    horizontalLayout2 = named(new QHBoxLayout, "horizontalLayout2");
    CopyToClipButton = named(new QPushButton(tr("Copy Results to Clipboard"), dialog), "CopyToClipButton");
    PrintResultsButton = named(new QPushButton(tr("Print Results"), dialog), "PrintResultsButton");
    OKButton = named(new QPushButton(tr("OK"), dialog), "OKButton");
    CalculateButton = named(new QPushButton(tr("Calculate"), dialog), "CalculateButton");
    horizontalLayout2->addWidget(CopyToClipButton);
    horizontalLayout2->addWidget(PrintResultsButton);
    horizontalLayout2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout2->addWidget(OKButton);
    horizontalLayout2->addWidget(CalculateButton);
    verticalLayout->addLayout(horizontalLayout1);
    verticalLayout->addLayout(horizontalLayout2);
}

StudentT::StudentT(DataWindow *window, TTestDialogSettings &settings, QWidget *parent)
    : QDialog(parent), ui(new Ui_StudentT), dataWindow(window), settings(&settings)
{
    ui->setupUi(this);
    ui->CalculateButton->setDefault(true);
    connect(ui->OKButton, &QPushButton::clicked, this, &StudentT::accept);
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
    groupButtonClicked(nextGroupIsOne);
}

void StudentT::groupButtonClicked(bool groupOne)
{
    QListWidgetItem *item = ui->VarGroupList->currentItem();
    if (!item || !item->isSelected())
        return;
    int column = ui->VarGroupList->currentRow();
    dataWindow->boundColumnIndex(column);
    if (results.testType == TTestResults::SingleGroup)
        groupOne = true;
    if (groupOne) {
        ui->G1Label->setText(item->text());
        results.group1Column = column;
    } else {
        ui->G2Label->setText(item->text());
        results.group2Column = column;
    }
    ui->VarGroupList->clearSelection();
    nextGroupIsOne = !groupOne;
}

bool StudentT::getTestValue(double &value) const
{
    return StatsResultText::readTestValue(ui->TestValueEdit->text(), value);
}

bool StudentT::groupsChosen() const
{
    if (results.group1Column < 0)
        return false;
    if (results.testType == TTestResults::SingleGroup)
        return true;
    return results.group2Column >= 0 && results.group2Column != results.group1Column;
}

void StudentT::doCalculate()
{
    ui->ResultsTextEdit->clear();
    results.ClearTTestResults();
    if (!groupsChosen()) {
        MPBeep();
        return;
    }
    double value = 0.0;
    const bool valueRead = getTestValue(value);
    if (!valueRead && results.testType == TTestResults::SingleGroup) {
        MPBeep();
        return;
    }
    results.testValue = valueRead ? value : 0.0;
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
    cursor.setCharFormat(StatsResultText::labelFormat(cursor.charFormat(), StatsResultText::labelPointSize()));
    cursor.beginEditBlock();
    TTestText::addResultsToDisplay(results, cursor, Qt::AlignHCenter);
    cursor.endEditBlock();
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
    StatsResultText::print(
        this, [this](QTextCursor &cursor) { TTestText::addResultsToDisplay(results, cursor, Qt::AlignLeft); },
        printDialogHook);
}

void StudentT::accept()
{
    double value = results.testValue;
    if (getTestValue(value))
        results.testValue = value;
    settings->testType = results.testType;
    settings->testValue = results.testValue;
    settings->showGroupStatistics = results.showGroupInfo;
    settings->fTest = results.doFTest;
    settings->correlationTest = results.doCorrelation;
    m_geometry = saveGeometry();
    QDialog::accept();
}
