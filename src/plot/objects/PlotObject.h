#pragma once

#include "plot/settings/Attributes.h"

#include <QPointF>
#include <QRectF>

class PlotHost;
class QDataStream;
class QPainter;

// Type codes of the drawing objects; 13 and 14 name none, -1 stands for no
// object in queries.
enum ObjectType : short {
    NoObjectType = -1,
    LineObjectType = 1,
    BoxObjectType = 2,
    RBoxObjectType = 3,
    OvalObjectType = 4,
    PolygonObjectType = 5,
    ArcObjectType = 6,
    BezierObjectType = 7,
    TableObjectType = 8,
    MacPictObjectType = 9,
    GroupObjectType = 10,
    PlotDataObjectType = 11,
    LegendBoxObjectType = 12,
    LayoutObjectType = 15,
    ImageObjectType = 16,
    PictureObjectType = 17
};

// Handle codes of the hit tests.
enum HandleCode {
    NoHandle = -1,
    TopLeftHandle = 0,
    TopRightHandle = 1,
    BottomRightHandle = 2,
    BottomLeftHandle = 3,
    TopEdgeHandle = 4,
    RightEdgeHandle = 5,
    BottomEdgeHandle = 6,
    LeftEdgeHandle = 7,
    LineStartHandle = 8,
    LineEndHandle = 9
};

// The base of every drawing object a plot or a layout page holds. Geometry is
// kept in the plot's reference coordinates; bounding rectangles, hit tests,
// moves and resizes are in low-resolution coordinates (72 to the inch);
// selection marks are drawn in screen coordinates.
class AbstractPObject
{
public:
    AbstractPObject();
    AbstractPObject(short objectType, const Attributes &attributes);
    AbstractPObject(const AbstractPObject &other) = default;
    AbstractPObject &operator=(const AbstractPObject &other) = default;
    virtual ~AbstractPObject();

    virtual AbstractPObject *clone() const = 0;
    // frame: where the plot's page lies in the painter's coordinates.
    // outputKind 0 screen, 1 picture or export, 2 printer.
    virtual void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
                      int selectionLevel, bool onScreen, int outputKind, bool creating);
    virtual void drawBoundingSelection(QPainter *painter, const QRectF &rect) const;
    virtual void drawBoundingCorners(QPainter *painter, const QRectF &rect) const;
    virtual QRectF getBoundingRect(const PlotHost *plot, int kind) const;
    virtual bool ptInObject(const PlotHost *plot, const QPointF &point) const;
    virtual int ptInCorner(const PlotHost *plot, const QPointF &point, int selectionLevel);
    virtual int rectPtInCorner(const QRectF &rect, const PlotHost *plot, const QPointF &point) const;
    virtual bool ptInLine(const QPointF &point, const QPointF &start, const QPointF &end, double tolerance) const;
    virtual void move(PlotHost *plot, const QPointF &point, bool relative);
    virtual void resize(PlotHost *plot, const QRectF &rect);
    virtual QDataStream &writeToStream(QDataStream &stream, int option) const;
    virtual QDataStream &readFromStream(QDataStream &stream);

    short getType() const { return type; }
    const Attributes &getAttributes() const { return attributes; }
    void setAttributes(const Attributes &value) { attributes = value; }
    int getAttributeValue(int index) const { return attributes.getAttributeValue(index); }
    void setAttributeValue(int index, short value) { attributes.setAttributeValue(index, value); }

    // Where a dragged end point snaps to when the drag is held to steps of
    // 45 degrees about the anchor.
    static QPointF constrainLine(const QPointF &point, const QPointF &anchor);

protected:
    // The type code and the attributes that close every object's record.
    void writeTypeAndAttributes(QDataStream &stream, int option) const;
    void readTypeAndAttributes(QDataStream &stream);

    short type;
    Attributes attributes;
};

// The owner of one drawing object: copies it deeply and makes an empty one
// by its type code before the object reads its record.
class PlotObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF000000Eu) };
    enum : qint16 { StreamVersion = 1 };
    enum Flags : short { EmptyFlag = 0x1, CreatingFlag = 0x4 };

    PlotObject();
    explicit PlotObject(AbstractPObject *object);
    PlotObject(const PlotObject &other);
    PlotObject &operator=(const PlotObject &other);
    virtual ~PlotObject();

    void setEmpty();
    void setObjectData(AbstractPObject *object);
    // Makes an empty object of a type code; a code that names no class
    // leaves the holder without an object. flags become 0 either way.
    void setObjectData(int objectType);

    short getType() const;
    bool hasData() const { return object != nullptr; }
    bool isEmpty() const { return flags & EmptyFlag; }
    bool isCreating() const { return flags & CreatingFlag; }
    AbstractPObject *getObject() { return object; }
    const AbstractPObject *getObject() const { return object; }
    short getFlags() const { return flags; }
    void setFlags(short value) { flags = value; }

    QDataStream &writeToStream(QDataStream &stream, int option) const;
    // The holder reads no type code: the caller reads it first and calls
    // setObjectData(type). Throws MPException on damaged bytes.
    QDataStream &readFromStream(QDataStream &stream);

private:
    short flags = EmptyFlag;
    AbstractPObject *object = nullptr;
};
