// The error-bar dialogs over real plots: the rows of the variables table,
// the settings of one bar and their links, the refusals, and the command's
// OK as one undo step.

#include "PlotDialogFixtures.h"

#include "shell/MessageCatcher.h"
#include "dialogs/plot/ErrorBarDialogs.h"
#include "dialogs/plot/PickerDialogs.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/pickers/ErrorBarCombo.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/tools/ToolTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUndoStack>

#include <numeric>

namespace
{
using V = ErrorBarVariableDialog;
using S = ErrorSettingsDialog;

// Each column needs a header item, because the pointer from horizontalHeaderItem is used without a
// null check.
QStringList headers(const QTableWidget *t)
{
    QStringList texts;
    for (int c = 0; c < t->columnCount(); ++c)
        texts << t->horizontalHeaderItem(c)->text();
    return texts;
}

// The name is read from the last column because the number of error columns before it varies: one
// for the column plot, two for the line plot. A fixed index would miss the name in one of them.
QStringList names(const QTableWidget *t)
{
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r)
        texts << t->item(r, t->columnCount() - 1)->text();
    return texts;
}

// Settings dialogs answered in turn: OK or Cancel, counted.
struct SettingsAnswers {
    int asked = 0;
    bool accept = true;
    // Declared after the counter and the flag, so both have their values before the answer is
    // built around them. Its lambda holds this object's address, so the object must stay where it
    // was created for as long as dialogs may be answered.
    Answer answer;
    SettingsAnswers()
        : answer([this](QDialog &d) {
              // Reads the flag at each call, so a test can switch from OK to Cancel after
              // construction. The count rises on both paths, which lets a test tell a cancelled
              // dialog from one that never opened.
              ++asked;
              accept ? d.accept() : d.reject();
          })
    {
    }
};

// Chooses a column in an error picker as its menu does.
void chooseColumn(ErrorBarCombo *combo, int column)
{
    // The action carries the column number as its data and lives only for this call. That is
    // enough here, since the slot is called directly and not through a queued signal.
    QAction action;
    action.setData(column);
    combo->receiveMenuTriggered(&action);
}

// The two kinds differ although the link is on. A dialog that applies the link therefore ends with
// FixedValue on both sides, and a StdDev left below shows that it did not.
ErrOptions linkedOptions()
{
    ErrOptions o;
    o.upperType = ErrOptions::FixedValue;
    o.lowerType = ErrOptions::StdDev;
    o.upperColumn = o.lowerColumn = 1;
    o.flags = ErrOptions::Linked;
    o.color = 4;
    o.fixedValue = 2;
    return o;
}
} // namespace

