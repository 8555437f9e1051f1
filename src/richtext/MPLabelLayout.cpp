#include "richtext/MPLabel.h"

#include "core/Accessors.h"
#include "core/SteadyOutlines.h"
#include "richtext/SymbolMap.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QHash>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextLayout>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace
{

// The advance of a piece. A single character takes the glyph's advance
// directly, which is what shaping it alone gives, without building a text
// engine; spacing, capitals, marks, controls and surrogates still go through
// shaping, where they differ.
double pieceAdvance(const QFontMetricsF &metrics, const QFont &font, const QString &piece)
{
    if (piece.size() == 1) {
        const QChar c = piece.at(0);
        const bool plainGlyph = c.unicode() >= 0x20 && c.unicode() != 0x7f && c.unicode() != 0x9c &&
                                !c.isSurrogate() && c.category() != QChar::Mark_NonSpacing &&
                                c.category() != QChar::Mark_SpacingCombining && c.category() != QChar::Mark_Enclosing &&
                                c.category() != QChar::Other_Format && c.category() != QChar::Separator_Line &&
                                c.category() != QChar::Separator_Paragraph;
        if (plainGlyph && font.letterSpacing() == 0.0 && font.wordSpacing() == 0.0 &&
            font.capitalization() == QFont::MixedCase)
            return metrics.horizontalAdvance(c);
    }
    return metrics.horizontalAdvance(piece);
}

// The metrics and piece advances of a font follow from the font and the
// resolution of the device it is measured on alone. Labels, tables and pages
// repeat a few fonts (a cell's text and its superscript, say) and many texts:
// they take them from here instead of resolving the font and shaping the text
// again for every piece.
class FontMeasures
{
public:
    struct Known
    {
        QFont font;
        int dpi = -1;
        bool hasInfo = false;
        bool hasSpacing = false;
        LabelInfo info;
        double lineSpacing = 0.0;
        QHash<QString, double> advances;
        // The glyphs drawText would shape a piece into, on the baseline, once
        // a piece is drawn a second time; an empty run where the piece has to
        // go through drawText.
        struct Shaped
        {
            bool shaped = false;
            QGlyphRun run;
        };
        QHash<QString, Shaped> glyphs;
    };
    // The record of a font at a resolution, empty when new. A reference holds
    // only until the next call: the oldest record makes room for a new one.
    Known &at(const QFont &font, int dpi)
    {
        if (m_known[m_last].dpi == dpi && m_known[m_last].font == font)
            return m_known[m_last];
        for (int i = 0; i < Slots; ++i) {
            if (m_known[i].dpi == dpi && m_known[i].font == font) {
                m_last = i;
                return m_known[i];
            }
        }
        m_last = m_next;
        m_next = (m_next + 1) % Slots;
        Known &slot = m_known[m_last];
        slot.font = font;
        slot.dpi = dpi;
        slot.hasInfo = false;
        slot.hasSpacing = false;
        slot.advances.clear();
        slot.glyphs.clear();
        return slot;
    }

    enum { MaxTexts = 4096 };

private:
    // Each font of a label is one record per device: a label, its superscript
    // and alternate fonts on the screen and on the reference device take up to
    // six. With fewer records than a page's labels use, every paint measured
    // and shaped every piece again (12 labels with a superscript each: 0.39 ms
    // a paint against 0.16 ms with records for all).
    enum { Slots = 32 };
    Known m_known[Slots];
    int m_last = 0;
    int m_next = 0;
};

FontMeasures &fontMeasures()
{
    // Labels are laid out and drawn on the GUI thread only.
    static FontMeasures measures;
    return measures;
}

const QPaintDevice *measuredDevice(const QPainter *painter)
{
    return painter && painter->device() ? painter->device() : MPLabel::referenceDevice();
}

QFontMetricsF metricsOf(const QFont &font, const QPaintDevice *device)
{
    return QFontMetricsF(MPLabel::displayFont(font), device);
}

// What QFontMetricsF of the font on the device answers, known or measured.
LabelInfo knownInfo(const QFont &font, const QPaintDevice *device)
{
    FontMeasures::Known &known = fontMeasures().at(font, device->logicalDpiY());
    if (!known.hasInfo) {
        known.info = LabelInfo(metricsOf(font, device));
        known.hasInfo = true;
    }
    return known.info;
}

double knownLineSpacing(const QFont &font, const QPaintDevice *device)
{
    FontMeasures::Known &known = fontMeasures().at(font, device->logicalDpiY());
    if (!known.hasSpacing) {
        known.lineSpacing = metricsOf(font, device).lineSpacing();
        known.hasSpacing = true;
    }
    return known.lineSpacing;
}

// pieceAdvance of the piece in the font on the device.
double knownAdvance(const QFont &font, const QPaintDevice *device, const QString &piece)
{
    FontMeasures::Known &known = fontMeasures().at(font, device->logicalDpiY());
    const auto found = known.advances.constFind(piece);
    if (found != known.advances.constEnd())
        return found.value();
    if (known.advances.size() >= FontMeasures::MaxTexts)
        known.advances.clear();
    const double width = pieceAdvance(metricsOf(font, device), font, piece);
    known.advances.insert(piece, width);
    return width;
}

// The glyphs of a piece as drawText shapes them, placed from 0 on the
// baseline; empty when drawText does more than place them: text it lays out
// by direction, tabs or controls, glyphs from fallback fonts, decorations.
QGlyphRun shapedPiece(const QFont &font, const QPaintDevice *device, const QString &piece)
{
    for (const QChar c : piece) {
        if (c.unicode() < 0x20 || c.unicode() >= 0x0590 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
            return QGlyphRun();
    }
    if (font.underline() || font.overline() || font.strikeOut())
        return QGlyphRun();
    QTextLayout layout(piece, MPLabel::displayFont(font), const_cast<QPaintDevice *>(device));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid() || line.x() != 0.0)
        return QGlyphRun();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1)
        return QGlyphRun();
    QGlyphRun run = runs.first();
    QVector<QPointF> positions = run.positions();
    for (QPointF &p : positions) {
        p.ry() -= line.ascent();
        if (p.y() != 0.0)
            return QGlyphRun();
    }
    run.setPositions(positions);
    return run;
}

