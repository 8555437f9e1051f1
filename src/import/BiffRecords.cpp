#include "import/BiffRecords.h"

#include "shell/MPApplication.h"
#include "core/TextCodecList.h"

#include <QTextCodec>

#include <cstring>

namespace Biff
{

QString decode8(const char *data, int length, QTextCodec *codec)
{
    if (codec)
        return codec->toUnicode(data, length);
    return QString::fromLatin1(data, length);
}

bool unicodeText(const Record &r, int offset, int count, QString &out)
{
    quint8 flags = 0;
    if (!r.u8(offset, flags))
        return false;
    const bool wide = flags & 0x1;
    const qint64 bytes = qint64(count) * (wide ? 2 : 1);
    if (!r.has(offset + 1, bytes))
        return false;
    const char *p = r.data + offset + 1;
    if (wide) {
        out.resize(count);
        for (int i = 0; i < count; ++i)
            out[i] = QChar(qFromLittleEndian<quint16>(reinterpret_cast<const uchar *>(p + 2 * i)));
    } else {
        out = QString::fromLatin1(p, count);
    }
    return true;
}

QString errorText(int code)
{
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        return QStringLiteral("#N/A");
    }
}

QTextCodec *codecOfCodePage(int codePage)
{
    QString name;
    if (codePage >= 1250 && codePage <= 1258)
        name = QStringLiteral("Windows-%1").arg(codePage);
    else if (codePage == 10000 || codePage == 32768)
        name = QStringLiteral("macintosh");
    else if (codePage == 866)
        name = QStringLiteral("IBM866");
    else if (codePage == 932)
        name = QStringLiteral("Shift_JIS");
    else if (codePage == 936)
        name = QStringLiteral("GBK");
    else if (codePage == 949)
        name = QStringLiteral("EUC-KR");
    else if (codePage == 950)
        name = QStringLiteral("Big5");
    else if (codePage == 874)
        name = QStringLiteral("TIS-620");
    if (name.isEmpty())
        return nullptr;
    const auto *application = qobject_cast<MPApplication *>(QCoreApplication::instance());
    const TextCodecList *list = application ? application->getTextCodecList() : nullptr;
    if (!list)
        return nullptr;
    const int index = list->getIndexFromCodecName(name);
    return index >= 0 ? list->getCodec(index) : nullptr;
}

} // namespace Biff
