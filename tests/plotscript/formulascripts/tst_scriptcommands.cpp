/*
 * Runs whole scripts through the section commands and then checks the windows, files, clipboard
 * and recorded messages. Sections work on the front windows and resolve file names against the
 * reference folder, which is set to the fixture's temporary folder before each test. The fixture's
 * hooks answer message boxes with OK, open dialogs with dialogAnswer, and save dialogs with a
 * cancel. runFormulaScript returns true on failure, so a QVERIFY without a negation expects the
 * script to stop. The export settings tests leave out the script reader and hand their text
 * straight to the plot script parser.
 */
#include "shell/DataDialogRunner.h"
#include "ScriptTestSupport.h"

#include "shell/FileSettings.h"
#include "core/Accessors.h"
#include "formula/FormulaRunners.h"
#include "plotscript/FormulaScript.h"
#include "docfiles/OpenDocuments.h"
#include "plotscript/FormulaScriptCommands.h"
#include "plotscript/PlotScriptParser.h"
#include "support/MPTestMain.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

Q_DECLARE_METATYPE(DataTableCellRange)
Q_DECLARE_METATYPE(FileTypes::FileTypeId)

namespace {
// The range of a new data window. Several scripts here put a valid selection after a section that
// must fail; this range at the end shows that the script stopped in between.
const DataTableCellRange untouched(0, 0, 0, 0);

// Builds the message a user should see. With no arg the %1 stays in the text, and
// plotScriptSyntaxErrorShowsWhere relies on that to find where the fixed part ends.
QString errorText(ErrorStrings::ErrorStringId id, const QString &arg = QString())
{
    const QString text = MPApplication::instance()->getErrorString(id);
    // replace() changes the string it is called on, so it works on a copy of the const text.
    return arg.isNull() ? text : QString(text).replace(QLatin1String("%1"), arg);
}

// Fills rows 0 to rows - 1 of the first columns with row * 10 + column.
void fillCells(DataWindow *window, int rows, int columns)
{
    // Row 3 of column 1 gets 31, for example. With fewer than ten columns each value names its own
    // cell, so a test can tell where a moved value came from.
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            window->setDataValueFM(row, column, row * 10 + column);
}
} // namespace

// The section commands, run through whole scripts as a user writes them.
class tst_ScriptCommands : public QObject, protected ScriptTestFixture
{
    Q_OBJECT

    QString inFolder(const QString &name) const { return QDir(folder.path()).filePath(name); }

    // Returns the full path, or an empty string if the file could not be opened or written
    // completely. It creates no folders, so the parent of name must exist.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(inFolder(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        // The QFile closes on return, which flushes the bytes to disk before a script reads the
        // file.
        return file.fileName();
    }

