/*
 * Lets the user put columns into three ordered factor slots and records the choice in the caller's
 * key list. The state of a slot is its SortKey, with an empty flag, a column index and a title;
 * the label and button beside it follow from that key. A slot's button adds the selected column
 * when the slot is empty and removes the factor when it is set. Set slots stay in front of empty
 * ones, and the button states and deleteFactor depend on that order. Changes to a slot or to the
 * list selection end in refreshFactorButtons.
 */
#include "dialogs/data/SliceDialog.h"

#include "core/Accessors.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QByteArray SliceDialog::m_geometry;

// Settings, columns and keys are held by reference and must outlive the dialog. Cancel does not
// undo edits to the keys, so the caller should use the list just after OK.
SliceDialog::SliceDialog(SliceDialogSettings &sliceSettings, QVector<ColumnSelectionInfo> &columnList,
                         int slicing, QVector<SortKey> &keyList, QWidget *parent)
    : QDialog(parent), settings(sliceSettings), columns(columnList), slicingColumn(slicing), keys(keyList)
{
    setWindowTitle(tr("Slice Data"));
    auto *layout = new QVBoxLayout(this);
    slicingVariableLabel = new QLabel(this);
    slicingVariableLabel->setObjectName("slicingVariableLabel");
    layout->addWidget(slicingVariableLabel);
    auto *selectFactorLabel = new QLabel(tr("Select Factors:"), this);
    selectFactorLabel->setObjectName("selectFactorLabel");
    layout->addWidget(selectFactorLabel);
    factorList = new QListWidget(this);
    factorList->setObjectName("factorList");
    layout->addWidget(factorList);

    auto *frame = new QFrame(this);
    frame->setObjectName("factorButtonFrame");
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    auto *grid = new QGridLayout(frame);
    // A larger FactorCount needs another text here, and another slot and connection in
    // initSliceDialog.
    const QString buttonTexts[FactorCount] = {tr("1st Factor:"), tr("2nd Factor:"), tr("3rd Factor:")};
    for (int i = 0; i < FactorCount; ++i) {
        factorButtons[i] = new QPushButton(buttonTexts[i], frame);
        factorButtons[i]->setObjectName(QString("factor%1Button").arg(i + 1));
        factorLabels[i] = new QLabel(frame);
        factorLabels[i]->setObjectName(QString("factor%1Label").arg(i + 1));
        grid->addWidget(factorButtons[i], i, 0);
        grid->addWidget(factorLabels[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(frame);

    showSummaryCheckBox = new QCheckBox(tr("Display the slice summary"), this);
    showSummaryCheckBox->setObjectName("showSummaryCheckBox");
    autoSizeCheckBox = new QCheckBox(tr("Auto size the output columns"), this);
    autoSizeCheckBox->setObjectName("autoSizeCheckBox");
    minimizeEmptyColumnsCheckBox = new QCheckBox(tr("Minimize the size of empty columns"), this);
    minimizeEmptyColumnsCheckBox->setObjectName("minimizeEmptyColumnsCheckBox");
    useFactorNameInOutputCheckBox = new QCheckBox(tr("Use the factor name in the output column titles"), this);
    useFactorNameInOutputCheckBox->setObjectName("useFactorNameInOutputCheckBox");
    layout->addWidget(showSummaryCheckBox);
    layout->addWidget(autoSizeCheckBox);
    auto *indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(minimizeEmptyColumnsCheckBox);
    layout->addLayout(indented);
    layout->addWidget(useFactorNameInOutputCheckBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttonBox");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SliceDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SliceDialog::reject);

    // The padding must come before initSliceDialog, whose button refresh reads three keys. A list
    // with one key gets two empty ones.
    while (keys.size() < FactorCount)
        keys.append(SortKey());
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    initSliceDialog();
}

void SliceDialog::initSliceDialog()
{
    // slicingColumn is a position in columns, not the column's own index; a position out of range
    // gives an empty name.
    const QString name = slicingColumn >= 0 && slicingColumn < columns.size() ? columns[slicingColumn].getName()
                                                                               : QString();
    slicingVariableLabel->setText(tr("Slicing Variable:") + GetMiscString(MiscStrings::Misc35) + name);
    showSummaryCheckBox->setChecked(settings.showSummary);
    autoSizeCheckBox->setChecked(settings.autoSize);
    minimizeEmptyColumnsCheckBox->setChecked(settings.minimizeEmptyColumns);
    useFactorNameInOutputCheckBox->setChecked(settings.useFactorNameInOutput);

    factorList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The slicing variable is added too and then hidden, so that a list row equals a position in
    // columns. Leaving it out would shift the rows after it and make addFactor pick the wrong
    // column.
    for (const ColumnSelectionInfo &info : qAsConst(columns))
        factorList->addItem(info.getName());
    if (slicingColumn >= 0 && slicingColumn < factorList->count())
        factorList->item(slicingColumn)->setHidden(true);
    factorList->clearSelection();
    // A list with only the slicing variable has no row to start on.
    const int first = slicingColumn == 0 ? 1 : 0;
    // With slicing column 0 and three columns, row 1 is chosen; with slicing column 0 and no other
    // column, 1 < 1 fails and nothing is selected.
    if (first < factorList->count()) {
        // The Current flag alone does not select the row, so setSelected follows; addFactor needs
        // the row to be both current and selected.
        factorList->setCurrentRow(first, QItemSelectionModel::Current);
        factorList->item(first)->setSelected(true);
    }
    for (int i = 0; i < FactorCount; ++i)
        clearFactorTextLabel(i);

    // Connected after the list is set up, so filling it does not run the slots; the refresh at the
    // end sets the buttons once.
    connect(factorList, &QListWidget::itemSelectionChanged, this, &SliceDialog::selectionChanged);
    connect(factorList, &QListWidget::currentItemChanged, this, &SliceDialog::currentItemChanged);
    connect(factorList, &QListWidget::itemDoubleClicked, this, &SliceDialog::itemDoubleClicked);
    connect(factorButtons[0], &QPushButton::clicked, this, &SliceDialog::add_deleteFactor1);
    connect(factorButtons[1], &QPushButton::clicked, this, &SliceDialog::add_deleteFactor2);
    connect(factorButtons[2], &QPushButton::clicked, this, &SliceDialog::add_deleteFactor3);
    connect(autoSizeCheckBox, &QCheckBox::clicked, this, &SliceDialog::autoSizeChanged);
    // The clicked signal comes from user clicks and not from setChecked, so the starting state has
    // to be set by hand.
    minimizeEmptyColumnsCheckBox->setEnabled(settings.autoSize);
    refreshFactorButtons();
}

bool SliceDialog::currentItemSelected() const
{
    // An empty list has no current item, and a row stays current after addFactor clears the
    // selection. Testing both keeps a second button press from assigning the same column again by
    // accident.
    const QListWidgetItem *item = factorList->currentItem();
    return item && item->isSelected();
}

int SliceDialog::nextFactor() const
{
    // With the first slot set and the others empty this gives 1.
    for (int i = 0; i < FactorCount; ++i) {
        if (keys[i].isEmpty())
            return i;
    }
    return -1;
}

void SliceDialog::selectionChanged()
{
    refreshFactorButtons();
}

void SliceDialog::currentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    // The current row can change without the selection, for example by keyboard, and the button
    // states depend on both, so both signals refresh them.
    refreshFactorButtons();
}

void SliceDialog::itemDoubleClicked(QListWidgetItem *)
{
    // The column comes from the current row, which the double click has just set, and not from the
    // item passed in. With three factors set the double click does nothing.
    const int factor = nextFactor();
    if (factor >= 0)
        addFactor(factor);
}

void SliceDialog::add_deleteFactor1(bool)
{
    addOrDeleteFactor(0);
}

void SliceDialog::add_deleteFactor2(bool)
{
    addOrDeleteFactor(1);
}

void SliceDialog::add_deleteFactor3(bool)
{
    addOrDeleteFactor(2);
}

void SliceDialog::autoSizeChanged(bool checked)
{
    // Disabling the box keeps its check mark, and accept stores that mark even while the box is
    // disabled.
    minimizeEmptyColumnsCheckBox->setEnabled(checked);
}

void SliceDialog::addOrDeleteFactor(int factor)
{
    if (keys[factor].isEmpty())
        addFactor(factor);
    else
        deleteFactor(factor);
}

void SliceDialog::addFactor(int factor)
{
    if (factor < 0 || factor >= FactorCount || !currentItemSelected())
        return;
    const int row = factorList->currentRow();
    if (row < 0 || row >= columns.size())
        return;
    SortKey &key = keys[factor];
    key.setEmpty(false);
    // The key stores the column's own index, which need not equal its row in this list.
    key.setIndex(columns[row].getIndex());
    key.setText(columns[row].getName());
    setFactorTextLabel(factor);
    // With no row selected, the next empty slot's button goes off until the user picks another
    // row.
    factorList->clearSelection();
    refreshFactorButtons();
}

void SliceDialog::clearFactor(int factor)
{
    // Resets the key and its label but leaves a gap and does not refresh the buttons; deleteFactor
    // does both of those.
    SortKey &key = keys[factor];
    key.setEmpty(true);
    key.setIndex(0);
    key.setText(QString());
    clearFactorTextLabel(factor);
}

void SliceDialog::moveFactor(int from, int to)
{
    // The copy has to finish before the source is cleared, and from must differ from to, or the
    // factor would be lost.
    keys[to].setEmpty(keys[from].isEmpty());
    keys[to].setIndex(keys[from].getIndex());
    keys[to].setText(keys[from].getText());
    setFactorTextLabel(to);
    clearFactor(from);
}

void SliceDialog::deleteFactor(int factor)
{
    // Later factors move up so that the set factors stay contiguous.
    if (factor < 0 || factor >= FactorCount)
        return;
    clearFactor(factor);
    // Going upward means the target has just been emptied. Deleting the first of A, B, C moves B
    // to slot 0, then C to slot 1, and leaves slot 2 empty.
    for (int i = factor + 1; i < FactorCount && !keys[i].isEmpty(); ++i)
        moveFactor(i, i - 1);
    refreshFactorButtons();
}

void SliceDialog::refreshFactorButtons()
{
    setFactorButtonStates(currentItemSelected());
}

void SliceDialog::setFactorButtonStates(bool currentSelected)
{
    bool firstEmptySeen = false;
    for (int i = 0; i < FactorCount; ++i) {
        if (!keys[i].isEmpty()) {
            enableFactorButton(i, true);
        } else {
            // Just the first empty slot can be filled, which keeps the factors contiguous. With
            // one factor set and a row selected, buttons 1 and 2 are on and button 3 is off.
            enableFactorButton(i, !firstEmptySeen && currentSelected);
            firstEmptySeen = true;
        }
    }
}

void SliceDialog::setFactorTextLabel(int factor)
{
    if (factor >= 0 && factor < FactorCount)
        factorLabels[factor]->setText(keys[factor].getText());
}

void SliceDialog::clearFactorTextLabel(int factor)
{
    if (factor >= 0 && factor < FactorCount)
        factorLabels[factor]->clear();
}

void SliceDialog::enableFactorButton(int factor, bool enabled)
{
    if (factor >= 0 && factor < FactorCount)
        factorButtons[factor]->setEnabled(enabled);
}

void SliceDialog::accept()
{
    // Counting down keeps the positions still to be visited valid after a removal. The list can
    // end up shorter than FactorCount, even empty, so code that indexes three slots must not run
    // after this.
    for (int i = keys.size() - 1; i >= 0; --i) {
        if (keys[i].isEmpty())
            keys.remove(i);
    }
    settings.showSummary = showSummaryCheckBox->isChecked();
    settings.autoSize = autoSizeCheckBox->isChecked();
    settings.minimizeEmptyColumns = minimizeEmptyColumnsCheckBox->isChecked();
    settings.useFactorNameInOutput = useFactorNameInOutputCheckBox->isChecked();
    m_geometry = saveGeometry();
    QDialog::accept();
}
