#pragma once

#include "core/OldMPFontList.h"
#include "plot/settings/ArrowHead.h"
#include "plot/settings/LAttributes.h"
#include "plot/settings/EBar.h"
#include "plot/settings/VariableSettings.h"

#include <QDataStream>
#include <QVector>

// Variable, error-bar, arrow-head and text-attribute records of the
// version-4.2 plot and style layouts. Every field has a value after
// construction; a cut read keeps the values it could not read.

// The display styles of the 99 variables and their fit lines, sixteen arrays
// grouped by property. A non-zero selector streams 20 entries per array.
class Carbon_MPv42VariableSettings
{
public:
    enum { Slots = 99, ShortSlots = 20, Arrays = 16 };
    enum Property { Marker, MarkerCount, Colour, FillPattern, LineStyle, LineWidth, MarkerShow, MarkerSize };

    Carbon_MPv42VariableSettings();
    explicit Carbon_MPv42VariableSettings(const QVector<VariableSettings> &variables);

    VSettings getVarSettings(int i) const { return getSettings(i, 0); }
    VSettings getFitSettings(int i) const { return getSettings(i, 1); }
    // The styles of the variables read (20 or 99) into the first entries of
    // variables; the drop lines stay.
    void getVariables(QVector<VariableSettings> &variables, int selector) const;

    QDataStream &writeToStream(QDataStream &stream, int selector) const;
    QDataStream &readFromStream(QDataStream &stream, int selector);

    // values[2 * property + 0] the variables, [2 * property + 1] the fit lines.
    // Made from the current styles they hold the old fill-pattern codes; a
    // stream read turns the slots it fills into current codes.
    short values[Arrays][Slots];

private:
    VSettings getSettings(int i, int line) const;
};

// Old fill-pattern codes of the variable block.
short toOldVariablePattern(short pattern);
short fromOldVariablePattern(short pattern);

// One half of an error bar; a non-zero selector leaves out colour and width.
class Carbon_MPv42ErrData
{
public:
    Carbon_MPv42ErrData() = default;
    explicit Carbon_MPv42ErrData(const ErrOptions &options);

    ErrOptions getErrOptions() const;

    QDataStream &writeToStream(QDataStream &stream, int selector) const;
    QDataStream &readFromStream(QDataStream &stream, int selector);

    double e1 = 0;
    double e2 = 0;
    double e3 = 0;
    qint8 kind = 0;
    qint8 secondKind = 0;
    short o3 = 0;
    short o4 = 0;
    short flags = 2; // bit 1 stored inverted: a zero flag word reads as 2
    short color = 0;
    short width = 0;
};

class Carbon_MPv42ErrInfo
{
public:
    Carbon_MPv42ErrInfo() = default;
    explicit Carbon_MPv42ErrInfo(const EBar &bar);

    EBar getEBar() const;
    // What a short-form reader does before converting: colour and width of
    // both parts from the variable's default colour.
    void setShortFormDefaults(int variable);

    QDataStream &writeToStream(QDataStream &stream, int selector) const;
    QDataStream &readFromStream(QDataStream &stream, int selector);

    short xOn = 0;
    short yOn = 0;
    Carbon_MPv42ErrData x;
    Carbon_MPv42ErrData y;
    short value = 0;
    short spare = 0;
};

// The error bars of the oldest plot files (read only).
class Carbon_MPv10ErrInfo
{
public:
    EBar getEBar(bool plotKindSwitch, int variable) const;

    QDataStream &readFromStream(QDataStream &stream);

    short xOn = 0;
    short yOn = 0;
    short xKind = 0;
    short yKind = 0;
    short value = 0;
    float xE1 = 0;
    float xE2 = 0;
    float yE1 = 0;
    float yE2 = 0;
    short xSize = 0;
    short ySize = 0;
    short xSwitch = 0;
    short ySwitch = 0;
};

class Carbon_MPv42ArrowHead
{
public:
    Carbon_MPv42ArrowHead() = default;
    explicit Carbon_MPv42ArrowHead(const ArrowHead &head);

    ArrowHead getArrowHead() const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short length = 0;
    short height = 0;
    short inset = 0;
    qint8 style = 0;
    qint8 spare = 0;
};

// The text attributes of a label: eight 16-bit values.
class Carbon_MPv42LDEF
{
public:
    Carbon_MPv42LDEF() = default;
    // customSize is the program's custom font size, stored and not read back.
    Carbon_MPv42LDEF(const LAttributes &attributes, const OldMPFontList &fonts, short customSize = 0);

    LAttributes getLAttributes(const OldMPFontList &fonts) const;
    // Plot files before version 12: the family given, the colour a classic
    // colour constant.
    LAttributes getLAttributesLTV12(const QString &family) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    short rotation = 0;
    short fontId = 1;
    short style = 0;
    short size = 12;
    short color = 7;
    short kind = 0;
    short customSize = 0;
    short flags = 0;

private:
    LAttributes common() const;
};

QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42VariableSettings &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42VariableSettings &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42ErrData &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42ErrData &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42ErrInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42ErrInfo &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv10ErrInfo &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42ArrowHead &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42ArrowHead &record);
QDataStream &operator<<(QDataStream &stream, const Carbon_MPv42LDEF &record);
QDataStream &operator>>(QDataStream &stream, Carbon_MPv42LDEF &record);
