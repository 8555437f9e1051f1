/*
 * Drives a TableEditor through the application clipboard and checks what lands in its grid, on its
 * undo stack and in the collected messages. Copy tests read back the QMimeData that the editor
 * published; paste tests first put data there with offer(), then call editPaste() at the current
 * cell. StylesForm writes the styles format field by field, so a test can compare it byte for byte
 * or spoil a single part of it. The clipboard and the static m_autoResize outlive a test, which is
 * why init() resets both before the next one runs.
 */
#include "TableEditorSupport.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "core/PictureWriters.h"
#include "richtext/MPTableForms.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QUndoStack>

using namespace TableEditorSupport;

// The editor's clipboard: cells as text and as the cells form between two
// editors and other programs, cell styles, the table as a picture, blocks
// cut at the grid's limits and damaged forms refused before they are used.
class TestTableEditorClipboard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void copyGivesTextAndCells();
    void pasteBetweenTwoEditors();
    void cutEmptiesTextsInOneStep();
    void copyStyleOfOneCell();
    // Qt Test pairs a slot with its row provider by name, so the _data suffix has to follow the
    // test's name exactly; a renamed test would otherwise run without its rows.
    void pastedBlocksStopAtTheLimits_data();
    void pastedBlocksStopAtTheLimits();
    void textFromOtherPrograms();
    void cellsFormWinsOverText();
    void foreignStylesFormsAreIgnored_data();
    void foreignStylesFormsAreIgnored();
    void damagedStylesFormsAreRefused_data();
    void damagedStylesFormsAreRefused();
    void damagedCellsFormIsRefused();
    void tooLargeTextIsRefused();
    void copyTableIsAPicture();
};

namespace {
const DataStreams &streams()
{
    return GetConstDataStreams();
}

// The defaults describe a valid form of one row and one column. The counts are not derived from
// the styles list, so a caller with more styles has to set rows and columns too, and a test can
// make them disagree on purpose.
struct StylesForm {
    quint32 signature = 0xAB00EF00u;
    QString kind = QStringLiteral("marigoldPlot/mptable-styles-binary");
    qint16 formatVersion = 1;
    qint32 rows = 1;
    qint32 columns = 1;
    QVector<MPTableCellStyle> styles;
    QByteArray tail;
    QByteArray bytes() const
    {
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out.setVersion(18);
        // The order and width of these fields are the format: signature, kind, stream version, a
        // 16-bit format version, then two 32-bit counts. The cast of the signature keeps its four
        // bytes and only changes the type.
        out << qint32(signature) << kind << qint32(18) << formatVersion << rows << columns;
        for (const MPTableCellStyle &style : styles)
            style.writeToStream(out, 18);
        // Appended as raw bytes after the last style. Streaming the tail through out would put a
        // length in front of it.
        data += tail;
        return data;
    }
};

// Null and empty differ here: a null QByteArray leaves the form out, while QByteArray("") offers
// it with zero bytes. The same holds for the text. The clipboard takes ownership of the mime
// object, so it is not deleted here.
void offer(const QByteArray &data, const QString &kind, const QString &text = QString())
{
    auto *mime = new QMimeData;
    if (!data.isNull())
        mime->setData(kind, data);
    if (!text.isNull())
        mime->setText(text);
    QApplication::clipboard()->setMimeData(mime);
}

// Makes a style that depends on n. Some arguments wrap and others grow with n, so styles that
// agree in a wrapped value still differ: distinct(4) passes 2, 6, 2, 5, 14, 4, 12 and 24, and
// distinct(11) repeats the 6 and the 2 after it but passes 21, 19 and 31 further on.
MPTableCellStyle distinct(int n)
{
    return styleWith(1 + n % 3, 2 + n % 7, 2 + (n + 3) % 7, 1 + n % 7, 10 + n, n % 32, 8 + n, 20 + n);
}

// Reads the table back from the live grid, so snapshots taken before and after a paste show what
// the editor really holds.
MPTable tableOf(TableEditor &editor)
{
    return editor.getTableData(editor.grid());
}
} // namespace

