// The Edit menu: undo and redo of a data window, the clipboard commands and
// their w/Titles variants, the editor's own Undo, the Copy texts of plots and
// layouts, the clipboard mode and Clear Data.
#include "shell/MessageCatcher.h"
#include "DocumentCommandTest.h"
#include "data/grid/DataTableCell.h"
#include "data/grid/DataTableCellRange.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"

#include <QUndoStack>

using namespace MenuActionIds;

namespace {
// A data window that records which clipboard operation reached it.
class RecordingDataWindow : public DataWindow
{
public:
    RecordingDataWindow() : DataWindow(3, 10, nullptr) {}
    // Lets a test claim that the cell editor has the focus without opening an editor.
    bool editorFocus = false;
    QStringList calls;
    bool editAreaHasFocus() const override { return editorFocus; }
    // The flag is written as a number, so a plain cut is recorded as "cut 0" and one with titles
    // as "cut 1".
    void doCut(bool titles) override { calls.append(QStringLiteral("cut %1").arg(titles)); }
    void doCopy(bool titles) override { calls.append(QStringLiteral("copy %1").arg(titles)); }
    void doPaste(bool titles) override { calls.append(QStringLiteral("paste %1").arg(titles)); }
    void doClear(bool titles) override { calls.append(QStringLiteral("clear %1").arg(titles)); }
};

RecordingDataWindow *newRecordingWindow()
{
    auto *window = new RecordingDataWindow;
    app()->addNewWindow(window, true);
    return window;
}

// An id without an action counts as not visible.
bool visible(IdList id)
{
    const QAction *action = app()->getMenuItemAction(id);
    return action && action->isVisible();
}

// The id must belong to an existing action; unlike visible, this does not check for null.
QString menuText(IdList id)
{
    return app()->getMenuItemAction(id)->text();
}

// Shift held as the desktop reports it, for as long as this lives.
struct ShiftHeld {
    QWindow *window;
    // windowHandle is null until the widget has a native window, so the widget must have been
    // shown before this is made.
    explicit ShiftHeld(QWidget *widget) : window(widget->windowHandle())
    {
        QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
    }
    // Releasing in the destructor also covers a QVERIFY that leaves the test early; otherwise
    // Shift would stay down for the tests that follow.
    ~ShiftHeld() { QTest::keyRelease(window, Qt::Key_Shift, Qt::NoModifier); }
    ShiftHeld(const ShiftHeld &) = delete;
    ShiftHeld &operator=(const ShiftHeld &) = delete;
};

// Together with closeEditMenu this splits what chooseCommand does in one go, so that a test can
// look at the entries while the menu counts as open.
void openEditMenu()
{
    emit app()->getMenu(EditMenuId)->aboutToShow();
}

void closeEditMenu()
{
    emit app()->getMenu(EditMenuId)->aboutToHide();
    // The hide handler is queued, so without this the entries would still be in their opened state
    // when the test looks at them.
    QCoreApplication::processEvents();
}
} // namespace

class tst_EditCommands : public DocumentCommandTest
{
    Q_OBJECT

private slots:
    void undoAndRedoThroughTheEditMenu()
    {
        DataWindow *data = app()->createNewDataWindow(3, 10, true, true);
        // Undo and Redo in the menu work on the active stack, so this window's stack is made
        // active before the first look at them. It is still empty, which leaves Undo disabled and
        // makes chooseCommand return false.
        data->setActiveUndoStack();
        QVERIFY(!chooseCommand(EditMenuId, Undo));
        data->buildCellDataChange(2, 1, 7.5, true);
        QCOMPARE(data->getColumn(1)->getDataValue(2), 7.5);

        QVERIFY(chooseCommand(EditMenuId, Undo));
        // The cell was empty before the change, so undo must make it unfilled again, not set it to
        // zero.
        QVERIFY(!data->getColumn(1)->isFilled(2));
        QVERIFY(chooseCommand(EditMenuId, Redo));
        QVERIFY(data->getColumn(1)->isFilled(2));
        QCOMPARE(data->getColumn(1)->getDataValue(2), 7.5);
        // The only undone step has been redone, so there is nothing left and the entry is
        // disabled.
        QVERIFY(!chooseCommand(EditMenuId, Redo));
    }

