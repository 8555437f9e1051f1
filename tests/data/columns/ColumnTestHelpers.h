#pragma once

// Small helpers shared by the column, header and fit record tests.

#include "core/MPDefs.h"
#include "core/MPException.h"

#include <QByteArray>
#include <QDataStream>
#include <QtTest>

#include <functional>

namespace ColumnTest
{

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The bytes a writer puts on a fresh big-endian stream.
inline QByteArray written(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

struct Thrown {
    bool threw = false;
    int errorId = 0;
    int messageId = 0;
};

// Runs the reader on the bytes and reports the exception it threw, if any.
inline Thrown readThrows(const QByteArray &bytes, const std::function<void(QDataStream &)> &read)
{
    Thrown thrown;
    QDataStream in(bytes);
    try {
        read(in);
    } catch (const MPException &e) {
        thrown.threw = true;
        thrown.errorId = int(e.errorId);
        thrown.messageId = int(e.errorStringId);
    }
    return thrown;
}

// One data row per column type, in the type's "type" column.
inline void addTypeRows()
{
    QTest::addColumn<int>("type");
    QTest::newRow("float") << int(MP::FloatType);
    QTest::newRow("text") << int(MP::TextType);
    QTest::newRow("date and time") << int(MP::DateTimeType);
    QTest::newRow("double") << int(MP::DoubleType);
    QTest::newRow("integer") << int(MP::IntegerType);
}

} // namespace ColumnTest

#define MP_COMPARE_THROWN(thrown, error, message)                                                            \
    do {                                                                                                     \
        const ColumnTest::Thrown t_ = (thrown);                                                              \
        QVERIFY2(t_.threw, "the reader did not throw");                                                      \
        QCOMPARE(t_.errorId, (error));                                                                       \
        QCOMPARE(t_.messageId, (message));                                                                   \
    } while (false)