void TestTableEditorClipboard::init()
{
    QApplication::clipboard()->clear();
    // Static, so it applies to editors built later in the test and has to be set before they are
    // constructed.
    TableEditor::m_autoResize = false;
}

void TestTableEditorClipboard::copyGivesTextAndCells()
{
    MPTable table = TableTestSupport::table(3, 4, {"a", "", "c", "z", "d", "e", "f", "w"});
    for (int c = 0; c < 4; ++c)
        table.setCell(1, c, distinct(c), table.getCellText(1, c));
    table.setFrameStyle(MPTableFrameStyle(3, 5));
    TableEditor editor(table);
    // The arguments are top row, left column, bottom row and right column. This takes rows 0 to 1
    // and columns 0 to 2, so "z" and "w" in column 3 must not turn up in the copy.
    select(editor, 0, 0, 1, 2);
    editor.editCopy();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // The empty cell keeps its place between two tabs, and no line end follows the last row.
    QCOMPARE(mime->text(), QString("a\t\tc\nd\te\tf"));
    QVERIFY(mime->formats().contains(streams().tableCellsMime));
    MPTable copied = readTableFromBufferQuietly(mime->data(streams().tableCellsMime), nullptr);
    QCOMPARE(copied.getRows(), 2);
    QCOMPARE(copied.getColumns(), 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(copied.getCellText(r, c), table.getCellText(r, c));
            QVERIFY(copied.getCellStyle(r, c) == table.getCellStyle(r, c));
        }
    QVERIFY(copied.getFrameStyle() == MPTableFrameStyle(3, 5));
    // Without a selection nothing is copied.
    QApplication::clipboard()->setText("kept");
    editor.grid()->clearSelection();
    editor.editCopy();
    QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
}

void TestTableEditorClipboard::pasteBetweenTwoEditors()
{
    MPTable source = styledTable();
    TableEditor from(source);
    select(from, 0, 1, 2, 3);
    from.editCopy();
    MPTable target = numbered(2, 2);
    TableEditor to(target);
    to.grid()->setCurrentCell(1, 1);
    to.editPaste();
    // Three rows and three columns placed at row 1, column 1 need 1 + 3 = 4 of each, so the 2 x 2
    // grid has to grow both ways.
    QCOMPARE(to.grid()->rowCount(), 4);
    QCOMPARE(to.grid()->columnCount(), 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            QCOMPARE(text(to, 1 + r, 1 + c), source.getCellText(r, 1 + c));
            QVERIFY(to.getCellValues(1 + r, 1 + c) == source.getCellStyle(r, 1 + c));
        }
    // Outside the block nothing changed; the frame is not taken.
    QCOMPARE(text(to, 0, 1), QString("0,1"));
    QCOMPARE(text(to, 1, 0), QString("1,0"));
    QCOMPARE(to.getFrameStyle(), 2);
    QCOMPARE(QPoint(to.grid()->currentColumn(), to.grid()->currentRow()), QPoint(1, 1));
    // Growing the grid and filling the cells share one undo step; the single undo below therefore
    // brings back both the old size and the old texts.
    QCOMPARE(to.undoStack()->count(), 1);
    to.undoStack()->undo();
    QCOMPARE(to.grid()->rowCount(), 2);
    QCOMPARE(text(to, 1, 1), QString("1,1"));
}

void TestTableEditorClipboard::cutEmptiesTextsInOneStep()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    select(editor, 0, 0, 0, 1);
    editor.editCut();
    QCOMPARE(QApplication::clipboard()->text(), QString("r0c0\tr0c1"));
    QCOMPARE(text(editor, 0, 0), QString());
    QCOMPARE(text(editor, 0, 1), QString());
    // Cutting removes the text only; the cell keeps its style.
    QVERIFY(editor.getCellValues(0, 1) == table.getCellStyle(0, 1));
    QCOMPARE(editor.undoStack()->count(), 1);
    editor.undoStack()->undo();
    QCOMPARE(text(editor, 0, 0), QString("r0c0"));
}

