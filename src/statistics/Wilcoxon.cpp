/*
 * Lets the user pick groups from a data window's columns, runs a signed-rank or rank-sum test on
 * them and shows, copies or prints the outcome. One results object ties it together: init fills it
 * from the settings, the controls edit it, doCalculate has the test functions put in the figures,
 * and the output methods read it back. Titles and tables come from the same build methods for
 * screen, printer and clipboard, so a change there reaches all three. The caller's settings are
 * written only in accept.
 */
#include "statistics/Wilcoxon.h"

#include "resources/MiscStrings.h"
#include "shell/DefaultFonts.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "core/TextHelpers.h"
#include "data/columns/ColumnSelectionInfo.h"
#include "data/window/DataWindow.h"
#include "statistics/StatsClipboard.h"
#include "statistics/StatsResultText.h"
#include "statistics/TestDrivers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVector>

QByteArray Wilcoxon::m_geometry;
Wilcoxon::PrintDialogHook Wilcoxon::printDialogHook;

namespace {

QString number(double value)
{
    return IntlFtoa(value, 6, GeneralNotation, false);
}

QString caption(MiscStrings::MiscStringId id, const QString &value)
{
    return GetMiscString(id) + GetMiscString(MiscStrings::Misc36) + GetMiscString(MiscStrings::Misc35) + value;
}

QFont labelFont(int pointSize)
{
    // This is a copy, so setting the point size leaves the shared default font as it was.
    QFont font = GetDefaultFonts().font(DefaultFonts::General);
    font.setPointSize(pointSize);
    return font;
}

} // namespace

void Ui_Wilcoxon::setupUi(QDialog *dialog)
{
    const FormContents contents{"Wilcoxon", QSize(551, 525), "Wilcoxon Test", {{"UPGButton", "unpaired data"}}, {}, 0, 0};
    QVector<QRadioButton *> kinds;
    QVector<QCheckBox *> options;
    setupForm(dialog, contents, kinds, options);
    // The index follows the order of the button list in contents: UPGButton is its first entry, so
    // a button added ahead of it would shift the index.
    UPGButton = kinds.at(0);
}

