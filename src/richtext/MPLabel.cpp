/*
 * Keeps a label's text and its style runs in step, streams both and shortens escape strings. A run
 * has no stored end: it reaches to the next run's start, or to the end of the text, so lookups by
 * offset rely on ascending starts. Most edits leave at least one run, and reads of an empty list
 * fall back on a default run. Indexes and starts are clamped before they touch the list or the
 * text.
 */
#include "richtext/MPLabel.h"
#include "core/streams/StreamBounds.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <algorithm>

namespace {
// One shared instance, handed out by const reference when a label has no runs; writers append a
// copy of it instead.
const MPStyleRun &defaultRun()
{
    static const MPStyleRun run;
    return run;
}
} // namespace

MPLabel::MPLabel()
    : altFontFamily(GetDefaultAltFontFamily())
{
}

MPLabel::MPLabel(const MPStyleRun &run)
    : MPLabel(QString(), run)
{
}

MPLabel::MPLabel(const QString &labelText, const MPStyleRun &run)
    : text(labelText)
    , altFontFamily(GetDefaultAltFontFamily())
{
    styleRuns.append(run);
    styleRuns.first().start = 0;
}

// currentFont and measureMemo are left out, so a copy starts with a default scratch font and no
// remembered measure.
MPLabel::MPLabel(const MPLabel &other)
    : text(other.text)
    , styleRuns(other.styleRuns)
    , textScale(other.textScale)
    , superScriptOffset(other.superScriptOffset)
    , subScriptOffset(other.subScriptOffset)
    , subSuperScaling(other.subSuperScaling)
    , altFontFamily(other.altFontFamily)
    , symbolFontActive(other.symbolFontActive)
{
}

MPLabel &MPLabel::operator=(const MPLabel &other)
{
    if (this == &other)
        return *this;
    text = other.text;
    styleRuns = other.styleRuns;
    textScale = other.textScale;
    currentFont = other.currentFont;
    superScriptOffset = other.superScriptOffset;
    subScriptOffset = other.subScriptOffset;
    subSuperScaling = other.subSuperScaling;
    altFontFamily = other.altFontFamily;
    symbolFontActive = other.symbolFontActive;
    return *this;
}

MPLabel::~MPLabel() = default;

// Offsets, scaling and alternate font are not compared, so equal labels can still draw
// differently.
bool MPLabel::operator==(const MPLabel &other) const
{
    return text == other.text && textScale == other.textScale && styleRuns == other.styleRuns;
}

void MPLabel::initSubSuperAltFont()
{
    superScriptOffset = 0.44;
    subScriptOffset = 0.44;
    subSuperScaling = 0.77;
    altFontFamily = GetDefaultAltFontFamily();
}

// isSharedWith() compares the string data's address, not its characters. An equal but separate
// string is assigned once and then shares its data, so the next call with it takes the short way.
void MPLabel::setFontOptions(double superOffset, double subOffset, double scaling, const QString &altFamily)
{
    superScriptOffset = superOffset;
    subScriptOffset = subOffset;
    subSuperScaling = scaling;
    // Called for every frame query: skip the reference count when unchanged.
    if (!altFontFamily.isSharedWith(altFamily))
        altFontFamily = altFamily;
}

// Drops the runs too, whereas clearText() keeps the first one so that text added later has its
// style.
void MPLabel::clear()
{
    text.clear();
    styleRuns.clear();
}

void MPLabel::clearText()
{
    text.clear();
    truncateRunCount(0);
    checkForEmptyStyleList();
}

void MPLabel::replaceText(const QString &newText)
{
    truncateRunCount(0);
    checkForEmptyStyleList();
    text = newText;
}

void MPLabel::checkForEmptyStyleList()
{
    if (styleRuns.isEmpty())
        styleRuns.append(defaultRun());
}

// The last run has no end of its own, so the added text takes its style.
void MPLabel::addText(const QString &more)
{
    text += more;
    checkForEmptyStyleList();
}

