#include "LayerOrder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// Each source folder includes only its own folder and the folders built
// before it; it reaches upward through a hook the upper folder installs at
// start-up, never by including the upper folder's headers. Test support
// code that mirrors a folder obeys the same order, so that the tests of a
// folder build on that folder and those below it.
class tst_IncludeLayers : public QObject
{
    Q_OBJECT
private slots:
    void layersAreOrdered();
    void scanner_data();
    void scanner();
    void treeScan_data();
    void treeScan();
    void everySourceFolderHasALayer();
    void folderIncludesOnlyLowerFolders_data();
    void folderIncludesOnlyLowerFolders();
};

namespace
{

using layerorder::layers;
using layerorder::rankOf;

// Every kind of file that holds includes: sources, headers, the included
// tables and the grammars bison turns into sources.
const QStringList &sourcePatterns()
{
    static const QStringList patterns{QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.inc"),
                                      QStringLiteral("*.y")};
    return patterns;
}

// What an include names, below src/: a path from src/ as written, or, for
// the quoted form, one relative to the including file when that is what it
// names (the angle-bracket form searches the include folders only).
QString includedPath(const QString &file, const QString &include, bool quoted, const QDir &sources)
{
    if (!quoted || sources.exists(include) || !include.contains(QLatin1Char('/')))
        return QDir::cleanPath(include);
    const QString relative = QDir::cleanPath(QFileInfo(file).path() + QLatin1Char('/') + include);
    return sources.exists(relative) ? relative : QDir::cleanPath(include);
}

// The includes of a file (its path below src/, or below tests/ for test
// support) that name a folder above the file's own.
QStringList upwardIncludes(const QString &file, const QByteArray &text, const QDir &sources)
{
    QStringList found;
    const int own = rankOf(file);
    if (own < 0)
        return found;
    // Both forms: a project header named in angle brackets is found through
    // the same include folders as a quoted one.
    static const QRegularExpression include(
        QStringLiteral(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re"));
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = include.match(QString::fromUtf8(lines.at(i)));
        if (!match.hasMatch())
            continue;
        const bool quoted = match.capturedLength(1) > 0;
        const QString target = includedPath(file, match.captured(quoted ? 1 : 2), quoted, sources);
        if (rankOf(target) > own)
            found << QStringLiteral("%1:%2 includes %3").arg(file).arg(i + 1).arg(target);
    }
    return found;
}

QStringList upwardIncludesBelow(const QDir &root, const QString &folder, const QDir &sources,
                                bool supportOnly, int *files)
{
    QStringList found;
    QDirIterator it(root.filePath(folder), sourcePatterns(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = root.relativeFilePath(path);
        // Only the folder's own files: a sub-folder with a layer of its own is checked by that layer.
        if (rankOf(relative) != rankOf(folder + QLatin1String("/x")))
            continue;
        if (supportOnly && QFileInfo(path).fileName().startsWith(QLatin1String("tst_")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << path + QLatin1String(": unreadable");
            continue;
        }
        found << upwardIncludes(relative, file.readAll(), sources);
        ++*files;
    }
    return found;
}

} // namespace

void tst_IncludeLayers::layersAreOrdered()
{
    QSet<QString> seen;
    for (const char *layer : layers) {
        const QString folder = QLatin1String(layer);
        QVERIFY2(!seen.contains(folder), layer);
        seen.insert(folder);
    }
}

void tst_IncludeLayers::scanner_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("upward");
    QTest::newRow("core reaching the shell")
        << "core/NumberText.cpp" << QByteArray("#include \"shell/MPApplication.h\"\n") << 1;
    QTest::newRow("core reaching the commands")
        << "core/Accessors.cpp" << QByteArray("#include \"commands/LayerHooks.h\"\n") << 1;
    QTest::newRow("a header too") << "resources/MiscStrings.h"
                                  << QByteArray("#include <QString>\n#include \"core/NumberFormat.h\"\n")
                                  << 1;
    QTest::newRow("resources below core")
        << "core/Accessors.h"
        << QByteArray("#include \"resources/MiscStrings.h\"\n#include \"core/MPDefs.h\"\n") << 0;
    QTest::newRow("indented and spaced directive")
        << "core/X.cpp" << QByteArray("  #  include \"import/TextImport.h\"\n") << 1;
    QTest::newRow("downward is fine")
        << "data/window/DataWindow.cpp"
        << QByteArray("#include \"core/Accessors.h\"\n#include \"shell/WindowBase.h\"\n") << 0;
    QTest::newRow("plot folders by their own rank")
        << "plot/build/GalleryPlot.cpp"
        << QByteArray("#include \"plot/settings/PlotSettings.h\"\n#include \"plot/windows/PlotWindow.h\"\n")
        << 1;
    QTest::newRow("a relative include names its folder")
        << "data/window/DataWindow.cpp" << QByteArray("#include \"../../commands/LayerHooks.h\"\n") << 1;
    QTest::newRow("a sibling relative include is its own folder")
        << "data/window/DataWindow.cpp" << QByteArray("#include \"../grid/DataTableView.h\"\n") << 0;
    QTest::newRow("system and local headers are no folder")
        << "core/X.cpp" << QByteArray("#include <QWidget>\n#include \"ui_X.h\"\n") << 0;
    QTest::newRow("a comment is no include")
        << "core/X.cpp" << QByteArray("// #include \"shell/MPApplication.h\"\n") << 0;
    QTest::newRow("test support of data reaching the commands")
        << "data/window/WindowFixtures.h" << QByteArray("#include \"commands/LayerHooks.h\"\n") << 1;
    QTest::newRow("angle brackets and quotes on one file")
        << "core/NumberText.cpp"
        << QByteArray(
               "#include <shell/Messages.h>\n#include <core/Accessors.h>\n#include \"plot/canvas/Plot.h\"\n")
        << 2;
    QTest::newRow("angle brackets are never relative")
        << "data/window/DataWindow.cpp" << QByteArray("#include <../grid/DataTableView.h>\n") << 0;
}

void tst_IncludeLayers::scanner()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(int, upward);
    const QDir sources(QStringLiteral(MP_SOURCE_DIR));
    QCOMPARE(upwardIncludes(file, text, sources).size(), upward);
}

// A small source tree of one file, scanned the way the real tree is.
void tst_IncludeLayers::treeScan_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("angle-bracket project header")
        << "core/NumberText.cpp" << QByteArray("#include <QString>\n#include <commands/LayerHooks.h>\n")
        << QStringList{"core/NumberText.cpp:2 includes commands/LayerHooks.h"};
    QTest::newRow("included table") << "core/NumberTable.inc"
                                    << QByteArray("// rows\n#include \"shell/MPApplication.h\"\n")
                                    << QStringList{"core/NumberTable.inc:2 includes shell/MPApplication.h"};
    QTest::newRow("grammar prologue")
        << "formula/Grammar.y"
        << QByteArray("%{\n#include \"formula/FormulaLexer.h\"\n#include <plot/windows/PlotWindow.h>\n%}\n")
        << QStringList{"formula/Grammar.y:3 includes plot/windows/PlotWindow.h"};
    QTest::newRow("header in a sub-folder")
        << "data/grid/Cells.h"
        << QByteArray("#include <data/window/DataWindow.h>\n#include <import/TextImport.h>\n")
        << QStringList{"data/grid/Cells.h:2 includes import/TextImport.h"};
    QTest::newRow("system and lower headers in angle brackets")
        << "shell/Window.cpp"
        << QByteArray("#include <cmath>\n#include <QtWidgets/QWidget>\n#include <core/Accessors.h>\n")
        << QStringList{};
}

