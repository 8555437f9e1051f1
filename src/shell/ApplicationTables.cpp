// The application's tables: strings, icons, cursors, file names by type, the
// unit system and the default colours.
#include "shell/MPApplication.h"

#include "core/DefaultColors.h"

#include <QDir>
#include <QFileInfo>

void MPApplication::setEnglishOrMetric(bool value)
{
    // Setting the current value again emits nothing, so listeners hear of real changes only.
    if (value == useMetricUnits)
        return;
    // Stored before the signal goes out, so a directly connected slot already reads the new unit
    // system.
    useMetricUnits = value;
    emit unitSystemChanged();
}

QString MPApplication::getMenuString(MenuStrings::MenuStringId id) const
{
    return menuStrings->getString(id);
}

QString MPApplication::getMiscString(MiscStrings::MiscStringId id) const
{
    return miscStrings->getString(id);
}

QString MPApplication::getErrorString(ErrorStrings::ErrorStringId id) const
{
    return errorStrings->getString(id);
}

QIcon MPApplication::getMPIcon(MPIcons::IconId id) const
{
    return icons->getIcon(id);
}

QCursor MPApplication::getMPCursor(MPCursors::CursorId id) const
{
    return cursors->getCursor(id);
}

QString MPApplication::getFileExtension(FileTypes::FileTypeId id) const
{
    return fileTypes->getString(id);
}

FileTypes::FileTypeId MPApplication::checkFileExtension(const QString &extension,
                                                        FileTypes::FileTypeId defaultId) const
{
    return fileTypes->checkFileType(extension, defaultId);
}

bool MPApplication::recognizeFileExtension(const QString &extension) const
{
    return fileTypes->recognizeFileType(extension);
}

QString MPApplication::addFileExtension(const QString &name, FileTypes::FileTypeId id) const
{
    // The name is taken as it is: an extension it already has stays, and the new one follows it.
    return name + getMiscString(MiscStrings::Misc166) + getFileExtension(id);
}

QString MPApplication::replaceFileExtension(const QString &path, FileTypes::FileTypeId id) const
{
    const QFileInfo info(path);
    // Only the last suffix is replaced and the folder is kept: for "run.v2.dat" the base is
    // "run.v2".
    return info.dir().filePath(info.completeBaseName() + getMiscString(MiscStrings::Misc166) + getFileExtension(id));
}

void MPApplication::setDefaultColors(const QVector<QColor> &colors)
{
    // A list of any other length is ignored and the present colours stay, so this setter cannot
    // change the table's length to one getADefaultColor does not expect.
    if (colors.size() == DefaultColorCount)
        defaultColorTable = colors;
}
FileTypes::FileTypeId MPApplication::mapFileExtension(const QString &extension) const
{
    return fileTypes->getValue(extension);
}

QColor MPApplication::getADefaultColor(short index) const
{
    // An index out of range takes the nearest end: -3 gives the first colour, and
    // DefaultColorCount or more gives the last.
    return defaultColorTable.at(qBound<int>(0, index, DefaultColorCount - 1));
}
