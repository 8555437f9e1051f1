/*
 * Drives a plot window's editing commands, right-click menus, clipboard and picture export, and
 * checks the plot they leave. An edit is tested along one path: set up with undo switched off,
 * take an EditModel snapshot, run the command, then compare after the command, an undo and a redo.
 * Hooks answer the editors, dialogs and menus, so nothing waits for a user; they belong to the
 * whole process and have to be taken out again. Items are named by their entry in the order list,
 * where entry 1 is the root group. Objects and labels are placed in reference coordinates, while
 * frames and clicks use the page's low-resolution points, so positions are mapped between the two.
 */
#include "EditingFixtures.h"
#include "plot/build/DialogAnswers.h"
#include "plot/windows/EditWindow.h"
#include "PlotItemsFuzzing.h"

#include "shell/MessageCatcher.h"

#include "core/DataStreams.h"
#include "core/ImageSettings.h"
#include "core/PictureWriters.h"
#include "data/columns/RegInfo.h"
#include "plot/windows/DataMouseWindow.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/canvas/editing/PlotExportDrawing.h"
#include "plot/objects/BezierObject.h"
#include "plot/settings/PlotTypes.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/TableObject.h"
#include "plot/windows/LayoutWindow.h"
#include "richtext/LabelEditor.h"
#include "richtext/MPTableForms.h"
#include "richtext/TableEditor.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <optional>

#include <sys/resource.h>

namespace
{

using Step = std::function<void(EditWindow &)>;

// The entries directly in the root group, from back to front. Members of nested groups are not
// followed; a group counts as one entry. A plot without a root gives an empty list.
QVector<int> rootChain(const Plot &plot)
{
    QVector<int> chain;
    const GroupObject *root = plot.getGroupObject(1);
    // The links run from firstMember through next until an entry that is not positive. The counter
    // n stops the walk after as many steps as the list has entries, so a damaged list whose links
    // form a ring cannot hang the test.
    for (int e = root ? root->firstMember : -1, n = 0; e > 0 && n < plot.getOrderList().size(); ++n) {
        chain.append(e);
        e = plot.getOrderList().at(e).next;
    }
    return chain;
}

// Clears the selection from the root down first, so what is selected afterwards is just the
// entries given. With an empty list this is a plain unselect.
void selectOnly(EditWindow &w, const QVector<int> &entries)
{
    w.plot->doClearSelection(1, false);
    for (int e : entries)
        w.plot->selectListItem(e, false);
}

// Answers the label editor with a new text.
struct LabelText {
    explicit LabelText(const QString &text)
    {
        // The text is captured by value, as the hook is called later, when the command opens its
        // editor. accept() sets the result that the hook passes back as the dialog's answer.
        LabelEditor::setExecHook([text](LabelEditor &editor) {
            editor.textEdit()->setPlainText(text);
            editor.accept();
            return editor.result();
        });
    }
    // The hook lasts as long as this object, so it must be a named local that lives across the
    // command; a temporary would be gone before the editor opens. It resets to no hook rather than
    // to an earlier one, so two of these must not be nested.
    ~LabelText() { LabelEditor::setExecHook(nullptr); }
};

// Answers the table editor with one cell's text.
struct TableText {
    explicit TableText(const QString &text)
    {
        TableEditor::setExecHook([text](TableEditor &editor) {
            QTableWidget *grid = editor.grid();
            // A new table may come with no row, column or cell item, and item(0, 0) is null until
            // one is set. The grid is therefore grown to one cell before the text is written; an
            // existing table keeps its size and loses just its first cell's text.
            if (grid->rowCount() < 1)
                grid->setRowCount(1);
            if (grid->columnCount() < 1)
                grid->setColumnCount(1);
            if (!grid->item(0, 0))
                grid->setItem(0, 0, new QTableWidgetItem);
            grid->item(0, 0)->setText(text);
            editor.accept();
            return editor.result();
        });
    }
    // As with the label editor, the hook goes when this object does, so the object has to outlive
    // the command that opens the table editor.
    ~TableText() { TableEditor::setExecHook(nullptr); }
};

int addTable(EditWindow &w)
{
    // Tabs part the columns and line feeds the rows, so this is a table of two by two. The
    // function returns the new entry, and whether the addition can be undone is up to the caller's
    // setNoUndo.
    MPTable table = textToMPTable(QStringLiteral("a\tb\nc\td"), false);
    return w.window->buildAddObject(PlotObject(new TableObject(QPointF(3000, 3000), table, Attributes())), 1, -1,
                                    false, false);
}

// A plot placed on the page as a layout page places it.
int addPlacedPlot(EditWindow &w)
{
    return w.window->buildAddObject(
        PlotObject(new LayoutObject(QRectF(4000, 4000, 2000, 2000), 0, LayoutObjSizeRecord(), Attributes())), 1, -1,
        false, false);
}

// A plot frame in the root, added outside the undo.
int addPlotFrame(EditWindow &w)
{
    w.window->setNoUndo(true);
    // Undo is switched off for the addition and the stack is cleared afterwards, so the test's own
    // command is the first step on it. Anything the caller had on the stack is lost, so call this
    // before the edits to be counted.
    const int frame = w.window->buildAddObject(PlotObject(new PlotDataObject(Attributes())), 1, -1, false, false);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    return frame;
}

// A legend group of a class in the root: its box, then one entry per
// variable, laid out as the legend layout places them.
int addLegend(EditWindow &w, int groupClass, int variables, const QPointF &at = QPointF(3000, 3000),
              int parent = 1)
{
    // The group has to exist before its members, as they are added under its entry number.
    const int legend = w.plot->AddGroup(parent, -1, groupClass, -1);
    // The box goes in ahead of the labels, so it is the legend's first member and is drawn behind
    // them. labelsOf() passes over it, since it is not a label.
    w.plot->doAddObject(PlotObject(new LegendBoxObject(Attributes())), legend, -1, -1, false);
    for (int v = 0; v < variables; ++v) {
        PlotLabel label = editTextLabel(QStringLiteral("variable %1").arg(v), at + QPointF(0, 300 * v));
        label.kind = PlotLabel::LegendKind;
        // labelId ties the entry to its variable: the third label has id 2 and later reports
        // variable 2 through symbolVariable(). The positions step down by 300 reference units, so
        // the third one sits 600 below at.
        label.labelId = short(v);
        w.plot->doAddLabel(label, legend, -1, -1, false);
    }
    // The members were added without laying anything out, so the group's frame is worked out here.
    // Tests that aim a click at the legend or compare its frame depend on it.
    w.plot->recalcAllGroups(1);
    return legend;
}

// The labels of a group in chain order.
QVector<int> labelsOf(const Plot &plot, int group)
{
    // The same bounded walk as in rootChain(), started from the given group. Members that are not
    // labels, such as a legend's box, are skipped but still lead on to the next. An entry that is
    // no group gives an empty list.
    QVector<int> labels;
    const GroupObject *g = plot.getGroupObject(group);
    for (int e = g ? g->firstMember : -1, n = 0; e > 0 && n < plot.getOrderList().size(); ++n) {
        if (plot.getOrderListLabel(e))
            labels.append(e);
        e = plot.getOrderList().at(e).next;
    }
    return labels;
}

QString pictureMime()
{
    return MPApplication::instance()->dataStreams().pictureMime;
}

QString itemsMime()
{
    return MPApplication::instance()->dataStreams().plotObjectsKind;
}

using Aim = std::function<QPointF(EditWindow &)>;
using Reached = std::function<bool(EditWindow &, const QVector<PlotOptionDialogs::Kind> &)>;

// Each entry of a menu: its text, " [off]" when disabled, " [on]" when
// ticked, " >" for a submenu; a separator is "--".
QStringList menuLines(const QMenu &menu)
{
    // The expected lists in the data rows are compared with these lines text for text.
    QStringList lines;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator()) {
            lines.append(QStringLiteral("--"));
            continue;
        }
        // The marks are added in a fixed order, submenu, disabled, ticked, so an entry that is
        // both disabled and ticked reads " [off] [on]". A new mark has to keep its place in that
        // order or the expected lists stop matching.
        QString line = action->text();
        if (action->menu())
            line += QStringLiteral(" >");
        if (!action->isEnabled())
            line += QStringLiteral(" [off]");
        if (action->isChecked())
            line += QStringLiteral(" [on]");
        lines.append(line);
    }
    return lines;
}

// A right click as the window system delivers it: a context-menu event.
void rightClick(Plot *plot, const QPointF &low)
{
    // A context-menu event carries the position within the widget and on the screen, both in whole
    // pixels. The low-resolution point is therefore mapped with the plot's present view first and
    // then rounded.
    const QPoint at = plot->MapPtLowToScreen(low).toPoint();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, plot->mapToGlobal(at));
    // sendEvent delivers the event before it returns, so the menu hook has already run when the
    // caller looks at what it recorded.
    QApplication::sendEvent(plot, &event);
}

} // namespace

// Needed for these function types as data columns; std::function has no metatype of its own. Two
// aliases of the same function type would collide here, so every one declared has its own
// signature.
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Aim)
Q_DECLARE_METATYPE(Reached)

class tst_PlotEditing : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot of this name after each test function and after each of its data rows,
    // also when the row failed.
    void cleanup();
    void undoRoundTrip_data();
    void undoRoundTrip();
    void arrowStyleReachesSelectedLines();
    void colourWithoutSelectionSetsTool();
    void selectionAttributeReads_data();
    void selectionAttributeReads();
    void pieSliceColourIsItsVariables();
    void recalculatedLegendStays();
    void legendEntryColourIsItsVariables();
    void legendFillReachesBothLegends_data();
    void legendFillReachesBothLegends();
    void linkedTextColour_data();
    void linkedTextColour();
    void groupReadsItsFirstMember_data();
    void groupReadsItsFirstMember();
    void textAttributesOfTheSelection();
    void oneItemDoesNotGroup();
    void plotGroupItemsAreNotGrouped_data();
    void plotGroupItemsAreNotGrouped();
    void groupKeepsPlaceAndOrder();
    void alignToThePlotFrame();
    void deletePlotFrameOnlyUnselects_data();
    void deletePlotFrameOnlyUnselects();
    void plotFrameEditorOpensItsAxis_data();
    void plotFrameEditorOpensItsAxis();
    void moveUpAtFrontStays();
    void deleteTitleHides();
    void bezierBeingEditedIsNotDeleted();
    void duplicateOffsetsCopies();
    void alignOffsets_data();
    void alignOffsets();
    void legendEditors_data();
    void legendEditors();
    void cancelledTextAddsNothing();
    void polygonDoubleClicks();
    void contextMenus_data();
    void contextMenus();
    void layoutPageMenu_data();
    void layoutPageMenu();
    void legendEntryMenu_data();
    void legendEntryMenu();
    void contextMenuEntriesReachTheirSlots_data();
    void contextMenuEntriesReachTheirSlots();
    void popupEntryIgnoresTheMenuState_data();
    void popupEntryIgnoresTheMenuState();
    void editingAPlacedPlotOpensItsSize();
    void noMenuBehindTheFrontWindow();
    void undoRecordNeedsItsOwnPlaces_data();
    void undoRecordNeedsItsOwnPlaces();
    void pictureFrames_data();
    void pictureFrames();
    void selectionPictureBounds_data();
    void selectionPictureBounds();
    void copiedCurveDrawsAsThePlot_data();
    void copiedCurveDrawsAsThePlot();
    void copyGraphDrawsAsTheExport_data();
    void copyGraphDrawsAsTheExport();
    void tablesMeasureAgainAfterExport();
    void oversizedExportReportsMemory();
    void copyDrawsItsImageWhenAsked_data();
    void copyDrawsItsImageWhenAsked();
    void clipboardRecords_data();
    void clipboardRecords();
    void damagedRecordStops();
    void keptFuzzInputs_data();
    void keptFuzzInputs();
    void layoutObjectIsDroppedInPlotWindow();
    void crlfTextBecomesRows();
    void pastedPictureTakesItsFrame_data();
    void pastedPictureTakesItsFrame();
    void placedImageFitsPage();
};

void tst_PlotEditing::cleanup()
{
    // A failed check returns from the test at once and skips the lines that would have removed its
    // hook. The hooks capture locals of the test by reference, so one left behind would reach into
    // a dead stack frame on its next call. The clipboard is emptied too, so that no row finds the
    // copy of an earlier one.
    LabelEditor::setExecHook(nullptr);
    TableEditor::setExecHook(nullptr);
    Plot::setContextMenuHook(nullptr);
    QApplication::clipboard()->clear();
}

