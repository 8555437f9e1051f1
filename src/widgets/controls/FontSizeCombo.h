#pragma once

#include "core/MenuBuilders.h"

#include <QComboBox>

class QAction;
class QMenu;

// A size out of a list of standard sizes and one custom size, picked in a menu
// whose last entry asks for another size in a small dialog. The value is the
// stored size, not the current item.
class SizeListCombo : public QComboBox
{
    Q_OBJECT
public:
    int getSize() const { return size; }

protected:
    explicit SizeListCombo(QWidget *parent);

    // Rebuilds the items for a size; -1 leaves no item current.
    void setSize(int value);
    // The size a menu entry stands for, after the dialog for the entry -1.
    int takeMenuSize(QAction *action);

    virtual MenuValueList standardSizes() const = 0;
    virtual int customSize() const = 0;
    virtual void buildMenu(QMenu *menu, int current) const = 0;
    // Asks for another size; true with the size when accepted.
    virtual bool askForSize(int &value) = 0;

private:
    int size = -1;
};

class FontSizeCombo : public SizeListCombo
{
    Q_OBJECT
public:
    explicit FontSizeCombo(QWidget *parent = nullptr);

    void setFontSize(int value) { setSize(value); }
    int fontSize() const { return getSize(); }
    // Picks a size as the menu does, signal included.
    void chooseFontSize(int value);

    void showPopup() override;

public slots:
    void receiveMenuTriggered(QAction *action);

signals:
    void fontSizeChanged(int size);

protected:
    MenuValueList standardSizes() const override;
    int customSize() const override;
    void buildMenu(QMenu *menu, int current) const override;
    bool askForSize(int &value) override;
};

class MarkerSizeCombo : public SizeListCombo
{
    Q_OBJECT
public:
    explicit MarkerSizeCombo(QWidget *parent = nullptr);

    void setMarkerSize(int value) { setSize(value); }
    int markerSize() const { return getSize(); }

    void showPopup() override;

public slots:
    void receiveMenuTriggered(QAction *action);

signals:
    void markerSizeChanged(int size);

protected:
    MenuValueList standardSizes() const override;
    int customSize() const override;
    void buildMenu(QMenu *menu, int current) const override;
    bool askForSize(int &value) override;
};
