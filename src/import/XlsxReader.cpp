#include "import/XlsxReader.h"

#include "data/window/DataWindow.h"
#include "resources/ErrorStrings.h"
#include "shell/Messages.h"

#include <QDateTime>

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace Xlsx
{

namespace {
qint64 partLimit = MaxInflatedPartBytes;
constexpr qint64 PollBytes = qint64(1) << 20;

// Names are a few letters long: a loop of their own is cheaper than a call
// into the C library, once an attribute of every cell.
const char *localName(const char *name)
{
    const char *local = name;
    for (const char *p = name; *p; ++p)
        if (*p == ':')
            local = p + 1;
    return local;
}
const char *firstColon(const char *name)
{
    for (; *name; ++name)
        if (*name == ':')
            return name;
    return nullptr;
}
// Against a name known here, compared in line: a sheet asks once an
// element, and a call into the C library cost more than the comparing. The
// loop stops at the first byte that differs, the name's end among them.
template <size_t N> Q_ALWAYS_INLINE bool is(const char *name, const char (&wanted)[N])
{
    for (size_t i = 0; i < N; ++i)
        if (name[i] != wanted[i])
            return false;
    return true;
}
template <size_t N> const char *attribute(const char **atts, const char (&wanted)[N])
{
    for (int i = 0; atts[i]; i += 2)
        if (is(localName(atts[i]), wanted))
            return atts[i + 1];
    return nullptr;
}
int otherInt(const char *text, int otherwise)
{
    int v = 0;
    const char *end = text + std::strlen(text);
    const auto read = std::from_chars(text, end, v);
    if (read.ec == std::errc() && read.ptr == end && text[0] != '-')
        return v;
    bool ok = false;
    v = QByteArray(text).trimmed().toInt(&ok);
    return ok ? v : otherwise;
}
// Most are a few plain digits (a style index, a row number), read inline;
// anything else as QByteArray::toInt reads it.
inline int toInt(const char *text, int otherwise)
{
    if (!text)
        return otherwise;
    int v = 0;
    const char *p = text;
    for (; *p >= '0' && *p <= '9' && p - text < 9; ++p)
        v = v * 10 + (*p - '0');
    return *p == 0 && p != text ? v : otherInt(text, otherwise);
}

// A cell reference, inline: every cell of a sheet names its own.
inline bool readCellReference(const char *text, int &row, int &column)
{
    if (!text)
        return false;
    int letters = 0, digits = 0;
    qint64 c = 0, r = 0;
    const char *p = text;
    for (; *p >= 'A' && *p <= 'Z'; ++p) {
        if (++letters > 3)
            return false;
        c = c * 26 + (*p - 'A' + 1);
    }
    // Eight digits are too many already: the loop stops there, and the
    // count is asked once.
    const char *digitsStart = p;
    for (; *p >= '0' && *p <= '9' && p - digitsStart < 8; ++p)
        r = r * 10 + (*p - '0');
    digits = int(p - digitsStart);
    if (digits > 7)
        return false;
    if (*p != '\0' || letters == 0 || digits == 0 || r == 0)
        return false;
    row = int(r - 1);
    column = int(c - 1);
    return true;
}

// The handlers of one part; a handler that fails or stops sets its flag.
class Handler
{
public:
    virtual ~Handler() = default;
    virtual void start(const char *name, const char **atts) = 0;
    virtual void end(const char *name) = 0;
    virtual void text(const char *, int) {}
    // After the abort check, which lets other events run.
    virtual void polled() {}
    bool failed = false;
    bool stopped = false;
    // Whether start and end are those of a sheet's handlers (see onKindStart).
    static constexpr bool ByKind = false;
};

// Element names as the part's own vocabulary names them. A prefix counts
// only when it is bound to the namespace of the part's root element (some
// writers prefix every element), so that an element of another namespace,
// such as the x15:workbookPr of an extension list, is never taken for the
// part's own of that name: its name is given whole, with its prefix, and
// matches nothing.
class ElementNames
{
public:
    // Inline, as close and resolve: they run once an element.
    Q_ALWAYS_INLINE const char *open(const char *name, const char **atts)
    {
        ++depth;
        // Most elements of a sheet declare nothing: one letter tells.
        for (int i = 0; atts[i]; i += 2)
            if (atts[i][0] == 'x' && std::strncmp(atts[i], "xmlns", 5) == 0 && (atts[i][5] == 0 || atts[i][5] == ':'))
                bind(atts[i][5] == 0 ? "" : atts[i] + 6, atts[i + 1]);
        if (Q_UNLIKELY(depth == 1)) {
            const char *colon = firstColon(name);
            root = uri(colon ? QByteArray(name, int(colon - name)) : QByteArray());
            refresh();
        }
        return resolve(name);
    }
    Q_ALWAYS_INLINE const char *close(const char *name)
    {
        const char *resolved = resolve(name);
        leave();
        return resolved;
    }
    // The close of a handler that kept what each element was at its start.
    Q_ALWAYS_INLINE void leave()
    {
        while (Q_UNLIKELY(!undo.empty()) && undo.back().depth == depth) {
            const Binding &b = undo.back();
            if (b.had)
                bound.insert(b.prefix, b.previous);
            else
                bound.remove(b.prefix);
            undo.pop_back();
            refresh();
        }
        --depth;
    }

private:
    struct Binding {
        int depth;
        QByteArray prefix;
        QByteArray previous;
        bool had;
    };
    QByteArray uri(const QByteArray &prefix) const { return bound.value(prefix); }
    void bind(const char *prefix, const char *value)
    {
        const QByteArray key(prefix);
        const auto found = bound.constFind(key);
        undo.push_back({depth, key, found == bound.constEnd() ? QByteArray() : found.value(), found != bound.constEnd()});
        bound.insert(key, QByteArray(value));
        refresh();
    }
    // Unprefixed names without any namespace are taken as the part's own.
    void refresh()
    {
        lastValid = false;
        const QByteArray given = uri(QByteArray());
        foreignDefault = !given.isEmpty() && given != root;
    }
    Q_ALWAYS_INLINE const char *resolve(const char *name)
    {
        // Most of a sheet's names are one letter, which holds no prefix.
        if (name[0] != ':' && name[0] != 0 && name[1] == 0)
            return foreignDefault ? "" : name;
        const char *colon = firstColon(name);
        if (!colon)
            return foreignDefault ? "" : name;
        const int length = int(colon - name);
        // Most names of a part share one prefix: its answer is kept.
        if (!lastValid || lastPrefix.size() != length || std::memcmp(lastPrefix.constData(), name, size_t(length)) != 0) {
            lastPrefix = QByteArray(name, length);
            lastValid = true;
            lastOurs = uri(lastPrefix) == root;
        }
        return lastOurs ? colon + 1 : name;
    }
    QHash<QByteArray, QByteArray> bound;
    std::vector<Binding> undo;
    QByteArray root;
    QByteArray lastPrefix;
    bool lastOurs = false;
    bool lastValid = false;
    bool foreignDefault = false;
    int depth = 0;
};

struct ParserBase {
    XML_Parser parser;
    bool refused = false;
    ElementNames names;
};
// The handler's own type, so that a final one's calls are direct: a sheet
// gives several events a cell.
template <typename H> struct ParserState : ParserBase {
    H *handler;
};

template <typename H> void XMLCALL onStart(void *data, const XML_Char *name, const XML_Char **atts)
{
    auto *state = static_cast<ParserState<H> *>(data);
    state->handler->start(state->names.open(name, atts), atts);
    if (state->handler->failed || state->handler->stopped)
        XML_StopParser(state->parser, XML_FALSE);
}
template <typename H> void XMLCALL onEnd(void *data, const XML_Char *name)
{
    auto *state = static_cast<ParserState<H> *>(data);
    state->handler->end(state->names.close(name));
    if (state->handler->failed || state->handler->stopped)
        XML_StopParser(state->parser, XML_FALSE);
}
template <typename H> void XMLCALL onText(void *data, const XML_Char *s, int length)
{
    static_cast<ParserState<H> *>(data)->handler->text(s, length);
}
// A sheet's handlers say at an element's start what its end is to do, so
// that the end, as frequent as the starts, is told apart without reading
// its name again.
template <typename H> void XMLCALL onKindStart(void *data, const XML_Char *name, const XML_Char **atts)
{
    auto *state = static_cast<ParserState<H> *>(data);
    H &handler = *state->handler;
    handler.kinds.push_back(handler.start(state->names.open(name, atts), atts));
    if (handler.failed || handler.stopped)
        XML_StopParser(state->parser, XML_FALSE);
}
template <typename H> void XMLCALL onKindEnd(void *data, const XML_Char *)
{
    auto *state = static_cast<ParserState<H> *>(data);
    H &handler = *state->handler;
    state->names.leave();
    const auto kind = handler.kinds.back();
    handler.kinds.pop_back();
    handler.end(kind);
    if (handler.failed || handler.stopped)
        XML_StopParser(state->parser, XML_FALSE);
}
// Document types may declare entities; no part of a package needs one.
template <typename H> void XMLCALL onDoctype(void *data, const XML_Char *, const XML_Char *, const XML_Char *, int)
{
    auto *state = static_cast<ParserState<H> *>(data);
    state->refused = true;
    XML_StopParser(state->parser, XML_FALSE);
}

// True when the part was parsed whole, or its handler stopped it on purpose;
// otherwise why, when asked.
template <typename H>
bool parse(const PartSource &source, H &handler, QString *why = nullptr, bool *declaresEntities = nullptr)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return false;
    ParserState<H> state;
    state.parser = parser;
    state.handler = &handler;
    XML_SetUserData(parser, &state);
    if constexpr (H::ByKind)
        XML_SetElementHandler(parser, onKindStart<H>, onKindEnd<H>);
    else
        XML_SetElementHandler(parser, onStart<H>, onEnd<H>);
    XML_SetCharacterDataHandler(parser, onText<H>);
    XML_SetStartDoctypeDeclHandler(parser, onDoctype<H>);
    bool ok = true;
    qint64 total = 0;
    bool tooLarge = false;
    // The abort check runs the event loop: at a part's start and then once
    // a megabyte, a few milliseconds of parsing apart.
    qint64 nextPoll = 0;
    const bool read = source.replay([&](const char *data, int length) {
        const bool poll = source.aborted && total >= nextPoll;
        total += length;
        tooLarge = total > partLimit;
        if (tooLarge || (poll && source.aborted())) {
            ok = false;
            return false;
        }
        if (poll) {
            nextPoll = total + PollBytes;
            handler.polled();
        }
        if (XML_Parse(parser, data, length, XML_FALSE) != XML_STATUS_OK) {
            ok = handler.stopped && !handler.failed && !state.refused;
            return false;
        }
        return true;
    });
    if (read && ok && !handler.stopped && XML_Parse(parser, nullptr, 0, XML_TRUE) != XML_STATUS_OK)
        ok = handler.stopped && !handler.failed && !state.refused;
    const bool whole = ok && !handler.failed && !state.refused && (read || handler.stopped);
    if (!whole && why) {
        const XML_Error error = XML_GetErrorCode(parser);
        if (tooLarge)
            *why = GetErrorString(ErrorStrings::Err324).arg(QString::number(double(partLimit) / (1 << 20), 'g', 3));
        else if (error != XML_ERROR_NONE && error != XML_ERROR_ABORTED && !state.refused)
            *why = GetErrorString(ErrorStrings::Err322)
                       .arg(XML_GetCurrentLineNumber(parser))
                       .arg(QString::fromUtf8(XML_ErrorString(error)));
        else if (state.refused)
            *why = GetErrorString(ErrorStrings::Err341);
        else
            *why = GetErrorString(ErrorStrings::Err323);
    }
    if (declaresEntities)
        *declaresEntities = state.refused;
    XML_ParserFree(parser);
    return whole;
}

// Text collected for a cell or a shared string, kept to one character past
// the program's limit (the cell store cuts it and counts the cut).
class TextCollector
{
public:
    TextCollector() : store(new char[InitialRoom]), room(InitialRoom) {}
    // Keeps its room: a sheet clears it once a cell.
    void clear() { used = 0; }
    // Once a value, usually a few bytes: copied here rather than through
    // a string's general append.
    Q_ALWAYS_INLINE void add(const char *s, int length)
    {
        // Four bytes a character at most, and the cut is made when decoding.
        const size_t take = std::min(size_t(length), Limit - std::min(used, Limit));
        if (used + take > room)
            grow(used + take);
        char *to = store.get() + used;
        // A number's few bytes as two copies of a fixed size that overlap.
        if (take >= 16 && take <= 32) {
            std::memcpy(to, s, 16);
            std::memcpy(to + take - 16, s + take - 16, 16);
        } else if (take >= 8 && take < 16) {
            std::memcpy(to, s, 8);
            std::memcpy(to + take - 8, s + take - 8, 8);
        } else if (take >= 4 && take < 8) {
            std::memcpy(to, s, 4);
            std::memcpy(to + take - 4, s + take - 4, 4);
        } else if (take > 0 && take < 4) {
            to[0] = s[0];
            to[take / 2] = s[take / 2];
            to[take - 1] = s[take - 1];
        } else {
            std::memcpy(to, s, take);
        }
        used += take;
    }
    QString text() const { return keptExcelText(QString::fromUtf8(store.get(), int(used))); }
    // A text of a string cell, whose characters XML cannot hold are escaped.
    QString escapedText() const
    {
        QString t = QString::fromUtf8(store.get(), int(used));
        if (bytes().find("_x") != std::string_view::npos)
            t = decodeXmlEscapes(t);
        return keptExcelText(t);
    }
    bool isEmpty() const { return used == 0; }
    // The text without the XML blanks around it.
    Q_ALWAYS_INLINE std::string_view trimmed() const
    {
        std::string_view v = bytes();
        const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
        while (!v.empty() && blank(v.front()))
            v.remove_prefix(1);
        while (!v.empty() && blank(v.back()))
            v.remove_suffix(1);
        return v;
    }
    // A whole number or a whole xsd:double, as QByteArray::toInt and
    // toDouble read them (blanks around it, a leading plus); false for
    // anything else or out of range.
    bool toInt(int &value) const
    {
        // Most are a shared string's index, a few plain digits.
        const size_t n = used;
        const char *b = store.get();
        if (n > 0 && n <= 9) {
            int v = 0;
            size_t i = 0;
            for (; i < n && b[i] >= '0' && b[i] <= '9'; ++i)
                v = v * 10 + (b[i] - '0');
            if (i == n) {
                value = v;
                return true;
            }
        }
        std::string_view v = trimmed();
        if (v.size() > 1 && v.front() == '+' && v[1] != '-')
            v.remove_prefix(1);
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
        return error == std::errc() && end == v.data() + v.size() && !v.empty();
    }
    Q_ALWAYS_INLINE bool toDouble(double &value) const
    {
        // Blanks around a number are rare: a digit at both ends tells.
        std::string_view v = bytes();
        if (v.empty() || !isDigit(v.back()) || !(isDigit(v.front()) || v.front() == '-'))
            v = trimmed();
        if (v.size() > 1 && v.front() == '+' && v[1] != '-' && v[1] != '+')
            v.remove_prefix(1);
        // Most numbers of a sheet are whole or a plain decimal of up to 15
        // digits, read here without the general reading. Those digits as a
        // whole number are exact as a double, and so is a power of ten up to
        // 10^22: their one division is rounded once, as the general reading
        // rounds the text, to the same bits (-0 stays -0).
        const bool minus = !v.empty() && v.front() == '-';
        if (v.size() - (minus ? 1 : 0) <= 16) {
            qint64 whole = 0;
            size_t i = minus ? 1 : 0;
            const size_t first = i;
            for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
                whole = whole * 10 + (v[i] - '0');
            const size_t integerDigits = i - first;
            size_t fractionDigits = 0;
            if (integerDigits > 0 && i + 1 < v.size() && v[i] == '.') {
                const size_t point = ++i;
                for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i)
                    whole = whole * 10 + (v[i] - '0');
                fractionDigits = i - point;
            }
            if (i == v.size() && integerDigits > 0 && integerDigits + fractionDigits <= 15 &&
                (fractionDigits > 0 || i == first + integerDigits)) {
                static constexpr double tens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
                // A whole number needs no division, whose wait is most of a
                // plain number's reading.
                const double magnitude = fractionDigits == 0 ? double(whole) : double(whole) / tens[fractionDigits];
                value = minus ? -magnitude : magnitude;
                return true;
            }
        }
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
        return error == std::errc() && end == v.data() + v.size() && !v.empty();
    }

private:
    static bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }
    static constexpr size_t Limit = size_t(ExcelTextLimit) * 4 + 4;
    enum { InitialRoom = 256 };
    std::string_view bytes() const { return std::string_view(store.get(), used); }
    void grow(size_t wanted)
    {
        const size_t bigger = std::min(Limit, std::max(wanted, room * 2));
        std::unique_ptr<char[]> moved(new char[bigger]);
        std::memcpy(moved.get(), store.get(), used);
        store = std::move(moved);
        room = bigger;
    }
    std::unique_ptr<char[]> store;
    size_t used = 0;
    size_t room = 0;
};

