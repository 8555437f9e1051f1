// The data window's posted-note editor and its pending view state.

#include "shell/MessageCatcher.h"
#include "Fixture.h"
#include "data/grid/DataTableCellRange.h"
#include "data/grid/DataTable.h"
#include "data/window/DecodedDataFile.h"
#include "support/MPTestMain.h"
#include "docfiles/DataFile.h"
#include "docfiles/OpenDocuments.h"
#include "shell/MenuActionIds.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTableView>
#include <QUndoStack>

namespace
{

// A shown, active window with the note editor shown and focused.
void showNoteFocused(DataWindow &w)
{
    // QVERIFY leaves only the function it stands in, so a failure here marks the test as failed
    // but the caller still goes on. The window has to be active before the editor is asked to take
    // the focus, because Qt gives keyboard focus only to widgets of the active window.
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.showEditArea();
    w.getEditArea()->setEditorFocus();
    QTRY_VERIFY(w.getEditArea()->isEditorInFocus());
}

// Merges at the current cell a data file of one value, 7, and the given note.
int mergeOneValueFile(DataWindow &w, const QString &note)
{
    // The column has a single row, and the value and its fill bit are set separately. The target
    // cell is not passed in: callers first set the window's current cell. The result is the
    // loader's code, which the tests expect to be 0.
    DecodedDataFile file;
    file.version = DecodedDataFile::NewestVersion;
    file.columns.append(DataColumnPtr(createDataColumn(MP::DoubleType, 1)));
    file.columns.first()->setDataValue(0, 7.0);
    file.columns.first()->setFillBit(0);
    file.view.note = note;
    bool report = true;
    return loadDecodedDataFile(&w, file, report, true);
}

DWinView sampleView()
{
    // The sizes match a window of 5 columns and 20 rows, as the tests that use it create: five
    // column widths and, by QVector's count-then-value constructor, twenty row heights of 20 each.
    // Anchors, split and current cell are all set so that a lost field shows up in a comparison.
    DWinView view(0);
    view.windowRect = QRect(QPoint(0, 0), QSize(700, 500));
    view.horizontalSplit = true;
    view.horizontalSplitSize = 150;
    view.viewAnchors = {QPoint(0, 3), QPoint(2, 3), QPoint(0, 0), QPoint(0, 0)};
    view.columnWidths = {90, 120, 90, 90, 90};
    view.rowHeights = QVector<int>(20, 20);
    view.currentCell = DataTableCell(4, 1);
    return view;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once for each row.
class TestDWinNote : public QObject
{
    Q_OBJECT
private slots:
    void newWindowHasHiddenEditor();
    void showGrowsWindowAndHideShrinksBack();
    void showAndHideKeepHeightAndUnchangedFlag();
    void noteStaysOnTheScreen();
    void noteGrowsNoFurtherThanAReadGivesBack_data();
    void noteGrowsNoFurtherThanAReadGivesBack();
    void editsMarkChangedAndHideKeepsText();
    void hiddenEditorLeavesWindowUnchanged();
    void undoActsOnNoteWhenFocused();
    void selectAllAndClipboardOnNote();
    void selectAllOnGridSelectsEveryCell_data();
    void selectAllOnGridSelectsEveryCell();
    void findInNote();
    void noteReachesEditorThroughSignal();
    void editorMadeAtFirstUseHoldsThePostedNote_data();
    void editorMadeAtFirstUseHoldsThePostedNote();
    void viewStatePendingUntilCleared();
    void copyTakesNoteAndViewState();
    void copyOfNeverShownWindowKeepsItsPendingState();
    void mergedFileNoteIsPartOfTheStep_data();
    void mergedFileNoteIsPartOfTheStep();
    void undoKeepsWhatWasTypedSince_data();
    void undoKeepsWhatWasTypedSince();
};

void TestDWinNote::newWindowHasHiddenEditor()
{
    DataWindow w(3, 10, nullptr);
    // The editor is made by the first getEditArea call, so this check also creates it. The checks
    // after it then show that making the editor does not show the note.
    QVERIFY(w.getEditArea() != nullptr);
    QVERIFY(!w.isNoteShown());
    QVERIFY(w.getEditArea()->isHidden());
    QVERIFY(w.getEditArea()->isCustomMenuActive());
    QVERIFY(!w.getEditArea()->isPrintButtonVisible());
    QCOMPARE(w.getEditorHeight(), 300);
    QVERIFY(w.getPostedNoteText().isEmpty());
    QVERIFY(!w.isDFileViewPending());
    // The expected value is read from the application's settings rather than written as a
    // constant, so the check holds whichever way the setting stands.
    QCOMPARE(w.getEditArea()->getRowNumberCheckBox(),
             MPApplication::instance()->miscSettings().showEditorLineNumbers);
}

void TestDWinNote::showGrowsWindowAndHideShrinksBack()
{
    DataWindow w(3, 10, nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Short enough that the full note fits on the screen below it.
    w.move(0, 0);
    w.resize(w.width(), 240);
    // The starting height is read back instead of being assumed to be 240, since a widget's size
    // limits can change what resize asks for. If it is 240, showing the note must give 240 + 300 +
    // the editor's top margin + 2.
    const int before = w.height();
    const int top = w.getEditArea()->topMargin();
    w.toggleEditArea();
    QVERIFY(w.isNoteShown());
    QVERIFY(w.getEditArea()->isVisible());
    QCOMPARE(w.height(), before + 300 + top + 2);
    w.toggleEditArea();
    QVERIFY(!w.isNoteShown());
    QVERIFY(w.getEditArea()->isHidden());
    QVERIFY(w.getTableView()->isVisible());
    // The cast makes sure that QWidget's own window() is called, which gives the top-level widget.
    // It shows that the grid still sits inside this window after the note has gone.
    QCOMPARE(static_cast<QWidget *>(w.getDataTable())->window(), &w);
    QVERIFY(w.getEditorHeight() >= 100);
    // The next show takes the remembered note height.
    const int hidden = w.height();
    // The height to expect is asked for after hiding, because the remembered note height need not
    // be the initial 300; only a floor of 100 is checked above.
    const int remembered = w.getEditorHeight();
    w.showEditArea();
    QCOMPARE(w.height(), hidden + remembered + top + 2);
    w.showEditArea(); // already shown: nothing happens
    QCOMPARE(w.height(), hidden + remembered + top + 2);
}

void TestDWinNote::showAndHideKeepHeightAndUnchangedFlag()
{
    DataWindow w(3, 10, nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Cleared only after the window is exposed, so that changes from the first showing do not
    // count and the flag reflects the toggles alone.
    w.setWindowChanged(false);
    const int before = w.height();
    // Each round toggles four times, show, hide, show, hide, and so ends hidden at the starting
    // height. A gain or loss of even one pixel per toggle pair would add up and fail in a later
    // round.
    for (int round = 0; round < 3; ++round) {
        w.toggleEditArea();
        QVERIFY(w.isNoteShown());
        const int shown = w.height();
        w.toggleEditArea();
        QCOMPARE(w.height(), before);
        // Showing the note is a matter of the view, so the data stays unchanged.
        QVERIFY(!w.isWindowChanged());
        w.toggleEditArea();
        QCOMPARE(w.height(), shown);
        w.toggleEditArea();
    }
    // A size the user gives the window is still a change.
    w.resize(w.width() + 30, w.height());
    QVERIFY(w.isWindowChanged());
}

void TestDWinNote::noteStaysOnTheScreen()
{
    DataWindow w(3, 10, nullptr);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QRect area = MPApplication::instance()->getScreenFrameFromWidget(&w);
    // Near the bottom of the screen, and too tall for the whole note below it.
    w.resize(w.width(), area.height() - 150);
    // With a screen area 1000 high, the window is 850 high and starts 100 down, which leaves about
    // 50 below it. That is less than the smallest note of 100, so growing downwards alone cannot
    // make room for the note.
    w.move(area.left(), area.top() + 100);
    const int before = w.height();
    w.toggleEditArea();
    // The frame is tested instead of the widget's own rectangle, so the title bar and borders must
    // be on the screen too.
    const QRect frame = MPApplication::windowFrameGeometry(&w);
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("frame %1,%2 %3x%4 in area %5x%6")
                                                  .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                  .arg(frame.height()).arg(area.width()).arg(area.height())));
    QVERIFY(w.getEditArea()->height() >= 100);
    w.toggleEditArea();
    QCOMPARE(w.height(), before);
}

// Shown from the Data menu on a window about as tall as the screen, the note
// makes the window no taller than a read of its data file gives back: saved
// and opened again (File > Open), it keeps its height, with the note shown.
void TestDWinNote::noteGrowsNoFurtherThanAReadGivesBack_data()
{
    // The value is the number of pixels left between the window's height and the greatest height
    // allowed, before the note is shown.
    QTest::addColumn<int>("spare");
    QTest::newRow("room for a small note") << 150;
    QTest::newRow("room for less than the smallest note") << 60;
    QTest::newRow("no room") << 0;
}

void TestDWinNote::noteGrowsNoFurtherThanAReadGivesBack()
{
    QFETCH(int, spare);
    MPApplication *app = MPApplication::instance();
    DataWindow *w = app->createNewDataWindow(3, 10, true, false);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect area = app->getScreenFrameFromWidget(w);
    // Asking for twice the height of the screen area makes the clamp take effect, so what comes
    // back is the greatest height it allows. The window then starts exactly the spare amount below
    // that.
    const int tallest = clampedWindowSize(QSize(w->width(), area.height() * 2)).height();
    w->resize(w->width(), tallest - spare);
    w->move(area.topLeft());
    // The menu action is triggered without naming a window, so this one is made active first.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    app->getMenuItemAction(MenuActionIds::ShowPostedNote)->trigger();
    QVERIFY(w->isNoteShown());
    QTRY_VERIFY(w->getEditArea()->isVisible());
    QVERIFY2(w->height() <= tallest, qPrintable(QStringLiteral("%1 > %2").arg(w->height()).arg(tallest)));
    // The note keeps its smallest height even where the window cannot grow by that much. With 60
    // to spare, at least 40 of the note's 100 pixels have to come out of the space the grid had.
    QVERIFY(w->getEditArea()->height() >= 100);
    const QSize shown = w->size();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tall.qda"));
    QCOMPARE(saveAsBinary(w, path, DataFile::CurrentVersion, false), 0);
    // The size is already stored and the file written, so the window can go. It is closed before
    // the file is opened, so that it is not the front window found below.
    w->closeWindow(MP::DiscardChanges);
    // OpenAFile returns false here when the file was opened, the reverse of what the name may
    // suggest.
    QVERIFY(!OpenAFile(path, false, false, false));
    auto *read = qobject_cast<DataWindow *>(app->findNthFrontWindowOfType(0, DataWindowType, false, true));
    // The cast gives null if no data window was found, and the second condition rules out taking
    // the first window for the one read from the file.
    QVERIFY(read && read != w);
    QVERIFY(QTest::qWaitForWindowExposed(read));
    QCOMPARE(read->size(), shown);
    read->closeWindow(MP::DiscardChanges);
}

// A note lives in two places, the editor's document and the window's posted text. Typing changes
// only the first and sets the changed flag; hiding the editor copies the text into the second.
void TestDWinNote::editsMarkChangedAndHideKeepsText()
{
    DataWindow w(3, 10, nullptr);
    showNoteFocused(w);
    // Only the typing below is to count.
    w.setWindowChanged(false);
    QTest::keyClicks(w.getEditArea()->getEditor(), "remember me");
    QVERIFY(w.isWindowChanged());
    QVERIFY(w.getPostedNoteText().isEmpty()); // taken when the editor hides
    w.hideEditArea();
    QCOMPARE(w.getPostedNoteText(), QStringLiteral("remember me"));
}

void TestDWinNote::hiddenEditorLeavesWindowUnchanged()
{
    DataWindow w(3, 10, nullptr);
    w.showEditArea();
    w.hideEditArea();
    w.setWindowChanged(false);
    // Text that reaches a hidden editor is not an edit of the window.
    w.getEditArea()->setText(QStringLiteral("loaded"), false);
    QVERIFY(!w.isWindowChanged());
}

void TestDWinNote::undoActsOnNoteWhenFocused()
{
    auto w = makeFixtureWindow();
    // This puts one step on the window's stack before the note is touched, so the stack index
    // tells which of the two an undo acted on: 1 means the data change still stands, 0 that it was
    // taken back.
    w->buildCellDataChange(0, 0, 42.0, true);
    QCOMPARE(w->undoStack()->count(), 1);
    showNoteFocused(*w);
    QTest::keyClicks(w->getEditArea()->getEditor(), "abc");
    // The three typed letters form one undo step in the text document, so a single undo empties
    // the note.
    w->doUndo();
    QCOMPARE(w->getEditArea()->getText(), QString());
    QCOMPARE(w->undoStack()->index(), 1); // the data change stays
    QCOMPARE(w->getColumn(0)->getDataValue(0), 42.0);
    w->doRedo();
    QCOMPARE(w->getEditArea()->getText(), QStringLiteral("abc"));
    // With nothing left to undo in the note the data is still not touched.
    w->doUndo();
    w->doUndo();
    QCOMPARE(w->undoStack()->index(), 1);

    // Without the editor's focus undo goes to the window's stack.
    w->getTableView()->setFocus();
    QTRY_VERIFY(!w->getEditArea()->isEditorInFocus());
    w->doUndo();
    QCOMPARE(w->undoStack()->index(), 0);
    // The fixture's column 0 starts with 0.25, which the window's undo brings back in place of 42.
    QCOMPARE(w->getColumn(0)->getDataValue(0), 0.25);
}

void TestDWinNote::selectAllAndClipboardOnNote()
{
    DataWindow w(3, 10, nullptr);
    showNoteFocused(w);
    QTest::keyClicks(w.getEditArea()->getEditor(), "note text");
    w.doSelectAll();
    QCOMPARE(w.getEditArea()->getEditor()->textCursor().selectedText(), QStringLiteral("note text"));
    w.doCopy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("note text"));
    // Clearing removes the selected text without touching the clipboard, which still holds the
    // copy made above. That is why the two pastes that follow give the text twice.
    w.doClear();
    QCOMPARE(w.getEditArea()->getText(), QString());
    w.doPaste();
    w.doPaste();
    QCOMPARE(w.getEditArea()->getText(), QStringLiteral("note textnote text"));
    w.doSelectAll();
    w.doCut();
    QCOMPARE(w.getEditArea()->getText(), QString());
    // Cutting, unlike clearing, replaces the clipboard, which now holds the doubled text.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("note textnote text"));
}

void TestDWinNote::selectAllOnGridSelectsEveryCell_data()
{
    QTest::addColumn<bool>("noteShown");
    QTest::newRow("note hidden") << false;
    QTest::newRow("note shown, grid focused") << true;
}

void TestDWinNote::selectAllOnGridSelectsEveryCell()
{
    QFETCH(bool, noteShown);
    MessageCatcher messages;
    DataWindow w(4, 30, nullptr);
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    if (noteShown) {
        w.showEditArea();
        // The note needs some text, because an empty editor can never show a selection and the
        // last check would then pass even if the command had gone to the note.
        QTest::keyClicks(w.getEditArea()->getEditor(), "kept");
        w.getTableView()->setFocus();
        QTRY_VERIFY(!w.getEditArea()->isEditorInFocus());
    }
    w.doSelectAll();
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));
    const DataTableCellRange range = w.getDataTable()->getSelectionRange();
    QCOMPARE(range.topLeft(), DataTableCell(0, 0));
    // Cells count from zero with the row first, so 4 columns by 30 rows end at (29, 3).
    QCOMPARE(range.bottomRight(), DataTableCell(29, 3));
    if (noteShown)
        QVERIFY(!w.getEditArea()->getEditor()->textCursor().hasSelection());
}

