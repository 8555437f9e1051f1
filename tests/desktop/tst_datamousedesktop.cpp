// The mouse and keys on a real X server with a window manager: real pointer
// events from xdotool reach a plot window's tool palette and canvas and a
// data window's grid and tool strip, the clipboard is the server's, and what
// the user sees is read back from the screen. A csv file comes in through
// File > Open, its format dialog answered on the server. The windows live in
// this process, so their state can be checked directly. Run by
// run_desktop.sh, which provides the server.

#include "DesktopRoads.h"

#include "core/Accessors.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableButtons.h"
#include "data/grid/DataTableView.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DataWindow.h"
#include "docfiles/OpenDocuments.h"
#include "docfiles/PlotFile.h"
#include "import/ImportedWindow.h"
#include "import/TextFormatRecord.h"
#include "import/TextImport.h"
#include "import/TextInputFormatDialog.h"
#include "plot/windows/DataMouseWindow.h"
#include "resources/FileTypes.h"
#include "shell/ProgramSettings.h"
#include "shell/WindowLookup.h"
#include "widgets/tools/PlotToolGroup.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWindow>
#include <QtTest>

#include <cmath>

using namespace DataMouse;

namespace
{

// The plot palette's tools, by their ids.
enum PaletteTool { IdentifyTool = 6, DataPointTool = 8, ZoomTool = 9 };

// A sine over 200 rows, X from 0 to 9.95.
QVector<QVector<double>> wave()
{
    QVector<double> x, y;
    for (int i = 0; i < 200; ++i) {
        x << i / 20.0;
        y << 50 + 40 * std::sin(i / 15.0);
    }
    return {x, y};
}

// Runs xdotool with the pointer actions and lets the program take the
// events they cause.
bool pointer(const QStringList &actions)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), actions);
    const bool done = tool.waitForFinished(ReactionTimeout) && tool.exitStatus() == QProcess::NormalExit &&
                      tool.exitCode() == 0;
    if (!done)
        tool.kill();
    QTest::qWait(150);
    return done;
}

