#pragma once

#include "statistics/StatsResultText.h"
#include "statistics/TTest.h"

#include <QByteArray>
#include <QDialog>

class DataWindow;
class QCheckBox;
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
class TTestDialogSettings;

// The widgets of the t-test dialog.
class Ui_StudentT
{
public:
    void setupUi(QDialog *dialog);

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
    QRadioButton *UPDEVButton;
    QRadioButton *UPDUVButton;
    QFrame *frame2;
    QGridLayout *gridLayout_4;
    QCheckBox *CorrCheck;
    QCheckBox *FTestCheck;
    QCheckBox *ShowGroupCheck;
    QVBoxLayout *verticalLayout2;
    QLabel *ResultsLabel;
    QTextEdit *ResultsTextEdit;
    QHBoxLayout *horizontalLayout2;
    QPushButton *CopyToClipButton;
    QPushButton *PrintResultsButton;
    QPushButton *OKButton;
    QPushButton *CalculateButton;
};

// Student's t test of one group against a value, of paired columns or of two
// unpaired groups, on the columns of a data window, which it only reads.
class StudentT : public QDialog
{
    Q_OBJECT
public:
    StudentT(DataWindow *window, TTestDialogSettings &settings, QWidget *parent);
    ~StudentT() override;

    const Ui_StudentT &form() const { return *ui; }
    const TTestResults &getResults() const { return results; }
    // The text the clipboard gets, before the local line ends.
    QString resultsText() const;

    // Test hook: when set, printing hands it the printer in place of the
    // print dialog; it returns whether to print.
    static void setPrintDialogHook(StatsResultText::PrintDialogHook hook);

public slots:
    void testTypeChanged(int which);
    void singleClicked();
    void pairedClicked();
    void unPairedEqualClicked();
    void unPairedUnEqualClicked();
    void showGroupClicked(bool value);
    void fTestClicked(bool value);
    void cTestClicked(bool value);
    void G1Clicked();
    void G2Clicked();
    void itemDoubleClicked();
    void doCalculate();
    void copyToClipboard();
    void printResults();
    void accept() override;

private:
    void init();
    void groupButtonClicked(bool groupOne);
    bool getTestValue(double &value) const;
    bool groupsChosen() const;
    void displayResults();

    Ui_StudentT *ui;
    DataWindow *dataWindow;
    TTestDialogSettings *settings;
    bool nextGroupIsOne = true;
    TTestResults results;
    static QByteArray m_geometry;
    static StatsResultText::PrintDialogHook printDialogHook;
};
