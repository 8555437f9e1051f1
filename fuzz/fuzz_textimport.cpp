// Feeds arbitrary bytes to text import without the format dialog. The first
// bytes choose the delimiter kind, the separator count, Read Titles, the
// lines to skip and, for format strings, a short title and data format
// (tests/import/textimport/TextFuzzInput.h); the rest is the file, read from
// memory into a small window, or merged into a filled one (each kept across
// inputs and given its first contents back before each). A merge that is
// undone must leave the window's cells as they were; the sanitizers catch
// reads out of bounds and unbounded allocation.

#include "FuzzReaders.h"
#include "ReusedDataWindow.h"

#include "data/window/DataWindow.h"
#include "import/TextImport.h"
#include "import/textimport/TextFuzzInput.h"

#include <QBuffer>
#include <QUndoStack>

#include <cstdlib>

namespace {
// Longer files only repeat what shorter ones reach, slower.
constexpr size_t MaxInput = 64 * 1024;

ReusedDataWindow &filledWindow()
{
    static ReusedDataWindow window(3, 100, [](DataWindow &w) {
        for (int r = 0; r < 20; ++r)
            w.setDataValueFM(r, 0, r * 0.5);
    });
    return window;
}

ReusedDataWindow &emptyWindow()
{
    static ReusedDataWindow window(2, 100, [](DataWindow &) {});
    return window;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startUnattendedApplication();
    if (size > MaxInput)
        return 0;
    TextFormatRecord &record = MPApplication::instance()->getTextFormatRecord();
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    TextFuzzInput parsed(input, record);
    if (!parsed.valid)
        return 0;
    QBuffer buffer(&parsed.file);
    buffer.open(QIODevice::ReadOnly);
    DataWindow *window = parsed.merge ? &filledWindow().get() : &emptyWindow().get();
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
    (parsed.merge ? filledWindow() : emptyWindow()).done();
    return 0;
}
