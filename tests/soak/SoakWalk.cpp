#include "SoakWalk.h"
#include "LayoutPages.h"
#include "data/window/DecodedDataFile.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "shell/MenuActionIds.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FolderChooser.h"
#include "docfiles/PlotFile.h"
#include "plot/canvas/Plot.h"
#include "plot/objects/LayoutObject.h"
#include "plot/objects/MacPictObject.h"
#include "plot/objects/ImageObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plot/windows/PlotWindowCommands.h"
#include "plotscript/PlotScriptWindow.h"
#include "resources/FileTypes.h"
#include "core/Accessors.h"
#include "shell/WindowBase.h"
#include "core/ImageSettings.h"
#include "core/ProgramClock.h"
#include "docfiles/LayoutFile.h"
#include "plotscript/PlotScriptFile.h"
#include "prefs/MacroFile.h"
#include "prefs/PreferencesFile.h"
#include "prefs/StyleFile.h"
#include "shell/FileSettings.h"
#include "support/LiveHeap.h"
#include "support/VectorPictures.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDataStream>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QStyleHints>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>
#include <atomic>
#include <malloc.h>
#include <pthread.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>
#include <thread>

using namespace MenuActionIds;

namespace Soak
{

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

const char *const KindNames[KindCount] = {
    "type-cells", "paste-text", "data-command", "functions-command", "macros-command", "formula",
    "gallery", "canvas-mouse", "tool-change", "plot-options", "curve-fit", "statistics",
    "layout", "plot-script", "undo-storm", "close-window", "windows-command", "new-data",
    "save", "open", "undo-check", "save-settings",
    "export-picture"};

// How often each kind comes, out of the sum.
const int Weights[KindCount] = {14, 6, 8, 3, 3, 5, 8, 6, 3, 5, 3, 3, 3, 3, 5, 3, 3, 3, 5, 4, 3, 2, 2};

// Commands the walk never chooses: they leave the program, print, or hand
// the desktop a web address.
bool isExcluded(int id)
{
    switch (id) {
    case Quit: case HideApplication: case HideOthers: case Print: case PageSetup:
    case HelpContents: case Tutorial: case Manual: case WebSite: case About:
    case CopyOleObject: case OleOptions: case UpdateReturn: case UpdateObject:
    case ImportProgramText: case ExportProgramText:
        return true;
    default:
        return false;
    }
}

// The buttons of a window the walk does not press, for the same reasons.
bool isExcludedButton(const QAbstractButton *button)
{
    const QString text = button->text().toLower();
    return text.contains(QLatin1String("print")) || text.contains(QLatin1String("help")) ||
           text.contains(QLatin1String("quit"));
}

const QStringList Formulas = {
    QStringLiteral("c1=c0*2"), QStringLiteral("c2=sqrt(c0)+c1"), QStringLiteral("c3=rnd(c0)"),
    QStringLiteral("c1=log(c0)"), QStringLiteral("c0=rowcount()"), QStringLiteral("c4=c0^2-c1/3"),
    QStringLiteral("c2=sin(c0)*cos(c1)"), QStringLiteral("c0=1/0"), QStringLiteral("c1=c9"),
    QStringLiteral("c0=(("), QStringLiteral("c5=abs(c1-c2)"), QStringLiteral("c1=exp(c0*100)"),
    QStringLiteral("#SCRIPT\nplot_type scatter\nbegin_group x 0 y 1 end_group\n#END"),
    QStringLiteral("#SCRIPT\nplot_type line\nx axis limits 0 10\ny axis log\nadd_fit 1 linear\n"
                   "begin_group x 0 y 1 title \"a\" end_group\n#END"),
    QStringLiteral("#SCRIPT\nbogus\n#END")};

const QStringList ScriptLines = {
    QStringLiteral("plot_type line\n"), QStringLiteral("plot_type scatter\n"), QStringLiteral("x axis limits 0 10\n"),
    QStringLiteral("y axis log\n"), QStringLiteral("variable 1 color 3\n"), QStringLiteral("add_fit 1 linear\n"),
    QStringLiteral("begin_group x 0 y 1 end_group\n"), QStringLiteral("x axis title \"t\"\n"), QStringLiteral("bogus 3\n")};

const int GalleryIds[] = {GalleryLine, GalleryScatter, GalleryDoubleY, GalleryDoubleX, GalleryDoubleXY, GalleryHiLo,
                          GalleryStep, GalleryFill, GalleryBubble, GalleryProb, GalleryXYProb, GalleryHistogram,
                          GalleryBox, GalleryPercentile, GalleryDot, GallerySummary, GalleryHorizBar,
                          GalleryStackBar, GalleryDoubleYBar, GalleryFloatingBar, GalleryColumn,
                          GalleryStackColumn, GalleryDoubleYColumn, GalleryFloatingColumn, GalleryPolar,
                          GalleryPie, GalleryFunction, GalleryText, GalleryTemplate};

std::atomic<qint64> lastBeat{0};
std::atomic<int> beatStep{-1};
std::atomic<int> beatKind{0};
std::atomic<quint32> beatSeed{0};

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4 : 0;
}

int objectsUnder(const QObject *object)
{
    int count = 1;
    for (const QObject *child : object->children())
        count += objectsUnder(child);
    return count;
}

// The objects the application and its parentless windows hold.
int liveObjects()
{
    int count = objectsUnder(QCoreApplication::instance());
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (!window->parent())
            count += objectsUnder(window);
    return count;
}

// The size an export or a copy makes its pictures at.
QString imageSettingsText(const ImageSettings &settings)
{
    const QSizeF size = settings.useFrameSize ? settings.frameSize : settings.axisSize;
    return QStringLiteral("at %1%, %2").arg(settings.scalePercent).arg(
        settings.sameAsPlotWindow ? QStringLiteral("the window's size")
                                  : QStringLiteral("%1 %2 by %3").arg(settings.useFrameSize ? "frame" : "axes")
                                        .arg(size.width()).arg(size.height()));
}

int menuEntries(MPMenuId id)
{
    const QMenu *menu = app()->getMenu(id);
    return menu ? int(menu->actions().size()) : -1;
}

// What the program holds that may grow with the steps while the documents
// stay few, for the log of a slow step and of the memory checks.
QString holdingsText(int savedFiles)
{
    LayoutWindow *layout = GetLayoutWindow();
    return QStringLiteral("%1 data and %2 plot windows, %3 top-level widgets, %4 widgets, %5 objects; "
                          "layout: %6 order-list entries, %7 undo steps; windows menu %8 data and %9 plot "
                          "entries; %10 recent files; %11 saved files; export %12; copy %13")
        .arg(GetDataWindowList().size())
        .arg(GetPlotWindowListCount())
        .arg(QApplication::topLevelWidgets().size())
        .arg(QApplication::allWidgets().size())
        .arg(liveObjects())
        .arg(layout ? layout->getPlot()->getOrderListSize() : -1)
        .arg(layout ? layout->undoStack()->count() : -1)
        .arg(menuEntries(ShowDataMenuId))
        .arg(menuEntries(ShowPlotMenuId))
        .arg(app()->getRecentFiles().list.size())
        .arg(savedFiles)
        .arg(imageSettingsText(GetImageSettings(0)), imageSettingsText(GetImageSettings(1)));
}

// A data window's view as a file keeps it, for the log.
QString viewText(DataWindow *window)
{
    const auto anchors = [](const QVector<QPoint> &list) {
        QStringList parts;
        for (const QPoint &p : list)
            parts << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        return parts.join(QLatin1Char(' '));
    };
    const DataTable *grid = window->getDataTable();
    const bool pending = window->isDFileViewPending();
    return QStringLiteral("%1 view, shown %2, splits %3 %4, anchors %5")
        .arg(pending ? QStringLiteral("pending") : QStringLiteral("grid"))
        .arg(int(window->isVisible()))
        .arg(int(pending ? window->getDFileView().horizontalSplit : grid->hasHSplit()))
        .arg(int(pending ? window->getDFileView().verticalSplit : grid->hasVSplit()))
        .arg(anchors(pending ? window->getDFileView().viewAnchors : grid->getViewAnchorList()));
}

// A plot window's own bytes, without its data windows: settings, items,
// display state, as a written file holds them.
QByteArray plotBytes(PlotWindow *window)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    if (doSaveAsPlotVersion(stream, window, PlotFile::CurrentVersion, false) != 0)
        return QByteArray("unwritable");
    return bytes;
}

// The window in one of the older plot layouts, with or without its data.
QByteArray olderPlotBytes(PlotWindow *window, int version, bool withData)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    if (saveAsOldPlotVersion(stream, window, version, withData, false) != 0)
        return QByteArray("unwritable");
    return bytes;
}

QByteArray olderDataBytes(DataWindow *window, int version)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    if (saveAsOldVersion(stream, window, version) != 0)
        return QByteArray("unwritable");
    return bytes;
}

QByteArray dataBytes(DataWindow *window)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    if (saveAsBinaryVersion(stream, window, DataFile::CurrentVersion) != 0)
        return QByteArray("unwritable");
    return bytes;
}

// Where a data window's bytes hold its current cell: last but the tool
// strip and header flags and the note.
int currentCellAt(const QByteArray &bytes, const DataWindow *window)
{
    const QString &note = window->getPostedNoteText();
    return bytes.size() - (note.isEmpty() ? 0 : 4 + 2 * int(note.size())) - 2 - 8;
}

// Where two byte strings first differ, for the failure message.
QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    int at = 0;
    while (at < a.size() && at < b.size() && a.at(at) == b.at(at))
        ++at;
    return QStringLiteral("%1 and %2 bytes, first difference at %3").arg(a.size()).arg(b.size()).arg(at);
}

// Where the walk keeps what a failure showed, which must outlive its own
// folder: MP_SOAK_KEEP names it, else soak-kept/ beside the walk's program
// in the build folder.
QString keptFolder()
{
    const QString named = qEnvironmentVariable("MP_SOAK_KEEP");
    const QString folder =
        named.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("soak-kept")) : named;
    QDir().mkpath(folder);
    return folder;
}

// Both byte strings are kept (keptFolder): a difference that does not come
// again on a replay can still be read byte by byte. Returns where they are,
// without the suffixes.
QString keptName(const QString &path)
{
    return QDir(keptFolder()).filePath(
        QStringLiteral("soak-%1-%2").arg(QCoreApplication::applicationPid()).arg(QFileInfo(path).completeBaseName()));
}

QString keepBoth(const QString &path, const char *firstSuffix, const QByteArray &first, const char *secondSuffix,
                 const QByteArray &second)
{
    const QString kept = keptName(path);
    for (const auto &[suffix, bytes] : {std::pair<const char *, const QByteArray &>{firstSuffix, first},
                                        std::pair<const char *, const QByteArray &>{secondSuffix, second}}) {
        QFile out(kept + QLatin1String(suffix));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    return kept;
}

QString olderLayoutDiffers(const QString &kind, const QString &path, int version, const QByteArray &written,
                           const QByteArray &file)
{
    const QString kept = keepBoth(path, "-written.bin", written, "-file.bin", file);
    return QStringLiteral("the %1 file %2 in the older layout %3 differs from what the window writes in it: %4 "
                          "(both kept as %5-written.bin and -file.bin)")
        .arg(kind, path)
        .arg(version)
        .arg(firstDifference(written, file), kept);
}

// What a window and its copy read back wrote, when they differ.
QString readBackDiffers(const QString &path, const QByteArray &original, const QByteArray &read)
{
    const QString kept = keepBoth(path, "-window.bin", original, "-read.bin", read);
    return QStringLiteral("%1 (both kept as %2-window.bin and -read.bin)").arg(firstDifference(original, read), kept);
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Where a user's next key goes: the focused widget of the window typed into
// (the cell editor the first key opened), not the widget the typing began
// on. Keys sent past the editor to the grid reached its type-ahead search,
// which moved the cursor by the time between keys.
QWidget *keyTarget(QWidget *widget)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == widget->window() ? focus : widget;
}

// Types the text as key presses carrying it: printable ASCII with its own
// key code, anything else (random bytes too) as an unknown key with its text.
void typeText(QWidget *widget, const QString &text)
{
    const QPointer<QWidget> origin = widget;
    for (const QChar ch : text) {
        if (origin.isNull())
            return;
        QPointer<QWidget> target = keyTarget(origin);
        int key = Qt::Key_unknown;
        if (ch == QLatin1Char('\t'))
            key = Qt::Key_Tab;
        else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            key = Qt::Key_Return;
        else if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f)
            key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        if (target.isNull())
            continue;
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// The cursor and selection put where a click and a drag put them: a cell
// edit still open is entered first, as leaving the cell enters it.
void putCursor(DataWindow *window, const DataTableCell &cell, bool scrollTo)
{
    window->enterOpenEdit();
    window->setCurrentCellCmd(cell, true, scrollTo);
}

void putSelection(DataWindow *window, const DataTableCellRange &range, const DataTableCell &cell)
{
    window->enterOpenEdit();
    window->setSelectionRangeCmd(range, cell, true);
}

} // namespace

QString kindName(int kind)
{
    return kind >= 0 && kind < KindCount ? QString::fromLatin1(KindNames[kind]) : QStringLiteral("unknown");
}

int kindFromName(const QString &name)
{
    for (int k = 0; k < KindCount; ++k)
        if (name == QLatin1String(KindNames[k]))
            return k;
    return -1;
}

Step StepSource::next()
{
    int total = 0;
    for (int w : Weights)
        total += w;
    int pick = int(rng() % quint32(total));
    Step step;
    for (int k = 0; k < KindCount; ++k) {
        if (pick < Weights[k]) {
            step.kind = k;
            break;
        }
        pick -= Weights[k];
    }
    step.seed = quint32(rng());
    return step;
}

void setUpWalkEnvironment(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QVector<Step> readSteps(const QString &path, QString *error)
{
    QVector<Step> steps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return steps;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        Step step;
        step.kind = parts.size() == 2 ? kindFromName(parts.at(0)) : -1;
        step.seed = parts.size() == 2 ? parts.at(1).toUInt(&ok) : 0;
        if (step.kind < 0 || !ok) {
            *error = QStringLiteral("%1: not a step: %2").arg(path, line);
            return {};
        }
        steps.append(step);
    }
    return steps;
}

bool writeSteps(const QString &path, const QVector<Step> &steps)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    for (const Step &step : steps)
        out << kindName(step.kind) << ' ' << step.seed << '\n';
    return true;
}

