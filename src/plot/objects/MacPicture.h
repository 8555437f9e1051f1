#pragma once

#include <QByteArray>
#include <QRectF>

class QPainter;

// A QuickDraw PICT over its bytes: the header (size word, frame, version
// and, in an extended version-2 header, the source rectangle and
// resolutions) is read with every bound checked. Drawing shows the frame
// outlined with the word "PICT" in it, scaled into the target.
class Carbon_MacPicture
{
public:
    enum VersionKind : qint32 {
        NoVersion = 0,
        Version1 = -1,
        Version2 = -2,
        ExtendedVersion2 = qint32(0xFFFE0000u)
    };

    Carbon_MacPicture() = default;
    explicit Carbon_MacPicture(const QByteArray &pict);

    // True when the header could not be read: nothing is drawn then.
    bool drawPicture(QPainter *painter, const QRectF &target, double textScale);

    int getPictureSize() const { return pictData.size(); }
    bool isPictureValid() const { return !pictData.isEmpty(); }
    // Top, left, bottom, right as stored.
    short pictSize = 0;
    short frameTop = 0;
    short frameLeft = 0;
    short frameBottom = 0;
    short frameRight = 0;
    QRectF getPictFrame() const { return QRectF(frameLeft, frameTop, frameRight - frameLeft, frameBottom - frameTop); }
    qint32 getVersionKind() const { return versionKind; }
    // The rectangle mapped onto the target: the frame, or the source
    // rectangle of a usable extended version-2 header.
    QRectF getSourceRect() const { return srcRect; }
    double getHRes() const { return hRes; }
    double getVRes() const { return vRes; }
    // The header behind the frame read whole.
    bool hasVersionHeader() const { return versionRead; }

private:
    void readVersionHeader();

    QByteArray pictData;
    qint32 versionKind = NoVersion;
    QRectF srcRect;
    double hRes = 72;
    double vRes = 72;
    bool versionRead = false;
};
