// The plot selection record: a new one is empty, and the data-window match
// looks only at the groups in use.

#include "plot/canvas/PlotSelection.h"

#include <QtTest>

class tst_PlotSelection : public QObject
{
    Q_OBJECT

private slots:
    void aNewSelectionIsEmpty()
    {
        const PlotSelection s;
        QCOMPARE(int(s.m_numGroups), 0);
        QCOMPARE(s.m_dataWindowId[39], 0);
        QCOMPARE(int(s.m_columns[39][99]), 0);
        QVERIFY(!s.matchDataWindowID(0));
    }

    void matchLooksAtTheGroupsInUse_data()
    {
        QTest::addColumn<int>("groups");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("match");
        // Groups 0, 1 and 2 hold windows 4, 7 and 9; group 3, not in use, holds 12.
        QTest::newRow("first group") << 3 << 4 << true;
        QTest::newRow("last group in use") << 3 << 9 << true;
        QTest::newRow("window of no group") << 3 << 5 << false;
        QTest::newRow("slot past the count") << 3 << 12 << false;
        QTest::newRow("no groups") << 0 << 4 << false;
        // A damaged count never takes the search past the 40 groups.
        QTest::newRow("count beyond the groups") << 32000 << 12 << true;
        QTest::newRow("negative count") << -5 << 4 << false;
    }

    void matchLooksAtTheGroupsInUse()
    {
        QFETCH(int, groups);
        QFETCH(int, id);
        QFETCH(bool, match);
        PlotSelection s;
        const int ids[] = {4, 7, 9, 12};
        for (int g = 0; g < 4; ++g)
            s.m_dataWindowId[g] = s.m_winRef[g] = ids[g];
        s.m_numGroups = qint16(groups);
        QCOMPARE(s.matchDataWindowID(id), match);
    }

    void clearKeepsTheGroupFields()
    {
        PlotSelection s;
        s.m_numGroups = 1;
        s.m_dataWindowId[0] = 3;
        s.clear();
        QCOMPARE(int(s.m_numGroups), 0);
        QCOMPARE(s.m_dataWindowId[0], 3);
        QVERIFY(!s.matchDataWindowID(3));
    }
};

QTEST_APPLESS_MAIN(tst_PlotSelection)
#include "tst_plotselection.moc"