QString Figures::text() const
{
    QStringList types;
    for (auto it = plotTypesBuilt.cbegin(); it != plotTypesBuilt.cend(); ++it)
        types << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    return QStringLiteral("steps %1, documents %2, saves %3, opens %4, undo steps %5, undo checks %6, "
                          "round trips %7, dialogs %8, messages %9, peak resident %10 MB, plot types built %11 (%12)")
        .arg(steps).arg(documents).arg(saves).arg(opens).arg(undoSteps).arg(undoChecks).arg(roundTrips)
        .arg(dialogs).arg(messages).arg(peakRssKb / 1024).arg(plotTypesBuilt.size()).arg(types.join(QLatin1Char(' ')))
        + (idleObjects[0] == 0 ? QString()
                               : QStringLiteral("; with no documents resident %1 -> %2 MB, heap %3 -> %4 MB, "
                                                "objects %5 -> %6")
                                     .arg(idleRssKb[0] / 1024).arg(idleRssKb[1] / 1024)
                                     .arg(idleHeapKb[0] / 1024).arg(idleHeapKb[1] / 1024)
                                     .arg(idleObjects[0]).arg(idleObjects[1]))
        + QStringLiteral("; of the round trips %1 layouts (%2 older ones drawn), %3 plot scripts (%4 templates "
                         "drawn), %5 settings files, %6 PDF and SVG exports; with documents open the heap peaked at "
                         "%7% of its bound")
              .arg(layoutFiles).arg(olderLayoutsDrawn).arg(scriptFiles).arg(scriptTemplatesDrawn).arg(settingsFiles)
              .arg(vectorExports).arg(peakHeapOfBound);
}

QByteArray cellsOf(const DataWindow *window)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(window->getColumnCount()) << qint32(window->getRowCount());
    for (int c = 0; c < window->getColumnCount(); ++c) {
        const DataColumnPtr column = window->getColumn(c);
        stream << qint32(column->getDataType()) << qint32(column->getColumnSize());
        column->writeToStream(stream, DataFile::CurrentVersion);
    }
    return bytes;
}

// The main thread's processor time: what a step costs the event loop, which
// the other programs of a busy machine do not lengthen.
clockid_t mainThreadClock;
std::atomic<qint64> lastBeatCpu{0};

qint64 cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void startWatchdog(int seconds)
{
    pthread_getcpuclockid(pthread_self(), &mainThreadClock);
    lastBeat = nowMs();
    lastBeatCpu = cpuMs(mainThreadClock);
    std::thread([seconds] {
        // A step that waits without working (a loop waiting on nothing)
        // is caught by the clock on the wall, with room for a loaded machine.
        const qint64 limitMs = qint64(seconds) * 1000;
        const qint64 waitLimitMs = std::max<qint64>(6 * limitMs, 60000);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const qint64 busy = cpuMs(mainThreadClock) - lastBeatCpu.load();
            const qint64 quiet = nowMs() - lastBeat.load();
            if (busy > limitMs || quiet > waitLimitMs) {
                std::fprintf(stderr, "soak: FAILED: step %d (%s, step seed %u) blocked the event loop for more "
                                     "than %d s (%.1f s of work, %.1f s on the clock)\n",
                             beatStep.load(), qPrintable(kindName(beatKind.load())), beatSeed.load(),
                             busy > limitMs ? seconds : int(waitLimitMs / 1000), busy / 1000.0, quiet / 1000.0);
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    }).detach();
}

// The program's clock in a walk: a second a step from a fixed start, so that
// the names it stamps (archived windows, and the files named after them) are
// the same on every run of a seed, and a plot written twice in one step
// stamps its archived windows alike.
QDateTime walkNow() { return QDateTime(QDate(2026, 1, 5), QTime(9, 0)).addSecs(std::max(0, beatStep.load())); }

void beat(int step, int kind, quint32 seed)
{
    beatStep = step;
    beatKind = kind;
    beatSeed = seed;
    lastBeat = nowMs();
    lastBeatCpu = cpuMs(mainThreadClock);
}

// ------------------------------------------------------------------ the walk

Walk::Walk(quint32 seed) : walkSeed(seed), rng(seed), trace(qEnvironmentVariableIsSet("MP_SOAK_TRACE"))
{
    MPApplication::setMessageBoxHook([this](QMessageBox &box) { return answerMessage(box); });
    // A type-ahead search (a list's, or a grid's when a key reaches it) goes
    // on with the letters typed within this time and starts again after it:
    // the walk's keys come one after another, as fast as the build runs, and
    // count as typed at once on every run.
    savedKeyboardInterval = QGuiApplication::styleHints()->keyboardInputInterval();
    QGuiApplication::styleHints()->setKeyboardInputInterval(std::numeric_limits<int>::max());
    // A road the program never takes for a user is a failure of the walk.
    savedFaultListener =
        ProgramFault::setListener([this](const QString &what) { fail(QStringLiteral("internal error: ") + what); });
    setSaveFileDialogHook([this](const QString &start, const QString &filters, QString &selected) {
        return savePath(start, filters, selected);
    });
    setOpenFileDialogHook([this](MP::FileGroups, const QString &) { return openPath(); });
    MPApplication::setFileDialogHook(
        [this](MPApplication::FileDialogKind kind, const QString &, const QString &start, const QString &filters) {
            if (kind == MPApplication::FileDialogKind::Open)
                return openPath();
            QString selected;
            return savePath(start, filters, selected);
        });
    setFolderDialogHook([this](const QString &, const QString &) {
        return chance(50) ? folder.path() : QString();
    });
    // Every modal dialog runs its own event loop, where this timer fires.
    answerTimer = new QTimer;
    answerTimer->setInterval(20);
    QObject::connect(answerTimer, &QTimer::timeout, [this] {
        lastBeat = nowMs();
        lastBeatCpu = cpuMs(mainThreadClock);
        answerModal();
    });
    answerTimer->start();
    setProgramClock(walkNow);
}

Walk::~Walk()
{
    delete answerTimer;
    setProgramClock(nullptr);
    QGuiApplication::styleHints()->setKeyboardInputInterval(savedKeyboardInterval);
    ProgramFault::setListener(savedFaultListener);
    MPApplication::setMessageBoxHook(nullptr);
    setSaveFileDialogHook(nullptr);
    setOpenFileDialogHook(nullptr);
    MPApplication::setFileDialogHook(nullptr);
    setFolderDialogHook(nullptr);
}

// One of the shown, enabled buttons of the kind inside `within`, chosen at
// random and clicked; print and help buttons are left alone.
template <typename Button>
void Walk::clickAnyButton(QWidget *within)
{
    QVector<Button *> buttons;
    for (Button *button : within->findChildren<Button *>())
        if (button->isVisible() && button->isEnabled() && !isExcludedButton(button))
            buttons.append(button);
    if (!buttons.isEmpty())
        buttons.at(int(random(quint32(buttons.size()))))->click();
}

quint32 Walk::random(quint32 bound)
{
    return bound == 0 ? 0 : quint32(rng() % bound);
}

double Walk::randomValue()
{
    switch (random(6)) {
    case 0: return double(int(random(2001)) - 1000);
    case 1: return (int(random(200001)) - 100000) / 1000.0;
    case 2: return std::ldexp(double(rng()) / 4294967296.0, int(random(80)) - 40);
    case 3: return random(10);
    default: return int(random(100));
    }
}

QString Walk::randomBytes(int length)
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(char(random(256)));
    return chance(50) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

QString Walk::randomCellText()
{
    static const QStringList Words = {QStringLiteral("alpha"), QStringLiteral("x y"), QStringLiteral("N/A"),
                                      QStringLiteral("-"), QStringLiteral("1e400"), QStringLiteral("nan"),
                                      QStringLiteral("inf"), QStringLiteral("0x1F"), QStringLiteral("\"q\"")};
    switch (random(8)) {
    case 0: return QStringLiteral("%1/%2/%3").arg(1 + random(12)).arg(1 + random(28)).arg(1990 + random(40));
    case 1: return QStringLiteral("%1:%2").arg(random(24)).arg(random(60), 2, 10, QLatin1Char('0'));
    case 2: return Words.at(int(random(quint32(Words.size()))));
    case 3: return randomBytes(1 + int(random(6)));
    default: return QString::number(randomValue(), 'g', 1 + int(random(15)));
    }
}

void Walk::activate(QWidget *window)
{
    if (!window)
        return;
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
}

bool Walk::command(int menuId, int id)
{
    QPointer<QMenu> menu = app()->getMenu(MPMenuId(menuId));
    QAction *action = app()->getMenuItemAction(MenuActionIds::IdList(id));
    if (!menu || !action || !menu->actions().contains(action))
        return false;
    emit menu->aboutToShow();
    const bool enabled = action->isEnabled() && action->isVisible();
    if (enabled)
        action->trigger();
    if (!menu.isNull())
        emit menu->aboutToHide();
    QCoreApplication::processEvents();
    return enabled;
}

// One enabled entry of the menu (or of a submenu of it), chosen the way the
// menu offers it.
bool Walk::randomMenuCommand(int menuId)
{
    QPointer<QMenu> menu = app()->getMenu(MPMenuId(menuId));
    if (!menu)
        return false;
    emit menu->aboutToShow();
    QVector<QAction *> offered;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isEnabled() || !action->isVisible())
            continue;
        if (QMenu *sub = action->menu()) {
            emit sub->aboutToShow();
            for (QAction *inner : sub->actions())
                if (!inner->isSeparator() && inner->isEnabled() && inner->isVisible() && !inner->menu())
                    offered.append(inner);
            continue;
        }
        bool known = false;
        for (int candidate = 0; candidate < NoCommand; ++candidate) {
            if (app()->getMenuItemAction(MenuActionIds::IdList(candidate)) == action) {
                known = true;
                if (!isExcluded(candidate))
                    offered.append(action);
                break;
            }
        }
        if (!known)
            offered.append(action);
    }
    if (offered.isEmpty()) {
        emit menu->aboutToHide();
        return false;
    }
    QAction *chosen = offered.at(int(random(quint32(offered.size()))));
    if (trace)
        std::fprintf(stderr, "soak:   command %s\n", qPrintable(chosen->text()));
    chosen->trigger();
    if (!menu.isNull())
        emit menu->aboutToHide();
    QCoreApplication::processEvents();
    return true;
}

DataWindow *Walk::pickDataWindow()
{
    QVector<DataWindow *> windows;
    for (const QPointer<QWidget> &w : GetDataWindowList())
        if (auto *data = qobject_cast<DataWindow *>(w.data()))
            windows.append(data);
    return windows.isEmpty() ? nullptr : windows.at(int(random(quint32(windows.size()))));
}

PlotWindow *Walk::pickPlotWindow()
{
    QVector<PlotWindow *> windows;
    for (const QPointer<QWidget> &w : GetPlotWindowList())
        if (auto *plot = qobject_cast<PlotWindow *>(w.data()))
            windows.append(plot);
    return windows.isEmpty() ? nullptr : windows.at(int(random(quint32(windows.size()))));
}

QWidget *Walk::pickDocumentWindow()
{
    if (chance(10))
        return GetLayoutWindow();
    if (chance(5))
        return GetPlotScriptWindow();
    if (chance(45))
        if (QWidget *plot = pickPlotWindow())
            return plot;
    return pickDataWindow();
}

