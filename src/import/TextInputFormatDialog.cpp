/*
 * Lets the user choose how a text file is split into columns and shows the start of that file as
 * the choices would read it. The constructor works on a copy of the caller's record, picks an
 * encoding, fills the controls and only then connects them. Changes of encoding or skipped lines
 * reread the stream into the raw preview text, while the control character switch only redraws
 * that text. Accepting gathers the controls into the copy and writes it to the caller's record.
 * However the dialog closes, the stream is rewound and left with the copy's encoding.
 */
#include "import/TextInputFormatDialog.h"

#include "shell/HelpTopics.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/TextCodecList.h"
#include "import/TextImport.h"
#include "resources/MiscStrings.h"
#include "shell/editor_area.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextStream>
#include <QVBoxLayout>

// The preview starts with control characters hidden and line numbers shown.
bool TextFileInputFormat::showControlCharacters = false;
// Both switches are shared by later dialogs of the same run. Each dialog works on its own
// controlChars and lineNumbers and writes them back here only in accept, so Cancel leaves them as
// they were.
bool TextFileInputFormat::showLineNumbersFlag = true;
// Empty until a dialog has been accepted once; the constructor then keeps the size that setupUi
// gave.
QByteArray TextFileInputFormat::m_geometry;

namespace {
// The static inside the function is built at the first call, so it exists whichever of
// setFormatFiles or the two format buttons comes first.
TextFileInputFormat::FormatFiles &formatFiles()
{
    static TextFileInputFormat::FormatFiles files;
    return files;
}
} // namespace

// The callbacks behind the import and export buttons, shared by all dialogs. While open or save is
// unset, the matching button does nothing.
void TextFileInputFormat::setFormatFiles(FormatFiles files)
{
    formatFiles() = std::move(files);
}

