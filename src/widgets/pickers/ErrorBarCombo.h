/*
 * A combo box whose index stands for an error type, with a data column remembered beside it.
 */
#pragma once

#include <QComboBox>
#include <QVector>

class QAction;

// How one error bar's length is given: % of value, fixed value, standard
// deviation, standard error, a data column (chosen by name), or none.
class ErrorBarCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit ErrorBarCombo(QWidget *parent = nullptr);

    void setErrorType(int type);
    // With nothing current, index -1 lies outside the table and reads as type 0.
    int getErrorType() const { return mapErrorComboToType(currentIndex()); }
    void setDataColumn(int column);
    int getDataColumn() const { return dataColumn; }
    // Call this before setDataColumn(), which builds the item text from the names; this setter
    // neither refreshes that text nor checks dataColumn against the new list.
    void setDataColumnNames(const QVector<QString> &names) { columnNames = names; }

    static int mapErrorTypeToCombo(int type);
    static int mapErrorComboToType(int item);
    static int mapComboToMenu(int item);
    static int mapMenuToCombo(int position);

    void showPopup() override;

public slots:
    void doTypeChanged(int item);
    void doPercent(bool) { setCurrentIndex(0); }
    void doFixed(bool) { setCurrentIndex(1); }
    void doStdDev(bool) { setCurrentIndex(2); }
    void doStdError(bool) { setCurrentIndex(3); }
    void doNoError(bool) { setCurrentIndex(5); }
    void receiveMenuTriggered(QAction *action);

signals:
    void errorTypeChanged(int type);
    void dataColumnChanged(int column);

private:
    int dataColumn = -1;
    QVector<QString> itemTexts;
    QVector<QString> columnNames;
    // True while setErrorType() moves the index, so that doTypeChanged() does not report it as a
    // change of type.
    bool suppressing = false;
    bool moreColumns = false;
};
