/*
 * Runs the form on a working copy of the fit, with one edit box shared by the partials:
 * changeCurrentPartial checks and stores the slot being left, then loads the next. Text goes
 * through checkForSyntaxErrors and replaceNL into the copy, and accept hands the copy to the
 * caller once the model and the current partial pass. For the text editor, setEditorText writes
 * the copy out one formula per line and getEditorText reads it back. The methods that take in text
 * return true on failure, and their callers then stop with the typed text still in place.
 */
#include "curvefit/GeneralFitDialog.h"

#include "shell/HelpTopics.h"
#include "shell/MPApplication.h"
#include "shell/ProgramSettings.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formula/FormulaMacros.h"
#include "formula/FormulaRunners.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

QByteArray GeneralFitDialog::m_geometry;

namespace
{

// Brings all line ends to the one the number settings use. The pair goes first: "a\r\nb" becomes
// one break, whereas replacing the single \r first would make two and put an empty line between a
// and b.
QString normalisedLineEnds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QChar lf = GetConstNumberSettings().lfChar;
    if (lf != QLatin1Char('\n'))
        text.replace(QLatin1Char('\n'), lf);
    return text;
}

} // namespace

// Holds the caller's fit by reference, so that fit must outlive the dialog, and edits a copy. The
// widgets are built before init, which fills and connects them; both optional frames are hidden
// before it too, because init shows the partials again when the fit uses them.
GeneralFitDialog::GeneralFitDialog(GeneralFit &f, QWidget *parent) : QDialog(parent), fit(f), copy(f)
{
    setObjectName(QStringLiteral("GeneralFitDialog"));
    setWindowTitle(tr("General Curve Fit Definition"));
    auto *layout = new QVBoxLayout(this);

    editorAreaFrame = new QFrame(this);
    editorAreaFrame->setObjectName(QStringLiteral("editorAreaFrame"));
    auto *editorLayout = new QVBoxLayout(editorAreaFrame);
    editor = new editor_area(true, true, true, QString(), editorAreaFrame);
    editor->setObjectName(QStringLiteral("editorArea"));
    editorLayout->addWidget(editor);
    editOkCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, editorAreaFrame);
    editOkCancel->setObjectName(QStringLiteral("editOkCancel"));
    editorLayout->addWidget(editOkCancel);
    layout->addWidget(editorAreaFrame);

    genfitAreaFrame = new QFrame(this);
    genfitAreaFrame->setObjectName(QStringLiteral("genfitAreaFrame"));
    auto *form = new QVBoxLayout(genfitAreaFrame);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(tr("General Curve Fit for Y = F(M0; M1, M2, M3, ...):"), genfitAreaFrame);
    label->setObjectName(QStringLiteral("label"));
    top->addWidget(label);
    top->addStretch(1);
    auto *degRadGroup = new QButtonGroup(this);
    degRadGroup->setObjectName(QStringLiteral("degRadGroup"));
    degButton = new QRadioButton(tr("degrees"), genfitAreaFrame);
    degButton->setObjectName(QStringLiteral("degButton"));
    radianButton = new QRadioButton(tr("radians"), genfitAreaFrame);
    radianButton->setObjectName(QStringLiteral("radianButton"));
    degRadGroup->addButton(degButton);
    degRadGroup->addButton(radianButton);
    degRadGroup->setExclusive(true);
    top->addWidget(degButton);
    top->addWidget(radianButton);
    form->addLayout(top);
    eqnEdit = new QPlainTextEdit(genfitAreaFrame);
    eqnEdit->setObjectName(QStringLiteral("eqnEdit"));
    eqnEdit->setMinimumHeight(40);
    form->addWidget(eqnEdit);
    auto *options = new QHBoxLayout;
    auto *errorLbl = new QLabel(tr("Allowable Error:"), genfitAreaFrame);
    errorLbl->setObjectName(QStringLiteral("errorLbl"));
    errorEdit = new QLineEdit(genfitAreaFrame);
    errorEdit->setObjectName(QStringLiteral("errorEdit"));
    errorEdit->setMinimumWidth(40);
    errorEdit->setMaximumWidth(100);
    auto *percentLbl = new QLabel(tr("%"), genfitAreaFrame);
    percentLbl->setObjectName(QStringLiteral("percentLbl"));
    usePartialsBox = new QCheckBox(tr("Specify Partials"), genfitAreaFrame);
    usePartialsBox->setObjectName(QStringLiteral("usePartials"));
    weightDataBox = new QCheckBox(tr("Weight Data"), genfitAreaFrame);
    weightDataBox->setObjectName(QStringLiteral("weightData"));
    options->addWidget(errorLbl);
    options->addWidget(errorEdit);
    options->addWidget(percentLbl);
    options->addStretch(1);
    options->addWidget(usePartialsBox);
    options->addWidget(weightDataBox);
    form->addLayout(options);
    auto *buttons = new QHBoxLayout;
    helpButton = new QPushButton(tr("Help.."), genfitAreaFrame);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setAutoDefault(false);
    fileButton = new QPushButton(tr("File..."), genfitAreaFrame);
    fileButton->setObjectName(QStringLiteral("fileButton"));
    fileButton->setAutoDefault(false);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, genfitAreaFrame);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttons->addWidget(helpButton);
    buttons->addWidget(fileButton);
    buttons->addStretch(1);
    buttons->addWidget(buttonBox);
    form->addLayout(buttons);
    layout->addWidget(genfitAreaFrame);

    partialsFrame = new QFrame(this);
    partialsFrame->setObjectName(QStringLiteral("partialsFrame"));
    auto *partials = new QVBoxLayout(partialsFrame);
    auto *partialLbl = new QLabel(tr("Parameter Partial Derivative:"), partialsFrame);
    partialLbl->setObjectName(QStringLiteral("partialLbl"));
    partials->addWidget(partialLbl);
    partialEdit = new QPlainTextEdit(partialsFrame);
    partialEdit->setObjectName(QStringLiteral("partialEdit"));
    partialEdit->setMinimumHeight(40);
    partials->addWidget(partialEdit);
    auto *grid = new QGridLayout;
    for (int i = 0; i < GeneralFit::PartialCount; ++i) {
        partialButtons[i] = new QPushButton(tr("dF/dM%1 =").arg(i + 1), partialsFrame);
        partialButtons[i]->setObjectName(QStringLiteral("p%1Button").arg(i + 1));
        partialButtons[i]->setAutoDefault(false);
        grid->addWidget(partialButtons[i], i / 3, i % 3);
    }
    partials->addLayout(grid);
    layout->addWidget(partialsFrame);

    connect(buttonBox, &QDialogButtonBox::accepted, this, &GeneralFitDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(editOkCancel, &QDialogButtonBox::accepted, this, &GeneralFitDialog::editAreaOK);
    connect(editOkCancel, &QDialogButtonBox::rejected, this, &GeneralFitDialog::editAreaCancel);
    makeDefault(buttonBox);
    editorAreaFrame->hide();
    partialsFrame->hide();
    init();
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    resize(100, 100);
}