// Builds the widgets and layouts without texts; retranslateUi adds those at the end, when each
// widget it touches exists.
void Ui_TextFileInputFormat::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("TextFileInputFormat"));
    dialog->resize(537, 419);
    auto *main = new QVBoxLayout(dialog);

    auto *top = new QHBoxLayout;
    delimiterGroup = new QGroupBox(dialog);
    delimiterGroup->setObjectName(QStringLiteral("delimiterGroup"));
    auto *delimiters = new QVBoxLayout(delimiterGroup);
    // Radio buttons exclude each other among those with the same parent. The parent passed here
    // therefore matters: delimiterGroup and numberGroup each keep a choice of their own.
    auto radio = [](QWidget *parent, const char *name) {
        auto *button = new QRadioButton(parent);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    tabDelButton = radio(delimiterGroup, "tabDelButton");
    spaceDelButton = radio(delimiterGroup, "spaceDelButton");
    commaDelButton = radio(delimiterGroup, "commaDelButton");
    otherDelButton = radio(delimiterGroup, "otherDelButton");
    otherDelEdit = new QLineEdit(delimiterGroup);
    otherDelEdit->setObjectName(QStringLiteral("otherDelEdit"));
    otherDelEdit->setFixedWidth(40);
    // One character at most, since getAllControlValues takes only the first one.
    otherDelEdit->setMaxLength(1);
    specialDelButton = radio(delimiterGroup, "specialDelButton");
    delimiters->addWidget(tabDelButton);
    delimiters->addWidget(spaceDelButton);
    delimiters->addWidget(commaDelButton);
    auto *otherRow = new QHBoxLayout;
    otherRow->addWidget(otherDelButton);
    otherRow->addWidget(otherDelEdit);
    otherRow->addStretch();
    delimiters->addLayout(otherRow);
    delimiters->addWidget(specialDelButton);
    top->addWidget(delimiterGroup);

    numberGroup = new QGroupBox(dialog);
    numberGroup->setObjectName(QStringLiteral("numberGroup"));
    auto *numbers = new QVBoxLayout(numberGroup);
    oneButton = radio(numberGroup, "oneButton");
    geOneButton = radio(numberGroup, "geOneButton");
    geTwoButton = radio(numberGroup, "geTwoButton");
    geThreeButton = radio(numberGroup, "geThreeButton");
    for (QRadioButton *button : {oneButton, geOneButton, geTwoButton, geThreeButton})
        numbers->addWidget(button);
    numbers->addStretch();
    top->addWidget(numberGroup);
    top->addStretch();

    auto *grid = new QGridLayout;
    LinesSkippedLabel = new QLabel(dialog);
    LinesSkippedLabel->setObjectName(QStringLiteral("LinesSkippedLabel"));
    LinesSkippedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    skipLinesBox = new QSpinBox(dialog);
    skipLinesBox->setObjectName(QStringLiteral("skipLinesBox"));
    skipLinesBox->setRange(0, 1000000000);
    skipLinesBox->setAlignment(Qt::AlignRight);
    skipLinesBox->setMinimumWidth(120);
    LinesSkippedLabel->setBuddy(skipLinesBox);
    readTitlesBox = new QCheckBox(dialog);
    readTitlesBox->setObjectName(QStringLiteral("readTitlesBox"));
    helpButton = new QPushButton(dialog);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    // A push button in a dialog is an auto-default button unless told otherwise, and could then
    // take the Enter key from OK. The two format buttons are set the same way.
    helpButton->setAutoDefault(false);
    textEncodingCombo = new QComboBox(dialog);
    textEncodingCombo->setObjectName(QStringLiteral("textEncodingCombo"));
    textEncodingCombo->setMinimumWidth(280);
    grid->addWidget(LinesSkippedLabel, 0, 0);
    grid->addWidget(skipLinesBox, 0, 1);
    grid->addWidget(readTitlesBox, 1, 0);
    grid->addWidget(helpButton, 1, 1);
    grid->addWidget(textEncodingCombo, 2, 0, 1, 2);
    auto *gridColumn = new QVBoxLayout;
    gridColumn->addLayout(grid);
    gridColumn->addStretch();
    top->addLayout(gridColumn);
    main->addLayout(top);

    specialGroup = new QFrame(dialog);
    specialGroup->setObjectName(QStringLiteral("specialGroup"));
    specialGroup->setFrameShape(QFrame::StyledPanel);
    specialGroup->setFrameShadow(QFrame::Sunken);
    auto *special = new QVBoxLayout(specialGroup);
    auto *specialRow = new QHBoxLayout;
    titleFormatLabel = new QLabel(specialGroup);
    titleFormatLabel->setObjectName(QStringLiteral("titleFormatLabel"));
    importFormatButton = new QPushButton(specialGroup);
    importFormatButton->setObjectName(QStringLiteral("importFormatButton"));
    importFormatButton->setAutoDefault(false);
    exportFormatButton = new QPushButton(specialGroup);
    exportFormatButton->setObjectName(QStringLiteral("exportFormatButton"));
    exportFormatButton->setAutoDefault(false);
    specialRow->addWidget(titleFormatLabel);
    specialRow->addStretch();
    specialRow->addWidget(importFormatButton);
    specialRow->addWidget(exportFormatButton);
    special->addLayout(specialRow);
    titleFormatEdit = new QLineEdit(specialGroup);
    titleFormatEdit->setObjectName(QStringLiteral("titleFormatEdit"));
    dataFormatLabel = new QLabel(specialGroup);
    dataFormatLabel->setObjectName(QStringLiteral("dataFormatLabel"));
    dataFormatEdit = new QLineEdit(specialGroup);
    dataFormatEdit->setObjectName(QStringLiteral("dataFormatEdit"));
    special->addWidget(titleFormatEdit);
    special->addWidget(dataFormatLabel);
    special->addWidget(dataFormatEdit);
    main->addWidget(specialGroup);

    viewTextEdit = new editor_area(true, false, true, QString(), dialog);
    viewTextEdit->setObjectName(QStringLiteral("viewTextEdit"));
    // The stretch of 1 gives the preview the spare height when the dialog grows.
    main->addWidget(viewTextEdit, 1);

    auto *checks = new QHBoxLayout;
    showControlCharBox = new QCheckBox(dialog);
    showControlCharBox->setObjectName(QStringLiteral("showControlCharBox"));
    showLineNumbers = new QCheckBox(dialog);
    showLineNumbers->setObjectName(QStringLiteral("showLineNumbers"));
    checks->addWidget(showControlCharBox);
    checks->addStretch();
    checks->addWidget(showLineNumbers);
    main->addLayout(checks);

    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    main->addWidget(buttonBox);
    // accept is virtual, so this connection runs TextFileInputFormat::accept, which stores the
    // choices, although it names QDialog.
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    QWidget *order[] = {tabDelButton,     spaceDelButton, commaDelButton,    otherDelButton,  otherDelEdit,
                        specialDelButton, oneButton,      geOneButton,       geTwoButton,     geThreeButton,
                        skipLinesBox,     readTitlesBox,  helpButton,        textEncodingCombo, importFormatButton,
                        titleFormatEdit,  dataFormatEdit, showControlCharBox, showLineNumbers, buttonBox};
    // setTabOrder links two widgets at a time, so the list is walked in overlapping pairs: 20
    // entries make 19 links. A widget added to the list must stand where the focus should reach
    // it.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    retranslateUi(dialog);
}

