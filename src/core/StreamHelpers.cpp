#include "core/StreamHelpers.h"

#include "core/Accessors.h"
#include "core/MPException.h"

#include <QFont>
#include <QHash>
#include <QTextCodec>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define MP_SWAP_AVX2 1
#endif

namespace
{

// Arrays go through a buffer in blocks: a million values cost one
// allocation, a few dozen device calls and a byte swap in place that the
// compiler turns into vector shuffles. Short arrays stay on the stack.
constexpr int StackBytes = 4096;
constexpr int BlockBytes = 1 << 20;

// True when the stream's byte order is not the machine's.
bool swapsBytes(const QDataStream &stream)
{
    return (stream.byteOrder() == QDataStream::BigEndian) != (QSysInfo::ByteOrder == QSysInfo::BigEndian);
}

// A block buffer of up to count values: on the stack for short arrays.
template <typename Raw> class BlockBuffer
{
public:
    explicit BlockBuffer(int count)
    {
        constexpr int stackValues = StackBytes / int(sizeof(Raw));
        constexpr int blockValues = BlockBytes / int(sizeof(Raw));
        if (count <= stackValues) {
            m_data = m_stack;
            m_size = stackValues;
        } else {
            m_size = std::min(count, blockValues);
            m_heap.reset(new Raw[size_t(m_size)]);
            m_data = m_heap.get();
        }
    }
    Raw *data() { return m_data; }
    int size() const { return m_size; }

private:
    Raw m_stack[StackBytes / sizeof(Raw)];
    std::unique_ptr<Raw[]> m_heap;
    Raw *m_data = nullptr;
    int m_size = 0;
};

// A handful of values (a point, a rectangle, one record's fields) goes
// through a buffer of its own: under AddressSanitizer a frame that holds the
// 4 KB stack buffer costs a clear of its shadow on every call, and the
// single values of a plot record are written thousands of times per file.
constexpr int FewValues = 32;

template <typename Raw, typename Value, typename Encode>
void encodeValues(Raw *buffer, const Value *from, int n, bool swap, Encode encode)
{
    if (swap) {
        for (int i = 0; i < n; ++i)
            buffer[i] = qbswap(encode(from[i]));
    } else {
        for (int i = 0; i < n; ++i)
            buffer[i] = encode(from[i]);
    }
}

// Decodes whole values; returns how many there were.
template <typename Raw, typename Value, typename Decode>
int decodeValues(Value *to, const Raw *buffer, int got, bool swap, Decode decode)
{
    const int whole = got > 0 ? got / int(sizeof(Raw)) : 0;
    if (swap) {
        for (int i = 0; i < whole; ++i)
            to[i] = decode(qbswap(buffer[i]));
    } else {
        for (int i = 0; i < whole; ++i)
            to[i] = decode(buffer[i]);
    }
    return whole;
}

template <typename Raw, typename Value, typename Encode>
Q_NEVER_INLINE void writeBlocks(QDataStream &stream, const Value *values, int count, bool swap, Encode encode)
{
    BlockBuffer<Raw> block(count);
    Raw *buffer = block.data();
    for (int done = 0; done < count;) {
        const int n = std::min(block.size(), count - done);
        encodeValues(buffer, values + done, n, swap, encode);
        const int bytes = n * int(sizeof(Raw));
        if (stream.writeRawData(reinterpret_cast<const char *>(buffer), bytes) != bytes)
            return;
        done += n;
    }
}

// Writes count values, each turned into its unsigned stored form by encode.
template <typename Raw, typename Value, typename Encode>
void writeValues(QDataStream &stream, const Value *values, int count, Encode encode)
{
    if (count <= 0 || values == nullptr)
        return;
    const bool swap = swapsBytes(stream);
    if (count > FewValues) {
        writeBlocks<Raw>(stream, values, count, swap, encode);
        return;
    }
    Raw buffer[FewValues];
    encodeValues(buffer, values, count, swap, encode);
    stream.writeRawData(reinterpret_cast<const char *>(buffer), count * int(sizeof(Raw)));
}

// Reads whole values until count or the end of the stream; returns how many.
template <typename Raw, typename Value, typename Decode>
Q_NEVER_INLINE int readBlocks(QDataStream &stream, Value *values, int count, bool swap, Decode decode)
{
    BlockBuffer<Raw> block(count);
    Raw *buffer = block.data();
    int done = 0;
    while (done < count) {
        const int n = std::min(block.size(), count - done);
        const int got = stream.readRawData(reinterpret_cast<char *>(buffer), n * int(sizeof(Raw)));
        const int whole = decodeValues(values + done, buffer, got, swap, decode);
        done += whole;
        if (whole < n)
            break;
    }
    return done;
}

// Reads count values; those missing at the end of the stream become zero.
template <typename Raw, typename Value, typename Decode>
void readValues(QDataStream &stream, Value *values, int count, Decode decode)
{
    if (count <= 0 || values == nullptr)
        return;
    const bool swap = swapsBytes(stream);
    int done = 0;
    if (count > FewValues) {
        done = readBlocks<Raw>(stream, values, count, swap, decode);
    } else {
        Raw buffer[FewValues];
        const int got = stream.readRawData(reinterpret_cast<char *>(buffer), count * int(sizeof(Raw)));
        done = decodeValues(values, buffer, got, swap, decode);
    }
    std::fill(values + done, values + count, Value());
}

#if defined(__SSE2__)
// The bytes of each Raw-wide value of 16 bytes reversed: the two bytes of
// every 16-bit word exchanged, then the words of each value reversed.
template <typename Raw> __m128i swappedLanes(__m128i v)
{
    v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
    if constexpr (sizeof(Raw) == 4) {
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
    } else if constexpr (sizeof(Raw) == 8) {
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    }
    return v;
}
#endif

#if defined(MP_SWAP_AVX2)
// Reverses the bytes of each Raw-wide value of the first whole 32-byte
// blocks of size bytes, one byte shuffle a block; returns how many bytes it
// did. Built for processors with AVX2 whatever the build's baseline, and
// called only on those.
template <typename Raw> __attribute__((target("avx2"))) qint64 swapBlocksAvx2(char *bytes, qint64 size)
{
    alignas(32) signed char order[32];
    for (int j = 0; j < 32; ++j)
        order[j] = static_cast<signed char>(j / int(sizeof(Raw)) * int(sizeof(Raw)) + int(sizeof(Raw)) - 1
                                            - j % int(sizeof(Raw)));
    const __m256i shuffle = _mm256_load_si256(reinterpret_cast<const __m256i *>(order));
    qint64 i = 0;
    for (; i + 32 <= size; i += 32) {
        auto *block = reinterpret_cast<__m256i *>(bytes + i);
        _mm256_storeu_si256(block, _mm256_shuffle_epi8(_mm256_loadu_si256(block), shuffle));
    }
    return i;
}

#endif

// Reverses the bytes of each Raw-wide value in place: a byte shuffle of 32
// bytes at a time on processors that have one, sixteen bytes at a time
// where the machine has the vector registers, then a 64-bit word at a time
// where several values fit in one (no compiler at -O2 vectorises a loop of
// byte swaps).
template <typename Raw> void swapInPlace(char *bytes, qint64 n)
{
    static_assert(sizeof(Raw) == 2 || sizeof(Raw) == 4 || sizeof(Raw) == 8);
    const qint64 size = n * qint64(sizeof(Raw));
    qint64 i = 0;
#if defined(MP_SWAP_AVX2)
    if (size >= 32 && processorHasAvx2())
        i = swapBlocksAvx2<Raw>(bytes, size);
#endif
#if defined(__SSE2__)
    for (; i + 16 <= size; i += 16) {
        auto *lanes = reinterpret_cast<__m128i *>(bytes + i);
        _mm_storeu_si128(lanes, swappedLanes<Raw>(_mm_loadu_si128(lanes)));
    }
#endif
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, bytes + i, 8);
        if constexpr (sizeof(Raw) == 8) {
            w = qbswap(w);
        } else if constexpr (sizeof(Raw) == 4) {
            w = qbswap(w);
            w = (w >> 32) | (w << 32);
        } else {
            constexpr quint64 low = 0x00FF00FF00FF00FFull;
            w = ((w >> 8) & low) | ((w & low) << 8);
        }
        std::memcpy(bytes + i, &w, 8);
    }
    for (; i < size; i += qint64(sizeof(Raw))) {
        Raw v;
        std::memcpy(&v, bytes + i, sizeof v);
        v = qbswap(v);
        std::memcpy(bytes + i, &v, sizeof v);
    }
}

