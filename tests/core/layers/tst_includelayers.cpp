#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Each source folder includes only its own folder and the folders built
// before it; it reaches upward through a declared callback or the accessor
// bridge, never by including the upper folder's headers.
class tst_IncludeLayers : public QObject
{
    Q_OBJECT
private slots:
    void scanner_data();
    void scanner();
    void folderIncludesOnlyLowerFolders_data();
    void folderIncludesOnlyLowerFolders();
};

namespace
{

struct Layer {
    const char *folder;
    int rank;
};

// The order of building. Core utilities and the resource tables form the
// bottom together: the accessors hand out resource strings.
const Layer layers[] = {
    {"core", 1},          {"resources", 1},    {"data", 3},          {"formula", 4},
    {"app", 5},           {"richtext", 6},     {"plot/settings", 7}, {"plot/objects", 8},
    {"plot/picture", 9},  {"plot/canvas", 10}, {"plot/build", 11},   {"widgets", 12},
    {"plot/windows", 13}, {"docfiles", 14},    {"curvefit", 15},     {"statistics", 16},
    {"plotscript", 17},   {"formulaui", 18},   {"dialogs/plot", 19}, {"dialogs/data", 20},
    {"import", 21},       {"legacy", 22},      {"prefs", 23},
};

// The one file through which the lowest folders reach the application object.
const char bridgeFile[] = "core/Accessors.cpp";

// Folders that still include upper folders directly; they are checked once
// their upward reaches go through callbacks or accessors. The label editor of
// richtext is built from the pickers, which stand above it in the order.
const char *const foldersStillReachingUp[] = {"app",        "data",     "formula",    "plot/settings", "plot/windows",
                                              "plot/build", "docfiles", "plotscript", "richtext"};

// The layer of a path below src/, or null when it names no layer folder.
const Layer *layerOf(const QString &path)
{
    const Layer *found = nullptr;
    for (const Layer &layer : layers) {
        const QString folder = QLatin1String(layer.folder);
        if (path.startsWith(folder + QLatin1Char('/')) &&
            (found == nullptr || folder.size() > int(qstrlen(found->folder))))
            found = &layer;
    }
    return found;
}

// The includes of a file (its path below src/) that name a folder above the file's own.
QStringList upwardIncludes(const QString &file, const QByteArray &text)
{
    QStringList found;
    const Layer *own = layerOf(file);
    if (own == nullptr || file == QLatin1String(bridgeFile))
        return found;
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = include.match(QString::fromUtf8(lines.at(i)));
        if (!match.hasMatch())
            continue;
        const Layer *target = layerOf(match.captured(1));
        if (target != nullptr && target->rank > own->rank)
            found << QStringLiteral("%1:%2 includes %3").arg(file).arg(i + 1).arg(match.captured(1));
    }
    return found;
}

} // namespace

void tst_IncludeLayers::scanner_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("upward");
    QTest::newRow("core reaching the shell")
        << "core/NumberText.cpp" << QByteArray("#include \"app/MPApplication.h\"\n") << 1;
    QTest::newRow("the bridge may") << "core/Accessors.cpp"
                                    << QByteArray("#include \"app/MPApplication.h\"\n") << 0;
    QTest::newRow("a header too") << "resources/MiscStrings.h"
                                  << QByteArray(
                                         "#include <QString>\n#include \"data/columns/NumberFormat.h\"\n")
                                  << 1;
    QTest::newRow("core and resources share the bottom")
        << "core/Accessors.h"
        << QByteArray("#include \"resources/MiscStrings.h\"\n#include \"core/MPDefs.h\"\n") << 0;
    QTest::newRow("indented and spaced directive")
        << "core/X.cpp" << QByteArray("  #  include \"import/TextCodecList.h\"\n") << 1;
    QTest::newRow("downward is fine")
        << "data/window/DataWindow.cpp"
        << QByteArray("#include \"core/Accessors.h\"\n#include \"resources/MiscStrings.h\"\n") << 0;
    QTest::newRow("plot folders by their own rank")
        << "plot/build/GalleryPlot.cpp"
        << QByteArray("#include \"plot/settings/PlotSettings.h\"\n#include \"plot/windows/PlotWindow.h\"\n")
        << 1;
    QTest::newRow("system and local headers are no folder")
        << "core/X.cpp" << QByteArray("#include <QWidget>\n#include \"ui_X.h\"\n") << 0;
    QTest::newRow("a comment is no include")
        << "core/X.cpp" << QByteArray("// #include \"app/MPApplication.h\"\n") << 0;
}

void tst_IncludeLayers::scanner()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(int, upward);
    QCOMPARE(upwardIncludes(file, text).size(), upward);
}

void tst_IncludeLayers::folderIncludesOnlyLowerFolders_data()
{
    QTest::addColumn<QString>("folder");
    for (const Layer &layer : layers)
        QTest::newRow(layer.folder) << QString::fromLatin1(layer.folder);
}

void tst_IncludeLayers::folderIncludesOnlyLowerFolders()
{
    QFETCH(QString, folder);
    for (const char *pending : foldersStillReachingUp)
        if (folder == QLatin1String(pending))
            QSKIP("still includes upper folders directly");
    const QDir sources(QStringLiteral(MP_SOURCE_DIR));
    if (!sources.exists(folder))
        QSKIP("not built yet");

    int files = 0;
    QStringList found;
    QDirIterator it(sources.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        found << upwardIncludes(sources.relativeFilePath(file.fileName()), file.readAll());
        ++files;
    }
    QVERIFY(files > 0);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_APPLESS_MAIN(tst_IncludeLayers)
#include "tst_includelayers.moc"
