/*
 * Gives hand-built old macro and program records to the legacy readers and checks what they
 * become. Whole records go from a QDataStream into an OldCalcEqn, made with the version and the
 * macro or program choice, and on through convertOldEqn to a CalculatorEqn. Tests of steps,
 * constants and strings skip the record and give program bytes to convertOldProgram. Slots ending
 * in _data fill the rows for the slot of the same name.
 */
#include "formula/CalculatorEqn.h"
#include "legacy/OldMacroRecords.h"
#include "legacy/OldMacroFixtures.h"
#include "support/MPTestMain.h"

#include <QDataStream>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

class tst_OldMacroRecords : public QObject
{
    Q_OBJECT
private slots:
    void recordLayouts_data();
    void recordLayouts();
    void negativeProgramLength();
    void nameFieldEndsAtItsEnd();
    void operandsTurnToHostOrder_data();
    void operandsTurnToHostOrder();
    void doubleConstant();
    void stringIndexes_data();
    void stringIndexes();
    void stringTexts();
    void programEndsAtTheLastEndStep();
    void withoutEndStep();
    void cutRecordsFailTheStream_data();
    void cutRecordsFailTheStream();
};

using namespace OldMacroFixtures;

namespace
{

// Copies the bytes because the offset need not be a multiple of four (21 in doubleConstant). The
// caller must keep offset + 4 within the array.
float hostFloat(const QByteArray &bytes, int offset)
{
    float value;
    std::memcpy(&value, bytes.constData() + offset, 4);
    return value;
}

// Takes the bytes by value because convertOldProgram turns operands to host order in place; the
// copy lets a test pass a const array and compare with it afterwards.
CProgramData converted(QByteArray bytes, const QString &comment = QString())
{
    QString text = comment;
    return convertOldProgram(bytes, text);
}

QByteArray nameField(const QByteArray &name)
{
    return name.leftJustified(20, '\0', true);
}

} // namespace

void tst_OldMacroRecords::recordLayouts_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("isProgram");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("radianWord");
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("macroWord");

    // Two steps of five bytes, a code and a four-byte operand: the 10 written as program length.
    // The end step counts towards it.
    const QByteArray prog = step(1, QByteArray::fromHex("01020304")) + endStep();
    // Version 11: length, radian word, name, program; nothing after it.
    QTest::newRow("version 11 macro") << 11 << false << (be16(10) + be16(0) + nameField("Eleven") + prog) << 0
                                      << prog << QString() << 0;
    QTest::newRow("version 11 program") << 11 << true << (be16(10) + be16(1) + nameField("Calc") + prog) << 1
                                        << prog << QString() << 0;
    // Version 12 on: a comment length after the program length, and for a
    // macro a word and a byte after the program.
    QTest::newRow("version 12 macro, no comment")
        << 12 << false << (be16(10) + be16(0) + be16(1) + nameField("Twelve") + prog + be16(0x1234) + char(7)) << 1
        << prog << QString() << 0x1234;
    // The comment length 8 counts stored bytes; the text ends with 7 characters because the pair
    // \r\n becomes one \n. It stands behind the macro's word and byte, so these must be read
    // first.
    QTest::newRow("version 13 macro with comment")
        << 13 << false
        << (be16(10) + be16(8) + be16(0) + nameField("M") + prog + be16(5) + char(0) + QByteArray("one\r\ntwo"))
        << 0 << prog << QStringLiteral("one\ntwo") << 5;
    QTest::newRow("version 14 program with comment")
        << 14 << true << (be16(10) + be16(4) + be16(2) + nameField("P") + prog + QByteArray("a\rb\r")) << 2 << prog
        << QStringLiteral("a\nb\n") << 0;
    // A negative length of a macro is an unsigned count.
    QByteArray big(0x8000 + 0x10, '\x01');
    // 0x8010 is 32784, the size of big; as a signed word it would be -32752. A program differs:
    // see negativeProgramLength.
    QTest::newRow("macro length above 32767")
        << 14 << false << (be16(0x8010) + be16(0) + be16(0) + nameField("Big") + big + be16(0) + char(0)) << 0 << big
        << QString() << 0;
}

void tst_OldMacroRecords::recordLayouts()
{
    QFETCH(int, version);
    QFETCH(bool, isProgram);
    QFETCH(QByteArray, bytes);
    QFETCH(int, radianWord);
    QFETCH(QByteArray, program);
    QFETCH(QString, comment);
    QFETCH(int, macroWord);

    OldCalcEqn eqn(version, isProgram);
    // Bytes behind the record let an over-read succeed, so that it shows up as a wrong position
    // below instead of as a stream error.
    QDataStream in(bytes + "after");
    in >> eqn;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(in.device()->pos(), qint64(bytes.size()));
    QCOMPARE(int(eqn.radianWord), radianWord);
    QCOMPARE(eqn.programBytes, program);
    QCOMPARE(eqn.comment, comment);
    QCOMPARE(int(eqn.macroWord), macroWord);

    const CalculatorEqn current = convertOldEqn(eqn);
    QCOMPARE(current.isDegreeMode(), radianWord == 0);
    QCOMPARE(current.getProgramComments(), comment);
    // The name starts after two words in version 11 and after three from version 12 on. section()
    // drops the zeros that fill up the field.
    QCOMPARE(current.getEqnName(), QString::fromLatin1(bytes.mid(version >= 12 ? 6 : 4, 20)).section(QChar(0), 0, 0));
}

