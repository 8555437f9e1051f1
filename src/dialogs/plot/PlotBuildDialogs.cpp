/*
 * Asks how repeated category names are treated and which function is plotted over which X range,
 * and routes requests for plot dialogs to the code that shows them. installPlotBuildDialogs
 * registers one handler that switches on the request's kind and, for the dialogs it runs itself,
 * returns true only when they are accepted. Both dialog classes here keep references to the
 * caller's variables, which must therefore outlive them. The function dialog edits a working copy:
 * updateValues fills and checks it, a button or the Return key then chooses the rebuild mode, and
 * accept copies the result out.
 */
#include "dialogs/plot/AxisFormulaDialog.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "dialogs/plot/PlotSelectionDialog.h"
// --- Text and format dialogs ---
#include "dialogs/plot/ArrowHeadEditor.h"
#include "dialogs/plot/ColorPaletteEditor.h"
#include "dialogs/plot/NumberFormatDialogs.h"
#include "dialogs/plot/PlotSizeDialogs.h"
#include "dialogs/plot/TextOptionsDialog.h"
// --- end of text and format dialogs ---

#include "shell/DataDialogRunner.h"
#include "resources/ErrorStrings.h"
#include "shell/Messages.h"
#include "shell/WindowBase.h"
#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "core/NumberText.h"
#include "dialogs/plot/AxisOptionsDialog.h"
#include "dialogs/plot/ErrorBarDialogs.h"
#include "dialogs/plot/PlotDialogSupport.h"
#include "dialogs/plot/PlotOptionsDialog.h"
#include "dialogs/plot/VariableSettingsDialog.h"
#include "formula/CalcEqnList.h"
#include "formula/FormulaMacros.h"
#include "formula/FormulaRunners.h"
#include "plot/windows/LayoutObjSizeDialog.h"
#include "plot/windows/GalleryPlot.h"
#include "plot/build/PlotOptionDialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <QStringList>
#include <QVector>

// Shared by all instances of the class and written only in accept, so the next opening takes the
// place and size of the last accepted one; a cancelled dialog leaves them alone.
QByteArray CatOptionsDialog::m_geometry;
QByteArray FunctionPlotDialog::m_geometry;

// The parameter hides the member of the same name, but both refer to the caller's variable, so the
// correction of a negative code below reaches the caller even if the dialog is then cancelled.
CatOptionsDialog::CatOptionsDialog(int &code, QWidget *parent) : QDialog(parent), code(code)
{
    setWindowTitle(tr("Duplicate Category Names"));
    resize(316, 255);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("This data contains duplicate category names."), this));
    layout->addWidget(new QLabel(tr("Handle duplicate category names by:"), this));
    categoryGroup = new QButtonGroup(this);
    const QStringList texts{tr("treating each occurrence as a new category"),
                            tr("ignoring all except the first occurrence"),
                            tr("summing the values of the occurrences"),
                            tr("averaging the values of the occurrences"),
                            tr("using the largest value of the occurrences"),
                            tr("using the lowest value of the occurrences"),
                            tr("counting the number of occurrences")};
    // The button's id is its position in the list, and that id is the code handed back: "summing"
    // is 2, "counting" is 6. Reordering the texts would change the meaning of the codes.
    for (int i = 0; i < texts.size(); ++i) {
        auto *button = new QRadioButton(texts.at(i), this);
        categoryGroup->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch();
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &CatOptionsDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    if (code < 0)
        code = 0;
    // The limit is the last id given above and must follow the list's length, because button()
    // returns null for an unknown id. With a code of 7 or more no button starts checked.
    if (code <= 6)
        categoryGroup->button(code)->setChecked(true);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
}

CatOptionsDialog::~CatOptionsDialog() = default;

void CatOptionsDialog::accept()
{
    // checkedId() is -1 while no button is checked, so a code above 6 that the user did not
    // replace goes back unchanged.
    if (categoryGroup->checkedId() >= 0)
        code = categoryGroup->checkedId();
    m_geometry = saveGeometry();
    QDialog::accept();
}

