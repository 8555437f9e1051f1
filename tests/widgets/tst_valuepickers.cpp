/*
 * Operates the value pickers as a user would, through real popup menus, mouse clicks and key
 * presses, and checks the values they report and the pixels they draw. A test that uses a popup
 * first queues a driver with onNextMenu and then opens the popup; the driver runs while the menu
 * is open, and the checks after showPopup count on it having finished. Dialogs a picker would open
 * are answered by DialogAnswers, which scripts the reply and records the request. Drawing is
 * checked on images from grabOf, by counting pixels in the rectangles that ValuePicker reports.
 * Settings, recent fonts and dialog hooks are shared by the whole process, so tests set the ones
 * they depend on and put some back at the end.
 */
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "core/NumberSettings.h"
#include "dialogs/plot/PickerDialogs.h"
#include "support/MPTestMain.h"
#include "widgets/pickers/CVSpinBox.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/pickers/ErrorBarCombo.h"
#include "widgets/controls/FontSizeCombo.h"
#include "widgets/controls/FontStyleCombo.h"
#include "widgets/pickers/LinePickers.h"
#include "widgets/pickers/MarkerPickers.h"
#include "widgets/pickers/PatternPickers.h"
#include "widgets/pickers/Previews.h"
#include "widgets/controls/RecentFontComboBox.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/controls/ColorPalettePopup.h"
#include "widgets/popups/MarkerPopups.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace
{

// The instance is dereferenced without a check, so the application object must already exist when
// a test calls this.
MPApplication &app()
{
    return *MPApplication::instance();
}

// Builds a new table on each call, so a test may overwrite entries in its copy without changing
// the colours another test sees.
QVector<QColor> defaultColors()
{
    QVector<QColor> table;
    SetDefaultColorValues(table);
    return table;
}

// The next popup menu that opens is handed to the driver, which picks in it;
// the menu is closed afterwards if the pick did not close it, so no test waits.
void onNextMenu(const std::function<void(QMenu *)> &drive)
{
    // The zero timer fires once the event loop runs again, which is inside the menu opened next.
    // The driver is copied into the lambda because the caller's temporary is gone by then;
    // whatever the driver itself captures by reference must still live until the popup closes.
    QTimer::singleShot(0, [drive] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without an open menu the driver is skipped silently. Tests notice this because their
        // variables keep a start value that no right answer uses, such as -2 for a marked index.
        if (!menu)
            return;
        drive(menu);
        if (menu->isVisible())
            menu->close();
    });
}

// Compares the complete text and returns the first match, or null when there is none, so callers
// have to test the result.
QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Separators are listed as "-" so that positions and the total in the list match the menu's
// actions one to one.
QStringList entryTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Triggers a menu entry, in a submenu when one is named, as a user pick does.
void pick(QMenu *menu, const QString &text, const QString &submenu = QString())
{
    QMenu *target = menu;
    if (!submenu.isEmpty()) {
        // A submenu name that is not found leaves target null, as does an entry that has no
        // submenu. Nothing is triggered then, and the menu is merely closed.
        QAction *holder = actionNamed(menu, submenu);
        target = holder ? holder->menu() : nullptr;
    }
    if (QAction *action = target ? actionNamed(target, text) : nullptr)
        action->trigger();
    // QAction::trigger() emits the signal but does not close the menu as a click would, so it is
    // closed here whether or not an entry matched.
    menu->close();
}

// Clicks a popup's cell by its value.
void clickCell(QMenu *menu, int index)
{
    // Works only for menus that hold a grid of cells. With any other menu it does nothing, and
    // onNextMenu closes the menu.
    auto *grid = menu->findChild<GridPopupWidget *>();
    if (!grid)
        return;
    // value(0) gives null instead of asserting when the menu has no actions.
    menu->setActiveAction(menu->actions().value(0));
    // The frame is in the grid's own coordinates, which is what the QTest mouse calls expect. The
    // pointer moves onto the cell before the click, the order in which real mouse events arrive.
    const QPoint point = grid->getCellFrame(index).center();
    QTest::mouseMove(grid, point);
    QTest::mouseClick(grid, Qt::LeftButton, {}, point);
}

