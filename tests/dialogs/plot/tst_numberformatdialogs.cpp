// The number and the date and time format dialogs: how stored formats open,
// what OK stores, which dialog the value labels of a plot open, and the undo
// step of OK.

#include "TextFormatFixtures.h"

#include "dialogs/plot/NumberFormatDialogs.h"
#include "dialogs/plot/PlotBuildDialogs.h"
#include "plot/build/PlotOptionDialogs.h"
#include "plot/build/PlotRebuild.h"
#include "support/MPTestMain.h"
#include "widgets/pickers/PatternPickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QUndoStack>

namespace
{

// Fields without a parameter, such as the prefix and suffix, keep the defaults of LabelFormat.
LabelFormat numberFormat(short code, short digits, short flags = 0, short options = 0)
{
    LabelFormat f;
    f.notation = code;
    f.digits = digits;
    f.flags = flags;
    f.options = options;
    return f;
}

// Runs the dialog D over a copy of the format through the runner; the copy
// after OK, or the format unchanged after Cancel.
template <class D>
LabelFormat runOver(const LabelFormat &start, PlotOptionDialogs::Kind kind, std::function<void(D &)> act,
                    bool *accepted = nullptr)
{
    // The request only points at this local copy, so the dialog's result lands here and the
    // caller's format stays untouched. The answer is set up before run() because it must be in
    // place when the dialog opens.
    LabelFormat format = start;
    Answer answer(on<D>(std::move(act)));
    PlotOptionDialogs::Request r;
    r.kind = kind;
    r.format = &format;
    const bool ok = PlotOptionDialogs::run(r);
    if (accepted)
        *accepted = ok;
    return format;
}

LabelFormat runNumber(const LabelFormat &start, std::function<void(NumberFormatDouble &)> act, bool *accepted = nullptr)
{
    return runOver<NumberFormatDouble>(start, PlotOptionDialogs::Kind::NumberFormat, std::move(act), accepted);
}

LabelFormat runDate(const LabelFormat &start, std::function<void(NumberFormatDate &)> act)
{
    return runOver<NumberFormatDate>(start, PlotOptionDialogs::Kind::DateFormat, std::move(act));
}

// Also false when the combo's model is not a QStandardItemModel, so a test that expects a disabled
// item should expect an enabled one as well. The item must exist: item() gives null for a row out
// of range.
bool itemEnabled(QComboBox *combo, int item)
{
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    return model && model->item(item)->isEnabled();
}

QStringList items(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// The same code goes into the date and the time field, so a test can tell afterwards which of the
// two the dialog wrote.
LabelFormat dateFormat(short code, short digits, bool relative = false)
{
    LabelFormat f;
    f.dateFormat = code;
    f.timeFormat = code;
    f.digits = digits;
    f.setIsRelativeTime(relative);
    return f;
}

} // namespace

// Each test leaves its clicks in an Answer, runs the dialog, and compares once the run is over.
// What the dialog showed is copied into locals by the lambda, since a failing QCOMPARE returns
// only from the function it stands in. Most of these locals start at a value the test rejects, so
// a lambda that never ran fails the test too.
class tst_NumberFormatDialogs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, so both installs hold for the whole run.
    void initTestCase()
    {
        installPlotRebuild();
        installPlotBuildDialogs();
    }

    // ---- Number Format

    void generalKeepsOneDigit()
    {
        // The stored 0 digits open as item 1, and OK then stores 1: accepting without an edit can
        // change a format that was out of range.
        int shown = -1;
        const LabelFormat after = runNumber(numberFormat(2, 0), [&](NumberFormatDouble &d) {
            shown = d.digitsCombo->currentIndex();
            d.accept();
        });
        QCOMPARE(shown, 1);
        QCOMPARE(after.digits, short(1));
    }

    void fixedToEngineeringAndBack()
    {
        // The two flags start as the opposite of what is expected, so both must really be read in
        // the dialog.
        int afterEngineering = -1, afterFixed = -1;
        bool zeroInEngineering = true, zeroInFixed = false;
        QString label;
        runNumber(numberFormat(1, 0), [&](NumberFormatDouble &d) {
            QCOMPARE(d.digitsLabel->text(), QStringLiteral("Decimals:"));
            // Item 3 does not allow zero digits, so the choice moves from 0 to 1 and the label
            // changes from Decimals to Digits.
            d.formatCombo->setCurrentIndex(3);
            afterEngineering = d.digitsCombo->currentIndex();
            zeroInEngineering = itemEnabled(d.digitsCombo, 0);
            label = d.digitsLabel->text();
            // Going back enables item 0 again but does not bring back the earlier choice: the
            // digits stay at 1.
            d.formatCombo->setCurrentIndex(1);
            afterFixed = d.digitsCombo->currentIndex();
            zeroInFixed = itemEnabled(d.digitsCombo, 0);
            d.reject();
        });
        QCOMPARE(afterEngineering, 1);
        QVERIFY(!zeroInEngineering);
        QCOMPARE(label, QStringLiteral("Digits:"));
        QCOMPARE(afterFixed, 1);
        QVERIFY(zeroInFixed);
    }

