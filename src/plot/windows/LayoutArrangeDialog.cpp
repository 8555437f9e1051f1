/*
 * Edits the rows, columns, margins and aspect flag of a plot arrangement on a working copy. The
 * constructor fills the fields from the copy and then connects the signals; typed margins go into
 * the copy at once, while the counts and the check box are read on OK. Margins keep one stored
 * unit and are converted for display, so switching units rewrites text but no value. OK writes the
 * copy to the caller's record; Cancel leaves the record, the program's units and the remembered
 * geometry as they were.
 */
#include "plot/windows/LayoutArrangeDialog.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/HundredthsText.h"
#include "plot/windows/LayoutDialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

// Shared by all instances, so a dialog opens where the last one closed with OK stood; empty until
// then.
QByteArray ArrangeLayout::m_geometry;

namespace
{

// Typed counts and margins beyond 16 bits stop at its ends rather than
// wrapping round to another value.
short to16Bits(qint64 value)
{
    // 40000 becomes 32767 and -40000 becomes -32768, where wrapping would give -25536 and 25536.
    return short(std::clamp<qint64>(value, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

} // namespace

using LayoutDialogParts::label;

// Keeps a pointer to the caller's record for OK, so the record must outlive the dialog.
ArrangeLayout::ArrangeLayout(PlotArrangment &arrangement, QWidget *parent)
    : QDialog(parent), m_record(&arrangement), m_working(arrangement),
      m_centimetres(IsMetricUnits())
{
    setObjectName(QStringLiteral("ArrangeLayout"));
    setWindowTitle(tr("Arrange Layout"));
    resize(272, 310);
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    grid->addWidget(label("arangementLbl", tr("Set the Plot Arrangement:"), this), 0, 0, 1, 2);
    grid->addWidget(label("numRowsLbl", tr("Number of Rows:"), this), 1, 0);
    numRowsEdit = LayoutDialogParts::edit("numRowsEdit", 80, this);
    grid->addWidget(numRowsEdit, 1, 1);
    grid->addWidget(label("numColumnsLbl", tr("Number of Columns:"), this), 2, 0);
    numColumnsEdit = LayoutDialogParts::edit("numColumnsEdit", 80, this);
    grid->addWidget(numColumnsEdit, 2, 1);
    aspectRatioCheckBox = new QCheckBox(tr("Maintain Aspect Ratio"), this);
    aspectRatioCheckBox->setObjectName(QStringLiteral("aspectRatioCheckBox"));
    grid->addWidget(aspectRatioCheckBox, 3, 0, 1, 2);
    grid->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0);
    grid->addWidget(label("setMarginsLbl", tr("Set the Plot Margins:"), this), 5, 0, 1, 2);
    auto *units = new QHBoxLayout;
    units->addWidget(label("unitsLbl", tr("Units:"), this));
    inchButton = new QRadioButton(tr("in."), this);
    inchButton->setObjectName(QStringLiteral("inchButton"));
    cmButton = new QRadioButton(tr("cm."), this);
    cmButton->setObjectName(QStringLiteral("cmButton"));
    auto *unitsGroup = new QButtonGroup(this);
    unitsGroup->addButton(inchButton);
    unitsGroup->addButton(cmButton);
    units->addWidget(inchButton);
    units->addWidget(cmButton);
    units->addStretch();
    grid->addLayout(units, 6, 0, 1, 2);
    grid->addWidget(label("horizontalLbl", tr("Horizontal:"), this), 7, 0);
    hMarginEdit = LayoutDialogParts::edit("hMarginEdit", 80, this);
    grid->addWidget(hMarginEdit, 7, 1);
    grid->addWidget(label("verticalLbl", tr("Vertical:"), this), 8, 0);
    vMarginEdit = LayoutDialogParts::edit("vMarginEdit", 80, this);
    grid->addWidget(vMarginEdit, 8, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ArrangeLayout::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ArrangeLayout::reject);

    // Comes after resize so that a remembered geometry replaces the default size.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    (m_centimetres ? cmButton : inchButton)->setChecked(true);
    aspectRatioCheckBox->setChecked(m_working.m_fixPlotAspectRatio);
    numRowsEdit->setText(QString::number(m_working.m_rows));
    numColumnsEdit->setText(QString::number(m_working.m_columns));
    setEditValues();
    numRowsEdit->selectAll();
    // textEdited fires for typing but not for setText, so setEditValues does not feed its
    // formatted text back into the stored margins.
    connect(hMarginEdit, &QLineEdit::textEdited, this, &ArrangeLayout::hMarginEdited);
    connect(vMarginEdit, &QLineEdit::textEdited, this, &ArrangeLayout::vMarginEdited);
    connect(cmButton, &QRadioButton::clicked, this, &ArrangeLayout::receiveSetToMetric);
    connect(inchButton, &QRadioButton::clicked, this, &ArrangeLayout::receiveSetToEnglish);
}

ArrangeLayout::~ArrangeLayout() = default;

void ArrangeLayout::setUnits(bool centimetres)
{
    // Clicking the unit already chosen must not rewrite the margins over what the user has typed.
    if (centimetres == m_centimetres)
        return;
    m_centimetres = centimetres;
    setEditValues();
}

void ArrangeLayout::setEditValues()
{
    hMarginEdit->setText(Num100ToString(m_working.m_hMargin, m_centimetres, false, true));
    vMarginEdit->setText(Num100ToString(m_working.m_vMargin, m_centimetres, false, true));
}

void ArrangeLayout::hMarginEdited(const QString &text)
{
    // The text is read in the unit on display: 50 hundredths of an inch is typed as 0.5 in inches
    // or 1.27 in centimetres.
    m_working.m_hMargin = to16Bits(StrToNum100(text, m_centimetres, false, false));
}

void ArrangeLayout::vMarginEdited(const QString &text)
{
    m_working.m_vMargin = to16Bits(StrToNum100(text, m_centimetres, false, false));
}

void ArrangeLayout::accept()
{
    MPApplication::instance()->setEnglishOrMetric(m_centimetres);
    m_working.m_fixPlotAspectRatio = aspectRatioCheckBox->isChecked();
    // toInt gives 0 for text that is no integer, and for one beyond 32 bits.
    bool ok = false;
    // Blanks around the number are accepted. A typed 40000 is stored as 32767, while abc fails to
    // parse, gives 0 and ends as 1 below.
    const qint64 rows = numRowsEdit->text().trimmed().toLongLong(&ok, 10);
    m_working.m_rows = ok ? to16Bits(rows) : 0;
    const qint64 columns = numColumnsEdit->text().trimmed().toLongLong(&ok, 10);
    m_working.m_columns = ok ? to16Bits(columns) : 0;
    // Takes both margins from the fields as they stand, so even an untouched margin is stored as
    // its displayed text reads.
    hMarginEdited(hMarginEdit->text());
    vMarginEdited(vMarginEdit->text());
    // The grid keeps at least one row and one column; 0 and negative counts become 1.
    if (m_working.m_rows <= 0)
        m_working.m_rows = 1;
    if (m_working.m_columns <= 0)
        m_working.m_columns = 1;
    *m_record = m_working;
    m_geometry = saveGeometry();
    QDialog::accept();
}
