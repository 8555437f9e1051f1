/*
 * Runs the preferences dialog on a private copy of the caller's record, which is handed back when
 * the dialog is accepted. Most controls are loaded by setAllControlValues and read by
 * getAllControlValues; the style, alignment and number format controls write to the copy as they
 * are used. Shortcuts live as data on the tree items and go straight into the application's key
 * table on acceptance. Two flags, one for the number format boxes and one for the key editor, keep
 * the dialog's own changes to controls from being taken for user input.
 */
#include "prefs/PreferencesDialog.h"

#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MenuCmdKeys.h"
#include "core/Accessors.h"
#include "core/ValueLists.h"
#include "docfiles/FolderChooser.h"
#include "core/TextCodecList.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/RecentFontComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

// Shared by all dialogs of a run: accept stores the size and position here and the next
// constructor restores them.
QByteArray Preferences::m_geometry;

namespace {
namespace M = MenuActionIds;

// Column-format icons: the image shown when off; the one after it (or three
// after it for the alignments) when on.
constexpr int BoldIcon = 49, ItalicIcon = 51, UnderlineIcon = 53;
// Indexed by button position: left, centre, right. The matching entry of AlignOnIcons is three
// higher, so centre goes from 56 to 59.
constexpr int AlignOffIcons[3] = {55, 56, 57};
constexpr int AlignOnIcons[3] = {58, 59, 60};
// First and last menu text ids of a format list, both included. The position in the combo box is
// stored as the format value, so 223 to 226 give 0 to 3, and the texts must keep the order of the
// CFData constants. The date list gives 0 to 13 and the time list 0 to 3, the ranges that
// PrefValues::clampToControls allows.
constexpr int DigitsFormatTexts[2] = {223, 226};
constexpr int DateFormatTexts[2] = {227, 240};
constexpr int TimeFormatTexts[2] = {241, 244};

QString menuText(int id)
{
    return GetMenuString(MenuStrings::MenuStringId(id));
}

QCheckBox *checkBox(const char *name, const QString &text)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox *comboBox(const char *name, const QStringList &items)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

QSpinBox *spinBox(const char *name, int low, int high)
{
    auto *spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    return spin;
}

QFrame *line(const char *name)
{
    auto *frame = new QFrame;
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QLabel *buddyLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QToolButton *styleButton(const char *name, const QSize &size)
{
    auto *button = new QToolButton;
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setIconSize(size - QSize(4, 4));
    button->setAutoRaise(true);
    return button;
}

// One entry of the shortcut tree: a menu, the end of a menu, or a command.
struct TreeEntry {
    // A flat list describes a nested tree: Menu and SubMenu open a level, End closes the one
    // opened last, and Command adds a leaf to the open level. Each opening entry needs its own
    // End, because a top-level menu joins the tree when its End is reached.
    enum Kind { Menu, SubMenu, End, Command } kind;
    // A negative menu id is looked up among the miscellaneous strings instead of the menu texts,
    // so -887 means misc string 887.
    int id;       // menu text id, or command id
    int textId;   // the text a command shows instead of its action's, 0 for none
    int fallback; // the menu text of a command that has no action here, 0 for none
    // The command is listed with its key, but the user can neither change it nor give that key to
    // another command.
    bool fixed;
};

TreeEntry menu(int textId) { return {TreeEntry::Menu, textId, 0, 0, false}; }
TreeEntry sub(int textId) { return {TreeEntry::SubMenu, textId, 0, 0, false}; }
TreeEntry end() { return {TreeEntry::End, 0, 0, 0, false}; }
TreeEntry cmd(int id, int textId = 0, int fallback = 0) { return {TreeEntry::Command, id, textId, fallback, false}; }
TreeEntry fixedCmd(int id, int fallback = 0) { return {TreeEntry::Command, id, 0, fallback, true}; }

// Takes all ids from first to last, both included, so it depends on the numeric order of the
// action ids. An id inserted between the two ends appears in the tree without a change here.
void addRange(QVector<TreeEntry> &entries, int first, int last)
{
    for (int id = first; id <= last; ++id)
        entries << cmd(id);
}

// Lists the commands whose keys the dialog shows. This matters beyond display:
// updateMasterMenuCmdTable takes the keys of listed commands from the tree and carries the others
// over from the application's current table. Single entries stand where a command needs its own
// text or depends on the platform.
QVector<TreeEntry> treeEntries(ShortcutPlatform platform)
{
    const bool mac = platform == ShortcutPlatform::MacOS;
    const bool windows = platform == ShortcutPlatform::Windows;
    // This program keeps Preferences, Quit and About in its own menus, as on Windows.
    const bool ownMenus = !mac;
    QVector<TreeEntry> e;
    if (mac) {
        e << TreeEntry{TreeEntry::Menu, -887, 0, 0, false};
        e << cmd(M::About, 0, 0) << fixedCmd(M::Preferences) << fixedCmd(M::HideApplication, 6) << fixedCmd(M::HideOthers, 7)
          << fixedCmd(M::Quit) << end();
    }
    e << menu(8);
    addRange(e, M::FileNew, M::FileCloseNoSave);
    // The second argument replaces the action's text, so these rows read the same whatever the
    // actions show at the time.
    e << cmd(M::FileSave, 16) << cmd(M::FileSaveAs, 21);
    e << sub(26);
    addRange(e, M::ImportNewMacros, M::ImportProgramText);
    e << end() << sub(27);
    addRange(e, M::ExportMacros, M::ExportProgramText);
    e << end();
    if (ownMenus)
        e << cmd(M::Preferences);
    e << cmd(M::PageSetup) << cmd(M::NewLayout) << cmd(M::Print);
    if (ownMenus)
        e << cmd(M::Quit);
    e << end();

    e << menu(44) << cmd(M::Undo) << cmd(M::Redo);
    addRange(e, M::Cut, M::ClearData);
    if (windows)
        e << cmd(M::CopyOleObject, 0, 65) << cmd(M::OleOptions, 0, 66);
    e << cmd(M::EditText) << end();

    e << menu(72) << cmd(M::GalleryShortcut, 0, 74) << end();

    e << menu(105);
    addRange(e, M::AxisOptions, M::AddValues);
    e << cmd(M::OverlayMarkers) << cmd(M::ExtractData) << cmd(M::DefineLayout) << cmd(M::SetPlotSize) << cmd(M::SetPlotView)
      << cmd(M::RulersGrids, 124) << cmd(M::HidePlotTools) << end();

    e << menu(165) << sub(166);
    addRange(e, M::AlignLeft, M::AlignRight);
    e << end();
    addRange(e, M::ShiftUp, M::EditArrowHeads);
    e << end();

    e << menu(182);
    addRange(e, M::FitLinear, M::ExportCurveFits);
    e << end();

    e << menu(129);
    addRange(e, M::OverwriteMode, M::ShowDataTools);
    e << end();

    e << menu(145);
    addRange(e, M::AscendingSort, M::InvertMask);
    e << end();

    e << menu(161) << cmd(M::ShowMacros) << cmd(M::MacroLibrary) << end();

    e << menu(198) << cmd(M::NewPosition) << cmd(M::SelectPlotEntry, 200) << cmd(M::ArrangeLayout) << cmd(M::SetBackground)
      << end();

    e << menu(204) << cmd(M::HideWindowEntry, 205) << cmd(M::ShowLayoutEntry, 211);
    addRange(e, M::ShowClipboard, M::CloseAllData);
    e << cmd(M::RenameWindow) << end();

    e << menu(1);
    addRange(e, M::HelpContents, M::WebSite);
    if (ownMenus)
        e << cmd(M::About);
    e << end();
    return e;
}
} // namespace

// The order of the steps matters. getKeyText needs the two key texts while initShortcuts fills the
// tree, and the digits list needs its entries before setAllControlValues selects one by index. The
// control handlers are connected after the first fill, so loading does not run them. The record
// stays the caller's and must outlive the dialog's use, because accept writes through the stored
// pointer.
Preferences::Preferences(PrefValues &valuesIn, QWidget *parent, ShortcutPlatform platformIn)
    : QDialog(parent), values(&valuesIn), workValues(valuesIn), platform(platformIn)
{
    cmdText = GetMiscString(MiscStrings::Misc28);
    ctrlText = GetMiscString(MiscStrings::Misc29);
    buildForm();
    for (const QString &digits : getNumberPrecisionList())
        NumberDigitsCombo->addItem(digits);
    setAllControlValues();
    initShortcuts();
    menuList->installEventFilter(this);
    keyEdit->setEnabled(false);
    keyEdit->hide();
    if (isWinOS())
        editFontSizeGroup->setFlat(false);

    // Pressing previews the new look, releasing restores the icon of the stored value, and the
    // click then makes the change. Qt sends released before clicked, so the click sets the final
    // icon. Dragging off the button gives released without clicked, which undoes the preview and
    // changes nothing.
    connect(BoldStyleButton, &QToolButton::pressed, this, &Preferences::BoldStyleButtonPressed);
    connect(BoldStyleButton, &QToolButton::released, this, &Preferences::BoldStyleButtonReleased);
    connect(BoldStyleButton, &QToolButton::clicked, this, &Preferences::BoldStyleButtonClicked);
    connect(UnderlineStyleButton, &QToolButton::pressed, this, &Preferences::UnderlineStyleButtonPressed);
    connect(UnderlineStyleButton, &QToolButton::released, this, &Preferences::UnderlineStyleButtonReleased);
    connect(UnderlineStyleButton, &QToolButton::clicked, this, &Preferences::UnderlineStyleButtonClicked);
    connect(ItalicStyleButton, &QToolButton::pressed, this, &Preferences::ItalicStyleButtonPressed);
    connect(ItalicStyleButton, &QToolButton::released, this, &Preferences::ItalicStyleButtonReleased);
    connect(ItalicStyleButton, &QToolButton::clicked, this, &Preferences::ItalicStyleButtonClicked);
    // Each lambda captures its own i by value. Release needs no index, since it redraws all three
    // buttons from the stored alignment.
    for (int i = 0; i < 3; ++i) {
        connect(alignButtons[i], &QToolButton::pressed, this, [this, i] { AlignButtonPressed(i); });
        connect(alignButtons[i], &QToolButton::released, this, &Preferences::AlignButtonsReleased);
        connect(alignButtons[i], &QToolButton::clicked, this, [this, i] { AlignButtonClicked(i); });
    }
    connect(NumberTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Preferences::NumberTypeChanged);
    connect(NumberFormatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Preferences::NumberFormatChanged);
    connect(NumberDigitsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Preferences::NumberDigitsChanged);
    connect(keyEdit, &QKeySequenceEdit::editingFinished, this, &Preferences::doKeyEditFinished);
    connect(menuList, &QTreeWidget::currentItemChanged, this, &Preferences::doMenuListCurrentItemChanged);
    connect(menuList, &QTreeWidget::itemDoubleClicked, this, &Preferences::doMenuListItemDblClicked);
    connect(getFolderButton, &QPushButton::clicked, this, &Preferences::GetDefaultDirectoryClicked);
    connect(Defaults, &QPushButton::clicked, this, &Preferences::DefaultValuesClicked);

    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    PrefTabList->setCurrentIndex(GeneralTab);
}

Preferences::~Preferences() = default;

void Preferences::buildForm()
{
    setObjectName(QStringLiteral("Preferences"));
    setWindowTitle(tr("Preferences"));
    resize(441, 556);
    auto *layout = new QVBoxLayout(this);
    PrefTabList = new QTabWidget;
    PrefTabList->setObjectName(QStringLiteral("PrefTabList"));
    // Every tab stays in sight; the dialog widens for them instead.
    PrefTabList->setUsesScrollButtons(false);
    // The first three tabs must keep the order of PrefValues::PreferenceGroup (0 general, 1 file,
    // 2 column), because DefaultValuesClicked passes the tab index on as the group.
    PrefTabList->addTab(buildGeneralTab(), tr("General"));
    PrefTabList->addTab(buildFileTab(), tr("File Settings"));
    PrefTabList->addTab(buildColumnTab(), tr("Column"));
    PrefTabList->addTab(buildShortcutsTab(), tr("Menu Shortcuts"));
    layout->addWidget(PrefTabList);
    auto *row = new QHBoxLayout;
    Defaults = new QPushButton(tr("Defaults"));
    Defaults->setObjectName(QStringLiteral("Defaults"));
    // Push buttons in a dialog are auto-default, so Enter would press this one when it has the
    // focus. With that off, Enter goes to the dialog's default button instead.
    Defaults->setAutoDefault(false);
    okButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    okButtonBox->setObjectName(QStringLiteral("okButtonBox"));
    row->addWidget(Defaults);
    row->addStretch();
    row->addWidget(okButtonBox);
    layout->addLayout(row);
    connect(okButtonBox, &QDialogButtonBox::accepted, this, &Preferences::accept);
    connect(okButtonBox, &QDialogButtonBox::rejected, this, &Preferences::reject);
}

QWidget *Preferences::buildGeneralTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("General"));
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(2);
    auto *form = new QFormLayout;
    // The position is the stored code: 0, 1 or 2 becomes dateOrder, and decimalSeparator works the
    // same way below. Reordering the items would change the meaning of saved preferences.
    defaultDateCombo = comboBox("defaultDateCombo", {tr("m/d/y"), tr("d-m-y"), tr("y/m/d")});
    decimalSepCombo = comboBox("decimalSepCombo", {tr("System Default"), tr("Period"), tr("Comma")});
    form->addRow(buddyLabel(tr("Default Date Format:"), defaultDateCombo), defaultDateCombo);
    form->addRow(buddyLabel(tr("Decimal Separator:"), decimalSepCombo), decimalSepCombo);
    layout->addLayout(form);
    layout->addWidget(ShowDWToolBar = checkBox("ShowDWToolBar", tr("Show Data Window Toolbar")));
    layout->addWidget(ShowDWColumnNumbers = checkBox("ShowDWColumnNumbers", tr("Show Column Numbers")));
    layout->addWidget(line("line"));
    layout->addWidget(ShowPlotRulers = checkBox("ShowPlotRulers", tr("Show plot rulers")));
    layout->addWidget(ShowPlotGrid = checkBox("ShowPlotGrid", tr("Show plot grids")));
    layout->addWidget(ShowPlotPaperBoundary = checkBox("ShowPlotPaperBoundary", tr("Show the plot paper boundary")));
    layout->addWidget(LimitPlotSizeToPaperBoundary = checkBox("LimitPlotSizeToPaperBoundary",
                                                              tr("Limit plot size to the paper boundary")));
    layout->addWidget(AutoHideOldPlots = checkBox("AutoHideOldPlots", tr("Automatically hide old plots")));
    layout->addWidget(AutoDisposePlots = checkBox("AutoDisposePlots", tr("Automatically dispose of old plots")));
    layout->addWidget(line("line_2"));
    layout->addWidget(Promote2DigitDates = checkBox("Promote2DigitDates", tr("Promote 2 digit dates less than 40")));
    layout->addWidget(LocaleAwareSorting = checkBox("LocaleAwareSorting", tr("Use Locale Aware Sorting")));
    layout->addWidget(DefaultOpenFileType =
                          checkBox("DefaultOpenFileType", tr("Set the default open file type to \"All Files\"")));
    editFontSizeGroup = new QGroupBox(tr("Editor Font and Text Size:"));
    editFontSizeGroup->setObjectName(QStringLiteral("editFontSizeGroup"));
    editFontSizeGroup->setFlat(true);
    auto *groupLayout = new QVBoxLayout(editFontSizeGroup);
    groupLayout->setContentsMargins(6, 4, 6, 4);
    auto *fontRow = new QHBoxLayout;
    editorFontNameCombo = new RecentFontComboBox;
    editorFontNameCombo->setObjectName(QStringLiteral("editorFontNameCombo"));
    editorFontNameCombo->setMinimumWidth(200);
    editorFontNameCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    editorFontNameCombo->setMinimumContentsLength(12);
    editorFontSizeCombo = spinBox("editorFontSizeCombo", PrefLimits::MinFontSize, PrefLimits::MaxFontSize);
    editorFontSizeCombo->setMinimumWidth(60);
    fontRow->addWidget(buddyLabel(tr("Font:"), editorFontNameCombo));
    fontRow->addWidget(editorFontNameCombo, 1);
    groupLayout->addLayout(fontRow);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(buddyLabel(tr("Text Size:"), editorFontSizeCombo));
    sizeRow->addWidget(editorFontSizeCombo);
    sizeRow->addStretch();
    groupLayout->addLayout(sizeRow);
    groupLayout->addWidget(ShowRowNumbers = checkBox("ShowRowNumbers", tr("Show Row Numbers in Editors")));
    layout->addWidget(editFontSizeGroup);
    layout->addStretch();
    return page;
}

