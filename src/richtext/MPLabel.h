#pragma once

#include "richtext/LabelInfo.h"
#include "richtext/MPStyleRun.h"

#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;
class QPaintDevice;

// The rich-text label behind every text of plots, layouts, legends and table
// cells: a text with inline escapes (\u superscript, \d subscript, \f the
// alternate font, \n normal, \\ a backslash, \r a line break) and style runs
// that give font and colour from their start on.
//
// Measuring and drawing take their sizes from the painter's device, so a
// label keeps its size relative to the page on any resolution; without a
// painter, metrics are those of a 72-dpi device (a point is a pixel).
class MPLabel
{
public:
    static constexpr qint32 StreamTag = qint32(0xF000001A);
    static constexpr qint16 StreamVersion = 1;

    MPLabel();
    explicit MPLabel(const MPStyleRun &run);
    MPLabel(const QString &text, const MPStyleRun &run);
    MPLabel(const MPLabel &other);
    MPLabel &operator=(const MPLabel &other);
    virtual ~MPLabel();

    virtual void writeToStream(QDataStream &stream, int fileVersion) const;
    // Throws MPException on a foreign tag or cut bytes (9, 14) and on an
    // unknown version (10, 15); what was read before the fault is kept.
    virtual void readFromStream(QDataStream &stream);

    // Equal text, scale and runs.
    bool operator==(const MPLabel &other) const;
    bool operator!=(const MPLabel &other) const { return !(*this == other); }

    void initSubSuperAltFont();

    // Text and runs.
    bool isEmpty() const { return text.isEmpty(); }
    const QString &getText() const { return text; }
    void clear();
    void clearText();
    void replaceText(const QString &newText);
    void checkForEmptyStyleList();
    void addText(const QString &more);
    void addTextRun(const QString &more, MPStyleRun run);
    void addRun(const MPStyleRun &run) { styleRuns.append(run); }
    void truncateText(int n);
    void truncateRunCount(int n);
    int getRunCount() const { return styleRuns.size(); }
    const QList<MPStyleRun> &getStyleRuns() const { return styleRuns; }
    // Index clamped to the list; the list must not be empty.
    MPStyleRun &getStyleRun(int i);
    const MPStyleRun &getStyleRun(int i) const;
    void setStyleRun(int i, const MPStyleRun &run);
    QString getLabelRun(int i, MPStyleRun &out) const;
    int getRunIndexFromOffset(int offset) const;
    MPStyleRun &getRunFromOffset(int offset);
    const MPStyleRun &getRunFromOffset(int offset) const;
    int getRunCountInRange(int start, int length, int &first) const;
    QStringList getFontList() const;

    // Options the owner sets before measuring or drawing.
    void setTextScale(double value) { textScale = value; }
    double getTextScale() const { return textScale; }
    void clearTextScale() { textScale = 1.0; }
    void setSuperScriptOffset(double value) { superScriptOffset = value; }
    double getSuperScriptOffset() const { return superScriptOffset; }
    void setSubScriptOffset(double value) { subScriptOffset = value; }
    double getSubscriptOffSet() const { return subScriptOffset; }
    void setSubSuperScaling(double value) { subSuperScaling = value; }
    double getSubSuperScaling() const { return subSuperScaling; }
    void setAltFont(const QString &family) { altFontFamily = family; }
    const QString &getAltFontFamily() const { return altFontFamily; }
    void setFontOptions(double superOffset, double subOffset, double scaling, const QString &altFamily);

    // The shortest text that draws exactly like the given one.
    static QString reduceStyleString(const QString &input);

    // Layout and measuring.
    int getLineCount(QVector<int> &lineStarts) const;
    int getNumCharInLine(int line, const QVector<int> &lineStarts) const;
    // A line's characters less the breaks that end it.
    int getVisibleLength(int line, const QVector<int> &lineStarts) const;
    // Width of the widest line, in whole pixels (rounded up), and the
    // combined metrics of all lines.
    int getLabelFontInfo(QPainter *painter, LabelInfo *info) const;
    // The whole pixels getLabelFontInfo gives for a width measureLabel gave.
    static int roundedWidth(double width);
    int getLabelFontInfo(LabelInfo *info) const { return getLabelFontInfo(nullptr, info); }
    // The same width unrounded.
    double measureLabel(QPainter *painter, LabelInfo *info) const;
    double getLineFontInfo(QPainter *painter, int start, int length, LabelInfo *info) const;
    double getRunFontInfo(QPainter *painter, int start, int length, LineOptions &state, LabelInfo *info) const;

