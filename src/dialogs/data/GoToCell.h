#pragma once

#include <QByteArray>
#include <QDialog>

class QSpinBox;

// Asks for a row and a column of a data window to make current.
class GoToCell : public QDialog
{
    Q_OBJECT
public:
    explicit GoToCell(QWidget *parent);
    QSpinBox *rowSpinBox() const { return RowSpinBox; }
    QSpinBox *columnSpinBox() const { return ColumnSpinBox; }

public slots:
    void accept() override;

private:
    QSpinBox *RowSpinBox;
    QSpinBox *ColumnSpinBox;
    static QByteArray m_geometry;
};
