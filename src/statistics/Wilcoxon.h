#pragma once

#include "core/TextTables.h"
#include "statistics/GroupTestForm.h"
#include "statistics/TTest.h"

#include <QByteArray>
#include <QDialog>
#include <QVector>

#include <functional>

class DataWindow;
class QPrinter;
class QTextCursor;
class TTestDialogSettings;

// The widgets of the Wilcoxon dialog.
class Ui_Wilcoxon : public Ui_GroupTest
{
public:
    void setupUi(QDialog *dialog);

    QRadioButton *UPGButton;
};

// The signed-rank test of one group against a value or of paired columns,
// and the rank-sum test of two groups, on the columns of a data window.
class Wilcoxon : public QDialog
{
    Q_OBJECT
public:
    Wilcoxon(DataWindow *window, TTestDialogSettings &settings, QWidget *parent);
    ~Wilcoxon() override;

    const Ui_Wilcoxon &form() const { return *ui; }
    const TTestResults &getResults() const { return results; }
    // The result text as the clipboard gets it, before the local line ends.
    QString resultsText() const;
    static QString probValueToText(double p, int digits, double threshold);

    // Test hook: when set, printing hands it the printer in place of the print
    // dialog; it returns whether to print.
    using PrintDialogHook = std::function<bool(QPrinter &)>;
    static void setPrintDialogHook(PrintDialogHook hook);

public slots:
    void testTypeChanged(int type);
    void singleClicked();
    void pairedClicked();
    void unPairedClicked();
    void showGroupClicked(bool on);
    void G1Clicked();
    void G2Clicked();
    void itemDoubleClicked();
    void doCalculate();
    void copyToClipboard();
    void printResults();
    void accept() override;

private:
    void init();
    void groupButtonClicked(bool toGroup1);
    bool readTestValue(double &value) const;
    void displayResults();
    void addResultsToDisplay(QTextCursor &cursor, Qt::Alignment tableAlignment);
    void buildTitleList(QVector<QString> &titles) const;
    void buildGroupTableArray(TextGrid &table, bool twoGroups) const;
    void buildResultsTableArray(TextGrid &table) const;
    bool validate() const;
    void setGroupButtonState(bool single);
    static int getLabelFontSize();
    static int getTableFontSize() { return 10; }

    Ui_Wilcoxon *ui;
    DataWindow *dataWindow;
    TTestDialogSettings *settings;
    bool nextGroupIsOne = true;
    TTestResults results;
    static QByteArray m_geometry;
    static PrintDialogHook printDialogHook;
};
