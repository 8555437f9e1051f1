#include "support/MPTestMain.h"

#include "resources/MPCursors.h"
#include "resources/MPIcons.h"

#include <QBitmap>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace
{

QImage LoadArgb(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Mean brightness of the painted pixels, weighted by their coverage.
double MeanLightness(const QImage &image)
{
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            sum += qGray(c) * qAlpha(c);
            weight += qAlpha(c);
        }
    }
    return weight > 0 ? sum / weight : 0;
}

// Centre of the painted pixels, in pixel-centre coordinates.
QPointF InkCentre(const QImage &image)
{
    double sx = 0, sy = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            sx += (x + 0.5) * a;
            sy += (y + 0.5) * a;
            weight += a;
        }
    }
    return weight > 0 ? QPointF(sx / weight, sy / weight) : QPointF(-1, -1);
}

QString FileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

class tst_Icons : public QObject
{
    Q_OBJECT

private:
    MPIcons icons;

    // The path of the icon whose file is named name, or empty.
    QString pathOfFile(const QString &name) const
    {
        for (int id = 0; id < MPIcons::IconCount; ++id) {
            const QString path = icons.getPath(static_cast<MPIcons::IconId>(id));
            if (FileName(path) == name)
                return path;
        }
        return QString();
    }

    // The path of the plain form of a variant picture: the file name with the
    // variant's suffix replaced by "_Active", "_Normal" or nothing.
    QString plainFormOf(const QString &name, const QString &variantSuffix) const
    {
        for (const char *plainSuffix : {"_Active", "_Normal", ""}) {
            QString plainName = name;
            plainName.replace(variantSuffix, QLatin1String(plainSuffix));
            const QString path = pathOfFile(plainName);
            if (!path.isEmpty())
                return path;
        }
        return QString();
    }

private slots:
    void iconLoadsAtItsSize_data();
    void iconLoadsAtItsSize();
    void idsOutsideTableGiveNullIcons_data();
    void idsOutsideTableGiveNullIcons();
    void emptyIconsAreTransparent_data();
    void emptyIconsAreTransparent();
    void patternsAreLines();
    void disabledIconsAreGreyAndDiffer();
    void pressedIconsAreDarker();
    void transparentAndWhiteBackgrounds();
    void customCursors_data();
    void customCursors();
    void eraserTipIsAtHotSpot();
    void crossHairsAreCentredOnHotSpot_data();
    void crossHairsAreCentredOnHotSpot();
    void standardCursors_data();
    void standardCursors();
    void splashPicture();
};

void tst_Icons::iconLoadsAtItsSize_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    struct Range {
        int first, last, width, height;
    };
    const Range ranges[] = {
        {0, 31, 32, 32},    // gallery menu
        {32, 34, 15, 28},   // header expander
        {35, 37, 15, 46},   // header collapser
        {38, 40, 48, 28},   // home corner
        {41, 43, 48, 46},   // home corner, headers expanded
        {44, 44, 15, 11},   // horizontal split
        {45, 45, 11, 15},   // vertical split
        {46, 48, 48, 26},   // colour wells
        {49, 54, 24, 24},   // bold, italic, underline
        {55, 60, 24, 26},   // alignments
        {61, 72, 24, 24},   // overline .. alternate font
        {73, 78, 32, 32},   // posted-note buttons
        {79, 120, 24, 24},  // data tool strip
        {121, 126, 68, 16}, // calculator modes
        {127, 130, 33, 19}, // degrees and radians
        {131, 132, 10, 10}, // x and y registers
        {133, 160, 26, 20}, // plot tools
        {161, 172, 32, 32}, // align choices
        {173, 183, 26, 20}, // eraser, zoom and transparent drawing tools
        {184, 186, 32, 19}, // interior, axis swap, axis options
        {187, 188, 19, 13}, // show and hide plot tools
        {189, 189, 14, 20}, // extract data
        {190, 190, 138, 92}, {191, 191, 55, 166}, {192, 192, 24, 18}, {193, 193, 16, 16}, // application icon
        {194, 195, 32, 32},                                                               // patterns
        {196, 213, 16, 16},                                                               // tool bar
        {214, 214, 8, 16}, // last empty tool-bar icon
    };
    int expectedNext = 0;
    for (const Range &range : ranges) {
        QCOMPARE(range.first, expectedNext);
        for (int id = range.first; id <= range.last; ++id)
            QTest::addRow("%d %s", id, qPrintable(FileName(icons.getPath(static_cast<MPIcons::IconId>(id)))))
                << id << range.width << range.height;
        expectedNext = range.last + 1;
    }
    QCOMPARE(expectedNext, 215);
}

void tst_Icons::iconLoadsAtItsSize()
{
    QFETCH(int, id);
    QFETCH(int, width);
    QFETCH(int, height);
    const auto iconId = static_cast<MPIcons::IconId>(id);
    const QString path = icons.getPath(iconId);
    QVERIFY(path.startsWith(QLatin1String(":/")));

    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(width, height));

    const QIcon icon = MPApplication::instance()->getMPIcon(iconId);
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(width, height)));
    QCOMPARE(icon.pixmap(QSize(width, height)).size(), QSize(width, height));
}