GeneralFitDialog::~GeneralFitDialog() = default;

// The form and the text editor each have an OK button in the same dialog. Exactly one is made the
// default, so that Enter goes to the OK of the frame in view.
void GeneralFitDialog::makeDefault(QDialogButtonBox *box)
{
    for (QDialogButtonBox *b : {buttonBox, editOkCancel})
        if (QPushButton *ok = b->button(QDialogButtonBox::Ok))
            ok->setDefault(b == box);
}

void GeneralFitDialog::init()
{
    // current is still -1 here, so the store request writes nothing and the empty edit box does
    // not overwrite the first partial.
    changeCurrentPartial(0, true);
    eqnEdit->setPlainText(copy.equation);
    eqnEdit->selectAll();
    eqnEdit->setFocus();
    // The boxes are set before their signals are connected, so filling the form does not run
    // usePartials or weightData. The partials area is therefore opened by a direct call at the
    // end.
    usePartialsBox->setChecked(copy.usePartials);
    weightDataBox->setChecked(copy.weightData);
    MPApplication *app = MPApplication::instance();
    const Calculator *calculator = app ? GetCalculator() : nullptr;
    (calculator && !calculator->isDegreeMode() ? radianButton : degButton)->setChecked(true);
    errorEdit->setText(IntlFtoa(copy.allowableError, 3, 2, false));
    connect(helpButton, &QPushButton::clicked, this, &GeneralFitDialog::doHelpButton);
    connect(fileButton, &QPushButton::clicked, this, &GeneralFitDialog::doFileButton);
    connect(usePartialsBox, &QCheckBox::toggled, this, &GeneralFitDialog::usePartials);
    connect(weightDataBox, &QCheckBox::toggled, this, &GeneralFitDialog::weightData);
    for (int i = 0; i < GeneralFit::PartialCount; ++i)
        connect(partialButtons[i], &QPushButton::clicked, this, [this, i] { doPartial(i); });
    editor->setCustomMenuActive(true);
    editor->setPrintButtonVisible(true);
    if (app) {
        editor->setRowNumberCheckBox(GetMiscSettings().showEditorLineNumbers);
        QFont font = editor->getEditor()->getEditorFont();
        if (!GetMiscSettings().editorFontFamily.isEmpty())
            font.setFamily(GetMiscSettings().editorFontFamily);
        if (GetMiscSettings().editorFontSize > 0)
            font.setPointSize(GetMiscSettings().editorFontSize);
        editor->getEditor()->setEditorFont(font);
    }
    // Text edits keep Enter for a new line, so the key filter on these three is what lets the
    // keypad's Enter confirm.
    editor->getEditor()->installEventFilter(this);
    eqnEdit->installEventFilter(this);
    partialEdit->installEventFilter(this);
    if (copy.usePartials)
        showPartialsArea(true);
}

