#pragma once

#include <QDialog>

class FindDialogSettings;
class QCheckBox;
class QLineEdit;

// The Find dialog of the cells: the text and the four options, taken from the
// settings and written back to them on accept.
class FindText : public QDialog
{
    Q_OBJECT
public:
    FindText(FindDialogSettings &settings, QWidget *parent);
    QLineEdit *textEdit() const { return text; }
    QCheckBox *caseBox() const { return matchCase; }
    QCheckBox *wholeBox() const { return wholeWord; }
    QCheckBox *backBox() const { return searchBack; }
    QCheckBox *wrapBox() const { return wrap; }

public slots:
    void accept() override;

private:
    FindDialogSettings &settings;
    QLineEdit *text;
    QCheckBox *matchCase, *wholeWord, *searchBack, *wrap;
};
