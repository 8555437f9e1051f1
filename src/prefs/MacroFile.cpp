/*
 * Loads and saves the calculator's program, its macro list and equation library, the Formula Entry
 * texts and the general fits as one binary file. readMacroFile reads the leading version number
 * and hands the stream, already past it, to one of two readers: 11 to 14 go to
 * readBinaryMacroFileCarbon, 15 and 16 to readBinaryMacroFileV5. Both fill a MacroFileContents and
 * finish in applyMacroFile, which changes the application's shared objects. Saving runs from
 * saveMacroFile to doSaveMacroFile, which writes version 16. A true or nonzero result from reading
 * or saving means failure.
 */
#include "prefs/MacroFile.h"

#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/AtomicSave.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formulaui/FormulaEntry.h"
#include "core/TextHelpers.h"
#include "import/TextFormatRecord.h"
#include "legacy/OldGenFitRecords.h"
#include "legacy/OldMacroRecords.h"
#include "legacy/plot42/OldRecordIO.h"
#include "plot/settings/GeneralFitTable.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint16 CurrentMacroFileVersion = 16;
// The sum is 2 bytes of version, 4 of signature, 4 of kind length, 490 of kind and padding, 4 of
// stream version, 1 of platform, 6 section flags and 1 reserved byte. Reader and writer both pad
// by this constant, so changing it moves every section.
constexpr int HeaderKindRoom = 490; // the header is 512 bytes with its kind string
constexpr int MaxMacros = 100;
// The Formula Entry window's slots: the note, then F1..F8.
constexpr int FormulaTextCount = 9;

// The old layout of versions 11 to 14.
constexpr int OldSkippedHead = 324;
// Upper bound for the two text lengths in the old header; a larger value rejects the file before
// anything is skipped by it.
constexpr int OldHeaderTextLimit = 199;
constexpr int OldTextBytes = 256;
constexpr int OldBlockBytes = 120;

// The enumerators index the presence flags in the order the header stores them, and the sections
// follow in the same order. Reordering them would make existing files unreadable, and a new one
// would also change the header's size.
enum Section { TextFormatSection, ProgramSection, MacroSection, LibrarySection, TextsSection, FitsSection,
               SectionCount };

// A kind string ends at its first NUL byte, so padded kinds still match.
QByteArray untilNul(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// Appends macros while the list holds fewer than the limit; later ones are dropped.
void addMacro(QVector<CalculatorEqn> &list, const CalculatorEqn &eqn)
{
    if (list.size() < MaxMacros)
        list.append(eqn);
}
} // namespace

// With append, the file's macros and fits are added to the current ones and its other contents are
// ignored; without it, what the file holds replaces them.
bool readMacroFile(const QString &path, bool append)
{
    QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return true;
    QDataStream stream(&file);
    qint16 version = 0;
    // Both formats begin with this number, so it is consumed here and the readers must not read it
    // again.
    stream >> version;
    if (stream.status() != QDataStream::Ok || version < 11 || version > 16)
        return true;
    bool failed = true;
    try {
        if (version >= 15)
            failed = readBinaryMacroFileV5(stream, version, append);
        else
            failed = readBinaryMacroFileCarbon(stream, version, append) != 0;
    } catch (const MPException &) {
        // An exception raised while reading ends as an ordinary failed read, so callers have only
        // the return value to check.
        failed = true;
    }
    if (failed)
        return true;
    // Only a replacing load makes this the current macro file. Appending keeps the earlier name,
    // location and modified flag, since the lists then no longer match a single file.
    if (!append) {
        MPApplication *app = MPApplication::instance();
        FileSettings &settings = GetFileSettings();
        settings.macroFileHasLocation = true;
        // completeBaseName drops just the last suffix, so "set.one.abc" is remembered as
        // "set.one".
        settings.macroFileName = info.completeBaseName();
        settings.setMacroDefaultLocation(info.absolutePath());
        app->setMacroFileModified(false);
    }
    return false;
}

