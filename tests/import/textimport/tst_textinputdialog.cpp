/*
 * Drives the text import dialog TextFileInputFormat through its form, as a user would, and
 * compares the preview, the caller's record and the stream with what is expected. Each dialog gets
 * a stream over bytes in memory and a local copy of the application's TextFormatRecord; it edits a
 * working copy and hands its values to the record on accept. Hooks stand in for the file dialogs,
 * the message boxes and the save device, so that no test waits for a user. The dialog's static
 * preview flags and geometry outlive a dialog, so tests that accept a change to them affect later
 * ones.
 */
#include "TextImportSupport.h"

#include "shell/DataDialogRunner.h"
#include "core/AtomicSave.h"
#include "docfiles/DocumentServices.h"
#include "docfiles/NoteFiles.h"
#include "core/TextCodecList.h"
#include "import/TextInputFormatDialog.h"
#include "support/MPTestMain.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextStream>

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// The list belongs to the application object, so this works only once that object exists.
const TextCodecList &codecs()
{
    return *app()->getTextCodecList();
}

// An index into the codec list, which is what readCodec, importCodec and the encoding combo hold.
// It is not a MIB number; checkStreamAtStart gets that from the index through getId.
int windows1252()
{
    return codecs().getIndexFromCodecName(QStringLiteral("Windows-1252"));
}

// A file in memory with a stream on it, as the importer hands it over.
struct OpenText {
    // The order of these three members matters: the buffer points at bytes and the stream at the
    // buffer. They are built in this order and destroyed in reverse, so neither pointer outlives
    // its target. For the same reason a test declares its OpenText before the dialog that uses the
    // stream.
    QByteArray bytes;
    QBuffer buffer;
    QTextStream stream;
    explicit OpenText(const QByteArray &content) : bytes(content), buffer(&bytes)
    {
        buffer.open(QIODevice::ReadOnly);
        stream.setDevice(&buffer);
    }
};

// Gives the text as the edit shows it, with any marks for control characters.
// TextFileInputFormat::previewSource, used by skippedLines, gives text whose CR and LF are still
// those of the file.
QString previewText(const TextFileInputFormat &dialog)
{
    return dialog.form().viewTextEdit->getText();
}

// The file is closed when the QFile goes out of scope, so the bytes are on disk before a dialog
// opens the path. A failing QVERIFY leaves this helper but not the calling test, which is marked
// as failed and runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened gives the same empty array as an empty file. The callers therefore
// compare with content that isn't empty, so that a missing file fails the check.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The stream as every way out of the dialog leaves it.
void checkStreamAtStart(QTextStream &stream, const TextFormatRecord &copy)
{
    // After the dialog has read its preview, the stream must be back at the first byte, or the
    // import that follows would lose the start of the file.
    QCOMPARE(stream.pos(), qint64(0));
    // Guards the next line: on a null codec QVERIFY returns from here before mibEnum is called on
    // it.
    QVERIFY(stream.codec());
    // The record holds a list index and the stream a QTextCodec, so the two are compared by MIB
    // number.
    QCOMPARE(stream.codec()->mibEnum(), codecs().getId(copy.importCodec));
}

// Counts the message boxes and answers each with OK.
struct MessageCatcherLite {
    int count = 0;
    MessageCatcherLite()
    {
        // The lambda keeps a pointer to this object, so the catcher must stay in place while the
        // hook is set. Returning Ok takes the place of a user's click.
        MPApplication::setMessageBoxHook([this](QMessageBox &) {
            ++count;
            return int(QMessageBox::Ok);
        });
    }
    // Sets no hook at all rather than the one before it, so catchers can't be nested: the end of
    // the inner one would also switch off the outer one.
    ~MessageCatcherLite() { MPApplication::setMessageBoxHook(nullptr); }
};

// A device that takes no bytes: every write fails.
class RefusingDevice : public QIODevice
{
public:
    // Opened here because QIODevice refuses a write to a closed device before it gets to
    // writeData, and the failure wanted is that of the write itself.
    RefusingDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};
} // namespace

