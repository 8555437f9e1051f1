// Feeds arbitrary bytes to the old table and label records and the old font
// list: the first byte picks the reader (a table block in the newer or the
// older layout, then its conversion; one of the four label forms, then its
// conversion; the font list). A record that reads well converts; the stream's
// byte order comes back whatever happens.

#include "FuzzReaders.h"
#include "core/OldMPFontList.h"
#include "legacy/OldLabelRecords.h"
#include "legacy/OldTableRecords.h"
#include "plot/objects/PlotLabel.h"
#include "richtext/MPTable.h"

#include <QDataStream>

namespace
{

struct Outcome {
    bool promiseKept = true;
};

template <typename Label, typename Convert> Outcome readLabel(const QByteArray &bytes, Convert convert)
{
    Outcome outcome;
    QDataStream in(bytes);
    Label label;
    in >> label;
    outcome.promiseKept = in.byteOrder() == QDataStream::BigEndian;
    if (in.status() == QDataStream::Ok)
        convert(label);
    return outcome;
}

Outcome run(int reader, const QByteArray &bytes)
{
    static const OldMPFontList fonts = [] {
        OldMPFontList list;
        list.addFontListItem(QVector<QString>{QStringLiteral("Times"), QStringLiteral("Courier")});
        return list;
    }();
    switch (reader) {
    case 0:
    case 1: {
        Outcome outcome;
        const Carbon_MPTable record(bytes, reader == 1);
        if (qint64(record.rows) * record.columns != record.cells.size())
            outcome.promiseKept = false;
        const MPTable table = record.getMPTable(fonts);
        if (table.getCellCount() != table.getRows() * table.getColumns())
            outcome.promiseKept = false;
        return outcome;
    }
    case 2:
        return readLabel<Carbon_OLDMPLabel1>(bytes, [](const Carbon_OLDMPLabel1 &l) { l.getPlotLabel("Times"); });
    case 3:
        return readLabel<Carbon_OLDMPLabel2>(bytes, [](const Carbon_OLDMPLabel2 &l) {
            l.getPlotLabel(fonts);
            l.getPlotLabelLTV12("Times");
        });
    case 4:
        return readLabel<Carbon_OLDMPLabel3>(bytes, [](const Carbon_OLDMPLabel3 &l) { l.getPlotLabel(fonts); });
    case 5:
        return readLabel<Carbon_OLDMPLabel>(bytes, [](const Carbon_OLDMPLabel &l) { l.getPlotLabel(fonts); });
    default: {
        QDataStream in(bytes);
        OldMPFontList list;
        in >> list;
        for (const QString &family : list.getFontFamilyList())
            list.findFontId(family);
        return Outcome();
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startApplication();
    return FuzzReaders::runOneInput(data, size, 7, run);
}
