/*
 * Fits generated data with the curve-fit routines, samples each result into a Curve, checks the
 * samples against the data and paints both into a PNG. Each test follows the same path: build
 * data, fit, sample, checkFollows, then picture. The fitting calls return true on failure, so
 * every one is wrapped in a negated QVERIFY. A failed check inside checkFollows returns from that
 * helper alone, so the test is marked failed but still goes on to save its picture.
 */
#include "CurveFitFixtures.h"
#include "curvefit/FitCurves.h"
#include "curvefit/LeastSquares.h"
#include "curvefit/Lowess.h"
#include "curvefit/SplineFit.h"
#include "data/columns/RegInfo.h"
#include "data/columns/WeightInfo.h"
#include "support/MPTestMain.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

using namespace CurveFitFixtures;

// Each kind's sampled curve drawn over its data into an image, saved in a
// temporary folder (kept when MP_KEEP_FIT_PICTURES is set): the curves must
// follow their data and hold no undefined point.
class TestFitPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void leastSquaresCurves_data();
    void leastSquaresCurves();
    void nodeCurves_data();
    void nodeCurves();
    void lowessCurves();

private:
    // Created with the test object; initTestCase must run first to decide whether its contents
    // survive the destructor.
    QTemporaryDir folder;
};

namespace
{

// One sampled polyline; x and y run in parallel and must have the same length.
struct Curve {
    QVector<double> x;
    QVector<double> y;
    QColor colour;
};

// Data as dots and curves as polylines, every one mapped into the same frame.
QImage picture(const QVector<DataPair> &data, const QVector<Curve> &curves)
{
    // The frame comes from the data alone, so a curve that overshoots far enough runs out of the
    // image. The data must not be empty and needs at least two different x and two different y
    // values, since both ranges become divisors.
    double x0 = data.first().x, x1 = x0, y0 = data.first().y, y1 = y0;
    for (const DataPair &p : data) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const double pad = 0.1 * (y1 - y0);
    y0 -= pad;
    y1 += pad;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto at = [&](double x, double y) {
        // Image y grows downwards, hence the subtraction: the lowest framed y lands on row 280 and
        // the highest on row 20, while x spans columns 20 to 380.
        return QPointF(20 + 360 * (x - x0) / (x1 - x0), 280 - 260 * (y - y0) / (y1 - y0));
    };
    // Curves go first so that the dots stay visible on top of them.
    for (const Curve &c : curves) {
        QPainterPath path;
        for (int i = 0; i < c.x.size(); ++i)
            i == 0 ? path.moveTo(at(c.x.at(i), c.y.at(i))) : path.lineTo(at(c.x.at(i), c.y.at(i)));
        painter.setPen(QPen(c.colour, 2));
        painter.drawPath(path);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    for (const DataPair &p : data)
        painter.drawEllipse(at(p.x, p.y), 3, 3);
    return image;
}

// Every point defined, and the curve within tolerance of each data point.
void checkFollows(const Curve &c, const QVector<DataPair> &data, double tolerance, const QSet<int> &skip = {})
{
    QVERIFY(c.x.size() >= 2 && c.x.size() == c.y.size());
    for (int i = 0; i < c.x.size(); ++i)
        QVERIFY(defined(c.x.at(i)) && defined(c.y.at(i)) && std::fabs(c.y.at(i)) < Marker);
    for (int i = 0; i < data.size(); ++i) {
        if (skip.contains(i))
            continue;
        // The curve need not have a sample at the data's x; its value there is looked up between
        // the sampled points.
        double y = 0;
        QVERIFY(!interpolateFitValue(c.x, c.y, data.at(i).x, y));
        QVERIFY2(std::fabs(y - data.at(i).y) <= tolerance,
                 qPrintable(QString("point %1: curve %2, data %3").arg(i).arg(y).arg(data.at(i).y)));
    }
}

double jitter(int i)
{
    // Depends on the index alone, so data and pictures repeat on every run; the size never exceeds
    // 0.04, and index 0 gives exactly 0.
    return 0.04 * std::sin(12.9898 * i + 78.233 * i * i);
}

} // namespace

void TestFitPictures::initTestCase()
{
    QVERIFY(folder.isValid());
    // A variable that is set but empty counts as empty, so the folder is then removed as well.
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_FIT_PICTURES"));
    qInfo("pictures in %s", qPrintable(folder.path()));
}

void TestFitPictures::leastSquaresCurves_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("order");
    QTest::newRow("line") << int(RegInfo::Linear) << 1;
    QTest::newRow("cubic") << int(RegInfo::Polynomial) << 3;
    QTest::newRow("exponential") << int(RegInfo::Exponential) << 1;
    QTest::newRow("power") << int(RegInfo::Power) << 1;
}

