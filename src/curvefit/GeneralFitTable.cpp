/*
 * Keeps the fits in list order beside an array of slots, where the position is the id and the
 * value is the fit's index, -1 when free. Lookup by id goes from slot to index to fit; the reverse
 * searches the slots for the index. Both arrays are written out and replaced together on reading,
 * so bindings survive a round trip.
 */
#include "curvefit/GeneralFitTable.h"

#include "core/Accessors.h"
#include "core/MPException.h"
#include "core/StreamHelpers.h"

#include <QDataStream>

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
    // Also restores the slot count, since fitIds takes whatever length a stream gave it.
    fitIds.fill(-1, IdSlotCount);
}

bool GeneralFitTable::isValidFitId(int id) const
{
    return id >= 0 && id < fitIds.size() && slotHoldsValidIndex(id);
}

const GeneralFit &GeneralFitTable::getFit(int index) const
{
    return fits.at(qBound(0, index, fits.size() - 1));
}

const GeneralFit &GeneralFitTable::getFitFromId(int id) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const GeneralFit none;
    if (fits.isEmpty() || fitIds.isEmpty())
        return none;
    return getFit(fitIds.at(qBound(0, id, fitIds.size() - 1)));
}

QString GeneralFitTable::getFitName(int index) const
{
    return isValidIndex(index) ? fits.at(index).name : QString();
}

int GeneralFitTable::getFitIdFromIndex(int index) const
{
    // Without this check an index of -1 would match the first free slot and return its number as
    // an id.
    if (!isValidIndex(index))
        return -1;
    return fitIds.indexOf(index);
}

int GeneralFitTable::getNextId() const
{
    return fitIds.indexOf(-1);
}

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
    if (id != -1) {
        // With 30 slots, id 99 becomes slot 29. If that slot already serves another fit, the
        // search below takes the first free slot instead, so the id obtained can differ from the
        // one asked for.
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

int GeneralFitTable::appendFit(const GeneralFit &fit, int id)
{
    if (fits.size() >= MaxFits)
        return -1;
    // Append comes before binding, because setFitIdForIndex ignores an index that is not yet in
    // the list.
    fits.append(fit);
    const int index = fits.size() - 1;
    setFitIdForIndex(index, id);
    return index;
}

void GeneralFitTable::writeToStream(QDataStream &stream, int version) const
{
    stream << GeneralFitTableTag << GeneralFitTableVersion << quint32(fits.size());
    for (const GeneralFit &fit : fits)
        fit.writeToStream(stream, version);
    // Free slots are written too: a value's position is its id.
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
    // Checking the status on each pass stops a corrupt count from appending blank fits after the
    // data ends.
    for (quint32 i = 0; i < fitCount && stream.status() == QDataStream::Ok; ++i) {
        GeneralFit fit;
        fit.readFromStream(stream);
        readFits.append(fit);
    }
    if (stream.status() != QDataStream::Ok)
        readFits.clear();

    if (version == 1) {
        // Older libraries hold no ids: the fits take 0, 1, 2, ... in order.
        clearFitList();
        for (const GeneralFit &fit : qAsConst(readFits)) {
            // Stops at the first refusal, keeping the first MaxFits fits.
            if (appendFit(fit, -1) == -1)
                break;
        }
        return;
    }

    quint32 idCount = 0;
    stream >> idCount;
    QVector<qint32> readIds;
    for (quint32 i = 0; i < idCount && stream.status() == QDataStream::Ok; ++i) {
        qint32 id = -1;
        stream >> id;
        readIds.append(id);
    }
    if (stream.status() != QDataStream::Ok)
        readIds.clear();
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
    table.appendFit(fit, 0);
}