// Renders a widget without showing it. The result is converted to RGB32 so that pixel values from
// different widgets can be compared directly.
QImage grabOf(QWidget *widget)
{
    widget->ensurePolished();
    // A size set by the test is kept. Otherwise the widget gets its size hint but at least 160 by
    // 26, so a hint of 90 by 30 becomes 160 by 30. The resize sets WA_Resized, so later grabs keep
    // the same size.
    if (!widget->testAttribute(Qt::WA_Resized))
        widget->resize(widget->sizeHint().expandedTo(QSize(160, 26)));
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Pixels darker than mid-grey inside a rectangle.
int inkIn(const QImage &image, const QRect &area)
{
    // The limit is a qGray value below 100, so the lighter pixels of smoothed edges are left out.
    // Pure red does count as ink: 255 * 11 / 32 is 87.
    int ink = 0;
    // Clipping keeps image.pixel() inside the image; an area wholly outside it counts as 0.
    // bottom() and right() are the last row and column inside a QRect, hence the <= in both loops.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 100;
    return ink;
}

// Demands an exact match of red, green and blue, with the alpha byte masked off. Pixels blended at
// an edge therefore do not count.
int countColour(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// The dialogs answered by the tests; each records that it was asked.
struct DialogAnswers {
    // Starts as false, so a dialog that a test has not scripted behaves as if the user cancelled
    // it.
    bool accept = false;
    // One field serves as font size, marker size, marker count or column index, depending on which
    // dialog is asked.
    int number = 0;
    QString family;
    int asked = 0;
    // The prompt and the column count are filled by the column dialog alone, and also when it is
    // cancelled.
    QString prompt;
    int columnCount = 0;

    // The handlers capture this object's address, so it has to stay in place and alive for as long
    // as they are installed. The destructor removes them.
    void install()
    {
        ValuePicker::Dialogs dialogs;
        // This handler gets no variable to fill, so an accepted size goes straight into the
        // settings. The others write to the reference they are handed, and only on acceptance.
        dialogs.customFontSize = [this](QWidget *) {
            ++asked;
            if (accept)
                GetMiscSettings().otherTextSize = number;
            return accept;
        };
        dialogs.customMarkerSize = [this](int &size, QWidget *) {
            ++asked;
            if (accept)
                size = number;
            return accept;
        };
        dialogs.customMarkerNumber = [this](int &count, QWidget *) {
            ++asked;
            if (accept)
                count = number;
            return accept;
        };
        dialogs.fontSelection = [this](QString &chosen, QWidget *) {
            // Counted before the popup check, so a test can tell a dialog that was never requested
            // from one requested while the menu was still open.
            ++asked;
            // The font dialog never opens over the family menu.
            if (QApplication::activePopupWidget())
                return false;
            if (accept)
                chosen = family;
            return accept;
        };
        dialogs.columnSelection = [this](int &index, const QVector<QString> &names, const QString &text,
                                         QWidget *) {
            ++asked;
            prompt = text;
            columnCount = names.size();
            if (accept)
                index = number;
            return accept;
        };
        ValuePicker::setDialogs(dialogs);
    }
    // Installs empty handlers again. A failing QCOMPARE returns from the test early, and the
    // destructor still runs, so no handler outlives the object it points to.
    ~DialogAnswers() { ValuePicker::setDialogs(ValuePicker::Dialogs()); }
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests. A slot ending in
// _data is not a test itself: it fills the table for the slot of the same name, which then runs
// once per row and reads its columns with QFETCH.
class tst_ValuePickers : public QObject
{
    Q_OBJECT

private slots:
    void colorComboMatchesBasicColours_data();
    void colorComboMatchesBasicColours();
    void colorComboPickWithFlagOff();
    void colorSwatches();
    void plotColorWellSignals();
    void colorWellDialog();
    void fontSizeItems();
    void fontSizeMenu();
    void fontStyleText_data();
    void fontStyleText();
    void fontStyleToggles();
    void recentFonts();
    void lineStyleItems_data();
    void lineStyleItems();
    void lineWidthDrawing();
    void markerType();
    void markerSize();
    void showMarkersTexts_data();
    void showMarkersTexts();
    void showMarkersMenu();
    void errorBarTypes();
    void errorBarColumns();
    void variablePattern();
    void notation();
    void arrowCombo();
    void spinBoxShowFlag();
    void shortcutsReachTheApplication_data();
    void shortcutsReachTheApplication();
    void popupPosition();
    void customDialogsClamp();
    void columnSelection();
    void fontSelection();
    void previews();
    void lookAtThePickerForm();
};

void tst_ValuePickers::colorComboMatchesBasicColours_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("twin");
    QTest::addColumn<int>("stored");

    // The stored column is what getColorValue() must return after loading index: 7 moves to its
    // twin at 15 when there is one and stays 7 when there is none. Index 30 and -1 pass through
    // unchanged.
    QTest::newRow("black with a twin") << 7 << true << 15;
    QTest::newRow("black without a twin") << 7 << false << 7;
    QTest::newRow("grid entry") << 30 << true << 30;
    QTest::newRow("none") << -1 << true << -1;
}

void tst_ValuePickers::colorComboMatchesBasicColours()
{
    QFETCH(int, index);
    QFETCH(bool, twin);
    QFETCH(int, stored);

    QVector<QColor> colors = defaultColors();
    // Turns every entry from 8 to 71 whose brightest channel is 8 or less into grey, so no dark
    // colour of the default table can act as a twin by accident. This has to come before the twin
    // is planted, because (3, 3, 3) would be wiped as well.
    for (int i = 8; i < 72; ++i)
        if (qMax(colors[i].red(), qMax(colors[i].green(), colors[i].blue())) <= 8)
            colors[i] = QColor(128, 128, 128);
    if (twin)
        colors[15] = QColor(3, 3, 3);
    ColorCombo combo;
    combo.setColorList(colors);
    // The spy is connected before initValues, so the count of 0 below proves that loading a value
    // sends no signal.
    QSignalSpy spy(&combo, &ColorCombo::currentColorChanged);
    combo.initValues(index, true);
    QCOMPARE(combo.getColorValue(), stored);
    QCOMPARE(spy.count(), 0);
}

void tst_ValuePickers::colorComboPickWithFlagOff()
{
    ColorCombo combo;
    combo.resize(160, 26);
    combo.initValues(20, false);
    QSignalSpy colours(&combo, &ColorCombo::currentColorChanged);
    QSignalSpy shown(&combo, &ColorCombo::showValueChanged);
    // -2 is neither an index nor the -1 for no mark, so a driver that did not run cannot pass the
    // check.
    int marked = -2;
    onNextMenu([&](QMenu *menu) {
        if (auto *palette = menu->findChild<PlotColorPalette *>())
            marked = palette->markedIndex();
        clickCell(menu, 30);
    });
    combo.showPopup();
    // Colour 20 is loaded, but with the flag off the popup must not mark it.
    QCOMPARE(marked, -1);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(colours.at(0).at(0).toInt(), 30);
    // A pick reports the colour and leaves the flag alone. PlotColorWell differs here: it reports
    // the flag as well.
    QCOMPARE(shown.count(), 0);
    // Still nothing drawn until the form shows the value.
    const QRect field = ValuePicker::valueRect(&combo);
    const QColor chosen = defaultColors().at(30);
    QCOMPARE(countColour(grabOf(&combo), field, chosen.rgb()), 0);
    combo.initValues(30, true);
    // More than half of the field's pixels must have the exact colour, which tells a filled swatch
    // from an outline or a stray pixel.
    QVERIFY(countColour(grabOf(&combo), field, chosen.rgb()) > field.width() * field.height() / 2);
    // The same colour again is reported again.
    onNextMenu([&](QMenu *menu) { clickCell(menu, 30); });
    combo.showPopup();
    QCOMPARE(colours.count(), 2);
    // setShowValue signals only on a change.
    combo.setShowValue(true);
    // initValues(30, true) has already turned the flag on, so this call changes nothing; only the
    // switch to false is reported.
    QCOMPARE(shown.count(), 0);
    combo.setShowValue(false);
    QCOMPARE(shown.count(), 1);
}

void tst_ValuePickers::colorSwatches()
{
    ColorCombo white;
    white.resize(160, 26);
    white.initValues(0, true);
    const QRect field = ValuePicker::valueRect(&white);
    QImage image = grabOf(&white);
    // The white swatch needs a black edge to be seen, so the field's left column is black while
    // its centre is white. The red swatch below has no such edge: its left and centre pixels are
    // equal.
    QCOMPARE(image.pixel(field.left(), field.center().y()) & 0xFFFFFF, 0u);
    QCOMPARE(image.pixel(field.center()) & 0xFFFFFF, 0xFFFFFFu);
    ColorCombo red;
    red.resize(160, 26);
    red.initValues(2, true);
    image = grabOf(&red);
    QCOMPARE(image.pixel(field.left(), field.center().y()), image.pixel(field.center()));

    ColorCombo2 transparent;
    transparent.resize(160, 26);
    transparent.initValues(-1, true);
    // With the flag on, -1 is a value that ColorCombo2 draws with some dark pixels; with the flag
    // off the field stays empty. The two states must not look alike.
    QVERIFY(inkIn(grabOf(&transparent), field) > 20);
    transparent.initValues(-1, false);
    QCOMPARE(inkIn(grabOf(&transparent), field), 0);

    // A well with -1 and the flag on draws black inside; with the flag off nothing.
    PlotColorWell well(defaultColors(), -1, true, nullptr);
    well.resize(36, 30);
    // Trims the well's border: 36 by 30 becomes 22 by 14, or 308 pixels. All of them must be black
    // with the flag on, and fewer than 77 with it off.
    const QRect inside = well.rect().adjusted(7, 8, -7, -8);
    QCOMPARE(countColour(grabOf(&well), inside, qRgb(0, 0, 0)), inside.width() * inside.height());
    well.initValues(-1, false);
    QVERIFY(countColour(grabOf(&well), inside, qRgb(0, 0, 0)) < inside.width() * inside.height() / 4);
}

void tst_ValuePickers::plotColorWellSignals()
{
    PlotColorWell well(defaultColors(), 12, false, nullptr);
    // Both signals append to one list, so the comparisons check their order too, which two
    // separate spies would not show.
    QStringList heard;
    connect(&well, &PlotColorWell::showValueChanged, [&](bool on) { heard << QStringLiteral("show %1").arg(on); });
    connect(&well, &PlotColorWell::colorValueChanged, [&](int i) { heard << QStringLiteral("colour %1").arg(i); });
    // The flag was off, so the first colour received switches it on and reports that before the
    // colour. The second time the flag is already on and only the colour is reported, even though
    // it is the same one.
    well.receiveColorValueChanged(20);
    QCOMPARE(heard, (QStringList{"show 1", "colour 20"}));
    heard.clear();
    well.receiveColorValueChanged(20);
    QCOMPARE(heard, QStringList{"colour 20"});
    heard.clear();
    // Setting the value from code is silent, unlike receiving it from the popup.
    well.setColorValue(20);
    QCOMPARE(heard, QStringList());
    // The popup the well opens marks nothing while the flag is off.
    well.initValues(12, false);
    int marked = -2;
    onNextMenu([&](QMenu *menu) {
        if (auto *palette = menu->findChild<PlotColorPalette *>())
            marked = palette->markedIndex();
        clickCell(menu, 40);
    });
    well.selectColor();
    QCOMPARE(marked, -1);
    QCOMPARE(heard, (QStringList{"show 1", "colour 40"}));
}

void tst_ValuePickers::colorWellDialog()
{
    ColorWell well;
    well.initValues(QColor(10, 10, 10), false);
    QSignalSpy colours(&well, &ColorWell::colorValueChanged);
    QSignalSpy shown(&well, &ColorWell::showValueChanged);
    // A default QColor is invalid, which is also how Qt's colour dialog reports a cancel. The
    // first click therefore tests the cancelled case.
    QColor answer;
    QColor offered;
    // The runner is a static hook and its lambda refers to local variables of this test, so it has
    // to be cleared before the test ends.
    ColorWell::setColorDialogRunner([&](const QColor &initial) {
        offered = initial;
        return answer;
    });
    well.click();
    // The dialog is offered the stored colour even though the flag is off and the well does not
    // show it.
    QCOMPARE(offered, QColor(10, 10, 10));
    QCOMPARE(colours.count(), 0);
    QCOMPARE(well.getShowValue(), false);
    answer = QColor(200, 100, 50);
    well.click();
    // Accepting a colour also turns the flag on, so each signal arrives once.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(colours.count(), 1);
    QCOMPARE(well.getColorValue(), answer);
    well.click();
    // The third click returns the colour the well already has, and nothing more is reported.
    QCOMPARE(colours.count(), 1);
    ColorWell::setColorDialogRunner(nullptr);
}

void tst_ValuePickers::fontSizeItems()
{
    GetMiscSettings().otherTextSize = 36;
    FontSizeCombo combo;
    QCOMPARE(combo.currentIndex(), -1);
    combo.setFontSize(11);
    // Ten fixed sizes plus one last item, at index 10, for another size. 11 is not a fixed size,
    // so it takes over that last item.
    QCOMPARE(combo.count(), 11);
    QCOMPARE(combo.currentText(), QStringLiteral("11"));
    QCOMPARE(combo.currentIndex(), 10);
    combo.setFontSize(12);
    QCOMPARE(combo.currentText(), QStringLiteral("12"));
    // 12 has an item of its own, so the last item goes back to the other size from the settings,
    // 36.
    QCOMPARE(combo.itemText(10), QStringLiteral("36"));
    combo.setFontSize(-1);
    QCOMPARE(combo.currentIndex(), -1);
}

void tst_ValuePickers::fontSizeMenu()
{
    DialogAnswers answers;
    answers.install();
    GetMiscSettings().otherTextSize = 36;
    FontSizeCombo combo;
    combo.setFontSize(14);
    QSignalSpy sizes(&combo, &FontSizeCombo::fontSizeChanged);
    QStringList first;
    onNextMenu([&](QMenu *menu) {
        first = entryTexts(menu);
        pick(menu, GetMenuString(MenuStrings::Menu334));
    });
    combo.showPopup();
    QCOMPARE(first.last(), GetMenuString(MenuStrings::Menu334));
    QCOMPARE(answers.asked, 1);
    // Cancelling the dialog still sends one report, with the unchanged size 14. ShowMarkersCombo
    // stays silent in the same case.
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.at(0).at(0).toInt(), 14);

    answers.accept = true;
    answers.number = 200;
    onNextMenu([&](QMenu *menu) { pick(menu, GetMenuString(MenuStrings::Menu334)); });
    combo.showPopup();
    QCOMPARE(sizes.at(1).at(0).toInt(), 200);
    // Reads the checked entry from the open menu. Nothing is triggered, so onNextMenu closes it
    // and no size is reported.
    QString checked;
    onNextMenu([&](QMenu *menu) {
        for (QAction *action : menu->actions())
            if (action->isChecked())
                checked = action->text();
    });
    combo.showPopup();
    QCOMPARE(checked, QStringLiteral("200"));
    // A standard entry is reported even when it is the current size.
    onNextMenu([&](QMenu *menu) { pick(menu, QStringLiteral("200")); });
    combo.showPopup();
    // Three reports in all: 14 after the cancel, 200 from the dialog, and 200 again from the
    // entry.
    QCOMPARE(sizes.count(), 3);
}

void tst_ValuePickers::fontStyleText_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << 0 << "Plain";
    // The style is a set of bits. 31 has all five set and lists five letters, 5 is 1 + 4 and lists
    // two, and 0 reads "Plain". 32 lies beyond the known bits and gives an empty text, not
    // "Plain".
    QTest::newRow("all") << 31 << "B, I, U, O, S";
    QTest::newRow("bold underline") << 5 << "B, U";
    QTest::newRow("past the bits") << 32 << "";
}