// Keeps pointers to the window and the settings without owning them, so both must outlive the
// dialog.
Wilcoxon::Wilcoxon(DataWindow *window, TTestDialogSettings &settings, QWidget *parent)
    : QDialog(parent), ui(new Ui_Wilcoxon), dataWindow(window), settings(&settings)
{
    ui->setupUi(this);
    ui->CalculateButton->setDefault(true);
    connect(ui->OKButton, &QPushButton::clicked, this, &Wilcoxon::accept);
    if (!dataWindow) {
        reject();
        return;
    }
    init();
    // Empty until a dialog of this class has been accepted; until then the size from setupUi
    // stands.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

Wilcoxon::~Wilcoxon()
{
    delete ui;
}

void Wilcoxon::setPrintDialogHook(PrintDialogHook hook)
{
    printDialogHook = std::move(hook);
}

void Wilcoxon::init()
{
    StatsResultText::fillColumnList(ui->VarGroupList, dataWindow->getInfoList(0, -1), *dataWindow);
    // Unequal variances are a t-test kind; the rank-sum test stands in for it
    // here, in this dialog's copy only, so a cancelled dialog changes nothing.
    const int type = settings->testType == TTestResults::UnpairedUnequal ? int(TTestResults::Unpaired)
                                                                         : settings->testType;
    // From here on results is the dialog's working copy of the settings. The controls below are
    // set from it, not from settings, so they show the replaced test type.
    results.InitTTestResults(TTestResults::WilcoxonMode, type);
    results.testValue = settings->testValue;
    results.showGroupInfo = settings->showGroupStatistics;
    ui->G1Label->clear();
    ui->G2Label->clear();
    testTypeChanged(results.testType);
    ui->TestValueEdit->setText(number(results.testValue));
    ui->ShowGroupCheck->setChecked(results.showGroupInfo);

    connect(ui->SGButton, &QRadioButton::clicked, this, &Wilcoxon::singleClicked);
    connect(ui->PDButton, &QRadioButton::clicked, this, &Wilcoxon::pairedClicked);
    connect(ui->UPGButton, &QRadioButton::clicked, this, &Wilcoxon::unPairedClicked);
    connect(ui->ShowGroupCheck, &QCheckBox::clicked, this, &Wilcoxon::showGroupClicked);
    connect(ui->G1Button, &QPushButton::clicked, this, &Wilcoxon::G1Clicked);
    connect(ui->G2Button, &QPushButton::clicked, this, &Wilcoxon::G2Clicked);
    connect(ui->CalculateButton, &QPushButton::clicked, this, &Wilcoxon::doCalculate);
    connect(ui->CopyToClipButton, &QPushButton::clicked, this, &Wilcoxon::copyToClipboard);
    connect(ui->PrintResultsButton, &QPushButton::clicked, this, &Wilcoxon::printResults);
    connect(ui->VarGroupList, &QListWidget::itemDoubleClicked, this, &Wilcoxon::itemDoubleClicked);
}

// Makes the radio buttons, the visible fields and results.testType agree. It can be called from
// the buttons' own slots because setChecked does not emit clicked, so it does not call itself
// again. A type without a case is still stored, but leaves the visible fields as they were.
void Wilcoxon::testTypeChanged(int type)
{
    ui->SGButton->setChecked(false);
    ui->PDButton->setChecked(false);
    ui->UPGButton->setChecked(false);
    results.testType = type;
    switch (type) {
    case TTestResults::Paired:
        ui->PDButton->setChecked(true);
        setGroupButtonState(false);
        break;
    case TTestResults::Unpaired:
        ui->UPGButton->setChecked(true);
        setGroupButtonState(false);
        break;
    case TTestResults::SingleGroup:
        ui->SGButton->setChecked(true);
        setGroupButtonState(true);
        break;
    default: break;
    }
}

// The test value and the second group exclude each other: one group is compared with a number, two
// groups with one another. Hiding the second group's widgets does not clear a choice already made
// for it.
void Wilcoxon::setGroupButtonState(bool single)
{
    ui->TestValueLabel->setVisible(single);
    ui->TestValueEdit->setVisible(single);
    ui->G2Button->setVisible(!single);
    ui->G2Label->setVisible(!single);
}

void Wilcoxon::singleClicked()
{
    testTypeChanged(TTestResults::SingleGroup);
}

void Wilcoxon::pairedClicked()
{
    testTypeChanged(TTestResults::Paired);
}

void Wilcoxon::unPairedClicked()
{
    testTypeChanged(TTestResults::Unpaired);
}

void Wilcoxon::showGroupClicked(bool on)
{
    results.showGroupInfo = on;
}

void Wilcoxon::G1Clicked()
{
    groupButtonClicked(true);
}

void Wilcoxon::G2Clicked()
{
    groupButtonClicked(false);
}

// A double click names no group, so nextGroupIsOne decides. It starts out true, which sends the
// first double click to group 1 if neither group button was used before.
void Wilcoxon::itemDoubleClicked()
{
    groupButtonClicked(nextGroupIsOne);
}

void Wilcoxon::groupButtonClicked(bool toGroup1)
{
    GroupTest::assignGroup(*ui, *dataWindow, results, toGroup1, nextGroupIsOne);
}

bool Wilcoxon::validate() const
{
    return GroupTest::groupsChosen(results);
}

bool Wilcoxon::readTestValue(double &value) const
{
    return StatsResultText::readTestValue(ui->TestValueEdit->text(), value);
}

// Clears the old output first, so a run that stops early leaves an empty view rather than figures
// from the run before. The group choice, the test type and showGroupInfo are read from results
// after ClearTTestResults, so that call has to leave them alone.
void Wilcoxon::doCalculate()
{
    ui->ResultsTextEdit->clear();
    results.ClearTTestResults();
    if (!validate()) {
        MPBeep();
        return;
    }
    double value = 0.0;
    const bool valueRead = readTestValue(value);
    // Only the single-group test needs the number. In the other tests its field is hidden, so
    // unreadable text there must not stop the calculation; the value then becomes 0.
    if (!valueRead && results.testType == TTestResults::SingleGroup) {
        MPBeep();
        return;
    }
    results.testValue = valueRead ? value : 0.0;
    // The test functions return true on failure. Starting with true means a type without a case
    // displays nothing.
    bool failed = true;
    switch (results.testType) {
    case TTestResults::SingleGroup: failed = TestSingleGroup(dataWindow, results); break;
    case TTestResults::Unpaired: failed = TestUnPairedGroups(dataWindow, results); break;
    case TTestResults::Paired: failed = TestPairedGroups(dataWindow, results); break;
    default: break;
    }
    if (!failed && results.resultsValid)
        displayResults();
}

int Wilcoxon::getLabelFontSize()
{
    return isWinOS() ? 10 : 12;
}

void Wilcoxon::displayResults()
{
    QTextCursor cursor = ui->ResultsTextEdit->textCursor();
    // The font has to be on the cursor before addResultsToDisplay runs, because that method takes
    // its base format from the cursor it is given.
    QTextCharFormat format = cursor.charFormat();
    format.setFont(labelFont(getLabelFontSize()));
    cursor.setCharFormat(format);
    // The edit block joins all the insertions into a single undo step.
    cursor.beginEditBlock();
    addResultsToDisplay(cursor, Qt::AlignHCenter);
    cursor.endEditBlock();
    StatsResultText::fitViewToResults(ui->ResultsTextEdit);
}

// Writes the titles, the optional group table and the results table at the cursor. Screen and
// printer share it and differ only in the table alignment and in the format the cursor brings
// along.
void Wilcoxon::addResultsToDisplay(QTextCursor &cursor, Qt::Alignment tableAlignment)
{
    const QTextCharFormat base = cursor.charFormat();
    QVector<QString> titles;
    buildTitleList(titles);
    QTextCharFormat bold = base;
    bold.setFontWeight(75);
    for (int i = 0; i < titles.size(); ++i)
        cursor.insertText(titles[i], i == 0 ? bold : base);
    cursor.insertText(QStringLiteral("\n"), base);
    QTextCharFormat small = base;
    small.setFontPointSize(getTableFontSize());
    cursor.setCharFormat(small);
    const QVector<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter};
    const auto insertTable = [&](const TextGrid &table) {
        generateTextTable(cursor, table, false, alignments, tableAlignment, 1, 4, QVector<bool>());
        // Going to the end of the document puts the next text or table behind this table, not
        // inside one of its cells.
        cursor.movePosition(QTextCursor::End);
    };
    if (results.showGroupInfo) {
        TextGrid table;
        buildGroupTableArray(table, results.testType != TTestResults::SingleGroup);
        insertTable(table);
        cursor.insertText(QStringLiteral("\n\n"), small);
    }
    TextGrid table;
    buildResultsTableArray(table);
    insertTable(table);
}

