/*
 * Builds macro files of versions 11 to 14 byte by byte and checks what the readers make of them.
 * OldMacroFile holds the sections, header() and bytes() lay them out as a file, and fullFile gives
 * one with every section filled. The result goes through write to readMacroFile, or straight to
 * readBinaryMacroFileCarbon in the prefix test. Before each test row init puts one known state
 * into the shared MPApplication, so a Snapshot taken at the start of a test shows what a read has
 * changed.
 */
#include "support/MPTestMain.h"

#include "plot/settings/GeneralFitTable.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "formulaui/FormulaEntry.h"
#include "legacy/OldMacroFixtures.h"
#include "prefs/MacroFile.h"
#include "prefs/support/MacroFileFixtures.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace OldMacroFixtures;
using namespace MacroFileFixtures;

namespace {
// The steps of a program as an old file stores them: operands big-endian,
// the end step, then the string constants.
QByteArray oldProgramOf(const QString &text)
{
    const CProgramData program = programOf(text);
    // The steps are swapped as a block before the end step is added, so the end step and the
    // string records must already be in file order.
    QByteArray bytes = CProgramData::byteSwapProgramData(program.getCompressedProgramData()) + endStep();
    const QVector<QString> strings = program.getStringValues();
    // Empty strings get no record, but the others keep their index: with strings at 0 and 2 the
    // records are numbered 0 and 2, so the steps that refer to them still match.
    for (int i = 0; i < strings.size(); ++i)
        if (!strings.at(i).isEmpty())
            bytes += stringRecord(float(i), strings.at(i).toLatin1());
    return bytes;
}

// A whole old macro file, built from the layout with distinctive bytes in
// every field the reader skips.
struct OldMacroFile
{
    int version = 14;
    QByteArray firstText = "first header";
    QByteArray secondText = "second";
    bool text256 = true;
    bool fitsPresent = false;
    // Chooses between the two forms of the fit section: a whole table when true, otherwise a
    // 2-byte word followed by a single fit.
    bool wholeLibrary = false;
    // Flags for the single fit form: 0x0001 sets usePartials and 0x0100 sets weightData. In a
    // whole table each fit carries its own flags.
    int fitFlags = 0;
    QByteArray fitBytes;
    bool block = true;
    // Left empty, it also clears the presence flag in the header, so the flag and the section
    // cannot disagree.
    QByteArray program;
    int macroCount = -1; // -1: the number of records
    QVector<QByteArray> macros;
    QVector<QByteArray> formulas; // F1..F8, each padded to 256 bytes
    // Comes back in slot 0 of the formula window, ahead of F1 to F8 in slots 1 to 8.
    QByteArray note;
    bool libraryPresent = false;
    QByteArray library;

    static char flag(bool set) { return set ? char(1) : char(0); }

    QByteArray header() const
    {
        // In version 14 the text lengths stand at offsets 336 and 338: 2 + 324 + 2 + 2 + 4 + 2 is
        // 336. In earlier versions they stand 2 bytes sooner, at 334 and 336.
        QByteArray h = be16(version) + QByteArray(324, '\xA5') + be16(0x5A5A) + be16(0x5A5A);
        h += version == 14 ? be32(0x5A5A5A5A) : be16(0x5A5A);
        h += be16(0x5A5A) + be16(firstText.size()) + be16(secondText.size());
        h += flag(block);
        h += flag(!program.isEmpty());
        h += flag(text256);
        h += flag(fitsPresent);
        h += be16(0x5A5A) + be16(note.size()) + be16(fitFlags);
        h += flag(libraryPresent);
        h += char(0x5A);
        h += flag(wholeLibrary);
        h += QByteArray(3, '\x5A');
        // Brings the header to 512 bytes in both layouts: 356 + 156 for version 14 and 354 + 158
        // for the others.
        h += QByteArray(version == 14 ? 156 : 158, '\x5A');
        return h;
    }

