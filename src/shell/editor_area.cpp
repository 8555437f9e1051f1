/*
 * Puts a text editor under a header of buttons and adds find, note files, printing and a context
 * menu. The editor's signals go first to the relay slots, which record the new state in flags and
 * then emit the panel's own signal; the context menu is later built from those flags. The find
 * dialog and the file commands are functions held in variables that all panels share, and each use
 * tests whether one is set. The panel keeps its own modified flag beside the document's, and that
 * flag decides whether opening a file first asks about saving.
 */
#include "shell/editor_area.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/TextHelpers.h"
#include "resources/MenuStrings.h"
#include "resources/MiscStrings.h"
#include "shell/simple_editor.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

// Shared by all panels and empty until set; an empty function tests as false, which is how the
// code below notices that a command is not there.
editor_area::FindDialogRunner findDialogRunner;
// The commands the application installs, and the ones a test puts over them.
editor_area::NoteFileOpener installedOpener;
editor_area::NoteFileSaver installedSaver;
editor_area::NoteFileOpener noteFileOpener;
editor_area::NoteFileSaver noteFileSaver;

// Returns a reference, so what doFind writes through it is seen by the next search in any panel.
// The static fallback plays the same part while no application object exists.
FindDialogSettings &sharedFindSettings()
{
    static FindDialogSettings fallback;
    MPApplication *app = MPApplication::instance();
    return app != nullptr ? GetMiscSettings().find : fallback;
}

} // namespace

editor_area::editor_area(bool lineNumbers, bool printButtonShown, bool customMenuOn, const QString &text,
                         QWidget *parent)
    : QWidget(parent), editor(new simple_editor(lineNumbers, text, this)), mainLayout(new QVBoxLayout(this)),
      headerLayout(new QHBoxLayout), rowNumberBox(new QCheckBox(GetMiscString(MiscStrings::Misc296))),
      openButton(new QPushButton(GetMiscString(MiscStrings::Misc297))),
      saveButton(new QPushButton(GetMiscString(MiscStrings::Misc298))),
      printButton(new QPushButton(GetMiscString(MiscStrings::Misc299))), header(new QWidget(this)),
      fileName(GetMiscString(MiscStrings::Misc7)), lineNumbersWanted(lineNumbers), printShown(printButtonShown)
{
    headerLayout->setSpacing(20);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->addWidget(rowNumberBox);
    headerLayout->addStretch();
    headerLayout->addWidget(openButton);
    headerLayout->addWidget(saveButton);
    headerLayout->addWidget(printButton);
    // The check box and buttons were created without a parent; setting the layout makes header
    // their parent, so they are deleted with the panel.
    header->setLayout(headerLayout);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(11, 5, 11, 5);
    mainLayout->addWidget(header);
    mainLayout->addWidget(editor);
    // Done before the connections below, so the initial state does not run
    // setLineNumberAreaVisible, which would also ask for the keyboard focus.
    rowNumberBox->setChecked(lineNumbers);
    printButton->setVisible(printShown);

    connect(rowNumberBox, &QCheckBox::toggled, this, &editor_area::setLineNumberAreaVisible);
    connect(openButton, &QPushButton::released, this, &editor_area::openfile);
    connect(saveButton, &QPushButton::released, this, &editor_area::savefile);
    connect(printButton, &QPushButton::released, this, &editor_area::doPrint);
    connect(editor, &QPlainTextEdit::textChanged, this, &editor_area::relayTextChanged);
    connect(editor, &QPlainTextEdit::copyAvailable, this, &editor_area::relayCopyAvailable);
    connect(editor, &QPlainTextEdit::undoAvailable, this, &editor_area::relayUndoAvailable);
    connect(editor, &QPlainTextEdit::redoAvailable, this, &editor_area::relayRedoAvailable);
    connect(editor, &simple_editor::editorFocusChanged, this, &editor_area::editorFocusChanged);
    // customMenu is still false here, so this connects the menu when customMenuOn is true and
    // returns at once otherwise.
    setCustomMenuActive(customMenuOn);
}

