/*
 * Drives the series, sort and count dialogs without running them modally: widgets are found by
 * object name, set or clicked, then accept() or reject() is called directly. The series tests
 * check the application-wide settings, which init() resets so that one test's results do not reach
 * the next. The sort tests own a column list and a key list that the dialog receives and writes
 * back on accept; until then workingKeys() shows its pending keys. Slots ending in _data supply
 * rows for the slot of the same name.
 */
#include "shell/MiscSettings.h"
#include "core/Accessors.h"
#include "dialogs/data/AddRows.h"
#include "dialogs/data/CreateSeries.h"
#include "dialogs/data/SortDialog.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolBox>

#include <memory>

namespace {
SeriesSettings &appSeries()
{
    return MPApplication::instance()->miscSettings().series;
}

// Columns are lettered from A by index, which works up to 26. columnList(4, {1, 2}) gives A to D
// with B and C selected.
QVector<ColumnSelectionInfo> columnList(int count, std::initializer_list<int> selected)
{
    QVector<ColumnSelectionInfo> list;
    for (int c = 0; c < count; ++c) {
        ColumnSelectionInfo info;
        info.setName(QString(QChar('A' + c)));
        info.setIndex(c);
        info.setSelected(std::find(selected.begin(), selected.end(), c) != selected.end());
        list.append(info);
    }
    return list;
}

// Key 1 is column 1, the B that columnList() puts there; the other two are empty slots that still
// carry a direction.
QVector<SortKey> threeKeys(bool ascending)
{
    return {SortKey(false, ascending, 1, "B"), SortKey(ascending), SortKey(ascending)};
}

// Object names are the link to the dialog, so a renamed widget ends the whole run through
// qFatal(). Callers can use the result without a null check.
template <typename T> T *child(QDialog &d, const QString &name)
{
    T *widget = d.findChild<T *>(name);
    if (!widget)
        qFatal("no %s in the dialog", qPrintable(name));
    return widget;
}

// Adds the list's row as key on the given page, as a user's clicks do.
void addKey(SortDialog &d, int page, int row)
{
    // The Current flag neither selects nor clears, so the row becomes current while the selection
    // stays as it was.
    child<QListWidget>(d, "sortColumnList")->setCurrentRow(row, QItemSelectionModel::Current);
    child<QToolBox>(d, "toolBox")->setCurrentIndex(page);
    // Pages count from 0 and button names from 1: page 1 clicks sk2AddKeyButton. click() does
    // nothing on a disabled button, so a refused key shows up as unchanged working keys.
    child<QPushButton>(d, QString("sk%1AddKeyButton").arg(page + 1))->click();
}

bool addEnabled(SortDialog &d, int page)
{
    return child<QPushButton>(d, QString("sk%1AddKeyButton").arg(page + 1))->isEnabled();
}

QStringList keyTexts(const QVector<SortKey> &keys)
{
    QStringList texts;
    for (const SortKey &k : keys)
        texts.append(k.isEmpty() ? QString("-") : k.getText());
    return texts;
}
} // namespace

class TestContentDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and data row. Without it the 1, 10 and 0 expected by the
    // cancel test would depend on what ran before.
    void init() { appSeries() = SeriesSettings(); }
    void countFieldsShowTheirLargestNumber_data();
    void countFieldsShowTheirLargestNumber();
    void seriesDialogEditsSettingsOnOk();
    void seriesDialogCancelKeepsSettings();
    void editingFinalValueTicksTheBox();
    void seriesFormats_data();
    void seriesFormats();
    void sortDialogOpensWithItsKeys();
    void noAddKeyWhenKeysFullOrCurrentUnselected();
    void deletingKeysMovesLaterKeysUp_data();
    void deletingKeysMovesLaterKeysUp();
    void acceptWritesBackColumnsAndKeys();
    void allSelectsEveryColumn();
    void cancelLeavesCallersLists();
};