QWidget *Preferences::buildFileTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("File"));
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(4);
    defaultFolderEdit = new QLineEdit;
    defaultFolderEdit->setObjectName(QStringLiteral("defaultFolderEdit"));
    getFolderButton = new QPushButton(tr("..."));
    getFolderButton->setObjectName(QStringLiteral("getFolderButton"));
    getFolderButton->setAutoDefault(false);
    layout->addWidget(buddyLabel(tr("Default File Location:"), defaultFolderEdit));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(defaultFolderEdit, 1);
    folderRow->addWidget(getFolderButton);
    layout->addLayout(folderRow);

    auto *encodings = new QGroupBox(tr("Text Encoding:"));
    auto *encodingLayout = new QVBoxLayout(encodings);
    encodingLayout->setSpacing(2);
    // Both boxes start empty; setAllControlValues fills them from the codec list, so positions
    // equal codec indexes.
    InputTextEncodingCombo = comboBox("InputTextEncodingCombo", {});
    OutputTextEncodingCombo = comboBox("OutputTextEncodingCombo", {});
    InputTextEncodingCombo->setMinimumWidth(285);
    OutputTextEncodingCombo->setMinimumWidth(285);
    encodingLayout->addWidget(buddyLabel(tr("If the text encoding cannot be guessed use:"), InputTextEncodingCombo));
    encodingLayout->addWidget(InputTextEncodingCombo);
    encodingLayout->addWidget(
        buddyLabel(tr("Default text encoding for saving text files:"), OutputTextEncodingCombo));
    encodingLayout->addWidget(OutputTextEncodingCombo);
    layout->addWidget(encodings);

    auto *exits = new QGroupBox(tr("Default choices for saving files on exit:"));
    auto *exitForm = new QFormLayout(exits);
    exitForm->setVerticalSpacing(2);
    // Names and labels follow the index order of exitSaveChoices. In each box the position is the
    // stored choice: 0 for always, 1 for prompt, 2 for never.
    const char *const names[6] = {"DataSaveCombo",   "PlotSaveCombo",   "LayoutSaveCombo",
                                  "MacrosSaveCombo", "ScriptSaveCombo", "StyleSaveCombo"};
    const QString labels[6] = {tr("Data:"), tr("Plot:"), tr("Layout:"), tr("Macros:"), tr("Script:"), tr("Style:")};
    for (int i = 0; i < 6; ++i) {
        exitCombos[i] = comboBox(names[i], {tr("Always"), tr("Prompt"), tr("Never")});
        exitForm->addRow(buddyLabel(labels[i], exitCombos[i]), exitCombos[i]);
    }
    layout->addWidget(exits);
    layout->addStretch();
    return page;
}

