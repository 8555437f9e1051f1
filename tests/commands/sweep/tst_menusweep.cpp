// Every enabled command of every window kind, chosen in the real program:
// the full start-up with its dialogs, offscreen, in a temporary home, on
// documents a user works on: a filled data window with a column of every
// type and a selection, a plot with its data and its objects selected, the
// layout with the plot on it, the calculator with a program and Formula
// Entry with a formula. Each window kind is put in front, its menu bar and
// popups are read from the menus themselves, and every enabled entry is
// triggered; each must do something a user sees (a window, a dialog, a
// message, a change of the document or its picture, a file, the clipboard,
// a page opened), and a change is undone before the next command. Dialogs are
// answered with Cancel, a few with OK; message boxes with their Cancel, No
// or OK; file dialogs open in a temporary folder. The sweep fails on a "not
// available yet" text anywhere, on an internal fault the program reports (a
// command reaching a window that does not carry it, a start-up service
// missing), on a help page that is not there, and on a modal window that
// does not close when it is answered, and on a command that does nothing.
#include "commands/UrlCatcher.h"
#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/ProgramFault.h"
#include "core/ValueLists.h"
#include "support/TemporaryHome.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DataWindow.h"
#include "dialogs/data/ColumnFormat.h"
#include "widgets/pickers/CVSpinBox.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/objects/GroupObject.h"
#include "plot/objects/LayoutObject.h"
#include "plot/windows/PlotToolPanel.h"
#include "plot/windows/PlotWindow.h"
#include "widgets/tools/AxisTools.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/PlotTypes.h"
#include "plot/settings/DateAxisScaling.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"
#include "formulaui/FormulaEntry.h"
#include "formulaui/MacroCalculator.h"

#include <QClipboard>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDirIterator>
#include <QMimeData>
#include <QUndoStack>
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
#include <QRegularExpression>
#include <QScopeGuard>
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

// Commands that may leave everything as it was, with the reason a user
// sees nothing; the start of the command's name.
const struct {
    const char *command;
    const char *reason;
} Quiet[] = {
    // Offscreen no window manager raises or activates a window already shown.
    {"Windows > Show Data > ", "raising a shown window"},
    {"Windows > Show Plot > ", "raising a shown window"},
    {"Windows > Show Layout > ", "raising a shown window"},
    // A plot is up to date until its data change; the table below edits them first.
    {"Plot > Update Plot", "nothing changed since the build"},
    {"data popup > Plot Update", "nothing changed since the build"},
    // Everything is chosen already on the selected page.
    {"Edit > Select All", "all chosen already"},
    // Ticked, the limits are automatic already: unticking leaves them so.
    {"axis tool > AutoScale [on]", "limits automatic already"},
};

// The Windows command that shows a window of the kind: with that window in
// front already there is nothing left for it to do.
QAction *ownShowCommand(MPWinType kind)
{
    switch (kind) {
    case FormulaEntryType: return MPApplication::instance()->getMenuItemAction(ShowFormulaEntry);
    case MacroCalculatorType: return MPApplication::instance()->getMenuItemAction(ShowMacroCalculator);
    case PlotScriptType: return MPApplication::instance()->getMenuItemAction(ShowPlotScript);
    case ClipboardType: return MPApplication::instance()->getMenuItemAction(ShowClipboard);
    case HistoryType: return MPApplication::instance()->getMenuItemAction(ShowHistory);
    default: return nullptr;
    }
}

QString quietReason(const QString &name)
{
    for (const auto &quiet : Quiet) {
        if (name.startsWith(QLatin1String(quiet.command)))
            return QString::fromLatin1(quiet.reason);
    }
    return QString();
}

// Class names of the dialogs answered with OK; every other one is cancelled.
const QStringList AcceptedDialogs = {QStringLiteral("PlotOptionsDialog"), QStringLiteral("VariableSettingsDialog"),
                                     QStringLiteral("AxisOptionsDialog"), QStringLiteral("RenameDialog"),
                                     QStringLiteral("SortDialog")};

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

    // Given the next popup that runs its own loop (the grid's, the tools'):
    // it reads the popup and may choose an entry; then the popup is closed.
    std::function<void(QMenu &)> onPopup;

private:
    void answer()
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            auto *menu = qobject_cast<QMenu *>(popup);
            if (menu && onPopup) {
                const auto read = std::move(onPopup);
                onPopup = nullptr;
                read(*menu);
                // A chosen entry runs from the popup's own loop, where the
                // dialogs it opens are answered; the next round closes it.
                return;
            }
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

// Chooses the entry as a click in its menu does: the entry triggers, and
// its menu tells it was chosen from (QMenu relays its entries' triggers),
// which is how the list menus (windows, plots) learn their entry.
void choose(const Entry &, const QPointer<QAction> &action)
{
    if (action)
        action->trigger();
}

// The command entries of a popup and its submenus, in order, with the
// path of submenu titles before each.
void popupLeaves(QMenu &menu, const QString &path, QList<QPointer<QAction>> &leaves, QStringList &names)
{
    for (QAction *action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        if (QMenu *sub = action->menu()) {
            popupLeaves(*sub, path + sub->title().remove(QLatin1Char('&')) + QStringLiteral(" > "), leaves, names);
        } else {
            leaves << QPointer<QAction>(action);
            names << path + action->text().remove(QLatin1Char('&')) +
                         (!action->isEnabled() ? " [off]" : action->isChecked() ? " [on]" : "");
        }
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


// Every cell of a data window, its size and its selection, as a digest.
QByteArray dataDigest(DataWindow *window)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(window->getColumnCount()) + ' ' + QByteArray::number(window->getRowCount()));
    for (int c = 0; c < window->getColumnCount(); ++c) {
        const AbstractDataColumn &column = window->columnRef(c);
        hash.addData(QByteArray::number(column.getDataType()) + column.getColumnName().toUtf8());
        for (int r = 0; r < window->getRowCount(); ++r) {
            if (!column.getFillValue(r))
                continue;
            hash.addData(QStringLiteral("%1,%2:%3:%4:%5")
                             .arg(c)
                             .arg(r)
                             .arg(column.getFillValue(r))
                             .arg(column.getDataValue(r), 0, 'g', 17)
                             .arg(column.getStringValue(r))
                             .toUtf8());
        }
    }
    return hash.result();
}

// The picture of a widget as a user sees it.
QByteArray pictureDigest(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    return QCryptographicHash::hash(
        QByteArray::fromRawData(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes())),
        QCryptographicHash::Sha1);
}

// What a user can see of the program at one moment.
struct Sight {
    QList<QWidget *> windows;
    QStringList titles;
    QWidget *front = nullptr;
    QList<QWidget *> order;
    QStringList files;
    QByteArray clipboard;
    QByteArray marks;
    QByteArray texts;
    QMap<QWidget *, QByteArray> documents;
    int beeps = 0;
};

// How often the clipboard was set: a copy of what it holds already is a copy too.
int clipboardSets = 0;

// The check marks and texts of every menu entry, as the menus show them
// (a mode may show in its entry's text, as Binary Mode and Text Mode).
void addMarks(const QMenu *menu, QByteArray &marks)
{
    for (const QAction *action : menu->actions()) {
        if (action->menu()) {
            addMarks(action->menu(), marks);
            continue;
        }
        marks += action->text().toUtf8() + '\0';
        if (action->isCheckable())
            marks += action->isChecked() ? '1' : '0';
    }
}

