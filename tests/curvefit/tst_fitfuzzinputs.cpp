#include "FitFuzzBody.h"
#include "support/MPTestMain.h"

#include <QDir>

// The stored inputs of the curve-fit fuzz target (seeds and every input that
// once broke a routine) run through it again: no routine may leave a value
// that is not finite.
class TestFitFuzzInputs : public QObject
{
    Q_OBJECT
private slots:
    void storedInputs_data();
    void storedInputs();
};

void TestFitFuzzInputs::storedInputs_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/../curvefit/data/fuzz"));
    const QStringList names = dir.entryList({"*.bin"}, QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestFitFuzzInputs::storedInputs()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.isEmpty());
    FitFuzz::stopOnFailure() = false;
    FitFuzz::failureCount() = 0;
    FitFuzz::runOne(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    QCOMPARE(FitFuzz::failureCount(), 0);
}

MP_TEST_MAIN(TestFitFuzzInputs)
#include "tst_fitfuzzinputs.moc"
