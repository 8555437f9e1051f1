/*
 * Drives the attribute tool buttons with simulated mouse presses at fixed pixel positions and
 * checks which popup opens, what the tool stores and announces, and what it draws. The helpers
 * makeTool, pressAt and chooseAt carry most of the work: makeTool builds a button with known start
 * values, and the other two press it while a PopupWatcher handles the menu that opens. Expected
 * values in the data tables rest on the start values in makeTool, so the two must change together.
 * Drawing is checked on grabbed images, by counting inked pixels, comparing crops or reading
 * single pixels.
 */
#include "ToolTestSupport.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPalettePopup.h"
#include "widgets/popups/LinePopups.h"
#include "widgets/popups/MarkerPopups.h"
#include "widgets/popups/PatternPopups.h"
#include "widgets/tools/AttributeTools.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace
{

// The table is filled once, on the first call, and later calls hand out the same colours.
// colourFaceTakesDefaultsForMissingColours reads entries up to 71, so the defaults must reach at
// least that far.
QVector<QColor> palette()
{
    static const QVector<QColor> table = [] {
        QVector<QColor> t;
        SetDefaultColorValues(t);
        return t;
    }();
    return table;
}

// What a press on a tool opened: the popup's title and current value.
struct Opened {
    int menus = 0;
    QString title;
    // -99 means that no grid action was seen. It differs from -1, which a tool can really report,
    // as the row for the hidden colour 2 expects.
    int value = -99;
    QString kind;
};

// The watcher must exist before the press, since its callback reads the menu's actions when the
// popup opens. If a menu held several grid actions, the last would win. The marker popup has no
// grid action, so it fills in the kind and leaves title and value at their defaults.
Opened pressAt(QWidget *tool, const QPoint &at)
{
    Opened o;
    PopupWatcher watcher([&o](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (auto *grid = qobject_cast<GridPopupAction *>(a)) {
                o.title = grid->getTitle();
                o.value = grid->getDefaultValue();
                o.kind = QLatin1String(grid->metaObject()->className());
            } else if (qobject_cast<PlotVarMarkerWidgetAction *>(a)) {
                o.kind = QStringLiteral("PlotVarMarkerWidgetAction");
            }
        }
    });
    QTest::mousePress(tool, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tool, Qt::LeftButton, Qt::NoModifier, at);
    o.menus = watcher.opened;
    return o;
}

// Runs the tool's popup for the press and lets its action report value.
void chooseAt(QWidget *tool, const QPoint &at, int value)
{
    // Emitting the action's own signal stands in for a click on a cell, so the test needs no
    // knowledge of the popup's layout. The number goes out raw: for a grid action it is the value,
    // for the marker action a position that the tool still has to translate.
    PopupWatcher watcher([value](QMenu *menu) {
        for (QAction *a : menu->actions()) {
            if (auto *grid = qobject_cast<GridPopupAction *>(a))
                emit grid->currentValueChanged(value);
            else if (auto *marker = qobject_cast<PlotVarMarkerWidgetAction *>(a))
                emit marker->markerValueChanged(value);
        }
    });
    QTest::mousePress(tool, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(tool, Qt::LeftButton, Qt::NoModifier, at);
}

// The start values differ within each tool, such as 3 and 4 for the patterns, so a popup opened
// for the wrong half shows up in its value. A kind that matches none of the names gets the marker
// tool, so a misspelt kind in a data row raises no error here.
std::unique_ptr<AttributeToolButton> makeTool(const QString &kind)
{
    std::unique_ptr<AttributeToolButton> tool;
    if (kind == QLatin1String("colour")) {
        // Being static, the table outlives the tools built from it, so it does not matter here
        // whether a tool copies the colours or refers to them.
        static const QVector<QColor> colours = palette();
        auto *t = new PlotColorTool(colours, QStringLiteral("front"), QStringLiteral("back"), nullptr);
        t->initValues(9, true, 10, true);
        tool.reset(t);
    } else if (kind == QLatin1String("colour2")) {
        auto *t = new PlotColorTool2(nullptr);
        t->setTitles(QStringLiteral("front"), QStringLiteral("back"));
        // The last flag is false, unlike in the branch above, so colour 2 counts as not shown.
        // That is why pressing it in hitAreas opens a popup with the value -1 and not 10.
        t->initValues(9, true, 10, false);
        tool.reset(t);
    } else if (kind == QLatin1String("pattern")) {
        auto *t = new PlotPatternTool(nullptr);
        t->setTitles(QStringLiteral("pen"), QStringLiteral("fill"));
        t->setValues(3, 4);
        tool.reset(t);
    } else if (kind == QLatin1String("line")) {
        auto *t = new PlotLineStyleTool(nullptr);
        t->setTitles(QStringLiteral("style"), QStringLiteral("width"));
        t->setValues(2, 5);
        tool.reset(t);
    } else if (kind == QLatin1String("variable line")) {
        auto *t = new PlotLineStyleTool(nullptr);
        // The variable option swaps the width popup for another action class. No titles are set in
        // this branch, which is why its row expects an empty title along with the width 5.
        t->setVariableOption(true);
        t->setValues(2, 5);
        tool.reset(t);
    } else {
        auto *t = new PlotVarMarkerFillTool(nullptr);
        t->setValues(22, 3, 1, 6);
        tool.reset(t);
    }
    // The pixel positions in the data tables hold for a tool at its size hint. With another size a
    // press could land in a different area.
    tool->resize(tool->sizeHint());
    tool->show();
    return tool;
}

// Asks for a repaint and grabs the tool as it now looks, so two calls can be compared to see
// whether a stored value reached the drawing.
QImage face(AttributeToolButton *tool)
{
    tool->update();
    return grabImage(tool);
}

} // namespace

