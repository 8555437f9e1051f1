#include "LayerOrder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cxxabi.h>
#include <elf.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

// The include order (tst_includelayers) says what a folder may see; this
// says what it links to. Every symbol a folder's objects leave undefined is
// looked up among the symbols the library's objects define: one that only
// folders above it define is an upward use, which the layering forbids just
// as it forbids the include. The lower folders reach the application's
// state through the free functions core/Accessors.h declares and the shell
// defines; those uses are the one bridge allowed.
class tst_LinkLayers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void bridgeDeclarations_data();
    void bridgeDeclarations();
    void fixtureLinks_data();
    void fixtureLinks();
    void everyObjectHasALayer();
    void folderLinksOnlyLowerFolders_data();
    void folderLinksOnlyLowerFolders();
};

namespace
{

using layerorder::layers;
using layerorder::rankOf;

// One object file's global symbols, by its source path below src/.
struct ObjectSymbols {
    QString source;
    QVector<QByteArray> undefined;
    QVector<QByteArray> defined;
};

struct UpwardUse {
    QString source;
    QByteArray symbol;
    QString definer;
};

QByteArray demangled(const QByteArray &symbol)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> text(abi::__cxa_demangle(symbol.constData(), nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && text ? QByteArray(text.get()) : symbol;
}

QString describe(const UpwardUse &use)
{
    return QStringLiteral("%1: %2 (defined in %3)")
        .arg(use.source, QString::fromUtf8(demangled(use.symbol)), use.definer);
}

// The global symbols of a relocatable ELF object: the symbol table read
// straight from the file, the way nm lists it, without a tool to run.
bool readObjectSymbols(const QString &path, ObjectSymbols *object, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QLatin1String(": unreadable");
        return false;
    }
    const quint64 size = quint64(file.size());
    const uchar *data = size > 0 ? file.map(0, qint64(size)) : nullptr;
    const auto fail = [&](const char *why) {
        *error = path + QLatin1String(": ") + QLatin1String(why);
        return false;
    };
    if (!data || size < sizeof(Elf64_Ehdr) || std::memcmp(data, ELFMAG, SELFMAG) != 0 ||
        data[EI_CLASS] != ELFCLASS64 || data[EI_DATA] != ELFDATA2LSB)
        return fail("not a 64-bit little-endian ELF object");
    Elf64_Ehdr header;
    std::memcpy(&header, data, sizeof header);
    if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shoff == 0 ||
        header.e_shoff + sizeof(Elf64_Shdr) > size)
        return fail("no section table");
    const auto section = [&](quint64 index) {
        Elf64_Shdr s;
        std::memcpy(&s, data + header.e_shoff + index * sizeof(Elf64_Shdr), sizeof s);
        return s;
    };
    // An object of many sections (one a function's group) keeps their count
    // in the first section's size.
    const quint64 sections = header.e_shnum ? header.e_shnum : section(0).sh_size;
    if (header.e_shoff + sections * sizeof(Elf64_Shdr) > size)
        return fail("section table past the end");
    for (quint64 i = 0; i < sections; ++i) {
        const Elf64_Shdr table = section(i);
        if (table.sh_type != SHT_SYMTAB)
            continue;
        if (table.sh_link >= sections || table.sh_offset + table.sh_size > size)
            return fail("symbol table past the end");
        const Elf64_Shdr names = section(table.sh_link);
        if (names.sh_offset + names.sh_size > size)
            return fail("symbol names past the end");
        const char *text = reinterpret_cast<const char *>(data + names.sh_offset);
        for (quint64 at = 0; at + sizeof(Elf64_Sym) <= table.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, data + table.sh_offset + at, sizeof symbol);
            const int type = ELF64_ST_TYPE(symbol.st_info);
            if (ELF64_ST_BIND(symbol.st_info) == STB_LOCAL || type == STT_SECTION || type == STT_FILE ||
                symbol.st_name >= names.sh_size)
                continue;
            const QByteArray name(text + symbol.st_name, int(qstrnlen(text + symbol.st_name,
                                                                      uint(names.sh_size - symbol.st_name))));
            if (name.isEmpty())
                continue;
            (symbol.st_shndx == SHN_UNDEF ? object->undefined : object->defined) << name;
        }
    }
    return true;
}

