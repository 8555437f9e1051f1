#include "import/BiffDecrypt.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <array>
#include <cstring>

namespace Biff
{
namespace {

constexpr quint16 BOF = 0x0809, EOF_ = 0x000A, FILEPASS = 0x002F, BOUNDSHEET = 0x0085;
constexpr int BlockLength = 1024;

class Rc4
{
public:
    void setKey(const QByteArray &key)
    {
        for (int k = 0; k < 256; ++k)
            s[size_t(k)] = uchar(k);
        uchar j = 0;
        for (int k = 0; k < 256; ++k) {
            j = uchar(j + s[size_t(k)] + uchar(key.at(k % key.size())));
            std::swap(s[size_t(k)], s[j]);
        }
        i = j2 = 0;
    }
    uchar next()
    {
        ++i;
        j2 = uchar(j2 + s[i]);
        std::swap(s[i], s[j2]);
        return s[uchar(s[i] + s[j2])];
    }

private:
    std::array<uchar, 256> s{};
    uchar i = 0, j2 = 0;
};

QByteArray md5(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

// The 40-bit key of the password and the file's salt.
QByteArray keyBase(const QString &password, const QByteArray &salt)
{
    QByteArray utf16;
    for (const QChar c : password) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    const QByteArray first = md5(utf16).left(5);
    QByteArray repeated;
    for (int k = 0; k < 16; ++k)
        repeated += first + salt;
    return md5(repeated).left(5);
}

// The key stream of one block is keyed anew from the block's number.
QByteArray blockKey(const QByteArray &base, quint32 block)
{
    uchar number[4];
    qToLittleEndian(block, number);
    return md5(base + QByteArray(reinterpret_cast<const char *>(number), 4));
}

// The key stream by stream offset: every byte of the stream has its own
// byte of it, whether the byte is encrypted or not.
class KeyStream
{
public:
    explicit KeyStream(const QByteArray &base) : base(base) {}
    uchar at(qint64 offset)
    {
        const qint64 wanted = offset / BlockLength;
        if (wanted != block || offset < position) {
            block = wanted;
            rc4.setKey(blockKey(base, quint32(block)));
            position = block * BlockLength;
        }
        while (position < offset) {
            rc4.next();
            ++position;
        }
        ++position;
        return rc4.next();
    }

private:
    QByteArray base;
    Rc4 rc4;
    qint64 block = -1;
    qint64 position = 0;
};

// Records whose data are never encrypted.
bool plainRecord(quint16 type)
{
    switch (type) {
    case BOF:
    case FILEPASS:
    case 0x00E1: // INTERFACEHDR
    case 0x0138: // RRDHEAD
    case 0x0194: // USREXCL
    case 0x0195: // FILELOCK
    case 0x0196: // RRDINFO
        return true;
    default:
        return false;
    }
}

// XOR obfuscation (method 1, the binary formats'), as published with the
// file formats: a 16-bit key and a verifier of the password, and a 16-byte
// array that every encrypted byte is mixed with.
constexpr std::array<quint16, 15> XorInitialCode = {0xE1F0, 0x1D0F, 0xCC9C, 0x84C0, 0x110C, 0x0E10, 0xF1CE, 0x313E,
                                                    0x1872, 0xE139, 0xD40F, 0x84F9, 0x280C, 0xA96A, 0x4EC3};
constexpr std::array<quint16, 105> XorMatrix = {
    0xAEFC, 0x4DD9, 0x9BB2, 0x2745, 0x4E8A, 0x9D14, 0x2A09, 0x7B61, 0xF6C2, 0xFDA5, 0xEB6B, 0xC6F7, 0x9DCF, 0x2BBF,
    0x4563, 0x8AC6, 0x05AD, 0x0B5A, 0x16B4, 0x2D68, 0x5AD0, 0x0375, 0x06EA, 0x0DD4, 0x1BA8, 0x3750, 0x6EA0, 0xDD40,
    0xD849, 0xA0B3, 0x5147, 0xA28E, 0x553D, 0xAA7A, 0x44D5, 0x6F45, 0xDE8A, 0xAD35, 0x4A4B, 0x9496, 0x390D, 0x721A,
    0xEB23, 0xC667, 0x9CEF, 0x29FF, 0x53FE, 0xA7FC, 0x5FD9, 0x47D3, 0x8FA6, 0x0F6D, 0x1EDA, 0x3DB4, 0x7B68, 0xF6D0,
    0xB861, 0x60E3, 0xC1C6, 0x93AD, 0x377B, 0x6EF6, 0xDDEC, 0x45A0, 0x8B40, 0x06A1, 0x0D42, 0x1A84, 0x3508, 0x6A10,
    0xAA51, 0x4483, 0x8906, 0x022D, 0x045A, 0x08B4, 0x1168, 0x76B4, 0xED68, 0xCAF1, 0x85C3, 0x1BA7, 0x374E, 0x6E9C,
    0x3730, 0x6E60, 0xDCC0, 0xA9A1, 0x4363, 0x86C6, 0x1DAD, 0x3331, 0x6662, 0xCCC4, 0x89A9, 0x0373, 0x06E6, 0x0DCC,
    0x1021, 0x2042, 0x4084, 0x8108, 0x1231, 0x2462, 0x48C4};
constexpr std::array<uchar, 15> XorPad = {0xBB, 0xFF, 0xFF, 0xBA, 0xFF, 0xFF, 0xB9, 0x80,
                                          0x00, 0xBE, 0x0F, 0x00, 0xBF, 0x0F, 0x00};

uchar rotateLeft(uchar b, int n)
{
    return uchar((b << n) | (b >> (8 - n)));
}

// The password as the method takes it: one byte a character, at most 15.
QByteArray xorPassword(const QString &password)
{
    QByteArray bytes;
    for (const QChar c : password.left(15)) {
        const ushort u = c.unicode();
        bytes.append(char((u & 0xFF) ? (u & 0xFF) : (u >> 8)));
    }
    return bytes;
}

quint16 xorVerifier(const QByteArray &password)
{
    // The length, then the characters, taken from the last.
    quint16 v = 0;
    for (int k = password.size(); k >= 0; --k) {
        const uchar b = k == 0 ? uchar(password.size()) : uchar(password.at(k - 1));
        v = quint16(((v & 0x4000) ? 1 : 0) | ((v << 1) & 0x7FFF));
        v ^= b;
    }
    return quint16(v ^ 0xCE4B);
}

quint16 xorKey(const QByteArray &password)
{
    quint16 key = XorInitialCode[size_t(password.size() - 1)];
    size_t element = XorMatrix.size() - 1;
    for (int k = password.size() - 1; k >= 0; --k) {
        uchar c = uchar(password.at(k));
        for (int bit = 0; bit < 7; ++bit, --element) {
            if (c & 0x40)
                key ^= XorMatrix[element];
            c = uchar(c << 1);
        }
    }
    return key;
}

std::array<uchar, 16> xorArray(const QByteArray &password, quint16 key)
{
    std::array<uchar, 16> array{};
    for (int k = 0; k < 16; ++k) {
        const uchar b = k < password.size() ? uchar(password.at(k)) : XorPad[size_t(k - password.size())];
        array[size_t(k)] = rotateLeft(uchar(b ^ (k % 2 ? key >> 8 : key & 0xFF)), 2);
    }
    return array;
}

// Calls decrypt(type, record data offset, length) for every record whose
// data are encrypted, with the part of it that is.
template <typename Decrypt>
void eachEncryptedRecord(QByteArray &stream, Decrypt decrypt)
{
    const auto *data = reinterpret_cast<const uchar *>(stream.constData());
    qint64 pos = 0;
    while (stream.size() - pos >= 4) {
        const quint16 type = qFromLittleEndian<quint16>(data + pos);
        const qint64 length = std::min<qint64>(qFromLittleEndian<quint16>(data + pos + 2), stream.size() - pos - 4);
        if (!plainRecord(type)) {
            // The sheet list's stream offsets are left plain.
            const qint64 from = type == BOUNDSHEET ? std::min<qint64>(4, length) : 0;
            decrypt(pos + 4, from, length);
        }
        pos += 4 + length;
    }
}

Encryption decryptXor(QByteArray &stream, quint16 key, quint16 verifier)
{
    const QByteArray password = xorPassword(QStringLiteral("VelvetSweatshop"));
    if (xorVerifier(password) != verifier || xorKey(password) != key)
        return Encryption::Password;
    const std::array<uchar, 16> array = xorArray(password, key);
    char *bytes = stream.data();
    eachEncryptedRecord(stream, [&](qint64 start, qint64 from, qint64 length) {
        // The array's place runs on from the record's end, not its start.
        for (qint64 k = from; k < length; ++k)
            bytes[start + k] = char(rotateLeft(uchar(bytes[start + k]), 3) ^ array[size_t((start + length + k) % 16)]);
    });
    return Encryption::Decrypted;
}

} // namespace

Encryption decryptWorkbook(QByteArray &stream)
{
    // FILEPASS lies among the globals, ahead of every sheet.
    qint64 pos = 0;
    const auto *bytes = reinterpret_cast<const uchar *>(stream.constData());
    qint64 filePass = -1;
    int filePassLength = 0;
    while (stream.size() - pos >= 4) {
        const quint16 type = qFromLittleEndian<quint16>(bytes + pos);
        const quint16 length = qFromLittleEndian<quint16>(bytes + pos + 2);
        if (stream.size() - pos - 4 < length)
            break;
        if (type == FILEPASS) {
            filePass = pos + 4;
            filePassLength = length;
            break;
        }
        if (type == EOF_)
            break;
        pos += 4 + length;
    }
    if (filePass < 0)
        return Encryption::None;
    // A BIFF5 stream knows XOR obfuscation only, without a type ahead of it.
    const bool biff5 = stream.size() >= 6 && qFromLittleEndian<quint16>(bytes) == BOF &&
                      qFromLittleEndian<quint16>(bytes + 4) < 0x0600;
    if (biff5 || (filePassLength >= 2 && qFromLittleEndian<quint16>(bytes + filePass) == 0)) {
        const qint64 at = biff5 ? filePass : filePass + 2;
        if (filePass + filePassLength - at < 4)
            return Encryption::OtherMethod;
        return decryptXor(stream, qFromLittleEndian<quint16>(bytes + at), qFromLittleEndian<quint16>(bytes + at + 2));
    }
    // RC4, standard form: type 1, version 1.1, salt, verifier, its hash.
    if (filePassLength < 54 || qFromLittleEndian<quint16>(bytes + filePass) != 1 ||
        qFromLittleEndian<quint16>(bytes + filePass + 2) != 1 || qFromLittleEndian<quint16>(bytes + filePass + 4) != 1)
        return Encryption::OtherMethod;
    const QByteArray salt = stream.mid(int(filePass + 6), 16);
    const QByteArray base = keyBase(QStringLiteral("VelvetSweatshop"), salt);
    Rc4 check;
    check.setKey(blockKey(base, 0));
    QByteArray verifier = stream.mid(int(filePass + 22), 32);
    for (char &c : verifier)
        c = char(uchar(c) ^ check.next());
    if (md5(verifier.left(16)) != verifier.mid(16))
        return Encryption::Password;

    KeyStream key(base);
    char *data = stream.data();
    eachEncryptedRecord(stream, [&](qint64 start, qint64 from, qint64 length) {
        for (qint64 k = from; k < length; ++k)
            data[start + k] = char(uchar(data[start + k]) ^ key.at(start + k));
    });
    return Encryption::Decrypted;
}

} // namespace Biff
