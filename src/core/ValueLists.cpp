/*
 * Supplies the choices that combo boxes and dialogs show, and converts between some choices and
 * their values. Interface texts are held as ids and looked up at each call, so the tables here
 * contain numbers only. Plot type names, short names and icons share one table behind a
 * bounds-checked lookup. The fill functions put a list into a combo box with a code or value as
 * item data, so a choice can be read back without its text.
 */
#include "core/ValueLists.h"

#include "core/Accessors.h"

#include <QComboBox>
#include <QStandardItemModel>

namespace {
// Both ends are included: 223 to 226 gives four texts at indexes 0 to 3. The ids must be
// consecutive and in the order of the codes.
QVector<QString> menuTexts(int firstId, int lastId)
{
    QVector<QString> texts;
    texts.reserve(lastId - firstId + 1);
    for (int id = firstId; id <= lastId; ++id)
        texts.append(GetMenuString(MenuStrings::MenuStringId(id)));
    return texts;
}

// Includes last itself, so 16 gives seventeen texts, "0" to "16".
QVector<QString> numbersUpTo(int last)
{
    QVector<QString> texts;
    texts.reserve(last + 1);
    for (int i = 0; i <= last; ++i)
        texts.append(QString::number(i));
    return texts;
}

// An id of -1 marks a text or icon the type lacks; the readers turn it into an empty string or a
// null icon.
struct PlotTypeEntry
{
    int nameId;
    int shortNameId;
    int iconId;
};

// The highest valid code, not the number of entries: code 0 takes a place too.
const int LastPlotType = 29;

// By plot type code; the names are interface texts, the icons gallery icons.
const PlotTypeEntry plotTypes[LastPlotType + 1] = {
    {589, -1, -1},  {590, 619, 1},  {591, 620, 2},  {601, 630, 13}, {602, 631, 14}, {599, 628, 11},
    {615, 644, 28}, {592, 621, 3},  {614, 643, 27}, {611, 640, 24}, {610, 639, 23}, {618, 647, 31},
    {603, 632, 15}, {600, 629, 12}, {606, 635, 19}, {607, 636, 20}, {617, 646, 30}, {595, 624, 6},
    {593, 622, 4},  {594, 623, 5},  {596, 625, 7},  {616, 645, 29}, {612, 641, 25}, {608, 637, 21},
    {604, 633, 16}, {605, 634, 17}, {613, 642, 26}, {609, 638, 22}, {597, 626, 8},  {598, 627, 9}};

// Null for a code outside the table, so callers must test the result before reading from it.
const PlotTypeEntry *plotTypeEntry(int plotType)
{
    return plotType >= 0 && plotType <= LastPlotType ? &plotTypes[plotType] : nullptr;
}

QString miscText(int id)
{
    return id < 0 ? QString() : GetMiscString(MiscStrings::MiscStringId(id));
}

// Line-width index to thickness percentage.
const int lineWidthScales[] = {100, 150, 200, 300, 400, 500, 600, 700, 800, 1000};
} // namespace

MenuValueList getMarkerFixedNumValues()
{
    return {{468, 2}, {469, 3}, {470, 4}, {471, 5}, {472, 6}, {473, 10}, {474, 15}, {475, 20}, {476, 30}, {477, 50}};
}

MenuValueList getMarkerFixedNumValues2()
{
    // The negative values cannot clash with the counts that follow, which start at 2.
    return MenuValueList{{518, -1}, {519, -2}} + getMarkerFixedNumValues();
}

MenuValueList getMarkerPctValues()
{
    // For example, 5 means 0.05 percent and 5000 means 50 percent.
    return {{480, 5},   {481, 10},   {482, 20},   {483, 50},   {484, 100},  {485, 200},
            {486, 300}, {487, 500},  {488, 1000}, {489, 2000}, {490, 3000}, {491, 5000}};
}

MenuValueList getMarkerNthValues()
{
    return {{492, 2},  {493, 3},   {494, 4},   {495, 5},   {496, 10},  {497, 20},
            {498, 30}, {499, 50},  {500, 100}, {501, 200}, {502, 500}, {503, 1000}};
}

QString getPlotTypeName(int plotType)
{
    const PlotTypeEntry *entry = plotTypeEntry(plotType);
    return entry ? miscText(entry->nameId) : QString();
}

