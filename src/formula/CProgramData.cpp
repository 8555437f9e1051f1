/*
 * Holds a calculator program as a flat array of 5-byte steps with its strings and comment, and
 * converts it between the working, compact, byte-swapped and streamed forms. Step access is
 * bounded by the bytes really present, not by maxSteps, so the two may differ without a read past
 * the end. Compacting cuts the unused tail, and loading copies the result back into a cleared
 * program that keeps its larger capacity. Codes and operands are copied bytewise, since an operand
 * starts one byte into its step.
 */
#include "formula/CProgramData.h"

#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>

#include <algorithm>
#include <cstring>

namespace {
constexpr quint32 ProgramTag = 0xF0000008;
constexpr qint16 ProgramVersion = 1;

// Steps are little-endian in every stored form and in memory; the program is
// only built for little-endian hosts, where the bytes are the values.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "calculator steps are held little-endian");

// Codes whose operand is a number that must keep its byte order.
bool hasSwappedOperand(int code)
{
    // The double constant codes 110 and 111 are absent because their eight bytes must be reversed
    // as one number; byteSwapProgramData handles them apart.
    switch (code) {
    case 6: case 7: case 29: case 32: case 33: case 34: case 35: case 36: case 37: case 38:
    case 41: case 42: case 43: case 46: case 47: case 50: case 57: case 59: case 60: case 61:
    case 62: case 63: case 64: case 65: case 68: case 69: case 70: case 71: case 72: case 73:
    case 74: case 75: case 78: case 79: case 80: case 81: case 82: case 83: case 84: case 85:
    case 86: case 87: case 91: case 92: case 93: case 94: case 95: case 96: case 97: case 103:
    case 104: case 106: case 107: case 108: case 124: case 127: case 133: case 148:
        return true;
    default:
        return false;
    }
}
} // namespace

// Negative sizes give empty arrays, while maxSteps and maxStrings keep the numbers as passed.
CProgramData::CProgramData(int steps, int strings)
    : maxSteps(steps), maxStrings(strings), stringValues(qMax(0, strings)),
      programData(qMax(0, steps) * StepSize, '\0')
{
}

void CProgramData::initProgramData()
{
    // The explicit size brings the array back to maxSteps steps, unlike clearProgramData, which
    // zeroes the array at whatever length it has.
    programData.fill('\0', qMax(0, maxSteps) * StepSize);
}

void CProgramData::clearProgramData()
{
    programData.fill('\0');
    // The slots become null and not merely empty, because getEmptyString looks for null ones.
    for (QString &s : stringValues)
        s = QString();
    programComments = QString();
}

void CProgramData::setProgramData(const QByteArray &steps)
{
    programData = steps;
    // A trailing partial step is not counted: 12 bytes give 2 steps.
    maxSteps = steps.size() / StepSize;
}

void CProgramData::setStringValues(const QVector<QString> &strings)
{
    stringValues = strings;
    maxStrings = strings.size();
}

void CProgramData::setDataAndComments(const QByteArray &steps, const QString &comments)
{
    setProgramData(steps);
    programComments = comments;
}

int CProgramData::getEmptyString() const
{
    const int n = qMin(maxStrings, stringValues.size());
    for (int i = 0; i < n; ++i)
        if (stringValues.at(i).isNull())
            return i;
    return -1;
}

int CProgramData::getProgramEnd() const
{
    const char *d = programData.constData();
    // Step 0 is not examined, so a result of 0 can mean one used step or none. With codes 1, 0, 2,
    // 0 the result is 2; gaps inside the program do not end it.
    for (int step = stepCount() - 1; step > 0; --step)
        if (d[step * StepSize] != 0)
            return step;
    return 0;
}

int CProgramData::getStepCode(int step) const
{
    if (step < 0 || step >= stepCount())
        return 0;
    // The cast keeps codes above 127 positive; 148 would otherwise read as -108 where char is
    // signed.
    return static_cast<unsigned char>(programData.at(step * StepSize));
}

float CProgramData::getStepOperand(int step) const
{
    if (step < 0 || step >= stepCount())
        return 0.0f;
    float value;
    std::memcpy(&value, programData.constData() + step * StepSize + 1, sizeof value);
    return value;
}

