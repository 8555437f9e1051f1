#pragma once

#include "richtext/LabelInfo.h"
#include "richtext/TableStyles.h"

#include <QColor>
#include <QDataStream>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QVector>

class MPLabel;
class QPainter;

// A grid of rich-text cells inside a frame, with layout options, a flags word
// and its own copy of a colour table. Cells are stored row by row: the cell at
// (row r, column c) is element r * columns + c.
class MPTable
{
public:
    static constexpr qint32 StreamTag = qint32(0xF0000027);
    static constexpr qint16 StreamVersion = 2;
    static constexpr int MaxRows = 64;
    static constexpr int MaxColumns = 16;

    MPTable();
    MPTable(const MPTable &other);
    MPTable &operator=(const MPTable &other);

    bool isEmpty() const { return rows == 0 || columns == 0 || cells.isEmpty(); }
    // Rows clamped to 0..64, columns to 0..16; the grid gets exactly
    // rows * columns cells and the frame rectangle becomes zero.
    void setTableSize(int rowCount, int columnCount, bool clearCells);
    void clearTable();

    int getRows() const { return rows; }
    int getColumns() const { return columns; }
    int getCellCount() const { return cells.size(); }
    const QRectF &getFrameRect() const { return frameRect; }
    void setFrameRect(const QRectF &rect) { frameRect = rect; }
    const MPTableFrameStyle &getFrameStyle() const { return frameStyle; }
    void setFrameStyle(const MPTableFrameStyle &style) { frameStyle = style; }
    const MPTableOptions &getTableOptions() const { return options; }
    void setTableOptions(const MPTableOptions &value) { options = value; }
    quint16 getFlags() const { return flags; }
    void setFlags(quint16 value) { flags = value; }
    const QVector<QColor> &getColorTable() const { return colorTable; }
    void setColorTable(const QVector<QColor> &colors) { colorTable = colors; }
    const QVector<MPTableCell> &getCells() const { return cells; }

    // Unchecked: the address must lie inside the grid.
    MPTableCell getCell(int row, int column) const { return cells.at(row * columns + column); }
    MPTableCell getCell(const QPoint &cell) const { return getCell(cell.y(), cell.x()); }
    void setCell(int row, int column, const MPTableCell &cell) { cells[row * columns + column] = cell; }
    void setCell(const QPoint &at, const MPTableCell &cell) { setCell(at.y(), at.x(), cell); }
    void setCell(int row, int column, const MPTableCellStyle &style, const QString &text);
    void setCell(const QPoint &at, const MPTableCellStyle &style, const QString &text)
    {
        setCell(at.y(), at.x(), style, text);
    }

    // Checked: any address; rows and columns outside the grid are clamped.
    // A table without cells answers a default cell.
    int getCheckedIndex(int row, int column) const;
    MPTableCell getCheckedCell(int row, int column) const;
    MPTableCell getCheckedCell(const QPoint &cell) const { return getCheckedCell(cell.y(), cell.x()); }
    MPTableCellStyle getCellStyle(int row, int column) const { return getCheckedCell(row, column).style; }
    QString getCellText(int row, int column) const { return getCheckedCell(row, column).text; }
    void setCellText(int row, int column, const QString &text);

    void applyTableDefaults(const MPTableDefaults &defaults);
    MPTableDefaults getTableDefaults() const;
    void applyTableStyleRecord(const MPTableStyleRec &record);
    MPTableStyleRec getTableStyleRecord() const;

    void setTextFont(const QString &family);
    void setTextSize(int size);
    void setTextStyle(int style);
    void setTextColor(int color);
    void setTextAlignment(int alignment);

    QStringList getFontList() const;
    static QFont getCellFont(const MPTableCell &cell) { return cell.style.getCellFont(); }
    int getFrameThickness() const;
    void clearAllCellDimensions();

    bool isCurveFitTable() const { return (flags & 1) != 0; }
    void setCurveFitTable(bool on) { flags = on ? quint16(flags | 1) : quint16(flags & ~1); }
    bool isCurveFitTableOld() const { return (flags & 2) != 0; }
    void setCurveFitTableOld(bool on) { flags = on ? quint16(flags | 2) : quint16(flags & ~2); }

    QDataStream &writeToStream(QDataStream &stream, int version) const;
    // Throws MPException on a foreign tag (9, 14), an unknown version
    // (10, 15), cut bytes (9, 14) and on counts no table can have (9, 14):
    // rows outside 0..64, columns outside 0..16, or a cell count other than
    // rows * columns, all refused before anything is allocated. The grid
    // (rows, columns and cells) changes only when all its cells were read.
    QDataStream &readFromStream(QDataStream &stream);