void TestFitPictures::leastSquaresCurves()
{
    QFETCH(int, kind);
    QFETCH(int, order);
    QVector<DataPair> data;
    for (int i = 0; i < 15; ++i) {
        // x runs from 0.5 to 6.1 and stays positive, which the logarithm of the power row needs.
        const double x = 0.5 + 0.4 * i;
        // Line, cubic and exponential are picked by the kind's own number, so their order here
        // must match the RegInfo values; only the power shape has its index mapped.
        const double shapes[] = {1 + 0.8 * x, 2 - 3 * x + 1.2 * x * x - 0.12 * x * x * x, 0.5 * std::exp(0.55 * x),
                                 1.5 * std::pow(x, 1.4)};
        data << DataPair(x, shapes[kind == RegInfo::Power ? 3 : kind] * (1 + jitter(i)));
    }
    // The fit works on a copy made linear: y = a exp(b x) becomes ln y = ln a + b x, and y = a x^b
    // becomes ln y = ln a + b ln x. The untouched data serve for the later comparison.
    QVector<DataPair> pairs = data;
    for (DataPair &p : pairs) {
        if (kind == RegInfo::Exponential || kind == RegInfo::Power)
            p.y = std::log(p.y);
        if (kind == RegInfo::Power)
            p.x = std::log(p.x);
    }
    RegInfo fit(kind);
    fit.order = order;
    fit.coefficients = freshSlots();
    QVERIFY(!(kind == RegInfo::Polynomial ? polyFit(pairs, fit.coefficients, order)
                                          : simpleLinearFit(pairs, fit.coefficients)));
    // The intercept found is ln a, so it is turned back into a before the curve is sampled in the
    // original units.
    if (kind == RegInfo::Exponential || kind == RegInfo::Power)
        fit.coefficients[0] = std::exp(fit.coefficients.at(0));
    QVERIFY(!calcCorrCoeff(pairs, fit.coefficients, kind, order, false));
    QVERIFY(fit.coefficients.at(CorrelationSlot) > 0.99);
    fit.pointCount = 100;
    QVERIFY(!calcFitPoints(fit, data.first().x, data.last().x, 0, false, false));
    const Curve curve{fit.xPoints, fit.yPoints, Qt::blue};
    // The tolerance scales with the largest value: the line reaches about 5.9, which allows a miss
    // of about 0.6.
    double spread = 0;
    for (const DataPair &p : data)
        spread = std::max(spread, std::fabs(p.y));
    checkFollows(curve, data, 0.1 * spread);
    QVERIFY(picture(data, {curve}).save(folder.filePath(QString("fit-%1.png").arg(QTest::currentDataTag()))));
}

void TestFitPictures::nodeCurves_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("tolerance");
    // Spline and Stineman curves must pass through their nodes; the smooth curve may miss them by
    // up to 0.6.
    QTest::newRow("spline") << int(RegInfo::CubicSpline) << 1e-9;
    QTest::newRow("stineman") << int(RegInfo::Interpolate) << 1e-9;
    QTest::newRow("smooth") << int(RegInfo::Smooth) << 0.6;
}

