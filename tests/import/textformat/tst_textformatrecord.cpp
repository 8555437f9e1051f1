/*
 * Checks the defaults of TextFormatRecord and its binary form in a QDataStream. One test compares
 * a freshly built record and the application's own with their expected values, one writes a
 * record, compares it byte for byte and reads it back, and a table-driven one feeds the reader a
 * bad tag and a bad version. The stream tests build their own records, so the application's record
 * is only read here.
 */
#include "core/MPException.h"
#include "core/TextCodecList.h"
#include "import/TextFormatRecord.h"
#include "support/MPTestMain.h"

class tst_TextFormatRecord : public QObject
{
    Q_OBJECT

private slots:
    void constructedAndResetDefaults()
    {
        TextFormatRecord fresh;
        QVERIFY(fresh.readTitles);
        QCOMPARE(fresh.delimiter, int(TextFormatRecord::Tab));
        QCOMPARE(fresh.otherDelimiter, QLatin1Char('@'));
        QCOMPARE(fresh.readCodec, 0);
        QVERIFY(fresh.titleFormat.isEmpty());
        QCOMPARE(fresh.formatChars[0], QLatin1Char('f'));
        QCOMPARE(fresh.formatChars[36], QLatin1Char(' '));
        QCOMPARE(fresh.formatChars[37], QLatin1Char('\\'));
        QCOMPARE(fresh.formatChars[39], QLatin1Char(')'));

        // The application's record is reset at start-up from its codec list.
        const TextFormatRecord &app = MPApplication::instance()->getTextFormatRecord();
        const TextCodecList *codecs = MPApplication::instance()->getTextCodecList();
        // A fresh record holds read codec 0 and an empty title format, so the values below come
        // from the reset: the codecs follow the codec list, the title format becomes "a".
        QCOMPARE(app.readCodec, codecs->platformDefaultIndex);
        QCOMPARE(app.importCodec, codecs->platformDefaultIndex);
        QCOMPARE(app.saveCodec, codecs->getSystemCodec());
        QCOMPARE(app.titleFormat, QStringLiteral("a"));
        QCOMPARE(app.dataFormat, QStringLiteral("v"));
    }

    void streamBytes()
    {
        TextFormatRecord record;
        record.delimiter = TextFormatRecord::Comma;
        record.linesSkipped = 2;
        record.titleFormat = QStringLiteral("a");
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << record;
        }
        // tag, version, titles, skipped lines before delimiter, separators, '@',
        // "a" (4-byte length + UTF-16), null data format
        QCOMPARE(bytes, QByteArray::fromHex("F000000C" "0001" "01" "00000002" "00000004" "00000000" "0040"
                                            "00000002" "0061" "FFFFFFFF"));

        TextFormatRecord back;
        back.readCodec = 7; // not stored: stays as it was
        QDataStream in(bytes);
        in >> back;
        QCOMPARE(back.delimiter, 4);
        QCOMPARE(back.linesSkipped, 2);
        QCOMPARE(back.titleFormat, QStringLiteral("a"));
        QCOMPARE(back.readCodec, 7);
        // Nothing may be left over: a reader that took fewer bytes than the writer produced would
        // put the next object in a stream out of step.
        QVERIFY(in.atEnd());
    }

    void wrongTagOrVersionThrows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("message");
        QTest::addColumn<qint64>("consumed");
        // Both inputs are 7 bytes long, and reading stops right after the field that fails: 4
        // bytes for the tag, 4 + 2 = 6 for tag and version.
        QTest::newRow("tag") << QByteArray::fromHex("F000000D000101") << 9 << 14 << qint64(4);
        QTest::newRow("version 2") << QByteArray::fromHex("F000000C000201") << 10 << 15 << qint64(6);
    }

    void wrongTagOrVersionThrows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(int, message);
        QFETCH(qint64, consumed);
        QDataStream in(bytes);
        TextFormatRecord record;
        try {
            in >> record;
            // QFAIL leaves the function, so the position check below runs only after a throw.
            QFAIL("no exception");
        } catch (const MPException &e) {
            QCOMPARE(int(e.errorId), kind);
            QCOMPARE(int(e.errorStringId), message);
        }
        QCOMPARE(in.device()->pos(), consumed);
        QVERIFY(record.readTitles);
    }
};

MP_TEST_MAIN(tst_TextFormatRecord)
#include "tst_textformatrecord.moc"
