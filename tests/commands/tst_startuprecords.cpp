// The records the application registers and fills at start-up: general fits,
// calculator programs and macros, and the plot settings' type.
#include "core/MPException.h"
#include "plot/settings/GeneralFitTable.h"
#include "formula/CalculatorEqn.h"
#include "plot/settings/PlotSettings.h"
#include "support/MPTestMain.h"

#include <QDataStream>

namespace {
// The number goes into both the name and the equation, so a test can tell which fit ended up
// where: 0 gives "fit 0" with "m1 * M0; m1=0;".
GeneralFit namedFit(int n)
{
    GeneralFit fit(QStringLiteral("fit %1").arg(n));
    fit.equation = QStringLiteral("m1 * M0; m1=%1;").arg(n);
    return fit;
}

// A general-fit record written field by field as the file layout gives it.
QByteArray fitRecord(const QString &name, int partialCount, quint32 tag = 0xF000000A, qint16 version = 1)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream's precision decides how 2.5 is stored: as eight bytes here, where single
    // precision would give four.
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    // The two flags are usePartials, then weightData. The widths are part of the layout: four
    // bytes of tag and two of version come before them, and the casts keep the tag and the count
    // at 32 bits.
    out << tag << version << true << false << 2.5 << name << QStringLiteral("m1 + M0; m1=0;") << quint32(partialCount);
    for (int i = 0; i < partialCount; ++i)
        out << QStringLiteral("d%1").arg(i + 1);
    return bytes;
}

// A version 1 library record: only the count and the fits.
QByteArray libraryVersionOne(int fits)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian, so bytes 0 to 3 hold the tag and bytes 4 and 5 the version.
    // The rejection tests patch single bytes at these offsets.
    out << quint32(0xF000000B) << qint16(1) << quint32(fits);
    for (int i = 0; i < fits; ++i)
        namedFit(i).writeToStream(out);
    return bytes;
}

// Record needs a default constructor and a readFromStream that reports a refused record by
// throwing MPException.
template <class Record>
void expectThrow(const QByteArray &bytes, MP::ErrorId error, ErrorStrings::ErrorStringId message)
{
    Record record;
    QDataStream in(bytes);
    try {
        record.readFromStream(in);
        // QFAIL records the failure and leaves only this helper, so a caller with a second check
        // still goes on to it.
        QFAIL("no exception");
    } catch (const MPException &e) {
        // Both ids are compared, so a record refused for a different reason than the expected one
        // still fails the test.
        QCOMPARE(e.errorId, error);
        QCOMPARE(e.errorStringId, message);
    }
}
} // namespace

// Each test builds its own records and tables and shares no members with the others, so the order
// of the tests does not matter. Writers are checked against hand-built bytes or by reading back,
// and readers also against damaged or oversized records.
class tst_StartupRecords : public QObject
{
    Q_OBJECT

private slots:
    void generalFitRecordLayout()
    {
        GeneralFit fit(QStringLiteral("decay"));
        fit.usePartials = true;
        fit.allowableError = 2.5;
        fit.equation = QStringLiteral("m1 + M0; m1=0;");
        // Partials are indexed from 0 but their texts count from 1, as in fitRecord: index 0 holds
        // "d1" and index 8 holds "d9".
        for (int i = 0; i < 9; ++i)
            fit.setFitPartial(i, QStringLiteral("d%1").arg(i + 1));
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The double is written in full precision whatever the stream is set to.
        out.setFloatingPointPrecision(QDataStream::SinglePrecision);
        out << fit;
        QCOMPARE(bytes, fitRecord(QStringLiteral("decay"), 9));
        // Writing a fit must put the stream's precision back, or values the caller writes after it
        // would change size.
        QCOMPARE(out.floatingPointPrecision(), QDataStream::SinglePrecision);
    }

