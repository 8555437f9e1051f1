#pragma once

#include "docfiles/DocumentServices.h"
#include "resources/FileTypes.h"

#include <QString>
#include <QVector>

// The filter strings of the open and save dialogs, built at every call from
// the file-type table and the string table.
QString buildFilterSection(const FileTypes::FileTypeId *types, int count);
QString buildAllFilesFilter();
QString buildOpenFileFilterList(MP::FileGroups group);
QString buildTextOpenFilterList();
QString buildMacroOpenFilterList();
QString buildStyleOpenFilterList();
QString buildScriptOpenFilterList();
QString buildMergeDataFilterList();
QString buildNoteFilterList();
QString buildColorPaletteFilterList();
QString buildDefaultOpenFilterList();
QVector<QString> buildNoteVectorList();
QVector<QString> buildNoteSaveList();
QVector<QString> buildSaveDataFilterList();
QVector<QString> buildSavePlotFilterList();
QVector<QString> buildSaveLayoutFilterList();
// The entries joined for a dialog.
QString mergeFilterList(const QVector<QString> &list);
// The index of the last entry equal to the selected one; -1 for none or an empty text.
int matchSelectedFilter(const QString &selected, const QVector<QString> &list);

// The entry of the joined filters (entries parted by ";;") that is shown
// under the given name, with or without its patterns; the name itself when
// none is.
QString filterEntryNamed(const QString &filters, const QString &shown);

// The extension of a filter entry's first pattern ("qda" of "Data (*.qda)"),
// empty for an entry of every file or of no single extension.
QString filterExtension(const QString &filter);
// A name typed without an extension takes the chosen entry's; a name with
// one keeps it.
QString withFilterExtension(const QString &path, const QString &filter);

// The entries of the data save list, by index.
enum DataSaveEntry {
    DataSaveNative = 0,
    DataSaveTab = 1,
    DataSaveComma = 2,
    DataSaveUtf8 = 3,
    DataSaveUtf16 = 4,
    DataSaveOldNative = 5
};
