#pragma once

#include <QChar>
#include <QHash>

// Texts written for the classic Symbol font keep Latin codes ("a" for alpha);
// a run in that font is drawn and measured through this table so that the
// Unicode character the code stands for is what appears.
class SymbolMap
{
public:
    SymbolMap();
    virtual ~SymbolMap();

    // The Unicode character for a Symbol code; any other character unchanged.
    QChar mapChar(QChar c) const;
    int size() const { return table.size(); }

private:
    QHash<ushort, ushort> table;
};

// The program's one table, built on first use and kept until the program ends.
const SymbolMap &GetSymbolMap();