void tst_OldMacroRecords::negativeProgramLength()
{
    // The length -1 ends the reading of a program after two bytes; the other 24 stay in the
    // stream. The results below therefore come from a fresh OldCalcEqn: radian mode, no name, no
    // program bytes and one empty string entry.
    const QByteArray bytes = be16(-1) + be16(3) + be16(0) + nameField("Never read");
    OldCalcEqn eqn(14, true);
    QDataStream in(bytes);
    in >> eqn;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(in.device()->pos(), qint64(2));
    const CalculatorEqn current = convertOldEqn(eqn);
    QVERIFY(!current.isDegreeMode());
    QVERIFY(current.getEqnName().isEmpty());
    QCOMPARE(current.getProgramData(), QByteArray());
    QCOMPARE(current.getStringValues().size(), 1);
}

void tst_OldMacroRecords::nameFieldEndsAtItsEnd()
{
    const QByteArray bytes = be16(0) + be16(0) + QByteArray(20, 'n') + QByteArray("spill");
    OldCalcEqn eqn(11, false);
    QDataStream in(bytes);
    in >> eqn;
    QCOMPARE(convertOldEqn(eqn).getEqnName(), QString(20, QLatin1Char('n')));
}

void tst_OldMacroRecords::operandsTurnToHostOrder_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("swapped");
    // A sample of the codes whose operand is a number, at the table's edges.
    for (int code : {0x06, 0x07, 0x1D, 0x20, 0x26, 0x29, 0x2B, 0x2E, 0x2F, 0x32, 0x39, 0x3B, 0x41, 0x44, 0x4B, 0x4E,
                     0x57, 0x5B, 0x61, 0x67, 0x68, 0x6A, 0x6C, 0x7C, 0x7F, 0x85, 0x94})
        QTest::newRow(qPrintable(QStringLiteral("swapped %1").arg(code, 2, 16, QLatin1Char('0')))) << code << true;
    for (int code : {0x01, 0x05, 0x08, 0x1C, 0x1E, 0x27, 0x28, 0x2C, 0x3A, 0x42, 0x4C, 0x58, 0x62, 0x69, 0x6D, 0x7D,
                     0x84, 0x86, 0x93, 0x95, 0xFD})
        QTest::newRow(qPrintable(QStringLiteral("kept %1").arg(code, 2, 16, QLatin1Char('0')))) << code << false;
}

void tst_OldMacroRecords::operandsTurnToHostOrder()
{
    QFETCH(int, code);
    QFETCH(bool, swapped);
    const QByteArray operand = beFloat(2.5f);
    const CProgramData program = converted(step(code, operand) + endStep());
    QCOMPARE(program.stepCount(), 1);
    QCOMPARE(program.getStepCode(0), code);
    // 2.5f is stored as 40 20 00 00. A code with a numeric operand must give 2.5 as a host float;
    // otherwise the four bytes behind the code must keep their stored order.
    if (swapped) {
        QCOMPARE(program.getStepOperand(0), 2.5f);
    } else {
        QCOMPARE(program.getProgramData().mid(1, 4), operand);
    }
}

void tst_OldMacroRecords::doubleConstant()
{
    // A double takes two steps: code 110 holds the high half and the next step the low half, so
    // 3FF00000 00000000 is 1.0 and C0240000 00000000 is -10.0. The low half may come with code 0
    // or 111.
    QByteArray bytes = step(110, QByteArray::fromHex("3FF00000")) + step(0, QByteArray::fromHex("00000000"))
                       + step(110, QByteArray::fromHex("C0240000")) + step(111, QByteArray::fromHex("00000000"))
                       + step(0x06, beFloat(-4.0f)) + endStep();
    QString comment;
    const CProgramData program = convertOldProgram(bytes, comment);
    QCOMPARE(program.stepCount(), 5);
    QCOMPARE(program.getStepCode(0), 110);
    // The second step of the pair is given its code.
    QCOMPARE(program.getStepCode(1), 111);
    QCOMPARE(program.getDoubleConstant(0), 1.0);
    QCOMPARE(program.getDoubleConstant(2), -10.0);
    // The step after the pair is read as a step of its own.
    QCOMPARE(program.getStepOperand(4), -4.0f);
    // In place: the caller's bytes are in host order afterwards.
    QCOMPARE(hostFloat(bytes, 21), -4.0f);
}