// drawText of a piece at a point, with its glyphs known from the last time:
// drawn unscaled by the raster engine from FreeType's glyphs, glyphs given at
// the point drawText starts from (whole 64ths, cut towards zero) land exactly
// where drawText puts them, and nothing needs to be shaped or resolved again.
// Anything else (other engines and font systems, transforms, an opaque text
// background, right-to-left painting, glyphs too large for the glyph cache,
// the left or top edge of the device) goes through drawText itself.
void drawPiece(QPainter *painter, const QPaintDevice *device, const QPointF &at, const QString &piece)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    Q_UNUSED(device);
    MPLabel::drawPieceText(painter, at, piece);
#else
    // The font drawText draws with.
    const QFont &font = painter->font();
    const QTransform &deviceTransform = painter->deviceTransform();
    const QPaintEngine *engine = painter->paintEngine();
    const QPointF onDevice = deviceTransform.map(at);
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * device->logicalDpiY() / 72.0;
    if (!engine || engine->type() != QPaintEngine::Raster || deviceTransform.type() > QTransform::TxTranslate ||
        painter->backgroundMode() != Qt::TransparentMode || painter->pen().style() == Qt::NoPen ||
        painter->layoutDirection() == Qt::RightToLeft || onDevice.x() < 1 || onDevice.y() < 1 || pixels > 48) {
        MPLabel::drawPieceText(painter, at, piece);
        return;
    }
    // A piece drawn once is only noted: shaping it for its glyphs pays from
    // the second drawing on.
    FontMeasures::Known &known = fontMeasures().at(font, device->logicalDpiY());
    auto found = known.glyphs.find(piece);
    if (found == known.glyphs.end()) {
        if (known.glyphs.size() >= FontMeasures::MaxTexts)
            known.glyphs.clear();
        known.glyphs.insert(piece, FontMeasures::Known::Shaped());
        painter->drawText(at, piece);
        return;
    }
    if (!found->shaped) {
        found->run = shapedPiece(font, device, piece);
        found->shaped = true;
    }
    if (found->run.glyphIndexes().isEmpty()) {
        painter->drawText(at, piece);
        return;
    }
    painter->drawGlyphRun(QPointF(double(int(at.x() * 64.0)) / 64.0, at.y()), found->run);
#endif
}

} // namespace

