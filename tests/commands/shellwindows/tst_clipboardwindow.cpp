/*
 * Tests the clipboard window by putting known content on the system clipboard and checking which
 * of its two views appears and what that view holds. Helpers build the payloads, and the
 * table-driven tests pair each payload or command with its expected result. Some tests create a
 * private window or a bare display widget, while the later ones open the application's single
 * shared window through its menu command. The clipboard is state shared by the whole process, so
 * it is emptied before each run and then filled by the test that needs it.
 */
#include "commands/ClipboardWindow.h"
#include "shell/MessageCatcher.h"
#include "core/DataStreams.h"
#include "core/PictureWriters.h"
#include "data/window/DataWindowClipboard.h"
#include "richtext/MPTableForms.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"

#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QTextEdit>

// The clipboard window follows the clipboard: pictures, images, data-window
// records, tables and text, in that order of preference, and a message for
// anything it cannot show.
class TestClipboardWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void showsWhatTheClipboardHolds_data();
    void showsWhatTheClipboardHolds();
    void followsEveryChange();
    void fitsContentIntoTheSpace_data();
    void fitsContentIntoTheSpace();
    void emptyDisplayPaintsACross();
    void tablePaintsAtItsSize();
    void menuCommandShowsOneWindowThatCloseOnlyHides();
    void documentCommandsLeaveTheClipboard_data();
    void documentCommandsLeaveTheClipboard();
    void selectedTextCopiesBack();
};

namespace {
// Needs a running MPApplication. The helpers and data rows below reach it for stream identifiers,
// message strings and menu actions.
MPApplication *app() { return MPApplication::instance(); }
const DataStreams &streams() { return app()->dataStreams(); }

// TextView means the text widget is visible and the display hidden. The other three mean the
// reverse, and say which kind of content the display must report. Rows store the value as int, so
// the enum needs no metatype.
enum Shown { TextView, Picture, Image, Table };

QPicture smallPicture()
{
    QPicture picture;
    QPainter painter(&picture);
    painter.drawRect(0, 0, 40, 20);
    // Recording must end before the picture is changed further or returned, because the painter
    // still refers to this local object.
    painter.end();
    // A rectangle drawn 40 by 20 with a one-pixel pen covers 41 by 21 pixels. Fixing the bounds
    // makes the size hint checked later exact.
    picture.setBoundingRect(QRect(0, 0, 41, 21));
    return picture;
}

// Writes just the leading fields of a record, in the order signature, kind, stream version, format
// version, columns, rows. Field order and integer widths are part of the format: the format
// version is 16 bits wide, the numbers around it 32.
QByteArray dataWindowRecord(int columns, int rows, qint16 formatVersion)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Set before the first write, since it governs how Qt encodes the values that follow.
    out.setVersion(streams().streamVersion);
    out << qint32(streams().signature) << streams().dataWindowKind << qint32(streams().streamVersion)
        << formatVersion << qint32(columns) << qint32(rows);
    return bytes;
}

// Tabs separate cells and the newline separates rows, giving two rows of two cells. The tests rely
// on the row count.
MPTable smallTable()
{
    return textToMPTable(QStringLiteral("a\tb\nc\td"), false);
}

// Builds clipboard data from raw formats plus optional text and image. The test is for null, not
// empty, so a default argument adds no text format at all while an empty non-null string would.
// The caller owns the result until the clipboard takes it over.
QMimeData *mime(std::initializer_list<std::pair<QString, QByteArray>> formats, const QString &text = QString(),
                const QImage &image = QImage())
{
    auto *data = new QMimeData;
    for (const auto &format : formats)
        data->setData(format.first, format.second);
    if (!text.isNull())
        data->setText(text);
    if (!image.isNull())
        data->setImageData(image);
    return data;
}
} // namespace

using MimeMaker = std::function<QMimeData *()>;
// Lets QTest store the factory in a data column and fetch it again.
Q_DECLARE_METATYPE(MimeMaker)

void TestClipboardWindow::init()
{
    // QTest calls this before each test function and again before each data row, so no row sees
    // what the previous one left on the clipboard.
    QGuiApplication::clipboard()->clear();
}

