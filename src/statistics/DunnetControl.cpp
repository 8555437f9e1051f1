/*
 * Asks the user which group is the control and writes the answer into the results record.
 * chooseControlGroup builds the dialog, runs it or hands it to the hook, and reports whether it
 * was accepted; accept alone stores the group. The window geometry and the hook are static, so
 * they outlast the single dialog.
 */
#include "statistics/DunnetControl.h"

#include "core/Accessors.h"
#include "statistics/AnovaResults.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

QByteArray DunnetControl::m_geometry;
DunnetControl::ExecHook DunnetControl::execHook;

// The dialog keeps a reference to the results, which must therefore outlive it.
DunnetControl::DunnetControl(AnovaResults &results, QWidget *parent) : QDialog(parent), results(results)
{
    setObjectName(QStringLiteral("DunnetControl"));
    setWindowTitle(tr("Select Control Group"));
    resize(269, 331);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    list = new QListWidget(this);
    list->setObjectName(QStringLiteral("variableList"));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &DunnetControl::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DunnetControl::reject);

    // Bounded by both the level count and the list of names, so a shorter name list is not read
    // past its end.
    const int groups = qMin(results.numLevelsA, results.levelNamesA.size());
    for (int i = 0; i < groups; ++i)
        list->addItem(results.levelNamesA.at(i));
    list->clearSelection();
    // The first group is preselected, so OK works at once; accept insists on an item that is both
    // current and selected.
    if (list->count() > 0) {
        list->setCurrentRow(0);
        list->item(0)->setSelected(true);
    }
    connect(list, &QListWidget::itemDoubleClicked, this, &DunnetControl::itemDoubleClicked);
    // Comes after the resize above so that a remembered geometry replaces the default size.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

DunnetControl::~DunnetControl() = default;

bool DunnetControl::chooseControlGroup(AnovaResults &results)
{
    DunnetControl dialog(results, nullptr);
    const int result = execHook ? execHook(dialog) : dialog.exec();
    return result == QDialog::Accepted;
}

// An empty hook brings back the modal dialog.
void DunnetControl::setExecHook(ExecHook hook)
{
    execHook = std::move(hook);
}

void DunnetControl::accept()
{
    QListWidgetItem *current = list->currentItem();
    if (!current || !current->isSelected()) {
        // Returning without the base class call keeps the dialog open for another choice.
        ShowErrorMessage(ErrorStrings::Err61);
        return;
    }
    // The last group is numLevelsA - 1; nothing past it may become the control.
    results.controlGroup = qBound(0, list->currentRow(), qMax(results.numLevelsA - 1, 0));
    // Geometry is remembered only on acceptance; a cancelled dialog leaves the earlier one in
    // place.
    m_geometry = saveGeometry();
    QDialog::accept();
}

void DunnetControl::itemDoubleClicked()
{
    accept();
}
