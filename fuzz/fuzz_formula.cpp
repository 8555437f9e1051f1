// Feeds arbitrary text to the formula lexer and parser and to the library
// macro processor. The first byte picks the path; for the macro paths a zero
// byte divides the library from the formula text. Messages are answered at
// once, so that nothing waits for a user; the sanitizers catch bad reads,
// and libFuzzer's limits catch hangs and runaway allocation.

#include "FuzzReaders.h"

#include "formula/CProgramData.h"
#include "formula/FormulaCompiler.h"
#include "formula/FormulaLexer.h"
#include "formula/FormulaMacros.h"


namespace {

void compileCheckOnly(QString text)
{
    CProgramData program(2000, 100);
    int errorPos = -1;
    initFormulaLex(&text, static_cast<DataWindow *>(nullptr), &program, &errorPos, true);
    const int result = formALG_parse();
    if (result < 0 || result > 3 || errorPos > text.size())
        std::abort();
    (void)formulaSyntaxMessage(text, errorPos, true);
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
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    switch (data[0] % 3) {
    case 0:
        compileCheckOnly(text);
        break;
    default: {
        const int split = text.indexOf(QChar(0));
        FormulaMacros macros(split < 0 ? QString() : text.left(split));
        const QString formula = split < 0 ? text : text.mid(split + 1);
        const QString expanded = macros.expandMacros(formula);
        (void)macros.buildNameList();
        QString name;
        macros.matchMacro(formula, QStringLiteral("m0"), name);
        if (data[0] % 3 == 2)
            for (const QString &piece : expanded.split(QLatin1Char(';')))
                compileCheckOnly(piece);
        break;
    }
    }
    return 0;
}
