// Labels of polar and pie plots built with the default settings from a data
// window, measured on the picture drawn at 144 dpi: the ink of no label
// touches the ink of another. Set MP_KEEP_BUILD_PICTURES to a folder to keep
// the pictures.

#include "RebuildFixtures.h"

#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <cmath>

using namespace RebuildFixture;

namespace
{

// Where one label's ink lies: the pixels that change when it alone is
// hidden, in the picture's pixels.
QRect labelInk(Plot &plot, int entry, const QImage &whole, double dpi)
{
    // Hides one label, draws the plot again and compares it with the full picture. The full
    // picture must have been drawn with the same size and dpi, or the pixels of the two wouldn't
    // correspond.
    PListObject &item = plot.getOrderList()[entry];
    const bool visible = item.isVisible();
    item.setVisible(false);
    const QImage without = render(plot, QSizeF(600, 600), dpi);
    // The old state is put back before anything else, since the next label is compared with the
    // same full picture.
    item.setVisible(visible);
    QRect ink;
    for (int y = 0; y < whole.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(whole.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(without.constScanLine(y));
        for (int x = 0; x < whole.width(); ++x)
            if (a[x] != b[x])
                ink |= QRect(x, y, 1, 1);
    }
    // The result is the bounding rectangle of the changed pixels, and it is empty if hiding the
    // label changed nothing.
    return ink;
}

// The text is kept with the rectangle only to name the two labels in the failure message.
struct Ink {
    QString text;
    QRect rect;
};

} // namespace

class tst_LabelCollisions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installPlotRebuild(); }

    void defaultLabelsDoNotCollide_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("dpi");
        // Every plot is tested at both resolutions. The dpi goes into the row name, which keeps
        // the names distinct and also names the kept picture.
        for (const double dpi : {72.0, 144.0}) {
            const QByteArray at = " at " + QByteArray::number(dpi) + " dpi";
            QTest::newRow("polar, radii to 9" + at) << int(PlotTypes::Polar) << 36 << 1.0 << dpi;
            QTest::newRow("polar, radii to 9000" + at) << int(PlotTypes::Polar) << 36 << 1000.0 << dpi;
            QTest::newRow("polar, radii to 0.009" + at) << int(PlotTypes::Polar) << 36 << 0.001 << dpi;
            // The radii of the plain row lie between 1 and 9, so a scale of -1 makes all of them
            // negative.
            QTest::newRow("polar, negative radii" + at) << int(PlotTypes::Polar) << 36 << -1.0 << dpi;
            QTest::newRow("pie of six" + at) << int(PlotTypes::Pie) << 6 << 1.0 << dpi;
            QTest::newRow("pie of twenty" + at) << int(PlotTypes::Pie) << 20 << 1000.0 << dpi;
        }
    }

    void defaultLabelsDoNotCollide()
    {
        QFETCH(int, type);
        QFETCH(int, rows);
        QFETCH(double, scale);
        QFETCH(double, dpi);
        QVector<double> a, b;
        for (int i = 0; i < rows; ++i) {
            // A polar plot gets angles from 0 to 350 in steps of ten. A pie gets the numbers from
            // 1, with values that cycle through 3, 5, 7, 4 and 6 times the scale, so neighbouring
            // slices differ in size.
            a << (type == PlotTypes::Pie ? i + 1 : i * 10.0);
            b << scale * (type == PlotTypes::Pie ? 3 + (i * 7) % 5 : 5 + 4 * std::sin(i / 3.0));
        }
        Sheet sheet({a, b});
        MPApplication *app = MPApplication::instance();
        PlotWindow *window =
            app->createNewPlotWin(app->getMasterPlotSettings(), app->getGeneralFitTable(), type, false, false);
        QVERIFY(window);
        addGroup(window->getPlotSelection(), sheet, {0, 1});
        {
            MessageCatcher quiet;
            // buildPlot returns true on failure, hence the negation.
            QVERIFY(!window->getPlot()->buildPlot(1, false, false, false, 0));
        }
        Plot &plot = *window->getPlot();
        const QImage whole = render(plot, QSizeF(600, 600), dpi);
        // Kept before any check on the labels, so the picture is there to look at when the test
        // fails.
        keep(whole, QStringLiteral("collisions %1").arg(QLatin1String(QTest::currentDataTag())));
        QVector<Ink> inks;
        const QVector<PListObject> &list = plot.getOrderList();
        for (int e = 1; e < list.size(); ++e) {
            // Hidden labels are left out because hiding them again would change no pixel.
            if (list.at(e).isEmpty() || list.at(e).kind != PListObject::LabelKind || !list.at(e).isVisible())
                continue;
            const PlotLabel *label = plot.getOrderListLabel(e);
            if (!label || label->getText().trimmed().isEmpty())
                continue;
            const QRect ink = labelInk(plot, e, whole, dpi);
            if (!ink.isEmpty())
                inks.append({label->getText(), ink});
        }
        // Guards against an empty success: without any labels the loop below would find no
        // collisions and the test would pass.
        QVERIFY(inks.size() > 3);
        QStringList collisions;
        // Each pair is compared once. The test is on bounding rectangles, so it is stricter than
        // touching ink: two slanted labels can fail it without sharing a pixel, while rectangles
        // that merely adjoin pass.
        for (int i = 0; i < inks.size(); ++i)
            for (int j = i + 1; j < inks.size(); ++j)
                if (inks.at(i).rect.intersects(inks.at(j).rect))
                    collisions << QStringLiteral("\"%1\" and \"%2\"").arg(inks.at(i).text, inks.at(j).text);
        // The window is closed before the verdict, because a failing QVERIFY2 leaves the function
        // at once. The messages hold their own text and don't need the plot any more.
        window->closeWindow(MP::DiscardChanges);
        QVERIFY2(collisions.isEmpty(), qPrintable(collisions.join(QLatin1String(", "))));
    }
};

MP_TEST_MAIN(tst_LabelCollisions)
#include "tst_labelcollisions.moc"
