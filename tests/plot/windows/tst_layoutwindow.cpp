// The page-layout window: its records, Arrange Layout, the background and
// plot-size dialogs, and the window's own behaviour.

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/MessageCatcher.h"
#include "plot/windows/PlotLayoutDefaults.h"
#include "core/MPException.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/LayoutArrangeDialog.h"
#include "plot/windows/LayoutBackgroundDialog.h"
#include "plot/windows/LayoutObjSizeDialog.h"
#include "plot/windows/LayoutRecords.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"
#include "widgets/tools/AttributeTools.h"

#include <QCheckBox>
#include <QDataStream>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

// Fetched anew on each call, so a test sees the window that is current after createNewLayoutWin()
// has run.
LayoutWindow *layout()
{
    return GetLayoutWindow();
}

// Runs the writer against a stream in memory and hands back what it wrote. QDataStream is
// big-endian by default, so the hex text in the tests reads in the order of the fields, high byte
// first.
QByteArray bytesOf(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    write(out);
    return bytes;
}

// A shown plot window of a type; its position counted from the end of the
// plot-window list is 0 while it is the newest.
PlotWindow *newPlot(int type)
{
    PlotWindow *window = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), type,
                                                 false, false);
    window->getPlot()->getPlotSettings().plotType = type;
    return window;
}

// The arrangement's cases are told on a page of 612 x 792 points.
void setLetterPage()
{
    // The dimensions are copied, changed and handed back through doResizePlot(). Frame, port and
    // plot rectangle are made equal, so the cells of an arrangement start at the page's corner, 0,
    // 0.
    Plot *page = layout()->getPlot();
    PlotDimensions dims = page->getPlotSettings().dimensions;
    dims.windowFrame = dims.portRect = dims.plotRect = QRectF(0, 0, 612, 792);
    page->doResizePlot(dims, false);
}

// The page rectangle in points that a layout object's plot frame takes.
QRectF frameOf(int n)
{
    // Objects are counted from 1. getPLObjFrame() fills both rectangles; only the frame is wanted
    // here, the axis rectangle is dropped.
    Plot *page = layout()->getPlot();
    QRectF axis;
    QRectF frame;
    page->getNthLayoutObject(n)->getPLObjFrame(page, axis, frame);
    return frame;
}

// Runs the dialog that the window opens through the test's hand.
struct DialogHand {
    // The hook lasts as long as this object does, so the hand must be a named variable that is
    // still alive when the window opens its dialog; an unnamed temporary would clear the hook
    // again at once. Each hand ends its dialog itself, with accept() or reject().
    explicit DialogHand(std::function<void(QDialog &)> hand) { DataDialogRunner::setHook(std::move(hand)); }
    ~DialogHand() { DataDialogRunner::setHook(nullptr); }
};

// Looks a widget up by its object name and type. The warning puts the missing name into the log,
// because the callers use the result without testing it.
template <class T>
T *child(QDialog &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s in the dialog", name);
    return found;
}

// Types as a user does: the edit's textEdited signal follows.
void typeInto(QDialog &dialog, const char *name, const QString &text)
{
    // The old text is taken out by editing, not with setText(), which emits no textEdited. For an
    // empty text keyClicks() sends nothing, so the deletion is then the whole edit.
    QLineEdit *edit = child<QLineEdit>(dialog, name);
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

} // namespace


// Qt Test runs each private slot as a test, once for each row of its _data function where there is
// one. All but a few tests work on the one layout window of the application, so what a test leaves
// there (objects, undo steps, paper, units) would reach the next one if init() did not put it
// back. Plot windows are made by the tests themselves and closed in cleanup().
class tst_LayoutWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first init(), which already needs the layout window to exist. The
    // false passed to setEnglishOrMetric() chooses inches.
    void initTestCase()
    {
        QVERIFY(app()->createNewLayoutWin(false));
        app()->setEnglishOrMetric(false);
    }
    // The state that the tests start from: no objects, an empty undo stack, an unchanged window,
    // inches and upright Letter paper. Several tests compare with absolute counts, such as an undo
    // count of 0 or 1, and so depend on this reset.
    void init()
    {
        layout()->setWindowChanged(false);
        layout()->resetToDefaults();
        // A test may leave centimetres behind, as when a dialog is accepted with them chosen; the
        // dialogs' texts in the next test are told in inches.
        app()->setEnglishOrMetric(false);
        // Assigning the paper changes just the set-up record. The signal on the next line makes
        // the page take its size from it; without it the page would keep the paper of the test
        // before, for example a landscape A4.
        GetPageSetup(1) = PaperSize(QPageSize::Letter, QPageLayout::Portrait, QMargins());
        emit app()->sendPlotUpdate();
    }
    // Runs after a failed test as well. The list can hold cleared pointers and windows of other
    // kinds; the cast gives null for both and they are passed over. Changes are discarded, so that
    // closing a plot does not ask about saving.
    void cleanup()
    {
        DataDialogRunner::setHook(nullptr);
        for (const QPointer<QWidget> &w : GetPlotWindowList())
            if (auto *plot = qobject_cast<PlotWindow *>(w.data()))
                plot->closeWindow(MP::DiscardChanges);
    }

    void defaultArrangementBytes();
    void plotListTitles_data();
    void plotListTitles();
    void badRecordsChangeNothing_data();
    void badRecordsChangeNothing();

    void arrange_data();
    void arrange();
    void arrangeIsOneUndoStep();
    void arrangeWithoutObjectsDoesNothing();
    void arrangeFromAFileWithNoRows();

    void arrangeDialogUnits();
    void arrangeDialogRows_data();
    void arrangeDialogRows();
    void arrangeDialogMargins_data();
    void arrangeDialogMargins();
    void arrangeDialogCancel();

    void backgroundCancelPushesNothing();
    void backgroundOkPushesEvenUnchanged();
    void backgroundShowsThePagePalette();

    void objectSizeOrientation_data();
    void objectSizeOrientation();
    void objectSizeFrameTyping();
    void objectSizeAutoAxisKeepsSize();
    void objectSizeNegativeValues();
    void objectSizeUnitsRedrawAll();

    void pageFollowsThePaper();
    void closeHidesAndKeeps();
    void newLayoutAsks_data();
    void newLayoutAsks();
    void dataToolsAreOff();
    void addPlotWithABoxSelected();
    void printsOnePageOfThePaper();
    void pageFrameFollowsTheLineWidth_data();
    void pageFrameFollowsTheLineWidth();
    void twoPlotsOnAPatternedPage();
    void showLayoutPlotsShowsThePlacedOnes();
    void aChangedPlacedPlotUpdatesTheShownPage();
    void aTurnedPaperUpdatesEveryPlot_data();
    void aTurnedPaperUpdatesEveryPlot();
    void firstShowPlacesTheWindow_data();
    void firstShowPlacesTheWindow();
};