    // Font helpers; the font in use is the painter's, or currentFont without one.
    QFontMetricsF getFontMetrics(const QFont &font, QPainter *painter) const;
    QFont getCurrentFont(QPainter *painter) const;
    void setCurrentFont(const QFont &font, QPainter *painter) const;
    void checkForSymbolFont(QPainter *painter) const;
    bool isSymbolFontActive() const { return symbolFontActive; }
    QFont getAltFont(const QFont &font) const;
    QFont getAltFont(QPainter *painter) const { return getAltFont(getCurrentFont(painter)); }
    QFont getSubSupFont(const QFont &font, double factor) const;
    QFont getSubSupFont(QPainter *painter, double factor) const { return getSubSupFont(getCurrentFont(painter), factor); }
    double getSubSupSize(const QFont &font, double factor) const;
    double getSubSupSize(QPainter *painter, double factor) const { return getSubSupSize(getCurrentFont(painter), factor); }
    // The font that draws a font: a Symbol font is given a second family that
    // holds the Unicode characters its codes stand for.
    static QFont displayFont(const QFont &font);
    // Draws a piece in the painter's font and pen as outlines when its
    // glyphs on the device would be larger than MaxGlyphPixels; false, having
    // drawn nothing, for any smaller font.
    static bool drawLargeText(QPainter *painter, const QPointF &at, const QString &piece);
    enum { MaxGlyphPixels = 4096 };
    // drawText of a piece in the painter's font and pen, drawLargeText's
    // outlines past its size; letters that Qt fills from the font file's
    // outlines draw the same pixels whatever text was drawn before them.
    static void drawPieceText(QPainter *painter, const QPointF &at, const QString &piece);
    // The device metrics are taken for when there is no painter.
    static const QPaintDevice *referenceDevice();

    // Drawing.
    void drawLabel(QPainter *painter, const QVector<QColor> &colors, const QPointF &anchor, int justification,
                   int rotation, double scale);
    // drawLabel given the width measureLabel returned for this label, scale
    // and painter: a label of one line is then not measured again.
    void drawMeasuredLabel(QPainter *painter, const QVector<QColor> &colors, const QPointF &anchor,
                           int justification, int rotation, double scale, double measuredWidth);
    void drawLine(QPainter *painter, const QVector<QColor> &colors, QPointF &pen, int start, int length) const;
    void drawRun(QPainter *painter, LineOptions &state, QPointF &pen, int start, int length) const;
    void applyStyle(QPainter *painter, const QVector<QColor> &colors, const MPStyleRun &run) const;
    void applyStyle(QPainter *painter, const MPStyleRun &run) const;
    void applyStyle(QPainter *painter, int runIndex) const;
    void applyStyle(QPainter *painter, const QVector<QColor> &colors, int runIndex) const;
    static double getAngle(int rotation);
    static void adjustLableOffset(QPointF &point, int width, int justification);
    QRectF getFrame(QPainter *painter, int justification) const;
    QRectF getFrame(const QPointF &anchor, QPainter *painter, int justification) const;
    QRectF getFrame(const QPointF &anchor, LabelInfo &info, QPainter *painter, int justification) const;
    QRectF getFrame(const QPointF &anchor, LabelInfo &info, double width, int justification) const;
    QSize getSize(QPainter *painter, int horizontalMargin, int verticalMargin) const;
    // The size arithmetic of getSize on metrics already measured.
    static QSize sizeFromMetrics(const LabelInfo &info, double width, int horizontalMargin, int verticalMargin);

    QString text;
    QList<MPStyleRun> styleRuns;
    double textScale = 1.0;
    // Scratch state of measuring without a painter; not part of the value.
    mutable QFont currentFont;
    double superScriptOffset = 0.44;
    double subScriptOffset = 0.44;
    double subSuperScaling = 0.77;
    QString altFontFamily;
    mutable bool symbolFontActive = false;

private:
    // The last measure without a painter with everything it was made of;
    // text shaping is by far the cost of hit tests and frame queries.
    struct MeasureMemo {
        bool valid = false;
        QString text;
        QList<MPStyleRun> runs;
        double textScale = 0, superOffset = 0, subOffset = 0, scaling = 0;
        QString altFamily;
        double width = 0;
        LabelInfo info;
        QFont font;
        bool symbolFont = false;
    };
    mutable MeasureMemo measureMemo;
    double measureLabelNow(QPainter *painter, LabelInfo *info) const;

    // Run start clamped into the text, so that disordered or stray starts
    // read from a file never index outside it.
    int clampedStart(int runIndex) const;
    int lastRunBefore(int end) const;
    // The characters of a piece as drawn: escapes consumed, \\ as one
    // backslash, Symbol codes mapped. hasEscapes tells of \u, \d, \f or \n.
    QString plainPieceText(int start, int end, bool &hasShiftOrAlt, bool &hasEscapes) const;
    // The escape walk shared by measuring and drawing (pen null: measure only).
    // penAfter false: the pen is not needed past the piece, so its last
    // advance is not measured.
    double walkEscapedPiece(QPainter *painter, LineOptions &state, QPointF *pen, int start, int end,
                            bool penAfter = true) const;
    // The escape state after a piece while measuring, without measuring it.
    void advanceEscapeState(LineOptions &state, int start, int end) const;
    // withWidth false: the metrics alone, the width is not measured (0).
    double lineFontInfo(QPainter *painter, int start, int length, LabelInfo *info, bool withWidth) const;
    double runFontInfo(QPainter *painter, int start, int length, LineOptions &state, LabelInfo *info,
                       bool withWidth) const;
    void drawLabelLines(QPainter *painter, const QVector<QColor> &colors, const QPointF &anchor, int justification,
                        int rotation, double scale, const double *measuredWidth);
    void drawLinePieces(QPainter *painter, const QVector<QColor> &colors, QPointF &pen, int start, int length,
                        bool penAfter) const;
    void drawRunPiece(QPainter *painter, LineOptions &state, QPointF &pen, int start, int length,
                      bool penAfter) const;
    QChar symbolMapped(QChar c) const;
};
