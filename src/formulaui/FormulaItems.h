#pragma once

#include <QString>
#include <QVector>

// One entry of the Formula Entry window's insertion menus: the menu text, the
// text put at the cursor, and where the cursor goes relative to the end of
// that text (0 after it, -1 before its last character).
struct FunctionItemDef {
    QString name;
    QString insertText;
    int cursorOffset = 0;
};

// The five fixed insertion tables, built once and never changed.
const QVector<FunctionItemDef> &operatorItems();
const QVector<FunctionItemDef> &functionItems();
const QVector<FunctionItemDef> &statisticsItems();
const QVector<FunctionItemDef> &curveFitItems();
const QVector<FunctionItemDef> &specialItems();

// The Library menu's entries for macro names: "name()" with the cursor
// between the parentheses.
QVector<FunctionItemDef> libraryItems(const QStringList &names);
