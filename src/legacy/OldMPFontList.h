#pragma once

#include <QString>
#include <QVector>

// The font table of the older file layouts: the families their records name
// by position. Only the list itself is kept here; each family appears once.
class OldMPFontList
{
public:
    void addFontListItem(const QString &family)
    {
        if (!families.contains(family))
            families.append(family);
    }
    void addFontListItem(const QVector<QString> &list)
    {
        for (const QString &family : list)
            addFontListItem(family);
    }
    QVector<QString> getFontFamilyList() const { return families; }
    bool isEmpty() const { return families.isEmpty(); }
    void clear() { families.clear(); }

    bool operator==(const OldMPFontList &other) const { return families == other.families; }
    bool operator!=(const OldMPFontList &other) const { return !(*this == other); }

private:
    QVector<QString> families;
};
