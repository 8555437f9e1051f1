/*
 * Feeds a byte string to one reader chosen by number and reports in an Outcome whether the stream
 * stayed Ok and whether the reader kept its promise. run() is the entry, and readerFromName()
 * turns the name used in input files into that number. The promises differ: papers, path pairs,
 * file lists and fonts must keep their old value after a failed read, carbon records must become
 * zero, and the array and byte helpers must stay inside their bounds.
 */
#pragma once

// Every reader of the shared stream records, run on untrusted bytes, with the
// promise each makes about a failed read checked. Used by the malformed-input
// test and by the fuzz target.

#include "core/MPException.h"
#include "core/PaperSize.h"
#include "core/RecentFiles.h"
#include "core/StreamHelpers.h"
#include "core/CarbonTypes.h"
#include "support/ReaderOutcome.h"

#include <QByteArray>
#include <QDataStream>
#include <QFont>
#include <QString>

#include <vector>

namespace StreamReaders
{

// These values index the name table in readerName, so a new reader needs its name at the same
// position, its place before ReaderCount and a case in run().
enum Reader {
    PaperSizeRecord,
    NamePathPairRecord,
    RecentFilesRecord,
    FontInfo,
    LabelFontInfo,
    CarbonRects,
    CarbonPoints,
    CarbonColor,
    NumberArrays,
    ByteFields,
    ReaderCount
};

inline const char *readerName(int reader)
{
    static const char *const names[ReaderCount] = {
        "papersize",   "namepathpair", "recentfiles", "font",         "labelfont",
        "carbonrects", "carbonpoints", "carboncolor", "numberarrays", "bytefields"};
    return reader >= 0 && reader < ReaderCount ? names[reader] : "";
}

inline int readerFromName(const QString &name)
{
    return MalformedInput::readerIndex(readerName, ReaderCount, name);
}

using MalformedInput::Outcome;

namespace detail
{

inline bool samePaper(const PaperSize &a, const PaperSize &b)
{
    return a.getId() == b.getId() && a.getOrientation() == b.getOrientation() && a.getSize() == b.getSize() &&
           a.getMargins() == b.getMargins();
}

inline bool sameFiles(const RecentFiles &a, const RecentFiles &b)
{
    return a.list == b.list && a.getMaxCount() == b.getMaxCount();
}

using MalformedInput::readRecord;

// Reads records until the input ends or a read fails. Callers pass a non-zero record, so one that
// a failed read left alone would differ from zero and break the promise. Empty input never enters
// the loop and ends with Ok, and so does input cut between two records.
template <typename Record>
void readCarbon(QDataStream &in, Record record, const Record &zero, Outcome &outcome)
{
    while (!in.atEnd() && in.status() == QDataStream::Ok) {
        in >> record;
        if (in.status() != QDataStream::Ok && record != zero)
            outcome.promiseKept = false;
    }
    outcome.streamOk = in.status() == QDataStream::Ok;
}

} // namespace detail

inline Outcome run(int reader, const QByteArray &bytes)
{
    Outcome outcome;
    QDataStream in(bytes);
    switch (reader) {
    case PaperSizeRecord: {
        const PaperSize before(QPageSize::A4, QPageLayout::Landscape, QMargins(1, 2, 3, 4));
        detail::readRecord(in, before, detail::samePaper, outcome);
        break;
    }
    case NamePathPairRecord: {
        const NamePathPair before(QStringLiteral("kept.qda"), QStringLiteral("/kept"));
        detail::readRecord(
            in, before, [](const NamePathPair &a, const NamePathPair &b) { return a == b; }, outcome);
        break;
    }
    case RecentFilesRecord: {
        RecentFiles before;
        before.setMaxCount(3);
        before.list.append(NamePathPair(QStringLiteral("kept.qda"), QStringLiteral("/kept")));
        detail::readRecord(in, before, detail::sameFiles, outcome);
        break;
    }
    case FontInfo:
    case LabelFontInfo: {
        const QFont before(QStringLiteral("Kept"), 17);
        QFont font = before;
        if (reader == FontInfo)
            readFontInfo(in, font);
        else
            readLblFontInfoV1(in, font);
        outcome.streamOk = in.status() == QDataStream::Ok;
        if (!outcome.streamOk)
            outcome.promiseKept = font == before;
        break;
    }
    case CarbonRects:
        detail::readCarbon(in, Carbon_Rect(1, 1, 1, 1), Carbon_Rect(0, 0, 0, 0), outcome);
        break;
    case CarbonPoints:
        detail::readCarbon(in, Carbon_Point(1, 1), Carbon_Point(0, 0), outcome);
        break;
    case CarbonColor:
        detail::readCarbon(in, Carbon_RGBColor(1, 1, 1), Carbon_RGBColor(0, 0, 0), outcome);
        break;
    case NumberArrays: {
        // A leading count, capped by the bytes left, sizes each array, as a
        // record reader that trusts nothing it reads would do.
        while (!in.atEnd() && in.status() == QDataStream::Ok) {
            const int stored = readInt16(in);
            // A negative count becomes 0, and a count larger than the whole input is cut to the
            // input's length: with 10 bytes, a stored 32767 gives 10. That bounds the memory used.
            const int count = std::min(std::max(stored, 0), int(bytes.size()));
            // One element more than count is allocated and set to -1 as a guard; a reader that
            // writes one value too many overwrites it.
            std::vector<double> doubles(size_t(count) + 1, -1.0);
            std::vector<int> ints(size_t(count) + 1, -1);
            // The low two bits of the count pick the reader, so the input itself chooses: 6 gives
            // case 2 and 7 the default.
            switch (stored & 3) {
            case 0:
                readDoubleArray(in, doubles.data(), count);
                break;
            case 1:
                readDoubleArrayAsFloat(in, doubles.data(), count);
                break;
            case 2:
                readInt32ArrayAsInt16(in, ints.data(), count);
                break;
            default:
                readInt32Array(in, ints.data(), count);
                break;
            }
            // Nothing may be written past count.
            if (doubles[size_t(count)] != -1.0 || ints[size_t(count)] != -1)
                outcome.promiseKept = false;
        }
        outcome.streamOk = in.status() == QDataStream::Ok;
        break;
    }
    case ByteFields: {
        // The read may fill only the first 32 bytes; the other 32 are x and must stay so. One of
        // the 32 is the length byte, which leaves p2cString at most 31 characters.
        QByteArray field(64, 'x');
        readByteArray(in, field.data(), 32);
        QByteArray pascal = p2cString(field.left(32));
        if (pascal.size() > 31 || field.mid(32) != QByteArray(32, 'x'))
            outcome.promiseKept = false;
        // Five times 64 is 320 bytes, more than a length byte can count, so the result is cut to
        // 255 bytes plus that length byte.
        pascal = c2pString(field + field + field + field + field);
        if (pascal.size() != 256)
            outcome.promiseKept = false;
        // Both come from the input and range from 0 to 255, so the swaps meet offsets and counts
        // that reach past the end. To finish with Ok the input needs at least 34 bytes: 32 for the
        // field and one for each of these.
        const int offset = readUByte(in);
        const int count = readUByte(in);
        QByteArray swapped = bytes;
        SwapLong(swapped, offset, count);
        SwapCRect(swapped, offset, count);
        SwapDouble(swapped, offset, count);
        if (swapped.size() != bytes.size())
            outcome.promiseKept = false;
        const QString text = convToUnicodeWithDefaultCodec(bytes);
        if (buildPaddedByteArray(text, count, char(offset)).size() != std::max(count, 0))
            outcome.promiseKept = false;
        outcome.streamOk = in.status() == QDataStream::Ok;
        break;
    }
    default:
        break;
    }
    return outcome;
}

} // namespace StreamReaders