    // Combo items do not follow the stored codes: code 0 opens as item 2, and item 0 stores code
    // 2. The unlisted code 7 falls back to item 0 and is stored as 2, while 20 digits are shown as
    // item 16. With options 0x60 both notation bits are set; 0x20 wins as item 2 and 0x40 is gone
    // after OK. 0x15 opens as item 1 and keeps all its bits.
    void storedValuesOpen_data()
    {
        QTest::addColumn<short>("code");
        QTest::addColumn<short>("digits");
        QTest::addColumn<short>("options");
        QTest::addColumn<int>("formatItem");
        QTest::addColumn<int>("digitsItem");
        QTest::addColumn<int>("notationItem");
        QTest::addColumn<short>("storedCode");
        QTest::addColumn<short>("storedOptions");
        QTest::newRow("code 7, 20 digits") << short(7) << short(20) << short(0) << 0 << 16 << 0 << short(2)
                                           << short(0);
        QTest::newRow("scientific") << short(0) << short(3) << short(0x80) << 2 << 3 << 4 << short(0) << short(0x80);
        QTest::newRow("0x20 and 0x40") << short(3) << short(4) << short(0x60) << 3 << 4 << 2 << short(3)
                                       << short(0x20);
        QTest::newRow("prefix and short year") << short(1) << short(2) << short(0x15) << 1 << 2 << 1 << short(1)
                                               << short(0x15);
    }

    void storedValuesOpen()
    {
        QFETCH(short, code);
        QFETCH(short, digits);
        QFETCH(short, options);
        QFETCH(int, formatItem);
        QFETCH(int, digitsItem);
        QFETCH(int, notationItem);
        QFETCH(short, storedCode);
        QFETCH(short, storedOptions);
        int f = -1, g = -1, n = -1;
        const LabelFormat after = runNumber(numberFormat(code, digits, 0, options), [&](NumberFormatDouble &d) {
            f = d.formatCombo->currentIndex();
            g = d.digitsCombo->currentIndex();
            n = d.notationCombo->currentIndex();
            d.accept();
        });
        QCOMPARE(f, formatItem);
        QCOMPARE(g, digitsItem);
        QCOMPARE(n, notationItem);
        QCOMPARE(after.notation, storedCode);
        QCOMPARE(after.options, storedOptions);
    }

    // Notation 2 with 5 digits is in range, so OK has nothing to correct and the whole format must
    // come back equal. The flags and the short year option are compared on their own first, so
    // that a failure names the lost field.
    void otherBitsSurvive()
    {
        const short flags = LabelFormat::TrailingZeros | LabelFormat::RelativeTime | LabelFormat::IntlNumber;
        const LabelFormat start = numberFormat(2, 5, flags, LabelFormat::ShortYear);
        const LabelFormat after = runNumber(start, [](NumberFormatDouble &d) { d.accept(); });
        QCOMPARE(after.flags, flags);
        QCOMPARE(after.options, short(LabelFormat::ShortYear));
        QVERIFY(after == start);
    }

    void prefixFollowsTyping()
    {
        bool checkedAfterTyping = false, checkedAfterClearing = true;
        const LabelFormat after = runNumber(numberFormat(2, 4), [&](NumberFormatDouble &d) {
            // Typing into the empty field checks the box, and clearing the field unchecks it.
            type(d.prefixEdit, QStringLiteral("$"));
            checkedAfterTyping = d.prefixCheckBox->isChecked();
            type(d.prefixEdit, QString());
            checkedAfterClearing = d.prefixCheckBox->isChecked();
            // This text checks the box again, so the next line really unchecks it. The text and
            // its visibility are stored apart: "ab" is kept although it is not shown.
            type(d.prefixEdit, QStringLiteral("ab"));
            d.prefixCheckBox->setChecked(false);
            type(d.suffixEdit, QStringLiteral(" kg"));
            grabTo(d, QStringLiteral("number-format"));
            d.accept();
        });
        QVERIFY(checkedAfterTyping);
        QVERIFY(!checkedAfterClearing);
        QCOMPARE(after.prefix, QStringLiteral("ab"));
        QVERIFY(!after.showPrefix());
        QCOMPARE(after.suffix, QStringLiteral(" kg"));
        QVERIFY(after.showSuffix());
    }

