// Feeds arbitrary bytes to text import without the format dialog. The first
// bytes choose the delimiter kind, the separator count, Read Titles, the
// lines to skip and, for format strings, a short title and data format
// (tests/import/textimport/TextFuzzInput.h); the rest is the file, read from
// memory into a small window, or merged into a filled one. A merge that is
// undone must leave the window's cells as they were; the sanitizers catch
// reads out of bounds and unbounded allocation.

#include "FuzzReaders.h"

#include "data/window/DataWindow.h"
#include "import/TextImport.h"
#include "import/textimport/TextFuzzInput.h"

#include <QBuffer>
#include <QUndoStack>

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startUnattendedApplication();
    TextFormatRecord &record = MPApplication::instance()->getTextFormatRecord();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    TextFuzzInput parsed(input, record);
    if (!parsed.valid)
        return 0;
    QBuffer buffer(&parsed.file);
    buffer.open(QIODevice::ReadOnly);
    DataWindow *window = parsed.merge ? filledWindow() : new DataWindow(2, 100, nullptr);
    if (parsed.merge) {
        window->setNoUndo(false);
        window->setCurrentCellCmd(DataTableCell(5, 0), true, false);
    }
    const int before = window->undoStack()->count();
    bool report = true;
    readTextData(0, buffer, window, report, false, parsed.merge);
    if (window->getColumnCount() > DataWindow::MaxColumns || window->getRowCount() > DataWindow::MaxRows)
        std::abort();
    if (parsed.merge && window->undoStack()->count() > before) {
        window->undoStack()->undo();
        for (int r = 0; r < 20; ++r)
            if (!window->columnRef(0).isFilled(r) || window->columnRef(0).getDataValue(r) != r * 0.5)
                std::abort();
    }
    delete window;
    return 0;
}