void tst_Icons::idsOutsideTableGiveNullIcons_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("one past the table") << 215;
    QTest::newRow("negative") << -1;
}

void tst_Icons::idsOutsideTableGiveNullIcons()
{
    QFETCH(int, id);
    QVERIFY(MPApplication::instance()->getMPIcon(static_cast<MPIcons::IconId>(id)).isNull());
    QVERIFY(icons.getIcon(static_cast<MPIcons::IconId>(id)).isNull());
}

void tst_Icons::emptyIconsAreTransparent_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("16x16") << int(MPIcons::Empty16);
    QTest::newRow("8x16") << int(MPIcons::Empty8x16);
}

void tst_Icons::emptyIconsAreTransparent()
{
    QFETCH(int, id);
    const QImage image = LoadArgb(icons.getPath(static_cast<MPIcons::IconId>(id)));
    QVERIFY(!image.isNull());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
    }
}

// The plot picture makes bitmaps of the two patterns, so they must be plain
// lines of two colours: each row (horizontal) or column (vertical) is one colour,
// and both colours occur.
void tst_Icons::patternsAreLines()
{
    for (const bool horizontal : {true, false}) {
        const QImage image =
            LoadArgb(icons.getPath(horizontal ? MPIcons::HorizontalPattern32 : MPIcons::VerticalPattern32));
        QCOMPARE(image.size(), QSize(32, 32));
        const QImage bits = QBitmap::fromImage(image).toImage().convertToFormat(QImage::Format_ARGB32);
        int lines = 0;
        for (int i = 0; i < 32; ++i) {
            const QRgb first = horizontal ? bits.pixel(0, i) : bits.pixel(i, 0);
            for (int j = 1; j < 32; ++j)
                QCOMPARE(horizontal ? bits.pixel(j, i) : bits.pixel(i, j), first);
            if (qGray(first) < 128)
                ++lines;
        }
        QVERIFY2(lines > 0 && lines < 32, qPrintable(QString::number(lines)));
    }
}

// Every "_Disabled" and "_Off" picture is colourless and differs from the normal one.
void tst_Icons::disabledIconsAreGreyAndDiffer()
{
    int checked = 0;
    for (int id = 0; id < MPIcons::IconCount; ++id) {
        const QString path = icons.getPath(static_cast<MPIcons::IconId>(id));
        const QString name = FileName(path);
        const QString suffix = name.contains(QLatin1String("_Disabled")) ? QStringLiteral("_Disabled")
                               : name.contains(QLatin1String("_Off."))   ? QStringLiteral("_Off")
                                                                         : QString();
        if (suffix.isEmpty())
            continue;
        const QString normalPath = plainFormOf(name, suffix);
        QVERIFY2(!normalPath.isEmpty(), qPrintable(name));
        const QImage image = LoadArgb(path);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) > 0)
                    QVERIFY2(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c), qPrintable(name));
            }
        }
        QVERIFY2(image != LoadArgb(normalPath), qPrintable(name));
        ++checked;
    }
    // 2 header, 2 home, 1 well, 2 note, 14 data tool and 3 plot tool pictures
    QCOMPARE(checked, 24);
}

// A pressed button looks sunk: darker than the same button up.
void tst_Icons::pressedIconsAreDarker()
{
    int checked = 0;
    for (int id = 0; id < MPIcons::IconCount; ++id) {
        const QString path = icons.getPath(static_cast<MPIcons::IconId>(id));
        const QString name = FileName(path);
        if (!name.contains(QLatin1String("_Pressed")) && name != QLatin1String("Color_Well_Selected.png"))
            continue;
        const QString upPath =
            plainFormOf(name, name.contains(QLatin1String("_Pressed")) ? QStringLiteral("_Pressed")
                                                                       : QStringLiteral("_Selected"));
        QVERIFY2(!upPath.isEmpty(), qPrintable(name));
        QVERIFY2(MeanLightness(LoadArgb(path)) < MeanLightness(LoadArgb(upPath)) - 5, qPrintable(name));
        ++checked;
    }
    // 4 header, 12 text style, 1 well, 2 note and 14 data tool pictures
    QCOMPARE(checked, 33);
}

// "_Transparent" choices show through at their corners; "_White" ones are white there.
void tst_Icons::transparentAndWhiteBackgrounds()
{
    int transparent = 0, white = 0;
    for (int id = 0; id < MPIcons::IconCount; ++id) {
        const QString path = icons.getPath(static_cast<MPIcons::IconId>(id));
        const QImage image = LoadArgb(path);
        const QList<QRgb> corners{image.pixel(0, 0), image.pixel(image.width() - 1, 0),
                                  image.pixel(0, image.height() - 1),
                                  image.pixel(image.width() - 1, image.height() - 1)};
        if (path.endsWith(QLatin1String("_Transparent.png"))) {
            for (QRgb c : corners)
                QCOMPARE(qAlpha(c), 0);
            ++transparent;
        } else if (path.endsWith(QLatin1String("_White.png"))) {
            for (QRgb c : corners)
                QCOMPARE(c, qRgba(255, 255, 255, 255));
            ++white;
        }
    }
    QCOMPARE(transparent, 12);
    QCOMPARE(white, 6);
}

