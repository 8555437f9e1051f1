// Page set-up and printing of a data window.

#include "data/window/DataWindow.h"

#include "shell/DataWindowSettings.h"
#include "resources/MiscStrings.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/PaperSize.h"
#include "core/PrinterSetup.h"
#include "core/ProgramClock.h"
#include "data/window/DWinPrintPageParts.h"
#include "data/grid/DataTable.h"
#include "data/grid/DataTableModel.h"
#include "shell/editor_area.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <utility>
#include <QColor>
#include <QVector>

namespace {

PaperSize &textPaperSize()
{
    return GetPageSetup(0);
}

void setUpPrinter(QPrinter &printer)
{
    SetUpPrinterPage(printer, textPaperSize());
}

// The grid's sizes in screen pixels, indexed by row and by column.
void gridSizes(const DataWindow &window, QVector<int> &rowHeights, QVector<int> &columnWidths)
{
    if (const DataTable *table = window.getDataTable()) {
        rowHeights = table->getRowSizes();
        columnWidths = table->getColumnSizes();
        return;
    }
    rowHeights.fill(GetConstDataWindowDefaults().rowHeight, window.getRowCount());
    columnWidths.fill(GetConstDataWindowDefaults().columnWidth, window.getColumnCount());
}

// The same test as qFuzzyCompare, which also holds when one side is zero.
bool fuzzyEqual(double a, double b)
{
    return std::fabs(a - b) * 1000000000000. <= qMin(std::fabs(a), std::fabs(b));
}

// The bands (first and last index) that cover first..last; at least one.
QVector<std::pair<int, int>> bandList(const QVector<double> &sizes, double extent, int first, int last)
{
    QVector<std::pair<int, int>> bands;
    int start = first;
    while (true) {
        const int end = DataWindow::FindDWinPrintEndOfRange(sizes, extent, start, last);
        bands.append({start, end});
        if (end >= last)
            break;
        start = end + 1;
    }
    return bands;
}

QVector<std::pair<int, int>> rowBands(const DWinPrintPageParts &parts)
{
    const DataTableCellRange &r = parts.printRange;
    return bandList(parts.rowHeights, parts.dataRect.height(), r.startRow, r.endRow);
}

QVector<std::pair<int, int>> columnBands(const DWinPrintPageParts &parts)
{
    const DataTableCellRange &r = parts.printRange;
    return bandList(parts.columnWidths, parts.dataRect.width(), r.startColumn, r.endColumn);
}

// Pages run across the columns first, then down the rows.
DataTableCellRange pageRange(const QVector<std::pair<int, int>> &rows, const QVector<std::pair<int, int>> &columns,
                             int page)
{
    const int index = qMax(page, 1) - 1;
    const std::pair<int, int> &r = rows[qMin(index / columns.size(), rows.size() - 1)];
    const std::pair<int, int> &c = columns[index % columns.size()];
    return DataTableCellRange(r.first, c.first, r.second, c.second);
}

void drawHeaderCell(QPainter &painter, const QRectF &cell)
{
    painter.save();
    painter.setBrush(QColor(235, 235, 235));
    painter.setPen(QPen(Qt::darkGray, painter.pen().widthF()));
    painter.drawRect(cell);
    painter.restore();
}

} // namespace

void DataWindow::doPageSetup()
{
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        textPaperSize().setLayout(printer.pageLayout());
}

