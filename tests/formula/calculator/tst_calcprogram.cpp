/*
 * Exercises CProgramData, which holds a calculator program as five-byte steps, a table of string
 * slots and a comment text. The tests write steps, double constants and strings, then read them
 * back from the raw bytes, a compressed copy, a clone or a QDataStream. Two small helpers build
 * raw steps for the byte-swap test, which calls a static function and needs no program object.
 * Each test makes its own programs, so the tests share no state and do not depend on their order.
 */
#include "core/MPException.h"
#include "formula/CProgramData.h"

#include <QtTest>

#include <cstring>

namespace {

// The code is cut to one byte, so 110 and 111 pass unchanged. The operand must be four bytes long
// for the result to be one whole step.
QByteArray stepBytes(int code, const QByteArray &operand)
{
    return QByteArray(1, char(code)) + operand;
}

// The bytes come out in the host's own order. That is enough here, because the step built from
// them is only compared after being swapped twice.
QByteArray floatBytes(float value)
{
    QByteArray bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

} // namespace

class tst_CalcProgram : public QObject
{
    Q_OBJECT
private slots:
    void stepFormatIsCodeThenLittleEndianFloat()
    {
        CProgramData program(3, 1);
        // Steps count from 0 and take five bytes, so step 1 fills bytes 5 to 9. Code 32 is 0x20.
        program.setStep(1, 32, 5.0f);
        // 5.0f is 0x40A00000; little-endian bytes follow the code.
        QCOMPARE(program.getProgramData().mid(5, 5), QByteArray::fromHex("2000 00a0 40"));
        QCOMPARE(program.getStepCode(1), 32);
        QCOMPARE(program.getStepOperand(1), 5.0f);
    }

    void doubleConstantSpansTwoSteps()
    {
        CProgramData program(4, 1);
        // One third has no exact binary form and uses the whole mantissa, so a loss in either half
        // would change the value.
        const double value = 1.0 / 3.0;
        QVERIFY(program.setDoubleConstant(1, value));
        QByteArray expected(8, '\0');
        std::memcpy(expected.data(), &value, 8);
        const QByteArray &d = program.getProgramData();
        // The pair lies in steps 1 and 2, whose codes sit at bytes 5 and 10. The operands at 6 to
        // 9 and 11 to 14 join to the eight bytes of the double.
        QCOMPARE(quint8(d.at(5)), quint8(110));
        QCOMPARE(quint8(d.at(10)), quint8(111));
        QCOMPARE(d.mid(6, 4) + d.mid(11, 4), expected);
        QCOMPARE(program.getDoubleConstant(1), value);
        // No room for the second half at the last step.
        QVERIFY(!program.setDoubleConstant(3, 2.0));
        // A refused constant must not leave a first half behind: step 3 still has code 0.
        QCOMPARE(program.getStepCode(3), 0);
    }

    void programEnd_data()
    {
        QTest::addColumn<QVector<int>>("codes");
        QTest::addColumn<int>("end");
        // The end is the index of the last step in use, not a count. An empty program therefore
        // gives 0, the same as one that uses only step 0.
        QTest::newRow("all empty: the first step") << QVector<int>{0, 0, 0, 0} << 0;
        QTest::newRow("only the first") << QVector<int>{7, 0, 0, 0} << 0;
        QTest::newRow("empty steps inside") << QVector<int>{7, 0, 2, 0} << 2;
        // 255 becomes -1 when read as a signed char, so a search for codes above 0 would miss it.
        QTest::newRow("last step") << QVector<int>{0, 0, 0, 255} << 3;
    }

    void programEnd()
    {
        QFETCH(QVector<int>, codes);
        QFETCH(int, end);
        CProgramData program(codes.size(), 1);
        for (int i = 0; i < codes.size(); ++i)
            program.setStep(i, codes.at(i), 0.0f);
        QCOMPARE(program.getProgramEnd(), end);
    }

    void emptyProgramCompactsToFiveStepsAndOneSlot()
    {
        CProgramData program;
        const CProgramData compact = program.getCompressedProgram();
        // The end is step 0 and four empty steps follow it: 0 + 1 + 4 = 5 steps, or 25 bytes. One
        // string slot remains although no slot is filled.
        QCOMPARE(compact.getMaxSteps(), 5);
        QCOMPARE(compact.getProgramData(), QByteArray(25, '\0'));
        QCOMPARE(compact.getMaxStrings(), 1);
        QVERIFY(compact.getStringValues().at(0).isNull());
        QCOMPARE(compact.getProgramEnd(), 0);
    }

