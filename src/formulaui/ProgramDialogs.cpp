/*
 * Shows the dialogs a running program uses to ask for numbers and to present results.
 * ProgramDialogServices builds a dialog on the stack, runs it through DataDialogRunner and hands
 * values back only when it was accepted. CProgInput edits its own copy of a list of values,
 * CProgPrompt writes one value through a pointer, and CProgView lays results out as a table. That
 * table comes from buildResultsTable(), which serves both the window and the clipboard. Both input
 * dialogs pass their text through refuseField() before they convert it.
 */
#include "formulaui/ProgramDialogs.h"

#include "shell/DataDialogRunner.h"
#include "shell/DefaultFonts.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "shell/WindowBase.h"
#include "core/Accessors.h"
#include "core/NumberText.h"
#include "core/PictureWriters.h"
#include "core/TextHelpers.h"
#include "formula/Calculator.h"
#include "richtext/MPTable.h"
#include "richtext/MPTableForms.h"
#include "richtext/TableStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QVBoxLayout>
#include <QStringList>
#include <QVector>

// One remembered geometry per dialog class, kept for the life of the process. Each is written in
// that class's accept(), so a cancelled dialog leaves the earlier one in place.
QByteArray CProgInput::m_geometry;
QByteArray CProgPrompt::m_geometry;
QByteArray CProgView::m_geometry;

namespace {

// Falls back to 5 when there is no calculator, so the dialogs can still format numbers.
int displayDigits()
{
    const Calculator *calc = GetCalculator();
    return calc ? calc->getDisplayDigits() : 5;
}

// Asks for one digit more than the calculator displays: a display setting of 5 gives 6. The text
// is what accept() later converts back, so a value with more digits returns rounded even if the
// user leaves it alone.
QString fieldText(double value)
{
    return IntlFtoa(value, displayDigits() + 1, GeneralNotation, true);
}

// A field that is not empty but holds no digit is no number: the dialog
// refuses it rather than storing 0 for a typing slip.
bool refuseField(QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    // A field with nothing but blanks counts as empty and passes.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // One digit anywhere is enough: "-" and "abc" are refused, while "3x" passes and is left
        // to IntlAtof() to interpret.
        if (c.isDigit())
            return false;
    }
    MPBeep();
    edit->setFocus();
    edit->selectAll();
    return true;
}

// Used for the table text and again for measuring it in CProgView::init(). The two must agree, or
// the window would be sized for a different font.
QFont resultsFont(bool bold)
{
    QFont font = GetDefaultFonts().font(DefaultFonts::General);
    font.setPointSize(CProgView::getTableFontSize());
    if (bold)
        font.setWeight(75);
    return font;
}
} // namespace

// ---- Forms

void Ui_CProgInput::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("CProgInput"));
    dialog->resize(226, 276);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    title = new QLabel(dialog);
    title->setObjectName(QStringLiteral("title"));
    gridLayout->addWidget(title, 0, 0, 1, 2);
    // Creates the full set of field rows, and the constructor hides those without a value.
    // Counting starts at 1 because grid row 0 holds the title, so the widget named edit1 is
    // edits.at(0).
    for (int i = 1; i <= CProgInput::FieldLimit; ++i) {
        auto *edit = new QLineEdit(dialog);
        edit->setObjectName(QStringLiteral("edit%1").arg(i));
        auto *label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label%1").arg(i));
        gridLayout->addWidget(edit, i, 0);
        gridLayout->addWidget(label, i, 1);
        edits.append(edit);
        labels.append(label);
    }
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnMinimumWidth(0, 150);
    gridLayout->setColumnMinimumWidth(1, 40);
    verticalLayout->addLayout(gridLayout);
    // Absorbs spare height, so the fields stay together at the top when few of them are visible.
    verticalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    okCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    okCancel->setObjectName(QStringLiteral("okCancel"));
    verticalLayout->addWidget(okCancel);
    QObject::connect(okCancel, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(okCancel, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    retranslateUi(dialog);
}

// Blanks the title and the labels, so it has to run before the constructor fills in the caller's
// texts. A later call would erase them.
void Ui_CProgInput::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("CProgInput", "Prompt"));
    title->setText(QString());
    for (QLabel *label : qAsConst(labels))
        label->setText(QString());
}

