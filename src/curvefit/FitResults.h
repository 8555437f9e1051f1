#pragma once

#include "richtext/MPTable.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class CProgramData;
class DataWindow;
class GeneralFit;
class GeneralFitTable;
class QLabel;
class QPushButton;
class RegInfo;

// A program that stores the model of a general fit at x = memory 0 into
// memory 20 and stops. params receives the parameters the model reads (bit
// k for mk). True when the model does not compile or does not fit.
bool buildGeneralFitModelProgram(const GeneralFit &fit, DataWindow *window, CProgramData &program, quint32 *params);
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
