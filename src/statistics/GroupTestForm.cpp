/*
 * Builds the widgets shared by the group test dialogs and keeps their choice of groups. setupForm
 * lays out the column list, group buttons, test kinds, options and results view from a dialog's
 * FormContents, and returns the variable buttons through two vectors. It connects no signals; the
 * dialogs do that themselves. assignGroup then moves a list choice into the results record, and
 * groupsChosen tells whether the record has the groups its test needs.
 */
#include "statistics/GroupTestForm.h"

#include "data/window/DataWindow.h"
#include "statistics/TTest.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

// Widgets are given the dialog or a frame as parent, which owns them. The inner layouts start
// without a parent and get one when they are added to an outer layout, so each of them must be
// added before the function ends.
void Ui_GroupTest::setupForm(QDialog *dialog, const FormContents &contents, QVector<QRadioButton *> &kinds,
                             QVector<QCheckBox *> &options)
{
    // Texts are looked up in the context named by the contents, not in one of this class, so each
    // dialog can have its own translations of the shared labels.
    const auto tr = [&contents](const char *text) { return QCoreApplication::translate(contents.context, text); };
    // Returns the object with its type kept, so that creating, naming and storing it fit in one
    // expression.
    const auto named = [](auto *object, const char *name) {
        object->setObjectName(QLatin1String(name));
        return object;
    };
    dialog->setObjectName(QLatin1String(contents.context));
    dialog->resize(contents.size);
    dialog->setWindowTitle(tr(contents.title));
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
    // Holds the two fixed kinds first and the dialog's own kinds after them; this order sets their
    // rows in the grid. Only the further kinds are returned in kinds.
    QVector<QRadioButton *> buttons{SGButton, PDButton};
    // Emptied first, so a vector that already has entries does not end up with stale pointers
    // ahead of the new ones.
    kinds.clear();
    for (const Choice &kind : contents.kinds) {
        kinds.append(named(new QRadioButton(tr(kind.text), frame1), kind.name));
        buttons.append(kinds.last());
    }
    // The dialog checks and unchecks the kinds itself.
    for (QRadioButton *button : buttons)
        button->setAutoExclusive(false);
    gridLayout_3->addWidget(G1Button, 0, 0);
    gridLayout_3->addWidget(G1Label, 0, 1);
    gridLayout_3->addWidget(G2Button, 1, 0);
    gridLayout_3->addWidget(G2Label, 1, 1);
    gridLayout_3->addWidget(TestValueLabel, 2, 0);
    gridLayout_3->addWidget(TestValueEdit, 2, 1);
    // The first three grid rows are taken by the two groups and the test value. The single group
    // button thus lands in row 3, paired data in row 4 and the first further kind in row 5, each
    // across both columns.
    for (int i = 0; i < buttons.size(); ++i)
        gridLayout_3->addWidget(buttons.at(i), 3 + i, 0, 1, 2);
    frame2 = named(new QFrame(dialog), "frame2");
    frame2->setFrameShape(QFrame::StyledPanel);
    frame2->setFrameShadow(QFrame::Raised);
    gridLayout_4 = named(new QGridLayout(frame2), "gridLayout_4");
    options.clear();
    for (const Choice &option : contents.options)
        options.append(named(new QCheckBox(tr(option.text), frame2), option.name));
    ShowGroupCheck = named(new QCheckBox(tr("Show group information"), frame2), "ShowGroupCheck");
    for (int i = 0; i < options.size(); ++i)
        gridLayout_4->addWidget(options.at(i), 0, i);
    // The group information box moves up to row 0 when there are no options, so no empty row is
    // left above it.
    gridLayout_4->addWidget(ShowGroupCheck, options.isEmpty() ? 0 : 1, 0, 1, 2);
    verticalLayout1->addWidget(GroupSelectionLabel);
    verticalLayout1->addWidget(VarGroupList);
    verticalLayout1->addWidget(frame1);
    verticalLayout1->addWidget(frame2);
    verticalLayout2 = named(new QVBoxLayout, "verticalLayout2");
    ResultsLabel = named(new QLabel(tr("Results:"), dialog), "ResultsLabel");
    ResultsTextEdit = named(new QTextEdit(dialog), "ResultsTextEdit");
    ResultsTextEdit->setReadOnly(true);
    // Together with read-only mode this also stops the user from selecting text in the view.
    ResultsTextEdit->setTextInteractionFlags(Qt::NoTextInteraction);
    ResultsTextEdit->setUndoRedoEnabled(false);
    verticalLayout2->addWidget(ResultsLabel);
    verticalLayout2->addWidget(ResultsTextEdit);
    if (contents.resultsMinimumWidth > 0)
        ResultsTextEdit->setMinimumWidth(contents.resultsMinimumWidth);
    horizontalLayout1->addLayout(verticalLayout1);
    // The left column has the default stretch of 0, so a positive stretch here gives extra width
    // to the results.
    horizontalLayout1->addLayout(verticalLayout2, contents.resultsStretch);
    horizontalLayout2 = named(new QHBoxLayout, "horizontalLayout2");
    CopyToClipButton = named(new QPushButton(tr("Copy Results to Clipboard"), dialog), "CopyToClipButton");
    PrintResultsButton = named(new QPushButton(tr("Print Results"), dialog), "PrintResultsButton");
    OKButton = named(new QPushButton(tr("OK"), dialog), "OKButton");
    CalculateButton = named(new QPushButton(tr("Calculate"), dialog), "CalculateButton");
    horizontalLayout2->addWidget(CopyToClipButton);
    horizontalLayout2->addWidget(PrintResultsButton);
    // The expanding spacer pushes OK and Calculate to the right edge; the layout takes ownership
    // of it.
    horizontalLayout2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    horizontalLayout2->addWidget(OKButton);
    horizontalLayout2->addWidget(CalculateButton);
    verticalLayout->addLayout(horizontalLayout1);
    verticalLayout->addLayout(horizontalLayout2);
}

namespace GroupTest {

// Does nothing unless the list's current item is also selected. On success the label and the
// column index change together, so the form shows what the record holds.
void assignGroup(Ui_GroupTest &form, const DataWindow &window, TTestResults &results, bool groupOne,
                 bool &nextGroupIsOne)
{
    QListWidgetItem *item = form.VarGroupList->currentItem();
    if (!item || !item->isSelected())
        return;
    int column = form.VarGroupList->currentRow();
    window.boundColumnIndex(column);
    // A single group test has no second group, so the request for group 2 is overridden.
    if (results.testType == TTestResults::SingleGroup)
        groupOne = true;
    if (groupOne) {
        form.G1Label->setText(item->text());
        results.group1Column = column;
    } else {
        form.G2Label->setText(item->text());
        results.group2Column = column;
    }
    // With the selection gone, a further call has no effect until the user picks a column again.
    form.VarGroupList->clearSelection();
    // Group 1 is followed by group 2 and the reverse. In a single group test this becomes false,
    // but the override above still leads the next choice to group 1.
    nextGroupIsOne = !groupOne;
}

// A negative column means not chosen yet. For two groups, columns 2 and 5 pass, while 2 and 2 fail
// because a group cannot be tested against itself; a single group test ignores the second column.
bool groupsChosen(const TTestResults &results)
{
    if (results.group1Column < 0)
        return false;
    if (results.testType == TTestResults::SingleGroup)
        return true;
    return results.group2Column >= 0 && results.group2Column != results.group1Column;
}

} // namespace GroupTest
