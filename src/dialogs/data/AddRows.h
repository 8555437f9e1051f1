#pragma once

#include <QByteArray>
#include <QDialog>

class QSpinBox;

// Asks how many rows to add at the end of a data window; remembers the last
// accepted number in the application's settings.
class AddRows : public QDialog
{
    Q_OBJECT
public:
    explicit AddRows(QWidget *parent);
    QSpinBox *spinBox() const { return NumRowsSpinBox; }

public slots:
    void accept() override;

private:
    QSpinBox *NumRowsSpinBox;
    static QByteArray m_geometry;
};

// Asks how many columns to append to a data window.
class AddColumns : public QDialog
{
    Q_OBJECT
public:
    explicit AddColumns(QWidget *parent);
    QSpinBox *spinBox() const { return NumColumnsSpinBox; }

public slots:
    void accept() override;

private:
    QSpinBox *NumColumnsSpinBox;
    static QByteArray m_geometry;
};
