/*
 * Builds a four-field form and converts between its text and the numbers kept in the application's
 * series settings. The constructor turns the stored numbers into text, and accept turns the text
 * back into numbers. Both directions take their formats from valueFormat and incrementFormat, so
 * the two sides have to be changed together. Cancel bypasses accept and leaves both the settings
 * and the remembered geometry alone.
 */
#include "dialogs/data/CreateSeries.h"

#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "data/columns/CellText.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Shared by all instances and filled on OK; while it is empty the dialog opens at its default size
// and place.
QByteArray CreateSeries::m_geometry;

namespace {
QLineEdit *addField(QGridLayout *grid, int row, QWidget *label, const QString &name)
{
    // The grid must already be inside the dialog's layout, since that is what makes parentWidget()
    // return the dialog.
    auto *field = new QLineEdit(grid->parentWidget());
    field->setObjectName(name);
    field->setMinimumWidth(160);
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(field, row, 1);
    // The final value row passes a check box instead of a label; the cast then gives null and no
    // buddy is set.
    if (auto *text = qobject_cast<QLabel *>(label))
        text->setBuddy(field);
    return field;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// The multiplier is a plain number, whatever the column holds.
MP::DataTypes multiplierType(MP::DataTypes type)
{
    return type == MP::TextType || type == MP::DateTimeType ? MP::DoubleType : type;
}
} // namespace

NumberFormat CreateSeries::valueFormat(const NumberFormat &format, MP::DataTypes dataType)
{
    NumberFormat shown = format;
    shown.clearFlagBit(NumberFormat::ShowTrailingZeros);
    // A float carries about seven decimal digits, so more would show noise: a setting of 12
    // becomes 7, while 5 stays 5.
    if (dataType == MP::FloatType && shown.getDigits() >= 8)
        shown.setDigits(7);
    return shown;
}

NumberFormat CreateSeries::incrementFormat(const NumberFormat &format, MP::DataTypes dataType)
{
    // Works on a copy, so the column's own format keeps its flags.
    NumberFormat shown = format;
    shown.clearFlagBit(NumberFormat::ShowTrailingZeros);
    // A date's increment is a duration.
    if (dataType == MP::DateTimeType && !shown.isRelativeTime()) {
        shown.setFlagBit(NumberFormat::RelativeTime);
        // Date format 5 gives time format 0 and 0 digits; date format 3 gives time format 30 and
        // keeps the digits. A format that is already relative skips this whole block.
        if (shown.getDateFormat() > 3) {
            shown.setTimeFormat(0);
            shown.setDigits(0);
        } else {
            shown.setTimeFormat(30);
        }
    }
    return shown;
}

CreateSeries::CreateSeries(const NumberFormat &columnFormat, MP::DataTypes type, QWidget *parent)
    : QDialog(parent), format(columnFormat), dataType(type)
{
    setWindowTitle(tr("Series Information"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    initialValue = addField(grid, 0, makeLabel(this, "InitialValueLabel", tr("Initial Value:")), "InitialValue");
    incrementValue = addField(grid, 1, makeLabel(this, "IncrementLabel", tr("Increment:")), "IncrementValue");
    multiplier = addField(grid, 2, makeLabel(this, "MultiplierLabel", tr("Multiplier:")), "Multiplier");
    finalValueCheckBox = new QCheckBox(tr("Final Value:"), this);
    finalValueCheckBox->setObjectName("FinalValueCheckBox");
    finalValue = addField(grid, 3, finalValueCheckBox, "FinalValue");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttonBox");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CreateSeries::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CreateSeries::reject);
    setTabOrder(initialValue, incrementValue);
    setTabOrder(incrementValue, multiplier);
    // The field comes before its check box in the tab order, because typing a final value ticks
    // the box by itself.
    setTabOrder(multiplier, finalValue);
    setTabOrder(finalValue, finalValueCheckBox);

    const SeriesSettings &series = GetMiscSettings().series;
    const NumberFormat values = valueFormat(format, dataType);
    initialValue->setText(MPDoubleToString(series.initialValue, values, dataType));
    incrementValue->setText(MPDoubleToString(series.increment, incrementFormat(format, dataType), dataType));
    multiplier->setText(MPDoubleToString(series.multiplier, values, multiplierType(dataType)));
    finalValue->setText(MPDoubleToString(series.finalValue, values, dataType));
    finalValueCheckBox->setChecked(series.useFinalValue != 0);
    // setText emits textChanged as well, so connecting after the fields are filled keeps loading
    // apart from a user's edit.
    connect(finalValue, &QLineEdit::textChanged, this, &CreateSeries::FinalValueChanged);

    initialValue->selectAll();
    initialValue->setFocus();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

void CreateSeries::FinalValueChanged()
{
    // Emptying the field counts as an edit too. Nothing here clears the box, so a user who unticks
    // it keeps it off until the text changes again.
    if (!finalValueCheckBox->isChecked())
        finalValueCheckBox->setChecked(true);
}

void CreateSeries::accept()
{
    // This is a reference to the shared settings, so the assignments below take effect directly.
    SeriesSettings &series = GetMiscSettings().series;
    const NumberFormat values = valueFormat(format, dataType);
    series.initialValue = MPStringToDouble(initialValue->text(), values, dataType);
    series.multiplier = MPStringToDouble(multiplier->text(), values, MP::DoubleType);
    series.finalValue = MPStringToDouble(finalValue->text(), values, dataType);
    // The increment has to be read with the format it was shown in; for a date column that is a
    // duration, which the value format would treat as a date.
    series.increment = MPStringToDouble(incrementValue->text(), incrementFormat(format, dataType), dataType);
    series.useFinalValue = finalValueCheckBox->isChecked() ? 1 : 0;
    m_geometry = saveGeometry();
    // Called last so that the settings are complete when the dialog closes and its caller goes on.
    QDialog::accept();
}
