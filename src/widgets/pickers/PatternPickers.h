/*
 * Declares three combo boxes whose rows carry no visible value of their own; the real value sits
 * beside the combo as a number or a parallel list. The pattern combo announces changes through
 * currentPatternChanged, the other two through the currentIndexChanged they inherit.
 */
#pragma once

#include "plot/settings/ArrowHead.h"

#include <QComboBox>
#include <QVector>

// Grid-popup combos that draw their value as a picture: the fill of a plotted
// variable, a number notation as a rich-text label, an arrow head.

class VariablePatternCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit VariablePatternCombo(QWidget *parent = nullptr);

    void setTitle(const QString &text) { title = text; }
    void setShowValue(bool show);
    void initValues(int value, bool show);
    int getPattern() const { return pattern; }

    QSize sizeHint() const override;
    void showPopup() override;

public slots:
    void receiveSelectionChanged(int value);
    // Keys and the wheel move the index directly and arrive here; a popup pick enters at
    // receiveSelectionChanged instead.
    void receiveCurrentIndexChanged(int index) { receiveSelectionChanged(index); }

signals:
    void currentPatternChanged(int pattern);
    void showValueChanged(bool show);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString title;
    QString noneText;
    QString lineText;
    bool showValue = false;
    // Kept as given, even outside 0 to 23, where the field stays empty.
    int pattern = -1;
};

class NotationCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit NotationCombo(QWidget *parent = nullptr);
    NotationCombo(const QVector<QString> &notations, QWidget *parent);

    void addNotationItem(const QString &text);
    void addNotationList(const QVector<QString> &texts);
    void clearNotationItems();
    int notationCount() const { return notations.size(); }

    void showPopup() override;

public slots:
    void receiveSelectionChanged(int index) { setCurrentIndex(index); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Entry i belongs to combo row i, so rows must be added and cleared through the notation
    // methods.
    QVector<QString> notations;
};

class ArrowComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ArrowComboBox(QWidget *parent = nullptr);

    void showPopup() override;

public slots:
    void receiveSelectionChanged(int style) { setCurrentIndex(style); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<ArrowHead> heads;
};
