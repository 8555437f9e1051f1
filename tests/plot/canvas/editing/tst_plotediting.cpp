#include "EditingFixtures.h"
#include "PlotItemsFuzzing.h"

#include "app/MessageCatcher.h"

#include "core/DataStreams.h"
#include "core/ImageSettings.h"
#include "core/PictureWriters.h"
#include "plot/canvas/editing/PlotClipboardRecords.h"
#include "plot/objects/BezierObject.h"
#include "plot/settings/PlotTypes.h"
#include "plot/objects/ImageObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/PlotDataObject.h"
#include "plot/objects/PolygonObject.h"
#include "plot/objects/TableObject.h"
#include "richtext/LabelEditor.h"
#include "richtext/MPTableForms.h"
#include "richtext/TableEditor.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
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

namespace
{

using Step = std::function<void(EditWindow &)>;

QVector<int> rootChain(const Plot &plot)
{
    QVector<int> chain;
    const GroupObject *root = plot.getGroupObject(1);
    for (int e = root ? root->firstMember : -1, n = 0; e > 0 && n < plot.getOrderList().size(); ++n) {
        chain.append(e);
        e = plot.getOrderList().at(e).next;
    }
    return chain;
}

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
        LabelEditor::setExecHook([text](LabelEditor &editor) {
            editor.textEdit()->setPlainText(text);
            editor.accept();
            return editor.result();
        });
    }
    ~LabelText() { LabelEditor::setExecHook(nullptr); }
};

