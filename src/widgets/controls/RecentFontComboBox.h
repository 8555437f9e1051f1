#pragma once

#include <QComboBox>
#include <QFontComboBox>
#include <QStringList>

class QAction;

// A family out of the application's recently used fonts, sorted; "More
// Fonts..." leads to the list of every installed family. Every combo follows
// the application's recent list.
class RecentFontComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit RecentFontComboBox(QWidget *parent = nullptr);

    void init();
    QString currentFontFamily() const;
    QFont currentFont() const;
    // Picks a family as "More Fonts..." does: it joins the recent list and
    // becomes current, signal included.
    void chooseFontFamily(const QString &family);

    void showPopup() override;

public slots:
    void receiveFontListModified();
    void setCurrentFontFamily(const QString &family);
    void setCurrentFont(const QFont &font);
    void menuTriggered(QAction *action);
    void doMenuTriggered(int code);
    void doCurrentIndexChanged(int index);

signals:
    void currentFontFamilyChanged(const QString &family);

private:
    QStringList families;
    bool pickMade = false;
    int pickCode = -1;
    QString requestedFamily;
};

// A standard font combo box that lets the application's shortcuts through.
class CFFontComboBox : public QFontComboBox
{
public:
    explicit CFFontComboBox(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
