/*
 * Drives the grid popups, the palette editor and the attribute pickers with keys, clicks and
 * rendered images. Many tests build a popup by kind name through makePopup, which collects its
 * signals as text. The choice tests run it in a real menu with runInMenu and compare the hover
 * cell, the report and the closing. Geometry and mark tests ask a widget for its cell frames and
 * read pixels from grabOf at those places. The last test draws the same marker, line, pattern or
 * colour with the plot's drawing code and compares that with the picker's picture.
 */
#include "shell/ProgramSettings.h"
#include "core/DashPatterns.h"
#include "core/DefaultColors.h"
#include "core/FillPatterns.h"
#include "core/Geometry.h"
#include "plot/canvas/Plot.h"
#include "plot/picture/MarkerSymbols.h"
#include "plot/settings/PlotTypes.h"
#include "plot/picture/PlotSymbols.h"
#include "plot/settings/PlotSettings.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/pickers/MarkerPickers.h"
#include "widgets/controls/ValuePicker.h"
#include "plot/settings/ArrowHead.h"
#include "plot/objects/LegendBoxObject.h"
#include "plot/objects/ObjectDrawing.h"
#include "richtext/MPLabel.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ColorPalettePopup.h"
#include "widgets/popups/LinePopups.h"
#include "widgets/popups/MarkerPopups.h"
#include "widgets/popups/NotationPopup.h"
#include "widgets/popups/PatternPopups.h"
#include "widgets/popups/ToolPopups.h"
#include "widgets/tools/AttributeTools.h"

#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <QApplication>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVector>

