/*
 * Runs small calculator programs and answers the input, prompt and results dialogs they open.
 * runWithDialogs() installs a hook, starts the program and returns once it has ended; the hook
 * reads and fills the dialog and copies what it saw into locals of the test, which are compared
 * afterwards. Values travel through the calculator's numbered memories, and the alpha memories of
 * the same numbers supply labels. Calculator, number settings and clipboard are shared by the
 * tests, so init() and cleanup() put much of that state back.
 */
#include "MacroCalcTestSupport.h"

#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "core/DataStreams.h"
#include "formulaui/ProgramDialogs.h"
#include "richtext/MPTable.h"
#include "richtext/MPTableForms.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>

namespace {
// Finds the first table at the top level of the results document, or nullptr if there is none. The
// dialog must have a text edit named "results", since the pointer is used unchecked.
QTextTable *tableOf(QDialog &dialog)
{
    const QTextDocument *document = dialog.findChild<QTextEdit *>(QStringLiteral("results"))->document();
    for (QTextFrame *frame : document->rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    }
    return nullptr;
}

// Selects from the first to the last position in the cell, which leaves out the cell borders. An
// empty cell gives an empty string.
QString cellText(QTextTable *table, int row, int column)
{
    const QTextTableCell cell = table->cellAt(row, column);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// Lists the fields in use as "label=value", for example "m0=1.00000". Label and edit must be shown
// or hidden together; a pair that disagrees appears as "mismatch" and spoils the comparison.
QStringList visibleFields(QDialog &dialog)
{
    QStringList texts;
    for (int i = 1; i <= 6; ++i) {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edit%1").arg(i));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("label%1").arg(i));
        // isVisibleTo() tells whether a widget would show if the dialog did, so this works before
        // the dialog is on screen, where isVisible() would be false throughout.
        if (edit->isVisibleTo(&dialog) != label->isVisibleTo(&dialog))
            texts << QStringLiteral("mismatch");
        else if (edit->isVisibleTo(&dialog))
            texts << label->text() + QLatin1Char('=') + edit->text();
    }
    return texts;
}
} // namespace

// The input, prompt and results dialogs of running programs, run by real
// programs through the calculator window.
class TestProgramDialogs : public QObject
{
    Q_OBJECT
    MacroCalculator *window = nullptr;
    // Takes the pictures grabbed from the dialogs and those copied to the clipboard.
    QTemporaryDir folder;

    // Runs the program on a one-row data window with the hook answering its dialogs.
    bool runWithDialogs(const QString &program, const DataDialogRunner::Hook &hook)
    {
        // Not while the lamp of the last run is still lit.
        if (!QTest::qWaitFor([this] { return !window->isRunActive(); }))
            return true;
        // init() closes all data windows, and without one the dialogs do not open, so a window has
        // to exist before the program starts.
        makeDataWindow({1.0});
        theCalculator().setProgram(programOf(program));
        DataDialogRunner::setHook(hook);
        // True means failure, which includes a dialog that was cancelled. The early return above
        // gives the same value without having run the program.
        const bool failed = window->runCalcProgram(0);
        // The hook usually holds references to locals of the calling test, so it must not outlive
        // this run.
        DataDialogRunner::setHook(nullptr);
        return failed;
    }

private slots:
    void initTestCase()
    {
        keepPicturesWhenAsked(folder);
        window = calculatorWindow();
        QVERIFY(window);
    }

    void init()
    {
        closeAllDataWindows();
        resetCalculator(window);
        // Labels left by an earlier test would change what the dialogs show: a leftover "m0", for
        // instance, would add a label column to a results table expected to have none.
        for (int n = 0; n < Calculator::AlphaMemoryCount; ++n)
            theCalculator().setAlphaMemory(n, QString());
        // The lamp of a finished run may still be lit for a while, and a new run has to wait for
        // it.
        QTRY_VERIFY(!window->isRunActive());
    }

    void cleanup()
    {
        // Also runs after a failed check, when the rest of the test was skipped, so neither a hook
        // nor a changed setting reaches the next test.
        DataDialogRunner::setHook(nullptr);
        closeAllDataWindows();
        GetNumberSettings().decimalComma = false;
        MPApplication::instance()->miscSettings().macroResultsDataOnly = false;
    }