QString getShortPlotTypeName(int plotType)
{
    const PlotTypeEntry *entry = plotTypeEntry(plotType);
    return entry ? miscText(entry->shortNameId) : QString();
}

int getPlotTypeIconId(int plotType)
{
    const PlotTypeEntry *entry = plotTypeEntry(plotType);
    return entry ? entry->iconId : -1;
}

QIcon getPlotTypeIcon(int plotType)
{
    const int id = getPlotTypeIconId(plotType);
    return id < 0 ? QIcon() : GetMPIcon(MPIcons::IconId(id));
}

QVector<QString> getNumberFormatList()
{
    return menuTexts(223, 226);
}

QVector<QString> getNumberPrecisionList()
{
    return numbersUpTo(16);
}

QVector<QString> getNumberNotationList()
{
    return menuTexts(455, 459);
}

QVector<QString> getDateFormatList()
{
    return menuTexts(227, 240);
}

QVector<QString> getDatePrecisionList1()
{
    return menuTexts(443, 445);
}

// The first list with one more choice at the end, so codes 0 to 2 mean the same in both. Lists 3
// and 4, and lists 5 and 6, pair up likewise.
QVector<QString> getDatePrecisionList2()
{
    return menuTexts(443, 446);
}

QVector<QString> getDatePrecisionList3()
{
    return menuTexts(447, 449);
}

QVector<QString> getDatePrecisionList4()
{
    return menuTexts(447, 450);
}

QVector<QString> getDatePrecisionList5()
{
    return menuTexts(451, 453);
}

QVector<QString> getDatePrecisionList6()
{
    return menuTexts(451, 454);
}

QVector<QString> getTimeFormatList()
{
    return menuTexts(433, 442);
}

QVector<QString> getTimePrecisionList()
{
    return numbersUpTo(16);
}

// The ticks mirror around 50: 0.001 pairs with 99.999, and 5 with 95.
QVector<QPair<int, double>> getProbPlotTicValues()
{
    return {{691, 0.001}, {692, 0.01}, {693, 0.1}, {694, 1},  {695, 5},  {696, 10},  {697, 20},    {698, 30},
            {699, 50},    {700, 70},   {701, 80},  {702, 90}, {703, 95}, {704, 99},  {705, 99.9}, {706, 99.99},
            {707, 99.999}};
}

void FillComboBox(QComboBox *combo, const QVector<QString> &texts)
{
    for (int i = 0; i < texts.size(); ++i)
        combo->addItem(texts.at(i), i);
}

void FillComboBox(QComboBox *combo, const MenuValueList &pairs)
{
    for (const MenuValuePair &pair : pairs)
        combo->addItem(GetMenuString(MenuStrings::MenuStringId(pair.first)), pair.second);
}

// Code 0 is left out, so in a box that was empty an item's row is one less than its code; read the
// item data, not the row.
void FillPlotTypeComboBox(QComboBox *combo)
{
    for (int type = 1; type <= LastPlotType; ++type)
        combo->addItem(getPlotTypeIcon(type), getPlotTypeName(type), type);
}

void SetComboBoxItemEnabled(QComboBox *combo, int row, bool enabled)
{
    // A combo box can carry another kind of model; the cast then gives null and nothing is
    // changed.
    auto *model = combo ? qobject_cast<QStandardItemModel *>(combo->model()) : nullptr;
    if (!model)
        return;
    if (QStandardItem *item = model->item(row, 0))
        item->setEnabled(enabled);
}

// Rounds down to whole hundreds except near the ends: 124 gives 0, 125 and 199 give 1, 899 gives
// 8, and 900 or more gives 9.
int mapScaleToLineWidth(int percentage)
{
    if (percentage < 125)
        return 0;
    if (percentage >= 900)
        return 9;
    return percentage / 100;
}

// An index outside 1 to 9 gives 100. mapScaleToLineWidth leads back to the same index: 1 gives 150
// and then 1 again, 9 gives 1000 and then 9.
int mapLineWidthToScale(int lineWidth)
{
    return lineWidth >= 1 && lineWidth <= 9 ? lineWidthScales[lineWidth] : lineWidthScales[0];
}