// Pins the byte layout of the record: a 4-byte tag, then 16-bit version, rows, columns and the two
// margins, then one byte for the fixed aspect, 15 bytes in all. Both margins are 25, hence 0019
// twice. The record read back starts from zeros and false, so each field has to come from the
// stream.
void tst_LayoutWindow::defaultArrangementBytes()
{
    const PlotArrangment a(2, 1, 25, 25, true);
    const QByteArray bytes = bytesOf([&](QDataStream &out) { a.writeToStream(out, 20); });
    QCOMPARE(bytes.toHex(), QByteArray("f00000470001000200010019001901"));
    PlotArrangment back(0, 0, 0, 0, false);
    QDataStream in(bytes);
    back.readFromStream(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QVERIFY(back == a);
}

// QDataStream writes a string as a 32-bit count of bytes followed by UTF-16 text. "Plot 2" has 6
// characters, 12 bytes, hence 0000000c. A null string has the count ffffffff and no text, which
// keeps it apart from an empty one with the count 0.
void tst_LayoutWindow::plotListTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("lengthBytes");
    QTest::newRow("empty") << QString(QLatin1String("")) << QByteArray("00000000");
    QTest::newRow("null") << QString() << QByteArray("ffffffff");
    QTest::newRow("text") << QStringLiteral("Plot 2") << QByteArray("0000000c");
}

void tst_LayoutWindow::plotListTitles()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, lengthBytes);
    const LayoutPlotListItem item(3, 7, title);
    const QByteArray bytes = bytesOf([&](QDataStream &out) { item.writeToStream(out, 20); });
    // The fixed part takes 14 bytes: the tag 4, the version 2, the object number 4 and the plot
    // key 4. The title's count therefore begins at offset 14.
    QCOMPARE(bytes.left(14).toHex(), QByteArray("f00000480001000000030000000") + "7");
    QCOMPARE(bytes.mid(14, 4).toHex(), lengthBytes);
    LayoutPlotListItem back;
    // A title that differs from those in the rows, so that a read which left the title alone would
    // show.
    back.m_title = QStringLiteral("before");
    QDataStream in(bytes);
    back.readFromStream(in);
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(back.m_layoutObjectNumber, 3);
    QCOMPARE(back.m_plotKey, 7);
    // QString counts a null and an empty string as equal, so this compares the text only; the
    // difference between the two is pinned by the count in the bytes above.
    QCOMPARE(back.m_title, title.isNull() ? QString() : title);
    QVERIFY(back.m_title.isEmpty() == title.isEmpty());
}

// Each row spoils one thing, the version (error 10) or the tag (error 9). The wrong tag is the tag
// of the other record kind. The fields behind it hold values unlike those of the test's objects,
// so a reader that stored them before its check would be noticed.
void tst_LayoutWindow::badRecordsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("arrangement");
    QTest::newRow("arrangement version 2") << QByteArray::fromHex("f00000470002000300040005000600") << 10 << true;
    QTest::newRow("arrangement wrong tag") << QByteArray::fromHex("f00000480001000300040005000600") << 9 << true;
    QTest::newRow("list item version 2") << QByteArray::fromHex("f0000048000200000001000000020000000000")
                                         << 10 << false;
    QTest::newRow("list item wrong tag") << QByteArray::fromHex("f0000047000100000001000000020000000000")
                                         << 9 << false;
}

void tst_LayoutWindow::badRecordsChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    QFETCH(bool, arrangement);
    PlotArrangment a(2, 1, 25, 25, true);
    LayoutPlotListItem item(-1, -1, QStringLiteral("kept"));
    QDataStream in(bytes);
    // Stays 0 if nothing is thrown, which no row expects, so a record that is accepted by mistake
    // fails as well.
    int thrown = 0;
    try {
        if (arrangement)
            a.readFromStream(in);
        else
            item.readFromStream(in);
    } catch (const MPException &e) {
        thrown = e.errorId;
    }
    QCOMPARE(thrown, error);
    // Both objects are compared in each row, also the one that was not read; the one that was must
    // still hold the values it was built with.
    QVERIFY(a == PlotArrangment(2, 1, 25, 25, true));
    QCOMPARE(item.m_layoutObjectNumber, -1);
    QCOMPARE(item.m_plotKey, -1);
    QCOMPARE(item.m_title, QStringLiteral("kept"));
}

// Margins are in hundredths of an inch and a point is 1/72 inch, so 25 becomes 18 points. Each
// margin is taken off both sides of a cell. An object's cell is given here in points; a null
// rectangle stands for an object that is to stay where it is.
void tst_LayoutWindow::arrange_data()
{
    // Rows, columns, horizontal and vertical margin, fixed aspect.
    QTest::addColumn<QVector<int>>("arrangement");
    // Object kinds: 0 an empty position, 6 a pie plot, 8 a polar plot.
    QTest::addColumn<QVector<int>>("objects");
    QTest::addColumn<QVector<QRectF>>("cells");
    // Two rows on 792 points give cells 396 high: 612 - 36 = 576 wide and 396 - 36 = 360 high, the
    // second one beginning at 396 + 18 = 414.
    QTest::newRow("2 x 1, two objects") << QVector<int>{2, 1, 25, 25, 0} << QVector<int>{0, 0}
                                        << QVector<QRectF>{{18, 18, 576, 360}, {18, 414, 576, 360}};
    // Two columns on 612 points give cells 306 wide: 306 - 36 = 270, the second beginning at 306 +
    // 18 = 324. The third object finds no cell left and must not move.
    QTest::newRow("1 x 2, three objects")
        << QVector<int>{1, 2, 25, 25, 0} << QVector<int>{0, 0, 0}
        << QVector<QRectF>{{18, 18, 270, 756}, {324, 18, 270, 756}, QRectF()};
    // Cells are 306 x 264. The margins 4 and 44 are 2.88 and 31.68 points, rounded to 3 and 32,
    // which leaves 300 x 200 at 3, 32. With the fixed aspect the empty position becomes a square
    // of 200, centred: 3 + (300 - 200) / 2 = 53.
    QTest::newRow("ratio 1 in a 300 x 200 cell")
        << QVector<int>{3, 2, 4, 44, 1} << QVector<int>{0} << QVector<QRectF>{{53, 32, 200, 200}};
    // The fixed aspect is off in this row and the polar one, yet these plots may not be stretched.
    // The rectangle is the cell, not the expected frame; arrange() checks how the frame lies
    // inside it.
    QTest::newRow("pie keeps its ratio") << QVector<int>{2, 1, 25, 25, 0} << QVector<int>{6}
                                         << QVector<QRectF>{{18, 18, 576, 360}};
    QTest::newRow("polar keeps its ratio") << QVector<int>{2, 1, 25, 25, 0} << QVector<int>{8}
                                           << QVector<QRectF>{{18, 18, 576, 360}};
}

