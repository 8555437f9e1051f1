// Feeds arbitrary bytes to text import without the format dialog. The first
// bytes choose the delimiter kind, the separator count, Read Titles, the
// lines to skip and, for format strings, a short title and data format
// (tests/import/textimport/TextFuzzInput.h); the rest is the file, read from
// memory into a small window, or merged into a filled one (each kept across
// inputs and given its first contents back before each). A merge that is
// undone must leave the window's cells as they were; the sanitizers catch
// reads out of bounds and unbounded allocation. A file of more than 64
// fields on a line or a data format that expands past 256 characters is
// read only when the option byte marks the input wide: each column costs the
// kept window an object, its arrays and their undo, and such inputs took
// most of the run's time.

#include "FuzzReaders.h"
#include "ReusedDataWindow.h"

#include "data/window/DataWindow.h"
#include "import/FormatStrings.h"
#include "import/TextImport.h"
#include "import/textimport/TextFuzzInput.h"

#include <QBuffer>
#include <QUndoStack>

#include <algorithm>
#include <cstdlib>

namespace {
// Longer files only repeat what shorter ones reach, slower.
constexpr size_t MaxInput = 64 * 1024;
// The widest file and the longest expanded data format read without the wide mark.
constexpr int NarrowFields = 64;
constexpr int NarrowFormat = 256;

// Whether a line of the file holds more than NarrowFields fields, counted on
// its bytes by the record's separator rule: the delimiter's byte ends a field
// (One), or a run of at least one, two or three of them does. Quoted
// delimiters count too, and a byte of a wider character can look like the
// delimiter: on one-byte text without a quoted line end the count errs
// high, never low.
bool tooManyFields(const QByteArray &file, const TextFormatRecord &record)
{
    if (record.delimiter == TextFormatRecord::Special || record.numSepChars > TextFormatRecord::GeThree)
        return false;
    // The delimiter each kind reads (Comma: the C locale's group separator).
    const char delimiter = "\t ?;,"[record.delimiter];
    const int least = std::max(record.numSepChars, 1);
    int fields = 1;
    int run = 0;
    for (const char c : file) {
        if (c == delimiter) {
            ++run;
            if (record.numSepChars != TextFormatRecord::One)
                continue;
        }
        fields += run >= least ? 1 : 0;
        run = 0;
        if (fields > NarrowFields)
            return true;
        if (c == '\n' || c == '\r')
            fields = 1;
    }
    return fields + (run >= least ? 1 : 0) > NarrowFields;
}

// Whether the data format expands past NarrowFormat characters, which bounds
// its commands and columns. A format that fails to expand is passed on: the
// import fails on it just as soon.
bool longFormat(const TextFormatRecord &record)
{
    if (record.delimiter != TextFormatRecord::Special)
        return false;
    QString data = record.dataFormat;
    return !expandFormatString(data, false, record) && data.size() > NarrowFormat;
}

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
    if (!parsed.valid || (!parsed.wide && (tooManyFields(parsed.file, record) || longFormat(record))))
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
