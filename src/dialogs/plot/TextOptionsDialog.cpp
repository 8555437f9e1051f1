/*
 * Edits a copy of a plot's label options and of its text attributes, which are stored per label
 * kind. The kind boxes choose which kinds the pickers act on, and a pick is written to the checked
 * kinds and flagged in their change masks. After a change of selection the pickers are reloaded
 * from the working copy, with the updating flag raised so that reloading is not mistaken for a
 * pick. The settings themselves change only on OK, which also works out the rebuild value. The run
 * function wraps this in a request and passes masks and mode back only when the dialog was
 * accepted.
 */
#include "dialogs/plot/TextOptionsDialog.h"

#include "shell/DataDialogRunner.h"
#include "dialogs/plot/OkCancelBox.h"
#include "shell/ProgramSettings.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/canvas/Plot.h"
#include "plot/settings/DefaultPlotSettings.h"
#include "plot/settings/PlotSettings.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/FontSizeCombo.h"
#include "widgets/controls/FontStyleCombo.h"
#include "widgets/controls/RecentFontComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <QColor>
#include <QVector>
#include <functional>

// Holds the checked kinds from one opening to the next within a run of the program. The
// initializer sets element 0 only; the other elements start false.
bool TextOptionsDialog::m_initialSelection[KindCount] = {true};
// Stays empty until the first OK, so the first opening uses the size the layout gives.
QByteArray TextOptionsDialog::m_geometry;

namespace
{

// A percent field: a whole number, clamped to 0 .. 500; anything else is 0.
double readPercent(const QLineEdit *edit)
{
    // Text that is not a whole number fails the conversion and counts as 0. So "650" gives 5.0,
    // "-20" gives 0 and "12.5" also gives 0, because toInt refuses a decimal point.
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok, 10);
    return (ok ? std::clamp(value, 0, 500) : 0) / 100.0;
}

// Builds one line of label, entry and percent sign in grid columns 0 to 2. The caller keeps the
// returned pointer, while the parent widget owns the entry.
QLineEdit *percentRow(QGridLayout *grid, int row, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setMaximumWidth(60);
    grid->addWidget(new QLabel(text, parent), row, 0, Qt::AlignRight);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), parent), row, 2);
    return edit;
}

} // namespace

void TextOptionsDialog::resetInitialSelection()
{
    std::fill(std::begin(m_initialSelection), std::end(m_initialSelection), false);
    m_initialSelection[0] = true;
}