// Fills the page with the row's objects, arranges them and compares the frames. Empty positions
// must match their cell exactly, real plots are tested for ratio, fit and centre instead.
void tst_LayoutWindow::arrange()
{
    QFETCH(QVector<int>, arrangement);
    QFETCH(QVector<int>, objects);
    QFETCH(QVector<QRectF>, cells);
    Plot *page = layout()->getPlot();
    setLetterPage();
    double ratio = 1;
    for (int kind : objects) {
        if (kind == 0) {
            page->AddPlotToLayout(-1);
        } else {
            PlotWindow *plot = newPlot(kind);
            // An object left selected would change what the next call does: a selected empty
            // position takes the plot into itself and a selected box turns it away. With nothing
            // selected the plot is added as an object of its own.
            page->doClearSelection(1, false);
            page->AddPlotToLayout(0);
            const QRectF port = plot->getPlot()->getPlotSettings().dimensions.portRect;
            // The ratio comes from the plot's own window, not from a number in the row, so the
            // test holds whatever default size the plot type has.
            ratio = port.width() / port.height();
        }
    }
    QCOMPARE(page->countLayoutObjects(), objects.size());
    // Taken before the arrangement, and for the last object only; that is enough because the
    // object without a cell is the last one in its row.
    const QRectF untouched = frameOf(objects.size());
    page->doArrangeLayout(PlotArrangment(short(arrangement.at(0)), short(arrangement.at(1)), short(arrangement.at(2)),
                                         short(arrangement.at(3)), arrangement.at(4) != 0));
    for (int n = 1; n <= objects.size(); ++n) {
        const QRectF cell = cells.at(n - 1);
        const QRectF frame = frameOf(n);
        if (cell.isNull()) {
            QCOMPARE(frame, untouched);
        } else if (objects.at(n - 1) == 0) {
            QCOMPARE(frame, cell);
        } else {
            // Fitted into the cell with the plot's own ratio, centred.
            QVERIFY(qAbs(ratio - 1) > 0.05);
            // The check before this one keeps the ratio away from 1, where a plain square would
            // pass for the plot's own ratio.
            QVERIFY2(qAbs(frame.width() / frame.height() - ratio) < 1e-6,
                     qPrintable(QStringLiteral("%1 against %2").arg(frame.width() / frame.height()).arg(ratio)));
            // The largest fit touches the cell on at least one pair of sides. Which pair depends
            // on whether the plot is wider or narrower in proportion than the cell.
            QVERIFY(qFuzzyCompare(frame.width(), cell.width()) || qFuzzyCompare(frame.height(), cell.height()));
            QVERIFY(qAbs(frame.center().x() - cell.center().x()) < 1e-6);
            QVERIFY(qAbs(frame.center().y() - cell.center().y()) < 1e-6);
        }
    }
}

// However many objects are moved, the arrangement is one step: a single undo must bring both
// frames back, and a single redo must place both again.
void tst_LayoutWindow::arrangeIsOneUndoStep()
{
    Plot *page = layout()->getPlot();
    setLetterPage();
    page->AddPlotToLayout(-1);
    page->AddPlotToLayout(-1);
    const QRectF first = frameOf(1);
    const QRectF second = frameOf(2);
    // Counted after the two objects were added, so that whatever steps adding them pushed do not
    // enter the comparison.
    const int steps = layout()->undoStack()->count();
    page->doArrangeLayout(PlotArrangment(2, 1, 25, 25, false));
    QCOMPARE(layout()->undoStack()->count(), steps + 1);
    QCOMPARE(layout()->undoStack()->undoText(), QStringLiteral("Arrange Layout"));
    QVERIFY(layout()->isWindowChanged());
    QVERIFY(frameOf(1) != first);
    layout()->undoStack()->undo();
    QCOMPARE(frameOf(1), first);
    QCOMPARE(frameOf(2), second);
    layout()->undoStack()->redo();
    QCOMPARE(frameOf(2), QRectF(18, 414, 576, 360));
}

// With nothing to place, the command leaves no undo step and does not mark the window changed.
void tst_LayoutWindow::arrangeWithoutObjectsDoesNothing()
{
    layout()->getPlot()->doArrangeLayout(PlotArrangment(2, 1, 25, 25, true));
    QCOMPARE(layout()->undoStack()->count(), 0);
    QVERIFY(!layout()->isWindowChanged());
}

void tst_LayoutWindow::arrangeFromAFileWithNoRows()
{
    // Counts read from a file are not checked; the page still has a cell,
    // and the dialog's OK turns them into 1.
    Plot *page = layout()->getPlot();
    setLetterPage();
    page->AddPlotToLayout(-1);
    // Zero rows and columns are treated as one of each. With zero margins that single cell is the
    // whole page, 612 x 792.
    page->doArrangeLayout(PlotArrangment(0, 0, 0, 0, false));
    QCOMPARE(frameOf(1), QRectF(0, 0, 612, 792));
    // Put straight into the window, in the way a loaded record would be, so the dialog opens with
    // the count of 0 and shows it unaltered. Only OK raises it to 1.
    layout()->setPlotArrangment(PlotArrangment(0, 0, 25, 25, false));
    const DialogHand hand([](QDialog &dialog) {
        QCOMPARE(child<QLineEdit>(dialog, "numRowsEdit")->text(), QStringLiteral("0"));
        dialog.accept();
    });
    layout()->arrangePlots();
    QCOMPARE(layout()->getPlotArrangment().m_rows, short(1));
    QCOMPARE(layout()->getPlotArrangment().m_columns, short(1));
    // One cell with margins of 18 points: 612 - 36 = 576 and 792 - 36 = 756.
    QCOMPARE(frameOf(1), QRectF(18, 18, 576, 756));
}

