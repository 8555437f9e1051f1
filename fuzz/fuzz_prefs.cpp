// Feeds arbitrary bytes to the preferences and style readers: the first byte
// picks the preferences file (0 mod 3), a version-7 style body (1) or an old
// style body of versions 4 to 6 (2); the rest is what follows the version word. A read that succeeds is applied, and the
// settings are put back to their defaults after every input. A read that
// reports success with a failed stream stops the run; the sanitizers catch
// reads out of bounds.

#include "FuzzReaders.h"

#include "core/MPException.h"
#include "prefs/PreferencesFile.h"
#include "prefs/StyleFile.h"
#include "prefs/support/PrefsFixtures.h"

#include <QBuffer>
#include <QDataStream>

#include <cstdlib>

namespace
{
void resetSettings()
{
    MPApplication *app = MPApplication::instance();
    app->resetPreferenceFileDefaults();
    PrefsFixtures::restoreDefaultKeys();
    app->tableDefaults() = MPTableDefaults();
    app->getNoteText().clear();
    PrefsFixtures::restoreDefaultPlotStyle();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    bool failed = true;
    try {
        if (data[0] % 3 == 0) {
            PreferencesContents contents;
            contents.takeCurrent();
            failed = readMPPreferences(in, 2, contents);
            if (!failed)
                contents.apply();
        } else {
            PlotStyle style;
            failed = data[0] % 3 == 1 ? readMPStyleV5(in, 7, style) : readMPStyleCarbonOther(in, style) != 0;
            if (!failed) {
                if (style.colors.size() != 72 || style.layouts.size() != 29)
                    std::abort();
                style.apply();
            }
        }
    } catch (const MPException &) {
        failed = true;
    }
    if (!failed && in.status() != QDataStream::Ok)
        std::abort();
    resetSettings();
    return 0;
}
