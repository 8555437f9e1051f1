#include "richtext/MPStyleRun.h"

#include "app/MPApplication.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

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

void MPStyleRun::readFromStream(QDataStream &stream)
{
    qint32 tag = 0;
    stream >> tag;
    if (stream.status() != QDataStream::Ok || tag != StreamTag)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    qint16 version = 0;
    stream >> version;
    if (stream.status() != QDataStream::Ok || (version != 1 && version != 2))
        throw MPException(MP::UnsupportedRecordVersion, ErrorStrings::Err15);
    QFont readFont = font;
    if (version == 2)
        readLblFontInfoV1(stream, readFont);
    else
        stream >> readFont;
    qint16 readColor = 0;
    qint32 readStart = 0;
    stream >> readColor >> readStart;
    // A cut record is corrupt data; the run keeps its old values.
    if (stream.status() != QDataStream::Ok)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    font = readFont;
    color = readColor;
    start = readStart;
}
