#pragma once

#include <QComboBox>
#include <QVector>

// The dash style and the thickness of a line, kept as the current item and
// drawn as a sample line.

class LineStyleCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit LineStyleCombo(QWidget *parent = nullptr);

    // Item 10 is style 8 (no line); items 8 and 9 are styles 9 and 10.
    static int mapIndexToStyle(int index);
    static int mapStyleToIndex(int style);
    void setCurrentStyle(int style) { setCurrentIndex(mapStyleToIndex(style)); }
    int getCurrentStyle() const { return mapIndexToStyle(currentIndex()); }

    QSize sizeHint() const override;
    void showPopup() override;

public slots:
    void receiveSelectionChanged(int style) { setCurrentStyle(style); }
    void receiveCurrentIndexChanged(int index) { emit currentStyleChanged(mapIndexToStyle(index)); }

signals:
    void currentStyleChanged(int style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString noneText;
};

class LineWidthCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit LineWidthCombo(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void showPopup() override;

public slots:
    void receiveSelectionChanged(int index) { setCurrentIndex(index); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<QString> widthTexts;
};