void editor_area::setFindDialogRunner(FindDialogRunner runner)
{
    findDialogRunner = std::move(runner);
}

editor_area::FindDialogRunner editor_area::getFindDialogRunner()
{
    return findDialogRunner;
}

void editor_area::installNoteFileCommands(NoteFileOpener opener, NoteFileSaver saver)
{
    installedOpener = std::move(opener);
    installedSaver = std::move(saver);
}

void editor_area::setNoteFileOpener(NoteFileOpener opener)
{
    noteFileOpener = std::move(opener);
}

void editor_area::setNoteFileSaver(NoteFileSaver saver)
{
    noteFileSaver = std::move(saver);
}

// The flag is set before the signal, so a slot that asks modified() already gets true. Text put in
// by the program arrives here too, which is why setText and openfile clear the flag after the
// replacement, not before.
void editor_area::relayTextChanged()
{
    modifiedFlag = true;
    emit textChanged();
}

// The editor reports this state only when it changes, so the last value is kept for later
// questions. Undo and redo below work the same way.
void editor_area::relayCopyAvailable(bool value)
{
    copyAvailableFlag = value;
    emit copyAvailable(value);
}

void editor_area::relayUndoAvailable(bool value)
{
    undoAvailableFlag = value;
    emit undoAvailable(value);
}

void editor_area::relayRedoAvailable(bool value)
{
    redoAvailableFlag = value;
    emit redoAvailable(value);
}

// Runs when the check box is toggled and can also be called directly; a direct call leaves the
// check box as it is. The focus returns to the editor even when the gutter already has the wanted
// state, so typing can go on after a click on the box.
void editor_area::setLineNumberAreaVisible(bool visible)
{
    if (visible != editor->isLineNumberAreaVisible())
        editor->setLineNumberAreaVisible(visible);
    editor->setFocus(Qt::OtherFocusReason);
}

bool editor_area::isLineNumberAreaVisible() const
{
    return editor->isLineNumberAreaVisible();
}

void editor_area::setHeaderVisible(bool visible)
{
    // Protects lineNumbersWanted as well as saving work: a second hide in a row would read the
    // gutter already hidden and forget that it had been shown.
    if (visible == headerVisible)
        return;
    if (visible) {
        editor->setLineNumberAreaVisible(lineNumbersWanted);
    } else {
        // Hiding the header hides the gutter with it; showing it again puts
        // the gutter back as it was.
        lineNumbersWanted = editor->isLineNumberAreaVisible();
        editor->setLineNumberAreaVisible(false);
    }
    header->setVisible(visible);
    headerVisible = visible;
}

void editor_area::setPrintButtonVisible(bool visible)
{
    printButton->setVisible(visible);
    printShown = visible;
}

void editor_area::setCustomMenuActive(bool active)
{
    // Without this test a second activation would connect the signal again, and one right click
    // would then open two menus, while customMenuConnection could undo only the later connection.
    if (active == customMenu)
        return;
    if (active) {
        // The editor emits customContextMenuRequested only under this policy, so the policy and
        // the connection must change together.
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        customMenuConnection = connect(editor, &QWidget::customContextMenuRequested, this,
                                       &editor_area::doPopCustomContextMenu);
    } else {
        editor->setContextMenuPolicy(Qt::DefaultContextMenu);
        disconnect(customMenuConnection);
    }
    customMenu = active;
}

void editor_area::setReadOnly(bool readOnly)
{
    editor->setReadOnly(readOnly);
}

void editor_area::setRowNumberCheckBox(bool checked)
{
    // Works through the box's toggled signal, which shows or hides the gutter. If the box already
    // has this state, no signal comes and the gutter is not touched.
    rowNumberBox->setChecked(checked);
}

bool editor_area::getRowNumberCheckBox() const
{
    return rowNumberBox->isChecked();
}

bool editor_area::isModified() const
{
    return editor->document()->isModified();
}

QString editor_area::getText() const
{
    QString text = editor->toPlainText();
    return normalizeEOL(text);
}

