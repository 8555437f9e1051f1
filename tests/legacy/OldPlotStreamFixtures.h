#pragma once

// Plot streams of file versions 12 to 20 assembled field by field in the
// layout's row order, with the records of the old layouts at their default
// values unless a fixture sets them, and the data windows and selections of
// the plots the writer is given.
#include "shell/MPApplication.h"
#include "core/OldMPFontList.h"
#include "core/StreamHelpers.h"
#include "data/window/DataWindow.h"
#include "legacy/OldGenFitRecords.h"
#include "legacy/OldLabelRecords.h"
#include "legacy/plot42/OldAxisRecords.h"
#include "legacy/plot42/OldObjectRecords.h"
#include "legacy/plot42/OldPlotTypeRecords.h"
#include "legacy/plot42/OldPlotWideRecords.h"
#include "legacy/plot42/OldVariableRecords.h"
#include "plot/canvas/Plot.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <functional>

// A hidden data window whose column c holds base + 10 c + r in rows 0 to 2.
inline DataWindow *filledDataWindow(int columns, double base)
{
    DataWindow *w = MPApplication::instance()->createNewDataWindow(columns, 5, false, false);
    DataWindowNoUndo off(w);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < columns; ++c)
            w->setDataValueFM(r, c, base + 10 * c + r);
    return w;
}

// A plot of the given windows, one group each of columns 0 and 1, rows 0 to 2.
inline void selectIds(Plot &plot, const QVector<int> &ids)
{
    PlotSelection &sel = plot.getPlotSelection();
    sel.clear();
    for (const int id : ids) {
        const int g = sel.m_numGroups++;
        sel.m_dataWindowId[g] = sel.m_winRef[g] = id;
        sel.m_numColumns[g] = 2;
        sel.m_columns[g][0] = 0;
        sel.m_columns[g][1] = 1;
        sel.m_startRow[g] = 0;
        sel.m_endRow[g] = 2;
    }
}

inline void selectWindows(Plot &plot, const QVector<DataWindow *> &windows)
{
    QVector<int> ids;
    for (DataWindow *w : windows)
        ids.append(w->getWindowId());
    selectIds(plot, ids);
}

struct Gte12Stream {
    int version = 19;
    // Header fields a fixture may set.
    qint32 markers = 0, labels = 0, orderBytes = 0;
    short objects = 0;
    short plotType = 1;
    short axisColorA = 1, axisColorB = 1;
    bool hasSelection = false;
    quint8 display = 0, option1 = 0x40, option2 = 0x04, option3 = 0, option4 = 0, option5 = 0;
    double binWidth = 0;
    // Body records a fixture may change.
    Carbon_MPv42Axis axes[4];
    Carbon_MPV42HistInfo histogram;
    std::function<void(QDataStream &)> labelBlock, orderBlock, objectBlock, selectionBlock;
    short selectionMarker = 1;
    OldMPFontList fonts;

