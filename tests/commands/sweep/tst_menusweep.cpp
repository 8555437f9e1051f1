// Every enabled command of every window kind, chosen in the real program:
// the full start-up with its dialogs, offscreen, in a temporary home. Each
// window kind is put in front, its menu bar and popups are read from the
// menus themselves, and every enabled entry is triggered. Dialogs are
// answered with Cancel, a few with OK; message boxes with their Cancel, No
// or OK; file dialogs open in a temporary folder. The sweep fails on a "not
// available yet" text anywhere, on an internal fault the program reports (a
// command reaching a window that does not carry it, a start-up service
// missing), on a help page that is not there, and on a modal window that
// does not close when it is answered.
#include "commands/UrlCatcher.h"
#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/ProgramFault.h"
#include "support/TemporaryHome.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "shell/editor_area.h"

#include <QDesktopServices>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

using namespace MenuActionIds;

namespace
{

MPApplication *app()
{
    return MPApplication::instance();
}

const QString NotYet = QStringLiteral("not available yet");

// What the sweep saw while one command ran.
struct Record {
    QStringList messages;
    QStringList dialogs;
    QStringList blocked;
    QStringList faults;
    QList<QUrl> opened;
};

Record *current = nullptr;

// Class names of the dialogs answered with OK; every other one is cancelled.
const QStringList AcceptedDialogs = {QStringLiteral("PlotOptionsDialog"), QStringLiteral("VariableSettingsDialog"),
                                     QStringLiteral("AxisOptionsDialog"), QStringLiteral("RenameDialog")};

// Answers whatever modal window or popup is up, from inside its own loop.
class ModalAnswerer : public QObject
{
public:
    ModalAnswerer()
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, &ModalAnswerer::answer);
        timer.start();
    }

private:
    void answer()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            seen = nullptr;
            return;
        }
        if (modal != seen) {
            seen = modal;
            since.start();
            const QString kind = QString::fromLatin1(modal->metaObject()->className());
            if (current)
                current->dialogs << kind + QStringLiteral(" \"") + modal->windowTitle() + QLatin1Char('"');
            // Every label of the window, so that a not-yet text inside a dialog is seen too.
            for (QLabel *label : modal->findChildren<QLabel *>()) {
                if (current && label->text().contains(NotYet))
                    current->messages << label->text();
            }
            if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                if (AcceptedDialogs.contains(kind))
                    dialog->accept();
                else
                    dialog->reject();
            } else {
                modal->close();
            }
            return;
        }
        // Answered and still up: it blocks. It is recorded and closed by force.
        if (since.elapsed() > 3000) {
            if (current)
                current->blocked << QString::fromLatin1(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
            modal->hide();
            seen = nullptr;
        }
    }

    QTimer timer;
    QPointer<QWidget> seen;
    QElapsedTimer since;
};

// One entry of a menu, by its place: list menus rebuild their entries each
// time they open, so the entry is looked up again each time.
struct Entry {
    QList<QPointer<QMenu>> chain; // the top menu first, the entry's own menu last
    int index = 0;
};

// Every command entry of a menu and its submenus, each menu opened first so
// that it builds its lists and sets its states as it does for a user.
void collect(QList<QPointer<QMenu>> chain, QVector<Entry> &entries)
{
    QMenu *menu = chain.last();
    emit menu->aboutToShow();
    const QList<QAction *> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction *action = actions.at(i);
        if (action->isSeparator() || !action->isVisible())
            continue;
        if (QMenu *sub = action->menu()) {
            QList<QPointer<QMenu>> deeper = chain;
            deeper << QPointer<QMenu>(sub);
            collect(deeper, entries);
        } else {
            entries.append({chain, i});
        }
    }
    emit menu->aboutToHide();
}

// Opens the entry's menus as a user does on the way to it and gives the
// entry, or null when the menu no longer holds a command there.
QAction *open(const Entry &entry)
{
    for (const QPointer<QMenu> &menu : entry.chain) {
        if (!menu)
            return nullptr;
        emit menu->aboutToShow();
    }
    QAction *action = entry.chain.last()->actions().value(entry.index);
    if (!action || action->isSeparator() || action->menu())
        return nullptr;
    return action;
}

