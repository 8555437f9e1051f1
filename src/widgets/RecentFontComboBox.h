#pragma once

#include <QComboBox>

// A font-family list with the recently used families first, then every
// installed family. A family the user picks joins the recent list.
class RecentFontComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit RecentFontComboBox(QWidget *parent = nullptr);
    ~RecentFontComboBox() override;

    // Selects the family's entry; none when it is not listed.
    void setCurrentFontFamily(const QString &family);
    QString currentFontFamily() const;
    // Chooses a family as the user would, signal included.
    void chooseFontFamily(const QString &family);

signals:
    void currentFontFamilyChanged(const QString &family);

public slots:
    void receiveFontListModified();

private:
    void rebuild();
    void userActivated(int index);
};
