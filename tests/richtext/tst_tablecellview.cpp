#include "TableEditorSupport.h"
#include "richtext/MPLabel.h"
#include "support/MPTestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>

using namespace TableEditorSupport;

// The editor grid's cell view: style roles read back, cells painted and
// sized from them, edited in the cell editor, and the frame preview.
class TestTableCellView : public QObject
{
    Q_OBJECT
private slots:
    void styleFromRoles_data();
    void styleFromRoles();
    void endOfEditKeys_data();
    void endOfEditKeys();
    void sizeHint_data();
    void sizeHint();
    void bottomLines_data();
    void bottomLines();
    void rightLines_data();
    void rightLines();
    void backgrounds_data();
    void backgrounds();
    void alignment_data();
    void alignment();
    void selectionAndFocus();
    void tabCommitsAndReturnBreaksTheLine();
    void unchangedCommitReportsNothing();
    void editorTakesTheCellFont();
    void framePreview_data();
    void framePreview();

private:
    // One cell painted into a white image of the given size.
    QImage paintCell(const QMap<int, QVariant> &roles, const QSize &size = QSize(60, 30),
                     QStyle::State state = QStyle::State_Enabled);
};

namespace {
QMap<int, QVariant> lineRoles(int hStyle, int vStyle)
{
    using namespace TableCellRoles;
    return {{HLineStyle, hStyle}, {HLineColor, 2}, {VLineStyle, vStyle}, {VLineColor, 2},
            {BackgroundPattern, 1}, {BackgroundColor, 7}};
}

bool isRed(const QImage &image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

// The leftmost and rightmost columns holding a red pixel.
QPair<int, int> redColumns(const QImage &image)
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isRed(image, x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}
} // namespace

QImage TestTableCellView::paintCell(const QMap<int, QVariant> &roles, const QSize &size, QStyle::State state)
{
    QStandardItemModel model(1, 1);
    QStandardItem *cell = new QStandardItem;
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        cell->setData(it.value(), it.key());
    model.setItem(0, 0, cell);
    TableEditorViewDelegate delegate(colors(), TableTestSupport::labelOptions(), nullptr);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(QPoint(0, 0), size);
    option.state = state;
    option.palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
}

void TestTableCellView::styleFromRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    using namespace TableCellRoles;
    QTest::newRow("font") << int(TextFont) << QVariant("Courier");
    QTest::newRow("size") << int(TextSize) << QVariant(31);
    QTest::newRow("style bits") << int(TextStyle) << QVariant(21);
    QTest::newRow("text colour") << int(TextColor) << QVariant(44);
    QTest::newRow("alignment") << int(TextAlignment) << QVariant(1);
    QTest::newRow("background") << int(BackgroundPattern) << QVariant(6);
    QTest::newRow("background colour") << int(BackgroundColor) << QVariant(13);
    QTest::newRow("bottom line") << int(HLineStyle) << QVariant(8);
    QTest::newRow("bottom line colour") << int(HLineColor) << QVariant(70);
    QTest::newRow("right line") << int(VLineStyle) << QVariant(5);
    QTest::newRow("right line colour") << int(VLineColor) << QVariant(33);
}

void TestTableCellView::styleFromRoles()
{
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QStandardItemModel model(1, 2);
    model.setItem(0, 0, new QStandardItem);
    auto *item = new QStandardItem;
    item->setData(value, role);
    model.setItem(0, 1, item);
    // No roles: the default style.
    QVERIFY(getCellStyleFromIndex(model.index(0, 0)) == MPTableCellStyle());
    QVERIFY(getCellStyleFromIndex(QModelIndex()) == MPTableCellStyle());
    // One role: that field alone.
    const MPTableCellStyle read = getCellStyleFromIndex(model.index(0, 1));
    MPTableCellStyle expected;
    using namespace TableCellRoles;
    switch (role) {
    case TextFont: expected.textFont = value.toString(); break;
    case TextSize: expected.textSize = value.toInt(); break;
    case TextStyle: expected.textStyle = value.toInt(); break;
    case TextColor: expected.textColor = value.toInt(); break;
    case TextAlignment: expected.textAlignment = value.toInt(); break;
    case BackgroundPattern: expected.backgroundPattern = value.toInt(); break;
    case BackgroundColor: expected.backgroundColor = value.toInt(); break;
    case HLineStyle: expected.hLineStyle = value.toInt(); break;
    case HLineColor: expected.hLineColor = value.toInt(); break;
    case VLineStyle: expected.vLineStyle = value.toInt(); break;
    default: expected.vLineColor = value.toInt(); break;
    }
    QVERIFY(read == expected);
}