// The free functions a bridge header declares (not those it defines in
// place: they are in every object that uses them). A declaration is a
// statement of its own, with no body, that has a parameter list.
QStringList declaredFunctions(const QByteArray &header)
{
    QString text = QString::fromUtf8(header);
    static const QRegularExpression comments(QStringLiteral(R"re(//[^\n]*|/\*.*?\*/|^\s*#[^\n]*)re"),
                                             QRegularExpression::MultilineOption |
                                                 QRegularExpression::DotMatchesEverythingOption);
    text.remove(comments);
    static const QRegularExpression named(QStringLiteral(R"re(([A-Za-z_]\w*)\s*\()re"));
    static const QRegularExpression notAFunction(QStringLiteral(R"re(\b(constexpr|inline|typedef|using|template)\b)re"));
    QStringList found;
    for (QString statement : text.split(QLatin1Char(';'))) {
        // What follows the end of a body or of a type's members.
        statement = statement.mid(statement.lastIndexOf(QLatin1Char('}')) + 1);
        if (statement.contains(QLatin1Char('{')) || statement.contains(QLatin1Char('=')) ||
            statement.contains(notAFunction))
            continue;
        const QRegularExpressionMatch match = named.match(statement);
        if (match.hasMatch())
            found << match.captured(1);
    }
    return found;
}

// The mangled names of a global function start with its name and its
// length. The bridge is known by names: an overload of one of its functions
// counts as the bridge too, where the shell defines it.
bool isBridgeSymbol(const QByteArray &symbol, const QSet<QByteArray> &bridgePrefixes)
{
    if (!symbol.startsWith("_Z"))
        return bridgePrefixes.contains(symbol);
    int digits = 2;
    while (digits < symbol.size() && std::isdigit(static_cast<unsigned char>(symbol.at(digits))))
        ++digits;
    const int length = symbol.mid(2, digits - 2).toInt();
    return length > 0 && bridgePrefixes.contains(symbol.left(digits + length));
}

QSet<QByteArray> bridgePrefixes(const QStringList &names)
{
    QSet<QByteArray> prefixes;
    for (const QString &name : names) {
        const QByteArray latin = name.toLatin1();
        prefixes << "_Z" + QByteArray::number(latin.size()) + latin;
    }
    return prefixes;
}

// Each undefined symbol of a layered object that only objects of higher
// layers define. An object outside every layer defines nothing upward: what
// it holds may serve any folder. A use of the bridge is allowed where the
// shell or a folder below it defines the function.
QVector<UpwardUse> upwardUses(const QVector<ObjectSymbols> &objects, const QStringList &bridge, int *bridgeUses)
{
    const QSet<QByteArray> prefixes = bridgePrefixes(bridge);
    const int shell = rankOf(QStringLiteral("shell/x"));
    QHash<QByteArray, QVector<int>> definers;
    for (int i = 0; i < objects.size(); ++i)
        for (const QByteArray &symbol : objects.at(i).defined)
            definers[symbol] << i;
    QVector<UpwardUse> found;
    *bridgeUses = 0;
    for (const ObjectSymbols &object : objects) {
        const int own = rankOf(object.source);
        if (own < 0)
            continue;
        for (const QByteArray &symbol : object.undefined) {
            const auto it = definers.constFind(symbol);
            if (it == definers.constEnd())
                continue;
            // The lowest definer, and the first of those by name.
            int lowest = it->first();
            for (int d : *it) {
                const int rank = rankOf(objects.at(d).source);
                const int best = rankOf(objects.at(lowest).source);
                if (rank < best || (rank == best && objects.at(d).source < objects.at(lowest).source))
                    lowest = d;
            }
            const int rank = rankOf(objects.at(lowest).source);
            if (rank <= own)
                continue;
            if (rank <= shell && isBridgeSymbol(symbol, prefixes)) {
                ++*bridgeUses;
                continue;
            }
            found.append({object.source, symbol, objects.at(lowest).source});
        }
    }
    std::sort(found.begin(), found.end(), [](const UpwardUse &a, const UpwardUse &b) {
        return a.source != b.source ? a.source < b.source : demangled(a.symbol) < demangled(b.symbol);
    });
    return found;
}

QStringList described(const QVector<UpwardUse> &uses)
{
    QStringList lines;
    for (const UpwardUse &use : uses)
        lines << describe(use);
    return lines;
}

// The objects below a folder, named by their sources: "core/Lower.cpp.o" is
// core/Lower.cpp. Generated sources stand in the build folder; they belong
// where their grammar or resource list stands.
QString sourceOfObject(const QString &relative, const QHash<QString, QString> &generatedHomes)
{
    QString source = relative;
    if (source.endsWith(QLatin1String(".o")))
        source.chop(2);
    const QString name = QFileInfo(source).fileName();
    const auto home = generatedHomes.constFind(name);
    return home != generatedHomes.constEnd() ? *home + QLatin1Char('/') + name : source;
}

