#pragma once

#include "core/Geometry.h"

#include <QString>

// Records that pair an index with a value, so data can be sorted and ranked
// while each value remembers where it came from.

class LPair
{
public:
    LPair(int index = 0, int value = 0) : index(index), value(value) {}
    void setIndex(int i) { index = i; }
    void setValue(int v) { value = v; }
    void setPair(int i, int v) { index = i; value = v; }
    int index;
    int value;
};

class LDPair
{
public:
    LDPair(int index = 0, double value = 0.0) : index(index), value(value) {}
    void setIndex(int i) { index = i; }
    void setValue(double v) { value = v; }
    void setPair(int i, double v) { index = i; value = v; }
    int index;
    double value;
};

// One observation of a two-way ranking test.
class Rank2Data
{
public:
    Rank2Data(int index = 0, int group = 0, double value = 0.0) : index(index), group(group), value(value) {}
    void setIndex(int i) { index = i; }
    void setGroup(int g) { group = g; }
    void setValue(double v) { value = v; }
    void setTriplet(int i, int g, double v) { index = i; group = g; value = v; }
    int index;
    int group;
    double value;
};

class StringPair
{
public:
    StringPair() = default;
    StringPair(const QString &name, const QString &value) : name(name), value(value) {}
    void setName(const QString &n) { name = n; }
    void setValue(const QString &v) { value = v; }
    void setPair(const QString &n, const QString &v) { name = n; value = v; }
    QString name;
    QString value;
};

// One category of a category plot: a row with a numeric value or a text.
// duplicate is set by the category sorts only.
class CategorySet
{
public:
    CategorySet() = default;
    CategorySet(int index, double value) : index(index), value(value) {}
    CategorySet(int index, const QString &text) : index(index), text(text) {}
    int index = 0;
    int duplicate = 0;
    double value = 0.0;
    QString text;
};

// Near-equality of values: they agree to about twelve significant digits
// (min(|a|, |b|) >= 1e12 |a - b|), or are equal. A NaN is near-equal to nothing.
bool NearlyEqualValues(double a, double b);

// The comparators below are strict weak orderings for any values: a NaN sorts
// after every number, NaNs among themselves by index. Near-equality is not
// transitive, so no comparator can tie near-equal values by index and stay an
// ordering; the value comparators order by exact value and then by index, and
// the Sort...On... functions below apply the tolerance after sorting.

// LDPair by value, equal values by ascending (or descending) index.
struct LDPairBiLevelOnValueSorter
{
    bool operator()(const LDPair &a, const LDPair &b) const;
};
struct LDPairBiLevelOnValueSorterIndexDescending
{
    bool operator()(const LDPair &a, const LDPair &b) const;
};

// StringPair by name or by value, with the length rule of compareStrings.
class StringPairNameSorter
{
public:
    StringPairNameSorter(Qt::CaseSensitivity cs, bool lengthFirst) : cs(cs), lengthFirst(lengthFirst) {}
    bool operator()(const StringPair &a, const StringPair &b) const;

private:
    Qt::CaseSensitivity cs;
    bool lengthFirst;
};
class StringPairValueSorter
{
public:
    StringPairValueSorter(Qt::CaseSensitivity cs, bool lengthFirst) : cs(cs), lengthFirst(lengthFirst) {}
    bool operator()(const StringPair &a, const StringPair &b) const;

private:
    Qt::CaseSensitivity cs;
    bool lengthFirst;
};

// CategorySet by value (near-equal values marked) or by text (equal texts
// marked), then by index. Of two marked-equal categories the one with the
// smaller index gets duplicate = 1. The marks a plain sort leaves are a subset
// of the complete ones; SortCategorySetsOnValue / OnText give them all.
struct CategorySetValueSorter
{
    bool operator()(CategorySet &a, CategorySet &b) const;
};
class CategorySetTextSorter
{
public:
    CategorySetTextSorter(Qt::CaseSensitivity cs, bool lengthFirst) : cs(cs), lengthFirst(lengthFirst) {}
    bool operator()(CategorySet &a, CategorySet &b) const;

private:
    Qt::CaseSensitivity cs;
    bool lengthFirst;
};
struct CategorySetIndexSorter
{
    bool operator()(const CategorySet &a, const CategorySet &b) const { return a.index < b.index; }
};

// Points by ascending x or y; a NaN coordinate after every number.
struct FillDataPairSortByX
{
    bool operator()(const FillDataPair &a, const FillDataPair &b) const;
};
struct DataPairSortByX
{
    bool operator()(const DataPair &a, const DataPair &b) const;
};
struct DataPairSortByY
{
    bool operator()(const DataPair &a, const DataPair &b) const;
};

// Sorts by value and puts each run of near-equal neighbours in index order
// (ascending, or descending with indexDescending).
void SortLDPairsOnValue(LDPair *first, LDPair *last, bool indexDescending = false);
// The same for categories, then marks every member of a run of near-equal
// values, or of equal texts, but the one with the largest index. Marks are
// never cleared.
void SortCategorySetsOnValue(CategorySet *first, CategorySet *last);
void SortCategorySetsOnText(CategorySet *first, CategorySet *last, Qt::CaseSensitivity cs, bool lengthFirst);

// The integral part toward zero.
double MPtrunc(double v);
// Does nothing.
void MemAlert();
// Allocates a small probe table and releases it again.
void MemTest();
