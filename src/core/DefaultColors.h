#pragma once

#include <QColor>
#include <QVector>

enum { DefaultColorCount = 72 };

// Empties the table and fills it with the 72 built-in colours.
void SetDefaultColorValues(QVector<QColor> &table);
