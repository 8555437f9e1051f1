#pragma once

#include "core/TextTables.h"
#include "formula/CalcRunServices.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

class Ui_CProgInput
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *title = nullptr;
    QVector<QLineEdit *> edits;
    QVector<QLabel *> labels;
    QDialogButtonBox *okCancel = nullptr;
};

class Ui_CProgPrompt
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QLabel *promptTitle = nullptr;
    QLineEdit *valueEdit = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QLabel *promptDescription = nullptr;
};

class Ui_CProgView
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QTextEdit *results = nullptr;
    QCheckBox *dataOnly = nullptr;
    QPushButton *toClipboard = nullptr;
    QPushButton *okButton = nullptr;
};

// The input dialog of a running program: up to six numbers, each labelled.
class CProgInput : public QDialog
{
    Q_OBJECT
public:
    enum { FieldLimit = 6 };
    CProgInput(const QString &title, const QStringList &labels, const QVector<double> &values, QWidget *parent);
    ~CProgInput() override;

    // The numbers as accepted.
    const QVector<double> &values() const { return m_values; }
    const Ui_CProgInput &form() const { return *ui; }

public slots:
    void accept() override;

private:
    Ui_CProgInput *ui;
    int fieldCount;
    QVector<double> m_values;
    static QByteArray m_geometry;
};

// The prompt dialog: one number with a title above and a description beside it.
class CProgPrompt : public QDialog
{
    Q_OBJECT
public:
    CProgPrompt(const QString &description, const QString &title, double &value, QWidget *parent);
    ~CProgPrompt() override;
    const Ui_CProgPrompt &form() const { return *ui; }

public slots:
    void accept() override;

private:
    Ui_CProgPrompt *ui;
    double *value;
    static QByteArray m_geometry;
};

// The results dialog: the numbers, with their labels when there are any, as
// a table under the title that can go to the clipboard.
class CProgView : public QDialog
{
    Q_OBJECT
public:
    CProgView(const QString &title, const QStringList &labels, const QVector<double> &values, QWidget *parent);
    ~CProgView() override;

    void init();
    void buildResultsTable(TextGrid &grid, bool &hasLabels, bool forClipboard) const;
    // What To Clipboard hands over; null when there is nothing to copy. The caller owns it.
    QMimeData *buildClipboardData() const;
    static int getTableFontSize();
    const Ui_CProgView &form() const { return *ui; }

public slots:
    void copyToClipboard();
    void accept() override;

private:
    Ui_CProgView *ui;
    QString resultsTitle;
    int valueCount;
    QStringList m_labels;
    QVector<double> m_values;
    static QByteArray m_geometry;
};

// The dialogs as the calculator's run services, so that every program run
// gets them. The plot-script actions are the base class's.
class ProgramDialogServices : public CalcRunServices
{
public:
    bool inputValues(QWidget *parent, const QString &title, const QStringList &labels,
                     QVector<double> &values) override;
    bool promptValue(QWidget *parent, const QString &label, const QString &message, double &value) override;
    void viewValues(QWidget *parent, const QString &title, const QStringList &labels,
                    const QVector<double> &values) override;
};
