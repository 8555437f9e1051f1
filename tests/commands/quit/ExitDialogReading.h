#pragma once

#include "commands/ExitDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QString>

// The six boxes of the Exit dialog, in the order of ExitSettings.
inline ExitSettings shownSettings(const ExitDialog &dialog)
{
    ExitSettings shown;
    bool *const fields[] = {&shown.data, &shown.plots, &shown.layout, &shown.macros, &shown.script, &shown.style};
    for (int i = 0; i < 6; ++i)
        *fields[i] = dialog.checkBox(i)->isChecked();
    return shown;
}

// A record from letters: D data, P plots, L layout, M macros, S script, T style.
inline ExitSettings settingsOf(const QString &letters)
{
    ExitSettings s;
    s.data = letters.contains('D');
    s.plots = letters.contains('P');
    s.layout = letters.contains('L');
    s.macros = letters.contains('M');
    s.script = letters.contains('S');
    s.style = letters.contains('T');
    return s;
}

inline QPushButton *dialogButton(ExitDialog &dialog, QDialogButtonBox::StandardButton which)
{
    return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(which);
}

// Failure output names the categories that are on.
inline char *toString(const ExitSettings &s)
{
    QString letters;
    const bool on[] = {s.data, s.plots, s.layout, s.macros, s.script, s.style};
    for (int i = 0; i < 6; ++i) {
        if (on[i])
            letters += QLatin1Char("DPLMST"[i]);
    }
    return qstrdup(qPrintable(QLatin1Char('"') + letters + QLatin1Char('"')));
}
