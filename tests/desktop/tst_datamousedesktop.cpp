// The data mouse of a plot window on a real X server with a window manager:
// real pointer events from xdotool reach the tool palette and the canvas,
// the clipboard is the server's, and what the user sees is read back from
// the screen. The plot windows live in this process, so their state can be
// checked directly. Run by run_desktop.sh, which provides the server.

#include "XDesktop.h"

#include "data/window/DataWindow.h"
#include "docfiles/OpenDocuments.h"
#include "docfiles/PlotFile.h"
#include "plot/windows/DataMouseWindow.h"
#include "widgets/tools/PlotToolGroup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWindow>
#include <QtTest>

#include <cmath>

using namespace DataMouse;

namespace
{

constexpr int ReactionTimeout = 15000;

enum { IdentifyTool = 6, DataTool = 8, ZoomTool = 9 };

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
        auto *window = qobject_cast<PlotWindow *>(app()->getPlotWindowList().last().data());
        QVERIFY(window);
        QVERIFY(shown(window));
        Plot *plot = window->getPlot();
        const PlotToolGroup *tools = window->findChild<PlotToolGroup *>();
        QVERIFY(tools);
        for (int tool : {IdentifyTool, DataTool, ZoomTool})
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
        QVERIFY(chooseTool(w.window, DataTool));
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

private:
    XDesktop desktop;
};

MP_DESKTOP_IN_PROCESS_MAIN(tst_DataMouseDesktop)

#include "tst_datamousedesktop.moc"
