/*
 * Checks that a plot script's settings survive being reset, copied, held in the group list and
 * passed through the binary stream, and that a damaged stream is refused with the expected error.
 * Most tests start from one filled record, turn it into bytes in memory, read these into another
 * record and compare the two. The reading helper turns a thrown exception into a pair of error and
 * message numbers, with two zeros for success, so good and bad streams are checked the same way.
 * One test spells out the expected bytes itself, because a mistake made alike in writing and
 * reading would cancel out in a round trip.
 */
#include "core/Accessors.h"
#include "core/MPException.h"
#include "plotscript/PlotScriptData.h"
#include "SelectionFields.h"

#include <QBuffer>
#include <QDataStream>
#include <QtTest>

namespace {

QByteArray written(const PlotScriptData &d)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    d.writeToStream(out, 0);
    return bytes;
}

QPair<int, int> readInto(PlotScriptData &d, const QByteArray &bytes)
{
    // QBuffer takes a pointer to a byte array it may change, so it gets a copy and the caller's
    // bytes stay const.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    try {
        d.readFromStream(in);
    } catch (const MPException &e) {
        return {int(e.errorId), int(e.errorStringId)};
    }
    return {0, 0};
}

// The record test appends these bytes to its expected stream, so a group inside a script must be
// written exactly as a selection is written alone with this argument.
QByteArray selectionBytes(const PlotSelection &s)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    s.writeToStream(out, 23);
    return bytes;
}

// Qt writes a string as a four-byte length in bytes, then two bytes per UTF-16 unit: "run_" gives
// a length of 8 and takes 12 bytes in all.
QByteArray qtString(const QString &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << text;
    return bytes;
}

// Nearly every field differs from its default, so a field lost on the way shows up. autoSave stays
// off between two flags that are on, which also reveals a flag stored in a neighbour's place.
PlotScriptData sample()
{
    PlotScriptData d;
    d.autoPrint = true;
    d.plotAttached = true;
    d.saveType = 9;
    d.printMode = 1;
    d.templatePlotType = 19;
    d.attachedPlotId = 42;
    d.filePrefix = QStringLiteral("run_");
    d.titles = QStringList{"first", "second", "third"};
    d.legends = QStringList{QString::fromUtf8("a,\u00e9")};
    PlotSelection s;
    s.m_numGroups = 1;
    s.m_dataWindowId[0] = -2;
    s.m_numColumns[0] = 2;
    s.m_columns[0][1] = 7;
    s.m_roleFlags[0][1] = 1;
    d.groups = {s, PlotSelection()};
    return d;
}

using Filler = void (*)(PlotSelection &);

// Groups are compared through their stream form, so a field the stream does not carry would go
// unnoticed here; groupsKeptWhole compares the selections field by field instead.
bool same(const PlotScriptData &a, const PlotScriptData &b)
{
    if (a.groups.size() != b.groups.size())
        return false;
    for (int i = 0; i < a.groups.size(); ++i) {
        if (selectionBytes(a.groups[i]) != selectionBytes(b.groups[i]))
            return false;
    }
    return a.autoPrint == b.autoPrint && a.autoSave == b.autoSave && a.plotAttached == b.plotAttached &&
           a.saveType == b.saveType && a.printMode == b.printMode && a.templatePlotType == b.templatePlotType &&
           a.attachedPlotId == b.attachedPlotId && a.filePrefix == b.filePrefix && a.titles == b.titles &&
           a.legends == b.legends;
}

} // namespace

// Lets a function pointer be a column of test data. The lambdas in the rows capture nothing, which
// is what allows them to convert to it.
Q_DECLARE_METATYPE(Filler)

