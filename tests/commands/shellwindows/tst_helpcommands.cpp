/*
 * Runs the help commands, menu actions and Help buttons and checks the outcome: the address handed
 * to the desktop, the message shown, or the page in the built-in viewer. Some tests use a
 * temporary tree of tiny pages made by initTestCase, others the help folder of the build tree.
 * Each test that needs help paths first writes them into the application's shared file settings,
 * and cleanup puts the settings back afterwards. The objects that catch addresses and messages
 * must exist before the command runs, because they record what happens during it.
 */
#include "shell/FileSettings.h"
#include "shell/MenuActionIds.h"
#include "shell/MessageCatcher.h"
#include "commands/HelpOpening.h"
#include "curvefit/GeneralFitDialog.h"
#include "dialogs/plot/PlotSelectionDialog.h"
#include "formulaui/FormulaEntry.h"
#include "import/TextInputFormatDialog.h"
#include "plot/canvas/PlotSelection.h"
#include "plot/settings/PlotSettings.h"
#include "shell/WindowLookup.h"
#include "commands/UrlCatcher.h"
#include "widgets/HelpViewer.h"
#include "support/MPTestMain.h"

#include <QAction>
#include <QDesktopServices>
#include <QTextBrowser>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

// The Help commands open only installed help pages and the manual, as file
// addresses, and the web site only by an http(s) address. Opening is caught
// by URL handlers, so no browser starts.
class TestHelpCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void opens_data();
    void opens();
    void webSite_data();
    void webSite();
    void shippedPages_data();
    void shippedPages();
    void shippedPagesLinkOnlyWhatShips_data();
    void shippedPagesLinkOnlyWhatShips();
    void unopenedPageShowsInTheProgram_data();
    void unopenedPageShowsInTheProgram();
    void unopenedManualIsNamed();
    void helpButtonsOpenTheirPage_data();
    void helpButtonsOpenTheirPage();

private:
    QTemporaryDir folder;
    // Copied once in initTestCase, before a test writes to the settings, and assigned back by
    // cleanup.
    FileSettings saved;
    // Holds no trailing slash, so the page paths added to it begin with one.
    QString help;
    QString data;
};

