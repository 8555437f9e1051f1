#pragma once

#include "data/window/DataWindowClipboard.h"

#include <QChar>
#include <QString>

#include <functional>

// Tab-separated text from any program, turned into typed columns: each
// column takes the type of its first non-empty cell, and the later cells of
// the column are read as that type.

struct TextTableShape {
    int lines = 0;
    // The widest line: its tabs plus one.
    int columns = 0;
};

enum class TextTableResult { Parsed, TooManyRows, OutOfMemory };

// CR LF pairs and lone CRs become line feeds, and the text ends with one.
void PrepareTextTable(QString &text);
// One pass over text whose every line ends with lineEnd.
TextTableShape MeasureTextTable(const QString &text, QChar tab, QChar lineEnd);
// Parses text into block: with titles the first line names the columns.
// Only the first maxColumns columns are made; isTextColumn(k) says that
// column k keeps its cells as text whatever they look like.
TextTableResult ParseTextTable(QString text, bool titles, int maxColumns,
                               const std::function<bool(int)> &isTextColumn, PasteBlock &block);