void TestDWinNote::findInNote()
{
    // This is a reference into the application's settings, so the assignments below change what
    // doFind reads. The copy holds the values that are put back at the end.
    FindDialogSettings &find = MPApplication::instance()->miscSettings().find;
    const FindDialogSettings saved = find;
    find = FindDialogSettings();
    find.findText = QStringLiteral("gamma");
    DataWindow w(3, 10, nullptr);
    showNoteFocused(w);
    QTest::keyClicks(w.getEditArea()->getEditor(), "alpha gamma");
    // Typing leaves the cursor at the end of the text. It goes back to the start so that the word
    // lies ahead of it; "alpha " takes six characters, so the match begins at position 6.
    w.getEditArea()->setCursorPosition(0, false, true);
    w.doFind(true);
    QCOMPARE(w.getEditArea()->getEditor()->textCursor().selectionStart(), 6);
    find = saved;
}

void TestDWinNote::noteReachesEditorThroughSignal()
{
    DataWindow w(3, 10, nullptr);
    // The getter returns a reference, so this changes the window's text directly and tells nobody.
    // The signal has to be emitted by hand for the change to be announced.
    w.getPostedNoteText() = QStringLiteral("from the file");
    emit w.DWPostedNoteChanged(true);
    QCOMPARE(w.getEditArea()->getText(), QStringLiteral("from the file"));
    // Text that was loaded must not be undoable, or the first undo in the editor would wipe the
    // note.
    QVERIFY(!w.getEditArea()->getEditor()->document()->isUndoAvailable());
    QVERIFY(!w.isWindowChanged());
}

