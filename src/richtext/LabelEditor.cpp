/*
 * Lets the user edit a label's text, fonts, colour, alignment, rotation and erase flag in a
 * dialog, and hands back the result only on accept. Loading turns the label's style runs into
 * formatted document text, and accepting walks the document to rebuild the runs. In between,
 * cursor, selection and text signals read formats from the document into fields, and
 * setControlValues shows those fields on the controls. Control changes go the other way, through
 * mergeFormatChange. The shared updating flag keeps the two directions from triggering each other.
 * With singleLabel false the text is read-only and a format change covers the whole document.
 */
#include "richtext/LabelEditor.h"

#include "core/Accessors.h"
#include "core/ColorIndexes.h"
#include "widgets/controls/FontSizeCombo.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/RecentFontComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Shared by all editors: accept stores the window geometry here and the next constructor restores
// it, so it stays empty until a first accept.
QByteArray LabelEditor::m_geometry;
LabelEditor::ExecHook LabelEditor::execHook;

namespace {
// Icon ids of the buttons: the "_Active" picture, the "_Pressed" one after it.
enum ButtonIcons {
    BoldIcon = 49,
    ItalicIcon = 51,
    UnderlineIcon = 53,
    // The alignment pictures don't sit in adjacent pairs: the on picture is three after the off
    // one (55 and 58 for left). They are therefore passed as explicit pairs and not as icon + 1.
    AlignLeftOff = 55,
    AlignCenterOff = 56,
    AlignRightOff = 57,
    AlignLeftOn = 58,
    AlignCenterOn = 59,
    AlignRightOn = 60,
    OverlineIcon = 61,
    StrikeoutIcon = 63,
    NormalIcon = 65,
    SuperIcon = 67,
    SubIcon = 69,
    AltFontIcon = 71
};

// The parent owns the button. The "..." text shows only while the button has no icon, which init
// supplies later.
QToolButton *toolButton(QWidget *parent, const char *name, int width, int height)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    button->setStyleSheet(QStringLiteral("border: 0"));
    button->setText(QStringLiteral("..."));
    button->setIconSize(QSize(width, height));
    return button;
}
} // namespace

// Justification is split into three flags of which exactly one is true: 1 is right, 2 is centre,
// and any other value counts as left. Rotation is edited in rotationChoice, so that cancelling
// leaves the original value alone.
LabelEditor::LabelEditor(MPLabel &labelRef, int &justificationRef, int &rotationRef, bool &eraseFlagRef,
                         const QVector<QColor> &colorTable, bool single, bool colorAllowed, QWidget *parent)
    : QDialog(parent)
    , label(labelRef)
    , justification(justificationRef)
    , rotation(rotationRef)
    , eraseFlag(eraseFlagRef)
    , colors(colorTable)
    , singleLabel(single)
    , colorEnabled(colorAllowed)
    , rotationChoice(rotationRef)
    , alignLeft(justificationRef != 1 && justificationRef != 2)
    , alignCenter(justificationRef == 2)
    , alignRight(justificationRef == 1)
{
    // The widgets must exist before the lines below use them. The rotation entries are added
    // before init connects the combo, because adding the first entry changes its current index and
    // would otherwise call RotationChanged.
    buildForm();
    for (MiscStrings::MiscStringId id : {MiscStrings::Misc464, MiscStrings::Misc465, MiscStrings::Misc466,
                                         MiscStrings::Misc467})
        rotationCombo->addItem(GetMiscString(id));
    setWindowTitle(singleLabel ? QStringLiteral("Edit String") : GetMiscString(MiscStrings::Misc468));
    // This list has to agree with the one in eventFilter, which passes other objects on to the
    // base class.
    for (QWidget *watched : {static_cast<QWidget *>(fontComboBox), static_cast<QWidget *>(sizeCombo),
                             static_cast<QWidget *>(rotationCombo), static_cast<QWidget *>(labelEdit)})
        watched->installEventFilter(this);
    // Comes after buildForm, whose resize would otherwise replace the restored size.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    init();
}

LabelEditor::~LabelEditor() = default;

void LabelEditor::setExecHook(ExecHook hook)
{
    execHook = std::move(hook);
}