void tst_IncludeLayers::treeScan()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, expected);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const QDir sources(tree.path());
    const QString path = sources.filePath(file);
    QVERIFY(sources.mkpath(QFileInfo(path).path()));
    QFile source(path);
    QVERIFY(source.open(QIODevice::WriteOnly));
    QCOMPARE(source.write(text), qint64(text.size()));
    source.close();
    const int rank = rankOf(file);
    QVERIFY(rank >= 0);
    int files = 0;
    QCOMPARE(upwardIncludesBelow(sources, QLatin1String(layers[rank]), sources, false, &files), expected);
    QCOMPARE(files, 1);
}

void tst_IncludeLayers::everySourceFolderHasALayer()
{
    const QDir sources(QStringLiteral(MP_SOURCE_DIR));
    QStringList strays;
    QDirIterator it(sources.path(), sourcePatterns(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = sources.relativeFilePath(it.next());
        // The program's main() stands above every folder.
        if (relative.contains(QLatin1Char('/')) && rankOf(relative) < 0)
            strays << relative;
    }
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QLatin1Char('\n'))));
}

void tst_IncludeLayers::folderIncludesOnlyLowerFolders_data()
{
    QTest::addColumn<QString>("folder");
    for (const char *layer : layers)
        QTest::newRow(layer) << QString::fromLatin1(layer);
}

void tst_IncludeLayers::folderIncludesOnlyLowerFolders()
{
    QFETCH(QString, folder);
    const QDir sources(QStringLiteral(MP_SOURCE_DIR));
    QVERIFY2(sources.exists(folder), qPrintable(folder));
    int files = 0;
    QStringList found = upwardIncludesBelow(sources, folder, sources, false, &files);
    QVERIFY(files > 0);
    // Fixtures and fuzzing bodies under tests/<folder>/ serve that folder's
    // tests and stand where it stands; a tst_ file may include what it tests.
    const QDir tests(QStringLiteral(MP_TESTS_DIR));
    if (tests.exists(folder))
        found << upwardIncludesBelow(tests, folder, sources, true, &files);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_APPLESS_MAIN(tst_IncludeLayers)
#include "tst_includelayers.moc"
