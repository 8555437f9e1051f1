/*
 * Checks that data windows survive being written and read in the current and the older layouts,
 * and that bad input or a failed save leaves windows and files as they were. Most tests write a
 * window to bytes in memory, change or cut those bytes if needed, read them into a new window or
 * merge them into a filled one, and compare bytes, cells and undo history. Tests of opening and
 * saving by path use a temporary folder and catch the messages shown to the user. Result 0 means
 * success; 12 is expected for damaged content and 16 for an unknown version.
 */
#include "support/FailingDevice.h"
#include "DataFileSupport.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "docfiles/OpenDocuments.h"
#include "docfiles/OldDataWindowRecords.h"
#include "support/MPTestMain.h"
#include "shell/MessageCatcher.h"
#include "data/window/datawindow/WindowState.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <limits>

using namespace DataFileTest;

namespace
{
// Matched as part of the message, while the save warning below is compared as the whole text with
// file name and cause.
const QString ReadWarning = QStringLiteral("Warning, an error occurred while attempting to read the file:");
const QString SaveWarning = QStringLiteral("Warning, an error occurred while attempting to save the file:");


int openWindowCount()
{
    // A window closed just before may still wait for its deferred delete; it is delivered first so
    // that two readings can be compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return DataWindow::m_dataWinCount;
}


// The first byte at which two files differ, for a readable failure.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return QString();
    // When one array is the start of the other, the loop stops at the shorter length and that side
    // shows no bytes: 3 against 5 bytes with equal beginnings differ at byte 3.
    int at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QStringLiteral("files differ at byte %1 of %2 and %3: %4 vs %5")
        .arg(at)
        .arg(a.size())
        .arg(b.size())
        .arg(QString(a.mid(at, 8).toHex()), QString(b.mid(at, 8).toHex()));
}

// FiveTypes has no case in buildKind and falls to its default, which leaves the plain filled
// window.
enum WindowKind { FiveTypes, MaskedAndEmpty, NonAscii, SplitScrolled, ViewFlags, TallLastRows, AllRowsTall };

void buildKind(DataWindow *w, int kind)
{
    // Each kind starts from the same cells in rows 0 to 14, so a round trip that fails for one
    // kind points to what its case adds.
    fillFiveTypes(w);
    DataWindowNoUndo off(w);
    switch (kind) {
    case MaskedAndEmpty:
        // Added after the fill, so the last column has no stored rows while the ones before it do.
        w->AddColumns(1);
        // Masked but not filled, inside the stored rows.
        w->getColumn(2)->setFillValue(7, AbstractDataColumn::MaskBit);
        // Row 14 is the last filled one, so this mask sits on the edge of what is stored.
        w->getColumn(3)->setMaskBit(14);
        break;
    case NonAscii:
        // Letters outside ASCII take more than one byte in UTF-8, so text and byte lengths can
        // differ; the note also has a line break.
        w->getColumnInfo(1).setColumnName(QStringLiteral("Größe µm"));
        w->getPostedNoteText() = QStringLiteral("Notiz über Maße\nzweite Zeile");
        break;
    case SplitScrolled:
        w->resize(700, 500);
        // The grid is shown and given time to handle its events before it is split, and again
        // before the panes are scrolled, so that both steps work on a grid that has been laid out.
        w->show();
        QTest::qWait(20);
        w->getDataTable()->addHVSplit(120, 200, true);
        QTest::qWait(20);
        // Panes 0 and 3 get different anchors, so a mix-up between them shows in the comparison.
        w->getDataTable()->setViewAnchor(0, 4, 1, false);
        w->getDataTable()->setViewAnchor(3, 6, 2, false);
        break;
    case ViewFlags:
        w->getDataTable()->setColumnWidth(1, 150);
        w->getDataTable()->setColumnWidth(4, 40);
        w->getDataTable()->setRowHeight(2, 35);
        w->getDataTable()->headerStateChanged(true);
        w->showToolWidget(false);
        w->setCurrentCellCmd(DataTableCell(6, 3), true, false);
        break;
    case TallLastRows:
        // Changed rows before the last stored ones, which end on a run of
        // one height that is not the default.
        w->getDataTable()->setRowHeight(0, 25);
        w->getDataTable()->setRowHeight(2, 35);
        w->getDataTable()->setRowHeight(3, 35);
        // Rows 11 to 14 share height 40, and 14 is the last row the file stores.
        for (int r = 11; r < 15; ++r)
            w->getDataTable()->setRowHeight(r, 40);
        break;
    case AllRowsTall:
        for (int r = 0; r < 15; ++r)
            w->getDataTable()->setRowHeight(r, 30);
        break;
    default:
        break;
    }
    // Comes after every change, so the window goes to the writer without history and unmarked.
    settle(w);
}
} // namespace

class tst_DataFile : public QObject
{
    Q_OBJECT

private slots:
    // An open leaves a column's rows for its record to set: any row a read
    // misses shows as this byte's garbage, not as zeros.
    void initTestCase() { AbstractDataColumn::setUnsetRowsByte(0x5A); }
    void cleanupTestCase() { AbstractDataColumn::setUnsetRowsByte(-1); }
    // A device hook is static and would outlast a check that fails before its test ends. Clearing
    // it before and after each test row keeps it out of the next one's saves.
    void init() { AtomicSave::setDeviceHook(nullptr); }
    void cleanup() { AtomicSave::setDeviceHook(nullptr); }

