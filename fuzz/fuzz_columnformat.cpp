// Feeds arbitrary bytes to the column-format record reader, which reads a
// record from the user's preferences file. A read either throws and leaves
// the record as it was, or takes a record whose every value is in range.

#include "FuzzReaders.h"

#include "core/MPException.h"
#include "data/window/CFData.h"

#include <QDataStream>

#include <cstdlib>

namespace
{

QByteArray bytesOf(const CFData &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << record;
    return bytes;
}

bool inRange(const CFData &r)
{
    return r.pointSize >= CFData::MinFontSize && r.pointSize <= CFData::MaxFontSize &&
           r.columnWidth >= CFData::MinColumnWidth && r.columnWidth <= CFData::MaxColumnWidth &&
           r.numberType >= 0 && r.numberType <= CFData::MaxNumberType && r.numberFormat >= 0 &&
           r.numberFormat <= CFData::MaxNumberFormat && r.dateFormat >= 0 && r.dateFormat <= CFData::MaxDateFormat &&
           r.timeFormat >= 0 && r.timeFormat <= CFData::MaxTimeFormat && r.digits >= 0 &&
           r.digits <= CFData::MaxDigits;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    static const CFData before;
    static const QByteArray beforeBytes = bytesOf(before);
    CFData record = before;
    QDataStream in(bytes);
    try {
        in >> record;
    } catch (const MPException &) {
        if (bytesOf(record) != beforeBytes)
            std::abort();
        return 0;
    }
    if (in.status() != QDataStream::Ok || !inRange(record))
        std::abort();
    return 0;
}
