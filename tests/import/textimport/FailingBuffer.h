#pragma once

#include <QBuffer>

#include <algorithm>

// A buffer whose reads fail once they reach a given position, as a device
// whose medium goes away part way through a file.
class FailingBuffer : public QBuffer
{
public:
    FailingBuffer(QByteArray *bytes, qint64 failAt) : QBuffer(bytes), failAt(failAt) {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (pos() >= failAt)
            return -1;
        return QBuffer::readData(data, std::min(maxSize, failAt - pos()));
    }

private:
    qint64 failAt;
};
