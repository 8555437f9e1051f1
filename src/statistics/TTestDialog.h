#pragma once

#include "statistics/GroupTestForm.h"
#include "statistics/StatsResultText.h"
#include "statistics/TTest.h"

#include <QByteArray>
#include <QDialog>

class DataWindow;
class TTestDialogSettings;

// The widgets of the t-test dialog.
class Ui_StudentT : public Ui_GroupTest
{
public:
    void setupUi(QDialog *dialog);

    QRadioButton *UPDEVButton;
    QRadioButton *UPDUVButton;
    QCheckBox *CorrCheck;
    QCheckBox *FTestCheck;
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