    void compactKeepsTheEndAndFourEmptySteps()
    {
        CProgramData program;
        program.setStep(0, 31, 0.0f);
        QCOMPARE(program.getCompressedProgramData().size(), 25);
        // The end moves to step 9, so the copy holds 9 + 1 + 4 = 14 steps.
        program.setStep(9, 2, 0.0f);
        QCOMPARE(program.getCompressedProgramData().size(), 14 * 5);
    }

    void compactPadsAShortProgram()
    {
        // The end lies in the last step: the copy is padded past the capacity.
        CProgramData program(3, 1);
        program.setStep(2, 4, 0.0f);
        const QByteArray compact = program.getCompressedProgramData();
        // The end is step 2, which gives 2 + 5 = 7 steps although the program itself has 3. The
        // last 20 bytes are padding.
        QCOMPARE(compact.size(), 7 * 5);
        QCOMPARE(compact.left(15), program.getProgramData());
        QCOMPARE(compact.mid(15), QByteArray(20, '\0'));
    }

    void doubleConstantAtTheEndStaysWhole()
    {
        CProgramData program;
        program.setStep(0, 31, 0.0f);
        // The constant fills steps 1 and 2, so the end is its second half. An end taken at step 1
        // would depend on the padding to save the tail.
        QVERIFY(program.setDoubleConstant(1, 2.5));
        CProgramData reloaded;
        reloaded.loadCompressedProgram(program.getCompressedProgram());
        QCOMPARE(reloaded.getDoubleConstant(1), 2.5);
        QCOMPARE(reloaded.getStepCode(2), 111);
    }

    void compactStringsKeepEmptySlotsBeforeTheLast()
    {
        CProgramData program(5, 6);
        // Slot 2 is the last one filled, so three slots stay. Slot 1 must stay too, because string
        // steps refer to their slot by index.
        program.setStringValues({QStringLiteral("a"), QString(), QStringLiteral("c"), QString(), QString(), QString()});
        const QVector<QString> compact = program.getCompressedStrMem();
        QCOMPARE(compact.size(), 3);
        QVERIFY(compact.at(1).isNull());
        QCOMPARE(compact.at(2), QStringLiteral("c"));
    }

    void loadingACompactMacroRestoresTheCapacity()
    {
        CProgramData source;
        source.setStep(0, 59, 0.0f);
        source.setStep(1, 22, 0.0f);
        QVector<QString> strings(100);
        strings[0] = QStringLiteral("title");
        source.setStringValues(strings);
        source.setProgramComments(QStringLiteral("c\n"));

        CProgramData target;
        // Step 50 lies beyond the six steps of the compact source, so copying alone would leave it
        // in place.
        target.setStep(50, 9, 0.0f);
        target.loadCompressedProgram(source.getCompressedProgram());
        QCOMPARE(target.getMaxSteps(), 2000);
        QCOMPARE(target.getMaxStrings(), 100);
        QCOMPARE(target.getProgramData().size(), 10000);
        QCOMPARE(target.getStepCode(1), 22);
        QCOMPARE(target.getStepCode(50), 0); // cleared first
        QCOMPARE(target.getStringValues().at(0), QStringLiteral("title"));
        QVERIFY(target.getStringValues().at(1).isNull());
        QCOMPARE(target.getProgramComments(), QStringLiteral("c\n"));
    }

    void loadingIntoASmallerProgramTakesTheSource()
    {
        CProgramData source;
        // The source is passed uncompressed. Its 2000 steps and 100 slots exceed the target's 10
        // and 2, so the target grows to the source's sizes.
        source.setStep(1999, 3, 0.0f);
        CProgramData small(10, 2);
        small.loadCompressedProgram(source);
        QCOMPARE(small.getMaxSteps(), 2000);
        QCOMPARE(small.getMaxStrings(), 100);
        QCOMPARE(small.getStepCode(1999), 3);
    }

