#include "FailingBuffer.h"

#include "import/LineReader.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QTextStream>

namespace {
// Every line the reader gives, as an importer takes them.
QStringList readLines(QIODevice &device, bool &tooLong)
{
    QTextStream stream(&device);
    stream.setCodec("UTF-8");
    stream.setAutoDetectUnicode(false);
    TextLineReader reader;
    QStringList lines;
    while (nextLine(reader, stream))
        lines << reader.line;
    tooLong = reader.lineTooLong;
    return lines;
}

QStringList repeated(const QString &line, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << line;
    return lines;
}
} // namespace

class tst_LineReader : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("a LF CR b") << QByteArray("a\n\rb") << QStringList{"a", "", "b"} << false;
        const QStringList rows{"1\t2", "x y", "3"};
        QTest::newRow("CR LF ends") << QByteArray("1\t2\r\nx y\r\n3\r\n") << rows << false;
        QTest::newRow("lone CR ends") << QByteArray("1\t2\rx y\r3\r") << rows << false;
        QTest::newRow("lone LF ends") << QByteArray("1\t2\nx y\n3\n") << rows << false;
        QTest::newRow("mixed ends") << QByteArray("1\t2\rx y\r\n3\n") << rows << false;

        // 2560 lines of 100 characters: the CR of the last one is the last
        // character of the first 256,000-character block, its LF the first
        // of the next.
        QByteArray split;
        for (int i = 0; i < 2559; ++i)
            split += QByteArray(99, 'x') + '\n';
        split += QByteArray(99, 'x') + "\r\nend\n";
        QCOMPARE(split.indexOf('\r'), TextLineReader::BlockSize - 1);
        QTest::newRow("CR LF split between blocks")
            << split << repeated(QString(99, QLatin1Char('x')), 2560) + QStringList{"end"} << false;

        // The same lines with a character beyond the basic plane whose two
        // halves fall into the two blocks: it is kept whole.
        QByteArray pair;
        for (int i = 0; i < 2559; ++i)
            pair += QByteArray(99, 'x') + '\n';
        pair += QByteArray(99, 'x') + "\xf0\x9f\x98\x80\nend\n";
        QTest::newRow("a surrogate pair split between blocks")
            << pair
            << repeated(QString(99, QLatin1Char('x')), 2559) +
                   QStringList{QString(99, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600"), "end"}
            << false;
        QTest::newRow("joiners and marks inside a line kept")
            << QByteArray("b\xe2\x80\x8d" "c\xe2\x81\xa0" "d\xef\xbb\xbf" "e\xc2\xad" "f\n")
            << QStringList{QStringLiteral("b\u200Dc\u2060d\uFEFFe\u00ADf")} << false;
        QTest::newRow("200,000-character line")
            << QByteArray(200000, 'y') + "\nz\n" << QStringList{QString(128000, QLatin1Char('y')), "z"} << true;
        QTest::newRow("exactly the limit") << QByteArray(128000, 'w') + "\n"
                                           << QStringList{QString(128000, QLatin1Char('w'))} << true;
        QTest::newRow("one under the limit") << QByteArray(127999, 'w') + "\n"
                                             << QStringList{QString(127999, QLatin1Char('w'))} << false;
        QTest::newRow("control characters dropped")
            << QByteArray("a\x01" "b\x7f" "c\x1b\n\x02\n") << QStringList{"abc", ""} << false;
        QTest::newRow("white space kept") << QByteArray("a\tb\x0b" "c\x0c" "d \xc2\xa0" "e\n")
                                          << QStringList{QStringLiteral("a\tb\vc\fd \u00a0e")} << false;
        QTest::newRow("last line without a line end") << QByteArray("a\nb") << QStringList{"a", "b"} << false;
        QTest::newRow("empty file") << QByteArray() << QStringList() << false;
    }

    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QFETCH(bool, tooLong);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        bool longLine = false;
        const QStringList read = readLines(buffer, longLine);
        QCOMPARE(read.size(), lines.size());
        QCOMPARE(read, lines);
        QCOMPARE(longLine, tooLong);
    }

    // A device that fails part way ends the reading as its end would.
    void streamErrorEndsTheLines()
    {
        QByteArray bytes("a\nb\ncc\ndd\nee\n");
        FailingBuffer device(&bytes, 6);
        device.open(QIODevice::ReadOnly);
        bool tooLong = false;
        QCOMPARE(readLines(device, tooLong), (QStringList{"a", "b", "cc"}));
    }

    // A reading rewound reads the file again from its start, and a CR left
    // over from the first pass never eats the first LF of the second.
    void rewindReadsAgain()
    {
        QByteArray bytes("1\r");
        bytes += "\n2\n";
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QTextStream stream(&buffer);
        TextLineReader reader;
        QStringList first;
        while (nextLine(reader, stream))
            first << reader.line;
        reader.rewind(stream);
        QStringList second;
        while (nextLine(reader, stream))
            second << reader.line;
        QCOMPARE(first, (QStringList{"1", "2"}));
        QCOMPARE(second, first);
    }
};

MP_TEST_MAIN(tst_LineReader)
#include "tst_linereader.moc"
