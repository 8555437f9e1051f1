/*
 * Checks what the identify tool reports for a point of a plot: the readout rows, the tab-separated
 * clipboard table and the label with its arrow. A Prep fills a window from a sheet before it is
 * built, and most tests then call getPointValues with flags for press and release, where neither
 * flag means a move. Releasing with shift copies a row and releasing with alt adds a label, while
 * the readout is filled from the press on. One test drives the same path with real mouse and key
 * events. The clipboard and the application's identify settings are shared by all the tests, so
 * they are set anew where a result depends on them.
 */
#include "plot/windows/DataMouseWindow.h"

#include "core/Accessors.h"
#include "plot/objects/LineObject.h"
#include "support/MPTestMain.h"
#include "support/SettingsGuard.h"
#include "widgets/tools/Readouts.h"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace DataMouse;

namespace
{

using Prep = std::function<void(Window &, Sheet &)>;

// With X on 0..10 and Y on 0..100, the middle of the frame reads 5 and 50 whatever the data hold.
Prep line()
{
    return [](Window &w, Sheet &sheet) {
        addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
        fixAxis(w.settings().axisOptions.x, 0, 10);
        fixAxis(w.settings().axisOptions.y, 0, 100);
    };
}

// Column 2 goes to the second Y axis, whose range is ten times that of Y, so a mix-up of the two
// axes shows in the value: 500 against 50.
Prep doubleY()
{
    return [](Window &w, Sheet &sheet) {
        addGroup(w.plot->getPlotSelection(), sheet, {0, 1, 2}, {2});
        fixAxis(w.settings().axisOptions.x, 0, 10);
        fixAxis(w.settings().axisOptions.y, 0, 100);
        fixAxis(w.settings().axisOptions.y2, 0, 1000);
    };
}

// No range is set for Y2: being linked to Y, it reads 50 at the middle just as Y does.
Prep columnLinkedY2()
{
    return [](Window &w, Sheet &sheet) {
        addGroup(w.plot->getPlotSelection(), sheet, {1, 2});
        fixAxis(w.settings().axisOptions.y, 0, 100);
        w.settings().axisOptions.y2Link.type = ALink::Custom;
    };
}

Prep pie(bool values)
{
    return [values](Window &w, Sheet &sheet) {
        // Pie groups begin with their label column.
        addGroup(w.plot->getPlotSelection(), sheet, {0, 2});
        w.settings().generalOptions.showPieValues = values;
    };
}

Prep polarAngleRadius()
{
    return [](Window &w, Sheet &sheet) {
        addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
        w.settings().generalOptions.polarThetaR = 1;
    };
}

// The axes are left unfixed because the only test using this checks which rows are shown and that
// they are filled, not their numbers.
Prep doubleXY()
{
    return [](Window &w, Sheet &sheet) {
        addGroup(w.plot->getPlotSelection(), sheet, {0, 1, 2}, {2});
        addGroup(w.plot->getPlotSelection(), sheet, {2, 1}, {}, true);
    };
}

// A text without a line break gives one line, so a table with a single point counts two: header
// and row.
QStringList clipboardLines()
{
    return QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
}

// Sends only the press; the caller has to release the key.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers, QWidget *widget)
{
    QTest::keyPress(widget, key, modifiers);
}

// One identify release at a point of the axis frame, with the modifiers
// held as the live state says.
void releaseAt(Window &w, double across, double up, const Modifiers &modifiers)
{
    // The press comes first, as with a real click. It adds nothing to the clipboard:
    // clipboardTable() finds one row for each call of this helper.
    w.plot->getPointValues(w.page(across, up), modifiers, true, false);
    w.plot->getPointValues(w.page(across, up), modifiers, false, true);
}

// Counts the paints a widget is given, to see that a change shows without
// waiting for some later repaint.
struct PaintCounter : QObject {
    int paints = 0;
    // An event filter sees the events before the widget does, so the widget needs no subclass.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints.
        return false;
    }
    // Whether a paint arrives once the pending events are handled.
    bool paintsAfter(const std::function<void()> &change)
    {
        // Paints already waiting are handled first and the count is then cleared, so only those
        // caused by the change are counted.
        QCoreApplication::processEvents();
        paints = 0;
        change();
        // Waits up to 20 times 10 ms and stops at the first paint.
        for (int i = 0; i < 20 && paints == 0; ++i)
            QTest::qWait(10);
        return paints > 0;
    }
};