private slots:
    // Besides the hooks, setUpScriptCase installs the start-up services and the fault catcher, and
    // saves the user's reference folder for cleanupTestCase to put back. It returns false if the
    // temporary folder could not be created, which ends the run here.
    void initTestCase() { QVERIFY(setUpScriptCase()); }
    // This resets windows, messages and the reference folder, but does not empty the temporary
    // folder: a file that one test writes is still there for the tests after it.
    void init() { setUpScriptTest(); }
    void cleanup() { checkNoFaults(); }
    void cleanupTestCase() { tearDownScriptCase(); }

    // ---- reference folder

    void setDirectory_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("expected"); // relative to the temporary folder
        // "ABS:" is a marker for the test function, which puts the path of the temporary folder in
        // its place.
        QTest::newRow("absolute") << "ABS:sub" << "sub";
        QTest::newRow("relative to the current folder") << "sub" << "sub";
        QTest::newRow("nested relative") << "sub/deeper" << "sub/deeper";
    }

    void setDirectory()
    {
        QFETCH(QString, directory);
        QFETCH(QString, expected);
        // The folders must exist before the script runs, since the section refuses a missing one.
        // mkpath also succeeds when an earlier row has already made them.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("sub/deeper")));
        // mid(4) drops the marker: "ABS:sub" becomes "sub" and then the full path of that folder.
        if (directory.startsWith(QLatin1String("ABS:")))
            directory = inFolder(directory.mid(4));
        const QString script = QStringLiteral("#SET_DIRECTORY\ndirectory \"%1\"\n#END\n").arg(directory);
        QVERIFY(!runFormulaScript(script, 0, true, true));
        QCOMPARE(QFileInfo(GetFileSettings().scriptRefFolder), QFileInfo(inFolder(expected)));
        QVERIFY(messages.isEmpty());
    }

    // A refused folder stops the script: later sections would resolve their
    // paths against the old folder. The message shows even without the
    // report flag, and a path that looks like markup is shown as written.
    void setDirectoryToMissingFolderFails_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("directory");
        QTest::newRow("reporting") << true << "missing";
        QTest::newRow("not reporting") << false << "missing";
        // The hook turns rich text into what a reader would see. If the path were taken as markup,
        // its tags would vanish from the recorded message and the comparison with the plain text
        // would fail.
        QTest::newRow("markup in the path") << true << "<b>x</b> & <i>y";
        // The path exists, so a check for existence alone would let it through.
        QTest::newRow("a file, not a folder") << true << "plain.txt";
    }

    void setDirectoryToMissingFolderFails()
    {
        QFETCH(bool, report);
        QFETCH(QString, directory);
        // Written for each row, though only the last one names it; the other rows name folders
        // that do not exist.
        QVERIFY(!writeFile(QStringLiteral("plain.txt"), "x").isEmpty());
        DataWindow *window = newDataWindow();
        // The selection section at the end is the probe: if the script went on after the refusal,
        // the window's range would change to (1, 1, 2, 2).
        const QString script =
            QStringLiteral("#SET_DIRECTORY\ndirectory \"%1\"\n#END\n#SELECTION\n1 2 1 2\n#END\n").arg(directory);
        QVERIFY(runFormulaScript(script, 0, true, report));
        QCOMPARE(messages, QStringList{errorText(ErrorStrings::Err97, directory)});
        // Compared as strings: the setting must still be exactly what setUpScriptTest stored.
        QCOMPARE(GetFileSettings().scriptRefFolder, folder.path());
        QCOMPARE(window->getSelectionRange(), untouched);
    }

    // ---- selections

    void clearData()
    {
        DataWindow *window = newDataWindow();
        fillCells(window, 5, 2);
        // Rows 1 to 2 of column 0 only; column 1 is filled as well, to show that the neighbour
        // keeps its cells.
        QVERIFY(!runFormulaScript(QStringLiteral("#CLEARDATA\n1 2 0 0\n#END"), 0, true, true));
        const DataColumnPtr first = window->getColumn(0);
        const DataColumnPtr second = window->getColumn(1);
        for (int row = 0; row < 5; ++row) {
            // Rows 1 and 2 must be empty, rows 0, 3 and 4 still filled.
            QCOMPARE(first->isFilled(row), row < 1 || row > 2);
            QVERIFY(second->isFilled(row));
        }
        // Row 3 still holds 3 * 10 + 0 = 30, so the rows below did not move up, as they do after
        // "#CLEAR".
        QCOMPARE(first->getDataValue(3), 30.0);
        QVERIFY(messages.isEmpty());
    }

    // The copy, cut and clear sections need a block; a single cell is none.
    void selectionCommandsNeedABlock_data()
    {
        QTest::addColumn<QString>("header");
        QTest::newRow("#COPY") << "#COPY";
        QTest::newRow("#CUT") << "#CUT";
        QTest::newRow("#CLEAR") << "#CLEAR";
        QTest::newRow("#CLEARDATA") << "#CLEARDATA";
    }

    void selectionCommandsNeedABlock()
    {
        QFETCH(QString, header);
        DataWindow *window = newDataWindow();
        fillCells(window, 5, 2);
        // Row 3, column 1 alone. The cell is filled, so a command that went ahead would have
        // something to remove.
        QVERIFY(runFormulaScript(header + QStringLiteral("\n3 3 1 1\n#END"), 0, true, true));
        // The selection is made before the command refuses, so it stays on the single cell
        // although the script failed.
        QCOMPARE(window->getSelectionRange(), DataTableCellRange(3, 1, 3, 1));
        QVERIFY(window->getColumn(1)->isFilled(3));
        // Unlike a syntax error, this refusal gives no message even with the report flag set.
        QVERIFY(messages.isEmpty());
    }

    void selectionSyntaxErrors_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("report");
        QTest::addColumn<QStringList>("shown");
        // The sections that take a title clause report Err95, the two that take only numbers,
        // "#SELECTION" and "#CLEARDATA", report Err94.
        const QString err94 = errorText(ErrorStrings::Err94);
        const QString err95 = errorText(ErrorStrings::Err95);
        QTest::newRow("#SELECTION") << "#SELECTION\nrows\n#END" << true << QStringList{err94};
        QTest::newRow("#COPY") << "#COPY\ntitle 1 2\n#END" << true << QStringList{err95};
        QTest::newRow("#CUT") << "#CUT\nx\n#END" << true << QStringList{err95};
        QTest::newRow("#PASTE") << "#PASTE\ntitle = maybe 1 2\n#END" << true << QStringList{err95};
        QTest::newRow("#CLEAR") << "#CLEAR\ntitle\n#END" << true << QStringList{err95};
        QTest::newRow("#CLEARDATA") << "#CLEARDATA\nx\n#END" << true << QStringList{err94};
        // The same fault as in the "#CUT" row, but without the report flag: the script still
        // fails, only the message is left out.
        QTest::newRow("silent without the report flag") << "#COPY\nx\n#END" << false << QStringList();
    }

    void selectionSyntaxErrors()
    {
        QFETCH(QString, script);
        QFETCH(bool, report);
        QFETCH(QStringList, shown);
        DataWindow *window = newDataWindow();
        QVERIFY(runFormulaScript(script, 0, true, report));
        QCOMPARE(messages, shown);
        // A syntax error is found before anything is selected, unlike the refusal of a single
        // cell, which leaves that cell selected.
        QCOMPARE(window->getSelectionRange(), untouched);
    }

    // ---- data sections

    void loadData_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("firstName"); // empty: the default name
        QTest::addColumn<double>("firstValue");
        QTest::newRow("#DATA: the first line gives titles") << "#DATA" << "height" << 1.5;
        // Here 7 and 8 are the first row of values, so the column keeps its default name.
        QTest::newRow("#DATA/NOTITLE: the first line is data") << "#DATA/NOTITLE" << "" << 7.0;
    }

    void loadData()
    {
        QFETCH(QString, header);
        QFETCH(QString, firstName);
        QFETCH(double, firstValue);
        DataWindow *before = newDataWindow();
        // The body has CR LF line ends and an empty line between two rows.
        const QString script = header + QStringLiteral("\r\n7\t8\r\n1.5\t2\r\n\r\n3\t4\r\n#END\r\n");
        // A first line of numbers only would not be titles; make it words for #DATA.
        const QString text = header == QLatin1String("#DATA")
                                 ? QString(script).replace(QLatin1String("7\t8"), QLatin1String("height\tweight"))
                                 : script;
        QVERIFY(!runFormulaScript(text, 0, true, true));
        QCOMPARE(dataWindowCount(), 2);
        // The window the section loads comes to the front, so it is found there and must differ
        // from the one opened before.
        auto *window = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, false, true));
        QVERIFY(window && window != before);
        // The new window is 10 columns by 100 rows, although the body has only two columns and a
        // few rows.
        QCOMPARE(window->getColumnCount(), 10);
        QCOMPARE(window->getRowCount(), 100);
        QCOMPARE(window->getColumnName(0), firstName.isEmpty() ? DataWindow::BuildDefaultColumnName(0) : firstName);
        QCOMPARE(window->getColumn(0)->getDataValue(0), firstValue);
        // The line with 1.5 and 2 is row 0 when the line before it gave the titles, and row 1 when
        // that line was data.
        QCOMPARE(window->getColumn(1)->getDataValue(firstName.isEmpty() ? 1 : 0), 2.0);
        // The loaded data is in no file yet, so the window counts as changed. Undo is switched on
        // but starts with an empty stack: the load itself cannot be undone.
        QVERIFY(window->isWindowChanged());
        QVERIFY(!window->isNoUndo());
        QCOMPARE(window->undoStack()->count(), 0);
        QVERIFY(messages.isEmpty());
    }

    // A data row that starts with an empty cell keeps its columns.
    void loadDataKeepsLeadingEmptyCells()
    {
        // Trimming the body lines as the header lines are trimmed would lose the leading tabs and
        // move the 5 from column 1 to column 0.
        QVERIFY(!runFormulaScript(QStringLiteral("#DATA/NOTITLE\n1\t2\t3\n\t5\t6\r\n\t\t9\n#END"), 0, true, true));
        auto *window = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, false, true));
        QVERIFY(window);
        QVERIFY(!window->getColumn(0)->isFilled(1));
        QCOMPARE(window->getColumn(1)->getDataValue(1), 5.0);
        QCOMPARE(window->getColumn(2)->getDataValue(1), 6.0);
        QVERIFY(!window->getColumn(1)->isFilled(2));
        QCOMPARE(window->getColumn(2)->getDataValue(2), 9.0);
    }

    void loadDataNeedsABody()
    {
        // Lines with nothing but blanks count as an empty body, so the section fails and no window
        // may appear.
        QVERIFY(runFormulaScript(QStringLiteral("#DATA\n\n  \n#END\n#SELECTION\n1 2 1 2\n#END"), 0, true, true));
        QCOMPARE(dataWindowCount(), 0);
    }

    // ---- clipboard sections

    void copyWithTitles()
    {
        // The test reads the clipboard as text, so the binary form is switched off. resetState
        // does not touch this setting.
        app()->miscSettings().binaryClipboard = false;
        DataWindow *window = newDataWindow();
        // Two rows more than the script copies: a copy that went too far would add the value 100
        // as a further line.
        fillCells(window, 12, 2);
        window->buildSetColumnName(0, QStringLiteral("depth"));
        QVERIFY(!runFormulaScript(QStringLiteral("#COPY\ntitle = true 0 9 0 0\n#END"), 0, true, true));
        QCOMPARE(window->getSelectionRange(), DataTableCellRange(0, 0, 9, 0));
        const QStringList lines = QGuiApplication::clipboard()->text().split(QRegularExpression("\r?\n"));
        // One title and ten values are needed. This is checked first because at() must not be
        // called with an index past the end.
        QVERIFY2(lines.size() >= 11, qPrintable(lines.join('|')));
        QCOMPARE(lines.at(0), QStringLiteral("depth"));
        // Cells are written in their column's number format.
        QCOMPARE(lines.at(1).toDouble(), 0.0);
        QCOMPARE(lines.at(10).toDouble(), 90.0);
        // A newline after the last row leaves one empty entry behind, which is allowed; another
        // value there is not.
        QVERIFY(lines.size() == 11 || lines.at(11).isEmpty());
        QCOMPARE(window->getColumn(0)->getDataValue(9), 90.0);
    }

    void cutThenPaste()
    {
        app()->miscSettings().binaryClipboard = false;
        DataWindow *window = newDataWindow();
        fillCells(window, 5, 2);
        // Cuts rows 1 and 2 of column 0, the values 10 and 20, and pastes them into rows 20 and 21
        // of column 4 within the same script.
        const QString script = QStringLiteral("#CUT\n1 2 0 0\n#END\n#PASTE\n20 21 4 4\n#END\n");
        QVERIFY(!runFormulaScript(script, 0, true, true));
        // The cut rows are gone from column 0, and arrive in column 4.
        QVERIFY(window->getColumn(0)->getDataValue(1) != 10.0);
        QCOMPARE(window->getColumn(4)->getDataValue(20), 10.0);
        QCOMPARE(window->getColumn(4)->getDataValue(21), 20.0);
        // The column left of the target stays empty, so the paste went to the column named and did
        // not spread.
        QVERIFY(!window->getColumn(3)->isFilled(20));
        QVERIFY(messages.isEmpty());
    }

    // An empty paste body pastes at the selection the script set before.
    void pasteAtTheCurrentSelection()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("7\t8\n9\t10\n"));
        DataWindow *window = newDataWindow();
        // Paste accepts a single cell, which copy, cut and clear refuse. The 2 by 2 block grows
        // down and to the right from row 3, column 1, so the 10 lands in row 4, column 2.
        QVERIFY(!runFormulaScript(QStringLiteral("#SELECTION\n3 3 1 1\n#END\n#PASTE\n#END"), 0, true, true));
        QCOMPARE(window->getColumn(1)->getDataValue(3), 7.0);
        QCOMPARE(window->getColumn(2)->getDataValue(3), 8.0);
        QCOMPARE(window->getColumn(1)->getDataValue(4), 9.0);
        QCOMPARE(window->getColumn(2)->getDataValue(4), 10.0);
        QVERIFY(!window->getColumn(0)->isFilled(3));
    }

    // Clear removes the cells and moves the rows below up; with titles the
    // columns get their default names back.
    void clear()
    {
        DataWindow *window = newDataWindow();
        fillCells(window, 5, 3);
        window->buildSetColumnName(0, QStringLiteral("a"));
        window->buildSetColumnName(2, QStringLiteral("c"));
        // The block is rows 0 to 1 of columns 0 to 1; column 2 lies outside it.
        QVERIFY(!runFormulaScript(QStringLiteral("#CLEAR\ntitle true 0 1 0 1\n#END"), 0, true, true));
        // Row 2 moves up to row 0, so column 0 starts with 2 * 10 + 0 = 20 and column 1 with 21.
        // Column 2 does not move and still starts with 2.
        QCOMPARE(window->getColumn(0)->getDataValue(0), 20.0);
        QCOMPARE(window->getColumn(1)->getDataValue(0), 21.0);
        QCOMPARE(window->getColumn(2)->getDataValue(0), 2.0);
        QCOMPARE(window->getColumnName(0), DataWindow::BuildDefaultColumnName(0));
        // Only columns in the selection lose their names, so "c" stays.
        QCOMPARE(window->getColumnName(2), QStringLiteral("c"));
    }

    // ---- files the scripts name

    // A named file that does not exist is asked for in the reference folder;
    // a cancelled dialog fails the section.
    void missingFileIsAskedFor_data()
    {
        QTest::addColumn<QString>("header");
        QTest::newRow("#DATAFILE") << "#DATAFILE";
        QTest::newRow("#MERGEFILE") << "#MERGEFILE";
        QTest::newRow("#OPEN") << "#OPEN";
    }

    void missingFileIsAskedFor()
    {
        QFETCH(QString, header);
        // "#MERGEFILE" merges into the front data window, so one is opened for it.
        newDataWindow();
        // dialogAnswer is empty after the reset, which the script sees as a cancelled dialog.
        QVERIFY(runFormulaScript(header + QStringLiteral("\nfile \"nothing.txt\"\n#END"), 0, true, true));
        // The list has exactly one entry, so the user is asked once, starting from the reference
        // folder.
        QCOMPARE(dialogFolders, QStringList{folder.path()});
        QVERIFY(messages.isEmpty());
    }

    // The text-import options of a data section replace the application's.
    void dataFileReplacesTextOptions()
    {
        // A reference to the application's own record, so the section's changes can be seen
        // through it; saved is a copy.
        TextFormatRecord &options = app()->getTextFormatRecord();
        const TextFormatRecord saved = options;
        // Both start values differ from those in the script, so the comparisons hold only if the
        // section wrote the record.
        options.delimiter = TextFormatRecord::Tab;
        options.linesSkipped = 0;
        // The result is not checked, since the missing file makes the section fail after the
        // cancelled dialog. The options take effect all the same.
        runFormulaScript(QStringLiteral("#DATAFILE\ndelimiter comma skip 2 file \"nothing.txt\"\n#END"), 0, true, true);
        QCOMPARE(options.delimiter, int(TextFormatRecord::Comma));
        QCOMPARE(options.linesSkipped, 2);
        // The record belongs to the application and resetState does not restore it, so it is put
        // back by hand.
        options = saved;
    }

    // A named text file is read: opened into a new window, or merged into the
    // front one at its current cell; an unreadable data file fails with the
    // read warning.
    void namedFilesAreRead_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("chosen"); // through the dialog instead of the name
        QTest::addColumn<bool>("newWindow");
        QTest::newRow("#DATAFILE") << "#DATAFILE" << false << true;
        QTest::newRow("#OPEN") << "#OPEN" << false << true;
        QTest::newRow("#MERGEFILE") << "#MERGEFILE" << false << false;
        QTest::newRow("#OPEN, chosen in the dialog") << "#OPEN" << true << true;
    }

    void namedFilesAreRead()
    {
        QFETCH(QString, header);
        QFETCH(bool, chosen);
        QFETCH(bool, newWindow);
        const bool titles = app()->getTextFormatRecord().readTitles;
        // With titles switched on, the line with 1 and 2 could be taken for names. Read as data,
        // it is row 0, and the 4 lies in row 1, column 1.
        app()->getTextFormatRecord().readTitles = false;
        const QString path = writeFile(QStringLiteral("d.txt"), "1\t2\n3\t4\n");
        QVERIFY(!path.isEmpty());
        DataWindow *front = newDataWindow();
        const int windows = DataWindow::m_dataWinCount;
        // Set for each row, but used only when the named file does not exist, as with
        // "nothing.txt".
        dialogAnswer = path;
        const QString name = chosen ? QStringLiteral("nothing.txt") : QStringLiteral("d.txt");
        // A text file asks for its format; the dialog's answer is taken as given.
        DataDialogRunner::setHook([](QDialog &dialog) { dialog.accept(); });
        QVERIFY(!runFormulaScript(header + QStringLiteral("\nfile \"%1\"\n#END").arg(name), 0, true, true));
        // The hook and the titles option outlast the test, so they are put back before the checks
        // below, which leave the function when they fail.
        DataDialogRunner::setHook(nullptr);
        app()->getTextFormatRecord().readTitles = titles;
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
        QCOMPARE(DataWindow::m_dataWinCount, windows + (newWindow ? 1 : 0));
        // After a merge the data is in the window that was open before, otherwise in the new front
        // one.
        const DataWindow *read = newWindow ? scriptFrontDataWindow() : front;
        QVERIFY(read);
        QCOMPARE(read->getColumn(1)->getDataValue(1), 4.0);
    }

    void unreadableDataFileFails()
    {
        // The version word of the current layout, then nothing that can be read.
        const QString path = writeFile(QStringLiteral("d.qda"), QByteArray("\x00\x0e damaged", 10));
        newDataWindow();
        QVERIFY(runFormulaScript(QStringLiteral("#OPEN\nfile \"d.qda\"\n#END"), 0, true, true));
        // One message, and it must name the file, so the user knows which one could not be read.
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(QStringLiteral("d.qda")), qPrintable(messages.first()));
        Q_UNUSED(path)
    }

    // The merge position becomes the current cell, clamped to the window.
    void mergePositionBecomesTheCurrentCell_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("inside") << "3 2" << 3 << 2;
        // The window has 100 rows and 10 columns, so row 500 becomes 99 and column 50 becomes 9.
        QTest::newRow("clamped") << "500 50" << 99 << 9;
        QTest::newRow("negative") << "-4 -1" << 0 << 0;
    }

    void mergePositionBecomesTheCurrentCell()
    {
        QFETCH(QString, position);
        QFETCH(int, row);
        QFETCH(int, column);
        QVERIFY(!writeFile(QStringLiteral("m.txt"), "1\n").isEmpty());
        DataWindow *window = newDataWindow();
        // No row expects cell (1, 1), so even the result (0, 0) has to come from the script.
        window->setCurrentCellCmd(DataTableCell(1, 1), true, false);
        // Only the position is tested; the result of the merge itself is left unchecked.
        runFormulaScript(QStringLiteral("#MERGEFILE\nfile \"m.txt\" position %1\n#END").arg(position), 0, true,
                         false);
        QCOMPARE(window->getCurrentCell(), DataTableCell(row, column));
    }

    // ---- saving and closing

    // A save into a missing folder is reported and stops the script.
    void saveToMissingFolderFails()
    {
        DataWindow *window = newDataWindow();
        const QString target = inFolder(QStringLiteral("missing/out.qda"));
        const QString script =
            QStringLiteral("#SAVE\nfile \"missing/out.qda\"\n#END\n#SELECTION\n1 2 1 2\n#END");
        QVERIFY(runFormulaScript(script, 0, true, true));
        // The script gives a relative name, but the message shows the full path it was resolved
        // to.
        QCOMPARE(messages, QStringList{errorText(ErrorStrings::Err96, target)});
        QCOMPARE(window->getSelectionRange(), untouched);
        // The failed save must not leave its target behind as the window's path.
        QVERIFY(!window->getHasFilePath());
    }

    // A save that did not happen is a failure, and the window keeps no path it
    // was never saved to: a plot named into a missing folder (which says so),
    // and the window's own save of an untitled window cancelled in its name
    // dialog (silently).
    void saveThatCannotWriteFails_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("plot");
        QTest::addColumn<int>("messageCount");
        QTest::newRow("plot into a missing folder") << "wintype plot file \"missing/out.qda\"" << true << 1;
        // With no file named, the window is saved under its own path. It has none, so the name
        // dialog opens, and the fixture's hook cancels it.
        QTest::newRow("the window's own save, cancelled") << "window 1" << false << 0;
    }

    void saveThatCannotWriteFails()
    {
        QFETCH(QString, body);
        QFETCH(bool, plot);
        QFETCH(int, messageCount);
        // The cast gives both branches the common base type, which the conditional operator needs.
        WindowBase *window = plot ? static_cast<WindowBase *>(newPlotWindow()) : newDataWindow();
        window->setWindowChanged(true);
        QVERIFY(runFormulaScript(QStringLiteral("#SAVE\n%1\n#END").arg(body), 0, true, true));
        QCOMPARE(messages.size(), messageCount);
        // A save that dropped the missing folder would leave its file here. The temporary folder
        // is shared, and saveDataWindowToNamedFile writes this very name, so that test has to stay
        // below this one: Qt Test runs the slots in the order of their declaration.
        QVERIFY(!QFileInfo::exists(inFolder(QStringLiteral("out.qda"))));
        QVERIFY(!QFileInfo::exists(inFolder(QStringLiteral("out.qpc"))));
        QVERIFY(!window->getHasFilePath());
        // The changes are still unsaved, so the window must go on saying so.
        QVERIFY(window->isWindowChanged());
    }

    // A data window saved to a named file: a current data file under the
    // name with the data suffix, which the window takes, saved and unchanged.
    void saveDataWindowToNamedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("without suffix") << "out" << "out.qda";
        // The suffix is replaced, not added to: "out.txt" gives "out.qda", not "out.txt.qda". The
        // row before wrote the same file, so this one also saves over an existing file.
        QTest::newRow("other suffix replaced") << "out.txt" << "out.qda";
        QTest::newRow("in a sub-folder") << "sub/kept.qda" << "sub/kept.qda";
    }

    void saveDataWindowToNamedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // A save does not create folders, so the one for the last row is made here. The result is
        // ignored because the folder may exist already.
        QDir(folder.path()).mkdir(QStringLiteral("sub"));
        DataWindow *window = newDataWindow();
        window->setDataValueFM(0, 0, 2.5);
        window->setDataValueFM(1, 0, -4);
        window->setWindowChanged(true);
        QVERIFY(!runFormulaScript(QStringLiteral("#SAVE\nwintype data file \"%1\"\n#END").arg(name), 0, true, true));
        QVERIFY(messages.isEmpty());
        const QString path = inFolder(file);
        QCOMPARE(window->getFilePath(), path);
        QVERIFY(window->getSaveToFilePath());
        QVERIFY(!window->isWindowChanged());
        // A script's save enters the file in the recent list.
        QVERIFY(app()->getRecentFiles().isInList(NamePathPair(path)));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // The current data file's version word and its body after the header.
        QCOMPARE(bytes.left(2), QByteArray("\x00\x0e", 2));
        QVERIFY(bytes.size() > 512);
        // Reopened, it holds the values.
        QVERIFY(!OpenAFile(path, false, false, false));
        // The saved window is still open, so the one in front must be a different window, whose
        // values can only come from the file.
        auto *reopened = qobject_cast<DataWindow *>(app()->findFrontWindowOfType(DataWindowType, true, true));
        QVERIFY(reopened && reopened != window);
        QCOMPARE(reopened->columnRef(0).getDataValue(0), 2.5);
        QCOMPARE(reopened->columnRef(0).getDataValue(1), -4.0);
    }

    // The window of a "#CLOSE/OPT" section: its number counts from the front,
    // among the windows of the named type.
    void closeOptions_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("closed"); // 0 the front data window, 1 the one behind, 2 the plot
        QTest::newRow("front window") << "window 1" << 2;
        QTest::newRow("number 0 is the front") << "window 0" << 2;
        QTest::newRow("front data window") << "wintype data" << 0;
        QTest::newRow("second data window") << "window 2 wintype data save no" << 1;
        // Without a type all windows count: the plot is number 1 and the front data window number
        // 2.
        QTest::newRow("second of any kind") << "window 2" << 0;
        QTest::newRow("front plot window") << "wintype plot" << 2;
    }

    void closeOptions()
    {
        QFETCH(QString, body);
        QFETCH(int, closed);
        QList<QPointer<WindowBase>> windows;
        windows << newDataWindow();
        // Prepended, since the later window lies in front: index 0 is then the front data window
        // and index 1 the one behind it.
        windows.prepend(newDataWindow());
        // Created last, the plot lies in front of both data windows, so "window 1" without a type
        // means the plot.
        windows << newPlotWindow();
        for (WindowBase *window : qAsConst(windows))
            window->setWindowChanged(true);
        QVERIFY(!runFormulaScript(QStringLiteral("#CLOSE/OPT\n%1\n#END").arg(body), 0, true, true));
        flushDeletes();
        // Checks all three windows: the one meant is gone, and the other two are still there.
        for (int i = 0; i < windows.size(); ++i)
            QCOMPARE(windows.at(i).isNull(), i == closed);
        QVERIFY(messages.isEmpty());
    }

    // A close that asks for a save keeps the window when the save does not
    // happen (its name dialog is cancelled, silently); an unchanged window closes.
    void closeWithSaveKeepsAnUnsavedWindow()
    {
        QPointer<DataWindow> window = newDataWindow();
        window->setWindowChanged(true);
        // The window is changed and has no path, so the save opens the name dialog, which the hook
        // cancels; the close then fails with it.
        QVERIFY(runFormulaScript(QStringLiteral("#CLOSE/OPT\nsave yes\n#END"), 0, true, true));
        // Deletions are carried out before the check, so a window closed by mistake would be gone
        // by now.
        flushDeletes();
        QVERIFY(!window.isNull());
        QVERIFY(window->isWindowChanged());
        QVERIFY(messages.isEmpty());
        // With nothing to save, the same script needs no dialog and closes the window.
        window->setWindowChanged(false);
        messages.clear();
        QVERIFY(!runFormulaScript(QStringLiteral("#CLOSE/OPT\nsave yes\n#END"), 0, true, true));
        flushDeletes();
        QVERIFY(window.isNull());
    }

    void closeOptionsWithoutSuchWindowFails()
    {
        newDataWindow();
        // Only one data window is open, so number 2 does not exist. The section must fail rather
        // than take the nearest one.
        QVERIFY(runFormulaScript(QStringLiteral("#CLOSE/OPT\nwindow 2 wintype data\n#END"), 0, true, true));
        QVERIFY(runFormulaScript(QStringLiteral("#CLOSE/OPT\nwintype plot\n#END"), 0, true, true));
        QCOMPARE(dataWindowCount(), 1);
    }

    // ---- plot sections

    // No metafile can be written on this platform: an export to one fails
    // and says that the file was not saved.
    void metafileExportFails()
    {
        newPlotWindow();
        QVERIFY(runFormulaScript(QStringLiteral("#METAFILE/OPT\nfile \"plot.wmf\"\n#END"), 0, true, true));
        // The script names "plot.wmf", but the target gets the suffix "emf", and the message shows
        // that name.
        const QString target = inFolder(QStringLiteral("plot.emf"));
        QCOMPARE(messages, QStringList{errorText(ErrorStrings::Err19, target)});
        QVERIFY(!QFileInfo::exists(target));
    }

    void exportToMissingFolderFails()
    {
        newPlotWindow();
        QVERIFY(runFormulaScript(QStringLiteral("#PICT/OPT\nfile \"no/p.png\" type png\n#END"), 0, true, true));
        // As with a save, the message gives the full path made from the relative name.
        QCOMPARE(messages, QStringList{errorText(ErrorStrings::Err96, inFolder(QStringLiteral("no/p.png")))});
    }

    void exportWithEmptyFileNameFails()
    {
        newPlotWindow();
        QVERIFY(runFormulaScript(QStringLiteral("#PICT/OPT\nfile \"\"\n#END"), 0, true, true));
        QVERIFY(messages.isEmpty());
    }

    // Export settings by format code: which file type, and which of colour,
    // transparency, quality and compression the parse result gives.
    void exportSettings_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<FileTypes::FileTypeId>("type");
        QTest::addColumn<bool>("color");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("compression");
        // Each type is followed by the same options, so a row with a default value shows an option
        // that the type ignores. The two compression words do not compete: one sets the JPEG
        // quality, the other the TIFF compression.
        const QString options = QStringLiteral(" grayscale yes transparent yes compression jpeg_low "
                                               "compression tiff_none file \"f\"");
        // The default quality and compression are read from the program, so the table need not
        // repeat their values.
        ImageSettings defaults;
        SetDefaultImageExportSettings(defaults, 3);
        const int q = defaults.jpegQuality, c = defaults.compression;
        QTest::newRow("bmp") << "exportpict type bmp" + options << FileTypes::Bmp << false << false << q << c;
        // Written as PNG, but not treated like the "png" row: transparency is taken over,
        // grayscale is not.
        QTest::newRow("gif is png") << "exportpict type gif" + options << FileTypes::Png << true << true << q << c;
        // "jpeg_low" becomes quality 4, and the wish for transparency is dropped.
        QTest::newRow("jpeg") << "exportpict type jpeg" + options << FileTypes::Jpeg << false << false << 4 << c;
        QTest::newRow("tiff") << "exportpict type tiff" + options << FileTypes::Tiff << false << true << q << 0;
        // Without a compression word a TIFF gets compression 1, while "tiff_none" in the row above
        // gives 0.
        QTest::newRow("tiff compressed") << "exportpict type tiff file \"f\"" << FileTypes::Tiff << true << false << q
                                         << 1;
        QTest::newRow("png") << "exportpict type png" + options << FileTypes::Png << false << true << q << c;
        QTest::newRow("svg") << "exportpict type svg" + options << FileTypes::Svg << true << false << q << c;
        QTest::newRow("pdf") << "exportpict type pdf" + options << FileTypes::Pdf << true << false << q << c;
        // Falls back to TIFF but takes none of the options, not even the TIFF compression, unlike
        // the "tiff" row.
        QTest::newRow("metafile is tiff") << "exportpict type metafile" + options << FileTypes::Tiff << true << false
                                          << q << c;
        QTest::newRow("no type is tiff") << "exportpict" + options << FileTypes::Tiff << true << false << q << c;
        // No file is named here, and the grayscale and transparency that the "png" row takes over
        // are ignored.
        QTest::newRow("to the clipboard") << "exportpict type png grayscale yes transparent yes" << FileTypes::Png
                                          << true << false << q << c;
        QTest::newRow("exportmeta") << "exportmeta" << FileTypes::Emf << true << false << q << c;
    }

    void exportSettings()
    {
        QFETCH(QString, command);
        QFETCH(FileTypes::FileTypeId, type);
        QFETCH(bool, color);
        QFETCH(bool, transparent);
        QFETCH(int, quality);
        QFETCH(int, compression);
        QString text = command;
        // The lexer is given the address of text, so the string must live until the parse is done.
        // The parse leaves its result in the data that getScriptParserData returns, so the order
        // of these calls matters.
        initPlotScriptLex(&text, nullptr, false);
        QCOMPARE(plotScriptALG_parse(), 0);
        // Starts as no type at all, so the type compared below must have been set by the call.
        FileTypes::FileTypeId written = FileTypes::NoFileType;
        const ImageSettings settings =
            buildScriptExportSettings(getScriptParserData(), command.startsWith(QLatin1String("exportpict")), written);
        QCOMPARE(written, type);
        QCOMPARE(settings.imageHasColor, color);
        QCOMPARE(settings.isTransparent, transparent);
        QCOMPARE(settings.jpegQuality, quality);
        QCOMPARE(settings.compression, compression);
    }

    void exportSizes_data()
    {
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("ownSize");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QSizeF>("size");
        // Without the word "size" the numbers are ignored.
        QTest::newRow("plot's own size") << "x_size 3 y_size 2" << true << false << QSizeF();
        // Sizes come out in hundredths of an inch: 3 becomes 300 and 2 becomes 200.
        QTest::newRow("fixed axis") << "size fix_axis x_size 3 y_size 2" << false << false << QSizeF(300, 200);
        // A side that is not given, or is "auto" as in the next row, is 0.
        QTest::newRow("fixed frame") << "size fix_frame x_size 4" << false << true << QSizeF(400, 0);
        QTest::newRow("height only") << "size fix_axis x_size auto y_size 1.5" << false << false << QSizeF(0, 150);
        // 2.54 cm is one inch, so the width becomes 100, and twice that gives 200.
        QTest::newRow("centimetres") << "size fix_axis units cm x_size 2.54 y_size 5.08" << false << false
                                     << QSizeF(100, 200);
        // Both sides come to 0, so nothing is left to scale to and the plot keeps its own size.
        QTest::newRow("no usable size") << "size fix_axis x_size auto y_size 0" << true << false << QSizeF();
        QTest::newRow("tiny sizes are none") << "size fix_frame x_size 1e-13 y_size -1e-13" << true << false
                                             << QSizeF();
    }

    void exportSizes()
    {
        QFETCH(QString, options);
        QFETCH(bool, ownSize);
        QFETCH(bool, frame);
        QFETCH(QSizeF, size);
        QString text = QStringLiteral("exportmeta ") + options;
        initPlotScriptLex(&text, nullptr, false);
        QCOMPARE(plotScriptALG_parse(), 0);
        FileTypes::FileTypeId type = FileTypes::NoFileType;
        const ImageSettings settings = buildScriptExportSettings(getScriptParserData(), false, type);
        QCOMPARE(settings.sameAsPlotWindow, ownSize);
        // The size fields are not compared in this case, which is why those rows carry an empty
        // size.
        if (ownSize)
            return;
        QCOMPARE(settings.useFrameSize, frame);
        // The fixed side decides which of the two size fields is filled, so only that one is read.
        const QSizeF used = frame ? settings.frameSize : settings.axisSize;
        // An absolute tolerance also works for the rows that expect 0, where a relative one would
        // not, and it absorbs the rounding of the centimetre conversion.
        QVERIFY2(qAbs(used.width() - size.width()) < 1e-9 && qAbs(used.height() - size.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1 x %2").arg(used.width()).arg(used.height())));
    }

    // A plot script is read before anything runs: a fault in it is shown
    // with the text up to where the reading stopped.
    void plotScriptSyntaxErrorShowsWhere_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("shownUpTo");
        // The message shows the lines joined by blanks, so the line break before "bogus" appears
        // as a space.
        QTest::newRow("an unknown word") << "plot_type line\nbogus" << "line bogus";
        // The missing end of the group shows only when the text runs out, so the message runs to
        // the last word.
        QTest::newRow("an open group") << "begin_group x 1\ny 2" << "x 1 y 2";
        QTest::newRow("a statement outside a group") << "prefix \"p\"\nx 3" << "\"p\" x 3";
    }

    void plotScriptSyntaxErrorShowsWhere()
    {
        QFETCH(QString, lines);
        QFETCH(QString, shownUpTo);
        QVERIFY(runFormulaScript(QStringLiteral("#SCRIPT\n") + lines + QStringLiteral("\n#END"), 0, true, true));
        QCOMPARE(messages.size(), 1);
        // The %1 is still in the text because errorText got no argument; section() cuts out the
        // fixed part before it.
        const QString prefix = errorText(ErrorStrings::Err85).section(QStringLiteral("%1"), 0, 0);
        QVERIFY2(messages[0].startsWith(prefix) && messages[0].trimmed().endsWith(shownUpTo), qPrintable(messages[0]));
    }
};

// As the class is defined here, its moc output is included below, after the definition it refers
// to.
MP_TEST_MAIN(tst_ScriptCommands)
#include "tst_scriptcommands.moc"
