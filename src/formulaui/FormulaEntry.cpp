/*
 * Switches one editor between nine stored texts and runs the text in view on the front data
 * window. doFButton stores the editor's text in the slot being left, then selectFButton loads the
 * next slot, sizes the window for its mode and updates buttons and menus. The editor's signals
 * drive the Edit menu states and the modified flag, while m_settingText marks text changes made by
 * the code itself. Key presses come in through eventFilter and end in the same methods as the
 * buttons. The angle radios follow the calculator's signal, and a close hides the window.
 */
#include "formulaui/FormulaEntry.h"

#include "shell/ServiceHooks.h"
#include "shell/HelpTopics.h"
#include "shell/FileSettings.h"
#include "shell/FloatingPlacement.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/DataWindow.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/FormulaRunners.h"
#include "formulaui/FormulaEntryForm.h"
#include "formulaui/TextPrinting.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalMapper>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

using namespace MenuActionIds;

namespace {
// The first is the size note mode opens with until the user has left that mode once; the second is
// the size asked for at the first show on systems other than Windows.
const QSize NoteModeSize(620, 360);
const QSize FirstShowSize(200, 100);

// Guards the text array and the button lookup: 0 to 8 pass, while -1 or 9 makes the callers do
// nothing or return an empty string.
bool isSlot(int which)
{
    return which >= FormulaEntry::NoteSlot && which < FormulaEntry::SlotCount;
}

// A remembered size counts unless both sides are 0.
bool isPresent(const QSize &size)
{
    // The starting value of -1 by -1 also counts as present; showFormulaNote then raises it to the
    // minimum size.
    return size.width() != 0 || size.height() != 0;
}

// The application object must exist before this is called, as the pointer is dereferenced without
// a check.
MPApplication &app()
{
    return *MPApplication::instance();
}
} // namespace

// Builds the widgets before anything touches ui->editorArea, and leaves the first slot selection,
// the menus and the connections to init.
FormulaEntry::FormulaEntry(QWidget *parent) : WindowBase(parent, NoWindowType), ui(new Ui_FormulaEntry)
{
    windowType = FormulaEntryType;
    m_operatorMapper = new QSignalMapper(this);
    m_functionMapper = new QSignalMapper(this);
    m_statisticsMapper = new QSignalMapper(this);
    m_curveFitMapper = new QSignalMapper(this);
    m_specialMapper = new QSignalMapper(this);
    m_libraryMapper = new QSignalMapper(this);
    ui->setupUi(this);
    // The window filters its own events as well as the editor's (see init), so the special keys
    // work whichever of the two has the focus.
    installEventFilter(this);
    updateEditorFontandSize();
    updateEditorRowNumbers();
    // Not deleted on close: a close only hides the one window, and a close
    // accepted at quit must not destroy it under the application.
    setFocusPolicy(Qt::ClickFocus);
    setWindowTitle(GetMiscString(MiscStrings::Misc3));
    init();
    ui->editorArea->setAllowEditorTabs(true);
    ui->editorArea->setEditorFocus();
}

// The editor's signals are cut first: the widgets are children of the window and outlive ui, so a
// late signal would reach a slot that uses the deleted ui.
FormulaEntry::~FormulaEntry()
{
    disconnectEditorSignals();
    // The "Empty Menu" stand-in has no parent to delete it.
    for (QAction *action : qAsConst(m_libraryActions)) {
        if (!action->parent())
            delete action;
    }
    delete ui;
}