class WorkbookHandler final : public Handler
{
public:
    explicit WorkbookHandler(Tables &t) : t(t) {}
    void start(const char *name, const char **atts) override
    {
        if (is(name, "workbookPr")) {
            t.date1904 = xmlBoolean(attribute(atts, "date1904"), false);
            t.dateCompatibility = xmlBoolean(attribute(atts, "dateCompatibility"), true);
        } else if (is(name, "sheet") && t.sheets.size() < 0x10000) {
            SheetEntry entry;
            const char *sheetName = attribute(atts, "name");
            entry.name = sheetName ? QString::fromUtf8(sheetName) : QString();
            const char *id = attribute(atts, "id");
            entry.relationId = id ? QString::fromUtf8(id) : QString();
            t.sheets.append(entry);
        }
    }
    void end(const char *) override {}

private:
    Tables &t;
};

QString resolveTarget(const QString &base, QString target)
{
    QStringList parts;
    if (target.startsWith(QLatin1Char('/')))
        target.remove(0, 1);
    else
        target.prepend(base);
    for (const QString &piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (piece != QLatin1String("."))
            parts.append(piece);
    }
    return parts.join(QLatin1Char('/'));
}

class RelationsHandler final : public Handler
{
public:
    explicit RelationsHandler(Tables &t) : t(t) {}
    void start(const char *name, const char **atts) override
    {
        if (!is(name, "Relationship") || t.relations.size() >= 0x10000)
            return;
        const char *id = attribute(atts, "Id");
        const char *target = attribute(atts, "Target");
        const char *type = attribute(atts, "Type");
        if (!id || !target)
            return;
        const QString kind = type ? QString::fromUtf8(type) : QString();
        const bool worksheet = kind.endsWith(QLatin1String("/worksheet"));
        if (kind.endsWith(QLatin1String("/xlMacrosheet")) || kind.endsWith(QLatin1String("/macrosheet")))
            t.macroSheets.insert(QString::fromUtf8(id));
        const QString part = resolveTarget(t.relationsBase, QString::fromUtf8(target));
        t.relations.insert(QString::fromUtf8(id), qMakePair(part, worksheet));
        const QString typeName = kind.mid(kind.lastIndexOf(QLatin1Char('/')) + 1);
        if (!typeName.isEmpty() && !t.partsByType.contains(typeName))
            t.partsByType.insert(typeName, part);
    }
    void end(const char *) override {}

private:
    Tables &t;
};

