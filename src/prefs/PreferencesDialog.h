/*
 * Declares a tabbed dialog that holds two views of one settings record: a pointer to the caller's
 * PrefValues and a full copy, workValues, for editing. The build functions make one page each,
 * setAllControlValues and getAllControlValues carry values between record and controls, and the
 * number slots work on combo boxes whose contents depend on one another. The shortcut page works
 * on tree items instead, which carry their own state in item data roles. Several flags mark
 * changes that the code itself is making, since Qt signals fire for those as well as for the
 * user's.
 */
#pragma once

#include "prefs/PrefValues.h"

#include <QByteArray>
#include <QDialog>
#include <QList>

class ColorWell;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class RecentFontComboBox;

// Whose menus the shortcut tree lists: this program's own, or those it
// builds on macOS and on Windows.
enum class ShortcutPlatform { Here, MacOS, Windows };

// The Preferences dialog: General, File Settings and Column edit a working
// copy of the caller's record, Menu Shortcuts the application's keys. OK
// checks the folder, copies the record back and puts the keys in force;
// Cancel changes nothing.
class Preferences : public QDialog
{
    Q_OBJECT
public:
    // Tree items keep the command, its key and whether it may change here.
    enum ItemRole { CommandRole = Qt::UserRole + 1, KeyRole = Qt::UserRole + 2, ChangeableRole = Qt::UserRole + 3 };
    // Numbered from 0 like the pages of a QTabWidget, so a page put in between shifts the numbers
    // after it.
    enum Tab { GeneralTab = 0, FileTab = 1, ColumnTab = 2, ShortcutsTab = 3 };

    // The record comes in by reference and the class keeps a pointer, so it has to outlive the
    // dialog.
    Preferences(PrefValues &values, QWidget *parent, ShortcutPlatform platform = ShortcutPlatform::Here);
    ~Preferences() override;

    // Qt calls this before the watched object sees the event; returning true stops the event
    // there.
    bool eventFilter(QObject *object, QEvent *event) override;
    // Hands out the dialog's own list, not a copy, so neither the reference nor the items may be
    // used once the dialog is gone.
    const QList<QTreeWidgetItem *> &commandItems() const { return menuItems; }
    QString getKeyText(const QKeySequence &sequence) const;
    // The geometry that the next dialog opens with.
    static QByteArray savedGeometry() { return m_geometry; }

public slots:
    void accept() override;

private slots:
    // Qt sends pressed, released and then clicked, and leaves clicked out when the mouse is let go
    // outside the button. A press alone is therefore no decision, and released has to cope with a
    // press that came to nothing.
    void BoldStyleButtonPressed();
    void BoldStyleButtonReleased();
    void BoldStyleButtonClicked();
    void UnderlineStyleButtonPressed();
    void UnderlineStyleButtonReleased();
    void UnderlineStyleButtonClicked();
    void ItalicStyleButtonPressed();
    void ItalicStyleButtonReleased();
    void ItalicStyleButtonClicked();
    // The argument picks one of the three alignButtons, so it runs from 0 to 2.
    void AlignButtonPressed(int which);
    void AlignButtonsReleased();
    void AlignButtonClicked(int which);
    void NumberTypeChanged(int newIndex);
    void NumberFormatChanged(int index);
    void NumberDigitsChanged(int index);
    void GetDefaultDirectoryClicked();
    void DefaultValuesClicked();
    void doKeyEditFinished();
    // Qt passes null for previous on the first selection and null for current when the tree loses
    // its last item.
    void doMenuListCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void doMenuListItemDblClicked(QTreeWidgetItem *item, int column);

private:
    void buildForm();
    QWidget *buildGeneralTab();
    QWidget *buildFileTab();
    QWidget *buildColumnTab();
    QWidget *buildShortcutsTab();
    void setAllControlValues();
    // True when the default folder does not exist.
    bool getAllControlValues();
    void setUpFormatAndDigits();
    void setUpDigitsFormatCombo();
    void setUpDateFormatCombo();
    void setUpTimeFormatCombo();
    void fillFormatCombo(int firstText, int lastText, int selected);
    void setDigitsLabel(bool decimals);
    void setButtonIcon(QToolButton *button, int offIcon, bool on);
    void setBoldStyleButtonIcon(bool on);
    void setUnderlineStyleButtonIcon(bool on);
    void setItalicStyleButtonIcon(bool on);
    void setAllAlignButtonIcons();
    void setAllAlignButtonIconsOff();
    bool alignmentSet(int which) const;

