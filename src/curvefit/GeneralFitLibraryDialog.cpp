/*
 * Edits the plot's library of general fits and carries the result into the plot as one undoable
 * step. Each list row holds its whole fit, its library id and a changed mark as item data, so
 * moving or renaming rows leaves the ids alone. accept rebuilds the table from the rows, collects
 * removed ids and marks edited fits dirty. Plot::editGeneralFitLibrary runs the dialog on a copy
 * of the library, loads the new one into the window, deletes the results of the removed ids,
 * recalculates if asked and pushes a LibraryStep with the states before and after.
 */
#include "curvefit/GeneralFitLibraryDialog.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "curvefit/GeneralFitDialog.h"
#include "curvefit/PlotFitWalk.h"
#include "data/window/DataWindow.h"
#include "plot/canvas/Plot.h"
#include "plot/canvas/PlotWindowLink.h"
#include "plot/windows/PlotWindow.h"

#include <QDataStream>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUndoCommand>
#include <QVBoxLayout>

#include <algorithm>

QByteArray GeneralFitLibraryDialog::m_geometry;

// Keeps references to the caller's library and recalculate, which must outlive the dialog. accept
// writes both; recalculate is set to true there but nowhere cleared, so the caller starts it at
// false.
GeneralFitLibraryDialog::GeneralFitLibraryDialog(Plot *p, GeneralFitTable &l, bool &r, QWidget *parent)
    : QDialog(parent), plot(p), library(l), recalculate(r)
{
    qRegisterMetaType<GeneralFit>("GeneralFit");
    setObjectName(QStringLiteral("GeneralFitLibraryDialog"));
    setWindowTitle(tr("General Curve Fits"));
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    fitList = new QListWidget(this);
    fitList->setObjectName(QStringLiteral("fitList"));
    fitList->setDragDropMode(QAbstractItemView::InternalMove);
    fitList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(fitList);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    left->addWidget(nameEdit);
    layout->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    addFitButton = new QPushButton(tr("New"), this);
    addFitButton->setObjectName(QStringLiteral("addFit"));
    duplicateFitButton = new QPushButton(tr("Duplicate"), this);
    duplicateFitButton->setObjectName(QStringLiteral("duplicateFit"));
    deleteFitButton = new QPushButton(tr("Remove"), this);
    deleteFitButton->setObjectName(QStringLiteral("deleteFit"));
    editFitButton = new QPushButton(tr("Edit..."), this);
    editFitButton->setObjectName(QStringLiteral("editFit"));
    for (QPushButton *b : {addFitButton, duplicateFitButton, deleteFitButton, editFitButton}) {
        b->setAutoDefault(false);
        right->addWidget(b);
    }
    right->addStretch(1);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    right->addWidget(buttonBox);
    layout->addLayout(right);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &GeneralFitLibraryDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    init();
    nameEdit->setFocus();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

GeneralFitLibraryDialog::~GeneralFitLibraryDialog() = default;

// Rows are added before the signals are connected, so filling the list runs no slot. The closing
// selectionChanged also covers an empty library, where it clears the name and disables Duplicate,
// Remove and Edit.
void GeneralFitLibraryDialog::init()
{
    for (int i = 0; i < library.getFitCount(); ++i) {
        const GeneralFit &fit = library.getFit(i);
        auto *item = new QListWidgetItem(fit.name, fitList);
        item->setData(FitRole, QVariant::fromValue(fit));
        item->setData(ChangedRole, false);
        item->setData(IdRole, library.getFitIdFromIndex(i));
    }
    connect(nameEdit, &QLineEdit::editingFinished, this, &GeneralFitLibraryDialog::nameEditFinished);
    connect(addFitButton, &QPushButton::clicked, this, &GeneralFitLibraryDialog::newFit);
    connect(duplicateFitButton, &QPushButton::clicked, this, &GeneralFitLibraryDialog::duplicateFit);
    connect(deleteFitButton, &QPushButton::clicked, this, &GeneralFitLibraryDialog::removeFit);
    connect(editFitButton, &QPushButton::clicked, this, &GeneralFitLibraryDialog::editFit);
    connect(fitList, &QListWidget::itemDoubleClicked, this, &GeneralFitLibraryDialog::editFit);
    connect(fitList, &QListWidget::itemSelectionChanged, this, &GeneralFitLibraryDialog::selectionChanged);
    connect(fitList, &QListWidget::currentItemChanged, this, &GeneralFitLibraryDialog::currentItemChanged);
    if (fitList->count() > 0) {
        fitList->setCurrentRow(0);
        fitList->item(0)->setSelected(true);
    }
    selectionChanged();
}

// With extended selection the current row can be unselected, for instance after a Ctrl-click on
// it. It then counts as no position, so that no action falls on a row the user sees unmarked.
int GeneralFitLibraryDialog::getCurrentPosition() const
{
    const QListWidgetItem *item = fitList->currentItem();
    return item && item->isSelected() ? fitList->row(item) : -1;
}

// A click on a button need not take the focus from the name field, as on macOS, and then
// editingFinished has not come. The actions call this first, so the typed name is in the row
// before its fit is used.
void GeneralFitLibraryDialog::checkForEditInProgress()
{
    if (nameEdit->isModified())
        nameEditFinished();
}

// The item data holds the fit by value, so the fit is taken out, renamed and put back. ChangedRole
// is left alone: a new name needs no recalculation.
void GeneralFitLibraryDialog::nameEditFinished()
{
    QListWidgetItem *item = fitList->currentItem();
    if (item && item->isSelected()) {
        GeneralFit fit = item->data(FitRole).value<GeneralFit>();
        fit.name = nameEdit->text();
        item->setData(FitRole, QVariant::fromValue(fit));
        item->setText(fit.name);
    }
    nameEdit->setModified(false);
}

void GeneralFitLibraryDialog::selectionChanged()
{
    const QListWidgetItem *item = fitList->currentItem();
    const bool selected = item && item->isSelected();
    if (selected) {
        nameEdit->setText(item->text());
        nameEdit->selectAll();
    } else {
        nameEdit->clear();
    }
    nameEdit->setModified(false);
    for (QPushButton *b : {duplicateFitButton, deleteFitButton, editFitButton})
        b->setEnabled(selected);
}

void GeneralFitLibraryDialog::currentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    selectionChanged();
}

