/*
 * Edits how large a plot appears on the layout page, using a working copy of the size record and a
 * separate copy of the page setup. Typed origins and sizes are parsed into the record copy at
 * once, and the orientation buttons change the page copy, whose measurements are shown as labels.
 * Stored values do not depend on the unit on display, so a unit switch just rewrites the texts. OK
 * reads the remaining radio buttons, puts back a size left at zero both ways, and then writes the
 * record, the page orientation and the program's units; Cancel writes none of them.
 */
#include "plot/windows/LayoutObjSizeDialog.h"

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Geometry.h"
#include "core/HundredthsText.h"
#include "plot/windows/LayoutDialogParts.h"
#include "plot/build/PlotOptionDialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

// Shared by all instances and set on OK; while it is empty the dialog opens at its default size.
QByteArray LayoutObjSize::m_geometry;

namespace
{

// The parent owns the button; the group just makes it exclusive with the others added to the same
// group.
QRadioButton *radio(const char *name, const QString &text, QButtonGroup *group, QWidget *parent)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(QLatin1String(name));
    group->addButton(b);
    return b;
}

// Two decimals without trailing zeros.
QString paperText(double value)
{
    // 8.5 goes from 8.50 to 8.5, and 11 from 11.00 to 11. The loop stops once the point is gone,
    // so 10.00 ends as 10 and does not lose its own zero.
    QString text = QString::number(value, 'f', 2);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

} // namespace

using LayoutDialogParts::label;