void TestTableEditorClipboard::copyStyleOfOneCell()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    select(editor, 2, 3, 2, 3);
    editor.editCopyStyle();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    // The whole list is compared, so a style copy must not offer text or cells beside the styles
    // form.
    QCOMPARE(mime->formats(), QStringList({streams().tableStylesMime}));
    StylesForm expected;
    expected.styles = {table.getCellStyle(2, 3)};
    QCOMPARE(mime->data(streams().tableStylesMime), expected.bytes());
    editor.grid()->setCurrentCell(0, 0);
    editor.editPaste();
    QVERIFY(editor.getCellValues(0, 0) == table.getCellStyle(2, 3));
    // Pasting a styles form changes the style of the target cell and leaves its text. The
    // neighbour is checked next because a one-cell form must not spread.
    QCOMPARE(text(editor, 0, 0), QString("r0c0"));
    QVERIFY(editor.getCellValues(0, 1) == table.getCellStyle(0, 1));
    QCOMPARE(editor.undoStack()->count(), 1);
}

// The limits are 64 rows and 16 columns. A block at row 61 with 5 rows would need 66, so the grid
// grows to 64 and rows 61 to 63 take the first three. Four columns at column 14 would need 18, so
// only two fit. The first case starts with a full grid, which stays at its size.
void TestTableEditorClipboard::pastedBlocksStopAtTheLimits_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QSize>("grid");    // columns x rows
    QTest::addColumn<QSize>("block");   // columns x rows
    QTest::addColumn<QPoint>("at");     // column, row
    QTest::addColumn<QSize>("result");
    QTest::newRow("styles 2 x 3 at row 62 of 64") << "styles" << QSize(3, 64) << QSize(2, 3) << QPoint(0, 62)
                                                  << QSize(3, 64);
    QTest::newRow("cells of 5 rows at row 61 of 62") << "cells" << QSize(2, 62) << QSize(2, 5) << QPoint(0, 61)
                                                     << QSize(2, 64);
    QTest::newRow("cells of 4 columns at column 14 of 15") << "cells" << QSize(15, 2) << QSize(4, 2)
                                                           << QPoint(14, 0) << QSize(16, 2);
    QTest::newRow("text of 70 lines at row 0") << "text" << QSize(2, 2) << QSize(1, 70) << QPoint(1, 0)
                                               << QSize(2, 64);
}

void TestTableEditorClipboard::pastedBlocksStopAtTheLimits()
{
    QFETCH(QString, form);
    QFETCH(QSize, grid);
    QFETCH(QSize, block);
    QFETCH(QPoint, at);
    QFETCH(QSize, result);
    MPTable table = numbered(grid.height(), grid.width());
    TableEditor editor(table);
    MPTable pasted;
    pasted.setTableSize(block.height(), block.width(), true);
    for (int r = 0; r < pasted.getRows(); ++r)
        for (int c = 0; c < pasted.getColumns(); ++c)
            pasted.setCell(r, c, distinct(r * 3 + c), QStringLiteral("p%1.%2").arg(r).arg(c));
    if (form == "styles") {
        StylesForm styles;
        styles.rows = block.height();
        styles.columns = block.width();
        // The form has no positions, so the styles must be appended in the order of the table's
        // cells, row by row.
        for (const MPTableCell &cell : pasted.getCells())
            styles.styles.append(cell.style);
        offer(styles.bytes(), streams().tableStylesMime);
    } else if (form == "cells") {
        offer(writeTableToBuffer(pasted), streams().tableCellsMime);
    } else {
        QStringList lines;
        for (int r = 0; r < block.height(); ++r)
            lines << QStringLiteral("p%1.0").arg(r);
        offer(QByteArray(), QString(), lines.join("\n"));
    }
    // setCurrentCell() takes the row first, while the point holds the column in x; hence y before
    // x.
    editor.grid()->setCurrentCell(at.y(), at.x());
    editor.editPaste();
    QCOMPARE(QSize(editor.grid()->columnCount(), editor.grid()->rowCount()), result);
    // The part of the block that fits, for example min(5, 64 - 61) = 3 rows. Cells beyond it have
    // no place in the grid and are not compared.
    const int rows = std::min(block.height(), 64 - at.y());
    const int columns = std::min(block.width(), 16 - at.x());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int gr = at.y() + r, gc = at.x() + c;
            if (form == "styles") {
                QVERIFY(editor.getCellValues(gr, gc) == pasted.getCellStyle(r, c));
                // numbered() fills each cell with its own "row,column", so an untouched text can
                // be told from a pasted one.
                QCOMPARE(text(editor, gr, gc), QString("%1,%2").arg(gr).arg(gc));
            } else if (form == "cells") {
                QVERIFY(editor.getCellValues(gr, gc) == pasted.getCellStyle(r, c));
                QCOMPARE(text(editor, gr, gc), pasted.getCellText(r, c));
            } else {
                QCOMPARE(text(editor, gr, gc), QStringLiteral("p%1.0").arg(r));
            }
        }
    // The cell before the block is untouched.
    if (at.x() > 0)
        QCOMPARE(text(editor, at.y(), at.x() - 1), QString("%1,%2").arg(at.y()).arg(at.x() - 1));
}

