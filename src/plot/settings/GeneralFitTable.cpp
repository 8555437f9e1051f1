/*
 * Keeps a library of fits together with a table of stable ids. An id is a slot in fitIds, and the
 * slot holds the position of its fit in fits, or -1 when it is free, so most lookups go from id to
 * index to fit. Adding and replacing fits goes through setFitIdForIndex, which assigns the slots.
 * Reading builds separate lists first and puts them in order before they become the library's own.
 */
#include "plot/settings/GeneralFitTable.h"

#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr quint32 GeneralFitTableTag = 0xF000000B;
constexpr qint16 GeneralFitTableVersion = 2;
} // namespace

GeneralFitTable::GeneralFitTable() : fitIds(IdSlotCount, -1)
{
}

void GeneralFitTable::clearFitList()
{
    fits.clear();
    fitIds.fill(-1, IdSlotCount);
}

bool GeneralFitTable::isValidFitId(int id) const
{
    return id >= 0 && id < fitIds.size() && slotHoldsValidIndex(id);
}

namespace {
// A stored GeneralFit record takes at least its header, two flags, a double
// and three 4-byte lengths or counts.
constexpr qint64 MinFitRecordBytes = 4 + 2 + 1 + 1 + 8 + 4 + 4 + 4;

// False when the stream's device says fewer bytes are left than count
// records of at least recordBytes each need; the stream is then marked corrupt.
bool countFits(QDataStream &stream, quint32 count, qint64 recordBytes)
{
    // A device that is sequential cannot tell its full length, so its count is accepted and the
    // read loop stops at the first failure instead. For others the test is made before any record
    // is read: 1000 fits of at least 28 bytes need 28000 bytes. The product is taken in 64 bits,
    // so a huge count cannot overflow it.
    const QIODevice *device = stream.device();
    if (!device || device->isSequential() || qint64(count) * recordBytes <= device->bytesAvailable())
        return true;
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}
} // namespace

const GeneralFit &GeneralFitTable::getFit(int index) const
{
    static const GeneralFit none;
    if (fits.isEmpty())
        return none;
    // An index outside the list is clamped, so -1 yields the first fit. Callers that must tell a
    // missing fit apart test isValidFitId beforehand.
    return fits.at(qBound(0, index, fits.size() - 1));
}

GeneralFit &GeneralFitTable::getFit(int index)
{
    // Changes made through an empty library's fit are dropped at the next call.
    static GeneralFit scratch;
    if (fits.isEmpty()) {
        scratch = GeneralFit();
        return scratch;
    }
    return fits[qBound(0, index, fits.size() - 1)];
}

const GeneralFit &GeneralFitTable::getFitFromId(int id) const
{
    return getFit(getFitIndexFromId(id));
}

GeneralFit &GeneralFitTable::getFitFromId(int id)
{
    return getFit(getFitIndexFromId(id));
}

// Ids outside the table are clamped to its first or last slot. The result is -1 for a free slot,
// which getFitFromId then turns into the first fit.
int GeneralFitTable::getFitIndexFromId(int id) const
{
    if (fitIds.isEmpty())
        return -1;
    return fitIds.at(qBound(0, id, fitIds.size() - 1));
}

QString GeneralFitTable::getFitNameFromId(int id) const
{
    return isValidFitId(id) ? fits.at(fitIds.at(id)).name : QString();
}

QString GeneralFitTable::getFitName(int index) const
{
    return isValidIndex(index) ? fits.at(index).name : QString();
}

int GeneralFitTable::getFitIdFromIndex(int index) const
{
    if (!isValidIndex(index))
        return -1;
    // A search through the slots, giving the lowest id that points at this fit, or -1 if none
    // does.
    return fitIds.indexOf(index);
}

int GeneralFitTable::getNextId() const
{
    return fitIds.indexOf(-1);
}

// Returns an id, not an index. The comparison is case-sensitive and the first fit of that name
// decides.
int GeneralFitTable::matchFitName(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < fits.size(); ++i)
        if (fits.at(i).name == name)
            return getFitIdFromIndex(i);
    return -1;
}

void GeneralFitTable::setFitIdForIndex(int index, int id)
{
    if (!isValidIndex(index) || fitIds.isEmpty())
        return;
    // An id of -1 states no wish and goes straight to the first free slot. A wanted slot is taken
    // if it holds no valid index; if another fit occupies it, that fit keeps it and this one gets
    // the first free slot instead.
    if (id != -1) {
        const int slot = qBound(0, id, fitIds.size() - 1);
        if (fitIds.at(slot) == index)
            return;
        if (!slotHoldsValidIndex(slot)) {
            fitIds[slot] = index;
            return;
        }
    }
    const int free = getNextId();
    if (free != -1)
        fitIds[free] = index;
}

void GeneralFitTable::setFit(int index, const GeneralFit &fit, int id)
{
    if (!isValidIndex(index))
        return;
    fits[index] = fit;
    setFitIdForIndex(index, id);
}