class tst_AttributeTools : public QObject
{
    Q_OBJECT
private slots:
    void hitAreas_data();
    void hitAreas();
    void settersStoreAndPicksAnnounce_data();
    void settersStoreAndPicksAnnounce();
    void popupWithoutChoiceChangesNothing();
    void markerPositionsBecomeIds();
    void lineFaces_data();
    void lineFaces();
    void markerAndPatternFaces();
    void colourFaceTakesDefaultsForMissingColours();
    void interiorMenuEntries_data();
    void interiorMenuEntries();
    void interiorStatesComeBackOnlyFromTheOwner();
    void lookAtIt();
};

void tst_AttributeTools::hitAreas_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("menus");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("popup");
    // The point lies where both colour fields overlap, and colour 1 takes the press. The next row
    // moves to x 40, y 18, clear of the overlap, and gets colour 2.
    QTest::newRow("colour overlap is colour 1") << "colour" << QPoint(20, 10) << 1 << "front" << 9
                                                << "PlotColorPaletteAction";
    QTest::newRow("colour 2") << "colour" << QPoint(40, 18) << 1 << "back" << 10 << "PlotColorPaletteAction";
    QTest::newRow("colour outside both") << "colour" << QPoint(1, 22) << 0 << "" << -99 << "";
    QTest::newRow("own palette, colour 2 not shown") << "colour2" << QPoint(40, 18) << 1 << "back" << -1
                                                     << "PlotColorPaletteAction";
    // Pattern 1 surrounds pattern 2, so even a press near the lower right corner counts as pattern
    // 1. The point at 1, 1 is too far out and opens nothing.
    QTest::newRow("pattern 1 outside the frame") << "pattern" << QPoint(48, 22) << 1 << "pen" << 3
                                                 << "PlotPatternWidgetAction";
    QTest::newRow("pattern 2") << "pattern" << QPoint(20, 14) << 1 << "fill" << 4 << "PlotPatternWidgetAction";
    QTest::newRow("pattern outside") << "pattern" << QPoint(1, 1) << 0 << "" << -99 << "";
    // The width box reacts at x 45 but not at x 40, although both are at y 10. Together with the
    // next row this pins down its left part as dead to presses.
    QTest::newRow("line width box left column") << "line" << QPoint(40, 10) << 0 << "" << -99 << "";
    QTest::newRow("line width") << "line" << QPoint(45, 10) << 1 << "width" << 5 << "PlotLineWidthWidgetAction";
    QTest::newRow("line style") << "line" << QPoint(20, 10) << 1 << "style" << 2 << "PlotLineStyleWidgetAction";
    QTest::newRow("variable widths") << "variable line" << QPoint(45, 10) << 1 << "" << 5
                                     << "PlotLineWidthWidget2Action";
    QTest::newRow("fill pattern") << "marker" << QPoint(36, 10) << 1 << GetMenuString(MenuStrings::MenuStringId(260))
                                  << 6 << "VarPatternWidgetAction";
    QTest::newRow("marker") << "marker" << QPoint(10, 10) << 1 << "" << -99 << "PlotVarMarkerWidgetAction";
    QTest::newRow("between marker and pattern") << "marker" << QPoint(25, 10) << 0 << "" << -99 << "";
}