void close(const Entry &entry)
{
    for (int i = entry.chain.size() - 1; i >= 0; --i) {
        if (entry.chain.at(i))
            emit entry.chain.at(i)->aboutToHide();
    }
}

QString entryName(const Entry &entry, const QAction *action)
{
    QStringList path;
    for (const QPointer<QMenu> &menu : entry.chain)
        path << (menu ? menu->title().remove(QLatin1Char('&')) : QString());
    path << action->text().remove(QLatin1Char('&'));
    return path.join(QStringLiteral(" > "));
}

} // namespace

class tst_MenuSweep : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyCommand_data();
    void everyCommand();
    void aGuardHitFailsTheSweep();

private:
    // Puts a window of the kind in front, making one when needed.
    WindowBase *bringToFront(MPWinType kind);
    // Runs one command, with the records of what it did.
    void run(const QString &name, const std::function<void()> &command, MPWinType kind);

    QTemporaryDir folder;
    std::unique_ptr<ModalAnswerer> answerer;
    std::unique_ptr<UrlCatcher> urls;
    QStringList failures;
    QStringList faultsBetween;
};

void tst_MenuSweep::initTestCase()
{
    QVERIFY(folder.isValid());
    MPApplication::setMessageBoxHook([](QMessageBox &box) {
        if (current)
            current->messages << box.text();
        const QMessageBox::StandardButtons buttons = box.standardButtons();
        if (buttons & QMessageBox::Cancel)
            return int(QMessageBox::Cancel);
        if (buttons & QMessageBox::No)
            return int(QMessageBox::No);
        return int(QMessageBox::Ok);
    });
    ProgramFault::setListener([this](const QString &what) {
        if (current)
            current->faults << what;
        else
            faultsBetween << what;
    });
    answerer = std::make_unique<ModalAnswerer>();
    urls = std::make_unique<UrlCatcher>();
    // The start-up makes its first data window a moment after the splash.
    QTRY_VERIFY_WITH_TIMEOUT(FindFrontWindowOfType(DataWindowType, true, false), 10000);
    // File dialogs open in the temporary folder, and whatever is written lands there.
    FileSettings &files = GetFileSettings();
    files.openFolder = files.saveFolder = files.defaultFolder = files.documentsFolder = folder.path();
    files.plotScriptFolder = files.scriptRefFolder = files.macroFolder = files.styleFolder = folder.path();
    // The help pages as the build tree holds them.
    const QString share = QStringLiteral(MP_BUILD_SHARE_DIR);
    files.helpFolder = share + QStringLiteral("/help");
    files.tutorialPage = files.helpFolder + GetMiscString(MiscStrings::Misc892);
    files.manualPath = share + GetMiscString(MiscStrings::Misc891);
}

void tst_MenuSweep::cleanupTestCase()
{
    answerer.reset();
    urls.reset();
    MPApplication::setMessageBoxHook(nullptr);
    ProgramFault::setListener(nullptr);
    // Nothing the sweep did between its commands hit an internal fault either.
    QVERIFY2(faultsBetween.isEmpty(), qPrintable(faultsBetween.join(QLatin1Char('\n'))));
    // The documents the commands opened close as a quit closes them: the
    // toolkit never deletes a window still open when the application ends,
    // and the leak check at the exit would report each of them.
    QVERIFY(app()->closeAllPlotWindows(MP::DiscardChanges));
    QVERIFY(app()->closeAllDataWindows(MP::DiscardChanges));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_MenuSweep::everyCommand_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("data window") << int(DataWindowType);
    QTest::newRow("plot window") << int(PlotWindowType);
    QTest::newRow("layout window") << int(LayoutWindowType);
    QTest::newRow("plot script") << int(PlotScriptType);
    QTest::newRow("Formula Entry") << int(FormulaEntryType);
    QTest::newRow("macro calculator") << int(MacroCalculatorType);
    QTest::newRow("clipboard") << int(ClipboardType);
    QTest::newRow("history") << int(HistoryType);
}

