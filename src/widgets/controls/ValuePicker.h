#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QComboBox;
class QMenu;
class QWidget;
class QWidgetAction;

// What the value pickers of the dialogs share: the field their value is drawn
// in, where their popups open, how a popup or menu is run, and the small
// dialogs they open for values their menus do not list.
namespace ValuePicker {

// The combo box's edit field, and the same moved in as on macOS: 5 pixels at
// the sides, 4 at the top and 2 at the bottom.
QRect editField(const QComboBox *combo);
QRect valueRect(const QComboBox *combo);
// The vertical middle of a value rectangle, rounded toward zero.
int middleOf(const QRect &valueRect);
// The widget's bottom-left pixel moved 5 right and 5 up, in global coordinates.
QPoint popupPosition(const QWidget *widget);
// The application's title font at a macOS point size, for value texts.
QFont valueFont(int points = 12);
// The blank text of placeholder items: the number settings' space character.
QString blankText();
// Adds count placeholder items with the text.
void addPlaceholders(QComboBox *combo, int count, const QString &text);

// Runs a grid popup's action alone in a parentless menu under the combo, then
// deletes action and menu and lets the combo leave its popup state.
void runGridPopup(QComboBox *combo, QWidgetAction *action);
// Runs a menu under the combo, then lets the combo leave its popup state.
void runMenu(QComboBox *combo, QMenu *menu);

// The dialogs the pickers open. Each answers whether it was accepted; the
// values are written only then. The dialogs are installed at start-up; tests
// replace them.
struct Dialogs {
    // A family out of the installed fonts, starting from the given one.
    std::function<bool(QString &family, QWidget *parent)> fontSelection;
    // A text size written to the application's last custom text size.
    std::function<bool(QWidget *parent)> customFontSize;
    std::function<bool(int &size, QWidget *parent)> customMarkerSize;
    std::function<bool(int &number, QWidget *parent)> customMarkerNumber;
    // A row out of the names, starting from the given one.
    std::function<bool(int &index, const QVector<QString> &names, const QString &prompt, QWidget *parent)>
        columnSelection;
};
void setDialogs(const Dialogs &dialogs);
const Dialogs &dialogs();

} // namespace ValuePicker
