#pragma once

// Byte builders for the old macro-file records, written out from their
// layouts so that tests never read fixtures back through the readers.

#include <QByteArray>
#include <QVector>

#include <cstring>

namespace OldMacroFixtures
{

inline QByteArray be16(int v)
{
    QByteArray b(2, '\0');
    b[0] = char((v >> 8) & 0xFF);
    b[1] = char(v & 0xFF);
    return b;
}

inline QByteArray be32(qint64 v)
{
    return be16(int((v >> 16) & 0xFFFF)) + be16(int(v & 0xFFFF));
}

inline QByteArray beFloat(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    return be32(bits);
}

inline QByteArray field(const QByteArray &text, int size)
{
    return text.leftJustified(size, '\0', true);
}

inline QByteArray partialsArea(const QVector<QByteArray> &texts)
{
    QByteArray area;
    for (int j = 0; j < 9; ++j)
        area += field(j < texts.size() ? texts.at(j) : QByteArray(), 256);
    return area + QByteArray(2, '\0');
}

// One full-form fit: id, name, flags, two runtime words, the equation, the
// partials and the allowable error (0.1 as a float: 3D CC CC CD).
inline QByteArray fullFit(qint32 id, const QByteArray &name, int flags, int runtime, int mask,
                          const QByteArray &equation, const QVector<QByteArray> &partials,
                          const QByteArray &error = QByteArray::fromHex("3dcccccd"))
{
    return be32(id) + field(name, 32) + be16(flags) + be16(runtime) + be16(mask) + field(equation, 256)
           + partialsArea(partials) + error;
}

// The short form: no id, name or flags.
inline QByteArray shortFit(const QByteArray &equation, const QByteArray &error = QByteArray::fromHex("3dcccccd"))
{
    return fullFit(0, {}, 0, 0, 0, equation, {}, error).mid(38);
}

inline QByteArray tableHead(qint64 sizeWord, int count, const QVector<int> &idSlots)
{
    QByteArray b = be32(sizeWord) + be32(1) + be16(0) + be16(count);
    for (int k = 0; k < 16; ++k)
        b += be16(k < idSlots.size() ? idSlots.at(k) : -1);
    return b;
}

// One old program step: the code and four operand bytes as stored.
inline QByteArray step(int code, const QByteArray &operand = QByteArray(4, '\0'))
{
    return QByteArray(1, char(code)) + operand.leftJustified(4, '\0', true);
}

inline QByteArray endStep()
{
    return step(255);
}

inline QByteArray stringRecord(float index, const QByteArray &text)
{
    return step(254, beFloat(index)) + text.leftJustified(32, '\0', true);
}

// An old program or macro record of a file of the given version.
inline QByteArray oldEqn(int version, bool isProgram, const QByteArray &name, int radianWord,
                         const QByteArray &program, const QByteArray &comment = QByteArray())
{
    QByteArray b = be16(program.size());
    if (version >= 12)
        b += be16(comment.size());
    b += be16(radianWord) + field(name, 20) + program;
    if (version >= 12) {
        if (!isProgram)
            b += be16(0x4D57) + char(0x42);
        b += comment;
    }
    return b;
}

} // namespace OldMacroFixtures
