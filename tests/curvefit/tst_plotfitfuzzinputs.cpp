#include "PlotFitFuzzBody.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QMessageBox>

// The stored inputs of the plot-fit fuzz target run through it again: the
// order list stays sound and no curve keeps a value that is not finite.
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
        const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/../curvefit/data/plotfitfuzz"));
        const QStringList names = dir.entryList({"*.bin"}, QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }

    void storedInputs()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(!bytes.isEmpty());
        PlotFitFuzz::stopOnFailure() = false;
        PlotFitFuzz::failureCount() = 0;
        PlotFitFuzz::runOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        QCOMPARE(PlotFitFuzz::failureCount(), 0);
    }

    // Inputs from a fixed generator beside the stored ones.
    void generatedInputs()
    {
        PlotFitFuzz::stopOnFailure() = false;
        PlotFitFuzz::failureCount() = 0;
        quint32 state = 12345;
        for (int run = 0; run < 300; ++run) {
            QByteArray bytes(160, '\0');
            for (char &b : bytes) {
                state = state * 1664525u + 1013904223u;
                b = char(state >> 24);
            }
            PlotFitFuzz::runOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
        }
        QCOMPARE(PlotFitFuzz::failureCount(), 0);
    }
};

MP_TEST_MAIN(TestPlotFitFuzzInputs)
#include "tst_plotfitfuzzinputs.moc"
