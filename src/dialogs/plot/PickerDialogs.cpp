/*
 * Small dialogs that pick a column, a font family, a font size, a marker size or a number of
 * markers. Most write their result through a reference given by the caller, while the font size
 * goes into the application's settings; in either case this happens on acceptance, so Cancel
 * changes nothing. The number dialogs share a base class that builds the label, spin box and
 * buttons, and each derived class loads the starting value and stores the result.
 * installPickerDialogs wraps every dialog in a callback and hands the set to ValuePicker.
 */
#include "dialogs/plot/PickerDialogs.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "widgets/controls/ValuePicker.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

QByteArray ColumnSelectionDialog::savedGeometry;
QByteArray FontSelection::m_geometry;

namespace {
// Appends the button row to the layout, so callers add their other widgets first.
QDialogButtonBox *addButtons(QDialog *dialog, QLayout *layout)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // accept is virtual, so this connection reaches the accept override of the derived dialog.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

// Null when the running application object is not an MPApplication; callers have to check.
MiscSettings *miscSettings()
{
    auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance());
    return app ? &app->miscSettings() : nullptr;
}
} // namespace

ColumnSelectionDialog::ColumnSelectionDialog(int &selected, QVector<QString> &list, const QString &prompt,
                                             QWidget *parent)
    : QDialog(parent)
    , selectedIndex(selected)
    , initialIndex(selected)
    , names(list)
    , columnList(new QTableWidget(this))
{
    setObjectName(QStringLiteral("ColumnSelectionDialog"));
    resize(275, 350);
    setWindowTitle(prompt.isEmpty() ? tr("Select Column") : prompt);
    auto *layout = new QVBoxLayout(this);
    columnList->setObjectName(QStringLiteral("columnList"));
    columnList->setColumnCount(1);
    columnList->setRowCount(names.size());
    columnList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    columnList->setSelectionMode(QAbstractItemView::SingleSelection);
    columnList->setSelectionBehavior(QAbstractItemView::SelectRows);
    columnList->horizontalHeader()->hide();
    columnList->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < names.size(); ++row)
        columnList->setItem(row, 0, new QTableWidgetItem(names.at(row)));
    layout->addWidget(columnList);
    addButtons(this, layout);
    // Selected before the signals are connected, so doSelectionChanged does not run for it. An
    // index outside the list selects no row here.
    if (initialIndex >= 0 && initialIndex < names.size())
        columnList->setCurrentCell(initialIndex, 0);
    connect(columnList, &QTableWidget::itemSelectionChanged, this, &ColumnSelectionDialog::doSelectionChanged);
    connect(columnList, &QTableWidget::cellDoubleClicked, this, &ColumnSelectionDialog::doCellDblClicked);
    if (!savedGeometry.isEmpty())
        restoreGeometry(savedGeometry);
}

// Selecting the item again emits the same signal once more; that second call finds a selection and
// does nothing, so the recursion ends.
void ColumnSelectionDialog::doSelectionChanged()
{
    // A chosen row cannot be cleared.
    if (columnList->selectedItems().isEmpty() && columnList->currentItem())
        columnList->currentItem()->setSelected(true);
}

void ColumnSelectionDialog::doCellDblClicked(int, int)
{
    accept();
}

void ColumnSelectionDialog::accept()
{
    // The row is limited from above first and from below second, so that an empty list ends at 0
    // and not at -1. No current row also gives 0, which means that a result of 0 does not prove
    // that a column exists.
    int row = columnList->currentRow();
    if (row >= names.size())
        row = names.size() - 1;
    if (row < 0)
        row = 0;
    selectedIndex = row;
    savedGeometry = saveGeometry();
    QDialog::accept();
}

