#pragma once

#include <QDataStream>
#include <QFont>
#include <QString>

class LabelOptions;

// The value records a table is built from: the text options handed to its
// cell labels, cell and frame styles, the styles of a new table, layout
// options and one cell. Each record writes itself as a tagged record.

// Text options applied to every cell label. Not streamed.
class TableLabelOptions
{
public:
    // The label options of the current style.
    TableLabelOptions();
    explicit TableLabelOptions(const LabelOptions &options);
    TableLabelOptions(double superOffset, double subOffset, double scaling, const QString &altFamily);
    TableLabelOptions(const TableLabelOptions &other);
    TableLabelOptions &operator=(const TableLabelOptions &other);
    virtual ~TableLabelOptions();

    double superScriptOffset = 0.44;
    double subScriptOffset = 0.44;
    double subSuperScaling = 0.7;
    QString altFontFamily;
};

// Line codes of cell edges: 1 none, 2 hairline, 3 one point, 4 two points,
// 5 two points dotted, 6 three points, 7 three points dotted, 8 double.
// Background codes: 1 none, 2 white, 3..7 patterns in the cell colour.
class MPTableCellStyle
{
public:
    static constexpr qint32 StreamTag = qint32(0xF0000021);
    static constexpr qint16 StreamVersion = 1;

    MPTableCellStyle();
    MPTableCellStyle(const MPTableCellStyle &other);
    MPTableCellStyle &operator=(const MPTableCellStyle &other);
    virtual ~MPTableCellStyle();

    bool operator==(const MPTableCellStyle &other) const;
    bool operator!=(const MPTableCellStyle &other) const { return !(*this == other); }

    // The largest point size a cell font is drawn at.
    static constexpr int MaxCellTextSize = 1000;

    // The family at the size (1..MaxCellTextSize), with the style bits 1 bold, 2 italic,
    // 4 underline, 8 overline and 16 strike-out.
    QFont getCellFont() const;

    QDataStream &writeToStream(QDataStream &stream, int version) const;
    // Throws MPException: another tag (9, 14), another version (10, 15),
    // cut bytes (9, 14). Fields read before a fault keep their new values.
    QDataStream &readFromStream(QDataStream &stream);

    QString textFont = QStringLiteral("Arial");
    qint32 textSize = 12;
    qint32 textStyle = 0;
    qint32 textColor = 7;
    qint32 textAlignment = 3;
    qint32 hLineStyle = 3;
    qint32 hLineColor = 7;
    qint32 vLineStyle = 3;
    qint32 vLineColor = 7;
    qint32 backgroundPattern = 2;
    qint32 backgroundColor = 7;
};

// The frame around the whole table: 0 or 1 none, 2..4 one- to three-point
// rectangles, 5 shadow, 6 double.
class MPTableFrameStyle
{
public:
    static constexpr qint32 StreamTag = qint32(0xF0000022);
    static constexpr qint16 StreamVersion = 1;

    MPTableFrameStyle();
    MPTableFrameStyle(qint32 style, qint32 color);
    MPTableFrameStyle(const MPTableFrameStyle &other);
    MPTableFrameStyle &operator=(const MPTableFrameStyle &other);
    virtual ~MPTableFrameStyle();

    bool operator==(const MPTableFrameStyle &other) const;
    bool operator!=(const MPTableFrameStyle &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream, int version) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint32 frameStyle = 2;
    qint32 frameColor = 7;
};

// The styles a new or reset table is dressed in.
class MPTableDefaults
{
public:
    static constexpr qint32 StreamTag = qint32(0xF0000023);
    static constexpr qint16 StreamVersion = 1;

    MPTableDefaults();
    MPTableDefaults(const MPTableCellStyle &topLeft, const MPTableCellStyle &firstRow,
                    const MPTableCellStyle &firstColumn, const MPTableCellStyle &body, const MPTableFrameStyle &frame);
    MPTableDefaults(const MPTableDefaults &other);
    MPTableDefaults &operator=(const MPTableDefaults &other);
    virtual ~MPTableDefaults();

    bool operator==(const MPTableDefaults &other) const;
    bool operator!=(const MPTableDefaults &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream, int version) const;
    QDataStream &readFromStream(QDataStream &stream);

    MPTableCellStyle topLeftCellStyle;
    MPTableCellStyle firstRowStyle;
    MPTableCellStyle firstColumnStyle;
    MPTableCellStyle bodyCellStyle;
    MPTableFrameStyle frameStyle;
};

// Layout options; the minimum sizes are in points.
class MPTableOptions
{
public:
    static constexpr qint32 StreamTag = qint32(0xF0000024);
    static constexpr qint16 StreamVersion = 1;

    MPTableOptions();
    MPTableOptions(const MPTableOptions &other);
    MPTableOptions &operator=(const MPTableOptions &other);
    virtual ~MPTableOptions();

    bool operator==(const MPTableOptions &other) const;
    bool operator!=(const MPTableOptions &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream, int version) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint32 minRowSize = 0;
    qint32 minColumnSize = 0;
    bool packRows = false;
    bool packColumns = false;
    bool fixedRowSize = false;
    bool fixedColumnSize = false;
};

// A table's whole look: its default styles and its layout options.
class MPTableStyleRec
{
public:
    static constexpr qint32 StreamTag = qint32(0xF0000025);
    static constexpr qint16 StreamVersion = 1;

    MPTableStyleRec();
    MPTableStyleRec(const MPTableDefaults &defaultStyles, const MPTableOptions &layoutOptions);
    MPTableStyleRec(const MPTableStyleRec &other);
    MPTableStyleRec &operator=(const MPTableStyleRec &other);
    virtual ~MPTableStyleRec();

    bool operator==(const MPTableStyleRec &other) const;
    bool operator!=(const MPTableStyleRec &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream, int version) const;
    QDataStream &readFromStream(QDataStream &stream);

    MPTableDefaults defaults;
    MPTableOptions options;
};

// One cell: style, label text (empty: an empty cell) and the laid-out size in
// width and height units, which is not streamed.
class MPTableCell
{
public:
    static constexpr qint32 StreamTag = qint32(0xF0000026);
    static constexpr qint16 StreamVersion = 1;

    explicit MPTableCell(const MPTableCellStyle &cellStyle = MPTableCellStyle(), const QString &cellText = QString());
    MPTableCell(const MPTableCell &other);
    MPTableCell &operator=(const MPTableCell &other);
    virtual ~MPTableCell();

    // Style and text; the laid-out size is not compared.
    bool operator==(const MPTableCell &other) const;
    bool operator!=(const MPTableCell &other) const { return !(*this == other); }

    QDataStream &writeToStream(QDataStream &stream, int version) const;
    // Sets both dimensions to 0.
    QDataStream &readFromStream(QDataStream &stream);

    MPTableCellStyle style;
    QString text;
    qint32 cellWidth = 0;
    qint32 cellHeight = 0;
};
