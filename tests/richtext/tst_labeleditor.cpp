/*
 * Drives the label dialog offscreen and checks what it writes back: the label's text and runs,
 * justification, rotation and erase flag. Most tests build an MPLabel from run(), pass edit() a
 * lambda that acts on the open dialog, and compare the returned Result with literals or with the
 * input label. edit() installs an exec hook that shows the dialog, calls the lambda and then
 * accepts or rejects. That hook is static state of LabelEditor and refers to locals of edit(), so
 * cleanup() has to clear it between tests. shiftReturnAccepts() works without edit(), because
 * there a key press must close the dialog.
 */
#include "core/Accessors.h"
#include "richtext/LabelEditor.h"
#include "support/MPTestMain.h"
#include "widgets/controls/FontSizeCombo.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/RecentFontComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

// Qt Test carries the values of a data table through the meta-type system, so the MPLabel column
// of roundTrip_data() does not compile without this.
Q_DECLARE_METATYPE(MPLabel)

// The Edit String dialog, driven offscreen through its test hook: label to
// editor and back, the escape buttons, formats, alignment, rotation keys,
// group attributes, OK and Cancel.
class TestLabelEditor : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot after each test function and after each row of a data-driven one,
    // also when a check has failed.
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void opensShowingRawEscapes();
    void escapeButtons_data();
    void escapeButtons();
    void paragraphsBecomeNewlines();
    void emptiedLabelKeepsFirstRun();
    void coloursMapBackToIndexes();
    void mixedSizesShowNoneAndChooseAll();
    void alignment();
    void rotationKeys_data();
    void rotationKeys();
    void styleButtonsAndKeys();
    void shiftReturnAccepts();
    void wheelLeavesListsAlone();
    void groupAttributes();
    void cancelChangesNothing();

private:
    // The fields start as the inputs of edit(), and the dialog writes into them by reference.
    // After a Cancel they therefore still show the inputs, which is what cancelChangesNothing()
    // relies on. code is the value that run() returned.
    struct Result {
        MPLabel label;
        int justification = 0;
        int rotation = 0;
        bool erase = false;
        int code = 0;
    };
    // Opens the dialog on a copy of the label, lets drive act on it, then
    // presses OK (or Cancel) as the user would.
    Result edit(const MPLabel &label, const std::function<void(LabelEditor &)> &drive, bool ok = true,
                int justification = 0, int rotation = 0, bool erase = false, bool single = true);
    static QVector<QColor> table();
};

namespace {
// Leaves the run's start alone. The label text decides where a run lies, so the tests add runs in
// text order through the MPLabel constructor and addTextRun().
MPStyleRun run(const QString &family, int size, short color, bool bold = false, bool italic = false,
               bool underline = false)
{
    MPStyleRun r;
    r.setFont(family, size, bold, italic, underline);
    r.color = color;
    return r;
}

// Looks the widget up by object name and by type: T must be its class or a base of it, or
// findChild() returns null. Renaming a widget in the dialog therefore breaks the tests here at run
// time, not when they are compiled.
template <class T> T *child(LabelEditor &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    Q_ASSERT(widget);
    return widget;
}

// Positions count characters from 0, and to lies one past the last one selected. With from equal
// to to this just places the cursor, as some rows of escapeButtons_data() need. textCursor()
// returns a copy, so nothing changes in the editor until setTextCursor() hands it back.
void select(LabelEditor &dialog, int from, int to)
{
    QTextCursor cursor = dialog.textEdit()->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    dialog.textEdit()->setTextCursor(cursor);
}

void placeCursor(LabelEditor &dialog, int at)
{
    QTextCursor cursor = dialog.textEdit()->textCursor();
    cursor.setPosition(at);
    dialog.textEdit()->setTextCursor(cursor);
}
} // namespace

QVector<QColor> TestLabelEditor::table()
{
    // Distinct colours, with the basic ones where the program has them.
    QVector<QColor> colors;
    // Saturation and value both rise with i, so no two generated colours are alike even where hues
    // come close. Entry 10, for example, has hue 370 % 360 = 10, saturation 100 and value 130.
    for (int i = 0; i < 72; ++i)
        colors.append(QColor::fromHsv((i * 37) % 360, 90 + i, 120 + i));
    colors[0] = Qt::white;
    colors[1] = Qt::blue;
    colors[2] = Qt::red;
    colors[7] = Qt::black;
    // Entries 30 and 41 are equal, and coloursMapBackToIndexes() needs that pair to see which
    // index a repeated colour comes back as. Changing one of them alone breaks that test.
    colors[30] = QColor(10, 200, 30);
    colors[41] = QColor(10, 200, 30);
    return colors;
}

