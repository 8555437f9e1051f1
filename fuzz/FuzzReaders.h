#pragma once

// The frame shared by the reader fuzz targets: the first byte of an input
// picks the reader, the rest is the stream, and a reader that breaks its
// promise on failure stops the run.

#include "shell/MPApplication.h"
#include "shell/MessageAnswerHook.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QMessageBox>

#include <cstdint>
#include <cstdlib>

namespace FuzzReaders
{

// The readers decode 8-bit text through the application's codec list.
inline void startApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static MPApplication *app = new MPApplication(argc, argv, MPApplication::StartupMode::InitOnly);
    Q_UNUSED(app)
}

// For targets that reach code which warns or asks: warnings are silenced
// and every message box is answered at once, so that nothing waits for a user.
// Plain messages are answered the same way from their text, before a box is
// built: building one cost more than many inputs' work.
inline void startUnattendedApplication()
{
    qputenv("QT_LOGGING_RULES", "*.warning=false");
    startApplication();
    MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    MessageAnswers::setHook([](const QString &, QMessageBox::StandardButtons) { return int(QMessageBox::Ok); });
}

// Every event an input's run posted: left queued they pile up over the
// inputs, and each new one is compared with all of them.
inline void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename Run> int runOneInput(const uint8_t *data, size_t size, int readerCount, Run run)
{
    if (size < 1)
        return 0;
    const int reader = data[0] % readerCount;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (!run(reader, bytes).promiseKept)
        std::abort();
    return 0;
}

} // namespace FuzzReaders
