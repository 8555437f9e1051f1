/*
 * Builds the text attribute menu over a sample record, triggers its entries, and checks what
 * reaches the record and what the popup reports as modified. Run holds the record, the colour
 * palette action, the popup action and the menu built from both, so a choice made in the menu can
 * be read back from its attributes and popup. Tests that need a font dialog put their own
 * callbacks in its place. They must do so after making the Run, because it remembers the earlier
 * callbacks when it is made and puts them back when it ends.
 */
#include "ToolTestSupport.h"
#include "core/Accessors.h"
#include "core/DefaultColors.h"
#include "plot/settings/PlotSettings.h"
#include "support/MPTestMain.h"
#include "widgets/controls/ValuePicker.h"
#include "widgets/controls/ColorPalettePopup.h"
#include "widgets/tools/TextAttributeMenu.h"

#include <QtTest>

namespace
{

// Tests look entries up by id through this text, so they do not depend on the wording of the menu.
QString menuText(int id)
{
    return GetMenuString(MenuStrings::MenuStringId(id));
}

// One run of the menu over a record, with dialogs the test decides.
struct Run {
    // A copy of the start record, so a test can compare the two afterwards. It is declared before
    // the popup and the menu, and members are destroyed in reverse order, so it outlives both.
    LAttributes attributes;
    QStringList fonts{QStringLiteral("Alpha"), QStringLiteral("Beta")};
    QVector<QColor> colours;
    std::unique_ptr<PlotColorPaletteAction> palette;
    std::unique_ptr<PlotTextMenuAction> popup;
    std::unique_ptr<QMenu> menu;
    ValuePicker::Dialogs savedDialogs = ValuePicker::dialogs();

    explicit Run(const LAttributes &start, bool restricted = false, int plotType = 1) : attributes(start)
    {
        SetDefaultColorValues(colours);
        palette.reset(new PlotColorPaletteAction(colours, -1, QString()));
        popup.reset(new PlotTextMenuAction(attributes, fonts, restricted, false, nullptr));
        menu.reset(buildTextAttributeMenu(PlotSettings(plotType), palette.get(), *popup));
    }
    ~Run() { ValuePicker::setDialogs(savedDialogs); }
    QMenu *submenu(int id) const
    {
        for (QAction *a : menu->actions())
            if (a->text() == menuText(id))
                return a->menu();
        return nullptr;
    }
    void choose(int id, int data)
    {
        QMenu *m = submenu(id);
        // QVERIFY and QFAIL return from choose only. The failure is recorded, but the calling test
        // goes on with its next line.
        QVERIFY(m);
        // An action without data gives 0 from toInt(), so separators are passed over. Otherwise
        // one could answer a search for data 0, which the plain style and the rotation rows use.
        for (QAction *a : m->actions())
            if (!a->isSeparator() && a->data().toInt() == data) {
                a->trigger();
                return;
            }
        QFAIL("no entry with that data");
    }
};

LAttributes record(short style = 0)
{
    LAttributes a;
    a.family = QStringLiteral("Beta");
    a.size = 12;
    a.style = style;
    a.color = 7;
    return a;
}

} // namespace

class tst_TextAttributeMenu : public QObject
{
    Q_OBJECT
private slots:
    void styles_data();
    void styles();
    void sameValueStillMarks_data();
    void sameValueStillMarks();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void acceptedDialogsWrite();
    void restrictedColour_data();
    void restrictedColour();
    void eraseBackground();
};

void tst_TextAttributeMenu::styles_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("result");
    // Style values toggle as bits: 1 on 1 gives 0, 1 on 2 gives 3, 4 on 1 gives 5. Data 0 is the
    // exception and clears the whole style, taking 31 to 0, where toggling with 0 would leave 31.
    QTest::newRow("bold on bold is plain") << 1 << 1 << 0;
    QTest::newRow("bold on italic") << 2 << 1 << 3;
    QTest::newRow("plain clears all") << 31 << 0 << 0;
    QTest::newRow("underline added") << 1 << 4 << 5;
}

void tst_TextAttributeMenu::styles()
{
    QFETCH(int, start);
    QFETCH(int, data);
    QFETCH(int, result);
    Run run(record(short(start)));
    run.choose(318, data);
    QCOMPARE(int(run.attributes.style), result);
    QVERIFY(run.popup->isModified());
    QCOMPARE(run.popup->modifiedAttribute(), int(PlotTextMenuAction::Style));
}

void tst_TextAttributeMenu::sameValueStillMarks_data()
{
    QTest::addColumn<int>("submenu");
    QTest::addColumn<int>("data");
    QTest::addColumn<int>("code");
    // The rows choose what record() already holds. Data 1 is the index of "Beta" in the font list
    // of Run.
    QTest::newRow("font") << 316 << 1 << int(PlotTextMenuAction::Font);
    QTest::newRow("size") << 317 << 12 << int(PlotTextMenuAction::Size);
    QTest::newRow("rotation") << 320 << 0 << int(PlotTextMenuAction::Rotation);
    QTest::newRow("justification") << 321 << 0 << int(PlotTextMenuAction::Justification);
}

