#pragma once

#include <QByteArray>

// BIFF5 and BIFF8 workbook streams encrypted (RC4) or obfuscated (XOR)
// under the password that Excel uses when none was given ("VelvetSweatshop",
// published with the file format): such files are only write-protected, and
// open as any other.
namespace Biff
{

enum class Encryption {
    None,         // the stream holds no FILEPASS record
    Decrypted,    // decrypted with the default password
    Password,     // encrypted with a password of its own
    OtherMethod   // encrypted by a method not read here
};

// Decrypts the stream in place when its FILEPASS record names RC4 (the
// standard form, version 1.1) or XOR obfuscation and the default password
// opens it; the
// records' headers stay as they were, and so does the FILEPASS record.
Encryption decryptWorkbook(QByteArray &stream);

} // namespace Biff
