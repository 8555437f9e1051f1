#pragma once

#include <QIODevice>

// A device that passes writes on to the file until a number of bytes, then
// fails: how tests make a save stop part way.
class FailingDevice : public QIODevice
{
public:
    FailingDevice(QIODevice *target, qint64 failAt) : target(target), left(failAt) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (size > left)
            return -1;
        left -= size;
        return target->write(data, size);
    }

private:
    QIODevice *target;
    qint64 left;
};
