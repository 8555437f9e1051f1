#include "data/grid/WidestText.h"

#include <QtMath>

#include <algorithm>

namespace {

enum { Latin1 = 256, MeasuredTextLimit = 1 << 16, KeptFonts = 8 };

int fixed(qreal pixels)
{
    return qRound(pixels * 64);
}

// Printable Latin-1 characters; controls, tabs and the soft hyphen are laid
// out by rules of their own.
bool printableLatin1(ushort code)
{
    return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code < Latin1 && code != 0xAD);
}

// Everything of a font that moves a glyph: its key leaves out the spacing,
// kerning, hinting and fallback families.
QString fontIdentity(const QFont &font)
{
    const QChar sep(QLatin1Char('|'));
    return font.key() + sep + font.families().join(QLatin1Char(',')) + sep
           + QString::number(int(font.styleStrategy())) + sep + QString::number(int(font.hintingPreference())) + sep
           + QString::number(int(font.kerning())) + sep + QString::number(int(font.capitalization())) + sep
           + QString::number(int(font.letterSpacingType())) + sep + QString::number(font.letterSpacing()) + sep
           + QString::number(font.wordSpacing()) + sep + QString::number(font.stretch()) + sep
           + QString::number(int(font.overline()));
}

} // namespace

std::shared_ptr<WidestText::FontTables> WidestText::tablesFor(const QFont &font)
{
    // Measuring belongs to the thread that measures: each keeps its own
    // tables, the most recently used first.
    thread_local std::vector<KeptTables> kept;
    // Fonts that compare equal move every glyph alike: a window's columns,
    // fitted one after another in one font, skip the identity.
    auto use = [](std::vector<KeptTables>::iterator it) {
        std::rotate(kept.begin(), it, it + 1);
        return kept.front().tables;
    };
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->font == font)
            return use(it);
    const QString identity = fontIdentity(font);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->identity == identity) {
            it->font = font;
            return use(it);
        }
    }
    auto made = std::make_shared<FontTables>();
    made->glyphs.resize(Latin1);
    made->pairs.assign(size_t(Latin1) * Latin1, Unknown);
    if (kept.size() == KeptFonts)
        kept.pop_back();
    kept.insert(kept.begin(), KeptTables{font, identity, made});
    return made;
}

WidestText::WidestText(const QFont &font)
    : metrics(font), exact(font), tables(tablesFor(font)), glyphs(tables->glyphs), pairs(tables->pairs)
{
}

const WidestText::Glyph &WidestText::glyph(ushort code)
{
    Glyph &g = glyphs[code];
    if (g.state != Unknown)
        return g;
    g.state = Special;
    const QChar c(code);
    if (!printableLatin1(code) || !metrics.inFont(c))
        return g;
    const QRectF ink = exact.boundingRect(c);
    g.left = fixed(ink.x());
    g.right = g.left + fixed(ink.width());
    // The bounding box may step by another advance than the text's (a hinted,
    // whole-pixel one): read it from the glyph doubled.
    const QRectF twice = exact.boundingRect(QString(2, c));
    g.boxAdvance = fixed(twice.x()) + fixed(twice.width()) - g.right;
    // A glyph without ink (a space) gives its doubled box the size of a whole
    // pixel, not of its step: the glyphs after it would be placed wrongly.
    const bool inkless = g.right == g.left;
    const bool steps = !inkless || g.boxAdvance == fixed(exact.horizontalAdvance(c));
    // A glyph without advance is skipped by the layout's bounding box.
    if (g.boxAdvance > 0 && steps)
        g.state = Plain;
    return g;
}

bool WidestText::plainPair(ushort first, ushort second)
{
    State &state = pairs[size_t(first) * Latin1 + second];
    if (state == Unknown) {
        // The pair's box must be its two glyphs' boxes side by side: no
        // kerning or substituted glyph moves what is measured.
        const Glyph &a = glyphs[first];
        const Glyph &b = glyphs[second];
        const QChar both[2] = {QChar(first), QChar(second)};
        const QString pair(both, 2);
        const QRectF ink = exact.boundingRect(pair);
        const int left = std::min(a.left, a.boxAdvance + b.left);
        const int right = std::max(a.right, a.boxAdvance + b.right);
        // A ligature or a kerned pair may keep its box to the pixel and still
        // move every glyph after it: the pair must step as its glyphs do.
        const bool stepsAlone = fixed(exact.horizontalAdvance(pair)) ==
                                fixed(exact.horizontalAdvance(QString(QChar(first)))) +
                                    fixed(exact.horizontalAdvance(QString(QChar(second))));
        const bool plain = stepsAlone && fixed(ink.x()) == left && fixed(ink.width()) == right - left;
        state = plain ? Plain : Special;
    }
    return state == Plain;
}

void WidestText::measure(const QString &text)
{
    widest = std::max(widest, metrics.boundingRect(text).width());
}

void WidestText::add(const QString &text)
{
    const int n = text.size();
    if (n == 0)
        return;
    const QChar *chars = text.constData();
    bool plain = true;
    int position = 0;
    int left = 0, right = 0;
    for (int i = 0; i < n && plain; ++i) {
        const ushort code = chars[i].unicode();
        // Measured glyphs and pairs are read from the tables here; only the
        // first use of one goes to the font.
        if (code >= Latin1 || (glyphs[code].state != Plain && glyph(code).state != Plain)) {
            plain = false;
            break;
        }
        const Glyph &g = glyphs[code];
        if (i == 0) {
            left = g.left;
            right = g.right;
        } else {
            const ushort before = chars[i - 1].unicode();
            plain = pairs[size_t(before) * Latin1 + code] == Plain || plainPair(before, code);
            left = std::min(left, position + g.left);
            right = std::max(right, position + g.right);
        }
        position += g.boxAdvance;
    }
    if (plain) {
        // The geometry that decides the box: its extents and where they lie.
        const qint64 geometry = qint64((quint64(quint32(left)) << 32) | quint32(right));
        // Neighbouring cells mostly share one.
        if (geometry == lastGeometry && !geometries.isEmpty())
            return;
        lastGeometry = geometry;
        if (!geometries.contains(geometry)) {
            geometries.insert(geometry);
            measure(text);
        }
        return;
    }
    if (measuredTexts.contains(text))
        return;
    if (measuredTexts.size() < MeasuredTextLimit)
        measuredTexts.insert(text);
    measure(text);
}
