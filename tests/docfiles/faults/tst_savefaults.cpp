// Saves and opens at the edge of the machine. A save through the File menu
// that meets a full disk part way (the process's file-size limit makes the
// system refuse the write, no hook between) keeps the file that was there
// byte for byte, keeps the window changed and tells the user, for every kind
// of document and export and for the preferences. An open of a large file
// with too little address space ends with the program's own message.

#include "shell/MessageCatcher.h"
#include "core/ImageSettings.h"
#include "commands/handlers/CommandTestSupport.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/ImageExport.h"
#include "docfiles/LayoutFile.h"
#include "docfiles/PlotFile.h"
#include "plot/objects/BoxObject.h"
#include "plot/windows/LayoutWindow.h"
#include "plotscript/PlotScriptFile.h"
#include "plotscript/PlotScriptWindow.h"
#include "prefs/PreferencesFile.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define MP_FAULTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MP_FAULTS_ASAN 1
#endif
#endif

namespace
{

const QByteArray Earlier("the earlier file, which must survive");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// The disk is full after this many bytes of any file the process writes.
class FullDisk
{
public:
    explicit FullDisk(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit limit = before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &before); }

private:
    rlimit before{};
};

enum Kind { Data, PlotDocument, Layout, PlotScript, Picture };

// A changed window of the kind, in front.
QWidget *changedWindow(int kind)
{
    switch (kind) {
    case Data: {
        DataWindow *window = app()->createNewDataWindow(3, 5000, true, true);
        for (int r = 0; r < 3000; ++r)
            window->buildCellDataChange(r, 0, r * 0.25, true);
        return window;
    }
    case PlotDocument:
    case Picture: {
        PlotWindow *window = newPlotWindow(2);
        window->buildAddObject(PlotObject(new BoxObject(QRectF(10, 20, 300, 200), Attributes())), 1, -1, false,
                               false);
        return window;
    }
    case Layout: {
        LayoutWindow *layout = app()->getLayoutWindow();
        if (!layout)
            return nullptr;
        layout->showTheWindow();
        layout->buildAddObject(PlotObject(new BoxObject(QRectF(10, 20, 300, 200), Attributes())), 1, -1, false,
                               false);
        return layout;
    }
    case PlotScript: {
        PlotScriptWindow *window = app()->getPlotScriptWindow();
        if (!window)
            return nullptr;
        window->showTheWindow();
        if (auto *text = window->findChild<QPlainTextEdit *>())
            text->setPlainText(QStringLiteral("plot_type line\nx axis limits 0 10\n").repeated(40));
        // As an edit of its fields marks it.
        window->setWindowChanged(true);
        return window;
    }
    }
    return nullptr;
}

bool isChanged(QWidget *window)
{
    auto *base = qobject_cast<WindowBase *>(window);
    return base && (base->isWindowChanged() || window->isWindowModified());
}

} // namespace

