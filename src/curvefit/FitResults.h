#pragma once

#include "richtext/MPTable.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class GeneralFit;
class GeneralFitTable;
class QLabel;
class QPushButton;
class RegInfo;

// The parameters a general fit reads: those of its last compilation, or,
// for a fit never compiled (read from a file, the built-in library), those
// its model names now. 0 when the model does not compile.
quint32 generalFitParameters(const GeneralFit &fit);

// A fit's coefficient text and table on the clipboard: the text, the
// text-table mark and the table cells. Nothing when both are empty.
void copyFitTableToClipboard(const QString &text, const MPTable &table);

// "Fit Results": a fit's coefficient table with buttons that copy it to the
// calculator and the clipboard.
class DisplayFitResults : public QDialog
{
    Q_OBJECT
public:
    DisplayFitResults(const RegInfo &fit, const GeneralFitTable &library, const QString &text, MPTable &table,
                      QWidget *parent);
    ~DisplayFitResults() override;

public slots:
    void accept() override;
    void doCopyToClipboard();
    void doCopyToCalculator();

private:
    const RegInfo &fit;
    const GeneralFitTable &library;
    QString text;
    MPTable &table;
    QLabel *tblTypeLbl;
    QLabel *tblDisplay;
    QPushButton *copyToCalcButton;
    QPushButton *copyToClipButton;

    static QByteArray m_geometry;
};
