/*
 * Supplies small, fixed drawing objects and the pieces they are made of, so tests can write, read
 * back and draw them with known results. The function sampleObject picks a kind by its type code
 * and fills it with the shared attributes and the small picture, image or table built above it.
 * The function bytesOf turns an object into the bytes it writes to a stream.
 */
#pragma once

// Objects of every kind for the drawing-object tests.

#include "plot/objects/ArcObject.h"
#include "plot/objects/BezierObject.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/LineObject.h"
#include "plot/objects/MacPicture.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/TableObject.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPicture>

namespace DrawObjects
{

// All six parameters are shorts, so the compiler will not notice two of them swapped.
inline Attributes attrs(short fill, short pen, short fore, short back, short thickness, short style)
{
    Attributes a;
    a.fillPattern = fill;
    a.penPattern = pen;
    a.foreColor = fore;
    a.backColor = back;
    a.lineThickness = thickness;
    a.lineStyle = style;
    return a;
}

// The six values all differ, so a field written or read in the wrong place shows up.
inline Attributes someAttributes()
{
    return attrs(3, 2, 9, 4, 5, 6);
}

// The last six words are the values of someAttributes in the order fill, pen, fore, back,
// thickness, style. Change both together.
const char attributesHex[] = "F000001B 0001 0003 0002 0009 0004 0005 0006";

inline QByteArray bytesOf(const AbstractPObject &object)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    object.writeToStream(out, 0);
    return bytes;
}

// A version-2 PICT: size word, frame (0, 0, 50, 100), version opcode and
// operand, header opcode, version -1, its bounding box and reserved word,
// then the end opcode.
inline QByteArray smallPict()
{
    // The height comes before the width in the frame: 0032 hex is 50 and 0064 is 100. This matches
    // the 100 by 50 rectangle given to the MacPictObject in sampleObject.
    return QByteArray::fromHex("0000 0000 0000 0032 0064 0011 02FF 0C00 FFFFFFFF"
                               "00000000 00000000 00640000 00320000 00000000 00FF");
}

inline QPicture smallPicture()
{
    QPicture picture;
    QPainter p(&picture);
    p.setPen(QPen(Qt::red, 2));
    p.drawLine(10, 10, 110, 60);
    p.fillRect(QRectF(20, 20, 30, 20), Qt::blue);
    // The recording is only complete once the painter has ended, so this must come before the
    // picture is returned.
    p.end();
    return picture;
}

inline QImage smallImage()
{
    QImage image(4, 2, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    // One blue corner in an otherwise uniform image reveals a flip or a shifted pixel.
    image.setPixelColor(0, 0, Qt::blue);
    return image;
}

inline MPTable smallTable()
{
    MPTable table;
    table.setTableSize(2, 2, true);
    table.setCellText(0, 0, QStringLiteral("a"));
    table.setCellText(0, 1, QStringLiteral("b"));
    table.setCellText(1, 0, QStringLiteral("1.5"));
    table.setCellText(1, 1, QStringLiteral("2"));
    return table;
}

// One object of each kind with its fields set, by type code.
inline AbstractPObject *sampleObject(int type)
{
    // Every object is created with new and belongs to the caller. An unknown type code gives
    // nullptr.
    const Attributes a = someAttributes();
    switch (type) {
    case LineObjectType: return new LineObject(ArrowHead(2), QLineF(1.5, 2, 300, 40), a);
    case BoxObjectType: return new BoxObject(QRectF(10, 20, 30, 40), a);
    case RBoxObjectType: return new RBoxObject(QRectF(10, 20, 30, 40), a);
    case OvalObjectType: return new OvalObject(QRectF(10, 20, 30, 40), a);
    case ArcObjectType: return new ArcObject(QRectF(10, 20, 30, 40), 2, a);
    case PolygonObjectType: {
        auto *p = new PolygonObject(a);
        p->setPolyPoints({{1, 2}, {3, 4}, {5, 6}});
        // The frame is the bounding box of the points: from (1, 2) to (5, 6) is 4 wide and 4 high.
        p->setFrame(QRectF(1, 2, 4, 4));
        p->setIsClosedCurve(true);
        return p;
    }
    case BezierObjectType: {
        auto *b = new BezierObject(a);
        b->setBezierPoints({{0, 0}, {1, 2}, {3, 4}, {5, 6}, {10, 20}, {30, 40}});
        return b;
    }
    case TableObjectType: return new TableObject(QPointF(100, 200), smallTable(), a);
    case MacPictObjectType: return new MacPictObject(QRectF(10, 20, 30, 40), smallPict(), QRectF(0, 0, 100, 50), a);
    case LayoutObjectType: {
        LayoutObjSizeRecord r;
        r.sameAsPlotWindow = false;
        r.useFrameSize = true;
        r.origin = QPointF(100, 200);
        r.axisSize = QSizeF(300, 0);
        r.frameSize = QSizeF(400, 0);
        auto *l = new LayoutObject(QRectF(1, 2, 3, 4), 3, r, a);
        l->setLayoutFlags(1);
        return l;
    }
    case ImageObjectType: return new ImageObject(QRectF(10, 20, 30, 40), smallImage(), a);
    case PictureObjectType:
        return new PictureObject(QRectF(10, 20, 30, 40), smallPicture(), QRectF(10, 10, 100, 50), a);
    default: return nullptr;
    }
}

// Twelve type codes, as many as sampleObject has cases, with 10 to 14 left out. A code added here
// without a case there would yield nullptr.
const int drawingKinds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17};

} // namespace DrawObjects
