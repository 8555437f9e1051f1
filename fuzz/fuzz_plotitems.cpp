// Feeds bytes to the reader of the plot-items clipboard record (what any
// program may put on the clipboard under that form) and, with the first byte
// odd, to the reader of one entry's undo record (PlotItemsFuzzing.h). Both
// must end at the bytes' end or at the first damaged item and leave a sound
// order list; a refused undo record leaves the order list as it was.
// MP_FUZZ_PLOTITEMS_SEEDS=folder writes copies of a label, a box, a line, a
// table and a user group, and the undo record of each, there as seeds and
// ends the run. MP_FUZZ_PLOTITEMS_MODE=items or =undo holds a run to one
// reader, so that each gets its own time.

#include "FuzzReaders.h"
#include "plot/canvas/editing/PlotItemsFuzzing.h"
#include "plot/objects/BoxObject.h"
#include "plot/objects/LineObject.h"
#include "richtext/MPTableForms.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace
{

void writeSeed(const QString &folder, const QString &name, char reader, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    QFile file(QDir(folder).filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(1, reader) + bytes);
}

void writeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    Plot plot(MPApplication::instance()->getMasterPlotSettings(), 16, nullptr);
    plot.getPlotSettings().initDimensions(QRectF(0, 0, 600, 600));
    PlotLabel label;
    label.init();
    label.setText(QStringLiteral("text"));
    label.position = QPointF(300, 300);
    const int box = plot.doAddObject(PlotObject(new BoxObject(QRectF(50, 60, 200, 100), Attributes())), 1, -1, -1);
    const int text = plot.doAddLabel(label, 1, -1, -1);
    const int line =
        plot.doAddObject(PlotObject(new LineObject(ArrowHead(1), QLineF(100, 100, 400, 350), Attributes())), 1, -1, -1);
    const int table =
        PlotClipboardRecords::addTableObject(plot, textToMPTable(QStringLiteral("a\tb\n1\t2"), false), 1, false);
    const QVector<std::pair<QString, QVector<int>>> copies = {
        {QStringLiteral("box"), {box}},   {QStringLiteral("label"), {text}},
        {QStringLiteral("line"), {line}}, {QStringLiteral("table"), {table}},
        {QStringLiteral("all"), {box, text, line, table}}};
    for (const auto &copy : copies) {
        plot.doClearSelection(1, false);
        for (int entry : copy.second)
            if (entry > 0)
                plot.selectListItem(entry, false);
        writeSeed(folder, QStringLiteral("items-%1").arg(copy.first), 0,
                  PlotClipboardRecords::copySelectedObjects(plot, 1));
        if (copy.second.size() == 1)
            writeSeed(folder, QStringLiteral("undo-%1").arg(copy.first), 1,
                      plot.writeUndoObjectToStream(copy.second.first()));
    }
    const int group = plot.doGroupIndexList(1, plot.nextOrderListItem(), {box, text}, true, true);
    writeSeed(folder, QStringLiteral("items-group"), 0, PlotClipboardRecords::copySelectedObjects(plot, 1));
    writeSeed(folder, QStringLiteral("undo-group"), 1, plot.writeUndoObjectToStream(group));
}

// The reader every input goes to, or -1 for the one its first byte picks.
int heldReader = -1;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    const QByteArray seeds = qgetenv("MP_FUZZ_PLOTITEMS_SEEDS");
    if (!seeds.isEmpty()) {
        writeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    const QByteArray mode = qgetenv("MP_FUZZ_PLOTITEMS_MODE");
    heldReader = mode == "items" ? 0 : mode == "undo" ? 1 : -1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    if (!PlotItemsFuzzing::run(input, heldReader))
        std::abort();
    return 0;
}