void tst_PlotEditing::undoRoundTrip_data()
{
    // prepare sets the scene and is not undoable; command is the single edit under test. The two
    // are kept apart so that the snapshot can be taken between them.
    QTest::addColumn<Step>("prepare");
    QTest::addColumn<Step>("command");
    const Step none = [](EditWindow &) {};
    // The entries are read from the window when the step runs, not here: no window exists yet
    // while the rows are built.
    const Step all = [](EditWindow &w) { selectOnly(w, {w.box, w.label, w.line}); };
    const Step boxOnly = [](EditWindow &w) { selectOnly(w, {w.box}); };
    const Step labelOnly = [](EditWindow &w) { selectOnly(w, {w.label}); };
    const Step nothing = [](EditWindow &w) { w.plot->doClearSelection(1, false); };

    QTest::newRow("group") << all << Step([](EditWindow &w) { w.plot->GroupSelection(); });
    QTest::newRow("ungroup") << Step([](EditWindow &w) {
        // The group's entry number is asked for before grouping, because doGroupIndexList() is
        // told where to put the group. Nothing selects the group afterwards, so the command works
        // on the selection the grouping leaves.
        const int entry = w.plot->nextOrderListItem();
        w.plot->doGroupIndexList(1, entry, {w.box, w.label}, true, true);
    }) << Step([](EditWindow &w) { w.plot->UnGroupSelection(); });
    // Modes 0 to 6 are left, right, top, bottom, the two single centres and both centres, as
    // alignOffsets_data() lists them. Each gets a row of its own with the same three items.
    for (int mode = 0; mode <= 6; ++mode)
        QTest::addRow("align %d", mode) << all << Step([mode](EditWindow &w) { w.plot->AlignSelection(mode); });
    QTest::newRow("up") << boxOnly << Step([](EditWindow &w) { w.plot->ShiftObjectsUp(); });
    QTest::newRow("front") << boxOnly << Step([](EditWindow &w) { w.plot->SendObjectsToFront(); });
    // Down and back are tried on the line because it is last in the chain and so has room to move;
    // the box, which is first, serves up and front for the same reason. An item already at its end
    // would change nothing and the row would fail.
    QTest::newRow("down") << Step([](EditWindow &w) { selectOnly(w, {w.line}); })
                          << Step([](EditWindow &w) { w.plot->ShiftObjectsDown(); });
    QTest::newRow("back") << Step([](EditWindow &w) { selectOnly(w, {w.line}); })
                          << Step([](EditWindow &w) { w.plot->SendObjectsToBack(); });
    QTest::newRow("nudge") << boxOnly << Step([](EditWindow &w) { w.plot->NudgeSelection(1, 0, true); });
    QTest::newRow("delete") << boxOnly << Step([](EditWindow &w) { w.plot->DeleteSelection(); });
    QTest::newRow("duplicate") << boxOnly << Step([](EditWindow &w) { w.plot->DuplicateSelection(); });
    QTest::newRow("cut") << boxOnly << Step([](EditWindow &w) { w.plot->doCut(); });
    // The label is copied while selected and then unselected, so the paste itself has to select
    // what it adds, and undo has to give back an empty selection.
    QTest::newRow("paste items") << Step([](EditWindow &w) {
        selectOnly(w, {w.label});
        w.plot->doCopy();
        w.plot->doClearSelection(1, false);
    }) << Step([](EditWindow &w) { w.plot->doPaste(); });
    QTest::newRow("drawing attribute") << boxOnly << Step([](EditWindow &w) { w.plot->receiveAttribForeColor(5); });
    QTest::newRow("arrow style") << Step([](EditWindow &w) { selectOnly(w, {w.line}); })
                                 << Step([](EditWindow &w) { w.plot->receiveArrowToolSelection(7); });
    QTest::newRow("reverse line") << Step([](EditWindow &w) { selectOnly(w, {w.line}); })
                                  << Step([](EditWindow &w) { w.plot->receiveArrowToolSelection(11); });
    // The line is reached through the group that holds it, so the undo has to cover an item that
    // is not itself selected.
    QTest::newRow("arrow style in a group") << Step([](EditWindow &w) {
        const int entry = w.plot->nextOrderListItem();
        w.plot->doGroupIndexList(1, entry, {w.box, w.line}, true, true);
    }) << Step([](EditWindow &w) { w.plot->receiveArrowToolSelection(3); });
    QTest::newRow("text attribute") << labelOnly << Step([](EditWindow &w) {
        // Attribute 4 is the size. The whole set is passed along, but the number says which value
        // is to be applied.
        LAttributes a = w.plot->getOrderListLabel(w.label)->getLabelAttributes();
        a.size = 31;
        w.plot->applyTextAttributesToSelection(4, a);
    });
    QTest::newRow("text attribute of a group") << Step([](EditWindow &w) {
        selectOnly(w, {w.label, w.box});
        w.plot->GroupSelection();
    }) << Step([](EditWindow &w) {
        // The new size is reckoned from the label's own, 6 more than it has, so the command is
        // sure to change something.
        LAttributes values = w.plot->getOrderListLabel(w.label)->getLabelAttributes();
        values.size = short(values.size + 6);
        w.plot->applyTextAttributesToSelection(4, values);
    });
    QTest::newRow("fill of a legend") << Step([](EditWindow &w) {
        // addLegend() returns the group's entry, which is selected as a whole; the fill then
        // reaches the box within it. The pattern is one more than the present one, again so that
        // the edit cannot be a no-op.
        selectOnly(w, {addLegend(w, GroupObject::LegendGroup, 2)});
    }) << Step([](EditWindow &w) { w.plot->receiveAttribFillPattern(w.plot->getPlotSettings().frameAttributes.fillPattern + 1); });
    QTest::newRow("colour of a group") << Step([](EditWindow &w) {
        selectOnly(w, {w.box, w.line});
        w.plot->GroupSelection();
    }) << Step([](EditWindow &w) { w.plot->receiveAttribForeColor(11); });
    QTest::newRow("interior colour") << nothing << Step([](EditWindow &w) {
        // Picks 4 if the colour is 3 and 3 otherwise, so the new value differs whatever the
        // default is. The axis and grid rows below do the same.
        w.plot->receivePlotInteriorColor(w.plot->getPlotSettings().generalOptions.interiorColor == 3 ? 4 : 3);
    });
    QTest::newRow("no background") << Step([](EditWindow &w) {
        // The background gets a colour first; without it, switching the background off might leave
        // the settings as they were, and the test insists on a change.
        w.plot->getPlotSettings().generalOptions.backgroundColor = 2;
    }) << Step([](EditWindow &w) { w.plot->receiveShowBackgroundChanged(false); });
    QTest::newRow("axis colour") << nothing << Step([](EditWindow &w) {
        w.plot->receiveAxisColorChanged(1, w.plot->getPlotSettings().axisOptions.y.axisColor == 3 ? 4 : 3);
    });
    QTest::newRow("grid colour") << nothing << Step([](EditWindow &w) {
        w.plot->receiveGridColorChanged(0, w.plot->getPlotSettings().axisOptions.x.majorGridColor == 3 ? 4 : 3);
    });
    QTest::newRow("swap axes") << nothing << Step([](EditWindow &w) {
        w.plot->receiveSwapXYChanged(!w.plot->getPlotSettings().axisOptions.swapAxes);
    });
    QTest::newRow("no axis") << nothing << Step([](EditWindow &w) {
        w.plot->receiveNoAxisChanged(!w.plot->getPlotSettings().axisOptions.x.noAxis(), 0);
    });
    QTest::newRow("edit label") << labelOnly << Step([](EditWindow &w) {
        // The answer is declared before the call and lives to the end of the lambda, so the editor
        // finds its hook when it opens.
        LabelText answer(QStringLiteral("edited"));
        w.plot->editObject(w.label, QPointF(0, 0));
    });
    // A step receives nothing but the window, so the table's entry is passed to the command in
    // w.box. The box made with the window stays in the plot and is simply no longer named.
    QTest::newRow("edit table") << Step([](EditWindow &w) { w.box = addTable(w); })
                                << Step([](EditWindow &w) {
                                       TableText answer(QStringLiteral("cell"));
                                       w.plot->editObject(w.box, QPointF(0, 0));
                                   });
    QTest::newRow("edit arrow head") << none << Step([](EditWindow &w) {
        // Changes the height of the first head offered and accepts. The request is sure to carry a
        // head list here, as the entry edited is the line.
        DialogAnswers answers([](PlotOptionDialogs::Request &r) {
            (*r.arrowHeads)[0].height = 30;
            return true;
        });
        w.plot->editObject(w.line, QPointF(0, 0));
    });
    QTest::newRow("add text") << nothing << Step([](EditWindow &w) {
        LabelText answer(QStringLiteral("new text"));
        // Entry 1 and position -1 add the text at the end of the root group. The object holding
        // the answer outlives this call, which is where the editor opens.
        w.plot->addTextObject(QPointF(100, 100), 1, -1);
    });
    QTest::newRow("add table") << nothing << Step([](EditWindow &w) {
        TableText answer(QStringLiteral("new cell"));
        w.plot->addTableObject(QPointF(100, 100), 1, -1);
    });
    QTest::newRow("image paste") << Step([](EditWindow &w) {
        w.plot->doClearSelection(1, false);
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(Qt::red);
        // The clipboard gets a plain bitmap with neither the program's items nor its picture
        // format, so the paste has to make its object from the image.
        QApplication::clipboard()->setImage(image);
    }) << Step([](EditWindow &w) { w.plot->doPaste(); });
    QTest::newRow("picture paste") << Step([](EditWindow &w) {
        w.plot->doClearSelection(1, false);
        QPicture picture;
        QPainter painter(&picture);
        painter.drawRect(10, 10, 50, 30);
        // The painter must be ended before the picture is written out, as the recording is not
        // complete until then.
        painter.end();
        auto *data = new QMimeData;
        data->setData(pictureMime(), writeQPictureToBuffer(picture));
        // The clipboard takes over the mime data, which is why it is created with new and not
        // deleted here.
        QApplication::clipboard()->setMimeData(data);
    }) << Step([](EditWindow &w) { w.plot->doPaste(); });
    QTest::newRow("table paste") << Step([](EditWindow &w) {
        w.plot->doClearSelection(1, false);
        // Two lines of two tab-separated values, with nothing else on the clipboard, so the paste
        // can build a table from them.
        QApplication::clipboard()->setText(QStringLiteral("1\t2\n3\t4"));
    }) << Step([](EditWindow &w) { w.plot->doPaste(); });
}

// Each command is one undo step: undo gives back the order list, both stores
// and the settings as they were, redo the state after the command.
void tst_PlotEditing::undoRoundTrip()
{
    QFETCH(Step, prepare);
    QFETCH(Step, command);
    EditWindow w;
    // Nothing prepare does may count as a step, and clearing the stack also drops whatever came
    // before. Without this, the count of 1 below would say nothing about the command.
    w.window->setNoUndo(true);
    prepare(w);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    // Taken after prepare, since this is the state one undo has to reach. A snapshot from before
    // it would also hold the setup against the undo.
    const EditModel before(*w.plot);
    command(w);
    const EditModel after(*w.plot);
    // Guards the row itself: a command that did nothing would pass the comparisons after undo and
    // redo without proving anything.
    QVERIFY(after != before);
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    // The message is built from a second snapshot and names the entries, objects or labels that
    // differ, as in "entry 4, object 2".
    QVERIFY2(EditModel(*w.plot) == before, qPrintable(EditModel(*w.plot).differences(before)));
    w.window->undoStack()->redo();
    QVERIFY(EditModel(*w.plot) == after);
}

// The arrow tool's popup gives selected lines the plot's head of that
// style, lines inside a selected group too; with nothing selected it only
// sets the line tool's style.
void tst_PlotEditing::arrowStyleReachesSelectedLines()
{
    EditWindow w;
    const int entry = w.plot->nextOrderListItem();
    // The line is put in a group and the group is what the command finds selected, so the head has
    // to travel down to the member.
    w.plot->doGroupIndexList(1, entry, {w.box, w.line}, true, true);
    const QVector<ArrowHead> &heads = w.plot->getPlotSettings().arrowHeads;
    // Checked before at(8) is used, here and inside the command, as style 8 needs at least nine
    // heads.
    QVERIFY(heads.size() > 8);
    w.plot->receiveArrowToolSelection(8);
    const auto *line = static_cast<const LineObject *>(w.plot->getOrderListObject(w.line));
    QVERIFY(line->getArrowData() == heads.at(8));
    QCOMPARE(w.plot->getSelectionLineType(), int(heads.at(8).type));

    w.plot->doClearSelection(1, false);
    // The tool is given a style it does not have yet, 4 if it stands at 2 and 2 otherwise, so that
    // the change can be seen.
    const int toolStyle = w.plot->getLineToolArrowStyle();
    w.plot->receiveArrowToolSelection(toolStyle == 2 ? 4 : 2);
    QCOMPARE(w.plot->getLineToolArrowStyle(), toolStyle == 2 ? 4 : 2);
    QCOMPARE(w.plot->getSelectionLineType(), toolStyle == 2 ? 4 : 2);
    // The line still has head 8: with the selection cleared, the second choice must not reach it.
    QVERIFY(line->getArrowData() == heads.at(8));
}

void tst_PlotEditing::colourWithoutSelectionSetsTool()
{
    EditWindow w;
    w.plot->doClearSelection(1, false);
    // The snapshot is compared again after the command: the colour goes to the tool, which is not
    // part of the plot's undoable state, so the model is unchanged and no step is left.
    const EditModel before(*w.plot);
    w.plot->receiveAttribForeColor(5);
    QCOMPARE(int(w.plot->getToolAttributes().foreColor), 5);
    QVERIFY(EditModel(*w.plot) == before);
    QCOMPARE(w.window->undoStack()->count(), 0);
}

void tst_PlotEditing::selectionAttributeReads_data()
{
    QTest::addColumn<int>("secondColour");
    QTest::addColumn<QString>("selection");
    // The number getSelectionAttribute() is expected to give for attribute 3, the drawing colour,
    // with -1 for no value to show.
    QTest::addColumn<int>("read");
    // Several items show no one value, even when they agree.
    QTest::newRow("two boxes alike") << 5 << QStringLiteral("both") << -1;
    QTest::newRow("two boxes differ") << 6 << QStringLiteral("both") << -1;
    QTest::newRow("one box") << 6 << QStringLiteral("second") << 6;
    QTest::newRow("one label") << 6 << QStringLiteral("label") << -1;
}

void tst_PlotEditing::selectionAttributeReads()
{
    QFETCH(int, secondColour);
    QFETCH(QString, selection);
    QFETCH(int, read);
    EditWindow w;
    w.window->setNoUndo(true);
    // The frame is given in page points and mapped, as the object stores reference coordinates. It
    // is added with undo off, though this test counts no steps.
    const int other = w.window->buildAddObject(editBox(w.plot->MapRectLowToRef(QRectF(300, 300, 50, 50))), 1, -1,
                                               false, false);
    w.window->setNoUndo(false);
    // The boxes are coloured one at a time, the first with 5 and the second with secondColour,
    // because a colour goes to whatever is selected at that moment.
    selectOnly(w, {w.box});
    w.plot->receiveAttribForeColor(5);
    selectOnly(w, {other});
    w.plot->receiveAttribForeColor(secondColour);
    if (selection == QLatin1String("both"))
        selectOnly(w, {w.box, other});
    else if (selection == QLatin1String("second"))
        selectOnly(w, {other});
    else
        selectOnly(w, {w.label});
    // Read after the final selection: for "both" with colours 5 and 5 the answer is still -1,
    // while the second box alone gives its own 6.
    QCOMPARE(w.plot->getSelectionAttribute(3), read);
}

// A colour given to a picked pie slice is its variable's, as one undo step;
// the plot frame itself keeps its own.
void tst_PlotEditing::pieSliceColourIsItsVariables()
{
    EditWindow w(PlotTypes::Pie);
    const int frame = addPlotFrame(w);
    selectOnly(w, {frame});
    // A slice counts as picked when the frame is selected at its first inner level and nextId
    // names the variable. Both are set by hand in place of a click on the slice.
    w.plot->getOrderList()[frame].setSelLevel1(true);
    static_cast<PlotDataObject *>(w.plot->getOrderListObject(frame))->nextId = 1;
    // Bit 4 of the tool state has to be on for the picked slice. It is checked first, because a
    // slice that did not count as picked would send the colour elsewhere.
    QCOMPARE(w.plot->getPlotToolState() & 4, 4);
    const short before = w.plot->getPlotSettings().variables[1].main.lineColor;
    const short other = w.plot->getPlotSettings().variables[0].main.lineColor;
    const short frameColour = w.plot->getOrderListObject(frame)->getAttributeValue(3);
    // 12 unless the variable already has it, then 13. Choosing the present colour could leave no
    // undo step to count.
    const short chosen = before == 12 ? 13 : 12;
    w.plot->receiveAttribForeColor(chosen);
    QCOMPARE(w.plot->getPlotSettings().variables[1].main.lineColor, chosen);
    // The neighbouring variable and the frame's own colour are checked as well, so a colour spread
    // over the whole plot would not pass.
    QCOMPARE(w.plot->getPlotSettings().variables[0].main.lineColor, other);
    QCOMPARE(w.plot->getOrderListObject(frame)->getAttributeValue(3), frameColour);
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QCOMPARE(w.plot->getPlotSettings().variables[1].main.lineColor, before);
}

// A colour given to a picked legend entry is its variable's, inside the one
// undo step that gives the settings back; the legend's items keep theirs.
void tst_PlotEditing::legendEntryColourIsItsVariables()
{
    EditWindow w;
    w.window->setNoUndo(true);
    const int legend = addLegend(w, GroupObject::LegendGroup, 3);
    w.window->setNoUndo(false);
    const QVector<int> entries = labelsOf(*w.plot, legend);
    selectOnly(w, {legend});
    w.plot->getOrderList()[legend].setSelLevel1(true);
    // selectedEntry holds the label's entry number in the order list, not its index within the
    // legend. Together with the inner selection level on the group it stands for a click on the
    // third entry.
    w.plot->getGroupObject(legend)->selectedEntry = short(entries.at(2));
    const int variable = w.plot->getOrderListLabel(entries.at(2))->symbolVariable();
    // The link from entry to variable is checked before it is used as an index: the third label
    // carries id 2.
    QCOMPARE(variable, 2);
    const EditModel before(*w.plot);
    const short old = w.plot->getPlotSettings().variables[variable].main.lineColor;
    const short chosen = old == 12 ? 13 : 12;
    w.plot->receiveAttribForeColor(chosen);
    QCOMPARE(w.plot->getPlotSettings().variables[variable].main.lineColor, chosen);
    QCOMPARE(w.plot->getSelectionAttribute(3), int(chosen));
    EditModel after(*w.plot);
    // The settings are put back in the copy before comparing, so equality means that the settings
    // are the one thing the command changed. Had a label or the box been recoloured, the two would
    // still differ, and the message names where.
    after.settings = before.settings;
    QVERIFY2(after == before, qPrintable(after.differences(before)));
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QVERIFY2(EditModel(*w.plot) == before, qPrintable(EditModel(*w.plot).differences(before)));
}

