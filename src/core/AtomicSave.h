#pragma once

#include <QIODevice>
#include <QString>
#include <functional>
#include <memory>

class QDataStream;

// A document written beside its target and moved over it only when every
// byte was written, so that a failed save leaves the earlier file as it was.
// Where the system offers it the file has no name until it is complete; else
// it has one fixed name per target (`temporaryPath`), so that what a killed
// save left behind is found and removed by the next save or open.
class AtomicSave
{
public:
    explicit AtomicSave(const QString &path);
    ~AtomicSave();
    AtomicSave(const AtomicSave &) = delete;
    AtomicSave &operator=(const AtomicSave &) = delete;

    // False when the file beside the target cannot be made, or when the
    // target changed on disk since it was last read or written here and the
    // user chose to keep it (`declined`).
    bool open();
    // Where the writer writes.
    QIODevice *device();
    // Puts the written file in place when written is true and nothing failed
    // on the way; otherwise drops it. True when the target now holds it.
    bool commit(bool written);
    // What went wrong with the file, as the system says it.
    QString errorString() const;
    // The system's error number of the failure, 0 for none.
    int systemError() const { return error; }
    bool declined() const { return userDeclined; }

    // Saves a document written to a data stream: `write` answers true when
    // it failed, and an exception it throws counts as a failure. True when
    // the file now holds the whole document.
    static bool saveStream(const QString &path, const std::function<bool(QDataStream &)> &write);

    // The failure's cause in the user's words ("the disk is full"), empty
    // when nothing failed or the user declined.
    static QString causeText(int systemError);
    // The cause of the last save that failed, taken once: the save messages
    // append it. A save that succeeds or is declined clears it.
    static QString takeLastFailureCause();
    // Whether the last save was declined at the changed-on-disk question,
    // taken once: a declined save is no failure to report.
    static bool takeLastDeclined();

    // The name a save of `path` writes under until it is complete: hidden,
    // in the same folder, and never longer than the system allows.
    static QString temporaryPath(const QString &path);
    // Notes the file as just read (its stamp for the changed-on-disk
    // question) and removes what a killed save of it left.
    static void noteOpened(const QString &path);

    // Copies a file that could not be read beside it under a name of its
    // own ("name (unreadable).ext", then "name (unreadable 2).ext", ...), so
    // that no earlier copy is lost; a copy of the same bytes is not made
    // twice. The copy's path, empty when none could be made.
    static QString keepDamagedCopy(const QString &path);
    // The name the first such copy gets.
    static QString damagedCopyPath(const QString &path, int number = 1);

    // Asked before a save replaces a file changed on disk since it was read
    // or written here: true replaces it. Without one the file is replaced.
    using ReplaceQuestion = std::function<bool(const QString &path)>;
    static void setReplaceQuestion(ReplaceQuestion question);

    // Tests put a device of their own between the writer and the file.
    using DeviceHook = std::function<QIODevice *(QIODevice *file)>;
    static void setDeviceHook(DeviceHook hook);

private:
    void fail(int systemError);
    void discard();

    QString target;
    QString tempName;
    int fd = -1;
    bool unnamed = false;
    int error = 0;
    bool userDeclined = false;
    std::unique_ptr<QIODevice> sink;
    std::unique_ptr<QIODevice> between;
};
