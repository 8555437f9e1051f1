#include "core/ImageSettings.h"
#include "core/PictureWriters.h"
#include "support/MPTestMain.h"
#include "support/VectorPictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QXmlStreamReader>

#include <cmath>

namespace {
const QRect PictureBounds(20, 30, 100, 50);
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

// What is drawn over the middle of a page, for the PDF's transparency.
enum OverInk { OpaqueImage, ClearImage, HalfClearImage, HalfClearColour };

// A picture of 100 by 50 device units at (20, 30): red left half, blue right half.
QPicture knownPicture()
{
    QPicture picture;
    QPainter painter(&picture);
    painter.fillRect(PictureBounds, Qt::blue);
    painter.fillRect(QRect(20, 30, 50, 50), Qt::red);
    painter.end();
    picture.setBoundingRect(PictureBounds);
    return picture;
}

// Where the fields of the buffered form start.
int kindBytes()
{
    return 4 + 2 * QStringLiteral("marigoldPlot/qpicture").size();
}
const int SignatureSize = 4;
int versionOffset()
{
    return SignatureSize + kindBytes();
}
int pictureCountOffset()
{
    return versionOffset() + 4 + 16;
}

void putInt32(QByteArray &bytes, int offset, quint32 value)
{
    qToBigEndian(value, bytes.data() + offset);
}

QImage decoded(const QByteArray &bytes, const QByteArray &expectedFormat)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (reader.format() != expectedFormat)
        return QImage();
    return reader.read();
}

// Red and blue halves, within a tolerance for lossy formats.
bool showsKnownPicture(const QImage &image, int tolerance = 0)
{
    auto near = [tolerance](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
            && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
    };
    return image.size() == QSize(101, 51) && near(image.pixel(10, 10), Red) && near(image.pixel(45, 45), Red)
        && near(image.pixel(60, 10), Blue) && near(image.pixel(90, 40), Blue);
}

// The value of tag 259 (compression) in the first directory of a TIFF file.
int tiffCompression(const QByteArray &tiff)
{
    if (tiff.size() < 8)
        return -1;
    const bool little = tiff.startsWith("II");
    auto u16 = [&](int at) {
        return little ? qFromLittleEndian<quint16>(tiff.constData() + at) : qFromBigEndian<quint16>(tiff.constData() + at);
    };
    auto u32 = [&](int at) {
        return little ? qFromLittleEndian<quint32>(tiff.constData() + at) : qFromBigEndian<quint32>(tiff.constData() + at);
    };
    const int ifd = int(u32(4));
    if (ifd + 2 > tiff.size())
        return -1;
    const int count = u16(ifd);
    for (int i = 0; i < count; ++i) {
        const int entry = ifd + 2 + 12 * i;
        if (entry + 12 > tiff.size())
            return -1;
        if (u16(entry) == 259)
            return u16(entry + 8);
    }
    return -1;
}

