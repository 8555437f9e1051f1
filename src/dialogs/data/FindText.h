#pragma once

#include <QByteArray>
#include <QDialog>

class FindDialogSettings;
class QCheckBox;
class QLineEdit;

// The one Find dialog of cells, notes and text editors: the text and the four
// options, taken from the settings and written back to them on OK.
class FindText : public QDialog
{
    Q_OBJECT
public:
    FindText(FindDialogSettings &settings, QWidget *parent);
    QLineEdit *textEdit() const { return findTextEdit; }
    QCheckBox *caseBox() const { return matchCase; }
    QCheckBox *wholeBox() const { return wholeWord; }
    QCheckBox *backBox() const { return searchBack; }
    QCheckBox *wrapBox() const { return wrapSearch; }

    // Runs the dialog on the settings through the data dialog runner; true on OK.
    static bool run(FindDialogSettings &settings, QWidget *parent);

    static QByteArray m_geometry;

public slots:
    void accept() override;

private:
    FindDialogSettings &settings;
    QLineEdit *findTextEdit;
    QCheckBox *matchCase, *wholeWord, *searchBack, *wrapSearch;
};
