/*
 * Edits the two coefficients A and B of an axis link. The constructor shows either the linear or
 * the power pair of the link, and accept() writes back the same pair. Both numbers are checked
 * before either is stored, so a refused entry leaves the link unchanged and the dialog open.
 */
#include "dialogs/plot/AxisFormulaDialog.h"

#include "resources/ErrorStrings.h"
#include "resources/MiscStrings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "dialogs/plot/PlotDialogSupport.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Geometry of the last accepted dialog, restored by the next one if there has been any.
QByteArray AxisFormula::m_geometry;

AxisFormula::AxisFormula(ALink &l, bool x, bool lin, QWidget *parent) : QDialog(parent), link(l), isX(x), linear(lin)
{
    setObjectName(QStringLiteral("AxisFormula"));
    setWindowTitle(tr("Define Axis Formula"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    formulaLabel = new QLabel(this);
    formulaLabel->setObjectName(QStringLiteral("formulaLabel"));
    formulaLabel->setTextFormat(Qt::AutoText);
    // The text depends on both the axis and the form; the coefficients below depend on the form
    // alone.
    const MiscStrings::MiscStringId id = isX ? (linear ? MiscStrings::Misc585 : MiscStrings::Misc586)
                                             : (linear ? MiscStrings::Misc587 : MiscStrings::Misc588);
    formulaLabel->setText(GetMiscString(id));
    form->addRow(formulaLabel);
    aVarEdit = new QLineEdit(IntlFtoa(linear ? link.linearA : link.powerA, 12, 2, false), this);
    aVarEdit->setObjectName(QStringLiteral("aVarEdit"));
    bVarEdit = new QLineEdit(IntlFtoa(linear ? link.linearB : link.powerB, 12, 2, false), this);
    bVarEdit->setObjectName(QStringLiteral("bVarEdit"));
    form->addRow(tr("A ="), aVarEdit);
    form->addRow(tr("B ="), bVarEdit);
    layout->addLayout(form);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &AxisFormula::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    aVarEdit->setFocus();
    resize(320, sizeHint().height());
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

AxisFormula::~AxisFormula() = default;

// Stores the coefficients in the link. Any return before the end keeps the dialog open with the
// typed texts.
void AxisFormula::accept()
{
    double a = IntlAtof(aVarEdit->text());
    double b = IntlAtof(bVarEdit->text());
    if (!checkFiniteField(a, tr("A")) || !checkFiniteField(b, tr("B")))
        return;
    if (linear) {
        link.linearA = a;
        // With B = 0 each X would map to the same value A, so 0 is replaced by 1: A = 32 and B = 0
        // are stored as 32 + 1 * X.
        link.linearB = b == 0 ? 1 : b;
    } else {
        // A negative factor gives values a logarithmic axis cannot show.
        if (a < 0) {
            ShowErrorMessage(ErrorStrings::Err171);
            return;
        }
        // A factor of 0 would make the whole axis 0 and an exponent of 0 would make it constant,
        // so both become 1. A negative exponent is accepted and stored as typed.
        link.powerA = a == 0 ? 1 : a;
        link.powerB = b == 0 ? 1 : b;
    }
    m_geometry = saveGeometry();
    QDialog::accept();
}
