/*
 * Fills a combo box with the recent font families, a separator and the remaining installed
 * families. A pick runs through userActivated, which emits the family and then reports it to the
 * application; the application's change signal later comes back and rebuilds the list.
 */
#include "widgets/RecentFontComboBox.h"

#include "app/MPApplication.h"

#include <QFontDatabase>
#include <QSignalBlocker>

RecentFontComboBox::RecentFontComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    rebuild();
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &RecentFontComboBox::userActivated);
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        // Queued: the list is rebuilt after the pick that changed it has run.
        connect(app, &MPApplication::recentFontListModified, this, &RecentFontComboBox::receiveFontListModified,
                Qt::QueuedConnection);
}

RecentFontComboBox::~RecentFontComboBox() = default;

void RecentFontComboBox::rebuild()
{
    const QString current = currentFontFamily();
    // Clearing and refilling move the current index, which must not look like a selection change
    // to listeners.
    const QSignalBlocker blocker(this);
    clear();
    QStringList recent;
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        recent = app->getRecentFonts();
    addItems(recent);
    if (!recent.isEmpty())
        insertSeparator(count());
    // A recent family is left out here, so it is listed once, above the separator.
    for (const QString &family : QFontDatabase().families())
        if (!recent.contains(family))
            addItem(family);
    // Adding the first item to an empty combo box selects it. This puts the earlier family back,
    // or index -1 if there was none or it is no longer listed.
    setCurrentFontFamily(current);
}

void RecentFontComboBox::setCurrentFontFamily(const QString &family)
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(family.isEmpty() ? -1 : findText(family, Qt::MatchExactly));
}

QString RecentFontComboBox::currentFontFamily() const
{
    return currentIndex() < 0 ? QString() : currentText();
}

void RecentFontComboBox::chooseFontFamily(const QString &family)
{
    int index = findText(family, Qt::MatchExactly);
    if (index < 0) {
        addItem(family);
        index = count() - 1;
    }
    // setCurrentIndex does not emit activated, so the handler for a user's pick is called
    // directly.
    setCurrentIndex(index);
    userActivated(index);
}

void RecentFontComboBox::userActivated(int index)
{
    const QString family = itemText(index);
    // The separator has no text and so never counts as a family.
    if (family.isEmpty())
        return;
    emit currentFontFamilyChanged(family);
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        app->AddRecentFont(family, true);
}

void RecentFontComboBox::receiveFontListModified()
{
    rebuild();
}
