#include "core/TextCodecList.h"

#include "core/Accessors.h"

#include <QTextCodec>

namespace
{

// The platform may lack a codec even for a MIB it reported once; never hand
// out a null codec.
QTextCodec *codecOrLatin1(int mib)
{
    QTextCodec *codec = QTextCodec::codecForMib(mib);
    return codec != nullptr ? codec : QTextCodec::codecForMib(TextCodecList::Latin1Mib);
}

} // namespace

CodecItem::CodecItem(const QString &name, const QString &text, int mib, bool unicode)
    : name(name), text(text), mib(mib), unicode(unicode)
{
}

bool CodecItem::isEmpty() const
{
    return name.isEmpty() || text.isEmpty() || mib == 0;
}

TextCodecList::TextCodecList(QObject *parent) : QObject(parent)
{
    build(defaultTable(), QLocale::system().language());
}

TextCodecList::TextCodecList(const QVector<TableRow> &table, QLocale::Language language, QObject *parent)
    : QObject(parent)
{
    build(table, language);
}

TextCodecList::~TextCodecList() = default;

const QVector<TextCodecList::TableRow> &TextCodecList::defaultTable()
{
    using M = MiscStrings;
    static const QVector<TableRow> table = {
        {M::Misc213, M::Misc258, false}, {M::Misc221, M::Misc266, false}, {M::Misc214, M::Misc259, false},
        {M::Misc226, M::Misc271, false}, {M::Misc227, M::Misc272, false}, {M::Misc207, M::Misc252, false},
        {M::Misc237, M::Misc282, false}, {M::Misc220, M::Misc265, false}, {M::Misc234, M::Misc279, false},
        {M::Misc208, M::Misc253, false}, {M::Misc217, M::Misc262, false}, {M::Misc222, M::Misc267, false},
        {M::Misc210, M::Misc255, false}, {M::Misc212, M::Misc257, false}, {M::Misc223, M::Misc268, false},
        {M::Misc244, M::Misc289, false}, {M::Misc232, M::Misc277, false}, {M::Misc231, M::Misc276, false},
        {M::Misc245, M::Misc290, false}, {M::Misc206, M::Misc251, false}, {M::Misc230, M::Misc275, false},
        {M::Misc225, M::Misc270, false}, {M::Misc219, M::Misc264, false}, {M::Misc241, M::Misc286, false},
        {M::Misc240, M::Misc285, false}, {M::Misc239, M::Misc284, false}, {M::Misc218, M::Misc263, false},
        {M::Misc233, M::Misc278, false}, {M::Misc238, M::Misc283, false}, {M::Misc243, M::Misc288, false},
        {M::Misc242, M::Misc287, false}, {M::Misc224, M::Misc269, false}, {M::Misc211, M::Misc256, false},
        {M::Misc235, M::Misc280, false}, {M::Misc246, M::Misc291, true},  {M::Misc247, M::Misc292, true},
        {M::Misc248, M::Misc293, true},  {M::Misc249, M::Misc294, true},  {M::Misc250, M::Misc295, true},
        {M::Misc215, M::Misc260, false}, {M::Misc236, M::Misc281, false}, {M::Misc216, M::Misc261, false},
        {M::Misc228, M::Misc273, false}, {M::Misc209, M::Misc254, false},
    };
    return table;
}

void TextCodecList::build(const QVector<TableRow> &table, QLocale::Language language)
{
    items.clear();
    items.reserve(table.size());
    for (const TableRow &row : table) {
        const QString name = GetMiscString(row.nameId);
        // Entries are found again by MIB, so a codec that reports none (some
        // platform codecs report 0) could never be handed out: skip it too.
        const QTextCodec *codec = QTextCodec::codecForName(name.toLatin1());
        if (codec != nullptr && codec->mibEnum() != 0)
            items.append(CodecItem(name, GetMiscString(row.textId), codec->mibEnum(), row.unicode));
    }

    utf8Index = indexOfName(MiscStrings::Misc246);
    utf16Index = indexOfName(MiscStrings::Misc247);

    systemMib = QTextCodec::codecForLocale()->mibEnum();
    if (getIndexFromCodecId(systemMib) < 0 && utf8Index >= 0)
        systemMib = items.at(utf8Index).mib;

    // The 8-bit texts of the older native files stay in the encoding of
    // the platform they were written on.
    if (language == QLocale::Japanese)
        defaultMPIndex = indexOfName(MiscStrings::Misc231);
    else
        defaultMPIndex = indexOfName(isMacOS() ? MiscStrings::Misc230 : MiscStrings::Misc209);
#if defined(Q_OS_LINUX)
    // On Linux text files are written in the system's encoding (UTF-8 in
    // practice), whatever the language.
    platformDefaultIndex = getSystemCodec();
#else
    platformDefaultIndex = defaultMPIndex;
#endif
    probeIndex = platformDefaultIndex;
}

int TextCodecList::indexOfName(MiscStrings::MiscStringId nameId) const
{
    return getIndexFromCodecName(GetMiscString(nameId));
}

QTextCodec *TextCodecList::getCodec(int index) const
{
    return codecOrLatin1(getId(index));
}

int TextCodecList::getId(int index) const
{
    return inRange(index) ? items.at(index).mib : systemMib;
}

int TextCodecList::getSystemCodec() const
{
    const int index = getIndexFromCodecId(systemMib);
    return index >= 0 ? index : utf8Index;
}

void TextCodecList::setDefaultMPCodec(int index)
{
    defaultMPIndex = inRange(index) ? index : getIndexFromCodecId(systemMib);
}

QTextCodec *TextCodecList::getDefaultCodec() const
{
    return getCodec(platformDefaultIndex);
}

QTextCodec *TextCodecList::getDefaultMPCodec() const
{
    return getCodec(defaultMPIndex);
}

int TextCodecList::getIndexFromCodecId(int mib) const
{
    return indexWhere([mib](const CodecItem &item) { return item.mib == mib; });
}

int TextCodecList::getIdFromCodecName(const QString &name) const
{
    return getId(getIndexFromCodecName(name));
}

int TextCodecList::getIndexFromCodecName(const QString &name) const
{
    return indexWhere([&name](const CodecItem &item) { return item.name == name; });
}

bool TextCodecList::isInList(const QString &text) const
{
    return getIndex(text) >= 0;
}

int TextCodecList::getIndex(const QString &text) const
{
    return indexWhere([&text](const CodecItem &item) { return item.text == text; });
}

int TextCodecList::getId(const QString &text) const
{
    return getId(getIndex(text));
}

QString TextCodecList::getName(int index) const
{
    if (inRange(index))
        return items.at(index).name;
    const QTextCodec *codec = QTextCodec::codecForMib(systemMib);
    return codec != nullptr ? QString::fromUtf8(codec->name().constData()) : QString();
}

QString TextCodecList::getName(const QString &text) const
{
    return getName(getIndex(text));
}

QString TextCodecList::getText(int index) const
{
    return inRange(index) ? items.at(index).text : QString();
}

QStringList TextCodecList::getTextList() const
{
    QStringList texts;
    texts.reserve(items.size());
    for (const CodecItem &item : items)
        texts.append(item.text);
    return texts;
}

CodecItem TextCodecList::getCodecItem(int index) const
{
    return inRange(index) ? items.at(index) : CodecItem();
}

CodecItem TextCodecList::getCodecItem(const QString &text) const
{
    return getCodecItem(getIndex(text));
}

bool TextCodecList::isUnicode(int index) const
{
    return inRange(index) && items.at(index).unicode;
}

bool TextCodecList::isUnicode(const QString &text) const
{
    return isUnicode(getIndex(text));
}
