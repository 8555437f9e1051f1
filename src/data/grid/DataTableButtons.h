#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QToolButton>

class QAbstractButton;
class QPaintEvent;

// A tool button that draws its icon and nothing else, as a borderless one
// does. Drawn by itself it needs no style sheet: a sheet puts the button
// through the sheet's rules at every size and polish, which was a large
// part of making a data window.
class IconOnlyButton : public QToolButton
{
    Q_OBJECT
public:
    explicit IconOnlyButton(QWidget *parent = nullptr) : QToolButton(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

// At the top of a pane's vertical scroll bar: switches the column headers
// between one and two lines. Its own value follows the grid, not the click.
class HeaderExpandButton : public QToolButton
{
    Q_OBJECT
public:
    explicit HeaderExpandButton(QWidget *parent = nullptr);
    ~HeaderExpandButton() override;

    bool getValue() const { return expanded; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void headerExpandButtonToggled(bool newValue);

public slots:
    void toggleHeaderExpansion();
    void setHeaderButtonValue(bool value);
    void setHeaderButtonIcon(bool isPressed, bool isDisabled);

private:
    bool expanded = false;
};

// At the left end of the horizontal scroll bar: adds the side-by-side split.
class HSplitButton : public IconOnlyButton
{
    Q_OBJECT
public:
    explicit HSplitButton(QWidget *parent = nullptr);
    ~HSplitButton() override;
    QSize sizeHint() const override { return QSize(11, 15); }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void horizSplitButtonClicked();

public slots:
    void splitButtonClicked() { emit horizSplitButtonClicked(); }
};

// At the top of the vertical scroll bar: adds the upper/lower split.
class VSplitButton : public IconOnlyButton
{
    Q_OBJECT
public:
    explicit VSplitButton(QWidget *parent = nullptr);
    ~VSplitButton() override;
    QSize sizeHint() const override { return QSize(15, 11); }
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void vertSplitButtonClicked();

public slots:
    void splitButtonClicked() { emit vertSplitButtonClicked(); }
};

// Drives the picture on the table view's own corner button: pressed while
// the button is down, and home on release.
class HomeButton : public QObject
{
    Q_OBJECT
public:
    explicit HomeButton(QObject *parent = nullptr) : QObject(parent) {}

    QPixmap getImage(bool pressed) const;
    // Puts the picture on the corner button; the label is kept here.
    void installOn(QAbstractButton *cornerButton);
    QLabel *imageLabel() const { return label.data(); }
    bool getHeaderExpansionValue() const { return expanded; }

signals:
    void HomeButtonPressed();

public slots:
    void setHeaderExpansionValue(bool value);
    void setHomeButtonNormal();
    void setHomeButtonPressed();

private:
    bool expanded = false;
    QPointer<QLabel> label;
};