    void headerBytes()
    {
        // The note is three bytes long, which shows as 3 in the length field expected below.
        WindowHandle w(newWindow(3, 100));
        w->getPostedNoteText() = QStringLiteral("abc");
        const QByteArray bytes = writeWindow(w.get(), 14);
        QVERIFY(bytes.size() > 512);
        Bytes expected;
        // Version at byte 0, signature at 2, length of the kind at 6, the 29 bytes of the kind at
        // 10. Tests further down patch these offsets.
        expected.i16(14).raw(QByteArray::fromHex("AB00EF00")).i32(29).raw("marigoldPlot/data-file-binary");
        // The stream version is at byte 39 and the note length at 44. With the 463 zeros the
        // header ends at 512: 39 + 4 + 1 + 4 + 1 + 463.
        expected.i32(18).i8(1).i32(3).i8(0).zeros(463);
        QCOMPARE(bytes.left(512).toHex(), expected.data.toHex());
        // The body starts with the column count.
        QCOMPARE(bytes.mid(512, 4).toHex(), QByteArray("00000003"));
    }

    void oldHeaderBytes()
    {
        WindowHandle w(newWindow(2, 100));
        w->getPostedNoteText() = QStringLiteral("x\ny");
        const QByteArray bytes = writeWindow(w.get(), 13);
        // The old header takes its precision fields from the first column, so the expected values
        // are derived from that column and not written out.
        const OldPrecInfo precision(w->getColumnInfo(0));
        Bytes expected;
        expected.i16(13).i16(2).i16(90).i16(precision.formatCodes).i16(precision.digits).i16(precision.trailingZeros);
        // The note length, 3, starts at byte 12 and the fields before the fill end at byte 21; 491
        // zeros complete the 512.
        expected.i32(3).i16(0).i8(1).i16(0).zeros(491);
        QCOMPARE(bytes.left(512).toHex(), expected.data.toHex());
        // Two empty columns: zero rows each, then their types.
        QCOMPARE(bytes.mid(512, 12).toHex(), QByteArray("000000000000000000030003"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("version");
        // Seven kinds in two layouts, so a fault in one layout stands apart from a fault in both.
        for (int version : {14, 13}) {
            const QByteArray v = QByteArray::number(version);
            QTest::newRow("five types " + v) << int(FiveTypes) << version;
            QTest::newRow("masked, unfilled, empty last column " + v) << int(MaskedAndEmpty) << version;
            QTest::newRow("non-ASCII name and note " + v) << int(NonAscii) << version;
            QTest::newRow("split both ways and scrolled " + v) << int(SplitScrolled) << version;
            QTest::newRow("sizes, headers, tool strip, current cell " + v) << int(ViewFlags) << version;
            QTest::newRow("last rows taller " + v) << int(TallLastRows) << version;
            QTest::newRow("every row taller " + v) << int(AllRowsTall) << version;
        }
    }

    void roundTrip()
    {
        QFETCH(int, kind);
        QFETCH(int, version);
        // Twenty rows for 15 filled ones: the file is written from a window with empty rows below
        // its data.
        WindowHandle original(newWindow(5, 20));
        buildKind(original.get(), kind);
        const QByteArray first = writeWindow(original.get(), version);
        QVERIFY(!first.isEmpty());
        int result = -1;
        WindowHandle read(readIntoNewWindow(first, result));
        QCOMPARE(result, 0);
        // A read window must look untouched: no mark and no undo step that could take the read
        // back.
        QVERIFY(!read->isWindowChanged());
        QCOMPARE(read->undoStack()->count(), 0);
        // Writing what was read must give the same bytes. That alone would miss something the
        // writer leaves out both times, so the windows themselves are compared as well.
        const QByteArray second = writeWindow(read.get(), version);
        QCOMPARE(firstDifference(first, second), QString());
        // Version 13 cannot hold every header field, so its headers are compared by the fields
        // headerDifference lists.
        QCOMPARE(storedDifference(original.get(), read.get(), version == 14), QString());
        if (kind == SplitScrolled) {
            // Applied at the first show, as the file stored it.
            read->resize(original->size());
            // The split waits for the first show. The window has the size of the original by then,
            // so the split sizes and anchors can be compared as they are.
            read->show();
            QTest::qWait(20);
            DataTable *a = original->getDataTable();
            DataTable *b = read->getDataTable();
            QVERIFY(b->hasHSplit() && b->hasVSplit());
            QCOMPARE(b->getHSplitSize(), a->getHSplitSize());
            QCOMPARE(b->getVSplitSize(), a->getVSplitSize());
            QCOMPARE(b->getViewAnchorList(), a->getViewAnchorList());
        }
    }

    // A file keeps the filled rows, not the rows a window grew to: a current
    // cell below the data comes back on the last row the file makes, one
    // within them where it was, and the cells exactly either way.
    void currentCellBelowTheData_data()
    {
        QTest::addColumn<int>("windowRows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The data ends at row 14. A current cell at row 15 still returns to its place, while one
        // at row 180 lands on the last row of the read window.
        QTest::addColumn<int>("readRow"); // -1: the last row read
        QTest::newRow("in the data") << 20 << 6 << 3 << 6;
        QTest::newRow("on the last filled row") << 20 << 14 << 2 << 14;
        QTest::newRow("just below the data") << 200 << 15 << 4 << 15;
        QTest::newRow("far below the data") << 200 << 180 << 1 << -1;
    }

    void currentCellBelowTheData()
    {
        QFETCH(int, windowRows);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, readRow);
        WindowHandle original(newWindow(5, windowRows));
        fillFiveTypes(original.get());
        original->setCurrentCellCmd(DataTableCell(row, column), true, false);
        settle(original.get());
        // Makes sure the cell was really taken, since a refused move would let the rest pass
        // without testing anything.
        QCOMPARE(original->getCurrentCell(), DataTableCell(row, column));
        int result = -1;
        WindowHandle read(readIntoNewWindow(writeWindow(original.get(), 14), result));
        QCOMPARE(result, 0);
        QVERIFY(read->getRowCount() >= 15);
        // For the far cell the read window must have fewer rows than the saved one; with all 200
        // back, nothing would need to be moved to the last row.
        QVERIFY(read->getRowCount() < windowRows || readRow >= 0);
        QCOMPARE(read->getCurrentCell(), DataTableCell(readRow < 0 ? read->getRowCount() - 1 : readRow, column));
        // All else the file holds comes back as it was.
        original->setCurrentCellCmd(read->getCurrentCell(), true, false);
        // storedDifference compares the current cell too. The original was moved to the cell of
        // the read window so that a moved cell does not hide other differences.
        QCOMPARE(storedDifference(original.get(), read.get(), true), QString());
    }

    // The older layout keeps the anchors of the panes a split makes and
    // repeats one of them in the places of the others. Read back, a window
    // of any split writes the current layout as the window it was saved
    // from does, before and after its first show.
    void anchorsReadBackAsTheWindowHasThem_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("version");
        // Both layouts run through the same four split states, with none, one and both directions.
        for (int version : {13, 14}) {
            const QByteArray v = QByteArray::number(version);
            QTest::newRow("no split " + v) << false << false << version;
            QTest::newRow("horizontal " + v) << true << false << version;
            QTest::newRow("vertical " + v) << false << true << version;
            QTest::newRow("both " + v) << true << true << version;
        }
    }

    void anchorsReadBackAsTheWindowHasThem()
    {
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        QFETCH(int, version);
        WindowHandle original(newWindow(5, 200));
        fillFiveTypes(original.get());
        original->resize(700, 500);
        original->show();
        QTest::qWait(20);
        DataTable *grid = original->getDataTable();
        if (horizontal || vertical)
            grid->setSplitState(horizontal, 200, vertical, 120);
        QTest::qWait(20);
        // Each pane the split makes scrolled its own way (panes in a row or
        // column follow each other).
        for (int id = 0; id < DataTable::ViewCount; ++id)
            grid->setViewAnchor(id, 13 + 7 * id, 1 + id, false);
        settle(original.get());
        int result = -1;
        WindowHandle read(readIntoNewWindow(writeWindow(original.get(), version), result));
        QCOMPARE(result, 0);
        // Written in version 14 whichever version was read, because that layout shows the anchors
        // the old one would only repeat.
        const QByteArray expected = writeWindow(original.get(), 14);
        // Compared before the window is shown, so the anchors must be right as read; the check
        // after the show covers those the grid then uses.
        QCOMPARE(firstDifference(writeWindow(read.get(), 14), expected), QString());
        read->resize(original->size());
        read->show();
        QTest::qWait(20);
        QCOMPARE(read->getDataTable()->getViewAnchorList(), grid->getViewAnchorList());
    }

    void oldLayoutKeepsWhatItCanHold()
    {
        WindowHandle w(newWindow(2, 100));
        // The column info record keeps 127 bytes of a name.
        const QString longName = QString(200, QLatin1Char('n'));
        w->getColumnInfo(0).setColumnName(longName);
        // Both texts are longer than version 13 can hold. They are cut, not refused: 200 letters
        // come back as 127 and a note of 40000 as 32000, and the file still reads with result 0.
        w->getPostedNoteText() = QString(40000, QLatin1Char('a'));
        const QByteArray bytes = writeWindow(w.get(), 13);
        int result = -1;
        WindowHandle read(readIntoNewWindow(bytes, result));
        QCOMPARE(result, 0);
        QCOMPARE(read->getColumnName(0), longName.left(127));
        QCOMPARE(read->getPostedNoteText().size(), 32000);
    }

    void savingVersion14ClearsHistory_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("changedAfter");
        // Saving in the current layout makes the file stand for the window. Version 13 can lose
        // something, so the window stays changed and keeps its undo steps.
        QTest::newRow("14 marks unchanged") << 14 << false;
        QTest::newRow("13 keeps the changes") << 13 << true;
    }

