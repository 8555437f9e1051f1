// Save and Save As of data windows, and the macro library's save.

#include "app/FileSettings.h"
#include "app/MPApplication.h"
#include "core/NumberSettings.h"
#include "core/Accessors.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "import/TextCodecList.h"
#include "import/TextExport.h"
#include "prefs/MacroFile.h"

#include <QDir>
#include <QFileInfo>

namespace {
enum SaveAnswer { AnswerSave = 0, AnswerCancel = 1, AnswerDiscard = 2 };

MPApplication *app()
{
    return MPApplication::instance();
}

// Where the Save As dialog of a window starts.
QString defaultSavePath(const WindowBase *window, const QString &folder)
{
    if (window->getHasFilePath()) {
        const QFileInfo file(window->getFilePath());
        return QDir(file.absolutePath()).filePath(file.completeBaseName());
    }
    return QDir(folder).filePath(validateFileName(window->getWindowName()));
}

// The suffixes a data window can be written as, for the refusal message.
QString writableDataSuffixes()
{
    return QStringLiteral("qda, txt, csv");
}
} // namespace

QString validateFileName(const QString &name)
{
    QString valid = name;
    const QString forbidden = isWinOS() ? QStringLiteral(":/\\?<>*|\"") : QStringLiteral(":/");
    for (const QChar c : forbidden)
        valid.replace(c, QLatin1Char('_'));
    return valid;
}

bool SaveData(DataWindow *window)
{
    if (!window || !window->isWindowChanged())
        return false;
    window->getEditAreaText();
    if (window->getHasFilePath() && window->getSaveToFilePath() && QFileInfo::exists(window->getFilePath()))
        return saveAsBinary(window, window->getFilePath(), MP::DataFileV14, true) != 0;
    return SaveDataAs(window);
}

bool SaveDataAs(DataWindow *window)
{
    if (!window)
        return true;
    FileSettings &files = GetFileSettings();
    const QVector<QString> list = buildSaveDataFilterList();
    QString selected = files.lastDataSaveFilter;
    window->getEditAreaText();
    const QString path = SaveFileDialog(window, defaultSavePath(window, files.saveFolder), mergeFilterList(list),
                                        selected);
    if (path.isEmpty())
        return true;
    const QFileInfo chosen(path);
    const FileTypes::FileTypeId type = app()->checkFileExtension(chosen.suffix().toLower(), FileTypes::Text);
    const int entry = matchSelectedFilter(selected, list);
    if (chosen.absolutePath() != files.saveFolder)
        files.setSaveFileDefaultLocation(chosen.absolutePath());

    if (type == FileTypes::Text || type == FileTypes::CommaSeparated) {
        const NumberSettings &numbers = GetConstNumberSettings();
        const QChar delimiter = entry == DataSaveComma ? numbers.groupSeparator : numbers.tabChar;
        const TextCodecList *codecs = app()->getTextCodecList();
        int codec = app()->getTextFormatRecord().saveCodec;
        if (entry == DataSaveUtf8)
            codec = codecs->utf8Index;
        else if (entry == DataSaveUtf16)
            codec = codecs->utf16Index;
        if (saveAsText(window, path, delimiter, codec, true) != 0)
            return true;
        window->setFilePath(path);
        window->setSaveToFilePath(false);
    } else if (type == FileTypes::DataFile) {
        const int version = entry == DataSaveOldNative ? MP::DataFileV13 : MP::DataFileV14;
        if (saveAsBinary(window, path, version, true) != 0)
            return true;
        window->setFilePath(path);
        window->setSaveToFilePath(version == MP::DataFileV14);
    } else {
        // Nothing is written; the user is told which names can be, and the
        // window keeps its changes.
        app()->showErrorMessage(QObject::tr("The data window cannot be saved as \"%1\": data windows are saved "
                                            "as files ending in %2.")
                                    .arg(chosen.fileName(), writableDataSuffixes()));
        return true;
    }
    files.lastDataSaveFilter = selected;
    app()->getRecentFiles().addToList(NamePathPair(path));
    return false;
}

bool SaveMacroFile(bool ask)
{
    FileSettings &files = GetFileSettings();
    const QString start = QDir(files.macroFolder).filePath(files.macroFileName);
    QString path;
    if (!ask && QFileInfo(files.macroFolder).isDir() && !files.macroFileName.isEmpty()) {
        path = app()->addFileExtension(start, FileTypes::MacroFile);
    } else {
        QString selected;
        path = SaveFileDialog(nullptr, start, buildOpenFileFilterList(MP::MacroFiles), selected);
        if (path.isEmpty())
            return true;
    }
    if (saveMacroFile(path) != 0) {
        app()->showErrorMessage1Arg(ErrorStrings::Err19, QFileInfo(path).fileName());
        return true;
    }
    const QFileInfo saved(path);
    files.setMacroDefaultLocation(saved.absolutePath());
    files.macroFileName = saved.completeBaseName();
    files.macroFileHasLocation = true;
    app()->setMacroFileModified(false);
    return false;
}

bool AskSaveCurrentMacroFile()
{
    const FileSettings &files = GetConstFileSettings();
    if (!files.macroFileModified)
        return false;
    switch (app()->showSaveWindowMessage(MiscStrings::Misc153, files.macroFileName, nullptr)) {
    case AnswerDiscard:
        return false;
    case AnswerCancel:
        return true;
    default:
        return SaveMacroFile(!files.macroFileHasLocation);
    }
}

bool SaveStyleFile(bool ask)
{
    Q_UNUSED(ask)
    app()->showErrorMessage(QObject::tr("The plot style cannot be saved yet: style files are not available in this "
                                        "version."));
    return true;
}

bool AskSaveCurrentStyleFile()
{
    if (!GetConstFileSettings().styleFileModified)
        return false;
    return SaveStyleFile(!GetConstFileSettings().styleFileHasLocation);
}
