/*
 * Checks the brushes made from two families of fill codes, one for objects and one with its own
 * numbering called variable here. Each family is tested through a function taking two colours and
 * a rectangle, which can also give gradients, and through a simpler one taking a single colour.
 * Shared helpers add the columns and gradient rows and compare the brushes, so both families are
 * held to the same rules. The remaining tests cover unknown codes, the scaling of patterns with
 * the resolution, and the painted result of a gradient.
 */
#include "core/FillPatterns.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

// QTest columns and QFETCH pass values through the meta type system, which has to know the enum.
Q_DECLARE_METATYPE(Qt::BrushStyle)

class tst_FillPatterns : public QObject
{
    Q_OBJECT

    const QColor red{Qt::red};
    // Red is passed as the first colour and blue as the second throughout, so the colour of a
    // brush tells which argument was used.
    const QColor blue{Qt::blue};
    // The offset is not zero and the sides differ, so mixed-up axes or a forgotten origin change
    // the expected points.
    const QRectF rect{10, 20, 100, 40};

    static void addStyleColumns()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<Qt::BrushStyle>("style");
        QTest::addColumn<bool>("second");
    }

    // An identity transform is right only for resolutions that give a scale of 1, so callers pass
    // 72.
    static void checkBrush(const QBrush &brush, Qt::BrushStyle style, const QColor &color)
    {
        QCOMPARE(brush.style(), style);
        QCOMPARE(brush.color(), color);
        QVERIFY(brush.transform().isIdentity());
    }

    static void checkGradient(const QBrush &brush, QPointF start, QPointF end, const QColor &startColor,
                              const QColor &endColor)
    {
        // This check must come before the cast below: gradient() returns a base pointer, and only
        // a linear gradient may be read as QLinearGradient. When it fails, QCOMPARE returns from
        // this helper, but the calling test goes on.
        QCOMPARE(brush.style(), Qt::LinearGradientPattern);
        const auto *g = static_cast<const QLinearGradient *>(brush.gradient());
        QCOMPARE(g->start(), start);
        QCOMPARE(g->finalStop(), end);
        const QGradientStops stops = g->stops();
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops[0], QGradientStop(0.0, startColor));
        QCOMPARE(stops[1], QGradientStop(1.0, endColor));
    }

    // Both families list their eight directions in the same order and differ only in the first
    // code, 16 for objects and 14 for the variable one.
    static void addGradientRows(int firstCode)
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        // On (10, 20, 100, 40): middle (60, 40), right 110, bottom 60.
        QTest::newRow("left to right") << firstCode << QPointF(10, 40) << QPointF(110, 40);
        QTest::newRow("right to left") << firstCode + 1 << QPointF(110, 40) << QPointF(10, 40);
        QTest::newRow("top to bottom") << firstCode + 2 << QPointF(60, 20) << QPointF(60, 60);
        QTest::newRow("bottom to top") << firstCode + 3 << QPointF(60, 60) << QPointF(60, 20);
        QTest::newRow("top left to bottom right") << firstCode + 4 << QPointF(10, 20) << QPointF(110, 60);
        QTest::newRow("bottom right to top left") << firstCode + 5 << QPointF(110, 60) << QPointF(10, 20);
        QTest::newRow("bottom left to top right") << firstCode + 6 << QPointF(10, 60) << QPointF(110, 20);
        QTest::newRow("top right to bottom left") << firstCode + 7 << QPointF(110, 20) << QPointF(10, 60);
    }