class SharedStringsHandler final : public Handler
{
public:
    SharedStringsHandler(Tables &t, qint64 statedSize) : t(t), statedSize(statedSize) {}
    void start(const char *name, const char **atts) override
    {
        if (is(name, "sst")) {
            // The count is a hint; never more than the part can hold.
            const qint64 unique = toInt(attribute(atts, "uniqueCount"), 0);
            t.sharedStrings.reserve(int(std::max<qint64>(0, std::min<qint64>(unique, statedSize / 8))));
        } else if (is(name, "si")) {
            inString = true;
            skip = 0;
            collector.clear();
        } else if (inString && (is(name, "rPh") || is(name, "rPr") || skip > 0)) {
            ++skip;
        } else if (inString && is(name, "t")) {
            inText = true;
        }
    }
    void end(const char *name) override
    {
        if (skip > 0) {
            --skip;
        } else if (is(name, "t")) {
            inText = false;
        } else if (is(name, "si") && inString) {
            t.sharedStrings.append(collector.escapedText());
            inString = false;
        }
    }
    void text(const char *s, int length) override
    {
        if (inString && inText && skip == 0)
            collector.add(s, length);
    }

private:
    Tables &t;
    qint64 statedSize;
    TextCollector collector;
    bool inString = false;
    bool inText = false;
    int skip = 0;
};

