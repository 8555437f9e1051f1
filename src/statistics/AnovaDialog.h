#pragma once

#include "data/columns/ColumnSelectionInfo.h"
#include "statistics/AnovaResults.h"
#include "statistics/AnovaText.h"
#include "statistics/StatsResultText.h"

#include <QByteArray>
#include <QDialog>
#include <QVector>

#include <memory>

class DataWindow;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

// The widgets of the ANOVA dialog.
class Ui_Anova
{
public:
    void setupUi(QDialog *dialog);

    QGridLayout *gridLayout;
    QLabel *columnLabel;
    QLabel *dependentLabel;
    QListWidget *varGroupList;
    QVBoxLayout *verticalLayout;
    QPushButton *dependentAdd;
    QPushButton *dependentRemove;
    QPushButton *factorAdd;
    QPushButton *factorRemove;
    QListWidget *dependentList;
    QVBoxLayout *verticalLayout_4;
    QVBoxLayout *verticalLayout_2;
    QCheckBox *repeatCheck;
    QLabel *repeatTitle;
    QLineEdit *repeatTitleEdit;
    QLabel *factorLabel;
    QLabel *postHocLabel;
    QLabel *alphaLabel;
    QListWidget *factorList;
    QComboBox *postHocCombo;
    QComboBox *alphaCombo;
    QTextEdit *results;
    QHBoxLayout *horizontalLayout_2;
    QPushButton *copyToClipButton;
    QPushButton *printButton;
    QPushButton *okButton;
    QPushButton *calculateButton;
};

// Analyses of variance of one data window's columns in three modes fixed at
// construction: ANOVA with its post tests, Kruskal-Wallis and Friedman. The
// window is only read.
class Anova : public QDialog
{
    Q_OBJECT
public:
    Anova(DataWindow *window, int mode, QWidget *parent);
    ~Anova() override;

    const Ui_Anova &form() const { return *ui; }
    const AnovaResults &getResults() const { return results; }
    // The text the clipboard gets, before the local line ends.
    QString resultsText() const;

    // Test hook: when set, printing hands it the printer in place of the
    // print dialog; it returns whether to print.
    static void setPrintDialogHook(StatsResultText::PrintDialogHook hook);

public slots:
    void doCalculate();
    void copyToClipboard();
    void printResults();
    void VSelectionChanged();
    void VCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void DSelectionChanged();
    void DCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void FSelectionChanged();
    void FCurrentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void dependentAdd();
    void dependentRemove();
    void factorAdd();
    void factorRemove();
    void accept() override;

private:
    void init();
    void applyMode();
    void addTo(QVector<ColumnSelectionInfo> &entries, QListWidget *list, int limit);
    void removeFrom(QVector<ColumnSelectionInfo> &entries, QListWidget *list);
    void selectionChanged(int list);
    void setAddRemoveState(int list, bool hasSelection);
    int factorLimit() const;
    void displayResults();

    Ui_Anova *ui;
    DataWindow *dataWindow;
    AnovaResults results;
    // The texts of the last successful run; none after a failed one.
    std::unique_ptr<AnovaText::Report> report;
    QVector<ColumnSelectionInfo> columnInfoList;
    QVector<ColumnSelectionInfo> dependentColumns;
    QVector<ColumnSelectionInfo> factorColumns;
    static QByteArray m_geometry;
    static StatsResultText::PrintDialogHook printDialogHook;
};
