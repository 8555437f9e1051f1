#include "import/TextImport.h"

#include "shell/DataDialogRunner.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "resources/ErrorStrings.h"
#include "resources/MiscStrings.h"
#include "shell/Messages.h"
#include "shell/ProgramSettings.h"
#include "core/AutoType.h"
#include "core/TextFiles.h"
#include "data/window/DataWindow.h"
#include "data/window/DecodedDataFile.h"
#include "import/FormatStrings.h"
#include "import/ImportedWindow.h"
#include "import/ParallelText.h"
#include "core/TextCodecList.h"
#include "import/TextImportSteps.h"
#include "import/TextInputFormatDialog.h"
#include "resources/FileTypes.h"

#include <QApplication>
#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>
#include <QUndoStack>

#include <algorithm>
#include <cstring>
#include <optional>
#include <QVector>

namespace {

struct FieldRule {
    QChar delimiter;
    int numSepChars;
    // A field that starts with a double quote runs to its closing quote, a
    // doubled quote inside is one quote, and delimiters and line ends inside
    // are the field's. Off for a file whose quotes do not pair up.
    bool quotes;
    // Tab and space files hold ditto and inch marks: a field that is only a
    // quote is the text of a quote, and a quote inside a quoted field closes
    // it only before a delimiter or the line's end. Comma, semicolon and
    // other files keep RFC 4180.
    bool marks;
};

QChar delimiterOf(const TextFormatRecord &record, const NumberSettings &numbers)
{
    switch (record.delimiter) {
    case TextFormatRecord::Space:
        return numbers.spaceChar;
    case TextFormatRecord::Other:
        return record.otherDelimiter;
    case TextFormatRecord::Comma:
        return numbers.groupSeparator;
    default:
        return numbers.tabChar;
    }
}

const QChar Quote(QLatin1Char('"'));

// Whether the position ends a field by the rule (a line feed inside a joined
// record ends the line it closes).
bool fieldEndsAt(const QChar *p, const QChar *end, const FieldRule &rule)
{
    return checkForColumnEnd(p, end, rule.numSepChars, rule.delimiter) || *p == QLatin1Char('\n');
}

// Whether a quoted field starts at p.
bool opensQuote(const QChar *p, const QChar *end, const FieldRule &rule)
{
    return rule.quotes && p < end && *p == Quote && !(rule.marks && fieldEndsAt(p + 1, end, rule));
}

// Walks a quoted field from just after its opening quote, handing each run
// of its text to run(begin, end); answers the position after the closing
// quote, or end with inside set when the line ends inside the field.
template <typename Run>
const QChar *walkQuoted(const QChar *p, const QChar *end, const FieldRule &rule, bool &inside, Run run)
{
    const QChar *from = p;
    while (p < end) {
        if (*p != Quote) {
            ++p;
            continue;
        }
        if (p + 1 < end && p[1] == Quote) {
            run(from, p + 1);
            p += 2;
            from = p;
            continue;
        }
        if (!rule.marks || fieldEndsAt(p + 1, end, rule)) {
            run(from, p);
            inside = false;
            return p + 1;
        }
        ++p; // an inch mark inside the text
    }
    run(from, end);
    inside = true;
    return end;
}

// Splits a record into its fields and hands the first wanted ones, with their
// text, to take; take answers false to drop the rest of the line. Without
// countAll the split stops after the wanted fields. Answers the field count.
template <typename Take>
int splitLine(const QString &line, const FieldRule &rule, int wanted, bool countAll, QString &text, Take take)
{
    const QChar *p = line.constData();
    const QChar *end = p + line.size();
    int k = 0;
    while (p <= end) {
        if (!countAll && k >= wanted)
            break;
        const bool keep = k < wanted;
        if (keep)
            text.resize(0);
        if (opensQuote(p, end, rule)) {
            bool inside = false;
            p = walkQuoted(p + 1, end, rule, inside, [&](const QChar *b, const QChar *e) {
                if (keep)
                    text.append(b, int(e - b));
            });
        }
        const QChar *fieldStart = p;
        while (!checkForColumnEnd(p, end, rule.numSepChars, rule.delimiter))
            ++p;
        if (keep) {
            text.append(fieldStart, int(p - fieldStart));
            if (!take(k, text))
                return k + 1;
        }
        ++k;
        skipColumnEnd(p, end, rule.numSepChars, rule.delimiter);
    }
    return k;
}

// Walks the characters from p, inside a quoted field or at a field's start,
// and answers whether they end inside a quoted field.
bool endsInsideQuotes(const QChar *p, const QChar *end, bool inside, const FieldRule &rule)
{
    auto nothing = [](const QChar *, const QChar *) {};
    for (;;) {
        if (!inside && opensQuote(p, end, rule)) {
            inside = true;
            ++p;
        }
        if (inside) {
            p = walkQuoted(p, end, rule, inside, nothing);
            if (inside)
                return true;
        }
        while (!checkForColumnEnd(p, end, rule.numSepChars, rule.delimiter))
            ++p;
        if (p >= end)
            return false;
        skipColumnEnd(p, end, rule.numSepChars, rule.delimiter);
    }
}

// The next record into the reader's line: one line, joined by LF with the
// lines after it while a quoted field is open. unclosed is set when the file
// ends inside one.
bool nextRecord(TextImportSteps &steps, const FieldRule &rule, QString &joined)
{
    TextLineReader &reader = steps.reader;
    if (!nextLine(reader, steps.stream))
        return false;
    if (!rule.quotes || !reader.line.contains(QLatin1Char('"')))
        return true;
    const QChar *start = reader.line.constData();
    if (!endsInsideQuotes(start, start + reader.line.size(), false, rule))
        return true;
    joined = reader.line;
    bool inside = true;
    while (inside) {
        if (!nextLine(reader, steps.stream)) {
            steps.unclosedQuote = true;
            break;
        }
        joined.append(QLatin1Char('\n'));
        const int from = joined.size();
        joined.append(reader.line);
        inside = endsInsideQuotes(joined.constData() + from, joined.constData() + joined.size(), true, rule);
    }
    reader.line.swap(joined);
    return true;
}

FieldRule ruleOf(const TextImportSteps &steps)
{
    const QChar delimiter = delimiterOf(steps.record, steps.numbers);
    const bool marks = delimiter == QLatin1Char('\t') || delimiter == QLatin1Char(' ');
    return FieldRule{delimiter, steps.record.numSepChars, true, marks};
}

// Whether the bytes are UTF-8 that holds at least one multi-byte sequence; a
// sequence cut by the end of the sample counts as valid.
bool looksLikeUtf8(const char *bytes, qint64 size)
{
    bool multiByte = false;
    return utf8Length(bytes, size, multiByte) >= 0 && multiByte;
}

int indexOfName(const TextCodecList &codecs, const char *name)
{
    return codecs.getIndexFromCodecName(QString::fromLatin1(name));
}

} // namespace

