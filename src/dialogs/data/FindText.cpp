#include "dialogs/data/FindText.h"

#include "app/MiscSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

FindText::FindText(FindDialogSettings &settings, QWidget *parent)
    : QDialog(parent), settings(settings), text(new QLineEdit(settings.findText)),
      matchCase(new QCheckBox(tr("Case Sensitive"))), wholeWord(new QCheckBox(tr("Whole Words Only"))),
      searchBack(new QCheckBox(tr("Search in Reverse"))), wrap(new QCheckBox(tr("Wrap Around")))
{
    setWindowTitle(tr("Find"));
    matchCase->setChecked(settings.matchCase);
    wholeWord->setChecked(settings.wholeWord);
    searchBack->setChecked(settings.searchBack);
    wrap->setChecked(settings.wrapSearch);
    auto *form = new QFormLayout;
    form->addRow(tr("Find:"), text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &FindText::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FindText::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QCheckBox *box : {matchCase, wholeWord, searchBack, wrap})
        layout->addWidget(box);
    layout->addWidget(buttons);
}

void FindText::accept()
{
    settings.findText = text->text();
    settings.matchCase = matchCase->isChecked();
    settings.wholeWord = wholeWord->isChecked();
    settings.searchBack = searchBack->isChecked();
    settings.wrapSearch = wrap->isChecked();
    QDialog::accept();
}