// Margins are stored in hundredths of an inch whichever unit is shown. 25 shows as 0.25 inch and,
// times 2.54, as 0.63 cm. The 1.5 cm typed is 0.5906 inch and is stored as 59, while the margin
// that was not typed must still be exactly 25 after its trip through both units. OK also keeps
// centimetres as the program's unit.
void tst_LayoutWindow::arrangeDialogUnits()
{
    PlotArrangment a(2, 1, 25, 25, true);
    ArrangeLayout dialog(a, nullptr);
    QCOMPARE(child<QLineEdit>(dialog, "hMarginEdit")->text(), QStringLiteral("0.25"));
    child<QRadioButton>(dialog, "cmButton")->click();
    QCOMPARE(child<QLineEdit>(dialog, "hMarginEdit")->text(), QStringLiteral("0.63"));
    child<QRadioButton>(dialog, "inchButton")->click();
    QCOMPARE(child<QLineEdit>(dialog, "vMarginEdit")->text(), QStringLiteral("0.25"));
    child<QRadioButton>(dialog, "cmButton")->click();
    typeInto(dialog, "hMarginEdit", QStringLiteral("1.5"));
    dialog.accept();
    QCOMPARE(a.m_hMargin, short(59));
    QCOMPARE(a.m_vMargin, short(25));
    QVERIFY(IsMetricUnits());
}

// Text that is no number, and numbers below 1, give 1. Large ones stop at 32767, because the
// member is a short: 70000 cut to 16 bits would come out as 4464. The last row does not fit a
// 32-bit int either and must stop at the same end.
void tst_LayoutWindow::arrangeDialogRows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("rows");
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("abc") << "abc" << 1;
    QTest::newRow("-3") << "-3" << 1;
    QTest::newRow("4") << "4" << 4;
    QTest::newRow("70000 stops at the 16-bit end") << "70000" << 32767;
    QTest::newRow("beyond 32 bits") << "99999999999" << 32767;
}

// The same text goes into both edits, so rows and columns are held to the same rule.
void tst_LayoutWindow::arrangeDialogRows()
{
    QFETCH(QString, typed);
    QFETCH(int, rows);
    PlotArrangment a(2, 1, 25, 25, true);
    ArrangeLayout dialog(a, nullptr);
    typeInto(dialog, "numRowsEdit", typed);
    typeInto(dialog, "numColumnsEdit", typed);
    dialog.accept();
    QCOMPARE(int(a.m_rows), rows);
    QCOMPARE(int(a.m_columns), rows);
}

// Unlike the counts, a margin may be 0 or negative: -0.1 inch is stored as -10. 1000 inches would
// be 100000 hundredths and stop at 32767.
void tst_LayoutWindow::arrangeDialogMargins_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("minus a tenth") << "-0.1" << -10;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("half an inch") << "0.5" << 50;
    QTest::newRow("beyond 16 bits") << "1000" << 32767;
}

void tst_LayoutWindow::arrangeDialogMargins()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    PlotArrangment a(2, 1, 25, 25, true);
    ArrangeLayout dialog(a, nullptr);
    typeInto(dialog, "vMarginEdit", typed);
    dialog.accept();
    QCOMPARE(int(a.m_vMargin), stored);
    // The margin that was not typed must not be affected by the other one's limits.
    QCOMPARE(int(a.m_hMargin), 25);
}

// Cancel must take back more than the two edits: clicking the centimetre button switches the unit
// too, and after reject() the program has to be in inches again. The objects on the page and the
// undo stack stay as they were.
void tst_LayoutWindow::arrangeDialogCancel()
{
    const PlotArrangment kept = layout()->getPlotArrangment();
    layout()->getPlot()->AddPlotToLayout(-1);
    const QRectF before = frameOf(1);
    const int steps = layout()->undoStack()->count();
    const DialogHand hand([](QDialog &dialog) {
        typeInto(static_cast<QDialog &>(dialog), "hMarginEdit", QStringLiteral("1"));
        typeInto(dialog, "numRowsEdit", QStringLiteral("5"));
        child<QRadioButton>(dialog, "cmButton")->click();
        dialog.reject();
    });
    layout()->arrangePlots();
    QVERIFY(layout()->getPlotArrangment() == kept);
    QCOMPARE(frameOf(1), before);
    QCOMPARE(layout()->undoStack()->count(), steps);
    QVERIFY(!IsMetricUnits());
}

// The tool's signal is emitted by hand in place of a click on a colour. The dialog takes the
// colour into its working copy, and the window's own background is touched only through OK.
void tst_LayoutWindow::backgroundCancelPushesNothing()
{
    const Attributes before = layout()->getBackground();
    const DialogHand hand([](QDialog &dialog) {
        auto &background = static_cast<LayoutBackground &>(dialog);
        emit background.colorTool()->color1Changed(12);
        QCOMPARE(background.workingCopy().foreColor, short(12));
        dialog.reject();
    });
    layout()->editLayoutBackground();
    QVERIFY(layout()->getBackground() == before);
    QCOMPARE(layout()->undoStack()->count(), 0);
    QVERIFY(!layout()->isWindowChanged());
}

// OK pushes a step without comparing old and new, so the count is 1 although nothing was edited.
// The second dialog changes two attributes and still adds a single step, which one undo takes back
// as a whole.
void tst_LayoutWindow::backgroundOkPushesEvenUnchanged()
{
    const Attributes before = layout()->getBackground();
    {
        const DialogHand hand([](QDialog &dialog) { dialog.accept(); });
        layout()->editLayoutBackground();
    }
    QCOMPARE(layout()->undoStack()->count(), 1);
    QVERIFY(layout()->getBackground() == before);
    {
        const DialogHand hand([](QDialog &dialog) {
            auto &background = static_cast<LayoutBackground &>(dialog);
            // Two different tools of the dialog write to the same working copy; the second signal
            // must not undo what the first one set.
            emit background.patternTool()->pattern2Changed(5);
            emit background.lineStyleTool()->lineWidthChanged(4);
            dialog.accept();
        });
        layout()->editLayoutBackground();
    }
    QCOMPARE(layout()->undoStack()->count(), 2);
    QCOMPARE(layout()->getBackground().fillPattern, short(5));
    QCOMPARE(layout()->getBackground().lineThickness, short(4));
    layout()->undoStack()->undo();
    QVERIFY(layout()->getBackground() == before);
}