bool checkForColumnEnd(const QChar *position, const QChar *lineEnd, int numSepChars, QChar delimiter)
{
    if (position >= lineEnd)
        return true;
    switch (numSepChars) {
    case 0: // One
    case 1: // GeOne
        return *position == delimiter;
    case 2: // GeTwo
        return lineEnd - position >= 2 && position[0] == delimiter && position[1] == delimiter;
    case 3: // GeThree
        return lineEnd - position >= 3 && position[0] == delimiter && position[1] == delimiter &&
               position[2] == delimiter;
    default:
        return false;
    }
}

void skipColumnEnd(const QChar *&position, const QChar *lineEnd, int numSepChars, QChar delimiter)
{
    if (position >= lineEnd) {
        ++position;
        return;
    }
    while (position < lineEnd && *position == delimiter) {
        ++position;
        if (numSepChars == TextFormatRecord::One)
            break;
    }
}

namespace {

// The encoding a byte-order mark at the head names, or UTF-8 guessed from the
// head; -1 when neither.
int encodingOfHead(const QByteArray &head, const TextCodecList &codecs, bool guessUtf8)
{
    auto starts = [&head](const char *mark, int length) { return head.startsWith(QByteArray(mark, length)); };
    int found = -1;
    if (starts("\x00\x00\xFE\xFF", 4))
        found = indexOfName(codecs, "UTF-32BE");
    else if (starts("\xFF\xFE\x00\x00", 4))
        found = indexOfName(codecs, "UTF-32LE");
    else if (starts("\xEF\xBB\xBF", 3))
        found = codecs.utf8Index;
    else if (starts("\xFE\xFF", 2))
        found = codecs.utf16Index;
    else if (starts("\xFF\xFE", 2))
        found = indexOfName(codecs, "UTF-16LE");
    else if (guessUtf8 && looksLikeUtf8(head.constData(), head.size()))
        found = codecs.utf8Index;
    return found;
}

constexpr int HeadBytes = 65536;

} // namespace