// Returns the dialog's result code, or whatever the hook returns when one is set; the hook then
// replaces the modal loop.
int LabelEditor::run()
{
    if (execHook)
        return execHook(*this);
    return exec();
}

void LabelEditor::buildForm()
{
    resize(548, 223);
    fontComboBox = new RecentFontComboBox(this);
    fontComboBox->setObjectName(QStringLiteral("fontComboBox"));
    fontComboBox->setMinimumWidth(160);
    sizeCombo = new FontSizeCombo(this);
    sizeCombo->setObjectName(QStringLiteral("sizeCombo"));
    boldButton = toolButton(this, "boldButton", 24, 24);
    italicButton = toolButton(this, "italicButton", 24, 24);
    underlineButton = toolButton(this, "underlineButton", 24, 24);
    overlineButton = toolButton(this, "overlineButton", 24, 24);
    strikeoutButton = toolButton(this, "strikeoutButton", 24, 24);
    normalButton = toolButton(this, "normalButton", 24, 24);
    superButton = toolButton(this, "superButton", 24, 24);
    subButton = toolButton(this, "subButton", 24, 24);
    altfontButton = toolButton(this, "altfontButton", 24, 24);
    leftButton = toolButton(this, "leftButton", 24, 26);
    centerButton = toolButton(this, "centerButton", 24, 26);
    rightButton = toolButton(this, "rightButton", 24, 26);
    rotationCombo = new QComboBox(this);
    rotationCombo->setObjectName(QStringLiteral("rotationCombo"));
    rotationCombo->setMinimumWidth(90);
    colorWell = new PlotColorWell(this);
    colorWell->setObjectName(QStringLiteral("colorWell"));
    colorWell->setFixedSize(48, 26);
    colorWell->setStyleSheet(QStringLiteral("border: 0"));
    labelEdit = new QTextEdit(this);
    labelEdit->setObjectName(QStringLiteral("labelEdit"));
    labelEdit->setAcceptDrops(false);
    eraseBackground = new QCheckBox(QStringLiteral("Erase Background"), this);
    eraseBackground->setObjectName(QStringLiteral("eraseBackground"));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    connect(buttonBox, &QDialogButtonBox::accepted, this, &LabelEditor::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &LabelEditor::reject);

    auto *top = new QHBoxLayout;
    top->setSpacing(2);
    top->addWidget(fontComboBox);
    top->addWidget(sizeCombo);
    for (QToolButton *b : {boldButton, italicButton, underlineButton, overlineButton, strikeoutButton})
        top->addWidget(b);
    top->addSpacing(8);
    for (QToolButton *b : {normalButton, superButton, subButton, altfontButton})
        top->addWidget(b);
    top->addSpacing(8);
    for (QToolButton *b : {leftButton, centerButton, rightButton})
        top->addWidget(b);
    top->addStretch(1);
    top->addWidget(rotationCombo);
    top->addWidget(colorWell);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(eraseBackground);
    bottom->addStretch(1);
    bottom->addWidget(buttonBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(labelEdit, 1);
    layout->addLayout(bottom);
}

// The ids for off and on come in that order, and the last argument picks between them.
void LabelEditor::setButtonIcon(QToolButton *button, int iconOff, int iconOn, bool on)
{
    button->setIcon(GetMPIcon(MPIcons::IconId(on ? iconOn : iconOff)));
}

// For a toggle, state points at the field holding the style, so the handlers read its value at the
// time of the event and not at connection. Escape buttons pass nullptr, which each read checks
// first.
void LabelEditor::connectButton(QToolButton *button, void (LabelEditor::*clicked)(), bool toggle, int iconOff,
                                int iconOn, const bool *state)
{
    setButtonIcon(button, iconOff, iconOn, state && *state);
    // While held, a style button shows the state a click would give and an
    // escape button its pressed picture.
    connect(button, &QToolButton::pressed, this, [=]() {
        setButtonIcon(button, iconOff, iconOn, toggle ? !(state && *state) : true);
    });
    // Qt emits released before clicked, so this first restores the old state and the click handler
    // then draws the new one. For bold that is off: press shows 50, release 49, and the click 50
    // again. If the pointer leaves the button before release, no click follows and the old picture
    // stays.
    connect(button, &QToolButton::released, this,
            [=]() { setButtonIcon(button, iconOff, iconOn, toggle && state && *state); });
    connect(button, &QToolButton::clicked, this, clicked);
}

// The text is loaded and its formats are read before any signal is connected, so loading can't run
// the change handlers. The controls get their values last, under the updating flag.
void LabelEditor::init()
{
    initLabelEdit();
    setTextEditAlignment();
    getCurrentValues(labelEdit->textCursor());
    eraseBackground->setChecked(eraseFlag);
    // The clamp only chooses a row that exists: -1 shows row 0 and 7 shows row 3. The signal isn't
    // connected yet, so rotationChoice keeps its value.
    rotationCombo->setCurrentIndex(qBound(0, rotationChoice, 3));
    colorWell->setColorPallet(colors);
    colorWell->setEnabled(colorEnabled);
    // The escape buttons insert text at the cursor, which has no place in the read-only view of
    // several labels.
    if (!singleLabel)
        for (QToolButton *b : {normalButton, superButton, subButton, altfontButton})
            b->setEnabled(false);

    connect(fontComboBox, &RecentFontComboBox::currentFontFamilyChanged, this, &LabelEditor::FontFamilyChanged);
    connect(sizeCombo, &FontSizeCombo::fontSizeChanged, this, &LabelEditor::FontSizeChanged);
    connect(colorWell, &PlotColorWell::colorValueChanged, this, &LabelEditor::FontColorChanged);
    connect(rotationCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LabelEditor::RotationChanged);
    // Must keep the order of styleButtons, since both are walked with the same index below.
    void (LabelEditor::*styleSlots[])() = {&LabelEditor::BoldStyleButtonClicked, &LabelEditor::ItalicStyleButtonClicked,
                                           &LabelEditor::UnderlineStyleButtonClicked,
                                           &LabelEditor::OverlineStyleButtonClicked,
                                           &LabelEditor::StrikeoutStyleButtonClicked};
    const QVector<StyleButton> styles = styleButtons();
    for (int i = 0; i < styles.size(); ++i)
        connectButton(styles[i].button, styleSlots[i], true, styles[i].icon, styles[i].icon + 1, styles[i].value);
    connectButton(normalButton, &LabelEditor::NormalButtonClicked, false, NormalIcon, NormalIcon + 1, nullptr);
    connectButton(superButton, &LabelEditor::SuperButtonClicked, false, SuperIcon, SuperIcon + 1, nullptr);
    connectButton(subButton, &LabelEditor::SubButtonClicked, false, SubIcon, SubIcon + 1, nullptr);
    connectButton(altfontButton, &LabelEditor::AltFontButtonClicked, false, AltFontIcon, AltFontIcon + 1, nullptr);
    const struct {
        QToolButton *button;
        void (LabelEditor::*clicked)();
        int off, on;
    } aligns[] = {{leftButton, &LabelEditor::AlignLeftButtonClicked, AlignLeftOff, AlignLeftOn},
                  {centerButton, &LabelEditor::AlignCenterButtonClicked, AlignCenterOff, AlignCenterOn},
                  {rightButton, &LabelEditor::AlignRightButtonClicked, AlignRightOff, AlignRightOn}};
    for (const auto &align : aligns) {
        QToolButton *button = align.button;
        const int off = align.off, on = align.on;
        // Pressing one button clears all three pictures first, so the old choice doesn't stay lit
        // beside the new one. Release redraws from the flags, and the click that follows changes
        // them.
        connect(button, &QToolButton::pressed, this, [=]() {
            setAllAlignButtonIconsOff();
            setButtonIcon(button, off, on, true);
        });
        connect(button, &QToolButton::released, this, &LabelEditor::setAllAlignButtonIcons);
        connect(button, &QToolButton::clicked, this, align.clicked);
    }
    connect(labelEdit, &QTextEdit::selectionChanged, this, &LabelEditor::selectionChanged);
    connect(labelEdit, &QTextEdit::cursorPositionChanged, this, &LabelEditor::currentPositionChanged);
    connect(labelEdit, &QTextEdit::textChanged, this, &LabelEditor::receiveTextChanged);
    setControlValues();
    labelEdit->setFocus();
}

// Counterpart of the conversion in getEditorContents: the run's colour index becomes a real colour
// here and is mapped back to an index there.
QTextCharFormat LabelEditor::formatOf(const MPStyleRun &run) const
{
    QTextCharFormat format;
    format.setFont(run.font);
    format.setForeground(QBrush(getColor(colors, run.color, MP::BlackColor), Qt::SolidPattern));
    return format;
}

// Inserts the runs one after another, each in its own format. A line feed inside a run starts a
// new paragraph in the document, which getEditorContents later turns back into a line feed.
void LabelEditor::initLabelEdit()
{
    updating = true;
    labelEdit->clear();
    QTextCursor cursor(labelEdit->document());
    cursor.movePosition(QTextCursor::Start);
    if (label.getRunCount() > 0) {
        // Sets the font and format from the first run even if its text is empty, so that typing
        // into an empty label starts in the label's own style.
        labelEdit->document()->setDefaultFont(label.getStyleRun(0).font);
        cursor.setCharFormat(formatOf(label.getStyleRun(0)));
    }
    for (int i = 0; i < label.getRunCount(); ++i) {
        MPStyleRun run;
        const QString piece = label.getLabelRun(i, run);
        cursor.setCharFormat(formatOf(run));
        cursor.insertText(piece);
        saveCurrentFormat(run.font, getColor(colors, run.color, MP::BlackColor), i == 0);
    }
    labelEdit->setTextCursor(cursor);
    // Several labels are shown as a preview: no typing, no selecting by mouse or keyboard, a thick
    // frame and an arrow cursor.
    if (!singleLabel) {
        labelEdit->setReadOnly(true);
        labelEdit->setTextInteractionFlags(Qt::NoTextInteraction);
        labelEdit->setFrameStyle(QFrame::Box | QFrame::Plain);
        labelEdit->setLineWidth(3);
        labelEdit->viewport()->setCursor(Qt::ArrowCursor);
    }
    if (!labelEdit->document()->isEmpty())
        labelEdit->selectAll();
    // Records the initial select-all, so that selectionChanged compares against it and not against
    // an unset state.
    saveSelectionState(labelEdit->textCursor());
    updating = false;
}

// Reduces a font to the attributes a label keeps, so that fonts differing only in other properties
// compare equal and their runs can be joined.
QFont LabelEditor::duplicateFont(const QFont &font)
{
    // pointSize() is -1 for a font sized in pixels; such a font becomes 12 points.
    QFont clean(font.family(), font.pointSize() > 0 ? font.pointSize() : 12);
    // Weights collapse to two values, split at the same place as in saveCurrentFormat: 57 becomes
    // 50 and 63 becomes 75. Oblique likewise becomes italic in the next line.
    clean.setWeight(font.weight() >= 58 ? 75 : 50);
    clean.setStyle(font.style() != QFont::StyleNormal ? QFont::StyleItalic : QFont::StyleNormal);
    clean.setUnderline(font.underline());
    clean.setOverline(font.overline());
    clean.setStrikeOut(font.strikeOut());
    return clean;
}

// Rebuilds the label from the document and writes the other results. Only accept calls it, so a
// cancelled dialog changes none of them.
void LabelEditor::getEditorContents()
{
    // Copied before clear() removes it; it is needed again at the end if the document holds no
    // text.
    const MPStyleRun firstRun = label.getStyleRun(0);
    label.clear();
    rotation = rotationChoice;
    eraseFlag = eraseBackground->isChecked();
    // Takes the alignment from the current paragraph. That stands for the whole text, because
    // setTextEditAlignment applies one alignment to all paragraphs.
    getEditorAlignmentState();
    justification = alignRight ? 1 : (alignCenter ? 2 : 0);
    const QTextDocument *document = labelEdit->document();
    // Paragraphs are walked in order, and each fragment is a stretch of text in one format. For
    // "ab" and "cd" on two lines in the same format, "ab" opens a run, the line feed is added, and
    // "cd" joins that run, giving one run "ab\ncd".
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const MPStyleRun run(duplicateFont(format.font()),
                                 short(mapColorToIndex(colors, format.foreground().color(), MP::BlackColor)), 0);
            // A fragment that continues the last run's format after a line
            // break stays in that run.
            if (label.getRunCount() > 0 && label.getStyleRuns().last().font == run.font
                && label.getStyleRuns().last().color == run.color)
                label.addText(fragment.text());
            else
                label.addTextRun(fragment.text(), run);
        }
        // Line feeds go between paragraphs only, so the last one adds none.
        if (block.next().isValid())
            label.addText(QStringLiteral("\n"));
    }
    // An emptied label still gets one run with no text, which keeps the style of its former first
    // run for later editing.
    if (label.getRunCount() == 0)
        label.addTextRun(QString(), firstRun);
}