namespace {
// What a macro file holds, read whole before any of it is put in force.
struct MacroFileContents
{
    // Each flag tells a section that is absent, which leaves the current state alone, from one
    // that is present but empty, which may clear it.
    bool hasProgram = false;
    CalculatorEqn program;
    bool hasMacros = false;
    QVector<CalculatorEqn> macros;
    bool hasLibrary = false;
    QString library;
    bool hasTexts = false;
    QStringList texts; // the note, then F1..F8
    bool hasFits = false;
    GeneralFitTable fits;
};

// Called by both readers as their last step, once the stream has been checked, because nothing
// here can be undone.
void applyMacroFile(const MacroFileContents &contents, bool append)
{
    if (contents.hasFits) {
        GeneralFitTable &fitLibrary = GetGeneralFitTable();
        if (append) {
            for (int i = 0; i < contents.fits.getFitCount(); ++i) {
                // A negative result ends the loop: the remaining fits are dropped while those
                // already appended stay.
                if (fitLibrary.appendFit(contents.fits.getFit(i), -1) < 0)
                    break;
            }
        } else {
            fitLibrary = contents.fits;
        }
    }
    if (contents.hasProgram && !append) {
        CProgramData program(CProgramData::DefaultSteps, CProgramData::DefaultStrings);
        program.loadCompressedProgram(contents.program);
        Calculator *calculator = GetCalculator();
        calculator->setProgram(program);
        // The angle mode is stored with the program's equation and is restored together with it.
        calculator->setDegRadMode(contents.program.isDegreeMode());
    }
    CalcEqnList *macroList = GetMacroList();
    if (contents.hasMacros) {
        // The list starts empty when replacing, so a present section without macros clears the
        // current list. When appending it starts from the current macros and addMacro enforces the
        // limit: with 95 in place and 10 in the file, the first 5 are added.
        QVector<CalculatorEqn> list;
        if (append)
            list = macroList->getEqnList();
        for (const CalculatorEqn &eqn : contents.macros)
            addMacro(list, eqn);
        macroList->setEqnList(list);
    }
    if (contents.hasLibrary && !append)
        macroList->setEqnLibrary(contents.library);
    // Appended macros leave the user's texts, as they leave the library.
    if (contents.hasTexts && !append && !contents.texts.isEmpty()) {
        // Without a Formula Entry window there is nowhere to put the texts, and they are dropped.
        if (FormulaEntry *formula = GetFormulaEntryWindow()) {
            for (int i = 0; i < contents.texts.size(); ++i)
                formula->setFormulaText(i, contents.texts.at(i));
            formula->refreshCurrentButton();
            formula->updateNoteIcon();
        }
    }
}

// Bytes of a length read from the file, decoded, with line ends made LF.
QString oldText(QDataStream &stream, qint64 length)
{
    QByteArray bytes;
    if (!OldRecordIO::getSizedBlock(stream, qint32(length), bytes))
        return QString();
    QString text = convToUnicodeWithDefaultCodec(bytes);
    return normalizeEOL(text);
}
} // namespace

bool readBinaryMacroFileV5(QDataStream &stream, int version, bool append)
{
    if (version < 15)
        return true;
    const DataStreams &streams = GetDataStreams();
    quint32 signature = 0;
    qint32 kindLength = 0;
    stream >> signature >> kindLength;
    // The bounds keep the buffer size below valid and the padding count, 490 minus this length,
    // from going negative.
    if (stream.status() != QDataStream::Ok || signature != streams.signature || kindLength < 0
        || kindLength > HeaderKindRoom)
        return true;
    QByteArray kind(kindLength, '\0');
    readByteArray(stream, kind.data(), kindLength);
    qint32 streamVersion = 0;
    stream >> streamVersion;
    if (stream.status() != QDataStream::Ok || untilNul(kind) != untilNul(streams.macroFileKind.toLatin1()))
        return true;
    // The fields read so far are plain integers and raw bytes, which QDataStream encodes alike in
    // its versions. Strings and other Qt types further on can differ, so the version has to be
    // switched before the first section.
    if (streamVersion != stream.version() && streamVersion <= streams.maxStreamVersion)
        stream.setVersion(streamVersion);
    readUByte(stream); // platform
    bool present[SectionCount];
    for (bool &flag : present)
        flag = readUByte(stream) != 0;
    readUByte(stream); // reserved
    // Skips what the kind string left of its room; a kind of 20 bytes is followed by 470 bytes of
    // padding.
    readEmptyBytes(stream, HeaderKindRoom - kindLength);
    if (stream.status() != QDataStream::Ok)
        return true;

    if (present[TextFormatSection]) {
        TextFormatRecord scratch; // read only to reach the next section
        scratch.readFromStream(stream);
        checkReadStatus(stream);
    }
    // Every section is read before any is applied, so a file damaged part of
    // the way leaves the macros, the library and the texts as they were.
    MacroFileContents contents;
    contents.hasProgram = present[ProgramSection];
    if (contents.hasProgram) {
        stream >> contents.program;
        checkReadStatus(stream);
    }
    contents.hasMacros = present[MacroSection];
    if (contents.hasMacros) {
        qint32 count = 0;
        stream >> count;
        // A zero or negative count reads nothing, and the status test stops a count larger than
        // the file can satisfy.
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            CalculatorEqn eqn;
            stream >> eqn;
            checkReadStatus(stream);
            // Past the limit records are still read, so that the sections after them are found.
            if (contents.macros.size() < MaxMacros)
                contents.macros.append(eqn);
        }
        checkReadStatus(stream);
    }
    contents.hasLibrary = present[LibrarySection];
    if (contents.hasLibrary) {
        stream >> contents.library;
        checkReadStatus(stream);
    }
    contents.hasTexts = present[TextsSection];
    if (contents.hasTexts) {
        // The Formula Entry texts: the note, then F1..F8; further ones are dropped.
        qint32 count = 0;
        stream >> count;
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            QString text;
            stream >> text;
            checkReadStatus(stream);
            if (i < FormulaTextCount)
                contents.texts << text;
        }
        checkReadStatus(stream);
    }
    contents.hasFits = present[FitsSection];
    if (contents.hasFits) {
        contents.fits.readFromStream(stream);
        checkReadStatus(stream);
    }
    if (stream.status() != QDataStream::Ok)
        return true;
    applyMacroFile(contents, append);
    return false;
}

