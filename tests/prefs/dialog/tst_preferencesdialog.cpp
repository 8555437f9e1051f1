/*
 * Drives the preferences dialog with simulated mouse and keyboard input and compares what its
 * controls show, and what Ok writes back, with fixed expectations. A typical test fills a
 * PrefValues record, builds a dialog on it, picks a tab, works controls found by object name and
 * closes with Ok or Cancel; the record is then the result to inspect. Ok also changes the
 * application's live key table, so the default keys are put back before each test. Message boxes,
 * the colour dialog and the folder dialog are answered by hooks. Qt Test runs the slots in
 * declaration order, which the first test relies on.
 */
#include "support/KeptPictures.h"
#include "support/MPTestMain.h"

#include "core/Accessors.h"
#include "docfiles/FolderChooser.h"
#include "core/TextCodecList.h"
#include "prefs/PreferencesDialog.h"
#include "prefs/support/PrefsFixtures.h"
#include "widgets/controls/ColorPickers.h"
#include "widgets/controls/RecentFontComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace PrefsFixtures;
namespace Ids = MenuActionIds;

namespace {
MPApplication *app()
{
    return MPApplication::instance();
}

// Looks a control up by object name and type together, so renaming a control in the dialog, or
// changing its class, breaks the tests here. A failed lookup ends the whole test program through
// qFatal, which is why callers use the result without a null check.
template <class T> T *child(QWidget &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Standard buttons are reached through their button box by role, so the tests do not depend on the
// button's text or its place in the platform's layout.
void clickButton(QWidget &dialog, QDialogButtonBox::StandardButton which)
{
    QTest::mouseClick(child<QDialogButtonBox>(dialog, "okButtonBox")->button(which), Qt::LeftButton);
}

// A tab widget hides the pages that are not current, so tests switch to a page before sending
// mouse or key events to its controls.
void chooseTab(QWidget &dialog, int tab)
{
    child<QTabWidget>(dialog, "PrefTabList")->setCurrentIndex(tab);
}

// Finds the tree row of a command by the id stored in column 1, not by its text. The result is
// null for a command the tree does not list, and most callers dereference it at once, so ask for
// commands that the dialog's platform shows.
QTreeWidgetItem *itemOf(Preferences &dialog, int command)
{
    for (QTreeWidgetItem *item : dialog.commandItems())
        if (item->data(1, Preferences::CommandRole).toInt() == command)
            return item;
    return nullptr;
}

QTreeWidget *treeOf(QWidget &dialog)
{
    return child<QTreeWidget>(dialog, "menuList");
}

void doubleClick(QTreeWidget *tree, QTreeWidgetItem *item)
{
    // Scrolling comes first because visualItemRect answers in viewport coordinates, and a row
    // outside the visible part would give a point that no click can reach.
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    // The single click is needed: an item view accepts a double click only on the item that was
    // pressed just before, and otherwise treats it as a plain press. Events go to the viewport,
    // since that is the widget that receives them in a scroll area.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Types a key into the open key editor and ends the edit as the editor does.
void typeKey(QWidget &dialog, int key, Qt::KeyboardModifiers modifiers)
{
    auto *edit = child<QKeySequenceEdit>(dialog, "keyEdit");
    QTest::keyClick(edit, Qt::Key(key), modifiers);
    // QKeySequenceEdit reports the end of an edit from a timer, a short while after the last key
    // is released. The spy can therefore be attached after the key click and still catch the
    // signal, and the wait of up to 3 seconds leaves room for that delay.
    QSignalSpy finished(edit, &QKeySequenceEdit::editingFinished);
    if (finished.isEmpty())
        QVERIFY(finished.wait(3000));
}

// Gives a command a key as a user would: double click the row, check that the editor opened, type
// the key. A failing QVERIFY in here or in typeKey leaves just that helper, so the calling test
// goes on, though it is already marked as failed.
void assignKey(Preferences &dialog, int command, int key, Qt::KeyboardModifiers modifiers)
{
    QTreeWidget *tree = treeOf(dialog);
    doubleClick(tree, itemOf(dialog, command));
    QVERIFY(child<QKeySequenceEdit>(dialog, "keyEdit")->isVisible());
    typeKey(dialog, key, modifiers);
}

// Reads the key number stored in the row, which is what the dialog would apply, not what is live.
// Compare keyOf, which the tests use for the application's own table.
int keyShown(Preferences &dialog, int command)
{
    return itemOf(dialog, command)->data(1, Preferences::KeyRole).toInt();
}

// Copies the live settings when it is constructed and writes them back when it goes out of scope,
// also when a failed check returns early. Declare it before the dialog, so that it is destroyed
// after it and has the last word.
struct LiveState {
    DataWindowSettings data = GetDataWindowDefaults();
    FileSettings files = GetFileSettings();
    MiscSettings misc = app()->miscSettings();
    ~LiveState()
    {
        GetDataWindowDefaults() = data;
        GetFileSettings() = files;
        app()->miscSettings() = misc;
        // The keys are not part of the copy. They go back to the default set, whatever table was
        // in use when the object was made.
        restoreDefaultKeys();
    }
};

QString grabFolder()
{
    return KeptPictures::folder();
}
} // namespace

// Each slot with a name ending in _data supplies the rows for the slot of the same name without
// that ending, which then runs once per row.
class tst_PreferencesDialog : public QObject
{
    Q_OBJECT

    QStringList messages;

private slots:
    void initTestCase()
    {
        // Without the hook a message box would wait for a click. The text is collected in
        // messages, so a test can check both which message appeared and that none did, and the
        // answer is Ok each time.
        MPApplication::setMessageBoxHook([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
        // The colour dialog is modal too, so a fixed colour is returned in its place.
        ColorWell::setColorDialogRunner([](const QColor &) { return QColor(1, 2, 3); });
    }

    // Runs before every test and every data row. Messages must start empty because tests compare
    // the whole list, and the keys must be the defaults because tests compare fixed key numbers
    // such as 14 for FileOpen and 18 for FileSave.
    void init()
    {
        messages.clear();
        restoreDefaultKeys();
    }

    // Runs after a failed test as well. The folder hook set by a test captures that test's local
    // variables by reference, so it must not stay installed once the test has returned.
    void cleanup() { setFolderDialogHook(nullptr); }

    // First, before any accepted dialog has left a geometry for the next.
    void looksRight()
    {
        PrefValues values;
        values.columnFormat.bold = true;
        values.columnFormat.textColor = QColor(200, 30, 30);
        values.columnFormat.backgroundColor = QColor(250, 240, 180);
        Preferences dialog(values, nullptr);
        dialog.show();
        // The form asks for 441 x 556; larger system fonts make it grow, never clip.
        QCOMPARE(dialog.size(), QSize(441, 556).expandedTo(dialog.minimumSizeHint()));
        const QString folder = grabFolder();
        const char *const names[] = {"general", "file", "column", "shortcuts"};
        // Saves a picture of each page and then checks that the page is at least as large as its
        // layout's minimum size, since a smaller page would cut controls off. The names array
        // follows the tab order.
        for (int tab = 0; tab < 4; ++tab) {
            chooseTab(dialog, tab);
            QVERIFY(dialog.grab().save(QStringLiteral("%1/%2.png").arg(folder, QLatin1String(names[tab]))));
            QWidget *page = child<QTabWidget>(dialog, "PrefTabList")->currentWidget();
            QVERIFY2(page->minimumSizeHint().width() <= page->width(), names[tab]);
            QVERIFY2(page->minimumSizeHint().height() <= page->height(), names[tab]);
        }
        // The shortcuts page is the last one chosen by the loop, so the tree is visible here and
        // the key editor can be opened for the last picture.
        doubleClick(treeOf(dialog), itemOf(dialog, Ids::Find));
        QVERIFY(child<QKeySequenceEdit>(dialog, "keyEdit")->isVisible());
        QVERIFY(dialog.grab().save(folder + QStringLiteral("/shortcut_editor.png")));
        QTreeWidget *tree = treeOf(dialog);
        QVERIFY(tree->columnWidth(0) + tree->columnWidth(1) > 0);
        // Ctrl+Shift+W serves as a long key text: the key column must have room for it in the
        // tree's own font.
        QVERIFY(tree->columnWidth(1) >= tree->fontMetrics().horizontalAdvance(QStringLiteral("Ctrl+Shift+W")));
    }

    // Changes something on each of the four tabs, cancels, and then checks three places that must
    // be untouched: the caller's record, the live settings and the live key table.
    void cancelChangesNothing()
    {
        LiveState live;
        PrefValues values;
        // Starts from the live settings, so that a second reading after Cancel can be compared
        // with the same record.
        values.getCurrentValues();
        const PrefValues before = values;
        const int saveKey = keyOf(Ids::FileSave);
        {
            Preferences dialog(values, nullptr);
            dialog.show();
            QTest::mouseClick(child<QCheckBox>(dialog, "ShowDWToolBar"), Qt::LeftButton);
            child<QComboBox>(dialog, "defaultDateCombo")->setCurrentIndex(2);
            chooseTab(dialog, Preferences::FileTab);
            QTest::keyClicks(child<QLineEdit>(dialog, "defaultFolderEdit"), QStringLiteral("/tmp"));
            child<QComboBox>(dialog, "StyleSaveCombo")->setCurrentIndex(2);
            chooseTab(dialog, Preferences::ColumnTab);
            QTest::mouseClick(child<QToolButton>(dialog, "BoldStyleButton"), Qt::LeftButton);
            QTest::mouseClick(child<QToolButton>(dialog, "AlignLeftButton"), Qt::LeftButton);
            child<QComboBox>(dialog, "NumberTypeCombo")->setCurrentIndex(CFData::CFText);
            chooseTab(dialog, Preferences::ShortcutsTab);
            assignKey(dialog, Ids::FileOpen, Qt::Key_S, Qt::ControlModifier);
            // Inside the dialog the key has already moved to FileOpen. This proves there was a
            // pending change for Cancel to drop; without it the later key checks would show
            // nothing.
            QCOMPARE(keyShown(dialog, Ids::FileOpen), saveKey);
            clickButton(dialog, QDialogButtonBox::Cancel);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QVERIFY(values == before);
        // A fresh record read from the application shows whether the dialog wrote to the live
        // settings directly, which comparing the caller's record alone would not reveal.
        PrefValues now;
        now.getCurrentValues();
        QVERIFY(now == before);
        QCOMPARE(keyOf(Ids::FileSave), saveKey);
        QCOMPARE(keyOf(Ids::FileOpen), 14);
    }

    // An empty folder counts as valid, so a user can leave the default folder unset. A path that
    // is not there is refused.
    void checksTheDefaultFolderOnOk_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("existing") << QDir::tempPath() << true;
        QTest::newRow("missing") << QStringLiteral("/no/such/folder/here") << false;
    }

    void checksTheDefaultFolderOnOk()
    {
        QFETCH(QString, folder);
        QFETCH(bool, accepted);
        PrefValues values;
        // A folder different from every row's input, so that an accepted value and an untouched
        // one can be told apart.
        values.defaultFolder = QStringLiteral("/before");
        const PrefValues before = values;
        Preferences dialog(values, nullptr);
        dialog.show();
        chooseTab(dialog, Preferences::FileTab);
        auto *edit = child<QLineEdit>(dialog, "defaultFolderEdit");
        edit->clear();
        // The field takes the path with the platform's separators, while the record is compared
        // with the original folder string further down, so Ok has to convert it back.
        QTest::keyClicks(edit, QDir::toNativeSeparators(folder));
        // A second change on the same page. When the folder is refused, this one must not reach
        // the record either, which the comparison with before covers; when it is accepted, it must
        // arrive as 0 in exitSaveChoices[0].
        child<QComboBox>(dialog, "DataSaveCombo")->setCurrentIndex(0);
        clickButton(dialog, QDialogButtonBox::Ok);
        // A refused folder leaves the dialog open, so the user can correct it after the message.
        QCOMPARE(dialog.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(values.defaultFolder, folder);
            QCOMPARE(int(values.exitSaveChoices[0]), 0);
            QVERIFY(messages.isEmpty());
        } else {
            QVERIFY(values == before);
            QCOMPARE(messages, QStringList{app()->getErrorString(ErrorStrings::Err149)});
        }
    }

    // One record holds a number, a date and a time format at once, and the type decides which of
    // them the combo shows. With both set to 2, type 4 shows M:S.S and type 3 shows d-month-y.
    // Date and text expect an empty digits box, the other rows expect 3.
    void showsTheRecordsNumberFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("formatText");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("digits");
        QTest::newRow("fixed") << int(CFData::CFFixed) * 0 + 1 << int(CFData::CFFixed) << "Fixed" << "Decimals:" << "3";
        QTest::newRow("scientific") << 0 << int(CFData::CFScientific) << "Scientific" << "Decimals:" << "3";
        QTest::newRow("general") << 1 << int(CFData::CFGeneral) << "General" << "Digits:" << "3";
        QTest::newRow("time") << 4 << 0 << "M:S.S" << "Digits:" << "3";
        QTest::newRow("date") << 3 << 0 << "d-month-y" << "Digits:" << "";
        QTest::newRow("text") << 5 << 0 << "" << "Digits:" << "";
    }

    void showsTheRecordsNumberFormat()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        QFETCH(QString, formatText);
        QFETCH(QString, label);
        QFETCH(QString, digits);
        PrefValues values;
        values.columnFormat.numberType = type;
        values.columnFormat.numberFormat = format;
        values.columnFormat.digits = 3;
        values.columnFormat.dateFormat = 2;
        values.columnFormat.timeFormat = 2;
        Preferences dialog(values, nullptr);
        QCOMPARE(child<QComboBox>(dialog, "NumberFormatCombo")->currentText(), formatText);
        QCOMPARE(child<QLabel>(dialog, "NumberDigitsLabel")->text(), label);
        QCOMPARE(child<QComboBox>(dialog, "NumberDigitsCombo")->currentText(), digits);
        // An empty digits text in the row also stands for a disabled digits box.
        QCOMPARE(child<QComboBox>(dialog, "NumberDigitsCombo")->isEnabled(), !digits.isEmpty());
    }

    // The format combo is shared by number and date types, so changing the type refills it. The
    // test checks that each kind keeps its own choice across the switch.
    void changingTypeKeepsTheNumberFormat()
    {
        PrefValues values;
        values.columnFormat.numberType = CFData::CFDouble;
        values.columnFormat.numberFormat = CFData::CFFixed;
        values.columnFormat.digits = 4;
        Preferences dialog(values, nullptr);
        dialog.show();
        chooseTab(dialog, Preferences::ColumnTab);
        auto *type = child<QComboBox>(dialog, "NumberTypeCombo");
        auto *format = child<QComboBox>(dialog, "NumberFormatCombo");
        type->setCurrentIndex(CFData::CFDate);
        // Fourteen date formats, so the last index is 13.
        QCOMPARE(format->count(), 14);
        QCOMPARE(format->itemText(13), QStringLiteral("y-month-d H:M:S"));
        QVERIFY(!child<QComboBox>(dialog, "NumberDigitsCombo")->isEnabled());
        // Picked while the type is a date, so it belongs to dateFormat. Back on the double type
        // the combo must show Fixed with 4 digits again, and Ok must then deliver dateFormat 5 and
        // numberFormat CFFixed side by side.
        format->setCurrentIndex(5);
        type->setCurrentIndex(CFData::CFDouble);
        QCOMPARE(format->currentText(), QStringLiteral("Fixed"));
        QCOMPARE(child<QComboBox>(dialog, "NumberDigitsCombo")->currentText(), QStringLiteral("4"));
        clickButton(dialog, QDialogButtonBox::Ok);
        QCOMPARE(values.columnFormat.dateFormat, 5);
        QCOMPARE(values.columnFormat.numberFormat, int(CFData::CFFixed));
    }

    void defaultsResetTheCurrentTabOnly_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("general") << int(Preferences::GeneralTab);
        QTest::newRow("file") << int(Preferences::FileTab);
        QTest::newRow("column") << int(Preferences::ColumnTab);
    }

    void defaultsResetTheCurrentTabOnly()
    {
        QFETCH(int, tab);
        // The fields checked below start away from their defaults, so a reset is visible on the
        // chosen tab and a wrongly reset field is visible on the others. Row height, for example,
        // goes from 60 to 20 on the column tab and stays 60 otherwise.
        PrefValues values;
        values.dateOrder = 2;
        values.saveCodec = 2;
        values.exitSaveChoices[3] = 0;
        values.columnFormat.numberFormat = CFData::CFFixed;
        values.columnFormat.digits = 9;
        values.rowHeight = 60;
        Preferences dialog(values, nullptr);
        dialog.show();
        chooseTab(dialog, tab);
        QTest::mouseClick(child<QPushButton>(dialog, "Defaults"), Qt::LeftButton);
        // The encoding combos must still hold one entry for each codec after the reset; a reset
        // that filled them a second time would double the count.
        const int codecs = app()->getTextCodecList()->count();
        QCOMPARE(child<QComboBox>(dialog, "InputTextEncodingCombo")->count(), codecs);
        QCOMPARE(child<QComboBox>(dialog, "OutputTextEncodingCombo")->count(), codecs);
        // The expectations compare tab with 0, 1 and 2, so they depend on the general, file and
        // column tabs having these values in Preferences.
        QCOMPARE(child<QComboBox>(dialog, "defaultDateCombo")->currentIndex(), tab == 0 ? 0 : 2);
        QCOMPARE(child<QComboBox>(dialog, "MacrosSaveCombo")->currentIndex(), tab == 1 ? 1 : 0);
        QCOMPARE(child<QSpinBox>(dialog, "RowHeightCombo")->value(), tab == 2 ? 20 : 60);
        QCOMPARE(child<QComboBox>(dialog, "NumberFormatCombo")->currentText(),
                 tab == 2 ? QStringLiteral("General") : QStringLiteral("Fixed"));
        QCOMPARE(child<QComboBox>(dialog, "NumberDigitsCombo")->currentText(),
                 tab == 2 ? QStringLiteral("5") : QStringLiteral("9"));
        clickButton(dialog, QDialogButtonBox::Ok);
        // The width after a reset is 90, which the dialog supplies; on the other tabs the record
        // keeps the width it was constructed with.
        QCOMPARE(values.columnFormat.columnWidth, tab == 2 ? 90 : PrefValues().columnFormat.columnWidth);
        QCOMPARE(values.columnFormat.alignRight, true);
    }

    // The numbers are icon ids. Left, centre and right use 55, 56 and 57 when off and 58, 59 and
    // 60 when on, so each row has exactly one id from the second group. The first row clicks the
    // button that is already on and expects it to stay on.
    void alignmentButtonsPickOne_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("right");
        QTest::newRow("active right") << "AlignRightButton" << 55 << 56 << 60;
        QTest::newRow("left") << "AlignLeftButton" << 58 << 56 << 57;
        QTest::newRow("centre") << "AlignCenterButton" << 55 << 59 << 57;
    }

