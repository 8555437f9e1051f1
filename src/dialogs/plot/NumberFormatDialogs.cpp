/*
 * Edits a label format in one of two dialogs, one for plain numbers and one for dates or relative
 * times. Each dialog copies the caller's format into workingFormat, sets its widgets from that
 * copy in init and assigns the copy back in accept, so Cancel leaves the caller's format
 * untouched. Combo items and stored codes are often numbered differently, and the static map
 * functions translate between them in both directions. The run functions at the end show a dialog
 * through the dialog runner and report whether it was accepted.
 */
#include "dialogs/plot/NumberFormatDialogs.h"

#include "shell/DataDialogRunner.h"
#include "dialogs/plot/OkCancelBox.h"
#include "core/ValueLists.h"
#include "plot/build/PlotOptionDialogs.h"
#include "widgets/pickers/PatternPickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

// One geometry per dialog class, shared by its instances. It is empty until the first OK, and
// Cancel does not update it.
QByteArray NumberFormatDouble::m_geometry;
QByteArray NumberFormatDate::m_geometry;

namespace
{

// Indexed by combo item, holding the stored code; a search for the value gives the way back.
const int formatCodes[4] = {2, 1, 0, 3};
// Slot i belongs to notation item i + 1, because item 0 means that none of these bits is set.
const short notationBits[4] = {LabelFormat::TimesTenSpaced, LabelFormat::TimesTen, LabelFormat::LowerE,
                               LabelFormat::UpperE};

// Works through the standard item model that a QComboBox has by default; with another model, or
// without such an item, nothing happens.
void setItemEnabled(QComboBox *combo, int item, bool on)
{
    if (auto *model = qobject_cast<QStandardItemModel *>(combo->model()))
        if (QStandardItem *entry = model->item(item))
            entry->setEnabled(on);
}

QComboBox *wideCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setMinimumWidth(150);
    return combo;
}

void fill(QComboBox *combo, const QVector<QString> &texts)
{
    for (const QString &text : texts)
        combo->addItem(text);
}

} // namespace

