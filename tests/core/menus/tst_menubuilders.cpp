/*
 * Checks the functions that fill a QMenu with fonts, sizes, styles, justification, rotation or
 * scales, along with the font lookup and the value lists. The menu tests build into a local QMenu,
 * flatten its actions to strings and compare them, so order, text, data and check state are
 * covered together. Text size entries also depend on a setting held by the application object,
 * which a test has to put back after changing it.
 */
#include "core/Accessors.h"
#include "core/MenuBuilders.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QMenu>

namespace {
// One menu entry as "text|data|c" (checkable), "text|data|C" (checked) or
// "text|data" (neither); a separator is "-".
QStringList entries(const QMenu &menu)
{
    // Separators are reduced to "-" before their text or data is read. An action with no data
    // shows 0, because toInt() on an empty QVariant gives 0.
    QStringList result;
    for (const QAction *a : menu.actions()) {
        if (a->isSeparator()) {
            result << QStringLiteral("-");
            continue;
        }
        QString e = a->text() + '|' + QString::number(a->data().toInt());
        if (a->isCheckable())
            e += a->isChecked() ? QStringLiteral("|C") : QStringLiteral("|c");
        result << e;
    }
    return result;
}

// Keeps menu order, so a test can expect several checked entries as one ordered list.
QStringList checkedTexts(const QMenu &menu)
{
    QStringList result;
    for (const QAction *a : menu.actions())
        if (a->isChecked())
            result << a->text();
    return result;
}

// Returns a reference into the application's settings, so assigning to the result changes the
// value for the whole process, not a copy.
int &customTextSize()
{
    return MPApplication::instance()->miscSettings().otherTextSize;
}
} // namespace

