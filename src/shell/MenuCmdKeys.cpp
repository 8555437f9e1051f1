/*
 * Numbers the key combinations that menu commands may use and keeps a table of which command holds
 * which number. Ids come purely from position: four modifier sets in turn run through the same key
 * list, so reordering either list would change the meaning of stored assignments. A table object
 * starts with the vocabulary filled and no assignments; these come from the defaults, from single
 * additions or from a whole table handed in. Lookups from key to command scan the assignments,
 * since the hash is keyed by command.
 */
#include "shell/MenuCmdKeys.h"

#include "core/Accessors.h"

#include <QCoreApplication>

namespace {
using namespace MenuActionIds;
using KeyPair = QPair<IdList, MenuCmdKeys::MenuCmdKeyId>;

// The 44 keys of every modifier set, in key-id order.
const char *const KeyNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
                                "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3",
                                "4", "5", "6", "7", "8", "9", "[", "]", "-", "+", "=", "\\", "/", ","};
// Only the assertion in makeKeyVocabulary uses this count; the loops there follow KeyNames itself.
constexpr int KeysPerSet = 44;
// The Ctrl+Alt set skips id 122, so its last ten keys and the whole next set sit one higher.
constexpr int SkippedKeyId = 122;

// An id below 44 is plain Ctrl plus the key at that position, so 13 is Ctrl+N; 66 is 44 + 22,
// Ctrl+Shift+W. Two commands may share an id, as Undo and EditorUndo share 25.
const KeyPair DefaultPairs[] = {
    {FileNew, 13},        {FileOpen, 14},       {FileClose, 22},        {FileCloseNoSave, 66},
    {FileSave, 18},       {Preferences, 43},    {Print, 15},            {Quit, 16},
    {Undo, 25},           {EditorUndo, 25},     {Redo, 69},             {EditorRedo, 69},
    {Cut, 23},            {CutTitles, 67},      {Copy, 2},              {CopyTitles, 46},
    {Paste, 21},          {PasteTitles, 65},    {Clear, 1},             {ClearTitles, 45},
    {Find, 49},           {FindAgain, 50},      {SelectAll, 0},         {ClearData, 24},
    {EditText, 4},        {GalleryShortcut, 3}, {AxisOptions, 19},      {PlotOptions, 8},
    {VariableSettings, 12}, {InsertColumn, 53}, {InsertRow, 9},         {GoToCell, 6},
    {ColumnFormatting, 10}, {AscendingSort, 42}, {DescendingSort, 41}, {CreateSeries, 40},
    {Transpose, 38},      {Mask, 36},           {Unmask, 37},           {SelectPlotEntry, 27},
    {HideWindowEntry, 20}, {ShowLayoutEntry, 11}, {ShowFormulaEntry, 5}, {RenameWindow, 17}};

// HideOthers lies in the third set, which starts at 88: 95 - 88 = 7 gives Ctrl+Alt+H.
const KeyPair MacOSOnlyDefaults[] = {{HideApplication, 7}, {HideOthers, 95}};

// The application menu's commands keep their keys on macOS whatever the stored assignment says.
const KeyPair MacOSRequired[] = {{Preferences, 43}, {HideApplication, 7}, {HideOthers, 95}, {Quit, 16}};

// The gallery command of each plot type code, from 1; the template (11) has none.
const IdList GalleryCommands[] = {
    GalleryLine,        GalleryScatter,     GalleryHistogram,    GalleryBox,         GalleryProb,
    GalleryPie,         GalleryDoubleY,     GalleryPolar,        GalleryStackColumn, GalleryColumn,
    NoCommand,          GalleryPercentile,  GalleryXYProb,       GalleryHorizBar,    GalleryStackBar,
    GalleryText,        GalleryHiLo,        GalleryDoubleX,      GalleryDoubleXY,    GalleryStep,
    GalleryFunction,    GalleryDoubleYColumn, GalleryDoubleYBar, GalleryDot,         GallerySummary,
    GalleryFloatingColumn, GalleryFloatingBar, GalleryFill,      GalleryBubble};
} // namespace

