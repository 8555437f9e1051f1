#pragma once

// A seeded random walk through the running program, as a user works: typing
// and pasting into data windows, menu commands, the Gallery, the canvas
// mouse, option dialogs answered with random valid values, formulas and plot
// scripts, undo and redo storms, closing and opening windows, saves,
// exports and opens in a folder of its own. After every step it checks what
// must hold: undoing a document's history gives its first cells back
// exactly; a saved document (data, plot, layout, plot script, the macro,
// style and preferences files) read again writes what the program in memory
// writes, and a layout draws the same page; an export read by a standard
// reader (Qt's image reader, pdftoppm, rsvg-convert) matches the plot or
// the layout's page drawn again; the live heap stays within a bound from the open documents' sizes
// and returns near its start with none open; and a watchdog stops a step
// that keeps the event loop for too long.

#include "core/ProgramFault.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <cstdint>
#include <memory>
#include <random>

#if defined(__SANITIZE_ADDRESS__)
#define MP_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MP_SOAK_ASAN 1
#endif
#endif

class DataWindow;
class LayoutWindow;
class PlotWindow;
class QDialog;
class QTimer;
class QMessageBox;
class QWidget;
class tst_SoakMemory;

namespace Soak
{

enum Kind {
    TypeCells,
    PasteText,
    DataCommand,
    FunctionsCommand,
    MacrosCommand,
    Formula,
    Gallery,
    CanvasMouse,
    ToolChange,
    PlotOptions,
    CurveFit,
    Statistics,
    Layout,
    PlotScript,
    UndoStorm,
    CloseWindow,
    WindowsCommand,
    NewData,
    Save,
    Open,
    UndoCheck,
    SaveSettings,
    ExportPicture,
    KindCount
};

QString kindName(int kind);
int kindFromName(const QString &name);

struct Step {
    int kind = TypeCells;
    quint32 seed = 0;
};

// The steps of a seed, the same on every run.
class StepSource
{
public:
    explicit StepSource(quint32 seed) : rng(seed) {}
    Step next();

private:
    std::mt19937 rng;
};

// The program's home, preferences and start-up files are its own on every
// run, in the folder given; without a display it draws offscreen.
void setUpWalkEnvironment(const QTemporaryDir &home);

QVector<Step> readSteps(const QString &path, QString *error);
bool writeSteps(const QString &path, const QVector<Step> &steps);

struct Figures {
    int steps = 0;
    int documents = 0;
    int saves = 0;
    int opens = 0;
    int undoSteps = 0;
    int undoChecks = 0;
    int roundTrips = 0;
    int vectorExports = 0;
    int settingsFiles = 0;
    int layoutFiles = 0;
    // Of them, those in an older layout that kept all the page holds and so
    // were drawn and compared; of the scripts, those drawn with a template.
    int olderLayoutsDrawn = 0;
    int scriptFiles = 0;
    int scriptTemplatesDrawn = 0;
    int dialogs = 0;
    int messages = 0;
    qint64 peakRssKb = 0;
    // With documents open: the largest live heap over its bound, in percent.
    int peakHeapOfBound = 0;
    // With every document closed: resident size, live heap and objects, at
    // the first check that counts and at the last one.
    qint64 idleRssKb[2] = {0, 0};
    qint64 idleHeapKb[2] = {0, 0};
    int idleObjects[2] = {0, 0};
    QMap<int, int> plotTypesBuilt;
    QString text() const;
};

class Walk
{
public:
    explicit Walk(quint32 seed);
    ~Walk();

    // Runs one step; false, after printing why, when an invariant broke.
    bool run(int index, const Step &step);
    // The checks of the end of a walk: every document's history undone.
    bool finish();
    const Figures &figures() const { return stats; }
    QString failure() const { return failed; }

private:
    // Sets up a step's saves on real documents to run the walk's own checks on.
    friend class ::tst_SoakMemory;

    // Randomness of the step being run, also used by the dialog answers.
    quint32 random(quint32 bound);
    template <typename Button>
    void clickAnyButton(QWidget *within);
    bool chance(int percent) { return random(100) < quint32(percent); }
    double randomValue();
    QString randomCellText();
    QString randomBytes(int length);