// The settings, masks and mode are held by reference, so the caller's objects must outlive the
// dialog. Options and attributes are copied, which lets Cancel drop the edits without undoing
// anything.
TextOptionsDialog::TextOptionsDialog(PlotSettings &s, const QVector<QColor> &colors, QVector<int> &masks, int &mode,
                                     QWidget *parent)
    : QDialog(parent), settings(s), colorList(colors), changeMasks(masks), rebuildMode(mode),
      workingOptions(s.labelOptions), workingAttributes(s.labelAttributes)
{
    setWindowTitle(tr("Text Label Options"));
    // The loops index this list with kinds 0 to 10, so it must have exactly KindCount entries even
    // if the settings came with fewer. It also makes the read of entry 0 below valid.
    workingAttributes.resize(KindCount);
    commonAttributes = workingAttributes.at(0);

    auto *top = new QHBoxLayout;
    // The sub/superscript column.
    auto *left = new QGridLayout;
    superEdit = percentRow(left, 0, tr("Superscript Offset:"), this);
    subEdit = percentRow(left, 1, tr("Subscript Offset:"), this);
    subSupSizeEdit = percentRow(left, 2, tr("Sub/Super Size:"), this);
    left->addWidget(new QLabel(tr("Alternate Font:"), this), 3, 0, Qt::AlignRight);
    altFontCombo = new RecentFontComboBox(this);
    altFontCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    left->addWidget(altFontCombo, 3, 1, 1, 2);
    linkTextCheckBox = new QCheckBox(tr("Link Text To Variable Color"), this);
    left->addWidget(linkTextCheckBox, 4, 0, 1, 3);
    left->setRowStretch(5, 1);
    top->addLayout(left);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    top->addWidget(line);

    // The kind boxes, in the order the user reads them.
    auto *kinds = new QVBoxLayout;
    // A box is stored under its kind number and not its place in this list: Plot Titles is shown
    // third but becomes kindBoxes[8]. Kind 6 has no row here, so its pointer stays null and code
    // that uses the boxes has to test for that.
    const struct {
        int kind;
        QString text;
    } kindTexts[] = {{0, tr("Standard Labels")}, {1, tr("Legends")},        {8, tr("Plot Titles")},
                     {4, tr("Equation Labels")}, {9, tr("Value Labels")},   {3, tr("X Axis Labels")},
                     {2, tr("Y Axis Labels")},   {10, tr("X2 Axis Labels")}, {5, tr("Y2 Axis Labels")},
                     {7, tr("Y2 Legend")}};
    for (const auto &k : kindTexts) {
        kindBoxes[k.kind] = new QCheckBox(k.text, this);
        kinds->addWidget(kindBoxes[k.kind]);
    }
    kinds->addStretch();
    top->addLayout(kinds);

    // The attribute column.
    auto *form = new QFormLayout;
    fontComboBox = new RecentFontComboBox(this);
    fontComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fontComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sizeComboBox = new FontSizeCombo(this);
    styleCombobox = new FontStyleCombo(this);
    colorComboBox = new ColorCombo(this);
    justificationComboBox = new QComboBox(this);
    // The item index is the stored justification value, so the order is fixed: 0 left, 1 right, 2
    // center.
    justificationComboBox->addItems({tr("Left"), tr("Right"), tr("Center")});
    rotationComboBox = new QComboBox(this);
    // Rotation is stored as the index, in quarter turns: picking 270 stores 3, not 270.
    rotationComboBox->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"),
                                QStringLiteral("270")});
    eraseBackgroundCheckBox = new QCheckBox(tr("Erase Background"), this);
    form->addRow(tr("Font:"), fontComboBox);
    form->addRow(tr("Size:"), sizeComboBox);
    form->addRow(tr("Style:"), styleCombobox);
    form->addRow(tr("Color:"), colorComboBox);
    form->addRow(tr("Justification:"), justificationComboBox);
    form->addRow(tr("Rotation:"), rotationComboBox);
    form->addRow(QString(), eraseBackgroundCheckBox);
    top->addLayout(form);

    auto *bottom = new QHBoxLayout;
    defaultsButton = new QPushButton(tr("Defaults"), this);
    selectAllLabelsButton = new QPushButton(tr("Select All Label Types"), this);
    // Push buttons in a dialog are auto-default, so Enter could press one that has the focus.
    // Turning this off keeps Enter from resetting or selecting by accident.
    defaultsButton->setAutoDefault(false);
    selectAllLabelsButton->setAutoDefault(false);
    auto *box = okCancelBox(this);
    bottom->addWidget(defaultsButton);
    bottom->addWidget(selectAllLabelsButton);
    bottom->addStretch();
    bottom->addWidget(box);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);

    // The filter drops wheel events, so scrolling with the pointer over a combo cannot change an
    // attribute unnoticed.
    for (QComboBox *combo : std::initializer_list<QComboBox *>{altFontCombo, fontComboBox, sizeComboBox, styleCombobox,
                                                               colorComboBox, justificationComboBox, rotationComboBox})
        combo->installEventFilter(this);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    // Gives the caller's list one zero mask per kind, whatever it held before. Picks then set bits
    // in it at once, also before OK, so a caller must ignore the masks after Cancel.
    changeMasks.fill(0, KindCount);
    init();
    superEdit->setFocus();
}

TextOptionsDialog::~TextOptionsDialog() = default;

bool TextOptionsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel)
        return true;
    return QDialog::eventFilter(watched, event);
}