// Answers the table editor with one cell's text.
struct TableText {
    explicit TableText(const QString &text)
    {
        TableEditor::setExecHook([text](TableEditor &editor) {
            QTableWidget *grid = editor.grid();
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
    ~TableText() { TableEditor::setExecHook(nullptr); }
};

int addTable(EditWindow &w)
{
    MPTable table = textToMPTable(QStringLiteral("a\tb\nc\td"), false);
    return w.window->buildAddObject(PlotObject(new TableObject(QPointF(3000, 3000), table, Attributes())), 1, -1,
                                    false, false);
}

QString pictureMime()
{
    return MPApplication::instance()->dataStreams().pictureMime;
}

QString itemsMime()
{
    return MPApplication::instance()->dataStreams().plotObjectsKind;
}

} // namespace

Q_DECLARE_METATYPE(Step)

class tst_PlotEditing : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void undoRoundTrip_data();
    void undoRoundTrip();
    void arrowStyleReachesSelectedLines();
    void colourWithoutSelectionSetsTool();
    void selectionAttributeReads_data();
    void selectionAttributeReads();
    void pieSliceColourIsItsVariables();
    void groupReadsItsFirstMember_data();
    void groupReadsItsFirstMember();
    void textAttributesOfTheSelection();
    void oneItemDoesNotGroup();
    void groupKeepsPlaceAndOrder();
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
    void noMenuBehindTheFrontWindow();
    void pictureFrames_data();
    void pictureFrames();
    void oversizedExportReportsMemory();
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
    LabelEditor::setExecHook(nullptr);
    TableEditor::setExecHook(nullptr);
    Plot::setContextMenuHook(nullptr);
    QApplication::clipboard()->clear();
}

void tst_PlotEditing::undoRoundTrip_data()
{
    QTest::addColumn<Step>("prepare");
    QTest::addColumn<Step>("command");
    const Step none = [](EditWindow &) {};
    const Step all = [](EditWindow &w) { selectOnly(w, {w.box, w.label, w.line}); };
    const Step boxOnly = [](EditWindow &w) { selectOnly(w, {w.box}); };
    const Step labelOnly = [](EditWindow &w) { selectOnly(w, {w.label}); };
    const Step nothing = [](EditWindow &w) { w.plot->doClearSelection(1, false); };

    QTest::newRow("group") << all << Step([](EditWindow &w) { w.plot->GroupSelection(); });
    QTest::newRow("ungroup") << Step([](EditWindow &w) {
        const int entry = w.plot->nextOrderListItem();
        w.plot->doGroupIndexList(1, entry, {w.box, w.label}, true, true);
    }) << Step([](EditWindow &w) { w.plot->UnGroupSelection(); });
    for (int mode = 0; mode <= 6; ++mode)
        QTest::addRow("align %d", mode) << all << Step([mode](EditWindow &w) { w.plot->AlignSelection(mode); });
    QTest::newRow("up") << boxOnly << Step([](EditWindow &w) { w.plot->ShiftObjectsUp(); });
    QTest::newRow("front") << boxOnly << Step([](EditWindow &w) { w.plot->SendObjectsToFront(); });
    QTest::newRow("down") << Step([](EditWindow &w) { selectOnly(w, {w.line}); })
                          << Step([](EditWindow &w) { w.plot->ShiftObjectsDown(); });
    QTest::newRow("back") << Step([](EditWindow &w) { selectOnly(w, {w.line}); })
                          << Step([](EditWindow &w) { w.plot->SendObjectsToBack(); });
    QTest::newRow("nudge") << boxOnly << Step([](EditWindow &w) { w.plot->NudgeSelection(1, 0, true); });
    QTest::newRow("delete") << boxOnly << Step([](EditWindow &w) { w.plot->DeleteSelection(); });
    QTest::newRow("duplicate") << boxOnly << Step([](EditWindow &w) { w.plot->DuplicateSelection(); });
    QTest::newRow("cut") << boxOnly << Step([](EditWindow &w) { w.plot->doCut(); });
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
    QTest::newRow("arrow style in a group") << Step([](EditWindow &w) {
        const int entry = w.plot->nextOrderListItem();
        w.plot->doGroupIndexList(1, entry, {w.box, w.line}, true, true);
    }) << Step([](EditWindow &w) { w.plot->receiveArrowToolSelection(3); });
    QTest::newRow("text attribute") << labelOnly << Step([](EditWindow &w) {
        LAttributes a = w.plot->getOrderListLabel(w.label)->getLabelAttributes();
        a.size = 31;
        w.plot->applyTextAttributesToSelection(4, a);
    });
    QTest::newRow("edit label") << labelOnly << Step([](EditWindow &w) {
        LabelText answer(QStringLiteral("edited"));
        w.plot->editObject(w.label, QPointF(0, 0));
    });
    QTest::newRow("edit table") << Step([](EditWindow &w) { w.box = addTable(w); })
                                << Step([](EditWindow &w) {
                                       TableText answer(QStringLiteral("cell"));
                                       w.plot->editObject(w.box, QPointF(0, 0));
                                   });
    QTest::newRow("edit arrow head") << none << Step([](EditWindow &w) {
        DialogAnswers answers([](PlotOptionDialogs::Request &r) {
            (*r.arrowHeads)[0].height = 30;
            return true;
        });
        w.plot->editObject(w.line, QPointF(0, 0));
    });
    QTest::newRow("add text") << nothing << Step([](EditWindow &w) {
        LabelText answer(QStringLiteral("new text"));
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
        QApplication::clipboard()->setImage(image);
    }) << Step([](EditWindow &w) { w.plot->doPaste(); });
    QTest::newRow("picture paste") << Step([](EditWindow &w) {
        w.plot->doClearSelection(1, false);
        QPicture picture;
        QPainter painter(&picture);
        painter.drawRect(10, 10, 50, 30);
        painter.end();
        auto *data = new QMimeData;
        data->setData(pictureMime(), writeQPictureToBuffer(picture));
        QApplication::clipboard()->setMimeData(data);
    }) << Step([](EditWindow &w) { w.plot->doPaste(); });
    QTest::newRow("table paste") << Step([](EditWindow &w) {
        w.plot->doClearSelection(1, false);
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
    w.window->setNoUndo(true);
    prepare(w);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    const EditModel before(*w.plot);
    command(w);
    const EditModel after(*w.plot);
    QVERIFY(after != before);
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QVERIFY(EditModel(*w.plot) == before);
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
    w.plot->doGroupIndexList(1, entry, {w.box, w.line}, true, true);
    const QVector<ArrowHead> &heads = w.plot->getPlotSettings().arrowHeads;
    QVERIFY(heads.size() > 8);
    w.plot->receiveArrowToolSelection(8);
    const auto *line = static_cast<const LineObject *>(w.plot->getOrderListObject(w.line));
    QVERIFY(line->getArrowData() == heads.at(8));
    QCOMPARE(w.plot->getSelectionLineType(), int(heads.at(8).type));

    w.plot->doClearSelection(1, false);
    const int toolStyle = w.plot->getLineToolArrowStyle();
    w.plot->receiveArrowToolSelection(toolStyle == 2 ? 4 : 2);
    QCOMPARE(w.plot->getLineToolArrowStyle(), toolStyle == 2 ? 4 : 2);
    QCOMPARE(w.plot->getSelectionLineType(), toolStyle == 2 ? 4 : 2);
    QVERIFY(line->getArrowData() == heads.at(8));
}

void tst_PlotEditing::colourWithoutSelectionSetsTool()
{
    EditWindow w;
    w.plot->doClearSelection(1, false);
    const EditModel before(*w.plot);
    w.plot->receiveAttribForeColor(5);
    QCOMPARE(int(w.plot->getToolAttributes().foreColor), 5);
    QVERIFY(EditModel(*w.plot) == before);
    QCOMPARE(w.window->undoStack()->count(), 0);
}

void tst_PlotEditing::selectionAttributeReads_data()
{
    QTest::addColumn<int>("secondColour");
    QTest::addColumn<int>("read");
    QTest::newRow("two boxes alike") << 5 << 5;
    QTest::newRow("two boxes differ") << 6 << -1;
}

void tst_PlotEditing::selectionAttributeReads()
{
    QFETCH(int, secondColour);
    QFETCH(int, read);
    EditWindow w;
    w.window->setNoUndo(true);
    const int other = w.window->buildAddObject(editBox(w.plot->MapRectLowToRef(QRectF(300, 300, 50, 50))), 1, -1,
                                               false, false);
    w.window->setNoUndo(false);
    selectOnly(w, {w.box});
    w.plot->receiveAttribForeColor(5);
    selectOnly(w, {other});
    w.plot->receiveAttribForeColor(secondColour);
    selectOnly(w, {w.box, other});
    QCOMPARE(w.plot->getSelectionAttribute(3), read);
}

// A colour given to a picked pie slice is its variable's, as one undo step;
// the plot frame itself keeps its own.
void tst_PlotEditing::pieSliceColourIsItsVariables()
{
    EditWindow w(PlotTypes::Pie);
    w.window->setNoUndo(true);
    auto *pie = new PlotDataObject(Attributes());
    const int frame = w.window->buildAddObject(PlotObject(pie), 1, -1, false, false);
    w.window->setNoUndo(false);
    selectOnly(w, {frame});
    w.plot->getOrderList()[frame].setSelLevel1(true);
    static_cast<PlotDataObject *>(w.plot->getOrderListObject(frame))->nextId = 1;
    QCOMPARE(w.plot->getPlotToolState() & 4, 4);
    const short before = w.plot->getPlotSettings().variables[1].main.lineColor;
    const short other = w.plot->getPlotSettings().variables[0].main.lineColor;
    const short frameColour = w.plot->getOrderListObject(frame)->getAttributeValue(3);
    const short chosen = before == 12 ? 13 : 12;
    w.plot->receiveAttribForeColor(chosen);
    QCOMPARE(w.plot->getPlotSettings().variables[1].main.lineColor, chosen);
    QCOMPARE(w.plot->getPlotSettings().variables[0].main.lineColor, other);
    QCOMPARE(w.plot->getOrderListObject(frame)->getAttributeValue(3), frameColour);
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QCOMPARE(w.plot->getPlotSettings().variables[1].main.lineColor, before);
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
    selectOnly(w, labelFirst ? QVector<int>{w.label, w.line} : QVector<int>{w.box, w.line});
    w.plot->GroupSelection();
    if (!labelFirst) {
        // In front of the label, inside a second group: read through both.
        selectOnly(w, rootChain(*w.plot));
        w.plot->GroupSelection();
    }
    const QVector<int> selected = w.plot->getSelectedItemList(1);
    QCOMPARE(selected.size(), 1);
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
    QCOMPARE(int(none.style), 4096);
    QCOMPARE(int(none.color), -1);
    QCOMPARE(int(none.size), -1);
    QCOMPARE(int(none.rotation), -1);
    QCOMPARE(int(none.justification), -1);
    QVERIFY(none.family.isEmpty());
    QVERIFY(!none.opaque);
    LAttributes own = w.plot->getOrderListLabel(w.label)->getLabelAttributes();
    own.kind = 4;
    PlotLabel legendLike = *w.plot->getOrderListLabel(w.label);
    legendLike.kind = 4;
    w.plot->doSetPlotLabel(w.label, legendLike);
    selectOnly(w, {w.label});
    QCOMPARE(int(w.plot->getSelectionTextAttributes().kind), 4);
    selectOnly(w, {w.box, w.label});
    LAttributes mixed = w.plot->getSelectionTextAttributes();
    QCOMPARE(int(mixed.kind), 0);
    mixed.kind = own.kind;
    QCOMPARE(mixed, w.plot->getOrderListLabel(w.label)->getLabelAttributes());
}

void tst_PlotEditing::oneItemDoesNotGroup()
{
    EditWindow w;
    selectOnly(w, {w.box});
    const EditModel before(*w.plot);
    w.plot->GroupSelection();
    QVERIFY(EditModel(*w.plot) == before);
    QCOMPARE(w.window->undoStack()->count(), 0);
}

void tst_PlotEditing::groupKeepsPlaceAndOrder()
{
    EditWindow w;
    const QVector<int> chain = rootChain(*w.plot);
    QCOMPARE(chain, (QVector<int>{w.box, w.label, w.line}));
    selectOnly(w, {w.line, w.box, w.label});
    w.plot->GroupSelection();
    const QVector<int> grouped = rootChain(*w.plot);
    QCOMPARE(grouped.size(), 1);
    const int group = grouped.first();
    QCOMPARE(w.plot->getGroupObject(group)->groupClass, short(GroupObject::UserGroup));
    QVector<int> members;
    for (int e = w.plot->getGroupObject(group)->firstMember; e > 0; e = w.plot->getOrderList().at(e).next)
        members.append(e);
    QCOMPARE(members, chain);
    QVERIFY(w.plot->getOrderList().at(group).isSelected());
    w.plot->UnGroupSelection();
    QCOMPARE(rootChain(*w.plot), chain);
}

void tst_PlotEditing::moveUpAtFrontStays()
{
    EditWindow w;
    const QVector<int> chain = rootChain(*w.plot);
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
    title.kind = PlotLabel::TitleKind;
    const int entry = w.window->buildAddLabel(title, 1, -1, false, false);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    selectOnly(w, {entry});
    const EditModel before(*w.plot);
    QVERIFY(!w.plot->getPlotSettings().displayTitle);
    w.plot->DeleteSelection();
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
    const QVector<QPointF> points{QPointF(100, 100), QPointF(200, 300), QPointF(400, 100), QPointF(500, 300)};
    auto *curve = new BezierObject(points.first(), Attributes());
    QVERIFY(curve->setBezierPoints(points));
    const int bezier = w.window->buildAddObject(PlotObject(curve), 1, -1, false, false);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    selectOnly(w, {bezier});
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
    const QRectF frame = w.plot->getListItemFrame(w.box, 4, false);
    w.plot->DuplicateSelection();
    const QVector<int> chain = rootChain(*w.plot);
    QCOMPARE(chain.size(), 4);
    const int copy = chain.last();
    QVERIFY(!w.plot->getOrderList().at(w.box).isSelected());
    QVERIFY(w.plot->getOrderList().at(copy).isSelected());
    const QRectF moved = w.plot->getListItemFrame(copy, 4, false);
    const QPointF shift = moved.topLeft() - frame.topLeft();
    QVERIFY2(std::fabs(shift.x() - 20) < 1e-6 && std::fabs(shift.y() - 20) < 1e-6,
             qPrintable(QStringLiteral("%1 %2").arg(shift.x()).arg(shift.y())));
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
    QTest::newRow("vertical centre") << 4 << QPointF(0, 0);
    QTest::newRow("horizontal centre") << 5 << QPointF(25, 0);
    QTest::newRow("both centres") << 6 << QPointF(25, 0);
    QTest::newRow("other") << 7 << QPointF(0, 0);
}

void tst_PlotEditing::alignOffsets()
{
    QFETCH(int, mode);
    QFETCH(QPointF, offset);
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
        entries << w.plot->doAddLabel(label, legend, -1, -1, false);
    }
    w.plot->recalcAllGroups(1);
    w.plot->getGroupObject(legend)->selectedEntry = short(picked >= 0 ? entries.at(picked) : -1);
    QVector<int> askedVariables;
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
        QTextCursor all(editor.textEdit()->document());
        all.select(QTextCursor::Document);
        QTextCharFormat courier;
        courier.setFontFamily(QStringLiteral("Courier"));
        all.mergeCharFormat(courier);
        editor.accept();
        return editor.result();
    });
    w.plot->editObject(legend, QPointF());
    LabelEditor::setExecHook(nullptr);
    PlotOptionDialogs::setRunner(saved);
    if (picked >= 0) {
        QCOMPARE(askedVariables, QVector<int>{picked});
        QCOMPARE(edited, 0);
        return;
    }
    QVERIFY(askedVariables.isEmpty());
    QCOMPARE(edited, 1);
    QVERIFY(readOnly);
    QCOMPARE(text, QStringLiteral("variable 0"));
    for (int e : entries) {
        QCOMPARE(w.plot->getOrderListLabel(e)->getLabelAttributes().family, QStringLiteral("Courier"));
        QVERIFY(w.plot->getOrderListLabel(e)->getText().startsWith(QStringLiteral("variable ")));
    }
    // One step gives the legend back.
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    for (int e : entries)
        QVERIFY(w.plot->getOrderListLabel(e)->getLabelAttributes().family != QStringLiteral("Courier"));
}