// Rows hold factories rather than finished objects: QMimeData cannot be copied, and the clipboard
// takes ownership of what it is given, so each run makes its own.
void TestClipboardWindow::showsWhatTheClipboardHolds_data()
{
    QTest::addColumn<MimeMaker>("make");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("text");
    const QString empty = app()->getMiscString(MiscStrings::Misc11);
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::red);

    QTest::newRow("nothing") << MimeMaker([] { return new QMimeData; }) << int(TextView) << empty;
    QTest::newRow("picture before text") << MimeMaker([] {
        return mime({{streams().pictureMime, writeQPictureToBuffer(smallPicture())}}, QStringLiteral("words"));
    }) << int(Picture) << QString();
    // The picture format decides the choice even when its bytes cannot be read. The expected
    // result is the message, not a fallback to "words".
    QTest::newRow("damaged picture") << MimeMaker([] {
        return mime({{streams().pictureMime, QByteArray("junk")}}, QStringLiteral("words"));
    }) << int(TextView) << empty;
    // Captured by value because the lambda runs after this function has returned.
    QTest::newRow("image") << MimeMaker([image] { return mime({}, QString(), image); }) << int(Image) << QString();
    QTest::newRow("data window record") << MimeMaker([] {
        return mime({{streams().dataWindowKind, dataWindowRecord(3, 10, 3)}});
    }) << int(TextView) << QStringLiteral("\n\n\n3 Columns x 10 Rows");
    // Differs from the row above in the format version alone, 2 instead of 3, which is enough to
    // have the record refused.
    QTest::newRow("data window record of another format") << MimeMaker([] {
        return mime({{streams().dataWindowKind, dataWindowRecord(3, 10, 2)}});
    }) << int(TextView) << empty;
    QTest::newRow("table") << MimeMaker([] {
        return mime({{streams().tableCellsMime, writeTableToBuffer(smallTable())}});
    }) << int(Table) << QString();
    // The explicit length of 14 covers the thirteen characters and the terminating zero.
    QTest::newRow("foreign table bytes") << MimeMaker([] {
        return mime({{streams().tableCellsMime, QByteArray("\x01\x02\x03\x04 not ours", 14)}});
    }) << int(TextView) << empty;
    QTest::newRow("cell styles") << MimeMaker([] {
        return mime({{streams().tableStylesMime, QByteArray("x")}});
    }) << int(TextView) << app()->getMiscString(MiscStrings::Misc12);
    // The format carries no bytes, so the cells have to come from the accompanying text. Its CR LF
    // counts as one row break, giving two rows.
    QTest::newRow("text table") << MimeMaker([] {
        return mime({{streams().textTableKind, QByteArray()}}, QStringLiteral("1\t2\r\n3\t4"));
    }) << int(Table) << QString();
    // In the text view a tab becomes one space and CR LF a single newline.
    QTest::newRow("text with tabs and CR LF") << MimeMaker([] {
        return mime({}, QStringLiteral("a\tb\r\nc"));
    }) << int(TextView) << QStringLiteral("a b\nc");
}

void TestClipboardWindow::showsWhatTheClipboardHolds()
{
    QFETCH(MimeMaker, make);
    QFETCH(int, shown);
    QFETCH(QString, text);
    MessageCatcher messages;
    ClipboardWindow window(nullptr);
    // Child widgets report themselves visible only when their window is shown, so the visibility
    // checks depend on this.
    window.show();
    QGuiApplication::clipboard()->setMimeData(make());
    // Refreshes the window directly, so these rows test the choice of view apart from change
    // notification, which followsEveryChange covers.
    window.updateDisplayContents();
    ClipboardDisplay *display = window.getDisplay();
    QCOMPARE(window.getTextView()->isVisible(), shown == TextView);
    QCOMPARE(display->isVisible(), shown != TextView);
    QCOMPARE(display->isShowingPicture(), shown == Picture);
    QCOMPARE(display->isShowingImage(), shown == Image);
    QCOMPARE(display->isShowingTable(), shown == Table);
    if (shown == TextView)
        QCOMPARE(window.getTextView()->toPlainText(), text);
    // Grabbing the window forces a real paint of the table and keeps the image for inspection. The
    // size hint must equal the table's frame, rounded to whole pixels.
    if (shown == Table) {
        window.resize(300, 200);
        QVERIFY(window.grab().save(KeptPictures::path(QStringLiteral("clipboard-window-table.png"))));
        QCOMPARE(display->getTable().getRows(), 2);
        QVERIFY(display->getTable().getFrameRect().width() > 0);
        QCOMPARE(display->sizeHint(), display->getTable().getFrameRect().size().toSize());
    }
    if (shown == Picture)
        QCOMPARE(display->sizeHint(), QSize(41, 21));
    if (shown == Image)
        QCOMPARE(display->sizeHint(), QSize(30, 10));
    // Unreadable table bytes may raise a message. For the other rows, the damaged picture
    // included, any message is a failure.
    QVERIFY(messages.texts.isEmpty() || QTest::currentDataTag() == QByteArray("foreign table bytes"));
}