    void generalFitPartialCount_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("eighth");
        QTest::addColumn<QString>("ninth");
        QTest::newRow("seven") << 7 << "" << "";
        QTest::newRow("nine") << 9 << "d8" << "d9";
        // A fit keeps nine partials, so of twelve stored "d10" to "d12" are read and dropped.
        QTest::newRow("twelve") << 12 << "d8" << "d9";
    }

    void generalFitPartialCount()
    {
        QFETCH(int, stored);
        QFETCH(QString, eighth);
        QFETCH(QString, ninth);
        const QByteArray bytes = fitRecord(QStringLiteral("f"), stored);
        QDataStream in(bytes);
        GeneralFit fit;
        // These two are filled beforehand so that the checks at the end show the read clearing
        // them, not merely leaving a new fit's defaults.
        fit.paramCount = 4;
        fit.variableNames = {QStringLiteral("m1")};
        in >> fit;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Surplus partials must be consumed too. In a library the next fit follows directly, and
        // it would otherwise be read from the wrong byte.
        QVERIFY(in.atEnd());
        QCOMPARE(fit.partials.size(), 9);
        QCOMPARE(fit.getFitPartial(0), QStringLiteral("d1"));
        QCOMPARE(fit.getFitPartial(7), eighth);
        QCOMPARE(fit.getFitPartial(8), ninth);
        // Index 9 is one past the last partial. An index outside the range gives an empty string,
        // not an error.
        QCOMPARE(fit.getFitPartial(9), QString());
        QCOMPARE(fit.getFitPartial(-1), QString());
        QCOMPARE(fit.allowableError, 2.5);
        QVERIFY(fit.usePartials);
        QVERIFY(!fit.weightData);
        // Compilation results are never read back.
        QCOMPARE(fit.paramCount, 0);
        QVERIFY(fit.variableNames.isEmpty());
    }

    void generalFitRejectsForeignRecords()
    {
        // The foreign tag is the one a library record carries, and the version refused next is 2,
        // which a library accepts but a single fit does not.
        expectThrow<GeneralFit>(fitRecord(QStringLiteral("f"), 9, 0xF000000B), MP::WrongRecordTag, ErrorStrings::Err14);
        expectThrow<GeneralFit>(fitRecord(QStringLiteral("f"), 9, 0xF000000A, 2), MP::UnsupportedRecordVersion,
                                ErrorStrings::Err15);
    }

    // In an empty library the next id is 0 although no fit is bound to it yet. A lookup that finds
    // nothing answers -1, or an empty name.
    void newLibrary()
    {
        GeneralFitTable table;
        QCOMPARE(table.getFitCount(), 0);
        QCOMPARE(table.getNextId(), 0);
        QVERIFY(!table.isValidFitId(0));
        QCOMPARE(table.getFitIdFromIndex(-1), -1);
        QCOMPARE(table.getFitName(0), QString());
    }

    void appendingBindsIds()
    {
        GeneralFitTable table;
        // An id of -1 asks for the first free one. With nothing removed or rebound, ids and
        // indexes run alike here.
        QCOMPARE(table.appendFit(namedFit(0), -1), 0);
        QCOMPARE(table.getFitIdFromIndex(0), 0);
        QVERIFY(table.isValidFitId(0));
        for (int i = 1; i < 30; ++i)
            QCOMPARE(table.appendFit(namedFit(i), -1), i);
        // All 30 ids are taken, so there is no next one. A further append returns -1 and leaves
        // the count at 30.
        QCOMPARE(table.getNextId(), -1);
        QCOMPARE(table.appendFit(namedFit(30), -1), -1);
        QCOMPARE(table.getFitCount(), 30);
        QCOMPARE(table.getFitName(29), QStringLiteral("fit 29"));
    }

    void bindingAChosenId()
    {
        GeneralFitTable table;
        for (int i = 0; i < 3; ++i)
            table.appendFit(namedFit(i), -1); // ids 0, 1, 2
        // A free slot takes the fit even though it holds an id already.
        table.setFitIdForIndex(2, 5);
        QVERIFY(table.isValidFitId(5));
        // Fit 2 now answers to both ids 2 and 5, and the lookup from its index reports the lower.
        QCOMPARE(table.getFitIdFromIndex(2), 2);
        // A slot held by another fit is not taken: the first free one is.
        GeneralFitTable other;
        for (int i = 0; i < 3; ++i)
            other.appendFit(namedFit(i), -1);
        other.setFitIdForIndex(1, 5);
        // Id 5 already belongs to fit 1, so fit 2 gets id 3, the first free after 0, 1 and 2. That
        // leaves 4 as the next id.
        other.setFitIdForIndex(2, 5);
        QCOMPARE(other.getNextId(), 4);
        QVERIFY(other.isValidFitId(3));
        QCOMPARE(other.getFitIdFromIndex(1), 1);
        // An invalid index changes nothing.
        other.setFitIdForIndex(7, 9);
        QVERIFY(!other.isValidFitId(9));
    }

    void libraryRoundTrip()
    {
        GeneralFitTable table;
        // Id 3 for the first fit makes ids differ from indexes: the second takes the first free
        // id, 0. A reader that confused the two would fail the checks below.
        table.appendFit(namedFit(0), 3);
        table.appendFit(namedFit(1), -1);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            table.writeToStream(out);
        }
        GeneralFitTable back;
        QDataStream in(bytes);
        back.readFromStream(in);
        QVERIFY(in.atEnd());
        QCOMPARE(back.getFitCount(), 2);
        QCOMPARE(back.getFitName(1), QStringLiteral("fit 1"));
        QCOMPARE(back.getFitIdFromIndex(0), 3);
        QCOMPARE(back.getFitIdFromIndex(1), 0);
        QCOMPARE(back.getFit(0).equation, QStringLiteral("m1 * M0; m1=0;"));
    }

    void versionOneLibraryTakesThirtyFits()
    {
        GeneralFitTable table;
        // The fit already in the table, bound to id 7, must be replaced by the read, not kept in
        // front of the new ones.
        table.appendFit(namedFit(99), 7);
        const QByteArray bytes = libraryVersionOne(35);
        QDataStream in(bytes);
        table.readFromStream(in);
        // The five fits past the limit are read and dropped, so the stream still ends where the
        // record does.
        QVERIFY(in.atEnd());
        QCOMPARE(table.getFitCount(), 30);
        QCOMPARE(table.getFitName(0), QStringLiteral("fit 0"));
        // A version 1 record stores no ids, so the fits are bound in order: fit i gets id i.
        for (int i = 0; i < 30; ++i)
            QCOMPARE(table.getFitIdFromIndex(i), i);
    }

    void versionTwoLibraryKeepsThirtyFits()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << quint32(0xF000000B) << qint16(2) << quint32(32);
            for (int i = 0; i < 32; ++i)
                namedFit(i).writeToStream(out);
            // The id table follows the fits. Its position is the id and its value the index of a
            // fit, with -1 for a free id. Here only id 4 is used, for index 31, which lies past
            // the 30 fits kept.
            out << quint32(30);
            for (int i = 0; i < 30; ++i)
                out << qint32(i == 4 ? 31 : -1);
        }
        GeneralFitTable table;
        QDataStream in(bytes);
        table.readFromStream(in);
        // A library holds 30 fits: the two past them go, and so does the id
        // that pointed at one of them.
        QCOMPARE(table.getFitCount(), 30);
        QCOMPARE(table.getFitName(29), namedFit(29).name);
        QCOMPARE(table.getFitIndexFromId(4), -1);
        QCOMPARE(table.getFitIdFromIndex(0), -1);
        // The next id depends on the id table, not on the number of fits: 30 fits are held, yet no
        // id is bound, so 0 is free.
        QCOMPARE(table.getNextId(), 0);
    }

    void libraryRejectsForeignRecords()
    {
        QByteArray wrongTag = libraryVersionOne(0);
        // Byte 3 is the low byte of the tag, which turns 0xF000000B into 0xF000000C.
        wrongTag[3] = char(0x0C);
        expectThrow<GeneralFitTable>(wrongTag, MP::WrongRecordTag, ErrorStrings::Err14);
        QByteArray wrongVersion = libraryVersionOne(0);
        // Byte 5 is the low byte of the version. Versions 1 and 2 are both read, so 3 is the first
        // one refused.
        wrongVersion[5] = 3;
        expectThrow<GeneralFitTable>(wrongVersion, MP::UnsupportedRecordVersion, ErrorStrings::Err15);
    }

    void defaultLibrary()
    {
        GeneralFitTable table;
        table.appendFit(namedFit(5), -1);
        table.appendFit(namedFit(6), -1);
        SetDefaultGeneralFitTable(table);
        QCOMPARE(table.getFitCount(), 1);
        const GeneralFit &fit = table.getFit(0);
        // This name belongs to the default fit. The table held "fit 5" and "fit 6", and both must
        // be gone.
        QCOMPARE(fit.name, QStringLiteral("fit 1"));
        QCOMPARE(fit.equation, QStringLiteral("m1 + m2 * M0; m1=1; m2=1;"));
        // The partials are the derivatives of m1 + m2 * M0: 1 with respect to m1 and M0 with
        // respect to m2. There is no third parameter, so the next one is empty.
        QCOMPARE(fit.getFitPartial(0), QStringLiteral("1"));
        QCOMPARE(fit.getFitPartial(1), QStringLiteral("M0"));
        QCOMPARE(fit.getFitPartial(2), QString());
        QVERIFY(!fit.usePartials);
        QVERIFY(!fit.weightData);
        QCOMPARE(fit.allowableError, 0.1);
        QCOMPARE(fit.paramCount, 2);
        QCOMPARE(fit.paramListPositions, 0u);
        QCOMPARE(table.getFitIdFromIndex(0), 0);
        QCOMPARE(table.getNextId(), 1);
    }

    void programRoundTrip()
    {
        CProgramData program(3, 2);
        // A step takes five bytes, so three steps need 15, and the two values set below are the
        // first bytes of steps 0 and 1.
        QByteArray steps(15, '\0');
        steps[0] = char(29);
        steps[5] = char(59);
        program.setProgramData(steps);
        // Three strings go into a program made for two. The capacity read back is 3, so it follows
        // the list and not the constructor.
        program.setStringValues({QStringLiteral("label"), QString(), QStringLiteral("")});
        program.setProgramComments(QStringLiteral("first line"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << program;
        }
        QCOMPARE(bytes.left(6), QByteArray::fromHex("f0000008" "0001"));
        // The capacities differ from the stored ones on purpose: the read has to replace them.
        CProgramData back(1, 1);
        QDataStream in(bytes);
        in >> back;
        QVERIFY(in.atEnd());
        QCOMPARE(back.getMaxSteps(), 3);
        QCOMPARE(back.getMaxStrings(), 3);
        QCOMPARE(back.getProgramData(), steps);
        QCOMPARE(back.getStringValues(), program.getStringValues());
        // QString compares null and empty as equal, so the list comparison above cannot show that
        // a null string stayed null.
        QVERIFY(back.getStringValues().at(1).isNull());
        QCOMPARE(back.getProgramComments(), QStringLiteral("first line"));
    }

    void freshProgramIsEmpty()
    {
        CProgramData program;
        QCOMPARE(program.getMaxSteps(), 2000);
        QCOMPARE(program.getMaxStrings(), 100);
        // The default 2000 steps at five bytes each make 10000 zero bytes.
        QCOMPARE(program.getProgramData(), QByteArray(10000, '\0'));
        QCOMPARE(program.getStringValues().size(), 100);
        QVERIFY(program.getStringValues().first().isNull());
        QVERIFY(program.getProgramComments().isEmpty());
    }

    void programRejectsForeignRecords()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << CProgramData(1, 1);
        }
        QByteArray version2 = bytes;
        version2[5] = 2;
        expectThrow<CProgramData>(version2, MP::UnsupportedRecordVersion, ErrorStrings::Err15);
        QByteArray macroTag = bytes;
        // Changing the low byte of the tag from 8 to 9 gives the tag of a macro, which a plain
        // program must refuse.
        macroTag[3] = 9;
        expectThrow<CProgramData>(macroTag, MP::WrongRecordTag, ErrorStrings::Err14);
    }

    void macroRoundTrip()
    {
        CProgramData program(2, 1);
        program.setStringValues({QStringLiteral("s")});
        const CalculatorEqn macro(program, false, QStringLiteral("Mean"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << macro;
        }
        // The seventh byte is the degree mode flag, stored right after the version and before the
        // name.
        QCOMPARE(bytes.left(7), QByteArray::fromHex("f0000009" "0001" "00"));
        CalculatorEqn back;
        // A new macro starts in degree mode, so the false found after reading can only have come
        // from the record.
        QVERIFY(back.isDegreeMode());
        QDataStream in(bytes);
        in >> back;
        QVERIFY(in.atEnd());
        QCOMPARE(back.getEqnName(), QStringLiteral("Mean"));
        QVERIFY(!back.isDegreeMode());
        QCOMPARE(back.getMaxSteps(), 2);
        QCOMPARE(back.getStringValues(), QVector<QString>{QStringLiteral("s")});
    }

    void macroCapacitiesFollowWhatWasRead()
    {
        // A nested program that claims 5 steps but holds 50 bytes is read as 10 steps.
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << quint32(0xF0000009) << qint16(1) << true << QStringLiteral("Ten");
            // The program inside a macro is a whole record with its own tag and version. It claims
            // 7 strings but lists two, and the capacity becomes 2.
            out << quint32(0xF0000008) << qint16(1) << qint32(5) << qint32(7)
                << QVector<QString>{QStringLiteral("a"), QStringLiteral("b")} << QByteArray(50, '\0')
                << QStringLiteral("c");
        }
        CalculatorEqn macro;
        QDataStream in(bytes);
        in >> macro;
        QCOMPARE(macro.getMaxSteps(), 10);
        QCOMPARE(macro.getMaxStrings(), 2);
        QCOMPARE(macro.getProgramComments(), QStringLiteral("c"));
        QVERIFY(macro.isDegreeMode());
    }

    void macroRejectsForeignRecords()
    {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << CalculatorEqn(QStringLiteral("x"));
        }
        QByteArray version0 = bytes;
        version0[5] = 0;
        expectThrow<CalculatorEqn>(version0, MP::UnsupportedRecordVersion, ErrorStrings::Err15);
        QByteArray programTag = bytes;
        // The reverse of the program test: the tag of a bare program is not accepted where a macro
        // is expected.
        programTag[3] = 8;
        expectThrow<CalculatorEqn>(programTag, MP::WrongRecordTag, ErrorStrings::Err14);
    }

    void plotTypeIsLimited_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("kept");
        // The setter keeps types within 0 to 29: 35 becomes 29, -2 becomes 0 and 6 stays.
        QTest::newRow("above") << 35 << 29;
        QTest::newRow("below") << -2 << 0;
        QTest::newRow("pie") << 6 << 6;
    }

    void plotTypeIsLimited()
    {
        QFETCH(int, given);
        QFETCH(int, kept);
        PlotSettings settings(given);
        // The constructor stores the type as given, even 35 or -2. Only setPlotType limits it, so
        // code that needs a type in range must go through the setter.
        QCOMPARE(settings.plotType, given);
        settings.setPlotType(given);
        QCOMPARE(settings.plotType, kept);
    }
};

// The test class is declared in a source file, so its moc output has to be included after it.
// Without that the Q_OBJECT members have no definitions and the program does not link.
MP_TEST_MAIN(tst_StartupRecords)
#include "tst_startuprecords.moc"