// Fills the controls first and connects them afterwards. In the other order, showing the stored
// values would run the handlers and could mark attributes as changed that the user never touched.
void TextOptionsDialog::init()
{
    for (int k = 0; k < KindCount; ++k) {
        // The test of the box pointer keeps kind 6 unselected whatever the remembered selection
        // holds, so picks never reach a kind the user cannot see.
        selectedKinds[k] = kindBoxes[k] && m_initialSelection[k];
        if (kindBoxes[k])
            kindBoxes[k]->setChecked(selectedKinds[k]);
    }
    colorComboBox->setColorList(colorList);
    setAllLabelControls();
    setSubSuperValues();
    linkTextCheckBox->setChecked(workingOptions.linkTextToVariableColor);
    altFontCombo->setCurrentFontFamily(workingOptions.alternateFont);

    // The two option controls write straight to the working options and set no mask bit; accept
    // finds such changes by comparing with the old options.
    connect(altFontCombo, &RecentFontComboBox::currentFontFamilyChanged, this, [this](const QString &family) {
        if (!updating && !family.isEmpty())
            workingOptions.alternateFont = family;
    });
    connect(linkTextCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (!updating)
            workingOptions.linkTextToVariableColor = on;
    });
    connect(defaultsButton, &QPushButton::clicked, this, &TextOptionsDialog::doSetDefaultsClicked);
    connect(selectAllLabelsButton, &QPushButton::clicked, this, &TextOptionsDialog::doSelectAllClicked);
    for (int k = 0; k < KindCount; ++k)
        if (kindBoxes[k])
            connect(kindBoxes[k], &QCheckBox::toggled, this, [this, k](bool on) { doKindChanged(k, on); });

    connect(fontComboBox, &RecentFontComboBox::currentFontFamilyChanged, this, [this](const QString &family) {
        // An empty family is what a cleared combo can report when the selected kinds differ, so it
        // must not be written as a font name.
        if (family.isEmpty())
            return;
        applyToSelected(FamilyBit, [&family](LAttributes &a) { a.family = family; });
        // A newly picked family may need a wider combo, as the combo sizes itself to its contents.
        // The dialog is left alone when the code itself sets the family.
        if (!updating)
            adjustSize();
    });
    connect(sizeComboBox, &FontSizeCombo::fontSizeChanged, this, [this](int size) {
        // A size of -1 stands for differing sizes and is not a value to store.
        if (size >= 0)
            applyToSelected(SizeBit, [size](LAttributes &a) { a.size = short(size); });
    });
    connect(styleCombobox, &FontStyleCombo::styleValueChanged, this, [this](short style) {
        if (style < 0 || updating)
            return;
        applyToSelected(StyleBit, [style](LAttributes &a) { a.style = style; });
        // By now applyToSelected has refreshed the common attributes, so the picker is loaded
        // again with the style that the selected kinds share. The color handler below does the
        // same.
        styleCombobox->initValues(commonAttributes.style, true);
    });
    connect(colorComboBox, &ColorCombo::currentColorChanged, this, [this](int color) {
        if (color < 0 || updating)
            return;
        applyToSelected(ColorBit, [color](LAttributes &a) { a.color = short(color); });
        colorComboBox->initValues(commonAttributes.color, true);
    });
    connect(justificationComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        // Index -1 means the selected kinds differ, so it is skipped here and in the rotation
        // handler.
        if (index >= 0)
            applyToSelected(AlignBit, [index](LAttributes &a) { a.justification = short(index); });
    });
    connect(rotationComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            applyToSelected(RotationBit, [index](LAttributes &a) { a.rotation = short(index); });
    });
    connect(eraseBackgroundCheckBox, &QCheckBox::toggled, this,
            [this](bool on) { applyToSelected(EraseBit, [on](LAttributes &a) { a.opaque = on; }); });
}