int detectTextEncoding(QIODevice &device, const TextCodecList &codecs, bool guessUtf8)
{
    if (!device.seek(0))
        return -1;
    const QByteArray head = device.peek(HeadBytes);
    device.seek(0);
    return encodingOfHead(head, codecs, guessUtf8);
}

int chooseTextEncoding(QIODevice &device, const TextCodecList &codecs, int chosen, bool guessUtf8)
{
    const TextFileBytes file(device);
    return chooseTextEncoding(file, codecs, chosen, guessUtf8);
}

int chooseTextEncoding(const TextFileBytes &file, const TextCodecList &codecs, int chosen, bool guessUtf8,
                       bool *unchecked)
{
    if (unchecked)
        *unchecked = false;
    // A sequential device has no bytes read ahead: its chosen encoding holds.
    if (!file.whole)
        return chosen;
    const int detected = encodingOfHead(
        QByteArray::fromRawData(file.bytes, int(std::min<qint64>(file.length, HeadBytes))), codecs, guessUtf8);
    if (detected >= 0)
        return detected;
    if (unchecked && chosen == codecs.utf8Index) {
        *unchecked = true;
        return chosen;
    }
    return encodingForNonUtf8(file, codecs, chosen);
}

int encodingForNonUtf8(const TextFileBytes &file, const TextCodecList &codecs, int chosen)
{
    // Bytes that are not UTF-8 would each become U+FFFD: such a file is
    // nearly always Windows-1252, whose codec reads a byte it leaves
    // undefined as its Latin-1 character.
    if (file.whole && chosen == codecs.utf8Index && !bytesAreUtf8(file.bytes, file.length)) {
        const int windows = indexOfName(codecs, "Windows-1252");
        if (windows >= 0)
            return windows;
    }
    return chosen;
}

bool quotesClosed(const TextImportSteps &steps, const QString &line)
{
    return !endsInsideQuotes(line.constData(), line.constData() + line.size(), false, ruleOf(steps));
}

void applyTitles(TextImportSteps &steps, const QString &line)
{
    QString text;
    splitLine(line, ruleOf(steps), steps.staging.size(), false, text, [&](int k, QString &field) {
        steps.storeTitle(k, field.trimmed());
        return true;
    });
}