    void alignmentButtonsPickOne()
    {
        QFETCH(QString, button);
        QFETCH(int, left);
        QFETCH(int, centre);
        QFETCH(int, right);
        PrefValues values;
        Preferences dialog(values, nullptr);
        dialog.show();
        chooseTab(dialog, Preferences::ColumnTab);
        QTest::mouseClick(child<QToolButton>(dialog, button.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(child<QToolButton>(dialog, "AlignLeftButton")->property("iconId").toInt(), left);
        QCOMPARE(child<QToolButton>(dialog, "AlignCenterButton")->property("iconId").toInt(), centre);
        QCOMPARE(child<QToolButton>(dialog, "AlignRightButton")->property("iconId").toInt(), right);
        clickButton(dialog, QDialogButtonBox::Ok);
        // The expected flags come from the icon ids: only the button whose on icon is expected may
        // have its flag set in the record.
        QCOMPARE(values.columnFormat.alignLeft, left == 58);
        QCOMPARE(values.columnFormat.alignCentre, centre == 59);
        QCOMPARE(values.columnFormat.alignRight, right == 60);
    }

    // The row height is not edited at all, so the limit must also hold for a value that came in
    // with the record: 800 goes in and 500 comes out.
    void aTooLargeRowHeightIsClamped()
    {
        PrefValues values;
        values.rowHeight = 800;
        Preferences dialog(values, nullptr);
        dialog.show();
        clickButton(dialog, QDialogButtonBox::Ok);
        QCOMPARE(values.rowHeight, 500);
    }

    // Each style button has an off icon with an odd id, and its on icon is the next number, for
    // example 49 and 50 for bold.
    void styleButtonsShowTheirState_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("off");
        QTest::newRow("bold") << "BoldStyleButton" << 49;
        QTest::newRow("underline") << "UnderlineStyleButton" << 53;
        QTest::newRow("italic") << "ItalicStyleButton" << 51;
    }

    void styleButtonsShowTheirState()
    {
        QFETCH(QString, button);
        QFETCH(int, off);
        PrefValues values;
        // All three styles start off, so that the count at the end can be exactly one.
        values.columnFormat.bold = values.columnFormat.underline = values.columnFormat.italic = false;
        Preferences dialog(values, nullptr);
        dialog.show();
        chooseTab(dialog, Preferences::ColumnTab);
        auto *tool = child<QToolButton>(dialog, button.toLatin1().constData());
        auto icon = [tool] { return tool->property("iconId").toInt(); };
        QCOMPARE(icon(), off);
        // While the mouse is down the button already shows the state that releasing will bring.
        // For bold the ids run 49, press 50, release 50, press 49, release 49.
        QTest::mousePress(tool, Qt::LeftButton);
        QCOMPARE(icon(), off + 1);
        QTest::mouseRelease(tool, Qt::LeftButton);
        QCOMPARE(icon(), off + 1); // released, then clicked: now on
        QTest::mousePress(tool, Qt::LeftButton);
        QCOMPARE(icon(), off);
        QTest::mouseRelease(tool, Qt::LeftButton);
        QCOMPARE(icon(), off);
        // One more click leaves the style on. The sum below then shows that Ok stored one style
        // and did not switch on another.
        QTest::mouseClick(tool, Qt::LeftButton);
        clickButton(dialog, QDialogButtonBox::Ok);
        const CFData &cf = values.columnFormat;
        QCOMPARE(cf.bold || cf.underline || cf.italic, true);
        QCOMPARE(int(cf.bold) + int(cf.underline) + int(cf.italic), 1);
    }

    // An empty answer stands for a cancelled folder dialog.
    void theFolderButtonStartsWhereItShould_data()
    {
        QTest::addColumn<bool>("typedExists");
        QTest::addColumn<QString>("answer");
        QTest::newRow("typed folder, chosen") << true << QStringLiteral("/chosen/one");
        QTest::newRow("missing folder, cancelled") << false << QString();
    }

    void theFolderButtonStartsWhereItShould()
    {
        QFETCH(bool, typedExists);
        QFETCH(QString, answer);
        QTemporaryDir typed;
        PrefValues values;
        values.builtInDefaultFolder = QStringLiteral("/built/in");
        Preferences dialog(values, nullptr);
        dialog.show();
        chooseTab(dialog, Preferences::FileTab);
        // A folder that exists is offered as the starting point; one that does not is replaced by
        // the record's built-in folder.
        const QString start = typedExists ? typed.path() : QStringLiteral("/not/there");
        child<QLineEdit>(dialog, "defaultFolderEdit")->setText(QDir::toNativeSeparators(start));
        QStringList asked;
        setFolderDialogHook([&](const QString &caption, const QString &folder) {
            asked << caption << folder;
            return answer;
        });
        QTest::mouseClick(child<QPushButton>(dialog, "getFolderButton"), Qt::LeftButton);
        QCOMPARE(asked, (QStringList{QStringLiteral("Choose a Folder"), typedExists ? start : QStringLiteral("/built/in")}));
        // A chosen folder replaces the text, while cancelling leaves what was typed, even though
        // that folder does not exist.
        QCOMPARE(child<QLineEdit>(dialog, "defaultFolderEdit")->text(),
                 QDir::toNativeSeparators(answer.isEmpty() ? start : answer));
    }

    void theNextDialogOpensWhereOkLeftIt()
    {
        PrefValues values;
        // Kept outside the inner block because the first dialog is destroyed before the second one
        // is made.
        QRect geometry;
        {
            Preferences dialog(values, nullptr);
            dialog.show();
            dialog.resize(520, 610);
            // Lets the event loop handle the resize before the geometry is read and Ok is pressed.
            QTest::qWait(10);
            geometry = dialog.geometry();
            clickButton(dialog, QDialogButtonBox::Ok);
        }
        Preferences next(values, nullptr);
        QCOMPARE(next.size(), geometry.size());
        QCOMPARE(next.windowTitle(), QStringLiteral("Preferences"));
    }

    // ---- Shortcut tree

    void buildsTheTreeOfEachPlatform_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<QString>("firstMenu");
        QTest::addColumn<int>("fileCommands");
        QTest::addColumn<int>("lastCommand");
        QTest::newRow("here") << int(ShortcutPlatform::Here) << 134 << 0 << "File" << 19 << int(Ids::About);
        QTest::newRow("macOS") << int(ShortcutPlatform::MacOS) << 136 << 4 << "Marigoldplot" << 17
                               << int(Ids::WebSite);
        QTest::newRow("Windows") << int(ShortcutPlatform::Windows) << 136 << 0 << "File" << 19 << int(Ids::About);
    }

