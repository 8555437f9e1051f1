#pragma once

#include "curvefit/FitCurves.h"
#include "data/columns/RListInfo.h"
#include "richtext/MPTable.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QVector>

class Calculator;
class CProgramData;
class DataWindow;
class Plot;
class PlotSettings;
class RegInfo;
class QLabel;
class QPushButton;
class QTableWidget;
class QDialogButtonBox;

// The plotted Y variables of a plot, each with a check box: a checked one
// gets a fit of the dialog's kind, an unchecked one loses it. The order of a
// polynomial and the smoothing of a weighted fit are asked per variable.
class CurveFitDialog : public QDialog
{
    Q_OBJECT
public:
    enum { MaxRows = 99, VisibleRows = 10 };
    CurveFitDialog(Plot *plot, int kind, bool &fitsChanged, QWidget *parent);
    ~CurveFitDialog() override;

    bool eventFilter(QObject *object, QEvent *event) override;

    QTableWidget *table() const { return variableTable; }
    QLabel *kindLabel() const { return fitLabel; }
    int rows() const { return rowCount; }
    const RListInfo &rowParameters(int row) const { return fitParams.at(row); }
    const VarInfo &rowVariable(int row) const { return rowVariables.at(row); }
    bool isRowEdited(int row) const { return rowEdited.at(row); }
    int proposedOrder() const { return polyOrder; }
    int proposedSmoothing() const { return smoothingValue; }
    // The height that shows v of the rows and the dialog's frame.
    static int heightFor(int rowHeight, int visible) { return rowHeight * (visible + 1) + 115; }
    // Where the dialog reads the keyboard modifiers; a test may replace it.
    using ModifierQuery = Qt::KeyboardModifiers (*)();
    static ModifierQuery queryModifiers;

public slots:
    void accept() override;
    void doDefineFunction();
    void doDeselect();
    void doSelectAll();
    void doVariableCellChanged(int row, int column);
    void doVariableCellPressed(int row, int column);
    void doViewResults(int row);
    void doCopyParamToClip(int row);
    void doCopyParamToCalc(int row);
    void doCopyFitToDataWindow(int row);
    void doCopyResidualsToDataWindow(int row);
    void doCopyConfToDataWindow(int row);
    void doCopyPredictedToDataWindow(int row);

    // The coefficient text of a row's fit (a linear fit's extended table)
    // and the styled table made of it.
    QString buildCoeffTable(const PlotSettings &settings, int row, const VarInfo &info, const RegInfo &fit,
                            bool shortName);
    MPTable buildMPTable(const PlotSettings &settings, QString &text, bool isLinear);
    // The fit at the data rows: values and skip flags per row up to the last
    // usable one. True when a general fit could not be evaluated.
    bool buildPredictedValues(int row, DataWindow *window, const RegInfo &fit, const VarInfo &info,
                              QVector<double> &values, QVector<bool> &skip, bool residuals);
    // The model of a general fit into program, its parameters into the
    // calculator's memories. True on failure.
    bool setupCalcGeneralFitProgram(Calculator *calculator, DataWindow *window, const RegInfo &fit,
                                    CProgramData &program);

private:
    void init();
    // The fit a row's View actions act on; a beep for a row without one.
    const RegInfo *rowFit(int row, DataWindow *&window) const;
    void copyRowValues(int row, bool residuals);
    void doPopViewMenu(int row);
    int clampRow(int row) const;
    // A weighted general fit's standard-deviation column for a row, out of
    // every column of the row's data window.
    void getWeightColumn(int index);

    Plot *plot;
    int fitType;
    bool &fitsChanged;
    int polyOrder = 2;
    int smoothingValue = 666;
    bool isGeneralFit = false;
    bool weightedGeneralFit = false;
    QVector<QString> columnNames;
    QVector<bool> hasFit;
    QVector<bool> rowEdited;
    int rowCount = 0;
    bool updatingChecks = false;
    QVector<RListInfo> fitParams;
    QVector<VarInfo> rowVariables;

    QLabel *fitLabel;
    QPushButton *defineButton;
    QTableWidget *variableTable;
    QPushButton *deselectButton;
    QPushButton *selectButton;
    QDialogButtonBox *buttonBox;

    static QByteArray m_geometry;
};
