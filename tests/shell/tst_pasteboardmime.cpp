/*
 * Checks the TIFF and PDF pasteboard converters by calling them directly with literal bytes. It
 * covers their names and flavours, the type pairs they accept, what each direction yields, and the
 * shared registry of live converters. Each test builds its converters on the stack, so
 * constructing one adds a registry entry and leaving the scope removes it again. The TIFF
 * converter works outwards only, while the PDF one works both ways.
 */
#include "shell/PasteboardMime.h"
#include "support/MPTestMain.h"

class tst_PasteboardMime : public QObject
{
    Q_OBJECT

private slots:
    void namesAndFlavours()
    {
        MPTiffMime tiff;
        MPPDFMime pdf;
        QCOMPARE(tiff.convertorName(), QStringLiteral("MPTiff"));
        QCOMPARE(pdf.convertorName(), QStringLiteral("MPPDF"));
        QCOMPARE(tiff.kind(), PasteboardMime::MimeClip);
        QCOMPARE(tiff.flavorFor(QStringLiteral("application/tiff")), QStringLiteral("public.tiff"));
        QCOMPARE(pdf.flavorFor(QStringLiteral("application/pdf")), QStringLiteral("com.adobe.pdf"));
        QVERIFY(tiff.flavorFor(QStringLiteral("application/pdf")).isEmpty());
        QVERIFY(PasteboardMime::converters().contains(&tiff));
        QVERIFY(PasteboardMime::converters().contains(&pdf));
    }

    void crossedTypesDoNotConvert()
    {
        MPTiffMime tiff;
        MPPDFMime pdf;
        // Both halves of the pair must belong to the converter: here only the flavour is its own,
        // on the next line only the MIME type.
        QVERIFY(!tiff.canConvert(QStringLiteral("application/pdf"), QStringLiteral("public.tiff")));
        QVERIFY(!pdf.canConvert(QStringLiteral("application/pdf"), QStringLiteral("public.tiff")));
        QVERIFY(pdf.canConvert(QStringLiteral("application/pdf"), QStringLiteral("com.adobe.pdf")));
    }

    void tiffGoesOutUnchangedButNeverComesIn()
    {
        MPTiffMime tiff;
        // The explicit length of 14 keeps the ten bytes after the embedded null, which a
        // constructor reading a C string would cut off.
        const QByteArray bytes("II*\0tiff-bytes", 14);
        const QList<QByteArray> out =
            tiff.convertFromMime(QStringLiteral("application/tiff"), bytes, QStringLiteral("public.tiff"));
        QCOMPARE(out, QList<QByteArray>{bytes});
        QVERIFY(tiff.mimeFor(QStringLiteral("public.tiff")).isEmpty());
        QVERIFY(!tiff.convertToMime(QStringLiteral("application/tiff"), {bytes}, QStringLiteral("public.tiff"))
                     .isValid());
    }

    void pdfComesInWithTheFirstItemOnly()
    {
        MPPDFMime pdf;
        QCOMPARE(pdf.mimeFor(QStringLiteral("com.adobe.pdf")), QStringLiteral("application/pdf"));
        const QVariant in = pdf.convertToMime(QStringLiteral("application/pdf"), {"first", "second"},
                                              QStringLiteral("com.adobe.pdf"));
        QCOMPARE(in.toByteArray(), QByteArray("first"));
        QVERIFY(!pdf.convertToMime(QStringLiteral("application/pdf"), {}, QStringLiteral("com.adobe.pdf")).isValid());
        QVERIFY(pdf.convertFromMime(QStringLiteral("application/pdf"), QByteArray("x"), QStringLiteral("public.tiff"))
                    .isEmpty());
    }

    void destroyedConvertersLeaveTheRegistry()
    {
        // Counting from the size at entry keeps the test independent of converters registered
        // elsewhere.
        const int before = PasteboardMime::converters().size();
        {
            MPPDFMime pdf;
            QCOMPARE(PasteboardMime::converters().size(), before + 1);
        }
        QCOMPARE(PasteboardMime::converters().size(), before);
    }
};

MP_TEST_MAIN(tst_PasteboardMime)
#include "tst_pasteboardmime.moc"