void tst_PlotEditing::cancelledTextAddsNothing()
{
    EditWindow w;
    const EditModel before(*w.plot);
    LabelEditor::setExecHook([](LabelEditor &editor) {
        editor.textEdit()->setPlainText(QStringLiteral("never"));
        editor.reject();
        return editor.result();
    });
    QSignalSpy tool(w.plot, &Plot::changeCurrentTool);
    QVERIFY(!w.plot->addTextObject(QPointF(100, 100), 1, -1));
    QVERIFY(EditModel(*w.plot) == before);
    QCOMPARE(tool.count(), 1);
    QCOMPARE(tool.first().first().toInt(), 0);
    QCOMPARE(w.window->undoStack()->count(), 0);
}

void tst_PlotEditing::polygonDoubleClicks()
{
    EditWindow w;
    w.window->setNoUndo(true);
    const QVector<QPointF> points{QPointF(1000, 1000), QPointF(3000, 1000), QPointF(3000, 3000)};
    auto *shape = new PolygonObject(points.first(), Attributes());
    shape->setPolyPoints(points);
    const int polygon = w.window->buildAddObject(PlotObject(shape), 1, -1, false, false);
    w.window->setNoUndo(false);
    w.window->undoStack()->clear();
    selectOnly(w, {polygon});
    const auto count = [&] {
        return static_cast<const PolygonObject *>(w.plot->getOrderListObject(polygon))->getPolyPoints().size();
    };
    const QPointF onSegment = w.plot->MapPtRefToLow(QPointF(2000, 1000));
    w.plot->editObject(polygon, onSegment);
    QVERIFY(w.plot->getOrderList().at(polygon).flags & PListObject::Level1Flag);
    QCOMPARE(count(), 3);
    QCOMPARE(w.window->undoStack()->count(), 0);
    w.plot->editObject(polygon, onSegment);
    QCOMPARE(count(), 4);
    QCOMPARE(w.window->undoStack()->count(), 1);
    w.window->undoStack()->undo();
    QCOMPARE(count(), 3);
}

