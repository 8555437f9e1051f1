/*
 * Moves raw bytes to and from files, builds big-endian numbers, describes byte mismatches and puts
 * shared settings back to defaults. The restore functions and keyOf work on the one application
 * instance and on global plot settings, so what they change stays in force for later tests in the
 * same process.
 */
#pragma once

#include "support/FailingDevice.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MenuCmdKeys.h"
#include "plot/windows/PlotLayoutDefaults.h"
#include "core/DefaultColors.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/PlotSettings.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

namespace PrefsFixtures
{

// A file that cannot be opened and an empty file both give an empty array.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Old content is dropped on opening, and a short or failed write gives false.
inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Keeps the low 16 bits, high byte first: 0x1234 gives 12 34, and -1 gives ff ff.
inline QByteArray be16(int v)
{
    return QByteArray(1, char((v >> 8) & 0xff)) + char(v & 0xff);
}

inline QByteArray be32(quint32 v)
{
    return QByteArray(1, char(v >> 24)) + char((v >> 16) & 0xff) + char((v >> 8) & 0xff) + char(v & 0xff);
}

// Where two byte strings first differ, for a readable failure; empty when equal.
inline QString firstDifference(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return QString();
    // Stops at the end of the shorter string, so "ab" against "abc" reports byte 2 with no hex on
    // the left.
    int at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return QStringLiteral("differ at byte %1 of %2 and %3: %4 / %5")
        .arg(at)
        .arg(a.size())
        .arg(b.size())
        .arg(QString::fromLatin1(a.mid(at, 16).toHex()), QString::fromLatin1(b.mid(at, 16).toHex()));
}

// The keys a fresh program starts with.
inline void restoreDefaultKeys()
{
    MenuCmdKeys keys(nullptr);
    keys.setToDefaults();
    MPApplication::instance()->setMenuCmdKeyTable(keys);
}

// The plot style a fresh program starts with: colours, layouts, master
// settings, tool attributes and arrow head.
inline void restoreDefaultPlotStyle()
{
    MPApplication *app = MPApplication::instance();
    QVector<QColor> colors;
    SetDefaultColorValues(colors);
    app->setDefaultColors(colors);
    SetDefaultPlotLayoutValues(GetPlotLayoutDefaults());
    SetDefaultPlotSettings(GetMasterPlotSettings());
    GetDefaultToolAttributes() = Attributes();
    app->setDefaultToolArrowStyle(0);
}

inline int keyOf(MenuActionIds::IdList command)
{
    return MPApplication::instance()->getMenuActionIdKeyAssignment(command);
}
} // namespace PrefsFixtures
