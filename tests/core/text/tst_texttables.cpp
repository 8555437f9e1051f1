/*
 * Checks how a grid of strings becomes a QTextTable in a document or tab-separated text, and how
 * cells of such a table are changed afterwards. Tests that build a table use their own
 * QTextDocument and a cursor on it, then read the result back through the two cell helpers or the
 * table format. The document owns the table, so the pointers are good only while it lives. A
 * boolean decides whether the inner vectors of the grid are laid out as rows or as columns.
 */
#include "core/TextTables.h"
#include "support/MPTestMain.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace
{

QString cellPlainText(QTextTable *table, int row, int column)
{
    // The anchor stays at the cell's first position while the cursor moves to its last, so the
    // selection covers the cell's contents and nothing of its neighbours.
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

Qt::Alignment cellAlignment(QTextTable *table, int row, int column)
{
    // Alignment is a block property, so this reads the first paragraph of the cell; the value
    // combines horizontal and vertical flags.
    return table->cellAt(row, column).firstCursorPosition().blockFormat().alignment();
}

// Two inner vectors of three make the shape lopsided, so swapped rows and columns show up in the
// counts.
const TextGrid twoByThree = {{"a", "b", "c"}, {"d", "e", "f"}};

} // namespace

class tst_TextTables : public QObject
{
    Q_OBJECT
private slots:
    void emptyGridInsertsNothing();
    void orientation();
    void formatAndCells();
    void alignmentsRunOutToTheLastEntry();
    void htmlColumns();
    void modifyAlignmentKeepsVertical();
    void modifyFormat();
    void textForm_data();
    void textForm();
};

void tst_TextTables::emptyGridInsertsNothing()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QVERIFY(generateTextTable(cursor, {}, true, {}, Qt::AlignLeft, 1.0, 4.0, {}) == nullptr);
    // A grid holding one empty vector has no cells either and is treated like an empty grid.
    QVERIFY(generateTextTable(cursor, {{}}, true, {}, Qt::AlignLeft, 1.0, 4.0, {}) == nullptr);
    // An empty QTextDocument already counts one character, its final paragraph separator, so 1
    // means that nothing was inserted.
    QCOMPARE(document.characterCount(), 1);
}

void tst_TextTables::orientation()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *byColumns = generateTextTable(cursor, twoByThree, false, {}, Qt::AlignLeft, 1.0, 4.0, {});
    QVERIFY(byColumns != nullptr);
    QCOMPARE(byColumns->rows(), 3);
    QCOMPARE(byColumns->columns(), 2);
    // With false, the inner vectors become columns: "d" opens the second vector and so lands in
    // row 0, column 1.
    QCOMPARE(cellPlainText(byColumns, 0, 1), QStringLiteral("d"));
    QCOMPARE(cellPlainText(byColumns, 2, 0), QStringLiteral("c"));

    QTextDocument other;
    QTextCursor otherCursor(&other);
    QTextTable *byRows = generateTextTable(otherCursor, twoByThree, true, {}, Qt::AlignLeft, 1.0, 4.0, {});
    QCOMPARE(byRows->rows(), 2);
    QCOMPARE(byRows->columns(), 3);
    QCOMPARE(cellPlainText(byRows, 1, 2), QStringLiteral("f"));
}

void tst_TextTables::formatAndCells()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // The cursor's character format is set before the table is generated, because the cell text is
    // expected to take it over.
    cursor.setCharFormat(bold);
    const TextGrid grid = {{"x", ""}, {"y", "z"}};
    QTextTable *table = generateTextTable(cursor, grid, true, {}, Qt::AlignRight, 1.0, 4.0, {});
    const QTextTableFormat format = table->format();
    QCOMPARE(format.border(), 1.0);
    QCOMPARE(format.cellPadding(), 4.0);
    QCOMPARE(format.alignment(), Qt::AlignRight);
    QCOMPARE(format.borderStyle(), QTextFrameFormat::BorderStyle_Solid);
    QCOMPARE(format.borderBrush().color(), QColor(Qt::darkGray));
    QCOMPARE(cellPlainText(table, 0, 1), QString());
    // An empty alignment list gives centred cells. The Qt::AlignRight passed above places the
    // table itself and does not reach the cell text.
    QCOMPARE(cellAlignment(table, 0, 0), Qt::AlignHCenter | Qt::AlignBaseline);
    QTextCursor inCell = table->cellAt(1, 1).firstCursorPosition();
    // charFormat() describes the character before the cursor, so stepping over "z" reads the
    // format of the inserted text.
    inCell.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(inCell.charFormat().fontWeight(), int(QFont::Bold));
}

