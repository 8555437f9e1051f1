/*
 * Reads the bitmaps, pixel maps and pixel patterns of a picture and turns them into images or
 * brushes. pDirectBitsRect and getPixPat read the header fields in stored order, check the size
 * with imageFits before allocating, then take the rows one at a time through unpackPictBitsLine
 * and convertRow. Rows that are not drawn are skipped by their stored lengths, so that the next
 * opcode is found. Data that cannot fit fails the stream, which ends the replay. Results go to the
 * painter through drawImage or into the brush members through installPattern.
 */
#include "plot/objects/MacPicture.h"

#include <QBitmap>
#include <QDataStream>
#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <cstring>

namespace
{

// A 5-bit component to 8 bits: 0 stays 0, 31 becomes 255.
inline uint expand5(uint v)
{
    // 31 * 33 / 4 is 255 and 16 gives 132, so the full range is reached without a table.
    return (v * 33) / 4;
}

// Five bits each of red, green and blue from the top down, with the highest bit ignored: 0x7C00 is
// pure red.
inline QRgb rgb555(uint word)
{
    return qRgb(int(expand5((word >> 10) & 31)), int(expand5((word >> 5) & 31)), int(expand5(word & 31)));
}

enum RowKind { Indexed, Direct16, Planes32, Unpacked32, Packed24 };

// One read row to 32-bit pixels.
void convertRow(RowKind kind, const uchar *row, int rowLength, QRgb *out, int width, int pixelSize,
                const std::array<QRgb, 256> &palette, int cmpCount)
{
    // Each case is bounded by the row's length as well as the width, so pixels the row does not
    // hold keep the image's fill. Indexed needs a pixelSize of 1, 2, 4 or 8 and Planes32 a
    // cmpCount of 3 or 4; both are divisors here, and the callers check them.
    switch (kind) {
    case Indexed: {
        if (pixelSize == 8) {
            for (int x = 0; x < width && x < rowLength; ++x)
                out[x] = palette[row[x]];
            break;
        }
        const int perByte = 8 / pixelSize;
        const uint mask = (1u << pixelSize) - 1;
        for (int x = 0; x < width; ++x) {
            const int byte = x / perByte;
            if (byte >= rowLength)
                break;
            // The leftmost pixel sits in the highest bits. With 2 bits per pixel, x = 5 is in byte
            // 1 and gets shift 8 - 2 * 2 = 4.
            const int shift = 8 - pixelSize * (x % perByte + 1);
            out[x] = palette[(row[byte] >> shift) & mask];
        }
        break;
    }
    case Direct16:
        for (int x = 0; x < width && 2 * x + 1 < rowLength; ++x)
            out[x] = rgb555((uint(row[2 * x]) << 8) | row[2 * x + 1]);
        break;
    case Planes32: {
        // One plane per component: alpha first when there are four.
        const int plane = rowLength / cmpCount;
        const uchar *r = row + (cmpCount == 4 ? plane : 0);
        const uchar *g = r + plane;
        const uchar *b = g + plane;
        for (int x = 0; x < width && x < plane; ++x)
            out[x] = qRgb(r[x], g[x], b[x]);
        break;
    }
    case Unpacked32:
        // Four bytes per pixel, of which the first is passed over.
        for (int x = 0; x < width && 4 * x + 3 < rowLength; ++x)
            out[x] = qRgb(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
        break;
    case Packed24:
        for (int x = 0; x < width && 3 * x + 2 < rowLength; ++x)
            out[x] = qRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
        break;
    }
}

} // namespace

// Stops at whichever ends first, source or destination, and leaves the rest of dst untouched; the
// callers clear their row beforehand. With word units the lengths count pairs of bytes.
int Carbon_MacPicture::unpackBits(const uchar *src, int srcLength, uchar *dst, int length, bool wordUnits)
{
    const int unit = wordUnits ? 2 : 1;
    int in = 0;
    int out = 0;
    while (in < srcLength && out < length) {
        const int header = src[in++];
        if (header < 128) {
            // A header h below 128 copies h + 1 units: 2 copies three. The copy is cut to both
            // buffers, while the input position still moves by the full length and so ends the
            // loop when the source is short.
            const int n = std::min({(header + 1) * unit, srcLength - in, length - out});
            std::memcpy(dst + out, src + in, size_t(n));
            in += (header + 1) * unit;
            out += n;
        } else if (header > 128) {
            if (in + unit > srcLength)
                break;
            // A header above 128 repeats one unit 257 - h times: 254 gives three bytes, or three
            // words in word units.
            const int n = std::min((257 - header) * unit, length - out);
            if (unit == 1) {
                std::memset(dst + out, src[in], size_t(n));
            } else {
                // k & 1 alternates between the two bytes of the word, so it also works when the
                // destination ends in mid-word.
                for (int k = 0; k < n; ++k)
                    dst[out + k] = src[in + (k & 1)];
            }
            in += unit;
            out += n;
        }
        // 128 is no operation in the scheme.
    }
    return out;
}

// The row's count is a word or a byte, as the caller says, and has nothing to do with the unpacked
// length. A count beyond the end of the data unpacks what is there and fails the stream.
void Carbon_MacPicture::unpackPictBitsLine(QDataStream &in, bool wordCount, bool wordUnits, uchar *dst, int length)
{
    int count = 0;
    if (wordCount) {
        quint16 word = 0;
        in >> word;
        count = word;
    } else {
        quint8 byte = 0;
        in >> byte;
        count = byte;
    }
    const int available = int(std::min<qint64>(count, bytesLeft(in)));
    // The buffer is shared by all rows and only grows, so its size may exceed this row's bytes;
    // available is what counts below.
    if (scratch.size() < available)
        scratch.resize(available);
    in.readRawData(scratch.data(), available);
    if (available < count)
        in.setStatus(QDataStream::ReadPastEnd);
    unpackBits(reinterpret_cast<const uchar *>(scratch.constData()), available, dst, length, wordUnits);
}

// To be called before an image is allocated. Packed rows have no length known in advance, so each
// is counted with the one byte it needs at least: 100 packed rows want 100 bytes left, 100
// unpacked rows of 40 want 4000. The 64-bit arguments keep the products from overflowing.
bool Carbon_MacPicture::imageFits(QDataStream &in, qint64 width, qint64 rows, int rowBytes, bool packed)
{
    if (width * rows > MaxImagePixels)
        return false;
    return rows * (packed ? 1 : rowBytes) <= bytesLeft(in);
}

void Carbon_MacPicture::skipRows(QDataStream &in, int rows, int rowBytes, bool packed)
{
    // The status test ends the loop once the data runs out, however large the row count is.
    for (int y = 0; y < rows && in.status() == QDataStream::Ok; ++y) {
        if (!packed) {
            skipBytes(in, rowBytes);
            continue;
        }
        // Above 250 bytes a row's count is a word, otherwise a byte.
        if (rowBytes > 250) {
            quint16 count = 0;
            in >> count;
            skipBytes(in, count);
        } else {
            quint8 count = 0;
            in >> count;
            skipBytes(in, count);
        }
    }
}

// Starts behind the row bytes word, which the callers have read already, and takes 44 bytes: the
// bounds and 36 more. The status is not checked here; the callers do that before using the values.
Carbon_MacPicture::PixMapHeader Carbon_MacPicture::readPixMapHeader(QDataStream &in)
{
    PixMapHeader header;
    header.bounds = getPictRect(in);
    qint16 pmVersion = 0, pixelType = 0, cmpSize = 0;
    qint32 packSize = 0, hResolution = 0, vResolution = 0, planeBytes = 0, table = 0, reserved = 0;
    in >> pmVersion >> header.packType >> packSize >> hResolution >> vResolution >> pixelType >> header.pixelSize
        >> header.cmpCount >> cmpSize >> planeBytes >> table >> reserved;
    header.width = int(header.bounds.width());
    header.height = int(header.bounds.height());
    return header;
}

// Starts from white at 0 and black elsewhere, so pixels that point at missing entries still have a
// colour.
void Carbon_MacPicture::readColorTable(QDataStream &in, std::array<QRgb, 256> &palette)
{
    palette.fill(qRgb(0, 0, 0));
    palette[0] = qRgb(255, 255, 255);
    qint32 seed = 0;
    qint16 flags = 0, size = 0;
    in >> seed >> flags >> size;
    // The stored size is the count less one: 15 means 16 entries, or 128 bytes, and -1 means none.
    const qint64 entries = qint64(size) + 1;
    if (entries <= 0)
        return;
    if (entries * 8 > bytesLeft(in)) {
        skipBytes(in, entries * 8);
        return;
    }
    for (qint64 i = 0; i < entries; ++i) {
        Carbon_ColorSpec spec;
        in >> spec;
        // An entry goes to the index it names if that is 1 to 255, otherwise to its place in the
        // table. A table whose values are all 0 is therefore filled in order, and places past 255
        // are read but dropped.
        const int index = spec.value >= 1 && spec.value <= 255 ? spec.value : int(i);
        if (index <= 255)
            palette[size_t(index)] = spec.rgb.getColor().rgb();
    }
}

void Carbon_MacPicture::drawImage(QPainter *painter, const QImage &image, const QRectF &source, const QRectF &dest,
                                  int mode)
{
    painter->setCompositionMode(transferMode(mode));
    painter->drawImage(dest, image, QRectF(0, 0, source.width(), source.height()));
    // Opcode 0x08 keeps the painter in penMode between opcodes, so the image's own mode has to be
    // undone.
    painter->setCompositionMode(penMode);
}

// The stored order is fixed: row bytes, bounds, for a pixel map its further fields and any colour
// table, then both rectangles, the mode, a region if the opcode has one, and the rows. Reading any
// part out of turn shifts all that follow.
void Carbon_MacPicture::pDirectBitsRect(QPainter *painter, QDataStream &in, bool direct, bool packed,
                                        bool withRegion)
{
    if (direct)
        skipBytes(in, 4);
    quint16 rowBytesWord = 0;
    in >> rowBytesWord;
    // The upper two bits are flags: 0x8050 means a pixel map with rows of 80 bytes.
    const int rowBytes = rowBytesWord & 0x3FFF;
    // Rows of fewer than 8 bytes are stored unpacked.
    const bool rowsPacked = packed && rowBytes >= 8;
    const auto readPlacement = [&](QRectF &source, QRectF &dest, qint16 &mode) {
        source = getPictRect(in);
        dest = getPictRect(in);
        in >> mode;
        if (withRegion)
            skipSized(in);
    };
    QRectF source, dest;
    qint16 mode = 0;

    // Without the top bit it is a one-bit bitmap, which has bounds but no pixel map fields.
    if ((rowBytesWord & 0x8000) == 0 && rowBytesWord != 0) {
        const QRectF bounds = getPictRect(in);
        readPlacement(source, dest, mode);
        const int rows = int(bounds.height());
        // Limited to the bits a row holds, so a row of 10 bytes gives at most 80 pixels.
        const int width = std::min(int(bounds.width()), rowBytes * 8);
        if (in.status() != QDataStream::Ok || rows <= 0)
            return;
        if (width <= 0) {
            skipRows(in, rows, rowBytes, rowsPacked);
            return;
        }
        if (!imageFits(in, width, rows, rowBytes, rowsPacked))
            return stopPicture(in);
        QImage image(width, rows, QImage::Format_Mono);
        image.fill(0);
        QByteArray row(rowBytes, '\0');
        for (int y = 0; y < rows && in.status() == QDataStream::Ok; ++y) {
            row.fill('\0');
            if (rowsPacked)
                unpackPictBitsLine(in, rowBytes > 250, false, reinterpret_cast<uchar *>(row.data()), rowBytes);
            else
                in.readRawData(row.data(), rowBytes);
            // QImage pads its lines to 4 bytes and the picture has its own row length: 20 pixels
            // take 4 bytes there but may come in rows of 6. The smaller length is copied.
            std::memcpy(image.scanLine(y), row.constData(), size_t(std::min(rowBytes, int(image.bytesPerLine()))));
        }
        // Clear bits take the background colour and set bits the pen's, as they stand when the
        // opcode is met.
        image.setColorTable({backBrush.color().rgb(), painter->pen().color().rgb()});
        drawImage(painter, image, source, dest, mode);
        return;
    }

    const PixMapHeader header = readPixMapHeader(in);
    // Left unset for direct pixels, whose row kinds do not look at it.
    std::array<QRgb, 256> palette;
    if (!direct)
        readColorTable(in, palette);
    readPlacement(source, dest, mode);
    if (in.status() != QDataStream::Ok)
        return;
    const int rows = header.height;
    // 24-bit pixels with pack type 4 are laid out in planes like 32-bit ones and share that way.
    const int pixelSize = header.pixelSize == 24 && header.packType == 4 ? 32 : header.pixelSize;
    const bool indexed = !direct && (pixelSize == 1 || pixelSize == 2 || pixelSize == 4 || pixelSize == 8);
    const bool drawn16 = direct && pixelSize == 16;
    const bool drawn32 = direct && pixelSize == 32 && (header.cmpCount == 3 || header.cmpCount == 4);
    if (rows <= 0)
        return;
    if (!indexed && !drawn16 && !drawn32) {
        // Not drawn; its rows are skipped so that the opcodes after it read right.
        skipRows(in, rows, rowBytes, rowsPacked);
        return;
    }
    int pixelsPerRow = 0;
    RowKind kind = Indexed;
    int rowLength = rowBytes;
    bool wordUnits = false;
    bool rowPacked = rowsPacked;
    if (indexed) {
        pixelsPerRow = rowBytes * 8 / pixelSize;
    } else if (drawn16) {
        pixelsPerRow = rowBytes / 2;
        kind = Direct16;
        rowLength = rowBytes & ~1;
        // Pack types 0 and 3 repeat whole 16-bit pixels, so runs count words here.
        wordUnits = header.packType == 3 || header.packType == 0;
        rowPacked = rowsPacked && header.packType != 1;
    } else {
        pixelsPerRow = rowBytes / 4;
        if (!rowsPacked || header.packType == 1) {
            // Pack type 1 and short rows carry no counts, so the rows are read as they are, four
            // bytes to a pixel.
            kind = Unpacked32;
            rowPacked = false;
        } else if (header.packType == 2) {
            kind = Packed24;
            // The unused byte of each pixel is not stored: rowBytes of 400 is 100 pixels in 300
            // bytes.
            rowLength = pixelsPerRow * 3;
            rowPacked = false;
        } else {
            kind = Planes32;
            // The unpacked row holds just the planes present: for 100 pixels, 300 bytes with three
            // components and 400 with four.
            rowLength = header.cmpCount * pixelsPerRow;
        }
    }
    // A bounds wider than its rows would read past each row.
    const int width = std::min(header.width, pixelsPerRow);
    if (width <= 0) {
        skipRows(in, rows, rowLength, rowPacked);
        return;
    }
    if (!imageFits(in, width, rows, rowLength, rowPacked))
        return stopPicture(in);
    QImage image(width, rows, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    QByteArray row(std::max(rowLength, 1), '\0');
    uchar *rowData = reinterpret_cast<uchar *>(row.data());
    for (int y = 0; y < rows && in.status() == QDataStream::Ok; ++y) {
        // Cleared for each row, so a packed row that comes out short does not show pixels of the
        // one before.
        row.fill('\0');
        if (rowPacked)
            unpackPictBitsLine(in, rowBytes > 250, wordUnits, rowData, rowLength);
        else
            in.readRawData(row.data(), rowLength);
        convertRow(kind, rowData, rowLength, reinterpret_cast<QRgb *>(image.scanLine(y)), width, pixelSize, palette,
                   header.cmpCount);
    }
    // Tested only after the rows are read, so an inverted rectangle draws nothing but still leaves
    // the stream at the next opcode.
    if (source.bottom() >= source.top() && dest.bottom() >= dest.top())
        drawImage(painter, image, source, dest, mode);
}

void Carbon_MacPicture::installPattern(QPainter *painter, quint16 opcode, const QBrush &brush)
{
    if (opcode == 0x12) {
        backBrush = brush;
        painter->setBackground(backBrush);
    } else if (opcode == 0x13) {
        penBrush = brush;
        // Takes the painter's pen first, so the width set by opcode 0x07 survives the change of
        // brush.
        pen = painter->pen();
        setPainterPen(painter);
    } else {
        fillBrush = brush;
    }
}

// The kinds differ in length: type 1 has an 8-byte pattern, a pixel map, a colour table and rows,
// any other type 8 bytes and one colour. A header cut short returns before installPattern and
// leaves the brushes as they were.
void Carbon_MacPicture::getPixPat(QPainter *painter, QDataStream &in, quint16 opcode)
{
    qint16 type = 0;
    in >> type;
    if (type != 1) {
        skipBytes(in, 8);
        Carbon_RGBColor rgb(0, 0, 0);
        in >> rgb;
        installPattern(painter, opcode, QBrush(rgb.getColor()));
        return;
    }
    const QByteArray fallback = getPictBytes(in, 8);
    quint16 rowBytesWord = 0;
    in >> rowBytesWord;
    const PixMapHeader header = readPixMapHeader(in);
    std::array<QRgb, 256> palette;
    readColorTable(in, palette);
    if (in.status() != QDataStream::Ok)
        return;
    const int rowBytes = rowBytesWord & 0x3FFF;
    const int rows = std::max(0, header.height);
    // Stays in force where no image can be made of the data, such as a pattern without width or
    // rows.
    QBrush brush(Qt::black);
    int packType = header.packType;
    // For 16-bit pixels type 0 means the default packing, which is in words like type 3.
    if (packType == 0 && header.pixelSize == 16)
        packType = 3;
    const bool unpacked = packType == 1 || rowBytes < 8;
    const bool indexed =
        header.pixelSize == 1 || header.pixelSize == 2 || header.pixelSize == 4 || header.pixelSize == 8;
    const bool texture = !unpacked && (packType == 0 || packType == 2 || packType == 3)
                         && (header.pixelSize == 16 || indexed);
    if (unpacked) {
        // A width of 0 switches the pixel limit off, as no image is made; only the bytes are
        // checked.
        if (!imageFits(in, 0, rows, rowBytes, false))
            return stopPicture(in);
        skipBytes(in, qint64(rows) * rowBytes);
        // Without packed rows the 8-byte pattern stored in front serves instead, in the current
        // foreground colour.
        brush = patternBrush(fallback, foreColor);
    } else if (!texture) {
        // No brush from these: their rows are still skipped by their counts.
        for (int y = 0; y < rows && in.status() == QDataStream::Ok; ++y) {
            quint8 count = 0;
            in >> count;
            skipBytes(in, count);
        }
    } else {
        const bool words = header.pixelSize == 16;
        const int pixelsPerRow = words ? rowBytes / 2 : rowBytes * 8 / header.pixelSize;
        const int width = std::min(header.width, pixelsPerRow);
        if (!imageFits(in, std::max(width, 0), rows, rowBytes, true))
            return stopPicture(in);
        // At least 1 by 1 so that the image is never null; with no width or rows it is not used
        // for the brush.
        QImage image(std::max(width, 1), std::max(rows, 1), QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        QByteArray row(rowBytes, '\0');
        uchar *rowData = reinterpret_cast<uchar *>(row.data());
        for (int y = 0; y < rows && in.status() == QDataStream::Ok; ++y) {
            row.fill('\0');
            unpackPictBitsLine(in, false, packType == 3, rowData, rowBytes);
            // With no width the row is still unpacked above, which moves the stream on. The last
            // argument matters only to planes, which do not occur here.
            if (width > 0)
                convertRow(words ? Direct16 : Indexed, rowData, rowBytes, reinterpret_cast<QRgb *>(image.scanLine(y)),
                           width, header.pixelSize, palette, 3);
        }
        if (width > 0 && rows > 0)
            brush = QBrush(image);
    }
    installPattern(painter, opcode, brush);
}
