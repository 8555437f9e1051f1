#include "docfiles/OpenDocuments.h"

#include "app/MPApplication.h"
#include "plot/windows/LayoutWindow.h"
#include "plotscript/PlotScriptWindow.h"
#include "prefs/MacroFile.h"

#include <QDebug>
#include <QFileInfo>

namespace {
// The one answer of a reader that is not built: the file cannot be read.
bool reportUnreadable(const QString &path, bool reportError)
{
    qDebug() << "No reader for" << path << "in this version";
    if (reportError)
        MPApplication::instance()->showErrorMessage1Arg(ErrorStrings::Err18, path);
    return true;
}
} // namespace

bool OpenAFile(const QString &path, bool firstOfBatch, bool confirmNoSuffix, bool printIt)
{
    Q_UNUSED(firstOfBatch)
    Q_UNUSED(confirmNoSuffix)
    Q_UNUSED(printIt)
    return reportUnreadable(path, true);
}

void OpenFileList(QStringList &paths, bool printIt)
{
    bool first = true;
    for (const QString &path : qAsConst(paths)) {
        if (OpenAFile(path, first, true, printIt))
            break;
        first = false;
    }
    MPApplication *app = MPApplication::instance();
    if (app->isLayoutUpdateNeeded())
        app->receiveUpdateLayout();
}

bool OpenMacroFile(const QString &path, bool append, bool reportError)
{
    if (!readMacroFile(path, append))
        return false;
    if (reportError)
        MPApplication::instance()->showErrorMessage1Arg(ErrorStrings::Err18, path);
    return true;
}

bool OpenStyleFile(const QString &path, bool applyToActivePlot, bool reportError)
{
    Q_UNUSED(applyToActivePlot)
    return reportUnreadable(path, reportError);
}

bool OpenLayoutFile(const QString &path, bool &flag, MP::ErrorId &error, bool show)
{
    Q_UNUSED(flag)
    Q_UNUSED(show)
    LayoutWindow *layout = MPApplication::instance()->getLayoutWindow();
    if (!layout || !QFileInfo(path).isFile())
        return true;
    qDebug() << "No layout reader for" << path << "in this version";
    layout->resetToDefaults();
    error = MP::ReadError;
    return true;
}

bool OpenPlotScriptFile(const QString &path, bool &flag, bool show)
{
    Q_UNUSED(flag)
    Q_UNUSED(show)
    PlotScriptWindow *script = MPApplication::instance()->getPlotScriptWindow();
    if (!script || !QFileInfo(path).isFile())
        return true;
    qDebug() << "No plot-script reader for" << path << "in this version";
    script->resetToDefaults();
    return true;
}