WindowBase *tst_MenuSweep::bringToFront(MPWinType kind)
{
    switch (kind) {
    case DataWindowType: {
        auto *data = qobject_cast<DataWindow *>(FindFrontWindowOfType(DataWindowType, false, false));
        if (!data)
            app()->createNewDataWindow(3, 10, true, true);
        else
            data->showTheWindow();
        break;
    }
    case PlotWindowType: {
        auto *plot = qobject_cast<PlotWindow *>(FindFrontWindowOfType(PlotWindowType, false, false));
        if (!plot)
            app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), 2, true, true);
        else
            plot->showTheWindow();
        break;
    }
    case LayoutWindowType:
        if (LayoutWindow *layout = GetLayoutWindow())
            layout->showTheWindow();
        else
            app()->createNewLayoutWin(true);
        break;
    case PlotScriptType: app()->Windows_ShowHidePlotScript(); break;
    case FormulaEntryType: app()->Windows_ShowHideFormulaEntry(); break;
    case MacroCalculatorType: app()->Windows_ShowHideMacroCalc(); break;
    case ClipboardType: app()->Windows_ShowHideClipboard(); break;
    case HistoryType: app()->Windows_ShowHideHistory(); break;
    default: break;
    }
    QCoreApplication::processEvents();
    // Offscreen no window manager activates a window shown again.
    if (WindowBase *window = FindFrontWindowOfType(kind, true, false)) {
        app()->moveWindowToFront(window);
        app()->setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    // The menus follow the window the program counts as the front one.
    if (app()->getCurrentWindowType() != kind)
        return nullptr;
    return FindFrontWindowOfType(kind, true, false);
}

void tst_MenuSweep::run(const QString &name, const std::function<void()> &command, MPWinType kind)
{
    Record record;
    current = &record;
    urls->urls.clear();
    command();
    QCoreApplication::processEvents();
    current = nullptr;
    record.opened = urls->urls;
    const QString where = QStringLiteral("%1 (window kind %2)").arg(name).arg(int(kind));
    for (const QString &text : record.messages) {
        // A help page the program ships but cannot find is as much a fault.
        if (text.contains(NotYet) || text.contains(QLatin1String("is not installed")))
            failures << where + QStringLiteral(": ") + text;
    }
    for (const QString &fault : record.faults)
        failures << where + QStringLiteral(": internal fault: ") + fault;
    for (const QString &modal : record.blocked)
        failures << where + QStringLiteral(": the modal ") + modal + QStringLiteral(" blocked");
    for (const QUrl &url : record.opened) {
        if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
            failures << where + QStringLiteral(": opened the missing page ") + url.toLocalFile();
    }
}