void tst_AttributeTools::hitAreas()
{
    QFETCH(QString, tool);
    QFETCH(QPoint, at);
    QFETCH(int, menus);
    QFETCH(QString, title);
    QFETCH(int, value);
    QFETCH(QString, popup);
    auto t = makeTool(tool);
    const Opened o = pressAt(t.get(), at);
    QCOMPARE(o.menus, menus);
    QCOMPARE(o.title, title);
    QCOMPARE(o.value, value);
    QCOMPARE(o.kind, popup);
}

void tst_AttributeTools::settersStoreAndPicksAnnounce_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("signal");
    // SIGNAL turns the signature into text with the prefix that QSignalSpy's string constructor
    // expects, which lets a data row carry the signal to watch.
    QTest::newRow("colour 1") << "colour" << QPoint(10, 6) << SIGNAL(color1Changed(int));
    QTest::newRow("colour 2") << "colour" << QPoint(44, 19) << SIGNAL(color2Changed(int));
    QTest::newRow("pen pattern") << "pattern" << QPoint(4, 4) << SIGNAL(pattern1Changed(int));
    QTest::newRow("fill pattern") << "pattern" << QPoint(20, 14) << SIGNAL(pattern2Changed(int));
    QTest::newRow("line style") << "line" << QPoint(20, 10) << SIGNAL(lineStyleChanged(int));
    QTest::newRow("line width") << "line" << QPoint(45, 10) << SIGNAL(lineWidthChanged(int));
    QTest::newRow("variable fill") << "marker" << QPoint(36, 10) << SIGNAL(patternChanged(int));
}

void tst_AttributeTools::settersStoreAndPicksAnnounce()
{
    QFETCH(QString, tool);
    QFETCH(QPoint, at);
    QFETCH(QString, signal);
    auto t = makeTool(tool);
    // The temporary byte array lives until the end of this statement, long enough for the spy to
    // read the signature.
    QSignalSpy spy(t.get(), signal.toLatin1().constData());
    // Values set from outside are stored without a word.
    if (auto *c = qobject_cast<PlotColorTool *>(t.get())) {
        // The setters use 5 and 6 and the later pick is 7, so the pick always differs from what is
        // stored and must change the face.
        c->setColor1(5);
        c->setColor2(6);
        QCOMPARE(c->color1(), 5);
        QCOMPARE(c->color2(), 6);
    } else if (auto *p = qobject_cast<PlotPatternTool *>(t.get())) {
        p->setPattern1(5);
        p->setPattern2(6);
        QCOMPARE(p->pattern1(), 5);
    } else if (auto *l = qobject_cast<PlotLineStyleTool *>(t.get())) {
        l->setLineStyle(5);
        l->setLineWidth(6);
        QCOMPARE(l->lineStyle(), 5);
    } else if (auto *m = qobject_cast<PlotVarMarkerFillTool *>(t.get())) {
        m->setPattern(5);
        QCOMPARE(m->pattern(), 5);
    }
    // The spy was connected before the setters ran, so a count of zero shows that they did not
    // send the row's signal. A tool that announced its setters could loop with an owner that
    // answers the signal by setting the value.
    QCOMPARE(spy.count(), 0);
    const QImage before = face(t.get());
    // A pick in the popup is stored, announced once and shown.
    chooseAt(t.get(), at, 7);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    // QTRY_VERIFY evaluates the whole expression again until it holds or time runs out, so a new
    // image is grabbed on each attempt.
    QTRY_VERIFY(face(t.get()) != before);
}

void tst_AttributeTools::popupWithoutChoiceChangesNothing()
{
    auto t = makeTool(QStringLiteral("colour"));
    auto *c = static_cast<PlotColorTool *>(t.get());
    QSignalSpy spy(c, &PlotColorTool::color1Changed);
    // A pick of -1 stands for a popup closed without a choice. The tool has to swallow it: no
    // signal goes out, and colour 1 keeps the 9 from makeTool.
    chooseAt(c, QPoint(10, 6), -1);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(c->color1(), 9);
}

void tst_AttributeTools::markerPositionsBecomeIds()
{
    auto t = makeTool(QStringLiteral("marker"));
    auto *m = static_cast<PlotVarMarkerFillTool *>(t.get());
    QSignalSpy spy(m, &PlotVarMarkerFillTool::markerChanged);
    // The popup reports position 10, and both the signal and the stored marker must hold the id
    // 22. Passing the position on untranslated would give 10 and fail.
    chooseAt(m, QPoint(10, 10), 10);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 22);
    QCOMPARE(m->marker(), 22);
    QSignalSpy sizes(m, &PlotVarMarkerFillTool::markerSizeChanged);
    // Unlike the -1 of a colour popup, a marker size of -1 is passed on: the signal must go out
    // once.
    m->receiveMarkerSize(-1);
    QCOMPARE(sizes.count(), 1);
}