FontSelection::FontSelection(QString &family, QWidget *parent)
    : QDialog(parent)
    , fontFamily(family)
    , fontList(new QListWidget(this))
{
    setObjectName(QStringLiteral("FontSelection"));
    setWindowTitle(tr("Font Selection"));
    auto *layout = new QVBoxLayout(this);
    fontList->setObjectName(QStringLiteral("fontList"));
    fontList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fontList->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    layout->addWidget(fontList);
    addButtons(this, layout);
    init();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

// Lists the installed families, each drawn in its own font, and selects the caller's family.
// Without an exact match the first row is selected, so pressing OK straight away then stores that
// family.
void FontSelection::init()
{
    const QFontDatabase database;
    const QString symbolFamily = GetSymbolFontFamily();
    fontList->setSpacing(2);
    // Repainting is held back while the list fills, and must be switched on again afterwards.
    setUpdatesEnabled(false);
    for (const QString &name : database.families()) {
        // Private families are meant for the system's own use and are not offered.
        if (name.isEmpty() || database.isPrivateFamily(name))
            continue;
        auto *item = new QListWidgetItem(name, fontList);
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The symbol family keeps the list's normal font, so that its name is not written in
        // symbols.
        if (name != symbolFamily) {
            QFont font(name);
            font.setPointSize(18);
            item->setFont(font);
        }
    }
    setUpdatesEnabled(true);
    const QList<QListWidgetItem *> matches = fontList->findItems(fontFamily, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!matches.isEmpty()) {
        fontList->setCurrentItem(matches.first());
        matches.first()->setSelected(true);
    } else if (fontList->count() > 0) {
        fontList->setCurrentRow(0);
    }
    connect(fontList, &QListWidget::itemDoubleClicked, this, &FontSelection::receiveDoubleClick);
}

// Takes the double-clicked item itself and calls the base class accept, so neither the selection
// check nor the geometry saving of the override below takes place.
void FontSelection::receiveDoubleClick(QListWidgetItem *item)
{
    if (!item)
        return;
    fontFamily = item->text();
    QDialog::accept();
}

void FontSelection::accept()
{
    const QList<QListWidgetItem *> selected = fontList->selectedItems();
    // With nothing selected the dialog beeps and stays open, and the caller's family is not
    // touched.
    if (selected.isEmpty()) {
        MPBeep();
        return;
    }
    fontFamily = selected.first()->text();
    m_geometry = saveGeometry();
    QDialog::accept();
}

// labelName and spinName become the object names by which the two widgets can be found.
CustomNumberDialog::CustomNumberDialog(const QString &title, const QString &label, const char *labelName,
                                       const char *spinName, QWidget *parent)
    : QDialog(parent)
    , spin(new QSpinBox(this))
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *text = new QLabel(label, this);
    text->setObjectName(QLatin1String(labelName));
    spin->setObjectName(QLatin1String(spinName));
    row->addWidget(text);
    row->addWidget(spin);
    layout->addLayout(row);
    addButtons(this, layout);
}

void CustomNumberDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Typing replaces the number.
    spin->selectAll();
}

CustomFontSize::CustomFontSize(QWidget *parent)
    : CustomNumberDialog(tr("Set Font Size"), tr("Font Size:"), "sizeLabel", "sizeSpinBox", parent)
{
    // The range has to come before the value: a spin box limits setValue to its current range,
    // whose default maximum is 99, so a size of 120 would otherwise show as 99.
    spin->setRange(1, 997);
    spin->setValue(GetOtherTextSize());
}

// The result goes to the application's settings. If there are none, nothing is stored, yet the
// dialog still closes as accepted.
void CustomFontSize::accept()
{
    if (MiscSettings *settings = miscSettings())
        settings->otherTextSize = qBound(1, spin->value(), 999);
    QDialog::accept();
}

CustomMarkerSize::CustomMarkerSize(int &value, QWidget *parent)
    : CustomNumberDialog(tr("Set Marker Size"), tr("Marker Size:"), "sizeLabel", "sizeSpinBox", parent)
    , size(value)
{
    spin->setValue(value);
}

void CustomMarkerSize::accept()
{
    // The spin box's default range starts at 0, so a 0 can be entered; it is stored as 1.
    size = qBound(1, spin->value(), 127);
    QDialog::accept();
}

CustomMarkerNumber::CustomMarkerNumber(int &value, QWidget *parent)
    : CustomNumberDialog(tr("Number of Markers"), tr("Set Fixed #"), "fixedNumberLabel", "fixedNumberSpinBox",
                         parent)
    , number(value)
{
    // Set before the value for the same reason as in CustomFontSize: 500 markers would otherwise
    // be cut to 99.
    spin->setRange(1, 32000);
    spin->setValue(value);
}

void CustomMarkerNumber::accept()
{
    number = qBound(1, spin->value(), 32700);
    QDialog::accept();
}

void installPickerDialogs()
{
    // Through the dialog runner, so that a test can answer each of them.
    const auto accepted = [](QDialog &&dialog) { return DataDialogRunner::exec(dialog) == QDialog::Accepted; };
    ValuePicker::Dialogs dialogs;
    // The temporary dialog lives until the whole return expression is done, so accept has written
    // through the reference before the dialog is destroyed.
    dialogs.fontSelection = [accepted](QString &family, QWidget *parent) {
        return accepted(FontSelection(family, parent));
    };
    dialogs.customFontSize = [accepted](QWidget *parent) { return accepted(CustomFontSize(parent)); };
    dialogs.customMarkerSize = [accepted](int &size, QWidget *parent) {
        return accepted(CustomMarkerSize(size, parent));
    };
    dialogs.customMarkerNumber = [accepted](int &number, QWidget *parent) {
        return accepted(CustomMarkerNumber(number, parent));
    };
    dialogs.columnSelection = [accepted](int &index, const QVector<QString> &names, const QString &prompt,
                                         QWidget *parent) {
        // The dialog takes a non-const list, so it gets a local copy, which outlives the temporary
        // dialog.
        QVector<QString> list = names;
        return accepted(ColumnSelectionDialog(index, list, prompt, parent));
    };
    ValuePicker::setDialogs(dialogs);
}