// Inserts after the row at position; -1 or the last row appends. With five fits, position 1 puts
// the new one in row 2 and position 4 at the end. The id -1 tells accept to assign one. A full
// table is refused before the item is created, because the item has no owner until the list takes
// it.
void GeneralFitLibraryDialog::AddFitAt(const GeneralFit &fit, int position)
{
    const int count = fitList->count();
    if (count >= GeneralFitTable::MaxFits) {
        MPBeep();
        return;
    }
    auto *item = new QListWidgetItem(fit.name);
    item->setData(FitRole, QVariant::fromValue(fit));
    item->setData(ChangedRole, false);
    item->setData(IdRole, -1);
    if (position == -1 || position >= count - 1)
        fitList->addItem(item);
    else
        fitList->insertItem(std::clamp(position + 1, 0, count - 1), item);
    fitList->clearSelection();
    fitList->setCurrentItem(item);
    item->setSelected(true);
    selectionChanged();
}

void GeneralFitLibraryDialog::newFit()
{
    checkForEditInProgress();
    AddFitAt(GeneralFit(GetMiscString(MiscStrings::Misc844)), getCurrentPosition());
    fitList->setFocus();
}

// The copy keeps the definition but gets id -1 in AddFitAt, so the results stored under the
// source's id stay with the source.
void GeneralFitLibraryDialog::duplicateFit()
{
    checkForEditInProgress();
    const int row = getCurrentPosition();
    if (row < 0)
        return;
    GeneralFit copy = fitList->item(row)->data(FitRole).value<GeneralFit>();
    copy.name += GetMiscString(MiscStrings::Misc454);
    AddFitAt(copy, row + 1);
    fitList->setFocus();
}

