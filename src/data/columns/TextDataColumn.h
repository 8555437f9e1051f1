#pragma once

#include "data/columns/TypedDataColumn.h"

#include <QString>

struct TextColumnTraits {
    using Value = QString;
    static constexpr MP::DataTypes Type = MP::TextType;
    static constexpr qint32 Tag = qint32(0xF0000007u);
    static constexpr bool HoldsText = true;
    // Cells of the older layout: the writer always uses the wide cells, files
    // before version 10 hold the narrow ones.
    enum { CellWidth = 51, OldCellWidth = 21, FirstWideCellVersion = 10 };

    // In numeric use a text column is the sequence of its 1-based row numbers.
    static double toDouble(const QString &, int row) { return row + 1.0; }
    // Ordinal and case-sensitive: an empty text sorts first.
    static int compare(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive); }
    static void writeValues(QDataStream &stream, const QString *values, int n);
    static void readValues(QDataStream &stream, QString *values, int n);
    static void write35(QDataStream &stream, const QString *values, const short *fill, int first, int n);
    static void read35(QDataStream &stream, QVector<QString> &values, QVector<short> &fill, int n, int fileVersion);
};

// A column of texts. Numbers are not stored; it reads as its row numbers.
class TextDataColumn final : public TypedDataColumn<TextDataColumn, TextColumnTraits>
{
public:
    using TypedDataColumn::TypedDataColumn;
};

extern template class TypedDataColumn<TextDataColumn, TextColumnTraits>;
