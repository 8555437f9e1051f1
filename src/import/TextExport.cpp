/*
 * Writes a data window as delimited text in an encoding taken from the codec list. saveAsText owns
 * the target file and the error message, doSaveAsText sends titles and rows to the stream it is
 * given, and exportText quotes single texts where needed. An integer code travels back up, and the
 * file is committed as good only after the rows, the flush and the stream status all succeed.
 */
#include "import/TextExport.h"

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "shell/ProgramSettings.h"
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "data/columns/CellText.h"
#include "data/window/DataWindow.h"
#include "core/AtomicSave.h"
#include "core/TextCodecList.h"

#include <QFileInfo>
#include <QTextStream>

int saveAsText(DataWindow *window, const QString &path, QChar delimiter, int codecIndex, bool report)
{
    // This code stands when the window is null or the target does not open, as nothing below then
    // changes it.
    int result = 14;
    if (window) {
        AtomicSave target(path);
        if (target.open()) {
            QTextStream stream(target.device());
            stream.setCodec(GetTextCodecList()->getCodec(codecIndex));
            try {
                result = doSaveAsText(stream, window, delimiter);
            } catch (...) {
                result = 13;
            }
            // The stream buffers its text, so a failed write may show in the status only after
            // this flush.
            stream.flush();
            const bool written = result == 0 && stream.status() == QTextStream::Ok;
            // commit is called after a failed write too, with false; its own failure only replaces
            // a 0, never an earlier code.
            if (!target.commit(written) && result == 0)
                result = 13;
        }
    }
    if (result != 0 && report)
        ShowErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
    return result;
}

namespace {
// With the comma, a text holding the delimiter, a quote or a line end goes in
// quotes, a quote inside doubled, so that the import reads it back whole.
QString exportText(const QString &text, QChar delimiter)
{
    if (delimiter != QLatin1Char(','))
        return text;
    const QChar quote(QLatin1Char('"'));
    const bool quoted = text.contains(delimiter) || text.contains(quote) || text.contains(QLatin1Char('\r')) ||
                        text.contains(QLatin1Char('\n'));
    if (!quoted)
        return text;
    // Inner quotes are doubled before the outer pair is added, so 5" pipe, long becomes "5"" pipe,
    // long".
    QString doubled = text;
    doubled.replace(quote, QStringLiteral("\"\""));
    return quote + doubled + quote;
}
} // namespace

int doSaveAsText(QTextStream &stream, DataWindow *window, QChar delimiter)
{
    const QString lineEnd = GetConstNumberSettings().localLineEnd;
    const int columns = window->getColumnCount();
    // With -1 the row loop does not run and the file holds just the title line.
    const int last = window->getRowCount() > 0 && columns > 0
                         ? window->FindLastFilledRow(0, window->getRowCount() - 1, 0, columns - 1, false)
                         : -1;
    for (int c = 0; c < columns; ++c) {
        stream << exportText(window->getColumnName(c), delimiter);
        if (c + 1 < columns)
            stream << delimiter;
    }
    stream << lineEnd;
    if (stream.status() != QTextStream::Ok)
        return 13;
    QString line;
    for (int row = 0; row <= last; ++row) {
        line.clear();
        for (int c = 0; c < columns; ++c) {
            const AbstractDataColumn &column = window->columnRef(c);
            // An unfilled cell adds no text but keeps its delimiter, so three columns with an
            // empty middle give 1,,3.
            if (column.isFilled(row)) {
                if (column.getDataType() == MP::TextType)
                    line += exportText(column.getStringValue(row), delimiter);
                else
                    line += MPDoubleToString(column.getDataValue(row), column.getColumnInfo().getNumberFormat(),
                                             column.getDataType());
            }
            if (c + 1 < columns)
                line += delimiter;
        }
        line += lineEnd;
        stream << line;
    }
    return stream.status() == QTextStream::Ok ? 0 : 13;
}