// Qt keeps a glyph's image at the font's own size on the device where the
// glyph is missing from every font, is a colour glyph or the painter scales
// the font down: a label of thousands of points drawn that way took
// gigabytes. Outlines cost what their path does at any size.
bool MPLabel::drawLargeText(QPainter *painter, const QPointF &at, const QString &piece)
{
    const QFont &font = painter->font();
    const QPaintDevice *device = painter->device();
    const double dpi = device ? device->logicalDpiY() : 72.0;
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72.0;
    if (!(pixels > MaxGlyphPixels))
        return false;
    if (painter->pen().style() == Qt::NoPen || piece.isEmpty())
        return true;
    QPainterPath path;
    path.addText(at, font, piece);
    painter->fillPath(path, painter->pen().brush());
    return true;
}

void MPLabel::drawPieceText(QPainter *painter, const QPointF &at, const QString &piece)
{
    if (drawLargeText(painter, at, piece))
        return;
    steadyOutlinesFor(*painter, piece);
    painter->drawText(at, piece);
}

const QPaintDevice *MPLabel::referenceDevice()
{
    // 72 dots per inch: a point is one pixel, the unit every frame assumes.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(72.0 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QFont MPLabel::displayFont(const QFont &font)
{
    if (!isMacOS() || font.family() != QLatin1String("Symbol") || !font.families().isEmpty())
        return font;
    // Where the Symbol font keeps its own encoding, the Unicode characters it
    // stands for are missing from it and Qt does not look elsewhere for a
    // symbol font: the label font supplies them.
    // The family as installed: a family list takes no aliases.
    static const QString labelFamily = QFontInfo(GetDefaultLabelFont()).family();
    QFont shown(font);
    shown.setFamilies({font.family(), labelFamily});
    return shown;
}

QFontMetricsF MPLabel::getFontMetrics(const QFont &font, QPainter *painter) const
{
    const QPaintDevice *device = painter && painter->device() ? painter->device() : referenceDevice();
    return QFontMetricsF(displayFont(font), device);
}

QFont MPLabel::getCurrentFont(QPainter *painter) const
{
    return painter ? painter->font() : currentFont;
}

void MPLabel::setCurrentFont(const QFont &font, QPainter *painter) const
{
    if (painter)
        painter->setFont(displayFont(font));
    else
        currentFont = displayFont(font);
    checkForSymbolFont(painter);
}

void MPLabel::checkForSymbolFont(QPainter *painter) const
{
    const QFont &font = painter ? painter->font() : currentFont;
    symbolFontActive = isMacOS() && font.family() == QLatin1String("Symbol");
}

QChar MPLabel::symbolMapped(QChar c) const
{
    return symbolFontActive ? GetSymbolMap().mapChar(c) : c;
}

QFont MPLabel::getAltFont(const QFont &font) const
{
    QFont alt(altFontFamily);
    alt.setPointSizeF(std::max(1.0, font.pointSizeF()));
    alt.setStyle(font.style() != QFont::StyleNormal ? QFont::StyleItalic : QFont::StyleNormal);
    alt.setWeight(font.weight() >= 58 ? 75 : 50);
    alt.setUnderline(font.underline());
    return alt;
}

QFont MPLabel::getSubSupFont(const QFont &font, double factor) const
{
    QFont shifted(font);
    shifted.setPointSizeF(std::max(1.0, getSubSupSize(font, factor)));
    return shifted;
}

double MPLabel::getSubSupSize(const QFont &font, double factor) const
{
    return font.pointSizeF() * subSuperScaling * factor;
}

int MPLabel::getLineCount(QVector<int> &lineStarts) const
{
    const int n = text.size();
    if (n == 0)
        return lineStarts.size();
    const QChar *chars = text.constData();
    int lines = 1;
    for (int i = 0; i < n; ++i) {
        if (chars[i] == QLatin1Char('\n')) {
            ++lines;
        } else if (chars[i] == QLatin1Char('\\') && i + 1 < n && chars[i + 1] == QLatin1Char('r')) {
            ++lines;
            ++i;
        }
    }
    // Breaks at the very end make no further lines.
    for (int j = n - 1; lines > 1 && j >= 0;) {
        if (chars[j] == QLatin1Char('\n')) {
            --lines;
            j -= 1;
        } else if (chars[j] == QLatin1Char('r') && j >= 1 && chars[j - 1] == QLatin1Char('\\')) {
            --lines;
            j -= 2;
        } else {
            break;
        }
    }
    lineStarts.resize(lines);
    lineStarts[0] = 0;
    int filled = 1;
    for (int i = 0; i < n && filled < lines; ++i) {
        if (chars[i] == QLatin1Char('\n')) {
            lineStarts[filled++] = i + 1;
        } else if (chars[i] == QLatin1Char('\\') && i + 1 < n && chars[i + 1] == QLatin1Char('r')) {
            lineStarts[filled++] = i + 2;
            ++i;
        }
    }
    return lines;
}

int MPLabel::getNumCharInLine(int line, const QVector<int> &lineStarts) const
{
    if (line < 0 || line >= lineStarts.size())
        return 0;
    const int end = line + 1 < lineStarts.size() ? lineStarts.at(line + 1) : text.size();
    return std::max(0, end - lineStarts.at(line));
}

int MPLabel::getVisibleLength(int line, const QVector<int> &lineStarts) const
{
    int length = getNumCharInLine(line, lineStarts);
    if (length == 0)
        return 0;
    const int start = lineStarts.at(line);
    if (line + 1 < lineStarts.size())
        return std::max(0, length - (text.at(start + length - 1) == QLatin1Char('\n') ? 1 : 2));
    while (length > 0) {
        if (text.at(start + length - 1) == QLatin1Char('\n'))
            length -= 1;
        else if (length >= 2 && text.at(start + length - 1) == QLatin1Char('r')
                 && text.at(start + length - 2) == QLatin1Char('\\'))
            length -= 2;
        else
            break;
    }
    return length;
}

double MPLabel::measureLabel(QPainter *painter, LabelInfo *info) const
{
    // Without a painter the result depends only on the label's own values.
    MeasureMemo &m = measureMemo;
    // Texts still shared with the memo are equal without comparing them.
    if (!painter && m.valid && m.textScale == textScale && m.superOffset == superScriptOffset &&
        m.subOffset == subScriptOffset && m.scaling == subSuperScaling &&
        (m.text.isSharedWith(text) || m.text == text) && m.runs == styleRuns &&
        (m.altFamily.isSharedWith(altFontFamily) || m.altFamily == altFontFamily)) {
        if (info)
            *info = m.info;
        currentFont = m.font;
        symbolFontActive = m.symbolFont;
        return m.width;
    }
    LabelInfo measured;
    const double width = measureLabelNow(painter, &measured);
    if (info)
        *info = measured;
    if (!painter) {
        m.valid = true;
        m.text = text;
        m.runs = styleRuns;
        m.textScale = textScale;
        m.superOffset = superScriptOffset;
        m.subOffset = subScriptOffset;
        m.scaling = subSuperScaling;
        m.altFamily = altFontFamily;
        m.width = width;
        m.info = measured;
        m.font = currentFont;
        m.symbolFont = symbolFontActive;
    }
    return width;
}

double MPLabel::measureLabelNow(QPainter *painter, LabelInfo *info) const
{
    const QFont painterFont = painter ? painter->font() : QFont();
    QVector<int> lineStarts;
    const int lines = text.isEmpty() ? 0 : getLineCount(lineStarts);
    double width = 0.0;
    if (lines == 0) {
        // An empty label keeps the height of the font it starts with.
        applyStyle(painter, 0);
        if (info)
            info->setAllValues(getFontMetrics(getCurrentFont(painter), painter), false);
    } else {
        LabelInfo lineInfo;
        for (int line = 0; line < lines; ++line) {
            const double lineWidth = getLineFontInfo(painter, lineStarts.at(line), getVisibleLength(line, lineStarts),
                                                     &lineInfo);
            width = std::max(width, lineWidth);
            if (!info)
                continue;
            if (line == 0)
                info->setAllValues(lineInfo, false);
            else
                info->descent += lineInfo.lineSpacing();
        }
    }
    if (painter)
        painter->setFont(painterFont);
    return width;
}

int MPLabel::getLabelFontInfo(QPainter *painter, LabelInfo *info) const
{
    return roundedWidth(measureLabel(painter, info));
}

int MPLabel::roundedWidth(double width)
{
    return int(std::ceil(width - 1e-9));
}

double MPLabel::getLineFontInfo(QPainter *painter, int start, int length, LabelInfo *info) const
{
    return lineFontInfo(painter, start, length, info, true);
}

double MPLabel::lineFontInfo(QPainter *painter, int start, int length, LabelInfo *info, bool withWidth) const
{
    const int lineEnd = std::min(start + std::max(0, length), int(text.size()));
    const int first = getRunIndexFromOffset(start);
    const int last = styleRuns.isEmpty() ? (lineEnd > 0 ? 0 : -1) : lastRunBefore(start + length);
    if (last < first)
        return 0.0;
    LineOptions state;
    double width = 0.0;
    int position = start;
    for (int i = first; i <= last; ++i) {
        const int pieceStart = std::max(position, clampedStart(i));
        const int pieceEnd = std::max(pieceStart, i == last ? lineEnd : std::min(lineEnd, clampedStart(i + 1)));
        applyStyle(painter, getStyleRun(i));
        LabelInfo pieceInfo;
        if (pieceEnd == pieceStart) {
            if (info)
                pieceInfo.setAllValues(knownInfo(getCurrentFont(painter), measuredDevice(painter)), false);
        } else {
            width += runFontInfo(painter, pieceStart, pieceEnd - pieceStart, state, info ? &pieceInfo : nullptr,
                                 withWidth);
        }
        if (info)
            info->setAllValues(pieceInfo, i != first);
        position = pieceEnd;
    }
    return width;
}

QString MPLabel::plainPieceText(int start, int end, bool &hasShiftOrAlt, bool &hasEscapes) const
{
    hasShiftOrAlt = false;
    hasEscapes = false;
    QString plain;
    plain.reserve(end - start);
    const int n = text.size();
    const QChar *chars = text.constData();
    for (int i = start; i < end; ++i) {
        if (chars[i] != QLatin1Char('\\')) {
            plain += symbolMapped(chars[i]);
            continue;
        }
        // The pair may reach into the next run; it still belongs to this one.
        if (i + 1 >= n)
            break;
        const QChar next = chars[++i];
        if (next == QLatin1Char('\\')) {
            plain += next;
        } else if (next == QLatin1Char('u') || next == QLatin1Char('d') || next == QLatin1Char('f')) {
            hasShiftOrAlt = true;
            hasEscapes = true;
        } else if (next == QLatin1Char('n')) {
            hasEscapes = true;
        }
    }
    return plain;
}

double MPLabel::getRunFontInfo(QPainter *painter, int start, int length, LineOptions &state, LabelInfo *info) const
{
    return runFontInfo(painter, start, length, state, info, true);
}

double MPLabel::runFontInfo(QPainter *painter, int start, int length, LineOptions &state, LabelInfo *info,
                            bool withWidth) const
{
    checkForSymbolFont(painter);
    const int end = std::min(start + std::max(0, length), int(text.size()));
    start = std::clamp(start, 0, end);
    bool hasShiftOrAlt = false, hasEscapes = false;
    const QString plain = plainPieceText(start, end, hasShiftOrAlt, hasEscapes);
    const QFont font = getCurrentFont(painter);
    const QPaintDevice *device = measuredDevice(painter);
    if (info) {
        bool hasUp = false, hasDown = false, hasAlt = false;
        for (int i = start; i + 1 < text.size() && i < end; ++i) {
            if (text.at(i) != QLatin1Char('\\'))
                continue;
            const QChar next = text.at(++i);
            hasUp = hasUp || next == QLatin1Char('u');
            hasDown = hasDown || next == QLatin1Char('d');
            hasAlt = hasAlt || next == QLatin1Char('f');
        }
        info->setAllValues(knownInfo(font, device), false);
        if (hasAlt || state.isAltFontOn()) {
            const LabelInfo alt = knownInfo(getAltFont(font), device);
            info->setAscent(alt.ascent, true);
            info->setDescent(alt.descent, true);
        }
        if (hasUp || hasDown || state.isSuperscript() || state.isSubscript()) {
            const LabelInfo shifted = knownInfo(getSubSupFont(font, 1.0), device);
            if (hasUp || state.isSuperscript()) {
                const double spacing = info->lineSpacing();
                info->ascent += std::max(0.0, spacing * superScriptOffset + shifted.ascent - info->ascent);
            }
            if (hasDown || state.isSubscript()) {
                const double spacing = info->lineSpacing();
                info->descent += std::max(0.0, spacing * subScriptOffset + shifted.descent - info->descent);
                const double lowered = info->lineSpacing() * subScriptOffset;
                info->ascent += std::max(0.0, shifted.ascent - info->ascent - lowered);
            }
        }
    }
    if (!state.hasShift() && !state.isAltFontOn() && !hasShiftOrAlt) {
        if (!withWidth)
            return 0.0;
        return knownAdvance(font, device, plain);
    }
    if (!withWidth) {
        advanceEscapeState(state, start, end);
        return 0.0;
    }
    return walkEscapedPiece(painter, state, nullptr, start, end);
}

void MPLabel::advanceEscapeState(LineOptions &state, int start, int end) const
{
    // The state changes walkEscapedPiece makes while measuring, and no more.
    const int n = text.size();
    const QChar *chars = text.constData();
    for (int i = start; i < end; ++i) {
        if (chars[i] != QLatin1Char('\\'))
            continue;
        if (i + 1 >= n)
            break;
        switch (chars[++i].unicode()) {
        case 'u':
            state.baselineShift = 1.0;
            break;
        case 'd':
            state.baselineShift = -1.0;
            break;
        case 'f':
            state.altFontOn = 1.0;
            break;
        case 'n':
            state.baselineShift = 0.0;
            state.altFontOn = 0.0;
            break;
        default:
            break;
        }
    }
}

double MPLabel::walkEscapedPiece(QPainter *painter, LineOptions &state, QPointF *pen, int start, int end,
                                 bool penAfter) const
{
    const bool drawing = pen != nullptr;
    const QPaintDevice *device = measuredDevice(painter);
    const QFont base = getCurrentFont(painter);
    // The alternate font only when a piece asks for it.
    std::optional<QFont> altFont;
    const auto alt = [&]() -> const QFont & {
        if (!altFont)
            altFont.emplace(getAltFont(base));
        return *altFont;
    };
    double superShift = 1.0, subShift = -1.0;
    if (drawing) {
        const double spacing = knownLineSpacing(base, device);
        superShift = -std::max(1.0, superScriptOffset * spacing);
        subShift = std::max(1.0, subScriptOffset * spacing);
    }
    if (state.isAltFontOn())
        setCurrentFont(alt(), painter);
    if (state.hasShift())
        setCurrentFont(getSubSupFont(getCurrentFont(painter), 1.0), painter);

    QFont font = getCurrentFont(painter);
    auto changeFont = [&](const QFont &next) {
        setCurrentFont(next, painter);
        font = next;
    };
    QString pending;
    double width = 0.0;
    auto flush = [&](bool last) {
        if (pending.isEmpty())
            return;
        if (drawing) {
            const double shift = state.hasShift() ? state.baselineShift : 0.0;
            drawPiece(painter, device, QPointF(pen->x(), pen->y() + shift), pending);
            if (!last || penAfter) {
                const double advance = knownAdvance(font, device, pending);
                pen->rx() += advance;
                width += advance;
            }
        } else {
            width += knownAdvance(font, device, pending);
        }
        pending.clear();
    };

    const int n = text.size();
    const QChar *chars = text.constData();
    for (int i = start; i < end; ++i) {
        if (chars[i] != QLatin1Char('\\')) {
            pending += symbolMapped(chars[i]);
            continue;
        }
        if (i + 1 >= n)
            break;
        flush(false);
        const QChar next = chars[++i];
        switch (next.unicode()) {
        case '\\':
            pending += next;
            break;
        case 'd':
        case 'u':
            state.baselineShift = next == QLatin1Char('u') ? superShift : subShift;
            changeFont(getSubSupFont(state.isAltFontOn() ? alt() : base, 1.0));
            break;
        case 'f':
            if (!state.isAltFontOn()) {
                state.altFontOn = 1.0;
                changeFont(getAltFont(getCurrentFont(painter)));
            }
            break;
        case 'n':
            if (state.hasShift() || state.isAltFontOn()) {
                changeFont(base);
                state.baselineShift = 0.0;
                state.altFontOn = 0.0;
            }
            break;
        default:
            break;
        }
    }
    flush(true);
    if (state.hasShift() || state.isAltFontOn())
        setCurrentFont(base, painter);
    return width;
}
