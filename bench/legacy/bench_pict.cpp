// PICT pictures replayed onto an ARGB32 image, each beside the plain Qt work
// it stands for: a 2000 x 1500 packed direct-colour image beside a plain
// PackBits loop into a QImage of the same rows and drawImage; the same image
// as an 8-bit indexed picture beside the same loop with a palette lookup; a
// picture of 100,000 LineFrom opcodes beside drawLine of the same segments
// with the same pen.

#include "PictWriter.h"
#include "plot/objects/MacPicture.h"
#include "support/MPBenchMain.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cstring>
#include <vector>

using pictwriter::PictWriter;

namespace
{

// The pictures, the plain images and the canvas all share this size, so everything is drawn one to
// one and no scaling enters the times.
constexpr int Width = 2000;
constexpr int Height = 1500;
constexpr int Lines = 100000;

// All the benchmarks paint on this one image. It is filled white once and not cleared between
// iterations, so each drawing goes over the last.
QImage &canvas()
{
    static QImage image = [] {
        QImage i(Width, Height, QImage::Format_ARGB32);
        i.fill(Qt::white);
        return i;
    }();
    return image;
}

// Bands of colour with runs and literals, as a screen picture has.
quint32 pixelAt(int x, int y)
{
    // The band is at most 15, so each colour part stays within its byte. At x = 40, y = 30 the
    // band is 2 and there is no noise: red 32, green 223, blue 10.
    const int band = (x / 40 + y / 30) % 16;
    // The noise touches only blue, in every seventh column, and so breaks the runs of that plane
    // while red and green keep theirs. At x = 7, y = 0 it is 217 & 63 = 25.
    const quint32 noise = (x % 7 == 0) ? quint32(x * 31 + y * 17) & 0x3F : 0;
    return quint32(band * 16 << 16) | quint32((255 - band * 16) << 8) | quint32((band * 5 + noise) & 0xFF);
}

// Without noise a row is made of runs 40 pixels long. The sum reaches 98 in the far corner, where
// 98 * 3 = 294 wraps to 38.
quint8 indexAt(int x, int y)
{
    return quint8((x / 40 + y / 30) * 3 % 256);
}

// The picture's colour table and the plain loop's palette both come from here, so the two
// benchmarks paint the same colours. Entry 100 is red 100, green 155, blue 700 & 255 = 188.
QRgb paletteColour(int i)
{
    return qRgb(i, 255 - i, (i * 7) & 0xFF);
}

const QByteArray &directPicture()
{
    static const QByteArray pict = [] {
        QVector<QVector<quint32>> rows(Height, QVector<quint32>(Width));
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                rows[y][x] = pixelAt(x, y);
        // Height stands before Width because PICT rectangles run top, left, bottom, right.
        PictWriter w(PictWriter::V2, 0, 0, Height, Width);
        return w.direct32(rows, 0, 0).finish();
    }();
    return pict;
}

const QByteArray &indexedPicture()
{
    static const QByteArray pict = [] {
        QVector<QByteArray> rows(Height, QByteArray(Width, '\0'));
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                rows[y][x] = char(indexAt(x, y));
        QVector<QVector<quint16>> table;
        for (int i = 0; i < 256; ++i) {
            const QRgb c = paletteColour(i);
            // PICT colour tables hold 16 bits for each part, so the 8-bit value goes into the high
            // byte: 100 becomes 25600.
            table.append({quint16(i), quint16(qRed(c) << 8), quint16(qGreen(c) << 8), quint16(qBlue(c) << 8)});
        }
        PictWriter w(PictWriter::V2, 0, 0, Height, Width);
        return w.indexed8(rows, Width, table, 0, 0).finish();
    }();
    return pict;
}

// Every coordinate is a whole number below 2000, so the casts to qint16 in linePicture lose
// nothing and the Qt benchmark draws the same segments. The i / 7 term keeps the points from
// repeating after 6,000 steps. Point 7 is (259, 372).
QPointF linePoint(int i)
{
    return QPointF((i * 37) % Width, (i * 53 + i / 7) % Height);
}

const QByteArray &linePicture()
{
    static const QByteArray pict = [] {
        PictWriter w(PictWriter::V2, 0, 0, Height, Width);
        const QPointF first = linePoint(0);
        // The first opcode gives the same point for both ends, which sets where the first LineFrom
        // starts. The vertical coordinate goes first in a PICT point.
        w.op(0x20).point(qint16(first.y()), qint16(first.x())).point(qint16(first.y()), qint16(first.x()));
        for (int i = 1; i <= Lines; ++i) {
            const QPointF p = linePoint(i);
            w.op(0x21).point(qint16(p.y()), qint16(p.x()));
        }
        return w.finish();
    }();
    return pict;
}

// A header h below 128 is followed by h + 1 bytes to copy, and one above 128 by a single byte to
// repeat 257 - h times. The bytes 2, 10, 11, 12, 253, 7 unpack to 10, 11, 12, 7, 7, 7, 7. A header
// of 128 matches neither branch and is skipped.
int plainUnpack(const uchar *src, int n, uchar *dst, int length)
{
    int i = 0, o = 0;
    while (i < n && o < length) {
        const int h = src[i++];
        if (h < 128) {
            // The copy is cut to what is left of the source and of the destination. If a header of
            // 5 has only three source bytes after it, three are copied, i passes n and the loop
            // ends.
            const int c = std::min({h + 1, n - i, length - o});
            std::memcpy(dst + o, src + i, size_t(c));
            i += h + 1;
            o += c;
        } else if (h > 128 && i < n) {
            const int c = std::min(257 - h, length - o);
            std::memset(dst + o, src[i++], size_t(c));
            o += c;
        }
    }
    return o;
}

// The same rows as the pictures hold them: PackBits of the three colour
// planes, or of the palette indexes.
const QVector<QByteArray> &packedPlaneRows()
{
    static const QVector<QByteArray> rows = [] {
        QVector<QByteArray> out;
        for (int y = 0; y < Height; ++y) {
            QByteArray planes(3 * Width, '\0');
            for (int x = 0; x < Width; ++x) {
                const quint32 p = pixelAt(x, y);
                // The casts keep the low byte, so each shift picks out one colour: red fills the
                // first Width bytes, green the next and blue the last.
                planes[x] = char(p >> 16);
                planes[Width + x] = char(p >> 8);
                planes[2 * Width + x] = char(p);
            }
            // The three planes are packed as one row of 6,000 bytes, so a reader has to unpack the
            // whole row before it can put a pixel together.
            out.append(pictwriter::packBits(planes));
        }
        return out;
    }();
    return rows;
}

const QVector<QByteArray> &packedIndexRows()
{
    static const QVector<QByteArray> rows = [] {
        QVector<QByteArray> out;
        for (int y = 0; y < Height; ++y) {
            QByteArray row(Width, '\0');
            for (int x = 0; x < Width; ++x)
                row[x] = char(indexAt(x, y));
            out.append(pictwriter::packBits(row));
        }
        return out;
    }();
    return rows;
}

// The painter and the picture object are made anew in each call, so their set-up counts in every
// iteration.
void drawPicture(const QByteArray &pict)
{
    QPainter p(&canvas());
    Carbon_MacPicture picture(pict);
    picture.drawPicture(&p, QRectF(0, 0, Width, Height), 1);
}

void BM_DirectBitsRectPicture(benchmark::State &state)
{
    // The first call builds and packs the picture, which must happen before the loop or the first
    // iteration would carry that cost.
    directPicture();
    for (auto _ : state)
        drawPicture(directPicture());
}
BENCHMARK(BM_DirectBitsRectPicture)->Unit(benchmark::kMillisecond);

void BM_PlainPackBitsPlanesAndDrawImage(benchmark::State &state)
{
    const QVector<QByteArray> &rows = packedPlaneRows();
    QByteArray planes(3 * Width, '\0');
    for (auto _ : state) {
        // A new QImage has undefined contents. That does no harm here, as the loop below writes
        // every pixel before the image is drawn.
        QImage image(Width, Height, QImage::Format_RGB32);
        for (int y = 0; y < Height; ++y) {
            const QByteArray &row = rows.at(y);
            uchar *d = reinterpret_cast<uchar *>(planes.data());
            plainUnpack(reinterpret_cast<const uchar *>(row.constData()), row.size(), d, planes.size());
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            // One pixel is gathered from three places a Width apart in the unpacked row.
            for (int x = 0; x < Width; ++x)
                line[x] = qRgb(d[x], d[Width + x], d[2 * Width + x]);
        }
        QPainter p(&canvas());
        p.drawImage(QRectF(0, 0, Width, Height), image, QRectF(0, 0, Width, Height));
    }
}
BENCHMARK(BM_PlainPackBitsPlanesAndDrawImage)->Unit(benchmark::kMillisecond);

void BM_IndexedPackBitsRectPicture(benchmark::State &state)
{
    indexedPicture();
    for (auto _ : state)
        drawPicture(indexedPicture());
}
BENCHMARK(BM_IndexedPackBitsRectPicture)->Unit(benchmark::kMillisecond);

void BM_PlainPackBitsPaletteAndDrawImage(benchmark::State &state)
{
    const QVector<QByteArray> &rows = packedIndexRows();
    // With 256 entries each possible byte has its colour, so the lookup needs no range test.
    std::array<QRgb, 256> palette;
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = paletteColour(i);
    QByteArray indexes(Width, '\0');
    for (auto _ : state) {
        QImage image(Width, Height, QImage::Format_RGB32);
        for (int y = 0; y < Height; ++y) {
            const QByteArray &row = rows.at(y);
            uchar *d = reinterpret_cast<uchar *>(indexes.data());
            plainUnpack(reinterpret_cast<const uchar *>(row.constData()), row.size(), d, Width);
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < Width; ++x)
                line[x] = palette[d[x]];
        }
        QPainter p(&canvas());
        p.drawImage(QRectF(0, 0, Width, Height), image, QRectF(0, 0, Width, Height));
    }
}
BENCHMARK(BM_PlainPackBitsPaletteAndDrawImage)->Unit(benchmark::kMillisecond);

void BM_LineFromPicture(benchmark::State &state)
{
    linePicture();
    for (auto _ : state)
        drawPicture(linePicture());
}
BENCHMARK(BM_LineFromPicture)->Unit(benchmark::kMillisecond);

void BM_QtDrawLineSegments(benchmark::State &state)
{
    std::vector<QPointF> points;
    // One point more than Lines is needed, as each segment joins two neighbours.
    for (int i = 0; i <= Lines; ++i)
        points.push_back(linePoint(i));
    const QPen pen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    for (auto _ : state) {
        // The painter is made inside the loop, as drawPicture makes its own on each call.
        QPainter p(&canvas());
        p.setPen(pen);
        for (int i = 1; i <= Lines; ++i)
            p.drawLine(points[size_t(i - 1)], points[size_t(i)]);
    }
}
BENCHMARK(BM_QtDrawLineSegments)->Unit(benchmark::kMillisecond);

} // namespace

MP_BENCH_MAIN()