// On an empty text the old runs are replaced, since they style nothing. Otherwise the run starts
// at the old length: adding "cd" to "ab" gives it start 2.
void MPLabel::addTextRun(const QString &more, MPStyleRun run)
{
    if (!text.isEmpty()) {
        run.start = text.size();
        styleRuns.append(run);
        text += more;
        return;
    }
    run.start = 0;
    text += more;
    styleRuns.clear();
    styleRuns.append(run);
}

void MPLabel::truncateText(int n)
{
    text.truncate(std::max(0, n));
    // A run that starts exactly at n stays and styles text added later: with starts 0, 3 and 5, n
    // = 3 keeps the first two.
    while (!styleRuns.isEmpty() && styleRuns.last().start > n)
        styleRuns.removeLast();
}

// n is the last index to keep, not a count: 0 keeps one run, 2 keeps three, and a negative n keeps
// one. A shorter list is left as it is.
void MPLabel::truncateRunCount(int n)
{
    const int keep = n < 0 ? 1 : n + 1;
    while (styleRuns.size() > keep)
        styleRuns.removeLast();
}

MPStyleRun &MPLabel::getStyleRun(int i)
{
    // Without a run the clamp below would have an upper bound of -1, under its lower bound, which
    // is undefined. The returned reference is good only until the list changes.
    checkForEmptyStyleList();
    return styleRuns[std::clamp(i, 0, int(styleRuns.size()) - 1)];
}

const MPStyleRun &MPLabel::getStyleRun(int i) const
{
    if (styleRuns.isEmpty())
        return defaultRun();
    return styleRuns.at(std::clamp(i, 0, int(styleRuns.size()) - 1));
}

// The index is clamped, so this never lengthens a filled list; an index past the end overwrites
// the last run.
void MPLabel::setStyleRun(int i, const MPStyleRun &run)
{
    MPStyleRun &target = getStyleRun(i);
    target.font = run.font;
    target.color = run.color;
    target.start = run.start;
}

int MPLabel::clampedStart(int runIndex) const
{
    return std::clamp(getStyleRun(runIndex).start, 0, int(text.size()));
}

QString MPLabel::getLabelRun(int i, MPStyleRun &out) const
{
    out = getStyleRun(i);
    const int last = int(styleRuns.size()) - 1;
    const int index = std::clamp(i, 0, std::max(0, last));
    const int from = clampedStart(index);
    // With "abcdef" and starts 0 and 4, run 0 gives "abcd" and run 1 gives "ef". The max keeps the
    // length from going negative when starts are out of order.
    const int to = (i >= last) ? int(text.size()) : std::max(from, clampedStart(index + 1));
    return text.mid(from, to - from);
}

// Run 0 answers for everything before run 1's start, even a negative offset or an empty list. Of
// runs with the same start the last wins: starts 0, 3, 3, 7 at offset 3 give 2.
int MPLabel::getRunIndexFromOffset(int offset) const
{
    int index = 0;
    for (int i = 1; i < styleRuns.size() && styleRuns.at(i).start <= offset; ++i)
        ++index;
    return index;
}

MPStyleRun &MPLabel::getRunFromOffset(int offset)
{
    return getStyleRun(getRunIndexFromOffset(offset));
}

const MPStyleRun &MPLabel::getRunFromOffset(int offset) const
{
    return getStyleRun(getRunIndexFromOffset(offset));
}

int MPLabel::lastRunBefore(int end) const
{
    for (int i = int(styleRuns.size()) - 1; i >= 0; --i)
        if (styleRuns.at(i).start < end)
            return i;
    return -1;
}

// Counts the runs touching [start, start + length). Starts 0, 3, 7 with start 2 and length 4 give
// first = 0 and last = 1, so 2. An empty list gives 0.
int MPLabel::getRunCountInRange(int start, int length, int &first) const
{
    first = getRunIndexFromOffset(start);
    return lastRunBefore(start + length) - first + 1;
}

QStringList MPLabel::getFontList() const
{
    QStringList families;
    for (const MPStyleRun &run : styleRuns)
        if (!families.contains(run.font.family()))
            families.append(run.font.family());
    return families;
}

