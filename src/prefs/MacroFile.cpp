#include "prefs/MacroFile.h"

#include "app/MPApplication.h"
#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formulaui/FormulaEntry.h"
#include "import/TextFormatRecord.h"

#include <QDataStream>
#include <QSaveFile>
#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint16 CurrentMacroFileVersion = 16;
constexpr int HeaderKindRoom = 490; // the header is 512 bytes with its kind string
constexpr int MaxMacros = 100;
// The Formula Entry window's slots: the note, then F1..F8.
constexpr int FormulaTextCount = 9;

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

bool readMacroFile(const QString &path, bool append)
{
    QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return true;
    QDataStream stream(&file);
    qint16 version = 0;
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
        failed = true;
    }
    if (failed)
        return true;
    if (!append) {
        MPApplication *app = MPApplication::instance();
        FileSettings &settings = app->fileSettings();
        settings.macroFileHasLocation = true;
        settings.macroFileName = info.completeBaseName();
        settings.setMacroDefaultLocation(info.absolutePath());
        app->setMacroFileModified(false);
    }
    return false;
}

bool readBinaryMacroFileV5(QDataStream &stream, int version, bool append)
{
    if (version < 15)
        return true;
    MPApplication *app = MPApplication::instance();
    const DataStreams &streams = app->dataStreams();
    quint32 signature = 0;
    qint32 kindLength = 0;
    stream >> signature >> kindLength;
    if (stream.status() != QDataStream::Ok || signature != streams.signature || kindLength < 0
        || kindLength > HeaderKindRoom)
        return true;
    QByteArray kind(kindLength, '\0');
    readByteArray(stream, kind.data(), kindLength);
    qint32 streamVersion = 0;
    stream >> streamVersion;
    if (stream.status() != QDataStream::Ok || untilNul(kind) != untilNul(streams.macroFileKind.toLatin1()))
        return true;
    if (streamVersion != stream.version() && streamVersion <= streams.maxStreamVersion)
        stream.setVersion(streamVersion);
    readUByte(stream); // platform
    bool present[SectionCount];
    for (bool &flag : present)
        flag = readUByte(stream) != 0;
    readUByte(stream); // reserved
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
    CalculatorEqn programEqn;
    if (present[ProgramSection]) {
        stream >> programEqn;
        checkReadStatus(stream);
    }
    CalcEqnList *macros = app->getMacroList();
    QVector<CalculatorEqn> list;
    if (present[MacroSection]) {
        qint32 count = 0;
        stream >> count;
        if (append)
            list = macros->getEqnList();
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            CalculatorEqn eqn;
            stream >> eqn;
            checkReadStatus(stream);
            addMacro(list, eqn);
        }
        checkReadStatus(stream);
    }
    QString library;
    if (present[LibrarySection]) {
        stream >> library;
        checkReadStatus(stream);
    }
    QStringList texts;
    if (present[TextsSection]) {
        // The Formula Entry texts: the note, then F1..F8; further ones are dropped.
        qint32 count = 0;
        stream >> count;
        for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
            QString text;
            stream >> text;
            checkReadStatus(stream);
            if (i < FormulaTextCount)
                texts << text;
        }
        checkReadStatus(stream);
    }
    GeneralFitTable fits;
    if (present[FitsSection]) {
        fits.readFromStream(stream);
        checkReadStatus(stream);
    }
    if (stream.status() != QDataStream::Ok)
        return true;

    if (present[ProgramSection] && !append) {
        CProgramData program(CProgramData::DefaultSteps, CProgramData::DefaultStrings);
        program.loadCompressedProgram(programEqn);
        Calculator *calculator = app->getCalculator();
        calculator->setProgram(program);
        calculator->setDegRadMode(programEqn.isDegreeMode());
    }
    if (present[MacroSection])
        macros->setEqnList(list);
    if (present[LibrarySection] && !append)
        macros->setEqnLibrary(library);
    // Appended macros leave the user's texts, as they leave the library.
    if (present[TextsSection] && !append) {
        if (FormulaEntry *formula = app->getFormulaEntryWindow()) {
            for (int i = 0; i < texts.size(); ++i)
                formula->setFormulaText(i, texts.at(i));
            formula->refreshCurrentButton();
            formula->updateNoteIcon();
        }
    }
    if (present[FitsSection]) {
        GeneralFitTable &fitLibrary = app->getGeneralFitTable();
        if (append) {
            for (int i = 0; i < fits.getFitCount(); ++i) {
                if (fitLibrary.appendFit(fits.getFit(i), -1) < 0)
                    break;
            }
        } else {
            fitLibrary = fits;
        }
    }
    return false;
}

int readBinaryMacroFileCarbon(QDataStream &stream, int version, bool append)
{
    Q_UNUSED(stream)
    Q_UNUSED(version)
    Q_UNUSED(append)
    return 1;
}

int saveMacroFile(const QString &path)
{
    // Written beside the old file and renamed over it only when complete, so
    // a failed save leaves the previous library intact.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QDataStream stream(&file);
    try {
        if (doSaveMacroFile(stream) != 0) {
            file.cancelWriting();
            return 1;
        }
    } catch (const MPException &) {
        file.cancelWriting();
        return 1;
    }
    return file.commit() ? 0 : 1;
}

int doSaveMacroFile(QDataStream &stream)
{
    stream << CurrentMacroFileVersion;
    if (stream.status() != QDataStream::Ok)
        return 1;
    MPApplication *app = MPApplication::instance();
    const DataStreams &streams = app->dataStreams();
    stream.setVersion(streams.macroFileVersion);
    const QByteArray kind = streams.macroFileKind.toLatin1();
    stream << quint32(streams.signature) << qint32(kind.size());
    writeByteArray(stream, kind.constData(), kind.size());
    stream << qint32(streams.macroFileVersion);
    stream << quint8(isMacOS() ? 1 : 3);
    const quint8 present[SectionCount + 1] = {0, 1, 1, 1, 1, 1, 0};
    writeUByteArray(stream, present, SectionCount + 1);
    writeEmptyBytes(stream, HeaderKindRoom - kind.size());

    Calculator *calculator = app->getCalculator();
    stream << CalculatorEqn(calculator->getProgram().getCompressedProgram(), calculator->isDegreeMode(),
                            GetMiscString(MiscStrings::Misc453));
    const CalcEqnList *macros = app->getMacroList();
    const QVector<CalculatorEqn> &list = macros->getEqnList();
    stream << qint32(list.size());
    for (const CalculatorEqn &eqn : list)
        stream << eqn;
    stream << macros->getEqnLibrary();
    if (FormulaEntry *formula = app->getFormulaEntryWindow()) {
        // The editor's text reaches its slot first.
        formula->getFormulaText();
        stream << qint32(FormulaTextCount);
        for (int i = 0; i < FormulaTextCount; ++i)
            stream << formula->getFormulaString(i);
    } else {
        stream << qint32(0);
    }
    app->getGeneralFitTable().writeToStream(stream);
    return stream.status() != QDataStream::Ok ? 1 : 0;
}