void tst_TextTables::alignmentsRunOutToTheLastEntry()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const TextGrid grid = {{"1", "2", "3", "4"}};
    // Two alignments serve four columns: column 0 takes the first, and columns 1 to 3 share the
    // last. The vertical part of an entry is replaced, so AlignTop comes back as AlignBaseline.
    QTextTable *table = generateTextTable(cursor, grid, true, {Qt::AlignLeft, Qt::AlignRight | Qt::AlignTop},
                                          Qt::AlignLeft, 1.0, 4.0, {});
    QCOMPARE(cellAlignment(table, 0, 0), Qt::AlignLeft | Qt::AlignBaseline);
    for (int column = 1; column < 4; ++column)
        QCOMPARE(cellAlignment(table, 0, column), Qt::AlignRight | Qt::AlignBaseline);
}

void tst_TextTables::htmlColumns()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    const TextGrid grid = {{"<b>h</b>", "<b>p</b>", "<b>q</b>"}};
    // The flags go by column. Column 0 is parsed as HTML and loses its tags, column 1 keeps them
    // as literal text, and so does column 2, which lies beyond the end of the list.
    QTextTable *table = generateTextTable(cursor, grid, true, {}, Qt::AlignLeft, 1.0, 4.0, {true, false});
    QCOMPARE(cellPlainText(table, 0, 0), QStringLiteral("h"));
    QCOMPARE(cellPlainText(table, 0, 1), QStringLiteral("<b>p</b>"));
    QCOMPARE(cellPlainText(table, 0, 2), QStringLiteral("<b>q</b>"));
}

void tst_TextTables::modifyAlignmentKeepsVertical()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *table =
        generateTextTable(cursor, twoByThree, true, {Qt::AlignLeft}, Qt::AlignLeft, 1.0, 4.0, {});
    // Only the horizontal part of the new value is applied: the cell becomes right-aligned but
    // keeps its baseline flag instead of AlignBottom. The cells on both sides are checked to show
    // that the change stays in one cell.
    modifyTextAlignment(table, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    QCOMPARE(cellAlignment(table, 0, 1), Qt::AlignRight | Qt::AlignBaseline);
    QCOMPARE(cellAlignment(table, 0, 0), Qt::AlignLeft | Qt::AlignBaseline);
    QCOMPARE(cellAlignment(table, 0, 2), Qt::AlignLeft | Qt::AlignBaseline);
    modifyTextAlignment(table, 5, 5, Qt::AlignRight); // outside the table: nothing
}

void tst_TextTables::modifyFormat()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable *table = generateTextTable(cursor, twoByThree, true, {}, Qt::AlignLeft, 1.0, 4.0, {});
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    modifyTextFormat(table, bold, 0, 1);
    // Moves one character into the cell before asking for the weight, so the cell needs some text
    // for the answer to be about that cell.
    auto weightAt = [&](int row, int column) {
        QTextCursor c = table->cellAt(row, column).firstCursorPosition();
        c.movePosition(QTextCursor::NextCharacter);
        return c.charFormat().fontWeight();
    };
    QCOMPARE(weightAt(0, 1), int(QFont::Bold));
    // The neighbour was generated without a bold cursor format, so it still reports the normal
    // weight.
    QCOMPARE(weightAt(0, 0), int(QFont::Normal));
}

void tst_TextTables::textForm_data()
{
    QTest::addColumn<TextGrid>("grid");
    QTest::addColumn<bool>("rowMajor");
    QTest::addColumn<QString>("text");
    // A tab separates cells and a newline ends every row, the last included. The empty cell keeps
    // its place, so the first row is "a", a tab and the newline.
    QTest::newRow("rows with an empty cell") << TextGrid{{"a", ""}, {"c", "d"}} << true << "a\t\nc\td\n";
    // The same grid read by columns: row 0 takes the first entry of both vectors, "a" and "c", and
    // row 1 takes the empty string and "d", hence the leading tab.
    QTest::newRow("columns") << TextGrid{{"a", ""}, {"c", "d"}} << false << "a\tc\n\td\n";
    QTest::newRow("one cell") << TextGrid{{"x"}} << true << "x\n";
    QTest::newRow("empty grid") << TextGrid{} << true << "";
    // An empty first vector makes the whole output empty, even though the second one holds a cell.
    QTest::newRow("empty first vector") << TextGrid{{}, {"a"}} << true << "";
}

void tst_TextTables::textForm()
{
    QFETCH(TextGrid, grid);
    QFETCH(bool, rowMajor);
    QFETCH(QString, text);
    QCOMPARE(outputTableAsText(grid, rowMajor), text);
}

MP_TEST_MAIN(tst_TextTables)
#include "tst_texttables.moc"