void editor_area::replaceAllUndoable(const QString &text)
{
    // Inserting over a selection of the whole document keeps the undo history, which setPlainText
    // would drop. The edit is made on a separate cursor, so that cursor is handed to the editor at
    // the end to place the caret at the start.
    QTextCursor cursor(editor->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.movePosition(QTextCursor::Start);
    editor->setTextCursor(cursor);
}

void editor_area::setText(const QString &text, bool reset)
{
    if (!reset) {
        replaceAllUndoable(text);
        return;
    }
    editor->setPlainText(text);
    // setPlainText has just emitted textChanged, and relayTextChanged has set modifiedFlag, so
    // both states can be cleared only after it.
    editor->document()->setModified(false);
    modifiedFlag = false;
}

void editor_area::undo()
{
    editor->undo();
}

void editor_area::redo()
{
    editor->redo();
}

void editor_area::cut()
{
    editor->cut();
}

void editor_area::copy()
{
    editor->copy();
}

void editor_area::paste()
{
    editor->paste();
}

void editor_area::clear()
{
    QTextCursor cursor = editor->textCursor();
    // Unlike cut, this leaves the clipboard alone. Without a selection nothing changes.
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        editor->setTextCursor(cursor);
    }
}

void editor_area::selectAll()
{
    editor->selectAll();
}

