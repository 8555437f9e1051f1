#pragma once

#include <QChar>
#include <QString>
#include <QVector>

// Inside the program a line ends with a single LF. Text is normalised as it
// arrives and converted to the local line end as it leaves. The characters
// come from the application's number settings at each call.

bool containsEOL(QString text);
bool containsCROnly(QString text);
bool containsCR(QString text);
bool containsNLOnly(QString text);
bool containsNL(QString text);
bool containsCRNL(QString text);

QString &convertCRNLtoNL(QString &text);
QString &convertNLtoCRNL(QString &text);
QString &convertCRtoNL(QString &text);
QString &convertNLtoCR(QString &text);
// CR LF pairs become LF (lone CRs then stay); without pairs every CR becomes LF.
QString &normalizeEOL(QString &text);
QString &convertNormalizedToLocal(QString &text);
QString &checkFinalEOL(QString &text);
QString &removeFinalEOL(QString &text);

// Copies from first up to the first end character (or last) into line and
// returns the position after it, or last. A blank is appended when the line
// stopped at an end character and addBlank is set.
const QChar *getLineFromText(QString &line, const QChar *first, const QChar *last, QChar end, bool addBlank);
const QChar *getLineFromText2(QString &line, const QChar *first, const QChar *last, QChar end1, QChar end2,
                              bool addBlank);

// The text's code points followed by zeros: one element more than the text
// has UTF-16 units, so always zero-terminated.
QVector<uint> toWideString(const QString &text);