void DataWindow::doPrint()
{
    // With the note editor in focus the note prints itself.
    if (noteEditorHasFocus()) {
        noteEditor->doPrint();
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(GetMiscString(MiscStrings::Misc23));
    if (dialog.exec() == QDialog::Accepted)
        printDataWindow(&printer);
}

bool DataWindow::getPrintRange(DataTableCellRange &range) const
{
    range = getSelectionRange();
    if (range.isEmpty())
        range = DataTableCellRange(0, 0, rowCount - 1, columnCount - 1);
    boundCellRange(range);
    const DataTableCellRange block = range.ordered();
    int left = block.startColumn;
    int right = block.endColumn;
    const int top = block.startRow;
    const int bottom = block.endRow;
    while (left <= right && IsColumnEmpty(left))
        ++left;
    while (right >= left && IsColumnEmpty(right))
        --right;
    if (left > right)
        return false;
    const int first = FindFirstFilledRow(top, bottom, left, right);
    if (first >= 1000000)
        return false;
    const int last = FindLastFilledRow(top, bottom, left, right, false);
    if (last < 0)
        return false;
    range = DataTableCellRange(first, left, last, right);
    return true;
}

DWinPrintPageParts DataWindow::getPrinterPageParts(QPrinter *printer, const DataTableCellRange &range) const
{
    const double s = printer->resolution() / 72.0;
    QVector<int> rowHeights;
    QVector<int> columnWidths;
    gridSizes(*this, rowHeights, columnWidths);
    QRectF page = printer->pageRect(QPrinter::DevicePixel);
    page.setWidth(page.width() - 25 * s);
    DWinPrintPageParts parts(page, range, s, rowHeights, columnWidths);
    const double x = page.x(), y = page.y(), w = page.width(), h = page.height();
    const double rw = gridModel()->headerData(0, Qt::Vertical, Qt::SizeHintRole).toSize().width() * s;
    const double ch = gridModel()->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().height() * s;
    parts.pageRect = QRectF(x, y, w, h);
    parts.headerRect = QRectF(x, y, w, 48 * s);
    parts.footerRect = QRectF(x, y + h - 24 * s, w, 24 * s);
    parts.cornerRect = QRectF(x, y + 48 * s, rw, ch);
    parts.columnTitleRect = QRectF(x + rw, y + 48 * s, w - rw, ch);
    parts.rowNumberRect = QRectF(x, y + 48 * s + ch, rw, h - 72 * s - ch);
    parts.dataRect = QRectF(x + rw, y + 48 * s + ch, w - rw, h - 72 * s - ch);
    return parts;
}

int DataWindow::FindDWinPrintEndOfRange(const QVector<double> &sizes, double extent, int first, int last)
{
    if (first > last)
        return first;
    double sum = 0.0;
    int end = first;
    int index = first;
    while (true) {
        if (index > last) {
            end = last + 1;
            break;
        }
        if (index >= sizes.size()) {
            end = sizes.size();
            break;
        }
        sum += sizes[index];
        if (fuzzyEqual(sum, extent)) {
            end = index;
            break;
        }
        if (sum > extent) {
            end = index == 0 ? 0 : index - 1;
            break;
        }
        ++index;
    }
    return qBound(first, end, last);
}

void DataWindow::getDWinPrintRowsColumns(const DWinPrintPageParts &parts, int &rowPages, int &columnPages)
{
    columnPages = columnBands(parts).size();
    rowPages = rowBands(parts).size();
}

int DataWindow::getDWinPrintPageCount(const DWinPrintPageParts &parts)
{
    int rowPages = 1;
    int columnPages = 1;
    getDWinPrintRowsColumns(parts, rowPages, columnPages);
    return rowPages * columnPages;
}

DataTableCellRange DataWindow::getDWinPrintRangeForPage(const DWinPrintPageParts &parts, int page)
{
    return pageRange(rowBands(parts), columnBands(parts), page);
}

bool DataWindow::checkPrinterState(QPrinter *printer)
{
    return printer->printerState() == QPrinter::Aborted || printer->printerState() == QPrinter::Error;
}

void DataWindow::printDataWindow(QPrinter *printer)
{
    DataTableCellRange range;
    if (!getPrintRange(range))
        return;
    const DWinPrintPageParts parts = getPrinterPageParts(printer, range);
    // The bands are cut once: cutting them again for every page would walk
    // all the rows once a page.
    const QVector<std::pair<int, int>> rowBandList = rowBands(parts);
    const QVector<std::pair<int, int>> columnBandList = columnBands(parts);
    const int pages = rowBandList.size() * columnBandList.size();
    QPainter painter;
    if (!painter.begin(printer))
        return;
    painter.setPen(QPen(Qt::black, int(parts.scale), Qt::SolidLine));
    painter.setFont(GetConstDataWindowDefaults().dataFont);
    for (int page = 1; page <= pages; ++page) {
        if (checkPrinterState(printer))
            break;
        painter.save();
        const DataTableCellRange cells = pageRange(rowBandList, columnBandList, page);
        doPrintDWinHeader(painter, parts.scale, parts.headerRect, page, getWindowName());
        doPrintDWinFrames(painter, parts);
        doPrintDWinRowSection(painter, parts, cells);
        doPrintDWinHeaderSection(painter, parts, cells);
        doPrintDWinDataSection(painter, parts, cells);
        if (page < pages)
            printer->newPage();
        painter.restore();
    }
    painter.end();
}

void DataWindow::doPrintDWinHeader(QPainter &painter, double scale, const QRectF &band, int page,
                                   const QString &windowName) const
{
    painter.save();
    QFont font = painter.font();
    font.setPointSizeF(10);
    painter.setFont(font);
    const QString pageText = GetMiscString(MiscStrings::Misc14).arg(page).arg(windowName);
    const QString dateText =
        QLocale::c().toString(programNow(), QStringLiteral("dddd, MMMM d h:mm AP yyyy"));
    const QRectF textRect(band.x(), band.y(), band.width(), band.height() - 10 * scale);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignBottom, pageText);
    painter.drawText(textRect, Qt::AlignRight | Qt::AlignBottom, dateText);
    const double lineY = band.y() + band.height() - 7 * scale;
    painter.drawLine(QPointF(band.x(), lineY), QPointF(band.x() + band.width(), lineY));
    painter.restore();
}

