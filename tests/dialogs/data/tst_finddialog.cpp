/*
 * Runs the find dialog without a user: a hook on the dialog runner records what the dialog shows,
 * fills it in and accepts or rejects it, so a find call comes back with the answer already given.
 * The searches go over the cells of a data window or the text of an editor, and are judged by the
 * current cell, the selection or cursor, and the beep count. The find settings and the hook belong
 * to the whole application, so every test starts from default settings and drops the hook
 * afterwards. A test has to set its answer before the search that may open the dialog.
 */
#include "shell/DataDialogRunner.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "data/grid/DataTable.h"
#include "data/window/DataWindow.h"
#include "dialogs/data/FindText.h"
#include "formulaui/FormulaEntry.h"
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <memory>

#include <functional>

namespace {

MPApplication *app() { return MPApplication::instance(); }
FindDialogSettings &stored() { return app()->miscSettings().find; }

// What the dialog showed when it opened, and how it was answered.
struct Seen {
    // Counts the openings, so that a test can tell a search made at once (0) from one that asked
    // first (1).
    int shown = 0;
    QString text;
    bool matchCase = false, wholeWord = false, searchBack = false, wrapSearch = false;
};

// Sets the answer for each dialog run until the hook is replaced. The text and flags are copied
// into the hook, but seen is held by reference and must outlive any search that can open a dialog;
// the tests declare it before the window for that reason.
void answer(Seen &seen, const QString &text, bool accept, bool wrap = true)
{
    DataDialogRunner::setHook([&seen, text, accept, wrap](QDialog &dialog) {
        // The cast is not checked, so the find dialog must be the only one the runner opens while
        // this hook is set.
        auto &find = static_cast<FindText &>(dialog);
        ++seen.shown;
        // The fields are read before they are filled in; the other way round seen would hold the
        // answer instead of what the dialog offered.
        seen.text = find.textEdit()->text();
        seen.matchCase = find.caseBox()->isChecked();
        seen.wholeWord = find.wholeBox()->isChecked();
        seen.searchBack = find.backBox()->isChecked();
        seen.wrapSearch = find.wrapBox()->isChecked();
        // Only the text and the wrap box are answered. Case, whole words and direction stay as the
        // dialog showed them.
        find.textEdit()->setText(text);
        find.wrapBox()->setChecked(wrap);
        if (accept)
            dialog.accept();
        else
            dialog.reject();
    });
}

// Column 0 holds "beta" in rows 1 and 3, so the row a search stops at also tells where it began:
// from row 0 it finds row 1, from row 2 it finds row 3. The caller owns the window.
DataWindow *cellsWindow()
{
    DataWindow *w = app()->createNewDataWindow(2, 6, false, false);
    DataWindowNoUndo off(w);
    w->changeDataTypeCmd(0, MP::TextType, false);
    const char *const texts[] = {"alpha", "beta", "gamma", "beta"};
    for (int r = 0; r < 4; ++r)
        w->setStringValueFM(r, 0, QLatin1String(texts[r]));
    // A known start: tests of a cancelled or failed search expect the current cell to be still (0,
    // 0).
    w->getDataTable()->setCurrentCell(0, 0, true, false);
    return w;
}

// Gives null when there is no entry window or it holds no editor, so callers check the result
// before use.
editor_area *formulaEditor()
{
    app()->do_showHideFormulaEntry(true);
    FormulaEntry *entry = app()->getFormulaEntryWindow();
    return entry ? entry->findChild<editor_area *>() : nullptr;
}

} // namespace

class TestFindDialog : public QObject
{
    Q_OBJECT
private slots:
    // The settings outlast a test. Without the reset, a text stored by one test would decide
    // whether the next find again opens the dialog.
    void init() { SetDefaultFindDialogValues(stored()); }
    // Runs after a failed check too, so no hook is left pointing at the Seen of a test that has
    // returned.
    void cleanup() { DataDialogRunner::setHook(nullptr); }