void Ui_CProgPrompt::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("CProgPrompt"));
    dialog->resize(368, 119);
    auto *outer = new QVBoxLayout(dialog);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    promptTitle = new QLabel(dialog);
    promptTitle->setObjectName(QStringLiteral("promptTitle"));
    promptTitle->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    promptTitle->setText(QStringLiteral("title"));
    outer->addWidget(promptTitle);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->setObjectName(QStringLiteral("verticalLayout"));
    fieldColumn->setSpacing(3);
    valueEdit = new QLineEdit(dialog);
    valueEdit->setObjectName(QStringLiteral("valueEdit"));
    valueEdit->setMinimumWidth(160);
    valueEdit->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    fieldColumn->addWidget(valueEdit);
    fieldColumn->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    fieldColumn->addWidget(buttonBox, 0, Qt::AlignLeft);
    // The stretch factors 1 and 2 give the description about twice the extra width of the field
    // column when the window grows.
    row->addLayout(fieldColumn, 1);
    promptDescription = new QLabel(dialog);
    promptDescription->setObjectName(QStringLiteral("promptDescription"));
    promptDescription->setText(QStringLiteral("description"));
    promptDescription->setMinimumWidth(160);
    promptDescription->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    promptDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    promptDescription->setWordWrap(true);
    row->addWidget(promptDescription, 2);
    outer->addLayout(row);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    retranslateUi(dialog);
}

void Ui_CProgPrompt::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("CProgPrompt", "Prompt"));
}

void Ui_CProgView::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("CProgView"));
    dialog->resize(260, 172);
    auto *outer = new QVBoxLayout(dialog);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    results = new QTextEdit(dialog);
    results->setObjectName(QStringLiteral("results"));
    results->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    results->setReadOnly(true);
    // Text in the view cannot be selected with the mouse or keyboard, so copying goes through the
    // toClipboard button.
    results->setTextInteractionFlags(Qt::NoTextInteraction);
    outer->addWidget(results);
    auto *lower = new QVBoxLayout;
    lower->setObjectName(QStringLiteral("verticalLayout"));
    dataOnly = new QCheckBox(dialog);
    dataOnly->setObjectName(QStringLiteral("dataOnly"));
    lower->addWidget(dataOnly);
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    toClipboard = new QPushButton(dialog);
    toClipboard->setObjectName(QStringLiteral("toClipboard"));
    buttons->addWidget(toClipboard);
    buttons->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // A plain button without a standard role, so nothing closes the dialog until the constructor
    // connects it to accept().
    okButton = new QPushButton(dialog);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    buttons->addWidget(okButton);
    lower->addLayout(buttons);
    outer->addLayout(lower);
    retranslateUi(dialog);
}

void Ui_CProgView::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("CProgView", "Macro Results"));
    dataOnly->setText(QCoreApplication::translate("CProgView", "Data Only"));
    toClipboard->setText(QCoreApplication::translate("CProgView", "To Clipboard"));
    okButton->setText(QCoreApplication::translate("CProgView", "OK"));
}

// ---- Input

CProgInput::CProgInput(const QString &title, const QStringList &labels, const QVector<double> &values,
                       QWidget *parent)
    : QDialog(parent), ui(new Ui_CProgInput), fieldCount(values.size()), m_values(values)
{
    ui->setupUi(this);
    ui->title->setText(title);
    for (int i = 0; i < FieldLimit; ++i) {
        // With 3 values the first three rows are filled and shown and the rest hidden. Values
        // beyond FieldLimit get no field.
        const bool shown = i < fieldCount;
        if (shown) {
            // value() returns an empty string past the end, so the label list may be shorter than
            // the value list.
            ui->labels.at(i)->setText(labels.value(i));
            ui->edits.at(i)->setText(fieldText(values.at(i)));
        }
        ui->edits.at(i)->setVisible(shown);
        ui->labels.at(i)->setVisible(shown);
    }
    ui->edits.at(0)->selectAll();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    // Comes after restoreGeometry() on purpose: the position is kept but the old size is not, as
    // the number of visible fields differs between calls. The layout's minimum size keeps the
    // window from being too small for its fields.
    resize(150, 100);
}

CProgInput::~CProgInput()
{
    delete ui;
}

void CProgInput::accept()
{
    // The cast makes both arguments int, as qMin() needs matching types. Values past the limit are
    // never touched and return as they came in.
    const int shown = qMin(fieldCount, int(FieldLimit));
    // All shown fields are checked before any is converted, so a refusal in the last field leaves
    // m_values entirely unchanged and the dialog open.
    for (int i = 0; i < shown; ++i) {
        if (refuseField(ui->edits.at(i)))
            return;
    }
    for (int i = 0; i < shown; ++i)
        m_values[i] = IntlAtof(ui->edits.at(i)->text());
    m_geometry = saveGeometry();
    QDialog::accept();
}

// ---- Prompt

