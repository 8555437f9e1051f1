#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVector>

class QFont;
class QTextCodec;

// Shared byte forms of every binary record of the program. A float is always
// 4 bytes and a double 8 bytes in the stream's byte order, whatever precision
// the stream is set to; the stream's precision and byte order are left as the
// caller set them. A count of zero or less reads or writes nothing.
//
// Readers never read past the data and never leave a buffer element unset: a
// read past the end sets the stream's ReadPastEnd status and gives zeros for
// what was missing. Callers test the stream's status.

// Tagged records: a signed 32-bit tag, a signed 16-bit version, then fields.
void writeRecordHeader(QDataStream &stream, qint32 tag, qint16 version);
// Reads tag and version; throws MPException (9, 14) on another tag and
// (10, 15) on a version outside firstVersion..lastVersion. Returns the version.
qint16 readRecordHeader(QDataStream &stream, qint32 tag, qint16 firstVersion, qint16 lastVersion);
// Throws MPException (12, 14) when the stream has failed, so that a record is
// never taken from half-read zeros.
void checkReadStatus(const QDataStream &stream);

// Floating point.
void writeFloat(QDataStream &stream, float value);
void writeDouble(QDataStream &stream, double value);
float readFloat(QDataStream &stream);
double readDouble(QDataStream &stream);
void writeFloatArray(QDataStream &stream, const float *values, int count);
void writeDoubleArray(QDataStream &stream, const double *values, int count);
void writeDoubleArrayAsFloat(QDataStream &stream, const double *values, int count);
void readFloatArray(QDataStream &stream, float *values, int count);
void readDoubleArray(QDataStream &stream, double *values, int count);
void readDoubleArrayAsFloat(QDataStream &stream, double *values, int count);

// Integers.
short readInt16(QDataStream &stream);
unsigned short readUInt16(QDataStream &stream);
unsigned char readUByte(QDataStream &stream);
void writeInt16Array(QDataStream &stream, const short *values, int count);
void writeUInt16Array(QDataStream &stream, const unsigned short *values, int count);
void writeInt32Array(QDataStream &stream, const int *values, int count);
void writeUInt32Array(QDataStream &stream, const unsigned int *values, int count);
// The low 16 bits of each value; both write the same bytes.
void writeInt32ArrayAsInt16(QDataStream &stream, const int *values, int count);
void writeInt32ArrayAsUInt16(QDataStream &stream, const int *values, int count);
void readInt16Array(QDataStream &stream, short *values, int count);
void readUInt16Array(QDataStream &stream, unsigned short *values, int count);
void readInt32Array(QDataStream &stream, int *values, int count);
void readUInt32Array(QDataStream &stream, unsigned int *values, int count);
// 16-bit values sign-extended (-32768..32767) or zero-extended (0..65535).
void readInt32ArrayAsInt16(QDataStream &stream, int *values, int count);
void readInt32ArrayAsUInt16(QDataStream &stream, int *values, int count);

// Raw bytes, no length before them.
void writeByteArray(QDataStream &stream, const char *data, int count);
void writeUByteArray(QDataStream &stream, const unsigned char *data, int count);
// Bytes missing at the end of the stream are set to zero.
void readByteArray(QDataStream &stream, char *buffer, int count);
void readUByteArray(QDataStream &stream, unsigned char *buffer, int count);
// Exactly size bytes: at most size - 1 bytes of data, then pad bytes; nothing
// for a size below 1.
void writePaddedByteArray(QDataStream &stream, const char *data, int length, int size, signed char pad);
void writeEmptyBytes(QDataStream &stream, int count);
void readEmptyBytes(QDataStream &stream, int count);

// 8-bit text in the program's default codec (Latin-1 when the codec is missing).
QTextCodec *DefaultMPCodec();
// maximum above 0 cuts the encoding to at most that many bytes.
QByteArray convFromUnicodeWithDefaultCodec(const QString &text, int maximum = -1);
QString convToUnicodeWithDefaultCodec(const QByteArray &bytes);
// The same with a codec the caller looked up once (DefaultMPCodec()), for
// records of many short texts: the lookup costs more than a short text.
QByteArray convFromUnicodeWithCodec(QTextCodec *codec, const QString &text, int maximum = -1);
QString convToUnicodeWithCodec(QTextCodec *codec, const QByteArray &bytes);
// A fixed-width text field of exactly size bytes whose last byte is zero;
// empty for a size below 1.
QByteArray buildPaddedByteArray(const QString &text, int size, signed char pad);
// Copies at most size - 1 bytes and a closing zero; nothing for a size below 1.
void copyByteArrayToBuffer(char *buffer, const QByteArray &bytes, int size);
// Length-prefixed strings; a text over 255 bytes is cut to 255.
QByteArray c2pString(const QByteArray &bytes);
QByteArray c2pString(const char *text);
// The bytes after the length byte; empty for a null pointer or length 0.
// The form with a size never takes more than size - 1 bytes after the
// length byte, for strings read from fields that may be cut short.
QByteArray p2cString(const char *pascal);
QByteArray p2cString(const char *pascal, int size);
QByteArray p2cString(const QByteArray &pascal);
// Strings first .. first + count - 1; an index outside the vector is written
// as a null string, so the record keeps the length its reader expects.
void writeQStringArray(QDataStream &stream, QVector<QString> strings, int first, int count);

// Font descriptions. A failed read leaves the font unchanged.
void writeFontInfo(QDataStream &stream, const QFont &font);
void readFontInfo(QDataStream &stream, QFont &font);
void writeLblFontInfoV1(QDataStream &stream, const QFont &font);
void readLblFontInfoV1(QDataStream &stream, QFont &font);

// True on an x86 processor with AVX2, whatever the build's baseline: the
// byte-order loops here and in the picture decode take their 32-byte
// shuffles only where it holds.
bool processorHasAvx2();

// Byte-order reversal in place of count values from buffer + offset; nothing
// for a null buffer, a negative offset or a count of zero or less. The forms
// on a QByteArray swap only the whole values that lie inside it.
void SwapShort(char *buffer, int offset, int count);
void SwapLong(char *buffer, int offset, int count);
void SwapDouble(char *buffer, int offset, int count);
void SwapCRect(char *buffer, int offset, int count);
void SwapCPoint(char *buffer, int offset, int count);
void SwapShort(QByteArray &buffer, int offset, int count);
void SwapLong(QByteArray &buffer, int offset, int count);
void SwapDouble(QByteArray &buffer, int offset, int count);
void SwapCRect(QByteArray &buffer, int offset, int count);
void SwapCPoint(QByteArray &buffer, int offset, int count);
