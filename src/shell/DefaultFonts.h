#pragma once

#include <QFont>

// The seven default fonts taken from the system at start-up.
class DefaultFonts
{
public:
    enum Entry { General = 0, Title = 1, Fixed = 2, SmallestReadable = 3, Symbol = 4, Alternate = 5, Arial = 6, Count = 7 };

    QFont fonts[Count];

    const QFont &font(Entry e) const { return fonts[e]; }
    const QFont &symbolFont() const { return fonts[Symbol]; }
};

void SetDefaultFonts(DefaultFonts &fonts);
// A copy of the font with leading '.' characters dropped from its family name.
QFont ValidateSystemFont(const QFont &font);