// Qt Test runs the private slots as tests and pairs a slot with its rows by name: renaming
// textSizeMenu() means renaming textSizeMenu_data() too.
class tst_MenuBuilders : public QObject
{
    Q_OBJECT

private slots:
    void findFontInList_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("index");
        const QStringList fonts{"Times", "Helvetica", "helvetica"};
        // The list holds both "Helvetica" and "helvetica". The expected 1 shows that the first
        // match ignoring case wins over the exact match at index 2.
        QTest::newRow("case ignored") << "helvetica" << fonts << 1;
        QTest::newRow("upper case") << "TIMES" << fonts << 0;
        QTest::newRow("prefix is not a match") << "Time" << fonts << -1;
        QTest::newRow("absent") << "Courier" << fonts << -1;
        QTest::newRow("empty list") << "Times" << QStringList() << -1;
    }

    void findFontInList()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, list);
        QFETCH(int, index);
        QCOMPARE(IsFontInList(family, list), index);
    }

    void recentFontMenu()
    {
        QMenu menu;
        buildRecentFontMenu(&menu, QStringList{"Times", "Helvetica", "Courier"}, 1);
        // The last entry carries the number of fonts plus one: 4 for these three fonts, 3 for the
        // two in recentFontMenuByName().
        QCOMPARE(entries(menu), (QStringList{"Times|0|c", "Helvetica|1|C", "Courier|2|c", "-", "More Fonts...|4"}));
        QCOMPARE(menu.actions().at(0)->font().family(), QStringLiteral("Times"));
        QCOMPARE(menu.actions().at(2)->font().family(), QStringLiteral("Courier"));
    }

    void recentFontMenuByName()
    {
        QMenu menu;
        buildRecentFontMenu(&menu, QStringList{"Times", "Helvetica"}, QStringLiteral("HELVETICA"));
        QCOMPARE(checkedTexts(menu), QStringList{"Helvetica"});
        QMenu none;
        // A null name matches no font, so nothing is checked, yet the closing entry is still
        // added.
        buildRecentFontMenu(&none, QStringList{"Times", "Helvetica"}, QString());
        QVERIFY(checkedTexts(none).isEmpty());
        QCOMPARE(entries(none).last(), QStringLiteral("More Fonts...|3"));
    }

    void symbolFontKeepsTheMenusFont()
    {
        const QString symbol = MPApplication::instance()->defaultFonts().symbolFont().family();
        QMenu menu;
        buildRecentFontMenu(&menu, QStringList{symbol, "Times"}, -1);
        // A default-constructed QAction supplies the font an entry has when none was set. The
        // symbol family has to keep it, while "Times" must differ from it.
        QCOMPARE(menu.actions().at(0)->font(), QAction().font());
        QVERIFY(menu.actions().at(1)->font() != QAction().font());
    }

    void buildersAppend()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Existing"));
        buildTextJustificationMenu(&menu, 2);
        // The entry added beforehand stays first and unchanged, so builders must not clear the
        // menu. Its 0 only means that it has no data.
        QCOMPARE(entries(menu), (QStringList{"Existing|0", "Left|0|c", "Right|1|c", "Center|2|C"}));
    }

    void textSizeMenu_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("customSize");
        QTest::addColumn<QStringList>("expected");
        // Builds the expected menu: ten fixed sizes, a separator, the custom entry and "More...".
        // Passing 0 as checked matches no size and leaves all ten unchecked.
        auto sizes = [](int checked, const QString &custom) {
            QStringList list;
            for (int size : {8, 9, 10, 12, 14, 18, 20, 24, 28, 32})
                list << QString("%1|%1|%2").arg(size).arg(size == checked ? 'C' : 'c');
            return list << "-" << custom << "More...|-1";
        };
        QTest::newRow("standard size") << 12 << 36 << sizes(12, "36|36|c");
        // 13 is not among the fixed sizes, so it takes the place of the stored 36 in the custom
        // entry and is checked there.
        QTest::newRow("size outside the list") << 13 << 36 << sizes(0, "13|13|C");
        QTest::newRow("no current size") << -1 << 36 << sizes(0, "36|36|c");
        // Here 12 is checked twice, once among the fixed sizes and once as the custom entry.
        QTest::newRow("custom size equals the current one") << 12 << 12 << sizes(12, "12|12|C");
    }

    void textSizeMenu()
    {
        QFETCH(int, current);
        QFETCH(int, customSize);
        QFETCH(QStringList, expected);
        const int saved = customTextSize();
        customTextSize() = customSize;
        QMenu menu;
        buildTextSizeMenu(&menu, current);
        // Restored before the comparison because a failing QCOMPARE returns from the function at
        // once, which would leave the changed size in place for later tests.
        customTextSize() = saved;
        QCOMPARE(entries(menu), expected);
    }

    void markerSizeMenu()
    {
        QMenu menu;
        buildMarkerSizeMenu(&menu, 0);
        // 0 is a real marker size here and gets checked, unlike the -1 that stands for no current
        // size in the text size rows.
        QCOMPARE(entries(menu),
                 (QStringList{"0|0|C", "1|1|c", "2|2|c", "3|3|c", "6|6|c", "9|9|c", "12|12|c", "15|15|c", "18|18|c",
                              "21|21|c", "24|24|c", "27|27|c", "30|30|c", "-", "5|5|c", "Other...|-1"}));
    }

    void sizeTextsNameTheirValues()
    {
        // The first member of a pair is a string id and the second the number it stands for.
        // Comparing the two catches an entry whose label and value have drifted apart.
        for (const MenuValueList &list : {getTextSizeMenuValues(), getMarkerSizeMenuValues()})
            for (const MenuValuePair &pair : list)
                QCOMPARE(GetMenuString(MenuStrings::MenuStringId(pair.first)), QString::number(pair.second));
        for (const MenuValuePair &pair : getScaleValueMenuValues())
            QCOMPARE(GetMenuString(MenuStrings::MenuStringId(pair.first)), QString::number(pair.second) + '%');
    }

    void textStyleMenu_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("plain") << 0 << QStringList{"Plain"};
        // The flags are a sum of the entries' data values: 5 is 1 (Bold) + 4 (Underline), and 31
        // sets all five. With 0, "Plain" is the one checked.
        QTest::newRow("bold and underline") << 5 << QStringList{"Bold", "Underline"};
        QTest::newRow("all") << 31 << QStringList{"Bold", "Italic", "Underline", "Overline", "Strikeout"};
        QTest::newRow("overline") << 8 << QStringList{"Overline"};
    }

    void textStyleMenu()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, checked);
        QMenu menu;
        buildTextStyleMenu(&menu, flags);
        QStringList list = entries(menu);
        // Drops the "|c" or "|C" ending so that one expected list serves every row. This relies on
        // all entries being checkable; check state is compared separately below.
        for (QString &e : list)
            e.chop(2);
        QCOMPARE(list, (QStringList{"Plain|0", "Bold|1", "Italic|2", "Underline|4", "Overline|8", "Strikeout|16"}));
        QCOMPARE(checkedTexts(menu), checked);
    }

    void rotationMenu()
    {
        QMenu menu;
        buildTextRotationMenu(&menu, 2);
        // The data is the position 0 to 3, not the angle, so the argument 2 checks "180".
        QCOMPARE(entries(menu), (QStringList{"0|0|c", "90|1|c", "180|2|C", "270|3|c"}));
    }

    void plotScaleMenu()
    {
        QMenu menu;
        buildPlotScaleValueMenu(&menu, 100);
        QCOMPARE(entries(menu), (QStringList{"800%|800|c", "600%|600|c", "400%|400|c", "300%|300|c", "200%|200|c",
                                             "150%|150|c", "125%|125|c", "100%|100|C", "75%|75|c", "50%|50|c",
                                             "25%|25|c"}));
        QMenu other;
        // 110 is not an offered scale. No entry is checked, not even the nearby 100% or 125%.
        buildPlotScaleValueMenu(&other, 110);
        QVERIFY(checkedTexts(other).isEmpty());
    }
};

MP_TEST_MAIN(tst_MenuBuilders)
#include "tst_menubuilders.moc"