bool readUnformattedText(TextImportSteps &steps)
{
    const TextFormatRecord &record = steps.record;
    steps.prepareWindow();
    FieldRule rule = ruleOf(steps);
    if (readParallelText(steps, rule.delimiter, rule.marks, steps.fileBytes))
        return steps.failed;
    // The parallel reader declined before its pass proved the bytes UTF-8:
    // the whole file is checked, and read again in the encoding it needs.
    if (steps.settleEncoding) {
        const std::function<bool()> settle = std::move(steps.settleEncoding);
        steps.settleEncoding = nullptr;
        if (settle() && readParallelText(steps, rule.delimiter, rule.marks, steps.fileBytes))
            return steps.failed;
    }
    QString text;
    QString joined;
    auto nothing = [](int, QString &) { return true; };

    qint64 lines = 0;
    qint64 trailingEmpty = 0;
    int widest = 0;
    const QString noteBefore = steps.window->getPostedNoteText();
    for (;;) {
        if (steps.skipLines(true)) {
            while (nextRecord(steps, rule, joined)) {
                ++lines;
                if (steps.reader.line.isEmpty()) {
                    ++trailingEmpty;
                    continue;
                }
                trailingEmpty = 0;
                widest = std::max(widest, splitLine(steps.reader.line, rule, 0, true, text, nothing));
            }
        }
        if (!steps.unclosedQuote || !rule.quotes)
            break;
        // A quote that never closes: the file is read line by line, its
        // quotes as plain characters.
        rule.quotes = false;
        lines = trailingEmpty = 0;
        widest = 0;
        steps.window->getPostedNoteText() = noteBefore;
        steps.rewind();
    }
    const qint64 rows = std::max<qint64>(0, lines - trailingEmpty - (record.readTitles ? 1 : 0));
    const int dataRows = int(std::min<qint64>(rows, qint64(DataWindow::MaxRows) + 1));
    steps.readNothing = lines == trailingEmpty && record.linesSkipped == 0;
    if (steps.cancelled)
        return true;

    steps.rewind();
    if (!steps.growWindow(dataRows, widest, nullptr))
        return true;
    steps.skipLines(false);
    const int positions = steps.staging.size();

    if (record.readTitles && nextRecord(steps, rule, joined))
        applyTitles(steps, steps.reader.line);

    QVector<char> decided(positions, 0);
    int row = 0;
    auto store = [&](int k, QString &field) {
        if (isEmptyCell(field, steps.numbers))
            return true;
        if (!decided.at(k)) {
            if (steps.decidePosition(k, field)) {
                steps.failed = true;
                return false;
            }
            decided[k] = 1;
        }
        if (steps.staging.at(k)->getDataType() == MP::TextType)
            steps.storeText(k, row, field);
        else
            steps.storeValue(k, row, field);
        return true;
    };
    // Lines past the data rows are only trailing empty lines.
    while (row < dataRows && nextRecord(steps, rule, joined)) {
        if (!steps.reader.line.isEmpty())
            splitLine(steps.reader.line, rule, positions, false, text, store);
        ++row;
    }
    if (steps.cancelled)
        return true;
    steps.merge();
    return steps.failed;
}