void Ui_TextFileInputFormat::retranslateUi(QDialog *dialog)
{
    auto tr = [](const char *text) { return QCoreApplication::translate("TextFileInputFormat", text); };
    dialog->setWindowTitle(tr("Text File Input Format"));
    delimiterGroup->setTitle(tr("Delimiter:"));
    tabDelButton->setText(tr("Tab"));
    spaceDelButton->setText(tr("Space"));
    commaDelButton->setText(tr("Comma"));
    otherDelButton->setText(tr("Other"));
    otherDelEdit->setToolTip(tr("Custom Delimiter Character"));
    otherDelEdit->setPlaceholderText(QString());
    specialDelButton->setText(tr("Special"));
    numberGroup->setTitle(tr("Number:"));
    oneButton->setText(tr("= 1"));
    geOneButton->setText(tr(">= 1"));
    geTwoButton->setText(tr(">= 2"));
    geThreeButton->setText(tr(">= 3"));
    LinesSkippedLabel->setText(tr("Lines Skipped:"));
    readTitlesBox->setText(tr("Read Titles"));
    helpButton->setText(tr("Help..."));
    titleFormatLabel->setText(tr("Title Format:"));
    importFormatButton->setText(tr("Import from file..."));
    exportFormatButton->setText(tr("Save to file..."));
    titleFormatEdit->setToolTip(tr("Custom Title Format"));
    dataFormatLabel->setText(tr("Data Format:"));
    dataFormatEdit->setToolTip(tr("Custom Data Format"));
    // The legend for translateJunkChars: the four symbols must stay the same code points that it
    // puts in the text.
    showControlCharBox->setText(
        tr("Control Char:  \u2022 = Tab  \u25C7 = Space \u00AC = Return  \u00BF = Other"));
    showLineNumbers->setText(tr("Show Line Numbers"));
}

// All edits go to copy, and record stays untouched until accept. The order of the steps matters:
// testForUnicode settles the encoding that the combo box and the first preview need, and the
// signals are connected after setAllControlValues so that filling the controls does not set off
// the handlers, which would read the file again.
TextFileInputFormat::TextFileInputFormat(QTextStream &stream, TextFormatRecord &record, QWidget *parent)
    : QDialog(parent), stream(stream), record(record), copy(record),
      codecs(GetTextCodecList()), formatFileName(GetMiscString(MiscStrings::Misc7)),
      controlChars(showControlCharacters), lineNumbers(showLineNumbersFlag)
{
    ui.setupUi(this);
    testForUnicode();
    ui.viewTextEdit->setHeaderVisible(false);
    ui.viewTextEdit->setReadOnly(true);
    ui.viewTextEdit->setCustomMenuActive(true);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    setAllControlValues();

    connect(ui.specialDelButton, &QRadioButton::toggled, this, &TextFileInputFormat::special_changed);
    connect(ui.textEncodingCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TextFileInputFormat::textCodecChanged);
    connect(ui.helpButton, &QPushButton::clicked, this, &TextFileInputFormat::showHelp);
    connect(ui.importFormatButton, &QPushButton::clicked, this, &TextFileInputFormat::showImportDialog);
    connect(ui.exportFormatButton, &QPushButton::clicked, this, &TextFileInputFormat::showExportDialog);
    connect(ui.skipLinesBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TextFileInputFormat::skipLinesChanged);
    connect(ui.showControlCharBox, &QCheckBox::toggled, this, &TextFileInputFormat::showControlCharsChanged);
    connect(ui.showLineNumbers, &QCheckBox::toggled, this, &TextFileInputFormat::doShowLineNumbers);
}