namespace
{

QVector<QColor> defaultColors()
{
    QVector<QColor> table;
    SetDefaultColorValues(table);
    return table;
}

// Built once, at first use, with the head of style n at index n, so a row of the arrow popup, an
// index here and a style are the same number. Being static, the list outlives the popups that are
// handed it.
const QVector<ArrowHead> &arrowHeads()
{
    static const QVector<ArrowHead> heads = [] {
        QVector<ArrowHead> list;
        for (int style = 0; style < ArrowHead::StyleCount; ++style)
            list << ArrowHead(style);
        return list;
    }();
    return heads;
}

const QVector<QString> &notationTexts()
{
    static const QVector<QString> texts{QStringLiteral("1e+3"), QStringLiteral("1E+3"),
                                        QStringLiteral("1\\u.\\n10\\u3")};
    return texts;
}

// A popup's action with every signal it has written into one list, so that a
// test sees what was reported and in which order.
struct Popup {
    std::unique_ptr<QWidgetAction> action;
    QStringList reports;
};

// Makes the popup that the data tables call kind and connects its signals to the list of reports.
// An unknown kind leaves the action null. The notation popup takes no title and the variable
// marker popup neither title nor colours, so those arguments have no effect there.
std::unique_ptr<Popup> makePopup(const QString &kind, int value, const QString &title = QString(),
                                 const QVector<QColor> &colors = defaultColors())
{
    auto popup = std::make_unique<Popup>();
    GridPopupAction *grid = nullptr;
    if (kind == QLatin1String("palette"))
        grid = new PlotColorPaletteAction(colors, value, title, nullptr);
    else if (kind == QLatin1String("lineStyle"))
        grid = new PlotLineStyleWidgetAction(value, title, nullptr);
    else if (kind == QLatin1String("lineWidth"))
        grid = new PlotLineWidthWidgetAction(value, title, nullptr);
    else if (kind == QLatin1String("lineWidth2"))
        grid = new PlotLineWidthWidget2Action(value, title, nullptr);
    else if (kind == QLatin1String("pattern"))
        grid = new PlotPatternWidgetAction(value, title, nullptr);
    else if (kind == QLatin1String("varPattern"))
        grid = new VarPatternWidgetAction(value, title, nullptr);
    else if (kind == QLatin1String("vsMarker"))
        grid = new VSMarkerWidgetAction(value, title, nullptr);
    else if (kind == QLatin1String("align"))
        grid = new AlignWidgetAction(value, title, nullptr);
    else if (kind == QLatin1String("object"))
        grid = new ObjectWidgetAction(value, title, nullptr);
    else if (kind == QLatin1String("arrow"))
        grid = new ArrowWidgetAction(arrowHeads(), value, true, title, nullptr);
    else if (kind == QLatin1String("arrowNoReverse"))
        grid = new ArrowWidgetAction(arrowHeads(), value, false, title, nullptr);
    else if (kind == QLatin1String("notation"))
        grid = new NotationWidgetAction(notationTexts(), value, nullptr);
    // The lambdas below keep this address. It stays good when the unique_ptr is returned, because
    // moving the pointer leaves the Popup itself where it is on the heap.
    Popup *target = popup.get();
    if (grid) {
        QObject::connect(grid, &GridPopupAction::currentValueChanged,
                         [target](int v) { target->reports << QStringLiteral("value %1").arg(v); });
        popup->action.reset(grid);
    } else if (kind == QLatin1String("varMarker")) {
        // The marker cell, size 27 and count 5.
        auto *marker = new PlotVarMarkerWidgetAction(value, 27, 5, nullptr);
        // The three signals go into one list under different words, so a report such as "size 27"
        // tells both the value and which signal carried it.
        QObject::connect(marker, &PlotVarMarkerWidgetAction::markerValueChanged,
                         [target](int v) { target->reports << QStringLiteral("marker %1").arg(v); });
        QObject::connect(marker, &PlotVarMarkerWidgetAction::markerSizeChanged,
                         [target](int v) { target->reports << QStringLiteral("size %1").arg(v); });
        QObject::connect(marker, &PlotVarMarkerWidgetAction::markerNumChanged,
                         [target](int v) { target->reports << QStringLiteral("num %1").arg(v); });
        popup->action.reset(marker);
    }
    return popup;
}

// Runs the action in a real menu as the pickers do. A timer finds the open
// popup and drives it; the answer is whether the menu then closed by itself.
// A menu that stays open is closed here, so that no test waits.
bool runInMenu(QWidgetAction *action, const std::function<void(GridPopupWidget *)> &drive)
{
    QMenu menu;
    menu.addAction(action);
    bool closedByItself = false;
    bool driven = false;
    // exec() below blocks, so the drive is queued beforehand and runs once the menu's own event
    // loop has started. If the menu is not the active popup or holds no grid, the lambda returns
    // early, driven stays false and the whole call answers false.
    QTimer::singleShot(0, &menu, [&] {
        if (QApplication::activePopupWidget() != &menu)
            return;
        auto *widget = menu.findChild<GridPopupWidget *>();
        if (!widget)
            return;
        // As the menu does when the pointer or the first key reaches the action.
        menu.setActiveAction(action);
        driven = true;
        drive(widget);
        // Read directly after the drive, while the two second timer cannot have stepped in, so a
        // menu closed by that timer is not taken for one that closed by itself.
        closedByItself = !menu.isVisible();
    });
    QTimer::singleShot(2000, &menu, [&] { menu.close(); });
    menu.exec(QPoint(40, 40));
    // The action belongs to the caller's Popup and is used again after this call, so it is taken
    // out before the menu is destroyed.
    menu.removeAction(action);
    return driven && closedByItself;
}

QPoint centreOf(GridPopupWidget *widget, int index)
{
    return widget->getCellFrame(index).center();
}

// The data tables name keys as words. A word that is not listed gives 0, the default of
// QHash::value().
int keyOf(const QString &name)
{
    static const QHash<QString, int> keys{{QStringLiteral("Up"), Qt::Key_Up},
                                          {QStringLiteral("Down"), Qt::Key_Down},
                                          {QStringLiteral("Left"), Qt::Key_Left},
                                          {QStringLiteral("Right"), Qt::Key_Right}};
    return keys.value(name);
}

// Pixels of one colour in a column of an image, between two rows.
int countInColumn(const QImage &image, int x, int top, int bottom, QRgb colour)
{
    // Both end rows are counted. The alpha byte is masked off on both sides, so a colour given as
    // 0 matches opaque black.
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
            ++count;
    return count;
}

QImage grabOf(QWidget *widget)
{
    // At its size hint the widget has room for the whole grid, so the cell frames it gives fall
    // inside the picture. The RGB32 format makes each pixel opaque, so it can be compared directly
    // with QColor::rgb().
    widget->resize(widget->sizeHint());
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// QtTest runs a slot once for each row that its _data partner adds, and runs slots without a
// partner once. The columns fetched in a test must match the names and types its partner declares.
class tst_GridPopups : public QObject
{
    Q_OBJECT

private slots:
    void arrowKeys_data();
    void arrowKeys();
    void clicks_data();
    void clicks();
    void choicesThatReportNothing_data();
    void choicesThatReportNothing();
    void titleBandGeometry_data();
    void titleBandGeometry();
    void sizeHints_data();
    void sizeHints();
    void paletteMarks_data();
    void paletteMarks();
    void paletteDefaultReachesOpenPalettes();
    void shortColorListsAreNeverReadPastTheirEnd();
    void lineStyleRows();
    void widthSamples();
    void markKindsByPixels();
    void varMarkerMarks();
    void arrowRows();
    void notationRows();
    void paletteEditorDrags_data();
    void paletteEditorDrags();
    void paletteEditorColourDialog();
    void paletteEditorShortList();
    void lookAtEveryPopup();
    void pickersDrawAsThePlot_data();
    void pickersDrawAsThePlot();
};

void tst_GridPopups::arrowKeys_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("hover");
    QTest::addColumn<QString>("report");

    // One column: Down from nothing is the first row, Up the last.
    QTest::newRow("line style down") << "lineStyle" << -1 << "Down" << 0 << "value 0";
    // Rows and styles are not the same numbers here. The last of the eleven rows is row 10, and it
    // stands for style 8, so the hover cell and the reported value are listed separately.
    QTest::newRow("line style up") << "lineStyle" << -1 << "Up" << 10 << "value 8";
    QTest::newRow("line width up") << "lineWidth" << -1 << "Up" << 11 << "value 11";
    QTest::newRow("line width2 up") << "lineWidth2" << -1 << "Up" << 9 << "value 9";
    QTest::newRow("notation down") << "notation" << -1 << "Down" << 0 << "value 0";
    QTest::newRow("notation up") << "notation" << -1 << "Up" << 2 << "value 2";
    // One column wraps at both ends.
    QTest::newRow("width down from last") << "lineWidth" << 11 << "Down" << 0 << "value 0";
    QTest::newRow("width up from first") << "lineWidth" << 0 << "Up" << 11 << "value 11";
    // Style 9 lies on row 8. Down therefore goes to row 9, which stands for style 10.
    QTest::newRow("style 9 down") << "lineStyle" << 9 << "Down" << 9 << "value 10";
    // A default of 40 has no row among the twelve. Up from there lands on row 0, unlike Up from
    // -1, which lands on row 11.
    QTest::newRow("width out of range up") << "lineWidth" << 40 << "Up" << 0 << "value 0";
    // Two dimensions from nothing: Right 0, Left N-2, Up N-1-C, Down C-1.
    QTest::newRow("pattern right") << "pattern" << -1 << "Right" << 0 << "value 0";
    // With 24 patterns in rows of 8 and a start at -1, Left gives -1 - 1 + 24 = 22, Up gives -1 -
    // 8 + 24 = 15, and Down gives -1 + 8 = 7.
    QTest::newRow("pattern left") << "pattern" << -1 << "Left" << 22 << "value 22";
    QTest::newRow("pattern up") << "pattern" << -1 << "Up" << 15 << "value 15";
    QTest::newRow("pattern down") << "pattern" << -1 << "Down" << 7 << "value 7";
    // This grid has three cells in a row, so Up gives -1 - 3 + 24 = 20 and Down gives 2.
    QTest::newRow("var pattern up") << "varPattern" << -1 << "Up" << 20 << "value 20";
    QTest::newRow("var pattern down") << "varPattern" << -1 << "Down" << 2 << "value 2";
    QTest::newRow("vs marker left") << "vsMarker" << -1 << "Left" << 58 << "value 58";
    // Sixty markers in rows of five: -1 - 5 + 60 = 54.
    QTest::newRow("vs marker up") << "vsMarker" << -1 << "Up" << 54 << "value 54";
    // The palette in colour indexes 8..71.
    QTest::newRow("palette left") << "palette" << -1 << "Left" << 70 << "value 70";
    QTest::newRow("palette right") << "palette" << -1 << "Right" << 8 << "value 8";
    // The steps are counted over 64 cells from 0, and 8 is added at the end. Up gives -1 - 8 + 64
    // = 55, which is colour 63, and Down gives cell 7, which is colour 15.
    QTest::newRow("palette up") << "palette" << -1 << "Up" << 63 << "value 63";
    QTest::newRow("palette down") << "palette" << -1 << "Down" << 15 << "value 15";
    // Colour 7 has no cell of its own, yet Right goes to 9, as if the walk had started on 8. From
    // -1 it would have gone to 8.
    QTest::newRow("palette black right") << "palette" << 7 << "Right" << 9 << "value 9";
    QTest::newRow("palette 71 right") << "palette" << 71 << "Right" << 8 << "value 8";
    // Wrapping keeps the column. Colour 8 is cell 0, and 0 - 8 + 64 = 56 is colour 64, the first
    // of the last row.
    QTest::newRow("palette 8 up") << "palette" << 8 << "Up" << 64 << "value 64";
    QTest::newRow("palette 64 down") << "palette" << 64 << "Down" << 8 << "value 8";
    // Cells of the Parts' tables.
    QTest::newRow("pattern 1 up") << "pattern" << 1 << "Up" << 17 << "value 17";
    // 17 + 8 = 25 is past the 24 cells, and 25 - 24 = 1 is the same column in the top row.
    QTest::newRow("pattern 17 down") << "pattern" << 17 << "Down" << 1 << "value 1";
    QTest::newRow("vs marker 4 down") << "vsMarker" << 4 << "Down" << 9 << "value 9";
    QTest::newRow("vs marker 57 down") << "vsMarker" << 57 << "Down" << 2 << "value 2";
    QTest::newRow("vs marker 59 right") << "vsMarker" << 59 << "Right" << 0 << "value 0";
    // The variable marker grid has 84 cells in rows of 12: markers in 0 to 59, sizes in 60 to 71,
    // counts in 72 to 83. The signal depends on where the walk ends. Down from 50 gives 62, a
    // size, while Down from 75 gives 87 - 84 = 3, a marker again.
    QTest::newRow("var marker 50 down") << "varMarker" << 50 << "Down" << 62 << "size 2";
    QTest::newRow("var marker 75 down") << "varMarker" << 75 << "Down" << 3 << "marker 3";
    // Without a marker the two directions part: Right lands on the first size cell, 60, and Left
    // on marker 58.
    QTest::newRow("var marker none right") << "varMarker" << -1 << "Right" << 60 << "size 0";
    QTest::newRow("var marker none left") << "varMarker" << -1 << "Left" << 58 << "marker 58";
    QTest::newRow("var marker 0 left") << "varMarker" << 0 << "Left" << 83 << "num 50";
    // A default past the grid never walks to a value without a cell.
    QTest::newRow("pattern past the grid left") << "pattern" << 100 << "Left" << 22 << "value 22";
    // 90 is treated as -1 is above, so Right gives 8 and Left gives 70.
    QTest::newRow("palette past the grid right") << "palette" << 90 << "Right" << 8 << "value 8";
    QTest::newRow("palette past the grid left") << "palette" << 90 << "Left" << 70 << "value 70";
}

void tst_GridPopups::arrowKeys()
{
    QFETCH(QString, kind);
    QFETCH(int, defaultValue);
    QFETCH(QString, key);
    QFETCH(int, hover);
    QFETCH(QString, report);

    auto popup = makePopup(kind, defaultValue, QStringLiteral("Title"));
    // -2 is neither a cell nor the -1 for no cell, so a drive that never ran cannot match an
    // expected value.
    int seen = -2;
    const bool closed = runInMenu(popup->action.get(), [&](GridPopupWidget *widget) {
        QTest::keyClick(widget, Qt::Key(keyOf(key)));
        // The hover cell is read between the two keys, so it shows where the arrow key led before
        // Return makes the choice.
        seen = widget->getHoverIndex();
        QTest::keyClick(widget, Qt::Key_Return);
    });
    QCOMPARE(seen, hover);
    QCOMPARE(popup->reports, QStringList{report});
    QVERIFY(closed);
}

void tst_GridPopups::clicks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("report");

