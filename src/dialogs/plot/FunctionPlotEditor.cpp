// The function-plot dialog's text editor panel behind File...: the
// expression and the X range in a note that can be opened and saved.
#include "dialogs/plot/PlotBuildDialogs.h"

#include "shell/ProgramSettings.h"
#include "shell/MiscSettings.h"
#include "shell/editor_area.h"
#include "shell/simple_editor.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QStringList>

// Kept for the run of the program: closeEditorArea stores the check box here, and the next dialog
// built starts from it.
bool FunctionPlotDialog::m_showRowNumbers = false;

// Builds the panel once and leaves it hidden at the end of the given layout; doOpenFile only fills
// and shows it.
void FunctionPlotDialog::buildEditorFrame(QVBoxLayout *layout)
{
    editorAreaFrame = new QWidget(this);
    auto *frameLayout = new QVBoxLayout(editorAreaFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    editorArea = new editor_area(true, false, false, QString(), editorAreaFrame);
    editorArea->setPrintButtonVisible(true);
    editorArea->setCustomMenuActive(true);
    const MiscSettings &misc = GetMiscSettings();
    if (!misc.editorFontFamily.isEmpty())
        editorArea->getEditor()->setEditorFont(QFont(misc.editorFontFamily, misc.editorFontSize));
    editorArea->setRowNumberCheckBox(m_showRowNumbers);
    editorArea->setLineNumberAreaVisible(m_showRowNumbers);
    frameLayout->addWidget(editorArea);
    editOkCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, editorAreaFrame);
    frameLayout->addWidget(editOkCancel);
    connect(editOkCancel, &QDialogButtonBox::accepted, this, &FunctionPlotDialog::editAreaOK);
    connect(editOkCancel, &QDialogButtonBox::rejected, this, &FunctionPlotDialog::editAreaCancel);
    // The dialog sees the editor's events before the editor handles them.
    editorArea->getEditor()->installEventFilter(this);
    layout->addWidget(editorAreaFrame);
    editorAreaFrame->hide();
}

// One value per line, in the order that setFunctionValues reads back: expression, X minimum, X
// maximum, number of points.
QString FunctionPlotDialog::getEditorValues() const
{
    const QChar eol(QLatin1Char('\n'));
    return functionEdit->toPlainText() + eol + xMinEdit->text() + eol + xMaxEdit->text() + eol +
           numPointsEdit->text();
}

// Reads at most four lines and ignores later ones. A blank or absent line leaves its field as it
// was: "x^2", an empty line and "5" set the expression and the X maximum, and keep the X minimum
// and the number of points.
void FunctionPlotDialog::setFunctionValues(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QLineEdit *const fields[] = {xMinEdit, xMaxEdit, numPointsEdit};
    for (int i = 0; i < lines.size() && i < 4; ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty())
            continue;
        if (i == 0)
            functionEdit->setPlainText(line);
        else
            fields[i - 1]->setText(line);
    }
}

void FunctionPlotDialog::showEditorArea(bool show)
{
    functionFrame->setVisible(!show);
    editorAreaFrame->setVisible(show);
}

void FunctionPlotDialog::doOpenFile()
{
    editorArea->setText(getEditorValues(), true);
    editorShown = true;
    showEditorArea(true);
    editorArea->setEditorFocus();
}

// Common end of OK and Cancel. It empties the editor, so a caller that needs the text must fetch
// it first.
void FunctionPlotDialog::closeEditorArea()
{
    editorArea->setText(QString(), true);
    editorShown = false;
    m_showRowNumbers = editorArea->getRowNumberCheckBox();
    showEditorArea(false);
    functionEdit->setFocus(Qt::OtherFocusReason);
}

void FunctionPlotDialog::editAreaOK()
{
    // Taken before the panel closes, as closing clears the editor and setFunctionValues would then
    // find only blank input and change nothing.
    const QString text = editorArea->getText();
    closeEditorArea();
    setFunctionValues(text);
}

void FunctionPlotDialog::editAreaCancel()
{
    closeEditorArea();
}

// True means the key was used up here. With Ctrl held even Enter and Escape are left alone.
bool FunctionPlotDialog::editorKey(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier)
        return false;
    // The keypad's Enter closes the panel; Return starts a new line.
    if (event->key() == Qt::Key_Enter) {
        editAreaOK();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        editAreaCancel();
        return true;
    }
    return false;
}