QWidget *Preferences::buildColumnTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Column"));
    auto *layout = new QVBoxLayout(page);
    layout->setSpacing(4);

    auto *fonts = new QGroupBox(tr("Default Font, Color, Size and Alignment"));
    auto *fontGrid = new QGridLayout(fonts);
    ColumnTitleFontCombo = new RecentFontComboBox;
    ColumnTitleFontCombo->setObjectName(QStringLiteral("ColumnTitleFontCombo"));
    DataFontCombo = new RecentFontComboBox;
    DataFontCombo->setObjectName(QStringLiteral("DataFontCombo"));
    // Long family names must not widen the dialog.
    for (RecentFontComboBox *combo : {ColumnTitleFontCombo, DataFontCombo}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
    }
    SizeCombo = spinBox("SizeCombo", PrefLimits::MinFontSize, PrefLimits::MaxFontSize);
    SizeCombo->setMinimumWidth(56);
    fontGrid->addWidget(buddyLabel(tr("Column Title:"), ColumnTitleFontCombo), 0, 0);
    fontGrid->addWidget(ColumnTitleFontCombo, 0, 1, 1, 3);
    fontGrid->addWidget(buddyLabel(tr("Data:"), DataFontCombo), 1, 0);
    fontGrid->addWidget(DataFontCombo, 1, 1, 1, 3);
    auto *styleRow = new QHBoxLayout;
    styleRow->addWidget(buddyLabel(tr("Size:"), SizeCombo));
    styleRow->addWidget(SizeCombo);
    styleRow->addSpacing(8);
    styleRow->addWidget(new QLabel(tr("Style:")));
    BoldStyleButton = styleButton("BoldStyleButton", QSize(24, 24));
    UnderlineStyleButton = styleButton("UnderlineStyleButton", QSize(24, 24));
    ItalicStyleButton = styleButton("ItalicStyleButton", QSize(24, 24));
    styleRow->addWidget(BoldStyleButton);
    styleRow->addWidget(UnderlineStyleButton);
    styleRow->addWidget(ItalicStyleButton);
    styleRow->addSpacing(8);
    const char *const alignNames[3] = {"AlignLeftButton", "AlignCenterButton", "AlignRightButton"};
    for (int i = 0; i < 3; ++i) {
        alignButtons[i] = styleButton(alignNames[i], QSize(24, 26));
        styleRow->addWidget(alignButtons[i]);
    }
    styleRow->addStretch();
    fontGrid->addLayout(styleRow, 2, 0, 1, 4);
    auto *colourRow = new QHBoxLayout;
    TextColorWell = new ColorWell;
    TextColorWell->setObjectName(QStringLiteral("TextColorWell"));
    TextColorWell->setFixedSize(46, 26);
    BackgroundColorWell = new ColorWell;
    BackgroundColorWell->setObjectName(QStringLiteral("BackgroundColorWell"));
    BackgroundColorWell->setFixedSize(46, 26);
    colourRow->addWidget(buddyLabel(tr("Text Color:"), TextColorWell));
    colourRow->addWidget(TextColorWell);
    colourRow->addSpacing(12);
    colourRow->addWidget(buddyLabel(tr("Background Color:"), BackgroundColorWell));
    colourRow->addWidget(BackgroundColorWell);
    colourRow->addStretch();
    fontGrid->addLayout(colourRow, 3, 0, 1, 4);
    layout->addWidget(fonts);

    auto *sizes = new QGroupBox(tr("Default Column and Row Sizes"));
    auto *sizeRow = new QHBoxLayout(sizes);
    ColumnWidthCombo = spinBox("ColumnWidthCombo", PrefLimits::MinColumnWidth, PrefLimits::MaxColumnWidth);
    RowHeightCombo = spinBox("RowHeightCombo", PrefLimits::MinRowHeight, PrefLimits::MaxRowHeight);
    sizeRow->addWidget(buddyLabel(tr("Column Width:"), ColumnWidthCombo));
    sizeRow->addWidget(ColumnWidthCombo);
    sizeRow->addSpacing(12);
    sizeRow->addWidget(buddyLabel(tr("Row Height:"), RowHeightCombo));
    sizeRow->addWidget(RowHeightCombo);
    sizeRow->addStretch();
    layout->addWidget(sizes);

    auto *numbers = new QGroupBox(tr("Default Number Type and Formatting"));
    auto *numberForm = new QFormLayout(numbers);
    numberForm->setVerticalSpacing(2);
    // NumberTypeChanged stores the position as the CFData number type, so the items must keep the
    // order of those constants.
    NumberTypeCombo =
        comboBox("NumberTypeCombo", {tr("Float"), tr("Double"), tr("Integer"), tr("Date"), tr("Time"), tr("Text")});
    NumberTypeCombo->setMinimumWidth(180);
    // Filled by setUpFormatAndDigits, because its entries depend on the number type. The digits
    // list is the same for all types and is filled once by the constructor.
    NumberFormatCombo = comboBox("NumberFormatCombo", {});
    NumberFormatCombo->setMinimumWidth(180);
    NumberFormatLabel = buddyLabel(tr("Format:"), NumberFormatCombo);
    NumberFormatLabel->setObjectName(QStringLiteral("NumberFormatLabel"));
    NumberDigitsCombo = comboBox("NumberDigitsCombo", {});
    NumberDigitsLabel = buddyLabel(GetMiscString(MiscStrings::Misc151), NumberDigitsCombo);
    NumberDigitsLabel->setObjectName(QStringLiteral("NumberDigitsLabel"));
    numberForm->addRow(buddyLabel(tr("Type:"), NumberTypeCombo), NumberTypeCombo);
    numberForm->addRow(NumberFormatLabel, NumberFormatCombo);
    numberForm->addRow(NumberDigitsLabel, NumberDigitsCombo);
    numberForm->addRow(ShowThousandsCheckBox = checkBox("ShowThousandsCheckBox", tr("Show Thousands Separator")));
    numberForm->addRow(ShowTrailingZerosCheckBox =
                           checkBox("ShowTrailingZerosCheckBox", tr("Show Trailing Zeros")));
    layout->addWidget(numbers);
    layout->addStretch();
    return page;
}

