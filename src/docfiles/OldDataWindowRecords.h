#pragma once

#include "data/grid/DataTableCell.h"
#include "core/CarbonTypes.h"
#include "core/OldMPFontList.h"

#include <QByteArray>
#include <QDataStream>
#include <QPoint>
#include <QVector>

class ColumnInfo;
class DataWindow;
class NumberFormat;

// Raw records of the data files before version 14: no tag and no version,
// the fields one after another in the stream's byte order.

// The number format of every column in a version 5 file (6 bytes).
class OldPrecInfo
{
public:
    OldPrecInfo() = default;
    explicit OldPrecInfo(const ColumnInfo &info) { setValues(info); }
    void setValues(const ColumnInfo &info);
    // Digits, decimal and date format and the trailing-zeros flag; the rest stays.
    void getValues(ColumnInfo &info) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 formatCodes = 0; // date format in the high byte, decimal format in the low byte
    qint16 digits = 0;
    qint16 trailingZeros = 0;
};

// A column's number format and title (136 bytes).
class OldDWColInfo
{
public:
    enum { TitleSize = 128 };
    OldDWColInfo();
    explicit OldDWColInfo(const ColumnInfo &info);

    NumberFormat getNumFormat() const;
    QString getTitle() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    quint8 columnWidth = 90;
    quint8 decimalFormat = 2;
    quint8 dateFormat = 1;
    quint8 timeFormat = 0;
    quint8 digits = 5;
    qint8 spare = 0;
    quint16 flags = 0;
    QByteArray title;
};

// A column's colours, font and alignment (82 bytes).
class OldMPColumnStyle
{
public:
    enum { ColorCount = 12, BackgroundSlot = 2, TextSlot = 4 };
    OldMPColumnStyle();
    OldMPColumnStyle(const ColumnInfo &info, const OldMPFontList &fonts);
    void setDefaultValues();
    void setValues(const ColumnInfo &info, const OldMPFontList &fonts);
    void getValues(ColumnInfo &info, const OldMPFontList &fonts) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 lead = 0;
    QVector<Carbon_RGBColor> colors;
    qint16 fontId = 1;
    qint16 fontSize = 12;
    qint16 fontStyle = 0;
    qint8 alignment = 2;
    qint8 spare = 0;
};

// A cell (12 bytes).
class OldMPCelReference
{
public:
    OldMPCelReference(quint32 row, quint32 column, quint32 extra) : row(row), column(column), extra(extra) {}
    explicit OldMPCelReference(const QPoint &point) : row(quint32(point.y())), column(quint32(point.x())) {}
    explicit OldMPCelReference(const DataTableCell &cell) : row(quint32(cell.row)), column(quint32(cell.column)) {}
    QPoint getPoint() const { return QPoint(int(column), int(row)); }
    DataTableCell getCell() const { return DataTableCell(int(row), int(column)); }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    quint32 row = 0;
    quint32 column = 0;
    quint32 extra = 0;
};

// The old section and shim entries: read to reach what follows, only their
// empty flag is used.
class OldMPSectionV1
{
public:
    QDataStream &readFromStream(QDataStream &stream);
    qint8 flags = 0;
    qint8 first = 0;
    qint16 second = 0;
    qint16 third = 0;
    qint32 fourth = 0;
};

class OldMPSectionV2
{
public:
    OldMPSectionV2 &operator=(const OldMPSectionV1 &old);
    bool isEmpty() const { return flags & 1; }
    QDataStream &readFromStream(QDataStream &stream);
    qint8 flags = 0;
    qint8 first = 0;
    qint32 second = 0;
    qint16 third = 0;
    qint32 fourth = 0;
};

class OldDWShimInfoV1
{
public:
    QDataStream &readFromStream(QDataStream &stream);
    qint16 flags = 3;
    qint16 first = 0;
    qint16 second = 0;
    qint16 third = 0;
    qint32 fourth = 0;
};

class OldDWShimInfoV2
{
public:
    OldDWShimInfoV2 &operator=(const OldDWShimInfoV1 &old);
    bool isEmpty() const { return flags & 1; }
    QDataStream &readFromStream(QDataStream &stream);
    qint16 flags = 3;
    qint16 first = 0;
    qint32 second = 0;
    qint16 third = 0;
    qint32 fourth = 0;
};

// The link block after a shim entry; read and dropped.
enum { OldShimLinkSize = 532 };
void skipOldShimLink(QDataStream &stream);

// The split of a data window as an old code: 1 horizontal, 2 vertical, 3 both.
signed char getSplitStateEnum(const DataWindow *window);
// The four pane anchors (x column, y row) as the version-4.0 list of eight
// cell references.
void writeV40ViewAnchorList(QDataStream &stream, const QVector<QPoint> &anchors, signed char splitState);
void ReadV40ViewAnchorList(QDataStream &stream, QVector<QPoint> &anchors, signed char splitState);

QDataStream &operator<<(QDataStream &stream, const OldPrecInfo &record);
QDataStream &operator>>(QDataStream &stream, OldPrecInfo &record);
QDataStream &operator<<(QDataStream &stream, const OldDWColInfo &record);
QDataStream &operator>>(QDataStream &stream, OldDWColInfo &record);
QDataStream &operator<<(QDataStream &stream, const OldMPColumnStyle &record);
QDataStream &operator>>(QDataStream &stream, OldMPColumnStyle &record);
QDataStream &operator<<(QDataStream &stream, const OldMPCelReference &record);
QDataStream &operator>>(QDataStream &stream, OldMPCelReference &record);