void TestTableCellView::endOfEditKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ends");
    QTest::newRow("tab") << int(Qt::Key_Tab) << true;
    QTest::newRow("backtab") << int(Qt::Key_Backtab) << true;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("return") << int(Qt::Key_Return) << false;
    QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("letter") << int(Qt::Key_A) << false;
}

void TestTableCellView::endOfEditKeys()
{
    QFETCH(int, key);
    QFETCH(bool, ends);
    QCOMPARE(TableEditorViewDelegate::isEndOfEdit(key), ends);
}

void TestTableCellView::sizeHint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lineRoles");
    QTest::addColumn<int>("hLine");
    QTest::addColumn<int>("vLine");
    QTest::addColumn<int>("extraWidth");
    QTest::addColumn<int>("extraHeight");
    QTest::newRow("tiny text, smallest size") << "." << false << 0 << 0 << -1 << -1;
    QTest::newRow("one-point lines") << "Wide cell text" << true << 3 << 3 << 2 << 2;
    QTest::newRow("two-point bottom, three-point right") << "Wide cell text" << true << 4 << 6 << 6 << 4;
    QTest::newRow("double bottom, dotted right") << "Wide cell text" << true << 8 << 5 << 4 << 6;
    QTest::newRow("no line roles") << "Wide cell text" << false << 0 << 0 << 0 << 0;
}

void TestTableCellView::sizeHint()
{
    QFETCH(QString, text);
    QFETCH(bool, lineRoles);
    QFETCH(int, hLine);
    QFETCH(int, vLine);
    QFETCH(int, extraWidth);
    QFETCH(int, extraHeight);
    QStandardItemModel model(1, 1);
    auto *item = new QStandardItem(text);
    item->setData(TableTestSupport::family(), TableCellRoles::TextFont);
    if (extraWidth < 0)
        item->setData(5, TableCellRoles::TextSize);
    if (lineRoles) {
        item->setData(hLine, TableCellRoles::HLineStyle);
        item->setData(vLine, TableCellRoles::VLineStyle);
    }
    model.setItem(0, 0, item);
    TableEditorViewDelegate delegate(colors(), TableTestSupport::labelOptions(), nullptr);
    const QSize hint = delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0));
    if (extraWidth < 0) {
        QCOMPARE(hint, QSize(25, 15));
        return;
    }
    MPTableCellStyle style;
    style.textFont = TableTestSupport::family();
    const QSize label = MPLabel(text, MPStyleRun(style.getCellFont(), 7, 0)).getSize(nullptr, 0, 0);
    QVERIFY(label.width() >= 16 && label.height() >= 12);
    QCOMPARE(hint, QSize(label.width() + extraWidth + 10, label.height() + extraHeight + 4));
}

void TestTableCellView::bottomLines_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("redRows");
    QTest::addColumn<QList<int>>("clearRows");
    QTest::newRow("none") << 1 << QList<int>{} << QList<int>{29, 28, 27, 26};
    QTest::newRow("hairline") << 2 << QList<int>{29} << QList<int>{28, 27};
    QTest::newRow("one point") << 3 << QList<int>{29} << QList<int>{28, 27};
    QTest::newRow("two points") << 4 << QList<int>{29, 28} << QList<int>{26, 25};
    QTest::newRow("three points") << 6 << QList<int>{29, 28, 27} << QList<int>{25, 24};
    QTest::newRow("double") << 8 << QList<int>{29, 27} << QList<int>{28, 26};
    QTest::newRow("unknown code") << 9 << QList<int>{} << QList<int>{29, 28, 27};
}

void TestTableCellView::bottomLines()
{
    QFETCH(int, style);
    QFETCH(QList<int>, redRows);
    QFETCH(QList<int>, clearRows);
    const QImage image = paintCell(lineRoles(style, 1));
    for (int y : redRows)
        QVERIFY2(isRed(image, 30, y), qPrintable(QString("row %1").arg(y)));
    for (int y : clearRows)
        QVERIFY2(!isRed(image, 30, y), qPrintable(QString("row %1").arg(y)));
    // Nothing on the right edge.
    QVERIFY(!isRed(image, 59, 10));
}

