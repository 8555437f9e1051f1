/*
 * Drives one MacroCalculator window, shared by the tests, through its commands, through mouse and
 * key events and through the application's menu actions. Results are read from the window and from
 * theCalculator(), which holds the stack, the angle mode and the program. init() brings the window
 * back to the shown calculator view with the editor closed, and cleanup() ends a run and removes
 * the stack menu hook. Views remember the size the user gave them, so a test that resizes one
 * affects what later tests find. Hooks for dialogs, menus and files are installed before the call
 * that reaches them.
 */
#include "MacroCalcTestSupport.h"

#include "shell/DefaultWindowPositions.h"
#include "shell/MessageCatcher.h"
#include "shell/WindowBase.h"
#include "core/PaperSize.h"
#include "formulaui/FormulaEntry.h"
#include "support/LiveHeap.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QTextDocument>

#include <memory>

// The macro calculator window: its views and sizes, images, event routing,
// edit commands, closing, placement and printing.
class TestMacroCalcWindow : public QObject
{
    Q_OBJECT
    MacroCalculator *window = nullptr;
    QTemporaryDir folder;
    // The frame as it was right after the first show, kept because later steps move and resize the
    // window.
    QRect firstFrame;

    QLabel *displayLabel() const { return window->findChild<QLabel *>(QStringLiteral("display_text")); }
    editor_area *editor() const { return editorOf(window, "programEditor"); }

private slots:
    void initTestCase()
    {
        keepPicturesWhenAsked(folder);
        // (-1, -1) stands for no saved position. It has to be set before the window is first
        // fetched, or that first placement could use another one.
        MPApplication::instance()->defaultWindowPositions().macroCalculatorPosition = QPoint(-1, -1);
        window = calculatorWindow();
        QVERIFY(window);
        // The frame is measured after the window is exposed, when its size and place are settled.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        firstFrame = MPApplication::windowFrameGeometry(window);
    }

    // The order matters. While the editor is open the mode buttons change nothing but their
    // images, so the editor is closed before the calculator view is chosen. Showing the window
    // comes last, for tests such as closeOnlyHides() that leave it hidden.
    void init()
    {
        resetCalculator(window);
        if (window->isEditorOpen())
            window->cancelPressed();
        window->calcuatorModePressed();
        MPApplication::instance()->do_showHideMacroCalc(true);
    }

    // Runs after a failed row too. The hook set in eventRouting() refers to a local counter there,
    // so it must not outlive that test.
    void cleanup()
    {
        theCalculator().endIsRunning();
        MacroCalculator::setStackMenuHook(nullptr);
    }

