#pragma once

#include <QSpinBox>

// An integer spin box that can show no value, for a selection whose values
// differ. Typing or stepping shows the value and counts it as set.
class CVSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit CVSpinBox(QWidget *parent = nullptr);

    void setShowValue(bool show) { showValue = show; }
    bool getShowValue() const { return showValue; }
    void initValues(int value, bool show);

public slots:
    void receiveShowValueTrue() { showValue = true; }
    void receiveValueChanged(int value);

signals:
    void setShowValueTrue() const;

protected:
    bool event(QEvent *event) override;
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;

private:
    int storedValue = 0;
    bool showValue = true;
    bool loading = false;
};