Sight look(const QString &folder)
{
    Sight sight;
    // The menus set their marks as they open, as a user opens them to look.
    for (const QAction *title : MPApplication::instance()->getMenuBar()->actions()) {
        if (QMenu *menu = title->menu()) {
            emit menu->aboutToShow();
            addMarks(menu, sight.marks);
            emit menu->aboutToHide();
        }
    }
    // The text of every editor, its cursor and selection, shown or not (a
    // posted note is edited while hidden).
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (const editor_area *editor : top->findChildren<editor_area *>()) {
            const QTextCursor cursor = editor->getEditor()->textCursor();
            sight.texts += editor->getText().toUtf8() + '\0' + QByteArray::number(cursor.anchor()) + ',' +
                           QByteArray::number(cursor.position()) + '\0';
        }
    }
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        sight.windows << top;
        sight.titles << top->windowTitle();
        QByteArray state = QByteArray::number(top->width()) + 'x' + QByteArray::number(top->height());
        if (auto *base = qobject_cast<WindowBase *>(top))
            state += base->isWindowChanged() ? " changed" : " unchanged";
        if (auto *data = qobject_cast<DataWindow *>(top)) {
            state += ' ' + QByteArray::number(data->undoStack()->index()) + ' ' + dataDigest(data).toHex();
            state += ' ' + pictureDigest(data).toHex();
        } else if (auto *plot = qobject_cast<PlotWindow *>(top)) {
            state += ' ' + QByteArray::number(plot->undoStack()->index());
            state += ' ' + pictureDigest(plot).toHex();
        } else {
            state += ' ' + pictureDigest(top).toHex();
        }
        sight.documents.insert(top, state);
    }
    sight.front = QApplication::activeWindow();
    // The program's own order of its windows, as Windows lists them.
    for (const QPointer<QWidget> &window : MPApplication::instance()->getWindowOrderList())
        sight.order << window.data();
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        sight.files << files.filePath() + QLatin1Char(' ') + QString::number(files.fileInfo().size()) +
                           QLatin1Char(' ') + files.fileInfo().lastModified().toString(Qt::ISODateWithMs);
    }
    sight.files.sort();
    if (const QMimeData *mime = QGuiApplication::clipboard()->mimeData()) {
        for (const QString &format : mime->formats())
            sight.clipboard += format.toUtf8() + ':' + QCryptographicHash::hash(mime->data(format), QCryptographicHash::Sha1);
    }
    sight.clipboard += QByteArray::number(clipboardSets);
    sight.beeps = GetBeepCount();
    return sight;
}

// What changed between two looks, in words; empty when nothing did.
QStringList differences(const Sight &before, const Sight &after)
{
    QStringList seen;
    for (QWidget *window : after.windows) {
        if (!before.windows.contains(window))
            seen << QStringLiteral("window shown");
        else if (before.documents.value(window) != after.documents.value(window))
            seen << QStringLiteral("window changed");
    }
    for (QWidget *window : before.windows) {
        if (!after.windows.contains(window))
            seen << QStringLiteral("window closed");
    }
    if (before.titles != after.titles)
        seen << QStringLiteral("titles");
    if (before.front != after.front || before.order != after.order)
        seen << QStringLiteral("front window");
    if (before.files != after.files)
        seen << QStringLiteral("file written");
    if (before.clipboard != after.clipboard)
        seen << QStringLiteral("clipboard");
    if (before.texts != after.texts)
        seen << QStringLiteral("text");
    if (before.marks != after.marks)
        seen << QStringLiteral("menu entry");
    if (before.beeps != after.beeps)
        seen << QStringLiteral("beep");
    return seen;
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
    void everyPlotKind_data();
    void everyPlotKind();
    void dateAxisFormats();
    void columnFormatDateControls_data();
    void columnFormatDateControls();
    void autoScaleFitsEditedData_data();
    void autoScaleFitsEditedData();
    void commandEffects_data();
    void commandEffects();
    void aGuardHitFailsTheSweep();

private:
    // Puts a window of the kind in front, making one when needed.
    WindowBase *bringToFront(MPWinType kind);
    // Runs one command, with the records of what it did.
    // excused: the command may leave everything as it was (it shows the window in front).
    void run(const QString &name, const std::function<void()> &command, MPWinType kind, bool excused = false);
    // The documents the commands work on, made afresh when a command closed them.
    void makeDocuments();
    DataWindow *filledData();
    PlotWindow *filledPlot();
    // The menus' entries of the front window, those of the named menus only when given.
    QVector<Entry> menuEntries(const QStringList &titles = {});
    // Every enabled entry of the entries, each chosen with the kind in front.
    void sweepEntries(const QVector<Entry> &entries, MPWinType type);
    // The popup of every object of the plot, each popup of a kind once.
    void sweepObjectPopups();
    // Every enabled entry of a popup that runs its own loop, opened afresh
    // for each by openPopup; the names of the popup's entries.
    // afterEach puts back what a command changed outside the undo steps;
    // mayStay names the entries that may leave everything as it was. An
    // entry checked already may too: it is the present choice.
    QStringList sweepRunningPopup(const QString &prefix, MPWinType type, const std::function<void()> &openPopup,
                                  const std::function<void()> &afterEach = {},
                                  const std::function<bool(const QString &)> &mayStay = {});
    // Every entry of the popup a right click at the aimed point opens, the
    // menu built afresh for each as a right click does; a popup whose
    // entries are in kinds already is left. The count of entries chosen.
    int sweepPlotPopup(MPWinType type, const QString &prefix, const std::function<QPoint(Plot &)> &aim,
                       QStringList *kinds = nullptr);
    // Each document back to where it was before a command changed it.
    void undoBack(const QVector<QPair<QPointer<QUndoStack>, int>> &indexes);

    QTemporaryDir folder;
    QPointer<DataWindow> data;
    QPointer<PlotWindow> plot;
    // The kind of the plot the plot commands work on.
    int plotKind = PlotTypes::Scatter;
    // Whether the plot's objects are selected before each of its commands.
    bool selectObjects = false;
    // What each command did that a user sees, by its name.
    QMap<QString, QStringList> effects;
    QString lastCommand;
    bool quietIsFault = true;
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
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [] { ++clipboardSets; });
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
    makeDocuments();
}

// The documents a user has open while working: the filled data window, its
// plot, the layout showing the plot, a program in the calculator and a
// formula in Formula Entry.
void tst_MenuSweep::makeDocuments()
{
    QVERIFY(filledData());
    QVERIFY(filledPlot());
    LayoutWindow *layout = GetLayoutWindow();
    if (!layout)
        layout = app()->createNewLayoutWin(true);
    QVERIFY(layout);
    layout->addPlotToLayout(0);
    QVERIFY(GetFormulaEntryWindow());
    auto *formula = GetFormulaEntryWindow()->findChild<editor_area *>();
    QVERIFY(formula);
    formula->setText(QStringLiteral("c3 = c1 * 2"), true);
    QVERIFY(GetMacroCalculatorWindow());
    auto *program = GetMacroCalculatorWindow()->findChild<editor_area *>(QStringLiteral("programEditor"));
    QVERIFY(program);
    program->setText(QStringLiteral("pi\nsto 3"), true);
    QCoreApplication::processEvents();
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
    QTest::addColumn<bool>("selected");
    // Whether each command must show something; the windows without it yet
    // are held to the rest (no not-yet text, no fault, no blocking modal).
    QTest::addColumn<bool>("mustShow");
    QTest::newRow("data window") << int(DataWindowType) << false << true;
    QTest::newRow("plot window") << int(PlotWindowType) << false << true;
    QTest::newRow("plot window, its objects selected") << int(PlotWindowType) << true << true;
    QTest::newRow("layout window") << int(LayoutWindowType) << false << true;
    QTest::newRow("plot script") << int(PlotScriptType) << false << true;
    QTest::newRow("Formula Entry") << int(FormulaEntryType) << false << true;
    QTest::newRow("macro calculator") << int(MacroCalculatorType) << false << true;
    QTest::newRow("clipboard") << int(ClipboardType) << false << true;
    QTest::newRow("history") << int(HistoryType) << false << true;
}