void tst_PlotEditing::legendFillReachesBothLegends_data()
{
    // The class is passed as an int and picks which of the two legends is selected; what is
    // expected of both is the same.
    QTest::addColumn<int>("selectedClass");
    QTest::newRow("the first legend selected") << int(GroupObject::LegendGroup);
    QTest::newRow("the second legend selected") << int(GroupObject::SecondLegendGroup);
}

// A fill given to a selected legend goes to both legends' boxes and groups
// and to the attributes of new legend boxes, as one undo step; other items
// keep theirs.
// Every attribute edit recalculates the group frames on undo and redo: a
// legend is laid out again where it stands, and stays there.
void tst_PlotEditing::recalculatedLegendStays()
{
    EditWindow w;
    const int legend = addLegend(w, GroupObject::LegendGroup, 2);
    // The frame is in page points, so the legend's starting position, given in reference
    // coordinates, is mapped before it is looked for in the frame.
    const QRectF where = w.plot->getListItemFrame(legend, 4, false);
    QVERIFY(where.contains(w.plot->MapPtRefToLow(QPointF(3000, 3000))));
    // addLegend() has already laid the group out once, so this is the settled state. Three further
    // passes must give the same one; a layout that shifted the legend a little each time would add
    // up and show here.
    const EditModel laidOut(*w.plot);
    for (int i = 0; i < 3; ++i)
        w.plot->recalcAllGroups(1);
    QVERIFY2(EditModel(*w.plot) == laidOut, qPrintable(EditModel(*w.plot).differences(laidOut)));
    QCOMPARE(w.plot->getListItemFrame(legend, 4, false), where);
}

void tst_PlotEditing::legendFillReachesBothLegends()
{
    QFETCH(int, selectedClass);
    EditWindow w;
    w.window->setNoUndo(true);
    // The two legends stand 3000 reference units apart and differ in class. The second has a
    // single entry, so the pair also differs in its number of members.
    const int first = addLegend(w, GroupObject::LegendGroup, 2);
    const int second = addLegend(w, GroupObject::SecondLegendGroup, 1, QPointF(6000, 3000));
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    selectOnly(w, {selectedClass == GroupObject::LegendGroup ? first : second});
    const EditModel before(*w.plot);
    // Differs from the present pattern, so the edit is real: 6 if that is 5, otherwise 5.
    const short fill = w.plot->getPlotSettings().frameAttributes.fillPattern == 5 ? 6 : 5;
    const int boxFill = w.plot->getOrderListObject(w.box)->getAttributeValue(1);
    w.plot->receiveAttribFillPattern(fill);
    for (int legend : {first, second}) {
        // The first legend box within this legend. The group itself is checked as well, because
        // its own attributes take the fill along with the box.
        const int box = w.plot->findNthObjectOfType(legend, LegendBoxObjectType, -1, 1);
        QVERIFY(box > 0);
        QCOMPARE(w.plot->getOrderListObject(box)->getAttributeValue(1), int(fill));
        QCOMPARE(w.plot->getOrderListObject(legend)->getAttributeValue(1), int(fill));
    }
    QCOMPARE(w.plot->getPlotSettings().frameAttributes.fillPattern, fill);
    // The plain box was not selected and its fill must be the one noted before the command.
    QCOMPARE(w.plot->getOrderListObject(w.box)->getAttributeValue(1), boxFill);
    QCOMPARE(w.plot->getSelectionAttribute(1), int(fill));
    QCOMPARE(w.window->undoStack()->count(), 1);
    if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
        // Runs just when MP_PICTURE_DIR is set, and then keeps a picture of the page with the new
        // fill so that it can be looked at.
        ImageSettings settings;
        settings.sameAsPlotWindow = true;
        QImage image;
        QCOMPARE(w.plot->exportPlotImage(settings, image), 0);
        image.save(qEnvironmentVariable("MP_PICTURE_DIR") + QStringLiteral("/legend fill %1.png").arg(QTest::currentDataTag()));
    }
    const EditModel after(*w.plot);
    w.window->undoStack()->undo();
    QVERIFY2(EditModel(*w.plot) == before, qPrintable(EditModel(*w.plot).differences(before)));
    w.window->undoStack()->redo();
    QVERIFY(EditModel(*w.plot) == after);
    // The same fill again changes nothing and leaves no step.
    w.plot->receiveAttribFillPattern(fill);
    QCOMPARE(w.window->undoStack()->count(), 1);
}

void tst_PlotEditing::linkedTextColour_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("attribute");
    // Attribute 6 is the colour and 4 the size. The third row shows that the link protects the
    // colour alone: a size still reaches the legend.
    QTest::addColumn<bool>("legendChanges");
    QTest::newRow("not linked: the legend takes the colour") << false << 6 << true;
    QTest::newRow("linked: the legend keeps its colours") << true << 6 << false;
    QTest::newRow("linked, a size: the legend takes it") << true << 4 << true;
}

// With text linked to the variables' colours, a text colour given to a
// selection leaves the legend's entries alone; the other labels and other
// attributes still change, and one undo gives everything back.
void tst_PlotEditing::linkedTextColour()
{
    QFETCH(bool, linked);
    QFETCH(int, attribute);
    QFETCH(bool, legendChanges);
    EditWindow w;
    // Set directly and before the snapshot, so it is part of the state that undo has to give back
    // and not part of the edit.
    w.plot->getPlotSettings().labelOptions.linkTextToVariableColor = linked;
    w.window->setNoUndo(true);
    const int legend = addLegend(w, GroupObject::LegendGroup, 2);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    selectOnly(w, {legend, w.label});
    const EditModel before(*w.plot);
    LAttributes values = w.plot->getOrderListLabel(w.label)->getLabelAttributes();
    // Both the colour and the size are made to differ from the label's, though one of them is
    // applied. The lambda below then reads whichever this row is about.
    values.color = short(values.color == 3 ? 4 : 3);
    values.size = short(values.size == 18 ? 20 : 18);
    const auto value = [attribute](const LAttributes &a) { return attribute == 6 ? int(a.color) : int(a.size); };
    w.plot->applyTextAttributesToSelection(attribute, values);
    // The plain label takes the value in all three rows; the link concerns just the legend's
    // entries.
    QCOMPARE(value(w.plot->getOrderListLabel(w.label)->getLabelAttributes()), value(values));
    const QVector<int> entries = labelsOf(*w.plot, legend);
    QCOMPARE(entries.size(), 2);
    for (int e : entries)
        QCOMPARE(value(w.plot->getOrderListLabel(e)->getLabelAttributes()) == value(values), legendChanges);
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QVERIFY2(EditModel(*w.plot) == before, qPrintable(EditModel(*w.plot).differences(before)));
}

void tst_PlotEditing::groupReadsItsFirstMember_data()
{
    QTest::addColumn<bool>("labelFirst");
    QTest::addColumn<int>("read");
    QTest::newRow("a box first, in a group in a group: its colour") << false << 5;
    QTest::newRow("a label first: nothing, though a line follows") << true << -1;
}

// A selected group shows the drawing attributes of its first member, down
// through member groups; a label there has none to show.
void tst_PlotEditing::groupReadsItsFirstMember()
{
    QFETCH(bool, labelFirst);
    QFETCH(int, read);
    EditWindow w;
    selectOnly(w, {w.box});
    w.plot->receiveAttribForeColor(5);
    selectOnly(w, {w.line});
    w.plot->receiveAttribForeColor(9);
    // Which item comes first is decided by the chain, where the order is box, label, line, and not
    // by the order of selection. With the label and the line grouped, the label is therefore the
    // first member.
    selectOnly(w, labelFirst ? QVector<int>{w.label, w.line} : QVector<int>{w.box, w.line});
    w.plot->GroupSelection();
    if (!labelFirst) {
        // In front of the label, inside a second group: read through both.
        selectOnly(w, rootChain(*w.plot));
        w.plot->GroupSelection();
    }
    const QVector<int> selected = w.plot->getSelectedItemList(1);
    QCOMPARE(selected.size(), 1);
    // Confirms that a single group is what is being read: a selection of several items would give
    // -1 for another reason.
    QCOMPARE(w.plot->getOrderListObjectType(selected.first()), short(GroupObjectType));
    QCOMPARE(w.plot->getSelectionAttribute(3), read);
}

// With a label selected its attributes show (of no one kind when more is
// selected); a selection without text shows none, and no selection the
// plot's current text attributes.
void tst_PlotEditing::textAttributesOfTheSelection()
{
    EditWindow w;
    w.plot->doClearSelection(1, false);
    QCOMPARE(w.plot->getSelectionTextAttributes(), w.plot->getPlotSettings().labelAttributes.value(0));
    selectOnly(w, {w.line});
    const LAttributes none = w.plot->getSelectionTextAttributes();
    // These are the values that stand for "no text here": -1 for the numbers, an empty family and
    // a style of 4096. With nothing selected the plot's own attributes are given instead, so the
    // two cases must not be confused.
    QCOMPARE(int(none.style), 4096);
    QCOMPARE(int(none.color), -1);
    QCOMPARE(int(none.size), -1);
    QCOMPARE(int(none.rotation), -1);
    QCOMPARE(int(none.justification), -1);
    QVERIFY(none.family.isEmpty());
    QVERIFY(!none.opaque);
    LAttributes own = w.plot->getOrderListLabel(w.label)->getLabelAttributes();
    own.kind = 4;
    // The label is copied, changed and set again, so that it has a kind other than 0. With kind 0
    // the label alone and the label with a box would read the same.
    PlotLabel legendLike = *w.plot->getOrderListLabel(w.label);
    legendLike.kind = 4;
    w.plot->doSetPlotLabel(w.label, legendLike);
    selectOnly(w, {w.label});
    QCOMPARE(int(w.plot->getSelectionTextAttributes().kind), 4);
    selectOnly(w, {w.box, w.label});
    LAttributes mixed = w.plot->getSelectionTextAttributes();
    QCOMPARE(int(mixed.kind), 0);
    // The kind is the one value that may differ for a mixed selection, where it reads 0. It is
    // overwritten so that the rest can be compared in one go with the label's attributes.
    mixed.kind = own.kind;
    QCOMPARE(mixed, w.plot->getOrderListLabel(w.label)->getLabelAttributes());
    // A selected group shows the text of the label inside it, which a text
    // attribute would change.
    w.plot->GroupSelection();
    QCOMPARE(w.plot->getSelectedItemList(1).size(), 1);
    QCOMPARE(w.plot->getSelectionTextAttributes(), w.plot->getOrderListLabel(w.label)->getLabelAttributes());
}

void tst_PlotEditing::oneItemDoesNotGroup()
{
    EditWindow w;
    selectOnly(w, {w.box});
    // The snapshot includes the selection flags held in the list, so the box has to stay selected
    // as well as ungrouped.
    const EditModel before(*w.plot);
    w.plot->GroupSelection();
    QVERIFY(EditModel(*w.plot) == before);
    QCOMPARE(w.window->undoStack()->count(), 0);
}

void tst_PlotEditing::plotGroupItemsAreNotGrouped_data()
{
    QTest::addColumn<bool>("withOutside"); // the box and the line selected too
    QTest::newRow("only generated labels: nothing grouped") << false;
    QTest::newRow("with two of the user's: those grouped") << true;
}

// What the plot generated is never grouped with the user's items: it is
// unselected, and the rest is grouped as usual.
void tst_PlotEditing::plotGroupItemsAreNotGrouped()
{
    QFETCH(bool, withOutside);
    EditWindow w;
    w.window->setNoUndo(true);
    // Labels placed in a group of this class stand for what a build of the plot makes. They are
    // added with undo off and the group's frame is worked out before the test begins.
    const int plotGroup = w.plot->AddGroup(1, -1, GroupObject::PlotGroup, -1);
    const int first = w.plot->doAddLabel(editTextLabel(QStringLiteral("1"), QPointF(2000, 5000)), plotGroup, -1, -1);
    const int second = w.plot->doAddLabel(editTextLabel(QStringLiteral("2"), QPointF(2500, 5000)), plotGroup, -1, -1);
    w.plot->recalcAllGroups(1);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    // With the outside items, four entries are selected and two remain once the plot's labels are
    // dropped, enough to group. Without them none remain, and the command has nothing to do.
    selectOnly(w, withOutside ? QVector<int>{first, second, w.box, w.line} : QVector<int>{first, second});
    w.plot->GroupSelection();
    QVERIFY(!w.plot->getOrderList().at(first).isSelected());
    QVERIFY(!w.plot->getOrderList().at(second).isSelected());
    // The labels must still belong to the plot's own group and be unselected, whatever happened to
    // the others.
    QCOMPARE(w.plot->findBaseGroup(first), plotGroup);
    QCOMPARE(w.plot->findBaseGroup(second), plotGroup);
    QCOMPARE(w.window->undoStack()->count(), withOutside ? 1 : 0);
    // The box's holder tells whether grouping took place: a user group if it did, the root if it
    // did not.
    const GroupObject *holder = w.plot->getGroupObject(w.plot->findBaseGroup(w.box));
    QCOMPARE(holder->groupClass, short(withOutside ? GroupObject::UserGroup : GroupObject::RootGroup));
}

void tst_PlotEditing::groupKeepsPlaceAndOrder()
{
    EditWindow w;
    const QVector<int> chain = rootChain(*w.plot);
    // Fixes the starting order that the rest of the test, and others in this file, rely on: the
    // window's items are chained box, label, line.
    QCOMPARE(chain, (QVector<int>{w.box, w.label, w.line}));
    // Selected in an order other than the chain's, on purpose: the members are later expected in
    // chain order, so a group built in the order of selection would fail.
    selectOnly(w, {w.line, w.box, w.label});
    w.plot->GroupSelection();
    const QVector<int> grouped = rootChain(*w.plot);
    QCOMPARE(grouped.size(), 1);
    const int group = grouped.first();
    QCOMPARE(w.plot->getGroupObject(group)->groupClass, short(GroupObject::UserGroup));
    QVector<int> members;
    // Follows the members' links from the group; the last one has a next that is not positive.
    for (int e = w.plot->getGroupObject(group)->firstMember; e > 0; e = w.plot->getOrderList().at(e).next)
        members.append(e);
    QCOMPARE(members, chain);
    QVERIFY(w.plot->getOrderList().at(group).isSelected());
    w.plot->UnGroupSelection();
    // Ungrouping puts the members back where the group stood, in their old order, so the root
    // reads as at the start.
    QCOMPARE(rootChain(*w.plot), chain);
}

void tst_PlotEditing::moveUpAtFrontStays()
{
    EditWindow w;
    const QVector<int> chain = rootChain(*w.plot);
    // The end of the chain is the front, so the last item has nowhere to go and the order must
    // stay. Moving the first one up swaps it with its neighbour: box, label, line becomes label,
    // box, line.
    selectOnly(w, {chain.last()});
    w.plot->ShiftObjectsUp();
    QCOMPARE(rootChain(*w.plot), chain);
    selectOnly(w, {chain.first()});
    w.plot->ShiftObjectsUp();
    QCOMPARE(rootChain(*w.plot), (QVector<int>{chain.at(1), chain.at(0), chain.at(2)}));
}