// Sets the starting state first and connects the signals afterwards, so loading the first slot
// does not run the slots for edits. Without a calculator the degrees radio is chosen.
void FormulaEntry::init()
{
    Calculator *calculator = GetCalculator();
    if (!calculator || calculator->isDegreeMode())
        ui->degreeButton->setChecked(true);
    else
        ui->radianButton->setChecked(true);
    selectFButton(m_currentButton);
    // Must follow selectFButton: that call leaves note mode, because m_noteShown starts as true,
    // and so stores the size of the unshown window in m_noteSize. This line replaces it with the
    // intended size.
    m_noteSize = NoteModeSize;
    buildFormulaMenus();
    ui->editorArea->getEditor()->installEventFilter(this);
    ui->editorArea->setCustomMenuActive(true);
    ui->runButton->setDefault(true);

    connect(ui->degreeButton, &QRadioButton::clicked, this, &FormulaEntry::degModePressed);
    connect(ui->radianButton, &QRadioButton::clicked, this, &FormulaEntry::radModePressed);
    // The order matters: entry i belongs to fButtons[i] and selects slot i + 1, so the third entry
    // goes with F3.
    void (FormulaEntry::*const buttons[8])() = {&FormulaEntry::f1Button, &FormulaEntry::f2Button,
                                                 &FormulaEntry::f3Button, &FormulaEntry::f4Button,
                                                 &FormulaEntry::f5Button, &FormulaEntry::f6Button,
                                                 &FormulaEntry::f7Button, &FormulaEntry::f8Button};
    for (int i = 0; i < 8; ++i)
        connect(ui->fButtons[i], &QPushButton::clicked, this, buttons[i]);
    // Qt sends pressed, released and clicked in that order, so the icon is back to its unpressed
    // form before the note slot is selected.
    connect(ui->noteButton, &QToolButton::pressed, this, &FormulaEntry::doNotePressed);
    connect(ui->noteButton, &QToolButton::released, this, &FormulaEntry::doNoteReleased);
    connect(ui->noteButton, &QToolButton::clicked, this, &FormulaEntry::formulaNoteButton);
    connect(ui->runButton, &QPushButton::clicked, this, &FormulaEntry::doRunButton);
    connect(ui->helpButton, &QPushButton::clicked, this, [] { OpenHelpTopic(HelpTopic::FormulaEntry); });
    connectEditorSignals();
    // The menu signals are tied to their run slots once, here; a rebuilt menu gets a fresh mapper
    // that reports to the same signal, so these connections stay valid.
    connect(this, &FormulaEntry::doOperatorMenuAction, this, &FormulaEntry::runOperatorMenuAction);
    connect(this, &FormulaEntry::doFunctionMenuAction, this, &FormulaEntry::runFunctionMenuAction);
    connect(this, &FormulaEntry::doStatisticsMenuAction, this, &FormulaEntry::runStatisticsMenuAction);
    connect(this, &FormulaEntry::doCurveFitMenuAction, this, &FormulaEntry::runCurveFitMenuAction);
    connect(this, &FormulaEntry::doSpecialMenuAction, this, &FormulaEntry::runSpecialMenuAction);
    connect(this, &FormulaEntry::doLibraryMenuAction, this, &FormulaEntry::runLibraryMenuAction);
    if (calculator)
        connect(calculator, &Calculator::DegRadModeChanged, this, &FormulaEntry::setLocalDegRadMode);
    if (CalcEqnList *macros = GetMacroList())
        connect(macros, &CalcEqnList::macroLibraryChanged, this, &FormulaEntry::rebuildLibraryMenu);
}

// Keeps the connection handles so that disconnectEditorSignals can cut exactly these five. Calling
// it twice without a disconnect would make each slot run twice per signal.
void FormulaEntry::connectEditorSignals()
{
    editor_area *editor = ui->editorArea;
    m_editorConnections = {
        connect(editor, &editor_area::editorFocusChanged, this, &FormulaEntry::adjustMenuState),
        connect(editor, &editor_area::copyAvailable, this, &FormulaEntry::getEditAreaCopyAvailable),
        connect(editor, &editor_area::undoAvailable, this, &FormulaEntry::getEditAreaUndoAvailable),
        connect(editor, &editor_area::redoAvailable, this, &FormulaEntry::getEditAreaRedoAvailable),
        connect(editor, &editor_area::textChanged, this, &FormulaEntry::getFormulaTextModified)};
}

void FormulaEntry::disconnectEditorSignals()
{
    while (!m_editorConnections.isEmpty())
        disconnect(m_editorConnections.takeLast());
}

// ---- Slots and texts