// QtTest runs the private slots in the order of their declaration, and a failed check returns from
// the slot at once. That is why hooks are removed before the checks where possible. Dialogs are
// opened with show() and not exec(), so the test keeps control and can send clicks and keys.
class tst_TextInputDialog : public QObject
{
    Q_OBJECT

private slots:
    // Before any dialog has stored them, control characters are hidden and line numbers shown.
    void initTestCase()
    {
        OpenText text("a\tb\n");
        TextFormatRecord record = app()->getTextFormatRecord();
        TextFileInputFormat dialog(text.stream, record, nullptr);
        QVERIFY(!dialog.form().showControlCharBox->isChecked());
        QVERIFY(dialog.form().showLineNumbers->isChecked());
        QVERIFY(dialog.form().viewTextEdit->isLineNumberAreaVisible());
        QCOMPARE(previewText(dialog), QStringLiteral("a\tb\n"));
        QVERIFY(dialog.form().viewTextEdit->getEditor()->isReadOnly());
        QVERIFY(!dialog.form().viewTextEdit->isHeaderVisible());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Text File Input Format"));
    }

    // Runs before each test function and each data row. It resets the application's shared record,
    // so what pictures() writes there doesn't reach another test, and each local copy starts from
    // the defaults.
    void init() { app()->getTextFormatRecord().setDefautValues(); }