namespace {
MPApplication *app() { return MPApplication::instance(); }

// A failed open marks the test as failed but returns only from this helper, so the caller goes on
// with its next line. The file is closed, and its text written out, when the local QFile goes.
void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

using Command = void (MPApplication::*)();

// The shipped help of the build tree, as the program's settings name it.
void useShippedHelp(FileSettings &settings)
{
    const QString share = QStringLiteral(MP_BUILD_SHARE_DIR);
    settings.helpFolder = share + QStringLiteral("/help");
    // No separator is put between the folder and the string, so both strings taken from the
    // program have to bring their own leading slash.
    settings.tutorialPage = settings.helpFolder + app()->getMiscString(MiscStrings::Misc892);
    settings.manualPath = share + app()->getMiscString(MiscStrings::Misc891);
}

// A desktop that cannot open a page: at once, or after the opener started.
struct FailingOpener {
    // Each address asked for, in order, whichever way the opening then fails.
    QList<QUrl> urls;
    // With later false the opener returns false, a refusal at once. With later true it returns
    // true, as if a program had started, and reports the failure through the callback 20 ms
    // afterwards.
    explicit FailingOpener(bool later)
    {
        setHelpOpener([this, later](const QUrl &url, const std::function<void()> &failed) {
            urls << url;
            if (!later)
                return false;
            // The timer keeps its own copy of the callback, since the reference may be gone when
            // it fires. It fires only from a running event loop, so a test of the late failure has
            // to wait in one.
            QTimer::singleShot(20, failed);
            return true;
        });
    }
    // The installed lambda points to this object, so it has to be taken out before the object
    // goes, also when a failed check leaves the test early.
    ~FailingOpener() { setHelpOpener(nullptr); }
    // A copy would remove the opener in its destructor while the first object still counted on it.
    FailingOpener(const FailingOpener &) = delete;
    FailingOpener &operator=(const FailingOpener &) = delete;
};

// Gives an empty string when the file cannot be read or has no title, so a caller that compares
// titles first checks that the expected one is not empty.
QString pageTitle(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("<title>([^<]*)</title>")).match(QString::fromUtf8(file.readAll()));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// The first picture and the first link to another page of a page.
QString firstOf(const QString &path, const char *attribute)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The closing quote must follow the extension directly. For href, "../index.htm" is taken,
    // while "style.css", "#top" and "page.htm#part" are passed over and the search goes on to the
    // next one.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("%1=\"([^\"#]+\\.(?:png|htm))\"").arg(QLatin1String(attribute)))
            .match(QString::fromUtf8(file.readAll()));
    return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

// QFETCH and addColumn need the type known to Qt's meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Command)

// Calls the body with a window that has a Help button, alive while it runs.
using WithHelpButton = std::function<void(const std::function<void(QWidget &)> &body)>;
Q_DECLARE_METATYPE(WithHelpButton)

void TestHelpCommands::initTestCase()
{
    // A failed check in initTestCase makes QtTest skip the test functions, so none of them runs on
    // a half-made tree.
    QVERIFY(folder.isValid());
    saved = app()->fileSettings();
    // The program's data folder, with spaces, holding the help folder and the manual.
    data = folder.filePath(QStringLiteral("share dir/marigold plot"));
    help = data + QStringLiteral("/help");
    // Opening a file for writing does not create its folder, so the folders come first. The empty
    // entry stands for the help folder itself, and mkpath makes the missing parents too.
    for (const char *sub : {"", "/wkfentry", "/filemenu", "/gallery", "/wkcfits"})
        QVERIFY(QDir().mkpath(help + QLatin1String(sub)));
    // run.sh is made as well, so that its refusal in opens cannot come from a missing file.
    for (const char *page : {"/index.htm", "/tutorial.htm", "/wkfentry/idh_formulasyntax.htm",
                             "/filemenu/special_format_examples.htm", "/gallery/variable_selection_dialog.htm",
                             "/wkcfits/curve_fit_definition_dialog.htm", "/run.sh"})
        writeFile(help + QLatin1String(page));
    writeFile(data + QStringLiteral("/Manual.pdf"));
    // A real page above the data folder: the rows that point to it must be refused for its place,
    // not because it is absent.
    writeFile(folder.filePath(QStringLiteral("outside.htm")));
    // The link's own path lies in the help folder but its target does not, so a check of the path
    // text alone would let it pass.
    QVERIFY(QFile::link(folder.filePath(QStringLiteral("outside.htm")), help + QStringLiteral("/linked.htm")));
}

void TestHelpCommands::cleanup()
{
    // QtTest calls this after each data row, also after a failed one, so a row does not see the
    // paths set by the row before.
    app()->fileSettings() = saved;
}

// Each row gives the three path settings and the file that must open. The files are those made by
// initTestCase, so a new row for a page that opens needs its page added there.
void TestHelpCommands::opens_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("helpFolder");
    QTest::addColumn<QString>("tutorial");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<QString>("opened"); // empty: refused with a message
    const QString h = folder.filePath(QStringLiteral("share dir/marigold plot/help"));
    const QString d = folder.filePath(QStringLiteral("share dir/marigold plot"));
    const QString none;
    QTest::newRow("help index") << Command(&MPApplication::Help_OpenHelp) << h << none << none << h + "/index.htm";
    // The help folder is set one level too high, to the data folder, which exists but has no
    // index.htm.
    QTest::newRow("help index missing") << Command(&MPApplication::Help_OpenHelp) << d << none << none << none;
    QTest::newRow("help folder unset") << Command(&MPApplication::Help_OpenHelp) << none << none << none << none;
    QTest::newRow("tutorial") << Command(&MPApplication::Help_Tutorial) << h << h + "/tutorial.htm" << none
                              << h + "/tutorial.htm";
    QTest::newRow("tutorial missing") << Command(&MPApplication::Help_Tutorial) << h << h + "/gone.htm" << none
                                      << none;
    QTest::newRow("tutorial outside the program's folders")
        << Command(&MPApplication::Help_Tutorial) << h << folder.filePath("outside.htm") << none << none;
    QTest::newRow("tutorial through a link that leaves the folder")
        << Command(&MPApplication::Help_Tutorial) << h << h + "/linked.htm" << none << none;
    // The text begins with the help folder, yet three steps up from "share dir/marigold plot/help"
    // lead to the temporary folder, where outside.htm does exist.
    QTest::newRow("tutorial climbing out") << Command(&MPApplication::Help_Tutorial) << h
                                           << h + "/../../../outside.htm" << none << none;
    // The manual lies in the parent of the help folder, so that place has to be accepted as well
    // as the help folder.
    QTest::newRow("manual beside the help") << Command(&MPApplication::Help_Manual) << h << none << d + "/Manual.pdf"
                                            << d + "/Manual.pdf";
    QTest::newRow("manual of another kind") << Command(&MPApplication::Help_Manual) << h << none << h + "/run.sh"
                                            << none;
    QTest::newRow("manual unset") << Command(&MPApplication::Help_Manual) << h << none << none << none;
    // The last four rows leave tutorial and manual empty: these commands must find their page from
    // the help folder alone.
    QTest::newRow("formula entry page") << Command(&MPApplication::Help_FormulaEntry) << h << none << none
                                        << h + "/wkfentry/idh_formulasyntax.htm";
    QTest::newRow("special format page") << Command(&MPApplication::Help_TextSpecialFormat) << h << none << none
                                         << h + "/filemenu/special_format_examples.htm";
    QTest::newRow("variable selection page") << Command(&MPApplication::Help_VariableSelection) << h << none << none
                                             << h + "/gallery/variable_selection_dialog.htm";
    QTest::newRow("general fit page") << Command(&MPApplication::Help_GenFitHelp) << h << none << none
                                      << h + "/wkcfits/curve_fit_definition_dialog.htm";
}