    QByteArray bytes() const
    {
        // The order of the sections is the format: apart from the library, they carry no tag or
        // length of their own, so the reader finds each one only by consuming those before it in
        // full.
        QByteArray b = header() + firstText + secondText;
        if (text256)
            b += QByteArray(256, 'T');
        // Only the single fit form has the 2-byte word in front.
        if (fitsPresent)
            b += wholeLibrary ? fitBytes : be16(0x7777) + fitBytes;
        if (block)
            b += QByteArray(120, 'B');
        b += program;
        b += be16(macroCount < 0 ? macros.size() : macroCount);
        for (const QByteArray &macro : macros)
            b += be16(0x6666) + macro;
        // All eight fields are written even when fewer formulas are set, because value() gives an
        // empty array for a missing index. The note would otherwise be read from the wrong place.
        for (int i = 0; i < 8; ++i)
            b += field(formulas.value(i), 256);
        b += note;
        if (libraryPresent)
            b += be32(library.size()) + library;
        return b;
    }
};

// A file with every section: a program, two macros, two fits with ids 3 and
// 5, texts, a note and a library.
OldMacroFile fullFile(int version)
{
    OldMacroFile f;
    f.version = version;
    f.fitsPresent = true;
    f.wholeLibrary = true;
    // The size is a head of 40 bytes plus two records of 2608. The list is indexed by fit id and
    // gives the record number, with -1 for an unused id: position 3 holds 0 and position 5 holds
    // 1, so "Three" gets id 3 and "Five" gets id 5.
    f.fitBytes = tableHead(40 + 2 * 2608, 2, {-1, -1, -1, 0, -1, 1})
                 + fullFit(0, "Three", 0x0001, 0, 0, "m1*M0", {"M0"})
                 + fullFit(0, "Five", 0x0100, 0, 0, "m1+M0", {});
    // The number after the name is the angle mode: 0 is read back as degrees and 1 as radians. The
    // calculator program and Beta use 1, and Alpha uses 0.
    f.program = oldEqn(version, true, "Calculator", 1, oldProgramOf(QStringLiteral("2.5\nsto 5")));
    f.macros = {oldEqn(version, false, "Alpha", 0, oldProgramOf(QStringLiteral("rclv 0\nx^2\nstov 1"))),
                oldEqn(version, false, "Beta", 1, oldProgramOf(QStringLiteral("1\nsto 2")), "about\r\nbeta")};
    f.formulas = {"c1 = c0*2", {}, {}, {}, {}, {}, {}, "last"};
    // The line ends here, in Beta's comment and in the library are CR LF or a lone CR. Each is
    // expected back as a single newline.
    f.note = "a note\r\nline two";
    f.libraryPresent = true;
    f.library = "define sq(x) = x*x\r";
    return f;
}
} // namespace

