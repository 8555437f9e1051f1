#include "import/TextImport.h"

#include "app/MPApplication.h"
#include "core/TextFiles.h"
#include "core/TextHelpers.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "import/TextCodecList.h"
#include "resources/FileTypes.h"

#include <QFile>
#include <QTextStream>
#include <QUndoStack>
#include <new>
#include <optional>

int readTextData(int fileType, QFile &file, DataWindow *window, bool &report, bool showDialog, bool insert)
{
    Q_UNUSED(showDialog)
    if (!window)
        return 12;
    MPApplication *app = MPApplication::instance();
    const TextFormatRecord &format = app->getTextFormatRecord();
    std::optional<DataWindowNoUndo> noUndo;
    if (insert)
        window->getEditAreaText();
    else
        noUndo.emplace(window, true);

    QString text;
    try {
        QTextStream stream(&file);
        stream.setCodec(app->getTextCodecList()->getCodec(format.importCodec));
        stream.setAutoDetectUnicode(true);
        text = stream.readAll();
    } catch (const std::bad_alloc &) {
        app->showErrorMessage(ErrorStrings::Err4);
        report = false;
        return 12;
    }
    normalizeEOL(text);
    if (fileType == FileTypes::CommaSeparated || format.delimiter == TextFormatRecord::Comma)
        text.replace(QLatin1Char(','), QLatin1Char('\t'));
    if (!text.endsWith(QLatin1Char('\n')))
        text.append(QLatin1Char('\n'));

    const bool wasChanged = window->isWindowChanged();
    const int historyBefore = window->undoStack()->count();
    window->beginUndoMacro(MiscStrings::Misc145);
    window->buildCallAutoRefreshUndo();
    const bool failed = window->textPasteToWindow(text, format.readTitles, false);
    window->buildCallAutoRefresh();
    window->endUndoMacro();
    if (failed) {
        // The paste has reported its own error.
        report = false;
        if (insert) {
            dropFailedMerge(window, historyBefore);
            window->setWindowChanged(wasChanged);
        }
        return 12;
    }
    window->setWindowChanged(true);
    return 0;
}

bool readTextFile(const QString &path, QString &text, int codecIndex, qint64 maxCharacters)
{
    const TextCodecList *codecs = MPApplication::instance()->getTextCodecList();
    return readWholeTextFile(path, text, codecs ? codecs->getCodec(codecIndex) : nullptr, maxCharacters);
}
