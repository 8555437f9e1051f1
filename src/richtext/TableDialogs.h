#pragma once

#include "richtext/TableStyles.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

// The small dialogs of the table editor. Each fills its controls from the
// value it is given and writes them back in accept() only.

// How many rows to append (1..64).
class AddTableRows : public QDialog
{
    Q_OBJECT
public:
    AddTableRows(int &count, QWidget *parent = nullptr);
    ~AddTableRows() override;

    QSpinBox *spinBox() const { return NumRowsSpinBox; }
    // The geometry of the last accepted dialog, for the rest of the run.
    static QByteArray m_geometry;

public slots:
    void accept() override;

private:
    int &count;
    QLabel *RowNumLabel = nullptr;
    QSpinBox *NumRowsSpinBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// How many columns to append (1..16).
class AddTableColumns : public QDialog
{
    Q_OBJECT
public:
    AddTableColumns(int &count, QWidget *parent = nullptr);
    ~AddTableColumns() override;

    QSpinBox *spinBox() const { return NumColumnsSpinBox; }
    static QByteArray m_geometry;

public slots:
    void accept() override;

private:
    int &count;
    QLabel *ColumnNumLabel = nullptr;
    QSpinBox *NumColumnsSpinBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// The layout options of a table: minimum sizes, packing and fixed sizes.
class MPTableFormatOptions : public QDialog
{
    Q_OBJECT
public:
    MPTableFormatOptions(MPTableOptions &options, QWidget *parent = nullptr);
    ~MPTableFormatOptions() override;

public slots:
    void accept() override;

private:
    MPTableOptions &options;
    QSpinBox *minRowSpinBox = nullptr;
    QSpinBox *minColumnSpinBox = nullptr;
    QCheckBox *packRowsCheckBox = nullptr;
    QCheckBox *packColumnsCheckBox = nullptr;
    QCheckBox *fixedRowSizeCheckBox = nullptr;
    QCheckBox *fixedColumnSizeCheckBox = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};
