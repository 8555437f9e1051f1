/*
 * Feeds serialised plot objects and labels to the routines shared with the fuzz targets and checks
 * whether the bytes are accepted. The data functions build small inputs, including cut ones, and
 * append the files found in the test data folder. The test functions first save the input as a
 * seed if that is asked for, so the bytes are on disk before they are exercised.
 */
#include "PlotFuzzing.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The seeds of the plot-object and plot-label fuzz targets, and the inputs
// kept from their runs, go through what the targets do with an input.
class tst_PlotFuzzInputs : public QObject
{
    Q_OBJECT
private slots:
    void holders_data();
    void holders();
    void labels_data();
    void labels();
};

namespace
{

// With a null object the holder stays empty, but the type is still passed on, which gives an input
// whose type has no object behind it.
QByteArray holderInput(short type, AbstractPObject *object, short flags = 0)
{
    PlotObject holder;
    if (object)
        holder.setObjectData(object);
    holder.setFlags(flags);
    return PlotFuzzing::holderBytes(type, holder);
}

QByteArray labelInput(short kind, short id, short rotation, const QString &text)
{
    PlotLabel label;
    // Comes first, so that it cannot overwrite the fields set below.
    label.init();
    label.setText(text);
    label.kind = kind;
    label.labelId = id;
    label.rotation = rotation;
    label.position = QPointF(2500, 3000);
    label.opaque = kind == 0;
    return PlotFuzzing::labelBytes(label);
}

void addKept(const QString &folder)
{
    const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/") + folder);
    // Sorting by name keeps the row order the same on any file system. A folder that does not
    // exist gives an empty list and adds no rows.
    for (const QString &name : dir.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(folder + "/" + name)) << file.readAll() << -1;
    }
}

// Seeds are written out for a fuzz run when MP_FUZZ_SEED_DIR names a folder.
void keepSeed(const char *target, const QByteArray &bytes)
{
    const QString dir = qEnvironmentVariable("MP_FUZZ_SEED_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir + "/" + target);
    QFile file(dir + "/" + target + "/" + QTest::currentDataTag() + ".bin");
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

void tst_PlotFuzzInputs::holders_data()
{
    QTest::addColumn<QByteArray>("input");
    // 1 reads, 0 is refused, -1 a kept input: it must run through whole.
    QTest::addColumn<int>("reads");
    auto *group = new GroupObject(2, GroupObject::UserGroup, Attributes());
    group->frame = QRectF(100, 100, 2000, 2000);
    QTest::newRow("group") << holderInput(10, group) << 1;
    // This group must be accepted by the reader, so a successful read does not prove that group
    // links are free of loops.
    QTest::newRow("group that holds itself") << holderInput(10, new GroupObject(1, GroupObject::LegendGroup, Attributes()))
                                             << 1;
    QTest::newRow("legend box") << holderInput(12, new LegendBoxObject(QRectF(500, 500, 3000, 1000), Attributes()), 4)
                                << 1;
    auto *frame = new PlotDataObject(Attributes());
    frame->axisId = 1;
    QTest::newRow("plot frame") << holderInput(11, frame) << 1;
    QByteArray pie = holderInput(11, new PlotDataObject(Attributes()));
    pie.append(char(1));
    QTest::newRow("plot frame in a pie") << pie << 1;
    QTest::newRow("no object") << holderInput(14, nullptr) << 1;
    // With only 20 bytes left the record ends early, and the reader must refuse it.
    QTest::newRow("cut") << holderInput(12, new LegendBoxObject(Attributes())).left(20) << 0;
    addKept(QStringLiteral("plotobjects/fail"));
}

void tst_PlotFuzzInputs::holders()
{
    QFETCH(QByteArray, input);
    QFETCH(int, reads);
    keepSeed("plotobjects", input);
    const bool read = PlotFuzzing::exerciseHolder(input);
    if (reads >= 0)
        QCOMPARE(read, reads == 1);
}

void tst_PlotFuzzInputs::labels_data()
{
    QTest::addColumn<QByteArray>("input");
    // 1 reads, 0 is refused, -1 a kept input: it must run through whole.
    QTest::addColumn<int>("reads");
    QTest::newRow("opaque text") << labelInput(0, 0, 0, QStringLiteral("Text\\u2")) << 1;
    QTest::newRow("legend entry") << labelInput(1, 3, 0, QStringLiteral("Entry")) << 1;
    QTest::newRow("fill swatch entry") << labelInput(1, -4, 1, QStringLiteral("Swatch")) << 1;
    QTest::newRow("equation") << labelInput(4, 0, 2, QStringLiteral("y = 2x")) << 1;
    QTest::newRow("bubble entry") << (labelInput(7, 1, 0, QStringLiteral("10")) + char(8)) << 1;
    // An id of 400 is read without complaint, as is the negative one of the swatch row, so code
    // that uses a label's id cannot infer its range from a successful read.
    QTest::newRow("id outside the variables") << labelInput(1, 400, 3, QStringLiteral("odd")) << 1;
    QTest::newRow("cut") << labelInput(1, 3, 0, QStringLiteral("Entry")).left(30) << 0;
    addKept(QStringLiteral("plotlabel/fail"));
}

void tst_PlotFuzzInputs::labels()
{
    QFETCH(QByteArray, input);
    QFETCH(int, reads);
    keepSeed("plotlabel", input);
    const bool read = PlotFuzzing::exerciseLabel(input);
    if (reads >= 0)
        QCOMPARE(read, reads == 1);
}

MP_TEST_MAIN(tst_PlotFuzzInputs)
#include "tst_plotfuzzinputs.moc"