    void clearAndInit()
    {
        CProgramData program(4, 2);
        program.setStep(2, 5, 1.0f);
        program.setStringValues({QStringLiteral("x"), QStringLiteral("y")});
        program.setProgramComments(QStringLiteral("c"));
        // -1 means that no slot is free; otherwise the result is the index of a free slot.
        QCOMPARE(program.getEmptyString(), -1);
        program.clearProgramData();
        QCOMPARE(program.getProgramData(), QByteArray(20, '\0'));
        QVERIFY(program.getStringValues().at(1).isNull());
        QVERIFY(program.getProgramComments().isNull());
        QCOMPARE(program.getEmptyString(), 0);
        // Seven bytes hold one whole step and two spare bytes, so the capacity becomes 1. The
        // later reset keeps that capacity and yields five zero bytes.
        program.setProgramData(QByteArray(7, '\1'));
        QCOMPARE(program.getMaxSteps(), 1);
        program.initProgramData();
        QCOMPARE(program.getProgramData(), QByteArray(5, '\0'));
    }

    void cloneIsADeepCopy()
    {
        CProgramData program(2, 1);
        program.setStep(0, 31, 0.0f);
        QScopedPointer<CProgramData> copy(program.clone());
        // The original changes after the copy is made; shared storage would show 1 in the copy as
        // well.
        program.setStep(0, 1, 0.0f);
        QCOMPARE(copy->getStepCode(0), 31);
    }

    void streamRoundTripAndVersion()
    {
        CProgramData program(6, 3);
        program.setStep(0, 29, 2.5f);
        program.setDoubleConstant(2, -1e-300);
        program.setStringValues({QStringLiteral("one"), QString(), QStringLiteral("")});
        program.setProgramComments(QStringLiteral("a\n\nb\n"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << program;
        }
        // The sizes differ from those of the source, so 6 and 3 can only come from the stream.
        CProgramData back(1, 1);
        {
            QDataStream in(bytes);
            in >> back;
        }
        QCOMPARE(back.getMaxSteps(), 6);
        QCOMPARE(back.getMaxStrings(), 3);
        QCOMPARE(back.getProgramData(), program.getProgramData());
        QCOMPARE(back.getStringValues(), program.getStringValues());
        // QString treats null and empty as equal, so the comparison of the vectors cannot show
        // that the difference survived.
        QVERIFY(back.getStringValues().at(1).isNull());
        QVERIFY(!back.getStringValues().at(2).isNull());
        QCOMPARE(back.getProgramComments(), program.getProgramComments());

        // This overwrites the version in the stream with 2. If the read does not throw, QFAIL
        // leaves the test as failed.
        bytes[5] = 2;
        QDataStream in(bytes);
        try {
            in >> back;
            QFAIL("version 2 was read");
        } catch (const MPException &e) {
            QCOMPARE(int(e.errorId), int(MP::UnsupportedRecordVersion));
            QCOMPARE(int(e.errorStringId), int(ErrorStrings::Err15));
        }
    }

    void byteSwapReversesOperandsOfNumberCodes()
    {
        QByteArray steps = stepBytes(32, QByteArray::fromHex("01020304")) + stepBytes(1, QByteArray::fromHex("01020304")) +
                           stepBytes(110, QByteArray::fromHex("01020304")) + stepBytes(111, QByteArray::fromHex("05060708")) +
                           stepBytes(59, floatBytes(3.0f));
        const QByteArray swapped = CProgramData::byteSwapProgramData(steps);
        QCOMPARE(swapped.mid(0, 5), stepBytes(32, QByteArray::fromHex("04030201")));
        QCOMPARE(swapped.mid(5, 5), steps.mid(5, 5)); // enter has no operand
        // The double's eight bytes reverse as one, split over the pair.
        QCOMPARE(swapped.mid(10, 5), stepBytes(110, QByteArray::fromHex("08070605")));
        QCOMPARE(swapped.mid(15, 5), stepBytes(111, QByteArray::fromHex("04030201")));
        // Swapping twice restores the input, so one function serves both directions.
        QCOMPARE(CProgramData::byteSwapProgramData(swapped), steps);
    }
};

QTEST_APPLESS_MAIN(tst_CalcProgram)
#include "tst_calcprogram.moc"
