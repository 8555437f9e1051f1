#pragma once

#include "plot/settings/GeneralPlotOptions.h"

#include <QByteArray>
#include <QDialog>

class QButtonGroup;
// --- Function text editor panel ---
class QDialogButtonBox;
class QKeyEvent;
class QVBoxLayout;
class editor_area;
// --- end of function text editor panel ---
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// How a category plot treats a category name that occurs more than once.
// The caller's code is written only by OK; a negative code becomes 0 at once.
class CatOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    CatOptionsDialog(int &code, QWidget *parent);
    ~CatOptionsDialog() override;
    QButtonGroup *buttons() const { return categoryGroup; }

public slots:
    void accept() override;

private:
    int &code;
    QButtonGroup *categoryGroup = nullptr;
    static QByteArray m_geometry;
};

// The expression, X range, point count and angle unit of a function plot.
// The options are written back only when the expression compiles; New Plot
// sets the action to 1, Replot (only when allowed) to 0.
class FunctionPlotDialog : public QDialog
{
    Q_OBJECT
public:
    FunctionPlotDialog(FunctionPlotOptions &options, int &rebuildMode, bool replotAllowed, QWidget *parent);
    ~FunctionPlotDialog() override;
    // Reads and checks the fields into the working copy; true on a refusal.
    bool updateValues();
    QPlainTextEdit *functionEdit = nullptr;
    QLineEdit *xMinEdit = nullptr;
    QLineEdit *xMaxEdit = nullptr;
    QLineEdit *numPointsEdit = nullptr;
    QRadioButton *degreeButton = nullptr;
    QRadioButton *radianButton = nullptr;
    QPushButton *replotButton = nullptr;
    QPushButton *newPlotButton = nullptr;
    QWidget *functionFrame = nullptr;
    QPushButton *fileButton = nullptr;

public slots:
    void accept() override;
    void doPlotClicked(bool);
    void doReplotClicked(bool);
    void setLocalDegRadMode(bool degrees);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FunctionPlotOptions &options;
    FunctionPlotOptions working;
    int &rebuildMode;
    bool replotAllowed;
    static QByteArray m_geometry;

    // --- Function text editor panel ---
    // File... swaps the fields for a text editor holding the expression and
    // the X min, X max and points texts, one a line, which the panel opens
    // from and saves to note files.
public:
    QWidget *editorAreaFrame = nullptr;
    editor_area *editorArea = nullptr;
    QDialogButtonBox *editOkCancel = nullptr;
    bool isEditorShown() const { return editorShown; }
    // The four texts, one a line.
    QString getEditorValues() const;
    // Up to four lines, trimmed, into the fields; an empty or missing line
    // leaves its field as it was.
    void setFunctionValues(const QString &text);
    void showEditorArea(bool show);

public slots:
    void doOpenFile();
    void editAreaOK();
    void editAreaCancel();

private:
    void buildEditorFrame(QVBoxLayout *layout);
    // True when the key was the panel's OK or Cancel.
    bool editorKey(QKeyEvent *event);
    void closeEditorArea();
    bool editorShown = false;
    static bool m_showRowNumbers;
    // --- end of function text editor panel ---
};

// Puts these dialogs behind the plot-building dialog runner.
void installPlotBuildDialogs();
