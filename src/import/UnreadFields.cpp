/*
 * Gathers what an import lost and turns it into one message. Each add raises the count of its kind
 * but keeps the place only while fewer than three are held; message builds its lines from these
 * tallies and the notices, and report shows them if there are any. Parts of one import are joined
 * with append. One recorder, shared by all instances, is called by the overloads that take a
 * window.
 */
#include "import/UnreadFields.h"

#include "resources/ErrorStrings.h"
#include "shell/Messages.h"

namespace
{
UnreadFields::Recorder &recorder()
{
    static UnreadFields::Recorder hook;
    return hook;
}
} // namespace

void UnreadFields::setRecorder(Recorder hook)
{
    recorder() = std::move(hook);
}

void UnreadFields::add(Kind kind, const QString &column, qint64 row, const DataWindow *window, int columnIndex)
{
    // The recorder is called even when the tally is full: of ten unread fields the count is 10,
    // three places are kept, and the recorder hears of ten.
    add(kind, column, row);
    if (const Recorder &hook = recorder())
        hook(kind, window, columnIndex, row);
}

void UnreadFields::add(Kind kind, const QString &column, qint64 row)
{
    Tally &tally = kinds[kind];
    ++tally.count;
    if (tally.first.size() < Remembered)
        tally.first.append(Place{column, row});
}

void UnreadFields::addNotice(const QString &text)
{
    if (!text.isEmpty() && !notices.contains(text))
        notices.append(text);
}

void UnreadFields::addNotice(const QString &text, Kind kind, const DataWindow *window, int columnIndex, qint64 row)
{
    addNotice(text);
    // Runs even if the text was already listed, and raises no count, so the kind adds no line to
    // the message.
    if (const Recorder &hook = recorder())
        hook(kind, window, columnIndex, row);
}

bool UnreadFields::isEmpty() const
{
    return notices.isEmpty() && kinds[Unread].count == 0 && kinds[Cut].count == 0 && kinds[TitleCut].count == 0;
}

void UnreadFields::append(const UnreadFields &other)
{
    for (const QString &notice : other.notices)
        addNotice(notice);
    // Only a part that cut something brings its length along; a later sheet without cuts leaves
    // the length as it is.
    if (other.kinds[Cut].count > 0)
        keptLength = other.keptLength;
    for (int k = 0; k < 3; ++k) {
        // Counts add in full, but places stop at three: 2 here and 3 there keep these 2 and the
        // first of the others.
        Tally &mine = kinds[k];
        const Tally &theirs = other.kinds[k];
        mine.count += theirs.count;
        for (const Place &place : theirs.first)
            if (mine.first.size() < Remembered)
                mine.first.append(place);
    }
}

void UnreadFields::clear()
{
    *this = UnreadFields();
}

QString UnreadFields::message() const
{
    QStringList lines = notices;
    auto places = [](const Tally &tally) {
        QStringList named;
        for (const Place &place : tally.first)
            named << GetErrorString(ErrorStrings::Err304).arg(place.column, QString::number(place.row));
        return named.join(GetErrorString(ErrorStrings::Err305));
    };
    const Tally &unread = kinds[Unread];
    if (unread.count == 1)
        lines << GetErrorString(ErrorStrings::Err300).arg(places(unread));
    else if (unread.count > 1)
        lines << GetErrorString(ErrorStrings::Err301).arg(QString::number(unread.count), places(unread));
    // Titles first: they come before the rows.
    const Tally &titles = kinds[TitleCut];
    // Titles have the fixed limit; setKeptLength changes the length named for cell texts only.
    const QString titleLength = QString::number(KeptTextLength);
    QStringList columns;
    for (const Place &place : titles.first)
        columns << place.column;
    const QString titled = columns.join(GetErrorString(ErrorStrings::Err305));
    if (titles.count == 1)
        lines << GetErrorString(ErrorStrings::Err308).arg(titleLength, titled);
    else if (titles.count > 1)
        lines << GetErrorString(ErrorStrings::Err309).arg(QString::number(titles.count), titleLength, titled);
    const Tally &cut = kinds[Cut];
    const QString length = QString::number(keptLength);
    if (cut.count == 1)
        lines << GetErrorString(ErrorStrings::Err302).arg(length, places(cut));
    else if (cut.count > 1)
        lines << GetErrorString(ErrorStrings::Err303).arg(QString::number(cut.count), length, places(cut));
    return lines.join(QLatin1Char('\n'));
}

void UnreadFields::report() const
{
    const QString text = message();
    if (!text.isEmpty())
        ShowErrorMessage(text);
}
