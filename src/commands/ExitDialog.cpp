/*
 * Asks which changed documents a quit should save and writes the answer into the caller's
 * ExitSettings. The constructor copies the record into the check boxes, and only accept and
 * noneClicked write it back, so a cancelled dialog leaves it as it was. The record is held by
 * reference and must outlive the dialog. Letter keys reach the boxes through an event filter, and
 * the timer's timeout changes nothing.
 */
#include "commands/ExitDialog.h"

#include "ui_ExitDialog.h"

#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

ExitDialog::ExecHook ExitDialog::execHook;

ExitDialog::ExitDialog(ExitSettings &settings, QWidget *parent)
    : QDialog(parent), ui(new Ui::ExitDialog), record(settings), exitTimer(new QTimer(this))
{
    ui->setupUi(this);
    // The question wraps at the form's width, and the form grows to show all of it.
    const QMargins margins = layout()->contentsMargins();
    ui->promptLabel->setMinimumHeight(ui->promptLabel->heightForWidth(width() - margins.left() - margins.right()));
    // The dialog filters its own events: a key that the focused check box ignores is passed up to
    // the dialog and so meets the filter.
    installEventFilter(this);
    ui->saveData->setChecked(record.data);
    ui->savePlots->setChecked(record.plots);
    ui->saveLayout->setChecked(record.layout);
    ui->saveMacros->setChecked(record.macros);
    ui->saveScript->setChecked(record.script);
    ui->saveStyle->setChecked(record.style);
    connect(ui->saveNone, &QPushButton::clicked, this, &ExitDialog::noneClicked);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ExitDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ExitDialog::reject);
    exitTimer->setObjectName(QStringLiteral("exitTimer"));
    exitTimer->setSingleShot(true);
    exitTimer->setTimerType(Qt::CoarseTimer);
    // 60000 ms is one minute, counted from construction and not from run(); being single-shot, the
    // timer fires once.
    exitTimer->setInterval(TimeoutMs);
    connect(exitTimer, &QTimer::timeout, this, &ExitDialog::handleExitTimeout);
    exitTimer->start();
}

ExitDialog::~ExitDialog() = default;

int ExitDialog::run()
{
    return execHook ? execHook(*this) : exec();
}

// The hook is static and serves every later dialog until it is replaced; an empty one brings
// exec() back.
void ExitDialog::setExecHook(ExecHook hook)
{
    execHook = std::move(hook);
}

QCheckBox *ExitDialog::checkBox(int index) const
{
    // Same order as the fields of ExitSettings, 0 for data to 5 for style; other indexes give
    // null.
    QCheckBox *const boxes[] = {ui->saveData,   ui->savePlots,  ui->saveLayout,
                                ui->saveMacros, ui->saveScript, ui->saveStyle};
    return index >= 0 && index < 6 ? boxes[index] : nullptr;
}

void ExitDialog::accept()
{
    record.data = ui->saveData->isChecked();
    record.plots = ui->savePlots->isChecked();
    record.layout = ui->saveLayout->isChecked();
    record.macros = ui->saveMacros->isChecked();
    record.script = ui->saveScript->isChecked();
    record.style = ui->saveStyle->isChecked();
    QDialog::accept();
}

void ExitDialog::noneClicked()
{
    // The result is Accepted, as for OK, so the caller tells the two apart by the cleared record.
    // Calling this class's accept() here would copy the checked boxes back into it.
    record = ExitSettings();
    QDialog::accept();
}

void ExitDialog::handleExitTimeout()
{
    // Nobody answered within the minute: the question stays until someone
    // does. Quitting without saving would drop the changes, and closing the
    // question would leave them to a session that ends the program later;
    // waiting loses nothing and leaves the choice to the user.
}

void ExitDialog::toggle(QCheckBox *box)
{
    box->setChecked(!box->isChecked());
}

void ExitDialog::toggleData() { toggle(ui->saveData); }
void ExitDialog::togglePlots() { toggle(ui->savePlots); }
void ExitDialog::toggleLayout() { toggle(ui->saveLayout); }
void ExitDialog::toggleMacros() { toggle(ui->saveMacros); }
void ExitDialog::toggleScript() { toggle(ui->saveScript); }
void ExitDialog::toggleStyle() { toggle(ui->saveStyle); }

// Modifiers are not looked at, so Shift+D toggles like D. True consumes a handled key; the others,
// such as Enter and Escape, go on to QDialog.
bool ExitDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_D:
        toggleData();
        return true;
    case Qt::Key_P:
        togglePlots();
        return true;
    case Qt::Key_L:
        toggleLayout();
        return true;
    case Qt::Key_M:
        toggleMacros();
        return true;
    case Qt::Key_S:
        toggleScript();
        return true;
    case Qt::Key_T:
        toggleStyle();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        noneClicked();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
