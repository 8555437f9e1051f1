/*
 * Checks that an exception built from two ids reports them unchanged, both as fields and as text
 * through message() and what(), including when it is caught as std::exception or copied.
 */
#include "core/MPException.h"

#include <QtTest>

class tst_Exception : public QObject
{
    Q_OBJECT

private slots:
    void message_data()
    {
        // The ids travel as plain ints, so the enums need no metatype registration; message()
        // casts them back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("messageId");
        QTest::addColumn<QString>("text");
        QTest::newRow("wrong tag") << 9 << 14 << "Exception Thrown, Type: 9, Error Id: 14";
        QTest::newRow("unsupported version") << 10 << 15 << "Exception Thrown, Type: 10, Error Id: 15";
        QTest::newRow("size mismatch") << 17 << 16 << "Exception Thrown, Type: 17, Error Id: 16";
        QTest::newRow("negative values keep their sign") << -3 << -120 << "Exception Thrown, Type: -3, Error Id: -120";
    }

    void message()
    {
        QFETCH(int, kind);
        QFETCH(int, messageId);
        QFETCH(QString, text);
        const MPException e(static_cast<MP::ErrorId>(kind), static_cast<ErrorStrings::ErrorStringId>(messageId));
        QCOMPARE(e.message(), text);
        QCOMPARE(QString::fromLocal8Bit(e.what()), text);
    }

    void caughtByReferenceKeepsBothIds()
    {
        try {
            throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
        } catch (const std::exception &base) {
            // Taken before the other accesses and read after them, which shows that the buffer
            // outlives the call to what().
            const char *first = base.what();
            const auto *e = dynamic_cast<const MPException *>(&base);
            // A failed QVERIFY returns from the slot, so e is not dereferenced when the cast gives
            // null.
            QVERIFY(e);
            QCOMPARE(e->errorId, MP::WrongRecordTag);
            QCOMPARE(e->errorStringId, ErrorStrings::Err14);
            // The characters stay valid while the exception is handled.
            QCOMPARE(QByteArray(first), QByteArray("Exception Thrown, Type: 9, Error Id: 14"));
            // QCOMPARE compares C strings by content, so a second call needs to return equal text,
            // not the same pointer.
            QCOMPARE(base.what(), first);
        }
    }

    void copiesAreIndependent()
    {
        const MPException original(MP::SizeMismatch, ErrorStrings::Err16);
        MPException copy(original);
        QCOMPARE(copy.message(), original.message());
        // Wrapping in QByteArray compares the characters while both objects are still alive.
        QCOMPARE(QByteArray(copy.what()), QByteArray(original.what()));
    }
};

QTEST_APPLESS_MAIN(tst_Exception)
#include "tst_exception.moc"
