#pragma once

#include "core/CarbonTypes.h"
#include "core/OldMPFontList.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class MPStyleRun;
class PListObject;
class PlotHost;
class PlotLabel;

// The label records of older plot files, oldest first, and the entry of
// their order list. Texts are 8-bit in the program's default codec.

// One style run of the variable label forms (10 bytes).
class Carbon_OLDMPSTElement
{
public:
    Carbon_OLDMPSTElement() = default;
    Carbon_OLDMPSTElement(const MPStyleRun &run, const OldMPFontList &fonts);

    MPStyleRun getStyleRun(const OldMPFontList &fonts) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 start = 0;
    qint16 fontId = 0;
    qint16 textStyle = 0;
    qint16 textSize = 0;
    qint16 textColor = 0;
};

// The fixed forms: one style for the whole text.
class Carbon_OLDMPFixedLabel
{
public:
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    QByteArray text;
    Carbon_Point position;
    Carbon_Point secondPoint;
    qint16 flags = 0;
    qint16 rotation = 0;
    qint16 alignment = 0;
    qint16 fontNumber = 0;
    qint16 unused1 = 0;
    qint16 textStyle = 0;
    qint16 textSize = 1;
    qint16 kind = 0;
    qint16 color = 0;
    qint8 labelId = 0;
    qint16 unused2 = 0;
    qint16 eraseFlag = 0;

protected:
    Carbon_OLDMPFixedLabel(int textField, bool withFont) : textField(textField), withFont(withFont) {}
    PlotLabel convert(const QString &family, short colorIndex) const;

private:
    int textField;
    bool withFont;
};

// 90 bytes; the font is the reader's.
class Carbon_OLDMPLabel1 : public Carbon_OLDMPFixedLabel
{
public:
    enum { TextField = 60, Size = 90 };
    Carbon_OLDMPLabel1() : Carbon_OLDMPFixedLabel(TextField, false) {}
    PlotLabel getPlotLabel(const QString &family) const;
};

// 256 bytes, with a font number.
class Carbon_OLDMPLabel2 : public Carbon_OLDMPFixedLabel
{
public:
    enum { TextField = 226, Size = 256 };
    Carbon_OLDMPLabel2() : Carbon_OLDMPFixedLabel(TextField, true) {}
    // The colour word as a palette index.
    PlotLabel getPlotLabel(const OldMPFontList &fonts) const;
    // The colour word as a QuickDraw colour constant.
    PlotLabel getPlotLabelLTV12(const QString &family) const;
};

// The variable forms: a text and its style runs.
class Carbon_OLDMPVariableLabel
{
public:
    enum { MaxTextBytes = 2000 };

    QByteArray text;
    QVector<Carbon_OLDMPSTElement> runs;
    qint16 textLength = 0;
    qint16 runCount = 0;
    qint16 rotation = 0;
    qint16 alignment = 0;
    qint16 kind = 0;
    qint16 word48 = 48;
    qint16 eraseFlag = 0;
    qint16 labelFlags = 1;
    Carbon_Point position;
    Carbon_Point lowResPosition;

protected:
    void build(const PlotHost *plot, const PlotLabel &label, const QString &labelText,
               const OldMPFontList &fonts);
    PlotLabel convert(const OldMPFontList &fonts, short id, short sixth) const;
    void writeBody(QDataStream &stream) const;
    // The text and the runs, each bounded by the bytes left.
    void readBody(QDataStream &stream);
};

class Carbon_OLDMPLabel3 : public Carbon_OLDMPVariableLabel
{
public:
    enum { FixedSize = 34 };
    Carbon_OLDMPLabel3() = default;
    Carbon_OLDMPLabel3(const PlotHost *plot, const PlotLabel &label, const OldMPFontList &fonts);

    PlotLabel getPlotLabel(const OldMPFontList &fonts) const;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint8 labelId = 0;
};

// Some fields little-endian whatever the stream's order.
class Carbon_OLDMPLabel : public Carbon_OLDMPVariableLabel
{
public:
    enum { FixedSize = 36 };
    Carbon_OLDMPLabel() = default;
    Carbon_OLDMPLabel(const PlotHost *plot, const PlotLabel &label, const OldMPFontList &fonts);

    PlotLabel getPlotLabel(const OldMPFontList &fonts) const;
    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint16 labelId = 0;
    qint16 sixthField = 0;
};

// One entry of an old order list (8 bytes).
class Carbon_OBList
{
public:
    Carbon_OBList() = default;
    explicit Carbon_OBList(const PListObject &object);

    PListObject getListObject() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint8 flags = 0;
    qint8 kind = 0;
    qint16 index = 0;
    qint16 next = 0;
    qint16 link = 0;
};

QDataStream &operator<<(QDataStream &stream, const Carbon_OLDMPSTElement &run);
QDataStream &operator>>(QDataStream &stream, Carbon_OLDMPSTElement &run);
QDataStream &operator<<(QDataStream &stream, const Carbon_OLDMPFixedLabel &label);
QDataStream &operator>>(QDataStream &stream, Carbon_OLDMPFixedLabel &label);
QDataStream &operator<<(QDataStream &stream, const Carbon_OLDMPLabel3 &label);
QDataStream &operator>>(QDataStream &stream, Carbon_OLDMPLabel3 &label);
QDataStream &operator<<(QDataStream &stream, const Carbon_OLDMPLabel &label);
QDataStream &operator>>(QDataStream &stream, Carbon_OLDMPLabel &label);
QDataStream &operator<<(QDataStream &stream, const Carbon_OBList &entry);
QDataStream &operator>>(QDataStream &stream, Carbon_OBList &entry);