// The record is written through a pointer on OK, so it must outlive the dialog.
LayoutObjSize::LayoutObjSize(LayoutObjSizeRecord &record, QWidget *parent)
    : QDialog(parent), m_record(&record), m_working(record),
      m_centimetres(IsMetricUnits())
{
    setObjectName(QStringLiteral("LayoutObjSize"));
    setWindowTitle(tr("Plot Size"));
    resize(450, 202);
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    // All the radio buttons share one parent, which would by default make them a single exclusive
    // set; the four groups let each choice stand on its own.
    auto *sizeGroup = new QButtonGroup(this);
    sizeGroup->setObjectName(QStringLiteral("sizeGroup"));
    auto *unitsGroup = new QButtonGroup(this);
    unitsGroup->setObjectName(QStringLiteral("unitsGroup"));
    auto *frameGroup = new QButtonGroup(this);
    frameGroup->setObjectName(QStringLiteral("frameGroup"));
    auto *paperGroup = new QButtonGroup(this);
    paperGroup->setObjectName(QStringLiteral("paperGroup"));

    sameAsPlotButton = radio("sameAsPlotButton", tr("Same as Plot Window"), sizeGroup, this);
    grid->addWidget(sameAsPlotButton, 0, 0, 1, 2);
    fixSizeButton = radio("fixSizeButton", tr("Fix Size"), sizeGroup, this);
    grid->addWidget(fixSizeButton, 1, 0);
    grid->addWidget(label("xLbl", tr("X:"), this), 1, 1);
    grid->addWidget(label("yLbl", tr("Y:"), this), 1, 2);
    auto *units = new QHBoxLayout;
    units->addWidget(label("unitsLbl", tr("Units:"), this));
    inchButton = radio("inchButton", tr("in."), unitsGroup, this);
    cmButton = radio("cmButton", tr("cm."), unitsGroup, this);
    units->addWidget(inchButton);
    units->addWidget(cmButton);
    grid->addLayout(units, 1, 3);
    grid->addWidget(label("paperLbl", tr("Paper:"), this), 2, 0);
    // Placeholder texts, replaced by setPaperSizeValues before the constructor ends.
    xSizeLbl = label("xSizeLbl", QStringLiteral("xSize"), this);
    ySizeLbl = label("ySizeLbl", QStringLiteral("ySize"), this);
    grid->addWidget(xSizeLbl, 2, 1);
    grid->addWidget(ySizeLbl, 2, 2);
    QLabel *picture = label("pictureLbl", QString(), this);
    picture->setPixmap(QPixmap(QStringLiteral(":/dialogs/resources/dialogs/PlotSizing.png")));
    picture->setFixedSize(138, 92);
    picture->setAlignment(Qt::AlignCenter);
    picture->setScaledContents(false);
    grid->addWidget(picture, 2, 3, 4, 1, Qt::AlignCenter);
    grid->addWidget(label("originLbl", tr("Origin:"), this), 3, 0);
    xOriginEdit = LayoutDialogParts::edit("xOriginEdit", 75, this);
    yOriginEdit = LayoutDialogParts::edit("yOriginEdit", 75, this);
    grid->addWidget(xOriginEdit, 3, 1);
    grid->addWidget(yOriginEdit, 3, 2);
    useAxisRadioButton = radio("useAxisRadioButton", tr("Axis:"), frameGroup, this);
    grid->addWidget(useAxisRadioButton, 4, 0);
    xAxisSizeEdit = LayoutDialogParts::edit("xAxisSizeEdit", 75, this);
    yAxisSizeEdit = LayoutDialogParts::edit("yAxisSizeEdit", 75, this);
    grid->addWidget(xAxisSizeEdit, 4, 1);
    grid->addWidget(yAxisSizeEdit, 4, 2);
    useFrameRadioButton = radio("useFrameRadioButton", tr("Frame:"), frameGroup, this);
    grid->addWidget(useFrameRadioButton, 5, 0);
    xFrameSizeEdit = LayoutDialogParts::edit("xFrameSizeEdit", 75, this);
    yFrameSizeEdit = LayoutDialogParts::edit("yFrameSizeEdit", 75, this);
    grid->addWidget(xFrameSizeEdit, 5, 1);
    grid->addWidget(yFrameSizeEdit, 5, 2);
    auto *bottom = new QHBoxLayout;
    portraitButton = radio("portraitButton", tr("Portrait"), paperGroup, this);
    landscapeButton = radio("landscapeButton", tr("Landscape"), paperGroup, this);
    bottom->addWidget(portraitButton);
    bottom->addWidget(landscapeButton);
    bottom->addStretch();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    bottom->addWidget(buttons);
    outer->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &LayoutObjSize::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LayoutObjSize::reject);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);

    // The orientation buttons work on this copy, so the program's page setup stays as it is until
    // OK.
    m_paper = GetPageSetup(1);
    // Needs both m_paper and m_centimetres, which are set by now.
    setPaperSizeValues();
    (m_paper.getOrientation() == QPageLayout::Portrait ? portraitButton : landscapeButton)->setChecked(true);
    (m_centimetres ? cmButton : inchButton)->setChecked(true);
    (m_working.sameAsPlotWindow ? sameAsPlotButton : fixSizeButton)->setChecked(true);
    (m_working.useFrameSize ? useFrameRadioButton : useAxisRadioButton)->setChecked(true);
    setEditValues();
    xOriginEdit->selectAll();
    // clicked comes from the user and not from setChecked, so neither the start values above nor
    // the checks made while typing run these slots.
    connect(cmButton, &QRadioButton::clicked, this, &LayoutObjSize::receiveSetToMetric);
    connect(inchButton, &QRadioButton::clicked, this, &LayoutObjSize::receiveSetToEnglish);
    connect(portraitButton, &QRadioButton::clicked, this, &LayoutObjSize::receiveSetToPortrait);
    connect(landscapeButton, &QRadioButton::clicked, this, &LayoutObjSize::receiveSetToLandscape);
    // textEdited ignores setText, so rewriting the fields after a unit switch leaves the stored
    // numbers unrounded.
    connect(xOriginEdit, &QLineEdit::textEdited, this, &LayoutObjSize::xOriginTextEdited);
    connect(yOriginEdit, &QLineEdit::textEdited, this, &LayoutObjSize::yOriginTextEdited);
    connect(xAxisSizeEdit, &QLineEdit::textEdited, this, &LayoutObjSize::xAxisTextEdited);
    connect(yAxisSizeEdit, &QLineEdit::textEdited, this, &LayoutObjSize::yAxisTextEdited);
    connect(xFrameSizeEdit, &QLineEdit::textEdited, this, &LayoutObjSize::xFrameTextEdited);
    connect(yFrameSizeEdit, &QLineEdit::textEdited, this, &LayoutObjSize::yFrameTextEdited);
}

LayoutObjSize::~LayoutObjSize() = default;

void LayoutObjSize::setPaperSizeValues()
{
    // The page is measured in inches and converted just for the label, so a width of 8.5 shows as
    // 21.59 in centimetres.
    const auto unit = [this](double inches) { return m_centimetres ? inTocm(inches) : inches; };
    xSizeLbl->setText(paperText(unit(m_paper.getWidthInches())));
    ySizeLbl->setText(paperText(unit(m_paper.getHeightInches())));
}

