#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

// Pictures a test draws for people to look at stay below the build folder,
// in a folder of the test program's own, overwritten on the next run: the
// system's temporary folder is left as the tests found it.
namespace KeptPictures
{

// <build>/tests/pictures/<program>, made when missing.
inline QString folder()
{
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString path = QStringLiteral(QT_TESTCASE_BUILDDIR "/tests/pictures/") + program;
    QDir().mkpath(path);
    return path;
}

inline QString path(const QString &name)
{
    return QDir(folder()).filePath(name);
}

} // namespace KeptPictures
