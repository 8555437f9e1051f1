#pragma once

#include <QtGlobal>

class QDataStream;

// One level of tick marks of an axis and the grid lines at them.
class ATics
{
public:
    enum : qint32 { StreamTag = qint32(0xF0000035u) };
    enum : qint16 { StreamVersion = 1 };
    enum GridKind : short { NoGrid = 0, GrayGrid = 1, SolidGrid = 2 };
    enum SpacingMethod : short { FixedCount = 0, Automatic = 1, FixedStep = 2 };

    ATics() = default;
    ATics(const ATics &) = default;
    ATics &operator=(const ATics &) = default;
    virtual ~ATics() = default;

    bool isTicVisible() const { return inside || outside; }
    bool isGridVisible() const { return gridKind & (GrayGrid | SolidGrid); }
    bool isGrayGrid() const { return gridKind & GrayGrid; }
    bool isSolidGrid() const { return gridKind & SolidGrid; }

    void writeToStream(QDataStream &stream, int version = 0) const;
    // Throws MPException on another tag, another version or a cut record;
    // the record is then unchanged.
    void readFromStream(QDataStream &stream);

    bool operator==(const ATics &o) const
    {
        return inside == o.inside && outside == o.outside && gridKind == o.gridKind &&
               spacingMethod == o.spacingMethod && intervalCount == o.intervalCount && step == o.step;
    }
    bool operator!=(const ATics &o) const { return !(*this == o); }

    bool inside = true;
    bool outside = false;
    short gridKind = GrayGrid;
    short spacingMethod = Automatic;
    // Major level: major intervals; minor level: minor intervals per major one.
    qint32 intervalCount = 6;
    double step = 1.0;
};
