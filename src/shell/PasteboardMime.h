#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QMimeData;

// Converters between the program's MIME type names and the desktop
// pasteboard's flavours (uniform type identifiers). Constructing one
// registers it; the clipboard code asks the registry which flavour a MIME
// type travels under. This platform has no pasteboard extras of its own, so
// the registry is the program's.
class PasteboardMime
{
public:
    enum Kind { MimeDrag = 1, MimeClip = 2, MimeAll = 3 };

    explicit PasteboardMime(Kind kind);
    virtual ~PasteboardMime();
    PasteboardMime(const PasteboardMime &) = delete;
    PasteboardMime &operator=(const PasteboardMime &) = delete;

    Kind kind() const { return converterKind; }

    virtual QString convertorName() = 0;
    virtual bool canConvert(const QString &mime, QString flav) = 0;
    virtual QString mimeFor(QString flav) = 0;
    virtual QString flavorFor(const QString &mime) = 0;
    virtual QVariant convertToMime(const QString &mime, QList<QByteArray> data, QString flav) = 0;
    virtual QList<QByteArray> convertFromMime(const QString &mime, QVariant data, QString flav) = 0;
    virtual int count(const QMimeData *) { return 1; }

    // The registered converters, oldest first.
    static const QList<PasteboardMime *> &converters();

private:
    Kind converterKind;
};

// Both converters hand the bytes across unchanged between one MIME type name
// of the program and one pasteboard flavour.
class MPPasteboardConverter : public PasteboardMime
{
public:
    MPPasteboardConverter(const QString &flavor, const QString &mimeType);

    bool canConvert(const QString &mime, QString flav) override;
    QString flavorFor(const QString &mime) override;
    QList<QByteArray> convertFromMime(const QString &mime, QVariant data, QString flav) override;

protected:
    QString flavor;
    QString mimeType;
};

// TIFF images go out to the pasteboard as "public.tiff"; TIFF from the
// pasteboard is not taken in through this converter.
class MPTiffMime : public MPPasteboardConverter
{
public:
    MPTiffMime();
    QString convertorName() override;
    QString mimeFor(QString flav) override;
    QVariant convertToMime(const QString &mime, QList<QByteArray> data, QString flav) override;
};

// PDF documents travel both ways as "com.adobe.pdf".
class MPPDFMime : public MPPasteboardConverter
{
public:
    MPPDFMime();
    QString convertorName() override;
    QString mimeFor(QString flav) override;
    QVariant convertToMime(const QString &mime, QList<QByteArray> data, QString flav) override;
};