// Removes all selected rows, not just the current one. Their pointers are collected before the
// selection is cleared, and deleting a QListWidgetItem also takes it out of its list.
void GeneralFitLibraryDialog::removeFit()
{
    checkForEditInProgress();
    const QList<QListWidgetItem *> items = fitList->selectedItems();
    fitList->clearSelection();
    qDeleteAll(items);
    selectionChanged();
    fitList->setFocus();
}

// The dialog works on a local fit, so Cancel leaves the row as it was. OK sets the changed mark
// even if nothing differs, and accept then asks for recalculation if the fit came with an id.
void GeneralFitLibraryDialog::editFit()
{
    checkForEditInProgress();
    QListWidgetItem *item = fitList->currentItem();
    if (!item || !item->isSelected())
        return;
    GeneralFit fit = item->data(FitRole).value<GeneralFit>();
    GeneralFitDialog dialog(fit, this);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    item->setData(FitRole, QVariant::fromValue(fit));
    item->setData(ChangedRole, true);
    item->setText(fit.name);
}

void GeneralFitLibraryDialog::accept()
{
    checkForEditInProgress();
    const int count = std::min<int>(fitList->count(), GeneralFitTable::MaxFits);
    // The fits that carry ids keep them; an added fit takes an id no kept
    // fit holds, so it never takes over the results stored for another.
    QVector<bool> taken(GeneralFitTable::IdSlotCount, false);
    for (int i = 0; i < count; ++i) {
        const int id = fitList->item(i)->data(IdRole).toInt();
        if (id >= 0 && id < taken.size())
            taken[id] = true;
    }
    // The ids already carried were reserved in a pass of their own, before new ones are handed
    // out. With kept ids 0 and 2 and a new fit listed first, the new one gets 1; in a single pass
    // it would take 0 and collide with a later row.
    QVector<int> ids(count, -1);
    for (int i = 0; i < count; ++i) {
        const int id = fitList->item(i)->data(IdRole).toInt();
        if (id >= 0 && id < taken.size()) {
            ids[i] = id;
            continue;
        }
        const int free = int(taken.indexOf(false));
        if (free >= 0) {
            taken[free] = true;
            ids[i] = free;
        }
    }
    GeneralFitTable rebuilt;
    for (int i = 0; i < count; ++i)
        rebuilt.appendFit(fitList->item(i)->data(FitRole).value<GeneralFit>(), ids.at(i));
    removed.clear();
    for (int i = 0; i < library.getFitCount(); ++i) {
        const int id = library.getFitIdFromIndex(i);
        if (id >= 0 && !rebuilt.isValidFitId(id))
            removed.append(id);
    }
    // Stored results are typed by the fit's id plus FirstGeneralFit. Rows that were edited and
    // came with an id are marked; an added row still has -1 here, as its new id is in ids and not
    // in the item.
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem *item = fitList->item(i);
        const int id = item->data(IdRole).toInt();
        if (item->data(ChangedRole).toBool() && id >= 0 && id < GeneralFitTable::IdSlotCount && plot) {
            plot->doMarkCurveFitDirty(id + RegInfo::FirstGeneralFit);
            recalculate = true;
        }
    }
    library = rebuilt;
    m_geometry = saveGeometry();
    QDialog::accept();
}

namespace
{

GeneralFitMenuBuilder &menuBuilder()
{
    static GeneralFitMenuBuilder installed;
    return installed;
}

void buildGeneralFitMenu(const GeneralFitTable &library)
{
    if (menuBuilder())
        menuBuilder()(library);
}

QByteArray libraryBytes(const GeneralFitTable &library)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    library.writeToStream(out);
    return bytes;
}