    // Each notation shows in the closed combo as a picture of its own.
    void notationsAsRichText()
    {
        QVector<QImage> seen;
        int count = 0;
        runNumber(numberFormat(0, 3), [&](NumberFormatDouble &d) {
            d.show();
            count = d.notationCombo->count();
            for (int i = 0; i < count; ++i) {
                d.notationCombo->setCurrentIndex(i);
                // Handles the events left by the change of item before the combo is grabbed, so
                // that the picture belongs to item i.
                QCoreApplication::processEvents();
                seen << d.notationCombo->grab().toImage();
            }
            d.reject();
        });
        // With no item or a single one the loops below would compare nothing and pass, so more
        // than one is required.
        QVERIFY(count > 1);
        QCOMPARE(seen.size(), count);
        // Starting j after i compares each pair once and never a picture with itself; five
        // pictures give ten pairs.
        for (int i = 0; i < seen.size(); ++i)
            for (int j = i + 1; j < seen.size(); ++j)
                QVERIFY2(seen.at(i) != seen.at(j), qPrintable(QStringLiteral("notations %1 and %2").arg(i).arg(j)));
    }

    // The format, the notation and the prefix are all edited before Cancel, and the whole format
    // is compared, so an edit written early would show. The flag starts true and must be set to
    // false by the run.
    void numberCancelKeepsFormat()
    {
        const LabelFormat start = numberFormat(1, 3, 0, 0x10);
        bool accepted = true;
        const LabelFormat after = runNumber(start, [](NumberFormatDouble &d) {
            d.formatCombo->setCurrentIndex(2);
            d.notationCombo->setCurrentIndex(4);
            type(d.prefixEdit, QStringLiteral("x"));
            d.reject();
        }, &accepted);
        QVERIFY(!accepted);
        QVERIFY(after == start);
    }

    // ---- Numeric Format

    void datePrecision_data()
    {
        QTest::addColumn<short>("format");
        QTest::addColumn<short>("digits");
        QTest::addColumn<int>("newFormat");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("itemsShown");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<short>("stored");
        QTest::newRow("m/d/y at 6, untouched") << short(1) << short(6) << -1 << -1 << 3 << "month/d/y" << short(6);
        QTest::newRow("4 to 0 at full") << short(4) << short(6) << 0 << -1 << 3 << "month/d/y" << short(5);
        QTest::newRow("0 to 11 at 5") << short(0) << short(5) << 11 << -1 << 4 << "y/month/d" << short(5);
        QTest::newRow("year/month") << short(8) << short(1) << -1 << 1 << 3 << "year/month" << short(3);
        QTest::newRow("date and time") << short(11) << short(1) << -1 << 3 << 4 << "y/month/d H:M:S" << short(6);
    }

    void datePrecision()
    {
        QFETCH(short, format);
        QFETCH(short, digits);
        QFETCH(int, newFormat);
        QFETCH(int, pick);
        QFETCH(int, itemsShown);
        QFETCH(QString, shown);
        QFETCH(short, stored);
        int count = 0;
        QString text;
        const LabelFormat after = runDate(dateFormat(format, digits), [&](NumberFormatDate &d) {
            // The format is set before the precision because pick is an index into the precision
            // list, and that list depends on the format: format 0 has three items, format 11 has
            // four.
            if (newFormat >= 0)
                d.formatCombo->setCurrentIndex(newFormat);
            if (pick >= 0)
                d.digitsCombo->setCurrentIndex(pick);
            count = d.digitsCombo->count();
            text = d.digitsCombo->currentText();
            if (format == 11)
                grabTo(d, QStringLiteral("numeric-format-date"));
            d.accept();
        });
        QCOMPARE(count, itemsShown);
        QCOMPARE(text, shown);
        QCOMPARE(after.digits, stored);
    }

    void relativeTimeForm()
    {
        // Date and time format both start at 2, so the checks at the end can see that only the
        // time format moved.
        LabelFormat start = dateFormat(2, 3, true);
        start.setUseShortYear(true);
        bool shortYearShown = true;
        QStringList formats;
        QString label;
        int precisionCount = 0;
        const LabelFormat after = runDate(start, [&](NumberFormatDate &d) {
            // isVisible() is false for every child of a hidden dialog, so without show() the short
            // year check would pass whatever the form does.
            d.show();
            shortYearShown = d.shortYearCheckBox->isVisible();
            formats = items(d.formatCombo);
            label = d.digitsLabel->text();
            precisionCount = d.digitsCombo->count();
            // The precision is picked before the format, so the stored 7 also shows that changing
            // the format does not reset it. Items 7 and 9 are stored as they are, unlike the
            // precision items of the date form.
            d.digitsCombo->setCurrentIndex(7);
            d.formatCombo->setCurrentIndex(9);
            grabTo(d, QStringLiteral("numeric-format-relative"));
            d.accept();
        });
        QVERIFY(!shortYearShown);
        QCOMPARE(formats.size(), 10);
        QCOMPARE(formats.first(), QStringLiteral("D:H:M:S.S"));
        QCOMPARE(label, QStringLiteral("Decimals:"));
        QCOMPARE(precisionCount, 17);
        // The short year box is hidden in this form, yet its setting must survive OK.
        QVERIFY(after.useShortYear());
        QCOMPARE(after.timeFormat, short(9));
        // The precision chosen in the relative form is stored.
        QCOMPARE(after.digits, short(7));
        QCOMPARE(after.dateFormat, short(2));
    }

