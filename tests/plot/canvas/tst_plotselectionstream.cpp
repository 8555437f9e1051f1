// The plot selection record's reset and its stream form.

#include "core/MPException.h"
#include "plot/canvas/PlotSelection.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>
#include <cstring>

namespace {

// QDataStream writes big-endian unless told otherwise; the byte offsets and the be16 and be32
// helpers rely on that.
QByteArray written(const PlotSelection &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    s.writeToStream(out, 23);
    return bytes;
}

// Reads bytes into s; the exception's ids, or (0, 0) when none was thrown.
QPair<int, int> readInto(PlotSelection &s, const QByteArray &bytes)
{
    // QBuffer takes a pointer to a byte array it may change, so the constant input is copied
    // first.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    try {
        s.readFromStream(in);
    } catch (const MPException &e) {
        return {int(e.errorId), int(e.errorStringId)};
    }
    return {0, 0};
}

// Most values depend on the group, so mixed-up groups show: the columns are 0, 1, 2 in the first
// and 10, 11, 12 in the second. Only column 2 has a role flag, and only the second group has its
// top flag bit set.
PlotSelection sample()
{
    PlotSelection s;
    s.m_numGroups = 2;
    for (int g = 0; g < 2; ++g) {
        s.m_dataWindowId[g] = 100 + g;
        s.m_numColumns[g] = 3;
        for (int i = 0; i < 3; ++i) {
            s.m_columns[g][i] = qint16(10 * g + i);
            s.m_roleFlags[g][i] = qint16(i == 2);
        }
        s.m_startRow[g] = 5 + g;
        s.m_endRow[g] = 50 + g;
        s.m_selStartColumn[g] = 1;
        s.m_selEndColumn[g] = 2;
        s.m_hasCellSelection[g] = 1;
        s.m_winRef[g] = 100 + g;
    }
    s.m_groupFlags[1] = qint32(0x80000000u);
    return s;
}

// Field by field: the record has padding that copies need not keep.
bool same(const PlotSelection &a, const PlotSelection &b)
{
// Works on array members, where sizeof covers all groups and columns, so differences in unused
// slots count too.
#define MP_SAME(field) (std::memcmp(&a.field, &b.field, sizeof(a.field)) == 0)
    return a.m_numGroups == b.m_numGroups && MP_SAME(m_dataWindowId) && MP_SAME(m_numColumns) &&
           MP_SAME(m_columns) && MP_SAME(m_startRow) && MP_SAME(m_endRow) && MP_SAME(m_selStartColumn) &&
           MP_SAME(m_selEndColumn) && MP_SAME(m_hasCellSelection) && MP_SAME(m_winRef) && MP_SAME(m_groupFlags) &&
           MP_SAME(m_roleFlags);
#undef MP_SAME
}

quint32 be32(const QByteArray &b, int at)
{
    // Each byte goes through quint8 first, because a signed char of 0x80 would otherwise widen to
    // 0xffffff80 and spoil the upper bytes.
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16) | (quint32(quint8(b[at + 2])) << 8) |
           quint32(quint8(b[at + 3]));
}

quint16 be16(const QByteArray &b, int at)
{
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

} // namespace

class tst_PlotSelectionStream : public QObject
{
    Q_OBJECT

private slots:
    void initClearsEverything()
    {
        PlotSelection s = sample();
        s.init();
        const PlotSelection blank;
        // Every field must match a new record, not just the count; the next test shows that clear
        // is weaker.
        QVERIFY(same(s, blank));
    }

    void clearKeepsTheGroups()
    {
        PlotSelection s = sample();
        s.clear();
        QCOMPARE(s.groupCount(), 0);
        // Only the count drops to 0; the second group's last column, 10 * 1 + 2 = 12, is still
        // there.
        QCOMPARE(s.m_columns[1][2], qint16(12));
    }

    void marks()
    {
        const PlotSelection s = sample();
        QVERIFY(!s.isX2(0));
        QVERIFY(s.isX2(1));
        QVERIFY(s.isY2(0, 2));
        QVERIFY(!s.isY2(0, 1));
        // Indexes one past the end, group 40 and column 100, answer false instead of reading
        // beyond the arrays.
        QVERIFY(!s.isX2(40));
        QVERIFY(!s.isY2(0, 100));
    }

