// The fixed key vocabulary, the default assignment and its replacement.
#include "shell/MenuCmdKeys.h"
#include "core/Accessors.h"

#include <QSet>
#include <QtTest>

using namespace MenuActionIds;

// Each test builds its own MenuCmdKeys, so no assignment carries over between tests or data rows.
// The ids run from 0 to 176, and NoKey is 177. They form four sets of 44 keys, each going from A
// at offset 0 to the comma at offset 43: Ctrl from id 0, Ctrl+Shift from 44, Ctrl+Alt from 88 and
// all three modifiers from 133. Id 122 lies inside the third set and names no key.
class tst_MenuCmdKeys : public QObject
{
    Q_OBJECT

private slots:
    void keyIdsNameTheirKeys_data()
    {
        // The expected key is the modifiers and the key code ORed into one int, the form
        // QKeySequence accepts for a single key press.
        QTest::addColumn<int>("keyId");
        QTest::addColumn<int>("key");
        const int ctrl = Qt::CTRL, shift = Qt::SHIFT, alt = Qt::ALT;
        QTest::newRow("first") << 0 << (ctrl | Qt::Key_A);
        QTest::newRow("last letter") << 25 << (ctrl | Qt::Key_Z);
        QTest::newRow("first digit") << 26 << (ctrl | Qt::Key_0);
        QTest::newRow("backslash") << 41 << (ctrl | Qt::Key_Backslash);
        QTest::newRow("comma ends the set") << 43 << (ctrl | Qt::Key_Comma);
        QTest::newRow("shift set") << 44 << (ctrl | shift | Qt::Key_A);
        // Offset 39 in the Ctrl+Shift set, since 44 + 39 = 83.
        QTest::newRow("shift plus") << 83 << (ctrl | shift | Qt::Key_Plus);
        QTest::newRow("alt set") << 88 << (ctrl | alt | Qt::Key_A);
        QTest::newRow("before the gap") << 121 << (ctrl | alt | Qt::Key_7);
        // Digits start at offset 26, so Ctrl+Alt+7 is 88 + 33 = 121. The next id is the gap, which
        // puts 8 at 123 and moves the rest of this set up by one: the comma is 88 + 43 + 1 = 132.
        QTest::newRow("after the gap") << 123 << (ctrl | alt | Qt::Key_8);
        QTest::newRow("alt comma") << 132 << (ctrl | alt | Qt::Key_Comma);
        // The gap also shifts this set: it starts at 88 + 44 + 1 = 133 and ends at 133 + 43 = 176.
        QTest::newRow("all modifiers") << 133 << (ctrl | alt | shift | Qt::Key_A);
        QTest::newRow("very last") << 176 << (ctrl | alt | shift | Qt::Key_Comma);
    }

    // Checks both directions for each row, because getKeySequence and getKeyId have to stay
    // inverse to each other.
    void keyIdsNameTheirKeys()
    {
        QFETCH(int, keyId);
        QFETCH(int, key);
        MenuCmdKeys keys(nullptr);
        QCOMPARE(keys.getKeySequence(keyId), QKeySequence(key));
        QCOMPARE(keys.getKeyId(QKeySequence(key)), keyId);
    }

    // Walks the whole id range, where the rows above only sample the edges of the sets. A key
    // listed twice would fail here even if both of its ids gave a valid sequence.
    void everyKeyIsDistinctAndReadsBack()
    {
        MenuCmdKeys keys(nullptr);
        QSet<int> seen;
        for (int id = 0; id < MenuCmdKeys::NoKey; ++id) {
            const QKeySequence sequence = keys.getKeySequence(id);
            // The gap has to be skipped before the checks below, as its empty sequence has a count
            // of 0 and no first key to read.
            if (id == 122) {
                QVERIFY(sequence.isEmpty());
                continue;
            }
            QVERIFY2(sequence.count() == 1, qPrintable(QString::number(id)));
            QVERIFY2(!seen.contains(sequence[0]), qPrintable(QString::number(id)));
            seen.insert(sequence[0]);
            QCOMPARE(keys.getKeyId(sequence), id);
        }
        // 177 ids less the gap, which is four sets of 44.
        QCOMPARE(seen.size(), 176);
    }

    // getKeySequence has to accept any int, so the rows take the gap, the first id past the end, a
    // negative one and one far outside the range.
    void idsWithoutAKeyGiveNone_data()
    {
        QTest::addColumn<int>("keyId");
        QTest::newRow("the gap") << 122;
        QTest::newRow("none") << 177;
        QTest::newRow("negative") << -1;
        QTest::newRow("far beyond") << 500;
    }

    void idsWithoutAKeyGiveNone()
    {
        QFETCH(int, keyId);
        QVERIFY(MenuCmdKeys(nullptr).getKeySequence(keyId).isEmpty());
    }