int readTextData(int fileType, QIODevice &file, DataWindow *window, bool &report, bool showDialog, bool insert)
{
    if (!window)
        return 12;
    TextFormatRecord &record = GetTextFormatRecord();
    const TextCodecList *codecs = GetTextCodecList();
    DataTableCell start(0, 0);
    QTextStream stream(&file);
    std::optional<DataWindowNoUndo> noUndo;
    if (insert) {
        window->getEditAreaText();
        start = window->getCurrentCell();
    } else {
        noUndo.emplace(window, true);
    }

    // Only the dialog turns a csv file's delimiter into Comma; without it the
    // record's delimiter is read, as the user set it.
    TextFormatRecord used = record;
    if (showDialog) {
        if (fileType == FileTypes::CommaSeparated && record.delimiter != TextFormatRecord::Special)
            record.delimiter = TextFormatRecord::Comma;
        TextFileInputFormat dialog(stream, record, QApplication::activeWindow());
        if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
            return 11;
        used = record;
    }

    // A byte-order mark always wins; without the dialog, UTF-8 text without
    // one is recognised as well.
    // The file's bytes, mapped once: the encoding is checked on the bytes the
    // parallel reader reads.
    std::optional<TextFileBytes> mapping(std::in_place, file);
    const TextFileBytes &bytes = *mapping;
    int codecIndex = used.importCodec;
    // The delimited reader's first pass checks UTF-8 as it walks the bytes;
    // the whole-file check then runs only where that pass does not finish.
    bool unchecked = false;
    const bool delimited = used.delimiter != TextFormatRecord::Special;
    if (codecs)
        codecIndex = chooseTextEncoding(bytes, *codecs, codecIndex, !showDialog, delimited ? &unchecked : nullptr);
    stream.seek(0);
    if (codecs)
        stream.setCodec(codecs->getCodec(codecIndex));
    stream.setAutoDetectUnicode(false);
    auto settleEncoding = [&] {
        const int settled = encodingForNonUtf8(bytes, *codecs, codecIndex);
        if (settled == codecIndex)
            return false;
        codecIndex = settled;
        stream.seek(0);
        stream.setCodec(codecs->getCodec(codecIndex));
        return true;
    };

    const QString noteBefore = window->getPostedNoteText();
    const bool wasChanged = window->isWindowChanged();
    const int historyBefore = window->undoStack()->count();
    window->beginUndoMacro(MiscStrings::Misc145);
    window->buildCallAutoRefreshUndo();
    TextImportSteps steps(stream, window, start, insert, used, report);
    steps.fileBytes = &bytes;
    steps.fileSize = file.size();
    if (unchecked)
        steps.settleEncoding = settleEncoding;
    std::optional<ImportScope> scope(std::in_place, window);
    steps.abortCheck = &ImportScope::abortedAt;
    const bool failed =
        used.delimiter == TextFormatRecord::Special ? readFormattedText(steps) : readUnformattedText(steps);
    // The bytes are read: their pages go back while the window is finished.
    steps.fileBytes = nullptr;
    steps.settleEncoding = nullptr;
    mapping.reset();
    // The reading's end is its last progress.
    if (!steps.cancelled)
        steps.pollAbort(1, steps.fileSize);
    scope.reset();
    if (steps.cancelled) {
        // Stopped by the user: nothing of the file is kept, and nothing is said.
        window->buildCallAutoRefresh();
        window->endUndoMacro();
        if (insert) {
            dropFailedMerge(window, historyBefore);
            window->getPostedNoteText() = noteBefore;
            window->setWindowChanged(wasChanged);
        }
        report = false;
        return MP::CancelledByUser;
    }
    // The skipped lines kept in the note are part of the import's step.
    window->buildNoteChangedFrom(noteBefore);
    if (!failed)
        emit window->DWPostedNoteChanged(!window->getPostedNoteText().isEmpty());
    // One message for all the import could not keep as the file holds it.
    UnreadFields notes;
    if (!failed && steps.readNothing && file.size() > 0)
        notes.addNotice(used.delimiter == TextFormatRecord::Special
                            ? GetErrorString(ErrorStrings::Err307).arg(QString::number(file.size()))
                            : GetErrorString(ErrorStrings::Err306).arg(
                                  QString::number(file.size()), codecs ? codecs->getText(codecIndex) : QString()));
    if (steps.reader.lineTooLong)
        notes.addNotice(GetErrorString(ErrorStrings::Err22));
    if (steps.unclosedQuote)
        notes.addNotice(QCoreApplication::translate(
            "TextImport", "A double quote in this file is never closed, so its lines were read one by one, "
                          "with the quotes as plain characters."));
    notes.append(steps.unread);
    notes.report();
    window->buildCallAutoRefresh();
    window->endUndoMacro();
    if (!failed && !insert)
        fitImportedColumns(window);
    window->setWindowChanged(true);
    if (failed && insert && steps.rowLimitHit) {
        // The window could not take the file: it is left exactly as it was.
        dropFailedMerge(window, historyBefore);
        window->getPostedNoteText() = noteBefore;
        window->setWindowChanged(wasChanged);
    }
    return failed ? 12 : 0;
}

bool readTextFile(const QString &path, QString &text, int codecIndex, qint64 maxCharacters)
{
    const TextCodecList *codecs = GetTextCodecList();
    return readWholeTextFile(path, text, codecs ? codecs->getCodec(codecIndex) : nullptr, maxCharacters);
}