void tst_AttributeTools::lineFaces_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("inkRows");
    QTest::addColumn<bool>("gapInMiddle");
    // Ink rows inside the sample area, above its outline.
    QTest::newRow("mixed width shows no sample") << 0 << -1 << 0 << false;
    // A value of -1 for either style or width stands for a mixed selection, and one of them is
    // enough to leave the sample area empty.
    QTest::newRow("mixed style shows no sample") << -1 << 3 << 0 << false;
    QTest::newRow("no line shows None") << 8 << 5 << 5 << false;
    QTest::newRow("plain 1.0 line") << 0 << 2 << 1 << false;
    QTest::newRow("double line") << 0 << 11 << 2 << true;
    // Counts of 5 or more are read as a lower bound in lineFaces, smaller ones as exact. So this
    // frame may ink more than five rows, but the double line must ink exactly two.
    QTest::newRow("shadow frame") << 3 << 10 << 5 << false;
}

void tst_AttributeTools::lineFaces()
{
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(int, inkRows);
    QFETCH(bool, gapInMiddle);
    PlotLineStyleTool tool(nullptr);
    tool.setValues(style, width);
    tool.resize(tool.sizeHint());
    const QImage image = grabImage(&tool);
    // Inside the sample rectangle's outline.
    const QRect sample(QPoint(3, 5), QPoint(38, 18));
    // Counts rows that hold any ink, not pixels, so a plain horizontal line adds one however long
    // it is. The rectangle built from two corner points includes both, giving rows 5 to 18, and
    // bottom() is therefore part of the loop.
    int rows = 0;
    for (int y = sample.top(); y <= sample.bottom(); ++y)
        rows += inkCount(image, QRect(sample.left(), y, sample.width(), 1)) > 0 ? 1 : 0;
    if (inkRows >= 5)
        QVERIFY2(rows >= inkRows, qPrintable(QString::number(rows)));
    else
        QCOMPARE(rows, inkRows);
    if (gapInMiddle) {
        // Two lines with white between them in the middle column.
        QStringList column;
        // Turns the pixel column at x 20 into text, one character per row. A double line might
        // read ..#..#.., which matches the pattern of ink, white, ink; a single thick stroke such
        // as ..###.. does not.
        for (int y = sample.top(); y <= sample.bottom(); ++y)
            column << (image.pixel(20, y) != qRgb(255, 255, 255) ? "#" : ".");
        QVERIFY(column.join(QString()).contains(QRegularExpression(QStringLiteral("#\\.+#"))));
    }
    // The arrow heads of the width box are always there.
    QVERIFY(inkCount(image, QRect(QPoint(42, 7), QPoint(48, 17))) > 0);
}

void tst_AttributeTools::markerAndPatternFaces()
{
    PlotVarMarkerFillTool tool(nullptr);
    tool.resize(tool.sizeHint());
    const QRect marker(QPoint(4, 4), QPoint(20, 18));
    const QRect pattern(QPoint(29, 4), QPoint(45, 18));
    // A marker of -1 draws nothing, which gives a blank marker field to set against the inked ones
    // below.
    tool.setValues(-1, 0, 0, 0);
    QCOMPARE(inkCount(grabImage(&tool), marker), 0);
    tool.setValues(21, 0, 0, 0);
    const QImage bar = grabImage(&tool);
    QVERIFY(inkCount(bar, marker) > 0);
    tool.setValues(1, 0, 0, 0);
    // Comparing crops of the marker field alone keeps differences elsewhere on the face from
    // deciding the result.
    QVERIFY(grabImage(&tool).copy(marker) != bar.copy(marker));
    tool.setValues(1, 0, 0, 22);
    const QImage n = grabImage(&tool).copy(pattern);
    tool.setValues(1, 0, 0, 23);
    const QImage l = grabImage(&tool).copy(pattern);
    tool.setValues(1, 0, 0, 1);
    const QImage solid = grabImage(&tool).copy(pattern);
    QVERIFY(inkCount(n, n.rect()) > 0);
    QVERIFY(inkCount(l, l.rect()) > 0);
    QVERIFY(n != l);
    // The crops have the same size, so inequality means different pixels. All three pairs are
    // compared, so that no two of the patterns 22, 23 and 1 may look alike.
    QVERIFY(n != solid && l != solid);
}

