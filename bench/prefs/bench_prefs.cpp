// Start-up's share of the settings files: reading and applying a full
// preferences file (100 recent files, 15 recent fonts, every shortcut, a
// 100 KB note) and a version-7 style file, beside reading the same bytes into
// scratch records without applying them; and the Preferences dialog built
// and first shown offscreen.
#include "support/MPBenchMain.h"

#include "shell/MenuCmdKeys.h"
#include "prefs/PreferencesDialog.h"
#include "prefs/PreferencesFile.h"
#include "prefs/StyleFile.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Made on first use and shared by the benchmarks, so files written for one are still there for the
// next; the folder is removed when the program exits.
QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString prefsPath()
{
    return folder().filePath(QStringLiteral("MP Prefs.qprf"));
}

QString stylePath()
{
    return folder().filePath(QStringLiteral("MP Style.qst"));
}

// The fullest preferences file the program writes.
void writeFiles()
{
    // The files are written once per process, whichever benchmark asks first, and the values set
    // below stay in the application afterwards.
    static bool written = false;
    if (written)
        return;
    written = true;
    MPApplication *app = MPApplication::instance();
    RecentFiles &recent = app->getRecentFiles();
    recent.setMaxCount(100);
    recent.list.clear();
    for (int i = 0; i < 100; ++i)
        recent.list.append(NamePathPair(folder().filePath(QStringLiteral("document %1.qpw").arg(i))));
    QStringList fonts;
    for (int i = 0; i < 15; ++i)
        fonts << QStringLiteral("Font Family %1").arg(i);
    app->getRecentFonts() = fonts;
    MenuCmdKeys keys(nullptr);
    int key = 0;
    for (int command = 0; command < MenuActionIds::NoCommand && key < MenuCmdKeys::NoKey; ++command, ++key) {
        // Slot 122 is passed over, so command 121 gets key 121, command 122 gets key 123, and each
        // later command stays one key ahead of its number.
        if (key == 122)
            ++key;
        keys.addMenuId(MenuActionIds::IdList(command), key);
    }
    app->setMenuCmdKeyTable(keys);
    app->getNoteText() = QString(100 * 1024, QLatin1Char('n'));
    // Neither save is handed the settings, so everything above must already be in the application
    // by now.
    SaveMPPreferencesFile(prefsPath(), true);
    saveMPStyleFile(stylePath());
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void BM_ReadAndApply(benchmark::State &state)
{
    writeFiles();
    for (auto _ : state) {
        // A true or nonzero result means failure, and the style file is not read once the
        // preferences have failed.
        const bool failed = OpenMPPreferencesFile(prefsPath(), false) || readMPStyleFile(stylePath()) != 0;
        if (failed)
            state.SkipWithError("a settings file did not read");
    }
}
BENCHMARK(BM_ReadAndApply)->Unit(benchmark::kMillisecond);

void BM_ReadIntoScratch(benchmark::State &state)
{
    writeFiles();
    // The two leading bytes are dropped because the record readers below take the numbers 2 and 7
    // as arguments and start after them. Loading happens before the loop, so this side times no
    // file access.
    QByteArray prefs = fileBytes(prefsPath()).mid(2);
    QByteArray style = fileBytes(stylePath()).mid(2);
    for (auto _ : state) {
        QBuffer prefsBuffer(&prefs);
        prefsBuffer.open(QIODevice::ReadOnly);
        QDataStream prefsStream(&prefsBuffer);
        PreferencesContents contents;
        contents.takeCurrent();
        bool failed = readMPPreferences(prefsStream, 2, contents);
        QDataStream styleStream(style);
        PlotStyle plotStyle;
        // The read stands before the || so that the style is read even when the preferences
        // failed, keeping both reads in every iteration.
        failed = readMPStyleV5(styleStream, 7, plotStyle) || failed;
        if (failed)
            state.SkipWithError("a settings file did not read");
        benchmark::DoNotOptimize(contents);
        benchmark::DoNotOptimize(plotStyle);
    }
}
BENCHMARK(BM_ReadIntoScratch)->Unit(benchmark::kMillisecond);

void BM_DialogFirstShown(benchmark::State &state)
{
    for (auto _ : state) {
        PrefValues values;
        values.getCurrentValues();
        // The dialog lives for one iteration, so its destruction is timed along with its building
        // and showing.
        Preferences dialog(values, nullptr);
        dialog.show();
        // show() leaves work in the event queue; handling it here brings the first layout and
        // paint into the measured time.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.isVisible());
    }
}
BENCHMARK(BM_DialogFirstShown)->Unit(benchmark::kMillisecond);
} // namespace

MP_BENCH_MAIN()