    void formTextsAndNames()
    {
        FindDialogSettings settings;
        FindText dialog(settings, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find"));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("findTextLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Find Text:"));
        QCOMPARE(label->buddy(), dialog.findChild<QLineEdit *>(QStringLiteral("findTextEdit")));
        QVERIFY(dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox")));
        // Row and column are positions in the grid, so the table fixes the two by two layout as
        // well as the names and captions.
        const struct {
            const char *name, *text;
            int row, column;
        } boxes[] = {{"matchCase", "Case Sensitive", 0, 0},
                     {"wholeWord", "Whole Words Only", 0, 1},
                     {"searchBack", "Search in Reverse", 1, 0},
                     {"wrapSearch", "Wrap Search", 1, 1}};
        auto *grid = dialog.findChild<QGridLayout *>();
        QVERIFY(grid);
        for (const auto &box : boxes) {
            auto *check = dialog.findChild<QCheckBox *>(QLatin1String(box.name));
            QVERIFY2(check, box.name);
            QCOMPARE(check->text(), QLatin1String(box.text));
            QCOMPARE(grid->itemAtPosition(box.row, box.column)->widget(), check);
        }
        dialog.resize(420, 160);
        const QString path = KeptPictures::path(QStringLiteral("find-dialog.png"));
        QVERIFY(dialog.grab().save(path));
    }

    // The geometry is static and shared by all find dialogs, so it is cleared first and again at
    // the end. The inner blocks destroy each dialog before the check, which covers anything stored
    // on destruction as well as on closing.
    void geometryIsKeptAfterOkOnly()
    {
        FindDialogSettings settings;
        FindText::m_geometry.clear();
        {
            FindText dialog(settings, nullptr);
            dialog.resize(531, 177);
            dialog.reject();
        }
        QVERIFY(FindText::m_geometry.isEmpty());
        {
            FindText dialog(settings, nullptr);
            dialog.resize(531, 177);
            dialog.accept();
        }
        FindText again(settings, nullptr);
        QCOMPARE(again.size(), QSize(531, 177));
        FindText::m_geometry.clear();
    }

    // Rejecting keeps the answer out of the settings; what counts is the state recorded on
    // opening, which must match the defaults set in init.
    void firstFindShowsTheDefaults()
    {
        Seen seen;
        answer(seen, QString(), false);
        std::unique_ptr<DataWindow> w(cellsWindow());
        w->doFind(false);
        QCOMPARE(seen.shown, 1);
        QVERIFY(seen.text.isEmpty());
        QVERIFY(seen.matchCase && seen.wholeWord && seen.wrapSearch);
        QVERIFY(!seen.searchBack);
    }

    void findAgainAsksOnlyWithoutAStoredText_data()
    {
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("row");
        QTest::newRow("stored text searches at once") << "beta" << 0 << 1;
        QTest::newRow("empty text opens the dialog") << "" << 1 << 3;
    }

    void findAgainAsksOnlyWithoutAStoredText()
    {
        QFETCH(QString, storedText);
        QFETCH(int, shown);
        QFETCH(int, row);
        stored().findText = storedText;
        Seen seen;
        answer(seen, QStringLiteral("beta"), true);
        std::unique_ptr<DataWindow> w(cellsWindow());
        // The asking case starts from row 2, so its "beta" is the one in row 3. The case with a
        // stored text stays at row 0 and finds row 1.
        if (shown)
            w->getDataTable()->setCurrentCell(2, 0, true, false);
        w->doFind(true);
        QCOMPARE(seen.shown, shown);
        QCOMPARE(w->getCurrentCell(), DataTableCell(row, 0));
    }

    void cancelSearchesNothing_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::newRow("cells") << false;
        QTest::newRow("editor") << true;
    }

    void cancelSearchesNothing()
    {
        QFETCH(bool, editor);
        stored().findText = QStringLiteral("beta");
        Seen seen;
        // "gamma" occurs in both the cells and the editor text, so a search made in spite of
        // Cancel would move the current cell or leave a selection.
        answer(seen, QStringLiteral("gamma"), false);
        // The count runs on through the whole program, so only its change since this point means
        // anything.
        const int beeps = GetBeepCount();
        if (editor) {
            editor_area area(false, false, false, QStringLiteral("alpha beta gamma"), nullptr);
            area.setCursorPosition(0, false, true);
            QVERIFY(!area.doFind(false));
            QVERIFY(!area.getEditor()->textCursor().hasSelection());
        } else {
            std::unique_ptr<DataWindow> w(cellsWindow());
            w->doFind(false);
            QCOMPARE(w->getCurrentCell(), DataTableCell(0, 0));
        }
        QCOMPARE(seen.shown, 1);
        QCOMPARE(stored().findText, QStringLiteral("beta"));
        QCOMPARE(GetBeepCount(), beeps);
    }

    void failedCellSearchBeepsOnce()
    {
        Seen seen;
        // None of the cells holds "delta", so the search fails even with wrap on.
        answer(seen, QStringLiteral("delta"), true);
        std::unique_ptr<DataWindow> w(cellsWindow());
        const int beeps = GetBeepCount();
        w->doFind(false);
        QCOMPARE(GetBeepCount(), beeps + 1);
        QCOMPARE(w->getCurrentCell(), DataTableCell(0, 0));
    }

    void oneTextServesCellsAndEditors_data()
    {
        QTest::addColumn<bool>("cellsFirst");
        QTest::newRow("cells, then the formula editor") << true;
        QTest::newRow("the formula editor, then cells") << false;
    }

    // The second search must reuse the text the first one asked for, whichever side asked. That is
    // why the dialog may be shown just once and both places still end on "beta".
    void oneTextServesCellsAndEditors()
    {
        QFETCH(bool, cellsFirst);
        Seen seen;
        answer(seen, QStringLiteral("beta"), true);
        std::unique_ptr<DataWindow> w(cellsWindow());
        editor_area *area = formulaEditor();
        QVERIFY(area);
        area->setText(QStringLiteral("alpha beta gamma"), true);
        area->setCursorPosition(0, false, true);
        if (cellsFirst) {
            w->doFind(false);
            QCOMPARE(w->getCurrentCell(), DataTableCell(1, 0));
            QVERIFY(area->doFindAgain());
        } else {
            QVERIFY(area->doFind(false));
            w->doFind(true);
            QCOMPARE(w->getCurrentCell(), DataTableCell(1, 0));
        }
        QCOMPARE(seen.shown, 1);
        QCOMPARE(area->getEditor()->textCursor().selectedText(), QStringLiteral("beta"));
    }

    void failedEditorSearch_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("cursor");
        // Position 7 lies inside "beta", which starts at 6. A failed search with wrap leaves the
        // cursor at 0, one without wrap leaves it at 7.
        QTest::newRow("with wrap: at the start") << true << 0;
        QTest::newRow("without wrap: where it was") << false << 7;
    }

    void failedEditorSearch()
    {
        QFETCH(bool, wrap);
        QFETCH(int, cursor);
        Seen seen;
        answer(seen, QStringLiteral("delta"), true, wrap);
        editor_area area(false, false, false, QStringLiteral("alpha beta gamma"), nullptr);
        area.setCursorPosition(7, false, true);
        const int beeps = GetBeepCount();
        QVERIFY(!area.doFind(false));
        QCOMPARE(GetBeepCount(), beeps + 1);
        QCOMPARE(area.getCursorPosition(), cursor);
    }
};

MP_TEST_MAIN(TestFindDialog)
#include "tst_finddialog.moc"