void TestHelpCommands::opens()
{
    QFETCH(Command, command);
    QFETCH(QString, opened);
    // A reference to the application's own settings, so the assignments below take effect at once
    // for the command.
    FileSettings &settings = app()->fileSettings();
    QFETCH(QString, helpFolder);
    settings.helpFolder = helpFolder;
    QFETCH(QString, tutorial);
    QFETCH(QString, manual);
    settings.tutorialPage = tutorial;
    settings.manualPath = manual;
    // Both catchers are made before the command runs and removed at the end of the row.
    UrlCatcher urls;
    MessageCatcher messages;
    (app()->*command)();
    // A refusal means no address at all and exactly one message. The return ends this row only.
    if (opened.isEmpty()) {
        QVERIFY(urls.urls.isEmpty());
        QCOMPARE(messages.texts.size(), 1);
        return;
    }
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(urls.urls.size(), 1);
    const QUrl url = urls.urls.first();
    QVERIFY(url.isLocalFile());
    QVERIFY(url.isValid());
    // The command must pass on the resolved path, so the expected one is resolved too. Otherwise a
    // temporary folder reached through a link would make equal files compare as different.
    QCOMPARE(url.toLocalFile(), QFileInfo(opened).canonicalFilePath());
}

void TestHelpCommands::webSite_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("web");
    QTest::newRow("https") << "https://marigoldplot.org" << true;
    QTest::newRow("http with a path") << "http://example.org/help/index.htm" << true;
    // Schemes do not depend on letter case, so this address counts as a web address like its
    // lower-case form.
    QTest::newRow("upper-case scheme") << "HTTPS://example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.org" << false;
    // A web scheme alone is not enough: without a host the address is refused.
    QTest::newRow("no host") << "https://" << false;
    QTest::newRow("a bare path") << "/usr/bin/env" << false;
    QTest::newRow("empty") << "" << false;
}

void TestHelpCommands::webSite()
{
    QFETCH(QString, address);
    // Only this check uses the row. The menu action below is the same for each row and must give
    // exactly one address and no message.
    QTEST(MPApplication::isWebAddress(address), "web");
    // The program's own address opens in the browser.
    UrlCatcher urls;
    MessageCatcher messages;
    app()->getMenuItemAction(MenuActionIds::WebSite)->trigger();
    QCOMPARE(urls.urls, QList<QUrl>{QUrl(app()->getMiscString(MiscStrings::Misc894))});
    QVERIFY(messages.texts.isEmpty());
}

