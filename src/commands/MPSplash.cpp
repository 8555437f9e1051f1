#include "commands/MPSplash.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MPInfo.h"

#include <QPainter>

MPSplash::MPSplash(const QPixmap &pixmap, Qt::WindowFlags flags) : QSplashScreen(pixmap, flags)
{
}

void MPSplash::drawContents(QPainter *painter)
{
    QSplashScreen::drawContents(painter);
    QFont font = GetDefaultFonts().font(DefaultFonts::General);
    font.setPointSize(12);
    font.setWeight(75);
    painter->setFont(font);
    painter->drawText(QPoint(TextLeft, VersionBaseline), QString::fromLatin1(MPInfo::versionStr));
    painter->drawText(QPoint(TextLeft, BuildDateBaseline), QString::fromLatin1(MPInfo::buildDate));
}

void MPSplash::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (firstShow && windowHandle()) {
        firstShow = false;
        // Centred across the usable area, a quarter of the way down.
        const QRect area = MPApplication::instance()->defaultScreenFrame();
        const int x = (area.left() + area.right()) / 2 - frameGeometry().width() / 2;
        const int y = area.top() + area.height() / 4;
        move(x, y);
    }
    // Painted now, before the rest of the start-up keeps the event loop away.
    QCoreApplication::processEvents();
}
