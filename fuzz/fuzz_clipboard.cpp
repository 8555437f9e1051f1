// Feeds arbitrary bytes to the data-window clipboard readers: the binary
// record (whole, or its body after a valid header so that the fuzzer reaches
// the column readers) and the text paste, each into a small window, the same
// one for every input and given its first contents back before each. Any
// crash, out-of-bounds access or unbounded allocation stops the run; a
// refused record must leave the window without an undo step.

#include "FuzzReaders.h"
#include "ReusedDataWindow.h"
#include "shell/MiscSettings.h"
#include "data/window/DataWindow.h"

#include <QDataStream>
#include <QUndoStack>

namespace
{

enum Reader { WholeRecord, RecordBody, Text, TextWithTitles, ReaderCount };
constexpr size_t MaxInput = 64 * 1024;

QByteArray validHeader()
{
    const DataStreams &d = MPApplication::instance()->dataStreams();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint32(d.signature) << d.dataWindowKind << qint32(d.streamVersion) << qint16(3);
    return bytes;
}

struct Outcome {
    bool promiseKept = true;
};

ReusedDataWindow &reused()
{
    static ReusedDataWindow window(3, 10, [](DataWindow &w) {
        for (int r = 0; r < 6; ++r)
            w.setDataValueFM(r, 0, r);
    });
    return window;
}

Outcome run(int reader, const QByteArray &bytes)
{
    Outcome outcome;
    DataWindow &window = reused().get();
    window.setSelectionRangeCmd(DataTableCellRange(2, 0, 2, 0), DataTableCell(2, 0), false);
    switch (reader) {
    case WholeRecord:
    case RecordBody: {
        QByteArray record = reader == RecordBody ? validHeader() + bytes : bytes;
        window.binaryPasteToWindow(record, reader == RecordBody, true);
        break;
    }
    default:
        window.beginUndoMacro(MiscStrings::Misc124);
        window.textPasteToWindow(QString::fromUtf8(bytes), reader == TextWithTitles, true);
        window.endUndoMacro();
        break;
    }
    // A paste is at most one step, and undoing it gives the window back.
    if (window.undoStack()->count() > 1)
        outcome.promiseKept = false;
    window.undoStack()->undo();
    if (window.getRowCount() != 10 || window.getColumnCount() != 3 ||
        window.getColumnDataType(0) != MP::DoubleType)
        outcome.promiseKept = false;
    for (int r = 0; r < 10; ++r) {
        if (window.getColumn(0)->isFilled(r) != (r < 6) ||
            (r < 6 && window.getColumn(0)->getDataValue(r) != r))
            outcome.promiseKept = false;
    }
    window.undoStack()->redo();
    reused().done();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Longer pastes only repeat what shorter ones reach, slower.
    if (size > MaxInput)
        return 0;
    return FuzzReaders::runOneInput(data, size, ReaderCount, run);
}