void tst_PlotEditing::deleteTitleHides()
{
    EditWindow w;
    w.window->setNoUndo(true);
    PlotLabel title = editTextLabel(QStringLiteral("Title"));
    // The kind is what makes this label the title; an ordinary label deleted the same way would be
    // removed from the list.
    title.kind = PlotLabel::TitleKind;
    const int entry = w.window->buildAddLabel(title, 1, -1, false, false);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    selectOnly(w, {entry});
    const EditModel before(*w.plot);
    // The flag is true when the title is hidden, so it starts false here and is true after the
    // delete.
    QVERIFY(!w.plot->getPlotSettings().displayTitle);
    w.plot->DeleteSelection();
    // The entry stays in use and is just unselected, which allows the title to be shown again. The
    // one undo step therefore covers a setting and not a removed item.
    QVERIFY(!w.plot->getOrderList().at(entry).isEmpty());
    QVERIFY(!w.plot->getOrderList().at(entry).isSelected());
    // The settings keep the title's hide flag.
    QVERIFY(w.plot->getPlotSettings().displayTitle);
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QVERIFY(!w.plot->getPlotSettings().displayTitle);
}

void tst_PlotEditing::bezierBeingEditedIsNotDeleted()
{
    EditWindow w;
    w.window->setNoUndo(true);
    // Four points make one cubic segment: two ends with two control points between them.
    // setBezierPoints() reports whether it took the list, so a wrong count would stop the test
    // here.
    const QVector<QPointF> points{QPointF(100, 100), QPointF(200, 300), QPointF(400, 100), QPointF(500, 300)};
    auto *curve = new BezierObject(points.first(), Attributes());
    QVERIFY(curve->setBezierPoints(points));
    const int bezier = w.window->buildAddObject(PlotObject(curve), 1, -1, false, false);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    selectOnly(w, {bezier});
    // The second inner level marks the curve as having its points edited. Delete then ends that
    // editing instead of removing the curve, which is why the flag is gone afterwards and no undo
    // step exists.
    w.plot->getOrderList()[bezier].setSelLevel2(true);
    w.plot->DeleteSelection();
    QVERIFY(!w.plot->getOrderList().at(bezier).isEmpty());
    QVERIFY(!(w.plot->getOrderList().at(bezier).flags & PListObject::Level2Flag));
    QCOMPARE(w.window->undoStack()->count(), 0);
}

void tst_PlotEditing::duplicateOffsetsCopies()
{
    EditWindow w;
    selectOnly(w, {w.box});
    // Read before the command, since the shift is measured from the original's frame, in page
    // points.
    const QRectF frame = w.plot->getListItemFrame(w.box, 4, false);
    w.plot->DuplicateSelection();
    const QVector<int> chain = rootChain(*w.plot);
    QCOMPARE(chain.size(), 4);
    // The copy is added at the end of the chain, in front of the rest, which is how it is found
    // here. The selection passes from the original to the copy.
    const int copy = chain.last();
    QVERIFY(!w.plot->getOrderList().at(w.box).isSelected());
    QVERIFY(w.plot->getOrderList().at(copy).isSelected());
    const QRectF moved = w.plot->getListItemFrame(copy, 4, false);
    const QPointF shift = moved.topLeft() - frame.topLeft();
    // The copy lies 20 points right and 20 down. The frames have been mapped from reference
    // coordinates, so a small tolerance is allowed.
    QVERIFY2(std::fabs(shift.x() - 20) < 1e-6 && std::fabs(shift.y() - 20) < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(shift.x()).arg(shift.y())));
}

// Aligned with the plot frame selected, the others go to the frame's edge
// and the frame stays where it is, in one undo step.
void tst_PlotEditing::alignToThePlotFrame()
{
    EditWindow w;
    const int frame = addPlotFrame(w);
    const QRectF frameBefore = w.plot->getListItemFrame(frame, 4, false);
    QVERIFY(frameBefore.width() > 0);
    // The box must not start at the frame's left edge, or the alignment could not be seen to move
    // it.
    QVERIFY(!qFuzzyCompare(w.plot->getListItemFrame(w.box, 4, false).left(), frameBefore.left()));
    selectOnly(w, {w.box, frame, w.label});
    const EditModel before(*w.plot);
    // Mode 0 aligns left edges. With the plot frame in the selection it is the target, so its own
    // frame must be the same before and after.
    w.plot->AlignSelection(0);
    QCOMPARE(w.plot->getListItemFrame(frame, 4, false), frameBefore);
    QCOMPARE(w.plot->getListItemFrame(w.box, 4, false).left(), frameBefore.left());
    QCOMPARE(w.plot->getListItemFrame(w.label, 4, false).left(), frameBefore.left());
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QVERIFY2(EditModel(*w.plot) == before, qPrintable(EditModel(*w.plot).differences(before)));
}

// Delete never removes the plot frame: it is only unselected, with or
// without an axis picked in it.
void tst_PlotEditing::deletePlotFrameOnlyUnselects_data()
{
    QTest::addColumn<bool>("axisPicked");
    QTest::newRow("the frame") << false;
    QTest::newRow("the frame with an axis picked") << true;
}

void tst_PlotEditing::deletePlotFrameOnlyUnselects()
{
    QFETCH(bool, axisPicked);
    EditWindow w;
    const int frame = addPlotFrame(w);
    selectOnly(w, {frame});
    if (axisPicked) {
        // An axis is picked by the frame's inner selection level and the number of the axis, 1
        // being Y. This is the state a click on the axis would leave, and Delete must not take it
        // for a deletable item.
        w.plot->getOrderList()[frame].setSelLevel1(true);
        static_cast<PlotDataObject *>(w.plot->getOrderListObject(frame))->axisId = 1;
    }
    const int size = rootChain(*w.plot).size();
    w.plot->DeleteSelection();
    // The size of the chain and the type at the entry are both checked, as a frame deleted and
    // replaced by something else would keep the count.
    QCOMPARE(rootChain(*w.plot).size(), size);
    QCOMPARE(w.plot->getOrderListObjectType(frame), short(PlotDataObjectType));
    QVERIFY(!w.plot->getOrderList().at(frame).isSelected());
    QVERIFY(!w.plot->isSelectionAvailable(1));
}

void tst_PlotEditing::alignOffsets_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPointF>("offset");
    // Target 0, 0, 100, 50; item 10, 20, 30, 10.
    QTest::newRow("left") << 0 << QPointF(-10, 0);
    QTest::newRow("right") << 1 << QPointF(60, 0);
    QTest::newRow("top") << 2 << QPointF(0, -20);
    QTest::newRow("bottom") << 3 << QPointF(0, 20);
    // The item's vertical centre is 20 + 5 = 25, the same as the target's, so nothing moves here.
    // Horizontally it is 10 + 15 = 25 against 50, which gives the 25 in the next rows.
    QTest::newRow("vertical centre") << 4 << QPointF(0, 0);
    QTest::newRow("horizontal centre") << 5 << QPointF(25, 0);
    QTest::newRow("both centres") << 6 << QPointF(25, 0);
    // A mode outside the known ones moves nothing.
    QTest::newRow("other") << 7 << QPointF(0, 0);
}

void tst_PlotEditing::alignOffsets()
{
    QFETCH(int, mode);
    QFETCH(QPointF, offset);
    // A static function of two rectangles, so no window is needed; the rest of the alignment is
    // covered through AlignSelection().
    QCOMPARE(Plot::calcAlignOffset(mode, QRectF(0, 0, 100, 50), QRectF(10, 20, 30, 10)), offset);
}

void tst_PlotEditing::legendEditors_data()
{
    QTest::addColumn<int>("picked"); // the entry picked inside the legend, -1 none
    QTest::newRow("an entry opens its variable's settings") << 2;
    QTest::newRow("outside the entries: the first label, for the whole legend") << -1;
}

// Editing a legend: a picked entry opens the settings of its variable; the
// legend itself opens its first label without its text, and the font
// chosen there goes to every entry.
void tst_PlotEditing::legendEditors()
{
    QFETCH(int, picked);
    EditWindow w;
    const int legend = w.plot->AddGroup(1, -1, GroupObject::LegendGroup, -1);
    QVector<int> entries;
    for (int v = 0; v < 3; ++v) {
        PlotLabel label = editTextLabel(QStringLiteral("variable %1").arg(v), QPointF(400, 400 + 300 * v));
        label.kind = PlotLabel::LegendKind;
        label.labelId = short(v);
        // The entry numbers are kept in the order of the variables, so entries.at(picked) is the
        // label of variable number picked.
        entries << w.plot->doAddLabel(label, legend, -1, -1, false);
    }
    w.plot->recalcAllGroups(1);
    // -1 means that no entry is picked. A new group is not relied on to start that way; the field
    // is set in both rows.
    w.plot->getGroupObject(legend)->selectedEntry = short(picked >= 0 ? entries.at(picked) : -1);
    QVector<int> askedVariables;
    // setRunner() hands back the runner it replaces, which is restored after the command. The
    // answer is a cancel, as the test needs just the variable that was asked for and not a change
    // to it.
    const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner([&](PlotOptionDialogs::Request &r) {
        if (r.kind == PlotOptionDialogs::Kind::VariableSettings)
            askedVariables << r.code;
        return false;
    });
    int edited = 0;
    bool readOnly = false;
    QString text;
    LabelEditor::setExecHook([&](LabelEditor &editor) {
        ++edited;
        readOnly = editor.textEdit()->isReadOnly();
        text = editor.textEdit()->toPlainText();
        // The whole document is selected and the font merged into it, which leaves the other
        // formats of the text as they are. The text is read before that, to show what the editor
        // offered.
        QTextCursor all(editor.textEdit()->document());
        all.select(QTextCursor::Document);
        QTextCharFormat courier;
        courier.setFontFamily(QStringLiteral("Courier"));
        all.mergeCharFormat(courier);
        editor.accept();
        return editor.result();
    });
    w.plot->editObject(legend, QPointF());
    // Both hooks refer to locals of this function, so they are taken out as soon as the command
    // has returned and before a check can leave.
    LabelEditor::setExecHook(nullptr);
    PlotOptionDialogs::setRunner(saved);
    if (picked >= 0) {
        // The picked index is also the variable's number, so row 2 must ask for variable 2 once,
        // and the label editor must stay closed.
        QCOMPARE(askedVariables, QVector<int>{picked});
        QCOMPARE(edited, 0);
        return;
    }
    QVERIFY(askedVariables.isEmpty());
    QCOMPARE(edited, 1);
    // The editor stands for the whole legend, so the first label's text is shown but cannot be
    // changed; otherwise it would be unclear whose text it is.
    QVERIFY(readOnly);
    QCOMPARE(text, QStringLiteral("variable 0"));
    for (int e : entries) {
        QCOMPARE(w.plot->getOrderListLabel(e)->getLabelAttributes().family, QStringLiteral("Courier"));
        // The font came from the first label, but the texts must not: an entry overwritten whole
        // would still pass the font check.
        QVERIFY(w.plot->getOrderListLabel(e)->getText().startsWith(QStringLiteral("variable ")));
    }
    // One step gives the legend back.
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    // The font is gone from every entry after a single undo, so the change to three labels was
    // recorded as one step.
    for (int e : entries)
        QVERIFY(w.plot->getOrderListLabel(e)->getLabelAttributes().family != QStringLiteral("Courier"));
}

void tst_PlotEditing::plotFrameEditorOpensItsAxis_data()
{
    QTest::addColumn<int>("axis"); // picked in the frame, -1 none
    QTest::addColumn<int>("tab");
    // Axis and tab share their numbers, 0 for X and 1 for Y, except that -1, no axis, opens on X
    // as well.
    QTest::newRow("Y axis picked: on Y") << 1 << 1;
    QTest::newRow("X axis picked: on X") << 0 << 0;
    QTest::newRow("no axis picked: on X") << -1 << 0;
}

// The plot frame's editor is the axis dialog, on the axis picked in it.
void tst_PlotEditing::plotFrameEditorOpensItsAxis()
{
    QFETCH(int, axis);
    QFETCH(int, tab);
    EditWindow w(PlotTypes::Line);
    const int frame = addPlotFrame(w);
    selectOnly(w, {frame});
    // The inner selection level goes with the axis: it is set when one is picked and off for -1.
    // The frame itself is selected in all three rows.
    w.plot->getOrderList()[frame].setSelLevel1(axis >= 0);
    static_cast<PlotDataObject *>(w.plot->getOrderListObject(frame))->axisId = short(axis);
    QVector<int> tabs;
    DialogAnswers answers([&tabs](PlotOptionDialogs::Request &r) {
        // For the axis dialog, code carries the tab to open on. The request is then refused, so
        // the plot stays as it is.
        tabs.append(r.code);
        return false;
    });
    w.plot->doEditSelectedObject();
    QCOMPARE(answers.kinds, QVector<PlotOptionDialogs::Kind>{PlotOptionDialogs::Kind::AxisOptions});
    QCOMPARE(tabs, QVector<int>{tab});
}

void tst_PlotEditing::cancelledTextAddsNothing()
{
    EditWindow w;
    const EditModel before(*w.plot);
    LabelEditor::setExecHook([](LabelEditor &editor) {
        // Text is typed and then the editor rejected, so a command that took the text without
        // looking at the result would add a label.
        editor.textEdit()->setPlainText(QStringLiteral("never"));
        editor.reject();
        return editor.result();
    });
    QSignalSpy tool(w.plot, &Plot::changeCurrentTool);
    QVERIFY(!w.plot->addTextObject(QPointF(100, 100), 1, -1));
    QVERIFY(EditModel(*w.plot) == before);
    // The tool goes back to number 0 even though nothing was added; otherwise the next click would
    // open the text editor again.
    QCOMPARE(tool.count(), 1);
    QCOMPARE(tool.first().first().toInt(), 0);
    QCOMPARE(w.window->undoStack()->count(), 0);
}

void tst_PlotEditing::polygonDoubleClicks()
{
    EditWindow w;
    w.window->setNoUndo(true);
    // A right triangle whose first side runs along y = 1000, so its midpoint is easy to name
    // below.
    const QVector<QPointF> points{QPointF(1000, 1000), QPointF(3000, 1000), QPointF(3000, 3000)};
    auto *shape = new PolygonObject(points.first(), Attributes());
    shape->setPolyPoints(points);
    const int polygon = w.window->buildAddObject(PlotObject(shape), 1, -1, false, false);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    selectOnly(w, {polygon});
    const auto count = [&] {
        // The object is fetched anew at each call because an undo may put another one in its
        // place.
        return static_cast<const PolygonObject *>(w.plot->getOrderListObject(polygon))->getPolyPoints().size();
    };
    // (2000, 1000) is the middle of the first side, in reference coordinates; editObject() takes
    // the click in page points. A point off the outline would have no segment to split.
    const QPointF onSegment = w.plot->MapPtRefToLow(QPointF(2000, 1000));
    w.plot->editObject(polygon, onSegment);
    // The first double click just turns point editing on, shown by the inner level flag. It adds
    // no point and, being a matter of selection, no undo step.
    QVERIFY(w.plot->getOrderList().at(polygon).flags & PListObject::Level1Flag);
    QCOMPARE(count(), 3);
    QCOMPARE(w.window->undoStack()->count(), 0);
    // The same click now falls on a segment of a polygon in point editing and inserts a point
    // there, so three become four. The undo takes the point out again.
    w.plot->editObject(polygon, onSegment);
    QCOMPARE(count(), 4);
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QCOMPARE(count(), 3);
}

