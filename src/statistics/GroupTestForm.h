#pragma once

#include <QSize>
#include <QVector>

class DataWindow;
class QCheckBox;
class QDialog;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QVBoxLayout;
class TTestResults;

// The form of the dialogs that test one group against a value or two groups
// against each other: the column list, the group buttons, the test value and
// the test kinds, a frame of options, the results view and the row of
// buttons. Each dialog names its own further kinds and options.
class Ui_GroupTest
{
public:
    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout1;
    QVBoxLayout *verticalLayout1;
    QLabel *GroupSelectionLabel;
    QListWidget *VarGroupList;
    QFrame *frame1;
    QGridLayout *gridLayout_3;
    QPushButton *G1Button;
    QLabel *G1Label;
    QPushButton *G2Button;
    QLabel *G2Label;
    QLabel *TestValueLabel;
    QLineEdit *TestValueEdit;
    QRadioButton *SGButton;
    QRadioButton *PDButton;
    QFrame *frame2;
    QGridLayout *gridLayout_4;
    QCheckBox *ShowGroupCheck;
    QVBoxLayout *verticalLayout2;
    QLabel *ResultsLabel;
    QTextEdit *ResultsTextEdit;
    QHBoxLayout *horizontalLayout2;
    QPushButton *CopyToClipButton;
    QPushButton *PrintResultsButton;
    QPushButton *OKButton;
    QPushButton *CalculateButton;

protected:
    // A radio button or check box: its object name and untranslated text.
    struct Choice {
        const char *name;
        const char *text;
    };
    struct FormContents {
        // The dialog's object name, also the context its texts translate in.
        const char *context;
        QSize size;
        const char *title;
        // The kinds after "single group" and "paired data".
        QVector<Choice> kinds;
        // Options side by side above "Show group information".
        QVector<Choice> options;
        // The results view's least width (0 for none) and its share of the width.
        int resultsMinimumWidth;
        int resultsStretch;
    };
    // Builds the form on the dialog; kinds and options receive the further
    // buttons and boxes in the order of the contents.
    void setupForm(QDialog *dialog, const FormContents &contents, QVector<QRadioButton *> &kinds, QVector<QCheckBox *> &options);
};

// The group choice the form's dialogs share.
namespace GroupTest {

// Puts the list's current, selected column into group 1, or 2 when asked
// and the test takes two groups; the next double click fills the other one.
void assignGroup(Ui_GroupTest &form, const DataWindow &window, TTestResults &results, bool groupOne,
                 bool &nextGroupIsOne);
// Group 1 chosen and, for a test of two groups, a different group 2.
bool groupsChosen(const TTestResults &results);

} // namespace GroupTest