bool moveTo(const QPoint &at)
{
    return pointer({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
}

bool clickAt(const QPoint &at, int clicks = 1)
{
    return moveTo(at) &&
           pointer({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks),
                    QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")});
}

bool button(const char *action)
{
    return pointer({QString::fromLatin1(action), QStringLiteral("1")});
}

bool key(const char *action, const char *name)
{
    return pointer({QString::fromLatin1(action), QString::fromLatin1(name)});
}

// A tool button's centre on the screen.
QPoint toolAt(PlotWindow *window, int tool)
{
    const PlotToolGroup *tools = window->findChild<PlotToolGroup *>();
    const QToolButton *b = tools ? tools->toolButton(tool) : nullptr;
    return b ? b->mapToGlobal(b->rect().center()) : QPoint();
}

// A point of the axis frame by fractions across and up, on the screen.
QPoint screenAt(Plot *plot, double across, double up)
{
    const PlotSettings &s = plot->getPlotSettings();
    const QRectF f = s.getHiResAxis();
    const QPointF hi(f.left() + across * f.width(), f.bottom() - up * f.height());
    const QPointF page = MapPoint(hi, s.dimensions.getHiResPort(), s.dimensions.portRect);
    return plot->mapToGlobal(plot->MapPtLowToScreen(page).toPoint());
}

// What the server shows of a widget.
QImage onScreen(QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage();
}

bool shown(PlotWindow *window)
{
    window->showTheWindow();
    return raisedAndSettled(window, ReactionTimeout);
}

// Clicks the tool's button in the palette; whether the canvas then uses it.
bool chooseTool(PlotWindow *window, int tool)
{
    if (!clickAt(toolAt(window, tool)))
        return false;
    const auto chosen = [&] {
        QCoreApplication::processEvents();
        return window->getPlot()->getCurrentTool() == tool;
    };
    return waitUntil(chosen, ReactionTimeout);
}

// A line plot of the sheet's two columns, built and shown.
bool showLinePlot(Window &w, const Sheet &sheet)
{
    addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
    return !w.build() && shown(w.window);
}

int maskedRows(DataWindow *window, int column, int rows)
{
    int n = 0;
    for (int r = 0; r < rows; ++r)
        n += window->getColumn(column)->isMasked(r) ? 1 : 0;
    return n;
}

// A csv file of a row number, a reading and a word under their titles, more
// rows than a window shows; one reading is left empty, so that a row or a
// column shown out of its place shows.
constexpr int CsvRows = 60;
constexpr int CsvColumns = 3;
constexpr int EmptyRow = 3;
constexpr int EmptyColumn = 1;

QByteArray readingsCsv()
{
    QByteArray bytes("Time,Reading,Note\n");
    for (int r = 0; r < CsvRows; ++r)
        bytes += QByteArray::number(r) + ',' +
                 (r == EmptyRow ? QByteArray() : QByteArray::number(1 + r * 0.37, 'g', 6)) + ",n" +
                 QByteArray::number(r % 13) + '\n';
    return bytes;
}

// The import's settings of a csv with titles, so that the format dialog
// shows them and its OK keeps them; the user's settings come back after.
struct CsvSettings {
    TextFormatRecord saved = GetTextFormatRecord();
    CsvSettings()
    {
        TextFormatRecord &record = GetTextFormatRecord();
        record.delimiter = TextFormatRecord::Comma;
        record.readTitles = true;
    }
    ~CsvSettings() { GetTextFormatRecord() = saved; }
};

// The window's native id as the server knows it.
DesktopWindow nativeOf(QWidget *window)
{
    DesktopWindow native;
    native.id = window->winId();
    return native;
}

// Away from every window, so that no hover look or tip is on the screen.
bool pointerAway()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return moveTo(screen.bottomRight() - QPoint(2, 2));
}

// What the server shows of a part of a window, the window in front and the
// pointer away, once two looks a moment apart agree.
QImage settledLook(QWidget *window, QWidget *part)
{
    if (!raisedAndSettled(window, ReactionTimeout) || !pointerAway())
        return QImage();
    return untilTwoLooksAgree([part] {
        QTest::qWait(200);
        return onScreen(part).convertToFormat(QImage::Format_ARGB32);
    });
}

// Where a data window's cursor is, what it selects and how far its main
// pane is scrolled.
QString cursorState(DataWindow *window)
{
    const DataTableCell current = window->getCurrentCell();
    const DataTableCellRange range = window->getSelectionRange();
    const DataTableCell anchor = window->getAnchorCell();
    const QTableView *view = window->getTableView();
    return QStringLiteral("current %1,%2 selection %3,%4-%5,%6 anchor %7,%8 first shown %9,%10")
        .arg(current.row)
        .arg(current.column)
        .arg(range.startRow)
        .arg(range.startColumn)
        .arg(range.endRow)
        .arg(range.endColumn)
        .arg(anchor.row)
        .arg(anchor.column)
        .arg(view->rowAt(0))
        .arg(view->columnAt(0));
}

// A cell's centre on the screen, in the window's main pane.
QPoint cellOnScreen(DataWindow *window, int row, int column)
{
    const QTableView *view = window->getTableView();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    return view->viewport()->mapToGlobal(cell.center());
}

// The moves as the user makes them, the window active on the server: keys
// by their xdotool names, "@row,column" a click on that cell. Whether each
// was sent; the window has taken them once its cursor stays put.
bool makeMoves(const XDesktop &desktop, DataWindow *window, const QStringList &moves)
{
    if (!desktop.activate(nativeOf(window)))
        return false;
    for (const QString &move : moves) {
        if (move.startsWith(QLatin1Char('@'))) {
            const QStringList cell = move.mid(1).split(QLatin1Char(','));
            if (!clickAt(cellOnScreen(window, cell.at(0).toInt(), cell.at(1).toInt())))
                return false;
        } else if (!pointer({QStringLiteral("key"), move})) {
            return false;
        }
    }
    QString last = cursorState(window);
    return waitUntil(
        [&] {
            QTest::qWait(250);
            const QString now = cursorState(window);
            const bool still = now == last;
            last = now;
            return still;
        },
        ReactionTimeout);
}

// Whether a part of a picture holds anything but its own background, taken
// at its top-left corner.
bool hasInk(const QImage &image, const QRect &part)
{
    const QRgb background = image.pixel(part.topLeft());
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

// The cell's inside in the picture of the main pane, clear of its grid lines.
QRect cellInPane(DataWindow *window, int row, int column)
{
    const QTableView *view = window->getTableView();
    const QRect cell = view->visualRect(view->model()->index(row, column));
    return cell.translated(view->viewport()->mapTo(view, QPoint(0, 0))).adjusted(2, 2, -3, -3);
}

// A button as the user meets it: left alone, or held down by the pointer.
enum ButtonLook { AtRest, HeldDown };

// A button's image at its own size alone on a colour, centred where the
// button lies (cut by the button where the image is the larger).
QImage imageAlone(const QSize &button, QRgb colour, const QImage &image)
{
    QImage expected(button, QImage::Format_ARGB32);
    expected.fill(colour);
    QPainter painter(&expected);
    painter.drawImage((expected.width() - image.width()) / 2, (expected.height() - image.height()) / 2,
                      image);
    return expected;
}

// A data tool's image.
QImage toolImage(MPIcons::IconId id)
{
    return GetMPIcon(id).pixmap(24, 24).toImage();
}

// Answers the csv's format dialog with OK, clicked by the real pointer once
// the server shows the dialog; leaves every other dialog alone.
bool formatDialogOk(QWidget *dialog)
{
    if (!qobject_cast<TextFileInputFormat *>(dialog))
        return false;
    const auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    const QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    return ok && clickAt(ok->mapToGlobal(ok->rect().center()));
}

// The csv written into the folder and opened through File > Open, its format
// dialog answered on the server: the one new window, in front; null when the
// command was not there, no window came or a dialog was left unanswered.
// What the dialogs asked goes to seen.
DataWindow *openedReadings(const XDesktop &desktop, const QTemporaryDir &dir, QStringList &seen)
{
    const QString path = dir.filePath(QStringLiteral("readings.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(readingsCsv()) <= 0)
        return nullptr;
    file.close();
    ModalAnswers answers(desktop, formatDialogOk);
    const int before = DataWindow::m_dataWinCount;
    const bool chosen = openThroughTheMenu(path);
    seen = answers.seen;
    if (!chosen || !answers.unanswered.isEmpty() || DataWindow::m_dataWinCount != before + 1)
        return nullptr;
    return qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, true, false));
}

// A window the test opened, closed without questions at its end.
struct OpenedWindow {
    QPointer<DataWindow> window;
    explicit OpenedWindow(DataWindow *window) : window(window) {}
    ~OpenedWindow()
    {
        if (window)
            window->closeWindow(MP::DiscardChanges);
    }
    OpenedWindow(const OpenedWindow &) = delete;
    OpenedWindow &operator=(const OpenedWindow &) = delete;
    DataWindow *operator->() const { return window; }
    operator DataWindow *() const { return window; }
};

// The csv opened through File > Open in a folder of its own, with the
// import's settings of a csv; at the end the window closes and the user's
// settings come back.
struct OpenedReadings {
    CsvSettings csv;
    QTemporaryDir dir;
    QStringList asked;
    OpenedWindow window;
    explicit OpenedReadings(const XDesktop &desktop) : window(openedReadings(desktop, dir, asked)) {}
};

// What the server shows of a part of a window while the real pointer holds
// the button down (or, a disabled one, presses on it); then let go away
// from the button, so that nothing runs. Null when the pointer's actions or
// the button's answer did not come.
QImage heldDownLook(QAbstractButton *button, QWidget *part)
{
    const bool goesDown = button->isEnabled();
    if (!moveTo(button->mapToGlobal(button->rect().center())) || !::button("mousedown"))
        return QImage();
    const bool answered = waitUntil(
        [&] {
            QCoreApplication::processEvents();
            return button->isDown() == goesDown;
        },
        ReactionTimeout);
    QTest::qWait(300);
    const QImage shown = onScreen(part).convertToFormat(QImage::Format_ARGB32);
    const auto up = [&] {
        QCoreApplication::processEvents();
        return !button->isDown();
    };
    const bool letGo = pointerAway() && ::button("mouseup") && waitUntil(up, ReactionTimeout);
    return answered && letGo ? shown : QImage();
}

// Keeps the looks of a check where MP_DESKTOP_LOOKS names a folder, to be
// looked at as a user sees them.
void saveLooks(const QVector<QPair<const char *, QImage>> &looks)
{
    const QString folder = qEnvironmentVariable("MP_DESKTOP_LOOKS");
    if (folder.isEmpty())
        return;
    QString name = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        name += QLatin1Char('-') +
                QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    for (const auto &look : looks)
        look.second.save(QDir(folder).filePath(name + QLatin1Char('-') + QLatin1String(look.first) +
                                               QLatin1String(".png")));
}

} // namespace

class tst_DataMouseDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(desktop.isOpen(), "no X server: run through run_desktop.sh");
        QVERIFY2(desktop.waitForWindowManager(ReactionTimeout), "no window manager came up");
        installPlotRebuild();
        installPlotFiles();
        // File > Open as the program runs it.
        startLikeTheProgram();
    }

    // A check that failed part-way leaves no key held for the next test.
    void cleanup()
    {
        key("keyup", "alt");
        key("keyup", "shift");
    }

    // A saved plot opened again: its data tools can be chosen at once, a
    // band drag zooms and a double click on the zoom tool gives the limits
    // back.
    void openedPlotZoomsAndUnzooms()
    {
        Sheet sheet(wave());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wave.qpc"));
        {
            Window w(1);
            addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
            QVERIFY(!w.build());
            QCOMPARE(saveAsBinaryPlot(w.window, path, PlotFile::CurrentVersion, true, false), 0);
        }
        QVERIFY(!OpenAFile(path, false, false, false));
        auto *window = qobject_cast<PlotWindow *>(DataMouse::app()->getPlotWindowList().last().data());
        QVERIFY(window);
        QVERIFY(shown(window));
        Plot *plot = window->getPlot();
        const PlotToolGroup *tools = window->findChild<PlotToolGroup *>();
        QVERIFY(tools);
        for (int tool : {IdentifyTool, DataPointTool, ZoomTool})
            QVERIFY2(tools->isToolEnabled(tool), qPrintable(QString::number(tool)));

        QVERIFY(chooseTool(window, ZoomTool));
        const ALimits before = plot->getPlotSettings().axisOptions.x.limits;
        const QPoint from = screenAt(plot, 0.3, 0.9), to = screenAt(plot, 0.6, 0.1);
        QVERIFY(moveTo(from) && button("mousedown"));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(moveTo(from + (to - from) * i / 4));
        QVERIFY(button("mouseup"));
        QTRY_VERIFY_WITH_TIMEOUT(plot->getPlotSettings().zoomed, ReactionTimeout);
        const ALimits zoomed = plot->getPlotSettings().axisOptions.x.limits;
        QVERIFY(zoomed.isFixBoth());
        QVERIFY(zoomed.min > before.min && zoomed.max < before.max);
        QVERIFY(window->isWindowChanged());

        QVERIFY(clickAt(toolAt(window, ZoomTool), 2));
        QTRY_VERIFY_WITH_TIMEOUT(!plot->getPlotSettings().zoomed, ReactionTimeout);
        QCOMPARE(plot->getPlotSettings().axisOptions.x.limits.min, before.min);
        QCOMPARE(plot->getPlotSettings().axisOptions.x.limits.max, before.max);
        window->closeWindow(MP::DiscardChanges);
    }

    // An identify drag released with Shift puts the point on the server's
    // clipboard; released with Option it writes the label, which shows with
    // no other event to repaint the canvas.
    void identifyCopiesAndLabels()
    {
        Sheet sheet(wave());
        Window w(1);
        QVERIFY(showLinePlot(w, sheet));
        QVERIFY(chooseTool(w.window, IdentifyTool));

        const QPoint at = screenAt(w.plot, 0.4, 0.6);
        QVERIFY(moveTo(at) && button("mousedown") && moveTo(at + QPoint(20, -10)));
        QVERIFY(key("keydown", "shift") && button("mouseup") && key("keyup", "shift"));
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().startsWith(QLatin1String("X\tY\n")),
                                 ReactionTimeout);
        const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).split(QLatin1Char('\t')).size(), 2);

        const int steps = w.steps();
        QTest::qWait(300);
        const QImage before = onScreen(w.plot);
        QVERIFY(button("mousedown") && key("keydown", "alt") && button("mouseup"));
        QTRY_COMPARE_WITH_TIMEOUT(w.steps(), steps + 1, ReactionTimeout);
        QCOMPARE(w.window->undoStack()->text(steps), QStringLiteral("Add Identify Point"));
        // Alt is still held, so nothing else has asked for a paint.
        QTRY_VERIFY_WITH_TIMEOUT(onScreen(w.plot) != before, ReactionTimeout);
        QVERIFY(key("keyup", "alt"));
    }

    // A polygon drawn with clicks and closed with a double click masks the
    // points outside it; one undo in the data window brings them back.
    void maskingAndItsUndo()
    {
        Sheet sheet(wave());
        sheet.window->showTheWindow();
        Window w(1);
        QVERIFY(showLinePlot(w, sheet));
        QVERIFY(chooseTool(w.window, DataPointTool));
        for (const auto &corner : {QPointF(0.2, 0.2), QPointF(0.6, 0.2), QPointF(0.6, 0.95)})
            QVERIFY(clickAt(screenAt(w.plot, corner.x(), corner.y())));
        QVERIFY(clickAt(screenAt(w.plot, 0.2, 0.95), 2));
        QTRY_VERIFY_WITH_TIMEOUT(maskedRows(sheet.window, 1, 200) > 0, ReactionTimeout);
        const int masked = maskedRows(sheet.window, 1, 200);
        QVERIFY2(masked < 200, qPrintable(QString::number(masked)));
        // The first row lies left of the polygon, the middle of the band inside.
        QVERIFY(sheet.window->getColumn(1)->isMasked(0));
        QVERIFY(sheet.window->getColumn(0)->isMasked(0));

        sheet.window->undoStack()->undo();
        QCOMPARE(maskedRows(sheet.window, 1, 200), 0);
        QCOMPARE(maskedRows(sheet.window, 0, 200), 0);
    }

    // A csv file opened through File > Open, its format dialog answered on
    // the server: the file is read into the hidden window before it makes
    // its grid, and the window comes up framed by the manager. Its grid shows
    // the file's cells where a grid made at once shows them, and the moves
    // made right after the open (keys, a click on a cell) land where they
    // land in that grid, scrolled as that grid scrolls.
    void openedTextFileShowsItsCellsAndTakesMoves_data()
    {
        QTest::addColumn<QStringList>("moves");
        QTest::newRow("arrows") << QStringList{"Down", "Down", "Right"};
        QTest::newRow("tab and the two enters") << QStringList{"Tab", "Tab", "Return", "KP_Enter"};
        QTest::newRow("a click, then arrows") << QStringList{"@6,2", "Up", "Left"};
        QTest::newRow("to the end and a page up") << QStringList{"End", "Prior", "Tab"};
    }

    void openedTextFileShowsItsCellsAndTakesMoves()
    {
        QFETCH(QStringList, moves);
        // Whether, at each look the reader gives, a new window was still
        // hidden without its grid.
        QVector<bool> deferredWhileRead;
        setImportProgressWatcher([&](qint64, qint64) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<DataWindow *>(top); w && !w->isVisible())
                    deferredWhileRead << w->isGridDeferred();
        });
        auto watcherOff = qScopeGuard([] { setImportProgressWatcher({}); });
        OpenedReadings readings(desktop);
        QCOMPARE(readings.asked, QStringList{QStringLiteral("TextFileInputFormat")});
        DataWindow *opened = readings.window;
        QVERIFY(opened);
        QVERIFY(!deferredWhileRead.isEmpty());
        QVERIFY(!deferredWhileRead.contains(false));
        const QString path = readings.dir.filePath(QStringLiteral("readings.csv"));
        QCOMPARE(opened->getFilePath(), path);
        QVERIFY2(waitUntil(
                     [&] {
                         QCoreApplication::processEvents();
                         const DesktopWindow shown = desktop.find(opened->winId());
                         return shown.id != 0 && shown.frame != shown.client;
                     },
                     ReactionTimeout),
                 qPrintable(desktop.describe()));
        QVERIFY(desktop.activate(nativeOf(opened)));
        const QImage openedFirst = settledLook(opened, opened->getTableView());
        // Each cell of the first rows in its place: its text, and nothing
        // where the file has no value.
        QVERIFY(!openedFirst.isNull());
        for (int row = 0; row <= EmptyRow + 1; ++row)
            for (int column = 0; column < CsvColumns; ++column) {
                const QRect cell = cellInPane(opened, row, column);
                QVERIFY(QRect(QPoint(0, 0), openedFirst.size()).contains(cell));
                const bool empty = row == EmptyRow && column == EmptyColumn;
                QVERIFY2(hasInk(openedFirst, cell) != empty,
                         qPrintable(QStringLiteral("%1,%2").arg(row).arg(column)));
            }
        QVERIFY(makeMoves(desktop, opened, moves));
        const QString openedMoved = cursorState(opened);
        const QImage openedAfter = settledLook(opened, opened->getTableView());

        // The same file read into a window whose grid was made at once.
        OpenedWindow atOnce(MPApplication::instance()->createNewDataWindow(2, 100, true, false));
        QVERIFY(atOnce.window);
        QVERIFY(!atOnce->isGridDeferred());
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            bool report = true;
            QCOMPARE(readTextData(FileTypes::CommaSeparated, file, atOnce, report, false, false), 0);
        }
        atOnce->resize(opened->size());
        QVERIFY(raisedAndSettled(atOnce, ReactionTimeout));
        QVERIFY(desktop.activate(nativeOf(atOnce)));
        const QImage atOnceFirst = settledLook(atOnce, atOnce->getTableView());
        QVERIFY(makeMoves(desktop, atOnce, moves));
        const QString atOnceMoved = cursorState(atOnce);
        const QImage atOnceAfter = settledLook(atOnce, atOnce->getTableView());
        saveLooks({{"opened", openedFirst},
                   {"opened-moved", openedAfter},
                   {"at-once", atOnceFirst},
                   {"at-once-moved", atOnceAfter}});

        // The moves reached the grid and took its cursor away from the start.
        QVERIFY2(!atOnceMoved.startsWith(QLatin1String("current 0,0 ")), qPrintable(atOnceMoved));
        QCOMPARE(openedMoved, atOnceMoved);

        // On the screen: the file's cells as the grid made at once shows
        // them, before and after the moves.
        QCOMPARE(openedFirst.size(), atOnceFirst.size());
        QCOMPARE(openedFirst, atOnceFirst);
        QCOMPARE(openedAfter, atOnceAfter);
        QVERIFY(openedAfter != openedFirst);
    }

    // The data tools of a window opened from a file, on the server: every
    // button is its image alone on the strip's colour, no frame, bevel or
    // style sheet's look; held down by the real pointer a button shows its
    // pressed image where it lies, a disabled one keeps its disabled image,
    // and letting go away from the button runs nothing.
    void toolButtonsShowTheirImagesOnTheScreen_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("look");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("image");
        using T = DataToolWidget;
        QTest::newRow("the note at rest") << int(T::PostedNoteTool) << int(AtRest) << true << 109;
        QTest::newRow("a sort, disabled without a column")
            << int(T::AscendingSortTool) << int(AtRest) << false << 104;
        QTest::newRow("mask held down") << int(T::MaskTool) << int(HeldDown) << true << 99;
        QTest::newRow("insert column held down") << int(T::InsertColumnTool) << int(HeldDown) << true << 87;
        QTest::newRow("a sort held down while disabled")
            << int(T::DescendingSortTool) << int(HeldDown) << false << 107;
    }

    void toolButtonsShowTheirImagesOnTheScreen()
    {
        QFETCH(int, tool);
        QFETCH(int, look);
        QFETCH(bool, enabled);
        QFETCH(int, image);
        OpenedReadings opened(desktop);
        DataWindow *window = opened.window;
        QVERIFY(window);
        DataToolWidget *strip = window->getToolWidget();
        QVERIFY(strip);
        DataTool *button = strip->getTool(DataToolWidget::DTWidgetIds(tool));
        QVERIFY(button);
        QCOMPARE(button->isEnabled(), enabled);
        const int steps = window->undoStack()->count();
        const bool changed = window->isWindowChanged();
        const QString cursor = cursorState(window);

        QImage shown = settledLook(window, strip);
        if (look == HeldDown)
            shown = heldDownLook(button, strip);
        saveLooks({{"strip", shown}});
        QCOMPARE(window->undoStack()->count(), steps);
        QCOMPARE(cursorState(window), cursor);
        QCOMPARE(window->isWindowChanged(), changed);

        // The strip's own colour, in its left margin.
        QVERIFY(!shown.isNull());
        const QRgb stripColour = shown.pixel(2, 2);
        const auto drawn = [&](const DataTool *b) {
            return shown.copy(QRect(b->mapTo(strip, QPoint(0, 0)), b->size()));
        };
        QCOMPARE(drawn(button), imageAlone(button->size(), stripColour, toolImage(MPIcons::IconId(image))));
        // Every other button at rest: its normal image, or its disabled one.
        for (int id = 0; id < DataToolWidget::ToolIdCount; ++id) {
            const DataTool *other = strip->getTool(DataToolWidget::DTWidgetIds(id));
            if (!other || other == button)
                continue;
            const MPIcons::IconId rest =
                other->isEnabled() ? other->getIcons().normal : other->getIcons().disabled;
            QVERIFY2(drawn(other) == imageAlone(other->size(), stripColour, toolImage(rest)),
                     qPrintable(QString::number(id)));
        }
    }

    // The split buttons at the ends of the main pane's scroll bars, on the
    // server: each is its image alone on the bars' colour, at rest and held
    // down by the real pointer (not moved, no frame); letting go away from it
    // splits nothing.
    void splitButtonsShowTheirImagesOnTheScreen_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("look");
        QTest::newRow("beside the rows, at rest") << false << int(AtRest);
        QTest::newRow("above the columns, at rest") << true << int(AtRest);
        QTest::newRow("beside the rows, held down") << false << int(HeldDown);
        QTest::newRow("above the columns, held down") << true << int(HeldDown);
    }

    void splitButtonsShowTheirImagesOnTheScreen()
    {
        QFETCH(bool, vertical);
        QFETCH(int, look);
        OpenedReadings opened(desktop);
        DataWindow *window = opened.window;
        QVERIFY(window);
        DataTable *grid = window->getDataTable();
        DataTableView *pane = grid->getView(DataTable::MainView);
        QToolButton *button = vertical ? static_cast<QToolButton *>(pane->vSplitButton())
                                       : static_cast<QToolButton *>(pane->hSplitButton());
        QWidget *bar = button->parentWidget();
        QImage shown = settledLook(window, bar);
        QVERIFY(button->isVisible());
        if (look == HeldDown)
            shown = heldDownLook(button, bar);
        saveLooks({{"bar", shown}});
        QVERIFY(!grid->hasHSplit() && !grid->hasVSplit());

        // At its own size, the bar's 14 pixels cutting the 15 of the image.
        const QImage image = button->icon().pixmap(button->icon().actualSize(button->iconSize())).toImage();
        const QImage expected =
            imageAlone(button->size(), bar->palette().color(bar->backgroundRole()).rgba(), image);
        QCOMPARE(shown.copy(QRect(button->mapTo(bar, QPoint(0, 0)), button->size())), expected);
    }

private:
    XDesktop desktop;
};

MP_DESKTOP_IN_PROCESS_MAIN(tst_DataMouseDesktop)

#include "tst_datamousedesktop.moc"