// The help folder the build makes, where the program run from the build tree
// looks for it: every Help command and help button opens a page that is there.
void TestHelpCommands::shippedPages_data()
{
    // The page is given relative to the share folder, not to the help folder, because the manual
    // lies beside the help.
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("page");
    QTest::newRow("Help") << Command(&MPApplication::Help_OpenHelp) << "help/index.htm";
    QTest::newRow("Tutorial") << Command(&MPApplication::Help_Tutorial)
                              << "help/tutorials/guidedtr/guided_tour_overview.htm";
    QTest::newRow("Manual") << Command(&MPApplication::Help_Manual) << "Manuals/Marigoldplot Manual.pdf";
    QTest::newRow("Formula Entry") << Command(&MPApplication::Help_FormulaEntry)
                                   << "help/wkfentry/idh_formulasyntax.htm";
    QTest::newRow("text format") << Command(&MPApplication::Help_TextSpecialFormat)
                                 << "help/filemenu/special_format_examples.htm";
    QTest::newRow("plot selection") << Command(&MPApplication::Help_VariableSelection)
                                    << "help/gallery/variable_selection_dialog.htm";
    QTest::newRow("general fit") << Command(&MPApplication::Help_GenFitHelp)
                                 << "help/wkcfits/curve_fit_definition_dialog.htm";
}

void TestHelpCommands::shippedPages()
{
    QFETCH(Command, command);
    QFETCH(QString, page);
    const QString share = QStringLiteral(MP_BUILD_SHARE_DIR);
    // The program's own folder settings, as the program computes them from
    // where it runs, name this folder.
    QCOMPARE(QDir(QStringLiteral(MP_PROGRAM_DIR) + QStringLiteral("/../share/marigoldplot")).absolutePath(),
             QDir(share).absolutePath());
    // Set for each row anew, since cleanup has put the start-up settings back after the row
    // before.
    FileSettings &settings = app()->fileSettings();
    settings.helpFolder = share + QStringLiteral("/help");
    settings.tutorialPage = settings.helpFolder + app()->getMiscString(MiscStrings::Misc892);
    settings.manualPath = share + app()->getMiscString(MiscStrings::Misc891);
    UrlCatcher urls;
    MessageCatcher messages;
    (app()->*command)();
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(urls.urls.size(), 1);
    const QString opened = urls.urls.first().toLocalFile();
    // canonicalFilePath is empty for a file that does not exist, so a page missing from the build
    // cannot pass both this comparison and the opening below.
    QCOMPARE(opened, QFileInfo(share + QLatin1Char('/') + page).canonicalFilePath());
    QFile file(opened);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    if (page.endsWith(QLatin1String(".pdf"))) {
        // A PDF file begins with this mark, so a text or an error page saved under the manual's
        // name is found out.
        QVERIFY(content.startsWith("%PDF-"));
        // The manual holds every page and its pictures: far more than an empty document.
        QVERIFY2(content.size() > 100000, qPrintable(QString::number(content.size())));
    } else {
        QVERIFY(content.contains("<h1>"));
    }
}

void TestHelpCommands::shippedPagesLinkOnlyWhatShips_data()
{
    QTest::addColumn<QString>("page");
    QDirIterator pages(QStringLiteral(MP_BUILD_SHARE_DIR) + QStringLiteral("/help"), {QStringLiteral("*.htm")},
                       QDir::Files, QDirIterator::Subdirectories);
    bool any = false;
    while (pages.hasNext()) {
        const QString path = pages.next();
        // The last two parts of the path name the row: ".../help/gallery/a.htm" becomes
        // "gallery/a.htm", and the index becomes "help/index.htm".
        QTest::newRow(qPrintable(path.section(QLatin1Char('/'), -2))) << path;
        any = true;
    }
    // The build copies the help folder: an empty one is a broken build.
    QVERIFY(any);
}

// Every picture and every link of a page names a file of the help folder,
// and every picture is one a program can read.
void TestHelpCommands::shippedPagesLinkOnlyWhatShips()
{
    QFETCH(QString, page);
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // Addresses in a page are relative to the page's own folder, not to the help folder. This
    // local hides the member of the same name.
    const QDir folder = QFileInfo(page).absoluteDir();
    // Resolved like the targets below, so that the two can be compared as text.
    const QString root = QFileInfo(QStringLiteral(MP_BUILD_SHARE_DIR) + QStringLiteral("/help")).canonicalFilePath();
    int references = 0;
    // The part after "#" is left out: "../index.htm#top" gives "../index.htm". A link within the
    // page, "#top", does not match, as at least one character must come before the "#".
    const QRegularExpression reference(QStringLiteral("(src|href)=\"([^\"#]+)"));
    for (auto match = reference.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const QString target = QFileInfo(folder.filePath(m.captured(2))).canonicalFilePath();
        // Empty means that no such file exists. A web address ends here too, since it is looked up
        // as a file in the page's folder.
        QVERIFY2(!target.isEmpty(), qPrintable(m.captured(2)));
        // The added slash keeps a neighbour such as "help-old" from passing as part of "help".
        QVERIFY2(target.startsWith(root + QLatin1Char('/')), qPrintable(target));
        if (m.captured(1) == QLatin1String("src"))
            QVERIFY2(!QImage(target).isNull(), qPrintable(target));
        ++references;
    }
    // Every page links back to the index or to the style sheet.
    QVERIFY(references > 0);
}

