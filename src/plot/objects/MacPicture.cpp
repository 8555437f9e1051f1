#include "plot/objects/MacPicture.h"

#include "core/Accessors.h"

#include <QDataStream>
#include <QFont>
#include <QPainter>

#include <algorithm>

Carbon_MacPicture::Carbon_MacPicture(const QByteArray &pict)
{
    QDataStream in(pict);
    in.setByteOrder(QDataStream::BigEndian);
    qint16 size = 0;
    qint16 top = 0;
    qint16 left = 0;
    qint16 bottom = 0;
    qint16 right = 0;
    in >> size >> top >> left >> bottom >> right;
    if (in.status() != QDataStream::Ok)
        return;
    pictSize = size;
    frameTop = top;
    frameLeft = left;
    frameBottom = bottom;
    frameRight = right;
    pictData = pict;
    srcRect = getPictFrame();
    readVersionHeader();
}

void Carbon_MacPicture::readVersionHeader()
{
    QDataStream in(pictData);
    in.setByteOrder(QDataStream::BigEndian);
    in.skipRawData(10);
    quint8 first = 0;
    quint8 second = 0;
    in >> first >> second;
    if (in.status() != QDataStream::Ok)
        return;
    if (first == 0x11 && second == 0x01) {
        versionKind = Version1;
        versionRead = true;
        return;
    }
    // Version 2: the version operand and the header opcode stand before the
    // header's own version.
    if (in.skipRawData(4) != 4)
        return;
    qint32 version = 0;
    in >> version;
    if (in.status() != QDataStream::Ok)
        return;
    versionKind = Version2;
    if (version == -1) {
        qint32 box[4];
        qint32 reserved = 0;
        in >> box[0] >> box[1] >> box[2] >> box[3] >> reserved;
        versionRead = in.status() == QDataStream::Ok;
        return;
    }
    qint32 h = 0;
    qint32 v = 0;
    qint16 top = 0;
    qint16 left = 0;
    qint16 bottom = 0;
    qint16 right = 0;
    qint32 reserved = 0;
    in >> h >> v >> top >> left >> bottom >> right >> reserved;
    if (in.status() != QDataStream::Ok)
        return;
    versionRead = true;
    if (version == qint32(ExtendedVersion2) && h != 0 && v != 0 && right != left && bottom != top) {
        versionKind = ExtendedVersion2;
        hRes = h / 65536.0;
        vRes = v / 65536.0;
        srcRect = QRectF(left, top, right - left, bottom - top);
    }
}

bool Carbon_MacPicture::drawPicture(QPainter *painter, const QRectF &target, double textScale)
{
    if (pictData.isEmpty())
        return true;
    painter->save();
    painter->setClipRect(target, Qt::ReplaceClip);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 0));
    painter->setBackgroundMode(Qt::TransparentMode);
    // The picture's mapping rectangle onto the target, as its drawing will
    // be; text sizes are in picture units, scaled by textScale.
    painter->drawRect(target.adjusted(0, 0, -1, -1));
    const QRectF &m = srcRect;
    const qint16 w = qint16(m.width());
    const qint16 h = qint16(m.height());
    QRectF outline = target;
    if (w != 0 && h != 0) {
        painter->translate(target.topLeft());
        painter->scale(target.width() / w, target.height() / h);
        painter->translate(-m.x(), -m.y());
        outline = m;
    }
    QFont font = GetApplicationFont();
    font.setPointSizeF(std::max(1.0, 12 * textScale));
    painter->setFont(font);
    painter->drawText(outline, Qt::AlignCenter, QStringLiteral("PICT"));
    painter->restore();
    return false;
}