QWidget *Preferences::buildShortcutsTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Shortcuts"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(tr("Menu List:")));
    menuList = new QTreeWidget;
    menuList->setObjectName(QStringLiteral("menuList"));
    menuList->setColumnCount(2);
    menuList->setHeaderLabels({tr("Menu"), tr("Shortcut")});
    layout->addWidget(menuList, 1);
    auto *editRow = new QHBoxLayout;
    keyEdit = new QKeySequenceEdit;
    keyEdit->setObjectName(QStringLiteral("keyEdit"));
    editRow->addWidget(new QLabel(tr("Edit Key Sequence:")));
    editRow->addWidget(keyEdit, 1);
    layout->addLayout(editRow);
    auto *validRow = new QHBoxLayout;
    validRow->addWidget(new QLabel(tr("Valid \"Keys\" are:")));
    // A hint for the user; nothing here checks keys against this text. doKeyEditFinished goes by
    // the id that getCmdKeyId returns.
    validRow->addWidget(new QLabel(tr("A-Z 0-9 [ ] - + , =   \\  /")));
    validRow->addStretch();
    layout->addLayout(validRow);
    for (const QString &hint : {tr("Double Click on a menu item to edit the shortcut keys."),
                                tr("Remove a key sequence from a menu with \"delete\" or \"space\"")}) {
        auto *label = new QLabel(hint);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return page;
}

