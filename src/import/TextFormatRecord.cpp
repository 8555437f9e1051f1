/*
 * Fills the text import and export settings with defaults and moves them through a QDataStream
 * behind a tag and version header. Writing and reading must keep the same field order. The
 * encodings and command characters are not streamed, so reading leaves them as they were.
 */
#include "import/TextFormatRecord.h"

#include "shell/ProgramSettings.h"
#include "core/StreamHelpers.h"
#include "core/TextCodecList.h"

TextFormatRecord::TextFormatRecord()
{
    setDefaultFormatChars();
}

void TextFormatRecord::setDefaultFormatChars()
{
    // The literal must hold exactly FormatCharCount characters; the extra element is for its
    // closing zero.
    static const char defaults[FormatCharCount + 1] = "fFvVbBlLaAtTyYdDeEhHiImMkKpPqQrRwcsu \\()";
    for (int i = 0; i < FormatCharCount; ++i)
        formatChars[i] = QLatin1Char(defaults[i]);
}

void TextFormatRecord::setDefautValues()
{
    *this = TextFormatRecord();
    // Without a codec list the three encoding indexes stay 0.
    if (const TextCodecList *codecs = GetTextCodecList()) {
        readCodec = importCodec = codecs->platformDefaultIndex;
        saveCodec = codecs->getSystemCodec();
    }
    titleFormat = QStringLiteral("a");
    dataFormat = QStringLiteral("v");
}

QDataStream &TextFormatRecord::writeToStream(QDataStream &stream) const
{
    writeRecordHeader(stream, StreamTag, StreamVersion);
    // The stream keeps the skipped lines before the delimiter kind.
    stream << readTitles << qint32(linesSkipped) << qint32(delimiter) << qint32(numSepChars) << otherDelimiter
           << titleFormat << dataFormat;
    return stream;
}

QDataStream &TextFormatRecord::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    // The int members pass through qint32, which fixes their width in the stream.
    qint32 skipped = 0, kind = 0, separators = 0;
    stream >> readTitles >> skipped >> kind >> separators >> otherDelimiter >> titleFormat >> dataFormat;
    linesSkipped = skipped;
    delimiter = kind;
    numSepChars = separators;
    return stream;
}
