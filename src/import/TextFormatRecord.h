#pragma once

#include <QChar>
#include <QDataStream>
#include <QString>

// Every setting of text import and export: title line, delimiter, lines to
// skip, the three text encodings (codec list indexes) and the format strings
// and command characters of the format-string import.
class TextFormatRecord
{
public:
    enum : qint32 { StreamTag = qint32(0xF000000Cu) };
    enum : qint16 { StreamVersion = 1 };
    enum Delimiter { Tab = 0, Space = 1, Special = 2, Other = 3, Comma = 4 };
    enum NumSepChar { One = 0, GeOne = 1, GeTwo = 2, GeThree = 3 };
    enum { FormatCharCount = 40 };

    TextFormatRecord();

    void setDefaultFormatChars();
    // The defaults with the encodings of the application's codec list and
    // the format strings "a" and "v".
    void setDefautValues();

    QDataStream &writeToStream(QDataStream &stream) const;
    // Throws MPException (9, 14) on another tag and (10, 15) on another version.
    QDataStream &readFromStream(QDataStream &stream);

    bool readTitles = true;
    int delimiter = Tab;
    int linesSkipped = 0;
    int numSepChars = One;
    QChar otherDelimiter{'@'};
    int readCodec = 0;
    int importCodec = 0;
    int saveCodec = 0;
    QString titleFormat;
    QString dataFormat;
    QChar formatChars[FormatCharCount];
};

inline QDataStream &operator<<(QDataStream &stream, const TextFormatRecord &record)
{
    return record.writeToStream(stream);
}

inline QDataStream &operator>>(QDataStream &stream, TextFormatRecord &record)
{
    return record.readFromStream(stream);
}