// Here the sections come as fits, program, macros, F1 to F8, note and library, unlike the newer
// format, where the fits are last. Macros and texts have no presence flag and are read every time.
int readBinaryMacroFileCarbon(QDataStream &stream, int version, bool append)
{
    if (version < 11 || version > 14)
        return 1;
    using namespace OldRecordIO;
    readEmptyBytes(stream, OldSkippedHead);
    qint16 unused16 = 0;
    qint32 unused32 = 0;
    get(stream, unused16);
    get(stream, unused16);
    // Version 14 has a four-byte field where the earlier ones have two; the final skip of 156
    // instead of 158 bytes evens this out, so the header has the same length in all four versions.
    if (version == 14)
        get(stream, unused32);
    else
        get(stream, unused16);
    get(stream, unused16);
    qint16 firstTextLength = 0;
    qint16 secondTextLength = 0;
    get(stream, firstTextLength);
    get(stream, secondTextLength);
    const bool blockPresent = readUByte(stream) != 0;
    const bool programPresent = readUByte(stream) != 0;
    const bool textPresent = readUByte(stream) != 0;
    const bool fitsPresent = readUByte(stream) != 0;
    skip(stream, 2);
    quint16 noteLength = 0;
    get(stream, noteLength);
    // Kept for the single-fit case below, where the fit's flags come from the header and not from
    // its own record.
    qint16 fitFlags = 0;
    get(stream, fitFlags);
    const bool libraryPresent = readUByte(stream) != 0;
    readUByte(stream);
    const bool wholeLibrary = readUByte(stream) != 0;
    skip(stream, 3);
    skip(stream, version == 14 ? 156 : 158);
    if (!good(stream) || firstTextLength > OldHeaderTextLimit || secondTextLength > OldHeaderTextLimit)
        return 1;

    // Nothing is put in force before the last byte has been read.
    skip(stream, firstTextLength);
    skip(stream, secondTextLength);
    if (textPresent)
        skip(stream, OldTextBytes);

    MacroFileContents contents;
    contents.hasFits = fitsPresent;
    if (fitsPresent) {
        OldGenFitTable old(1);
        // The file holds either a whole table or one fit. The single fit is wrapped in a table of
        // one, with slot 0 pointing at entry 0, so that both cases go through the same conversion.
        if (wholeLibrary) {
            old.readFromStream(stream);
        } else {
            skip(stream, 2);
            OldGenFit fit(fitFlags, 1);
            fit.readFromStream(stream);
            old.fits.append(fit);
            old.idSlots[0] = 0;
            old.count = 1;
        }
        contents.fits = convertOldGenFitTable(old);
    }
    if (blockPresent)
        skip(stream, OldBlockBytes);
    contents.hasProgram = programPresent;
    if (programPresent) {
        OldCalcEqn eqn(version, true);
        stream >> eqn;
        contents.program = convertOldEqn(eqn);
    }
    if (!good(stream))
        return 1;

    contents.hasMacros = true;
    qint16 macroCount = 0;
    get(stream, macroCount);
    for (int i = 0; i < macroCount && good(stream); ++i) {
        skip(stream, 2);
        OldCalcEqn eqn(version, false);
        stream >> eqn;
        // Macros beyond the limit are still read, because the texts after them can be reached only
        // by passing over each record.
        if (good(stream) && contents.macros.size() < MaxMacros)
            contents.macros.append(convertOldEqn(eqn));
    }

    contents.hasTexts = true;
    contents.texts.reserve(FormulaTextCount);
    // Holds the note's place at index 0, since the file stores the note after F1 to F8; it stays
    // empty when the note's length is zero.
    contents.texts << QString();
    for (int i = 1; i < FormulaTextCount; ++i) {
        QByteArray text(OldTextBytes, '\0');
        getBytes(stream, text.data(), OldTextBytes);
        // Each slot is a fixed 256 bytes, and its text ends at the first NUL. A slot without one
        // is cut to 255 bytes.
        text.truncate(qMin(int(OldTextBytes) - 1, int(qstrnlen(text.constData(), OldTextBytes))));
        contents.texts << convToUnicodeWithDefaultCodec(text);
    }
    if (noteLength != 0)
        contents.texts[0] = oldText(stream, noteLength);

    contents.hasLibrary = libraryPresent;
    if (libraryPresent) {
        qint32 length = 0;
        get(stream, length);
        if (length > 0)
            contents.library = oldText(stream, length);
    }
    // A cut library text fails the read too: the file is damaged.
    if (!good(stream))
        return 1;
    applyMacroFile(contents, append);
    return 0;
}