void tst_PlotEditing::contextMenus_data()
{
    QTest::addColumn<Step>("select");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("groupEnabled");
    QTest::newRow("label") << Step([](EditWindow &w) { selectOnly(w, {w.label}); }) << QStringLiteral("label")
                           << QStringList{QStringLiteral("Edit Label..."), QStringLiteral("Text Options...")} << false;
    QTest::newRow("line") << Step([](EditWindow &w) { selectOnly(w, {w.line}); }) << QStringLiteral("line")
                          << QStringList{QStringLiteral("Edit Object...")} << false;
    QTest::newRow("box and label") << Step([](EditWindow &w) { selectOnly(w, {w.box, w.label}); })
                                   << QStringLiteral("box") << QStringList{QStringLiteral("Send To Back")} << true;
    QTest::newRow("empty page") << Step([](EditWindow &w) { w.plot->doClearSelection(1, false); })
                                << QStringLiteral("empty")
                                << QStringList{QStringLiteral("Copy Graph..."), QStringLiteral("Set Plot View...")}
                                << false;
    QTest::newRow("unselected box") << Step([](EditWindow &w) { selectOnly(w, {w.label}); })
                                    << QStringLiteral("box")
                                    << QStringList{QStringLiteral("Copy Selection"), QStringLiteral("Axis Options...")}
                                    << false;
    QTest::newRow("table") << Step([](EditWindow &w) { selectOnly(w, {addTable(w)}); }) << QStringLiteral("table")
                           << QStringList{QStringLiteral("Edit Object..."), QStringLiteral("Send To Back")} << false;
    QTest::newRow("user group") << Step([](EditWindow &w) {
        selectOnly(w, {w.box, w.line});
        w.plot->GroupSelection();
    }) << QStringLiteral("box") << QStringList{QStringLiteral("UnGroup"), QStringLiteral("Send To Back")} << false;
}

