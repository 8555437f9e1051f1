/*
 * Checks the version texts, the splash screen and the about box of a Qt program with Qt Test. The
 * splash drawing runs through a subclass that paints into a plain image whose dark pixels are
 * counted, while its placement is tested with real show, hide and move calls. The about box is
 * checked for its fixed form and then for its position, which has to pass from one dialog object
 * to the next. The widgets are local to the slots, so that remembered position has to outlive
 * them.
 */
#include "commands/AboutDialog.h"
#include "shell/MPInfo.h"
#include "commands/MPSplash.h"
#include "support/MPTestMain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Records what the splash draws on top of its picture.
class TextRecordingSplash : public MPSplash
{
public:
    using MPSplash::MPSplash;

    // drawContents is protected in QSplashScreen, so a subclass has to call it. The local painter
    // ends on return, before the caller reads pixels.
    void paintInto(QImage &image)
    {
        QPainter painter(&image);
        drawContents(&painter);
    }
};

// Dark pixels of one text row between two heights of an image.
int darkPixelsIn(const QImage &image, int top, int bottom)
{
    // The range is half open and cut to the image: top 124 and bottom 138 read rows 124 to 137.
    // Pale antialiased edges of 128 and above do not count.
    int dark = 0;
    for (int y = qMax(0, top); y < qMin(image.height(), bottom); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}
} // namespace

class tst_SplashAbout : public QObject
{
    Q_OBJECT

private slots:
    void versionTexts()
    {
        QCOMPARE(QString::fromLatin1(MPInfo::versionStr), QStringLiteral("Version: 5.0.6"));
        QCOMPARE(QString::fromLatin1(MPInfo::buildDate), QStringLiteral("August 5, 2023"));
    }

    void splashDrawsTheVersionAtItsPlaces()
    {
        QPixmap white(400, 200);
        white.fill(Qt::white);
        TextRecordingSplash splash(white, Qt::WindowStaysOnTopHint);
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        splash.paintInto(image);
        // Text sits above each baseline (138 and 162) and nowhere far from them.
        QVERIFY(darkPixelsIn(image, 138 - 14, 138) > 0);
        QVERIFY(darkPixelsIn(image, 162 - 14, 162) > 0);
        QCOMPARE(darkPixelsIn(image, 0, 138 - 20), 0);
        QCOMPARE(darkPixelsIn(image, 162 + 6, 200), 0);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    void splashIsPlacedAQuarterDownOnlyOnTheFirstShow()
    {
        QPixmap picture(300, 100);
        picture.fill(Qt::white);
        MPSplash splash(picture, Qt::WindowStaysOnTopHint);
        splash.show();
        const QRect area = MPApplication::instance()->defaultScreenFrame();
        QCOMPARE(splash.pos().y(), area.top() + area.height() / 4);
        // QRect::right() is left + width - 1: on a screen 800 wide starting at 0, a frame 300 wide
        // gets x = 799 / 2 - 150 = 249.
        QCOMPARE(splash.pos().x(), (area.left() + area.right()) / 2 - splash.frameGeometry().width() / 2);
        splash.hide();
        splash.move(10, 10);
        splash.show();
        QCOMPARE(splash.pos(), QPoint(10, 10));
    }

    void aboutBoxForm()
    {
        AboutDialog about;
        QCOMPARE(about.objectName(), QStringLiteral("AboutDialog"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Marigoldplot"));
        QCOMPARE(about.minimumSize(), QSize(426, 370));
        QCOMPARE(about.maximumSize(), QSize(426, 370));
        auto *version = about.findChild<QLabel *>(QStringLiteral("versionLbl"));
        auto *build = about.findChild<QLabel *>(QStringLiteral("buildLbl"));
        auto *picture = about.findChild<QLabel *>(QStringLiteral("mainPicture"));
        QVERIFY(version && build && picture);
        QCOMPARE(version->text(), QStringLiteral("Version: 5.0.6"));
        QCOMPARE(build->text(), QStringLiteral("August 5, 2023"));
        QCOMPARE(picture->pixmap(Qt::ReturnByValue).size(), QSize(AboutDialog::PictureWidth, AboutDialog::PictureHeight));
        auto *buttons = about.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
    }

    void aboutBoxRemembersWhereOkLeftIt()
    {
        QPoint accepted;
        {
            AboutDialog about;
            about.show();
            // The offset makes the accepted place differ from the one the dialog chose itself.
            about.move(about.pos() + QPoint(37, 23));
            accepted = about.pos();
            about.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        }
        {
            AboutDialog about;
            about.show();
            QCOMPARE(about.pos(), accepted);
            about.move(accepted + QPoint(50, 50));
            // A rejected dialog must not store its place: the third one still opens at accepted,
            // not 50 pixels further.
            about.reject();
        }
        AboutDialog about;
        about.show();
        QCOMPARE(about.pos(), accepted);
    }
};

MP_TEST_MAIN(tst_SplashAbout)
#include "tst_splashabout.moc"
