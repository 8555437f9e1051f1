/*
 * Checks the conversion between typed lengths and hundredths of an inch in both directions. Text
 * is read as inches or centimetres into an int or a double, and the three formatters turn
 * hundredths back into text. The decimal separator comes from number settings shared by the whole
 * process, which parsing and formatting both obey, so a slot that changes them relies on cleanup()
 * to restore the point.
 */
#include "core/Accessors.h"
#include "core/HundredthsText.h"
#include "core/NumberSettings.h"
#include "support/MPTestMain.h"

class tst_HundredthsText : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row, even a failed one, so a
    // decimal comma set by one check can't reach the next.
    void cleanup() { GetNumberSettings().decimalComma = false; }

    void parseInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("centimetres");
        QTest::addColumn<bool>("allowAuto");
        QTest::addColumn<bool>("noNegative");
        QTest::addColumn<int>("hundredths");
        QTest::newRow("empty") << "" << false << false << false << 0;
        // 0 is the stored form of "auto" in any letter case; the formatters turn it back into the
        // word when auto is allowed.
        QTest::newRow("auto") << "auto" << false << true << false << 0;
        QTest::newRow("Auto") << "Auto" << false << true << false << 0;
        QTest::newRow("AUTO") << "AUTO" << false << true << false << 0;
        // Without allowAuto the word is merely text with no number in it, which also reads as 0.
        QTest::newRow("letters without auto") << "auto" << false << false << false << 0;
        QTest::newRow("inches") << "1.25" << false << false << false << 125;
        // Centimetres are converted to inches first: 2.54 / 2.54 = 1 inch, or 100 hundredths.
        QTest::newRow("centimetres") << "2.54" << true << false << false << 100;
        // Halves go towards positive infinity, not away from zero: 0.5 hundredths becomes 1, -0.5
        // becomes 0 and -1.5 becomes -1.
        QTest::newRow("half rounds up") << "0.005" << false << false << false << 1;
        QTest::newRow("negative half rounds up") << "-0.005" << false << false << false << 0;
        QTest::newRow("negative rounds to nearest") << "-0.015" << false << false << false << -1;
        // A refused negative becomes 0; its sign is not just dropped, which would give 50.
        QTest::newRow("negatives refused") << "-0.5" << false << false << true << 0;
        QTest::newRow("negatives allowed") << "-0.5" << false << false << false << -50;
        QTest::newRow("group separators ignored") << "1,000.5" << false << false << false << 100050;
        // Letters after the number are ignored and don't act as a unit: 12.5 is still read by the
        // centimetres flag.
        QTest::newRow("trailing letters") << "12.5in" << false << false << false << 1250;
        // Values beyond the int range stop at its limits, because converting such a double to int
        // directly is undefined behaviour in C++.
        QTest::newRow("huge saturates") << "1e300" << false << false << false << std::numeric_limits<int>::max();
        QTest::newRow("huge negative saturates") << "-1e300" << false << false << false
                                                 << std::numeric_limits<int>::min();
    }

    void parseInt()
    {
        QFETCH(QString, text);
        QFETCH(bool, centimetres);
        QFETCH(bool, allowAuto);
        QFETCH(bool, noNegative);
        QFETCH(int, hundredths);
        QCOMPARE(StrToNum100(text, centimetres, allowAuto, noNegative), hundredths);
    }

    void parseDouble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("centimetres");
        QTest::addColumn<bool>("noNegative");
        QTest::addColumn<double>("hundredths");
        // The text that StrToNum100 rounds to 1 keeps its fraction here.
        QTest::newRow("not rounded") << "0.005" << false << false << 0.5;
        QTest::newRow("centimetres") << "2.54" << true << false << 100.0;
        QTest::newRow("negatives refused") << "-0.5" << false << true << 0.0;
        QTest::newRow("negatives allowed") << "-0.5" << false << false << -50.0;
    }

    void parseDouble()
    {
        QFETCH(QString, text);
        QFETCH(bool, centimetres);
        QFETCH(bool, noNegative);
        QFETCH(double, hundredths);
        // Auto is allowed in each row, which must not disturb the reading of ordinary numbers.
        QCOMPARE(StrToDBL100(text, centimetres, true, noNegative), hundredths);
    }

    void format_data()
    {
        QTest::addColumn<int>("kind"); // 0 Num100ToString, 1 DBL100ToString, 2 DBL100ToStringFixed3
        QTest::addColumn<double>("hundredths");
        QTest::addColumn<bool>("centimetres");
        QTest::addColumn<bool>("allowAuto");
        QTest::addColumn<bool>("keepZeros");
        QTest::addColumn<QString>("text");
        QTest::newRow("int 250") << 0 << 250.0 << false << false << false << "2.5";
        // Keeping zeros pads to two decimals here, while the fixed3 formatter pads to three, as in
        // "1.000".
        QTest::newRow("int 250 zeros kept") << 0 << 250.0 << false << false << true << "2.50";
        QTest::newRow("int 100 in centimetres") << 0 << 100.0 << true << false << false << "2.54";
        QTest::newRow("int 0 as auto") << 0 << 0.0 << false << true << false << "auto";
        QTest::newRow("int 0 without auto") << 0 << 0.0 << false << false << false << "0";
        QTest::newRow("double 100") << 1 << 100.0 << false << false << false << "1";
        // For doubles, "auto" takes in values within a tiny distance of 0, so rounding residue
        // from earlier arithmetic doesn't show up as a number.
        QTest::newRow("double tiny as auto") << 1 << 0.5e-12 << false << true << false << "auto";
        QTest::newRow("fixed3 100") << 2 << 100.0 << false << false << false << "1";
        QTest::newRow("fixed3 100 zeros kept") << 2 << 100.0 << false << false << true << "1.000";
        QTest::newRow("fixed3 tiny as auto") << 2 << 0.5e-12 << false << true << false << "auto";
    }

    void format()
    {
        QFETCH(int, kind);
        QFETCH(double, hundredths);
        QFETCH(bool, centimetres);
        QFETCH(bool, allowAuto);
        QFETCH(bool, keepZeros);
        QFETCH(QString, text);
        // One double column serves all three formatters; the rows of kind 0 hold whole numbers, so
        // the cast to int loses nothing.
        const QString shown =
            kind == 0 ? Num100ToString(int(hundredths), centimetres, allowAuto, keepZeros)
                      : kind == 1 ? DBL100ToString(hundredths, centimetres, allowAuto, keepZeros)
                                  : DBL100ToStringFixed3(hundredths, centimetres, allowAuto, keepZeros);
        QCOMPARE(shown, text);
    }

    void decimalCommaBothWays()
    {
        GetNumberSettings().decimalComma = true;
        QCOMPARE(Num100ToString(250, false, false, false), QStringLiteral("2,5"));
        QCOMPARE(StrToNum100(QStringLiteral("2,5"), false, false, false), 250);
        // The two separators swap roles: the point now groups digits and is skipped, so this reads
        // as 1000.5 inches.
        QCOMPARE(StrToNum100(QStringLiteral("1.000,5"), false, false, false), 100050);
    }
};

MP_TEST_MAIN(tst_HundredthsText)
#include "tst_hundredthstext.moc"