void tst_PlotEditing::contextMenus_data()
{
    QTest::addColumn<Aim>("aim");
    QTest::addColumn<QStringList>("lines");
    // The menus share most of their entries, so the expected lists are put together from parts. An
    // entry added to a menu has to go into the part that menu uses, and it then counts for every
    // row built from it.
    const QStringList edits{QStringLiteral("Cut"), QStringLiteral("Copy Selection"), QStringLiteral("Paste"),
                            QStringLiteral("Clear")};
    const QStringList arrange{QStringLiteral("UnGroup"), QStringLiteral("Send To Back"),
                              QStringLiteral("Bring To Front"), QStringLiteral("Down"), QStringLiteral("Up")};
    // A single selected item leaves Group disabled, as grouping needs two; a user group counts as
    // one item and gets this list too.
    const QStringList objects = edits + QStringList{QStringLiteral("Duplicate"), QStringLiteral("--"),
                                                    QStringLiteral("Group [off]")} + arrange;
    const QStringList objectsGrouping = edits + QStringList{QStringLiteral("Duplicate"), QStringLiteral("--"),
                                                            QStringLiteral("Group")} + arrange;
    // The part common to the page's menu, whose first entry depends on the selection: Copy Graph
    // without one, Copy Selection with one. The doubled && in the last entry is how Qt writes a
    // literal ampersand in a menu text.
    const QStringList basicTail{QStringLiteral("Paste"),
                                QStringLiteral("--"),
                                QStringLiteral("Axis Options..."),
                                QStringLiteral("Plot Options..."),
                                QStringLiteral("Variable Settings..."),
                                QStringLiteral("--"),
                                QStringLiteral("Display Legend [on]"),
                                QStringLiteral("Display Equation [on]"),
                                QStringLiteral("Error Bars... [off]"),
                                QStringLiteral("Add Values [off]"),
                                QStringLiteral("Overlay Markers [off]"),
                                QStringLiteral("--"),
                                QStringLiteral("Set Plot Size..."),
                                QStringLiteral("Set Plot View..."),
                                QStringLiteral("Rulers && Grids...")};
    const QStringList layout{QStringLiteral("Copy Selection"),
                             QStringLiteral("Paste"),
                             QStringLiteral("--"),
                             QStringLiteral("New Position"),
                             QStringLiteral("Select Plot >"),
                             QStringLiteral("Arrange Layout..."),
                             QStringLiteral("Set Background..."),
                             QStringLiteral("--"),
                             QStringLiteral("Set Plot View..."),
                             QStringLiteral("Rulers && Grids...")};
    // The aims run after this function has returned, so they capture centreOf by value; a
    // reference to it would dangle by then.
    const auto centreOf = [](EditWindow &w, int entry) { return w.plot->getListItemFrame(entry, 4, false).center(); };

    QTest::newRow("label") << Aim([=](EditWindow &w) {
        selectOnly(w, {w.label});
        return centreOf(w, w.label);
    }) << objects + QStringList{QStringLiteral("--"), QStringLiteral("Edit Label..."), QStringLiteral("Text Options...")};
    QTest::newRow("line") << Aim([](EditWindow &w) {
        selectOnly(w, {w.line});
        return w.plot->MapPtRefToLow(QPointF(500, 400));
    }) << objects + QStringList{QStringLiteral("--"), QStringLiteral("Edit Object...")};
    QTest::newRow("box and label: Group enabled") << Aim([=](EditWindow &w) {
        selectOnly(w, {w.box, w.label});
        return centreOf(w, w.box);
    }) << objectsGrouping;
    QTest::newRow("table") << Aim([=](EditWindow &w) {
        const int table = addTable(w);
        selectOnly(w, {table});
        return centreOf(w, table);
    }) << objects + QStringList{QStringLiteral("--"), QStringLiteral("Edit Object...")};
    QTest::newRow("user group") << Aim([=](EditWindow &w) {
        selectOnly(w, {w.box, w.line});
        w.plot->GroupSelection();
        return centreOf(w, w.box);
    }) << objects;
    QTest::newRow("axis-label group") << Aim([=](EditWindow &w) {
        const int group = w.plot->AddGroup(1, -1, GroupObject::XTickLabelGroup, -1);
        // The click is aimed at the tick label, but the group is what is selected, and the menu is
        // the group's.
        const int tick = w.plot->doAddLabel(editTextLabel(QStringLiteral("10"), QPointF(2000, 5000)), group, -1, -1);
        w.plot->recalcAllGroups(1);
        selectOnly(w, {group});
        return centreOf(w, tick);
    }) << edits + QStringList{QStringLiteral("--"), QStringLiteral("Edit Label..."), QStringLiteral("Text Options..."),
                              QStringLiteral("Label Format...")};
    QTest::newRow("one variable's value labels") << Aim([=](EditWindow &w) {
        const int values = w.plot->AddGroup(1, -1, GroupObject::ValueLabelGroup, -1);
        // The selected group is one level down, inside the value-label group, so the menu has to
        // be chosen by looking at the parent's class as well.
        const int variable = w.plot->AddGroup(values, -1, 50, -1);
        const int value = w.plot->doAddLabel(editTextLabel(QStringLiteral("4.5"), QPointF(2000, 5000)), variable, -1, -1);
        w.plot->recalcAllGroups(1);
        selectOnly(w, {variable});
        return centreOf(w, value);
    }) << edits + QStringList{QStringLiteral("--"), QStringLiteral("Edit Label..."), QStringLiteral("Text Options..."),
                              QStringLiteral("Label Format...")};
    QTest::newRow("legend, no entry under the mouse") << Aim([=](EditWindow &w) {
        const int legend = addLegend(w, GroupObject::LegendGroup, 2);
        selectOnly(w, {legend});
        // The centre of the first entry's frame lies on its text and not on its marker, so no
        // entry counts as hit and the legend's own menu opens.
        return centreOf(w, labelsOf(*w.plot, legend).first());
    }) << QStringList{QStringLiteral("Edit Label..."), QStringLiteral("Variable Settings..."), QStringLiteral("--"),
                      QStringLiteral("Display Legend [on]")};
    QTest::newRow("layout object") << Aim([=](EditWindow &w) {
        const int placed = addPlacedPlot(w);
        selectOnly(w, {placed});
        return centreOf(w, placed);
    }) << layout;
    QTest::newRow("empty page") << Aim([](EditWindow &w) {
        w.plot->doClearSelection(1, false);
        return QPointF(500, 500);
    }) << QStringList{QStringLiteral("Copy Graph...")} + basicTail;
    QTest::newRow("unselected box") << Aim([=](EditWindow &w) {
        selectOnly(w, {w.label});
        // The click lies on the box while the label is selected. A right click does not change the
        // selection here, so the menu is the page's, with Copy Selection in front.
        return centreOf(w, w.box);
    }) << QStringList{QStringLiteral("Copy Selection")} + basicTail;
}

// The menu that a right click opens for what lies under the mouse: its
// entries in order with their enabled and ticked states.
void tst_PlotEditing::contextMenus()
{
    QFETCH(Aim, aim);
    QFETCH(QStringList, lines);
    EditWindow w;
    w.window->show();
    // A plot opens its menu just when its window is the front one. The activation is reported by
    // hand, as the test does not depend on a window manager to do it.
    MPApplication::instance()->receiveWindowActivation(w.window);
    w.window->setNoUndo(true);
    // The aim may add or group items, which is setup and not an edit, hence undo is off around it.
    const QPointF low = aim(w);
    w.window->setNoUndo(false);
    QStringList seen;
    int menus = 0;
    // The hook is handed the finished menu, so its entries can be read without a user. The lines
    // are copied out inside it and not read from the menu later.
    Plot::setContextMenuHook([&](QMenu &menu) {
        ++menus;
        seen = menuLines(menu);
        // For a look at the menus: MP_PICTURE_DIR names a folder to keep them.
        if (qEnvironmentVariableIsSet("MP_PICTURE_DIR"))
            menu.grab().save(qEnvironmentVariable("MP_PICTURE_DIR") +
                             QStringLiteral("/menu %1.png").arg(QTest::currentDataTag()));
    });
    rightClick(w.plot, low);
    // Checked before the lines: with no menu opened the list would be empty, and the second
    // message would mislead.
    QCOMPARE(menus, 1);
    QCOMPARE(seen, lines);
}

void tst_PlotEditing::layoutPageMenu_data()
{
    QTest::addColumn<bool>("plotWindow");
    QTest::addColumn<QString>("selectPlot");
    QTest::newRow("no plot window: Select Plot disabled") << false << QStringLiteral("Select Plot [off]");
    QTest::newRow("a plot window: Select Plot lists the plots") << true << QStringLiteral("Select Plot >");
}

// The layout page's own menu; its Select Plot lists the plot windows and
// places the one chosen on the page, and without one it is a disabled entry.
void tst_PlotEditing::layoutPageMenu()
{
    QFETCH(bool, plotWindow);
    QFETCH(QString, selectPlot);
    // Held by pointer because one of the two rows must have no plot window at all. The line below
    // checks that none is left over from an earlier test, which would change the menu.
    std::unique_ptr<EditWindow> plot(plotWindow ? new EditWindow : nullptr);
    QCOMPARE(MPApplication::instance()->getPlotWindowListCount() > 0, plotWindow);
    if (!MPApplication::instance()->getLayoutWindow())
        QVERIFY(MPApplication::instance()->createNewLayoutWin(false));
    // The layout window belongs to the application and is used again from row to row; it is made
    // just when there is none.
    LayoutWindow *layout = MPApplication::instance()->getLayoutWindow();
    QVERIFY(layout);
    layout->show();
    MPApplication::instance()->receiveWindowActivation(layout);
    Plot *page = layout->getPlot();
    page->doClearSelection(1, false);
    // Counts the plots on the page by asking for the first, second and further one until there is
    // no such entry. The page may hold plots from earlier rows, so the test compares with the
    // count before the click.
    const auto placed = [page] {
        int n = 0;
        while (page->findNthLayoutEntry(n + 1) > 0)
            ++n;
        return n;
    };
    const int before = placed();
    QStringList seen;
    QStringList plots;
    Plot::setContextMenuHook([&](QMenu &menu) {
        seen = menuLines(menu);
        for (QAction *action : menu.actions())
            if (action->menu())
                for (QAction *choice : action->menu()->actions()) {
                    plots.append(choice->text());
                    // The plots in the submenu are chosen while the menu is still alive, inside
                    // the hook. Each choice places one plot, so the count must rise by the number
                    // of names collected.
                    choice->trigger();
                }
    });
    rightClick(page, QPointF(300, 300));
    // Hidden before the first check, so that a failure does not leave the layout window showing
    // for the tests that follow.
    layout->hide();
    QCOMPARE(placed(), before + plots.size());
    QCOMPARE(seen, (QStringList{QStringLiteral("Copy Layout..."), QStringLiteral("Paste"), QStringLiteral("--"),
                                QStringLiteral("New Position"), selectPlot, QStringLiteral("Arrange Layout..."),
                                QStringLiteral("Set Background..."), QStringLiteral("--"),
                                QStringLiteral("Set Plot View..."), QStringLiteral("Rulers && Grids...")}));
    QCOMPARE(plots.size(), plotWindow ? 1 : 0);
    // The submenu names a plot by its window's title. Without a plot window it does not exist, and
    // plots stays empty.
    if (plotWindow)
        QCOMPARE(plots.first(), plot->window->getWindowName());
}

void tst_PlotEditing::legendEntryMenu_data()
{
    QTest::addColumn<bool>("onMarker");
    QTest::addColumn<bool>("withFit");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("an entry's marker: that variable's menu, no fit to remove")
        << true << false
        << QStringList{QStringLiteral("Variable Settings..."), QStringLiteral("--"),
                       QStringLiteral("Display Equation [on]"), QStringLiteral("Remove Fit [off]"),
                       QStringLiteral("Curve Fit Options...")};
    QTest::newRow("an entry's marker with a fit: Remove Fit removes it")
        << true << true
        << QStringList{QStringLiteral("Variable Settings..."), QStringLiteral("--"),
                       QStringLiteral("Display Equation [on]"), QStringLiteral("Remove Fit"),
                       QStringLiteral("Curve Fit Options...")};
    QTest::newRow("the legend away from the markers: the legend's menu")
        << false << false
        << QStringList{QStringLiteral("Edit Label..."), QStringLiteral("Variable Settings..."), QStringLiteral("--"),
                       QStringLiteral("Display Legend [on]")};
}

// On a built plot a right click on a selected legend finds the entry whose
// marker lies under the mouse; its Variable Settings open that variable's,
// its Remove Fit takes that variable's fit away.
void tst_PlotEditing::legendEntryMenu()
{
    QFETCH(bool, onMarker);
    QFETCH(bool, withFit);
    QFETCH(QStringList, lines);
    // The plot is really built here from a sheet, as markers exist in a legend just after a layout
    // with real variables. Column 0 is X and columns 1 and 2 are the curves, so the legend has at
    // least two entries.
    installPlotRebuild();
    Sheet sheet(DataMouse::tenRows());
    DataMouse::Window w(PlotTypes::Line);
    addGroup(w.plot->getPlotSelection(), sheet, {0, 1, 2});
    const bool failed = w.build();
    // The builder is taken out directly after its use and before the check of the result, which
    // could leave the function.
    Plot::setBuildHook(nullptr);
    QVERIFY(!failed);
    w.window->show();
    MPApplication::instance()->receiveWindowActivation(w.window);
    const int legend = w.plot->findNthObjectOfType(1, GroupObjectType, GroupObject::LegendGroup, 1);
    QVERIFY(legend > 0);
    w.plot->doClearSelection(1, false);
    w.plot->selectListItem(legend, false);
    // The second entry's marker, or a point of the legend on no marker.
    const QVector<int> entries = labelsOf(*w.plot, legend);
    QVERIFY(entries.size() >= 2);
    const QRectF area = w.plot->getListItemFrame(onMarker ? entries.at(1) : legend, 4, false);
    // Tries the points of the frame one page point apart, row by row, and stops at the first one
    // that lies on a marker, or for the last row on none. A negative x means not found yet, so the
    // loops end once aim is set.
    QPointF aim(-1, -1);
    for (double y = area.top() + 1; y < area.bottom() && aim.x() < 0; y += 1)
        for (double x = area.left() + 1; x < area.right() && aim.x() < 0; x += 1) {
            bool marker = false;
            // A point counts as on a marker if it hits that of any entry; for the legend's own
            // menu it has to miss them all.
            for (int e : entries)
                marker = marker || w.plot->getOrderListLabel(e)->ptInMarker(w.plot, QPointF(x, y));
            if (marker == onMarker)
                aim = QPointF(x, y);
        }
    QVERIFY(aim.x() >= 0);
    const int variable = w.plot->getOrderListLabel(entries.at(1))->symbolVariable();
    if (withFit) {
        // Both data columns get a fit, so the variable of the second entry has one whichever
        // column it draws. varCurveFitHere() then confirms it, because the enabled Remove Fit
        // depends on it.
        for (int column : {1, 2})
            sheet.window->getCurveFitList(column).append(RegInfo());
        QVERIFY(w.plot->varCurveFitHere(short(variable)));
    }
    QStringList seen;
    QVector<int> variables;
    const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner([&](PlotOptionDialogs::Request &r) {
        if (r.kind == PlotOptionDialogs::Kind::VariableSettings)
            variables.append(r.code);
        return false;
    });
    Plot::setContextMenuHook([&](QMenu &menu) {
        seen = menuLines(menu);
        // The row with a fit chooses Remove Fit and the other one the settings. The texts are
        // compared exactly, so a disabled entry would be found as well, but triggering it does
        // nothing.
        const QString chosen = withFit ? QStringLiteral("Remove Fit") : QStringLiteral("Variable Settings...");
        if (onMarker)
            for (QAction *action : menu.actions())
                if (action->text() == chosen)
                    action->trigger();
    });
    rightClick(w.plot, aim);
    PlotOptionDialogs::setRunner(saved);
    QCOMPARE(seen, lines);
    if (withFit) {
        // The fit is gone and no settings dialog was asked for, so the entry ran its own command.
        // In the row without a fit the dialog is asked for once, with the variable of the entry
        // under the mouse.
        QVERIFY(!w.plot->varCurveFitHere(short(variable)));
        QVERIFY(variables.isEmpty());
    } else if (onMarker) {
        QCOMPARE(variables, QVector<int>{variable});
    }
}

