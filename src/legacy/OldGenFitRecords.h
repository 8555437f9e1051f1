#pragma once

#include <QByteArray>
#include <QVector>

class GeneralFit;
class GeneralFitTable;
class QDataStream;

// One general fit of older macro and plot files. Version 2 is the full form
// with id, name and flags (2608 bytes); version 1 the short form (2570).
class OldGenFit
{
public:
    enum { NameBytes = 32, EquationBytes = 256, PartialBytes = 256, PartialsAreaBytes = 2306 };
    enum { FullSize = 2608, ShortSize = 2570 };

    // An empty fit named "Untitled Fit"; the low byte of flags asks for the
    // user's partials, a value of 256 or more (unsigned) for weighting.
    explicit OldGenFit(qint16 flags = 0, qint32 version = 2);
    OldGenFit(const GeneralFit &fit, qint32 version);

    int getSizeof() const { return recordVersion == 2 ? FullSize : ShortSize; }

    QDataStream &writeToStream(QDataStream &stream) const;
    QDataStream &readFromStream(QDataStream &stream);

    qint32 recordVersion = 2;
    qint32 id = 0;
    bool specifyPartials = false;
    bool weightData = false;
    qint16 runtimeWord = 0;
    qint16 parameterMask = 0;
    float allowableError = 0.1f;
    QByteArray name;     // NameBytes, NUL-terminated
    QByteArray equation; // EquationBytes, NUL-terminated
    QByteArray partials; // nine PartialBytes texts and two spare bytes
};

QDataStream &operator<<(QDataStream &stream, const OldGenFit &fit);
QDataStream &operator>>(QDataStream &stream, OldGenFit &fit);

// An old general-fit library: up to 16 fits known by id slots 0..15. Only
// record version 1 has a stream form; any other reads and writes nothing.
class OldGenFitTable
{
public:
    enum { SlotCount = 16, HeadBytes = 40 };

    explicit OldGenFitTable(qint32 version = 1);
    // The first 16 fits of the library that are bound to ids 0..15.
    OldGenFitTable(const GeneralFitTable &table, qint32 version);

    // The highest slot naming the list position, -1 for none.
    int getFitIdFromIndex(int position) const;

    QDataStream &writeToStream(QDataStream &stream) const;
    // The number of fits comes from the size word; the stored count is
    // replaced by the number of fits read.
    QDataStream &readFromStream(QDataStream &stream);

    qint32 recordVersion = 1;
    qint32 sizeWord = 0;
    qint32 headerWord = 1;
    qint16 headerShort = 0;
    qint16 count = 0;
    qint16 idSlots[SlotCount];
    QVector<OldGenFit> fits;
};

QDataStream &operator<<(QDataStream &stream, const OldGenFitTable &table);
QDataStream &operator>>(QDataStream &stream, OldGenFitTable &table);

// The current library of the old one's fits; a fit that no slot names
// takes the first free id, and fits past the library's limit are dropped.
GeneralFitTable convertOldGenFitTable(const OldGenFitTable &old);