class StylesHandler final : public Handler
{
public:
    explicit StylesHandler(Tables &t) : t(t) {}
    void start(const char *name, const char **atts) override
    {
        if (is(name, "numFmts")) {
            inFormats = true;
        } else if (is(name, "numFmt") && inFormats) {
            const int id = toInt(attribute(atts, "numFmtId"), -1);
            const char *code = attribute(atts, "formatCode");
            // A built-in id keeps its built-in meaning.
            if (id >= 0 && code && !isBuiltIn(id) && t.customFormats.size() < 0x10000)
                t.customFormats.insert(id, classifiedFormat(QString::fromUtf8(code)));
        } else if (is(name, "cellXfs")) {
            list = &t.cellXfs;
        } else if (is(name, "cellStyleXfs")) {
            list = &t.cellStyleXfs;
        } else if (is(name, "xf") && list && list->size() < 0x10000) {
            CellFormatEntry entry;
            entry.numFmtId = toInt(attribute(atts, "numFmtId"), 0);
            const char *apply = attribute(atts, "applyNumberFormat");
            entry.apply = apply ? (xmlBoolean(apply, true) ? 1 : 0) : -1;
            entry.xfId = toInt(attribute(atts, "xfId"), -1);
            list->append(entry);
        }
    }
    void end(const char *name) override
    {
        if (is(name, "numFmts"))
            inFormats = false;
        else if (is(name, "cellXfs") || is(name, "cellStyleXfs"))
            list = nullptr;
    }
    static bool isBuiltIn(int id);

private:
    Tables &t;
    bool inFormats = false;
    QVector<CellFormatEntry> *list = nullptr;
};