void DataWindow::doPrintDWinFrames(QPainter &painter, const DWinPrintPageParts &parts) const
{
    painter.save();
    painter.setPen(QPen(Qt::lightGray, painter.pen().widthF()));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(parts.columnTitleRect);
    painter.drawRect(parts.rowNumberRect);
    painter.drawRect(parts.cornerRect);
    painter.drawRect(parts.dataRect);
    painter.restore();
}

void DataWindow::doPrintDWinRowSection(QPainter &painter, const DWinPrintPageParts &parts,
                                       const DataTableCellRange &range) const
{
    const double s = parts.scale;
    const QRectF &column = parts.rowNumberRect;
    const QFont font = qvariant_cast<QFont>(gridModel()->headerData(0, Qt::Vertical, Qt::FontRole));
    double y = column.y() + 3 * s;
    for (int row = range.startRow; row <= range.endRow && row < parts.rowHeights.size(); ++row) {
        const QRectF cell(column.x() + 3 * s, y, column.width() - 6 * s, parts.rowHeights[row]);
        drawHeaderCell(painter, cell);
        painter.save();
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(cell.adjusted(2 * s, 2 * s, -2 * s, -2 * s), Qt::AlignRight | Qt::AlignVCenter,
                         gridModel()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString());
        painter.restore();
        y += parts.rowHeights[row];
    }
}

