/*
 * Drives the text editor widget through its public methods and compares its text, cursor,
 * selection, menu and flags afterwards. Whatever would need a user or a file, such as the find
 * dialog, the message box and the opening and saving of notes, is replaced by static hooks that
 * answer at once. A guard object in the tests that set hooks takes them out again. The search
 * settings belong to the application and are shared by its editors, so they are reset before each
 * test. The clipboard is shared too, and tests that depend on its content set it first.
 */
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "support/MPTestMain.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>

#include <memory>

namespace
{

// "one two One\ntwone": "one" at 0, "One" at 8, the "one" inside "twone" at 14.
const char *const SearchText = "one two One\ntwone";

// Gives the labels in menu order and leaves out separators, so a test can compare the whole menu
// with one list. With enabledOnly set, items that are greyed out are dropped as well.
QStringList menuTexts(QMenu *menu, bool enabledOnly = false)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator() && (!enabledOnly || action->isEnabled()))
            texts << action->text();
    return texts;
}

// The -1 for "no selection" matches the found column of the search table, so one comparison covers
// both outcomes.
int selectionStart(const editor_area &area)
{
    const QTextCursor cursor = area.getEditor()->textCursor();
    return cursor.hasSelection() ? cursor.selectionStart() : -1;
}

// QTextCursor gives a line break inside a selection as U+2029 and not as "\n", so this suits
// selections within one line.
QString selectedText(const editor_area &area)
{
    return area.getEditor()->textCursor().selectedText();
}

// Puts back the built-in outside services after each test.
struct ServiceHooks {
    // The hooks are static and outlive the editor. A destructor removes them even when a failing
    // check returns early; left in place, lambdas that capture a test's local variables by
    // reference would be called after those are gone.
    ~ServiceHooks()
    {
        editor_area::setFindDialogRunner(nullptr);
        editor_area::setNoteFileOpener(nullptr);
        editor_area::setNoteFileSaver(nullptr);
        MPApplication::setMessageBoxHook(nullptr);
    }
};

} // namespace

class tst_EditorArea : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void constructionFlags_data();
    void constructionFlags();
    void setTextResetOrUndoable();
    void getTextNormalisesLineEnds();
    void findText_data();
    void findText();
    void findTextAboveCursorNeedsWrap();
    void doFindUsesDialogOnlyWhenNeeded();
    void doFindDialogRefusedKeepsSearch();
    void gutterWidthFollowsDigits_data();
    void gutterWidthFollowsDigits();
    void headerHidesAndRestoresGutter();
    void rowNumberBoxDrivesGutter();
    void contextMenuItems_data();
    void contextMenuItems();
    void customMenuSwitch();
    void clearRemovesSelectionOnly();
    void cutCopyPasteThroughClipboard();
    void signalsKeepState();
    void cursorPosition();
    void focusIsTracked();
    void blockedTabsChangeNothing();
    void failedSaveKeepsModifiedAndOpenAsks();
    void openAfterQuestion_data();
    void openAfterQuestion();

private:
    // Returns the live settings, not a copy: what a test writes here is what doFind and
    // doFindAgain use.
    FindDialogSettings &find() { return MPApplication::instance()->miscSettings().find; }
};

// Qt Test calls this before each test function and again before each data row, so a search text or
// option left by one test cannot steer the next.
void tst_EditorArea::init()
{
    SetDefaultFindDialogValues(find());
}

void tst_EditorArea::constructionFlags_data()
{
    QTest::addColumn<bool>("lineNumbers");
    QTest::addColumn<bool>("printButton");
    QTest::addColumn<bool>("customMenu");
    QTest::newRow("data window note") << false << false << true;
    QTest::newRow("designer form") << true << false << false;
    QTest::newRow("all on") << true << true << true;
}