// Columns of every type a data window holds, 40 rows each: double, float,
// integer, text, and three date-time columns holding dates, times of day
// and durations, all three in the type's default format.
DataWindow *tst_MenuSweep::filledData()
{
    // A window closed by a command may wait for its deletion.
    if (data && GetDataWindowList().contains(QPointer<QWidget>(data.data())))
        return data;
    data = app()->createNewDataWindow(7, 60, true, true);
    if (!data)
        return nullptr;
    const MP::DataTypes types[] = {MP::DoubleType, MP::FloatType, MP::IntegerType, MP::TextType,
                                   MP::DateTimeType, MP::DateTimeType, MP::DateTimeType};
    const char *names[] = {"dose", "response", "count", "group", "day", "time", "duration"};
    for (int c = 0; c < 7; ++c) {
        if (data->getColumnDataType(c) != types[c])
            data->changeDataTypeCmd(c, types[c], false);
        data->getColumnInfo(c).setColumnName(QString::fromLatin1(names[c]));
    }
    for (int r = 0; r < 40; ++r) {
        data->setDataValueFM(r, 0, 0.5 * r);
        data->setDataValueFM(r, 1, 3.0 + 2.0 * r + std::sin(r));
        data->setDataValueFM(r, 2, (r * 7) % 11);
        data->setStringValueFM(r, 3, r % 3 == 0 ? QStringLiteral("low") : QStringLiteral("high"));
        data->setDataValueFM(r, 4, 3.8e9 + 86400.0 * r);
        data->setDataValueFM(r, 5, 3600.0 * (r % 24) + 60.0 * r);
        data->setDataValueFM(r, 6, 90.0 * r);
    }
    // Typed in and never saved, as a user leaves it: Save asks for a name.
    data->undoStack()->clear();
    return data;
}

// A scatter of the first two columns, built as a rebuild builds it.
PlotWindow *tst_MenuSweep::filledPlot()
{
    if (plot && GetPlotWindowList().contains(QPointer<QWidget>(plot.data()))) {
        if (plot->getPlotSettings().plotType == plotKind)
            return plot;
        plot->closeWindow(MP::DiscardChanges);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DataWindow *source = filledData();
    plot = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), plotKind, true, true);
    if (!plot || !source)
        return nullptr;
    PlotSelection &selection = plot->getPlotSelection();
    // The columns as the plot selection dialog gives them: the dose, the
    // response and the count; the third a second Y (double Y and XY) or the
    // bubble size; the double XY adds a group on its second X axis; the XY
    // probability plots percentages, the response; a text plot has no data.
    const auto addGroup = [&](QVector<int> columns, int role, bool secondX) {
        const int g = selection.m_numGroups++;
        selection.m_dataWindowId[g] = selection.m_winRef[g] = GetIdFromDataWindow(source);
        selection.m_numColumns[g] = qint16(columns.size());
        for (int c = 0; c < columns.size(); ++c)
            selection.m_columns[g][c] = qint16(columns.at(c));
        if (role >= 0)
            selection.m_roleFlags[g][role] = 1;
        if (secondX)
            selection.m_groupFlags[g] = qint32(0x80000000u);
        selection.m_startRow[g] = 0;
        selection.m_endRow[g] = 39;
    };
    switch (plotKind) {
    case PlotTypes::Text: break;
    case PlotTypes::Scatter: addGroup({0, 1}, -1, false); break;
    case PlotTypes::XYProbability: addGroup({1, 2}, -1, false); break;
    case PlotTypes::DoubleY:
    case PlotTypes::Bubble: addGroup({0, 1, 2}, 2, false); break;
    case PlotTypes::DoubleXY:
        addGroup({0, 1, 2}, 2, false);
        addGroup({2, 1}, -1, true);
        break;
    default: addGroup({0, 1, 2}, -1, false); break;
    }
    plot->getPlot()->buildPlot(1, false, false, false, 0);
    plot->undoStack()->clear();
    return plot;
}

void tst_MenuSweep::undoBack(const QVector<QPair<QPointer<QUndoStack>, int>> &indexes)
{
    // A command may have closed the document with its history.
    for (const auto &[stack, index] : indexes) {
        if (stack && stack->index() > index)
            stack->setIndex(index);
    }
}