class tst_SaveFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A write past the limit fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        installPlotFiles();
        installLayoutFiles();
        installPlotScriptFiles();
        installImageExport();
        app()->createNewLayoutWin(false);
        app()->createNewPlotScriptWin(false);
    }

    void cleanup()
    {
        setSaveFileDialogHook(nullptr);
        closeEveryDocument();
    }

    void fullDiskKeepsTheEarlierFile_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limit");
        // Limits inside the first block a writer sends and further on.
        for (int limit : {64, 1000}) {
            const QString at = QStringLiteral(" at %1 bytes").arg(limit);
            QTest::newRow(qPrintable("data" + at)) << int(Data) << QStringLiteral("kept.qda") << limit;
            QTest::newRow(qPrintable("plot" + at)) << int(PlotDocument) << QStringLiteral("kept.qpc") << limit;
            QTest::newRow(qPrintable("layout" + at)) << int(Layout) << QStringLiteral("kept.qpl") << limit;
            // A plot-script file is short: the second limit falls inside it too.
            QTest::newRow(qPrintable("plot script" + at)) << int(PlotScript) << QStringLiteral("kept.qsc")
                                                          << std::min(limit, 300);
            QTest::newRow(qPrintable("png" + at)) << int(Picture) << QStringLiteral("kept.png") << limit;
            QTest::newRow(qPrintable("pdf" + at)) << int(Picture) << QStringLiteral("kept.pdf") << limit;
            QTest::newRow(qPrintable("svg" + at)) << int(Picture) << QStringLiteral("kept.svg") << limit;
        }
    }

    void fullDiskKeepsTheEarlierFile()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, limit);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(Earlier);
        }
        QWidget *window = changedWindow(kind);
        QVERIFY(window);
        QVERIFY(activate(window));
        QVERIFY(isChanged(window) || kind == Picture);
        const bool changedBefore = isChanged(window);
        int asked = 0;
        setSaveFileDialogHook([&](const QString &, const QString &filters, QString &selected) {
            ++asked;
            for (const QString &entry : filters.split(QStringLiteral(";;")))
                if (entry.contains(QStringLiteral("*.") + QFileInfo(name).suffix()))
                    selected = entry;
            return path;
        });
        MessageCatcher messages;
        bool failed = false;
        {
            FullDisk full{rlim_t(limit)};
            // Plots, layouts and pictures through the writers File > Save of
            // their windows calls; data and plot scripts through the menu.
            if (kind == PlotDocument) {
                failed = saveAsBinaryPlot(qobject_cast<PlotWindow *>(window), path, PlotFile::CurrentVersion, true,
                                          true) != 0;
            } else if (kind == Layout) {
                failed = saveAsBinaryLayout(app()->getLayoutWindow(), path, MP::SaveLayoutVersions(20), true,
                                            true) != 0;
            } else if (kind == Picture) {
                ImageSettings settings;
                failed = saveImageFile(qobject_cast<PlotWindow *>(window), path,
                                       app()->checkFileExtension(QFileInfo(name).suffix(), FileTypes::Text),
                                       settings);
            } else {
                QVERIFY(chooseCommand(FileMenuId, MenuActionIds::FileSaveAs));
                QCOMPARE(asked, 1);
                failed = true;
            }
        }
        QVERIFY(failed);
        QCOMPARE(readAll(path), Earlier);
        QCOMPARE(isChanged(window), changedBefore);
        QVERIFY2(!messages.texts.isEmpty(), "the failed save said nothing");
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void fullDiskKeepsThePreferences()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Preferences"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(Earlier);
        }
        bool failed = false;
        {
            FullDisk full(64);
            failed = SaveMPPreferencesFile(path, false);
        }
        QVERIFY2(failed, qPrintable(QStringLiteral("%1 bytes written").arg(QFileInfo(path).size())));
        QCOMPARE(readAll(path), Earlier);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Preferences")});
        // With room again the same call writes it.
        QVERIFY(!SaveMPPreferencesFile(path, false));
        QVERIFY(readAll(path) != Earlier);
    }

    // The child opens the file through File > Open with little address
    // space left; whatever it meets, it must end by itself, having told the user.
    void openWithoutMemoryEndsWithAMessage_data()
    {
        QTest::addColumn<int>("headroomMb");
        QTest::newRow("16 MB to spare") << 16;
        QTest::newRow("48 MB to spare") << 48;
    }

    void openWithoutMemoryEndsWithAMessage()
    {
#ifdef MP_FAULTS_ASAN
        QSKIP("the address sanitizer reserves more address space than any limit leaves");
#endif
        QFETCH(int, headroomMb);
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.qda"));
        if (!QFileInfo::exists(path)) {
            DataWindow *window = app()->createNewDataWindow(8, DataFile::MaxRows, false, false);
            QVERIFY(window);
            {
                DataWindowNoUndo off(window);
                for (int c = 0; c < 8; ++c)
                    for (int r = 0; r < DataFile::MaxRows; ++r)
                        window->setDataValueFM(r, c, r + c * 0.5);
            }
            QCOMPARE(saveAsBinary(window, path, DataFile::CurrentVersion, false), 0);
            window->doClose(true);
            QVERIFY(QFileInfo(path).size() > 64 << 20);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MP_FAULTS_OPEN_UNDER_LIMIT"), path);
        env.insert(QStringLiteral("MP_FAULTS_HEADROOM_MB"), QString::number(headroomMb));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit, qPrintable(QStringLiteral("crashed: ") + err.right(2000)));
        QVERIFY2(child.exitCode() == 0, qPrintable(out + err.right(2000)));
        QVERIFY2(out.contains(QStringLiteral("message: ")), qPrintable(out));
    }
};

namespace
{

qint64 virtualBytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    return status.readAll().split(' ').value(0).toLongLong() * 4096;
}

// The child of openWithoutMemoryEndsWithAMessage: 0 when it ended by itself
// with at least one message, printed on its output.
int openUnderLimit(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    MPApplication app(argc, argv, MPApplication::StartupMode::InitOnly);
    const QString path = qEnvironmentVariable("MP_FAULTS_OPEN_UNDER_LIMIT");
    MPApplication::setMessageBoxHook([](QMessageBox &box) {
        std::printf("message: %s\n", qPrintable(box.text()));
        std::fflush(stdout);
        return int(QMessageBox::Ok);
    });
    setOpenFileDialogHook([path](MP::FileGroups, const QString &) { return path; });
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = rlim_t(virtualBytes() + qEnvironmentVariable("MP_FAULTS_HEADROOM_MB").toLongLong() * (1 << 20));
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
    chooseCommand(FileMenuId, MenuActionIds::FileOpen);
    QCoreApplication::processEvents();
    std::printf("windows: %d\n", int(app.getDataWindowList().size()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("MP_FAULTS_OPEN_UNDER_LIMIT"))
        return openUnderLimit(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    MPApplication app(argc, argv, MPApplication::StartupMode::InitOnly);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_SaveFaults tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_savefaults.moc"