// Empty text passes, which lets a partial be cleared. Otherwise the library macros are expanded
// first and the result is parsed piece by piece: a line is split at the separator character and
// its pieces are tried from right to left, empty ones skipped. The first piece that fails ends the
// check with true.
bool GeneralFitDialog::checkForSyntaxErrors(const QString &source)
{
    const QString trimmed = source.trimmed();
    if (trimmed.isEmpty())
        return false;
    const MPApplication *app = MPApplication::instance();
    const CalcEqnList *list = app ? GetMacroList() : nullptr;
    QString text;
    {
        FormulaMacros macros(list ? list->getEqnLibrary() : QString());
        text = macros.expandMacros(trimmed);
    }
    // The expansion has told the user why it failed.
    if (text.isEmpty())
        return true;
    const NumberSettings &ns = GetConstNumberSettings();
    for (const QString &line : normalisedLineEnds(text).split(ns.lfChar)) {
        if (line.isEmpty())
            break;
        const QStringList sections = line.split(ns.separatorChar);
        for (int s = sections.size() - 1; s >= 0; --s) {
            const QString section = sections.at(s).trimmed();
            if (!section.isEmpty() && doParseFormula(section, true, true))
                return true;
        }
    }
    return false;
}

QString GeneralFitDialog::replaceNL(const QString &text)
{
    const NumberSettings &ns = GetConstNumberSettings();
    QString out = normalisedLineEnds(text);
    out.replace(ns.lfChar, ns.spaceChar);
    return out;
}

bool GeneralFitDialog::getCurrentEqn()
{
    const QString text = eqnEdit->toPlainText();
    if (checkForSyntaxErrors(text))
        return true;
    copy.equation = replaceNL(text);
    return false;
}

// Stores the edit box into the slot that current names. Before the first slot is chosen current is
// -1 and there is nothing to store, which counts as success.
bool GeneralFitDialog::getCurrentPartial()
{
    if (current < 0)
        return false;
    const QString text = partialEdit->toPlainText();
    if (checkForSyntaxErrors(text))
        return true;
    copy.setFitPartial(current, replaceNL(text));
    return false;
}

