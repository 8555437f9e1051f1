/*
 * Drives the column format palette against a real data window and checks what reaches the columns,
 * the undo stack, the menu and the plots. A typical test selects columns through showPalette,
 * works the palette's own controls, then reads the settings and the stack back from the window.
 * Font, alignment, colour and width controls act at once, while type, number format, digits and
 * thousands wait in the palette until Apply is clicked. Two tests install a resize hook on the
 * column storage to watch or fail a conversion. The hooks work through globals, so these are reset
 * before a hook goes in, and the hook comes out before anything is checked.
 */
#include "shell/MessageCatcher.h"
#include "shell/MenuActionIds.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"
#include "dialogs/data/ColumnFormat.h"
#include "plot/windows/PlotWindow.h"
#include "support/MPTestMain.h"
#include "widgets/pickers/CVSpinBox.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/RecentFontComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <QUndoGroup>
#include <QUndoStack>

#include <cstring>
#include <functional>

using Look = std::function<void(ColumnFormat &)>;
// Lets a Look travel through QVariant, which QTest::addColumn and QFETCH rely on. The macro has to
// stand at global scope, so the alias is declared outside the unnamed namespace too.
Q_DECLARE_METATYPE(Look)

namespace {

MPApplication *app() { return MPApplication::instance(); }

// Filled rows are 0 to 5. The selection and the column comparisons stop at this bound as well.
enum { Rows = 6 };

// Columns 0 double, 1 float, 2 integer, 3 text, 4 date, 5 time, 6 double,
// filled in every row.
DataWindow *newWindow()
{
    DataWindow *w = app()->createNewDataWindow(7, 10, true, false);
    {
        // Filling goes on under this guard, whose block ends before the stack is cleared below.
        DataWindowNoUndo off(w);
        const MP::DataTypes types[] = {MP::DoubleType, MP::FloatType,    MP::IntegerType, MP::TextType,
                                       MP::DateTimeType, MP::DateTimeType, MP::DoubleType};
        for (int c = 0; c < 7; ++c)
            w->changeDataTypeCmd(c, types[c], false);
        for (int r = 0; r < Rows; ++r) {
            // Quarters have an exact binary form, while 1.1 in the next column has not, so the
            // float column also holds values that were rounded when stored.
            w->setDataValueFM(r, 0, r + 0.25);
            w->setDataValueFM(r, 1, r * 1.1);
            w->setDataValueFM(r, 2, r * 10);
            w->setStringValueFM(r, 3, QString("t%1").arg(r));
            // Steps of 86400, the seconds in a day, put the rows on successive days; column 5
            // steps by 3600, the seconds in an hour.
            w->setDataValueFM(r, 4, 3.0e9 + r * 86400.0);
            w->setDataValueFM(r, 5, r * 3600.0);
            // Row 3 gets -3.5, the value typeChangeUndoRedoCycles looks for to show that this
            // column was left alone.
            w->setDataValueFM(r, 6, -r - 0.5);
        }
        // Columns 4 and 5 share one data type; this flag alone makes column 5 a time instead of a
        // date.
        w->getColumnInfo(5).setFlagBit(NumberFormat::RelativeTime);
    }
    // Tests count undo steps from zero and check the changed mark, so both start out clear.
    w->clearUndoStack();
    w->setWindowChanged(false);
    app()->receiveWindowActivation(w);
    return w;
}

// Selects the filled rows of columns first to last, both included, with the current cell at the
// top of the first column.
void select(DataWindow *w, int first, int last)
{
    w->setSelectionRangeCmd(DataTableCellRange(0, first, Rows - 1, last), DataTableCell(0, first), false);
}

// Gives null when there is no such window, as qobject_cast passes null through; cleanup and
// showPalette both test for that.
ColumnFormat *palette()
{
    return qobject_cast<ColumnFormat *>(app()->getSingleWindow(ColumnFormatType));
}

// Selects before showing, so the palette opens on the wanted columns. Settings a test writes
// straight into the column info must be in place before this call, since the forced update at the
// end is what brings them into the controls.
ColumnFormat *showPalette(DataWindow *w, int first, int last)
{
    select(w, first, last);
    app()->Data_ShowHideColumnFormat(true);
    ColumnFormat *p = palette();
    if (p)
        p->doUpdateAllControls();
    return p;
}

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// A button without the property gives 0, because an invalid QVariant converts to 0; no test
// expects that number, so a missing icon fails the comparison.
int iconOf(const QToolButton *button) { return button->property("iconId").toInt(); }

// Compares the bytes of the doubles, not their values: 0.0 and -0.0 count as different, and two
// NaNs with the same bits count as equal, which == would get the other way round.
bool sameBits(const DataColumnPtr &a, const DataColumnPtr &b, int rows)
{
    for (int r = 0; r < rows; ++r) {
        const double x = a->getDataValue(r), y = b->getDataValue(r);
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return a->getDataType() == b->getDataType();
}

// The same values, texts, fill words and settings, row by row.
bool sameColumn(const DataColumnPtr &a, const DataColumnPtr &b, int rows)
{
    // Rows at or past the given count are not looked at. Font, colours and alignment are not
    // compared either, so a test that cares about them has to check them itself.
    for (int r = 0; r < rows; ++r)
        if (a->getFillPtr()[r] != b->getFillPtr()[r] || a->getStringValue(r) != b->getStringValue(r))
            return false;
    return sameBits(a, b, rows) && a->getColumnInfo().getNumberFormat() == b->getColumnInfo().getNumberFormat() &&
           a->getColumnInfo().getColumnName() == b->getColumnInfo().getColumnName();
}

// Whether the watched column was gone at every resize.
QWeakPointer<AbstractDataColumn> watched;
// Starts true and is only ever and-ed down, so a single resize with the column still alive leaves
// it false until a test sets it again.
bool watchedGoneAtResize = true;
// Shows that the hook ran at all; without a count above zero the flag above would stay true and
// prove nothing.
int watchedResizes = 0;

// The weak pointer does not keep the column alive, so it reads null as soon as the last strong
// reference is dropped.
void watchingResize(int)
{
    ++watchedResizes;
    watchedGoneAtResize &= watched.isNull();
}

int resizeCalls = 0;
// Number of the resize that fails, counted from 1. The counter is raised before the comparison, so
// 0 and -1 never match and the hook then only counts.
int failAtCall = 0;

// Stands in for memory running out at a chosen moment: with failAtCall 3, two resizes pass and the
// third throws.
void countingResize(int)
{
    if (++resizeCalls == failAtCall)
        throw std::bad_alloc();
}

} // namespace

// Qt Test runs the private slots one by one. Names ending in _data supply rows for the test of the
// same name, and init and cleanup surround each row, so no row sees the columns or undo steps of
// another.
class TestColumnFormat : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        data = newWindow();
    }

    // Also runs after a failed check, so it assumes little: the palette may be missing and the
    // window may be gone already. The pointer then reads null, and deleting null does nothing.
    void cleanup()
    {
        if (palette())
            app()->Data_ShowHideColumnFormat(false);
        if (data)
            data->closeWindow(MP::DiscardChanges);
        delete data.data();
    }

    void formIsComplete()
    {
        ColumnFormat *p = showPalette(data, 0, 0);
        QVERIFY(p);
        QCOMPARE(p->objectName(), QStringLiteral("ColumnFormat"));
        QCOMPARE(items(p->NumberTypeCombo),
                 QStringList({"Float", "Double", "Integer", "Date", "Time", "Text"}));
        // Entries run from 0 to 16, so an entry's index is also its number of digits; other tests
        // rely on that when they pick digits by index.
        QCOMPARE(p->NumberDigitsCombo->count(), 17);
        QCOMPARE(p->NumberDigitsCombo->itemText(16), QStringLiteral("16"));
        QCOMPARE(p->SizeCombo->minimum(), 1);
        QCOMPARE(p->SizeCombo->maximum(), 999);
        QCOMPARE(p->ColumnWidthCombo->minimum(), 10);
        QCOMPARE(p->ColumnWidthCombo->maximum(), 999);
        for (const char *name : {"FontListLabel", "SizeLabel", "StyleLabel", "ColumnWidthLabel", "NumberTypeLabel",
                                 "NumberFormatLabel", "NumberDigitsLabel"}) {
            auto *label = p->findChild<QLabel *>(QLatin1String(name));
            QVERIFY2(label, name);
            // The value is a set of flags, so the bit is tested instead of comparing the whole
            // alignment, which may hold a vertical part too.
            QVERIFY(label->alignment() & Qt::AlignRight);
            QVERIFY(label->buddy());
        }
        QVERIFY(app()->getMenuItemAction(MenuActionIds::ColumnFormatting)->isChecked());
    }

    void mixedFontsShowBlankAndAChoiceAppliesToAll()
    {
        QFont other = data->getColumnInfo(1).getFont();
        other.setFamily(QStringLiteral("Courier"));
        other.setPointSize(20);
        // Written straight into the column info, outside the undo stack, so the single step
        // counted below can only come from the choice in the palette.
        data->getColumnInfo(1).setFont(other);
        ColumnFormat *p = showPalette(data, 0, 2);
        // Index -1 is how a combo box shows nothing; the differing families leave no single answer
        // to display.
        QCOMPARE(p->FontListCombo->currentIndex(), -1);
        QVERIFY(p->SizeCombo->text().isEmpty());
        p->FontListCombo->chooseFontFamily(QStringLiteral("Times"));
        for (int c = 0; c <= 2; ++c)
            QCOMPARE(data->getColumnInfo(c).getFont().family(), QStringLiteral("Times"));
        QVERIFY(p->record().common.fontFamily);
        QCOMPARE(data->undoStack()->count(), 1);
        QCOMPARE(data->undoStack()->text(0), QStringLiteral("Format Change"));
        QVERIFY(data->isWindowChanged());
    }

    // Three steps up raise the size by 3 but leave one entry on the stack, so one undo has to
    // bring back the size from before the first step.
    void sizeStepsMergeIntoOneStep()
    {
        ColumnFormat *p = showPalette(data, 0, 1);
        const int before = data->getColumnInfo(0).getFont().pointSize();
        p->SizeCombo->stepUp();
        p->SizeCombo->stepUp();
        p->SizeCombo->stepUp();
        QCOMPARE(data->getColumnInfo(1).getFont().pointSize(), before + 3);
        QCOMPARE(data->undoStack()->count(), 1);
        data->undoStack()->undo();
        QCOMPARE(data->getColumnInfo(1).getFont().pointSize(), before);
    }

    // Only column 0 starts out bold. The button shows icon 49 for the mixed selection just as it
    // does when bold is off, yet the first click removes bold from column 0 instead of adding it
    // to the others. The second click then starts from an even selection and makes the three
    // columns bold, with icon 50.
    void boldClickOnAMixedSelection()
    {
        QFont bold = data->getColumnInfo(0).getFont();
        bold.setBold(true);
        data->getColumnInfo(0).setFont(bold);
        ColumnFormat *p = showPalette(data, 0, 2);
        QCOMPARE(iconOf(p->BoldStyleButton), 49);
        p->BoldStyleButton->click();
        for (int c = 0; c <= 2; ++c)
            QVERIFY(!data->getColumnInfo(c).getFont().bold());
        QCOMPARE(iconOf(p->BoldStyleButton), 49);
        QCOMPARE(data->undoStack()->count(), 1);
        p->BoldStyleButton->click();
        for (int c = 0; c <= 2; ++c)
            QVERIFY(data->getColumnInfo(c).getFont().bold());
        QCOMPARE(iconOf(p->BoldStyleButton), 50);
    }

    // Column 0 is left aligned and the others right aligned, and a click on the left button
    // changes none of them: the stack stays empty and column 1 keeps its side. The centre button,
    // which matches no column here, applies to the three at once.
    void heldAlignmentOnAMixedSelectionDoesNothing()
    {
        data->getColumnInfo(0).setAlignment(ColumnInfo::AlignLeft);
        ColumnFormat *p = showPalette(data, 0, 2);
        QCOMPARE(iconOf(p->AlignLeftButton), 55);
        p->AlignLeftButton->click();
        QCOMPARE(data->undoStack()->count(), 0);
        // The cast gives both sides the same type, short, which QCOMPARE wants.
        QCOMPARE(data->getColumnInfo(1).getAlignment(), short(ColumnInfo::AlignRight));
        p->AlignCenterButton->click();
        for (int c = 0; c <= 2; ++c)
            QCOMPARE(data->getColumnInfo(c).getAlignment(), short(ColumnInfo::AlignCentre));
        QCOMPARE(iconOf(p->AlignCenterButton), 59);
        QCOMPARE(iconOf(p->AlignLeftButton), 55);
        QCOMPARE(data->undoStack()->text(0), QStringLiteral("Format Change"));
    }

    // While the mouse is down the palette already shows the new side, with left going to 58 and
    // right to 57, but the column is only written by a completed click. Releasing outside has to
    // put the icons back to 55 and 60.
    void alignmentPressReleasedOutsideAppliesNothing()
    {
        ColumnFormat *p = showPalette(data, 0, 0);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QCOMPARE(iconOf(p->AlignRightButton), 60);
        QTest::mousePress(p->AlignLeftButton, Qt::LeftButton);
        QCOMPARE(iconOf(p->AlignLeftButton), 58);
        QCOMPARE(iconOf(p->AlignRightButton), 57);
        // Dragged off the button before the release, as a hand does.
        QMouseEvent away(QEvent::MouseMove, QPointF(-50, -50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // A button lifts when a move with the mouse button held leaves its area, and a release
        // after that makes no click. Without this event the button would still be down at the
        // release.
        QApplication::sendEvent(p->AlignLeftButton, &away);
        QTest::mouseRelease(p->AlignLeftButton, Qt::LeftButton, {}, QPoint(-50, -50));
        QCOMPARE(iconOf(p->AlignLeftButton), 55);
        QCOMPARE(iconOf(p->AlignRightButton), 60);
        QCOMPARE(data->undoStack()->count(), 0);
        QCOMPARE(data->getColumnInfo(0).getAlignment(), short(ColumnInfo::AlignRight));
    }

    // The two columns start at the same width, so one starting value serves for both. Two steps up
    // add 2 to each and merge into one entry, which carries its own name instead of the format
    // change one.
    void widthStepsAreWidthChanges()
    {
        ColumnFormat *p = showPalette(data, 1, 2);
        const int before = data->getDataTable()->getColumnWidth(1);
        p->ColumnWidthCombo->stepUp();
        p->ColumnWidthCombo->stepUp();
        QCOMPARE(data->getDataTable()->getColumnWidth(1), before + 2);
        QCOMPARE(data->getDataTable()->getColumnWidth(2), before + 2);
        QCOMPARE(data->undoStack()->count(), 1);
        QCOMPARE(data->undoStack()->text(0), QStringLiteral("Column Width Change"));
        data->undoStack()->undo();
        QCOMPARE(data->getDataTable()->getColumnWidth(2), before);
    }

    void autoWithUnequalFitsShowsBlank()
    {
        {
            // Keeps the long text off the stack, so the count of 1 below belongs to the button
            // alone.
            DataWindowNoUndo off(data);
            data->setStringValueFM(0, 3, QString(40, QLatin1Char('W')));
        }
        ColumnFormat *p = showPalette(data, 2, 3);
        p->AutoWidthButton->click();
        // The forty wide letters make column 3 need more room than column 2. Each column gets its
        // own fit, which leaves no common width to show in the box.
        QVERIFY(data->getDataTable()->getColumnWidth(3) > data->getDataTable()->getColumnWidth(2));
        QVERIFY(p->ColumnWidthCombo->text().isEmpty());
        QCOMPARE(data->undoStack()->count(), 1);
        QCOMPARE(data->undoStack()->text(0), QStringLiteral("Auto Column Width"));
    }

    void wheelOverCombosChangesNothing()
    {
        ColumnFormat *p = showPalette(data, 0, 0);
        for (QComboBox *combo : {static_cast<QComboBox *>(p->FontListCombo), p->NumberTypeCombo,
                                 p->NumberFormatCombo}) {
            const int before = combo->currentIndex();
            // One notch each way: at the first or last entry of a list one direction could not
            // move the index anyway, so a single direction might pass by luck.
            for (int delta : {120, -120}) {
                QWheelEvent wheel(QPointF(5, 5), combo->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(combo, &wheel);
                QCOMPARE(combo->currentIndex(), before);
            }
        }
        QCOMPARE(data->undoStack()->count(), 0);
    }

    void closeHidesAndTheCommandShowsTheSamePalette()
    {
        ColumnFormat *p = showPalette(data, 0, 0);
        QVERIFY(p->isVisible());
        p->move(p->pos() + QPoint(15, 7));
        const QPoint place = p->pos();
        // close() returns false when the close event is refused. The palette refuses it and hides
        // instead, so the object lives on, and the command later finds the same pointer at the
        // same place.
        QVERIFY(!p->close());
        QVERIFY(!p->isVisible());
        QVERIFY(!app()->getMenuItemAction(MenuActionIds::ColumnFormatting)->isChecked());
        QVERIFY(!p->isMenuChecked());
        app()->Data_ShowHideColumnFormat(true);
        QCOMPARE(palette(), p);
        QVERIFY(p->isVisible());
        QCOMPARE(p->pos(), place);
    }

    // Being hidden for a plot and being switched off are two different states: the menu's check
    // stays while the plot is in front, and that is what lets the palette return with the data
    // window.
    void plotToTheFrontHidesDataBackShows()
    {
        ColumnFormat *p = showPalette(data, 0, 0);
        QVERIFY(p->isVisible());
        PlotWindow *plot =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, true, false);
        QApplication::setActiveWindow(plot);
        app()->receiveWindowActivation(plot);
        app()->updateMenus();
        QVERIFY(!p->isVisible());
        QVERIFY(p->isMenuChecked());
        QApplication::setActiveWindow(data);
        app()->receiveWindowActivation(data);
        app()->updateMenus();
        QVERIFY(p->isVisible());
        // Showing the palette again must not take the activation away from the data window that
        // caused it.
        QCOMPARE(QApplication::activeWindow(), data.data());
        plot->closeWindow(MP::DiscardChanges);
        delete plot;
    }

    // Closing the front data window over a plot hides the palette; the
    // user's choice to have it, the menu's check, stays.
    void closingTheFrontDataWindowOverAPlotHidesThePalette()
    {
        PlotWindow *plot =
            app()->createNewPlotWin(app()->getMasterPlotSettings(), app()->getGeneralFitTable(), 1, true, false);
        QApplication::setActiveWindow(plot);
        app()->receiveWindowActivation(plot);
        // The window made by init is still open too, but the plot was activated after it and comes
        // next once this one closes. The palette has to hide even though a data window still
        // exists.
        QPointer<DataWindow> front = newWindow();
        QApplication::setActiveWindow(front);
        app()->receiveWindowActivation(front);
        ColumnFormat *p = showPalette(front, 0, 0);
        QVERIFY(p->isVisible());
        QVERIFY(front->closeWindow(MP::DiscardChanges));
        QVERIFY(!p->isVisible());
        QVERIFY(p->isMenuChecked());
        // The pointer is null if closing has already destroyed the window, and the delete then
        // does nothing.
        delete front.data();
        plot->closeWindow(MP::DiscardChanges);
        delete plot;
    }

    void firstShowSitsLeftOfTheDataWindow_data()
    {
        QTest::addColumn<int>("dataLeft");
        QTest::addColumn<bool>("atScreenEdge");
        QTest::newRow("room on the left") << 500 << false;
        QTest::newRow("window at the screen's left edge") << 0 << true;
    }

    void firstShowSitsLeftOfTheDataWindow()
    {
        QFETCH(int, dataLeft);
        QFETCH(bool, atScreenEdge);
        const QRect screen = app()->getScreenFrameFromWidget(data);
        data->move(screen.left() + dataLeft, screen.top() + 30);
        // Built directly instead of taken from the application, so that it has never been shown
        // and has no earlier place to return to.
        ColumnFormat fresh(nullptr);
        fresh.show();
        const QRect frame = fresh.frameGeometry();
        const QRect front = data->frameGeometry();
        QCOMPARE(frame.top(), front.top());
        // At the screen's edge there is no room on the left, so the palette stops at the screen's
        // own left side. Otherwise a gap of 20 is kept: QRect::right() is the last column inside,
        // so with the window 500 from the screen's left the palette ends at 479, and 479 + 1 + 20
        // gives 500.
        if (atScreenEdge)
            QCOMPARE(frame.left(), screen.left());
        else
            QCOMPARE(frame.right() + 1 + 20, front.left());
        fresh.checkColumnFormatMenu(false);
    }

    void undoWhilePaletteIsActiveUndoesTheDataWindow()
    {
        ColumnFormat *p = showPalette(data, 0, 0);
        p->ItalicStyleButton->click();
        QVERIFY(data->getColumnInfo(0).getFont().italic());
        // With no active stack beforehand, the check below can only pass if the palette itself
        // chose the data window's stack.
        app()->undoGroup()->setActiveStack(nullptr);
        p->setActiveUndoStack();
        QCOMPARE(app()->undoGroup()->activeStack(), data->undoStack());
        app()->undoGroup()->undo();
        QVERIFY(!data->getColumnInfo(0).getFont().italic());
    }

    void colourWellsApplyAtOnce()
    {
        ColumnFormat *p = showPalette(data, 0, 1);
        p->FontColorWell->setColorValue(QColor(Qt::red));
        p->BackgroundColorWell->setColorValue(QColor(Qt::yellow));
        // An invalid colour is passed over: the text stays red and the stack holds two steps after
        // three calls.
        p->FontColorChanged(QColor());
        for (int c = 0; c <= 1; ++c) {
            QCOMPARE(data->getColumnInfo(c).getTextColor(), QColor(Qt::red));
            QCOMPARE(data->getColumnInfo(c).getBackgroundColor(), QColor(Qt::yellow));
        }
        QCOMPARE(data->undoStack()->count(), 2);
    }

    // A hidden data window counts as none. The controls can still be clicked, but neither an
    // at-once change nor a width step may reach the window behind them.
    void nothingIsWrittenWithoutADataWindow()
    {
        ColumnFormat *p = showPalette(data, 0, 0);
        data->setVisible(false);
        p->ItalicStyleButton->click();
        p->AutoWidthButton->click();
        p->ColumnWidthCombo->stepUp();
        data->setVisible(true);
        QVERIFY(!data->getColumnInfo(0).getFont().italic());
        QCOMPARE(data->undoStack()->count(), 0);
    }

    // After the first call only the selection changes, with no forced update, so the palette has
    // to notice that by itself. Text and date together have no common type, and the combo goes
    // blank.
    void followsTheSelection()
    {
        ColumnFormat *p = showPalette(data, 1, 1);
        QCOMPARE(p->NumberTypeCombo->currentText(), QStringLiteral("Float"));
        select(data, 4, 4);
        QCOMPARE(p->NumberTypeCombo->currentText(), QStringLiteral("Date"));
        select(data, 3, 4);
        QCOMPARE(p->NumberTypeCombo->currentIndex(), -1);
    }

    // ---- The number group

    void numberControlsFollowTheSelection_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<bool>("formatEnabled");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("digitsEnabled");
        const QStringList numbers = {"General", "Fixed", "Scientific", "Engineering"};
        const QStringList dates = {"month/day/y",     "m/d/y",         "d-month-y",       "d-m-y",
                                   "month/d/y H:M:S", "m/d/y H:M:S",   "d-month-y H:M:S", "d-m-y H:M:S",
                                   "y/m/d",           "y/month/d",     "y-month-d",       "y/m/d H:M:S",
                                   "y/month/d H:M:S", "y-month-d H:M:S"};
        const QStringList times = {"D:H:M:S.S", "H:M:S.S", "M:S.S", "S.S"};
        QTest::newRow("float") << 1 << 1 << "Float" << numbers << true << "Digits:" << true;
        QTest::newRow("integer") << 2 << 2 << "Integer" << QStringList() << false << "Digits:" << false;
        QTest::newRow("text") << 3 << 3 << "Text" << QStringList() << false << "Digits:" << false;
        QTest::newRow("date") << 4 << 4 << "Date" << dates << true << "Precision:" << false;
        QTest::newRow("time") << 5 << 5 << "Time" << times << true << "Digits:" << true;
        // Two different types leave the type blank, but double and float share the same notations,
        // so format and digits stay usable. Integer with text below shares none, and both go off.
        QTest::newRow("double with float") << 0 << 1 << "" << numbers << true << "Digits:" << true;
        QTest::newRow("integer with text") << 2 << 3 << "" << QStringList() << false << "Decimals:" << false;
    }

    void numberControlsFollowTheSelection()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, type);
        QFETCH(QStringList, formats);
        QFETCH(bool, formatEnabled);
        QFETCH(QString, label);
        QFETCH(bool, digitsEnabled);
        ColumnFormat *p = showPalette(data, first, last);
        QCOMPARE(p->NumberTypeCombo->currentText(), type);
        QCOMPARE(p->NumberFormatCombo->isEnabled(), formatEnabled);
        // For a disabled combo only the blank index counts; its entries are not compared with the
        // row's list.
        if (formatEnabled)
            QCOMPARE(items(p->NumberFormatCombo), formats);
        else
            QCOMPARE(p->NumberFormatCombo->currentIndex(), -1);
        QCOMPARE(p->NumberDigitsLabel->text(), label);
        QCOMPARE(p->NumberDigitsCombo->isEnabled(), digitsEnabled);
        if (!digitsEnabled)
            QCOMPARE(p->NumberDigitsCombo->currentIndex(), -1);
    }

    void digitsLabelFollowsTheNotation_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("label");
        QTest::newRow("general") << 0 << "Digits:";
        QTest::newRow("fixed") << 1 << "Decimals:";
        QTest::newRow("scientific") << 2 << "Decimals:";
        QTest::newRow("engineering") << 3 << "Digits:";
    }

    // The label changes as soon as a notation is chosen, while the column stays untouched, as the
    // empty stack shows. General and engineering ask for digits, fixed and scientific for
    // decimals.
    void digitsLabelFollowsTheNotation()
    {
        QFETCH(int, format);
        QFETCH(QString, label);
        ColumnFormat *p = showPalette(data, 1, 1);
        p->NumberFormatCombo->setCurrentIndex(format);
        QCOMPARE(p->NumberDigitsLabel->text(), label);
        QCOMPARE(data->undoStack()->count(), 0);
    }

    void dateForAFloatColumnWaitsForApplyAndUndoes()
    {
        ColumnFormat *p = showPalette(data, 1, 1);
        // A clone keeps the values from before the conversion, whatever later happens to the
        // column in the window.
        const DataColumnPtr before(data->getColumn(1)->clone());
        p->NumberTypeCombo->setCurrentIndex(CFData::CFDate);
        QCOMPARE(items(p->NumberFormatCombo).size(), 14);
        QCOMPARE(data->getColumnDataType(1), MP::FloatType);
        QCOMPARE(data->undoStack()->count(), 0);
        p->ApplyButton->click();
        QCOMPARE(data->getColumnDataType(1), MP::DateTimeType);
        QVERIFY(!data->getColumnInfo(1).isRelativeTime());
        QCOMPARE(data->undoStack()->count(), 1);
        QCOMPARE(data->undoStack()->text(0), QStringLiteral("Format Change"));
        data->undoStack()->undo();
        // Undo must bring back the exact bits and the float type; converting the dates back with a
        // rounding error would fail here.
        QVERIFY(sameBits(data->getColumn(1), before, Rows));
    }

    void typeChangeUndoRedoCycles_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("numberType");
        QTest::newRow("double to text") << 0 << int(CFData::CFText);
        QTest::newRow("double to float") << 0 << int(CFData::CFFloat);
        QTest::newRow("float to integer") << 1 << int(CFData::CFInteger);
        QTest::newRow("text to double") << 3 << int(CFData::CFDouble);
        QTest::newRow("date to text") << 4 << int(CFData::CFText);
    }

    // Undo and redo give the column before and after the Apply, again and
    // again, also under a later step that writes into the converted column.
    void typeChangeUndoRedoCycles()
    {
        QFETCH(int, column);
        QFETCH(int, numberType);
        // The name is part of what sameColumn compares, and the digits are checked on their own
        // below, so settings lost in a conversion or its undo would show up.
        data->getColumnInfo(column).setColumnName("kept");
        data->getColumnInfo(column).setDigits(3);
        const DataColumnPtr before(data->getColumn(column)->clone());
        ColumnFormat *p = showPalette(data, column, column);
        p->NumberTypeCombo->setCurrentIndex(numberType);
        p->ApplyButton->click();
        QCOMPARE(data->undoStack()->count(), 1);
        const DataColumnPtr after(data->getColumn(column)->clone());
        // Without this check an Apply that did nothing would pass the comparisons that follow.
        QVERIFY(after->getDataType() != before->getDataType());
        // Writes once as text and once as a number, so whatever type the column now has, it is
        // edited through both paths. With the Apply that makes three steps.
        data->buildCellStringChange(1, column, "7", true);
        data->buildCellDataChange(2, column, 7, true);
        const DataColumnPtr edited(data->getColumn(column)->clone());
        QCOMPARE(data->undoStack()->count(), 3);
        // Each round starts and ends with the three steps done. Two undos remove the edits, the
        // third the conversion; one redo converts again, and two more bring back the edits.
        // Repeating it shows that undo and redo do not wear the stored columns down.
        for (int round = 0; round < 3; ++round) {
            data->undoStack()->undo();
            data->undoStack()->undo();
            QVERIFY(sameColumn(data->getColumn(column), after, Rows));
            data->undoStack()->undo();
            QVERIFY(sameColumn(data->getColumn(column), before, Rows));
            QCOMPARE(data->getColumnInfo(column).getDigits(), short(3));
            data->undoStack()->redo();
            QVERIFY(sameColumn(data->getColumn(column), after, Rows));
            data->undoStack()->redo();
            data->undoStack()->redo();
            QVERIFY(sameColumn(data->getColumn(column), edited, Rows));
        }
        // Other columns were never touched.
        QCOMPARE(data->getColumnDataType(6), MP::DoubleType);
        QCOMPARE(data->columnRef(6).getDataValue(3), -3.5);
    }

    // An undone type change keeps its converted column for a redo; a new
    // Apply lets go of it before converting, so both never take memory at once.
    void newApplyAfterUndoReleasesTheKeptColumnFirst()
    {
        ColumnFormat *p = showPalette(data, 0, 0);
        p->NumberTypeCombo->setCurrentIndex(CFData::CFText);
        p->ApplyButton->click();
        const QString converted = data->columnRef(0).getStringValue(1);
        // Taken while the converted column is still in the window, because after the undo it is no
        // longer reached through getColumn.
        watched = data->getColumn(0).toWeakRef();
        data->undoStack()->undo();
        // After the undo the column must still be alive, or the release checked further down would
        // prove nothing.
        QVERIFY(!watched.isNull());
        QCOMPARE(data->getColumnDataType(0), MP::DoubleType);
        // Brings the combo back to the restored type, so that choosing text again is a change and
        // Apply has something to do.
        p->doUpdateAllControls();
        watchedGoneAtResize = true;
        watchedResizes = 0;
        AbstractDataColumn::setResizeHook(watchingResize);
        p->NumberTypeCombo->setCurrentIndex(CFData::CFText);
        p->ApplyButton->click();
        AbstractDataColumn::setResizeHook(nullptr);
        QVERIFY(watchedResizes > 0);
        QVERIFY(watchedGoneAtResize);
        QCOMPARE(data->getColumnDataType(0), MP::TextType);
        QCOMPARE(data->columnRef(0).getStringValue(1), converted);
        // The new step takes the place of the undone one, so the count stays at 1.
        QCOMPARE(data->undoStack()->count(), 1);
        watched.clear();
    }

    // Dates and times are stored alike and differ only in a flag, so switching between them must
    // leave the values untouched bit for bit.
    void timeOnADateColumnKeepsTheValues()
    {
        ColumnFormat *p = showPalette(data, 4, 4);
        const DataColumnPtr before(data->getColumn(4)->clone());
        p->NumberTypeCombo->setCurrentIndex(CFData::CFTime);
        p->ApplyButton->click();
        QVERIFY(data->getColumnInfo(4).isRelativeTime());
        QVERIFY(sameBits(data->getColumn(4), before, Rows));
    }

    // The three columns have different types, so the palette opens with blanks. Apply must take a
    // blank as no change; otherwise it would push a step and mark the window as changed.
    void applyWithoutAChangePushesNothing()
    {
        ColumnFormat *p = showPalette(data, 0, 2);
        p->ApplyButton->click();
        QCOMPARE(data->undoStack()->count(), 0);
        QVERIFY(!data->isWindowChanged());
    }

    // A three-state box in Qt would return to partly checked on the third click; this one never
    // goes back there once clicked. Four clicks end at unchecked, and Apply then clears the flag
    // in column 0 as well.
    void partiallyCheckedBecomesCheckedThenAlternates()
    {
        data->getColumnInfo(0).setFlagBit(NumberFormat::ShowThousands);
        ColumnFormat *p = showPalette(data, 0, 1);
        QCheckBox *box = p->ShowThousandsCheckBox;
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
        const Qt::CheckState expected[] = {Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked};
        for (Qt::CheckState state : expected) {
            box->click();
            QCOMPARE(box->checkState(), state);
            QCOMPARE(p->record().showThousands, state == Qt::Checked);
        }
        p->ApplyButton->click();
        QVERIFY(!data->getColumnInfo(0).showThousands());
        QVERIFY(!data->getColumnInfo(1).showThousands());
    }

    // Digits of 3 and 7 leave the combo blank. The new type is applied to both columns, and each
    // must keep its own digits instead of taking a common value.
    void mixedDigitsSurviveANewType()
    {
        data->getColumnInfo(0).setDigits(3);
        data->getColumnInfo(1).setDigits(7);
        ColumnFormat *p = showPalette(data, 0, 1);
        QCOMPARE(p->NumberDigitsCombo->currentIndex(), -1);
        p->NumberTypeCombo->setCurrentIndex(CFData::CFDouble);
        p->ApplyButton->click();
        QCOMPARE(data->getColumnDataType(1), MP::DoubleType);
        QCOMPARE(data->getColumnInfo(0).getDigits(), short(3));
        QCOMPARE(data->getColumnInfo(1).getDigits(), short(7));
    }

    void waitingNumberChangesSurviveALookChange_data()
    {
        QTest::addColumn<Look>("look");
        // Wrapped in Look by name because a data row wants exactly the type given to addColumn,
        // and a bare lambda has a type of its own.
        QTest::newRow("bold") << Look([](ColumnFormat &p) { p.BoldStyleButton->click(); });
        QTest::newRow("alignment") << Look([](ColumnFormat &p) { p.AlignLeftButton->click(); });
        QTest::newRow("size") << Look([](ColumnFormat &p) { p.SizeCombo->stepUp(); });
        QTest::newRow("colour") << Look([](ColumnFormat &p) { p.FontColorWell->setColorValue(QColor(Qt::blue)); });
        QTest::newRow("family") << Look([](ColumnFormat &p) { p.FontListCombo->chooseFontFamily("Courier"); });
    }

    void waitingNumberChangesSurviveALookChange()
    {
        QFETCH(Look, look);
        ColumnFormat *p = showPalette(data, 0, 0);
        p->NumberFormatCombo->setCurrentIndex(CFData::CFFixed);
        p->NumberDigitsCombo->setCurrentIndex(2);
        // The look change goes in as a step of its own and must neither carry the waiting format
        // along nor make the palette forget it. Apply then adds a second step with format 1 and 2
        // digits.
        look(*p);
        QCOMPARE(data->undoStack()->count(), 1);
        // The look change alone: the number format is still the column's own.
        QCOMPARE(data->getColumnInfo(0).getDecimalFormat(), short(2));
        p->ApplyButton->click();
        QCOMPARE(data->undoStack()->count(), 2);
        QCOMPARE(data->getColumnInfo(0).getDecimalFormat(), short(1));
        QCOMPARE(data->getColumnInfo(0).getDigits(), short(2));
    }

    void failedTypeChangeTakesTheWholeApplyBack()
    {
        // Collects the messages shown from here on, so the text can be compared at the end.
        MessageCatcher messages;
        const DataColumnPtr first(data->getColumn(0)->clone());
        // How many resizes a good Apply over both columns makes.
        ColumnFormat *p = showPalette(data, 0, 1);
        resizeCalls = 0;
        // Never matches, so the first run only counts. If it finds n resizes, the second run, on
        // the same two columns, fails at number n, which saves writing a fixed number into the
        // test.
        failAtCall = -1;
        AbstractDataColumn::setResizeHook(countingResize);
        p->NumberTypeCombo->setCurrentIndex(CFData::CFText);
        p->ApplyButton->click();
        const int calls = resizeCalls;
        // Taken off before the checks, because a failing check leaves the test at once and would
        // leave the hook in place for the tests after it.
        AbstractDataColumn::setResizeHook(nullptr);
        QCOMPARE(data->getColumnDataType(1), MP::TextType);
        data->undoStack()->undo();
        QVERIFY(calls > 0);
        // The last of them, for the second column, runs out of memory.
        p->doUpdateAllControls();
        resizeCalls = 0;
        failAtCall = calls;
        AbstractDataColumn::setResizeHook(countingResize);
        p->NumberTypeCombo->setCurrentIndex(CFData::CFText);
        p->ApplyButton->click();
        AbstractDataColumn::setResizeHook(nullptr);
        QCOMPARE(data->getColumnDataType(0), MP::DoubleType);
        QCOMPARE(data->getColumnDataType(1), MP::FloatType);
        QVERIFY(sameBits(data->getColumn(0), first, Rows));
        // The failed Apply must leave nothing to undo and nothing to redo; a half-finished step
        // that could be redone would bring back the mixed state.
        QCOMPARE(data->undoStack()->index(), 0);
        QVERIFY(!data->undoStack()->canRedo());
        QCOMPARE(messages.texts, QStringList{"Sorry, not enough memory to fully complete this operation."});
    }

    void onlyTypeChangesRefreshPlots_data()
    {
        QTest::addColumn<Look>("change");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("font") << Look([](ColumnFormat &p) { p.BoldStyleButton->click(); }) << 0;
        QTest::newRow("colour") << Look([](ColumnFormat &p) { p.FontColorWell->setColorValue(Qt::red); }) << 0;
        QTest::newRow("alignment") << Look([](ColumnFormat &p) { p.AlignCenterButton->click(); }) << 0;
        QTest::newRow("width") << Look([](ColumnFormat &p) { p.ColumnWidthCombo->stepUp(); }) << 0;
        QTest::newRow("digits") << Look([](ColumnFormat &p) {
            p.NumberDigitsCombo->setCurrentIndex(3);
            p.ApplyButton->click();
        }) << 0;
        // The one row that changes stored values, and so the one that expects a refresh. Like the
        // digits row it has to click Apply, or nothing would reach the column.
        QTest::newRow("type") << Look([](ColumnFormat &p) {
            p.NumberTypeCombo->setCurrentIndex(CFData::CFInteger);
            p.ApplyButton->click();
        }) << 1;
    }

    void onlyTypeChangesRefreshPlots()
    {
        QFETCH(Look, change);
        QFETCH(int, refreshes);
        ColumnFormat *p = showPalette(data, 0, 0);
        // Connected after the palette is up, so refreshes caused by showing it are not counted.
        QSignalSpy spy(app(), &MPApplication::sendAutoRefresh);
        change(*p);
        QCOMPARE(spy.count(), refreshes);
        if (refreshes) {
            // The signal names the window whose data changed. Undoing the type change alters the
            // data again, so it has to send a second one.
            QCOMPARE(spy.first().first().toInt(), data->getWindowId());
            data->undoStack()->undo();
            QCOMPARE(spy.count(), 2);
        }
    }

    void looksOfThePalette_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("name");
        QTest::newRow("float") << 1 << 1 << "palette-float.png";
        QTest::newRow("mixed") << 0 << 3 << "palette-mixed.png";
        QTest::newRow("date") << 4 << 4 << "palette-date.png";
    }

    void looksOfThePalette()
    {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, name);
        // Only the mixed row starts at column 0. Its extra settings make column 0 differ from its
        // neighbours in thousands, size, weight and colour, so the palette is laid out with
        // blanks.
        if (first == 0) {
            data->getColumnInfo(0).setFlagBit(NumberFormat::ShowThousands);
            QFont bold = data->getColumnInfo(0).getFont();
            bold.setBold(true);
            bold.setPointSize(20);
            data->getColumnInfo(0).setFont(bold);
            data->getColumnInfo(0).setTextColor(Qt::red);
        }
        ColumnFormat *p = showPalette(data, first, last);
        QVERIFY(p);
        QVERIFY(QTest::qWaitForWindowExposed(p));
        QVERIFY(p->width() >= 200 && p->height() >= 300);
        // Every control the user sees lies wholly inside the palette, and
        // every label shows its whole text.
        const QRect inside = p->rect();
        int controls = 0;
        for (QWidget *child : p->findChildren<QWidget *>()) {
            // Child widgets that are windows, such as popup lists, have their own place on the
            // screen. Hidden controls are passed over as well, since they need not fit.
            if (child->isWindow() || !child->isVisibleTo(p))
                continue;
            ++controls;
            const QRect where(child->mapTo(p, QPoint(0, 0)), child->size());
            QVERIFY2(inside.contains(where), qPrintable(child->objectName()));
        }
        // Guards against a loop that skipped nearly everything and so found no fault.
        QVERIFY(controls > 10);
        for (QLabel *label : p->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(p) || label->text().isEmpty())
                continue;
            // Measures the text in the label's own font against the room inside its margins; a
            // label that is cut off fails with its name and text in the message.
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->objectName() + QStringLiteral(": ") + label->text()));
        }
        // Set MP_KEEP_DIALOG_PICTURES to a folder to look at the palette.
        const QString folder = qEnvironmentVariable("MP_KEEP_DIALOG_PICTURES");
        // Pictures are written only when the variable is set, so a normal run leaves no files
        // behind.
        if (!folder.isEmpty())
            QVERIFY(p->grab().save(QDir(folder).filePath(name)));
    }

private:
    // Becomes null by itself when the window is destroyed, which is what cleanup depends on.
    QPointer<DataWindow> data;
};

// The moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file instead of a header.
MP_TEST_MAIN(TestColumnFormat)
#include "tst_columnformat.moc"
