#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// The widest bounding rectangle among many texts in one font, as
// QFontMetrics::boundingRect measures them, without measuring every text.
//
// Texts of Latin-1 characters whose neighbouring pairs the font boxes and
// steps as the two glyphs side by side have a width that follows from the
// glyphs' advances and ink extents alone; such texts are grouped by that geometry and
// one text of each group is measured. Any other text is measured itself, once
// per distinct text.
//
// What the glyphs and pairs of a font measured holds for every later text in
// that font: it is kept for the next columns fitted in the same font (a
// window's columns mostly share one), so that each column measures only the
// glyphs and pairs no column before it used.
class WidestText
{
public:
    explicit WidestText(const QFont &font);

    void add(const QString &text);
    // The widest measured width; 0 when no text was added.
    int width() const { return widest; }

private:
    enum State : std::uint8_t { Unknown, Plain, Special };
    struct Glyph {
        State state = Unknown;
        // In 1/64 pixel, as the font engine keeps them.
        int boxAdvance = 0;
        int left = 0;
        int right = 0;
    };
    // The glyphs of Latin-1 and their pairs, as far as measured.
    struct FontTables {
        std::vector<Glyph> glyphs;
        std::vector<State> pairs;
    };
    // The tables of a recently used font, with the font they were last asked for.
    struct KeptTables {
        QFont font;
        QString identity;
        std::shared_ptr<FontTables> tables;
    };
    static std::shared_ptr<FontTables> tablesFor(const QFont &font);

    const Glyph &glyph(ushort code);
    bool plainPair(ushort first, ushort second);
    void measure(const QString &text);

    QFontMetrics metrics;
    QFontMetricsF exact;
    std::shared_ptr<FontTables> tables;
    std::vector<Glyph> &glyphs;
    std::vector<State> &pairs;
    QSet<qint64> geometries;
    qint64 lastGeometry = 0;
    QSet<QString> measuredTexts;
    int widest = 0;
};