// Loads the first three tabs from workValues, both at the start and after Defaults. The style and
// alignment buttons keep no state of their own; their icons are drawn from the record.
void Preferences::setAllControlValues()
{
    const PrefValues &v = workValues;
    defaultDateCombo->setCurrentIndex(v.dateOrder);
    decimalSepCombo->setCurrentIndex(v.decimalSeparator);
    ShowDWToolBar->setChecked(v.showDWToolBar);
    ShowDWColumnNumbers->setChecked(v.showDWColumnNumbers);
    ShowPlotRulers->setChecked(v.showPlotRulers);
    ShowPlotGrid->setChecked(v.showPlotGrid);
    ShowPlotPaperBoundary->setChecked(v.showPlotPaperBoundary);
    LimitPlotSizeToPaperBoundary->setChecked(v.limitPlotSizeToPaperBoundary);
    AutoHideOldPlots->setChecked(v.autoHideOldPlots);
    AutoDisposePlots->setChecked(v.autoDisposePlots);
    Promote2DigitDates->setChecked(v.promote2DigitDates);
    LocaleAwareSorting->setChecked(v.localeAwareSorting);
    DefaultOpenFileType->setChecked(v.defaultOpenAllFiles);
    editorFontNameCombo->setCurrentFontFamily(v.editorFontFamily);
    editorFontSizeCombo->setValue(v.editorFontSize);
    ShowRowNumbers->setChecked(v.showRowNumbers);

    defaultFolderEdit->setText(QDir::toNativeSeparators(v.defaultFolder));
    const QStringList codecs = GetTextCodecList()->getTextList();
    // Cleared first, since a second run would otherwise append the codecs again. An index outside
    // the list leaves the box without a selection, which getAllControlValues replaces with a
    // built-in choice.
    for (QComboBox *combo : {InputTextEncodingCombo, OutputTextEncodingCombo}) {
        combo->clear();
        combo->addItems(codecs);
    }
    InputTextEncodingCombo->setCurrentIndex(v.readCodec);
    OutputTextEncodingCombo->setCurrentIndex(v.saveCodec);
    for (int i = 0; i < 6; ++i)
        exitCombos[i]->setCurrentIndex(v.exitSaveChoices[i]);

    const CFData &cf = v.columnFormat;
    ColumnTitleFontCombo->setCurrentFontFamily(v.titleFontFamily);
    DataFontCombo->setCurrentFontFamily(cf.fontFamily);
    SizeCombo->setValue(cf.pointSize);
    TextColorWell->initValues(cf.textColor, true);
    BackgroundColorWell->initValues(cf.backgroundColor, true);
    setBoldStyleButtonIcon(cf.bold);
    setUnderlineStyleButtonIcon(cf.underline);
    setItalicStyleButtonIcon(cf.italic);
    setAllAlignButtonIcons();
    ColumnWidthCombo->setValue(cf.columnWidth);
    RowHeightCombo->setValue(v.rowHeight);
    // Selecting a type or filling the format list makes the boxes emit currentIndexChanged. While
    // the flag is set the three number handlers return at once, so loading does not write back
    // into the values being shown.
    settingUpNumberFormat = true;
    NumberTypeCombo->setCurrentIndex(cf.numberType);
    setUpFormatAndDigits();
    settingUpNumberFormat = false;
    ShowThousandsCheckBox->setChecked(cf.showThousands);
    ShowTrailingZerosCheckBox->setChecked(cf.showTrailingZeros);
}

// Returns true when the folder does not exist, after showing the error. The other controls are
// still read, so no entry is lost while the dialog stays open. Style, alignment, number type,
// format and digits are not read here because their handlers have already stored them.
bool Preferences::getAllControlValues()
{
    PrefValues &v = workValues;
    bool missingFolder = false;
    QString folder = defaultFolderEdit->text();
    // An empty folder is accepted. Other text is stored with forward slashes, and
    // setAllControlValues converts it back for display.
    if (!folder.isEmpty()) {
        folder = QDir::fromNativeSeparators(folder);
        if (!QFileInfo(folder).isDir()) {
            ShowErrorMessage(ErrorStrings::Err149);
            missingFolder = true;
        }
    }
    v.defaultFolder = folder;

    // A box without a selection reports -1, which becomes 0 here so that the stored value remains
    // a usable index.
    v.dateOrder = short(std::max(0, defaultDateCombo->currentIndex()));
    v.decimalSeparator = short(std::max(0, decimalSepCombo->currentIndex()));
    v.showDWToolBar = ShowDWToolBar->isChecked();
    v.showDWColumnNumbers = ShowDWColumnNumbers->isChecked();
    v.showPlotRulers = ShowPlotRulers->isChecked();
    v.showPlotGrid = ShowPlotGrid->isChecked();
    v.showPlotPaperBoundary = ShowPlotPaperBoundary->isChecked();
    v.limitPlotSizeToPaperBoundary = LimitPlotSizeToPaperBoundary->isChecked();
    v.autoHideOldPlots = AutoHideOldPlots->isChecked();
    v.autoDisposePlots = AutoDisposePlots->isChecked();
    v.promote2DigitDates = Promote2DigitDates->isChecked();
    v.localeAwareSorting = LocaleAwareSorting->isChecked();
    v.defaultOpenAllFiles = DefaultOpenFileType->isChecked();
    v.editorFontFamily = editorFontNameCombo->currentFontFamily();
    v.editorFontSize = editorFontSizeCombo->value();
    v.showRowNumbers = ShowRowNumbers->isChecked();

    const TextCodecList *codecs = GetTextCodecList();
    v.readCodec = InputTextEncodingCombo->currentIndex() < 0 ? codecs->platformDefaultIndex
                                                              : InputTextEncodingCombo->currentIndex();
    v.saveCodec = OutputTextEncodingCombo->currentIndex() < 0 ? codecs->getSystemCodec()
                                                               : OutputTextEncodingCombo->currentIndex();
    for (int i = 0; i < 6; ++i)
        v.exitSaveChoices[i] = short(std::max(0, exitCombos[i]->currentIndex()));

    CFData &cf = v.columnFormat;
    v.titleFontFamily = ColumnTitleFontCombo->currentFontFamily();
    cf.fontFamily = DataFontCombo->currentFontFamily();
    cf.pointSize = SizeCombo->value();
    cf.textColor = TextColorWell->getColorValue();
    cf.backgroundColor = BackgroundColorWell->getColorValue();
    cf.columnWidth = ColumnWidthCombo->value();
    v.rowHeight = RowHeightCombo->value();
    cf.showThousands = ShowThousandsCheckBox->isChecked();
    cf.showTrailingZeros = ShowTrailingZerosCheckBox->isChecked();

    v.rowHeight = std::max(PrefLimits::MinRowHeight, std::min(PrefLimits::MaxRowHeight, v.rowHeight));
    cf.columnWidth = std::max(PrefLimits::MinColumnWidth, std::min(PrefLimits::MaxColumnWidth, cf.columnWidth));
    return missingFolder;
}