void TestTableCellView::rightLines_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("redColumns");
    QTest::addColumn<QList<int>>("clearColumns");
    QTest::newRow("none") << 1 << QList<int>{} << QList<int>{59, 58, 57};
    QTest::newRow("one point") << 3 << QList<int>{59} << QList<int>{58, 57};
    QTest::newRow("three points") << 6 << QList<int>{59, 58, 57} << QList<int>{55};
    QTest::newRow("double") << 8 << QList<int>{59, 57} << QList<int>{58, 56};
}

void TestTableCellView::rightLines()
{
    QFETCH(int, style);
    QFETCH(QList<int>, redColumns);
    QFETCH(QList<int>, clearColumns);
    const QImage image = paintCell(lineRoles(1, style));
    for (int x : redColumns)
        QVERIFY2(isRed(image, x, 10), qPrintable(QString("column %1").arg(x)));
    for (int x : clearColumns)
        QVERIFY2(!isRed(image, x, 10), qPrintable(QString("column %1").arg(x)));
    QVERIFY(!isRed(image, 30, 29));
}

void TestTableCellView::backgrounds_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("filled");
    QTest::newRow("solid green") << 7 << 4 << true;
    QTest::newRow("none") << 1 << 4 << false;
    QTest::newRow("erase shows the grid's own background") << 2 << 4 << false;
    QTest::newRow("solid in a white colour") << 7 << 0 << false;
    QTest::newRow("75 % in green") << 6 << 4 << true;
}

void TestTableCellView::backgrounds()
{
    QFETCH(int, pattern);
    QFETCH(int, color);
    QFETCH(bool, filled);
    QMap<int, QVariant> roles = lineRoles(1, 1);
    roles[TableCellRoles::BackgroundPattern] = pattern;
    roles[TableCellRoles::BackgroundColor] = color;
    const QImage image = paintCell(roles);
    int green = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (image.pixelColor(x, y) == QColor(Qt::green))
                ++green;
    if (filled)
        QVERIFY(green > 60 * 30 / 2);
    else
        QCOMPARE(green, 0);
}

void TestTableCellView::alignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << 1;
    QTest::newRow("right") << 2;
    QTest::newRow("centred") << 3;
    QTest::newRow("unknown draws left") << 7;
}

void TestTableCellView::alignment()
{
    QFETCH(int, alignment);
    QMap<int, QVariant> roles = lineRoles(1, 1);
    roles[Qt::DisplayRole] = QStringLiteral("WWW");
    roles[TableCellRoles::TextFont] = TableTestSupport::family();
    roles[TableCellRoles::TextColor] = 2;
    roles[TableCellRoles::TextAlignment] = alignment;
    const QImage image = paintCell(roles, QSize(200, 30));
    const QPair<int, int> ink = redColumns(image);
    QVERIFY(ink.second > ink.first + 10);
    switch (alignment) {
    case 2:
        QVERIFY(ink.second >= 200 - 6 - 3 && ink.second <= 200 - 6);
        break;
    case 3:
        QVERIFY(qAbs((ink.first + ink.second) / 2 - 100) <= 3);
        break;
    default:
        QVERIFY(ink.first >= 3 && ink.first <= 6);
        break;
    }
    // The text is vertically centred.
    int top = 30, bottom = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x)
            if (isRed(image, x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    QVERIFY(qAbs((top + bottom) / 2 - 14) <= 3);
}

void TestTableCellView::selectionAndFocus()
{
    QMap<int, QVariant> roles = lineRoles(1, 1);
    roles[Qt::DisplayRole] = QStringLiteral("WWW");
    roles[TableCellRoles::TextColor] = 2;
    const QImage selected = paintCell(roles, QSize(60, 30), QStyle::State_Selected);
    QCOMPARE(selected.pixelColor(2, 2), QColor(0, 0, 255));
    // The text takes the highlighted-text colour: no red is left.
    QCOMPARE(redColumns(selected).second, -1);
    const QImage focused = paintCell(lineRoles(1, 1), QSize(60, 30), QStyle::State_HasFocus);
    QCOMPARE(focused.pixelColor(30, 1), QColor(0, 0, 255));
    QCOMPARE(focused.pixelColor(30, 15), QColor(Qt::white));
}

void TestTableCellView::tabCommitsAndReturnBreaksTheLine()
{
    QTableWidget grid(1, 2);
    auto *delegate = new TableEditorViewDelegate(colors(), TableTestSupport::labelOptions(), &grid);
    grid.setItemDelegate(delegate);
    grid.setItem(0, 0, new QTableWidgetItem("abc"));
    grid.setItem(0, 1, new QTableWidgetItem);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy finished(delegate, &TableEditorViewDelegate::editFinished);
    QSignalSpy modified(delegate, &TableEditorViewDelegate::cellModified);
    grid.editItem(grid.item(0, 0));
    TableEditorLineEdit *editor = delegate->currentEditor();
    QVERIFY(editor);
    QVERIFY(delegate->isEditInProgress());
    QCOMPARE(editor->textCursor().selectedText(), QString("abc"));
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "y");
    QCOMPARE(editor->toPlainText(), QString("x\ny"));
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(grid.item(0, 0)->text(), QString("x\ny"));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(Qt::Key_Tab));
    QCOMPARE(modified.count(), 1);
    QCOMPARE(modified.at(0).at(0).toInt(), 0);
    QCOMPARE(modified.at(0).at(1).toInt(), 0);
    QTRY_VERIFY(!delegate->isEditInProgress());

    // The keypad Enter ends an edit too.
    grid.editItem(grid.item(0, 1));
    QVERIFY(delegate->currentEditor());
    QTest::keyClicks(delegate->currentEditor(), "z");
    QTest::keyClick(delegate->currentEditor(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(grid.item(0, 1)->text(), QString("z"));
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(1).at(0).toInt(), int(Qt::Key_Enter));
}

