#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QVector>

// Lets a long computation on the GUI thread poll cheaply whether the user
// asked to stop, and keeps the interface alive meanwhile: every eleventh poll
// (or a forced one) processes pending events once the interval has passed.
// While a check runs, the application turns Escape, Command-period, Close and
// Quit into an abort request.
//
// Checks nest: a check started while another runs leaves the watch on when it
// stops, and an abort request stays pending for the outer check to see.
//
// Events processed mid-computation may run commands. The objects a
// computation works on are registered with protect(); a command that would
// delete or close an object asks isInUse() first and refuses while it is true.
class AbortCheck : public QObject
{
    Q_OBJECT
public:
    enum { PollsBetweenChecks = 10 };
    // The interval of the program's long runs (macros, formulas, programs):
    // short enough that an abort key stops a run within a tenth of a second.
    enum { RunInterval = 50 };

    explicit AbortCheck(int maxElapsed = 500, QObject *parent = nullptr);
    ~AbortCheck() override;

    void start();
    void stop();
    bool checkForAbort(bool force = false);

    void setMaxElapsed(int ms) { maxElapsed = ms; }
    int getMaxElapsed() const { return maxElapsed; }
    bool isRunning() const { return running; }

    // Marks an object as worked on while this check runs.
    void protect(QObject *object);
    // How many objects the check holds (each once, however often protected).
    int protectedObjectCount() const { return protectedObjects.size(); }
    // True while a running check protects the object or one of its descendants.
    static bool isInUse(const QObject *object);
    // True while any check runs.
    static bool isWatchOn();

    // Tests replace the clock to step time exactly; null restores the real one.
    using ElapsedSource = qint64 (*)(const QElapsedTimer &timer);
    static void setElapsedSource(ElapsedSource source);

private:
    int maxElapsed;
    int checkCount = 0;
    QElapsedTimer timer;
    bool running = false;
    QVector<QPointer<QObject>> protectedObjects;
};
