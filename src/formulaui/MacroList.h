#pragma once

#include <QByteArray>
#include <QDialog>

class CalcEqnList;
class CalculatorEqn;
class QCheckBox;
class QDialogButtonBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;
class editor_area;

// The widgets of the macro list: the program editor view above the list
// view; one of the two frames shows at a time.
class Ui_MacroList
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout_5 = nullptr;
    QFrame *editorAreaFrame = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    editor_area *editorArea = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QCheckBox *degreeMode = nullptr;
    QDialogButtonBox *editOkCancel = nullptr;
    QFrame *macroAreaFrame = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *macroFileLabel = nullptr;
    QLabel *fileNameLabel = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QListWidget *macroList = nullptr;
    QLineEdit *nameEdit = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QPushButton *addMacro = nullptr;
    QPushButton *duplicateMacro = nullptr;
    QPushButton *deleteMacro = nullptr;
    QPushButton *editMacro = nullptr;
    QPushButton *toCalculator = nullptr;
    QPushButton *fromCalculator = nullptr;
    QDialogButtonBox *OkCancelBox = nullptr;
};

// The modal "Show Macros" dialog: renames, creates, duplicates, removes,
// reorders and edits the application's macros, and copies them to and from
// the calculator. It works on copies in its list items; only OK writes them
// back (a program edit accepted in the editor view marks the macro file at
// once, as the edit is the user's whichever way the dialog ends).
class MacroList : public QDialog
{
    Q_OBJECT
public:
    enum { MacroRole = Qt::UserRole + 2, MaxMacros = 100 };

    MacroList(CalcEqnList *list, QWidget *parent);
    ~MacroList() override;

    void AddEqnAt(const CalculatorEqn &eqn, int position);
    int getCurrentPosition() const;
    void checkForEditInProgress();
    void showEditorArea(bool show);
    bool isEditInProgress() const { return editInProgress; }
    const Ui_MacroList &widgets() const { return *form; }
    // The macro of a list row, as the dialog holds it.
    CalculatorEqn macroAt(int row) const;

public slots:
    void newEqn();
    void duplicateEqn();
    void removeEqn();
    void editEqn();
    void AddCalcEqn();
    void CopyToCalc();
    void nameEditFinished();
    void selectionChanged();
    void currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void editAreaOK();
    void editAreaCancel();
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init();
    QListWidgetItem *selectedItem() const;

    Ui_MacroList *form;
    CalcEqnList *eqnList;
    bool editInProgress = false;
    int editRow = 0;
    static QByteArray m_geometry;
};
