// Feeds arbitrary bytes to the data-file reader: with an even first byte as a
// whole file into a new window, with an odd one merged into a filled window
// at a cell the byte picks. A read that fails must leave the filled window as
// it was; the sanitizers catch reads out of bounds and unbounded allocation.

#include "FuzzReaders.h"

#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QUndoStack>

#include <cstdlib>

namespace {
QByteArray windowBytes(DataWindow *window)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    saveAsBinaryVersion(stream, window, 14);
    return buffer.data();
}

DataWindow *filledWindow()
{
    auto *window = new DataWindow(4, 100, nullptr);
    DataWindowNoUndo off(window);
    window->changeDataTypeCmd(1, MP::TextType, false);
    for (int r = 0; r < 30; ++r) {
        window->setDataValueFM(r, 0, r * 1.5);
        window->setStringValueFM(r, 1, QStringLiteral("t"));
        window->setDataValueFM(r, 3, r);
    }
    return window;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray bytes = QByteArray(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    bool report = true;
    int version = 0;
    if ((data[0] & 1) == 0) {
        DataWindow window(2, 100, nullptr);
        readBinaryData(buffer, &window, report, version, false);
        return 0;
    }
    static DataWindow *target = filledWindow();
    target->setCurrentCellCmd(DataTableCell(data[0] % 40, (data[0] >> 1) % 6), true, false);
    const QByteArray before = windowBytes(target);
    const int history = target->undoStack()->count();
    if (readBinaryData(buffer, target, report, version, true) != 0) {
        if (windowBytes(target) != before || target->undoStack()->count() != history)
            std::abort();
        return 0;
    }
    // A merge that worked is taken back, so that the next input meets the same window.
    target->doUndo();
    target->clearUndoStack();
    target->getPostedNoteText().clear();
    return 0;
}