void TestTableCellView::unchangedCommitReportsNothing()
{
    QTableWidget grid(1, 1);
    auto *delegate = new TableEditorViewDelegate(colors(), TableTestSupport::labelOptions(), &grid);
    grid.setItemDelegate(delegate);
    grid.setItem(0, 0, new QTableWidgetItem("same"));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy modified(delegate, &TableEditorViewDelegate::cellModified);
    grid.editItem(grid.item(0, 0));
    QVERIFY(delegate->currentEditor());
    QTest::keyClick(delegate->currentEditor(), Qt::Key_Tab);
    QCOMPARE(grid.item(0, 0)->text(), QString("same"));
    QCOMPARE(modified.count(), 0);
}

void TestTableCellView::editorTakesTheCellFont()
{
    QTableWidget grid(1, 1);
    auto *delegate = new TableEditorViewDelegate(colors(), TableTestSupport::labelOptions(), &grid);
    grid.setItemDelegate(delegate);
    auto *item = new QTableWidgetItem("t");
    item->setData(TableCellRoles::TextFont, TableTestSupport::family());
    item->setData(TableCellRoles::TextSize, 20);
    item->setData(TableCellRoles::TextStyle, 3);
    grid.setItem(0, 0, item);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.editItem(item);
    TableEditorLineEdit *editor = delegate->currentEditor();
    QVERIFY(editor);
    const QFont font = editor->document()->defaultFont();
    QCOMPARE(font.family(), TableTestSupport::family());
    QCOMPARE(font.pointSize(), 20);
    QVERIFY(font.bold());
    QVERIFY(font.italic());
}

void TestTableCellView::framePreview_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("redColumns");
    QTest::addColumn<QList<int>>("clearColumns");
    QTest::newRow("none") << 1 << QList<int>{} << QList<int>{2, 3, 4, 5};
    QTest::newRow("one-point box") << 2 << QList<int>{4} << QList<int>{2, 3, 5, 6};
    QTest::newRow("three-point box") << 4 << QList<int>{3, 4, 5} << QList<int>{1, 7};
    QTest::newRow("double") << 6 << QList<int>{2, 4} << QList<int>{1, 3, 5};
    QTest::newRow("unknown") << 0 << QList<int>{} << QList<int>{2, 3, 4, 5};
}

void TestTableCellView::framePreview()
{
    QFETCH(int, style);
    QFETCH(QList<int>, redColumns);
    QFETCH(QList<int>, clearColumns);
    TableFrame frame;
    frame.resize(100, 60);
    frame.setColorPalette(colors());
    frame.setFrameColor(2);
    frame.setFrameStyle(style);
    const QImage image = frame.grab().toImage();
    for (int x : redColumns)
        QVERIFY2(isRed(image, x, 30), qPrintable(QString("column %1").arg(x)));
    for (int x : clearColumns)
        QVERIFY2(!isRed(image, x, 30), qPrintable(QString("column %1").arg(x)));
    if (style == 6)
        // Both rectangles are closed: their right sides mirror the left.
        QVERIFY(isRed(image, 95, 30) && isRed(image, 97, 30) && !isRed(image, 96, 30));
}

MP_TEST_MAIN(TestTableCellView)
#include "tst_tablecellview.moc"
