#pragma once

#include <QDataStream>
#include <QtGlobal>

// QuickDraw-style value records of the older file layouts and PICT pictures.
// No tag or version: the bare fields in the stream's byte order. A read that
// runs past the end leaves the stream's ReadPastEnd status and all fields 0.

// A rectangle, stored top, left, bottom, right (8 bytes).
class Carbon_Rect
{
public:
    Carbon_Rect(qint16 top, qint16 left, qint16 bottom, qint16 right);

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
// constructor takes the horizontal coordinate first.
class Carbon_Point
{
public:
    Carbon_Point() = default;
    Carbon_Point(qint16 h, qint16 v);

    bool operator==(const Carbon_Point &other) const { return v == other.v && h == other.h; }
    bool operator!=(const Carbon_Point &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 v = 0;
    qint16 h = 0;
};

// A colour of three 16-bit components, stored red, green, blue (6 bytes).
class Carbon_RGBColor
{
public:
    Carbon_RGBColor(quint16 red, quint16 green, quint16 blue);

    bool operator==(const Carbon_RGBColor &other) const;
    bool operator!=(const Carbon_RGBColor &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    quint16 red;
    quint16 green;
    quint16 blue;
};

QDataStream &operator<<(QDataStream &stream, const Carbon_Rect &rect);
QDataStream &operator>>(QDataStream &stream, Carbon_Rect &rect);
QDataStream &operator<<(QDataStream &stream, const Carbon_Point &point);
QDataStream &operator>>(QDataStream &stream, Carbon_Point &point);
QDataStream &operator<<(QDataStream &stream, const Carbon_RGBColor &color);
QDataStream &operator>>(QDataStream &stream, Carbon_RGBColor &color);

// Older-layout record arrays, each element through its own stream operator.
void writeCarbonRectArray(QDataStream &stream, const Carbon_Rect *values, int count);
void writeCarbonPointArray(QDataStream &stream, const Carbon_Point *values, int count);
void readCarbonRectArray(QDataStream &stream, Carbon_Rect *values, int count);
void readCarbonPointArray(QDataStream &stream, Carbon_Point *values, int count);