CProgPrompt::CProgPrompt(const QString &description, const QString &title, double &value, QWidget *parent)
    : QDialog(parent), ui(new Ui_CProgPrompt), value(&value)
{
    // In this constructor the name value means the reference parameter, while the member of that
    // name holds the address of the caller's variable. That variable must outlive the dialog,
    // because accept() writes through the pointer.
    ui->setupUi(this);
    ui->promptTitle->setText(title);
    ui->promptDescription->setText(description);
    ui->valueEdit->setText(fieldText(value));
    ui->valueEdit->selectAll();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    updateGeometry();
}

CProgPrompt::~CProgPrompt()
{
    delete ui;
}

void CProgPrompt::accept()
{
    // A refusal returns before the write, so the caller's variable changes only together with an
    // accepted dialog.
    if (refuseField(ui->valueEdit))
        return;
    *value = IntlAtof(ui->valueEdit->text());
    m_geometry = saveGeometry();
    QDialog::accept();
}

// ---- Results

CProgView::CProgView(const QString &title, const QStringList &labels, const QVector<double> &values,
                     QWidget *parent)
    : QDialog(parent), ui(new Ui_CProgView), resultsTitle(title), valueCount(values.size()), m_labels(labels),
      m_values(values)
{
    ui->setupUi(this);
    // Starts from the last choice the user confirmed; accept() stores it again. The box affects
    // the clipboard and not the table on screen.
    ui->dataOnly->setChecked(GetMiscSettings().macroResultsDataOnly);
    init();
    connect(ui->okButton, &QPushButton::clicked, this, &CProgView::accept);
    connect(ui->toClipboard, &QPushButton::clicked, this, &CProgView::copyToClipboard);
}

CProgView::~CProgView()
{
    delete ui;
}

int CProgView::getTableFontSize()
{
    return isMacOS() ? 12 : 10;
}

// Fills the grid column by column: an inner vector is one column. Title T, labels a and b and
// values 1 and 2 give the columns {T, a, b} and {empty, 1, 2}. If no label has text, there is a
// single column {T, 1, 2}.
void CProgView::buildResultsTable(TextGrid &grid, bool &hasLabels, bool forClipboard) const
{
    // The clipboard gets 15 digits so that pasted numbers keep nearly the full precision of a
    // double, whatever the calculator displays.
    const int digits = forClipboard ? 15 : displayDigits() + 1;
    grid.clear();
    hasLabels = false;
    QVector<QString> values;
    values.reserve(valueCount);
    for (const double value : m_values)
        values.append(IntlFtoa(value, digits, GeneralNotation, false));
    // Bare values without title or labels. hasLabels stays false here, even if labels exist.
    if (forClipboard && ui->dataOnly->isChecked()) {
        grid.append(values);
        return;
    }
    // One label with text is enough for the two-column form; the missing ones then show as empty
    // cells.
    for (int i = 0; i < valueCount; ++i)
        hasLabels = hasLabels || !m_labels.value(i).isEmpty();
    QVector<QString> first{resultsTitle};
    if (hasLabels) {
        // The empty first cell keeps the values level with their labels, since the title takes the
        // top of the other column.
        QVector<QString> second{QString()};
        for (int i = 0; i < valueCount; ++i)
            first.append(m_labels.value(i));
        second += values;
        grid.append(first);
        grid.append(second);
    } else {
        first += values;
        grid.append(first);
    }
}

// Writes the table into the text view and then sizes the window to it, so it needs the widgets,
// title, labels and values in place first.
void CProgView::init()
{
    QTextCursor cursor = ui->results->textCursor();
    const QFont plain = resultsFont(false);
    QTextCharFormat format;
    format.setFont(plain);
    cursor.setCharFormat(format);
    cursor.beginEditBlock();
    TextGrid grid;
    bool hasLabels = false;
    buildResultsTable(grid, hasLabels, false);
    cursor.insertText(QStringLiteral("\n"), format);
    QTextTable *table = generateTextTable(cursor, grid, false, {Qt::AlignHCenter, Qt::AlignHCenter},
                                          Qt::AlignHCenter, 1, 4, {});
    if (table) {
        QTextCharFormat bold;
        bold.setFontWeight(75);
        modifyTextFormat(table, bold, 0, 0);
        // Lets the title span both columns. The cell beside it is empty, so the merge loses no
        // text.
        if (hasLabels)
            table->mergeCells(0, 0, 1, 2);
    }
    cursor.movePosition(QTextCursor::End);
    cursor.endEditBlock();

    // The window fits the widest row and every row of the table.
    const QFontMetrics plainMetrics(plain);
    const QFontMetrics boldMetrics(resultsFont(true));
    int widest = 0;
    // Columns have equal length, the title cell plus one cell per value, so the first one gives
    // the row count for both.
    const int rows = grid.isEmpty() ? 0 : grid.first().size();
    // Starts below the title row, which is bold and may span both columns and is therefore
    // measured separately.
    for (int row = 1; row < rows; ++row) {
        int width = 0;
        for (const QVector<QString> &column : qAsConst(grid)) {
            // Empty cells add nothing. Cells with text of 60 and 40 pixels make a row width of 74
            // + 54 = 128.
            if (!column.at(row).isEmpty())
                width += plainMetrics.horizontalAdvance(column.at(row)) + 14;
        }
        widest = qMax(widest, width);
    }
    const int titleWidth = boldMetrics.horizontalAdvance(resultsTitle) + 14;
    // The current size acts as a lower bound. It is read before restoreGeometry(), so the size of
    // an earlier, larger result does not carry over.
    const int width = qMax(qMax(widest, titleWidth) + 80, this->width());
    // With a line height of 16 and 3 values this gives 30 * 5 + 125 = 275. The two extra rows
    // leave room for the title and the blank line inserted above the table.
    const int height = qMax((plainMetrics.height() + 14) * (valueCount + 2) + 125, this->height());
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    // Overrides the restored size, so that in effect just the position is remembered from the last
    // dialog.
    resize(width, height);
}