    // Cells 22 and 23 show a text in place of a pattern, but they are chosen and reported by their
    // index like the rest.
    QTest::newRow("var pattern None") << "varPattern" << 22 << "value 22";
    QTest::newRow("var pattern Line") << "varPattern" << 23 << "value 23";
    QTest::newRow("pattern N") << "pattern" << 0 << "value 0";
    QTest::newRow("line style row 10") << "lineStyle" << 10 << "value 8";
    // Row 8 reports 9 because style 8 has its place in the last row, which moves the styles after
    // it up by one.
    QTest::newRow("line style row 8") << "lineStyle" << 8 << "value 9";
    QTest::newRow("line width Double") << "lineWidth" << 11 << "value 11";
    QTest::newRow("palette 20") << "palette" << 20 << "value 20";
    QTest::newRow("palette 71") << "palette" << 71 << "value 71";
    QTest::newRow("align 3") << "align" << 3 << "value 3";
    QTest::newRow("object 5") << "object" << 5 << "value 5";
    // Row 11 exists only in the popup made with the reverse entry. The next kind is made without
    // it and ends at row 10.
    QTest::newRow("arrow Reverse") << "arrow" << 11 << "value 11";
    QTest::newRow("arrow 4") << "arrowNoReverse" << 4 << "value 4";
    QTest::newRow("notation 1") << "notation" << 1 << "value 1";
    QTest::newRow("var marker symbol") << "varMarker" << 5 << "marker 5";
    QTest::newRow("var marker Bar") << "varMarker" << 59 << "marker 59";
    QTest::newRow("var marker size 27") << "varMarker" << 71 << "size 27";
    // The first two count cells are texts and report negative numbers, N as -1 and All as -2, so
    // neither can be mistaken for a number of markers.
    QTest::newRow("var marker N") << "varMarker" << 72 << "num -1";
    QTest::newRow("var marker All") << "varMarker" << 73 << "num -2";
    QTest::newRow("vs marker Bar") << "vsMarker" << 59 << "value 59";
}

void tst_GridPopups::clicks()
{
    QFETCH(QString, kind);
    QFETCH(int, index);
    QFETCH(QString, report);

    auto popup = makePopup(kind, -1, kind == QLatin1String("notation") ? QString() : QStringLiteral("Pick"));
    int hover = -2;
    const bool closed = runInMenu(popup->action.get(), [&](GridPopupWidget *widget) {
        // The index is whatever number getCellFrame takes. For the palette that is the colour
        // index, so 20 means the cell of colour 20 and not the twentieth cell.
        const QPoint point = centreOf(widget, index);
        QTest::mouseMove(widget, point);
        QTest::mouseClick(widget, Qt::LeftButton, {}, point);
        hover = widget->getHoverIndex();
    });
    QCOMPARE(popup->reports, QStringList{report});
    QCOMPARE(hover, index);
    QVERIFY(closed);
}

void tst_GridPopups::choicesThatReportNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("closes");

    QTest::newRow("title band y 15") << "pattern" << QPoint(30, 15) << true;
    // The title band takes 16 pixels, and y 16 still belongs to no cell. The first row of cells
    // begins at y 17.
    QTest::newRow("title band y 16") << "pattern" << QPoint(30, 16) << true;
    QTest::newRow("title text") << "align" << QPoint(40, 5) << true;
    QTest::newRow("var marker x 49") << "varMarker" << QPoint(49, 10) << true;
    // The labels of this popup stand left of its cells. At the height of the first marker row, x
    // 49 and x 50 are both still outside the first cell.
    QTest::newRow("var marker x 50") << "varMarker" << QPoint(50, 10) << true;
    // The rows are 24 pixels high, so y 130 falls in row 130 / 24 = 5, the sizes. At x 20 it meets
    // the label beside them and not a size.
    QTest::newRow("var marker label column") << "varMarker" << QPoint(20, 130) << true;
    // Past the widget the menu decides; nothing may be reported either way.
    QTest::newRow("outside the widget") << "pattern" << QPoint(-20, -20) << false;
    // Return with nothing under the keys.
    QTest::newRow("return without hover") << "lineStyle" << QPoint(-1, -1) << true;
}

void tst_GridPopups::choicesThatReportNothing()
{
    QFETCH(QString, kind);
    QFETCH(QPoint, point);
    QFETCH(bool, closes);

    // The default is 3 here, so an empty list also shows that Return without a hover cell does not
    // take the default as the choice.
    auto popup = makePopup(kind, 3, QStringLiteral("Title"));
    int hover = -2;
    const bool closed = runInMenu(popup->action.get(), [&](GridPopupWidget *widget) {
        // The point (-1, -1) stands for pressing Return. No mouse event is sent for it.
        if (point == QPoint(-1, -1)) {
            QTest::keyClick(widget, Qt::Key_Return);
        } else {
            QTest::mouseMove(widget, point);
            QTest::mouseClick(widget, Qt::LeftButton, {}, point);
        }
        hover = widget->getHoverIndex();
    });
    QVERIFY2(popup->reports.isEmpty(), qPrintable(popup->reports.join(QLatin1Char(','))));
    // -1 also proves that the drive ran, as hover started at -2.
    QCOMPARE(hover, -1);
    // When closes is false either outcome is accepted. It does not mean that the menu has to stay
    // open.
    if (closes)
        QVERIFY(closed);
}

void tst_GridPopups::titleBandGeometry_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("index");

    QTest::newRow("pattern 15") << "pattern" << 15 << -1;
    QTest::newRow("pattern 16") << "pattern" << 16 << -1;
    QTest::newRow("pattern 17") << "pattern" << 17 << 0;
    QTest::newRow("pattern 36") << "pattern" << 36 << 0;
    // Pattern rows are 20 pixels high: y 17 to 36 is the first row, and y 37 starts the second,
    // whose first cell is 8.
    QTest::newRow("pattern 37") << "pattern" << 37 << 8;
    QTest::newRow("line style 17") << "lineStyle" << 17 << 0;
    QTest::newRow("palette 16") << "palette" << 16 << -1;
    // The palette's first cell answers with colour index 8 and not with 0.
    QTest::newRow("palette 17") << "palette" << 17 << 8;
    // Arrow rows are 18 pixels high, so y 17 to 34 is row 0 and y 35 is already row 1.
    QTest::newRow("arrow 35") << "arrow" << 35 << 1;
}

void tst_GridPopups::titleBandGeometry()
{
    QFETCH(QString, kind);
    QFETCH(int, y);
    QFETCH(int, index);

    auto popup = makePopup(kind, -1, QStringLiteral("Title"));
    QWidget parent;
    auto *widget = qobject_cast<GridPopupWidget *>(popup->action->requestWidget(&parent));
    QVERIFY(widget);
    // x 3 lies in the first column of these grids, so only y decides the result.
    QCOMPARE(widget->getCellIndex(QPoint(3, y)), index);
    popup->action->releaseWidget(widget);
}

void tst_GridPopups::sizeHints_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("plain");
    QTest::addColumn<QSize>("titled");

    // A side is the number of cells times the cell size plus one pixel, as in 8 * 16 + 1 = 129 for
    // the palette. A title adds its 16 pixels to the height and leaves the width alone.
    QTest::newRow("palette") << "palette" << QSize(129, 129) << QSize(129, 145);
    QTest::newRow("line style") << "lineStyle" << QSize(81, 177) << QSize(81, 193);
    QTest::newRow("line width") << "lineWidth" << QSize(101, 193) << QSize(101, 209);
    QTest::newRow("line width2") << "lineWidth2" << QSize(101, 161) << QSize(101, 177);
    QTest::newRow("pattern") << "pattern" << QSize(161, 61) << QSize(161, 77);
    QTest::newRow("var pattern") << "varPattern" << QSize(181, 241) << QSize(181, 257);
    QTest::newRow("vs marker") << "vsMarker" << QSize(181, 289) << QSize(181, 305);
    // This popup takes no title, so both sizes are equal. The width is 50 for the labels, 12 * 36
    // for the cells and one more pixel, 483 in all. The height is 7 * 24 + 1 = 169.
    QTest::newRow("var marker") << "varMarker" << QSize(483, 169) << QSize(483, 169);
    QTest::newRow("align") << "align" << QSize(81, 121) << QSize(81, 137);
    QTest::newRow("object") << "object" << QSize(91, 49) << QSize(91, 65);
    QTest::newRow("arrow") << "arrow" << QSize(81, 217) << QSize(81, 233);
    // Leaving out the reverse row takes 18 pixels off: 12 * 18 + 1 = 217 against 11 * 18 + 1 =
    // 199.
    QTest::newRow("arrow without reverse") << "arrowNoReverse" << QSize(81, 199) << QSize(81, 215);
}

