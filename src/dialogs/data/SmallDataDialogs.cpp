// The one-number and go-to-cell dialogs of the Data menu.

#include "dialogs/data/AddRows.h"
#include "dialogs/data/GoToCell.h"

#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <QSpinBox>
#include <QVBoxLayout>

// One geometry per dialog class, kept while the program runs. Each is written in its class's
// accept, so a cancelled dialog does not change where the next one opens.
QByteArray AddRows::m_geometry;
QByteArray AddColumns::m_geometry;
QByteArray GoToCell::m_geometry;

namespace {

// Returns a reference, so the assignments in the accept methods change the shared settings and not
// a copy.
MiscSettings &settings()
{
    return GetMiscSettings();
}

QDialogButtonBox *addButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    // QDialog::accept is virtual, so connecting to the base method still runs the accept of
    // AddRows, AddColumns or GoToCell, which stores the values.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// A label and a spin box in one row between spacers, the buttons below.
QSpinBox *buildOneNumberForm(QDialog *dialog, const QString &title, const QString &labelName,
                             const QString &labelText, const QString &spinName, int minimum, int maximum, int step,
                             int minimumWidth, int value)
{
    dialog->setWindowTitle(title);
    auto *spin = new QSpinBox(dialog);
    spin->setObjectName(spinName);
    // The range must be set before the value and the size hint. A new spin box stops at 99, so a
    // stored 500 would be cut to 99, and the hint would be measured for the shorter number.
    spin->setRange(minimum, maximum);
    spin->setSingleStep(step);
    // Never narrower than the largest number it takes.
    spin->setMinimumWidth(std::max(minimumWidth, spin->sizeHint().width()));
    // A stored value outside the range is pulled to the nearest limit: 20 rows shows as 100.
    spin->setValue(value);
    auto *label = new QLabel(labelText, dialog);
    label->setObjectName(labelName);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(spin);
    auto *row = new QHBoxLayout;
    row->addStretch(2);
    row->addWidget(label, 1);
    row->addWidget(spin, 1);
    row->addStretch(2);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(addButtons(dialog));
    // With the number selected, typing replaces it at once.
    spin->selectAll();
    return spin;
}

void restoreSavedGeometry(QDialog *dialog, const QByteArray &geometry)
{
    // Empty until the dialog has been closed with OK once; until then Qt picks the size and place.
    if (!geometry.isEmpty())
        dialog->restoreGeometry(geometry);
}

} // namespace

AddRows::AddRows(QWidget *parent) : QDialog(parent)
{
    // The step of 100 applies to the arrows, not to typing, so a typed 150 is accepted and stored
    // as it is.
    NumRowsSpinBox = buildOneNumberForm(this, tr("Add Rows"), QStringLiteral("RowNumLabel"), tr("Number of Rows?"),
                                        QStringLiteral("NumRowsSpinBox"), 100, 999900, 100, 60,
                                        settings().addRowsCount);
    restoreSavedGeometry(this, m_geometry);
}

void AddRows::accept()
{
    // The limits repeat those given to the spin box in the constructor, so change both together.
    settings().addRowsCount = qBound(100, NumRowsSpinBox->value(), 999900);
    m_geometry = saveGeometry();
    QDialog::accept();
}

AddColumns::AddColumns(QWidget *parent) : QDialog(parent)
{
    NumColumnsSpinBox = buildOneNumberForm(this, tr("Add Columns"), QStringLiteral("ColumnNumLabel"),
                                           tr("Number of Columns?"), QStringLiteral("NumColumnsSpinBox"), 1, 1000, 1,
                                           40, settings().addColumnsCount);
    restoreSavedGeometry(this, m_geometry);
}

// Entering 1000 stores 999, and the next opening shows 999.
void AddColumns::accept()
{
    // The spin box reaches 1000, but a window can gain at most 999 columns.
    settings().addColumnsCount = qBound(1, NumColumnsSpinBox->value(), 999);
    m_geometry = saveGeometry();
    QDialog::accept();
}

GoToCell::GoToCell(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Go To Cell"));
    RowSpinBox = new QSpinBox(this);
    RowSpinBox->setObjectName(QStringLiteral("RowSpinBox"));
    // Zero is a valid entry for both boxes. The ranges are set before the stored values, which
    // would otherwise be cut to the default maximum of 99.
    RowSpinBox->setRange(0, 999999);
    RowSpinBox->setValue(settings().goToRow);
    ColumnSpinBox = new QSpinBox(this);
    ColumnSpinBox->setObjectName(QStringLiteral("ColumnSpinBox"));
    ColumnSpinBox->setRange(0, 999);
    ColumnSpinBox->setValue(settings().goToColumn);
    auto *grid = new QGridLayout;
    auto *rowLabel = new QLabel(tr("Row:"), this);
    rowLabel->setObjectName(QStringLiteral("label"));
    auto *columnLabel = new QLabel(tr("Column:"), this);
    columnLabel->setObjectName(QStringLiteral("label_2"));
    for (QLabel *label : {rowLabel, columnLabel})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rowLabel->setBuddy(RowSpinBox);
    columnLabel->setBuddy(ColumnSpinBox);
    grid->addWidget(rowLabel, 0, 0);
    grid->addWidget(RowSpinBox, 0, 1);
    grid->addWidget(columnLabel, 1, 0);
    grid->addWidget(ColumnSpinBox, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(addButtons(this));
    RowSpinBox->selectAll();
    RowSpinBox->setFocus();
    restoreSavedGeometry(this, m_geometry);
}

void GoToCell::accept()
{
    // The dialog does not move the current cell itself; it leaves the target in the settings for
    // the code that ran it. Both numbers are stored before QDialog::accept() closes the dialog, so
    // they are ready by then.
    settings().goToRow = qBound(0, RowSpinBox->value(), 999999);
    settings().goToColumn = qBound(0, ColumnSpinBox->value(), 999);
    m_geometry = saveGeometry();
    QDialog::accept();
}
