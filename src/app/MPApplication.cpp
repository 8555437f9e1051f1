/*
 * Builds the application object and answers requests for its shared tables. The constructor runs
 * init() in both modes, and Full mode then shows the splash and the shell window. The lookup
 * methods forward to tables that init() creates, so they work only after it has run. Error
 * messages are run through execMessageBox(), where a hook can answer in place of the user. While
 * abort checking is on, the event filter turns a window close, a quit or an abort key into a flag
 * that long work can poll.
 */
#include "app/MPApplication.h"

#include "app/DefaultColors.h"
#include "import/TextCodecList.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QSplashScreen>
#include <QTimer>
#include <QUndoGroup>

MPApplication::MessageBoxHook MPApplication::messageBoxHook;

MPApplication::MPApplication(int &argc, char **argv, StartupMode startupMode)
    : QApplication(argc, argv), mode(startupMode)
{
    setApplicationName(QStringLiteral("Marigoldplot"));
    setOrganizationName(QStringLiteral("Marigoldplot"));
    if (mode == StartupMode::Full) {
        splash = new QSplashScreen(QPixmap(QStringLiteral(":/app/resources/app/SplashScreen.png")),
                                   Qt::WindowStaysOnTopHint);
    }
    // With this off, closing the last window does not end the program; the shell window's
    // destroyed signal does that instead.
    setQuitOnLastWindowClosed(false);
    init();
    if (mode == StartupMode::Full) {
        splash->show();
        // The splash is also the timer's context object, so if it is deleted within the 2.5
        // seconds the call is dropped.
        QTimer::singleShot(2500, splash, &QWidget::close);
        showShellWindow();
    }
}

MPApplication::~MPApplication()
{
    // The filter comes off first, so events sent while the objects below are destroyed no longer
    // pass through eventFilter().
    removeEventFilter(this);
    delete shellWindow;
    delete splash;
    // The icon and cursor tables are created in init() without being handed an owner, so they are
    // freed here.
    delete icons;
    delete cursors;
}

void MPApplication::init()
{
    abortChecking = false;
    abortRequested = false;

    menuStrings = new MenuStrings(this);
    miscStrings = new MiscStrings(this);
    errorStrings = new ErrorStrings(this);
    fileTypes = new FileTypes(this);
    icons = new MPIcons();
    cursors = new MPCursors();
    undoGroupObject = new QUndoGroup(this);
    textCodecList = new TextCodecList(this);

    // The fonts must be set first: the data window and miscellaneous defaults below read this
    // record.
    SetDefaultFonts(defaultFontsRecord);
    SetDefaultDataWindowSettings(dataWindowSettings, defaultFontsRecord);
    SetDefaultMiscSettings(miscSettingsRecord, defaultFontsRecord);
    SetDefaultNumberSettings(numberSettingsRecord);
    SetDefaultFileSettings(fileSettingsRecord);
    SetDefaultColorValues(defaultColorTable);
    SetDefaultImageExportSettings(imageSettingsRecords[0], 3);
    SetDefaultImageExportSettings(imageSettingsRecords[1], 3);

    // Installed on the application object itself, the filter sees the events of every object in
    // the main thread before their receivers do.
    installEventFilter(this);
}

// Until the window registry and menus exist, a small shell window gives the
// user something to see and a way to quit.
void MPApplication::showShellWindow()
{
    shellWindow = new QMainWindow;
    // Closing must destroy the window, not just hide it, because the quit below hangs on its
    // destroyed signal.
    shellWindow->setAttribute(Qt::WA_DeleteOnClose);
    shellWindow->setWindowTitle(applicationName());
    shellWindow->setWindowIcon(getMPIcon(MPIcons::ApplicationIcon));
    auto *label = new QLabel(shellWindow);
    label->setPixmap(QPixmap(QStringLiteral(":/app/resources/app/SplashScreen.png")));
    label->setAlignment(Qt::AlignCenter);
    shellWindow->setCentralWidget(label);
    connect(shellWindow, &QObject::destroyed, this, &QCoreApplication::quit);
    shellWindow->show();
}

QString MPApplication::getMenuString(MenuStrings::MenuStringId id) const
{
    return menuStrings->getString(id);
}

QString MPApplication::getMiscString(MiscStrings::MiscStringId id) const
{
    return miscStrings->getString(id);
}

