#pragma once

#include "plot/settings/GeneralFit.h"

#include <QByteArray>
#include <QDialog>
#include <QSize>

class QCheckBox;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class editor_area;

// "General Curve Fit Definition": edits a copy of one general fit (model,
// partial derivatives, weighting, allowable error) and the calculator's
// angle mode; the caller's fit changes only on OK. Every formula is
// syntax-checked before it is taken and is stored as one line. "File..."
// swaps the form for a text editor holding the model and the nine partials.
class GeneralFitDialog : public QDialog
{
    Q_OBJECT
public:
    enum { EditorLines = 10 };
    GeneralFitDialog(GeneralFit &fit, QWidget *parent);
    ~GeneralFitDialog() override;

    bool eventFilter(QObject *object, QEvent *event) override;

    const GeneralFit &workingCopy() const { return copy; }
    int currentPartial() const { return current; }
    bool isEditorShown() const { return editorShown; }
    bool isPartialsShown() const { return partialsShown; }
    editor_area *editorArea() const { return editor; }

    // True when a line of the text fails the formula check (reported).
    static bool checkForSyntaxErrors(const QString &text);
    // Line ends become spaces: a stored formula is one line.
    static QString replaceNL(const QString &text);

public slots:
    void accept() override;
    void doHelpButton();
    void doFileButton();
    void usePartials(bool on);
    void weightData(bool on);
    void doPartial(int slot);
    void editAreaOK();
    void editAreaCancel();

private:
    void init();
    bool changeCurrentPartial(int slot, bool store);
    bool getCurrentPartial();
    bool getCurrentEqn();
    QString setEditorText() const;
    bool getEditorText();
    void showEditorArea(bool show);
    void showPartialsArea(bool show);
    void makeDefault(QDialogButtonBox *box);

    GeneralFit &fit;
    GeneralFit copy;
    int current = -1;
    bool partialsShown = false;
    bool editorShown = false;
    QSize partialsShownSize{-1, -1};
    QSize partialsHiddenSize{-1, -1};
    QSize formSize{-1, -1};
    QSize editorSize{-1, -1};

    QFrame *editorAreaFrame;
    editor_area *editor;
    QDialogButtonBox *editOkCancel;
    QFrame *genfitAreaFrame;
    QRadioButton *degButton;
    QRadioButton *radianButton;
    QPlainTextEdit *eqnEdit;
    QLineEdit *errorEdit;
    QCheckBox *usePartialsBox;
    QCheckBox *weightDataBox;
    QPushButton *helpButton;
    QPushButton *fileButton;
    QDialogButtonBox *buttonBox;
    QFrame *partialsFrame;
    QPlainTextEdit *partialEdit;
    QPushButton *partialButtons[GeneralFit::PartialCount];

    static QByteArray m_geometry;
};
