/*
 * Builds four small modal forms for curve options, polynomial order, smoothing percentage and
 * confidence level. Each constructor loads the caller's value into its widgets, limited to the
 * allowed range where it is a count, order or percentage, and each accept converts the widgets
 * back and limits numbers again. The caller's variable is held by reference and so must outlive
 * the dialog. Shared helpers add the buttons and restore the size, and both run at the end of a
 * constructor, once the other widgets are in the layout.
 */
#include "curvefit/FitOptionDialogs.h"

#include "core/NumberText.h"
#include "curvefit/FitCurves.h"
#include "plot/settings/GeneralPlotOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

// Static, so one buffer serves successive instances of a dialog class. It stays empty until the
// first OK, and cancelling leaves it as it was.
QByteArray CurveFitOptions::m_geometry;
QByteArray PolynomialOrder::m_geometry;
QByteArray WgtSmoothValue::m_geometry;
QByteArray ConfLimitDialog::m_geometry;

namespace
{

enum { MinOrder = 2, MaxOrder = 9, NarrowField = 60 };

QDialogButtonBox *addButtons(QDialog *dialog, QBoxLayout *layout)
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    box->setObjectName(QStringLiteral("buttonBox"));
    // QDialog::accept is virtual, so OK reaches the override of the derived dialog, which writes
    // the value back. Cancel goes to QDialog::reject and writes nothing.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(box);
    return box;
}

void restoreSize(QDialog *dialog, const QByteArray &geometry, int width, int height)
{
    // The default size comes first, so it remains in force when there is no saved geometry or it
    // cannot be restored.
    dialog->resize(width, height);
    if (!geometry.isEmpty())
        dialog->restoreGeometry(geometry);
}

// A centred row of a label and a field.
QHBoxLayout *centredRow(QWidget *label, QWidget *field)
{
    // The row has no parent yet; the layout it is added to takes ownership. Equal stretches on
    // both sides keep the pair centred.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(label);
    row->addWidget(field);
    row->addStretch(1);
    return row;
}

} // namespace

