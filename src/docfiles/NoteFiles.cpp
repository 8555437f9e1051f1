#include "docfiles/NoteFiles.h"

#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/Messages.h"
#include "core/Accessors.h"
#include "core/TextFiles.h"
#include "core/TextHelpers.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/FileFilters.h"
#include "core/TextCodecList.h"
#include "import/TextFormatRecord.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextCodec>
#include <QTextEncoder>

#include <memory>

namespace
{
NoteOpenDialogHook &openHook()
{
    static NoteOpenDialogHook hook;
    return hook;
}

QTextCodec *codecAt(int index)
{
    const MPApplication *app = MPApplication::instance();
    const TextCodecList *codecs = app ? GetTextCodecList() : nullptr;
    return codecs ? codecs->getCodec(index) : QTextCodec::codecForName("UTF-8");
}

QString runOpenDialog(const QString &folder, const QString &filters, QString &selected)
{
    if (openHook())
        return openHook()(folder, filters, selected);
    return QFileDialog::getOpenFileName(nullptr, GetMiscString(MiscStrings::Misc158), folder, filters, &selected,
                                        QFileDialog::HideNameFilterDetails);
}

// The note a file holds: refused when the file is larger than memory can
// safely hold, or when it yields no text or not text (a NUL never occurs in
// a note: the file is binary, or UTF-16 read with another encoding).
bool readNote(const QString &path, QString &text, int codecIndex, int maxChars)
{
    if (QFileInfo(path).size() > MPApplication::getNoteFileByteLimit()) {
        ShowErrorMessage(ErrorStrings::Err4);
        return true;
    }
    QString read;
    if (readWholeTextFile(path, read, codecAt(codecIndex), maxChars) || read.contains(QChar(0))) {
        showPathErrorMessage(ErrorStrings::Err18, QFileInfo(path).fileName());
        return true;
    }
    text = std::move(read);
    return false;
}
} // namespace

int NoteFiles::codecForEntry(int entry, bool writing)
{
    MPApplication *app = MPApplication::instance();
    const TextCodecList *codecs = app ? GetTextCodecList() : nullptr;
    if (codecs && entry == Utf8 && codecs->utf8Index >= 0)
        return codecs->utf8Index;
    if (codecs && entry == Utf16 && codecs->utf16Index >= 0)
        return codecs->utf16Index;
    if (!app)
        return 0;
    const TextFormatRecord &format = GetTextFormatRecord();
    return writing ? format.saveCodec : format.readCodec;
}

void setNoteOpenDialogHook(NoteOpenDialogHook hook)
{
    openHook() = std::move(hook);
}

bool OpenNoteFile(QString &text, int maxChars, QString &name)
{
    const QVector<QString> entries = buildNoteVectorList();
    FileSettings &files = GetFileSettings();
    QString selected;
    const QString path = runOpenDialog(files.openFolder, mergeFilterList(entries), selected);
    if (path.isEmpty())
        return true;
    const QFileInfo chosen(path);
    // The folder is remembered whether or not the read then succeeds.
    if (chosen.absolutePath() != files.openFolder)
        files.setOpenFileDefaultLocation(chosen.absolutePath());
    const int codec = NoteFiles::codecForEntry(matchSelectedFilter(selected, entries), false);
    if (readNote(path, text, codec, maxChars))
        return true;
    name = chosen.completeBaseName();
    return false;
}

bool OpenNoteFile(QString &text, int maxChars)
{
    QString name;
    return OpenNoteFile(text, maxChars, name);
}

bool SaveNoteFile(const QString &text, QString &name)
{
    const QVector<QString> entries = buildNoteSaveList();
    FileSettings &files = GetFileSettings();
    QString selected;
    const QString start = QDir(files.saveFolder).filePath(name);
    const QString path = SaveFileDialog(nullptr, start, mergeFilterList(entries), selected);
    if (path.isEmpty())
        return true;
    const QFileInfo chosen(path);
    if (chosen.absolutePath() != files.saveFolder)
        files.setSaveFileDefaultLocation(chosen.absolutePath());
    // The suffix is not looked at: the entry alone decides the encoding.
    const int codec = NoteFiles::codecForEntry(matchSelectedFilter(selected, entries), true);
    if (saveTextToFile(text, path, codec)) {
        showPathErrorMessage(ErrorStrings::Err19, chosen.fileName());
        return true;
    }
    name = chosen.completeBaseName();
    return false;
}

bool SaveNoteFile(const QString &text)
{
    QString name = GetMiscString(MiscStrings::Misc7);
    return SaveNoteFile(text, name);
}

bool saveTextToFile(const QString &text, QString path, int codecIndex)
{
    enum { ChunkChars = 1 << 20 };
    if (path.isEmpty())
        return true;
    QString local = text;
    convertNormalizedToLocal(local);
    // No byte-order mark: a UTF-16 note starts with its first character.
    const std::unique_ptr<QTextEncoder> encoder(codecAt(codecIndex)->makeEncoder(QTextCodec::IgnoreHeader));
    AtomicSave save(path);
    bool written = save.open();
    // Encoded a piece at a time, so that a long note is never held twice
    // over in bytes; the encoder carries a pair split between pieces.
    for (int at = 0; written && at < local.size(); at += ChunkChars) {
        const QByteArray bytes = encoder->fromUnicode(local.constData() + at, qMin<int>(ChunkChars, local.size() - at));
        written = save.device()->write(bytes) == bytes.size();
    }
    return !save.commit(written);
}
