/*
 * Declares a palette window that edits one format record, cfData, for a data window. Slots receive
 * new values from the controls and pass them on through two kinds of helper: applyNow takes the
 * change bits that go out at once, while recordChoice and switchChanged take the bit of a number
 * setting that is held back. The record belongs to the window and cell range it was loaded from,
 * and updatingControls marks the time when code, not the user, sets the controls.
 */
#pragma once

#include "shell/WindowBase.h"
#include "data/grid/DataTableCellRange.h"
#include "data/window/CFData.h"

#include <QPointer>

// Forward declarations are enough because the header holds just pointers to these classes; code
// that calls into a control must include that control's own header.
class CVSpinBox;
class ColorWell;
class DataWindow;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class RecentFontComboBox;

// The floating palette that shows and changes the formats of the selected
// columns of the front data window. Look and width take effect at once; the
// number group waits for Apply.
class ColumnFormat : public WindowBase
{
    Q_OBJECT
public:
    explicit ColumnFormat(QWidget *parent);
    ~ColumnFormat() override;

    // Qt calls this before the watched object sees the event: returning true stops the event
    // there, false lets it through.
    bool eventFilter(QObject *object, QEvent *event) override;

    // Returns a reference to the live record, so later edits show through it; copy the record to
    // keep a snapshot.
    const CFData &record() const { return cfData; }
    bool isMenuChecked() const { return menuChecked; }

    RecentFontComboBox *FontListCombo;
    CVSpinBox *SizeCombo;
    ColorWell *FontColorWell;
    QToolButton *BoldStyleButton, *UnderlineStyleButton, *ItalicStyleButton;
    CVSpinBox *ColumnWidthCombo;
    QPushButton *AutoWidthButton;
    QToolButton *AlignLeftButton, *AlignCenterButton, *AlignRightButton;
    ColorWell *BackgroundColorWell;
    QComboBox *NumberTypeCombo, *NumberFormatCombo, *NumberDigitsCombo;
    QLabel *NumberDigitsLabel;
    QCheckBox *ShowThousandsCheckBox, *ShowTrailingZerosCheckBox;
    QPushButton *ApplyButton;

public slots:
    void adjustMenuState() override;
    void setActiveUndoStack() override;
    // The default argument is chosen by the static type used in the call, so it has to agree with
    // any default given in WindowBase.
    void adjustWindowPosition(bool resetPosition = false) override;
    void FontChanged(const QFont &font);
    void FontFamilyChanged(const QString &family);
    void FontSizeChanged(int size);
    void BoldStyleButtonPressed();
    void BoldStyleButtonReleased();
    void BoldStyleButtonClicked();
    void UnderlineStyleButtonPressed();
    void UnderlineStyleButtonReleased();
    void UnderlineStyleButtonClicked();
    void ItalicStyleButtonPressed();
    void ItalicStyleButtonReleased();
    void ItalicStyleButtonClicked();
    void AlignColumnWidthChanged(int width);
    void AlignLeftButtonPressed();
    void AlignLeftButtonReleased();
    void AlignLeftButtonClicked();
    void AlignCenterButtonPressed();
    void AlignCenterButtonReleased();
    void AlignCenterButtonClicked();
    void AlignRightButtonPressed();
    void AlignRigntButtonReleased();
    void AlignRightButtonClicked();
    void AutoColumnWidthClicked();
    void NumberTypeChanged(int index);
    void NumberFormatChanged(int index);
    void NumberDecimalFormatChanged(int index);
    void NumberDateFormatChanged(int index);
    void NumberTimeFormatChanged(int index);
    void NumberDigitsChanged(int index);
    void NumberShowThousandsChanged(int state);
    void NumberShowTrailingZerosChanged(int state);
    void NumberFormatApply();
    void FontColorChanged(QColor colour);
    void BackgroundColorChanged(QColor colour);
    void doUpdateAllControls();
    void doApplyFormatChanges();
    void checkColumnFormatMenu(bool checked);
    bool AcceptCloseEvent() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum Align { Left, Centre, Right };
    DataWindow *frontDataWindow() const;
    void buildForm();
    void makeConnections();
    // Applies only the given change bits at once; waiting number changes stay.
    void applyNow(quint32 bits);
    void setAllControlValues();
    // Being const, it can change just the fresh record and not cfData; it has to run while cfData
    // still holds the waiting choices, before fresh replaces it.
    void keepWaitingNumberChanges(CFData &fresh) const;
    void setUpFormatAndDigits();
    void setUpDigitsFormatCombo();
    void setUpDateFormatCombo();
    void setUpTimeFormatCombo();
    void setUpDigitsLabel();
    void fillFormatCombo(int firstMenuString, int count, bool common, int value);
    void blankAndDisable(QComboBox *combo);
    void setBoldStyleButtonIcon(bool on);
    void setUnderlineStyleButtonIcon(bool on);
    void setItalicStyleButtonIcon(bool on);
    void setAlignLeftButtonIcon(bool on);
    void setAlignCenterButtonIcon(bool on);
    void setAlignRightButtonIcon(bool on);
    void setAllAlignButtonIconsOff();
    void setAllAlignButtonIcons();
    // The style flag comes by value, so a press cannot change the record; styleClicked gets a
    // reference and is where the flag can change.
    void stylePressed(QToolButton *button, bool style);
    void styleClicked(QToolButton *button, bool &style, quint32 bit);
    void alignPressed(QToolButton *button);
    void alignClicked(Align align);
    // A number choice recorded for Apply; false while loading or for no item.
    bool recordChoice(int index, int &field, bool &common, quint32 bit);
    // Qt reports a check box state as 0 for unchecked, 1 for partially checked and 2 for checked,
    // so a plain cast to bool would count the partial state as on.
    void switchChanged(QCheckBox *box, int state, bool &value, bool &common, quint32 bit);

    CFData cfData;
    // Combo boxes and spin boxes emit their change signals for values set by code too, so this
    // flag is what tells loading from a user's edit.
    bool updatingControls = false;
    bool menuChecked = false;
    bool firstShow = true;
    // Where the record was last loaded from.
    QPointer<DataWindow> loadedWindow;
    // Read this together with loadedWindow: the QPointer turns null when its window is destroyed,
    // but this plain value stays behind.
    DataTableCellRange loadedRange;
};
