/*
 * Builds the Find form and carries the search options between the caller's settings object and the
 * widgets. The constructor loads the widgets, accept writes them back, and run wraps both by
 * executing a temporary dialog and turning its result into a bool. After a true result the caller
 * finds the new search in the same settings object. Cancel goes to reject, so the settings keep
 * their old values.
 */
#include "dialogs/data/FindText.h"

#include "shell/DataDialogRunner.h"
#include "shell/MiscSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QByteArray FindText::m_geometry;

namespace {

QCheckBox *optionBox(const char *name, const QString &text, bool checked)
{
    auto *box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

} // namespace

// The dialog keeps a reference to the settings, so that object must outlive it.
FindText::FindText(FindDialogSettings &settings, QWidget *parent)
    : QDialog(parent), settings(settings), findTextEdit(new QLineEdit(settings.findText)),
      matchCase(optionBox("matchCase", tr("Case Sensitive"), settings.matchCase)),
      wholeWord(optionBox("wholeWord", tr("Whole Words Only"), settings.wholeWord)),
      searchBack(optionBox("searchBack", tr("Search in Reverse"), settings.searchBack)),
      wrapSearch(optionBox("wrapSearch", tr("Wrap Search"), settings.wrapSearch))
{
    setObjectName(QStringLiteral("FindText"));
    setWindowTitle(tr("Find"));
    findTextEdit->setObjectName(QStringLiteral("findTextEdit"));
    auto *label = new QLabel(tr("Find Text:"));
    label->setObjectName(QStringLiteral("findTextLabel"));
    label->setBuddy(findTextEdit);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(findTextEdit, 1);
    auto *options = new QGridLayout;
    options->addWidget(matchCase, 0, 0);
    options->addWidget(wholeWord, 0, 1);
    options->addWidget(searchBack, 1, 0);
    options->addWidget(wrapSearch, 1, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &FindText::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FindText::reject);
    // The widgets above were made without a parent; joining this layout gives them the dialog as
    // parent, which then deletes them.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addLayout(options);
    layout->addWidget(buttons);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

bool FindText::run(FindDialogSettings &settings, QWidget *parent)
{
    // The dialog lives on the stack and is gone on return; what the user entered survives through
    // the settings reference.
    FindText dialog(settings, parent);
    return DataDialogRunner::exec(dialog) == QDialog::Accepted;
}

void FindText::accept()
{
    // Empty text is stored like any other, so code that searches has to handle it.
    settings.findText = findTextEdit->text();
    settings.matchCase = matchCase->isChecked();
    settings.wholeWord = wholeWord->isChecked();
    settings.searchBack = searchBack->isChecked();
    settings.wrapSearch = wrapSearch->isChecked();
    m_geometry = saveGeometry();
    QDialog::accept();
}
