#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Texts of the program by id, filled once at construction and read-only afterwards.
class MenuStrings : public QObject
{
    Q_OBJECT
public:
    enum MenuStringId {
#include "resources/generated/MenuStringsIds.inc"
    };

    explicit MenuStrings(QObject *parent);
    ~MenuStrings() override;

    // The id's text, or a null string for an id without one.
    QString getString(MenuStringId id) const { return table.value(id); }

private:
    void fillTable();

    QHash<MenuStringId, QString> table;
};
