#include "prefs/PreferencesFile.h"

#include "app/MPApplication.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>

bool OpenMPPreferencesFile(const QString &path, bool reportError)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QDataStream in(&file);
    qint16 version = 0;
    in >> version;
    if (in.status() == QDataStream::Ok && (version == 1 || version == 2)) {
        // The body of the file cannot be read in this version: it counts as a
        // read error, so the defaults stay in force and nothing is half-read.
        qDebug() << "No preferences reader for" << path << "in this version";
    }
    MPApplication *app = MPApplication::instance();
    app->resetPreferenceFileDefaults();
    if (reportError)
        app->showErrorMessage1Arg(ErrorStrings::Err18, path);
    return true;
}
