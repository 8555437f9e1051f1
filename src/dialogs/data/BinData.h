#pragma once

#include "data/grid/DataTableCellRange.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <QVector>

class BinDataSettings;
class DataWindow;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class histogram;

class BinData;

// The bin table's cells, read from the dialog's counts when shown, so that a
// wide table costs no item per cell.
class BinTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit BinTableModel(const BinData &dialog, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The counts, labels or row labels changed.
    void reset();
    void relabelRows();

private:
    const BinData &dialog;
};

// Sorts the values of the selected columns into bins of equal width, shows
// the counts and a spike preview, and copies the bins as a text table.
class BinData : public QDialog
{
    Q_OBJECT
public:
    enum { MaxBins = 400, BinColumnWidth = 130, RowLabelWidth = 120, RowHeight = 22 };

    BinData(DataWindow *window, BinDataSettings &settings, QWidget *parent);
    ~BinData() override;

    static QByteArray m_geometry;

    static int getBinColumnWidth() { return BinColumnWidth; }
    static int getRowColumnWidth() { return RowLabelWidth; }

    // A count as shown in the current units; the suffix follows a percentage.
    QString getValueString(int count, int column, const QString &suffix) const;
    // The bins as the clipboard text: title line, then one or two lines per bin.
    QString exportText() const;

    // What the controls and the table read.
    int binCount() const { return numBins; }
    double minimum() const { return minValue; }
    double maximum() const { return maxValue; }
    int columnCount() const { return binnedCounts.size(); }
    bool isText(int column) const { return isTextColumn.at(column); }
    const QVector<int> &countsOf(int column) const { return binCounts.at(column); }
    int binnedCount(int column) const { return binnedCounts.at(column); }
    int outsideCount(int column) const { return outsideCounts.at(column); }
    const QVector<double> &sampleXValues() const { return sampleX; }
    const QStringList &names() const { return columnNames; }
    const DataTableCellRange &binnedRange() const { return range; }
    QString columnLabel(int column) const;
    int getCurrentColumn() const { return currentColumn; }

    QLineEdit *MinValueEdit, *MaxValueEdit, *BinCountEdit;
    QPushButton *RecalculateButton, *ClipboardButton, *OKButton;
    QRadioButton *BinCountsButton, *PercentButton;
    QRadioButton *LeftEdgeButton, *CenterEdgeButton, *RightEdgeButton;
    QRadioButton *HistogramButton, *StepButton, *SpikeButton;
    QTableView *BinTable;
    QLabel *ColumnNameLabel;
    histogram *histogramWidget;

public slots:
    void recalculate();
    void clipboard();
    void doBinCounts() { doSetUnits(0); }
    void doPercent() { doSetUnits(1); }
    void doLeftEdge() { doSetEdge(0); }
    void doCenterEdge() { doSetEdge(1); }
    void doRightEdge() { doSetEdge(2); }
    void doExportHistogram() { doSetExportType(0); }
    void doExportStep() { doSetExportType(1); }
    void doExportSpike() { doSetExportType(2); }
    void doChangeCurrentColumn(int index);
    void accept() override;

public:
    void init();
    void calculateMinMax();
    void getMinMaxBins();
    void recalculateBins();
    void calculateBinEdges();
    void buildBinTable();
    void setRowLabels();
    void setColumnLabels();
    void setMinMaxBins();
    void doSetEdge(int edge);
    void doSetExportType(int type);
    void doSetUnits(int units);

private:
    void buildForm();
    // The X value of bin i for the current limits and sample position.
    double binX(int i) const;

    DataWindow *window;
    BinDataSettings &settings;
    int sampleAt, exportFormat, yUnits;
    int numBins = 0;
    int currentColumn = 0;
    double minValue, maxValue;
    double dataMin, dataMax;
    int maxColumnCount = 0;
    bool autoMinMax = true;
    bool autoNumBins = true;
    bool building = false;
    DataTableCellRange range;
    QStringList columnNames;
    QVector<bool> isTextColumn;
    QVector<int> binnedCounts;
    QVector<int> outsideCounts;
    QVector<double> sampleX;
    QVector<QVector<int>> binCounts;
    BinTableModel *model;
};

// The Bin Data command of the Functions menu on a data window; does nothing
// for a null window.
void doDWBinData(DataWindow *window);
