#pragma once

// An xlsx package encrypted as Office's standard encryption writes it: a
// compound file of an "EncryptionInfo" stream (version 4.2, AES-128 with
// SHA-1) and an "EncryptedPackage" stream (the package's size, then the
// package in AES-ECB blocks), written here with OpenSSL from the published
// layout, for the reader to open.

#include "ExcelWriters.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <openssl/evp.h>

namespace ExcelTest
{

inline QByteArray testSha1(const QByteArray &bytes)
{
    QByteArray out(20, '\0');
    unsigned int length = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), reinterpret_cast<unsigned char *>(out.data()), &length,
               EVP_sha1(), nullptr);
    return out;
}

inline QByteArray testAesEcb(const QByteArray &key, const QByteArray &plain)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    QByteArray out(plain.size() + 16, '\0');
    int written = 0, last = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &written,
                      reinterpret_cast<const unsigned char *>(plain.constData()), plain.size());
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + written, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.truncate(written + last);
    return out;
}

inline QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, reinterpret_cast<uchar *>(b.data()));
    return b;
}

// The key of a password by the standard encryption's derivation.
inline QByteArray testStandardKey(const QByteArray &salt, const QString &password)
{
    QByteArray utf16;
    for (const QChar ch : password) {
        utf16.append(char(ch.unicode() & 0xFF));
        utf16.append(char(ch.unicode() >> 8));
    }
    QByteArray h = testSha1(salt + utf16);
    for (quint32 i = 0; i < 50000; ++i)
        h = testSha1(le32(i) + h);
    h = testSha1(h + le32(0));
    QByteArray x1(64, 0x36), x2(64, 0x5C);
    for (int i = 0; i < 20; ++i) {
        x1[i] = char(x1.at(i) ^ h.at(i));
        x2[i] = char(x2.at(i) ^ h.at(i));
    }
    return (testSha1(x1) + testSha1(x2)).left(16);
}

// The compound file of a package encrypted with the password; version
// gives the EncryptionInfo version (0x00020004 is 4.2, the standard one).
inline QByteArray encryptedPackage(const QByteArray &zip, const QString &password, quint32 version = 0x00020004)
{
    QByteArray salt(16, '\0');
    for (int i = 0; i < 16; ++i)
        salt[i] = char(17 * i + 3);
    const QByteArray key = testStandardKey(salt, password);
    QByteArray verifier(16, '\0');
    for (int i = 0; i < 16; ++i)
        verifier[i] = char(200 - 7 * i);
    QByteArray verifierHash = testSha1(verifier);
    verifierHash.append(QByteArray(12, '\0'));

    QByteArray cspName;
    for (const char ch : QByteArray("Microsoft Enhanced RSA and AES Cryptographic Provider")) {
        cspName.append(ch);
        cspName.append('\0');
    }
    cspName.append(QByteArray(2, '\0'));
    // Flags, size extra, AES-128, SHA-1, 128 bits, the AES provider, two reserved.
    const QByteArray header = le32(0x24) + le32(0) + le32(0x660E) + le32(0x8004) + le32(128) + le32(0x18) + le32(0) +
                              le32(0) + cspName;
    const QByteArray info = le32(version) + le32(0x24) + le32(quint32(header.size())) + header + le32(16) + salt +
                            testAesEcb(key, verifier) + le32(20) + testAesEcb(key, verifierHash);
    QByteArray padded = zip;
    padded.append(QByteArray((16 - padded.size() % 16) % 16, '\0'));
    QByteArray size(8, '\0');
    qToLittleEndian(quint64(zip.size()), reinterpret_cast<uchar *>(size.data()));
    return writeCompound({{QStringLiteral("EncryptionInfo"), info},
                          {QStringLiteral("EncryptedPackage"), size + testAesEcb(key, padded)}})
        .file;
}

} // namespace ExcelTest
