#pragma once

// PDF and SVG files drawn by the standard readers (pdftoppm, rsvg-convert)
// into pictures beside them, and a comparison of such a picture with the
// program's own drawing that forgives antialiasing but not a missing or
// moved object.

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace VectorPictures
{

inline QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

namespace detail
{
// Why the last read drew nothing, until a difference reports it.
inline QString &readerFailure()
{
    static thread_local QString why;
    return why;
}

// The first lines of what a reader wrote on its error stream, on one line.
inline QString firstLines(const QByteArray &errors, int lines = 3)
{
    QStringList kept;
    for (const QString &line : QString::fromLocal8Bit(errors).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        kept << (trimmed.size() > 160 ? trimmed.left(160) + QStringLiteral("...") : trimmed);
        if (kept.size() == lines)
            break;
    }
    return kept.isEmpty() ? QStringLiteral("nothing on its error stream")
                          : QStringLiteral("\"%1\"").arg(kept.join(QStringLiteral(" | ")));
}
} // namespace detail

// The picture a reader drew into png; a null picture when it drew none, and
// then why (its exit, the first lines of its error stream and the size of
// input, the file read), which the difference names: a file cut short
// tells apart from a reader's own fault.
inline QImage run(const QString &program, const QStringList &arguments, const QString &png,
                  const QString &input = QString())
{
    QString &why = detail::readerFailure();
    why.clear();
    const QString name = QFileInfo(program).fileName();
    const auto withInput = [&](const QString &what) {
        if (input.isEmpty())
            return what;
        const QFileInfo file(input);
        return what + (file.exists() ? QStringLiteral("; %1 holds %2 bytes").arg(input).arg(file.size())
                                     : QStringLiteral("; %1 does not exist").arg(input));
    };
    if (program.isEmpty()) {
        why = withInput(QStringLiteral("no reader program was found"));
        return QImage();
    }
    QFile::remove(png);
    QProcess reader;
    reader.start(program, arguments);
    if (!reader.waitForStarted(120000)) {
        why = withInput(QStringLiteral("%1 did not start: %2").arg(name, reader.errorString()));
        return QImage();
    }
    if (!reader.waitForFinished(120000)) {
        reader.kill();
        reader.waitForFinished();
        why = withInput(QStringLiteral("%1 did not finish within 120 s, %2")
                            .arg(name, detail::firstLines(reader.readAllStandardError())));
        return QImage();
    }
    const QString errors = detail::firstLines(reader.readAllStandardError());
    if (reader.exitStatus() != QProcess::NormalExit) {
        why = withInput(QStringLiteral("%1 crashed, %2").arg(name, errors));
        return QImage();
    }
    if (reader.exitCode() != 0) {
        why = withInput(QStringLiteral("%1 exited with code %2, %3").arg(name).arg(reader.exitCode()).arg(errors));
        return QImage();
    }
    const QImage picture(png);
    if (picture.isNull()) {
        why = withInput(QStringLiteral("%1 exited with code 0 but left no picture readable at %2, %3")
                            .arg(name, png, errors));
        return QImage();
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

// The first page of a PDF at the resolution, drawn into a PNG beside it.
inline QImage pdfPage(const QString &pdf, double dpi)
{
    const QString prefix = pdf + QStringLiteral(".page");
    return run(tool("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi, 'f', 4), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                pdf, prefix},
               prefix + QStringLiteral(".png"), pdf);
}

namespace detail
{
// Whether some font installed here draws the letter; Qt leaves the place of
// a letter no font has blank.
inline bool someFontHas(uint letter)
{
    if (letter < 0x80)
        return true;
    static QHash<uint, bool> known;
    static QVector<QRawFont> fonts;
    if (fonts.isEmpty()) {
        const QStringList families = QFontDatabase().families();
        for (const QString &family : families) {
            const QRawFont font = QRawFont::fromFont(QFont(family));
            if (font.isValid())
                fonts.append(font);
        }
    }
    const auto found = known.constFind(letter);
    if (found != known.constEnd())
        return found.value();
    const bool has = std::any_of(fonts.cbegin(), fonts.cend(),
                                 [letter](const QRawFont &font) { return font.supportsCharacter(letter); });
    known.insert(letter, has);
    return has;
}

// The outline Qt draws for a run of letters no font has: the first font's
// sign for a missing letter (blank in some fonts, a box in others), once a
// letter, in SVG path data at the run's place.
inline QString missingLetterPath(const QString &attributes, int letters)
{
    const auto attribute = [&attributes](const char *name) {
        const QRegularExpression pattern(QStringLiteral(" %1=\"([^\"]*)\"").arg(QLatin1String(name)));
        return pattern.match(attributes).captured(1);
    };
    QFont font(attribute("font-family"));
    font.setPixelSize(std::max(1, qRound(attribute("font-size").toDouble())));
    font.setBold(attribute("font-weight").toInt() >= 600);
    font.setItalic(attribute("font-style") == QLatin1String("italic"));
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return QString();
    const quint32 missing = 0;
    const QPainterPath sign = raw.pathForGlyph(missing);
    QPointF at(attribute("x").toDouble(), attribute("y").toDouble());
    const QVector<QPointF> advance = raw.advancesForGlyphIndexes(QVector<quint32>{missing});
    QString data;
    for (int n = 0; n < letters; ++n, at += advance.value(0)) {
        for (int i = 0; i < sign.elementCount(); ++i) {
            const QPainterPath::Element e = sign.elementAt(i);
            const char *command = e.isMoveTo() ? "M" : e.isLineTo() ? "L" : e.isCurveTo() ? "C" : "";
            data += QStringLiteral("%1%2 %3 ").arg(QLatin1String(command)).arg(e.x + at.x()).arg(e.y + at.y());
        }
    }
    if (data.isEmpty())
        return QString();
    return QStringLiteral("<path fill=\"%1\" fill-opacity=\"%2\" stroke=\"none\" d=\"%3Z\"/>")
        .arg(attribute("fill"), attribute("fill-opacity"), data);
}

// The SVG with every run of letters that no font here has drawn as the
// window draws it. The file keeps such letters for a machine that has their
// font; the window shows its font's sign for a missing letter there (Qt
// writes each font's run of a text apart), while rsvg-convert draws a box
// of hex digits, ink the program never drew. Empty when the file has no
// such letter.
inline QByteArray withoutLettersNoFontHas(const QString &svg)
{
    QFile file(svg);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression element(QStringLiteral("<text([^>]*)>([^<]*)</text>"));
    QString result;
    int copied = 0;
    bool changed = false;
    for (auto found = element.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        const QVector<uint> letters = match.captured(2).toUcs4();
        if (letters.isEmpty() || !std::none_of(letters.cbegin(), letters.cend(), someFontHas))
            continue;
        result += text.midRef(copied, match.capturedStart() - copied);
        result += missingLetterPath(match.captured(1), letters.size());
        copied = match.capturedEnd();
        changed = true;
    }
    if (!changed)
        return QByteArray();
    result += text.midRef(copied);
    return result.toUtf8();
}
} // namespace detail

// An SVG drawn at the size on white, into a PNG beside it; letters that no
// font here has are drawn as the window draws them, not at all.
inline QImage svgPicture(const QString &svg, const QSize &size)
{
    const QString png = svg + QStringLiteral(".png");
    QString drawn = svg;
    const QByteArray fonted = detail::withoutLettersNoFontHas(svg);
    if (!fonted.isEmpty()) {
        drawn = svg + QStringLiteral(".fonted.svg");
        QFile copy(drawn);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(fonted) != fonted.size())
            return QImage();
    }
    return run(tool("rsvg-convert"),
               {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-w"), QString::number(size.width()),
                QStringLiteral("-h"), QString::number(size.height()), QStringLiteral("-o"), png, drawn},
               png, svg);
}

// An export read back by its format's reader: a PDF's page at dpi, an SVG
// drawn at the size of the program's own picture.
inline QImage readBack(const QString &path, bool pdf, double dpi, const QSize &size)
{
    return pdf ? pdfPage(path, dpi) : svgPicture(path, size);
}

// The readers smooth edges, place glyphs and lay the dots of a dotted line
// by their own rules: the pictures are compared by where they have ink and
// where they have paper. A pixel with a channel below ink is ink, one with
// every channel at paper or above is paper, and the shades between (the
// smoothing of edges, faint dots) match anything. An ink pixel of one
// picture counts as matched when the other has a pixel that is not paper
// within reach pixels; a paper pixel when the other has one that is not ink.
// A missing or moved object leaves its own pixels unmatched in one picture
// or the other; up to share of the pixels (one in 50,000, at least slack of
// them) may stay unmatched, which glyph edges of the readers' hinting need
// (a line plot with its labels and legend: at most 8 pixels at 100%, none
// at 300%) and a box of 60 by 30 points moved by 3 points exceeds (at least
// 53 and 469 pixels). A hole of paper of up to `hole` pixels with ink all
// round needs no match: where curves, slants or round caps cross or pass
// less than a pixel apart, the program's unsmoothed strokes leave such a
// hole and a reader's smoothing shades it as ink (crossing circles at 200%).
// A gap a whole pixel wide along a straight edge is longer than that and
// still counts. A change of colour alone is not seen.
struct Tolerance {
    int reach = 2;
    int ink = 128;
    int paper = 224;
    double share = 2e-5;
    int slack = 48;
    int hole = 3;
    // The readers lay out a text by their own glyph advances, which add up
    // along a line and grow with the letters: the reach is two points at the
    // export's resolution, so that an object moved by more than that is
    // still seen.
    static Tolerance atPercent(int scalePercent)
    {
        Tolerance t;
        t.reach = std::max(2, int(std::ceil(2.0 * scalePercent / 100.0)));
        return t;
    }
};

namespace detail
{
inline int darkest(QRgb pixel)
{
    return std::min(qRed(pixel), std::min(qGreen(pixel), qBlue(pixel)));
}

// Whether the pixel, not ink, lies in a hole of at most t.hole pixels that
// are not ink, side by side, with ink all round: the window's unsmoothed
// strokes leave such holes where curves, slants or round caps cross or pass
// less than a pixel apart, which a smoothing reader shades as ink.
inline bool inSmallHole(const QImage &picture, int x, int y, const Tolerance &t)
{
    const int w = picture.width(), h = picture.height();
    const auto open = [&](int px, int py) {
        return darkest(reinterpret_cast<const QRgb *>(picture.constScanLine(py))[px]) >= t.ink;
    };
    const int most = std::min(t.hole, 8);
    QPoint found[8];
    int count = 0;
    found[count++] = QPoint(x, y);
    for (int i = 0; i < count; ++i) {
        const QPoint p = found[i];
        const QPoint next[] = {{p.x() - 1, p.y()}, {p.x() + 1, p.y()}, {p.x(), p.y() - 1}, {p.x(), p.y() + 1}};
        for (const QPoint &q : next) {
            if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                return false;
            if (!open(q.x(), q.y()) || std::find(found, found + count, q) != found + count)
                continue;
            if (count == most)
                return false;
            found[count++] = q;
        }
    }
    return true;
}

// The pixels of `from` within `counted` with nothing alike within reach in
// `in`, which is looked through whole.
inline qint64 unmatched(const QImage &from, const QImage &in, const QSize &counted, const Tolerance &t, QPoint &first)
{
    qint64 count = 0;
    const int w = std::min(counted.width(), from.width()), h = std::min(counted.height(), from.height());
    const int inW = in.width(), inH = in.height();
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(from.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const int dark = darkest(row[x]);
            const bool ink = dark < t.ink;
            if (!ink && dark < t.paper)
                continue;
            // Ink wants a pixel that is not paper, paper one that is not ink.
            const auto alike = [&](QRgb other) { return ink ? darkest(other) < t.paper : darkest(other) >= t.ink; };
            bool found = false;
            for (int yy = std::max(0, y - t.reach); !found && yy <= std::min(inH - 1, y + t.reach); ++yy) {
                const auto *other = reinterpret_cast<const QRgb *>(in.constScanLine(yy));
                for (int xx = std::max(0, x - t.reach); !found && xx <= std::min(inW - 1, x + t.reach); ++xx)
                    found = alike(other[xx]);
            }
            if (!found && !ink && inSmallHole(from, x, y, t))
                found = true;
            if (!found && count++ == 0)
                first = QPoint(x, y);
        }
    }
    return count;
}

// Each line across a picture as its darkest pixel: the columns, one row
// high, or the rows, one column wide.
inline QImage darkestAcross(const QImage &picture, bool columns)
{
    const QImage in = picture.convertToFormat(QImage::Format_RGB32);
    QImage line = columns ? QImage(in.width(), 1, QImage::Format_RGB32) : QImage(1, in.height(), QImage::Format_RGB32);
    line.fill(Qt::white);
    for (int y = 0; y < in.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        for (int x = 0; x < in.width(); ++x) {
            const QPoint at = columns ? QPoint(x, 0) : QPoint(0, y);
            if (darkest(row[x]) < darkest(line.pixel(at)))
                line.setPixel(at, row[x]);
        }
    }
    return line;
}
} // namespace detail

// Empty when the picture a reader drew matches the program's own drawing
// (both opaque) within the tolerance; else what differs. The sizes may
// differ by the rounding of a page kept in whole points (up to the reach),
// and the last columns and rows of the smaller as far are not counted: a
// reader may clip there what the drawing still shows. They are still looked
// at as the match of a pixel beside them: a frame's edge drawn in the last
// counted column of one picture may lie a pixel further in the other.
inline QString difference(const QImage &read, const QImage &drawn, const Tolerance &t = Tolerance())
{
    if (read.isNull()) {
        const QString why = std::exchange(detail::readerFailure(), QString());
        return QStringLiteral("the reader drew nothing") + (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    }
    const int rounding = std::max(1, t.reach);
    if (std::abs(read.width() - drawn.width()) > rounding || std::abs(read.height() - drawn.height()) > rounding)
        return QStringLiteral("%1 by %2 pixels in place of %3 by %4")
            .arg(read.width()).arg(read.height()).arg(drawn.width()).arg(drawn.height());
    QImage a = read.convertToFormat(QImage::Format_RGB32);
    QImage b = drawn.convertToFormat(QImage::Format_RGB32);
    // A page no more than twice the reach across (a frame of a point or two
    // high) has no paper within reach of its middle: whether a band that ends
    // part way through a pixel inks it is each renderer's own rounding, which
    // would pass for a moved object. Across such a page nothing can be told
    // apart; along it, each line across is held as its darkest pixel.
    for (const bool columns : {true, false}) {
        const int across = columns ? std::min(a.height(), b.height()) : std::min(a.width(), b.width());
        if (across <= 2 * t.reach && across > 1) {
            a = detail::darkestAcross(a, columns);
            b = detail::darkestAcross(b, columns);
        }
    }
    const QSize common(std::min(a.width(), b.width()), std::min(a.height(), b.height()));
    const QSize size(std::max(1, common.width() - rounding), std::max(1, common.height() - rounding));
    QPoint firstRead, firstDrawn;
    const qint64 inRead = detail::unmatched(a, b, size, t, firstRead);
    const qint64 inDrawn = detail::unmatched(b, a, size, t, firstDrawn);
    const qint64 allowed = std::max<qint64>(t.slack, qint64(t.share * double(size.width()) * double(size.height())));
    if (inRead <= allowed && inDrawn <= allowed)
        return QString();
    return QStringLiteral("%1 pixels of the reader's picture (the first at %2,%3) and %4 of the drawing (%5,%6) "
                          "match nothing within %7 pixels, of %8 allowed")
        .arg(inRead).arg(firstRead.x()).arg(firstRead.y())
        .arg(inDrawn).arg(firstDrawn.x()).arg(firstDrawn.y())
        .arg(t.reach).arg(allowed);
}

} // namespace VectorPictures