void tst_ValuePickers::fontStyleText()
{
    QFETCH(int, style);
    QFETCH(QString, text);
    FontStyleCombo combo;
    QCOMPARE(combo.buildDisplayText(short(style)), text);
}

void tst_ValuePickers::fontStyleToggles()
{
    FontStyleCombo combo;
    combo.initValues(2, true);
    QSignalSpy spy(&combo, &FontStyleCombo::styleValueChanged);
    // The same entry is picked twice. It flips bit 1 and leaves the rest alone, so 2 becomes 3 and
    // then 2 again.
    for (int i = 0; i < 2; ++i) {
        onNextMenu([](QMenu *menu) { pick(menu, GetMenuString(MenuStrings::Menu336)); });
        combo.showPopup();
    }
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<short>(), short(3));
    QCOMPARE(spy.at(1).at(0).value<short>(), short(2));
    onNextMenu([](QMenu *menu) { pick(menu, GetMenuString(MenuStrings::Menu335)); });
    combo.showPopup();
    // This entry clears the whole style instead of flipping a bit, so the 2 that was left becomes
    // 0.
    QCOMPARE(combo.getCurrentStyle(), short(0));
}

void tst_ValuePickers::recentFonts()
{
    DialogAnswers answers;
    answers.install();
    // A copy of the application's list, put back at the end. getRecentFonts() returns a reference,
    // so the assignment below replaces the list itself.
    const QStringList saved = app().getRecentFonts();
    app().getRecentFonts() = QStringList{"Zeta Sans", "Alpha Serif", "Mono Test"};
    RecentFontComboBox combo;
    QCOMPARE(combo.count(), 3);
    // The combo sorts the names: "Alpha Serif" comes first although it is second in the list.
    QCOMPARE(combo.itemText(0), QStringLiteral("Alpha Serif"));
    QSignalSpy families(&combo, &RecentFontComboBox::currentFontFamilyChanged);
    combo.setCurrentFontFamily(QStringLiteral("mono test"));
    // The search ignores letter case and the combo keeps the spelling from the list, not the one
    // passed in.
    QCOMPARE(combo.currentFontFamily(), QStringLiteral("Mono Test"));
    combo.setCurrentFontFamily(QStringLiteral("Missing Family"));
    // An unknown family is not added. The selection is cleared, an empty name is reported and
    // currentFont() falls back to the default font.
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(families.last().at(0).toString(), QString());
    QCOMPARE(combo.currentFont(), QFont());

    // "More Fonts..." opens the font list after the menu has closed.
    answers.accept = true;
    answers.family = QStringLiteral("Beta Grotesk");
    onNextMenu([](QMenu *menu) { pick(menu, GetMenuString(MenuStrings::Menu315)); });
    combo.showPopup();
    QCOMPARE(answers.asked, 1);
    QCOMPARE(combo.count(), 4);
    // The new family is sorted in between "Alpha Serif" and "Mono Test", so it lands at index 1,
    // and it becomes the current one.
    QCOMPARE(combo.itemText(1), QStringLiteral("Beta Grotesk"));
    QCOMPARE(combo.currentFontFamily(), QStringLiteral("Beta Grotesk"));
    QCOMPARE(families.last().at(0).toString(), QStringLiteral("Beta Grotesk"));

    // Another combo's pick refills this one without changing what it shows.
    RecentFontComboBox other;
    other.setCurrentFontFamily(QStringLiteral("Zeta Sans"));
    QSignalSpy otherFamilies(&other, &RecentFontComboBox::currentFontFamilyChanged);
    combo.chooseFontFamily(QStringLiteral("Gamma Book"));
    QCOMPARE(other.count(), 5);
    // The other combo gains "Gamma Book", which moves "Zeta Sans" to a new index. It must follow
    // its family by name and send no signal while it is refilled.
    QCOMPARE(other.currentFontFamily(), QStringLiteral("Zeta Sans"));
    QCOMPARE(otherFamilies.count(), 0);

    // At most fifteen families, sorted.
    for (int i = 0; i < 20; ++i)
        app().AddRecentFont(QStringLiteral("Family %1").arg(i, 2, 10, QLatin1Char('0')), true);
    // The number is padded to two digits, as in "Family 07", so sorting by text gives the numeric
    // order too. Five families plus twenty new ones make 25, and the combo must stop at 15.
    QCOMPARE(combo.count(), 15);
    QStringList listed;
    for (int i = 0; i < combo.count(); ++i)
        listed << combo.itemText(i);
    QStringList sorted = listed;
    sorted.sort(Qt::CaseSensitive);
    QCOMPARE(listed, sorted);
    app().getRecentFonts() = saved;
}