// The menu chosen for what lies under the mouse, with its texts and states.
void tst_PlotEditing::contextMenus()
{
    QFETCH(Step, select);
    QFETCH(QString, entry);
    QFETCH(QStringList, texts);
    QFETCH(bool, groupEnabled);
    EditWindow w;
    w.window->show();
    w.window->activateWindow();
    select(w);
    QStringList seen;
    bool group = false;
    int menus = 0;
    Plot::setContextMenuHook([&](QMenu &menu) {
        ++menus;
        for (QAction *action : menu.actions()) {
            seen.append(action->text());
            if (action->text() == QStringLiteral("Group"))
                group = action->isEnabled();
        }
    });
    QPointF low;
    if (entry == QLatin1String("label"))
        low = w.plot->getListItemFrame(w.label, 4, false).center();
    else if (entry == QLatin1String("line"))
        low = w.plot->MapPtRefToLow(QPointF(500, 400));
    else if (entry == QLatin1String("box"))
        low = w.plot->getListItemFrame(w.box, 4, false).center();
    else if (entry == QLatin1String("table"))
        low = w.plot->getListItemFrame(w.plot->getSelectedItemList(1).value(0, -1), 4, false).center();
    else
        low = QPointF(500, 500);
    w.plot->doContextMenu(w.plot->MapPtLowToScreen(low).toPoint());
    QCOMPARE(menus, 1);
    for (const QString &text : texts)
        QVERIFY2(seen.contains(text), qPrintable(seen.join(QLatin1Char('|'))));
    QCOMPARE(group, groupEnabled);
}

