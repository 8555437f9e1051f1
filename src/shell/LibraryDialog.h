#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>

class QDialogButtonBox;
class QEvent;
class QKeyEvent;
class QVBoxLayout;
class editor_area;

// The widgets of the library text dialog: the editor above OK and Cancel.
class Ui_LibraryDialog
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout = nullptr;
    editor_area *editArea = nullptr;
    QDialogButtonBox *OkCancelBox = nullptr;
};

// A modal plain-text editor for one string of its caller: the formula
// library, the application's note, a plot script's titles or legends. The
// string changes only when the user presses OK, and then always, with its
// line ends made LF.
class LibraryDialog : public QDialog
{
    Q_OBJECT
public:
    // An empty title keeps the form's "Edit Library".
    LibraryDialog(QString &text, const QString &title, QWidget *parent);
    ~LibraryDialog() override;

    editor_area *getEditArea() const { return form->editArea; }
    // The geometry OK saved last, restored by the next dialog.
    static QByteArray getSavedGeometry() { return m_geometry; }

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui_LibraryDialog *form;
    QString *editedText;
    static QByteArray m_geometry;
};

// The shared keys of the text-editor dialogs: Find and Find Again with
// Command+Shift, open, save and print with Command, the keypad's Enter to
// confirm and Escape to cancel; Return stays a line break.
enum class TextDialogKey { None, Find, FindAgain, Open, Save, Print, Confirm, Cancel };
TextDialogKey TextDialogKeyOf(const QKeyEvent &key);
// Handles one of those keys (and claims it from the menu shortcuts); true
// when the event was one of them.
bool HandleTextDialogKey(QEvent &event, editor_area &editor, const std::function<void()> &confirm,
                         const std::function<void()> &cancel);
