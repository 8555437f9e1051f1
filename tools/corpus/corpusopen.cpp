// Opens one file as File > Open does (OpenAFile, no text dialog) in a home
// folder of its own and writes what the user would then see: every message
// the program showed, every dialog it raised, and every data window it made
// with its columns and filled cells. scripts/corpus runs it once per file,
// in a child process under a time and memory bound, and compares the cells
// with a reference reader's.
//
//     corpusopen <file> <dump>
//
// The dump is UTF-8 text, one record a line, fields split by tabs; a tab,
// line break or backslash inside a text is written \t, \n, \r or \\:
//     result <failed 0|1> <milliseconds>
//     message <text>
//     dialog <title>
//     window <name> <rows> <columns>
//     column <index> <name> <data type> <decimal format> <date format> <time format> <digits> <flags>
//     cell <column> <row> <value, 17 digits> <text as the column shows it>
//     unread <column> <row>
//     cut <column> <row>
//     titlecut <column> -1
// A cell of a text column has the value 0. The unread, cut and titlecut
// records are every field the import's message counted or named in that
// window (left empty, a text cut, a column title cut), as the import told
// its recorder, rows from 0 as the cells' (a title's row is -1).

#include "shell/DataDialogRunner.h"
#include "shell/MPApplication.h"
#include "shell/WindowLookup.h"
#include "support/TemporaryHome.h"
#include "data/columns/AbstractDataColumn.h"
#include "data/columns/CellText.h"
#include "data/window/DataWindow.h"
#include "docfiles/OpenDocuments.h"
#include "import/UnreadFields.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace
{

QByteArray field(const QString &text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 17);
}

struct Counted {
    UnreadFields::Kind kind;
    int column;
    qint64 row;
};

void writeWindow(QFile &out, const DataWindow &window, const QVector<Counted> &counted)
{
    out.write("window\t" + field(window.getWindowName()) + '\t' + QByteArray::number(window.getRowCount()) + '\t' +
              QByteArray::number(window.getColumnCount()) + '\n');
    for (int c = 0; c < window.getColumnCount(); ++c) {
        const AbstractDataColumn &column = window.columnRef(c);
        const NumberFormat format = column.getColumnInfo().getNumberFormat();
        const MP::DataTypes type = column.getDataType();
        out.write("column\t" + QByteArray::number(c) + '\t' + field(column.getColumnName()) + '\t' +
                  QByteArray::number(int(type)) + '\t' + QByteArray::number(format.getDecimalFormat()) + '\t' +
                  QByteArray::number(format.getDateFormat()) + '\t' + QByteArray::number(format.getTimeFormat()) +
                  '\t' + QByteArray::number(format.getDigits()) + '\t' + QByteArray::number(format.getFlags()) +
                  '\n');
        const int rows = column.getColumnSize();
        const QByteArray prefix = "cell\t" + QByteArray::number(c) + '\t';
        for (int r = 0; r < rows; ++r) {
            if (!column.isFilled(r))
                continue;
            if (type == MP::TextType) {
                out.write(prefix + QByteArray::number(r) + "\t0\t" + field(column.getStringValue(r)) + '\n');
            } else {
                const double value = column.getDataValue(r);
                out.write(prefix + QByteArray::number(r) + '\t' + number(value) + '\t' +
                          field(MPDoubleToString(value, format, type)) + '\n');
            }
        }
    }
    for (const Counted &place : counted)
        out.write(QByteArray(place.kind == UnreadFields::Cut        ? "cut\t"
                             : place.kind == UnreadFields::TitleCut ? "titlecut\t"
                                                                    : "unread\t") +
                  QByteArray::number(place.column) +
                  '\t' + QByteArray::number(place.row - 1) + '\n');
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: corpusopen <file> <dump>\n");
        return 2;
    }
    QTemporaryDir home;
    if (!useTemporaryHome(home))
        return 2;
    int programArgc = 1;
    MPApplication program(programArgc, argv, MPApplication::StartupMode::InitOnly);
    program.setAttribute(Qt::AA_Use96Dpi, true);
    MPApplication::installStartupServices();
    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "corpusopen: cannot write %s\n", argv[2]);
        return 2;
    }
    // Every message is answered as a user reading it would, with its default;
    // a dialog is cancelled, so that nothing waits for a hand.
    QStringList messages, dialogs;
    MPApplication::setMessageBoxHook([&messages](QMessageBox &box) {
        messages << box.text() + (box.informativeText().isEmpty() ? QString() : QLatin1Char(' ') + box.informativeText());
        return int(box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::Ok);
    });
    DataDialogRunner::setHook([&dialogs](QDialog &dialog) {
        dialogs << dialog.windowTitle();
        dialog.reject();
    });

    // Every place the import's message counts, by its window.
    QHash<const DataWindow *, QVector<Counted>> counted;
    UnreadFields::setRecorder([&counted](UnreadFields::Kind kind, const DataWindow *window, int column, qint64 row) {
        auto at = counted.find(window);
        if (at == counted.end()) {
            // A sheet's window discarded as damaged must not lend its places
            // to a later window made at the same address.
            if (window)
                QObject::connect(window, &QObject::destroyed, [&counted, window] { counted.remove(window); });
            at = counted.insert(window, {});
        }
        at->append(Counted{kind, column, row});
    });

    QSet<QWidget *> before;
    for (const QPointer<QWidget> &w : GetDataWindowList())
        before.insert(w.data());
    QElapsedTimer clock;
    clock.start();
    const bool failed = OpenAFile(path, false, false, false);
    const qint64 ms = clock.elapsed();
    QCoreApplication::processEvents();

    out.write("result\t" + QByteArray(failed ? "1" : "0") + '\t' + QByteArray::number(ms) + '\n');
    for (const QString &m : messages)
        out.write("message\t" + field(m) + '\n');
    for (const QString &d : dialogs)
        out.write("dialog\t" + field(d) + '\n');
    // The list is front first: the first sheet opened is the last.
    const QVector<QPointer<QWidget>> &list = GetDataWindowList();
    for (int i = list.size() - 1; i >= 0; --i) {
        auto *window = qobject_cast<DataWindow *>(list.at(i).data());
        if (window && !before.contains(window))
            writeWindow(out, *window, counted.value(window));
    }
    out.close();
    // What was opened is written; closing a million-row window would only
    // add to the file's time.
    std::fflush(nullptr);
    std::_Exit(out.error() == QFile::NoError ? 0 : 2);
}