// A plot whose window is not in front opens no menu.
void tst_PlotEditing::noMenuBehindTheFrontWindow()
{
    EditWindow behind;
    EditWindow front;
    behind.window->show();
    front.window->show();
    MPApplication::instance()->receiveWindowActivation(front.window);
    QVERIFY(MPApplication::instance()->findNthFrontWindowOfType(0, AnyWindowType, true, true) == front.window);
    int menus = 0;
    Plot::setContextMenuHook([&menus](QMenu &) { ++menus; });
    behind.plot->doContextMenu(behind.plot->MapPtLowToScreen(QPointF(500, 500)).toPoint());
    QCOMPARE(menus, 0);
    front.plot->doContextMenu(front.plot->MapPtLowToScreen(QPointF(500, 500)).toPoint());
    Plot::setContextMenuHook(nullptr);
    QCOMPARE(menus, 1);
}

void tst_PlotEditing::pictureFrames_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("asPlot");
    QTest::addColumn<QSizeF>("frameSize");
    QTest::addColumn<bool>("minimal");
    QTest::newRow("200 % as the plot") << 200 << true << QSizeF() << false;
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
    settings.useFrameSize = !asPlot;
    settings.frameSize = frameSize;
    settings.minimizeWhiteSpace = minimal;
    const QPicture picture = w.plot->drawPlotToPicture(settings);
    const QRect bounds = picture.boundingRect();
    if (minimal) {
        QRectF items;
        w.plot->recalcGroupFrame(1, items, 7);
        QCOMPARE(bounds, Plot::roundPictureBounds(items.adjusted(-4, -4, 4, 4)));
    } else if (asPlot) {
        QCOMPARE(bounds.size(), (port.size() * percent / 100).toSize());
    } else {
        QCOMPARE(bounds.width(), 400);
        QCOMPARE(bounds.height(), qRound(400 * port.height() / port.width()));
    }
    QImage image;
    QCOMPARE(w.plot->exportPlotImage(settings, image), 0);
    QCOMPARE(image.size(), bounds.size() + QSize(1, 1));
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
    const QImage grey = decoded.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            ink += grey.pixel(x, y) != qRgb(255, 255, 255);
    QVERIFY(ink > 0);
    QVERIFY(!writePictureAsPDF(picture, percent * 72 / 100.0).isEmpty());
    QVERIFY(writePictureAsSVG(picture, percent * 72 / 100.0).contains("<svg"));
}