// The one way in which a single pick reaches the attributes. It runs the given write on each
// selected kind and adds the bit to that kind's mask: a size and then a color pick leave 2 | 8 =
// 10. Nothing happens while the controls are being loaded.
void TextOptionsDialog::applyToSelected(int bit, const std::function<void(LAttributes &)> &write)
{
    if (updating)
        return;
    for (int k = 0; k < KindCount; ++k) {
        if (!selectedKinds[k])
            continue;
        write(workingAttributes[k]);
        changeMasks[k] |= bit;
    }
    // The pick may have turned a differing attribute into a shared one, so the common flags are
    // worked out again.
    checkCommonAttributes();
}

// Takes the first selected kind as the model and clears an attribute's flag as soon as a later
// kind differs from it. With sizes 12, 12 and 10 the size flag ends false, while one selected kind
// leaves all flags true. With no kind selected the flags are false and commonAttributes keeps its
// earlier contents, so read a value only if its flag is set.
void TextOptionsDialog::checkCommonAttributes()
{
    selectedCount = int(std::count(std::begin(selectedKinds), std::end(selectedKinds), true));
    bool first = true;
    commonFont = commonSize = commonStyle = commonColor = commonJustification = commonRotation = commonErase =
        selectedCount > 0;
    for (int k = 0; k < KindCount; ++k) {
        if (!selectedKinds[k])
            continue;
        const LAttributes &a = workingAttributes.at(k);
        if (first) {
            commonAttributes = a;
            first = false;
            continue;
        }
        commonFont = commonFont && a.family == commonAttributes.family;
        commonSize = commonSize && a.size == commonAttributes.size;
        commonStyle = commonStyle && a.style == commonAttributes.style;
        commonColor = commonColor && a.color == commonAttributes.color;
        commonJustification = commonJustification && a.justification == commonAttributes.justification;
        commonRotation = commonRotation && a.rotation == commonAttributes.rotation;
        commonErase = commonErase && a.opaque == commonAttributes.opaque;
    }
}

// Shows the shared value of each attribute, or an empty picker where the selected kinds differ.
// The updating flag must be up throughout, since the setters emit the same signals as a user's
// pick and would write the shown values back.
void TextOptionsDialog::setAllLabelControls()
{
    checkCommonAttributes();
    updating = true;
    const bool any = selectedCount > 0;
    for (QWidget *w : std::initializer_list<QWidget *>{fontComboBox, sizeComboBox, styleCombobox, colorComboBox,
                                                       justificationComboBox, rotationComboBox,
                                                       eraseBackgroundCheckBox})
        w->setEnabled(any);
    const LAttributes &a = commonAttributes;
    if (commonFont)
        fontComboBox->setCurrentFontFamily(a.family);
    else
        fontComboBox->setCurrentIndex(-1);
    sizeComboBox->setFontSize(commonSize ? a.size : -1);
    if (commonStyle)
        styleCombobox->initValues(a.style, true);
    else
        styleCombobox->initValues(4096, false);
    if (commonColor)
        colorComboBox->initValues(a.color, true);
    else
        colorComboBox->initValues(-1, false);
    // The range test keeps a stored value without an item in the list from being used as an index;
    // such a value shows as no choice.
    justificationComboBox->setCurrentIndex(commonJustification && a.justification >= 0 && a.justification <= 2
                                               ? a.justification
                                               : -1);
    rotationComboBox->setCurrentIndex(commonRotation && a.rotation >= 0 && a.rotation <= 3 ? a.rotation : -1);
    // A two-state box cannot show a mixture, so differing kinds show it unchecked. Checking it
    // then sets the attribute for all selected kinds.
    eraseBackgroundCheckBox->setChecked(commonErase && a.opaque);
    updating = false;
}

void TextOptionsDialog::setSubSuperValues()
{
    // Rounds instead of truncating, because a fraction such as 0.29 times 100 comes out just below
    // 29 and would be shown as 28.
    auto show = [](QLineEdit *edit, double value) {
        edit->setText(QString::number(static_cast<int>(std::lround(value * 100.0))));
    };
    show(superEdit, workingOptions.superscriptOffset);
    show(subEdit, workingOptions.subscriptOffset);
    show(subSupSizeEdit, workingOptions.subSuperSize);
}

