#pragma once

#include <QByteArray>
#include <QDialog>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QPushButton;
class QTableWidget;

// Shows the summary statistics of a data window's columns, one table column
// per data column, and copies them as tab-separated text.
class SummaryStats : public QDialog
{
    Q_OBJECT
public:
    SummaryStats(const QStringList &titles, const QVector<QVector<double>> &values, QWidget *parent);
    ~SummaryStats() override;

    // The text the Clipboard button copies, in the layout the check box picks.
    QString clipboardText() const;
    // The cell text of a value as the tables show it.
    static QString displayText(double value);

    QTableWidget *leftTable() const { return left; }
    QTableWidget *rightTable() const { return right; }
    QCheckBox *transposedCheckBox() const { return transposed; }
    QPushButton *clipboardButton() const { return clipboard; }

public slots:
    void CopyToClipboard(bool checked = false);
    void accept() override;

private:
    void init();
    static QString copyText(double value);

    QStringList titles;
    QVector<QVector<double>> values;
    QStringList labels;
    QTableWidget *left;
    QTableWidget *right;
    QCheckBox *transposed;
    QPushButton *clipboard;
    QPushButton *okButton;
    static bool m_transposed;
    static QByteArray m_geometry;
};
