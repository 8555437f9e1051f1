/*
 * Builds the table that links file-type ids with extensions and searches it backwards, from
 * extension to id. The position of an extension in the list is its id.
 */
#include "resources/FileTypes.h"

FileTypes::FileTypes(QObject *parent) : QObject(parent)
{
    // Must keep the order of FileTypeId: entry 3 is "qda", so DataFile (3) gets that extension.
    static const char *const extensions[] = {"txt", "csv", "dat", "qda", "qpc", "eqn", "qpl", "qsc",
                                             "qst", "qct", "xls", "xl3", "xl4", "xl5", "xl8", "xlsx",
                                             "pict", "pct", "eps", "epsf", "bmp", "gif", "jpg", "jpeg",
                                             "tif", "tiff", "png", "wmf", "emf", "svg", "pdf", "qprf"};
    // Catches a missing or surplus extension at compile time, but not two that have changed
    // places.
    static_assert(sizeof(extensions) / sizeof(extensions[0]) == NoFileType, "one extension per file type");
    for (int id = 0; id < NoFileType; ++id)
        table.insert(static_cast<FileTypeId>(id), tr(extensions[id]));
}

FileTypes::~FileTypes() = default;

FileTypes::FileTypeId FileTypes::checkFileType(const QString &extension, FileTypeId defaultId) const
{
    // The hash has no fixed order, which does not matter because no extension is listed twice.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (it.value() == extension)
            return it.key();
    }
    return defaultId;
}