TextFileInputFormat::~TextFileInputFormat() = default;

// Starts from the record's readCodec, not from an importCodec left by an earlier import. Without a
// device or a codec list that start value stands.
void TextFileInputFormat::testForUnicode()
{
    copy.importCodec = copy.readCodec;
    if (QIODevice *device = stream.device(); device && codecs)
        copy.importCodec = chooseTextEncoding(*device, *codecs, copy.importCodec, true);
    // With detection on, QTextStream switches to UTF-16 or UTF-32 by itself when it meets a
    // byte-order mark, which would override the encoding chosen here or in the combo box.
    stream.setAutoDetectUnicode(false);
    restoreStream();
}

// Puts the stream at the start of the file with the copy's encoding. The seek after setCodec drops
// what was buffered and the decoder's state, so the next read decodes from the first byte with the
// new codec.
void TextFileInputFormat::restoreStream()
{
    stream.seek(0);
    if (codecs)
        stream.setCodec(codecs->getCodec(copy.importCodec));
    stream.seek(0);
}

// Shows the copy in the controls. It runs before the signals are connected, so what a handler
// would do, such as showing the special group or loading the preview, is done here directly.
void TextFileInputFormat::setAllControlValues()
{
    // The position in this array is the number stored in copy.delimiter, which differs from the
    // order on screen: comma is shown third but stored as 4. getAllControlValues must list the
    // buttons in the same order.
    QRadioButton *delimiters[] = {ui.tabDelButton, ui.spaceDelButton, ui.specialDelButton, ui.otherDelButton,
                                  ui.commaDelButton};
    // A value outside the array checks no button, and getAllControlValues then leaves that value
    // unchanged.
    if (copy.delimiter >= 0 && copy.delimiter < 5)
        delimiters[copy.delimiter]->setChecked(true);
    ui.specialGroup->setVisible(copy.delimiter == TextFormatRecord::Special);
    // Stored as an index too: "= 1" is 0 and ">= 2" is 2.
    QRadioButton *counts[] = {ui.oneButton, ui.geOneButton, ui.geTwoButton, ui.geThreeButton};
    if (copy.numSepChars >= 0 && copy.numSepChars < 4)
        counts[copy.numSepChars]->setChecked(true);
    ui.readTitlesBox->setChecked(copy.readTitles);
    ui.otherDelEdit->setText(QString(copy.otherDelimiter));
    ui.skipLinesBox->setValue(std::max(0, copy.linesSkipped));
    ui.titleFormatEdit->setText(copy.titleFormat);
    ui.dataFormatEdit->setText(copy.dataFormat);
    if (codecs)
        ui.textEncodingCombo->addItems(codecs->getTextList());
    // The combo box index is the codec index itself, so getTextList and getCodec have to number
    // the encodings alike.
    ui.textEncodingCombo->setCurrentIndex(copy.importCodec);
    ui.showControlCharBox->setChecked(controlChars);
    ui.showLineNumbers->setChecked(lineNumbers);
    ui.viewTextEdit->setLineNumberAreaVisible(lineNumbers);
    getPreviewText();
    updateTextPreview();
}

// The reverse of setAllControlValues. The encoding is not read here because textCodecChanged has
// already put it in the copy.
void TextFileInputFormat::getAllControlValues()
{
    copy.readTitles = ui.readTitlesBox->isChecked();
    copy.linesSkipped = std::max(0, ui.skipLinesBox->value());
    const QString other = ui.otherDelEdit->text();
    // An emptied field keeps the earlier delimiter character, so the copy never gets one from an
    // empty string.
    if (!other.isEmpty())
        copy.otherDelimiter = other.at(0);
    const QRadioButton *delimiters[] = {ui.tabDelButton, ui.spaceDelButton, ui.specialDelButton, ui.otherDelButton,
                                        ui.commaDelButton};
    for (int i = 0; i < 5; ++i)
        if (delimiters[i]->isChecked())
            copy.delimiter = i;
    const QRadioButton *counts[] = {ui.oneButton, ui.geOneButton, ui.geTwoButton, ui.geThreeButton};
    for (int i = 0; i < 4; ++i)
        if (counts[i]->isChecked())
            copy.numSepChars = i;
    copy.titleFormat = ui.titleFormatEdit->text();
    copy.dataFormat = ui.dataFormatEdit->text();
}