void TestFitPictures::nodeCurves()
{
    QFETCH(int, kind);
    QFETCH(double, tolerance);
    // Every node is a multiple of 0.1 between 0 and 8, so 81 samples at a step of 0.1 hit them
    // all. A node at 0.75 would fall between two samples and fail the 1e-9 tolerance.
    const QVector<double> x{0, 0.8, 1.5, 2.1, 3.4, 4.0, 5.2, 6.1, 7.5, 8.0};
    const QVector<double> y{1.0, 2.4, 1.2, 1.9, -0.6, 0.4, 2.5, 1.7, -0.9, 0.3};
    const int n = x.size();
    // The leading 0 shifts the nodes to start at index 1 for the two solvers; derivs has the same
    // spare slot, which mid(1) drops again.
    QVector<double> tx = QVector<double>{0} + x;
    QVector<double> ty = QVector<double>{0} + y;
    QVector<double> derivs(n + 1, 0.0);
    QVERIFY(!(kind == RegInfo::CubicSpline ? calc_spline(tx.constData(), ty.constData(), n, Marker, Marker, derivs.data())
                                           : calc_interp(tx.constData(), ty.constData(), n, derivs.data())));
    RegInfo fit(kind);
    // On a grid through every node so that the curve's points hit the nodes.
    fit.pointCount = 81;
    QVERIFY(!calcSplineFitPoints(fit, 0, x, y, derivs.mid(1), n, smoothWindow(fit.pointCount)));
    const Curve curve{fit.xPoints, fit.yPoints, Qt::darkGreen};
    const QVector<DataPair> data = pairsOf(x, y);
    checkFollows(curve, data, tolerance);
    QVERIFY(picture(data, {curve}).save(folder.filePath(QString("nodes-%1.png").arg(QTest::currentDataTag()))));
}

void TestFitPictures::lowessCurves()
{
    QVector<DataPair> data;
    for (int i = 0; i < 40; ++i) {
        const double x = 0.25 * i;
        data << DataPair(x, std::sin(0.6 * x) + 0.3 * jitter(i) * 10);
    }
    // The trend stays within -1 and 1 and the noise within 0.12, so these two points, at x = 3 and
    // x = 7.5, stand far outside.
    data[12].y += 3;
    data[30].y -= 3;
    const int n = data.size();
    // Both runs differ only in the last WeightInfo argument, 0 for plain and 2 for robust;
    // residuals is overwritten by the second run and not checked.
    QVector<double> plain(n), robust(n), residuals(n);
    QVERIFY(!lowess(data, n, plain, residuals, WeightInfo(0.3, 0.01, 0)));
    QVERIFY(!lowess(data, n, robust, residuals, WeightInfo(0.3, 0.01, 2)));
    QVector<double> x;
    for (const DataPair &p : data)
        x << p.x;
    const Curve plainCurve{x, plain, Qt::red};
    const Curve robustCurve{x, robust, Qt::blue};
    // Away from the outliers both follow the data; at them the robust curve
    // keeps to the trend and the plain one is pulled.
    checkFollows(plainCurve, data, 0.9, {12, 30});
    checkFollows(robustCurve, data, 0.5, {12, 30});
    for (int i : {12, 30}) {
        const double trend = std::sin(0.6 * data.at(i).x);
        QVERIFY(std::fabs(robust.at(i) - trend) < 0.3);
        // The plain curve has to be worse by a clear margin: with a robust error of 0.1 it must be
        // off by more than 0.3.
        QVERIFY(std::fabs(plain.at(i) - trend) > std::fabs(robust.at(i) - trend) + 0.2);
    }
    QVERIFY(picture(data, {plainCurve, robustCurve}).save(folder.filePath("lowess.png")));
}

MP_TEST_MAIN(TestFitPictures)
#include "tst_fitpictures.moc"