void tst_MenuSweep::everyCommand()
{
    QFETCH(int, kind);
    const auto type = MPWinType(kind);
    failures.clear();
    QVERIFY2(bringToFront(type), "the window kind could not be put in front");
    QVector<Entry> entries;
    for (QAction *title : app()->getMenuBar()->actions()) {
        if (title->menu() && title->isVisible())
            collect({QPointer<QMenu>(title->menu())}, entries);
    }
    QVERIFY(entries.size() > 20);
    int triggered = 0;
    for (const Entry &entry : entries) {
        // Each command finds its window kind in front, as the menus were read.
        QVERIFY2(bringToFront(type), qPrintable(QStringLiteral("no window of the kind in front")));
        QAction *action = open(entry);
        // Quitting ends the sweep itself; the quit tests run it.
        if (action && action != app()->getMenuItemAction(Quit) && action->isEnabled() && action->isVisible()) {
            ++triggered;
            QPointer<QAction> chosen(action);
            run(entryName(entry, action), [chosen] {
                if (chosen)
                    chosen->trigger();
            }, type);
        }
        close(entry);
    }
    QVERIFY(triggered > 20);

    // The popups of the window's own parts, read from the menus they build.
    if (type == DataWindowType) {
        auto *data = qobject_cast<DataWindow *>(bringToFront(type));
        QVERIFY(data && data->getToolScrollArea());
        std::unique_ptr<QMenu> popup(data->getToolScrollArea()->buildContextMenu());
        QVector<Entry> items;
        collect({QPointer<QMenu>(popup.get())}, items);
        QVERIFY(!items.isEmpty());
        for (const Entry &item : items) {
            QVERIFY(bringToFront(type));
            QAction *action = open(item);
            if (action && action->isEnabled()) {
                QPointer<QAction> chosen(action);
                run(QStringLiteral("data popup > ") + action->text(), [chosen] {
                    if (chosen)
                        chosen->trigger();
                }, type);
            }
            close(item);
        }
    }
    // The popup of every text editor of the window (the formulas, the note,
    // the calculator's program, shown or not); the plot-script window has
    // only line edits, whose popups are the toolkit's own.
    {
        QWidget *front = bringToFront(type);
        QVERIFY(front);
        const QList<editor_area *> editors = front->findChildren<editor_area *>();
        int swept = 0;
        for (int e = 0; e < editors.size(); ++e) {
            QPointer<editor_area> editor(editors.at(e));
            if (!editor)
                continue;
            std::unique_ptr<QMenu> popup(editor->createContextMenu());
            QVector<Entry> items;
            collect({QPointer<QMenu>(popup.get())}, items);
            QVERIFY(!items.isEmpty());
            for (const Entry &item : items) {
                QVERIFY(bringToFront(type));
                if (!editor)
                    break;
                QAction *action = open(item);
                if (action && action->isEnabled()) {
                    ++swept;
                    QPointer<QAction> chosen(action);
                    run(QStringLiteral("text editor %1 popup > ").arg(e) + action->text(), [chosen] {
                        if (chosen)
                            chosen->trigger();
                    }, type);
                }
                close(item);
            }
        }
        if (type == FormulaEntryType || type == MacroCalculatorType)
            QVERIFY2(swept > 0, "the window's text editors offer no popup entries");
    }
    if (type == PlotWindowType || type == LayoutWindowType) {
        auto *window = qobject_cast<PlotWindow *>(bringToFront(type));
        QVERIFY(window && window->getPlot());
        // The popup over an empty spot of the page, entry by entry: the
        // menu is built afresh for each, as a right click does.
        int count = -1;
        for (int i = 0; count < 0 || i < count; ++i) {
            window = qobject_cast<PlotWindow *>(bringToFront(type));
            QVERIFY(window);
            bool inside = false;
            const Plot::ContextMenuHook saved = Plot::setContextMenuHook([&](QMenu &menu) {
                // A popup that the chosen entry opens in turn is left unanswered.
                if (inside)
                    return;
                inside = true;
                QVector<Entry> items;
                collect({QPointer<QMenu>(&menu)}, items);
                count = items.size();
                if (i < items.size()) {
                    QAction *action = open(items.at(i));
                    if (action && action->isEnabled()) {
                        QPointer<QAction> chosen(action);
                        run(QStringLiteral("plot popup > ") + action->text(), [chosen] {
                            if (chosen)
                                chosen->trigger();
                        }, type);
                    }
                }
                inside = false;
            });
            window->getPlot()->doContextMenu(QPoint(4, 4));
            Plot::setContextMenuHook(saved);
            if (count < 0)
                count = 0;
        }
        QVERIFY2(count > 0, "the plot popup has no entries");
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// The sweep's detector in the running program: with the plot dialogs'
// runner taken away, which no start-up does, Plot > Plot Options hits its
// guard, and the sweep records that as a failure.
void tst_MenuSweep::aGuardHitFailsTheSweep()
{
    failures.clear();
    QVERIFY(bringToFront(PlotWindowType));
    QPointer<QAction> action(app()->getMenuItemAction(PlotOptions));
    QVERIFY(action && action->isEnabled());
    const PlotOptionDialogs::Runner saved = PlotOptionDialogs::setRunner({});
    run(QStringLiteral("Plot > Plot Options without its runner"), [action] { action->trigger(); }, PlotWindowType);
    PlotOptionDialogs::setRunner(saved);
    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures.first().contains(QLatin1String("internal fault: no plot dialog runner")),
             qPrintable(failures.first()));
    failures.clear();
    // With the runner back the same command opens its dialog and hits nothing.
    Record record;
    current = &record;
    action->trigger();
    QCoreApplication::processEvents();
    current = nullptr;
    QVERIFY2(record.faults.isEmpty(), qPrintable(record.faults.join(QLatin1Char('\n'))));
    QVERIFY2(record.dialogs.filter(QStringLiteral("PlotOptionsDialog")).size() == 1,
             qPrintable(record.dialogs.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    if (!useTemporaryHome(home))
        return 2;
    // The program sees only its own name: the test's arguments are no documents.
    int programArgc = 1;
    MPApplication program(programArgc, argv);
    program.setAttribute(Qt::AA_Use96Dpi, true);
    tst_MenuSweep test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menusweep.moc"
