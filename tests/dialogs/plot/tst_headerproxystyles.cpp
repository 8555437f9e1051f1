// The header styles drawn straight into images: off Windows the column
// header style is the base style, the table editor's differs only by its
// Base colour; with Windows forced they add their light grey lines.

#include "dialogs/plot/HeaderProxyStyles.h"
#include "richtext/TableEditorProxyStyle.h"
#include "support/MPTestMain.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QtTest>

namespace
{
// The option's rectangle and the image share this size, so the section fills the whole image: its
// bottom line is row 23 and its right line is column 79.
const QSize Size(80, 24);

QStyleOptionHeader headerOption()
{
    QStyleOptionHeader option;
    option.rect = QRect(QPoint(0, 0), Size);
    option.text = QStringLiteral("Y Err");
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.palette = QApplication::palette();
    return option;
}

// A new QImage holds undefined pixels, so it is filled with white first; otherwise two drawings
// could differ where the style paints nothing. No widget is passed, so a style gets all it knows
// from the option.
QImage draw(const QStyle *style, QStyle::ControlElement element, const QStyleOptionHeader &option)
{
    QImage image(Size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    style->drawControl(element, &option, &painter, nullptr);
    return image;
}

bool isLightGrey(QRgb pixel)
{
    // Building a QColor from a QRgb drops the alpha, so only red, green and blue are compared.
    return QColor(pixel) == QColor(Qt::lightGray);
}
} // namespace

class tst_HeaderProxyStyles : public QObject
{
    Q_OBJECT

private slots:
    void offWindowsTheColumnStyleIsTheBase_data()
    {
        QTest::addColumn<int>("element");
        QTest::newRow("section") << int(QStyle::CE_HeaderSection);
        QTest::newRow("label") << int(QStyle::CE_HeaderLabel);
        QTest::newRow("whole header") << int(QStyle::CE_Header);
    }

    void offWindowsTheColumnStyleIsTheBase()
    {
        QFETCH(int, element);
        const auto e = QStyle::ControlElement(element);
        // The callable answers whether this is Windows, which lets both branches run on any
        // platform.
        ColumnHeaderProxyStyle style([] { return false; });
        QCOMPARE(draw(&style, e, headerOption()), draw(QApplication::style(), e, headerOption()));
    }

    void onWindowsTheColumnStyleAddsABottomLine()
    {
        ColumnHeaderProxyStyle style([] { return true; });
        const QImage base = draw(QApplication::style(), QStyle::CE_HeaderSection, headerOption());
        const QImage drawn = draw(&style, QStyle::CE_HeaderSection, headerOption());
        const int bottom = Size.height() - 1;
        // Row 23 must be grey over all 80 columns; a failure reports its x.
        for (int x = 0; x < Size.width(); ++x)
            QVERIFY2(isLightGrey(drawn.pixel(x, bottom)), qPrintable(QString::number(x)));
        // Rows 0 to 22 must match the base drawing pixel for pixel, so the line may neither be
        // thicker nor shift the section.
        for (int y = 0; y < bottom; ++y)
            for (int x = 0; x < Size.width(); ++x)
                QCOMPARE(drawn.pixel(x, y), base.pixel(x, y));
        // Labels reach the base style untouched, on Windows too.
        QCOMPARE(draw(&style, QStyle::CE_HeaderLabel, headerOption()),
                 draw(QApplication::style(), QStyle::CE_HeaderLabel, headerOption()));
    }

    void tableEditorStyleHasAGreyBase()
    {
        TableEditorProxyStyle style([] { return false; });
        QStyleOptionHeader grey = headerOption();
        // QPalette::All sets the brush in the active, inactive and disabled groups, so the result
        // does not depend on which group the base style reads.
        grey.palette.setBrush(QPalette::All, QPalette::Base, QBrush(Qt::lightGray));
        // The style under test gets the plain option and the application style the grey one; equal
        // images mean the style swaps the Base colour by itself.
        QCOMPARE(draw(&style, QStyle::CE_HeaderSection, headerOption()),
                 draw(QApplication::style(), QStyle::CE_HeaderSection, grey));
        QCOMPARE(draw(&style, QStyle::CE_HeaderLabel, headerOption()),
                 draw(QApplication::style(), QStyle::CE_HeaderLabel, headerOption()));
    }

    void onWindowsTheTableEditorStyleAddsBottomAndRightLines()
    {
        TableEditorProxyStyle style([] { return true; });
        const QImage drawn = draw(&style, QStyle::CE_HeaderSection, headerOption());
        // Row 23 and column 79 are both checked in full, so the corner pixel they share must be
        // grey as well.
        for (int x = 0; x < Size.width(); ++x)
            QVERIFY(isLightGrey(drawn.pixel(x, Size.height() - 1)));
        for (int y = 0; y < Size.height(); ++y)
            QVERIFY(isLightGrey(drawn.pixel(Size.width() - 1, y)));
    }
};

MP_TEST_MAIN(tst_HeaderProxyStyles)
#include "tst_headerproxystyles.moc"