namespace
{

// A selected legend of two entries in a plot group; the click on its first entry.
QPointF aimAtALegend(EditWindow &w)
{
    // The legend is put inside a plot group, as in a built plot, so the search for it has to go
    // below the root.
    const int plotGroup = w.plot->AddGroup(1, -1, GroupObject::PlotGroup, -1);
    const int legend = addLegend(w, GroupObject::LegendGroup, 2, QPointF(3000, 3000), plotGroup);
    selectOnly(w, {legend});
    return w.plot->getListItemFrame(labelsOf(*w.plot, legend).first(), 4, false).center();
}

bool legendHidden(EditWindow &w)
{
    const int legend = w.plot->findNthObjectOfType(1, GroupObjectType, GroupObject::LegendGroup, 1);
    // displayLegend is true when the legend is hidden. Both it and the group's visible flag are
    // checked, so a command that changed the setting without hiding the legend, or the reverse,
    // does not pass.
    return w.plot->getPlotSettings().displayLegend && !w.plot->getOrderList().at(legend).isVisible();
}

// Right-clicks where aim points, in a window in front, and triggers the
// popup's entry of that text after prepare has seen it; the count of entries
// triggered.
int chooseFromPopup(EditWindow &w, const Aim &aim, const QString &entry,
                    const std::function<void(QAction &)> &prepare = {})
{
    // The window is shown and reported as the front one first, since otherwise no menu opens and
    // the count returned is 0.
    w.window->show();
    MPApplication::instance()->receiveWindowActivation(w.window);
    w.window->setNoUndo(true);
    const QPointF low = aim(w);
    w.window->setNoUndo(false);
    int triggered = 0;
    Plot::setContextMenuHook([&](QMenu &menu) {
        for (QAction *action : menu.actions())
            if (action->text() == entry) {
                // prepare runs before the trigger, with the popup open, so it can change the menu
                // bar at the moment the user would choose. It is optional; an empty function is
                // skipped.
                if (prepare)
                    prepare(*action);
                action->trigger();
                ++triggered;
            }
    });
    rightClick(w.plot, low);
    // 1 is the good case. 0 means that no menu opened or that it had no entry of this text; 2
    // would mean that the text is not unique.
    return triggered;
}

} // namespace

// Each entry reaches its command: what the command does, or the dialog it
// opens, is seen after the entry is triggered.
void tst_PlotEditing::contextMenuEntriesReachTheirSlots_data()
{
    using Kind = PlotOptionDialogs::Kind;
    QTest::addColumn<Aim>("aim");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Reached>("reached");
    const Aim emptyPage = [](EditWindow &w) {
        w.plot->doClearSelection(1, false);
        return QPointF(500, 500);
    };
    const auto opened = [](Kind kind) {
        // kind is captured by value, as the function returned outlives this call. Comparing the
        // whole list demands that this dialog and no further one was asked for.
        return Reached([kind](EditWindow &, const QVector<Kind> &kinds) { return kinds == QVector<Kind>{kind}; });
    };
    QTest::newRow("Rulers && Grids") << emptyPage << QStringLiteral("Rulers && Grids...") << opened(Kind::RulerGrid);
    QTest::newRow("Set Plot View") << emptyPage << QStringLiteral("Set Plot View...") << opened(Kind::PlotView);
    QTest::newRow("Set Plot Size") << emptyPage << QStringLiteral("Set Plot Size...") << opened(Kind::PlotSize);
    QTest::newRow("Axis Options") << emptyPage << QStringLiteral("Axis Options...") << opened(Kind::AxisOptions);
    QTest::newRow("Plot Options") << emptyPage << QStringLiteral("Plot Options...") << opened(Kind::PlotOptions);
    QTest::newRow("Display Equation offered unticked") << Aim([](EditWindow &w) {
        // The flag is true when the equation is hidden or shown as the menu's tick has it; here it
        // starts at false, so the entry is unticked and choosing it must turn the flag to true.
        w.plot->getPlotSettings().displayFitEquation = false;
        w.plot->doClearSelection(1, false);
        return QPointF(500, 500);
    }) << QStringLiteral("Display Equation") << Reached([](EditWindow &w, const QVector<Kind> &) {
        return w.plot->getPlotSettings().displayFitEquation;
    });
    QTest::newRow("Clear of a box") << Aim([](EditWindow &w) {
        selectOnly(w, {w.box});
        return w.plot->getListItemFrame(w.box, 4, false).center();
    }) << QStringLiteral("Clear") << Reached([](EditWindow &w, const QVector<Kind> &) {
        // The box is gone, the label is still there, and the stack has one step: Clear acted on
        // the selection and nothing else. The step is the trigger's own, since the aim ran with
        // undo off.
        return !rootChain(*w.plot).contains(w.box) && rootChain(*w.plot).contains(w.label) &&
               w.window->undoStack()->count() == 1;
    });
    QTest::newRow("Set Plot View of a layout object") << Aim([](EditWindow &w) {
        const int placed = addPlacedPlot(w);
        selectOnly(w, {placed});
        return w.plot->getListItemFrame(placed, 4, false).center();
    }) << QStringLiteral("Set Plot View...") << opened(Kind::PlotView);
    QTest::newRow("Text Options of a label") << Aim([](EditWindow &w) {
        selectOnly(w, {w.label});
        return w.plot->getListItemFrame(w.label, 4, false).center();
    }) << QStringLiteral("Text Options...") << opened(Kind::TextOptions);
    QTest::newRow("Label Format of tick labels") << Aim([](EditWindow &w) {
        const int group = w.plot->AddGroup(1, -1, GroupObject::YTickLabelGroup, -1);
        // The tick label gives the click a place to land; the group above it is what is selected,
        // so the format entry opens the axis dialog.
        const int tick = w.plot->doAddLabel(editTextLabel(QStringLiteral("5"), QPointF(2000, 5000)), group, -1, -1);
        w.plot->recalcAllGroups(1);
        selectOnly(w, {group});
        return w.plot->getListItemFrame(tick, 4, false).center();
    }) << QStringLiteral("Label Format...") << opened(Kind::AxisOptions);
    QTest::newRow("Group") << Aim([](EditWindow &w) {
        selectOnly(w, {w.box, w.label});
        return w.plot->getListItemFrame(w.box, 4, false).center();
    }) << QStringLiteral("Group") << Reached([](EditWindow &w, const QVector<Kind> &) {
        // Both items must be in one and the same user group. Comparing the holders matters, as two
        // separate groups would also each be of the right class.
        const GroupObject *group = w.plot->getGroupObject(w.plot->findBaseGroup(w.box));
        return group && group->groupClass == GroupObject::UserGroup &&
               w.plot->findBaseGroup(w.label) == w.plot->findBaseGroup(w.box);
    });
    QTest::newRow("Display Legend of a legend")
        << Aim(aimAtALegend) << QStringLiteral("Display Legend")
        << Reached([](EditWindow &w, const QVector<Kind> &) {
               return legendHidden(w) && w.window->undoStack()->count() == 1;
           });
}

void tst_PlotEditing::contextMenuEntriesReachTheirSlots()
{
    QFETCH(Aim, aim);
    QFETCH(QString, entry);
    QFETCH(Reached, reached);
    EditWindow w;
    // Every dialog is refused, so a row can check which one opened without the plot being changed
    // by it.
    DialogAnswers answers([](PlotOptionDialogs::Request &) { return false; });
    QCOMPARE(chooseFromPopup(w, aim, entry), 1);
    QVERIFY(reached(w, answers.kinds));
}

void tst_PlotEditing::popupEntryIgnoresTheMenuState_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<Aim>("aim");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<Reached>("reached");
    QTest::newRow("Copy while the menu's Copy is off")
        << int(MenuActionIds::Copy) << Aim([](EditWindow &w) {
               selectOnly(w, {w.box});
               return w.plot->getListItemFrame(w.box, 4, false).center();
           })
        << QStringLiteral("Copy Selection") << Reached([](EditWindow &, const QVector<PlotOptionDialogs::Kind> &) {
               // cleanup() empties the clipboard after every row, so any format found here comes
               // from this copy.
               const QMimeData *copied = QApplication::clipboard()->mimeData();
               return copied && !copied->formats().isEmpty();
           });
    QTest::newRow("Display Legend ticked otherwise in the menu")
        << int(MenuActionIds::DisplayLegend) << Aim(aimAtALegend) << QStringLiteral("Display Legend")
        << Reached([](EditWindow &w, const QVector<PlotOptionDialogs::Kind> &) { return legendHidden(w); });
}

// A popup entry runs its command with the popup's own state, whether the
// menu bar's entry of that command is enabled or ticked.
void tst_PlotEditing::popupEntryIgnoresTheMenuState()
{
    QFETCH(int, command);
    QFETCH(Aim, aim);
    QFETCH(QString, entry);
    QFETCH(Reached, reached);
    EditWindow w;
    // The menu bar's action belongs to the application, so what is changed on it below is seen by
    // all windows.
    QAction *inMenu = MPApplication::instance()->getMenuItemAction(MenuActionIds::IdList(command));
    QVERIFY(inMenu);
    const int triggered = chooseFromPopup(w, aim, entry, [inMenu](QAction &action) {
        // The menu bar shows the command off and, for a toggle, ticked as the
        // popup's entry will be once chosen.
        inMenu->setEnabled(false);
        // The menu bar is given the state the popup's entry will have once chosen. A popup that
        // passed its choice on by setting the menu bar's tick would then cause no change, and the
        // command would not run.
        inMenu->setChecked(!action.isChecked());
    });
    // Enabled again for the tests that follow, and before the checks, which may return early.
    inMenu->setEnabled(true);
    QCOMPARE(triggered, 1);
    QVERIFY(reached(w, {}));
}

// A placed plot edited opens its size on the page; refused, nothing changes.
void tst_PlotEditing::editingAPlacedPlotOpensItsSize()
{
    using Kind = PlotOptionDialogs::Kind;
    EditWindow w;
    w.window->setNoUndo(true);
    const int placed = addPlacedPlot(w);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    const EditModel before(*w.plot);
    DialogAnswers answers([](PlotOptionDialogs::Request &) { return false; });
    // The click position is of no use for a placed plot, so any point will do. The request is
    // refused, which is why the model and the stack must be unchanged.
    w.plot->editObject(placed, QPointF(0, 0));
    QCOMPARE(answers.kinds, QVector<Kind>{Kind::LayoutObjectSize});
    QCOMPARE(w.window->undoStack()->count(), 0);
    QVERIFY(EditModel(*w.plot) == before);
}

// A plot whose window is not in front opens no menu.
void tst_PlotEditing::noMenuBehindTheFrontWindow()
{
    EditWindow behind;
    EditWindow front;
    behind.window->show();
    front.window->show();
    MPApplication::instance()->receiveWindowActivation(front.window);
    // Makes sure that the order of the windows is the one wanted, as the rest of the test is about
    // nothing else.
    QVERIFY(MPApplication::instance()->findNthFrontWindowOfType(0, AnyWindowType, true, true) == front.window);
    int menus = 0;
    Plot::setContextMenuHook([&menus](QMenu &) { ++menus; });
    // Called directly and not by an event, so that the window system has no say in which of the
    // two plots is reached. The plot behind is tried first, so the count must still be 0 before
    // the front one raises it to 1.
    behind.plot->doContextMenu(behind.plot->MapPtLowToScreen(QPointF(500, 500)).toPoint());
    QCOMPARE(menus, 0);
    front.plot->doContextMenu(front.plot->MapPtLowToScreen(QPointF(500, 500)).toPoint());
    Plot::setContextMenuHook(nullptr);
    QCOMPARE(menus, 1);
}

void tst_PlotEditing::undoRecordNeedsItsOwnPlaces_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("restored");
    QTest::newRow("its entry and slot free: restored") << QString() << true;
    QTest::newRow("its places taken: nothing restored") << QStringLiteral("taken") << false;
    QTest::newRow("cut short: nothing restored") << QStringLiteral("cut") << false;
    QTest::newRow("a huge count: nothing restored") << QStringLiteral("count") << false;
}

// A deleted item's undo record puts it back into the entry and slot it had.
// When they are taken, or the record is damaged, nothing is restored, the
// list stays sound and the reader never runs past the record.
void tst_PlotEditing::undoRecordNeedsItsOwnPlaces()
{
    QFETCH(QString, damage);
    QFETCH(bool, restored);
    EditWindow w;
    // The group takes the box and the line, so the record has to bring back one group with two
    // members, each at its own entry and slot.
    const int group = w.plot->nextOrderListItem();
    w.plot->doGroupIndexList(1, group, {w.box, w.line}, false, false);
    QByteArray record = w.plot->writeUndoObjectToStream(group);
    QVERIFY(!record.isEmpty());
    // The target for the row that restores: the state with the group in place. It is taken after
    // the record is written and before the delete.
    const EditModel whole(*w.plot);
    w.plot->DeleteOrderListItem(group);
    if (damage == QLatin1String("taken")) {
        w.window->setNoUndo(true);
        // Three new boxes for the three entries just freed, the group and its two members. The
        // record then names places that are in use, and it has to be refused.
        for (int i = 0; i < 3; ++i)
            w.window->buildAddObject(editBox(QRectF(100 * i, 0, 50, 50)), 1, -1, false, false);
        w.window->setNoUndo(false);
    } else if (damage == QLatin1String("cut")) {
        // Two thirds of the record stay, so the reading begins well and runs out partway. A reader
        // that added members as it went would leave some behind.
        record.chop(record.size() / 3);
    } else if (damage == QLatin1String("count")) {
        // Opened for reading and writing so that the bytes already there are kept; just the four
        // at offset 4 are replaced by the largest qint32. A reader that reserved memory for that
        // many items before looking at the bytes left would fail here.
        QDataStream out(&record, QIODevice::ReadWrite);
        out.device()->seek(4);
        out << qint32(0x7fffffff);
    }
    // Taken after the damage is prepared, as the boxes of the "taken" row belong to the state that
    // a refused record must leave alone.
    const EditModel before(*w.plot);
    // The last argument is the entry after which the group goes: in the chain it stood behind the
    // label.
    QCOMPARE(w.plot->readUndoObjectFromStream(record, 1, w.label), restored);
    QVERIFY(w.plot->checkOrderList().isEmpty());
    if (restored)
        QVERIFY2(EditModel(*w.plot) == whole, qPrintable(EditModel(*w.plot).differences(whole)));
    else
        QVERIFY2(EditModel(*w.plot) == before, qPrintable(EditModel(*w.plot).differences(before)));
}

void tst_PlotEditing::pictureFrames_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("asPlot");
    QTest::addColumn<QSizeF>("frameSize");
    QTest::addColumn<bool>("minimal");
    QTest::newRow("200 % as the plot") << 200 << true << QSizeF() << false;
    // A height of 0 asks for the one that keeps the page's shape: on a page 540 by 720 a width of
    // 400 would give 533.
    QTest::newRow("400 x 0 frame") << 100 << false << QSizeF(400, 0) << false;
    QTest::newRow("minimum white space") << 100 << true << QSizeF() << true;
}

