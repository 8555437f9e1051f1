#pragma once

#include "plot/settings/GeneralFit.h"

#include <QByteArray>
#include <QVector>

class QDataStream;

// A library of up to 30 general fits. Fits are known outside by their id, a
// slot that stays with its fit when the list is reordered.
class GeneralFitTable
{
public:
    enum { MaxFits = 30, IdSlotCount = 30 };

    GeneralFitTable();
    virtual ~GeneralFitTable() = default;

    void clearFitList();
    int getFitCount() const { return fits.size(); }
    bool isValidIndex(int index) const { return index >= 0 && index < fits.size(); }
    bool isValidFitId(int id) const;
    // The index is clamped; an empty library gives an empty fit.
    const GeneralFit &getFit(int index) const;
    GeneralFit &getFit(int index);
    // The id is clamped to the slots and the slot's index to the fits, so a
    // free slot gives the first fit; an empty library gives an empty fit.
    const GeneralFit &getFitFromId(int id) const;
    GeneralFit &getFitFromId(int id);
    // The slot's value after clamping the id to the slots; -1 when free.
    int getFitIndexFromId(int id) const;
    QString getFitName(int index) const;
    // Empty when the id lies outside the slots or its slot is free or invalid.
    QString getFitNameFromId(int id) const;
    int getFitIdFromIndex(int index) const;
    int getNextId() const;
    // The id of the first fit of exactly that name; -1 for an empty name, no
    // such fit, or a fit bound to no id.
    int matchFitName(const QString &name) const;
    void setFitIdForIndex(int index, int id);
    // Overwrites a valid index's fit, then binds it as setFitIdForIndex does.
    void setFit(int index, const GeneralFit &fit, int id);
    // The new index, or -1 when the library is full.
    int appendFit(const GeneralFit &fit, int id);

    void writeToStream(QDataStream &stream, int version = 0) const;
    void readFromStream(QDataStream &stream);
    // The library as a plot record holds it (file version 21: a count and
    // bare fits; later versions: the library's record) in writeToStream's
    // form. Throws MPException on damaged bytes.
    static QByteArray readPlotRecord(QDataStream &stream, int fileVersion);

private:
    // Takes a version-2 record's lists: at most MaxFits fits and exactly
    // IdSlotCount slots, a slot pointing past the fits freed.
    void takeStoredLists(QVector<GeneralFit> &readFits, QVector<qint32> &readIds);
    bool slotHoldsValidIndex(int slot) const { return isValidIndex(fitIds.at(slot)); }

    QVector<GeneralFit> fits;
    QVector<qint32> fitIds;
};

// The built-in library: one straight-line fit bound to id 0.
void SetDefaultGeneralFitTable(GeneralFitTable &table);