const QHash<int, EFormat> &builtInFormats()
{
    static const QHash<int, EFormat> table = {
        {0, makeEFormat(3, 2, 255, 0)},  {1, makeEFormat(3, 1, 0, 0)},   {2, makeEFormat(3, 1, 2, 0)},
        {3, makeEFormat(3, 1, 0, 2)},    {4, makeEFormat(3, 1, 2, 2)},   {9, makeEFormat(3, 1, 2, 0)},
        {10, makeEFormat(3, 1, 4, 0)},   {11, makeEFormat(3, 0, 3, 0)},  {14, makeEFormat(2, 1, 255, 0)},
        {15, makeEFormat(2, 2, 255, 0)}, {16, makeEFormat(2, 2, 255, 0)}, {17, makeEFormat(2, 0, 255, 0)},
        {18, makeEFormat(2, 1, 255, 12)}, {19, makeEFormat(2, 1, 255, 12)}, {20, makeEFormat(2, 1, 255, 12)},
        {21, makeEFormat(2, 1, 255, 12)}, {22, makeEFormat(2, 5, 255, 0)}, {37, makeEFormat(3, 1, 0, 2)},
        {38, makeEFormat(3, 1, 0, 2)},   {39, makeEFormat(3, 1, 2, 2)},  {40, makeEFormat(3, 1, 2, 2)},
        {45, makeEFormat(2, 1, 255, 4)}, {46, makeEFormat(2, 1, 255, 4)}, {47, makeEFormat(2, 1, 255, 4)},
        {48, makeEFormat(3, 0, 2, 0)},   {49, makeEFormat(1, 0, 255, 0)}};
    return table;
}

bool StylesHandler::isBuiltIn(int id)
{
    return builtInFormats().contains(id);
}
} // namespace

qint64 inflatedPartLimit()
{
    return partLimit;
}

void setInflatedPartLimit(qint64 bytes)
{
    partLimit = bytes > 0 ? bytes : MaxInflatedPartBytes;
}

PartSource memorySource(const QByteArray &bytes)
{
    PartSource source;
    source.statedSize = bytes.size();
    source.replay = [bytes](const ChunkConsumer &consume) {
        constexpr int Chunk = 1 << 16;
        for (int at = 0; at < bytes.size(); at += Chunk)
            if (!consume(bytes.constData() + at, std::min(Chunk, bytes.size() - at)))
                return false;
        return true;
    };
    return source;
}

bool xmlBoolean(const char *text, bool otherwise)
{
    if (!text)
        return otherwise;
    // Written plain nearly always, once a row: read without a copy.
    if (is(text, "false") || is(text, "0"))
        return false;
    if (is(text, "true") || is(text, "1"))
        return true;
    const QByteArray v = QByteArray(text).trimmed();
    if (v == "true" || v == "1")
        return true;
    if (v == "false" || v == "0")
        return false;
    return otherwise;
}

bool cellReference(const char *text, int &row, int &column)
{
    return readCellReference(text, row, column);
}

bool isoDateTime(const QString &text, double &seconds)
{
    static const QDateTime epoch(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
    const QString trimmed = text.trimmed();
    QDateTime when = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(trimmed, Qt::ISODate);
    if (when.isValid()) {
        if (when.timeSpec() == Qt::LocalTime)
            when.setTimeSpec(Qt::UTC);
        seconds = std::round(double(epoch.msecsTo(when)) / 1000.0);
        return true;
    }
    // A time alone is a time of day.
    QTime time = QTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!time.isValid())
        time = QTime::fromString(trimmed, Qt::ISODate);
    if (!time.isValid())
        return false;
    seconds = std::round(time.msecsSinceStartOfDay() / 1000.0);
    return true;
}

EFormat Tables::formatOfId(int numFmtId) const
{
    const auto builtIn = builtInFormats().constFind(numFmtId);
    if (builtIn != builtInFormats().constEnd())
        return builtIn.value();
    const auto custom = customFormats.constFind(numFmtId);
    if (custom != customFormats.constEnd())
        return custom.value();
    return builtInFormats().value(0);
}

EFormat Tables::formatOfStyle(int style) const
{
    if (style < 0 || style >= cellXfs.size())
        return formatOfId(0);
    const CellFormatEntry &entry = cellXfs.at(style);
    // Only an explicit false defers to the cell-style format.
    if (entry.apply == 0) {
        if (entry.xfId < 0 || entry.xfId >= cellStyleXfs.size())
            return formatOfId(0);
        const CellFormatEntry &styleEntry = cellStyleXfs.at(entry.xfId);
        if (styleEntry.apply == 0 || styleEntry.numFmtId < 0)
            return formatOfId(0);
        return formatOfId(styleEntry.numFmtId);
    }
    return entry.numFmtId < 0 ? formatOfId(0) : formatOfId(entry.numFmtId);
}