void tst_PlotEditing::pictureFrames()
{
    QFETCH(int, percent);
    QFETCH(bool, asPlot);
    QFETCH(QSizeF, frameSize);
    QFETCH(bool, minimal);
    EditWindow w;
    const QRectF port = w.plot->getPlotSettings().dimensions.portRect;
    ImageSettings settings;
    settings.scalePercent = percent;
    settings.sameAsPlotWindow = asPlot;
    // The frame size is used just when the picture is not to follow the plot window, so the two
    // flags are set as opposites.
    settings.useFrameSize = !asPlot;
    settings.frameSize = frameSize;
    settings.minimizeWhiteSpace = minimal;
    const QPicture picture = w.plot->drawPlotToPicture(settings);
    const QRect bounds = picture.boundingRect();
    if (minimal) {
        QRectF items;
        // The bounds expected are the frame of everything in the root group plus 4 points on each
        // side, rounded by the same function the picture uses.
        w.plot->recalcGroupFrame(1, items, 7);
        QCOMPARE(bounds, Plot::roundPictureBounds(items.adjusted(-4, -4, 4, 4)));
    } else if (asPlot) {
        // At 200 % the picture is twice the page's size each way.
        QCOMPARE(bounds.size(), (port.size() * percent / 100).toSize());
    } else {
        QCOMPARE(bounds.width(), 400);
        QCOMPARE(bounds.height(), qRound(400 * port.height() / port.width()));
    }
    QImage image;
    QCOMPARE(w.plot->exportPlotImage(settings, image), 0);
    // The image is one pixel wider and higher than the picture's bounds, so that lines drawn on
    // the far edges still fall inside.
    QCOMPARE(image.size(), bounds.size() + QSize(1, 1));
    // Images store dots per metre, and an inch is 0.0254 m. At 200 % this has to come back as 144
    // dpi; rounding takes up what the whole number of dots per metre loses.
    QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), qRound(percent * 72 / 100.0));
    const QByteArray png = writeQImageToPNG(image);
    // For a look at the pictures: MP_PICTURE_DIR names a folder to keep them.
    if (qEnvironmentVariableIsSet("MP_PICTURE_DIR"))
        image.save(qEnvironmentVariable("MP_PICTURE_DIR") + QStringLiteral("/%1.png").arg(QTest::currentDataTag()));
    QImage decoded;
    QVERIFY(decoded.loadFromData(png, "PNG"));
    QCOMPARE(decoded.size(), image.size());
    // Something of the page's items is drawn.
    int ink = 0;
    // Brought to a format without alpha, so that a pixel can be compared with plain white. Any
    // other colour counts as ink, and an empty page would give 0.
    const QImage grey = decoded.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            ink += grey.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(ink > 0);
    QVERIFY(!writePictureAsPDF(picture, percent * 72 / 100.0).isEmpty());
    QVERIFY(writePictureAsSVG(picture, percent * 72 / 100.0).contains("<svg"));
}

void tst_PlotEditing::selectionPictureBounds_data()
{
    QTest::addColumn<bool>("fit");
    QTest::newRow("fitted to the selection: its frame plus 4") << true;
    QTest::newRow("not fitted: the page") << false;
}

// A copied selection is a picture bounded by the selection's frame plus 4,
// or by the whole page.
void tst_PlotEditing::selectionPictureBounds()
{
    QFETCH(bool, fit);
    EditWindow w;
    selectOnly(w, {w.box, w.label});
    QRectF selection;
    // Asks for the frame in the same way as the picture does. The width is checked next, since an
    // empty frame would make the fitted bounds meaningless.
    w.plot->getSelectionFrame(1, selection, 7);
    QVERIFY(selection.width() > 0);
    const QPicture picture = w.plot->drawSelectionToPicture(72, fit);
    const QRectF port = w.plot->getPlotSettings().dimensions.portRect;
    QCOMPARE(picture.boundingRect(), Plot::roundPictureBounds(fit ? selection.adjusted(-4, -4, 4, 4) : port));
}

// The copy records a curve's connected lines as polylines; played back it
// must give the pixels the plot paints itself.
void tst_PlotEditing::copiedCurveDrawsAsThePlot_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<short>("pattern");
    QTest::addColumn<short>("endCap");
    QVector<QPointF> dense, zigzag, leaving, repeated;
    // 20000 points over 420 units lie about 0.02 apart, so many fall into one pixel. The other
    // curves bring sharp corners, a part outside the page (y runs from -200 to 600 on a page of
    // 400) and every point three times over, which gives segments of no length.
    for (int i = 0; i < 20000; ++i)
        dense.append(QPointF(40 + 420.0 * i / 20000, 200 + 150 * std::sin(i * 0.002)));
    for (int i = 0; i < 60; ++i)
        zigzag.append(QPointF(40 + 7 * i, i % 2 ? 60 : 340 - 3 * i));
    for (int i = 0; i < 200; ++i)
        leaving.append(QPointF(40 + 3 * i, 200 + 400 * std::sin(i * 0.05)));
    for (int i = 0; i < 300; ++i)
        repeated.append(QPointF(100 + (i / 3) * 2.5, 100 + (i / 3 % 7) * 30));
    // Pattern 0 and end cap 0 leave the pen as it starts, a solid line; the later rows change one
    // of the two.
    QTest::newRow("dense curve") << dense << short(0) << short(0);
    QTest::newRow("sharp turns") << zigzag << short(0) << short(0);
    QTest::newRow("leaving the axis") << leaving << short(0) << short(0);
    QTest::newRow("repeated points") << repeated << short(0) << short(0);
    QTest::newRow("flat ends") << repeated << short(0) << short(2);
    QTest::newRow("round ends") << dense << short(0) << short(1);
    QTest::newRow("dashed sharp turns") << zigzag << short(2) << short(0);
    QTest::newRow("dotted curve") << leaving << short(-1) << short(0);
}

void tst_PlotEditing::copiedCurveDrawsAsThePlot()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(short, pattern);
    QFETCH(short, endCap);
    const QRectF page(0, 0, 500, 400);
    // A plot without a window: nothing here needs one, as both drawings go to images.
    Plot plot(MPApplication::instance()->getMasterPlotSettings(), 2, nullptr);
    PlotSettings &settings = plot.getPlotSettings();
    settings.initDimensions(page);
    // The root's frame is set to the page by hand, in reference coordinates, as no window has laid
    // the page out.
    if (GroupObject *root = plot.getGroupObject(1))
        root->frame = plot.MapRectLowToRef(page);
    const int plotGroup = plot.initPlotGroup();
    const QRectF port = settings.dimensions.getHiResPort();
    const QRectF low = settings.dimensions.portRect;
    PlotPic &pic = plot.getPlotPic();
    pic.initPlotPic(port);
    pic.PicPenNormal();
    // The line pattern and the end cap are recorded in the picture ahead of the points, so they
    // apply to the whole curve.
    if (pattern != 0)
        pic.PicLinePat(pattern);
    if (endCap != 0)
        pic.PicSetSolidLineEndCap(endCap);
    // The points are given on the page; the picture is recorded at its resolution.
    auto hi = [&](const QPointF &p) {
        // Maps linearly from the page to the recording's port: a point a quarter of the way across
        // the page lands a quarter of the way across the port.
        return QPointF(port.x() + (p.x() - low.x()) * port.width() / low.width(),
                       port.y() + (p.y() - low.y()) * port.height() / low.height());
    };
    pic.PicMoveTo(hi(points.first()).x(), hi(points.first()).y());
    for (const QPointF &p : qAsConst(points))
        pic.PicLineTo(hi(p).x(), hi(p).y());
    pic.closePlotPic();
    // The recorded curve is drawn by the plot frame in the plot group, so that frame is what has
    // to be selected for the copy.
    const int frame = plot.findNthObjectOfType(plotGroup, PlotDataObjectType, -1, 1);
    QVERIFY(frame > 0);
    plot.selectListItem(frame, false);

    const QPicture picture = plot.drawSelectionToPicture(72, true);
    // Played back at 72 dpi on white and reduced to a format without alpha, the same kind of image
    // that own is drawn into below.
    const QImage copied = writePictureToQImage(picture, 72, WhiteBackground).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!copied.isNull());
    const QRect bounds = picture.boundingRect();
    QImage own(copied.size(), QImage::Format_RGB32);
    own.fill(Qt::white);
    QPainter painter(&own);
    // The picture's image begins at the top left of its bounds, so the plot's own drawing is moved
    // by the same amount. Without this the two would be shifted against each other and differ
    // nearly everywhere.
    painter.translate(-bounds.topLeft());
    painter.setPen(QPen(Qt::black, 1));
    // Antialiasing is off so that the comparison is between whole pixels; blended edges would
    // depend on fractions of a pixel.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBackgroundMode(Qt::TransparentMode);
    plot.drawSelectedItems(&painter, low, true, 72, 1, 1, 1);
    painter.end();
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            inked += own.pixel(x, y) != qRgb(255, 255, 255);
            differing += own.pixel(x, y) != copied.pixel(x, y);
        }
    // Two blank images would also have no differing pixel, so a fair amount of ink is demanded
    // before the comparison counts.
    QVERIFY(inked > 100);
    QCOMPARE(differing, 0);
}

// Copy Graph goes through a recorded picture; at every resolution it offers
// it must give the pixels of the file export, dashed curves and dotted grids
// included. Its image is on white and in colour whatever the export choices.
void tst_PlotEditing::copyGraphDrawsAsTheExport_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<short>("pattern");
    QTest::addColumn<bool>("transparentGrey");
    // Seven resolutions with two patterns each, and one more row for the export choices: fifteen
    // in all.
    for (int percent : {100, 200, 300, 400, 500, 600, 800}) {
        QTest::addRow("%d %%, dashed curve", percent) << percent << short(2) << false;
        QTest::addRow("%d %%, dotted curve", percent) << percent << short(4) << false;
    }
    QTest::addRow("300 %%, transparent and grey chosen") << 300 << short(2) << true;
}

void tst_PlotEditing::copyGraphDrawsAsTheExport()
{
    QFETCH(int, percent);
    QFETCH(short, pattern);
    QFETCH(bool, transparentGrey);
    installPlotRebuild();
    Sheet sheet(DataMouse::tenRows());
    DataMouse::Window w(PlotTypes::Line);
    addGroup(w.plot->getPlotSelection(), sheet, {0, 1, 2});
    PlotSettings &s = w.settings();
    for (VariableSettings &v : s.variables) {
        // The curves get the row's line pattern and the marker setting 0, and both axes get grey
        // grid lines, so that the picture holds the patterns whose phase could drift between
        // recording and playback.
        v.main.lineStyle = pattern;
        v.main.markerShow = 0;
    }
    for (Axis *a : {&s.axisOptions.x, &s.axisOptions.y})
        a->majorTics.gridKind = ATics::GrayGrid;
    MessageCatcher messages;
    QVERIFY(!w.build());
    w.plot->doClearSelection(1, false);
    // Settings number 1 are those the copy reads. They are changed in a local first and then
    // written back as a whole through the reference returned.
    ImageSettings settings = MPApplication::instance()->imageSettings(1);
    settings.scalePercent = percent;
    settings.sameAsPlotWindow = true;
    settings.minimizeWhiteSpace = false;
    settings.isTransparent = transparentGrey;
    settings.imageHasColor = !transparentGrey;
    MPApplication::instance()->imageSettings(1) = settings;
    QVERIFY(!w.plot->doCopy());
    const QImage copied =
        qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData()).convertToFormat(QImage::Format_RGB32);
    // The copy was made with the row's choices, but it is expected on white and in colour
    // regardless. The export it is held against is therefore made with those choices turned back.
    settings.isTransparent = false;
    settings.imageHasColor = true;
    QImage exported;
    QCOMPARE(w.plot->exportPlotImage(settings, exported), 0);
    QImage flat(exported.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The temporary painter is gone at the end of the statement, which finishes the drawing before
    // flat is read. Anything transparent in the export becomes white.
    QPainter(&flat).drawImage(0, 0, exported);
    if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
        const QString dir = qEnvironmentVariable("MP_PICTURE_DIR");
        copied.save(dir + QStringLiteral("/copy-%1-%2.png").arg(percent).arg(pattern));
        flat.save(dir + QStringLiteral("/export-%1-%2.png").arg(percent).arg(pattern));
    }
    QCOMPARE(copied.size(), flat.size());
    // The lower right quarter of the axis frame holds grid lines and curves
    // far from where the recording of the picture began.
    const QRectF axis = s.getLoResAxis().translated(-s.dimensions.portRect.topLeft());
    const double f = percent / 100.0;
    // Starts at the centre of the axis frame and takes half its width and height; at 300 % a
    // centre of (270, 270) becomes pixel (810, 810). It is cut to the image so that no pixel
    // outside is counted on.
    const QRect far = QRect(int(axis.center().x() * f), int(axis.center().y() * f), int(axis.width() * f / 2),
                            int(axis.height() * f / 2)).intersected(flat.rect());
    int inked = 0, differing = 0;
    for (int y = 0; y < flat.height(); ++y)
        for (int x = 0; x < flat.width(); ++x) {
            if (far.contains(x, y))
                inked += flat.pixel(x, y) != qRgb(255, 255, 255);
            differing += flat.pixel(x, y) != copied.pixel(x, y);
        }
    // The ink wanted grows with the resolution: 20 pixels at 100 %, 160 at 800 %. It is counted in
    // the far quarter alone, while the differences are counted over the whole image.
    QVERIFY(inked > 20 * f);
    QCOMPARE(differing, 0);
}

// Tables are measured at the resolution of an export while it draws, and at
// the screen's again afterwards.
void tst_PlotEditing::tablesMeasureAgainAfterExport()
{
    EditWindow w;
    const int table = addTable(w);
    // The table is measured once at the screen's 72 dpi so that there is a known size to come back
    // to.
    w.plot->layoutAllTables(1, 72);
    const QRectF screen = w.plot->getListItemFrame(table, 4, false);
    w.plot->layoutAllTables(1, 288);
    // 288 dpi is what 400 % asks for. If the table had the same size there, the checks below could
    // not tell whether the export put the measure back.
    QVERIFY(w.plot->getListItemFrame(table, 4, false) != screen);
    w.plot->layoutAllTables(1, 72);
    ImageSettings settings;
    settings.scalePercent = 400;
    settings.sameAsPlotWindow = true;
    // The picture and the image take different ways through the drawing, so the table is checked
    // after each of them.
    w.plot->drawPlotToPicture(settings);
    QCOMPARE(w.plot->getListItemFrame(table, 4, false), screen);
    QImage image;
    QCOMPARE(w.plot->exportPlotImage(settings, image), 0);
    QCOMPARE(w.plot->getListItemFrame(table, 4, false), screen);
}

void tst_PlotEditing::oversizedExportReportsMemory()
{
    EditWindow w;
    ImageSettings settings;
    // 100 times the page's size each way; a page of 540 points would be 54000 pixels wide and take
    // over 11 GB at four bytes a pixel.
    settings.scalePercent = 10000;
    QImage image;
    MessageCatcher messages;
    // 4 is the error returned, and the message shown is the one for it. The image stays null, so a
    // caller that overlooked the result would have nothing to save.
    QCOMPARE(w.plot->exportPlotImage(settings, image), 4);
    QVERIFY(image.isNull());
    QCOMPARE(messages.texts, QStringList{MPApplication::instance()->getErrorString(ErrorStrings::Err4)});
}

// The most memory the process has held, in bytes.
qint64 peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory
    // is freed, so a difference between two calls shows just what went beyond the earlier peak.
    return qint64(usage.ru_maxrss) * 1024;
}