// Returns the text that follows the given number of lines, for the preview, and leaves the stream
// at the start. CR, LF and CR LF each end one line. With "a\r\nb\nc" and one line, the CR makes
// the count 1, the LF after it is dropped and "b\nc" is returned; with two lines the LF after b
// makes it 2 and "c" is returned.
QString TextFileInputFormat::skipLeadingLines(int lines)
{
    stream.seek(0);
    QString result;
    const NumberSettings &numbers = GetNumberSettings();
    const QChar cr = numbers.crChar;
    const QChar lf = numbers.lfChar;
    QString rest;
    if (lines > 0) {
        int counted = 0;
        QChar previous;
        // The file is read in pieces, so skipping many lines does not hold the whole text in
        // memory. previous lives outside the loop because a CR LF pair can be split between two
        // pieces.
        while (counted < lines) {
            const QString chunk = stream.read(65536);
            if (chunk.isEmpty())
                break;
            for (int i = 0; i < chunk.size(); ++i) {
                const QChar c = chunk.at(i);
                // A line is counted at its CR, so an LF directly after a CR must not count again.
                if (c == cr || (c == lf && previous != cr))
                    ++counted;
                previous = c;
                // Only this inner loop is left here; the outer one then ends by its own condition.
                // previous now holds the character that ended the last skipped line.
                if (counted == lines) {
                    rest = chunk.mid(i + 1);
                    break;
                }
            }
        }
        // The file has fewer line ends than lines to skip, so the preview is empty.
        if (counted < lines) {
            stream.seek(0);
            return result;
        }
        // Tops up what the last piece left. The one extra character makes up for an LF that may be
        // dropped below.
        if (rest.size() <= PreviewLimit)
            rest += stream.read(PreviewLimit + 1 - rest.size());
        // The last skipped line ended in CR, so an LF at the front belongs to that line end and is
        // dropped. Any other character is the first of the preview and is kept.
        if (previous == cr && !rest.isEmpty()) {
            if (rest.at(0) != lf)
                result.append(rest.at(0));
            rest.remove(0, 1);
        }
        result.append(rest.left(PreviewLimit));
    } else {
        // One character beyond the limit, so that removing a byte-order mark still leaves a full
        // preview. The other branch needs no such check, since a mark at the start goes with the
        // first skipped line.
        result = stream.read(PreviewLimit + 1);
        // A byte-order mark that the decoder left is no character of the file.
        if (result.startsWith(QChar(0xfeff)))
            result.remove(0, 1);
        result.truncate(PreviewLimit);
    }
    stream.seek(0);
    return result;
}

// Keeps the raw text, so that updateTextPreview can switch the control characters on and off
// without reading the file again.
void TextFileInputFormat::getPreviewText()
{
    preview = skipLeadingLines(copy.linesSkipped);
}

void TextFileInputFormat::updateTextPreview()
{
    ui.viewTextEdit->setText(controlChars ? translateJunkChars(preview) : preview, true);
}

QString TextFileInputFormat::translateJunkChars(const QString &text)
{
    const NumberSettings &numbers = GetNumberSettings();
    const QChar tab = numbers.tabChar;
    const QChar cr = numbers.crChar;
    const QChar lf = numbers.lfChar;
    const QChar notSign(0x00AC);
    QString shown;
    // A lone CR or LF turns into two characters, so the result can be longer than the text; the
    // extra eighth saves most regrowth.
    shown.reserve(text.size() + text.size() / 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c == tab) {
            shown.append(QChar(0x2022));
        } else if (c == cr && i + 1 < text.size() && text.at(i + 1) == lf) {
            // A real line feed follows the symbol, otherwise the preview would run on as a single
            // line. CR LF is taken as one line end, and the added step skips its LF.
            shown.append(notSign);
            shown.append(lf);
            ++i;
        } else if (c == cr || c == lf) {
            shown.append(notSign);
            shown.append(lf);
        } else if ((u >= 9 && u <= 13) || u == 0x20 || u == 0x85 || u == 0xA0 || (u >= 128 && c.isSpace())) {
            shown.append(QChar(0x25C7));
        } else if (c.isPrint()) {
            shown.append(c);
        } else {
            shown.append(QChar(0x00BF));
        }
    }
    return shown;
}

