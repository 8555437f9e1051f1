#pragma once

#include <QColor>
#include <QDataStream>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QVector>
#include <QtGlobal>

// QuickDraw-style value records of the older file layouts and PICT pictures.
// No tag or version: the bare fields in the stream's byte order. A read that
// runs past the end leaves the stream's ReadPastEnd status and all fields 0.

// A double to the nearest integer, halves upwards, kept to its low 16 bits.
qint16 roundToOldCoordinate(double value);

// Plain structures of the same layouts as the rectangle and point records.
struct CRect {
    qint16 top;
    qint16 left;
    qint16 bottom;
    qint16 right;
};

struct CPoint {
    qint16 v;
    qint16 h;
};

// A rectangle, stored top, left, bottom, right (8 bytes). Right and bottom
// are the numbers a QRect reports as right() and bottom().
class Carbon_Rect
{
public:
    Carbon_Rect(qint16 top, qint16 left, qint16 bottom, qint16 right);
    // Each edge rounded on its own.
    explicit Carbon_Rect(const QRectF &rect);
    explicit Carbon_Rect(const CRect &rect);
    explicit Carbon_Rect(const QRect &rect);
    explicit Carbon_Rect(const QSize &size);

    QRect getRect() const { return QRect(QPoint(left, top), QPoint(right, bottom)); }
    QRectF getRectF() const { return QRectF(left, top, int(right) - int(left), int(bottom) - int(top)); }
    QSize getSize() const { return QSize(int(right) - int(left), int(bottom) - int(top)); }
    void setRect(const QRect &rect);
    void setSize(const QSize &size);

    bool operator==(const Carbon_Rect &other) const;
    bool operator!=(const Carbon_Rect &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 top;
    qint16 left;
    qint16 bottom;
    qint16 right;
};

// A point, stored v (vertical) then h (horizontal) (4 bytes). The two-value
// constructors take the horizontal coordinate first.
class Carbon_Point
{
public:
    Carbon_Point() = default;
    Carbon_Point(int h, int v);
    Carbon_Point(double x, double y);
    explicit Carbon_Point(const QPointF &point);
    explicit Carbon_Point(const CPoint &point);
    explicit Carbon_Point(const QSize &size);
    explicit Carbon_Point(const QSizeF &size);

    QPoint getPoint() const { return QPoint(h, v); }
    QPointF getPointF() const { return QPointF(h, v); }
    QSize getQSize() const { return QSize(h, v); }
    QSizeF getQSizeF() const { return QSizeF(h, v); }
    void setPoint(const QPoint &point);

    bool operator==(const Carbon_Point &other) const { return v == other.v && h == other.h; }
    bool operator!=(const Carbon_Point &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 v = 0;
    qint16 h = 0;
};

// A colour of three 16-bit components, stored red, green, blue (6 bytes);
// only the high byte of each reaches a QColor.
class Carbon_RGBColor
{
public:
    Carbon_RGBColor(quint16 red, quint16 green, quint16 blue);
    explicit Carbon_RGBColor(const QColor &color);

    QColor getColor() const { return QColor(red >> 8, green >> 8, blue >> 8); }
    void setColor(const QColor &color);
    // 0xRRGGBB of the high bytes.
    quint32 getAsLONG() const { return (quint32(red >> 8) << 16) | (quint32(green >> 8) << 8) | quint32(blue >> 8); }

    bool operator==(const Carbon_RGBColor &other) const;
    bool operator!=(const Carbon_RGBColor &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    quint16 red;
    quint16 green;
    quint16 blue;
};

// A 16.16 fixed-point number (4 bytes).
class Carbon_Fixed
{
public:
    Carbon_Fixed() = default;
    explicit Carbon_Fixed(qint32 raw) : value(raw) {}

    double toDouble() const { return value / 65536.0; }
    // The integer part: the high 16 bits.
    qint16 integerPart() const { return qint16(value >> 16); }

    bool operator==(const Carbon_Fixed &other) const { return value == other.value; }
    bool operator!=(const Carbon_Fixed &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint32 value = 0;
};

// One colour-table entry: its pixel value and colour (8 bytes).
class Carbon_ColorSpec
{
public:
    Carbon_ColorSpec() = default;
    Carbon_ColorSpec(qint16 value, const Carbon_RGBColor &rgb) : value(value), rgb(rgb) {}

    bool operator==(const Carbon_ColorSpec &other) const { return value == other.value && rgb == other.rgb; }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 value = 0;
    Carbon_RGBColor rgb{0, 0, 0};
};

// A colour table; size counts the entries minus one.
class Carbon_ColorTable
{
public:
    qint32 seed = 0;
    qint16 flags = 0;
    qint16 size = 0;
    QVector<Carbon_ColorSpec> entries;
};

// The volume and folder reference of old plot-script files (76 bytes).
class Carbon_VolInfo
{
public:
    enum { NameSize = 64 };

    Carbon_VolInfo();

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    QByteArray name;
    qint32 first = -1;
    qint16 second = -1;
    qint32 third = -1;
    qint16 fourth = -1;
};

QDataStream &operator<<(QDataStream &stream, const Carbon_Rect &rect);
QDataStream &operator>>(QDataStream &stream, Carbon_Rect &rect);
QDataStream &operator<<(QDataStream &stream, const Carbon_Point &point);
QDataStream &operator>>(QDataStream &stream, Carbon_Point &point);
QDataStream &operator<<(QDataStream &stream, const Carbon_RGBColor &color);
QDataStream &operator>>(QDataStream &stream, Carbon_RGBColor &color);
QDataStream &operator<<(QDataStream &stream, const Carbon_Fixed &fixed);
QDataStream &operator>>(QDataStream &stream, Carbon_Fixed &fixed);
QDataStream &operator<<(QDataStream &stream, const Carbon_ColorSpec &spec);
QDataStream &operator>>(QDataStream &stream, Carbon_ColorSpec &spec);
QDataStream &operator<<(QDataStream &stream, const Carbon_VolInfo &info);
QDataStream &operator>>(QDataStream &stream, Carbon_VolInfo &info);

// Older-layout record arrays, each element through its own stream operator.
void writeCarbonRectArray(QDataStream &stream, const Carbon_Rect *values, int count);
void writeCarbonPointArray(QDataStream &stream, const Carbon_Point *values, int count);
void readCarbonRectArray(QDataStream &stream, Carbon_Rect *values, int count);
void readCarbonPointArray(QDataStream &stream, Carbon_Point *values, int count);

// The old colour, pattern and line-thickness codes in the current model's terms.
// A QuickDraw colour constant to a palette index (0 white, 7 black).
short Carbon_ConvertIndexColor(short code);
// A colour index of the oldest plot files to a palette index.
short Carbon_ConvertOldMPIndexColor(short code);
// A QuickDraw colour constant to a fill-pattern index.
short Carbon_MapColorIndexToPatternIndex(short code);
// A pen-thickness code of the oldest plot files to a line-width code.
short Carbon_ConvertOldPThick(short code);
