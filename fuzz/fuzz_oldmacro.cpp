// Feeds arbitrary bytes to the old macro-file readers: the first byte picks
// the body of a version 11..14 macro file (0..3 mod 6, the version 11 + the
// value), convertOldProgram on raw program bytes (4) or an old general-fit
// library read, converted and written back (5). The macro list, library and
// fits are put back after every input. A read that reports success with a
// failed stream stops the run; the sanitizers catch reads out of bounds.

#include "FuzzReaders.h"

#include "core/MPException.h"
#include "plot/settings/GeneralFitTable.h"
#include "formula/CalcEqnList.h"
#include "formula/Calculator.h"
#include "legacy/OldGenFitRecords.h"
#include "legacy/OldMacroRecords.h"
#include "prefs/MacroFile.h"

#include <QBuffer>
#include <QDataStream>

#include <cstdlib>

namespace
{
void resetMacros()
{
    MPApplication *app = MPApplication::instance();
    app->getMacroList()->setEqnList({});
    app->getMacroList()->setEqnLibrary(QString());
    SetDefaultGeneralFitTable(app->getGeneralFitTable());
    app->getCalculator()->setProgram(CProgramData());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzReaders::startUnattendedApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int selector = data[0] % 6;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    if (selector < 4) {
        int failed = 1;
        try {
            failed = readBinaryMacroFileCarbon(in, 11 + selector, (data[0] / 6) % 2 == 1);
        } catch (const MPException &) {
            failed = 1;
        }
        if (failed == 0 && in.status() != QDataStream::Ok)
            std::abort();
        if (MPApplication::instance()->getMacroList()->getEqnList().size() > 100)
            std::abort();
        resetMacros();
    } else if (selector == 4) {
        QString comment;
        const CProgramData program = convertOldProgram(bytes, comment);
        if (program.getStringValues().isEmpty() || program.getStringValues().size() > 100)
            std::abort();
    } else {
        OldGenFitTable old(1);
        in >> old;
        const GeneralFitTable table = convertOldGenFitTable(old);
        if (table.getFitCount() > GeneralFitTable::MaxFits)
            std::abort();
        QByteArray out;
        QDataStream write(&out, QIODevice::WriteOnly);
        write << OldGenFitTable(table, 1);
    }
    return 0;
}