void MPLabel::writeToStream(QDataStream &stream, int fileVersion) const
{
    stream << StreamTag << StreamVersion << text;
    writeDouble(stream, textScale);
    // The count is cast to a fixed 32 bits, the width readFromStream() expects.
    stream << qint32(styleRuns.size());
    for (const MPStyleRun &run : styleRuns)
        run.writeToStream(stream, fileVersion);
}

void MPLabel::readFromStream(QDataStream &stream)
{
    readLabelRecordHeader(stream, StreamTag, StreamVersion, StreamVersion);
    QString readText;
    readBoundedString(stream, readText);
    const double readScale = readDouble(stream);
    qint32 count = 0;
    stream >> count;
    // A failed read leaves count at 0, so the status is checked before a cut record can pass for a
    // label without runs.
    checkLabelRecordRead(stream);
    if (count < 0)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    text = readText;
    textScale = readScale;
    // Runs are read one by one rather than sized from the stored count, so a
    // huge count costs no more memory than the bytes that are really there.
    QList<MPStyleRun> runs;
    try {
        for (qint32 i = 0; i < count; ++i) {
            // Reading starts from the run already at this index, so whatever the run's reader does
            // not set keeps that value.
            MPStyleRun run = i < styleRuns.size() ? styleRuns.at(i) : defaultRun();
            run.readFromStream(stream);
            runs.append(run);
        }
    } catch (...) {
        // Keeps the runs read completely; the one that failed was not appended.
        styleRuns = runs;
        throw;
    }
    styleRuns = runs;
}

QString MPLabel::reduceStyleString(const QString &input)
{
    QString out;
    out.reserve(input.size());
    QChar wantedShift('n'), wantedFont('n'), emittedShift('n'), emittedFont('n');
    const QChar backslash('\\');
    // A line break returns to normal by itself, so both states are reset and no escape is written
    // for it.
    auto resetState = [&]() { wantedShift = wantedFont = emittedShift = emittedFont = QChar('n'); };
    auto emitPending = [&]() {
        if (emittedFont == wantedFont && emittedShift == wantedShift)
            return;
        if (emittedFont != wantedFont && wantedFont == QChar('n')) {
            // Only \n ends the alternate font; it also ends the shift.
            out += backslash;
            out += QChar('n');
            emittedShift = emittedFont = QChar('n');
            if (wantedShift != QChar('n')) {
                out += backslash;
                out += wantedShift;
                emittedShift = wantedShift;
            }
        } else if (emittedFont != wantedFont && emittedShift == wantedShift) {
            out += backslash;
            out += QChar('f');
            emittedFont = QChar('f');
        } else {
            // The shift goes first because \n also ends the alternate font. Going from superscript
            // in the alternate font to the alternate font alone therefore writes \n and then \f
            // again.
            out += backslash;
            out += wantedShift;
            emittedShift = wantedShift;
            if (wantedShift == QChar('n'))
                emittedFont = QChar('n');
            if (emittedFont != wantedFont) {
                out += backslash;
                out += wantedFont;
                emittedFont = wantedFont;
            }
        }
    };
    const int n = input.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = input.at(i);
        if (c != backslash) {
            emitPending();
            if (c == QChar('\n'))
                resetState();
            out += c;
            continue;
        }
        // A lone backslash at the end is dropped, as is an unknown escape together with its
        // letter.
        if (i + 1 >= n)
            break;
        const QChar next = input.at(++i);
        switch (next.unicode()) {
        case 'u':
        case 'd':
            wantedShift = next;
            break;
        case 'f':
            wantedFont = next;
            break;
        case 'n':
            wantedShift = wantedFont = QChar('n');
            break;
        case '\\':
            emitPending();
            out += backslash;
            out += backslash;
            break;
        case 'r':
            emitPending();
            resetState();
            out += backslash;
            out += QChar('r');
            break;
        default:
            break;
        }
    }
    emitPending();
    return out;
}
