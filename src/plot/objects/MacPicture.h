#pragma once

#include "core/CarbonTypes.h"
#include "core/OldMPFontList.h"

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVector>

#include <array>

class QDataStream;
class QImage;

// A polygon as a picture stores it: size word, bounding box, points.
struct Pict_Polygon {
    qint32 size = 0;
    qint32 count = 0;
    QRectF bounds;
    QVector<QPointF> points;
};

// A QuickDraw PICT over its bytes, replayed onto any painter. The header
// (size word, frame, version and, in an extended version-2 header, the
// source rectangle and resolutions) is read with every bound checked; every
// count the opcodes carry is checked against the bytes left before anything
// is allocated, and a picture that runs out stops where it is.
class Carbon_MacPicture
{
public:
    enum VersionKind : qint32 {
        NoVersion = 0,
        Version1 = -1,
        Version2 = -2,
        ExtendedVersion2 = qint32(0xFFFE0000u)
    };
    // The largest image a picture may ask for, in pixels.
    enum : qint64 { MaxImagePixels = 1 << 25 };
    // Text sizes are clamped into this range of points.
    static constexpr double MinTextSize = 1.0;
    static constexpr double MaxTextSize = 1000.0;

    Carbon_MacPicture();
    explicit Carbon_MacPicture(const QByteArray &pict);

    // Replays the picture into target. True when the header could not be
    // read: nothing is drawn then and the painter is not touched. The
    // painter is left as it was in every case.
    bool drawPicture(QPainter *painter, const QRectF &target, double textScale);
    // Resets the drawing state and the painter to the QuickDraw defaults.
    void initPictDrawing(QPainter *painter);

    // The byte count as int32, then the bytes.
    QDataStream &writeToStream(QDataStream &stream) const;

    int getPictureSize() const { return pictData.size(); }
    bool isPictureValid() const { return !pictData.isEmpty(); }
    const QByteArray &getPictData() const { return pictData; }
    QRectF getPictFrame() const { return pictFrame.getRectF(); }
    qint32 getVersionKind() const { return versionKind; }
    // The rectangle mapped onto the target: the frame, or the source
    // rectangle of a usable extended version-2 header.
    QRectF getSourceRect() const { return srcRect.getRectF(); }
    double getHRes() const { return hRes.toDouble(); }
    double getVRes() const { return vRes.toDouble(); }
    // The header behind the frame read whole.
    bool hasVersionHeader() const { return versionRead; }

    // A classic colour constant of the old colour opcodes.
    static QColor mapOldColor(int constant, Qt::GlobalColor fallback);
    // A QuickDraw transfer mode as a composition mode.
    static QPainter::CompositionMode transferMode(int mode);
    // The point size a picture's text size gets: size x scale, clamped.
    static double textPointSize(int size, double textScale);
    static double scaleFromOldTextSize(double size);

    // PackBits: one row from src (its counted bytes) into dst of length
    // bytes; word units repeat 16-bit words. Returns the bytes written.
    static int unpackBits(const uchar *src, int srcLength, uchar *dst, int length, bool wordUnits);

    short pictSize = 0;
    Carbon_Rect pictFrame{0, 0, 0, 0};

private:
    // Reads the size, frame and version header; the stream is left at the
    // first opcode. False when the size word and frame are not there.
    bool readHeader(QDataStream &in);

    bool handlePictOpcode(QPainter *painter, quint16 opcode, QDataStream &in);
    // Bytes not read yet.
    qint64 bytesLeft(const QDataStream &in) const;
    // Skips count bytes; fewer than that leave the stream short.
    void skipBytes(QDataStream &in, qint64 count);
    void skipCounted16(QDataStream &in);
    void skipCounted32(QDataStream &in);
    // A region or polygon: its size word counts itself.
    void skipSized(QDataStream &in);
    // A failure that stops the picture where it is.
    static void stopPicture(QDataStream &in);
    QByteArray getPictBytes(QDataStream &in, qint64 count);
    QRectF getPictRect(QDataStream &in);
    QPointF getPictPoint(QDataStream &in);