class TestOldMacroFile : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Set once in initTestCase, and needed by init and formulaTexts. The window belongs to the
    // application and is not deleted here.
    FormulaEntry *formula = nullptr;
    MPApplication *app() const { return MPApplication::instance(); }

    QStringList formulaTexts() const
    {
        QStringList texts;
        for (int i = 0; i < FormulaEntry::SlotCount; ++i)
            texts << formula->getFormulaString(i);
        return texts;
    }

    struct Snapshot
    {
        QString program;
        bool degrees;
        QStringList macros;
        QString library;
        QStringList fits;
        QStringList texts;
        QString macroFileName;
        bool operator==(const Snapshot &o) const
        {
            return program == o.program && degrees == o.degrees && macros == o.macros && library == o.library
                   && fits == o.fits && texts == o.texts && macroFileName == o.macroFileName;
        }
    };

    Snapshot snapshot() const
    {
        // The order must match the members. Macros, fits and texts share one type, as do the
        // program, library and file name, so a swap would compile and compare the wrong things.
        return {app()->getCalculator()->generateProgramText(), app()->getCalculator()->isDegreeMode(), macroNames(),
                app()->getMacroList()->getEqnLibrary(), fitNames(), formulaTexts(),
                app()->fileSettings().macroFileName};
    }

    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("old.eqn"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // Stops the whole run, since QVERIFY cannot be used in a function that returns a value and
        // a test on a partly written file would mean nothing.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        MPApplication::setMessageBoxHook([](QMessageBox &) { return int(QMessageBox::Ok); });
        // The formula window is brought up before its pointer is fetched, and the check below ends
        // the setup if there is none.
        app()->do_showHideFormulaEntry(true);
        formula = app()->getFormulaEntryWindow();
        QVERIFY(formula);
        // The fuzz corpus starts from these bodies, each after its selector byte.
        const QString seeds = qEnvironmentVariable("MP_FUZZ_SEED_DIR");
        // Without the variable the setup ends here, and no seed files are written. With it, the
        // directory must already exist, because QFile does not create one.
        if (seeds.isEmpty())
            return;
        for (int version = 11; version <= 14; ++version) {
            QFile file(QDir(seeds).filePath(QStringLiteral("oldmacro-%1").arg(version)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The selector is 0 to 3 for versions 11 to 14 and takes the place of the version
            // word, which mid(2) drops. The program seed below uses 4 and the fit seed 5.
            file.write(QByteArray(1, char(version - 11)) + fullFile(version).bytes().mid(2));
        }
        QFile program(QDir(seeds).filePath(QStringLiteral("oldprogram")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(QByteArray(1, char(4)) + oldProgramOf(QStringLiteral("2.5\nsto 5")) + stringRecord(3, "text"));
        QFile fits(QDir(seeds).filePath(QStringLiteral("oldfits")));
        QVERIFY(fits.open(QIODevice::WriteOnly));
        fits.write(QByteArray(1, char(5)) + fullFile(14).fitBytes);
    }

    // A known state before each test.
    void init()
    {
        app()->getCalculator()->setProgram(programOf(QStringLiteral("7\nsto 9")));
        app()->getCalculator()->setDegRadMode(true);
        app()->getMacroList()->setEqnList({CalculatorEqn(programOf(QStringLiteral("3\nsto 1")), true,
                                                         QStringLiteral("present"))});
        app()->getMacroList()->setEqnLibrary(QStringLiteral("present library"));
        GeneralFitTable fits;
        fits.clearFitList();
        // Leaves ids 0 and 1 free for the append test, and uses the id that "Three" has in the
        // file.
        fits.appendFit(GeneralFit(QStringLiteral("present fit")), 3);
        app()->getGeneralFitTable() = fits;
        // Fills every slot, so that a text the reader clears can be told from one it leaves alone.
        for (int i = 0; i < FormulaEntry::SlotCount; ++i)
            formula->setFormulaText(i, QStringLiteral("present %1").arg(i));
        app()->fileSettings().macroFileName = QStringLiteral("current");
        // Set so that both outcomes can be seen: a replacing read clears the mark and an append
        // leaves it.
        app()->setMacroFileModified(true);
    }

    void everyVersionReads_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("11") << 11;
        QTest::newRow("12") << 12;
        QTest::newRow("13") << 13;
        QTest::newRow("14") << 14;
    }

    void everyVersionReads()
    {
        QFETCH(int, version);
        const QByteArray bytes = fullFile(version).bytes();
        // The file name carries the version, so the macro file name checked at the end, such as
        // "v11", can only come from this read.
        QVERIFY(!readMacroFile(write(bytes, QStringLiteral("v%1.eqn").arg(version)), false));

        QCOMPARE(app()->getCalculator()->generateProgramText(),
                 Calculator::generateProgramText(programOf(QStringLiteral("2.5\nsto 5"))));
        QVERIFY(!app()->getCalculator()->isDegreeMode());
        QCOMPARE(macroNames(), (QStringList{"Alpha", "Beta"}));
        const QVector<CalculatorEqn> &list = app()->getMacroList()->getEqnList();
        QCOMPARE(Calculator::generateProgramText(list.at(0)),
                 Calculator::generateProgramText(programOf(QStringLiteral("rclv 0\nx^2\nstov 1"))));
        QVERIFY(list.at(0).isDegreeMode());
        QVERIFY(!list.at(1).isDegreeMode());
        // Version 11 records hold no comment.
        QCOMPARE(list.at(1).getProgramComments(), version == 11 ? QString() : QStringLiteral("about\nbeta"));
        QCOMPARE(app()->getMacroList()->getEqnLibrary(), QStringLiteral("define sq(x) = x*x\n"));
        QCOMPARE(fitNames(), (QStringList{"Three", "Five"}));
        const GeneralFitTable &fits = app()->getGeneralFitTable();
        QCOMPARE(fits.getFitIdFromIndex(0), 3);
        QCOMPARE(fits.getFitIdFromIndex(1), 5);
        QVERIFY(fits.getFit(0).usePartials);
        QVERIFY(fits.getFit(1).weightData);
        QCOMPARE(formulaTexts(), (QStringList{"a note\nline two", "c1 = c0*2", "", "", "", "", "", "", "last"}));
        QCOMPARE(app()->fileSettings().macroFileName, QStringLiteral("v%1").arg(version));
        QVERIFY(!app()->fileSettings().macroFileModified);
    }

    // The field at offset 330 is 4 bytes wide in version 14 and 2 before,
    // and the padding makes up the difference: a header of one version under
    // the other's version word reads a text length out of place and fails.
    void headerWidthsFollowTheVersion_data()
    {
        QTest::addColumn<int>("builtAs");
        QTest::addColumn<int>("readAs");
        QTest::newRow("13 read as 14") << 13 << 14;
        QTest::newRow("14 read as 13") << 14 << 13;
        QTest::newRow("14 read as 11") << 14 << 11;
    }

    void headerWidthsFollowTheVersion()
    {
        QFETCH(int, builtAs);
        QFETCH(int, readAs);
        OldMacroFile f = fullFile(builtAs);
        QCOMPARE(f.header().size(), 512);
        QByteArray bytes = f.bytes();
        // Only the version word changes. Version 13 read as 14 takes the block and program flags,
        // 01 01, as the second length, which is 257. Version 14 read as an earlier one takes
        // filler 5A5A, or 23130, as the first length.
        bytes.replace(0, 2, be16(readAs));
        const Snapshot before = snapshot();
        QVERIFY(readMacroFile(write(bytes), false));
        QVERIFY(snapshot() == before);
    }

    void singleFitSection_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("partials");
        QTest::addColumn<bool>("weight");
        QTest::newRow("none") << 0x0000 << false << false;
        QTest::newRow("partials") << 0x0001 << true << false;
        QTest::newRow("both") << 0x0101 << true << true;
    }

    void singleFitSection()
    {
        QFETCH(int, flags);
        QFETCH(bool, partials);
        QFETCH(bool, weight);
        OldMacroFile f;
        f.fitsPresent = true;
        f.fitFlags = flags;
        // The four bytes are a big-endian single precision 0.5, the allowable error checked below.
        f.fitBytes = shortFit("m1*exp(m2*M0)", QByteArray::fromHex("3f000000"));
        QVERIFY(!readMacroFile(write(f.bytes()), false));
        const GeneralFitTable &fits = app()->getGeneralFitTable();
        // The single fit replaces the table that init set up, and arrives with id 0 and the name
        // "Untitled Fit".
        QCOMPARE(fits.getFitCount(), 1);
        QCOMPARE(fits.getFitIdFromIndex(0), 0);
        QCOMPARE(fits.getFit(0).name, QStringLiteral("Untitled Fit"));
        QCOMPARE(fits.getFit(0).equation, QStringLiteral("m1*exp(m2*M0)"));
        QCOMPARE(fits.getFit(0).allowableError, 0.5);
        QCOMPARE(fits.getFit(0).usePartials, partials);
        QCOMPARE(fits.getFit(0).weightData, weight);
    }

    void emptyOldLibrary()
    {
        OldMacroFile f;
        f.fitsPresent = true;
        f.wholeLibrary = true;
        // The table says it has no fits but still carries one record, so its size is 40 + 2608 =
        // 2648. That record is expected back as one fit with id 0.
        f.fitBytes = tableHead(2648, 0, {}) + fullFit(0, "Untitled Fit", 0, 0, 0, {}, {});
        QVERIFY(!readMacroFile(write(f.bytes()), false));
        QCOMPARE(fitNames(), QStringList{"Untitled Fit"});
        QCOMPARE(app()->getGeneralFitTable().getFitIdFromIndex(0), 0);
    }

    void sectionsLeftOut()
    {
        // No fit section, program or library: those stay; the macro list and
        // the texts are always in the file.
        OldMacroFile f;
        f.text256 = false;
        f.block = false;
        f.firstText.clear();
        f.secondText.clear();
        const Snapshot before = snapshot();
        QVERIFY(!readMacroFile(write(f.bytes()), false));
        QCOMPARE(app()->getCalculator()->generateProgramText(), before.program);
        QCOMPARE(fitNames(), before.fits);
        QCOMPARE(app()->getMacroList()->getEqnLibrary(), before.library);
        QVERIFY(macroNames().isEmpty());
        // Nine empty strings, for the note and the eight formulas. Unlike the sections left out,
        // these replace the texts that init set.
        QCOMPARE(formulaTexts(), QVector<QString>(9).toList());
    }

    void formulaTextFillsItsField()
    {
        OldMacroFile f;
        // The first text fills all 256 bytes with no room for a terminator, and its last character
        // is dropped on reading. The second has 255 characters and comes back whole.
        f.formulas = {QByteArray(256, 'x'), QByteArray(255, 'y')};
        QVERIFY(!readMacroFile(write(f.bytes()), false));
        QCOMPARE(formula->getFormulaString(1), QString(255, QLatin1Char('x')));
        QCOMPARE(formula->getFormulaString(2), QString(255, QLatin1Char('y')));
    }

    void macroCounts_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("countWord");
        QTest::addColumn<int>("macros");
        QTest::newRow("negative count") << 0 << -2 << 0;
        QTest::newRow("120 macros") << 120 << -1 << 100;
    }

    void macroCounts()
    {
        QFETCH(int, records);
        QFETCH(int, countWord);
        QFETCH(int, macros);
        OldMacroFile f;
        f.macroCount = countWord;
        for (int i = 0; i < records; ++i)
            f.macros << oldEqn(14, false, "m" + QByteArray::number(i), 0, oldProgramOf(QStringLiteral("1\nsto 2")));
        f.libraryPresent = true;
        f.library = "after the macros";
        QVERIFY(!readMacroFile(write(f.bytes()), false));
        QCOMPARE(macroNames().size(), macros);
        // last() needs a list that is not empty. With 100 macros kept the last one is m99.
        if (macros)
            QCOMPARE(macroNames().last(), QStringLiteral("m%1").arg(macros - 1));
        // All records are read, so what follows them is found.
        QCOMPARE(app()->getMacroList()->getEqnLibrary(), QStringLiteral("after the macros"));
    }

    void headerTextLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fails");
        QTest::newRow("199") << 199 << false;
        QTest::newRow("200") << 200 << true;
        QTest::newRow("negative") << -4 << false;
    }

    void headerTextLengths()
    {
        QFETCH(int, length);
        QFETCH(bool, fails);
        OldMacroFile f = fullFile(14);
        // The builder cannot hold a text of negative length, so for -4 it writes no text and the
        // length word is patched afterwards.
        f.secondText = QByteArray(qMax(0, length), 's');
        QByteArray bytes = f.bytes();
        // Offset 338 holds the second text length in a version 14 header. A length of -4 is stored
        // as FF FC and read as no text, while 200 is the first length refused.
        bytes.replace(338, 2, be16(length));
        const Snapshot before = snapshot();
        QCOMPARE(readMacroFile(write(bytes), false), fails);
        if (fails)
            QVERIFY(snapshot() == before);
        else
            QCOMPARE(macroNames(), (QStringList{"Alpha", "Beta"}));
    }

    // "Three" and "Five" give up their ids 3 and 5 from the file, since id 3 is already in use
    // here. The file's calculator program, library, note and formulas are ignored.
    void appendAddsMacrosAndFitsOnly()
    {
        const Snapshot before = snapshot();
        QVERIFY(!readMacroFile(write(fullFile(14).bytes()), true));
        QCOMPARE(macroNames(), (QStringList{"present", "Alpha", "Beta"}));
        QCOMPARE(fitNames(), (QStringList{"present fit", "Three", "Five"}));
        // Appended fits take the first free ids.
        QCOMPARE(app()->getGeneralFitTable().getFitIdFromIndex(1), 0);
        QCOMPARE(app()->getGeneralFitTable().getFitIdFromIndex(2), 1);
        QCOMPARE(app()->getCalculator()->generateProgramText(), before.program);
        QCOMPARE(app()->getCalculator()->isDegreeMode(), before.degrees);
        QCOMPARE(app()->getMacroList()->getEqnLibrary(), before.library);
        QCOMPARE(formulaTexts(), before.texts);
        QCOMPARE(app()->fileSettings().macroFileName, QStringLiteral("current"));
        QVERIFY(app()->fileSettings().macroFileModified);
    }

    // Sections before the damage are not put in force either.
    void everyStrictPrefixChangesNothing_data()
    {
        QTest::addColumn<bool>("append");
        QTest::newRow("replace") << false;
        QTest::newRow("append") << true;
    }

    // The longest prefix lacks only the last byte of the library, so by then every other section
    // has been read. The reader must therefore hold back its results until the end.
    void everyStrictPrefixChangesNothing()
    {
        QFETCH(bool, append);
        const QByteArray whole = fullFile(14).bytes();
        const Snapshot before = snapshot();
        for (int size = 2; size < whole.size(); ++size) {
            const QByteArray body = QByteArray::fromRawData(whole.constData() + 2, size - 2);
            QDataStream in(body);
            // No exception is caught here: this reader has to report a cut file through its return
            // value.
            QVERIFY2(readBinaryMacroFileCarbon(in, 14, append) != 0, qPrintable(QString::number(size)));
            QVERIFY2(snapshot() == before, qPrintable(QString::number(size)));
        }
        // The uncut body must succeed, which shows that the failures above come from the cut and
        // not from the fixture.
        QDataStream in(whole.mid(2));
        QCOMPARE(readBinaryMacroFileCarbon(in, 14, append), 0);
    }
};

// The test class is defined in this source file, so the moc output is included after it. Without
// that the members declared by Q_OBJECT would have no definition.
MP_TEST_MAIN(TestOldMacroFile)
#include "tst_oldmacrofile.moc"