// A data window with a few filled columns, made through File > New and the
// keyboard-free paste when none has data yet.
DataWindow *Walk::filledDataWindow()
{
    DataWindow *window = pickDataWindow();
    if (!window || window->getColumn(0)->getColumnSize() == 0 || !window->getColumn(0)->isFilled(0)) {
        command(FileMenuId, FileNew);
        window = qobject_cast<DataWindow *>(QApplication::activeWindow());
        if (!window)
            window = pickDataWindow();
        if (!window)
            return nullptr;
        QString text;
        const int rows = 5 + int(random(60));
        const int columns = 2 + int(random(4));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                text += QString::number(c == 0 ? r + 1 : randomValue()) + (c + 1 < columns ? QStringLiteral("\t") : QString());
            text += QLatin1Char('\n');
        }
        activate(window);
        QApplication::clipboard()->setText(text);
        putCursor(window, DataTableCell(0, 0), false);
        command(EditMenuId, Paste);
    }
    return window;
}

// ------------------------------------------------------------------ steps

void Walk::typeCells()
{
    DataWindow *window = chance(80) ? pickDataWindow() : nullptr;
    if (!window) {
        command(FileMenuId, FileNew);
        window = pickDataWindow();
    }
    if (!window)
        return;
    activate(window);
    const int rows = std::max(1, std::min(window->getRowCount(), 200));
    const int columns = std::max(1, std::min(window->getColumnCount(), 8));
    putCursor(window, DataTableCell(int(random(quint32(rows))), int(random(quint32(columns)))), true);
    QPointer<QWidget> target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    const int cells = 1 + int(random(12));
    for (int i = 0; i < cells; ++i) {
        static const Qt::Key Moves[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Enter, Qt::Key_Down,
                                        Qt::Key_Right, Qt::Key_Backspace, Qt::Key_Escape};
        const QString text = randomCellText();
        const Qt::Key move = Moves[random(7)];
        if (trace)
            std::fprintf(stderr, "soak:   typing \"%s\" then key %x at %d,%d\n", qPrintable(text), unsigned(move),
                         window->getCurrentCell().row, window->getCurrentCell().column);
        const DataTableCell at = window->getCurrentCell();
        typeText(target, text);
        QTest::keyClick(keyTarget(target ? target.data() : window), move);
        if (trace && at.column < window->getColumnCount()) {
            QWidget *focus = QApplication::focusWidget();
            std::fprintf(stderr, "soak:   cell %d,%d %s \"%s\", history %d of %d, keys to %s of %s\n", at.row,
                         at.column, window->getColumn(at.column)->isFilled(at.row) ? "holds" : "is empty",
                         qPrintable(window->getColumn(at.column)->getStringValue(at.row)),
                         window->undoStack()->index(), window->undoStack()->count(),
                         focus ? focus->metaObject()->className() : "nothing",
                         focus ? qPrintable(focus->window()->windowTitle()) : "");
        }
        if (!QApplication::focusWidget())
            break;
        target = QApplication::focusWidget();
    }
}

void Walk::pasteText()
{
    DataWindow *window = pickDataWindow();
    if (!window)
        return;
    activate(window);
    QString text;
    if (chance(20)) {
        text = randomBytes(1 + int(random(400)));
    } else {
        const int rows = 1 + int(random(40));
        const int columns = 1 + int(random(5));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                text += randomCellText() + (c + 1 < columns ? QStringLiteral("\t") : QString());
            text += chance(10) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        }
    }
    QApplication::clipboard()->setText(text);
    const int rows = std::max(1, std::min(window->getRowCount(), 100));
    putCursor(window, DataTableCell(int(random(quint32(rows))), int(random(4))), false);
    command(EditMenuId, chance(30) ? PasteTitles : Paste);
}

void Walk::formula()
{
    DataWindow *window = filledDataWindow();
    if (!window)
        return;
    command(WindowsMenuId, ShowFormulaEntry);
    QWidget *entry = reinterpret_cast<QWidget *>(GetFormulaEntryWindow());
    if (!entry)
        return;
    activate(entry);
    QPlainTextEdit *plain = entry->findChild<QPlainTextEdit *>();
    QTextEdit *rich = entry->findChild<QTextEdit *>();
    const QString text = Formulas.at(int(random(quint32(Formulas.size()))));
    if (plain)
        plain->setPlainText(text);
    else if (rich)
        rich->setPlainText(text);
    // The entry works on the data window in front of it.
    activate(window);
    activate(entry);
    clickAnyButton<QPushButton>(entry);
}

void Walk::gallery()
{
    DataWindow *window = filledDataWindow();
    if (!window)
        return;
    activate(window);
    if (chance(60)) {
        command(EditMenuId, SelectAll);
    } else {
        const int last = std::max(0, std::min(window->getColumnCount() - 1, 4));
        putSelection(window, DataTableCellRange(0, 0, 30, int(random(quint32(last + 1)))), DataTableCell(0, 0));
    }
    const int id = GalleryIds[random(sizeof(GalleryIds) / sizeof(GalleryIds[0]))];
    const int plotsBefore = GetPlotWindowListCount();
    QVector<QWidget *> before;
    for (const QPointer<QWidget> &w : GetPlotWindowList())
        before.append(w.data());
    for (int menu : {GalleryMenuId, LinearMenuId, StatMenuId, BarMenuId})
        if (command(menu, id))
            break;
    if (GetPlotWindowListCount() > plotsBefore) {
        for (const QPointer<QWidget> &w : GetPlotWindowList())
            if (auto *plot = qobject_cast<PlotWindow *>(w.data()))
                if (!before.contains(plot))
                    ++stats.plotTypesBuilt[plot->getPlotType()];
    }
}

void Walk::canvasMouse()
{
    QWidget *window = chance(20) ? static_cast<QWidget *>(GetLayoutWindow()) : pickPlotWindow();
    auto *plotWindow = qobject_cast<PlotWindow *>(window);
    if (!plotWindow || !plotWindow->getScrollArea() || !plotWindow->getScrollArea()->widget())
        return;
    activate(plotWindow);
    QWidget *canvas = plotWindow->getScrollArea()->widget();
    const QSize size = canvas->size().boundedTo(QSize(1200, 1000));
    const auto point = [&] {
        return QPoint(int(random(quint32(std::max(1, size.width())))), int(random(quint32(std::max(1, size.height())))));
    };
    const Qt::KeyboardModifiers modifiers =
        chance(20) ? Qt::ShiftModifier : (chance(10) ? Qt::ControlModifier : (chance(5) ? Qt::AltModifier : Qt::NoModifier));
    switch (random(4)) {
    case 0: { // a drag
        const QPoint from = point();
        const QPoint to = point();
        sendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton, modifiers);
        for (int i = 1; i <= 6; ++i)
            sendMouse(canvas, QEvent::MouseMove, from + (to - from) * i / 6, Qt::LeftButton, modifiers);
        sendMouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton, modifiers);
        break;
    }
    case 1: { // a click, sometimes a double click, which opens an item's editor
        const QPoint at = point();
        sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, modifiers);
        sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
        if (chance(30)) {
            QMouseEvent twice(QEvent::MouseButtonDblClick, at, canvas->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, modifiers);
            QApplication::sendEvent(canvas, &twice);
            sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::NoButton, modifiers);
        }
        break;
    }
    case 2: { // the wheel, with Control a zoom
        const QPoint at = point();
        QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, chance(50) ? 120 : -120), Qt::NoButton,
                          chance(50) ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &wheel);
        break;
    }
    default: // keys on a selection: arrows move it, Delete removes it
        static const Qt::Key Keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Delete,
                                       Qt::Key_Backspace, Qt::Key_Escape};
        QTest::keyClick(canvas, Keys[random(7)], modifiers);
        break;
    }
}

void Walk::toolChange()
{
    PlotWindow *window = pickPlotWindow();
    if (!window)
        return;
    activate(window);
    clickAnyButton<QAbstractButton>(window);
    if (chance(50))
        canvasMouse();
}

void Walk::plotOptions()
{
    PlotWindow *window = pickPlotWindow();
    if (!window) {
        gallery();
        return;
    }
    activate(window);
    namespace M = MenuActionIds;
    static const int Ids[] = {M::AxisOptions, M::PlotOptions, M::VariableSettings, M::DisplayLegend,
                              M::DisplayTitle, M::DisplayEquation, M::ValueLabelFormat, M::EquationLabelFormat,
                              M::ErrorBars, M::TextOptions, M::SetPlotSize, M::RulersGrids, M::HidePlotTools,
                              M::AutoLink, M::UpdatePlot};
    const int id = Ids[random(sizeof(Ids) / sizeof(Ids[0]))];
    if (!command(PlotMenuId, id))
        randomMenuCommand(PlotMenuId);
}

void Walk::layout()
{
    if (chance(40)) {
        command(WindowsMenuId, ShowLayoutEntry);
        if (PlotWindow *plot = pickPlotWindow()) {
            activate(plot);
            command(EditMenuId, Copy);
        }
        activate(GetLayoutWindow());
        command(EditMenuId, Paste);
        return;
    }
    activate(GetLayoutWindow());
    randomMenuCommand(LayoutMenuId);
}

void Walk::plotScript()
{
    filledDataWindow();
    command(WindowsMenuId, ShowPlotScript);
    PlotScriptWindow *window = GetPlotScriptWindow();
    if (!window)
        return;
    activate(window);
    if (QPlainTextEdit *text = window->findChild<QPlainTextEdit *>()) {
        QString script;
        for (int i = 0, n = 1 + int(random(5)); i < n; ++i)
            script += ScriptLines.at(int(random(quint32(ScriptLines.size()))));
        text->setPlainText(script);
    }
    clickAnyButton<QAbstractButton>(window);
}

void Walk::undoStorm()
{
    QWidget *window = pickDocumentWindow();
    if (!window)
        return;
    activate(window);
    const int undos = 1 + int(random(30));
    for (int i = 0; i < undos; ++i)
        if (command(EditMenuId, Undo))
            ++stats.undoSteps;
    const int redos = int(random(quint32(undos + 5)));
    for (int i = 0; i < redos; ++i)
        command(EditMenuId, Redo);
}

void Walk::closeWindow()
{
    QWidget *window = pickDocumentWindow();
    if (!window)
        return;
    activate(window);
    if (chance(15)) {
        command(WindowsMenuId, chance(50) ? CloseAllPlots : CloseAllData);
        return;
    }
    command(FileMenuId, chance(70) ? FileClose : FileCloseNoSave);
}

void Walk::newData()
{
    if (chance(50))
        command(FileMenuId, FileNew);
    else
        filledDataWindow();
}

void Walk::save()
{
    QWidget *window = pickDocumentWindow();
    if (!window)
        return;
    activate(window);
    command(FileMenuId, chance(60) ? FileSave : FileSaveAs);
}

// The files that are no window's document: the macro library and the plot
// style through File > Export, the preferences as the quit writes them.
void Walk::saveSettings()
{
    switch (random(3)) {
    case 0:
        settingsType = FileTypes::MacroFile;
        command(ExportMenuId, ExportMacros);
        break;
    case 1:
        settingsType = FileTypes::StyleFile;
        command(ExportMenuId, ExportStyle);
        break;
    default: {
        settingsType = FileTypes::PreferencesFile;
        QString path;
        GetFileSettings().ConvertPrefDirPath(PreferencesFileName(), path);
        if (path.isEmpty())
            return;
        justSaved.append(path);
        savedBy.append(nullptr);
        savedAsItWas.append(AsSaved());
        savedStamps.append(QFileInfo::exists(path) ? QFileInfo(path).lastModified() : QDateTime());
        ++stats.saves;
        app()->doSavePreferences();
        break;
    }
    }
}

// A plot or the layout saved as a picture, mostly as PDF or SVG, whose
// readers stand apart from the program's own.
void Walk::exportPicture()
{
    static const FileTypes::FileTypeId Formats[] = {FileTypes::Pdf, FileTypes::Svg, FileTypes::Pdf, FileTypes::Svg,
                                                    FileTypes::Png, FileTypes::Jpeg, FileTypes::Tiff, FileTypes::Bmp};
    QWidget *window = chance(15) ? static_cast<QWidget *>(GetLayoutWindow()) : pickPlotWindow();
    if (!window)
        return;
    activate(window);
    exportSuffix = app()->getFileExtension(Formats[random(8)]);
    command(FileMenuId, FileSaveAs);
    exportSuffix.clear();
}

void Walk::open()
{
    if (chance(25)) {
        if (DataWindow *window = pickDataWindow()) {
            activate(window);
            command(FileMenuId, FileMerge);
            return;
        }
    }
    command(FileMenuId, FileOpen);
}