void FormulaEntry::f1Button() { doFButton(1); }
void FormulaEntry::f2Button() { doFButton(2); }
void FormulaEntry::f3Button() { doFButton(3); }
void FormulaEntry::f4Button() { doFButton(4); }
void FormulaEntry::f5Button() { doFButton(5); }
void FormulaEntry::f6Button() { doFButton(6); }
void FormulaEntry::f7Button() { doFButton(7); }
void FormulaEntry::f8Button() { doFButton(8); }
void FormulaEntry::formulaNoteButton() { doFButton(NoteSlot); }

// The way to change slots without losing typed text. getFormulaText must come first, because it
// writes to the slot named by m_currentButton, which selectFButton changes. An invalid number
// leaves everything as it is.
void FormulaEntry::doFButton(int which)
{
    if (!isSlot(which))
        return;
    getFormulaText();
    selectFButton(which);
}

// Copies the editor's text into the current slot. Until this runs, getFormulaString and
// isFormulaNoteEmpty still give the text stored earlier.
void FormulaEntry::getFormulaText()
{
    m_formulaText[size_t(m_currentButton)] = ui->editorArea->getText();
}

// Loads a slot without storing what the editor holds, so a direct call drops unsaved typing;
// doFButton stores it first.
void FormulaEntry::selectFButton(int which)
{
    if (!isSlot(which))
        return;
    // setText makes the editor report a text change. The flag keeps getFormulaTextModified from
    // taking the load for an edit and marking the macro file as modified.
    m_settingText = true;
    ui->editorArea->setText(m_formulaText[size_t(which)], true);
    m_settingText = false;
    ui->editorArea->setEditorFocus();
    ui->editorArea->selectAll();

    showFormulaNote(which == NoteSlot);
    // Note mode may have made the window larger, so its position is checked again.
    if (which == NoteSlot)
        app().validateWindowPosition(this);
    setFButtonStates(which);
    adjustMenuState();
}

// Switches between the note and formula layouts. The size on entry is saved for the mode being
// left, and the size remembered for the new mode takes its place.
void FormulaEntry::showFormulaNote(bool value)
{
    // Each mode keeps the size the window had when the user left it; a
    // switch within a mode leaves the size alone.
    QSize size = getBaseWindowSize();
    if (value != m_noteShown) {
        m_noteShown = value;
        (value ? m_formulaSize : m_noteSize) = size;
        const QSize &remembered = value ? m_noteSize : m_formulaSize;
        if (isPresent(remembered))
            size = remembered;
    }
    ui->editorArea->setHeaderVisible(value);
    // expandedTo takes the larger value for width and height separately: a remembered -1 by -1
    // with a minimum of 300 by 120 gives 300 by 120.
    setBaseWindowSize(size.expandedTo(minimumSizeHint()));
    updateGeometry();
}

// The button of the current slot is disabled and the others stay enabled. The old one is enabled
// before the new one is disabled, so choosing the same slot again still ends with its button
// disabled.
void FormulaEntry::setFButtonStates(int nextButton)
{
    auto buttonOf = [this](int slot) -> QAbstractButton * {
        if (slot == NoteSlot)
            return ui->noteButton;
        // Slot 1 is at index 0 of fButtons, since the note has slot 0 and a button of its own.
        return ui->fButtons[size_t(slot - 1)];
    };
    if (isSlot(m_currentButton)) {
        buttonOf(m_currentButton)->setEnabled(true);
        if (m_currentButton == NoteSlot)
            setNoteIcon(false);
    }
    m_currentButton = nextButton;
    if (isSlot(nextButton)) {
        buttonOf(nextButton)->setEnabled(false);
        if (nextButton == NoteSlot)
            setNoteIcon(false);
    }
}

// Shows the stored text of the current slot again, for use after setFormulaText has changed that
// slot. Typing not yet stored is replaced, and focus and window size are left alone.
void FormulaEntry::refreshCurrentButton()
{
    m_settingText = true;
    ui->editorArea->setText(m_formulaText[size_t(m_currentButton)], true);
    m_settingText = false;
    ui->editorArea->selectAll();
    adjustMenuState();
}

