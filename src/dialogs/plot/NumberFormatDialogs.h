#pragma once

#include "plot/settings/LabelFormat.h"

#include <QDialog>

class NotationCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace PlotOptionDialogs
{
struct Request;
}

// How value labels and fit-equation labels write numbers.
class NumberFormatDouble : public QDialog
{
    Q_OBJECT
public:
    NumberFormatDouble(LabelFormat &format, QWidget *parent = nullptr);
    ~NumberFormatDouble() override;

    // Format items 0 General, 1 Fixed, 2 Scientific, 3 Engineering and the
    // stored codes 2, 1, 0, 3: the same table both ways.
    static int mapNumberFormat(int value, bool toStored);
    // Notation items 1 .. 4 and the bits 0x10, 0x20, 0x40, 0x80.
    static int mapNotationFormat(int value, bool toStored);

    QComboBox *formatCombo = nullptr;
    QLabel *digitsLabel = nullptr;
    QComboBox *digitsCombo = nullptr;
    NotationCombo *notationCombo = nullptr;
    QCheckBox *trailingZerosCheckBox = nullptr;
    QCheckBox *thousandsCheckBox = nullptr;
    QCheckBox *prefixCheckBox = nullptr;
    QLineEdit *prefixEdit = nullptr;
    QCheckBox *suffixCheckBox = nullptr;
    QLineEdit *suffixEdit = nullptr;

public slots:
    void accept() override;

private:
    void init();
    void setDigitsText(int formatIndex);

    LabelFormat &format;
    LabelFormat workingFormat;
    static QByteArray m_geometry;
};

// How value labels write dates and times, or relative times.
class NumberFormatDate : public QDialog
{
    Q_OBJECT
public:
    NumberFormatDate(LabelFormat &format, QWidget *parent = nullptr);
    ~NumberFormatDate() override;

    // Precision items 0 .. 3 store 1, 3, 5, 6; back from a code to the item
    // for the date format.
    static int mapDateDigits(int value, bool toStored, int dateFormat);

    QComboBox *formatCombo = nullptr;
    QLabel *digitsLabel = nullptr;
    QComboBox *digitsCombo = nullptr;
    QCheckBox *trailingZerosCheckBox = nullptr;
    QCheckBox *shortYearCheckBox = nullptr;
    bool isRelativeTime() const { return relativeTime; }

public slots:
    void accept() override;

private:
    void init();
    void doBuildDigitsMenu(int dateFormat);

    LabelFormat &format;
    LabelFormat workingFormat;
    bool relativeTime = false;
    static QByteArray m_geometry;
};

// The number and date format roads of the dialog runner: the request's
// format edited in place on OK.
bool runNumberFormatDialog(PlotOptionDialogs::Request &request);
bool runDateFormatDialog(PlotOptionDialogs::Request &request);