Modifiers withShift(bool command = false)
{
    Modifiers m;
    m.shift = true;
    m.control = command;
    return m;
}

} // namespace

// Lets a Prep be stored in a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Prep)

class tst_Identify : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { installPlotRebuild(); }
    // Runs before each data row as well, so no row depends on the state that the one before it
    // left in the application.
    void init() { app()->setPlotResetIdent(true); }
    void readoutRows_data();
    void readoutRows();
    void clipboardTable_data();
    void clipboardTable();
    void aSecondPlotStartsANewTable_data();
    void aSecondPlotStartsANewTable();
    void outsideTheFrameCopiesNothing();
    void textAxisNamesTheRow_data();
    void textAxisNamesTheRow();
    void optionLabelAndArrowAreOneUndoStep();
    void pieLabelIsAPercentage();
    void pressMoveAndReleaseWithTheMouse_data();
    void pressMoveAndReleaseWithTheMouse();
    void movesFollowChanges_data();
    void movesFollowChanges();
    void decimalCommaInEveryText_data();
    void decimalCommaInEveryText();
};

void tst_Identify::readoutRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Prep>("prep");
    QTest::addColumn<QVector<int>>("rows"); // PlotIdentWidget rows shown
    using R = PlotIdentWidget;
    QTest::newRow("line") << 1 << line() << QVector<int>{R::X, R::Y};
    QTest::newRow("double Y") << 7 << doubleY() << QVector<int>{R::X, R::Y, R::Y2};
    QTest::newRow("double XY") << 19 << doubleXY() << QVector<int>{R::X, R::Y, R::X2, R::Y2};
    // A column plot has no X value to report, so only the two Y rows are expected.
    QTest::newRow("column with linked Y2") << 10 << columnLinkedY2() << QVector<int>{R::Y, R::Y2};
    QTest::newRow("pie percent") << 6 << pie(false) << QVector<int>{R::Pct};
    QTest::newRow("pie values") << 6 << pie(true) << QVector<int>{R::Pie};
    QTest::newRow("polar angle and radius") << 8 << polarAngleRadius() << QVector<int>{R::R, R::Theta};
}

void tst_Identify::readoutRows()
{
    QFETCH(int, type);
    QFETCH(Prep, prep);
    QFETCH(QVector<int>, rows);
    Sheet sheet(tenRows());
    Window w(type);
    prep(w, sheet);
    QVERIFY(!w.build());
    PlotIdentWidget *readout = w.window->getIdentReadout();
    QVERIFY(readout);
    // A press without a release is enough to fill the readout.
    w.plot->getPointValues(w.page(0.5, 0.5), Modifiers(), true, false);
    // Goes through every row of the widget, so one that is shown but not expected fails too.
    for (int row = 0; row < PlotIdentWidget::RowCount; ++row) {
        // isVisibleTo() tells whether the label would show if the readout did, so the window need
        // not be on screen.
        QCOMPARE(readout->nameLabel(row)->isVisibleTo(readout), rows.contains(row));
        // A shown row holds a value read at the frame's middle.
        if (rows.contains(row))
            QVERIFY2(!readout->valueLabel(row)->text().trimmed().isEmpty(), qPrintable(QString::number(row)));
    }
}

void tst_Identify::clipboardTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Prep>("prep");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QVector<double>>("first"); // the values of the point at the frame's middle
    // Half of 0..10 and half of 0..100.
    QTest::newRow("line") << 1 << line() << QStringList{"X", "Y"} << QVector<double>{5, 50};
    QTest::newRow("double Y") << 7 << doubleY() << QStringList{"X", "Y", "Y2"} << QVector<double>{5, 50, 500};
    QTest::newRow("column with linked Y2") << 10 << columnLinkedY2() << QStringList{"Y", "Y2"}
                                           << QVector<double>{50, 50};
}