WindowBase *tst_MenuSweep::bringToFront(MPWinType kind)
{
    switch (kind) {
    case DataWindowType:
        if (DataWindow *window = filledData()) {
            window->showTheWindow();
            // The commands find a block of cells chosen, as a drag leaves it.
            window->enterOpenEdit();
            window->setSelectionRangeCmd(DataTableCellRange(2, 0, 20, 2), DataTableCell(2, 0), true);
        }
        break;
    case PlotWindowType:
        if (PlotWindow *window = filledPlot())
            window->showTheWindow();
        break;
    case LayoutWindowType:
        if (LayoutWindow *layout = GetLayoutWindow())
            layout->showTheWindow();
        else
            app()->createNewLayoutWin(true);
        break;
    case PlotScriptType: app()->Windows_ShowHidePlotScript(); break;
    case FormulaEntryType:
        app()->Windows_ShowHideFormulaEntry();
        if (FormulaEntry *entry = GetFormulaEntryWindow()) {
            // The formula typed anew with its right side chosen, as a drag leaves it.
            if (auto *editor = entry->findChild<editor_area *>()) {
                if (editor->getText() != QLatin1String("c3 = c1 * 2"))
                    editor->setText(QStringLiteral("c3 = c1 * 2"), true);
                QTextCursor cursor = editor->getEditor()->textCursor();
                cursor.setPosition(5);
                cursor.setPosition(11, QTextCursor::KeepAnchor);
                editor->getEditor()->setTextCursor(cursor);
            }
        }
        break;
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
    WindowBase *front = FindFrontWindowOfType(kind, true, false);
    if (kind == PlotWindowType && front && plotKind != PlotTypes::Scatter) {
        // One object chosen as a click chooses it: the plotted data (a
        // curve, bars, a pie), else the first label.
        Plot *page = static_cast<PlotWindow *>(front)->getPlot();
        page->doClearSelection(1, false);
        int chosen = page->findNthObjectOfType(1, PlotDataObjectType, -1, 1);
        if (chosen <= 0)
            chosen = page->findNthObjectOfType(1, 0, -1, 1);
        if (chosen > 0)
            page->selectListItem(chosen, true);
        QCoreApplication::processEvents();
    } else if (kind == PlotWindowType && selectObjects && front) {
        // Every object of the page chosen, as Edit > Select All chooses them.
        if (QAction *all = app()->getMenuItemAction(SelectAll)) {
            // Its menu sets its state as it opens.
            for (QWidget *menu : all->associatedWidgets()) {
                if (auto *owner = qobject_cast<QMenu *>(menu))
                    emit owner->aboutToShow();
            }
            if (all->isEnabled())
                all->trigger();
            QCoreApplication::processEvents();
        }
    }
    return front;
}

void tst_MenuSweep::run(const QString &name, const std::function<void()> &command, MPWinType kind, bool excused)
{
    QVector<QPair<QPointer<QUndoStack>, int>> indexes;
    if (data)
        indexes.append({data->undoStack(), data->undoStack()->index()});
    if (plot)
        indexes.append({plot->undoStack(), plot->undoStack()->index()});
    if (LayoutWindow *layout = GetLayoutWindow())
        indexes.append({layout->undoStack(), layout->undoStack()->index()});
    const Sight before = look(folder.path());
    Record record;
    current = &record;
    urls->urls.clear();
    command();
    QCoreApplication::processEvents();
    current = nullptr;
    record.opened = urls->urls;
    QStringList seen = differences(before, look(folder.path()));
    for (const QString &text : record.messages)
        seen << QStringLiteral("message \"") + text + QLatin1Char('"');
    for (const QString &dialog : record.dialogs)
        seen << QStringLiteral("dialog ") + dialog;
    for (const QUrl &url : record.opened)
        seen << QStringLiteral("page ") + url.toString();
    effects[name] += seen;
    lastCommand = name;
    const QString where = QStringLiteral("%1 (window kind %2)").arg(name).arg(int(kind));
    if (seen.isEmpty() && quietIsFault && !excused && quietReason(name).isEmpty())
        failures << where + QStringLiteral(": did nothing a user sees");
    undoBack(indexes);
    QCoreApplication::processEvents();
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
    QFETCH(bool, selected);
    QFETCH(bool, mustShow);
    const auto type = MPWinType(kind);
    selectObjects = selected;
    quietIsFault = mustShow;
    failures.clear();
    QVERIFY2(bringToFront(type), "the window kind could not be put in front");
    const QVector<Entry> entries = menuEntries();
    QVERIFY(entries.size() > 20);
    sweepEntries(entries, type);
    if (QTest::currentTestFailed())
        return;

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
                run(QStringLiteral("data popup > ") + action->text(), [item, chosen] { choose(item, chosen); }, type);
            }
            close(item);
        }
    }
    // The popups of the grid: its cells, its column titles, its row numbers.
    if (type == DataWindowType) {
        auto *data = qobject_cast<DataWindow *>(bringToFront(type));
        QVERIFY(data && data->getTableView());
        QPointer<QTableView> view(data->getTableView());
        const QPoint cell = view->visualRect(view->model()->index(3, 1)).center();
        const struct {
            const char *name;
            QWidget *widget;
            QPoint at;
        } grids[] = {{"grid cell popup > ", view.data(), cell},
                     {"column title popup > ", view->horizontalHeader(), QPoint(cell.x(), 4)},
                     {"row number popup > ", view->verticalHeader(), QPoint(4, cell.y())}};
        for (const auto &grid : grids) {
            QPointer<QWidget> widget(grid.widget);
            const QPoint at = grid.at;
            const QStringList names = sweepRunningPopup(QString::fromLatin1(grid.name), type, [widget, at] {
                if (widget)
                    emit widget->customContextMenuRequested(at);
            });
            QVERIFY2(!names.isEmpty(), grid.name);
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
                    run(QStringLiteral("text editor %1 popup > ").arg(e) + action->text(),
                        [item, chosen] { choose(item, chosen); }, type);
                }
                close(item);
            }
        }
        if (type == FormulaEntryType || type == MacroCalculatorType)
            QVERIFY2(swept > 0, "the window's text editors offer no popup entries");
    }
    if (type == PlotWindowType || type == LayoutWindowType) {
        // The popup over an empty spot of the page.
        const int swept = sweepPlotPopup(type, QStringLiteral("plot popup > "), [](Plot &) { return QPoint(4, 4); });
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(swept > 0, "the plot popup has no entries");
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QVector<Entry> tst_MenuSweep::menuEntries(const QStringList &titles)
{
    QVector<Entry> entries;
    for (QAction *title : app()->getMenuBar()->actions()) {
        if (title->menu() && title->isVisible() &&
            (titles.isEmpty() || titles.contains(title->menu()->title().remove(QLatin1Char('&')))))
            collect({QPointer<QMenu>(title->menu())}, entries);
    }
    return entries;
}

void tst_MenuSweep::sweepEntries(const QVector<Entry> &entries, MPWinType type)
{
    int triggered = 0;
    for (const Entry &entry : entries) {
        // Each command finds its window kind in front, as the menus were read.
        QVERIFY2(bringToFront(type), qPrintable(QStringLiteral("no window of the kind in front after ") + lastCommand));
        QAction *action = open(entry);
        // Quitting ends the sweep itself; the quit tests run it.
        if (action && action != app()->getMenuItemAction(Quit) && action->isEnabled() && action->isVisible()) {
            ++triggered;
            // The look before the command opens the menus, and the list menus
            // rebuild their entries: the entry is taken afresh from its place.
            run(entryName(entry, action), [entry] { choose(entry, open(entry)); }, type,
                action == ownShowCommand(type));
        }
        close(entry);
    }
    QVERIFY(triggered > 10);
}

QStringList tst_MenuSweep::sweepRunningPopup(const QString &prefix, MPWinType type,
                                             const std::function<void()> &openPopup,
                                             const std::function<void()> &afterEach,
                                             const std::function<bool(const QString &)> &mayStay)
{
    QStringList names;
    if (!bringToFront(type))
        return names;
    // Read once, as a user looks at it.
    answerer->onPopup = [&names](QMenu &menu) {
        QList<QPointer<QAction>> leaves;
        popupLeaves(menu, QString(), leaves, names);
    };
    openPopup();
    QCoreApplication::processEvents();
    answerer->onPopup = nullptr;
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).endsWith(QLatin1String(" [off]")))
            continue;
        if (!bringToFront(type))
            return names;
        run(prefix + names.at(i),
            [this, i, &openPopup] {
                answerer->onPopup = [i](QMenu &menu) {
                    QList<QPointer<QAction>> leaves;
                    QStringList texts;
                    popupLeaves(menu, QString(), leaves, texts);
                    if (i < leaves.size() && leaves.at(i) && leaves.at(i)->isEnabled())
                        QMetaObject::invokeMethod(leaves.at(i).data(), "trigger", Qt::QueuedConnection);
                };
                openPopup();
                answerer->onPopup = nullptr;
            },
            type, names.at(i).endsWith(QLatin1String(" [on]")) || (mayStay && mayStay(names.at(i))));
        if (afterEach)
            afterEach();
    }
    return names;
}

int tst_MenuSweep::sweepPlotPopup(MPWinType type, const QString &prefix, const std::function<QPoint(Plot &)> &aim,
                                  QStringList *kinds)
{
    int swept = 0;
    int count = -1;
    for (int i = 0; count < 0 || i < count; ++i) {
        auto *window = qobject_cast<PlotWindow *>(bringToFront(type));
        if (!window) {
            QTest::qFail("no plot window in front", __FILE__, __LINE__);
            return swept;
        }
        Plot &page = *window->getPlot();
        const QPoint at = aim(page);
        if (at.x() < 0)
            break;
        bool inside = false;
        const Plot::ContextMenuHook saved = Plot::setContextMenuHook([&](QMenu &menu) {
            // A popup that the chosen entry opens in turn is left unanswered.
            if (inside)
                return;
            inside = true;
            QVector<Entry> items;
            collect({QPointer<QMenu>(&menu)}, items);
            QStringList texts;
            for (const QAction *action : menu.actions())
                texts << action->text();
            const QString key = texts.join(QLatin1Char('|'));
            if (i == 0 && kinds && kinds->contains(key))
                items.clear();
            else if (i == 0 && kinds)
                *kinds << key;
            count = items.size();
            if (i < items.size()) {
                QAction *action = open(items.at(i));
                if (action && action->isEnabled()) {
                    ++swept;
                    QPointer<QAction> chosen(action);
                    run(prefix + action->text(), [chosen] { choose({}, chosen); }, type);
                }
            }
            inside = false;
        });
        page.doContextMenu(at);
        Plot::setContextMenuHook(saved);
        if (count < 0)
            count = 0;
    }
    return swept;
}