void tst_ValuePickers::lineStyleItems_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("item");

    // Style 8 is the last item, 10. Styles 9 and 10 therefore sit one place earlier, at items 8
    // and 9, while style 3 keeps its number.
    QTest::newRow("no line") << 8 << 10;
    QTest::newRow("style 9") << 9 << 8;
    QTest::newRow("style 10") << 10 << 9;
    QTest::newRow("style 3") << 3 << 3;
}

void tst_ValuePickers::lineStyleItems()
{
    QFETCH(int, style);
    QFETCH(int, item);
    LineStyleCombo combo;
    // Selects a known item before the spy is connected, so setCurrentStyle makes a real change and
    // exactly one signal is expected.
    combo.setCurrentIndex(0);
    QSignalSpy spy(&combo, &LineStyleCombo::currentStyleChanged);
    combo.setCurrentStyle(style);
    QCOMPARE(combo.currentIndex(), item);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), style);
    // Goes from item to style and back, so the two mapping functions must stay each other's
    // inverse; a change in one needs the matching change in the other.
    QCOMPARE(LineStyleCombo::mapStyleToIndex(LineStyleCombo::mapIndexToStyle(item)), item);

    // The keys step through the items and report styles.
    combo.setCurrentIndex(7);
    // Drops what the setup call may have reported, so that only the key press is counted.
    spy.clear();
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(spy.count(), 1);
    // Down from item 7 leads to item 8, which stands for style 9. Reporting the item number
    // instead would give 8.
    QCOMPARE(spy.at(0).at(0).toInt(), 9);
}

void tst_ValuePickers::lineWidthDrawing()
{
    LineWidthCombo combo;
    combo.resize(200, 26);
    const QRect field = ValuePicker::valueRect(&combo);
    const QRect edit = ValuePicker::editField(&combo);
    // A column a little inside the line's left end. Counting the dark rows in this one column
    // gives the thickness of the line in pixels.
    const int sampleX = edit.left() + 15;
    const auto thickness = [&](const QImage &image) {
        int dark = 0;
        for (int y = field.top(); y <= field.bottom(); ++y)
            dark += qGray(image.pixel(sampleX, y)) < 100;
        return dark;
    };
    combo.setCurrentIndex(0);
    QCOMPARE(thickness(grabOf(&combo)), 1);
    combo.setCurrentIndex(9);
    // The item number is not the width: item 0 is one row thick and item 9 is five.
    QCOMPARE(thickness(grabOf(&combo)), 5);
    combo.setCurrentIndex(-1);
    QCOMPARE(thickness(grabOf(&combo)), 0);
    // Picking in the popup sets the item.
    onNextMenu([](QMenu *menu) { clickCell(menu, 4); });
    combo.showPopup();
    QCOMPARE(combo.currentIndex(), 4);
}

void tst_ValuePickers::markerType()
{
    MarkerTypeCombo combo;
    combo.resize(200, 30);
    const QRect field = ValuePicker::valueRect(&combo);
    combo.initValues(21, true);
    const int bar = inkIn(grabOf(&combo), field);
    QVERIFY(bar > 10);
    combo.initValues(5, false);
    // Unlike a colour, a marker is drawn even when the flag is off. Only the popup shows the
    // difference, by marking and hovering no cell.
    QVERIFY(inkIn(grabOf(&combo), field) > 5);
    int marked = -2;
    int hover = -2;
    onNextMenu([&](QMenu *menu) {
        if (auto *grid = menu->findChild<VSMarkerWidget *>()) {
            // The driver only reads the grid's state and picks nothing, so onNextMenu closes the
            // menu and the combo keeps its marker.
            hover = grid->getHoverIndex();
            marked = grid->getDefaultValue();
        }
    });
    combo.showPopup();
    QCOMPARE(marked, -1);
    QCOMPARE(hover, -1);
    combo.initValues(-1, true);
    QCOMPARE(inkIn(grabOf(&combo), field), 0);

    // Down steps to the next popup cell and reports its marker.
    combo.initValues(5, true);
    QSignalSpy spy(&combo, &MarkerTypeCombo::currentMarkerChanged);
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(spy.count(), 1);
    // Popup cells and marker ids follow different orders. The expected marker is therefore found
    // by going to the cell of marker 5, one cell on, and back to an id, not by adding 1 to the id.
    const int nextCell = MarkerTypeCombo::markerToCell(5) + 1;
    QCOMPARE(spy.at(0).at(0).toInt(), MarkerTypeCombo::cellToMarker(nextCell));
    // A pick in the popup reports the cell's marker id.
    onNextMenu([](QMenu *menu) { clickCell(menu, 59); });
    combo.showPopup();
    // Cell 59 holds marker 21, so reporting the cell number by mistake would be caught here.
    QCOMPARE(spy.last().at(0).toInt(), 21);
}

void tst_ValuePickers::markerSize()
{
    DialogAnswers answers;
    answers.install();
    GetMiscSettings().otherMarkerSize = 5;
    MarkerSizeCombo combo;
    combo.setMarkerSize(5);
    QCOMPARE(combo.currentText(), QStringLiteral("5"));
    QCOMPARE(combo.count(), 14);
    QSignalSpy sizes(&combo, &MarkerSizeCombo::markerSizeChanged);
    onNextMenu([](QMenu *menu) { pick(menu, GetMenuString(MenuStrings::Menu370)); });
    combo.showPopup();
    QCOMPARE(sizes.count(), 1);
    // As with the font size, a cancelled dialog reports the old size once, and the stored setting
    // stays at 5.
    QCOMPARE(sizes.at(0).at(0).toInt(), 5);
    QCOMPARE(GetMiscSettings().otherMarkerSize, 5);
    answers.accept = true;
    answers.number = 44;
    onNextMenu([](QMenu *menu) { pick(menu, GetMenuString(MenuStrings::Menu370)); });
    combo.showPopup();
    QCOMPARE(sizes.at(1).at(0).toInt(), 44);
    // The scripted dialog writes only to the reference it receives, so it is up to the combo that
    // the accepted size ends up in the settings.
    QCOMPARE(GetMiscSettings().otherMarkerSize, 44);
}