double CProgramData::getDoubleConstant(int step) const
{
    // Both steps must exist. Their codes are not checked, so the caller has to know that a double
    // starts here.
    if (step < 0 || step + 1 >= stepCount())
        return 0.0;
    const char *d = programData.constData() + step * StepSize;
    char bytes[8];
    std::memcpy(bytes, d + 1, 4);
    std::memcpy(bytes + 4, d + StepSize + 1, 4);
    double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void CProgramData::setStep(int step, int code, float operand)
{
    if (step < 0 || step >= stepCount())
        return;
    char *d = programData.data() + step * StepSize;
    d[0] = static_cast<char>(code);
    std::memcpy(d + 1, &operand, sizeof operand);
}

bool CProgramData::setDoubleConstant(int step, double value)
{
    if (step < 0 || step + 1 >= stepCount())
        return false;
    char bytes[8];
    std::memcpy(bytes, &value, sizeof bytes);
    char *d = programData.data() + step * StepSize;
    d[0] = static_cast<char>(DConstCode);
    std::memcpy(d + 1, bytes, 4);
    d[StepSize] = static_cast<char>(DConstTailCode);
    std::memcpy(d + StepSize + 1, bytes + 4, 4);
    return true;
}

QByteArray CProgramData::getCompressedProgramData() const
{
    // The program end and four empty steps after it, so that a double
    // constant at the end keeps both halves.
    const int keep = (getProgramEnd() + 5) * StepSize;
    // With the last used step at 10, keep is 15 * 5 = 75 bytes. A shorter array is padded with
    // zero steps to that length.
    QByteArray steps = programData.left(keep);
    if (steps.size() < keep)
        steps.append(QByteArray(keep - steps.size(), '\0'));
    steps.squeeze();
    return steps;
}

QVector<QString> CProgramData::getCompressedStrMem() const
{
    int last = 0;
    // Only the tail is cut, so the remaining strings keep their indexes: slots 0 and 3 in use give
    // four strings. Slot 0 is kept even when empty, and a list without slots gets one.
    for (int i = stringValues.size() - 1; i > 0; --i) {
        if (!stringValues.at(i).isEmpty()) {
            last = i;
            break;
        }
    }
    QVector<QString> strings = stringValues.mid(0, last + 1);
    if (strings.isEmpty())
        strings.append(QString());
    return strings;
}

CProgramData CProgramData::getCompressedProgram() const
{
    CProgramData compact(0, 0);
    compact.setProgramData(getCompressedProgramData());
    compact.setStringValues(getCompressedStrMem());
    compact.programComments = programComments;
    return compact;
}

void CProgramData::loadCompressedProgram(const CProgramData &source)
{
    // Clearing first matters because a shorter source overwrites only the beginning; steps and
    // strings of the previous program would remain behind it.
    clearProgramData();
    if (maxSteps < source.maxSteps) {
        setProgramData(source.programData);
    } else {
        // A 15-step source loaded into 2000 steps copies 75 bytes, leaves the rest zero and keeps
        // maxSteps at 2000. The inner minimum stops the copy at the bytes the source really has.
        const int bytes = qMin(qMax(1, source.maxSteps * StepSize), source.programData.size());
        if (programData.size() < bytes)
            programData.resize(bytes);
        std::memcpy(programData.data(), source.programData.constData(), static_cast<size_t>(bytes));
    }
    if (maxStrings < source.maxStrings) {
        setStringValues(source.stringValues);
    } else {
        const int n = qMin(qMin(source.maxStrings, source.stringValues.size()), stringValues.size());
        for (int i = 0; i < n; ++i)
            stringValues[i] = source.stringValues.at(i);
    }
    programComments = source.programComments;
}

bool CProgramData::hasSwappedOperand(int code)
{
    // The leading :: reaches the function at file level; without it the member would call itself
    // without end.
    return ::hasSwappedOperand(code);
}

QByteArray CProgramData::byteSwapProgramData(const QByteArray &steps)
{
    QByteArray swapped = steps;
    char *d = swapped.data();
    const int count = swapped.size() / StepSize;
    for (int step = 0; step < count; ++step) {
        char *s = d + step * StepSize;
        const int code = static_cast<unsigned char>(s[0]);
        if (code == DConstCode && step + 1 < count) {
            char bytes[8];
            std::memcpy(bytes, s + 1, 4);
            std::memcpy(bytes + 4, s + StepSize + 1, 4);
            // All eight bytes are reversed across both steps, so the two halves change places as
            // well. The codes stay put, and swapping a second time restores the original.
            std::reverse(bytes, bytes + 8);
            std::memcpy(s + 1, bytes, 4);
            std::memcpy(s + StepSize + 1, bytes + 4, 4);
            // Skips the second half, which has been handled already.
            ++step;
        } else if (hasSwappedOperand(code)) {
            std::reverse(s + 1, s + StepSize);
        }
    }
    return swapped;
}

void CProgramData::writeToStream(QDataStream &stream) const
{
    // readFromStream relies on this order and on the integer widths; a change to either needs a
    // new ProgramVersion.
    stream << ProgramTag << ProgramVersion << maxSteps << maxStrings << stringValues << programData
           << programComments;
}

void CProgramData::readFromStream(QDataStream &stream)
{
    readRecordHeader(stream, qint32(ProgramTag), ProgramVersion, ProgramVersion);
    stream >> maxSteps >> maxStrings >> stringValues >> programData >> programComments;
}

QDataStream &operator<<(QDataStream &stream, const CProgramData &program)
{
    program.writeToStream(stream);
    return stream;
}

QDataStream &operator>>(QDataStream &stream, CProgramData &program)
{
    program.readFromStream(stream);
    return stream;
}