bool parseTablePart(PartKind kind, const PartSource &source, Tables &tables, bool *declaresEntities)
{
    switch (kind) {
    case PartKind::Workbook: {
        WorkbookHandler handler(tables);
        return parse(source, handler, nullptr, declaresEntities);
    }
    case PartKind::Relations: {
        RelationsHandler handler(tables);
        return parse(source, handler, nullptr, declaresEntities);
    }
    case PartKind::SharedStrings: {
        SharedStringsHandler handler(tables, source.statedSize);
        return parse(source, handler, nullptr, declaresEntities);
    }
    case PartKind::Styles: {
        StylesHandler handler(tables);
        return parse(source, handler, nullptr, declaresEntities);
    }
    }
    return false;
}

// ---------------------------------------------------------------- worksheets

namespace {
enum CellType { Boolean, Date, Error, InlineString, Number, Shared, String, Other };

CellType cellType(const char *t)
{
    if (!t)
        return Other;
    // Nearly every typed cell is a number or a shared string.
    if (t[0] && !t[1]) {
        switch (t[0]) {
        case 'n':
            return Number;
        case 's':
            return Shared;
        case 'b':
            return Boolean;
        case 'd':
            return Date;
        case 'e':
            return Error;
        default:
            return Other;
        }
    }
    if (is(t, "b"))
        return Boolean;
    if (is(t, "d"))
        return Date;
    if (is(t, "e"))
        return Error;
    if (is(t, "inlineStr"))
        return InlineString;
    if (is(t, "n"))
        return Number;
    if (is(t, "s"))
        return Shared;
    if (is(t, "str"))
        return String;
    return Other;
}

bool isTextType(CellType t)
{
    return t == InlineString || t == Shared || t == String;
}

// The walk over a sheet's cells shared by the scan and the parse: rows and
// cells without "r" follow the one before them.
class SheetHandler
{
public:
    virtual ~SheetHandler() = default;
    static constexpr bool ByKind = true;
    // What an element's end does: the end of a skipped element, of v, t, is
    // or c, or nothing.
    enum Kind : unsigned char { Skipped, ValueEnd, TextEnd, InlineEnd, CellEnd, NoEnd };

    // Cells first: they are most of a sheet's elements, and a chain of
    // tests follows the rows' rhythm where a jump table would not.
    Q_ALWAYS_INLINE Kind start(const char *name, const char **atts)
    {
        if (skip > 0) {
            ++skip;
            return Skipped;
        }
        const char first = name[0];
        if (first == 'c' && name[1] == 0) {
            openCell(atts);
            return CellEnd;
        }
        if (first == 'v' && name[1] == 0) {
            if (inCell) {
                collecting = true;
                value.clear();
            }
            return ValueEnd;
        }
        return otherStart(name, atts);
    }
    Q_ALWAYS_INLINE void end(Kind kind)
    {
        switch (kind) {
        case Skipped:
            --skip;
            break;
        // A value element without characters, such as <v></v>, holds no
        // value: the cell stays unfilled.
        case ValueEnd:
            collecting = false;
            hasValue = textSeen;
            textSeen = false;
            break;
        case TextEnd:
            collecting = false;
            break;
        case InlineEnd:
            inInline = false;
            hasValue = textSeen;
            textSeen = false;
            break;
        case CellEnd:
            inCell = false;
            collecting = false;
            if (hasValue && usable)
                cell();
            break;
        case NoEnd:
            break;
        }
    }
    void text(const char *s, int length)
    {
        if (collecting && skip == 0 && length > 0) {
            value.add(s, length);
            textSeen = true;
        }
    }
    // After the abort check, which lets other events run.
    virtual void polled() {}

    Q_ALWAYS_INLINE void openCell(const char **atts)
    {
        cellRow = row;
        int r = 0, c = 0;
        // A cell's three attributes in one pass over them.
        const char *ref = nullptr, *styleAttribute = nullptr, *typeAttribute = nullptr;
        for (const char **a = atts; *a; a += 2) {
            const char *n = *a;
            // Most are a letter without a prefix.
            if (n[1] != 0) {
                n = localName(n);
                if (!n[0] || n[1])
                    continue;
            }
            // The first of a name counts, as attribute() takes it.
            const char **slot = n[0] == 'r' ? &ref : n[0] == 's' ? &styleAttribute : n[0] == 't' ? &typeAttribute : nullptr;
            if (slot && !*slot)
                *slot = a[1];
        }
        usable = true;
        if (!ref) {
            c = column + 1;
            r = row;
        } else if (!readCellReference(ref, r, c)) {
            usable = false;
        }
        if (usable) {
            column = c;
            cellRow = r;
        }
        cellColumn = column;
        style = styleAttribute ? toInt(styleAttribute, -1) : -2;
        type = cellType(typeAttribute);
        hasValue = false;
        textSeen = false;
        inCell = true;
        value.clear();
    }
    // The end an element's name gives, when its start did not skip it.
    static Kind endOf(const char *name)
    {
        if (is(name, "v"))
            return ValueEnd;
        if (is(name, "t"))
            return TextEnd;
        if (is(name, "is"))
            return InlineEnd;
        if (is(name, "c"))
            return CellEnd;
        return NoEnd;
    }
    Kind otherStart(const char *name, const char **atts)
    {
        switch (name[0]) {
        case 'c':
            if (is(name, "col")) {
                colElement(atts);
                return NoEnd;
            }
            break;
        case 'i':
            if (inCell && is(name, "is")) {
                inInline = true;
                value.clear();
                return InlineEnd;
            }
            break;
        case 't':
            if (inInline && is(name, "t")) {
                collecting = true;
                return TextEnd;
            }
            break;
        case 'r':
            if (is(name, "row")) {
                // A row's attributes in one pass, the first of a name counting.
                const char *r = nullptr, *custom = nullptr, *rowStyleAttribute = nullptr;
                for (int i = 0; atts[i]; i += 2) {
                    const char *n = localName(atts[i]);
                    const char **slot = n[0] == 'r' && !n[1]                     ? &r
                                        : n[0] == 's' && !n[1]                   ? &rowStyleAttribute
                                        : n[0] == 'c' && is(n, "customFormat") ? &custom
                                                                                 : nullptr;
                    if (slot && !*slot)
                        *slot = atts[i + 1];
                }
                const int given = toInt(r, 0);
                row = given > 0 && given <= 9999999 ? given - 1 : row + 1;
                column = -1;
                rowStyle = xmlBoolean(custom, false) ? toInt(rowStyleAttribute, -1) : -1;
                return NoEnd;
            }
            if (inInline && is(name, "r"))
                return NoEnd;
            if (inInline && (is(name, "rPh") || is(name, "rPr"))) {
                skip = 1;
                return Skipped;
            }
            break;
        case 'd':
            if (is(name, "dimension")) {
                dimension(attribute(atts, "ref"));
                return NoEnd;
            }
            break;
        default:
            break;
        }
        // Formulas and everything else are passed over with their text.
        if (inCell) {
            skip = 1;
            return Skipped;
        }
        return endOf(name);
    }

