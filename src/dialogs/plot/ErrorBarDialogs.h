#pragma once

#include "plot/settings/EBar.h"

#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QVector>

class ColorCombo;
class ColumnHeaderProxyStyle;
class ErrorBarCombo;
class LineWidthCombo;
class NoFocusCheckBoxDelegate;
class Plot;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The error bar of one variable in one direction: the kinds of the upper and
// lower errors, their data columns, the values, colour, width and flags.
// The caller's record is written only by OK.
class ErrorSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    ErrorSettingsDialog(const QVector<QColor> &colors, ErrOptions &options, int dataWindowId, QWidget *parent);
    ~ErrorSettingsDialog() override;

    bool checkLink() const { return workingOptions.flags & ErrOptions::Linked; }
    const ErrOptions &getWorkingOptions() const { return workingOptions; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    struct Form {
        QLabel *imageLabel = nullptr;
        ErrorBarCombo *upperErrorCombo = nullptr, *lowerErrorCombo = nullptr;
        QCheckBox *linkCheckBox = nullptr;
        ColorCombo *colorCombo = nullptr;
        LineWidthCombo *lineWidthCombo = nullptr;
        QLineEdit *pctValueEdit = nullptr, *fixedValueEdit = nullptr, *numStdDevEdit = nullptr;
        QLabel *pctValueLabel = nullptr, *fixedValueLabel = nullptr, *numStdDevLabel = nullptr;
        QCheckBox *centerTextCheckBox = nullptr, *drawCapOnlyCheckBox = nullptr, *drawErrorArcCheckBox = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };
    Form ui;

public slots:
    void accept() override;
    void doCurrentColorChanged(int color);
    void doLineWidthChanged(int width);
    void doLinkErrorBarsClicked(bool on);
    void doUpperTypeChanged(int kind);
    void doUpperDColumnChanged(int column);
    void doLowerTypeChanged(int kind);
    void doLowerDColumnChanged(int column);

private:
    void buildForm();
    void init();
    void setFlag(short bit, bool on);
    // One side's kind or column was chosen: the linked other side follows.
    void follow(bool fromUpper);

    ErrOptions &options;
    ErrOptions workingOptions;
    QVector<QColor> colorList;
    int dataWindowId;
    bool updating = false;
    static QByteArray m_geometry;
};

// A row per plotted variable with a box per error direction; ticking a box
// opens the settings of that error bar. OK writes the list into the plot.
class ErrorBarVariableDialog : public QDialog
{
    Q_OBJECT
public:
    ErrorBarVariableDialog(Plot *plot, QWidget *parent);
    ~ErrorBarVariableDialog() override;

    // False when no variable is plotted: the user was told, and the dialog
    // is not to be shown.
    bool hasRows() const { return rowCount > 0; }
    int getRowCount() const { return rowCount; }
    int getErrorColumnCount() const { return errorColumnCount; }
    const QVector<EBar> &getWorkingErrorBars() const { return workingErrorBars; }
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Runs the settings of one error bar; a test answers it through the
    // dialog runner's hook. True when accepted.
    bool CallErrorBarSettings(ErrOptions &options, int dataWindowId);

    struct Form {
        QTableWidget *columnList = nullptr;
        QPushButton *deselectButton = nullptr;
        QDialogButtonBox *buttonBox = nullptr;
    };
    Form ui;

public slots:
    void accept() override;
    void doVariableCellChanged(int row, int column);
    void doDeselect(bool);

private:
    void init();
    void fitHeight();

    Plot *plot;
    QVector<EBar> workingErrorBars;
    QVector<QString> columnNames;
    int errorColumnCount = 2;
    int rowCount = 0;
    bool hasXColumn = true;
    NoFocusCheckBoxDelegate *checkBoxDelegate = nullptr;
    ColumnHeaderProxyStyle *headerStyle = nullptr;
    static QByteArray m_geometry;
};

// The plot's error-bar command: OK is one undo step that rebuilds the plot
// and marks it changed; Cancel, or nothing plotted, changes nothing. True
// when accepted.
bool runErrorBarDialog(Plot &plot, QWidget *parent);