void tst_PlotEditing::oversizedExportReportsMemory()
{
    EditWindow w;
    ImageSettings settings;
    settings.scalePercent = 10000;
    QImage image;
    MessageCatcher messages;
    QCOMPARE(w.plot->exportPlotImage(settings, image), 4);
    QVERIFY(image.isNull());
    QCOMPARE(messages.texts, QStringList{MPApplication::instance()->getErrorString(ErrorStrings::Err4)});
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
    QVERIFY(!w.plot->doCopy());
    QByteArray bytes = QApplication::clipboard()->mimeData()->data(itemsMime());
    QVERIFY(!bytes.isEmpty());
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(pictureMime()));
    QVERIFY(QApplication::clipboard()->mimeData()->hasImage());
    // The format version follows signature, kind and stream version.
    QDataStream probe(bytes);
    probe.setVersion(18);
    quint32 signature;
    QString kind;
    qint32 version;
    probe >> signature >> kind >> version;
    QCOMPARE(version, 18);
    const int at = int(probe.device()->pos());
    bytes[at] = char(0);
    bytes[at + 1] = char(format);
    const int before = rootChain(*w.plot).size();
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
    for (int cut : {bytes.size() - 3, bytes.size() / 2 + 7}) {
        EditWindow target;
        const int before = rootChain(*target.plot).size();
        const int added = PlotClipboardRecords::addObjectsFromBuffer(*target.plot, bytes.left(cut), 1, true);
        QVERIFY(added <= 1);
        QCOMPARE(rootChain(*target.plot).size(), before + added);
        QCOMPARE(messages.texts.size(), 1);
        messages.texts.clear();
    }
}

void tst_PlotEditing::keptFuzzInputs_data()
{
    QTest::addColumn<QByteArray>("input");
    const QDir dir(QStringLiteral(MP_TEST_DATA_DIR "/plotitems/fail"));
    const QStringList names = dir.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name);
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
    QVERIFY(PlotItemsFuzzing::run(input));
}