    void clipboardCommandsReachTheDataWindow_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("call");
        QTest::newRow("Cut") << int(Cut) << "cut 0";
        QTest::newRow("Copy") << int(Copy) << "copy 0";
        QTest::newRow("Paste") << int(Paste) << "paste 0";
        QTest::newRow("Clear") << int(Clear) << "clear 0";
    }

    void clipboardCommandsReachTheDataWindow()
    {
        QFETCH(int, command);
        QFETCH(QString, call);
        RecordingDataWindow *data = newRecordingWindow();
        QVERIFY(chooseCommand(EditMenuId, IdList(command)));
        QCOMPARE(data->calls, QStringList{call});
    }

    void shiftOverADataWindowOffersTheTitleVariants_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("call");
        QTest::newRow("Cut w/Titles") << int(CutTitles) << "cut 1";
        QTest::newRow("Copy w/Titles") << int(CopyTitles) << "copy 1";
        QTest::newRow("Paste w/Titles") << int(PasteTitles) << "paste 1";
        QTest::newRow("Clear w/Titles") << int(ClearTitles) << "clear 1";
    }

    void shiftOverADataWindowOffersTheTitleVariants()
    {
        QFETCH(int, command);
        QFETCH(QString, call);
        RecordingDataWindow *data = newRecordingWindow();
        QVERIFY(activate(data));
        {
            // The inner block ends the Shift press before the checks that follow it, so the plain
            // entries are tested with the key up.
            ShiftHeld shift(data);
            openEditMenu();
            for (const IdList plain : {Cut, Copy, Paste, Clear}) {
                QVERIFY(!visible(plain));
                // Relies on each w/Titles id coming directly after its plain id in the enum. An id
                // inserted between the two would make this look at the wrong entry.
                QVERIFY(visible(IdList(plain + 1)));
            }
            // Triggered directly because the menu already counts as open; chooseCommand would open
            // and close it a second time.
            app()->getMenuItemAction(IdList(command))->trigger();
            closeEditMenu();
        }
        QCOMPARE(data->calls, QStringList{call});
        // Closed again, the menu shows the plain four.
        for (const IdList plain : {Cut, Copy, Paste, Clear}) {
            QVERIFY(visible(plain));
            QVERIFY(!visible(IdList(plain + 1)));
        }
    }

    // Shift alone does not swap the entries; the front window must also be a data window, which is
    // why the plot is activated before the menu opens.
    void shiftOverAPlotWindowKeepsThePlainCommands()
    {
        PlotWindow *plot = newPlotWindow(2);
        QVERIFY(plot);
        QVERIFY(activate(plot));
        ShiftHeld shift(plot);
        openEditMenu();
        for (const IdList plain : {Cut, Copy, Paste, Clear})
            QVERIFY(visible(plain));
        for (const IdList titled : {CutTitles, CopyTitles, PasteTitles})
            QVERIFY(!visible(titled));
        closeEditMenu();
    }

    void titleVariantsOverAPlotWindow()
    {
        QVERIFY(newPlotWindow(2));
        MessageCatcher messages;
        // Column titles travel only with data: the plot is not asked.
        app()->Edit_CopyTitles();
        QVERIFY(messages.texts.isEmpty());
        // Clear w/Titles goes to whatever window is in front: the plot clears
        // its selection, here empty, and has nothing to say.
        app()->Edit_ClearTitles();
        QVERIFY(messages.texts.isEmpty());
    }

    void focusedEditorBringsItsOwnUndo()
    {
        // Shift is held over a data window as in the title test, so the editor's focus is the only
        // difference and must win over the key.
        RecordingDataWindow *data = newRecordingWindow();
        data->editorFocus = true;
        QVERIFY(activate(data));
        {
            ShiftHeld shift(data);
            openEditMenu();
            QVERIFY(visible(EditorUndo));
            QVERIFY(visible(EditorRedo));
            QVERIFY(!visible(Undo));
            QVERIFY(!visible(Redo));
            // The editor takes the keys: no w/Titles variants.
            QVERIFY(visible(Cut));
            QVERIFY(!visible(CutTitles));
            closeEditMenu();
        }
        // Closing the menu brings the window's own Undo and Redo back, although the editor still
        // claims the focus.
        QVERIFY(visible(Undo));
        QVERIFY(visible(Redo));
        QVERIFY(!visible(EditorUndo));
        QVERIFY(!visible(EditorRedo));
    }

    void copyTextFollowsTheFrontWindow()
    {
        PlotWindow *plot = newPlotWindow(2);
        QVERIFY(plot);
        QVERIFY(activate(plot));
        openEditMenu();
        // The text is set when the menu opens and put back when it closes, so it has to be read
        // between the two calls.
        QCOMPARE(menuText(Copy), QStringLiteral("Copy Graph..."));
        closeEditMenu();
        QCOMPARE(menuText(Copy), QStringLiteral("Copy"));
    }

    // The flags are tried in order: restore, then selection, then layout, with the plot text when
    // none is set. The second row has both selection and layout set and yields "Copy Selection",
    // which shows that selection comes first.
    void setCopyPlotText_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("layout");
        QTest::addColumn<QString>("text");
        QTest::newRow("restore wins") << true << true << true << "Copy";
        QTest::newRow("selection") << false << true << true << "Copy Selection";
        QTest::newRow("layout") << false << false << true << "Copy Layout...";
        QTest::newRow("plot") << false << false << false << "Copy Graph...";
    }

    void setCopyPlotText()
    {
        QFETCH(bool, restore);
        QFETCH(bool, selection);
        QFETCH(bool, layout);
        QFETCH(QString, text);
        app()->Edit_SetCopyPlotText(restore, selection, layout);
        QCOMPARE(menuText(Copy), text);
        // The entry is shared by the whole application, so its plain text is put back for the
        // tests that follow.
        app()->Edit_SetCopyPlotText(true, false, false);
    }

    void binaryModeTwiceComesBack()
    {
        app()->createNewDataWindow(3, 10, true, true);
        const bool before = app()->isBinaryClipboard();
        const QString text = menuText(BinaryMode);
        QVERIFY(chooseCommand(EditMenuId, BinaryMode));
        QCOMPARE(app()->isBinaryClipboard(), !before);
        // The entry names the mode now in force, not the one a click would bring. Starting from
        // text mode, the first choice turns binary mode on and the entry reads "Binary Mode".
        // Expectations are built from the starting value, so the test works from either mode, and
        // the second choice restores it.
        QCOMPARE(menuText(BinaryMode), before ? QStringLiteral("Text Mode") : QStringLiteral("Binary Mode"));
        QVERIFY(chooseCommand(EditMenuId, BinaryMode));
        QCOMPARE(app()->isBinaryClipboard(), before);
        QCOMPARE(menuText(BinaryMode), text);
    }

    void clearDataEmptiesTheSelectionAsOneStep()
    {
        DataWindow *data = app()->createNewDataWindow(3, 10, true, true);
        data->setActiveUndoStack();
        for (int row = 0; row < 4; ++row)
            data->setDataValueFM(row, 0, row + 1);
        // Rows 0 to 3 of the first column hold 1, 2, 3 and 4, and the selection covers rows 1 and
        // 2. Clearing must leave 1 and 4 in place, and undo must bring back 2 and 3.
        data->setSelectionRangeCmd(DataTableCellRange(1, 0, 2, 0), DataTableCell(1, 0), false);
        // Counted after the filling and the selection, so that only the steps added by Clear Data
        // are measured. One step for two cells means that a single Undo restores them both.
        const int steps = data->undoStack()->count();
        QVERIFY(chooseCommand(EditMenuId, ClearData));
        QVERIFY(data->getColumn(0)->isFilled(0));
        QVERIFY(!data->getColumn(0)->isFilled(1));
        QVERIFY(!data->getColumn(0)->isFilled(2));
        QVERIFY(data->getColumn(0)->isFilled(3));
        QCOMPARE(data->undoStack()->count(), steps + 1);
        QVERIFY(chooseCommand(EditMenuId, Undo));
        QCOMPARE(data->getColumn(0)->getDataValue(1), 2.0);
        QCOMPARE(data->getColumn(0)->getDataValue(2), 3.0);
    }

    void clearDataWithoutADataWindowSaysNothing()
    {
        MessageCatcher messages;
        // Called directly, so the handler itself has to cope with having no data window, whatever
        // state the menu entry is in.
        app()->Edit_ClearData();
        QVERIFY(messages.texts.isEmpty());
    }
};

MP_TEST_MAIN(tst_EditCommands)
#include "tst_editcommands.moc"