void tst_GridPopups::sizeHints()
{
    QFETCH(QString, kind);
    QFETCH(QSize, plain);
    QFETCH(QSize, titled);

    QWidget parent;
    auto untitled = makePopup(kind, -1);
    auto withTitle = makePopup(kind, -1, QStringLiteral("Title"));
    QWidget *a = untitled->action->requestWidget(&parent);
    QWidget *b = withTitle->action->requestWidget(&parent);
    QCOMPARE(a->sizeHint(), plain);
    QCOMPARE(b->sizeHint(), titled);
}

void tst_GridPopups::paletteMarks_data()
{
    QTest::addColumn<int>("defaultValue");
    QTest::addColumn<bool>("blackTwin");
    QTest::addColumn<int>("marked");

    // Colour 7 comes before the grid, which starts at 8, so it can be marked only through a grid
    // cell of the same colour. This row provides one at 15 and the next row provides none.
    QTest::newRow("black with a twin at 15") << 7 << true << 15;
    QTest::newRow("black without a twin") << 7 << false << -1;
    QTest::newRow("grid entry") << 20 << false << 20;
    QTest::newRow("none") << -1 << false << -1;
    // The table has 72 entries, so 72 is the first index past it and marks nothing.
    QTest::newRow("past the table") << 72 << false << -1;
    QTest::newRow("far past the table") << 100000 << false << -1;
}

void tst_GridPopups::paletteMarks()
{
    QFETCH(int, defaultValue);
    QFETCH(bool, blackTwin);
    QFETCH(int, marked);

    QVector<QColor> colors = defaultColors();
    // Keep every grid entry well away from black but the twin.
    for (int i = 8; i < 72; ++i)
        if (qMax(colors[i].red(), qMax(colors[i].green(), colors[i].blue())) <= 8)
            colors[i] = QColor(200, 200, 200);
    // Set after the loop above, which would turn the twin grey along with the other dark entries.
    if (blackTwin)
        colors[15] = Qt::black;
    PlotColorPalette palette(colors, defaultValue, QString(), nullptr);
    // Checks the index the palette names. The loop below then checks that the painted mark agrees
    // with it.
    QCOMPARE(palette.markedIndex(), marked);

    // The mark is the double frame: white just inside the cell edge, black inside that.
    const QImage image = grabOf(&palette);
    for (int index = 8; index < 72; ++index) {
        const QRect cell = palette.getCellFrame(index);
        // Both pixels are tested together, because the cell's own colour may be dark or pale and
        // could match one of the two by itself.
        const bool framed = (image.pixel(cell.left() + 2, cell.center().y()) & 0xFFFFFF) == 0 &&
                            (image.pixel(cell.left() + 1, cell.center().y()) & 0xFFFFFF) == 0xFFFFFF;
        // Each cell is compared, so a mark on a wrong or second cell fails as well as a missing
        // one.
        QVERIFY2(framed == (index == marked), qPrintable(QString::number(index)));
    }
    // Cells are filled with their own colours where they are hit.
    const QRect cell = palette.getCellFrame(30);
    QCOMPARE(image.pixel(cell.center() + QPoint(0, 5)), (colors.at(30)).rgb());
}

void tst_GridPopups::paletteDefaultReachesOpenPalettes()
{
    PlotColorPaletteAction action(defaultColors(), 20, QStringLiteral("Colour"), nullptr);
    QWidget parent;
    auto *palette = qobject_cast<PlotColorPalette *>(action.requestWidget(&parent));
    QVERIFY(palette);
    // Step 4 goes one cell to the right, from the default 20 to 21. This gives the palette a hover
    // cell, so the test can see the new default clear it again.
    palette->moveSelectedCell(4);
    QCOMPARE(palette->getHoverIndex(), 21);
    action.setDefaultValue(12);
    QCOMPARE(palette->getDefaultValue(), 12);
    QCOMPARE(palette->markedIndex(), 12);
    // A new default drops the hover cell, so the next arrow key starts from the new default and
    // not from where the last one ended.
    QCOMPARE(palette->getHoverIndex(), -1);
    // A widget made afterwards starts from the new value too.
    auto *later = qobject_cast<PlotColorPalette *>(action.requestWidget(&parent));
    QCOMPARE(later->getDefaultValue(), 12);
}

void tst_GridPopups::shortColorListsAreNeverReadPastTheirEnd()
{
    // A palette read from a damaged file may be short.
    const QVector<QColor> shortList = defaultColors().mid(0, 10);
    PlotColorPalette palette(shortList, 7, QStringLiteral("Short"), nullptr);
    const QImage image = grabOf(&palette);
    QCOMPARE(image.pixel(palette.getCellFrame(9).center()), (shortList.at(9)).rgb());
    // Entries the list lacks are drawn from the built-in table.
    QCOMPARE(image.pixel(palette.getCellFrame(40).center()), (defaultColors().at(40)).rgb());
    // Step 3 goes left over the start of the grid and wraps to 71, a colour the short list does
    // not have. The walk covers the whole grid and not just the entries that were handed in.
    palette.moveSelectedCell(3);
    QCOMPARE(palette.getHoverIndex(), 71);
}

void tst_GridPopups::lineStyleRows()
{
    // Styles 8, 9 and 10 lie on rows 10, 8 and 9. The styles before them keep their own number as
    // the row.
    QCOMPARE(PlotLineStyleWidget::mapLineStyleToMenu(8), 10);
    QCOMPARE(PlotLineStyleWidget::mapLineStyleToMenu(9), 8);
    // 11 is beyond the styles and is still given the last row. In the other direction row 12 does
    // not exist and gives style 0.
    QCOMPARE(PlotLineStyleWidget::mapLineStyleToMenu(11), 10);
    QCOMPARE(PlotLineStyleWidget::mapMenuToLineStyle(10), 8);
    QCOMPARE(PlotLineStyleWidget::mapMenuToLineStyle(12), 0);
    // Going from a row to its style and back must give the same row for all eleven, which means
    // that no two rows stand for one style.
    for (int row = 0; row < 11; ++row)
        QCOMPARE(PlotLineStyleWidget::mapLineStyleToMenu(PlotLineStyleWidget::mapMenuToLineStyle(row)), row);

    // Style 8 marks the "None" row, style 9 row 8: the dotted frame lies two
    // pixels inside the marked row and nowhere else.
    for (const auto &c : {qMakePair(8, 10), qMakePair(9, 8), qMakePair(-3, -1), qMakePair(12, -1)}) {
        // -3 and 12 belong to no row. Their expected row is -1, which no loop index equals, so a
        // dot anywhere fails the check.
        PlotLineStyleWidget widget(c.first, QString(), nullptr);
        const QImage image = grabOf(&widget);
        for (int row = 0; row < 11; ++row) {
            const QRect frame = widget.getCellFrame(row);
            // The frame's left edge is dotted: black on every other pixel.
            const int dots = countInColumn(image, frame.left() + 2, frame.top() + 3, frame.bottom() - 3, 0);
            QVERIFY2((dots > 0) == (row == c.second), qPrintable(QStringLiteral("%1 %2").arg(c.first).arg(row)));
        }
    }
}

void tst_GridPopups::widthSamples()
{
    PlotLineWidthWidget widget(-1, QString(), nullptr);
    const QImage image = grabOf(&widget);
    QVector<int> widths;
    for (int row = 0; row < 10; ++row) {
        const QRect frame = widget.getCellFrame(row);
        // x 25 crosses the sample line, so the black pixels counted in that column are the height
        // of the line as drawn.
        widths << countInColumn(image, 25, frame.top(), frame.bottom(), 0);
    }
    // "Hairline", "0.5" and "1.0" are one pixel; widths grow from there.
    QCOMPARE(widths.mid(0, 3), (QVector<int>{1, 1, 1}));
    // Neighbouring widths may come out equal in whole pixels, so a row only has to be no thinner
    // than the one before it. The last plain width must reach 5.
    for (int row = 3; row < 10; ++row)
        QVERIFY2(widths.at(row) >= widths.at(row - 1), qPrintable(QString::number(row)));
    QCOMPARE(widths.at(9), 5);
    // The shadow and double rows draw their shapes.
    const QRect shadow = widget.getCellFrame(10);
    QVERIFY(countInColumn(image, 25, shadow.top(), shadow.bottom(), 0) >= 2);
    const QRect twin = widget.getCellFrame(11);
    // The double row needs exactly two black pixels in the column, one for each of its lines. The
    // shadow row above only needs at least two.
    QCOMPARE(countInColumn(image, 25, twin.top(), twin.bottom(), 0), 2);

    PlotLineWidthWidget2 plain(-1, QString(), nullptr);
    // This variant has the ten plain widths only, without the shadow and double rows.
    QCOMPARE(plain.cellCount(), 10);
}

