#pragma once

#include "data/columns/TypedDataColumn.h"

struct TimeColumnTraits : DoubleValueTraits<MP::DateTimeType, 0xF0000006u> {
    // Data files of version 6 and older kept dates and times as floats.
    static void read35(QDataStream &stream, QVector<double> &values, QVector<short> &fill, int n, int fileVersion)
    {
        if (fileVersion <= 6)
            readDoubleArrayAsFloat(stream, values.data(), n);
        else
            readDoubleArray(stream, values.data(), n);
        readInt16Array(stream, fill.data(), n);
    }
};

// A column of dates and times: seconds since 1904-01-01 00:00:00 UTC as doubles.
class TimeDataColumn final : public TypedDataColumn<TimeDataColumn, TimeColumnTraits>
{
public:
    using TypedDataColumn::TypedDataColumn;
};

extern template class TypedDataColumn<TimeDataColumn, TimeColumnTraits>;
