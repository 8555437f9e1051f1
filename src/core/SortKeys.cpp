#include "core/SortKeys.h"

#include "core/Accessors.h"
#include "core/MPDefs.h"
#include "core/NumberSettings.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

SortKey::~SortKey() = default;

void SortKey::setColumnData(int type, const quint16 *fills, const void *firstValue)
{
    dataType = type;
    fillWords = fills;
    values = firstValue;
}

void SortKey::clearKey()
{
    empty = true;
    index = 0;
    text = QString();
}

bool SortKey::isTextKey() const
{
    return dataType == MP::TextType;
}

double SortKey::numberAt(int row) const
{
    switch (dataType) {
    case MP::FloatType: return static_cast<const float *>(values)[row];
    case MP::IntegerType: return static_cast<const qint32 *>(values)[row];
    default: return static_cast<const double *>(values)[row];
    }
}

KeyListSorter::KeyListSorter(const QVector<SortKey> &keyList)
    : keys(keyList.constData()), keyCount(keyList.size()), localeAwareSort(GetConstNumberSettings().localeAwareSorting)
{
}

bool KeyListSorter::keyLevelSort(int level, int rowA, int rowB) const
{
    for (int k = level; k < keyCount; ++k) {
        const SortKey &key = keys[k];
        const bool filledA = key.isRowFilled(rowA);
        const bool filledB = key.isRowFilled(rowB);
        if (!filledA && !filledB)
            continue;
        if (filledA != filledB)
            return filledA;
        if (key.isTextKey()) {
            const QString &a = key.textAt(rowA);
            const QString &b = key.textAt(rowB);
            const int c = localeAwareSort ? QString::localeAwareCompare(a, b) : QString::compare(a, b);
            if (c != 0)
                return key.isAscending() ? c < 0 : c > 0;
            continue;
        }
        const double a = key.numberAt(rowA);
        const double b = key.numberAt(rowB);
        const bool nanA = std::isnan(a);
        const bool nanB = std::isnan(b);
        if (nanA || nanB) {
            if (nanA && nanB)
                continue;
            return nanB;
        }
        if (a != b)
            return key.isAscending() ? a < b : a > b;
    }
    return false;
}

namespace {
// Order keys of one cell: numbers map onto unsigned integers in their key's
// order, below a NaN, below an empty cell. A text cell has only its class here
// and is compared in full when the classes agree.
const quint64 EmptyRank = ~quint64(0);
const quint64 NaNRank = EmptyRank - 1;
const quint64 FilledTextRank = 0;
const quint64 SignBit = quint64(1) << 63;

quint64 cellRank(const SortKey &key, int row)
{
    if (!key.isRowFilled(row))
        return EmptyRank;
    if (key.isTextKey())
        return FilledTextRank;
    double v = key.numberAt(row);
    if (std::isnan(v))
        return NaNRank;
    if (v == 0)
        v = 0.0; // -0 and +0 are equal
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits = (bits & SignBit) ? ~bits : (bits | SignBit);
    // Infinities map to at most 0xFFF0000000000000 either way, below NaNRank.
    return key.isAscending() ? bits : ~bits;
}

// How the text cells of one key compare: by cached collation keys when the
// locale collates, else by code unit, as localeAwareCompare does for the C
// locale.
class TextLevel
{
public:
    TextLevel(const SortKey &key, const int *rows, int n, const QCollator *collator) : key(key), rows(rows)
    {
        if (!collator)
            return;
        collation.reserve(n);
        static const QString none;
        for (int p = 0; p < n; ++p)
            collation.push_back(collator->sortKey(key.isRowFilled(rows[p]) ? key.textAt(rows[p]) : none));
    }

    int compare(int posA, int posB) const
    {
        const int c = collation.empty() ? QString::compare(key.textAt(rows[posA]), key.textAt(rows[posB]))
                                        : collation[posA].compare(collation[posB]);
        return key.isAscending() ? c : -c;
    }

private:
    const SortKey &key;
    const int *rows;
    std::vector<QCollatorSortKey> collation;
};

struct Level
{
    const TextLevel *text = nullptr;  // null for a numeric key
    std::vector<quint64> ranks;       // by position, for keys not held in the entries
};

// A row of the sort with the order keys of its first K levels side by side,
// so that most comparisons touch one contiguous entry.
template <int K>
struct RowEntry
{
    quint64 rank[K];
    int pos;
};

template <int K>
void sortEntries(std::vector<Level> &levels, const SortKey *keys, const QVector<int> &source, QVector<int> &rows)
{
    const int n = source.size();
    const int levelCount = int(levels.size());
    const int *sourceRows = source.constData();

    std::vector<RowEntry<K>> entries(n);
    for (int p = 0; p < n; ++p) {
        entries[p].pos = p;
        for (int i = 0; i < K; ++i)
            entries[p].rank[i] = cellRank(keys[i], sourceRows[p]);
    }
    for (int i = K; i < levelCount; ++i) {
        levels[i].ranks.resize(n);
        for (int p = 0; p < n; ++p)
            levels[i].ranks[p] = cellRank(keys[i], sourceRows[p]);
    }

    const Level *lv = levels.data();
    // -1, 0 or +1 for level i once the two order keys are known.
    auto levelOrder = [lv](int i, quint64 ra, quint64 rb, int posA, int posB) {
        if (ra != rb)
            return ra < rb ? -1 : 1;
        if (lv[i].text && ra == FilledTextRank)
            return lv[i].text->compare(posA, posB);
        return 0;
    };
    auto before = [lv, levelCount, levelOrder](const RowEntry<K> &a, const RowEntry<K> &b) {
        for (int i = 0; i < K; ++i)
            if (const int c = levelOrder(i, a.rank[i], b.rank[i], a.pos, b.pos))
                return c < 0;
        for (int i = K; i < levelCount; ++i)
            if (const int c = levelOrder(i, lv[i].ranks[a.pos], lv[i].ranks[b.pos], a.pos, b.pos))
                return c < 0;
        return false;
    };
    std::stable_sort(entries.begin(), entries.end(), before);

    int *out = rows.data();
    for (int p = 0; p < n; ++p)
        out[p] = sourceRows[entries[p].pos];
}
} // namespace

void KeyListSorter::sortRows(QVector<int> &rows) const
{
    const int n = rows.size();
    if (n < 2 || keyCount < 1)
        return;

    // The collator localeAwareCompare uses: the default locale's.
    QCollator collator;
    const bool collate = localeAwareSort && collator.locale().language() != QLocale::C;

    const QVector<int> source = rows;
    std::vector<TextLevel> textLevels;
    textLevels.reserve(keyCount); // no reallocation: levels point into it
    std::vector<Level> levels(keyCount);
    for (int i = 0; i < keyCount; ++i) {
        if (!keys[i].isTextKey())
            continue;
        textLevels.emplace_back(keys[i], source.constData(), n, collate ? &collator : nullptr);
        levels[i].text = &textLevels.back();
    }

    switch (qMin(keyCount, 4)) {
    case 1: sortEntries<1>(levels, keys, source, rows); break;
    case 2: sortEntries<2>(levels, keys, source, rows); break;
    case 3: sortEntries<3>(levels, keys, source, rows); break;
    default: sortEntries<4>(levels, keys, source, rows); break;
    }
}
