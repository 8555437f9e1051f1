#include "plot/objects/DrawObjectFixtures.h"
#include "DrawObjectFuzzing.h"
#include "support/MPTestMain.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The seeds of the drawing-object fuzz target, one of every kind and some
// damaged ones, and the inputs kept from its runs.
class tst_DrawObjectFuzzInputs : public QObject
{
    Q_OBJECT
private slots:
    void inputs_data();
    void inputs();
};

namespace
{

QByteArray holderInput(short type, AbstractPObject *object, short flags = 0)
{
    PlotObject holder;
    if (object)
        holder.setObjectData(object);
    holder.setFlags(flags);
    return PlotFuzzing::holderBytes(type, holder);
}

// What the factory makes for a type code, before any record is read.
AbstractPObject *emptyOf(int type)
{
    PlotObject holder;
    holder.setObjectData(type);
    return holder.getObject()->clone();
}

void keepSeed(const QByteArray &bytes)
{
    const QString dir = qEnvironmentVariable("MP_FUZZ_SEED_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir + "/drawobjects");
    QFile file(dir + "/drawobjects/" + QString(QTest::currentDataTag()).replace(' ', '_') + ".bin");
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

void tst_DrawObjectFuzzInputs::inputs_data()
{
    QTest::addColumn<QByteArray>("input");
    // 1 reads, 0 is refused, -1 a kept input: it must run through whole.
    QTest::addColumn<int>("reads");
    for (int type : DrawObjects::drawingKinds) {
        const QString name = QString::number(type);
        QTest::newRow(qPrintable(name)) << holderInput(short(type), DrawObjects::sampleObject(type)) << 1;
        QTest::newRow(qPrintable(name + " being created"))
            << holderInput(short(type), DrawObjects::sampleObject(type), 4) << 1;
        QTest::newRow(qPrintable(name + " cut")) << holderInput(short(type), DrawObjects::sampleObject(type)).left(30)
                                                 << 0;
        QTest::newRow(qPrintable(name + " empty")) << holderInput(short(type), emptyOf(type)) << 1;
    }
    // Objects at the plot's page: a flat polyline, a curve with handles far
    // out, a layout object at the first plot window.
    auto *flat = new PolygonObject(DrawObjects::someAttributes());
    flat->setPolyPoints({{100, 3000}, {5000, 3000}, {5000, 3000}});
    flat->finalizeBuildPolygon();
    QTest::newRow("flat polyline") << holderInput(5, flat) << 1;
    auto *curve = new BezierObject(Attributes());
    curve->setBezierPoints({{-9000, 0}, {100, 100}, {9000, 9000}, {0, 0}, {5000, 5000}, {6000, 100}});
    curve->finalizeBuildBezier();
    QTest::newRow("curve with far handles") << holderInput(7, curve) << 1;
    LayoutObjSizeRecord record;
    record.useFrameSize = true;
    record.origin = QPointF(10, 10);
    QTest::newRow("layout of the first plot window") << holderInput(15, new LayoutObject(QRectF(), 0, record, Attributes()))
                                                     << 1;
    // A table is laid out in whole device units from its position: one far
    // off any page is refused rather than rounded past what an int holds.
    const struct {
        const char *name;
        QPointF at;
        int reads;
    } tables[] = {{"table off the page", QPointF(-5000, 900000), 1},
                  {"table far off the page", QPointF(9.3e28, 100), 0},
                  {"table just too far", QPointF(100, -2.0e6), 0},
                  {"table at no number", QPointF(qQNaN(), 100), 0},
                  {"table at infinity", QPointF(100, qInf()), 0}};
    for (const auto &t : tables)
        QTest::newRow(t.name) << holderInput(TableObjectType, new TableObject(t.at, DrawObjects::smallTable(), Attributes()))
                              << t.reads;
    const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/drawobjects/fail"));
    for (const QString &name : dir.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable("kept/" + name)) << file.readAll() << -1;
    }
}

void tst_DrawObjectFuzzInputs::inputs()
{
    QFETCH(QByteArray, input);
    QFETCH(int, reads);
    keepSeed(input);
    const bool read = DrawObjectFuzzing::exerciseInput(input);
    if (reads >= 0)
        QCOMPARE(read, reads == 1);
}

MP_TEST_MAIN(tst_DrawObjectFuzzInputs)
#include "tst_drawobjectfuzzinputs.moc"