void tst_GridPopups::markKindsByPixels()
{
    // The expected highlight is read from the application's palette, because it depends on the
    // style and platform the test runs on.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Current, QPalette::Highlight);
    // The alignment popup highlights its default cell and nothing else.
    AlignWidget align(2, QString(), nullptr);
    QImage image = grabOf(&align);
    for (int cell = 0; cell < 6; ++cell) {
        const QRect frame = align.getCellFrame(cell);
        // Two pixels in from the corner the cell shows its background, so this pixel tells whether
        // the cell is filled with the highlight.
        const bool lit = image.pixel(frame.left() + 2, frame.top() + 2) == highlight.rgb();
        QVERIFY2(lit == (cell == 2), qPrintable(QString::number(cell)));
    }
    // A hover cell is highlighted as well, and the default -1 marks nothing.
    AlignWidget none(-1, QString(), nullptr);
    // selectCell takes a point in the widget and not a cell number, so the centre of the cell is
    // passed.
    none.selectCell(none.getCellFrame(5).center());
    image = grabOf(&none);
    for (int cell = 0; cell < 6; ++cell) {
        const QRect frame = none.getCellFrame(cell);
        QCOMPARE(image.pixel(frame.left() + 2, frame.top() + 2) == highlight.rgb(), cell == 5);
    }

    // The double frame of the patterns: white, then black, inside the outline.
    PlotPatternWidget pattern(9, QString(), nullptr);
    image = grabOf(&pattern);
    const QRect cell = pattern.getCellFrame(9);
    const int y = cell.center().y();
    QCOMPARE(image.pixel(cell.left(), y) & 0xFFFFFF, 0u);
    // The frame sits one pixel further in than the palette's mark, which is white at 1 and black
    // at 2 from the cell's edge. Here the white is at 2 and the black at 3.
    QCOMPARE(image.pixel(cell.left() + 2, y) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(image.pixel(cell.left() + 3, y) & 0xFFFFFF, 0u);
    // An unmarked cell of solid black: no white band inside its outline.
    const QRect other = pattern.getCellFrame(1);
    QVERIFY((image.pixel(other.left() + 3, other.top() + 3) & 0xFFFFFF) != 0 ||
            (image.pixel(other.left() + 2, other.center().y()) & 0xFFFFFF) != 0xFFFFFF);

    // The highlight hides the dotted frame when the default row is the hover row.
    ArrowWidget arrows(arrowHeads(), 3, false, QString(), nullptr);
    arrows.selectCell(arrows.getCellFrame(3).center());
    image = grabOf(&arrows);
    const QRect row = arrows.getCellFrame(3);
    // The dotted frame of a marked row would run through this column, two pixels inside the row.
    // Finding the highlight colour here shows which of the two wins.
    QCOMPARE(image.pixel(row.left() + 2, row.top() + 4), (highlight).rgb());
}

void tst_GridPopups::varMarkerMarks()
{
    // Size 27 marks cell 71; 30 has no cell; counts mark theirs.
    PlotVarMarkerWidget sized(4, 27, -2, nullptr);
    // Size index 11 is cell 60 + 11 = 71, and count index 1 is cell 72 + 1 = 73, the All cell that
    // stands for -2.
    QCOMPARE(sized.getSizeIndex(), 11);
    QCOMPARE(sized.getCountIndex(), 1);
    PlotVarMarkerWidget large(4, 30, 7, nullptr);
    // 30 gets index 12, one past the twelve size cells. Added to 60 that would be 72, the cell of
    // N, so the painting has to leave it out. A count of 7 has no cell and gives -1.
    QCOMPARE(large.getSizeIndex(), 12);
    QCOMPARE(large.getCountIndex(), -1);

    const auto framed = [](const QImage &image, const QRect &cell) {
        return (image.pixel(cell.left() + 3, cell.center().y()) & 0xFFFFFF) == 0 &&
               (image.pixel(cell.left() + 2, cell.center().y()) & 0xFFFFFF) == 0xFFFFFF;
    };
    QImage image = grabOf(&sized);
    QList<int> marked;
    // The shift by -2 takes back most of the offsets in framed: white is looked for on the left
    // edge of the cell frame and black one pixel to the right of it.
    for (int cell = 0; cell < 84; ++cell)
        if (framed(image, sized.getCellFrame(cell).translated(-2, 0)))
            marked << cell;
    QCOMPARE(marked, (QList<int>{4, 71, 73}));
    image = grabOf(&large);
    marked.clear();
    for (int cell = 0; cell < 84; ++cell)
        if (framed(image, large.getCellFrame(cell).translated(-2, 0)))
            marked << cell;
    // The 13th size has no cell, and never spills into the count row.
    QCOMPARE(marked, QList<int>{4});
}

void tst_GridPopups::arrowRows()
{
    ArrowWidget withReverse(arrowHeads(), -1, true, QString(), nullptr);
    ArrowWidget without(arrowHeads(), -1, false, QString(), nullptr);
    // Eleven heads and the reverse row. Without that row the count is that of the heads alone.
    QCOMPARE(withReverse.cellCount(), 12);
    QCOMPARE(without.cellCount(), 11);
    // A short list shows "Reverse" past its end; those rows still report their index.
    const QVector<ArrowHead> two{ArrowHead(1), ArrowHead(2)};
    ArrowWidget shortList(two, -1, false, QString(), nullptr);
    // The widget is clicked without a menu or an action, so the spy listens to the widget's own
    // signal.
    QSignalSpy spy(&shortList, &GridPopupWidget::currentValueChanged);
    const QPoint point = shortList.getCellFrame(6).center();
    QTest::mouseClick(&shortList, Qt::LeftButton, {}, point);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 6);
    // Style 1 draws a head: its row has more black than the plain line of style 0.
    const QImage image = grabOf(&without);
    // Counts the dark pixels of a whole row of the popup, adding 1 for each comparison that is
    // true.
    const auto inkOf = [&image](const QRect &row) {
        int ink = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = 0; x < 80; ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        return ink;
    };
    // Both rows contain the shaft, so the surplus comes from the head. The margin of 4 keeps a
    // stray pixel or two from passing for one.
    QVERIFY(inkOf(without.getCellFrame(1)) > inkOf(without.getCellFrame(0)) + 4);
}

void tst_GridPopups::notationRows()
{
    const QVector<QString> texts{QStringLiteral("1"), QStringLiteral("a much wider text")};
    NotationWidget widget(texts, 0, nullptr);
    // The expected width is measured from the wider text with the popup's own label font, since a
    // fixed number would depend on the fonts installed. All rows then take this width plus 10.
    const int wide = MPLabel(texts.at(1), MPStyleRun(NotationWidget::labelFont(), 7, 0))
                         .getSize(nullptr, 0, 0)
                         .width();
    QCOMPARE(widget.rowWidth(), wide + 10);
    QCOMPARE(widget.getCellFrame(1).width(), wide + 10);

    // A text of two lines makes every row tall enough for it.
    const QVector<QString> tall{QStringLiteral("1"), QStringLiteral("one\\rtwo")};
    NotationWidget twoLines(tall, -1, nullptr);
    // The height belongs to the widget and not to a row. The single line "1" therefore gets the
    // height that its two-line neighbour needs.
    QVERIFY(twoLines.rowHeight() > widget.rowHeight() + 8);

    // No texts: one pixel high, and nothing to report.
    const QVector<QString> none;
    NotationWidget empty(none, -1, nullptr);
    QCOMPARE(empty.sizeHint(), QSize(31, 1));
    QSignalSpy spy(&empty, &GridPopupWidget::currentValueChanged);
    // Down has no row to go to, and Return then has nothing to choose. Neither key may invent a
    // cell or send a signal.
    QTest::keyClick(&empty, Qt::Key_Down);
    QTest::keyClick(&empty, Qt::Key_Return);
    QCOMPARE(empty.getHoverIndex(), -1);
    QCOMPARE(spy.count(), 0);

    // The hover row is highlighted; its text takes the table's highlighted-text colour.
    widget.selectCell(widget.getCellFrame(1).center());
    const QImage image = grabOf(&widget);
    const QColor highlight = QGuiApplication::palette().color(QPalette::Current, QPalette::Highlight);
    // Read near the right end of the row, in the margin past the text, so the pixel is background
    // and not part of a letter.
    QCOMPARE(image.pixel(widget.getCellFrame(1).right() - 2, widget.getCellFrame(1).center().y()), (highlight).rgb());
}

