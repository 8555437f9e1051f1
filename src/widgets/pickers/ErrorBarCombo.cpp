/*
 * Offers six ways to give an error bar's length and translates between the item index and the
 * error type the rest of the program uses. showPopup() builds a fresh menu from the item texts and
 * column names; its slots move the current index, and doTypeChanged() turns that move into
 * errorTypeChanged. A data column is kept beside the index, and its quoted name replaces the text
 * of item 4, while itemTexts keeps the original wording for the menu.
 */
#include "widgets/pickers/ErrorBarCombo.h"

#include "core/Accessors.h"
#include "core/NumberSettings.h"
#include "widgets/controls/ValuePicker.h"

#include <QMenu>

namespace {
const int DataColumnItem = 4;
const int MenuColumnLimit = 99;

// An index outside the table gives 0, so an unknown value falls back to the first entry instead of
// reading past the end.
int lookUp(const int *table, int size, int index)
{
    return index >= 0 && index < size ? table[index] : 0;
}
} // namespace

ErrorBarCombo::ErrorBarCombo(QWidget *parent)
    : QComboBox(parent)
{
    for (int id = 684; id <= 689; ++id) {
        itemTexts << GetMiscString(MiscStrings::MiscStringId(id));
        addItem(itemTexts.last());
    }
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ErrorBarCombo::doTypeChanged);
}

// The table starts at type -1: that reads slot 0 and gives item 5, no error, while type 4 reads
// slot 5 and gives item 2.
int ErrorBarCombo::mapErrorTypeToCombo(int type)
{
    static const int table[] = {5, 0, 1, 3, 4, 2};
    return lookUp(table, 6, type + 1);
}

int ErrorBarCombo::mapErrorComboToType(int item)
{
    static const int table[] = {0, 1, 4, 2, 3, -1};
    return lookUp(table, 6, item);
}

int ErrorBarCombo::mapComboToMenu(int item)
{
    static const int table[] = {0, 1, 2, 3, 4, 6};
    return lookUp(table, 6, item);
}

// Positions count the separator of showPopup(): 0 to 4 match the items, 5 is the separator and
// gives item 0, and 6 is item 5.
int ErrorBarCombo::mapMenuToCombo(int position)
{
    static const int table[] = {0, 1, 2, 3, 4, 0, 5};
    return lookUp(table, 7, position);
}

void ErrorBarCombo::setErrorType(int type)
{
    // A flag and not a signal blocker: currentIndexChanged still goes out, and just
    // errorTypeChanged is held back.
    suppressing = true;
    setCurrentIndex(mapErrorTypeToCombo(type));
    suppressing = false;
}

void ErrorBarCombo::setDataColumn(int column)
{
    dataColumn = column;
    const QString quote(GetConstNumberSettings().quoteChar);
    setItemText(DataColumnItem, column >= 0 && column < columnNames.size()
                                    ? quote + columnNames.at(column) + quote
                                    : itemTexts.at(DataColumnItem));
    emit dataColumnChanged(column);
}

void ErrorBarCombo::doTypeChanged(int item)
{
    if (!suppressing)
        emit errorTypeChanged(mapErrorComboToType(item));
}

void ErrorBarCombo::showPopup()
{
    QMenu menu(GetMiscString(MiscStrings::Misc680));
    const int current = currentIndex();
    const auto addType = [&](int item, void (ErrorBarCombo::*slot)(bool)) {
        QAction *action = menu.addAction(itemTexts.at(item));
        action->setCheckable(true);
        // Percent also carries the check mark while no item is current, as getErrorType() then
        // reads type 0 as well.
        action->setChecked(current == item || (item == 0 && current < 0));
        connect(action, &QAction::triggered, this, slot);
    };
    addType(0, &ErrorBarCombo::doPercent);
    addType(1, &ErrorBarCombo::doFixed);
    addType(2, &ErrorBarCombo::doStdDev);
    addType(3, &ErrorBarCombo::doStdError);
    QMenu *columns = menu.addMenu(itemTexts.at(DataColumnItem));
    for (int i = 0; i < columnNames.size() && i < MenuColumnLimit; ++i) {
        QAction *action = columns->addAction(columnNames.at(i));
        action->setCheckable(true);
        action->setData(i);
        action->setChecked(current == DataColumnItem && i == dataColumn);
    }
    // With 120 names the submenu lists columns 0 to 98 and adds an entry with data -1 for the
    // rest; with exactly 99 it lists them all.
    moreColumns = columnNames.size() > MenuColumnLimit;
    if (moreColumns) {
        columns->addSeparator();
        columns->addAction(GetMenuString(MenuStrings::Menu334))->setData(-1);
    }
    connect(columns, &QMenu::triggered, this, &ErrorBarCombo::receiveMenuTriggered);
    menu.addSeparator();
    addType(5, &ErrorBarCombo::doNoError);
    ValuePicker::runMenu(this, &menu);
}

void ErrorBarCombo::receiveMenuTriggered(QAction *action)
{
    int column = action->data().toInt();
    if (column == -1) {
        const auto &choose = ValuePicker::dialogs().columnSelection;
        int chosen = dataColumn;
        if (!choose || !choose(chosen, columnNames, GetMiscString(MiscStrings::Misc690), this) || chosen == -1)
            return;
        column = chosen;
    }
    // The column is set before the index, so a listener of errorTypeChanged already reads the new
    // one. If item 4 was current, dataColumnChanged is the one signal of this class sent.
    setDataColumn(column);
    setCurrentIndex(DataColumnItem);
}