    void savingVersion14ClearsHistory()
    {
        QFETCH(int, version);
        QFETCH(bool, changedAfter);
        QTemporaryDir dir;
        WindowHandle w(newWindow(3, 100));
        // One undoable edit gives both the changed mark and the history that the save may or may
        // not clear.
        w->buildCellDataChange(0, 0, 1.0, true);
        QVERIFY(w->isWindowChanged());
        QCOMPARE(saveAsBinary(w.get(), dir.filePath("a.qda"), version, false), 0);
        QCOMPARE(w->isWindowChanged(), changedAfter);
        // Mark and history go together: a save clears both or leaves both.
        QCOMPARE(w->undoStack()->count() > 0, changedAfter);
    }

    void oldFixturesRead_data()
    {
        QTest::addColumn<int>("version");
        // These versions reach every branch of oldFixture: its separate headers for 3 and 4, no
        // column records in 5, fields added in 8 and 9, and 32-bit row counts from 11.
        for (int v : {3, 4, 5, 8, 9, 11})
            QTest::newRow(QByteArray::number(v)) << v;
    }

    void oldFixturesRead()
    {
        QFETCH(int, version);
        int result = -1;
        WindowHandle w(readIntoNewWindow(oldFixture(version), result));
        QCOMPARE(result, 0);
        QCOMPARE(w->getColumnDataType(0), MP::FloatType);
        QCOMPARE(w->getColumnDataType(1), MP::DoubleType);
        if (version != 4) {
            QCOMPARE(w->getColumnName(0), QStringLiteral("alpha"));
            QCOMPARE(w->getColumnName(1), QStringLiteral("beta"));
        }
        const AbstractDataColumn &a = w->columnRef(0);
        QCOMPARE(a.getDataValue(0), 1.5);
        QCOMPARE(a.getDataValue(2), 4.0);
        // The fill word of this row is 3, so the masked value must still count as filled.
        QVERIFY(a.isMasked(1) && a.isFilled(1));
        // The float column stores rows 0 to 2, and row 3 must come back empty although the window
        // has it.
        QVERIFY(!a.isFilled(3));
        QCOMPARE(w->columnRef(1).getDataValue(1), 20.0);
        QVERIFY(!w->columnRef(1).isFilled(2));
        QCOMPARE(w->getPostedNoteText(), version >= 5 ? QStringLiteral("old note") : QString());
        // In version 5 the number format can come only from the header; from version 6 on the
        // column records carry the same values, decimal format 1 and 3 digits.
        if (version >= 5) {
            QCOMPARE(w->getColumnNumberFormat(0).getDecimalFormat(), short(1));
            QCOMPARE(w->getColumnNumberFormat(0).getDigits(), short(3));
        }
    }