void tst_GridPopups::paletteEditorDrags_data()
{
    QTest::addColumn<QList<QPoint>>("path");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<int>("target");

    // Gives the middle of a colour's cell in the editor, with cells of 24 pixels and colour 8
    // first. Colour 20 is number 12, so column 4 and row 1, at (4 * 24 + 12, 1 * 24 + 12) = (108,
    // 36).
    const auto at = [](int index) { return QPoint(((index - 8) % 8) * 24 + 12, ((index - 8) / 8) * 24 + 12); };
    QTest::newRow("10 onto 20") << QList<QPoint>{at(10), at(20), at(20)} << true << 20;
    // The target is set by the move, and a release back on the source cell still copies to 20. In
    // the next row the release falls outside the widget, and nothing is copied.
    QTest::newRow("10 over 20 back onto 10") << QList<QPoint>{at(10), at(20), at(10)} << true << 20;
    QTest::newRow("10 over 20 released outside") << QList<QPoint>{at(10), at(20), QPoint(400, 400)} << false << 20;
    // The cell where the drag began is not taken as a target, so there is none and colour 20 keeps
    // its value.
    QTest::newRow("10 released on 10") << QList<QPoint>{at(10), at(10), at(10)} << false << -1;
}

void tst_GridPopups::paletteEditorDrags()
{
    QFETCH(QList<QPoint>, path);
    QFETCH(bool, copied);
    QFETCH(int, target);

    ColorPaletteWidget widget;
    widget.resize(widget.sizeHint());
    QVector<QColor> colors = defaultColors();
    // A colour chosen to be recognised later. Finding it at 20 after the drag means that it was
    // copied from 10.
    colors[10] = QColor(1, 2, 3);
    widget.setColorList(colors);
    QTest::mousePress(&widget, Qt::LeftButton, {}, path.at(0));
    // The event is built by hand so that it carries the left button as held down, which is what
    // makes the movement a drag.
    QMouseEvent move(QEvent::MouseMove, path.at(1), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    QCOMPARE(widget.getDropTarget(), target);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, path.at(2));
    QCOMPARE(widget.getColorList().at(20) == QColor(1, 2, 3), copied);
    // The source keeps its colour, so a drag copies and does not swap. The target is forgotten at
    // the release, while the cell where the drag began stays selected.
    QCOMPARE(widget.getColorList().at(10), QColor(1, 2, 3));
    QCOMPARE(widget.getDropTarget(), -1);
    QCOMPARE(widget.getSelectedCell(), 10);
}

void tst_GridPopups::paletteEditorColourDialog()
{
    ColorPaletteWidget widget;
    widget.resize(widget.sizeHint());
    widget.setColorList(defaultColors());
    QColor answer(10, 20, 30);
    QColor offered;
    // The chooser is static and therefore shared by all palette editors. It replaces the colour
    // dialog, notes the colour offered and returns answer as it stands at that moment, so the test
    // can change the reply between double clicks.
    ColorPaletteWidget::setColorChooser([&](const QColor &initial, QWidget *) {
        offered = initial;
        return answer;
    });
    const QPoint cell12 = widget.getCellFrame(12).center();
    // Only the selected cell opens the dialog.
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, cell12);
    QCOMPARE(offered.isValid(), false);
    // This press and release select cell 12, and the double click after them finds it selected.
    QTest::mousePress(&widget, Qt::LeftButton, {}, cell12);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, cell12);
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, cell12);
    QCOMPARE(offered, defaultColors().at(12));
    QCOMPARE(widget.getColorList().at(12), answer);
    // A cancelled dialog changes nothing.
    answer = QColor();
    QTest::mouseDClick(&widget, Qt::LeftButton, {}, cell12);
    QCOMPARE(widget.getColorList().at(12), QColor(10, 20, 30));
    // The lambda refers to local variables of this test, so it must be taken out before they go
    // out of scope.
    ColorPaletteWidget::setColorChooser(nullptr);
}