void TestContentDialogs::seriesDialogEditsSettingsOnOk()
{
    CreateSeries dialog(NumberFormat(), MP::DoubleType, nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Series Information"));
    QVERIFY(!child<QCheckBox>(dialog, "FinalValueCheckBox")->isChecked());
    child<QLineEdit>(dialog, "InitialValue")->setText("2");
    child<QLineEdit>(dialog, "IncrementValue")->setText("0.5");
    child<QLineEdit>(dialog, "Multiplier")->setText("3");
    // Typing a final value is enough to tick its box: the test leaves the box alone and still
    // expects useFinalValue to be 1.
    child<QLineEdit>(dialog, "FinalValue")->setText("20");
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(appSeries().initialValue, 2.0);
    QCOMPARE(appSeries().increment, 0.5);
    QCOMPARE(appSeries().multiplier, 3.0);
    QCOMPARE(appSeries().finalValue, 20.0);
    QCOMPARE(int(appSeries().useFinalValue), 1);

    // The next opening shows what was accepted.
    CreateSeries again(NumberFormat(), MP::DoubleType, nullptr);
    // The tick comes from the stored flag, since this dialog has had no edits. Accepting it
    // untouched must write the same numbers back, not rounded ones.
    QVERIFY(child<QCheckBox>(again, "FinalValueCheckBox")->isChecked());
    again.accept();
    QCOMPARE(appSeries().increment, 0.5);
    QCOMPARE(appSeries().finalValue, 20.0);
}

void TestContentDialogs::seriesDialogCancelKeepsSettings()
{
    CreateSeries dialog(NumberFormat(), MP::IntegerType, nullptr);
    child<QLineEdit>(dialog, "InitialValue")->setText("40");
    child<QLineEdit>(dialog, "FinalValue")->setText("50");
    dialog.reject();
    QCOMPARE(appSeries().initialValue, 1.0);
    QCOMPARE(appSeries().finalValue, 10.0);
    QCOMPARE(int(appSeries().useFinalValue), 0);
}

void TestContentDialogs::editingFinalValueTicksTheBox()
{
    CreateSeries dialog(NumberFormat(), MP::DoubleType, nullptr);
    auto *box = child<QCheckBox>(dialog, "FinalValueCheckBox");
    auto *finalValue = child<QLineEdit>(dialog, "FinalValue");
    finalValue->setText("12");
    QVERIFY(box->isChecked());
    // Unticking after typing has the last word: accept() stores the box as it stands, even though
    // the field still holds a number.
    box->setChecked(false);
    dialog.accept();
    QCOMPARE(int(appSeries().useFinalValue), 0);
    // A different number is needed, because QLineEdit signals a change when setText() brings new
    // text, not when it repeats 12.
    finalValue->setText("13");
    QVERIFY(box->isChecked());
}

void TestContentDialogs::seriesFormats_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<int>("valueDigits");
    QTest::addColumn<bool>("incrementRelative");
    QTest::addColumn<int>("incrementTimeFormat");
    QTest::addColumn<int>("incrementDigits");
    QTest::newRow("float with 10 digits shows 7") << int(MP::FloatType) << 10 << 0 << 7 << false << 0 << 10;
    QTest::newRow("double keeps its digits") << int(MP::DoubleType) << 10 << 0 << 10 << false << 0 << 10;
    // Both date rows keep 2 value digits; the date format decides the increment. 3 gives time
    // format 30 with 2 digits, 4 gives time format 0 with none.
    QTest::newRow("short date: increment in days") << int(MP::DateTimeType) << 2 << 3 << 2 << true << 30 << 2;
    QTest::newRow("long date: whole relative time") << int(MP::DateTimeType) << 2 << 4 << 2 << true << 0 << 0;
}

void TestContentDialogs::seriesFormats()
{
    QFETCH(int, type);
    QFETCH(int, digits);
    QFETCH(int, dateFormat);
    QFETCH(int, valueDigits);
    QFETCH(bool, incrementRelative);
    QFETCH(int, incrementTimeFormat);
    QFETCH(int, incrementDigits);
    NumberFormat format;
    format.setDigits(short(digits));
    format.setDateFormat(short(dateFormat));
    // No row expects 7 for a relative increment, so finding it afterwards proves that the time
    // format was passed through unchanged.
    format.setTimeFormat(7);
    format.setFlags(NumberFormat::ShowTrailingZeros | NumberFormat::ShowThousands);
    const NumberFormat values = CreateSeries::valueFormat(format, MP::DataTypes(type));
    QCOMPARE(int(values.getDigits()), valueDigits);
    // Trailing zeros must go and thousands must stay; comparing the whole word also catches a flag
    // that was added.
    QCOMPARE(int(values.getFlags()), int(NumberFormat::ShowThousands));
    const NumberFormat increment = CreateSeries::incrementFormat(format, MP::DataTypes(type));
    QVERIFY(!increment.showTrailingZeros());
    QCOMPARE(increment.isRelativeTime(), incrementRelative);
    QCOMPARE(int(increment.getTimeFormat()), incrementRelative ? incrementTimeFormat : 7);
    QCOMPARE(int(increment.getDigits()), incrementDigits);
}