void tst_EditorArea::constructionFlags()
{
    QFETCH(bool, lineNumbers);
    QFETCH(bool, printButton);
    QFETCH(bool, customMenu);
    editor_area area(lineNumbers, printButton, customMenu, QStringLiteral("start"), nullptr);
    // A child widget counts as visible only once its window is shown, and the loop over the
    // buttons below relies on isVisible.
    area.show();
    QCOMPARE(area.getText(), QStringLiteral("start"));
    QCOMPARE(area.getRowNumberCheckBox(), lineNumbers);
    QCOMPARE(area.isLineNumberAreaVisible(), lineNumbers);
    QCOMPARE(area.isCustomMenuActive(), customMenu);
    QCOMPARE(area.getEditor()->contextMenuPolicy(), customMenu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    QCOMPARE(area.isPrintButtonVisible(), printButton);
    // This is the name before anything was opened or saved; both replace it later.
    QCOMPARE(area.getFileName(), QStringLiteral("Untitled Text"));
    QVERIFY(!area.modified());
    QVERIFY(area.isHeaderVisible());
    QCOMPARE(area.topMargin(), 5);
    QCOMPARE(area.bottomMargin(), 5);
    QStringList buttons;
    // The print button may exist without being shown, so hidden buttons are passed over. The
    // comparison also fixes the order of the buttons.
    for (QPushButton *button : area.findChildren<QPushButton *>())
        if (button->isVisible())
            buttons << button->text();
    QStringList expected{QStringLiteral("Open..."), QStringLiteral("Save As...")};
    if (printButton)
        expected << QStringLiteral("Print...");
    QCOMPARE(buttons, expected);
    QCOMPARE(area.findChild<QCheckBox *>()->text(), QStringLiteral("Show Row Numbers"));
}

void tst_EditorArea::setTextResetOrUndoable()
{
    editor_area area(false, false, false, QStringLiteral("old"), nullptr);
    // With false the new text replaces the old one as a single edit: it marks the document
    // modified, and one undo brings back all of "old".
    area.setText(QStringLiteral("new text"), false);
    QCOMPARE(area.getText(), QStringLiteral("new text"));
    QCOMPARE(area.getCursorPosition(), 0);
    QVERIFY(area.modified());
    area.undo();
    QCOMPARE(area.getText(), QStringLiteral("old"));
    area.redo();
    QCOMPARE(area.getText(), QStringLiteral("new text"));

    // With true the text is a fresh start: not modified and with an empty undo history, so the
    // undo at the end has nothing to take back.
    area.setText(QStringLiteral("reset"), true);
    QCOMPARE(area.getText(), QStringLiteral("reset"));
    QVERIFY(!area.modified());
    QVERIFY(!area.isModified());
    QVERIFY(!area.getEditor()->document()->isUndoAvailable());
    area.undo();
    QCOMPARE(area.getText(), QStringLiteral("reset"));
}

void tst_EditorArea::getTextNormalisesLineEnds()
{
    editor_area area(false, false, false, QString(), nullptr);
    // The pair "\r\n" is one line end, not two, and a lone "\r" counts as one as well, so four
    // lines come out of three different endings.
    area.setText(QStringLiteral("a\r\nb\rc\nd"), true);
    QCOMPARE(area.getText(), QStringLiteral("a\nb\nc\nd"));
}

void tst_EditorArea::findText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("wholeWords");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("found"); // start of the selection, -1 for none
    QTest::newRow("first from the start") << "one" << 0 << true << false << false << false << 0;
    QTest::newRow("case sensitive skips one") << "One" << 0 << true << false << false << false << 8;
    // Starting at 1 passes the "one" at 0. Ignoring case, the next match is "One" at 8; the row
    // below respects case and has to go on to 14.
    QTest::newRow("any case finds One next") << "one" << 1 << false << false << false << false << 8;
    QTest::newRow("inside a word") << "one" << 1 << true << false << false << false << 14;
    // From 1 on there is "One", which differs in case, and "twone", which is not a whole word.
    // Without wrapping nothing is left; the next row wraps and finds the "one" at 0.
    QTest::newRow("whole words only, no wrap") << "one" << 1 << true << true << false << false << -1;
    QTest::newRow("whole words only, wrapped") << "one" << 1 << true << true << false << true << 0;
    // The text is 17 characters long, so 17 is its end. Going back, the "one" inside "twone" comes
    // first, and the whole word rule in the next row skips it.
    QTest::newRow("backward from the end") << "one" << 17 << true << false << true << false << 14;
    QTest::newRow("backward whole words") << "one" << 17 << true << true << true << false << 0;
    // There is no "twone" before position 3, so the search goes on from the end and finds it at
    // 12.
    QTest::newRow("backward wraps to the end") << "twone" << 3 << true << false << true << true << 12;
    QTest::newRow("absent even wrapped") << "three" << 5 << false << false << false << true << -1;
    QTest::newRow("empty text") << "" << 0 << false << false << false << true << -1;
}