void tst_AttributeTools::colourFaceTakesDefaultsForMissingColours()
{
    const QVector<QColor> colours = palette();
    PlotColorTool tool(colours, QString(), QString(), nullptr);
    tool.resize(tool.sizeHint());
    tool.initValues(-1, false, -1, false);
    const QImage image = grabImage(&tool);
    // With -1 the first colour falls back to palette entry 7 and the second to entry 0. The
    // sampled points lie inside the two fields, away from their edges.
    QCOMPARE(image.pixel(10, 8), colours.at(7).rgb());
    QCOMPARE(image.pixel(44, 18), colours.at(0).rgb());
    tool.initValues(300, true, 12, true);
    const QImage high = grabImage(&tool);
    // The number 300 lies beyond the palette and is drawn as entry 71, while 12 is in range and
    // used as it stands.
    QCOMPARE(high.pixel(10, 8), colours.at(71).rgb());
    QCOMPARE(high.pixel(44, 18), colours.at(12).rgb());
}

void tst_AttributeTools::interiorMenuEntries_data()
{
    QTest::addColumn<bool>("useSetValues");
    QTest::addColumn<int>("entries");
    // Both rows make the same two calls with the same arguments and differ in their order. The
    // later call decides whether the frame entry is there: setShowFrame last leaves two entries,
    // setValues last gives three.
    QTest::newRow("no frame entry") << false << 2;
    QTest::newRow("all three") << true << 3;
}

void tst_AttributeTools::interiorMenuEntries()
{
    QFETCH(bool, useSetValues);
    QFETCH(int, entries);
    PlotInteriorTool tool(nullptr);
    tool.resize(tool.sizeHint());
    tool.show();
    if (useSetValues) {
        tool.setShowFrame(true, false);
        tool.setValues(false, true, false);
    } else {
        tool.setValues(false, true, false);
        tool.setShowFrame(true, false);
    }
    QList<bool> checks;
    // The states are copied while the menu is open, so nothing has to reach for its actions after
    // the click.
    PopupWatcher watcher([&checks](QMenu *menu) {
        for (QAction *a : menu->actions())
            checks << a->isChecked();
    });
    QTest::mouseClick(&tool, Qt::LeftButton, Qt::NoModifier, QPoint(25, 12));
    QCOMPARE(watcher.opened, 1);
    QCOMPARE(watcher.titles.size(), entries);
    QCOMPARE(watcher.titles.first(), GetMenuString(MenuStrings::MenuStringId(274)));
    // mid() takes no more than the list holds, so a menu with too few entries fails the comparison
    // instead of reading past the end.
    QCOMPARE(checks.mid(0, 2), QList<bool>({false, true}));
}

void tst_AttributeTools::interiorStatesComeBackOnlyFromTheOwner()
{
    PlotInteriorTool tool(nullptr);
    tool.resize(tool.sizeHint());
    tool.show();
    tool.setValues(true, true, true);
    QSignalSpy spy(&tool, &PlotInteriorTool::showInteriorChanged);
    // Triggering the first entry flips its tick from on to off, and the signal carries that false.
    // The tool itself still answers true, because its state changes when the owner calls
    // setValues, not on the pick.
    PopupWatcher watcher([](QMenu *menu) { menu->actions().at(0)->trigger(); });
    QTest::mouseClick(&tool, Qt::LeftButton, Qt::NoModifier, QPoint(25, 12));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(tool.showInterior());
}

void tst_AttributeTools::lookAtIt()
{
    QWidget column;
    auto *layout = new QVBoxLayout(&column);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // release() gives up the smart pointer's ownership, and the layout makes each tool a child of
    // the column, which deletes it when the test ends.
    for (const char *kind : {"colour", "pattern", "line", "marker"})
        layout->addWidget(makeTool(QLatin1String(kind)).release());
    auto *interior = new PlotInteriorTool(nullptr);
    layout->addWidget(interior);
    column.show();
    saveGrab(&column, QStringLiteral("attribute_tools"));
    // Four tools of at least 24 pixels and an interior tool of 25 make 121. Spacing and margins
    // are zero, so gaps cannot help to reach the height.
    QVERIFY(column.height() >= 4 * 24 + 25);
}

// The test class is declared in a source file, so the generated moc code has to be included after
// it, as the line below does.
MP_TEST_MAIN(tst_AttributeTools)
#include "tst_attributetools.moc"