void tst_ValuePickers::showMarkersTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fixedText");

    // fixedText is the text of item 2, the fixed-number entry. It carries a number only while the
    // type is 1; for the other types it is the bare "Fixed #".
    QTest::newRow("fixed") << 1 << 20 << false << "Fixed # (20)" << "Fixed # (20)";
    // For percentages the number is stored in hundredths: 50 is shown as 0.5 and 2500 as 25. The
    // decimal sign follows the number settings.
    QTest::newRow("percent") << 3 << 50 << false << "% of Data (0.5)" << "Fixed #";
    QTest::newRow("percent with comma") << 3 << 50 << true << "% of Data (0,5)" << "Fixed #";
    QTest::newRow("percent whole") << 3 << 2500 << false << "% of Data (25)" << "Fixed #";
    QTest::newRow("all") << 2 << 20 << false << "All" << "Fixed #";
    QTest::newRow("every nth") << 4 << 10 << false << "Every Nth (10)" << "Fixed #";
}

void tst_ValuePickers::showMarkersTexts()
{
    QFETCH(int, type);
    QFETCH(int, number);
    QFETCH(bool, decimalComma);
    QFETCH(QString, text);
    QFETCH(QString, fixedText);

    // A reference to the shared settings, so the old value is saved and restored. The comma is set
    // before the combo is created and loaded, since its texts are built from it.
    NumberSettings &settings = GetNumberSettings();
    const bool saved = settings.decimalComma;
    settings.decimalComma = decimalComma;
    ShowMarkersCombo combo;
    combo.initValues(type, number, true, false);
    QCOMPARE(combo.currentText(), text);
    QCOMPARE(combo.itemText(2), fixedText);
    settings.decimalComma = saved;
}

void tst_ValuePickers::showMarkersMenu()
{
    DialogAnswers answers;
    answers.install();
    // Starts at 25 so that the 40 accepted later is visibly a change.
    GetMiscSettings().fixedMarkerCount = 25;
    ShowMarkersCombo combo;
    combo.initValues(0, 0, true, true);
    QStringList entries;
    onNextMenu([&](QMenu *menu) { entries = entryTexts(menu); });
    combo.showPopup();
    // The last argument of initValues is true here, and it limits the menu to these two entries.
    QCOMPARE(entries, (QStringList{"None", "All"}));

    combo.initValues(0, -1, true, false);
    QStringList heard;
    connect(&combo, &ShowMarkersCombo::typeValueChanged, [&](int t) { heard << QStringLiteral("type %1").arg(t); });
    connect(&combo, &ShowMarkersCombo::numValueChanged, [&](int n) { heard << QStringLiteral("num %1").arg(n); });
    const QString other = GetMenuString(MenuStrings::Menu479);
    onNextMenu([&](QMenu *menu) { pick(menu, other, QStringLiteral("Fixed #")); });
    combo.showPopup();
    // After a cancelled dialog neither the type nor the number is reported, and the combo stays on
    // its first item.
    QCOMPARE(heard, QStringList());
    QCOMPARE(combo.currentIndex(), 0);
    answers.accept = true;
    answers.number = 40;
    onNextMenu([&](QMenu *menu) { pick(menu, other, QStringLiteral("Fixed #")); });
    combo.showPopup();
    // The type is reported before the number, so a listener already knows the kind when the count
    // arrives.
    QCOMPARE(heard, (QStringList{"type 1", "num 40"}));
    QCOMPARE(combo.currentText(), QStringLiteral("Fixed # (40)"));
    QCOMPARE(GetMiscSettings().fixedMarkerCount, 40);
    heard.clear();
    onNextMenu([&](QMenu *menu) { pick(menu, QStringLiteral("All")); });
    combo.showPopup();
    QCOMPARE(heard, QStringList{"type 2"});
    // The keys cannot change it.
    QTest::keyClick(&combo, Qt::Key_Down);
    // Types and items are numbered differently: "All" is type 2 but item 1. If the key worked, the
    // index would be 2.
    QCOMPARE(combo.currentIndex(), 1);
    QCOMPARE(heard, QStringList{"type 2"});
}

void tst_ValuePickers::errorBarTypes()
{
    ErrorBarCombo combo;
    QSignalSpy types(&combo, &ErrorBarCombo::errorTypeChanged);
    combo.setErrorType(4);
    QCOMPARE(combo.currentText(), QStringLiteral("Standard Dev"));
    QCOMPARE(types.count(), 0);
    combo.setErrorType(7);
    // Type 7 is past the known types, and the combo shows "% of Value" for it.
    QCOMPARE(combo.currentText(), QStringLiteral("% of Value"));
    onNextMenu([](QMenu *menu) { pick(menu, QStringLiteral("Standard Error")); });
    combo.showPopup();
    QCOMPARE(types.count(), 1);
    QCOMPARE(types.at(0).at(0).toInt(), 2);
    // Each key step reports its type.
    types.clear();
    combo.setErrorType(0);
    QList<int> stepped;
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&combo, Qt::Key_Down);
    for (const QList<QVariant> &call : types)
        stepped << call.at(0).toInt();
    // The order of the items is not the order of the types. Starting from type 0 at item 0, the
    // keys pass types 1, 4, 2, 3 and -1, so the data column, type 3, is item 4.
    QCOMPARE(stepped, (QList<int>{1, 4, 2, 3, -1}));
    // Maps each type to its item and back, including -1. Both functions must cover the same range
    // for this to hold.
    for (int type = -1; type <= 4; ++type)
        QCOMPARE(ErrorBarCombo::mapErrorComboToType(ErrorBarCombo::mapErrorTypeToCombo(type)), type);
}

void tst_ValuePickers::errorBarColumns()
{
    DialogAnswers answers;
    answers.install();
    ErrorBarCombo combo;
    combo.setDataColumnNames({"A", "B", "C"});
    QSignalSpy columns(&combo, &ErrorBarCombo::dataColumnChanged);
    combo.setDataColumn(2);
    // Item 4 shows the chosen column's name in quotes.
    QCOMPARE(combo.itemText(4), QStringLiteral("\"C\""));
    QCOMPARE(columns.count(), 1);
    combo.setDataColumn(5);
    // Index 5 is past the three names, so the item goes back to its general text. The change is
    // still reported.
    QCOMPARE(combo.itemText(4), QStringLiteral("Data Column"));
    QCOMPARE(columns.count(), 2);

    QVector<QString> names;
    for (int i = 0; i < 150; ++i)
        names << QStringLiteral("Column %1").arg(i);
    combo.setDataColumnNames(names);
    QStringList listed;
    onNextMenu([&](QMenu *menu) {
        // The submenu is opened by the text "Data Column". That text also works further down, when
        // item 4 reads "Column 120" in quotes, so the menu does not copy the item's text.
        if (QAction *dataColumn = actionNamed(menu, QStringLiteral("Data Column")))
            listed = entryTexts(dataColumn->menu());
        pick(menu, GetMenuString(MenuStrings::Menu334), QStringLiteral("Data Column"));
    });
    answers.accept = true;
    answers.number = 120;
    QSignalSpy types(&combo, &ErrorBarCombo::errorTypeChanged);
    combo.showPopup();
    // The submenu lists the first 99 columns, 0 to 98, then a separator and the entry for the
    // dialog: 99 + 1 + 1 = 101. Columns further on, such as 120, can be reached only through the
    // dialog.
    QCOMPARE(listed.size(), 101);
    QCOMPARE(listed.at(98), QStringLiteral("Column 98"));
    QCOMPARE(listed.at(99), QStringLiteral("-"));
    QCOMPARE(answers.prompt, QStringLiteral("Error Bar Column"));
    QCOMPARE(answers.columnCount, 150);
    QCOMPARE(combo.getDataColumn(), 120);
    QCOMPARE(combo.itemText(4), QStringLiteral("\"Column 120\""));
    QCOMPARE(combo.currentIndex(), 4);
    QCOMPARE(types.count(), 1);
    // Choosing a column also switches the kind to data column, so type 3 is reported once.
    QCOMPARE(types.at(0).at(0).toInt(), 3);
    // A column picked while the kind is already a data column reports the column only.
    onNextMenu([](QMenu *menu) { pick(menu, QStringLiteral("Column 7"), QStringLiteral("Data Column")); });
    combo.showPopup();
    QCOMPARE(combo.getDataColumn(), 7);
    QCOMPARE(types.count(), 1);
}

