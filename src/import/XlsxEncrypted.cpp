// An xlsx package kept encrypted inside a compound file: the streams
// "EncryptionInfo" and "EncryptedPackage" of the published Office document
// encryption. A workbook encrypted without a password of its own uses the
// published default password, and opens; one with its own password is
// refused with a message that says so. The crypto is OpenSSL's.

#include "import/CompoundFile.h"
#include "import/ExcelImport.h"

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"

#include <QBuffer>
#include <QtEndian>

#include <openssl/evp.h>

#include <memory>

namespace {
using ExcelImport::Result;

// The password a writer uses when the user gave none.
const char16_t DefaultPassword[] = u"VelvetSweatshop";

bool readStream(MPIStorage &storage, const char *name, QByteArray &bytes)
{
    MPIStream *raw = nullptr;
    if (!storage.OpenStream(name, raw))
        return false;
    // OpenStream hands back a raw pointer; owning it here deletes the stream whatever readAll
    // answers.
    std::unique_ptr<MPIStream> stream(raw);
    return stream->readAll(bytes);
}

quint32 u32(const QByteArray &bytes, int at)
{
    // Low byte first and without a range check, so callers must compare the size beforehand: 10 00
    // 00 00 gives 16.
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(bytes.constData() + at));
}

QByteArray sha1(const QByteArray &a, const QByteArray &b = QByteArray())
{
    // Hashes a followed by b as one message; an empty b adds nothing. An empty result means
    // failure, as a real digest has 20 bytes.
    QByteArray out(20, Qt::Uninitialized);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned int length = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), a.constData(), size_t(a.size())) != 1 ||
        EVP_DigestUpdate(ctx.get(), b.constData(), size_t(b.size())) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &length) != 1)
        return QByteArray();
    return out;
}

// AES in ECB mode over whole blocks; empty on failure.
QByteArray aesEcbDecrypt(const QByteArray &key, const char *data, qint64 length)
{
    // The key's length in bytes selects the cipher. Any other length, an empty key included,
    // leaves it null and ends in an empty result.
    const EVP_CIPHER *cipher = key.size() == 16   ? EVP_aes_128_ecb()
                               : key.size() == 24 ? EVP_aes_192_ecb()
                               : key.size() == 32 ? EVP_aes_256_ecb()
                                                  : nullptr;
    // Only whole blocks can be decrypted, as padding is off below. The upper limit keeps
    // int(length) + 16 from overflowing.
    if (!cipher || length <= 0 || length % 16 != 0 || length > qint64(INT_MAX) - 32)
        return QByteArray();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(int(length) + 16, Qt::Uninitialized);
    int written = 0, last = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                                   nullptr) != 1)
        return QByteArray();
    // With padding on, OpenSSL would take the end of the last block for padding and fail or drop
    // bytes of the data.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    if (EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                          reinterpret_cast<const unsigned char *>(data), int(length)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written, &last) != 1)
        return QByteArray();
    out.truncate(written + last);
    return out;
}

// The standard encryption's key for a password (AES, SHA-1, 50,000 rounds).
QByteArray standardKey(const QByteArray &salt, const QByteArray &password, int keyBytes)
{
    QByteArray hash = sha1(salt, password);
    QByteArray counter(4, 0);
    for (quint32 i = 0; i < 50000 && !hash.isEmpty(); ++i) {
        // The round number goes in front of the previous digest as four little-endian bytes, so a
        // round hashes 24 bytes; round 258 starts with 02 01 00 00.
        qToLittleEndian(i, reinterpret_cast<uchar *>(counter.data()));
        hash = sha1(counter, hash);
    }
    // This last hash takes its four zero bytes after the digest, not before it as in the rounds.
    hash = sha1(hash, QByteArray(4, 0));
    if (hash.isEmpty())
        return QByteArray();
    // The digest is XORed into the first 20 bytes of both pads; the other 44 keep their fill.
    // Their two hashes give 40 bytes, enough for the longest key: a 128-bit key takes the first
    // 16, a 256-bit key takes 32 and so reaches into the second hash.
    QByteArray inner(64, 0x36), outer(64, 0x5C);
    for (int i = 0; i < hash.size(); ++i) {
        inner[i] = char(inner.at(i) ^ hash.at(i));
        outer[i] = char(outer.at(i) ^ hash.at(i));
    }
    return (sha1(inner) + sha1(outer)).left(keyBytes);
}

QByteArray utf16(const char16_t *text)
{
    QByteArray bytes;
    // Low byte first and no terminator, since extra zero bytes would change the key: V becomes 56
    // 00, and 15 characters give 30 bytes.
    for (; *text; ++text) {
        bytes.append(char(*text & 0xFF));
        bytes.append(char(*text >> 8));
    }
    return bytes;
}

