/*
 * Draws a label's styled text and works out its frame and size. Both public draw calls end in one
 * routine that places the lines around the anchor, cuts each line into pieces by style run, and
 * draws a piece either as plain text or by walking its backslash escapes. An escape state lives
 * for one line and passes from piece to piece. The member textScale holds the drawing scale while
 * a label is drawn, and fonts and frame margins read it.
 */
#include "richtext/MPLabel.h"

#include "core/ColorIndexes.h"
#include "core/PainterSaver.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

void MPLabel::applyStyle(QPainter *painter, const QVector<QColor> &colors, const MPStyleRun &run) const
{
    // A run with colour -1 leaves the pen alone, so it keeps the colour of the run drawn before
    // it.
    if (painter && run.color != -1) {
        QPen pen = painter->pen();
        pen.setColor(getColor(colors, run.color, MP::BlackColor));
        painter->setPen(pen);
    }
    applyStyle(painter, run);
}

void MPLabel::applyStyle(QPainter *painter, const MPStyleRun &run) const
{
    // The scaled size is held at 1 point or more: 10 points at scale 0.05 would be 0.5 and becomes
    // 1.
    if (textScale == 1.0) {
        setCurrentFont(run.font, painter);
        return;
    }
    QFont scaled(run.font);
    scaled.setPointSizeF(std::max(1.0, run.font.pointSizeF() * textScale));
    setCurrentFont(scaled, painter);
}

void MPLabel::applyStyle(QPainter *painter, int runIndex) const
{
    applyStyle(painter, getStyleRun(runIndex));
}

void MPLabel::applyStyle(QPainter *painter, const QVector<QColor> &colors, int runIndex) const
{
    applyStyle(painter, colors, getStyleRun(runIndex));
}

double MPLabel::getAngle(int rotation)
{
    // Negative angles turn the text counterclockwise, since y grows downwards. Values outside 1 to
    // 3 mean no rotation.
    switch (rotation) {
    case 1:
        return -90.0;
    case 2:
        return -180.0;
    case 3:
        return -270.0;
    default:
        return 0.0;
    }
}

void MPLabel::adjustLableOffset(QPointF &point, int width, int justification)
{
    // 1 puts the right end of the text at the point, 2 its middle: a width of 25 moves x by 25 or
    // 12.5.
    if (justification == 1)
        point.rx() -= width;
    else if (justification == 2)
        point.rx() -= width / 2.0;
}

void MPLabel::drawLabel(QPainter *painter, const QVector<QColor> &colors, const QPointF &anchor, int justification,
                        int rotation, double scale)
{
    drawLabelLines(painter, colors, anchor, justification, rotation, scale, nullptr);
}

// The given width must already include the scale. It is used for right-aligned or centred labels
// of one line; labels with more lines are measured line by line.
void MPLabel::drawMeasuredLabel(QPainter *painter, const QVector<QColor> &colors, const QPointF &anchor,
                                int justification, int rotation, double scale, double measuredWidth)
{
    drawLabelLines(painter, colors, anchor, justification, rotation, scale, &measuredWidth);
}

void MPLabel::drawLabelLines(QPainter *painter, const QVector<QColor> &colors, const QPointF &anchor,
                             int justification, int rotation, double scale, const double *measuredWidth)
{
    // Must be set before anything is measured or drawn, and goes back to 1.0 on both ways out, so
    // later measuring is unscaled.
    textScale = scale;
    if (text.isEmpty() || !painter) {
        textScale = 1.0;
        return;
    }
    PainterSaver saver(painter, true);
    // Moving the origin before rotating makes the text turn about the anchor.
    painter->translate(anchor);
    if (rotation >= 1 && rotation <= 3)
        painter->rotate(getAngle(rotation));

    QVector<int> lineStarts;
    const int lines = getLineCount(lineStarts);
    // An empty line that starts where a run starts leaves the metrics of the
    // line before it in place, so one record serves every line.
    LabelInfo lineInfo;
    LabelInfo previous;
    // This is a baseline: the first line's sits on the anchor, and later ones move down by the
    // previous drop plus their own ascent.
    double y = 0.0;
    for (int line = 0; line < lines; ++line) {
        const int start = lineStarts.at(line);
        const int length = getVisibleLength(line, lineStarts);
        // A left-aligned line needs the metrics alone, not its width; a label
        // of one line needs no metrics, and its width may be known already.
        const bool aligned = justification == 1 || justification == 2;
        double width = 0.0;
        if (lines > 1 || (aligned && !measuredWidth))
            width = lineFontInfo(painter, start, length, &lineInfo, aligned);
        else if (aligned)
            width = *measuredWidth;
        if (line > 0)
            y += previous.drop() + lineInfo.ascent;
        // An empty line draws nothing but has already moved y, so its gap stays.
        if (length != 0) {
            const double x = justification == 1 ? -width : (justification == 2 ? -width / 2.0 : 0.0);
            QPointF pen(x, y);
            drawLinePieces(painter, colors, pen, start, length, false);
        }
        previous = lineInfo;
    }
    saver.restore();
    textScale = 1.0;
}