void TestContentDialogs::sortDialogOpensWithItsKeys()
{
    QVector<ColumnSelectionInfo> columns = columnList(4, {1, 2});
    QVector<SortKey> keys = threeKeys(false);
    SortDialog dialog(columns, keys, nullptr);
    auto *toolBox = child<QToolBox>(dialog, "toolBox");
    QCOMPARE(dialog.windowTitle(), QString("Sort"));
    QCOMPARE(toolBox->itemText(0), QString("Sort Key 1: ") + GetMiscString(MiscStrings::Misc35) + "B");
    QCOMPARE(toolBox->itemText(1), QString("Sort Key 2: "));
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(child<QRadioButton>(dialog, QString("sk%1DescendingButton").arg(i))->isChecked());
        QVERIFY(!child<QRadioButton>(dialog, QString("sk%1AscendingButton").arg(i))->isChecked());
    }
    // One page beyond the filled keys is open to take the next key. With key 1 filled that is page
    // 2, and page 3 waits for key 2.
    QVERIFY(toolBox->isItemEnabled(1));
    QVERIFY(!toolBox->isItemEnabled(2));
    auto *list = child<QListWidget>(dialog, "sortColumnList");
    QCOMPARE(list->currentRow(), 1);
    QCOMPARE(list->selectedItems().size(), 2);
    // Add needs an empty slot and a selected current row, Delete needs a filled slot. Row 1 is
    // current and selected here, so pages 1 and 2 show opposite states.
    QVERIFY(addEnabled(dialog, 1));
    QVERIFY(!addEnabled(dialog, 0));
    QVERIFY(child<QPushButton>(dialog, "sk1DeleteKeyButton")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "sk2DeleteKeyButton")->isEnabled());
}

void TestContentDialogs::noAddKeyWhenKeysFullOrCurrentUnselected()
{
    QVector<ColumnSelectionInfo> columns = columnList(4, {0, 1, 2, 3});
    QVector<SortKey> keys = threeKeys(true);
    SortDialog dialog(columns, keys, nullptr);
    auto *list = child<QListWidget>(dialog, "sortColumnList");
    list->setCurrentRow(3, QItemSelectionModel::Current);
    // The current row stays 3 while its selection goes off and on, so the button has to follow
    // selection changes as well as moves.
    list->item(3)->setSelected(false);
    QVERIFY(!addEnabled(dialog, 1));
    list->item(3)->setSelected(true);
    QVERIFY(addEnabled(dialog, 1));
    addKey(dialog, 1, 3);
    addKey(dialog, 2, 0);
    QCOMPARE(keyTexts(dialog.workingKeys()), QStringList({"B", "D", "A"}));
    for (int page = 0; page < 3; ++page)
        QVERIFY(!addEnabled(dialog, page));
    QVERIFY(child<QToolBox>(dialog, "toolBox")->isItemEnabled(2));
}

void TestContentDialogs::deletingKeysMovesLaterKeysUp_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("left");
    // The starting keys are B, D, A. Taking out B moves D and A up one slot and leaves an empty
    // slot at the end.
    QTest::newRow("key 1 of three") << 0 << QStringList({"D", "A", "-"});
    QTest::newRow("key 2 of three") << 1 << QStringList({"B", "A", "-"});
    QTest::newRow("key 3 of three") << 2 << QStringList({"B", "D", "-"});
}

void TestContentDialogs::deletingKeysMovesLaterKeysUp()
{
    QFETCH(int, page);
    QFETCH(QStringList, left);
    QVector<ColumnSelectionInfo> columns = columnList(4, {0, 1, 2, 3});
    QVector<SortKey> keys = threeKeys(true);
    SortDialog dialog(columns, keys, nullptr);
    addKey(dialog, 1, 3);
    addKey(dialog, 2, 0);
    // Key 2 descending: the direction travels with its key.
    child<QToolBox>(dialog, "toolBox")->setCurrentIndex(1);
    child<QRadioButton>(dialog, "sk2DescendingButton")->click();
    child<QToolBox>(dialog, "toolBox")->setCurrentIndex(page);
    child<QPushButton>(dialog, QString("sk%1DeleteKeyButton").arg(page + 1))->click();
    QCOMPARE(keyTexts(dialog.workingKeys()), left);
    // D sits at 0, is gone, or sits at 1 in the three rows; when it is gone, indexOf() gives -1
    // and no direction is checked.
    const int movedKey = left.indexOf("D");
    if (movedKey >= 0)
        QVERIFY(!dialog.workingKeys().at(movedKey).isAscending());
    auto *toolBox = child<QToolBox>(dialog, "toolBox");
    QCOMPARE(toolBox->itemText(1), QString("Sort Key 2: ") + GetMiscString(MiscStrings::Misc35) + left[1]);
    QCOMPARE(toolBox->itemText(2), QString("Sort Key 3: "));
    QVERIFY(toolBox->isItemEnabled(2));
    // Row 2 is C, selected and used by no key, so the freed slot 3 must accept it.
    child<QListWidget>(dialog, "sortColumnList")->setCurrentRow(2, QItemSelectionModel::Current);
    QVERIFY(addEnabled(dialog, 2));

    // Deleting down to none disables the later pages.
    toolBox->setCurrentIndex(0);
    child<QPushButton>(dialog, "sk1DeleteKeyButton")->click();
    child<QPushButton>(dialog, "sk1DeleteKeyButton")->click();
    QCOMPARE(keyTexts(dialog.workingKeys()), QStringList({"-", "-", "-"}));
    QVERIFY(!toolBox->isItemEnabled(1));
    QVERIFY(!toolBox->isItemEnabled(2));
}