void tst_EditorArea::findText()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, wholeWords);
    QFETCH(bool, backward);
    QFETCH(bool, wrap);
    QFETCH(int, found);
    editor_area area(false, false, false, QString::fromLatin1(SearchText), nullptr);
    area.setCursorPosition(from, false, true);
    // The return value and the selection have to agree: true with the match selected, false with
    // no selection at all.
    QCOMPARE(area.findText(text, caseSensitive, wholeWords, backward, wrap), found >= 0);
    QCOMPARE(selectionStart(area), found);
    // Case is ignored here because a search for "one" may select "One". The start position above
    // already tells which match it was.
    if (found >= 0)
        QCOMPARE(selectedText(area).compare(text, Qt::CaseInsensitive), 0);
    else if (!wrap || text.isEmpty())
        QCOMPARE(area.getCursorPosition(), from); // a failed search leaves the cursor
    else // a wrapped search that fails stops where it wrapped to
        QCOMPARE(area.getCursorPosition(), backward ? int(strlen(SearchText)) : 0);
}

// The shared settings, case sensitive, whole words, forward: "beta" occurs
// only before the cursor.
void tst_EditorArea::findTextAboveCursorNeedsWrap()
{
    ServiceHooks hooks;
    editor_area area(false, false, false, QStringLiteral("beta\nalpha gamma"), nullptr);
    find().findText = QStringLiteral("beta");
    find().wrapSearch = false;
    // Position 6 lies inside "alpha", after the "beta" at 0 to 3, so a forward search can reach it
    // only by wrapping.
    area.setCursorPosition(6, false, true);
    // The counter runs on through the whole program, so the test compares with its value before
    // the search and not with zero.
    const int beeps = GetBeepCount();
    QVERIFY(!area.doFindAgain());
    QCOMPARE(selectionStart(area), -1);
    QCOMPARE(GetBeepCount(), beeps + 1);
    find().wrapSearch = true;
    QVERIFY(area.doFindAgain());
    QCOMPARE(selectionStart(area), 0);
    QCOMPARE(GetBeepCount(), beeps + 1); // found: no beep
}

void tst_EditorArea::doFindUsesDialogOnlyWhenNeeded()
{
    ServiceHooks hooks;
    int dialogs = 0;
    // Stands in for the dialog: it fills in the settings as a user would, and its true means the
    // dialog was accepted. Counting the calls shows when doFind asks and when it goes straight to
    // the search.
    editor_area::setFindDialogRunner([&dialogs](FindDialogSettings &settings, QWidget *) {
        ++dialogs;
        settings.findText = QStringLiteral("two");
        settings.matchCase = false;
        settings.wholeWord = false;
        return true;
    });
    editor_area area(false, false, false, QString::fromLatin1(SearchText), nullptr);
    // Without this the search text would decide the outcome: doFind(true) shows the dialog only if
    // there is no text to repeat.
    find().findText.clear();
    // Find again without a stored search text asks like Find.
    QVERIFY(area.doFind(true));
    QCOMPARE(dialogs, 1);
    QCOMPARE(selectionStart(area), 4);
    QCOMPARE(find().findText, QStringLiteral("two")); // accepted: stored for every editor
    QCOMPARE(find().matchCase, false);
    // With a stored text Find Again searches on from the match at once.
    QVERIFY(area.doFind(true));
    QCOMPARE(dialogs, 1);
    QCOMPARE(selectionStart(area), 12); // inside "twone"
    // Nothing after it: the search wraps to the start.
    QVERIFY(area.doFind(false));
    QCOMPARE(dialogs, 2);
    QCOMPARE(selectionStart(area), 4);
}

