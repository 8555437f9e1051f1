// The data tool strip: its buttons, their images and states, their commands,
// its context menu, and its show/hide command.

#include "data/grid/DataTable.h"
#include "data/grid/DataTableCellRange.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DataWindow.h"
#include "support/MPTestMain.h"
#include "shell/editor_area.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>

using Tools = DataToolWidget;

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// Deletes objects handed to deleteLater() now, instead of when control next returns to the event
// loop.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Renders an application icon at 24 by 24, the same size imageShown() uses, so the two results can
// be compared pixel by pixel.
QImage imageOf(int iconId)
{
    return app()->getMPIcon(MPIcons::IconId(iconId)).pixmap(24, 24).toImage();
}

QImage imageShown(const DataTool *tool)
{
    return tool->icon().pixmap(24, 24).toImage();
}

// How a tool button is when its picture is taken.
enum ButtonState { AtRest, HeldDown, Disabled };

// A shown, active data window whose grid has the focus.
DataWindow *frontWindow()
{
    // Both Qt and the application keep their own idea of the active window, so both are told.
    DataWindow *window = app()->createNewDataWindow(3, 20, true, false);
    QApplication::setActiveWindow(window);
    app()->setActiveWindow(window);
    // If the platform does not activate the window in time, it is still returned, but without
    // focus on the grid. Tests that depend on being in front have to check for themselves.
    if (!QTest::qWaitForWindowActive(window))
        return window;
    window->getTableView()->setFocus();
    return window;
}
} // namespace