// bison's FormulaGrammar.tab.cpp from formula/FormulaGrammar.y, rcc's
// qrc_images.cpp from resources/images.qrc.
QHash<QString, QString> generatedHomes(const QDir &sources)
{
    QHash<QString, QString> homes;
    QDirIterator it(sources.path(), {QStringLiteral("*.y"), QStringLiteral("*.qrc")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const QString folder = sources.relativeFilePath(file.path());
        if (file.suffix() == QLatin1String("y"))
            homes.insert(file.completeBaseName() + QLatin1String(".tab.cpp"), folder);
        else
            homes.insert(QLatin1String("qrc_") + file.completeBaseName() + QLatin1String(".cpp"), folder);
    }
    return homes;
}

struct Library {
    QVector<ObjectSymbols> objects;
    QStringList errors;
    QVector<UpwardUse> uses;
    int bridgeUses = 0;
};

Library &library()
{
    static Library built;
    return built;
}

QStringList readBridge(const QString &header, QString *error)
{
    QFile file(header);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = header + QLatin1String(": unreadable");
        return {};
    }
    return declaredFunctions(file.readAll());
}

} // namespace

void tst_LinkLayers::initTestCase()
{
    // The objects the library is built from, as CMake lists them: objects of
    // removed or moved sources, left behind in the build folder, are no part of it.
    QFile list(QStringLiteral(MP_LIB_OBJECTS_LIST));
    QVERIFY2(list.open(QIODevice::ReadOnly), MP_LIB_OBJECTS_LIST);
    const QDir root(QStringLiteral(MP_LIB_OBJECTS_DIR));
    const QDir sources(QStringLiteral(MP_SOURCE_DIR));
    const QHash<QString, QString> homes = generatedHomes(sources);
    Library &lib = library();
    for (const QByteArray &line : list.readAll().split('\n')) {
        const QString path = QDir::cleanPath(QString::fromUtf8(line.trimmed()));
        // The list holds the precompiled header too.
        if (!path.endsWith(QLatin1String(".o")))
            continue;
        const QString relative = root.relativeFilePath(path);
        QVERIFY2(!relative.startsWith(QLatin1String("..")), qPrintable(path));
        ObjectSymbols object;
        object.source = sourceOfObject(relative, homes);
        QString error;
        if (!readObjectSymbols(path, &object, &error))
            lib.errors << error;
        lib.objects << object;
    }
    QVERIFY2(lib.errors.isEmpty(), qPrintable(lib.errors.join(QLatin1Char('\n'))));
    QVERIFY(lib.objects.size() > 100);
    QString error;
    const QStringList bridge = readBridge(sources.filePath(QStringLiteral("core/Accessors.h")), &error);
    QVERIFY2(!bridge.isEmpty(), qPrintable(error));
    lib.uses = upwardUses(lib.objects, bridge, &lib.bridgeUses);
    QSet<QByteArray> symbols;
    QSet<QPair<int, int>> pairs;
    for (const UpwardUse &use : lib.uses) {
        symbols << use.symbol;
        pairs << qMakePair(rankOf(use.source), rankOf(use.definer));
    }
    qInfo("%d upward uses of %d symbols across %d folder pairs; %d uses of the accessor bridge allowed",
          int(lib.uses.size()), int(symbols.size()), int(pairs.size()), lib.bridgeUses);
}

void tst_LinkLayers::bridgeDeclarations_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("declarations with their return types")
        << QByteArray("void MPBeep();\nQString GetMiscString(MiscStrings::MiscStringId id);\n"
                      "const QLocale &GetCLocale();\nQTextCodec *GetApplicationDefaultCodec();\n")
        << QStringList{"MPBeep", "GetMiscString", "GetCLocale", "GetApplicationDefaultCodec"};
    QTest::newRow("functions defined in place are in every user's object")
        << QByteArray("constexpr bool isWinOS() { return false; }\ninline int twice(int x) { return 2 * x; }\n"
                      "int GetBeepCount();\n")
        << QStringList{"GetBeepCount"};
    QTest::newRow("a record's members and the declaration after it")
        << QByteArray("struct Modifiers {\n    bool shift = false;\n    bool alt = false;\n};\n\n"
                      "bool GetAllKeyBoardModifiers(Modifiers &m);\n")
        << QStringList{"GetAllKeyBoardModifiers"};
    QTest::newRow("comments, directives and forward declarations")
        << QByteArray("#pragma once\n#include \"core/X.h\"\nclass QTextCodec;\n// void Old();\n"
                      "/* void Older(); */\nvoid SetAbortChecking(bool on); // the flags (while it runs)\n")
        << QStringList{"SetAbortChecking"};
}