void tst_Icons::customCursors_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("eraser") << int(MPCursors::Eraser) << QPoint(11, 21);
    QTest::newRow("identify") << int(MPCursors::Identify) << QPoint(15, 15);
    QTest::newRow("zoom in") << int(MPCursors::ZoomIn) << QPoint(16, 16);
    QTest::newRow("zoom out") << int(MPCursors::ZoomOut) << QPoint(16, 16);
    QTest::newRow("create object") << int(MPCursors::CreateObject) << QPoint(16, 16);
    QTest::newRow("data select") << int(MPCursors::DataSelect) << QPoint(16, 16);
}

void tst_Icons::customCursors()
{
    QFETCH(int, id);
    QFETCH(QPoint, hotSpot);
    const QCursor cursor = MPApplication::instance()->getMPCursor(static_cast<MPCursors::CursorId>(id));
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
    QCOMPARE(cursor.hotSpot(), hotSpot);
    const QImage image(MPCursors().getCursorInfo(static_cast<MPCursors::CursorId>(id)).imagePath);
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.hasAlphaChannel());
}

// The eraser rubs with its lowest corner, which sits on the hot spot.
void tst_Icons::eraserTipIsAtHotSpot()
{
    const QImage image = LoadArgb(MPCursors().getCursorInfo(MPCursors::Eraser).imagePath);
    int lowest = -1;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(image.pixel(x, y)) > 128)
                lowest = y;
        }
    }
    // the tip's rim may reach a pixel or two below the hot spot
    QVERIFY2(lowest >= 21 && lowest <= 23, qPrintable(QString::number(lowest)));
    bool inkAtTip = false;
    for (int y = 20; y <= 22; ++y) {
        for (int x = 10; x <= 12; ++x)
            inkAtTip = inkAtTip || qAlpha(image.pixel(x, y)) > 128;
    }
    QVERIFY(inkAtTip);
}

void tst_Icons::crossHairsAreCentredOnHotSpot_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QPointF>("centre");
    // the centre of hot-spot pixel (x, y) is (x + 0.5, y + 0.5)
    QTest::newRow("identify") << int(MPCursors::Identify) << QPointF(15.5, 15.5);
    QTest::newRow("create object") << int(MPCursors::CreateObject) << QPointF(16.5, 16.5);
}

void tst_Icons::crossHairsAreCentredOnHotSpot()
{
    QFETCH(int, id);
    QFETCH(QPointF, centre);
    const QPointF ink =
        InkCentre(LoadArgb(MPCursors().getCursorInfo(static_cast<MPCursors::CursorId>(id)).imagePath));
    QVERIFY2(qAbs(ink.x() - centre.x()) < 0.3 && qAbs(ink.y() - centre.y()) < 0.3,
             qPrintable(QStringLiteral("%1,%2").arg(ink.x()).arg(ink.y())));
}

void tst_Icons::standardCursors_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("shape");
    QTest::newRow("0") << 0 << int(Qt::ArrowCursor);
    QTest::newRow("7") << 7 << int(Qt::ArrowCursor);
    QTest::newRow("-6") << -6 << int(Qt::ArrowCursor);
    QTest::newRow("-1 arrow") << -1 << int(Qt::ArrowCursor);
    QTest::newRow("-2 I-beam") << -2 << int(Qt::IBeamCursor);
    QTest::newRow("-3 cross") << -3 << int(Qt::CrossCursor);
    QTest::newRow("-4 horizontal resize") << -4 << int(Qt::SizeHorCursor);
    QTest::newRow("-5 vertical resize") << -5 << int(Qt::SizeVerCursor);
}

void tst_Icons::standardCursors()
{
    QFETCH(int, id);
    QFETCH(int, shape);
    QCOMPARE(int(MPApplication::instance()->getMPCursor(static_cast<MPCursors::CursorId>(id)).shape()),
             shape);
}

// The splash screen writes its version and build date in black with baselines at
// (20, 138) and (20, 162), so the picture must be light behind them.
void tst_Icons::splashPicture()
{
    const QImage image = LoadArgb(QStringLiteral(":/app/resources/app/SplashScreen.png"));
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 260 && image.height() >= 170);
    for (int y = 120; y <= 168; ++y) {
        for (int x = 20; x <= 240; ++x) {
            const QRgb c = image.pixel(x, y);
            QCOMPARE(qAlpha(c), 255);
            QVERIFY2(qGray(c) > 200, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(!QPixmap(QStringLiteral(":/app/resources/app/SplashScreen.png")).isNull());
}

MP_TEST_MAIN(tst_Icons)

#include "tst_icons.moc"