// Leaves pen behind the drawn text, and the painter with the last run's font and colour, as
// nothing is saved here.
void MPLabel::drawLine(QPainter *painter, const QVector<QColor> &colors, QPointF &pen, int start, int length) const
{
    drawLinePieces(painter, colors, pen, start, length, true);
}

void MPLabel::drawLinePieces(QPainter *painter, const QVector<QColor> &colors, QPointF &pen, int start, int length,
                             bool penAfter) const
{
    const int lineEnd = std::min(start + std::max(0, length), int(text.size()));
    const int first = getRunIndexFromOffset(start);
    const int last = styleRuns.isEmpty() ? (lineEnd > 0 ? 0 : -1) : lastRunBefore(start + length);
    LineOptions state;
    int position = start;
    for (int i = first; i <= last; ++i) {
        // For a line from 5 to 12 with runs starting at 0 and 8, the pieces are 5 to 8 and 8 to
        // 12. The outer max keeps a piece from getting a negative length.
        const int pieceStart = std::max(position, clampedStart(i));
        const int pieceEnd = std::max(pieceStart, i == last ? lineEnd : std::min(lineEnd, clampedStart(i + 1)));
        // Applied even when the piece is empty, because its colour carries over to following runs
        // that set none.
        applyStyle(painter, colors, getStyleRun(i));
        if (pieceEnd > pieceStart)
            drawRunPiece(painter, state, pen, pieceStart, pieceEnd - pieceStart, penAfter || i != last);
        position = pieceEnd;
    }
}

void MPLabel::drawRun(QPainter *painter, LineOptions &state, QPointF &pen, int start, int length) const
{
    drawRunPiece(painter, state, pen, start, length, true);
}

void MPLabel::drawRunPiece(QPainter *painter, LineOptions &state, QPointF &pen, int start, int length,
                           bool penAfter) const
{
    // Sets the flag by which plainPieceText maps symbol characters, so it has to come first.
    checkForSymbolFont(painter);
    // Cuts the range to the text: with 10 characters, start 8 and length 5 end at 10.
    const int end = std::min(start + std::max(0, length), int(text.size()));
    start = std::clamp(start, 0, end);
    bool hasShiftOrAlt = false, hasEscapes = false;
    const QString plain = plainPieceText(start, end, hasShiftOrAlt, hasEscapes);
    // A shift or alternate font left on by an earlier piece also needs the walk, even if this
    // piece has no escapes. A doubled backslash does not count as one; it is already a single
    // character in plain.
    if (!state.hasShift() && !state.isAltFontOn() && !hasEscapes) {
        drawPieceText(painter, pen, plain);
        if (penAfter)
            pen.rx() += getFontMetrics(painter->font(), painter).horizontalAdvance(plain);
        return;
    }
    // Draws, moves pen and updates state for the next piece.
    walkEscapedPiece(painter, state, &pen, start, end, penAfter);
}

QRectF MPLabel::getFrame(QPainter *painter, int justification) const
{
    return getFrame(QPointF(0.0, 0.0), painter, justification);
}

QRectF MPLabel::getFrame(const QPointF &anchor, QPainter *painter, int justification) const
{
    LabelInfo info;
    return getFrame(anchor, info, painter, justification);
}

QRectF MPLabel::getFrame(const QPointF &anchor, LabelInfo &info, QPainter *painter, int justification) const
{
    // The frame is whole device units wide, as the label's size is.
    return getFrame(anchor, info, getLabelFontInfo(painter, &info), justification);
}

QRectF MPLabel::getFrame(const QPointF &anchor, LabelInfo &info, double width, int justification) const
{
    // The margin is at least one unit and grows with scales above 1.
    const double margin = std::max(textScale, 1.0);
    // Changes the caller's info too, so its descent comes back with the margin included.
    info.descent += margin;
    double left = -margin;
    if (justification == 1)
        left -= width;
    else if (justification == 2)
        left -= width / 2.0;
    // Centred, with width 40, ascent 10, descent 3 and margin 1, the frame starts at -21, -10 from
    // the anchor and is 41 by 14. The margin lies on the left and below.
    return QRectF(anchor.x() + left, anchor.y() - info.ascent, width + margin, info.ascent + info.descent);
}

QSize MPLabel::getSize(QPainter *painter, int horizontalMargin, int verticalMargin) const
{
    LabelInfo info;
    const int width = getLabelFontInfo(painter, &info);
    return sizeFromMetrics(info, width, horizontalMargin, verticalMargin);
}

QSize MPLabel::sizeFromMetrics(const LabelInfo &info, double width, int horizontalMargin, int verticalMargin)
{
    // Rounds up, but the small tolerance keeps floating-point noise just above 40 from giving 41.
    // The margin is added once, not per side.
    const int w = int(std::ceil(width - 1e-9)) + horizontalMargin;
    // Height goes to the nearest unit instead: 14.4 gives 14 and 14.5 gives 15.
    const int h = int(std::floor(info.lineSpacing() + verticalMargin + 0.5));
    return QSize(w, h);
}
