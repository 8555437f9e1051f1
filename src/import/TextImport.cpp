#include "import/TextImport.h"

#include "app/DataDialogRunner.h"
#include "app/MPApplication.h"
#include "core/AutoType.h"
#include "core/TextFiles.h"
#include "data/window/DataWindow.h"
#include "docfiles/DataFile.h"
#include "import/FormatStrings.h"
#include "import/TextCodecList.h"
#include "import/TextImportSteps.h"
#include "import/TextInputFormatDialog.h"
#include "resources/FileTypes.h"

#include <QApplication>
#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>
#include <QUndoStack>

#include <algorithm>
#include <optional>

namespace {

struct FieldRule {
    QChar delimiter;
    int numSepChars;
    // Comma with One: a field that starts with a double quote runs to its
    // closing quote, and a doubled quote inside is one quote.
    bool quotes;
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

// Splits a line into its fields and hands the first wanted ones, with their
// text, to take; take answers false to drop the rest of the line. Without
// countAll the split stops after the wanted fields. Answers the field count.
template <typename Take>
int splitLine(const QString &line, const FieldRule &rule, int wanted, bool countAll, QString &text, Take take)
{
    const QChar *p = line.constData();
    const QChar *end = p + line.size();
    const QChar quote(QLatin1Char('"'));
    int k = 0;
    while (p <= end) {
        if (!countAll && k >= wanted)
            break;
        const bool keep = k < wanted;
        if (keep)
            text.resize(0);
        if (rule.quotes && p < end && *p == quote) {
            ++p;
            while (p < end) {
                if (*p == quote) {
                    if (p + 1 < end && p[1] == quote) {
                        if (keep)
                            text.append(quote);
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                if (keep)
                    text.append(*p);
                ++p;
            }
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

// Whether the bytes are UTF-8 that holds at least one multi-byte sequence; a
// sequence cut by the end of the sample counts as valid.
bool looksLikeUtf8(const QByteArray &bytes)
{
    bool multiByte = false;
    const int size = bytes.size();
    int i = 0;
    while (i < size) {
        const uchar c = uchar(bytes.at(i));
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        uint minimum = 0;
        uint code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            minimum = 0x80;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            minimum = 0x800;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            minimum = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        int j = 1;
        for (; j <= follow && i + j < size; ++j) {
            const uchar f = uchar(bytes.at(i + j));
            if ((f & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (f & 0x3F);
        }
        if (j > follow) {
            if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
        }
        multiByte = true;
        i += j;
    }
    return multiByte;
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

int detectTextEncoding(QIODevice &device, const TextCodecList &codecs, bool guessUtf8)
{
    if (!device.seek(0))
        return -1;
    const QByteArray head = device.peek(65536);
    device.seek(0);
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
    else if (guessUtf8 && looksLikeUtf8(head))
        found = codecs.utf8Index;
    return found;
}

bool readUnformattedText(TextImportSteps &steps)
{
    const TextFormatRecord &record = steps.record;
    steps.prepareWindow();
    const FieldRule rule{delimiterOf(record, steps.numbers), record.numSepChars,
                         record.delimiter == TextFormatRecord::Comma && record.numSepChars == TextFormatRecord::One};
    QString text;
    auto nothing = [](int, QString &) { return true; };

    qint64 lines = 0;
    qint64 trailingEmpty = 0;
    int widest = 0;
    if (steps.skipLines(true)) {
        while (nextLine(steps.reader, steps.stream)) {
            ++lines;
            if (steps.reader.line.isEmpty()) {
                ++trailingEmpty;
                continue;
            }
            trailingEmpty = 0;
            widest = std::max(widest, splitLine(steps.reader.line, rule, 0, true, text, nothing));
        }
    }
    const qint64 rows = std::max<qint64>(0, lines - trailingEmpty - (record.readTitles ? 1 : 0));
    const int dataRows = int(std::min<qint64>(rows, qint64(DataWindow::MaxRows) + 1));

    steps.rewind();
    if (!steps.growWindow(dataRows, widest, nullptr))
        return true;
    steps.skipLines(false);
    const int positions = steps.staging.size();
    DataWindow *window = steps.window;

    if (record.readTitles && nextLine(steps.reader, steps.stream)) {
        splitLine(steps.reader.line, rule, positions, false, text, [&](int k, QString &field) {
            const QString title = cellText(field.trimmed());
            if (!title.isEmpty())
                steps.staging[k]->getColumnInfo().setColumnName(title);
            return true;
        });
    }

    QVector<char> decided(positions, 0);
    int row = 0;
    auto store = [&](int k, QString &field) {
        if (isEmptyCell(field, steps.numbers))
            return true;
        DataColumnPtr &column = steps.staging[k];
        if (!decided.at(k)) {
            int format = 0;
            bool relative = false;
            MP::DataTypes type = AutoTypeString(field, format, relative);
            const int target = steps.start.column + k;
            if (window->checkColumnIndex(target) && window->isColumnTextType(target))
                type = MP::TextType;
            if (DataWindow::changeDataColumnType(column, type)) {
                steps.failed = true;
                return false;
            }
            if (type == MP::DateTimeType) {
                NumberFormat staged = column->getColumnInfo().getNumberFormat();
                if (relative) {
                    staged.setTimeFormat(short(format));
                    staged.setFlagBit(NumberFormat::RelativeTime);
                } else {
                    staged.setDateFormat(short(format));
                    staged.clearFlagBit(NumberFormat::RelativeTime);
                }
                column->getColumnInfo().setNumberFormat(staged);
            }
            decided[k] = 1;
        }
        if (column->getDataType() == MP::TextType)
            steps.storeText(k, row, field);
        else
            steps.storeValue(k, row, field);
        return true;
    };
    // Lines past the data rows are only trailing empty lines.
    while (row < dataRows && nextLine(steps.reader, steps.stream)) {
        if (!steps.reader.line.isEmpty())
            splitLine(steps.reader.line, rule, positions, false, text, store);
        ++row;
    }
    steps.merge();
    return steps.failed;
}

int readTextData(int fileType, QIODevice &file, DataWindow *window, bool &report, bool showDialog, bool insert)
{
    if (!window)
        return 12;
    MPApplication *app = MPApplication::instance();
    TextFormatRecord &record = app->getTextFormatRecord();
    const TextCodecList *codecs = app->getTextCodecList();
    DataTableCell start(0, 0);
    QTextStream stream(&file);
    std::optional<DataWindowNoUndo> noUndo;
    if (insert) {
        window->getEditAreaText();
        start = window->getCurrentCell();
    } else {
        noUndo.emplace(window, true);
    }

    TextFormatRecord used = record;
    if (fileType == FileTypes::CommaSeparated && record.delimiter != TextFormatRecord::Special) {
        used.delimiter = TextFormatRecord::Comma;
        if (showDialog)
            record.delimiter = TextFormatRecord::Comma;
    }
    if (showDialog) {
        TextFileInputFormat dialog(stream, record, QApplication::activeWindow());
        if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
            return 11;
        used = record;
    }

    // A byte-order mark always wins; without the dialog, UTF-8 text without
    // one is recognised as well.
    int codecIndex = used.importCodec;
    if (codecs) {
        const int detected = detectTextEncoding(file, *codecs, !showDialog);
        if (detected >= 0)
            codecIndex = detected;
    }
    stream.seek(0);
    if (codecs)
        stream.setCodec(codecs->getCodec(codecIndex));
    stream.setAutoDetectUnicode(false);

    const QString noteBefore = window->getPostedNoteText();
    const bool wasChanged = window->isWindowChanged();
    const int historyBefore = window->undoStack()->count();
    window->beginUndoMacro(MiscStrings::Misc145);
    window->buildCallAutoRefreshUndo();
    TextImportSteps steps(stream, window, start, insert, used, report);
    const bool failed =
        used.delimiter == TextFormatRecord::Special ? readFormattedText(steps) : readUnformattedText(steps);
    if (!failed)
        emit window->DWPostedNoteChanged(!window->getPostedNoteText().isEmpty());
    if (steps.reader.lineTooLong)
        app->showErrorMessage(ErrorStrings::Err22);
    window->buildCallAutoRefresh();
    window->endUndoMacro();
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
    const TextCodecList *codecs = MPApplication::instance()->getTextCodecList();
    return readWholeTextFile(path, text, codecs ? codecs->getCodec(codecIndex) : nullptr, maxCharacters);
}