void TestDWinNote::editorMadeAtFirstUseHoldsThePostedNote_data()
{
    QTest::addColumn<bool>("madeFirst");
    QTest::addColumn<QString>("note");
    QTest::newRow("no note, made late") << false << QString();
    QTest::newRow("note, made late") << false << QStringLiteral("from the file\nsecond line");
    QTest::newRow("note, made before it came") << true << QStringLiteral("from the file\nsecond line");
}

void TestDWinNote::editorMadeAtFirstUseHoldsThePostedNote()
{
    QFETCH(bool, madeFirst);
    QFETCH(QString, note);
    DataWindow w(3, 10, nullptr);
    // A new window has no editor until its note is used.
    QVERIFY(w.findChildren<editor_area *>().isEmpty());
    if (madeFirst)
        QVERIFY(w.getEditArea() != nullptr);
    w.getPostedNoteText() = note;
    emit w.DWPostedNoteChanged(!note.isEmpty());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.showEditArea();
    QVERIFY(w.isNoteShown());
    // Exactly one editor may exist, whether it was made before the note came or only when it was
    // shown.
    QCOMPARE(w.findChildren<editor_area *>().size(), 1);
    QVERIFY(w.getEditArea()->isVisible());
    QCOMPARE(w.getEditArea()->getText(), note);
    QCOMPARE(w.currentNoteText(), note);
    QVERIFY(!w.getEditArea()->getEditor()->document()->isUndoAvailable());
    QVERIFY(!w.isWindowChanged());
    // Hiding takes the editor's text back into the window. Text that was not edited must come back
    // the same, line break included, and must not mark the window as changed.
    w.hideEditArea();
    QCOMPARE(w.getPostedNoteText(), note);
    QVERIFY(!w.isWindowChanged());
}