    DataWindow *pickDataWindow();
    PlotWindow *pickPlotWindow();
    QWidget *pickDocumentWindow();
    DataWindow *filledDataWindow();
    void activate(QWidget *window);
    bool command(int menu, int id);
    bool randomMenuCommand(int menu);

    void typeCells();
    void pasteText();
    void formula();
    void gallery();
    void canvasMouse();
    void toolChange();
    void plotOptions();
    void layout();
    void plotScript();
    void undoStorm();
    void closeWindow();
    void newData();
    void save();
    void saveSettings();
    void exportPicture();
    void open();
    void undoCheck(DataWindow *window);

    // Dialogs and message boxes, answered by the walk.
    void answerModal();
    void answerDialog(QDialog *dialog);
    void boundPictureSize(QDialog *dialog);
    int answerMessage(QMessageBox &box);
    QString savePath(const QString &startPath, const QString &filters, QString &selected);
    QString openPath();

    void afterStep();
    void trackDocuments();
    void checkSavedDocuments();
    void checkExports();
    void checkVectorExport(PlotWindow *window, const QString &path, bool pdf);
    void checkLayoutFile();
    void checkPlotScriptFile();
    void checkSettingsFiles();
    void checkOpenMemory();
    bool savedInThisStep(QWidget *window, const QString &path) const;
    bool writtenInThisStep(int i) const;
    void checkMemory();
    void fail(const QString &what);

    // Keyed by the window's address, which a window made later may take
    // again: the pointer tells whether the record is still its window's.
    struct Tracked {
        QPointer<QWidget> window;
        QByteArray firstCells;
        bool valid = false;
    };

    quint32 walkSeed;
    int stepIndex = -1;
    int stepKind = 0;
    std::mt19937 rng;
    bool trace = false;
    QTemporaryDir folder;
    QStringList savedPaths;
    QStringList justSaved;
    QVector<QPointer<QWidget>> savedBy;
    // The window a save question of this step named and was answered Save:
    // the save that follows is that window's, whichever window is in front.
    QString askedToSave;
    // A layout or plot script saved when a question before closing was
    // answered Save: an open that follows puts another page or script in
    // the same window, so each file is held to the window as it was saved
    // (a copy of the page; the script's bytes and its template's drawing).
    struct AsSaved {
        std::shared_ptr<LayoutWindow> page;
        // What the page wrote as it was saved, by version and with or
        // without its plots (layoutKey): a plot opened later in the step
        // moves every open plot to another place, and the page names its
        // plots by those places.
        QHash<int, QByteArray> layoutBytes;
        // The ids of the open plots by their places, newest first, as the
        // page was saved: the places its file names.
        QVector<int> plotIds;
        QByteArray script;
        QImage scriptTemplate;
        bool kept = false;
    };
    void keepAsSaved(QWidget *saver);
    QVector<AsSaved> savedAsItWas;
    // When each file of justSaved was last written before the step, null
    // when it did not exist: a cancelled or refused save leaves it so.
    QVector<QDateTime> savedStamps;
    // The kind of settings file (macros, style, preferences) the step saved.
    int settingsType = -1;
    // The picture format the step's Save As asks for, empty for the usual choice.
    QString exportSuffix;
    QHash<QWidget *, Tracked> tracked;
    QVector<QPointer<QWidget>> known;
    QPointer<QWidget> answering;
    int answerTries = 0;
    bool answerPending = false;
    // A step still running after this (its event loop alive) is named on the log.
    static constexpr int StepLimitMs = 30000;
    static constexpr int SlowStepMs = 3000;
    QElapsedTimer stepClock;
    qint64 stepStartCpu = 0;
    bool stuckReported = false;
    qint64 baselineRssKb = 0;
    qint64 baselineHeapKb = 0;
    int memoryChecks = 0;
    Figures stats;
    QString failed;
    QTimer *answerTimer = nullptr;
    int savedKeyboardInterval = 0;
    ProgramFault::Listener savedFaultListener;
};

// The cells of a window, every column's type, fill and value bits, for exact comparison.
QByteArray cellsOf(const DataWindow *window);

// The watchdog: the main thread beats, a thread of its own ends the run
// with the step's name when no beat came for the given time.
void startWatchdog(int seconds);
void beat(int step, int kind, quint32 seed);

} // namespace Soak