    // Asks for eight values although the dialog has six fields. Memories 0 to 5 take the typed 10
    // to 60, while 6 and 7 keep their 7 and 8.
    void inputShowsAtMostSixFields()
    {
        for (int n = 0; n < 8; ++n) {
            theCalculator().setMemory(n, n + 1);
            theCalculator().setAlphaMemory(n, QStringLiteral("m%1").arg(n));
        }
        QStringList fields;
        QString title;
        const bool failed = runWithDialogs(QStringLiteral("\"Values\"\ninpt 8"), [&](QDialog &dialog) {
            QVERIFY(qobject_cast<CProgInput *>(&dialog));
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Prompt"));
            title = dialog.findChild<QLabel *>(QStringLiteral("title"))->text();
            // Read before the fields are overwritten below, so this holds the values offered by
            // the program.
            fields = visibleFields(dialog);
            for (int i = 1; i <= 6; ++i)
                dialog.findChild<QLineEdit *>(QStringLiteral("edit%1").arg(i))->setText(QString::number(10 * i));
            dialog.show();
            grabToFile(&dialog, folder.path(), QStringLiteral("input"));
            dialog.accept();
        });
        QVERIFY(!failed);
        QCOMPARE(title, QStringLiteral("Values"));
        QCOMPARE(fields, (QStringList{"m0=1.00000", "m1=2.00000", "m2=3.00000", "m3=4.00000", "m4=5.00000",
                                      "m5=6.00000"}));
        for (int n = 0; n < 6; ++n)
            QCOMPARE(theCalculator().getMemory(n), 10.0 * (n + 1));
        QCOMPARE(theCalculator().getMemory(6), 7.0);
        QCOMPARE(theCalculator().getMemory(7), 8.0);
    }

    void inputWithoutFieldsShowsTheTitle()
    {
        // Starts with a marker, so an empty list at the end proves that the dialog was opened and
        // had no fields.
        QStringList fields{QStringLiteral("not asked")};
        QVERIFY(!runWithDialogs(QStringLiteral("\"Nothing\"\ninpt 0"), [&](QDialog &dialog) {
            fields = visibleFields(dialog);
            dialog.accept();
        }));
        QCOMPARE(fields, QStringList());
    }

    void fieldEntries_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // What memory 0 holds afterwards. It starts at 2.5, so a refused entry is expected to
        // leave 2.5.
        QTest::addColumn<double>("stored");
        QTest::newRow("input number and unit") << "inpt 1" << false << "3.5 m" << true << 3.5;
        QTest::newRow("input empty") << "inpt 1" << false << "" << true << 0.0;
        QTest::newRow("input letters refused") << "inpt 1" << false << "abc" << false << 2.5;
        QTest::newRow("input decimal comma") << "inpt 1" << true << "1,25" << true << 1.25;
        // Without the decimal comma setting a comma merely groups digits, so "1,25" reads as 125.
        // With the setting on, the same text is 1.25.
        QTest::newRow("input comma as group separator") << "inpt 1" << false << "1,25" << true << 125.0;
        QTest::newRow("prompt number and unit") << "prmt 0" << false << "3.5 m" << true << 3.5;
        QTest::newRow("prompt empty") << "prmt 0" << false << "" << true << 0.0;
        QTest::newRow("prompt letters refused") << "prmt 0" << false << "abc" << false << 2.5;
        QTest::newRow("prompt decimal comma") << "prmt 0" << true << "1,25" << true << 1.25;
    }