void TestDWinNote::viewStatePendingUntilCleared()
{
    DataWindow w(5, 20, nullptr);
    const DWinView view = sampleView();
    w.setDFileView(view);
    QVERIFY(w.isDFileViewPending());
    // The window is never shown in this test, so the state is only held and read back, not
    // applied.
    QCOMPARE(w.getDFileView().horizontalSplitSize, 150);
    QCOMPARE(w.getDFileView().viewAnchors, view.viewAnchors);
    QCOMPARE(w.getDFileView().columnWidths, view.columnWidths);
    QCOMPARE(w.getDFileView().currentCell, DataTableCell(4, 1));
    w.clearDFileView();
    QVERIFY(!w.isDFileViewPending());
    // Clearing must empty the stored view as well as drop the pending flag, so that no old anchors
    // or widths remain to be used.
    QVERIFY(w.getDFileView().viewAnchors.isEmpty());
    QVERIFY(w.getDFileView().columnWidths.isEmpty());
    QVERIFY(!w.getDFileView().horizontalSplit);
}

void TestDWinNote::copyTakesNoteAndViewState()
{
    DataWindow source(3, 10, nullptr);
    source.resize(600, 400);
    source.setCurrentCellCmd(DataTableCell(2, 1), false, false);
    source.getPostedNoteText() = QStringLiteral("kept note");
    // Unsaved edits in a shown editor travel with the copy too.
    source.showEditArea();
    // This changes only the editor; the posted text still says "kept note", because it is taken
    // over when the editor hides. The copy therefore has to look at the open editor to get the
    // newer text.
    source.getEditArea()->setText(QStringLiteral("edited note"), false);
    DataWindow copy(source, nullptr);
    QCOMPARE(copy.getPostedNoteText(), QStringLiteral("edited note"));
    QCOMPARE(copy.getEditArea()->getText(), QStringLiteral("edited note"));
    QVERIFY(copy.isDFileViewPending());
    QCOMPARE(copy.getDFileView().note, QStringLiteral("edited note"));
    QCOMPARE(copy.getDFileView().windowRect.size(), source.size());
    // The copy takes over the size of its source but not its position on the screen.
    QCOMPARE(copy.getDFileView().windowRect.topLeft(), QPoint(0, 0));
    QCOMPARE(copy.getDFileView().currentCell, DataTableCell(2, 1));
    QVERIFY(!copy.isWindowChanged());
}