TestLabelEditor::Result TestLabelEditor::edit(const MPLabel &label, const std::function<void(LabelEditor &)> &drive,
                                              bool ok, int justification, int rotation, bool erase, bool single)
{
    // The const label is copied here, so a test can compare its own label with the edited one
    // afterwards.
    Result result{label, justification, rotation, erase, 0};
    // A failed QCOMPARE or QVERIFY inside drive returns from that lambda alone. The failure is
    // recorded, but the dialog is still accepted or rejected, and the checks after edit() still
    // run.
    LabelEditor::setExecHook([&](LabelEditor &dialog) {
        dialog.show();
        drive(dialog);
        if (ok)
            dialog.accept();
        else
            dialog.reject();
        return dialog.result();
    });
    // The first four arguments are references into result, so result must outlive the dialog. With
    // single false the dialog opens in its group form, which groupAttributes() covers.
    LabelEditor dialog(result.label, result.justification, result.rotation, result.erase, table(), single, true);
    result.code = dialog.run();
    return result;
}

void TestLabelEditor::cleanup()
{
    // The hook captured locals of edit() by reference, and those are gone once edit() has
    // returned. A dialog run later through the old hook would use dangling references.
    LabelEditor::setExecHook(nullptr);
}

void TestLabelEditor::roundTrip_data()
{
    QTest::addColumn<MPLabel>("label");
    QTest::newRow("one run with escapes") << MPLabel("E = mc\\u2", run("Helvetica", 12, 7));
    // The runs start at 0, 2 and 5. The first and third have the same style but must stay apart,
    // since another run lies between them.
    MPLabel three("ab", run("Helvetica", 12, 7));
    three.addTextRun("cde", run("Symbol", 12, 2));
    three.addTextRun("f", run("Helvetica", 12, 7));
    QTest::newRow("three runs") << three;
    // Four lines, the third of them empty, have to come back as a single run: neither the breaks
    // nor the empty line may split it.
    QTest::newRow("lines in one run") << MPLabel("one\ntwo\n\nfour", run("Times", 14, 1));
    MPLabel styles("bold", run("Times", 10, 7, true));
    styles.addTextRun(" italic", run("Times", 11, 7, false, true));
    styles.addTextRun(" under", run("Times", 12, 7, false, false, true));
    MPStyleRun over = run("Times", 13, 7);
    over.setOverline(true);
    over.setStrikeout(true);
    styles.addTextRun(" over\nstruck", over);
    QTest::newRow("styles and a line break inside a run") << styles;
    // The break is character 5 and belongs to the first run, so the second run starts at 6, the
    // first character of the new line.
    MPLabel breakAtRun("first\n", run("Courier", 9, 7));
    breakAtRun.addTextRun("second", run("Courier", 9, 2));
    QTest::newRow("run starting a line") << breakAtRun;
    // With no characters there is no text that could carry the format, yet the font, size and
    // colour of the one run must survive.
    QTest::newRow("empty text") << MPLabel(run("Times", 18, 2));
}

void TestLabelEditor::roundTrip()
{
    QFETCH(MPLabel, label);
    const Result result = edit(label, [](LabelEditor &) {});
    QCOMPARE(result.code, int(QDialog::Accepted));
    QCOMPARE(result.label.text, label.text);
    QCOMPARE(result.label.getRunCount(), label.getRunCount());
    // The fields are compared one by one before the whole label, so that a failure tells which of
    // them differs.
    for (int i = 0; i < label.getRunCount(); ++i) {
        QCOMPARE(result.label.getStyleRun(i).start, label.getStyleRun(i).start);
        QCOMPARE(result.label.getStyleRun(i).color, label.getStyleRun(i).color);
        QCOMPARE(result.label.getStyleRun(i).font, label.getStyleRun(i).font);
    }
    QVERIFY(result.label == label);
}