void tst_EditorArea::doFindDialogRefusedKeepsSearch()
{
    ServiceHooks hooks;
    // Changes the settings and then refuses. The change must not reach the stored settings, so
    // doFind can take over the values of the dialog only after it was accepted.
    editor_area::setFindDialogRunner([](FindDialogSettings &settings, QWidget *) {
        settings.findText = QStringLiteral("ignored");
        return false;
    });
    editor_area area(false, false, false, QString::fromLatin1(SearchText), nullptr);
    find().findText = QStringLiteral("One");
    // Cancel searches nothing, though a text is stored.
    QVERIFY(!area.doFind(false));
    QCOMPARE(selectionStart(area), -1);
    QCOMPARE(find().findText, QStringLiteral("One"));
    // Now without a stored text: the result is the same, and a cancelled dialog counts as the
    // user's choice and not as a failed search, so there is no beep.
    find().findText.clear();
    const int beeps = GetBeepCount();
    QVERIFY(!area.doFind(false)); // nothing to search for, and no beep
    QCOMPARE(find().findText, QString());
    QCOMPARE(GetBeepCount(), beeps);
}

void tst_EditorArea::gutterWidthFollowsDigits_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("digits");
    // The rows sit on both sides of the steps from one digit to two and from two to three, where
    // the width has to change.
    QTest::newRow("1 line") << 1 << 1;
    QTest::newRow("9 lines") << 9 << 1;
    QTest::newRow("10 lines") << 10 << 2;
    QTest::newRow("99 lines") << 99 << 2;
    QTest::newRow("100 lines") << 100 << 3;
}

void tst_EditorArea::gutterWidthFollowsDigits()
{
    QFETCH(int, lines);
    QFETCH(int, digits);
    QStringList text;
    for (int i = 0; i < lines; ++i)
        text << QString::number(i);
    editor_area area(true, false, false, text.join(QLatin1Char('\n')), nullptr);
    simple_editor *editor = area.getEditor();
    QCOMPARE(editor->blockCount(), lines);
    // The width is one "9" per digit of the last line number plus 6 pixels. With a font whose "9"
    // is 7 pixels wide, 100 lines give 3 * 7 + 6 = 27.
    const int expected = digits * editor->fontMetrics().horizontalAdvance(QLatin1Char('9')) + 6;
    QCOMPARE(editor->lineNumberAreaWidth(), expected);
    // The text starts right of the gutter.
    const int textLeft = editor->viewport()->x();
    area.setLineNumberAreaVisible(false);
    QCOMPARE(editor->lineNumberAreaWidth(), 0);
    QCOMPARE(textLeft - editor->viewport()->x(), expected);
}

void tst_EditorArea::headerHidesAndRestoresGutter()
{
    // The gutter goes away with the header, and its earlier state is remembered for when the
    // header returns.
    editor_area area(true, false, false, QString(), nullptr);
    area.setHeaderVisible(false);
    QVERIFY(!area.isHeaderVisible());
    QVERIFY(!area.isLineNumberAreaVisible());
    area.setHeaderVisible(true);
    QVERIFY(area.isLineNumberAreaVisible());

    // A gutter that was hidden stays hidden when the header comes back.
    area.setLineNumberAreaVisible(false);
    area.setHeaderVisible(false);
    area.setHeaderVisible(true);
    QVERIFY(!area.isLineNumberAreaVisible());
}

void tst_EditorArea::rowNumberBoxDrivesGutter()
{
    editor_area area(false, false, false, QString(), nullptr);
    // Setting the box from code must act like a click: the gutter follows it in both directions.
    area.setRowNumberCheckBox(true);
    QVERIFY(area.isLineNumberAreaVisible());
    QVERIFY(area.getRowNumberCheckBox());
    area.setRowNumberCheckBox(false);
    QVERIFY(!area.isLineNumberAreaVisible());
}

