#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

// A document written beside its target and moved over it only when every
// byte was written, so that a failed save leaves the earlier file as it was.
class AtomicSave
{
public:
    explicit AtomicSave(const QString &path);
    ~AtomicSave();
    AtomicSave(const AtomicSave &) = delete;
    AtomicSave &operator=(const AtomicSave &) = delete;

    // False when the file beside the target cannot be made.
    bool open();
    // Where the writer writes.
    QIODevice *device();
    // Puts the written file in place when written is true and nothing failed
    // on the way; otherwise drops it. True when the target now holds it.
    bool commit(bool written);
    // What went wrong with the file, as the system says it.
    QString errorString() const { return file.errorString(); }

    // Tests put a device of their own between the writer and the file.
    using DeviceHook = std::function<QIODevice *(QIODevice *file)>;
    static void setDeviceHook(DeviceHook hook);

private:
    QSaveFile file;
    std::unique_ptr<QIODevice> between;
};