// Returns a new object that the caller owns, or null when the table gives no text. Plain text is
// present in every result; the table object and the picture are added unless only data is wanted.
QMimeData *CProgView::buildClipboardData() const
{
    TextGrid grid;
    bool hasLabels = false;
    buildResultsTable(grid, hasLabels, true);
    QString text = outputTableAsText(grid, false);
    if (text.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    if (!ui->dataOnly->isChecked()) {
        // The results also travel as a table object and as its picture: a
        // bold boxed title corner, a ruled first column, centred values.
        MPTableDefaults defaults;
        defaults.topLeftCellStyle.textStyle = 1;
        defaults.topLeftCellStyle.hLineStyle = 8;
        defaults.topLeftCellStyle.vLineStyle = 1;
        defaults.firstColumnStyle.vLineStyle = 1;
        defaults.bodyCellStyle.textAlignment = 1;
        // Parsed from the text before its line ends are changed below. If no table results, the
        // clipboard data still carries the plain text.
        MPTable table = textToMPTable(text, defaults, false);
        if (!table.isEmpty()) {
            data->setData(GetConstDataStreams().tableCellsMime, writeTableToBuffer(table));
            const QPicture picture = writeTableToPicture(table, GetDefaultColors(), TableLabelOptions());
            const QImage image = writePictureToQImage(picture, 72, WhiteBackground);
            if (!image.isNull())
                data->setImageData(image);
        }
    }
    // These two steps belong after the table has been built, as they turn the text into its final
    // form for other programs.
    removeFinalEOL(text);
    convertNormalizedToLocal(text);
    data->setText(text);
    return data;
}

void CProgView::copyToClipboard()
{
    QMimeData *data = buildClipboardData();
    // Checked before the clipboard is cleared, so an empty result leaves the user's present
    // clipboard content alone.
    if (!data)
        return;
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    // The clipboard takes ownership of the data, so it must not be deleted here.
    clipboard->setMimeData(data);
}

void CProgView::accept()
{
    // The choice is remembered when the dialog is closed with OK. Leaving it another way, such as
    // with Escape, discards the change.
    GetMiscSettings().macroResultsDataOnly = ui->dataOnly->isChecked();
    m_geometry = saveGeometry();
    QDialog::accept();
}

// ---- Run services

bool ProgramDialogServices::inputValues(QWidget *parent, const QString &title, const QStringList &labels,
                                        QVector<double> &values)
{
    // Without a parent window no dialog is shown and the caller sees the same result as a cancel,
    // with its values unchanged.
    if (!parent)
        return false;
    CProgInput dialog(title, labels, values, parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    // The dialog worked on a copy, so this assignment is the one place where the caller's list
    // changes.
    values = dialog.values();
    return true;
}

bool ProgramDialogServices::promptValue(QWidget *parent, const QString &label, const QString &message,
                                        double &value)
{
    if (!parent)
        return false;
    // CProgPrompt writes straight into the variable it is given. A local copy keeps the caller's
    // value untouched until the run is known to have been accepted.
    double answer = value;
    CProgPrompt dialog(label, message, answer, parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    value = answer;
    return true;
}

void ProgramDialogServices::viewValues(QWidget *parent, const QString &title, const QStringList &labels,
                                       const QVector<double> &values)
{
    if (!parent)
        return;
    CProgView dialog(title, labels, values, parent);
    // The result is ignored because the view returns nothing to the caller; it saves its own
    // checkbox setting in accept().
    DataDialogRunner::exec(dialog);
}

