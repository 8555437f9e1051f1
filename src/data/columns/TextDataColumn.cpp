/*
 * Gives text columns their two stream forms. The current form writes each QString in turn, while
 * the older layout has float row numbers, then the fill words, then fixed-width cells of
 * zero-terminated bytes in the default codec. The older cells pass through a buffer of up to 1024
 * cells, and the reader picks the cell width from the file version.
 */
#include "data/columns/TextDataColumn.h"

#include <cstring>

namespace
{

// Older-layout cells travel in blocks, so neither a whole column of cells
// nor one device call per cell is needed.
constexpr int CellsPerBlock = 1024;

} // namespace

void TextColumnTraits::writeValues(QDataStream &stream, const QString *values, int n)
{
    for (int i = 0; i < n; ++i)
        stream << values[i];
}

void TextColumnTraits::readValues(QDataStream &stream, QString *values, int n)
{
    // Stops at the first failure; the caller checks the status and clears the rows.
    for (int i = 0; i < n && stream.status() == QDataStream::Ok; ++i)
        stream >> values[i];
}

void TextColumnTraits::write35(QDataStream &stream, const QString *values, const short *fill, int first, int n)
{
    // The row numbers stand where a numeric column keeps its values.
    float rowNumbers[CellsPerBlock];
    // Only the numbering needs first, as values and fill already point at the range's first row: a
    // range from row 10 is numbered from 11.
    for (int done = 0; done < n;) {
        const int cells = std::min(CellsPerBlock, n - done);
        for (int i = 0; i < cells; ++i)
            rowNumbers[i] = float(first + done + i + 1);
        writeFloatArray(stream, rowNumbers, cells);
        done += cells;
    }
    writeInt16Array(stream, fill, n);

    QByteArray block;
    for (int done = 0; done < n;) {
        const int cells = std::min(CellsPerBlock, n - done);
        // Zeroing the whole block pads every cell and removes the previous block's text.
        block.fill('\0', cells * CellWidth);
        for (int i = 0; i < cells; ++i) {
            const QString &text = values[done + i];
            if (text.isEmpty())
                continue;
            // The limit of 50 leaves the last byte of the 51-byte cell as its terminating zero.
            const QByteArray bytes = convFromUnicodeWithDefaultCodec(text, CellWidth - 1);
            std::memcpy(block.data() + i * CellWidth, bytes.constData(), size_t(bytes.size()));
        }
        writeByteArray(stream, block.constData(), block.size());
        done += cells;
    }
}

void TextColumnTraits::read35(QDataStream &stream, QVector<QString> &values, QVector<short> &fill, int n,
                              int fileVersion)
{
    // The row numbers carry no information for a text column, so they are passed over unread.
    const int skip = n * int(sizeof(float));
    if (stream.skipRawData(skip) != skip)
        stream.setStatus(QDataStream::ReadPastEnd);
    readInt16Array(stream, fill.data(), n);

    // Version 9 files have 21-byte cells, version 10 files 51-byte ones.
    const int width = fileVersion < FirstWideCellVersion ? OldCellWidth : CellWidth;
    QVector<QString> texts(values.size());
    QByteArray block(CellsPerBlock * width, '\0');
    for (int done = 0; done < n && stream.status() == QDataStream::Ok;) {
        const int cells = std::min(CellsPerBlock, n - done);
        const int bytes = cells * width;
        if (stream.readRawData(block.data(), bytes) != bytes) {
            stream.setStatus(QDataStream::ReadPastEnd);
            break;
        }
        for (int i = 0; i < cells; ++i) {
            char *cell = block.data() + i * width;
            // A cell filled to its last byte loses that byte here, so at most width - 1 bytes
            // count as text.
            cell[width - 1] = '\0';
            const int length = int(qstrnlen(cell, uint(width)));
            if (length > 0)
                texts[done + i] = convToUnicodeWithDefaultCodec(QByteArray::fromRawData(cell, length));
        }
        done += cells;
    }
    // Rows past the cells read are empty afterwards.
    if (stream.status() == QDataStream::Ok)
        values = texts;
}

template class TypedDataColumn<TextDataColumn, TextColumnTraits>;