// Checking a kind only changes what the pickers show and act on; it sets no mask bit, so selection
// alone changes no label.
void TextOptionsDialog::doKindChanged(int kind, bool on)
{
    if (updating)
        return;
    selectedKinds[kind] = on;
    setAllLabelControls();
}

// Resets all kinds, checked or not and including kind 6, and gives each the mask 127 | 128 = 255.
// The settings still wait for OK.
void TextOptionsDialog::doSetDefaultsClicked()
{
    for (int k = 0; k < KindCount; ++k) {
        workingAttributes[k] = getDefaultLAttributes(k);
        changeMasks[k] = AllAttributes | ResetBit;
    }
    workingOptions = getDefaultLabelOptions();
    // Setting the combo runs its handler, which may store the family the combo reports. The copy
    // lets the default name be put back afterwards, even if the combo settled on another one.
    const QString alternate = workingOptions.alternateFont;
    linkTextCheckBox->setChecked(workingOptions.linkTextToVariableColor);
    altFontCombo->setCurrentFontFamily(alternate);
    workingOptions.alternateFont = alternate;
    setAllLabelControls();
    setSubSuperValues();
    if (auto *box = findChild<QDialogButtonBox *>())
        box->button(QDialogButtonBox::Ok)->setFocus();
}

void TextOptionsDialog::doSelectAllClicked()
{
    // Without the flag each box that becomes checked would reload all pickers through
    // doKindChanged. Here the selection is completed first and the pickers are loaded once.
    updating = true;
    for (int k = 0; k < KindCount; ++k) {
        selectedKinds[k] = kindBoxes[k] != nullptr;
        if (kindBoxes[k])
            kindBoxes[k]->setChecked(true);
    }
    updating = false;
    setAllLabelControls();
    if (auto *box = findChild<QDialogButtonBox *>())
        box->button(QDialogButtonBox::Ok)->setFocus();
}

// The percent entries are read only now, since they have no change handlers.
void TextOptionsDialog::accept()
{
    for (int k = 0; k < KindCount; ++k)
        if (kindBoxes[k])
            m_initialSelection[k] = selectedKinds[k];
    workingOptions.superscriptOffset = readPercent(superEdit);
    workingOptions.subscriptOffset = readPercent(subEdit);
    workingOptions.subSuperSize = readPercent(subSupSizeEdit);
    // This is a reference into the settings, so the comparisons and the choice of mode must come
    // before the settings are overwritten below.
    const LabelOptions &old = settings.labelOptions;
    const bool optionsChanged = workingOptions.superscriptOffset != old.superscriptOffset ||
                                workingOptions.subscriptOffset != old.subscriptOffset ||
                                workingOptions.subSuperSize != old.subSuperSize ||
                                workingOptions.alternateFont != old.alternateFont;
    // Newly linking text to the variable color gives 2 and outranks the other options, which give
    // 1. Changed label attributes alone leave 0, because the masks report them.
    int mode = 0;
    if (workingOptions.linkTextToVariableColor && !old.linkTextToVariableColor)
        mode = 2;
    else if (optionsChanged)
        mode = 1;
    settings.labelOptions = workingOptions;
    settings.labelAttributes = workingAttributes;
    rebuildMode = mode;
    m_geometry = saveGeometry();
    QDialog::accept();
}

bool runTextOptionsDialog(PlotOptionDialogs::Request &request)
{
    // Settings given in the request win over the plot's own; with neither there is nothing to edit
    // and the call fails.
    PlotSettings *target = request.settings ? request.settings : request.plot ? &request.plot->getPlotSettings() : nullptr;
    if (!target)
        return false;
    QVector<int> masks;
    int mode = 0;
    const QVector<QColor> colors = request.plot ? request.plot->getColorTable()
                                                  : GetDefaultColors();
    TextOptionsDialog dialog(*target, colors, masks, mode, request.parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    // Reached only after OK, so Cancel leaves the request's code and masks as they were.
    request.code = mode;
    if (request.labelMasks)
        *request.labelMasks = masks;
    return true;
}