// The results are written before the base class ends the dialog, so they are ready when run
// returns. Geometry is remembered here only, not on cancel.
void LabelEditor::accept()
{
    getEditorContents();
    m_geometry = saveGeometry();
    QDialog::accept();
}

void LabelEditor::reject()
{
    QDialog::reject();
}

// Applies just the properties set in the format and leaves the rest of the text's formatting as it
// is. The updating flag holds back the text and cursor handlers, which would re-read the document
// in the middle of the change. The flag is a plain bool cleared at the end, so don't call this
// from inside another section that sets it.
void LabelEditor::mergeFormatChange(const QTextCharFormat &format)
{
    updating = true;
    if (singleLabel) {
        // The selection, or the format of what is typed next.
        labelEdit->mergeCurrentCharFormat(format);
    } else {
        // A separate cursor covers the whole document without touching the editor's own, and the
        // edit block makes the change a single undo step.
        QTextCursor cursor(labelEdit->document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(format);
        cursor.endEditBlock();
    }
    updating = false;
}

void LabelEditor::FontChanged(const QFont &font)
{
    FontFamilyChanged(font.family());
}

// Does nothing while setControlValues is filling the combo; otherwise merely showing a family
// would write it into the text. The size, colour and rotation handlers have the same guard.
void LabelEditor::FontFamilyChanged(const QString &family)
{
    if (updating)
        return;
    fontFamily = family;
    familyUniform = true;
    QTextCharFormat format;
    format.setFontFamily(family);
    mergeFormatChange(format);
}

void LabelEditor::FontSizeChanged(int size)
{
    // A size of -1 is what setControlValues shows for mixed sizes and must not reach the text.
    if (updating || size == -1)
        return;
    fontSize = size;
    sizeUniform = true;
    QTextCharFormat format;
    format.setFontPointSize(size);
    mergeFormatChange(format);
}

void LabelEditor::FontColorChanged(int index)
{
    if (updating)
        return;
    colorIndex = index;
    colorUniform = true;
    QTextCharFormat format;
    format.setForeground(QBrush(getColor(colors, index, MP::BlackColor), Qt::SolidPattern));
    mergeFormatChange(format);
}

// Only remembers the choice; the text in the editor isn't turned, and the value is handed over on
// accept.
void LabelEditor::RotationChanged(int index)
{
    if (updating)
        return;
    rotationChoice = index;
}

// One row per style: its button, its first icon id, pointers to the value and uniform fields, and
// the function that writes the value into a format. The list is built anew on each call, but the
// pointers lead to the same fields. The row order is fixed by the indexes 0 to 4 in the click
// handlers and by styleSlots in init.
QVector<LabelEditor::StyleButton> LabelEditor::styleButtons()
{
    return {
        {boldButton, BoldIcon, &bold, &boldUniform,
         [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? 75 : 50); }},
        {italicButton, ItalicIcon, &italic, &italicUniform, [](QTextCharFormat &f, bool on) { f.setFontItalic(on); }},
        {underlineButton, UnderlineIcon, &underline, &underlineUniform,
         [](QTextCharFormat &f, bool on) {
             f.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
         }},
        {overlineButton, OverlineIcon, &overline, &overlineUniform,
         [](QTextCharFormat &f, bool on) { f.setFontOverline(on); }},
        {strikeoutButton, StrikeoutIcon, &strikeout, &strikeoutUniform,
         [](QTextCharFormat &f, bool on) { f.setFontStrikeOut(on); }},
    };
}

