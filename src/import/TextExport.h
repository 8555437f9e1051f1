#pragma once

#include <QChar>
#include <QString>

class DataWindow;
class QTextStream;

// A data window as delimited text: a title line of the column names, then one
// line per row up to the last row with a filled cell, each cell as the window
// shows it. 0 success, 13 write error, 14 the file cannot be made; the file
// goes in place only when complete.
int saveAsText(DataWindow *window, const QString &path, QChar delimiter, int codecIndex, bool report);
int doSaveAsText(QTextStream &stream, DataWindow *window, QChar delimiter);
