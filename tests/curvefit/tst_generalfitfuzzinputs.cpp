#include "GeneralFitFuzzBody.h"
#include "shell/MessageCatcher.h"
#include "support/MPTestMain.h"

#include <QDir>

// The stored inputs of the general-fit fuzz targets (seeds and every input
// that once broke a promise) run through them again. The file name's first
// word names the target: table, compiler or fit.
class TestGeneralFitFuzzInputs : public QObject
{
    Q_OBJECT
private slots:
    void storedInputs_data();
    void storedInputs();
};

void TestGeneralFitFuzzInputs::storedInputs_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/../curvefit/data/generalfitfuzz"));
    const QStringList names = dir.entryList({"*.bin"}, QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestGeneralFitFuzzInputs::storedInputs()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    const size_t size = size_t(bytes.size());
    FitFuzz::stopOnFailure() = false;
    FitFuzz::failureCount() = 0;
    MessageCatcher quiet;
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1String("table")))
        GeneralFitFuzz::runTable(data, size);
    else if (name.startsWith(QLatin1String("compiler")))
        GeneralFitFuzz::runCompiler(data, size);
    else
        GeneralFitFuzz::runFit(data, size);
    QCOMPARE(FitFuzz::failureCount(), 0);
}

MP_TEST_MAIN(TestGeneralFitFuzzInputs)
#include "tst_generalfitfuzzinputs.moc"