    void firstShowSitsAtTheLowerLeft()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // The numbers of the placement tests hold for a screen of exactly 800 x 600.
        QCOMPARE(area, QRect(0, 0, 800, 600));
        // QRect::bottom() is top + height - 1, here 599. A frame 240 high would start at 599 - 240
        // - 20 = 339.
        QCOMPARE(firstFrame.topLeft(), QPoint(20, area.bottom() - firstFrame.height() - 20));
    }

    void savedPositionIsUsedWhenValid_data()
    {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("valid") << QPoint(100, 50) << QPoint(100, 50);
        // The point lies outside the 800 x 600 screen, so the window falls back to the same corner
        // as with no saved position.
        QTest::newRow("off the screen") << QPoint(2000, 1500) << QPoint(20, -1);
        QTest::newRow("none saved") << QPoint(-1, -1) << QPoint(20, -1);
    }

    void savedPositionIsUsedWhenValid()
    {
        QFETCH(QPoint, saved);
        QFETCH(QPoint, placed);
        DefaultWindowPositions &positions = MPApplication::instance()->defaultWindowPositions();
        positions.macroCalculatorPosition = saved;
        window->adjustWindowPosition(false);
        // Reset before the comparison, which leaves the test when it fails, so the saved point
        // cannot reach a later test.
        positions.macroCalculatorPosition = QPoint(-1, -1);
        // -1: the lower left corner, as high as the frame above the bottom padding.
        if (placed.y() < 0)
            placed.setY(599 - MPApplication::windowFrameGeometry(window).height() - 20);
        QCOMPARE(MPApplication::windowFrameGeometry(window).topLeft(), placed);
    }

    void viewsKeepTheirSizes()
    {
        // The sizes of the views at the start; the window's own menu bar on
        // this host makes the face's views taller than their base size.
        QCOMPARE(window->calculatorViewSize(), QSize(465, 197));
        QCOMPARE(window->traceViewSize(), QSize(560, 197));
        QCOMPARE(window->editorViewSize(), QSize(515, 385));
        // The calculator and trace views share this height. It is taken from the window because
        // the menu bar can push it above 197.
        const int height = window->minimumHeight();
        QVERIFY(height >= 197);
        QCOMPARE(window->size(), QSize(465, height));
        window->traceModePressed();
        QVERIFY(window->isTraceShown());
        QCOMPARE(window->size(), QSize(560, height));
        // A size given to the trace view is remembered. The calculator view below still goes back
        // to 465 wide, and returning to the trace view brings 640 x 260 back.
        window->resize(640, 260);
        window->calcuatorModePressed();
        QVERIFY(!window->isTraceShown());
        QCOMPARE(window->size(), QSize(465, height));
        window->traceModePressed();
        QCOMPARE(window->size(), QSize(640, 260));
        window->EditProgramTextPressed();
        QCOMPARE(window->size(), QSize(515, 385));
        window->resize(600, 420);
        // Closing the editor returns to the view it was opened from, here the trace view with its
        // own 640 x 260. The editor keeps 600 x 420 for the next time it opens.
        window->cancelPressed();
        QCOMPARE(window->size(), QSize(640, 260));
        window->EditProgramTextPressed();
        QCOMPARE(window->size(), QSize(600, 420));
        window->cancelPressed();
        window->calcuatorModePressed();
        QCOMPARE(window->size(), QSize(465, height));
    }

    // Pressing the trace button with the editor open swaps the two images, but the trace frame
    // stays hidden and the size stays that of the editor.
    void modeButtonsOnlyChangeImagesWhileEditing()
    {
        window->EditProgramTextPressed();
        const QSize editing = window->size();
        window->traceModePressed();
        QVERIFY(!window->isTraceShown());
        QVERIFY(window->findChild<QWidget *>(QStringLiteral("TraceFrame"))->isHidden());
        QCOMPARE(window->size(), editing);
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("trace_mode")), 124));
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("calc_mode")), 121));
        // The window comes back 465 wide, so the press did not pick the trace view for later
        // either.
        window->cancelPressed();
        QCOMPARE(window->size(), QSize(465, window->minimumHeight()));
    }

    void modeImagesFollowTheMode_data()
    {
        QTest::addColumn<bool>("trace");
        QTest::addColumn<int>("calcImage");
        QTest::addColumn<int>("traceImage");
        // An active mode shows the higher number of its pair: 122 against 121 for the calculator,
        // 124 against 123 for the trace.
        QTest::newRow("calculator") << false << 122 << 123;
        QTest::newRow("trace") << true << 121 << 124;
    }

    void modeImagesFollowTheMode()
    {
        QFETCH(bool, trace);
        QFETCH(int, calcImage);
        QFETCH(int, traceImage);
        QTest::mousePress(faceButton(window, trace ? QStringLiteral("trace_mode") : QStringLiteral("calc_mode")),
                          Qt::LeftButton);
        QTest::mouseRelease(faceButton(window, trace ? QStringLiteral("trace_mode") : QStringLiteral("calc_mode")),
                            Qt::LeftButton);
        QCOMPARE(window->isTraceShown(), trace);
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("calc_mode")), calcImage));
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("trace_mode")), traceImage));
        // The run button keeps the same image in both rows.
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("run_mode")), 125));
    }

    void angleImagesFollowTheCalculator_data()
    {
        // Names the button to press. "radianButton" belongs to the formula window, the other names
        // to the calculator's face, and an empty string sets the mode on the calculator directly.
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("degrees");
        QTest::newRow("rad button") << "radMode" << false;
        QTest::newRow("deg button") << "degMode" << true;
        QTest::newRow("formula entry radians") << "radianButton" << false;
        QTest::newRow("calculator radians") << "" << false;
    }

    void angleImagesFollowTheCalculator()
    {
        QFETCH(QString, source);
        QFETCH(bool, degrees);
        // Starts from the opposite mode, so the row cannot pass unless the source really changes
        // it.
        theCalculator().setDegRadMode(!degrees);
        if (source.isEmpty()) {
            theCalculator().setDegRadMode(degrees);
        } else if (source == QLatin1String("radianButton")) {
            FormulaEntry *entry = formulaWindow();
            QTest::mouseClick(entry->findChild<QRadioButton *>(source), Qt::LeftButton);
            // Hides the formula window that formulaWindow() fetched, so that it does not stay open
            // beside the calculator.
            MPApplication::instance()->do_showHideFormulaEntry(false);
        } else {
            QTest::mousePress(faceButton(window, source), Qt::LeftButton);
            QTest::mouseRelease(faceButton(window, source), Qt::LeftButton);
        }
        QCOMPARE(theCalculator().isDegreeMode(), degrees);
        // In degrees the pair shows 128 and 129, in radians 127 and 130. Both images have to
        // change together, whichever source set the mode.
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("degMode")), degrees ? 128 : 127));
        QVERIFY(showsIcon(faceButton(window, QStringLiteral("radMode")), degrees ? 129 : 130));
    }

    void eventRouting_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("key"); // 0: a click on the display
        QTest::addColumn<int>("modifiers");
        // The return value of eventFilter(): true keeps the event from the widget it was sent to,
        // false lets it go on.
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("stillEditing");
        QTest::addColumn<int>("menus");
        const int none = Qt::NoModifier;
        const int command = Qt::ControlModifier;
        // The digit is taken and shown. "0.00000" in the other rows is the display after a reset,
        // which means that the key entered nothing.
        QTest::newRow("idle digit") << false << false << int(Qt::Key_5) << none << true << "5" << false << 0;
        QTest::newRow("idle command shortcut")
            << false << false << int(Qt::Key_S) << command << false << "0.00000" << false << 0;
        QTest::newRow("idle bare command key")
            << false << false << int(Qt::Key_Control) << command << false << "0.00000" << false << 0;
        // A key without a meaning is still consumed, and the display stays as it was.
        QTest::newRow("idle unknown key") << false << false << int(Qt::Key_Q) << none << true << "0.00000" << false << 0;
        QTest::newRow("idle display click") << false << false << 0 << none << true << "0.00000" << false << 1;
        // Return is let through, so that the editor can break the line. Enter on the keypad, in
        // the next row, is consumed and closes the editor.
        QTest::newRow("editing return inserts")
            << false << true << int(Qt::Key_Return) << none << false << "0.00000" << true << 0;
        QTest::newRow("editing keypad enter accepts")
            << false << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << "0.00000" << false << 0;
        QTest::newRow("editing escape cancels")
            << false << true << int(Qt::Key_Escape) << none << true << "0.00000" << false << 0;
        // Saving consumes the shortcut and leaves the editor open.
        QTest::newRow("editing command s saves")
            << false << true << int(Qt::Key_S) << command << true << "0.00000" << true << 0;
        QTest::newRow("editing command c passes")
            << false << true << int(Qt::Key_C) << command << false << "0.00000" << true << 0;
        QTest::newRow("editing digit passes") << false << true << int(Qt::Key_5) << none << false << "0.00000" << true << 0;
        QTest::newRow("running space") << true << false << int(Qt::Key_Space) << none << true << "0.00000" << false << 0;
        QTest::newRow("running escape passes")
            << true << false << int(Qt::Key_Escape) << none << false << "0.00000" << false << 0;
        QTest::newRow("running bare command key")
            << true << false << int(Qt::Key_Control) << command << false << "0.00000" << false << 0;
        QTest::newRow("running other key") << true << false << int(Qt::Key_5) << none << true << "0.00000" << false << 0;
        // The click is consumed as in the idle row, but no stack menu appears during a run.
        QTest::newRow("running display click") << true << false << 0 << none << true << "0.00000" << false << 0;
        // With the editor open, a run does not take its keys. Even the keypad Enter of the next
        // row passes and leaves the editor open, although it would accept when nothing runs.
        QTest::newRow("running while editing") << true << true << int(Qt::Key_5) << none << false << "0.00000" << true << 0;
        QTest::newRow("running editing enter")
            << true << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << "0.00000" << true << 0;
    }

    void eventRouting()
    {
        QFETCH(bool, running);
        QFETCH(bool, editing);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, consumed);
        QFETCH(QString, shown);
        QFETCH(bool, stillEditing);
        QFETCH(int, menus);
        FormulaHooks hooks;
        QString saved;
        // Records the text given for saving, so the row for Ctrl+S can compare it with the
        // editor's text.
        editor_area::setNoteFileSaver([&saved](const QString &text, QString &) {
            saved = text;
            return false;
        });
        int menusShown = 0;
        MacroCalculator::setStackMenuHook([&menusShown](QMenu &) { ++menusShown; });
        // The editor is opened before the run is started, since two rows need both states at once.
        if (editing)
            window->EditProgramTextPressed();
        if (running)
            theCalculator().setIsRunning();
        // Read once the row's state is set up, so any difference afterwards is due to the event
        // alone.
        const double x = theCalculator().getStackValue(0);
        bool result = false;
        if (key == 0) {
            QMouseEvent click(QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            // The filter is called directly, so the event goes no further than this call. That
            // makes the return value visible, and an event that is let through changes no widget
            // here.
            result = window->eventFilter(displayLabel(), &click);
        } else {
            // Keys reach the inner text widget while editing and the window otherwise. The cast
            // gives both branches one pointer type.
            QObject *target = editing ? static_cast<QObject *>(editor()->getEditor()) : window;
            QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
            result = window->eventFilter(target, &press);
        }
        theCalculator().endIsRunning();
        QCOMPARE(result, consumed);
        QCOMPARE(displayLabel()->text(), shown);
        QCOMPARE(window->isEditorOpen(), stillEditing);
        QCOMPARE(menusShown, menus);
        // Keys during a run never touch the stack.
        QCOMPARE(theCalculator().getStackValue(0), x);
        // Of the rows with the S key, the idle one has no editor open, so this compares the text
        // for "editing command s saves" alone.
        if (editing && key == Qt::Key_S && consumed)
            QCOMPARE(saved, editor()->getText());
    }

    void editCommandsNeedTheEditor()
    {
        MPApplication *app = MPApplication::instance();
        using namespace MenuActionIds;
        const QVector<IdList> ids = {EditorUndo, EditorRedo, Cut, Copy, Paste, Clear, Find, FindAgain, SelectAll};
        // Enables the actions first. Finding them disabled afterwards then shows that
        // adjustMenuState() did it, and not an earlier state.
        for (IdList id : ids) {
            if (QAction *action = app->getMenuItemAction(id))
                action->setEnabled(true);
        }
        window->adjustMenuState();
        int found = 0;
        for (IdList id : ids) {
            QAction *action = app->getMenuItemAction(id);
            // The message gives the number of the id, because there is no action whose text could
            // be shown.
            QVERIFY2(action, qPrintable(QString::number(int(id))));
            QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
            ++found;
        }
        QCOMPARE(found, ids.size());
        // These are the commands behind the ids above. With the editor closed, as init() leaves
        // it, a call has nothing to work on and must answer with a beep.
        const QVector<std::function<void()>> operations = {
            [this] { window->doEditorAreaUndo(); }, [this] { window->doEditorAreaRedo(); },
            [this] { window->doCut(false); },       [this] { window->doCopy(false); },
            [this] { window->doPaste(false); },     [this] { window->doClear(false); },
            [this] { window->doFind(false); },      [this] { window->doFind(true); },
            [this] { window->doSelectAll(); }};
        for (const auto &operation : operations) {
            // The count keeps running, so a command is judged by the difference: exactly one more
            // beep.
            const int beeps = GetBeepCount();
            operation();
            QCOMPARE(GetBeepCount(), beeps + 1);
        }
    }

    void editCommandsReachTheOpenEditor()
    {
        window->EditProgramTextPressed();
        editor()->setText(QStringLiteral("pi"), true);
        window->doSelectAll();
        // Cutting the selected "pi" empties the editor, and one undo brings it back.
        window->doCut(false);
        QCOMPARE(editor()->getText(), QString());
        window->doEditorAreaUndo();
        QCOMPARE(editor()->getText(), QStringLiteral("pi"));
        window->doSelectAll();
        window->doCopy(false);
        // Copying keeps the selection, so the first paste replaces "pi" with itself. The second
        // finds no selection and adds another, which gives "pipi".
        window->doPaste(false);
        window->doPaste(false);
        QCOMPARE(editor()->getText(), QStringLiteral("pipi"));
        window->cancelPressed();
    }

    void closeOnlyHides()
    {
        window->traceModePressed();
        window->resize(620, 230);
        // close() returns false because the window does not accept the close event, yet it is
        // hidden afterwards.
        QVERIFY(!window->close());
        QVERIFY(!window->isVisible());
        // The application still holds the same window object, so the pointer kept by these tests
        // stays valid.
        QVERIFY(MPApplication::instance()->getMacroCalculatorWindow() == window);
        MPApplication::instance()->do_showHideMacroCalc(true);
        QVERIFY(window->isVisible());
        QVERIFY(window->isTraceShown());
        // The view and the size that were set before closing are both still there.
        QCOMPARE(window->size(), QSize(620, 230));
        // Unlike close(), doClose() reports true, and the window is hidden here as well.
        QVERIFY(window->doClose(false));
        QVERIFY(!window->isVisible());
    }

    void printsTheListingOrTheEditorText_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("listing") << false;
        QTest::newRow("open editor") << true;
    }

    void printsTheListingOrTheEditorText()
    {
        QFETCH(bool, editing);
        FormulaHooks hooks;
        theCalculator().setProgram(programOf(QStringLiteral("rclv 0\n2\n*\nstov 1")));
        if (editing) {
            window->EditProgramTextPressed();
            // Set in the editor without accepting, so the calculator still holds the other
            // program. What is printed shows which of the two was taken.
            editor()->setText(QStringLiteral("pi\nsto 3"), false);
        }
        const QString expected = editing ? QStringLiteral("pi\nsto 3") : theCalculator().generateProgramText();
        // Makes sure that the two sources can be told apart: the listing has "stov", while the
        // editor's text has just "sto 3".
        QVERIFY(expected.contains(QLatin1String("stov"), Qt::CaseInsensitive) != editing);
        // The row's value is part of the name, so the second row cannot pass on the file of the
        // first.
        const QString pdf = folder.filePath(QStringLiteral("program%1.pdf").arg(editing));
        QCOMPARE(printToPdf(window, pdf), QStringLiteral("Print Program"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        // The caller owns the document that buildPrintDocument() returns, and the smart pointer
        // deletes it.
        const std::unique_ptr<QTextDocument> document(window->buildPrintDocument());
        QCOMPARE(document->toPlainText(), expected);
        if (editing)
            window->cancelPressed();
    }

    void emptyProgramOnlyBeeps()
    {
        FormulaHooks hooks;
        bool opened = false;
        // Must be set before doPrint(), as it is the only sign that a dialog was opened. The test
        // also needs the empty program that resetCalculator() in init() leaves.
        DataDialogRunner::setHook([&opened](QDialog &) { opened = true; });
        const int beeps = GetBeepCount();
        window->doPrint();
        QVERIFY(!opened);
        QCOMPARE(GetBeepCount(), beeps + 1);
    }

    void pageSetupKeepsOnlyAnAcceptedLayout_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void pageSetupKeepsOnlyAnAcceptedLayout()
    {
        QFETCH(bool, accepted);
        // The accepted row has to end in Landscape. The cancelled row has to read Portrait, even
        // though it runs after the other one.
        QCOMPARE(pageSetupOrientation(window, accepted), accepted ? QPageLayout::Landscape : QPageLayout::Portrait);
    }

    void windowsMenuShowsAndHides()
    {
        MPApplication *app = MPApplication::instance();
        // init() has shown the window. It is hidden first, so that the menu command has to show
        // it.
        app->do_showHideMacroCalc(false);
        QVERIFY(!window->isVisible());
        app->Windows_ShowHideMacroCalc();
        QVERIFY(window->isVisible());
        // The window says nothing about not being available.
        QVERIFY(!window->findChild<QLabel *>(QStringLiteral("pendingNotice")));
    }

    void fileOpenLoadsTheOpenEditor_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("editor open") << true;
        QTest::newRow("editor closed") << false;
    }

    void fileOpenLoadsTheOpenEditor()
    {
        QFETCH(bool, editing);
        FormulaHooks hooks;
        editor_area::setNoteFileOpener([](QString &text, int, QString &) {
            text = QStringLiteral("rcl 5\nsqrt");
            return false;
        });
        // Emptied while the editor is still closed, so that the loaded text can be there later
        // only if openIntoFormulaNote() put it there.
        editor()->setText(QString(), true);
        if (editing)
            window->EditProgramTextPressed();
        window->activateWindow();
        // activateWindow() merely asks the window system, which may answer later. This call sets
        // Qt's active window at once, and findFrontWindowType() is asked right after it.
        QApplication::setActiveWindow(window);
        MPApplication *app = MPApplication::instance();
        QCOMPARE(app->findFrontWindowType(), MacroCalculatorType);
        // The result tells whether the text was taken. With the editor closed it is false, and the
        // hook's text must not show up in the editor.
        QCOMPARE(app->openIntoFormulaNote(), editing);
        QCOMPARE(editor()->getText() == QLatin1String("rcl 5\nsqrt"), editing);
        if (editing)
            window->cancelPressed();
    }

    // Shown again from the Windows menu and painted, time after time, the
    // window gives back what each painting took: its keys' faces are drawn
    // once and found again in the style's pixmap cache (a face drawn anew on
    // every paint left 200 KB behind each time, up to the cache's 10 MB).
    void showingAndPaintingAgainKeepsTheHeap()
    {
        QAction *show = MPApplication::instance()->getMenuItemAction(MenuActionIds::ShowMacroCalculator);
        QVERIFY(show);
        const auto showAndPaint = [&] {
            // close() hides the window without destroying it, so the menu action below shows the
            // same object again.
            window->close();
            QVERIFY(!window->isVisible());
            show->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            pressKeys(window, QStringLiteral("7"));
            window->repaint();
            QCoreApplication::processEvents();
        };
        // Three rounds run before the first measurement, so that what is allocated once, such as
        // cached key faces, is not counted as growth.
        for (int i = 0; i < 3; ++i)
            showAndPaint();
        const qint64 before = liveHeapKb();
        constexpr int Rounds = 30;
        for (int i = 0; i < Rounds; ++i)
            showAndPaint();
        const qint64 grown = liveHeapKb() - before;
        // 512 KB over 30 rounds allows about 17 KB a round. A loss of 200 KB for each painting
        // would add up to 6000 KB and fail clearly.
        QVERIFY2(grown < 512, qPrintable(QStringLiteral("%1 KB more after %2 paints").arg(grown).arg(Rounds)));
    }

    void grabsOfTheViews()
    {
        theCalculator().setProgram(programOf(QStringLiteral("rclv 0\n2\n*\nrclv 1\nsin\n+\nstov 2")));
        // The names are separated by spaces and pressed in turn, which enters 12.5.
        pressKeys(window, QStringLiteral("1 2 . 5"));
        grabToFile(window, folder.path(), QStringLiteral("calculator"));
        // The trace view is opened before a step is chosen, so the picture shows that step in the
        // view.
        window->traceModePressed();
        window->showCurrentStep(3);
        grabToFile(window, folder.path(), QStringLiteral("trace"));
        window->EditProgramTextPressed();
        grabToFile(window, folder.path(), QStringLiteral("editor"));
        window->cancelPressed();
        QWidget *face = window->findChild<QWidget *>(QStringLiteral("CalcFaceFrame"));
        grabToFile(face, folder.path(), QStringLiteral("face"));
        const QImage keys = face->grab().toImage();
        // Every key shows its image: no key is blank.
        for (QPushButton *button : face->findChildren<QPushButton *>()) {
            // This button is exempt from the icon check; the others on the face must have an
            // image.
            if (button->objectName() == QLatin1String("edit_program"))
                continue;
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
            const QImage image = button->icon().pixmap(button->iconSize()).toImage();
            // An icon may return a pixmap smaller than requested but does not enlarge one, so an
            // image too small for its key fails here.
            QCOMPARE(image.size(), button->iconSize());
        }
        QVERIFY(!keys.isNull());
    }
};

MP_TEST_MAIN(TestMacroCalcWindow)
#include "tst_macrocalcwindow.moc"
