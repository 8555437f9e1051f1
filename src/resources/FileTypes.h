/*
 * Keeps one table of extensions by id and answers questions in both directions. An id is looked up
 * directly, while an extension goes through checkFileType, on which the other two searches rest.
 */
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// File-name extensions (without the dot, lower case) by file-type id.
class FileTypes : public QObject
{
    Q_OBJECT
public:
    // The values are positions in the extension list of the constructor, so they must run from 0
    // without gaps. NoFileType comes last and doubles as the number of types.
    enum FileTypeId {
        Text = 0,
        CommaSeparated = 1,
        TextData = 2,
        DataFile = 3,
        PlotFile = 4,
        MacroFile = 5,
        LayoutFile = 6,
        PlotScriptFile = 7,
        StyleFile = 8,
        ColorPaletteFile = 9,
        Excel = 10,
        Excel3 = 11,
        Excel4 = 12,
        Excel5 = 13,
        Excel8 = 14,
        ExcelXlsx = 15,
        Pict = 16,
        Pct = 17,
        Eps = 18,
        Epsf = 19,
        Bmp = 20,
        Gif = 21,
        Jpg = 22,
        Jpeg = 23,
        Tif = 24,
        Tiff = 25,
        Png = 26,
        Wmf = 27,
        Emf = 28,
        Svg = 29,
        Pdf = 30,
        PreferencesFile = 31,
        NoFileType = 32
    };

    explicit FileTypes(QObject *parent);
    ~FileTypes() override;

    // Gives a null string for NoFileType, which has no entry.
    QString getString(FileTypeId id) const { return table.value(id); }
    // The id whose extension equals the text exactly (case-sensitive), or NoFileType.
    FileTypeId getValue(const QString &extension) const { return checkFileType(extension, NoFileType); }
    // Returns defaultId if no extension matches. The text must come without a dot and in lower
    // case: "TXT" is not found.
    FileTypeId checkFileType(const QString &extension, FileTypeId defaultId) const;
    // True exactly when the extension is one of those in the table.
    bool recognizeFileType(const QString &extension) const { return getValue(extension) != NoFileType; }

private:
    QHash<FileTypeId, QString> table;
};
