#pragma once

#include "resources/ErrorStrings.h"
#include "richtext/MPTable.h"

#include <QByteArray>
#include <QPicture>
#include <QString>
#include <QVector>

// Tables as delimited text, as the binary clipboard form and as a picture.

// Fields split at the tab character, or at the group separator when
// commaDelimited is set; lines at the line feed. At most 64 lines of 16
// fields are kept; an empty text gives an empty table, any other text at
// least one cell. Styled with the application's default table styles, or
// with the given ones.
MPTable textToMPTable(const QString &text, bool commaDelimited);
MPTable textToMPTable(const QString &text, const MPTableDefaults &defaults, bool commaDelimited);
// Cell texts joined by the delimiter, rows by the line feed, none after the last.
QString getMPTableAsText(const MPTable &table, bool commaDelimited);

int getMPTable_BinaryClipboardFormatVersion();
QByteArray writeTableToBuffer(const MPTable &table);
// An empty table for data that is not a table of this program: silently for
// another signature, kind or format version; with the read error's message
// for damaged data.
MPTable readTableFromBuffer(QByteArray &buffer);
// The same without any message; the error met, if any, goes to errorId.
MPTable readTableFromBufferQuietly(const QByteArray &buffer, ErrorStrings::ErrorStringId *errorId);

// The table drawn at 72 dpi and scale 1, bounded by its frame grown by a pixel.
QPicture writeTableToPicture(MPTable &table, const QVector<QColor> &colors, const TableLabelOptions &labelOptions);
