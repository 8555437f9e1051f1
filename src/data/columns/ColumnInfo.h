#pragma once

#include "core/NumberFormat.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QString>

class QDataStream;

// A column's header: its title, cell colours, cell font, horizontal
// alignment and, as its base part, its number format.
class ColumnInfo : public NumberFormat
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000002u) };
    enum : qint16 { StreamVersion = 1 };
    // Any other alignment code shows centred.
    enum Alignment : short { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

    explicit ColumnInfo(const QString &name = QString());
    ColumnInfo(const NumberFormat &format, const QString &name);
    ColumnInfo(const ColumnInfo &) = default;
    ColumnInfo &operator=(const ColumnInfo &) = default;
    ~ColumnInfo() override = default;

    const QString &getColumnName() const { return columnName; }
    void setColumnName(const QString &name) { columnName = name; }

    NumberFormat getNumberFormat() const { return *this; }
    // Only the five format fields change.
    void setNumberFormat(const NumberFormat &format) { NumberFormat::operator=(format); }

    // The brushes are always solid; only their colours are kept.
    const QBrush &getTextBrush() const { return textBrush; }
    const QBrush &getBackgroundBrush() const { return backgroundBrush; }
    QColor getTextColor() const { return textBrush.color(); }
    QColor getBackgroundColor() const { return backgroundBrush.color(); }
    void setTextColor(const QColor &color) { textBrush = QBrush(color); }
    void setBackgroundColor(const QColor &color) { backgroundBrush = QBrush(color); }

    const QFont &getFont() const { return font; }
    void setFont(const QFont &value) { font = value; }

    short getAlignment() const { return alignment; }
    void setAlignment(short value) { alignment = value; }
    Qt::Alignment getHorizontalAlignment() const;

    QDataStream &writeToStream(QDataStream &stream, int formatVersion = 0) const;
    // Throws MPException on another tag or version, in its own record or in
    // the nested number format, and on a short stream; the header keeps its
    // fields when the read fails.
    QDataStream &readFromStream(QDataStream &stream);

    bool operator==(const ColumnInfo &o) const;
    bool operator!=(const ColumnInfo &o) const { return !(*this == o); }

private:
    QString columnName;
    QBrush textBrush;
    QBrush backgroundBrush;
    QFont font;
    short alignment = AlignRight;
};

QDataStream &operator<<(QDataStream &stream, const ColumnInfo &info);
QDataStream &operator>>(QDataStream &stream, ColumnInfo &info);
