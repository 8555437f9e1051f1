/*
 * Tests the list of text encodings that the program offers: which table rows make it into the
 * list, how entries are found, and which codec stands in when a lookup fails. Some tests build the
 * full default table and compare it with expectedRows, others pass a table of one to three rows so
 * that indexes and fallbacks are predictable. The result also depends on Qt's locale codec, which
 * is global, so tests of the fallback fix it with a LocaleCodec before they build the list.
 */
#include "core/Accessors.h"
#include "core/TextCodecList.h"
#include "support/MPTestMain.h"

#include <QTextCodec>

namespace
{

using M = MiscStrings;

// The offered encodings, in list order: codec name and display text.
const char *const expectedRows[44][2] = {
    {"Windows-1256", "Arabic (Arabic Windows)"},
    {"ISO-8859-6", "Arabic (ISO 8859-6)"},
    {"Windows-1257", "Baltic (Baltic Windows)"},
    {"ISO-8859-13", "Baltic (ISO Latin-7)"},
    {"ISO-8859-14", "Celtic (ISO Latin-8)"},
    {"Windows-1250", "Central European (Windows Latin-2)"},
    {"IBM866", "Cyrillic (DOS)"},
    {"ISO-8859-5", "Cyrillic (ISO 8859-5)"},
    {"KOI8-R", "Cyrillic (KOI8-R)"},
    {"Windows-1251", "Cyrillic (Windows Cyrillic)"},
    {"ISO-8859-2", "Eastern European (ISO Latin-2)"},
    {"ISO-8859-7", "Greek (ISO 8859-7)"},
    {"Windows-1253", "Greek (Windows)"},
    {"Windows-1255", "Hebrew (Hebrew Windows)"},
    {"ISO-8859-8", "Hebrew (ISO 8859-8)"},
    {"EUC-JP", "Japanese (EUC)"},
    {"ISO-2022-JP", "Japanese (ISO 2022-JP)"},
    {"SHIFT-JIS", "Japanese (Shift-JIS)"},
    {"EUC-KR", "Korean (EUC)"},
    {"Windows-949", "Korean (Windows Korean)"},
    {"macintosh", "MacRoman"},
    {"ISO-8859-10", "Nordic (ISO Latin-6)"},
    {"ISO-8859-4", "Northern European (ISO Latin-4)"},
    {"GB18030", "Simplified Chinese (GB 18030)"},
    {"GB2312", "Simplified Chinese (GB 2312)"},
    {"GBK", "Simplified Chinese (Windows)"},
    {"ISO-8859-3", "Southern European (ISO Latin-3)"},
    {"TIS-620", "Thai (TIS-620)"},
    {"IBM874", "Thai (Windows, Dos)"},
    {"Big5-HKSCS", "Traditional Chinese (Big 5 HKSCS)"},
    {"Big5", "Traditional Chinese (Big 5)"},
    {"ISO-8859-9", "Turkish (ISO Latin-5)"},
    {"Windows-1254", "Turkish (Turkish Windows)"},
    {"KOI8-U", "Ukrainian (KOI8-U)"},
    {"UTF-8", "Unicode (UTF-8)"},
    {"UTF-16BE", "Unicode (UTF-16)"},
    {"UTF-16LE", "Unicode (UTF-16 Little-Endian)"},
    {"UTF-32BE", "Unicode (UTF-32)"},
    {"UTF-32LE", "Unicode (UTF-32 Little-Endian)"},
    {"Windows-1258", "Vietnamese (Vietnamese Windows)"},
    {"IBM850", "Western (DOS Latin-1)"},
    {"ISO-8859-1", "Western (ISO Latin-1)"},
    {"ISO-8859-15", "Western (ISO Latin-9)"},
    {"Windows-1252", "Western (Windows Latin-1)"},
};

// A codec with MIB number 0 counts as missing, in line with CodecItem, which treats an entry
// without a MIB as empty.
bool platformOffers(const char *name)
{
    const QTextCodec *codec = QTextCodec::codecForName(name);
    return codec != nullptr && codec->mibEnum() != 0;
}

// Sets the locale codec for one test and puts the platform's back afterwards.
class LocaleCodec
{
public:
    // Declare this before the list in a test, so that the codec is in place when the list is built
    // and stays until the list is gone.
    explicit LocaleCodec(const char *name) { QTextCodec::setCodecForLocale(QTextCodec::codecForName(name)); }
    // Setting a null codec makes Qt go back to the one it derives from the system locale.
    ~LocaleCodec() { QTextCodec::setCodecForLocale(nullptr); }
};

// A row holds the string id of the codec name, the string id of the display text and the Unicode
// flag. This one is ISO-8859-1; the table below adds UTF-8 as its second row.
const QVector<TextCodecList::TableRow> latin1Only = {{M::Misc216, M::Misc261, false}};
const QVector<TextCodecList::TableRow> latin1AndUtf8 = {{M::Misc216, M::Misc261, false},
                                                        {M::Misc246, M::Misc291, true}};

} // namespace