CurveFitOptions::CurveFitOptions(CFitOptions &o, QWidget *parent) : QDialog(parent), options(o)
{
    setObjectName(QStringLiteral("CurveFitOptions"));
    setWindowTitle(tr("Curve Fit Options"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    auto *label = new QLabel(tr("Curve Fit Points:"), this);
    label->setObjectName(QStringLiteral("numPointsLabel"));
    numPoints = new QSpinBox(this);
    numPoints->setObjectName(QStringLiteral("numPoints"));
    numPoints->setRange(2, MaxFitCurvePoints);
    // A stored count outside the range opens at the nearest limit, so 1 shows as 2. The explicit
    // int is needed because the limit is an enumerator and std::clamp takes a single type.
    numPoints->setValue(std::clamp<int>(options.numPoints, 2, MaxFitCurvePoints));
    form->addRow(label, numPoints);
    layout->addLayout(form);
    r2CheckBox = new QCheckBox(tr("Display R^2 instead of R"), this);
    r2CheckBox->setObjectName(QStringLiteral("r2CheckBox"));
    r2CheckBox->setChecked(options.isRSquared());
    extrapolateCheckBox = new QCheckBox(tr("Extrapolate Fit to Axis Limits"), this);
    extrapolateCheckBox->setObjectName(QStringLiteral("extrapolateCheckBox"));
    extrapolateCheckBox->setChecked(options.isExtendedFit());
    forceZeroCheckBox = new QCheckBox(tr("Force Line fit through zero"), this);
    forceZeroCheckBox->setObjectName(QStringLiteral("forceZeroCheckBox"));
    forceZeroCheckBox->setChecked(options.isForceZero());
    layout->addWidget(r2CheckBox);
    layout->addWidget(extrapolateCheckBox);
    layout->addWidget(forceZeroCheckBox);
    addButtons(this, layout);
    restoreSize(this, m_geometry, 267, 157);
    numPoints->setFocus();
}

CurveFitOptions::~CurveFitOptions() = default;

void CurveFitOptions::accept()
{
    // This is the only place the options are changed, so the check boxes have no effect on fits
    // until OK.
    options.setRSquared(r2CheckBox->isChecked());
    options.setExtendedFit(extrapolateCheckBox->isChecked());
    options.setForceZero(forceZeroCheckBox->isChecked());
    options.numPoints = std::clamp(numPoints->value(), 2, int(MaxFitCurvePoints));
    // Saved before QDialog::accept, which hides the dialog.
    m_geometry = saveGeometry();
    QDialog::accept();
}

PolynomialOrder::PolynomialOrder(int &o, QWidget *parent) : QDialog(parent), order(o)
{
    setObjectName(QStringLiteral("PolynomialOrder"));
    setWindowTitle(tr("Polynomial Order"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Polynomial Order:"), this);
    label->setObjectName(QStringLiteral("orderLabel"));
    polyValue = new QSpinBox(this);
    polyValue->setObjectName(QStringLiteral("polyValue"));
    polyValue->setRange(MinOrder, MaxOrder);
    polyValue->setMinimumWidth(NarrowField);
    // An order of 1 opens as 2, and pressing OK then stores 2 even if the box was not touched.
    polyValue->setValue(std::clamp(order, int(MinOrder), int(MaxOrder)));
    layout->addLayout(centredRow(label, polyValue));
    addButtons(this, layout);
    restoreSize(this, m_geometry, 230, 89);
    polyValue->setFocus();
}

PolynomialOrder::~PolynomialOrder() = default;

void PolynomialOrder::accept()
{
    order = std::clamp(polyValue->value(), int(MinOrder), int(MaxOrder));
    m_geometry = saveGeometry();
    QDialog::accept();
}

WgtSmoothValue::WgtSmoothValue(int &p, QWidget *parent) : QDialog(parent), percent(p)
{
    setObjectName(QStringLiteral("WgtSmoothValue"));
    setWindowTitle(tr("Smoothing Factor"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Smoothing Factor:"), this);
    label->setObjectName(QStringLiteral("smoothingLabel"));
    smoothingValue = new QSpinBox(this);
    smoothingValue->setObjectName(QStringLiteral("smoothingValue"));
    smoothingValue->setRange(0, 100);
    // The suffix is for display only; value() still returns the bare number.
    smoothingValue->setSuffix(QStringLiteral("%"));
    smoothingValue->setMinimumWidth(NarrowField);
    smoothingValue->setValue(std::clamp(percent, 0, 100));
    layout->addLayout(centredRow(label, smoothingValue));
    addButtons(this, layout);
    restoreSize(this, m_geometry, 230, 89);
    smoothingValue->setFocus();
}

WgtSmoothValue::~WgtSmoothValue() = default;

void WgtSmoothValue::accept()
{
    percent = std::clamp(smoothingValue->value(), 0, 100);
    m_geometry = saveGeometry();
    QDialog::accept();
}

// The caller keeps a significance while the user sees a confidence level, its complement in
// percent.
ConfLimitDialog::ConfLimitDialog(double &s, QWidget *parent) : QDialog(parent), significance(s)
{
    setObjectName(QStringLiteral("ConfLimitDialog"));
    setWindowTitle(tr("Confidence Limit Value"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(tr("Confidence Limit:"), this);
    label->setObjectName(QStringLiteral("label"));
    cLimitEdit = new QLineEdit(this);
    cLimitEdit->setObjectName(QStringLiteral("cLimitEdit"));
    cLimitEdit->setMinimumWidth(NarrowField);
    cLimitEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A significance of 0.05 is shown as 95.
    cLimitEdit->setText(IntlFtoa((1 - significance) * 100, 3, FixedNotation, false));
    auto *percentLabel = new QLabel(QStringLiteral("%"), this);
    percentLabel->setObjectName(QStringLiteral("label_2"));
    auto *fields = new QHBoxLayout;
    fields->addWidget(label);
    fields->addWidget(cLimitEdit);
    fields->addWidget(percentLabel);
    // Stretches of 2, 1 and 2 give the fields a fifth of the spare width and keep them in the
    // middle.
    row->addStretch(2);
    row->addLayout(fields, 1);
    row->addStretch(2);
    layout->addLayout(row);
    layout->addStretch(1);
    addButtons(this, layout);
    restoreSize(this, m_geometry, 245, 104);
    cLimitEdit->setFocus();
}

ConfLimitDialog::~ConfLimitDialog() = default;

void ConfLimitDialog::accept()
{
    // The comparison of level with itself fails only for NaN, which the clamp below would not
    // catch.
    double level = IntlAtof(cLimitEdit->text());
    // Text that is no number asks for the smallest level.
    if (!(level == level))
        level = 0;
    // The limits keep the significance strictly between 0 and 1. An entry of 95 gives 0.05, 120 is
    // cut to 99.999 and gives 0.00001, and 0 is raised to 0.0001 and gives 0.999999.
    significance = 1 - std::clamp(level, 0.0001, 99.999) / 100;
    m_geometry = saveGeometry();
    QDialog::accept();
}