void tst_TextAttributeMenu::sameValueStillMarks()
{
    QFETCH(int, submenu);
    QFETCH(int, data);
    QFETCH(int, code);
    const LAttributes start = record();
    Run run(start);
    run.choose(submenu, data);
    QVERIFY(run.popup->isModified());
    QCOMPARE(run.popup->modifiedAttribute(), code);
    // Choosing counts as a modification even when it leaves the record equal to the start.
    QVERIFY(run.attributes == start);
}

void tst_TextAttributeMenu::cancelledDialogsChangeNothing_data()
{
    QTest::addColumn<int>("submenu");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("family");
    QTest::newRow("More... cancelled") << 317 << false << "";
    // The callback fills in "Gamma" and still answers false, so the name must be dropped. The next
    // row accepts but leaves the name empty.
    QTest::newRow("More Fonts... cancelled") << 316 << false << "Gamma";
    QTest::newRow("More Fonts... with no family") << 316 << true << "";
}

void tst_TextAttributeMenu::cancelledDialogsChangeNothing()
{
    QFETCH(int, submenu);
    QFETCH(bool, accept);
    QFETCH(QString, family);
    const LAttributes start = record();
    Run run(start);
    // Counts the dialogs shown, so an entry that opens none cannot pass for a cancelled one.
    int asked = 0;
    ValuePicker::Dialogs dialogs;
    dialogs.customFontSize = [&](QWidget *) {
        ++asked;
        return accept;
    };
    dialogs.fontSelection = [&](QString &f, QWidget *) {
        ++asked;
        f = family;
        return accept;
    };
    ValuePicker::setDialogs(dialogs);
    // The recent fonts belong to the application and not to the Run, so they are compared with a
    // copy taken before the choice.
    const QStringList recent = MPApplication::instance()->getRecentFonts();
    // "More..." carries -1, and "More Fonts..." the number of fonts plus one, here 2 + 1 = 3.
    run.choose(submenu, submenu == 317 ? -1 : run.fonts.size() + 1);
    QCOMPARE(asked, 1);
    QVERIFY(!run.popup->isModified());
    QCOMPARE(run.popup->modifiedAttribute(), 0);
    QVERIFY(run.attributes == start);
    QCOMPARE(MPApplication::instance()->getRecentFonts(), recent);
}

void tst_TextAttributeMenu::acceptedDialogsWrite()
{
    Run run(record());
    ValuePicker::Dialogs dialogs;
    dialogs.fontSelection = [](QString &f, QWidget *) {
        f = QStringLiteral("Gamma");
        return true;
    };
    ValuePicker::setDialogs(dialogs);
    run.choose(316, run.fonts.size() + 1);
    QCOMPARE(run.attributes.family, QStringLiteral("Gamma"));
    QCOMPARE(run.popup->modifiedAttribute(), int(PlotTextMenuAction::Font));
    // value(0) gives an empty string for an empty list, so a missing entry fails the comparison.
    QCOMPARE(MPApplication::instance()->getRecentFonts().value(0), QStringLiteral("Gamma"));
}

void tst_TextAttributeMenu::restrictedColour_data()
{
    QTest::addColumn<bool>("restricted");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("plotType");
    QTest::addColumn<bool>("applies");
    QTest::newRow("free colour") << false << 1 << 1 << true;
    QTest::newRow("restricted legend") << true << 1 << 1 << false;
    QTest::newRow("restricted standard label") << true << 0 << 1 << true;
    QTest::newRow("restricted value label") << true << 9 << 1 << false;
    QTest::newRow("restricted value label of a pie") << true << 9 << 6 << true;
}

void tst_TextAttributeMenu::restrictedColour()
{
    QFETCH(bool, restricted);
    QFETCH(int, kind);
    QFETCH(int, plotType);
    QFETCH(bool, applies);
    LAttributes start = record();
    start.kind = short(kind);
    Run run(start, restricted, plotType);
    QCOMPARE(run.submenu(319)->isEnabled(), applies);
    // The palette is told directly, past the submenu that may be disabled, so the popup itself has
    // to refuse the colour and leave 7 in the record.
    run.palette->chooseColor(12);
    QCOMPARE(run.popup->isModified(), applies);
    QCOMPARE(int(run.attributes.color), applies ? 12 : 7);
}

void tst_TextAttributeMenu::eraseBackground()
{
    Run run(record());
    QAction *erase = run.menu->actions().last();
    QCOMPARE(erase->text(), menuText(322));
    QVERIFY(!erase->isChecked());
    erase->trigger();
    QVERIFY(run.attributes.opaque);
    QCOMPARE(run.popup->modifiedAttribute(), int(PlotTextMenuAction::EraseBackground));
}

// The moc include after this is needed because the Q_OBJECT class is declared in a source file.
MP_TEST_MAIN(tst_TextAttributeMenu)
#include "tst_textattributemenu.moc"
