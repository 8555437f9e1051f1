/*
 * Clicks and reads the swatches of the colour palette action in a menu and of the colour well.
 * Swatches are found by object name, "colorSwatch" plus the colour index, and the menu's grid is
 * reached as the parent of swatch 0, so these names are part of what the tests rely on. A
 * highlighted swatch is recognised by its icon no longer being one flat colour.
 */
#include "support/MPTestMain.h"
#include "widgets/PlotColorWell.h"

#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

// The colour palette in a menu and the colour well that share one swatch grid.
class TestColorPalette : public QObject
{
    Q_OBJECT
private slots:
    void swatchChoosesItsIndex_data();
    void swatchChoosesItsIndex();
    void highlightFollowsDefaultValueSilently();
    void wellSharesTheGrid();
};

namespace {
// Brightness rises by 2 with each index, from 100 to 100 + 71 * 2 = 242, so no two entries are
// alike and a swatch showing its neighbour's colour is noticed.
QVector<QColor> palette()
{
    QVector<QColor> colors;
    for (int i = 0; i < 72; ++i)
        colors.append(QColor::fromHsv((i * 41) % 360, 200, 100 + i * 2));
    return colors;
}

QImage swatchImage(QWidget *grid, int index)
{
    auto *swatch = grid->findChild<QToolButton *>(QStringLiteral("colorSwatch%1").arg(index));
    return swatch ? swatch->icon().pixmap(14, 14).toImage() : QImage();
}

// The swatch grid the menu shows for its palette entry.
QWidget *gridIn(QMenu &menu)
{
    auto *first = menu.findChild<QToolButton *>(QStringLiteral("colorSwatch0"));
    return first ? first->parentWidget() : nullptr;
}

bool plain(const QImage &image, const QColor &color)
{
    // One differing pixel is enough to answer false. An image without pixels has none that differ
    // and counts as plain.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != color.rgb())
                return false;
    return true;
}
} // namespace

void TestColorPalette::swatchChoosesItsIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("a basic colour") << 2;
    QTest::newRow("first of the grid") << 8;
    QTest::newRow("last of the grid") << 71;
}

void TestColorPalette::swatchChoosesItsIndex()
{
    QFETCH(int, index);
    QMenu menu;
    PlotColorPaletteAction action(palette(), -1, "Foreground Color");
    menu.addAction(&action);
    QCOMPARE(action.text(), QString("Foreground Color"));
    QWidget *grid = gridIn(menu);
    QVERIFY(grid);
    QCOMPARE(grid->findChildren<QToolButton *>().size(), 72);
    // The spy must exist before the click, since it records only signals sent after it was
    // connected.
    QSignalSpy chosen(&action, &PlotColorPaletteAction::currentValueChanged);
    grid->findChild<QToolButton *>(QStringLiteral("colorSwatch%1").arg(index))->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), index);
    // A click also moves the default to the chosen index, so the action remembers the choice
    // besides reporting it.
    QCOMPARE(action.defaultValue(), index);
}

void TestColorPalette::highlightFollowsDefaultValueSilently()
{
    const QVector<QColor> colors = palette();
    QMenu menu;
    PlotColorPaletteAction action(colors, 12, "Text Color");
    menu.addAction(&action);
    QWidget *grid = gridIn(menu);
    QVERIFY(grid);
    QSignalSpy chosen(&action, &PlotColorPaletteAction::currentValueChanged);
    // Entry 12 is the default and carries the highlight, while 30 is the control. The next steps
    // swap the two roles and then clear both with -1.
    QVERIFY(!plain(swatchImage(grid, 12), colors.at(12)));
    QVERIFY(plain(swatchImage(grid, 30), colors.at(30)));
    action.setDefaultValue(30);
    QVERIFY(plain(swatchImage(grid, 12), colors.at(12)));
    QVERIFY(!plain(swatchImage(grid, 30), colors.at(30)));
    action.setDefaultValue(-1);
    QVERIFY(plain(swatchImage(grid, 30), colors.at(30)));
    // Setting the default from code must not look like a user's choice, so three changes of
    // highlight have sent no signal.
    QCOMPARE(chosen.count(), 0);
    // A new colour table repaints the swatches.
    QVector<QColor> other = colors;
    other[5] = QColor(1, 2, 3);
    action.setColorPalette(other);
    QVERIFY(plain(swatchImage(grid, 5), QColor(1, 2, 3)));
}

void TestColorPalette::wellSharesTheGrid()
{
    PlotColorWell well;
    well.setColorPallet(palette());
    QSignalSpy chosen(&well, &PlotColorWell::colorValueChanged);
    // The grid is reached through the well's own menu, without showing it.
    auto *swatch = well.menu()->findChild<QToolButton *>(QStringLiteral("colorSwatch44"));
    QVERIFY(swatch);
    swatch->click();
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(well.colorIndex(), 44);
    QVERIFY(well.isUniform());
}

MP_TEST_MAIN(TestColorPalette)
#include "tst_colorpalette.moc"
