/*
 * Checks the global accessor functions: platform questions, settings, locales, strings and
 * keyboard modifiers. The settings and locale tests compare addresses, since callers rely on
 * getting one shared object. The modifier tests first split a given Qt state into four flags, then
 * send real key events and ask for the current state.
 */
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "support/MPTestMain.h"

#include <QWidget>
#include <QWindow>

class tst_Accessors : public QObject
{
    Q_OBJECT

private slots:
    void platformAnswers()
    {
        QVERIFY(isMacOS());
        QVERIFY(!isWinOS());
        // Inequality of two bools means exactly one of them is true, whichever byte order the
        // machine has.
        QVERIFY(isLittleEndian() != isBigEndian());
    }

    void settingsAreTheApplicationsOwn()
    {
        MPApplication *app = MPApplication::instance();
        // Equal addresses prove that the accessor hands out the application's own object, so a
        // change made through one is seen through the other.
        QCOMPARE(&GetNumberSettings(), &app->numberSettings());
        QCOMPARE(&GetConstNumberSettings(), &app->numberSettings());
        QCOMPARE(&GetDataWindowDefaults(), &app->dataWindowDefaults());
        QCOMPARE(&GetConstDataWindowDefaults(), &app->dataWindowDefaults());
        QCOMPARE(&GetFileSettings(), &app->fileSettings());
        QCOMPARE(&GetConstFileSettings(), &app->fileSettings());
    }

    void localesAreKeptOnce()
    {
        QCOMPARE(&GetSystemLocale(), &GetSystemLocale());
        QCOMPARE(&GetCLocale(), &GetCLocale());
        QCOMPARE(GetCLocale().language(), QLocale::C);
    }

    void stringAccessors()
    {
        QVERIFY(GetMiscString(static_cast<MiscStrings::MiscStringId>(675)).isEmpty());
        QCOMPARE(GetMiscString(MiscStrings::Misc19), QStringLiteral("MP Prefs"));
        // The trailing space is part of the text.
        QCOMPARE(GetMenuString(MenuStrings::Menu45), QStringLiteral("Undo "));
    }

    void splitModifiers_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("meta");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("any");
        QTest::newRow("none") << int(Qt::NoModifier) << false << false << false << false << false;
        QTest::newRow("option alone") << int(Qt::AltModifier) << false << false << false << true << true;
        QTest::newRow("control key on macOS is meta") << int(Qt::MetaModifier) << false << false << true << false
                                                       << true;
        QTest::newRow("command") << int(Qt::ControlModifier) << false << true << false << false << true;
        // The keypad flag sets none of the four outputs and does not count for the return value
        // either.
        QTest::newRow("keypad alone is ignored") << int(Qt::KeypadModifier) << false << false << false << false
                                                 << false;
        QTest::newRow("shift and option") << int(Qt::ShiftModifier | Qt::AltModifier) << true << false << false
                                          << true << true;
    }

    void splitModifiers()
    {
        QFETCH(int, state);
        QFETCH(bool, shift);
        QFETCH(bool, control);
        QFETCH(bool, meta);
        QFETCH(bool, alt);
        QFETCH(bool, any);
        Modifiers m;
        m.shift = m.control = m.meta = m.alt = true; // every output is written
        // The return value tells whether at least one of the four modifiers is down.
        QCOMPARE(SplitKeyBoardModifiers(Qt::KeyboardModifiers(state), m), any);
        QCOMPARE(m.shift, shift);
        QCOMPARE(m.control, control);
        QCOMPARE(m.meta, meta);
        QCOMPARE(m.alt, alt);
    }

    void modifiersFollowProcessedKeyEvents()
    {
        QWidget widget;
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Starting from true shows that the three keys not pressed are actively cleared.
        bool shift = true, control = true, meta = true, alt = true;
        // Sent to the QWindow and not to the widget, the key takes the route of real input, which
        // also updates the application's modifier state.
        QTest::keyPress(widget.windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(GetKeyBoardModifiers(shift, control, meta, alt));
        QVERIFY(alt);
        QVERIFY(!shift && !control && !meta);
        // The release carries NoModifier, the state after the key is up.
        QTest::keyRelease(widget.windowHandle(), Qt::Key_Alt, Qt::NoModifier);
        QVERIFY(!GetKeyBoardModifiers(shift, control, meta, alt));
        QVERIFY(!shift && !control && !meta && !alt);
        Modifiers m;
        QVERIFY(!GetAllKeyBoardModifiers(m));
    }
};

MP_TEST_MAIN(tst_Accessors)
#include "tst_accessors.moc"
