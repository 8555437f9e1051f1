#pragma once

// What the legacy fuzz targets do with one input, shared with the test that
// replays the inputs kept in tests/legacy/fixtures/fail/. Each returns false
// when a reader broke its promise.

#include "core/OldMPFontList.h"
#include "legacy/OldLabelRecords.h"
#include "legacy/OldTableRecords.h"
#include "plot/objects/MacPicture.h"
#include "plot/objects/PlotLabel.h"
#include "richtext/MPTable.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>

namespace LegacyFuzzInputs
{

// Width, height (signed, doubled) and text scale (sixteenths) in the first
// three bytes, the picture after them, drawn onto a 64 x 64 image: the
// painter must come back as it was.
inline bool drawPictInput(const QByteArray &input)
{
    if (input.size() < 3)
        return true;
    const double width = qint8(input.at(0)) * 2.0;
    const double height = qint8(input.at(1)) * 2.0;
    const double textScale = qint8(input.at(2)) / 16.0;
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QTransform transform = painter.worldTransform();
    const QPen pen = painter.pen();
    const QBrush brush = painter.brush();
    const QFont font = painter.font();
    Carbon_MacPicture picture(input.mid(3));
    picture.drawPicture(&painter, QRectF(2, 3, width, height), textScale);
    return painter.worldTransform() == transform && painter.pen() == pen && painter.brush() == brush
           && painter.font() == font && painter.compositionMode() == QPainter::CompositionMode_SourceOver
           && painter.backgroundMode() == Qt::TransparentMode && !painter.hasClipping();
}

template <typename Label, typename Convert> bool readLabel(const QByteArray &bytes, Convert convert)
{
    QDataStream in(bytes);
    Label label;
    in >> label;
    if (in.status() == QDataStream::Ok)
        convert(label);
    return in.byteOrder() == QDataStream::BigEndian;
}

// A reader byte (a table block in the newer or older layout, one of the four
// label forms, the font list), then the record's bytes.
inline bool readRecordInput(const QByteArray &input)
{
    if (input.isEmpty())
        return true;
    static const OldMPFontList fonts = [] {
        OldMPFontList list;
        list.addFontListItem(QVector<QString>{QStringLiteral("Times"), QStringLiteral("Courier")});
        return list;
    }();
    const QByteArray bytes = input.mid(1);
    switch (quint8(input.at(0)) % 7) {
    case 0:
    case 1: {
        const Carbon_MPTable record(bytes, quint8(input.at(0)) % 7 == 1);
        const MPTable table = record.getMPTable(fonts);
        return qint64(record.rows) * record.columns == record.cells.size()
               && table.getCellCount() == table.getRows() * table.getColumns();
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
            if (list.findFontName(list.findFontId(family)).isEmpty())
                return false;
        return true;
    }
    }
}

} // namespace LegacyFuzzInputs