void Walk::undoCheck(DataWindow *window)
{
    if (!window || !tracked.contains(window) || !tracked.value(window).valid || tracked.value(window).window != window)
        return;
    QUndoStack *stack = window->undoStack();
    // Through Edit > Undo, as a user undoes: a cell being edited is dropped,
    // and the undo and redo step through the history as it stood.
    activate(window);
    command(EditMenuId, Undo);
    command(EditMenuId, Redo);
    const int index = stack->index();
    const QByteArray now = cellsOf(window);
    for (int i = 0; i < index + 5 && stack->index() > 0; ++i)
        command(EditMenuId, Undo);
    stats.undoSteps += index;
    ++stats.undoChecks;
    if (cellsOf(window) != tracked.value(window).firstCells) {
        QStringList history;
        for (int i = 0; i < stack->count(); ++i)
            history << stack->text(i);
        if (trace)
            for (int c = 0; c < window->getColumnCount(); ++c) {
                const DataColumnPtr column = window->getColumn(c);
                for (int r = 0; r < column->getColumnSize(); ++r)
                    if (column->getFillValue(r) != 0)
                        std::fprintf(stderr, "soak:   after undo %d,%d fill %d type %d \"%s\"\n", r, c,
                                     int(column->getFillValue(r)), int(column->getDataType()),
                                     qPrintable(column->getStringValue(r)));
            }
        fail(QStringLiteral("undoing %1 steps of \"%2\" did not bring its first cells back (%3); its history: %4")
                 .arg(index)
                 .arg(window->getWindowName(), firstDifference(cellsOf(window), tracked.value(window).firstCells),
                      history.join(QStringLiteral(", "))));
        return;
    }
    for (int i = 0; i < index + 5 && stack->index() < index; ++i)
        command(EditMenuId, Redo);
    if (cellsOf(window) != now)
        fail(QStringLiteral("redoing %1 steps of \"%2\" did not bring its cells back").arg(index).arg(window->getWindowName()));
}

// ------------------------------------------------------------------ dialogs

void Walk::answerModal()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    QWidget *modal = QApplication::activeModalWidget();
    auto *dialog = qobject_cast<QDialog *>(modal);
    if (modal && !dialog && ++answerTries > 3) {
        modal->close();
        return;
    }
    if (stepClock.isValid() && stepClock.elapsed() > StepLimitMs && !stuckReported) {
        stuckReported = true;
        QWidget *front = modal ? modal : QApplication::activeWindow();
        std::fprintf(stderr, "soak: step %d (%s) of seed %u still runs after %d s, in front: %s \"%s\"\n", stepIndex,
                     qPrintable(kindName(stepKind)), walkSeed, StepLimitMs / 1000,
                     front ? front->metaObject()->className() : "nothing",
                     front ? qPrintable(front->windowTitle()) : "");
    }
    if (!dialog || qobject_cast<QProgressDialog *>(dialog))
        return;
    if (dialog != answering) {
        answering = dialog;
        answerTries = 0;
        ++stats.dialogs;
        if (trace)
            std::fprintf(stderr, "soak:   dialog: %s \"%s\"\n", dialog->metaObject()->className(),
                         qPrintable(dialog->windowTitle()));
    }
    // Answered from the event loop, not from this timer's slot: an answer
    // may open a dialog of its own, whose loop needs this timer to fire.
    // The answers are counted, not the ticks, which a busy machine makes
    // fewer: the same seed answers the same way on every run.
    if (answerPending)
        return;
    answerPending = true;
    QTimer::singleShot(0, answerTimer, [this, open = QPointer<QDialog>(dialog)] {
        answerPending = false;
        if (open && open == answering) {
            ++answerTries;
            answerDialog(open);
        }
    });
}

void Walk::answerDialog(QDialog *dialog)
{
    if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
        files->reject();
        return;
    }
    // A dialog that keeps refusing its values is cancelled, then closed.
    if (answerTries > 6) {
        dialog->done(QDialog::Rejected);
        return;
    }
    if (answerTries > 3 || chance(20)) {
        dialog->reject();
        return;
    }
    if (auto *tabs = dialog->findChild<QTabWidget *>())
        if (chance(30))
            tabs->setCurrentIndex(int(random(quint32(tabs->count()))));
    for (QSpinBox *box : dialog->findChildren<QSpinBox *>()) {
        if (!box->isEnabled() || !chance(25))
            continue;
        const qint64 span = qint64(box->maximum()) - box->minimum();
        const qint64 small = std::min<qint64>(span, 1000);
        box->setValue(int(box->minimum() + qint64(random(quint32(small + 1)))));
    }
    for (QDoubleSpinBox *box : dialog->findChildren<QDoubleSpinBox *>()) {
        if (!box->isEnabled() || !chance(25))
            continue;
        const double span = std::min(box->maximum() - box->minimum(), 1000.0);
        box->setValue(box->minimum() + span * double(random(10001)) / 10000.0);
    }
    for (QComboBox *box : dialog->findChildren<QComboBox *>())
        if (box->isEnabled() && box->count() > 0 && chance(25))
            box->setCurrentIndex(int(random(quint32(box->count()))));
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
        if ((qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) && button->isEnabled() &&
            chance(15))
            button->click();
    // Lists: mostly the entry the dialog marks (the window with a selection), else any.
    for (QListWidget *list : dialog->findChildren<QListWidget *>()) {
        if (!list->isEnabled() || list->count() == 0 || answerTries > 1)
            continue;
        int marked = -1;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->font().underline())
                marked = i;
        if (marked >= 0 && chance(80))
            list->setCurrentRow(marked);
        else if (chance(30))
            list->setCurrentRow(int(random(quint32(list->count()))));
    }
    // Ticks in tables, as the plot selection takes its columns: a few each time.
    for (QTableWidget *table : dialog->findChildren<QTableWidget *>()) {
        if (!table->isEnabled())
            continue;
        QVector<QTableWidgetItem *> checkable;
        for (int r = 0; r < table->rowCount(); ++r)
            for (int c = 0; c < table->columnCount(); ++c)
                if (QTableWidgetItem *item = table->item(r, c))
                    if (item->flags() & Qt::ItemIsUserCheckable && item->flags() & Qt::ItemIsEnabled)
                        checkable.append(item);
        // Mostly one column in every role, as a user fills a group.
        if (answerTries == 1 && chance(70) && table->rowCount() > 0) {
            // The first columns are the filled ones.
            const int offset = int(random(2));
            for (int c = 0; c < table->columnCount(); ++c)
                if (QTableWidgetItem *item = table->item(std::min(c + offset, table->rowCount() - 1), c))
                    if (item->flags() & Qt::ItemIsUserCheckable)
                        item->setCheckState(Qt::Checked);
            continue;
        }
        for (int i = 0, n = checkable.isEmpty() ? 0 : 1 + int(random(4)); i < n; ++i) {
            QTableWidgetItem *item = checkable.at(int(random(quint32(checkable.size()))));
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        if (trace)
            std::fprintf(stderr, "soak:   table of %d rows, %d ticks\n", table->rowCount(), int(checkable.size()));
    }
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
        if (!edit->isEnabled() || edit->isReadOnly() || qobject_cast<QAbstractSpinBox *>(edit->parentWidget()) ||
            !chance(10))
            continue;
        edit->setText(chance(70) ? QString::number(randomValue()) : randomCellText());
    }
    if (QPointer<QDialog>(dialog).isNull() || !dialog->isVisible())
        return;
    if (dialog->objectName() == QLatin1String("ImageExportSettings"))
        boundPictureSize(dialog);
    // The default button, then OK, then accept.
    QPushButton *press = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->isDefault() && button->isVisible() && button->isEnabled() && !isExcludedButton(button))
            press = button;
    if (!press)
        if (auto *box = dialog->findChild<QDialogButtonBox *>())
            press = box->button(QDialogButtonBox::Ok);
    if (trace)
        std::fprintf(stderr, "soak:   pressing %s\n", press ? qPrintable(press->text()) : "accept");
    if (press && press->isEnabled())
        press->click();
    else
        dialog->accept();
}

// The sizes of copies and exports stay those of a screen or a print: the
// settings are kept for every later copy and export, and one poster-sized
// answer (a 28-inch frame at 600%, over 12,000 pixels wide) made every copy
// after it keep the event loop for 3 to 8 seconds, most of it filling the
// raster's fresh pages. The scale goes up to 4X or 300 dpi, a fixed size up
// to 12 inches or centimetres; sizes past the raster limit, refused before
// anything is drawn, stay possible.
void Walk::boundPictureSize(QDialog *dialog)
{
    if (auto *scale = dialog->findChild<QComboBox *>(QStringLiteral("screenRatioCombo")))
        if (scale->currentIndex() > 3 && scale->currentIndex() < scale->count() - 1)
            scale->setCurrentIndex(int(random(4)));
    if (auto *dpi = dialog->findChild<QComboBox *>(QStringLiteral("exportDpiCombo")))
        if (dpi->currentIndex() > 5)
            dpi->setCurrentIndex(int(random(6)));
    for (const char *name : {"axisXEdit", "axisYEdit", "frameXEdit", "frameYEdit"}) {
        auto *edit = dialog->findChild<QLineEdit *>(QLatin1String(name));
        bool number = false;
        const double value = edit ? edit->text().toDouble(&number) : 0;
        if (number && value > 12 && value < 1e6)
            edit->setText(QString::number(1 + random(12)));
    }
}

int Walk::answerMessage(QMessageBox &box)
{
    ++stats.messages;
    if (trace)
        std::fprintf(stderr, "soak:   message: %s\n", qPrintable(box.text().left(160)));
    QVector<int> buttons;
    for (QAbstractButton *button : box.buttons()) {
        const int standard = int(box.standardButton(button));
        if (standard != QMessageBox::NoButton)
            buttons.append(standard);
    }
    if (buttons.isEmpty())
        return int(QMessageBox::Ok);
    const int answer = buttons.at(int(random(quint32(buttons.size()))));
    const QStringList question = GetMiscString(MiscStrings::Misc153).split(QStringLiteral("%1"));
    const QString text = box.text();
    if (answer == QMessageBox::Save && question.size() == 2 && text.startsWith(question.at(0)) &&
        text.endsWith(question.at(1)) && text.size() > question.at(0).size() + question.at(1).size())
        askedToSave = text.mid(question.at(0).size(), text.size() - question.at(0).size() - question.at(1).size());
    return answer;
}

// A name in the walk's folder for the window being saved: the native suffix
// of the chosen entry, now and then another entry of the list (an export).
QString Walk::savePath(const QString &startPath, const QString &filters, QString &selected)
{
    const QStringList entries = filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!exportSuffix.isEmpty()) {
        // The picture format the step asked for, when the list offers it.
        selected.clear();
        for (const QString &entry : entries)
            if (entry.contains(QStringLiteral("*.") + exportSuffix, Qt::CaseInsensitive))
                selected = entry;
        if (trace)
            std::fprintf(stderr, "soak:   export as %s: %s\n", qPrintable(exportSuffix),
                         selected.isEmpty() ? "not offered" : qPrintable(selected));
        if (selected.isEmpty())
            return QString();
    } else if (chance(5)) {
        return QString();
    }
    // Mostly the window's own kind of document, now and then an export.
    static const FileTypes::FileTypeId Native[] = {FileTypes::DataFile, FileTypes::PlotFile, FileTypes::LayoutFile,
                                                   FileTypes::PlotScriptFile};
    QStringList native;
    for (const QString &entry : entries)
        for (FileTypes::FileTypeId type : Native)
            if (entry.contains(QStringLiteral("*.") + app()->getFileExtension(type)))
                native << entry;
    if (exportSuffix.isEmpty()) {
        if (!native.isEmpty() && chance(70))
            selected = native.at(int(random(quint32(native.size()))));
        else if (!entries.isEmpty() && (selected.isEmpty() || chance(30)))
            selected = entries.at(int(random(quint32(entries.size()))));
    }
    const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(selected);
    // A copy's title carries the clock time it was made at: left in the
    // name, two copies made within one second on one run and not on another
    // would share a file on one run only.
    QString base = QFileInfo(startPath).completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    base.remove(QRegularExpression(QStringLiteral("_+\\d{1,2}_\\d\\d_\\d\\d_[A-Za-z]{1,4}_\\d\\d[_-]\\d\\d[_-]\\d{4}")));
    if (base.isEmpty())
        base = QStringLiteral("untitled");
    // Now and then over a file saved before.
    QString path;
    if (exportSuffix.isEmpty() && !savedPaths.isEmpty() && chance(20))
        path = savedPaths.at(int(random(quint32(savedPaths.size()))));
    else
        path = folder.filePath(QStringLiteral("%1-%2%3").arg(base).arg(random(50)).arg(
            suffix.hasMatch() ? QLatin1Char('.') + suffix.captured(1) : QString()));
    QWidget *saver = QApplication::activeWindow();
    const bool asked = !askedToSave.isEmpty();
    if (asked) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *base = dynamic_cast<WindowBase *>(top); base && base->getWindowName() == askedToSave)
                saver = top;
        askedToSave.clear();
    }
    justSaved.append(path);
    savedBy.append(saver);
    savedAsItWas.append(AsSaved());
    if (asked)
        keepAsSaved(saver);
    savedStamps.append(QFileInfo::exists(path) ? QFileInfo(path).lastModified() : QDateTime());
    ++stats.saves;
    if (trace) {
        QWidget *front = saver;
        auto *data = qobject_cast<DataWindow *>(front);
        std::fprintf(stderr, "soak:   saving %s as %s%s\n", front ? front->metaObject()->className() : "?",
                     qPrintable(path), data ? qPrintable(QStringLiteral(", ") + viewText(data)) : "");
    }
    return path;
}

QString Walk::openPath()
{
    QStringList there;
    for (const QString &path : savedPaths)
        if (QFileInfo::exists(path))
            there.append(path);
    if (there.isEmpty() || chance(5))
        return QString();
    ++stats.opens;
    return there.at(int(random(quint32(there.size()))));
}