void DataWindow::doPrintDWinHeaderSection(QPainter &painter, const DWinPrintPageParts &parts,
                                          const DataTableCellRange &range) const
{
    const double s = parts.scale;
    const QRectF &band = parts.columnTitleRect;
    const QFont font = qvariant_cast<QFont>(gridModel()->headerData(0, Qt::Horizontal, Qt::FontRole));
    const bool expanded = gridModel()->getHeaderIsExpanded();
    double x = band.x() + 3 * s;
    for (int column = range.startColumn; column <= range.endColumn && column < parts.columnWidths.size();
         ++column) {
        const QRectF cell(x, band.y() + 3 * s, parts.columnWidths[column], band.height() - 6 * s);
        drawHeaderCell(painter, cell);
        painter.save();
        painter.setPen(Qt::black);
        painter.setFont(font);
        QRectF titleRect = cell.adjusted(2 * s, 2 * s, -2 * s, -2 * s);
        if (expanded)
            titleRect = QRectF(cell.x(), cell.y(), cell.width(), cell.height() / 2).adjusted(2 * s, 2 * s, -2 * s,
                                                                                               -2 * s);
        const QString title = gridModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        painter.drawText(titleRect, Qt::AlignCenter,
                         QFontMetricsF(font, painter.device()).elidedText(title, Qt::ElideMiddle, titleRect.width()));
        if (expanded) {
            gridModel()->setColumnIdMode(true);
            const QFont idFont = qvariant_cast<QFont>(gridModel()->headerData(column, Qt::Horizontal, Qt::FontRole));
            const QString id = gridModel()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            gridModel()->setColumnIdMode(false);
            painter.setFont(idFont);
            const QRectF idRect(QPointF(cell.x() + 5 * s, cell.y() + cell.height() / 2 - s), cell.bottomRight());
            painter.drawText(idRect, Qt::AlignLeft | Qt::AlignVCenter, id);
        }
        painter.restore();
        x += parts.columnWidths[column];
    }
}

void DataWindow::doPrintDWinDataSection(QPainter &painter, const DWinPrintPageParts &parts,
                                        const DataTableCellRange &range) const
{
    const double s = parts.scale;
    const QRectF &area = parts.dataRect;
    double x = area.x() + 3 * s;
    for (int column = range.startColumn; column <= range.endColumn && column < parts.columnWidths.size();
         ++column) {
        const QModelIndex top = gridModel()->index(range.startRow, column);
        const QFont font = qvariant_cast<QFont>(gridModel()->data(top, Qt::FontRole));
        const QVariant foreground = gridModel()->data(top, Qt::ForegroundRole);
        const QColor textColor = foreground.canConvert<QColor>() ? foreground.value<QColor>() : QColor();
        const QColor background = gridModel()->data(top, Qt::BackgroundRole).value<QColor>();
        const int alignment = gridModel()->data(top, Qt::TextAlignmentRole).toInt() & 0x0f;
        const QFontMetricsF metrics(font, painter.device());
        const double width = parts.columnWidths[column];
        double y = area.y() + 3 * s;
        for (int row = range.startRow; row <= range.endRow && row < parts.rowHeights.size(); ++row) {
            const double height = parts.rowHeights[row];
            const QRectF cell(x, y, width, height);
            const QModelIndex index = gridModel()->index(row, column);
            painter.save();
            painter.setBrush(background);
            painter.setPen(QPen(Qt::darkGray, painter.pen().widthF()));
            painter.drawRect(cell);
            if (gridModel()->data(index, DataTableModel::MaskedRole).toBool()) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(QPen(Qt::red, painter.pen().widthF()));
                painter.drawRect(cell.adjusted(s, s, -s, -s));
            }
            painter.setPen(textColor);
            painter.setFont(font);
            const QRectF textRect = cell.adjusted(2 * s, 2 * s, -2 * s, -2 * s);
            const QString text = gridModel()->data(index, Qt::DisplayRole).toString();
            if (metrics.horizontalAdvance(text) <= textRect.width()) {
                painter.drawText(textRect, alignment | Qt::AlignVCenter | Qt::TextWordWrap, text);
            } else {
                const int lines = qMax(1, int((height - 4 * s) / metrics.lineSpacing()));
                painter.drawText(textRect, alignment | Qt::AlignTop | Qt::TextWordWrap,
                                 metrics.elidedText(text, Qt::ElideRight, lines * textRect.width()));
            }
            painter.restore();
            y += height;
        }
        x += width;
    }
}