void TextFileInputFormat::special_changed(bool on)
{
    ui.specialGroup->setVisible(on);
    updateGeometry();
}

// An index below 0 means that the combo box has no selection. The stream must have the new codec
// before the preview is read, or the text would still be decoded the old way.
void TextFileInputFormat::textCodecChanged(qint32 index)
{
    if (index == copy.importCodec || index < 0)
        return;
    copy.importCodec = index;
    restoreStream();
    getPreviewText();
    updateTextPreview();
}

// Each change reads again from the start of the file, since the kept preview holds nothing of the
// lines before it.
void TextFileInputFormat::skipLinesChanged(qint32 lines)
{
    if (lines == copy.linesSkipped)
        return;
    copy.linesSkipped = lines;
    getPreviewText();
    updateTextPreview();
}

void TextFileInputFormat::showControlCharsChanged(bool on)
{
    if (on == controlChars)
        return;
    controlChars = on;
    updateTextPreview();
}

void TextFileInputFormat::doShowLineNumbers(bool on)
{
    lineNumbers = on;
    ui.viewTextEdit->setLineNumberAreaVisible(on);
}

void TextFileInputFormat::showHelp()
{
    OpenHelpTopic(HelpTopic::TextSpecialFormat);
    if (QPushButton *ok = ui.buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

// Takes the first line of the file as title format and the second as data format. For "T1\nD1\n"
// the line feeds are at 2 and 5, so the second line is the 2 characters from position 3. An answer
// of true from open ends the import with both fields unchanged.
void TextFileInputFormat::showImportDialog()
{
    QString text;
    const auto &open = formatFiles().open;
    if (!open || open(text, editor_area::MaxNoteChars, formatFileName))
        return;
    const QChar lf = GetNumberSettings().lfChar;
    const int firstEnd = text.indexOf(lf);
    // Without a line feed firstEnd is -1, and left then gives the whole text: a file of one line
    // sets the title format alone.
    const QString first = text.left(firstEnd);
    // An empty first line ends the import, even when a second line follows.
    if (first.isEmpty())
        return;
    ui.titleFormatEdit->setText(first);
    if (firstEnd < 0)
        return;
    const int secondEnd = text.indexOf(lf, firstEnd + 1);
    const QString second = text.mid(firstEnd + 1, secondEnd < 0 ? -1 : secondEnd - firstEnd - 1);
    // An empty second line leaves the data format as it was.
    if (!second.isEmpty())
        ui.dataFormatEdit->setText(second);
}

// Writes the two lines that showImportDialog reads back, in the same order and each ended by the
// same line feed character. The text comes from the fields as they stand, before any OK.
void TextFileInputFormat::showExportDialog()
{
    const QChar lf = GetNumberSettings().lfChar;
    const QString text = ui.titleFormatEdit->text() + lf + ui.dataFormatEdit->text() + lf;
    if (const auto &save = formatFiles().save)
        save(text, formatFileName);
}

// The only place where the caller's record and the shared settings are written. The controls have
// to be gathered into the copy before it is assigned, and the base call comes last because it
// closes the dialog.
void TextFileInputFormat::accept()
{
    getAllControlValues();
    showControlCharacters = controlChars;
    showLineNumbersFlag = lineNumbers;
    record = copy;
    m_geometry = saveGeometry();
    QDialog::accept();
}

// QDialog::accept and reject both end here, so after OK and Cancel alike the caller gets the
// stream at its start, however far the preview had read.
void TextFileInputFormat::done(int result)
{
    restoreStream();
    QDialog::done(result);
}