    void encodingPreselection_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("codec");
        const QString text = QStringLiteral("\u00e9t\u00e9\t1\n");
        // The mark is part of the text before encoding, so it comes out in the byte order of the
        // codec: FE FF here, FF FE in the little-endian row.
        QTest::newRow("UTF-16 mark") << QTextCodec::codecForName("UTF-16BE")->fromUnicode(QChar(0xfeff) + text)
                                     << "UTF-16BE";
        QTest::newRow("UTF-16LE mark") << QTextCodec::codecForName("UTF-16LE")->fromUnicode(QChar(0xfeff) + text)
                                       << "UTF-16LE";
        QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf") + text.toUtf8() << "UTF-8";
        QTest::newRow("UTF-8 without a mark") << text.toUtf8() << "UTF-8";
        // E9 would open a three-byte sequence in UTF-8, but the next byte is the letter t and no
        // continuation byte. The text is therefore not UTF-8, and the read encoding has to be
        // chosen.
        QTest::newRow("8-bit text") << QByteArray("\xe9t\xe9\t1\n") << "Windows-1252";
        // These bytes are valid in UTF-8 as well, yet the read encoding is expected: plain ASCII
        // doesn't count as a sign of UTF-8.
        QTest::newRow("ASCII only") << QByteArray("a\t1\n") << "Windows-1252";
    }

    // A byte-order mark selects its Unicode entry, UTF-8 text without one
    // selects UTF-8, anything else the read encoding.
    void encodingPreselection()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, codec);
        TextFormatRecord record = app()->getTextFormatRecord();
        // The two codecs differ on purpose. If the dialog preselected importCodec instead of
        // readCodec, the last two rows would show UTF-8 and fail.
        record.readCodec = windows1252();
        record.importCodec = codecs().utf8Index;
        OpenText text(bytes);
        TextFileInputFormat dialog(text.stream, record, nullptr);
        QCOMPARE(dialog.form().textEncodingCombo->currentIndex(), codecs().getIndexFromCodecName(codec));
        QCOMPARE(dialog.form().textEncodingCombo->currentText(),
                 codecs().getText(codecs().getIndexFromCodecName(codec)));
        // The two Windows-1252 rows hold different texts, so they have no common preview to
        // compare. For the others the expected text has no U+FEFF, which also proves that the mark
        // is left out of the preview.
        if (codec != QLatin1String("Windows-1252"))
            QCOMPARE(previewText(dialog), QStringLiteral("\u00e9t\u00e9\t1\n"));
        checkStreamAtStart(text.stream, dialog.workingCopy());
    }

    // The user's choice of encoding stands and shows in the preview.
    void choosingAnEncoding()
    {
        TextFormatRecord record = app()->getTextFormatRecord();
        OpenText text(QStringLiteral("\u00e9\n").toUtf8());
        TextFileInputFormat dialog(text.stream, record, nullptr);
        QCOMPARE(previewText(dialog), QStringLiteral("\u00e9\n"));
        // The letter is stored as the UTF-8 bytes C3 A9. Read as Windows-1252, these are two
        // characters, U+00C3 and U+00A9, so the changed preview shows that the bytes were decoded
        // anew.
        dialog.form().textEncodingCombo->setCurrentIndex(windows1252());
        QCOMPARE(previewText(dialog), QStringLiteral("\u00c3\u00a9\n"));
        dialog.accept();
        // The file was recognised as UTF-8 at first; the record must hold the later choice and not
        // the detected encoding.
        QCOMPARE(record.importCodec, windows1252());
        checkStreamAtStart(text.stream, record);
    }

    void skippedLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("skip");
        QTest::addColumn<QString>("preview");
        // CR LF counts as one line end. Were CR and LF counted apart, skipping 2 would stop before
        // \"two\" instead of \"three\".
        QTest::newRow("CR LF, 2 skipped") << QByteArray("one\r\ntwo\r\nthree\r\nfour") << 2 << "three\r\nfour";
        QTest::newRow("CR only, 2 skipped") << QByteArray("one\rtwo\rthree\rfour") << 2 << "three\rfour";
        QTest::newRow("LF only, 1 skipped") << QByteArray("one\ntwo\n") << 1 << "two\n";
        QTest::newRow("empty line skipped") << QByteArray("\r\n\r\nx") << 2 << "x";
        // Skipping past the end is no error: two lines are there, three are skipped, and the
        // preview is empty.
        QTest::newRow("more lines than the file") << QByteArray("one\ntwo\n") << 3 << "";
        QTest::newRow("none skipped") << QByteArray("one\r\ntwo") << 0 << "one\r\ntwo";
    }

    // The preview starts at the first character after the skipped lines,
    // typed in the skip box.
    void skippedLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, skip);
        QFETCH(QString, preview);
        TextFormatRecord record = app()->getTextFormatRecord();
        OpenText text(bytes);
        TextFileInputFormat dialog(text.stream, record, nullptr);
        dialog.show();
        QSpinBox *box = dialog.form().skipLinesBox;
        box->setFocus();
        // With the old value selected, the typed digits replace it instead of being added to it.
        box->selectAll();
        QTest::keyClicks(box, QString::number(skip));
        // Tab takes the focus out of the box, which makes the spin box finish the edit and settle
        // on the typed value.
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(dialog.workingCopy().linesSkipped, skip);
        // Compares previewSource and not the edit's text, because the rows expect CR, LF and CR LF
        // to come through unchanged.
        QCOMPARE(dialog.previewSource(), preview);
        checkStreamAtStart(text.stream, dialog.workingCopy());
        dialog.reject();
    }

    void controlCharacters_data()
    {
        // Each kind of character has its own mark: a bullet for a tab, a not sign plus LF for a
        // line end, a diamond for other blanks and an inverted question mark for remaining control
        // codes. Tab, CR and LF are blanks too but keep their own marks, while the vertical tab,
        // itself a control code, counts as a blank.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tab") << "a\tb" << QStringLiteral("a\u2022b");
        // The pair gives a single mark and a single LF, whereas a lone CR or a lone LF gives the
        // same result by itself, as the next row shows.
        QTest::newRow("CR LF") << "a\r\nb" << QStringLiteral("a\u00ac\nb");
        QTest::newRow("lone CR and LF") << "a\rb\nc" << QStringLiteral("a\u00ac\nb\u00ac\nc");
        QTest::newRow("space and other blanks") << QStringLiteral("a b\u000b\u00a0\u2003c")
                                                << QStringLiteral("a\u25c7b\u25c7\u25c7\u25c7c");
        QTest::newRow("control code") << QStringLiteral("a\u0001\u007fb") << QStringLiteral("a\u00bf\u00bfb");
        QTest::newRow("CR at the end") << "a\r" << QStringLiteral("a\u00ac\n");
    }

    void controlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(TextFileInputFormat::translateJunkChars(text), shown);
    }

    // Clicking the box shows the control characters in the preview.
    void showControlCharactersClicked()
    {
        TextFormatRecord record = app()->getTextFormatRecord();
        OpenText text("1\t2 x\r\n\x01");
        TextFileInputFormat dialog(text.stream, record, nullptr);
        dialog.show();
        // A check box reacts to clicks on its indicator and label, and the centre of a wide one
        // can lie beyond the label. The point 8 pixels from the left edge hits the indicator.
        QTest::mouseClick(dialog.form().showControlCharBox, Qt::LeftButton, {},
                          QPoint(8, dialog.form().showControlCharBox->height() / 2));
        QVERIFY(dialog.form().showControlCharBox->isChecked());
        // Traced from the input: the tab becomes a bullet, the space a diamond, CR LF a not sign
        // and LF, and the code 01 an inverted question mark.
        QCOMPARE(previewText(dialog), QStringLiteral("1\u20222\u25c7x\u00ac\n\u00bf"));
        QTest::mouseClick(dialog.form().showLineNumbers, Qt::LeftButton, {},
                          QPoint(8, dialog.form().showLineNumbers->height() / 2));
        QVERIFY(!dialog.form().viewTextEdit->isLineNumberAreaVisible());
        // Rejecting drops both toggled flags, so later dialogs open with the settings they had
        // before.
        dialog.reject();
    }

    // Special shows the frame of format strings, another delimiter hides it.
    void specialFrame()
    {
        TextFormatRecord record = app()->getTextFormatRecord();
        OpenText text("1\n");
        TextFileInputFormat dialog(text.stream, record, nullptr);
        // isVisible is false for any child of a window that isn't shown, so without this call the
        // first check would pass whatever the dialog did.
        dialog.show();
        QVERIFY(!dialog.form().specialGroup->isVisible());
        QTest::mouseClick(dialog.form().specialDelButton, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(dialog.form().specialGroup->isVisible());
        QTest::mouseClick(dialog.form().otherDelButton, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!dialog.form().specialGroup->isVisible());
        dialog.reject();
    }

    void formatFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("data");
        // Line one is the title format and line two the data format; what follows is ignored.
        QTest::newRow("both lines") << QByteArray("aa\nvv\nignored\n") << "aa" << "vv";
        QTest::newRow("CR LF ends") << QByteArray("aa\r\nvv\r\n") << "aa" << "vv";
        // An empty first line gives the defaults for both formats: the title becomes \"a\" and the
        // data \"v\", although the second line holds \"vv\". An empty or absent second line, as in
        // the next rows, replaces the data format alone.
        QTest::newRow("first line empty") << QByteArray("\nvv\n") << "a" << "v";
        QTest::newRow("second line empty") << QByteArray("aa\n\n") << "aa" << "v";
        QTest::newRow("one line") << QByteArray("aa") << "aa" << "v";
    }

    // Import from file fills the format edits from a format file.
    void formatFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, title);
        QFETCH(QString, data);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("format.txt"));
        writeFile(path, file);
        // The hook returns the path in place of a file dialog. It captures the local path by
        // reference, so it must be gone before this function ends.
        setNoteOpenDialogHook([&](const QString &, const QString &, QString &) { return path; });
        TextFormatRecord record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        OpenText text("1\n");
        TextFileInputFormat dialog(text.stream, record, nullptr);
        dialog.show();
        QTest::mouseClick(dialog.form().importFormatButton, Qt::LeftButton);
        // Removed ahead of the checks, since a failing QCOMPARE returns at once and would leave a
        // hook that refers to a dead variable.
        setNoteOpenDialogHook(nullptr);
        QCOMPARE(dialog.form().titleFormatEdit->text(), title);
        QCOMPARE(dialog.form().dataFormatEdit->text(), data);
        dialog.reject();
    }

    // Save to file writes the two formats, each ended by LF, and a later
    // dialog loads them again; a failed save leaves the old file as it was.
    void saveFormatFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.txt"));
        QString suggested;
        // Keeps the name the dialog proposes in suggested, so the test can check it, and answers
        // with the same path each time, so later saves replace the first file.
        setSaveFileDialogHook([&](const QString &start, const QString &, QString &) {
            suggested = start;
            return path;
        });
        TextFormatRecord record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        {
            OpenText text("1\n");
            TextFileInputFormat dialog(text.stream, record, nullptr);
            dialog.show();
            dialog.form().titleFormatEdit->clear();
            dialog.form().dataFormatEdit->clear();
            QTest::mouseClick(dialog.form().exportFormatButton, Qt::LeftButton);
            // Empty edits are written as two empty lines; the defaults \"a\" and \"v\" are not put
            // in their place on saving.
            QCOMPARE(readFile(path), QByteArray("\n\n"));
            QVERIFY(suggested.endsWith(QStringLiteral("Untitled Text")));

            dialog.form().titleFormatEdit->setText(QStringLiteral("aa"));
            dialog.form().dataFormatEdit->setText(QStringLiteral("f3f2"));
            QTest::mouseClick(dialog.form().exportFormatButton, Qt::LeftButton);
            QCOMPARE(readFile(path), QByteArray("aa\nf3f2\n"));
            // The next save suggests the name the file was given.
            QTest::mouseClick(dialog.form().exportFormatButton, Qt::LeftButton);
            // The extension is left out: the file is saved.txt and the proposal ends in \"saved\".
            QVERIFY(suggested.endsWith(QStringLiteral("saved")));

            // From here to the reset below, a save writes to a device that refuses the bytes,
            // which sets off the failure path without a full or locked disk.
            AtomicSave::setDeviceHook([](QIODevice *) { return new RefusingDevice; });
            // Must exist before the click, because the failed save raises a message box that no
            // one is there to answer.
            MessageCatcherLite messages;
            dialog.form().dataFormatEdit->setText(QStringLiteral("vvv"));
            QTest::mouseClick(dialog.form().exportFormatButton, Qt::LeftButton);
            AtomicSave::setDeviceHook(nullptr);
            // Still the content of the last good save, with no trace of \"vvv\": the target isn't
            // touched until the new content has been written.
            QCOMPARE(readFile(path), QByteArray("aa\nf3f2\n"));
            QCOMPARE(messages.count, 1);
            dialog.reject();
        }
        setSaveFileDialogHook(nullptr);
        setNoteOpenDialogHook([&](const QString &, const QString &, QString &) { return path; });
        OpenText text("1\n");
        // The first dialog was rejected, so its formats didn't go into the record. If \"aa\" and
        // \"f3f2\" appear here, they come from the file.
        TextFileInputFormat later(text.stream, record, nullptr);
        later.show();
        QTest::mouseClick(later.form().importFormatButton, Qt::LeftButton);
        setNoteOpenDialogHook(nullptr);
        QCOMPARE(later.form().titleFormatEdit->text(), QStringLiteral("aa"));
        QCOMPARE(later.form().dataFormatEdit->text(), QStringLiteral("f3f2"));
        later.reject();
    }

    // OK takes every control into the record; an emptied other-delimiter
    // edit keeps the character it had.
    void okTakesTheControls()
    {
        TextFormatRecord record = app()->getTextFormatRecord();
        record.otherDelimiter = QLatin1Char(';');
        OpenText text("1;2\n");
        TextFileInputFormat dialog(text.stream, record, nullptr);
        dialog.show();
        QTest::mouseClick(dialog.form().otherDelButton, Qt::LeftButton, {}, QPoint(8, 8));
        // An empty edit offers no character to take, so the semicolon set above must survive OK.
        dialog.form().otherDelEdit->clear();
        QTest::mouseClick(dialog.form().geTwoButton, Qt::LeftButton, {}, QPoint(8, 8));
        // The default is to read titles, so one click switches it off, which the check on
        // readTitles below relies on.
        QTest::mouseClick(dialog.form().readTitlesBox, Qt::LeftButton, {}, QPoint(8, 8));
        dialog.form().skipLinesBox->setValue(4);
        dialog.form().titleFormatEdit->setText(QStringLiteral("T"));
        QTest::mouseClick(dialog.form().buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // QCOMPARE wants the same type on both sides, so the enum value is cast to the int that
        // the record holds.
        QCOMPARE(record.delimiter, int(TextFormatRecord::Other));
        QCOMPARE(record.otherDelimiter, QLatin1Char(';'));
        QCOMPARE(record.numSepChars, int(TextFormatRecord::GeTwo));
        QVERIFY(!record.readTitles);
        QCOMPARE(record.linesSkipped, 4);
        QCOMPARE(record.titleFormat, QStringLiteral("T"));
        checkStreamAtStart(text.stream, record);
    }

    // Cancel after edits changes neither the record, the two preview flags nor the saved geometry.
    void cancelChangesNothing()
    {
        TextFormatRecord record = app()->getTextFormatRecord();
        const TextFormatRecord saved = record;
        // These are static members shared by all dialogs, so their values are noted first and
        // compared after Cancel, whatever earlier tests left in them.
        const bool controls = TextFileInputFormat::showControlCharacters;
        const bool numbers = TextFileInputFormat::showLineNumbersFlag;
        const QByteArray geometry = TextFileInputFormat::m_geometry;
        OpenText text(QStringLiteral("\u00e9\n").toUtf8());
        TextFileInputFormat dialog(text.stream, record, nullptr);
        dialog.show();
        QTest::mouseClick(dialog.form().spaceDelButton, Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(dialog.form().showControlCharBox, Qt::LeftButton, {}, QPoint(8, 8));
        QTest::mouseClick(dialog.form().showLineNumbers, Qt::LeftButton, {}, QPoint(8, 8));
        dialog.form().textEncodingCombo->setCurrentIndex(windows1252());
        dialog.resize(dialog.width() + 50, dialog.height() + 40);
        QTest::mouseClick(dialog.form().buttonBox->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(record.delimiter, saved.delimiter);
        QCOMPARE(record.importCodec, saved.importCodec);
        QCOMPARE(TextFileInputFormat::showControlCharacters, controls);
        QCOMPARE(TextFileInputFormat::showLineNumbersFlag, numbers);
        QCOMPARE(TextFileInputFormat::m_geometry, geometry);
        // The stream is compared with the working copy, since the record has kept its old codec
        // and needn't match the encoding the dialog last used.
        checkStreamAtStart(text.stream, dialog.workingCopy());
    }

    // The geometry that OK saves is the next dialog's, and so are the flags.
    void okKeepsGeometryAndFlags()
    {
        TextFormatRecord record = app()->getTextFormatRecord();
        const bool controls = TextFileInputFormat::showControlCharacters;
        QSize size;
        {
            OpenText text("1\n");
            TextFileInputFormat dialog(text.stream, record, nullptr);
            dialog.show();
            dialog.resize(700, 520);
            // Lets the event loop handle the resize. The size is then read back rather than taken
            // as 700 by 520, because the layout or the window system may settle on another one.
            QTest::qWait(20);
            size = dialog.size();
            QTest::mouseClick(dialog.form().showControlCharBox, Qt::LeftButton, {}, QPoint(8, 8));
            dialog.accept();
        }
        OpenText text("1\n");
        TextFileInputFormat next(text.stream, record, nullptr);
        // The second dialog isn't shown, so this also proves that the geometry is restored during
        // construction.
        QCOMPARE(next.size(), size);
        QCOMPARE(next.form().showControlCharBox->isChecked(), !controls);
        // Puts the shared flag back for the tests that follow; pictures() clicks the same box and
        // counts on that click to switch the marks on.
        TextFileInputFormat::showControlCharacters = controls;
    }

    // Tab moves through the controls in their order.
    void tabOrder()
    {
        TextFormatRecord record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Special;
        OpenText text("1\n");
        TextFileInputFormat dialog(text.stream, record, nullptr);
        const Ui_TextFileInputFormat &ui = dialog.form();
        const QList<QWidget *> expected{ui.tabDelButton,     ui.spaceDelButton,    ui.commaDelButton,
                                        ui.otherDelButton,   ui.otherDelEdit,      ui.specialDelButton,
                                        ui.oneButton,        ui.geOneButton,       ui.geTwoButton,
                                        ui.geThreeButton,    ui.skipLinesBox,      ui.readTitlesBox,
                                        ui.helpButton,       ui.textEncodingCombo, ui.importFormatButton,
                                        ui.titleFormatEdit,  ui.dataFormatEdit,    ui.showControlCharBox};
        QList<QWidget *> seen;
        QWidget *w = ui.tabDelButton;
        // The focus chain is a ring that also holds widgets outside the list, such as the inner
        // edit of a spin box, so those are passed over and each expected widget is noted once. The
        // limit of 200 steps ends the walk if one is absent from the chain; the shorter list then
        // fails the comparison.
        for (int i = 0; i < 200 && seen.size() < expected.size(); ++i, w = w->nextInFocusChain())
            if (expected.contains(w) && !seen.contains(w))
                seen << w;
        QCOMPARE(seen, expected);
    }

    // Pictures to look at: a CSV with Comma, the same with Special and
    // control characters, and the window the import makes.
    void pictures()
    {
        // MP_KEEP_PICTURES keeps the folder to look at them.
        QTemporaryDir dir;
        // The folder is deleted at the end if the variable is unset or empty; any other value
        // keeps it, and its path is printed last.
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("MP_KEEP_PICTURES"));
        const QByteArray csv("Town,Date,Speed (km/h)\r\n\"New York, NY\",2020/01/02,12.5\r\nBath,2021/03/04,7\r\n");
        TextFormatRecord record = app()->getTextFormatRecord();
        record.delimiter = TextFormatRecord::Comma;
        {
            OpenText text(csv);
            TextFileInputFormat dialog(text.stream, record, nullptr);
            dialog.show();
            // Gives the event loop time to finish layout and painting before the picture is taken.
            QTest::qWait(50);
            QVERIFY(dialog.grab().save(dir.filePath(QStringLiteral("dialog-comma.png"))));
            QTest::mouseClick(dialog.form().specialDelButton, Qt::LeftButton, {}, QPoint(8, 8));
            QTest::mouseClick(dialog.form().showControlCharBox, Qt::LeftButton, {}, QPoint(8, 8));
            QTest::qWait(50);
            QVERIFY(dialog.grab().save(dir.filePath(QStringLiteral("dialog-special.png"))));
            dialog.reject();
        }
        // Set in the application's own record and not in the local copy, which served the dialogs
        // above. The init() before the next test would undo it.
        app()->getTextFormatRecord().readTitles = true;
        app()->getTextFormatRecord().delimiter = TextFormatRecord::Comma;
        TestWindow window(2, 100);
        QCOMPARE(importBytes(csv, window, false, 1), 0);
        window->showTheWindow();
        window->resize(520, 260);
        QTest::qWait(50);
        QVERIFY(window->grab().save(dir.filePath(QStringLiteral("window.png"))));
        QCOMPARE(columnNames(window, 3), (QStringList{"Town", "Date", "Speed (km/h)"}));
        // The comma inside the quotes must not split the field: the town stays one cell, and the
        // three columns keep their titles. The expected text starts with an apostrophe, as
        // windowRows gives this text cell.
        QCOMPARE(windowRows(window, 1, 1), QStringList{"'New York, NY"});
        // Columns count from 0, so this is Date, whose values such as 2020/01/02 must be
        // recognised as dates and not kept as text.
        QCOMPARE(window->getColumnDataType(1), MP::DateTimeType);
        qInfo("pictures in %s", qPrintable(dir.path()));
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output is included at the end,
// where the class is complete.
MP_TEST_MAIN(tst_TextInputDialog)
#include "tst_textinputdialog.moc"
