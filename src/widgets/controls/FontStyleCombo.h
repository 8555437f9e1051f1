#pragma once

#include <QComboBox>
#include <QVector>

class QAction;

// Text style bits (1 bold, 2 italic, 4 underline, 8 overline, 16 strikeout)
// toggled in a menu and shown as their letters.
class FontStyleCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit FontStyleCombo(QWidget *parent = nullptr);

    void setCurrentStyle(short value);
    short getCurrentStyle() const { return style; }
    void setShowValue(bool show);
    void initValues(short value, bool show);
    QString buildDisplayText(short value) const;

    void showPopup() override;

public slots:
    void receiveMenuTriggered(QAction *action);
    void receiveSelectionChanged(short value) { style = value; }

signals:
    void styleValueChanged(short style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    short style = 0;
    bool showValue = true;
    QVector<QString> styleTexts;
    QString separator;
    QString blank;
};