// Rewrites all six fields from the working copy. The third argument is false for origins and true
// for sizes, the same as in origin() and size(), which read the texts back; keep the two sides in
// step.
void LayoutObjSize::setEditValues()
{
    xOriginEdit->setText(DBL100ToStringFixed3(m_working.origin.x(), m_centimetres, false, true));
    yOriginEdit->setText(DBL100ToStringFixed3(m_working.origin.y(), m_centimetres, false, true));
    xAxisSizeEdit->setText(DBL100ToStringFixed3(m_working.axisSize.width(), m_centimetres, true, true));
    yAxisSizeEdit->setText(DBL100ToStringFixed3(m_working.axisSize.height(), m_centimetres, true, true));
    xFrameSizeEdit->setText(DBL100ToStringFixed3(m_working.frameSize.width(), m_centimetres, true, true));
    yFrameSizeEdit->setText(DBL100ToStringFixed3(m_working.frameSize.height(), m_centimetres, true, true));
}

void LayoutObjSize::setOrientation(bool portrait)
{
    const auto orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    // A click on the button already checked ends here. Otherwise the labels are refreshed, since
    // they show the page as it is now turned.
    if (orientation == m_paper.getOrientation())
        return;
    m_paper.setOrientation(orientation);
    setPaperSizeValues();
}

void LayoutObjSize::setUnits(bool centimetres)
{
    // Without this, clicking the current unit would replace typed text with its formatted form.
    if (centimetres == m_centimetres)
        return;
    // The unit must change first, because both refreshes below read it.
    m_centimetres = centimetres;
    setPaperSizeValues();
    setEditValues();
}

// Parses in the unit on display, so text typed before a unit switch has to be stored before the
// switch; the textEdited slots see to that.
double LayoutObjSize::origin(const QString &text) const
{
    return StrToDBL100(text, m_centimetres, false, false);
}

double LayoutObjSize::size(const QString &text) const
{
    return StrToDBL100(text, m_centimetres, true, true);
}

void LayoutObjSize::xOriginTextEdited(const QString &text)
{
    m_working.origin.setX(origin(text));
}

void LayoutObjSize::yOriginTextEdited(const QString &text)
{
    m_working.origin.setY(origin(text));
}

void LayoutObjSize::xAxisTextEdited(const QString &text)
{
    m_working.axisSize.setWidth(size(text));
    // Typing an axis size also selects Axis, and the exclusive group clears Frame, so the size
    // last typed is the one in use.
    useAxisRadioButton->setChecked(true);
}

void LayoutObjSize::yAxisTextEdited(const QString &text)
{
    m_working.axisSize.setHeight(size(text));
    useAxisRadioButton->setChecked(true);
}

void LayoutObjSize::xFrameTextEdited(const QString &text)
{
    m_working.frameSize.setWidth(size(text));
    // The counterpart of the axis slots: typing a frame size selects Frame.
    useFrameRadioButton->setChecked(true);
}

void LayoutObjSize::yFrameTextEdited(const QString &text)
{
    m_working.frameSize.setHeight(size(text));
    useFrameRadioButton->setChecked(true);
}

void LayoutObjSize::accept()
{
    MPApplication *app = MPApplication::instance();
    // Orientation belongs to the program's page setup and not to the size record, so it is written
    // there directly.
    GetPageSetup(1).setOrientation(m_paper.getOrientation());
    app->setEnglishOrMetric(m_centimetres);
    m_working.sameAsPlotWindow = sameAsPlotButton->isChecked();
    m_working.useFrameSize = useFrameRadioButton->isChecked();
    // A size of zero both ways is dropped for the one the record had on opening: with 400 by 300
    // recorded, 0 by 0 gives 400 by 300 again, but 0 by 300 is kept. This must run before the
    // record is overwritten, as it is the source of the old size.
    if (m_working.axisSize.width() == 0 && m_working.axisSize.height() == 0)
        m_working.axisSize = m_record->axisSize;
    if (m_working.frameSize.width() == 0 && m_working.frameSize.height() == 0)
        m_working.frameSize = m_record->frameSize;
    *m_record = m_working;
    m_geometry = saveGeometry();
    // Ends the dialog as accepted, by which time the caller's record is complete.
    QDialog::accept();
}

// Returns true only when the dialog was accepted; on false the request's record is unchanged.
bool runLayoutObjSizeDialog(PlotOptionDialogs::Request &request)
{
    // A request without a size record shows no dialog and counts as not accepted.
    if (!request.layoutSize)
        return false;
    LayoutObjSize dialog(*request.layoutSize, request.parent);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}