class tst_TextCodecList : public QObject
{
    Q_OBJECT
private slots:
    void applicationOwnsOneList();
    void listHoldsTheOfferedRowsInOrder();
    void everyEntryGivesItsCodec();
    void missingCodecsShiftLaterIndexes();
    void platformDefaultFollowsLanguage();
    void systemCodecFallsBackToUtf8();
    void systemCodecWithoutUtf8();
    void lookups();
    void defaultMPCodecOutsideTheList();
    void codecItemIsEmpty_data();
    void codecItemIsEmpty();
};

void tst_TextCodecList::applicationOwnsOneList()
{
    TextCodecList *list = MPApplication::instance()->getTextCodecList();
    QVERIFY(list != nullptr);
    // As a child of the application the list is deleted together with it.
    QCOMPARE(list->parent(), MPApplication::instance());
    QCOMPARE(MPApplication::instance()->findChildren<TextCodecList *>().size(), 1);
}

void tst_TextCodecList::listHoldsTheOfferedRowsInOrder()
{
    const TextCodecList list(nullptr);
    QStringList names, texts;
    QVector<bool> unicode;
    for (const auto &row : expectedRows) {
        // Rows the platform has no codec for are dropped from the expectation too, so the
        // comparison holds on systems with fewer codecs.
        if (!platformOffers(row[0]))
            continue;
        names << QLatin1String(row[0]);
        texts << QLatin1String(row[1]);
        // The flag is expected for names that begin with UTF-. GB 18030 is therefore not marked as
        // Unicode.
        unicode << QByteArray(row[0]).startsWith("UTF-");
    }
    QCOMPARE(list.count(), names.size());
    QCOMPARE(list.getTextList(), texts);
    for (int i = 0; i < list.count(); ++i) {
        QCOMPARE(list.getName(i), names.at(i));
        QCOMPARE(list.isUnicode(i), unicode.at(i));
    }
    // The platform here offers the codecs that the defaults and the
    // text-file commands look up.
    QCOMPARE(list.getName(list.utf8Index), QStringLiteral("UTF-8"));
    // The UTF-16 index means the big-endian row, not the little-endian one that follows it.
    QCOMPARE(list.getName(list.utf16Index), QStringLiteral("UTF-16BE"));
    QCOMPARE(list.probeIndex, list.platformDefaultIndex);
    QCOMPARE(list.getName(list.getDefaultMPIndex()), QStringLiteral("macintosh"));
}

void tst_TextCodecList::everyEntryGivesItsCodec()
{
    const TextCodecList list(nullptr);
    for (int i = 0; i < list.count(); ++i) {
        const QTextCodec *codec = list.getCodec(i);
        QVERIFY(codec != nullptr);
        // The id stored in an entry must lead to the same codec as its index.
        QCOMPARE(codec->mibEnum(), list.getId(i));
        QVERIFY(!list.getCodecItem(i).isEmpty());
    }
    QVERIFY(list.getDefaultCodec() != nullptr);
    QVERIFY(list.getDefaultMPCodec() != nullptr);
}