// Changes the stored text but not the editor. If the slot is the current one, refreshCurrentButton
// must follow, or the editor's old text overwrites the new one when the slot is left or run.
void FormulaEntry::setFormulaText(int which, const QString &text)
{
    if (isSlot(which))
        m_formulaText[size_t(which)] = text;
}

QString FormulaEntry::getFormulaString(int which) const
{
    return isSlot(which) ? m_formulaText[size_t(which)] : QString();
}

bool FormulaEntry::isFormulaNoteEmpty() const
{
    return m_formulaText[NoteSlot].isEmpty();
}

int FormulaEntry::getFormulaFontSize() const
{
    return GetMiscSettings().editorFontSize;
}

void FormulaEntry::doNotePressed()
{
    setNoteIcon(true);
}

void FormulaEntry::doNoteReleased()
{
    setNoteIcon(false);
}

void FormulaEntry::updateNoteIcon()
{
    setNoteIcon(false);
}

// Picks one of six consecutive icons from the stored note, not from text still being typed. A
// pressed button with a note gives 2 + 3 = 5, an enabled one without a note gives 0.
void FormulaEntry::setNoteIcon(bool pressed)
{
    const bool empty = isFormulaNoteEmpty();
    // Offsets from the plain icon: disabled 1, pressed 2; the text icons follow 3 on.
    int offset = pressed ? 2 : (isEnabled() ? 0 : 1);
    if (!empty)
        offset += 3;
    ui->noteButton->setIcon(GetMPIcon(MPIcons::IconId(MPIcons::StickyButton + offset)));
    ui->noteButton->setIconSize(QSize(32, 32));
}

// ---- Run and angle unit

bool FormulaEntry::isDataWindowInFront() const
{
    return qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, false, false)) != nullptr;
}

// Stores and runs the current text, as a script for the note slot and as a formula otherwise.
// m_running stays set until the selection has been put back.
void FormulaEntry::doRunButton()
{
    // A Run that arrives from the event loop the engine keeps turning is dropped.
    if (m_running)
        return;
    getFormulaText();
    m_running = true;
    const QString text = ui->editorArea->getText();
    int windowId = -1;
    // Whole columns chosen by their headers say where the user looks, not a
    // frame to count the formula's columns from: with column B chosen,
    // "c1 = c0 * 2" is to fill B from A, as its header names them. The run
    // goes as from a single cell, over every row, and the columns stay chosen.
    DataTableCellRange chosenColumns;
    DataTableCell chosenCell;
    bool columnsChosen = false;
    if (auto *data = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, false, false))) {
        windowId = data->getWindowId();
        const DataTableCellRange range = data->getSelectionRange().ordered();
        // Rows count from 0, so with 100 rows only a range from row 0 to row 99 is whole columns.
        // A range starting in column 0 and a run of the note keep the selection as it is.
        if (m_currentButton != NoteSlot && !range.isEmpty() && range.startColumn > 0 && range.startRow == 0 &&
            range.endRow == data->getMaxRows() - 1) {
            columnsChosen = true;
            // Kept as the user made it rather than ordered, so the same range can be set again
            // afterwards.
            chosenColumns = data->getSelectionRange();
            chosenCell = data->getCurrentCell();
            data->setSelectionRangeCmd(DataTableCellRange(chosenCell), chosenCell, false);
        }
    } else {
        // The Enter key gets here even when the Run button is disabled, so there may be no data
        // window; the run then goes on with the id -1.
        MPBeep();
    }
    if (m_currentButton == NoteSlot)
        doRunFormulaNote(text, 0, true, true);
    else
        doRunFormulaBuffer(windowId, text, 0, true, true);
    if (columnsChosen) {
        // The window is looked up again by id, as it may be gone or smaller after the run. A range
        // ending in column 3 is chosen again only if at least 4 columns remain.
        DataWindow *data = GetDataWindowFromId(windowId);
        if (data && chosenColumns.ordered().endColumn < data->getColumnCount() &&
            chosenColumns.ordered().endRow < data->getMaxRows())
            data->setSelectionRangeCmd(chosenColumns, chosenCell, true);
    }
    m_running = false;
}