void tst_Identify::clipboardTable()
{
    QFETCH(int, type);
    QFETCH(Prep, prep);
    QFETCH(QStringList, header);
    QFETCH(QVector<double>, first);
    Sheet sheet(tenRows());
    Window w(type);
    prep(w, sheet);
    QVERIFY(!w.build());
    releaseAt(w, 0.5, 0.5, withShift());
    // The second release in the same plot must extend the table, giving a header and two rows.
    releaseAt(w, 0.25, 0.75, withShift());
    const QString text = QGuiApplication::clipboard()->text();
    // A trailing line break would add an empty last line and upset the count below.
    QVERIFY(!text.endsWith(QLatin1Char('\n')));
    const QStringList lines = clipboardLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0).split(QLatin1Char('\t')), header);
    const QStringList values = lines.at(1).split(QLatin1Char('\t'));
    QCOMPARE(values.size(), first.size());
    // The tolerance grows with the value: 0.005 for 5, 0.5 for 500.
    for (int k = 0; k < first.size(); ++k)
        QVERIFY2(qAbs(values.at(k).toDouble() - first.at(k)) <= 1e-3 * qMax(1.0, first.at(k)),
                 qPrintable(values.at(k)));
    QCOMPARE(lines.at(2).split(QLatin1Char('\t')).size(), header.size());
    // The clipboard names the window the table came from.
    QDataStream in(QGuiApplication::clipboard()->mimeData()->data(app()->dataStreams().plotPointMime));
    qint32 id = -1;
    in >> id;
    QCOMPARE(id, qint32(w.window->getLinkedWindowId()));
}

void tst_Identify::aSecondPlotStartsANewTable_data()
{
    QTest::addColumn<bool>("command");
    QTest::addColumn<int>("lines");
    // Without command the second plot replaces the table: header and its own row. With command the
    // row of the first plot stays, which makes three lines.
    QTest::newRow("new table") << false << 2;
    QTest::newRow("command appends") << true << 3;
}

void tst_Identify::aSecondPlotStartsANewTable()
{
    QFETCH(bool, command);
    QFETCH(int, lines);
    Sheet sheet(tenRows());
    Window one(1), two(1);
    line()(one, sheet);
    line()(two, sheet);
    QVERIFY(!one.build());
    QVERIFY(!two.build());
    releaseAt(one, 0.5, 0.5, withShift());
    releaseAt(two, 0.5, 0.5, withShift(command));
    QCOMPARE(clipboardLines().size(), lines);
    // The first line is a header in both cases, so appending must not push it down.
    QCOMPARE(clipboardLines().first(), QStringLiteral("X\tY"));
}

void tst_Identify::outsideTheFrameCopiesNothing()
{
    Sheet sheet(tenRows());
    Window w(1);
    line()(w, sheet);
    QVERIFY(!w.build());
    // A marker text: if it is still there after the release, nothing was copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    // Shift and alt together ask for both a copy and a label, so one release outside the frame
    // tests that neither happens.
    Modifiers both = withShift();
    both.alt = true;
    const int steps = w.steps();
    // 1.2 across lies a fifth of the frame's width past its right edge.
    releaseAt(w, 1.2, 0.5, both);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    QCOMPARE(w.steps(), steps);
    // The readout shows blanks.
    PlotIdentWidget *readout = w.window->getIdentReadout();
    QCOMPARE(readout->valueLabel(PlotIdentWidget::X)->text().trimmed(), QString());
}

void tst_Identify::textAxisNamesTheRow_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("text");
    // Positions count rows from 1 while the texts count from 0: 2.4 is nearest to 2, the row with
    // index 1. The next case, 0.3, still belongs to the first row, but -1 and 40 have no row.
    QTest::newRow("2.4 is row 1") << 2.4 << "c1";
    QTest::newRow("0.3 is row 0") << 0.3 << "c0";
    QTest::newRow("past the rows") << 40.0 << "unchanged";
    QTest::newRow("before the rows") << -1.0 << "unchanged";
}

void tst_Identify::textAxisNamesTheRow()
{
    QFETCH(double, position);
    QFETCH(QString, text);
    Sheet sheet(tenRows());
    sheet.makeText(0, 10);
    Window w(1);
    addGroup(w.plot->getPlotSelection(), sheet, {0, 1});
    // getIdentText() must leave the string alone when it finds no row, and this start value makes
    // that visible.
    QString got = QStringLiteral("unchanged");
    w.plot->getIdentText(position, got, 0);
    QCOMPARE(got, text);
    // A masked cell names nothing.
    if (text == QLatin1String("c1")) {
        // The position that just gave c1 is asked again with that row masked.
        sheet.mask(0, 1);
        got = QStringLiteral("unchanged");
        w.plot->getIdentText(position, got, 0);
        QCOMPARE(got, QStringLiteral("unchanged"));
    }
}

