/*
 * Checks a list of named calculator macros: how it fills menus and signals a choice, finds entries
 * by name, clamps an index, runs a macro on a window and streams a macro record. The menu cases
 * hand entries to setEqnList, fill a QMenu and read or trigger its actions, while a spy catches
 * the index that runEqn carries. The run case goes through the application's shared calculator, so
 * the angle mode set there outlives the list.
 */
#include "CalcTestSupport.h"

#include "data/window/DataWindow.h"
#include "formula/CalcEqnList.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

namespace {

// Compiles the text and joins the program with an angle mode and a name; the defaults suit tests
// where just the name matters.
CalculatorEqn macro(const QString &name, const QString &text = QStringLiteral("pi"), bool degrees = true)
{
    return CalculatorEqn(compile(text), degrees, name);
}

QStringList menuTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

} // namespace

class tst_CalcEqnList : public QObject
{
    Q_OBJECT
private slots:
    void fillsAMenuInListOrder()
    {
        CalcEqnList list(nullptr);
        // The name "-" makes a separator in the menu, whatever program the entry holds.
        list.setEqnList({macro("Mean"), macro("-"), macro("Sum")});
        QMenu menu;
        list.fillMenu(&menu);
        QCOMPARE(menuTexts(menu), QStringList({"Mean", "---", "Sum"}));
        QCOMPARE(menuTexts(*list.getPopupMenu()), QStringList({"Mean", "---", "Sum"}));
    }

    void entriesAfterASeparatorKeepTheirListIndex()
    {
        CalcEqnList list(nullptr);
        list.setEqnList({macro("Mean"), macro("-"), macro("Sum")});
        QMenu menu;
        list.fillMenu(&menu);
        QSignalSpy spy(&list, &CalcEqnList::runEqn);
        // The separator holds index 1, so Sum must report 2; numbering just the choosable entries
        // would report 1 and pick the wrong macro.
        menu.actions().at(2)->trigger();
        menu.actions().at(0)->trigger();
        menu.actions().at(1)->trigger(); // the separator cannot be chosen
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 0);
    }

    void emptyListShowsADisabledEntry()
    {
        CalcEqnList list(nullptr);
        QMenu menu;
        list.fillMenu(&menu);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("Empty Menu"));
        QVERIFY(!menu.actions().at(0)->isEnabled());
    }

    void rebuildingReplacesTheEntries()
    {
        CalcEqnList list(nullptr);
        list.setEqnList({macro("A"), macro("B")});
        QMenu menu;
        list.fillMenu(&menu);
        list.setEqnList({macro("C")});
        // The old actions went with the rebuild; a menu shows the new ones when filled again.
        QVERIFY(menu.actions().isEmpty());
        list.fillMenu(&menu);
        QCOMPARE(menuTexts(menu), QStringList({"C"}));
        QCOMPARE(menuTexts(*list.getPopupMenu()), QStringList({"C"}));
        QSignalSpy spy(&list, &CalcEqnList::runEqn);
        menu.actions().at(0)->trigger();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
    }

    void findByName()
    {
        CalcEqnList list(nullptr);
        list.setEqnList({macro("Mean"), macro("Median"), macro("Mean")});
        MessageCatcher messages;
        QCOMPARE(list.findByName(QStringLiteral("Median")), 1);
        QCOMPARE(list.findByName(QStringLiteral("Mean")), 2); // the last match wins
        QVERIFY(messages.texts.isEmpty());
        // Names are compared whole: neither a trailing space nor a prefix matches, and each miss
        // returns -1 and reports one message.
        QCOMPARE(list.findByName(QStringLiteral("Mean ")), -1);
        QCOMPARE(list.findByName(QStringLiteral("Mea")), -1);
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(messages.texts.at(0), QStringLiteral("Sorry, unable to match the requested Macro Name."));
    }

    void libraryAndClampedAccess()
    {
        CalcEqnList list(nullptr);
        QSignalSpy spy(&list, &CalcEqnList::macroLibraryChanged);
        list.setEqnLibrary(QStringLiteral("sq(x) = x*x"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(list.getEqnLibrary(), QStringLiteral("sq(x) = x*x"));
        list.setEqnList({macro("A"), macro("B")});
        QCOMPARE(list.getListSize(), 2);
        // An index outside the two entries is pulled to the nearest end: 7 gives entry 1, -1 gives
        // entry 0.
        QCOMPARE(list.getCalculatorEqn(7).getEqnName(), QStringLiteral("B"));
        QCOMPARE(list.getCalculatorEqn(-1).getEqnName(), QStringLiteral("A"));
    }

    void macroRunsInItsOwnAngleMode()
    {
        Calculator *calc = MPApplication::instance()->getCalculator();
        // Radians here against degrees in the macro: the sine of 30 is 0.5 in degrees but about
        // -0.988 in radians, so memory 2 shows which mode ran.
        calc->setDegRadMode(false);
        CalcEqnList list(nullptr);
        list.setEqnList({macro("Sine of 30", QStringLiteral("30\nsin\nsto 2"), true)});
        auto *window = new DataWindow(2, 10, nullptr);
        QVERIFY(!list.runMacro(0, window));
        QVERIFY(std::fabs(calc->getMemory(2) - 0.5) < 1e-15);
        QVERIFY(!calc->isDegreeMode());
        // Running does not clamp as getCalculatorEqn does: index 1 in a list of one fails, and so
        // does a null window.
        QVERIFY(list.runMacro(1, window));
        QVERIFY(list.runMacro(0, nullptr));
        delete window;
    }

    void macroRecordRoundTrip()
    {
        CalculatorEqn source = macro("Stats", QStringLiteral("\"title\"\nrclv 0 ; read\nstov 1"), false);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << source;
        }
        CalculatorEqn back;
        QDataStream in(bytes);
        in >> back;
        QCOMPARE(back.getEqnName(), QStringLiteral("Stats"));
        QVERIFY(!back.isDegreeMode());
        QCOMPARE(back.getProgramData(), source.getProgramData());
        QCOMPARE(back.getStringValues(), source.getStringValues());
        QCOMPARE(back.getProgramComments(), source.getProgramComments());
        // clone() hands back a new object through a base pointer, which the scoped pointer
        // deletes; the name is there just if the derived class was copied.
        QScopedPointer<CProgramData> copy(back.clone());
        QCOMPARE(static_cast<CalculatorEqn *>(copy.data())->getEqnName(), QStringLiteral("Stats"));
    }
};

MP_TEST_MAIN(tst_CalcEqnList)
#include "tst_calceqnlist.moc"
