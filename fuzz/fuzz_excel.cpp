// The Excel readers on untrusted bytes, through the dispatch the tests share
// (tests/import/excel/ExcelInputs.h): the first byte picks the reader.

#include "ExcelInputs.h"
#include "ExcelWriters.h"
#include "FuzzReaders.h"
#include "ReusedDataWindow.h"

#include <QDir>
#include <QTemporaryDir>

#include <new>

namespace {
// The memory a window's columns may take: a column grows to at most this many
// rows, and a longer one is refused as a machine short of memory refuses it,
// which the readers meet by dropping the cells beyond. A cell far down a
// sheet (or a size a sheet announces) otherwise makes a window of up to a
// million rows by a thousand columns, seconds under the sanitizers, and the
// cells stored there take the same code as those nearer the top.
constexpr int RowBudget = 4096;

void refuseLongColumns(int rows)
{
    if (rows > RowBudget)
        throw std::bad_alloc();
}

// The worksheet readers' window, kept across inputs (fuzz/ReusedDataWindow.h)
// and hidden as the import makes it.
ReusedDataWindow &sheetWindow()
{
    static ReusedDataWindow window(2, 100, [](DataWindow &) {}, true);
    return window;
}

// Seeds from the test writers: MP_FUZZ_EXCEL_SEEDS=folder writes them and exits.
void writeSeeds(const QString &folder)
{
    namespace B = ExcelTest::Biff;
    namespace B4 = ExcelTest::Biff4;
    QDir().mkpath(folder);
    const auto seed = [&](const QString &name, int reader, const QByteArray &bytes) {
        QFile out(QDir(folder).filePath(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray(1, char(reader)) + bytes);
    };
    const QByteArray stream =
        B::workbook({"A", "B"}, B::sst({"x", "y"}) + B::xf(0) + B::xf(14) + B::format(170, "0.00"),
                    {B::dimensions(0, 3, 0, 3) + B::labelSst(0, 0, 0) + B::labelSst(0, 1, 1) + B::number(1, 0, 1, 36526) +
                         B::rk(1, 1, 0, (5 << 2) | 2) + B::mulRk(2, 0, {{0, 9}, {0, 10}}) + B::mulBlank(2, 2, 1) +
                         B::boolErr(1, 2, 1, 0) + B::formulaSpecial(2, 2, 0, 0) + B::string("s"),
                     B::number(0, 0, 0, 1) + B::obj(5) + B::bof(0x0600, 0x0020) + B::eof()});
    seed("workbook.bin", 1, stream);
    seed("compound.bin", 0, ExcelTest::writeCompound({{"Workbook", stream}}).file);
    seed("compound-big.bin", 0, ExcelTest::writeCompound({{"Book", QByteArray(5000, 'b')}, {"Workbook", stream}}).file);
    // Obfuscated with XOR under the default password, in both versions.
    seed("workbook-xor.bin", 1, B::xorObfuscated(stream, false));
    seed("workbook-xor5.bin", 1,
         B::xorObfuscated(B::workbook({"F"}, QByteArray(), {B::number(0, 0, 0, 2) + B::label(0, 1, "five", true)}, true), true));
    seed("worksheet.bin", 2,
         B4::bof() + B4::format("yyyy-mm-dd") + B4::xf(0) + B4::dimensions(0, 2, 0, 2) + B4::label(0, 0, "t") +
             B4::formulaText(0, 1) + B4::string("u") + B4::number(1, 0, 0, 2) + B::eof());
    const QByteArray sheet = ExcelTest::xmlSheet(
        "A1:C3", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>i</t></is></c></row>"
                 "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>36526</v></c><c t=\"d\"><v>2000-01-01</v></c>"
                 "<c r=\"C2\" t=\"e\"><v>#N/A</v></c></row>");
    const QByteArray styles = ExcelTest::xmlStyles({{164, "0.0%"}}, {"0", "14", "164/0/0"}, {"0"});
    seed("part-workbook.bin", 3, QByteArray(1, 0) + ExcelTest::xmlWorkbook({"A", "B"}, "date1904=\"true\""));
    seed("part-relations.bin", 3, QByteArray(1, 1) + ExcelTest::xmlRelations({"worksheets/sheet1.xml", "/xl/x.xml"}));
    seed("part-strings.bin", 3, QByteArray(1, 2) + ExcelTest::xmlSharedStrings({"a", "b"}));
    seed("part-styles.bin", 3, QByteArray(1, 3) + styles);
    seed("part-sheet.bin", 3, QByteArray(1, 4) + sheet);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.xlsx");
    if (ExcelTest::writePackage(path, ExcelTest::package({"A"}, {sheet}, {"s"}, styles))) {
        QFile in(path);
        if (in.open(QIODevice::ReadOnly))
            seed("package.bin", 4, in.readAll());
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const QByteArray folder = qgetenv("MP_FUZZ_EXCEL_SEEDS");
    if (!folder.isEmpty()) {
        FuzzReaders::startUnattendedApplication();
        writeSeeds(QString::fromLocal8Bit(folder));
        std::exit(0);
    }
    AbstractDataColumn::setResizeHook(refuseLongColumns);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startUnattendedApplication();
    if (size < 1)
        return 0;
    // Made before the run and again at once when it cannot be restored, so
    // that the run's count of windows holds it throughout.
    sheetWindow().get();
    ExcelTest::SheetWindow reused;
    reused.open = [] { return &sheetWindow().get(); };
    reused.close = [](DataWindow *) {
        sheetWindow().done();
        sheetWindow().get();
    };
    if (!ExcelTest::runInput(QByteArray(reinterpret_cast<const char *>(data), int(size)), reused))
        std::abort();
    return 0;
}