// Fits the format and digits boxes to the stored number type. Callers set settingUpNumberFormat
// first, or these changes would reach the handlers. The stored format and digits are left alone:
// going from Float with digits at 3 to Text blanks both boxes, and going back to Float selects 3
// again.
void Preferences::setUpFormatAndDigits()
{
    const CFData &cf = workValues.columnFormat;
    switch (cf.numberType) {
    case CFData::CFFloat:
    case CFData::CFDouble:
        setUpDigitsFormatCombo();
        NumberDigitsCombo->setEnabled(true);
        NumberDigitsCombo->setCurrentIndex(cf.digits);
        break;
    case CFData::CFInteger:
    case CFData::CFText:
        NumberFormatCombo->setCurrentIndex(-1);
        NumberFormatCombo->setEnabled(false);
        NumberDigitsCombo->setCurrentIndex(-1);
        NumberDigitsCombo->setEnabled(false);
        break;
    case CFData::CFDate:
        setUpDateFormatCombo();
        NumberDigitsCombo->setCurrentIndex(-1);
        NumberDigitsCombo->setEnabled(false);
        break;
    case CFData::CFTime:
        setUpTimeFormatCombo();
        NumberDigitsCombo->setEnabled(true);
        NumberDigitsCombo->setCurrentIndex(cf.digits);
        break;
    default:
        break;
    }
}

// Qt selects the first item added to an empty combo box and emits index 0. Without the callers'
// guard, NumberFormatChanged would store that 0 over the real format. The last step then selects
// the wanted entry.
void Preferences::fillFormatCombo(int firstText, int lastText, int selected)
{
    NumberFormatCombo->clear();
    NumberFormatCombo->setEnabled(true);
    NumberFormatCombo->setCurrentIndex(-1);
    for (int id = firstText; id <= lastText; ++id)
        NumberFormatCombo->addItem(menuText(id));
    NumberFormatCombo->setCurrentIndex(selected);
}

// Fixed and scientific formats use one digits label, general and engineering the other.
// NumberFormatChanged repeats this test for a new choice, so the two must agree.
void Preferences::setUpDigitsFormatCombo()
{
    const int format = workValues.columnFormat.numberFormat;
    fillFormatCombo(DigitsFormatTexts[0], DigitsFormatTexts[1], format);
    setDigitsLabel(format == CFData::CFFixed || format == CFData::CFScientific);
}

void Preferences::setUpDateFormatCombo()
{
    fillFormatCombo(DateFormatTexts[0], DateFormatTexts[1], workValues.columnFormat.dateFormat);
    setDigitsLabel(false);
}

void Preferences::setUpTimeFormatCombo()
{
    fillFormatCombo(TimeFormatTexts[0], TimeFormatTexts[1], workValues.columnFormat.timeFormat);
    setDigitsLabel(false);
}

void Preferences::setDigitsLabel(bool decimals)
{
    NumberDigitsLabel->setText(GetMiscString(decimals ? MiscStrings::Misc150 : MiscStrings::Misc151));
}

// Stores the type first, because setUpFormatAndDigits reads it from workValues to decide what to
// show. The guard keeps the refill from reaching the format and digits handlers.
void Preferences::NumberTypeChanged(int newIndex)
{
    if (settingUpNumberFormat)
        return;
    settingUpNumberFormat = true;
    workValues.columnFormat.numberType = newIndex;
    setUpFormatAndDigits();
    settingUpNumberFormat = false;
}

// One box serves three fields, so the current number type decides which takes the index: 2 goes to
// dateFormat for a date column and to timeFormat for a time column. An index of -1 means no
// selection and is not stored.
void Preferences::NumberFormatChanged(int index)
{
    if (settingUpNumberFormat || index == -1)
        return;
    CFData &cf = workValues.columnFormat;
    switch (cf.numberType) {
    case CFData::CFFloat:
    case CFData::CFDouble:
        cf.numberFormat = index;
        setDigitsLabel(index == CFData::CFFixed || index == CFData::CFScientific);
        break;
    case CFData::CFDate:
        cf.dateFormat = index;
        break;
    case CFData::CFTime:
        cf.timeFormat = index;
        break;
    default:
        break;
    }
}

// The position in the list is itself the digits value, so index 4 stores 4.
void Preferences::NumberDigitsChanged(int index)
{
    if (settingUpNumberFormat || index == -1)
        return;
    workValues.columnFormat.digits = index;
}

// The on image directly follows the off image, so bold goes from 49 to 50. The iconId property
// records which one is shown.
void Preferences::setButtonIcon(QToolButton *button, int offIcon, bool on)
{
    const int id = on ? offIcon + 1 : offIcon;
    button->setIcon(GetMPIcon(MPIcons::IconId(id)));
    button->setProperty("iconId", id);
}

void Preferences::setBoldStyleButtonIcon(bool on) { setButtonIcon(BoldStyleButton, BoldIcon, on); }
void Preferences::setUnderlineStyleButtonIcon(bool on) { setButtonIcon(UnderlineStyleButton, UnderlineIcon, on); }
void Preferences::setItalicStyleButtonIcon(bool on) { setButtonIcon(ItalicStyleButton, ItalicIcon, on); }

// Shows the opposite of the stored value as a preview; the value itself changes in the click
// handler.
void Preferences::BoldStyleButtonPressed() { setBoldStyleButtonIcon(!workValues.columnFormat.bold); }
void Preferences::BoldStyleButtonReleased() { setBoldStyleButtonIcon(workValues.columnFormat.bold); }
void Preferences::BoldStyleButtonClicked()
{
    // The release handler has already put the old icon back, so the icon has to be set again after
    // the value is flipped.
    workValues.columnFormat.bold = !workValues.columnFormat.bold;
    setBoldStyleButtonIcon(workValues.columnFormat.bold);
}

void Preferences::UnderlineStyleButtonPressed() { setUnderlineStyleButtonIcon(!workValues.columnFormat.underline); }
void Preferences::UnderlineStyleButtonReleased() { setUnderlineStyleButtonIcon(workValues.columnFormat.underline); }
void Preferences::UnderlineStyleButtonClicked()
{
    workValues.columnFormat.underline = !workValues.columnFormat.underline;
    setUnderlineStyleButtonIcon(workValues.columnFormat.underline);
}

