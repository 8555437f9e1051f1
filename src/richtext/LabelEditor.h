/*
 * Binds a text edit and its format controls to four variables of the caller, held by reference for
 * the dialog's whole life. The current style, alignment and rotation choices live in plain members
 * beside the widgets, so the slots and helpers share them. The last accepted geometry and the test
 * hook are static: they outlive each dialog and are common to them all.
 */
#pragma once

#include "richtext/MPLabel.h"

#include <QDialog>
#include <QTextCharFormat>
#include <QVector>
#include <functional>

class FontSizeCombo;
class PlotColorWell;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QTextCursor;
class QTextEdit;
class QToolButton;
class RecentFontComboBox;

// The "Edit String" dialog: one label's raw text with its escapes, its runs
// as the editor's character formats, its justification, rotation and
// erase-background flag. Everything is written back in accept() only.
class LabelEditor : public QDialog
{
    Q_OBJECT
public:
    // label, justification, rotation and eraseFlag stay bound as references, so the caller's
    // variables must outlive the dialog. colors is kept as the dialog's own value, so later
    // changes to the caller's list do not reach it.
    LabelEditor(MPLabel &label, int &justification, int &rotation, bool &eraseFlag, const QVector<QColor> &colors,
                bool singleLabel, bool colorEnabled, QWidget *parent = nullptr);
    ~LabelEditor() override;

    // Runs the dialog modally, or hands it to the test hook when one is set.
    int run();
    // Test hook: when set, run() passes the dialog to it instead of exec();
    // it answers the dialog's result.
    using ExecHook = std::function<int(LabelEditor &)>;
    // The hook stays in force for later dialogs until another call replaces it, so a test has to
    // put the old state back when it ends.
    static void setExecHook(ExecHook hook);
    // The window geometry of the last accepted dialog.
    static QByteArray m_geometry;

    bool eventFilter(QObject *watched, QEvent *event) override;

    QTextEdit *textEdit() const { return labelEdit; }

public slots:
    void accept() override;
    // QDialog also brings the Escape key here, so this path runs without any button being clicked.
    void reject() override;
    void FontChanged(const QFont &font);
    void FontFamilyChanged(const QString &family);
    void FontSizeChanged(int size);
    void FontColorChanged(int index);
    void RotationChanged(int index);
    void BoldStyleButtonClicked();
    void ItalicStyleButtonClicked();
    void UnderlineStyleButtonClicked();
    void OverlineStyleButtonClicked();
    void StrikeoutStyleButtonClicked();
    void PlainStyleClicked();
    void AlignLeftButtonClicked();
    void AlignCenterButtonClicked();
    void AlignRightButtonClicked();
    void NormalButtonClicked();
    void SuperButtonClicked();
    void SubButtonClicked();
    void AltFontButtonClicked();
    void selectionChanged();
    void currentPositionChanged();
    void receiveTextChanged();

private:
    enum class Alignment { Left, Center, Right };
    // One of the five style buttons: its icons, value, uniform flag and format.
    struct StyleButton {
        // value and uniform are addresses, not copies: although styleButtons() returns its list by
        // value, writing through an entry changes the flag it points to. apply is a plain function
        // pointer, so a lambda given here must not capture anything.
        QToolButton *button;
        int icon;
        bool *value;
        bool *uniform;
        void (*apply)(QTextCharFormat &, bool);
    };
    QVector<StyleButton> styleButtons();
    void toggleStyle(int which);

    void buildForm();
    void init();
    void initLabelEdit();
    void getEditorContents();
    void setTextEditAlignment();
    void getCurrentValues(const QTextCursor &cursor);
    void saveCurrentFormat(const QFont &font, const QColor &color, bool first);
    void setControlValues();
    void getEditorAlignmentState();
    void saveSelectionState(const QTextCursor &cursor);
    void mergeFormatChange(const QTextCharFormat &format);
    void insertEscapePair(const QString &escape);
    void chooseAlignment(Alignment alignment);
    void setAllAlignButtonIcons();
    void setAllAlignButtonIconsOff();
    // clicked must be a member that takes no arguments and returns nothing, so a handler cannot be
    // told which button was pressed; hence one slot per button.
    void connectButton(QToolButton *button, void (LabelEditor::*clicked)(), bool toggle, int iconOff, int iconOn,
                       const bool *state);
    void setButtonIcon(QToolButton *button, int iconOff, int iconOn, bool on);
    QTextCharFormat formatOf(const MPStyleRun &run) const;
    static QFont duplicateFont(const QFont &font);

    MPLabel &label;
    int &justification;
    int &rotation;
    bool &eraseFlag;
    QVector<QColor> colors;
    bool singleLabel;
    bool colorEnabled;

    QString fontFamily = QStringLiteral("Helvetica");
    int fontSize = 12;
    int colorIndex = 7;
    // Unlike its neighbours this has no default, so the constructor must set it before anything
    // reads it.
    int rotationChoice;
    bool bold = false, underline = false, italic = false, overline = false, strikeout = false;
    bool alignLeft = true, alignCenter = false, alignRight = false;
    // One flag for each of family, size, colour and the five styles, kept apart from the value
    // itself. All start true.
    bool familyUniform = true, sizeUniform = true, colorUniform = true, boldUniform = true, underlineUniform = true,
         italicUniform = true, overlineUniform = true, strikeoutUniform = true;
    bool updating = false;
    bool hadSelection = false;
    int selectionLength = 0;

    // The widget pointers start null, so code that can run before they are assigned must not
    // follow them.
    RecentFontComboBox *fontComboBox = nullptr;
    FontSizeCombo *sizeCombo = nullptr;
    QToolButton *boldButton = nullptr, *italicButton = nullptr, *underlineButton = nullptr,
                *overlineButton = nullptr, *strikeoutButton = nullptr;
    QToolButton *normalButton = nullptr, *superButton = nullptr, *subButton = nullptr, *altfontButton = nullptr;
    QToolButton *leftButton = nullptr, *centerButton = nullptr, *rightButton = nullptr;
    QComboBox *rotationCombo = nullptr;
    PlotColorWell *colorWell = nullptr;
    QTextEdit *labelEdit = nullptr;
    QCheckBox *eraseBackground = nullptr;
    QDialogButtonBox *buttonBox = nullptr;

    static ExecHook execHook;
};