// The page can have a colour table of its own. Entry 20 is set to a colour that makes the table
// differ from the default one, and the dialog's colour tool has to draw that entry from the page's
// table.
void tst_LayoutWindow::backgroundShowsThePagePalette()
{
    QVector<QColor> colors = layout()->getPlot()->getColorTable();
    QVERIFY(colors.size() > 20);
    colors[20] = QColor(1, 2, 3);
    QVERIFY(colors != GetDefaultColors());
    layout()->getPlot()->setColorTable(colors);
    Attributes working = layout()->getBackground();
    working.foreColor = 20;
    LayoutBackground dialog(layout(), working, nullptr);
    // The tool is drawn into an image and searched for the exact colour; a single pixel of it is
    // enough.
    const QImage face = dialog.colorTool()->grab().toImage();
    bool found = false;
    for (int y = 0; y < face.height() && !found; ++y)
        for (int x = 0; x < face.width() && !found; ++x)
            found = face.pixelColor(x, y) == QColor(1, 2, 3);
    QVERIFY(found);
}

void tst_LayoutWindow::objectSizeOrientation_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK turns the page") << true;
    QTest::newRow("Cancel keeps it") << false;
}

// The sizes on the labels are the paper's, in inches: 558 / 72 = 7.75 and 738 / 72 = 10.25.
// Landscape swaps them at once, but the paper itself is turned only by OK.
void tst_LayoutWindow::objectSizeOrientation()
{
    QFETCH(bool, ok);
    LayoutObjSizeRecord record;
    LayoutObjSize dialog(record, nullptr);
    // Letter inside the page set-up's margins: 558 x 738 points.
    QCOMPARE(child<QLabel>(dialog, "xSizeLbl")->text(), QStringLiteral("7.75"));
    QCOMPARE(child<QLabel>(dialog, "ySizeLbl")->text(), QStringLiteral("10.25"));
    child<QRadioButton>(dialog, "landscapeButton")->click();
    QCOMPARE(child<QLabel>(dialog, "xSizeLbl")->text(), QStringLiteral("10.25"));
    QCOMPARE(child<QLabel>(dialog, "ySizeLbl")->text(), QStringLiteral("7.75"));
    // The click alone must leave the paper upright; otherwise Cancel would have something to put
    // back.
    QCOMPARE(GetPageSetup(1).getOrientation(), QPageLayout::Portrait);
    if (ok)
        dialog.accept();
    else
        dialog.reject();
    QCOMPARE(GetPageSetup(1).getOrientation(), ok ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Typing a frame size moves the choice from axis size to frame size, but does not end "same as
// plot": that is a separate choice and the record keeps it. Sizes are stored in hundredths of an
// inch, so the 2 typed becomes 200.
void tst_LayoutWindow::objectSizeFrameTyping()
{
    LayoutObjSizeRecord record;
    record.sameAsPlotWindow = true;
    record.useFrameSize = false;
    LayoutObjSize dialog(record, nullptr);
    QVERIFY(child<QRadioButton>(dialog, "useAxisRadioButton")->isChecked());
    typeInto(dialog, "yFrameSizeEdit", QStringLiteral("2"));
    QVERIFY(child<QRadioButton>(dialog, "useFrameRadioButton")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "sameAsPlotButton")->isChecked());
    dialog.accept();
    QVERIFY(record.useFrameSize);
    QVERIFY(record.sameAsPlotWindow);
    QCOMPARE(record.frameSize.height(), 200.0);
}

// A size of 0 means automatic, and "auto" and an empty edit both say so. With both axis sides
// automatic nothing would be left to give the size, so the former 300 x 200 is kept.
void tst_LayoutWindow::objectSizeAutoAxisKeepsSize()
{
    LayoutObjSizeRecord record;
    record.sameAsPlotWindow = false;
    record.axisSize = QSizeF(300, 200);
    record.frameSize = QSizeF(400, 300);
    LayoutObjSize dialog(record, nullptr);
    QCOMPARE(child<QLineEdit>(dialog, "xAxisSizeEdit")->text(), QStringLiteral("3.000"));
    typeInto(dialog, "xAxisSizeEdit", QStringLiteral("auto"));
    typeInto(dialog, "yAxisSizeEdit", QString());
    typeInto(dialog, "xFrameSizeEdit", QStringLiteral("auto"));
    dialog.accept();
    QCOMPARE(record.axisSize, QSizeF(300, 200));
    // One side of the frame left: the other follows the ratio.
    QCOMPARE(record.frameSize, QSizeF(0, 300));
}

// The origin may lie off the page, so -0.5 inch is stored as -50. A size cannot be negative and
// becomes 0, that is automatic, in the working copy already while typing and not just on OK. The
// height of 200 is not touched.
void tst_LayoutWindow::objectSizeNegativeValues()
{
    LayoutObjSizeRecord record;
    record.sameAsPlotWindow = false;
    record.origin = QPointF(10, 10);
    record.axisSize = QSizeF(300, 200);
    LayoutObjSize dialog(record, nullptr);
    typeInto(dialog, "xOriginEdit", QStringLiteral("-0.5"));
    typeInto(dialog, "xAxisSizeEdit", QStringLiteral("-0.5"));
    QCOMPARE(dialog.workingCopy().axisSize.width(), 0.0);
    dialog.accept();
    QCOMPARE(record.origin.x(), -50.0);
    QCOMPARE(record.axisSize, QSizeF(0, 200));
}

// Changing the unit must rewrite all six edits and both labels: 2.54 inches is 6.4516 cm, shown as
// 6.452, and the paper's width of 7.75 inches shows as 19.68. A size of 0 reads "auto" in either
// unit.
void tst_LayoutWindow::objectSizeUnitsRedrawAll()
{
    LayoutObjSizeRecord record;
    record.origin = QPointF(100, 50);
    record.axisSize = QSizeF(200, 0);
    record.frameSize = QSizeF(254, 100);
    LayoutObjSize dialog(record, nullptr);
    const char *const edits[] = {"xOriginEdit", "yOriginEdit", "xAxisSizeEdit",
                                 "yAxisSizeEdit", "xFrameSizeEdit", "yFrameSizeEdit"};
    const QStringList inches{"1.000", "0.500", "2.000", "auto", "2.540", "1.000"};
    const QStringList centimetres{"2.540", "1.270", "5.080", "auto", "6.452", "2.540"};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(child<QLineEdit>(dialog, edits[i])->text(), inches.at(i));
    child<QRadioButton>(dialog, "cmButton")->click();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(child<QLineEdit>(dialog, edits[i])->text(), centimetres.at(i));
    QCOMPARE(child<QLabel>(dialog, "xSizeLbl")->text(), QStringLiteral("19.68"));
    QCOMPARE(child<QLabel>(dialog, "ySizeLbl")->text(), QStringLiteral("26.04"));
    // Switching units changes the texts only; the values behind them must not be rounded through
    // what is displayed.
    QVERIFY(dialog.workingCopy() == record);
}

void tst_LayoutWindow::pageFollowsThePaper()
{
    // The new paper is put into the record and announced with the signal, the same two steps that
    // init() takes.
    GetPageSetup(1) = PaperSize(QPageSize::A4, QPageLayout::Landscape, QMargins());
    emit app()->sendPlotUpdate();
    const QRect paper = GetPageSetup(1).getRect();
    QVERIFY(paper.width() > paper.height());
    const PlotDimensions &dims = layout()->getPlot()->getPlotSettings().dimensions;
    QCOMPARE(dims.portRect, QRectF(0, 0, paper.width(), paper.height()));
    QCOMPARE(dims.plotRect, dims.portRect);

    // A plot's page-size edit that turns the page reaches it the same way.
    GetPageSetup(1).setOrientation(QPageLayout::Portrait);
    Plot *page = layout()->getPlot();
    page->AddPlotToLayout(-1);
    // The runner stands in for the dialogs that a plot opens. It answers only the request for an
    // object's size and returns false for other kinds. The runner that was set before is handed
    // back here and put in place again afterwards, so that later tests do not get this one.
    PlotOptionDialogs::Runner before = PlotOptionDialogs::setRunner([](PlotOptionDialogs::Request &r) {
        if (r.kind != PlotOptionDialogs::Kind::LayoutObjectSize)
            return false;
        LayoutObjSize dialog(*r.layoutSize, nullptr);
        dialog.findChild<QRadioButton *>(QStringLiteral("landscapeButton"))->click();
        dialog.accept();
        return true;
    });
    QVERIFY(page->editLayoutObject(page->findNthLayoutEntry(1)));
    PlotOptionDialogs::setRunner(before);
    QCOMPARE(layout()->getPlot()->getPlotSettings().dimensions.portRect,
             QRectF(0, 0, paper.width(), paper.height()));
}

// Closing the layout window only hides it. The window object, its objects, name and changed flag
// survive, and close() succeeds although there are unsaved changes. doClose() hides it in the same
// way.
void tst_LayoutWindow::closeHidesAndKeeps()
{
    layout()->showTheWindow();
    layout()->getPlot()->AddPlotToLayout(-1);
    const QString name = layout()->getWindowName();
    QVERIFY(layout()->isWindowChanged());
    QVERIFY(layout()->close());
    QVERIFY(!layout()->isVisible());
    QVERIFY(GetLayoutWindow());
    layout()->showTheWindow();
    QCOMPARE(layout()->getPlot()->countLayoutObjects(), 1);
    QCOMPARE(layout()->getWindowName(), name);
    QVERIFY(layout()->isWindowChanged());
    QVERIFY(layout()->doClose(false));
    QVERIFY(!layout()->isVisible());
}

void tst_LayoutWindow::newLayoutAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("reset");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    QTest::newRow("Discard") << int(QMessageBox::Discard) << true;
}