void FormulaEntry::setRunButtonState()
{
    ui->runButton->setEnabled(isDataWindowInFront());
}

void FormulaEntry::degModePressed()
{
    if (Calculator *calculator = GetCalculator())
        calculator->setDegRadMode(true);
}

void FormulaEntry::radModePressed()
{
    if (Calculator *calculator = GetCalculator())
        calculator->setDegRadMode(false);
}

// setChecked does not emit clicked, so following the calculator here does not send the mode back
// to it.
void FormulaEntry::setLocalDegRadMode(bool value)
{
    if (value)
        ui->degreeButton->setChecked(true);
    else
        ui->radianButton->setChecked(true);
}

// ---- Editor state and forwarding

bool FormulaEntry::editAreaHasFocus() const
{
    return ui->editorArea->isEditorInFocus();
}

bool FormulaEntry::isEditAreaCopyAvailable() const
{
    return ui->editorArea->isCopyAvailable();
}

bool FormulaEntry::isEditAreaUndoAvailable() const
{
    return ui->editorArea->isUndoAvailable();
}

bool FormulaEntry::isEditAreaRedoAvailable() const
{
    return ui->editorArea->isRedoAvailable();
}

void FormulaEntry::getEditAreaCopyAvailable(bool)
{
    adjustMenuState();
}

void FormulaEntry::getEditAreaUndoAvailable(bool)
{
    adjustMenuState();
}

void FormulaEntry::getEditAreaRedoAvailable(bool)
{
    adjustMenuState();
}

// Acts on the first edit only: once the macro file counts as modified, further typing returns at
// once.
void FormulaEntry::getFormulaTextModified()
{
    if (m_settingText || GetFileSettings().macroFileModified)
        return;
    setWindowChanged(true);
    app().setMacroFileModified(true);
}