// ------------------------------------------------------------------ checks

bool Walk::run(int index, const Step &step)
{
    stepIndex = index;
    stepKind = step.kind;
    rng.seed(step.seed);
    beat(index, step.kind, step.seed);
    stepClock.start();
    stepStartCpu = cpuMs(mainThreadClock);
    stuckReported = false;
    if (trace)
        std::fprintf(stderr, "soak: step %d %s %u\n", index, qPrintable(kindName(step.kind)), step.seed);
    justSaved.clear();
    savedBy.clear();
    savedAsItWas.clear();
    savedStamps.clear();
    askedToSave.clear();
    settingsType = -1;
    switch (step.kind) {
    case TypeCells: typeCells(); break;
    case PasteText: pasteText(); break;
    case DataCommand:
        if (DataWindow *window = filledDataWindow()) {
            activate(window);
            const int rows = std::max(1, std::min(window->getRowCount(), 60));
            const int r = int(random(quint32(rows)));
            putSelection(window, DataTableCellRange(r, 0, r + int(random(20)), int(random(3))), DataTableCell(r, 0));
            randomMenuCommand(DataMenuId);
        }
        break;
    case FunctionsCommand:
        if (DataWindow *window = filledDataWindow()) {
            activate(window);
            randomMenuCommand(FunctionsMenuId);
        }
        break;
    case MacrosCommand:
        if (DataWindow *window = filledDataWindow()) {
            activate(window);
            randomMenuCommand(MacrosMenuId);
        }
        break;
    case Formula: formula(); break;
    case Gallery: gallery(); break;
    case CanvasMouse: canvasMouse(); break;
    case ToolChange: toolChange(); break;
    case Soak::PlotOptions: plotOptions(); break;
    case CurveFit:
        if (PlotWindow *window = pickPlotWindow()) {
            activate(window);
            randomMenuCommand(CurveFitMenuId);
        } else {
            gallery();
        }
        break;
    case Soak::Statistics:
        if (DataWindow *window = filledDataWindow()) {
            activate(window);
            command(EditMenuId, SelectAll);
            namespace M = MenuActionIds;
            static const int Ids[] = {M::Statistics, M::StudentT, M::Anova, M::Wilcoxon, M::KruskalWallis,
                                      M::Friedman, M::BinData};
            command(DataMenuId, Ids[random(7)]);
        }
        break;
    case Layout: layout(); break;
    case PlotScript: plotScript(); break;
    case UndoStorm: undoStorm(); break;
    case CloseWindow: closeWindow(); break;
    case WindowsCommand:
        if (QWidget *window = pickDocumentWindow())
            activate(window);
        randomMenuCommand(WindowsMenuId);
        break;
    case NewData: newData(); break;
    case Save: save(); break;
    case Open: open(); break;
    case UndoCheck: undoCheck(pickDataWindow()); break;
    case SaveSettings: saveSettings(); break;
    case ExportPicture: exportPicture(); break;
    default: break;
    }
    if (failed.isEmpty())
        afterStep();
    ++stats.steps;
    // Steps that keep the event loop long are named, with their time;
    // MP_SOAK_SLOW_MS names those past a shorter time, to find what a
    // sanitized walk's slow step costs in a plain build.
    static const int slowMs = qEnvironmentVariableIsSet("MP_SOAK_SLOW_MS")
                                  ? qEnvironmentVariableIntValue("MP_SOAK_SLOW_MS")
                                  : int(SlowStepMs);
    if (stepClock.elapsed() > slowMs)
        std::fprintf(stderr, "soak: step %d (%s, step seed %u) took %.1f s (%.1f s of work); %s\n", index,
                     qPrintable(kindName(step.kind)), step.seed, stepClock.elapsed() / 1000.0,
                     (cpuMs(mainThreadClock) - stepStartCpu) / 1000.0,
                     qPrintable(holdingsText(savedPaths.size())));
    return failed.isEmpty();
}

void Walk::afterStep()
{
    // What the step left queued: deferred deletes, single-shot timers.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    beat(stepIndex, stepKind, 0);
    for (const QString &path : justSaved)
        if (QFileInfo::exists(path) && !savedPaths.contains(path))
            savedPaths.append(path);
    // A settings file may be saved over a document's file, which then holds
    // no document.
    if (settingsType >= 0) {
        checkSettingsFiles();
    } else {
        checkSavedDocuments();
        if (failed.isEmpty())
            checkLayoutFile();
        if (failed.isEmpty())
            checkPlotScriptFile();
        if (failed.isEmpty())
            checkExports();
    }
    // The copies the walk kept of what this step saved (a layout page with
    // its own plot canvas and tools, and its file in every version with and
    // without its plots) have served the checks above. They are the walk's,
    // not the program's, and go before the memory is measured: kept from a
    // layout saved on a check's step of seed 284, they put the heap with
    // every document closed at 36 MB, where without them it is 16 MB.
    for (AsSaved &kept : savedAsItWas)
        kept = AsSaved();
    if (failed.isEmpty())
        trackDocuments();
    if (failed.isEmpty() && (stepIndex % 25 == 24 || stepIndex % 150 == 149)) {
        if (trace)
            std::fprintf(stderr, "soak:   holding %s\n", qPrintable(holdingsText(savedPaths.size())));
        checkMemory();
    }
}

// A window whose history is empty starts a record of its first cells; a
// history that was dropped (a save, a read) starts it again.
void Walk::trackDocuments()
{
    for (const QPointer<QWidget> &w : GetDataWindowList()) {
        auto *window = qobject_cast<DataWindow *>(w.data());
        if (!window)
            continue;
        if (!known.contains(w)) {
            known.append(w);
            ++stats.documents;
        }
        QUndoStack *stack = window->undoStack();
        if (stack->count() == 0 || !tracked.contains(window) || tracked.value(window).window.isNull()) {
            Tracked &t = tracked[window];
            t.window = window;
            t.firstCells = cellsOf(window);
            t.valid = stack->count() == 0;
        } else if (stack->undoLimit() > 0 && stack->count() >= stack->undoLimit()) {
            tracked[window].valid = false;
        }
    }
    for (const QPointer<QWidget> &w : GetPlotWindowList()) {
        if (w && !known.contains(w)) {
            known.append(w);
            ++stats.documents;
        }
    }
    for (auto it = tracked.begin(); it != tracked.end();) {
        bool open = false;
        for (const QPointer<QWidget> &w : GetDataWindowList())
            open = open || w.data() == it.key();
        if (open)
            ++it;
        else
            it = tracked.erase(it);
    }
    for (int i = known.size() - 1; i >= 0; --i)
        if (known.at(i).isNull())
            known.remove(i);
}

// Whether the window was the one saved to its file in this step (another
// window may have been saved to the same name before).
bool Walk::savedInThisStep(QWidget *window, const QString &path) const
{
    for (int i = 0; i < justSaved.size(); ++i)
        if (justSaved.at(i) == path && savedBy.at(i) == window)
            return true;
    return false;
}

namespace
{

// A page that reads back drawing other pixels keeps its file and both
// drawings beside the walk (keptFolder), to be looked at after the run.
QString keepPictures(const QString &path, const QByteArray &file, const QImage &read, const QImage &drawn)
{
    const QString kept = keptName(path);
    QFile out(kept + QLatin1String("-file.bin"));
    if (out.open(QIODevice::WriteOnly))
        out.write(file);
    read.save(kept + QLatin1String("-read.png"));
    drawn.save(kept + QLatin1String("-window.png"));
    return QStringLiteral(" (kept as %1-*)").arg(kept);
}

} // namespace

// A raster export written in this step is read back by Qt's image reader and
// held to the plot drawn again with the settings it was exported with (kept
// as the application's, as the export command keeps them).
void Walk::checkExports()
{
    struct Raster {
        FileTypes::FileTypeId type;
        bool opaque;
        bool lossy;
    };
    static const Raster Rasters[] = {{FileTypes::Png, false, false},
                                     {FileTypes::Tiff, false, false},
                                     {FileTypes::Bmp, true, false},
                                     {FileTypes::Jpeg, true, true}};
    for (int i = 0; i < justSaved.size(); ++i) {
        const QFileInfo info(justSaved.at(i));
        auto *window = qobject_cast<PlotWindow *>(savedBy.at(i).data());
        if (!window || !window->getPlot() || !info.exists() || info.lastModified() == savedStamps.at(i))
            continue;
        const Raster *raster = nullptr;
        for (const Raster &r : Rasters)
            if (info.suffix().compare(app()->getFileExtension(r.type), Qt::CaseInsensitive) == 0)
                raster = &r;
        for (FileTypes::FileTypeId vector : {FileTypes::Pdf, FileTypes::Svg})
            if (info.suffix().compare(app()->getFileExtension(vector), Qt::CaseInsensitive) == 0) {
                checkVectorExport(window, info.filePath(), vector == FileTypes::Pdf);
                if (!failed.isEmpty())
                    return;
            }
        if (!raster)
            continue;
        ImageSettings settings = GetImageSettings(0);
        if (raster->opaque)
            settings.isTransparent = false;
        QImage drawn;
        if (window->getPlot()->exportPlotImage(settings, drawn) != 0)
            continue;
        QImageReader reader(info.filePath());
        const QImage written = reader.read();
        ++stats.roundTrips;
        if (trace)
            std::fprintf(stderr, "soak:   export %s read back, %d by %d\n", qPrintable(info.fileName()), written.width(),
                         written.height());
        if (written.isNull()) {
            fail(QStringLiteral("the export %1 does not read back: %2").arg(info.filePath(), reader.errorString()));
            return;
        }
        // JPEG blurs fine patterns into shades and rings at edges: it is held
        // to the drawing by ink and paper, as the vector formats are.
        const QString difference = raster->lossy ? VectorPictures::difference(written, drawn)
                                                 : pictureDifference(written, drawn);
        if (!difference.isEmpty()) {
            fail(QStringLiteral("the export %1 read back differs from its plot drawn again: %2")
                     .arg(info.filePath(), difference));
            return;
        }
    }
}

// A PDF or SVG export of a plot or of the layout's page, drawn by the
// standard reader (pdftoppm at the export's resolution, rsvg-convert at the
// size of the plot's own picture), is held to the plot drawn again with the settings it was exported with, on white, to
// the tolerance of VectorPictures::difference: every pixel of ink or of
// paper matched by one alike within two points (2 pixels at least), but
// for one in 50,000 of them (48 at least). A plot's export that differs
// from the window's hinted letters alone holds when it matches the plot
// drawn with the readers' unhinted ones (Soak::vectorExportDifference).
void Walk::checkVectorExport(PlotWindow *window, const QString &path, bool pdf)
{
    if (VectorPictures::tool(pdf ? "pdftoppm" : "rsvg-convert").isEmpty())
        return;
    const ImageSettings settings = GetImageSettings(0);
    QImage read, drawn;
    const QString difference = Soak::vectorExportDifference(window, path, pdf, settings, &read, &drawn);
    if (drawn.isNull())
        return;
    ++stats.roundTrips;
    ++stats.vectorExports;
    if (trace)
        std::fprintf(stderr, "soak:   export %s read back by its reader, %d by %d%s\n", qPrintable(path), read.width(),
                     read.height(), qPrintable(difference.isEmpty() ? QString() : QStringLiteral(": ") + difference));
    if (!difference.isEmpty()) {
        const QString kept = QDir(keptFolder()).filePath(QFileInfo(path).fileName());
        // A page is kept as its layout file with its plots too: read back,
        // it draws the same export again.
        QString page;
        if (auto *layout = qobject_cast<LayoutWindow *>(window)) {
            QFile out(kept + QStringLiteral("-page.qpl"));
            if (out.open(QIODevice::WriteOnly)) {
                QDataStream stream(&out);
                stream.setVersion(GetDataStreams().streamVersion);
                if (saveAsLayoutVersion(stream, layout, LayoutFile::CurrentVersion, true) == MP::NoError)
                    page = QStringLiteral(", the page as -page.qpl");
            }
        } else {
            // A plot is kept as its own file, which opened beside its data
            // draws the same export again.
            const QString plotFile = kept + QStringLiteral("-plot.") + app()->getFileExtension(FileTypes::PlotFile);
            QFile out(plotFile);
            if (out.open(QIODevice::WriteOnly) && out.write(plotBytes(window)) > 0)
                page = QStringLiteral(", the plot as %1").arg(QFileInfo(plotFile).fileName());
        }
        read.save(kept + QStringLiteral("-read.png"));
        drawn.save(kept + QStringLiteral("-drawn.png"));
        // The file itself too, whose items tell what the reader was given.
        QFile::remove(kept);
        QFile::copy(path, kept);
        const QString frame = settings.sameAsPlotWindow
                                  ? QStringLiteral("the window's size")
                                  : QStringLiteral("a %1 of %2 by %3 hundredths of an inch")
                                        .arg(settings.useFrameSize ? QStringLiteral("frame") : QStringLiteral("axis frame"))
                                        .arg((settings.useFrameSize ? settings.frameSize : settings.axisSize).width())
                                        .arg((settings.useFrameSize ? settings.frameSize : settings.axisSize).height());
        fail(QStringLiteral("the export %1 at %2%, %3, drawn by its reader differs from its plot drawn again: %4 "
                            "(kept as %5, its -read.png and -drawn.png%6)")
                 .arg(path).arg(settings.scalePercent).arg(frame, difference, kept, page));
    }
}

