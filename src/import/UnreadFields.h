#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What one import could not keep as the file holds it: fields that could not
// be read whole in their column's type (left unfilled), and texts cut to the
// longest a cell keeps. It counts them, remembers where the first few were,
// and composes the import's one message about them, so that nothing is
// changed or dropped without a word.
class UnreadFields
{
public:
    enum Kind { Unread, Cut };
    // Places named in the message, per kind.
    enum { Remembered = 3 };
    // The longest text a cell keeps; longer ones are cut and counted.
    enum { KeptTextLength = 2000 };

    // One field of the column (by the name the window shows) in the row (as
    // the window numbers its rows, from 1).
    void add(Kind kind, const QString &column, qint64 row);
    void add(const QString &column, qint64 row) { add(Unread, column, row); }
    // A whole sentence of its own for the message (a file that gave nothing,
    // a quote never closed), said before the counts.
    void addNotice(const QString &text);
    // The longest text a cell of this import keeps, which the message of
    // cut texts names (a workbook's cells keep longer texts than a text file's).
    void setKeptLength(int characters) { keptLength = characters; }

    qint64 count(Kind kind = Unread) const { return kinds[kind].count; }
    bool isEmpty() const;
    // The counts, places and notices of another part of the same import
    // (one sheet of a workbook) after this one's.
    void append(const UnreadFields &other);
    void clear();

    // The message, one line per notice and per kind that happened; empty when
    // there is nothing to say.
    QString message() const;
    // Shows the message in an error box when there is one.
    void report() const;

private:
    struct Place {
        QString column;
        qint64 row;
    };
    struct Tally {
        qint64 count = 0;
        QVector<Place> first;
    };
    Tally kinds[2];
    QStringList notices;
    int keptLength = KeptTextLength;
};
