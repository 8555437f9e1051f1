// Feeds arbitrary text to the format strings of text import: the first byte
// sets Read Titles, the rest is a title and a data format divided by a zero
// byte. Both are expanded, checked and made into commands. An expansion
// longer than its cut, or more columns than a window can hold, stops the run;
// the sanitizers catch writes past the per-variable tables.

#include "FuzzReaders.h"

#include "import/FormatStrings.h"
#include "import/TextFormatRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzReaders::startUnattendedApplication();
    if (size < 1)
        return 0;
    TextFormatRecord record;
    record.readTitles = (data[0] & 1) != 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const int split = bytes.indexOf('\0');
    QString title = QString::fromUtf8(split < 0 ? QByteArray() : bytes.left(split));
    QString format = QString::fromUtf8(split < 0 ? bytes : bytes.mid(split + 1));
    if (expandFormatString(title, true, record) || expandFormatString(format, false, record))
        return 0;
    if (title.size() > FormatStrings::MaxExpanded || format.size() > FormatStrings::MaxExpanded)
        std::abort();
    FormatStrings::VariableTables tables;
    bool titleStream = false;
    bool dataStream = false;
    const int variables = checkFormatString(title, format, tables, titleStream, dataStream, record);
    if (tables.types.size() != FormatStrings::MaxVariables)
        std::abort();
    const QVector<FormatStrings::Command> commands = compileFormatString(format, record);
    int compiledVariables = 0;
    for (const FormatStrings::Command &command : commands)
        compiledVariables += command.variable ? 1 : 0;
    if (variables >= 0 && compiledVariables != variables)
        std::abort();
    return 0;
}