    void dimension(const char *ref)
    {
        dimValid = false;
        if (!ref)
            return;
        const QByteArray text(ref);
        const int colon = text.indexOf(':');
        int r0 = 0, c0 = 0, r1 = 0, c1 = 0;
        if (!cellReference(text.left(colon < 0 ? text.size() : colon).constData(), r0, c0))
            return;
        if (colon >= 0) {
            if (!cellReference(text.mid(colon + 1).constData(), r1, c1))
                return;
        } else {
            r1 = r0;
            c1 = c0;
        }
        dimValid = true;
        dimFirstRow = std::min(r0, r1);
        dimLastRow = std::max(r0, r1);
        dimFirstColumn = std::min(c0, c1);
        dimLastColumn = std::max(c0, c1);
    }
    virtual void colElement(const char **) {}
    virtual void cell() = 0;

    bool failed = false;
    bool stopped = false;
    // What each open element's end is to do, innermost last.
    class KindStack
    {
    public:
        Q_ALWAYS_INLINE void push_back(Kind kind)
        {
            if (Q_UNLIKELY(size == room))
                grow();
            store[size++] = kind;
        }
        Kind back() const { return store[size - 1]; }
        void pop_back() { --size; }

    private:
        void grow()
        {
            room = room ? room * 2 : 64;
            std::unique_ptr<Kind[]> bigger(new Kind[room]);
            std::copy(store.get(), store.get() + size, bigger.get());
            store = std::move(bigger);
        }
        std::unique_ptr<Kind[]> store;
        size_t size = 0;
        size_t room = 0;
    } kinds;
    int skip = 0;
    int row = -1;
    int column = -1;
    int rowStyle = -1;
    int cellRow = 0;
    int cellColumn = 0;
    int style = -2;
    CellType type = Other;
    bool usable = true;
    bool hasValue = false;
    bool textSeen = false;
    bool inCell = false;
    bool inInline = false;
    bool collecting = false;
    TextCollector value;
    bool dimValid = false;
    int dimFirstRow = 0, dimLastRow = 0, dimFirstColumn = 0, dimLastColumn = 0;
};

// The first pass: the extent, and whether the first row holds a title. With
// a dimension it ends at the first value below the first row; without one it
// reads every cell for the extent.
class ScanHandler final : public SheetHandler
{
public:
    void cell() override
    {
        seenValue = true;
        if (dimValid) {
            if (cellRow == dimFirstRow) {
                if (isTextType(type))
                    title = true;
            } else {
                stopped = true;
            }
            return;
        }
        if (cellRow < minRow) {
            minRow = cellRow;
            title = isTextType(type);
        } else if (cellRow == minRow && isTextType(type)) {
            title = true;
        }
        minColumn = std::min(minColumn, cellColumn);
        maxRow = std::max(maxRow, cellRow);
        maxColumn = std::max(maxColumn, cellColumn);
    }
    bool seenValue = false;
    bool title = false;
    int minRow = INT_MAX, minColumn = INT_MAX, maxRow = -1, maxColumn = -1;
};

class ParseHandler final : public SheetHandler
{
public:
    ParseHandler(const Tables &tables, DataWindow *window, int originRow, int originColumn, bool title)
        : tables(tables), originRow(originRow), originColumn(originColumn), title(title)
    {
        cells.setWindow(window);
        styleFormats.reserve(tables.cellXfs.size());
        for (int i = 0; i < tables.cellXfs.size(); ++i)
            styleFormats.append(tables.formatOfStyle(i));
        general = tables.formatOfId(0);
    }
    void colElement(const char **atts) override
    {
        const int first = toInt(attribute(atts, "min"), 0) - 1;
        const int last = toInt(attribute(atts, "max"), 0) - 1;
        const char *s = attribute(atts, "style");
        if (!s || first < 0 || last < first)
            return;
        const int limit = std::min(last, 18277);
        while (columnStyles.size() <= limit)
            columnStyles.append(-1);
        for (int c = first; c <= limit; ++c)
            if (columnStyles.at(c) < 0)
                columnStyles[c] = toInt(s, -1);
    }
    // Events run meanwhile may have changed the window.
    void polled() override { cells.forget(); }
    const EFormat &formatOfCell() const
    {
        int index = style;
        if (index == -2)
            index = rowStyle >= 0 ? rowStyle
                                  : (cellColumn < columnStyles.size() ? columnStyles.at(cellColumn) : -1);
        return index >= 0 && index < styleFormats.size() ? styleFormats.at(index) : general;
    }
    void cell() override
    {
        const int c = cellColumn - originColumn;
        const int r = cellRow - originRow - (title ? 1 : 0);
        if (c < 0 || (r < 0 && !(title && r == -1)))
            return;
        const EFormat &format = formatOfCell();
        short status = 0;
        // Numbers first, before the other types' jump table.
        if (type == Number || type == Other) {
            double number = 0.0;
            if (!value.isEmpty() && value.toDouble(number))
                status = cells.serial(r, c, number, format, tables.uses1904());
            else
                status = cells.error(r, c, value.text());
            if (status != 0)
                failed = true;
            return;
        }
        switch (type) {
        case Shared: {
            int index = -1;
            const bool ok = value.toInt(index);
            status = cells.text(r, c, ok && index >= 0 && index < tables.sharedStrings.size()
                                          ? tables.sharedStrings.at(index)
                                          : QString(),
                                &format);
            break;
        }
        case InlineString:
        case String:
            status = cells.text(r, c, value.escapedText(), &format);
            break;
        case Error:
            status = cells.error(r, c, value.text());
            break;
        case Date: {
            const QString text = value.text();
            double seconds = 0;
            if (r == -1) {
                status = cells.text(r, c, text, &format);
            } else if (isoDateTime(text, seconds)) {
                static const EFormat dateTime = makeEFormat(MP::DateTimeType, 11, 255, 0);
                status = cells.number(r, c, seconds, format.dataType == MP::DateTimeType ? format : dateTime);
            } else {
                status = cells.error(r, c, text);
            }
            break;
        }
        case Boolean: {
            // Written as 1 and 0; some writers spell the words.
            const QByteArray word = QByteArray(value.trimmed().data(), int(value.trimmed().size())).toLower();
            if (word == "1" || word == "true")
                status = cells.boolean(r, c, true);
            else if (word == "0" || word == "false")
                status = cells.boolean(r, c, false);
            else
                status = cells.error(r, c, value.text());
            break;
        }
        default: {
            double number = 0.0;
            const bool ok = !value.isEmpty() && value.toDouble(number);
            if (ok)
                status = cells.serial(r, c, number, format, tables.uses1904());
            else
                status = cells.error(r, c, value.text());
            break;
        }
        }
        if (status != 0)
            failed = true;
    }

