#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Texts of the program by id, filled once at construction and read-only afterwards.
class ErrorStrings : public QObject
{
    Q_OBJECT
public:
    enum ErrorStringId : int {
#include "resources/generated/ErrorStringsIds.inc"
    };

    explicit ErrorStrings(QObject *parent);
    ~ErrorStrings() override;

    // The id's text, or a null string for an id without one.
    QString getString(ErrorStringId id) const { return table.value(id); }

private:
    void fillTable();

    QHash<ErrorStringId, QString> table;
};
