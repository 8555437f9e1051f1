// Feeds arbitrary bytes to text import without the format dialog. The first
// bytes choose the delimiter kind, the separator count, Read Titles, the
// lines to skip and, for format strings, a short title and data format; the
// rest is the file, read from memory into a small window, or merged into a
// filled one. A merge that is undone must leave the window's cells as they
// were; the sanitizers catch reads out of bounds and unbounded allocation.

#include "FuzzReaders.h"

#include "data/window/DataWindow.h"
#include "import/TextFormatRecord.h"
#include "import/TextImport.h"

#include <QBuffer>
#include <QUndoStack>

#include <algorithm>
#include <cstdlib>

namespace {
DataWindow *filledWindow()
{
    auto *window = new DataWindow(3, 100, nullptr);
    DataWindowNoUndo off(window);
    for (int r = 0; r < 20; ++r)
        window->setDataValueFM(r, 0, r * 0.5);
    return window;
}

QString formatText(const uint8_t *&data, size_t &size, size_t length)
{
    length = std::min(length, size);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(length));
    data += length;
    size -= length;
    return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startUnattendedApplication();
    if (size < 3)
        return 0;
    TextFormatRecord &record = MPApplication::instance()->getTextFormatRecord();
    record.delimiter = data[0] % 5;
    record.numSepChars = data[1] % 5;
    record.readTitles = (data[2] & 1) != 0;
    record.linesSkipped = (data[2] >> 1) % 4;
    const bool merge = (data[2] & 0x08) != 0;
    record.otherDelimiter = QLatin1Char(';');
    data += 3;
    size -= 3;
    if (record.delimiter == TextFormatRecord::Special && size >= 2) {
        const size_t titleLength = data[0] % 9;
        const size_t dataLength = data[1] % 17;
        data += 2;
        size -= 2;
        record.titleFormat = formatText(data, size, titleLength);
        record.dataFormat = formatText(data, size, dataLength);
    }
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DataWindow *window = merge ? filledWindow() : new DataWindow(2, 100, nullptr);
    if (merge) {
        window->setNoUndo(false);
        window->setCurrentCellCmd(DataTableCell(5, 0), true, false);
    }
    const int before = window->undoStack()->count();
    bool report = true;
    readTextData(0, buffer, window, report, false, merge);
    if (window->getColumnCount() > DataWindow::MaxColumns || window->getRowCount() > DataWindow::MaxRows)
        std::abort();
    if (merge && window->undoStack()->count() > before) {
        window->undoStack()->undo();
        for (int r = 0; r < 20; ++r)
            if (!window->columnRef(0).isFilled(r) || window->columnRef(0).getDataValue(r) != r * 0.5)
                std::abort();
    }
    delete window;
    return 0;
}
