// The plot selection dialog where its widgets are the behaviour: buttons by
// mode, kept geometry, the window list, the group list and its editing.

#include "shell/MessageCatcher.h"
#include "data/grid/DataTableCellRange.h"
#include "dialogs/plot/PlotSelectionDialog.h"
#include "plot/canvas/DataSheet.h"
#include "plot/settings/PlotSettings.h"
#include "support/MPTestMain.h"

#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include <memory>

namespace
{

// Four named columns of five rows.
struct Named {
    // Column k starts at k + 1. Row k of the dialog's column table stands for column k, so the
    // tests use one number for both.
    Sheet sheet{{{1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {3, 4, 5, 6, 7}, {4, 5, 6, 7, 8}}};
    Named()
    {
        const QStringList names{"t", "A", "B", "C"};
        for (int k = 0; k < names.size(); ++k)
            sheet.window->getColumn(k)->getColumnInfo().setColumnName(names.at(k));
    }
};

// Owns what the dialog works on. The dialog writes the selection and the result back here, so both
// are declared before it: members are destroyed in reverse order, and the dialog goes first. A dot
// reaches this helper and an arrow the dialog, so open.result is the number below while
// open->result() is the QDialog code.
struct Open {
    PlotSelection selection;
    PlotSettings settings;
    // Starts at -1 so that a later 0 proves the dialog wrote it.
    int result = -1;
    std::unique_ptr<PlotSelectionDialog> dialog;
    Open(int type, const QVector<int> &ids, bool plot = true, bool replot = false, bool script = false)
    {
        dialog = std::make_unique<PlotSelectionDialog>(type, ids, selection, settings, result, plot, replot, false,
                                                       script);
    }
    PlotSelectionDialog &operator*() { return *dialog; }
    PlotSelectionDialog *operator->() { return dialog.get(); }
    // The column is a role column of the table: for type 1, 0 is X and 1 is Y. The tick goes
    // through the item, so the table emits itemChanged as it does for a mouse click.
    void tick(int row, int column) { dialog->columnList->item(row, column)->setCheckState(Qt::Checked); }
    QTreeWidgetItem *group(int i) { return dialog->groupList->topLevelItem(i); }
    // Texts of the group's children from top to bottom, which makes the plot order comparable as
    // one list.
    QStringList children(int i)
    {
        QStringList out;
        for (int c = 0; c < group(i)->childCount(); ++c)
            out << group(i)->child(c)->text(0);
        return out;
    }
    // Clears first so that exactly one item is selected; which buttons are enabled depends on that
    // item.
    void select(QTreeWidgetItem *item)
    {
        dialog->groupList->clearSelection();
        item->setSelected(true);
    }
};

} // namespace

// Dialogs are never run with exec(): each test builds its own, sets ticks and clicks the buttons
// directly. The kept splitter sizes are static, so they outlive a test and reach the dialogs of
// the ones after it.
class tst_PlotSelectionDialog : public QObject
{
    Q_OBJECT

private slots:
    void buttonsByMode_data()
    {
        QTest::addColumn<bool>("replot");
        QTest::addColumn<bool>("script");
        QTest::addColumn<QString>("plotText");
        QTest::addColumn<QString>("replotText");
        QTest::addColumn<bool>("replotIsDefault");
        QTest::newRow("new plot") << false << false << "Plot" << "Replot" << false;
        QTest::newRow("replot allowed") << true << false << "Plot" << "Replot" << true;
        // Script mode renames both buttons and gives the default back to Plot, although Replot
        // stays enabled.
        QTest::newRow("script mode") << true << true << "OK" << "Repeat" << false;
    }

    void buttonsByMode()
    {
        QFETCH(bool, replot);
        QFETCH(bool, script);
        QFETCH(QString, plotText);
        QFETCH(QString, replotText);
        QFETCH(bool, replotIsDefault);
        Named data;
        Open open(1, {data.sheet.id}, true, replot, script);
        QCOMPARE(open->plotButton->text(), plotText);
        QCOMPARE(open->replotButton->text(), replotText);
        QCOMPARE(open->replotButton->isEnabled(), replot);
        QCOMPARE(open->replotButton->isDefault(), replotIsDefault);
        // Exactly one of the two buttons is the default, so Enter has a single meaning.
        QCOMPARE(open->plotButton->isDefault(), !replotIsDefault);
        // Type 1 has the role columns X and Y, then Name at 2 and Position at 3.
        QCOMPARE(open->columnList->horizontalHeaderItem(3)->text(), QStringLiteral("Position"));
        QCOMPARE(open->columnList->item(0, 3)->text(), QStringLiteral("0"));
        QCOMPARE(open->columnList->item(2, 2)->text(), QStringLiteral("B"));
    }

