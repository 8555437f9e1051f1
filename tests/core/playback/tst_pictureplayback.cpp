// Pictures pasted into a plot draw the same pixels every time: large text,
// which the raster engine draws from glyph outlines, whatever text was drawn
// before it.
#include "shell/MPApplication.h"
#include "shell/MenuActionIds.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"
#include "core/Accessors.h"
#include "core/PicturePlayback.h"
#include "core/PictureWriters.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/PlotObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"
#include "support/RenderedPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QtTest>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// An empty plot in front, as the menus see it.
PlotWindow *newEmptyPlot()
{
    PlotWindow *window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 16, true, true);
    if (window) {
        window->showTheWindow();
        app()->receiveWindowActivation(window);
        window->setActiveUndoStack();
    }
    return window;
}

// Text of this font drawn small, at many sizes, as a plot's labels are.
void drawSmallText(const QFont &font)
{
    QImage scratch(300, 100, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::white);
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (double points : {4.5, 6.48, 9.0, 12.0, 18.0, 24.0, 36.0}) {
        QFont small = font;
        small.setPointSizeF(points);
        painter.setFont(small);
        painter.drawText(QPointF(3.25, 60.5), QStringLiteral("Title 0 1 10 -5 2.5"));
    }
}

} // namespace

class tst_PicturePlayback : public QObject
{
    Q_OBJECT
private slots:
    void largeTextDrawsAlikeEveryTime_data();
    void largeTextDrawsAlikeEveryTime();
    void largeTextLiesWhereQtDrawsIt_data();
    void largeTextLiesWhereQtDrawsIt();
};

void tst_PicturePlayback::largeTextDrawsAlikeEveryTime_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    // Each row a size no other row draws, so that its first drawing is the
    // first of the size in the program.
    QTest::newRow("68 pt bold") << 68.04 << true << 100 << QStringLiteral("Title");
    QTest::newRow("50 pt, at 200 %") << 50.5 << false << 200 << QStringLiteral("Title AV fi");
    QTest::newRow("96 pt bold, at 75 %") << 96.0 << true << 75 << QStringLiteral("Wave To");
}

void tst_PicturePlayback::largeTextDrawsAlikeEveryTime()
{
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(int, percent);
    QFETCH(QString, text);
    QFont font(QStringLiteral("DejaVu LGC Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // Another program's picture on the clipboard: the large title and a
    // smaller label under it.
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.drawText(QPointF(40.5, 120.25), text);
        QFont label = font;
        label.setPointSizeF(9);
        painter.setFont(label);
        painter.drawText(QPointF(40.5, 160.5), QStringLiteral("-1 10"));
    }
    picture.setBoundingRect(QRect(0, 0, 520, 180));
    auto *mime = new QMimeData;
    mime->setData(GetDataStreams().pictureMime, writeQPictureToBuffer(picture));
    QApplication::clipboard()->setMimeData(mime);
    PlotWindow *window = newEmptyPlot();
    QVERIFY(window);
    QAction *paste = app()->getMenuItemAction(MenuActionIds::Paste);
    QVERIFY(paste);
    paste->setEnabled(true);
    paste->trigger();
    Plot *plot = window->getPlot();
    bool pasted = false;
    for (int entry = 1; entry < plot->getOrderListSize(); ++entry)
        pasted = pasted || plot->getOrderListObjectType(entry) == PictureObjectType;
    QVERIFY(pasted);
    plot->doClearSelection(1, false);

    const QImage first = renderedPage(window, percent);
    QVERIFY(!first.isNull());
    // The title is there: some of its letters are ink.
    int ink = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            ink += qGray(first.pixel(x, y)) < 96;
    QVERIFY2(ink > 500, qPrintable(QString::number(ink)));
    const QImage second = renderedPage(window, percent);
    QString differs = pixelDifference(first, second);
    QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("drawn again: ") + differs));
    drawSmallText(font);
    differs = pixelDifference(first, renderedPage(window, percent));
    QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("after smaller text of the font: ") + differs));
    window->doClose(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_PicturePlayback::largeTextLiesWhereQtDrawsIt_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("text");
    QTest::newRow("kerned, a ligature") << 72.0 << 1.0 << QStringLiteral("Title AV fi");
    QTest::newRow("scaled up") << 40.0 << 2.5 << QStringLiteral("To, ta");
    QTest::newRow("right to left, digits") << 70.0 << 1.0 << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd 12");
    QTest::newRow("a fallback font") << 66.0 << 1.0 << QString::fromUtf8("A\u4e2d\u6587B");
}

// Large text played back draws the letters where Qt's own playback draws
// them (shaping, kerning, the fallback font, the direction): no pixel is far
// from Qt's.
void tst_PicturePlayback::largeTextLiesWhereQtDrawsIt()
{
    QFETCH(double, points);
    QFETCH(double, scale);
    QFETCH(QString, text);
    QFont font(QStringLiteral("DejaVu LGC Sans"));
    font.setPointSizeF(points);
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.setPen(QColor(20, 40, 160));
        painter.setFont(font);
        painter.drawText(QPointF(12.5, 90.25), text);
    }
    const auto draw = [&](bool ours) {
        QImage image(int(460 * scale), int(130 * scale), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(scale, scale);
        if (ours)
            playPicture(painter, picture, QTransform());
        else
            painter.drawPicture(QPointF(0, 0), picture);
        return image;
    };
    const QImage qt = draw(false);
    const QImage ours = draw(true);
    int ink = 0, far = 0;
    for (int y = 0; y < qt.height(); ++y)
        for (int x = 0; x < qt.width(); ++x) {
            const QRgb p = qt.pixel(x, y), q = ours.pixel(x, y);
            ink += qBlue(q) < 250;
            far += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))}) > 32;
        }
    QVERIFY2(ink > 1000, qPrintable(QString::number(ink)));
    QVERIFY2(far == 0, qPrintable(QStringLiteral("%1 of %2 pixels far from Qt's").arg(far).arg(ink)));
}

MP_TEST_MAIN(tst_PicturePlayback)
#include "tst_pictureplayback.moc"