void TestLabelEditor::opensShowingRawEscapes()
{
    const MPLabel label("E = mc\\u2", run("Helvetica", 12, 7));
    edit(label, [](LabelEditor &dialog) {
        QCOMPARE(dialog.textEdit()->toPlainText(), QString("E = mc\\u2"));
        QCOMPARE(dialog.windowTitle(), QString("Edit String"));
        // The whole text opens selected.
        QCOMPARE(dialog.textEdit()->textCursor().selectedText(), QString("E = mc\\u2"));
        // A text block iterates over fragments, which are stretches of equal character format. One
        // fragment means that the escape stands in the text like ordinary characters, without a
        // format of its own.
        int fragments = 0;
        for (auto it = dialog.textEdit()->document()->begin().begin(); !it.atEnd(); ++it)
            ++fragments;
        QCOMPARE(fragments, 1);
    });
}

void TestLabelEditor::escapeButtons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("selected");
    QTest::newRow("superscript around a selection") << "x2" << 1 << 2 << "superButton" << "x\\u2\\n" << "\\u2\\n";
    QTest::newRow("subscript around a selection") << "H2O" << 1 << 2 << "subButton" << "H\\d2\\nO" << "\\d2\\n";
    QTest::newRow("alternate font around a selection") << "abc" << 0 << 3 << "altfontButton" << "\\fabc\\n"
                                                       << "\\fabc\\n";
    // Without a selection just the opening escape goes in at the cursor, with no \n to close it.
    QTest::newRow("superscript at the cursor") << "x2" << 1 << 1 << "superButton" << "x\\u2" << "";
    QTest::newRow("subscript at the cursor") << "x2" << 2 << 2 << "subButton" << "x2\\d" << "";
    // The normal button does not wrap. It inserts one \n where the selection starts, here at 1,
    // keeps the selected text and drops the selection.
    QTest::newRow("normal at the selection start") << "abcd" << 1 << 3 << "normalButton" << "a\\nbcd" << "";
    QTest::newRow("normal at the cursor") << "abcd" << 4 << 4 << "normalButton" << "abcd\\n" << "";
}

void TestLabelEditor::escapeButtons()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, button);
    QFETCH(QString, result);
    QFETCH(QString, selected);
    const Result edited = edit(MPLabel(text, run("Helvetica", 12, 7)), [&](LabelEditor &dialog) {
        select(dialog, from, to);
        // The buffer of qPrintable() lives until the end of this full expression, which is long
        // enough because child() finishes with the name inside it.
        QTest::mouseClick(child<QToolButton>(dialog, qPrintable(button)), Qt::LeftButton);
        QCOMPARE(dialog.textEdit()->toPlainText(), result);
        QCOMPARE(dialog.textEdit()->textCursor().selectedText(), selected);
    });
    QCOMPARE(edited.label.text, result);
    // The inserted escapes must take the format of the text around them, or the label would fall
    // into several runs.
    QCOMPARE(edited.label.getRunCount(), 1);
}

void TestLabelEditor::paragraphsBecomeNewlines()
{
    MPLabel label("a", run("Times", 12, 7));
    const Result result = edit(label, [](LabelEditor &dialog) {
        QTextCursor cursor = dialog.textEdit()->textCursor();
        // The text opens selected, so without moving to the end the Return key would replace the
        // "a".
        cursor.movePosition(QTextCursor::End);
        dialog.textEdit()->setTextCursor(cursor);
        QTest::keyClick(dialog.textEdit(), Qt::Key_Return);
        QTextCharFormat format;
        format.setFont(run("Courier", 14, 7).font);
        // With no selection, the format applies to what is typed next. Hence it is set after
        // Return and before the "b".
        dialog.textEdit()->setCurrentCharFormat(format);
        QTest::keyClick(dialog.textEdit(), Qt::Key_B);
    });
    QCOMPARE(result.label.text, QString("a\nb"));
    QCOMPARE(result.label.getRunCount(), 2);
    // The break counts as character 1 and stays with the first run, so the Courier run starts at
    // 2.
    QCOMPARE(result.label.getStyleRun(1).start, 2);
    QCOMPARE(result.label.getStyleRun(0).getFamily(), QString("Times"));
    QCOMPARE(result.label.getStyleRun(1).getFamily(), QString("Courier"));
}

