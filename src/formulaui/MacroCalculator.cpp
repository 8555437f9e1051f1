/*
 * Runs the calculator window on top of the shared Calculator. Keypad clicks, and keyboard keys
 * caught by the event filter, drive a state machine in m_state that either edits the number being
 * typed, held as text in m_entry, or issues a numbered command. A typed number must be pushed
 * before any command runs, and the display is then redrawn from the Calculator's stack.
 * m_stackLift carries over from one push to the next whether X is kept or replaced. While a
 * program runs, keys and mode buttons send requests to that run instead. Closing the window hides
 * it.
 */
#include "formulaui/MacroCalculator.h"

#include "shell/ServiceHooks.h"
#include "shell/FloatingPlacement.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "formula/Calculator.h"
#include "formulaui/MacroCalculatorForm.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QItemSelectionModel>
#include <QListView>
#include <QStringListModel>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

using namespace MenuActionIds;

namespace {
// Starting sizes of the views. ShowTraceList later replaces the calculator and trace sizes with
// the size the window had when that view was left.
const QSize CalculatorViewSize(465, 197);
const QSize TraceViewSize(560, 197);
const QSize EditorViewSize(515, 385);
const QSize FirstShowSize(200, 100);
// The exponent keeps at most this many digits.
constexpr int ExponentDigits = 3;

MPApplication &app()
{
    return *MPApplication::instance();
}

bool isDigitKey(int key)
{
    // The keys are listed one by one, so nothing here depends on the numeric order of the enum
    // values.
    switch (key) {
    case MacroCalculator::Num0:
    case MacroCalculator::Num1:
    case MacroCalculator::Num2:
    case MacroCalculator::Num3:
    case MacroCalculator::Num4:
    case MacroCalculator::Num5:
    case MacroCalculator::Num6:
    case MacroCalculator::Num7:
    case MacroCalculator::Num8:
    case MacroCalculator::Num9:
        return true;
    default:
        return false;
    }
}

// Call only after isDigitKey has accepted the key: everything that is not Num0 to Num8 comes out
// as '9'.
char digitOfKey(int key)
{
    switch (key) {
    case MacroCalculator::Num0:
        return '0';
    case MacroCalculator::Num1:
        return '1';
    case MacroCalculator::Num2:
        return '2';
    case MacroCalculator::Num3:
        return '3';
    case MacroCalculator::Num4:
        return '4';
    case MacroCalculator::Num5:
        return '5';
    case MacroCalculator::Num6:
        return '6';
    case MacroCalculator::Num7:
        return '7';
    case MacroCalculator::Num8:
        return '8';
    default:
        return '9';
    }
}

bool isPending(MacroCalculator::CalcStates state)
{
    // These states wait for digits: one after Sci or Fix, two after Sto or Rcl. Typing and
    // InvArmed are not among them, since other keys are valid there.
    switch (state) {
    case MacroCalculator::SciPending:
    case MacroCalculator::FixPending:
    case MacroCalculator::StoFirst:
    case MacroCalculator::StoSecond:
    case MacroCalculator::RclFirst:
    case MacroCalculator::RclSecond:
        return true;
    default:
        return false;
    }
}

char decimalSeparator()
{
    // The same character is used in m_entry, so the text being edited and the text shown do not
    // differ.
    return GetNumberSettings().decimalComma ? ',' : '.';
}

// Tells a part that is still zero, such as "0" or "0.00", from one that has a value. The separator
// is skipped like any other character.
bool hasNonZeroDigit(const QByteArray &part)
{
    for (const char c : part) {
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

// The number being typed, taken apart: sign, mantissa, exponent.
struct EntryParts {
    bool negative = false;
    QByteArray mantissa;
    bool hasExponent = false;
    bool exponentNegative = false;
    QByteArray exponent;

    // Splits text such as "-1.5e-12" into negative, mantissa "1.5", a negative exponent and its
    // digits "12". The separator stays inside the mantissa, and text without 'e' is all mantissa.
    explicit EntryParts(const QByteArray &text)
    {
        int at = 0;
        if (text.startsWith('-')) {
            negative = true;
            at = 1;
        }
        const int e = text.indexOf('e', at);
        // In "-1.5e-12" the 'e' is at 4 and the mantissa starts at 1, so 3 characters are taken.
        // The length -1 takes the rest of the text.
        mantissa = text.mid(at, e < 0 ? -1 : e - at);
        if (e >= 0) {
            hasExponent = true;
            int digits = e + 1;
            if (digits < text.size() && text.at(digits) == '-') {
                exponentNegative = true;
                ++digits;
            }
            exponent = text.mid(digits);
        }
    }

    // The reverse of the constructor: parts that were not changed give the same text back, apart
    // from exponent digits past the limit, which are cut off.
    QByteArray compose() const
    {
        QByteArray out;
        if (negative)
            out += '-';
        out += mantissa;
        if (hasExponent) {
            out += 'e';
            if (exponentNegative)
                out += '-';
            out += exponent.left(ExponentDigits);
        }
        return out;
    }
};
} // namespace

MacroCalculator::MenuHook MacroCalculator::s_menuHook;

MacroCalculator::MacroCalculator(QWidget *parent) : WindowBase(parent, NoWindowType), ui(new Ui_MacroCalculator)
{
    windowType = MacroCalculatorType;
    ui->setupUi(this);
    // The window filters its own events too, so a key press that arrives at the window itself
    // takes the same path as one sent to the display.
    installEventFilter(this);
    QPalette shade = palette();
    shade.setColor(QPalette::All, QPalette::Window, QColor(200, 200, 200));
    setPalette(shade);
    setAutoFillBackground(true);
    updateEditorFontandSize();
    updateEditorRowNumbers();
    // Not deleted on close: a close only hides the one window.
    setFocusPolicy(Qt::ClickFocus);
    setWindowTitle(GetMiscString(MiscStrings::Misc4));
    init();
    ui->EditorFrame->hide();
    ui->TraceFrame->hide();
}

MacroCalculator::~MacroCalculator()
{
    // The Calculator was given a pointer to m_dialogs, a member of this window, so it must let go
    // of it before the member is destroyed.
    if (Calculator *calc = calculator())
        calc->setRunServices(nullptr);
    // Dropped before the form goes, so that no late editor signal calls into a window that is
    // being taken down.
    disconnectEditorSignals();
    delete ui;
}

Calculator *MacroCalculator::calculator() const
{
    return GetCalculator();
}

void MacroCalculator::init()
{
    Calculator *calc = calculator();
    // Without a calculator the window shows degrees, the same default that getGlobalDegRadValue
    // reports.
    setLocalDegRadMode(!calc || calc->isDegreeMode());
    buildTraceListing();
    m_calcSize = CalculatorViewSize;
    m_traceSize = TraceViewSize;
    m_editorSize = EditorViewSize;

    const QVector<Ui_MacroCalculator::KeyDef> &keys = Ui_MacroCalculator::keyPad();
    // Button i of the form belongs to entry i of keyPad(), so the two lists must keep the same
    // order and length. The lambda holds its own copy of the key value.
    for (int i = 0; i < keys.size(); ++i) {
        const KeyValues value = KeyValues(keys.at(i).value);
        connect(ui->keys.at(i), &QPushButton::clicked, this, [this, value] { doCalcKeyPress(value); });
    }
    connect(ui->clear_memory, &QPushButton::clicked, this, &MacroCalculator::ClearMemPressed);
    connect(ui->clear_program, &QPushButton::clicked, this, &MacroCalculator::ClearProgPressed);
    connect(ui->single_step, &QPushButton::clicked, this, &MacroCalculator::SingleStepPressed);
    connect(ui->run_stop, &QPushButton::clicked, this, &MacroCalculator::RunStopPressed);
    // The mode and angle buttons act as soon as they are pressed down, while the push buttons act
    // on a completed click.
    connect(ui->calc_mode, &QToolButton::pressed, this, &MacroCalculator::calcuatorModePressed);
    connect(ui->trace_mode, &QToolButton::pressed, this, &MacroCalculator::traceModePressed);
    connect(ui->run_mode, &QToolButton::pressed, this, &MacroCalculator::runModePressed);
    connect(ui->degMode, &QToolButton::pressed, this, &MacroCalculator::degModePressed);
    connect(ui->radMode, &QToolButton::pressed, this, &MacroCalculator::radModePressed);
    connect(ui->edit_program, &QPushButton::clicked, this, &MacroCalculator::EditProgramTextPressed);
    connect(ui->ok_cancel, &QDialogButtonBox::accepted, this, &MacroCalculator::okPressed);
    connect(ui->ok_cancel, &QDialogButtonBox::rejected, this, &MacroCalculator::cancelPressed);
    // Through these signals the window follows changes it did not start itself, such as values put
    // on the stack by a running program or an angle mode set elsewhere.
    if (calc) {
        connect(calc, &Calculator::StackModified, this, &MacroCalculator::showStackValue);
        connect(calc, &Calculator::ProgramModified, this, &MacroCalculator::programModified);
        connect(calc, &Calculator::DegRadModeChanged, this, &MacroCalculator::setLocalDegRadMode);
        connect(calc, &Calculator::ShowCurrentStep, this, &MacroCalculator::showCurrentStep);
        connect(calc, &Calculator::doPopStack, this, &MacroCalculator::doPopStack);
        // Every program run, from here, the Macros menu or a formula, gets the dialogs.
        calc->setRunServices(&m_dialogs);
    }
    ui->programEditor->setCustomMenuActive(true);
    connectEditorSignals();
    ui->programEditor->setAllowEditorTabs(false);
    // Keys go to whichever widget has the focus, so the inner editor and the display need the
    // filter as well as the window. The display also needs it for its mouse click.
    ui->programEditor->getEditor()->installEventFilter(this);
    ui->display_text->installEventFilter(this);
    showStackValue();
}

void MacroCalculator::connectEditorSignals()
{
    editor_area *editor = ui->programEditor;
    // The handles are kept so that disconnectEditorSignals can drop exactly these connections.
    // Assigning a second set without disconnecting first would lose the handles of the first.
    m_editorConnections = {
        connect(editor, &editor_area::editorFocusChanged, this, &MacroCalculator::adjustMenuState),
        connect(editor, &editor_area::copyAvailable, this, &MacroCalculator::getEditAreaCopyAvailable),
        connect(editor, &editor_area::undoAvailable, this, &MacroCalculator::getEditAreaUndoAvailable),
        connect(editor, &editor_area::redoAvailable, this, &MacroCalculator::getEditAreaRedoAvailable)};
}

void MacroCalculator::disconnectEditorSignals()
{
    // Taking each handle out as it is used leaves the list empty, so a second call does nothing.
    while (!m_editorConnections.isEmpty())
        disconnect(m_editorConnections.takeLast());
}

// ---- Key entry

void MacroCalculator::doCalcKeyPress(KeyValues key)
{
    Calculator *calc = calculator();
    if (!calc)
        return;
    // During a run a key other than these two is used up by the request to the run and does not
    // also act as a calculator key.
    if (calc->getIsRunning() && key != SingleStepKey && key != RunStopKey) {
        calc->endRunStop();
        return;
    }
    // Has to come before the switch: a key refused while a digit is awaited must not reach its
    // command, and an armed Inv has to lapse for keys it does not apply to.
    if (CheckState(key))
        return;
    switch (key) {
    case SqrtKey:
        issueCommand(11, 0);
        break;
    case ExpKey:
        issueCommand(17, 0);
        break;
    case TenToXKey:
        issueCommand(18, 0);
        break;
    case YToXKey:
        issueCommand(12, 0);
        break;
    case OneOverXKey:
        issueCommand(27, 0);
        break;
    case ChsKey:
        // While a number is being typed the sign change edits its text, and '=' is the character
        // CharToCalc takes for that. Otherwise command 28 works on the stack.
        if (m_state == Typing)
            ProcessConstant('=');
        else
            issueCommand(28, 0);
        break;
    case DivideKey:
        issueCommand(5, 0);
        break;
    case LnKey:
        issueCommand(16, 0);
        break;
    case LogKey:
        issueCommand(15, 0);
        break;
    case SinKey:
        // Each inverse code is 3 above its plain one: 22 and 25 here, 21 and 24, 23 and 26 below.
        // DoCommand returns the state to Idle, so Inv holds for a single key.
        DoCommand(m_state == InvArmed ? 25 : 22, 0);
        break;
    case CosKey:
        DoCommand(m_state == InvArmed ? 24 : 21, 0);
        break;
    case TanKey:
        DoCommand(m_state == InvArmed ? 26 : 23, 0);
        break;
    case EexKey:
        // An exponent can only be added to a number being typed, not to a result already on the
        // stack.
        if (m_state == Typing)
            ProcessConstant('E');
        else
            MPBeep();
        break;
    case MultiplyKey:
        issueCommand(4, 0);
        break;
    case ToPolarKey:
        issueCommand(13, 0);
        break;
    case ToRectKey:
        issueCommand(14, 0);
        break;
    case XSquaredKey:
        issueCommand(10, 0);
        break;
    case ExchangeKey:
        issueCommand(8, 0);
        break;
    case ClearEntryKey:
        clearEntry(true);
        break;
    case MinusKey:
        issueCommand(3, 0);
        break;
    case SciKey:
        BumpState(SciPending);
        break;
    case FixKey:
        BumpState(FixPending);
        break;
    case InvKey:
        // A second Inv press disarms the first.
        if (m_state == InvArmed)
            m_state = Idle;
        else
            BumpState(InvArmed);
        break;
    case StoKey:
        BumpState(StoFirst);
        break;
    case RclKey:
        BumpState(RclFirst);
        break;
    case DecimalKey:
        // Sends the configured separator, the only one CharToCalc accepts.
        ProcessConstant(decimalSeparator());
        break;
    case PiKey:
        issueCommand(31, 0);
        break;
    case PlusKey:
        issueCommand(2, 0);
        break;
    case EnterKey:
        issueCommand(1, 0);
        break;
    case NoKey2:
    case NoKey3:
        break;
    case ClearMemoryKey:
        issueCommand(49, 0);
        break;
    case ClearProgramKey:
        ClearProgPressed();
        break;
    case SingleStepKey:
        SingleStepPressed();
        break;
    case RunStopKey:
        RunStopPressed();
        break;
    case CalcModeKey:
        calcuatorModePressed();
        break;
    case TraceModeKey:
        traceModePressed();
        break;
    case RunModeKey:
        runModePressed();
        break;
    case DegModeKey:
        degModePressed();
        break;
    case RadModeKey:
        radModePressed();
        break;
    case BackspaceKey:
        // Takes off one character while typing, where ClearEntryKey resets the whole number.
        clearEntry(false);
        break;
    default:
        // The ten digit keys have no cases of their own and are handled here.
        if (isDigitKey(key))
            ProcessConstant(digitOfKey(key));
        else
            MPBeep();
        break;
    }
}

// Returns true when the key has been refused and the caller must stop. In StoFirst, for example,
// PlusKey beeps and the state stays, so a digit can still complete the store.
bool MacroCalculator::CheckState(KeyValues key)
{
    if (isPending(m_state)) {
        if (isDigitKey(key))
            return false;
        MPBeep();
        return true;
    }
    // Only the three trigonometric keys use Inv, and InvKey has to see the armed state to switch
    // it off. For other keys the state is dropped and the key goes on normally.
    if (m_state == InvArmed && key != SinKey && key != CosKey && key != TanKey && key != InvKey)
        m_state = Idle;
    return false;
}

// The typed number is pushed first so that the command finds it on the stack. With 2 Enter 3 Plus,
// Enter pushes 2 and runs command 1, which leaves m_stackLift false. The 3 is then pushed without
// lifting, and command 2 adds.
void MacroCalculator::issueCommand(int code, int operand)
{
    endConstInProgress();
    if (Calculator *calc = calculator())
        calc->doCalcCmd(code, operand, m_stackLift);
    showStackValue();
    // Only command 1, Enter, leaves the lift off, so the number typed next takes the place of X
    // instead of moving it up.
    m_stackLift = code != 1;
    m_state = Idle;
}

// Returns true only for a key it has no use for, after a beep. Digits go straight to
// ProcessConstant, while the other keys go through doCalcKeyPress and its checks, apart from the
// exponent key, which tests the state here.
bool MacroCalculator::TranslateKeyPress(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Digits skip CheckState, so the armed Inv is dropped here. ProcessConstant would
        // otherwise beep and lose the digit.
        if (m_state == InvArmed)
            m_state = Idle;
        ProcessConstant(char('0' + (key - Qt::Key_0)));
        return false;
    }
    switch (key) {
    // Either key enters the configured separator, whichever of the two it is.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        doCalcKeyPress(DecimalKey);
        return false;
    case Qt::Key_Plus:
        doCalcKeyPress(PlusKey);
        return false;
    case Qt::Key_Minus:
        doCalcKeyPress(MinusKey);
        return false;
    case Qt::Key_Asterisk:
        doCalcKeyPress(MultiplyKey);
        return false;
    case Qt::Key_Slash:
        doCalcKeyPress(DivideKey);
        return false;
    // The minus key is taken by subtraction, so the equals key changes the sign.
    case Qt::Key_Equal:
        doCalcKeyPress(ChsKey);
        return false;
    case Qt::Key_E:
    case Qt::Key_Clear:
        // As in CheckState, a state waiting for digits survives the beep and an armed Inv does
        // not.
        if (isPending(m_state)) {
            MPBeep();
        } else if (m_state == InvArmed) {
            m_state = Idle;
            MPBeep();
        } else if (m_state == Typing) {
            ProcessConstant('E');
        } else {
            MPBeep();
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        doCalcKeyPress(EnterKey);
        return false;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        doCalcKeyPress(BackspaceKey);
        return false;
    default:
        MPBeep();
        return true;
    }
}

// In the states that wait for digits, c has to be '0' to '9', because c - '0' becomes an operand
// or register digit unchecked. The callers keep other characters out of those states.
void MacroCalculator::ProcessConstant(char c)
{
    const int digit = c - '0';
    switch (m_state) {
    case Idle:
        // The state changes only after the call, because CharToCalc takes a state other than
        // Typing as the sign to start a new number.
        CharToCalc(c);
        m_state = Typing;
        break;
    case Typing:
        CharToCalc(c);
        break;
    case SciPending:
        issueCommand(35, digit);
        break;
    case FixPending:
        issueCommand(34, digit);
        break;
    case StoFirst:
    case RclFirst:
        // The first digit of a two-digit register number waits here for the second.
        m_registerDigit = digit;
        m_state = m_state == StoFirst ? StoSecond : RclSecond;
        break;
    case StoSecond:
    case RclSecond:
        // Sto 1 2 gives 10 * 1 + 2 = 12 with command 32, and Rcl 1 2 the same operand with command
        // 33. A register below 10 needs its leading zero.
        issueCommand(m_state == StoSecond ? 32 : 33, 10 * m_registerDigit + digit);
        break;
    default:
        MPBeep();
        break;
    }
}

// Applies one character to the typed number and redraws it. Besides digits and the separator, 'E'
// starts an exponent, '=' changes a sign and 8 deletes. It returns true when the character is
// refused, and m_entry is then unchanged because the edit is made on a copy.
bool MacroCalculator::CharToCalc(char c)
{
    const char separator = decimalSeparator();
    const bool typing = m_state == Typing;
    EntryParts entry(m_entry);
    if (c >= '0' && c <= '9') {
        if (!typing) {
            entry = EntryParts(QByteArray(1, c));
        } else {
            QByteArray &part = entry.hasExponent ? entry.exponent : entry.mantissa;
            // A digit is appended once the part has a value or the mantissa has its separator, and
            // otherwise replaces the lone zero. So "0" and 5 give "5", "0." and 0 give "0.0", and
            // "2e0" and 7 give "2e7".
            if (hasNonZeroDigit(part) || (!entry.hasExponent && part.contains(separator))) {
                // The exponent stops at three digits: the range of a double.
                if (entry.hasExponent && part.size() >= ExponentDigits) {
                    MPBeep();
                    return true;
                }
                part += c;
            } else {
                part = QByteArray(1, c);
            }
        }
    } else if (c == separator) {
        if (!typing) {
            entry = EntryParts(QByteArray(1, c));
        } else if (!entry.mantissa.contains(separator) && !entry.hasExponent) {
            entry.mantissa += c;
        } else {
            // A second separator, or one inside the exponent, is ignored without a beep.
            return true;
        }
    } else if (c == 'E') {
        // A mantissa of zero would make the exponent pointless, so "0" becomes "1e0". On a number
        // that already has an exponent, this starts the exponent again: "2e15" becomes "2e0".
        if (!hasNonZeroDigit(entry.mantissa))
            entry.mantissa = "1";
        entry.hasExponent = true;
        entry.exponentNegative = false;
        entry.exponent = "0";
    } else if (c == '=') {
        // The sign changes on the part being typed: "3" becomes "-3", but "3e5" becomes "3e-5".
        if (entry.hasExponent)
            entry.exponentNegative = !entry.exponentNegative;
        else
            entry.negative = !entry.negative;
    } else if (c == 8) {
        // clearEntry relies on this branch to reset the whole number.
        if (!typing) {
            entry = EntryParts("0");
        } else if (entry.hasExponent) {
            entry.exponent.chop(1);
            // Removing the last exponent digit removes the 'e' and its sign too, so "2e-1" goes
            // back to "2".
            if (entry.exponent.isEmpty()) {
                entry.hasExponent = false;
                entry.exponentNegative = false;
            }
        } else {
            entry.mantissa.chop(1);
            // The whole entry is reset, sign included, so "-7" becomes "0" and not "-0".
            if (entry.mantissa.isEmpty())
                entry = EntryParts("0");
        }
    } else {
        return true;
    }
    DrawCalcDisplay(entry.compose());
    return false;
}

// Sets the entry and the display together, since endConstInProgress later parses m_entry and not
// the label. showStackValue writes only the label. The old entry it leaves behind is replaced when
// the next number starts.
void MacroCalculator::DrawCalcDisplay(const QByteArray &text)
{
    m_entry = text;
    ui->display_text->setText(QString::fromLatin1(text));
}

QStringList MacroCalculator::traceListing() const
{
    return ui->traceRows->stringList();
}

int MacroCalculator::currentTraceRow() const
{
    const QModelIndexList selected = ui->progTrace->selectionModel()->selectedIndexes();
    // The result is -1 when no row is selected.
    return selected.isEmpty() ? -1 : selected.first().row();
}

QString MacroCalculator::displayText() const
{
    return ui->display_text->text();
}

// Pushes the typed number onto the stack. It does nothing outside Typing, so it can be called
// ahead of any command without pushing a number twice.
void MacroCalculator::endConstInProgress()
{
    if (m_state != Typing)
        return;
    QString text = QString::fromLatin1(m_entry);
    double value = IntlAtof(text);
    // An entry beyond the range of a double is the calculator's marker of a
    // number too large, never infinity.
    if (!std::isfinite(value) || (value == 0.0 && hasNonZeroDigit(EntryParts(m_entry).mantissa))) {
        // An infinite result, or zero from a mantissa that is not zero, does not tell too large
        // from too small, so the text is parsed again. "1e999" is infinite here and becomes
        // NonFiniteStandIn, "-1e999" its negative, while "1e-999" is simply 0.
        QByteArray plain = m_entry;
        plain.replace(',', '.');
        const double parsed = std::strtod(plain.constData(), nullptr);
        if (!std::isfinite(parsed))
            value = parsed < 0 ? -NonFiniteStandIn : NonFiniteStandIn;
        else
            value = parsed;
    }
    m_state = Idle;
    if (Calculator *calc = calculator())
        calc->pushValue(value, m_stackLift);
    showStackValue();
    // X now holds an entered value, so the next push moves it up instead of replacing it.
    m_stackLift = true;
}

void MacroCalculator::BumpState(CalcStates state)
{
    // Without this the digits typed so far would be lost to the new state. In 5 Sto 0 1 the 5 must
    // be on the stack before command 32 runs with operand 1.
    endConstInProgress();
    m_state = state;
}

// Works like issueCommand, except that code 110 pushes the value itself as a number. For other
// codes the value is the operand and loses its fraction in the conversion to int.
void MacroCalculator::DoCommand(int code, double value)
{
    endConstInProgress();
    Calculator *calc = calculator();
    if (code == 110) {
        if (calc)
            calc->pushValue(value, m_stackLift);
        showStackValue();
        m_stackLift = true;
    } else {
        if (calc)
            calc->doCalcCmd(code, int(value), m_stackLift);
        showStackValue();
        m_stackLift = code != 1;
    }
    m_state = Idle;
}

void MacroCalculator::clearEntry(bool wholeEntry)
{
    if (m_state == Typing) {
        if (wholeEntry) {
            // The state is Idle just for this call, so that CharToCalc resets the number to "0"
            // instead of deleting one character. Back in Typing, the next digit replaces that
            // zero.
            m_state = Idle;
            CharToCalc(8);
            m_state = Typing;
        } else {
            CharToCalc(8);
        }
        return;
    }
    // Outside typing X becomes 0 and the next number typed replaces it.
    if (Calculator *calc = calculator())
        calc->pushValue(0.0, false);
    DrawCalcDisplay("0");
    m_stackLift = false;
}

QString MacroCalculator::formatStackValue(double value) const
{
    const Calculator *calc = calculator();
    const int digits = calc ? calc->getDisplayDigits() : 5;
    // Both bounds are exclusive, so 1e20 itself is shown in scientific notation even when fixed is
    // chosen. A value that is not a number fails the comparisons and goes the same way.
    const bool fixed = calc && calc->isFixedNotation() && value > -1e20 && value < 1e20;
    return IntlFtoa(value, digits, fixed ? FixedNotation : ScientificNotation, true);
}

void MacroCalculator::showStackValue()
{
    const Calculator *calc = calculator();
    // Stack position 0 is X. Without a calculator a plain 0 is shown.
    ui->display_text->setText(formatStackValue(calc ? calc->getStackValue(0) : 0.0));
}

// ---- Modes and angle

void MacroCalculator::setCalcModeIcon(bool on)
{
    ui->calc_mode->setIcon(GetMPIcon(on ? MPIcons::IconId(122) : MPIcons::IconId(121)));
}

void MacroCalculator::setTraceModeIcon(bool on)
{
    ui->trace_mode->setIcon(GetMPIcon(on ? MPIcons::IconId(124) : MPIcons::IconId(123)));
}

void MacroCalculator::setRunModeIcon(bool on)
{
    ui->run_mode->setIcon(GetMPIcon(on ? MPIcons::IconId(126) : MPIcons::IconId(125)));
}

void MacroCalculator::setDegModeIcon(bool on)
{
    ui->degMode->setIcon(GetMPIcon(on ? MPIcons::IconId(128) : MPIcons::IconId(127)));
}

void MacroCalculator::setRadModeIcon(bool on)
{
    ui->radMode->setIcon(GetMPIcon(on ? MPIcons::IconId(130) : MPIcons::IconId(129)));
}

// Only sets the two icons, as opposites. The mode itself is kept by the Calculator, whose
// DegRadModeChanged signal leads here.
void MacroCalculator::setLocalDegRadMode(bool degrees)
{
    setDegModeIcon(degrees);
    setRadModeIcon(!degrees);
}

// True only if there is a calculator, no program is running and CheckState accepts the key.
// Callers can therefore use calculator() without a null test after it returns true.
bool MacroCalculator::mayAct(KeyValues key, void (Calculator::*whileRunning)())
{
    Calculator *calc = calculator();
    if (!calc)
        return false;
    // While a program runs a control only sends its request to the run.
    if (calc->getIsRunning()) {
        (calc->*whileRunning)();
        return false;
    }
    return !CheckState(key);
}

void MacroCalculator::setMode(bool calculatorMode)
{
    m_calcMode = calculatorMode;
    setCalcModeIcon(calculatorMode);
    setTraceModeIcon(!calculatorMode);
    setRunModeIcon(false);
    // With the editor open the mode and icons change, but the trace list and the window size stay
    // as they are.
    if (!m_editorOpen)
        ShowTraceList(!calculatorMode);
}

void MacroCalculator::calcuatorModePressed()
{
    if (mayAct(CalcModeKey, &Calculator::endRunStop))
        setMode(true);
}

void MacroCalculator::traceModePressed()
{
    if (mayAct(TraceModeKey, &Calculator::endRunStop))
        setMode(false);
}

void MacroCalculator::ShowTraceList(bool show)
{
    // Repeating the current state must do nothing, because the size saved below would otherwise be
    // stored for the wrong view.
    if (show == m_traceShown)
        return;
    if (show) {
        // The size is read before the other frame changes anything, so each view gets back the
        // size the user last gave it.
        m_calcSize = getBaseWindowSize();
        ui->TraceFrame->show();
        m_traceShown = true;
        setBaseWindowSize(m_traceSize);
    } else {
        m_traceSize = getBaseWindowSize();
        ui->CalcFrame->hide();
        ui->TraceFrame->hide();
        ui->CalcFrame->show();
        m_traceShown = false;
        setBaseWindowSize(m_calcSize);
    }
    updateGeometry();
}

void MacroCalculator::degModePressed()
{
    // The icons are not touched here: they follow when the Calculator reports the change.
    if (mayAct(DegModeKey, &Calculator::endRunStop))
        calculator()->setDegRadMode(true);
}

void MacroCalculator::radModePressed()
{
    if (mayAct(RadModeKey, &Calculator::endRunStop))
        calculator()->setDegRadMode(false);
}

bool MacroCalculator::getGlobalDegRadValue() const
{
    const Calculator *calc = calculator();
    return !calc || calc->isDegreeMode();
}

void MacroCalculator::setGlobalDegRadValue(bool degrees)
{
    if (Calculator *calc = calculator())
        calc->setDegRadMode(degrees);
}

void MacroCalculator::ClearMemPressed()
{
    // Going through the key path applies the same running and pending checks as the keypad.
    doCalcKeyPress(ClearMemoryKey);
}

void MacroCalculator::EnterPressed()
{
    doCalcKeyPress(EnterKey);
}

// ---- Editor state and forwarding

bool MacroCalculator::editAreaHasFocus() const
{
    return m_editorOpen && ui->programEditor->isEditorInFocus();
}

bool MacroCalculator::isEditAreaCopyAvailable() const
{
    return ui->programEditor->isCopyAvailable();
}

bool MacroCalculator::isEditAreaUndoAvailable() const
{
    return ui->programEditor->isUndoAvailable();
}

bool MacroCalculator::isEditAreaRedoAvailable() const
{
    return ui->programEditor->isRedoAvailable();
}

void MacroCalculator::getEditAreaCopyAvailable(bool)
{
    // The flag is ignored, since adjustMenuState reads the editor's present state for all items at
    // once. The undo and redo slots do the same.
    adjustMenuState();
}

void MacroCalculator::getEditAreaUndoAvailable(bool)
{
    adjustMenuState();
}

void MacroCalculator::getEditAreaRedoAvailable(bool)
{
    adjustMenuState();
}

void MacroCalculator::updateEditorFontandSize()
{
    const MiscSettings &settings = GetMiscSettings();
    QFont font(settings.editorFontFamily, settings.editorFontSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    ui->programEditor->getEditor()->setEditorFont(font);
}

void MacroCalculator::updateEditorRowNumbers()
{
    ui->programEditor->setRowNumberCheckBox(GetMiscSettings().showEditorLineNumbers);
}

void MacroCalculator::doEditorOpenFile()
{
    if (m_editorOpen)
        ui->programEditor->openfile();
    else
        MPBeep();
}

bool MacroCalculator::editorOpenOrBeep() const
{
    // The editor's operations act only while it is open.
    if (!m_editorOpen)
        MPBeep();
    return m_editorOpen;
}

void MacroCalculator::doEditorAreaUndo()
{
    if (editorOpenOrBeep())
        ui->programEditor->undo();
}

void MacroCalculator::doEditorAreaRedo()
{
    if (editorOpenOrBeep())
        ui->programEditor->redo();
}

void MacroCalculator::doCut(bool)
{
    if (editorOpenOrBeep())
        ui->programEditor->cut();
}

void MacroCalculator::doCopy(bool)
{
    if (editorOpenOrBeep())
        ui->programEditor->copy();
}

void MacroCalculator::doPaste(bool)
{
    if (editorOpenOrBeep())
        ui->programEditor->paste();
}

void MacroCalculator::doClear(bool)
{
    if (editorOpenOrBeep())
        ui->programEditor->clear();
}

void MacroCalculator::doSelectAll()
{
    if (editorOpenOrBeep())
        ui->programEditor->selectAll();
}

void MacroCalculator::doFind(bool findAgain)
{
    // A closed editor beeps, but an open one without the focus ignores the request silently.
    if (editorOpenOrBeep() && ui->programEditor->isEditorInFocus())
        ui->programEditor->doFind(findAgain);
}

// With the editor closed, all its items are disabled. With it open but out of focus they are left
// alone, and with the focus they are set from the editor's own state.
void MacroCalculator::adjustMenuState()
{
    MPApplication &application = app();
    const auto enable = [&application](std::initializer_list<IdList> ids, bool on) {
        for (const IdList id : ids) {
            // An item the application has no action for is skipped.
            if (QAction *action = application.getMenuItemAction(id))
                action->setEnabled(on);
        }
    };
    if (!m_editorOpen) {
        enable({EditorUndo, EditorRedo, Cut, Copy, Paste, Clear, Find, FindAgain, SelectAll}, false);
        return;
    }
    if (!ui->programEditor->isEditorInFocus())
        return;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    enable({EditorUndo}, ui->programEditor->isUndoAvailable());
    enable({EditorRedo}, ui->programEditor->isRedoAvailable());
    // These three act on selected text, and the editor's copy state stands for there being a
    // selection.
    enable({Cut, Copy, Clear}, ui->programEditor->isCopyAvailable());
    enable({Paste}, clipboard && !clipboard->text().isEmpty());
    enable({Find, FindAgain, SelectAll}, true);
}

// ---- Window operations

bool MacroCalculator::AcceptCloseEvent()
{
    // The false result makes closeEvent ignore the event, except while the program is quitting.
    ShowHideFloating(MacroCalculatorType, false);
    return false;
}

void MacroCalculator::closeEvent(QCloseEvent *event)
{
    // A close only hides the window. At quit the close is let through, so
    // that closing every window goes on past this one.
    if (!AcceptCloseEvent() && !app().isQuitInProgress()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool MacroCalculator::doClose(bool)
{
    ShowHideFloating(MacroCalculatorType, false);
    // Reports success although the window still exists and can be shown again.
    return true;
}

void MacroCalculator::hideEvent(QHideEvent *event)
{
    // Nothing may wait for a key behind a hidden window: a paused run goes on to its end.
    Calculator *calc = calculator();
    if (calc && calc->getIsRunning())
        calc->endRunStop();
    WindowBase::hideEvent(event);
}

void MacroCalculator::setActiveUndoStack()
{
    // A hidden window must not change which undo stack is active. A visible one passes the request
    // to the front data window.
    if (!isVisible())
        return;
    if (WindowBase *data = FindFrontWindowOfType(DataWindowType, true, false))
        data->setActiveUndoStack();
}

void MacroCalculator::showEvent(QShowEvent *event)
{
    WindowBase::showEvent(event);
    // Without a native window the first-show work is left for a later show, since m_firstShow is
    // still set.
    if (!windowHandle())
        return;
    if (m_firstShow) {
        m_firstShow = false;
        // The size is set and checked before the placement, so the window is placed at the size it
        // will have.
        setBaseWindowSize(isWinOS() ? QSize(480, 232) : FirstShowSize);
        app().validateWindowSize(this);
        adjustWindowPosition(false);
    } else if (isPositionPending()) {
        adjustWindowPosition(false);
    }
}

void MacroCalculator::adjustWindowPosition(bool)
{
    placeFloatingWindow(this, GetDefaultWindowPositions().macroCalculatorPosition, FloatingHome::BottomLeft);
}

// ---- Events

bool MacroCalculator::eventFilter(QObject *object, QEvent *event)
{
    if (!object)
        return WindowBase::eventFilter(object, event);
    const QEvent::Type type = event->type();
    const bool keyPress = type == QEvent::KeyPress;
    const bool mousePress = type == QEvent::MouseButtonPress && object == ui->display_text;
    // Only key presses, their shortcut queries and a click on the display are of interest.
    // Everything else goes to the base class, and past this point an event that is not the click
    // is a key event.
    if (!keyPress && !mousePress && type != QEvent::ShortcutOverride)
        return WindowBase::eventFilter(object, event);
    Calculator *calc = calculator();
    const bool running = calc && calc->getIsRunning();
    if (mousePress) {
        // With the editor open a click on the display does not pop the stack and is passed on.
        if (m_editorOpen)
            return false;
        // A running program is asked to pop the stack itself. Otherwise it is done at once.
        if (running)
            calc->setPopStack();
        else
            doPopStack();
        return true;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool command = key->modifiers() & Qt::ControlModifier;
    const bool bareCommand = key->key() == Qt::Key_Control || key->key() == Qt::Key_Meta;
    bool consume = false;
    // Decides whether the key is the window's own. In a run with the editor closed, plain keys
    // are, except Escape. With the editor open and no run, they are Ctrl+S, Escape and the
    // keypad's Enter, while the main Return key goes to the editor as a line break. In plain
    // calculator use, keys without the command modifier are.
    if (running) {
        consume = !m_editorOpen && !command && !bareCommand && key->key() != Qt::Key_Escape;
    } else if (m_editorOpen) {
        consume = command ? key->key() == Qt::Key_S
                          : (key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape);
    } else {
        consume = !command && !bareCommand;
    }
    if (!consume)
        return false;
    // Qt asks this before it delivers the key press. Accepting makes the key arrive as a KeyPress,
    // and the action is taken then. Acting here as well would do it twice.
    if (type == QEvent::ShortcutOverride) {
        // The key is the window's own, not a menu shortcut's.
        event->accept();
        return true;
    }
    if (running) {
        // Space moves the program on by one step, and the other keys taken here call endRunStop.
        if (key->key() == Qt::Key_Space)
            calc->singleStep();
        else
            calc->endRunStop();
    } else if (m_editorOpen) {
        // The test above let through only S with the modifier, and Enter or Escape without it, so
        // the last branch is Escape.
        if (command)
            ui->programEditor->savefile();
        else if (key->key() == Qt::Key_Enter)
            okPressed();
        else
            cancelPressed();
    } else {
        // The result is not needed: the key counts as handled even when it only caused a beep.
        TranslateKeyPress(key->key());
    }
    return true;
}

void MacroCalculator::setStackMenuHook(MenuHook hook)
{
    // The hook is static, so it can be set before a window exists, and a later call replaces the
    // earlier hook.
    s_menuHook = std::move(hook);
}