// A library edit, already done when pushed: the plot's library and its
// fits go back and forth together.
class LibraryStep : public QUndoCommand
{
public:
    LibraryStep(Plot &p, QByteArray lb, QByteArray la, Plot::FitState b, Plot::FitState a)
        : plot(p), libraryBefore(std::move(lb)), libraryAfter(std::move(la)), before(std::move(b)),
          after(std::move(a))
    {
    }
    // QUndoStack calls redo when a command is pushed. The edit is already in place then, so the
    // first call does nothing but clear the flag.
    void redo() override
    {
        if (first) {
            first = false;
            return;
        }
        install(libraryAfter, after);
    }
    void undo() override { install(libraryBefore, before); }

private:
    // The library goes in before the fit state, whose general fits are told apart by library id.
    // The menu comes last, built from the table the window holds after the load.
    void install(const QByteArray &library, const Plot::FitState &state)
    {
        if (PlotWindowLink *link = plot.getWindowLink())
            link->loadGeneralFits(library);
        plot.setFitState(state);
        if (const auto *window = qobject_cast<const PlotWindow *>(plot.getPlotWindow()))
            if (MPApplication::instance())
                buildGeneralFitMenu(window->getGeneralFitTable());
    }

    Plot &plot;
    QByteArray libraryBefore;
    QByteArray libraryAfter;
    Plot::FitState before;
    Plot::FitState after;
    bool first = true;
};

} // namespace

void SetGeneralFitMenuBuilder(GeneralFitMenuBuilder builder)
{
    menuBuilder() = std::move(builder);
}

void Plot::editGeneralFitLibrary()
{
    const auto *window = qobject_cast<const PlotWindow *>(getPlotWindow());
    MPApplication *app = MPApplication::instance();
    if (!window || !m_windowLink || !app) {
        MPBeep();
        return;
    }
    GeneralFitTable library = window->getGeneralFitTable();
    const QByteArray libraryBefore = m_windowLink->saveGeneralFits();
    // Taken before the dialog runs, because its accept already marks edited fits dirty in this
    // plot.
    FitState before = getFitState();
    bool recalculate = false;
    GeneralFitLibraryDialog dialog(this, library, recalculate, this);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    const QByteArray libraryAfter = libraryBytes(library);
    m_windowLink->loadGeneralFits(libraryAfter);
    // Results stored under a removed id would describe whatever fit takes
    // the id next: they go, with their tables.
    const QVector<int> removed = dialog.removedIds();
    if (!removed.isEmpty())
        PlotFitWalk::forEachVariableColumn(m_plotSelection, m_plotSettings.plotType, false, true, -1,
                                           [&](DataWindow &data, int column) {
                                               for (int id : removed) {
                                                   int f;
                                                   // The search starts again after each deletion, so no
                                                   // stale index is used and a column with several
                                                   // results of this type loses all of them.
                                                   while ((f = data.findCurveFitOfType(
                                                               column, id + RegInfo::FirstGeneralFit, false)) >= 0)
                                                       data.deleteColumnCurveFit(column, f, true);
                                               }
                                           });
    if (!isGenFitTablePrivate()) {
        GetGeneralFitTable() = library;
        app->setMacroFileModified(true);
    }
    buildGeneralFitMenu(library);
    // Recalculation comes after the new library is loaded, so that it works from the edited
    // definitions. Removal alone needs just a rebuild, and a renamed, moved or added fit needs
    // neither.
    if (recalculate) {
        m_plotSelection.verifyPlotSelection(true);
        doRecalcDirtyCurveFits(false);
        emit rebuildThePlot(0, false, false, false, 0);
    } else if (!removed.isEmpty()) {
        emit rebuildThePlot(0, false, false, false, 0);
    }
    // Taken after the deletions and the recalculation, so that redo returns to the state they
    // left.
    FitState after = getFitState();
    // An OK that changed nothing adds no undo step and does not mark the plot changed.
    if (libraryBefore == libraryAfter && removed.isEmpty() && !recalculate)
        return;
    m_windowLink->pushCanvasStep(new LibraryStep(*this, libraryBefore, libraryAfter, std::move(before),
                                                 std::move(after)));
    markPlotChanged(true);
}