QString MPApplication::getErrorString(ErrorStrings::ErrorStringId id) const
{
    return errorStrings->getString(id);
}

void MPApplication::setMessageBoxHook(MessageBoxHook hook)
{
    // An empty hook brings back modal boxes, since execMessageBox() tests it before each use.
    messageBoxHook = std::move(hook);
}

int MPApplication::execMessageBox(QMessageBox &box)
{
    if (messageBoxHook)
        return messageBoxHook(box);
    return box.exec();
}

void MPApplication::showErrorMessage(ErrorStrings::ErrorStringId id)
{
    QMessageBox box;
    box.setText(getErrorString(id));
    execMessageBox(box);
}

void MPApplication::showErrorMessage1Arg(ErrorStrings::ErrorStringId id, const QString &arg)
{
    QMessageBox box;
    box.setText(getErrorString(id).arg(arg));
    execMessageBox(box);
}

QIcon MPApplication::getMPIcon(MPIcons::IconId id) const
{
    return icons->getIcon(id);
}

QCursor MPApplication::getMPCursor(MPCursors::CursorId id) const
{
    return cursors->getCursor(id);
}

QString MPApplication::getFileExtension(FileTypes::FileTypeId id) const
{
    return fileTypes->getString(id);
}

FileTypes::FileTypeId MPApplication::mapFileExtension(const QString &extension) const
{
    return fileTypes->getValue(extension);
}

FileTypes::FileTypeId MPApplication::checkFileExtension(const QString &extension,
                                                        FileTypes::FileTypeId defaultId) const
{
    return fileTypes->checkFileType(extension, defaultId);
}

bool MPApplication::recognizeFileExtension(const QString &extension) const
{
    return fileTypes->recognizeFileType(extension);
}

QString MPApplication::addFileExtension(const QString &name, FileTypes::FileTypeId id) const
{
    return name + getMiscString(MiscStrings::Misc166) + getFileExtension(id);
}

QString MPApplication::replaceFileExtension(const QString &path, FileTypes::FileTypeId id) const
{
    const QFileInfo info(path);
    // Only the last suffix is replaced and the folder is kept: for "/data/run.v2.txt" the base
    // name is "run.v2" and the folder "/data".
    return info.dir().filePath(info.completeBaseName() + getMiscString(MiscStrings::Misc166) + getFileExtension(id));
}

void MPApplication::removeCurveFitLabel(int dataWindowId, int variable, int fitKind)
{
    Q_UNUSED(dataWindowId)
    Q_UNUSED(fitKind)
    if (variable == -1)
        return;
    // No plot windows exist yet, so there is no fit display to remove.
}

void MPApplication::setDefaultColors(const QVector<QColor> &colors)
{
    // A list of another length is ignored, so the table keeps the size that getADefaultColor()
    // counts on.
    if (colors.size() == DefaultColorCount)
        defaultColorTable = colors;
}

QColor MPApplication::getADefaultColor(short index) const
{
    // An index out of range is clamped: -4 gives the first colour, and one past the end gives the
    // last.
    return defaultColorTable.at(qBound<int>(0, index, DefaultColorCount - 1));
}

bool MPApplication::eventFilter(QObject *watched, QEvent *event)
{
    // Once an abort is noted, later events pass as usual until clearAbortState() is called.
    if (abortChecking && !abortRequested) {
        switch (event->type()) {
        case QEvent::Close: {
            // Only a window being closed is an abort; a tooltip or popup closing is not.
            const auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->isWindow() && widget->windowType() != Qt::ToolTip &&
                widget->windowType() != Qt::Popup) {
                // Ignoring the event and returning true keeps the window open; the close only
                // counts as the abort request.
                abortRequested = true;
                event->ignore();
                return true;
            }
            break;
        }
        // The quit is swallowed, so the program keeps running and the long operation can stop by
        // itself.
        case QEvent::Quit:
            abortRequested = true;
            return true;
        // Escape or Ctrl+Period raises the flag, but the key press is not consumed and still
        // reaches its widget.
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape ||
                (key->key() == Qt::Key_Period && key->modifiers().testFlag(Qt::ControlModifier)))
                abortRequested = true;
            break;
        }
        default:
            break;
        }
    }
    return QApplication::eventFilter(watched, event);
}