void TestDWinNote::copyOfNeverShownWindowKeepsItsPendingState()
{
    DataWindow source(5, 20, nullptr);
    source.setDFileView(sampleView());
    DataWindow copy(source, nullptr);
    QVERIFY(copy.isDFileViewPending());
    QCOMPARE(copy.getDFileView().horizontalSplit, true);
    QCOMPARE(copy.getDFileView().horizontalSplitSize, 150);
    QCOMPARE(copy.getDFileView().viewAnchors, sampleView().viewAnchors);
    QCOMPARE(copy.getDFileView().rowHeights, sampleView().rowHeights);
    // The source was never shown, so its view exists only as pending state. The copy must pass on
    // that 700 by 500 size and not the size the source widget happens to have.
    QCOMPARE(copy.getDFileView().windowRect.size(), QSize(700, 500));
}

void TestDWinNote::mergedFileNoteIsPartOfTheStep_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("fileNote");
    QTest::newRow("into an empty note") << QString() << QStringLiteral("file note");
    QTest::newRow("into a note with text") << QStringLiteral("old") << QStringLiteral("file note");
    QTest::newRow("a file without a note") << QStringLiteral("old") << QString();
}

// The note a merged data file brings goes in with its cells as one step:
// undo gives the note back exactly, redo the merged one, each shown in the
// editor.
void TestDWinNote::mergedFileNoteIsPartOfTheStep()
{
    QFETCH(QString, note);
    QFETCH(QString, fileNote);
    std::unique_ptr<DataWindow> w = makeFixtureWindow(40);
    w->getPostedNoteText() = note;
    // The posted text and the editor are both set, so they agree before the merge and each can be
    // checked after it.
    w->getEditArea()->setText(note, true);
    // Row 20 of column 0 is empty in the fixture, so its fill bit tells whether the merged value
    // is in place: set after the merge and redo, clear after undo.
    w->setCurrentCellCmd(DataTableCell(20, 0), true, false);
    w->clearUndoStack();
    QCOMPARE(mergeOneValueFile(*w, fileNote), 0);
    QVERIFY(w->columnRef(0).isFilled(20));
    const QString merged = w->getPostedNoteText();
    QCOMPARE(merged.contains(fileNote), true);
    QCOMPARE(merged.startsWith(note), true);
    // Every string contains and starts with an empty one, so the two checks above say little when
    // a note is missing. This one settles it: the note stays the same exactly when the file brings
    // none.
    QCOMPARE(merged == note, fileNote.isEmpty());
    QCOMPARE(w->getEditArea()->getText(), merged);
    QCOMPARE(w->undoStack()->count(), 1);

    w->undoStack()->undo();
    QVERIFY(!w->columnRef(0).isFilled(20));
    QCOMPARE(w->getPostedNoteText(), note);
    QCOMPARE(w->getEditArea()->getText(), note);
    w->undoStack()->redo();
    QVERIFY(w->columnRef(0).isFilled(20));
    QCOMPARE(w->getPostedNoteText(), merged);
    QCOMPARE(w->getEditArea()->getText(), merged);
}