void FormulaEntry::updateEditorFontandSize()
{
    const MiscSettings &settings = GetMiscSettings();
    QFont font(settings.editorFontFamily, settings.editorFontSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    ui->editorArea->getEditor()->setEditorFont(font);
}

void FormulaEntry::updateEditorRowNumbers()
{
    ui->editorArea->setRowNumberCheckBox(GetMiscSettings().showEditorLineNumbers);
}

void FormulaEntry::doEditorOpenFile()
{
    ui->editorArea->openfile();
}

void FormulaEntry::doEditorAreaUndo() { ui->editorArea->undo(); }
void FormulaEntry::doEditorAreaRedo() { ui->editorArea->redo(); }
void FormulaEntry::doCut(bool) { ui->editorArea->cut(); }
void FormulaEntry::doCopy(bool) { ui->editorArea->copy(); }
void FormulaEntry::doPaste(bool) { ui->editorArea->paste(); }
void FormulaEntry::doClear(bool) { ui->editorArea->clear(); }
void FormulaEntry::doSelectAll() { ui->editorArea->selectAll(); }

void FormulaEntry::doFind(bool findAgain)
{
    // The formula is the window's only text; choosing the menu takes the
    // focus from it, so the search cannot wait for the focus.
    ui->editorArea->doFind(findAgain);
}

// ---- Window operations

bool FormulaEntry::AcceptCloseEvent()
{
    ShowHideFloating(FormulaEntryType, false);
    return false;
}

// AcceptCloseEvent hides the window and returns false, so outside a quit the event is always
// ignored.
void FormulaEntry::closeEvent(QCloseEvent *event)
{
    // A close only hides the window. At quit the close is let through, so
    // that closing every window goes on past this one.
    if (!AcceptCloseEvent() && !app().isQuitInProgress()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool FormulaEntry::doClose(bool)
{
    ShowHideFloating(FormulaEntryType, false);
    return true;
}

// Formula edits are undone by the editor itself, so the active undo stack is that of the front
// data window, if there is one.
void FormulaEntry::setActiveUndoStack()
{
    if (!isVisible())
        return;
    if (WindowBase *data = FindFrontWindowOfType(DataWindowType, true, false))
        data->setActiveUndoStack();
}

void FormulaEntry::adjustMenuState()
{
    MPApplication &application = app();
    // The Edit commands always act on the formula text, focused or not (a
    // click on the menu bar takes the focus away), so their states follow
    // it while this window's menus are up.
    if (application.getCurrentWindowType() == FormulaEntryType && isVisible()) {
        const auto enable = [&application](std::initializer_list<IdList> ids, bool on) {
            for (const IdList id : ids) {
                if (QAction *action = application.getMenuItemAction(id))
                    action->setEnabled(on);
            }
        };
        const QClipboard *clipboard = QGuiApplication::clipboard();
        enable({EditorUndo}, ui->editorArea->isUndoAvailable());
        enable({EditorRedo}, ui->editorArea->isRedoAvailable());
        enable({Cut, Copy, Clear}, ui->editorArea->isCopyAvailable());
        enable({Paste}, clipboard && !clipboard->text().isEmpty());
    }
    // Outside the condition above, because the Run button depends on the data windows and not on
    // whose menus are up.
    setRunButtonState();
}

// Sets size and position once. If there is no native window handle yet, m_firstShow stays true and
// a later show does the work.
void FormulaEntry::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    if (!m_firstShow || !windowHandle())
        return;
    m_firstShow = false;
    setBaseWindowSize(isWinOS() ? QSize(660, 177) : FirstShowSize);
    app().validateWindowSize(this);
    adjustWindowPosition(false);
}

void FormulaEntry::adjustWindowPosition(bool)
{
    placeFloatingWindow(this, GetDefaultWindowPositions().formulaEntryPosition, FloatingHome::BottomRight);
}

void FormulaEntry::focusInEvent(QFocusEvent *event)
{
    WindowBase::focusInEvent(event);
    ui->editorArea->setEditorFocus();
}

// Control+S counts only in note mode, and other Control combinations pass. Keypad Enter or
// Shift+Return runs, while plain Return stays a line break for the editor. During a run, the save
// and run keys pass through as ordinary keys.
FormulaEntry::KeyAction FormulaEntry::keyActionOf(const QKeyEvent &key) const
{
    if (key.modifiers() & Qt::ControlModifier)
        return m_noteShown && !m_running && key.key() == Qt::Key_S ? SaveNoteKey : PassKey;
    if (!m_running &&
        (key.key() == Qt::Key_Enter || (key.key() == Qt::Key_Return && (key.modifiers() & Qt::ShiftModifier))))
        return RunKey;
    if (key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F9)
        return SlotKey;
    return PassKey;
}

bool FormulaEntry::eventFilter(QObject *object, QEvent *event)
{
    if (!object || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return WindowBase::eventFilter(object, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const KeyAction action = keyActionOf(*key);
    if (action == PassKey)
        return false;
    // Qt sends ShortcutOverride before the key press. Accepting it makes the key arrive as a
    // KeyPress, which does the work below; acting here too would do it twice.
    if (event->type() == QEvent::ShortcutOverride) {
        // The key is the window's own, not a menu shortcut's (Command+S is File > Save).
        event->accept();
        return true;
    }
    switch (action) {
    case SaveNoteKey:
        ui->editorArea->savefile();
        break;
    case RunKey:
        doRunButton();
        break;
    default:
        // F3 gives 3 and F8 gives 8, but F9 stands for the note, whose slot is 0.
        doFButton(key->key() == Qt::Key_F9 ? int(NoteSlot) : key->key() - Qt::Key_F1 + 1);
        break;
    }
    return true;
}

// ---- Page set-up and printing

void FormulaEntry::doPageSetup()
{
    runTextPageSetup(this);
}

// Takes the text from the editor, so typing not yet stored in its slot is printed too.
QTextDocument *FormulaEntry::buildPrintDocument() const
{
    return buildTextPrintDocument(ui->editorArea->getText());
}

void FormulaEntry::doPrint()
{
    const std::unique_ptr<QTextDocument> document(buildPrintDocument());
    printTextDocument(this, *document, GetMiscString(MiscStrings::Misc21));
}
