#pragma once

#include "plot/settings/GeneralFitTable.h"

#include <QByteArray>
#include <QDialog>
#include <QVector>

#include <functional>

class Plot;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "General Curve Fits": renames, adds, duplicates, removes, reorders and
// edits the fits of one library. The dialog edits a list of its own; OK
// rebuilds the library from it, each fit keeping its id.
class GeneralFitLibraryDialog : public QDialog
{
    Q_OBJECT
public:
    enum { FitRole = Qt::UserRole + 1, ChangedRole = Qt::UserRole + 2, IdRole = Qt::UserRole + 3 };
    GeneralFitLibraryDialog(Plot *plot, GeneralFitTable &library, bool &recalculate, QWidget *parent);
    ~GeneralFitLibraryDialog() override;

    QListWidget *list() const { return fitList; }
    QLineEdit *nameField() const { return nameEdit; }
    // The ids the library held that OK dropped.
    const QVector<int> &removedIds() const { return removed; }

public slots:
    void newFit();
    void duplicateFit();
    void removeFit();
    void editFit();
    void nameEditFinished();
    void selectionChanged();
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void accept() override;

private:
    void init();
    void AddFitAt(const GeneralFit &fit, int position);
    int getCurrentPosition() const;
    void checkForEditInProgress();

    Plot *plot;
    GeneralFitTable &library;
    bool &recalculate;
    QVector<int> removed;

    QListWidget *fitList;
    QLineEdit *nameEdit;
    QPushButton *addFitButton;
    QPushButton *duplicateFitButton;
    QPushButton *deleteFitButton;
    QPushButton *editFitButton;
    QDialogButtonBox *buttonBox;

    static QByteArray m_geometry;
};

// Rebuilds the menu of general fits from a library after an edit of it. The
// commands, which own the menu, install it at start-up; until then the menu
// stays as it was.
using GeneralFitMenuBuilder = std::function<void(const GeneralFitTable &library)>;
void SetGeneralFitMenuBuilder(GeneralFitMenuBuilder builder);