// When no text is left, the label keeps one run with the style of the first: Times 15 bold in
// colour 2, and nothing of the Courier run.
void TestLabelEditor::emptiedLabelKeepsFirstRun()
{
    MPLabel label("abc", run("Times", 15, 2, true));
    label.addTextRun("def", run("Courier", 9, 1));
    const Result result = edit(label, [](LabelEditor &dialog) {
        dialog.textEdit()->selectAll();
        QTest::keyClick(dialog.textEdit(), Qt::Key_Delete);
        QVERIFY(dialog.textEdit()->toPlainText().isEmpty());
    });
    QVERIFY(result.label.text.isEmpty());
    QCOMPARE(result.label.getRunCount(), 1);
    QCOMPARE(result.label.getStyleRun(0).color, short(2));
    QCOMPARE(result.label.getStyleRun(0).font, label.getStyleRun(0).font);
}

void TestLabelEditor::coloursMapBackToIndexes()
{
    MPLabel label("ab", run("Times", 12, 7));
    label.addTextRun("cd", run("Times", 12, 41));
    const Result result = edit(label, [](LabelEditor &dialog) {
        // A colour from elsewhere, not in the table.
        select(dialog, 0, 1);
        QTextCharFormat format;
        // Merging touches the foreground alone. The font must stay Times 12, or the first
        // character could not join the run after it once its colour has become 7.
        format.setForeground(QColor(1, 2, 3));
        dialog.textEdit()->mergeCurrentCharFormat(format);
    });
    // The stray colour becomes 7 and so joins the run after it.
    QCOMPARE(result.label.getRunCount(), 2);
    QCOMPARE(result.label.getStyleRun(0).color, short(7));
    // The colour of 41 stands first at 30 in the table.
    QCOMPARE(result.label.getStyleRun(1).color, short(30));
    QCOMPARE(result.label.getStyleRun(1).start, 2);
}

void TestLabelEditor::mixedSizesShowNoneAndChooseAll()
{
    MPLabel label("ab", run("Times", 10, 7));
    label.addTextRun("cd", run("Times", 12, 7));
    const Result result = edit(label, [](LabelEditor &dialog) {
        select(dialog, 0, 4);
        auto *sizes = child<FontSizeCombo>(dialog, "sizeCombo");
        // The selection covers sizes 10 and 12, and the combo reports that it has no single size
        // as -1 with empty text.
        QCOMPARE(sizes->fontSize(), -1);
        QVERIFY(sizes->currentText().isEmpty());
        sizes->chooseFontSize(14);
        // Characters 1 to 3 lie across the old run boundary at 2, so a size of 14 here shows that
        // both runs took the change. As size was their one difference, they come back as one run.
        select(dialog, 1, 3);
        QCOMPARE(sizes->fontSize(), 14);
    });
    QCOMPARE(result.label.getRunCount(), 1);
    QCOMPARE(result.label.getStyleRun(0).getPointSize(), 14);
    QCOMPARE(result.label.text, QString("abcd"));
}

// The codes seen here are 0 for left, 1 for right and 2 for centred. The dialog opens with 1, so
// the lines must start right-aligned, and the centre button must change both lines.
void TestLabelEditor::alignment()
{
    const Result result = edit(MPLabel("one\ntwo", run("Times", 12, 7)), [](LabelEditor &dialog) {
        for (QTextBlock block = dialog.textEdit()->document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.blockFormat().alignment().testFlag(Qt::AlignRight));
        auto *right = child<QToolButton>(dialog, "rightButton");
        // QIcon has no equality operator, so both icons are rendered at the same size and their
        // images compared.
        QCOMPARE(right->icon().pixmap(24, 26).toImage(), GetMPIcon(MPIcons::IconId(60)).pixmap(24, 26).toImage());
        QTest::mouseClick(child<QToolButton>(dialog, "centerButton"), Qt::LeftButton);
        for (QTextBlock block = dialog.textEdit()->document()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.blockFormat().alignment().testFlag(Qt::AlignHCenter));
    }, true, 1);
    QCOMPARE(result.justification, 2);
    QCOMPARE(edit(MPLabel("x", run("Times", 12, 7)), [](LabelEditor &) {}, true, 2).justification, 2);
    // This starts from 1, since starting from 0 would give the expected result even if the key did
    // nothing.
    QCOMPARE(edit(MPLabel("x", run("Times", 12, 7)), [](LabelEditor &dialog) {
                 QTest::keyClick(dialog.textEdit(), Qt::Key_L, Qt::ControlModifier);
             }, true, 1).justification, 0);
}

