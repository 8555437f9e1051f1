// Feeds arbitrary bytes to the label and style-run readers (first byte even:
// a label, odd: a run). A reader that breaks its promise on failure stops the
// run; the sanitizers catch reads out of bounds in the reader and in the
// measuring and drawing of what it read.

#include "FuzzReaders.h"
#include "LabelReaders.h"
#include "LeakCheckAtExit.h"

#include <QDir>
#include <QSaveFile>
#include <QFileInfo>
#include <QStringList>

namespace
{
// The run sees two font families instead of every installed one. Each font of
// a new size that meets a character its family lacks makes fontconfig match
// every installed family to see which holds it, and the engines that makes
// fill Qt's font cache until it drops them and closes their files: with a
// desktop's fonts that was five sixths of the time of an input. Two families
// still give fallbacks (a character one lacks, the other may have), and the
// label code measures and draws any font the same way.
void useTwoFontFamilies()
{
    static const char *const folders[] = {"/usr/share/fonts/truetype/dejavu",
                                          "/usr/share/fonts/truetype/liberation"};
    QStringList found;
    for (const char *folder : folders) {
        if (QFileInfo(QString::fromLatin1(folder)).isDir())
            found << QString::fromLatin1(folder);
    }
    if (found.size() != 2 || qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const QString dir = QDir::tempPath() + QStringLiteral("/marigoldplot-fuzz-fonts");
    QDir().mkpath(dir);
    QString config = QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n");
    for (const QString &folder : found)
        config += QStringLiteral("  <dir>%1</dir>\n").arg(folder);
    config += QStringLiteral("  <cachedir>%1/cache</cachedir>\n</fontconfig>\n").arg(dir);
    // Replaced whole, as runs side by side may write it at once.
    QSaveFile file(dir + QStringLiteral("/fonts.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0 || !file.commit())
        return;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(file.fileName()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzLeaks::checkAtExitUnlessAsked(argc, argv);
    useTwoFontFamilies();
    FuzzReaders::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return FuzzReaders::runOneInput(data, size, LabelReaders::ReaderCount, LabelReaders::run);
}
