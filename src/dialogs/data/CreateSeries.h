#pragma once

#include "core/MPDefs.h"
#include "core/NumberFormat.h"

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Series Information": start value, increment, multiplier and final value of
// a series, shown and read in the number format and type of the column the
// series goes into. It edits the application's series settings on OK only.
class CreateSeries : public QDialog
{
    Q_OBJECT
public:
    CreateSeries(const NumberFormat &format, MP::DataTypes dataType, QWidget *parent);

    // The formats the values are shown and read in.
    static NumberFormat valueFormat(const NumberFormat &format, MP::DataTypes dataType);
    static NumberFormat incrementFormat(const NumberFormat &format, MP::DataTypes dataType);

public slots:
    void accept() override;
    // Any edit of the final value puts it in use.
    void FinalValueChanged();

private:
    NumberFormat format;
    MP::DataTypes dataType;
    QLineEdit *initialValue;
    QLineEdit *incrementValue;
    QLineEdit *multiplier;
    QLineEdit *finalValue;
    QCheckBox *finalValueCheckBox;
    static QByteArray m_geometry;
};