    void buildsTheTreeOfEachPlatform()
    {
        QFETCH(int, platform);
        QFETCH(int, items);
        QFETCH(int, fixed);
        QFETCH(QString, firstMenu);
        QFETCH(int, fileCommands);
        QFETCH(int, lastCommand);
        PrefValues values;
        Preferences dialog(values, nullptr, ShortcutPlatform(platform));
        QCOMPARE(dialog.commandItems().size(), items);
        int fixedCount = 0;
        for (QTreeWidgetItem *item : dialog.commandItems())
            fixedCount += item->data(1, Preferences::ChangeableRole).toBool() ? 0 : 1;
        QCOMPARE(fixedCount, fixed);
        QTreeWidget *tree = treeOf(dialog);
        QCOMPARE(tree->topLevelItem(0)->text(0), firstMenu);
        QCOMPARE(tree->topLevelItemCount(), platform == int(ShortcutPlatform::MacOS) ? 13 : 12);
        QTreeWidgetItem *file = tree->findItems(QStringLiteral("File"), Qt::MatchExactly).value(0);
        QVERIFY(file);
        int commands = 0;
        // The iterator walks the tree in display order and would run on into the menus after File.
        // The walk ends at the next item without a parent, and until then it also visits submenus.
        for (QTreeWidgetItemIterator it(file); *it && (*it == file || (*it)->parent()); ++it) {
            QTreeWidgetItem *up = *it;
            while (up->parent())
                up = up->parent();
            if (up != file)
                break;
            // Menus and submenus carry no command id, so just the real commands are counted, those
            // inside Import included.
            commands += (*it)->data(1, Preferences::CommandRole).isValid() ? 1 : 0;
        }
        QCOMPARE(commands, fileCommands);
        QCOMPARE(dialog.commandItems().last()->data(1, Preferences::CommandRole).toInt(), lastCommand);
        QCOMPARE(file->child(5)->text(0), QStringLiteral("Save"));
        QCOMPARE(file->child(7)->text(0), QStringLiteral("Import"));
        QCOMPARE(file->child(7)->childCount(), 4);
        QCOMPARE(itemOf(dialog, Ids::FileSave)->text(1),
                 platform == int(ShortcutPlatform::MacOS) ? QStringLiteral("Cmd+S") : QStringLiteral("Ctrl+S"));
        QCOMPARE(itemOf(dialog, Ids::RulersGrids)->text(0), QStringLiteral("Rulers & Grids..."));
    }