void tst_LinkLayers::bridgeDeclarations()
{
    QFETCH(QByteArray, header);
    QFETCH(QStringList, expected);
    QCOMPARE(declaredFunctions(header), expected);
}

// Small trees of sources compiled into objects in a temporary folder,
// checked the way the library's objects are. The bridge header of a tree is
// its core/Accessors.h.
void tst_LinkLayers::fixtureLinks_data()
{
    using Files = QMap<QString, QByteArray>;
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("expected");
    const QByteArray bridge("void Beep();\nint CountBeeps(int since);\n");
    QTest::newRow("a call into a higher folder")
        << Files{{"core/Lower.cpp", "int shellThing();\nint lower() { return shellThing(); }\n"},
                 {"shell/Thing.cpp", "int shellThing() { return 1; }\n"}}
        << QStringList{"core/Lower.cpp: shellThing() (defined in shell/Thing.cpp)"};
    QTest::newRow("a call downward")
        << Files{{"core/Lower.cpp", "int lower() { return 2; }\n"},
                 {"shell/Thing.cpp", "int lower();\nint shellThing() { return lower(); }\n"}}
        << QStringList{};
    QTest::newRow("the accessor bridge")
        << Files{{"core/Accessors.h", bridge},
                 {"core/Lower.cpp", "#include \"Accessors.h\"\nint lower() { Beep(); return CountBeeps(3); }\n"},
                 {"shell/Accessors.cpp", "#include \"../core/Accessors.h\"\nvoid Beep() {}\n"
                                         "int CountBeeps(int since) { return since; }\n"}}
        << QStringList{};
    QTest::newRow("a bridge function defined above the shell")
        << Files{{"core/Accessors.h", bridge},
                 {"core/Lower.cpp", "#include \"Accessors.h\"\nvoid lower() { Beep(); }\n"},
                 {"commands/Accessors.cpp", "#include \"../core/Accessors.h\"\nvoid Beep() {}\n"}}
        << QStringList{"core/Lower.cpp: Beep() (defined in commands/Accessors.cpp)"};
    QTest::newRow("a member in a namespace is no bridge")
        << Files{{"core/Accessors.h", bridge},
                 {"core/Lower.cpp", "namespace ns { void Beep(); }\nvoid lower() { ns::Beep(); }\n"},
                 {"shell/Beeps.cpp", "namespace ns { void Beep() {} }\n"}}
        << QStringList{"core/Lower.cpp: ns::Beep() (defined in shell/Beeps.cpp)"};
    QTest::newRow("members of a class defined in two folders")
        << Files{{"shell/App.h", "struct App { void lookUp(); void Edit_Copy(); };\n"},
                 {"shell/App.cpp", "#include \"App.h\"\nvoid App::lookUp() {}\n"},
                 {"commands/AppCommands.cpp", "#include \"../shell/App.h\"\nvoid App::Edit_Copy() {}\n"},
                 {"plot/canvas/Canvas.cpp",
                  "#include \"../../shell/App.h\"\nvoid popup(App &a) { a.lookUp(); a.Edit_Copy(); }\n"}}
        << QStringList{"plot/canvas/Canvas.cpp: App::Edit_Copy() (defined in commands/AppCommands.cpp)"};
    QTest::newRow("a sub-folder by its own rank")
        << Files{{"plot/canvas/Canvas.cpp", "void axisDialog();\nvoid canvasBits() {}\n"
                                            "void click() { axisDialog(); }\n"},
                 {"plot/build/Dialogs.cpp", "void canvasBits();\nvoid axisDialog() { canvasBits(); }\n"}}
        << QStringList{"plot/canvas/Canvas.cpp: axisDialog() (defined in plot/build/Dialogs.cpp)"};
    QTest::newRow("a variable of a higher folder")
        << Files{{"core/Lower.cpp", "extern int windowCount;\nint lower() { return windowCount; }\n"},
                 {"data/Windows.cpp", "int windowCount = 4;\n"}}
        << QStringList{"core/Lower.cpp: windowCount (defined in data/Windows.cpp)"};
    QTest::newRow("also defined in a lower folder")
        << Files{{"shell/User.cpp", "int helper(int);\nint user() { return helper(1); }\n"},
                 {"core/Weak.cpp", "__attribute__((weak)) int helper(int x) { return x; }\n"},
                 {"commands/Weak.cpp", "__attribute__((weak)) int helper(int x) { return x + 1; }\n"}}
        << QStringList{};
    QTest::newRow("the lowest of higher definers named")
        << Files{{"core/User.cpp", "int helper(int);\nint user() { return helper(1); }\n"},
                 {"commands/Weak.cpp", "__attribute__((weak)) int helper(int x) { return x; }\n"},
                 {"data/Weak.cpp", "__attribute__((weak)) int helper(int x) { return x + 1; }\n"}}
        << QStringList{"core/User.cpp: helper(int) (defined in data/Weak.cpp)"};
    QTest::newRow("each use of each file")
        << Files{{"core/B.cpp", "void up1();\nvoid up2();\nvoid b() { up2(); up1(); }\n"},
                 {"core/A.cpp", "void up1();\nvoid a() { up1(); }\n"},
                 {"prefs/Up.cpp", "void up1() {}\nvoid up2() {}\n"}}
        << QStringList{"core/A.cpp: up1() (defined in prefs/Up.cpp)", "core/B.cpp: up1() (defined in prefs/Up.cpp)",
                       "core/B.cpp: up2() (defined in prefs/Up.cpp)"};
    QTest::newRow("a file outside every folder stands above them")
        << Files{{"main.cpp", "void run();\nint main() { run(); }\n"}, {"commands/Run.cpp", "void run() {}\n"}}
        << QStringList{};
}