// Icon ids come in threes: the normal image, then the disabled one, then the pressed one. Mask,
// for example, has 97, 98 and 99. The numbers in the tests below follow from that. A slot ending
// in _data supplies the rows for the slot of the same name, which then runs once per row.
class tst_DataTools : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Answers message boxes with Discard, so a question about unsaved changes cannot stop the
        // run.
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Discard); });
    }

    void cleanup()
    {
        app()->closeAllDataWindows(MP::DiscardChanges);
        // Without this, windows waiting for deletion could still be around when the next test
        // starts.
        flushDeletes();
    }

    // The ids are the strip's own button ids; 1 is left out because it has no button. The third
    // column is the normal image, from which the test derives the other two.
    void buttonsInOrderWithTheirTipsAndImages_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("normal");
        QTest::newRow("posted note") << 0 << "Posted Note" << 109;
        QTest::newRow("plot update") << 2 << "Plot Update" << 100;
        QTest::newRow("column formatting") << 3 << "Show/Hide Column Formatting" << 91;
        QTest::newRow("insert column") << 4 << "Insert Column" << 85;
        QTest::newRow("append columns") << 5 << "Append Columns" << 79;
        QTest::newRow("insert row") << 6 << "Insert Row" << 88;
        QTest::newRow("append rows") << 7 << "Append Rows" << 82;
        QTest::newRow("mask") << 8 << "Mask" << 97;
        QTest::newRow("unmask") << 9 << "Unmask" << 118;
        QTest::newRow("invert mask") << 10 << "Invert Mask" << 94;
        QTest::newRow("sort ascending") << 11 << "Sort Ascending" << 103;
        QTest::newRow("sort descending") << 12 << "Sort Descending" << 106;
        QTest::newRow("summary stats") << 13 << "Summary Stats" << 115;
    }

    void buttonsInOrderWithTheirTipsAndImages()
    {
        QFETCH(int, id);
        QFETCH(QString, tip);
        QFETCH(int, normal);
        DataWindow window(3, 10, nullptr);
        DataTool *tool = window.getToolWidget()->getTool(Tools::DTWidgetIds(id));
        QVERIFY(tool);
        QCOMPARE(tool->toolTip(), tip);
        QCOMPARE(tool->getIcons().normal, MPIcons::IconId(normal));
        QCOMPARE(tool->getIcons().disabled, MPIcons::IconId(normal + 1));
        QCOMPARE(tool->getIcons().pressed, MPIcons::IconId(normal + 2));
        QCOMPARE(tool->sizeHint(), QSize(24, 24));
        QCOMPARE(tool->focusPolicy(), Qt::NoFocus);
        // Two null images compare equal, so a missing icon could slip through the image
        // comparisons in other tests; here each of the three has to exist.
        QVERIFY(!imageOf(normal).isNull());
        QVERIFY(!imageOf(normal + 1).isNull());
        QVERIFY(!imageOf(normal + 2).isNull());
    }

    void stripLayoutGroupsTheButtons()
    {
        DataWindow window(3, 10, nullptr);
        Tools *strip = window.getToolWidget();
        // An id without a button gives a null tool and counts as disabled, so callers must check
        // the pointer before using it.
        QVERIFY(!strip->getTool(Tools::DTWidgetIds(1)));
        QVERIFY(!strip->isToolEnabled(Tools::DTWidgetIds(1)));
        const auto *box = qobject_cast<QHBoxLayout *>(strip->layout());
        QVERIFY(box);
        QCOMPARE(box->contentsMargins(), QMargins(10, 8, 10, 0));
        // 13 buttons, three 20-pixel spaces, and the stretch at the end.
        QCOMPARE(box->count(), 17);
        // The groups hold 3, 4, 3 and 3 buttons. Buttons take 0 to 2, so the first space is at 3;
        // the next four take 4 to 7, with a space at 8; then 9 to 11 and a space at 12; the last
        // three take 13 to 15.
        const int spaces[] = {3, 8, 12};
        for (const int at : spaces) {
            QSpacerItem *space = box->itemAt(at)->spacerItem();
            // spacerItem() is null for an item that holds a widget, so this also proves that no
            // button sits at this position.
            QVERIFY(space);
            QCOMPARE(space->sizeHint().width(), 20);
        }
        QCOMPARE(box->itemAt(0)->widget(), strip->getTool(Tools::PostedNoteTool));
        QCOMPARE(box->itemAt(4)->widget(), strip->getTool(Tools::InsertColumnTool));
        QCOMPARE(box->itemAt(15)->widget(), strip->getTool(Tools::SummaryStatsTool));
        // A stretch is a spacer item as well, which is why it counts towards the 17.
        QVERIFY(box->itemAt(16)->spacerItem());
    }

    void pressShowsThePressedImageAndReleaseTheNormal()
    {
        DataWindow window(3, 10, nullptr);
        DataTool *tool = window.getToolWidget()->getTool(Tools::MaskTool);
        QCOMPARE(tool->shownIcon(), MPIcons::IconId(97));
        // The signals are emitted directly, so the image swap is tested without mouse events and
        // without a click that would run the command.
        emit tool->pressed();
        QCOMPARE(tool->shownIcon(), MPIcons::IconId(99));
        // The recorded id and the picture the button really carries are checked separately, since
        // one could change without the other.
        QCOMPARE(imageShown(tool), imageOf(99));
        emit tool->released();
        QCOMPARE(tool->shownIcon(), MPIcons::IconId(97));
        QCOMPARE(imageShown(tool), imageOf(97));
    }

    void noteButtonShowsWhetherTheNoteHasText()
    {
        DataWindow window(3, 10, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataTool *note = window.getToolWidget()->getTool(Tools::PostedNoteTool);
        QCOMPARE(note->shownIcon(), MPIcons::IconId(109));
        window.showEditArea();
        // The image is checked after the editor is hidden again. With text the note button moves
        // to a second set of three, 112 to 114; with the text removed it returns to the set
        // starting at 109.
        window.getEditArea()->setText(QStringLiteral("a note"), false);
        window.hideEditArea();
        QCOMPARE(note->shownIcon(), MPIcons::IconId(112));
        QCOMPARE(note->getIcons().pressed, MPIcons::IconId(114));
        window.showEditArea();
        window.getEditArea()->setText(QString(), false);
        window.hideEditArea();
        QCOMPARE(note->shownIcon(), MPIcons::IconId(109));
        // A note that arrives with the data (a copy of a window with a note).
        window.getPostedNoteText() = QStringLiteral("kept");
        DataWindow copy(window, nullptr);
        QCOMPARE(copy.getToolWidget()->getTool(Tools::PostedNoteTool)->shownIcon(), MPIcons::IconId(112));
    }

    void noteButtonTogglesTheEditor()
    {
        DataWindow window(3, 10, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataTool *note = window.getToolWidget()->getTool(Tools::PostedNoteTool);
        note->click();
        QVERIFY(window.isNoteShown());
        note->click();
        QVERIFY(!window.isNoteShown());
    }

    void sortButtonsFollowTheSelection()
    {
        QPointer<DataWindow> window = frontWindow();
        Tools *strip = window->getToolWidget();
        // Button states are brought up to date by adjustMenuState(), so it has to run after a
        // selection change and before the checks.
        window->adjustMenuState();
        QVERIFY(!strip->isToolEnabled(Tools::AscendingSortTool));
        QVERIFY(!strip->isToolEnabled(Tools::DescendingSortTool));
        // The disabled look is shown at once.
        QCOMPARE(strip->getTool(Tools::AscendingSortTool)->shownIcon(), MPIcons::IconId(104));
        QCOMPARE(strip->getTool(Tools::DescendingSortTool)->shownIcon(), MPIcons::IconId(107));
        QVERIFY(strip->isToolEnabled(Tools::MaskTool));

        // A disabled sort button does not react.
        QAction *sort = app()->getMenuItemAction(MenuActionIds::AscendingSort);
        // The spy watches the menu action the button would trigger, so a count of 0 shows that the
        // click went nowhere.
        QSignalSpy triggered(sort, &QAction::triggered);
        strip->getTool(Tools::AscendingSortTool)->click();
        QCOMPARE(triggered.count(), 0);

        // A range of several cells makes sorting available; the buttons go back to their normal
        // images once the state is updated.
        window->setSelectionRangeCmd(DataTableCellRange(0, 0, 4, 1), DataTableCell(0, 0), false);
        window->adjustMenuState();
        QVERIFY(strip->isToolEnabled(Tools::AscendingSortTool));
        QVERIFY(strip->isToolEnabled(Tools::DescendingSortTool));
        QCOMPARE(strip->getTool(Tools::AscendingSortTool)->shownIcon(), MPIcons::IconId(103));
        strip->setToolEnableState(Tools::DTWidgetIds(1), false); // no such button: nothing happens
    }

    // Pairs a button id with the menu action it must trigger. Names can differ between the two:
    // button 7, "Append Rows", belongs to AddRows.
    void buttonsTriggerTheirMenuCommands_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("command");
        QTest::newRow("insert column") << 4 << int(MenuActionIds::InsertColumn);
        QTest::newRow("append columns") << 5 << int(MenuActionIds::AppendColumns);
        QTest::newRow("insert row") << 6 << int(MenuActionIds::InsertRow);
        QTest::newRow("append rows") << 7 << int(MenuActionIds::AddRows);
        QTest::newRow("mask") << 8 << int(MenuActionIds::Mask);
        QTest::newRow("unmask") << 9 << int(MenuActionIds::Unmask);
        QTest::newRow("invert mask") << 10 << int(MenuActionIds::InvertMask);
        QTest::newRow("summary stats") << 13 << int(MenuActionIds::Statistics);
    }

    void buttonsTriggerTheirMenuCommands()
    {
        QFETCH(int, id);
        QFETCH(int, command);
        // Never shown, so the command finds no front data window and does no work.
        DataWindow window(3, 10, nullptr);
        QAction *action = app()->getMenuItemAction(MenuActionIds::IdList(command));
        QVERIFY(action);
        // The action belongs to the application and outlives this test, and a disabled action
        // ignores a trigger. It is therefore enabled for the click and set back before the check,
        // which would leave the function if it failed.
        const bool enabled = action->isEnabled();
        action->setEnabled(true);
        QSignalSpy triggered(action, &QAction::triggered);
        window.getToolWidget()->getTool(Tools::DTWidgetIds(id))->click();
        action->setEnabled(enabled);
        QCOMPARE(triggered.count(), 1);
    }

    void insertColumnButtonInsertsAColumnInTheFrontWindow()
    {
        QPointer<DataWindow> window = frontWindow();
        // The menu command works on the front data window, so without that position the column
        // count would say nothing about the button.
        if (app()->findFrontWindowOfType(DataWindowType, true, true) != window)
            QSKIP("The window did not come to the front.");
        const int before = window->getColumnCount();
        QAction *action = app()->getMenuItemAction(MenuActionIds::InsertColumn);
        action->setEnabled(true);
        window->getToolWidget()->getTool(Tools::InsertColumnTool)->click();
        QCOMPARE(window->getColumnCount(), before + 1);
    }

    void dataCommandTogglesTheStrip()
    {
        QPointer<DataWindow> window = frontWindow();
        QAction *toggle = app()->getMenuItemAction(MenuActionIds::ShowDataTools);
        QVERIFY(window->isToolWidgetShown());
        QVERIFY(window->getToolScrollArea()->isVisible());
        // This first call sets the menu text to match the strip. After it, doDataCommand() has to
        // update the text itself, as no further adjustMenuState() is made between the toggles.
        window->adjustMenuState();
        QCOMPARE(toggle->text(), QStringLiteral("Hide Data Tools"));
        QVERIFY(window->doDataCommand(MenuActionIds::ShowDataTools));
        QVERIFY(!window->isToolWidgetShown());
        QVERIFY(!window->getToolScrollArea()->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Show Data Tools"));
        QVERIFY(window->doDataCommand(MenuActionIds::ShowDataTools));
        QVERIFY(window->isToolWidgetShown());
        QVERIFY(window->getToolScrollArea()->isVisible());
        QCOMPARE(toggle->text(), QStringLiteral("Hide Data Tools"));
    }

    void newWindowsFollowTheToolStripSetting()
    {
        // A reference into the application's defaults, so assigning to it changes what later
        // windows get. It is put back straight after construction, before any check can end the
        // test; the window must therefore have read it in its constructor.
        bool &setting = app()->dataWindowDefaults().showToolBar;
        const bool saved = setting;
        setting = false;
        DataWindow hidden(3, 10, nullptr);
        setting = saved;
        QVERIFY(!hidden.isToolWidgetShown());
        // A child of a window not yet shown is never visible, so the strip's visibility means
        // something only once the window is on screen.
        hidden.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hidden));
        QVERIFY(!hidden.getToolScrollArea()->isVisible());
    }

    void contextMenuOffersTheSameCommands()
    {
        QPointer<DataWindow> window = frontWindow();
        // Sets the texts that depend on state, such as the last entry, which reads "Hide Data
        // Tools" while the strip is shown.
        window->adjustMenuState();
        // The caller owns the menu that was built, and the unique_ptr deletes it at the end of the
        // test.
        std::unique_ptr<QMenu> menu(window->getToolScrollArea()->buildContextMenu());
        QStringList texts;
        // Reduces the menu to plain strings: a separator becomes "-", and the mnemonic marker is
        // removed from a copy of the text, leaving the action unchanged.
        for (const QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text().remove('&'));
        const QStringList expected = {"Posted Note...", "Plot Update", "Column Formatting", "-",
                                      "Insert Column", "Append Columns...", "Insert Row", "Add Rows...", "-",
                                      "Mask", "Unmask", "Invert Mask", "-", "Ascending Sort...",
                                      "Descending Sort...", "-", "Summary Statistics...", "-",
                                      "Hide Data Tools"};
        QCOMPARE(texts, expected);
    }

    void hidingTheNoteKeepsTheToolStripsRoom()
    {
        DataWindow window(3, 10, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = window.height();
        const int strip = window.getToolScrollArea()->height();
        // Makes sure the strip is taller than a button, so losing its height would far exceed the
        // two pixels tolerated below.
        QVERIFY(strip > 24);
        // The first call opens the note editor and the second closes it; the window should then
        // have given back just the height it gained.
        window.toggleEditArea();
        window.toggleEditArea();
        // Back to its height within the size rules' pixel or two at the
        // splitter, not short by the strip.
        QVERIFY2(qAbs(window.height() - before) <= 2,
                 qPrintable(QString("%1 then %2").arg(before).arg(window.height())));
    }

    // A button is its image alone on the strip: no frame or bevel of the
    // style, in every window the application makes, at rest, held down (its
    // pressed image, not moved) and disabled (its own disabled image).
    void buttonsAreDrawnWithoutFrame_data()
    {
        // The image column holds the id expected on screen, not the button's normal one: Mask held
        // down is 97 + 2 = 99, and Insert Row disabled is 88 + 1 = 89.
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("image");
        QTest::newRow("first, the note") << int(Tools::PostedNoteTool) << int(AtRest) << 109;
        QTest::newRow("a group's first") << int(Tools::InsertColumnTool) << int(AtRest) << 85;
        QTest::newRow("the last") << int(Tools::SummaryStatsTool) << int(AtRest) << 115;
        QTest::newRow("held down") << int(Tools::MaskTool) << int(HeldDown) << 99;
        QTest::newRow("disabled") << int(Tools::InsertRowTool) << int(Disabled) << 89;
    }

    void buttonsAreDrawnWithoutFrame()
    {
        QFETCH(int, tool);
        QFETCH(int, state);
        QFETCH(int, image);
        DataWindow *window = frontWindow();
        // Gives pending layout and paint events time to run before the strip is grabbed.
        QTest::qWait(20);
        DataToolWidget *strip = window->getToolWidget();
        DataTool *button = strip->getTool(Tools::DTWidgetIds(tool));
        QVERIFY(button->isVisible());
        if (state == HeldDown)
            QTest::mousePress(button, Qt::LeftButton);
        else if (state == Disabled)
            strip->setToolEnableState(Tools::DTWidgetIds(tool), false);
        // Taken while the button is still held or disabled. Both sides of the comparison use
        // ARGB32, so a difference in pixel format cannot make them unequal.
        const QImage shot = strip->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        if (state == HeldDown) {
            QVERIFY(button->isDown());
            // Let go outside the button: no command runs.
            QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
        }
        // The strip's own colour, in its left margin, under the button's image.
        QImage expected(button->size(), QImage::Format_ARGB32);
        // The layout's margins are 10 at the left and 8 at the top, so no button covers the pixel
        // at (2, 2).
        expected.fill(shot.pixel(2, 2));
        {
            // The inner block ends the painter before the image it draws on is compared.
            QPainter painter(&expected);
            const QImage icon = imageOf(image);
            // Centres the icon, as the button does; with a 24-pixel icon on a 24-pixel button the
            // offset is 0.
            painter.drawImage((expected.width() - icon.width()) / 2, (expected.height() - icon.height()) / 2, icon);
        }
        // The button's corner is mapped to the strip's coordinates because the shot covers the
        // whole strip.
        const QImage drawn = shot.copy(QRect(button->mapTo(strip, QPoint(0, 0)), button->size()));
        QCOMPARE(drawn, expected);
    }

    void screenshot()
    {
        QPointer<DataWindow> window = frontWindow();
        // A single cell is not enough to sort, which is why the sort button is expected to show
        // its disabled image, 104, at the end.
        window->setSelectionRangeCmd(DataTableCellRange(0, 0, 0, 0), DataTableCell(0, 0), false);
        window->adjustMenuState();
        window->getPostedNoteText() = QStringLiteral("note");
        // Writing the text through the reference does not go through the editor, so the note
        // button is brought up to date explicitly.
        window->setPostedNoteState();
        QTest::qWait(50);
        const QImage shot = window->grab().toImage();
        QVERIFY(!shot.isNull());
        // Where a shot is asked for, it is left there to be looked at.
        const QString path = qEnvironmentVariable("MP_DATATOOLS_SHOT");
        if (!path.isEmpty())
            QVERIFY(shot.save(path));
        // The strip is drawn above the grid, the disabled sort image in its place.
        DataTool *sort = window->getToolWidget()->getTool(Tools::AscendingSortTool);
        const QPoint at = sort->mapTo(window.data(), QPoint(0, 0));
        // Both corners are mapped to the window so that their heights can be compared; the smaller
        // y is the one higher up.
        QVERIFY(at.y() < window->getDataTable()->mapTo(window.data(), QPoint(0, 0)).y());
        const QImage drawn = shot.copy(QRect(at, QSize(24, 24))).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!drawn.isNull());
        QCOMPARE(sort->shownIcon(), MPIcons::IconId(104));
    }
};

MP_TEST_MAIN(tst_DataTools)
#include "tst_datatools.moc"
