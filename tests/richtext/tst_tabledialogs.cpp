#include "richtext/TableDialogs.h"
#include "support/MPTestMain.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// The Add Rows, Add Columns and Format Options dialogs: filled from their
// value, written back on OK only, counts kept within what a table holds.
class TestTableDialogs : public QObject
{
    Q_OBJECT
private slots:
    void countsAreClampedAndWrittenOnOk_data();
    void countsAreClampedAndWrittenOnOk();
    void cancelLeavesCount();
    void countTextIsSelectedForTyping();
    void geometryFollowsAcceptedDialogOnly();
    void formatOptionsRoundTrip_data();
    void formatOptionsRoundTrip();
    void formatOptionsCancelAndLimits();
    void formTexts();
};

void TestTableDialogs::countsAreClampedAndWrittenOnOk_data()
{
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("rows above the limit") << true << 80 << 64 << 70 << 64;
    QTest::newRow("rows within") << true << 5 << 5 << 12 << 12;
    QTest::newRow("rows below one") << true << 0 << 1 << 0 << 1;
    QTest::newRow("columns below one") << false << 0 << 1 << 3 << 3;
    QTest::newRow("columns above the limit") << false << 40 << 16 << 99 << 16;
}

void TestTableDialogs::countsAreClampedAndWrittenOnOk()
{
    QFETCH(bool, rows);
    QFETCH(int, start);
    QFETCH(int, shown);
    QFETCH(int, typed);
    QFETCH(int, stored);
    int count = start;
    QScopedPointer<QDialog> dialog;
    QSpinBox *spin = nullptr;
    if (rows) {
        auto *d = new AddTableRows(count);
        spin = d->spinBox();
        dialog.reset(d);
    } else {
        auto *d = new AddTableColumns(count);
        spin = d->spinBox();
        dialog.reset(d);
    }
    QCOMPARE(spin->value(), shown);
    QCOMPARE(count, start);
    spin->setValue(typed);
    QCOMPARE(count, start);
    dialog->accept();
    QCOMPARE(count, stored);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void TestTableDialogs::cancelLeavesCount()
{
    int rows = 7;
    AddTableRows rowDialog(rows);
    rowDialog.spinBox()->setValue(30);
    rowDialog.reject();
    QCOMPARE(rows, 7);
    int columns = 3;
    AddTableColumns columnDialog(columns);
    columnDialog.spinBox()->setValue(9);
    columnDialog.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(columns, 3);
}

void TestTableDialogs::countTextIsSelectedForTyping()
{
    int count = 12;
    AddTableRows dialog(count);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit *line = dialog.spinBox()->findChild<QLineEdit *>();
    QVERIFY(line);
    QCOMPARE(line->selectedText(), QString("12"));
    QTest::keyClicks(dialog.spinBox(), "5");
    QCOMPARE(dialog.spinBox()->value(), 5);
}

void TestTableDialogs::geometryFollowsAcceptedDialogOnly()
{
    AddTableRows::m_geometry.clear();
    int count = 1;
    {
        AddTableRows dialog(count);
        dialog.show();
        dialog.setGeometry(120, 130, 300, 140);
        dialog.accept();
    }
    {
        AddTableRows dialog(count);
        QCOMPARE(dialog.size(), QSize(300, 140));
        dialog.show();
        dialog.setGeometry(50, 60, 350, 160);
        dialog.reject();
    }
    AddTableRows again(count);
    QCOMPARE(again.size(), QSize(300, 140));
}

void TestTableDialogs::formatOptionsRoundTrip_data()
{
    QTest::addColumn<int>("minRow");
    QTest::addColumn<int>("minColumn");
    QTest::addColumn<int>("flags");
    QTest::newRow("defaults") << 0 << 0 << 0;
    QTest::newRow("sizes and pack rows") << 25 << 40 << 1;
    QTest::newRow("pack columns, fixed rows") << 5 << 995 << 6;
    QTest::newRow("all flags") << 999 << 10 << 15;
}

void TestTableDialogs::formatOptionsRoundTrip()
{
    QFETCH(int, minRow);
    QFETCH(int, minColumn);
    QFETCH(int, flags);
    MPTableOptions options;
    options.minRowSize = minRow;
    options.minColumnSize = minColumn;
    options.packRows = flags & 1;
    options.packColumns = flags & 2;
    options.fixedRowSize = flags & 4;
    options.fixedColumnSize = flags & 8;
    const MPTableOptions original = options;
    MPTableFormatOptions dialog(options);
    auto box = [&](const char *name) { return dialog.findChild<QCheckBox *>(name); };
    QCOMPARE(dialog.findChild<QSpinBox *>("minRowSpinBox")->value(), minRow);
    QCOMPARE(dialog.findChild<QSpinBox *>("minColumnSpinBox")->value(), minColumn);
    QCOMPARE(box("packRowsCheckBox")->isChecked(), bool(flags & 1));
    QCOMPARE(box("packColumnsCheckBox")->isChecked(), bool(flags & 2));
    QCOMPARE(box("fixedRowSizeCheckBox")->isChecked(), bool(flags & 4));
    QCOMPARE(box("fixedColumnSizeCheckBox")->isChecked(), bool(flags & 8));
    // Each control reaches its own field.
    box("packColumnsCheckBox")->toggle();
    dialog.findChild<QSpinBox *>("minColumnSpinBox")->setValue(minColumn == 10 ? 20 : 10);
    dialog.accept();
    MPTableOptions expected = original;
    expected.packColumns = !original.packColumns;
    expected.minColumnSize = minColumn == 10 ? 20 : 10;
    QVERIFY(options == expected);
}

void TestTableDialogs::formatOptionsCancelAndLimits()
{
    MPTableOptions options;
    options.minRowSize = 30;
    MPTableFormatOptions dialog(options);
    auto *row = dialog.findChild<QSpinBox *>("minRowSpinBox");
    row->setValue(1000);
    QCOMPARE(row->value(), 999);
    QCOMPARE(row->singleStep(), 5);
    dialog.findChild<QCheckBox *>("fixedColumnSizeCheckBox")->setChecked(true);
    dialog.reject();
    QVERIFY(options == [] {
        MPTableOptions o;
        o.minRowSize = 30;
        return o;
    }());
}

void TestTableDialogs::formTexts()
{
    int count = 1;
    AddTableRows rows(count);
    QCOMPARE(rows.windowTitle(), QString("Add Rows"));
    QCOMPARE(rows.findChild<QLabel *>("RowNumLabel")->text(), QString("Number of Rows?"));
    QCOMPARE(rows.findChild<QLabel *>("RowNumLabel")->buddy(), static_cast<QWidget *>(rows.spinBox()));
    AddTableColumns columns(count);
    QCOMPARE(columns.windowTitle(), QString("Add Columns"));
    QCOMPARE(columns.findChild<QLabel *>("ColumnNumLabel")->text(), QString("Number of Columns?"));
    MPTableOptions options;
    MPTableFormatOptions format(options);
    QCOMPARE(format.windowTitle(), QString("Format Options"));
    QCOMPARE(format.findChild<QLabel *>("minRowSizeLabel")->text(), QString("Minimum Row Size:"));
    QCOMPARE(format.findChild<QLabel *>("minColumnSizeLabel")->text(), QString("Minimum Column Size:"));
    QCOMPARE(format.findChild<QCheckBox *>("fixedColumnSizeCheckBox")->text(), QString("Fixed Column Size"));
}

MP_TEST_MAIN(TestTableDialogs)
#include "tst_tabledialogs.moc"