// Appends three entries: the test's title, the first group, and either the test value or the
// second group. Each entry brings its own line end, so callers join them without a separator. The
// title must stay first, since addResultsToDisplay sets entry 0 in bold.
void Wilcoxon::buildTitleList(QVector<QString> &titles) const
{
    const QString lf = QStringLiteral("\n");
    switch (results.testType) {
    case TTestResults::SingleGroup: titles.append(GetMiscString(MiscStrings::Misc346) + lf); break;
    case TTestResults::Paired: titles.append(GetMiscString(MiscStrings::Misc347) + lf); break;
    case TTestResults::Unpaired: titles.append(GetMiscString(MiscStrings::Misc348) + lf); break;
    default: titles.append(lf); break;
    }
    titles.append(caption(MiscStrings::Misc349, results.group1Name) + lf);
    if (results.testType == TTestResults::SingleGroup) {
        titles.append(caption(MiscStrings::Misc351, number(results.testValue)) + lf);
    } else {
        QString entry = caption(MiscStrings::Misc350, results.group2Name) + lf;
        // The line on discarded points shares the second group's entry and is left out when there
        // are none.
        if (results.discardedPoints != 0)
            entry += caption(MiscStrings::Misc352, number(results.discardedPoints)) + lf;
        titles.append(entry);
    }
}

