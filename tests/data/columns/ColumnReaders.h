#pragma once

// Every reader of column and header records, run on untrusted bytes, with the
// promise each makes about a failed read checked. Used by the stored-input
// test and by the fuzz target.

#include "core/MPException.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/columns/ColumnInfo.h"
#include "core/NumberFormat.h"
#include "data/columns/RegInfo.h"
#include "support/ReaderOutcome.h"

#include <QByteArray>
#include <QDataStream>
#include <QString>

namespace ColumnReaders
{

// The column readers take their row count (int32) and, for the older
// layout, the file version (int16) from the front of the bytes, as the file
// readers take them from the file.
enum Reader {
    NumberFormatRecord,
    ColumnInfoRecord,
    RegInfoRecord,
    FloatColumn,
    TextColumn,
    TimeColumn,
    DoubleColumn,
    LongColumn,
    OldFloatColumn,
    OldTextColumn,
    OldTimeColumn,
    OldDoubleColumn,
    OldLongColumn,
    // A header record, an int32 type, an int32 row count and the column
    // record, as data files and the clipboard keep them.
    HeaderAndColumn,
    ReaderCount
};

inline const char *readerName(int reader)
{
    static const char *const names[ReaderCount] = {
        "numberformat", "columninfo",     "reginfo",       "floatcolumn",  "textcolumn",
        "timecolumn",   "doublecolumn",   "longcolumn",    "oldfloat",     "oldtext",
        "oldtime",      "olddouble",      "oldlong",       "headercolumn"};
    return reader >= 0 && reader < ReaderCount ? names[reader] : "";
}

inline int readerFromName(const QString &name)
{
    return MalformedInput::readerIndex(readerName, ReaderCount, name);
}

using MalformedInput::Outcome;

namespace detail
{

// A record's read that throws must leave it as it was, compared whole.
template <typename Record> void readRecord(QDataStream &in, const Record &before, Outcome &outcome)
{
    MalformedInput::readRecord(
        in, before, [](const Record &a, const Record &b) { return a == b; }, outcome);
}

inline ColumnInfo keptHeader()
{
    ColumnInfo header(QStringLiteral("kept"));
    header.setDigits(3);
    header.setAlignment(0);
    return header;
}

inline RegInfo keptFit()
{
    RegInfo fit(RegInfo::Weighted);
    fit.pointCount = 1;
    fit.xPoints = {1.0};
    fit.yPoints = {2.0};
    return fit;
}

// Reads one column; a column handed out must have the rows and type asked for.
template <typename Read> void readColumn(QDataStream &in, int type, int rows, Read read, Outcome &outcome)
{
    try {
        const DataColumnPtr column = read();
        outcome.promiseKept = !column.isNull() && column->getColumnSize() == rows && int(column->getDataType()) == type;
    } catch (const MPException &) {
        outcome.threw = true;
    }
    outcome.streamOk = in.status() == QDataStream::Ok;
    if (!outcome.threw && !outcome.streamOk)
        outcome.promiseKept = false;
}

} // namespace detail

// A row count above rowLimit (and within the columns' limit, beyond which a
// count is refused before anything is made) is not read: the fuzz target's
// bound, as such a column costs its whole allocation before it runs short.
inline Outcome run(int reader, const QByteArray &bytes, int rowLimit = AbstractDataColumn::MaxRows)
{
    Outcome outcome;
    QDataStream in(bytes);
    const auto beyondLimit = [rowLimit](qint32 rows) { return rows > rowLimit && rows <= AbstractDataColumn::MaxRows; };
    switch (reader) {
    case NumberFormatRecord: {
        NumberFormat before;
        before.setDecimalFormat(2);
        before.setFlags(NumberFormat::ShowThousands);
        detail::readRecord(in, before, outcome);
        break;
    }
    case ColumnInfoRecord:
        detail::readRecord(in, detail::keptHeader(), outcome);
        break;
    case RegInfoRecord:
        detail::readRecord(in, detail::keptFit(), outcome);
        break;
    case FloatColumn:
    case TextColumn:
    case TimeColumn:
    case DoubleColumn:
    case LongColumn: {
        const int type = reader - FloatColumn;
        qint32 rows = 0;
        in >> rows;
        if (beyondLimit(rows))
            break;
        detail::readColumn(
            in, type, rows, [&] { return ReadDataColumn(in, type, detail::keptHeader(), rows); }, outcome);
        break;
    }
    case OldFloatColumn:
    case OldTextColumn:
    case OldTimeColumn:
    case OldDoubleColumn:
    case OldLongColumn: {
        const int type = reader - OldFloatColumn;
        qint32 rows = 0;
        qint16 version = 0;
        in >> rows >> version;
        if (beyondLimit(rows))
            break;
        detail::readColumn(
            in, type, rows, [&] { return ReadOldDataColumn(in, type, detail::keptHeader(), rows, version); },
            outcome);
        break;
    }
    case HeaderAndColumn: {
        ColumnInfo header = detail::keptHeader();
        qint32 type = 0;
        qint32 rows = 0;
        try {
            in >> header >> type >> rows;
        } catch (const MPException &) {
            outcome.threw = true;
            outcome.streamOk = in.status() == QDataStream::Ok;
            break;
        }
        if (beyondLimit(rows))
            break;
        detail::readColumn(
            in, type, rows, [&] { return ReadDataColumn(in, type, header, rows); }, outcome);
        break;
    }
    default:
        break;
    }
    return outcome;
}

} // namespace ColumnReaders