    // A key belongs to one command at a time. Giving Ctrl+S to FileOpen must clear it from
    // FileSave, in the tree at once and in the live table after Ok.
    void aKeyGivenToAnotherCommandMovesThere()
    {
        PrefValues values;
        Preferences dialog(values, nullptr);
        dialog.show();
        chooseTab(dialog, Preferences::ShortcutsTab);
        assignKey(dialog, Ids::FileOpen, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(itemOf(dialog, Ids::FileSave)->text(1), QString());
        QCOMPARE(itemOf(dialog, Ids::FileOpen)->text(1), QStringLiteral("Ctrl+S"));
        QVERIFY(!child<QKeySequenceEdit>(dialog, "keyEdit")->isVisible());
        clickButton(dialog, QDialogButtonBox::Ok);
        QCOMPARE(keyOf(Ids::FileOpen), 18);
        QCOMPARE(keyOf(Ids::FileSave), MenuCmdKeys::NoKey);
        // Checks the menu action itself, since a correct key table does not prove that the action
        // received the new shortcut.
        QCOMPARE(app()->getMenuItemAction(Ids::FileOpen)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // The editors' undo and redo are not in the tree and keep their keys.
        QCOMPARE(keyOf(Ids::EditorUndo), 25);
        QCOMPARE(keyOf(Ids::EditorRedo), 69);
    }

    void removingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("platform");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("keyAfter");
        QTest::addColumn<int>("beeps");
        const int here = int(ShortcutPlatform::Here), mac = int(ShortcutPlatform::MacOS);
        // Three keys with three cases each give nine rows. 177 is the number shown by a command
        // without a key. Command -1 selects the File menu itself, where FileSave must keep its 18.
        // Quit is fixed on macOS, so it keeps 16 and beeps once.
        for (int key : {int(Qt::Key_Delete), int(Qt::Key_Backspace), int(Qt::Key_Space)}) {
            const QByteArray name = QKeySequence(key).toString().toLatin1();
            QTest::newRow(name + " on a command") << key << here << int(Ids::FileSave) << 177 << 0;
            QTest::newRow(name + " on a menu") << key << here << -1 << 18 << 0;
            QTest::newRow(name + " on a fixed command") << key << mac << int(Ids::Quit) << 16 << 1;
        }
    }

    void removingKeys()
    {
        QFETCH(int, key);
        QFETCH(int, platform);
        QFETCH(int, command);
        QFETCH(int, keyAfter);
        QFETCH(int, beeps);
        PrefValues values;
        Preferences dialog(values, nullptr, ShortcutPlatform(platform));
        dialog.show();
        chooseTab(dialog, Preferences::ShortcutsTab);
        QTreeWidget *tree = treeOf(dialog);
        QTreeWidgetItem *target = command < 0 ? tree->findItems(QStringLiteral("File"), Qt::MatchExactly).value(0)
                                              : itemOf(dialog, command);
        tree->setCurrentItem(target);
        tree->setFocus();
        // The beep counter runs on across tests, so the difference is what counts.
        const int beepsBefore = GetBeepCount();
        QTest::keyClick(tree, Qt::Key(key));
        QCOMPARE(GetBeepCount() - beepsBefore, beeps);
        const int shown = command < 0 ? keyShown(dialog, Ids::FileSave) : keyShown(dialog, command);
        QCOMPARE(shown, keyAfter);
        // The removing key must not also move the selection, as keys in a tree view can do.
        QCOMPARE(tree->currentItem(), target);
    }

    void defaultsRestoreTheChangeableKeys()
    {
        MenuCmdKeys keys(nullptr);
        keys.setToDefaults();
        // Quit and FileNew get numbers that are not their defaults before the dialog reads the
        // table. After Defaults, FileNew must be back at 13, while Quit, fixed on macOS, must
        // still have 100.
        keys.addMenuId(Ids::Quit, 100);
        keys.addMenuId(Ids::FileNew, 101);
        app()->setMenuCmdKeyTable(keys);
        PrefValues values;
        Preferences dialog(values, nullptr, ShortcutPlatform::MacOS);
        dialog.show();
        chooseTab(dialog, Preferences::ShortcutsTab);
        // Takes key 14 away from FileOpen, so Defaults has to undo both sides of the move:
        // FileMerge back to no key and FileOpen back to 14.
        assignKey(dialog, Ids::FileMerge, Qt::Key_O, Qt::ControlModifier);
        QTreeWidget *tree = treeOf(dialog);
        tree->setCurrentItem(itemOf(dialog, Ids::Print));
        QTest::keyClick(tree, Qt::Key_Delete);
        QCOMPARE(keyShown(dialog, Ids::FileMerge), 14);
        QTest::mouseClick(child<QPushButton>(dialog, "Defaults"), Qt::LeftButton);
        QCOMPARE(keyShown(dialog, Ids::FileMerge), 177);
        QCOMPARE(itemOf(dialog, Ids::FileMerge)->text(1), QString());
        QCOMPARE(keyShown(dialog, Ids::FileOpen), 14);
        QCOMPARE(keyShown(dialog, Ids::Print), 15);
        QCOMPARE(keyShown(dialog, Ids::FileNew), 13);
        QCOMPARE(keyShown(dialog, Ids::Quit), 100);
        QCOMPARE(itemOf(dialog, Ids::FileOpen)->text(1), QStringLiteral("Cmd+O"));
    }

    // Covers a function key alone, a letter without a modifier and a function key with Ctrl. None
    // of them is accepted as a shortcut, and typing one clears the command's present key instead
    // of keeping it.
    void aKeyOutsideTheSetRemovesTheKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("plain letter") << int(Qt::Key_K) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << int(Qt::ControlModifier);
    }