    // Layout: measures every cell, derives column widths and row heights,
    // stores the cell dimensions and returns the frame rectangle.
    QRectF calcTableFrame(const TableLabelOptions &labelOptions, double res, double scale, QPainter *painter);
    QSize getCellSize(const MPTableCell &cell, double res, double scale, const TableLabelOptions &labelOptions,
                      QPainter *painter) const;
    QSize getCellSize(const QPoint &cell, double res, double scale, const TableLabelOptions &labelOptions,
                      QPainter *painter) const
    {
        return getCellSize(cells.at(cell.y() * columns + cell.x()), res, scale, labelOptions, painter);
    }
    QSize getCellSize(int row, int column, double res, double scale, const TableLabelOptions &labelOptions,
                      QPainter *painter) const
    {
        return getCellSize(cells.at(row * columns + column), res, scale, labelOptions, painter);
    }

    // Drawing with the top-left corner at origin. The table adopts colors.
    void drawTable(QPainter *painter, const QVector<QColor> &colors, const QPointF &origin,
                   const TableLabelOptions &labelOptions, double res, double scale, bool relayout);
    void drawCellPattern(QPainter *painter, const QRectF &rect, int pattern, int color, double res) const;
    void drawRealCell(QPainter *painter, const MPTableCell &cell, const QRectF &cellRect, int &rowFlag,
                      int &columnFlag, int vLineOverride, double res, double scale,
                      const TableLabelOptions &labelOptions) const;
    void drawCellHLine(QPainter *painter, const QRectF &rect, int style, int color, int vStyle, int rowFlag,
                       int columnFlag, double res) const;
    void drawCellVLine(QPainter *painter, const QRectF &rect, int style, int color, int unused, int rowFlag,
                       int columnFlag, double res) const;
    void drawTableFrame(QPainter *painter, const QRectF &rect, double res) const;
    // How many pixels the frame draws past the right and bottom edges of the
    // frame rectangle: a frame's pen lies inside it at the top left only.
    int frameReach(double res) const;

    // Sizes of k points at a resolution: raw, and at least one pixel.
    static int rawSize(double points, double res);
    static int unitSize(double points, double res);
    // What the layout adds to a column, and the grid it snaps columns to.
    static int columnPadding(double res, bool packColumns);
    static int columnGrid(double res, bool packColumns);

private:
    // A cell label's metrics and unrounded width as the layout measured them.
    struct MeasuredLabel
    {
        LabelInfo info;
        double width = 0.0;
    };

    // The label a cell measures and draws with.
    void buildCellLabel(MPLabel &label, const MPTableCell &cell, double scale,
                        const TableLabelOptions &labelOptions) const;
    bool hasFullGrid() const;
    // Measures a cell; known, when given, receives the label's measure.
    QSize measureCell(const MPTableCell &cell, double res, double scale, const TableLabelOptions &labelOptions,
                      QPainter *painter, MeasuredLabel *known) const;
    // drawRealCell with the label metrics already measured by the layout, or
    // measuring them itself when known is null.
    void drawCell(QPainter *painter, const MPTableCell &cell, const QRectF &cellRect, int &rowFlag, int &columnFlag,
                  int vLineOverride, double res, double scale, const TableLabelOptions &labelOptions,
                  const MeasuredLabel *known) const;
    // A cell line along the bottom (or right) edge; flag is the row (column)
    // flag, trim what the line stops short of its end.
    void drawEdgeLine(QPainter *painter, const QRectF &rect, int style, int color, int flag, int trim, bool bottom,
                      double res) const;
    // The pen width of an outlined frame style, 0 for the others.
    static int framePenWidth(int style, double res);

    QRectF frameRect;
    qint32 rows = 0;
    qint32 columns = 0;
    MPTableFrameStyle frameStyle;
    MPTableOptions options;
    quint16 flags = 0;
    QVector<QColor> colorTable;
    QVector<MPTableCell> cells;
    // The label metrics of each cell from the last layout, so that drawing
    // right after it does not measure every label again. Not part of the value.
    QVector<MeasuredLabel> cellMetrics;

    // Everything the last layout was made of and what it gave. A draw asked
    // to lay the table out again keeps that layout while all of it is still
    // the same: a repaint of an unchanged table measures nothing.
    struct LayoutInputs
    {
        bool valid = false;
        double res = 0.0;
        double scale = 0.0;
        double superOffset = 0.0;
        double subOffset = 0.0;
        double scaling = 0.0;
        QString altFamily;
        // The device measured on: its resolution gives the font metrics.
        bool withPainter = false;
        int dpiX = 0;
        int dpiY = 0;
        qint32 rows = 0;
        qint32 columns = 0;
        MPTableOptions options;
        MPTableFrameStyle frameStyle;
        QRectF frameRect;
        // The cells as laid out, sizes included; shared with cells until an
        // edit detaches them.
        QVector<MPTableCell> cells;
    };
    LayoutInputs laidOut;
    void rememberLayout(const TableLabelOptions &labelOptions, double res, double scale, const QPainter *painter);
    bool layoutHolds(const TableLabelOptions &labelOptions, double res, double scale, const QPainter *painter) const;
};
