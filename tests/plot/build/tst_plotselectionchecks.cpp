// The plot selection against its data windows: verification, the text
// checks, the row ranges taken from the windows, and the start rows a
// rebuild keeps.

#include "plot/canvas/DataSheet.h"

#include "shell/MessageCatcher.h"
#include "core/Accessors.h"
#include "core/MPException.h"
#include "data/grid/DataTableCellRange.h"
#include "support/MPTestMain.h"

#include <QBuffer>
#include <QDataStream>

namespace
{

// Id 0 gives a null string without a lookup. Other ids are read from the application's own string
// table, so the tests compare with the wording in use and hold no copy of it.
QString errorText(int id)
{
    return id ? MPApplication::instance()->getErrorString(ErrorStrings::ErrorStringId(id)) : QString();
}

// Four columns of 100 rows; column 3 holds text.
struct Window {
    // Rows run from 0 to 99 and columns from 0 to 3, so column 4 is the first index outside the
    // window and row 99 is the clamped end.
    Sheet sheet{{QVector<double>(100, 1.0), QVector<double>(100, 2.0), QVector<double>(100, 3.0),
                 QVector<double>(100, 4.0)}};
    Window() { sheet.makeText(3, 100); }
};

} // namespace

class tst_PlotSelectionChecks : public QObject
{
    Q_OBJECT

private slots:
    // A message of 0 means that no text may be caught. A failing row with message 0 is one where
    // the check is asked not to report, and a beep is expected in its place.
    void verifyPlotSelection_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("report");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("message");
        QTest::addColumn<int>("startAfter");
        QTest::addColumn<int>("endAfter");
        // In the failing rows the two "after" values are not compared, because the group is gone
        // by then.
        QTest::newRow("closed window, reported") << true << 1 << true << 0 << 99 << true << 131 << 0 << 99;
        QTest::newRow("closed window, beeped") << true << 1 << false << 0 << 99 << true << 0 << 0 << 99;
        QTest::newRow("column beyond the window") << false << 4 << true << 0 << 99 << true << 130 << 0 << 99;
        QTest::newRow("column beyond, beeped") << false << 4 << false << 0 << 99 << true << 0 << 0 << 99;
        QTest::newRow("negative column") << false << -1 << true << 0 << 99 << true << 130 << 0 << 99;
        // A range wholly outside the window becomes the full range 0 to 99. It does not shrink to
        // the last row, 99 to 99.
        QTest::newRow("rows beyond the window are clamped") << false << 1 << true << 500 << 500 << false << 0 << 0
                                                            << 99;
        QTest::newRow("rows inside stay") << false << 1 << true << 50 << 80 << false << 0 << 50 << 80;
        // Each end is corrected separately: -5 becomes 0 while the end row stays 80.
        QTest::newRow("negative start row") << false << 1 << true << -5 << 80 << false << 0 << 0 << 80;
    }

    void verifyPlotSelection()
    {
        QFETCH(bool, closeWindow);
        QFETCH(int, column);
        QFETCH(bool, report);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(bool, failed);
        QFETCH(int, message);
        QFETCH(int, startAfter);
        QFETCH(int, endAfter);
        Window w;
        PlotSelection sel;
        // Column 0 exists in every case, so the outcome depends on the second column, the rows and
        // the window alone.
        addGroup(sel, w.sheet, {0, column}, {}, false, start, end);
        // The window is closed only after the group was added, which leaves the selection naming a
        // window that is gone.
        if (closeWindow)
            w.sheet.window->closeWindow(MP::DiscardChanges);
        MessageCatcher catcher;
        // The beeps are counted as a difference, so beeps from earlier rows do not matter.
        const int beeps = GetBeepCount();
        QCOMPARE(sel.verifyPlotSelection(report), failed);
        QCOMPARE(catcher.texts, message ? QStringList{errorText(message)} : QStringList());
        // Exactly one beep stands for an unreported failure. A reported failure and a success are
        // both silent.
        QCOMPARE(GetBeepCount() - beeps, failed && !report ? 1 : 0);
        // A failure drops the group from the selection, so callers can't go on with it.
        QCOMPARE(sel.groupCount(), failed ? 0 : 1);
        if (!failed) {
            QCOMPARE(sel.m_startRow[0], startAfter);
            QCOMPARE(sel.m_endRow[0], endAfter);
        }
    }

    void aFailingGroupLeavesTheLaterOnesUnclamped()
    {
        // Group 0 names column 9 of a four-column window and fails. Group 1 is valid, but its
        // start row 500 would become 0 if the check went on after the failure. Finding 500 still
        // there shows that it stops at the first bad group.
        Window w;
        PlotSelection sel;
        addGroup(sel, w.sheet, {0, 9}, {}, false, 500, 500);
        addGroup(sel, w.sheet, {0, 1}, {}, false, 500, 500);
        MessageCatcher catcher;
        QVERIFY(sel.verifyPlotSelection(true));
        QCOMPARE(sel.m_startRow[1], 500);
    }

    // Each row: the groups as X column, Y column and X2 flag.
    void checkForTextData_data()
    {
        // Column 3 is the text column of the window, so a 3 in the X or Y list puts text in that
        // place. Message 0 means the selection is accepted.
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<int>>("xColumns");
        QTest::addColumn<QVector<int>>("yColumns");
        QTest::addColumn<QVector<int>>("x2Flags");
        QTest::addColumn<int>("message");
        const QVector<int> none{0}, two{0, 0}, three{0, 0, 0};
        QTest::newRow("text X, one group") << 1 << QVector<int>{3} << QVector<int>{1} << none << 0;
        // One group may have a text X, but two groups on the same axis may not, even when the
        // second group's X is numeric.
        QTest::newRow("text X, two groups") << 1 << QVector<int>{3, 0} << QVector<int>{1, 1} << two << 126;
        QTest::newRow("text X in a histogram") << 3 << QVector<int>{3} << QVector<int>{1} << none << 127;
        QTest::newRow("text X in an XY probability plot") << 13 << QVector<int>{3} << QVector<int>{1} << none
                                                          << 127;
        QTest::newRow("text Y in a line plot") << 1 << QVector<int>{0} << QVector<int>{3} << none << 125;
        QTest::newRow("text Y in a column plot") << 10 << QVector<int>{0} << QVector<int>{3} << none << 125;
        // Groups are counted per axis here. One lies on X and one on X2, so each text X is alone
        // on its axis and passes.
        QTest::newRow("double X: one text X and one text X2")
            << 18 << QVector<int>{3, 3} << QVector<int>{1, 1} << QVector<int>{0, 1} << 0;
        // Groups 1 and 2 both lie on X2, which makes two groups on an axis with text, and the
        // numeric group on X does not help.
        QTest::newRow("double X: two text X2 groups")
            << 18 << QVector<int>{0, 3, 3} << QVector<int>{1, 1, 1} << QVector<int>{0, 1, 1} << 126;
        // The two groups on X have numeric X columns, and the text column belongs to the only
        // group on X2.
        QTest::newRow("double XY: text X2 with one X2 group")
            << 19 << QVector<int>{0, 0, 3} << QVector<int>{1, 1, 1} << QVector<int>{0, 0, 1} << 0;
        // These are the groups of the accepted double X case. Type 1 does not separate them by
        // axis, so they count as two and are refused.
        QTest::newRow("X2 flags count as X groups in a line plot")
            << 1 << QVector<int>{3, 3} << QVector<int>{1, 1} << QVector<int>{0, 1} << 126;
    }

    void checkForTextData()
    {
        QFETCH(int, type);
        QFETCH(QVector<int>, xColumns);
        QFETCH(QVector<int>, yColumns);
        QFETCH(QVector<int>, x2Flags);
        QFETCH(int, message);
        Window w;
        PlotSelection sel;
        for (int g = 0; g < xColumns.size(); ++g)
            addGroup(sel, w.sheet, {xColumns[g], yColumns[g]}, {}, x2Flags[g] != 0);
        MessageCatcher catcher;
        QCOMPARE(sel.checkForTextData(type), message != 0);
        QCOMPARE(catcher.texts, message ? QStringList{errorText(message)} : QStringList());
        // Unlike a failed verification, a refusal for text leaves the groups in the selection.
        QCOMPARE(sel.groupCount(), int(xColumns.size()));
    }

    void updateSelectionInfoTakesTheCellSelection()
    {
        Window w;
        Sheet other{{QVector<double>(30, 1.0), QVector<double>(30, 2.0)}};
        PlotSelection sel;
        // Both groups start with rows 5 to 6, which match neither expected result, so values left
        // untouched would be noticed.
        addGroup(sel, w.sheet, {0, 1}, {}, false, 5, 6);
        addGroup(sel, other, {0, 1}, {}, false, 5, 6);
        // The range is given as row, column, row, column: rows 10 to 20 of columns 1 to 2. Only
        // the first window gets a selection.
        w.sheet.window->setSelectionRangeCmd(DataTableCellRange(10, 1, 20, 2), DataTableCell(10, 1), false);
        QVERIFY(w.sheet.window->hasSelection());
        sel.updateSelectionInfo();
        QCOMPARE(sel.m_startRow[0], 10);
        QCOMPARE(sel.m_endRow[0], 20);
        QCOMPARE(sel.m_selStartColumn[0], qint16(1));
        QCOMPARE(sel.m_selEndColumn[0], qint16(2));
        QCOMPARE(sel.m_hasCellSelection[0], qint16(1));
        // Without a cell selection the group takes every row of its window. The end is read from
        // the window, since its row count need not equal the 30 values supplied.
        QCOMPARE(sel.m_startRow[1], 0);
        QCOMPARE(sel.m_endRow[1], other.window->getMaxRows() - 1);
        QCOMPARE(sel.m_hasCellSelection[1], qint16(0));
    }

    void updateSelectionEndRowKeepsCellSelections()
    {
        Window w;
        PlotSelection sel;
        addGroup(sel, w.sheet, {0, 1}, {}, false, 10, 20);
        addGroup(sel, w.sheet, {0, 2}, {}, false, 10, 20);
        // The flag is set by hand and the window itself has no selection, so the stored flag alone
        // must protect the rows of group 0.
        sel.m_hasCellSelection[0] = 1;
        sel.m_selEndColumn[0] = 2;
        QCOMPARE(w.sheet.window->AddRows(100), 0);
        sel.updateSelectionEndRow();
        QCOMPARE(sel.m_startRow[0], 10);
        QCOMPARE(sel.m_endRow[0], 20);
        QCOMPARE(sel.m_selEndColumn[0], qint16(2));
        // Despite the method's name the start row is renewed too, from 10 back to 0.
        QCOMPARE(sel.m_startRow[1], 0);
        QCOMPARE(sel.m_endRow[1], w.sheet.window->getMaxRows() - 1);
        // With 100 rows added to 100 the last index is at least 199. Without this check the
        // comparison above would also hold if the window had not grown.
        QVERIFY(sel.m_endRow[1] >= 199);
    }

    void startRowValues()
    {
        Window w;
        PlotSelection sel;
        for (int g = 0; g < 3; ++g)
            addGroup(sel, w.sheet, {0, 1}, {}, false, g + 1, 50);
        sel.m_startRow[3] = 77; // beyond the groups in use
        QCOMPARE(sel.getStartRowValues(), (QVector<int>{1, 2, 3}));
        // Fifty values are offered to three groups and only the first three may be used. A setter
        // that ran through the whole list would overwrite the 77 in slot 3 with 43.
        QVector<int> rows(50);
        for (int i = 0; i < rows.size(); ++i)
            rows[i] = 40 + i;
        sel.setStartRowValues(rows);
        QCOMPARE(sel.getStartRowValues(), (QVector<int>{40, 41, 42}));
        QCOMPARE(sel.m_startRow[3], 77);
    }

    void queries()
    {
        Window w;
        Sheet other{{QVector<double>(10, 1.0), QVector<double>(10, 2.0)}};
        PlotSelection sel;
        addGroup(sel, w.sheet, {0, 1});
        addGroup(sel, other, {0, 1}, {1});
        QCOMPARE(sel.findIndexFromDataWindowId(other.id), 1);
        // An id that no group uses gives -1, which can't be mistaken for group 0.
        QCOMPARE(sel.findIndexFromDataWindowId(-7), -1);
        QVERIFY(sel.hasMarkerVariable());
        // The second role of group 1 sits in slot 1. It is the only one in the selection, so
        // clearing that flag turns the answer around.
        sel.m_roleFlags[1][1] = 0;
        QVERIFY(!sel.hasMarkerVariable());
        QVERIFY(!sel.isYText());
        // Pointing the Y slot of group 0 at the text column is enough, so the query looks at the
        // columns as they stand now.
        sel.m_columns[0][1] = 3;
        QVERIFY(sel.isYText());
    }

    // The header and one whole group block, byte by byte.
    void oneGroupRecordAsHex()
    {
        PlotSelection sel;
        sel.m_numGroups = 1;
        // Both fields get the same value, which is why it appears twice in the expected bytes.
        sel.m_dataWindowId[0] = sel.m_winRef[0] = 0x01020304;
        sel.m_numColumns[0] = 2;
        sel.m_columns[0][0] = 0;
        sel.m_columns[0][1] = 5;
        sel.m_startRow[0] = 3;
        sel.m_endRow[0] = 0x100;
        sel.m_selStartColumn[0] = 1;
        sel.m_selEndColumn[0] = 2;
        sel.m_hasCellSelection[0] = 1;
        sel.m_groupFlags[0] = qint32(0x80000000u);
        sel.m_roleFlags[0][1] = 1;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        sel.writeToStream(out, 0);
        // Two of 100 column slots are filled. The other 98 take two bytes each, so four hex
        // digits, and have to be written as zeros although they are unused.
        const QByteArray zeros98 = QByteArray(98 * 4, '0');
        const QByteArray expected = QByteArray("f00000290001") + "0001" + "01020304" + "0002" + "0000" + "0005" +
                                    zeros98 + "00000003" + "00000100" + "0001" + "0002" + "0001" + "01020304" +
                                    "80000000" + "0000" + "0001" + zeros98;
        // The header takes 8 bytes. In the block of 428, columns and role flags take 200 bytes
        // each and the remaining fields 28. The size is compared first because a wrong length is
        // easier to read than two long hex strings.
        QCOMPARE(bytes.size(), 8 + 428);
        QCOMPARE(bytes.toHex(), expected);
    }
};

MP_TEST_MAIN(tst_PlotSelectionChecks)
#include "tst_plotselectionchecks.moc"
