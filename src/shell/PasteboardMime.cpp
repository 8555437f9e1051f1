/*
 * Converts between one MIME type and one pasteboard flavour per converter, and keeps a list of the
 * living converters. The base constructor and destructor maintain that list, which holds plain
 * pointers and owns none of them.
 */
#include "shell/PasteboardMime.h"

#include "core/DataStreams.h"
#include "shell/ProgramSettings.h"

namespace {
QList<PasteboardMime *> &registry()
{
    // Created on first use, so a converter may register before other static objects are set up.
    static QList<PasteboardMime *> list;
    return list;
}
} // namespace

PasteboardMime::PasteboardMime(Kind kind) : converterKind(kind)
{
    registry().append(this);
}

PasteboardMime::~PasteboardMime()
{
    registry().removeAll(this);
}

const QList<PasteboardMime *> &PasteboardMime::converters()
{
    return registry();
}

MPPasteboardConverter::MPPasteboardConverter(const QString &flavor, const QString &mimeType)
    : PasteboardMime(MimeClip), flavor(flavor), mimeType(mimeType)
{
}

bool MPPasteboardConverter::canConvert(const QString &mime, QString flav)
{
    return flav == flavor && mime == mimeType;
}

QString MPPasteboardConverter::flavorFor(const QString &mime)
{
    return mime == mimeType ? flavor : QString();
}

QList<QByteArray> MPPasteboardConverter::convertFromMime(const QString &mime, QVariant data, QString flav)
{
    if (!canConvert(mime, flav))
        return {};
    // The list always has one element here, even when the variant yields an empty byte array.
    return {data.toByteArray()};
}

MPTiffMime::MPTiffMime()
    : MPPasteboardConverter(QStringLiteral("public.tiff"), GetDataStreams().tiffMime)
{
}

QString MPTiffMime::convertorName()
{
    return QStringLiteral("MPTiff");
}

QString MPTiffMime::mimeFor(QString)
{
    // No flavour maps back to a MIME type, which together with convertToMime keeps TIFF outgoing
    // only.
    return QString();
}

QVariant MPTiffMime::convertToMime(const QString &, QList<QByteArray>, QString)
{
    return QVariant();
}

MPPDFMime::MPPDFMime()
    : MPPasteboardConverter(QStringLiteral("com.adobe.pdf"), GetDataStreams().pdfMime)
{
}

QString MPPDFMime::convertorName()
{
    return QStringLiteral("MPPDF");
}

QString MPPDFMime::mimeFor(QString flav)
{
    return flav == flavor ? mimeType : QString();
}

QVariant MPPDFMime::convertToMime(const QString &mime, QList<QByteArray> data, QString flav)
{
    if (!canConvert(mime, flav) || data.isEmpty())
        return QVariant();
    // Only the first item is used; further ones are ignored.
    return data.first();
}
