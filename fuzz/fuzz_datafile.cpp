// Feeds arbitrary bytes to the data-file reader: with an even first byte as a
// whole file into a new window, with an odd one merged into a filled window
// at a cell the byte picks. A read that fails must leave the filled window as
// it was; the sanitizers catch reads out of bounds and unbounded allocation.
// MP_FUZZ_DATAFILE_MODE=whole or =merge keeps a run to one of the two ways,
// whatever the first byte, so that each can be run for its own time.
// MP_FUZZ_DATAFILE_SEEDS=folder writes current files of versions 13 and 14
// there as seeds and ends the run (fuzz/make_corpus_datafile.sh).

#include "FuzzReaders.h"
#include "ReusedDataWindow.h"

#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QUndoStack>

#include <cstdlib>
#include <cstring>

namespace {
QByteArray windowBytes(DataWindow *window, int version = 14)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    if (version == 14)
        saveAsBinaryVersion(stream, window, 14);
    else
        saveAsOldVersion(stream, window, version);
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

// A few small windows of every column type, masked and unfilled cells and a
// note, as whole and merge seeds of both current versions.
void writeSeeds(const QString &folder)
{
    DataWindow *window = filledWindow();
    {
        DataWindowNoUndo off(window);
        window->changeDataTypeCmd(2, MP::DateTimeType, false);
        window->setDataValueFM(2, 2, 86400.0 * 400);
        window->getColumn(0)->setMaskBit(3);
        window->getPostedNoteText() = QStringLiteral("a note");
    }
    DataWindow empty(1, 10, nullptr);
    DataWindow *windows[] = {window, &empty};
    int n = 0;
    for (DataWindow *w : windows) {
        for (int version : {13, 14}) {
            const QByteArray bytes = windowBytes(w, version);
            for (const char prefix : {'\x00', '\x0b'}) {
                QFile file(QStringLiteral("%1/%2-v%3-%4.qda")
                               .arg(folder, prefix ? QStringLiteral("merge") : QStringLiteral("whole"))
                               .arg(version)
                               .arg(n));
                if (file.open(QIODevice::WriteOnly)) {
                    file.putChar(prefix);
                    file.write(bytes);
                }
            }
        }
        ++n;
    }
    delete window;
}

enum class Mode { ByFirstByte, Whole, Merge };
Mode runMode = Mode::ByFirstByte;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    if (const char *seeds = std::getenv("MP_FUZZ_DATAFILE_SEEDS")) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    if (const char *mode = std::getenv("MP_FUZZ_DATAFILE_MODE")) {
        if (std::strcmp(mode, "whole") == 0)
            runMode = Mode::Whole;
        else if (std::strcmp(mode, "merge") == 0)
            runMode = Mode::Merge;
    }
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
    const bool whole = runMode == Mode::Whole || (runMode == Mode::ByFirstByte && (data[0] & 1) == 0);
    if (whole) {
        // Decoded first, as File > Open does; only a file that decodes is
        // loaded into a new window.
        DecodedDataFile decoded;
        if (decodeDataFile(buffer, 0, decoded) == 0) {
            // One new window serves every input, given its first contents
            // back after each (fuzz/ReusedDataWindow.h).
            static ReusedDataWindow fresh(2, 100, [](DataWindow &) {});
            loadDecodedDataFile(&fresh.get(), decoded, report, false);
            fresh.done();
        }
        return 0;
    }
    static DataWindow *target = filledWindow();
    target->setCurrentCellCmd(DataTableCell(data[0] % 40, (data[0] >> 1) % 6), true, false);
    const QByteArray before = windowBytes(target);
    const int history = target->undoStack()->count();
    int version = 0;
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