void TestLabelEditor::rotationKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QString>("shown");
    // The rotation counts quarter turns, while the digits run downwards: 0, 9, 8 and 7 stand for
    // 0, 1, 2 and 3 turns.
    QTest::newRow("Command-0") << int(Qt::Key_0) << 0 << QString::fromUtf8("0°");
    QTest::newRow("Command-9") << int(Qt::Key_9) << 1 << QString::fromUtf8("90°");
    QTest::newRow("Command-8") << int(Qt::Key_8) << 2 << QString::fromUtf8("180°");
    QTest::newRow("Command-7") << int(Qt::Key_7) << 3 << QString::fromUtf8("270°");
}

void TestLabelEditor::rotationKeys()
{
    QFETCH(int, key);
    QFETCH(int, rotation);
    QFETCH(QString, shown);
    const Result result = edit(MPLabel("x", run("Times", 12, 7)), [&](LabelEditor &dialog) {
        QTest::keyClick(dialog.textEdit(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(child<QComboBox>(dialog, "rotationCombo")->currentText(), shown);
        // The shortcut must not also type its digit into the text. The dialog starts at rotation 2
        // when 0 is expected, and at 0 otherwise, so the key has a change to make in each row.
        QCOMPARE(dialog.textEdit()->toPlainText(), QString("x"));
    }, true, 0, rotation == 0 ? 2 : 0);
    QCOMPARE(result.rotation, rotation);
}

void TestLabelEditor::styleButtonsAndKeys()
{
    MPLabel label("abcd", run("Times", 12, 7));
    const Result result = edit(label, [](LabelEditor &dialog) {
        select(dialog, 0, 2);
        QTest::mouseClick(child<QToolButton>(dialog, "boldButton"), Qt::LeftButton);
        // The second half gets italic, underline and colour through a key, a button and the colour
        // well. The checks below also make sure that bold stayed in the first half.
        select(dialog, 2, 4);
        QTest::keyClick(dialog.textEdit(), Qt::Key_I, Qt::ControlModifier);
        QTest::mouseClick(child<QToolButton>(dialog, "underlineButton"), Qt::LeftButton);
        child<PlotColorWell>(dialog, "colorWell")->chooseColor(2);
        child<QCheckBox>(dialog, "eraseBackground")->setChecked(true);
    });
    QCOMPARE(result.label.getRunCount(), 2);
    QVERIFY(result.label.getStyleRun(0).isBold());
    QVERIFY(!result.label.getStyleRun(0).isItalic());
    QCOMPARE(result.label.getStyleRun(0).color, short(7));
    QVERIFY(result.label.getStyleRun(1).isItalic());
    QVERIFY(result.label.getStyleRun(1).isUnderline());
    QVERIFY(!result.label.getStyleRun(1).isBold());
    QCOMPARE(result.label.getStyleRun(1).color, short(2));
    QVERIFY(result.erase);

    // The styled label goes through a second dialog, where Command-P must clear the styles over
    // the whole selection. The last run is found by its count, so the check holds whether or not
    // the runs have merged.
    const Result plain = edit(result.label, [](LabelEditor &dialog) {
        dialog.textEdit()->selectAll();
        QTest::keyClick(dialog.textEdit(), Qt::Key_P, Qt::ControlModifier);
    });
    QVERIFY(!plain.label.getStyleRun(0).isBold());
    QVERIFY(!plain.label.getStyleRun(plain.label.getRunCount() - 1).isItalic());
    QVERIFY(!plain.label.getStyleRun(plain.label.getRunCount() - 1).isUnderline());
}

// edit() would call accept() itself and hide whether Shift-Return does, so the dialog is shown
// directly. A plain Return must break the line and leave the dialog open. The label already holds
// "ab\nc" while the dialog object still exists, so accepting is what writes it.
void TestLabelEditor::shiftReturnAccepts()
{
    MPLabel label("ab", run("Times", 12, 7));
    int justification = 0, rotation = 0;
    bool erase = false;
    LabelEditor dialog(label, justification, rotation, erase, table(), true, true);
    dialog.show();
    placeCursor(dialog, 2);
    QTest::keyClick(dialog.textEdit(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(dialog.textEdit(), Qt::Key_C);
    QTest::keyClick(dialog.textEdit(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(label.text, QString("ab\nc"));
}

void TestLabelEditor::wheelLeavesListsAlone()
{
    const Result result = edit(MPLabel("x", run("Times", 12, 7)), [](LabelEditor &dialog) {
        auto *rotations = child<QComboBox>(dialog, "rotationCombo");
        // One notch of -120 asks for the next entry. The list stands at 0 and has entries after
        // it, so a combo that followed the wheel would move to 1; turning the other way would show
        // nothing. sendEvent() delivers the event before it returns.
        QWheelEvent wheel(QPointF(5, 5), rotations->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(rotations, &wheel);
        QCOMPARE(rotations->currentIndex(), 0);
    });
    QCOMPARE(result.rotation, 0);
}

// With single false the text is locked, and style changes apply to both runs without a selection.
// Font, size and bold become equal, but the colours 7 and 2 are kept, which is why there are still
// two runs.
void TestLabelEditor::groupAttributes()
{
    MPLabel label("ab", run("Times", 12, 7));
    label.addTextRun("cd", run("Courier", 10, 2));
    const Result result = edit(label, [](LabelEditor &dialog) {
        QCOMPARE(dialog.windowTitle(), QString("Edit Group Attributes"));
        QVERIFY(dialog.textEdit()->isReadOnly());
        QCOMPARE(dialog.textEdit()->textInteractionFlags(), Qt::NoTextInteraction);
        for (const char *name : {"normalButton", "superButton", "subButton", "altfontButton"})
            QVERIFY(!child<QToolButton>(dialog, name)->isEnabled());
        QTest::keyClick(dialog.textEdit(), Qt::Key_U, Qt::ControlModifier);
        // A plain letter must not reach the text, which is checked to be "abcd" at the end.
        QTest::keyClick(dialog.textEdit(), Qt::Key_Z);
        QTest::mouseClick(child<QToolButton>(dialog, "boldButton"), Qt::LeftButton);
        child<FontSizeCombo>(dialog, "sizeCombo")->chooseFontSize(20);
        child<RecentFontComboBox>(dialog, "fontComboBox")->chooseFontFamily("Helvetica");
    }, true, 0, 0, false, false);
    QCOMPARE(result.label.text, QString("abcd"));
    QCOMPARE(result.label.getRunCount(), 2);
    for (int i = 0; i < 2; ++i) {
        QVERIFY(result.label.getStyleRun(i).isBold());
        QCOMPARE(result.label.getStyleRun(i).getPointSize(), 20);
        QCOMPARE(result.label.getStyleRun(i).getFamily(), QString("Helvetica"));
    }
    QCOMPARE(result.label.getStyleRun(1).color, short(2));
}

void TestLabelEditor::cancelChangesNothing()
{
    // m_geometry outlives a dialog, and this accepted edit makes sure that it holds something. The
    // cancelled dialog below is given another size, which must not replace the stored one.
    edit(MPLabel("keep", run("Times", 12, 7)), [](LabelEditor &dialog) { dialog.resize(611, 287); });
    const QByteArray stored = LabelEditor::m_geometry;
    QVERIFY(!stored.isEmpty());
    MPLabel label("abc", run("Times", 12, 7));
    label.addTextRun("def", run("Courier", 9, 2));
    const Result result = edit(label, [](LabelEditor &dialog) {
        dialog.resize(400, 300);
        dialog.textEdit()->selectAll();
        QTest::keyClick(dialog.textEdit(), Qt::Key_X);
        QTest::mouseClick(child<QToolButton>(dialog, "centerButton"), Qt::LeftButton);
        QTest::keyClick(dialog.textEdit(), Qt::Key_9, Qt::ControlModifier);
        child<QCheckBox>(dialog, "eraseBackground")->setChecked(true);
    }, false, 1, 3, false);
    // The lambda changed text, justification (1 to 2), rotation (3 to 1) and the erase flag. Each
    // start value differs from what the lambda chose, so a value that leaked through Cancel would
    // show.
    QCOMPARE(result.code, int(QDialog::Rejected));
    QVERIFY(result.label == label);
    QCOMPARE(result.justification, 1);
    QCOMPARE(result.rotation, 3);
    QCOMPARE(result.erase, false);
    QCOMPARE(LabelEditor::m_geometry, stored);
}

// Q_OBJECT is used in a .cpp here, so the moc output has to be included below, after the class is
// complete.
MP_TEST_MAIN(TestLabelEditor)
#include "tst_labeleditor.moc"
