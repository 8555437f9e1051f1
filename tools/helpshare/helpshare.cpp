// Builds the parts of the program's data folder that are made from
// committed sources, run by the build:
//
//     helpshare manual <help folder> <manual.pdf>
//         The help pages, in reading order, as one printable PDF.
//     helpshare icons <icon.svg> <icons folder>
//         The program's icon as PNG files at the usual sizes, laid out as
//         an icon theme (<size>x<size>/apps/marigoldplot.png).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace
{

// The pages of the manual, in the order a reader meets them.
const char *const Pages[] = {"index.htm",
                             "tutorials/guidedtr/guided_tour_overview.htm",
                             "wkfentry/idh_formulasyntax.htm",
                             "filemenu/special_format_examples.htm",
                             "gallery/variable_selection_dialog.htm",
                             "wkcfits/curve_fit_definition_dialog.htm"};

// Returns false for every message, so a caller can report a problem and give up in one statement.
// The false travels up through manual or icons to main, which turns it into exit code 1.
bool fail(const QString &message)
{
    std::fprintf(stderr, "helpshare: %s\n", qPrintable(message));
    return false;
}

// The body of one page, its pictures added to the document under names of
// their own and shown no wider than the text.
bool pageBody(const QString &path, QTextDocument &document, QString &body)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(path));
    const QString html = QString::fromUtf8(file.readAll());
    const int start = html.indexOf(QLatin1String("<body>"));
    const int end = html.lastIndexOf(QLatin1String("</body>"));
    // A missing end tag gives end = -1, which the second test catches because start is at least 0
    // by then.
    if (start < 0 || end < start)
        return fail(QStringLiteral("%1 has no body").arg(path));
    // The 6 is the length of the opening tag. For "<body>ab</body>" start is 0 and end is 8, so
    // mid(6, 2) yields "ab".
    body = html.mid(start + 6, end - start - 6);
    // Links between pages mean nothing on paper; the navigation line goes.
    body.remove(QRegularExpression(QStringLiteral("<nav>.*?</nav>"), QRegularExpression::DotMatchesEverythingOption));
    const QDir folder = QFileInfo(path).absoluteDir();
    // The pattern stops at the closing quote of src, so whatever else the tag holds is copied over
    // unchanged after the new width.
    const QRegularExpression image(QStringLiteral("<img src=\"([^\"]+)\""));
    QString out;
    int at = 0;
    // The offsets in each match refer to body, so body must stay as it is until the loop ends; the
    // new text grows in out.
    for (auto match = image.globalMatch(body); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const QString picturePath = QDir::cleanPath(folder.filePath(m.captured(1)));
        const QImage picture(picturePath);
        if (picture.isNull())
            return fail(QStringLiteral("%1 shows the missing picture %2").arg(path, picturePath));
        // The full cleaned path is the key, so pictures with the same file name in different
        // folders stay apart. The src written below must use exactly this name.
        const QUrl name(QStringLiteral("picture:%1").arg(picturePath));
        document.addResource(QTextDocument::ImageResource, name, picture);
        // A picture 300 pixels wide keeps its width, one of 1240 is shown at 560.
        const int width = qMin(picture.width(), 560);
        out += body.mid(at, m.capturedStart() - at);
        out += QStringLiteral("<img src=\"%1\" width=\"%2\"").arg(name.toString()).arg(width);
        at = m.capturedEnd();
    }
    out += body.mid(at);
    body = out;
    return true;
}

bool manual(const QString &helpFolder, const QString &output)
{
    QTextDocument document;
    QString html = QStringLiteral("<html><body>");
    bool first = true;
    for (const char *page : Pages) {
        QString body;
        if (!pageBody(QDir(helpFolder).filePath(QLatin1String(page)), document, body))
            return false;
        // The break goes before each page but the first; otherwise the manual would open with an
        // empty sheet.
        if (!first)
            html += QStringLiteral("<p style=\"page-break-before: always\"></p>");
        html += body;
        first = false;
    }
    html += QStringLiteral("</body></html>");
    // This has to come before setHtml, since a default style sheet has no effect on text that is
    // already in the document.
    document.setDefaultStyleSheet(QStringLiteral("body { font-family: 'DejaVu Sans'; font-size: 10pt; }"
                                                 "h1 { font-size: 18pt; } h2 { font-size: 13pt; }"
                                                 "td, th { padding: 3px; } pre, code { font-family: 'DejaVu Sans Mono'; }"));
    document.setHtml(html);
    // The writer creates the file but not its folder.
    QDir().mkpath(QFileInfo(output).absolutePath());
    QPdfWriter writer(output);
    writer.setTitle(QStringLiteral("Marigoldplot Manual"));
    writer.setCreator(QStringLiteral("Marigoldplot"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter);
    document.print(&writer);
    // A file that was not created also counts as size 0, so this one test covers both cases.
    return QFileInfo(output).size() > 0 || fail(QStringLiteral("cannot write %1").arg(output));
}

bool icons(const QString &svg, const QString &folder)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return fail(QStringLiteral("cannot read %1").arg(svg));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // Painting has to be finished before the image is saved.
        painter.end();
        // One arg call fills both places of %2, so 16 gives "16x16/apps" below the folder.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/marigoldplot.png")))
            return fail(QStringLiteral("cannot write the icon in %1").arg(dir));
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The count of four includes the program name. Exit codes are 0 for done, 1 for a failed job
    // and 2 for wrong arguments.
    if (args.size() == 4 && args.at(1) == QLatin1String("manual"))
        return manual(args.at(2), args.at(3)) ? 0 : 1;
    if (args.size() == 4 && args.at(1) == QLatin1String("icons"))
        return icons(args.at(2), args.at(3)) ? 0 : 1;
    std::fprintf(stderr, "usage: helpshare manual <help folder> <manual.pdf>\n"
                         "       helpshare icons <icon.svg> <icons folder>\n");
    return 2;
}