    void aKeyOutsideTheSetRemovesTheKey()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        PrefValues values;
        Preferences dialog(values, nullptr);
        dialog.show();
        chooseTab(dialog, Preferences::ShortcutsTab);
        assignKey(dialog, Ids::FileSave, key, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(keyShown(dialog, Ids::FileSave), 177);
        QCOMPARE(itemOf(dialog, Ids::FileSave)->text(1), QString());
    }

    // A fixed command is protected from both directions: its own row does not open the editor, and
    // its key cannot be given to another command.
    void fixedCommandsRefuse()
    {
        PrefValues values;
        Preferences dialog(values, nullptr, ShortcutPlatform::MacOS);
        dialog.show();
        chooseTab(dialog, Preferences::ShortcutsTab);
        doubleClick(treeOf(dialog), itemOf(dialog, Ids::Preferences));
        QCOMPARE(messages, QStringList{app()->getErrorString(ErrorStrings::Err148)});
        QVERIFY(!child<QKeySequenceEdit>(dialog, "keyEdit")->isVisible());
        // Quit's key cannot be taken from it.
        const int beeps = GetBeepCount();
        // The editor does open here, as FileOpen is changeable. The refusal comes when the edit
        // ends, with one beep, and both commands keep their numbers, 14 and 16.
        assignKey(dialog, Ids::FileOpen, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(GetBeepCount() - beeps, 1);
        QCOMPARE(keyShown(dialog, Ids::FileOpen), 14);
        QCOMPARE(keyShown(dialog, Ids::Quit), 16);
    }

};

// The test class is declared in a source file and not in a header, so the moc output has to be
// included after it for the Q_OBJECT code to be compiled.
MP_TEST_MAIN(tst_PreferencesDialog)
#include "tst_preferencesdialog.moc"