    // Every strict prefix of a valid file fails through the open command with
    // the read warning, leaves no window and changes no other.
    void everyPrefixIsRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        for (int v : {3, 4, 5, 8, 9, 11})
            QTest::newRow(QByteArray::number(v)) << oldFixture(v);
        // A small window keeps the files short, which matters because each of their prefixes is
        // opened in turn.
        WindowHandle w(newWindow(2, 100));
        {
            DataWindowNoUndo off(w.get());
            w->setDataValueFM(0, 0, 1.0);
            w->setStringValueFM(1, 1, QStringLiteral("x"));
            w->getPostedNoteText() = QStringLiteral("n");
        }
        QTest::newRow("13") << writeWindow(w.get(), 13);
        QTest::newRow("14") << writeWindow(w.get(), 14);
    }

    void everyPrefixIsRefused()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString path = dir.filePath("cut.qda");
        WindowHandle bystander(newWindow(2, 100));
        // The bystander has an unsaved edit, so a failed open that touched its cells or its
        // changed mark would show.
        bystander->buildCellDataChange(0, 0, 5.0, true);
        const QByteArray before = writeWindow(bystander.get(), 14);
        // Taken with the bystander already open, so it is part of the expected count.
        const int windows = openWindowCount();
        MessageCatcher messages;
        // Starts with an empty file and stops one byte short of the whole one.
        for (int length = 0; length < file.size(); ++length) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(file.left(length));
            out.close();
            // Cleared for each length, so that exactly one message has to come from each open.
            messages.texts.clear();
            // OpenAFile returns true when the open fails; the whole file below gives false.
            QVERIFY2(OpenAFile(path, false, false, false), qPrintable(QString::number(length)));
            QCOMPARE(messages.texts.size(), 1);
            QVERIFY2(messages.texts.first().contains(ReadWarning), qPrintable(messages.texts.first()));
        }
        // One count after the loop is enough: a window left by any of the lengths would still be
        // there.
        QCOMPARE(openWindowCount(), windows);
        QCOMPARE(writeWindow(bystander.get(), 14), before);
        QVERIFY(bystander->isWindowChanged());
        // The whole file opens.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(file);
        out.close();
        QVERIFY(!OpenAFile(path, false, false, false));
        QCOMPARE(openWindowCount(), windows + 1);
        // The handle takes over the opened window, so it is closed at the end of the test like the
        // others.
        WindowHandle opened(qobject_cast<DataWindow *>(
            MPApplication::instance()->findFrontWindowOfType(DataWindowType, true, true)));
        QVERIFY(opened.get() && opened.get() != bystander.get());
        // The window is named after cut.qda without its extension.
        QCOMPARE(opened->getWindowName(), QStringLiteral("cut"));
        QVERIFY(opened->getSaveToFilePath());
    }

    // Counts are refused before anything is allocated for them.
    void claimsBeyondTheFileFailFast_data()
    {
        QTest::addColumn<QByteArray>("file");
        WindowHandle w(newWindow(2, 100));
        // A valid header in front makes sure the reader gets as far as the counts, which are what
        // is wrong in the rows built from it.
        QByteArray header = writeWindow(w.get(), 14).left(512);
        Bytes huge;
        huge.raw(header).i32(1000);
        for (int i = 0; i < 1000; ++i)
            huge.i16(MP::DoubleType);
        // The file claims 1000 columns of 1000000 eight-byte values, eight billion bytes, and is
        // itself under 8000 bytes long.
        for (int i = 0; i < 1000; ++i)
            huge.i32(1000000);
        huge.zeros(1024);
        QTest::newRow("1000 columns of a million doubles") << huge.data;
        Bytes rows;
        // One row more than the limit of 1000000.
        rows.raw(header).i32(1).i16(MP::DoubleType).i32(1000001).zeros(64);
        QTest::newRow("more rows than a window holds") << rows.data;
        Bytes columns;
        columns.raw(header).i32(1001).zeros(6000);
        QTest::newRow("1001 columns") << columns.data;
        Bytes none;
        none.raw(header).i32(0).zeros(64);
        QTest::newRow("no columns") << none.data;
        QByteArray kind = header;
        // Byte 9 is the low byte of the big-endian length at 6, so 29 becomes 127 while the bytes
        // after it stay where they were.
        kind[9] = char(0x7F); // a kind string of 127 bytes
        QTest::newRow("kind length past its room") << kind;
        Bytes old;
        // The header is complete at 512 bytes and the note is empty, so the row count after it is
        // what must be refused.
        old.i16(11).i16(1).i16(90).zeros(6).i32(0).i16(0).i8(1).i16(0).zeros(491).i32(2000000).i16(MP::DoubleType);
        QTest::newRow("old layout, two million rows") << old.data;
        Bytes oldNote;
        // The header claims a note of 100000000 bytes, and after it come just four bytes for one
        // column without rows.
        oldNote.i16(9).i16(1).i16(90).zeros(6).i32(100000000).i16(0).i8(1).i16(0).zeros(491).i16(0).i16(0);
        QTest::newRow("old layout, a note past the end") << oldNote.data;
    }

    void claimsBeyondTheFileFailFast()
    {
        QFETCH(QByteArray, file);
        QElapsedTimer timer;
        timer.start();
        int result = -1;
        WindowHandle w(readIntoNewWindow(file, result));
        QCOMPARE(result, 12);
        // The count is still the two columns newWindow made, so the refusal came before the file's
        // columns were put in place.
        QCOMPARE(w->getColumnCount(), 2);
    }

    void streamVersions_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("reads");
        QTest::newRow("0 refused") << 0 << false;
        QTest::newRow("-3 refused") << -3 << false;
        // Written files carry 18, so this row and the next test versions above the writer's own.
        QTest::newRow("19 read") << 19 << true;
        QTest::newRow("25 read with the stream's own") << 25 << true;
    }

    void streamVersions()
    {
        QFETCH(int, stored);
        QFETCH(bool, reads);
        WindowHandle w(newWindow(2, 100));
        w->buildCellDataChange(1, 1, 2.5, true);
        QByteArray bytes = writeWindow(w.get(), 14);
        QByteArray version;
        {
            QDataStream out(&version, QIODevice::WriteOnly);
            out << qint32(stored);
        }
        // The kind starts at byte 10 and is 29 bytes long, which puts the stream version at 39.
        // Four bytes replace four, so nothing behind them moves.
        bytes.replace(10 + 29, 4, version);
        int result = -1;
        WindowHandle read(readIntoNewWindow(bytes, result));
        QCOMPARE(result == 0, reads);
        if (reads)
            QCOMPARE(read->columnRef(1).getDataValue(1), 2.5);
    }

    void otherKindAndVersionsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("result");
        // This kind has the same 29 bytes of length as the right one, so the refusal has to come
        // from its text.
        QTest::newRow("another kind") << QByteArray("marigoldPlot/plot-file-binary") << 10 << 12;
        QTest::newRow("wrong signature") << QByteArray::fromHex("AB00EF01") << 2 << 12;
        // One above the newest version written here; the next row is one below the oldest that is
        // read.
        QTest::newRow("version 15") << QByteArray::fromHex("000F") << 0 << 16;
        QTest::newRow("version 2") << QByteArray::fromHex("0002") << 0 << 16;
    }

    void otherKindAndVersionsAreRefused()
    {
        QFETCH(QByteArray, change);
        QFETCH(int, offset);
        QFETCH(int, result);
        WindowHandle w(newWindow(2, 100));
        QByteArray bytes = writeWindow(w.get(), 14);
        bytes.replace(offset, change.size(), change);
        int read = -1;
        WindowHandle r(readIntoNewWindow(bytes, read));
        QCOMPARE(read, result);
    }

    void kindWithTrailingZerosMatches()
    {
        WindowHandle w(newWindow(2, 100));
        w->buildCellDataChange(0, 0, 7.0, true);
        const QByteArray bytes = writeWindow(w.get(), 14);
        // The kind stored as 31 bytes, two of them zero, the fill two shorter.
        QByteArray padded = bytes.left(6) + QByteArray::fromHex("0000001F") + bytes.mid(10, 29) +
                            QByteArray(2, '\0') + bytes.mid(39, 4 + 6) + QByteArray(461, '\0') + bytes.mid(512);
        QCOMPARE(padded.size(), bytes.size());
        int result = -1;
        WindowHandle read(readIntoNewWindow(padded, result));
        QCOMPARE(result, 0);
        QCOMPARE(read->columnRef(0).getDataValue(0), 7.0);
    }

    // Merging, as one undo step that undo takes back exactly.
    void merge_data()
    {
        QTest::addColumn<int>("fileColumns");
        QTest::addColumn<int>("fileType");
        QTest::addColumn<int>("atRow");
        QTest::addColumn<int>("atColumn");
        QTest::addColumn<int>("windowColumns");
        QTest::addColumn<int>("expectedColumns");
        // Inserting at row 5 lands inside the data, so rows move down; row 20 in the next case
        // lies below it and nothing has to move.
        QTest::newRow("3 columns at (5, 2) into data to row 9 shift rows down")
            << 3 << int(MP::DoubleType) << 5 << 2 << 6 << 6;
        QTest::newRow("at row 20 below the data overwrite") << 3 << int(MP::DoubleType) << 20 << 2 << 6 << 6;
        // Columns stop at 1000: from column 998 there is room for two of the five, and the window
        // grows by one.
        QTest::newRow("5 columns at column 998 drop two") << 5 << int(MP::DoubleType) << 0 << 998 << 999 << 1000;
        QTest::newRow("doubles into an integer column become doubles")
            << 1 << int(MP::DoubleType) << 0 << 0 << 3 << 3;
    }

    void merge()
    {
        QFETCH(int, fileColumns);
        QFETCH(int, fileType);
        QFETCH(int, atRow);
        QFETCH(int, atColumn);
        QFETCH(int, windowColumns);
        QFETCH(int, expectedColumns);
        MessageCatcher messages;
        // The file: its columns hold 100 + column + row / 10 in rows 0 .. 2.
        WindowHandle source(newWindow(fileColumns < 2 ? 2 : fileColumns, 100));
        {
            DataWindowNoUndo off(source.get());
            for (int c = 0; c < fileColumns; ++c) {
                source->changeDataTypeCmd(c, MP::DataTypes(fileType), false);
                for (int r = 0; r < 3; ++r)
                    source->setDataValueFM(r, c, 100 + c + r / 10.0);
            }
        }
        QByteArray file = writeWindow(source.get(), 14);
        if (fileColumns == 1) {
            // Keep one column only: a file of the first column alone.
            WindowHandle one(newWindow(2, 100));
            DataWindowNoUndo off(one.get());
            one->changeDataTypeCmd(0, MP::DoubleType, false);
            for (int r = 0; r < 3; ++r)
                one->setDataValueFM(r, 0, 100 + r / 10.0 + 0.25);
            // The second column is removed so that the file holds a single one. The quarter added
            // to its values makes them impossible to keep in an integer column.
            one->DeleteColumnRangeCmd(1, 1);
            file = writeWindow(one.get(), 14);
        }
        // The window: integers r * 10 + c in rows 0 .. 9 of every column.
        WindowHandle target(newWindow(windowColumns, 100));
        {
            DataWindowNoUndo off(target.get());
            for (int c = 0; c < windowColumns; ++c) {
                target->changeDataTypeCmd(c, MP::IntegerType, false);
                for (int r = 0; r < 10; ++r)
                    target->setDataValueFM(r, c, r * 10 + c);
            }
        }
        settle(target.get());
        // The merge starts at the current cell, which therefore is set before the state to return
        // to is taken.
        target->setCurrentCellCmd(DataTableCell(atRow, atColumn), true, false);
        const FullState before = FullState::of(*target.get());
        const int history = target->undoStack()->count();

        QCOMPARE(mergeInto(target.get(), file), 0);
        QVERIFY(target->isWindowChanged());
        // However many columns and rows a merge touches, it must be a single step for the user to
        // undo.
        QCOMPARE(target->undoStack()->count(), history + 1);
        QCOMPARE(target->getColumnCount(), expectedColumns);
        // Columns the merge really brought in: for five at column 998, min(5, 1000 - 998) is 2.
        const int fileCols = std::min(fileColumns, expectedColumns - atColumn);
        for (int j = 0; j < fileCols; ++j) {
            const AbstractDataColumn &column = target->columnRef(atColumn + j);
            const double firstValue = fileColumns == 1 ? 100.25 : 100 + j;
            QCOMPARE(column.getDataValue(atRow), firstValue);
            if (fileColumns == 1)
                QCOMPARE(column.getDataType(), MP::DoubleType);
        }
        if (atRow == 5 && atColumn == 2) {
            // Rows 5 .. 9 moved down by the file's three rows.
            QCOMPARE(target->columnRef(2).getDataValue(8), 52.0);
            QCOMPARE(target->columnRef(4).getDataValue(12), 94.0);
            QCOMPARE(target->columnRef(1).getDataValue(8), 81.0);
        }
        if (atRow == 20)
            QCOMPARE(target->columnRef(2).getDataValue(9), 92.0);

        target->doUndo();
        QCOMPARE(target->getColumnCount(), windowColumns);
        // Compares the full state with the one from before the merge, so moved rows, added columns
        // and changed types must all be back.
        QCOMPARE(FullState::of(*target.get()).differenceFrom(before), QString());
    }

    // A merged file's rows take the heights it stored, as one step with its
    // cells; the rows it does not reach keep theirs, and undo gives back
    // every height.
    void mergeTakesTheStoredRowHeights_data()
    {
        QTest::addColumn<QVector<int>>("fileHeights"); // row -> height; 0 leaves the default
        QTest::newRow("all default") << QVector<int>{0, 0, 0, 0, 0, 0};
        QTest::newRow("changed first rows") << QVector<int>{31, 0, 45, 0, 0, 0};
        QTest::newRow("taller last rows") << QVector<int>{0, 0, 0, 0, 38, 38};
        QTest::newRow("every row taller") << QVector<int>{27, 27, 27, 27, 27, 27};
    }

    void mergeTakesTheStoredRowHeights()
    {
        QFETCH(QVector<int>, fileHeights);
        const int fileRows = fileHeights.size();
        WindowHandle source(newWindow(2, 100));
        {
            DataWindowNoUndo off(source.get());
            source->changeDataTypeCmd(0, MP::DoubleType, false);
            for (int r = 0; r < fileRows; ++r)
                source->setDataValueFM(r, 0, r + 0.5);
            for (int r = 0; r < fileRows; ++r) {
                // A zero leaves the row alone; it is not set as a height.
                if (fileHeights[r] != 0)
                    source->getDataTable()->setRowHeight(r, fileHeights[r]);
            }
        }
        // Read back from the grid, so that the zeros stand for the default height the grid really
        // uses.
        const QVector<int> stored = source->getDataTable()->getRowSizes(0, fileRows - 1);
        const QByteArray file = writeWindow(source.get(), 14);

        // Data in rows 0 .. 9; the file lands below it, on rows 20 .. 25,
        // among rows of their own heights.
        WindowHandle target(newWindow(3, 100));
        {
            DataWindowNoUndo off(target.get());
            for (int r = 0; r < 10; ++r)
                target->setDataValueFM(r, 0, r);
            // Row 19 is just above the merged rows, 21 among them and 26 just below. The outer two
            // must keep their heights and 21 must take the file's, even if that is the default.
            target->getDataTable()->setRowHeight(19, 50);
            target->getDataTable()->setRowHeight(21, 60);
            target->getDataTable()->setRowHeight(26, 55);
        }
        settle(target.get());
        const QVector<int> before = target->getDataTable()->getRowSizes(0, 99);
        target->setCurrentCellCmd(DataTableCell(20, 0), true, false);
        const int history = target->undoStack()->count();
        QCOMPARE(mergeInto(target.get(), file), 0);
        QCOMPARE(target->undoStack()->count(), history + 1);
        QVector<int> expected = before;
        // File row r goes to window row 20 + r; every other row is expected as it was.
        for (int r = 0; r < fileRows; ++r)
            expected[20 + r] = stored[r];
        QCOMPARE(target->getDataTable()->getRowSizes(0, 99), expected);
        // The last file row, 5, holds 5.5 and must be in row 25, so cells and heights came in at
        // the same place.
        QCOMPARE(target->columnRef(0).getDataValue(25), 5.5);
        target->doUndo();
        QCOMPARE(target->getDataTable()->getRowSizes(0, 99), before);
    }

    void failedMergeLeavesTheWindow_data()
    {
        QTest::addColumn<QByteArray>("file");
        WindowHandle w(newWindow(3, 100));
        w->buildCellDataChange(0, 0, 1.0, true);
        const QByteArray good = writeWindow(w.get(), 14);
        // Three bytes are missing at the very end, so the reader has nearly everything before it
        // finds out.
        QTest::newRow("cut short") << good.left(good.size() - 3);
        // Forty rows whose heights end on a run of one height: cut half-way
        // through the heights, before the current cell and the two flags.
        WindowHandle tall(newWindow(3, 100));
        for (int r = 0; r < 40; ++r)
            tall->buildCellDataChange(r, 0, r, true);
        tall->getDataTable()->setRowHeight(3, 33);
        for (int r = 30; r < 40; ++r)
            tall->getDataTable()->setRowHeight(r, 44);
        const QByteArray heights = writeWindow(tall.get(), 14);
        // The last 10 bytes are the current cell and the two flags; the 80 before them are the
        // heights of 20 of the 40 rows at four bytes each.
        QTest::newRow("cut inside the row heights") << heights.left(heights.size() - 10 - 4 * 20);
        Bytes rows;
        // The file is complete and its 999999 rows would fit a window by themselves. Merged at row
        // 4 they would need 1000003, so it is the merge that has to refuse them.
        rows.raw(good.left(512)).i32(1).i16(MP::DoubleType).i32(999999);
        for (int i = 0; i < 999999; ++i)
            rows.f64(1.0);
        for (int i = 0; i < 999999; ++i)
            rows.i16(1);
        rows.zeros(64);
        QTest::newRow("rows past the window limit") << rows.data;
    }

    void failedMergeLeavesTheWindow()
    {
        QFETCH(QByteArray, file);
        WindowHandle target(newWindow(3, 100));
        target->buildCellDataChange(4, 1, 3.0, true);
        target->buildCellDataChange(5, 1, 4.0, true);
        // Leaves a step to redo. Pushing any command would discard it, so the checks at the end
        // also show that a failed merge pushed nothing.
        target->doUndo();
        target->setCurrentCellCmd(DataTableCell(4, 0), true, false);
        const QByteArray before = writeWindow(target.get(), 14);
        const int count = target->undoStack()->count();
        const int index = target->undoStack()->index();
        MessageCatcher messages;
        QCOMPARE(mergeInto(target.get(), file), 12);
        // The written bytes are compared because they cover cells, headers and sizes at once.
        QCOMPARE(firstDifference(before, writeWindow(target.get(), 14)), QString());
        QVERIFY(target->isWindowChanged());
        QCOMPARE(target->undoStack()->count(), count);
        QCOMPARE(target->undoStack()->index(), index);
        QVERIFY(target->undoStack()->canRedo());
        // The step that can be redone must still be the one undone above, which is the last on the
        // stack.
        QCOMPARE(target->undoStack()->redoText(), target->undoStack()->text(count - 1));
    }

    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("unwritableFolder");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("version");
        QTest::newRow("unwritable folder") << true << 0 << 14;
        // Both limits lie past the 512 bytes of the header, so the write fails in the body after
        // part of the file has gone out.
        QTest::newRow("write error midway, 14") << false << 700 << 14;
        QTest::newRow("write error midway, 13") << false << 600 << 13;
    }

    void failedSaveKeepsTheOldFile()
    {
        QFETCH(bool, unwritableFolder);
        QFETCH(int, failAt);
        QFETCH(int, version);
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.qda");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the earlier file");
        old.close();
        WindowHandle w(newWindow(3, 100));
        for (int r = 0; r < 50; ++r)
            w->buildCellDataChange(r, 0, r, true);
        const int history = w->undoStack()->count();
        QString target = path;
        // The system's reason follows the message; a writer's own failure has none.
        QString cause;
        if (unwritableFolder) {
            // Without write permission on the folder no new file can be made in it, although the
            // earlier file itself could be written.
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
            cause = QStringLiteral(": permission denied.");
            // Permissions do not hold a privileged user back; a file cannot
            // be made beside the target when the folder is a file.
            if (QFileInfo(dir.path()).isWritable()) {
                // The path leads through a regular file, which the system refuses for every user,
                // with ENOTDIR as the reason.
                target = dir.filePath("kept.qda/inside.qda");
                cause = QStringLiteral(": %1.").arg(QString::fromLocal8Bit(std::strerror(ENOTDIR)));
            }
        } else {
            AtomicSave::setDeviceHook([failAt](QIODevice *file) { return new FailingDevice(file, failAt); });
        }
        MessageCatcher messages;
        QVERIFY(saveAsBinary(w.get(), target, version, true) != 0);
        // Write permission is needed again for the temporary folder to be removed at the end of
        // the test.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the earlier file"));
        // The edits are not saved anywhere, so the window must stay changed and its undo steps
        // must stay too.
        QVERIFY(w->isWindowChanged());
        QCOMPARE(w->undoStack()->count(), history);
        // The whole list is compared, so there must be one message and no second one from another
        // layer. It names the file without its folder.
        QCOMPARE(messages.texts,
                 QStringList(SaveWarning + QStringLiteral(" \"%1\"").arg(QFileInfo(target).fileName()) + cause));
        // A partly written file beside the target would show up here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.qda")});
    }

    // Every kept failure is refused, alone and merged into a filled window.
    void keptFailuresAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        const QDir folder(QStringLiteral(MP_TEST_DATA_DIR "/datafile/fail"));
        const QStringList files = folder.entryList(QDir::Files);
        // An empty or missing folder would give no rows, and the test would then say nothing about
        // the files.
        QVERIFY(!files.isEmpty());
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
    }

    void keptFailuresAreRefused()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        int result = -1;
        MessageCatcher messages;
        WindowHandle alone(readIntoNewWindow(bytes, result));
        // The files fail in different ways, so any result but 0 is accepted.
        QVERIFY(result != 0);
        WindowHandle target(newWindow(5, 100));
        fillFiveTypes(target.get());
        // An edit below the filled rows gives the window a history that a refused merge must not
        // add to.
        target->buildCellDataChange(20, 1, 1.0, true);
        const QByteArray before = writeWindow(target.get(), 14);
        const int history = target->undoStack()->count();
        QVERIFY(mergeInto(target.get(), bytes) != 0);
        QCOMPARE(firstDifference(before, writeWindow(target.get(), 14)), QString());
        QCOMPARE(target->undoStack()->count(), history);
    }

    // A stored window size that is not positive means none: the window
    // keeps its own, whatever the far corner of such a size would be.
    void storedWindowSizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("taken");
        // The smallest int is the hardest case: subtracting one from it, as a corner computed from
        // a size does, overflows.
        const int least = std::numeric_limits<int>::min();
        QTest::newRow("least width") << least << 300 << false;
        QTest::newRow("least height") << 300 << least << false;
        QTest::newRow("both least") << least << least << false;
        QTest::newRow("zero") << 0 << 0 << false;
        QTest::newRow("negative") << -5 << -7 << false;
        QTest::newRow("largest") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max() << true;
        QTest::newRow("ordinary") << 420 << 310 << true;
    }

    void storedWindowSizes()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, taken);
        WindowHandle source(newWindow(5, 100));
        fillFiveTypes(source.get());
        source->resize(321, 234);
        QByteArray bytes = writeWindow(source.get(), 14);
        // The size set above in hexadecimal: 321 is 0x141 and 234 is 0xea, as two big-endian
        // 32-bit numbers.
        const QByteArray stored = QByteArray::fromHex("00000141000000ea");
        const int at = bytes.indexOf(stored);
        QVERIFY(at > 0);
        // The pattern must occur once, or the replacement below could change some other bytes of
        // the file.
        QCOMPARE(bytes.indexOf(stored, at + 1), -1);
        QByteArray size;
        QDataStream(&size, QIODevice::WriteOnly) << qint32(width) << qint32(height);
        bytes.replace(at, size.size(), size);
        // A window that nothing was read into shows the size to expect when the stored one is not
        // taken.
        WindowHandle fresh(newWindow(2, 100));
        int result = -1;
        WindowHandle read(readIntoNewWindow(bytes, result));
        QCOMPARE(result, 0);
        QCOMPARE(read->getColumnCount(), 5);
        const QSize got = read->getBaseWindowSize();
        if (!taken) {
            QCOMPARE(got, fresh->getBaseWindowSize());
        } else {
            QVERIFY(got.width() >= 100 && got.height() >= 100);
            // The ordinary width comes back exactly. For the largest one it is enough that the
            // result is usable and not 420.
            QCOMPARE(got.width() == 420, width == 420);
        }
    }

    void oldRecordBytes()
    {
        ColumnInfo info(QStringLiteral("T"));
        info.setDecimalFormat(1);
        info.setDateFormat(3);
        info.setDigits(4);
        info.setFlags(0x0003);
        const OldPrecInfo precision(info);
        // The date format, 3, is in the high byte and the decimal format, 1, in the low one.
        QCOMPARE(precision.formatCodes, qint16(0x0301));
        QCOMPARE(precision.digits, qint16(4));
        QCOMPARE(precision.trailingZeros, qint16(1));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << OldDWColInfo(info);
        }
        QCOMPARE(bytes.size(), 136);
        // In this record the two formats are separate bytes, decimal first: 5a is 90, then 01 and
        // 03, the digits as 04, the flags as 0003 and finally the letter T as 54.
        QCOMPARE(bytes.left(9).toHex(), QByteArray("5a0103000400000354"));
        QByteArray cell;
        {
            QDataStream out(&cell, QIODevice::WriteOnly);
            out << OldMPCelReference(QPoint(5, 9));
        }
        // The y value, 9, is written before the x value, 5, and four zero bytes complete the 12.
        QCOMPARE(cell.toHex(), QByteArray("000000090000000500000000"));
        QByteArray style;
        {
            QDataStream out(&style, QIODevice::WriteOnly);
            out << OldMPColumnStyle();
        }
        QCOMPARE(style.size(), 82);
        QCOMPARE(style.right(8).toHex(), QByteArray("0001000c00000200"));
    }

    void anchorListRoundTrip_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QVector<QPoint>>("readBack");
        // Eight different coordinates apart from the first point, so the result shows which anchor
        // was repeated.
        const QPoint a0(1, 1), a1(2, 3), a2(4, 5), a3(6, 7);
        QTest::newRow("both") << 3 << QVector<QPoint>{a0, a1, a2, a3};
        // A split in one direction keeps two anchors: the first and a2 for horizontal, the first
        // and a1 for vertical. The kept second one also fills the places left over.
        QTest::newRow("horizontal") << 1 << QVector<QPoint>{a0, a2, a2, a2};
        QTest::newRow("vertical") << 2 << QVector<QPoint>{a0, a1, a1, a1};
        QTest::newRow("none") << 0 << QVector<QPoint>{a0, a0, a0, a0};
    }

    void anchorListRoundTrip()
    {
        QFETCH(int, state);
        QFETCH(QVector<QPoint>, readBack);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        writeV40ViewAnchorList(out, {QPoint(1, 1), QPoint(2, 3), QPoint(4, 5), QPoint(6, 7)}, char(state));
        // Eight cell references of 12 bytes.
        QCOMPARE(bytes.size(), 96);
        if (state == 3)
            QCOMPARE(bytes.toHex(), QByteArray("000000010000000100000000"
                                               "000000050000000400000000"
                                               "000000030000000200000000"
                                               "000000070000000600000000"
                                               "000000000000000100000000"
                                               "000000000000000400000000"
                                               "000000010000000000000000"
                                               "000000030000000000000000"));
        QDataStream in(bytes);
        QVector<QPoint> anchors;
        // The reader needs the same split state as the writer, since the bytes do not say which
        // anchors belong to real panes.
        ReadV40ViewAnchorList(in, anchors, char(state));
        QCOMPARE(anchors, readBack);
    }
};

MP_TEST_MAIN(tst_DataFile)
#include "tst_datafile.moc"