// Flips the stored value, which for a mixed selection is that of its first character: if that one
// isn't bold, the whole selection becomes bold. The style is uniform afterwards.
void LabelEditor::toggleStyle(int which)
{
    const StyleButton style = styleButtons().at(which);
    *style.value = !*style.value;
    *style.uniform = true;
    // Needed for the keyboard shortcuts, which come here without the button's press and release
    // signals.
    setButtonIcon(style.button, style.icon, style.icon + 1, *style.value);
    QTextCharFormat format;
    style.apply(format, *style.value);
    mergeFormatChange(format);
}

void LabelEditor::BoldStyleButtonClicked()
{
    toggleStyle(0);
}

void LabelEditor::ItalicStyleButtonClicked()
{
    toggleStyle(1);
}

void LabelEditor::UnderlineStyleButtonClicked()
{
    toggleStyle(2);
}

void LabelEditor::OverlineStyleButtonClicked()
{
    toggleStyle(3);
}

void LabelEditor::StrikeoutStyleButtonClicked()
{
    toggleStyle(4);
}

// Collects all five styles in one format and merges it once. Family, size, colour and alignment
// are left as they are.
void LabelEditor::PlainStyleClicked()
{
    QTextCharFormat format;
    for (const StyleButton &style : styleButtons()) {
        *style.value = false;
        *style.uniform = true;
        setButtonIcon(style.button, style.icon, style.icon + 1, false);
        style.apply(format, false);
    }
    mergeFormatChange(format);
}

