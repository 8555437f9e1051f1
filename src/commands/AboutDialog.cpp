/*
 * Fills the box with the picture, version and build date, and reopens it where the last accepted
 * one stood, since the static geometry outlives each dialog.
 */
#include "commands/AboutDialog.h"

#include "shell/MPInfo.h"
#include "shell/ProgramPicture.h"
#include "ui_AboutDialog.h"

QByteArray AboutDialog::m_geometry;

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent), ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    // The compiled-in picture when there is one, else the one drawn here.
    QPixmap picture(QStringLiteral(":/app/resources/app/logorust400.png"));
    if (picture.isNull())
        picture = DrawProgramPicture(QSize(PictureWidth, PictureHeight));
    ui->mainPicture->setPixmap(picture);
    ui->versionLbl->setText(QString::fromLatin1(MPInfo::versionStr));
    ui->buildLbl->setText(QString::fromLatin1(MPInfo::buildDate));
    // Empty until a box has been accepted in this run; the form's own size then stands.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::accept()
{
    m_geometry = saveGeometry();
    QDialog::accept();
}