void tst_EditorArea::contextMenuItems_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("print");
    QTest::addColumn<QStringList>("items");
    // The text on the clipboard: Paste is offered only with one.
    QTest::addColumn<QString>("clipboard");
    // The labels are compared exactly, so the blank after "Undo" and "Redo" is part of them.
    const QStringList editable{"Undo ", "Redo ", "Cut", "Copy", "Paste", "Clear", "Find...", "Find Again",
                               "Select All"};
    QTest::newRow("editable") << false << false << editable << "pasted";
    QTest::newRow("editable, the clipboard empty") << false << false << editable << "";
    // The list is copied first because << adds to its left side, and editable is used again as it
    // is.
    QTest::newRow("editable with print") << false << true << (QStringList(editable) << "Print...") << "pasted";
    QTest::newRow("read-only") << true << false << QStringList{"Copy", "Find...", "Find Again", "Select All"}
                               << "pasted";
    QTest::newRow("read-only with print")
        << true << true << QStringList{"Copy", "Find...", "Find Again", "Select All", "Print..."} << "pasted";
}

void tst_EditorArea::contextMenuItems()
{
    QFETCH(bool, readOnly);
    QFETCH(bool, print);
    QFETCH(QStringList, items);
    QFETCH(QString, clipboard);
    // The clipboard holds whatever ran before, so both cases set it explicitly: emptied for the
    // row that expects Paste to be disabled, filled for the others.
    if (clipboard.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(clipboard);
    editor_area area(false, print, true, QStringLiteral("some text"), nullptr);
    area.setReadOnly(readOnly);
    // The caller owns the menu, and the unique_ptr deletes it at the end of the test. It is never
    // opened; its actions are read directly.
    std::unique_ptr<QMenu> menu(area.createContextMenu());
    QCOMPARE(menuTexts(menu.get()), items);
    // Nothing selected, nothing to undo: only the items that need neither,
    // and Paste with a text to paste.
    QStringList enabled{"Find...", "Find Again", "Select All"};
    // Paste stands before Find in the menu, so it goes to the front of the expected list. A
    // read-only editor has no Paste item at all, whatever the clipboard holds.
    if (!readOnly && !clipboard.isEmpty())
        enabled.prepend("Paste");
    if (print)
        enabled << "Print...";
    QCOMPARE(menuTexts(menu.get(), true), enabled);
}

void tst_EditorArea::customMenuSwitch()
{
    editor_area area(false, false, false, QString(), nullptr);
    area.setCustomMenuActive(true);
    // Under CustomContextMenu Qt sends a signal for a right click instead of showing the editor's
    // own menu, so the policy decides which of the two menus appears.
    QCOMPARE(area.getEditor()->contextMenuPolicy(), Qt::CustomContextMenu);
    area.setCustomMenuActive(false);
    QCOMPARE(area.getEditor()->contextMenuPolicy(), Qt::DefaultContextMenu);
    QVERIFY(!area.isCustomMenuActive());
}

void tst_EditorArea::clearRemovesSelectionOnly()
{
    editor_area area(false, false, false, QStringLiteral("keep this"), nullptr);
    // Despite its name this does not empty the editor: with nothing selected the text stays.
    area.clear(); // nothing selected
    QCOMPARE(area.getText(), QStringLiteral("keep this"));
    area.setCursorPosition(4, false, true);
    QTextCursor cursor = area.getEditor()->textCursor();
    // Moving with KeepAnchor selects from 4 to 9, which is " this" with its leading blank. The
    // result is therefore "keep" without a blank at the end.
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    area.getEditor()->setTextCursor(cursor);
    area.clear();
    QCOMPARE(area.getText(), QStringLiteral("keep"));
}

void tst_EditorArea::cutCopyPasteThroughClipboard()
{
    editor_area area(false, false, false, QStringLiteral("abc def"), nullptr);
    // A known text makes it visible if copying an empty selection wrote to the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    area.copy(); // nothing selected: the clipboard keeps its text
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
    area.setCursorPosition(0, false, true);
    // The search is used to select "abc" for the cut, since a match is left selected.
    QVERIFY(area.findText(QStringLiteral("abc"), true, true, false, false));
    area.cut();
    QCOMPARE(area.getText(), QStringLiteral(" def"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
    // After the cut the text is " def", so 4 is its end and the paste goes behind it.
    area.setCursorPosition(4, false, true);
    area.paste();
    QCOMPARE(area.getText(), QStringLiteral(" defabc"));
    area.selectAll();
    area.copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" defabc"));
}

void tst_EditorArea::signalsKeepState()
{
    editor_area area(false, false, false, QStringLiteral("text"), nullptr);
    // The spies are attached after construction, so the signals of the first text are not counted.
    QSignalSpy changed(&area, &editor_area::textChanged);
    QSignalSpy copy(&area, &editor_area::copyAvailable);
    QSignalSpy undo(&area, &editor_area::undoAvailable);
    QVERIFY(!area.isUndoAvailable());
    area.getEditor()->insertPlainText(QStringLiteral("more "));
    QVERIFY(changed.count() >= 1);
    QVERIFY(area.modified());
    QVERIFY(area.isUndoAvailable());
    // The last signal carries the current state, which has to match what isUndoAvailable reports.
    QCOMPARE(undo.last().at(0).toBool(), true);
    area.selectAll();
    QVERIFY(area.isCopyAvailable());
    QCOMPARE(copy.last().at(0).toBool(), true);
    // Moving the cursor drops the selection, and with it the possibility to copy.
    area.setCursorPosition(0, false, true);
    QVERIFY(!area.isCopyAvailable());
    area.undo();
    // The insertion was the only edit, so one undo uses up the history and makes redo possible.
    QVERIFY(!area.isUndoAvailable());
    QVERIFY(area.isRedoAvailable());
}

void tst_EditorArea::cursorPosition()
{
    editor_area area(false, false, false, QStringLiteral("abcdef"), nullptr);
    // With true as the second argument the character after the position is selected: at 3 in
    // "abcdef" that is "d".
    area.setCursorPosition(3, true, true);
    QCOMPARE(selectedText(area), QStringLiteral("d"));
    // A negative position becomes 0, as one past the end becomes the end below. Neither is an
    // error.
    area.setCursorPosition(-5, false, true);
    QCOMPARE(area.getCursorPosition(), 0);
    QCOMPARE(selectionStart(area), -1);
    area.setCursorPosition(99, false, true); // past the end: at the end
    QCOMPARE(area.getCursorPosition(), 6);
}

void tst_EditorArea::focusIsTracked()
{
    QWidget window;
    // Both children belong to the window on the stack and are deleted with it.
    auto *area = new editor_area(false, false, false, QString(), &window);
    auto *other = new QPushButton(&window);
    other->move(0, 300);
    window.resize(400, 400);
    window.show();
    // A widget gets keyboard focus only in the active window, and activation comes from the window
    // system later, so the test waits for it.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy focus(area, &editor_area::editorFocusChanged);
    // The focus starts on the button, so that giving it to the editor is a real change that has to
    // be signalled.
    other->setFocus();
    QVERIFY(!area->isEditorInFocus());
    area->setEditorFocus();
    QTRY_VERIFY(area->isEditorInFocus());
    QVERIFY(focus.count() >= 1);
    other->setFocus();
    QTRY_VERIFY(!area->isEditorInFocus());
}

void tst_EditorArea::blockedTabsChangeNothing()
{
    QWidget window;
    auto *area = new editor_area(false, false, false, QStringLiteral("ab"), &window);
    // A second widget that accepts the focus is needed: without one, a Tab that moved the focus on
    // would have nowhere to go and the test could not notice it.
    new QPushButton(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    area->setEditorFocus();
    QTRY_VERIFY(area->isEditorInFocus());
    // The cursor sits between the two letters, so a tab that gets through would show up as "a\tb".
    area->setCursorPosition(1, false, true);
    area->setAllowEditorTabs(false);
    // The blocked keys are swallowed: they neither insert a tab nor move the focus to the button.
    QTest::keyClick(area->getEditor(), Qt::Key_Tab);
    QTest::keyClick(area->getEditor(), Qt::Key_Backtab);
    QCOMPARE(area->getText(), QStringLiteral("ab"));
    QVERIFY(area->isEditorInFocus());
    area->setAllowEditorTabs(true);
    QTest::keyClick(area->getEditor(), Qt::Key_Tab);
    QCOMPARE(area->getText(), QStringLiteral("a\tb"));
}

void tst_EditorArea::failedSaveKeepsModifiedAndOpenAsks()
{
    ServiceHooks hooks;
    int saves = 0;
    // For the saver, as for savefile and openfile, true means that it did not happen.
    editor_area::setNoteFileSaver([&saves](const QString &, QString &) {
        ++saves;
        return true; // cancelled or failed
    });
    int questions = 0;
    // Answers the message box with Cancel without showing it, and counts how often the user would
    // have been asked.
    MPApplication::setMessageBoxHook([&questions](QMessageBox &) {
        ++questions;
        return int(QMessageBox::Cancel);
    });
    editor_area area(false, false, false, QString(), nullptr);
    area.getEditor()->insertPlainText(QStringLiteral("edited"));
    QVERIFY(area.savefile());
    QCOMPARE(saves, 1);
    QVERIFY(area.modified());
    // The failed save left the document modified, so opening has to ask before it throws the text
    // away.
    QVERIFY(area.openfile()); // asks, and Cancel ends it
    QCOMPARE(questions, 1);
    QCOMPARE(area.getText(), QStringLiteral("edited"));

    // This saver succeeds and returns a name made from the text it was given, which shows both
    // that the text was passed in and that the name was taken over.
    editor_area::setNoteFileSaver([](const QString &text, QString &name) {
        name = QStringLiteral("saved ") + text;
        return false;
    });
    QVERIFY(!area.savefile());
    QVERIFY(!area.modified());
    QCOMPARE(area.getFileName(), QStringLiteral("saved edited"));
}

void tst_EditorArea::openAfterQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("opened");
    QTest::newRow("save first") << int(QMessageBox::Save) << false << 1 << true;
    // A save that was cancelled or failed keeps the unsaved text.
    QTest::newRow("save first, save fails") << int(QMessageBox::Save) << true << 1 << false;
    // The saver would fail here, but the document still opens and no save is counted: Discard does
    // not call it at all.
    QTest::newRow("don't save") << int(QMessageBox::Discard) << true << 0 << true;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << 0 << false;
}

void tst_EditorArea::openAfterQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, saveFails);
    QFETCH(int, saves);
    QFETCH(bool, opened);
    ServiceHooks hooks;
    int saved = 0;
    // Stays 0 unless the opener runs, so it also tells whether the open dialog was reached.
    int maxChars = 0;
    editor_area::setNoteFileSaver([&saved, saveFails](const QString &, QString &) {
        ++saved;
        return saveFails;
    });
    // Stands in for the file dialog: it hands back text and name through its arguments and reports
    // success with false.
    editor_area::setNoteFileOpener([&maxChars](QString &text, int max, QString &name) {
        maxChars = max;
        text = QStringLiteral("from file\nline 2");
        name = QStringLiteral("notes");
        return false;
    });
    QString question;
    MPApplication::setMessageBoxHook([answer, &question](QMessageBox &box) {
        question = box.text();
        return answer;
    });
    editor_area area(false, false, false, QStringLiteral("old"), nullptr);
    // The cursor is at the start after construction, so the text becomes "changed old" and is
    // modified, which is what brings up the question.
    area.getEditor()->insertPlainText(QStringLiteral("changed "));
    // openfile returns true when nothing was opened, hence the negation.
    QCOMPARE(area.openfile(), !opened);
    QCOMPARE(question, QStringLiteral("Save changes in \"Edit Text\" before closing?"));
    QCOMPARE(saved, saves);
    if (opened) {
        QCOMPARE(maxChars, 900000000);
        QCOMPARE(area.getText(), QStringLiteral("from file\nline 2"));
        // The opened text counts as unmodified although it can be undone, unlike an undoable
        // setText, which marks the document modified.
        QVERIFY(!area.modified());
        QCOMPARE(area.getFileName(), QStringLiteral("notes"));
        area.undo(); // the opened text came in as one edit
        QCOMPARE(area.getText(), QStringLiteral("changed old"));
    } else {
        QCOMPARE(maxChars, 0); // the open dialog was never shown
        QCOMPARE(area.getText(), QStringLiteral("changed old"));
        QVERIFY(area.modified());
    }
}

// Supplies the main function that runs the class. The generated file after it defines the slots'
// meta-object, through which Qt Test finds the tests.
MP_TEST_MAIN(tst_EditorArea)
#include "tst_editorarea.moc"
