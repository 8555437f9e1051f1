#pragma once

// One untrusted input for the Excel readers, shared by the fuzz target and
// the test that replays stored failing inputs. The first byte picks the
// reader: 0 the compound-file reader from memory, 1 BIFF5/8 records of a
// workbook stream, 2 a BIFF2-4 worksheet, 3 one xlsx part without the zip
// (the next byte picks the workbook, relations, shared-string, styles or
// worksheet handler), 4 a whole xlsx package. Every window a reader makes
// must be gone once it is done.

#include "shell/MPApplication.h"
#include "data/window/DataWindow.h"
#include "import/CompoundFile.h"
#include "import/ExcelImport.h"
#include "import/XlsxReader.h"

#include <QBuffer>

#include <cstdlib>
#include <functional>
#include <memory>

namespace ExcelTest
{
namespace Inputs
{
struct FuzzSink : ExcelImport::Sink {
    FuzzSink()
    {
        createWindow = []() { return MPApplication::instance()->createNewDataWindow(2, 100, false, false); };
    }
    ~FuzzSink() { discardAll(); }
};

inline bool compound(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    MPIStorage storage(buffer);
    if (!StgOpenStorage(&storage, QIODevice::ReadOnly))
        return true;
    for (const char *name : {"Workbook", "Book"}) {
        MPIStream *raw = nullptr;
        if (!storage.OpenStream(name, raw))
            continue;
        std::unique_ptr<MPIStream> stream(raw);
        QByteArray all;
        stream->readAll(all);
        // Seeks and reads at positions the input names.
        for (int i = 0; i + 6 <= bytes.size() && i < 64 * 6; i += 6) {
            const qint32 offset = qint32(quint32(uchar(bytes.at(i))) | quint32(uchar(bytes.at(i + 1))) << 8 |
                                         quint32(uchar(bytes.at(i + 2))) << 16 | quint32(uchar(bytes.at(i + 3))) << 24);
            const int origin = uchar(bytes.at(i + 4)) % 3;
            const quint32 count = uchar(bytes.at(i + 5)) * 8u;
            qint64 at = 0;
            stream->streamSeek(offset, MPIStream::STREAM_SEEK(origin), &at);
            char out[2048];
            quint32 got = 0;
            if (stream->streamRead(out, count, got) && got > count)
                return false;
        }
    }
    return true;
}

inline void onePart(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    const int which = uchar(bytes.at(0)) % 5;
    const Xlsx::PartSource source = Xlsx::memorySource(bytes.mid(1));
    Xlsx::Tables tables;
    switch (which) {
    case 0:
        Xlsx::parseTablePart(Xlsx::PartKind::Workbook, source, tables);
        break;
    case 1:
        Xlsx::parseTablePart(Xlsx::PartKind::Relations, source, tables);
        break;
    case 2:
        Xlsx::parseTablePart(Xlsx::PartKind::SharedStrings, source, tables);
        break;
    case 3:
        Xlsx::parseTablePart(Xlsx::PartKind::Styles, source, tables);
        break;
    default: {
        tables.sharedStrings = {QStringLiteral("a"), QStringLiteral("b")};
        tables.cellXfs = {Xlsx::CellFormatEntry(), Xlsx::CellFormatEntry{14, -1, 0}};
        FuzzSink sink;
        Xlsx::readSheet(source, tables, QStringLiteral("fuzz"), sink);
        break;
    }
    }
}
} // namespace Inputs


// Where a BIFF2-4 worksheet is read: by default a new hidden window of two
// columns and 100 rows, closed afterwards, as the import makes one; the fuzz
// target keeps one such window across its inputs instead.
struct SheetWindow {
    std::function<DataWindow *()> open = [] {
        return MPApplication::instance()->createNewDataWindow(2, 100, false, false);
    };
    std::function<void(DataWindow *)> close = [](DataWindow *window) { ExcelImport::discardWindow(window); };
};

// False when the readers broke a promise: a read that claims more bytes than
// asked, or a window left behind.
inline bool runInput(const QByteArray &input, const SheetWindow &sheetWindow = SheetWindow())
{
    if (input.isEmpty())
        return true;
    const int before = DataWindow::m_dataWinCount;
    const QByteArray bytes = input.mid(1);
    bool kept = true;
    switch (uchar(input.at(0)) % 5) {
    case 0:
        kept = Inputs::compound(bytes);
        break;
    case 1: {
        Inputs::FuzzSink sink;
        ExcelImport::readWorkbookStream(bytes, sink);
        break;
    }
    case 2: {
        DataWindow *window = sheetWindow.open();
        ExcelImport::readWorksheet(bytes, window, 0, 0);
        sheetWindow.close(window);
        break;
    }
    case 3:
        Inputs::onePart(bytes);
        break;
    default: {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        Inputs::FuzzSink sink;
        ExcelImport::readPackage(buffer, sink);
        break;
    }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return kept && DataWindow::m_dataWinCount == before;
}

} // namespace ExcelTest