void tst_LinkLayers::fixtureLinks()
{
    using Files = QMap<QString, QByteArray>;
    QFETCH(Files, files);
    QFETCH(QStringList, expected);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const QDir sources(tree.filePath(QStringLiteral("src")));
    const QDir objects(tree.filePath(QStringLiteral("objects")));
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = sources.filePath(it.key());
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile source(path);
        QVERIFY(source.open(QIODevice::WriteOnly));
        QCOMPARE(source.write(it.value()), qint64(it.value().size()));
    }
    QVector<ObjectSymbols> compiled;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".cpp")))
            continue;
        const QString object = objects.filePath(it.key() + QLatin1String(".o"));
        QVERIFY(QDir().mkpath(QFileInfo(object).path()));
        QProcess compiler;
        compiler.start(QStringLiteral(MP_CXX_COMPILER), {QStringLiteral("-std=c++17"), QStringLiteral("-c"),
                                                         sources.filePath(it.key()), QStringLiteral("-o"), object});
        QVERIFY(compiler.waitForFinished(60000));
        QVERIFY2(compiler.exitStatus() == QProcess::NormalExit && compiler.exitCode() == 0,
                 compiler.readAllStandardError().constData());
        ObjectSymbols symbols;
        symbols.source = sourceOfObject(objects.relativeFilePath(object), {});
        QString error;
        QVERIFY2(readObjectSymbols(object, &symbols, &error), qPrintable(error));
        QVERIFY(!symbols.defined.isEmpty());
        compiled << symbols;
    }
    const QStringList bridge = declaredFunctions(files.value(QStringLiteral("core/Accessors.h")));
    int bridgeUses = 0;
    QCOMPARE(described(upwardUses(compiled, bridge, &bridgeUses)), expected);
}

void tst_LinkLayers::everyObjectHasALayer()
{
    // moc's output of every folder is compiled as one object; what it defines
    // counts as no folder's, and its own uses are not checked.
    const QString mocs = QStringLiteral("marigoldplot_lib_autogen/mocs_compilation.cpp");
    QStringList strays;
    for (const ObjectSymbols &object : library().objects)
        if (rankOf(object.source) < 0 && object.source != mocs)
            strays << object.source;
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QLatin1Char('\n'))));
}

void tst_LinkLayers::folderLinksOnlyLowerFolders_data()
{
    QTest::addColumn<QString>("folder");
    for (const char *layer : layers)
        QTest::newRow(layer) << QString::fromLatin1(layer);
}

void tst_LinkLayers::folderLinksOnlyLowerFolders()
{
    QFETCH(QString, folder);
    const int rank = rankOf(folder + QLatin1String("/x"));
    int objects = 0;
    for (const ObjectSymbols &object : library().objects)
        objects += rankOf(object.source) == rank;
    QVERIFY2(objects > 0, qPrintable(folder));
    QVector<UpwardUse> own;
    for (const UpwardUse &use : library().uses)
        if (rankOf(use.source) == rank)
            own << use;
    // One line a use: the failure message itself is cut short.
    for (const QString &line : described(own))
        qWarning("%s", qPrintable(line));
    QVERIFY2(own.isEmpty(), qPrintable(QStringLiteral("%1 upward uses, listed above").arg(own.size())));
}

QTEST_APPLESS_MAIN(tst_LinkLayers)
#include "tst_linklayers.moc"