    // Shapes.
    enum Verb { Frame, Paint, Erase, Invert, Fill };
    enum Shape { RectShape, RRectShape, OvalShape, ArcShape, PolyShape };
    void drawShape(QPainter *painter, Verb verb, Shape shape, const QRectF &rect, int start = 0, int arc = 0,
                   const Pict_Polygon *polygon = nullptr);
    void drawGeometry(QPainter *painter, Verb verb, Shape shape, const QRectF &rect, int start, int arc,
                      const Pict_Polygon *polygon);
    Pict_Polygon buildPolygon(QDataStream &in);
    void drawLine(QPainter *painter, const QPointF &from, const QPointF &to);

    // State.
    void setPainterPen(QPainter *painter);
    void updateFont(QPainter *painter);
    void setForeColor(QPainter *painter, const QColor &color);
    void setBackColor(QPainter *painter, const QColor &color);
    static QBrush patternBrush(const QByteArray &pattern, const QColor &color);
    void pDTextOut(QPainter *painter, QDataStream &in);
    void getPicFontName(QDataStream &in);
    void setOrigin(QPainter *painter, const QPointF &to);
    void setClipBox(QPainter *painter, const QRectF &box);

    // Images and patterns.
    struct PixMapHeader {
        QRectF bounds;
        int width = 0;
        int height = 0;
        qint16 packType = 0;
        qint16 pixelSize = 0;
        qint16 cmpCount = 0;
    };
    PixMapHeader readPixMapHeader(QDataStream &in);
    void readColorTable(QDataStream &in, std::array<QRgb, 256> &palette);
    void pDirectBitsRect(QPainter *painter, QDataStream &in, bool direct, bool packed, bool withRegion);
    void getPixPat(QPainter *painter, QDataStream &in, quint16 opcode);
    // One counted row in PackBits into dst of length bytes.
    void unpackPictBitsLine(QDataStream &in, bool wordCount, bool wordUnits, uchar *dst, int length);
    // Reads rows of rowBytes each (counted when packed) into a buffer of
    // rows x stride bytes; false when the picture cannot hold them.
    bool readRows(QDataStream &in, int rows, int rowBytes, int stride, bool packed, bool wordUnits,
                  QByteArray &out);
    // Skips rows that are not drawn, by their counts when packed.
    void skipRows(QDataStream &in, int rows, int rowBytes, bool packed);
    bool imageFits(QDataStream &in, qint64 width, qint64 rows, int rowBytes, bool packed);
    void drawImage(QPainter *painter, const QImage &image, const QRectF &source, const QRectF &dest, int mode);
    void installPattern(QPainter *painter, quint16 opcode, const QBrush &brush);

    QByteArray pictData;
    qint32 versionKind = NoVersion;
    Carbon_Fixed hRes{0x00480000};
    Carbon_Fixed vRes{0x00480000};
    Carbon_Rect srcRect{0, 0, 0, 0};
    bool versionRead = false;

    // The drawing state.
    QPointF penLoc;
    QPointF textLoc;
    qint16 lastTextWidth = 0;
    QRectF lastRect;
    QColor foreColor;
    QColor backColor;
    QColor hiliteColor;
    QColor defaultHiliteColor;
    QPen pen;
    QPainter::CompositionMode penMode = QPainter::CompositionMode_SourceOver;
    QBrush penBrush;
    QBrush backBrush;
    QBrush fillBrush;
    QFont textFont;
    double textSize = 12;
    QPainter::CompositionMode textMode = QPainter::CompositionMode_SourceOver;
    double textScale = 1;
    double ovalXRadius = 0;
    double ovalYRadius = 0;
    QPointF origin;
    OldMPFontList fontList;
    bool hiliteNextText = false;

    QRectF target;
    QTransform baseTransform;
    QByteArray scratch;
};

QDataStream &operator<<(QDataStream &stream, const Carbon_MacPicture &picture);