void TestTableEditorClipboard::textFromOtherPrograms()
{
    MPTable table = styledTable();
    TableEditor editor(table);
    offer(QByteArray(), QString(), "1\t2\r\n3\t4\r\n");
    editor.grid()->setCurrentCell(2, 3);
    editor.editPaste();
    // Carriage returns are dropped and the final line end starts no third row: two lines at row 2
    // give 2 + 2 = 4 rows.
    QCOMPARE(editor.grid()->rowCount(), 4);
    QCOMPARE(editor.grid()->columnCount(), 5);
    QCOMPARE(text(editor, 2, 3), QString("1"));
    QCOMPARE(text(editor, 2, 4), QString("2"));
    QCOMPARE(text(editor, 3, 4), QString("4"));
    // The target keeps its styles; new cells take the defaults.
    QVERIFY(editor.getCellValues(2, 4) == table.getCellStyle(2, 4));
    QVERIFY(editor.getCellValues(3, 4) == MPApplication::instance()->tableDefaults().bodyCellStyle);
    // And the copy of a selection reads back in another program as the same text.
    select(editor, 2, 3, 3, 4);
    editor.editCopy();
    // The editor writes bare newlines and no final one, so the copy matches the cells but not the
    // exact characters pasted above.
    QCOMPARE(QApplication::clipboard()->text(), QString("1\t2\n3\t4"));
}

void TestTableEditorClipboard::cellsFormWinsOverText()
{
    MPTable pasted = TableTestSupport::table(1, 1, {"binary"}, distinct(4));
    offer(writeTableToBuffer(pasted), streams().tableCellsMime, "text");
    MPTable table = numbered(2, 2);
    TableEditor editor(table);
    editor.editPaste();
    QCOMPARE(text(editor, 0, 0), QString("binary"));
    QVERIFY(editor.getCellValues(0, 0) == distinct(4));
    // An empty cells form pastes nothing, whatever else is offered.
    offer(QByteArray(""), streams().tableCellsMime, "text");
    // The form is empty but not null, so it is present on the clipboard. Its presence alone
    // decides, and the editor must not fall back to the text.
    editor.editPaste();
    QCOMPARE(text(editor, 0, 0), QString("binary"));
}

void TestTableEditorClipboard::foreignStylesFormsAreIgnored_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("another signature") << "signature";
    QTest::newRow("another kind") << "kind";
    QTest::newRow("format version 2") << "version 2";
    QTest::newRow("format version 0") << "version 0";
}

// Each row spoils one header field and leaves the rest valid. Such a form counts as somebody
// else's data, so it is passed over without a message, unlike the damaged forms further down.
void TestTableEditorClipboard::foreignStylesFormsAreIgnored()
{
    QFETCH(QString, fault);
    StylesForm form;
    form.styles = {distinct(2)};
    if (fault == "signature")
        form.signature = 0xAB00EF01u;
    else if (fault == "kind")
        form.kind = QStringLiteral("marigoldPlot/mptable-cells-binary");
    else
        form.formatVersion = fault == "version 2" ? 2 : 0;
    MPTable table = numbered(2, 2);
    TableEditor editor(table);
    const MPTable before = tableOf(editor);
    Messages messages;
    QByteArray bytes = form.bytes();
    // Tried directly and then through the clipboard, since both ways in have to leave the table
    // and the undo stack alone.
    editor.pasteTableStyles(bytes);
    offer(bytes, streams().tableStylesMime);
    editor.editPaste();
    QVERIFY(messages.texts.isEmpty());
    QVERIFY(tableOf(editor).getCells() == before.getCells());
    QCOMPARE(editor.undoStack()->count(), 0);
}