void tst_Identify::optionLabelAndArrowAreOneUndoStep()
{
    Sheet sheet(tenRows());
    Window w(1);
    line()(w, sheet);
    QVERIFY(!w.build());
    // Taken before the label is added, to tell a new or reused slot from the labels already there.
    const QVector<PlotLabel> labelsBefore = w.plot->getLabels();
    const int steps = w.steps();
    Modifiers option;
    option.alt = true;
    const QPointF point = w.page(0.5, 0.5);
    // Paint events reach only a visible widget, so the window must be exposed before paints can be
    // counted.
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window));
    PaintCounter canvas(w.plot);
    QVERIFY(canvas.paintsAfter([&] { w.plot->getPointValues(point, option, false, true); }));
    QCOMPARE(w.steps(), steps + 1);
    // The old step count is the index of the new command.
    QCOMPARE(w.window->undoStack()->text(steps), QStringLiteral("Add Identify Point"));
    // A new label may be appended or may fill a slot that was free, so both count as added. The
    // pointer leads into the plot's list and is used only before the undo changes it.
    const PlotLabel *added = nullptr;
    for (int i = 0; i < w.plot->getLabels().size(); ++i)
        if (!w.plot->getLabels().at(i).isFree() && (i >= labelsBefore.size() || labelsBefore.at(i).isFree()))
            added = &w.plot->getLabels().at(i);
    QVERIFY(added);
    QVERIFY2(added->getText().contains(QLatin1String("5")), qPrintable(added->getText()));
    // The label starts 25 to the right of the point. The arrow checked below covers the first 20
    // of that, leaving a gap of 5.
    QCOMPARE(w.plot->MapPtRefToLow(added->position).x(), point.x() + 25);
    const LineObject *arrow = nullptr;
    for (int e = 1; e < w.plot->getOrderList().size(); ++e)
        if (w.plot->getOrderListObjectType(e) == LineObjectType)
            arrow = static_cast<const LineObject *>(w.plot->getOrderListObject(e));
    QVERIFY(arrow);
    // Both ends are stored in reference coordinates and mapped back to be compared with the point
    // that was clicked.
    const QPointF from = w.plot->MapPtRefToLow(arrow->getLine().p1());
    const QPointF to = w.plot->MapPtRefToLow(arrow->getLine().p2());
    QVERIFY(qAbs(from.x() - point.x()) < 1e-6 && qAbs(from.y() - point.y()) < 1e-6);
    QVERIFY(qAbs(to.x() - from.x() - 20) < 1e-6 && qAbs(to.y() - from.y()) < 1e-6);
    QVERIFY(canvas.paintsAfter([&] { w.window->undoStack()->undo(); }));
    // Undo may shorten the list or leave the slot in place as free; either way the label is gone.
    QVERIFY(w.plot->getLabels().size() <= labelsBefore.size() || w.plot->getLabels().last().isFree());
    for (int e = 1; e < w.plot->getOrderList().size(); ++e)
        QVERIFY(w.plot->getOrderListObjectType(e) != LineObjectType);
    QVERIFY(canvas.paintsAfter([&] { w.window->undoStack()->redo(); }));
    // Counts the slots in use, since the size of the list also includes free ones.
    const auto used = [](const QVector<PlotLabel> &labels) {
        return std::count_if(labels.begin(), labels.end(), [](const PlotLabel &l) { return !l.isFree(); });
    };
    QCOMPARE(used(w.plot->getLabels()), used(labelsBefore) + 1);
}

void tst_Identify::pieLabelIsAPercentage()
{
    Sheet sheet(tenRows());
    Window w(6);
    pie(false)(w, sheet);
    QVERIFY(!w.build());
    // Without slices the point below would have nothing to name.
    QVERIFY(w.settings().pieInfo.segmentCount > 0);
    // Slices meet at the centre itself, so the point is moved 20 up to fall within the pie.
    const QString text = w.plot->newPointText(w.settings(), w.plot->MapRectRefToLow(w.settings().pieInfo.pieRect)
                                                                .center() + QPointF(0, -20),
                                              true, false, false, false, false, false, false);
    QVERIFY2(text.endsWith(QLatin1String("%")), qPrintable(text));
    QVERIFY(text.left(text.size() - 1).toDouble() > 0);
}

