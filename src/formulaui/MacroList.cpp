/*
 * Lets the user manage macros through two views in one dialog, a list and a program editor. Every
 * list item carries its CalculatorEqn under MacroRole, so init() copies the macros in, the slots
 * change those copies, and accept() gathers them by row. Slots act on the row that is both current
 * and selected. Those that add, remove, open or copy a macro first store a pending name through
 * checkForEditInProgress(), because a selection change refills the name field. The flag
 * editInProgress and the row editRow link editEqn() with editAreaOK() and editAreaCancel(), which
 * end the edit.
 */
#include "formulaui/MacroList.h"

#include "shell/FileSettings.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/CalculatorEqn.h"
#include "shell/LibraryDialog.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

// Shared by successive dialogs in this process, so the window reopens where the last accepted one
// stood. It stays empty until accept() has run once, and the constructor then keeps the default
// geometry.
QByteArray MacroList::m_geometry;

namespace {
// Sizes for the working CProgramData of a new macro, of a parsed text and of a program sent to the
// calculator. Keep the three uses on the same pair, so that a program accepted by the editor also
// fits when it is loaded again.
constexpr int ProgramSteps = 2000;
constexpr int ProgramStrings = 100;

QFrame *makeFrame(QDialog *dialog, const char *name)
{
    auto *frame = new QFrame(dialog);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// Appends the button to the layout, so the order of the calls in setupUi() is the order of the
// buttons from top to bottom.
QPushButton *makeButton(QWidget *parent, QVBoxLayout *layout, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    layout->addWidget(button);
    return button;
}

Calculator *calculator()
{
    return GetCalculator();
}
} // namespace

// Puts both frames into the same outer layout, editor above list. Both count as visible after this
// call, so showEditorArea() has to run before the dialog is shown.
void Ui_MacroList::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("MacroList"));
    dialog->resize(422, 379);
    verticalLayout_5 = new QVBoxLayout(dialog);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));

    editorAreaFrame = makeFrame(dialog, "editorAreaFrame");
    verticalLayout_4 = new QVBoxLayout(editorAreaFrame);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    // Built without a parent; adding it to the layout of editorAreaFrame makes that frame its
    // parent and owner.
    editorArea = new editor_area(true, false, false, QString(), nullptr);
    editorArea->setObjectName(QStringLiteral("editorArea"));
    verticalLayout_4->addWidget(editorArea);
    horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    degreeMode = new QCheckBox(editorAreaFrame);
    degreeMode->setObjectName(QStringLiteral("degreeMode"));
    horizontalLayout_3->addWidget(degreeMode);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    editOkCancel = new QDialogButtonBox(editorAreaFrame);
    editOkCancel->setObjectName(QStringLiteral("editOkCancel"));
    editOkCancel->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    horizontalLayout_3->addWidget(editOkCancel);
    verticalLayout_4->addLayout(horizontalLayout_3);
    verticalLayout_5->addWidget(editorAreaFrame);

    macroAreaFrame = makeFrame(dialog, "macroAreaFrame");
    verticalLayout_3 = new QVBoxLayout(macroAreaFrame);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    macroFileLabel = new QLabel(macroAreaFrame);
    macroFileLabel->setObjectName(QStringLiteral("macroFileLabel"));
    horizontalLayout->addWidget(macroFileLabel);
    fileNameLabel = new QLabel(macroAreaFrame);
    fileNameLabel->setObjectName(QStringLiteral("fileNameLabel"));
    horizontalLayout->addWidget(fileNameLabel);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addLayout(horizontalLayout);

    horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    macroList = new QListWidget(macroAreaFrame);
    macroList->setObjectName(QStringLiteral("macroList"));
    macroList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    macroList->setDragEnabled(true);
    // Dragging only reorders rows within this list. Since accept() reads the rows from top to
    // bottom, the order on screen becomes the stored order of the macros.
    macroList->setDragDropMode(QAbstractItemView::InternalMove);
    // Several rows can be selected for removeEqn(), while editing, duplicating and copying work on
    // the current row alone.
    macroList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalLayout->addWidget(macroList);
    nameEdit = new QLineEdit(macroAreaFrame);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    verticalLayout->addWidget(nameEdit);
    horizontalLayout_2->addLayout(verticalLayout);
    verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    addMacro = makeButton(macroAreaFrame, verticalLayout_2, "addMacro");
    duplicateMacro = makeButton(macroAreaFrame, verticalLayout_2, "duplicateMacro");
    deleteMacro = makeButton(macroAreaFrame, verticalLayout_2, "deleteMacro");
    editMacro = makeButton(macroAreaFrame, verticalLayout_2, "editMacro");
    toCalculator = makeButton(macroAreaFrame, verticalLayout_2, "toCalculator");
    fromCalculator = makeButton(macroAreaFrame, verticalLayout_2, "fromCalculator");
    verticalLayout_2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout_2->addLayout(verticalLayout_2);
    verticalLayout_3->addLayout(horizontalLayout_2);
    OkCancelBox = new QDialogButtonBox(macroAreaFrame);
    OkCancelBox->setObjectName(QStringLiteral("OkCancelBox"));
    OkCancelBox->setOrientation(Qt::Horizontal);
    OkCancelBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout_3->addWidget(OkCancelBox);
    verticalLayout_5->addWidget(macroAreaFrame);

    retranslateUi(dialog);
    QObject::connect(OkCancelBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(OkCancelBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QMetaObject::connectSlotsByName(dialog);
}

void Ui_MacroList::retranslateUi(QDialog *dialog)
{
    const auto text = [](const char *source) { return QCoreApplication::translate("MacroList", source); };
    dialog->setWindowTitle(text("Show Macros"));
    degreeMode->setText(text("Degree Mode"));
    macroFileLabel->setText(text("Macro File:"));
    // Stands in until init() writes the configured file name, so this function must run before
    // init(), as it does through setupUi().
    fileNameLabel->setText(text("Macro_File_Name"));
    addMacro->setText(text("New"));
    duplicateMacro->setText(text("Duplicate"));
    deleteMacro->setText(text("Remove"));
    editMacro->setText(text("Edit..."));
    toCalculator->setText(text("Copy to Calculator"));
    fromCalculator->setText(text("Add from Calculator"));
}

MacroList::MacroList(CalcEqnList *list, QWidget *parent)
    : QDialog(parent), form(new Ui_MacroList), eqnList(list)
{
    form->setupUi(this);
    installEventFilter(this);
    // The list view comes first. The event filter installed above is harmless this early because
    // editInProgress is still false.
    showEditorArea(false);
    init();
    form->nameEdit->setFocus(Qt::OtherFocusReason);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

MacroList::~MacroList()
{
    // ~QDialog hides the dialog after this destructor: the name field then
    // loses focus and would call back into a half-destroyed list.
    disconnect(form->nameEdit, nullptr, this, nullptr);
    // Frees just the struct of pointers. The widgets are children of the dialog and are destroyed
    // with it, so the disconnect above has to use form before this line.
    delete form;
}

// Fills the rows before connecting the signals, so the slots do not run while the list is half
// built. A null eqnList gives an empty list.
void MacroList::init()
{
    const int count = eqnList ? eqnList->getListSize() : 0;
    for (int i = 0; i < count; ++i) {
        const CalculatorEqn macro = eqnList->getCalculatorEqn(i);
        // Passing the list as parent appends the item and hands its ownership to the list.
        auto *item = new QListWidgetItem(macro.getEqnName(), form->macroList);
        item->setData(MacroRole, QVariant::fromValue(macro));
    }
    form->fileNameLabel->setText(GetFileSettings().macroFileName);

    connect(form->nameEdit, &QLineEdit::editingFinished, this, &MacroList::nameEditFinished);
    connect(form->addMacro, &QPushButton::clicked, this, &MacroList::newEqn);
    connect(form->duplicateMacro, &QPushButton::clicked, this, &MacroList::duplicateEqn);
    connect(form->deleteMacro, &QPushButton::clicked, this, &MacroList::removeEqn);
    connect(form->editMacro, &QPushButton::clicked, this, &MacroList::editEqn);
    connect(form->fromCalculator, &QPushButton::clicked, this, &MacroList::AddCalcEqn);
    connect(form->toCalculator, &QPushButton::clicked, this, &MacroList::CopyToCalc);
    connect(form->macroList, &QListWidget::itemDoubleClicked, this, &MacroList::editEqn);
    connect(form->macroList, &QListWidget::itemSelectionChanged, this, &MacroList::selectionChanged);
    // Both signals lead to selectionChanged() because selectedItem() depends on two states.
    // Ctrl+click can deselect a row that stays current, and the current row can also move on its
    // own.
    connect(form->macroList, &QListWidget::currentItemChanged, this, &MacroList::currentItemChanged);
    connect(form->editOkCancel, &QDialogButtonBox::accepted, this, &MacroList::editAreaOK);
    connect(form->editOkCancel, &QDialogButtonBox::rejected, this, &MacroList::editAreaCancel);

    form->editorArea->getEditor()->installEventFilter(this);
    const MiscSettings &settings = GetMiscSettings();
    form->editorArea->getEditor()->setEditorFont(QFont(settings.editorFontFamily, settings.editorFontSize));
    form->editorArea->setRowNumberCheckBox(settings.showEditorLineNumbers);
    form->editorArea->setCustomMenuActive(true);
    form->editorArea->setPrintButtonVisible(true);

    // Selects the first macro. With an empty list this changes nothing and no signal arrives, so
    // the direct call below is what clears the name field and disables the row buttons.
    form->macroList->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    selectionChanged();
}

// Returns a copy, so changes to it must be written back with setData(). A row outside the list,
// such as -1, yields a default CalculatorEqn.
CalculatorEqn MacroList::macroAt(int row) const
{
    const QListWidgetItem *item = form->macroList->item(row);
    return item ? item->data(MacroRole).value<CalculatorEqn>() : CalculatorEqn();
}

// A current item need not be selected, for instance after clearSelection(). Requiring both keeps
// the buttons and the name field from acting on a row that is not highlighted.
QListWidgetItem *MacroList::selectedItem() const
{
    QListWidgetItem *item = form->macroList->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

// The result -1 for no selection can be passed straight to AddEqnAt(), which takes it as a request
// to append.
int MacroList::getCurrentPosition() const
{
    QListWidgetItem *item = selectedItem();
    return item ? form->macroList->row(item) : -1;
}

// Stores a typed name that editingFinished has not delivered yet, as when a button acts while the
// field keeps the focus. Call it before anything that moves the selection: selectionChanged()
// overwrites the field and resets its modified flag, and the typed name would be lost.
void MacroList::checkForEditInProgress()
{
    if (form->nameEdit->isModified())
        nameEditFinished();
}

void MacroList::showEditorArea(bool show)
{
    form->macroAreaFrame->setVisible(!show);
    form->editorAreaFrame->setVisible(show);
    // Both boxes have an OK button, so the default mark must follow the visible view. Otherwise
    // Enter could be aimed at the OK of the hidden frame.
    QPushButton *ok = (show ? form->editOkCancel : form->OkCancelBox)->button(QDialogButtonBox::Ok);
    QPushButton *other = (show ? form->OkCancelBox : form->editOkCancel)->button(QDialogButtonBox::Ok);
    if (other)
        other->setDefault(false);
    if (ok)
        ok->setDefault(true);
}

void MacroList::AddEqnAt(const CalculatorEqn &eqn, int position)
{
    QListWidget *list = form->macroList;
    // At 100 rows the new macro is dropped with a beep and the selection stays as it was. accept()
    // applies the same limit when it writes back.
    if (list->count() >= MaxMacros) {
        MPBeep();
        return;
    }
    auto *item = new QListWidgetItem(eqn.getEqnName());
    item->setData(MacroRole, QVariant::fromValue(eqn));
    int row = position;
    // With 3 rows, position -1 or 7 gives row 3, an append, and position 1 inserts before the
    // second row. Any value below -1 is raised to 0 by the next step.
    if (position == -1 || position >= list->count())
        row = list->count();
    row = std::max(row, 0);
    list->insertItem(row, item);
    // Makes the new row both current and the sole selection, which selectedItem() requires. The
    // signals then load its name into the name field, fully selected and ready to be overtyped.
    list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

// Inserts an empty program in front of the selected row, or at the end without a selection. The
// new macro takes over the calculator's present degree mode.
void MacroList::newEqn()
{
    const CProgramData empty = CProgramData(ProgramSteps, ProgramStrings).getCompressedProgram();
    const CalculatorEqn macro(empty, calculator()->isDegreeMode(), GetMiscString(MiscStrings::Misc452));
    checkForEditInProgress();
    AddEqnAt(macro, getCurrentPosition());
    form->macroList->setFocus(Qt::OtherFocusReason);
}

void MacroList::duplicateEqn()
{
    const int row = getCurrentPosition();
    checkForEditInProgress();
    if (row < 0)
        return;
    // Read after the pending name is stored, so a macro just renamed from A to B is copied as B
    // plus the suffix. Storing a name does not move rows, so the row taken earlier still holds.
    CalculatorEqn copy = macroAt(row);
    copy.setEqnName(copy.getEqnName() + GetMiscString(MiscStrings::Misc454));
    AddEqnAt(copy, row + 1);
    form->macroList->setFocus(Qt::OtherFocusReason);
}

void MacroList::removeEqn()
{
    checkForEditInProgress();
    // The selection must be fetched before it is cleared. Clearing it first empties the name
    // field, so no name is written to an item that is about to go.
    const QList<QListWidgetItem *> items = form->macroList->selectedItems();
    form->macroList->clearSelection();
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    for (int i = items.size() - 1; i >= 0; --i)
        delete items.at(i);
    form->macroList->setFocus(Qt::OtherFocusReason);
}

void MacroList::editEqn()
{
    checkForEditInProgress();
    const int row = getCurrentPosition();
    if (row < 0) {
        form->macroList->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Turns the stored program back into text for the editor. The item itself is left alone until
    // editAreaOK() succeeds.
    const CalculatorEqn macro = macroAt(row);
    form->degreeMode->setChecked(macro.isDegreeMode());
    form->editorArea->setText(Calculator::generateProgramText(macro), true);
    editInProgress = true;
    // Remembered because editAreaOK() writes to this row and does not ask for the selection again.
    editRow = row;
    showEditorArea(true);
    form->editorArea->setEditorFocus();
}

void MacroList::editAreaOK()
{
    if (!editInProgress)
        return;
    CProgramData program(ProgramSteps, ProgramStrings);
    // Must be read before the editor is cleared further down, since it decides whether the macro
    // file is marked as modified.
    const bool modified = form->editorArea->isModified();
    const QString text = form->editorArea->getText();
    QString errorText;
    // A true result means failure. The editor then stays open with editInProgress still set, and
    // the stored macro is unchanged.
    if (Calculator::parseProgram(text, errorText, program)) {
        // The failing line is selected so the user can mend it at once.
        form->editorArea->findText(errorText.trimmed(), false, false, true, true);
        form->editorArea->setEditorFocus();
        return;
    }
    // Clamps the remembered row to the list: row 5 of 3 rows becomes 2. An empty list gives -1,
    // for which item() returns null, and nothing is stored.
    const int row = std::min(std::max(editRow, 0), form->macroList->count() - 1);
    if (QListWidgetItem *item = form->macroList->item(row)) {
        // The editor changes program and degree mode; the name is carried over from the stored
        // macro.
        const CalculatorEqn macro(program.getCompressedProgram(), form->degreeMode->isChecked(),
                                  macroAt(row).getEqnName());
        item->setData(MacroRole, QVariant::fromValue(macro));
    }
    form->editorArea->setText(QString(), false);
    editInProgress = false;
    showEditorArea(false);
    form->macroList->setFocus(Qt::OtherFocusReason);
    if (modified)
        MPApplication::instance()->setMacroFileModified(true);
}

// Drops the text without parsing it, so the item keeps the program and degree mode it had before
// editEqn().
void MacroList::editAreaCancel()
{
    form->editorArea->setText(QString(), false);
    editInProgress = false;
    showEditorArea(false);
    form->macroList->setFocus(Qt::OtherFocusReason);
}

// Expands the stored program into a full working one and sets the macro's own degree mode along
// with it, so the calculator runs it in the mode it was saved with. Without a selection the
// calculator is untouched.
void MacroList::CopyToCalc()
{
    checkForEditInProgress();
    const int row = getCurrentPosition();
    if (row >= 0) {
        const CalculatorEqn macro = macroAt(row);
        CProgramData program(ProgramSteps, ProgramStrings);
        program.loadCompressedProgram(macro);
        calculator()->setDegRadMode(macro.isDegreeMode());
        calculator()->setProgram(program);
    }
    form->macroList->setFocus(Qt::OtherFocusReason);
}

// Takes a snapshot of the calculator's program and mode, so later changes in the calculator do not
// reach the macro.
void MacroList::AddCalcEqn()
{
    checkForEditInProgress();
    const Calculator *calc = calculator();
    const CalculatorEqn macro(calc->getProgram().getCompressedProgram(), calc->isDegreeMode(),
                              GetMiscString(MiscStrings::Misc453));
    AddEqnAt(macro, getCurrentPosition());
}

void MacroList::nameEditFinished()
{
    // Without a selected row there is nothing to rename, and the typed text is not stored.
    QListWidgetItem *item = selectedItem();
    if (!item)
        return;
    const QString name = form->nameEdit->text();
    CalculatorEqn macro = item->data(MacroRole).value<CalculatorEqn>();
    macro.setEqnName(name);
    // The name lives twice, in the macro and as the visible item text. Both must change together,
    // because selectionChanged() reads the text while accept() saves the macro.
    item->setData(MacroRole, QVariant::fromValue(macro));
    item->setText(name);
    form->nameEdit->setModified(false);
}

void MacroList::selectionChanged()
{
    const QListWidgetItem *item = selectedItem();
    if (item) {
        form->nameEdit->setText(item->text());
        form->nameEdit->selectAll();
    } else {
        form->nameEdit->clear();
    }
    // Marks the field as untouched, so that checkForEditInProgress() reacts to typing by the user
    // and not to a name loaded here.
    form->nameEdit->setModified(false);
    for (QPushButton *button : {form->deleteMacro, form->duplicateMacro, form->editMacro, form->toCalculator})
        button->setEnabled(item != nullptr);
}

void MacroList::currentItemChanged(QListWidgetItem *, QListWidgetItem *)
{
    selectionChanged();
}

void MacroList::accept()
{
    // Must come before the rows are read, or a name still being typed would be missing from the
    // saved list.
    checkForEditInProgress();
    QVector<CalculatorEqn> macros;
    const int count = std::min<int>(form->macroList->count(), MaxMacros);
    macros.reserve(count);
    for (int row = 0; row < count; ++row)
        macros.append(macroAt(row));
    // Replaces the whole list in one call, which covers renames, removals and reordering alike.
    // With a null eqnList the dialog still closes normally.
    if (eqnList)
        eqnList->setEqnList(macros);
    m_geometry = saveGeometry();
    QDialog::accept();
}

// Watches the dialog itself and the editor widget. While a program is being edited, the key
// handler may finish or cancel the edit through the two callbacks, and a handled event stops here.
// In the list view events take the normal QDialog route.
bool MacroList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched && editInProgress &&
        HandleTextDialogKey(*event, *form->editorArea, [this] { editAreaOK(); }, [this] { editAreaCancel(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
