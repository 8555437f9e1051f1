#pragma once

#include <QByteArray>
#include <QDialog>
#include <QVector>

class QListWidget;
class QListWidgetItem;
class QSpinBox;
class QTableWidget;

// The small dialogs that the value pickers open for values their menus do not list.

// Picks one of a list of column names; the index is written only by OK.
class ColumnSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    ColumnSelectionDialog(int &selectedIndex, QVector<QString> &names, const QString &prompt, QWidget *parent);

    void accept() override;
    QTableWidget *table() const { return columnList; }

public slots:
    void doSelectionChanged();
    void doCellDblClicked(int row, int column);

private:
    int &selectedIndex;
    int initialIndex;
    QVector<QString> names;
    QTableWidget *columnList;
    static QByteArray savedGeometry;
};

// Picks an installed font family, each shown in its own typeface.
class FontSelection : public QDialog
{
    Q_OBJECT
public:
    FontSelection(QString &fontFamily, QWidget *parent);

    void accept() override;
    QListWidget *list() const { return fontList; }

public slots:
    void receiveDoubleClick(QListWidgetItem *item);

private:
    void init();

    QString &fontFamily;
    QListWidget *fontList;
    static QByteArray m_geometry;
};

// One whole number in a spin box, clamped when accepted.
class CustomNumberDialog : public QDialog
{
    Q_OBJECT
public:
    QSpinBox *spinBox() const { return spin; }

protected:
    CustomNumberDialog(const QString &title, const QString &label, const char *labelName, const char *spinName,
                       QWidget *parent);
    void showEvent(QShowEvent *event) override;

    QSpinBox *spin;
};

// A text size, stored as the application's last custom text size.
class CustomFontSize : public CustomNumberDialog
{
    Q_OBJECT
public:
    explicit CustomFontSize(QWidget *parent);
    void accept() override;
};

class CustomMarkerSize : public CustomNumberDialog
{
    Q_OBJECT
public:
    CustomMarkerSize(int &size, QWidget *parent);
    void accept() override;

private:
    int &size;
};

class CustomMarkerNumber : public CustomNumberDialog
{
    Q_OBJECT
public:
    CustomMarkerNumber(int &number, QWidget *parent);
    void accept() override;

private:
    int &number;
};

// Makes the pickers open these dialogs.
void installPickerDialogs();