void tst_GridPopups::paletteEditorShortList()
{
    ColorPaletteWidget widget;
    widget.resize(widget.sizeHint());
    const QVector<QColor> colors = defaultColors().mid(0, 10);
    widget.setColorList(colors);
    const QImage image = grabOf(&widget);
    // Entries 8 and 9 are shown; the cell of 10 stays background.
    QCOMPARE(image.pixel(widget.getCellFrame(9).center()), (colors.at(9)).rgb());
    // The editor leaves cells without an entry empty, where the colour palette popup draws them
    // from the built-in table.
    QCOMPARE(image.pixel(widget.getCellFrame(10).center()), (widget.palette().color(widget.backgroundRole())).rgb());
    // Copies to or from missing entries are refused.
    for (const auto &drag : {qMakePair(9, 20), qMakePair(20, 9)}) {
        QTest::mousePress(&widget, Qt::LeftButton, {}, widget.getCellFrame(drag.first).center());
        QMouseEvent move(QEvent::MouseMove, widget.getCellFrame(drag.second).center(), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
        QTest::mouseRelease(&widget, Qt::LeftButton, {}, widget.getCellFrame(drag.second).center());
        // Whole lists are compared, so this fails for a changed colour and also for a list that
        // was lengthened to reach entry 20.
        QCOMPARE(widget.getColorList(), colors);
    }
}

void tst_GridPopups::lookAtEveryPopup()
{
    QTemporaryDir folder;
    // The pictures are deleted with the folder unless MP_KEEP_GRABS is set to something, in which
    // case the path is printed at the end.
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_GRABS"));
    const QStringList kinds{"palette",    "lineStyle", "lineWidth", "lineWidth2", "pattern",
                            "varPattern", "vsMarker",  "varMarker", "align",      "object",
                            "arrow",      "notation"};
    QWidget parent;
    // Every popup side by side on one sheet, twice the size, to look at.
    QImage sheet(1300, 1500, QImage::Format_RGB32);
    sheet.fill(Qt::gray);
    QPainter sheetPainter(&sheet);
    QPoint place(8, 8);
    int rowHeight = 0;
    for (const QString &kind : kinds) {
        auto popup = makePopup(kind, kind == QLatin1String("palette") ? 20 : 2,
                               kind == QLatin1String("notation") ? QString() : QStringLiteral("Title"));
        auto *widget = qobject_cast<GridPopupWidget *>(popup->action->requestWidget(&parent));
        QVERIFY(widget);
        widget->resize(widget->sizeHint());
        // Steps the hover before the grab, so the picture is not that of an untouched popup.
        widget->moveSelectedCell(4);
        widget->moveCell(1);
        const QImage image = widget->grab().toImage();
        // On a screen with scaling the grab has more pixels than the widget has units, so the size
        // hint is multiplied by the ratio.
        QCOMPARE(image.size(), widget->sizeHint() * image.devicePixelRatio());
        QVERIFY(image.save(folder.filePath(kind + QStringLiteral(".png"))));
        const QImage large = image.scaled(image.size() * 2);
        // Pictures are placed from left to right, 8 pixels apart. One that would cross the right
        // edge starts a new line below the tallest of the current line. At ratio 1 the palette is
        // 258 wide when doubled, so the next picture starts at 8 + 258 + 8 = 274.
        if (place.x() + large.width() > sheet.width()) {
            place = QPoint(8, place.y() + rowHeight + 8);
            rowHeight = 0;
        }
        sheetPainter.drawImage(place, large);
        place.rx() += large.width() + 8;
        rowHeight = qMax(rowHeight, large.height());
    }
    // Painting on the sheet has to be finished before the sheet is saved.
    sheetPainter.end();
    QVERIFY(sheet.save(folder.filePath(QStringLiteral("sheet.png"))));
    if (!folder.autoRemove())
        qInfo("grabs in %s", qPrintable(folder.path()));
}

namespace
{

// The dark pixels of a marker as a mask cropped to their box: a picker's
// face may be grey where the plot's page is white.
QImage inkOf(const QImage &image, const QRect &within)
{
    // The box grows from nothing by joining one dark pixel after another. Because the mask is
    // cropped to it, comparing two masks compares shape and size but not the place within the
    // image.
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    QImage mask(box.size(), QImage::Format_Mono);
    // With no dark pixel the mask is a null image. Two such masks are equal, while one never
    // equals a mask that holds a drawing.
    if (box.isNull())
        return mask;
    // A new QImage has undefined contents, so the light pixels are written too and not only the
    // dark ones.
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            mask.setPixel(x, y, qGray(image.pixel(box.left() + x, box.top() + y)) < 128 ? 1 : 0);
    return mask;
}

// Marker id drawn by the plot itself at size 15 in a 36 x 24 cell, through
// the drawing of a built plot's markers.
QImage plotsMarker(int id)
{
    PlotSettings settings = GetMasterPlotSettings();
    const QRectF cell(0, 0, 36, 24);
    // The dimensions are set up for the cell first, because MapPoint below reads the port from
    // them.
    settings.initDimensions(cell);
    settings.variables[0].main.marker = short(id);
    settings.variables[0].main.markerSize = 15;
    settings.variables[0].main.lineColor = settings.variables[0].main.fillColor = 7;
    settings.generalOptions.markerThickness = 100;
    // The middle of the 36 x 24 cell is (18, 12). It is converted from page units to the plot's
    // fine coordinates, which is the form the marker point is given in.
    const QPointF at = MapPoint(QPointF(18, 12), settings.dimensions.portRect, settings.dimensions.getHiResPort());
    QImage image(36, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPlotSymbols(&painter, settings, GetDefaultColors(), {MarkerPt(at, 0)}, cell, 72);
    painter.end();
    return image;
}

} // namespace

void tst_GridPopups::pickersDrawAsThePlot_data()
{
    // The test chooses its branch by these very texts, partly by how they begin or end, so a name
    // must be changed in both places. A name that fits no branch falls through to the marker
    // comparison with the combo box.
    QTest::addColumn<QString>("picker");
    for (const char *picker : {"marker grid", "variable marker grid", "marker combo", "line style grid",
                               "fill pattern grid", "variable fill pattern grid", "line width grid",
                               "arrow head grid", "colour palette", "colour combo", "transparent colour combo",
                               "colour well", "line style tool"})
        QTest::newRow(picker) << QString::fromLatin1(picker);
}

// Every marker and line a picker offers looks as the plot will draw it:
// hollow markers hollow, filled ones filled, dashes as long as the plot's.
void tst_GridPopups::pickersDrawAsThePlot()
{
    QFETCH(QString, picker);
    // Mismatches are gathered and reported together at the end of a branch, so one run names all
    // the styles, widths or colours that differ.
    QStringList wrong;
    if (picker == QLatin1String("line style grid")) {
        PlotLineStyleWidget grid(-1, QString(), nullptr);
        const Plot plot(GetMasterPlotSettings(), PlotTypes::Line, nullptr);
        const QImage shown = grabOf(&grid);
        // Only ten rows are compared, since the last one, row 10, shows the word for no line.
        for (int row = 0; row < 10; ++row) {
            const QRect cell = grid.getCellFrame(row);
            const int style = PlotLineStyleWidget::mapMenuToLineStyle(row);
            // The plot's own line of that style: a legend sample's 65 units.
            QImage own(shown.size(), QImage::Format_RGB32);
            own.fill(Qt::white);
            {
                // The braces end the painter before the image is read. The same pattern returns in
                // the branches below.
                QPainter painter(&own);
                painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
                plot.drawDashedLine(&painter, style, 72, QPointF(7, cell.y() + 8), QPointF(72, cell.y() + 8));
            }
            // A narrow strip around the line at y + 8, reaching 2 pixels past both of its ends, so
            // a line that is too long is noticed as well as wrong dashes.
            const QRect band(5, cell.y() + 6, 70, 5);
            if (inkOf(shown, band) != inkOf(own, band))
                wrong << QStringLiteral("style %1").arg(style);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("lines unlike the plot's: ") + wrong.join(QLatin1Char(' '))));
        return;
    }
    if (picker == QLatin1String("line width grid")) {
        // Each width's sample is the line a drawing object of that
        // thickness strokes between the same two points; the shadow's is
        // the frame of a box of that thickness.
        PlotLineWidthWidget grid(-1, QString(), nullptr);
        const QImage shown = grabOf(&grid);
        const QVector<QColor> &colors = GetDefaultColors();
        for (int thickness = 0; thickness < grid.cellCount(); ++thickness) {
            const QRect cell = grid.getCellFrame(thickness);
            Attributes attributes;
            attributes.lineThickness = short(thickness);
            const QVector<QPointF> line{QPointF(8, cell.y() + 8), QPointF(43, cell.y() + 8)};
            QImage own(shown.size(), QImage::Format_RGB32);
            own.fill(Qt::white);
            {
                QPainter painter(&own);
                // The shadow is not a stroke of some width but the frame of a box, so it is drawn
                // by the box function. The other widths, the double one included, are strokes.
                if (thickness == ShadowThickness)
                    drawAttributedBox(&painter, QRectF(5, cell.y() + 4, 41, 7), attributes, colors, 72);
                else
                    strokeObjectOutline(&painter, line, false,
                                        ObjectPaint(attributes, colors, 72, getPointListFrame(line), false));
            }
            // The band ends at x 49, left of the label text, and leaves out the row's top and
            // bottom pixel lines.
            const QRect band(2, cell.y() + 1, 48, cell.height() - 2);
            if (inkOf(shown, band) != inkOf(own, band))
                wrong << QString::number(thickness);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("widths unlike the plot's: ") + wrong.join(QLatin1Char(' '))));
        return;
    }
    if (picker == QLatin1String("colour palette")) {
        // The colour a cell shows is the colour a box filled with the
        // colour the cell reports takes on the plot.
        const QVector<QColor> &colors = GetDefaultColors();
        PlotColorPalette palette(colors, -1, QString(), nullptr);
        // Grabbed before the clicks below, so no hover mark from them gets into the picture.
        const QImage shown = grabOf(&palette);
        QSignalSpy spy(&palette, &GridPopupWidget::currentValueChanged);
        // The grid's cells are the colour indexes from 8 on.
        for (int cell = 8; cell < 8 + palette.cellCount(); ++cell) {
            const QRect frame = palette.getCellFrame(cell);
            QVERIFY(frame.isValid());
            spy.clear();
            QTest::mouseClick(&palette, Qt::LeftButton, {}, frame.center());
            if (spy.count() != 1) {
                // A cell that stays silent or reports twice is noted and skipped, because there is
                // then no single value to draw with.
                wrong << QStringLiteral("cell %1 reports nothing").arg(cell);
                continue;
            }
            Attributes attributes;
            // Fill pattern 1 is solid, so the brush shows the fore colour alone and one pixel is
            // enough to compare.
            attributes.fillPattern = 1;
            attributes.penPattern = 0;
            attributes.foreColor = short(spy.at(0).at(0).toInt());
            QImage own(frame.size(), QImage::Format_RGB32);
            own.fill(Qt::white);
            {
                QPainter painter(&own);
                const QRectF box(QPointF(0, 0), frame.size());
                painter.fillRect(box, ObjectPaint(attributes, colors, 72, box, false).fillBrush);
            }
            if (shown.pixel(frame.center()) != own.pixel(own.rect().center()))
                wrong << QString::number(cell);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("colours unlike the plot's: ") + wrong.join(QLatin1Char(' '))));
        return;
    }
    if (picker == QLatin1String("line style tool")) {
        // The tool's face shows its style and thickness as a line object
        // drawn across its sample box, the shadow as a box's frame in it.
        const QVector<QColor> &colors = GetDefaultColors();
        // The two points are opposite corners and both belong to the rectangle, which is 36 x 14
        // pixels. It keeps the tool's own border out of the comparison.
        const QRect inside(QPoint(3, 5), QPoint(38, 18));
        // A few styles are tried with all the thicknesses, as the tool has to show both values in
        // one sample.
        for (int style : {0, 1, 5, 10}) {
            for (int thickness = 0; thickness <= DoubleThickness; ++thickness) {
                PlotLineStyleTool tool(nullptr);
                tool.setValues(style, thickness);
                const QImage shown = grabOf(&tool);
                Attributes attributes;
                attributes.lineStyle = short(style);
                attributes.lineThickness = short(thickness);
                const QVector<QPointF> line{QPointF(5, 12), QPointF(37, 12)};
                QImage own(shown.size(), QImage::Format_RGB32);
                own.fill(Qt::white);
                {
                    QPainter painter(&own);
                    if (thickness == ShadowThickness)
                        drawAttributedBox(&painter, QRectF(6, 8, 29, 7), attributes, colors, 72);
                    else
                        strokeObjectOutline(&painter, line, false,
                                            ObjectPaint(attributes, colors, 72, getPointListFrame(line), false));
                }
                if (inkOf(shown, inside) != inkOf(own, inside))
                    wrong << QStringLiteral("style %1 width %2").arg(style).arg(thickness);
                // When MP_PICTURE_DIR is set, the tool's face is saved at four times its size for
                // each combination, also where the two agree.
                if (qEnvironmentVariableIsSet("MP_PICTURE_DIR"))
                    shown.scaled(shown.size() * 4).save(qEnvironmentVariable("MP_PICTURE_DIR") +
                                                        QStringLiteral("/line-tool-%1-%2.png").arg(style).arg(thickness));
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("samples unlike the plot's: ") + wrong.join(QStringLiteral(", "))));
        return;
    }
    if (picker.endsWith(QLatin1String("colour combo")) || picker == QLatin1String("colour well")) {
        // A picker set to a colour index shows the colour a box filled
        // with that index takes on the plot.
        const QVector<QColor> &colors = GetDefaultColors();
        for (int index = 0; index < colors.size(); ++index) {
            std::unique_ptr<QWidget> widget;
            QRect field;
            if (picker == QLatin1String("colour well")) {
                auto *well = new PlotColorWell(colors, index, true, nullptr);
                widget.reset(well);
                // This first grab only brings the widget to its size hint. The value field is
                // computed from that size, so it must come before the next line. The picture
                // itself is taken later.
                grabOf(well);
                field = well->rect().adjusted(7, 8, -7, -8);
            } else {
                auto *combo = picker.startsWith(QLatin1String("transparent")) ? new ColorCombo2 : new ColorCombo;
                widget.reset(combo);
                combo->setColorList(colors);
                combo->initValues(index, true);
                grabOf(combo);
                field = ValuePicker::valueRect(combo);
            }
            // The comparison below trims 2 pixels from each side. With more than 4 in both
            // directions something is left to compare, and two empty images cannot pass as equal.
            QVERIFY(field.width() > 4 && field.height() > 4);
            const QImage shown = grabOf(widget.get());
            Attributes attributes;
            attributes.fillPattern = 1;
            attributes.penPattern = 0;
            attributes.foreColor = short(index);
            const QRectF box(QPointF(0, 0), field.size());
            QImage own(field.size(), QImage::Format_RGB32);
            own.fill(Qt::white);
            {
                QPainter painter(&own);
                painter.fillRect(box, ObjectPaint(attributes, colors, 72, box, false).fillBrush);
            }
            // The field's middle, clear of any frame a light colour gets.
            if (shown.copy(field.adjusted(2, 2, -2, -2)) != own.copy(own.rect().adjusted(2, 2, -2, -2)))
                wrong << QString::number(index);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("colours unlike the plot's: ") + wrong.join(QLatin1Char(' '))));
        return;
    }
    if (picker == QLatin1String("arrow head grid")) {
        // Each row is the one-point line object with that head between the
        // same two points: the head, then the shaft it leaves.
        ArrowWidget grid(arrowHeads(), -1, false, QString(), nullptr);
        const QImage shown = grabOf(&grid);
        Attributes attributes;
        attributes.lineThickness = 2;
        const ObjectPaint paint(attributes, GetDefaultColors(), 72, QRectF(), false);
        for (int style = 0; style < arrowHeads().size(); ++style) {
            const QRect cell = grid.getCellFrame(style);
            // The two points are made anew for each row and are not const. paintArrow receives
            // them first, and the shaft is stroked between whatever they hold afterwards, so the
            // order of the two calls matters.
            QPointF start(7, cell.y() + 9);
            QPointF end(72, cell.y() + 9);
            QImage own(shown.size(), QImage::Format_RGB32);
            own.fill(Qt::white);
            {
                QPainter painter(&own);
                painter.setBrush(paint.penBrush);
                arrowHeads().at(style).paintArrow(&painter, start, end, paint.outlinePen(), 72);
                strokeObjectOutline(&painter, {start, end}, false, paint);
            }
            // The whole width of the row is compared, so both the head and the end of the shaft
            // count.
            const QRect band(0, cell.y() + 1, 80, cell.height() - 2);
            if (inkOf(shown, band) != inkOf(own, band))
                wrong << QString::number(style);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("arrows unlike the plot's: ") + wrong.join(QLatin1Char(' '))));
        return;
    }
    if (picker.endsWith(QLatin1String("pattern grid"))) {
        // Each swatch inside its outline is the pattern as a box or a
        // column of the plot fills a rectangle of its size at the page's
        // corner, where the pattern's tiles start.
        const bool variable = picker.startsWith(QLatin1String("variable"));
        std::unique_ptr<GridPopupWidget> grid;
        if (variable)
            grid.reset(new VarPatternWidget(-1, QString(), nullptr));
        else
            grid.reset(new PlotPatternWidget(-1, QString(), nullptr));
        const QImage shown = grabOf(grid.get());
        for (int pattern = 0; pattern < 24; ++pattern) {
            // The cells that carry a text instead of a pattern.
            if (variable ? pattern >= 22 : pattern == 0)
                continue;
            const QRect cell = grid->getCellFrame(pattern);
            // The reference is filled at the origin while the swatch lies somewhere in the grid.
            // They can only agree when the picker starts the tiles of each swatch at that swatch's
            // own corner.
            const QRect box(QPoint(0, 0), cell.size());
            QImage own(cell.size(), QImage::Format_RGB32);
            own.fill(Qt::white);
            {
                QPainter painter(&own);
                painter.fillRect(box, variable ? getVarFillPattern(pattern, Qt::black, Qt::white, 72, box)
                                               : getFillPattern(pattern, Qt::black, Qt::white, 72, box));
            }
            const QRect inside = cell.adjusted(1, 1, -1, -1);
            // Here the exact pixels are compared and not a cropped mask, since a pattern that is
            // shifted by a pixel has to count as different.
            if (shown.copy(inside) != own.copy(box.adjusted(1, 1, -1, -1))) {
                wrong << QString::number(pattern);
                if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
                    const QString dir = qEnvironmentVariable("MP_PICTURE_DIR");
                    shown.copy(inside).scaled(inside.size() * 4).save(dir + QStringLiteral("/%1-%2-picker.png").arg(picker).arg(pattern));
                    own.copy(box.adjusted(1, 1, -1, -1)).scaled(inside.size() * 4).save(dir + QStringLiteral("/%1-%2-plot.png").arg(picker).arg(pattern));
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("patterns unlike the plot's: ") + wrong.join(QLatin1Char(' '))));
        return;
    }
    QImage sheet;
    std::unique_ptr<QWidget> widget;
    if (picker == QLatin1String("marker grid"))
        widget.reset(new VSMarkerWidget(-1, QString(), nullptr));
    else if (picker == QLatin1String("variable marker grid"))
        widget.reset(new PlotVarMarkerWidget(-1, 6, 1, nullptr));
    if (widget)
        sheet = grabOf(widget.get());
    // Stays null for the marker combo, as qobject_cast of a null pointer gives null. The loop then
    // uses the combo's value field in place of a cell.
    auto *grid = qobject_cast<GridPopupWidget *>(widget.get());
    for (int id = 0; id < 60; ++id) {
        if (id == 21) // the bar choice is a text
            continue;
        QImage shown;
        QRect cell;
        if (grid) {
            // A marker's id is not its place in the popup. The id is turned into a position first,
            // and the plain marker grid orders its cells differently again, so it needs a second
            // step.
            const int position = getMarkerToPosition(id);
            const int index = picker == QLatin1String("marker grid") ? getVSMarkerToPosition(position) : position;
            // Four pixels are taken off each side, so the cell's outline and a mark frame inside
            // it are not counted as part of the marker.
            cell = grid->getCellFrame(index).adjusted(4, 4, -4, -4);
            shown = sheet;
        } else {
            // A new combo for each marker, so no state is left from the one before.
            MarkerTypeCombo combo;
            combo.initValues(id, true);
            shown = grabOf(&combo);
            cell = ValuePicker::valueRect(&combo);
        }
        const QImage own = plotsMarker(id);
        // Only the dark shape is compared, so it does not matter that the picker and the plot
        // place the marker at different points.
        const QImage a = inkOf(shown, cell), b = inkOf(own, own.rect());
        if (a != b) {
            wrong << QString::number(id);
            if (qEnvironmentVariableIsSet("MP_PICTURE_DIR")) {
                const QString dir = qEnvironmentVariable("MP_PICTURE_DIR");
                a.scaled(a.size() * 4).save(dir + QStringLiteral("/%1-%2-picker.png").arg(picker).arg(id));
                b.scaled(b.size() * 4).save(dir + QStringLiteral("/%1-%2-plot.png").arg(picker).arg(id));
            }
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("markers unlike the plot's: ") + wrong.join(QLatin1Char(' '))));
}

MP_TEST_MAIN(tst_GridPopups)
#include "tst_gridpopups.moc"
