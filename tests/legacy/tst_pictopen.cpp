#include "curvefit/GeneralFitTable.h"
#include "docfiles/OpenPictures.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/MacPictObject.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QUndoStack>
#include <QtTest>

#include <memory>

class tst_PictOpen : public QObject
{
    Q_OBJECT
private slots:
    void fileTakesItsFrame();
    void refusals_data();
    void refusals();
};

namespace
{

std::unique_ptr<PlotWindow> newPlotWindow()
{
    return std::make_unique<PlotWindow>(MPApplication::instance()->getMasterPlotSettings(), GeneralFitTable(), 1,
                                        nullptr);
}

const MacPictObject *onlyPicture(const Plot &plot)
{
    const MacPictObject *found = nullptr;
    for (const PlotObject &object : plot.getObjects())
        if (const auto *p = dynamic_cast<const MacPictObject *>(object.getObject()))
            found = p;
    return found;
}

} // namespace

void tst_PictOpen::fileTakesItsFrame()
{
    const QByteArray pict = readPictFile(QFINDTESTDATA("fixtures/pict/palette.pict"));
    QCOMPARE(pict.size(), 986 - 512);
    auto window = newPlotWindow();
    QCOMPARE(addPictToPlot(window.get(), pict), false);
    const MacPictObject *object = onlyPicture(*window->getPlot());
    QVERIFY(object != nullptr);
    QCOMPARE(object->getPictData(), pict);
    QCOMPARE(object->getSourceFrame(), QRectF(0, 0, 40, 24));
    const QRectF low = window->getPlot()->MapRectRefToLow(object->getBox());
    QCOMPARE(low.size(), QSizeF(40, 24));
    // One undo step takes it away again.
    QCOMPARE(window->undoStack()->count(), 1);
    window->undoStack()->undo();
    QVERIFY(onlyPicture(*window->getPlot()) == nullptr);
}

void tst_PictOpen::refusals_data()
{
    QTest::addColumn<QByteArray>("pict");
    QTest::newRow("no bytes") << QByteArray();
    QTest::newRow("cut header") << QByteArray::fromHex("000000000000");
    QTest::newRow("empty frame") << QByteArray::fromHex("0000 0000 0000 0000 0064 1101 FF");
    QTest::newRow("inverted frame") << QByteArray::fromHex("0000 0064 0064 0000 0000 1101 FF");
}

void tst_PictOpen::refusals()
{
    QFETCH(QByteArray, pict);
    auto window = newPlotWindow();
    QCOMPARE(addPictToPlot(window.get(), pict), true);
    QVERIFY(onlyPicture(*window->getPlot()) == nullptr);
    QCOMPARE(window->undoStack()->count(), 0);
}

MP_TEST_MAIN(tst_PictOpen)
#include "tst_pictopen.moc"
