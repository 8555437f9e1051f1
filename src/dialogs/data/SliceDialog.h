#pragma once

#include "shell/MiscSettings.h"
#include "core/SortKeys.h"
#include "data/columns/ColumnSelectionInfo.h"

#include <QByteArray>
#include <QDialog>
#include <QVector>

class QCheckBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Slice Data": up to three factor columns, in order, and the output options
// of a slice. The slicing variable is fixed by the caller. The keys are
// edited in place (padded to three while open); OK removes the empty ones and
// writes the check boxes into the settings.
class SliceDialog : public QDialog
{
    Q_OBJECT
public:
    enum { FactorCount = 3 };
    SliceDialog(SliceDialogSettings &settings, QVector<ColumnSelectionInfo> &columns, int slicingColumn,
                QVector<SortKey> &keys, QWidget *parent);

    // The index (0, 1 or 2) of the first empty factor, or -1 when all are set.
    int nextFactor() const;

public slots:
    void selectionChanged();
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void itemDoubleClicked(QListWidgetItem *item);
    void add_deleteFactor1(bool checked);
    void add_deleteFactor2(bool checked);
    void add_deleteFactor3(bool checked);
    void autoSizeChanged(bool checked);
    void accept() override;

private:
    void initSliceDialog();
    void addFactor(int factor);
    void deleteFactor(int factor);
    void addOrDeleteFactor(int factor);
    void setFactorButtonStates(bool currentSelected);
    void refreshFactorButtons();
    void setFactorTextLabel(int factor);
    void clearFactorTextLabel(int factor);
    void enableFactorButton(int factor, bool enabled);
    // Factor `to` takes factor `from`'s column and label; `from` becomes empty.
    void moveFactor(int from, int to);
    void clearFactor(int factor);
    bool currentItemSelected() const;

    SliceDialogSettings &settings;
    QVector<ColumnSelectionInfo> &columns;
    int slicingColumn;
    QVector<SortKey> &keys;
    QLabel *slicingVariableLabel;
    QListWidget *factorList;
    QPushButton *factorButtons[FactorCount];
    QLabel *factorLabels[FactorCount];
    QCheckBox *showSummaryCheckBox;
    QCheckBox *autoSizeCheckBox;
    QCheckBox *minimizeEmptyColumnsCheckBox;
    QCheckBox *useFactorNameInOutputCheckBox;
    static QByteArray m_geometry;
};
