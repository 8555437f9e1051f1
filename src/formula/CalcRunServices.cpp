/*
 * Builds the dialogs of a running program from a single class: editable it asks for numbers,
 * read-only it shows results. Numbers enter the fields as text and are read back from that text
 * after the dialog is accepted. Script requests take another path, through one shared set of
 * callbacks looked up at each request. The two halves answer in opposite senses: true from an
 * asking dialog means accepted, true from a script request means failure.
 */
#include "formula/CalcRunServices.h"

#include "core/NumberText.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString valueText(double value)
{
    QString text = myFtoa(value, 12, GeneralNotation);
    RemoveTrailingZeros(text);
    return text;
}

// A modal dialog of labelled number fields; read-only fields make the
// results dialog, which offers a copy to the clipboard instead of Cancel.
class NumberFieldsDialog : public QDialog
{
public:
    // The child widgets belong to the dialog through their parent, so nothing is deleted by hand.
    // Each value gets a field; where the label list is shorter, the label is empty.
    NumberFieldsDialog(QWidget *parent, const QString &title, const QString &message, const QStringList &labels,
                       const QVector<double> &values, bool editable)
        : QDialog(parent)
    {
        setWindowTitle(title);
        auto *layout = new QVBoxLayout(this);
        if (!message.isEmpty())
            layout->addWidget(new QLabel(message, this));
        auto *form = new QFormLayout;
        layout->addLayout(form);
        for (int i = 0; i < values.size(); ++i) {
            auto *field = new QLineEdit(valueText(values.at(i)), this);
            field->setReadOnly(!editable);
            form->addRow(i < labels.size() ? labels.at(i) : QString(), field);
            fields.append(field);
        }
        auto *buttons = new QDialogButtonBox(editable ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                                      : QDialogButtonBox::Ok,
                                             this);
        if (!editable) {
            QPushButton *copy = buttons->addButton(tr("Copy"), QDialogButtonBox::ActionRole);
            // The labels are captured by value because the click comes after the constructor has
            // returned and its reference argument may be gone. ActionRole neither accepts nor
            // rejects, so copying leaves the dialog open.
            connect(copy, &QPushButton::clicked, this, [this, labels] { copyToClipboard(labels); });
        }
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    // The text is parsed anew, so even an untouched field returns what its formatted text says,
    // not the double it was built from.
    QVector<double> values() const
    {
        QVector<double> out;
        out.reserve(fields.size());
        for (const QLineEdit *field : fields)
            out.append(IntlAtof(field->text()));
        return out;
    }

private:
    void copyToClipboard(const QStringList &labels) const
    {
        QString text;
        for (int i = 0; i < fields.size(); ++i) {
            // Without a label the tab is dropped too: label A with 1.5 gives A, tab, 1.5, while an
            // unlabelled 1.5 stands alone on its line.
            if (i < labels.size() && !labels.at(i).isEmpty())
                text += labels.at(i) + QLatin1Char('\t');
            text += fields.at(i)->text() + QLatin1Char('\n');
        }
        QApplication::clipboard()->setText(text);
    }

    QVector<QLineEdit *> fields;
};

} // namespace

CalcRunServices::~CalcRunServices() = default;

bool CalcRunServices::inputValues(QWidget *parent, const QString &title, const QStringList &labels,
                                  QVector<double> &values)
{
    NumberFieldsDialog dialog(parent, title, QString(), labels, values, true);
    // Cancelling returns before values is written, so the caller's numbers stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    values = dialog.values();
    return true;
}

bool CalcRunServices::promptValue(QWidget *parent, const QString &label, const QString &message, double &value)
{
    NumberFieldsDialog dialog(parent, label, message, QStringList(), QVector<double>{value}, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.values().value(0, value);
    return true;
}

void CalcRunServices::viewValues(QWidget *parent, const QString &title, const QStringList &labels,
                                 const QVector<double> &values)
{
    NumberFieldsDialog dialog(parent, title, QString(), labels, values, false);
    dialog.exec();
}

PlotScriptServices &plotScriptServices()
{
    static PlotScriptServices services;
    return services;
}

bool CalcRunServices::loadScript(const QString &fileName)
{
    const auto &load = plotScriptServices().loadScript;
    // Calling an empty std::function would throw, so the slot is tested first and an empty one
    // reports failure.
    return load ? load(fileName) : true;
}

bool CalcRunServices::runScript()
{
    const auto &run = plotScriptServices().runCurrent;
    return run ? run(true) : true;
}