// Returns the index of the new fit, or -1 when the library is full. The id actually given can
// differ from the one asked for.
int GeneralFitTable::appendFit(const GeneralFit &fit, int id)
{
    if (fits.size() >= MaxFits)
        return -1;
    fits.append(fit);
    const int index = fits.size() - 1;
    // The fit has to be in the list already, because setFitIdForIndex ignores an index that is not
    // valid.
    setFitIdForIndex(index, id);
    return index;
}

void GeneralFitTable::writeToStream(QDataStream &stream, int version) const
{
    stream << GeneralFitTableTag << GeneralFitTableVersion << quint32(fits.size());
    for (const GeneralFit &fit : fits)
        fit.writeToStream(stream, version);
    stream << quint32(fitIds.size());
    for (qint32 id : fitIds)
        stream << id;
}

void GeneralFitTable::readFromStream(QDataStream &stream)
{
    const qint16 version = readRecordHeader(stream, qint32(GeneralFitTableTag), 1, 2);

    quint32 fitCount = 0;
    stream >> fitCount;
    QVector<GeneralFit> readFits;
    // The result is not needed here: a count that is too large marks the stream corrupt, and the
    // loop condition sees that.
    countFits(stream, fitCount, MinFitRecordBytes);
    for (quint32 i = 0; i < fitCount && stream.status() == QDataStream::Ok; ++i) {
        GeneralFit fit;
        fit.readFromStream(stream);
        readFits.append(fit);
    }
    // A damaged list is dropped as a whole rather than kept in part; the stream's status still
    // tells the caller.
    if (stream.status() != QDataStream::Ok)
        readFits.clear();

    if (version == 1) {
        // Older libraries hold no ids: the fits take 0, 1, 2, ... in order.
        clearFitList();
        for (const GeneralFit &fit : qAsConst(readFits)) {
            if (appendFit(fit, -1) == -1)
                break;
        }
        return;
    }

    quint32 idCount = 0;
    stream >> idCount;
    QVector<qint32> readIds;
    countFits(stream, idCount, sizeof(qint32));
    for (quint32 i = 0; i < idCount && stream.status() == QDataStream::Ok; ++i) {
        qint32 id = -1;
        stream >> id;
        readIds.append(id);
    }
    if (stream.status() != QDataStream::Ok)
        readIds.clear();
    takeStoredLists(readFits, readIds);
}

void GeneralFitTable::takeStoredLists(QVector<GeneralFit> &readFits, QVector<qint32> &readIds)
{
    // More fits or slots than a library holds would break its slot rules.
    if (readFits.size() > MaxFits)
        readFits.resize(MaxFits);
    const int stored = readIds.size();
    readIds.resize(IdSlotCount);
    // resize fills new slots with 0, which would point them at the first fit, so they are set to
    // -1.
    for (int slot = stored; slot < IdSlotCount; ++slot)
        readIds[slot] = -1;
    // Runs after the fits were cut to MaxFits, so slots of dropped fits are freed too. With 3
    // fits, a slot holding 2 stays and one holding 5 becomes -1.
    for (qint32 &slot : readIds)
        if (slot < 0 || slot >= readFits.size())
            slot = -1;
    fits = readFits;
    fitIds = readIds;
}

void SetDefaultGeneralFitTable(GeneralFitTable &table)
{
    table.clearFitList();
    GeneralFit fit(GetMiscString(MiscStrings::Misc838));
    fit.equation = GetMiscString(MiscStrings::Misc840);
    fit.setFitPartial(0, GetMiscString(MiscStrings::Misc841));
    fit.setFitPartial(1, GetMiscString(MiscStrings::Misc842));
    fit.usePartials = false;
    fit.weightData = false;
    fit.allowableError = 0.1;
    fit.paramCount = 2;
    // appendFit stores a copy, so the fit is completed before this call. It takes id 0 in the
    // emptied table.
    table.appendFit(fit, 0);
}

// Reads the library into a temporary table and returns it written out in the current layout, so
// callers get one format for either kind of input. The lists of this object are not involved.
QByteArray GeneralFitTable::readPlotRecord(QDataStream &stream, int fileVersion)
{
    GeneralFitTable read;
    if (fileVersion == 21) {
        // A bare list of fits; those beyond the library's room are dropped.
        read.clearFitList();
        qint32 count = 0;
        stream >> count;
        checkReadStatus(stream);
        if (count < 0)
            throw MPException(MP::InconsistentContents, ErrorStrings::Err16);
        for (qint32 i = 0; i < count; ++i) {
            GeneralFit fit;
            fit.readFromStream(stream);
            checkReadStatus(stream);
            // The result is ignored on purpose of position: once the library is full, further fits
            // are still read so that the stream moves past them.
            read.appendFit(fit, -1);
        }
    } else {
        read.readFromStream(stream);
    }
    // The table's own reading can end with an empty library and a bad status; this check stops
    // such a result from being returned as bytes.
    checkReadStatus(stream);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    read.writeToStream(out);
    return bytes;
}