    // Code 20 has no item, so nothing is selected and the precision list is empty. OK must then
    // keep the stored 20 and 5 and not write the -1 of the empty selection.
    void dateFormOutsideItsList()
    {
        const LabelFormat after = runDate(dateFormat(20, 5), [](NumberFormatDate &d) {
            QCOMPARE(d.formatCombo->currentIndex(), -1);
            QCOMPARE(d.digitsCombo->count(), 0);
            grabTo(d, QStringLiteral("numeric-format-date-unlisted"));
            d.accept();
        });
        QCOMPARE(after.dateFormat, short(20));
        QCOMPARE(after.digits, short(5));
    }

    // ---- the value labels of a plot

    void valueLabelsOpenByColumn_data()
    {
        QTest::addColumn<int>("columnKind");
        QTest::addColumn<bool>("dateDialog");
        QTest::addColumn<bool>("relative");
        QTest::newRow("numbers") << 0 << false << false;
        QTest::newRow("dates") << 1 << true << false;
        QTest::newRow("relative times") << 2 << true << true;
    }

    void valueLabelsOpenByColumn()
    {
        QFETCH(int, columnKind);
        QFETCH(bool, dateDialog);
        QFETCH(bool, relative);
        PlotWin w(1);
        // Kind 0 leaves the column numeric, kinds 1 and 2 turn it into a date column, and kind 2
        // also sets the relative time flag that the dialog is expected to pick up.
        if (columnKind > 0) {
            w.sheet->window->changeDataType(1, MP::DateTimeType, false);
            if (columnKind == 2)
                w.sheet->window->getColumn(1)->getColumnInfo().setFlagBit(NumberFormat::RelativeTime);
        }
        bool sawDate = false, sawNumber = false, relativeForm = false;
        // The handler takes a plain QDialog, as the type of the dialog that opens is the very
        // thing under test.
        Answer answer([&](QDialog &d) {
            if (auto *date = qobject_cast<NumberFormatDate *>(&d)) {
                sawDate = true;
                relativeForm = date->isRelativeTime();
            }
            // Keeps an earlier true, so a number dialog counts even if another dialog follows it.
            sawNumber = sawNumber || qobject_cast<NumberFormatDouble *>(&d);
            d.reject();
        });
        QVERIFY(!w.plot()->ValueLabelFormatDialog());
        QCOMPARE(sawDate, dateDialog);
        QCOMPARE(sawNumber, !dateDialog);
        QCOMPARE(relativeForm, relative);
    }

    // Two controls are changed but OK must push a single undo step, and undoing it must bring back
    // the whole earlier format. The copy in before is taken by value, so the dialog cannot alter
    // it.
    void valueLabelFormatUndo()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        const LabelFormat before = plot->getPlotSettings().valueLabelFormat;
        Answer answer(on<NumberFormatDouble>([](NumberFormatDouble &d) {
            d.formatCombo->setCurrentIndex(1);
            d.digitsCombo->setCurrentIndex(6);
            d.accept();
        }));
        QVERIFY(plot->ValueLabelFormatDialog());
        QCOMPARE(plot->getPlotSettings().valueLabelFormat.notation, short(1));
        QCOMPARE(plot->getPlotSettings().valueLabelFormat.digits, short(6));
        QVERIFY(w.window->isWindowChanged());
        QCOMPARE(w.window->undoStack()->count(), 1);
        w.window->undoStack()->undo();
        QVERIFY(plot->getPlotSettings().valueLabelFormat == before);
    }

    // The full plot settings are compared, not just one label format, so a cancelled dialog may
    // leave no trace anywhere in them. Nor may it mark the window as changed or push an undo step.
    void eqnLabelFormatCancel()
    {
        PlotWin w(1);
        Plot *plot = w.plot();
        const PlotSettings before = plot->getPlotSettings();
        Answer answer(on<NumberFormatDouble>([](NumberFormatDouble &d) {
            d.formatCombo->setCurrentIndex(3);
            d.reject();
        }));
        QVERIFY(!plot->EqnLabelFormatDialog());
        QVERIFY(plot->getPlotSettings() == before);
        QVERIFY(!w.window->isWindowChanged());
        QCOMPARE(w.window->undoStack()->count(), 0);
    }
};

MP_TEST_MAIN(tst_NumberFormatDialogs)
#include "tst_numberformatdialogs.moc"