// The page boxes of a PDF.
QVector<QRectF> mediaBoxes(const QByteArray &pdf)
{
    QVector<QRectF> boxes;
    const QRegularExpression box(QStringLiteral("/MediaBox \\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    auto it = box.globalMatch(QString::fromLatin1(pdf.constData(), pdf.size()));
    while (it.hasNext()) {
        const auto m = it.next();
        boxes.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
}

// The move-to and line-to points of the compressed content streams of a PDF.
QVector<QPointF> pathPoints(const QByteArray &pdf)
{
    QVector<QPointF> points;
    const QRegularExpression operand(QStringLiteral("^(-?[\\d.]+) (-?[\\d.]+) [ml]$"),
                                     QRegularExpression::MultilineOption);
    for (int at = pdf.indexOf("/FlateDecode"); at >= 0; at = pdf.indexOf("/FlateDecode", at + 1)) {
        int start = pdf.indexOf("stream\n", at);
        const int end = pdf.indexOf("endstream", start);
        if (start < 0 || end < 0)
            break;
        start += 7;
        QByteArray packed = pdf.mid(start, end - start);
        packed.prepend(QByteArray("\x00\x10\x00\x00", 4)); // qUncompress wants a size hint first
        const QByteArray unpacked = qUncompress(packed);
        const QString text = QString::fromLatin1(unpacked.constData(), unpacked.size());
        auto it = operand.globalMatch(text);
        while (it.hasNext()) {
            const auto m = it.next();
            points.append(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
        }
    }
    return points;
}

// Drawings of 100 by 80 device units on white, each with something the
// clip (20, 20 to 80, 60) cuts or a text XML cannot hold.
enum class Drawing { FillPastClip, WideStrokes, CosmeticLines, TextAcrossEdge, ImagePastClip, OutsideClip,
                     ControlCharacters, UpperControlCharacters, OrdinaryPlot, UnderlinedText, BandedImagePastClip,
                     BandedImagePart };

// An image of 50 by 40 pixels, black in its first 15 columns and 12 rows,
// white elsewhere: a part of it drawn as the whole shows its black moved.
QImage bandedImage()
{
    QImage image(50, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x < 15 || y < 12)
                image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

const QRect DrawingClip(20, 20, 60, 40);

void draw(Drawing drawing, QPainter &painter)
{
    painter.fillRect(QRect(0, 0, 101, 81), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    if (drawing == Drawing::ControlCharacters) {
        painter.drawText(QPointF(4, 30), QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(0x1b) +
                                             QChar(0x1f) + QStringLiteral("c"));
        return;
    }
    if (drawing == Drawing::UpperControlCharacters) {
        // As a cell's text read from a file in another encoding.
        painter.drawText(QPointF(4, 30), QStringLiteral("30") + QChar(0x8d) + QStringLiteral("R") + QChar(0x7f) +
                                             QChar(0x80) + QChar(0x9f) + QStringLiteral("c"));
        return;
    }
    if (drawing == Drawing::UnderlinedText) {
        font.setUnderline(true);
        painter.setFont(font);
        painter.drawText(QPointF(10, 30), QStringLiteral("x"));
        font.setUnderline(false);
        font.setStrikeOut(true);
        painter.setFont(font);
        painter.drawText(QPointF(10, 60), QStringLiteral("y"));
        return;
    }
    if (drawing == Drawing::OrdinaryPlot) {
        // Everything within the clip: axes, a curve, markers, a label and a swatch.
        painter.setClipRect(QRect(0, 0, 101, 81));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(10, 70, 95, 70);
        painter.drawLine(10, 5, 10, 70);
        const QPointF curve[] = {{12, 60}, {30, 40}, {50, 45}, {70, 20}, {90, 30}};
        painter.setPen(QPen(Qt::blue, 2, Qt::DashLine));
        painter.drawPolyline(curve, 5);
        painter.setBrush(Qt::red);
        for (const QPointF &p : curve)
            painter.drawEllipse(p, 3, 3);
        painter.drawRect(QRectF(60, 50, 8, 8));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(20, 20), QStringLiteral("Y (m)"));
        QImage swatch(6, 6, QImage::Format_RGB32);
        swatch.fill(Qt::green);
        painter.drawImage(QPointF(80, 50), swatch);
        return;
    }
    painter.setClipRect(DrawingClip);
    switch (drawing) {
    case Drawing::FillPastClip:
        painter.fillRect(QRect(0, 0, 101, 81), Qt::black);
        break;
    case Drawing::WideStrokes: {
        painter.setPen(QPen(Qt::black, 6));
        painter.drawLine(QPointF(0, 40), QPointF(100, 40));
        const QPointF zigzag[] = {{5, 10}, {50, 70}, {95, 10}};
        painter.drawPolyline(zigzag, 3);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(60, 45, 40, 30));
        break;
    }
    case Drawing::CosmeticLines:
        painter.setPen(QPen(Qt::black, 0));
        for (int y = 0; y <= 80; y += 4)
            painter.drawLine(QPointF(0, y), QPointF(100, 80 - y));
        painter.drawPolygon(QPolygonF({{2, 2}, {40, 30}, {2, 78}}));
        break;
    case Drawing::TextAcrossEdge:
        // The legend of a plot with more entries than its frame holds.
        for (int y = 10; y < 80; y += 18)
            painter.drawText(QPointF(8, y), QStringLiteral("MWMWMWM"));
        break;
    case Drawing::ImagePastClip: {
        QImage image(50, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        painter.drawImage(QRectF(0, 0, 100, 80), image);
        break;
    }
    case Drawing::BandedImagePastClip:
        // Scaled by 2 (as a picture object on a page is): the clip cuts it
        // part way through its pixels.
        painter.drawImage(QRectF(0.5, 1, 100, 80), bandedImage());
        break;
    case Drawing::BandedImagePart:
        painter.drawImage(QRectF(25, 25, 50, 30), bandedImage(), QRectF(5, 4, 25, 15));
        break;
    case Drawing::OutsideClip:
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(82, 62, 15, 15));
        painter.drawText(QPointF(2, 15), QStringLiteral("MW"));
        break;
    default:
        break;
    }
}

// The drawing as the window paints it.
QImage drawnOnScreen(Drawing drawing)
{
    QImage image(101, 81, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(drawing, painter);
    painter.end();
    return image;
}

QByteArray drawnAsSvg(Drawing drawing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeDrawingAsSVG(QRect(0, 0, 100, 80), 72, &buffer, QStringLiteral("t"), QString(),
                           [drawing](QPainter &painter) { draw(drawing, painter); }))
        return QByteArray();
    return buffer.data();
}
} // namespace

Q_DECLARE_METATYPE(Drawing)

class tst_PictureWriters : public QObject
{
    Q_OBJECT

private slots:
    void bufferedFormFields()
    {
        const QByteArray bytes = writeQPictureToBuffer(knownPicture());
        QDataStream in(bytes);
        in.setVersion(18);
        qint32 signature = 0, version = 0;
        QString kind;
        QRect bounds;
        in >> signature >> kind >> version >> bounds;
        QCOMPARE(quint32(signature), 0xAB00EF00u);
        QCOMPARE(kind, QStringLiteral("marigoldPlot/qpicture"));
        QCOMPARE(version, 18);
        QCOMPARE(bounds, PictureBounds);
        quint32 count = 0;
        in >> count;
        QCOMPARE(int(count), bytes.size() - pictureCountOffset() - 4);
        QCOMPARE(in.status(), QDataStream::Ok);
    }

    void bufferedFormRoundTrip()
    {
        const QPicture original = knownPicture();
        const QPicture back = readQPictureFromBuffer(writeQPictureToBuffer(original));
        QVERIFY(!back.isNull());
        QCOMPARE(back.boundingRect(), PictureBounds);
        const QImage image = writePictureToQImage(back, 72, WhiteBackground);
        QVERIFY(showsKnownPicture(image));
        QCOMPARE(image, writePictureToQImage(original, 72, WhiteBackground));
    }

    void nullPictureHasNoBufferedForm() { QVERIFY(writeQPictureToBuffer(QPicture()).isEmpty()); }

    void storedStreamVersion_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("19, the maximum") << 19 << true;
        QTest::newRow("17") << 17 << true;
        QTest::newRow("20, above the maximum") << 20 << false;
        QTest::newRow("0") << 0 << false;
        QTest::newRow("-1") << -1 << false;
    }

    void storedStreamVersion()
    {
        QFETCH(int, version);
        QFETCH(bool, accepted);
        QByteArray bytes = writeQPictureToBuffer(knownPicture());
        putInt32(bytes, versionOffset(), quint32(version));
        const QPicture picture = readQPictureFromBuffer(bytes);
        QCOMPARE(!picture.isNull(), accepted);
        if (accepted)
            QVERIFY(showsKnownPicture(writePictureToQImage(picture, 72, WhiteBackground)));
    }

    void unrecognisedBuffers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = writeQPictureToBuffer(knownPicture());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("three bytes") << good.left(3);
        QByteArray signature = good;
        signature[0] = char(0x12);
        QTest::newRow("other signature") << signature;
        QByteArray kind = good;
        kind[SignatureSize + 4 + 1] = 'M';
        QTest::newRow("other kind") << kind;
        QTest::newRow("cut after the kind") << good.left(versionOffset());
        QTest::newRow("cut in the rectangle") << good.left(versionOffset() + 10);
        QTest::newRow("cut in the picture") << good.left(good.size() - 10);
        QByteArray huge = good;
        putInt32(huge, pictureCountOffset(), 0x7FFFFFF0u);
        QTest::newRow("picture count past the end") << huge;
        QByteArray foreign = good;
        foreign[pictureCountOffset() + 4] = 'X';
        QTest::newRow("not picture data") << foreign;
    }

    void unrecognisedBuffers()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(readQPictureFromBuffer(bytes).isNull());
    }

    void rasterImageSizeResolutionAndBackground_data()
    {
        QTest::addColumn<double>("resolution");
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("dotsPerMeter");
        QTest::addColumn<QRgb>("outside");
        QTest::newRow("72 dpi on white") << 72.0 << int(WhiteBackground) << 2835 << qRgba(255, 255, 255, 255);
        QTest::newRow("300 dpi, transparent") << 300.0 << int(TransparentBackground) << 11811 << qRgba(0, 0, 0, 0);
    }

    void rasterImageSizeResolutionAndBackground()
    {
        QFETCH(double, resolution);
        QFETCH(int, background);
        QFETCH(int, dotsPerMeter);
        QFETCH(QRgb, outside);
        const QImage image = writePictureToQImage(knownPicture(), resolution, background);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(showsKnownPicture(image));
        QCOMPARE(image.dotsPerMeterX(), dotsPerMeter);
        QCOMPARE(image.dotsPerMeterY(), dotsPerMeter);
        // The extra column and row are not drawn on.
        QCOMPARE(image.pixel(100, 25), outside);
        QCOMPARE(image.pixel(50, 50), outside);
        QCOMPARE(image.pixel(100, 50), outside);
    }

    void rasterImageFromSettings()
    {
        ImageSettings settings;
        settings.scalePercent = 200;
        QImage image = writePictureToQImage(knownPicture(), settings, WhiteBackground);
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(image.dotsPerMeterX(), 5669);
        QVERIFY(showsKnownPicture(image));

        settings.imageHasColor = false;
        image = writePictureToQImage(knownPicture(), settings, WhiteBackground);
        QCOMPARE(image.format(), QImage::Format_Grayscale8);
        QCOMPARE(image.size(), QSize(101, 51));
        const QRgb red = image.pixel(10, 10), blue = image.pixel(80, 10), white = image.pixel(100, 50);
        QVERIFY(qIsGray(red) && qIsGray(blue) && red != blue);
        QCOMPARE(white, qRgb(255, 255, 255));
    }

    void encodedImagesDecodeToThePicture()
    {
        const QImage image = writePictureToQImage(knownPicture(), 72, WhiteBackground);

        const QImage png = decoded(writeQImageToPNG(image), "png");
        QVERIFY(showsKnownPicture(png));
        QCOMPARE(png.dotsPerMeterX(), 2835);
        QCOMPARE(png.convertToFormat(QImage::Format_ARGB32_Premultiplied), image);

        QVERIFY(showsKnownPicture(decoded(writeQImageToWMB(image), "bmp")));
        QVERIFY(showsKnownPicture(decoded(writeQImageToTiff(image, false), "tiff")));
        QVERIFY(showsKnownPicture(decoded(writeQImageToTiff(image, true), "tiff")));
        QVERIFY(showsKnownPicture(decoded(writeQImageToJPEG(image, 90), "jpeg"), 40));
    }

    void jpegQualityIsPassedOn()
    {
        QImage noisy(200, 200, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < noisy.height(); ++y)
            for (int x = 0; x < noisy.width(); ++x)
                noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
        const QByteArray low = writeQImageToJPEG(noisy, 10);
        const QByteArray high = writeQImageToJPEG(noisy, 95);
        QVERIFY(!low.isEmpty());
        QVERIFY(low.size() * 2 < high.size());
    }

    void tiffCompressionIsPassedOn()
    {
        const QImage image = writePictureToQImage(knownPicture(), 72, WhiteBackground);
        const int none = 1, lzw = 5;
        QCOMPARE(tiffCompression(writeQImageToTiff(image, false)), none);
        QCOMPARE(tiffCompression(writeQImageToTiff(image, true)), lzw);
        const QByteArray tiff = writeQPictureToTiff(knownPicture(), 72, TransparentBackground);
        QCOMPARE(tiffCompression(tiff), lzw);
        const QImage back = decoded(tiff, "tiff");
        QVERIFY(showsKnownPicture(back));
        QCOMPARE(qAlpha(back.pixel(100, 50)), 0);
    }

    void nullImagesGiveNoBytes()
    {
        QVERIFY(writeQImageToPNG(QImage()).isEmpty());
        QVERIFY(writeQImageToWMB(QImage()).isEmpty());
        QVERIFY(writeQImageToJPEG(QImage(), 50).isEmpty());
        QVERIFY(writeQImageToTiff(QImage(), true).isEmpty());
    }

    void pdfPageIsThePicture_data()
    {
        QTest::addColumn<double>("resolution");
        // The drawing in points, which is the page: the page has no extra
        // column or row of device units.
        QTest::addColumn<QSizeF>("page");
        QTest::newRow("72 dpi") << 72.0 << QSizeF(100, 50);
        QTest::newRow("144 dpi") << 144.0 << QSizeF(50, 25);
        QTest::newRow("1400 dpi") << 1400.0 << QSizeF(100 * 72 / 1400.0, 50 * 72 / 1400.0);
        QTest::newRow("100.08 dpi") << 100.08 << QSizeF(100 * 72 / 100.08, 50 * 72 / 100.08);
    }

    void pdfPageIsThePicture()
    {
        QFETCH(double, resolution);
        QFETCH(QSizeF, page);
        const QByteArray pdf = writePictureAsPDF(knownPicture(), resolution);
        QVERIFY(pdf.startsWith("%PDF-1.4"));
        const QVector<QRectF> boxes = mediaBoxes(pdf);
        QCOMPARE(boxes.size(), 1);
        // Exact to a ten-thousandth of a point, never more.
        const QSizeF exact(100 * 72 / resolution, 50 * 72 / resolution);
        QCOMPARE(boxes[0].left(), 0.0);
        QVERIFY2(boxes[0].width() <= exact.width() && boxes[0].width() > exact.width() - 1e-4,
                 qPrintable(QString::number(boxes[0].width(), 'f', 6)));
        QVERIFY2(boxes[0].height() <= exact.height() && boxes[0].height() > exact.height() - 1e-4,
                 qPrintable(QString::number(boxes[0].height(), 'f', 6)));
        // The title in the document information (UTF-16 with its byte order
        // mark) and in the XMP metadata that PDF/A asks for.
        const QString title = QStringLiteral("A Marigoldplot Plot");
        QByteArray utf16("\xFE\xFF");
        for (QChar c : title)
            utf16 += char(c.unicode() >> 8), utf16 += char(c.unicode() & 0xFF);
        QVERIFY(pdf.contains("/Title (" + utf16 + ")"));
        QVERIFY(pdf.contains("<rdf:li xml:lang=\"x-default\">A Marigoldplot Plot</rdf:li>"));
        QVERIFY(pdf.contains("pdfaid:part=\"1\" pdfaid:conformance=\"B\""));
        // The drawing covers the page, its red half ending half-way across.
        const QVector<QPointF> points = pathPoints(pdf);
        QVERIFY(!points.isEmpty());
        QPointF low = points[0], high = points[0];
        bool halfWay = false;
        for (const QPointF &p : points) {
            low = QPointF(qMin(low.x(), p.x()), qMin(low.y(), p.y()));
            high = QPointF(qMax(high.x(), p.x()), qMax(high.y(), p.y()));
            halfWay = halfWay || std::fabs(p.x() - page.width() / 2) < 1e-3;
        }
        // The writer gives the points to a thousandth.
        const QLineF corners(low, high);
        QVERIFY2(QLineF(corners.p1(), QPointF(0, 0)).length() < 2e-3 &&
                     QLineF(corners.p2(), QPointF(page.width(), page.height())).length() < 2e-3,
                 qPrintable(QStringLiteral("%1,%2 %3,%4").arg(low.x()).arg(low.y()).arg(high.x()).arg(high.y())));
        QVERIFY(halfWay);
    }

    // Ink that is not opaque (an image with a clear or half clear
    // background, a colour with alpha) lets what lies under it show in the
    // PDF as on the raster; PDF/A-1b, which cannot hold it, stays the form
    // of every page drawn in opaque ink alone. Drawn straight and played
    // from a recorded picture, as a pasted picture is.
    void pdfShowsWhatTranslucentInkCovers_data()
    {
        QTest::addColumn<int>("ink");
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QColor>("expected"); // in the middle, over the red half
        QTest::addColumn<bool>("archival");
        for (bool recorded : {false, true}) {
            const char *how = recorded ? "played" : "drawn";
            QTest::addRow("opaque image, %s", how) << int(OpaqueImage) << recorded << QColor(Qt::white) << true;
            QTest::addRow("clear image, %s", how) << int(ClearImage) << recorded << QColor(Qt::red) << false;
            QTest::addRow("half clear image, %s", how)
                << int(HalfClearImage) << recorded << QColor(255, 128, 128) << false;
            QTest::addRow("half clear colour, %s", how)
                << int(HalfClearColour) << recorded << QColor(127, 0, 128) << false;
        }
    }

    void pdfShowsWhatTranslucentInkCovers()
    {
        QFETCH(int, ink);
        QFETCH(bool, recorded);
        QFETCH(QColor, expected);
        QFETCH(bool, archival);
        if (VectorPictures::tool("pdftoppm").isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        // The known picture's red and blue halves, then over its middle an
        // image with a black frame round a background of the ink's kind.
        const QRect over(40, 40, 60, 30);
        const auto draw = [&](QPainter &painter) {
            painter.fillRect(PictureBounds, Qt::blue);
            painter.fillRect(QRect(20, 30, 50, 50), Qt::red);
            if (ink == HalfClearColour) {
                painter.fillRect(over, QColor(0, 0, 255, 128));
                return;
            }
            QImage image(over.size(), QImage::Format_ARGB32);
            image.fill(ink == OpaqueImage ? QColor(Qt::white) : QColor(255, 255, 255, ink == ClearImage ? 0 : 128));
            QPainter frame(&image);
            frame.setPen(QPen(Qt::black, 2));
            frame.drawRect(image.rect().adjusted(1, 1, -1, -1));
            frame.end();
            painter.drawImage(over.topLeft(), image);
        };
        QByteArray pdf;
        if (recorded) {
            QPicture picture;
            QPainter painter(&picture);
            draw(painter);
            painter.end();
            picture.setBoundingRect(PictureBounds);
            pdf = writePictureAsPDF(picture, 72);
        } else {
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(writeDrawingAsPDF(PictureBounds, 72, &buffer, QStringLiteral("t"), draw, true));
        }
        QVERIFY(!pdf.isEmpty());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("ink.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        const QImage read = VectorPictures::pdfPage(file.fileName(), 72);
        QCOMPARE(read.size(), QSize(100, 50));
        // Inside the frame, over the red half; the frame itself is black.
        const QRgb middle = read.pixel(over.left() - PictureBounds.left() + 10, over.top() - PictureBounds.top() + 15);
        QVERIFY2(qAbs(qRed(middle) - expected.red()) <= 3 && qAbs(qGreen(middle) - expected.green()) <= 3 &&
                     qAbs(qBlue(middle) - expected.blue()) <= 3,
                 qPrintable(QString::number(middle, 16)));
        if (ink != HalfClearColour)
            QVERIFY(qGray(read.pixel(over.left() - PictureBounds.left() + 1, over.top() - PictureBounds.top() + 15)) < 64);
        QCOMPARE(pdf.contains("pdfaid:conformance=\"B\""), archival);
    }

    void pdfNeedsAnAreaAndAResolution()
    {
        QVERIFY(writePictureAsPDF(QPicture(), 72).isEmpty());
        QVERIFY(writePictureAsPDF(knownPicture(), 0).isEmpty());
        QVERIFY(writePictureAsPDF(knownPicture(), -72).isEmpty());
    }

    void svgKeepsTheDrawingInItsViewBox()
    {
        const QByteArray svg = writePictureAsSVG(knownPicture(), 72);
        QVERIFY(svg.contains("<title>A Marigoldplot Plot</title>"));
        QSvgRenderer renderer(svg);
        QVERIFY(renderer.isValid());
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 101, 51));
        QImage image(101, 51, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, 101, 51));
        painter.end();
        QVERIFY(showsKnownPicture(image));
        // Drawn at one unit per device unit, nothing reaches the last column or row.
        QCOMPARE(qAlpha(image.pixel(100, 25)), 0);
        QCOMPARE(qAlpha(image.pixel(50, 50)), 0);
    }

    // A text or title holding control characters (typed into a cell, read
    // from a file) still makes a well-formed document, which every reader
    // takes.
    void svgOfControlCharactersIsWellFormed()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const QString text = QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(0x1f) + QStringLiteral("\u00e9");
        QVERIFY(writeDrawingAsSVG(QRect(0, 0, 99, 49), 72, &buffer, QStringLiteral("t") + QChar(2), QString(),
                                  [&](QPainter &painter) { painter.drawText(QPointF(5, 25), text); }));
        const QByteArray svg = buffer.data();
        QXmlStreamReader reader(svg);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        // The text is drawn as its glyphs' outlines; the title, which has
        // none, holds the replacement character.
        QVERIFY(svg.contains("<path"));
        QCOMPARE(svg.count(QStringLiteral("\ufffd").toUtf8()), 1);
        QVERIFY(svg.contains(QStringLiteral("<title>t\ufffd</title>").toUtf8()));
    }


    // What a clip hides in the window stays hidden in the document, as a
    // viewer draws it, and what it shows stays there: filled, stroked,
    // written or pictured across the clip's edge, or wholly outside it. A
    // text holding characters XML refuses reads as the window shows it.
    void svgShowsWhatTheWindowShows_data()
    {
        QTest::addColumn<Drawing>("drawing");
        QTest::newRow("fill past the clip") << Drawing::FillPastClip;
        QTest::newRow("wide strokes across it") << Drawing::WideStrokes;
        QTest::newRow("cosmetic lines across it") << Drawing::CosmeticLines;
        QTest::newRow("text across its edge") << Drawing::TextAcrossEdge;
        QTest::newRow("image past it") << Drawing::ImagePastClip;
        QTest::newRow("banded image past it") << Drawing::BandedImagePastClip;
        QTest::newRow("part of a banded image") << Drawing::BandedImagePart;
        QTest::newRow("items outside it") << Drawing::OutsideClip;
        QTest::newRow("control characters") << Drawing::ControlCharacters;
        QTest::newRow("DEL and controls from U+0080") << Drawing::UpperControlCharacters;
        QTest::newRow("an ordinary plot") << Drawing::OrdinaryPlot;
    }

    void svgShowsWhatTheWindowShows()
    {
        QFETCH(Drawing, drawing);
        if (VectorPictures::tool("rsvg-convert").isEmpty())
            QSKIP("rsvg-convert is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("d.svg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray svg = drawnAsSvg(drawing);
        QVERIFY(!svg.isEmpty());
        file.write(svg);
        file.close();
        const QImage drawn = drawnOnScreen(drawing);
        const QImage read = VectorPictures::svgPicture(path, drawn.size());
        const QString difference = VectorPictures::difference(read, drawn);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // A drawing that no clip cuts and that holds no such character comes
    // out as the generator writes it by itself: byte for byte but for the
    // spans that place a text's letters after its first, or (a text with a
    // line through or under it, whose font is set apart) with the same
    // items, each drawn once.
    void svgOfAnUncutDrawingIsTheGeneratorsOwn_data()
    {
        QTest::addColumn<Drawing>("drawing");
        QTest::addColumn<bool>("sameGroups");
        QTest::newRow("an ordinary plot") << Drawing::OrdinaryPlot << true;
        QTest::newRow("underlined and struck-out text") << Drawing::UnderlinedText << false;
    }

    void svgOfAnUncutDrawingIsTheGeneratorsOwn()
    {
        QFETCH(Drawing, drawing);
        QFETCH(bool, sameGroups);
        QByteArray own;
        {
            QBuffer buffer(&own);
            buffer.open(QIODevice::WriteOnly);
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setResolution(72);
            generator.setSize(QSize(101, 81));
            generator.setViewBox(QRect(0, 0, 101, 81));
            generator.setTitle(QStringLiteral("t"));
            QPainter painter(&generator);
            draw(drawing, painter);
        }
        QByteArray svg = drawnAsSvg(drawing);
        QVERIFY(own.indexOf("<title>") > 0);
        svg = svg.mid(svg.indexOf("<title>"));
        own = own.mid(own.indexOf("<title>"));
        const QRegularExpression spans(QStringLiteral("<tspan x=\"[-0-9.e+]+\">|</tspan>"));
        if (drawing == Drawing::OrdinaryPlot)
            QVERIFY(QString::fromUtf8(svg).contains(spans));
        svg = QString::fromUtf8(svg).remove(spans).toUtf8();
        if (!sameGroups) {
            // The items alone: the groups' tags (over several lines) go.
            const QRegularExpression groups(QStringLiteral("<g [^>]*>|</g>|\\n"));
            svg = QString::fromUtf8(svg).remove(groups).toUtf8();
            own = QString::fromUtf8(own).remove(groups).toUtf8();
        }
        QCOMPARE(svg, own);
    }

    // The SVG document has the physical size of the picture at its
    // resolution: the PDF's page, one device unit wider and higher (the
    // view box keeps the last column and row).
    void svgHasThePhysicalSizeOfItsResolution_data()
    {
        QTest::addColumn<double>("resolution");
        for (double r : {72.0, 144.0, 216.0, 288.0, 576.0, 100.08})
            QTest::addRow("%g dpi", r) << r;
    }

    void svgHasThePhysicalSizeOfItsResolution()
    {
        QFETCH(double, resolution);
        const QByteArray svg = writePictureAsSVG(knownPicture(), resolution);
        const QRegularExpression size(QStringLiteral("<svg width=\"([\\d.]+)mm\" height=\"([\\d.]+)mm\""));
        const QRegularExpressionMatch m = size.match(QString::fromLatin1(svg));
        QVERIFY2(m.hasMatch(), svg.left(300).constData());
        const QSizeF inches(m.captured(1).toDouble() / 25.4, m.captured(2).toDouble() / 25.4);
        QVERIFY(std::fabs(inches.width() - 101 / resolution) < 1e-9);
        QVERIFY(std::fabs(inches.height() - 51 / resolution) < 1e-9);
        const QVector<QRectF> pdf = mediaBoxes(writePictureAsPDF(knownPicture(), resolution));
        QCOMPARE(pdf.size(), 1);
        // The PDF page is the SVG's less that unit, to a ten-thousandth of a point.
        QVERIFY(std::fabs(inches.width() - 1 / resolution - pdf[0].width() / 72) <= 1e-4 / 72 + 1e-9);
        QVERIFY(std::fabs(inches.height() - 1 / resolution - pdf[0].height() / 72) <= 1e-4 / 72 + 1e-9);
        QSvgRenderer renderer(svg);
        QCOMPARE(renderer.viewBox(), QRect(0, 0, 101, 51));
    }
};

MP_TEST_MAIN(tst_PictureWriters)
#include "tst_picturewriters.moc"