void TestContentDialogs::acceptWritesBackColumnsAndKeys()
{
    QVector<ColumnSelectionInfo> columns = columnList(4, {1, 2});
    QVector<SortKey> keys = threeKeys(true);
    SortDialog dialog(columns, keys, nullptr);
    addKey(dialog, 1, 2);
    auto *list = child<QListWidget>(dialog, "sortColumnList");
    // B is key 1 but leaves the selection here. It must still come back as a key: the keys do not
    // depend on the final selection.
    list->item(1)->setSelected(false);
    list->item(3)->setSelected(true);
    dialog.accept();
    // The caller's list shrinks to the two filled keys; the empty third slot is dropped on accept.
    QCOMPARE(keyTexts(keys), QStringList({"B", "C"}));
    QCOMPARE(keys[1].getIndex(), 2);
    QVector<bool> selected;
    for (const ColumnSelectionInfo &info : columns)
        selected.append(info.isSelected());
    QCOMPARE(selected, QVector<bool>({false, false, true, true}));
}

void TestContentDialogs::allSelectsEveryColumn()
{
    QVector<ColumnSelectionInfo> columns = columnList(5, {2});
    QVector<SortKey> keys = threeKeys(true);
    SortDialog dialog(columns, keys, nullptr);
    child<QPushButton>(dialog, "SelectAll")->click();
    dialog.accept();
    for (const ColumnSelectionInfo &info : columns)
        QVERIFY(info.isSelected());
}

void TestContentDialogs::cancelLeavesCallersLists()
{
    QVector<ColumnSelectionInfo> columns = columnList(3, {0});
    QVector<SortKey> keys = threeKeys(true);
    SortDialog dialog(columns, keys, nullptr);
    child<QPushButton>(dialog, "SelectAll")->click();
    child<QPushButton>(dialog, "sk1DeleteKeyButton")->click();
    dialog.reject();
    // Nothing is trimmed on reject: the three slots remain, and B is still there although the
    // dialog's own key 1 was deleted.
    QCOMPARE(keys.size(), 3);
    QCOMPARE(keyTexts(keys), QStringList({"B", "-", "-"}));
    QVERIFY(columns[0].isSelected() && !columns[1].isSelected());
}

MP_TEST_MAIN(TestContentDialogs)
void TestContentDialogs::countFieldsShowTheirLargestNumber_data()
{
    QTest::addColumn<bool>("rows");
    QTest::newRow("Add Rows") << true;
    QTest::newRow("Append Columns") << false;
}

void TestContentDialogs::countFieldsShowTheirLargestNumber()
{
    QFETCH(bool, rows);
    std::unique_ptr<QDialog> dialog;
    QSpinBox *spin = nullptr;
    if (rows) {
        auto *d = new AddRows(nullptr);
        spin = d->spinBox();
        dialog.reset(d);
    } else {
        auto *d = new AddColumns(nullptr);
        spin = d->spinBox();
        dialog.reset(d);
    }
    QVERIFY(spin);
    spin->setValue(spin->maximum());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // As small as its layout lets it be, as a restored or narrowed dialog can be.
    dialog->resize(1, 1);
    // The window system may apply the size later, so the check polls. Unless the dialog really
    // became narrow, the width check below would prove nothing.
    QTRY_VERIFY(dialog->width() < 400);
    // A spin box's size hint leaves room for its minimum and maximum as text, so at this width the
    // largest number is not clipped.
    QVERIFY2(spin->width() >= spin->sizeHint().width(),
             qPrintable(QStringLiteral("%1 wide for %2").arg(spin->width()).arg(spin->text())));
}

#include "tst_contentdialogs.moc"
