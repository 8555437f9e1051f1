/*
 * Declares a rectangle that can be drawn and streamed, with two shapes derived from it. Geometry,
 * hit tests, moving and resizing come from FramedObject; a derived shape supplies its type, clone,
 * draw and record tag, and inherits the stream code.
 */
#pragma once

#include "plot/objects/FramedObject.h"

// A rectangle in a frame rectangle; a shadow frame (thickness 10) replaces
// its outline.
class BoxObject : public FramedObject
{
public:
    // Marks the start of a stored record, so changing it makes records already written unreadable.
    enum : qint32 { StreamTag = qint32(0xF0000011u) };
    enum : qint16 { StreamVersion = 1 };

    explicit BoxObject(const Attributes &attributes);
    BoxObject(const QRectF &box, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    QDataStream &writeToStream(QDataStream &stream, int option) const override;
    QDataStream &readFromStream(QDataStream &stream) override;

protected:
    // For derived shapes, which pass their own object type to the base.
    BoxObject(short objectType, const QRectF &box, const Attributes &attributes);
    // Called by the shared read and write code; a subclass that doesn't override it would store
    // its records as plain boxes.
    virtual qint32 streamTag() const { return StreamTag; }
};

// A rectangle with corners of 10 points at the output resolution, and an
// ellipse inscribed in its frame. Both cast their shadow only under a fill.
class RBoxObject : public BoxObject
{
public:
    // Hides the tag of the base, while StreamVersion is inherited and so shared by the derived
    // shapes.
    enum : qint32 { StreamTag = qint32(0xF0000018u) };

    explicit RBoxObject(const Attributes &attributes);
    RBoxObject(const QRectF &box, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;
    static void getCornerRadius(double &rx, double &ry, double resolution);

protected:
    qint32 streamTag() const override { return StreamTag; }
};

// Hit tests use the whole frame, so a click in a corner outside the ellipse still hits it.
class OvalObject : public BoxObject
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000014u) };

    explicit OvalObject(const Attributes &attributes);
    OvalObject(const QRectF &box, const Attributes &attributes);

    AbstractPObject *clone() const override;
    void draw(QPainter *painter, PlotHost *plot, double resolution, double scale, const QRectF &frame,
              int selectionLevel, bool onScreen, int outputKind, bool creating) override;

protected:
    qint32 streamTag() const override { return StreamTag; }
};