class tst_PlotScriptData : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        PlotScriptData d = sample();
        d.resetDefaults();
        QVERIFY(same(d, PlotScriptData()));
        // Checked by value as well, since comparing with a fresh record would pass if both had the
        // same wrong default.
        QCOMPARE(d.templatePlotType, -1);
        QCOMPARE(d.attachedPlotId, -1);
        QVERIFY(d.groups.isEmpty() && d.titles.isEmpty() && d.legends.isEmpty());
    }

    // The document keeps each selection compactly; every field comes back.
    void groupsKeptWhole_data()
    {
        QTest::addColumn<Filler>("fill");
        QTest::newRow("empty") << Filler([](PlotSelection &) {});
        // The end row of 70000 does not fit in 16 bits, so a compact form that shortens row
        // numbers would fail here.
        QTest::newRow("one group in use") << Filler([](PlotSelection &s) {
            s.m_numGroups = 1;
            s.m_dataWindowId[0] = s.m_winRef[0] = -3;
            s.m_numColumns[0] = 3;
            s.m_columns[0][2] = 999;
            s.m_roleFlags[0][2] = 1;
            s.m_startRow[0] = 5;
            s.m_endRow[0] = 70000;
        });
        // Groups at or past the count may still hold values, and these must come back too: the
        // list may not cut a selection off at m_numGroups.
        QTest::newRow("a stale group past the count") << Filler([](PlotSelection &s) {
            s.m_numGroups = 1;
            s.m_columns[0][0] = 4;
            s.m_columns[7][99] = 8;
        });
        // Data sits at the far end of the arrays while the count says nothing is in use, so
        // neither the count nor an empty first group may end the search for values.
        QTest::newRow("only the last group, count 0") << Filler([](PlotSelection &s) {
            s.m_roleFlags[39][99] = 1;
            s.m_hasCellSelection[39] = 1;
        });
        // A negative count must be kept as it is and not serve as a loop limit or size; the flag
        // value has only the sign bit set.
        QTest::newRow("a negative count") << Filler([](PlotSelection &s) {
            s.m_numGroups = -3;
            s.m_groupFlags[0] = qint32(0x80000000u);
        });
        // Neighbouring fields get different offsets from the group number, so swapped fields show.
        // Column entries are unique as well: group 39, column 99 holds 3999, which still fits in a
        // qint16.
        QTest::newRow("every field of every group") << Filler([](PlotSelection &s) {
            s.m_numGroups = 40;
            for (int g = 0; g < PlotSelection::MaxGroups; ++g) {
                s.m_dataWindowId[g] = g + 1;
                s.m_numColumns[g] = qint16(g + 2);
                s.m_startRow[g] = g + 3;
                s.m_endRow[g] = g + 4;
                s.m_selStartColumn[g] = qint16(g + 5);
                s.m_selEndColumn[g] = qint16(g + 6);
                s.m_hasCellSelection[g] = 1;
                s.m_winRef[g] = g + 7;
                s.m_groupFlags[g] = g + 8;
                for (int c = 0; c < PlotSelection::MaxColumns; ++c) {
                    s.m_columns[g][c] = qint16(g * 100 + c);
                    s.m_roleFlags[g][c] = qint16(c % 2);
                }
            }
        });
    }

    void groupsKeptWhole()
    {
        QFETCH(Filler, fill);
        PlotSelection s;
        s.init();
        fill(s);
        PlotSelection other;
        other.init();
        other.m_numGroups = 2;
        other.m_columns[1][1] = 6;
        // Between two others, so that its place in the list counts too.
        const ScriptGroupList list{other, s, other};
        QCOMPARE(list.size(), 3);
        QCOMPARE(allSelectionFields(list.at(1)).toHex(), allSelectionFields(s).toHex());
        QCOMPARE(allSelectionFields(list[0]), allSelectionFields(other));
        QCOMPARE(allSelectionFields(list[2]), allSelectionFields(other));
        QVERIFY(list == ScriptGroupList({other, s, other}));
        // The same three selections in another order must compare unequal.
        QVERIFY(list != ScriptGroupList({other, other, s}));
    }

    void streamBytes()
    {
        const PlotScriptData d = sample();
        // The tag takes four bytes and the version two, then come the three flags as single bytes
        // and four 32-bit numbers from the sample: 9, 1, 19 (hex 13) and 42 (hex 2a).
        QByteArray expected = QByteArray::fromHex("f0000049"
                                                  "0001"
                                                  "010001"
                                                  "00000009"
                                                  "00000001"
                                                  "00000013"
                                                  "0000002a");
        expected += qtString(d.filePrefix);
        // A list is written as its 32-bit count followed by its entries, here 3 and the three
        // titles; legends and groups follow the same pattern.
        expected += QByteArray::fromHex("00000003");
        for (const QString &t : d.titles)
            expected += qtString(t);
        expected += QByteArray::fromHex("00000001") + qtString(d.legends[0]);
        expected += QByteArray::fromHex("00000002");
        for (const PlotSelection &s : d.groups)
            expected += selectionBytes(s);
        QCOMPARE(written(d).toHex(), expected.toHex());
    }

    void emptyRecord()
    {
        const QByteArray bytes = written(PlotScriptData());
        // The three counts are the last twelve bytes.
        QCOMPARE(bytes.right(12).toHex(), QByteArray("000000000000000000000000"));
        // Reading into a filled record shows that the lists are replaced by the empty ones, not
        // added to.
        PlotScriptData back = sample();
        QCOMPARE(readInto(back, bytes), qMakePair(0, 0));
        QVERIFY(same(back, PlotScriptData()));
    }

    void roundTrip()
    {
        const PlotScriptData d = sample();
        PlotScriptData back;
        QCOMPARE(readInto(back, written(d)), qMakePair(0, 0));
        QVERIFY(same(back, d));
        // Copies are member-wise.
        PlotScriptData copy(d);
        QVERIFY(same(copy, d));
        // Assigning a record to itself must not clear its lists before they are copied.
        copy = copy;
        QVERIFY(same(copy, d));
    }

    void saveTypesReadBack_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        // Types 6 and 7 are kept on Windows only; elsewhere a script that holds them reads back as
        // type 4, while the stream itself still contains the original number.
        QTest::newRow("6") << 6 << (isWinOS() ? 6 : 4);
        QTest::newRow("7") << 7 << (isWinOS() ? 7 : 4);
        QTest::newRow("8") << 8 << 8;
        QTest::newRow("9") << 9 << 9;
        QTest::newRow("3") << 3 << 3;
    }

    void saveTypesReadBack()
    {
        QFETCH(int, written);
        QFETCH(int, read);
        PlotScriptData d;
        d.saveType = written;
        PlotScriptData back;
        // The fetched value hides the helper of the same name, so the helper is reached through
        // the global scope.
        QCOMPARE(readInto(back, ::written(d)), qMakePair(0, 0));
        QCOMPARE(back.saveType, read);
    }

    void fileTypes_data()
    {
        QTest::addColumn<int>("saveType");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<bool>("image");
        const int metafile = isWinOS() ? 27 : 25;
        const int enhanced = isWinOS() ? 28 : 25;
        // Entry i + 1 belongs to save type i, since the rows start at -1: save type 2 takes
        // types[3], which is 20. Both ends lie outside the known types and give 4, yet 10 still
        // counts as an image export because the test there is simply i > 1.
        const int types[] = {4, 4, 4, 20, 23, 25, 26, metafile, enhanced, 29, 30, 4};
        for (int i = -1; i <= 10; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i << types[i + 1] << (i > 1);
    }

    void fileTypes()
    {
        QFETCH(int, saveType);
        QFETCH(int, fileType);
        QFETCH(bool, image);
        PlotScriptData d;
        d.saveType = saveType;
        QCOMPARE(int(d.getFileTypeId()), fileType);
        QCOMPARE(d.isImageExport(), image);
    }

    // A refused stream changes no field.
    void refusedStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("errorId");
        QTest::addColumn<int>("message");
        // With all lists empty, the three counts close the record, so their offsets can be taken
        // from its end.
        PlotScriptData plain;
        plain.filePrefix = QStringLiteral("p");
        const QByteArray good = written(plain);
        // Offsets of the three counts in the plain record.
        const int titles = good.size() - 12;
        const int legends = good.size() - 8;
        const int groups = good.size() - 4;
        // Overwrites one count in a copy of the good record, highest byte first as QDataStream
        // reads it: 1000000 becomes 00 0F 42 40.
        auto withCount = [&](int at, quint32 value) {
            QByteArray b = good;
            for (int i = 0; i < 4; ++i)
                b[at + i] = char(value >> (24 - 8 * i));
            return b;
        };
        QByteArray tag = good;
        tag[0] = 0x70;
        QByteArray version = good;
        version[5] = 2;
        QTest::newRow("another tag") << tag << int(MP::WrongRecordTag) << int(ErrorStrings::Err14);
        QTest::newRow("version 2") << version << int(MP::UnsupportedRecordVersion) << int(ErrorStrings::Err15);
        // All bits set reads as -1 in a signed 32-bit count.
        QTest::newRow("negative titles") << withCount(titles, 0xFFFFFFFFu) << int(MP::InconsistentContents)
                                         << int(ErrorStrings::Err16);
        QTest::newRow("too many legends") << withCount(legends, 1000000u) << int(MP::InconsistentContents)
                                          << int(ErrorStrings::Err16);
        QTest::newRow("too many groups") << withCount(groups, 0x7FFFFFFFu) << int(MP::InconsistentContents)
                                         << int(ErrorStrings::Err16);
        // One group is announced but only seven bytes of it follow. This is reported as
        // inconsistent contents, not as a read error like the cut in the prefix below.
        QTest::newRow("a group cut short") << withCount(groups, 1u) + selectionBytes(PlotSelection()).left(7)
                                           << int(MP::InconsistentContents) << int(ErrorStrings::Err16);
        // The fixed part takes 25 bytes and the prefix length 4 more, so byte 30 is the first half
        // of the single character "p" and the string ends in its middle.
        QTest::newRow("cut in the prefix") << good.left(30) << int(MP::ReadError) << int(ErrorStrings::Err14);
    }

    void refusedStreams()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, errorId);
        QFETCH(int, message);
        PlotScriptData d = sample();
        const PlotScriptData before = d;
        QCOMPARE(readInto(d, bytes), qMakePair(errorId, message));
        // Some of these streams fail only after the prefix and several counts were read, so values
        // may not reach the record until the whole stream has proved good.
        QVERIFY(same(d, before));
    }
};

QTEST_APPLESS_MAIN(tst_PlotScriptData)
#include "tst_plotscriptdata.moc"