// The tests use two dialogs with different reach. The variables dialog works on its own copy of
// the bars, which reaches the plot only through the OK of CallErrorBarDialog. The settings dialog
// is given one ErrOptions by reference and changes it only when it is accepted. So most tests
// compare a copy taken beforehand with what is stored afterwards.
class tst_ErrorBarDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QtTest runs this once before the first test, so both installations hold for the whole
        // class.
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    void columnPlotHasOnlyYErrors()
    {
        PlotWin w(10);
        SettingsAnswers settings;
        V d(w.plot(), nullptr);
        QCOMPARE(headers(d.ui.columnList), (QStringList{"Y Err", "Column Names"}));
        // The first column is the categories' column.
        QCOMPARE(d.getRowCount(), 2);
        // Column 0 is the Y box here, because this plot has no X Err column; in the line plots
        // below the same index is the X box. Ticking opens the settings dialog inside this call,
        // so the count can be checked on the next line.
        d.ui.columnList->item(1, 0)->setCheckState(Qt::Checked);
        QCOMPARE(settings.asked, 1);
        QVERIFY(d.getWorkingErrorBars()[1].yOn);
        QVERIFY(!d.getWorkingErrorBars()[1].xOn);
    }

    void lineRowsAreTheYColumnsOfEveryGroup()
    {
        Sheet sheet(QVector<QVector<double>>(6, QVector<double>{1, 2, 3}));
        for (int c = 0; c < 6; ++c)
            sheet.window->getColumnInfo(c).setColumnName(QStringLiteral("c%1").arg(c));
        PlotWin w(1);
        PlotSelection &sel = w.plot()->getPlotSelection();
        sel.clear();
        // The first column of each group is its X column and gets no row. Groups {0, 1, 2} and {3,
        // 4, 5} therefore leave c1, c2, c4 and c5.
        addGroup(sel, sheet, {0, 1, 2});
        addGroup(sel, sheet, {3, 4, 5});
        V d(w.plot(), nullptr);
        QCOMPARE(headers(d.ui.columnList), (QStringList{"X Err", "Y Err", "Column Names"}));
        QCOMPARE(names(d.ui.columnList), (QStringList{"c1", "c2", "c4", "c5"}));
        // The bars are numbered on across the groups: index 2 is c4, the first Y column of the
        // second group.
        QCOMPARE(d.getWorkingErrorBars()[2].dataWindowId, sheet.id);
    }

    void bubbleSizeColumnsAreLeftOut()
    {
        Sheet sheet(QVector<QVector<double>>(5, QVector<double>{1, 2, 3}));
        for (int c = 0; c < 5; ++c)
            sheet.window->getColumnInfo(c).setColumnName(QStringLiteral("c%1").arg(c));
        PlotWin w(1);
        w.settings().plotType = 29;
        PlotSelection &sel = w.plot()->getPlotSelection();
        sel.clear();
        // The last list names the size columns. Of c0 to c4, c0 is the X column and c2 and c4 are
        // sizes, so c1 and c3 remain.
        addGroup(sel, sheet, {0, 1, 2, 3, 4}, {2, 4});
        V d(w.plot(), nullptr);
        QCOMPARE(names(d.ui.columnList), (QStringList{"c1", "c3"}));
    }

    void nothingPlottedIsRefused()
    {
        PlotWin w(1);
        w.plot()->getPlotSelection().clear();
        const PlotSettings before = w.settings();
        MessageCatcher catcher;
        int shown = 0;
        // Accepting here means that a dialog opened against expectation is counted and closed, and
        // the test fails on the count instead of waiting for input.
        Answer answer([&](QDialog &d) {
            ++shown;
            d.accept();
        });
        QVERIFY(!w.plot()->CallErrorBarDialog());
        QCOMPARE(shown, 0);
        QCOMPARE(catcher.texts,
                 QStringList{QStringLiteral("Sorry, you cannot plot error bars when you haven't selected any data")});
        // A refusal must leave no trace: the settings stay equal to the copy and no undo step
        // appears.
        QVERIFY(w.settings() == before);
        QCOMPARE(w.window->undoStack()->count(), 0);
    }

    void deselectClearsEveryBox()
    {
        PlotWin w(1);
        PlotSettings &s = w.settings();
        // Three boxes start ticked, both on bar 0 and Y on bar 1, so the button has something to
        // clear in each column.
        s.errorBars[0].xOn = s.errorBars[0].yOn = s.errorBars[1].yOn = true;
        SettingsAnswers settings;
        V d(w.plot(), nullptr);
        d.show();
        QCOMPARE(d.ui.columnList->item(0, 0)->checkState(), Qt::Checked);
        d.ui.deselectButton->click();
        // Unticking by the button must not open the settings of any bar.
        QCOMPARE(settings.asked, 0);
        for (int r = 0; r < d.getRowCount(); ++r) {
            // The working bars and the boxes are checked separately, since either could be cleared
            // without the other.
            QVERIFY(!d.getWorkingErrorBars()[r].xOn && !d.getWorkingErrorBars()[r].yOn);
            for (int c = 0; c < 2; ++c)
                QCOMPARE(d.ui.columnList->item(r, c)->checkState(), Qt::Unchecked);
        }
        // focusWidget() names the child that would take the focus once the window is active, so
        // this does not depend on the test window being activated.
        QCOMPARE(d.focusWidget(), d.ui.buttonBox->button(QDialogButtonBox::Ok));
    }

    // The bar's data columns when the dialog opens, by what is stored.
    void dataColumnsAtOpening_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("variable");
        QTest::addColumn<int>("expected");
        // Variable 0 is plotted from column 1, so an unset bar takes column 2. Variable 1 is
        // column 2, the last of three, and has no next column to take.
        QTest::newRow("unset takes the next column") << -1 << 0 << 2;
        QTest::newRow("unset on the last column keeps it") << -1 << 1 << 2;
        QTest::newRow("below -1 is unset") << -7 << 0 << 2;
        // Valid columns are 0 to 2, so 40 becomes 2.
        QTest::newRow("past the end is pulled back") << 40 << 0 << 2;
        // Column 0 is neither the variable's own column 2 nor the column an unset bar would get,
        // so only a kept value gives 0.
        QTest::newRow("inside is kept") << 0 << 1 << 0;
    }

    void dataColumnsAtOpening()
    {
        QFETCH(int, stored);
        QFETCH(int, variable);
        QFETCH(int, expected);
        // Y columns 1 and 2 of a three-column window.
        PlotWin w(1);
        // Every bar gets the same value in all four places. The dialog copies the settings when it
        // is built, so this has to come before the constructor.
        for (EBar &b : w.settings().errorBars)
            b.x.upperColumn = b.x.lowerColumn = b.y.upperColumn = b.y.lowerColumn = short(stored);
        V d(w.plot(), nullptr);
        const EBar &bar = d.getWorkingErrorBars()[variable];
        QCOMPARE(int(bar.y.upperColumn), expected);
        QCOMPARE(int(bar.y.lowerColumn), expected);
        QCOMPARE(int(bar.x.upperColumn), expected);
    }

    void tenRowsShowUnlessTheWindowIsTaller()
    {
        QVector<QVector<double>> columns(31, QVector<double>{1, 2});
        Sheet sheet(columns);
        PlotWin w(1);
        PlotSelection &sel = w.plot()->getPlotSelection();
        sel.clear();
        QVector<int> all(31);
        std::iota(all.begin(), all.end(), 0);
        // The first of the 31 columns serves as X, which leaves 30 rows, well over the ten that
        // show at first.
        addGroup(sel, sheet, all);
        int tallHeight = 0;
        {
            // The first dialog lives in its own block, so it has been accepted and destroyed
            // before the second one is built and takes up the height it left.
            V d(w.plot(), nullptr);
            QCOMPARE(d.getRowCount(), 30);
            const int row = d.ui.columnList->rowHeight(0);
            QCOMPARE(d.height(), row * 11 + 85);
            // Adds five rows and three spare pixels. With rows of 20 pixels the dialog goes from
            // 305 to 408, and the next one opens at 405: the height is kept in whole rows and the
            // rest is dropped.
            d.resize(d.width(), row * 11 + 85 + 5 * row + 3);
            tallHeight = d.height();
            d.accept();
        }
        V d(w.plot(), nullptr);
        const int row = d.ui.columnList->rowHeight(0);
        // Makes sure the resize took effect; otherwise the last comparison would say nothing about
        // a taller window.
        QVERIFY(tallHeight > row * 11 + 85);
        QCOMPARE(d.height(), row * 16 + 85);
    }

    // A declined error bar stays off: the box unticks and OK turns nothing on.
    void declinedSettingsUntickTheBox()
    {
        PlotWin w(1);
        const ErrOptions before = w.settings().errorBars[1].y;
        SettingsAnswers settings;
        settings.accept = false;
        // One answer serves both dialogs, because the settings dialog opens while the variables
        // dialog is still being answered. The cast tells them apart.
        Answer outer([&](QDialog &d) {
            if (auto *v = qobject_cast<V *>(&d)) {
                v->ui.columnList->item(1, 1)->setCheckState(Qt::Checked);
                // The settings dialog has already been rejected inside the call above, so the box
                // must be clear again before OK is pressed.
                QCOMPARE(v->ui.columnList->item(1, 1)->checkState(), Qt::Unchecked);
                v->accept();
            } else {
                ++settings.asked;
                d.reject();
            }
        });
        // The command still reports true, since the outer dialog was accepted even though no bar
        // was turned on.
        QVERIFY(w.plot()->CallErrorBarDialog());
        QCOMPARE(settings.asked, 1);
        QVERIFY(!w.settings().errorBars[1].yOn);
        const ErrOptions &after = w.settings().errorBars[1].y;
        QCOMPARE(after.upperType, before.upperType);
        QCOMPARE(after.fixedValue, before.fixedValue);
        QCOMPARE(after.flags, before.flags);
    }

    void okIsOneUndoStep()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        const QByteArray shownBefore = shownOf(*w.plot());
        Rebuilds rebuilds(w.plot());
        Answer answer([](QDialog &d) {
            if (auto *v = qobject_cast<V *>(&d)) {
                // This tick opens the settings dialog at once, so the second branch below runs
                // before the accept on the next line.
                v->ui.columnList->item(0, 1)->setCheckState(Qt::Checked);
                v->accept();
            } else if (auto *s = qobject_cast<S *>(&d)) {
                type(s->ui.fixedValueEdit, "-5");
                // Index 1 is the fixed value, as the stored upperType shows further down. The
                // typed -5 is stored as 5.
                s->ui.upperErrorCombo->setCurrentIndex(1);
                s->accept();
            }
        });
        QVERIFY(w.plot()->CallErrorBarDialog());
        QCOMPARE(rebuilds.asked, (QVector<QPair<int, bool>>{{0, false}}));
        QUndoStack *stack = w.window->undoStack();
        // The tick and the values from the nested dialog make up a single step, not one each.
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QStringLiteral("Error Bars"));
        QVERIFY(w.window->isWindowChanged());
        const EBar &bar = w.settings().errorBars[0];
        QVERIFY(bar.yOn);
        QCOMPARE(bar.y.fixedValue, 5.0);
        QCOMPARE(bar.y.upperType, short(ErrOptions::FixedValue));
        const QByteArray shownAfter = shownOf(*w.plot());
        // If the bar did not change the picture, the comparisons after undo and redo would pass
        // without proving anything.
        QVERIFY(shownAfter != shownBefore);
        stack->undo();
        QVERIFY(w.settings() == before);
        QCOMPARE(shownOf(*w.plot()), shownBefore);
        stack->redo();
        QCOMPARE(shownOf(*w.plot()), shownAfter);
    }

    void cancelChangesNothing()
    {
        PlotWin w(1);
        const PlotSettings before = w.settings();
        Rebuilds rebuilds(w.plot());
        Answer answer([](QDialog &d) {
            if (auto *v = qobject_cast<V *>(&d)) {
                v->ui.columnList->item(0, 0)->setCheckState(Qt::Checked);
                v->reject();
            } else {
                // The settings are accepted before the outer dialog is rejected. Their values
                // reach only the working copy, which is thrown away with it.
                d.accept();
            }
        });
        QVERIFY(!w.plot()->CallErrorBarDialog());
        QVERIFY(w.settings() == before);
        QVERIFY(rebuilds.asked.isEmpty());
        QCOMPARE(w.window->undoStack()->count(), 0);
        QVERIFY(!w.window->isWindowChanged());
    }

    // ---- the settings of one bar

    void valuesAreStoredWithoutSign()
    {
        ErrOptions o;
        // No data window is needed here, so -1 stands in the place where other tests pass the
        // sheet's id.
        S d({}, o, -1, nullptr);
        type(d.ui.fixedValueEdit, "-5");
        type(d.ui.pctValueEdit, "-12.5");
        d.accept();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(o.fixedValue, 5.0);
        QCOMPARE(o.percent, 12.5);
    }

    void endlessValuesAreRefused_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        // The first number picks the edit from the array in the test: 0 percent, 1 fixed value, 2
        // standard deviations. 1e999 lies beyond the largest double, about 1.8e308, so it cannot
        // be held as a finite number.
        QTest::newRow("overflow") << 1 << "1e999" << "Fixed Error";
        QTest::newRow("inf") << 0 << "inf" << "% of Value";
        QTest::newRow("nan") << 2 << "nan" << "# Standard Dev";
    }

    void endlessValuesAreRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, named);
        ErrOptions o = linkedOptions();
        const ErrOptions before = o;
        S d({}, o, -1, nullptr);
        QLineEdit *edits[] = {d.ui.pctValueEdit, d.ui.fixedValueEdit, d.ui.numStdDevEdit};
        type(edits[field], text);
        MessageCatcher catcher;
        d.accept();
        // Calling accept() is not enough to close the dialog: it stays open with one message that
        // names the field.
        QVERIFY(d.result() != QDialog::Accepted);
        QCOMPARE(catcher.texts.size(), 1);
        QVERIFY2(catcher.texts.first().contains(named), qPrintable(catcher.texts.first()));
        // Nothing is written when one field is refused, not even the fields that were valid.
        QVERIFY(o == before);
    }

    void linkedPickersFollowEachOther()
    {
        Sheet sheet(QVector<QVector<double>>(4, QVector<double>{1}));
        ErrOptions o = linkedOptions();
        S d({}, o, sheet.id, nullptr);
        // The link shows the upper kind below from the start.
        QCOMPARE(d.ui.lowerErrorCombo->getErrorType(), int(ErrOptions::FixedValue));
        chooseColumn(d.ui.upperErrorCombo, 3);
        QCOMPARE(d.ui.upperErrorCombo->getErrorType(), int(ErrOptions::DataColumn));
        QCOMPARE(d.ui.lowerErrorCombo->getErrorType(), int(ErrOptions::DataColumn));
        QCOMPARE(d.ui.lowerErrorCombo->getDataColumn(), 3);
        // The link works in both directions; here the lower picker leads.
        chooseColumn(d.ui.lowerErrorCombo, 2);
        QCOMPARE(d.ui.upperErrorCombo->getDataColumn(), 2);
        d.ui.lowerErrorCombo->setCurrentIndex(3);
        QCOMPARE(d.ui.upperErrorCombo->getErrorType(), int(ErrOptions::StandardError));
        d.accept();
        QCOMPARE(o.upperType, short(ErrOptions::StandardError));
        QCOMPARE(o.lowerType, short(ErrOptions::StandardError));
        // The column chosen last is stored although the final kind no longer uses one.
        QCOMPARE(o.upperColumn, short(2));
        QCOMPARE(o.lowerColumn, short(2));
    }

    void linkedOpeningStoresTheUpperKind()
    {
        ErrOptions o = linkedOptions();
        S d({}, o, -1, nullptr);
        // No picker was touched, yet OK replaces the stored StdDev with the upper kind, because
        // the link already applied when the dialog opened.
        d.accept();
        QCOMPARE(o.lowerType, short(ErrOptions::FixedValue));
    }

    void unlinkedPickersAndANoColourChangeNothing()
    {
        ErrOptions o = linkedOptions();
        S d({}, o, -1, nullptr);
        d.ui.linkCheckBox->click();
        QVERIFY(!d.checkLink());
        // Taking the link off does not bring back the StdDev that was stored; the lower picker
        // keeps what the link had shown.
        QCOMPARE(d.ui.lowerErrorCombo->getErrorType(), int(ErrOptions::FixedValue));
        d.ui.upperErrorCombo->setCurrentIndex(0);
        QCOMPARE(d.ui.lowerErrorCombo->getErrorType(), int(ErrOptions::FixedValue));
        // An index of -1 means that no colour was chosen, and the colour in the working options
        // must survive it.
        d.ui.colorCombo->receiveSelectionChanged(-1);
        QCOMPARE(d.getWorkingOptions().color, short(4));
        d.reject();
        QVERIFY(o == linkedOptions());
    }

    // Past 99 columns the column submenu ends in "More...", whose column
    // selection dialog lists every column and sets the one chosen.
    void aWideWindowsColumnMenuEndsInMore()
    {
        // The picker dialogs are shared by the whole program, so the set in use is kept and put
        // back after the popup.
        const ValuePicker::Dialogs saved = ValuePicker::dialogs();
        installPickerDialogs();
        Sheet sheet(QVector<QVector<double>>(150, QVector<double>{1}));
        for (int c = 0; c < 150; ++c)
            sheet.window->getColumnInfo(c).setColumnName(QStringLiteral("c%1").arg(c));
        ErrOptions o = linkedOptions();
        // With the link off, only the upper side is under test.
        o.flags = 0;
        S d({}, o, sheet.id, nullptr);
        QStringList listed;
        Answer answer([&listed](QDialog &dialog) {
            auto *choose = qobject_cast<ColumnSelectionDialog *>(&dialog);
            if (!choose)
                return dialog.reject();
            for (int r = 0; r < choose->table()->rowCount(); ++r)
                listed << choose->table()->item(r, 0)->text();
            choose->table()->setCurrentCell(140, 0);
            choose->accept();
        });
        QStringList entries;
        // The watcher and the answer must both exist before showPopup, since the menu and the
        // dialog it leads to are dealt with while that call runs.
        PopupWatcher watcher([&entries](QMenu *menu) {
            for (QAction *a : menu->actions()) {
                if (!a->menu())
                    continue;
                for (QAction *entry : a->menu()->actions())
                    entries << entry->text();
                // Triggers the last entry, which opens the column selection dialog that the answer
                // above fills in.
                a->menu()->actions().last()->trigger();
            }
        });
        d.ui.upperErrorCombo->showPopup();
        // Put back before the first check: a failing QCOMPARE leaves the function at once and
        // would skip a later restore.
        ValuePicker::setDialogs(saved);
        // 99 names, a separator, "More...".
        QCOMPARE(entries.size(), 101);
        // Index 98 is the last name listed directly; 99 is the separator and 100 is "More...".
        QCOMPARE(entries.at(98), QStringLiteral("c98"));
        QCOMPARE(entries.last(), QStringLiteral("More..."));
        QCOMPARE(listed.size(), 150);
        QCOMPARE(listed.last(), QStringLiteral("c149"));
        QCOMPARE(d.ui.upperErrorCombo->getErrorType(), int(ErrOptions::DataColumn));
        QCOMPARE(d.ui.upperErrorCombo->getDataColumn(), 140);
        d.accept();
        QCOMPARE(o.upperType, short(ErrOptions::DataColumn));
        QCOMPARE(o.upperColumn, short(140));
    }

    void pictures()
    {
        QVector<QVector<double>> columns(13, QVector<double>{1, 2, 3});
        Sheet sheet(columns);
        PlotWin w(1);
        PlotSelection &sel = w.plot()->getPlotSelection();
        sel.clear();
        QVector<int> all(13);
        std::iota(all.begin(), all.end(), 0);
        addGroup(sel, sheet, all);
        V table(w.plot(), nullptr);
        QCOMPARE(table.getRowCount(), 12);
        table.show();
        keepPicture(table, QStringLiteral("error-bar-variables"));
        ErrOptions o = linkedOptions();
        S settings(w.plot()->getColorTable(), o, sheet.id, nullptr);
        // The dialog is shown before its geometry is read, because the layout places the children
        // only then.
        settings.show();
        keepPicture(settings, QStringLiteral("error-bar-settings"));
        // The pickers stand beside the picture, the upper at its top half and
        // the lower at its bottom half.
        const QRect picture = settings.ui.imageLabel->geometry();
        QVERIFY(settings.ui.upperErrorCombo->geometry().left() >= picture.right());
        QVERIFY(settings.ui.upperErrorCombo->geometry().center().y() < picture.center().y());
        QVERIFY(settings.ui.lowerErrorCombo->geometry().center().y() > picture.center().y());
    }
};

// The class has Q_OBJECT in a .cpp, so its moc output is included at the end, where the class is
// already defined.
MP_TEST_MAIN(tst_ErrorBarDialogs)
#include "tst_errorbardialogs.moc"