    // Shortcut tree.
    void initShortcuts();
    QTreeWidgetItem *createMenuItem(int id, bool changeable, const QString &text, const QString &fallback);
    // Static, so the answer comes from the item alone and not from the dialog's list.
    static bool isCommandItem(const QTreeWidgetItem *item);
    void setItemKey(QTreeWidgetItem *item, int keyId);
    void clearCurrentItemKeys();
    bool checkItemListForKeyid(int keyId);
    void endKeyEdit();
    void resetDefaultShortcuts();
    void updateMasterMenuCmdTable();

    // Points at the caller's record and is not owned here.
    PrefValues *values;
    PrefValues workValues;
    ShortcutPlatform platform;
    // A QComboBox emits currentIndexChanged while code clears or refills it, so the number slots
    // can be entered halfway through a setup; this flag tells them so.
    bool settingUpNumberFormat = false;
    bool clearingKeyEdit = false;
    bool keyEditActive = false;
    bool shortcutsChanged = false;
    QString cmdText;
    QString ctrlText;
    // Plain pointers to items that the tree deletes with itself or when it is cleared, so this
    // list must not be used after either.
    QList<QTreeWidgetItem *> menuItems;

    QTabWidget *PrefTabList = nullptr;
    QPushButton *Defaults = nullptr;
    QDialogButtonBox *okButtonBox = nullptr;
    // General
    QComboBox *defaultDateCombo = nullptr;
    QComboBox *decimalSepCombo = nullptr;
    QCheckBox *ShowDWToolBar = nullptr;
    QCheckBox *ShowDWColumnNumbers = nullptr;
    QCheckBox *ShowPlotRulers = nullptr;
    QCheckBox *ShowPlotGrid = nullptr;
    QCheckBox *ShowPlotPaperBoundary = nullptr;
    QCheckBox *LimitPlotSizeToPaperBoundary = nullptr;
    QCheckBox *AutoHideOldPlots = nullptr;
    QCheckBox *AutoDisposePlots = nullptr;
    QCheckBox *Promote2DigitDates = nullptr;
    QCheckBox *LocaleAwareSorting = nullptr;
    QCheckBox *DefaultOpenFileType = nullptr;
    QGroupBox *editFontSizeGroup = nullptr;
    RecentFontComboBox *editorFontNameCombo = nullptr;
    QSpinBox *editorFontSizeCombo = nullptr;
    QCheckBox *ShowRowNumbers = nullptr;
    // File Settings
    QLineEdit *defaultFolderEdit = nullptr;
    QPushButton *getFolderButton = nullptr;
    QComboBox *InputTextEncodingCombo = nullptr;
    QComboBox *OutputTextEncodingCombo = nullptr;
    QComboBox *exitCombos[6] = {};
    // Column
    RecentFontComboBox *ColumnTitleFontCombo = nullptr;
    RecentFontComboBox *DataFontCombo = nullptr;
    QSpinBox *SizeCombo = nullptr;
    QToolButton *BoldStyleButton = nullptr;
    QToolButton *UnderlineStyleButton = nullptr;
    QToolButton *ItalicStyleButton = nullptr;
    QToolButton *alignButtons[3] = {};
    ColorWell *TextColorWell = nullptr;
    ColorWell *BackgroundColorWell = nullptr;
    QSpinBox *ColumnWidthCombo = nullptr;
    QSpinBox *RowHeightCombo = nullptr;
    QComboBox *NumberTypeCombo = nullptr;
    QLabel *NumberFormatLabel = nullptr;
    QComboBox *NumberFormatCombo = nullptr;
    QLabel *NumberDigitsLabel = nullptr;
    QComboBox *NumberDigitsCombo = nullptr;
    QCheckBox *ShowThousandsCheckBox = nullptr;
    QCheckBox *ShowTrailingZerosCheckBox = nullptr;
    // Menu Shortcuts
    QTreeWidget *menuList = nullptr;
    QKeySequenceEdit *keyEdit = nullptr;

    // One value for the whole program, which is how a geometry outlasts the dialog that had it.
    static QByteArray m_geometry;
};