void tst_LayoutWindow::newLayoutAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, reset);
    // Adding an object marks the window changed, which is what makes the program ask before it
    // begins a new layout.
    layout()->getPlot()->AddPlotToLayout(-1);
    layout()->setWindowTitle(QStringLiteral("My Page"));
    QStringList asked;
    // The hook answers in place of the message box and collects the text, so the test can tell
    // that exactly one question was asked and that it names the page. It holds local variables by
    // reference and must therefore be cleared before they go out of scope.
    MPApplication::setMessageBoxHook([&](QMessageBox &box) {
        asked << box.text();
        return answer;
    });
    app()->createNewLayoutWin(false);
    MPApplication::setMessageBoxHook(nullptr);
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked.first().contains(QStringLiteral("\"My Page\"")));
    // Cancel leaves the page, its name and its changed flag as they are; Discard empties the page,
    // gives it the default name and clears the flag.
    QCOMPARE(layout()->getPlot()->countLayoutObjects(), reset ? 0 : 1);
    QCOMPARE(layout()->getWindowName(), reset ? QStringLiteral("Untitled Layout") : QStringLiteral("My Page"));
    QCOMPARE(layout()->isWindowChanged(), !reset);
}

// A page holds plots, not data, so identify, zoom and data selection have nothing to work on. The
// update sends three state signals, each with false as its second argument, while the tool panel
// itself stays shown.
void tst_LayoutWindow::dataToolsAreOff()
{
    Plot *page = layout()->getPlot();
    QVERIFY(!page->enableIdentifyTool());
    QVERIFY(!page->enableZoomTool());
    QVERIFY(!page->enableDataSelectionTool());
    QSignalSpy states(page, &Plot::setPlotToolEnableState);
    layout()->updateToolEnableStates();
    QCOMPARE(states.count(), 3);
    for (const QList<QVariant> &state : states)
        QCOMPARE(state.at(1).toBool(), false);
    QVERIFY(layout()->getToolPanel());
    QVERIFY(layout()->areToolsShown());
}

// What AddPlotToLayout() does depends on the selection: a selected empty position takes the plot,
// a selected box stops it. An object's plot index is -1 while it is empty and 0 for the newest
// plot.
void tst_LayoutWindow::addPlotWithABoxSelected()
{
    Plot *page = layout()->getPlot();
    newPlot(1);
    page->AddPlotToLayout(-1);
    QCOMPARE(page->getNthLayoutObject(1)->getPlotIndex(), -1);
    const int steps = layout()->undoStack()->count();
    // The placeholder is selected: the plot goes into it, one undo step.
    page->AddPlotToLayout(0);
    QCOMPARE(page->countLayoutObjects(), 1);
    QCOMPARE(page->getNthLayoutObject(1)->getPlotIndex(), 0);
    QCOMPARE(layout()->undoStack()->count(), steps + 1);
    layout()->undoStack()->undo();
    QCOMPARE(page->getNthLayoutObject(1)->getPlotIndex(), -1);

    // A box alone selected takes no plot, and nothing is added.
    page->doClearSelection(1, false);
    const PlotObject box(new BoxObject(page->MapRectLowToRef(QRectF(10, 10, 50, 50)), Attributes()));
    page->doAddObject(box, 1, -1, -1, true);
    const int before = layout()->undoStack()->count();
    page->AddPlotToLayout(0);
    QCOMPARE(page->countLayoutObjects(), 1);
    QCOMPARE(page->getNthLayoutObject(1)->getPlotIndex(), -1);
    QCOMPARE(layout()->undoStack()->count(), before);
}

