// Note files: the limit on the size of a note the program reads, the
// reading of one, and the opening of one the user picks.
#include "shell/MPApplication.h"

#include "core/TextFiles.h"
#include "shell/NoteFileDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace {
// A note of this many bytes decodes into twice as many bytes of text while
// the file's bytes are still held: well within the memory of any machine the
// program runs on, and far above any note or program text a person writes.
constexpr qint64 DefaultNoteFileByteLimit = qint64(256) * 1024 * 1024;
qint64 noteFileByteLimit = DefaultNoteFileByteLimit;
} // namespace

qint64 MPApplication::getNoteFileByteLimit()
{
    return noteFileByteLimit;
}

void MPApplication::setNoteFileByteLimit(qint64 bytes)
{
    noteFileByteLimit = bytes > 0 ? bytes : DefaultNoteFileByteLimit;
}

MPApplication::NoteReadResult MPApplication::readNoteText(const QString &path, QString &text, qint64 maxChars)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return NoteReadResult::Unreadable;
    // The size is known before anything is read: a file too large for memory
    // is refused here rather than ending the program half way through.
    if (file.size() > noteFileByteLimit)
        return NoteReadResult::TooLarge;
    file.close();
    QString read;
    if (readWholeTextFile(path, read, QTextCodec::codecForName("UTF-8"), maxChars))
        return NoteReadResult::Unreadable;
    // A NUL never occurs in a text: the file is binary, not a note.
    if (read.contains(QChar(0)))
        return NoteReadResult::Unreadable;
    text = read;
    return NoteReadResult::Read;
}

bool MPApplication::openNoteFile(QString &text, qint64 maxChars)
{
    const QString path = runFileDialog(FileDialogKind::Open, getMiscString(MiscStrings::Misc158),
                                       fileSettingsRecord.openFolder);
    if (path.isEmpty())
        return true;
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != fileSettingsRecord.openFolder)
        fileSettingsRecord.setOpenFileDefaultLocation(folder);
    switch (readNoteText(path, text, maxChars)) {
    case NoteReadResult::Read:
        return false;
    case NoteReadResult::TooLarge:
        showErrorMessage(ErrorStrings::Err4);
        return true;
    case NoteReadResult::Unreadable:
        break;
    }
    showErrorMessage1Arg(ErrorStrings::Err18, QFileInfo(path).fileName());
    return true;
}
