#include "richtext/MPStyleRun.h"
#include "core/streams/StreamBounds.h"

#include "shell/MPApplication.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QIODevice>

#include <limits>
#include <new>

namespace {
const DefaultFonts *applicationFonts()
{
    const auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance());
    return app ? &app->defaultFonts() : nullptr;
}
} // namespace

QFont GetDefaultLabelFont()
{
    const DefaultFonts *fonts = applicationFonts();
    return fonts ? fonts->font(DefaultFonts::General) : QFont();
}

QString GetDefaultAltFontFamily()
{
    const DefaultFonts *fonts = applicationFonts();
    return fonts ? fonts->font(DefaultFonts::Alternate).family() : QFont().family();
}

qint16 readLabelRecordHeader(QDataStream &stream, qint32 tag, qint16 first, qint16 last)
{
    qint32 storedTag = 0;
    stream >> storedTag;
    if (stream.status() != QDataStream::Ok || storedTag != tag)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    qint16 version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok || version < first || version > last)
        throw MPException(MP::UnsupportedRecordVersion, ErrorStrings::Err15);
    return version;
}

void checkLabelRecordRead(const QDataStream &stream)
{
    if (stream.status() != QDataStream::Ok)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
}

MPStyleRun::MPStyleRun()
    : font(GetDefaultLabelFont())
{
}

MPStyleRun::MPStyleRun(const QFont &runFont, short runColor, int runStart)
    : font(runFont)
    , color(runColor)
    , start(runStart)
{
}

MPStyleRun::~MPStyleRun() = default;

bool MPStyleRun::operator==(const MPStyleRun &other) const
{
    return color == other.color && start == other.start && font == other.font;
}

void MPStyleRun::setColor(short value)
{
    color = value < 0 ? short(0) : (value > 71 ? short(71) : value);
}

void MPStyleRun::setFont(const QString &family, int pointSize, bool bold, bool italic, bool underline)
{
    font = QFont(family, pointSize < 1 ? 1 : pointSize);
    setBold(bold);
    setItalic(italic);
    font.setUnderline(underline);
}

void MPStyleRun::writeToStream(QDataStream &stream, int /*fileVersion*/) const
{
    stream << StreamTag << StreamVersion;
    writeLblFontInfoV1(stream, font);
    stream << qint16(color) << qint32(start);
}

namespace {
// Bytes a write takes on a stream set up like the given one.
template <typename Write> qint64 bytesWritten(const QDataStream &like, Write write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(like.version());
    out.setByteOrder(like.byteOrder());
    out.setFloatingPointPrecision(like.floatingPointPrecision());
    write(out);
    return bytes.size();
}

// Qt's font record ends with its list of families, and Qt's reader sizes that
// list from the stored count before it reads a name: a damaged count asks for
// an impossible allocation. The count is found (after the two names and the
// fixed fields, measured on a font written the same way) and checked against
// the bytes left; the reader then starts again.
bool fontFamiliesFit(QDataStream &stream)
{
    QIODevice *device = stream.device();
    if (stream.status() != QDataStream::Ok)
        return false;
    if (!device || device->isSequential() || stream.version() < QDataStream::Qt_5_13)
        return true;
    const QFont probe(QStringLiteral("a"));
    const qint64 fixed = bytesWritten(stream, [&](QDataStream &out) { out << probe; }) -
                         bytesWritten(stream, [&](QDataStream &out) {
                             out << probe.family() << probe.styleName() << probe.families();
                         });
    const qint64 start = device->pos();
    QString family, styleName;
    readBoundedString(stream, family);
    readBoundedString(stream, styleName);
    // A damaged or cut name or field is a damaged record as well: Qt's reader
    // would go on reading the count from wherever the names left it.
    bool fits = false;
    if (stream.status() == QDataStream::Ok && fixed >= 0 && device->skip(fixed) == fixed) {
        quint32 count = 0;
        stream >> count;
        // Every name takes at least its four length bytes.
        fits = stream.status() == QDataStream::Ok && qint64(count) * 4 <= device->bytesAvailable();
    }
    device->seek(start);
    stream.resetStatus();
    return fits;
}

void readQtFont(QDataStream &stream, QFont &font)
{
    if (!fontFamiliesFit(stream)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    try {
        stream >> font;
    } catch (const std::bad_alloc &) {
        stream.setStatus(QDataStream::ReadCorruptData);
    }
}
} // namespace

void MPStyleRun::readFromStream(QDataStream &stream)
{
    const qint16 version = readLabelRecordHeader(stream, StreamTag, 1, StreamVersion);
    QFont readFont = font;
    if (version == 2) {
        readLblFontInfoV1(stream, readFont);
    } else {
        readQtFont(stream, readFont);
        // Qt's form may hold a pixel size, no size or one past what the
        // run's own form keeps: the run takes the size its written form
        // reads back as, so that it reads back as it is.
        const int size = readFont.pointSize();
        if (size < 1)
            readFont.setPointSize(QFont(readFont.family(), 0).pointSize());
        else if (size > std::numeric_limits<qint16>::max())
            readFont.setPointSize(std::numeric_limits<qint16>::max());
    }
    qint16 readColor = 0;
    qint32 readStart = 0;
    stream >> readColor >> readStart;
    // A cut record leaves the run as it was.
    checkLabelRecordRead(stream);
    font = readFont;
    color = readColor;
    start = readStart;
}