    QByteArray bytes() const
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s << qint32(0) << qint32(0) << qint32(0);                      // H1-H3
        for (int i = 0; i < 4; ++i)                                    // H4
            s << Carbon_Rect(0, 0, 300, 400);
        s << qint16(0) << qint16(12) << qint16(0);                     // H5-H7
        s << markers << labels << orderBytes << objects << plotType;   // H8-H12
        s << axisColorA << axisColorB << qint16(0) << qint16(0);       // H13-H16
        s << qint8(0) << qint8(0) << qint16(0) << qint8(1) << qint8(0); // H17-H21
        s << qint8(hasSelection ? 1 : 0);                              // H22
        if (version <= 13)
            s << qint16(100);
        else
            s << qint32(100);                                          // H23
        s << qint16(0) << qint16(100);                                 // H24, H25
        s << display << option1 << option2;                            // H26-H28
        writeEmptyBytes(s, 6);                                         // H29
        s << qint8(1);                                                 // H30
        writeDouble(s, binWidth);                                      // H31
        writeDouble(s, 0.0);                                           // H32
        s << option3;                                                  // H33
        writeEmptyBytes(s, 34);                                        // H34
        if (option3 & 0x04)
            s << qint16(0) << qint16(0);                               // H35
        s << qint16(0) << qint16(0) << qint16(0) << qint16(44);        // H36-H38
        s << option4 << option5;                                       // H39, H40
        writeEmptyBytes(s, (version <= 13 ? 396 : 394) - 34 - ((option3 & 0x04) ? 4 : 0) - 10); // H41
        s << fonts;                                                    // B1
        s << qint32(0);                                                // B4
        if (markers > 0)
            for (int list = 0; list < 3; ++list)
                for (int i = 0; i < markers; ++i)
                    s << qint16(10 * i + list);                        // B6
        Carbon_MPv42PieInfo pie;
        if (version <= 18)
            pie.writeToStream(s, 1);
        else
            s << pie;                                                  // B7
        for (const Carbon_MPv42Axis &axis : axes)
            s << axis;                                                 // B8
        s << Carbon_MPv42ALink() << Carbon_MPv42ALink();               // B9
        s << histogram;                                                // B10
        s << Carbon_MPv42PlotGen();                                    // B11
        Carbon_MPv42AxisScale().writeToStream(s, 1);                   // B12 short form
        s << Carbon_MPv42Extras();                                     // B13
        Carbon_MPv42VariableSettings variables;
        variables.writeToStream(s, version <= 18 ? 1 : 0);            // B14
        s << qint16(44) << qint16(70) << qint16(0);                    // B15-B17
        s << qint16(2) << qint16(0);                                   // B18
        OldGenFit(0, 1).writeToStream(s);
        s << qint16(0);                                                // B19
        s << qint16(0) << qint16(0);                                   // B20
        for (int i = 0; i < (version <= 18 ? 20 : 99); ++i)
            writeFloat(s, 0.0f);                                       // B21
        for (int i = 0; i < 20; ++i)
            Carbon_MPv42ErrInfo().writeToStream(s, 1);                 // B22 short records
        s << Carbon_MPv42PRECinfo() << Carbon_MPv42PRECinfo();         // B23
        for (int i = 0; i < 11; ++i)
            s << Carbon_MPv42ArrowHead();                              // B24
        s << Carbon_MPAttributes();                                    // B25
        s << qint16(72) << qint8(0) << Carbon_MPAttributes() << Carbon_Point(); // B26-B29
        for (int i = 0; i < 72; ++i)
            s << Carbon_RGBColor(0, 0, 0);                             // B30
        for (int i = 0; i < 11; ++i)
            s << Carbon_MPv42LDEF();                                   // B31
        if (labelBlock)
            labelBlock(s);                                             // B32
        if (orderBlock)
            orderBlock(s);                                             // B33
        if (objectBlock)
            objectBlock(s);                                            // B34
        if (version >= 15)
            s << Carbon_FunctionPlotOptions();                         // B39
        if (version >= 16)
            s << Carbon_MPv42AxisPosition() << Carbon_MPv42AxisBreaks() << qint16(1) << qint16(100); // B40
        if (version >= 17)
            s << Carbon_DotPlotOptions();                              // B41
        if (version >= 19 && (option4 & 0x80))
            s << qint16(1);                                            // B43
        s << selectionMarker;                                          // B45
        if (hasSelection && selectionBlock)
            selectionBlock(s);                                         // B46-B52
        return out;
    }
};

// B46 to B51 of a selection of the given groups on one stored window id,
// followed by the window count (B52's first field).
inline void writeStoredSelection(QDataStream &s, int version, const QVector<short> &groupWindowIds, short windows)
{
    Carbon_MPv42VSelect select;
    select.groupCount = short(groupWindowIds.size());
    for (int g = 0; g < groupWindowIds.size(); ++g) {
        select.windowId[g] = groupWindowIds[g];
        select.variableCount[g] = 2;
        select.columns[g][0] = 0;
        select.columns[g][1] = 1;
        select.endRow[g] = 2;
    }
    if (version <= 13)
        select.writeToStream(s, 2);
    else if (version <= 18)
        select.writeToStream(s, 1);
    else
        s << select;
    writeEmptyBytes(s, 10);
    s << Carbon_LAxisInfo() << qint16(0) << Carbon_LAxisInfo() << qint16(300) << qint16(200);
    s << windows;
}

// Fields a to h of one embedded window entry.
inline void writeEntryHead(QDataStream &s, int version, const QByteArray &title, const QByteArray &name, short id)
{
    QByteArray field(256, '\0');
    field[0] = char(title.size());
    field.replace(1, title.size(), title);
    s.writeRawData(field.constData(), 256);
    QByteArray nameField(63, '\0');
    nameField.replace(0, name.size(), name);
    s.writeRawData(nameField.constData(), 63);
    s << id;
    if (version <= 13)
        s << qint16(0) << qint16(1);
    else
        s << qint32(0) << qint32(1);
    s << qint16(0) << qint16(1) << qint16(1);
}

// Plot streams of file versions 7 to 11 assembled field by field.
struct Lt12Stream {
    int version = 9;
    short plotType = 1;
    short secondArray[10] = {};
    short extrasOption2 = 0;
    bool withExtras = false;
    bool dataPresent = false;
    quint8 b1 = 0, b2 = 0, b3 = 0;
    struct Label {
        short kind;
        qint8 id;
        short attributeIndex;
    };
    QVector<Label> labels;
    QVector<QPoint> markers; // variable index 0
    std::function<void(QDataStream &)> windows; // the count and the entries of the data block