void tst_PlotEditing::copyDrawsItsImageWhenAsked_data()
{
    // The edit window's page is 540 points square: at 3200 % its image would
    // take 1.2 GB, which memory may hold but an export refuses.
    QTest::addColumn<bool>("selection");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QSizeF>("frame");
    QTest::addColumn<bool>("closeFirst");
    // Part of the message expected, or empty when the image is to be made. It thus also decides
    // whether the clipboard offers an image.
    QTest::addColumn<QString>("said");
    QTest::newRow("page at 300 %") << false << 300 << QSizeF() << false << QString();
    QTest::newRow("page, window closed before the image is asked for")
        << false << 300 << QSizeF() << true << QString();
    QTest::newRow("selection") << true << 100 << QSizeF() << false << QString();
    QTest::newRow("selection, window closed first") << true << 100 << QSizeF() << true << QString();
    // 540 points at 3200 % are 17280 pixels; squared and times four bytes that is about 1.19
    // billion bytes, over the 1024 MB in the message.
    QTest::newRow("page larger than an export may take")
        << false << 3200 << QSizeF() << false << QStringLiteral("1024 MB");
    // 3000 at 1200 % are 36000 pixels, over the 32768 allowed, though an image just 120 high would
    // need little memory. The limit on the width has to be checked on its own.
    QTest::newRow("page wider than a raster may be")
        << false << 1200 << QSizeF(3000, 10) << true << QStringLiteral("32768 pixels");
}

// The Copy command puts the picture and the items on the clipboard at once
// and draws the image only when it is asked for, from the copy itself, as
// the copy drew it before: the export's raster on white and in colour, or
// the selection's picture. An image an export would refuse is left out with
// a message, and is never allocated; the copy pastes inside the program
// either way.
void tst_PlotEditing::copyDrawsItsImageWhenAsked()
{
    QFETCH(bool, selection);
    QFETCH(int, percent);
    QFETCH(QSizeF, frame);
    QFETCH(bool, closeFirst);
    QFETCH(QString, said);
    MPApplication *app = MPApplication::instance();
    const ImageSettings before = app->imageSettings(1);
    ImageSettings settings = before;
    settings.scalePercent = percent;
    settings.sameAsPlotWindow = frame.isEmpty();
    settings.useFrameSize = !frame.isEmpty();
    settings.frameSize = frame;
    settings.minimizeWhiteSpace = false;
    // Both are the opposite of what the copy should give, so an image drawn with the user's export
    // choices would not equal the one expected.
    settings.isTransparent = true;
    settings.imageHasColor = false;
    app->imageSettings(1) = settings;
    // Held in an optional so that the window can be destroyed in the middle of the test, while the
    // copy is still on the clipboard.
    std::optional<EditWindow> w(std::in_place);
    w->window->show();
    app->receiveWindowActivation(w->window);
    if (selection)
        selectOnly(*w, {w->label});
    else
        w->plot->doClearSelection(1, false);
    QImage drawn;
    // The expected image is drawn while the window still exists, and not at all in the rows where
    // it would be refused.
    if (said.isEmpty()) {
        if (selection) {
            drawn = writePictureToQImage(w->plot->drawSelectionToPicture(72, true), 72, WhiteBackground);
        } else {
            ImageSettings onWhite = settings;
            onWhite.isTransparent = false;
            onWhite.imageHasColor = true;
            QCOMPARE(w->plot->exportPlotImage(onWhite, drawn), 0);
        }
        QVERIFY(!drawn.isNull());
    }
    MessageCatcher messages;
    // Read after the expected image was drawn, so that its memory is already part of the peak and
    // does not count against the copy.
    const qint64 peak = peakMemory();
    app->Edit_Copy();
    const qint64 grown = peakMemory() - peak;
    // Put back directly after the copy and before its checks, which also shows that the image
    // drawn later does not depend on the settings still being in force.
    app->imageSettings(1) = before;
    if (said.isEmpty()) {
        QVERIFY(messages.texts.isEmpty());
    } else {
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(said), qPrintable(messages.texts.first()));
    }
    // An image of the refused size would push the peak far past this bound, so staying below it
    // shows that none was allocated. The bound leaves room for what the picture and the items
    // need.
    QVERIFY2(grown < MaxExportImageBytes / 8, qPrintable(QString::number(grown)));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasFormat(pictureMime()));
    // The items' own format is offered just for a selection; a copied page is a picture and has no
    // items to give.
    QCOMPARE(data->hasFormat(itemsMime()), selection);
    if (closeFirst) {
        w.reset();
        // The clipboard must still hold the same object once the window is gone, as the pointer
        // data is used for the rest of the test.
        QVERIFY(QApplication::clipboard()->mimeData() == data);
    }
    QCOMPARE(data->hasImage(), said.isEmpty());
    // This is the request that makes the copy draw. In the rows that close first, the plot no
    // longer exists at this point.
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (said.isEmpty())
        QVERIFY(image == drawn);
    else
        QVERIFY(image.isNull());

    // Pasted inside the program: the selection's items, or the page's picture.
    const QPicture copied = readQPictureFromBuffer(data->data(pictureMime()));
    QVERIFY(!copied.isNull());
    EditWindow target;
    target.window->show();
    app->receiveWindowActivation(target.window);
    // The chain is noted first, as the pasted item is found as the last one of a chain that has
    // grown by one.
    const QVector<int> chain = rootChain(*target.plot);
    app->Edit_Paste();
    const QVector<int> after = rootChain(*target.plot);
    QCOMPARE(after.size(), chain.size() + 1);
    const int pasted = after.last();
    if (selection) {
        QVERIFY(target.plot->getOrderListLabel(pasted));
    } else {
        // The store is read at the entry's slot, as the list holds an index and not the object. A
        // page must come in as a picture object, and its recorded bytes must be those on the
        // clipboard, so nothing was redrawn on the way.
        const auto *object = dynamic_cast<const PictureObject *>(
            target.plot->getObjects().at(target.plot->getOrderList().at(pasted).index).getObject());
        QVERIFY(object);
        QCOMPARE(QByteArray(object->getPicture().data(), int(object->getPicture().size())),
                 QByteArray(copied.data(), int(copied.size())));
    }
}

void tst_PlotEditing::clipboardRecords_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("added");
    QTest::newRow("own record") << 3 << 1;
    QTest::newRow("format version 2") << 2 << 0;
}

// A copied label comes back as a selected copy; a record of another format
// version is ignored.
void tst_PlotEditing::clipboardRecords()
{
    QFETCH(int, format);
    QFETCH(int, added);
    EditWindow w;
    selectOnly(w, {w.label});
    // doCopy() returns true on failure, so the check is for false. It fills the clipboard with the
    // items, a picture and an image, and all three are looked for below.
    QVERIFY(!w.plot->doCopy());
    QByteArray bytes = QApplication::clipboard()->mimeData()->data(itemsMime());
    QVERIFY(!bytes.isEmpty());
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(pictureMime()));
    QVERIFY(QApplication::clipboard()->mimeData()->hasImage());
    // The format version follows signature, kind and stream version.
    QDataStream probe(bytes);
    // The version must be set before anything is read, as it decides how the string is decoded.
    // The probe is there just to find how far the header reaches, since the kind string makes its
    // length vary.
    probe.setVersion(18);
    quint32 signature;
    QString kind;
    qint32 version;
    probe >> signature >> kind >> version;
    QCOMPARE(version, 18);
    const int at = int(probe.device()->pos());
    bytes[at] = char(0);
    // The format is a 16-bit number stored high byte first, so 0 and then the value. The row with
    // 3 writes back what was there and shows that the patching itself does no harm.
    bytes[at + 1] = char(format);
    const int before = rootChain(*w.plot).size();
    // The number returned and the growth of the chain must agree: one label for format 3 and
    // nothing for format 2.
    QCOMPARE(PlotClipboardRecords::addObjectsFromBuffer(*w.plot, bytes, 1, true), added);
    QCOMPARE(rootChain(*w.plot).size(), before + added);
}

// Damaged items stop the reading; a stored count larger than the bytes is
// not followed.
void tst_PlotEditing::damagedRecordStops()
{
    MessageCatcher messages;
    EditWindow w;
    selectOnly(w, {w.label, w.box});
    w.plot->doCopy();
    const QByteArray bytes = QApplication::clipboard()->mimeData()->data(itemsMime());
    // The first cut takes three bytes from the end, so just the last item is damaged. The second
    // falls a little past the middle.
    for (int cut : {bytes.size() - 3, bytes.size() / 2 + 7}) {
        EditWindow target;
        const int before = rootChain(*target.plot).size();
        const int added = PlotClipboardRecords::addObjectsFromBuffer(*target.plot, bytes.left(cut), 1, true);
        // Two items were copied, and with the end missing at most the first can be whole. An item
        // that was read in part must not be in the list, so the chain grows by just the number
        // returned.
        QVERIFY(added <= 1);
        QCOMPARE(rootChain(*target.plot).size(), before + added);
        QCOMPARE(messages.texts.size(), 1);
        // Cleared so that the second cut is again expected to give exactly one message.
        messages.texts.clear();
    }
}

void tst_PlotEditing::keptFuzzInputs_data()
{
    QTest::addColumn<QByteArray>("input");
    const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/plotitems/fail"));
    const QStringList names = dir.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name);
    // An empty folder would leave the test without rows; this makes it a failure and not a silent
    // pass. Sorting by name keeps the rows in the same order from run to run.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(name)) << file.readAll();
    }
}

// The inputs that once broke the plot-items and undo-record readers (items
// selected far off the page overflowed the repaint's coordinates) read to a
// sound order list; the sanitizer builds catch what went wrong inside.
void tst_PlotEditing::keptFuzzInputs()
{
    QFETCH(QByteArray, input);
    // A damaged record is reported: the message is answered here.
    MessageCatcher messages;
    // The first byte of the file picks the reader, even for the clipboard's and odd for the undo
    // record's, and the rest is the record. The result is true when the order list is sound
    // afterwards.
    QVERIFY(PlotItemsFuzzing::run(input));
}

// A plot placed on the layout page means nothing inside a plot window.
void tst_PlotEditing::layoutObjectIsDroppedInPlotWindow()
{
    EditWindow w;
    // The record is written by hand, as a plot window would not put a placed plot on the
    // clipboard. The stream version, the signature and the kind have to be the application's own
    // or the reader would turn the record away at the header.
    const DataStreams &streams = MPApplication::instance()->dataStreams();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streams.streamVersion);
    // The header is the signature, the kind, the stream version, the format as 16 bits and the
    // number of items. The widths are spelled out by casts, since a number written in another
    // width would shift all that follows.
    out << quint32(streams.signature) << streams.plotObjectsKind << qint32(streams.streamVersion) << qint16(3)
        << qint32(2);
    const PlotObject layout(new LayoutObject(QRectF(100, 100, 2000, 2000), 0, LayoutObjSizeRecord(), Attributes()));
    // An item is its type followed by its data; the label below has type 0.
    out << qint32(LayoutObjectType);
    layout.writeToStream(out, 0);
    out << qint32(0);
    editTextLabel(QStringLiteral("kept")).writeToStream(out, 0);
    const int before = rootChain(*w.plot).size();
    // Of two items one is added. The dropped one comes first on purpose: its bytes must still be
    // read through, or the label behind it would not be found.
    QCOMPARE(PlotClipboardRecords::addObjectsFromBuffer(*w.plot, bytes, 1, true), 1);
    const QVector<int> chain = rootChain(*w.plot);
    QCOMPARE(chain.size(), before + 1);
    QCOMPARE(w.plot->getOrderListLabel(chain.last())->getText(), QStringLiteral("kept"));
}

void tst_PlotEditing::crlfTextBecomesRows()
{
    EditWindow w;
    // Lines end in a carriage return and a line feed here, and the last has no ending. The three
    // rows below mean that the pair counts as one break and that the missing one at the end costs
    // no row.
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\td\r\ne\tf"));
    QVERIFY(w.plot->doPaste());
    const int entry = rootChain(*w.plot).last();
    QCOMPARE(w.plot->getOrderListObjectType(entry), short(TableObjectType));
    // The cast needs the type check above it: the entry is known to be a table just from there on.
    const MPTable &table = static_cast<const TableObject *>(w.plot->getOrderListObject(entry))->getTable();
    QCOMPARE(table.getRows(), 3);
    QCOMPARE(table.getColumns(), 2);
}

void tst_PlotEditing::pastedPictureTakesItsFrame_data()
{
    QTest::addColumn<QRect>("drawn");
    QTest::addColumn<QSizeF>("placed");
    QTest::addColumn<QPointF>("centre");
    QTest::newRow("a small picture keeps its size and place")
        << QRect(10, 10, 120, 80) << QSizeF(120, 80) << QPointF(70, 50);
    QTest::newRow("one starting left of the page moves onto it")
        << QRect(-10, -10, 120, 80) << QSizeF(120, 80) << QPointF(110, 65);
    // It begins at 900 on a page 540 wide, so none of it would show. It keeps its size and goes to
    // the middle of the page, (270, 360).
    QTest::newRow("one beside the page is centred") << QRect(900, 10, 120, 80) << QSizeF(120, 80)
                                                    << QPointF(270, 360);
    // 540 / 2000 = 0.27 brings the width to the page's, and the height follows with 1000 x 0.27 =
    // 270. The height alone would have allowed a smaller reduction, so the width decides.
    QTest::newRow("a large one is scaled to the page") << QRect(0, 0, 2000, 1000) << QSizeF(540, 270)
                                                       << QPointF(270, 360);
}

// A pasted picture takes the size of its frame at 72 dpi where it lies on
// the page; one that lies off the page is moved onto it, and a larger one is
// scaled down to the page keeping its shape.
void tst_PlotEditing::pastedPictureTakesItsFrame()
{
    QFETCH(QRect, drawn);
    QFETCH(QSizeF, placed);
    QFETCH(QPointF, centre);
    EditWindow w;
    // The page is fixed at 540 by 720 so that the expected places can be written as plain numbers.
    w.plot->getPlotSettings().dimensions.portRect = QRectF(0, 0, 540, 720);
    QPicture picture;
    QPainter painter(&picture);
    painter.fillRect(drawn, Qt::blue);
    painter.end();
    auto *data = new QMimeData;
    data->setData(pictureMime(), writeQPictureToBuffer(picture));
    QApplication::clipboard()->setMimeData(data);
    // Counted before the paste, as this test does not clear the stack; the paste has to add
    // exactly one step.
    const int steps = w.window->undoStack()->count();
    QVERIFY(w.plot->doPaste());
    QCOMPARE(w.window->undoStack()->count(), steps + 1);
    const int entry = rootChain(*w.plot).last();
    const QRectF frame = w.plot->getListItemFrame(entry, 4, false);
    // The picture's bounds are whole numbers and may take in one more point than was drawn, so
    // size and centre may be off by about one.
    QVERIFY(std::abs(frame.width() - placed.width()) < 1.01);
    QVERIFY(std::abs(frame.height() - placed.height()) < 1.01);
    QVERIFY2(std::abs(frame.center().x() - centre.x()) < 1.01 && std::abs(frame.center().y() - centre.y()) < 1.01,
             qPrintable(QStringLiteral("%1, %2").arg(frame.center().x()).arg(frame.center().y())));
    // A picture, not a bitmap of it.
    QCOMPARE(w.plot->getOrderListObjectType(entry), int(PictureObjectType));
}

void tst_PlotEditing::placedImageFitsPage()
{
    EditWindow w;
    w.plot->getPlotSettings().dimensions.portRect = QRectF(0, 0, 540, 720);
    QImage image(2000, 1000, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // The image is 2000 by 1000 and too wide for the page, so the scale is 540 / 2000 = 0.27 and
    // the height 270. It is centred vertically at 720 / 2 = 360. A result of 0 or less would mean
    // that nothing was added.
    const int entry = w.plot->addImageObject(image, 1, true);
    QVERIFY(entry > 0);
    const QRectF frame = w.plot->getListItemFrame(entry, 4, false);
    QCOMPARE(frame.width(), 540.0);
    QCOMPARE(frame.height(), 270.0);
    QCOMPARE(frame.center().y(), 360.0);
}

// Makes the program's main function for this test class. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
MP_TEST_MAIN(tst_PlotEditing)
#include "tst_plotediting.moc"