namespace {
// The vocabulary is the same for every table: parsing its 176 key texts is
// done once and the tables share the result.
QHash<MenuCmdKeys::MenuCmdKeyId, QKeySequence> makeKeyVocabulary()
{
    static const char *const Prefixes[] = {"Ctrl+", "Ctrl+Shift+", "Ctrl+Alt+", "Ctrl+Alt+Shift+"};
    QHash<MenuCmdKeys::MenuCmdKeyId, QKeySequence> keys;
    MenuCmdKeys::MenuCmdKeyId id = 0;
    for (const char *prefix : Prefixes) {
        for (const char *key : KeyNames) {
            // Ctrl+Alt+7 gets 88 + 33 = 121, then the counter jumps, so Ctrl+Alt+8 gets 123 and
            // the last set runs from 133 to 176.
            if (id == SkippedKeyId)
                ++id;
            // The text goes through translation and is then parsed as native text, so a translator
            // can supply localized modifier names.
            const QString text = QCoreApplication::translate("QObject", (QByteArray(prefix) + key).constData());
            keys.insert(id++, QKeySequence(text, QKeySequence::NativeText));
        }
    }
    // After the last key the counter has passed 176 and must equal NoKey, which keeps that value
    // free to mean no key.
    Q_ASSERT(id == MenuCmdKeys::NoKey && keys.size() == 4 * KeysPerSet);
    return keys;
}
} // namespace

MenuCmdKeys::MenuCmdKeys(QObject *parent) : QObject(parent)
{
    // Built when the first table is constructed, so a translator installed after that has no
    // effect on the key texts.
    static const QHash<MenuCmdKeyId, QKeySequence> vocabulary = makeKeyVocabulary();
    keys = vocabulary;
}

void MenuCmdKeys::setToDefaults()
{
    // Assignments for commands outside the default list are dropped too, not just overwritten.
    assignments.clear();
    for (const KeyPair &pair : DefaultPairs)
        assignments.insert(pair.first, pair.second);
    if (isMacOS()) {
        for (const KeyPair &pair : MacOSOnlyDefaults)
            assignments.insert(pair.first, pair.second);
    }
}

void MenuCmdKeys::checkMacOSRequired()
{
    // The platform is not tested here, so that choice rests with the caller. A command stored with
    // NoKey counts as present and is left alone.
    for (const KeyPair &pair : MacOSRequired) {
        if (!assignments.contains(pair.first))
            assignments.insert(pair.first, pair.second);
    }
}

void MenuCmdKeys::addMenuId(MenuActionIds::IdList command, MenuCmdKeyId key)
{
    // Replaces the command's earlier key, if it had one. Neither the id's range nor another
    // command's hold on the same key is checked.
    assignments.insert(command, key);
}

QKeySequence MenuCmdKeys::getKeySequence(MenuCmdKeyId key) const
{
    // An id outside the vocabulary, such as 122 or NoKey, gives an empty sequence.
    return keys.value(key);
}

MenuCmdKeys::MenuCmdKeyId MenuCmdKeys::getKeyId(const QKeySequence &sequence) const
{
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (it.value() == sequence)
            return it.key();
    }
    return NoKey;
}

MenuCmdKeys::MenuCmdKeyId MenuCmdKeys::getMenuActionIdKeyAssignment(MenuActionIds::IdList command) const
{
    // The fallback must be named: a default-constructed id would be 0, which is Ctrl+A.
    return assignments.value(command, NoKey);
}

MenuActionIds::IdList MenuCmdKeys::getMenuIdForCmdKey(MenuCmdKeyId key) const
{
    MenuActionIds::IdList found = MenuActionIds::NoCommand;
    for (auto it = assignments.cbegin(); it != assignments.cend(); ++it) {
        // The scan does not stop at a match, so among commands sharing a key the last one visited
        // is returned, and hash order is not defined.
        if (it.value() == key)
            found = it.key();
    }
    return found;
}

QList<MenuActionIds::IdList> MenuCmdKeys::getMenuActionIdList() const
{
    return assignments.keys();
}

QList<QPair<MenuActionIds::IdList, MenuCmdKeys::MenuCmdKeyId>> MenuCmdKeys::getCmdKeyAssignmentList() const
{
    QList<QPair<MenuActionIds::IdList, MenuCmdKeyId>> list;
    // The pairs come out in hash order, so a caller that needs a stable order has to sort them.
    for (auto it = assignments.cbegin(); it != assignments.cend(); ++it)
        list.append(qMakePair(it.key(), it.value()));
    return list;
}

void MenuCmdKeys::setMenuActionIdTable(const AssignmentTable &table)
{
    // The table is taken as it stands; the required macOS pairs are added only by a later
    // checkMacOSRequired.
    assignments = table;
}

void MenuCmdKeys::clearMenuActionIdTable()
{
    assignments.clear();
}

MenuActionIds::IdList MenuCmdKeys::galleryCommandForPlotType(int plotType)
{
    // Type codes start at 1 and the array at 0: type 1 gives GalleryLine, 29 gives GalleryBubble,
    // and 0 or 30 gives NoCommand.
    if (plotType < 1 || plotType > int(sizeof(GalleryCommands) / sizeof(GalleryCommands[0])))
        return MenuActionIds::NoCommand;
    return GalleryCommands[plotType - 1];
}