void tst_TextCodecList::missingCodecsShiftLaterIndexes()
{
    // The middle row names no codec at all ("Plot %1").
    const QVector<TextCodecList::TableRow> table = {
        {M::Misc216, M::Misc261, false}, {M::Misc0, M::Misc1, false}, {M::Misc246, M::Misc291, true}};
    // The middle row is dropped, so UTF-8, third in the table, gets index 1. Indexes refer to the
    // list and cannot be used on the table.
    const TextCodecList list(table, QLocale::English, nullptr);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.getName(1), QStringLiteral("UTF-8"));
    QCOMPARE(list.getText(1), QStringLiteral("Unicode (UTF-8)"));
    QCOMPARE(list.utf8Index, 1);
    // The table has no UTF-16 row, and a missing entry is marked by -1.
    QCOMPARE(list.utf16Index, -1);
    QVERIFY(!list.isInList(GetMiscString(M::Misc1)));
    // On Linux the default is the system's codec, here its UTF-8 fallback.
    QCOMPARE(list.platformDefaultIndex, list.getSystemCodec());
    QCOMPARE(list.getDefaultCodec()->mibEnum(), list.getSystemMib());
}

// On Linux text files are in the system's encoding whatever the language;
// the older native files' texts in the encoding of their platform.
void tst_TextCodecList::platformDefaultFollowsLanguage()
{
    // This fixes the system's encoding, so the language passed to the constructors is the one
    // thing that differs between the two lists.
    const LocaleCodec locale("UTF-8");
    const TextCodecList japanese(TextCodecList::defaultTable(), QLocale::Japanese, nullptr);
    QCOMPARE(japanese.getName(japanese.platformDefaultIndex), QStringLiteral("UTF-8"));
    QCOMPARE(japanese.probeIndex, japanese.platformDefaultIndex);
    const TextCodecList german(TextCodecList::defaultTable(), QLocale::German, nullptr);
    QCOMPARE(german.getName(german.platformDefaultIndex), QStringLiteral("UTF-8"));
    // The older native files' 8-bit texts keep their own encoding.
    QCOMPARE(german.getDefaultMPCodec()->mibEnum(), 2027);
    // Going from the codec through its MIB number to the list compares the name as the table
    // spells it, whatever spelling the codec itself reports.
    QCOMPARE(japanese.getName(japanese.getIndexFromCodecId(japanese.getDefaultMPCodec()->mibEnum())),
             QStringLiteral("SHIFT-JIS"));
}

void tst_TextCodecList::systemCodecFallsBackToUtf8()
{
    const LocaleCodec locale("KOI8-R");
    const TextCodecList list(latin1AndUtf8, QLocale::English, nullptr);
    // KOI8-R is the locale's codec but not in this table, so the list answers with UTF-8, MIB
    // number 106, at index 1.
    QCOMPARE(list.getSystemMib(), 106);
    QCOMPARE(list.getSystemCodec(), list.utf8Index);
    QCOMPARE(list.getSystemCodec(), 1);
}

void tst_TextCodecList::systemCodecWithoutUtf8()
{
    const LocaleCodec locale("KOI8-R");
    TextCodecList list(latin1Only, QLocale::English, nullptr);
    // With neither KOI8-R nor UTF-8 in the table there is nothing left to fall back to in the
    // list. The locale's own codec, MIB number 2084, is used and its index is -1.
    QCOMPARE(list.getSystemMib(), 2084);
    QCOMPARE(list.getSystemCodec(), -1);
    // An index outside the list gives the system codec, never a null pointer here: -1 lies before
    // the single entry and 1 just after it.
    QCOMPARE(list.getCodec(-1)->mibEnum(), 2084);
    QCOMPARE(list.getCodec(1)->mibEnum(), 2084);
    QCOMPARE(list.getName(5), QStringLiteral("KOI8-R"));
    // An index out of range selects the system codec, which has no place in this list, hence -1.
    // The codec itself can still be used.
    list.setDefaultMPCodec(7);
    QCOMPARE(list.getDefaultMPIndex(), -1);
    QCOMPARE(list.getDefaultMPCodec()->mibEnum(), 2084);
}

