#pragma once

#include "core/CarbonTypes.h"
#include "core/OldMPFontList.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "plot/objects/PlotObject.h"

#include <QByteArray>
#include <QDataStream>
#include <QSize>
#include <QVector>

class TableLabelOptions;

// The drawing-object records of old plot files: a 4-byte header, a body of 22
// fixed bytes (54 for a layout frame) and for some kinds a tail. An empty
// slot is the header and 22 zero bytes. Tail lengths come from the file and
// are checked against the bytes left before anything is sized by them: a
// negative or larger length fails the stream and the rest is not read.

class Carbon_Object
{
public:
    enum { HeaderBytes = 4, BodyBytes = 22, EmptyFlag = 0x1 };

    Carbon_Object() = default;
    // The holder's empty flag and the held object's type code.
    explicit Carbon_Object(const PlotObject &holder);
    virtual ~Carbon_Object() = default;

    bool isEmpty() const { return flags & EmptyFlag; }
    int getType() const { return int(type); }

    // An empty holder; the kinds return their own object.
    virtual PlotObject getPlotObject() const;

    // The header, then for an empty slot 22 zero bytes written or skipped.
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint8 flags = EmptyFlag;
    quint8 type = 255;
    qint8 reserved1 = 0;
    qint8 reserved2 = 0;

protected:
    void writeHeader(QDataStream &stream) const;
    // A holder of the new object, its empty flag from the header.
    PlotObject holderFor(AbstractPObject *object) const;
};

// The frame and attributes that every body begins with.
class Carbon_FramedRecord : public Carbon_Object
{
public:
    explicit Carbon_FramedRecord(const Carbon_Object &header) : Carbon_Object(header) {}
    explicit Carbon_FramedRecord(const PlotObject &holder);

    Carbon_Rect frame{0, 0, 0, 0};
    Carbon_MPAttributes attributes;

protected:
    void writePrefix(QDataStream &stream) const;
    void readPrefix(QDataStream &stream);
    // The new object's attributes from the record.
    void applyAttributes(AbstractPObject *object) const;
};

class Carbon_LineObject : public Carbon_Object
{
public:
    explicit Carbon_LineObject(const Carbon_Object &header) : Carbon_Object(header) {}
    explicit Carbon_LineObject(const PlotObject &holder);

    PlotObject getPlotObject() const override;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readBody(QDataStream &stream);

    Carbon_Point start;
    Carbon_Point end;
    Carbon_MPAttributes attributes;
    short headLength = 0;
    short headHeight = 0;
    short headInset = 0;
    qint8 headStyle = 0;
    qint8 spare = 0;
};

// Rectangles, rounded rectangles, ellipses and legend boxes share one body.
class Carbon_BoxObject : public Carbon_FramedRecord
{
public:
    explicit Carbon_BoxObject(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    explicit Carbon_BoxObject(const PlotObject &holder);

    PlotObject getPlotObject() const override;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readBody(QDataStream &stream);

    qint32 spare1 = 0;
    qint32 spare2 = 0;
};

class Carbon_RBoxObject : public Carbon_BoxObject
{
public:
    using Carbon_BoxObject::Carbon_BoxObject;
};

class Carbon_OvalObject : public Carbon_BoxObject
{
public:
    using Carbon_BoxObject::Carbon_BoxObject;
};

class Carbon_LegendBoxObject : public Carbon_BoxObject
{
public:
    using Carbon_BoxObject::Carbon_BoxObject;
};

class Carbon_ArcObject : public Carbon_FramedRecord
{
public:
    explicit Carbon_ArcObject(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    explicit Carbon_ArcObject(const PlotObject &holder);

    PlotObject getPlotObject() const override;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readBody(QDataStream &stream);

    short quadrantCode = 0;
    short spare[3] = {0, 0, 0};
};

class Carbon_GroupObject : public Carbon_FramedRecord
{
public:
    explicit Carbon_GroupObject(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    explicit Carbon_GroupObject(const PlotObject &holder);

    PlotObject getPlotObject() const override;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readBody(QDataStream &stream);

    short values[4] = {0, 0, 0, 0};
};

// The plot frame: its rectangle is written as zeros and ignored.
class Carbon_PlotObject : public Carbon_FramedRecord
{
public:
    explicit Carbon_PlotObject(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    explicit Carbon_PlotObject(const PlotObject &holder);

    PlotObject getPlotObject() const override;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readBody(QDataStream &stream);

    short axisId = 0;
    short nextId = 0;
    short spare[2] = {0, 0};
};

// Polygons keep at most 100 points, Bézier curves 99 when they have 100 or more.
class Carbon_PolygonObject : public Carbon_FramedRecord
{
public:
    enum { MaxPolygonPoints = 100, MaxBezierPoints = 99 };

