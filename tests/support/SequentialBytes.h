#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A device that cannot tell its end nor go back, like a pipe: it reads the
// bytes it was given, or keeps what is written to it.
class SequentialBytes : public QIODevice
{
public:
    explicit SequentialBytes(const QByteArray &bytes) : data(bytes) { open(QIODevice::ReadOnly); }
    SequentialBytes() { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return data.size() - at + QIODevice::bytesAvailable(); }
    const QByteArray &written() const { return data; }

protected:
    qint64 readData(char *to, qint64 max) override
    {
        const qint64 n = std::min<qint64>(max, data.size() - at);
        // QIODevice::skip reads into no buffer.
        if (to && n > 0)
            std::memcpy(to, data.constData() + at, size_t(n));
        at += n;
        return n;
    }
    qint64 writeData(const char *from, qint64 n) override
    {
        data.append(from, int(n));
        return n;
    }

private:
    QByteArray data;
    qint64 at = 0;
};
