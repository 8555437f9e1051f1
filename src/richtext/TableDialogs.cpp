/*
 * Three small forms that copy values from a caller's variable into controls and copy them back
 * when OK is pressed. The two count dialogs share one form builder and one helper for the start
 * value, while the options dialog builds its own grid. Each holds a reference to the caller's
 * data, so that data must outlive the dialog, and Cancel leaves it as it was.
 */
#include "richtext/TableDialogs.h"

#include "richtext/MPTable.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

// Empty until the first OK, and the constructor skips restoring while it is.
QByteArray AddTableRows::m_geometry;
QByteArray AddTableColumns::m_geometry;

namespace {
QDialogButtonBox *okCancel(QDialog *dialog)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    box->setObjectName(QStringLiteral("buttonBox"));
    // accept() is virtual, so this connection reaches the override of the dialog at hand, which
    // writes the values back. reject() goes straight to QDialog and stores nothing.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

// Label and spin box in one row between two spacers, then the buttons.
QSpinBox *buildCountForm(QDialog *dialog, const char *context, const char *labelName, const char *labelText,
                         const char *spinName, int maximum, QLabel *&label, QDialogButtonBox *&buttons)
{
    // A starting size; the constructors may replace it afterwards with the remembered geometry.
    dialog->resize(230, 105);
    label = new QLabel(QCoreApplication::translate(context, labelText), dialog);
    label->setObjectName(QLatin1String(labelName));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *spin = new QSpinBox(dialog);
    spin->setObjectName(QLatin1String(spinName));
    spin->setMinimumWidth(40);
    // The range must be set before startWith() puts the count in, since the spin box clamps a
    // value to the range it has at that time.
    spin->setRange(1, maximum);
    spin->setSingleStep(1);
    label->setBuddy(spin);
    buttons = okCancel(dialog);
    auto *row = new QHBoxLayout;
    row->addStretch(2);
    row->addWidget(label, 1);
    row->addWidget(spin, 1);
    row->addStretch(2);
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(row);
    layout->addStretch(1);
    layout->addWidget(buttons);
    return spin;
}

void startWith(QSpinBox *spin, int count)
{
    // Clamped to the range: a remembered count of 0 shows as 1. The caller's variable keeps its
    // value until accept().
    spin->setValue(count);
    // Typing replaces the remembered count.
    spin->selectAll();
    spin->setFocus();
}
} // namespace

AddTableRows::AddTableRows(int &countRef, QWidget *parent)
    : QDialog(parent)
    , count(countRef)
{
    setObjectName(QStringLiteral("AddTableRows"));
    setWindowTitle(QCoreApplication::translate("AddTableRows", "Add Rows"));
    NumRowsSpinBox = buildCountForm(this, "AddTableRows", "RowNumLabel", "Number of Rows?", "NumRowsSpinBox",
                                    MPTable::MaxRows, RowNumLabel, buttonBox);
    startWith(NumRowsSpinBox, count);
    // Comes after the form is built, so that the remembered geometry wins over the default size.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

AddTableRows::~AddTableRows() = default;

void AddTableRows::accept()
{
    // The count is stored before QDialog::accept() ends the dialog, so it is ready when exec()
    // returns to the caller.
    count = NumRowsSpinBox->value();
    m_geometry = saveGeometry();
    QDialog::accept();
}

// Works as AddTableRows does, with MPTable::MaxColumns as the limit and a geometry of its own.
AddTableColumns::AddTableColumns(int &countRef, QWidget *parent)
    : QDialog(parent)
    , count(countRef)
{
    setObjectName(QStringLiteral("AddTableColumns"));
    setWindowTitle(QCoreApplication::translate("AddTableColumns", "Add Columns"));
    NumColumnsSpinBox = buildCountForm(this, "AddTableColumns", "ColumnNumLabel", "Number of Columns?",
                                       "NumColumnsSpinBox", MPTable::MaxColumns, ColumnNumLabel, buttonBox);
    startWith(NumColumnsSpinBox, count);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

AddTableColumns::~AddTableColumns() = default;

void AddTableColumns::accept()
{
    count = NumColumnsSpinBox->value();
    m_geometry = saveGeometry();
    QDialog::accept();
}

MPTableFormatOptions::MPTableFormatOptions(MPTableOptions &optionsRef, QWidget *parent)
    : QDialog(parent)
    , options(optionsRef)
{
    const char *context = "MPTableFormatOptions";
    // Hides QObject::tr() inside the constructor and looks texts up under the fixed context name.
    auto tr = [context](const char *text) { return QCoreApplication::translate(context, text); };
    setObjectName(QLatin1String(context));
    setWindowTitle(tr("Format Options"));
    resize(261, 277);
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    // Sizes run from 0 to 999 in steps of 5. A stored size beyond that shows as 999, and OK then
    // writes 999 back.
    auto spin = [this](const char *name) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        s->setRange(0, 999);
        s->setSingleStep(5);
        return s;
    };
    auto check = [this](const char *name, const QString &text) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    minRowSpinBox = spin("minRowSpinBox");
    minColumnSpinBox = spin("minColumnSpinBox");
    auto *grid = new QGridLayout;
    // The caption spans both columns, with the spin box and its unit side by side in the row
    // below.
    grid->addWidget(label("minRowSizeLabel", tr("Minimum Row Size:")), 0, 0, 1, 2);
    grid->addWidget(minRowSpinBox, 1, 0);
    grid->addWidget(label("rowPixelsLabel", tr("pixels")), 1, 1);
    grid->addWidget(label("minColumnSizeLabel", tr("Minimum Column Size:")), 2, 0, 1, 2);
    grid->addWidget(minColumnSpinBox, 3, 0);
    grid->addWidget(label("columnPixelsLabel", tr("pixels")), 3, 1);
    packRowsCheckBox = check("packRowsCheckBox", tr("Pack Rows"));
    packColumnsCheckBox = check("packColumnsCheckBox", tr("Pack Columns"));
    fixedRowSizeCheckBox = check("fixedRowSizeCheckBox", tr("Fixed Row Size"));
    fixedColumnSizeCheckBox = check("fixedColumnSizeCheckBox", tr("Fixed Column Size"));
    buttonBox = okCancel(this);
    auto *inner = new QVBoxLayout;
    inner->addLayout(grid);
    inner->addStretch(1);
    for (QCheckBox *box : {packRowsCheckBox, packColumnsCheckBox, fixedRowSizeCheckBox, fixedColumnSizeCheckBox})
        inner->addWidget(box);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(inner);
    layout->addStretch(1);
    layout->addWidget(buttonBox);

    minRowSpinBox->setValue(options.minRowSize);
    minColumnSpinBox->setValue(options.minColumnSize);
    packRowsCheckBox->setChecked(options.packRows);
    packColumnsCheckBox->setChecked(options.packColumns);
    fixedRowSizeCheckBox->setChecked(options.fixedRowSize);
    fixedColumnSizeCheckBox->setChecked(options.fixedColumnSize);
}

MPTableFormatOptions::~MPTableFormatOptions() = default;

void MPTableFormatOptions::accept()
{
    // Just these six fields are written, so other members of the options keep their values.
    options.minRowSize = minRowSpinBox->value();
    options.minColumnSize = minColumnSpinBox->value();
    options.packRows = packRowsCheckBox->isChecked();
    options.packColumns = packColumnsCheckBox->isChecked();
    options.fixedRowSize = fixedRowSizeCheckBox->isChecked();
    options.fixedColumnSize = fixedColumnSizeCheckBox->isChecked();
    QDialog::accept();
}
