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
    pos = 0;
    while (stream.size() - pos >= 4) {
        const quint16 type = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(data + pos));
        const qint64 length = std::min<qint64>(qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(data + pos + 2)),
                                               stream.size() - pos - 4);
        if (!plainRecord(type)) {
            // The sheet list's stream offsets are left plain.
            const qint64 from = type == BOUNDSHEET ? std::min<qint64>(4, length) : 0;
            for (qint64 k = from; k < length; ++k)
                data[pos + 4 + k] = char(uchar(data[pos + 4 + k]) ^ key.at(pos + 4 + k));
        }
        pos += 4 + length;
    }
    return Encryption::Decrypted;
}

} // namespace Biff