    // The two lookups have different values for nothing found: NoKey when asking for a key id,
    // NoCommand when asking for a command. The defaults are loaded first so that the misses come
    // from a filled table.
    void unknownKeysAndCommandsGiveNone()
    {
        MenuCmdKeys keys(nullptr);
        keys.setToDefaults();
        QCOMPARE(keys.getKeyId(QKeySequence(Qt::Key_F1)), MenuCmdKeys::NoKey);
        QCOMPARE(keys.getKeyId(QKeySequence()), MenuCmdKeys::NoKey);
        QCOMPARE(keys.getMenuActionIdKeyAssignment(HelpContents), MenuCmdKeys::NoKey);
        // Ctrl+Alt+Shift+A is held by nobody.
        QCOMPARE(keys.getMenuIdForCmdKey(133), NoCommand);
    }

    // Expected ids follow from the set start plus the offset of the key. Close/NoSave is on
    // Ctrl+Shift+W: 44 for the set and 22 for W give 66. Commands travel as int and are cast back
    // to IdList in the test.
    void defaultAssignment_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("keyId");
        QTest::addColumn<QString>("key");
        QTest::newRow("New") << int(FileNew) << 13 << "Ctrl+N";
        QTest::newRow("Close/NoSave") << int(FileCloseNoSave) << 66 << "Ctrl+Shift+W";
        QTest::newRow("Save") << int(FileSave) << 18 << "Ctrl+S";
        QTest::newRow("Preferences") << int(Preferences) << 43 << "Ctrl+,";
        QTest::newRow("Quit") << int(Quit) << 16 << "Ctrl+Q";
        QTest::newRow("Undo") << int(Undo) << 25 << "Ctrl+Z";
        // Undo and Redo each share their key with the editor command of the same name, so a key id
        // may belong to more than one command.
        QTest::newRow("editor Undo") << int(EditorUndo) << 25 << "Ctrl+Z";
        QTest::newRow("Redo") << int(Redo) << 69 << "Ctrl+Shift+Z";
        QTest::newRow("editor Redo") << int(EditorRedo) << 69 << "Ctrl+Shift+Z";
        QTest::newRow("Clear") << int(Clear) << 1 << "Ctrl+B";
        QTest::newRow("Find") << int(Find) << 49 << "Ctrl+Shift+F";
        QTest::newRow("Clear Data") << int(ClearData) << 24 << "Ctrl+Y";
        QTest::newRow("gallery shortcut") << int(GalleryShortcut) << 3 << "Ctrl+D";
        QTest::newRow("Variable Settings") << int(VariableSettings) << 12 << "Ctrl+M";
        QTest::newRow("Insert Column") << int(InsertColumn) << 53 << "Ctrl+Shift+J";
        QTest::newRow("Ascending Sort") << int(AscendingSort) << 42 << "Ctrl+/";
        QTest::newRow("Descending Sort") << int(DescendingSort) << 41 << "Ctrl+\\";
        QTest::newRow("Create Series") << int(CreateSeries) << 40 << "Ctrl+=";
        QTest::newRow("Transpose") << int(Transpose) << 38 << "Ctrl+-";
        QTest::newRow("Mask") << int(Mask) << 36 << "Ctrl+[";
        QTest::newRow("Unmask") << int(Unmask) << 37 << "Ctrl+]";
        QTest::newRow("Select Plot entry") << int(SelectPlotEntry) << 27 << "Ctrl+1";
        QTest::newRow("Hide Window entry") << int(HideWindowEntry) << 20 << "Ctrl+U";
        QTest::newRow("Show Layout") << int(ShowLayoutEntry) << 11 << "Ctrl+L";
        QTest::newRow("Formula Entry") << int(ShowFormulaEntry) << 5 << "Ctrl+F";
        QTest::newRow("Rename") << int(RenameWindow) << 17 << "Ctrl+R";
    }

    void defaultAssignment()
    {
        QFETCH(int, command);
        QFETCH(int, keyId);
        QFETCH(QString, key);
        MenuCmdKeys keys(nullptr);
        keys.setToDefaults();
        QCOMPARE(keys.getMenuActionIdKeyAssignment(IdList(command)), keyId);
        // PortableText makes the strings in the rows read the same on each platform and in each
        // language.
        QCOMPARE(keys.getKeySequence(keyId), QKeySequence(key, QKeySequence::PortableText));
    }

    void defaultsHoldTheirPairsAndThePlatformOnes()
    {
        // HelpContents has no default key, so giving it one first shows whether setToDefaults
        // drops earlier entries or merely adds to them.
        MenuCmdKeys keys(nullptr);
        keys.addMenuId(HelpContents, 0);
        keys.setToDefaults();
        // The defaults replace whatever was assigned.
        QCOMPARE(keys.getMenuActionIdKeyAssignment(HelpContents), MenuCmdKeys::NoKey);
        // The two extra entries on macOS are HideOthers and HideApplication, checked below. Both
        // lists keep one entry per command, so commands sharing a key do not shorten the key list.
        QCOMPARE(keys.getMenuActionIdList().size(), isMacOS() ? 46 : 44);
        QCOMPARE(keys.getCmdKeyAssignmentList().size(), keys.getMenuActionIdList().size());
        QCOMPARE(keys.getMenuActionIdKeyAssignment(HideOthers), isMacOS() ? 95 : MenuCmdKeys::NoKey);
        QCOMPARE(keys.getMenuActionIdKeyAssignment(HideApplication), isMacOS() ? 7 : MenuCmdKeys::NoKey);
        QCOMPARE(keys.getMenuIdForCmdKey(13), FileNew);
        // Undo and the editor Undo share Ctrl+Z; one of them answers.
        const IdList holder = keys.getMenuIdForCmdKey(25);
        QVERIFY(holder == Undo || holder == EditorUndo);
    }

    // checkMacOSRequired adds its pairs on whatever platform the test runs, unlike setToDefaults.
    // Quit already has id 0 here and keeps it instead of getting 16; the other three commands are
    // filled in, which makes four entries.
    void requiredPairsFillOnlyCommandsWithoutAKey()
    {
        MenuCmdKeys keys(nullptr);
        keys.addMenuId(Quit, 0);
        keys.checkMacOSRequired();
        QCOMPARE(keys.getMenuActionIdKeyAssignment(Quit), 0);
        QCOMPARE(keys.getMenuActionIdKeyAssignment(Preferences), 43);
        QCOMPARE(keys.getMenuActionIdKeyAssignment(HideApplication), 7);
        QCOMPARE(keys.getMenuActionIdKeyAssignment(HideOthers), 95);
        QCOMPARE(keys.getMenuActionIdList().size(), 4);

        // Starting from nothing, Quit gets its own required key and the same four commands result.
        MenuCmdKeys empty(nullptr);
        empty.checkMacOSRequired();
        QCOMPARE(empty.getMenuActionIdKeyAssignment(Quit), 16);
        QCOMPARE(empty.getMenuActionIdList().size(), 4);
    }

    void assignmentsReplaceAndClear()
    {
        MenuCmdKeys keys(nullptr);
        keys.setToDefaults();
        // A command holds one key at a time, so assigning 100 (Ctrl+Alt+M, 88 + 12) releases 13.
        // No other default uses 13, and its lookup then gives NoCommand.
        keys.addMenuId(FileNew, 100);
        QCOMPARE(keys.getMenuActionIdKeyAssignment(FileNew), 100);
        QCOMPARE(keys.getMenuIdForCmdKey(13), NoCommand);

        MenuCmdKeys copy(nullptr);
        copy.setMenuActionIdTable(keys.getMenuActionIdTable());
        QCOMPARE(copy.getMenuActionIdKeyAssignment(FileNew), 100);
        QCOMPARE(copy.getMenuActionIdList().size(), keys.getMenuActionIdList().size());
        // Clearing empties both lists, and a command that had a key a moment ago reads as NoKey
        // again.
        copy.clearMenuActionIdTable();
        QVERIFY(copy.getMenuActionIdList().isEmpty());
        QVERIFY(copy.getCmdKeyAssignmentList().isEmpty());
        QCOMPARE(copy.getMenuActionIdKeyAssignment(FileNew), MenuCmdKeys::NoKey);
    }

    // Plot types are plain ints. Type 11 lies within the range but has no gallery command, while 0
    // and 30 lie just outside it; all three give NoCommand.
    void galleryCommandOfEachPlotType_data()
    {
        QTest::addColumn<int>("plotType");
        QTest::addColumn<int>("command");
        QTest::newRow("line") << 1 << int(GalleryLine);
        QTest::newRow("histogram") << 3 << int(GalleryHistogram);
        QTest::newRow("pie") << 6 << int(GalleryPie);
        QTest::newRow("stack column") << 9 << int(GalleryStackColumn);
        QTest::newRow("template has none") << 11 << int(NoCommand);
        QTest::newRow("text") << 16 << int(GalleryText);
        QTest::newRow("function") << 21 << int(GalleryFunction);
        QTest::newRow("double y bar") << 23 << int(GalleryDoubleYBar);
        QTest::newRow("bubble") << 29 << int(GalleryBubble);
        QTest::newRow("no plot") << 0 << int(NoCommand);
        QTest::newRow("beyond the last") << 30 << int(NoCommand);
    }

    void galleryCommandOfEachPlotType()
    {
        QFETCH(int, plotType);
        QFETCH(int, command);
        QCOMPARE(int(MenuCmdKeys::galleryCommandForPlotType(plotType)), command);
    }
};

// This main creates a QCoreApplication only, so tests added here must not create widgets. Key
// sequences work without a GUI application.
QTEST_GUILESS_MAIN(tst_MenuCmdKeys)
#include "tst_menucmdkeys.moc"
