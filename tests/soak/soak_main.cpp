// The soak walk as a program: the real application started with a home of
// its own, then a seeded random walk through it.
//   soak --seed S --minutes M          walk for M minutes (or --steps N)
//   soak --replay FILE|FOLDER ...      the steps kept in files, one after another
//   soak --shrink S N --out FILE       the first N steps of seed S, cut down
//                                      to a short list that still fails
// A failure prints its seed and step and ends the run with status 1.

#include "SoakWalk.h"

#include "shell/MPApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#ifdef MP_SOAK_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

#ifdef MP_SOAK_ASAN
// gcc's undefined-behaviour checker has a runtime of its own, which never
// calls the death callback set in the address checker's: a report that
// halts the walk aborts instead of exiting, so that the walk can say where.
extern "C" const char *__ubsan_default_options()
{
    return "abort_on_error=1";
}
#endif

namespace
{

// Where a crash happened, written without allocating.
char crashNote[256] = "soak: crashed before the first step\n";

void noteStep(quint32 seed, int step, int kind)
{
    std::snprintf(crashNote, sizeof crashNote, "soak: FAILED: a crash or sanitizer report in step %d (%s) of seed %u\n", step,
                  qPrintable(Soak::kindName(kind)), seed);
}

void sayCrash()
{
    const ssize_t written = write(2, crashNote, std::strlen(crashNote));
    Q_UNUSED(written)
}

void onSignal(int signal)
{
    sayCrash();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

struct Options {
    quint32 seed = 1;
    double minutes = 0;
    int steps = -1;
    QStringList replay;
    int shrinkSteps = -1;
    QString out;
    bool quiet = false;
};

bool parse(const QStringList &args, Options &o)
{
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        const auto value = [&]() { return i + 1 < args.size() ? args.at(++i) : QString(); };
        if (a == QLatin1String("--seed"))
            o.seed = value().toUInt();
        else if (a == QLatin1String("--minutes"))
            o.minutes = value().toDouble();
        else if (a == QLatin1String("--steps"))
            o.steps = value().toInt();
        else if (a == QLatin1String("--replay"))
            o.replay << value();
        else if (a == QLatin1String("--shrink")) {
            o.seed = value().toUInt();
            o.shrinkSteps = value().toInt();
        } else if (a == QLatin1String("--out"))
            o.out = value();
        else if (a == QLatin1String("--quiet"))
            o.quiet = true;
        else
            return false;
    }
    return true;
}

QStringList stepFiles(const QStringList &names)
{
    QStringList files;
    for (const QString &name : names) {
        const QFileInfo info(name);
        if (info.isDir()) {
            for (const QFileInfo &f : QDir(name).entryInfoList({QStringLiteral("*.steps")}, QDir::Files, QDir::Name))
                files << f.filePath();
        } else {
            files << name;
        }
    }
    return files;
}

// Every document closed without questions, so that what is left at the exit
// is what the program itself keeps.
void closeDocuments()
{
    MPApplication *app = MPApplication::instance();
    app->closeAllDataWindows(MP::DiscardChanges);
    app->closeAllPlotWindows(MP::DiscardChanges);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Runs the steps; 0 when every invariant held.
int walk(quint32 seed, const QVector<Soak::Step> &list, double minutes, int steps, bool quiet)
{
    // MP_SOAK_WATCHDOG gives a step longer, to measure one that blocks.
    // The limit is 10 s of the program's work; under AddressSanitizer the
    // same steps take about six times as long (a plot's PDF export 1.7 s
    // plain, 10.1 s sanitized; a curve fit 0.8 and 4.3 s), so its walk
    // allows six times as much.
#if defined(MP_SOAK_ASAN)
    constexpr int DefaultLimit = 60;
#else
    constexpr int DefaultLimit = 10;
#endif
    const int limit = qEnvironmentVariableIntValue("MP_SOAK_WATCHDOG");
    Soak::startWatchdog(limit > 0 ? limit : DefaultLimit);
    // Start-up's own timers (the splash, the first data window) go first.
    Soak::beat(-1, 0, 0);
    Soak::Walk walk(seed);
    QTest::qWait(3000);
    Soak::StepSource source(seed);
    QElapsedTimer clock;
    clock.start();
    int index = 0;
    for (;; ++index) {
        Soak::Step step;
        if (!list.isEmpty()) {
            if (index >= list.size())
                break;
            step = list.at(index);
        } else {
            if (steps >= 0 ? index >= steps : clock.elapsed() > qint64(minutes * 60000))
                break;
            step = source.next();
        }
        noteStep(seed, index, step.kind);
        if (!walk.run(index, step)) {
            std::fprintf(stderr, "soak: FAILED: %s\n", qPrintable(walk.failure()));
            if (list.isEmpty())
                std::fprintf(stderr, "soak: replay with --seed %u --steps %d\n", seed, index + 1);
            std::fprintf(stderr, "soak: %s\n", qPrintable(walk.figures().text()));
            closeDocuments();
            return 1;
        }
        if (!quiet && index % 200 == 199)
            std::fprintf(stderr, "soak: %s\n", qPrintable(walk.figures().text()));
    }
    Soak::beat(index, 0, 0);
    if (!walk.finish()) {
        std::fprintf(stderr, "soak: FAILED: %s\n", qPrintable(walk.failure()));
        closeDocuments();
        return 1;
    }
    closeDocuments();
    std::printf("soak: seed %u held: %s\n", seed, qPrintable(walk.figures().text()));
    std::fflush(stdout);
    return 0;
}

// One child run of a step list: true when it fails.
bool listFails(const QString &program, const QVector<Soak::Step> &steps, const QString &file)
{
    Soak::writeSteps(file, steps);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(program, {QStringLiteral("--replay"), file, QStringLiteral("--quiet")});
    if (!child.waitForFinished(15 * 60 * 1000)) {
        child.kill();
        child.waitForFinished();
        return true;
    }
    return child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0;
}

// Cuts a failing list down, first in large pieces, then step by step.
int shrink(const QString &program, quint32 seed, int count, const QString &out)
{
    Soak::StepSource source(seed);
    QVector<Soak::Step> steps;
    for (int i = 0; i < count; ++i)
        steps.append(source.next());
    QTemporaryDir work;
    const QString file = work.filePath(QStringLiteral("try.steps"));
    if (!listFails(program, steps, file)) {
        std::fprintf(stderr, "soak: the first %d steps of seed %u do not fail on their own\n", count, seed);
        return 2;
    }
    // The documents of a failure are mostly made shortly before it: the
    // last steps alone are tried first, fewest first.
    for (int last = 20; last < steps.size(); last *= 2) {
        const QVector<Soak::Step> tail = steps.mid(steps.size() - last);
        if (listFails(program, tail, file)) {
            steps = tail;
            std::fprintf(stderr, "soak: the last %d steps still fail\n", last);
            break;
        }
    }
    for (int piece = std::max(1, steps.size() / 2); piece >= 1; piece /= 2) {
        for (int at = 0; at + piece <= steps.size();) {
            QVector<Soak::Step> fewer = steps;
            fewer.remove(at, piece);
            if (!fewer.isEmpty() && listFails(program, fewer, file)) {
                steps = fewer;
                std::fprintf(stderr, "soak: %d steps still fail\n", int(steps.size()));
            } else {
                at += piece;
            }
        }
    }
    Soak::writeSteps(out, steps);
    std::fprintf(stderr, "soak: %d steps kept in %s\n", int(steps.size()), qPrintable(out));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    Soak::setUpWalkEnvironment(home);
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
#ifdef MP_SOAK_ASAN
    __sanitizer_set_death_callback(sayCrash);
    // A halting report of the undefined-behaviour checker aborts (its
    // default options below), and the abort names the step.
    std::signal(SIGABRT, onSignal);
#else
    for (int s : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
        std::signal(s, onSignal);
#endif

    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    Options options;
    const bool understood = parse(args, options);
    // The walk's own arguments are not documents for the program to open.
    int programArgc = 1;
    MPApplication app(programArgc, argv);
    if (!understood) {
        std::fprintf(stderr, "usage: soak [--seed S] [--minutes M | --steps N] | --replay FILE... | "
                             "--shrink S N --out FILE\n");
        return 2;
    }
    if (options.shrinkSteps >= 0)
        return shrink(app.applicationFilePath(), options.seed, options.shrinkSteps,
                      options.out.isEmpty() ? QStringLiteral("shrunk.steps") : options.out);
    if (!options.replay.isEmpty()) {
        QVector<Soak::Step> steps;
        for (const QString &file : stepFiles(options.replay)) {
            QString error;
            const QVector<Soak::Step> more = Soak::readSteps(file, &error);
            if (!error.isEmpty()) {
                std::fprintf(stderr, "soak: %s\n", qPrintable(error));
                return 2;
            }
            steps += more;
        }
        if (steps.isEmpty()) {
            std::printf("soak: no kept walks to replay\n");
            return 0;
        }
        return walk(options.seed, steps, 0, -1, options.quiet);
    }
    if (options.minutes <= 0 && options.steps < 0)
        options.minutes = 3;
    return walk(options.seed, {}, options.minutes, options.steps, options.quiet);
}
