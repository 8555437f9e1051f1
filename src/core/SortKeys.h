#pragma once

#include <QString>
#include <QVector>

// One column of a multi-level row sort. The command that sorts fills in the
// column's data type, fill words and values just before sorting and keeps the
// column unchanged while the sort runs.
class SortKey
{
public:
    SortKey() = default;
    explicit SortKey(bool direction) : direction(direction) {}
    SortKey(bool empty, bool direction, int index, const QString &text)
        : empty(empty), direction(direction), index(index), text(text)
    {
    }
    SortKey(const SortKey &) = default;
    SortKey &operator=(const SortKey &) = default;
    virtual ~SortKey();

    bool isEmpty() const { return empty; }
    bool isAscending() const { return direction; }
    bool getDirection() const { return direction; }
    int getIndex() const { return index; }
    const QString &getText() const { return text; }
    int getDataType() const { return dataType; }
    const quint16 *getFillWords() const { return fillWords; }
    const void *getValues() const { return values; }

    void setEmpty(bool on) { empty = on; }
    void setDirection(bool ascending) { direction = ascending; }
    void setIndex(int column) { index = column; }
    void setText(const QString &t) { text = t; }
    // values points at the column's first float, QString, double or 32-bit
    // int by dataType (an MP::DataTypes value); neither pointer is owned.
    void setColumnData(int type, const quint16 *fills, const void *firstValue);
    // Not in use any more: the direction, the data type and the column
    // pointers stay.
    void clearKey();

    // Bit 0 of the row's fill word; a key without column data has no values.
    bool isRowFilled(int row) const { return fillWords && values && (fillWords[row] & 1u); }
    bool isTextKey() const;
    // Any numeric type widened exactly to double.
    double numberAt(int row) const;
    const QString &textAt(int row) const { return static_cast<const QString *>(values)[row]; }

private:
    bool empty = true;
    bool direction = true; // true ascending
    int index = 0;
    QString text;
    int dataType = 0;
    const quint16 *fillWords = nullptr;
    const void *values = nullptr;
};

// Orders row indexes by a list of keys, most significant first. Filled cells
// come before empty ones in either direction, and a NaN after every number
// (before the empty cells) in either direction, so the order is a strict weak
// ordering for any column contents. Texts compare locale-aware, or
// case-sensitively by UTF-16 code unit.
class KeyListSorter
{
public:
    // The keys must outlive the sorter and stay unchanged while it is used.
    explicit KeyListSorter(const QVector<SortKey> &keyList);

    void setLocaleAwareSort(bool on) { localeAwareSort = on; }
    bool isLocaleAwareSort() const { return localeAwareSort; }

    bool operator()(int rowA, int rowB) const { return keyLevelSort(0, rowA, rowB); }
    bool keyLevelSort(int level, int rowA, int rowB) const;

    // The order std::stable_sort with this sorter gives, reached by gathering
    // each key's values once into a compact order key and caching the locale's
    // collation keys of text columns.
    void sortRows(QVector<int> &rows) const;

private:
    const SortKey *keys;
    int keyCount;
    bool localeAwareSort;
};