void TestTableEditorClipboard::damagedStylesFormsAreRefused_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("records");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("message");
    const QString corrupt = "Sorry, an error occurred while during this read operation. The data may be corrupt.";
    // 64 x 16 is an allowed size but announces 1024 styles where one follows, so the shortage of
    // records is the fault.
    QTest::newRow("counts beyond the records") << 64 << 16 << 1 << QByteArray() << corrupt;
    QTest::newRow("a billion rows") << 1000000000 << 1000000000 << 1 << QByteArray() << corrupt;
    QTest::newRow("negative columns") << 1 << -3 << 1 << QByteArray() << corrupt;
    // All 65 records are present here, so the row count itself has to be refused.
    QTest::newRow("more rows than a table") << 65 << 1 << 65 << QByteArray() << corrupt;
    // The explicit length is needed because the bytes contain zeros; without it the array would
    // end at the first one.
    QTest::newRow("a record cut short") << 1 << 2 << 1 << QByteArray("\xF0\x00\x00\x21\x00", 5) << corrupt;
    QByteArray frameRecord;
    {
        QDataStream out(&frameRecord, QIODevice::WriteOnly);
        MPTableFrameStyle().writeToStream(out, 18);
        // Padding, so that the data does not end right behind the frame record that stands where a
        // cell style is expected.
        out << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0)
            << qint32(0) << qint32(0);
    }
    QTest::newRow("a foreign record") << 1 << 2 << 1 << frameRecord << corrupt;
    QByteArray version2;
    {
        QDataStream out(&version2, QIODevice::WriteOnly);
        MPTableCellStyle().writeToStream(out, 18);
    }
    // QDataStream writes big-endian by default, so byte 5 is the low byte of the 16-bit number in
    // bytes 4 and 5. Setting it to 2 leads to the version message instead of the one about corrupt
    // data.
    version2[5] = 2;
    QTest::newRow("a record of version 2")
        << 1 << 2 << 1 << version2
        << "Sorry, this data contains an unknown class version number. It may be from a later version of "
           "Marigoldplot.";
}

void TestTableEditorClipboard::damagedStylesFormsAreRefused()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, records);
    QFETCH(QByteArray, tail);
    QFETCH(QString, message);
    StylesForm form;
    form.rows = rows;
    form.columns = columns;
    for (int i = 0; i < records; ++i)
        form.styles.append(distinct(i));
    form.tail = tail;
    MPTable table = numbered(3, 3);
    TableEditor editor(table);
    const MPTable before = tableOf(editor);
    Messages messages;
    offer(form.bytes(), streams().tableStylesMime);
    QElapsedTimer timer;
    timer.start();
    editor.editPaste();
    // Announced counts must not drive loops or allocations before they are checked; the case of a
    // billion rows would show up here as lost time.
    QVERIFY(timer.elapsed() < 2000);
    QCOMPARE(messages.texts, QStringList({message}));
    // In several cases the first style is good and the fault comes later, so this also checks that
    // nothing is applied until the whole form has been read.
    QVERIFY(tableOf(editor).getCells() == before.getCells());
    QCOMPARE(editor.undoStack()->count(), 0);
}