// Reads count values stored bit for bit as Raw (only the byte order may
// differ) straight into values, each block swapped while it is still in
// the cache; values missing at the end of the stream become zero.
template <typename Raw, typename Value> Q_NEVER_INLINE void readStoredBits(QDataStream &stream, Value *values, int count)
{
    static_assert(sizeof(Raw) == sizeof(Value) && std::is_trivially_copyable_v<Value>);
    if (count <= 0 || values == nullptr)
        return;
    const bool swap = swapsBytes(stream);
    char *to = reinterpret_cast<char *>(values);
    const qint64 bytes = qint64(count) * qint64(sizeof(Raw));
    qint64 got = 0;
    while (got < bytes) {
        const int n = int(std::min<qint64>(bytes - got, BlockBytes));
        const int read = std::max(stream.readRawData(to + got, n), 0);
        if (swap)
            swapInPlace<Raw>(to + got, read / qint64(sizeof(Raw)));
        got += read;
        if (read < n)
            break;
    }
    const qint64 whole = got / qint64(sizeof(Raw));
    std::memset(to + whole * qint64(sizeof(Raw)), 0, size_t(bytes - whole * qint64(sizeof(Raw))));
}

// The bits of a value as another type of the same width.
template <typename To, typename From> To bitCast(From value)
{
    static_assert(sizeof(To) == sizeof(From), "widths differ");
    To result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

void writeFont(QDataStream &stream, const QFont &font, bool labelForm)
{
    stream << font.family() << qint16(font.pointSize()) << qint8(font.weight() > 57 ? 1 : 0)
           << qint8(font.style() != QFont::StyleNormal ? 1 : 0) << qint8(font.underline() ? 1 : 0);
    if (labelForm)
        stream << qint8(font.overline() ? 1 : 0) << qint8(font.strikeOut() ? 1 : 0);
}

void readFont(QDataStream &stream, QFont &font, bool labelForm)
{
    QString family;
    qint16 pointSize = 0;
    qint8 bold = 0, italic = 0, underline = 0, overline = 0, strikeOut = 0;
    stream >> family >> pointSize >> bold >> italic >> underline;
    if (labelForm)
        stream >> overline >> strikeOut;
    if (stream.status() != QDataStream::Ok)
        return;
    // A fresh font, so attributes the record does not carry return to defaults.
    font = QFont(family, pointSize);
    font.setWeight(bold != 0 ? QFont::Bold : QFont::Normal);
    font.setStyle(italic != 0 ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(underline != 0);
    if (labelForm) {
        font.setOverline(overline != 0);
        font.setStrikeOut(strikeOut != 0);
    }
}

// Reverses the byte order of valueBytes-wide values: count items of
// valuesPerItem values each, from buffer + offset.
void swapValues(char *buffer, int offset, int count, int valueBytes, int valuesPerItem)
{
    if (buffer == nullptr || offset < 0 || count <= 0)
        return;
    char *p = buffer + offset;
    const qint64 values = qint64(count) * valuesPerItem;
    switch (valueBytes) {
    case 2: swapInPlace<quint16>(p, values); return;
    case 4: swapInPlace<quint32>(p, values); return;
    case 8: swapInPlace<quint64>(p, values); return;
    default: break;
    }
    for (qint64 i = 0; i < values; ++i, p += valueBytes)
        std::reverse(p, p + valueBytes);
}

void swapInArray(QByteArray &buffer, int offset, int count, int valueBytes, int valuesPerItem)
{
    if (offset < 0 || count <= 0 || offset >= buffer.size())
        return;
    const int itemBytes = valueBytes * valuesPerItem;
    const int whole = (buffer.size() - offset) / itemBytes;
    swapValues(buffer.data(), offset, std::min(count, whole), valueBytes, valuesPerItem);
}

} // namespace

void writeRecordHeader(QDataStream &stream, qint32 tag, qint16 version)
{
    stream << tag << version;
}

qint16 readRecordHeader(QDataStream &stream, qint32 tag, qint16 firstVersion, qint16 lastVersion)
{
    qint32 storedTag = 0;
    stream >> storedTag;
    if (storedTag != tag)
        throw MPException(MP::WrongRecordTag, ErrorStrings::Err14);
    qint16 version = 0;
    stream >> version;
    checkReadStatus(stream);
    if (version < firstVersion || version > lastVersion)
        throw MPException(MP::UnsupportedRecordVersion, ErrorStrings::Err15);
    return version;
}

void checkReadStatus(const QDataStream &stream)
{
    if (stream.status() != QDataStream::Ok)
        throw MPException(MP::ReadError, ErrorStrings::Err14);
}

bool processorHasAvx2()
{
#if defined(MP_SWAP_AVX2)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

void writeFloat(QDataStream &stream, float value)
{
    writeFloatArray(stream, &value, 1);
}

void writeDouble(QDataStream &stream, double value)
{
    writeDoubleArray(stream, &value, 1);
}

float readFloat(QDataStream &stream)
{
    float value = 0.0f;
    readFloatArray(stream, &value, 1);
    return value;
}

double readDouble(QDataStream &stream)
{
    double value = 0.0;
    readDoubleArray(stream, &value, 1);
    return value;
}

void writeFloatArray(QDataStream &stream, const float *values, int count)
{
    writeValues<quint32>(stream, values, count, [](float v) { return bitCast<quint32>(v); });
}

void writeDoubleArray(QDataStream &stream, const double *values, int count)
{
    writeValues<quint64>(stream, values, count, [](double v) { return bitCast<quint64>(v); });
}

void writeDoubleArrayAsFloat(QDataStream &stream, const double *values, int count)
{
    writeValues<quint32>(stream, values, count, [](double v) { return bitCast<quint32>(float(v)); });
}

void readFloatArray(QDataStream &stream, float *values, int count)
{
    readStoredBits<quint32>(stream, values, count);
}

void readDoubleArray(QDataStream &stream, double *values, int count)
{
    readStoredBits<quint64>(stream, values, count);
}

void readDoubleArrayAsFloat(QDataStream &stream, double *values, int count)
{
    readValues<quint32>(stream, values, count, [](quint32 bits) { return double(bitCast<float>(bits)); });
}

short readInt16(QDataStream &stream)
{
    qint16 value = 0;
    stream >> value;
    return value;
}

unsigned short readUInt16(QDataStream &stream)
{
    return static_cast<unsigned short>(readInt16(stream));
}

unsigned char readUByte(QDataStream &stream)
{
    quint8 value = 0;
    stream >> value;
    return value;
}

void writeInt16Array(QDataStream &stream, const short *values, int count)
{
    writeValues<quint16>(stream, values, count, [](short v) { return quint16(v); });
}

void writeUInt16Array(QDataStream &stream, const unsigned short *values, int count)
{
    writeValues<quint16>(stream, values, count, [](quint16 v) { return v; });
}

void writeInt32Array(QDataStream &stream, const int *values, int count)
{
    writeValues<quint32>(stream, values, count, [](int v) { return quint32(v); });
}

void writeUInt32Array(QDataStream &stream, const unsigned int *values, int count)
{
    writeValues<quint32>(stream, values, count, [](quint32 v) { return v; });
}

void writeInt32ArrayAsInt16(QDataStream &stream, const int *values, int count)
{
    writeValues<quint16>(stream, values, count, [](int v) { return quint16(quint32(v) & 0xFFFFu); });
}

void writeInt32ArrayAsUInt16(QDataStream &stream, const int *values, int count)
{
    writeInt32ArrayAsInt16(stream, values, count);
}

void readInt16Array(QDataStream &stream, short *values, int count)
{
    readStoredBits<quint16>(stream, values, count);
}

void readUInt16Array(QDataStream &stream, unsigned short *values, int count)
{
    readStoredBits<quint16>(stream, values, count);
}

void readInt32Array(QDataStream &stream, int *values, int count)
{
    readStoredBits<quint32>(stream, values, count);
}

void readUInt32Array(QDataStream &stream, unsigned int *values, int count)
{
    readStoredBits<quint32>(stream, values, count);
}

void readInt32ArrayAsInt16(QDataStream &stream, int *values, int count)
{
    readValues<quint16>(stream, values, count, [](quint16 v) { return int(qint16(v)); });
}

void readInt32ArrayAsUInt16(QDataStream &stream, int *values, int count)
{
    readValues<quint16>(stream, values, count, [](quint16 v) { return int(v); });
}

void writeByteArray(QDataStream &stream, const char *data, int count)
{
    if (count > 0 && data != nullptr)
        stream.writeRawData(data, count);
}

void writeUByteArray(QDataStream &stream, const unsigned char *data, int count)
{
    writeByteArray(stream, reinterpret_cast<const char *>(data), count);
}

void readByteArray(QDataStream &stream, char *buffer, int count)
{
    if (count <= 0 || buffer == nullptr)
        return;
    const int got = std::max(stream.readRawData(buffer, count), 0);
    std::fill(buffer + got, buffer + count, '\0');
}

void readUByteArray(QDataStream &stream, unsigned char *buffer, int count)
{
    readByteArray(stream, reinterpret_cast<char *>(buffer), count);
}

void writePaddedByteArray(QDataStream &stream, const char *data, int length, int size, signed char pad)
{
    if (size < 1)
        return;
    const int taken = data == nullptr ? 0 : std::clamp(length, 0, size - 1);
    writeByteArray(stream, data, taken);
    const QByteArray padding(size - taken, char(pad));
    stream.writeRawData(padding.constData(), padding.size());
}

void writeEmptyBytes(QDataStream &stream, int count)
{
    static const char zeros[StackBytes] = {};
    for (int left = count; left > 0;) {
        const int n = std::min(left, StackBytes);
        if (stream.writeRawData(zeros, n) != n)
            return;
        left -= n;
    }
}

void readEmptyBytes(QDataStream &stream, int count)
{
    if (count > 0)
        stream.skipRawData(count);
}

QTextCodec *DefaultMPCodec()
{
    enum { Latin1Mib = 4 }; // ISO 8859-1
    QTextCodec *codec = GetApplicationDefaultCodec();
    return codec != nullptr ? codec : QTextCodec::codecForMib(Latin1Mib);
}

namespace
{

// The characters a codec writes as one byte on their own and reads back
// from that byte: a text made only of them is those bytes in order. A
// converter of the system's library is opened for every whole conversion,
// which old records do for each of their many short texts.
class OneByteCharacters
{
public:
    void use(QTextCodec *codec)
    {
        if (codec == m_codec)
            return;
        m_codec = codec;
        m_low.fill(-1);
        m_high.clear();
        m_everyByte = true;
        for (int b = 0; b < 256; ++b) {
            const QByteArray byte(1, char(b));
            const QString text = codec->toUnicode(byte);
            if (text.size() != 1 || codec->fromUnicode(text) != byte) {
                m_everyByte = false;
                continue;
            }
            const ushort c = text.at(0).unicode();
            m_chars[size_t(b)] = text.at(0);
            if (c < 256)
                m_low[c] = short(b);
            else
                m_high.insert(c, char(b));
        }
    }
    // False when some byte is not one character of its own: a multi-byte or
    // shifting codec, whose bytes cannot be read one by one.
    bool decode(const QByteArray &bytes, QString &text) const
    {
        if (!m_everyByte)
            return false;
        text.resize(bytes.size());
        QChar *out = text.data();
        for (const char b : bytes)
            *out++ = m_chars[size_t(quint8(b))];
        return true;
    }
    // False, with bytes unfinished, when a character is none of them.
    bool encode(const QString &text, QByteArray &bytes) const
    {
        bytes.resize(text.size());
        char *out = bytes.data();
        for (const QChar ch : text) {
            const ushort c = ch.unicode();
            if (c < 256) {
                if (m_low[c] < 0)
                    return false;
                *out++ = char(m_low[c]);
            } else {
                const auto found = m_high.constFind(c);
                if (found == m_high.constEnd())
                    return false;
                *out++ = found.value();
            }
        }
        return true;
    }

private:
    QTextCodec *m_codec = nullptr;
    bool m_everyByte = false;
    std::array<QChar, 256> m_chars{};
    std::array<short, 256> m_low{};
    QHash<ushort, char> m_high;
};

OneByteCharacters &oneByteCharacters(QTextCodec *codec)
{
    thread_local OneByteCharacters characters;
    characters.use(codec);
    return characters;
}

} // namespace

QByteArray convFromUnicodeWithDefaultCodec(const QString &text, int maximum)
{
    return convFromUnicodeWithCodec(DefaultMPCodec(), text, maximum);
}

QByteArray convFromUnicodeWithCodec(QTextCodec *codec, const QString &text, int maximum)
{
    OneByteCharacters &oneByte = oneByteCharacters(codec);
    QByteArray bytes;
    if (!text.isEmpty() && oneByte.encode(text, bytes)) {
        if (maximum > 0 && bytes.size() > maximum)
            bytes.truncate(maximum);
        return bytes;
    }
    bytes = codec->fromUnicode(text);
    if (maximum <= 0 || bytes.size() <= maximum)
        return bytes;
    // A cut inside a character of several bytes leaves half of it, which
    // reads back as another character: the cut goes before it.
    enum { Utf8Mib = 106 };
    if (codec->mibEnum() == Utf8Mib) {
        int end = maximum;
        while (end > 0 && (quint8(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
        return bytes;
    }
    // Any other codec: the most characters whose bytes fit, never half a
    // surrogate pair.
    int low = 0;
    int high = std::min<int>(text.size(), maximum);
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (codec->fromUnicode(text.left(middle)).size() <= maximum)
            low = middle;
        else
            high = middle - 1;
    }
    if (low > 0 && text.at(low - 1).isHighSurrogate())
        --low;
    return codec->fromUnicode(text.left(low));
}

QString convToUnicodeWithDefaultCodec(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    return convToUnicodeWithCodec(DefaultMPCodec(), bytes);
}

QString convToUnicodeWithCodec(QTextCodec *codec, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    QString text;
    if (!oneByteCharacters(codec).decode(bytes, text))
        text = codec->toUnicode(bytes);
    return text;
}

QByteArray buildPaddedByteArray(const QString &text, int size, signed char pad)
{
    if (size < 1)
        return QByteArray();
    QByteArray field(size, char(pad));
    const QByteArray encoded = convFromUnicodeWithDefaultCodec(text, size);
    std::memcpy(field.data(), encoded.constData(), size_t(std::min(size, encoded.size())));
    field[size - 1] = '\0';
    return field;
}

void copyByteArrayToBuffer(char *buffer, const QByteArray &bytes, int size)
{
    if (buffer == nullptr || size < 1)
        return;
    const int n = bytes.size() < size ? bytes.size() : size - 1;
    std::memcpy(buffer, bytes.constData(), size_t(n));
    buffer[n] = '\0';
}

QByteArray c2pString(const QByteArray &bytes)
{
    const int n = std::min(bytes.size(), 255);
    QByteArray pascal;
    pascal.reserve(256);
    pascal.append(char(n));
    pascal.append(bytes.constData(), n);
    return pascal;
}

QByteArray c2pString(const char *text)
{
    // Never looks further than the 255 bytes a length byte can carry.
    if (text == nullptr)
        return c2pString(QByteArray());
    return c2pString(QByteArray::fromRawData(text, int(qstrnlen(text, 255))));
}

QByteArray p2cString(const char *pascal)
{
    return p2cString(pascal, 256);
}

QByteArray p2cString(const char *pascal, int size)
{
    QByteArray bytes;
    if (pascal == nullptr || size < 2 || pascal[0] == 0)
        return bytes;
    bytes.reserve(256);
    bytes.append(pascal + 1, std::min(int(static_cast<unsigned char>(pascal[0])), size - 1));
    return bytes;
}

QByteArray p2cString(const QByteArray &pascal)
{
    return p2cString(pascal.constData(), pascal.size());
}

void writeQStringArray(QDataStream &stream, QVector<QString> strings, int first, int count)
{
    if (count <= 0)
        return;
    const qint64 end = qint64(first) + count;
    for (qint64 i = first; i < end; ++i)
        stream << (i >= 0 && i < strings.size() ? strings.at(int(i)) : QString());
}

void writeFontInfo(QDataStream &stream, const QFont &font)
{
    writeFont(stream, font, false);
}

void readFontInfo(QDataStream &stream, QFont &font)
{
    readFont(stream, font, false);
}

void writeLblFontInfoV1(QDataStream &stream, const QFont &font)
{
    writeFont(stream, font, true);
}

void readLblFontInfoV1(QDataStream &stream, QFont &font)
{
    readFont(stream, font, true);
}

void SwapShort(char *buffer, int offset, int count)
{
    swapValues(buffer, offset, count, 2, 1);
}

void SwapLong(char *buffer, int offset, int count)
{
    swapValues(buffer, offset, count, 4, 1);
}

void SwapDouble(char *buffer, int offset, int count)
{
    swapValues(buffer, offset, count, 8, 1);
}

void SwapCRect(char *buffer, int offset, int count)
{
    swapValues(buffer, offset, count, 2, 4);
}

void SwapCPoint(char *buffer, int offset, int count)
{
    swapValues(buffer, offset, count, 2, 2);
}

void SwapShort(QByteArray &buffer, int offset, int count)
{
    swapInArray(buffer, offset, count, 2, 1);
}

void SwapLong(QByteArray &buffer, int offset, int count)
{
    swapInArray(buffer, offset, count, 4, 1);
}

void SwapDouble(QByteArray &buffer, int offset, int count)
{
    swapInArray(buffer, offset, count, 8, 1);
}

void SwapCRect(QByteArray &buffer, int offset, int count)
{
    swapInArray(buffer, offset, count, 2, 4);
}

void SwapCPoint(QByteArray &buffer, int offset, int count)
{
    swapInArray(buffer, offset, count, 2, 2);
}