// No refresh call and no event processing happens here, so the window must already have updated
// itself when each clipboard call returns. It is never shown, hence the checks on content rather
// than visibility.
void TestClipboardWindow::followsEveryChange()
{
    ClipboardWindow window(nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("first"));
    QCOMPARE(window.getTextView()->toPlainText(), QStringLiteral("first"));
    QGuiApplication::clipboard()->setMimeData(mime({{streams().tableCellsMime, writeTableToBuffer(smallTable())}}));
    QVERIFY(window.getDisplay()->isShowingTable());
    QGuiApplication::clipboard()->clear();
    QVERIFY(!window.getDisplay()->isShowingTable());
    QCOMPARE(window.getTextView()->toPlainText(), app()->getMiscString(MiscStrings::Misc11));
}

void TestClipboardWindow::fitsContentIntoTheSpace_data()
{
    QTest::addColumn<QRectF>("content");
    QTest::addColumn<QRectF>("space");
    QTest::addColumn<QSizeF>("size");
    // Content that already fits keeps its size and is not enlarged, but its origin moves from (5,
    // 5) to (0, 0).
    QTest::newRow("fits") << QRectF(5, 5, 100, 50) << QRectF(0, 0, 300, 200) << QSizeF(100, 50);
    QTest::newRow("twice as wide") << QRectF(0, 0, 600, 100) << QRectF(0, 0, 300, 200) << QSizeF(300, 50);
    QTest::newRow("too tall") << QRectF(0, 0, 100, 400) << QRectF(0, 0, 300, 200) << QSizeF(50, 200);
    // Both sides are too long: the width needs a factor of 300/900, the height 200/800. The
    // smaller, 0.25, wins and gives 225 by 200.
    QTest::newRow("tall and wide, height decides") << QRectF(0, 0, 900, 800) << QRectF(0, 0, 300, 200)
                                                   << QSizeF(225, 200);
    // Here 100/400 is smaller than 300/500, so 0.25 gives 100 by 125.
    QTest::newRow("narrow and tall, width decides") << QRectF(0, 0, 400, 500) << QRectF(0, 0, 100, 300)
                                                    << QSizeF(100, 125);
}

void TestClipboardWindow::fitsContentIntoTheSpace()
{
    QFETCH(QRectF, content);
    QFETCH(QRectF, space);
    const QRectF fitted = ClipboardDisplay::RescaleFrameToFit(content, space);
    QCOMPARE(fitted.topLeft(), QPointF(0, 0));
    QTEST(fitted.size(), "size");
}

void TestClipboardWindow::emptyDisplayPaintsACross()
{
    ClipboardDisplay display(nullptr);
    display.resize(60, 40);
    const QImage image = display.grab().toImage();
    // The centre lies on both diagonals and must be dark.
    QVERIFY(qGray(image.pixel(30, 20)) < 128);
    // Near the bottom left corner the line may land on either of two neighbouring pixels, so one
    // dark enough suffices.
    QVERIFY(qGray(image.pixel(2, 38)) < 200 || qGray(image.pixel(1, 39)) < 200);
    // At this height the diagonals pass near x = 7 and x = 52, so the middle must stay light.
    QVERIFY(qGray(image.pixel(30, 5)) > 200);
}

void TestClipboardWindow::tablePaintsAtItsSize()
{
    ClipboardDisplay display(nullptr);
    display.displayMPTable(smallTable());
    const QSize size = display.sizeHint();
    // The extra 20 pixels each way leave a margin in which painting outside the table would show.
    display.resize(size + QSize(20, 20));
    const QImage image = display.grab().toImage();
    // The frame's left edge is at 0; beyond the table the widget is untouched.
    QVERIFY(qGray(image.pixel(0, size.height() / 2)) < 128);
    // Both points lie outside the table, one below and right of it, one beside it, and must share
    // the same background colour.
    QCOMPARE(image.pixel(size.width() + 10, size.height() + 10), image.pixel(size.width() + 15, 2));
    // Clearing must drop the table itself as well as the display type, and the size hint returns
    // to its default of 200 by 100.
    display.clearDisplayType();
    QVERIFY(!display.isShowingTable());
    QVERIFY(display.getTable().isEmpty());
    QCOMPARE(display.sizeHint(), QSize(200, 100));
}