    void emptyIsEightBytes()
    {
        const QByteArray bytes = written(PlotSelection());
        // Four bytes of tag, two of version and two of group count; with no groups, nothing
        // follows.
        QCOMPARE(bytes.toHex(), QByteArray("f000002900010000"));
        // Starting from a filled record shows that reading an empty one resets the count.
        PlotSelection back = sample();
        QCOMPARE(readInto(back, bytes), qMakePair(0, 0));
        QCOMPARE(back.groupCount(), 0);
    }

    void groupBlockLayout()
    {
        const QByteArray bytes = written(sample());
        // A block has a fixed size, with all 100 columns written even if 3 are used: 6 bytes of id
        // and count, 200 of columns, 22 of rows, selection and window, and 200 of role flags,
        // making 428. Two groups give 864 bytes in total.
        QCOMPARE(bytes.size(), 8 + 2 * 428);
        const int block = 8 + 428; // the second group
        QCOMPARE(be16(bytes, 6), quint16(2));
        QCOMPARE(be32(bytes, block + 0), 101u);
        QCOMPARE(be16(bytes, block + 4), quint16(3));
        QCOMPARE(be16(bytes, block + 6 + 2 * 2), quint16(12));
        QCOMPARE(be32(bytes, block + 206), 6u);
        QCOMPARE(be32(bytes, block + 210), 51u);
        QCOMPARE(be16(bytes, block + 214), quint16(1));
        QCOMPARE(be16(bytes, block + 216), quint16(2));
        QCOMPARE(be16(bytes, block + 218), quint16(1));
        QCOMPARE(be32(bytes, block + 220), 101u);
        QCOMPARE(be32(bytes, block + 224), 0x80000000u);
        QCOMPARE(be16(bytes, block + 228 + 2 * 2), quint16(1));
    }

    void roundTrip()
    {
        const PlotSelection s = sample();
        PlotSelection back;
        QCOMPARE(readInto(back, written(s)), qMakePair(0, 0));
        QVERIFY(same(s, back));
    }

    // A refused record leaves the selection as it was.
    void refusedRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("errorId");
        QTest::addColumn<int>("message");
        QByteArray good = written(sample());
        QByteArray tag = good;
        tag[3] = 0x30;
        QByteArray version = good;
        version[5] = 2;
        QByteArray many = written(PlotSelection());
        many[6] = 0;
        // No group blocks follow this count, so getting InconsistentContents rather than ReadError
        // shows that the limit of 40 is checked before any block is read.
        many[7] = 41;
        QByteArray columns = good;
        columns[8 + 4] = 0;
        // Bytes 4 and 5 of the first block hold its column count; 101 is one more than a group can
        // hold.
        columns[8 + 5] = 101;
        QTest::newRow("another tag") << tag << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
        QTest::newRow("version 2") << version << int(MP::UnsupportedRecordVersion) << int(ErrorStrings::Err15);
        QTest::newRow("41 groups") << many << int(MP::InconsistentContents) << int(ErrorStrings::Err14);
        QTest::newRow("101 columns") << columns << int(MP::InconsistentContents) << int(ErrorStrings::Err14);
        // The missing byte belongs to the last group's role flags, so the failure comes after
        // nearly everything has been read, and the target must still be unchanged.
        QTest::newRow("cut short") << good.left(good.size() - 1) << int(MP::ReadError) << int(ErrorStrings::Err14);
    }

    void refusedRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, errorId);
        QFETCH(int, message);
        PlotSelection s = sample();
        // A mark in a group beyond the count of 2 reveals a failed read that blanked the unused
        // groups.
        s.m_columns[5][5] = 77;
        const PlotSelection before = s;
        QCOMPARE(readInto(s, bytes), qMakePair(errorId, message));
        QVERIFY(same(s, before));
    }
};

QTEST_APPLESS_MAIN(tst_PlotSelectionStream)
#include "tst_plotselectionstream.moc"
