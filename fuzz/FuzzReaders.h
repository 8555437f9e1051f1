#pragma once

// The frame shared by the reader fuzz targets: the first byte of an input
// picks the reader, the rest is the stream, and a reader that breaks its
// promise on failure stops the run.

#include "shell/MPApplication.h"
#include "shell/MessageAnswerHook.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace FuzzReaders
{

// For the targets that measure and draw text, called before the
// application starts: the run sees the DejaVu families only (the set-up
// installs them) instead of every installed one. Each font of a new size
// that meets a character its family lacks makes fontconfig match every
// installed family to see which holds it, and the engines that makes fill
// Qt's font cache until it drops them and closes their files: with a
// desktop's fonts that was five sixths of the time of a label input. Its
// sans, serif and mono families still give fallbacks (a character one
// lacks, another may have), and the program measures and draws any font
// the same way. Nothing changes where the folder is missing or
// FONTCONFIG_FILE is set.
inline void useDejaVuFontsOnly()
{
    static bool asked = false;
    if (asked)
        return;
    asked = true;
    const QString folder = QStringLiteral("/usr/share/fonts/truetype/dejavu");
    if (!QFileInfo(folder).isDir() || qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const QString dir = QDir::tempPath() + QStringLiteral("/marigoldplot-fuzz-fonts");
    QDir().mkpath(dir);
    const QString config = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>%1</dir>\n"
                                          "  <cachedir>%2/cache</cachedir>\n</fontconfig>\n")
                               .arg(folder, dir);
    // Replaced whole, as runs side by side may write it at once.
    QSaveFile file(dir + QStringLiteral("/fonts.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0 || !file.commit())
        return;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(file.fileName()));
}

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