    // Puts the same entries through the input and the prompt dialog, which must agree on units,
    // empty fields and refusals. An empty field counts as 0, not as "unchanged".
    void fieldEntries()
    {
        QFETCH(QString, command);
        QFETCH(bool, comma);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, stored);
        theCalculator().setMemory(0, 2.5);
        theCalculator().setAlphaMemory(0, QStringLiteral("length"));
        GetNumberSettings().decimalComma = comma;
        QString shown;
        bool firstAccept = false;
        QString selected;
        int beeps = 0;
        // The quoted first line of the program becomes the title; the command under test follows
        // on its own line.
        const bool failed = runWithDialogs(QStringLiteral("\"Size\"\n") + command, [&](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(command.startsWith(QLatin1String("inpt"))
                                                           ? QStringLiteral("edit1")
                                                           : QStringLiteral("valueEdit"));
            QVERIFY(edit);
            shown = edit->text();
            edit->setText(typed);
            // Remembers the running count, which is turned into the number of beeps caused by
            // accept() a few lines below.
            beeps = GetBeepCount();
            dialog.accept();
            // accept() may refuse the entry, so the result has to be read before the reject()
            // below can settle it.
            firstAccept = dialog.result() == QDialog::Accepted;
            selected = edit->selectedText();
            beeps = GetBeepCount() - beeps;
            // A refused entry keeps the dialog, which Cancel still closes.
            if (!firstAccept)
                dialog.reject();
        });
        QCOMPARE(shown, comma ? QStringLiteral("2,50000") : QStringLiteral("2.50000"));
        QCOMPARE(firstAccept, accepted);
        // A refused entry ends in Cancel here, and cancelling makes the whole run fail.
        QCOMPARE(failed, !accepted);
        QCOMPARE(theCalculator().getMemory(0), stored);
        QCOMPARE(beeps, accepted ? 0 : 1);
        // After a refusal the whole entry is selected, so that typing again replaces it.
        if (!accepted)
            QCOMPARE(selected, typed);
    }

    void promptShowsTitleAndDescription()
    {
        // For a prompt the alpha memory is the question itself, and the memory of the same number,
        // here 3, receives the answer.
        theCalculator().setAlphaMemory(3, QStringLiteral("How many rows?"));
        theCalculator().setMemory(3, 4);
        QString title, description;
        QVERIFY(!runWithDialogs(QStringLiteral("\"Rows\"\nprmt 3"), [&](QDialog &dialog) {
            QVERIFY(qobject_cast<CProgPrompt *>(&dialog));
            title = dialog.findChild<QLabel *>(QStringLiteral("promptTitle"))->text();
            description = dialog.findChild<QLabel *>(QStringLiteral("promptDescription"))->text();
            dialog.findChild<QLineEdit *>(QStringLiteral("valueEdit"))->setText(QStringLiteral("12"));
            dialog.accept();
        }));
        QCOMPARE(title, QStringLiteral("Rows"));
        QCOMPARE(description, QStringLiteral("How many rows?"));
        QCOMPARE(theCalculator().getMemory(3), 12.0);
    }

    void resultsTable_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("cells"); // row by row, "|" between columns
        QTest::addColumn<int>("titleSpan");
        // Without labels the table has one column, with the title in the first row and the values
        // below it.
        QTest::newRow("no labels") << "" << QStringList{"Res", "1.5", "2.5", "3"} << 1;
        // A single label is enough to add a column for all rows. It stands beside its own value,
        // here memory 1, and the title spans both columns.
        QTest::newRow("one label") << "b" << QStringList{"Res|", "|1.5", "b|2.5", "|3"} << 2;
    }

    void resultsTable()
    {
        QFETCH(QString, label);
        QFETCH(QStringList, cells);
        QFETCH(int, titleSpan);
        theCalculator().setMemory(0, 1.5);
        theCalculator().setMemory(1, 2.5);
        theCalculator().setMemory(2, 3);
        theCalculator().setAlphaMemory(1, label);
        QStringList seen;
        int span = 0;
        int titleWeight = 0;
        QString windowTitle;
        QVERIFY(!runWithDialogs(QStringLiteral("\"Res\"\nview 3"), [&](QDialog &dialog) {
            QVERIFY(qobject_cast<CProgView *>(&dialog));
            windowTitle = dialog.windowTitle();
            QTextTable *table = tableOf(dialog);
            QVERIFY(table);
            for (int row = 0; row < table->rows(); ++row) {
                QStringList columns;
                // A merged title cell is returned for each column it covers. Only column 0 is
                // read, so the row comes out as "Res|" and not as "Res|Res".
                for (int column = 0; column < table->columns(); ++column)
                    columns << (row == 0 && column > 0 && table->cellAt(0, 0).columnSpan() > 1
                                    ? QString()
                                    : cellText(table, row, column));
                seen << columns.join(QLatin1Char('|'));
            }
            span = table->cellAt(0, 0).columnSpan();
            titleWeight = table->cellAt(0, 0).firstCursorPosition().charFormat().fontWeight();
            if (!label.isEmpty()) {
                dialog.show();
                grabToFile(&dialog, folder.path(), QStringLiteral("results"));
            }
            dialog.accept();
        }));
        QCOMPARE(windowTitle, QStringLiteral("Macro Results"));
        QCOMPARE(seen, cells);
        QCOMPARE(span, titleSpan);
        QCOMPARE(titleWeight, 75);
    }

    void clipboardCopy_data()
    {
        QTest::addColumn<bool>("dataOnly");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // Tells whether a picture is expected on the clipboard; the table record is expected in
        // the same cases.
        QTest::addColumn<bool>("image");
        // Data only leaves out title and label even though memory 1 has one, and copies just the
        // values, one per line.
        QTest::newRow("data only") << true << "b" << "1.5\n0.333333333333333\n3" << false;
        QTest::newRow("no labels") << false << "" << "Res\n1.5\n0.333333333333333\n3" << true;
        QTest::newRow("labels") << false << "b" << "Res\t\n\t1.5\nb\t0.333333333333333\n\t3" << true;
    }

    void clipboardCopy()
    {
        QFETCH(bool, dataOnly);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, image);
        theCalculator().setMemory(0, 1.5);
        // One third has no short decimal form, so it shows that the clipboard gets 15 digits.
        theCalculator().setMemory(1, 1.0 / 3.0);
        theCalculator().setMemory(2, 3);
        theCalculator().setAlphaMemory(1, label);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(!runWithDialogs(QStringLiteral("\"Res\"\nview 3"), [&](QDialog &dialog) {
            // Ticked before the click, because the state of the box decides what is copied.
            // Rejecting afterwards does not take the copy back.
            dialog.findChild<QCheckBox *>(QStringLiteral("dataOnly"))->setChecked(dataOnly);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("toClipboard")), Qt::LeftButton);
            dialog.reject();
        }));
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text().toUtf8(), text.toUtf8());
        QCOMPARE(data->hasImage(), image);
        // The table record holds the cells of the text, dressed as the
        // results table: a bold title corner and centred values.
        const QString kind = GetConstDataStreams().tableCellsMime;
        QCOMPARE(data->hasFormat(kind), image);
        if (image) {
            QByteArray bytes = data->data(kind);
            const MPTable table = readTableFromBuffer(bytes);
            // One row per text line: three line breaks make four rows, the title and three values.
            QCOMPARE(table.getRows(), int(text.count(QLatin1Char('\n'))) + 1);
            QCOMPARE(table.getColumns(), label.isEmpty() ? 1 : 2);
            QCOMPARE(table.getCellStyle(0, 0).textStyle, 1);
            QCOMPARE(table.getCellStyle(0, 0).hLineStyle, 8);
            if (table.getColumns() == 2)
                QCOMPARE(table.getCellStyle(1, 1).textAlignment, 1);
            // Both sides are trimmed because the title line of the labelled text ends in a tab,
            // left by its empty second column.
            QCOMPARE(getMPTableAsText(table, false).split(QLatin1Char('\n')).first().trimmed(),
                     text.split(QLatin1Char('\n')).first().trimmed());
        }
        if (image) {
            const QImage picture = qvariant_cast<QImage>(data->imageData());
            QVERIFY(picture.width() > 20 && picture.height() > 20);
            // A white picture with dark writing on it.
            int white = 0;
            int ink = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QColor colour = picture.pixelColor(x, y);
                    // Only pure white counts as background, and only clearly dark pixels as ink.
                    // The grey edges of smoothed letters fall in neither group.
                    white += colour == QColor(Qt::white) ? 1 : 0;
                    ink += colour.lightness() < 100 ? 1 : 0;
                }
            }
            // More than half must be white and something must be dark, so neither a blank picture
            // nor a mostly black one passes.
            QVERIFY(white > picture.width() * picture.height() / 2);
            QVERIFY(ink > 0);
            picture.save(folder.filePath(QStringLiteral("copied-%1.png").arg(label.isEmpty())));
        }
    }

    // With no values and the title left out there is nothing to copy. The old clipboard text must
    // then survive and not be replaced by an empty one.
    void dataOnlyWithoutValuesLeavesTheClipboard()
    {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QVERIFY(!runWithDialogs(QStringLiteral("\"Res\"\nview 0"), [&](QDialog &dialog) {
            dialog.findChild<QCheckBox *>(QStringLiteral("dataOnly"))->setChecked(true);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("toClipboard")), Qt::LeftButton);
            dialog.accept();
        }));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void dataOnlyFlagIsKeptOnOkOnly_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("kept");
        QTest::newRow("ok") << true << true;
        QTest::newRow("escape") << false << false;
    }

    // The box is ticked in both rows, but only OK may write it to the settings. cleanup() clears
    // the setting, so each run has to start with the box unticked.
    void dataOnlyFlagIsKeptOnOkOnly()
    {
        QFETCH(bool, ok);
        QFETCH(bool, kept);
        bool startedChecked = true;
        QVERIFY(!runWithDialogs(QStringLiteral("\"Res\"\nview 1"), [&](QDialog &dialog) {
            auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("dataOnly"));
            startedChecked = box->isChecked();
            box->setChecked(true);
            if (ok)
                QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
            else
                dialog.reject();
        }));
        QVERIFY(!startedChecked);
        QCOMPARE(MPApplication::instance()->miscSettings().macroResultsDataOnly, kept);
    }

    // Opens the results twice, first with one value and then with nine. The second window must
    // appear where the first was left, yet be sized for its own contents.
    void resultsKeepTheirPlaceButNotTheirSize()
    {
        QPoint placed;
        QSize small;
        QVERIFY(!runWithDialogs(QStringLiteral("\"Res\"\nview 1"), [&](QDialog &dialog) {
            dialog.show();
            dialog.move(140, 90);
            placed = dialog.pos();
            small = dialog.size();
            // The size is noted before this stretch, so that the second window can be compared
            // with the natural size of the first.
            dialog.resize(dialog.width() + 200, dialog.height() + 200);
            dialog.accept();
        }));
        QPoint again;
        QSize larger;
        QVERIFY(!runWithDialogs(QStringLiteral("\"Res\"\nview 9"), [&](QDialog &dialog) {
            again = dialog.pos();
            larger = dialog.size();
            dialog.accept();
        }));
        // Up to the window frame, which the offscreen platform adds on restoring.
        QVERIFY2((again - placed).manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2").arg(again.x()).arg(again.y())));
        // Nine values make the window taller than one; the stretched size was not kept.
        QVERIFY(larger.height() > small.height());
        // The height may grow with the nine values but has an upper limit. The width is the
        // sharper test: a remembered stretch would make it 200 larger.
        QVERIFY(larger.height() < small.height() + 200 + 9 * 40);
        QCOMPARE(larger.width(), small.width());
    }

    // Calls the services directly with no data window. Both must return false without opening a
    // dialog, and the prompt must leave its value at 2.0.
    void noDataWindowMeansNoDialog()
    {
        ProgramDialogServices services;
        QVector<double> values{1.0};
        double value = 2.0;
        bool opened = false;
        // Refers to a local variable; cleanup() removes the hook after the test.
        DataDialogRunner::setHook([&opened](QDialog &) { opened = true; });
        QVERIFY(!services.inputValues(nullptr, QStringLiteral("t"), {}, values));
        QVERIFY(!services.promptValue(nullptr, QStringLiteral("t"), QStringLiteral("m"), value));
        QVERIFY(!opened);
        QCOMPARE(value, 2.0);
    }
};

MP_TEST_MAIN(TestProgramDialogs)
#include "tst_programdialogs.moc"