int saveMacroFile(const QString &path)
{
    // Written beside the old file and moved over it only when complete, so
    // a failed save leaves the previous library intact and says why.
    return AtomicSave::saveStream(path, [](QDataStream &stream) { return doSaveMacroFile(stream) != 0; }) ? 0 : 1;
}

int doSaveMacroFile(QDataStream &stream)
{
    stream << CurrentMacroFileVersion;
    if (stream.status() != QDataStream::Ok)
        return 1;
    const DataStreams &streams = GetDataStreams();
    // Must precede the first string or equation, and the same number is written into the header
    // below so that the reader can switch to it.
    stream.setVersion(streams.macroFileVersion);
    const QByteArray kind = streams.macroFileKind.toLatin1();
    stream << quint32(streams.signature) << qint32(kind.size());
    writeByteArray(stream, kind.constData(), kind.size());
    stream << qint32(streams.macroFileVersion);
    stream << quint8(isMacOS() ? 1 : 3);
    // The flags follow the order of Section, then the reserved byte. The text format is marked
    // absent and the other five present, so each of those five must be written below, even when
    // empty.
    const quint8 present[SectionCount + 1] = {0, 1, 1, 1, 1, 1, 0};
    writeUByteArray(stream, present, SectionCount + 1);
    writeEmptyBytes(stream, HeaderKindRoom - kind.size());

    Calculator *calculator = GetCalculator();
    stream << CalculatorEqn(calculator->getProgram().getCompressedProgram(), calculator->isDegreeMode(),
                            GetMiscString(MiscStrings::Misc453));
    const CalcEqnList *macros = GetMacroList();
    const QVector<CalculatorEqn> &list = macros->getEqnList();
    stream << qint32(list.size());
    for (const CalculatorEqn &eqn : list)
        stream << eqn;
    stream << macros->getEqnLibrary();
    if (FormulaEntry *formula = GetFormulaEntryWindow()) {
        // The editor's text reaches its slot first.
        formula->getFormulaText();
        stream << qint32(FormulaTextCount);
        for (int i = 0; i < FormulaTextCount; ++i)
            stream << formula->getFormulaString(i);
    } else {
        // The texts section is marked present, so its count is still needed. On loading, zero
        // texts leave the Formula Entry window as it is.
        stream << qint32(0);
    }
    GetGeneralFitTable().writeToStream(stream);
    // QDataStream keeps its first error until it is reset, so this one test also covers the writes
    // before it.
    return stream.status() != QDataStream::Ok ? 1 : 0;
}