// Every window saved in this step, unchanged since, is read again from its
// file into a window of its own, which must write the same bytes.
void Walk::checkSavedDocuments()
{
    // Copies: each check opens and closes a window of its own, which changes
    // the application's lists while they are walked.
    const auto dataWindows = GetDataWindowList();
    for (const QPointer<QWidget> &w : dataWindows) {
        auto *window = qobject_cast<DataWindow *>(w.data());
        if (!window || !window->getHasFilePath() || !savedInThisStep(window, window->getFilePath()) ||
            window->isWindowModified())
            continue;
        QFile file(window->getFilePath());
        if (QFileInfo(file).suffix().toLower() != app()->getFileExtension(FileTypes::DataFile).toLower() ||
            !file.open(QIODevice::ReadOnly))
            continue;
        DataWindow *copy = app()->createNewDataWindow(1, 1, false, false);
        if (!copy)
            continue;
        bool report = false;
        int version = 0;
        const int result = readBinaryData(file, copy, report, version, false);
        // A read fits the stored size to the screen, as for a file from a
        // larger one; a window a note made taller than the screen comes
        // back that way. Past that check a read copy takes the window's
        // size, so that everything else is compared byte for byte.
        const QSize fitted = clampedWindowSize(window->size());
        const auto takeWindowSize = [&](DataWindow *read) {
            if (fitted != window->size())
                read->setBaseWindowSize(window->size());
        };
        if (result == 0 && copy->size() != fitted) {
            fail(QStringLiteral("the data file %1 of a %2 by %3 window read back %4 by %5, not fitted to the screen")
                     .arg(file.fileName())
                     .arg(window->width()).arg(window->height()).arg(copy->width()).arg(copy->height()));
            copy->doClose(true);
            return;
        }
        takeWindowSize(copy);
        // A data file keeps the filled rows, not the rows the window had
        // grown to, so a current cell below the data comes back on the last
        // row the file makes; everything else must read back exactly.
        DataTableCell expectedCell = window->getCurrentCell();
        copy->boundRowColumnIndex(expectedCell);
        const DataTableCell readCell = copy->getCurrentCell();
        // The older layout keeps less than the window holds (text in an 8-bit
        // encoding, one anchor for the panes a split does not make). Such a
        // file must hold exactly what the window writes in that layout, and
        // its read copy must write it again; with a current cell below the
        // data, which comes back bound, it must at least come back whole:
        // written and read once more, it writes the same bytes.
        const bool older = result == 0 && version < DataFile::CurrentVersion;
        QByteArray olderWritten;
        QByteArray olderOnce;
        QByteArray olderTwice;
        QByteArray fileBytes;
        if (older) {
            file.seek(0);
            fileBytes = file.readAll();
            olderWritten = olderDataBytes(window, version);
            olderOnce = olderDataBytes(copy, version);
            if (DataWindow *again = app()->createNewDataWindow(1, 1, false, false)) {
                QBuffer buffer;
                buffer.setData(olderOnce);
                buffer.open(QIODevice::ReadOnly);
                int againVersion = 0;
                if (readBinaryData(buffer, again, report, againVersion, false) == 0) {
                    takeWindowSize(again);
                    olderTwice = olderDataBytes(again, version);
                }
                again->doClose(true);
            }
        }
        QByteArray original = dataBytes(window);
        QByteArray read = dataBytes(copy);
        if (trace && original != read)
            std::fprintf(stderr, "soak:   the window: %s; read back from version %d: %s\n",
                         qPrintable(viewText(window)), version, qPrintable(viewText(copy)));
        original.remove(currentCellAt(original, window), 8);
        read.remove(currentCellAt(read, copy), 8);
        copy->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++stats.roundTrips;
        if (result != 0) {
            fail(QStringLiteral("the saved data file %1 does not read back (error %2)").arg(file.fileName()).arg(result));
            return;
        }
        if (older && olderWritten != fileBytes) {
            fail(olderLayoutDiffers(QStringLiteral("data"), file.fileName(), version, olderWritten, fileBytes));
            return;
        }
        const bool bound = expectedCell.row != window->getCurrentCell().row ||
                           expectedCell.column != window->getCurrentCell().column;
        if (older && (bound ? olderOnce != olderTwice : olderOnce != fileBytes)) {
            const QString kept = keepBoth(file.fileName(), "-file.bin", fileBytes, "-once.bin", olderOnce);
            QFile twice(kept + QStringLiteral("-twice.bin"));
            if (twice.open(QIODevice::WriteOnly))
                twice.write(olderTwice);
            fail(QStringLiteral("the data file %1 read back in its older layout %2 does not come back whole: %3 "
                                "(the file, its copy written and written again kept as %4-file.bin, -once.bin "
                                "and -twice.bin)")
                     .arg(file.fileName())
                     .arg(version)
                     .arg(firstDifference(olderOnce, bound ? olderTwice : fileBytes), kept));
            return;
        }
        if (!older && original != read) {
            fail(QStringLiteral("the data file %1 read back differs from the window in memory: %2")
                     .arg(file.fileName(), readBackDiffers(file.fileName(), original, read)));
            return;
        }
        if (readCell.row != expectedCell.row || readCell.column != expectedCell.column) {
            fail(QStringLiteral("the data file %1 read back has the current cell %2,%3 in place of %4,%5")
                     .arg(file.fileName())
                     .arg(readCell.row).arg(readCell.column).arg(expectedCell.row).arg(expectedCell.column));
            return;
        }
    }
    const auto plotWindows = GetPlotWindowList();
    for (const QPointer<QWidget> &w : plotWindows) {
        auto *window = qobject_cast<PlotWindow *>(w.data());
        if (!window || !window->getHasFilePath() || !savedInThisStep(window, window->getFilePath()) ||
            window->isWindowModified())
            continue;
        QFile file(window->getFilePath());
        if (QFileInfo(file).suffix().toLower() != app()->getFileExtension(FileTypes::PlotFile).toLower() ||
            !file.open(QIODevice::ReadOnly))
            continue;
        PlotWindow *copy = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 1,
                                                   false, false);
        if (!copy)
            continue;
        const QByteArray fileBytes = file.readAll();
        file.seek(0);
        bool report = false;
        int version = 0;
        const int result = readPlotFile(file, copy, report, version);
        // The older layouts keep less than the window holds: no tick steps,
        // positions in whole points, the axis' interval count taken from its
        // major ticks, and label positions at low resolution that are worked
        // out from the whole-point ones when written. Such a file must hold
        // exactly what the window writes in that layout; its read copy then
        // stands for the window, and must come back whole from the same
        // layout: written and read once more, it writes the same bytes.
        const bool older = result == 0 && version <= PlotFile::LastOldVersion;
        QByteArray written;
        QByteArray original;
        QByteArray read;
        if (older) {
            // The file holds the data windows or not; when it matches
            // neither, it is set beside the nearer of the two.
            const QByteArray withDataBytes = olderPlotBytes(window, version, true);
            const QByteArray withoutBytes = olderPlotBytes(window, version, false);
            const bool withData = withDataBytes == fileBytes ||
                                  (withoutBytes != fileBytes && std::abs(withDataBytes.size() - fileBytes.size()) <
                                                                    std::abs(withoutBytes.size() - fileBytes.size()));
            written = withData ? withDataBytes : withoutBytes;
            const QByteArray once = olderPlotBytes(copy, version, withData);
            PlotWindow *again = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(),
                                                        1, false, false);
            if (again) {
                QBuffer buffer;
                buffer.setData(once);
                buffer.open(QIODevice::ReadOnly);
                int againVersion = 0;
                if (readPlotFile(buffer, again, report, againVersion) == 0)
                    read = olderPlotBytes(again, version, withData);
                again->getPlot()->closeArchivedData();
                again->doClose(true);
            }
            original = once;
        } else if (result == 0) {
            original = plotBytes(window);
            read = plotBytes(copy);
        }
        copy->getPlot()->closeArchivedData();
        copy->doClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++stats.roundTrips;
        if (result != 0) {
            fail(QStringLiteral("the saved plot file %1 does not read back (error %2)").arg(file.fileName()).arg(result));
            return;
        }
        if (older && written != fileBytes) {
            fail(olderLayoutDiffers(QStringLiteral("plot"), file.fileName(), version, written, fileBytes));
            return;
        }
        if (original != read) {
            const QString what =
                older ? QStringLiteral("the plot file %1 read back in its older layout does not come back whole: %2")
                      : QStringLiteral("the plot file %1 read back differs from the window in memory: %2");
            fail(what.arg(file.fileName(), readBackDiffers(file.fileName(), original, read)));
            return;
        }
    }
}

