#include "core/AtomicSave.h"

namespace {
AtomicSave::DeviceHook &deviceHook()
{
    static AtomicSave::DeviceHook hook;
    return hook;
}
} // namespace

AtomicSave::AtomicSave(const QString &path) : file(path)
{
    // Never write the target itself, even where no file can be made beside it.
    file.setDirectWriteFallback(false);
}

AtomicSave::~AtomicSave()
{
    between.reset();
    if (file.isOpen())
        file.cancelWriting();
}

void AtomicSave::setDeviceHook(DeviceHook hook)
{
    deviceHook() = std::move(hook);
}

bool AtomicSave::open()
{
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (deviceHook())
        between.reset(deviceHook()(&file));
    return true;
}

QIODevice *AtomicSave::device()
{
    return between ? between.get() : static_cast<QIODevice *>(&file);
}

bool AtomicSave::commit(bool written)
{
    between.reset();
    if (!file.isOpen())
        return false;
    // What the file still buffers goes out first: the commit itself would
    // put a file in place whose last write failed (a disk that filled up).
    if (!written || !file.flush()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return file.commit();
}
