#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Texts of the program by id, filled once at construction and read-only afterwards.
class MiscStrings : public QObject
{
    Q_OBJECT
public:
    enum MiscStringId : int {
#include "resources/generated/MiscStringsIds.inc"
    };

    explicit MiscStrings(QObject *parent);
    ~MiscStrings() override;

    // The id's text, or a null string for an id without one.
    QString getString(MiscStringId id) const { return table.value(id); }

private:
    void fillTable();

    QHash<MiscStringId, QString> table;
};