    explicit Carbon_PolygonObject(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    explicit Carbon_PolygonObject(const PlotObject &holder);

    PlotObject getPlotObject() const override;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readBody(QDataStream &stream);

    qint8 reserved[4] = {0, 0, 0, 0};
    short pointCount = 0;
    qint8 closed = 0;
    qint8 spare = 0;
    qint32 byteLength = 0;
    QVector<Carbon_Point> points;

protected:
    // The first pointCount points read, never more than were read.
    QVector<QPointF> convertedPoints() const;
};

class Carbon_BezierObject : public Carbon_PolygonObject
{
public:
    using Carbon_PolygonObject::Carbon_PolygonObject;
};

// A body with a sized block of bytes: old pictures and tables.
class Carbon_BlockRecord : public Carbon_FramedRecord
{
public:
    explicit Carbon_BlockRecord(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    explicit Carbon_BlockRecord(const PlotObject &holder) : Carbon_FramedRecord(holder) {}

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readBody(QDataStream &stream);

    qint8 reserved[4] = {0, 0, 0, 0};
    short spare1 = 0;
    short spare2 = 0;
    QByteArray block;
};

class Carbon_MacPictObject : public Carbon_BlockRecord
{
public:
    explicit Carbon_MacPictObject(const Carbon_Object &header) : Carbon_BlockRecord(header) {}
    explicit Carbon_MacPictObject(const PlotObject &holder);

    PlotObject getPlotObject() const override;
};

class Carbon_TableObject : public Carbon_BlockRecord
{
public:
    Carbon_TableObject(const Carbon_Object &header, const OldMPFontList &fonts)
        : Carbon_BlockRecord(header), fonts(fonts)
    {
    }
    Carbon_TableObject(const PlotObject &holder, const OldMPFontList &fonts, const TableLabelOptions &options);

    PlotObject getPlotObject() const override;

private:
    const OldMPFontList &fonts;
};

// What the program's settings give a written layout frame.
struct OldLayoutSettings {
    bool metricUnits = false;
    QSize pageSize{612, 792};
};

class Carbon_LayoutObject : public Carbon_FramedRecord
{
public:
    enum { BodyBytes = 54 };

    explicit Carbon_LayoutObject(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    Carbon_LayoutObject(const PlotObject &holder, const OldLayoutSettings &settings = OldLayoutSettings());

    PlotObject getPlotObject() const override;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readBody(QDataStream &stream);

    qint8 reserved[4] = {0, 0, 0, 0};
    short spare1 = 0;
    short spare2 = 0;
    qint32 restLength = 28;
    short firstFlagCode = 3;
    short units = 0;
    short secondFlag = 0;
    short spare3 = 0;
    Carbon_Point sizes[3];
    Carbon_Point pageSize;
    short plotIndex = -1;
    short layoutFlags = 0;
};

// Read only: old sub-objects and EPS pictures, which become empty slots.
class Carbon_SubObject : public Carbon_FramedRecord
{
public:
    explicit Carbon_SubObject(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    QDataStream &readBody(QDataStream &stream);

    QByteArray first;
    QByteArray second;
};

class Carbon_EPSObject : public Carbon_FramedRecord
{
public:
    explicit Carbon_EPSObject(const Carbon_Object &header) : Carbon_FramedRecord(header) {}
    QDataStream &readBody(QDataStream &stream);

    Carbon_Rect bounds{0, 0, 0, 0};
    QByteArray first;
    QByteArray second;
};

// One slot of an object list: the header and the body of its kind, converted.
// Unknown codes skip 22 bytes; every slot gives a holder, empty or not.
PlotObject readOldPlotObject(QDataStream &stream, const OldMPFontList &fonts);
// An empty holder and kinds without an old layout are written as empty slots.
void writeOldPlotObject(QDataStream &stream, const PlotObject &holder, const OldMPFontList &fonts,
                        const TableLabelOptions &tableOptions,
                        const OldLayoutSettings &layoutSettings = OldLayoutSettings());

QDataStream &operator<<(QDataStream &stream, const Carbon_Object &record);
QDataStream &operator>>(QDataStream &stream, Carbon_Object &record);
#define MP_OLD_OBJECT_OPERATORS_DECL(Type)                                                                             \
    QDataStream &operator<<(QDataStream &stream, const Type &record);                                                  \
    QDataStream &operator>>(QDataStream &stream, Type &record);
MP_OLD_OBJECT_OPERATORS_DECL(Carbon_LineObject)
MP_OLD_OBJECT_OPERATORS_DECL(Carbon_BoxObject)
MP_OLD_OBJECT_OPERATORS_DECL(Carbon_ArcObject)
MP_OLD_OBJECT_OPERATORS_DECL(Carbon_GroupObject)
MP_OLD_OBJECT_OPERATORS_DECL(Carbon_PlotObject)
MP_OLD_OBJECT_OPERATORS_DECL(Carbon_PolygonObject)
MP_OLD_OBJECT_OPERATORS_DECL(Carbon_BlockRecord)
MP_OLD_OBJECT_OPERATORS_DECL(Carbon_LayoutObject)
#undef MP_OLD_OBJECT_OPERATORS_DECL
QDataStream &operator>>(QDataStream &stream, Carbon_SubObject &record);
QDataStream &operator>>(QDataStream &stream, Carbon_EPSObject &record);