    // Geometry and splitter sizes pass to the next dialog after Plot, not after Cancel.
    void geometryKeptOnlyWhenAccepted()
    {
        Named data;
        {
            // The inner scope destroys this dialog before the next one is built, so anything that
            // carries over must come from the kept values.
            Open open(1, {data.sheet.id});
            open->resize(640, 520);
            open->show();
            open->leftRightSplitter->setSizes({200, 400});
            // X and Y are needed for Plot to be accepted. Add is not pressed here, because Plot
            // adds the ticked columns itself.
            open.tick(0, 0);
            open.tick(1, 1);
            open->plotButton->click();
            QCOMPARE(open->result(), int(QDialog::Accepted));
        }
        const QVector<int> kept = PlotSelectionDialog::m_leftRightSizes;
        // A splitter scales the requested 200 and 400 to the width it has, so only a lower bound
        // is checked. The 60 requested further down would fall below it.
        QVERIFY(kept.first() > 150);
        {
            Open open(1, {data.sheet.id});
            QCOMPARE(open->size(), QSize(640, 520));
            open->resize(300, 300);
            open->leftRightSplitter->setSizes({60, 200});
            open->reject();
        }
        QCOMPARE(PlotSelectionDialog::m_leftRightSizes, kept);
        Open again(1, {data.sheet.id});
        QCOMPARE(again->size(), QSize(640, 520));
    }

    // Checks how ids become list entries, how a cell selection in a window shows, and what a
    // change of window does to the ticks.
    void windowList()
    {
        Named plain, selected;
        selected.sheet.window->setSelectionRangeCmd(DataTableCellRange(0, 1, 2, 2), DataTableCell(0, 1), false);
        QVERIFY(selected.sheet.window->hasSelection());
        // The id 99999 belongs to no window and gets no entry. Three ids make two items, so item 1
        // is the third id: a list row is not an index into the ids.
        Open open(1, {plain.sheet.id, 99999, selected.sheet.id});
        QCOMPARE(open->windowList->count(), 2);
        QVERIFY(!open->windowList->item(0)->font().underline());
        QVERIFY(open->windowList->item(1)->font().underline());
        // The first window is current even though only the second has selected cells.
        QCOMPARE(open->windowList->currentRow(), 0);
        // Another window clears the ticks of the table.
        open.tick(0, 0);
        open->windowList->setCurrentRow(1);
        QCOMPARE(open->columnList->item(0, 0)->checkState(), Qt::Unchecked);
        // Wheel events addressed to the dialog are swallowed.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QVERIFY(QCoreApplication::sendEvent(open.dialog.get(), &wheel));
    }

    // Type 7 has the table columns X, Y1 and Y2. Only the first two are ticked, so Plot must
    // refuse, show one message and leave the caller's selection as it was.
    void refusedGroupsKeepTheDialogOpen()
    {
        Named data;
        Open open(7, {data.sheet.id});
        open.selection.m_numGroups = 0;
        open.tick(0, 0);
        open.tick(1, 1);
        // Has to exist before the click, since it collects the message that the click raises.
        MessageCatcher catcher;
        open->plotButton->click();
        QCOMPARE(catcher.texts, QStringList{QStringLiteral("Please select variables for both Y1 and Y2.")});
        QVERIFY(open->result() != QDialog::Accepted);
        QCOMPARE(int(open.selection.m_numGroups), 0);
        QCOMPARE(open->groupList->topLevelItemCount(), 1); // Add was pressed first
    }

    // Type 10 holds a single group, so a second press of the button replaces that group instead of
    // appending one.
    void oneGroupFamilyReplacesItsGroup()
    {
        Named data;
        Open open(10, {data.sheet.id});
        QCOMPARE(open->addButton->text(), QStringLiteral("Add"));
        // The button stays disabled until the ticks cover both X and Y.
        QVERIFY(!open->addButton->isEnabled());
        open.tick(0, 0);
        open.tick(1, 1);
        QVERIFY(open->addButton->isEnabled());
        open->addButton->click();
        QCOMPARE(open->groupList->topLevelItemCount(), 1);
        QCOMPARE(open->addButton->text(), QStringLiteral("Update"));
        open.tick(0, 0);
        open.tick(3, 1);
        open->addButton->click();
        QCOMPARE(open->groupList->topLevelItemCount(), 1);
        // Y is 3 alone: the new ticks replace the earlier Y at 1 and do not join it.
        QCOMPARE(open.children(0), (QStringList{"X, Position = 0", "Y, Position = 3"}));
    }

