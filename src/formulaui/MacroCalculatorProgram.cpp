// The program side of the macro calculator window: the program editor, the
// trace listing, runs on the front data window and the stack menu.
#include "formulaui/MacroCalculator.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "core/AbortCheck.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "formula/Calculator.h"
#include "formulaui/MacroCalculatorForm.h"
#include "formulaui/TextPrinting.h"
#include "widgets/WaitingSpinnerWidget.h"
#include "shell/editor_area.h"

#include <QFrame>
#include <QLabel>
#include <QItemSelectionModel>
#include <QListView>
#include <QStringListModel>
#include <QMenu>
#include <QPointer>
#include <QTextDocument>
#include <QTimer>

#include <memory>

namespace {
// The run image stays lit at least this long.
constexpr int RunLampMs = 300;
// Milliseconds between event pumps of a run.
constexpr int RunPumpMs = 500;

// Dereferences the instance unchecked, so the application object must exist before any use.
MPApplication &app()
{
    return *MPApplication::instance();
}
} // namespace

// ---- Editor

void MacroCalculator::EditProgramTextPressed()
{
    // The open check matters as much as the other two: a second press would replace the text being
    // edited and store the editor's size as the size to return to.
    Calculator *calc = calculator();
    if (!calc || calc->getIsRunning() || m_editorOpen)
        return;
    m_editorOpen = true;
    ui->programEditor->setText(calc->generateProgramText(), true);
    // Taken before the frames change places, because closeEditor gives the window this size again.
    m_preEditSize = getBaseWindowSize();
    ui->CalcFrame->hide();
    ui->EditorFrame->show();
    ui->programEditor->setEditorFocus();
    setBaseWindowSize(m_editorSize);
    updateGeometry();
    app().validateWindowPosition(this);
    adjustMenuState();
}

void MacroCalculator::okPressed()
{
    Calculator *calc = calculator();
    if (!calc || !m_editorOpen)
        return;
    // Both are read before setProgram, since programModified reloads the editor's text while the
    // editor is open.
    const bool modified = ui->programEditor->isModified();
    const QString text = ui->programEditor->getText();
    CProgramData program = calc->emptyProgram();
    QString errorText;
    // parseProgram returns true on failure. It fills a separate program, so an error leaves the
    // calculator's own untouched; the error text is then looked up in the editor, which stays open
    // with the focus.
    if (Calculator::parseProgram(text, errorText, program)) {
        ui->programEditor->findText(errorText.trimmed(), false, false, true, true);
        ui->programEditor->setEditorFocus();
        return;
    }
    calc->setProgram(program);
    // An OK on unedited text still sets the program but does not mark the macro file as changed.
    if (modified)
        app().setMacroFileModified(true);
    closeEditor();
}

void MacroCalculator::cancelPressed()
{
    if (m_editorOpen)
        closeEditor();
}

// The common end of OK and Cancel. It never writes to the calculator, so a Cancel simply drops the
// text. The editor's size is stored before the old size returns, and the next opening uses it.
void MacroCalculator::closeEditor()
{
    m_editorOpen = false;
    m_editorSize = getBaseWindowSize();
    ui->EditorFrame->hide();
    ui->CalcFrame->show();
    ui->CalcFrame->setFocus();
    setFocus();
    setBaseWindowSize(m_preEditSize);
    updateGeometry();
    adjustMenuState();
}

// Exchanges only the frames and sizes; m_editorOpen, the editor's text and the menus are left
// alone. Each direction stores the size of the view being left before it sets the other.
void MacroCalculator::ShowEditor(bool show)
{
    if (show) {
        m_preEditSize = getBaseWindowSize();
        ui->CalcFrame->hide();
        ui->EditorFrame->show();
        ui->programEditor->setEditorFocus();
        setBaseWindowSize(m_editorSize);
    } else {
        m_editorSize = getBaseWindowSize();
        ui->EditorFrame->hide();
        ui->CalcFrame->show();
        setFocus();
        setBaseWindowSize(m_preEditSize);
    }
    updateGeometry();
}