bool editor_area::findText(const QString &text, bool caseSensitive, bool wholeWords, bool backward, bool wrap)
{
    if (text.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (backward)
        flags |= QTextDocument::FindBackward;
    // The search starts at the editor's cursor and selects what it finds, so repeating the call
    // moves on to the next match.
    if (editor->find(text, flags))
        return true;
    // With wrap a second search runs from the far end: from the start when searching forwards,
    // from the end when searching back. It can thus reach matches that the first one had already
    // passed.
    if (!wrap)
        return false;
    // Nothing anywhere: the cursor stays where the search wrapped to.
    editor->moveCursor(backward ? QTextCursor::End : QTextCursor::Start);
    return editor->find(text, flags);
}

bool editor_area::doFind(bool findAgain)
{
    FindDialogSettings &shared = sharedFindSettings();
    FindDialogSettings settings = shared;
    // Find Again with no stored text also needs the dialog, as there is nothing to repeat.
    if (!findAgain || settings.findText.isEmpty()) {
        // Without the application's dialog there is nothing to ask with.
        if (!findDialogRunner)
            return false;
        // A cancelled dialog searches nothing and leaves the settings as they were.
        FindDialogSettings edited = settings;
        if (!findDialogRunner(edited, this))
            return false;
        settings = edited;
        // Stored before the search runs, so Find Again can repeat the text even if it is not found
        // this time.
        shared = settings;
    }
    // The dialog may be accepted with an empty text; that ends here without the beep of a failed
    // search.
    if (settings.findText.isEmpty())
        return false;
    const bool found =
        findText(settings.findText, settings.matchCase, settings.wholeWord, settings.searchBack, settings.wrapSearch);
    if (!found)
        MPBeep();
    return found;
}

int editor_area::getCursorPosition() const
{
    return editor->textCursor().position();
}

void editor_area::setCursorPosition(int pos, bool selectNext, bool clearSelection)
{
    QTextCursor cursor = editor->textCursor();
    if (clearSelection)
        cursor.clearSelection();
    // characterCount() includes the paragraph end that even an empty document has, so the last
    // valid position is one less. For "abc" the count is 4: pos 10 becomes 3, and pos -5 becomes
    // 0.
    cursor.setPosition(std::min(std::max(pos, 0), editor->document()->characterCount() - 1));
    // The anchor stays at the position just set while the cursor moves on, which selects one
    // character; at the end of the document nothing is selected.
    if (selectNext)
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

void editor_area::setEditStyleSheet(const QString &sheet)
{
    editor->setStyleSheet(sheet);
}

void editor_area::setAllowEditorTabs(bool allow)
{
    editor->setTabsBlocked(!allow);
}

void editor_area::setEditorFocus()
{
    editor->setFocus(Qt::OtherFocusReason);
}

bool editor_area::isEditorInFocus() const
{
    return editor->hasEditorFocus();
}

int editor_area::topMargin() const
{
    return mainLayout->contentsMargins().top();
}

int editor_area::bottomMargin() const
{
    return mainLayout->contentsMargins().bottom();
}

bool editor_area::openfile()
{
    if (modifiedFlag) {
        // Answer 0 saves first, 1 gives up, and any other answer goes on to replace the text
        // without saving.
        const int answer =
            ShowSaveWindowMessage(MiscStrings::Misc153, GetMiscString(MiscStrings::Misc846), this);
        if (answer == 1) // Cancel
            return true;
        // A save that was cancelled or failed keeps the unsaved text.
        if (answer == 0 && savefile())
            return true;
    }
    QString text;
    // Chosen anew at each call, so clearing the function set over the installed one takes effect
    // at once.
    const NoteFileOpener &open = noteFileOpener ? noteFileOpener : installedOpener;
    // The opener fills a local text, so when it fails the editor keeps its contents.
    if (!open || open(text, MaxNoteChars, fileName))
        return true;
    replaceAllUndoable(text);
    // The replacement has just set this flag through relayTextChanged, so it is cleared
    // afterwards.
    modifiedFlag = false;
    setEditorFocus();
    return false;
}

bool editor_area::savefile()
{
    const NoteFileSaver &save = noteFileSaver ? noteFileSaver : installedSaver;
    // Having no saver counts as a failure, so openfile then keeps the unsaved text instead of
    // replacing it.
    const bool failed = !save || save(getText(), fileName);
    if (!failed)
        modifiedFlag = false;
    // Done after a failure too, since a click on the button may have taken the focus from the
    // editor.
    setEditorFocus();
    return failed;
}

void editor_area::doPrint()
{
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(GetMiscString(MiscStrings::Misc24));
    // The dialog puts the user's choices into printer, so the same object is used for printing.
    // Cancelling prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        editor->print(&printer);
}

// Reads the state once, while building: an existing menu does not follow later changes, so a new
// one is made for each showing. A read-only editor gets no undo, redo, cut, paste or clear
// entries.
QMenu *editor_area::createContextMenu()
{
    auto *menu = new QMenu(this);
    const bool editable = !editor->isReadOnly();
    auto add = [menu](MenuStrings::MenuStringId id, bool enabled, auto slot) {
        QAction *action = menu->addAction(GetMenuString(id), slot);
        action->setEnabled(enabled);
    };
    if (editable) {
        add(MenuStrings::Menu45, undoAvailableFlag, [this] { undo(); });
        add(MenuStrings::Menu46, redoAvailableFlag, [this] { redo(); });
        menu->addSeparator();
        add(MenuStrings::Menu47, copyAvailableFlag, [this] { cut(); });
    }
    add(MenuStrings::Menu49, copyAvailableFlag, [this] { copy(); });
    if (editable) {
        // No flag records whether pasting is possible, so the editor is asked at this moment.
        add(MenuStrings::Menu54, editor->canPaste(), [this] { paste(); });
        add(MenuStrings::Menu56, copyAvailableFlag, [this] { clear(); });
    }
    menu->addSeparator();
    add(MenuStrings::Menu60, true, [this] { doFind(false); });
    add(MenuStrings::Menu61, true, [this] { doFindAgain(); });
    add(MenuStrings::Menu62, true, [this] { selectAll(); });
    if (printShown) {
        menu->addSeparator();
        add(MenuStrings::Menu31, true, [this] { doPrint(); });
    }
    return menu;
}

void editor_area::doPopCustomContextMenu(const QPoint &pos)
{
    QMenu *menu = createContextMenu();
    // popup() returns while the menu is still open, so it cannot be deleted here; this attribute
    // deletes it once it closes, and menus do not pile up under the panel.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(pos) + QPoint(25, 35));
}