// Stores the old slot before loading the new one, because both use the same edit box. If the old
// text fails, nothing has changed yet: its slot stays current and the user can correct it. Pass
// store as false when the copy is newer than the edit box.
bool GeneralFitDialog::changeCurrentPartial(int slot, bool store)
{
    if (store && getCurrentPartial())
        return true;
    for (QPushButton *b : partialButtons)
        b->setEnabled(true);
    // Outside numbers are pulled into range: with nine slots, -1 becomes 0 and 12 becomes 8. The
    // disabled button then marks the partial being edited.
    slot = std::clamp(slot, 0, int(GeneralFit::PartialCount) - 1);
    partialButtons[slot]->setEnabled(false);
    partialEdit->setPlainText(copy.getFitPartial(slot));
    partialEdit->selectAll();
    partialEdit->setFocus();
    current = slot;
    return false;
}

void GeneralFitDialog::doPartial(int slot)
{
    changeCurrentPartial(slot, true);
}

void GeneralFitDialog::doHelpButton()
{
    OpenHelpTopic(HelpTopic::GeneralFit);
    if (QPushButton *ok = buttonBox->button(QDialogButtonBox::Ok))
        ok->setFocus();
}

void GeneralFitDialog::usePartials(bool on)
{
    showPartialsArea(on);
}

void GeneralFitDialog::weightData(bool on)
{
    copy.weightData = on;
}

// The caller's fit and the calculator's angle mode change together, after both text checks. A
// failed check returns with the dialog open; the flags and the error already put in the copy are
// read again on the next OK.
void GeneralFitDialog::accept()
{
    copy.usePartials = usePartialsBox->isChecked();
    copy.weightData = weightDataBox->isChecked();
    const double error = IntlAtof(errorEdit->text());
    // A negative entry, or one read as not-a-number, fails the comparison and is stored as 0: -5
    // gives 0, while 5 stays 5.
    copy.allowableError = error > 0 ? error : 0.0;
    if (getCurrentEqn() || getCurrentPartial())
        return;
    fit = copy;
    if (MPApplication::instance())
        if (Calculator *calculator = GetCalculator())
            calculator->setDegRadMode(degButton->isChecked());
    m_geometry = saveGeometry();
    QDialog::accept();
}

// Writes ten lines: the model, then partials 1 to 9. An empty partial still gets its line, so that
// the position tells the parameter.
QString GeneralFitDialog::setEditorText() const
{
    const QChar lf = GetConstNumberSettings().lfChar;
    QString text = copy.equation + lf;
    for (int i = 0; i < GeneralFit::PartialCount; ++i)
        text += copy.getFitPartial(i) + lf;
    return text;
}

// Checks the lines before it changes anything, so a failing line leaves the copy and the form
// untouched. Missing lines clear their partials: if three lines remain, they set the model and the
// partials of M1 and M2, and those of M3 to M9 become empty.
bool GeneralFitDialog::getEditorText()
{
    const QChar lf = GetConstNumberSettings().lfChar;
    QStringList lines = normalisedLineEnds(editor->getText()).split(lf);
    // The last line end closes the tenth line; it opens no eleventh.
    if (lines.size() > EditorLines)
        lines = lines.mid(0, EditorLines);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Every line is read: an empty one leaves its partial empty instead of
    // ending the text, so the partials after it are kept.
    for (const QString &line : lines)
        if (checkForSyntaxErrors(line))
            return true;
    // Without a model line nothing is taken over, but the result is success, so the editor closes
    // and the form keeps its previous formulas.
    if (lines.isEmpty() || lines.at(0).isEmpty())
        return false;
    copy.equation = lines.at(0);
    eqnEdit->setPlainText(lines.at(0));
    for (int k = 0; k < GeneralFit::PartialCount; ++k)
        copy.setFitPartial(k, k + 1 < lines.size() ? lines.at(k + 1) : QString());
    // The edit box still shows the partial from before the editor was opened; storing it here
    // would overwrite the line just read.
    changeCurrentPartial(current, false);
    return false;
}

