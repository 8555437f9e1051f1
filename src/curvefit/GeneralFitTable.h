#pragma once

#include "curvefit/GeneralFit.h"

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
    // The library must hold a fit; the index is clamped.
    const GeneralFit &getFit(int index) const;
    // The id is clamped to the slots and the slot's index to the fits, so a
    // free slot gives the first fit; an empty library gives an empty fit.
    const GeneralFit &getFitFromId(int id) const;
    QString getFitName(int index) const;
    int getFitIdFromIndex(int index) const;
    int getNextId() const;
    // The id of the first fit of exactly that name; -1 for an empty name, no
    // such fit, or a fit bound to no id.
    int matchFitName(const QString &name) const;
    void setFitIdForIndex(int index, int id);
    // The new index, or -1 when the library is full.
    int appendFit(const GeneralFit &fit, int id);

    void writeToStream(QDataStream &stream, int version = 0) const;
    void readFromStream(QDataStream &stream);

private:
    bool slotHoldsValidIndex(int slot) const { return isValidIndex(fitIds.at(slot)); }

    QVector<GeneralFit> fits;
    QVector<qint32> fitIds;
};

// The built-in library: one straight-line fit bound to id 0.
void SetDefaultGeneralFitTable(GeneralFitTable &table);