void tst_ValuePickers::variablePattern()
{
    VariablePatternCombo combo;
    combo.resize(200, 30);
    const QRect field = ValuePicker::valueRect(&combo);
    combo.initValues(22, true);
    const QImage none = grabOf(&combo);
    combo.initValues(23, true);
    const QImage line = grabOf(&combo);
    QVERIFY(inkIn(none, field) > 10);
    QVERIFY(inkIn(line, field) > 10);
    // Both patterns leave ink in the field, so the ink checks alone could not tell them apart;
    // comparing the whole images does.
    QVERIFY(none != line);
    combo.initValues(-1, true);
    QCOMPARE(inkIn(grabOf(&combo), field), 0);
    // The flag off still draws the pattern: at least its outline.
    combo.initValues(1, false);
    // Twice the field's width is about the ink of a top and a bottom edge, so a few stray pixels
    // are not enough.
    QVERIFY(inkIn(grabOf(&combo), field) > 2 * field.width());
    QSignalSpy spy(&combo, &VariablePatternCombo::currentPatternChanged);
    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
}

void tst_ValuePickers::notation()
{
    NotationCombo combo({QStringLiteral("1e+3"), QStringLiteral("10\\u3")}, nullptr);
    combo.resize(160, 30);
    const QRect field = ValuePicker::valueRect(&combo);
    combo.setCurrentIndex(1);
    const QImage image = grabOf(&combo);
    // The exponent stands above the digits' top.
    int digitTop = -1;
    int exponentTop = -1;
    // Searches from the top for the first dark row of each part and stops when both are found. The
    // first 16 columns are taken as the digits and those from 18 on as the exponent; the gap keeps
    // a smoothed edge from counting for both.
    for (int y = field.top(); y <= field.bottom() && (digitTop < 0 || exponentTop < 0); ++y)
        for (int x = field.left(); x <= field.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                if (x < field.left() + 16 && digitTop < 0)
                    digitTop = y;
                if (x >= field.left() + 18 && exponentTop < 0)
                    exponentTop = y;
            }
    QVERIFY(digitTop > 0 && exponentTop > 0);
    // Rows are counted downwards, so the smaller value is the higher one.
    QVERIFY(exponentTop < digitTop);
    // Drawn inside the field only.
    const QImage blank = [&] {
        NotationCombo empty;
        // The same size as the combo under test, so frame and arrow fall on the same pixels and a
        // difference outside the field can only come from the notation text.
        empty.resize(160, 30);
        return grabOf(&empty);
    }();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!field.contains(x, y))
                QVERIFY(image.pixel(x, y) == blank.pixel(x, y));
    combo.clearNotationItems();
    // The combo keeps its notations as well as its items, and clearing must empty both.
    QCOMPARE(combo.notationCount(), 0);
    QCOMPARE(combo.count(), 0);
}

void tst_ValuePickers::arrowCombo()
{
    ArrowComboBox combo;
    combo.resize(160, 30);
    const QRect edit = ValuePicker::editField(&combo);
    const int middle = ValuePicker::middleOf(ValuePicker::valueRect(&combo));
    combo.setCurrentIndex(0);
    const QImage plain = grabOf(&combo);
    // A plain line: ink on the middle row and none a few rows away.
    // Drawn smooth, the one-pixel shaft may share two rows.
    int shaft = 0;
    for (int x = edit.left() + 10; x < edit.right() - 10; ++x) {
        int darkest = 255;
        for (int y = middle - 1; y <= middle + 1; ++y)
            darkest = qMin(darkest, qGray(plain.pixel(x, y)));
        shaft += darkest < 200;
    }
    // Every sampled column must have counted, so a gap in the line fails the test.
    QCOMPARE(shaft, edit.right() - 10 - (edit.left() + 10));
    // The area covers the rows 4 and 3 above the middle. The plain line leaves them empty; an
    // arrowhead, as in item 1, reaches into them.
    QCOMPARE(inkIn(plain, QRect(edit.left() + 8, middle - 4, edit.width() - 17, 2)), 0);
    combo.setCurrentIndex(1);
    QVERIFY(inkIn(grabOf(&combo), QRect(edit.left() + 8, middle - 4, edit.width() - 17, 2)) > 0);
    QSignalSpy spy(&combo, QOverload<int>::of(&QComboBox::currentIndexChanged));
    onNextMenu([](QMenu *menu) { clickCell(menu, 5); });
    combo.showPopup();
    QCOMPARE(combo.currentIndex(), 5);
    // Clicking a cell must change the index once, without an intermediate value.
    QCOMPARE(spy.count(), 1);
}

void tst_ValuePickers::spinBoxShowFlag()
{
    CVSpinBox box;
    box.setRange(0, 100);
    box.setValue(12);
    box.initValues(12, false);
    QCOMPARE(box.text(), QString());
    QCOMPARE(box.getShowValue(), false);
    // The step starts from the hidden 12, not from the empty text, and turns the flag on.
    box.stepUp();
    QCOMPARE(box.text(), QStringLiteral("13"));
    QCOMPARE(box.getShowValue(), true);

    // A hidden value loaded over another one stays hidden and unset.
    box.setValue(5);
    // The box holds 5, so this load really changes the value. That change must not be taken for an
    // edit by the user, which would turn the flag on.
    box.initValues(12, false);
    QCOMPARE(box.text(), QString());
    QCOMPARE(box.getShowValue(), false);
    QCOMPARE(box.value(), 12);

    box.initValues(12, true);
    QCOMPARE(box.text(), QStringLiteral("12"));

    box.initValues(40, false);
    box.findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(&box, QStringLiteral("7"));
    // Commits the typed text at once, without waiting for the focus to leave or Enter to be
    // pressed. Typing over a hidden value shows the box again.
    box.interpretText();
    QCOMPARE(box.getShowValue(), true);
    QCOMPARE(box.value(), 7);
    QCOMPARE(box.text(), QStringLiteral("7"));
}

void tst_ValuePickers::shortcutsReachTheApplication_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("reaches");

    // A plain spin box keeps Ctrl+A for its own text: the contrast.
    QTest::newRow("plain spin box") << "plain" << false;
    QTest::newRow("value spin box") << "spin" << true;
    QTest::newRow("font combo") << "font" << true;
}

