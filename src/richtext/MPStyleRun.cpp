#include "richtext/MPStyleRun.h"

#include "app/MPApplication.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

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
// Qt's font reader sizes its list of families from a stored count before it
// reads the names: a damaged count asks for an impossible allocation, which
// is a damaged record, not the end of the program.
void readQtFont(QDataStream &stream, QFont &font)
{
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
    if (version == 2)
        readLblFontInfoV1(stream, readFont);
    else
        readQtFont(stream, readFont);
    qint16 readColor = 0;
    qint32 readStart = 0;
    stream >> readColor >> readStart;
    // A cut record leaves the run as it was.
    checkLabelRecordRead(stream);
    font = readFont;
    color = readColor;
    start = readStart;
}
