#pragma once

#include "core/CarbonTypes.h"
#include "core/OldMPFontList.h"

#include <QByteArray>
#include <QVector>

class QTextCodec;

class MPTable;
class MPTableCell;
class MPTableCellStyle;
class MPTableFrameStyle;
class TableLabelOptions;

// The table blocks of older plot files: a 36-byte header, an offset table and
// the cells. Fonts are stored as numbers through the file's font list.

// A colour code of the older cell layout (1 to 8) to a palette index.
short Carbon_ETbMColorConvert(short code);

// A cell's text style (8 bytes).
class Carbon_ETbTextStyle
{
public:
    Carbon_ETbTextStyle() = default;
    Carbon_ETbTextStyle(const MPTableCellStyle &style, const OldMPFontList &fonts);

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 fontId = 0;
    qint16 textSize = 12;
    qint16 textStyle = 0;
    qint8 textColor = 7;
    qint8 textAlign = 2;
};

// One cell: text style, lines, fill, dimensions and a Pascal text.
class Carbon_ETbCell
{
public:
    Carbon_ETbCell() = default;
    Carbon_ETbCell(const MPTableCell &cell, const OldMPFontList &fonts);
    // With the text codec a whole table looked up once.
    Carbon_ETbCell(const MPTableCell &cell, const OldMPFontList &fonts, QTextCodec *codec);

    MPTableCell getTableCell(const OldMPFontList &fonts) const;
    MPTableCell getTableCell(const OldMPFontList &fonts, QTextCodec *codec) const;
    // 17 fixed bytes, the Pascal string and a pad byte to an even length.
    int getSizeOf() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);
    // The older layout, with packed colour codes; never written.
    QDataStream &readOldETbCellFromStream(QDataStream &stream);

    Carbon_ETbTextStyle textStyle;
    quint16 hLine = 0x0703;
    quint16 vLine = 0x0703;
    quint16 fill = 0x0702;
    qint8 dimension1 = 0;
    qint8 dimension2 = 0;
    qint8 spare = 0;
    QByteArray text;

private:
    QDataStream &readText(QDataStream &stream);
};

// The table frame (8 bytes).
class Carbon_ETbFrame
{
public:
    Carbon_ETbFrame() = default;
    explicit Carbon_ETbFrame(const MPTableFrameStyle &style);

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 frameType = 2;
    qint16 frameColor = 7;
    qint32 frameExtra = 0;
};

class Carbon_MPTable
{
public:
    enum { BaseSize = 36, NewerCellSize = 18, OlderCellSize = 16 };

    Carbon_MPTable() = default;
    // A block whose cell count its bytes cannot hold parses to an empty table.
    Carbon_MPTable(const QByteArray &block, bool olderLayout);
    Carbon_MPTable(const Carbon_Point &origin, const MPTable &table, const OldMPFontList &fonts,
                   const TableLabelOptions &labelOptions);

    MPTable getMPTable(const OldMPFontList &fonts) const;
    // The block in the newer layout; empty when it cannot be written.
    QByteArray getTableArray() const;
    int getBaseSizeOf() const { return BaseSize; }

    Carbon_Rect frameRect{0, 0, 0, 0};
    qint16 rows = 0;
    qint16 columns = 0;
    Carbon_ETbFrame frame;
    qint16 optionFlags = 0;
    Carbon_Point origin;
    qint16 minColumnSize = 0;
    qint16 minRowSize = 0;
    qint32 spare = 0;
    qint16 tableFlags = 0;
    QVector<Carbon_ETbCell> cells;
};

QDataStream &operator<<(QDataStream &stream, const Carbon_ETbTextStyle &style);
QDataStream &operator>>(QDataStream &stream, Carbon_ETbTextStyle &style);
QDataStream &operator<<(QDataStream &stream, const Carbon_ETbCell &cell);
QDataStream &operator>>(QDataStream &stream, Carbon_ETbCell &cell);
QDataStream &operator<<(QDataStream &stream, const Carbon_ETbFrame &frame);
QDataStream &operator>>(QDataStream &stream, Carbon_ETbFrame &frame);