// Prints into a PDF file, turns that into pictures with pdftoppm and counts pixels. The tool must
// be installed, or the test fails at waitForFinished().
void tst_LayoutWindow::printsOnePageOfThePaper()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    layout()->getPlot()->AddPlotToLayout(-1);
    // A 4-point black frame round the page.
    Attributes background = layout()->getBackground();
    background.lineStyle = 0;
    // The width is in half points, so 8 is a line of 4 points.
    background.lineThickness = 8;
    background.foreColor = 7;
    layout()->setBackground(background);
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFileName(pdf);
    QVERIFY(layout()->printPlotWindow(&printer));
    QProcess render;
    // At 72 dots per inch a pixel is one point, so a Letter page comes out as 612 x 792 pixels and
    // distances can be read as points.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                              pdf, folder.filePath(QStringLiteral("page"))});
    QVERIFY(render.waitForFinished(30000));
    const QStringList pages = QDir(folder.path()).entryList({QStringLiteral("page*.png")});
    QCOMPARE(pages.size(), 1);
    const QImage page(folder.filePath(pages.first()));
    // With MP_KEEP_PRINT set to a file name, the rendered page is kept there, since the temporary
    // folder is deleted at the end of the test.
    if (!qEnvironmentVariableIsEmpty("MP_KEEP_PRINT"))
        page.save(qEnvironmentVariable("MP_KEEP_PRINT"));
    QCOMPARE(page.size(), QSize(612, 792));
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    // A 4-pixel frame round the whole page would be about 2 x (612 + 792) x 4 = 11232 pixels. The
    // limit leaves room for a frame set in by margins, while a 1-pixel line, about 2800, falls
    // well short.
    QVERIFY2(dark > 8000, qPrintable(QString::number(dark)));
    // The frame runs down the left side of the page, across the middle row.
    int left = -1;
    for (int x = 0; x < page.width() / 4 && left < 0; ++x)
        if (qGray(page.pixel(x, page.height() / 2)) < 128)
            left = x;
    // Stays -1 if no dark pixel is found in the left quarter, which fails as well. The range
    // allows for the paper's margin and rules out a frame at the very edge.
    QVERIFY2(left > 10 && left < 40, qPrintable(QString::number(left)));
}

void tst_LayoutWindow::pageFrameFollowsTheLineWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QRectF>("box");
    QTest::newRow("hairline") << 0 << QRectF(1.5, 1.5, 608, 788);
    QTest::newRow("4 points") << 8 << QRectF(3, 3, 605, 785);
    QTest::newRow("shadow") << 10 << QRectF(1, 1, 608, 788);
    QTest::newRow("double") << 11 << QRectF(3, 3, 606, 786);
}

void tst_LayoutWindow::pageFrameFollowsTheLineWidth()
{
    QFETCH(int, width);
    QFETCH(QRectF, box);
    Attributes background;
    // Fills all attributes first, so that the width set afterwards is the only difference between
    // the rows.
    SetDefaultLayoutBackground(background);
    background.lineThickness = short(width);
    QCOMPARE(Plot::adjustLayoutBox(QRectF(1, 1, 609, 789), background), box);
}

// Two plots arranged 2 x 1 on a patterned page with a thick frame, as the
// user sees it; MP_GRAB_DIR=folder keeps the pictures of it and the dialogs.
void tst_LayoutWindow::twoPlotsOnAPatternedPage()
{
    newPlot(1);
    newPlot(2);
    Plot *page = layout()->getPlot();
    page->doClearSelection(1, false);
    // Positions count from the newest plot, so 1 is the plot of type 1, made first, and 0 the one
    // of type 2. The older plot thus gets the upper cell.
    page->AddPlotToLayout(1);
    page->AddPlotToLayout(0);
    Attributes background = layout()->getBackground();
    background.fillPattern = 5;
    background.foreColor = 7;
    background.lineStyle = 0;
    background.lineThickness = 8;
    layout()->setBackground(background);
    page->doArrangeLayout(PlotArrangment(2, 1, 25, 25, false));
    const QRectF port = page->getPlotSettings().dimensions.portRect;
    // Cell heights are whole points. On a page with an odd height the half is rounded, and the
    // second cell starts at the rounded value, as the expected frames do.
    const double cellHeight = qRound(port.height() / 2);
    QCOMPARE(frameOf(1), QRectF(18, 18, port.width() - 36, cellHeight - 36));
    QCOMPARE(frameOf(2), QRectF(18, cellHeight + 18, port.width() - 36, cellHeight - 36));
    // Equal margins: the gap between the cells is twice the outer one.
    QCOMPARE(frameOf(2).top() - frameOf(1).bottom(), 2 * frameOf(1).top());

    layout()->showTheWindow();
    // The canvas is given its preferred size before it is grabbed, so the picture does not depend
    // on how large the window happened to be.
    page->resize(page->sizeHint());
    const QImage image = page->grab().toImage();
    QVERIFY(!image.isNull());
    // The 4-point frame: dark from the page's edge inward, across the middle row.
    const QRectF screenPort = page->getScreenPort();
    const int row = int(screenPort.center().y());
    const int left = int(screenPort.left());
    int dark = 0;
    // Looks at the 8 pixels from the page's left edge inward. Three dark ones are enough, which
    // leaves room for scaling and smoothing at the edges of the line.
    for (int x = left; x < left + 8 && x < image.width(); ++x)
        dark += qGray(image.pixel(x, row)) < 100;
    QVERIFY2(dark >= 3, qPrintable(QString::number(dark)));

    // Without MP_GRAB_DIR the test is over here; the rest only saves pictures and checks nothing.
    const QString folder = qEnvironmentVariable("MP_GRAB_DIR");
    if (folder.isEmpty())
        return;
    layout()->grab().save(folder + QStringLiteral("/layout-window.png"));
    PlotArrangment arrangement = layout()->getPlotArrangment();
    ArrangeLayout arrange(arrangement, nullptr);
    arrange.grab().save(folder + QStringLiteral("/arrange-layout.png"));
    LayoutBackground backgroundDialog(layout(), background, nullptr);
    backgroundDialog.grab().save(folder + QStringLiteral("/layout-background.png"));
    LayoutObjSizeRecord record = page->getNthLayoutObject(1)->getSizeRecord();
    LayoutObjSize size(record, nullptr);
    size.grab().save(folder + QStringLiteral("/layout-object-size.png"));
}

// The command shows the plots that are placed on the page and no others. Position 1 is the older
// of the two plots; the match is made by window id, not by position in the list.
void tst_LayoutWindow::showLayoutPlotsShowsThePlacedOnes()
{
    PlotWindow *placed = newPlot(1);
    PlotWindow *other = newPlot(2);
    Plot *page = layout()->getPlot();
    page->doClearSelection(1, false);
    page->AddPlotToLayout(1);
    QVERIFY(!placed->isVisible());
    QVERIFY(page->checkLayoutForMatch(placed->getWindowId(), false));
    QVERIFY(!page->checkLayoutForMatch(other->getWindowId(), false));
    MessageCatcher messages;
    layout()->extractDataClicked();
    QVERIFY(placed->isVisible());
    QVERIFY(!other->isVisible());
    QVERIFY(messages.texts.isEmpty());
}

