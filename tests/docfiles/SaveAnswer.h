#pragma once

#include "docfiles/DocumentServices.h"

#include <QString>

// Answers the save dialog with a path and an entry, and counts the dialogs.
struct SaveAnswer {
    QString path;
    QString entry;
    int asked = 0;
    QString startPath;
    SaveAnswer(const QString &path, const QString &entry) : path(path), entry(entry)
    {
        setSaveFileDialogHook([this](const QString &start, const QString &, QString &selected) {
            ++asked;
            startPath = start;
            selected = this->entry;
            return this->path;
        });
    }
    ~SaveAnswer() { setSaveFileDialogHook(nullptr); }
    SaveAnswer(const SaveAnswer &) = delete;
    SaveAnswer &operator=(const SaveAnswer &) = delete;
};