    // The Y columns are ticked as 3, 1, 2. That order must survive Add, Edit, Update and Plot,
    // where reading the table from top to bottom would give 1, 2, 3.
    void tickOrderKeptThroughEditAndUpdate()
    {
        Named data;
        Open open(1, {data.sheet.id});
        open.tick(0, 0);
        for (int row : {3, 1, 2})
            open.tick(row, 1);
        open->addButton->click();
        const QStringList order{"X, Position = 0", "Y, Position = 3", "Y, Position = 1", "Y, Position = 2"};
        QCOMPARE(open.children(0), order);
        QCOMPARE(open.group(0)->child(1)->text(1), QStringLiteral("Name = C"));
        const QString name = data.sheet.window->getWindowName();
        QCOMPARE(open.group(0)->text(0), QStringLiteral("Window Name:") + name);
        open.select(open.group(0));
        open->editButton->click();
        // Edit marks the group in its heading, loads its columns back into the ticks and turns Add
        // into Update.
        QCOMPARE(open.group(0)->text(0), QStringLiteral("Window Name:") + name + QStringLiteral("  (Edit Mode)"));
        QCOMPARE(open->addButton->text(), QStringLiteral("Update"));
        QCOMPARE(open->columnList->item(3, 1)->checkState(), Qt::Checked);
        open->addButton->click();
        QCOMPARE(open->groupList->topLevelItemCount(), 1);
        QCOMPARE(open.children(0), order);
        QCOMPARE(open.group(0)->text(0), QStringLiteral("Window Name:") + name);
        open->plotButton->click();
        // The group is stored as 0, 3, 1, 2 with X in slot 0, so slot 1 holds 3 and slot 3 holds
        // 2.
        QCOMPARE(open.selection.m_columns[0][1], qint16(3));
        QCOMPARE(open.selection.m_columns[0][3], qint16(2));
        QCOMPARE(open.result, 0);
    }

    // X is the first child and must stay there. Y children move only among themselves, so the
    // first Y cannot go up and the last cannot go down.
    void theXChildNeverMoves()
    {
        Named data;
        Open open(1, {data.sheet.id});
        open.tick(0, 0);
        for (int row : {1, 2, 3})
            open.tick(row, 1);
        open->addButton->click();
        QTreeWidgetItem *g = open.group(0);
        open.select(g->child(0));
        QVERIFY(!open->upButton->isEnabled());
        QVERIFY(!open->downButton->isEnabled());
        // Qt ignores click() on a disabled button, so this and the Up click below must leave the
        // order alone.
        open->downButton->click();
        open.select(g->child(1));
        QVERIFY(!open->upButton->isEnabled());
        QVERIFY(open->downButton->isEnabled());
        open->upButton->click();
        QCOMPARE(open.children(0).at(1), QStringLiteral("Y, Position = 1"));
        open.select(g->child(3));
        QVERIFY(open->upButton->isEnabled());
        QVERIFY(!open->downButton->isEnabled());
        open->upButton->click();
        QCOMPARE(open.children(0),
                 (QStringList{"X, Position = 0", "Y, Position = 1", "Y, Position = 3", "Y, Position = 2"}));
        open->plotButton->click();
        // The list order is the plot order: after the move the group is 0, 1, 3, 2, and slot 2
        // holds 3.
        QCOMPARE(open.selection.m_columns[0][2], qint16(3));
    }

    // Deleting the group under edit must also end the edit. Otherwise the button would still say
    // Update for a group that is gone, with its columns still ticked.
    void deletingTheEditedGroupClearsTheTicks()
    {
        Named data;
        Open open(1, {data.sheet.id});
        open.tick(0, 0);
        open.tick(1, 1);
        open->addButton->click();
        open.tick(0, 0);
        open.tick(2, 1);
        open->addButton->click();
        // Unlike type 10, type 1 appends a second group.
        QCOMPARE(open->groupList->topLevelItemCount(), 2);
        open.select(open.group(1));
        open->editButton->click();
        QCOMPARE(open->columnList->item(2, 1)->checkState(), Qt::Checked);
        open->deleteButton->click();
        QCOMPARE(open->groupList->topLevelItemCount(), 1);
        QCOMPARE(open->columnList->item(2, 1)->checkState(), Qt::Unchecked);
        QCOMPARE(open->columnList->item(0, 0)->checkState(), Qt::Unchecked);
        QCOMPARE(open->addButton->text(), QStringLiteral("Add"));
    }

    // The caller's groups come back as the list; a group of a window that is
    // not offered stays out of it instead of showing another window's columns.
    void theSelectionBecomesTheGroupList()
    {
        Named offered, other;
        PlotSelection sel;
        addGroup(sel, other.sheet, {0, 1});
        // The last argument names slots, not columns: slot 2 of 0, 2, 3 is column 3, which becomes
        // Y2.
        addGroup(sel, offered.sheet, {0, 2, 3}, {2});
        PlotSettings settings;
        int result = -1;
        PlotSelectionDialog dialog(7, {offered.sheet.id}, sel, settings, result, true, false, false, false);
        QCOMPARE(dialog.groupList->topLevelItemCount(), 1);
        // The remaining group is in edit mode from the start.
        QCOMPARE(dialog.groupItemEditModeIndex(), 0);
        QTreeWidgetItem *g = dialog.groupList->topLevelItem(0);
        QCOMPARE(g->child(1)->text(0), QStringLiteral("Y1, Position = 2"));
        QCOMPARE(g->child(2)->text(0), QStringLiteral("Y2, Position = 3"));
        dialog.plotButton->click();
        // Plot rewrites the caller's selection from the list: two groups went in, one comes out,
        // and the offered window moves from slot 1 to slot 0.
        QCOMPARE(int(sel.m_numGroups), 1);
        QCOMPARE(sel.m_dataWindowId[0], offered.sheet.id);
        QVERIFY(sel.isY2(0, 2));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output is included below.
MP_TEST_MAIN(tst_PlotSelectionDialog)
#include "tst_plotselectiondialog.moc"