// options is kept twice: as a reference that accept writes to, and as the copy named working that
// the fields are filled from and read into. Cancel thus leaves the caller's options and rebuild
// mode untouched.
FunctionPlotDialog::FunctionPlotDialog(FunctionPlotOptions &options, int &rebuildMode, bool replotAllowed,
                                       QWidget *parent)
    : QDialog(parent), options(options), working(options), rebuildMode(rebuildMode), replotAllowed(replotAllowed)
{
    setWindowTitle(tr("Function Plot"));
    resize(500, 248);
    auto *layout = new QVBoxLayout(this);
    functionFrame = new QFrame(this);
    auto *frameLayout = new QVBoxLayout(functionFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(functionFrame);
    buildEditorFrame(layout);
    auto *form = new QFormLayout;
    functionEdit = new QPlainTextEdit(this);
    // Tab moves on to the next field instead of typing a tab character into the expression.
    functionEdit->setTabChangesFocus(true);
    // At least one whole line, so that the first opening's 200 pixels fit.
    functionEdit->setMinimumHeight(functionEdit->fontMetrics().lineSpacing() + 2 * functionEdit->frameWidth() +
                                   2 * int(functionEdit->document()->documentMargin()) + 2);
    functionEdit->setPlainText(working.function);
    form->addRow(tr("Y ="), functionEdit);
    const QLocale locale;
    xMinEdit = new QLineEdit(locale.toString(working.xMin, 'g', 5), this);
    xMaxEdit = new QLineEdit(locale.toString(working.xMax, 'g', 5), this);
    numPointsEdit = new QLineEdit(QString::number(working.points), this);
    form->addRow(tr("X min:"), xMinEdit);
    form->addRow(tr("X max:"), xMaxEdit);
    form->addRow(tr("Points:"), numPointsEdit);
    frameLayout->addLayout(form);
    auto *units = new QHBoxLayout;
    degreeButton = new QRadioButton(tr("Degrees"), this);
    radianButton = new QRadioButton(tr("Radians"), this);
    // The group makes the two buttons exclude each other whatever widget they sit in, so
    // setLocalDegRadMode needs to check only one of them.
    auto *degRadGroup = new QButtonGroup(this);
    degRadGroup->addButton(degreeButton);
    degRadGroup->addButton(radianButton);
    units->addWidget(degreeButton);
    units->addWidget(radianButton);
    units->addStretch();
    fileButton = new QPushButton(tr("File..."), this);
    // Keeps this button from taking over as the default button when it gets the focus.
    fileButton->setAutoDefault(false);
    units->addWidget(fileButton);
    frameLayout->addLayout(units);
    connect(fileButton, &QPushButton::clicked, this, &FunctionPlotDialog::doOpenFile);
    setLocalDegRadMode(working.degrees != 0);
    auto *buttons = new QHBoxLayout;
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    replotButton = new QPushButton(tr("Replot"), this);
    newPlotButton = new QPushButton(tr("New Plot"), this);
    // With replotting not allowed, Replot is greyed out and New Plot becomes the default button;
    // eventFilter makes the same choice for the Return key.
    replotButton->setEnabled(replotAllowed);
    buttons->addWidget(buttonBox);
    buttons->addStretch();
    buttons->addWidget(replotButton);
    buttons->addWidget(newPlotButton);
    layout->addLayout(buttons);
    connect(newPlotButton, &QPushButton::clicked, this, &FunctionPlotDialog::doPlotClicked);
    connect(replotButton, &QPushButton::clicked, this, &FunctionPlotDialog::doReplotClicked);
    (replotAllowed ? replotButton : newPlotButton)->setDefault(true);
    // The dialog filters its own events, to see Return and Escape before QDialog handles them. The
    // text edit needs the filter too, since it would otherwise take Return as a new line.
    installEventFilter(this);
    functionEdit->installEventFilter(this);
    if (!m_geometry.isEmpty())
        restoreGeometry(m_geometry);
    else
        resize(width(), 200);
}

FunctionPlotDialog::~FunctionPlotDialog() = default;

void FunctionPlotDialog::setLocalDegRadMode(bool degrees)
{
    (degrees ? degreeButton : radianButton)->setChecked(true);
}

// The range is checked before anything is stored, but a refusal over the expression comes after
// working has been filled. That does no harm to the caller's options, which only accept writes,
// and the next attempt reads all the fields again.
bool FunctionPlotDialog::updateValues()
{
    // An endless X range gives no points to plot.
    if (!checkFiniteText(xMinEdit->text(), tr("X min")) || !checkFiniteText(xMaxEdit->text(), tr("X max")))
        return true;
    working.xMin = IntlAtof(xMinEdit->text());
    working.xMax = IntlAtof(xMaxEdit->text());
    // Text that is not a whole number reads as 0 and so becomes 2 points; 5000000 becomes 999999.
    // The clamp is done in 64 bits, before the narrowing to qint32, so that a large entry cannot
    // wrap round.
    working.points = qint32(std::clamp<qint64>(numPointsEdit->text().trimmed().toLongLong(), 2, 999999));
    working.degrees = degreeButton->isChecked() ? 1 : 0;
    working.function = functionEdit->toPlainText();
    // An expression that yields no statements is refused with a message of its own, as the loop
    // below would have nothing to reject.
    const QVector<QString> sections = functionStatements(working.function, false);
    if (sections.isEmpty()) {
        ShowErrorMessage(ErrorStrings::Err93);
        return true;
    }
    // A true result from doParseFormula counts as a refusal, so the first statement that fails,
    // going from last to first, ends the check and keeps the dialog open.
    for (int i = sections.size() - 1; i >= 0; --i)
        if (doParseFormula(sections.at(i), true, true))
            return true;
    return false;
}

// Nothing is checked here, so updateValues must have succeeded first; otherwise options would
// receive values that were never read or were refused.
void FunctionPlotDialog::accept()
{
    options = working;
    m_geometry = saveGeometry();
    QDialog::accept();
}

void FunctionPlotDialog::doPlotClicked(bool)
{
    // On a refusal the dialog stays open and rebuildMode keeps its value. The mode is set before
    // accept because the caller may read it as soon as the dialog ends.
    if (updateValues())
        return;
    rebuildMode = 1;
    accept();
}

void FunctionPlotDialog::doReplotClicked(bool)
{
    if (updateValues())
        return;
    rebuildMode = 0;
    accept();
}

// Returning true swallows the key. Return therefore never reaches the text edit, even when
// updateValues refuses the input and the dialog stays open.
bool FunctionPlotDialog::eventFilter(QObject *watched, QEvent *event)
{
    // While the text editor panel is shown its own keys come first, and Return and Escape do not
    // plot or close the dialog from here.
    if (event->type() == QEvent::KeyPress && editorShown)
        return editorKey(static_cast<QKeyEvent *>(event)) || QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!updateValues()) {
                // Same values as the buttons set: 0 for Replot where it is allowed, otherwise 1
                // for New Plot.
                rebuildMode = replotAllowed ? 0 : 1;
                accept();
            }
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The handler captures nothing and works only on the request, so it can stay registered without
// depending on the lifetime of any object.
void installPlotBuildDialogs()
{
    PlotOptionDialogs::setRunner([](PlotOptionDialogs::Request &r) {
        switch (r.kind) {
        case PlotOptionDialogs::Kind::DuplicateCategories: {
            // The dialog works on a local copy because its constructor may change a negative code
            // at once; r.code is written only after OK.
            int code = r.code;
            CatOptionsDialog dialog(code, r.parent);
            if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
                return false;
            r.code = code;
            return true;
        }
        case PlotOptionDialogs::Kind::FunctionPlot: {
            // The dialog binds references to these two, so null pointers are turned away before
            // they are dereferenced.
            if (!r.function || !r.action)
                return false;
            FunctionPlotDialog dialog(*r.function, *r.action, r.replotAllowed, r.parent);
            return DataDialogRunner::exec(dialog) == QDialog::Accepted;
        }
        case PlotOptionDialogs::Kind::AxisOptions:
            return runAxisOptionsDialog(r);
        case PlotOptionDialogs::Kind::PlotOptions:
            return runPlotOptionsDialog(r);
        case PlotOptionDialogs::Kind::VariableSettings:
            return runVariableSettingsDialog(r);
        case PlotOptionDialogs::Kind::ErrorBars:
            // The null test comes first, so a request without a plot returns false and opens no
            // dialog.
            return r.plot && runErrorBarDialog(*r.plot, r.parent);
        case PlotOptionDialogs::Kind::PlotSelection: {
            if (!r.windowIds || !r.selection || !r.settings)
                return false;
            // Filled in through a reference while the dialog runs, and passed on as r.code only
            // when it is accepted.
            int result = 0;
            PlotSelectionDialog dialog(r.plotType, *r.windowIds, *r.selection, *r.settings, result, r.plotAllowed,
                                       r.replotAllowed, r.templateInUse, r.scriptMode, r.parent);
            if (DataDialogRunner::exec(dialog) != QDialog::Accepted)
                return false;
            r.code = result;
            return true;
        }
        // --- Text and format dialogs ---
        case PlotOptionDialogs::Kind::TextOptions:
            return runTextOptionsDialog(r);
        case PlotOptionDialogs::Kind::NumberFormat:
            return runNumberFormatDialog(r);
        case PlotOptionDialogs::Kind::DateFormat:
            return runDateFormatDialog(r);
        case PlotOptionDialogs::Kind::EditArrowHeads:
            return runEditArrowHeadsDialog(r);
        case PlotOptionDialogs::Kind::EditColorPalette:
            return runEditColorPaletteDialog(r);
        case PlotOptionDialogs::Kind::PlotSize:
            return runPlotSizeDialog(r);
        case PlotOptionDialogs::Kind::PlotView:
            return runPlotViewDialog(r);
        case PlotOptionDialogs::Kind::RulerGrid:
            return runRulerGridDialog(r);
        case PlotOptionDialogs::Kind::SaveLayout:
            return runSaveLayoutDialog(r);
        // --- end of text and format dialogs ---
        // --- Layout page ---
        case PlotOptionDialogs::Kind::LayoutObjectSize:
            return runLayoutObjSizeDialog(r);
        // --- end of layout page ---
        case PlotOptionDialogs::Kind::AxisFormula: {
            if (!r.link)
                return false;
            // Here r.code is an input: the dialog receives true for 1 and false for any other
            // value.
            AxisFormula dialog(*r.link, r.code == 1, r.linearAxis, r.parent);
            return DataDialogRunner::exec(dialog) == QDialog::Accepted;
        }
        }
        // Every kind has its case above, which the compiler checks.
        r.code = 0;
        return false;
    });
}
