#include "PlotFitFuzzBody.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QMessageBox>

// The stored inputs of the plot-fit fuzz target run through it again: the
// order list stays sound and no curve keeps a value that is not finite. Each
// runs on plots as the program makes them and on the plain axes of the
// target's plots, where it may have been found.
class TestPlotFitFuzzInputs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    }
    void cleanupTestCase() { MPApplication::setMessageBoxHook(nullptr); }

    void storedInputs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("plainAxes");
        const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/../curvefit/data/plotfitfuzz"));
        const QStringList names = dir.entryList({"*.bin"}, QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name)) << dir.filePath(name) << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" plain axes"))) << dir.filePath(name) << true;
        }
    }

    void storedInputs()
    {
        QFETCH(QString, path);
        QFETCH(bool, plainAxes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.isEmpty());
        PlotFitFuzz::stopOnFailure() = false;
        PlotFitFuzz::failureCount() = 0;
        // New plots start from the master settings.
        PlotSettings &master = GetMasterPlotSettings();
        const PlotSettings saved = master;
        if (plainAxes)
            PlotFitFuzz::plainAxes(master);
        PlotFitFuzz::runOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        master = saved;
        QCOMPARE(PlotFitFuzz::failureCount(), 0);
    }

    // The fuzz target's bound on wide point counts leaves the counts within
    // it as they are and brings every other one within it, sign kept.
    void boundedPointCounts_data()
    {
        QTest::addColumn<qint64>("wide");
        QTest::addColumn<bool>("kept");
        for (qint64 w : {0, 1, 2, 3, -1, -2, 199, int(PlotFitFuzz::FuzzCountLimit), -int(PlotFitFuzz::FuzzCountLimit)})
            QTest::newRow(qPrintable(QString::number(w))) << w << true;
        for (qint64 w : {qint64(PlotFitFuzz::FuzzCountLimit) + 1, qint64(1000000), qint64(INT32_MAX), qint64(-1000001),
                         qint64(INT32_MIN)})
            QTest::newRow(qPrintable(QString::number(w))) << w << false;
    }
    void boundedPointCounts()
    {
        QFETCH(qint64, wide);
        QFETCH(bool, kept);
        const uint32_t bits = uint32_t(int32_t(wide));
        const uint8_t bytes[4] = {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
        PlotFitFuzz::Input unbounded{bytes, 4};
        QCOMPARE(qint64(unbounded.pointCount()), wide);
        PlotFitFuzz::Input bounded{bytes, 4, PlotFitFuzz::FuzzCountLimit};
        const int count = bounded.pointCount();
        if (kept)
            QCOMPARE(qint64(count), wide);
        else
            QVERIFY2(std::abs(count) <= PlotFitFuzz::FuzzCountLimit && (count == 0 || (count < 0) == (wide < 0)),
                     qPrintable(QString::number(count)));
    }

    // Inputs from a fixed generator beside the stored ones, each through the
    // Curve Fit dialog and, read as the fuzz target reads them, mostly
    // through fits added as the accepted dialog adds them.
    void generatedInputs_data()
    {
        QTest::addColumn<bool>("byChoice");
        QTest::newRow("dialog") << false;
        QTest::newRow("dialog or accepted fits") << true;
    }
    void generatedInputs()
    {
        QFETCH(bool, byChoice);
        PlotFitFuzz::stopOnFailure() = false;
        PlotFitFuzz::failureCount() = 0;
        quint32 state = 12345;
        for (int run = 0; run < 300; ++run) {
            QByteArray bytes(160, '\0');
            for (char &b : bytes) {
                state = state * 1664525u + 1013904223u;
                b = char(state >> 24);
            }
            PlotFitFuzz::runOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()),
                                PlotFitFuzz::PlotWindows(), 0, byChoice);
        }
        QCOMPARE(PlotFitFuzz::failureCount(), 0);
    }
};

MP_TEST_MAIN(TestPlotFitFuzzInputs)
#include "tst_plotfitfuzzinputs.moc"
