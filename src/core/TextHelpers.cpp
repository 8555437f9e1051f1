#include "core/TextHelpers.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"

namespace
{

QChar cr()
{
    return GetConstNumberSettings().crChar;
}

QChar lf()
{
    return GetConstNumberSettings().lfChar;
}

QString crlf()
{
    return QString(cr()) + lf();
}

template <typename AtEnd>
const QChar *copyLine(QString &line, const QChar *first, const QChar *last, bool addBlank, AtEnd isEnd)
{
    line.clear();
    line.reserve(256);
    const QChar *p = first;
    while (p != last && !isEnd(*p))
        ++p;
    line.append(first, int(p - first));
    if (p == last)
        return last;
    if (addBlank)
        line.append(GetConstNumberSettings().spaceChar);
    return p + 1;
}

} // namespace

bool containsEOL(QString text)
{
    return text.contains(cr()) || text.contains(lf());
}

bool containsCROnly(QString text)
{
    return text.contains(cr()) && !text.contains(lf());
}

bool containsCR(QString text)
{
    return text.contains(cr());
}

bool containsNLOnly(QString text)
{
    return text.contains(lf()) && !text.contains(cr());
}

bool containsNL(QString text)
{
    return text.contains(lf());
}

bool containsCRNL(QString text)
{
    return text.contains(crlf());
}

QString &convertCRNLtoNL(QString &text)
{
    return text.replace(crlf(), QString(lf()));
}

QString &convertNLtoCRNL(QString &text)
{
    return text.replace(lf(), crlf());
}

QString &convertCRtoNL(QString &text)
{
    return text.replace(cr(), lf());
}

QString &convertNLtoCR(QString &text)
{
    return text.replace(lf(), cr());
}

QString &normalizeEOL(QString &text)
{
    if (!containsCR(text))
        return text;
    return containsCRNL(text) ? convertCRNLtoNL(text) : convertCRtoNL(text);
}

QString &convertNormalizedToLocal(QString &text)
{
    const QString &local = GetConstNumberSettings().localLineEnd;
    if (local != QString(lf()) && containsEOL(text))
        text.replace(lf(), local);
    return text;
}

QString &checkFinalEOL(QString &text)
{
    if (!text.endsWith(lf()))
        text.append(lf());
    return text;
}

QString &removeFinalEOL(QString &text)
{
    while (text.endsWith(lf()))
        text.chop(1);
    return text;
}

const QChar *getLineFromText(QString &line, const QChar *first, const QChar *last, QChar end, bool addBlank)
{
    return copyLine(line, first, last, addBlank, [end](QChar c) { return c == end; });
}

const QChar *getLineFromText2(QString &line, const QChar *first, const QChar *last, QChar end1, QChar end2,
                              bool addBlank)
{
    return copyLine(line, first, last, addBlank, [end1, end2](QChar c) { return c == end1 || c == end2; });
}

QVector<uint> toWideString(const QString &text)
{
    QVector<uint> wide = text.toUcs4();
    wide.resize(text.size() + 1);
    return wide;
}