void tst_ValuePickers::shortcutsReachTheApplication()
{
    QFETCH(QString, kind);
    QFETCH(bool, reaches);

    QWidget window;
    QWidget *field = nullptr;
    // An unknown kind ends up as the font combo, so a new row in the table needs its own branch
    // here.
    if (kind == QLatin1String("plain"))
        field = new QSpinBox(&window);
    else if (kind == QLatin1String("spin"))
        field = new CVSpinBox(&window);
    else
        field = new CFFontComboBox(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    QAction shortcut(&window);
    shortcut.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_A));
    // A shortcut is active only when its action belongs to a widget; adding it to the window makes
    // it work while any child has the focus.
    window.addAction(&shortcut);
    QSignalSpy fired(&shortcut, &QAction::triggered);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Keys typed into an editable combo go to its line edit, so the key is sent there; the other
    // widgets get it themselves.
    QWidget *target = field;
    if (auto *combo = qobject_cast<QComboBox *>(field))
        target = combo->lineEdit() ? static_cast<QWidget *>(combo->lineEdit()) : field;
    window.activateWindow();
    field->setFocus();
    // Qt first offers the key to the focused widget, which may claim it before shortcuts are
    // tried. A widget that claims Ctrl+A for its text keeps the action from firing.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(fired.count() == 1, reaches);
}

