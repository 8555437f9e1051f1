/*
 * Checks that the application's macro state survives a trip through a version 16 macro file, and
 * that a file which cannot be read leaves that state alone. Tests that need a file call
 * writeSample, which saves one known state and then puts a different one in place, so what a test
 * finds after a read shows whether it came from the file. The readers return false for success and
 * true for failure. The calculator, macro list, fit table and file settings belong to the one
 * MPApplication and persist from test to test, so tests that compare state set it up first.
 */
#include "support/MPTestMain.h"

#include "data/window/DataWindow.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "core/MPException.h"
#include "prefs/MacroFile.h"
#include "prefs/support/MacroFileFixtures.h"

#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace MacroFileFixtures;

namespace {
// Macro i holds the program "i, sto 2" and is in degree mode when i is even, so m1 is "1, sto 2"
// in radians. The round trip test relies on both.
QVector<CalculatorEqn> macrosNamed(const QString &prefix, int count)
{
    QVector<CalculatorEqn> list;
    for (int i = 0; i < count; ++i)
        list.append(CalculatorEqn(programOf(QStringLiteral("%1\nsto 2").arg(i)), i % 2 == 0,
                                  QStringLiteral("%1%2").arg(prefix).arg(i)));
    return list;
}

// The list is cleared before the fits go in, so the table holds exactly count fits, whatever a new
// table starts with.
GeneralFitTable fitsNamed(const QString &prefix, int count)
{
    GeneralFitTable table;
    table.clearFitList();
    for (int i = 0; i < count; ++i)
        table.appendFit(GeneralFit(QStringLiteral("%1%2").arg(prefix).arg(i)), -1);
    return table;
}

// A file that cannot be opened gives an empty array, the same result as an empty file, so the
// header test checks the size before it compares bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY returns from this helper only: the calling test is marked as failed but goes
// on. The QFile destructor closes the file on return, so the bytes are written out before a reader
// opens it.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray be16(int v) { return QByteArray(1, char((v >> 8) & 0xff)) + char(v & 0xff); }
QByteArray be32(quint32 v)
{
    return QByteArray(1, char(v >> 24)) + char((v >> 16) & 0xff) + char((v >> 8) & 0xff) + char(v & 0xff);
}

// A header for the given kind bytes: version 16, presence of every section
// but the text-format record, zero padding to byte 490 after the kind.
QByteArray headerFor(const QByteArray &kind)
{
    // The fields before the padding take 2 + 4 + 4 + kind + 4 + 1 + 7 bytes, which is 22 plus the
    // kind, and the padding is 490 less the kind. The header is therefore 512 bytes for a kind of
    // any length up to 490.
    QByteArray h = be16(16) + be32(0xAB00EF00u) + be32(quint32(kind.size())) + kind + be32(18);
    h += char(1);                              // platform
    h += QByteArray::fromHex("00010101010100"); // presence bytes and the reserved byte
    h += QByteArray(490 - kind.size(), '\0');
    return h;
}
} // namespace

class TestMacroFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    MPApplication *app() const { return MPApplication::instance(); }
    QString path(const QString &name) const { return dir.filePath(name); }

    // A known state that each test starts from.
    void setState(const QString &program, const QVector<CalculatorEqn> &macros, const QString &library,
                  const GeneralFitTable &fits, bool degrees)
    {
        app()->getCalculator()->setProgram(programOf(program));
        app()->getCalculator()->setDegRadMode(degrees);
        app()->getMacroList()->setEqnList(macros);
        app()->getMacroList()->setEqnLibrary(library);
        // The getter returns a reference, so this assignment replaces the application's own table.
        app()->getGeneralFitTable() = fits;
    }

    // Holds the values that a failed read must leave alone. Macros and fits are held by name only,
    // so tests that care about a macro's program or mode look at the list itself.
    struct Snapshot {
        QString program;
        bool degrees;
        QStringList macros;
        QString library;
        QStringList fits;
        QString macroFileName;
        bool operator==(const Snapshot &o) const
        {
            return program == o.program && degrees == o.degrees && macros == o.macros && library == o.library
                   && fits == o.fits && macroFileName == o.macroFileName;
        }
    };
    Snapshot snapshot() const
    {
        // The values must follow the order of the members. The library and the macro file name are
        // both QString, so swapping them would still compile.
        return {app()->getCalculator()->generateProgramText(), app()->getCalculator()->isDegreeMode(), macroNames(),
                app()->getMacroList()->getEqnLibrary(), fitNames(), app()->fileSettings().macroFileName};
    }

    // A written file with a distinctive state, then the state reset to another.
    QString writeSample(const QString &name, int macroCount = 3)
    {
        // The saved state and the one set afterwards differ in every value, the angle mode
        // included, so a section that a read skips still shows its old value.
        setState(QStringLiteral("pi\nsto 5"), macrosNamed(QStringLiteral("m"), macroCount),
                 QStringLiteral("define sq(x) = x*x"), fitsNamed(QStringLiteral("fit"), 2), false);
        const QString file = path(name);
        // QVERIFY returns without a value when it fails, so it cannot be used in a function that
        // returns a QString. A failed save is only reported here.
        if (saveMacroFile(file) != 0)
            qWarning("save failed");
        setState(QStringLiteral("1\nsto 2"), macrosNamed(QStringLiteral("old"), 1), QStringLiteral("old library"),
                 fitsNamed(QStringLiteral("oldfit"), 1), true);
        return file;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Answers Ok to message boxes, so that one raised by a failing read does not wait for a
        // user.
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
    }

    void headerIsTheDocumentedBytes()
    {
        const QByteArray bytes = readAll(writeSample(QStringLiteral("header.eqn")));
        QVERIFY(bytes.size() > 512);
        const QByteArray kind("marigoldPlot/macro-file-binary");
        QCOMPARE(kind.size(), 30);
        // With a kind of 30 bytes the padding is 460, and 2 + 4 + 4 + 30 + 4 + 1 + 7 + 460 makes
        // the 512 checked next.
        const QByteArray expected = headerFor(kind);
        QCOMPARE(expected.size(), 512);
        QCOMPARE(bytes.left(512).toHex(), expected.toHex());
    }

    void roundTripRestoresEverything()
    {
        const QString file = writeSample(QStringLiteral("round.eqn"));
        // Set first so that the cleared mark checked at the end can only come from the read.
        app()->setMacroFileModified(true);
        QVERIFY(!readMacroFile(file, false));
        // Both sides go through generateProgramText, so the programs are compared in the form it
        // produces and not as the text typed here.
        QCOMPARE(app()->getCalculator()->generateProgramText(),
                 Calculator::generateProgramText(programOf(QStringLiteral("pi\nsto 5"))));
        QVERIFY(!app()->getCalculator()->isDegreeMode());
        QCOMPARE(macroNames(), (QStringList{"m0", "m1", "m2"}));
        const QVector<CalculatorEqn> &list = app()->getMacroList()->getEqnList();
        QCOMPARE(list.at(1).getCompressedProgramData(),
                 programOf(QStringLiteral("1\nsto 2")).getCompressedProgramData());
        QVERIFY(list.at(0).isDegreeMode());
        QVERIFY(!list.at(1).isDegreeMode());
        QCOMPARE(app()->getMacroList()->getEqnLibrary(), QStringLiteral("define sq(x) = x*x"));
        QCOMPARE(fitNames(), (QStringList{"fit0", "fit1"}));
        // A replacing read makes this the current macro file.
        QCOMPARE(app()->fileSettings().macroFileName, QStringLiteral("round"));
        QVERIFY(!app()->fileSettings().macroFileModified);
        QVERIFY(app()->fileSettings().macroFileHasLocation);
    }

    void moreThanAHundredMacrosKeepsTheFirstHundred()
    {
        const QString file = writeSample(QStringLiteral("many.eqn"), 120);
        QVERIFY(!readMacroFile(file, false));
        const QStringList names = macroNames();
        QCOMPARE(names.size(), 100);
        QCOMPARE(names.first(), QStringLiteral("m0"));
        QCOMPARE(names.last(), QStringLiteral("m99"));
        // The sections after the dropped macros still read.
        QCOMPARE(app()->getMacroList()->getEqnLibrary(), QStringLiteral("define sq(x) = x*x"));
        QCOMPARE(fitNames(), (QStringList{"fit0", "fit1"}));
    }

    // With 90 macros present there is room for 10 of the file's 30, so m0 to m9 land at positions
    // 90 to 99. The program, library and file name are not touched by an append.
    void appendingAddsUpToAHundredAndKeepsTheRest()
    {
        const QString file = writeSample(QStringLiteral("thirty.eqn"), 30);
        setState(QStringLiteral("1\nsto 2"), macrosNamed(QStringLiteral("old"), 90), QStringLiteral("old library"),
                 fitsNamed(QStringLiteral("oldfit"), 29), true);
        // Must come before the snapshot. A replacing read would change the name to "thirty", so
        // "current" shows that the append left it alone.
        app()->fileSettings().macroFileName = QStringLiteral("current");
        const Snapshot before = snapshot();
        QVERIFY(!readMacroFile(file, true));
        const QStringList names = macroNames();
        QCOMPARE(names.size(), 100);
        QCOMPARE(names.mid(0, 90), before.macros);
        QCOMPARE(names.at(90), QStringLiteral("m0"));
        QCOMPARE(names.at(99), QStringLiteral("m9"));
        // Only one of the two fits finds room in a library of 30.
        QCOMPARE(fitNames().size(), 30);
        QCOMPARE(fitNames().last(), QStringLiteral("fit0"));
        QCOMPARE(app()->getCalculator()->generateProgramText(), before.program);
        QCOMPARE(app()->getMacroList()->getEqnLibrary(), before.library);
        QCOMPARE(app()->fileSettings().macroFileName, QStringLiteral("current"));
    }

    // Each row damages one thing. The style kind has the same 30 bytes of length as the right one,
    // and the shorter kind is a prefix of it, so neither a length check nor a prefix check alone
    // would reject both. Version 17 is one above the version written here.
    void badFilesFailAndChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("truncateTo"); // -1 keeps the whole file
        QTest::addColumn<int>("version");    // 0 keeps the written version
        QTest::newRow("style kind") << "marigoldPlot/style-file-binary" << -1 << 0;
        QTest::newRow("shorter kind") << "marigoldPlot/macro-file" << -1 << 0;
        QTest::newRow("version 10") << "" << -1 << 10;
        QTest::newRow("version 17") << "" << -1 << 17;
        QTest::newRow("empty") << "" << 0 << 0;
        QTest::newRow("version only") << "" << 2 << 0;
        QTest::newRow("inside header") << "" << 100 << 0;
    }

    void badFilesFailAndChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(int, truncateTo);
        QFETCH(int, version);
        const QString file = writeSample(QStringLiteral("bad.eqn"));
        QByteArray bytes = readAll(file);
        // The new header is 512 bytes whatever the kind, so the body stays at its old offset and
        // only the kind is wrong.
        if (!kind.isEmpty())
            bytes = headerFor(kind.toLatin1()) + bytes.mid(512);
        if (version)
            bytes.replace(0, 2, be16(version));
        if (truncateTo >= 0)
            bytes.truncate(truncateTo);
        writeAll(file, bytes);
        app()->fileSettings().macroFileName = QStringLiteral("current");
        const Snapshot before = snapshot();
        QVERIFY(readMacroFile(file, false));
        QVERIFY(snapshot() == before);
    }

    void missingFileFails() { QVERIFY(readMacroFile(path(QStringLiteral("none.eqn")), false)); }

    // Goes through readMacroFile with a real file, starting at the bare header and growing by 7
    // bytes a step. The full size is left out because that read succeeds.
    void truncatedBodyFailsWithoutCrash()
    {
        const QString file = writeSample(QStringLiteral("cut.eqn"));
        const QByteArray whole = readAll(file);
        for (int size = 512; size < whole.size(); size += 7) {
            writeAll(file, whole.left(size));
            QVERIFY2(readMacroFile(file, false), qPrintable(QString::number(size)));
        }
    }

    // Sections read before the damage are not applied either.
    void everyStrictPrefixChangesNothing_data()
    {
        QTest::addColumn<bool>("append");
        QTest::newRow("replace") << false;
        QTest::newRow("append") << true;
    }

    // Covers each length from the version word up to one byte short of the whole file. The body
    // reader is called directly, so no file has to be written for each length.
    void everyStrictPrefixChangesNothing()
    {
        QFETCH(bool, append);
        const QString file = writeSample(QStringLiteral("prefix.eqn"));
        const QByteArray whole = readAll(file);
        app()->fileSettings().macroFileName = QStringLiteral("current");
        const Snapshot before = snapshot();
        for (int size = 2; size < whole.size(); ++size) {
            // The version word is skipped because the reader takes the version as an argument.
            // fromRawData does not copy, so whole must outlive body and stay unchanged.
            const QByteArray body = QByteArray::fromRawData(whole.constData() + 2, size - 2);
            QDataStream in(body);
            // Starts as true so that an MPException, which leaves it unassigned, counts as a
            // failure just like a true result.
            bool failed = true;
            try {
                failed = readBinaryMacroFileV5(in, 16, append);
            } catch (const MPException &) {
            }
            QVERIFY2(failed, qPrintable(QString::number(size)));
            QVERIFY2(snapshot() == before, qPrintable(QString::number(size)));
        }
    }

    void kindWithTrailingNulsMatches()
    {
        const QString file = writeSample(QStringLiteral("nuls.eqn"));
        const QByteArray bytes = readAll(file);
        // The length 34 is given because the constructor would otherwise stop at the first NUL and
        // drop the four that the test is about. The length field then says 34 and the padding
        // shrinks to 456.
        writeAll(file, headerFor(QByteArray("marigoldPlot/macro-file-binary\0\0\0\0", 34)) + bytes.mid(512));
        QVERIFY(!readMacroFile(file, false));
        QCOMPARE(macroNames(), (QStringList{"m0", "m1", "m2"}));
    }

    // The built-in macro file is made by this writer from the programs below:
    // set MP_WRITE_BUILTIN_MACROS to a path to write it there as well.
    void builtInMacrosWriteAndReadBack()
    {
        // The programs with one input read column 0 and store into column 1. The sum reads columns
        // 0 and 1 and stores into column 2. Names matter too: another test looks up "Square" in
        // the built-in file.
        const QVector<QPair<QString, QString>> programs = {
            {"Square", "rclv 0\nx^2\nstov 1"},
            {"Square Root", "rclv 0\nsqrt\nstov 1"},
            {"Reciprocal", "1\nrclv 0\n/\nstov 1"},
            {"Natural Log", "rclv 0\nln\nstov 1"},
            {"Log Base 10", "rclv 0\nlog\nstov 1"},
            {"Exponential", "rclv 0\nexp\nstov 1"},
            {"Sum of Columns", "rclv 0\nrclv 1\n+\nstov 2"},
            {"Degrees to Radians", "rclv 0\n->rad\nstov 1"},
        };
        QVector<CalculatorEqn> macros;
        for (const auto &entry : programs)
            macros.append(CalculatorEqn(programOf(entry.second).getCompressedProgram(), true, entry.first));
        GeneralFitTable fits;
        SetDefaultGeneralFitTable(fits);
        setState(QStringLiteral("pi\nsto 0"), macros, QString(), fits, true);
        const QString file = path(QStringLiteral("builtin.eqn"));
        QCOMPARE(saveMacroFile(file), 0);
        // The second save uses the same state as the first, so the file at the target is the one
        // that the checks below describe.
        const QString target = qEnvironmentVariable("MP_WRITE_BUILTIN_MACROS");
        if (!target.isEmpty())
            QCOMPARE(saveMacroFile(target), 0);
        // The library is set to "x" because the file holds an empty one: the check for an empty
        // library passes only if the read replaces this text.
        setState(QStringLiteral("1\nsto 2"), {}, QStringLiteral("x"), fitsNamed(QStringLiteral("oldfit"), 1), false);
        QVERIFY(!readMacroFile(file, false));
        QCOMPARE(macroNames().size(), programs.size());
        QCOMPARE(macroNames().at(6), QStringLiteral("Sum of Columns"));
        QCOMPARE(app()->getMacroList()->getEqnList().at(6).getCompressedProgramData(),
                 programOf(programs.at(6).second).getCompressedProgramData());
        QVERIFY(app()->getMacroList()->getEqnLibrary().isEmpty());
        QCOMPARE(fitNames().size(), fits.getFitCount());
    }

    void importAppendCommandMarksTheFileModified()
    {
        const QString file = writeSample(QStringLiteral("command.eqn"));
        QStringList asked;
        // The hook stands in for the file dialog and captures locals by reference, so it must be
        // removed before this function returns. No check that could return early stands between
        // here and the removal.
        MPApplication::setFileDialogHook([&](MPApplication::FileDialogKind, const QString &, const QString &,
                                             const QString &) { asked << file; return file; });
        // Cleared first so that the mark found at the end comes from the command.
        app()->setMacroFileModified(false);
        app()->File_ImportAppendMacros();
        MPApplication::setFileDialogHook(nullptr);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(macroNames(), (QStringList{"old0", "m0", "m1", "m2"}));
        QVERIFY(app()->fileSettings().macroFileModified);
    }

    void builtInFileFillsTheMacrosMenu()
    {
        // Empties the macro list, so the menu entries counted below come from the built-in file.
        setState(QStringLiteral("1\nsto 2"), {}, QString(), fitsNamed(QStringLiteral("oldfit"), 1), true);
        const QString builtIn = app()->getMiscString(MiscStrings::Misc893);
        QCOMPARE(builtIn, QStringLiteral(":/default_files/resources/defaults/MP_Macros.eqn"));
        QVERIFY(!readMacroFile(builtIn, false));
        QVERIFY(app()->getMacroList()->getListSize() > 0);
        QMenu menu;
        app()->getMacroList()->fillMenu(&menu);
        QCOMPARE(menu.actions().size(), app()->getMacroList()->getListSize());
        QVERIFY(!menu.actions().first()->text().isEmpty());
    }

    void builtInMacrosRunOnADataWindow()
    {
        QVERIFY(!readMacroFile(app()->getMiscString(MiscStrings::Misc893), false));
        CalcEqnList *macros = app()->getMacroList();
        DataWindow window(3, 100, nullptr);
        {
            // The guard covers only the filling of column 0 and is gone before the macro runs.
            DataWindowNoUndo off(&window);
            for (int r = 0; r < 3; ++r)
                window.setDataValueFM(r, 0, r + 2);
        }
        QVERIFY(!macros->runMacro(macros->findByName(QStringLiteral("Square")), &window));
        // Column 0 holds 2, 3 and 4, so column 1 must hold 4, 9 and 16. These are exact as
        // doubles.
        for (int r = 0; r < 3; ++r)
            QCOMPARE(window.getColumn(1)->getDataValue(r), double((r + 2) * (r + 2)));
    }
};

MP_TEST_MAIN(TestMacroFile)
#include "tst_macrofile.moc"
