/*
 * Edits a caller's string in a modal text editor and gives the result back only on OK.
 * RunLibraryTextDialog passes the dialog a copy, accept() writes the editor's text into that copy,
 * and the caller's string is assigned once the dialog has ended as accepted. Key events of the
 * dialog and of its inner editor pass through one event filter, which turns them into an action on
 * the editor or into the dialog's end.
 */
#include "shell/LibraryDialog.h"

#include "shell/DataDialogRunner.h"
#include "shell/MiscSettings.h"
#include "shell/ProgramSettings.h"
#include "shell/ShellServices.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <functional>

QByteArray LibraryDialog::m_geometry;

void Ui_LibraryDialog::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("LibraryDialog"));
    dialog->resize(550, 475);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    // Made without a parent; adding it to the dialog's layout hands it to the dialog, which
    // deletes it.
    editArea = new editor_area(true, false, false, QString(), nullptr);
    editArea->setObjectName(QStringLiteral("editArea"));
    verticalLayout->addWidget(editArea);
    OkCancelBox = new QDialogButtonBox(dialog);
    OkCancelBox->setObjectName(QStringLiteral("OkCancelBox"));
    OkCancelBox->setOrientation(Qt::Horizontal);
    OkCancelBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(OkCancelBox);
    retranslateUi(dialog);
    QObject::connect(OkCancelBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(OkCancelBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_LibraryDialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("LibraryDialog", "Edit Library"));
}

TextDialogKey TextDialogKeyOf(const QKeyEvent &key)
{
    // The key's own modifiers: those held when it was pressed.
    const bool command = key.modifiers() & Qt::ControlModifier;
    const bool shift = key.modifiers() & Qt::ShiftModifier;
    // Tested before Command alone, so Command+Shift+S gives None and not Save.
    if (command && shift) {
        if (key.key() == Qt::Key_F)
            return TextDialogKey::Find;
        return key.key() == Qt::Key_G ? TextDialogKey::FindAgain : TextDialogKey::None;
    }
    if (command) {
        switch (key.key()) {
        case Qt::Key_O:
            return TextDialogKey::Open;
        case Qt::Key_S:
            return TextDialogKey::Save;
        case Qt::Key_P:
            return TextDialogKey::Print;
        default:
            return TextDialogKey::None;
        }
    }
    // Shift alone is not looked at from here on, so Shift+Escape cancels too.
    if (key.key() == Qt::Key_Enter)
        return TextDialogKey::Confirm;
    return key.key() == Qt::Key_Escape ? TextDialogKey::Cancel : TextDialogKey::None;
}

bool HandleTextDialogKey(QEvent &event, editor_area &editor, const std::function<void()> &confirm,
                         const std::function<void()> &cancel)
{
    // Qt delivers both types as QKeyEvent, which the cast below relies on.
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::ShortcutOverride)
        return false;
    const TextDialogKey action = TextDialogKeyOf(static_cast<const QKeyEvent &>(event));
    if (action == TextDialogKey::None)
        return false;
    // Qt sends an accepted override again as a key press, so the action waits for that and runs
    // once.
    if (event.type() == QEvent::ShortcutOverride) {
        // The dialog's own key, not the menu bar's shortcut for it.
        event.accept();
        return true;
    }
    switch (action) {
    case TextDialogKey::Find:
        editor.doFind(false);
        break;
    case TextDialogKey::FindAgain:
        editor.doFindAgain();
        break;
    case TextDialogKey::Open:
        editor.openfile();
        break;
    case TextDialogKey::Save:
        editor.savefile();
        break;
    case TextDialogKey::Print:
        editor.doPrint();
        break;
    case TextDialogKey::Confirm:
        confirm();
        break;
    // Only Cancel gets here, since None has returned above.
    default:
        cancel();
        break;
    }
    return true;
}

// Keeps the address of the text for accept(), so the string must outlive the dialog.
LibraryDialog::LibraryDialog(QString &text, const QString &title, QWidget *parent)
    : QDialog(parent), form(new Ui_LibraryDialog), editedText(&text)
{
    form->setupUi(this);
    installEventFilter(this);
    if (!title.isEmpty())
        setWindowTitle(title);
    form->editArea->setPrintButtonVisible(true);
    form->editArea->setCustomMenuActive(true);
    form->editArea->setText(text, true);
    // The focused editor gets keys before the dialog does; without this filter it could use up
    // Enter or Escape itself.
    form->editArea->getEditor()->installEventFilter(this);
    const MiscSettings &settings = GetMiscSettings();
    form->editArea->setRowNumberCheckBox(settings.showEditorLineNumbers);
    form->editArea->getEditor()->setEditorFont(QFont(settings.editorFontFamily, settings.editorFontSize));
    form->editArea->setEditorFocus();
    // Empty until a first OK in this run; the form's 550 by 475 then stands.
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

LibraryDialog::~LibraryDialog()
{
    // Frees only the holder of the pointers; the widgets go with the dialog as its children.
    delete form;
}

void LibraryDialog::accept()
{
    *editedText = form->editArea->getText();
    // Saved on OK alone, so a cancelled dialog leaves the remembered geometry as it was.
    m_geometry = saveGeometry();
    QDialog::accept();
}

bool LibraryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched && HandleTextDialogKey(*event, *form->editArea, [this] { accept(); }, [this] { reject(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool RunLibraryTextDialog(QString &text, const QString &title, QWidget *parent)
{
    // Declared before the dialog, so it is still there while the dialog points to it.
    QString edited = text;
    LibraryDialog dialog(edited, title, parent);
    if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    text = edited;
    return true;
}