NumberFormatDouble::NumberFormatDouble(LabelFormat &f, QWidget *parent)
    : QDialog(parent), format(f), workingFormat(f)
{
    setWindowTitle(tr("Number Format"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    formatCombo = wideCombo(this);
    digitsCombo = wideCombo(this);
    notationCombo = new NotationCombo(this);
    notationCombo->setMinimumWidth(150);
    digitsLabel = new QLabel(tr("Digits:"), this);
    form->addRow(tr("Format:"), formatCombo);
    form->addRow(digitsLabel, digitsCombo);
    form->addRow(tr("Notation:"), notationCombo);
    layout->addLayout(form);
    trailingZerosCheckBox = new QCheckBox(tr("Show Trailing Zeros"), this);
    thousandsCheckBox = new QCheckBox(tr("Show Thousands"), this);
    layout->addWidget(trailingZerosCheckBox);
    layout->addWidget(thousandsCheckBox);
    // The box and edit parameters are references to the member pointers, so the one lambda creates
    // and stores both the prefix and the suffix pair.
    auto fix = [this, layout](QCheckBox *&box, QLineEdit *&edit, const QString &text, const QString &hint) {
        auto *row = new QHBoxLayout;
        box = new QCheckBox(text, this);
        edit = new QLineEdit(this);
        edit->setPlaceholderText(hint);
        row->addWidget(box);
        row->addWidget(edit);
        layout->addLayout(row);
    };
    fix(prefixCheckBox, prefixEdit, tr("Prefix:"), tr("prefix text"));
    fix(suffixCheckBox, suffixEdit, tr("Suffix:"), tr("suffix text"));
    layout->addWidget(okCancelBox(this));
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    init();
    prefixEdit->setFocus();
}

NumberFormatDouble::~NumberFormatDouble() = default;

// Item 1 stores 1 and item 2 stores 0. An unknown code such as 7 shows item 0, while an item
// outside 0 to 3 stores 0.
int NumberFormatDouble::mapNumberFormat(int value, bool toStored)
{
    if (toStored)
        return value >= 0 && value <= 3 ? formatCodes[value] : 0;
    for (int i = 0; i < 4; ++i)
        if (formatCodes[i] == value)
            return i;
    return 0;
}

// The stored value may carry other option bits, so each notation bit is tested by mask. With
// LowerE set the loop stops at i = 2 and returns item 3; if several bits are set, the first in
// table order wins.
int NumberFormatDouble::mapNotationFormat(int value, bool toStored)
{
    if (toStored)
        return value >= 1 && value <= 4 ? notationBits[value - 1] : 0;
    for (int i = 0; i < 4; ++i)
        if (value & notationBits[i])
            return i + 1;
    return 0;
}

void NumberFormatDouble::init()
{
    fill(formatCombo, getNumberFormatList());
    fill(digitsCombo, getNumberPrecisionList());
    notationCombo->addNotationList(getNumberNotationList());
    prefixEdit->setText(workingFormat.prefix);
    suffixEdit->setText(workingFormat.suffix);
    trailingZerosCheckBox->setChecked(workingFormat.showTrailingZeros());
    thousandsCheckBox->setChecked(workingFormat.showThousnads());
    prefixCheckBox->setChecked(workingFormat.showPrefix());
    suffixCheckBox->setChecked(workingFormat.showSuffix());
    // The stored digits are the combo index itself, so they are only held within 0 to 16 and need
    // no mapping.
    digitsCombo->setCurrentIndex(std::clamp(int(workingFormat.digits), 0, 16));
    const int item = mapNumberFormat(workingFormat.notation, false);
    formatCombo->setCurrentIndex(item);
    // Called directly because the format combo's signal is connected only below. The digits item
    // must already be set, since this call may move it from 0 to 1.
    setDigitsText(item);
    notationCombo->setCurrentIndex(mapNotationFormat(workingFormat.options, false));
    connect(formatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &NumberFormatDouble::setDigitsText);
    // textEdited comes from typing and not from setText, so filling the field by code never alters
    // the box. Typing ticks it, and emptying the field unticks it.
    connect(prefixEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { prefixCheckBox->setChecked(!text.isEmpty()); });
    connect(suffixEdit, &QLineEdit::textEdited, this,
            [this](const QString &text) { suffixCheckBox->setChecked(!text.isEmpty()); });
}

// Items 1 and 2 count decimals, where 0 is a valid choice. The other formats count digits and need
// at least one, so a selected 0 becomes 1: going from Fixed with 0 decimals to General shows 1,
// and going back to Fixed keeps that 1.
void NumberFormatDouble::setDigitsText(int formatIndex)
{
    if (formatIndex == 1 || formatIndex == 2) {
        digitsLabel->setText(tr("Decimals:"));
        setItemEnabled(digitsCombo, 0, true);
        return;
    }
    digitsLabel->setText(tr("Digits:"));
    // Disabling an item does not deselect it, so the selection has to leave item 0 separately.
    if (digitsCombo->currentIndex() == 0)
        digitsCombo->setCurrentIndex(1);
    setItemEnabled(digitsCombo, 0, false);
}

void NumberFormatDouble::accept()
{
    workingFormat.prefix = prefixEdit->text();
    workingFormat.suffix = suffixEdit->text();
    workingFormat.setShowPrefix(prefixCheckBox->isChecked());
    workingFormat.setShowSuffix(suffixCheckBox->isChecked());
    workingFormat.setShowThousnads(thousandsCheckBox->isChecked());
    workingFormat.setShowTrailingZeros(trailingZerosCheckBox->isChecked());
    workingFormat.digits = short(std::clamp(digitsCombo->currentIndex(), 0, 16));
    workingFormat.notation = short(mapNumberFormat(formatCombo->currentIndex(), true));
    // The old style has to go before the new bit is set. Otherwise a change from TimesTen to
    // UpperE would leave both bits, and mapNotationFormat would still report TimesTen. Item 0 maps
    // to 0 and so adds no bit.
    workingFormat.clearOptionsBit(LabelFormat::ExponentStyles);
    workingFormat.setOptionsBit(short(mapNotationFormat(notationCombo->currentIndex(), true)));
    format = workingFormat;
    m_geometry = saveGeometry();
    QDialog::accept();
}

NumberFormatDate::NumberFormatDate(LabelFormat &f, QWidget *parent) : QDialog(parent), format(f), workingFormat(f)
{
    setWindowTitle(tr("Numeric Format"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    formatCombo = wideCombo(this);
    digitsCombo = wideCombo(this);
    digitsLabel = new QLabel(tr("Precision:"), this);
    form->addRow(tr("Format:"), formatCombo);
    form->addRow(digitsLabel, digitsCombo);
    layout->addLayout(form);
    trailingZerosCheckBox = new QCheckBox(tr("Show Trailing Zeros"), this);
    shortYearCheckBox = new QCheckBox(tr("Use short year format"), this);
    layout->addWidget(trailingZerosCheckBox);
    layout->addWidget(shortYearCheckBox);
    layout->addWidget(okCancelBox(this));
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    init();
}

NumberFormatDate::~NumberFormatDate() = default;

// Storing uses the table and ignores dateFormat. Reading back folds several codes into one item: 0
// to 2 give item 0, 3 and 4 give item 1, and 5 gives item 2. For any other code the format
// decides: code 6 is item 3 with format 5, but item 2 with format 0.
int NumberFormatDate::mapDateDigits(int value, bool toStored, int dateFormat)
{
    static const int codes[4] = {1, 3, 5, 6};
    if (toStored)
        return value >= 0 && value <= 3 ? codes[value] : 0;
    if (value >= 0 && value <= 2)
        return 0;
    if (value == 3 || value == 4)
        return 1;
    if (value == 5)
        return 2;
    // These are the formats to which doBuildDigitsMenu gives lists 3, 4 and 6.
    const bool withTime = (dateFormat >= 4 && dateFormat <= 7) || (dateFormat >= 11 && dateFormat <= 13);
    return withTime ? 3 : 2;
}

// Relative times use the time lists, with the digits stored as the plain combo index, and return
// before anything is connected. Dates use codes and need the two slots set up at the end.
void NumberFormatDate::init()
{
    trailingZerosCheckBox->setChecked(workingFormat.showTrailingZeros());
    shortYearCheckBox->setChecked(workingFormat.useShortYear());
    if (workingFormat.isRelativeTime()) {
        relativeTime = true;
        shortYearCheckBox->hide();
        fill(formatCombo, getTimeFormatList());
        // Adding items to an empty combo selects the first one, so a value outside the list needs
        // the explicit -1 to show nothing.
        formatCombo->setCurrentIndex(workingFormat.timeFormat >= 0 && workingFormat.timeFormat < formatCombo->count()
                                         ? workingFormat.timeFormat
                                         : -1);
        fill(digitsCombo, getTimePrecisionList());
        digitsCombo->setCurrentIndex(workingFormat.digits >= 0 && workingFormat.digits < digitsCombo->count()
                                         ? workingFormat.digits
                                         : -1);
        digitsLabel->setText(tr("Decimals:"));
        return;
    }
    fill(formatCombo, getDateFormatList());
    formatCombo->setCurrentIndex(workingFormat.dateFormat >= 0 && workingFormat.dateFormat < formatCombo->count()
                                     ? workingFormat.dateFormat
                                     : -1);
    connect(formatCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        workingFormat.dateFormat = short(std::clamp(index, 0, 13));
        doBuildDigitsMenu(workingFormat.dateFormat);
    });
    // The first menu is built before the digits slot is connected, so that opening the dialog does
    // not rewrite the stored code. A code of 4 shows item 1 and stays 4; with the slot already
    // connected it would become 3.
    doBuildDigitsMenu(workingFormat.dateFormat);
    connect(digitsCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { workingFormat.digits = short(mapDateDigits(index, true, 0)); });
}

// Refills the precision choices for a date format and selects the item nearest to the previous
// precision, limited to the last item of the new list. A format outside 0 to 13 leaves the combo
// empty.
void NumberFormatDate::doBuildDigitsMenu(int dateFormat)
{
    // Saved first because clear and the refill change the current index, and the connected slot
    // then overwrites workingFormat.digits.
    const int remembered = workingFormat.digits;
    digitsCombo->clear();
    if (dateFormat < 0 || dateFormat > 13)
        return;
    // Maps each of the 14 date formats to its precision list; the range check above protects this
    // lookup.
    static const int listOf[14] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5, 6, 6, 6};
    switch (listOf[dateFormat]) {
    case 1: fill(digitsCombo, getDatePrecisionList1()); break;
    case 2: fill(digitsCombo, getDatePrecisionList2()); break;
    case 3: fill(digitsCombo, getDatePrecisionList3()); break;
    case 4: fill(digitsCombo, getDatePrecisionList4()); break;
    case 5: fill(digitsCombo, getDatePrecisionList5()); break;
    default: fill(digitsCombo, getDatePrecisionList6()); break;
    }
    // Once the precision slot is connected, the refill and this selection
    // store the code of the item shown.
    digitsCombo->setCurrentIndex(std::min(mapDateDigits(remembered, false, dateFormat), digitsCombo->count() - 1));
}

void NumberFormatDate::accept()
{
    workingFormat.setShowTrailingZeros(trailingZerosCheckBox->isChecked());
    workingFormat.setUseShortYear(shortYearCheckBox->isChecked());
    // A stored format outside its list shows no item and keeps its value.
    const int item = formatCombo->currentIndex();
    // Only relative times read their digits here. For dates, the slot connected in init has
    // already put the code into workingFormat.
    if (relativeTime) {
        if (item >= 0)
            workingFormat.timeFormat = short(item);
        if (digitsCombo->currentIndex() >= 0)
            workingFormat.digits = short(digitsCombo->currentIndex());
    } else if (item >= 0) {
        workingFormat.dateFormat = short(item);
    }
    format = workingFormat;
    m_geometry = saveGeometry();
    QDialog::accept();
}

// Without a format there is nothing to edit, so the answer is false and no dialog appears. The
// dialog refers to the request's format directly and writes it only in accept.
bool runNumberFormatDialog(PlotOptionDialogs::Request &request)
{
    if (!request.format)
        return false;
    NumberFormatDouble dialog(*request.format, request.parent);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

bool runDateFormatDialog(PlotOptionDialogs::Request &request)
{
    if (!request.format)
        return false;
    // The form follows the format's own flag; the request's says which one
    // the caller meant.
    LabelFormat copy = *request.format;
    // Either flag is enough to choose relative times, so a format already marked so stays relative
    // even if the request says otherwise. The flag is set on a copy, which keeps the change away
    // from the caller's format when the dialog is cancelled.
    copy.setIsRelativeTime(request.relativeTime || copy.isRelativeTime());
    NumberFormatDate dialog(copy, request.parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    *request.format = copy;
    return true;
}