void Preferences::ItalicStyleButtonPressed() { setItalicStyleButtonIcon(!workValues.columnFormat.italic); }
void Preferences::ItalicStyleButtonReleased() { setItalicStyleButtonIcon(workValues.columnFormat.italic); }
void Preferences::ItalicStyleButtonClicked()
{
    workValues.columnFormat.italic = !workValues.columnFormat.italic;
    setItalicStyleButtonIcon(workValues.columnFormat.italic);
}

// Takes a button position, with 1 for centre and 2 for right. The alignment code in the data
// window settings has these two the other way round, so the numbers must not be mixed.
bool Preferences::alignmentSet(int which) const
{
    const CFData &cf = workValues.columnFormat;
    return which == 0 ? cf.alignLeft : (which == 1 ? cf.alignCentre : cf.alignRight);
}

void Preferences::setAllAlignButtonIcons()
{
    for (int i = 0; i < 3; ++i) {
        const int id = alignmentSet(i) ? AlignOnIcons[i] : AlignOffIcons[i];
        alignButtons[i]->setIcon(GetMPIcon(MPIcons::IconId(id)));
        alignButtons[i]->setProperty("iconId", id);
    }
}

void Preferences::setAllAlignButtonIconsOff()
{
    for (int i = 0; i < 3; ++i) {
        alignButtons[i]->setIcon(GetMPIcon(MPIcons::IconId(AlignOffIcons[i])));
        alignButtons[i]->setProperty("iconId", AlignOffIcons[i]);
    }
}

// Turns all icons off first, so the preview shows one choice, as the stored alignment does. The
// flags do not change until the click.
void Preferences::AlignButtonPressed(int which)
{
    setAllAlignButtonIconsOff();
    alignButtons[which]->setIcon(GetMPIcon(MPIcons::IconId(AlignOnIcons[which])));
    alignButtons[which]->setProperty("iconId", AlignOnIcons[which]);
}

void Preferences::AlignButtonsReleased()
{
    setAllAlignButtonIcons();
}

// Clicking the alignment already in force changes nothing, so it cannot be switched off without
// choosing another. Otherwise the three flags are rewritten together, which leaves exactly one of
// them true.
void Preferences::AlignButtonClicked(int which)
{
    if (alignmentSet(which))
        return;
    CFData &cf = workValues.columnFormat;
    cf.alignLeft = which == 0;
    cf.alignCentre = which == 1;
    cf.alignRight = which == 2;
    setAllAlignButtonIcons();
}

// The chooser starts in the typed folder if that exists, otherwise in the built-in default folder.
// An empty result leaves the text alone. A chosen folder just goes into the edit field;
// getAllControlValues checks and stores it on acceptance.
void Preferences::GetDefaultDirectoryClicked()
{
    QString start = defaultFolderEdit->text();
    if (!start.isEmpty())
        start = QDir::fromNativeSeparators(start);
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = workValues.builtInDefaultFolder;
    const QString chosen = GetDirectoryName(GetMiscString(MiscStrings::Misc157), start, this);
    if (!chosen.isEmpty())
        defaultFolderEdit->setText(QDir::toNativeSeparators(chosen));
}

