#include "docfiles/NoteFiles.h"

#include "app/FileSettings.h"
#include "app/MPApplication.h"
#include "core/Accessors.h"
#include "docfiles/AtomicSave.h"
#include "docfiles/DocumentServices.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

bool OpenNoteFile(QString &text, qint64 maxChars, QString &name)
{
    MPApplication *app = MPApplication::instance();
    const QString path = OpenFile(MP::NoteTextFiles, false);
    if (path.isEmpty())
        return true;
    QString read;
    switch (MPApplication::readNoteText(path, read, maxChars)) {
    case MPApplication::NoteReadResult::Read:
        break;
    case MPApplication::NoteReadResult::TooLarge:
        app->showErrorMessage(ErrorStrings::Err4);
        return true;
    case MPApplication::NoteReadResult::Unreadable:
        showPathErrorMessage(ErrorStrings::Err18, QFileInfo(path).fileName());
        return true;
    }
    text = read;
    name = QFileInfo(path).completeBaseName();
    return false;
}

bool SaveNoteFile(const QString &text, QString &name)
{
    QString selected;
    const QString start = QDir(GetConstFileSettings().saveFolder).filePath(name);
    const QString path = SaveFileDialog(nullptr, start, QObject::tr("Text Documents (*.txt)"), selected);
    if (path.isEmpty())
        return true;
    AtomicSave save(path);
    bool written = save.open();
    if (written) {
        const QByteArray bytes = text.toUtf8();
        written = save.device()->write(bytes) == bytes.size();
    }
    if (!save.commit(written)) {
        showPathErrorMessage(ErrorStrings::Err19, QFileInfo(path).fileName());
        return true;
    }
    name = QFileInfo(path).completeBaseName();
    return false;
}
