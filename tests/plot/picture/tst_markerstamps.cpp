// Markers drawn through the copying path give exactly the pixels of markers
// drawn one by one, for every symbol and size, on every transform and clip
// the copies are used on and on those they are not.

#include "plot/picture/MarkerStamps.h"
#include "plot/picture/MarkerSymbols.h"
#include "plot/picture/PlotSymbols.h"
#include "support/MPTestMain.h"

#include "core/DefaultColors.h"
#include "plot/settings/PlotSettings.h"

#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

#include <functional>
#include <random>

namespace
{

using Setup = std::function<void(QPainter &)>;

// The arguments of one marker, kept in a list so that both ways of drawing get the same markers in
// the same order.
struct Mark {
    int id;
    int size;
    QPointF centre;
    QColor line;
    QColor fill;
};

// One symbol (every symbol when id is -1) at sizes from a dot to a large
// one, at fractional centres that run over the image's edges.
QVector<Mark> marks(const QSize &area, const QColor &line, const QColor &fill, int only = -1)
{
    // A fixed seed, so repeated calls with the same area give the same centres and a failure can
    // be repeated. The range goes 12 beyond the image on each side, which puts some centres
    // outside and lets markers hang over the edges.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> x(-12, area.width() + 12), y(-12, area.height() + 12);
    QVector<Mark> out;
    for (int id = 0; id < 60; ++id)
        for (int size : {0, 1, 2, 3, 4, 6, 9, 13, 20})
            for (int k = 0; k < 8; ++k) {
                // Taken before the filter below, so that a symbol has the same centres in a list
                // of its own as in the list of all symbols. Nine sizes at eight places give 72
                // markers a symbol.
                const QPointF centre(x(random), y(random));
                if (only < 0 || id == only)
                    out.append({id, size, centre, line, fill});
            }
    return out;
}

// Draws the list on a fresh 120 by 90 image, either through MarkerStamps or with drawPlotMarker(),
// under the same painter state. copying is written only on the first way, and only if the caller
// passes it.
QImage render(const QVector<Mark> &list, const Setup &setup, double penWidth, int scale, bool copies,
              QImage::Format format, bool *copying = nullptr)
{
    QImage image(120, 90, format);
    image.fill(QColor(200, 210, 220));
    QPainter p(&image);
    p.setPen(QPen(QBrush(Qt::black), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // Runs after the pen is set and before MarkerStamps exists: copying() is asked as soon as the
    // object is made, so the transform, clip and hints have to be in place by then.
    setup(p);
    if (copies) {
        // Lives in a block of its own, so that it is gone before p.end() takes the painter it
        // draws with off the image.
        MarkerStamps stamps(&p);
        if (copying)
            *copying = stamps.copying();
        for (const Mark &m : list)
            stamps.draw(m.id, m.size, m.centre, scale, m.line, m.fill, Qt::white);
    } else {
        for (const Mark &m : list)
            drawPlotMarker(&p, m.id, m.size, m.centre, scale, m.line, m.fill, Qt::white, false);
    }
    p.end();
    return image;
}

} // namespace

// Lets QtTest carry a Setup in a data column. The macro has to stand at global scope, outside the
// unnamed namespace, and ahead of addColumn<Setup>().
Q_DECLARE_METATYPE(Setup)

class tst_MarkerStamps : public QObject
{
    Q_OBJECT

private slots:
    // The copying column is what MarkerStamps::copying() is expected to say; the pixels have to
    // match whether it is true or false.
    void copiesMatchDrawing_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("copying");
        const Setup none = [](QPainter &) {};
        const QColor red(200, 30, 40);
        const int argb = QImage::Format_ARGB32_Premultiplied;
        const int rgb = QImage::Format_RGB32;
        QTest::newRow("plain") << none << 1.0 << 100 << red << argb << true;
        QTest::newRow("two-pixel pen") << none << 2.0 << 100 << red << argb << true;
        QTest::newRow("fractional pens") << none << 1.25 << 100 << red << argb << true;
        QTest::newRow("fractional pen") << none << 1.5 << 100 << red << argb << true;
        QTest::newRow("fractional wide pen") << none << 1.75 << 100 << red << argb << true;
        // Wider outlines are drawn one by one.
        QTest::newRow("three-pixel pen") << none << 3.0 << 100 << red << argb << false;
        // 1.5 units doubled make 3 pixels on the image, the width of the row before, so the width
        // is judged after the transform.
        QTest::newRow("pen doubled by the scale") << Setup([](QPainter &p) { p.scale(2, 2); }) << 1.5 << 100 << red
                                                  << argb << false;
        QTest::newRow("scaled symbols") << none << 2.0 << 250 << red << argb << true;
        QTest::newRow("opaque image format") << none << 2.0 << 100 << red << rgb << true;
        // A move by whole pixels leaves the fractions of the centres alone; the move by 0.5 and
        // 0.25 further down does not, and expects no copies.
        QTest::newRow("whole-pixel move") << Setup([](QPainter &p) { p.translate(7, -3); }) << 2.0 << 100 << red
                                          << argb << true;
        // One unit of pen becomes two pixels here, which is still copied.
        QTest::newRow("twice the size") << Setup([](QPainter &p) { p.scale(2, 2); }) << 1.0 << 100 << red << argb
                                        << true;
        QTest::newRow("brush of the caller") << Setup([](QPainter &p) { p.setBrush(QColor(10, 120, 10)); }) << 2.0
                                             << 100 << red << argb << true;
        QTest::newRow("whole clip rectangle") << Setup([](QPainter &p) { p.setClipRect(QRect(15, 10, 70, 50)); })
                                              << 2.0 << 100 << red << argb << true;
        // Drawn one by one: the copies would not match there.
        QTest::newRow("half-pixel move") << Setup([](QPainter &p) { p.translate(0.5, 0.25); }) << 2.0 << 100 << red
                                         << argb << false;
        QTest::newRow("uneven scale") << Setup([](QPainter &p) { p.scale(1.3, 1.3); }) << 2.0 << 100 << red << argb
                                      << false;
        QTest::newRow("turned") << Setup([](QPainter &p) { p.rotate(10); }) << 2.0 << 100 << red << argb << false;
        QTest::newRow("antialiased") << Setup([](QPainter &p) { p.setRenderHint(QPainter::Antialiasing); }) << 2.0
                                     << 100 << red << argb << false;
        QTest::newRow("half-opaque painter") << Setup([](QPainter &p) { p.setOpacity(0.5); }) << 2.0 << 100 << red
                                             << argb << false;
        QTest::newRow("clip with fractional edges")
            << Setup([](QPainter &p) { p.setClipRect(QRectF(15.5, 10, 70, 50)); }) << 2.0 << 100 << red << argb
            << false;
        QTest::newRow("clip of two rectangles")
            << Setup([](QPainter &p) { p.setClipRegion(QRegion(10, 10, 30, 30) + QRegion(60, 40, 30, 30)); })
            << 2.0 << 100 << red << argb << false;
        QTest::newRow("image without alpha premultiplied") << none << 2.0 << 100 << red
                                                           << int(QImage::Format_ARGB32) << true;
        QTest::newRow("not premultiplied, scaled symbols, clipped")
            << Setup([](QPainter &p) { p.setClipRect(QRect(15, 10, 70, 50)); }) << 1.0 << 250 << red
            << int(QImage::Format_ARGB32) << true;
        QTest::newRow("not premultiplied, twice the size")
            << Setup([](QPainter &p) { p.scale(2, 2); }) << 1.0 << 100 << red << int(QImage::Format_ARGB32)
            << true;
        QTest::newRow("not premultiplied, see-through fill")
            << none << 1.0 << 100 << QColor(200, 30, 40, 120) << int(QImage::Format_ARGB32) << true;
        QTest::newRow("not premultiplied, antialiased")
            << Setup([](QPainter &p) { p.setRenderHint(QPainter::Antialiasing); }) << 1.0 << 100 << red
            << int(QImage::Format_ARGB32) << false;
        // Another format of alpha keeps markers drawn one by one.
        QTest::newRow("eight bits a channel, byte order")
            << none << 2.0 << 100 << red << int(QImage::Format_RGBA8888) << false;
        // Copies in use, the see-through colour's markers drawn as before.
        QTest::newRow("see-through fill") << none << 2.0 << 100 << QColor(200, 30, 40, 120) << argb << true;
    }

    void copiesMatchDrawing()
    {
        QFETCH(Setup, setup);
        QFETCH(double, penWidth);
        QFETCH(int, scale);
        QFETCH(QColor, fill);
        QFETCH(int, format);
        QFETCH(bool, copying);
        const auto f = QImage::Format(format);
        // The bare background of render(), with the same size, format and colour; a difference
        // from it shows that a symbol painted something.
        QImage blank(120, 90, f);
        blank.fill(QColor(200, 210, 220));
        // Symbol by symbol, so that no symbol hides another's pixels.
        int painted = 0;
        for (int id = 0; id < 60; ++id) {
            const QVector<Mark> list = marks(blank.size(), QColor(20, 20, 160), fill, id);
            // Starts as the opposite of the expected value, so the comparison below fails if
            // render() does not write it.
            bool used = !copying;
            const QImage copied = render(list, setup, penWidth, scale, true, f, &used);
            const QImage drawn = render(list, setup, penWidth, scale, false, f);
            QCOMPARE(used, copying);
            QVERIFY2(copied == drawn, qPrintable(QStringLiteral("symbol %1").arg(id)));
            // Counts symbols and not pixels. More than 40 of the 60 ids have to leave a mark,
            // which keeps pairs of blank images from passing as a match while allowing for ids
            // that paint nothing.
            painted += drawn != blank ? 1 : 0;
        }
        // The markers did paint something.
        QVERIFY(painted > 40);
    }

    // A partial repaint's system clip: markers inside it and across its
    // edge are copied, cut at the edge, and the pixels it renews are those
    // of the whole paint drawn marker by marker; outside it nothing changes.
    void systemClipOfARepaint_data()
    {
        QTest::addColumn<int>("symbol");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<QRect>("region");
        QTest::newRow("square, pen 2") << 7 << 2.0 << QRect(20, 15, 50, 40);
        QTest::newRow("circle, pen 1, thin strip") << 6 << 1.0 << QRect(30, 40, 50, 3);
        QTest::newRow("star, pen 1.5, at the corner") << 12 << 1.5 << QRect(0, 0, 17, 11);
        QTest::newRow("cross, pen 2, two columns") << 3 << 2.0 << QRect(61, 0, 2, 90);
    }

    void systemClipOfARepaint()
    {
        QFETCH(int, symbol);
        QFETCH(double, penWidth);
        QFETCH(QRect, region);
        const QVector<Mark> list = marks(QSize(120, 90), Qt::black, QColor(0, 140, 0), symbol);
        // Paints the same markers in the way asked for. The test uses two of the four
        // combinations: copied under the clip, and drawn one by one without it as the reference.
        auto paint = [&](bool copies, bool clipped) {
            QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            // Put on the paint engine before the painter begins, the clip stands apart from the
            // painter's own clipping, so MarkerStamps meets a painter on which no clip was set.
            if (clipped)
                image.paintEngine()->setSystemClip(QRegion(region));
            QPainter p(&image);
            p.setPen(QPen(QBrush(Qt::black), penWidth));
            if (copies) {
                MarkerStamps stamps(&p);
                // QVERIFY returns without a value and so cannot stand in this lambda; the null
                // image passes the failure on to the check after the call.
                if (!stamps.copying())
                    return QImage();
                for (const Mark &m : list)
                    stamps.draw(m.id, m.size, m.centre, 100, m.line, m.fill, Qt::white);
            } else {
                for (const Mark &m : list)
                    drawPlotMarker(&p, m.id, m.size, m.centre, 100, m.line, m.fill, Qt::white, false);
            }
            p.end();
            return image;
        };
        const QImage copied = paint(true, true);
        QVERIFY(!copied.isNull());
        const QImage whole = paint(false, false);
        bool inside = false;
        for (int y = 0; y < copied.height(); ++y)
            for (int x = 0; x < copied.width(); ++x) {
                const QRgb pixel = copied.pixel(x, y);
                if (!region.contains(x, y)) {
                    QVERIFY2(pixel == qRgb(255, 255, 255), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                } else {
                    QVERIFY2(pixel == whole.pixel(x, y), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                    // Without one changed pixel in the region the comparison would pass on white
                    // alone, so at least one is required.
                    inside = inside || pixel != qRgb(255, 255, 255);
                }
            }
        QVERIFY(inside);
    }

    // Copies, written straight into the image, and markers the painter
    // draws (see-through ones) take turns over the same pixels: each lands
    // in its turn, and looks that differ only in a colour stay apart.
    void copiesAndDrawingsKeepTheirOrder_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("penWidth");
        QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << 1.0;
        QTest::newRow("opaque format, two-pixel pen") << int(QImage::Format_RGB32) << 2.0;
        QTest::newRow("not premultiplied") << int(QImage::Format_ARGB32) << 1.0;
    }

    void copiesAndDrawingsKeepTheirOrder()
    {
        QFETCH(int, format);
        QFETCH(double, penWidth);
        // The second fill is the first with alpha 120, and the last differs from the first by 1 in
        // blue, so a copy looked up by a rougher colour would show.
        const QColor fills[] = {QColor(200, 30, 40), QColor(200, 30, 40, 120), QColor(30, 160, 40),
                                QColor(200, 30, 41)};
        std::mt19937 random(11);
        std::uniform_real_distribution<double> x(20, 100), y(15, 75);
        QVector<Mark> list;
        // k % 3 gives one, two or three markers at a place. For k = 2 these are ids 14, 15 and 16
        // at sizes 6, 7 and 8, with the third, fourth and first fill. The narrow range of centres
        // makes other markers overlap as well, so a wrong order changes pixels.
        for (int k = 0; k < 400; ++k) {
            const QPointF centre(x(random), y(random));
            // Some markers again at the place of the one before, in another look.
            for (int again = 0; again < 1 + k % 3; ++again)
                list.append({(k * 7 + again) % 60, 4 + (k + again) % 9, centre, QColor(20, 20, 160),
                             fills[(k + again) % 4]});
        }
        const Setup none = [](QPainter &) {};
        bool used = false;
        const QImage copied = render(list, none, penWidth, 100, true, QImage::Format(format), &used);
        // Without copies in use both images would come from the same way of drawing, and the
        // comparison would prove nothing.
        QVERIFY(used);
        QCOMPARE(copied, render(list, none, penWidth, 100, false, QImage::Format(format)));
    }

    // A whole marker pass of a plot on a straight ARGB32 image, copied, gives
    // the pixels of the same pass on an image of another format, where every
    // marker is drawn one by one.
    void markerPassMatchesDrawing_data()
    {
        // first and second are the symbols of two variables, and zoom is the size of the target
        // against the port: 0.5 gives an image of 100 by 75 for the port of 200 by 150.
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("zoom");
        QTest::newRow("filled circles and squares, size 12") << 6 << 1 << 12 << 1.0;
        QTest::newRow("filled circles and squares, twice the port") << 6 << 1 << 12 << 2.0;
        QTest::newRow("diamonds and filled triangles, size 9") << 8 << 9 << 9 << 1.0;
        QTest::newRow("half-filled squares and crosses, size 20") << 42 << 3 << 20 << 1.0;
        QTest::newRow("dots and small squares") << 11 << 1 << 3 << 1.0;
        QTest::newRow("two-coloured triangles, size 13, a smaller target") << 48 << 58 << 13 << 0.5;
    }

    void markerPassMatchesDrawing()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, size);
        QFETCH(double, zoom);
        PlotSettings settings;
        settings.dimensions.portRect = QRectF(0, 0, 200, 150);
        settings.dimensions.windowFrame = QRectF(0, 0, 200, 150);
        settings.variables[0].main.marker = first;
        settings.variables[1].main.marker = second;
        for (int v : {0, 1}) {
            settings.variables[v].main.markerSize = size;
            settings.variables[v].main.lineColor = 3 + v;
            settings.variables[v].main.fillColor = 6 + v;
        }
        QVector<QColor> palette;
        SetDefaultColorValues(palette);
        // The markers are placed in the coordinates of this port, not of the image;
        // drawPlotSymbols() brings them to the target.
        const QRectF port = settings.dimensions.getHiResPort();
        QVector<MarkerPt> markers;
        // 97 and 89 have no common factor, so a pair of remainders comes back only after 8633
        // steps and the 3000 places all differ. For i = 100 the place is 3/97 across and 11/89
        // down, for variable 0.
        for (int i = 0; i < 3000; ++i)
            markers.append(MarkerPt(port.x() + port.width() * (i % 97) / 97.0,
                                    port.y() + port.height() * (i % 89) / 89.0, short(i % 2)));
        const QRectF target(0, 0, 200 * zoom, 150 * zoom);
        auto pass = [&](QImage::Format format) {
            QImage image(target.size().toSize(), format);
            image.fill(QColor(200, 210, 220));
            QPainter painter(&image);
            // Has to be off, because an antialiased painter gets no copies, as the rows of
            // copiesMatchDrawing() expect.
            painter.setRenderHint(QPainter::Antialiasing, false);
            drawPlotSymbols(&painter, settings, palette, markers, target, 72);
            painter.end();
            // Images of different formats do not compare as equal, so both passes are brought to
            // one format first.
            return image.convertToFormat(QImage::Format_ARGB32);
        };
        const QImage copied = pass(QImage::Format_ARGB32);
        QImage blank(copied.size(), QImage::Format_ARGB32);
        blank.fill(QColor(200, 210, 220));
        QVERIFY(copied != blank);
        QCOMPARE(copied, pass(QImage::Format_RGBA8888));
    }

    // The painter is handed back with its own transform.
    void thePainterKeepsItsTransform()
    {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        // A whole-pixel offset and a factor of 2 make a transform on which copies are used, and
        // one that differs from the identity, so a painter merely reset would fail the check.
        p.translate(3, 4);
        p.scale(2, 2);
        const QTransform before = p.worldTransform();
        {
            // Ends with the block, since the transform is compared after the destructor has run
            // and not between two draws.
            MarkerStamps stamps(&p);
            QVERIFY(stamps.copying());
            stamps.draw(1, 6, QPointF(5, 5), 100, Qt::black, Qt::red, Qt::white);
            stamps.draw(1, 6, QPointF(9, 9), 100, Qt::black, Qt::red, Qt::white);
        }
        QCOMPARE(p.worldTransform(), before);
    }
};

MP_TEST_MAIN(tst_MarkerStamps)
#include "tst_markerstamps.moc"