void tst_OldMacroRecords::stringIndexes_data()
{
    QTest::addColumn<float>("index");
    QTest::addColumn<int>("entry");
    QTest::newRow("4") << 4.0f << 4;
    QTest::newRow("4.9 truncates") << 4.9f << 4;
    // Indexes are kept within entries 0 to 99, so 150 lands in the last and -3 in the first.
    QTest::newRow("150") << 150.0f << 99;
    QTest::newRow("-3") << -3.0f << 0;
    QTest::newRow("-0.5") << -0.5f << 0;
    QTest::newRow("99") << 99.0f << 99;
    // Turning a NaN or an infinity into an int has no defined result in C++, so the entry has to
    // be chosen before a cast.
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << 0;
    QTest::newRow("+inf") << std::numeric_limits<float>::infinity() << 99;
    QTest::newRow("-inf") << -std::numeric_limits<float>::infinity() << 0;
}

void tst_OldMacroRecords::stringIndexes()
{
    QFETCH(float, index);
    QFETCH(int, entry);
    const CProgramData program = converted(step(1) + endStep() + stringRecord(index, "text"));
    const QVector<QString> strings = program.getStringValues();
    // The count is one past the last entry that holds text.
    QCOMPARE(strings.size(), entry + 1);
    QCOMPARE(strings.at(entry), QStringLiteral("text"));
    for (int i = 0; i < entry; ++i)
        QVERIFY(strings.at(i).isEmpty());
    QCOMPARE(program.stepCount(), 1);
}

void tst_OldMacroRecords::stringTexts()
{
    // Records come out of order, and index 0 comes twice: "again" replaces "first". The 32 letters
    // fill the text field to its last byte, with no zero to end them. Entry 2 is empty but holds
    // its place because entry 3 has text.
    const QByteArray bytes = step(1) + step(2) + endStep() + stringRecord(0, "first") + stringRecord(2, "") +
                             stringRecord(3, QByteArray(32, 'x')) + stringRecord(1, "be\0hidden") +
                             stringRecord(0, "again");
    const CProgramData program = converted(bytes, QStringLiteral("note"));
    QCOMPARE(program.getStringValues(),
             (QVector<QString>{QStringLiteral("again"), QStringLiteral("be"), QString(), QString(32, QLatin1Char('x'))}));
    QCOMPARE(program.getProgramComments(), QStringLiteral("note"));
    QCOMPARE(program.stepCount(), 2);

    // No strings at all: one empty entry.
    QCOMPARE(converted(step(1) + endStep()).getStringValues().size(), 1);
}

void tst_OldMacroRecords::programEndsAtTheLastEndStep()
{
    // A second end step among the string records moves the program end;
    // the string record before it still counts.
    QByteArray tail = endStep() + QByteArray(32, '\0');
    const QByteArray bytes = step(1) + endStep() + stringRecord(5, "s") + tail;
    const CProgramData program = converted(bytes);
    // The step and the first end step take 5 bytes each, the string record 37. The last end step,
    // which closes the program, is not counted in.
    QCOMPARE(program.getProgramData().size(), 5 + 5 + 37);
    QCOMPARE(program.getStringValues().size(), 6);
}

void tst_OldMacroRecords::withoutEndStep()
{
    // The step with code 253 and operand 2.0 does not end the program: the 20 bytes stay whole and
    // four steps count.
    const QByteArray bytes = step(1) + step(0x06, beFloat(3.0f)) + step(253, beFloat(2.0f)) + step(4);
    const CProgramData program = converted(bytes);
    QCOMPARE(program.getProgramData().size(), bytes.size());
    QCOMPARE(program.stepCount(), 4);
    QCOMPARE(program.getStepOperand(1), 3.0f);
    QCOMPARE(program.getStringValues().size(), 1);
    QVERIFY(program.getStringValues().at(0).isEmpty());
}

void tst_OldMacroRecords::cutRecordsFailTheStream_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("isProgram");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray prog = step(1) + endStep();
    QTest::newRow("11") << 11 << false << (be16(10) + be16(0) + nameField("a") + prog);
    QTest::newRow("12 macro") << 12 << false
                              << (be16(10) + be16(3) + be16(0) + nameField("a") + prog + be16(0) + char(0) + "abc");
    QTest::newRow("14 program") << 14 << true << (be16(10) + be16(3) + be16(0) + nameField("a") + prog + "abc");
}

void tst_OldMacroRecords::cutRecordsFailTheStream()
{
    QFETCH(int, version);
    QFETCH(bool, isProgram);
    QFETCH(QByteArray, bytes);
    // Tries each proper prefix, from no bytes to one byte short. The full length is left out
    // because a complete record reads without error.
    for (int cut = 0; cut < bytes.size(); ++cut) {
        OldCalcEqn eqn(version, isProgram);
        QDataStream in(bytes.left(cut));
        in >> eqn;
        QVERIFY2(in.status() != QDataStream::Ok, qPrintable(QString::number(cut)));
    }
}

MP_TEST_MAIN(tst_OldMacroRecords)
#include "tst_oldmacrorecords.moc"