void tst_TextCodecList::lookups()
{
    const LocaleCodec locale("UTF-8");
    const TextCodecList list(latin1AndUtf8, QLocale::English, nullptr);
    const QString latin1Text = QStringLiteral("Western (ISO Latin-1)");
    QCOMPARE(list.getIndex(latin1Text), 0);
    QCOMPARE(list.getId(latin1Text), 4);
    QCOMPARE(list.getName(latin1Text), QStringLiteral("ISO-8859-1"));
    QVERIFY(list.isInList(latin1Text));
    QVERIFY(!list.isInList(latin1Text.toLower())); // comparisons are exact
    QCOMPARE(list.getIndex(QStringLiteral("nothing")), -1);
    // A text that is not found has index -1, but its id and name are those of the system codec,
    // here UTF-8 with 106. Callers that need to know whether an entry exists must use isInList()
    // or getIndex().
    QCOMPARE(list.getId(QStringLiteral("nothing")), 106);
    QCOMPARE(list.getName(QStringLiteral("nothing")), QStringLiteral("UTF-8"));
    QCOMPARE(list.getIndexFromCodecName(QStringLiteral("UTF-8")), 1);
    // Codec names are compared exactly as well, so a different case finds nothing.
    QCOMPARE(list.getIndexFromCodecName(QStringLiteral("utf-8")), -1);
    QCOMPARE(list.getIdFromCodecName(QStringLiteral("ISO-8859-1")), 4);
    QCOMPARE(list.getIdFromCodecName(QStringLiteral("nothing")), 106);
    QCOMPARE(list.getIndexFromCodecId(106), 1);
    // 2027 is a valid number for a codec, but this two-row list does not hold it.
    QCOMPARE(list.getIndexFromCodecId(2027), -1);
    // Display texts have no fallback: an index before the list or, with two entries, index 2 gives
    // an empty string, while getName() and getId() answer for the system codec.
    QCOMPARE(list.getText(-1), QString());
    QCOMPARE(list.getText(2), QString());
    QCOMPARE(list.getName(-1), QStringLiteral("UTF-8"));
    QCOMPARE(list.getId(-1), 106);
    QVERIFY(list.isUnicode(QStringLiteral("Unicode (UTF-8)")));
    QVERIFY(!list.isUnicode(latin1Text));
    // An unknown text is not Unicode, even though its id and name fall back to UTF-8.
    QVERIFY(!list.isUnicode(QStringLiteral("nothing")));
    QCOMPARE(list.getCodecItem(latin1Text).name, QStringLiteral("ISO-8859-1"));
    // A failed lookup of a whole entry gives an empty item, not the fallback codec.
    QVERIFY(list.getCodecItem(-1).isEmpty());
    QVERIFY(list.getCodecItem(QStringLiteral("nothing")).isEmpty());
}

void tst_TextCodecList::defaultMPCodecOutsideTheList()
{
    const LocaleCodec locale("UTF-8");
    TextCodecList list(latin1AndUtf8, QLocale::English, nullptr);
    list.setDefaultMPCodec(0);
    QCOMPARE(list.getDefaultMPCodec()->mibEnum(), 4);
    list.setDefaultMPCodec(-1);
    // An invalid index is not ignored: the choice moves from entry 0 to the system codec at index
    // 1.
    QCOMPARE(list.getDefaultMPIndex(), 1);
    // Going back to entry 0 first makes the next step visible. Otherwise index 1 could simply be
    // left over from the call with -1.
    list.setDefaultMPCodec(0);
    // count() is the first index past the end, 2 in this list.
    list.setDefaultMPCodec(list.count());
    QCOMPARE(list.getDefaultMPIndex(), 1);
    QCOMPARE(list.getDefaultMPCodec()->mibEnum(), 106);
}

void tst_TextCodecList::codecItemIsEmpty_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mib");
    QTest::addColumn<bool>("empty");
    QTest::newRow("complete") << "UTF-8"
                              << "Unicode (UTF-8)" << 106 << false;
    // Each of the following rows takes away one of the three required parts, and any one missing
    // makes the item empty.
    QTest::newRow("no MIB") << "UTF-8"
                            << "Unicode (UTF-8)" << 0 << true;
    QTest::newRow("no name") << ""
                             << "Unicode (UTF-8)" << 106 << true;
    QTest::newRow("no text") << "UTF-8"
                             << "" << 106 << true;
}

void tst_TextCodecList::codecItemIsEmpty()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, mib);
    QFETCH(bool, empty);
    // The Unicode flag is passed as false throughout, and the complete row is still not empty, so
    // the flag plays no part in the answer.
    QCOMPARE(CodecItem(name, text, mib, false).isEmpty(), empty);
    QVERIFY(CodecItem().isEmpty());
}

MP_TEST_MAIN(tst_TextCodecList)
#include "tst_textcodeclist.moc"