enum class Decrypted { Package, WrongPassword, Unsupported };

// The standard encryption (versions 3.2 and 4.2 with AES): the package's
// bytes, when the default password opens them.
Decrypted standardPackage(const QByteArray &info, const QByteArray &encrypted, QByteArray &package)
{
    // Version, flags, header size, then the header and the verifier.
    if (info.size() < 12) 
        return Decrypted::Unsupported;
    const quint32 flags = u32(info, 4);
    const quint32 headerSize = u32(info, 8);
    // Summed as qint64, because a huge quint32 size could wrap round and pass. Besides the header
    // there are 12 bytes before it and 72 after: salt size 4, salt 16, check 16, hash size 4, hash
    // 32. A header of 32 thus needs 116 bytes. The reads below and the cast of headerSize to int
    // rely on this test.
    if (headerSize < 32 || qint64(headerSize) + 12 + 4 + 16 + 16 + 4 + 32 > info.size()) 
        return Decrypted::Unsupported;
    const quint32 algorithm = u32(info, 12 + 8);
    const quint32 hash = u32(info, 12 + 12);
    const quint32 keyBits = u32(info, 12 + 16);
    const bool aes = (flags & 0x20) && (algorithm == 0x660E || algorithm == 0x660F || algorithm == 0x6610);
    if (!aes || (hash != 0x8004 && hash != 0) || (keyBits != 128 && keyBits != 192 && keyBits != 256)) 
        return Decrypted::Unsupported;
    const int verifier = 12 + int(headerSize);
    const quint32 saltSize = u32(info, verifier);
    if (saltSize != 16) 
        return Decrypted::Unsupported;
    const QByteArray salt = info.mid(verifier + 4, 16);
    const QByteArray key = standardKey(salt, utf16(DefaultPassword), int(keyBits / 8));
    const QByteArray check = aesEcbDecrypt(key, info.constData() + verifier + 20, 16);
    const QByteArray checkHash = aesEcbDecrypt(key, info.constData() + verifier + 40, 32);
    // The key fits when the SHA-1 of the decrypted check equals the first 20 bytes of the
    // decrypted hash; the other 12 only fill its second block. This test is what tells a wrong
    // key, since decryption without padding gives bytes for any key.
    if (key.isEmpty() || check.size() != 16 || checkHash.size() != 32 || sha1(check) != checkHash.left(20))
        return Decrypted::WrongPassword;
    // The package's size, then its bytes in whole blocks.
    if (encrypted.size() < 8 + 16) 
        return Decrypted::Unsupported;
    const quint64 size = qFromLittleEndian<quint64>(reinterpret_cast<const uchar *>(encrypted.constData()));
    // A tail shorter than a block is left out. Of 48 bytes, 40 follow the size and 32 are
    // decrypted; a stated size of 30 cuts the result to 30, and 33 is refused.
    const qint64 blocks = (encrypted.size() - 8) / 16 * 16;
    if (size > quint64(blocks)) 
        return Decrypted::Unsupported;
    package = aesEcbDecrypt(key, encrypted.constData() + 8, blocks);
    if (package.isEmpty())
        return Decrypted::WrongPassword;
    package.truncate(int(size));
    return Decrypted::Package;
}
} // namespace

namespace ExcelImport
{

Result readEncryptedPackage(MPIStorage &storage, Sink &sink)
{
    QByteArray info, encrypted;
    if (!readStream(storage, "EncryptionInfo", info) || !readStream(storage, "EncryptedPackage", encrypted) ||
        info.size() < 4)
        return ReadFailed;
    // Two little-endian halves, covered by the size test above: 04 00 02 00 is version 4.2.
    const quint16 major = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(info.constData()));
    const quint16 minor = qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(info.constData() + 2));
    QByteArray package;
    const Decrypted decrypted =
        (major == 3 || major == 4) && minor == 2 ? standardPackage(info, encrypted, package) : Decrypted::Unsupported;
    if (decrypted != Decrypted::Package) {
        sink.why = GetErrorString(decrypted == Decrypted::WrongPassword ? ErrorStrings::Err343 : ErrorStrings::Err344)
                       .arg(sink.fileName);
        return Protected;
    }
    info.clear();
    encrypted.clear();
    // The buffer reads package in place, so package must stay unchanged and outlive it; being
    // declared earlier, it is destroyed later.
    QBuffer buffer(&package);
    if (!buffer.open(QIODevice::ReadOnly))
        return ReadFailed;
    return readPackage(buffer, sink);
}

} // namespace ExcelImport
