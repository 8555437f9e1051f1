#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DataWindow;

// What one import could not keep as the file holds it: fields that could not
// be read whole in their column's type (left unfilled), and texts and column
// titles cut to the longest a cell keeps. It counts them, remembers where the first few were,
// and composes the import's one message about them, so that nothing is
// changed or dropped without a word.
class UnreadFields
{
public:
    enum Kind { Unread, Cut, TitleCut };
    // Places named in the message, per kind.
    enum { Remembered = 3 };
    // The longest text a cell keeps; longer ones are cut and counted.
    enum { KeptTextLength = 2000 };

    // One field of the column (by the name the window shows) in the row (as
    // the window numbers its rows, from 1). A cut title is named by the
    // column's letters, its row not shown.
    void add(Kind kind, const QString &column, qint64 row);
    void add(const QString &column, qint64 row) { add(Unread, column, row); }
    // The same, with the window's column (by index) where the field lies, so
    // that the recorder learns every place, not only the few the message names.
    void add(Kind kind, const QString &column, qint64 row, const DataWindow *window, int columnIndex);
    // A whole sentence of its own for the message (a file that gave nothing,
    // a quote never closed), said before the counts.
    void addNotice(const QString &text);
    // The same for a notice about one place of a window (a column title cut
    // to what a title keeps), which the recorder learns as of that kind.
    void addNotice(const QString &text, Kind kind, const DataWindow *window, int columnIndex, qint64 row);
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

    // Told of every counted field of every import, with its window, the
    // window's column index and the row as the message numbers it: a tool
    // that checks each left-empty cell against the file sets it; the
    // program never does. An empty function stops the recording.
    using Recorder = std::function<void(Kind kind, const DataWindow *window, int column, qint64 row)>;
    static void setRecorder(Recorder recorder);

private:
    struct Place {
        QString column;
        qint64 row;
    };
    struct Tally {
        qint64 count = 0;
        QVector<Place> first;
    };
    Tally kinds[3];
    QStringList notices;
    int keptLength = KeptTextLength;
};
