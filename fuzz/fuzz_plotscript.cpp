// Feeds arbitrary text to the plot-script parser and its three small
// readers (first byte even), or arbitrary bytes to the plot-script document
// reader (odd). Message boxes are answered at once. A parse must end with 0
// or 1 and an error position inside the text; a refused document must leave
// the record as it was. MP_FUZZ_PLOTSCRIPT_MODE=text or =record holds a run
// to one of the two.

#include "FuzzReaders.h"

#include "core/MPException.h"
#include "plotscript/PlotScriptParser.h"

#include <QBuffer>
#include <QDataStream>

#include <cstring>

namespace {

void parseText(const QString &source)
{
    QString text = source;
    int position = -1;
    initPlotScriptLex(&text, &position, false);
    const int result = plotScriptALG_parse();
    if ((result != 0 && result != 1) || position < -1 || position > text.size())
        std::abort();
    if (result == 0 && position != -1)
        std::abort();
    int a = 0, b = 0, c = 0, d = 0;
    bool titles = false;
    QString file;
    (void)GetSelRange(source, a, b, c, d);
    (void)GetDSelRange(source, titles, a, b, c, d);
    (void)CheckForExecute(source, file);
    getScriptParserData().resetAxisVarFits();
}

QByteArray written(const PlotScriptData &record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    record.writeToStream(out, 0);
    return bytes;
}

void readRecord(const QByteArray &bytes)
{
    PlotScriptData record;
    record.filePrefix = QStringLiteral("kept");
    const QByteArray before = written(record);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    try {
        record.readFromStream(in);
    } catch (const MPException &) {
        if (written(record) != before)
            std::abort();
        return;
    }
    // What was read writes back and reads again to the same record.
    const QByteArray again = written(record);
    QByteArray copy2 = again;
    QBuffer buffer2(&copy2);
    buffer2.open(QIODevice::ReadOnly);
    QDataStream in2(&buffer2);
    PlotScriptData second;
    second.readFromStream(in2);
    if (written(second) != again)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    static const char *mode = std::getenv("MP_FUZZ_PLOTSCRIPT_MODE");
    const char *rest = reinterpret_cast<const char *>(data + 1);
    bool text = data[0] % 2 == 0;
    if (mode)
        text = std::strcmp(mode, "record") != 0;
    if (text)
        parseText(QString::fromUtf8(rest, int(size - 1)));
    else
        readRecord(QByteArray(rest, int(size - 1)));
    return 0;
}