void tst_MenuSweep::sweepObjectPopups()
{
    auto *window = qobject_cast<PlotWindow *>(bringToFront(PlotWindowType));
    QVERIFY(window);
    // The objects at the top of the page: labels, axes, legend, the data.
    QVector<int> objects;
    {
        const Plot *page = window->getPlot();
        const GroupObject *root = page->getGroupObject(1);
        QVERIFY(root);
        for (int e = root->firstMember; e > 0 && objects.size() < 100; e = page->getOrderList().at(e).next)
            objects << e;
    }
    QVERIFY(!objects.isEmpty());
    QStringList kinds;
    int swept = 0;
    for (const int object : objects) {
        swept += sweepPlotPopup(PlotWindowType, QStringLiteral("object popup > "),
                                [object](Plot &page) {
                                    // The object chosen alone, the click on its middle.
                                    if (object >= page.getOrderListSize() || page.getOrderList().at(object).isEmpty())
                                        return QPoint(-1, -1);
                                    page.doClearSelection(1, false);
                                    page.selectListItem(object, true);
                                    return page.MapPtLowToScreen(page.getListItemFrame(object, 4, false).center())
                                        .toPoint();
                                },
                                &kinds);
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(swept > 0, "no object of the plot offers a popup");
}

void tst_MenuSweep::everyPlotKind_data()
{
    QTest::addColumn<int>("plotType");
    const char *names[] = {"line", "scatter", "histogram", "box", "probability", "pie", "double Y", "polar",
                           "stacked column", "column", "template", "percentile", "XY probability",
                           "horizontal bar", "stacked bar", "text", "high-low", "double X", "double XY", "step",
                           "function", "double Y column", "double Y bar", "dot", "summary column",
                           "floating column", "floating bar", "fill", "bubble"};
    for (int type = PlotTypes::Line; type <= PlotTypes::Bubble; ++type)
        QTest::newRow(names[type - 1]) << type;
}

// A plot of every kind with the data window's first three columns and one
// of its objects chosen: the commands of its Edit, Plot, Object and Curve
// Fit menus and the popup of each of its objects must each show something.
// The other menus do the same on every kind; the scatter's rows run them.
void tst_MenuSweep::everyPlotKind()
{
    QFETCH(int, plotType);
    plotKind = plotType;
    // The rows after this one find the scatter again, whatever this one does.
    const std::unique_ptr<int, std::function<void(int *)>> back(&plotKind, [](int *kind) { *kind = PlotTypes::Scatter; });
    selectObjects = false;
    quietIsFault = true;
    failures.clear();
    PlotWindow *window = filledPlot();
    QVERIFY(window);
    QCOMPARE(window->getPlotSettings().plotType, plotType);
    QVERIFY(bringToFront(PlotWindowType));
    if (plotType != PlotTypes::Text)
        QVERIFY2(window->getPlot()->findNthObjectOfType(1, PlotDataObjectType, -1, 1) > 0, "the plot shows no data");
    const QVector<Entry> entries = menuEntries({QStringLiteral("Edit"), QStringLiteral("Plot"),
                                                QStringLiteral("Object"), QStringLiteral("Curve Fit")});
    sweepEntries(entries, PlotWindowType);
    if (QTest::currentTestFailed())
        return;
    sweepObjectPopups();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A line plot of the day column, dates, against the response: the axis
// tool's menu offers the date formats for its axis, and each of its entries
// changes what the plot shows.
void tst_MenuSweep::dateAxisFormats()
{
    quietIsFault = true;
    failures.clear();
    plotKind = PlotTypes::Line;
    const std::unique_ptr<int, std::function<void(int *)>> back(&plotKind, [](int *kind) { *kind = PlotTypes::Scatter; });
    PlotWindow *window = filledPlot();
    QVERIFY(window);
    PlotSelection &selection = window->getPlotSelection();
    selection.m_numColumns[0] = 2;
    selection.m_columns[0][0] = 4;
    selection.m_columns[0][1] = 1;
    // The X axis as a new plot's, whatever the commands before left in the
    // plot style: scaled to the forty days, its labels in the first format.
    Axis &x = window->getPlot()->getPlotSettings().axisOptions.x;
    x.scale = 0;
    x.limits.clearFixBoth();
    x.limits.clearAdjustedBoth();
    x.majorTics.spacingMethod = ATics::Automatic;
    x.labelFormat = LabelFormat();
    window->getPlot()->buildPlot(1, false, false, false, 0);
    window->undoStack()->clear();
    // Its ticks fall on whole days, which each format writes its own way.
    const ALimits &days = window->getPlot()->getPlotSettings().axisOptions.x.limits;
    QVERIFY2(IntervalToSeconds(days.majorStep, days.stepUnit) >= 86400,
             qPrintable(QStringLiteral("a step of %1 in unit %2").arg(days.majorStep).arg(days.stepUnit)));
    QVERIFY(bringToFront(PlotWindowType));
    QVERIFY(window->getToolPanel());
    QPointer<PlotAxisOptionsTool> tool(window->getToolPanel()->axisOptionsTool());
    QVERIFY(tool);
    tool->setAxisValue(0);
    // The axis tools change the plot without undo steps: each command
    // starts from the axes as built.
    const auto built = window->getPlotSettings().axisOptions;
    QPointer<PlotWindow> guarded(window);
    const QStringList names = sweepRunningPopup(
        QStringLiteral("X axis tool > "), PlotWindowType,
        [tool] {
            if (tool)
                QTest::mousePress(tool, Qt::LeftButton, {}, QPoint(10, 10));
        },
        [guarded, built] {
            if (!guarded)
                return;
            guarded->getPlot()->getPlotSettings().axisOptions = built;
            guarded->getPlot()->buildPlot(0, false, false, false, 0);
            QCoreApplication::processEvents();
        },
        // The ticks fall on whole days, which a format with a time of day
        // writes to the ticks' precision: as the same format without it.
        [](const QString &name) { return name.endsWith(QLatin1String(" H:M:S")); });
    // Every date format is offered, the number notations are not.
    const QVector<QString> formats = getDateFormatList();
    QVERIFY(!formats.isEmpty());
    for (const QString &format : formats) {
        QVERIFY2(!names.filter(QStringLiteral(" > ") + format.toHtmlEscaped().remove(QLatin1Char('&'))).isEmpty() ||
                     !names.filter(QStringLiteral(" > ") + format).isEmpty(),
                 qPrintable(format + QStringLiteral(" not in:\n") + names.join(QLatin1Char('\n'))));
    }
    QVERIFY2(names.filter(QStringLiteral(" > Scientific")).isEmpty(), qPrintable(names.join(QLatin1Char('\n'))));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void tst_MenuSweep::columnFormatDateControls_data()
{
    QTest::addColumn<int>("column");
    // The type chosen first, with Apply, and kept for the row; -1 none.
    QTest::addColumn<int>("type");
    QTest::newRow("the day column's date formats") << 4 << -1;
    QTest::newRow("the time column as durations: their formats and digits") << 5 << 4;
}

// The Column Formatting palette, shown by its Data menu command, on one
// date-time column chosen in the filled data window: every choice of its
// Format list and, for durations, of its digits, followed by Apply as a
// user presses it, must change what the grid shows, the present choice
// excepted; each is undone before the next.
void tst_MenuSweep::columnFormatDateControls()
{
    QFETCH(int, column);
    QFETCH(int, type);
    quietIsFault = true;
    failures.clear();
    DataWindow *sheet = filledData();
    QVERIFY(sheet);
    const int startIndex = sheet->undoStack()->index();
    const auto chooseColumn = [&] {
        QVERIFY(bringToFront(DataWindowType));
        sheet->setSelectionRangeCmd(DataTableCellRange(0, column, 39, column), DataTableCell(0, column), true);
        // Scrolled into sight, as a user looks at the column.
        sheet->getTableView()->scrollTo(sheet->getTableView()->model()->index(0, column));
        QCoreApplication::processEvents();
    };
    chooseColumn();
    QPointer<QAction> command(app()->getMenuItemAction(ColumnFormatting));
    QVERIFY(command && command->isEnabled());
    if (!command->isChecked())
        command->trigger();
    QCoreApplication::processEvents();
    QPointer<ColumnFormat> palette;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<ColumnFormat *>(top))
            palette = found;
    }
    QVERIFY(palette && palette->isVisible());
    const auto restore = qScopeGuard([&] {
        if (sheet)
            sheet->undoStack()->setIndex(startIndex);
        if (command && command->isChecked())
            command->trigger();
        QCoreApplication::processEvents();
    });
    const auto reload = [&] {
        chooseColumn();
        palette->doUpdateAllControls();
    };
    reload();
    QCOMPARE(palette->NumberTypeCombo->currentIndex(), 3);
    // Wide enough for the longest text, where a narrow column shows "#####"
    // for every format alike; the width takes effect at once.
    palette->ColumnWidthCombo->setValue(320);
    QCoreApplication::processEvents();
    QCOMPARE(sheet->getTableView()->columnWidth(column), 320);
    if (type >= 0) {
        palette->NumberTypeCombo->setCurrentIndex(type);
        palette->ShowTrailingZerosCheckBox->setChecked(true);
        QTest::mouseClick(palette->ApplyButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        reload();
        QCOMPARE(palette->NumberTypeCombo->currentIndex(), type);
    }
    QStringList names;
    for (QComboBox *combo : {palette->NumberFormatCombo, palette->NumberDigitsCombo}) {
        reload();
        if (!combo->isEnabled())
            continue;
        const QString label = combo == palette->NumberFormatCombo ? QStringLiteral("Format") : QStringLiteral("Digits");
        for (int i = 0; i < combo->count(); ++i) {
            reload();
            const bool present = combo->currentIndex() == i;
            const QString name = QStringLiteral("Column Formatting > %1 %2, Apply").arg(label, combo->itemText(i));
            names << name;
            // The grid itself must show it: the palette's own controls change anyway.
            bool gridChanged = false;
            run(name,
                [palette, combo, i, sheet, &gridChanged] {
                    const QByteArray before = pictureDigest(sheet->getTableView());
                    combo->setCurrentIndex(i);
                    QTest::mouseClick(palette->ApplyButton, Qt::LeftButton);
                    QCoreApplication::processEvents();
                    gridChanged = pictureDigest(sheet->getTableView()) != before;
                },
                DataWindowType, present);
            if (present)
                continue;
            QVERIFY2(gridChanged, qPrintable(name + QStringLiteral(": the cells look as they did")));
            // Before the undo, the column held the choice: reloaded, the palette shows it.
            sheet->undoStack()->redo();
            reload();
            QVERIFY2(combo->currentIndex() == i, qPrintable(name));
            sheet->undoStack()->undo();
        }
    }
    // Fourteen date formats, or four duration formats and seventeen digits.
    QCOMPARE(names.size(), type < 0 ? 14 : 4 + 17);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void tst_MenuSweep::autoScaleFitsEditedData_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("Y automatic, its entry ticked") << 1 << false;
    QTest::newRow("Y with fixed limits") << 1 << true;
    QTest::newRow("X automatic, its entry ticked") << 0 << false;
    QTest::newRow("X with fixed limits") << 0 << true;
}

// The response typed anew far outside the axis, the plot not linked to it:
// the axis tool's AutoScale, chosen from its popup as a user does, frees
// fixed limits and fits the axis to the data now; chosen while ticked (the
// limits automatic already) it unticks nothing and sends no rebuild, as
// unchecking a tick's "Auto" does. Its entry is ticked the next time the
// popup opens either way.
void tst_MenuSweep::autoScaleFitsEditedData()
{
    QFETCH(int, axis);
    QFETCH(bool, fixed);
    failures.clear();
    DataWindow *sheet = filledData();
    PlotWindow *window = filledPlot();
    QVERIFY(sheet && window);
    QVERIFY(bringToFront(PlotWindowType));
    QPointer<PlotAxisOptionsTool> tool(window->getToolPanel()->axisOptionsTool());
    QVERIFY(tool);
    tool->setAxisValue(axis);
    const int column = axis == 0 ? 0 : 1;
    const auto fill = [&](bool edited) {
        for (int r = 0; r < 40; ++r) {
            const double original = column == 0 ? 0.5 * r : 3.0 + 2.0 * r + std::sin(r);
            sheet->setDataValueFM(r, column, edited ? 1000.0 + 50.0 * r : original);
        }
    };
    const auto restore = qScopeGuard([&] {
        fill(false);
        if (window) {
            window->getPlot()->buildPlot(1, false, false, false, 0);
            window->undoStack()->clear();
        }
    });
    ALimits &limits = window->getPlot()->getPlotSettings().axisFromCode(axis)->limits;
    if (fixed) {
        limits.setFixBoth();
        window->getPlot()->buildPlot(0, false, false, false, 0);
    }
    const double maxBefore = limits.max;
    QVERIFY(maxBefore < 1000);
    fill(true);
    QCoreApplication::processEvents();
    // The data edit alone leaves the plot as it was.
    QCOMPARE(window->getPlot()->getPlotSettings().axisFromCode(axis)->limits.max, maxBefore);
    const QString entry = GetMenuString(MenuStrings::MenuStringId(281));
    // The popup read as a user sees it, and its AutoScale entry chosen.
    const auto openPopup = [tool] {
        if (tool)
            QTest::mousePress(tool, Qt::LeftButton, {}, QPoint(10, 10));
    };
    QStringList names;
    answerer->onPopup = [&names](QMenu &menu) {
        QList<QPointer<QAction>> leaves;
        popupLeaves(menu, QString(), leaves, names);
    };
    openPopup();
    answerer->onPopup = nullptr;
    const QString shown = entry + (fixed ? QString() : QStringLiteral(" [on]"));
    const int index = names.indexOf(shown);
    QVERIFY2(index >= 0, qPrintable(names.join('\n')));
    const QString name = QStringLiteral("axis tool > ") + shown;
    run(name,
        [this, index, &openPopup] {
            answerer->onPopup = [index](QMenu &menu) {
                QList<QPointer<QAction>> leaves;
                QStringList texts;
                popupLeaves(menu, QString(), leaves, texts);
                if (index < leaves.size() && leaves.at(index))
                    QMetaObject::invokeMethod(leaves.at(index).data(), "trigger", Qt::QueuedConnection);
            };
            openPopup();
            answerer->onPopup = nullptr;
        },
        PlotWindowType);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    const ALimits &now = window->getPlot()->getPlotSettings().axisFromCode(axis)->limits;
    QVERIFY(now.isAutoScale());
    if (fixed) {
        QVERIFY2(effects.value(name).contains(QStringLiteral("window changed")),
                 qPrintable(QStringLiteral("the plot looks as it did: ") + effects.value(name).join(", ")));
        QVERIFY2(now.max >= 1000.0 + 50.0 * 39 && now.min <= 1000.0,
                 qPrintable(QStringLiteral("%1 .. %2").arg(now.min).arg(now.max)));
    } else {
        QVERIFY2(!effects.value(name).contains(QStringLiteral("window changed")),
                 qPrintable(QStringLiteral("the plot was rebuilt: ") + effects.value(name).join(", ")));
        QCOMPARE(now.max, maxBefore);
    }
    // Opened again, the entry is ticked.
    QStringList again;
    answerer->onPopup = [&again](QMenu &menu) {
        QList<QPointer<QAction>> leaves;
        popupLeaves(menu, QString(), leaves, again);
    };
    QTest::mousePress(tool, Qt::LeftButton, {}, QPoint(10, 10));
    answerer->onPopup = nullptr;
    QVERIFY2(again.contains(entry + QStringLiteral(" [on]")), qPrintable(again.join('\n')));
}

void tst_MenuSweep::commandEffects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("effect");
    // What the user did before: "edit data" types the plotted column anew,
    // "hide data" and "hide plot" hide that document, "layout clear" clears
    // the page's selection, "layout placed" puts the plot on the page and
    // chooses everything, "over clipboard" and "over data" show History
    // over that window, "clipboard text" puts a text on the clipboard.
    QTest::addColumn<QString>("setup");
    QTest::newRow("Data > Descending Sort") << int(DataWindowType) << int(DescendingSort) << "cells" << "";
    QTest::newRow("Data > Insert Row") << int(DataWindowType) << int(InsertRow) << "cells" << "";
    QTest::newRow("Edit > Clear") << int(DataWindowType) << int(Clear) << "cells" << "";
    QTest::newRow("Edit > Copy of cells") << int(DataWindowType) << int(Copy) << "clipboard" << "";
    QTest::newRow("Data > Statistics") << int(DataWindowType) << int(Statistics) << "window" << "";
    QTest::newRow("Data > Student t") << int(DataWindowType) << int(StudentT) << "dialog" << "";
    QTest::newRow("File > Save Data As") << int(DataWindowType) << int(FileSaveAs) << "dialog" << "";
    QTest::newRow("Plot > Update Plot after a data edit") << int(PlotWindowType) << int(UpdatePlot) << "picture"
                                                           << "edit data";
    QTest::newRow("Edit > Copy of the plot") << int(PlotWindowType) << int(Copy) << "clipboard" << "";
    QTest::newRow("Plot > Plot Options") << int(PlotWindowType) << int(PlotOptions) << "dialog" << "";
    QTest::newRow("File > Save Graph of a fresh plot") << int(PlotWindowType) << int(FileSave) << "dialog" << "";
    // The list entries, chosen by the document's name.
    QTest::newRow("Windows > Show Data of a hidden data window") << int(PlotWindowType) << int(ShowDataEntry)
                                                                 << "shown data" << "hide data";
    QTest::newRow("Windows > Show Plot of a hidden plot") << int(DataWindowType) << int(ShowPlotEntry)
                                                          << "shown plot" << "hide plot";
    QTest::newRow("Layout > Select Plot, nothing chosen") << int(LayoutWindowType) << int(SelectPlotEntry)
                                                          << "placed" << "layout clear";
    QTest::newRow("Layout > Select Plot of a placed plot, everything chosen")
        << int(LayoutWindowType) << int(SelectPlotEntry) << "chosen alone" << "layout placed, all chosen";
    QTest::newRow("Layout > Select Plot of the chosen object's plot")
        << int(LayoutWindowType) << int(SelectPlotEntry) << "beep" << "layout placed, it chosen";
    // Formula Entry's Edit commands on its formula, "c1 * 2" of "c3 = c1 * 2" chosen.
    QTest::newRow("Formula Entry: Edit > Cut") << int(FormulaEntryType) << int(Cut) << "cut" << "";
    QTest::newRow("Formula Entry: Edit > Copy") << int(FormulaEntryType) << int(Copy) << "clipboard c1 * 2" << "";
    QTest::newRow("Formula Entry: Edit > Paste") << int(FormulaEntryType) << int(Paste) << "text c3 = c1 + 7|"
                                                 << "clipboard text";
    QTest::newRow("Formula Entry: Edit > Clear") << int(FormulaEntryType) << int(Clear) << "text c3 = |" << "";
    QTest::newRow("Formula Entry: Edit > Select All") << int(FormulaEntryType) << int(SelectAll) << "chosen all"
                                                      << "";
    QTest::newRow("Formula Entry: Edit > Find") << int(FormulaEntryType) << int(Find) << "dialog" << "";
    // With History in front the commands reach the window behind it.
    QTest::newRow("History: Windows > Rename over the clipboard") << int(HistoryType) << int(RenameWindow)
                                                                  << "beep" << "over clipboard";
    QTest::newRow("History: Windows > Rename over a data window") << int(HistoryType) << int(RenameWindow)
                                                                  << "dialog" << "over data";
    QTest::newRow("History: Edit > Text Mode") << int(HistoryType) << int(BinaryMode) << "mode" << "over data";
}

// Chosen commands on the filled documents, each with the effect a user
// must see: the cells change as one undo step, the clipboard is set, a
// window or a dialog opens, the plot's picture changes, a hidden window
// shows, the layout page places or chooses the plot, the formula's text
// changes, a beep, the mode in the menu entry.
void tst_MenuSweep::commandEffects()
{
    QFETCH(int, kind);
    QFETCH(int, command);
    QFETCH(QString, effect);
    QFETCH(QString, setup);
    selectObjects = kind == PlotWindowType && command == Copy;
    quietIsFault = true;
    failures.clear();
    if (kind == PlotWindowType && command == FileSave) {
        // A new plot never saved counts as saved: Save returns at once.
        plot = nullptr;
    }
    DataWindow *sheet = filledData();
    QVERIFY(sheet);
    QVERIFY(filledPlot());
    LayoutWindow *layout = GetLayoutWindow();
    QVERIFY(layout);
    const QString plotName = plot->getWindowName();
    const int plotPosition = GetPlotEndPositionOfWindow(plot->getWindowId());
    QString target;
    const int layoutUndoStart = layout->undoStack()->index();
    if (setup == QLatin1String("edit data")) {
        // The plotted response typed anew in every row, with the plot not linked to it.
        for (int r = 0; r < 40; ++r)
            sheet->setDataValueFM(r, 1, 100.0 - 3.0 * r);
    } else if (setup == QLatin1String("hide data")) {
        sheet->hideTheWindow();
        target = sheet->getWindowName();
    } else if (setup == QLatin1String("hide plot")) {
        plot->hideTheWindow();
        target = plotName;
    } else if (setup.startsWith(QLatin1String("layout"))) {
        layout->showTheWindow();
        Plot *page = layout->getPlot();
        page->doClearSelection(1, true);
        if (setup.startsWith(QLatin1String("layout placed"))) {
            // The plot's own object first on the page, then the others.
            layout->addPlotToLayout(plotPosition);
            const int placed = page->findNthLayoutEntry(page->countLayoutObjects());
            QVERIFY(placed > 0);
            page->selectListItem(placed, true);
            page->SendObjectsToBack();
            if (setup.endsWith(QLatin1String("all chosen"))) {
                layout->addPlotToLayout(-1);
                page->SelectAll();
                QVERIFY(page->countSelectedObjects(1, 3) >= 2);
            }
            QCOMPARE(page->findSelectedObject(1, LayoutObjectType, -1), placed);
        }
        target = plotName;
    } else if (setup == QLatin1String("over clipboard") || setup == QLatin1String("over data")) {
        QVERIFY(bringToFront(setup == QLatin1String("over data") ? DataWindowType : ClipboardType));
    } else if (setup == QLatin1String("clipboard text")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("c1 + 7"));
    }
    WindowBase *front = bringToFront(MPWinType(kind));
    QVERIFY(front);
    QPointer<QAction> action(app()->getMenuItemAction(IdList(command)));
    QVERIFY(action);
    for (QWidget *menu : action->associatedWidgets()) {
        if (auto *owner = qobject_cast<QMenu *>(menu))
            emit owner->aboutToShow();
    }
    // A list entry: the one that names the target, in the list its menu just built.
    QMenu *list = nullptr;
    if (!target.isEmpty()) {
        // The list is built as its menu opens.
        QMenu *top = app()->getMenu(command == SelectPlotEntry ? LayoutMenuId : WindowsMenuId);
        QVERIFY(top);
        emit top->aboutToShow();
        list = app()->getMenu(command == ShowDataEntry   ? ShowDataMenuId
                              : command == ShowPlotEntry ? ShowPlotMenuId
                                                         : SelectPlotMenuId);
        QVERIFY(list);
        action = nullptr;
        for (QAction *entry : list->actions()) {
            if (entry->text().endsWith(target))
                action = entry;
        }
        QVERIFY2(action, qPrintable(target));
    }
    QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    auto *data = qobject_cast<DataWindow *>(front);
    auto *plotWindow = qobject_cast<PlotWindow *>(front);
    editor_area *formula = GetFormulaEntryWindow() ? GetFormulaEntryWindow()->findChild<editor_area *>() : nullptr;
    QVERIFY(formula);
    const QByteArray cellsBefore = data ? dataDigest(data) : QByteArray();
    const int undoBefore = data ? data->undoStack()->index() : plotWindow ? plotWindow->undoStack()->index() : 0;
    const QByteArray pictureBefore = plotWindow ? pictureDigest(plotWindow->getPlot()) : QByteArray();
    const int clipboardBefore = clipboardSets;
    const int beepsBefore = GetBeepCount();
    const int layoutObjectsBefore = layout->getPlot()->countLayoutObjects();
    const bool binaryBefore = GetMiscSettings().binaryClipboard;
    const QString textBefore = action->text();
    QList<QWidget *> windowsBefore;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            windowsBefore << top;
    }
    QVector<QPair<QPointer<QUndoStack>, int>> indexes;
    if (data)
        indexes.append({data->undoStack(), undoBefore});
    Record record;
    current = &record;
    action->trigger();
    QCoreApplication::processEvents();
    current = nullptr;
    QVERIFY2(record.faults.isEmpty(), qPrintable(record.faults.join(QLatin1Char('\n'))));
    QVERIFY2(record.blocked.isEmpty(), qPrintable(record.blocked.join(QLatin1Char('\n'))));
    const QTextCursor cursor = formula->getEditor()->textCursor();
    QString marked = formula->getText();
    marked.insert(cursor.position(), QLatin1Char('|'));
    if (effect == QLatin1String("cells")) {
        QVERIFY(data);
        QVERIFY2(dataDigest(data) != cellsBefore,
                 qPrintable(QStringLiteral("the cells are as they were; dialogs: ") + record.dialogs.join(", ") +
                            QStringLiteral("; messages: ") + record.messages.join(", ")));
        QCOMPARE(data->undoStack()->index(), undoBefore + 1);
        QVERIFY(data->isWindowChanged());
    } else if (effect.startsWith(QLatin1String("clipboard"))) {
        QVERIFY2(clipboardSets > clipboardBefore, "the clipboard was not set");
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && !mime->formats().isEmpty());
        if (effect != QLatin1String("clipboard")) {
            QCOMPARE(QGuiApplication::clipboard()->text(), effect.mid(10));
        } else if (data) {
            // The chosen block, rows 3 to 21 of the first three columns, as text.
            const QStringList rows = QGuiApplication::clipboard()->text().split(QRegularExpression("\r\n|\n|\r"),
                                                                                Qt::SkipEmptyParts);
            QVERIFY2(rows.size() == 19, qPrintable(QGuiApplication::clipboard()->text()));
            QCOMPARE(rows.first().split(QLatin1Char('\t')).size(), 3);
            // Row 3 of the dose column holds 1, in the column's own format.
            QCOMPARE(rows.first().split(QLatin1Char('\t')).first().toDouble(), 1.0);
        }
    } else if (effect == QLatin1String("window")) {
        bool shown = false;
        for (QWidget *top : QApplication::topLevelWidgets())
            shown = shown || (top->isVisible() && !windowsBefore.contains(top));
        QVERIFY2(shown || !record.dialogs.isEmpty(), "no window appeared");
    } else if (effect == QLatin1String("dialog")) {
        QVERIFY2(!record.dialogs.isEmpty(), "no dialog was shown");
    } else if (effect == QLatin1String("picture")) {
        QVERIFY(plotWindow);
        QVERIFY2(pictureDigest(plotWindow->getPlot()) != pictureBefore, "the plot looks as it did before");
    } else if (effect == QLatin1String("shown data")) {
        QVERIFY2(sheet->isVisible(), "the hidden data window stays hidden");
    } else if (effect == QLatin1String("shown plot")) {
        QVERIFY2(plot->isVisible(), "the hidden plot stays hidden");
    } else if (effect == QLatin1String("placed")) {
        // One more object on the page, showing the plot, as one undo step.
        QCOMPARE(layout->getPlot()->countLayoutObjects(), layoutObjectsBefore + 1);
        QString name;
        const LayoutObject *placed = layout->getPlot()->getNthLayoutObject(layoutObjectsBefore + 1);
        QVERIFY(placed && placed->getShownPlot(layout->getPlot(), name) == plot->getPlot());
        QCOMPARE(layout->undoStack()->index(), undoBefore + 1);
    } else if (effect == QLatin1String("chosen alone")) {
        // Nothing added: the object that shows the plot is the one chosen.
        QCOMPARE(layout->getPlot()->countLayoutObjects(), layoutObjectsBefore);
        QCOMPARE(layout->getPlot()->countSelectedObjects(1, 3), 1);
        const int chosen = layout->getPlot()->findSelectedObject(1, LayoutObjectType, -1);
        QVERIFY(chosen > 0);
        QString name;
        bool showsPlot = false;
        for (int n = 1; n <= layoutObjectsBefore; ++n) {
            if (layout->getPlot()->findNthLayoutEntry(n) == chosen)
                showsPlot = layout->getPlot()->getNthLayoutObject(n)->getShownPlot(layout->getPlot(), name) ==
                            plot->getPlot();
        }
        QVERIFY2(showsPlot, "the chosen object shows another plot");
    } else if (effect == QLatin1String("cut")) {
        QCOMPARE(marked, QStringLiteral("c3 = |"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("c1 * 2"));
    } else if (effect.startsWith(QLatin1String("text "))) {
        QCOMPARE(marked, effect.mid(5));
    } else if (effect == QLatin1String("chosen all")) {
        QCOMPARE(cursor.selectedText(), formula->getText());
        QVERIFY(!cursor.selectedText().isEmpty());
    } else if (effect == QLatin1String("beep")) {
        QCOMPARE(GetBeepCount(), beepsBefore + 1);
    } else if (effect == QLatin1String("mode")) {
        QCOMPARE(GetMiscSettings().binaryClipboard, !binaryBefore);
        QVERIFY(action->text() != textBefore);
        action->trigger();
        QCOMPARE(GetMiscSettings().binaryClipboard, binaryBefore);
        QCOMPARE(action->text(), textBefore);
    } else {
        QFAIL(qPrintable(QStringLiteral("no such effect: ") + effect));
    }
    undoBack(indexes);
    layout->undoStack()->setIndex(layoutUndoStart);
    QCoreApplication::processEvents();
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
    // The guard stops the command: it is seen as the fault and as a command that did nothing.
    QVERIFY2(failures.filter(QStringLiteral("internal fault: no plot dialog runner")).size() == 1,
             qPrintable(failures.join(QLatin1Char('\n'))));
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
    // A plot of every kind with its popups outlasts the toolkit's five minutes
    // for one test function; the test's own limit is set in its CMakeLists.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "1400000");
    tst_MenuSweep test;
    // Two programs share this sweep, each taking about half its time: one
    // runs the plot menus of every plot kind, the other every other test
    // function. A run given arguments runs what they say.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (argc == 1) {
#ifdef MP_SWEEP_PLOT_KINDS
        const bool plotKinds = true;
#else
        const bool plotKinds = false;
#endif
        const QMetaObject *meta = test.metaObject();
        for (int m = meta->methodOffset(); m < meta->methodCount(); ++m) {
            const QMetaMethod method = meta->method(m);
            const QString name = QString::fromLatin1(method.name());
            if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
                name.endsWith(QLatin1String("_data")) || name == QLatin1String("initTestCase") ||
                name == QLatin1String("cleanupTestCase"))
                continue;
            if ((name == QLatin1String("everyPlotKind")) == plotKinds)
                arguments << name;
        }
    }
    return QTest::qExec(&test, arguments);
}

#include "tst_menusweep.moc"