// The test functions below may follow the generated code, which needs only the class declaration
// above.
MP_TEST_MAIN(TestHelpCommands)
#include "tst_helpcommands.moc"

void TestHelpCommands::unopenedPageShowsInTheProgram_data()
{
    // The menu id travels as a plain int, which needs no meta-type declaration, and is cast back
    // to IdList before use.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("later");
    for (bool later : {false, true}) {
        const char *when = later ? "fails after starting" : "refuses";
        QTest::addRow("Help, the desktop %s", when) << int(MenuActionIds::HelpContents) << "help/index.htm" << later;
        QTest::addRow("Tutorial, the desktop %s", when)
            << int(MenuActionIds::Tutorial) << "help/tutorials/guidedtr/guided_tour_overview.htm" << later;
    }
}

// Where the desktop cannot open a help page, the Help command shows it in
// the program's own window: the page's title, its pictures, its links.
void TestHelpCommands::unopenedPageShowsInTheProgram()
{
    QFETCH(int, action);
    QFETCH(QString, page);
    QFETCH(bool, later);
    useShippedHelp(app()->fileSettings());
    const QString path = QFileInfo(QStringLiteral(MP_BUILD_SHARE_DIR) + QLatin1Char('/') + page).canonicalFilePath();
    QVERIFY(!path.isEmpty());
    // A viewer left open by an earlier row would satisfy the wait below without the command having
    // done anything.
    if (HelpViewer *old = HelpViewer::current())
        old->close();
    // Carries out a pending deleteLater now, so that current() cannot still give the closed
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FailingOpener opener(later);
    MessageCatcher messages;
    app()->getMenuItemAction(MenuActionIds::IdList(action))->trigger();
    // The desktop is asked first, and once only. The viewer comes after its failure.
    QCOMPARE(opener.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
    // The wait runs the event loop, in which the late failure arrives after its 20 ms. A plain
    // check would come too early for those rows.
    QTRY_VERIFY(HelpViewer::current() && HelpViewer::current()->isVisible());
    HelpViewer *viewer = HelpViewer::current();
    QVERIFY(messages.texts.isEmpty());
    QTextBrowser *browser = viewer->browser();
    QCOMPARE(browser->source(), QUrl::fromLocalFile(path));
    const QString title = pageTitle(path);
    // Without this a page with no title could match an empty window title.
    QVERIFY(!title.isEmpty());
    QCOMPARE(viewer->windowTitle(), title);
    // Its first picture is loaded from the help folder.
    const QString picture = firstOf(path, "src");
    QVERIFY2(!picture.isEmpty(), qPrintable(path));
    // The page names its picture by a relative address, so it is resolved against the page's own
    // address before the document is asked for it.
    const QVariant image =
        browser->document()->resource(QTextDocument::ImageResource, browser->source().resolved(QUrl(picture)));
    QVERIFY2(image.isValid(), qPrintable(picture));
    // The document may hold the picture as an image or as a pixmap, and either one with content
    // will do.
    QVERIFY(!image.value<QImage>().isNull() || !image.value<QPixmap>().isNull());
    // Saves a picture of the viewer when the variable names a folder, with the row's name as the
    // file name, its spaces turned into hyphens. The result of saving does not affect the test.
    if (qEnvironmentVariableIsSet("MP_PICTURE_DIR"))
        viewer->grab().save(QDir(qEnvironmentVariable("MP_PICTURE_DIR"))
                                .filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-') + ".png"));
    // A link to another page opens it in the window, and Back returns.
    const QString link = firstOf(path, "href");
    QVERIFY2(!link.isEmpty(), qPrintable(path));
    const QUrl target = browser->source().resolved(QUrl(link));
    // The signal stands in for a click, so the link's position in the window need not be known. It
    // carries the relative address, which the viewer has to resolve itself.
    emit browser->anchorClicked(QUrl(link));
    QCOMPARE(browser->source(), target);
    QCOMPARE(viewer->windowTitle(), pageTitle(target.toLocalFile()));
    auto *back = viewer->findChild<QToolButton *>(QStringLiteral("helpBack"));
    QVERIFY(back && back->isEnabled());
    back->click();
    QCOMPARE(browser->source(), QUrl::fromLocalFile(path));
    // The desktop opened nothing else meanwhile.
    QCOMPARE(opener.urls.size(), 1);
    viewer->close();
}

// The manual, which no window of the program shows, is named with its place.
void TestHelpCommands::unopenedManualIsNamed()
{
    useShippedHelp(app()->fileSettings());
    // The refusal comes at once, so the message is there when trigger returns and no wait is
    // needed.
    FailingOpener opener(false);
    MessageCatcher messages;
    app()->getMenuItemAction(MenuActionIds::Manual)->trigger();
    QCOMPARE(opener.urls.size(), 1);
    QCOMPARE(messages.texts.size(), 1);
    const QString manual = QFileInfo(app()->fileSettings().manualPath).canonicalFilePath();
    QVERIFY2(messages.texts.first().contains(QDir::toNativeSeparators(manual)), qPrintable(messages.texts.first()));
}

// The Help buttons of the dialogs and the Formula Entry window open their
// own page, as the Help commands of the same name do.
void TestHelpCommands::helpButtonsOpenTheirPage_data()
{
    QTest::addColumn<WithHelpButton>("withWindow");
    QTest::addColumn<QString>("page");
    // The callable takes the body instead of returning a window, because the dialogs of the other
    // rows are locals that live only until it returns.
    QTest::newRow("Formula Entry") << WithHelpButton([](const std::function<void(QWidget &)> &body) {
        // This window belongs to the application, so it is shown and hidden again instead of being
        // built here.
        app()->do_showHideFormulaEntry(true);
        QWidget *entry = GetFormulaEntryWindow();
        QVERIFY(entry);
        body(*entry);
        app()->do_showHideFormulaEntry(false);
    }) << "/wkfentry/idh_formulasyntax.htm";
    QTest::newRow("text input format") << WithHelpButton([](const std::function<void(QWidget &)> &body) {
        // The stream keeps a pointer to the text, so the text is declared first and destroyed
        // last.
        QString text = QStringLiteral("a\tb\n");
        QTextStream stream(&text);
        TextFormatRecord record = app()->getTextFormatRecord();
        TextFileInputFormat dialog(stream, record, nullptr);
        body(dialog);
    }) << "/filemenu/special_format_examples.htm";
    QTest::newRow("variable selection") << WithHelpButton([](const std::function<void(QWidget &)> &body) {
        // Declared before the dialog that is given them, so they are still there when it is
        // destroyed.
        PlotSelection selection;
        PlotSettings settings;
        int result = -1;
        PlotSelectionDialog dialog(7, {}, selection, settings, result, true, false, false, false);
        body(dialog);
    }) << "/gallery/variable_selection_dialog.htm";
    QTest::newRow("general fit definition") << WithHelpButton([](const std::function<void(QWidget &)> &body) {
        GeneralFit fit(QStringLiteral("rise"));
        fit.equation = QStringLiteral("m1 * (1 - exp(-m2 * M0)); m1 = 100; m2 = 0.01;");
        GeneralFitDialog dialog(fit, nullptr);
        body(dialog);
    }) << "/wkcfits/curve_fit_definition_dialog.htm";
}

void TestHelpCommands::helpButtonsOpenTheirPage()
{
    QFETCH(WithHelpButton, withWindow);
    QFETCH(QString, page);
    app()->fileSettings().helpFolder = help;
    UrlCatcher urls;
    MessageCatcher messages;
    withWindow([](QWidget &window) {
        // The button counts as visible only once its window is shown.
        window.show();
        auto *button = window.findChild<QPushButton *>(QStringLiteral("helpButton"));
        // A failure here returns from the lambda only. The window is still put away, and the
        // checks after the call run as well.
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QVERIFY(messages.texts.isEmpty());
    QCOMPARE(urls.urls, QList<QUrl>({QUrl::fromLocalFile(QFileInfo(help + page).canonicalFilePath())}));
}
