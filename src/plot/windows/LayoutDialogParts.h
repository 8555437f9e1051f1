#pragma once

#include <QLabel>
#include <QLineEdit>

// Named labels and edits of the layout dialogs' forms.
namespace LayoutDialogParts
{

inline QLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

inline QLineEdit *edit(const char *name, int minimumWidth, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(minimumWidth);
    return e;
}

} // namespace LayoutDialogParts
