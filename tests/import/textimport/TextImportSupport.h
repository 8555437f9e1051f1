#pragma once

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "data/window/DataWindow.h"
#include "import/TextFormatRecord.h"
#include "import/TextImport.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QPair>
#include <QStringList>

#include <algorithm>

#ifdef MP_TEXT_FIXTURES
// The text fixtures, .csv and .txt files, each with its name below its folder.
inline QList<QPair<QString, QString>> textFixtureFiles()
{
    QList<QPair<QString, QString>> found;
    const QStringList folders{QStringLiteral(MP_TEXT_FIXTURES "/real"), QStringLiteral(MP_TEST_DATA_DIR "/import")};
    for (const QString &folder : folders) {
        QDirIterator files(folder, {QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            found.append({QDir(folder).relativeFilePath(path), path});
        }
    }
    return found;
}
#endif

// Puts the application's text format record back when the test is over.
struct RecordGuard {
    TextFormatRecord saved = GetTextFormatRecord();
    TextFormatRecord &record = GetTextFormatRecord();
    ~RecordGuard() { record = saved; }
};

// A window the test owns, closed without questions at the end.
struct TestWindow {
    DataWindow *window;
    TestWindow(int columns, int rows)
        : window(MPApplication::instance()->createNewDataWindow(columns, rows, false, false))
    {
    }
    explicit TestWindow(DataWindow *window) : window(window) {}
    TestWindow(const TestWindow &) = delete;
    TestWindow &operator=(const TestWindow &) = delete;
    ~TestWindow()
    {
        if (window)
            window->closeWindow(MP::DiscardChanges);
    }
    DataWindow *operator->() const { return window; }
    operator DataWindow *() const { return window; }
};

// Imports the bytes as a file of the type, without the dialog.
inline int importBytes(QIODevice &device, DataWindow *window, bool insert, int fileType = 0)
{
    device.open(QIODevice::ReadOnly);
    bool report = true;
    return readTextData(fileType, device, window, report, false, insert);
}

inline int importBytes(const QByteArray &bytes, DataWindow *window, bool insert, int fileType = 0)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    return importBytes(buffer, window, insert, fileType);
}

// One cell as the tests write it: "_" unfilled, a text cell after a quote, a
// number as the shortest text that gives it back.
inline QString cellForm(const DataWindow *window, int row, int column)
{
    const AbstractDataColumn &cells = window->columnRef(column);
    if (!cells.isFilled(row))
        return QStringLiteral("_");
    if (cells.getDataType() == MP::TextType)
        return QLatin1Char('\'') + cells.getStringValue(row);
    return QString::number(cells.getDataValue(row), 'g', 15);
}

// The rows of a window's block, cells divided by '|'.
inline QStringList windowRows(const DataWindow *window, int rows, int columns)
{
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << cellForm(window, r, c);
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// The filled block of a window from its top left cell.
inline QStringList filledRows(const DataWindow *window)
{
    int rows = 0;
    int columns = 0;
    for (int c = 0; c < window->getColumnCount(); ++c) {
        const int last = DataWindow::FindLastFilledRowInColumn(window->getColumn(c), 0, window->getRowCount() - 1, false);
        if (last >= 0) {
            rows = std::max(rows, last + 1);
            columns = c + 1;
        }
    }
    return windowRows(window, rows, columns);
}

inline QStringList columnNames(const DataWindow *window, int columns)
{
    QStringList names;
    for (int c = 0; c < columns; ++c)
        names << window->getColumnName(c);
    return names;
}
