/*
 * Reads old calculator equations and macro programs and converts them to CalculatorEqn and
 * CProgramData. OldCalcEqn::readFromStream takes the raw blocks from the stream, and convertOldEqn
 * then decodes the name and has convertOldProgram handle the program bytes. Those are brought to
 * host byte order first, then split at the end code into steps and a table of strings. The
 * conversion swaps bytes in place, so it must run just once on each block read.
 */
#include "legacy/OldMacroRecords.h"

#include "core/TextHelpers.h"
#include "formula/CalculatorEqn.h"
#include "legacy/plot42/OldRecordIO.h"

#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace OldRecordIO;

namespace {
// A step is a code byte and a four-byte operand; a string record is such a step followed by 32
// bytes of text.
constexpr int StepBytes = 5;
constexpr int StringRecordBytes = 37;
constexpr int StringTextBytes = 32;
constexpr int StringSlots = 100;
constexpr int DoubleCode = 110;
constexpr int DoubleTailCode = 111;
constexpr int StringCode = 254;
constexpr int EndCode = 255;

int codeAt(const QByteArray &bytes, int position)
{
    // Without the unsigned cast, codes above 127 would be negative where char is signed and never
    // equal 254 or 255.
    return static_cast<unsigned char>(bytes.at(position));
}

// A float from the file: NaN gives 0 and infinities clamp like any other value.
int stringIndex(float value)
{
    if (std::isnan(value))
        return 0;
    // The range is tested before the cast because converting an out-of-range float to int is
    // undefined. 7.9 gives 7, -3 gives 0 and 250 gives 99.
    if (value <= 0.0f)
        return 0;
    if (value >= float(StringSlots - 1))
        return StringSlots - 1;
    return int(value);
}

void toHostOrder(QByteArray &bytes)
{
    if (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        return;
    char *d = bytes.data();
    const int size = bytes.size();
    bool afterEnd = false;
    for (int pos = 0; pos < size;) {
        const int code = codeAt(bytes, pos);
        if (CProgramData::hasSwappedOperand(code)) {
            if (pos + StepBytes <= size)
                std::reverse(d + pos + 1, d + pos + StepBytes);
            pos += StepBytes;
        } else if (code == DoubleCode) {
            // A double spans two steps, four bytes in each, with a code byte between them. The
            // halves are joined, reversed as one value and split again, so they also trade places.
            // A pair cut off by the end of the data is left alone.
            if (pos + 2 * StepBytes <= size) {
                char value[8];
                std::memcpy(value, d + pos + 1, 4);
                std::memcpy(value + 4, d + pos + StepBytes + 1, 4);
                std::reverse(value, value + 8);
                std::memcpy(d + pos + 1, value, 4);
                std::memcpy(d + pos + StepBytes + 1, value + 4, 4);
                d[pos + StepBytes] = char(DoubleTailCode);
            }
            pos += 2 * StepBytes;
        } else if (code == StringCode) {
            if (pos + StepBytes <= size)
                std::reverse(d + pos + 1, d + pos + StepBytes);
            pos += StringRecordBytes;
        } else if (code == EndCode) {
            afterEnd = true;
            pos += StepBytes;
        } else {
            pos += afterEnd ? StringRecordBytes : StepBytes;
        }
    }
}
} // namespace

OldCalcEqn::OldCalcEqn(qint32 version, bool program)
    : fileVersion(version), isProgram(program), name(NameBytes, '\0')
{
}

QDataStream &OldCalcEqn::readFromStream(QDataStream &stream)
{
    qint16 length = 0;
    get(stream, length);
    // A negative length ends the read for a program; otherwise it is taken as unsigned, so -1
    // means 65535.
    if (!good(stream) || (length < 0 && isProgram))
        return stream;
    const int programLength = quint16(length);
    // Stays 0 for versions below 12, which have no comment. The length comes early in the record,
    // but its text follows the program and the macro fields.
    quint16 commentLength = 0;
    if (fileVersion >= 12)
        get(stream, commentLength);
    get(stream, radianWord);
    name.resize(NameBytes);
    getBytes(stream, name.data(), NameBytes);
    getSizedBlock(stream, programLength, programBytes);
    if (fileVersion < 12)
        return stream;
    if (!isProgram) {
        get(stream, macroWord);
        get(stream, macroByte);
    }
    QByteArray text;
    if (commentLength != 0 && getSizedBlock(stream, commentLength, text)) {
        comment = convToUnicodeWithDefaultCodec(text);
        normalizeEOL(comment);
    }
    return stream;
}

QDataStream &operator>>(QDataStream &stream, OldCalcEqn &eqn)
{
    return eqn.readFromStream(stream);
}

// Takes eqn by non-const reference because its programBytes are rewritten during the conversion.
CalculatorEqn convertOldEqn(OldCalcEqn &eqn)
{
    QByteArray field = eqn.name.left(OldCalcEqn::NameBytes);
    const int end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    const CProgramData program = convertOldProgram(eqn.programBytes, eqn.comment);
    return CalculatorEqn(program, eqn.radianWord == 0, convToUnicodeWithDefaultCodec(field));
}

CProgramData convertOldProgram(QByteArray &programBytes, QString &comment)
{
    toHostOrder(programBytes);

    const int size = programBytes.size();
    QVector<QString> strings(StringSlots);
    int programLength = -1;
    bool afterEnd = false;
    for (int pos = 0; pos < size;) {
        const int code = codeAt(programBytes, pos);
        if (code == EndCode) {
            programLength = pos;
            afterEnd = true;
            pos += StepBytes;
            continue;
        }
        if (code == StringCode) {
            // A record cut off before its operand is complete keeps 0 and so fills slot 0.
            float value = 0.0f;
            if (pos + StepBytes <= size)
                std::memcpy(&value, programBytes.constData() + pos + 1, sizeof value);
            QByteArray text = programBytes.mid(pos + StepBytes, StringTextBytes);
            const int nul = text.indexOf('\0');
            if (nul >= 0)
                text.truncate(nul);
            strings[stringIndex(value)] = convToUnicodeWithDefaultCodec(text);
        }
        pos += afterEnd ? StringRecordBytes : StepBytes;
    }
    // Without an end code the whole block counts as program.
    if (programLength < 0)
        programLength = size;

    // Trailing empty slots are dropped but at least one is kept: texts in slots 0 and 4 give 5,
    // none at all gives 1.
    int stringCount = 1;
    for (int i = StringSlots - 1; i >= 0; --i) {
        if (!strings.at(i).isEmpty()) {
            stringCount = i + 1;
            break;
        }
    }
    strings.resize(stringCount);

    // Three steps, an end step and one string take 15 + 5 + 37 = 57 bytes; the end code is at 15,
    // so 3 steps are kept.
    const int steps = programLength / StepBytes;
    CProgramData program(steps, stringCount);
    program.setDataAndComments(programBytes.left(programLength), comment);
    program.setStringValues(strings);
    return program;
}