// Works on the tab in front: the shortcuts tab resets the tree items, the others pass their index
// on as a PreferenceGroup. The defaults stay inside the dialog until accept.
void Preferences::DefaultValuesClicked()
{
    const int tab = PrefTabList->currentIndex();
    if (tab == ShortcutsTab) {
        resetDefaultShortcuts();
    } else {
        workValues.resetDefaultValues(tab);
        setAllControlValues();
    }
    if (QPushButton *ok = okButtonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

// With a missing folder the dialog stays open and the caller's record is unchanged. Otherwise the
// caller receives the record, and applying it with updateNewValues is left to the caller. The
// shortcut table, by contrast, is installed in the application here.
void Preferences::accept()
{
    if (getAllControlValues())
        return;
    *values = workValues;
    if (shortcutsChanged)
        updateMasterMenuCmdTable();
    m_geometry = saveGeometry();
    QDialog::accept();
}

// ---- Shortcut tree

void Preferences::initShortcuts()
{
    // A stack of the menus still open; the last one receives the next item. For a menu with one
    // submenu it grows to two, the submenu's End takes it back to one, and the menu's End empties
    // it.
    QList<QTreeWidgetItem *> open;
    for (const TreeEntry &entry : treeEntries(platform)) {
        switch (entry.kind) {
        case TreeEntry::Menu:
        case TreeEntry::SubMenu: {
            const QString text = entry.id < 0 ? GetMiscString(MiscStrings::MiscStringId(-entry.id))
                                              : GetMenuString(MenuStrings::MenuStringId(entry.id));
            auto *item = new QTreeWidgetItem(QStringList{text});
            // A submenu joins its parent as soon as it is opened. A top-level menu has no parent
            // and is handed to the tree at its End.
            if (!open.isEmpty())
                open.last()->addChild(item);
            open.append(item);
            break;
        }
        case TreeEntry::End: {
            QTreeWidgetItem *item = open.takeLast();
            if (open.isEmpty())
                menuList->addTopLevelItem(item);
            break;
        }
        case TreeEntry::Command: {
            const QString text = entry.textId ? menuText(entry.textId) : QString();
            const QString fallback = entry.fallback ? menuText(entry.fallback) : QString();
            open.last()->addChild(createMenuItem(entry.id, !entry.fixed, text, fallback));
            break;
        }
        }
    }
    // The columns are measured after expanding, because rows under closed menus would not count
    // towards the width.
    menuList->expandAll();
    menuList->resizeColumnToContents(0);
    menuList->resizeColumnToContents(1);
}

// The row shows the given text, else the action's, else the fallback. Command id, key id and
// changeable flag are stored as data in column 1, where the editing methods and
// updateMasterMenuCmdTable read them; the shortcut text is for display. menuItems lists the
// command rows flat, so later searches need not walk the tree.
QTreeWidgetItem *Preferences::createMenuItem(int id, bool changeable, const QString &text, const QString &fallback)
{
    MPApplication *app = MPApplication::instance();
    QAction *action = app->getMenuItemAction(M::IdList(id));
    QString shown = text;
    if (shown.isEmpty())
        shown = action ? action->text() : fallback;
    auto *item = new QTreeWidgetItem(QStringList{shown});
    const int key = app->getMenuActionIdKeyAssignment(M::IdList(id));
    item->setData(1, CommandRole, id);
    item->setData(1, KeyRole, key);
    item->setData(1, ChangeableRole, changeable);
    menuItems.append(item);
    if (key != MenuCmdKeys::NoKey) {
        const QKeySequence sequence = app->getCmdKeySequence(key);
        if (!sequence.isEmpty())
            item->setText(1, getKeyText(sequence));
    }
    return item;
}

// Qt's Ctrl modifier is the Command key on macOS, so the control text is replaced by the command
// text there.
QString Preferences::getKeyText(const QKeySequence &sequence) const
{
    if (sequence.isEmpty())
        return QString();
    QString text = sequence.toString(QKeySequence::NativeText);
    if (platform == ShortcutPlatform::MacOS)
        text.replace(ctrlText, cmdText);
    return text;
}

// Menu rows are created without CommandRole data, so an invalid value marks them. Null gives
// false, which lets callers pass currentItem() unchecked.
bool Preferences::isCommandItem(const QTreeWidgetItem *item)
{
    return item && item->data(1, CommandRole).isValid();
}

// Changes key id and visible text together, so a row cannot show a key other than the one that
// will be saved.
void Preferences::setItemKey(QTreeWidgetItem *item, int keyId)
{
    item->setData(1, KeyRole, keyId);
    item->setText(1, keyId == MenuCmdKeys::NoKey
                         ? QString()
                         : getKeyText(MPApplication::instance()->getCmdKeySequence(keyId)));
}

// Opens the key editor for a changeable command; menu rows are ignored and fixed commands give an
// error. The item is not remembered, because doKeyEditFinished uses the tree's current row.
void Preferences::doMenuListItemDblClicked(QTreeWidgetItem *item, int)
{
    if (clearingKeyEdit || !isCommandItem(item))
        return;
    if (!item->data(1, ChangeableRole).toBool()) {
        ShowErrorMessage(ErrorStrings::Err148);
        return;
    }
    // The handlers return while this flag is set, so emptying the field is not taken for a request
    // to remove the key.
    clearingKeyEdit = true;
    keyEdit->clear();
    clearingKeyEdit = false;
    keyEdit->show();
    keyEdit->setEnabled(true);
    keyEdit->setFocus();
    keyEditActive = true;
}

// Does nothing unless an edit is in progress. keyEditActive is reset before the field is disabled
// and hidden, so a nested call caused by the loss of focus finds the edit already over.
void Preferences::endKeyEdit()
{
    if (!keyEditActive || clearingKeyEdit)
        return;
    clearingKeyEdit = true;
    keyEditActive = false;
    keyEdit->clear();
    clearingKeyEdit = false;
    keyEdit->setEnabled(false);
    keyEdit->hide();
}

// Applies the typed sequence to the current row. If a changeable command holds the key, it loses
// the key to this row; if a fixed command holds it, this row keeps its old key. Either way the
// editor is closed.
void Preferences::doKeyEditFinished()
{
    if (clearingKeyEdit)
        return;
    QTreeWidgetItem *item = menuList->currentItem();
    if (item && keyEditActive && isCommandItem(item)) {
        if (item->data(1, ChangeableRole).toBool()) {
            const QKeySequence sequence = keyEdit->keySequence();
            const int keyId = sequence.isEmpty() ? MenuCmdKeys::NoKey
                                                 : MPApplication::instance()->getCmdKeyId(sequence);
            // NoKey removes the row's key and must not go through the search, where it would match
            // the first row without a key.
            if (keyId == MenuCmdKeys::NoKey)
                setItemKey(item, MenuCmdKeys::NoKey);
            else if (checkItemListForKeyid(keyId))
                setItemKey(item, keyId);
            shortcutsChanged = true;
        }
        menuList->setFocus();
    }
    endKeyEdit();
}

// Frees a key for a new owner; true means the caller may assign it. The search stops at the first
// match, so it relies on a key having one holder, which assigning through this method preserves.
// If the edited row itself holds the key, it is cleared here and set again by the caller.
bool Preferences::checkItemListForKeyid(int keyId)
{
    for (QTreeWidgetItem *item : qAsConst(menuItems)) {
        if (item->data(1, KeyRole).toInt() != keyId)
            continue;
        if (item->data(1, ChangeableRole).toBool()) {
            setItemKey(item, MenuCmdKeys::NoKey);
            shortcutsChanged = true;
            return true;
        }
        MPBeep();
        return false;
    }
    return true;
}

// Returning true ends the handling of the key press, so the tree does not also use these keys
// itself.
bool Preferences::eventFilter(QObject *object, QEvent *event)
{
    if (object == menuList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            clearCurrentItemKeys();
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

// Removes the current row's key; a fixed command beeps and keeps its own. An open key editor is
// closed too, so its contents are not applied to the row just cleared.
void Preferences::clearCurrentItemKeys()
{
    QTreeWidgetItem *item = menuList->currentItem();
    if (clearingKeyEdit || !isCommandItem(item))
        return;
    if (!item->data(1, ChangeableRole).toBool()) {
        MPBeep();
        return;
    }
    setItemKey(item, MenuCmdKeys::NoKey);
    shortcutsChanged = true;
    endKeyEdit();
}

// The key editor is tied to a row just by currentItem(), so it closes when the current row moves.
// Otherwise a sequence typed for one command would land on another.
void Preferences::doMenuListCurrentItemChanged(QTreeWidgetItem *, QTreeWidgetItem *)
{
    if (!clearingKeyEdit)
        endKeyEdit();
}

// Takes the keys from a separate table set to its defaults, so the application's table is
// unchanged until accept. Fixed rows are passed over.
void Preferences::resetDefaultShortcuts()
{
    MenuCmdKeys defaults(nullptr);
    defaults.setToDefaults();
    shortcutsChanged = true;
    endKeyEdit();
    for (QTreeWidgetItem *item : qAsConst(menuItems)) {
        if (!item->data(1, ChangeableRole).toBool())
            continue;
        const int key = defaults.getMenuActionIdKeyAssignment(M::IdList(item->data(1, CommandRole).toInt()));
        setItemKey(item, key);
    }
}

// Builds a complete new key table and installs it in place of the application's. An edit still
// open is closed first, and its sequence is not applied.
void Preferences::updateMasterMenuCmdTable()
{
    endKeyEdit();
    MPApplication *app = MPApplication::instance();
    // Commands the tree does not list (the editors' undo and redo among
    // them) cannot be edited here, so they keep their keys.
    QSet<int> listed;
    MenuCmdKeys table(nullptr);
    for (QTreeWidgetItem *item : qAsConst(menuItems)) {
        const int command = item->data(1, CommandRole).toInt();
        const int key = item->data(1, KeyRole).toInt();
        // Recorded even for a row without a key. Otherwise the loop below would carry the old
        // assignment over and bring back a shortcut the user has just removed.
        listed.insert(command);
        if (key != MenuCmdKeys::NoKey)
            table.addMenuId(M::IdList(command), key);
    }
    // The application still holds the old table here, which supplies the keys of unlisted
    // commands, so the new one can be installed only after this loop.
    for (const auto &pair : app->getCmdKeyAssignmentList()) {
        if (!listed.contains(pair.first) && pair.second != MenuCmdKeys::NoKey)
            table.addMenuId(pair.first, pair.second);
    }
    app->setMenuCmdKeyTable(table);
}