namespace
{

// What a writer puts on a stream, "unwritable" when it fails; with the
// program's stream version where its file writer sets it.
template <typename Writer>
QByteArray streamBytes(Writer write, bool programVersion)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    if (programVersion)
        stream.setVersion(GetDataStreams().streamVersion);
    return write(stream) ? QByteArray("unwritable") : bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The plot windows opened since the list was taken, closed with their
// archived data: a read that makes windows of its own leaves none behind.
void closeWindowsSince(const QVector<QPointer<QWidget>> &before)
{
    const auto now = GetPlotWindowList();
    for (const QPointer<QWidget> &w : now) {
        auto *plot = qobject_cast<PlotWindow *>(w.data());
        if (plot && !before.contains(w) && plot != GetLayoutWindow()) {
            plot->getPlot()->closeArchivedData();
            plot->doClose(true);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the layout window writes in the version, with or without its plots;
// empty when the write fails.
QByteArray writtenLayout(LayoutWindow *window, int version, bool plots)
{
    const bool older = version < LayoutFile::FirstCurrentVersion;
    return streamBytes(
        [&](QDataStream &stream) {
            return (older ? saveAsOldLayoutVersion(stream, window, version, plots)
                          : saveAsLayoutVersion(stream, window, version, plots)) != MP::NoError;
        },
        true);
}

int layoutKey(int version, bool plots)
{
    return version * 2 + (plots ? 1 : 0);
}

// Each box of a page as its position, the plot window it follows and what
// that position names now: a trace of a layout that reads back otherwise.
QString describeBoxes(LayoutWindow *page)
{
    QStringList boxes;
    Plot *plot = page->getPlot();
    for (int n = 1; n <= plot->countLayoutObjects(); ++n) {
        const LayoutObject *object = plot->getNthLayoutObject(n);
        if (!object)
            continue;
        const int place = object->getPlotIndex();
        boxes << QStringLiteral("%1: position %2 follows %3, position names %4")
                     .arg(n)
                     .arg(place)
                     .arg(object->getPlotWindowId())
                     .arg(place >= 0 ? GetPlotWindowIdAtEndPosition(place) : -1);
    }
    return boxes.join(QStringLiteral("; "));
}

// A page read without its plots shows the open plot at each place its file
// names; a step that opened or closed plots after the save (a layout opened
// with plots of its own once the close saved this one) moved the plots to
// other places. The page read back shows the plots at the places as they
// were when it was saved, as the page saved does.
void showPlotsAsSaved(LayoutWindow *page, const QVector<int> &plotIds)
{
    Plot *plot = page->getPlot();
    for (int n = 1; n <= plot->countLayoutObjects(); ++n) {
        LayoutObject *object = plot->getNthLayoutObject(n);
        const int place = object ? object->getPlotIndex() : -1;
        if (place >= 0)
            object->setPlotWindowId(place < plotIds.size() ? plotIds.at(place) : -1);
    }
}

} // namespace

void Walk::keepAsSaved(QWidget *saver)
{
    AsSaved &kept = savedAsItWas.last();
    if (auto *layout = qobject_cast<LayoutWindow *>(saver)) {
        for (int n = 0; n < GetPlotWindowListCount(); ++n)
            kept.plotIds.append(GetPlotWindowIdAtEndPosition(n));
        for (const int version : {int(LayoutFile::CurrentVersion), int(MP::LayoutFileV16), int(MP::LayoutFileV17)})
            for (const bool plots : {true, false})
                kept.layoutBytes.insert(layoutKey(version, plots), writtenLayout(layout, version, plots));
        // The copy is read from the page without its plots: it names the
        // same open plots by their places, as the page does.
        QBuffer buffer;
        buffer.setData(streamBytes(
            [&](QDataStream &stream) {
                return saveAsLayoutVersion(stream, layout, LayoutFile::CurrentVersion, false) != MP::NoError;
            },
            true));
        buffer.open(QIODevice::ReadOnly);
        auto page = std::make_shared<LayoutWindow>(LayoutWindow::Scratch{});
        bool report = false;
        int version = 0;
        if (readLayoutFile(buffer, page.get(), report, version) == MP::NoError) {
            kept.page = page;
            kept.kept = true;
        }
    } else if (auto *script = qobject_cast<PlotScriptWindow *>(saver)) {
        kept.script = streamBytes([&](QDataStream &stream) { return doSavePlotScriptFile(script, stream); }, true);
        if (PlotWindow *original = GetPlotWindowFromId(script->getAttachedPlotId()))
            kept.scriptTemplate = drawnPicture(original);
        kept.kept = true;
    }
}

// A file of this step written by the step (not left from before, nor a
// cancelled or refused save).
bool Walk::writtenInThisStep(int i) const
{
    const QFileInfo info(justSaved.at(i));
    return info.exists() && info.lastModified() != savedStamps.at(i);
}

// A layout saved in this step is read back into a page of its own, as File >
// Open reads one: the file holds what the window writes, and in the current
// layout the page read back writes the same bytes and draws the same pixels.
void Walk::checkLayoutFile()
{
    LayoutWindow *window = GetLayoutWindow();
    if (!window)
        return;
    for (int i = 0; i < justSaved.size(); ++i) {
        const QString path = justSaved.at(i);
        LayoutWindow *layout = savedAsItWas.at(i).page ? savedAsItWas.at(i).page.get() : window;
        if (savedBy.at(i) != window || !writtenInThisStep(i) ||
            QFileInfo(path).suffix().toLower() != app()->getFileExtension(FileTypes::LayoutFile).toLower())
            continue;
        const QByteArray bytes = fileBytes(path);
        const auto before = GetPlotWindowList();
        // The version word leads the file.
        const int version = bytes.size() >= 2 ? int(qint16((uchar(bytes.at(0)) << 8) | uchar(bytes.at(1)))) : 0;
        const bool older = version < LayoutFile::FirstCurrentVersion;
        const auto layoutBytes = [&](LayoutWindow *window, bool plots) {
            return writtenLayout(window, version, plots);
        };
        // Written before the read, which opens plot windows of its own: the
        // page names its plots by their places among the open ones. A save
        // asked for by a close was written as the page stood then, before
        // the rest of the step (an open) made more plots; the places of the
        // plots are those the file was written with. With the plots or
        // without, as the save was asked; when neither matches, the nearer
        // in size is set beside the file.
        const QHash<int, QByteArray> &asSaved = savedAsItWas.at(i).layoutBytes;
        const auto writtenAtSave = [&](bool plots) {
            const auto kept = asSaved.constFind(layoutKey(version, plots));
            return kept != asSaved.cend() ? kept.value() : layoutBytes(layout, plots);
        };
        const QByteArray withPlots = writtenAtSave(true);
        const QByteArray withoutPlots = writtenAtSave(false);
        const bool plots = withPlots == bytes ||
                           (withoutPlots != bytes &&
                            std::abs(withPlots.size() - bytes.size()) < std::abs(withoutPlots.size() - bytes.size()));
        // The older layouts keep less than the page holds, and their plots go
        // through the older plot streams, whose read copies the plot files'
        // check holds. Where the page read back from one holds all the page
        // does (in the current layout it writes the same bytes, without its
        // plots, which a read with them would name at other places), it must
        // draw the same pixels; else only that it reads back.
        const auto currentBytes = [](LayoutWindow *window) {
            return streamBytes(
                [&](QDataStream &stream) {
                    return saveAsLayoutVersion(stream, window, LayoutFile::CurrentVersion, false) != MP::NoError;
                },
                true);
        };
        const QByteArray current = older ? currentBytes(layout) : QByteArray();
        QByteArray written = older ? bytes : plots ? withPlots : withoutPlots;
        QByteArray read = written;
        int result = MP::ReadError;
        QString pictures;
        {
            LayoutWindow scratch{LayoutWindow::Scratch{}};
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            bool report = false;
            int readVersion = 0;
            result = readLayoutFile(buffer, &scratch, report, readVersion);
            if (result == MP::NoError && !older) {
                // A page read with its plots names the plot windows the read
                // opened, at other places: its bytes are compared without them.
                if (!plots) {
                    read = layoutBytes(&scratch, false);
                    if (savedAsItWas.at(i).page)
                        showPlotsAsSaved(&scratch, savedAsItWas.at(i).plotIds);
                }
                QImage readPage;
                QImage windowPage;
                pictures = layoutPageDifference(layout, &scratch, &windowPage, &readPage);
                if (!pictures.isEmpty())
                    pictures += keepPictures(path, bytes, readPage, windowPage);
                if (trace)
                    std::fprintf(stderr, "soak:   layout %s read back, %s plots, %d open; window [%s] read [%s]\n",
                                 qPrintable(path), plots ? "with its" : "without", GetPlotWindowListCount(),
                                 qPrintable(describeBoxes(layout)), qPrintable(describeBoxes(&scratch)));
            } else if (result == MP::NoError) {
                const bool whole = currentBytes(&scratch) == current;
                const QImage once = drawnPicture(&scratch);
                if (whole) {
                    ++stats.olderLayoutsDrawn;
                    pictures = layoutPageDifference(layout, &scratch);
                } else {
                    // Else the copy stands for the page, as an older plot
                    // file's does: written in the same layout and read once
                    // more, it draws the same pixels.
                    QBuffer again;
                    again.setData(layoutBytes(&scratch, plots));
                    again.open(QIODevice::ReadOnly);
                    LayoutWindow twice{LayoutWindow::Scratch{}};
                    int againVersion = 0;
                    if (readLayoutFile(again, &twice, report, againVersion) == MP::NoError) {
                        ++stats.olderLayoutsDrawn;
                        pictures = pictureDifference(drawnPicture(&twice), once);
                    } else {
                        pictures = QStringLiteral("its read copy written in the same layout does not read back");
                    }
                }
                if (trace)
                    std::fprintf(stderr, "soak:   layout %s read back from version %d, %s\n", qPrintable(path), version,
                                 whole ? "whole, drawn as the page" : "keeping less, drawn as its read copy");
            }
        }
        closeWindowsSince(before);
        ++stats.roundTrips;
        ++stats.layoutFiles;
        if (result != MP::NoError)
            fail(QStringLiteral("the saved layout file %1 does not read back (error %2)").arg(path).arg(result));
        else if (written != bytes)
            fail(QStringLiteral("the layout file %1 differs from what the window writes: %2")
                     .arg(path, readBackDiffers(path, written, bytes)));
        else if (read != bytes)
            fail(QStringLiteral("the layout file %1 read back writes other bytes: %2")
                     .arg(path, readBackDiffers(path, bytes, read)));
        else if (!pictures.isEmpty())
            fail(QStringLiteral("the layout file %1 read back draws another page: %2").arg(path, pictures));
        if (!failed.isEmpty())
            return;
    }
}

// A plot script saved in this step holds what the window writes, and read
// back into a window of its own (its template plot with it) writes it again.
void Walk::checkPlotScriptFile()
{
    PlotScriptWindow *window = GetPlotScriptWindow();
    if (!window)
        return;
    for (int i = 0; i < justSaved.size(); ++i) {
        const QString path = justSaved.at(i);
        if (savedBy.at(i) != window || !writtenInThisStep(i) ||
            QFileInfo(path).suffix().toLower() != app()->getFileExtension(FileTypes::PlotScriptFile).toLower())
            continue;
        const QByteArray bytes = fileBytes(path);
        const auto scriptBytes = [](PlotScriptWindow *script) {
            return streamBytes([&](QDataStream &stream) { return doSavePlotScriptFile(script, stream); }, true);
        };
        const AsSaved &kept = savedAsItWas.at(i);
        const QByteArray written = kept.kept ? kept.script : scriptBytes(window);
        // The template the window embeds is drawn before the read, which
        // opens a plot window of its own for the copy it reads.
        PlotWindow *original = kept.kept ? nullptr : GetPlotWindowFromId(window->getAttachedPlotId());
        const QImage originalPicture = kept.kept ? kept.scriptTemplate : original ? drawnPicture(original) : QImage();
        const bool hadTemplate = !originalPicture.isNull();
        const auto before = GetPlotWindowList();
        int result = MP::ReadError;
        QByteArray read;
        QString pictures;
        {
            PlotScriptWindow scratch(nullptr);
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            bool report = false;
            int version = 0;
            result = readPlotScriptFile(buffer, QFileInfo(path), &scratch, report, version);
            if (result == MP::NoError) {
                read = scriptBytes(&scratch);
                PlotWindow *copy = GetPlotWindowFromId(scratch.getAttachedPlotId());
                if (hadTemplate && !copy)
                    pictures = QStringLiteral("its template plot was not read back");
                else if (copy && !hadTemplate)
                    pictures = QStringLiteral("a template plot was read back where the window has none");
                else if (copy) {
                    ++stats.scriptTemplatesDrawn;
                    pictures = pictureDifference(drawnPicture(copy), originalPicture);
                }
            }
        }
        closeWindowsSince(before);
        ++stats.roundTrips;
        ++stats.scriptFiles;
        if (written != bytes)
            fail(QStringLiteral("the plot script file %1 differs from what the window writes: %2")
                     .arg(path, readBackDiffers(path, written, bytes)));
        else if (result != MP::NoError)
            fail(QStringLiteral("the saved plot script file %1 does not read back (error %2)").arg(path).arg(result));
        else if (read != bytes)
            fail(QStringLiteral("the plot script file %1 read back writes other bytes: %2")
                     .arg(path, readBackDiffers(path, bytes, read)));
        else if (!pictures.isEmpty())
            fail(QStringLiteral("the plot script file %1 read back draws another template plot: %2")
                     .arg(path, pictures));
        if (!failed.isEmpty())
            return;
    }
}

// The macro library, the style and the preferences saved in this step: the
// file holds what the program writes, and read back into the program (as
// File > Import and the start-up read them) it writes the same bytes again.
void Walk::checkSettingsFiles()
{
    const auto programBytes = [this]() {
        return streamBytes(
            [this](QDataStream &stream) {
                switch (settingsType) {
                case FileTypes::MacroFile: return doSaveMacroFile(stream) != 0;
                case FileTypes::StyleFile: return doSaveMPStyle(stream) != 0;
                default: return doSaveMPPrefs(stream);
                }
            },
            false);
    };
    const QString kind = settingsType == FileTypes::MacroFile   ? QStringLiteral("macro")
                         : settingsType == FileTypes::StyleFile ? QStringLiteral("style")
                                                                : QStringLiteral("preferences");
    for (int i = 0; i < justSaved.size(); ++i) {
        if (!writtenInThisStep(i))
            continue;
        const QString path = justSaved.at(i);
        const QByteArray bytes = fileBytes(path);
        const QByteArray written = programBytes();
        bool unread = false;
        switch (settingsType) {
        case FileTypes::MacroFile: unread = readMacroFile(path, false); break;
        case FileTypes::StyleFile: unread = readMPStyleFile(path) != 0; break;
        default: unread = OpenMPPreferencesFile(path, false); break;
        }
        QByteArray read = programBytes();
        // A style read from a file builds the list of label attributes from
        // the label list, as the plot record reads it; the master style the
        // program starts with has none built. Such a style must come back
        // whole from its second read.
        if (settingsType == FileTypes::StyleFile && !unread && read != bytes) {
            const QString again = folder.filePath(QStringLiteral("style-read-again"));
            QFile copy(again);
            if (copy.open(QIODevice::WriteOnly) && copy.write(read) == read.size()) {
                copy.close();
                const QByteArray once = read;
                unread = readMPStyleFile(again) != 0;
                read = programBytes();
                if (read == once)
                    read = bytes;
            }
        }
        ++stats.roundTrips;
        ++stats.settingsFiles;
        if (written != bytes)
            fail(QStringLiteral("the %1 file %2 differs from what the program writes: %3")
                     .arg(kind, path, readBackDiffers(path, written, bytes)));
        else if (unread)
            fail(QStringLiteral("the saved %1 file %2 does not read back").arg(kind, path));
        else if (read != bytes)
            fail(QStringLiteral("the %1 file %2 read back into the program writes other bytes: %3")
                     .arg(kind, path, readBackDiffers(path, bytes, read)));
        if (!failed.isEmpty())
            return;
    }
}

namespace
{

// Closed, the documents give back what they held: what stays is the
// program's caches and lists, which grow a few MB an hour at most (plain
// walks of 700 steps: 1 to 3 MB; a sanitized hour of seed 1001: 7 MB).
constexpr qint64 IdleHeapGrowthKb = 12 * 1024;

void countClasses(const QObject *object, QHash<QByteArray, int> &counts)
{
    ++counts[QByteArray(object->metaObject()->className())];
    for (const QObject *child : object->children())
        countClasses(child, counts);
}

// The objects liveObjects counts, by their classes.
QHash<QByteArray, int> liveClasses()
{
    QHash<QByteArray, int> counts;
    countClasses(QCoreApplication::instance(), counts);
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (!window->parent())
            countClasses(window, counts);
    return counts;
}

// The classes whose count changed since the first check with none open,
// most grown first, for the trace of what stays when the documents go.
QString classesGrown(const QHash<QByteArray, int> &first, const QHash<QByteArray, int> &now)
{
    QVector<QPair<int, QByteArray>> changed;
    QSet<QByteArray> names;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        names.insert(it.key());
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        names.insert(it.key());
    for (const QByteArray &name : names)
        if (const int by = now.value(name) - first.value(name))
            changed.append({by, name});
    std::sort(changed.begin(), changed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList text;
    for (const auto &c : changed)
        text << QStringLiteral("%1 %2%3").arg(QString::fromLatin1(c.second)).arg(c.first > 0 ? "+" : "").arg(c.first);
    return text.join(QStringLiteral(", "));
}

QHash<QByteArray, int> firstIdleClasses;
QVector<QPointer<QWidget>> firstIdleWindows;

// The windows that came since the first check with none open, named with
// their class, title and whether they show: which window stays behind.
QString windowsSince(const QVector<QPointer<QWidget>> &first)
{
    QStringList text;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->parent() || first.contains(QPointer<QWidget>(window)))
            continue;
        text << QStringLiteral("%1 \"%2\"%3")
                    .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle(),
                         window->isVisible() ? QString() : QStringLiteral(" hidden"));
    }
    return text.isEmpty() ? QStringLiteral("none") : text.join(QStringLiteral(", "));
}

// The bytes of a picture pasted into a plot or the layout page, of its
// recorded drawing or its pixels: a copied plot of many points pastes as a
// picture of megabytes.
qint64 objectBytes(const PlotObject &object)
{
    if (const auto *pict = dynamic_cast<const MacPictObject *>(object.getObject()))
        return pict->getPictData().size();
    if (const auto *picture = dynamic_cast<const PictureObject *>(object.getObject()))
        return picture->getPicture().size();
    if (const auto *image = dynamic_cast<const ImageObject *>(object.getObject()))
        return image->getImage().sizeInBytes();
    return 0;
}

// What an undo step keeps of the items it adds or deletes, with its
// children (a paste is one step of adds). An undone add holds its object
// off the page; a done one shares it with the page, which counts it.
qint64 stepBytes(const QUndoCommand *step, bool undone)
{
    qint64 bytes = 0;
    if (const auto *add = dynamic_cast<const PlotCommands::AddItem *>(step)) {
        if (const PlotObject *object = add->heldObject(); object && undone)
            bytes += objectBytes(*object);
    } else if (const auto *deleted = dynamic_cast<const PlotCommands::DeleteItem *>(step)) {
        bytes += deleted->savedRecord().size();
    }
    for (int i = 0; i < step->childCount(); ++i)
        bytes += stepBytes(step->child(i), undone);
    return bytes;
}

// The pictures a plot or the layout page holds, on the page and in its
// undo history: a paste undone keeps its picture for the redo.
qint64 pictureBytes(const PlotWindow *window)
{
    qint64 bytes = 0;
    for (const PlotObject &object : window->getPlot()->getObjects())
        bytes += objectBytes(object);
    if (const QUndoStack *history = window->undoStack())
        for (int i = 0; i < history->count(); ++i)
            bytes += stepBytes(history->command(i), i >= history->index());
    return bytes;
}

// The pictures the open documents hold, in KB: those pasted into the plots
// and the layout page, with those their undo histories keep, and every form
// a copy left on the clipboard (a copied plot's picture record of megabytes
// beside its image).
qint64 picturesKb()
{
    qint64 bytes = 0;
    for (const QPointer<QWidget> &w : GetPlotWindowList())
        if (auto *window = qobject_cast<PlotWindow *>(w.data());
            window && window->getPlot() && window != GetLayoutWindow())
            bytes += pictureBytes(window);
    if (LayoutWindow *layout = GetLayoutWindow())
        bytes += pictureBytes(layout);
    if (const QMimeData *copied = QApplication::clipboard()->mimeData()) {
        const QString imageKind = QStringLiteral("application/x-qt-image");
        for (const QString &kind : copied->formats())
            if (kind != imageKind)
                bytes += copied->data(kind).size();
        if (copied->hasImage())
            bytes += qvariant_cast<QImage>(copied->imageData()).sizeInBytes();
    }
    return bytes / 1024;
}

// What the open documents hold by their sizes besides their pictures, in
// KB: each data window's cells (a value and its fill word, or a text's
// string), each plot's points (two coordinates of each column it plots),
// and a fixed share of each window for its widgets, grid and canvas
// pictures.
qint64 documentsKb()
{
    constexpr qint64 NumberCellBytes = 12;
    constexpr qint64 TextCellBytes = 64;
    constexpr qint64 PointBytes = 16;
    constexpr qint64 WindowKb = 1024;
    qint64 bytes = 0;
    qint64 windows = 0;
    for (const QPointer<QWidget> &w : GetDataWindowList()) {
        auto *window = qobject_cast<DataWindow *>(w.data());
        if (!window)
            continue;
        ++windows;
        for (int c = 0; c < window->getColumnCount(); ++c) {
            const DataColumnPtr column = window->getColumn(c);
            bytes += qint64(column->getColumnSize()) *
                     (column->getDataType() == MP::TextType ? TextCellBytes : NumberCellBytes);
        }
    }
    for (const QPointer<QWidget> &w : GetPlotWindowList()) {
        auto *window = qobject_cast<PlotWindow *>(w.data());
        if (!window || !window->getPlot() || window == GetLayoutWindow())
            continue;
        ++windows;
        const PlotSelection &selection = window->getPlot()->getPlotSelection();
        for (int g = 0; g < selection.m_numGroups && g < PlotSelection::MaxGroups; ++g)
            bytes += qint64(std::max(0, selection.m_endRow[g] - selection.m_startRow[g] + 1)) *
                     std::max<qint64>(1, selection.m_numColumns[g]) * PointBytes;
    }
    if (GetLayoutWindow())
        ++windows;
    return bytes / 1024 + windows * WindowKb;
}

} // namespace

// With documents open the live heap stays within what the program holds
// when none is open, the few MB its caches grow, a multiple of what the
// documents hold by their sizes (documentsKb), which leaves room for their
// undo histories and the copies a command makes while it runs, and a
// smaller one of their pictures (picturesKb), whose histories are counted
// with them; the walk's own records of first cells are counted apart.
void Walk::checkOpenMemory()
{
    if (memoryChecks < 2)
        return;
    qint64 walkKb = 0;
    for (const Tracked &t : tracked)
        walkKb += t.firstCells.size() / 1024;
    const qint64 documents = documentsKb();
    const qint64 pictures = picturesKb();
    // Walks of 3,000 steps peaked at 3.5 times the documents' sizes above the
    // heap with none open (seed 5: 66 MB, 10 MB with none open, 16 MB of
    // documents), with their undo histories and the program's windows.
    constexpr qint64 DocumentFactor = 6;
    // A picture is held once, shared by the page and the steps that put it
    // there (seed 11 at step 16624: 50 MB, 17 MB of it the program's own
    // with none open, 28 MB of pictures on the layout page and in its
    // history); twice its size leaves room for a copy a paste or a drawing
    // of it makes.
    constexpr qint64 PictureFactor = 2;
    const qint64 bound = baselineHeapKb + IdleHeapGrowthKb + walkKb + DocumentFactor * documents +
                         PictureFactor * pictures;
    const qint64 heap = liveHeapKb();
    stats.peakHeapOfBound = std::max(stats.peakHeapOfBound, int(heap * 100 / std::max<qint64>(1, bound)));
    if (trace)
        std::fprintf(stderr, "soak:   heap %lld MB of a bound of %lld MB: documents %lld MB by their sizes, pictures "
                             "%lld MB, the walk's records %lld MB, %lld MB with none open\n",
                     heap / 1024, bound / 1024, documents / 1024, pictures / 1024, walkKb / 1024,
                     baselineHeapKb / 1024);
    if (heap > bound)
        fail(QStringLiteral("with documents open the live heap is %1 MB, past its bound of %2 MB (%3 MB with none "
                            "open, %4 MB of documents by their sizes, %5 MB of pictures, the walk's records %6 MB)")
                 .arg(heap / 1024).arg(bound / 1024).arg(baselineHeapKb / 1024).arg(documents / 1024)
                 .arg(pictures / 1024).arg(walkKb / 1024));
}

// Now and then every document is closed and the memory they held given back
// to the system: what stays resident then may not keep growing with the
// steps. In between the documents are kept few.
void Walk::checkMemory()
{
    stats.peakRssKb = std::max(stats.peakRssKb, residentKb());
    if (stepIndex % 150 == 149) {
        app()->closeAllDataWindows(MP::DiscardChanges);
        app()->closeAllPlotWindows(MP::DiscardChanges);
        // The page layout is a document too, the one window that stays: its
        // pictures of the plots placed on it (a plot of a million points
        // among them) are let go as a new layout lets them go.
        if (LayoutWindow *layout = GetLayoutWindow()) {
            layout->setWindowChanged(false);
            app()->createNewLayoutWin(false);
        }
        // The clipboard is the user's too: a copied plot keeps its raster
        // there, up to the largest image memory holds, until the next copy.
        QApplication::clipboard()->clear();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        // The walk's own copies of the closed windows' first cells go with
        // them (a window of a million rows kept 120 MB of them).
        tracked.clear();
        // Qt's pixmap cache keeps what the style and the toolbars drew, up to
        // its limit (10 MB) and with no documents of its own: between two
        // checks of seed 11 it gathered 0.8 to 1.7 MB, and over 15,000 steps
        // it carried the heap with none open to 17-18 MB where emptied it is
        // 14 MB. Emptied, the check sees what the program holds.
        QPixmapCache::clear();
        malloc_trim(0);
        const qint64 now = residentKb();
        const qint64 heap = liveHeapKb();
        const int objects = liveObjects();
        ++memoryChecks;
        for (int at = memoryChecks == 2 ? 0 : 1; memoryChecks >= 2 && at < 2; ++at) {
            stats.idleRssKb[at] = now;
            stats.idleHeapKb[at] = heap;
            stats.idleObjects[at] = objects;
        }
        // The first rounds fill the program's caches. The live heap is what
        // the program holds; the resident size also keeps what the allocator
        // has not given back, and under the sanitizer it creeps (an hour of
        // seed 1001: 399 to 540 MB while the heap stayed at 19 to 26 MB), so
        // it only bounds what the heap does not count.
        if (memoryChecks == 2 || (memoryChecks > 2 && now < baselineRssKb))
            baselineRssKb = now;
        if (memoryChecks == 2 || (memoryChecks > 2 && heap < baselineHeapKb))
            baselineHeapKb = heap;
        const qint64 allowedHeap = baselineHeapKb + IdleHeapGrowthKb;
        const qint64 allowed = baselineRssKb + std::max<qint64>(baselineRssKb, 400 * 1024);
        if (memoryChecks > 2 && heap > allowedHeap)
            fail(QStringLiteral("with every document closed the live heap grew from %1 MB to %2 MB (%3 objects)")
                     .arg(baselineHeapKb / 1024)
                     .arg(heap / 1024)
                     .arg(objects));
        else if (memoryChecks > 2 && now > allowed)
            fail(QStringLiteral("with every document closed the resident size grew from %1 MB to %2 MB")
                     .arg(baselineRssKb / 1024)
                     .arg(now / 1024));
        if (trace) {
            std::fprintf(stderr, "soak:   with no documents: resident %lld MB, heap %lld MB, %d objects, %d windows\n",
                         now / 1024, heap / 1024, objects, int(QApplication::topLevelWidgets().size()));
            if (memoryChecks == 2) {
                firstIdleClasses = liveClasses();
                firstIdleWindows.clear();
                for (QWidget *window : QApplication::topLevelWidgets())
                    if (!window->parent())
                        firstIdleWindows.append(window);
            } else if (memoryChecks > 2) {
                std::fprintf(stderr, "soak:   objects since the first check: %s\n",
                             qPrintable(classesGrown(firstIdleClasses, liveClasses())));
                std::fprintf(stderr, "soak:   windows since the first check: %s\n",
                             qPrintable(windowsSince(firstIdleWindows)));
            }
        }
        return;
    }
    checkOpenMemory();
    while (GetPlotWindowListCount() > 12)
        if (auto *plot = qobject_cast<PlotWindow *>(GetPlotWindowList().first().data()))
            plot->doClose(true);
        else
            break;
    while (GetDataWindowList().size() > 10)
        if (auto *data = qobject_cast<DataWindow *>(GetDataWindowList().first().data()))
            data->doClose(true);
        else
            break;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool Walk::finish()
{
    QVector<DataWindow *> windows;
    for (const QPointer<QWidget> &w : GetDataWindowList())
        if (auto *window = qobject_cast<DataWindow *>(w.data()))
            windows.append(window);
    for (DataWindow *window : windows) {
        undoCheck(window);
        if (!failed.isEmpty())
            return false;
    }
    stats.peakRssKb = std::max(stats.peakRssKb, residentKb());
    return true;
}

void Walk::fail(const QString &what)
{
    if (!failed.isEmpty())
        return;
    failed = QStringLiteral("seed %1 step %2 (%3): %4").arg(walkSeed).arg(stepIndex).arg(kindName(stepKind), what);
}

} // namespace Soak