void Wilcoxon::buildGroupTableArray(TextGrid &table, bool twoGroups) const
{
    // The empty first cell stands above the group names, so the two headings line up with the
    // count and the center.
    table.append({QString(), GetMiscString(MiscStrings::Misc353), GetMiscString(MiscStrings::Misc354)});
    table.append({results.group1Name, number(results.group1.count), number(results.group1.center)});
    if (twoGroups)
        table.append({results.group2Name, number(results.group2.count), number(results.group2.center)});
}

// Lays the results out sideways: one row of labels above one row of values. An unpaired test gives
// 7 columns (the difference, two rank sums, two U statistics, the P value and its kind), the other
// tests 5.
void Wilcoxon::buildResultsTableArray(TextGrid &table) const
{
    QVector<QString> labels{GetMiscString(MiscStrings::Misc355)};
    QVector<QString> values{number(results.difference)};
    // Appending to both rows together keeps each value under its label.
    const auto add = [&](MiscStrings::MiscStringId id, const QString &value) {
        labels.append(GetMiscString(id));
        values.append(value);
    };
    if (results.testType == TTestResults::Unpaired) {
        add(MiscStrings::Misc363, number(results.group1.rankSum));
        add(MiscStrings::Misc364, number(results.group2.rankSum));
        add(MiscStrings::Misc365, number(results.group1.uStatistic));
        add(MiscStrings::Misc366, number(results.group2.uStatistic));
    } else {
        add(MiscStrings::Misc356, number(results.positiveRankSum));
        add(MiscStrings::Misc357, number(results.negativeRankSum));
    }
    add(MiscStrings::Misc358, probValueToText(results.pValue, 6, 1e-4));
    add(MiscStrings::Misc359, GetMiscString(results.exactP ? MiscStrings::Misc360 : MiscStrings::Misc361));
    table.append(labels);
    table.append(values);
}

// Values below the threshold are replaced by a fixed text. With the threshold of 1e-4 used here,
// 0.00005 gives that text, while 0.0001 itself is still written as a number.
QString Wilcoxon::probValueToText(double p, int digits, double threshold)
{
    if (p < threshold)
        return GetMiscString(MiscStrings::Misc362);
    return IntlFtoa(p, digits, GeneralNotation, false);
}

// Must keep the order of addResultsToDisplay, so that the copied text matches the view. It does
// not test resultsValid; copyToClipboard does that before calling it.
QString Wilcoxon::resultsText() const
{
    QVector<QString> titles;
    buildTitleList(titles);
    QString text;
    for (const QString &title : titles)
        text += title;
    text += QStringLiteral("\n");
    if (results.showGroupInfo) {
        TextGrid table;
        buildGroupTableArray(table, results.testType != TTestResults::SingleGroup);
        text += outputTableAsText(table, false) + QStringLiteral("\n\n");
    }
    TextGrid table;
    buildResultsTableArray(table);
    text += outputTableAsText(table, false);
    removeFinalEOL(text);
    return text;
}

void Wilcoxon::copyToClipboard()
{
    if (!results.resultsValid)
        return;
    copyTextTableToClipboard(resultsText());
}

void Wilcoxon::printResults()
{
    if (!results.resultsValid) {
        MPBeep();
        return;
    }
    // The pages are built anew from results, not taken from the text view, so edits made in the
    // view are not printed.
    StatsResultText::print(
        this, [this](QTextCursor &cursor) { addResultsToDisplay(cursor, Qt::AlignLeft); }, printDialogHook);
}

void Wilcoxon::accept()
{
    // If the field cannot be read, the value already in results is kept and stored.
    double value = results.testValue;
    if (readTestValue(value))
        results.testValue = value;
    settings->testType = results.testType;
    settings->testValue = results.testValue;
    settings->showGroupStatistics = results.showGroupInfo;
    // The geometry is static, so the next dialog opens where this one was accepted; a cancelled
    // dialog does not change it.
    m_geometry = saveGeometry();
    QDialog::accept();
}