void TestDWinNote::undoKeepsWhatWasTypedSince_data()
{
    // The last two columns give the whole note expected after undoing the merge and after redoing
    // it.
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("undone");
    QTest::addColumn<QString>("redone");
    // The note goes from "old\nfile note" to "new old\nfile note" by typing; undo leaves "new old"
    // and redo adds the line again.
    QTest::newRow("typed before the note") << true << QStringLiteral("new ") << QStringLiteral("new old")
                                           << QStringLiteral("new old\nfile note");
    // Here the typing joins the merged line as "file note more". Undo takes out the line break and
    // "file note" from the middle, leaving "old more", and redo appends them after that instead of
    // at their former place.
    QTest::newRow("typed after the merged lines")
        << false << QStringLiteral(" more") << QStringLiteral("old more")
        << QStringLiteral("old more\nfile note");
}

// Text typed into the open editor after a merge is the user's: undoing the
// merge takes out only the lines it brought, where they still stand, and
// redo puts them back at the end of the note.
void TestDWinNote::undoKeepsWhatWasTypedSince()
{
    QFETCH(bool, atStart);
    QFETCH(QString, typed);
    QFETCH(QString, undone);
    QFETCH(QString, redone);
    std::unique_ptr<DataWindow> w = makeFixtureWindow(40);
    w->getPostedNoteText() = QStringLiteral("old");
    w->getEditArea()->setText(QStringLiteral("old"), true);
    showNoteFocused(*w);
    w->setCurrentCellCmd(DataTableCell(20, 0), true, false);
    w->clearUndoStack();
    QCOMPARE(mergeOneValueFile(*w, QStringLiteral("file note")), 0);
    QCOMPARE(w->getEditArea()->getText(), QStringLiteral("old\nfile note"));

    // textCursor returns a copy, so moving it has no effect on the editor until it is handed back
    // with setTextCursor.
    QTextCursor cursor = w->getEditArea()->getEditor()->textCursor();
    cursor.movePosition(atStart ? QTextCursor::Start : QTextCursor::End);
    w->getEditArea()->getEditor()->setTextCursor(cursor);
    QTest::keyClicks(w->getEditArea()->getEditor(), typed);
    // currentNoteText includes what stands in the open editor, while the posted text is only
    // brought up to date on hiding.
    QCOMPARE(w->currentNoteText(), atStart ? typed + "old\nfile note" : "old\nfile note" + typed);

    // The stack is called directly because doUndo would go to the focused editor and take back the
    // typing. The typing is not on this stack, so the merge is the step undone.
    w->undoStack()->undo();
    QVERIFY(!w->columnRef(0).isFilled(20));
    QCOMPARE(w->getEditArea()->getText(), undone);
    w->undoStack()->redo();
    QVERIFY(w->columnRef(0).isFilled(20));
    QCOMPARE(w->getEditArea()->getText(), redone);
}

MP_TEST_MAIN(TestDWinNote)
#include "tst_dwinnote.moc"
