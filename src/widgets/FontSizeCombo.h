#pragma once

#include <QComboBox>

// A point-size list with the standard sizes; other sizes can be typed.
class FontSizeCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit FontSizeCombo(QWidget *parent = nullptr);
    ~FontSizeCombo() override;

    // -1 shows no size.
    void setFontSize(int size);
    int fontSize() const;
    // Chooses a size as the user would, signal included.
    void chooseFontSize(int size);

signals:
    void fontSizeChanged(int size);

private:
    void takeTypedSize();
};