    QByteArray bytes() const
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s << qint32(0);                                                         // picture length 1
        s << Carbon_Rect(0, 0, 300, 400) << Carbon_Rect(40, 50, 250, 350) << Carbon_Rect(0, 0, 6000, 6000);
        s << qint16(0) << qint16(1) << qint16(0) << qint16(12);                // unused, keep colours, fit line, field 3
        for (int i = 0; i < 10; ++i)
            s << qint16(0);                                                     // first variable array
        for (short v : secondArray)
            s << v;                                                             // second variable array
        writeEmptyBytes(s, 54);                                                 // old plot options
        for (int i = 0; i < 10; ++i)
            s << qint16(1);                                                     // third variable array
        s << qint16(0) << qint16(markers.size()) << qint16(labels.size());     // unused, markers, labels
        writeEmptyBytes(s, 24);
        s << plotType;
        for (int i = 0; i < 6; ++i)
            s << qint16(i == 1 || i == 4 ? 4 : 0);                              // X and Y format values
        for (int i = 0; i < 7; ++i)
            s << Carbon_MPv42LDEF();
        writeEmptyBytes(s, 24);
        s << qint16(33) << qint16(33) << qint16(30);                           // axis colours, background
        s << qint16(0) << qint16(0);                                            // box and arrow items
        for (int i = 0; i < 14; ++i)
            s << qint16(0);                                                     // item 18s .. Y item 16
        s << qint16(0) << qint16(0) << qint16(0) << qint16(withExtras ? 1 : 0); // option header
        s << qint8(0) << qint16(0) << qint8(0) << qint8(0) << qint8(0) << qint8(0);
        s << qint8(dataPresent ? 1 : 0) << qint8(b1) << qint8(b2);
        s << qint8(b3);
        writeEmptyBytes(s, 123);
        for (const QPoint &p : markers)
            s << qint16(p.x());
        for (const QPoint &p : markers)
            s << qint16(p.y());
        for (int i = 0; i < markers.size(); ++i)
            s << qint16(0);
        for (const Label &l : labels) {
            if (version >= 9) {
                Carbon_OLDMPLabel2 label;
                label.text = QByteArray("A");
                label.flags = 0;
                label.kind = l.kind;
                label.labelId = l.id;
                label.fontNumber = l.attributeIndex;
                s << label;
            } else {
                Carbon_OLDMPLabel1 label;
                label.text = QByteArray("A");
                label.flags = 0;
                label.kind = l.kind;
                label.labelId = l.id;
                label.unused1 = l.attributeIndex;
                s << label;
            }
        }
        Carbon_MPv42PieInfo().writeToStream(s, version == 7 ? 2 : 1);
        if (withExtras) {
            Carbon_MPv42Extras extras;
            extras.options[1] = extrasOption2;
            s << extras;
        }
        if (version >= 8)
            for (int i = 0; i < 7 * 20; ++i)
                s << qint16(1);                                                 // S1 to S7
        if (dataPresent) {
            s << qint16(0) << qint16(1) << qint16(0);
            Carbon_MPv42VSelect select;
            select.groupCount = 1;
            select.windowId[0] = 4;
            select.variableCount[0] = 2;
            select.columns[0][1] = 1;
            select.endRow[0] = 2;
            select.writeToStream(s, 2);
            writeEmptyBytes(s, 10);
            s << qint16(0) << qint16(0);
            writeEmptyBytes(s, 20 * 4 + 20 * 34);                               // floats, error bars
            s << Carbon_MPv42LDEF();
            writeEmptyBytes(s, 3 * 10);                                         // three limit entries
            s << qint16(300) << qint16(200) << qint16(100) << qint16(0) << qint16(0) << qint16(2) << qint16(0);
            if (windows)
                windows(s);
            else
                s << qint16(0);
        }
        return out;
    }
};

// Fields of one embedded window entry of versions 7 to 11 before its data file.
inline void writeEntryHeadLT12(QDataStream &s, const QByteArray &title, const QByteArray &name, short id)
{
    QByteArray field(256, '\0');
    field[0] = char(title.size());
    field.replace(1, title.size(), title);
    s.writeRawData(field.constData(), 256);
    QByteArray nameField(63, '\0');
    nameField.replace(0, name.size(), name);
    s.writeRawData(nameField.constData(), 63);
    s << id << qint16(0) << qint16(2) << qint16(0) << qint16(1);
}