// Choosing the current alignment again is ignored, which avoids a pointless document edit. The
// flags are set before the two calls at the end, since both read them.
void LabelEditor::chooseAlignment(Alignment alignment)
{
    const bool already = (alignment == Alignment::Left && alignLeft) || (alignment == Alignment::Center && alignCenter)
                         || (alignment == Alignment::Right && alignRight);
    if (already)
        return;
    alignLeft = alignment == Alignment::Left;
    alignCenter = alignment == Alignment::Center;
    alignRight = alignment == Alignment::Right;
    setAllAlignButtonIcons();
    setTextEditAlignment();
}

void LabelEditor::AlignLeftButtonClicked()
{
    chooseAlignment(Alignment::Left);
}

void LabelEditor::AlignCenterButtonClicked()
{
    chooseAlignment(Alignment::Center);
}

void LabelEditor::AlignRightButtonClicked()
{
    chooseAlignment(Alignment::Right);
}

// Aligns all paragraphs through a separate cursor, then puts the editor's caret and selection
// back.
void LabelEditor::setTextEditAlignment()
{
    updating = true;
    const QTextCursor before = labelEdit->textCursor();
    QTextCursor cursor(labelEdit->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    // AlignAbsolute keeps left and right literal; without it Qt mirrors them in right-to-left
    // paragraphs.
    format.setAlignment(alignRight ? (Qt::AlignRight | Qt::AlignAbsolute)
                                   : (alignCenter ? Qt::AlignHCenter : (Qt::AlignLeft | Qt::AlignAbsolute)));
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
    labelEdit->setTextCursor(before);
    updating = false;
}

void LabelEditor::getEditorAlignmentState()
{
    const Qt::Alignment alignment = labelEdit->alignment();
    alignRight = alignment.testFlag(Qt::AlignRight);
    alignCenter = !alignRight && alignment.testFlag(Qt::AlignHCenter);
    alignLeft = !alignRight && !alignCenter;
}

// Puts the escape before the selection and a literal backslash and n, not a line feed, after it.
// With no selection only the escape is inserted, and what is typed next follows it. The updating
// flag stays clear, so the text handler refreshes the controls.
void LabelEditor::insertEscapePair(const QString &escape)
{
    QTextCursor cursor = labelEdit->textCursor();
    if (!cursor.hasSelection()) {
        cursor.insertText(escape);
        labelEdit->setTextCursor(cursor);
        return;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    cursor.beginEditBlock();
    cursor.setPosition(end);
    cursor.insertText(QStringLiteral("\\n"));
    cursor.setPosition(start);
    cursor.insertText(escape);
    cursor.endEditBlock();
    cursor.setPosition(start);
    // The two escapes add two characters each, hence end + 4: in the example the new selection
    // runs from 1 to 6 and includes both.
    cursor.setPosition(end + 4, QTextCursor::KeepAnchor);
    labelEdit->setTextCursor(cursor);
}

void LabelEditor::SuperButtonClicked()
{
    insertEscapePair(QStringLiteral("\\u"));
}

void LabelEditor::SubButtonClicked()
{
    insertEscapePair(QStringLiteral("\\d"));
}

void LabelEditor::AltFontButtonClicked()
{
    insertEscapePair(QStringLiteral("\\f"));
}

// Moving the cursor to the start of the selection drops the selection, so the escape is inserted
// there and replaces nothing.
void LabelEditor::NormalButtonClicked()
{
    QTextCursor cursor = labelEdit->textCursor();
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(QStringLiteral("\\n"));
    labelEdit->setTextCursor(cursor);
}

// Reads the format at the caret, or that of each selected character in turn, into the value and
// uniform fields.
void LabelEditor::getCurrentValues(const QTextCursor &cursor)
{
    if (!cursor.hasSelection()) {
        const QTextCharFormat format = cursor.charFormat();
        saveCurrentFormat(format.font(), format.foreground().color(), true);
        return;
    }
    QTextCursor reader(labelEdit->document());
    for (int position = cursor.selectionStart(); position < cursor.selectionEnd(); ++position) {
        // A cursor reports the format of the character before it, so the character at position is
        // read from position + 1. A selection from 3 to 5 is read at 4 and 5.
        reader.setPosition(position + 1);
        const QTextCharFormat format = reader.charFormat();
        saveCurrentFormat(format.font(), format.foreground().color(), position == cursor.selectionStart());
    }
}

// The first call stores the values and marks them all uniform. Later calls keep those values and
// can only clear the uniform flags: sizes 12, 12 and 14 leave fontSize at 12 and sizeUniform
// false.
void LabelEditor::saveCurrentFormat(const QFont &font, const QColor &color, bool first)
{
    const bool fontBold = font.weight() > 57;
    const bool fontItalic = font.style() != QFont::StyleNormal;
    // Colours are compared by palette index, so two colours that map to the same index count as
    // one.
    const int index = mapColorToIndex(colors, color, MP::BlackColor);
    if (first) {
        familyUniform = sizeUniform = colorUniform = boldUniform = underlineUniform = italicUniform =
            overlineUniform = strikeoutUniform = true;
        fontFamily = font.family();
        fontSize = font.pointSize();
        bold = fontBold;
        italic = fontItalic;
        underline = font.underline();
        overline = font.overline();
        strikeout = font.strikeOut();
        colorIndex = index;
        return;
    }
    familyUniform = familyUniform && fontFamily == font.family();
    sizeUniform = sizeUniform && fontSize == font.pointSize();
    boldUniform = boldUniform && bold == fontBold;
    italicUniform = italicUniform && italic == fontItalic;
    underlineUniform = underlineUniform && underline == font.underline();
    overlineUniform = overlineUniform && overline == font.overline();
    strikeoutUniform = strikeoutUniform && strikeout == font.strikeOut();
    colorUniform = colorUniform && colorIndex == index;
}

// Shows the fields on the controls with updating set, so that the signals this causes aren't taken
// for user input. Mixed values show as no family, size -1 and an unlit style button.
void LabelEditor::setControlValues()
{
    updating = true;
    if (familyUniform)
        fontComboBox->setCurrentFontFamily(fontFamily);
    else
        fontComboBox->setCurrentIndex(-1);
    sizeCombo->setFontSize(sizeUniform ? fontSize : -1);
    colorWell->initValues(colorIndex, colorUniform);
    for (const StyleButton &style : styleButtons())
        setButtonIcon(style.button, style.icon, style.icon + 1, *style.value && *style.uniform);
    setAllAlignButtonIcons();
    updating = false;
}

void LabelEditor::setAllAlignButtonIcons()
{
    setButtonIcon(leftButton, AlignLeftOff, AlignLeftOn, alignLeft);
    setButtonIcon(centerButton, AlignCenterOff, AlignCenterOn, alignCenter);
    setButtonIcon(rightButton, AlignRightOff, AlignRightOn, alignRight);
}

void LabelEditor::setAllAlignButtonIconsOff()
{
    setButtonIcon(leftButton, AlignLeftOff, AlignLeftOn, false);
    setButtonIcon(centerButton, AlignCenterOff, AlignCenterOn, false);
    setButtonIcon(rightButton, AlignRightOff, AlignRightOn, false);
}

void LabelEditor::saveSelectionState(const QTextCursor &cursor)
{
    hadSelection = cursor.hasSelection();
    selectionLength = cursor.selectionEnd() - cursor.selectionStart();
}

// Handles a bare caret only; a cursor move that leaves a selection is left to selectionChanged.
void LabelEditor::currentPositionChanged()
{
    if (updating || labelEdit->textCursor().hasSelection())
        return;
    getCurrentValues(labelEdit->textCursor());
    getEditorAlignmentState();
    setControlValues();
}

void LabelEditor::selectionChanged()
{
    if (updating)
        return;
    const QTextCursor cursor = labelEdit->textCursor();
    const int length = cursor.selectionEnd() - cursor.selectionStart();
    // Reading formats walks the selection character by character, so it is done only when the
    // presence or length of the selection differs from what was last saved.
    if (cursor.hasSelection() == hadSelection && length == selectionLength)
        return;
    saveSelectionState(cursor);
    getCurrentValues(cursor);
    getEditorAlignmentState();
    setControlValues();
}

// Unlike currentPositionChanged, this also runs with a selection, since an edit such as undo can
// change formats inside it.
void LabelEditor::receiveTextChanged()
{
    if (updating)
        return;
    getCurrentValues(labelEdit->textCursor());
    getEditorAlignmentState();
    setControlValues();
}

// Returning true consumes the event; passing it to the base class lets the widget handle it as
// usual.
bool LabelEditor::eventFilter(QObject *watched, QEvent *event)
{
    const bool ours = watched == fontComboBox || watched == sizeCombo || watched == rotationCombo
                      || watched == labelEdit;
    if (!ours)
        return QDialog::eventFilter(watched, event);
    // Keeps the wheel from changing a combo's choice while the pointer is over it.
    if (event->type() == QEvent::Wheel)
        return true;
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers().testFlag(Qt::ControlModifier)) {
        // The place in this list is the rotation row: Ctrl+0 picks row 0, Ctrl+9 row 1, Ctrl+8 row
        // 2 and Ctrl+7 row 3. Setting the row reaches rotationChoice through RotationChanged.
        const int rotationKeys[] = {Qt::Key_0, Qt::Key_9, Qt::Key_8, Qt::Key_7};
        for (int code = 0; code < 4; ++code)
            if (key->key() == rotationKeys[code]) {
                if (!updating)
                    rotationCombo->setCurrentIndex(code);
                return true;
            }
        switch (key->key()) {
        case Qt::Key_B:
            BoldStyleButtonClicked();
            return true;
        case Qt::Key_I:
            ItalicStyleButtonClicked();
            return true;
        case Qt::Key_P:
            PlainStyleClicked();
            return true;
        case Qt::Key_U:
            // The shortcut follows the button's enabled state, but the key is consumed either way,
            // so it doesn't reach the widget. The other three escape keys work alike.
            if (superButton->isEnabled())
                SuperButtonClicked();
            return true;
        case Qt::Key_D:
            if (subButton->isEnabled())
                SubButtonClicked();
            return true;
        case Qt::Key_F:
            if (altfontButton->isEnabled())
                AltFontButtonClicked();
            return true;
        case Qt::Key_N:
            if (normalButton->isEnabled())
                NormalButtonClicked();
            return true;
        case Qt::Key_L:
            AlignLeftButtonClicked();
            return true;
        case Qt::Key_M:
            AlignCenterButtonClicked();
            return true;
        case Qt::Key_R:
            AlignRightButtonClicked();
            return true;
        default:
            // Other Ctrl keys, such as those for copy and paste, go on to the widget. This branch
            // returns in each case, so Ctrl with the keypad's Enter doesn't accept the dialog.
            return QDialog::eventFilter(watched, event);
        }
    }
    // Plain Return is passed on, so it starts a new line in the text. Keypad Enter and
    // Shift+Return close the dialog; left to the text editor, Shift+Return would insert a line
    // separator.
    const bool keypadEnter = key->key() == Qt::Key_Enter;
    const bool shiftReturn = key->key() == Qt::Key_Return && key->modifiers().testFlag(Qt::ShiftModifier);
    if (keypadEnter || shiftReturn) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