void tst_LayoutWindow::aChangedPlacedPlotUpdatesTheShownPage()
{
    PlotWindow *placed = newPlot(1);
    Plot *page = layout()->getPlot();
    page->doClearSelection(1, false);
    page->AddPlotToLayout(0);
    QVERIFY(page->checkLayoutForMatch(placed->getWindowId(), false));
    layout()->showTheWindow();
    // An update is marked as pending by hand. The edit on the placed plot has to carry it out,
    // which clears the mark again.
    app()->setLayoutNeedsUpdate(true);
    // An edit on the plot's own canvas brings the shown page up to date.
    placed->getPlot()->markPlotChanged(true);
    // The result is kept and the window hidden before anything is checked, so that a failure does
    // not leave the layout window open for the tests that follow.
    const bool pending = app()->isLayoutUpdateNeeded();
    layout()->hideTheWindow();
    QVERIFY(placed->isWindowChanged());
    QVERIFY(!pending);
}

void tst_LayoutWindow::aTurnedPaperUpdatesEveryPlot_data()
{
    QTest::addColumn<bool>("turn");
    QTest::newRow("landscape chosen: every plot updates") << true;
    QTest::newRow("the paper kept: no update") << false;
}

// A layout object's size dialog that turns the paper tells every plot, so
// that their rulers and pages follow the new paper.
void tst_LayoutWindow::aTurnedPaperUpdatesEveryPlot()
{
    QFETCH(bool, turn);
    PlotWindow *plot = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1, false,
                                               false);
    Plot *page = layout()->getPlot();
    page->AddPlotToLayout(-1);
    // Both spies begin after the empty position was added, so they count only what the size dialog
    // causes.
    QSignalSpy plotUpdates(plot->getPlot(), &Plot::plotRulersChanged);
    QSignalSpy pageUpdates(page, &Plot::plotRulersChanged);
    PlotOptionDialogs::Runner before = PlotOptionDialogs::setRunner([turn](PlotOptionDialogs::Request &r) {
        if (r.kind != PlotOptionDialogs::Kind::LayoutObjectSize)
            return false;
        LayoutObjSize dialog(*r.layoutSize, nullptr);
        if (turn)
            dialog.findChild<QRadioButton *>(QStringLiteral("landscapeButton"))->click();
        dialog.accept();
        return true;
    });
    QVERIFY(page->editLayoutObject(page->findNthLayoutEntry(1)));
    PlotOptionDialogs::setRunner(before);
    QCOMPARE(GetPageSetup(1).getOrientation(), turn ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The plot is told exactly once although it is not placed on the page. For the page itself it
    // matters only whether it was told at all.
    QCOMPARE(plotUpdates.count(), turn ? 1 : 0);
    QCOMPARE(pageUpdates.isEmpty(), !turn);
}

void tst_LayoutWindow::firstShowPlacesTheWindow_data()
{
    // On the offscreen 800 x 600 screen, with padding 20, 20 and edge
    // offsets 20, 24; a window of 400 x 300. Negative expected coordinates
    // count from the right edge: -20 is 800 - 20 - the window's width.
    QTest::addColumn<QPoint>("remembered");
    QTest::addColumn<QPoint>("placed");
    QTest::newRow("none: the screen's corner plus the padding") << QPoint(-1, -1) << QPoint(20, 20);
    QTest::newRow("on the screen: kept") << QPoint(100, 50) << QPoint(100, 50);
    // A window of 400 at 700 would end at 1100, so it goes to 800 - 20 - 400 = 380; the height of
    // 50 is kept.
    QTest::newRow("past the right edge") << QPoint(700, 50) << QPoint(-20, 50);
    // 500 + 300 passes the bottom at 600, so the window goes up to the padding of 20, and its
    // horizontal place is kept.
    QTest::newRow("past the bottom") << QPoint(100, 500) << QPoint(100, 20);
    QTest::newRow("left of the screen: over to the right") << QPoint(-50, 10) << QPoint(-20, 10);
}

// The first show fits the layout window to the screen and puts it where it
// was remembered, corrected onto the screen; a fresh window is one that has
// never been shown.
void tst_LayoutWindow::firstShowPlacesTheWindow()
{
    QFETCH(QPoint, remembered);
    QFETCH(QPoint, placed);
    // A reference into the application's own settings, so writing to it changes what the next
    // first show reads. The former value is put back as soon as the window is up, before the
    // comparisons can end the test.
    QPoint &stored = app()->defaultWindowPositions().layoutPosition;
    const QPoint saved = stored;
    stored = remembered;
    // A window of its own is needed, because the shared layout window may have been shown by an
    // earlier test and the placing happens on the first show only.
    LayoutWindow fresh(nullptr);
    fresh.setFilePath(QStringLiteral("/tmp/kept.qlay"));
    fresh.setSaveToFilePath(true);
    fresh.resize(400, 300);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    stored = saved;
    const QRect frame = MPApplication::windowFrameGeometry(&fresh);
    const QRect screen = app()->defaultScreenFrame();
    // The expected places are worked out for this screen size; on another one this check fails
    // first and names the cause.
    QCOMPARE(screen, QRect(0, 0, 800, 600));
    // QRect::right() is 799 for a width of 800, hence the + 1. For -20 and a frame of 400 this
    // gives 799 + 1 - 20 - 400 = 380.
    const QPoint expected(placed.x() < 0 ? screen.right() + 1 + placed.x() - frame.width() : placed.x(), placed.y());
    QCOMPARE(frame.topLeft(), expected);
    QVERIFY(!fresh.isPositionPending());
    // The path is set again on the native window, with its save flag.
    QCOMPARE(fresh.windowFilePath(), QStringLiteral("/tmp/kept.qlay"));
    QVERIFY(fresh.getSaveToFilePath());
    // Later shows leave the place the user gave it.
    fresh.hide();
    MPApplication::moveWindowFrame(&fresh, QPoint(30, 40));
    fresh.show();
    QCOMPARE(MPApplication::windowFrameGeometry(&fresh).topLeft(), QPoint(30, 40));
}

MP_TEST_MAIN(tst_LayoutWindow)
#include "tst_layoutwindow.moc"