private slots:
    void objectFamily_data()
    {
        addStyleColumns();
        const Qt::BrushStyle styles[16] = {Qt::NoBrush,       Qt::SolidPattern,  Qt::Dense1Pattern, Qt::Dense2Pattern,
                                           Qt::Dense3Pattern, Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern,
                                           Qt::SolidPattern,  Qt::Dense7Pattern, Qt::HorPattern,    Qt::VerPattern,
                                           Qt::CrossPattern,  Qt::BDiagPattern,  Qt::FDiagPattern,  Qt::DiagCrossPattern};
        // Code 8 is the one solid fill that takes the second colour. Code 1 is also solid but uses
        // the first.
        for (int code = 0; code < 16; ++code)
            QTest::newRow(qPrintable(QString::number(code))) << code << styles[code] << (code == 8);
    }

    void objectFamily()
    {
        QFETCH(int, code);
        QFETCH(Qt::BrushStyle, style);
        QFETCH(bool, second);
        checkBrush(getFillPattern(code, red, blue, 72, rect), style, second ? blue : red);
        // This function receives one colour only, so even code 8 comes out red.
        checkBrush(buildPatternBrush(code, red, 72), style, red);
    }

    void variableFamily_data()
    {
        addStyleColumns();
        const Qt::BrushStyle styles[14] = {Qt::Dense4Pattern,    Qt::Dense6Pattern, Qt::Dense7Pattern, Qt::SolidPattern,
                                           Qt::FDiagPattern,     Qt::BDiagPattern,  Qt::HorPattern,    Qt::VerPattern,
                                           Qt::DiagCrossPattern, Qt::SolidPattern,  Qt::Dense5Pattern, Qt::CrossPattern,
                                           Qt::Dense3Pattern,    Qt::Dense2Pattern};
        for (int code = 0; code < 14; ++code)
            QTest::newRow(qPrintable(QString::number(code))) << code << styles[code] << (code == 3);
        // Codes 14 to 21 are gradients and have their own test. After them, 22 and 23 give no fill
        // but still carry the first colour, which checkBrush compares.
        QTest::newRow("22") << 22 << Qt::NoBrush << false;
        QTest::newRow("23") << 23 << Qt::NoBrush << false;
    }

    void variableFamily()
    {
        QFETCH(int, code);
        QFETCH(Qt::BrushStyle, style);
        QFETCH(bool, second);
        checkBrush(getVarFillPattern(code, red, blue, 72, rect), style, second ? blue : red);
        checkBrush(buildVarPatternBrush(code, red, 72), style, red);
    }

    void codesOutsideTheFamiliesAreEmpty()
    {
        // Comparing with QBrush() also covers colour and transform, so unknown codes must give
        // neither the passed colour nor a scale, even at 300 dpi.
        for (int code : {24, -1, 1000}) {
            QCOMPARE(getFillPattern(code, red, blue, 300, rect), QBrush());
            QCOMPARE(getVarFillPattern(code, red, blue, 300, rect), QBrush());
        }
        // The gradients exist only where there is a rectangle.
        QCOMPARE(buildPatternBrush(16, red, 72), QBrush());
        QCOMPARE(buildPatternBrush(23, red, 72), QBrush());
        QCOMPARE(buildVarPatternBrush(14, red, 72), QBrush());
        QCOMPARE(buildVarPatternBrush(21, red, 72), QBrush());
        QCOMPARE(buildVarPatternBrush(24, red, 72), QBrush());
    }

    void objectGradients_data() { addGradientRows(16); }

    void objectGradients()
    {
        QFETCH(int, code);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        // Blue comes before red because the gradient starts with the second colour and ends with
        // the first.
        checkGradient(getFillPattern(code, red, blue, 300, rect), start, end, blue, red);
    }

    void variableGradients_data() { addGradientRows(14); }

    void variableGradients()
    {
        QFETCH(int, code);
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        const QBrush brush = getVarFillPattern(code, red, blue, 300, rect);
        checkGradient(brush, start, end, blue, red);
        // At 300 dpi a pattern would be scaled by 4. A gradient already has its points in the
        // coordinates of the rectangle, so a scale would move it away.
        QVERIFY(brush.transform().isIdentity());
    }

    void patternPixelsAreOnePointAboveScreenResolution_data()
    {
        QTest::addColumn<double>("resolution");
        QTest::addColumn<double>("scale");
        // Whole device dots, the nearest to a point.
        QTest::newRow("300") << 300.0 << 4.0;
        // The scale is resolution / 72 rounded to a whole number: 1400 / 72 = 19.44 gives 19, 110
        // / 72 = 1.53 gives 2 and 100 / 72 = 1.39 gives 1. It never drops below 1, so resolution 0
        // is accepted.
        QTest::newRow("1400") << 1400.0 << 19.0;
        QTest::newRow("110") << 110.0 << 2.0;
        QTest::newRow("100") << 100.0 << 1.0;
        QTest::newRow("144") << 144.0 << 2.0;
        QTest::newRow("72") << 72.0 << 1.0;
        QTest::newRow("50") << 50.0 << 1.0;
        QTest::newRow("0") << 0.0 << 1.0;
    }

    void patternPixelsAreOnePointAboveScreenResolution()
    {
        QFETCH(double, resolution);
        QFETCH(double, scale);
        const QTransform expected = QTransform::fromScale(scale, scale);
        QCOMPARE(getFillPattern(10, red, blue, resolution, rect).transform(), expected);
        QCOMPARE(getVarFillPattern(6, red, blue, resolution, rect).transform(), expected);
        // Code 8 is a solid fill, where a scale has no visible effect, yet it is set there as
        // well.
        QCOMPARE(buildPatternBrush(8, red, resolution).transform(), expected);
    }

    void gradientFillsFromSecondToFirstColour()
    {
        QImage image(100, 10, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The gradient spans exactly the filled area, so a column's position gives its colour
        // directly.
        painter.fillRect(QRectF(0, 0, 100, 10), getFillPattern(16, red, blue, 72, QRectF(0, 0, 100, 10)));
        painter.end();
        auto near = [&image](int x, int r, int b) {
            // Colours are taken at pixel centres: column 50 lies at 50.5 of 100, about 129 red and
            // 126 blue. The tolerance of 6 covers that and rounding in the gradient.
            const QColor c = image.pixelColor(x, 5);
            return qAbs(c.red() - r) <= 6 && qAbs(c.blue() - b) <= 6 && c.green() == 0;
        };
        QVERIFY(near(0, 0, 255));
        QVERIFY(near(99, 255, 0));
        QVERIFY(near(50, 128, 128));
    }
};

QTEST_GUILESS_MAIN(tst_FillPatterns)
#include "tst_fillpatterns.moc"