    void shareNotices(bool *rows, bool *columns) { cells.shareNotices(rows, columns); }

    const Tables &tables;
    ExcelCellStore cells;
    int originRow;
    int originColumn;
    bool title;
    QVector<EFormat> styleFormats;
    EFormat general;
    QVector<int> columnStyles;
};
} // namespace

ExcelImport::Result readSheet(const PartSource &source, const Tables &tables, const QString &title,
                              ExcelImport::Sink &sink)
{
    ScanHandler scan;
    if (!parse(source, scan, &sink.reason))
        return source.aborted && source.aborted() ? ExcelImport::Cancelled : ExcelImport::ReadFailed;
    int originRow = 0, originColumn = 0;
    qint64 rows = 0, columns = 0;
    if (scan.dimValid) {
        // A single cell A1 without any value is how an empty sheet is written.
        if (scan.dimLastRow == 0 && scan.dimFirstRow == 0 && !scan.seenValue)
            return ExcelImport::Succeeded;
        originRow = scan.dimFirstRow;
        originColumn = scan.dimFirstColumn;
        rows = qint64(scan.dimLastRow) - scan.dimFirstRow + 1;
        columns = qint64(scan.dimLastColumn) - scan.dimFirstColumn + 1;
    } else {
        if (!scan.seenValue)
            return ExcelImport::Succeeded;
        originRow = scan.minRow;
        originColumn = scan.minColumn;
        rows = qint64(scan.maxRow) - scan.minRow + 1;
        columns = qint64(scan.maxColumn) - scan.minColumn + 1;
    }
    DataWindow *window = sink.newWindow();
    if (!window)
        return ExcelImport::NoWindow;
    DataWindowNoUndo noUndo(window);
    if (!title.isEmpty())
        window->setWindowTitle(title);
    window->setWindowChanged(true);
    {
        // Sized ahead only as far as the part's bytes can hold cells.
        ExcelWindowGrowth ahead(window);
        ahead.shareNotices(&sink.rowLimitShown, &sink.columnLimitShown);
        const qint64 bound = std::max<qint64>(100, source.statedSize / 16);
        ahead.reserve(std::min(rows, bound), std::min<qint64>(columns, std::max<qint64>(2, source.statedSize / 16)));
    }
    ParseHandler parseHandler(tables, window, originRow, originColumn, scan.title);
    parseHandler.shareNotices(&sink.rowLimitShown, &sink.columnLimitShown);
    parseHandler.cells.setUnread(&sink.unread);
    if (!parse(source, parseHandler, &sink.reason))
        return source.aborted && source.aborted() ? ExcelImport::Cancelled : ExcelImport::ReadFailed;
    window->setNoUndo(false);
    emit window->DWinColumnHeaderModified(0, window->getColumnCount() - 1);
    emit window->DWinDataModified(0, 0, window->getRowCount() - 1, window->getColumnCount() - 1);
    return ExcelImport::Succeeded;
}

} // namespace Xlsx
