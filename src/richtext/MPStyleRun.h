#pragma once

#include <QDataStream>
#include <QFont>

// Font and colour of a label's characters from start on, up to the next run.
class MPStyleRun
{
public:
    static constexpr qint32 StreamTag = qint32(0xF0000016);
    static constexpr qint16 StreamVersion = 2;

    // The default run: the program's default label font, black, start 0.
    MPStyleRun();
    // Takes the three values as they are, colour -1 included.
    MPStyleRun(const QFont &font, short color, int start);
    MPStyleRun(const MPStyleRun &other) = default;
    MPStyleRun &operator=(const MPStyleRun &other) = default;
    virtual ~MPStyleRun();

    virtual void writeToStream(QDataStream &stream, int fileVersion) const;
    // Throws MPException on a foreign tag, an unknown version or cut bytes.
    virtual void readFromStream(QDataStream &stream);

    bool operator==(const MPStyleRun &other) const;
    bool operator!=(const MPStyleRun &other) const { return !(*this == other); }

    int getStart() const { return start; }
    void setStart(int value) { start = value < 0 ? 0 : value; }
    short getColor() const { return color; }
    // Clamped to the colour table, 0..71.
    void setColor(short value);
    const QFont &getFont() const { return font; }
    void setFont(const QFont &value) { font = value; }
    void setFont(const QString &family, int pointSize, bool bold, bool italic, bool underline);
    int getPointSize() const { return font.pointSize(); }
    void setPointSize(int size) { font.setPointSize(size < 1 ? 1 : size); }
    QString getFamily() const { return font.family(); }
    void setFamily(const QString &family) { font.setFamily(family); }
    bool isBold() const { return font.weight() > 57; }
    void setBold(bool on) { font.setWeight(on ? 75 : 50); }
    bool isItalic() const { return font.style() != QFont::StyleNormal; }
    void setItalic(bool on) { font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal); }
    bool isUnderline() const { return font.underline(); }
    void setUnderline(bool on) { font.setUnderline(on); }
    bool isOverline() const { return font.overline(); }
    void setOverline(bool on) { font.setOverline(on); }
    bool isStrikeout() const { return font.strikeOut(); }
    void setStrikeout(bool on) { font.setStrikeOut(on); }

    QFont font;
    short color = 7;
    int start = 0;
};

// Tag and version of a label record: a foreign or cut tag throws (9, 14), a
// version outside first..last or a cut one (10, 15). Returns the version.
qint16 readLabelRecordHeader(QDataStream &stream, qint32 tag, qint16 first, qint16 last);
// Throws (9, 14) when the stream failed: the record was cut short.
void checkLabelRecordRead(const QDataStream &stream);

// The font of new runs and the family of the alternate-font escape, from the
// application's default fonts (a plain QFont when there is no application).
QFont GetDefaultLabelFont();
QString GetDefaultAltFontFamily();