void TestTableEditorClipboard::damagedCellsFormIsRefused()
{
    QByteArray bytes = writeTableToBuffer(TableTestSupport::table(2, 2, {"a", "b", "c", "d"}));
    // The stored cell count, after the rows, columns, frame, options and flags.
    const int header = 4 + (4 + 2 * 33) + 4 + 2;
    // A string is stored as a 4-byte length and two bytes per character, so the header takes 4 +
    // 70 + 4 + 2 = 80 bytes. Another 80 bytes of table fields follow, which puts the count at byte
    // 160.
    const int countAt = header + 4 + 2 + 32 + 8 + 14 + 18 + 2;
    QDataStream patch(&bytes, QIODevice::ReadWrite);
    patch.device()->seek(countAt);
    qint32 count = 0;
    patch >> count;
    // Guards the offset: a 2 x 2 table must show 4 here. If the layout changes, the test stops at
    // this point and does not patch some other field.
    QCOMPARE(count, 4);
    // Reading the count moved the position four bytes on, so the stream has to go back before it
    // overwrites the same field.
    patch.device()->seek(countAt);
    patch << qint32(400000000);
    MPTable table = numbered(2, 2);
    TableEditor editor(table);
    const MPTable before = tableOf(editor);
    Messages messages;
    offer(bytes, streams().tableCellsMime, "text");
    editor.editPaste();
    QCOMPARE(messages.texts.size(), 1);
    // Text was offered beside the damaged cells form, and unchanged cells show that it was not
    // pasted as a substitute.
    QVERIFY(tableOf(editor).getCells() == before.getCells());
}

void TestTableEditorClipboard::tooLargeTextIsRefused()
{
    MPTable table = numbered(2, 2);
    TableEditor editor(table);
    const MPTable before = tableOf(editor);
    Messages messages;
    QString text(TableEditor::MaxPastedTextChars + 1, QLatin1Char('x'));
    offer(QByteArray(), QString(), text);
    editor.editPaste();
    QCOMPARE(messages.texts, QStringList({"Sorry, not enough memory to fully complete this operation."}));
    // The limit also holds when pasteText() is called without the clipboard; the count of messages
    // goes from one to two.
    editor.pasteText(text);
    QCOMPARE(messages.texts.size(), 2);
    QVERIFY(tableOf(editor).getCells() == before.getCells());
    // At the limit the text is taken.
    text.chop(1);
    offer(QByteArray(), QString(), text);
    editor.editPaste();
    // Still two messages, so text of exactly MaxPastedTextChars characters raises none. It has no
    // tabs or line ends and lands in one cell.
    QCOMPARE(messages.texts.size(), 2);
    // The local variable text hides the helper of that name, so the call has to be qualified.
    QCOMPARE(TableEditorSupport::text(editor, 0, 0), text);
}

void TestTableEditorClipboard::copyTableIsAPicture()
{
    MPTable table = styledTable();
    TableEditor editor(table, colors(), TableTestSupport::labelOptions());
    // One cell is selected on purpose, to show that the selection does not narrow the picture.
    select(editor, 0, 0, 0, 0);
    editor.editCopyTable();
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime->formats().contains(streams().pictureMime));
    QVERIFY(mime->hasImage());
    QVERIFY(!mime->hasText());
    QVERIFY(!mime->formats().contains(streams().tableCellsMime));
    // The whole table, whatever is selected: the image is as large as the
    // picture of the grid's table, and the buffered picture is that picture.
    MPTable whole = tableOf(editor);
    const QRect bounds = writeTableToPicture(whole, colors(), TableTestSupport::labelOptions()).boundingRect();
    // Without this, an empty picture and an empty image would pass the comparisons below, which
    // only look at differences.
    QVERIFY(bounds.width() > 100 && bounds.height() > 40);
    const QImage image = qvariant_cast<QImage>(mime->imageData());
    // The image may differ from the picture's bounds by up to two pixels, while the buffered
    // picture has to match them exactly.
    QVERIFY(qAbs(image.width() - bounds.width()) <= 2);
    QVERIFY(qAbs(image.height() - bounds.height()) <= 2);
    QCOMPARE(readQPictureFromBuffer(mime->data(streams().pictureMime)).boundingRect(), bounds);
}

// The moc output is included after the class because Q_OBJECT is used in a .cpp file, and the
// generated code needs the full class definition.
MP_TEST_MAIN(TestTableEditorClipboard)
#include "tst_tableeditorclipboard.moc"
