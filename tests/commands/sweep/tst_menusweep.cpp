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
#include "support/TemporaryHome.h"
#include "data/window/DataToolWidget.h"
#include "data/window/DataWindow.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/windows/LayoutWindow.h"
#include "plot/windows/PlotWindow.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/PlotTypes.h"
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
    // A mode of the copies to come.
    {"Edit > Binary Mode", "the next copy's form"},
    // Everything is chosen already on the selected page.
    {"Edit > Select All", "all chosen already"},
};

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

// Chooses the entry as a click in its menu does: the entry triggers, then
// its menu and the menus above it tell they were chosen from, which is how
// the list menus (windows, plots) learn their entry.
void choose(const Entry &entry, const QPointer<QAction> &action)
{
    if (!action)
        return;
    action->trigger();
    for (int i = entry.chain.size() - 1; i >= 0; --i) {
        if (action && entry.chain.at(i))
            emit entry.chain.at(i)->triggered(action);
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

// The check marks of every menu entry, as the menus show them.
void addMarks(const QMenu *menu, QByteArray &marks)
{
    for (const QAction *action : menu->actions()) {
        if (action->menu())
            addMarks(action->menu(), marks);
        else if (action->isCheckable())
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
        seen << QStringLiteral("check mark");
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
    void commandEffects_data();
    void commandEffects();
    void aGuardHitFailsTheSweep();

private:
    // Puts a window of the kind in front, making one when needed.
    WindowBase *bringToFront(MPWinType kind);
    // Runs one command, with the records of what it did.
    void run(const QString &name, const std::function<void()> &command, MPWinType kind);
    // The documents the commands work on, made afresh when a command closed them.
    void makeDocuments();
    DataWindow *filledData();
    PlotWindow *filledPlot();
    // Each document back to where it was before a command changed it.
    void undoBack(const QVector<QPair<QPointer<QUndoStack>, int>> &indexes);

    QTemporaryDir folder;
    QPointer<DataWindow> data;
    QPointer<PlotWindow> plot;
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
    GetFormulaEntryWindow()->setFormulaText(FormulaEntry::FirstFormulaSlot, QStringLiteral("c3 = c1 * 2"));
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
    QTest::newRow("layout window") << int(LayoutWindowType) << false << false;
    QTest::newRow("plot script") << int(PlotScriptType) << false << false;
    QTest::newRow("Formula Entry") << int(FormulaEntryType) << false << false;
    QTest::newRow("macro calculator") << int(MacroCalculatorType) << false << false;
    QTest::newRow("clipboard") << int(ClipboardType) << false << false;
    QTest::newRow("history") << int(HistoryType) << false << false;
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
    if (plot && GetPlotWindowList().contains(QPointer<QWidget>(plot.data())))
        return plot;
    DataWindow *source = filledData();
    plot = app()->createNewPlotWin(GetMasterPlotSettings(), GetGeneralFitTable(), PlotTypes::Scatter, true, true);
    if (!plot || !source)
        return nullptr;
    PlotSelection &selection = plot->getPlotSelection();
    const int g = selection.m_numGroups++;
    selection.m_dataWindowId[g] = selection.m_winRef[g] = GetIdFromDataWindow(source);
    selection.m_numColumns[g] = 2;
    selection.m_columns[g][0] = 0;
    selection.m_columns[g][1] = 1;
    selection.m_startRow[g] = 0;
    selection.m_endRow[g] = 39;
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
    WindowBase *front = FindFrontWindowOfType(kind, true, false);
    if (kind == PlotWindowType && selectObjects && front) {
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

void tst_MenuSweep::run(const QString &name, const std::function<void()> &command, MPWinType kind)
{
    QVector<QPair<QPointer<QUndoStack>, int>> indexes;
    if (data)
        indexes.append({data->undoStack(), data->undoStack()->index()});
    if (plot)
        indexes.append({plot->undoStack(), plot->undoStack()->index()});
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
    if (seen.isEmpty() && quietIsFault && quietReason(name).isEmpty())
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
    QVector<Entry> entries;
    for (QAction *title : app()->getMenuBar()->actions()) {
        if (title->menu() && title->isVisible())
            collect({QPointer<QMenu>(title->menu())}, entries);
    }
    QVERIFY(entries.size() > 20);
    int triggered = 0;
    for (const Entry &entry : entries) {
        // Each command finds its window kind in front, as the menus were read.
        QVERIFY2(bringToFront(type), qPrintable(QStringLiteral("no window of the kind in front after ") + lastCommand));
        QAction *action = open(entry);
        // Quitting ends the sweep itself; the quit tests run it.
        if (action && action != app()->getMenuItemAction(Quit) && action->isEnabled() && action->isVisible()) {
            ++triggered;
            QPointer<QAction> chosen(action);
            run(entryName(entry, action), [entry, chosen] { choose(entry, chosen); }, type);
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
                run(QStringLiteral("data popup > ") + action->text(), [item, chosen] { choose(item, chosen); }, type);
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
                        const Entry item = items.at(i);
                        run(QStringLiteral("plot popup > ") + action->text(), [item, chosen] { choose(item, chosen); },
                            type);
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


void tst_MenuSweep::commandEffects_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<bool>("editFirst");
    QTest::newRow("Data > Descending Sort") << int(DataWindowType) << int(DescendingSort) << "cells" << false;
    QTest::newRow("Data > Insert Row") << int(DataWindowType) << int(InsertRow) << "cells" << false;
    QTest::newRow("Edit > Clear") << int(DataWindowType) << int(Clear) << "cells" << false;
    QTest::newRow("Edit > Copy of cells") << int(DataWindowType) << int(Copy) << "clipboard" << false;
    QTest::newRow("Data > Statistics") << int(DataWindowType) << int(Statistics) << "window" << false;
    QTest::newRow("Data > Student t") << int(DataWindowType) << int(StudentT) << "dialog" << false;
    QTest::newRow("File > Save Data As") << int(DataWindowType) << int(FileSaveAs) << "dialog" << false;
    QTest::newRow("Plot > Update Plot after a data edit") << int(PlotWindowType) << int(UpdatePlot) << "picture"
                                                           << true;
    QTest::newRow("Edit > Copy of the plot") << int(PlotWindowType) << int(Copy) << "clipboard" << false;
    QTest::newRow("Plot > Plot Options") << int(PlotWindowType) << int(PlotOptions) << "dialog" << false;
    QTest::newRow("File > Save Graph of a fresh plot") << int(PlotWindowType) << int(FileSave) << "dialog"
                                                        << false;
}

// Chosen commands on the filled documents, each with the effect a user
// must see: the cells change as one undo step, the clipboard is set, a
// window or a dialog opens, the plot's picture changes.
void tst_MenuSweep::commandEffects()
{
    QFETCH(int, kind);
    QFETCH(int, command);
    QFETCH(QString, effect);
    QFETCH(bool, editFirst);
    selectObjects = kind == PlotWindowType && command == Copy;
    quietIsFault = true;
    failures.clear();
    if (kind == PlotWindowType && command == FileSave) {
        // A new plot never saved counts as saved: Save returns at once.
        plot = nullptr;
    }
    if (editFirst) {
        // The plotted response typed anew in every row, with the plot not linked to it.
        DataWindow *window = filledData();
        QVERIFY(window);
        QVERIFY(filledPlot());
        for (int r = 0; r < 40; ++r)
            window->setDataValueFM(r, 1, 100.0 - 3.0 * r);
    }
    WindowBase *front = bringToFront(MPWinType(kind));
    QVERIFY(front);
    QPointer<QAction> action(app()->getMenuItemAction(IdList(command)));
    QVERIFY(action);
    for (QWidget *menu : action->associatedWidgets()) {
        if (auto *owner = qobject_cast<QMenu *>(menu))
            emit owner->aboutToShow();
    }
    QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    auto *data = qobject_cast<DataWindow *>(front);
    auto *plotWindow = qobject_cast<PlotWindow *>(front);
    const QByteArray cellsBefore = data ? dataDigest(data) : QByteArray();
    const int undoBefore = data ? data->undoStack()->index() : plotWindow->undoStack()->index();
    const QByteArray pictureBefore = plotWindow ? pictureDigest(plotWindow->getPlot()) : QByteArray();
    const int clipboardBefore = clipboardSets;
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    effects.remove(name);
    QList<QWidget *> windowsBefore;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            windowsBefore << top;
    }
    // The undo back to the filled documents comes after the checks.
    const bool saved = quietIsFault;
    QVector<QPair<QPointer<QUndoStack>, int>> indexes;
    if (data)
        indexes.append({data->undoStack(), undoBefore});
    Record record;
    current = &record;
    action->trigger();
    QCoreApplication::processEvents();
    current = nullptr;
    quietIsFault = saved;
    QVERIFY2(record.faults.isEmpty(), qPrintable(record.faults.join(QLatin1Char('\n'))));
    QVERIFY2(record.blocked.isEmpty(), qPrintable(record.blocked.join(QLatin1Char('\n'))));
    if (effect == QLatin1String("cells")) {
        QVERIFY(data);
        QVERIFY2(dataDigest(data) != cellsBefore,
                 qPrintable(QStringLiteral("the cells are as they were; dialogs: ") + record.dialogs.join(", ") +
                            QStringLiteral("; messages: ") + record.messages.join(", ")));
        QCOMPARE(data->undoStack()->index(), undoBefore + 1);
        QVERIFY(data->isWindowChanged());
    } else if (effect == QLatin1String("clipboard")) {
        QVERIFY2(clipboardSets > clipboardBefore, "the clipboard was not set");
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime && !mime->formats().isEmpty());
        if (data) {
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
    }
    undoBack(indexes);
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
    tst_MenuSweep test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_menusweep.moc"