// Brings the window in line with a new program: angle mode, an emptied stack, the display and the
// listing. An open editor is loaded with the new program's text in place of what it held.
void MacroCalculator::programModified()
{
    m_stackLift = true;
    Calculator *calc = calculator();
    if (!calc)
        return;
    setLocalDegRadMode(calc->isDegreeMode());
    calc->clearCStack();
    showStackValue();
    buildTraceListing();
    if (m_editorOpen)
        ui->programEditor->setText(calc->generateProgramText(), true);
}

void MacroCalculator::ClearProgPressed()
{
    // Through setProgram, so that every window following the calculator hears of it.
    if (mayAct(ClearProgramKey, &Calculator::endRunStop))
        calculator()->setProgram(calculator()->emptyProgram());
}

// ---- Trace listing

void MacroCalculator::buildTraceListing()
{
    const Calculator *calc = calculator();
    QStringList rows;
    if (calc) {
        const CProgramData &program = calc->getProgram();
        const int last = program.getProgramEnd();
        rows.reserve(last + 1);
        QString text;
        for (int step = 0; step <= last;) {
            // Gives the text of the command at this step and returns where the next one starts. A
            // command with an empty text gets no row.
            const int next = Calculator::generateCmdDisplay(step, text, program);
            if (!text.isEmpty())
                rows.append(text);
            // Forces progress: from step 5 a result of 7 continues at 7, but a result of 5 or less
            // continues at 6, so the loop always ends.
            step = next > step ? next : step + 1;
        }
    }
    // One reset of the model: no item is made for each row.
    ui->traceRows->setStringList(rows);
    selectTraceRow(0, false);
}

void MacroCalculator::selectTraceRow(int row, bool scroll)
{
    QListView *list = ui->progTrace;
    QItemSelectionModel *selection = list->selectionModel();
    // Clearing first means that a row out of range leaves nothing selected. With 12 rows, 11 is
    // the last one accepted; an empty listing accepts none.
    selection->clearSelection();
    if (row < 0 || row >= ui->traceRows->rowCount())
        return;
    const QModelIndex index = ui->traceRows->index(row);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    if (scroll)
        list->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void MacroCalculator::showCurrentStep(int stepIndex)
{
    selectTraceRow(stepIndex, true);
    showStackValue();
}

// ---- Runs

bool MacroCalculator::runCalcProgram(int mode)
{
    // True means failure: no calculator, a run already active, no data window, or a failure
    // reported by the interpreter.
    Calculator *calc = calculator();
    if (!calc)
        return true;
    // One run at a time, its lit period included: a Run from the events the
    // run keeps turning, or pressed while the lamp is still on, starts nothing.
    if (m_runActive || calc->getIsRunning()) {
        MPBeep();
        return true;
    }
    auto *data = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, false, false));
    // A number still being typed is completed before the program starts, and the state returns to
    // Idle so that a half entered key sequence does not carry on after the run.
    endConstInProgress();
    m_state = Idle;
    setCalcModeIcon(false);
    setTraceModeIcon(false);
    setRunModeIcon(true);
    // The lamp goes out when both the interpreter and the timer are done, whichever is later.
    // After a 50 ms run m_runTimer is still set, so doEndTimerRun finishes at about 300 ms. In a
    // run of 2 s the timer may fire during event processing; it then only clears m_runTimer, and
    // the check after the run finishes.
    m_runActive = true;
    m_runTimer = true;
    m_interpreting = true;
    QTimer::singleShot(RunLampMs, this, &MacroCalculator::doEndTimerRun);
    bool failed = true;
    if (data) {
        // A copy: the program may be replaced while the run processes events.
        const CProgramData program = calc->getProgram();
        AbortCheck check(RunPumpMs, nullptr);
        // The spinner is a child of this window and events are processed during the run. If it is
        // destroyed meanwhile the pointer becomes null, and the delete below does nothing.
        QPointer<WaitingSpinnerWidget> spinner;
        if (mode == Calculator::TraceOff) {
            spinner = new WaitingSpinnerWidget(this, true, false);
            spinner->start();
        }
        check.start();
        failed = calc->runCalcProgram(data, program, check, mode, Calculator::RunWithUndo);
        check.stop();
        delete spinner.data();
    } else {
        // Without a data window nothing is run and failed stays true, but the run lamp still stays
        // lit for its period.
        MPBeep();
    }
    m_interpreting = false;
    // The lamp goes out from the timer, without turning the event loop here.
    if (!m_runTimer)
        finishRun();
    return failed;
}