void tst_ValuePickers::popupPosition()
{
    QWidget window;
    auto *combo = new FontSizeCombo(&window);
    // Moved off the window's corner, so confusing window, parent and screen coordinates gives a
    // wrong position.
    combo->move(30, 40);
    window.resize(200, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPoint opened;
    onNextMenu([&](QMenu *menu) { opened = menu->pos(); });
    combo->showPopup();
    // The menu opens 5 pixels to the right of the combo's left edge and 5 above its last row. For
    // a combo 26 pixels high that is the point (5, 20) in its own coordinates. The position is
    // read while the menu is open.
    QCOMPARE(opened, combo->mapToGlobal(QPoint(0, combo->height() - 1)) + QPoint(5, -5));
}

void tst_ValuePickers::customDialogsClamp()
{
    GetMiscSettings().otherTextSize = 36;
    {
        CustomFontSize dialog(nullptr);
        QCOMPARE(dialog.spinBox()->value(), 36);
        dialog.spinBox()->setValue(5000);
        // The spin box limits the value as it is set, so accept() never sees 5000.
        QCOMPARE(dialog.spinBox()->value(), 997);
        dialog.accept();
        QCOMPARE(GetMiscSettings().otherTextSize, 997);
    }
    {
        CustomFontSize dialog(nullptr);
        dialog.spinBox()->setValue(20);
        dialog.reject();
        // The size in the settings is still the 997 accepted before; 20 is dropped on reject.
        QCOMPARE(GetMiscSettings().otherTextSize, 997);
    }
    int size = 5;
    {
        // The dialog refers to the caller's variable and writes to it on accept, so size must
        // outlive the dialog.
        CustomMarkerSize dialog(size, nullptr);
        QCOMPARE(dialog.spinBox()->value(), 5);
        dialog.spinBox()->setValue(0);
        dialog.reject();
        QCOMPARE(size, 5);
    }
    {
        CustomMarkerSize dialog(size, nullptr);
        dialog.spinBox()->setValue(0);
        dialog.accept();
        // 0 is raised to the minimum of 1, and that is what accept() hands back.
        QCOMPARE(size, 1);
        QCOMPARE(dialog.spinBox()->maximum(), 99);
    }
    int count = 25;
    CustomMarkerNumber dialog(count, nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Number of Markers"));
    dialog.spinBox()->setValue(40000);
    dialog.accept();
    // The count has its own limit: 40000 is cut to 32000, which still fits a signed 16-bit number.
    QCOMPARE(count, 32000);
}

void tst_ValuePickers::columnSelection()
{
    QVector<QString> names{"A", "B", "C"};
    int index = -1;
    {
        ColumnSelectionDialog dialog(index, names, QString(), nullptr);
        // Without a prompt text the dialog uses a title of its own; a given text replaces it.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Column"));
        dialog.reject();
        QCOMPARE(index, -1);
    }
    {
        ColumnSelectionDialog dialog(index, names, QStringLiteral("Error Bar Column"), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Error Bar Column"));
        dialog.accept();
        // The index was -1, for no column, and accepting without a choice gives the first row.
        QCOMPARE(index, 0);
    }
    index = 1;
    {
        ColumnSelectionDialog dialog(index, names, QString(), nullptr);
        QCOMPARE(dialog.table()->currentRow(), 1);
        // Row 1 is current, and double-clicking a cell of row 2 leaves the index at 1. The same
        // call gives 2 once row 2 has been made current, as a real click does first.
        dialog.doCellDblClicked(2, 0);
        QCOMPARE(index, 1);
        dialog.table()->setCurrentCell(2, 0);
        dialog.doCellDblClicked(2, 0);
        QCOMPARE(index, 2);
    }
    QVector<QString> empty;
    index = -1;
    ColumnSelectionDialog dialog(index, empty, QString(), nullptr);
    dialog.accept();
    // Accepting an empty table gives 0 although there is no column 0, so callers have to compare
    // the index with the number of names.
    QCOMPARE(index, 0);
}

void tst_ValuePickers::fontSelection()
{
    const QStringList installed = QFontDatabase().families();
    QVERIFY(!installed.isEmpty());
    QString family = QStringLiteral("No Such Family");
    {
        FontSelection dialog(family, nullptr);
        QVERIFY(dialog.list()->count() > 0);
        // A family that is not installed selects the first row, yet the caller's string stays as
        // it was unless the dialog is accepted.
        QCOMPARE(dialog.list()->currentRow(), 0);
        dialog.reject();
        QCOMPARE(family, QStringLiteral("No Such Family"));
    }
    // The last entry is read from a dialog of its own, destroyed before the next one is made.
    // Being last, it differs from the row 0 used as the fallback whenever more than one family is
    // listed.
    const QString last = [&] {
        FontSelection dialog(family, nullptr);
        return dialog.list()->item(dialog.list()->count() - 1)->text();
    }();
    family = last;
    {
        FontSelection dialog(family, nullptr);
        QCOMPARE(dialog.list()->currentItem()->text(), last);
        dialog.accept();
        QCOMPARE(family, last);
    }
    // Letter case must match.
    family = last.toUpper() == last ? last.toLower() : last.toUpper();
    {
        FontSelection dialog(family, nullptr);
        QCOMPARE(dialog.list()->currentRow(), 0);
        // OK with nothing selected beeps and keeps the dialog.
        dialog.list()->clearSelection();
        // The beep counter is global, so the test compares it with its value just before the
        // refused accept.
        const int beeps = GetBeepCount();
        dialog.show();
        dialog.accept();
        QCOMPARE(GetBeepCount(), beeps + 1);
        QVERIFY(dialog.isVisible());
        // Rejected is 0, the result a dialog has before it is closed, so this shows that accept()
        // did not finish it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Uses the item it is given, so it works although the selection is still cleared.
        dialog.receiveDoubleClick(dialog.list()->item(0));
        QCOMPARE(family, dialog.list()->item(0)->text());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
}

void tst_ValuePickers::previews()
{
    histogram bars;
    bars.resize(200, 120);
    const QRect r = bars.rect();
    // The same geometry the histogram draws with. At 200 by 120 the width is 199 - 15 = 184, the
    // single bar stands at column 8 + 92 = 100 and the baseline at row 119 - 6 = 113.
    const int width = r.right() - r.left() - 15;
    bars.setValues(1, 0, {0.0, 1.0}, {5}, 1);
    QImage image = grabOf(&bars);
    const int x = r.left() + 8 + width / 2;
    const int baseline = r.bottom() - 6;
    QCOMPARE(QColor(image.pixel(x, baseline - 20)), QColor(Qt::red));
    // Three pixels beside the bar the colour is no longer red, so a bar is a thin line and not a
    // filled block.
    QVERIFY(QColor(image.pixel(x + 3, baseline - 20)) != QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(r.left() + 40, baseline)), QColor(Qt::red));
    // No counts above zero: the baseline alone; no outside text.
    bars.setValues(3, 0, {}, {0, 0, 0}, 0);
    image = grabOf(&bars);
    QCOMPARE(countColour(image, QRect(0, 0, r.width(), baseline - 2), qRgb(255, 0, 0)), 0);
    QCOMPARE(inkIn(image, QRect(0, 0, r.width(), 20)), 0);
    bars.setValues(3, 4, {}, {0, 0, 0}, 0);
    // The second argument is the number of outside values; 4 brings up a text in the top 20 rows.
    // The counts stay zero because a red bar reaching that high would count as ink as well.
    QVERIFY(inkIn(grabOf(&bars), QRect(0, 0, r.width(), 20)) > 10);

    StepPlotStyle step;
    step.resize(100, 100);
    step.setCurrentStyle(7);
    // Styles are limited to 0 to 3: 7 becomes 3 here, and -2 becomes 0 below.
    QCOMPARE(step.getCurrentStyle(), 3);
    image = grabOf(&step);
    // Vertical middle: the riser stands at the middle column.
    const auto darkNear = [&image](int x, int y) {
        // Looks at the nine pixels around a point, so smoothing or an offset of one pixel does no
        // harm. The image is captured by reference, so the lambda also reads the grab made later
        // for the second style.
        int darkest = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                darkest = qMin(darkest, qGray(image.pixel(x + dx, y + dy)));
        return darkest < 100;
    };
    QVERIFY(darkNear(49, 50));
    step.setCurrentStyle(-2);
    QCOMPARE(step.getCurrentStyle(), 0);
    image = grabOf(&step);
    // Horizontal start: the run along the bottom, the riser at the right.
    QVERIFY(darkNear(50, 79));
    QVERIFY(darkNear(79, 50));
    QVERIFY(!darkNear(49, 50));
}

void tst_ValuePickers::lookAtThePickerForm()
{
    QWidget form;
    auto *layout = new QFormLayout(&form);
    // Puts two states of a picker side by side in one row, mostly with the value shown and hidden.
    // The pickers are created without a parent; adding them to the layout makes the row their
    // parent, and the form deletes them all.
    const auto add = [&](const QString &label, QWidget *shown, QWidget *hidden) {
        auto *row = new QWidget(&form);
        auto *pair = new QHBoxLayout(row);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->addWidget(shown);
        pair->addWidget(hidden);
        layout->addRow(label, row);
    };
    auto *colour = new ColorCombo;
    colour->initValues(30, true);
    auto *noColour = new ColorCombo;
    noColour->initValues(30, false);
    add("ColorCombo", colour, noColour);
    auto *interior = new ColorCombo2;
    interior->initValues(-1, true);
    auto *noInterior = new ColorCombo2;
    noInterior->initValues(12, false);
    add("ColorCombo2", interior, noInterior);
    auto *well = new PlotColorWell(defaultColors(), 2, true, nullptr);
    auto *noWell = new PlotColorWell(defaultColors(), 2, false, nullptr);
    add("PlotColorWell", well, noWell);
    auto *free = new ColorWell;
    free->initValues(QColor(40, 160, 90), true);
    auto *noFree = new ColorWell;
    noFree->initValues(QColor(40, 160, 90), false);
    add("ColorWell", free, noFree);
    auto *size = new FontSizeCombo;
    size->setFontSize(14);
    // The second combo is left untouched, which shows the look before a value is set.
    add("FontSizeCombo", size, new FontSizeCombo);
    auto *style = new FontStyleCombo;
    style->initValues(5, true);
    auto *noStyle = new FontStyleCombo;
    noStyle->initValues(5, false);
    add("FontStyleCombo", style, noStyle);
    auto *lineStyle = new LineStyleCombo;
    lineStyle->setCurrentStyle(3);
    auto *noLine = new LineStyleCombo;
    // Style 8 is the entry for no line.
    noLine->setCurrentStyle(8);
    add("LineStyleCombo", lineStyle, noLine);
    auto *lineWidth = new LineWidthCombo;
    lineWidth->setCurrentIndex(4);
    add("LineWidthCombo", lineWidth, new LineWidthCombo);
    auto *marker = new MarkerTypeCombo;
    marker->initValues(3, true);
    auto *bar = new MarkerTypeCombo;
    bar->initValues(21, false);
    add("MarkerTypeCombo", marker, bar);
    auto *markerSize = new MarkerSizeCombo;
    markerSize->setMarkerSize(12);
    add("MarkerSizeCombo", markerSize, new MarkerSizeCombo);
    auto *show = new ShowMarkersCombo;
    show->initValues(1, 20, true, false);
    auto *percent = new ShowMarkersCombo;
    percent->initValues(3, 50, false, false);
    add("ShowMarkersCombo", show, percent);
    auto *error = new ErrorBarCombo;
    error->setErrorType(4);
    auto *column = new ErrorBarCombo;
    // The names come first, so that column 0 can be found as "Height" when it is set.
    column->setDataColumnNames({"Height"});
    column->setDataColumn(0);
    column->setErrorType(3);
    add("ErrorBarCombo", error, column);
    auto *fill = new VariablePatternCombo;
    fill->initValues(6, true);
    auto *fillNone = new VariablePatternCombo;
    fillNone->initValues(22, false);
    add("VariablePatternCombo", fill, fillNone);
    auto *notation = new NotationCombo({"1e+3", "1\\u.\\n10\\u3"}, nullptr);
    notation->setCurrentIndex(1);
    add("NotationCombo", notation, new NotationCombo);
    auto *arrow = new ArrowComboBox;
    arrow->setCurrentIndex(3);
    auto *plainArrow = new ArrowComboBox;
    plainArrow->setCurrentIndex(0);
    add("ArrowComboBox", arrow, plainArrow);
    auto *spin = new CVSpinBox;
    spin->initValues(12, true);
    auto *hiddenSpin = new CVSpinBox;
    hiddenSpin->initValues(12, false);
    add("CVSpinBox", spin, hiddenSpin);
    auto *preview = new histogram;
    preview->setMinimumSize(160, 80);
    preview->setValues(4, 2, {}, {3, 7, 5, 1}, 1);
    auto *stepStyle = new StepPlotStyle;
    stepStyle->setMinimumSize(80, 80);
    stepStyle->setCurrentStyle(2);
    add("Previews", preview, stepStyle);

    form.resize(form.sizeHint());
    const QImage image = form.grab().toImage();
    QVERIFY(!image.isNull());
    QTemporaryDir folder;
    // The folder with the grab is deleted at the end of the test unless MP_KEEP_GRABS is set to
    // some text; in that case its path is logged.
    folder.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_GRABS"));
    QVERIFY(image.save(folder.filePath(QStringLiteral("pickers.png"))));
    if (!folder.autoRemove())
        qInfo("grab in %s", qPrintable(folder.path()));
    // Every shown value lies inside its field.
    const QImage colourImage = colour->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect field = ValuePicker::valueRect(colour);
    QVERIFY(countColour(colourImage, field, defaultColors().at(30).rgb()) > 0);
    // Checks the rows above the field. The new bottom is field.top() - 2, so with a height of 26
    // and a field starting at row 4 the rows 0 to 2 are searched, and none may contain the colour.
    QCOMPARE(countColour(colourImage, colourImage.rect().adjusted(0, 0, 0, -(colourImage.height() - field.top() + 1)),
                         defaultColors().at(30).rgb()),
             0);
}

// The test class is declared in this .cpp file, so the moc output has to be included after it for
// the meta-object to be built.
MP_TEST_MAIN(tst_ValuePickers)
#include "tst_valuepickers.moc"