// A plot placed on the layout page means nothing inside a plot window.
void tst_PlotEditing::layoutObjectIsDroppedInPlotWindow()
{
    EditWindow w;
    const DataStreams &streams = MPApplication::instance()->dataStreams();
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streams.streamVersion);
    out << quint32(streams.signature) << streams.plotObjectsKind << qint32(streams.streamVersion) << qint16(3)
        << qint32(2);
    const PlotObject layout(new LayoutObject(QRectF(100, 100, 2000, 2000), 0, LayoutObjSizeRecord(), Attributes()));
    out << qint32(LayoutObjectType);
    layout.writeToStream(out, 0);
    out << qint32(0);
    editTextLabel(QStringLiteral("kept")).writeToStream(out, 0);
    const int before = rootChain(*w.plot).size();
    QCOMPARE(PlotClipboardRecords::addObjectsFromBuffer(*w.plot, bytes, 1, true), 1);
    const QVector<int> chain = rootChain(*w.plot);
    QCOMPARE(chain.size(), before + 1);
    QCOMPARE(w.plot->getOrderListLabel(chain.last())->getText(), QStringLiteral("kept"));
}

void tst_PlotEditing::crlfTextBecomesRows()
{
    EditWindow w;
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\td\r\ne\tf"));
    QVERIFY(w.plot->doPaste());
    const int entry = rootChain(*w.plot).last();
    QCOMPARE(w.plot->getOrderListObjectType(entry), short(TableObjectType));
    const MPTable &table = static_cast<const TableObject *>(w.plot->getOrderListObject(entry))->getTable();
    QCOMPARE(table.getRows(), 3);
    QCOMPARE(table.getColumns(), 2);
}

void tst_PlotEditing::pastedPictureTakesItsFrame_data()
{
    QTest::addColumn<QRect>("drawn");
    QTest::addColumn<QSizeF>("placed");
    QTest::newRow("a small picture keeps its size") << QRect(10, 10, 120, 80) << QSizeF(120, 80);
    QTest::newRow("a large one is scaled to the page") << QRect(0, 0, 2000, 1000) << QSizeF(540, 270);
}

// A pasted picture takes the size of its frame at 72 dpi, centred on the
// page, and a larger one is scaled down to the page keeping its shape.
void tst_PlotEditing::pastedPictureTakesItsFrame()
{
    QFETCH(QRect, drawn);
    QFETCH(QSizeF, placed);
    EditWindow w;
    w.plot->getPlotSettings().dimensions.portRect = QRectF(0, 0, 540, 720);
    QPicture picture;
    QPainter painter(&picture);
    painter.fillRect(drawn, Qt::blue);
    painter.end();
    auto *data = new QMimeData;
    data->setData(pictureMime(), writeQPictureToBuffer(picture));
    QApplication::clipboard()->setMimeData(data);
    const int steps = w.window->undoStack()->count();
    QVERIFY(w.plot->doPaste());
    QCOMPARE(w.window->undoStack()->count(), steps + 1);
    const int entry = rootChain(*w.plot).last();
    const QRectF frame = w.plot->getListItemFrame(entry, 4, false);
    QVERIFY(std::abs(frame.width() - placed.width()) < 1.01);
    QVERIFY(std::abs(frame.height() - placed.height()) < 1.01);
    QCOMPARE(frame.center(), QPointF(270, 360));
}

void tst_PlotEditing::placedImageFitsPage()
{
    EditWindow w;
    w.plot->getPlotSettings().dimensions.portRect = QRectF(0, 0, 540, 720);
    QImage image(2000, 1000, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    const int entry = w.plot->addImageObject(image, 1, true);
    QVERIFY(entry > 0);
    const QRectF frame = w.plot->getListItemFrame(entry, 4, false);
    QCOMPARE(frame.width(), 540.0);
    QCOMPARE(frame.height(), 270.0);
    QCOMPARE(frame.center().y(), 360.0);
}

MP_TEST_MAIN(tst_PlotEditing)
#include "tst_plotediting.moc"