// What is typed in the form goes into the copy first, since the editor's text is built from the
// copy. If either check fails, the editor does not open.
void GeneralFitDialog::doFileButton()
{
    if (getCurrentEqn() || getCurrentPartial())
        return;
    editor->setText(setEditorText(), true);
    showEditorArea(true);
    editor->setEditorFocus();
    makeDefault(editOkCancel);
}

void GeneralFitDialog::editAreaOK()
{
    if (getEditorText())
        return;
    showEditorArea(false);
    makeDefault(buttonBox);
    eqnEdit->setFocus();
}

void GeneralFitDialog::editAreaCancel()
{
    showEditorArea(false);
    makeDefault(buttonBox);
    eqnEdit->setFocus();
}

// Saves the window size of the state being left and restores that of the state being entered. On
// the first opening editorSize is still -1 by -1, so no resize is asked for.
void GeneralFitDialog::showEditorArea(bool show)
{
    QSize target;
    if (show) {
        formSize = size();
        genfitAreaFrame->hide();
        partialsFrame->hide();
        editorAreaFrame->show();
        target = editorSize;
    } else {
        editorSize = size();
        editorAreaFrame->hide();
        genfitAreaFrame->show();
        partialsFrame->setVisible(partialsShown);
        target = formSize;
    }
    // Set before processEvents, because a key press delivered there already goes through
    // eventFilter, which picks its branch by this flag.
    editorShown = show;
    if (target.width() > 0 && target.height() > 0) {
        // Pending layout work is done first, so the resize is not held to size limits computed for
        // the frames just swapped.
        QApplication::processEvents();
        resize(target);
    }
}

// The two sizes are named for the change that follows them: partialsShownSize is taken just before
// the area appears, partialsHiddenSize just before it goes. A form 200 high that grew to 420 goes
// back to 200 on hiding and to 420 on showing again. The width stays as the user left it.
void GeneralFitDialog::showPartialsArea(bool show)
{
    if (show) {
        partialsShownSize = size();
        partialsFrame->show();
        partialsShown = true;
        if (partialsHiddenSize.height() > 0) {
            QApplication::processEvents();
            resize(width(), partialsHiddenSize.height());
        }
    } else {
        partialsHiddenSize = size();
        partialsFrame->hide();
        partialsShown = false;
        resize(width(), partialsShownSize.height() > 0 ? partialsShownSize.height() : 100);
    }
}

// Sees the keys of the three edit boxes before they do. With the editor open, Ctrl with Shift+F,
// Shift+G, O, S or P drives the editor, keypad Enter confirms its text and Escape cancels it; an
// Escape passed on could reject the whole dialog. In the form keypad Enter means OK, while the
// main Enter key stays free to break lines.
bool GeneralFitDialog::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(object, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool command = key->modifiers().testFlag(Qt::ControlModifier);
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    const bool keypadEnter = key->key() == Qt::Key_Enter && key->modifiers().testFlag(Qt::KeypadModifier);
    if (editorShown) {
        if (command) {
            switch (key->key()) {
            case Qt::Key_F:
                if (shift) {
                    editor->doFind(false);
                    return true;
                }
                break;
            case Qt::Key_G:
                if (shift) {
                    editor->doFindAgain();
                    return true;
                }
                break;
            case Qt::Key_O: editor->openfile(); return true;
            case Qt::Key_S: editor->savefile(); return true;
            case Qt::Key_P: editor->doPrint(); return true;
            default: break;
            }
        } else if (keypadEnter) {
            editAreaOK();
            return true;
        } else if (key->key() == Qt::Key_Escape) {
            editAreaCancel();
            return true;
        }
        return QDialog::eventFilter(object, event);
    }
    if (!command && keypadEnter) {
        accept();
        return true;
    }
    return QDialog::eventFilter(object, event);
}