void tst_Identify::pressMoveAndReleaseWithTheMouse_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<bool>("labels");
    QTest::newRow("plain") << int(Qt::NoModifier) << false << false;
    QTest::newRow("shift") << int(Qt::ShiftModifier) << true << false;
    QTest::newRow("alt") << int(Qt::AltModifier) << false << true;
}

void tst_Identify::pressMoveAndReleaseWithTheMouse()
{
    QFETCH(int, modifiers);
    QFETCH(bool, copies);
    QFETCH(bool, labels);
    const Qt::KeyboardModifiers held(modifiers);
    Sheet sheet(tenRows());
    Window w(1);
    line()(w, sheet);
    QVERIFY(!w.build());
    w.plot->receiveCurrentToolChanged(6);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    PlotIdentWidget *readout = w.window->getIdentReadout();
    const int steps = w.steps();
    // The key is sent as an event of its own and also passed with each mouse event, so both ways
    // of reading the modifiers agree.
    if (held & Qt::ShiftModifier)
        pressKey(Qt::Key_Shift, held, w.plot);
    if (held & Qt::AltModifier)
        pressKey(Qt::Key_Alt, held, w.plot);
    // Pressed away from the middle, so the 50 read after the move can only come from following the
    // mouse.
    QTest::mousePress(w.plot, Qt::LeftButton, held, w.screen(0.2, 0.2));
    QVERIFY(readout->isShownFlag());
    // A drag reports no button of its own for the move but lists the left one as held, so the
    // event is built by hand that way.
    QMouseEvent move(QEvent::MouseMove, w.screen(0.5, 0.5), w.plot->mapToGlobal(w.screen(0.5, 0.5)), Qt::NoButton,
                     Qt::LeftButton, held);
    QApplication::sendEvent(w.plot, &move);
    QCOMPARE(readout->valueLabel(PlotIdentWidget::Y)->text().toDouble(), 50.0);
    QTest::mouseRelease(w.plot, Qt::LeftButton, held, w.screen(0.5, 0.5));
    QVERIFY(!readout->isShownFlag());
    // Both keys are released whichever was pressed, so no held state reaches the next data row.
    QTest::keyRelease(w.plot, Qt::Key_Shift, Qt::NoModifier);
    QTest::keyRelease(w.plot, Qt::Key_Alt, Qt::NoModifier);
    // The marker text is one line and a copied table is two, so the line count tells whether a
    // copy was made.
    QCOMPARE(clipboardLines().size() == 2, copies);
    QCOMPARE(w.steps() == steps + 1, labels);
    if (!copies)
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void tst_Identify::movesFollowChanges_data()
{
    QTest::addColumn<Prep>("prep");
    QTest::addColumn<Prep>("change");
    QTest::addColumn<int>("row"); // in the signal's order: X, Y, X2, Y2, ...
    QTest::addColumn<QString>("text"); // empty: only unlike the text before
    const Prep nothing = [](Window &, Sheet &) {};
    // The middle of 0..100 is 50, hence 5.0000000e+01.
    QTest::newRow("Y axis made scientific")
        << nothing << Prep([](Window &w, Sheet &) { w.settings().axisOptions.y.labelFormat.notation = 0; })
        << 1 << "5.0000000e+01";
    QTest::newRow("X axis made fixed")
        << nothing << Prep([](Window &w, Sheet &) { w.settings().axisOptions.x.labelFormat.notation = 1; })
        << 0 << "4.5000000";
    // X is 0.45 of 0..10, so 4.5, which names the fifth row, c4.
    QTest::newRow("X column made text") << nothing << Prep([](Window &, Sheet &sheet) { sheet.makeText(0, 10); })
                                        << 0 << "c4";
    QTest::newRow("X column made dates")
        << nothing << Prep([](Window &, Sheet &sheet) { sheet.window->changeDataType(0, MP::DateTimeType, false); })
        << 0 << "";
    QTest::newRow("dates made durations")
        << Prep([](Window &, Sheet &sheet) { sheet.window->changeDataType(0, MP::DateTimeType, false); })
        << Prep([](Window &, Sheet &sheet) {
               // Only the number format changes here; the cells and their type stay, so the move
               // has to notice the format by itself.
               NumberFormat format = sheet.window->getColumnNumberFormat(0);
               format.setFlagBit(NumberFormat::RelativeTime);
               sheet.window->getColumnInfo(0).setNumberFormat(format);
           })
        << 0 << "";
    // Column 2 is already text before the build. The change only points the first group's X at it,
    // so the data stay as they were and the selection alone differs.
    QTest::newRow("selection's X made a text column")
        << Prep([](Window &, Sheet &sheet) { sheet.makeText(2, 10); })
        << Prep([](Window &w, Sheet &) { w.plot->getPlotSelection().m_columns[0][0] = 2; }) << 0 << "c4";
    QTest::newRow("Y2 linked and built")
        << nothing << Prep([](Window &w, Sheet &) {
               w.settings().axisOptions.y2Link.type = ALink::Custom;
               // A failed QVERIFY returns only from this lambda; the test goes on but is still
               // recorded as failed.
               QVERIFY(!w.build());
           })
        << 3 << "";
}

// Moves keep what they read from the settings, the selection and the data
// between moves: a change between two moves shows at the second as it does
// after a press, which reads everything anew.
void tst_Identify::movesFollowChanges()
{
    QFETCH(Prep, prep);
    QFETCH(Prep, change);
    QFETCH(int, row);
    QFETCH(QString, text);
    Sheet sheet(tenRows());
    Window w(1);
    line()(w, sheet);
    // Runs before the build, whereas the change runs between two moves on a plot that is already
    // built.
    prep(w, sheet);
    QVERIFY(!w.build());
    QSignalSpy spy(w.plot, &Plot::identValuesChanged);
    const QPointF point = w.page(0.45, 0.5);
    const auto move = [&](bool pressed) {
        w.plot->getPointValues(point, Modifiers(), pressed, false);
        // The list sent last is the one this call produced, provided the call emitted the signal.
        return spy.last().at(0).toStringList();
    };
    // The press reads everything fresh, and the move after it works from what was kept.
    move(true);
    const QStringList before = move(false);
    change(w, sheet);
    const QStringList after = move(false);
    // The move after the change must agree with a new press, so nothing outdated was used.
    QCOMPARE(after, move(true));
    // Guards against a change without effect, with which the comparison above would pass and prove
    // nothing.
    QVERIFY2(after.at(row) != before.at(row), qPrintable(before.at(row)));
    if (!text.isEmpty())
        QCOMPARE(after.at(row), text);
}

void tst_Identify::decimalCommaInEveryText_data()
{
    QTest::addColumn<bool>("comma");
    QTest::newRow("decimal point") << false;
    QTest::newRow("decimal comma") << true;
}

// The readout, the clipboard table and the Option label all write the
// number settings' decimal mark.
void tst_Identify::decimalCommaInEveryText()
{
    QFETCH(bool, comma);
    // Made before the setting is touched and alive until the test ends.
    SettingsGuard guard;
    SettingsGuard::setDecimalComma(comma);
    Sheet sheet(tenRows());
    Window w(1);
    line()(w, sheet);
    QVERIFY(!w.build());
    const QChar mark = comma ? QLatin1Char(',') : QLatin1Char('.');
    // Checking that the other mark is absent catches a text that mixes both.
    const QChar other = comma ? QLatin1Char('.') : QLatin1Char(',');
    const QPointF point = w.page(0.5, 0.5);
    w.plot->getPointValues(point, Modifiers(), true, false);
    const QString readout = w.window->getIdentReadout()->valueLabel(0)->text();
    QVERIFY2(readout.contains(mark) && !readout.contains(other), qPrintable(readout));
    w.plot->getPointValues(point, withShift(), false, true);
    // value() gives an empty string if there is no second line, so a missing row fails the check
    // below instead of stopping the run.
    const QString row = clipboardLines().value(1);
    QVERIFY2(row.contains(mark) && !row.contains(other), qPrintable(row));
    const QString label =
        w.plot->newPointText(w.settings(), point, true, false, false, false, false, false, false);
    // The label's separator is the group separator and a blank.
    const QString numbers = label.split(QLatin1String(", ")).join(QString());
    QVERIFY2(label.contains(mark) && (comma || !numbers.contains(other)), qPrintable(label));
    QVERIFY2(comma ? !numbers.contains(QLatin1Char('.')) : true, qPrintable(label));
}

MP_TEST_MAIN(tst_Identify)
#include "tst_identify.moc"
