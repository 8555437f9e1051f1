/*
 * Keeps the combo's rows equal to the application's recent fonts and reports a change of the
 * current row, refills apart, as a family name. init() copies and sorts the list at construction
 * and again whenever the application says it changed. The popup is a menu run by ValuePicker:
 * menuTriggered() notes the pick, and doMenuTriggered() acts on it after the menu has closed, by
 * moving to a row or by asking the font dialog. A family from the dialog goes to the application's
 * list first and is then looked up here. Rows and families share one numbering, so both must be
 * refilled together.
 */
#include "widgets/controls/RecentFontComboBox.h"

#include "shell/MPApplication.h"
#include "core/Accessors.h"
#include "core/MenuBuilders.h"
#include "widgets/controls/ValuePicker.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

RecentFontComboBox::RecentFontComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    init();
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        connect(app, &MPApplication::recentFontListModified, this, &RecentFontComboBox::receiveFontListModified);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RecentFontComboBox::doCurrentIndexChanged);
}

void RecentFontComboBox::init()
{
    // A refill caused by another picker is no pick of this one: the form hears
    // nothing, and the family shown stays when the new list still holds it.
    const QString shown = currentFontFamily();
    // clear() drops the index to -1 and adding to an empty combo makes row 0 current, so unblocked
    // these steps would send several family changes for one refill.
    const QSignalBlocker blocker(this);
    families.clear();
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        families = app->getRecentFonts();
    families.sort(Qt::CaseSensitive);
    clear();
    addItems(families);
    // With nothing shown before, the first row, which Qt makes current while filling, stays
    // current.
    if (!shown.isEmpty())
        setCurrentIndex(IsFontInList(shown, families));
    updateGeometry();
}

void RecentFontComboBox::receiveFontListModified()
{
    init();
}

QString RecentFontComboBox::currentFontFamily() const
{
    return currentIndex() < 0 ? QString() : itemText(currentIndex());
}

QFont RecentFontComboBox::currentFont() const
{
    const QString family = currentFontFamily();
    return family.isEmpty() ? QFont() : QFont(family);
}

void RecentFontComboBox::setCurrentFontFamily(const QString &family)
{
    // Kept even when the family is not in the list: doMenuTriggered() starts the font dialog from
    // it while no row is current.
    requestedFamily = family;
    setCurrentIndex(IsFontInList(family, families));
}

void RecentFontComboBox::setCurrentFont(const QFont &font)
{
    setCurrentFontFamily(font.family());
}

void RecentFontComboBox::chooseFontFamily(const QString &family)
{
    if (family.isEmpty())
        return;
    if (auto *app = qobject_cast<MPApplication *>(QCoreApplication::instance()))
        app->AddRecentFont(family, true);
    // The lookup reads families, which init() alone refills, so a family new to the list is found
    // only if recentFontListModified has arrived by now.
    setCurrentIndex(IsFontInList(family, families));
}

void RecentFontComboBox::showPopup()
{
    pickMade = false;
    pickCode = -1;
    QMenu menu(GetMenuString(MenuStrings::Menu316));
    buildRecentFontMenu(&menu, families, currentIndex());
    connect(&menu, &QMenu::triggered, this, &RecentFontComboBox::menuTriggered);
    menu.adjustSize();
    ValuePicker::runMenu(this, &menu);
    // The font dialog opens only once the menu is gone.
    if (pickMade)
        doMenuTriggered(pickCode);
}

void RecentFontComboBox::menuTriggered(QAction *action)
{
    pickCode = action->data().toInt();
    pickMade = true;
}

void RecentFontComboBox::doMenuTriggered(int code)
{
    if (code == -1)
        return;
    if (code >= 0 && code < families.size()) {
        setCurrentIndex(code);
        return;
    }
    // Codes outside the rows, -1 apart, lead to the dialog. It gets the family by reference and
    // may overwrite it, so the empty test comes after the call.
    QString family = currentIndex() >= 0 ? currentFontFamily() : requestedFamily;
    const auto &select = ValuePicker::dialogs().fontSelection;
    if (!select || !select(family, this) || family.isEmpty())
        return;
    chooseFontFamily(family);
}

void RecentFontComboBox::doCurrentIndexChanged(int index)
{
    emit currentFontFamilyChanged(index < 0 ? QString() : itemText(index));
}

CFFontComboBox::CFFontComboBox(QWidget *parent)
    : QFontComboBox(parent)
{
    // The editable field has the focus, so it is the one asked first.
    if (lineEdit())
        lineEdit()->installEventFilter(this);
}

bool CFFontComboBox::event(QEvent *event)
{
    // The application's shortcuts win over the list's own keys.
    if (event->type() == QEvent::ShortcutOverride)
        return false;
    return QFontComboBox::event(event);
}

bool CFFontComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::ShortcutOverride)
        return true;
    return QFontComboBox::eventFilter(watched, event);
}