void TestClipboardWindow::menuCommandShowsOneWindowThatCloseOnlyHides()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("shown text"));
    app()->getMenuItemAction(MenuActionIds::ShowClipboard)->trigger();
    auto *window = qobject_cast<ClipboardWindow *>(app()->getSingleWindow(ClipboardType));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->getWindowType(), ClipboardType);
    QCOMPARE(window->getWindowName(), app()->getMiscString(MiscStrings::Misc5));
    QCOMPARE(window->getTextView()->toPlainText(), QStringLiteral("shown text"));
    QCOMPARE(window->size(), QSize(300, 200));
    const QPointer<ClipboardWindow> guard(window);
    window->close();
    // Close may delete a window through a posted event. Delivering such events now means a deleted
    // window would turn the guard null before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard);
    QVERIFY(!window->isVisible());
    app()->getMenuItemAction(MenuActionIds::ShowClipboard)->trigger();
    // The same pointer proves that the command reuses the hidden window instead of building a
    // second one.
    QCOMPARE(app()->getSingleWindow(ClipboardType), window);
    QVERIFY(window->isVisible());
    QVERIFY(window->doClose());
    QVERIFY(!window->isVisible());
}

using WindowCommand = std::function<void(ClipboardWindow &)>;
Q_DECLARE_METATYPE(WindowCommand)

void TestClipboardWindow::documentCommandsLeaveTheClipboard_data()
{
    QTest::addColumn<WindowCommand>("command");
    // A failing QVERIFY inside the lambda leaves just the lambda. The failure is still recorded
    // and the test goes on to its remaining checks.
    QTest::newRow("Save") << WindowCommand([](ClipboardWindow &w) { QVERIFY(w.doSave()); });
    QTest::newRow("Save As") << WindowCommand([](ClipboardWindow &w) { QVERIFY(w.doSaveAs()); });
    QTest::newRow("Page Setup") << WindowCommand([](ClipboardWindow &w) { w.doPageSetup(); });
    QTest::newRow("Print") << WindowCommand([](ClipboardWindow &w) { w.doPrint(); });
    QTest::newRow("Cut") << WindowCommand([](ClipboardWindow &w) { w.doCut(); });
    QTest::newRow("Paste") << WindowCommand([](ClipboardWindow &w) { w.doPaste(); });
    QTest::newRow("Clear") << WindowCommand([](ClipboardWindow &w) { w.doClear(); });
    QTest::newRow("Find") << WindowCommand([](ClipboardWindow &w) { w.doFind(); });
    QTest::newRow("Copy without a selection") << WindowCommand([](ClipboardWindow &w) { w.doCopy(); });
}

// The window only shows the clipboard: a document command that reaches it
// (from the History palette in front of it) is refused without a word and
// leaves the clipboard and the window as they were.
void TestClipboardWindow::documentCommandsLeaveTheClipboard()
{
    QFETCH(WindowCommand, command);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept text"));
    app()->getMenuItemAction(MenuActionIds::ShowClipboard)->trigger();
    auto *window = qobject_cast<ClipboardWindow *>(app()->getSingleWindow(ClipboardType));
    QVERIFY(window);
    // Created after the window is open, so it collects what the command itself reports.
    MessageCatcher messages;
    command(*window);
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept text"));
    QCOMPARE(window->getTextView()->toPlainText(), QStringLiteral("kept text"));
    QVERIFY(window->isVisible());
}

// Select All and Copy take the text shown; a part selected by hand becomes
// the whole clipboard.
void TestClipboardWindow::selectedTextCopiesBack()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("first second"));
    app()->getMenuItemAction(MenuActionIds::ShowClipboard)->trigger();
    auto *window = qobject_cast<ClipboardWindow *>(app()->getSingleWindow(ClipboardType));
    QVERIFY(window);
    window->doSelectAll();
    QCOMPARE(window->getTextView()->textCursor().selectedText(), QStringLiteral("first second"));
    QTextCursor cursor = window->getTextView()->textCursor();
    // Positions 6 to 12 of "first second" span "second". KeepAnchor leaves the start in place
    // while the cursor moves to the end.
    cursor.setPosition(6);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only once it is set back.
    window->getTextView()->setTextCursor(cursor);
    MessageCatcher messages;
    window->doCopy();
    QCOMPARE(messages.texts, QStringList());
    // Retries while events are processed, so the copied text may reach the clipboard a little
    // after doCopy returns.
    QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("second"));
}

// The moc output is included after this because the Q_OBJECT class is defined in a source file,
// not a header.
MP_TEST_MAIN(TestClipboardWindow)
#include "tst_clipboardwindow.moc"