void MacroCalculator::doEndTimerRun()
{
    m_runTimer = false;
    if (m_runActive && !m_interpreting)
        finishRun();
}

void MacroCalculator::finishRun()
{
    // Clearing this flag is what allows the next run to start.
    m_runActive = false;
    restoreModeIcons();
}

void MacroCalculator::restoreModeIcons()
{
    // Both mode images were turned off at the start of the run, so lighting the one that applies
    // is enough.
    setRunModeIcon(false);
    if (m_calcMode)
        setCalcModeIcon(true);
    else
        setTraceModeIcon(true);
}

void MacroCalculator::runModePressed()
{
    if (mayAct(RunModeKey, &Calculator::endRunStop))
        runCalcProgram(Calculator::TraceOff);
}

// Like the other two run buttons, this has two uses: during a run mayAct forwards the press to the
// calculator and returns false, and otherwise a new run starts. They differ in the request sent
// and in the trace mode.
void MacroCalculator::SingleStepPressed()
{
    if (mayAct(SingleStepKey, &Calculator::singleStep))
        runCalcProgram(Calculator::TraceSingleStep);
}

void MacroCalculator::RunStopPressed()
{
    if (mayAct(RunStopKey, &Calculator::runStop))
        runCalcProgram(Calculator::TraceAnimated);
}

// ---- Stack menu

void MacroCalculator::doPopStack()
{
    const Calculator *calc = calculator();
    if (!calc)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("stackMenu"));
    // Counts down so that level 0 stands at the bottom of the twelve entries, with level 1 just
    // above it; these two get icons.
    for (int level = 11; level >= 0; --level) {
        QAction *action = menu->addAction(formatStackValue(calc->getStackValue(level)));
        if (level == 1)
            action->setIcon(GetMPIcon(MPIcons::IconId(132)));
        else if (level == 0)
            action->setIcon(GetMPIcon(MPIcons::IconId(131)));
    }
    // The menu is a child of this window and its modal run processes events, so it may be gone
    // afterwards; the guard is then null and the delete harmless.
    const QPointer<QMenu> guard(menu);
    // Closes the menu if the window hides under it. The menu is the receiver, so the connection
    // ends with it.
    connect(this, &MacroCalculator::aboutToHide, menu, &QMenu::close);
    const QPoint at = ui->display_text->mapToGlobal(QPoint(0, -32));
    if (s_menuHook)
        s_menuHook(*menu);
    else
        menu->exec(at);
    delete guard.data();
}

// ---- Page set-up and printing

void MacroCalculator::doPageSetup()
{
    runTextPageSetup(this);
}

QString MacroCalculator::printText() const
{
    if (m_editorOpen)
        return ui->programEditor->getText();
    const Calculator *calc = calculator();
    if (!calc)
        return QString();
    // A program without a step prints nothing, whatever its listing says.
    const CProgramData &program = calc->getProgram();
    if (program.getStepCode(program.getProgramEnd()) == 0)
        return QString();
    return calc->generateProgramText();
}

// The caller owns the returned document; doPrint holds it in a unique_ptr.
QTextDocument *MacroCalculator::buildPrintDocument() const
{
    return buildTextPrintDocument(printText());
}

void MacroCalculator::doPrint()
{
    const Calculator *calc = calculator();
    if (calc && calc->getIsRunning())
        return;
    // Text of blanks alone counts as empty. This also covers a missing calculator, for which
    // printText returns an empty string unless the editor is open.
    if (printText().trimmed().isEmpty()) {
        MPBeep();
        return;
    }
    const std::unique_ptr<QTextDocument> document(buildPrintDocument());
    printTextDocument(this, *document, GetMiscString(MiscStrings::Misc22));
}
